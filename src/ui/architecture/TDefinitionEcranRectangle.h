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

#include "ui/architecture/TDialogueEcran.h"

class CPlanEcranRectangulaire;

// Help page of the window.
inline constexpr int kAideDefinitionEcranRectangle = 7;

class TDefinitionEcranRectangle : public TDialogueEcran {
    Q_OBJECT
public:
    explicit TDefinitionEcranRectangle(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    ~TDefinitionEcranRectangle() override;

    // --- Controls, besides the shared ones
    QPushButton* ButtonAretesDiffractantes;

    // --- Handlers
    // Stores the screen without types, then has the types of its two faces chosen.
    void ButtonTypeDePlanClick();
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
    int Valider(bool avecTypes) override;
    void CreerReseau() override;

private:
    // The flag and stamps of the project when an existing screen was opened.
    struct SEtatProjet {
        bool Restituable = false;
        bool Modifie = false;
        uint32_t DateAcoustique = 0;
        uint32_t DateEclairage = 0;
    };

    int ValiderNouveau();
    int ValiderExistant(bool avecTypes, const CProjet& projet, const CPlanEcranRectangulaire& ancien);
    // The screen at the edit index, when it is a rectangle.
    CPlanEcranRectangulaire* EcranRectangle() const;
    // The screen stands as the dialog describes (points, and the types and flags of the domain).
    bool Inchange(const CProjet& projet, const CPlanEcranRectangulaire& ecran) const;
    // Gives the screen the types and transmission of the work lists (both domains).
    void AffecterTypes(CPlanEcranRectangulaire& ecran) const;
    void AffecterDiffraction(CPlanEcranRectangulaire& ecran) const;
    // Runs a nested window; a change of the model while it was open forbids putting the
    // project's modified state back on abandon.
    template <class F>
    auto SurveillerModifications(F&& fenetre);

    bool m_Diffraction = false;
    std::array<bool, 4> m_Aretes = {false, false, false, false};
    SEtatProjet m_EtatSauve;
};
