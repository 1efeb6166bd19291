#pragma once
// The window dialog: a rectangular window on a room plane, placed in the plane's local frame (x, y
// of its first corner, l along X, h along Y), its natural-light source counts, an optional fixed
// sun shade of a given depth along its top edge with its own optical type, the plane types of its
// faces, and a grid of copies.
//
// Nothing enters the project before OK: a new window is built and added, an edited one is rebuilt
// and, after a question, put in the old one's place; an unchanged one is left as it is.
#include <memory>
#include <string>

#include "model/geometrie/CPlanSurface.h"
#include "ui/architecture/TDialoguePlacement.h"

class CPlanSurfaceRectangulaireFenetre;
class CProprieteEclairage;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDefinitionRepereLocal;

// Help context of the window.
inline constexpr int kAideDefinitionFenetre = 8;

class TDefinitionFenetre : public TDialoguePlacement {
    Q_OBJECT
public:
    explicit TDefinitionFenetre(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    ~TDefinitionFenetre() override;

    // --- Controls
    QLineEdit *X, *Y, *L, *H;
    QLineEdit* Numero;
    QLabel *LabelXMINI, *LabelYMINI, *LabelXMAXI, *LabelYMAXI;
    QPushButton* ButtonTypeDePlan;
    QPushButton* ButtonReseauFenetres;
    QGroupBox* GroupBoxCasquette;
    QCheckBox* CheckBoxCasquette;
    QLineEdit* LCasquette;
    QPushButton* ButtonTypeDePlanCasquette;
    QGroupBox* GroupBoxEclairageNaturel;
    QLineEdit *NbX, *NbY;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;
    QLabel* Image1;

    // --- Grid of copies, filled by the grid window.
    SGrilleCopies Reseau;

    // What the opener of a new window gives before showing it.
    void SetRepere(const SPlacement& placement) { SetPlacement(placement); }
    // The sun shade's optical type chosen so far.
    CProprieteEclairage* ProprieteCasquette() const { return m_ProprieteCasquette; }

    // --- Handlers
    void CheckBoxCasquetteClick();
    void ButtonTypeDePlanClick();
    void ButtonTypeDePlanCasquetteClick();
    void ButtonReseauFenetresClick();
    void ButtonOKClick();
    // Copies of the window moved by (i PasX, j PasY); those off the room plane are dropped with
    // one message.
    void CreerReseau(const CPlanSurfaceRectangulaireFenetre& fenetre);

    // The dialog of a view, on the frame the picker closed with OK on: a new window on the picked
    // room plane, shown; its result.
    static int PlacerFenetre(CHoteEdition& hote, QWidget* proprietaire, const TDefinitionRepereLocal& repere);

protected:
    void FormShow() override;

private:
    CPlanSurfaceRectangulaireFenetre* FenetreEditee() const;
    // Reads and checks the fields in order; the first failure shows its message.
    bool LireChamps();
    bool TypesChoisis() const;
    bool ValeursEgales(const CPlanSurfaceRectangulaireFenetre& fenetre) const;
    // A window of the fields on the support and in the frame given.
    std::unique_ptr<CPlanSurfaceRectangulaireFenetre> Construire(CPlan* support, const RepereLocal& repere) const;

    double m_X = 0, m_Y = 0, m_L = 0, m_H = 0, m_Casquette = 0;
    int m_NbX = 0, m_NbY = 0;
    CProprieteEclairage* m_ProprieteCasquette = nullptr;
};
