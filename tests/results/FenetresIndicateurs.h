#pragma once
// What the indicator window tests share: a clean process with scripted services and a temporary
// installation, a host standing for the main window (the project's base path in that
// installation, the report), the thresholds of the engine parameters, numbers shown with a
// decimal comma, and a current acoustic project in octave bands with a 40 x 20 x 6 m building.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "core/CDocRtf.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "results/CHoteResultats.h"
#include "support/HarnaisFenetre.h"
#include "support/HoteEssai.h"
#include "support/LectureRapport.h"
#include "support/ModeleTest.h"
#include "support/ProjetEssai.h"
#include "support/ServicesTest.h"

class FenetreIndicateurTest : public ::testing::Test {
protected:
    FenetreIndicateurTest() {
        m_Precedent = InstallerHoteResultats(&m_Hote);
        m_Hote.Base = m_Harnais.Racine() + "/etude";
        m_Hote.Document = &m_Rapport;   // the report is there, open or not
        m_Separateur = SeparateurDecimal();
        DefinirSeparateurDecimal(',');
        EXPECT_TRUE(ChargerParametresTest(m_Harnais.Racine(), "SEUIL_CALCUL_DL2=25.0\nSEUIL_CALCUL_TR=60.0\n"));
        m_Projet = ProjetEssai().Octaves().Boite(40, 20, 6).Construire();
        m_Courant.emplace(m_Projet.get());
    }
    ~FenetreIndicateurTest() override {
        if (m_Rapport.EstOuvert()) m_Rapport.Fermer();
        m_Courant.reset();
        m_Projet.reset();
        DefinirSeparateurDecimal(m_Separateur);
        InstallerHoteResultats(m_Precedent);
    }

    std::string CheminRapport() const { return m_Harnais.Racine() + "/rapport.rtf"; }
    void OuvrirRapport() { ASSERT_EQ(m_Rapport.Ouvrir(CheminRapport(), false), 1); }
    // Closes the report and gives its text.
    std::string LireRapport() {
        EXPECT_EQ(m_Rapport.Fermer(), 1);
        std::ifstream flux(CheminRapport(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>());
    }

    CHarnaisFenetre m_Harnais;
    CDocRtf m_Rapport;
    CHoteEssai m_Hote;
    std::unique_ptr<CProjet> m_Projet;
    std::optional<CProjetCourantGarde> m_Courant;   // after the project, so that it goes first

private:
    CHoteResultats* m_Precedent = nullptr;
    char m_Separateur = '.';
};

// Occurrences of a piece of text.
inline int Compter(const std::string& texte, const std::string& morceau) {
    int n = 0;
    for (size_t p = texte.find(morceau); p != std::string::npos; p = texte.find(morceau, p + morceau.size())) ++n;
    return n;
}
