// The reverberation-time table over two Tr cases, the first with two receivers, the second
// with none. Times are exact in single precision; numbers are shown with a decimal comma.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <string>
#include <vector>

#include "core/CLangue.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "results/FenetresIndicateurs.h"
#include "results/acoustique/TResultatTr.h"

namespace {

class Tr : public FenetreIndicateurTest {
protected:
    Tr() { m_Projet->SetTypeCalculAcoustique(CALCUL_TR); }
    // Receiver r of the first case holds r + 0.5 + 0.25 k s at band or case k.
    void AjouterCas(int nbValeurs) {
        auto premier = std::make_unique<CTypeCalculAcoustiqueTr>();
        premier->GetTypeSource()->SetNiveaux(std::vector<double>(7, 80.0));
        CCellulesAcoustiques cellules;
        for (int r = 0; r < 2; ++r) {
            cellules.push_back(std::make_unique<CCelluleAcoustique>());
            cellules.back()->DimensionnerTr(nbValeurs);
            for (int k = 0; k < nbValeurs; ++k) cellules.back()->SetTr(k, r + 0.5f + 0.25f * k);
        }
        premier->SetCellules(std::move(cellules));
        ASSERT_EQ(m_Projet->AjouterCalculTr(std::move(premier)), 1);
        ASSERT_EQ(m_Projet->AjouterCalculTr(std::make_unique<CTypeCalculAcoustiqueTr>()), 1);
    }
    std::vector<std::string> Affiche() const {
        std::vector<std::string> lignes;
        for (const QString& l : m_Fenetre.Resultat->toPlainText().split('\n')) lignes.push_back(DepuisQ(l));
        return lignes;
    }

    TResultatTr m_Fenetre;
};

TEST_F(Tr, TableauEnOctaves) {
    AjouterCas(7);
    m_Fenetre.show();

    std::string entete = Texte("LIB_TitreTempsReverberation");
    for (int i = 1; i <= 6; ++i) entete += "Octave " + std::to_string(i) + "\t";
    // Means r = 0 and 1 together: 1.0 + 0.25 k; standard deviation 0.5.
    // Threshold: the Tr threshold (60 dB) under the A-weighted total of seven 80 dB bands
    // (86.985) - 11.
    const std::vector<std::string> attendu = {
        "",
        entete,
        "",
        "1\t1\t0,500 s\t0,750 s\t1,000 s\t1,250 s\t1,500 s\t1,750 s\t",
        "1\t2\t1,500 s\t1,750 s\t2,000 s\t2,250 s\t2,500 s\t2,750 s\t",
        "",
        "",
        Texte("LIB_MoyenneTempsReverberation") + "1,000 s\t1,250 s\t1,500 s\t1,750 s\t2,000 s\t2,250 s\t",
        Texte("LIB_EcartTypeTempsReverberation") + "0,500 s\t0,500 s\t0,500 s\t0,500 s\t0,500 s\t0,500 s\t",
        "",
        Texte("LIB_SeuilCalcul") + " 16,0 dB",
        "",
    };
    EXPECT_EQ(m_Fenetre.Lignes(), attendu);
    EXPECT_EQ(Affiche(), attendu);
    EXPECT_EQ(entete.find("\\t"), std::string::npos) << "the heading's tabs are real tabs";
    EXPECT_TRUE(m_Fenetre.Resultat->isReadOnly());

    // No report open: the report group is off.
    EXPECT_FALSE(m_Fenetre.GroupBoxRapport->isEnabled());
    EXPECT_FALSE(m_Fenetre.LabelCommentaires->isEnabled());
    EXPECT_FALSE(m_Fenetre.ButtonAjouterDansRapport->isEnabled());
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(m_Fenetre).empty());
    CHarnaisFenetre::Capturer(m_Fenetre, "ResultatTr");
}

TEST_F(Tr, ParCasSansLigneDeSeuil) {
    m_Projet->SetTypeAnalyse(ANALYSE_CAS);
    m_Projet->SetNbCas(3);
    AjouterCas(3);
    OuvrirRapport();
    m_Fenetre.show();
    const std::vector<std::string> lignes = m_Fenetre.Lignes();
    ASSERT_GE(lignes.size(), 4u);
    EXPECT_EQ(lignes[3], "1\t1\t0,500 s\t0,750 s\t");
    for (const std::string& l : lignes) EXPECT_EQ(l.find(Texte("LIB_SeuilCalcul")), std::string::npos) << l;
    EXPECT_TRUE(m_Fenetre.ButtonAjouterDansRapport->isEnabled());
}

}  // namespace
