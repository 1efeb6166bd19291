// Start-up of the main window: the files it reads and writes before it is shown, and what a
// failure of each does.
#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "core/CSystemeAide.h"
#include "model/acoustique/CBdd.h"
#include "ElementsEclairage.h"
#include "support/FichiersTest.h"
#include "support/HarnaisFenetre.h"
#include "support/ModeleTest.h"
#include "ui/principal/TMainFenetre.h"

namespace fs = std::filesystem;

namespace {

// Building a TMainFenetre runs the start-up, so each test prepares or removes files of the
// harness's temporary installation first and constructs the window afterwards. The outcome is then
// read from CodeSortieDemarrage, from the messages the harness collected and from the files
// themselves. The window needs showing just for the tests that look at its menus, texts and timer.
class DemarrageTest : public ::testing::Test {
protected:
    CHarnaisFenetre m_Harnais{{.Parametres = true}};

    std::vector<std::string> TextesMontres() const {
        std::vector<std::string> textes;
        for (const auto& m : m_Harnais.Messages()) textes.push_back(m.Texte);
        return textes;
    }
};

TEST_F(DemarrageTest, LesReglagesDuDessinSontReecritsAChaqueDemarrage) {
    const std::string ini = m_Harnais.Racine() + "/data/varad.ini";
    // The file starts with a foreign section, and the expected content has no trace of it: the
    // start-up replaces the whole file instead of merging its keys.
    ASSERT_TRUE(EcrireFichierTest(ini, "[AUTRE]\nA=1\nB=2\nC=3\n"));
    TMainFenetre fenetre;
    EXPECT_EQ(fenetre.CodeSortieDemarrage(), 0);
    EXPECT_EQ(LireFichierTest(ini), "[VARAD]\nTEXTDIR=" + m_Harnais.Racine() + "/data\n");
}

TEST_F(DemarrageTest, SansFichierDesMateriauxLeProgrammeSArreteSansLireLesBruits) {
    fs::remove(m_Harnais.Racine() + "/data/acoustique/bdd_mat.txt");
    fs::remove(m_Harnais.Racine() + "/data/acoustique/bdd_bdf.txt");
    TMainFenetre fenetre;
    EXPECT_NE(fenetre.CodeSortieDemarrage(), 0);
    // The source types came first; the noise files were not read (their failure would show).
    EXPECT_GT(CBdd::Instance()->GetNbTypesSource(), 0);
    std::vector<std::string> attendus;
    // The installation may lack the help index, which adds a message of its own ahead of the
    // materials error; the exact list must allow for both cases.
    if (!fs::exists(m_Harnais.Racine() + "/help/index.html")) attendus.push_back(kMessageAideAbsente);
    attendus.push_back(Texte("MSG_ERR_191"));
    EXPECT_EQ(TextesMontres(), attendus);
}

TEST_F(DemarrageTest, SansFichierDesTextesLeDemarrageContinueAvecLesCles) {
    fs::remove(m_Harnais.Racine() + "/data/Halvane.txt");
    // The second missing file provokes an error whose text can no longer be looked up, so its key
    // appears between question marks.
    fs::remove(m_Harnais.Racine() + "/data/acoustique/bdd_sour.txt");
    TMainFenetre fenetre;
    EXPECT_NE(fenetre.CodeSortieDemarrage(), 0);
    // Stops the test when nothing was shown, as back() on an empty list is undefined.
    ASSERT_FALSE(m_Harnais.Messages().empty());
    EXPECT_EQ(m_Harnais.Messages().back().Texte, "?MSG_ERR_126?");
}

TEST_F(DemarrageTest, LesElementsDEclairageRestentCaches) {
    TMainFenetre fenetre;
    fenetre.show();
    for (QAction* cache : ElementsEclairage(fenetre))
        EXPECT_FALSE(cache->isVisible()) << cache->objectName().toStdString();
    // A counter-check: the hidden entries above would also pass if the whole menu were hidden.
    EXPECT_TRUE(fenetre.MenuDefinitionArchitectureBatiment->isVisible());
}

TEST_F(DemarrageTest, LaFenetreMontreeEstTraduiteSansTexteManquant) {
    TMainFenetre fenetre;
    fenetre.show();
    EXPECT_EQ(fenetre.MenuFichierNouveau->text(), VersQ(Texte("LIB_MenuFichierNouveau")));
    // The key here is not the name of the menu, unlike the entry above.
    EXPECT_EQ(fenetre.MenuCalculAcoustique->text(), VersQ(Texte("LIB_MenuCalculAcoustiqueSeul")));
    EXPECT_EQ(fenetre.SpeedButtonOuvrir->toolTip(), VersQ(Texte("HINT_SpeedButtonOuvrir")));
    EXPECT_EQ(NomSansTitre, Texte("LIB_SansTitre"));
    EXPECT_TRUE(fenetre.TimerMenuResultatsAcoustique->isActive());
    EXPECT_EQ(fenetre.TimerMenuResultatsAcoustique->interval(), 2000);
    // The texts above are samples; this looks through the whole window for missing ones.
    EXPECT_EQ(CHarnaisFenetre::TextesManquants(fenetre), std::vector<std::string>());
}

}  // namespace
