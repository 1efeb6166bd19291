// The report views of the decay and Tr windows, writing into a report in a temporary folder
// that is read back. The project's base path lies in that folder, so a picture left behind
// shows there.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <string>
#include <vector>

#include "charts/Canvas3D.h"
#include "core/CLangue.h"
#include "platform/TexteQt.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "results/FenetresIndicateurs.h"
#include "results/acoustique/TResultatDecroissance.h"
#include "results/acoustique/TResultatTr.h"
#include "results/acoustique/TVueBatDecroissance.h"
#include "results/acoustique/TVueBatTr.h"

namespace {

namespace fs = std::filesystem;

class VueBat : public FenetreIndicateurTest {
protected:
    VueBat() {
        auto zone = std::make_unique<CZoneDeDecroissance>();
        zone->SetPosition(5, 5, 1);
        zone->SetDirections(true, false, false, false);
        zone->GenererCellules();
        for (int j = 0; j < zone->GetNbCellulesXPlus(); ++j)
            zone->GetCellule(DIRECTION_X_PLUS, j)->SetNiveaux(std::vector<float>(8, 80.0f - 3 * j));
        EXPECT_EQ(m_Projet->AjouterZoneDeDecroissance(std::move(zone)), 1);
        auto tr = std::make_unique<CTypeCalculAcoustiqueTr>();
        tr->SetPosition(20, 10, 1.5);
        CCellulesAcoustiques cellules;
        cellules.push_back(std::make_unique<CCelluleAcoustique>());
        cellules.back()->SetCentre(30, 12, 1.5);
        cellules.back()->DimensionnerTr(7);
        for (int k = 0; k < 7; ++k) cellules.back()->SetTr(k, 0.5f);
        tr->SetCellules(std::move(cellules));
        EXPECT_EQ(m_Projet->AjouterCalculTr(std::move(tr)), 1);
        OuvrirRapport();
    }
    std::string Image() const { return m_Hote.Base + ".png"; }
};

TEST_F(VueBat, PageDeDecroissance) {
    TResultatDecroissance fenetre;
    fenetre.show();
    fenetre.MemoCommentaires->setPlainText(QString::fromUtf8("Première ligne\nSeconde ligne"));
    // The window's button opens the view; the script picks the XY plane and clicks OK.
    m_Harnais.Script().AjouterModal([](QDialog& dialogue) {
        auto& vue = dynamic_cast<TVueBatDecroissance&>(dialogue);
        vue.show();
        vue.RadioButtonXY->click();
        CHarnaisFenetre::Capturer(vue, "VueBatDecroissance");
        vue.ButtonOK->click();
        return vue.ModalResult();
    });
    fenetre.ButtonAjouterDansRapportClick();
    EXPECT_FALSE(fs::exists(Image())) << "the chart's picture is left beside the project";

    const std::string rtf = LireRapport();
    const size_t page = rtf.find("\\page");
    const size_t titre = rtf.find(Rtf(Texte("RTF_027")));
    const size_t vue = rtf.find(Rtf(Texte("RTF_028")));
    const size_t resultats = rtf.find(Rtf(Texte("RTF_031")));
    const size_t commentaires = rtf.find(Rtf(Texte("RTF_026")));
    ASSERT_NE(page, std::string::npos);
    ASSERT_NE(commentaires, std::string::npos);
    EXPECT_LT(page, titre);
    EXPECT_LT(titre, vue);
    EXPECT_LT(vue, rtf.find("\\pngblip"));
    // The building picture, then the chart after the results heading.
    EXPECT_EQ(Compter(rtf, "\\pngblip"), 2);
    EXPECT_LT(resultats, rtf.rfind("\\pngblip"));
    EXPECT_LT(rtf.rfind("\\pngblip"), commentaires);
    EXPECT_LT(commentaires, rtf.find(Rtf("Premi\xe8re ligne")));
    EXPECT_NE(rtf.find("Seconde ligne"), std::string::npos);
}

TEST_F(VueBat, PagesDeTrParPlan) {
    TResultatTr fenetre;
    fenetre.show();
    struct Cas {
        QRadioButton* TVueBatIndicateur::*radio;
        const char* cle;
    };
    const Cas cas[] = {{&TVueBatIndicateur::RadioButton3D, "RTF_004"},
                       {&TVueBatIndicateur::RadioButtonXY, "RTF_028"},
                       {&TVueBatIndicateur::RadioButtonYZ, "RTF_029"},
                       {&TVueBatIndicateur::RadioButtonZX, "RTF_030"}};
    for (const Cas& c : cas) {
        TVueBatTr vue(&fenetre);
        vue.show();
        (vue.*c.radio)->click();
        vue.ButtonOKClick();
        if (c.radio == &TVueBatIndicateur::RadioButtonYZ) CHarnaisFenetre::Capturer(vue, "VueBatTr");
    }
    EXPECT_TRUE(fs::exists(Image())) << "the building picture stays beside the project";

    // Four pages, each with its view heading in turn; an empty memo writes no comments.
    const std::string rtf = LireRapport();
    EXPECT_EQ(Compter(rtf, "\\page"), 4);
    EXPECT_EQ(Compter(rtf, "\\pngblip"), 4);
    size_t position = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.cle);
        const size_t page = rtf.find("\\page", position);
        const size_t cle = rtf.find(Rtf(Texte(c.cle)), page);
        ASSERT_NE(cle, std::string::npos);
        EXPECT_LT(cle, rtf.find("\\pngblip", page));
        position = cle;
    }
    EXPECT_EQ(rtf.find(Rtf(Texte("RTF_026"))), std::string::npos);
    // The table: one receiver row, then the means.
    EXPECT_NE(rtf.find("0,500 s"), std::string::npos);
    EXPECT_NE(rtf.find(Rtf(Texte("RTF_047"))), std::string::npos);
}

