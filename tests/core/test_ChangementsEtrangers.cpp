// A working folder beside a project changes only the files of the calculations it was made for,
// whoever made it and whatever its plan says; a launch left half-done is recognised as its own
// after its file system was mounted again, and is left as it is by an installation whose queue
// folder cannot tell whether it was queued.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/CLangue.h"
#include "core/EtatCalcul.h"
#include "core/FileGestionCalculs.h"
#include "core/FormesChangements.h"
#include "core/LancementCalculs.h"
#include "platform/AppelsFichiers.h"
#include "platform/CFichierAtomique.h"
#include "platform/CRemplacementFichiers.h"
#include "platform/ErreursSysteme.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"
#include "support/PanneAppels.h"
#include "support/Fourche.h"

namespace fs = std::filesystem;

namespace {

std::string Sha(const std::string& contenu) {
    return QCryptographicHash::hash(QByteArray::fromStdString(contenu), QCryptographicHash::Sha256).toHex().toStdString();
}

class ChangementsEtrangersTest : public ::testing::Test {
protected:
    ChangementsEtrangersTest() : m_Projet("etrangers-projet"), m_File("etrangers-file"), m_Dehors("etrangers-dehors") {
        CLangue::DetruireInstance();
        CLangue::Instance()->Charger(HALVANE_SOURCES "/data/Halvane.txt");
    }

    std::string P(const std::string& nom) const { return m_Projet.Texte() + "/" + nom; }

    // A folder of other work beside the project "bureau": another project, notes, an archive, a
    // link out of the folder, another project's leftover, and the last run of "bureau_d2s".
    void Disposer() {
        EcrireFichierTest(P("bureau.hvn"), "projet");
        EcrireFichierTest(P("autre.hvn"), "autre projet");
        EcrireFichierTest(P("notes.txt"), "notes");
        fs::create_directory(P("Archives"));
        EcrireFichierTest(P("Archives/x.txt"), "archive");
        EcrireFichierTest(P("autre_d2s.dat"), "autre entree");
        EcrireFichierTest(P("bureau_tr.dat"), "entree tr");
        EcrireFichierTest(P("bureau_d2s.dat"), "ancienne entree");
        EcrireFichierTest(P("bureau_d2s.res"), "ancien resultat");
        EcrireFichierTest(P("bureau_d2s.log"), "1234\nTemps \xE9" "coul\xE9 : 1 s\n");
        EcrireFichierTest(m_Dehors.Texte() + "/precieux.txt", "precieux");
        fs::create_symlink(m_Dehors.Chemin() / "precieux.txt", P("lien"));
        fs::create_directory(P("autre_d2s.lancement.XyZ789"));
        fs::permissions(P("autre_d2s.lancement.XyZ789"), fs::perms::owner_all);
        EcrireFichierTest(P("autre_d2s.lancement.XyZ789/ce qu'il garde"), "garde");
    }

    // A working folder exactly as this program makes it (mode 700, its lock and plan 600).
    void Travail(const std::string& nom, const std::string& plan) {
        const fs::path travail = P(nom);
        fs::create_directory(travail);
        fs::permissions(travail, fs::perms::owner_all);
        for (const char* sous : {"nouveaux", "ecartes", "anciens0"}) {
            fs::create_directory(travail / sous);
            fs::permissions(travail / sous, fs::perms::owner_all);
        }
        for (const char* fichier : {"verrou", "plan"}) {
            if (std::strcmp(fichier, "plan") == 0 && plan.empty()) continue;
            EcrireFichierTest((travail / fichier).string(), std::strcmp(fichier, "plan") == 0 ? plan : "");
            fs::permissions(travail / fichier, fs::perms::owner_read | fs::perms::owner_write);
        }
    }

    int Lancer(const std::string& calcul, SRefusLancement& refus) {
        std::string chemin;
        const auto ecrire = [](size_t, size_t, const std::string& f) { return EcrireFichierTest(f, "nouvelle entree") ? 1 : -1; };
        return LancerCalculs({{P(calcul), {P(calcul)}, false}}, ecrire, m_File.Texte(), "0", true, refus, chemin);
    }

