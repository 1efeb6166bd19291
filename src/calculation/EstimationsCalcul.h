#pragma once
// The estimates behind the settings the acoustic calculation dialog proposes: the room's mean
// absorption and absorption area, its Sabine reverberation time and room type, the number of
// rays a source needs, and the number of reflections after which a level reaches its floor.
// Every list holds one value per band or case (CProjet::GetNbCas), index b from 0.
//
// The project is read, never changed, and must be the current project (ProjetCourant): the
// net areas and the "counts in the calculation" tests of the entities read it. The operations
// that use the volume or the room planes need the project to have a building; without one they
// give what an empty room would (volume 0, no plane).
//
// Sentinels a caller can recognise:
// - a Sabine time of kTrSabineSansAbsorption (999999 s, the engine's own "no time") for a band
//   whose absorption area is 0 or less: a room with nothing absorbing reverberates for ever;
// - a level of kNiveauEchecReflexions (-999 dB) after reflections when the mean absorption is 1
//   or more (no logarithm), and a reflection count of 0 for a band where it cannot be computed.
#include <cstddef>
#include <utility>
#include <vector>

#include "model/geometrie/CPoint.h"

class CIndexPlansCalcul;
class CProjet;

inline constexpr double kTrSabineSansAbsorption = 999999.0;
inline constexpr double kNiveauEchecReflexions = -999.0;

// Mean absorption coefficient and equivalent absorption area (m2) per band, from the room
// planes, the screens (both faces), the included surfaces, the faces of obstacle volumes, the
// facets of profiles, the fitting zones and the air (1000 to 8000 Hz only in octave analysis).
// A fitting zone whose parameters were never defined is left out. A mean absorption over no
// surface at all is 0.
void CalculerAbsorptionsLocal(const CProjet& projet, std::vector<double>& absorptionsMoyennes,
                              std::vector<double>& airesAbsorption);
// The same with the net areas of the room planes and screens found through `index`, an index of
// the project's planes as it stands, or through a scan of the whole project when it is null: the
// sums are the same to the last bit, the index only spares the scan. The form above builds one.
void CalculerAbsorptionsLocal(const CProjet& projet, const CIndexPlansCalcul* index,
                              std::vector<double>& absorptionsMoyennes, std::vector<double>& airesAbsorption);

// T = 0.16 V / A per band (s); kTrSabineSansAbsorption where A <= 0 or A is missing.
void CalculerTrSabine(const CProjet& projet, const std::vector<double>& airesAbsorption, std::vector<double>& temps);

// LOCAL_DIFFUS (1) as soon as some Sabine time reaches TEMPS_REVERB_SEUIL, else
// LOCAL_PARTIELLEMENT_DIFFUS (2); no proposal, LOCAL_NON_CHOISI (0), when the parameters are not
// available.
int ProposerTypeLocal(const CProjet& projet, const std::vector<double>& airesAbsorption);

// Rays for the source of item `indice` of the type (0 the project's sources, 1 the decay zones,
// 2 to 4 the Tr, D2S, DN cases), with d the type's cell size: fifty per cell volume of the room
// in a diffuse room (1), 160 (Dmax / d)^2 in a partially diffuse room (2); 0 for any other room
// type.
int EstimerNombreRayons(const CProjet& projet, int typeCalcul, int typeLocal, int indice);
// The same for the items 0 .. n - 1 of the type, in order. The room volume is read once and the
// propagation receivers, which every source shares, are gathered once.
std::vector<int> EstimerNombresRayons(const CProjet& projet, int typeCalcul, int typeLocal, int n);

// The receivers a set of sources shares, in blocks of neighbours each with its box, for the
// farthest receiver of each source: only the blocks whose farthest corner could still be farther
// than the best found are walked, so a source costs a few blocks, not every receiver.
class CRecepteursEnBlocs {
public:
    explicit CRecepteursEnBlocs(const std::vector<CPoint3D>& recepteurs);
    // The greatest of dx * dx + dy * dy + dz * dz from `source` to a receiver, to the bit as a walk
    // over every receiver gives it; a NaN passed over, 0 without receivers.
    double CarreDistanceMax(const CPoint3D& source);

private:
    struct SBloc {
        double Min[3], Max[3];
        size_t Debut, Fin;   // its receivers in m_Points
    };
    std::vector<CPoint3D> m_Points;   // the receivers block by block
    std::vector<SBloc> m_Blocs;
    std::vector<CPoint3D> m_Autres;   // receivers with a coordinate that is not finite: always walked
    std::vector<std::pair<double, size_t>> m_Bornes;
};

// The greatest distance (m) from the item's source to one of its receivers; 0 without
// receivers, for an index out of range or a type outside 0..4.
double DistanceMaxSourceRecepteurs(const CProjet& projet, int typeCalcul, int indice);

// The item's receivers not farther than `distance` from its source (equality counts); 0 for an
// index out of range or a type outside 0..4.
int NombreRecepteursDansRayon(const CProjet& projet, int typeCalcul, int indice, double distance);

// Per-band level at 1 m of a source: propagation source `indice`'s type level - 11 dB (the list
// left empty past the last source, which ends the dialog's loop over sources); n zeros for the
// types 1 to 4; empty for any other type.
void NiveauxSourceA1m(const CProjet& projet, int typeCalcul, int indice, std::vector<double>& niveaux);

// The levels to reach: the background noise for propagation; for the types 1 to 4 the type's
// threshold under a 0 dB reference in every band (-T); empty for any other type and when the
// threshold is not available.
void NiveauxPlancher(const CProjet& projet, int typeCalcul, std::vector<double>& niveaux);

// L + 20 + 10 N log10(1 - alpha) per band; kNiveauEchecReflexions where alpha >= 1 or an input
// lacks the band.
void NiveauxApresReflexions(const CProjet& projet, const std::vector<double>& niveauxA1m, int nbReflexions,
                            const std::vector<double>& absorptionsMoyennes, std::vector<double>& niveaux);

// The most reflections any band of the type needs to bring L + 20 down to its floor, each
// lowering it by -10 log10(1 - alpha); a band where that cannot be computed (alpha 0, alpha >= 1,
// a missing value) needs 0. At least 0, at most kNbReflexionsMax.
int NombreReflexionsParDefaut(const CProjet& projet, int typeCalcul, const std::vector<double>& niveauxA1m,
                              const std::vector<double>& planchers, const std::vector<double>& absorptionsMoyennes);
