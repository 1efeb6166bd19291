// The launch from the acoustic calculation window, for the test host: engine inputs beside the
// project, one queue file for the calculation manager, the host asked to save and to show the
// manager; and everything a launch that cannot complete leaves.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QTableWidget>
#include <QTimeEdit>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "calculation/FichierDonneesAcoustique.h"
#include "calculation/NomsCalcul.h"
#include "core/CLangue.h"
#include "core/AppliFenetres.h"
#include "core/CParametres.h"
#include "core/EtatCalcul.h"
#include "core/FileGestionCalculs.h"
#include "manager/CGestionnaireCalculs.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/AppelsFichiers.h"
#include "platform/ErreursSysteme.h"
#include "platform/LimitesChemins.h"
#include "support/AttenteChangementCourte.h"
#include "support/CalculsTest.h"
#include "support/ConventionsFrancaisesEssai.h"
#include "support/DialogueEssai.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"
#include "ui/acoustique/TCalculAcoustique.h"

namespace fs = std::filesystem;

namespace {

class LancementCalculTest : public DialogueSurHoteTest {
protected:
    explicit LancementCalculTest(SInstallationTest installation = {.Parametres = true})
        : DialogueSurHoteTest(installation), m_Dossier("lancement") {}

    // The workshop, open, as if saved in `dossier` (made when missing): the calculations are
    // named after it.
    void OuvrirAtelier(const std::string& dossier) {
        fs::create_directories(dossier);
        OuvrirFichier(kAtelierEssai);
        m_Hote.Chemin = dossier + "/atelier.hvn";
        Montres();
    }
    void OuvrirAtelier() { OuvrirAtelier(m_Dossier.Texte()); }

    std::unique_ptr<TCalculAcoustique> Dialogue() {
        auto dialogue = std::make_unique<TCalculAcoustique>(m_Hote);
        dialogue->FormShow();
        return dialogue;
    }

    std::string Solveur() const { return m_Harnais.Solveur(); }
    std::string ParametresAbsents() const { return Texte("MSG_PARAMETRES_ABSENTS", Solveur() + "/Parametres.ini"); }
    std::string FileAttente(int k) const { return Solveur() + "/liste_calculs_" + std::to_string(k) + ".txt"; }
    std::string Base(int type) const { return m_Hote.BaseCalcul(type); }

    // The .dat files beside the project.
    std::vector<std::string> Entrees(const std::string& dossier) const {
        std::vector<std::string> noms;
        for (const auto& f : fs::directory_iterator(dossier))
            if (f.path().extension() == ".dat") noms.push_back(f.path().filename().string());
        std::sort(noms.begin(), noms.end());
        return noms;
    }
    std::vector<std::string> Entrees() const { return Entrees(m_Dossier.Texte()); }

    // The files of a finished run of the calculation, and of two parts of an older split run.
    void PreparerResultats(const std::string& base) {
        for (const char* extension : {".dat", ".err", ".res", ".sou", ".coh"})
            ASSERT_TRUE(EcrireFichierTest(base + extension, std::string("ancien ") + extension + "\n"));
        ASSERT_TRUE(EcrireFichierTest(base + ".log", kJournalTermine));
        for (const char* partie : {"_1.res", "_2.log"}) ASSERT_TRUE(EcrireFichierTest(base + partie, "ancienne partie\n"));
        ASSERT_EQ(EtatCalcul(base), ETAT_TERMINE);
    }
    // Every item of the shown type gets that ray count: settings that OK saves with the launch.
    static void DonnerRayons(TCalculAcoustique& dialogue, int rayons) {
        dialogue.ListeSourceAcoustique->selectAll();
        dialogue.EditNbRayons->setText(QString::number(rayons));
        dialogue.ButtonAppliquerClick();
        ASSERT_TRUE(dialogue.ParametresModifies());
    }
    // Ticks "Lancement différé" for a start on 9 March 2027 at 14:05.
    static void Differer(TCalculAcoustique& dialogue) {
        dialogue.CheckBoxDiffere->setChecked(true);
        dialogue.CheckBoxDiffereClick();
        dialogue.DateTimePickerDateDiffere->setDate(QDate(2027, 3, 9));
        dialogue.DateTimePickerHeureDiffere->setTime(QTime(14, 5));
    }

