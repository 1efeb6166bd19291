#include <gtest/gtest.h>

#include <QApplication>
#include <QTextBrowser>
#include <QUrl>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/Appli.h"
#include "core/CSystemeAide.h"
#include "support/ApplicationTest.h"
#include "support/DossierTemporaire.h"

namespace fs = std::filesystem;

namespace {

// An installation root in a temporary folder, with or without help pages.
class SystemeAideTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { AssurerApplication(); }
    void SetUp() override {
        ASSERT_FALSE(m_Dossier.Chemin().empty());
        m_Racine = m_Dossier.Texte();
        DefinirRepertoireRacine(m_Racine);
    }
    void TearDown() override {
        DefinirRepertoireRacine("");
        InitialiserAide();  // forgets the viewer of the temporary root
    }
    void Page(const std::string& nom, const std::string& titre) {
        fs::create_directories(m_Racine + "/help");
        std::ofstream(m_Racine + "/help/" + nom) << "<html><head><title>" << titre << "</title></head><body><p>"
                                                  << titre << "</p></body></html>\n";
    }
    CDossierTemporaire m_Dossier{"aide"};
    std::string m_Racine;
};

TEST_F(SystemeAideTest, AbsenteSansDossierOuSansSommaire) {
    EXPECT_EQ(InitialiserAide(), 0);
    EXPECT_EQ(SystemeAide(), nullptr);

    Page("33.html", "Fenetre principale");  // a folder without index.html is no help
    EXPECT_EQ(InitialiserAide(), 0);
    EXPECT_EQ(SystemeAide(), nullptr);
    EXPECT_STREQ(kMessageAideAbsente, "HTML Help not loaded !");
}

TEST_F(SystemeAideTest, PageDuContexteSinonSommaireDansUneSeuleFenetre) {
    Page("index.html", "Sommaire");
    Page("33.html", "Fenetre principale");
    ASSERT_EQ(InitialiserAide(), 1);
    CSystemeAide* aide = SystemeAide();
    ASSERT_NE(aide, nullptr);
    EXPECT_EQ(aide->Dossier(), m_Racine + "/help");
    EXPECT_EQ(aide->PageDuContexte(33), m_Racine + "/help/33.html");
    EXPECT_EQ(aide->PageDuContexte(67), m_Racine + "/help/index.html");

    EXPECT_EQ(aide->Fenetre(), nullptr);
    aide->AfficherContexte(33);
    QTextBrowser* fenetre = aide->Fenetre();
    ASSERT_NE(fenetre, nullptr);
    EXPECT_TRUE(fenetre->isVisible());
    EXPECT_EQ(fenetre->source().toLocalFile().toStdString(), m_Racine + "/help/33.html");
    EXPECT_EQ(fenetre->windowTitle(), "Fenetre principale");

    aide->AfficherContexte(67);
    EXPECT_EQ(aide->Fenetre(), fenetre);
    EXPECT_EQ(fenetre->source().toLocalFile().toStdString(), m_Racine + "/help/index.html");
    EXPECT_TRUE(fenetre->toPlainText().contains("Sommaire"));
}

}  // namespace
