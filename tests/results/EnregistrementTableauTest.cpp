// Saving a text table as a rich-text document, and copying it whole: the bytes of the documents
// written before the save was made fast, a cancelled save, and a copy refused from its size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/CDocRtf.h"
#include "core/CLangue.h"
#include "core/Services.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/TableauTexte.h"
#include "results/acoustique/CLignesTableau.h"
#include "results/acoustique/CVueLignes.h"
#include "support/FichiersTest.h"
#include "support/HarnaisFenetre.h"

namespace fs = std::filesystem;

namespace {

// A small table holding what the writer treats apart: accents, braces and backslashes, a path's
// character outside the code page, a non-breaking space, a control character, empty cells and
// trailing tabs, a header wider than its column, and a row too wide for the page at 8 points.
CLignesTableau TableauDeReference() {
    CLignesTableau lignes;
    lignes.Ajouter("Titre \xE9t\xE9 {accolades} et \\barre\nSous-titre \x81" "4E2D;.hvn");
    lignes.Ajouter("");
    lignes.Ajouter("Source\tR\xE9" "cepteur\tX (m)\tY (m)\tNiveau tr\xE8s large\t");
    lignes.AjouterRangees(12, [](int r) {
        std::string ligne = std::to_string(r / 4 + 1) + "\t" + std::to_string(r + 1) + "\t";
        ligne += FloatToStrF(r * 1.25 - 3, ffFixed, 6, 3) + "\t" + FloatToStrF(r * 0.8, ffFixed, 6, 3) + "\t";
        ligne += FloatToStrF(60 + r * 3.3, ffFixed, 6, 3) + (r == 5 ? "\xA0" "dB\x01" : "") + "\t";
        return r == 7 ? std::string("\t\t") : ligne;
    });
    lignes.Ajouter("");
    lignes.AjouterRangees(2, [](int r) {
        return r == 0 ? "Total\t" + std::string(20, 'W') + "\t" + std::string(60, 'm') : std::string("fin");
    });
    return lignes;
}

struct SCasReference {
    const char* nom;
    CStyleTexte style;
    TabulationsTableau tabulations;
};
const SCasReference kCasReference[] = {
    {"arial_colonnes", {.Taille = 8, .Police = 1}, TabulationsTableau::ParColonne},
    {"fixe_colonnes", {.Taille = 10, .Fixe = true}, TabulationsTableau::ParColonne},
    {"times_gras_defaut", {.Taille = 10, .Gras = true, .Souligne = true, .Bordure = true}, TabulationsTableau::ParDefaut},
};

std::string CheminReference(const char* nom) {
    return std::string(HALVANE_SOURCES) + "/tests/fixtures/tableaux/" + nom + ".rtf";
}

class EnregistrementTableau : public testing::Test {
protected:
    CHarnaisFenetre m_Harnais;
    CServicesScriptesTest& m_Services = m_Harnais.Etat().Services();
    CDossierTemporaire m_Dossier{"tableau"};
};

}  // namespace

// The documents are those the save wrote when each row was escaped and measured as a text of its
// own, byte for byte.
TEST_F(EnregistrementTableau, MemesOctetsQueLesDocumentsDeReference) {
    const CLignesTableau lignes = TableauDeReference();
    for (const SCasReference& c : kCasReference) {
        SCOPED_TRACE(c.nom);
        const std::string chemin = m_Dossier / (std::string(c.nom) + ".txt");
        m_Services.Script().AjouterFichier(chemin);
        EnregistrerTableau(
            lignes.Nombre(), [&](int i) { return lignes.Ligne(i); }, {}, c.style, c.tabulations);
        EXPECT_TRUE(LireFichierTest(chemin) == LireFichierTest(CheminReference(c.nom)));
    }
}

namespace {

// A table of many rows of numbers, made when read.
CLignesTableau TableauLong(int rangees) {
    CLignesTableau lignes;
    lignes.Ajouter("Source\tCellule\tNiveau");
    lignes.AjouterRangees(rangees, [](int r) {
        return std::to_string(r / 1000 + 1) + "\t" + std::to_string(r + 1) + "\t" + FloatToStrF(40 + r % 517 * 0.1, ffFixed, 6, 3);
    });
    return lignes;
}

}  // namespace

