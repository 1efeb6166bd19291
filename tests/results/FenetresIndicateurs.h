#pragma once
// What the indicator window tests share: a clean process with scripted services and a temporary
// installation, a host standing for the main window (the project's base path in that
// installation, the report), the thresholds of the engine parameters, numbers shown with a
// decimal comma, and a current acoustic project in octave bands with a 40 x 20 x 6 m building.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/CDocRtf.h"
#include "model/projet/CProjet.h"
#include "support/HoteResultatsTest.h"
#include "support/LectureRapport.h"
#include "support/ModeleTest.h"
#include "support/ProjetEssai.h"
#include "support/ServicesTest.h"

class FenetreIndicateurTest : public CHoteResultatsTest {
protected:
    // In the constructor, so that the fixtures standing on this one may build on the project.
    FenetreIndicateurTest() {
        m_Hote.Document = &m_Rapport;   // the report is there, open or not
        EXPECT_TRUE(ChargerParametresTest(m_Harnais.Racine(), "SEUIL_CALCUL_DL2=25.0\nSEUIL_CALCUL_TR=60.0\n"));
        m_Projet = ProjetEssai().Octaves().Boite(40, 20, 6).Construire();
        m_Courant.emplace(m_Projet.get());
    }
    ~FenetreIndicateurTest() override {
        if (m_Rapport.EstOuvert()) m_Rapport.Fermer();
    }

    std::string CheminRapport() const { return m_Harnais.Racine() + "/rapport.rtf"; }
    void OuvrirRapport() { ASSERT_EQ(m_Rapport.Ouvrir(CheminRapport(), false), 1); }
    // Closes the report and gives its text.
    std::string LireRapport() {
        EXPECT_EQ(m_Rapport.Fermer(), 1);
        std::ifstream flux(CheminRapport(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>());
    }

    CDocRtf m_Rapport;
};

// Occurrences of a piece of text.
inline int Compter(const std::string& texte, const std::string& morceau) {
    int n = 0;
    for (size_t p = texte.find(morceau); p != std::string::npos; p = texte.find(morceau, p + morceau.size())) ++n;
    return n;
}
