// The lighting map added to a report open in a temporary folder, under the test host: the
// project picture and the site once, the headings, the surfaces line, the views, the pictures'
// heights, the averaged files, and a picture that cannot be made.
#include <QPlainTextEdit>
#include <QRadioButton>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "calculation/MoyenneEclairements.h"
#include "charts/CLegendePalette.h"
#include "core/CDocRtf.h"
#include "core/CLangue.h"
#include "model/eclairage/CLocalisation.h"
#include "model/geometrie/CPlanEcran.h"
#include "model/groupes/CGroupeProfile.h"
#include "model/groupes/CGroupeVolume.h"
#include "results/CarteEclairageTest.h"
#include "support/DossierTemporaire.h"
#include "support/LectureRapport.h"

namespace fs = std::filesystem;

namespace {

class CarteEclairageRapportTest : public CarteEclairageTest {
protected:
    void SetUp() override {
        CarteEclairageTest::SetUp();
        m_Dossier = m_Temporaire.Texte();
        fs::create_directory(m_Dossier + "/tmp");
        m_TmpAvant = qgetenv("TMPDIR");
        qputenv("TMPDIR", QByteArray::fromStdString(m_Dossier + "/tmp"));
        ASSERT_EQ(m_Rapport.Ouvrir(m_Dossier + "/rapport.rtf", false), 1);
        m_Hote.Document = &m_Rapport;
        m_Hote.DessinProjet = [this] {
            m_Rapport.EcrireTexte("PROJET", 0, {});
            m_Projet->SetDessinDansRapportEclairage(true);
        };
        m_Hote.DessinProjetCompact = [this] { m_Rapport.EcrireTexte("COMPACT", 0, {}); };
        RemplirPlanDeTravail();
        Choisir({Face(PlanDeTravail())});
    }
    void TearDown() override {
        if (m_TmpAvant.isNull()) qunsetenv("TMPDIR");
        else qputenv("TMPDIR", m_TmpAvant);
        GetCartographiesMoyennees().clear();
        CarteEclairageTest::TearDown();
    }
    void Naturel() {
        m_Projet->SetTypeEclairage(ECLAIRAGE_NATUREL);
        auto site = std::make_unique<CLocalisation>();
        site->SetVille("Lyon");
        site->SetLatitude(45.5);
        site->SetTypeDeCiel(2);
        site->SetJour(21);
        site->SetMois(6);
        site->SetAnnee(2024);
        m_Projet->SetLocalisation(std::move(site));
        CCelluleEclairage* c = PlanDeTravail();
        c->SetNiveauxEclairageNaturel(RESULTAT_CIEL, Grille(c->GetNbX(), c->GetNbY(), [](int, int) { return 300.0; }));
    }
    // The report closed and read back; no page break in it follows an open paragraph.
    std::vector<std::string> Lire() {
        EXPECT_EQ(m_Rapport.Fermer(), 1);
        std::ifstream flux(m_Dossier + "/rapport.rtf", std::ios::binary);
        const std::string rtf(std::istreambuf_iterator<char>(flux), {});
        EXPECT_EQ(PagesSurParagrapheOuvert(rtf), std::vector<std::string>{});
        return Contenu(rtf);
    }
    static bool Tient(const std::vector<std::string>& e, const std::string& t) {
        return std::find(e.begin(), e.end(), t) != e.end();
    }
    static std::vector<std::string> Images(const std::vector<std::string>& e) {
        std::vector<std::string> images;
        for (const std::string& x : e)
            if (x.rfind("IMG:", 0) == 0) images.push_back(x.substr(4));
        return images;
    }
    static std::string T(const std::string& texte) { return "T:" + Rtf(texte); }