    CDossierTemporaire m_Projet, m_File, m_Dehors;
};

// Plans of this user's form that name what is not a file of the calculations the folder was made
// for: the folder is left as it is and reported, by the opening and by every launch of its
// project's calculations; nothing of the folder of other work changes.
TEST_F(ChangementsEtrangersTest, UnPlanNeChangeQueLesFichiersDeSesCalculs) {
    const std::string nom = "bureau_d2s.lancement.AbC123";
    struct SCas {
        const char* Nom;
        std::string Plan;   // empty: no plan; the folder then holds `Depose`
        const char* Depose = nullptr;
    };
    const auto plan = [](const std::string& lignes) { return "changement 2\nL\t1\n" + lignes + "fin\n"; };
    const std::vector<SCas> cas = {
        {"un autre projet et des notes", plan("N\tautre.hvn\nN\tnotes.txt\n")},
        {"un sous-dossier gardé", plan("R\t0\tbureau_d2s.res\nG\t0\tArchives\n")},
        {"le projet gardé", plan("R\t0\tbureau_d2s.res\nG\t0\tbureau.hvn\n")},
        {"le projet sous un autre nom", plan("N\tbureau.prj\n")},
        // Unpacked or hand-made: steps on the project's file without the content they must find.
        {"le projet pris pour le nouveau", plan("C\tbureau_d2s\nR\t0\tbureau.hvn\nN\tbureau.hvn\n"), "anciens0/bureau.hvn"},
        {"le projet pris pour le nouveau seul", plan("C\tbureau_d2s\nN\tbureau.hvn\n")},
        // Steps that name the content they must find, not what is there: the user's project is
        // the launch's new file, but another project waits to be put back in its place.
        {"un autre projet à remettre",
         plan("C\tbureau_d2s\nR\t0\tbureau.hvn\nN\tbureau.hvn\nH\tR\t" + Sha("projet d'avant") + "\tbureau.hvn\nH\tN\t" +
              Sha("projet") + "\tbureau.hvn\n"),
         "anciens0/bureau.hvn"},
        {"un autre projet pris pour le nouveau",
         plan("C\tbureau_d2s\nN\tbureau.hvn\nH\tN\t" + Sha("projet lance") + "\tbureau.hvn\n")},
        {"la marque du projet lancé parmi les nouveaux", plan("N\tbureau.hvn.lance\n")},
        {"le calcul d'un autre projet", plan("N\tautre_d2s.dat\n")},
        {"un autre projet parmi ses calculs", plan("C\tbureau_d2s\nC\tautre_d2s\nR\t0\tautre_d2s.dat\n")},
        {"le projet pris pour un calcul", plan("C\tbureau_d2s\nC\tbureau\nR\t0\tbureau.hvn\n")},
        {"un lien", plan("R\t0\tlien\n")},
        {"un autre dossier de travail", plan("E\tautre_d2s.lancement.XyZ789\n")},
        {"des notes écartées", plan("E\tnotes.txt\n")},
        {"des résultats gardés pris pour un fichier", plan("R\t0\tbureau_d2s.precedent\n")},
        {"un autre calcul d'abord", plan("C\tbureau_tr\nC\tbureau_d2s\nR\t0\tbureau_tr.dat\n")},
        {"une partie mal numérotée", plan("R\t0\tbureau_d2s_01.res\n")},
        {"une file pour des résultats rendus", plan("S\tbureau_d2s.precedent\n")},
        {"sans plan, des notes parmi les nouveaux", "", "nouveaux/notes.txt"},
        {"sans plan, un dossier parmi les nouveaux", "", "nouveaux/Archives/x.txt"},
        {"sans plan, un fichier inconnu", "", "inconnu"},
    };
    for (const SCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        fs::remove_all(m_Projet.Chemin());
        fs::create_directory(m_Projet.Chemin());
        Disposer();
        Travail(nom, c.Plan);
        if (c.Depose) {
            fs::create_directories(fs::path(P(nom + "/" + c.Depose)).parent_path());
            EcrireFichierTest(P(nom + "/" + c.Depose), "depose");
        }
        const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());

        std::vector<SRefusLancement> restes;
        EXPECT_FALSE(ReprendreLancements(P("bureau"), m_File.Texte(), restes));
        ASSERT_EQ(restes.size(), 1u);
        EXPECT_EQ(restes[0].Raison, SRefusLancement::Etranger);
        EXPECT_EQ(restes[0].Reste, P(nom));
        EXPECT_EQ(restes[0].Chemin.rfind(P(nom), 0), 0u) << restes[0].Chemin;
        // This user's, not as made here: the user is told what it may hold and to see to it.
        const std::string texte = Texte("MSG_ERR_RESTE_NON_CONFORME", P(nom), restes[0].Chemin);
        EXPECT_EQ(TexteRepriseImpossible(restes), texte);
        // Whichever of the project's calculations a launch asks for: the plan cannot tell.
        SRefusLancement refus;
        for (const char* calcul : {"bureau_d2s", "bureau_tr"}) {
            EXPECT_EQ(Lancer(calcul, refus), -1) << calcul;
            EXPECT_EQ(refus.Raison, SRefusLancement::Etranger) << calcul;
            EXPECT_EQ(TexteRefusLancement(refus), texte) << calcul;
        }
        std::string raison;
        EXPECT_EQ(RestaurerResultatsPrecedents(P("bureau_d2s"), m_File.Texte(), raison), Restitution::Impossible);
        EXPECT_EQ(raison, Texte("MSG_RESTITUTION_NON_CONFORME", P(nom), restes[0].Chemin));
        EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), avant);
        EXPECT_EQ(ContenusDossier(m_Dehors.Chemin()), (std::map<std::string, std::string>{{"precieux.txt", "precieux"}}));
        EXPECT_TRUE(fs::is_empty(m_File.Chemin()));
        if (HasFailure()) return;
    }
}