    CDossierTemporaire m_Dossier;
};

TEST_F(LancementCalculTest, LeTypeCourantSeulDonneUneLigneEtPrevientLeGestionnaire) {
    OuvrirAtelier();
    m_Hote.Resultats = true;
    auto dialogue = Dialogue();
    dialogue->ButtonOKClick();

    EXPECT_EQ(dialogue->ModalResult(), mrOk);
    EXPECT_EQ(Montres(), std::vector<std::string>{});
    EXPECT_EQ(LireFichierTest(FileAttente(0)), LigneFileLancee(Base(CALCUL_PROPAGATION), false, "0"));
    EXPECT_EQ(Entrees(), std::vector<std::string>{"atelier_propa.dat"});
    EXPECT_EQ(EtatCalcul(Base(CALCUL_PROPAGATION)), ETAT_EN_ATTENTE);
    // The loaded results forgotten, then the manager told.
    EXPECT_EQ(m_Hote.Appels, (std::vector<std::string>{"OublierResultatsCharges", "MontrerGestionnaireCalculs"}));
    EXPECT_FALSE(m_Hote.Resultats);
    for (int t = 0; t < kNbTypesCalcul; ++t) {
        EXPECT_FALSE(m_Projet->GetACalculer(static_cast<TypeCalcul>(t)));
        EXPECT_FALSE(m_Projet->GetParallelisationSources(static_cast<TypeCalcul>(t)));
    }
    // The project keeps the settings it was saved with.
    EXPECT_FALSE(m_Projet->EstModifie());
}

TEST_F(LancementCalculTest, UnCalculParSourceDonneUnePartieParSource) {
    OuvrirAtelier();
    CProjet& projet = *m_Projet;
    const int sources = projet.GetNbSourcesAcoustiques();
    ASSERT_GE(sources, 3);
    auto dialogue = Dialogue();
    dialogue->CheckBoxParallelisationSources->setChecked(true);
    dialogue->ButtonOKClick();
    ASSERT_EQ(dialogue->ModalResult(), mrOk);

    std::string attendu;
    for (int k = 1; k <= sources; ++k) {
        const std::string partie = Base(CALCUL_PROPAGATION) + "_" + std::to_string(k);
        attendu += LigneFileLancee(partie, true, "0");
        // Each part is the input of its own source alone.
        const std::string reference = m_Harnais.Racine() + "/reference.dat";
        ASSERT_EQ(EcrireFichierDonneesAcoustique(projet, CALCUL_PROPAGATION, reference, k - 1), 1);
        EXPECT_EQ(LireFichierTest(partie + ".dat"), LireFichierTest(reference)) << k;
    }
    EXPECT_EQ(LireFichierTest(FileAttente(0)), attendu);
    EXPECT_FALSE(fs::exists(Base(CALCUL_PROPAGATION) + ".dat"));
}

// The date is written and read in the program's French short format, whatever the system's locale
// (in the C locale it read "9 Mar 2027").
TEST_F(LancementCalculTest, UnDepartDiffereEstLuParLeGestionnaire) {
    const CConventionsFrancaisesEssai francais;
    OuvrirAtelier();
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
    EXPECT_EQ(dialogue->DateTimePickerDateDiffere->text().toStdString(), "09/03/2027");
    dialogue->ButtonOKClick();
    ASSERT_EQ(dialogue->ModalResult(), mrOk);

    const std::string depart = "09/03/2027 14:05";
    EXPECT_EQ(LireFichierTest(FileAttente(2)),
              LigneFileLancee(Base(CALCUL_PROPAGATION), false, depart) + LigneFileLancee(Base(CALCUL_TR), false, depart));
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

// A waiting calculation is refused while a manager holds it (in its state or in a queue file it
// has not read yet) or its engine runs. An input left waiting that no manager holds, as a killed
// manager once left it, was refused for ever; it is now replaced and queued again. A queue that no
// running manager reads was refused too, and nothing ever ran it: the manager is now started (or
// brought up), and the user told where the calculation waits. A request in a queue file only was
// said to wait in the manager, "which will launch it", while the manager could not read that file:
// the file is now named, and no run promised.
TEST_F(LancementCalculTest, UnCalculEnAttenteNePeutEtreRelanceUnCalculFiniEstRemplace) {
    OuvrirAtelier();
    // The window's settings stored in the project, so that a launch saves nothing more.
    Dialogue()->ButtonSauverParametresClick();
    enum class Tenu { Personne, EtatGestionnaire, FileNonLue };
    struct Cas {
        const char* Nom;
        int Type;
        CodeEtatCalcul Etat;
        Tenu Par;
        std::string Refus;   // the message of the refusal; empty when the launch goes on
        std::vector<std::string> Appels;
    };
    const std::vector<std::string> gestionnaire = {"MontrerGestionnaireCalculs"};
    const Cas cas[] = {
        {"en attente dans l'etat du gestionnaire", CALCUL_PROPAGATION, ETAT_EN_ATTENTE, Tenu::EtatGestionnaire,
         Texte("MSG_CALCUL_EN_ATTENTE"), gestionnaire},
        {"en attente dans une file non lue", CALCUL_PROPAGATION, ETAT_EN_ATTENTE, Tenu::FileNonLue,
         Texte("MSG_CALCUL_EN_ATTENTE_FILE", FileAttente(3)), gestionnaire},
        {"en attente, tenu par aucun gestionnaire", CALCUL_PROPAGATION, ETAT_EN_ATTENTE, Tenu::Personne, {},
         {"OublierResultatsCharges", "MontrerGestionnaireCalculs"}},
        {"en cours", CALCUL_TR, ETAT_EN_COURS, Tenu::Personne, Texte("MSG_ERR_612"), {}},
        {"termine", CALCUL_PROPAGATION, ETAT_TERMINE, Tenu::Personne, {},
         {"OublierResultatsCharges", "MontrerGestionnaireCalculs"}},
    };
    const std::string etatGestion = Solveur() + "/GestionCalculs.ini";
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        {
            CCalculsTest calculs;
            calculs.Preparer(Base(c.Type), c.Etat);
            const LigneCalcul ligne{Base(c.Type), "N", kDepartImmediat, kEtatEnAttente, ""};
            if (c.Par == Tenu::EtatGestionnaire) {
                ASSERT_TRUE(EcrireFichierTest(etatGestion, TexteEtatGestion({ligne}, "1")));
            }
            if (c.Par == Tenu::FileNonLue) {
                ASSERT_TRUE(EcrireFichierTest(FileAttente(3), Base(c.Type) + "\tN\t0\n"));
            }
            const std::string avant = LireFichierTest(Base(c.Type) + ".dat");
            m_Hote.Appels.clear();
            auto dialogue = Dialogue();
            dialogue->ACalculer[CALCUL_TR] = true;
            ASSERT_FALSE(dialogue->ParametresModifies());
            dialogue->ButtonOKClick();
            EXPECT_EQ(m_Hote.Appels, c.Appels);
            if (!c.Refus.empty()) {
                EXPECT_EQ(dialogue->ModalResult(), mrNone);
                EXPECT_EQ(Montres(), std::vector<std::string>{c.Refus});
                EXPECT_EQ(EtatCalcul(Base(c.Type)), c.Etat);
                EXPECT_EQ(LireFichierTest(Base(c.Type) + ".dat"), avant);
                EXPECT_FALSE(fs::exists(FileAttente(0)));
            } else {
                EXPECT_EQ(dialogue->ModalResult(), mrOk);
                EXPECT_EQ(Montres(), std::vector<std::string>{});
                EXPECT_EQ(EtatCalcul(Base(c.Type)), ETAT_EN_ATTENTE) << "the old run was deleted";
                EXPECT_NE(LireFichierTest(FileAttente(0)).find(LigneFileLancee(Base(c.Type), false, "0")), std::string::npos);
                fs::remove(FileAttente(0));
            }
        }
        fs::remove(etatGestion);
        fs::remove(FileAttente(3));
        for (int t = 0; t < kNbTypesCalcul; ++t) EffacerCalculTest(Base(t));
    }
}

// A split calculation whose first part had run (finished, or in error) while the others waited
// in the manager's list read as mixed, or in error, and OK went ahead: the finished part and the
// waiting inputs were replaced with no word. The window now refuses it as a whole waiting one,
// before its changed settings are saved, says how to go on and shows the manager.
TEST_F(LancementCalculTest, UnCalculDecoupeDontDesPartiesAttendentEstRefuse) {
    OuvrirAtelier();
    Dialogue()->ButtonSauverParametresClick();
    const std::string base = Base(CALCUL_PROPAGATION);
    const std::string etatGestion = Solveur() + "/GestionCalculs.ini";
    for (const bool erreur : {false, true}) {
        SCOPED_TRACE(erreur ? "premiere partie en erreur" : "premiere partie finie");
        std::vector<LigneCalcul> lignes;
        for (int n = 1; n <= 4; ++n) {
            const std::string partie = BasePartie(base, n - 1);
            ASSERT_TRUE(EcrireFichierTest(partie + ".dat", "donnees\n"));
            lignes.push_back({partie, "O", kDepartImmediat, kEtatEnAttente, ""});
        }
        ASSERT_TRUE(EcrireFichierTest(BasePartie(base, 0) + ".log", erreur ? "4242\n" : kJournalTermine));
        if (erreur) {
            ASSERT_TRUE(EcrireFichierTest(BasePartie(base, 0) + ".err", "erreur\n"));
        }
        lignes[0].Etat = erreur ? kEtatNOK : kEtatOK;
        ASSERT_TRUE(EcrireFichierTest(etatGestion, TexteEtatGestion(lignes, "1")));
        ASSERT_EQ(EtatCalcul(base), erreur ? ETAT_ERREUR : ETAT_MIXTE);
        const std::map<std::string, std::string> avant = ContenusDossier(m_Dossier.Chemin());
        m_Hote.Appels.clear();
        const int rayons = m_Projet->GetSourceAcoustique(0)->GetNbRayons();
        {
            // Changed settings, which a launch saves: refused before the save is even asked for.
            auto dialogue = Dialogue();
            DonnerRayons(*dialogue, 600);
            dialogue->ButtonOKClick();
            EXPECT_EQ(dialogue->ModalResult(), mrNone);
        }
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_CALCUL_EN_ATTENTE")});
        EXPECT_EQ(m_Hote.Appels, std::vector<std::string>{"MontrerGestionnaireCalculs"});
        EXPECT_EQ(ContenusDossier(m_Dossier.Chemin()), avant);
        EXPECT_EQ(m_Projet->GetSourceAcoustique(0)->GetNbRayons(), rayons);
        EXPECT_FALSE(m_Projet->EstModifie());
        EXPECT_FALSE(fs::exists(FileAttente(0)));
        fs::remove(etatGestion);
        EffacerCalculTest(base);
    }
}

// A launch checked the calculations only after it had saved the project: one refused because its
// calculation waits left the project file with settings that no calculation was run with. Every
// refusal before the launch's lock, or under it, now leaves the project file byte for byte, and the
// project as it held.
TEST_F(LancementCalculTest, UnLancementRefuseLaisseLeFichierDuProjet) {
    OuvrirAtelier();
    ASSERT_EQ(m_Projet->Sauver(m_Hote.Chemin), 1);
    const std::string base = Base(CALCUL_PROPAGATION);
    const std::string etatGestion = Solveur() + "/GestionCalculs.ini";
    // The folder's lock held as another window's launch holds it; the launch waits a moment only.
    const SAttenteChangementCourte attente;
    struct Cas {
        const char* Nom;
        bool Attente, EtatGestionnaire, FileNonLue, Verrou, Annule;
        std::vector<std::string> Messages;
        std::vector<std::string> Appels;
    };
    const Cas cas[] = {
        {"en attente dans l'etat du gestionnaire", true, true, false, false, false, {Texte("MSG_CALCUL_EN_ATTENTE")},
         {"MontrerGestionnaireCalculs"}},
        {"en attente dans une file non lue", true, false, true, false, false,
         {Texte("MSG_CALCUL_EN_ATTENTE_FILE", FileAttente(3))}, {"MontrerGestionnaireCalculs"}},
        {"enregistrement annule", false, false, false, false, true, {}, {"ChoisirEnregistrement"}},
        {"dossier tenu par un autre lancement", false, false, false, true, false,
         // The settings were to be saved with the launch: it says they are not.
         {Texte("MSG_ERR_CHANGEMENT_EN_COURS", m_Dossier.Texte()) + "\n" +
          Texte("MSG_LANCEMENT_PROJET_NON_ENREGISTRE", m_Hote.Chemin)},
         {"ChoisirEnregistrement"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        CCalculsTest calculs;
        if (c.Attente) calculs.Preparer(base, ETAT_EN_ATTENTE);
        if (c.EtatGestionnaire) {
            ASSERT_TRUE(EcrireFichierTest(etatGestion, TexteEtatGestion({{base, "N", kDepartImmediat, kEtatEnAttente, ""}}, "1")));
        }
        if (c.FileNonLue) {
            ASSERT_TRUE(EcrireFichierTest(FileAttente(3), base + "\tN\t0\n"));
        }
        int dossier = -1;
        CVerrouDossier verrou;
        if (c.Verrou) {
            ASSERT_EQ(OuvrirDossier(AT_FDCWD, m_Dossier.Texte(), false, dossier), 0);
            ASSERT_EQ(VerrouillerDossier(dossier, 0, verrou), 0);
        }
        const std::map<std::string, std::string> avant = ContenusDossier(m_Dossier.Chemin());
        const int rayons = m_Projet->GetSourceAcoustique(0)->GetNbRayons();
        m_Hote.Appels.clear();
        m_Hote.Sauvegarde = !c.Annule;
        {
            auto dialogue = Dialogue();
            DonnerRayons(*dialogue, 600);
            dialogue->ButtonOKClick();
            EXPECT_EQ(dialogue->ModalResult(), mrNone);
            EXPECT_TRUE(dialogue->ParametresModifies()) << "the window keeps the entries";
        }
        verrou.Lacher();
        FermerDescripteur(dossier);
        EXPECT_EQ(Montres(), c.Messages);
        EXPECT_EQ(m_Hote.Appels, c.Appels);
        EXPECT_EQ(ContenusDossier(m_Dossier.Chemin()), avant);
        EXPECT_EQ(m_Projet->GetSourceAcoustique(0)->GetNbRayons(), rayons);
        EXPECT_FALSE(m_Projet->EstModifie());
        fs::remove(etatGestion);
        fs::remove(FileAttente(3));
        EffacerCalculTest(base);
    }
    m_Hote.Sauvegarde = true;
}

// Two windows on one project launched one calculation within a second: the later one, refused,
// had saved the project already, which then held its settings while the engine computed the
// other's. Here the first window's whole launch runs between the second's checks and its lock:
// the second is refused under the lock, and the project file holds what the first saved.
TEST_F(LancementCalculTest, DeuxFenetresLancentLeMemeCalcul) {
    OuvrirAtelier();
    ASSERT_EQ(m_Projet->Sauver(m_Hote.Chemin), 1);
    const std::string base = Base(CALCUL_PROPAGATION);

    // The first window, on its own copy of the project read from the file.
    std::unique_ptr<CProjet> autre;
    std::string erreur;
    int ligne = 0;
    ASSERT_EQ(CProjet::ChargerNouveau(m_Hote.Chemin, autre, erreur, ligne), 1) << erreur;
    CHoteEssai premierHote(autre.get());
    premierHote.Chemin = m_Hote.Chemin;
    std::string projetDuPremier, entreeDuPremier;
    bool premierLance = false;
    const auto lancerPremier = [&] {
        const CProjetCourantGarde courant(autre.get());
        TCalculAcoustique premier(premierHote);
        premier.FormShow();
        DonnerRayons(premier, 400);
        premier.ButtonOKClick();
        premierLance = premier.ModalResult() == mrOk;
        projetDuPremier = LireFichierTest(m_Hote.Chemin);
        entreeDuPremier = LireFichierTest(base + ".dat");
    };

    // The second window's launch: the first runs when the second is about to take the lock (the
    // folder's own, its first).
    bool tenu = false;
    DefinirPanneAppelsFichiers([&](const char* appel, const std::string&) {
        if (!tenu && std::string(appel) == "flock") {
            tenu = true;
            lancerPremier();
        }
        return 0;
    });
    const int rayons = m_Projet->GetSourceAcoustique(0)->GetNbRayons();
    {
        auto second = Dialogue();
        DonnerRayons(*second, 600);
        second->ButtonOKClick();
        EXPECT_EQ(second->ModalResult(), mrNone);
    }
    DefinirPanneAppelsFichiers({});
    ASSERT_TRUE(tenu);
    ASSERT_TRUE(premierLance);
    EXPECT_EQ(premierHote.Compte("EcrireProjet"), 1);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_CALCUL_EN_ATTENTE_FILE", FileAttente(0)) + "\n" +
                                                  Texte("MSG_LANCEMENT_PROJET_NON_ENREGISTRE", m_Hote.Chemin)});
    EXPECT_EQ(m_Hote.Compte("EcrireProjet"), 0);
    EXPECT_EQ(m_Hote.Compte("MontrerGestionnaireCalculs"), 1);
    EXPECT_EQ(autre->GetSourceAcoustique(0)->GetNbRayons(), 400);
    EXPECT_TRUE(LireFichierTest(m_Hote.Chemin) == projetDuPremier) << "the first's settings";
    EXPECT_TRUE(LireFichierTest(base + ".dat") == entreeDuPremier);
    EXPECT_EQ(LireFichierTest(FileAttente(0)), LigneFileLancee(base, false, "0"));
    EXPECT_FALSE(fs::exists(FileAttente(1)));
    EXPECT_EQ(m_Projet->GetSourceAcoustique(0)->GetNbRayons(), rayons) << "the second's project is as it held";
    EXPECT_FALSE(m_Projet->EstModifie());
}

// A copy of the samples' folder holds no calculation of its projects, and OK launches every
// calculation the workshop can run. Engine inputs lying beside the projects once made them read
// as waiting while the manager was empty, and OK refused.
TEST_F(LancementCalculTest, UneCopieDesExemplesNAttendAucunCalcul) {
    const std::string copie = m_Dossier.Texte() + "/exemples";
    fs::copy(HALVANE_SOURCES "/samples", copie, fs::copy_options::recursive);
    for (const char* projet : {"bureau.hvn", "atelier.hvn"}) {
        SCOPED_TRACE(projet);
        OuvrirFichier(copie + "/" + projet);
        m_Hote.Chemin = copie + "/" + projet;
        for (int t = 0; t < kNbTypesCalcul; ++t) EXPECT_EQ(EtatCalcul(Base(t)), ETAT_ABSENT) << t;
    }
    Montres();
    auto dialogue = Dialogue();
    dialogue->ACalculer[CALCUL_DL2] = true;
    dialogue->ACalculer[CALCUL_TR] = true;
    dialogue->ButtonOKClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{});
    EXPECT_EQ(dialogue->ModalResult(), mrOk);
    for (int t : {CALCUL_PROPAGATION, CALCUL_DL2, CALCUL_TR}) EXPECT_EQ(EtatCalcul(Base(t)), ETAT_EN_ATTENTE) << t;
}

