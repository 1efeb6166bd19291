// A change of files without a queue (a lighting run's results): killed before any of its calls,
// it is found, once taken up again, with the old files or the new ones under their names, never a
// mixture, and no working folder left.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/AppelsFichiers.h"
#include "platform/CRemplacementFichiers.h"
#include "support/PanneAppels.h"

namespace fs = std::filesystem;

namespace {

// The folder's lock file apart, which the first change creates and which holds nothing.
std::map<std::string, std::string> Contenus(const fs::path& dossier) {
    std::map<std::string, std::string> contenus;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dossier)) {
        // The lock file is skipped by its name at whatever depth it lies. The expected maps list
        // only the files a test wrote, so this extra entry would make every comparison with them
        // fail.
        if (e.path().filename() == kNomVerrouDossier) continue;
        // Keys are paths relative to the folder, so a map read from disk compares directly with
        // one written by hand. A working folder left behind adds at least its own key, which is
        // how the comparisons notice it.
        std::string& contenu = contenus[fs::relative(e.path(), dossier).string()];
        // A link or a pipe is never opened: it is told by what it is.
        if (e.is_symlink()) {
            // Links are tested first because is_directory and is_regular_file follow them: a link
            // to a folder would otherwise be recorded as a plain "<dossier>".
            contenu = "<lien " + fs::read_symlink(e.path()).string() + ">";
        } else if (e.is_directory()) {
            contenu = "<dossier>";
        } else if (!e.is_regular_file()) {
            // A pipe ends up here. Opening it for reading would wait for a writer and hang the
            // test.
            contenu = "<autre>";
        } else {
            std::ifstream f(e.path(), std::ios::binary);
            std::ostringstream s;
            // Inserting the buffer of an empty file sets the fail bit of `s`, but s.str() still
            // gives the empty string, so an empty file is recorded as "".
            s << f.rdbuf();
            contenu = s.str();
        }
    }
    return contenus;
}

// The stream is a temporary, destroyed at the end of the statement, so the content is flushed and
// the file closed before the next step runs. An existing file is truncated; the parent folder must
// already exist.
void Ecrire(const fs::path& chemin, const std::string& contenu) { std::ofstream(chemin, std::ios::binary) << contenu; }

// Forms that let a plan name any file of the folder: what is checked here is how a change moves
// them, not what it may name.
const SFormesChangement& FormesEssai() {
    // Built once and returned by reference. The first function cuts a name at its first dot, so
    // "etude.lancement.AbC123" gives "etude", the kind of name the tests hand to NommeD; a name
    // without a dot is kept whole. The next two accept whatever they are given.
    static const SFormesChangement formes{
        {"eclairage", "lancement"},
        [](const std::string& nom) { return std::vector<std::string>{nom.substr(0, nom.find('.'))}; },
        [](const std::string&, const SPlanChangement&) { return true; },
        [](const std::string&, const std::string&) { return true; },
        {},
        {},
        {}};
    return formes;
}

// The working folders named after that calculation.
CRemplacementFichiers::FiltreCalculs NommeD(const std::string& calcul) {
    // The name is captured by copy, so the filter may outlive the argument. The match is exact: a
    // filter for "etude" does not accept "etude_2".
    return [calcul](const std::string& c) { return c == calcul; };
}

