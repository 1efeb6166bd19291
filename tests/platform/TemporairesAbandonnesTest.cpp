// The temporary file a killed writer leaves beside its target goes with the next write of that
// target; those a live writer holds, those of other targets and names off the pattern stay.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/CFichierAtomique.h"
#include "platform/VerrouJournal.h"
#include "support/DossierTemporaire.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> NomsDuDossier(const std::string& dossier) {
    std::vector<std::string> noms;
    for (const auto& entree : fs::directory_iterator(dossier)) noms.push_back(entree.path().filename().string());
    std::sort(noms.begin(), noms.end());
    return noms;
}

// A child that opens the target, writes, tells us through the pipe, then waits to be killed.
pid_t EcrivainEnCours(const std::string& cible, int (&tube)[2]) {
    EXPECT_EQ(pipe(tube), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(tube[0]);
        CFichierAtomique fichier;
        FILE* f = fichier.Ouvrir(cible);
        if (f) {
            std::fputs("en cours", f);
            std::fflush(f);
        }
        const char octet = f ? 1 : 0;
        (void)!write(tube[1], &octet, 1);
        for (;;) pause();
    }
    close(tube[1]);
    char octet = 0;
    EXPECT_EQ(read(tube[0], &octet, 1), 1);
    EXPECT_EQ(octet, 1);
    close(tube[0]);
    return pid;
}

void TuerEcrivain(pid_t pid) {
    kill(pid, SIGKILL);
    int etat = 0;
    waitpid(pid, &etat, 0);
}

void EcrireCible(const std::string& cible) {
    CFichierAtomique fichier;
    FILE* f = fichier.Ouvrir(cible);
    ASSERT_NE(f, nullptr) << fichier.Erreur();
    std::fputs("rapport", f);
    ASSERT_TRUE(fichier.Valider()) << fichier.Erreur();
}

TEST(TemporairesAbandonnes, LeSuivantRetireCeluiDUnEcrivainTueEtGardeLesAutres) {
    const CDossierTemporaire dossier("abandon");
    const std::string cible = dossier.Texte() + "/rapport.doc";
    int tube[2];

    // A writer killed in the middle: its temporary file stays behind.
    const pid_t tue = EcrivainEnCours(cible, tube);
    TuerEcrivain(tue);
    const std::vector<std::string> laisses = NomsDuDossier(dossier.Texte());
    ASSERT_EQ(laisses.size(), 1u);
    EXPECT_TRUE(laisses[0].starts_with("rapport.doc." + std::to_string(tue) + "-")) << laisses[0];

    // A writer still at work on the same target (started before the lock below is taken, so
    // that it does not share it).
    const pid_t vivant = EcrivainEnCours(cible, tube);
    std::string enCours;
    for (const std::string& nom : NomsDuDossier(dossier.Texte()))
        if (nom.starts_with("rapport.doc." + std::to_string(vivant) + "-")) enCours = nom;
    EXPECT_FALSE(enCours.empty());

    // Files that must stay: another target's, names off the pattern, and one whose writer is
    // gone but whose lock someone holds (a writer seen under another pid).
    const std::string mort = std::to_string(tue);
    const std::vector<std::string> autres = {
        "autre.doc." + mort + "-0.tmp", "rapport.doc." + mort + "-0.tmp.bak", "rapport.doc." + mort + "-x.tmp",
        "rapport.doc." + mort + ".tmp",  "rapport.doc.0-0.tmp",             "xrapport.doc." + mort + "-0.tmp"};
    for (const std::string& nom : autres) std::ofstream(dossier.Texte() + "/" + nom) << "autre";
    const std::string tenu = "rapport.doc." + mort + "-7.tmp";
    const int verrou = PrendreVerrouFichier(dossier.Texte() + "/" + tenu);
    EXPECT_GE(verrou, 0);

    EcrireCible(cible);
    std::vector<std::string> attendus = autres;
    attendus.push_back("rapport.doc");
    attendus.push_back(enCours);
    attendus.push_back(tenu);
    std::sort(attendus.begin(), attendus.end());
    EXPECT_EQ(NomsDuDossier(dossier.Texte()), attendus);

    // Once the lock is dropped, its file goes too; the live writer's file still stays.
    close(verrou);
    EcrireCible(cible);
    attendus.erase(std::find(attendus.begin(), attendus.end(), tenu));
    EXPECT_EQ(NomsDuDossier(dossier.Texte()), attendus);
    TuerEcrivain(vivant);
}

// A writer whose pid this process cannot see, as one in another pid namespace, is told from a
// killed one by the lock it holds while it writes: its file stays.
TEST(TemporairesAbandonnes, UnEcrivainAuPidInvisibleGardeSonFichier) {
    const CDossierTemporaire dossier("invisible");
    const std::string cible = dossier.Texte() + "/rapport.doc";
    const pid_t disparu = fork();
    if (disparu == 0) _exit(0);
    int etat = 0;
    ASSERT_EQ(waitpid(disparu, &etat, 0), disparu);

    CFichierAtomique ecrivain;
    ASSERT_NE(ecrivain.Ouvrir(cible), nullptr) << ecrivain.Erreur();
    const std::vector<std::string> ouverts = NomsDuDossier(dossier.Texte());
    ASSERT_EQ(ouverts.size(), 1u);
    // Its file under the name a writer of that pid gives it, still open and locked by its writer.
    const std::string invisible = "rapport.doc." + std::to_string(disparu) + "-0.tmp";
    fs::rename(dossier / ouverts[0], dossier / invisible);

    EcrireCible(cible);
    EXPECT_EQ(NomsDuDossier(dossier.Texte()), (std::vector<std::string>{"rapport.doc", invisible}));
}

}  // namespace