TEST_F(LancementCalculTest, DesReglagesInchangesNEnregistrentPasLeProjet) {
    OuvrirAtelier();
    {
        // The room type was never chosen: the proposed one counts as a change and is saved.
        m_Projet->SetTypeLocal(LOCAL_NON_CHOISI);
        auto dialogue = Dialogue();
        ASSERT_TRUE(dialogue->ParametresModifies());
        dialogue->ButtonOKClick();
        ASSERT_EQ(dialogue->ModalResult(), mrOk);
        EXPECT_EQ(m_Hote.Compte("EcrireProjet"), 1);
        EXPECT_NE(m_Projet->GetTypeLocal(), LOCAL_NON_CHOISI);
    }
    EffacerCalculTest(Base(CALCUL_PROPAGATION));
    fs::remove(FileAttente(0));
    auto dialogue = Dialogue();
    EXPECT_FALSE(dialogue->ParametresModifies());
    dialogue->ButtonOKClick();
    EXPECT_EQ(dialogue->ModalResult(), mrOk);
    EXPECT_EQ(m_Hote.Compte("EcrireProjet"), 1) << "no second save";
    EXPECT_TRUE(fs::exists(FileAttente(0)));

    // Another window saved the project since this one read it: these inputs would not be what
    // the file holds. Refused under the lock, with nothing queued.
    EffacerCalculTest(Base(CALCUL_PROPAGATION));
    fs::remove(FileAttente(0));
    m_Hote.FichierInchange = false;
    const std::map<std::string, std::string> avant = ContenusDossier(m_Dossier.Chemin());
    auto suivante = Dialogue();
    suivante->ButtonOKClick();
    EXPECT_EQ(suivante->ModalResult(), mrNone);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_PROJET_CHANGE", TexteDeChemin(m_Hote.CheminFichier))});
    EXPECT_EQ(ContenusDossier(m_Dossier.Chemin()), avant);
    EXPECT_FALSE(fs::exists(FileAttente(0)));
    m_Hote.FichierInchange = true;
}

