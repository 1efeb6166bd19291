#pragma once
// What the three profile dialogs (polyline, arc, circle) share: the two one-entry work lists of
// the facets' front faces and their "Type de plans", the placement taken from an edited profile,
// and OK: a new profile is built, checked and added; an edited one is compared with the fields and,
// when something differs, rebuilt, checked and put in the old one's place after a question.
#include <memory>

#include "ui/architecture/TDialoguePlacement.h"

class CGroupeProfile;
class QCheckBox;
class QHBoxLayout;
class QLayout;
class QPushButton;

class TDialogueProfile : public TDialoguePlacement {
    Q_OBJECT
public:
    explicit TDialogueProfile(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    ~TDialogueProfile() override;

    QPushButton* ButtonTypeDePlan = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonAnnuler = nullptr;

    // The plane-type window of the project, on the single front-face line; OK there enables OK.
    void ButtonTypeDePlanClick();
    void ButtonOKClick();

protected:
    // The messages of one dialog's OK.
    struct SClesProfile {
        const char* TypeManquant;
        const char* Nouveau[3];        // a new profile: in the building, on its support, calculable
        const char* Remplacement[3];   // the same checks on a replacement
        const char* Question;
    };
    virtual const SClesProfile& Cles() const = 0;
    // Reads and checks the fields, showing the first failure's message.
    virtual bool LireSaisie() = 0;
    // A profile of the dialog's shape from the values read, without placement nor facets.
    virtual std::unique_ptr<CGroupeProfile> Construire() const = 0;
    // The values read equal the old profile's shape (orientation and type are compared here).
    virtual bool FormeEgale(const CGroupeProfile& ancien) const = 0;

    // Common steps of the show: the selection emptied, OK enabled; for a new profile OK disabled
    // and the types cleared; for an edited one its placement, frame and types taken. The profile
    // edited, or null.
    CGroupeProfile* DebutShow(QCheckBox* orientation);
    // The window: the shape's part above the row of buttons.
    void Disposer(QLayout* haut);

    QCheckBox* m_Orientation = nullptr;   // surface orientation, hidden

private:
    // In the building, on its support, calculable; the first failure shows its key.
    static bool Verifier(const CGroupeProfile& profil, const char* const cles[3]);
    void LierTypes(CGroupeProfile& profil) const;
    bool TypeEgal(const CGroupeProfile& ancien) const;

    QHBoxLayout* m_LigneBoutons = nullptr;   // "Type de plans", then OK and Annuler
};