// Kept results whose project's file is a link out of the folder or a folder, beside a mark that
// names the project there now, as an earlier version kept it or in the project's own kept folder:
// the give-back puts nothing at the project's name, changes nothing, and says what is at fault.
TEST_F(ChangementsEtrangersTest, UnProjetGardeQuiNEstPasUnFichierNeRevientPas) {
    for (const bool aPart : {false, true}) {
        for (const bool lien : {true, false}) {
            SCOPED_TRACE(std::string(aPart ? "gardé à part, " : "gardé avec les résultats, ") + (lien ? "un lien" : "un dossier"));
            fs::remove_all(m_Projet.Chemin());
            fs::create_directory(m_Projet.Chemin());
            Disposer();
            // The last run waits, its results kept.
            fs::create_directory(P("bureau_d2s.precedent"));
            for (const char* ext : {".dat", ".res", ".log"})
                fs::rename(P(std::string("bureau_d2s") + ext), P(std::string("bureau_d2s.precedent/bureau_d2s") + ext));
            EcrireFichierTest(P("bureau_d2s.dat"), "nouvelle entree");
            const std::string garde = aPart ? P("bureau.precedent") : P("bureau_d2s.precedent");
            fs::create_directories(garde);
            std::string marque = Sha("projet") + "\n";
            if (aPart) marque += "C\tbureau_d2s\t" + Sha("nouvelle entree") + "\n";
            EcrireFichierTest(garde + "/bureau.hvn.lance", marque);
            if (lien) {
                fs::create_symlink(m_Dehors.Chemin() / "precieux.txt", garde + "/bureau.hvn");
            } else {
                fs::create_directory(garde + "/bureau.hvn");
                EcrireFichierTest(garde + "/bureau.hvn/x.txt", "x");
            }
            const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
            std::string raison;
            SSuiviRestitution suivi;
            EXPECT_EQ(RestaurerResultatsPrecedents(P("bureau_d2s"), m_File.Texte(), raison, {}, true, &suivi),
                      Restitution::Impossible);
            EXPECT_NE(raison.find(garde + "/bureau.hvn"), std::string::npos) << raison;
            EXPECT_TRUE(suivi.AttendUnePersonne);
            EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), avant);
            EXPECT_EQ(ContenusDossier(m_Dehors.Chemin()), (std::map<std::string, std::string>{{"precieux.txt", "precieux"}}));
            if (HasFailure()) return;
        }
    }
}

// A folder this user may not change (its lock file refused to them) is opened without a word when
// it holds no working folder of the project; one it holds is said, since it cannot be taken up.
TEST_F(ChangementsEtrangersTest, UnDossierEnLectureSeuleNeDitQueCeQuIlNePeutReprendre) {
    Disposer();
    std::vector<SRefusLancement> restes;
    for (const int erreur : {EACCES, EROFS}) {
        CInjecteurAppels refuse(Panne::ToutesEnsuite, 1, "open", erreur);
        EXPECT_TRUE(ReprendreLancements(P("bureau"), m_File.Texte(), restes)) << erreur;
    }
    SRefusLancement refus;
    {
        // A file system without locks: the opening says nothing, a launch is refused, saying why.
        CInjecteurAppels sansVerrou(Panne::ToutesEnsuite, 1, "flock", ENOLCK);
        EXPECT_TRUE(ReprendreLancements(P("bureau"), m_File.Texte(), restes));
        const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
        EXPECT_EQ(Lancer("bureau_d2s", refus), -1);
        EXPECT_EQ(refus.Raison, SRefusLancement::SansVerrou);
        EXPECT_EQ(TexteRefusLancement(refus), Texte("MSG_ERR_SANS_VERROU", m_Projet.Texte()));
        EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), avant);
    }
    Travail("bureau_d2s.lancement.AbC123", "changement 2\nL\t1\nR\t0\tbureau_d2s.res\nfin\n");
    CInjecteurAppels refuse(Panne::ToutesEnsuite, 1, "open", EACCES);
    EXPECT_FALSE(ReprendreLancements(P("bureau"), m_File.Texte(), restes));
    ASSERT_EQ(restes.size(), 1u);
    EXPECT_EQ(restes[0].Raison, SRefusLancement::Lecture);
    EXPECT_EQ(restes[0].Numero, EACCES);
    EXPECT_EQ(TexteRepriseImpossible(restes), Texte("MSG_ERR_REPRISE_LECTURE", m_Projet.Texte(), RaisonErreurSysteme(EACCES)));
}

