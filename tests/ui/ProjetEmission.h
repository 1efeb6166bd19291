#pragma once
// The source-type windows' tests share this: a temporary installation (with the source-type
// database of data/) and the test host, whose open project is acoustic, analysed by octave bands,
// with a 10 x 5 x 4 cubic building; source types and sources are added by the tests.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/projet/CProjet.h"
#include "support/DialogueEssai.h"
#include "support/FichiersTest.h"
#include "support/ModeleTest.h"

class ProjetEmissionTest : public DialogueSurHoteTest {
protected:
    ProjetEmissionTest() { Ouvrir(ProjetEssai().Octaves().Boite(10, 5, 4)); }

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
};
