// The acoustic map added to a report open in a temporary folder, under the test host: the
// project picture once, the headings, the pictures' heights, the comments, the picture files.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "charts/CSerieBulles.h"
#include "core/CDocRtf.h"
#include "core/CLangue.h"
#include "results/CartographieTest.h"
#include "support/LectureRapport.h"

namespace fs = std::filesystem;

namespace {

class CartographieRapport : public Cartographie {
protected:
    void SetUp() override {
        Cartographie::SetUp();
        m_Dossier = m_Harnais.Racine();
        ASSERT_FALSE(m_Dossier.empty());
        fs::create_directory(m_Dossier + "/tmp");
        m_TmpAvant = qgetenv("TMPDIR");
        qputenv("TMPDIR", QByteArray::fromStdString(m_Dossier + "/tmp"));
        // The main window's picture form writes the project picture and marks it written.
        m_Hote.Document = &m_Rapport;
        m_Hote.DessinProjet = [this] {
            m_Rapport.EcrireTexte("PROJET", 0, {});
            m_Projet->SetDessinDansRapportAcoustique(true);
        };
        Rouvrir();
    }
    void TearDown() override {
        if (m_TmpAvant.isNull()) qunsetenv("TMPDIR");
        else qputenv("TMPDIR", m_TmpAvant);
        Cartographie::TearDown();
    }
    // A new report, when the last one was closed.
    void Rouvrir() {
        if (!m_Rapport.EstOuvert()) {
            ASSERT_EQ(m_Rapport.Ouvrir(m_Dossier + "/rapport.rtf", false), 1);
        }
    }
    // The report closed and read back; no page break in it follows an open paragraph.
    std::string Fermer() {
        EXPECT_EQ(m_Rapport.Fermer(), 1);
        std::ifstream flux(m_Dossier + "/rapport.rtf", std::ios::binary);
        const std::string rtf(std::istreambuf_iterator<char>(flux), {});
        EXPECT_EQ(PagesSurParagrapheOuvert(rtf), std::vector<std::string>{});
        return rtf;
    }
    // What the report holds after the last page break.
    std::vector<std::string> DernierePage() {
        const std::vector<std::string> tout = Contenu(Fermer());
        auto page = std::find(tout.rbegin(), tout.rend(), "PAGE");
        return {page.base(), tout.end()};
    }
    static bool Tient(const std::vector<std::string>& elements, const std::string& element) {
        return std::find(elements.begin(), elements.end(), element) != elements.end();
    }
    std::vector<std::string> Images(const std::vector<std::string>& elements) {
        std::vector<std::string> images;
        for (const std::string& e : elements)
            if (e.rfind("IMG:", 0) == 0) images.push_back(e.substr(4));
        return images;
    }

    std::string m_Dossier;
    QByteArray m_TmpAvant;
    CDocRtf m_Rapport;
};

// The first map brings the project picture before its page break; the second only the map. The
// file is RTF with one PNG per map, and no picture file stays behind.
TEST_F(CartographieRapport, DessinDuProjetUneFois) {
    Sources(2);
    Cellule(5, 5, 1.2, {40, 30});
    auto& f = Ouvrir();
    f.CheckBoxVue2D->setChecked(false);
    f.ButtonAjouterDansRapportClick();
    f.ButtonAjouterDansRapportClick();
    EXPECT_EQ(m_Hote.Compte("MontrerDessinProjet"), 1);
    EXPECT_TRUE(fs::is_empty(m_Dossier + "/tmp"));
    const std::string rtf = Fermer();
    EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u);
    const std::vector<std::string> c = Contenu(rtf);
    ASSERT_GE(c.size(), 2u);
    // The project picture's paragraph ends before the map's page.
    EXPECT_EQ(c[0], "T:PROJET");
    EXPECT_EQ(c[1], "PAR");
    EXPECT_EQ(c[2], "PAGE");
    EXPECT_EQ(std::count(c.begin(), c.end(), "PAGE"), 2);
    EXPECT_EQ(std::count(c.begin(), c.end(), "T:PROJET"), 1);
    EXPECT_EQ(Images(c).size(), 2u);
    EXPECT_EQ(c[3], "T:" + Rtf(Texte("RTF_013")));
    EXPECT_EQ(c[4], "T:" + Rtf(Texte("RTF_015")));
    EXPECT_EQ(c[5], "T:" + Rtf(Texte("RTF_016")));
    EXPECT_EQ(c[6], "T:1,200");  // the cut as the list shows it, decimal comma
    EXPECT_EQ(m_Harnais.Messages().size(), 0u);
}