// A link or a folder at the name of the folder's lock file: the opening said "could not be read or
// locked (erreur du système n° 22)", or "(ce nom est celui d'un dossier)" without the name. It names
// the lock file and what stands there.
TEST_F(ChangementsEtrangersTest, UnVerrouQuiNEstPasUnFichierEstNommeALOuverture) {
    Travail("bureau_d2s.lancement.AbC123", "changement 2\nL\t1\nR\t0\tbureau_d2s.res\nfin\n");
    const std::string verrou = P(kNomVerrouDossier);
    for (const bool lien : {true, false}) {
        SCOPED_TRACE(lien ? "un lien" : "un dossier");
        if (lien) fs::create_symlink(m_Dehors.Texte() + "/verrou", verrou);
        else fs::create_directory(verrou);
        std::vector<SRefusLancement> restes;
        EXPECT_FALSE(ReprendreLancements(P("bureau"), m_File.Texte(), restes));
        const std::string nature = TexteNatureChemin(verrou);
        EXPECT_EQ(nature, lien ? Texte("MSG_NATURE_LIEN", m_Dehors.Texte() + "/verrou") : Texte("MSG_NATURE_DOSSIER"));
        EXPECT_EQ(TexteRepriseImpossible(restes), Texte("MSG_ERR_REPRISE_VERROU_NON_FICHIER", verrou, nature));
        fs::remove(verrou);
    }
}

// The opening told only the first leftover it could not take up, and took any working folder
// whose name began with the project's for one of its own ("bureau2_tr" for "bureau"). It tells
// every one of its calculations' now, and theirs only, in one message: a line for each of the first
// few, the others counted, and once what they share.
TEST_F(ChangementsEtrangersTest, LOuvertureDitTousLesRestesDuProjetEtEuxSeuls) {
    Disposer();
    const std::vector<std::string> siens = {"bureau.eclairage.AbC001", "bureau_d2s.oubli.AbC002",
                                            "bureau_d2s_3.lancement.AbC003", "bureau_dn.restitution.AbC004",
                                            "bureau_tr.lancement.AbC005"};
    const std::vector<std::string> autres = {"bureau2_tr.lancement.AbC006", "bureau_2.eclairage.AbC007",
                                             "bureau_tr_x.lancement.AbC008", "bureau_tr.inconnu.AbC009",
                                             "bureaux.eclairage.AbC010"};
    // Open to all, so not as this program makes them: each is left as it is, and told.
    for (const std::vector<std::string>& noms : {siens, autres})
        for (const std::string& nom : noms) {
            fs::create_directory(P(nom));
            fs::permissions(P(nom), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        }
    const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());

    std::vector<SRefusLancement> restes;
    EXPECT_FALSE(ReprendreLancements(P("bureau"), m_File.Texte(), restes));
    std::vector<std::string> dits, attendus;
    for (const SRefusLancement& r : restes) dits.push_back(r.Reste);
    for (const std::string& nom : siens) attendus.push_back(P(nom));
    EXPECT_EQ(dits, attendus);
    std::string texte = Texte("MSG_ERR_REPRISE_PLUSIEURS", 5, m_Projet.Texte());
    // The first few named, the others counted, so the message keeps a small screen's height.
    for (size_t i = 0; i < 4; ++i) texte += "\n- " + Texte("MSG_ERR_REPRISE_LIGNE_NON_CONFORME", siens[i]);
    texte += "\n" + Texte("MSG_ERR_REPRISE_AUTRES", 1);
    texte += "\n\n" + Texte("MSG_ERR_REPRISE_COMMUN");
    EXPECT_EQ(TexteRepriseImpossible(restes), texte);
    EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), avant);
}

