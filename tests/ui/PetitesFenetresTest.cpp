// The About box, the disclaimer and the file viewer over a temporary installation: captions and
// texts, the disclaimer's lines, the viewer's reading of lines, and pictures of the three.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <string>
#include <vector>

#include "core/CLangue.h"
#include "platform/Cp1252.h"
#include "platform/TexteQt.h"
#include "support/FichiersTest.h"
#include "support/HarnaisFenetre.h"
#include "ui/principal/TAPropos.h"
#include "ui/principal/TAvertissement.h"
#include "ui/principal/TVisualisationFichier.h"

namespace {

// The memo's lines as the user sees them (code page 1252).
std::vector<std::string> LignesDuMemo(const QPlainTextEdit& memo) {
    std::vector<std::string> lignes;
    // Splitting keeps empty parts, so a blank line counts as a line, and a text ending in a line
    // feed would give one more, empty, entry.
    for (const QString& ligne : memo.toPlainText().split(QLatin1Char('\n'))) lignes.push_back(DepuisQ(ligne));
    return lignes;
}

// Every text of the window comes from the table and none is cut; the picture is left for a
// developer to look at.
void VerifierPresentation(QWidget& fenetre, const std::string& capture) {
    // Pending layout requests are delivered and the layout is activated first, so that the search
    // for cut texts measures the widgets at their final sizes.
    QCoreApplication::sendPostedEvents();
    if (fenetre.layout()) fenetre.layout()->activate();
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // offending texts.
    EXPECT_EQ(CHarnaisFenetre::TextesManquants(fenetre), std::vector<std::string>{});
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(fenetre), std::vector<std::string>{});
    EXPECT_FALSE(CHarnaisFenetre::Capturer(fenetre, capture).empty());
}

// Each test gets a new harness, built before the windows its body creates and destroyed after
// them.
class PetitesFenetres : public ::testing::Test {
protected:
    CHarnaisFenetre m_Harnais;
};

TEST_F(PetitesFenetres, AProposNommeLApplicationEtSaVersion_Lisible) {
    TAPropos f;
    // isVisibleTo tells whether the image would appear if the window were shown, so the choice of
    // picture can be checked before show().
    EXPECT_TRUE(f.ImageA->isVisibleTo(&f));
    EXPECT_FALSE(f.ImageIcone->isVisibleTo(&f));
    EXPECT_FALSE(f.ImageE->isVisibleTo(&f));
    f.show();
    EXPECT_EQ(DepuisQ(f.windowTitle()), "A propos de HalvaneA");
    EXPECT_EQ(DepuisQ(f.Version->text()), "Version 8.1.1");
    EXPECT_FALSE(f.ImageTorvik->pixmap().isNull()) << "the installation's logo is not shown";
    VerifierPresentation(f, "a-propos");

    // click() runs the button's handler before it returns, so the closing and the result can be
    // checked at once.
    f.ButtonOK->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), mrOk);
}

TEST_F(PetitesFenetres, AvertissementMontreSesQuinzeLignesDansLOrdre_Lisible) {
    TAvertissement f;
    std::vector<std::string> attendu;
    for (int i = 1; i <= 15; ++i) attendu.push_back(Texte("LIB_MemoA_" + std::to_string(i)));
    // Comparing whole lists checks the order and the count together: a sixteenth line, even a
    // blank one, would fail.
    EXPECT_EQ(LignesDuMemo(*f.MemoInfos), attendu);
    EXPECT_EQ(DepuisQ(f.windowTitle()), "Avertissement");
    EXPECT_TRUE(f.ImageA->isVisibleTo(&f));
    EXPECT_FALSE(f.ImageIcone->isVisibleTo(&f));
    EXPECT_FALSE(f.ImageE->isVisibleTo(&f));
    f.show();
    VerifierPresentation(f, "avertissement");

    f.ButtonFermer->click();
    EXPECT_EQ(f.result(), mrOk);
}

