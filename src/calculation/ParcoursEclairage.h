#pragma once
// The walk over the model that the lighting files share. The engine's surface file
// names no entity: a record is known by its position, and the engine answers one grid of values
// per record in the same order. The surface writer, its header count, the result reader and
// the writer of entered maps all take their order, their tests and their rectangle pieces from
// this one list, so that they cannot drift apart.
//
// Each place is one illuminance grid of the model (a work plane, or one face of a plane) and
// says how its values come from the records: whole, row after row; whole with the rows from
// the last to the first; or through the pieces a face is cut into around its openings, one
// record per piece.
//
// The project must be ProjetCourant: the entities answer whether they count through it.
#include <cstdint>
#include <memory>
#include <vector>

#include "model/geometrie/Rectangle3D.h"

class CCelluleEclairage;
class CEntiteGraphique;
class CNiveauxEclairage;
class CPlan;
class CProjet;

// Sections of the files, in the order of the artificial walk.
enum class SectionEclairage : std::uint8_t {
    SurfacesDeCalcul,
    PlansDuLocal,
    Volumes,
    Profiles,
    Ecrans,
    Puits,
    SurfacesIncluses,
    Fenetres,
    // The natural walk's last section: the windows, then the glazed faces of the skylights,
    // written as the openings daylight comes through.
    SourcesNaturelles,
};

// The grid a place reads into: the artificial one, or a natural component (TypeResultatNaturel:
// 0 sky, 1 direct sun, 2 indirect sun, 3 daylight factor).
inline constexpr int kGrilleArtificielle = -1;

// How a grid's values come from the records.
enum class LectureGrille : std::uint8_t {
    Entiere,          // one record of NX x NY values, row after row
    RangsInverses,    // the same, the rows from the last to the first
    ParPieces,        // one record per piece; each value lands in the cell under the piece cell
};

struct PlaceEclairage {
    SectionEclairage Section = SectionEclairage::SurfacesDeCalcul;
    // The entity written: the work plane, room plane, volume, profile, screen, skylight,
    // included surface or window.
    CEntiteGraphique* Entite = nullptr;
    // Where the grid is held: the work plane, or face `Face` of `Plan`.
    CCelluleEclairage* Cellule = nullptr;
    CPlan* Plan = nullptr;
    int Face = 0;
    // Member of a volume, profile or skylight (a skylight's glazed face j is member j + 4);
    // for a skylight wall, the wall.
    int Membre = 0;
    // Rows and columns of the grid: the work plane's counts, or those of the face's optical
    // property (0 and 0 without one).
    int NX = 0, NY = 0;
    LectureGrille Lecture = LectureGrille::Entiere;
    // ParPieces: the records, in file order, and the cell sizes of the whole face.
    std::vector<Rectangle3D> Pieces;
    double DX = 0, DY = 0;

    // The records the place gives in the surface file.
    int NbEnregistrements() const;
    // The values the place gives in a result file.
    long long NbValeurs() const;
    // The place's grid of that kind, null when none is attached yet.
    CNiveauxEclairage* Grille(int composante = kGrilleArtificielle) const;
    // Attaches a new grid of that kind to the work plane or the face.
    void AttacherGrille(std::unique_ptr<CNiveauxEclairage> grille, int composante = kGrilleArtificielle) const;
};

using ParcoursEclairage = std::vector<PlaceEclairage>;

// --- The sections, each appended to the walk in the project's order.
// Every work plane, without any test.
void AjouterPlacesSurfacesDeCalcul(const CProjet& projet, ParcoursEclairage& parcours);
// Face 0 of every room plane, cut around the openings of its skylights and windows; no piece
// unless the lighting kind is artificial or natural.
void AjouterPlacesPlansDuLocal(const CProjet& projet, ParcoursEclairage& parcours);
// Face 0 of every face of the calculable interior volumes.
void AjouterPlacesVolumes(const CProjet& projet, ParcoursEclairage& parcours);
// Face 0 of every facet of the calculable profiles.
void AjouterPlacesProfiles(const CProjet& projet, ParcoursEclairage& parcours);
// Every face of the calculable interior screens, cut around the openings of the chimney
// skylights that reach a horizontal rectangular one.
void AjouterPlacesEcrans(const CProjet& projet, ParcoursEclairage& parcours);
// Of each calculable skylight, the walls side by side (side 0 with its rows reversed) when
// `parois`, then the glazed faces when `vitrages`.
void AjouterPlacesPuits(const CProjet& projet, ParcoursEclairage& parcours, bool parois, bool vitrages);
// Face 0 of every calculable interior included surface that stands on a calculable interior
// screen or on a room plane.
void AjouterPlacesSurfacesIncluses(const CProjet& projet, ParcoursEclairage& parcours);
// Face 0 of every window.
void AjouterPlacesFenetres(const CProjet& projet, ParcoursEclairage& parcours);

// The artificial walk: work planes, room planes, volumes, profiles, screens, skylights,
// included surfaces, windows. Skylights and windows only in an artificial-lighting project,
// as the surface file writes them only there.
ParcoursEclairage ParcourirEclairageArtificiel(const CProjet& projet);

// The natural walk: work planes, room planes, volumes, profiles, screens, the walls of the
// skylights, included surfaces, then the openings (SourcesNaturelles): the windows, then the
// glazed faces of the skylights.
ParcoursEclairage ParcourirEclairageNaturel(const CProjet& projet);

// Whether the included surface gets a record, a place in the header's count and a grid in the
// readers: calculable, interior, and standing on a calculable interior screen of the project or
// on a room plane of its building.
bool SurfaceIncluseEcrite(const CProjet& projet, const CEntiteGraphique& surface);
