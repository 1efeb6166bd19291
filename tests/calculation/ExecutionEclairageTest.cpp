// Runs of the lighting engine, the batch queue and the result moves, with stand-in engines: small
// shell scripts named Lumex32 in a temporary installation.
#include "calculation/ExecutionEclairage.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "core/FormesChangements.h"
#include "platform/AppelsFichiers.h"
#include "platform/CRemplacementFichiers.h"
#include "platform/Cp1252.h"
#include "platform/ErreursSysteme.h"
#include "platform/VerrouJournal.h"
#include "support/AttenteChangementCourte.h"
#include "support/DossierTemporaire.h"
#include "support/EtatProcessusTest.h"
#include "support/FichiersTest.h"
#include "support/PanneAppels.h"

namespace fs = std::filesystem;

// Beside the type, for the failures to show the entries.
static void PrintTo(const SEchecBatchEclairage& e, std::ostream* os) {
    *os << "{" << e.Base << ", " << e.Message << "}";
}

namespace {

// Writes its output, then writes every result file of its kind with the content of the
// "Surface.dat" it was given (so a result tells which input produced it), and a scratch file.
// An input holding "echec" makes it exit 1 after a partial result; "incomplet" makes it leave
// no indirect sun; "lent" makes it wait for the file "continuer" after saying "demarre".
constexpr const char* kExecEclMoteur = R"(#!/bin/sh
echo "arguments $#"
pwd
if grep -q lent Surface.dat 2>/dev/null; then
  : > demarre
  while [ ! -e continuer ]; do sleep 0.02; done
fi
if grep -q echec Surface.dat 2>/dev/null; then
  echo partiel > Eclairmt.dat
  exit 1
fi
for f in $RESULTATS; do cat Surface.dat > "$f"; done
if grep -q incomplet Surface.dat 2>/dev/null; then rm -f EclairSoleil_ind.dat; fi
: > 'tmp1.$$$'
: > 'tmp22.$$$'
exit 0
)";

// The helpers of the support take paths as texts.
std::string ExecEclLire(const fs::path& chemin) { return LireFichierTest(chemin.string()); }
void ExecEclEcrire(const fs::path& chemin, const std::string& texte) { EXPECT_TRUE(EcrireFichierTest(chemin.string(), texte)); }

// Names of the entries of a folder.
std::set<std::string> ExecEclNoms(const fs::path& dossier) {
    std::set<std::string> noms;
    for (const fs::directory_entry& e : fs::directory_iterator(dossier)) noms.insert(e.path().filename().string());
    return noms;
}

class ExecEclTest : public ::testing::Test {
protected:
    ExecEclTest() {
        for (const bool naturel : {false, true}) {
            const fs::path dossier = Dossier(naturel);
            fs::create_directories(dossier / "tmp");
            std::string resultats;
            for (const SResultatEclairage& r : ResultatsEclairage(naturel)) resultats += std::string(" ") + r.Source;
            std::string script = kExecEclMoteur;
            script.replace(script.find("$RESULTATS"), 10, resultats);
            ExecEclEcrire(dossier / "Lumex32", script);
            fs::permissions(dossier / "Lumex32", fs::perms::owner_all);
        }
    }
    fs::path Dossier(bool naturel) const { return DossierCalculEclairage(m_Racine.Texte(), naturel); }
    std::string File() const { return CheminFileBatchEclairage(m_Racine.Texte()); }
    std::string Journal() const { return CheminJournalBatchEclairage(m_Racine.Texte()); }
    // The inputs "Ajouter au batch" leaves beside a project; the surface file says `surface`.
    static void EcrireEntrees(const std::string& base, bool naturel, const std::string& surface) {
        const char* suffixes[] = {"_DiversElec.dat", "_Source.dat", "_Courbe.dat", "_SurfaceElec.dat"};
        const char* suffixesNat[] = {"_DiversNat.dat", "_Naturel.dat", "_Surface_exterieur.dat", "_SurfaceNat.dat"};
        for (const char* s : naturel ? suffixesNat : suffixes)
            ExecEclEcrire(base + s, std::string(s).starts_with("_Surface") && std::string(s) != "_Surface_exterieur.dat"
                                        ? surface
                                        : s);
    }

    // The UI texts that the entries' failures are told in.
    CEtatProcessusTest m_Etat;
    // An installation where users put one: its name with an accent, a space, an apostrophe and
    // characters outside Latin-1, so every run's folder holds them.
    CDossierTemporaire m_Racine{"l'éclairage Ż 日本"};
};