// A launch that cannot complete leaves no input waiting, and says which file failed.
TEST_F(LancementCalculTest, UnLancementInacheveNeLaissePasDEntree) {
    OuvrirAtelier();
    {
        // The second part's input cannot be written: a folder holds its name.
        fs::create_directories(Base(CALCUL_PROPAGATION) + "_2.dat");
        auto dialogue = Dialogue();
        dialogue->CheckBoxParallelisationSources->setChecked(true);
        dialogue->ButtonOKClick();
        EXPECT_EQ(dialogue->ModalResult(), mrNone);
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_LANCEMENT_ETAPE", Base(CALCUL_PROPAGATION) + "_2.dat",
                                                            RaisonErreurSysteme(EEXIST))});
        EXPECT_EQ(Entrees(), std::vector<std::string>{"atelier_propa_2.dat"}) << "only the folder is left";
        EXPECT_FALSE(fs::exists(FileAttente(0)));
        fs::remove(Base(CALCUL_PROPAGATION) + "_2.dat");
    }
    {
        // The queue file cannot be written: the engine folder is gone, its parameter file with it.
        fs::remove_all(Solveur());
        auto dialogue = Dialogue();
        dialogue->ButtonOKClick();
        EXPECT_EQ(dialogue->ModalResult(), mrCancel);
        EXPECT_EQ(Montres(), (std::vector<std::string>{ParametresAbsents(), TexteFileAttenteRefusee(Solveur(), ENOENT)}));
        EXPECT_EQ(Entrees(), std::vector<std::string>{});
        EXPECT_EQ(m_Hote.Compte("MontrerGestionnaireCalculs"), 0);
        fs::create_directories(Solveur());
    }
    {
        // Ten queue files wait: the launch is refused and the last one is not replaced.
        for (int k = 0; k < 10; ++k) std::ofstream(FileAttente(k)) << "file " << k << "\n";
        auto dialogue = Dialogue();
        dialogue->ButtonOKClick();
        EXPECT_EQ(dialogue->ModalResult(), mrNone);
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_FILES_ATTENTE_PLEINES")});
        EXPECT_EQ(LireFichierTest(FileAttente(9)), "file 9\n");
        EXPECT_EQ(Entrees(), std::vector<std::string>{});
    }
}

