/*
 * Turns a plane face into a list of rectangles that avoids its openings. Each entry point frames
 * the plane as one reference rectangle carrying the face's cell counts, collects the openings that
 * apply as four-cornered holes, and hands both to DecouperRectangleHorsTrous. Room planes are
 * pierced by the skylights and windows attached to them, other planes only by chimney skylights
 * passing through a horizontal screen.
 */
#include "model/eclairage/DecompositionPlans.h"

#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/groupes/CGroupePuitsDeLumiereCheminee.h"
#include "model/projet/CProjet.h"

namespace {

// The plane's reference rectangle with the face's cell counts; false when it cannot be framed.
bool RectangleDeFace(const CPlan& plan, int face, Rectangle3D& rectangle) {
    CCoinsPlan coins;
    if (plan.GetRectangleRepere(coins) != 1) return false;
    for (int k = 0; k < 4; ++k) rectangle.Coins[k] = coins[k];
    // A negative face asks for no property; like a face without one, it gets 0 cells in both
    // directions.
    const CProprieteEclairage* propriete = face >= 0 ? plan.GetProprieteEclairage(face) : nullptr;
    rectangle.NbCellulesU = propriete ? propriete->GetNX() : 0;
    rectangle.NbCellulesV = propriete ? propriete->GetNY() : 0;
    return true;
}

// A hole whose corners are the plane's first four vertices.
Rectangle3D TrouDe(const CPlan& ouverture) {
    Rectangle3D trou;
    const std::vector<CPoint3D>& s = ouverture.GetSommets();
    // With fewer than four vertices the remaining corners would keep their initial values, so
    // callers check the count before using the hole.
    for (int k = 0; k < 4 && k < static_cast<int>(s.size()); ++k) trou.Coins[k] = s[k];
    return trou;
}

}  // namespace

void AjouterTrousFenetres(const CProjet& projet, const CPlan& plan, std::vector<Rectangle3D>& trous) {
    for (int i = 0; i < projet.GetNbFenetres(); ++i) {
        // Attachment is decided by address, so a copy of the plane, even with identical corners,
        // collects no holes.
        const CPlanSurfaceRectangulaireFenetre* fenetre = projet.GetFenetre(i);
        if (fenetre->GetPlanDuLocal() == &plan && fenetre->GetNbSommets() >= 4) trous.push_back(TrouDe(*fenetre));
    }
}

void AjouterTrousPuits(const CProjet& projet, const CPlan& plan, std::vector<Rectangle3D>& trous) {
    for (int i = 0; i < projet.GetNbGroupes(); ++i) {
        // The cast gives null for groups that are not skylights, hence the test on puits before
        // anything else.
        const auto* puits = dynamic_cast<const CGroupePuitsDeLumiere*>(projet.GetGroupe(i));
        if (puits && puits->EstCalculable() && puits->GetPlanDuLocal() == &plan &&
            puits->GetOuverture()->GetNbSommets() >= 4)
            trous.push_back(TrouDe(*puits->GetOuverture()));
    }
}

void DecomposerPlanDuLocalRectangles(const CProjet& projet, const CPlanDuLocal& plan, std::vector<Rectangle3D>& pieces,
                                     bool puits, bool fenetres) {
    // Cleared before framing, so a plane that cannot be framed leaves an empty list and not the
    // caller's previous pieces.
    pieces.clear();
    Rectangle3D rectangle;
    if (!RectangleDeFace(plan, 0, rectangle)) return;
    std::vector<Rectangle3D> trous;
    // Skylight holes go in before window holes; keep this order, since the hole list is part of
    // what makes two decompositions match.
    if (puits) AjouterTrousPuits(projet, plan, trous);
    if (fenetres) AjouterTrousFenetres(projet, plan, trous);
    DecouperRectangleHorsTrous(rectangle, trous, pieces);
}

void DecomposerPlanRectangles(const CProjet& projet, const CPlan& plan, int face, bool ouvertures,
                              std::vector<Rectangle3D>& pieces) {
    pieces.clear();
    Rectangle3D rectangle;
    if (!RectangleDeFace(plan, face, rectangle)) return;
    std::vector<Rectangle3D> trous;
    // Only a horizontal rectangular screen is pierced, by the chimney skylights whose well stands
    // no higher than it; their openings are taken at the screen's height.
    if (ouvertures && projet.EstEcranRectangulaireHorizontal(&plan)) {
        // The screen is horizontal, so one corner gives the height of the whole rectangle.
        const double z0 = rectangle.Coins[0].z;
        for (int i = 0; i < projet.GetNbGroupes(); ++i) {
            const auto* cheminee = dynamic_cast<const CGroupePuitsDeLumiereCheminee*>(projet.GetGroupe(i));
            // With a screen at z0 = 3, a well height of 2.5 or exactly 3 pierces it, while 3.5 is
            // skipped.
            if (!cheminee || !cheminee->EstCalculable() || cheminee->GetHauteurPuits() > z0 ||
                cheminee->GetOuverture()->GetNbSommets() < 4)
                continue;
            Rectangle3D trou = TrouDe(*cheminee->GetOuverture());
            // Brings the hole into the screen's plane by changing z alone: a corner at (1, 2, 4)
            // becomes (1, 2, 3) for z0 = 3.
            for (CPoint3D& coin : trou.Coins) coin.z = z0;
            trous.push_back(trou);
        }
    }
    DecouperRectangleHorsTrous(rectangle, trous, pieces);
}
