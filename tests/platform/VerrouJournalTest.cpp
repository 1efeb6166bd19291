#include "platform/VerrouJournal.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/AppelsFichiers.h"
#include "platform/Processus.h"
#include "support/DossierTemporaire.h"

namespace fs = std::filesystem;

namespace {

class VerrouJournal : public ::testing::Test {
protected:
    std::string Contenu() const {
        std::ifstream f(m_Journal, std::ios::binary);
        std::stringstream contenu;
        contenu << f.rdbuf();
        return contenu.str();
    }

    CDossierTemporaire m_Dossier{"verrou"};
    const std::string m_Journal = m_Dossier / "calcul.log";
};

}  // namespace

TEST_F(VerrouJournal, UnMoteurEnCoursGardeSonJournal) {
    // A forked child plays the engine: it takes the lock, writes its first line, tells us, and
    // waits to be killed.
    int tube[2];
    ASSERT_EQ(pipe(tube), 0);
    const pid_t moteur = fork();
    ASSERT_GE(moteur, 0);
    if (moteur == 0) {
        close(tube[0]);
        FILE* journal = OuvrirJournalVerrouille(m_Journal);
        char pret = journal ? 'o' : 'n';
        if (journal) {
            std::fputs("4242\n", journal);
            std::fflush(journal);
        }
        (void)!write(tube[1], &pret, 1);
        for (;;) pause();
    }
    close(tube[1]);
    char pret = 0;
    ASSERT_EQ(read(tube[0], &pret, 1), 1);
    close(tube[0]);
    ASSERT_EQ(pret, 'o');

    EXPECT_TRUE(EstVerrouilleEnEcriture(m_Journal));
    EXPECT_EQ(OuvrirJournalVerrouille(m_Journal), nullptr);
    EXPECT_EQ(Contenu(), "4242\n");  // the refused opening left the file as it was

    // The kernel drops the lock when the engine dies.
    ASSERT_EQ(kill(moteur, SIGKILL), 0);
    EXPECT_EQ(AttendreProcessus(moteur), -1);
    EXPECT_FALSE(EstVerrouilleEnEcriture(m_Journal));
    FILE* journal = OuvrirJournalVerrouille(m_Journal);
    ASSERT_NE(journal, nullptr);
    EXPECT_EQ(Contenu(), "");  // taken over and emptied
    std::fclose(journal);
}

TEST_F(VerrouJournal, DeuxOuverturesDuMemeProcessusSontExclusives) {
    EXPECT_FALSE(EstVerrouilleEnEcriture(m_Journal));  // no file yet
    FILE* premier = OuvrirJournalVerrouille(m_Journal);
    ASSERT_NE(premier, nullptr);
    std::fputs("ligne\n", premier);
    std::fflush(premier);

    EXPECT_TRUE(EstVerrouilleEnEcriture(m_Journal));
    EXPECT_EQ(OuvrirJournalVerrouille(m_Journal), nullptr);
    EXPECT_EQ(Contenu(), "ligne\n");
    // The log was made locked under a temporary name, which is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_Dossier.Chemin()), fs::directory_iterator()), 1);
    EXPECT_EQ(fs::status(m_Journal).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

    std::fclose(premier);
    EXPECT_FALSE(EstVerrouilleEnEcriture(m_Journal));
    EXPECT_EQ(Contenu(), "ligne\n");  // closing keeps what was written
}

TEST_F(VerrouJournal, DossierAbsent) {
    EXPECT_EQ(OuvrirJournalVerrouille(m_Dossier / "absent/calcul.log"), nullptr);
    EXPECT_FALSE(EstVerrouilleEnEcriture(m_Dossier / "absent/calcul.log"));
}

TEST_F(VerrouJournal, VerrouGardeParLeProgrammeEtNonParSesEnfants) {
    // A program's lock for its whole run, on a file whose content it leaves as it is.
    std::ofstream(m_Journal) << "contenu\n";
    const int verrou = PrendreVerrouFichier(m_Journal);
    ASSERT_GE(verrou, 0);
    EXPECT_TRUE(EstVerrouilleEnEcriture(m_Journal));
    EXPECT_EQ(PrendreVerrouFichier(m_Journal), -1);
    EXPECT_EQ(errno, EWOULDBLOCK) << "held, not refused";
    EXPECT_EQ(OuvrirJournalVerrouille(m_Journal), nullptr);

    // A program started meanwhile does not keep it once its holder lets go.
    auto enfant = DemarrerProcessus({"/bin/sleep", "60"});
    ASSERT_TRUE(enfant);
    close(verrou);
    EXPECT_FALSE(EstVerrouilleEnEcriture(m_Journal));
    kill(*enfant, SIGKILL);
    AttendreProcessus(*enfant);
    EXPECT_EQ(Contenu(), "contenu\n");

    // Made when missing; a folder that does not exist is refused.
    const int nouveau = PrendreVerrouFichier(m_Dossier / "nouveau.verrou");
    EXPECT_GE(nouveau, 0);
    EXPECT_TRUE(fs::exists(m_Dossier / "nouveau.verrou"));
    close(nouveau);
    EXPECT_EQ(PrendreVerrouFichier(m_Dossier / "absent/nouveau.verrou"), -1);
}

// The lock test that decides: a log it cannot ask about answers why, never "free".
TEST_F(VerrouJournal, UnVerrouQuOnNePeutInterrogerNEstPasLibre) {
    bool verrouille = true;
    EXPECT_EQ(LireVerrouEcriture(m_Journal, verrouille), 0);   // no log yet: none
    EXPECT_FALSE(verrouille);
    EXPECT_EQ(LireVerrouEcriture(m_Dossier / std::string(300, 'x'), verrouille), ENAMETOOLONG);

    FILE* journal = OuvrirJournalVerrouille(m_Journal);
    ASSERT_NE(journal, nullptr);
    EXPECT_EQ(LireVerrouEcriture(m_Journal, verrouille), 0);
    EXPECT_TRUE(verrouille);
    DefinirPanneAppelsFichiers([](const char* appel, const std::string&) { return std::strcmp(appel, "fcntl") == 0 ? EIO : 0; });
    verrouille = true;
    EXPECT_EQ(LireVerrouEcriture(m_Journal, verrouille), EIO);
    EXPECT_FALSE(verrouille);
    DefinirPanneAppelsFichiers({});
    std::fclose(journal);
    EXPECT_EQ(LireVerrouEcriture(m_Journal, verrouille), 0);
    EXPECT_FALSE(verrouille);
}
