#pragma once
// What the chimney and two-slope skylight dialogs share: the opening on its room plane (x, y, l, h
// in the plane's local frame), the shaft height, the natural-light source counts, the plane types
// of every face side, an array of copies, and the life of the skylight they edit.
//
// Unlike the other placing dialogs, these put the skylight into the project before OK: the first
// apply (the plane-type button) builds a new skylight and adds it, and from then on the dialog
// edits it by its index. An edited skylight is copied when the dialog opens (GroupeInitial);
// every apply that finds something changed replaces the skylight by a new one built from the
// fields. Annuler, after a question, removes the new skylight or puts the copy back.
//
// The work lists hold one entry per face side, sides 0 and 1 of member i at entries 2i and 2i + 1
// (the chimney's acoustic list excepted, see its dialog).
#include <memory>
#include <string>
#include <vector>

#include "ui/architecture/TDialoguePlacement.h"

class CGroupePuitsDeLumiere;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class TDialoguePuitsDeLumiere : public TDialoguePlacement {
    Q_OBJECT
public:
    ~TDialoguePuitsDeLumiere() override;

    // --- Controls
    QGroupBox* GroupBoxGeometrie;
    QLineEdit *X, *Y, *L, *H, *Hauteur;
    QLineEdit *NbX, *NbY;
    QLabel *Image1, *Image2;
    QLabel *LabelXMINI, *LabelYMINI, *LabelXMAXI, *LabelYMAXI;
    QPushButton* ButtonTypeDePlan;
    QPushButton* ButtonReseauPDL;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

    // --- Array of copies, filled by the array window; honoured by OK.
    SGrilleCopies Reseau;

    // The skylight as it was when the dialog opened on it; null for a new one.
    const CGroupePuitsDeLumiere* GroupeInitial() const { return m_GroupeInitial.get(); }

    // --- Handlers
    void ButtonTypeDePlanClick();
    void ButtonReseauPDLClick();
    void ButtonOKClick();

    // Reads and checks the fields; the first failure shows its message. False on a refusal.
    virtual bool LireChamps() = 0;
    // Builds the skylight of the fields into the project: 1 done (or nothing to do), -1 refused,
    // 2 the replacement declined. Only a definitive apply (OK) links the plane types, asks before
    // replacing an edited skylight and adds the array of copies.
    int Appliquer(bool definitif);
    // Annuler: after the question, the project gets back what it had; true when the dialog may close.
    bool AnnulerModifications();
    // Copies of the skylight moved by (i PasX, j PasY) of the array; those that do not fit are
    // dropped with one message.
    void CreerReseau(const CGroupePuitsDeLumiere& puits);

protected:
    // `nbFaces`: the kind's face count, which sizes both work lists (two entries per face).
    TDialoguePuitsDeLumiere(CHoteEdition& hote, QWidget* proprietaire, int nbFaces);

    // The opening's fields x, y, l, h and the shaft's hauteur, first in the geometry box.
    void ChampsOuverture(QGridLayout* grille);
    // The opening's fields filled from the skylight, or emptied for a new one.
    void AfficherOuverture(const CGroupePuitsDeLumiere* puits);
    // The opening, the shaft height (`hauteur`) and the kind's `autre` height are those read.
    bool OuvertureEgale(const CGroupePuitsDeLumiere& puits, double hauteur, double autre, double autreLue) const;
    // A labelled edit of the geometry box, with the decimal filter when `reel`.
    QLineEdit* Champ(QGridLayout* grille, const char* nomLabel, const char* texte, const char* nom, bool reel,
                     QLabel** label = nullptr);
    // Lays the window out: the geometry box, the kind's source boxes, the pictures with their
    // captions, the extent of the room plane, and the buttons.
    void Disposer(const std::vector<QWidget*>& boitesSources, QWidget* dessins);

    void FormShow() override;
    void FormClose() override;
    bool ConfirmerAbandon() override { return AnnulerModifications(); }

    // The skylight at the edited index, or null.
    CGroupePuitsDeLumiere* PuitsEdite() const;
    // Every value greater than 0 (or at least 0), or the key's message and false.
    bool Verifier(std::initializer_list<double> valeurs, bool strict, const char* cle);

    // --- What each kind tells
    // A new skylight of the kind with its own heights and counts from the fields.
    virtual std::unique_ptr<CGroupePuitsDeLumiere> NouveauPuits() const = 0;
    // The kind's values equal those of the fields.
    virtual bool ValeursEgales(const CGroupePuitsDeLumiere& puits) const = 0;
    // The kind's edits filled from the skylight, or set for a new one.
    virtual void AfficherValeurs(const CGroupePuitsDeLumiere* puits) = 0;
    // The work lists filled from the skylight's faces.
    virtual void PrendreTypes(const CGroupePuitsDeLumiere& puits) = 0;
    // The faces carry the work lists' types.
    virtual bool TypesEgaux(const CGroupePuitsDeLumiere& puits) const = 0;
    // Links the work lists' types to the new skylight's faces; false when a side the domain needs
    // has none.
    virtual bool AffecterTypes(CGroupePuitsDeLumiere& puits) const = 0;
    // Whether a definitive apply may go on to build; shows nothing.
    virtual bool TypesAvantConstruction() const { return true; }
    // The lines of the plane-type window, each "name : face side"; the work list of the domain
    // is sized to them.
    virtual std::vector<std::string> LignesTypes(const CGroupePuitsDeLumiere& puits, bool acoustique) const = 0;
    // An array copy is kept.
    virtual bool CopieRetenue(const CGroupePuitsDeLumiere& copie) const = 0;

    // Values read by LireChamps.
    double m_X = 0, m_Y = 0, m_L = 0, m_H = 0, m_Hauteur = 0;
    int m_NbX = 0, m_NbY = 0;

private:
    // The skylight of the fields at the dialog's placement, built and checked; null after the
    // refusal's message.
    std::unique_ptr<CGroupePuitsDeLumiere> Construire() const;

    int m_NbFaces;
    std::unique_ptr<CGroupePuitsDeLumiere> m_GroupeInitial;
    QHBoxLayout* m_Boutons;
};

// A copy of a skylight (its faces with their links), owned by the caller.
std::unique_ptr<CGroupePuitsDeLumiere> CopiePuits(const CGroupePuitsDeLumiere& puits);
// The property at `i`, null past the end of the list.
template <class T>
T* EntreeOuNul(const std::vector<T*>& liste, size_t i) {
    return i < liste.size() ? liste[i] : nullptr;
}
