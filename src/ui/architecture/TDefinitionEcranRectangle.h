#pragma once
// The rectangular screen: a free-standing rectangle inside the building (or, for exterior
// architecture, wholly outside it) given by three corners, point 1 at the right angle and points
// 2 and 3 beside it. It is the only screen an acoustic calculation takes, and the only one with
// transmission per face and diffracting edges. Opened for a new screen by the screen chooser and
// for an existing one by the editors; an existing screen is never changed in place: a new one
// built from the fields replaces it and takes its number.
//
// Abandoning an edit puts the screen back as it was and, when nothing else of the model changed
// while the dialog was open, the project's modified flag and model stamps too, so that results
// computed before it still count as current. A property created in the plane-type window or a
// diffracting frequency stored by the edge picker is such a change: the project's change count,
// read around each nested window, tells.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/geometrie/CPoint.h"
#include "ui/architecture/TDialogueArchitecture.h"

class CPlanEcran;
class CPlanEcranRectangulaire;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Help page of the window.
inline constexpr int kAideDefinitionEcranRectangle = 7;
// |u . v| from this value on, the corner at point 1 is not a right angle (squared coordinate units).
inline constexpr double kToleranceAngleDroit = 0.001;

class TDefinitionEcranRectangle : public TDialogueArchitecture {
    Q_OBJECT
public:
    explicit TDefinitionEcranRectangle(QWidget* proprietaire = nullptr);
    ~TDefinitionEcranRectangle() override;

    // -1: a new screen; otherwise the screen's position in the project's screen list.
    void SetIndiceEdition(int indice) { m_Indice = indice; }
    int IndiceEdition() const { return m_Indice; }
    // A new screen stands outside the building; an existing one keeps its own flag.
    void SetExterieur(bool exterieur) { m_Exterieur = exterieur; }
    bool Exterieur() const { return m_Exterieur; }

    // --- Grid of copies, filled from the grid window and made by a successful OK.
    bool ReseauDemande = false;
    int NombreX = 0;
    int NombreY = 0;
    double DeltaX = 0;
    double DeltaY = 0;

    // --- Controls
    QLabel* Image1;
    QLabel* LabelAvant;
    QGroupBox *GroupBoxPoint1, *GroupBoxPoint2, *GroupBoxPoint3;
    QLabel *LabelX1, *LabelY1, *LabelZ1, *LabelX2, *LabelY2, *LabelZ2, *LabelX3, *LabelY3, *LabelZ3;
    QLineEdit *X1, *Y1, *Z1, *X2, *Y2, *Z2, *X3, *Y3, *Z3;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;
    QPushButton* ButtonTypeDePlan;
    QPushButton* ButtonReseauEcrans;
    QPushButton* ButtonAretesDiffractantes;

    // --- Handlers
    void ButtonOKClick();
    // Stores the screen without types, then has the types of its two faces chosen.
    void ButtonTypeDePlanClick();
    // Stores the screen with its types, then asks for a grid of copies.
    void ButtonReseauEcransClick();
    // Stores the screen without types, then has its diffracting edges chosen.
    void ButtonAretesDiffractantesClick();

    // The transmission and diffraction choices, as they will reach the screen at the next build.
    const std::vector<bool>& TransmissionFaces() const { return m_TransmissionActive; }
    bool Diffraction() const { return m_Diffraction; }
    const std::array<bool, 4>& AretesDiffractantes() const { return m_Aretes; }
    // Abandoning would put the project's modified flag and model stamps back.
    bool EtatModifieRestituable() const { return m_EtatSauve.Restituable; }

    // Reads and checks the three points; 1, or -1 after the message of the first fault.
    int VerifierSaisie();

protected:
    void FormShow() override;
    bool ConfirmerAbandon() override;

private:
    // The flag and stamps of the project when an existing screen was opened.
    struct SEtatProjet {
        bool Restituable = false;
        bool Modifie = false;
        uint32_t DateAcoustique = 0;
        uint32_t DateEclairage = 0;
    };

    // 1 when the screen stands in the project as the fields describe; -1 after a message; 2 when
    // the user refused to replace the existing screen.
    int Valider(bool avecTypes);
    int ValiderNouveau(bool avecTypes, CProjet& projet);
    int ValiderExistant(bool avecTypes, CProjet& projet, CPlanEcranRectangulaire& ecran);
    // The screen at the edit index, when it is a rectangle.
    CPlanEcranRectangulaire* Ecran() const;
    // The screen stands as the dialog describes (points, and the types and flags of the domain).
    bool Inchange(const CProjet& projet, const CPlanEcranRectangulaire& ecran) const;
    // Gives the screen the types and transmission of the work lists (both domains).
    void AffecterTypes(CPlanEcranRectangulaire& ecran) const;
    void AffecterDiffraction(CPlanEcranRectangulaire& ecran) const;
    // Copies of the screen at the edit index, shifted by the grid's steps, added to the project.
    void CreerReseau();
    // Runs a nested window; a change of the model while it was open forbids putting the
    // project's modified state back on abandon.
    template <class F>
    auto SurveillerModifications(F&& fenetre);

    int m_Indice = -1;
    bool m_Exterieur = false;
    std::array<CPoint3D, 3> m_Points;
    bool m_Diffraction = false;
    std::array<bool, 4> m_Aretes = {false, false, false, false};
    std::unique_ptr<CPlanEcran> m_Sauvegarde;
    SEtatProjet m_EtatSauve;
};
