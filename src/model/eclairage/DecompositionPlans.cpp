#include "model/eclairage/DecompositionPlans.h"

#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/projet/CProjet.h"

namespace {

// The plane's reference rectangle with the face's cell counts; false when it cannot be framed.
bool RectangleDeFace(const CPlan& plan, int face, Rectangle3D& rectangle) {
    CCoinsPlan coins;
    if (plan.GetRectangleRepere(coins) != 1) return false;
    for (int k = 0; k < 4; ++k) rectangle.Coins[k] = coins[k];
    const CProprieteEclairage* propriete = face >= 0 ? plan.GetProprieteEclairage(face) : nullptr;
    rectangle.NbCellulesU = propriete ? propriete->GetNX() : 0;
    rectangle.NbCellulesV = propriete ? propriete->GetNY() : 0;
    return true;
}

// A hole whose corners are the plane's first four vertices.
Rectangle3D TrouDe(const CPlan& ouverture) {
    Rectangle3D trou;
    const std::vector<CPoint3D>& s = ouverture.GetSommets();
    for (int k = 0; k < 4 && k < static_cast<int>(s.size()); ++k) trou.Coins[k] = s[k];
    return trou;
}

}  // namespace

void AjouterTrousFenetres(const CProjet& projet, const CPlan& plan, std::vector<Rectangle3D>& trous) {
    for (int i = 0; i < projet.GetNbFenetres(); ++i) {
        const CPlanSurfaceRectangulaireFenetre* fenetre = projet.GetFenetre(i);
        if (fenetre->GetPlanDuLocal() == &plan && fenetre->GetNbSommets() >= 4) trous.push_back(TrouDe(*fenetre));
    }
}

void DecomposerPlanDuLocalRectangles(const CProjet& projet, const CPlanDuLocal& plan, std::vector<Rectangle3D>& pieces,
                                     bool puits, bool fenetres) {
    pieces.clear();
    Rectangle3D rectangle;
    if (!RectangleDeFace(plan, 0, rectangle)) return;
    std::vector<Rectangle3D> trous;
    // Skylight openings come first; they join here with the skylight classes.
    static_cast<void>(puits);
    if (fenetres) AjouterTrousFenetres(projet, plan, trous);
    DecouperRectangleHorsTrous(rectangle, trous, pieces);
}

void DecomposerPlanRectangles(const CProjet& projet, const CPlan& plan, int face, bool ouvertures,
                              std::vector<Rectangle3D>& pieces) {
    pieces.clear();
    Rectangle3D rectangle;
    if (!RectangleDeFace(plan, face, rectangle)) return;
    std::vector<Rectangle3D> trous;
    // Only a horizontal rectangular screen is pierced, by chimney skylights that stand no higher
    // than it; those openings join here with the skylight classes.
    static_cast<void>(ouvertures && projet.EstEcranRectangulaireHorizontal(&plan));
    DecouperRectangleHorsTrous(rectangle, trous, pieces);
}