// A launch removed the last results before it wrote the inputs and the queue: any failure after
// that lost them. Every failure now leaves each file beside the project byte for byte as it was,
// the project's own file too, which a launch with changed settings wrote before the steps that
// could still refuse it: the project then held settings no calculation ran with.
TEST_F(LancementCalculTest, UnLancementRefuseLaisseLesFichiersDuProjet) {
    OuvrirAtelier();
    Dialogue()->ButtonSauverParametresClick();
    ASSERT_EQ(m_Projet->Sauver(m_Hote.Chemin), 1);
    const std::string base = Base(CALCUL_PROPAGATION);
    PreparerResultats(base);
    const std::map<std::string, std::string> avant = ContenusDossier(m_Dossier.Chemin());
    // The queue folder gone: nothing can be written there, even by root.
    const std::string solveurGarde = Solveur() + ".garde";
    const auto occuperSolveur = [&] { fs::rename(Solveur(), solveurGarde); };
    const auto libererSolveur = [&] { fs::rename(solveurGarde, Solveur()); };
    struct Cas {
        const char* Nom;
        std::function<void()> Preparer, Defaire;
        bool Parties, Differe;
        std::vector<std::string> Messages;
        int Resultat;
    };
    // Refused with the window open, the settings the launch was to save are said not saved.
    const std::string nonEnregistre = "\n" + Texte("MSG_LANCEMENT_PROJET_NON_ENREGISTRE", m_Hote.Chemin);
    // The parameter file goes with the engine folder: its absence is said at the first launch only.
    const Cas cas[] = {
        {"dossier de la file absent", occuperSolveur, libererSolveur, false, false,
         {ParametresAbsents(), TexteFileAttenteRefusee(Solveur(), ENOENT)}, mrCancel},
        {"differe, dossier de la file absent", occuperSolveur, libererSolveur, false, true,
         {TexteFileAttenteRefusee(Solveur(), ENOENT)}, mrCancel},
        // The names are free when the launch looks, taken when it names its queue file.
        {"dix noms de file pris par des dossiers",
         [&] {
             for (int k = 0; k < 10; ++k) fs::create_directory(FileAttente(k));
         },
         [&] {
             for (int k = 0; k < 10; ++k) fs::remove(FileAttente(k));
         },
         false, false, {Texte("MSG_FILES_ATTENTE_PLEINES") + nonEnregistre}, mrNone},
        {"entree d'une partie qui ne peut prendre sa place", [&] { fs::create_directory(base + "_3.dat"); },
         [&] { fs::remove(base + "_3.dat"); }, true, false,
         {Texte("MSG_ERR_LANCEMENT_ETAPE", base + "_3.dat", RaisonErreurSysteme(EEXIST)) + nonEnregistre}, mrNone},
    };
    int rayons = 600;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        c.Preparer();
        const int avantRayons = m_Projet->GetSourceAcoustique(0)->GetNbRayons();
        const bool avantModifie = m_Projet->EstModifie();
        {
            auto dialogue = Dialogue();
            DonnerRayons(*dialogue, ++rayons);
            dialogue->CheckBoxParallelisationSources->setChecked(c.Parties);
            if (c.Differe) Differer(*dialogue);
            dialogue->ButtonOKClick();
            EXPECT_EQ(dialogue->ModalResult(), c.Resultat);
        }
        EXPECT_EQ(Montres(), c.Messages);
        // Nothing queued and the window closed: the settings stay in the project, unsaved.
        // Refused with the window open: the project holds what it held.
        const bool gardes = c.Resultat == mrCancel;
        EXPECT_EQ(m_Projet->GetSourceAcoustique(0)->GetNbRayons(), gardes ? rayons : avantRayons);
        EXPECT_EQ(m_Projet->EstModifie(), gardes || avantModifie);
        std::map<std::string, std::string> apres = ContenusDossier(m_Dossier.Chemin());
        if (c.Parties) apres.erase("atelier_propa_3.dat");
        EXPECT_EQ(apres, avant);
        c.Defaire();
        EXPECT_EQ(NumeroFileLibre(Solveur()), 0) << "nothing queued";
        EXPECT_EQ(m_Hote.Compte("MontrerGestionnaireCalculs"), 0);
    }
}

