#pragma once
// "Surface_exterieur.dat", what daylight meets outside the building before it reaches the
// openings: the outer side of every room plane, every window seen from outside with its sun shade,
// the pieces of every calculable skylight seen from outside, the exterior volumes and screens, and
// the exterior included surfaces. The engine returns no grid for these records.
//
// The header "count\n\n", then one record per surface: "1 shape", its points, the optical line
// of the face seen from outside, "0" and an empty line (no zero line, no grid size). Reals "%lf"
// in the "C" locale, "\n" line ends. The header counts the records the sections produce, so that
// it always equals what follows.
//
// Exterior obstacles that touch the infinite plane of a room plane are written from a copy moved
// off it, away from the building and up off the ground (ChercherContactsPlansDuLocal); the moved
// copy must lie wholly outside the building.
//
// The project must be ProjetCourant and have a building. Every section answers 1, or -1 when a
// room plane has no reference rectangle, a face to write has no optical material, a moved copy
// enters the building, a circular screen has no reference rectangle or a cylinder no extent.
#include <cstdio>
#include <string>

class CPlanSurface;
class CProjet;

// Opens the path ("w"), writes the header and the five sections, closes the file. 1; -1 when the
// file cannot be opened, a section fails (the file then stays empty), or a write or the closing
// fails.
int EcrireSurfacesExterieures(const CProjet& projet, const std::string& chemin);

// "count\n\n". 1, or -1 when a section fails.
int EcrireEnteteSurfacesExterieures(const CProjet& projet, FILE* fichier);
// Each room plane from corners c0, c3, c1 of its reference rectangle (its outer side), face 1.
int EcrirePlansDuLocalExterieurs(const CProjet& projet, FILE* fichier);
// Each window from its vertices 0, 3, 1, 0.002 against its support's reference normal, face 1
// (lines ending with a blank), then its sun shade (vertices 0, 3, 1, face 0); then each piece of
// the calculable skylights seen from outside, face 1: a rectangle as 1 (0, 1, 3), another
// quadrilateral as 4 (0, 1, 3, 2: the last point the corner opposite the first), a triangle as 3
// (0, 2, 1).
int EcrireFenetresEtVitragesExterieurs(const CProjet& projet, FILE* fichier);
// The calculable exterior volumes (each face from vertices 0, 1, 3, face 0 of the face), then the
// calculable exterior screens by shape.
int EcrireObstaclesExterieurs(const CProjet& projet, FILE* fichier);
// The exterior included surfaces (SurfaceIncluseExterieureEcrite): 0.004 off a screen along
// their own normal, 0.002 off a volume face along its reference normal, lines ending with a blank.
int EcrireSurfacesInclusesExterieures(const CProjet& projet, FILE* fichier);

// One included surface, one screen of the project's lists (by index).
int EcrireSurfaceSurEcranExterieur(const CProjet& projet, FILE* fichier, int indice);
int EcrireSurfaceSurVolumeExterieur(const CProjet& projet, FILE* fichier, int indice);
// Flat screens: face 0 0.002 along the reference normal, face 1 0.002 against it in the opposite
// point order; the cylinder one record from its points 1, 3, 2.
int EcrireEcranRectangulaireExterieur(const CProjet& projet, FILE* fichier, int indice);
int EcrireEcranTrapezoidalExterieur(const CProjet& projet, FILE* fichier, int indice);
int EcrireEcranTriangulaireExterieur(const CProjet& projet, FILE* fichier, int indice);
int EcrireEcranCirculaireExterieur(const CProjet& projet, FILE* fichier, int indice);
int EcrireEcranCylindriqueExterieur(const CProjet& projet, FILE* fichier, int indice);

// Whether the included surface gets a record of the exterior file and a place in its count:
// calculable, exterior, and standing on a calculable exterior screen or on a face of a calculable
// exterior volume of the project.
bool SurfaceIncluseExterieureEcrite(const CProjet& projet, const CPlanSurface& surface);
