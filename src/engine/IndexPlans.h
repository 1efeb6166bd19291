#pragma once
// The nearest-plane searches of the ray tracer, and the index that makes them fast.
//
// A search looks, among plane records not marked in CTEST, for the one ahead of the ray at the
// least distance: k = n·direction (pushed to ±1e-4 at least, so that a grazing ray keeps a finite
// distance), t = (d − n·start) / k; a plane behind the ray, or at its start (t ≤ kDistanceMinimale),
// is marked; equal distances keep
// the lower index; a screen face is seen only by rays travelling from it toward its twin. The scan
// over every record (ChercherPlanProche, engine/TraceurRayons.h) is the reference. CIndexPlans
// gives the same distance, index and cosine to the last bit, and the same effect of the marks on
// every later search of the step, from two structures:
//  - the planes grouped by their normal (same bits) and sorted by d: within a group t is a
//    monotonic function of d, so the nearest plane ahead is a binary search away;
//  - a bounding-volume hierarchy over the boxes of the constrained planes: the tracer keeps a
//    constrained plane only when its hit point lies strictly inside its box, so the ray passes
//    through that box.
// The distances are computed by the same inline expressions in both searches, so that both give
// the same bits.
//
// One thread. Nothing allocates once the index is built.
#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

#include "engine/ModeleGeometrie.h"

struct CModeleCalcul;

// Best distance a plane search starts from; a ray that meets no plane keeps it.
constexpr double kDistanceAucunPlan = 1000000.0;
// Smallest |n·direction| used for a distance and a reflection (grazing rays).
constexpr double kCosinusMin = 1e-4;
// A plane met nearer than this to the ray's start is not met: it is treated as behind the ray.
// A ray leaves a reflection from a point on the plane; a coplanar plane there (a neighbouring
// panel whose box overlaps the one just left) is then found at a distance that is only the
// rounding of that point, and would turn the ray out of the room. That rounding is a few units in
// the last place of coordinates of a few tens of metres (1e-14 m) over a cosine of at least 1e-4:
// 1e-10 m at most. No real path between two planes is anywhere near 1e-9 m.
constexpr double kDistanceMinimale = 1e-9;

// n·v for a normal n (the first three coefficients of an equation).
inline double ProduitNormale(const double n[3], const double v[3]) { return n[0] * v[0] + n[1] * v[1] + n[2] * v[2]; }

// The cosine k of a search: n·direction, at least 1e-4 away from 0 (+1e-4 for exactly 0).
inline double CosinusRecherche(const double n[3], const double direction[3]) {
    const double k = ProduitNormale(n, direction);
    return k < 0 ? std::min(k, -kCosinusMin) : std::max(k, kCosinusMin);
}

// The distance t of a search to the plane n·x = d, with nDepart = n·start and k its cosine.
inline double DistanceRecherche(double d, double nDepart, double k) { return (d - nDepart) / k; }

// A screen face is seen only by rays travelling from it toward its twin.
inline bool FaceEcranCachee(const CPlanCalcul& plan, const double direction[3]) {
    return NatureFaceEcran(plan.nature) && ProduitNormale(plan.ecartjumeau, direction) <= 0;
}

// True when the tracer, holding the nearest unconstrained plane at dp, the nearest zone-limit
// plane at dz and a constrained plane at dc, takes the constrained plane and tests its box.
inline bool ChoixContraint(double dp, double dz, double dc) {
    return !(dz < dp && dz < dc) && !(dp <= dz && dp <= dc) && dc <= dz && dc < dp;
}

// True when constrained plane `plan` has no box, or when start + t × direction is not strictly
// inside it: the tracer then rejects the plane.
bool HorsContrainte(const CModeleCalcul& modele, int plan, const double depart[3], const double direction[3],
                    double t);

class CIndexPlans {
public:
    // Builds the index of the model's plane records (equations normalised, boxes read). Called
    // again for another model or changed planes; it keeps its buffers, so that building the same
    // model again allocates nothing.
    void Construire(const CModeleCalcul& modele);

    // Start of a step: clears the CTEST marks (one increment) and forgets the step's searches.
    void DebuterEtape(CModeleCalcul& modele);

    // ChercherPlanProche over the unconstrained planes [nbconts, nbplans). The tracer searches
    // them once per step, so the planes behind the ray need no mark.
    void ChercherNonContraint(const CModeleCalcul& modele, const double depart[3], const double direction[3],
                              double& meilleure, int& index, double& cosinus) const;

    // The tracer's constrained search [0, nbconts) with its box rule folded in (dp and dz: the
    // unconstrained and zone-limit distances the tracer holds). The tracer searches and, while it
    // would test the plane found (ChoixContraint) and the hit point lies outside that plane's box,
    // marks the plane and searches again. This gives where that ends, with the same distance,
    // index and cosine: the nearest plane kept in its box among those the tracer would test;
    // otherwise the nearest one it would not test now (its box is tested later, from where the ray
    // then stands, if ever); otherwise nothing (meilleure and index untouched, cosinus that of the
    // last plane rejected). Through the index it marks nothing: it keeps the step's constrained
    // searches and takes a plane as marked when one of them would have marked it (behind the ray,
    // or rejected). A scanned range (BalaieContraints) marks those planes as the tracer would. The
    // ray keeps its direction through the step; the tracer moves its start only along it, at zone
    // limits.
    void ChercherContraint(CModeleCalcul& modele, const double depart[3], const double direction[3], double dp,
                           double dz, double& meilleure, int& index, double& cosinus);

    // ChercherPlanProche over the zone-limit records [nbplans, PLAN.size()), marks included.
    void ChercherLimite(CModeleCalcul& modele, const double depart[3], const double direction[3], double& meilleure,
                        int& index, double& cosinus) const;

