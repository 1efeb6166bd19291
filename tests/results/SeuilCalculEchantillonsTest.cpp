// The calculation thresholds as the result windows read them, over the samples computed by the
// built engine: a threshold is a fall below its reference level, so every threshold line lies
// under the levels computed above it, and a refused parameter file draws none; and the office's STI
// is computed with the ambient noise the window proposes, as far as its distraction distance.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTableWidget>
#include <QTextEdit>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "calculation/VerificationResidus.h"
#include "core/Appli.h"
#include "core/CParametres.h"
#include "core/CLangue.h"
#include "model/acoustique/CBdd.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteResultats.h"
#include "results/LectureGraphique.h"
#include "results/acoustique/TResultatD2S.h"
#include "results/acoustique/TResultatDN.h"
#include "results/acoustique/TResultatDecroissance.h"
#include "results/acoustique/TResultatSTI.h"
#include "results/acoustique/TResultatTableauAcoustique.h"
#include "results/acoustique/TResultatTr.h"
#include "support/DossierTemporaire.h"
#include "support/EchantillonCalcule.h"
#include "support/HarnaisFenetre.h"
#include "support/HoteEssai.h"
#include "support/ResultatsEchantillon.h"
#include "support/ServicesTest.h"


namespace {

double TotalA(const std::vector<double>& niveaux) {
    double bandes[7] = {}, total = 0;
    for (size_t b = 0; b < 7 && b < niveaux.size(); ++b) bandes[b] = niveaux[b];
    NiveauGlobalDBA(bandes, total);
    return total;
}

double PlusBas(const QCPGraph& serie) {
    double plusBas = 1e9;
    for (int i = 0; i < serie.dataCount(); ++i) plusBas = std::min(plusBas, serie.data()->at(i)->value);
    return plusBas;
}

// The level written in a table's threshold line ("Seuil de calcul : 40,2 dB"), or NaN.
double LigneDeSeuil(const std::string& tableau) {
    std::istringstream flux(tableau);
    const std::string titre = Texte("LIB_SeuilCalcul") + " ";
    for (std::string ligne; std::getline(flux, ligne);) {
        double niveau = 0;
        if (ligne.rfind(titre, 0) == 0 && TryStrToFloat(ligne.substr(titre.size(), ligne.size() - titre.size() - 3), niveau))
            return niveau;
    }
    return std::nan("");
}

class SeuilCalcul : public CResultatsEchantillonTest {
protected:
    void SetUp() override {
        CResultatsEchantillonTest::SetUp();
        Parametres(LireFichierTest(kParametresLivres));
    }