// What each genre of working folder may name, each at its step.
TEST(FormesChangements, ChaqueGenreNommeLesFichiersDeSesCalculsASonEtape) {
    const auto plan = [](const std::string& lignes) {
        SPlanChangement lu;
        EXPECT_TRUE(CRemplacementFichiers::LirePlan("changement 2\nL\t2\n" + lignes + "fin\n", lu)) << lignes;
        return lu;
    };
    struct SCas {
        const char* Travail;
        std::string Lignes;
        bool Valide;
    };
    const std::vector<SCas> cas = {
        {"bureau_d2s.lancement.AbC123",
         "C\tbureau_d2s\nC\tbureau_tr\nE\tbureau_d2s.precedent\nR\t0\tbureau_d2s_2.res\nR\t1\tbureau_tr.log\n"
         "N\tbureau_d2s_1.dat\nN\tbureau_tr.dat\nG\t0\tbureau_d2s.precedent\nG\t1\tbureau_tr.precedent\n",
         true},
        {"bureau_d2s.lancement.AbC123", "N\tbureau_tr.dat\n", false},
        // A launch puts inputs in place, never results: a plan that would put them there would
        // delete the finished ones.
        {"bureau_d2s.lancement.AbC123", "N\tbureau_d2s.res\n", false},
        {"bureau_d2s.lancement.AbC123", "N\tbureau_d2s_2.log\n", false},
        // The project's file: written by a launch, its old one kept for the launch's calculations
        // together, given back; every step on it names the content it must find.
        {"bureau_d2s.lancement.AbC123",
         "R\t1\tbureau.hvn\nN\tbureau.hvn\nG\t1\tbureau.precedent\nH\tR\tab01\tbureau.hvn\nH\tN\tcd02\tbureau.hvn\n", true},
        {"bureau_d2s.lancement.AbC123", "R\t1\tbureau.hvn\nN\tbureau.hvn\nG\t1\tbureau.precedent\n", false},
        {"bureau_d2s.lancement.AbC123", "R\t1\tbureau.hvn\nH\tR\tab01\tbureau.hvn\nN\tbureau.hvn\n", false},
        {"bureau_d2s.lancement.AbC123", "H\tN\tab01\tbureau.hvn\n", false},
        {"bureau_d2s.lancement.AbC123", "E\tbureau.precedent\nG\t1\tbureau.precedent\n", true},
        {"bureau_d2s.lancement.AbC123", "N\tBUREAU.HVN\nH\tN\tab01\tBUREAU.HVN\n", false},
        {"bureau_d2s.lancement.AbC123", "N\tautre.hvn\nH\tN\tab01\tautre.hvn\n", false},
        {"bureau_d2s.lancement.AbC123", "E\tbureau.hvn\n", false},
        {"bureau_d2s.restitution.AbC123",
         "S\tbureau_d2s.precedent\nT\tbureau.precedent\nR\t0\tbureau.hvn\nM\tbureau.Hvn\nH\tR\tab01\tbureau.hvn\n"
         "H\tM\tcd02\tbureau.Hvn\n",
         true},
        {"bureau_d2s.restitution.AbC123", "T\tbureau.precedent\nM\tbureau.hvn\n", false},
        {"bureau_d2s.restitution.AbC123", "T\tbureau_d2s.precedent\n", false},
        {"bureau_d2s.restitution.AbC123", "M\tbureau.hvn\nH\tM\tab01\tbureau.hvn\n", false},
        {"bureau_d2s.oubli.AbC123", "T\tbureau.precedent\n", false},
        {"bureau_d2s.oubli.AbC123", "R\t0\tbureau.hvn\n", false},
        {"bureau.eclairage.AbC123", "N\tbureau.hvn\n", false},
        {"bureau_d2s.restitution.AbC123", "S\tbureau_d2s.precedent\nR\t0\tbureau_d2s.dat\nN\tbureau_d2s.res\n", true},
        {"bureau_d2s.restitution.AbC123", "E\tbureau_d2s.precedent\n", false},
        {"bureau_d2s.restitution.AbC123", "C\tbureau_d2s\nC\tbureau_tr\nR\t0\tbureau_tr.dat\n", false},
        {"bureau_d2s.oubli.AbC123", "E\tbureau_d2s.precedent\n", true},
        {"bureau_d2s.oubli.AbC123", "R\t0\tbureau_d2s.res\n", false},
        {"bureau.eclairage.AbC123", "R\t0\tbureau_Eclairmt.dat\nN\tbureau_Eclairmt.dat\nN\tbureau_VautoeclCiel.dat\n", true},
        {"bureau.eclairage.AbC123", "N\tbureau_d2s.dat\n", false},
        {"bureau.inconnu.AbC123", "N\tbureau_d2s.dat\n", false},
    };
    for (const SCas& c : cas)
        EXPECT_EQ(FormesCalculs().PlanValide(c.Travail, plan(c.Lignes)), c.Valide) << c.Travail << "\n" << c.Lignes;
}

