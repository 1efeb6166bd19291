// Residue checks: whether the engine stopped its rays far enough below the levels the results
// are about, band by band, from the listing or from each source's own residues.
#include "calculation/VerificationResidus.h"

#include <QTemporaryDir>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "core/CParametres.h"
#include "model/acoustique/CBdd.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "platform/Nombres.h"
#include "support/ModeleTest.h"
#include "support/ServicesTest.h"

namespace {

const char* const kLibellesOctaves[] = {"125 ", "250 ", "500 ", "1000", "2000", "4000", "8000"};

// A listing as the engine writes it: its residue lines between the other text of the file.
std::string Listing(const std::vector<double>& residus, bool octave) {
    std::string texte = "\n\t\tDONNEES DU CALCUL\n\n";
    char ligne[128];
    for (size_t b = 0; b < residus.size(); ++b) {
        // A residue past the seventh band (a listing with one too many) reads no label off the table.
        const char* libelle = b < std::size(kLibellesOctaves) ? kLibellesOctaves[b] : "16000";
        if (octave) std::snprintf(ligne, sizeof ligne, "  RESIDU %s Hz = %5.1fdB\n", libelle, residus[b]);
        else std::snprintf(ligne, sizeof ligne, "  RESIDU Cas %1d = %5.1fdB\n", static_cast<int>(b) + 1, residus[b]);
        texte += ligne;
    }
    return texte + "\n\n\n\t\tTABLE DES NIVEAUX (dB) OCTAVE 125  Hz\n\t\t=====\n\n  20.0  10.4\n";
}

// The UI texts and the engine parameters of the installation, a temporary folder for listings,
// a decimal comma for what the user reads. The criterion is 20 dB unless a test says otherwise.
class VerificationResidus : public ProjetAcoustiqueTest {
protected:
    void SetUp() override {
        ProjetAcoustiqueTest::SetUp();
        ASSERT_TRUE(m_Dossier.isValid());
        m_Separateur = SeparateurDecimal();
        DefinirSeparateurDecimal(',');
        Parametres("CRITERE_ARRET_SOUS_SEUIL=20\nSEUIL_CALCUL_DL2=49\nSEUIL_CALCUL_TR=40\n");
    }
    void TearDown() override {
        DefinirSeparateurDecimal(m_Separateur);
        ProjetAcoustiqueTest::TearDown();
    }
    void Configurer(CProjet& projet) override {
        ProjetAcoustiqueTest::Configurer(projet);
        projet.SetTypeAnalyse(ANALYSE_OCTAVE);
    }

    void Parametres(const std::string& contenu) {
        ASSERT_TRUE(ChargerParametresTest(m_Dossier.path().toStdString(), contenu));
    }
    std::string Fichier(const std::string& nom, const std::string& contenu) {
        const std::string chemin = m_Dossier.path().toStdString() + "/" + nom;
        EXPECT_TRUE(EcrireFichierTest(chemin, contenu));
        return chemin;
    }

    // A map cell whose total level is `niveau` in every band.
    void CelluleCarte(float niveau) {
        auto* cellule = new CCelluleAcoustique;
        cellule->SetNiveauxTotaux(std::vector<float>(static_cast<size_t>(m_Projet->GetNbCas()) + 1, niveau));
        ASSERT_EQ(m_Projet->AjouterCelluleAcoustique(std::unique_ptr<CCelluleAcoustique>(cellule)), 1);
    }
    // A decay zone with x+ cells only, its source type at `puissance` dB in every band, every
    // cell at `niveau`; the source holds `residus` (none when empty).
    CZoneDeDecroissance* Zone(double puissance, float niveau, const std::vector<double>& residus) {
        auto* zone = new CZoneDeDecroissance;
        zone->SetPosition(1, 1, 1);
        zone->SetDirections(true, false, false, false);
        zone->SetLongueurs(8, 24, 24, 24);
        zone->GenererCellules();
        zone->GetTypeSource()->SetNiveaux(std::vector<double>(static_cast<size_t>(m_Projet->GetNbCas()), puissance));
        for (int i = 0; i < zone->GetNbCellules(); ++i)
            zone->GetCellule(i)->SetNiveaux(std::vector<float>(static_cast<size_t>(m_Projet->GetNbCas()), niveau));
        zone->GetSource()->SetResidus(residus);
        EXPECT_EQ(m_Projet->AjouterZoneDeDecroissance(std::unique_ptr<CZoneDeDecroissance>(zone)), 1);
        return zone;
    }

