// The main window's lighting calculation: its item's state, the calculation window's OK taken as
// maps in the model, the results beside a reopened project loaded and forgotten, the submission
// of the lighting batch with the built engine, and the averaging window.
#include <QAction>
#include <QDialog>
#include <QStatusBar>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "calculation/CalculEclairage.h"
#include "calculation/ExecutionEclairage.h"
#include "core/Appli.h"
#include "core/CLangue.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "support/FichiersTest.h"
#include "support/ProjetEssai.h"
#include "ui/eclairage/TCalculEclairage.h"
#include "ui/eclairage/TResultatTraiterCartographiesEclairage.h"
#include "FenetreAvecProjets.h"

namespace fs = std::filesystem;

namespace {

const std::string kOuv60bSample = std::string(HALVANE_SOURCES) + "/samples/eclairage_artificiel.hvn";
const std::string kOuv60bNaturel = std::string(HALVANE_SOURCES) + "/samples/eclairage_naturel.hvn";

// The enabled state set on a hidden item: Qt answers "disabled" while it is hidden.
bool Ouv60bActif(QAction* action) {
    action->setVisible(true);
    const bool actif = action->isEnabled();
    action->setVisible(false);
    return actif;
}

class OuvertureEclairage60bTest : public FenetreAvecProjetsTest {
protected:
    OuvertureEclairage60bTest() : FenetreAvecProjetsTest({.Lumex32 = true}) {
        BatchEclairageEnAttente = false;
        Fenetre().PauseEclairageMs = 0;
    }
    ~OuvertureEclairage60bTest() override { BatchEclairageEnAttente = false; }

