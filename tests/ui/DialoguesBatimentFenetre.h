#pragma once
// Transitional: an empty project of a main window, for the optical properties tests whose window
// still asks the main window. It goes once they stand on the test host.
#include <memory>

#include "core/DessinCAO.h"
#include "model/projet/CProjet.h"
#include "FenetreAvecProjets.h"

class DialogueBatimentFenetreTest : public FenetreAvecProjetsTest {
protected:
    DialogueBatimentFenetreTest() { NouveauProjet(DOMAINE_ACOUSTIQUE, ANALYSE_OCTAVE); }

    void NouveauProjet(Domaine domaine, TypeAnalyse analyse, TypeEclairage eclairage = ECLAIRAGE_AUCUN) {
        auto projet = std::make_unique<CProjet>(0);
        projet->SetDomaine(domaine);
        if (domaine == DOMAINE_ACOUSTIQUE) projet->SetTypeAnalyse(analyse);
        else projet->SetTypeEclairage(eclairage);
        m_Projet = projet.get();
        Fenetre().SetProjet(std::move(projet));
        ReinitialiserBaseDessin();
        Fenetre().ProjetDefini = true;
        Fenetre().MettreAJourMenus();
        Montres();
    }

    CProjet* m_Projet = nullptr;
};
