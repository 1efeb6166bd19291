#pragma once
// The lighting engine's input files other than the surface files, the completeness checks run
// before them, and the resets of the illuminance results held in the model.
//
// Every writer prints reals with "%lf" in the "C" locale and ends its lines with "\n". It answers
// 1, or -1 when its file cannot be opened, a write or the closing fails, or the project cannot be
// described (the run then stops and shows its message).
//
// The project must be ProjetCourant: the entities answer whether they count through it.
#include <cstdio>
#include <string>

class CProjet;
class CPlanSurface;

// --- Completeness. 1 when the model can be computed, -1 at the first missing piece.

// Artificial light: a building, a light source and a work plane; every source describable in
// Source.dat (the Io.cos law, or a photometric volume with a direct interpolation 0 to 2 and an
// indirect one 3 to 5); an optical property on face 0 of every room plane, of every calculable
// screen (face 1 too, except on a cylinder), of every included surface the engine sees
// (SurfaceIncluseCalculable), of every face of a calculable volume and every facet of a
// calculable profile; on both faces of every wall and glazed face of a calculable skylight and
// of every window.
int VerifierDonneesCalculEclairage(const CProjet& projet);
// Natural light: a building, a site location and a work plane (no source needed); both faces of
// every room plane; screens, included surfaces, volumes and profiles as above; both faces of
// every window and face 0 of its sun shade; skylights as above; and at least one window or
// calculable skylight to let daylight in.
int VerifierDonneesCalculEclairageNaturel(const CProjet& projet);

// An included surface the engine sees: calculable and interior, standing on a calculable interior
// screen of the project or on a room plane of its building. The surface file, the result readers
// and the checks share this one rule; a surface on a volume face or a profile facet is not sent.
bool SurfaceIncluseCalculable(const CProjet& projet, const CPlanSurface& surface);

// --- Engine input files

// Source.dat: the counts of circular and rectangular sources, an empty line, then the blocks.
// -1, writing nothing, when a source cannot be described (see below).
int EcrireSourcesEclairage(const CProjet& projet, const std::string& chemin);
// One block per light source, in project order, calculable or not: position, aim point, a
// point along the source's local y axis, its size, its photometry, its flux. -1 (after the
// blocks before it) for a source that has neither the Io.cos law nor a volume, or whose volume
// has an interpolation kind outside its range, or when a write failed; else 1.
int EcrireDonneesSourcesEclairage(const CProjet& projet, FILE* fichier);

// Courbe.dat: the number of photometric volumes, then per volume the line ".\tmp\" + its curve
// file name, which the engine reads relative to its working folder; every volume's curve is
// copied into `dossierCourbes` (that working folder's "tmp" folder, made when missing) as
// prefix + "_" + volume name + ".cg" ("_" only after a prefix that is not empty). -1, writing
// nothing, when a curve name could leave that folder or two volumes would share a file (a volume
// name empty or blank, ".", "..", holding "/", "\" or a control character, a prefix holding one
// of those characters, two volumes of one name); -1 too when a curve file cannot be written.
int EcrireCourbesEclairage(const CProjet& projet, const std::string& cheminCourbes,
                           const std::string& dossierCourbes, const std::string& prefixe);

// Divers.dat: the passes, the C and gamma intervals (the pair twice when `paireDoublee`, for
// natural light), then the engine's fixed 40-line spectral table.
int EcrireDiversEclairage(const CProjet& projet, const std::string& chemin, int intervallesC, bool paireDoublee,
                          int passages, int intervallesGamma);

// Naturel.dat: the date, site, standard meridian and time, sky (0 to 2 written 1 to 3) and
// ground reflection of the project's site location; -1 without a location.
int EcrireNaturel(const CProjet& projet, const std::string& chemin);

// Closes an engine input file: 1 when every write and the closing succeeded, else -1. Null: -1.
int FermerFichierEclairage(FILE* fichier);

// --- Results held in the model

// Deletes the artificial-lighting grids of every work plane, room plane, face of a calculable
// volume, facet of a calculable profile, face of a calculable skylight, calculable screen,
// calculable included surface and window. Natural grids stay.
void EffacerResultatsEclairage(CProjet& projet);
// The same walk: with `saisi` the entered layer of every artificial grid becomes "no level",
// otherwise its computed layer becomes 0. No grid is made or deleted.
void ReinitialiserResultatsEclairageArtificiel(CProjet& projet, bool saisi);
// The same for the four natural grids, over the work planes, room planes, faces of calculable
// interior volumes, facets of calculable profiles, faces of calculable skylights, calculable
// interior screens and included surfaces, and windows.
void ReinitialiserResultatsEclairageNaturel(CProjet& projet, bool saisi);
