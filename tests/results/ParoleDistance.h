#pragma once
// What the D2S and STI-against-distance tests share: the speech windows' installation with a
// current D2S project, D2S cases whose cells lie along x from the source at chosen distances, and
// a report opened in the installation; their charts are read back through LectureGraphique.h.
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>

#include "results/FenetresIndicateurs.h"
#include "results/FenetresParole.h"
#include "results/LectureGraphique.h"

namespace parole {

class ParoleDistanceTest : public FenetresParoleTest {
protected:
    void SetUp() override {
        FenetresParoleTest::SetUp();
        m_Projet->SetTypeCalculAcoustique(CALCUL_D2S);
        m_Projet->SetBatiment(std::make_unique<CBatimentCubique>(40, 20, 6));
        ASSERT_TRUE(EcrireFichierTest(m_Hote.Base + "_d2s.res", kListing));
    }
    void TearDown() override {
        if (m_Rapport.EstOuvert()) m_Rapport.Fermer();
        m_Hote.Document = nullptr;
        FenetresParoleTest::TearDown();
    }

    // A D2S case, its source at (0, 0, 1.2), a cell at each distance along x whose level in every
    // band is niveau(distance).
    CTypeCalculAcoustiqueD2S& AjouterCasD2S(const std::vector<double>& distances,
                                            const std::function<double(double)>& niveau) {
        auto cas = std::make_unique<CTypeCalculAcoustiqueD2S>();
        cas->SetLibelle("Bureau " + std::to_string(m_Projet->GetNbCalculsD2S() + 1));
        cas->SetPosition(0, 0, 1.2);
        CCellulesAcoustiques cellules;
        for (double d : distances) {
            auto cellule = std::make_unique<CCelluleAcoustique>();
            cellule->SetCentre(d, 0, 1.2);
            cellule->SetNiveaux(std::vector<float>(7, static_cast<float>(niveau(d))));
            cellules.push_back(std::move(cellule));
        }
        cas->SetCellules(std::move(cellules));
        CTypeCalculAcoustiqueD2S& ajoute = *cas;
        m_Projet->AjouterCalculD2S(std::move(cas));
        return ajoute;
    }

    std::string CheminRapport() const { return m_Harnais.Racine() + "/rapport.rtf"; }
    void OuvrirRapport() {
        ASSERT_EQ(m_Rapport.Ouvrir(CheminRapport(), false), 1);
        m_Hote.Document = &m_Rapport;
    }
    std::string LireRapport() {
        EXPECT_EQ(m_Rapport.Fermer(), 1);
        std::ifstream flux(CheminRapport(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>());
    }

    CDocRtf m_Rapport;
};

}  // namespace parole
