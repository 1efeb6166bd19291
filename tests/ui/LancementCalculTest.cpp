// The launch from the acoustic calculation window: engine inputs beside the project, one queue
// file for the manager, the manager told; and everything a launch that cannot complete leaves.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QTimeEdit>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "calculation/FichierDonneesAcoustique.h"
#include "calculation/NomsCalcul.h"
#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/AppliFenetres.h"
#include "core/EtatCalcul.h"
#include "manager/CGestionnaireCalculs.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/Processus.h"
#include "platform/TexteQt.h"
#include "support/CalculsTest.h"
#include "support/FichiersTest.h"
#include "ui/acoustique/TCalculAcoustique.h"
#include "FauxGestionnaire.h"
#include "FenetreAvecProjets.h"

namespace fs = std::filesystem;

namespace {


class LancementCalculTest : public FenetreAvecProjetsTest {
protected:
    explicit LancementCalculTest(SInstallationTest installation = {.Parametres = true})
        : FenetreAvecProjetsTest(installation) {}

    // The workshop, copied into `dossier` and opened.
    void OuvrirAtelier(const std::string& dossier) {
        fs::create_directories(dossier);
        const std::string chemin = dossier + "/atelier.hvn";
        fs::copy_file(std::string(HALVANE_SOURCES) + "/samples/atelier.hvn", chemin);
        Ouvrir(chemin);
        ASSERT_NE(Fenetre().Projet(), nullptr);
        Montres();
    }
    void OuvrirAtelier() { OuvrirAtelier(m_Dossier); }

    std::unique_ptr<TCalculAcoustique> Dialogue() {
        auto dialogue = std::make_unique<TCalculAcoustique>(*Fenetre().Projet(), &Fenetre(), &Fenetre());
        dialogue->FormShow();
        return dialogue;
    }
    // OK, the changed settings saved under the project's own name.
    void Lancer(TCalculAcoustique& dialogue) {
        if (dialogue.ParametresModifies()) Script().AjouterFichier(Fenetre().NomFichier);
        dialogue.ButtonOKClick();
    }

    std::string Solveur() const { return m_Harnais.Racine() + "/solveur/acoustique"; }
    std::string FileAttente(int k) const { return Solveur() + "/liste_calculs_" + std::to_string(k) + ".txt"; }
    std::string Base(int type) { return Fenetre().GetBaseCalcul(type); }
    // The window's settings stored in the saved project, so that a launch saves nothing more.
    void EnregistrerReglages() {
        auto dialogue = Dialogue();
        dialogue->ButtonSauverParametresClick();
        Script().AjouterFichier(Fenetre().NomFichier);
        ASSERT_EQ(Fenetre().FileSaveAs(), 1);
    }

