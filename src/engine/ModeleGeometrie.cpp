/*
 * Fills and completes plane records: stores their vertices and edge flags, applies the limits of
 * their nature, normalises their equations and pairs the faces of screens. The steps share one
 * record, so their order matters: edge flags must be stored before the nature rules read them, and
 * vertices before the pairing sums them. Pairing takes the whole table, because a twin is found by
 * its position in it.
 */
#include "engine/ModeleGeometrie.h"

#include <cmath>

#include "platform/Cp1252.h"

bool CContrainteCalcul::Contient(double x, double y, double z) const {
    return xmin <= x && x <= xmax && ymin <= y && y <= ymax && zmin <= z && z <= zmax;
}

// A box without thickness on an axis, such as zmin = zmax = 3, holds no point here, while Contient
// still accepts z = 3.
bool CContrainteCalcul::ContientStrictement(double x, double y, double z) const {
    return xmin < x && x < xmax && ymin < y && y < ymax && zmin < z && z < zmax;
}

bool NatureAvecSommets(int nature) {
    return nature == npEcran || nature == npVolume || nature == npEcranDiffractant ||
           nature == npVolumeDiffractant;
}

bool NatureFaceEcran(int nature) { return nature == npEcran || nature == npEcranDiffractant; }

// The static strings keep the returned pointers valid after the call; the literals returned
// directly have no accents and need no conversion.
const char* TexteNaturePlan(int nature) {
    // In code page 1252 for the listing, converted once: the text is echoed for every plane.
    static const std::string surfaceEcran = Utf8VersCp1252("incluant surface/écran");
    static const std::string ecran =
        Utf8VersCp1252("écran non diffractant ou écran diffractant avec inhibition de la diffraction");
    static const std::string profile = Utf8VersCp1252("profilé");
    static const std::string puitLumiere = Utf8VersCp1252("Puit de lumière");
    switch (nature) {
    case npMurLocal: return "mur du local";
    case npSurfaceMur: return "incluant surface/mur du local";
    case npSurfaceEcran: return surfaceEcran.c_str();
    case npEcran: return ecran.c_str();
    case npVolume: return "volume non diffractant ou volume diffractant avec inhibition de la diffraction";
    case npProfile: return profile.c_str();
    case npEcranDiffractant: return "Ecran diffractant";
    case npVolumeDiffractant: return "Volume diffractant";
    case npPuitLumiere: return puitLumiere.c_str();
    default: return "non reconnu !";
    }
}

bool DefinirArete(CPlanCalcul& plan, int k, int drapeau, const double debut[3], const double fin[3]) {
    if (k < 0 || k > 3) return false;
    // When edges are stored in the order 0 to 3, vertices 1 to 3 keep the start of their own edge,
    // written over the previous edge's end, and vertex 0 keeps the end of edge 3.
    const int suivant = (k + 1) % 4;
    plan.arete[k] = drapeau;
    plan.sommetx[k] = debut[0];
    plan.sommety[k] = debut[1];
    plan.sommetz[k] = debut[2];
    plan.sommetx[suivant] = fin[0];
    plan.sommety[suivant] = fin[1];
    plan.sommetz[suivant] = fin[2];
    return true;
}

void AppliquerReglesNature(CPlanCalcul& plan) {
    if (plan.nature == npVolumeDiffractant) {
        plan.diffraction = 0;
        plan.transparence = 0;
    }
    // Applies to every nature: a plane whose edges were never stored still has four zero flags and
    // loses its diffraction.
    if (plan.arete[0] == 0 && plan.arete[1] == 0 && plan.arete[2] == 0 && plan.arete[3] == 0)
        plan.diffraction = 0;
}

bool NormaliserEquation(CPlanCalcul& plan) {
    const double norme = std::sqrt(plan.coef[0] * plan.coef[0] + plan.coef[1] * plan.coef[1] +
                                   plan.coef[2] * plan.coef[2]);
    // A d that is not finite is refused too, before any division. For example, 0, 0, 2, 6 has
    // length 2 and becomes 0, 0, 1, 3.
    if (!std::isfinite(norme) || !(norme > 0) || !std::isfinite(plan.coef[3])) return false;
    for (double& c : plan.coef) c /= norme;
    return true;
}

double EcartEquation(const CPlanCalcul& plan, double x, double y, double z) {
    return plan.coef[0] * x + plan.coef[1] * y + plan.coef[2] * z - plan.coef[3];
}

CPlanCalcul PlanLimiteZone(int axe, double position) {
    CPlanCalcul plan;
    // A single coefficient of 1 already makes a unit normal, so this equation needs no
    // normalising.
    if (axe >= 0 && axe <= 2) plan.coef[axe] = 1;
    plan.coef[3] = position;
    return plan;
}

void LierFacesEcrans(std::vector<CPlanCalcul>& plans) {
    const int n = static_cast<int>(plans.size());
    bool faceOuverte = false;
    for (int i = 0; i < n; ++i) {
        CPlanCalcul& plan = plans[i];
        plan.jumeau = i;
        if (!NatureFaceEcran(plan.nature)) continue;
        if (faceOuverte) {
            // Second face: the pair was opened by the record before it.
            plan.jumeau = i - 1;
            for (int a = 0; a < 3; ++a) plan.ecartjumeau[a] = -plans[i - 1].ecartjumeau[a];
            faceOuverte = false;
        } else if (i + 1 < n) {
            // First face: the vector toward its twin, vertex sums of the twin minus its own.
            const CPlanCalcul& autre = plans[i + 1];
            plan.jumeau = i + 1;
            const double* propres[3] = {plan.sommetx, plan.sommety, plan.sommetz};
            const double* siens[3] = {autre.sommetx, autre.sommety, autre.sommetz};
            for (int a = 0; a < 3; ++a) {
                double sommeAutre = 0, sommePropre = 0;
                for (int k = 0; k < 4; ++k) sommeAutre += siens[a][k];
                for (int k = 0; k < 4; ++k) sommePropre += propres[a][k];
                // Four vertices are summed, so a twin shifted by 0.1 m along x gives 0.4 here, and
                // the second face then takes -0.4.
                plan.ecartjumeau[a] = sommeAutre - sommePropre;
            }
            faceOuverte = true;
        }
    }
}