    // True when a range is small enough for the plain scan to beat the index: the range is then
    // scanned (the reference search itself, over a compact copy of the equations).
    bool BalaieContraints() const { return m_BalayerContraints; }
    bool BalaieNonContraints() const { return m_BalayerNonContraints; }

private:
    // What a scan reads of a plane record, packed together.
    struct CPlanChaud {
        double n[4];         // the equation
        double ecart[3];     // ecartjumeau
        bool ecran;          // a screen face (seen from one side only)
    };
    // ChercherContraint by the scan over the constrained range (at most 64 planes), with the
    // distances of its last scan when the start and the direction are the same.
    void BalayerContraints(CModeleCalcul& modele, const double depart[3], const double direction[3], double dp,
                           double dz, double& meilleure, int& index, double& cosinus);
    // ChercherPlanProche over [premier, fin) of `modele`; the planes behind the ray are marked in
    // `marques` when given (the model itself).
    void Balayer(const CModeleCalcul& modele, CModeleCalcul* marques, int premier, int fin, const double depart[3],
                 const double direction[3], double& meilleure, int& index, double& cosinus) const;

    // The planes of one range grouped by normal, each group sorted by d then index. The planes
    // of equal d, a block [debutBloc, finBloc) of Plans, are at the same distance from any ray.
    struct CPlanTrie {
        double d;
        int plan;
        int debutBloc, finBloc;
    };
    struct CGroupe {
        double n[3];
        int debut, fin;  // in Plans
    };
    struct CGroupes {
        std::vector<CGroupe> Groupes;
        std::vector<CPlanTrie> Plans;
    };
    // A node of the hierarchy: its box (the boxes below it, widened by m_Marge); a leaf holds
    // Entrees [premier, premier + nombre); an inner node has its first child next to it.
    struct CNoeud {
        double min[3], max[3];
        int premier, nombre, droite;
    };
    struct CEntree {
        int plan;
        double min[3], max[3];
    };
    // The ray as the box test takes it.
    struct CRayonArbre {
        double depart[3], inverse[3];
        bool plat[3];     // no motion along the axis worth a box test
        bool exhaustif;   // start too far for the widening to cover rounding: every box is visited
    };
    // A constrained search made in the current step and what it gave.
    struct CRecherche {
        double depart[3];
        double dp, dz, meilleure;  // its arguments
        double t;                  // distance found, meilleure when none
        int index;                 // plane found, past every index when none
    };
    struct CMeilleur;

    void ConstruireGroupes(const CModeleCalcul& modele, int premier, int fin, CGroupes& groupes);
    int ConstruireNoeud(int debut, int fin);
    bool Coupe(const CNoeud& noeud, const CRayonArbre& rayon, double borne, double& entree) const;
    // In a group [debut, fin) of planes at k and n·start, the first position counted in growing t
    // of the planes ahead for which auDela holds (it holds from some distance on).
    template <class AuDela>
    static int PremierAuDela(const std::vector<CPlanTrie>& plans, int debut, int fin, double nDepart, double k,
                             AuDela auDela);
    // Nearest valid plane of the groups ahead of the ray for which auDela holds.
    template <class AuDela, class Valide>
    void ParcourirGroupes(const CGroupes& groupes, const double depart[3], const double direction[3], AuDela auDela,
                          Valide valide, CMeilleur& meilleur) const;
    // The cosine of the last constrained plane the tracer's search rejects, when it finds none.
    template <class AuDela, class Valide>
    void DernierRejete(const double depart[3], const double direction[3], double meilleure, AuDela auDela,
                       Valide valide, double& cosinus) const;
    // Whether one of the step's constrained searches would have marked the plane (k its cosine).
    bool MarqueParRecherches(const CPlanCalcul& plan, int index, double k) const;

    int m_NbPlans = 0, m_NbContraints = 0;
    CGroupes m_NonContraints, m_Contraints;
    std::vector<CEntree> m_Entrees;
    std::vector<CNoeud> m_Noeuds;
    double m_Marge = 0, m_PorteeMax = 0;
    std::vector<CRecherche> m_Recherches;  // room for every search a step can make
    std::size_t m_NombreRecherches = 0;
    std::vector<int> m_Tri;                // building work table
    std::vector<CPlanChaud> m_Chauds;      // every record, for the scans
    // The scanned constrained range: the distances and cosines of its planes from the last
    // scan's start and direction (t then k, plane by plane), and its screen faces.
    std::vector<double> m_Distances;
    std::vector<int> m_Ecrans;
    std::vector<double> m_Colonnes;   // a, b, c, d of the constrained planes, one column after another
    // The constrained planes' boxes, for HorsBoite.
    struct CBoite {
        double min[3] = {kNaN, kNaN, kNaN}, max[3] = {kNaN, kNaN, kNaN};
    };
    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    std::vector<CBoite> m_Boites;
    // HorsContrainte for a constrained plane of the scanned range, from m_Boites.
    bool HorsBoite(int plan, const double depart[3], const double direction[3], double t) const {
        const CBoite& b = m_Boites[plan];
        const double x = depart[0] + t * direction[0], y = depart[1] + t * direction[1],
                     z = depart[2] + t * direction[2];
        return !(b.min[0] < x && x < b.max[0] && b.min[1] < y && y < b.max[1] && b.min[2] < z && z < b.max[2]);
    }
    double m_DepartBalaye[3] = {0, 0, 0}, m_DirectionBalayee[3] = {0, 0, 0};
    bool m_BalayageValide = false;
    bool m_BalayerContraints = false, m_BalayerNonContraints = false;
};
