// The report pages of the three speech windows, written into a report in the installation and
// read back: title, chart or grid, the figures the window computed with, and no picture left
// beside the project.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstring>
#include <filesystem>
#include <qcustomplot.h>

#include "calculation/LectureResultats.h"
#include "calculation/NomsCalcul.h"
#include "core/CLangue.h"
#include "results/ParoleDistance.h"
#include "results/acoustique/TResultatD2S.h"
#include "results/acoustique/TResultatDN.h"
#include "results/acoustique/TResultatSTI.h"
#include "results/acoustique/TVueBatParole.h"
#include "support/CalculEssai.h"

using namespace parole;

namespace {

namespace fs = std::filesystem;

class VueBatParole : public ParoleDistanceTest {
protected:
    void SetUp() override {
        ParoleDistanceTest::SetUp();
        OuvrirRapport();
    }
    std::string Image() const { return m_Hote.Base + ".png"; }
    // The view the window opens is shown and accepted; `verifier` looks at it first.
    template <class Vue>
    void Accepter(std::function<void(Vue&)> verifier = {}) {
        m_Harnais.Script().AjouterModal([verifier](QDialog& dialogue) {
            auto& vue = dynamic_cast<Vue&>(dialogue);
            vue.show();
            if (verifier) verifier(vue);
            vue.ButtonOK->click();
            return vue.ModalResult();
        });
    }
    static size_t Position(const std::string& rtf, const std::string& texte, size_t depuis = 0) {
        return rtf.find(Rtf(texte), depuis);
    }
};

// D2S: title, view, building, results heading, chart, room, speech spectrum, the A-weighted
// figures on one line, comments.
TEST_F(VueBatParole, PageD2S) {
    AjouterCasD2S({1, 2, 4, 8}, [](double d) { return 70 - 6.34 * std::log2(d); });
    TResultatD2S f;
    Montrer(f);
    f.MemoCommentaires->setPlainText("Note");
    Accepter<TVueBatD2S>([](TVueBatD2S& vue) { CHarnaisFenetre::Capturer(vue, "VueBatD2S"); });
    f.ButtonAjouterDansRapportClick();
    EXPECT_FALSE(fs::exists(Image()));

    const std::string rtf = LireRapport();
    EXPECT_EQ(Compter(rtf, "\\pngblip"), 2);
    const size_t titre = Position(rtf, Texte("RTF_033"));
    const size_t resultats = Position(rtf, Texte("RTF_031"));
    const size_t local = Position(rtf, Texte("LIB_DimensionLocal", "40,0", "20,0", "6,0"));
    const size_t parole = Position(rtf, Texte("RTF_034", std::string("Reference")));
    const size_t niveaux = Position(rtf, Texte("RTF_035", "50,0", "50,0", "50,0", "50,0", "50,0", "50,0", "50,0"));
    const size_t d2s = Position(rtf, Texte("LIB_ValeurD2S", std::string("6,3"), Texte("LIB_dB")));
    const size_t notes = Position(rtf, Texte("RTF_026"));
    ASSERT_NE(titre, std::string::npos);
    ASSERT_NE(notes, std::string::npos);
    EXPECT_LT(titre, resultats);
    EXPECT_LT(resultats, rtf.rfind("\\pngblip"));
    EXPECT_LT(rtf.rfind("\\pngblip"), local);
    EXPECT_LT(local, parole);
    EXPECT_LT(parole, niveaux);
    EXPECT_LT(niveaux, d2s);
    EXPECT_LT(d2s, Position(rtf, Texte("LIB_ValeurLpA4m", std::string(), std::string()).substr(0, 9)));
    EXPECT_LT(d2s, notes);
}

// The chart went into the report through a picture file beside the project: where that file
// could not be written (the project's folder gone), the page lost its chart. It goes from memory;
// only the building picture, which is written there, is left out.
TEST_F(VueBatParole, LeGrapheSansLeDossierDuProjet) {
    AjouterCasD2S({1, 2, 4, 8}, [](double d) { return 70 - 6.34 * std::log2(d); });
    m_Hote.Base += "_absent/projet";
    TResultatD2S f;
    Montrer(f);
    Accepter<TVueBatD2S>();
    f.ButtonAjouterDansRapportClick();
    const std::string rtf = LireRapport();
    EXPECT_EQ(Compter(rtf, "\\pngblip"), 1);
    EXPECT_LT(Position(rtf, Texte("RTF_031")), rtf.find("\\pngblip"));
}

// A chart grown with its window goes into the report 8 cm high and no wider than the text
// between the margins; the chart on screen keeps its layout.
TEST_F(VueBatParole, GrapheAgranditDansLaLargeurDuTexte) {
    AjouterCasD2S({1, 2, 4, 8}, [](double d) { return 70 - 6.34 * std::log2(d); });
    TResultatD2S f;
    Montrer(f);
    CHarnaisFenetre::RedimensionnerCommeLUtilisateur(f, QSize(1600, 1000));
    f.ChartD2S->replot();
    const QRect trace = f.ChartD2S->axisRect()->rect();
    Accepter<TVueBatD2S>();
    f.ButtonAjouterDansRapportClick();
    EXPECT_EQ(f.ChartD2S->axisRect()->rect(), trace);

    const std::string rtf = LireRapport();
    const size_t image = rtf.rfind("\\pict");
    ASSERT_NE(image, std::string::npos);
    auto nombre = [&](const char* mot) { return std::atof(rtf.c_str() + rtf.find(mot, image) + std::strlen(mot)); };
    const double echelle = nombre("\\picscalex") / 100;
    EXPECT_LE(nombre("\\picwgoal") * echelle, CDocRtf::kLargeurTexte);
    EXPECT_NEAR(nombre("\\pichgoal") * echelle / 1440 * 2.54, 8, 0.2);   // the scale is a whole percentage
}

// One cell: CalculerD2S fails and its figures are left out; the rest of the page is written.
TEST_F(VueBatParole, PageD2SSansDroite) {
    AjouterCasD2S({3}, [](double) { return 60.0; });
    TResultatD2S f;
    Montrer(f);
    Accepter<TVueBatD2S>();
    f.ButtonAjouterDansRapportClick();
    const std::string rtf = LireRapport();
    EXPECT_NE(Position(rtf, Texte("RTF_034", std::string("Reference"))), std::string::npos);
    EXPECT_EQ(Position(rtf, Texte("LIB_ValeurD2S", std::string(), std::string()).substr(0, 5)), std::string::npos);
}

// STI: the chart and the figures in order, "Femme", Eyring times with their source's name.
TEST_F(VueBatParole, PageSTI) {
    AjouterCasD2S({1, 2, 4}, [](double d) { return 60 - 6 * std::log2(d); });
    TResultatSTI f;
    Montrer(f);
    f.RadioButtonFemme->click();
    f.RadioButtonTrEyring->click();
    Accepter<TVueBatSTI>([](TVueBatSTI& vue) {
        EXPECT_FALSE(vue.Figures().Homme);
        EXPECT_EQ(vue.Figures().SourceTr, 3);
        EXPECT_EQ(vue.Figures().Tr.size(), 7u);
    });
    f.ButtonAjouterDansRapportClick();
    EXPECT_FALSE(fs::exists(Image()));

    const std::string rtf = LireRapport();
    EXPECT_EQ(Compter(rtf, "\\pngblip"), 2);
    size_t p = Position(rtf, Texte("RTF_040"));
    for (const std::string& texte :
         {Texte("RTF_031"), Texte("RTF_034", std::string("Normale")), Texte("RTF_044"),
          Texte("RTF_041", std::string("Bureau")), Texte("RTF_035", "35,0", "35,0", "35,0", "35,0", "35,0", "35,0", "35,0"),
          Texte("RTF_042", "Eyring", "1,000", "1,100", "1,200", "1,300", "1,400", "1,500", "1,600")}) {
        SCOPED_TRACE(texte);
        ASSERT_NE(p, std::string::npos);
        const size_t suivant = Position(rtf, texte, p);
        EXPECT_NE(suivant, std::string::npos);
        p = suivant;
    }
}

// DN: the grid row by row under its heading, in 9 points, the header row alone underlined; then
// the figures, typed times without a source name.
TEST_F(VueBatParole, PageDN) {
    m_Projet->SetTypeCalculAcoustique(CALCUL_DN);
    EcrireFichiers({});
    AjouterCasDN(2);
    TResultatDN f;
    Montrer(f);
    f.EditsTr[0]->setText("0,8");
    Accepter<TVueBatDN>([](TVueBatDN& vue) { EXPECT_EQ(vue.Figures().SourceTr, 0); });
    f.ButtonAjouterDansRapportClick();
    EXPECT_FALSE(fs::exists(Image()));

    const std::string rtf = LireRapport();
    EXPECT_EQ(Compter(rtf, "\\pngblip"), 1);
    EXPECT_EQ(Compter(rtf, "\\fs18\\ql\\ul\n"), TResultatDN::kNbColonnes);
    EXPECT_EQ(Compter(rtf, "\\fs18\\ql\n"), 2 * TResultatDN::kNbColonnes);
    const size_t titre = Position(rtf, Texte("RTF_046"));
    const size_t grille = Position(rtf, Texte("RTF_045"), titre);
    const size_t entete = Position(rtf, Texte("LIB_CelluleSTI"), grille);
    const size_t homme = Position(rtf, Texte("RTF_043"), entete);
    ASSERT_NE(titre, std::string::npos);
    ASSERT_NE(entete, std::string::npos);
    EXPECT_NE(homme, std::string::npos);
    EXPECT_NE(Position(rtf, Texte("RTF_042", "", "0,800", "0,625", "0,750", "0,875", "1,000", "1,125", "1,250"), homme),
              std::string::npos);
}

// The DN grid in the report: each column on a stop of its own, so "Att. globale (dB)" no longer
// runs past its stop and pushes "STI" one stop right of its values; the stops end with the grid.
TEST_F(VueBatParole, GrilleDNSurSesTabulations) {
    m_Projet->SetTypeCalculAcoustique(CALCUL_DN);
    EcrireFichiers({});
    AjouterCasDN(3);
    TResultatDN f;
    Montrer(f);
    Accepter<TVueBatDN>();
    f.ButtonAjouterDansRapportClick();

    const SDocumentRtf document = AnalyserRtf(LireRapport());
    int rangees = 0;
    std::vector<double> colonnes;
    for (const SParagrapheRtf& p : document.Corps) {
        const std::vector<double> debuts = DebutsCellules(p, document.Deftab);
        if (debuts.size() < 2) {
            EXPECT_TRUE(p.Tabulations.empty());   // the text after the grid
            continue;
        }
        ++rangees;
        if (colonnes.empty()) colonnes = debuts;
        EXPECT_EQ(debuts, colonnes) << "row " << rangees;
        EXPECT_LE(debuts.back(), CDocRtf::kLargeurTexte);
    }
    EXPECT_EQ(rangees, 4);
    EXPECT_EQ(colonnes.size(), static_cast<size_t>(TResultatDN::kNbColonnes));
}

// A field that does not read: a box, no view, nothing written.
TEST_F(VueBatParole, ChampInvalideAucuneVue) {
    m_Projet->SetTypeCalculAcoustique(CALCUL_DN);
    AjouterCasDN(2);
    TResultatDN f;
    Montrer(f);
    f.EditsTr[2]->setText("x");
    f.ButtonAjouterDansRapportClick();
    EXPECT_EQ(Boites().size(), 1u);
    EXPECT_EQ(Compter(LireRapport(), "\\page"), 0);
}

// The office sample's D2S calculation run by the built engine with few rays, its results read
// into the current project, with the installation's speech and ambient noises; the report
// started as the main window starts it.
class PagesDuBureau : public VueBatParole {
protected:
    void SetUp() override {
        VueBatParole::SetUp();
        // The page header and footer the report starts with, which take their room on every page.
        m_Rapport.EcrireEntete();
        m_Rapport.EcrirePiedDePage();
        ASSERT_EQ(CBdd::Instance()->LireBruitsDeParole(CheminParoles()), 1);
        std::unique_ptr<CProjet> bureau;
        std::string erreur;
        int ligne = 0;
        ASSERT_EQ(CProjet::ChargerNouveau(HALVANE_SOURCES "/samples/bureau.hvn", bureau, erreur, ligne), 1) << erreur;
        m_Courant.reset();
        m_Projet = std::move(bureau);
        m_Courant.emplace(m_Projet.get());
        const std::string base = GetBaseCalcul(m_Hote.Base + ".hvn", CALCUL_D2S);
        ASSERT_EQ(CalculerEssai(*m_Projet, CALCUL_D2S, base, 1500, m_Harnais.Racine() + "/moteur"), 0);
        ASSERT_EQ(LireResultatsCasDeCalcul(*m_Projet, base + ".sou", false), 1);
        CBdd::Liberer();   // the windows read the installation's again
    }
};

// The D2S and STI pages of the office, each with a short comment, hold on one page each: the
// building, the chart, the figures and the comment, as the decay and Tr pages do; before, the
// comment, or the ambient noise, the times and the comment, spilled alone onto a page of their own.
TEST_F(PagesDuBureau, PagesD2SEtSTISurUnePageChacune) {
    const QString commentaire = QString::fromUtf8("Postes du plateau ouvert.\nLes cloisons basses restent à étudier.");
    {
        TResultatD2S f;
        Montrer(f);
        f.MemoCommentaires->setPlainText(commentaire);
        Accepter<TVueBatD2S>();
        f.ButtonAjouterDansRapportClick();
    }
    {
        TResultatSTI f;
        Montrer(f);
        f.MemoCommentaires->setPlainText(commentaire);
        Accepter<TVueBatSTI>();
        f.ButtonAjouterDansRapportClick();
    }
    {
        // A comment longer than what is left of the page goes on over the next.
        TResultatD2S f;
        Montrer(f);
        f.MemoCommentaires->setPlainText(commentaire.repeated(12));
        Accepter<TVueBatD2S>();
        f.ButtonAjouterDansRapportClick();
    }
    const std::string rtf = LireRapport();
    // The figures are there.
    ASSERT_NE(Position(rtf, Texte("LIB_ValeurD2S", std::string(), std::string()).substr(0, 5)), std::string::npos);
    ASSERT_NE(Position(rtf, Texte("RTF_041", std::string("Bureau"))), std::string::npos);
    // Before the first page break: the report's empty start; then the D2S and the STI pages.
    EXPECT_EQ(PagesParPartie(rtf), (std::vector<int>{1, 1, 1, 2}));
}

}  // namespace