TEST_F(ExecEclTest, RunReussiDansSonDossier) {
    for (const bool naturel : {false, true}) {
        SCOPED_TRACE(naturel ? "naturel" : "artificiel");
        const fs::path dossier = Dossier(naturel);
        ExecEclEcrire(dossier / "Surface.dat", "nouveau\n");
        ExecEclEcrire(dossier / "calcul.log", "ancien\n");
        EXPECT_EQ(LancerCalculEclairage(dossier.string(), naturel, 0), 1);
        EXPECT_EQ(ExecEclLire(dossier / "calcul.log"), "fin_calcul\n");
        for (const SResultatEclairage& r : ResultatsEclairage(naturel))
            EXPECT_EQ(ExecEclLire(dossier / r.Source), "nouveau\n") << r.Source;
        // Started without arguments in its folder, its output kept there.
        EXPECT_EQ(ExecEclLire(dossier / "Lumex32.log"), "arguments 0\n" + dossier.string() + "\n");
        // Only the artificial run clears the engine's scratch files; the curve folder stays.
        EXPECT_EQ(fs::exists(dossier / "tmp1.$$$"), naturel);
        EXPECT_EQ(fs::exists(dossier / "tmp22.$$$"), naturel);
        EXPECT_TRUE(fs::is_directory(dossier / "tmp"));
    }
}

// An engine that fails, or cannot start, leaves no end marker and no result of an earlier run.
TEST_F(ExecEclTest, EchecSansMarqueNiResultatAncien) {
    const fs::path dossier = Dossier(false);
    ExecEclEcrire(dossier / "Vautoecl.dat", "ancien\n");
    ExecEclEcrire(dossier / "calcul.log", "fin_calcul\n");
    ExecEclEcrire(dossier / "Surface.dat", "echec\n");
    EXPECT_EQ(LancerCalculEclairage(dossier.string(), false, 0), -1);
    EXPECT_FALSE(fs::exists(dossier / "calcul.log"));
    EXPECT_FALSE(fs::exists(dossier / "Vautoecl.dat"));
    EXPECT_EQ(ExecEclLire(dossier / "Eclairmt.dat"), "partiel\n");   // the engine's own, not an old one

    ExecEclEcrire(dossier / "Eclairmt.dat", "ancien\n");
    fs::remove(dossier / "Lumex32");
    EXPECT_EQ(LancerCalculEclairage(dossier.string(), false, 0), -1);
    EXPECT_FALSE(fs::exists(dossier / "Eclairmt.dat"));
    EXPECT_FALSE(fs::exists(dossier / "calcul.log"));
    EXPECT_EQ(LancerCalculEclairage((m_Racine.Chemin() / "absent").string(), false, 0), -1);
}