// Queued for good, a launch leaves no file of the last run under a calculation's names: at once
// they are gone; for a deferred start they wait in the folder "<base>.precedent", and the
// calculation reads as waiting, not as finished with the old results.
TEST_F(LancementCalculTest, UnLancementReussiNeLaisseAucunAncienResultat) {
    OuvrirAtelier();
    Dialogue()->ButtonSauverParametresClick();
    const std::string base = Base(CALCUL_PROPAGATION);
    for (const bool differe : {false, true}) {
        SCOPED_TRACE(differe ? "differe" : "immediat");
        PreparerResultats(base);
        const std::map<std::string, std::string> avant = ContenusDossier(m_Dossier.Chemin());
        auto dialogue = Dialogue();
        if (differe) Differer(*dialogue);
        dialogue->ButtonOKClick();
        ASSERT_EQ(dialogue->ModalResult(), mrOk);
        EXPECT_EQ(EtatCalcul(base), ETAT_EN_ATTENTE);
        std::map<std::string, std::string> apres = ContenusDossier(m_Dossier.Chemin());
        ASSERT_EQ(apres.count("atelier_propa.dat"), 1u);
        EXPECT_NE(apres["atelier_propa.dat"], avant.at("atelier_propa.dat"));
        apres.erase("atelier_propa.dat");
        std::map<std::string, std::string> gardes;
        if (differe) {
            gardes["atelier_propa.precedent"] = "<dossier>";
            for (const auto& [nom, contenu] : avant) gardes["atelier_propa.precedent/" + nom] = contenu;
        }
        EXPECT_EQ(apres, gardes);
        fs::remove(FileAttente(0));
        EffacerCalculTest(base);
        std::string raison;
        OublierResultatsPrecedents(base, Solveur(), raison);
    }
}

