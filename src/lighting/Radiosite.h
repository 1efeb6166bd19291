#pragma once
// Inter-reflections: radiosity over the surfaces of Surface.dat that reflect or transmit light
// (roles 1 and 3), on a mesh of patches of its own, never the output cells. The form factors
// between patches (exact point-to-polygon factors, averaged over the receiving patch when the
// emitting one is near, times the visibility through the ray-casting tree) are computed once;
// the exitances are solved by Gauss-Seidel; any point then gathers the light of every patch. The
// cost grows as patches squared plus points times patches, not as the square of the output cells.
//
// A patch reflects rho of the light reaching its front side, diffusely (a specular record is
// treated as diffuse), and passes tau of the exchanged light, diffusely, out of its back side.
// The direct light's own transmission is straight (the tracer's), so only the exchanged light
// is transmitted here.
#include <vector>

#include "lighting/Geometrie.h"

namespace lumex {

class CTraceur;

// Patches of a run: about this many, whatever the output grids.
inline constexpr int kBudgetPatches = 1500;

struct SOptionsRadiosite {
    int budgetPatches = kBudgetPatches;
    int iterationsMax = 1000;
    double tolerance = 1e-6;  // of the largest exitance
};

struct SPatch {
    SPolygone polygone;
    SVecteur centre, normale;  // the normal on the record's front side
    double aire = 0;
    int enregistrement = 0;
    double rho = 0, tau = 0;
};

// The patches of the records of roles 1 and 3, in record order: each record cut into about its
// share of the budget by area, pieces as near square as its edges allow, at least one per record
// (a disc into ring sectors, a cylinder's side into flat facets); thin, warped and many small
// records together stay within 1.2 times the budget, or one patch per record (four per disc, six
// per cylinder) if that is more.
std::vector<SPatch> MaillerPatches(const std::vector<SEnregistrement>& enregistrements, int budget);

// Points standing for a patch, each with its share of the area and the piece of the patch it
// stands for: the n x n Gauss-Legendre points of a quadrilateral (n up to 4; its pieces cut at
// the sums of the weights), else the centres of n x n pieces of each triangle of its fan.
struct SPointPatch {
    SVecteur point;
    double poids = 0;
    SPolygone morceau;
};
void PointsPatch(const SPatch& patch, int n, std::vector<SPointPatch>& points);
// The direct light of a patch is known at these points (n = 3): the patch takes their mean, so
// the light entering a room is shared out as it falls, not as it falls at the patches' centres;
// a point near a patch gathers from each piece with its own.
inline constexpr int kPointsDirectPatch = 3;

// Exitance (lm/m2) of each patch's front and back sides for one distribution of direct light,
// and what each piece's front exitance differs from its patch's by.
struct SSortiesPatches {
    std::vector<double> avant, arriere;
    std::vector<double> ecarts;
};

class CRadiosite {
public:
    // Meshes the records and computes the form factors (threads share the patches).
    CRadiosite(const std::vector<SEnregistrement>& enregistrements, const CTraceur& traceur,
               const SOptionsRadiosite& options, int nbThreads);

    const std::vector<SPatch>& Patches() const { return m_Patches; }
    // False when no patch reflects: nothing is then exchanged.
    bool Actif() const { return m_Actif; }
    size_t NombreLiens() const { return m_Liens.size(); }

    // The pieces of patch i (kPointsDirectPatch), at [Debut(i), Debut(i + 1)) of Pieces().
    const std::vector<SPointPatch>& Pieces() const { return m_Pieces; }
    size_t Debut(size_t i) const { return m_DebutsPieces[i]; }

    // Exitances for the direct illuminance of each piece's front side (in the order of Pieces()):
    // front rho (E + H), back tau H, E the patch's mean, H the illuminance gathered from the other
    // patches; Gauss-Seidel in patch order until the largest change is below the tolerance times
    // the largest exitance, or the cap (with a warning on standard error). Returns the number of
    // sweeps.
    int Resoudre(const std::vector<double>& direct, SSortiesPatches& sorties) const;

    // Illuminance at the point on the side of its unit normal gathered from the patches, for each
    // of n solutions (a patch whose front lies within three of its radii, piece by piece); the
    // record exclu (the point's own) gives nothing.
    void Recueillir(SVecteur point, SVecteur normale, int exclu, const SSortiesPatches* solutions, int n,
                    double* resultats) const;

private:
    struct SLien {
        int patch = 0;
        bool avant = true;  // the front side of the patch is seen, else its back
        double facteur = 0;
    };
    const CTraceur& m_Traceur;
    SOptionsRadiosite m_Options;
    std::vector<SPatch> m_Patches;
    std::vector<double> m_Rayons;  // largest distance from a patch's centre to its vertices
    std::vector<SPointPatch> m_Pieces;
    std::vector<size_t> m_DebutsPieces;
    std::vector<size_t> m_DebutsLiens;  // links of patch i: m_Liens[m_DebutsLiens[i] .. [i + 1])
    std::vector<SLien> m_Liens;
    bool m_Actif = false;
};

}  // namespace lumex