// Which sources, and the attenuations above 0 of the ticked ones.
TEST_F(CartographieRapport, SourcesEtAttenuations) {
    const struct {
        const char* nom;
        std::vector<int> cochees;
        const char* att2;
        const char* att5;
        std::string sources;
        std::string attenuations;   // empty: no attenuation paragraph
    } cas[] = {
        {"all, none attenuated", {1, 2, 3, 4, 5}, "0", "0", Texte("RTF_019"), ""},
        {"2 and 5, 5 attenuated by 3", {2, 5}, "0", "3", Texte("RTF_022", "2, 5"), "5[3]"},
        {"a negative attenuation is not listed", {2, 5}, "-1", "3", Texte("RTF_022", "2, 5"), "5[3]"},
        {"one source", {4}, "0", "0", Texte("RTF_020", 4), ""},
        {"none", {}, "0", "0", Texte("RTF_021"), ""},
    };
    Sources(5);
    Cellule(5, 5, 1.2, {40, 30, 30, 30, 30});
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Rouvrir();
        auto& f = Ouvrir();
        for (int n = 1; n <= 5; ++n) Cocher(f, n, std::find(c.cochees.begin(), c.cochees.end(), n) != c.cochees.end());
        f.LigneSource(2)->setText(3, c.att2);
        f.LigneSource(5)->setText(3, c.att5);
        f.ButtonAjouterDansRapportClick();
        const std::vector<std::string> page = DernierePage();
        EXPECT_TRUE(Tient(page, "T:" + Rtf(c.sources)));
        const bool paragraphe = std::any_of(page.begin(), page.end(), [](const std::string& e) {
            return e.rfind("T:" + Rtf(Texte("RTF_023")), 0) == 0;
        });
        EXPECT_EQ(paragraphe, !c.attenuations.empty());
        if (paragraphe) {
            EXPECT_TRUE(Tient(page, "T:" + Rtf(Texte("RTF_023")) + c.attenuations));
        }
    }
}

// The band, the A-weighted total or the case.
TEST_F(CartographieRapport, BandeOuCas) {
    Sources(1);
    Cellule(5, 5, 1.2, {40});
    auto& f = Ouvrir();
    f.ComboCasOctave->setCurrentIndex(3);
    f.ComboCasOctaveChange();
    f.ButtonAjouterDansRapportClick();
    EXPECT_TRUE(Tient(DernierePage(), "T:" + Rtf(Texte("RTF_025", "1000 " + Texte("LIB_Hz")))));

    Rouvrir();
    f.ComboCasOctave->setCurrentIndex(7);
    f.ComboCasOctaveChange();
    f.ButtonAjouterDansRapportClick();
    EXPECT_TRUE(Tient(DernierePage(), "T:" + Rtf(Texte("RTF_024"))));

    m_Projet->SetTypeAnalyse(ANALYSE_CAS);
    m_Projet->SetNbCas(3);
    Rouvrir();
    auto& g = Ouvrir();
    g.ComboCasOctave->setCurrentIndex(2);
    g.ComboCasOctaveChange();
    g.ButtonAjouterDansRapportClick();
    EXPECT_TRUE(Tient(DernierePage(), "T:" + Rtf(Texte("RTF_032", "3"))));
}

