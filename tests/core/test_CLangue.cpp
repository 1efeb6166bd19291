/*
 * Checks the text table: how a KEY=value file is loaded, how a key and its arguments become a
 * text, and how system error numbers are put into French. A test writes a small file or takes the
 * shipped one, loads it through the single CLangue instance, then reads texts back by key.
 * Failures show in two ways: a bad load goes to the scripted services as a message, while a failed
 * look-up or format gives the key between question marks. Loading comes before reading, because a
 * look-up on an empty table also gives that marked key.
 */
#include "core/CLangue.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/Services.h"
#include "platform/ErreursSysteme.h"
#include "support/EtatProcessusTest.h"

namespace {

// Each test starts from no table and scripted services, and leaves the same.
class Langue : public ::testing::Test {
protected:
    void SetUp() override { CLangue::DetruireInstance(); }
    // Uses the same file name at each call, so a second call in a test replaces the first file.
    // The check is an EXPECT because gtest's ASSERT macros need a function returning void.
    std::string Ecrire(const std::string& contenu) {
        const std::string chemin = m_Dossier.path().toStdString() + "/Halvane.txt";
        EXPECT_TRUE(EcrireFichierTest(chemin, contenu));
        return chemin;
    }
    const std::vector<CServicesScriptes::SMessage>& Messages() const { return m_Etat.Messages(); }

