#pragma once
// The source-type windows' tests share this: a main window, not shown, over a temporary
// installation (with the source-type database of data/), whose open project is acoustic, analysed
// by octave bands, with a 10 x 5 x 4 cubic building; source types and sources are added by the
// tests.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/DessinCAO.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/projet/CProjet.h"
#include "support/FichiersTest.h"
#include "support/ModeleTest.h"
#include "FenetreAvecProjets.h"

class ProjetEmissionTest : public FenetreAvecProjetsTest {
protected:
    ProjetEmissionTest() {
        auto projet = std::make_unique<CProjet>(0);
        projet->SetDomaine(DOMAINE_ACOUSTIQUE);
        projet->SetTypeAnalyse(ANALYSE_OCTAVE);
        projet->SetBatiment(std::make_unique<CBatimentCubique>(10, 5, 4));
        m_Projet = projet.get();
        Fenetre().SetProjet(std::move(projet));
        ReinitialiserBaseDessin();
        Fenetre().ProjetDefini = true;
        Montres();
    }

    // Puts the project in case analysis with that many cases.
    void AnalyseParCas(int nbCas) {
        m_Projet->SetTypeAnalyse(ANALYSE_CAS);
        m_Projet->SetNbCas(nbCas);
    }

    // A type numbered after the project's, every band or case at `niveau`.
    CTypeSourceAcoustique* Type(const std::string& libelle, double niveau) {
        auto type = std::make_unique<CTypeSourceAcoustique>();
        type->SetNumero(m_Projet->GetNbTypesSource() + 1);
        type->SetLibelle(libelle);
        for (int i = 0; i < m_Projet->GetNbCas(); ++i) type->SetNiveau(i, niveau);
        CTypeSourceAcoustique* brut = type.get();
        EXPECT_EQ(m_Projet->AjouterTypeSource(std::move(type)), 1);
        return brut;
    }
    CSourceAcoustique* Source(const std::string& libelle, CTypeSourceAcoustique* type) {
        CSourceAcoustique* source = AjouterSource(*m_Projet, type, {2, 2, 1});
        source->SetLibelle(libelle);
        return source;
    }

    std::string Base() const { return m_Harnais.Racine() + "/data/acoustique/bdd_sour.txt"; }
    std::string TexteBase() const { return LireFichierTest(Base()); }

    CProjet* m_Projet = nullptr;
};
