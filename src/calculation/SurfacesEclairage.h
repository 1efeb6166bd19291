#pragma once
// "Surface.dat", the lighting engine's list of every surface of a lighting calculation. For
// artificial light: the header "N R 0" and an empty line, then one record per grid place of the
// walk (ParcoursEclairage.h), or one per piece for the faces cut around their openings, in the
// walk's order: work planes, room planes, obstacles (volumes, profiles, screens, skylights),
// included surfaces and windows. The engine answers one grid per record in that order.
//
// A record: role and shape codes, three or four points, the zero line, the grid size, the
// optical line of the face's material (reflection, 1 specular or 2 diffuse, transmission) and
// a closing code, then an empty line; a work plane's record stops after its grid size. Reals
// "%lf" in the "C" locale, "\n" line ends.
//
// For natural light the header is "N R 0 S" (S the openings) and the walk is the natural one:
// the walls of the skylights get a section of their own after the screens, the windows and the
// glazed faces come last, as openings (role 3) that also carry their azimuth, degrees in
// [0, 360), and the number of natural-light sources along each edge.
//
// The project must be ProjetCourant. Every section answers 1, or -1 when a face to write has no
// optical material, a window has no support, or an obstacle lifted off the room planes it
// touches (DecalagePlansDuLocal.h) leaves the building; the later records are then not written.
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "calculation/ParcoursEclairage.h"
#include "model/geometrie/CPlan.h"

// Shape codes of a record, in both surface files.
inline constexpr int kFormeParallelogrammeLumiere = 1;
inline constexpr int kFormeDisqueLumiere = 2;
inline constexpr int kFormeTriangleLumiere = 3;
inline constexpr int kFormeQuadrilatereLumiere = 4;
inline constexpr int kFormeCylindreLumiere = 5;

class CPlanSurface;
class CProjet;
class CProprieteEclairage;

// The reference normal of a rectangle of corners c0..c3 in order around it: (c1 - c0) x
// (c3 - c0) made unit (c2 is not used). Corners without extent leave `normale` as it was.
void CalculerNormaleRectangle(const CCoinsPlan& coins, CPoint3D& normale);
// The reference normal of the plane's reference rectangle; null when it has none.
CPoint3D NormaleDeReference(const CPlan& plan);

// The pieces every lighting surface file is made of: a point "x y z\n", or with a blank before
// the line end; the optical line "reflection type transmission\n" (type 1 specular, 2 diffuse).
void EcrirePointSurface(FILE* fichier, const CPoint3D& point);
void EcrirePointSurfaceBlanc(FILE* fichier, const CPoint3D& point);
void EcrireLigneOptique(FILE* fichier, const CProprieteEclairage& materiau);

// The shape code and points of an included surface moved by `d`: a rectangle 1 (V0, V1, V3), a
// trapezoid 4 (V0, V1, V3, V2), a circle 2 (the square around it: 3 V0 - V1 - V2, V0 + V1 - V2,
// V0 + V2 - V1). False for another shape or too few vertices.
bool PointsSurfaceIncluse(const CPlanSurface& surface, const CPoint3D& d, int& forme, std::vector<CPoint3D>& points);
// How far a surface on a screen stands off it: 0.004 along its own normal (V1 - V0) x (VL - V0).
CPoint3D DecalageSurfaceSurEcran(const CPlanSurface& surface);

// Opens the path ("w"), writes the header and the sections and closes the file. 1; -1 when the
// file cannot be opened, a section fails, or a write or the closing fails.
int EcrireSurfacesEclairage(const CProjet& projet, const std::string& chemin);

// "N R 0\n\n": N the records the walk gives, R those of the room planes. 1.
int EcrireEnteteSurfacesEclairage(const CProjet& projet, FILE* fichier);
// The sections of the artificial walk.
int EcrireSurfacesDeCalculEclairage(const CProjet& projet, FILE* fichier);
int EcrirePlansDuLocalEclairage(const CProjet& projet, FILE* fichier);
// Volumes, profiles, screens, then skylights (the skylights of an artificial project only).
int EcrireObstaclesEclairage(const CProjet& projet, FILE* fichier);
// Included surfaces, then windows (the windows of an artificial project only).
int EcrireSurfacesInclusesEclairage(const CProjet& projet, FILE* fichier);

// The records of the places, in their order; consecutive places of one obstacle are written from
// one lifted copy. 1, or -1 as above.
int EcrirePlacesEclairage(const CProjet& projet, FILE* fichier, std::span<const PlaceEclairage> places);

// The records of one screen, from its places (one per face, in face order): each face 0.002 off
// the plane on its own side, from a copy lifted off the room planes (a triangle point by point).
int EcrireEcranRectangulaireEclairage(const CProjet& projet, FILE* fichier, std::span<const PlaceEclairage> faces);
int EcrireEcranTrapezoidalEclairage(const CProjet& projet, FILE* fichier, std::span<const PlaceEclairage> faces);
int EcrireEcranTriangulaireEclairage(const CProjet& projet, FILE* fichier, std::span<const PlaceEclairage> faces);
int EcrireEcranCirculaireEclairage(const CProjet& projet, FILE* fichier, std::span<const PlaceEclairage> faces);
int EcrireEcranCylindriqueEclairage(const CProjet& projet, FILE* fichier, std::span<const PlaceEclairage> faces);

// One included surface of the project's list (by index): 0.004 along its own normal when it
// stands on a screen, 0.002 along the reference normal of its room plane. 1; -1 without an
// optical material on face 0.
int EcrireSurfaceSurEcranEclairage(const CProjet& projet, FILE* fichier, int indice);
int EcrireSurfaceSurPlanDuLocalEclairage(const CProjet& projet, FILE* fichier, int indice);
// One window of the project's list, 0.002 along the reference normal of its support. 1; -1
// without support or optical material.
int EcrireFenetreEclairage(const CProjet& projet, FILE* fichier, int indice);

// --- Natural light

// The natural file: header, work planes, room planes, volumes, profiles, screens, skylight walls,
// included surfaces, openings. 1, or -1 as EcrireSurfacesEclairage.
int EcrireSurfacesNaturel(const CProjet& projet, const std::string& chemin);
// "N R 0 S\n\n". 1.
int EcrireEnteteSurfacesNaturel(const CProjet& projet, FILE* fichier);
// The room planes, as in the artificial file.
int EcrirePlansDuLocalNaturel(const CProjet& projet, FILE* fichier);
// Each side of each wall of every calculable skylight, 0.002 off the wall (side 0 against its
// reference normal, side 1 along it), with the material of the side's face; closing 0.
int EcrireParoisPuitsNaturel(const CProjet& projet, FILE* fichier);
// Every window (vertices 0, 1, 3), then every glazed face of the calculable skylights (vertices
// 0, 3, 1), as openings, not moved.
int EcrireSourcesNaturelles(const CProjet& projet, FILE* fichier);
