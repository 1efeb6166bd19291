// Saving a text table as a rich-text document, and copying it whole: the bytes of the documents
// written before the save was made fast, a cancelled save, and a copy refused from its size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/CDocRtf.h"
#include "core/CLangue.h"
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
