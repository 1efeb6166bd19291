#include "model/geometrie/ClipperPolygone.h"

#include <cmath>
#include <utility>

namespace {

constexpr double kToleranceCote = 1e-7;

}  // namespace

int SigneTolerance(double valeur) {
    if (valeur < -kToleranceCote) return -1;
    if (valeur > kToleranceCote) return 1;
    return 0;
}

int ClipperPolygone(std::span<const SPointClip> decoupe, std::span<const SPointClip> sujet,
                    std::vector<SPointClip>& resultat) {
    resultat.clear();
    // Fewer than 3 points on either side bound no area.
    if (decoupe.size() < 3 || sujet.size() < 3) return 0;

    // Two working polygons used alternately: each clipping edge reads one and writes the other.
    std::vector<SPointClip> courant(sujet.begin(), sujet.end());
    std::vector<SPointClip> suivant;
    suivant.reserve(2 * courant.size());

    const SPointClip* a = &decoupe.back();
    for (const SPointClip& b : decoupe) {
        // Side of P against A -> B, positive on the left:
        // (B.x - A.x)(P.y - A.y) - (B.y - A.y)(P.x - A.x), kept in the form below: another
        // arrangement rounds differently and can move a point across the 1e-7 tolerance.
        const double coefY = b.x - a->x;
        const double coefX = a->y - b.y;
        const double c = -a->x * coefX - a->y * coefY;
        auto cote = [&](const SPointClip& p) { return coefY * p.y + coefX * p.x + c; };

        // Walk the edges S -> P of the current polygon, starting from its last point.
        SPointClip s = courant.back();
        double fS = cote(s);
        double dS = std::fabs(fS);
        int sS = SigneTolerance(fS);
        suivant.clear();
        for (const SPointClip& p : courant) {
            const double fP = cote(p);
            const double dP = std::fabs(fP);
            const int sP = SigneTolerance(fP);
            if (sS >= 0) suivant.push_back(s);
            if (sS != 0 && sP != 0 && sP != sS) {
                // Strictly opposite sides, so dS + dP exceeds twice the tolerance.
                SPointClip croisement;
                croisement.x = (dS * p.x + dP * s.x) / (dS + dP);
                croisement.y = (dS * p.y + dP * s.y) / (dS + dP);
                suivant.push_back(croisement);
            }
            s = p;
            dS = dP;
            sS = sP;
        }
        if (suivant.size() < 3) return 0;
        std::swap(courant, suivant);
        a = &b;
    }

    resultat = std::move(courant);
    for (size_t j = 0; j < resultat.size(); ++j) resultat[j].Indice = static_cast<int>(j);
    return 1;
}