// Two pictures 10 cm high with the 2-D view and comments (11 cm without comments), then the
// comments; the map alone 15 cm for a wide building, 20 cm for a tall section.
TEST_F(CartographieRapport, HauteurDesImages) {
    const struct {
        const char* nom;
        bool vue2D;
        const char* commentaires;
        bool section;
        std::vector<std::string> images;
    } cas[] = {
        {"2-D view and comments", true, "Ligne 1\nLigne 2", false, {"10", "10"}},
        {"2-D view, no comment", true, "", false, {"11", "11"}},
        {"20 x 10 m in XY", false, "", false, {"15"}},
        {"a section 5 m wide, 10 m high", false, "", true, {"20"}},
    };
    Sources(1);
    Cellule(1, 1, 1, {40});
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Rouvrir();
        auto& f = Ouvrir();
        GrapheDeConception(f);
        if (c.section) {
            f.RadioButtonYZ->setChecked(true);
            f.RadioButtonYZClick();
            f.EditHorizMax->setText("5");
            f.EditVertMax->setText("10");
            f.ButtonAppliquerAxesClick();
            ASSERT_EQ(f.MargeDroite(), 56);
        }
        f.CheckBoxVue2D->setChecked(c.vue2D);
        f.MemoCommentaires->setPlainText(c.commentaires);
        f.ButtonAjouterDansRapportClick();
        const std::vector<std::string> page = DernierePage();
        EXPECT_EQ(Images(page), c.images);
        if (*c.commentaires) {
            const std::vector<std::string> fin(page.end() - 6, page.end());
            EXPECT_EQ(fin, (std::vector<std::string>{"T:" + Rtf(Texte("RTF_026")), "PAR", "T:Ligne 1", "PAR",
                                                     "T:Ligne 2", "PAR"}));
        }
        // The chart is back as the user had it.
        EXPECT_TRUE(f._CellulesSerie->visible());
    }
}

// A grown window's map goes in as the map of the default size: the same picture, as high on
// the page. The chart on screen is then placed for its own size again.
TEST_F(CartographieRapport, FenetreAgrandie) {
    Sources(1);
    Cellule(1, 1, 1, {40});
    auto& f = Ouvrir();
    // A section 5 m wide and 10 m high, 20 cm high at the default size.
    f.RadioButtonYZ->setChecked(true);
    f.RadioButtonYZClick();
    f.EditHorizMax->setText("5");
    f.EditVertMax->setText("10");
    f.ButtonAppliquerAxesClick();
    f.CheckBoxVue2D->setChecked(false);
    CHarnaisFenetre::RedimensionnerCommeLUtilisateur(f, QSize(1600, 1000));
    f.Cartographie->replot();
    const int droite = f.MargeDroite();
    const QRect trace = f.Cartographie->axisRect()->rect();
    ASSERT_NE(droite, 56) << "the grown chart's margins are those of the default size";

    f.ButtonAjouterDansRapportClick();
    EXPECT_EQ(f.MargeDroite(), droite);
    EXPECT_EQ(f.Cartographie->axisRect()->rect(), trace);
    const std::string rtf = Fermer();
    const size_t image = rtf.rfind("\\pict");
    ASSERT_NE(image, std::string::npos);
    EXPECT_EQ(std::atoi(rtf.c_str() + rtf.find("\\picw", image) + 5), 610);
    EXPECT_EQ(std::atoi(rtf.c_str() + rtf.find("\\pich", image) + 5), 480);
    const std::vector<std::string> tout = Contenu(rtf);
    EXPECT_EQ(Images({std::find(tout.rbegin(), tout.rend(), "PAGE").base(), tout.end()}),
              std::vector<std::string>{"20"});
}

// The map's picture went through a temporary file whose name crossed the code page conversion:
// with a temporary folder named with accents, or with none usable, the picture was missing from
// the report. It goes from memory, whatever the temporary folder.
TEST_F(CartographieRapport, ImageQuelQueSoitLeDossierTemporaire) {
    Sources(1);
    Cellule(5, 5, 1.2, {40});
    const std::string accents = m_Dossier + "/\xC3\x89t\xC3\xA9 \xC5\xBB\xC3\xB3\xC5\x82w \xE6\x97\xA5\xE6\x9C\xAC";
    fs::create_directory(accents);
    std::ofstream(m_Dossier + "/fichier") << "x";
    for (const std::string& temporaire : {accents, m_Dossier + "/fichier"}) {
        SCOPED_TRACE(temporaire);
        qputenv("TMPDIR", QByteArray::fromStdString(temporaire));
        Rouvrir();
        auto& f = Ouvrir();
        f.CheckBoxVue2D->setChecked(true);
        f.ButtonAjouterDansRapportClick();
        EXPECT_EQ(m_Harnais.Messages().size(), 0u);
        const std::vector<std::string> page = DernierePage();
        EXPECT_EQ(Images(page), (std::vector<std::string>{"11", "11"}));
        EXPECT_TRUE(Tient(page, "T:" + Rtf(Texte("RTF_019"))));
    }
    EXPECT_TRUE(fs::is_empty(accents)) << "no file left in the temporary folder";
}

}  // namespace