// The Tr table across the page: its header and rows are table rows whose cells share the text
// width between the page's margins, and each heading fits its cell. Written with tabs, the
// header ran past the right margin and "Octave 6" wrapped to a line of its own.
TEST_F(VueBat, TableauTrDansLaLargeurDeLaPage) {
    TResultatTr fenetre;
    fenetre.show();
    TVueBatTr vue(&fenetre);
    vue.show();
    vue.ButtonOKClick();
    const std::string rtf = LireRapport();

    auto nombre = [&rtf](const std::string& mot, size_t depuis = 0) {
        const size_t p = rtf.find(mot, depuis);
        return p == std::string::npos ? -1 : std::atoi(rtf.c_str() + p + mot.size());
    };
    const int largeurTexte = nombre("\\paperw") - nombre("\\margl") - nombre("\\margr");
    // The cell edges of each row, and each row's cell texts.
    std::vector<std::vector<int>> bords;
    std::vector<std::vector<std::string>> textes;
    for (size_t ligne = rtf.find("\\trowd"); ligne != std::string::npos; ligne = rtf.find("\\trowd", ligne + 1)) {
        const size_t fin = rtf.find("\\row", ligne);
        bords.emplace_back();
        for (size_t p = rtf.find("\\cellx", ligne); p < fin; p = rtf.find("\\cellx", p + 1)) bords.back().push_back(nombre("\\cellx", p));
        textes.emplace_back();
        for (size_t p = rtf.find("\\ql\n", ligne); p < fin; p = rtf.find("\\ql\n", p + 1))
            textes.back().push_back(rtf.substr(p + 4, rtf.find('\n', p + 4) - p - 4));
    }
    // The header, the receiver, the means and the standard deviations.
    const int octaves = m_Projet->GetNbCas() - 1;
    ASSERT_EQ(bords.size(), 4u);
    ASSERT_EQ(textes[0].size(), static_cast<size_t>(octaves + 2));
    EXPECT_EQ(textes[0].back(), Texte("LIB_NoOctave", octaves));
    EXPECT_EQ(textes[1][2], "0,500 s");
    EXPECT_EQ(textes[2][0], Rtf(Texte("RTF_039")));
    for (const std::vector<int>& b : bords) EXPECT_EQ(b, bords[0]);
    EXPECT_LE(bords[0].back(), largeurTexte);

    // Each heading in the report's 10 pt type is narrower than its cell between the gaps. The
    // font that stands in for Times New Roman here is no narrower than it.
    QFont police("Times New Roman");
    police.setPixelSize(200);   // 10 pt = 200 twips
    const QFontMetricsF mesures(police);
    for (size_t i = 0; i < textes[0].size(); ++i) {
        const std::string& titre = i < 2 ? Texte(i ? "RTF_038" : "RTF_037") : Texte("LIB_NoOctave", static_cast<int>(i) - 1);
        const double largeur = mesures.horizontalAdvance(VersQ(titre));
        const int cellule = bords[0][i] - (i ? bords[0][i - 1] : 0) - 2 * CDocRtf::kEcartCellule;
        EXPECT_LE(largeur, cellule) << titre;
    }
}

TEST_F(VueBat, AnnulerNEcritRien) {
    TResultatTr fenetre;
    fenetre.show();
    m_Harnais.Script().AjouterModal([](QDialog& dialogue) {
        auto& vue = dynamic_cast<TVueBatTr&>(dialogue);
        vue.show();
        vue.ButtonAnnuler->click();
        return vue.ModalResult();
    });
    fenetre.ButtonAjouterDansRapportClick();
    EXPECT_EQ(Compter(LireRapport(), "\\page"), 0);
}

}  // namespace
