#pragma once
// What the building dialogs share beyond the frame: a picture of the shape beside its dimension
// fields, the buttons OK, Annuler and "Type de plans", the show that empties every field and
// work-list entry and disables OK until the plane types have been chosen once, and the building
// handed to the project by each successful build. The project holds one building at most: a
// build always replaces it, and abandoning removes it.
#include <memory>
#include <string>
#include <vector>

#include "ui/architecture/TDialogueArchitecture.h"

class CBatiment;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPixmap;
class QPushButton;

class TDialogueBatiment : public TDialogueArchitecture {
    Q_OBJECT
public:
    ~TDialogueBatiment() override;

    // --- Controls
    QLabel* Image1;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;
    QPushButton* ButtonTypeDePlan;

    // --- Handlers
    void ButtonOKClick();
    // Builds the building without types, then has the types of its room planes chosen.
    void ButtonTypeDePlanClick();

    // The lines of the plane-type window for the project's building and domain, in work-list order.
    virtual std::vector<std::string> LignesPlans(const CProjet& projet) const = 0;

protected:
    // `nom` is the form's name (its caption key without "LIB_"), `titre` its design-time caption.
    TDialogueBatiment(CHoteEdition& hote, QWidget* proprietaire, const char* nom, const char* titre, int aide,
                      const QPixmap& image);

    // A field under the last one: its label and edit with their names and design-time texts. A
    // real field turns a typed "." into the program's decimal comma.
    QLineEdit* AjouterChamp(QLabel*& label, const char* nomLabel, const char* texteLabel, const char* nom,
                            const char* valeur, bool reel = true);

    // The layout the fields go in: two columns, label then edit, one field a row. A dialog with
    // more than fields adds its own controls there.
    QGridLayout* DispositionChamps() const { return m_Champs; }

    // Each room plane's name alone, in plane order; in natural lighting each name with " : " and
    // the interior label, then each with the exterior label.
    static std::vector<std::string> NomsDesPlans(const CProjet& projet);

    // Sizes the work lists for m room planes: m acoustic entries, and m or 2m optical entries by
    // the project's lighting kind (none for another kind); leading entries are kept.
    void DimensionnerListes(int m);

    // The messages of VerifierTypes: work list of the wrong size, acoustic or optical; a plane
    // without a type.
    struct SClesTypes {
        const char* TailleAcoustique;
        const char* TailleOptique;
        const char* Incomplet;
    };
    // Before a build with types: the work list of the project's domain must have been made for m
    // room planes (2m optical entries in natural lighting), a list of another size having been
    // made for another shape, and every entry must hold a type. 1, or -1 after the message.
    int VerifierTypes(const CProjet& projet, size_t m, const SClesTypes& cles) const;

    // Checks the fields (and with `avecTypes` the plane types), builds a new building and hands it
    // to the project; 1, or -1 with nothing built.
    virtual int Valider(bool avecTypes) = 0;
    // The last step of Valider: links the types when asked and puts the building in the project
    // in place of the one it held. -1 when the dimensions made no room plane.
    int Construire(std::unique_ptr<CBatiment> batiment, bool avecTypes);

    // Links the work list to the building's room planes in index order: acoustic entry i on face 0
    // of plane i; optical entry i on face 0, and in natural lighting entry i + m on face 1 (m room
    // planes).
    void LierTypesAuBatiment(CBatiment& batiment, const CProjet& projet) const;
    // Hands the building to the project, then lays the views out afresh, zoomed on the whole drawing.
    void RemplacerBatiment(CProjet& projet, std::unique_ptr<CBatiment> batiment);
    // Asks the building dialogs' question when the project holds a building and, on Yes, removes
    // it; true when the window may close.
    bool AbandonnerBatiment();

    void FormShow() override;
    bool ConfirmerAbandon() override { return AbandonnerBatiment(); }

private:
    int m_Aide;
    QGridLayout* m_Champs;
    std::vector<QLineEdit*> m_Saisies;
};
