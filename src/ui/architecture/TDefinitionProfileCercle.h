#pragma once
// The arc and circle profile dialogs: the shape's numbers in the support's local frame, the height
// of the wall and the number of facets (a list of 1 to 20 that also takes typed text). Their
// fields are checked by VerifierSaisie, and a new profile is checked like a replacement.
#include "ui/architecture/TDialogueProfile.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// Help contexts of the two windows.
inline constexpr int kAideDefinitionProfileArcDeCercle = 10;
inline constexpr int kAideDefinitionProfileCercle = 11;

// What the two share: the height, the facets, the orientation box, the sketch and the extents.
class TDialogueProfileRond : public TDialogueProfile {
    Q_OBJECT
public:
    QLabel* LabelHauteur;
    QLineEdit* H;
    QLabel* LabelNbFacettes;
    QComboBox* Facettes;
    QCheckBox* CheckOrientationSurface;
    QLabel* Image1;
    QLabel *LabelXMAXI, *LabelYMAXI;

    // 1 when every field holds, -1 after the first failure's message.
    int VerifierSaisie();

protected:
    // `orientation` is the design text (UTF-8) of the orientation box.
    TDialogueProfileRond(CHoteEdition& hote, QWidget* proprietaire, const char* orientation);
    // The shape's own fields go into `champs`; the window is laid out around them.
    void Disposer(QLayout* champs);
    // A new edit of the dialog, with the decimal filter.
    QLineEdit* Champ(const char* nom);

    void FormShow() override;
    bool LireSaisie() override { return VerifierSaisie() == 1; }
    // The shape's checks, in their order; the first failure shows its key.
    virtual bool VerifierForme() = 0;
    // Shape edits emptied, or filled from the profile edited.
    virtual void AfficherForme(const CGroupeProfile* profil) = 0;
    virtual int AideContexte() const = 0;
    bool FormeEgale(const CGroupeProfile& ancien) const override;
    virtual bool FormePropreEgale(const CGroupeProfile& ancien) const = 0;
    // Height, facets and frame of a new profile of the shape.
    std::unique_ptr<CGroupeProfile> Completer(std::unique_ptr<CGroupeProfile> profil) const;

    double m_Hauteur = 0;
    int m_Facettes = 0;
};

class TDefinitionProfileArcDeCercle : public TDialogueProfileRond {
    Q_OBJECT
public:
    explicit TDefinitionProfileArcDeCercle(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    QGroupBox *GroupBoxArc1, *GroupBoxArc2, *GroupBoxArc3;
    QLineEdit *X1, *Y1, *X2, *Y2, *X3, *Y3;

protected:
    const SClesProfile& Cles() const override;
    bool VerifierForme() override;
    void AfficherForme(const CGroupeProfile* profil) override;
    int AideContexte() const override { return kAideDefinitionProfileArcDeCercle; }
    std::unique_ptr<CGroupeProfile> Construire() const override;
    bool FormePropreEgale(const CGroupeProfile& ancien) const override;

private:
    double m_X[3] = {0, 0, 0}, m_Y[3] = {0, 0, 0};
};

class TDefinitionProfileCercle : public TDialogueProfileRond {
    Q_OBJECT
public:
    explicit TDefinitionProfileCercle(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    QLabel *LabelX, *LabelY, *LabelR;
    QLineEdit *X, *Y, *R;

protected:
    const SClesProfile& Cles() const override;
    bool VerifierForme() override;
    void AfficherForme(const CGroupeProfile* profil) override;
    int AideContexte() const override { return kAideDefinitionProfileCercle; }
    std::unique_ptr<CGroupeProfile> Construire() const override;
    bool FormePropreEgale(const CGroupeProfile& ancien) const override;

private:
    double m_X = 0, m_Y = 0, m_Rayon = 0;
};