// The save shows its progress over both passes, measuring then writing, up to its end; cancelled
// at any point, it leaves the file the user chose to write over as it was, or no file where there
// was none, no temporary file beside it, and no message but the question asked before.
TEST_F(EnregistrementTableau, ProgressionEtAnnulation) {
    const CLignesTableau lignes = TableauLong(20000);
    const auto ligne = [&](int i) { return lignes.Ligne(i); };
    const CStyleTexte style{.Taille = 8, .Police = 1};
    const std::string attendu = m_Dossier / "attendu.rtf";
    ASSERT_EQ(EcrireTableauRtf(attendu, lignes.Nombre(), ligne, style, TabulationsTableau::ParColonne), 1);
    const std::string chemin = m_Dossier / "niveaux.txt";
    struct Cas {
        const char* nom;
        bool ancien;               // a file is there before
        std::optional<int> annulation;   // the step the user cancels at
    };
    const Cas cas[] = {
        {"jusqu'au bout, sur un fichier", true, std::nullopt},
        {"jusqu'au bout, nouveau fichier", false, std::nullopt},
        {"annulee au debut", true, 0},
        {"annulee en mesurant", true, 300},
        {"annulee en ecrivant", true, 700},
        {"annulee en ecrivant, nouveau fichier", false, 700},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        fs::remove(chemin);
        if (c.ancien) {
            ASSERT_TRUE(EcrireFichierTest(chemin, "ancien contenu"));
        }
        const size_t messages = m_Services.Messages().size(), progressions = m_Services.Script().Progressions().size();
        m_Services.Script().AjouterFichier(chemin);
        if (c.ancien) m_Services.Script().AjouterReponse(IDOK);
        if (c.annulation) m_Services.Script().AjouterAnnulation(*c.annulation);
        EnregistrerTableau(lignes.Nombre(), ligne, {}, style, TabulationsTableau::ParColonne);

        // Nothing said but the question over the old file.
        EXPECT_EQ(m_Services.Messages().size(), messages + (c.ancien ? 1 : 0));
        ASSERT_EQ(m_Services.Script().Progressions().size(), progressions + 1);
        const CServicesScriptes::SProgression& p = m_Services.Script().Progressions().back();
        EXPECT_EQ(p.Texte, Texte("LIB_EnregistrementTableau"));
        ASSERT_FALSE(p.Etapes.empty());
        EXPECT_TRUE(std::is_sorted(p.Etapes.begin(), p.Etapes.end()));
        if (c.annulation) {
            EXPECT_GE(p.Etapes.back(), *c.annulation);
            EXPECT_LT(p.Etapes.back(), p.Maximum);
            if (c.ancien) {
                EXPECT_EQ(LireFichierTest(chemin), "ancien contenu");
            } else {
                EXPECT_FALSE(fs::exists(chemin));
            }
        } else {
            // Steps in the measuring half and in the writing one, then the end.
            EXPECT_TRUE(std::any_of(p.Etapes.begin(), p.Etapes.end(), [&](int e) { return e > 0 && e < p.Maximum / 2; }));
            EXPECT_TRUE(std::any_of(p.Etapes.begin(), p.Etapes.end(), [&](int e) { return e > p.Maximum / 2 && e < p.Maximum; }));
            EXPECT_EQ(p.Etapes.back(), p.Maximum);
            EXPECT_TRUE(LireFichierTest(chemin) == LireFichierTest(attendu));
        }
        // No temporary file left: the folder holds the reference and the user's file alone.
        std::vector<std::string> noms;
        for (const fs::directory_entry& entree : fs::directory_iterator(m_Dossier.Chemin()))
            noms.push_back(entree.path().filename().string());
        std::sort(noms.begin(), noms.end());
        EXPECT_EQ(noms, (c.ancien || !c.annulation ? std::vector<std::string>{"attendu.rtf", "niveaux.txt"}
                                                   : std::vector<std::string>{"attendu.rtf"}));
    }
}

// "Copy" of a selection whose rows are known, from their least length, to pass what the clipboard
// is given is refused at once, no row made; under the bound the copy is the text, exactly.
TEST_F(EnregistrementTableau, CopieRefuseeDAvanceSelonLaLongueurDesRangees) {
    int faites = 0;
    const auto rangees = [&](int nombre, int longueurMin) {
        CLignesTableau lignes;
        lignes.Ajouter("Titre \xE9t\xE9");
        lignes.AjouterRangees(nombre, [&faites, longueurMin](int r) {
            ++faites;
            return std::to_string(r % 10) + "\t" + std::string(static_cast<size_t>(longueurMin), 'x');
        }, longueurMin);
        return lignes;
    };
    {
        // 1.5 million rows of at least 100 characters: 150 million, past 128 million.
        const CLignesTableau lignes = rangees(1500000, 100);
        EXPECT_GT(lignes.LongueurMin(0, lignes.Nombre()), CVueLignes::kCopieMax);
        CVueLignes vue;
        vue.DefinirLignes(&lignes);
        vue.selectAll();
        QApplication::clipboard()->setText("avant");
        EXPECT_FALSE(vue.copy());
        EXPECT_EQ(faites, 0);
        EXPECT_EQ(QApplication::clipboard()->text(), "avant");
        ASSERT_EQ(m_Services.Messages().size(), 1u);
        EXPECT_EQ(m_Services.Messages().back().Texte, Texte("MSG_ERR_CopieTableau", 256));
    }
    {
        const CLignesTableau lignes = rangees(300, 20);
        const std::string texte = lignes.Texte();
        faites = 0;
        EXPECT_LE(lignes.LongueurMin(0, lignes.Nombre()), static_cast<long long>(texte.size()));
        CVueLignes vue;
        vue.DefinirLignes(&lignes);
        vue.DefinirCopieMax(static_cast<qsizetype>(texte.size()));
        vue.selectAll();
        EXPECT_TRUE(vue.copy());
        EXPECT_EQ(faites, 300);
        EXPECT_TRUE(QApplication::clipboard()->text() == VersQ(texte));
    }
}
