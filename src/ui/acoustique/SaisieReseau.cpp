/*
 * Checks what was typed for a point or a regular grid of points, and lays out the grid's edits.
 * Each check reads its fields in a fixed order, stops at the first fault, shows one message and
 * answers -1; 1 means that all the values passed. VerifierReseau fills a local grid and copies it
 * out at the end, so a refused grid leaves the caller's one untouched, while the position and
 * diameter checks write their outputs as they read.
 */
#include "ui/acoustique/SaisieReseau.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/TFormHalvane.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "ui/commun/OutilsDialogue.h"

namespace {

// The constant -1 lets a check show its message and fail in a single return.
int Refuser(const char* cle) {
    TFormHalvane::Message(Texte(cle));
    return -1;
}

}  // namespace

// Indices start at 0. With counts 2, 3 and 4, the point (1, 2, 3) gives (1 * 3 + 2) * 4 + 3 + 1 =
// 24, the last number. The cast comes first so that the products are computed in 64 bits.
std::int64_t SReseau::Rang(int i, int j, int k) const {
    return (static_cast<std::int64_t>(i) * Nombre[1] + j) * Nombre[2] + k + 1;
}

std::int64_t SReseau::Etendue() const {
    std::int64_t produit = 1;
    // Counts of 5, 1 and 3 give 4 * 1 * 2 = 8; a single count of 0 or less brings the product to
    // 0.
    for (int nombre : Nombre) produit *= nombre <= 0 ? 0 : std::max(nombre - 1, 1);
    return produit;
}

int VerifierPosition(TFormHalvane& fenetre, const SChampsPosition& champs, double& x, double& y, double& h) {
    QLineEdit* edits[] = {champs.X, champs.Y, champs.H};
    double* valeurs[] = {&x, &y, &h};
    for (int i = 0; i < 3; ++i)
        if (!fenetre.LireReelSaisi(edits[i], *valeurs[i], champs.ClesNonReel[i])) return -1;
    return 1;
}

bool ReseauVide(const SChampsReseau& champs) {
    for (int axe = 0; axe < 3; ++axe)
        if (!champs.Delta[axe]->text().isEmpty() || !champs.Nombre[axe]->text().isEmpty()) return false;
    return true;
}

int VerifierReseau(TFormHalvane& fenetre, const SChampsReseau& champs, SReseau& reseau) {
    SReseau lu;
    // An axis left empty keeps one point and no spacing; it counts 0 in the sign test below.
    std::array<int, 3> signe{0, 0, 0};
    for (int axe = 0; axe < 3; ++axe) {
        // An axis with only one of its two fields filled is not skipped: the read of the empty one
        // refuses it.
        if (champs.Delta[axe]->text().isEmpty() && champs.Nombre[axe]->text().isEmpty()) continue;
        if (!fenetre.LireReelSaisi(champs.Delta[axe], lu.Delta[axe], champs.ClesDelta[axe])) return -1;
        if (!TryStrToInt(TexteDe(champs.Nombre[axe]), lu.Nombre[axe])) return Refuser(champs.ClesNombre[axe]);
        signe[axe] = lu.Nombre[axe];
    }
    // Signs are tested once all the axes are read, so an unreadable z count is reported before a
    // negative x count.
    for (int axe = 0; axe < 3; ++axe)
        if (signe[axe] < 0) return Refuser(champs.ClesNegatif[axe]);
    reseau = lu;
    return 1;
}

int VerifierDiametre(QLineEdit* edit, const CProjet& projet, double& diametre) {
    const double courant = CCelluleAcoustique::GetDiametreCourant();
    auto refuser = [edit, courant](const char* cle) {
        edit->setText(VersQ(FloatToStr(courant)));
        return Refuser(cle);
    };
    if (!TryStrToFloat(TexteDe(edit), diametre)) return refuser("MSG_ERR_231");
    // A size the cells cannot take (beyond the table's bounds) is refused as a wrong diameter.
    if (diametre <= 0 || !CCelluleAcoustique::DiametreValide(diametre)) return refuser("MSG_ERR_232");
    // The building is tested only for a real change: retyping the current diameter passes wherever
    // the receivers stand.
    if (!EgaliteReels(diametre, courant, kToleranceValeurs) && !projet.RecepteursDansBatiment(diametre))
        return refuser("MSG_ERR_233");
    return 1;
}

void DisposerReseau(QGridLayout& grille, int ligne, const SChampsReseau& champs, const std::array<QLabel*, 3>& deltas,
                    const std::array<QLabel*, 3>& nombres) {
    for (int axe = 0; axe < 3; ++axe) {
        grille.addWidget(deltas[axe], ligne + axe, 0);
        grille.addWidget(champs.Delta[axe], ligne + axe, 1);
        grille.addWidget(nombres[axe], ligne + axe, 2);
        grille.addWidget(champs.Nombre[axe], ligne + axe, 3);
        champs.Delta[axe]->setMinimumWidth(70);
        champs.Nombre[axe]->setMinimumWidth(50);
    }
}