TEST(RemplacementFichiers, UnChangementTueAChaqueEtapeLaisseLesAnciensOuLesNouveaux) {
    // The process id in the name keeps two runs at the same time out of each other's folder.
    const fs::path dossier = fs::temp_directory_path() / ("halvane-remplacement-" + std::to_string(getpid()));
    const std::string base = (dossier / "atelier").string();
    const std::map<std::string, std::string> anciens = {{"atelier_Vautoecl.dat", "ancien eclairement"},
                                                        {"atelier_Vautoecl.cel", "ancien cel"}};
    // Two names replace old files and the third has no old version, so undoing the change must
    // also make atelier_Luminances.dat disappear, not just restore contents.
    const std::map<std::string, std::string> nouveaux = {{"atelier_Vautoecl.dat", "nouvel eclairement"},
                                                         {"atelier_Vautoecl.cel", "nouveau cel"},
                                                         {"atelier_Luminances.dat", "nouvelles luminances"}};
    bool fini = false;
    // Each round kills the change one call later than the round before, until a round runs to its
    // end. If the change made 30 calls, k = 1 to 30 would be killed and k = 31 would finish. The
    // bound of 200 only prevents an endless loop; reaching it unfinished fails the check on `fini`
    // below.
    for (int k = 1; k < 200 && !fini; ++k) {
        SCOPED_TRACE("tue avant l'appel " + std::to_string(k));
        // Every round starts again from the old files alone, so what one kill leaves cannot
        // influence the next.
        fs::remove_all(dossier);
        fs::create_directories(dossier);
        for (const auto& [nom, contenu] : anciens) Ecrire(dossier / nom, contenu);
        fini = !TuerAuAppel(k, [&] {
            CRemplacementFichiers changement(base + ".eclairage", FormesEssai());
            for (const auto& [nom, contenu] : nouveaux) {
                // The new content goes to the path given here, not to the target itself. An empty
                // path means no place could be prepared.
                const std::string place = changement.CheminNouveau((dossier / nom).string());
                if (place.empty()) _exit(1);
                Ecrire(place, contenu);
            }
            if (!changement.Appliquer() || !changement.Confirmer()) _exit(1);
        });
        // The take-up also runs after the round that finished, where it must leave the new files
        // as they are.
        EXPECT_TRUE(CRemplacementFichiers::Reprendre(dossier.string(), NommeD("atelier"), FormesEssai(), {}).Complete());
        const std::map<std::string, std::string> apres = Contenus(dossier);
        EXPECT_TRUE(apres == anciens || apres == nouveaux) << ::testing::PrintToString(apres);
        if (fini) {
            // After a kill either state is right, but a change that ran to its end may no longer
            // show the old files.
            EXPECT_EQ(apres, nouveaux);
        }
        if (HasFailure()) break;
    }
    EXPECT_TRUE(fini);
    fs::remove_all(dossier);
}

}  // namespace