TEST_F(PetitesFenetres, AvertissementMontreUneCleAbsenteEntrePointsDInterrogation) {
    std::string table;
    for (int i = 1; i <= 15; ++i)
        if (i != 7) table += "LIB_MemoA_" + std::to_string(i) + "=\"Ligne " + std::to_string(i) + "\"\n";
    // The table goes in before the window is built, because the memo is read below without the
    // window ever being shown.
    ASSERT_TRUE(m_Harnais.Etat().TextesDeTest(table));
    TAvertissement f;
    const std::vector<std::string> lignes = LignesDuMemo(*f.MemoInfos);
    // Stops here on a wrong count, since the loop indexes the lines up to 14.
    ASSERT_EQ(lignes.size(), 15u);
    for (int i = 1; i <= 15; ++i)
        EXPECT_EQ(lignes[i - 1], i == 7 ? "?LIB_MemoA_7?" : "Ligne " + std::to_string(i));
}

TEST_F(PetitesFenetres, VisualisationMontreChaqueLigneSansSaFin) {
    struct Cas {
        const char* nom;
        std::string contenu;
        std::vector<std::string> lignes;
    };
    // A final line end adds no blank line, while a leading one does. The 1000-character line is
    // expected in two pieces, 511 then 489, so a long line is cut but loses nothing. Accented text
    // is compared in code page 1252, on both sides.
    const Cas cas[] = {
        {"trois lignes", "un\ndeux\ntrois\n", {"un", "deux", "trois"}},
        {"sans fin de ligne finale", "un\ndeux\ntrois", {"un", "deux", "trois"}},
        {"fins de ligne Windows", "un\r\ndeux\r\ntrois\r\n", {"un", "deux", "trois"}},
        {"ligne vide en tete", "\nfin\n", {"", "fin"}},
        {"accents et tabulation", Utf8VersCp1252("été\tbis\n"), {Utf8VersCp1252("été\tbis")}},
        {"ligne de 1000 caracteres", std::string(1000, 'x') + "\n", {std::string(511, 'x'), std::string(489, 'x')}},
    };
    const std::string chemin = m_Harnais.Racine() + "/calcul.err";
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_TRUE(EcrireFichierTest(chemin, c.contenu));
        // A new window for each case, given its path before it is shown. Events are then run, so
        // that a close queued during the showing would be seen by the checks.
        TVisualisationFichier f;
        f.Fichier = chemin;
        f.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_EQ(DepuisQ(f.windowTitle()), chemin);
        EXPECT_EQ(LignesDuMemo(*f.Memo), c.lignes);
    }
}

TEST_F(PetitesFenetres, VisualisationDUnFichierAbsentSeFermeAussitot) {
    TVisualisationFichier f;
    f.Fichier = m_Harnais.Racine() + "/absent.err";
    // Should the window stay, this ends its loop so that the failure is reported, not a hang.
    bool resteOuverte = false;
    // With f as context, the pending timer goes away with the window. It closes with mrOk, which
    // cannot be mistaken for the mrCancel expected from a window that closes by itself.
    QTimer::singleShot(10000, &f, [&] {
        resteOuverte = true;
        f.done(mrOk);
    });
    EXPECT_EQ(f.exec(), mrCancel);
    EXPECT_FALSE(resteOuverte);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(PetitesFenetres, VisualisationSansTexteManquant_Lisible) {
    const std::string chemin = m_Harnais.Racine() + "/calcul.err";
    // The sample has an accent and tabs, one of them leading, so the check for cut texts and the
    // picture cover them.
    ASSERT_TRUE(EcrireFichierTest(chemin, Utf8VersCp1252("Erreur 12 : plan 4 sans surface\n\tsource 2\tignorée\n")));
    TVisualisationFichier f;
    f.Fichier = chemin;
    f.show();
    VerifierPresentation(f, "visualisation-fichier");
}

}  // namespace