// One reading of a working folder's name and one test of a project's calculations, for the
// take-up, the forms of its plans, the opening and the manager alike.
TEST(FormesChangements, NomsDeTravailEtCalculsDuProjet) {
    const std::vector<std::tuple<std::string, std::string, std::string>> noms = {
        {"bureau_d2s.lancement.AbC123", "bureau_d2s", "lancement"},
        {"a.b.oubli.XyZ789", "a.b", "oubli"},
        {"bureau..AbC123", "bureau", ""},
        {"bureau.lancement.AbC12", "", ""},
        {"bureau.lancement.AbC-23", "", ""},
        {".lancement.AbC123", "", ""},
    };
    for (const auto& [nom, calcul, genre] : noms) {
        const SNomTravail lu = LireNomTravail(nom);
        EXPECT_EQ(lu.Calcul, calcul) << nom;
        EXPECT_EQ(lu.Genre, genre) << nom;
    }
    const std::vector<std::pair<std::string, bool>> calculs = {
        {"bureau", true},      {"bureau_tr", true},    {"bureau_tr_3", true}, {"bureau_tr_03", false},
        {"bureau2_tr", false}, {"bureau_3", false},     {"bureau_x", false},   {"bureau_tr_", false},
    };
    for (const auto& [calcul, du] : calculs) EXPECT_EQ(EstCalculDuProjet(calcul, "bureau"), du) << calcul;
}

class LancementInterrompuTest : public ChangementsEtrangersTest {
protected:
    // A deferred launch of "bureau_d2s" killed at the n-th call of `appel` after its queue file
    // was given its name ("renameat2"), or before it when `apresNommage` is false.
    void LancerEtTuer(const char* appel, bool apresNommage, int n = 1) {
        const pid_t pid = ForkerSansFilsDeQt();
        if (pid == 0) {
            bool nomme = false;
            int appels = 0;
            DefinirPanneAppelsFichiers([&](const char* nom, const std::string&) {
                if (std::strcmp(nom, appel) == 0 && nomme == apresNommage && ++appels == n) _exit(kStatutTue);
                if (std::strcmp(nom, "renameat2") == 0) nomme = true;
                return 0;
            });
            SRefusLancement refus;
            Lancer("bureau_d2s", refus);
            _exit(0);
        }
        int statut = 0;
        while (waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
        }
        ASSERT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == kStatutTue);
    }
    std::string TravailLaisse() const {
        for (const auto& e : fs::directory_iterator(m_Projet.Chemin()))
            if (e.path().filename().string().rfind("bureau_d2s.lancement.", 0) == 0) return e.path().string();
        return {};
    }
};

