// The fitting-parameter windows driven offscreen with the services scripted: define and view
// modes, the checks of OK in field order with their ranges, and the duplication of the first value.
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "core/CellulesFixes.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "support/DialogueEssai.h"
#include "ui/acoustique/TDefinitionParametresEncombrementCas.h"
#include "ui/acoustique/TDefinitionParametresEncombrementOctave.h"

namespace {

// No project is needed: the windows work on the record they are given.
class ParametresEncombrementTest : public DialogueSurHoteTest {
protected:
    // A defined record of n values: frequency 500, values 0.1, 0.2, ... 0.9, 0.1 ...
    static CProprietesZone Definie(int n) {
        CProprietesZone zone(n);
        zone.SetDefinie(true);
        zone.SetFrequenceDiffusion(500);
        for (int i = 0; i < n; ++i) zone.SetAbsorption(i, 0.1 * (i % 9 + 1));
        return zone;
    }
    // Shows the window in that mode on that record, as the fitting zone dialog does.
    template <typename F>
    static void Montrer(F& fenetre, bool edition, const CProprietesZone& zone) {
        fenetre.close();
        fenetre.SetModeEdition(edition);
        fenetre.Zone->Copier(zone);
        fenetre.show();
    }
    static std::string T(const QLineEdit* e) { return DepuisQ(e->text()); }
    static std::string Virgule(const std::string& s) {   // the program's separator in place of "."
        std::string r = s;
        for (char& c : r)
            if (c == '.') c = SeparateurDecimal();
        return r;
    }
};

TEST_F(ParametresEncombrementTest, LesModesOctaveMontrentOuLaissentSaisir) {
    TDefinitionParametresEncombrementOctave f;
    Montrer(f, true, CProprietesZone(7));
    EXPECT_EQ(DepuisQ(f.windowTitle()), Texte("LIB_DefinitionParametresEncombrementOctave"));
    EXPECT_TRUE(f.ButtonDupliquer->isVisibleTo(&f));
    EXPECT_EQ(DepuisQ(f.ButtonDupliquer->toolTip()), Texte("HINT_ButtonDupliquer"));
    EXPECT_EQ(f.HelpContext(), 23);
    EXPECT_EQ(T(f.FrequenceDiffusion), "");
    EXPECT_FALSE(f.Absorption(3)->isReadOnly());
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(f).empty());
    f.FrequenceDiffusion->setText(QStringLiteral("250"));
    for (int b = 0; b < 7; ++b) f.Absorption(b)->setText(VersQ(Virgule(b == 6 ? "1" : "0.5")));
    f.Absorption(0)->setText(QStringLiteral("0"));
    CHarnaisFenetre::Capturer(f, "ParametresEncombrementOctave_definition");
    f.ButtonOKClick();
    EXPECT_EQ(f.ModalResult(), mrOk);
    EXPECT_TRUE(f.Zone->EstDefinie());
    EXPECT_EQ(f.Zone->GetFrequenceDiffusion(), 250);
    EXPECT_EQ(f.Zone->GetAbsorption(0), 0);
    EXPECT_EQ(f.Zone->GetAbsorption(1), 0.5);
    EXPECT_EQ(f.Zone->GetAbsorption(6), 1);
    EXPECT_TRUE(Montres().empty());

    // View mode: read-only, no duplication, the record's values; an undefined one shows nothing.
    Montrer(f, false, Definie(7));
    EXPECT_EQ(DepuisQ(f.windowTitle()), Texte("LIB_VisualisationParametresEncombrementOctave"));
    EXPECT_FALSE(f.ButtonDupliquer->isVisibleTo(&f));
    EXPECT_TRUE(f.FrequenceDiffusion->isReadOnly());
    EXPECT_TRUE(f.Absorption(6)->isReadOnly());
    EXPECT_EQ(T(f.FrequenceDiffusion), "500");
    EXPECT_EQ(T(f.Absorption(1)), Virgule("0.2"));
    Montrer(f, false, CProprietesZone(7));
    EXPECT_EQ(T(f.Absorption(0)), "");
    f.ButtonOKClick();
    EXPECT_EQ(f.ModalResult(), mrNone);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_141")});
}