// The launch with the built engine and Joinwell in the installation, for a manager to run.
class LancementDiffereTest : public LancementCalculTest {
protected:
    LancementDiffereTest() : LancementCalculTest({.Moteurs = true, .Parametres = true}) {}
};

// A deferred launch removed the last results when it was queued: a calculation that then failed at
// its hour (its parameter file broken meanwhile) left neither the old results nor new ones. They
// now wait aside until the engine starts calculating; a run refused before that, or withdrawn
// from the manager, gives them back byte for byte, and a run that calculates replaces them.
TEST_F(LancementDiffereTest, LesDerniersResultatsRestentJusquAuCalcul) {
    const CConventionsFrancaisesEssai francais;
    OuvrirAtelier();
    Dialogue()->ButtonSauverParametresClick();
    const std::string base = Base(CALCUL_PROPAGATION);
    const std::string parametres = Solveur() + "/Parametres.ini";
    const std::string parametresSains = LireFichierTest(parametres);
    enum class Issue { ParametresRefuses, Retire, Calcule };
    for (const Issue issue : {Issue::ParametresRefuses, Issue::Retire, Issue::Calcule}) {
        SCOPED_TRACE(static_cast<int>(issue));
        PreparerResultats(base);
        const std::map<std::string, std::string> avant = ContenusDossier(m_Dossier.Chemin());
        {
            auto dialogue = Dialogue();
            Differer(*dialogue);
            dialogue->ButtonOKClick();
            ASSERT_EQ(dialogue->ModalResult(), mrOk);
        }
        QDateTime maintenant(QDate(2027, 3, 9), QTime(14, 0));
        CGestionnaireCalculs gestionnaire;
        gestionnaire.DefinirHorloge([&] { return maintenant; });
        gestionnaire.Scruter(2);
        ASSERT_EQ(gestionnaire.Lignes().size(), 1u);
        EXPECT_EQ(gestionnaire.Lignes()[0].Etat, kEtatEnAttente);
        if (issue == Issue::Retire) {
            EXPECT_EQ(gestionnaire.Retirer(0), 1);
        } else {
            if (issue == Issue::ParametresRefuses) {
                ASSERT_TRUE(EcrireFichierTest(parametres, "SEUIL_CALCUL_TR=abc\n"));
            }
            maintenant = maintenant.addSecs(3600);
            if (issue == Issue::Calcule) {
                // The engine starts calculating: the kept results go, its own files take their
                // names. The whole propagation would take minutes; it is stopped once started.
                for (int i = 0; i < 6000 && fs::exists(DossierResultatsPrecedents(base)); ++i) {
                    gestionnaire.Scruter(2);
                    usleep(10000);
                }
                // The forgetting that took them away may still be clearing its working folder.
                gestionnaire.AttendreOperations();
                EXPECT_FALSE(fs::exists(DossierResultatsPrecedents(base)));
                EXPECT_EQ(gestionnaire.Lignes()[0].Etat, kEtatEnCours);
                const std::map<std::string, std::string> lances = ContenusDossier(m_Dossier.Chemin());
                ASSERT_EQ(lances.count("atelier_propa.log"), 1u);
                EXPECT_NE(lances.at("atelier_propa.log"), avant.at("atelier_propa.log"));
                EXPECT_EQ(lances.count("atelier_propa_1.res") + lances.count("atelier_propa_2.log"), 0u);
                EXPECT_EQ(gestionnaire.Stopper(0), 1);
            }
            for (int i = 0; i < 6000 && !EtatFinal(gestionnaire.Lignes()[0].Etat); ++i) {
                gestionnaire.Scruter(2);
                usleep(10000);
            }
            if (issue == Issue::ParametresRefuses) {
                EXPECT_EQ(gestionnaire.Lignes()[0].Etat, kEtatNOK);
            }
        }
        // The give-back the withdrawal or the last scan started runs on its own thread.
        gestionnaire.AttendreOperations();
        const std::map<std::string, std::string> apres = ContenusDossier(m_Dossier.Chemin());
        if (issue != Issue::Calcule) {
            EXPECT_EQ(apres, avant);
        } else {
            // Stopped after it started: nothing of the last results comes back.
            EXPECT_FALSE(fs::exists(DossierResultatsPrecedents(base)));
            EXPECT_EQ(apres.count("atelier_propa_1.res") + apres.count("atelier_propa_2.log"), 0u);
        }
        ASSERT_TRUE(EcrireFichierTest(parametres, parametresSains));
        EffacerCalculTest(base);
        std::string raison;
        OublierResultatsPrecedents(base, Solveur(), raison);
    }
}