    // A copy of the lit sample in the projects folder, opened through the menu.
    std::string OuvrirCopie(const std::string& nom, const std::string& echantillon = kOuv60bSample) {
        const std::string chemin = m_Dossier + "/" + nom + ".hvn";
        fs::copy_file(echantillon, chemin, fs::copy_options::overwrite_existing);
        Ouvrir(chemin);
        EXPECT_NE(Fenetre().Projet(), nullptr);
        Montres();
        return m_Dossier + "/" + nom;
    }
    const CNiveauxEclairage* GrillePlanDeTravail() const {
        return Fenetre().Projet()->GetCelluleEclairage(0)->GetNiveauxEclairage();
    }
    // Runs the calculation window from the menu, clicking its OK.
    void CalculerParLeMenu() {
        Script().AjouterModal([](QDialog& dialogue) {
            auto* d = dynamic_cast<TCalculEclairage*>(&dialogue);
            if (!d) return int(mrCancel);
            d->show();
            d->ButtonOKClick();
            d->close();
            return d->ModalResult();
        });
        Fenetre().MenuCalculEclairageClick();
    }
};

TEST_F(OuvertureEclairage60bTest, ElementCalculSelonLaVerification) {
    OuvrirCopie("atelier");
    Fenetre().MettreAJourMenus();
    EXPECT_FALSE(Fenetre().MenuCalculEclairage->isVisible());   // hidden, as every lighting entry
    EXPECT_TRUE(Ouv60bActif(Fenetre().MenuCalculEclairage));
    EXPECT_FALSE(Ouv60bActif(Fenetre().MenuCalculSoumettreBatchEclair));
    // Without light sources the model cannot be computed.
    CProjet& projet = *Fenetre().Projet();
    while (projet.GetNbSourcesEclairage() > 0) projet.SupprimerSourceEclairage(0);
    Fenetre().MettreAJourMenus();
    EXPECT_FALSE(Ouv60bActif(Fenetre().MenuCalculEclairage));
    BatchEclairageEnAttente = true;
    Fenetre().MettreAJourMenus();
    EXPECT_TRUE(Ouv60bActif(Fenetre().MenuCalculSoumettreBatchEclair));
}

TEST_F(OuvertureEclairage60bTest, GestionnairesOuvrentLeursFenetres) {
    OuvrirCopie("atelier");
    bool calcul = false, moyenne = false;
    Script().AjouterModal([&calcul](QDialog& d) {
        calcul = dynamic_cast<TCalculEclairage*>(&d) != nullptr;
        return int(mrCancel);
    });
    Fenetre().MenuCalculEclairageClick();
    EXPECT_TRUE(calcul);
    EXPECT_FALSE(Fenetre().ResultatsCharges);
    Script().AjouterModal([&moyenne](QDialog& d) {
        moyenne = dynamic_cast<TResultatTraiterCartographiesEclairage*>(&d) != nullptr;
        return int(mrCancel);
    });
    Fenetre().MenuResultatTraiterCartographiesClick();
    EXPECT_TRUE(moyenne);
    Script().VerifierScriptEpuise();
}

// OK in the calculation window: the maps are in the model; forgotten, then loaded again from the
// files beside the reopened project once the user agrees; a damaged file is reported.
TEST_F(OuvertureEclairage60bTest, CalculPuisResultatsRecharges) {
    const std::string base = OuvrirCopie("atelier");
    CalculerParLeMenu();
    EXPECT_TRUE(Montres().empty());
    EXPECT_TRUE(Fenetre().ResultatsCharges);
    EXPECT_TRUE(Fenetre().CartesCalculees);
    EXPECT_TRUE(Fenetre().MenuResultatVisualiser->isChecked());
    EXPECT_EQ(DepuisQ(Fenetre().StatusLine->currentMessage()), Texte("MSG_INFO_001"));
    ASSERT_NE(GrillePlanDeTravail(), nullptr);
    const double niveau = GrillePlanDeTravail()->GetEclairement(0, 0);
    EXPECT_GT(niveau, 0);

    EXPECT_EQ(Fenetre().OublierResultats(), 1);
    EXPECT_FALSE(Fenetre().ResultatsCharges);
    EXPECT_EQ(GrillePlanDeTravail(), nullptr);

    // The reopened project: Cancel reads nothing, OK reads the maps.
    Ouvrir(base + ".hvn");
    Montres();
    Script().AjouterReponse(IDCANCEL);
    EXPECT_EQ(Fenetre().ChargerResultats(false), 1);
    EXPECT_EQ(Messages().back().Texte, Texte("MSG_QUES_039"));
    EXPECT_FALSE(Fenetre().ResultatsCharges);
    // "Visualiser" offers them too.
    Script().AjouterReponse(IDOK);
    Fenetre().MenuResultatVisualiserClick(nullptr);
    EXPECT_EQ(Messages().back().Texte, Texte("MSG_QUES_039"));
    EXPECT_TRUE(Fenetre().ResultatsCharges);
    ASSERT_NE(GrillePlanDeTravail(), nullptr);
    EXPECT_FLOAT_EQ(GrillePlanDeTravail()->GetEclairement(0, 0), niveau);
    EXPECT_EQ(DepuisQ(Fenetre().StatusLine->currentMessage()), Texte("MSG_INFO_001"));
    Montres();

    ASSERT_TRUE(EcrireFichierTest(base + "_Eclairmt.dat", "1 2 3\n"));
    Script().AjouterReponse(IDOK);
    EXPECT_EQ(Fenetre().ChargerResultats(false), -1);
    EXPECT_EQ(Montres(), (std::vector<std::string>{Texte("MSG_QUES_039"), Texte("MSG_ERR_507", base + "_Eclairmt.dat")}));
    EXPECT_FALSE(Fenetre().ResultatsCharges);

    // No result file: nothing to ask.
    fs::remove(base + "_Eclairmt.dat");
    EXPECT_EQ(Fenetre().ChargerResultats(false), 1);
    EXPECT_TRUE(Montres().empty());
}

// The natural maps of a run are forgotten and loaded again, daylight factors included.
TEST_F(OuvertureEclairage60bTest, ResultatsNaturelsRecharges) {
    OuvrirCopie("jour", kOuv60bNaturel);
    CalculerParLeMenu();
    EXPECT_TRUE(Montres().empty());
    ASSERT_TRUE(Fenetre().ResultatsCharges);
    const CCelluleEclairage& cellule = *Fenetre().Projet()->GetCelluleEclairage(0);
    ASSERT_NE(cellule.GetNiveauxEclairageNaturel(RESULTAT_SOLEIL_INDIRECT), nullptr);
    EXPECT_EQ(Fenetre().OublierResultats(), 1);
    EXPECT_EQ(cellule.GetNiveauxEclairageNaturel(RESULTAT_CIEL), nullptr);
    EXPECT_EQ(cellule.GetNiveauxEclairageNaturel(RESULTAT_SOLEIL_INDIRECT), nullptr);
    Script().AjouterReponse(IDOK);
    EXPECT_EQ(Fenetre().ChargerResultats(false), 1);
    EXPECT_TRUE(Fenetre().ResultatsCharges);
    EXPECT_NE(cellule.GetNiveauxEclairageNaturel(RESULTAT_SOLEIL_INDIRECT), nullptr);
    EXPECT_EQ(cellule.GetNiveauxEclairageNaturel(RESULTAT_FACTEUR_LUMIERE_JOUR) != nullptr, cellule.EstHorizontal());
}

// Three queued projects, two artificial and a natural one, computed by the built engine; a failing
// entry keeps the batch pending.
TEST_F(OuvertureEclairage60bTest, SoumissionDuBatch) {
    const std::string racine = RepertoireRacine();
    const std::string file = CheminFileBatchEclairage(racine);
    std::string bases[3];
    for (int i = 0; i < 3; ++i) {
        bases[i] = OuvrirCopie(i == 0 ? "a" : i == 1 ? "b c" : "jour", i == 2 ? kOuv60bNaturel : kOuv60bSample);
        SRefusEclairage refus;
        ASSERT_EQ(PreparerBatchEclairage(*Fenetre().Projet(), racine, bases[i], {}, refus), 1) << refus.Cle;
        ASSERT_EQ(AjouterAuBatchEclairage(file, i == 2, bases[i], i == 0), 1);
    }
    BatchEclairageEnAttente = true;
    Fenetre().MenuCalculSoumettreBatchEclairClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_INFO_010")});
    EXPECT_FALSE(BatchEclairageEnAttente);
    EXPECT_FALSE(fs::exists(CheminJournalBatchEclairage(racine)));
    EXPECT_FALSE(Ouv60bActif(Fenetre().MenuCalculSoumettreBatchEclair));
    for (const std::string& base : {bases[0], bases[1]}) {
        EXPECT_GT(fs::file_size(base + "_Eclairmt.dat"), 0u) << base;
        EXPECT_FALSE(fs::exists(base + "_Vautoecl.dat")) << base;
    }
    for (const char* nom : {"_EclairCiel.dat", "_EclairSoleil.dat", "_EclairSoleil_ind.dat", "_EclExt_H_ciel.dat"})
        EXPECT_GT(fs::file_size(bases[2] + nom), 0u) << nom;
    EXPECT_FALSE(fs::exists(bases[2] + "_VautoeclCiel.dat"));

    // An entry whose inputs are gone: the batch did not end.
    ASSERT_EQ(AjouterAuBatchEclairage(file, false, m_Dossier + "/absent", false), 1);
    BatchEclairageEnAttente = true;
    Fenetre().MenuCalculSoumettreBatchEclairClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_INFO_011")});
    EXPECT_TRUE(BatchEclairageEnAttente);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