// A second run in a folder whose run is still going is refused and touches nothing.
TEST_F(ExecEclTest, UnSeulRunParDossier) {
    const fs::path dossier = Dossier(false);
    ExecEclEcrire(dossier / "Surface.dat", "lent\n");
    std::atomic<int> premier{0};
    std::thread run([&] { premier = LancerCalculEclairage(dossier.string(), false, 0); });
    for (int i = 0; i < 500 && !fs::exists(dossier / "demarre"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(dossier / "demarre"));
    ExecEclEcrire(dossier / "calcul.log", "repere\n");
    EXPECT_EQ(LancerCalculEclairage(dossier.string(), false, 0), kCalculEclairageOccupe);
    EXPECT_EQ(ExecEclLire(dossier / "calcul.log"), "repere\n");
    EXPECT_TRUE(fs::exists(dossier / "Lumex32.log"));
    ExecEclEcrire(dossier / "continuer", "");
    run.join();
    EXPECT_EQ(premier, 1);
    // The folder is free again.
    fs::remove(dossier / "continuer");
    ExecEclEcrire(dossier / "Surface.dat", "libre\n");
    EXPECT_EQ(LancerCalculEclairage(dossier.string(), false, 0), 1);
}

TEST_F(ExecEclTest, AjoutsALaFile) {
    EXPECT_EQ(AjouterAuBatchEclairage(File(), false, "/p/un", true), 1);
    EXPECT_EQ(AjouterAuBatchEclairage(File(), true, "/p/deux", false), 1);
    EXPECT_EQ(ExecEclLire(File()), "artificiel\t/p/un\nnaturel\t/p/deux\n");
    for (const char* refuse : {"/p/a\tb", "/p/a\nb", "/p/a\rb", ""}) {
        SCOPED_TRACE(refuse);
        EXPECT_EQ(AjouterAuBatchEclairage(File(), false, refuse, false), kBatchCheminRefuse);
        EXPECT_EQ(AjouterAuBatchEclairage(File(), false, refuse, true), kBatchCheminRefuse);
    }
    EXPECT_EQ(ExecEclLire(File()), "artificiel\t/p/un\nnaturel\t/p/deux\n");
    // The first add after a reset starts a new queue.
    EXPECT_EQ(AjouterAuBatchEclairage(File(), true, "/p/trois", true), 1);
    EXPECT_EQ(ExecEclLire(File()), "naturel\t/p/trois\n");
    EXPECT_EQ(AjouterAuBatchEclairage((m_Racine.Chemin() / "absent/file.bat").string(), false, "/p/un", true), -1);
}

// Project paths that a command interpreter would have taken apart, or that hold characters
// outside code page 1252, reach only file operations as the system's bytes: the results are
// copies beside each project, and nothing else appears there.
TEST_F(ExecEclTest, BatchAvecCheminsHostiles) {
    const fs::path projets = m_Racine.Chemin() / "mes projets \"cités\" & 100% sûrs 日本 Ż";
    fs::create_directories(projets);
    const std::string un = (projets / "hall \"A\" & b %PATH% c").string();
    const std::string deux = (projets / "jour $(touch pirate) ; x").string();
    EcrireEntrees(un, false, "un\n");
    EcrireEntrees(deux, true, "deux\n");
    ExecEclEcrire(Journal(), "ancien\n");
    ASSERT_EQ(AjouterAuBatchEclairage(File(), false, un, true), 1);
    ASSERT_EQ(AjouterAuBatchEclairage(File(), true, deux, false), 1);
    const std::set<std::string> avant = ExecEclNoms(projets);
    const std::set<std::string> racineAvant = ExecEclNoms(m_Racine.Chemin());

    std::vector<SEchecBatchEclairage> echecs;
    EXPECT_EQ(ExecuterBatch(File(), 0, &echecs), 1);
    EXPECT_EQ(echecs, std::vector<SEchecBatchEclairage>{});
    EXPECT_EQ(ExecEclLire(Journal()), "fin_batch\n");
    EXPECT_EQ(ExecEclLire(un + "_Eclairmt.dat"), "un\n");
    for (const char* nom : {"EclairCiel", "EclairSoleil", "EclairSoleil_ind", "EclExt_H_ciel"})
        EXPECT_EQ(ExecEclLire(deux + "_" + nom + ".dat"), "deux\n") << nom;
    // Copies: the engine's files stay in its folders, and the batch takes no "Vautoecl" file. The
    // results took their names through a change of the folder: its lock file stays, no working
    // folder does.
    EXPECT_TRUE(fs::exists(Dossier(false) / "Eclairmt.dat"));
    EXPECT_TRUE(fs::exists(Dossier(true) / "EclairCiel.dat"));
    std::set<std::string> attendu = avant;
    attendu.insert(kNomVerrouDossier);
    for (const char* nom : {"hall \"A\" & b %PATH% c_Eclairmt.dat", "jour $(touch pirate) ; x_EclairCiel.dat",
                            "jour $(touch pirate) ; x_EclairSoleil.dat", "jour $(touch pirate) ; x_EclairSoleil_ind.dat",
                            "jour $(touch pirate) ; x_EclExt_H_ciel.dat"})
        attendu.insert(nom);
    EXPECT_EQ(ExecEclNoms(projets), attendu);
    EXPECT_EQ(ExecEclNoms(m_Racine.Chemin()), racineAvant);
    EXPECT_FALSE(fs::exists(Dossier(true) / "pirate"));
}

// A failing entry leaves its project's earlier result as it was, does not stop the next entry,
// and keeps the batch pending: no log.
TEST_F(ExecEclTest, EntreeEnEchecBatchEnAttente) {
    const std::string un = (m_Racine.Chemin() / "un").string();
    const std::string deux = (m_Racine.Chemin() / "deux").string();
    const std::string trois = (m_Racine.Chemin() / "trois").string();
    EcrireEntrees(un, false, "echec\n");
    EcrireEntrees(deux, false, "deux\n");
    ExecEclEcrire(un + "_Eclairmt.dat", "resultat precedent\n");
    ASSERT_EQ(AjouterAuBatchEclairage(File(), false, un, true), 1);
    ASSERT_EQ(AjouterAuBatchEclairage(File(), false, deux, false), 1);
    ASSERT_EQ(AjouterAuBatchEclairage(File(), false, trois, false), 1);   // its inputs are missing
    EXPECT_EQ(ExecuterBatch(File(), 0), -1);
    EXPECT_FALSE(fs::exists(Journal()));
    EXPECT_EQ(ExecEclLire(un + "_Eclairmt.dat"), "resultat precedent\n");
    EXPECT_EQ(ExecEclLire(deux + "_Eclairmt.dat"), "deux\n");
    EXPECT_FALSE(fs::exists(trois + "_Eclairmt.dat"));

    // A line that is no entry, or no queue at all, fails the same way.
    ExecEclEcrire(File(), "solaire\t" + deux + "\n");
    EXPECT_EQ(ExecuterBatch(File(), 0), -1);
    fs::remove(File());
    EXPECT_EQ(ExecuterBatch(File(), 0), -1);
    EXPECT_FALSE(fs::exists(Journal()));
}

// A batch entry copied its results over the project's last ones outside any change of the
// folder: beside a launch or a give-back under way it mixed generations, and a copy that failed
// halfway left some results new and others old. An entry is now a change of its project's
// calculations' files. When the project folder is held by another change, the entry is not run
// (its inputs never reach the engine), nothing of its project changes, the reason is given, and
// the other entries run.
TEST_F(ExecEclTest, EntreeDontLeDossierEstTenuNeTournePas) {
    const SAttenteChangementCourte attente;   // the held change is not waited for
    const fs::path tenuLieu = m_Racine.Chemin() / "tenu", libreLieu = m_Racine.Chemin() / "libre";
    fs::create_directories(tenuLieu);
    fs::create_directories(libreLieu);
    const std::string jour = (tenuLieu / "jour").string(), hall = (libreLieu / "hall").string();
    EcrireEntrees(jour, true, "jour\n");
    EcrireEntrees(hall, false, "hall\n");
    ExecEclEcrire(jour + "_EclairCiel.dat", "ancien\n");
    ASSERT_EQ(AjouterAuBatchEclairage(File(), true, jour, true), 1);
    ASSERT_EQ(AjouterAuBatchEclairage(File(), false, hall, false), 1);
    // A launch of the held project's acoustic calculation, prepared and not yet applied.
    CRemplacementFichiers tenu(jour + "_propa.lancement", FormesCalculs());
    const std::string entree = tenu.CheminNouveau(jour + "_propa.dat");
    ASSERT_TRUE(!entree.empty() && EcrireFichierTest(entree, "propa\n") && tenu.Preparer()) << tenu.Erreur();
    const std::map<std::string, std::string> avant = ContenusDossier(tenuLieu);

    std::vector<SEchecBatchEclairage> echecs;
    EXPECT_EQ(ExecuterBatch(File(), 0, &echecs), -1);
    EXPECT_FALSE(fs::exists(Journal()));
    const std::vector<SEchecBatchEclairage> attendus = {
        {jour, Texte("MSG_ERR_CHANGEMENT_EN_COURS", TexteDeChemin(tenuLieu.string()))}};
    EXPECT_EQ(echecs, attendus);
    EXPECT_EQ(ContenusDossier(tenuLieu), avant);
    EXPECT_FALSE(fs::exists(Dossier(true) / "Surface.dat"));
    EXPECT_EQ(ExecEclLire(hall + "_Eclairmt.dat"), "hall\n");

    // Once the other change is over, the same queue runs whole.
    ASSERT_TRUE(tenu.Annuler()) << tenu.Erreur();
    echecs.clear();
    EXPECT_EQ(ExecuterBatch(File(), 0, &echecs), 1);
    EXPECT_EQ(echecs, std::vector<SEchecBatchEclairage>{});
    EXPECT_EQ(ExecEclLire(jour + "_EclairCiel.dat"), "jour\n");
}

// The results replace the last ones as one change: a step that fails, a copy (a result the engine
// did not leave) or any renaming of the change, leaves every last result as it was and tells the
// step and the system's reason; once no step fails, they are all replaced and nothing is left
// behind.
TEST_F(ExecEclTest, UneEtapeEnEchecLaisseLesDerniersResultats) {
    const fs::path lieu = m_Racine.Chemin() / "projets";
    fs::create_directories(lieu);
    const std::string jour = (lieu / "jour").string();
    const char* noms[] = {"_EclairCiel.dat", "_EclairSoleil.dat", "_EclairSoleil_ind.dat", "_EclExt_H_ciel.dat"};
    for (const char* nom : noms) ExecEclEcrire(jour + nom, "ancien\n");
    ASSERT_EQ(AjouterAuBatchEclairage(File(), true, jour, true), 1);

    EcrireEntrees(jour, true, "incomplet\n");
    std::map<std::string, std::string> avant = ContenusDossier(lieu);
    std::vector<SEchecBatchEclairage> echecs;
    EXPECT_EQ(ExecuterBatch(File(), 0, &echecs), -1);
    EXPECT_EQ(ContenusDossier(lieu), avant);
    const std::vector<SEchecBatchEclairage> attendus = {
        {jour, Texte("MSG_ERR_ECLAIRAGE_ETAPE", TexteDeChemin((Dossier(true) / "EclairSoleil_ind.dat").string()),
                     RaisonErreurSysteme(ENOENT))}};
    EXPECT_EQ(echecs, attendus);

    EcrireEntrees(jour, true, "jour\n");
    avant = ContenusDossier(lieu);
    int k = 1;
    for (; k < 60; ++k) {
        SCOPED_TRACE(k);
        echecs.clear();
        int resultat = -1;
        {
            CInjecteurAppels panne(Panne::UneFois, k, "rename");
            resultat = ExecuterBatch(File(), 0, &echecs);
        }
        if (resultat == 1) break;
        EXPECT_EQ(ContenusDossier(lieu), avant);
        ASSERT_EQ(echecs.size(), 1u);
        EXPECT_NE(echecs[0].Message.find(RaisonErreurSysteme(EIO)), std::string::npos) << echecs[0].Message;
    }
    EXPECT_GT(k, 2);
    EXPECT_LT(k, 60);
    std::map<std::string, std::string> apres = avant;
    for (const char* nom : noms) apres[fs::path(jour + nom).filename().string()] = "jour\n";
    EXPECT_EQ(ContenusDossier(lieu), apres);
}

TEST_F(ExecEclTest, DeplacementDesResultats) {
    const fs::path source = Dossier(false) / "Eclairmt.dat";
    const std::string cible = (m_Racine.Chemin() / "projet_Eclairmt.dat").string();
    ExecEclEcrire(cible, "ancien\n");
    EXPECT_EQ(DeplacerFichierResultat(source.string(), cible), -1);   // nothing to move: the old one stays
    EXPECT_EQ(ExecEclLire(cible), "ancien\n");
    ExecEclEcrire(source, "nouveau\n");
    EXPECT_EQ(DeplacerFichierResultat(source.string(), cible), 1);
    EXPECT_EQ(ExecEclLire(cible), "nouveau\n");
    EXPECT_FALSE(fs::exists(source));

    // Across file systems, when the machine offers a second one.
    std::string modele = "/dev/shm/halvane-eclairage-XXXXXX";
    if (!mkdtemp(modele.data())) GTEST_SKIP() << "no second file system";
    const fs::path ailleurs = modele;
    ExecEclEcrire(ailleurs / "Vautoecl.dat", "loin\n");
    EXPECT_EQ(DeplacerFichierResultat((ailleurs / "Vautoecl.dat").string(), cible), 1);
    EXPECT_EQ(ExecEclLire(cible), "loin\n");
    EXPECT_TRUE(fs::is_empty(ailleurs));
    EXPECT_EQ(ExecEclNoms(m_Racine.Chemin()), (std::set<std::string>{"projet_Eclairmt.dat", "solveur"}));
    fs::remove_all(ailleurs);
}

// Core keeps the names of the lighting results that a working folder's plan may move: a result
// the engine's list gives and core's does not would be refused when it takes its name, the run's
// results lost. Each one beside a project, replacing the last one, is a plan core accepts.
TEST(CiblesEclairage, ChaqueResultatDuMoteurPeutPrendreSonNom) {
    for (const bool naturel : {false, true})
        for (const SResultatEclairage& r : ResultatsEclairage(naturel)) {
            SCOPED_TRACE(r.Cible);
            EXPECT_NE(std::find(kCiblesEclairage.begin(), kCiblesEclairage.end(), r.Cible), kCiblesEclairage.end());
            SPlanChangement plan;
            plan.Nouveaux = {std::string("atelier_") + r.Cible};
            plan.Retires = {{0, plan.Nouveaux.front()}};
            EXPECT_TRUE(FormesCalculs().PlanValide("atelier.eclairage.AbC123", plan));
        }
    // A name the engine does not give is refused.
    SPlanChangement autre;
    autre.Nouveaux = {"atelier_Eclairmt.dat.bak"};
    EXPECT_FALSE(FormesCalculs().PlanValide("atelier.eclairage.AbC123", autre));
}

}  // namespace