    void Parametres(const std::string& contenu) { ASSERT_TRUE(ChargerParametresTest(m_Harnais.Solveur(), contenu)); }
    static std::vector<double> NiveauxReference() {
        const CBruitDeParole* reference = CBdd::Instance()->GetBruitDeParoleReference();
        return reference ? reference->GetNiveaux() : std::vector<double>{};
    }
};

// Every threshold the windows draw or write lies T under its reference, and under every level
// computed in the samples.
TEST_F(SeuilCalcul, LesLignesDeSeuilSontSousLeurReference) {
    Parametres("SEUIL_CALCUL_DL2=25\nSEUIL_CALCUL_TR=25\nSEUIL_CALCUL_D2S=25\nSEUIL_CALCUL_DN=25\n");

    // The office's D2S chart: the A-weighted level alone at opening, its threshold line.
    Ouvrir("bureau.hvn", CALCUL_D2S);
    {
        TResultatD2S f;
        Montrer(f);
        const double reference = TotalA(NiveauxReference());
        const QCPGraph* ligne = Serie(*f.ChartD2S, Texte("LIB_Seuil"));
        const QCPGraph* points = Serie(*f.ChartD2S, Texte("LIB_Calcule"));
        ASSERT_TRUE(ligne && points);
        ASSERT_GT(ligne->dataCount(), 0);
        EXPECT_NEAR(ligne->data()->at(0)->value, reference - 25, 1e-6);
        EXPECT_LT(ligne->data()->at(0)->value, PlusBas(*points));

        TResultatTableauAcoustique tableau;
        ASSERT_EQ(tableau.ConstruireTableauD2S(CBdd::Instance()->GetBruitDeParoleReference()), 1);
        EXPECT_NEAR(LigneDeSeuil(tableau.ContenuResultat()), reference - 25, 0.051);
    }

    // The workshop's DL2 chart: the A-weighted level alone, under the zone source's level at 1 m.
    Ouvrir("atelier.hvn", CALCUL_DL2);
    {
        TResultatDecroissance f;
        Montrer(f);
        const CTypeSourceAcoustique* type = m_Projet->GetZoneDeDecroissance(0)->GetTypeSource();
        ASSERT_NE(type, nullptr);
        const double reference = TotalA(type->GetNiveaux()) - 11;
        const QCPGraph* ligne = Serie(*f.ChartDecroissance, Texte("LIB_Seuil"));
        const QCPGraph* points = Serie(*f.ChartDecroissance, Texte("LIB_Calcule"));
        ASSERT_TRUE(ligne && points);
        ASSERT_GT(ligne->dataCount(), 0);
        EXPECT_NEAR(ligne->data()->at(0)->value, reference - 25, 1e-6);
        EXPECT_LT(ligne->data()->at(0)->value, PlusBas(*points));

        TResultatTableauAcoustique tableau;
        ASSERT_EQ(tableau.ConstruireTableauDL2(), 1);
        EXPECT_NEAR(LigneDeSeuil(tableau.ContenuResultat()), reference - 25, 0.051);
    }

    // The workshop's Tr table, from its case's source.
    Ouvrir("atelier.hvn", CALCUL_TR);
    {
        const CTypeSourceAcoustique* type = m_Projet->GetCalculTr(0)->GetTypeSource();
        ASSERT_NE(type, nullptr);
        double niveau = 0;
        ASSERT_TRUE(TResultatTr::NiveauSeuil(*m_Projet, niveau));
        EXPECT_NEAR(niveau, TotalA(type->GetNiveaux()) - 11 - 25, 1e-6);
        TResultatTr f;
        Montrer(f);
        EXPECT_NEAR(LigneDeSeuil(DepuisQ(f.Resultat->toPlainText())), niveau, 0.051);
    }

    // The STI windows' ambient floor: 1 dB under it at 125 Hz is refused, at it accepted.
    Ouvrir("bureau.hvn", CALCUL_D2S);
    {
        TResultatSTI f;
        Montrer(f);
        const double plancher = NiveauxReference()[0] - 25;
        ASSERT_TRUE(m_Harnais.Saisir("EditBaNiveau125", FormatFloat("0.0", plancher - 1).c_str()));
        EXPECT_EQ(DepuisQ(f.StaticTextMessage->text()), Texte("MSG_ERR_610", 1, FormatFloat("0.0", plancher)));
        ASSERT_TRUE(m_Harnais.Saisir("EditBaNiveau125", FormatFloat("0.0", plancher).c_str()));
        EXPECT_EQ(DepuisQ(f.StaticTextMessage->text()), "");
    }
    EXPECT_EQ(m_Harnais.Montres(), std::vector<std::string>{});
}

// The office computed, as shipped: the STI window computes the STI of every workstation with the
// ambient noise it proposes, falling along the row, and reads the distraction distance on it.
TEST_F(SeuilCalcul, LeBureauCalculeDonneSonSTIEtSaDistanceDeDistraction) {
    Ouvrir("bureau.hvn", CALCUL_D2S);
    TResultatSTI f;
    Montrer(f);
    EXPECT_EQ(DepuisQ(f.StaticTextMessage->text()), "");
    const QCPGraph* points = Serie(*f.ChartSTI, Texte("LIB_Calcule"));
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->dataCount(), m_Projet->GetCalculD2S(0)->GetNbCellules());
    const double premier = points->data()->at(0)->value, dernier = points->data()->at(points->dataCount() - 1)->value;
    EXPECT_GT(premier, 0.5);
    EXPECT_GT(premier, dernier);
    EXPECT_GT(dernier, 0.0);

    // "Distance de distraction rD : 8,90 m": a distance read on the fitted line (not "*****"),
    // beyond the nearest workstation.
    const std::vector<std::string> titres = Titres(*f.ChartSTI);
    const std::string debut = Texte("LIB_DistanceDistraction", std::string());
    const std::string prefixe = debut.substr(0, debut.find(" m"));
    const auto titre = std::find_if(titres.begin(), titres.end(),
                                    [&](const std::string& t) { return t.rfind(prefixe, 0) == 0; });
    ASSERT_NE(titre, titres.end());
    double distance = 0;
    ASSERT_TRUE(TryStrToFloat(titre->substr(prefixe.size(), titre->size() - prefixe.size() - 2), distance)) << *titre;
    EXPECT_GT(distance, 2.0);
    EXPECT_EQ(m_Harnais.Montres(), std::vector<std::string>{});
}

