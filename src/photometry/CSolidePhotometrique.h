#pragma once
// The photometric solid of a luminaire as plain data: the ranges of its C planes (azimuth about
// the luminaire's axis) and gamma angles (from the downward axis, 0 to 180 degrees), the
// interpolation rule of each half, and the table of intensities; with what is computed from
// them: the curve file, the intensity in any direction and the flux of each half. Standard
// library only, so that the model's volume and the lighting engine share one implementation.
//
// Node i of a direction lies at Debut + i x Pas. Operations other than LireCourbe change nothing.
#include <cstdint>
#include <cstdio>

#include "photometry/CTableau3dim.h"

// Interpolation between the nodes of a volume: 0 to 2 for the lower half, 3 to 5 for the upper.
enum TypeInterpolation : std::uint8_t {
    INTERPOLATION_LINEAIRE_DIRECTE = 0,
    INTERPOLATION_COSINUS_DIRECTE = 1,
    INTERPOLATION_AXIALE_DIRECTE = 2,
    INTERPOLATION_LINEAIRE_INDIRECTE = 3,
    INTERPOLATION_COSINUS_INDIRECTE = 4,
    INTERPOLATION_AXIALE_INDIRECTE = 5,
};

// Largest number of C planes or of gamma angles a record or a curve file may hold (a tenth of a
// degree over a full turn).
inline constexpr int kNbAnglesPhotometriquesMax = 3601;

// The number of nodes from debut to fin by pas: (fin - debut) / pas + 1 in extended precision,
// truncated toward zero; 1 for any step when debut equals fin. 0 when the ranges give no node: a
// step of 0 or below with the ends apart, an end before the start, a value that is not a number.
// Counts beyond the int range answer the int maximum.
int NombreNoeuds(double debut, double fin, double pas);

// True when the angle reads back unchanged once written "%lf" (six decimals), as the curve file
// and the project record write it. The node counts follow from the angles, so an angle the files
// cannot keep, such as a step of 1e-7, would change the solid's shape once written: the readers
// refuse it.
bool AngleConservable(double angle);

struct CSolidePhotometrique {
    double DebutC = 0, FinC = 0, PasC = 0;
    double DebutGamma = 0, FinGamma = 0, PasGamma = 0;
    std::uint8_t InterpolationDirecte = 0;       // a TypeInterpolation of the lower half
    std::uint8_t InterpolationIndirecte = 0;     // of the upper half
    CTableau3dim Tableau;                        // (i, j, 0): C plane i at gamma angle j

    int NbC() const { return NombreNoeuds(DebutC, FinC, PasC); }
    int NbGamma() const { return NombreNoeuds(DebutGamma, FinGamma, PasGamma); }

    // The curve file: "DebutC\tFinC\tPasC\n", the same for gamma, the reference flux
    // "1000.000000\n", then one line per gamma angle of the table holding "%6.2lf " per C plane.
    // 1, or -1 on a write error.
    int EcrireCourbe(FILE* fichier) const;
    // Reads a curve file (values separated by any white space; the reference flux is skipped)
    // into the six angles and the table, sized from the ranges' counts. -1, with the solid left
    // as it was, for counts outside 1 .. kNbAnglesPhotometriquesMax, a value that is not a
    // finite number, an angle that is not AngleConservable, an intensity the table cannot hold
    // (CTableau3dim::ValeurAdmise), or a file shorter than its counts; 1 otherwise. Text after
    // the last value is not read. A curve read, written and read again gives the same angles and
    // table, its intensities rounded to hundredths by the first write.
    int LireCourbe(FILE* fichier);

    // The intensity in the direction (c, gamma), in degrees: 1 with the intensity stored, or -1
    // with it untouched for a direction outside the ranges or a solid whose ranges give no node.
    // A direction with a single node takes that node's value along it.
    // Linear in the angles, within the cell holding the direction; the last node of a direction
    // closes the last cell.
    int InterpolerLineaire(double& intensite, double c, double gamma) const;
    // The same cell, interpolated in the absolute cosines of the angles; linearly along a
    // direction whose two nodes have equal absolute cosines.
    int InterpolerCosinus(double& intensite, double c, double gamma) const;
    // The product of the two principal curves (the C90-C270 one across, the C0-C180 one along)
    // over the axis intensity, T(0, 0) for the lower half and T(0, last gamma) for the upper;
    // linear on the planes C = 0, 90, 180, 270, 360. -1 also when the axis intensity is below
    // 0.001 or a principal curve is asked outside the ranges.
    int InterpolerAxiale(double& intensite, double c, double gamma) const;

    // The luminous flux of one half under one rule (the TypeInterpolation type, taken as a
    // signed 8-bit value): the interpolated intensity summed over 2 x 2 degree steps of the half,
    // weighted by their solid angle, skipping the directions the interpolator refuses. The
    // result is that of the last direction asked (C 358 on the half's last row), whatever the
    // sum; a type outside 0 .. 5 gives 0 with result 1.
    int CalculerFlux(std::uint8_t type, double& flux) const;
};