TEST_F(ParametresEncombrementTest, OctaveRefuseLePremierChampFautif) {
    struct Cas {
        const char* nom;
        int champ;   // -1 the frequency, else the band
        const char* texte;
        const char* cle;   // null: accepted
    };
    const Cas cas[] = {
        {"frequence vide", -1, "", "MSG_ERR_141"},
        {"frequence negative", -1, "-1", "MSG_ERR_141"},
        {"frequence nulle", -1, "0", nullptr},
        {"125 Hz pas un reel", 0, "a", "MSG_ERR_142"},
        {"500 Hz negatif", 2, "-0.1", "MSG_ERR_144"},
        {"8000 Hz au-dessus de 1", 6, "2", "MSG_ERR_148"},
        {"4000 Hz vide", 5, "", "MSG_ERR_147"},
    };
    TDefinitionParametresEncombrementOctave f;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Montrer(f, true, Definie(7));
        QLineEdit* champ = c.champ < 0 ? f.FrequenceDiffusion : f.Absorption(c.champ);
        champ->setText(VersQ(Virgule(c.texte)));
        f.ButtonOKClick();
        if (c.cle) {
            EXPECT_EQ(f.ModalResult(), mrNone);
            EXPECT_EQ(Montres(), std::vector<std::string>{Texte(c.cle)});
        } else {
            EXPECT_EQ(f.ModalResult(), mrOk);
            EXPECT_TRUE(Montres().empty());
        }
    }
}

TEST_F(ParametresEncombrementTest, DupliquerDemandeSeulementSurUneValeurPresente) {
    TDefinitionParametresEncombrementOctave f;
    Montrer(f, true, CProprietesZone(7));
    f.ButtonDupliquerClick();   // the first value is blank
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_149")});

    f.Absorption(0)->setText(VersQ(Virgule("0.3")));
    f.ButtonDupliquerClick();   // the others blank: no question
    EXPECT_TRUE(Montres().empty());
    for (int b = 1; b < 7; ++b) EXPECT_EQ(T(f.Absorption(b)), Virgule("0.3"));
    EXPECT_EQ(T(f.FrequenceDiffusion), "");

    for (int b = 1; b < 7; ++b) f.Absorption(b)->clear();
    f.Absorption(4)->setText(QStringLiteral("0"));
    f.Absorption(0)->setText(QStringLiteral("1"));
    m_Harnais.Script().AjouterReponse(IDCANCEL);
    f.ButtonDupliquerClick();
    ASSERT_EQ(m_Harnais.Messages().size(), m_Harnais.DepartMontres() + 1);
    EXPECT_EQ(m_Harnais.Messages().back().Titre, Texte("MSG_AVERTISSEMENT"));
    EXPECT_EQ(m_Harnais.Messages().back().Boutons, MB_OKCANCEL);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_013")});
    EXPECT_EQ(T(f.Absorption(1)), "");
    EXPECT_EQ(T(f.Absorption(4)), "0");
    m_Harnais.Script().AjouterReponse(IDOK);
    f.ButtonDupliquerClick();
    EXPECT_EQ(Montres().size(), 1u);
    for (int b = 1; b < 7; ++b) EXPECT_EQ(T(f.Absorption(b)), "1");
    m_Harnais.Script().VerifierScriptEpuise();
}

