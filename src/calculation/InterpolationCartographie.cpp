#include "calculation/InterpolationCartographie.h"

#include <climits>
#include <cmath>

#include "model/acoustique/CCelluleAcoustique.h"
#include "model/projet/CProjet.h"

namespace {

// Points per quad side, both ends included: three per cell diameter of pitch, plus six. 0 when
// the pitch gives no usable count.
int NombreSubdivisions(double pas, double diametre) {
    const double n = std::trunc((pas / diametre + 2) * 3);
    return std::isfinite(n) && n >= 2 && n <= INT_MAX ? static_cast<int>(n) : 0;
}

}  // namespace

int InterpolerCartographieAcoustique(const CProjet& projet, int nbLignes, int nbColonnes, double y0, double x0,
                                     double pasY, double pasX, const std::vector<double>& niveaux,
                                     double& sousPasX, double& sousPasY, std::vector<double>& ordonnees,
                                     std::vector<double>& abscisses, std::vector<double>& valeurs) {
    const int type = projet.GetTypeCalculAcoustique();
    const double e = CCelluleAcoustique::GetDiametre(type < kNbTypesCalcul ? type : CALCUL_PROPAGATION);
    if (nbLignes < 1 || nbColonnes < 1 || !(e > 0)) return -1;
    const long long nbCellules = static_cast<long long>(nbLignes) * nbColonnes;
    if (static_cast<long long>(niveaux.size()) < nbCellules) return -1;
    const int ny = NombreSubdivisions(pasY, e);
    const int nx = NombreSubdivisions(pasX, e);
    if (nx == 0 || ny == 0) return -1;

    sousPasX = nbColonnes == 1 ? e : pasX / (nx - 1);
    sousPasY = nbLignes == 1 ? e : pasY / (ny - 1);

    for (long long i = 0; i < nbCellules; ++i) {
        const int t = static_cast<int>(i / nbColonnes);
        const int u = static_cast<int>(i % nbColonnes);
        const bool derniereLigne = t == nbLignes - 1;
        const bool derniereColonne = u == nbColonnes - 1;

        // The quad that starts at this cell: the cell, the next of its row, the one of the next
        // row and the diagonal one. The last row and column start none, nor does a single cell.
        double L00 = niveaux[static_cast<size_t>(i)], L01 = 0, L10 = 0, L11 = 0;
        if (nbLignes == 1 && !derniereColonne) {
            L01 = niveaux[static_cast<size_t>(i + 1)];
        } else if (nbColonnes == 1 && !derniereLigne) {
            L10 = niveaux[static_cast<size_t>(i + nbColonnes)];
        } else if (!derniereLigne && !derniereColonne) {
            L01 = niveaux[static_cast<size_t>(i + 1)];
            L10 = niveaux[static_cast<size_t>(i + nbColonnes)];
            L11 = niveaux[static_cast<size_t>(i + nbColonnes + 1)];
        } else {
            continue;
        }

        // A side shared with the next quad is left to that quad; the grid's far sides come from
        // the last quads. A single row or column keeps its far side out altogether.
        const double Y = y0 + t * pasY;
        const double X = x0 + u * pasX;
        for (int j = 0; j < nx; ++j) {
            if (j == nx - 1 && u != nbColonnes - 2) continue;
            double haut = L00, bas = L10;
            if (nbColonnes != 1) {
                haut = L00 + (L01 - L00) * j / (nx - 1);
                bas = L10 + (L11 - L10) * j / (nx - 1);
            }
            for (int k = 0; k < ny; ++k) {
                if (k == ny - 1 && t != nbLignes - 2) continue;
                valeurs.push_back(nbLignes == 1 ? haut : haut + (bas - haut) * k / (ny - 1));
                ordonnees.push_back(Y + k * sousPasY);
                abscisses.push_back(j * sousPasX + X);
            }
        }
    }
    return 1;
}