// The parameter file was read again before a launch only when the start-up had refused it: one
// broken after a sound start was taken, the last results deleted, and the engine then refused
// the run. It is read before every launch: a file the engine would refuse queues nothing and
// removes nothing, with the reason first; a key of no parameter is named and the launch goes on.
TEST_F(LancementCalculTest, LeFichierDeParametresEstLuAChaqueLancement) {
    const std::string parametres = Solveur() + "/Parametres.ini";
    // What a Windows editor's "Unicode" writes: UTF-16, little end first, after its mark.
    const auto EnUtf16 = [](const std::string& ascii) {
        std::string octets = "\xFF\xFE";
        for (const char c : ascii) octets += {c, '\0'};
        return octets;
    };
    struct Cas {
        const char* nom;
        bool dossier;
        std::string contenu;
        std::string raison;   // the message's first line
    };
    const Cas cas[] = {
        {"un mot", false, "SEUIL_CALCUL_TR=abc\n",
         "La valeur abc de la cl\xe9 SEUIL_CALCUL_TR n'est pas un nombre : un nombre de 1 \xe0 120 est attendu, \xe9"
         "crit en chiffres avec un point pour les d\xe9" "cimales - Ligne 1 - Cl\xe9 SEUIL_CALCUL_TR"},
        {"hors bornes", false, "SEUIL_CALCUL_DL2=0\n",
         "La valeur 0 de la cl\xe9 SEUIL_CALCUL_DL2 n'est pas entre 1 et 120 - Ligne 1 - Cl\xe9 SEUIL_CALCUL_DL2"},
        {"UTF-16", false, EnUtf16("SEUIL_CALCUL_TR=40\r\n"),
         "Le fichier n'est pas un texte simple dans le codage attendu (ANSI ou UTF-8) : il est enregistr\xe9 en "
         "Unicode (UTF-16)"},
        {"dossier a son nom", true, "", "Le fichier " + parametres + " est un dossier"},
    };
    OuvrirAtelier();
    ASSERT_EQ(CParametres::Instance()->Valeur(PARAMETRE_SEUIL_TR), 25.0) << "a sound start";
    CCalculsTest calculs;
    calculs.Preparer(Base(CALCUL_PROPAGATION), ETAT_TERMINE);
    const std::string resultats = LireFichierTest(Base(CALCUL_PROPAGATION) + ".dat");
    m_Hote.Resultats = true;
    m_Hote.Appels.clear();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        fs::remove_all(parametres);
        if (c.dossier) fs::create_directory(parametres);
        else ASSERT_TRUE(EcrireFichierTest(parametres, c.contenu));

        auto dialogue = Dialogue();
        dialogue->ButtonOKClick();
        EXPECT_EQ(dialogue->ModalResult(), mrNone);
        const std::vector<std::string> montres = Montres();
        ASSERT_EQ(montres.size(), 1u);
        EXPECT_EQ(montres[0].substr(0, montres[0].find('\n')), c.raison);
        EXPECT_FALSE(fs::exists(FileAttente(0)));
        EXPECT_EQ(m_Hote.Appels, std::vector<std::string>{});
        EXPECT_TRUE(m_Hote.Resultats);
        EXPECT_EQ(EtatCalcul(Base(CALCUL_PROPAGATION)), ETAT_TERMINE);
        EXPECT_EQ(LireFichierTest(Base(CALCUL_PROPAGATION) + ".dat"), resultats);
    }

    // Corrected, with a key in lower case: its value is not used, the user is told which line,
    // and the launch takes the other values.
    fs::remove_all(parametres);
    ASSERT_TRUE(EcrireFichierTest(parametres, "SEUIL_CALCUL_TR=40.0\nseuil_calcul_dn=40\n"));
    auto dialogue = Dialogue();
    dialogue->ButtonOKClick();
    EXPECT_EQ(dialogue->ModalResult(), mrOk);
    const std::vector<std::string> montres = Montres();
    ASSERT_EQ(montres.size(), 1u);
    EXPECT_NE(montres[0].find(Texte("MSG_PARAMETRE_CASSE", 2, "seuil_calcul_dn", "SEUIL_CALCUL_DN")), std::string::npos)
        << montres[0];
    EXPECT_EQ(CParametres::Instance()->Valeur(PARAMETRE_SEUIL_TR), 40.0);
    EXPECT_EQ(CParametres::Instance()->Valeur(PARAMETRE_SEUIL_DN), 30.0);
    EXPECT_TRUE(fs::exists(FileAttente(0)));
    EXPECT_EQ(EtatCalcul(Base(CALCUL_PROPAGATION)), ETAT_EN_ATTENTE);
}

// Each refused path says its own cause; a long one, its length and the engine's.
TEST_F(LancementCalculTest, UnCheminQueLeMoteurNeLiraitPasEstRefuse) {
    struct Cas {
        const char* Nom;
        std::string Dossier;
        std::function<std::string(const std::string& base)> Message;
    };
    const Cas cas[] = {
        {"tabulation", m_Dossier / "avec\ttabulation",
         [](const std::string& base) { return Texte("MSG_CHEMIN_CALCUL_CARACTERE", base); }},
        {"trop long", m_Dossier / std::string(150, 'x'),
         [](const std::string& base) {
             return Texte("MSG_CHEMIN_CALCUL_LONG", base, static_cast<int>(base.size()),
                          static_cast<int>(kLongueurCheminCalculMax));
         }},
    };
    for (const auto& [nom, dossier, message] : cas) {
        SCOPED_TRACE(nom);
        OuvrirAtelier(dossier);
        auto dialogue = Dialogue();
        dialogue->ButtonOKClick();
        EXPECT_EQ(dialogue->ModalResult(), mrNone);
        EXPECT_EQ(Montres(), std::vector<std::string>{message(Base(CALCUL_PROPAGATION))});
        EXPECT_EQ(Entrees(dossier), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(FileAttente(0)));
    }
}

}  // namespace