// The titles are the grid's fixed row, shown in its header: typing down the value column from
// the first case never reaches them, nor does the arrow up. Tab goes from a value to the next
// case's value, past the case number, where the digits typed were lost.
TEST_F(ParametresEncombrementTest, ParCasLesValeursSeTapentSousLesTitres_Lisible) {
    TDefinitionParametresEncombrementCas f(nullptr, 3);
    Montrer(f, true, CProprietesZone(3));
    QTableWidget* g = f.GrilleCasAbsorption;
    EXPECT_EQ(LignesFixes(*g), 1);
    EXPECT_EQ(ColonnesFixes(*g), 0);
    EXPECT_EQ(DepuisQ(g->model()->headerData(1, Qt::Horizontal).toString()), Texte("LIB_LabelAbsorption"));
    EXPECT_TRUE(g->verticalHeader()->isHidden());
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(f), std::vector<std::string>{});
    g->setCurrentCell(1, 1);
    CHarnaisFenetre::ToucheGrille(*g, Qt::Key_Up);
    EXPECT_EQ(g->currentRow(), 1);
    CHarnaisFenetre::TaperAvecTab(*g, {"0.1"});
    EXPECT_EQ(g->currentRow(), 2);
    EXPECT_EQ(g->currentColumn(), 1);
    for (const char* valeur : {"0.2", "0.3"}) {
        for (const QChar c : QString::fromUtf8(valeur)) CHarnaisFenetre::ToucheGrille(*g, 0, QString(c));
        CHarnaisFenetre::ToucheGrille(*g, Qt::Key_Down);
    }
    EXPECT_EQ(g->currentRow(), 3);
    EXPECT_EQ(DepuisQ(g->item(2, 0)->text()), "2");
    // The last row has no row below: Enter stores it, once the event loop runs.
    CHarnaisFenetre::ToucheGrille(*g, Qt::Key_Return);
    QCoreApplication::sendPostedEvents();
    f.FrequenceDiffusion->setText(QStringLiteral("500"));
    f.ButtonOKClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{});
    ASSERT_EQ(f.ModalResult(), mrOk);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(f.Zone->GetAbsorption(i), 0.1 * (i + 1)) << i;
    EXPECT_FALSE(CHarnaisFenetre::Capturer(f, "ParametresEncombrementCas").empty());
}

TEST_F(ParametresEncombrementTest, ParCasCentCasEtSesRefus) {
    TDefinitionParametresEncombrementCas f(nullptr, 100);
    Montrer(f, true, Definie(100));
    QTableWidget* g = f.GrilleCasAbsorption;
    ASSERT_EQ(g->rowCount(), 101);
    EXPECT_EQ(DepuisQ(g->item(0, 0)->text()), Texte("LIB_LabelCas"));
    EXPECT_EQ(DepuisQ(g->item(0, 1)->text()), Texte("LIB_LabelAbsorption"));
    EXPECT_EQ(DepuisQ(g->item(100, 0)->text()), "100");
    EXPECT_EQ(DepuisQ(g->item(2, 1)->text()), Virgule("0.2"));
    EXPECT_EQ(DepuisQ(f.windowTitle()), Texte("LIB_DefinitionParametresEncombrementCas"));
    EXPECT_TRUE(f.SelectCell(1, 5));
    EXPECT_FALSE(f.SelectCell(0, 5));
    EXPECT_FALSE(f.SelectCell(1, 0));

    // Values beyond 1 are refused with the case number; the first bad row speaks.
    g->item(100, 1)->setText(QStringLiteral("2"));
    f.ButtonOKClick();
    EXPECT_EQ(f.ModalResult(), mrNone);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_139", 100)});
    g->item(100, 1)->setText(QStringLiteral("1"));
    f.FrequenceDiffusion->setText(QStringLiteral("-5"));
    f.ButtonOKClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_138")});
    f.FrequenceDiffusion->setText(QStringLiteral("125"));
    f.ButtonOKClick();
    EXPECT_EQ(f.ModalResult(), mrOk);
    EXPECT_EQ(f.Zone->GetAbsorption(99), 1);
    EXPECT_EQ(f.Zone->GetFrequenceDiffusion(), 125);

    // Duplication: the first cell must be a real; a present value is asked about once.
    g->item(1, 1)->setText(QString());
    f.ButtonDupliquerClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_140")});
    g->item(1, 1)->setText(QStringLiteral("0"));
    m_Harnais.Script().AjouterReponse(IDOK);
    f.ButtonDupliquerClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_013")});
    EXPECT_EQ(DepuisQ(g->item(100, 1)->text()), "0");

    // View mode: no cell can be selected or edited, no duplication.
    Montrer(f, false, Definie(100));
    EXPECT_FALSE(f.SelectCell(1, 5));
    EXPECT_FALSE(g->item(5, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(f.ButtonDupliquer->isVisibleTo(&f));
    EXPECT_EQ(DepuisQ(f.windowTitle()), Texte("LIB_VisualisationParametresEncombrementCas"));
    Montrer(f, false, CProprietesZone(100));
    f.ButtonOKClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_138")});
    m_Harnais.Script().VerifierScriptEpuise();
}

}  // namespace
