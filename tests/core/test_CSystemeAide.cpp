#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/Appli.h"
#include "core/CSystemeAide.h"
#include "core/TFormHalvane.h"
#include "support/HarnaisFenetre.h"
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

// F1 in a modal window: the help shows over it, becomes the active window and takes the keys that
// scroll its page while the modal window stays open. Without a parent it opened behind the modal
// window, which blocked it until it closed.
TEST_F(SystemeAideTest, AuDessusDUneFenetreModale) {
    Page("index.html", "Sommaire");
    {
        std::ofstream page(m_Racine + "/help/20.html");
        page << "<html><head><title>Fenetre modale</title></head><body><h1>Fenetre modale</h1>";
        for (int i = 1; i <= 80; ++i) page << "<p>Paragraphe " << i << " de l'aide.</p>";
        page << "</body></html>\n";
    }
    ASSERT_EQ(InitialiserAide(), 1);
    TFormHalvane dialogue;
    dialogue.SetHelpContext(20);
    dialogue.resize(400, 300);
    dialogue.setWindowModality(Qt::ApplicationModal);   // as exec() shows it, without waiting on it
    dialogue.show();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialogue);

    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&dialogue, &f1);
    QApplication::processEvents();
    QTextBrowser* aide = SystemeAide()->Fenetre();
    ASSERT_NE(aide, nullptr);
    EXPECT_TRUE(aide->isVisible());
    EXPECT_TRUE(aide->isWindow());
    EXPECT_EQ(QApplication::activeWindow(), aide);
    QScrollBar* barre = aide->verticalScrollBar();
    ASSERT_GT(barre->maximum(), 0);
    QTest::keyClick(aide->windowHandle(), Qt::Key_PageDown);
    EXPECT_GT(barre->value(), 0);
    EXPECT_FALSE(CHarnaisFenetre::Capturer(*aide, "AideSurFenetreModale").empty());
    dialogue.close();

    // Asked again with no modal window open, the help has no parent any more.
    QApplication::processEvents();
    SystemeAide()->AfficherContexte(20);
    ASSERT_NE(SystemeAide()->Fenetre(), nullptr);
    EXPECT_EQ(SystemeAide()->Fenetre()->parentWidget(), nullptr);
    EXPECT_TRUE(SystemeAide()->Fenetre()->isVisible());
}

// Asked from a window near the bottom of the screen, the help (720 x 560) opened centred over it
// and ran past the screen's bottom edge. It opens over the window it helps, wholly on that
// window's screen, and a help window too large for the screen is shrunk to it.
TEST_F(SystemeAideTest, EntierementSurLEcranDeLaFenetreAidee) {
    Page("index.html", "Sommaire");
    ASSERT_EQ(InitialiserAide(), 1);
    TFormHalvane dialogue;
    const QRect zone = dialogue.screen()->availableGeometry();
    dialogue.setGeometry(zone.left() + 40, zone.bottom() - 160, 300, 120);
    dialogue.setWindowModality(Qt::ApplicationModal);   // as exec() shows it, without waiting on it
    dialogue.show();
    QApplication::processEvents();
    ASSERT_TRUE(zone.contains(dialogue.frameGeometry()));

    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&dialogue, &f1);
    QApplication::processEvents();
    QTextBrowser* aide = SystemeAide()->Fenetre();
    ASSERT_NE(aide, nullptr);
    ASSERT_TRUE(aide->isVisible());
    const auto dedans = [&zone](const QRect& r) {
        return ::testing::AssertionResult(zone.contains(r))
               << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << " outside " << zone.x() << ","
               << zone.y() << " " << zone.width() << "x" << zone.height();
    };
    EXPECT_TRUE(dedans(aide->frameGeometry()));
    EXPECT_TRUE(aide->frameGeometry().contains(dialogue.frameGeometry().center()));
    EXPECT_EQ(aide->size(), QSize(720, 560).boundedTo(zone.size()));

    // Dragged half off the screen and grown past its size, the help comes back whole at the next call.
    aide->setGeometry(zone.left() - 200, zone.top() + 100, zone.width() + 300, zone.height() + 300);
    dialogue.ButtonAideClick();
    EXPECT_TRUE(dedans(aide->frameGeometry()));
    EXPECT_EQ(aide->frameGeometry().size(), zone.size());
    dialogue.close();
}

}  // namespace