namespace {

// A change of which one call fails (once, or every call from then on): what the change answered
// is what the next take-up leaves, the old files when it did not hold, the new ones when it did.
TEST(RemplacementFichiers, CeQuiEstDitEstCeQuiReste) {
    const fs::path dossier = fs::temp_directory_path() / ("halvane-remplacement-dit-" + std::to_string(getpid()));
    const std::string base = (dossier / "atelier").string();
    const std::map<std::string, std::string> anciens = {{"atelier_Vautoecl.dat", "ancien eclairement"}};
    const std::map<std::string, std::string> nouveaux = {{"atelier_Vautoecl.dat", "nouvel eclairement"},
                                                         {"atelier_Luminances.dat", "nouvelles luminances"}};
    for (const Panne panne : {Panne::UneFois, Panne::ToutesEnsuite}) {
        // The number of calls is not known beforehand, so the bound starts out huge and is lowered
        // by the round that finds it. It is set again for each kind of failure, since the two may
        // not lead to the same number of calls.
        int appels = 1 << 30;
        for (int k = 1; k <= appels; ++k) {
            SCOPED_TRACE((panne == Panne::UneFois ? "une fois, appel " : "toutes ensuite, appel ") + std::to_string(k));
            fs::remove_all(dossier);
            fs::create_directories(dossier);
            for (const auto& [nom, contenu] : anciens) Ecrire(dossier / nom, contenu);
            bool tient = false;
            {
                // Declared before `changement`, the injector is destroyed after it, so the failure
                // still acts while the change is being destroyed. Both are gone before the
                // take-up, which runs without injected failures.
                CInjecteurAppels injecteur(panne, k);
                CRemplacementFichiers changement(base + ".eclairage", FormesEssai());
                bool ecrit = true;
                for (const auto& [nom, contenu] : nouveaux) {
                    const std::string place = changement.CheminNouveau((dossier / nom).string());
                    // One missing place is enough to keep `ecrit` false for the rest of the round,
                    // though the remaining files are still tried.
                    ecrit = ecrit && !place.empty();
                    if (!place.empty()) Ecrire(place, contenu);
                }
                // The order matters and stops at the first refusal: nothing is applied unless
                // every new file had its place, and nothing is confirmed unless it was applied.
                tient = ecrit && changement.Appliquer() && changement.Confirmer();
                // Fewer than k calls means the failure was not reached, so the loop can stop. With
                // 12 calls in all, k = 13 sets the bound to 12 and is the last round, still
                // checked below as a change without failure.
                if (injecteur.Appels() < k) appels = k - 1;
            }
            EXPECT_TRUE(CRemplacementFichiers::Reprendre(dossier.string(), NommeD("atelier"), FormesEssai(), {}).Complete());
            // Stricter than accepting either state: the answer given by the change decides which
            // of the two must be found.
            EXPECT_EQ(Contenus(dossier), tient ? nouveaux : anciens);
            if (HasFailure()) break;
        }
    }
    fs::remove_all(dossier);
}

// A change that can neither mark itself as holding nor sync its plan's removal does not hold: it
// says so, and the old files are back, as a take-up would find them.
TEST(RemplacementFichiers, UnRetraitDuPlanNonSynchroniseNeTientPas) {
    const fs::path dossier = fs::temp_directory_path() / ("halvane-remplacement-synchro-" + std::to_string(getpid()));
    const std::string base = (dossier / "atelier").string();
    fs::remove_all(dossier);
    fs::create_directories(dossier);
    Ecrire(dossier / "atelier_Vautoecl.dat", "ancien eclairement");
    const std::map<std::string, std::string> anciens = Contenus(dossier);
    bool planRetire = false;
    // An error number returned here makes the call fail, and 0 lets it through. Opening "confirme"
    // fails each time; removing "plan" succeeds but arms the failure of the next fsync.
    DefinirPanneAppelsFichiers([&](const char* appel, const std::string& chemin) {
        if (std::string(appel) == "open" && chemin == "confirme") return EIO;
        if (std::string(appel) == "unlink" && chemin == "plan") planRetire = true;
        if (std::string(appel) != "fsync" || !planRetire) return 0;
        // Disarmed at once, so a single fsync fails and those that follow, such as any made while
        // putting the old files back, go through.
        planRetire = false;
        return EIO;
    });
    // Starts as true, so that only the answer of Confirmer can satisfy the EXPECT_FALSE below.
    bool tient = true;
    {
        CRemplacementFichiers changement(base + ".eclairage", FormesEssai());
        Ecrire(changement.CheminNouveau((dossier / "atelier_Vautoecl.dat").string()), "nouvel eclairement");
        EXPECT_TRUE(changement.Appliquer());
        tient = changement.Confirmer();
    }
    // Lifted before the take-up, which must meet a file system that works again.
    DefinirPanneAppelsFichiers({});
    EXPECT_FALSE(tient);
    EXPECT_TRUE(CRemplacementFichiers::Reprendre(dossier.string(), NommeD("atelier"), FormesEssai(), {}).Complete());
    EXPECT_EQ(Contenus(dossier), anciens);
    fs::remove_all(dossier);
}

// A working folder beside a project that this program did not make for this user, whatever its
// plan says, changes nothing: neither inside the project nor outside it. It is reported, left as
// it is.
TEST(RemplacementFichiers, UnDossierDeTravailQuiNEstPasLeNotreNeChangeRien) {
    const fs::path racine = fs::temp_directory_path() / ("halvane-etranger-" + std::to_string(getpid()));
    const fs::path projet = racine / "projet", dehors = racine / "dehors", file = racine / "file";
    const fs::path travail = projet / "etude.lancement.AbC123";
    const std::string precieux = (dehors / "precieux.txt").string();
    // Wraps the lines of a case between the header and the closing line: "E\tetude.dat\n" becomes
    // "changement 2\nL\t1\nE\tetude.dat\nfin\n".
    const auto plan = [](const std::string& lignes) { return "changement 2\nL\t1\n" + lignes + "fin\n"; };
    struct SCas {
        const char* nom;
        std::function<void()> preparer;
    };
    const auto ecrirePlan = [&](const std::string& texte) {
        Ecrire(travail / "plan", texte);
        // Set explicitly, so that the mode of the plan does not depend on the process mask and
        // differ from one run to another.
        fs::permissions(travail / "plan", fs::perms::owner_read | fs::perms::owner_write);
    };
    const std::vector<SCas> cas = {
        {"un chemin absolu", [&] { ecrirePlan(plan("E\t" + precieux + "\n")); }},
        {"un chemin relatif qui sort", [&] { ecrirePlan(plan("G\t0\t../dehors\nR\t0\tetude.res\n")); }},
        {"un plan de l'ancienne forme", [&] { ecrirePlan("changement 1\nL\t1\nF\t" + precieux + "\nfin\n"); }},
        {"des anciens qui sont un lien", [&] {
             // The subfolder is still empty at this point, which lets fs::remove delete it and
             // free its name for the link.
             fs::remove(travail / "anciens0");
             fs::create_directory_symlink(dehors, travail / "anciens0");
             ecrirePlan(plan("R\t0\tetude.res\n"));
         }},
        {"des nouveaux qui sont un lien", [&] {
             fs::remove(travail / "nouveaux");
             fs::create_directory_symlink(dehors, travail / "nouveaux");
             ecrirePlan(plan("N\tprecieux.txt\n"));
         }},
        {"un plan qui est un tube", [&] { mkfifo((travail / "plan").c_str(), 0600); }},
        {"un plan qui est un lien", [&] {
             // The plan behind the link is complete and names a file of the project, so the link
             // itself is what sets this case apart.
             Ecrire(dehors / "plan", plan("E\tetude.dat\n"));
             fs::create_symlink(dehors / "plan", travail / "plan");
         }},
        {"un plan illisible qui garde des fichiers", [&] {
             Ecrire(travail / "anciens0" / "etude.log", "le seul exemplaire");
             // The closing "fin" line is left out on purpose. The file kept in anciens0 lies under
             // the project, so the comparison of its contents also proves that this only copy
             // survives.
             ecrirePlan("changement 2\nL\t1\nR\t0\tetude.log\n");
         }},
        {"un dossier ouvert a tous", [&] {
             ecrirePlan(plan("E\tetude.dat\n"));
             // The mode becomes 0755 instead of the 0700 given by the common setup: others can
             // read and enter the folder, though not write in it.
             fs::permissions(travail, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
         }},
        {"un dossier qui est un lien", [&] {
             fs::remove_all(travail);
             // The second argument only lends its attributes to the new folder; the next line then
             // sets the mode to 0700 whatever they were.
             fs::create_directory(dehors / "travail", projet);
             fs::permissions(dehors / "travail", fs::perms::owner_all);
             Ecrire(dehors / "travail" / "verrou", "");
             Ecrire(dehors / "travail" / "plan", plan("E\tprecieux.txt\n"));
             fs::create_directory_symlink(dehors / "travail", travail);
         }},
        {"le dossier d'un autre", [&] {
             ecrirePlan(plan("E\tetude.dat\n"));
             // Only root can give a folder away. For other users nothing changes hands here, and
             // the loop skips the case after this step.
             if (geteuid() == 0 && chown(travail.c_str(), 65534, 65534) != 0) ADD_FAILURE() << "chown";
         }},
    };
    for (const SCas& c : cas) {
        SCOPED_TRACE(c.nom);
        fs::remove_all(racine);
        for (const fs::path& d : {projet, dehors, file}) fs::create_directories(d);
        Ecrire(projet / "etude.dat", "entree");
        Ecrire(projet / "etude.res", "resultat");
        Ecrire(dehors / "precieux.txt", "precieux");
        fs::create_directory(travail);
        fs::permissions(travail, fs::perms::owner_all);
        // The common setup builds a complete working folder with closed modes, so that each case
        // departs from it only by what its own step changes.
        for (const char* sous : {"nouveaux", "ecartes", "anciens0"}) {
            fs::create_directory(travail / sous);
            fs::permissions(travail / sous, fs::perms::owner_all);
        }
        Ecrire(travail / "verrou", "");
        fs::permissions(travail / "verrou", fs::perms::owner_read | fs::perms::owner_write);
        c.preparer();
        // The case is recognised by its text, so rewording it in the table means rewording it here
        // too.
        if (std::string(c.nom) == "le dossier d'un autre" && geteuid() != 0) continue;   // no other owner to give it
        // Taken after the case is prepared, so the working folder and its odd content are part of
        // what must stay unchanged.
        const std::map<std::string, std::string> avantProjet = Contenus(projet), avantDehors = Contenus(dehors);
        const SReprise reprise = CRemplacementFichiers::Reprendre(projet.string(), NommeD("etude"), FormesEssai(), file.string(), 0);
        EXPECT_EQ(Contenus(projet), avantProjet);
        EXPECT_EQ(Contenus(dehors), avantDehors);
        EXPECT_TRUE(fs::is_empty(file));
        // An ASSERT, because the lines below read the first element, which must exist.
        ASSERT_EQ(reprise.Restes.size(), 1u);
        EXPECT_TRUE(reprise.Restes[0].Etranger);
        EXPECT_EQ(reprise.Restes[0].Dossier, travail.string());
        EXPECT_TRUE(reprise.Restes[0].Concerne("etude"));
        EXPECT_FALSE(reprise.Restes[0].Concerne("bureau"));
    }
    fs::remove_all(racine);
}

// A leftover of a calculation concerns its parts, "<calcul>_<n>" with n in digits, and a
// leftover of a part concerns its calculation; nothing else that only begins alike.
TEST(RemplacementFichiers, UnResteConcerneSonCalculEtSesPartiesSeules) {
    struct SCas {
        std::vector<std::string> Calculs;
        const char* Calcul;
        bool Concerne;
    };
    // One matching name in the list is enough, and an empty list concerns nothing. What follows
    // the last underscore must be digits alone: "etude_tr_12" is a part of "etude_tr", while
    // "etude_tr_2b" and "etude_tr_" are not. Two parts of one calculation, 3 and 4, do not concern
    // each other, and "etude_tr" is not a part of "etude", since "tr" is no number.
    const SCas cas[] = {
        {{"etude_tr"}, "etude_tr", true},
        {{"etude_tr"}, "etude_tr_2", true},
        {{"etude_tr"}, "etude_tr_12", true},
        {{"etude_tr_3"}, "etude_tr", true},
        {{"etude", "etude_tr"}, "etude_tr", true},
        {{"etude_tr"}, "etude_tr_x", false},
        {{"etude_tr"}, "etude_tr_", false},
        {{"etude_tr"}, "etude_tr_2b", false},
        {{"etude_tr"}, "etude_tr2", false},
        {{"etude_tr"}, "etude", false},
        {{"etude_tr_x"}, "etude_tr", false},
        {{"etude_tr_3"}, "etude_tr_4", false},
        {{}, "etude_tr", false},
    };
    for (const SCas& c : cas) {
        SResteChangement reste;
        // Only the names are filled in, the other fields keeping their initial values, so the
        // answer is tested from the names alone without any folder on disk.
        reste.Calculs = c.Calculs;
        EXPECT_EQ(reste.Concerne(c.Calcul), c.Concerne) << c.Calcul << " / " << ::testing::PrintToString(c.Calculs);
    }
}

}  // namespace