// A DN case on the office's row, computed as shipped: every cell of the DN window gets its STI.
TEST_F(SeuilCalcul, LeCasDNDuBureauDonneLeSTIDeChaqueCellule) {
    const CProjet& projet = Ouvrir("bureau.hvn", CALCUL_DN);
    TResultatDN f;
    Montrer(f);
    EXPECT_EQ(DepuisQ(f.StaticTextMessage->text()), "");
    const int n = projet.GetCalculDN(0)->GetNbCellules();
    ASSERT_EQ(f.StringGridCellules->rowCount(), n + 1);
    double premier = 0, dernier = 0;
    for (int r = 1; r <= n; ++r) {
        SCOPED_TRACE(r);
        double sti = -1;
        ASSERT_TRUE(TryStrToFloat(f.Cellule(r, TResultatDN::kColonneSTI), sti)) << f.Cellule(r, TResultatDN::kColonneSTI);
        EXPECT_GT(sti, 0.0);
        EXPECT_LT(sti, 1.0);
        (r == 1 ? premier : dernier) = sti;
    }
    EXPECT_GT(premier, dernier);
    EXPECT_EQ(m_Harnais.Montres(), std::vector<std::string>{});
}

// A refused parameter file (here an absurd D2S threshold) gives the windows no threshold: no
// threshold line or row, no ambient floor, no residue check, rather than a line at
// "-1.00E+300 dB" or every residue passed.
TEST_F(SeuilCalcul, UnFichierRefuseNeDonneAucunSeuil) {
    const std::string chemin = m_Harnais.Solveur() + "/Parametres.ini";
    ASSERT_TRUE(EcrireFichierTest(chemin, "SEUIL_CALCUL_D2S=1.0e300\n"));
    CParametres::DetruireInstance();
    EXPECT_FALSE(CParametres::Instance()->Charger(chemin));
    ASSERT_EQ(m_Harnais.Montres().size(), 1u);

    Ouvrir("bureau.hvn", CALCUL_D2S);
    {
        TResultatD2S f;
        Montrer(f);
        EXPECT_NE(Serie(*f.ChartD2S, Texte("LIB_Calcule")), nullptr);
        EXPECT_EQ(Serie(*f.ChartD2S, Texte("LIB_Seuil")), nullptr);
        TResultatTableauAcoustique tableau;
        ASSERT_EQ(tableau.ConstruireTableauD2S(CBdd::Instance()->GetBruitDeParoleReference()), 1);
        EXPECT_TRUE(std::isnan(LigneDeSeuil(tableau.ContenuResultat()))) << tableau.ContenuResultat();

        std::string message;
        std::vector<double> valeurs;
        EXPECT_EQ(VerifierResidus(*m_Projet, GetBaseCalcul(m_Hote.Base + ".hvn", CALCUL_D2S) + ".res", message, valeurs), -1);
        EXPECT_EQ(message, "");
        EXPECT_TRUE(valeurs.empty());
    }
    {
        TResultatSTI f;
        Montrer(f);
        ASSERT_TRUE(m_Harnais.Saisir("EditBaNiveau125", "0"));
        EXPECT_EQ(DepuisQ(f.StaticTextMessage->text()), "");
    }
    Ouvrir("atelier.hvn", CALCUL_DL2);
    {
        TResultatDecroissance f;
        Montrer(f);
        EXPECT_NE(Serie(*f.ChartDecroissance, Texte("LIB_Calcule")), nullptr);
        EXPECT_EQ(Serie(*f.ChartDecroissance, Texte("LIB_Seuil")), nullptr);
    }
    Ouvrir("atelier.hvn", CALCUL_TR);
    {
        double niveau = 0;
        EXPECT_FALSE(TResultatTr::NiveauSeuil(*m_Projet, niveau));
        TResultatTr f;
        Montrer(f);
        EXPECT_TRUE(std::isnan(LigneDeSeuil(DepuisQ(f.Resultat->toPlainText()))));
    }
    EXPECT_EQ(m_Harnais.Montres(), std::vector<std::string>{});
}

}  // namespace