// Killed while it writes an input, still under its writer's temporary name and before its plan:
// the working folder is this program's own and is removed by the next opening and launch alike,
// whichever input it was writing. A temporary name of anything else, or outside "nouveaux", is
// not what a launch leaves: that folder is left as it is.
TEST_F(LancementInterrompuTest, UnLancementTueEnEcrivantSonEntreeSeReprend) {
    Disposer();
    const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
    for (int partie : {0, 1}) {
        SCOPED_TRACE(partie);
        const pid_t pid = ForkerSansFilsDeQt();
        if (pid == 0) {
            const auto ecrire = [partie](size_t, size_t p, const std::string& f) {
                CFichierAtomique fichier;
                FILE* flux = fichier.Ouvrir(f);
                if (!flux) return -1;
                std::fputs("entree en cours", flux);
                std::fflush(flux);
                if (static_cast<int>(p) == partie) _exit(kStatutTue);
                return fichier.Valider() ? 1 : -1;
            };
            std::string chemin;
            SRefusLancement refus;
            LancerCalculs({{P("bureau_d2s"), {P("bureau_d2s_1"), P("bureau_d2s_2")}, true}}, ecrire, m_File.Texte(), "0",
                          true, refus, chemin);
            _exit(0);
        }
        int statut = 0;
        while (waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
        }
        ASSERT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == kStatutTue);
        const std::string travail = TravailLaisse();
        ASSERT_FALSE(travail.empty());
        bool brouillon = false;
        for (const auto& e : fs::directory_iterator(travail + "/nouveaux"))
            brouillon = brouillon || e.path().extension() == ".tmp";
        ASSERT_TRUE(brouillon);
        std::vector<SRefusLancement> restes;
        if (partie == 0) {
            EXPECT_TRUE(ReprendreLancements(P("bureau"), m_File.Texte(), restes)) << TexteRepriseImpossible(restes);
        } else {
            SRefusLancement refus;
            EXPECT_EQ(Lancer("bureau_d2s", refus), 1) << TexteRefusLancement(refus);
            std::string raison;
            EXPECT_EQ(RestaurerResultatsPrecedents(P("bureau_d2s"), m_File.Texte(), raison), Restitution::Rendus) << raison;
            for (const auto& e : fs::directory_iterator(m_File.Chemin())) fs::remove(e.path());
        }
        EXPECT_TRUE(TravailLaisse().empty());
        EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), avant);
    }
    for (const char* etranger : {"nouveaux/notes.txt.1234-0.tmp", "anciens0/bureau_d2s.dat.1234-0.tmp"}) {
        const std::string nom = "bureau_d2s.lancement.AbC123";
        Travail(nom, "");
        EcrireFichierTest(P(nom) + "/" + etranger, "?");
        std::vector<SRefusLancement> restes;
        EXPECT_FALSE(ReprendreLancements(P("bureau"), m_File.Texte(), restes)) << etranger;
        ASSERT_EQ(restes.size(), 1u);
        EXPECT_EQ(restes[0].Raison, SRefusLancement::Etranger);
        fs::remove_all(P(nom));
    }
}

// Killed just before its queue file was named, then opened with another installation: that
// installation's queue folder cannot tell whether the file was named, so the launch is left as it
// is and the user told where; its own installation then undoes it.
TEST_F(LancementInterrompuTest, UneAutreInstallationLaisseLeLancement) {
    Disposer();
    const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
    LancerEtTuer("renameat2", false);
    const std::string travail = TravailLaisse();
    ASSERT_FALSE(travail.empty());
    const std::map<std::string, std::string> laisse = ContenusDossier(m_Projet.Chemin());
    ASSERT_NE(laisse, avant);

    CDossierTemporaire autreFile("etrangers-autre-file");
    std::vector<SRefusLancement> restes;
    EXPECT_FALSE(ReprendreLancements(P("bureau"), autreFile.Texte(), restes));
    ASSERT_EQ(restes.size(), 1u);
    EXPECT_EQ(restes[0].Raison, SRefusLancement::AutreFile);
    EXPECT_EQ(restes[0].Reste, travail);
    const std::string texte = Texte("MSG_ERR_RESTE_AUTRE_INSTALLATION", travail);
    EXPECT_EQ(TexteRepriseImpossible(restes), texte);
    // A give-back or a forgetting of that calculation made there is refused alike.
    std::string raison;
    EXPECT_EQ(RestaurerResultatsPrecedents(P("bureau_d2s"), autreFile.Texte(), raison), Restitution::Impossible);
    EXPECT_EQ(raison, texte);
    EXPECT_FALSE(OublierResultatsPrecedents(P("bureau_d2s"), autreFile.Texte(), raison));
    EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), laisse);
    EXPECT_TRUE(fs::is_empty(autreFile.Chemin()));

    EXPECT_TRUE(ReprendreLancements(P("bureau"), m_File.Texte(), restes)) << TexteRepriseImpossible(restes);
    EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), avant);
    EXPECT_TRUE(fs::is_empty(m_File.Chemin()));
}

