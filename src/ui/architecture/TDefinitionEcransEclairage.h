#pragma once
// The screens that count only in lighting projects: the cylinder (two end centres and a rim
// point) and the screens given by their typed corners, the circle (centre and two rim points),
// the trapezoid (its two parallel sides) and the triangle. They carry optical types only, one per
// face, and their dialogs share one flow, set up per shape from a row of the table below: the
// points and their rule, the screen built, the message keys and how closing behaves.
//
// While results are loaded in the host the dialogs only show the screen: OK and the grid
// button are disabled, nothing is built or replaced, and closing asks nothing.
#include <memory>
#include <vector>

#include "ui/architecture/TDialogueEcran.h"

// What tells one shape's dialog from another's.
struct SFormeEcran {
    const char* Nom;     // the form's name
    const char* Titre;   // its caption (UTF-8)
    int Aide;            // help page
    TypeEntite Type;
    int NbPoints;
    int NbFaces;
    // The optical plane types are chosen and required in every project; otherwise only outside
    // acoustic projects, where nothing else checks the screen's types.
    bool TypesPartout;
    std::unique_ptr<CPlanEcran> (*Construire)(const std::vector<CPoint3D>& points);
    // The key of the shape rule the distinct points break, or null.
    const char* (*Regle)(const std::vector<CPoint3D>& points);
    const char* CleConversion;
    const char* CleConfondus;
    const char* CleTypeManquant;
    const char* CleNouveauHorsBatiment;
    const char* CleNouveauNonCalculable;   // null: the screen is not asked whether it counts
    const char* CleModifieHorsBatiment;
    const char* CleModifieNonCalculable;
    // Closing while results are loaded deselects the screen first.
    bool DeselectionnerSiResultats;
};

class TDialogueEcranEclairage : public TDialogueEcran {
    Q_OBJECT
public:
    TDialogueEcranEclairage(CHoteEdition& hote, QWidget* proprietaire, const SFormeEcran& forme);
    ~TDialogueEcranEclairage() override;

    const SFormeEcran& Forme() const { return m_Forme; }

    // --- Handlers
    // Stores the screen without types, then has the types of its faces chosen.
    void ButtonTypeDePlanClick();

    // Reads and checks the points; 1, or -1 after the message of the first fault.
    int VerifierSaisie();
    // The plane-type window's lines for the screen at the edit index; none without a screen.
    std::vector<std::string> LignesTypesDePlans() const;

protected:
    void FormShow() override;
    bool ConfirmerAbandon() override;
    int Valider(bool avecTypes) override;
    void CreerReseau() override;

private:
    // Results are loaded in the host.
    bool ResultatsCharges() const;
    // Whether the project's domain has this screen take optical types.
    bool TypesDemandes(const CProjet& projet) const;
    void AffecterTypes(CPlanEcran& ecran) const;
    int ValiderExistant(bool avecTypes, const CProjet& projet, const CPlanEcran& ancien);

    const SFormeEcran& m_Forme;
};

class TDefinitionEcranCylindre : public TDialogueEcranEclairage {
    Q_OBJECT
public:
    explicit TDefinitionEcranCylindre(CHoteEdition& hote, QWidget* proprietaire = nullptr);
};

class TDefinitionEcranCercle : public TDialogueEcranEclairage {
    Q_OBJECT
public:
    explicit TDefinitionEcranCercle(CHoteEdition& hote, QWidget* proprietaire = nullptr);
};

class TDefinitionEcranTrapeze : public TDialogueEcranEclairage {
    Q_OBJECT
public:
    explicit TDefinitionEcranTrapeze(CHoteEdition& hote, QWidget* proprietaire = nullptr);
};

class TDefinitionEcranTriangle : public TDialogueEcranEclairage {
    Q_OBJECT
public:
    explicit TDefinitionEcranTriangle(CHoteEdition& hote, QWidget* proprietaire = nullptr);
};