    CDossierTemporaire m_Temporaire{"rapport_eclairage"};
    std::string m_Dossier;
    QByteArray m_TmpAvant;
    CDocRtf m_Rapport;
};

// The first map of a natural project with a site: the project block, the nine site lines, the
// page break, the heading and the result kind; the second starts with its page break. No
// picture file stays behind.
TEST_F(CarteEclairageRapportTest, ProjetEtSiteUneFois) {
    Naturel();
    auto& f = OuvrirCarte();
    EXPECT_TRUE(f.RadioButton2DEclair->isChecked());
    f.ButtonAjouterDansRapportEclairClick();
    f.ButtonAjouterDansRapportEclairClick();
    const std::vector<std::string> e = Lire();
    const std::vector<std::string> attendu = {T("PROJET"), "PAR", T("Lyon"), "PAR", T(Texte("RTF_057") + "45,5"), "PAR"};
    ASSERT_GT(e.size(), attendu.size());
    EXPECT_EQ(std::vector<std::string>(e.begin(), e.begin() + 6), attendu);
    EXPECT_TRUE(Tient(e, T(Texte("RTF_060") + "21/6/2024")));
    EXPECT_TRUE(Tient(e, T(Texte("RTF_061") + Texte("RTF_067"))));
    const auto page = std::find(e.begin(), e.end(), "PAGE");
    ASSERT_NE(page, e.end());
    EXPECT_EQ(std::count(e.begin(), page, std::string("PAR")), 10);
    EXPECT_EQ(page[1], T(Texte("RTF_050")));
    EXPECT_EQ(page[2], T(Texte("RTF_068")));
    EXPECT_EQ(page[3], T(Texte("RTF_054")));
    EXPECT_EQ(page[4], "PAR");
    EXPECT_EQ(page[5], T(Texte("LIB_GroupBoxResultats_0")));
    EXPECT_EQ(std::count(e.begin(), e.end(), "PAGE"), 2);
    EXPECT_EQ(std::count(e.begin(), e.end(), T("PROJET")), 1);
    EXPECT_EQ(std::count(e.begin(), e.end(), T("Lyon")), 1);
    EXPECT_EQ(Images(e), (std::vector<std::string>{"11", "11", "11", "11"}));
    EXPECT_TRUE(fs::is_empty(m_Dossier + "/tmp"));
}

// An artificial project: neither site nor result kind; the surfaces line names a volume's third
// face and a screen's back face.
TEST_F(CarteEclairageRapportTest, ArtificielEtLigneDesSurfaces) {
    m_Projet->SetLocalisation(std::make_unique<CLocalisation>());
    CGroupeVolume* volume = nullptr;
    for (int i = 0; i < m_Projet->GetNbGroupes() && !volume; ++i) volume = dynamic_cast<CGroupeVolume*>(m_Projet->GetGroupe(i));
    ASSERT_NE(volume, nullptr);
    CPlanEcran* ecran = m_Projet->GetEcran(0);
    m_Hote.SelectionsCartes = {{volume, volume->Face(2), 2}, {ecran, ecran, 1}};
    auto& f = OuvrirCarte();
    f.RadioButtonAucuneEclair->setChecked(true);
    f.ButtonAjouterDansRapportEclairClick();
    const std::vector<std::string> e = Lire();
    std::string face, cote;
    LibelleFaceVolume(2, face);
    LibelleFaceEcran(1, cote);
    const auto page = std::find(e.begin(), e.end(), "PAGE");
    ASSERT_NE(page, e.end());
    EXPECT_EQ(std::vector<std::string>(page + 1, page + 8),
              (std::vector<std::string>{T(Texte("RTF_050")), T(Texte("RTF_068")), T(Texte("RTF_054")), "PAR", "PAR",
                                        T(Texte("RTF_055") + volume->GetNom() + " " + face + ", " + ecran->GetNom() +
                                          " " + cote),
                                        "PAR"}));
    EXPECT_FALSE(Tient(e, T(Texte("RTF_057") + "0")));
}

// The pictures' heights: "Aucune" 16 cm for a wide map, capped at 20 cm for a tall one; "Vue 2D"
// adds an 11 cm view; "Vue 3D" the compact picture of the project.
TEST_F(CarteEclairageRapportTest, VuesEtHauteurs) {
    auto& f = OuvrirCarte();
    f.RadioButtonAucuneEclair->setChecked(true);
    f.ButtonAjouterDansRapportEclairClick();
    f.EditHorizMax->setText("1");
    f.ButtonAppliquerAxesEclairClick();
    f.ButtonAjouterDansRapportEclairClick();
    f.RadioButton3DEclair->setChecked(true);
    f.ButtonAjouterDansRapportEclairClick();
    f.RadioButton2DEclair->setChecked(true);
    f.ButtonAjouterDansRapportEclairClick();
    const std::vector<std::string> e = Lire();
    EXPECT_EQ(Images(e), (std::vector<std::string>{"16", "20", "11", "11", "11"}));
    EXPECT_EQ(std::count(e.begin(), e.end(), T("COMPACT")), 1);
    EXPECT_EQ(m_Hote.Compte("MontrerDessinProjetCompact"), 1);
    // The chart is left as it was.
    EXPECT_TRUE(f._CellulesSerie->visible());
    EXPECT_TRUE(f.Legende->visible());
}

// An averaged map names its result files without their folders; comments follow.
TEST_F(CarteEclairageRapportTest, FichiersMoyennesEtCommentaires) {
    m_Projet->SetNatureCartographie(CARTO_MOYENNE);
    GetCartographiesMoyennees() = {"/resultats/a/essai1.txt", "/resultats/b/essai2.txt"};
    auto& f = OuvrirCarte();
    f.MemoCommentaires->setPlainText("premier\nsecond");
    f.ButtonAjouterDansRapportEclairClick();
    const std::vector<std::string> e = Lire();
    const auto debut = std::find(e.begin(), e.end(), T(Texte("RTF_069")));
    ASSERT_NE(debut, e.end());
    EXPECT_EQ(std::vector<std::string>(debut, debut + 11),
              (std::vector<std::string>{T(Texte("RTF_069")), "PAR", T("essai1.txt"), T(", "), T("essai2.txt"), "PAR",
                                        "PAR", T(Texte("RTF_056")), "PAR", T("premier"), "PAR"}));
}

// A picture that cannot be made, here of a chart left with no area to draw, is said once the
// insertion ends, and only then: the texts are written, without the picture.
TEST_F(CarteEclairageRapportTest, ImageImpossible) {
    auto& f = OuvrirCarte();
    f.RadioButtonAucuneEclair->setChecked(true);
    f.Cartographie->setFixedSize(0, 0);
    f.ButtonAjouterDansRapportEclairClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_ImageRapport")});
    const std::vector<std::string> e = Lire();
    EXPECT_TRUE(Tient(e, T(Texte("RTF_050"))));
    EXPECT_EQ(Images(e), std::vector<std::string>{});
}

// The map's picture went through a temporary file whose name crossed the code page conversion:
// with a temporary folder named with accents, or with none usable, the picture was missing from
// the report. It goes from memory, whatever the temporary folder.
TEST_F(CarteEclairageRapportTest, ImageQuelQueSoitLeDossierTemporaire) {
    const std::string accents = m_Dossier + "/\xC3\x89t\xC3\xA9 \xC5\xBB\xC3\xB3\xC5\x82w \xE6\x97\xA5\xE6\x9C\xAC";
    std::filesystem::create_directory(accents);
    std::ofstream(m_Dossier + "/fichier") << "x";
    for (const std::string& temporaire : {accents, m_Dossier + "/fichier"}) {
        SCOPED_TRACE(temporaire);
        qputenv("TMPDIR", QByteArray::fromStdString(temporaire));
        if (!m_Rapport.EstOuvert()) {
            ASSERT_EQ(m_Rapport.Ouvrir(m_Dossier + "/rapport.rtf", false), 1);
        }
        auto& f = OuvrirCarte();
        f.ButtonAjouterDansRapportEclairClick();
        EXPECT_EQ(Montres(), std::vector<std::string>{});
        const std::vector<std::string> e = Lire();
        EXPECT_TRUE(Tient(e, T(Texte("RTF_050"))));
        EXPECT_FALSE(Images(e).empty());
    }
    EXPECT_TRUE(std::filesystem::is_empty(accents)) << "no file left in the temporary folder";
}

}  // namespace