    std::string Ligne048() const { return Texte("MSG_QUES_048", Texte("MSG_QUES_047")); }

    CServicesScriptesTest& m_Services = m_Etat->Services();
    QTemporaryDir m_Dossier;
    char m_Separateur = '.';
};

// --- Reading the listing

TEST_F(VerificationResidus, LitLesResidusDesListingsDuMoteur) {
    std::vector<double> residus;
    ASSERT_EQ(LireResidus(*m_Projet, HALVANE_FIXTURES "/moteur/resultats/octaves.res", residus), 1);
    EXPECT_EQ(residus, (std::vector<double>{0, 0, 0, 0, -99, -99, -99}));

    m_Projet->SetTypeAnalyse(ANALYSE_CAS);
    ASSERT_EQ(LireResidus(*m_Projet, HALVANE_FIXTURES "/moteur/resultats/cas.res", residus), 1);
    EXPECT_EQ(residus, std::vector<double>(7, 0.0));

    residus = {1, 2};
    EXPECT_EQ(LireResidus(*m_Projet, m_Dossier.path().toStdString() + "/absent.res", residus), -1);
    EXPECT_TRUE(residus.empty());
}

TEST_F(VerificationResidus, LectureDesLignesDeResidus) {
    m_Projet->SetTypeAnalyse(ANALYSE_CAS);
    m_Projet->SetNbCas(3);
    const struct {
        const char* nom;
        std::string contenu;
        std::vector<double> residus;
    } cas[] = {
        {"fins de ligne CR LF", "  RESIDU Cas 1 = -12.5dB\r\n  RESIDU Cas 2 =   3.0dB\r\n  RESIDU Cas 3 = 7.25\r\n",
         {-12.5, 3, 7.25}},
        {"cinquieme champ illisible: la valeur d'avant",
         "  RESIDU Cas 1 = 4.0dB\n  RESIDU Cas 2 = ?\n  RESIDU Cas 3\n", {4, 4, 4}},
        {"premier champ illisible: 0", "  RESIDU Cas 1 = x\n  RESIDU Cas 2 = 5\n  RESIDU Cas 3 = 6\n", {0, 5, 6}},
        {"marqueur anglais", "  REMAINDER Case 1 = 1.0dB\n  REMAINDER Case 2 = 2.0dB\n  REMAINDER Case 3 = 3.0dB\n",
         {1, 2, 3}},
        {"deux blocs s'ajoutent", Listing({1, 2, 3}, false) + Listing({4, 5, 6}, false), {1, 2, 3, 4, 5, 6}},
        {"fin du fichier avant n lignes", "  RESIDU Cas 1 = 9.0dB\n", {9, 9, 9}},
        {"sans residu", "TABLE DES NIVEAUX\n", {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::vector<double> residus;
        ASSERT_EQ(LireResidus(*m_Projet, Fichier("l.res", c.contenu), residus), 1);
        EXPECT_EQ(residus, c.residus);
    }
}

// --- Statistics of the receivers

TEST_F(VerificationResidus, MoyennesEtEcartsTypesDesRecepteurs) {
    std::vector<double> moyennes = {7}, ecarts = {7};
    // Without a map cell: zeros, sized to the bands.
    EXPECT_EQ(MoyenneEcartTypeNiveauxTotaux(*m_Projet, moyennes, ecarts), 1);
    EXPECT_EQ(moyennes, std::vector<double>(7, 0.0));
    EXPECT_EQ(ecarts, std::vector<double>(7, 0.0));

    // Totals 40 and 60: mean 50, population deviation 10.
    CelluleCarte(40);
    CelluleCarte(60);
    EXPECT_EQ(MoyenneEcartTypeNiveauxTotaux(*m_Projet, moyennes, ecarts), 1);
    EXPECT_EQ(moyennes, std::vector<double>(7, 50.0));
    EXPECT_EQ(ecarts, std::vector<double>(7, 10.0));

    // Propagation is not a type of zones or cases: sized, untouched.
    moyennes = {1, 2};
    EXPECT_EQ(MoyenneEcartTypeNiveauxCalcul(*m_Projet, 0, moyennes, ecarts), 1);
    EXPECT_EQ(moyennes, (std::vector<double>{1, 2, 0, 0, 0, 0, 0}));

    // DL2: one zone's cells, or all zones' cells.
    m_Projet->SetTypeCalculAcoustique(CALCUL_DL2);
    Zone(80, 30, {});
    Zone(80, 70, {});
    EXPECT_EQ(MoyenneEcartTypeNiveauxCalcul(*m_Projet, 1, moyennes, ecarts), 1);
    EXPECT_EQ(moyennes, std::vector<double>(7, 70.0));
    EXPECT_EQ(ecarts, std::vector<double>(7, 0.0));
    EXPECT_EQ(MoyenneEcartTypeNiveauxType(*m_Projet, moyennes, ecarts), 1);
    EXPECT_EQ(moyennes, std::vector<double>(7, 50.0));
    EXPECT_EQ(ecarts, std::vector<double>(7, 20.0));
    EXPECT_EQ(MoyenneEcartTypeNiveauxCalcul(*m_Projet, 2, moyennes, ecarts), -1);
    EXPECT_EQ(MoyenneEcartTypeNiveauxCalcul(*m_Projet, -1, moyennes, ecarts), -1);

    // Tr: the receivers of the cases of the current type; a case without cells gives zeros.
    m_Projet->SetTypeCalculAcoustique(CALCUL_TR);
    ASSERT_EQ(m_Projet->AjouterCalculTr(std::make_unique<CTypeCalculAcoustiqueTr>()), 1);
    EXPECT_EQ(MoyenneEcartTypeNiveauxCalcul(*m_Projet, 0, moyennes, ecarts), 1);
    EXPECT_EQ(moyennes, std::vector<double>(7, 0.0));
    EXPECT_EQ(MoyenneEcartTypeNiveauxCalcul(*m_Projet, 1, moyennes, ecarts), -1);
}

// --- Propagation against the listing

TEST_F(VerificationResidus, PropagationEnOctaves) {
    // Totals 40 and 60: M - D = 40 in every band, above the background noise of 30 dB but at 4000
    // Hz, where the noise (45 dB) is the reference. Criterion 20 dB.
    CelluleCarte(40);
    CelluleCarte(60);
    m_Projet->GetBruitDeFond()->SetNiveaux({30, 30, 30, 40, 30, 45, 30});
    const struct {
        const char* nom;
        std::vector<double> residus;
        std::string message;
        std::vector<double> valeurs;
    } cas[] = {
        {"30 dB sous tout", {10, 10, 10, 10, 10, 15, 10}, "", std::vector<double>(7, 0.0)},
        {"egalites: M - D = F et E - R = K passent", {20, 20, 20, 20, 20, 25, 20}, "", std::vector<double>(7, 0.0)},
        {"4000 Hz manque 3,5 dB", {10, 10, 10, 10, 10, 28.5, 10}, Ligne048() + "4000\t3,5\n",
         {0, 0, 0, 0, 0, 3.5, 0}},
        {"125 et 8000 Hz", {22, 10, 10, 10, 10, 10, 40}, Ligne048() + "125\t2,0\n8000\t20,0\n",
         {2, 0, 0, 0, 0, 0, 20}},
        {"un residu de trop", {10, 10, 10, 10, 10, 10, 10, 10}, Texte("MSG_QUES_049"), {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::string message = "ancien";
        std::vector<double> valeurs = {99};
        ASSERT_EQ(VerifierResidus(*m_Projet, Fichier("p.res", Listing(c.residus, true)), message, valeurs), 1);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(valeurs, c.valeurs);
    }
    // Every text of the checks is in the UI table (a missing one reads "?KEY?").
    for (const std::string& texte : {Ligne048(), Texte("MSG_QUES_069", "Cas"), Texte("MSG_QUES_046"),
                                     Texte("MSG_QUES_047"), Texte("MSG_QUES_049"), Texte("MSG_QUES_001")})
        EXPECT_EQ(texte.find("?MSG"), std::string::npos) << texte;

    std::string message = "ancien";
    std::vector<double> valeurs = {99};
    EXPECT_EQ(VerifierResidus(*m_Projet, m_Dossier.path().toStdString() + "/absent.res", message, valeurs), -1);
    EXPECT_EQ(message, "");
}

TEST_F(VerificationResidus, PropagationParCasEtCritereAbsent) {
    m_Projet->SetTypeAnalyse(ANALYSE_CAS);
    m_Projet->SetNbCas(3);
    CelluleCarte(50);
    m_Projet->GetBruitDeFond()->SetNiveaux({0, 0, 0});
    std::string message;
    std::vector<double> valeurs;
    const std::string listing = Fichier("c.res", Listing({10, 31.5, 20}, false));
    ASSERT_EQ(VerifierResidusPropagation(*m_Projet, listing, message, valeurs), 1);
    EXPECT_EQ(message, Texte("MSG_QUES_048", Texte("MSG_QUES_046")) + "2\t1,5\n");
    EXPECT_EQ(valeurs, (std::vector<double>{0, 1.5, 0}));

    // A file without the criterion: the shipped 20 dB, the same warning.
    Parametres("SEUIL_CALCUL_TR=40\n");
    ASSERT_EQ(VerifierResidusPropagation(*m_Projet, listing, message, valeurs), 1);
    EXPECT_EQ(message, Texte("MSG_QUES_048", Texte("MSG_QUES_046")) + "2\t1,5\n");

    // A refused file: no check rather than every band passed.
    EXPECT_FALSE(ChargerParametresTest(m_Dossier.path().toStdString(), "CRITERE_ARRET_SOUS_SEUIL=20\nCRITERE_ARRET_SOUS_SEUIL=20\n"));
    EXPECT_EQ(VerifierResidus(*m_Projet, listing, message, valeurs), -1);
    EXPECT_EQ(message, "");
    EXPECT_TRUE(valeurs.empty());
}

// --- DL2 and the case types: source by source, or against the listing

TEST_F(VerificationResidus, DL2SourceParSourceDe250A4000Hz) {
    m_Projet->SetTypeCalculAcoustique(CALCUL_DL2);
    // Floors 80 - 11 - 49 = 20 dB; cells at 50 dB: the residues must stay at or below 30 dB. The
    // outer octaves are not checked, however high their residue.
    Zone(80, 50, {90, 30, 30, 30, 30, 30, 90});
    Zone(80, 50, {90, 30, 32.5, 30, 30, 30, 90});
    std::string message;
    std::vector<double> valeurs;
    ASSERT_EQ(VerifierResidus(*m_Projet, m_Dossier.path().toStdString() + "/absent.res", message, valeurs), 1);
    EXPECT_EQ(message, Texte("MSG_QUES_069", Texte("MSG_QUES_047")) + "2\t500\t2,5\n");
    EXPECT_EQ(valeurs, (std::vector<double>{0, 0, 0, 0, 0, 0, 2.5, 0, 0, 0}));

    // In case analysis every case is checked and labelled by its number.
    m_Projet->SetTypeAnalyse(ANALYSE_CAS);
    m_Projet->SetNbCas(2);
    m_Projet->GetZoneDeDecroissance(0)->GetSource()->SetResidus({30, 30});
    m_Projet->GetZoneDeDecroissance(1)->GetSource()->SetResidus({30, 31});
    ASSERT_EQ(VerifierResidusParSource(*m_Projet, message, valeurs), 1);
    EXPECT_EQ(message, Texte("MSG_QUES_069", Texte("MSG_QUES_046")) + "2\t2\t1,0\n");
    EXPECT_EQ(valeurs, (std::vector<double>{0, 0, 0, 1}));
}

TEST_F(VerificationResidus, DL2SansResidusParSourceContreLeListing) {
    m_Projet->SetTypeCalculAcoustique(CALCUL_DL2);
    // Floors 20 and 40 dB: the highest counts. Cells at 30 and 50 dB: M - D = 30 over all cells.
    Zone(80, 30, {10, 10, 10, 10, 10, 10, 10});
    Zone(100, 50, {});
    std::string message;
    std::vector<double> valeurs;
    EXPECT_EQ(VerifierResidusParSource(*m_Projet, message, valeurs), -1);
    EXPECT_EQ(message, "");
    EXPECT_EQ(valeurs, (std::vector<double>{0, 0, 0, 0, 0}));   // the first zone's bands stay

    const std::string listing = Fichier("d.res", Listing({90, 20, 22, 20, 20, 20, 90}, true));
    ASSERT_EQ(VerifierResidus(*m_Projet, listing, message, valeurs), 1);
    EXPECT_EQ(message, Ligne048() + "500\t2,0\n");
    EXPECT_EQ(valeurs, (std::vector<double>{0, 0, 2, 0, 0, 0, 0}));

    // Nothing to read: no check.
    EXPECT_EQ(VerifierResidus(*m_Projet, m_Dossier.path().toStdString() + "/absent.res", message, valeurs), -1);
    EXPECT_EQ(message, "");
    EXPECT_TRUE(valeurs.empty());
}

TEST_F(VerificationResidus, TrContreLaParoleDeReference) {
    m_Projet->SetTypeCalculAcoustique(CALCUL_TR);
    auto parole = std::make_unique<CBruitDeParole>();
    parole->SetLibelle("Reference");
    parole->SetNiveaux({70, 70, 70, 70, 70, 70, 70});
    ASSERT_EQ(CBdd::Instance()->AjouterBruitDeParole(parole.get()), 1);
    parole.release();

    // Floor 70 - 40 = 30 dB above the receivers' 20 dB; Tr checks 125 to 4000 Hz.
    auto* tr = new CTypeCalculAcoustiqueTr;
    CCellulesAcoustiques cellules;
    cellules.push_back(std::make_unique<CCelluleAcoustique>());
    cellules.back()->SetNiveaux(std::vector<float>(7, 20.0f));
    tr->SetCellules(std::move(cellules));
    tr->GetSource()->SetResidus({10, 10, 10, 10, 10, 14, 80});
    ASSERT_EQ(m_Projet->AjouterCalculTr(std::unique_ptr<CTypeCalculAcoustiqueTr>(tr)), 1);

    std::string message;
    std::vector<double> valeurs;
    ASSERT_EQ(VerifierResidus(*m_Projet, "", message, valeurs), 1);
    EXPECT_EQ(message, Texte("MSG_QUES_069", Texte("MSG_QUES_047")) + "1\t4000\t4,0\n");
    EXPECT_EQ(valeurs, (std::vector<double>{0, 0, 0, 0, 0, 4}));

    // No case: nothing to say.
    ASSERT_EQ(m_Projet->SupprimerCalculTr(0), 1);
    ASSERT_EQ(VerifierResidus(*m_Projet, "", message, valeurs), 1);
    EXPECT_EQ(message, "");
    EXPECT_TRUE(valeurs.empty());
}

}  // namespace