    CEtatProcessusTest m_Etat;
    QTemporaryDir m_Dossier;
};

TEST_F(Langue, TexteFormateOuCleEntrePointsDInterrogation) {
    CLangue::Instance()->Charger(Ecrire("BONJOUR=\"Bonjour %s, %d fois\"\n"
                                        "POURCENT=\"100 %% \xE9t\xE9\"\n"
                                        "TEXTE=\"%s\"\n"
                                        "ENTIER=\"%d\"\n"
                                        "REEL=\"%.1f m\"\n"
                                        "ECRIT=\"x%n\"\n"
                                        "NOMBRE=12\n"
                                        "BOOLEEN=VRAI\n"));
    // Stops here if the load complained: the cases that expect "?KEY?" would otherwise pass just
    // because their line was never read.
    ASSERT_TRUE(Messages().empty());

    struct Cas { const char* nom; std::string cle; std::vector<CArgumentTexte> arguments; std::string attendu; };
    const Cas cas[] = {
        {"texte et entier", "BONJOUR", {"Anne", 3}, "Bonjour Anne, 3 fois"},
        {"pourcent double", "POURCENT", {}, "100 % \xE9t\xE9"},
        {"reel", "REEL", {2.5}, "2.5 m"},
        {"cle absente", "ABSENTE", {}, "?ABSENTE?"},
        {"valeur numerique", "NOMBRE", {}, "?NOMBRE?"},
        {"valeur booleenne", "BOOLEEN", {}, "?BOOLEEN?"},
        {"%s avec un entier", "TEXTE", {5}, "?TEXTE?"},
        {"%d avec un texte", "ENTIER", {"5"}, "?ENTIER?"},
        {"%d sans argument", "ENTIER", {}, "?ENTIER?"},
        {"%n jamais honore", "ECRIT", {1}, "?ECRIT?"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(CLangue::Instance()->TexteFormate(c.cle, c.arguments), c.attendu);
    }
    // The variadic form reaches the same table, and takes std::string and long where the cases
    // above pass a literal and an int.
    EXPECT_EQ(Texte("BONJOUR", std::string("Paul"), 1L), "Bonjour Paul, 1 fois");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(Langue, TexteBorneA4999Caracteres) {
    CLangue::Instance()->Charger(Ecrire("LONG=\"<%s>\"\n"));
    // The full text would be 6002 characters, 6000 plus the two brackets; 4999 are kept.
    EXPECT_EQ(Texte("LONG", std::string(6000, 'x')).size(), 4999u);
}

TEST_F(Langue, InstanceUniqueEtRecreeeVide) {
    CLangue* langue = CLangue::Instance();
    EXPECT_EQ(CLangue::Instance(), langue);
    EXPECT_EQ(langue->CodeLangue(), "fr");
    EXPECT_EQ(Texte("A"), "?A?");  // nothing loaded yet
    langue->Charger(Ecrire("A=\"a\"\n"));
    EXPECT_EQ(Texte("A"), "a");

    CLangue::DetruireInstance();
    // No call to Instance() is needed after the destruction: the look-up finds an empty table, not
    // the old "a".
    EXPECT_EQ(Texte("A"), "?A?");
}

TEST_F(Langue, FichierAbsentSignaleUneFois) {
    const std::string chemin = m_Dossier.path().toStdString() + "/absent.txt";
    CLangue::Instance()->Charger(chemin);
    ASSERT_EQ(Messages().size(), 1u);
    // The path appears twice, as the heading and inside the reason. The line number is 0 since no
    // line was read.
    EXPECT_EQ(Messages()[0].Texte, chemin + " :\nLe fichier " + chemin + " est inaccessible - Ligne 0");
    EXPECT_EQ(Messages()[0].Type, TypeMessage::Simple);
    EXPECT_EQ(Texte("MSG_AVERTISSEMENT"), "?MSG_AVERTISSEMENT?");
}

TEST_F(Langue, ErreurEnLigne3GardeLesLignesPrecedentes) {
    const std::string chemin = Ecrire("A=\"a\"\nB=\"b\"\nC=oups\nD=\"d\"\n");
    CLangue::Instance()->Charger(chemin);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Texte, chemin + " :\nErreur interne - Ligne 3");
    EXPECT_EQ(Texte("A"), "a");
    EXPECT_EQ(Texte("B"), "b");
    EXPECT_EQ(Texte("D"), "?D?");
}

TEST_F(Langue, FichierLivreSeChargeSansMessage) {
    CLangue::Instance()->Charger(HALVANE_SOURCES "/data/Halvane.txt");
    EXPECT_TRUE(Messages().empty());
    const std::pair<const char*, const char*> textes[] = {
        {"MSG_AVERTISSEMENT", "Avertissement"}, {"MSG_CONFIRMATION", "Confirmation"},
        {"LIB_Sans", "Sans"}, {"LIB_Propagation", "Propagation"}, {"LIB_DL2", "DL2"},
        {"LIB_Tr", "Tr"}, {"LIB_D2S", "D2S"}, {"LIB_DN", "DN"},
    };
    for (const auto& [cle, texte] : textes) EXPECT_EQ(Texte(cle), texte) << cle;
}

// A system error put into a message said the system's English ("Operation not permitted")
// inside a French text. Each value a file or a folder gives has its French text; the rest say
// their number, and without a table the value's name stands rather than English.
TEST_F(Langue, RaisonsDuSystemeEnFrancais) {
    // Must run before the load below. On Linux, where EACCES is 13, this gives "EACCES 13".
    EXPECT_EQ(RaisonErreurSysteme(EACCES), "EACCES " + std::to_string(EACCES)) << "no table yet";
    CLangue::Instance()->Charger(HALVANE_SOURCES "/data/Halvane.txt");
    // Expected texts are in the one-byte code page, \xE9 being e acute. A literal is split after
    // an escape when the next letter is a hex digit, which the escape would otherwise absorb.
    const std::pair<int, std::string> raisons[] = {
        {EACCES, "permission refus\xE9" "e"},
        {EPERM, "op\xE9ration non permise"},
        {ENOENT, "fichier ou dossier introuvable"},
        {ENOTDIR, "un \xE9l\xE9ment du chemin n'est pas un dossier"},
        {EISDIR, "ce nom est celui d'un dossier"},
        {ENOSPC, "plus de place sur le disque"},
        {EROFS, "disque en lecture seule"},
        {EDQUOT, "quota de disque d\xE9pass\xE9"},
        {ECHILD, "erreur du syst\xE8me n\xB0 " + std::to_string(ECHILD)},
    };
    for (const auto& [numero, texte] : raisons) EXPECT_EQ(RaisonErreurSysteme(numero), texte) << numero;
    // These values are not compared with exact wording: the text must avoid the numbered fallback,
    // contain no "?" left by a failed look-up, and differ from strerror's.
    for (int numero : {EEXIST, ENAMETOOLONG, ELOOP, EIO, EXDEV, EFBIG, EMFILE, ENFILE, EBUSY, ETXTBSY, ENOTEMPTY, ENOMEM,
                       EMLINK, ENOLCK}) {
        const std::string texte = RaisonErreurSysteme(numero);
        EXPECT_EQ(texte.find("erreur du syst"), std::string::npos) << numero << " has its own text: " << texte;
        EXPECT_EQ(texte.find('?'), std::string::npos) << texte;
        EXPECT_NE(texte, std::strerror(numero));
    }
}

// The manager's threads name the system's errors while its window reads texts: a key without a
// text (most errors' names) was noted in the table by every reader at once, a data race that could
// corrupt the note. A look-up now leaves the table as it is.
TEST_F(Langue, TextesLusParPlusieursFilsALaFois) {
    CLangue::Instance()->Charger(HALVANE_SOURCES "/data/Halvane.txt");
    // Reference answers taken on one thread before the others start. ECHILD has no text of its
    // own, so both calls go through a look-up that misses.
    const std::string raison = RaisonErreurSysteme(ECHILD), absente = Texte("ABSENTE");
    std::vector<std::thread> fils;
    // One counter per thread, sized beforehand so the references stay valid and no two threads
    // write the same element.
    std::vector<int> ecarts(4, 0);
    for (int& e : ecarts)
        fils.emplace_back([&e, &raison, &absente] {
            for (int i = 0; i < 2000; ++i)
                e += (RaisonErreurSysteme(ECHILD) != raison) + (Texte("ABSENTE") != absente);
        });
    // Joining comes before the counters are read, and destroying a thread still joinable would end
    // the program.
    for (std::thread& f : fils) f.join();
    EXPECT_EQ(ecarts, std::vector<int>(4, 0));
}

}  // namespace