    // The .dat files beside the project.
    std::vector<std::string> Entrees(const std::string& dossier) const {
        std::vector<std::string> noms;
        for (const auto& f : fs::directory_iterator(dossier))
            if (f.path().extension() == ".dat") noms.push_back(f.path().filename().string());
        std::sort(noms.begin(), noms.end());
        return noms;
    }
    std::vector<std::string> Entrees() const { return Entrees(m_Dossier); }
};

TEST_F(LancementCalculTest, LeTypeCourantSeulDonneUneLigneEtPrevientLeGestionnaire) {
    OuvrirAtelier();
    CFauxGestionnaire gestionnaire(m_Harnais.Racine());
    Fenetre().ResultatsCharges = true;
    auto dialogue = Dialogue();
    Lancer(*dialogue);

    EXPECT_EQ(dialogue->ModalResult(), mrOk);
    EXPECT_EQ(Montres(), std::vector<std::string>{});
    EXPECT_EQ(LireFichierTest(FileAttente(0)), Base(CALCUL_PROPAGATION) + "\tN\t0\n");
    EXPECT_EQ(Entrees(), std::vector<std::string>{"atelier_propa.dat"});
    EXPECT_EQ(EtatCalcul(Base(CALCUL_PROPAGATION)), ETAT_EN_ATTENTE);
    EXPECT_TRUE(fs::exists(CheminSignalAffiche()));
    EXPECT_FALSE(Fenetre().ResultatsCharges);
    for (int t = 0; t < kNbTypesCalcul; ++t) {
        EXPECT_FALSE(Fenetre().Projet()->GetACalculer(static_cast<TypeCalcul>(t)));
        EXPECT_FALSE(Fenetre().Projet()->GetParallelisationSources(static_cast<TypeCalcul>(t)));
    }
    // The settings went into the saved project.
    EXPECT_FALSE(Fenetre().Projet()->EstModifie());
}

TEST_F(LancementCalculTest, UnCalculParSourceDonneUnePartieParSource) {
    OuvrirAtelier();
    CFauxGestionnaire gestionnaire(m_Harnais.Racine());
    CProjet& projet = *Fenetre().Projet();
    const int sources = projet.GetNbSourcesAcoustiques();
    ASSERT_GE(sources, 3);
    auto dialogue = Dialogue();
    dialogue->CheckBoxParallelisationSources->setChecked(true);
    Lancer(*dialogue);
    ASSERT_EQ(dialogue->ModalResult(), mrOk);

    std::string attendu;
    for (int k = 1; k <= sources; ++k) {
        const std::string partie = Base(CALCUL_PROPAGATION) + "_" + std::to_string(k);
        attendu += partie + "\tO\t0\n";
        // Each part is the input of its own source alone.
        const std::string reference = m_Harnais.Racine() + "/reference.dat";
        ASSERT_EQ(EcrireFichierDonneesAcoustique(projet, CALCUL_PROPAGATION, reference, k - 1), 1);
        EXPECT_EQ(LireFichierTest(partie + ".dat"), LireFichierTest(reference)) << k;
    }
    EXPECT_EQ(LireFichierTest(FileAttente(0)), attendu);
    EXPECT_FALSE(fs::exists(Base(CALCUL_PROPAGATION) + ".dat"));
}

TEST_F(LancementCalculTest, UnDepartDiffereEstLuParLeGestionnaire) {
    OuvrirAtelier();
    CFauxGestionnaire gestionnaire(m_Harnais.Racine());
    // Two queue files wait already: the launch takes the next number.
    std::ofstream(FileAttente(0)) << "";
    std::ofstream(FileAttente(1)) << "";
    auto dialogue = Dialogue();
    ASSERT_GT(dialogue->ComboBoxTypeCalcul->count(), 1);
    dialogue->ACalculer[CALCUL_TR] = true;
    dialogue->CheckBoxDiffere->setChecked(true);
    dialogue->CheckBoxDiffereClick();
    const QDate date(2027, 3, 9);
    dialogue->DateTimePickerDateDiffere->setDate(date);
    dialogue->DateTimePickerHeureDiffere->setTime(QTime(14, 5));
    Lancer(*dialogue);
    ASSERT_EQ(dialogue->ModalResult(), mrOk);

    const std::string depart = DepuisQ(QLocale::system().toString(date, QLocale::ShortFormat)) + " 14:05";
    EXPECT_EQ(LireFichierTest(FileAttente(2)), Base(CALCUL_PROPAGATION) + "\tN\t" + depart + "\n" + Base(CALCUL_TR) + "\tN\t" +
                                        depart + "\n");
    CGestionnaireCalculs gestionnaire2;
    ASSERT_EQ(gestionnaire2.ImporterFichierFile(FileAttente(2)), 2);
    for (const LigneCalcul& ligne : gestionnaire2.Lignes()) {
        EXPECT_EQ(ligne.Depart, depart);
        gestionnaire2.DefinirHorloge([&] { return QDateTime(date, QTime(14, 4)); });
        EXPECT_FALSE(gestionnaire2.EstDue(ligne));
        gestionnaire2.DefinirHorloge([&] { return QDateTime(date, QTime(14, 5)); });
        EXPECT_TRUE(gestionnaire2.EstDue(ligne));
    }
}

TEST_F(LancementCalculTest, UnCalculEnAttenteNePeutEtreRelanceUnCalculFiniEstRemplace) {
    OuvrirAtelier();
    EnregistrerReglages();
    CFauxGestionnaire gestionnaire(m_Harnais.Racine());
    struct Cas {
        int Type;
        CodeEtatCalcul Etat;
        bool Refuse;
    };
    for (const Cas& c : {Cas{CALCUL_PROPAGATION, ETAT_EN_ATTENTE, true}, Cas{CALCUL_TR, ETAT_EN_COURS, true},
                         Cas{CALCUL_PROPAGATION, ETAT_TERMINE, false}}) {
        SCOPED_TRACE(c.Type * 10 + c.Etat);
        {
            CCalculsTest calculs;
            calculs.Preparer(Base(c.Type), c.Etat);
            const std::string avant = LireFichierTest(Base(c.Type) + ".dat");
            auto dialogue = Dialogue();
            dialogue->ACalculer[CALCUL_TR] = true;
            ASSERT_FALSE(dialogue->ParametresModifies());
            dialogue->ButtonOKClick();
            if (c.Refuse) {
                EXPECT_EQ(dialogue->ModalResult(), mrNone);
                EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_612")});
                EXPECT_EQ(EtatCalcul(Base(c.Type)), c.Etat);
                EXPECT_EQ(LireFichierTest(Base(c.Type) + ".dat"), avant);
                EXPECT_FALSE(fs::exists(FileAttente(0)));
            } else {
                EXPECT_EQ(dialogue->ModalResult(), mrOk);
                EXPECT_EQ(Montres(), std::vector<std::string>{});
                EXPECT_EQ(EtatCalcul(Base(c.Type)), ETAT_EN_ATTENTE) << "the finished run was deleted";
                fs::remove(FileAttente(0));
            }
        }
        for (int t = 0; t < kNbTypesCalcul; ++t) SupprimerCalcul(Base(t));
    }
}

TEST_F(LancementCalculTest, DesReglagesInchangesNEnregistrentPasLeProjet) {
    OuvrirAtelier();
    CFauxGestionnaire gestionnaire(m_Harnais.Racine());
    size_t demandes = 0;
    {
        // The room type was never chosen: the proposed one counts as a change and is saved.
        Fenetre().Projet()->SetTypeLocal(LOCAL_NON_CHOISI);
        demandes = Script().DemandesFichier().size();
        auto dialogue = Dialogue();
        ASSERT_TRUE(dialogue->ParametresModifies());
        Lancer(*dialogue);
        ASSERT_EQ(dialogue->ModalResult(), mrOk);
        EXPECT_EQ(Script().DemandesFichier().size(), demandes + 1);
        EXPECT_NE(Fenetre().Projet()->GetTypeLocal(), LOCAL_NON_CHOISI);
    }
    SupprimerCalcul(Base(CALCUL_PROPAGATION));
    fs::remove(FileAttente(0));
    const auto date = fs::last_write_time(Fenetre().NomFichier);
    auto dialogue = Dialogue();
    EXPECT_FALSE(dialogue->ParametresModifies());
    dialogue->ButtonOKClick();
    EXPECT_EQ(dialogue->ModalResult(), mrOk);
    EXPECT_EQ(Script().DemandesFichier().size(), demandes + 1) << "no second save";
    EXPECT_EQ(fs::last_write_time(Fenetre().NomFichier), date);
    EXPECT_TRUE(fs::exists(FileAttente(0)));
}

// A launch that cannot complete leaves no input waiting, and says which file failed.
TEST_F(LancementCalculTest, UnLancementInacheveNeLaissePasDEntree) {
    OuvrirAtelier();
    CFauxGestionnaire gestionnaire(m_Harnais.Racine());
    {
        // The second part's input cannot be written: a folder holds its name.
        fs::create_directories(Base(CALCUL_PROPAGATION) + "_2.dat");
        auto dialogue = Dialogue();
        dialogue->CheckBoxParallelisationSources->setChecked(true);
        Lancer(*dialogue);
        EXPECT_EQ(dialogue->ModalResult(), mrNone);
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_005", Base(CALCUL_PROPAGATION) + "_2.dat")});
        EXPECT_EQ(Entrees(), std::vector<std::string>{"atelier_propa_2.dat"}) << "only the folder is left";
        EXPECT_FALSE(fs::exists(FileAttente(0)));
        fs::remove(Base(CALCUL_PROPAGATION) + "_2.dat");
    }
    {
        // The queue file cannot be written: the engine folder is gone.
        fs::remove_all(Solveur());
        auto dialogue = Dialogue();
        Lancer(*dialogue);
        EXPECT_EQ(dialogue->ModalResult(), mrCancel);
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_FILE_ATTENTE", Solveur())});
        EXPECT_EQ(Entrees(), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(CheminSignalAffiche()));
        fs::create_directories(Solveur());
    }
    {
        // Ten queue files wait: the launch is refused and the last one is not replaced.
        for (int k = 0; k < 10; ++k) std::ofstream(FileAttente(k)) << "file " << k << "\n";
        auto dialogue = Dialogue();
        Lancer(*dialogue);
        EXPECT_EQ(dialogue->ModalResult(), mrNone);
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_FILES_ATTENTE_PLEINES")});
        EXPECT_EQ(LireFichierTest(FileAttente(9)), "file 9\n");
        EXPECT_EQ(Entrees(), std::vector<std::string>{});
    }
}

TEST_F(LancementCalculTest, UnCheminQueLeMoteurNeLiraitPasEstRefuse) {
    for (const std::string& dossier : {m_Dossier + "/avec\ttabulation", m_Dossier + "/" + std::string(150, 'x')}) {
        SCOPED_TRACE(dossier.size());
        OuvrirAtelier(dossier);
        auto dialogue = Dialogue();
        Lancer(*dialogue);
        EXPECT_EQ(dialogue->ModalResult(), mrNone);
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_CHEMIN_CALCUL_REFUSE", Base(CALCUL_PROPAGATION))});
        EXPECT_EQ(Entrees(dossier), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(FileAttente(0)));
    }
}

// From the window to the results: the launch queued, the manager's scan starting the built engine,
// the type label telling the run, and the result menus open once it ends.
class LancementBoutEnBoutTest : public LancementCalculTest {
protected:
    LancementBoutEnBoutTest() : LancementCalculTest({.Moteurs = true, .Parametres = true}) {}
};

TEST_F(LancementBoutEnBoutTest, LeCalculLanceTourneEtOuvreSesResultats) {
    OuvrirAtelier();
    CFauxGestionnaire gestionnaire(m_Harnais.Racine());
    auto dialogue = Dialogue();
    // A short run: few rays and reflections for every source.
    dialogue->ListeSourceAcoustique->selectAll();
    dialogue->EditNbRayons->Edit->setText("200");
    dialogue->ButtonAppliquerClick();
    dialogue->EditNbReflexions->Edit->setText("10");
    Lancer(*dialogue);
    ASSERT_EQ(dialogue->ModalResult(), mrOk);
    ASSERT_EQ(Montres(), std::vector<std::string>{});

    const std::string base = Base(CALCUL_PROPAGATION);
    const std::string libelle = Texte("LIB_Propagation");
    const std::string enCours = libelle + " / " + Texte("LIB_CalculEnCours");
    CGestionnaireCalculs calculs;
    EXPECT_TRUE(calculs.Scruter(1)) << "the window's signal";
    ASSERT_EQ(calculs.Lignes().size(), 1u);
    EXPECT_EQ(calculs.Lignes()[0].Chemin, base);
    EXPECT_FALSE(fs::exists(FileAttente(0))) << "imported and deleted";

    bool vuEnCours = false;
    for (int essai = 0; essai < 60000; ++essai) {
        const CodeEtatCalcul etat = EtatCalcul(base);
        if (etat != ETAT_EN_ATTENTE && etat != ETAT_EN_COURS) break;
        Fenetre().TimerMenuResultatsAcoustiqueTimer();
        vuEnCours = vuEnCours || DepuisQ(Fenetre().LabelTypeCalcul->text()) == enCours;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    calculs.Scruter(1);
    ASSERT_EQ(EtatCalcul(base), ETAT_TERMINE) << LireFichierTest(base + ".err");
    EXPECT_EQ(calculs.Lignes()[0].Etat, kEtatOK);
    EXPECT_TRUE(vuEnCours);

    Fenetre().TimerMenuResultatsAcoustiqueTimer();
    EXPECT_EQ(DepuisQ(Fenetre().LabelTypeCalcul->text()), libelle);
    EXPECT_TRUE(Fenetre().MenuResultatTableauxNiveaux->isEnabled());
    EXPECT_TRUE(Fenetre().MenuResultatVisualiser->isEnabled());
    ASSERT_EQ(Fenetre().ChargerResultats(false), 1);
    EXPECT_TRUE(Fenetre().ResultatsCharges);
    const CProjet& projet = *Fenetre().Projet();
    ASSERT_GT(projet.GetNbCellulesAcoustiques(), 0);
    EXPECT_FALSE(projet.GetCelluleAcoustique(0)->GetNiveaux().empty());
    EXPECT_EQ(Montres(), std::vector<std::string>{});
}

}  // namespace