// Killed before its queue file was named, the launch is taken up from the installation's queue
// folder. When that folder could not be opened, the opening said the working folder was not
// found: it names the queue folder now, with the system's reason, and so does a give-back.
TEST_F(LancementInterrompuTest, UneFileQuiNePeutEtreOuverteEstNommeeAvecSaRaison) {
    Disposer();
    LancerEtTuer("renameat2", false);
    const std::string travail = TravailLaisse();
    ASSERT_FALSE(travail.empty());
    const std::map<std::string, std::string> laisse = ContenusDossier(m_Projet.Chemin());
    const std::string fichier = m_Dehors.Texte() + "/un fichier", boucle = m_Dehors.Texte() + "/boucle";
    EcrireFichierTest(fichier, "");
    fs::create_symlink(boucle, boucle);
    struct SCas {
        const char* Nom;
        std::string File;
        int Numero;
    };
    const SCas cas[] = {
        {"absente", m_Dehors.Texte() + "/absente", ENOENT},
        {"un fichier", fichier, ENOTDIR},
        {"un lien vers lui-meme", boucle, ELOOP},
    };
    for (const SCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        std::vector<SRefusLancement> restes;
        EXPECT_FALSE(ReprendreLancements(P("bureau"), c.File, restes));
        ASSERT_EQ(restes.size(), 1u);
        EXPECT_EQ(restes[0].Raison, SRefusLancement::Interrompu);
        EXPECT_EQ(restes[0].Chemin, c.File);
        EXPECT_EQ(restes[0].Numero, c.Numero);
        EXPECT_EQ(TexteRepriseImpossible(restes),
                  Texte("MSG_ERR_REPRISE_CHANGEMENT", c.File, RaisonErreurSysteme(c.Numero), travail));
        std::string raison;
        EXPECT_EQ(RestaurerResultatsPrecedents(P("bureau_d2s"), c.File, raison), Restitution::Impossible);
        EXPECT_EQ(raison, Texte("MSG_RESTITUTION_RESTE", travail, c.File, RaisonErreurSysteme(c.Numero)));
        EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), laisse);
    }
    std::vector<SRefusLancement> restes;
    EXPECT_TRUE(ReprendreLancements(P("bureau"), m_File.Texte(), restes)) << TexteRepriseImpossible(restes);
}

// Killed once its queue file was named: its working folder's device number changed since (its file
// system mounted again), its inode did not. The take-up knows it for its own: the launch holds.
TEST_F(LancementInterrompuTest, UnLancementNommeSeReconnaitApresUnRemontage) {
    Disposer();
    LancerEtTuer("fsync", true);
    const std::string travail = TravailLaisse();
    ASSERT_FALSE(travail.empty());
    ASSERT_TRUE(fs::exists(m_File.Texte() + "/liste_calculs_0.txt"));
    // The device number in the queue file's name as another mount would give it.
    std::string plan = LireFichierTest(travail + "/plan");
    const size_t debut = plan.find("\tliste_calculs.") + std::strlen("\tliste_calculs.") + 7;
    const size_t fin = plan.find('-', debut);
    ASSERT_NE(fin, std::string::npos);
    plan.replace(debut, fin - debut, plan.substr(debut, fin - debut) == "abcd" ? "abce" : "abcd");
    fs::remove(travail + "/plan");
    EcrireFichierTest(travail + "/plan", plan);
    fs::permissions(travail + "/plan", fs::perms::owner_read | fs::perms::owner_write);

    std::vector<SRefusLancement> restes;
    EXPECT_TRUE(ReprendreLancements(P("bureau"), m_File.Texte(), restes)) << TexteRepriseImpossible(restes);
    EXPECT_EQ(TravailLaisse(), "");
    EXPECT_EQ(EtatCalcul(P("bureau_d2s")), ETAT_EN_ATTENTE);
    EXPECT_EQ(LireFichierTest(P("bureau_d2s.dat")), "nouvelle entree");
    EXPECT_EQ(LireFichierTest(P("bureau_d2s.precedent/bureau_d2s.res")), "ancien resultat");
    EXPECT_TRUE(fs::exists(m_File.Texte() + "/liste_calculs_0.txt"));
}

// A file of another user's at the launch's temporary queue file name is never taken for its own:
// the launch is undone around it, and it blocks nothing.
TEST_F(LancementInterrompuTest, UnFichierDUnAutreALaPlaceDuFichierDeFileNeBloqueRien) {
    if (geteuid() != 0) GTEST_SKIP() << "needs another owner to give the file";
    Disposer();
    const std::map<std::string, std::string> avant = ContenusDossier(m_Projet.Chemin());
    // The first move (the plan took its name by the first rename).
    LancerEtTuer("rename", false, 2);
    std::vector<fs::path> temporaires;
    for (const auto& e : fs::directory_iterator(m_File.Chemin())) temporaires.push_back(e.path());
    ASSERT_EQ(temporaires.size(), 1u);
    ASSERT_EQ(chown(temporaires[0].c_str(), 65534, 65534), 0);

    std::vector<SRefusLancement> restes;
    EXPECT_TRUE(ReprendreLancements(P("bureau"), m_File.Texte(), restes)) << TexteRepriseImpossible(restes);
    EXPECT_EQ(ContenusDossier(m_Projet.Chemin()), avant);
    EXPECT_TRUE(fs::exists(temporaires[0]));
    SRefusLancement refus;
    EXPECT_EQ(Lancer("bureau_d2s", refus), 1) << TexteRefusLancement(refus);
}

}  // namespace
