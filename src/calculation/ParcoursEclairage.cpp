/*
 * Lists the places of the model that hold lighting grids, with the size of each and the way its
 * record is laid out. Each AjouterPlaces function appends one kind of entity to a shared list, and
 * the two walks chain these calls, so the order of the calls and of the project's own lists is the
 * order of the places. The walks share their first five sections and differ in where, or whether,
 * skylights and windows come. A place points at entities of the model without owning them, so a
 * list must not outlive them.
 */
#include "calculation/ParcoursEclairage.h"

#include <algorithm>
#include <climits>

#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/eclairage/DecompositionPlans.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcran.h"
#include "model/geometrie/CPlanSurface.h"
#include "model/groupes/CGroupeProfile.h"
#include "model/groupes/CGroupePuitsDeLumiere.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CProjet.h"

namespace {

// A place on face `face` of the plane, sized by that face's optical property.
PlaceEclairage PlaceDeFace(SectionEclairage section, CEntiteGraphique* entite, CPlan* plan, int face, int membre) {
    PlaceEclairage place;
    place.Section = section;
    place.Entite = entite;
    place.Plan = plan;
    place.Face = face;
    place.Membre = membre;
    // A face without a property keeps the default sizes of the place; a negative count becomes 0,
    // so that NbValeurs cannot go negative.
    if (const CProprieteEclairage* propriete = plan->GetProprieteEclairage(face)) {
        place.NX = std::max(propriete->GetNX(), 0);
        place.NY = std::max(propriete->GetNY(), 0);
    }
    return place;
}

// The cell sizes of the whole face: those of the first rectangle of its cutting without holes.
void TaillesCellules(const std::vector<Rectangle3D>& entier, PlaceEclairage& place) {
    // With no rectangle at all the place keeps the cell sizes it had.
    if (entier.empty()) return;
    place.DX = entier.front().LongueurCelluleU;
    place.DY = entier.front().LongueurCelluleV;
}

// Shared by the screens' section and SurfaceIncluseEcrite, so that a surface set on a screen is
// listed only when the screen itself is.
bool EcranEcrit(const CPlanEcran& ecran) { return ecran.EstCalculable() && ecran.EstInterieur(); }

}  // namespace

int PlaceEclairage::NbEnregistrements() const {
    // A place read by pieces has one record per rectangle, hence none when the cutting is empty.
    return Lecture == LectureGrille::ParPieces ? static_cast<int>(Pieces.size()) : 1;
}

long long PlaceEclairage::NbValeurs() const {
    // Widened before multiplying: 50000 x 50000 is 2500000000, more than a 32-bit int holds.
    if (Lecture != LectureGrille::ParPieces) return static_cast<long long>(NX) * NY;
    long long n = 0;
    // NX and NY play no part here: pieces of 3 x 4 and 2 x 5 cells give 12 + 10 = 22 values.
    for (const Rectangle3D& piece : Pieces) n += static_cast<long long>(piece.NbCellulesU) * piece.NbCellulesV;
    return n;
}

// The cell goes before the plane, and null comes back when the place has neither. AttacherGrille
// chooses its target in the same order, so both reach the same grid; keep them in step.
CNiveauxEclairage* PlaceEclairage::Grille(int composante) const {
    if (composante == kGrilleArtificielle) {
        if (Cellule) return Cellule->GetNiveauxEclairage();
        return Plan ? Plan->GetNiveauxEclairage(Face) : nullptr;
    }
    if (Cellule) return Cellule->GetNiveauxEclairageNaturel(composante);
    return Plan ? Plan->GetNiveauxEclairageNaturel(composante, Face) : nullptr;
}

// Takes ownership of the grid; with neither a cell nor a plane it is destroyed on return.
void PlaceEclairage::AttacherGrille(std::unique_ptr<CNiveauxEclairage> grille, int composante) const {
    if (composante == kGrilleArtificielle) {
        if (Cellule)
            Cellule->SetNiveauxEclairage(std::move(grille));
        else if (Plan)
            Plan->SetNiveauxEclairage(std::move(grille), Face);
    } else if (Cellule) {
        Cellule->SetNiveauxEclairageNaturel(composante, std::move(grille));
    } else if (Plan) {
        Plan->SetNiveauxEclairageNaturel(composante, std::move(grille), Face);
    }
}

void AjouterPlacesSurfacesDeCalcul(const CProjet& projet, ParcoursEclairage& parcours) {
    for (int i = 0; i < projet.GetNbCellulesEclairage(); ++i) {
        CCelluleEclairage* cellule = projet.GetCelluleEclairage(i);
        PlaceEclairage place;
        place.Section = SectionEclairage::SurfacesDeCalcul;
        place.Entite = cellule;
        // This pointer is what makes Grille and AttacherGrille go to the cell rather than to a
        // plane.
        place.Cellule = cellule;
        // The counts are unsigned 32-bit values; the cap keeps the cast to int from turning a
        // large one negative.
        place.NX = static_cast<int>(std::min<std::uint32_t>(cellule->GetNbX(), INT_MAX));
        place.NY = static_cast<int>(std::min<std::uint32_t>(cellule->GetNbY(), INT_MAX));
        parcours.push_back(std::move(place));
    }
}

void AjouterPlacesPlansDuLocal(const CProjet& projet, ParcoursEclairage& parcours) {
    const CBatiment* batiment = projet.GetBatiment();
    if (!batiment) return;
    const TypeEclairage type = projet.GetTypeEclairage();
    for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i) {
        CPlanDuLocal* plan = batiment->GetPlanDuLocal(i);
        PlaceEclairage place = PlaceDeFace(SectionEclairage::PlansDuLocal, plan, plan, 0, 0);
        place.Lecture = LectureGrille::ParPieces;
        // For another lighting type the pieces stay empty: the plane is still listed, but with 0
        // records and 0 values.
        if (type == ECLAIRAGE_ARTIFICIEL || type == ECLAIRAGE_NATUREL)
            DecomposerPlanDuLocalRectangles(projet, *plan, place.Pieces, true, true);
        std::vector<Rectangle3D> entier;
        // This second cutting serves only for its cell sizes, which are those of the whole face
        // and not of a piece left around a hole.
        DecomposerPlanDuLocalRectangles(projet, *plan, entier, false, false);
        TaillesCellules(entier, place);
        parcours.push_back(std::move(place));
    }
}

void AjouterPlacesVolumes(const CProjet& projet, ParcoursEclairage& parcours) {
    for (int i = 0; i < projet.GetNbGroupes(); ++i) {
        auto* volume = dynamic_cast<CGroupeVolume*>(projet.GetGroupe(i));
        if (!volume || !volume->EstCalculable() || !volume->EstInterieur()) continue;
        // f is also the member number, and a missing face does not shift the others: without face
        // 1 the members are 0 and 2.
        for (int f = 0; f < volume->NombreEntites(); ++f)
            if (CPlan* face = volume->Face(f)) parcours.push_back(PlaceDeFace(SectionEclairage::Volumes, volume, face, 0, f));
    }
}

void AjouterPlacesProfiles(const CProjet& projet, ParcoursEclairage& parcours) {
    for (int i = 0; i < projet.GetNbGroupes(); ++i) {
        auto* profile = dynamic_cast<CGroupeProfile*>(projet.GetGroupe(i));
        // Unlike volumes, profiles are not asked whether they are inside.
        if (!profile || !profile->EstCalculable()) continue;
        for (int f = 0; f < profile->NombreEntites(); ++f)
            if (CPlan* facette = profile->Facette(f))
                parcours.push_back(PlaceDeFace(SectionEclairage::Profiles, profile, facette, 0, f));
    }
}

void AjouterPlacesEcrans(const CProjet& projet, ParcoursEclairage& parcours) {
    for (int i = 0; i < projet.GetNbEcrans(); ++i) {
        CPlanEcran* ecran = projet.GetEcran(i);
        if (!EcranEcrit(*ecran)) continue;
        // Each face is a separate place, with its own property, pieces and grids.
        for (int face = 0; face < ecran->GetNbFaces(); ++face) {
            PlaceEclairage place = PlaceDeFace(SectionEclairage::Ecrans, ecran, ecran, face, 0);
            place.Lecture = LectureGrille::ParPieces;
            DecomposerPlanRectangles(projet, *ecran, face, true, place.Pieces);
            std::vector<Rectangle3D> entier;
            DecomposerPlanRectangles(projet, *ecran, face, false, entier);
            TaillesCellules(entier, place);
            parcours.push_back(std::move(place));
        }
    }
}

// The two flags let a walk take walls and glazing together or at different positions. With both
// set, the glazing of a skylight follows its own walls, before the next skylight.
void AjouterPlacesPuits(const CProjet& projet, ParcoursEclairage& parcours, bool parois, bool vitrages) {
    for (int i = 0; i < projet.GetNbGroupes(); ++i) {
        auto* puits = dynamic_cast<CGroupePuitsDeLumiere*>(projet.GetGroupe(i));
        if (!puits || !puits->EstCalculable()) continue;
        for (int k = 0; parois && k < puits->NombreParois(); ++k) {
            CPlan* paroi = puits->GetFace(k);
            if (!paroi) continue;
            // The sides of one wall follow each other, sharing the member number k and told apart
            // by Face.
            for (int cote = 0; cote < puits->NombreCotesParoi(); ++cote) {
                PlaceEclairage place = PlaceDeFace(SectionEclairage::Puits, puits, paroi, cote, k);
                // The engine's record of side 0 runs from the other end of the wall.
                if (cote == 0) place.Lecture = LectureGrille::RangsInverses;
                parcours.push_back(std::move(place));
            }
        }
        // Glazed faces are numbered from kNbParois instead of 0, so that Membre tells them from
        // the walls: face 2 becomes kNbParois + 2.
        for (int g = 0; vitrages && g < puits->NombreFacesVitrees(); ++g)
            if (CPlan* vitre = puits->GetFaceVitree(g))
                parcours.push_back(
                    PlaceDeFace(SectionEclairage::Puits, puits, vitre, 0, g + CGroupePuitsDeLumiere::kNbParois));
    }
}

bool SurfaceIncluseEcrite(const CProjet& projet, const CEntiteGraphique& entite) {
    const auto* surface = dynamic_cast<const CPlanSurface*>(&entite);
    if (!surface || !surface->EstCalculable() || !surface->EstInterieur()) return false;
    const CPlan* support = surface->GetPlanSupport();
    if (!support) return false;
    // A support found among the screens settles the answer at once, whether the screen is listed
    // or not.
    for (int i = 0; i < projet.GetNbEcrans(); ++i)
        if (projet.GetEcran(i) == support) return EcranEcrit(*projet.GetEcran(i));
    // A room plane needs no further test, as AjouterPlacesPlansDuLocal lists them all. A support
    // that is neither a screen nor a room plane leaves the surface out.
    const CBatiment* batiment = projet.GetBatiment();
    for (int i = 0; batiment && i < batiment->GetNbPlansDuLocal(); ++i)
        if (batiment->GetPlanDuLocal(i) == support) return true;
    return false;
}

void AjouterPlacesSurfacesIncluses(const CProjet& projet, ParcoursEclairage& parcours) {
    for (int i = 0; i < projet.GetNbSurfaces(); ++i) {
        CPlanSurface* surface = projet.GetSurface(i);
        if (SurfaceIncluseEcrite(projet, *surface))
            parcours.push_back(PlaceDeFace(SectionEclairage::SurfacesIncluses, surface, surface, 0, 0));
    }
}

void AjouterPlacesFenetres(const CProjet& projet, ParcoursEclairage& parcours) {
    for (int i = 0; i < projet.GetNbFenetres(); ++i) {
        // Windows are taken without the calculable and interior tests applied to the included
        // surfaces.
        CPlanSurfaceRectangulaireFenetre* fenetre = projet.GetFenetre(i);
        parcours.push_back(PlaceDeFace(SectionEclairage::Fenetres, fenetre, fenetre, 0, 0));
    }
}

namespace {

// The sections both walks begin with: work planes, room planes, volumes, profiles, screens.
void AjouterPlacesPlansEtObstacles(const CProjet& projet, ParcoursEclairage& parcours) {
    AjouterPlacesSurfacesDeCalcul(projet, parcours);
    AjouterPlacesPlansDuLocal(projet, parcours);
    AjouterPlacesVolumes(projet, parcours);
    AjouterPlacesProfiles(projet, parcours);
    AjouterPlacesEcrans(projet, parcours);
}

}  // namespace

ParcoursEclairage ParcourirEclairageArtificiel(const CProjet& projet) {
    // The project's own type decides, not the name of the walk: for any other type the skylights
    // and windows are left out and the rest is still listed.
    const bool artificiel = projet.GetTypeEclairage() == ECLAIRAGE_ARTIFICIEL;
    ParcoursEclairage parcours;
    AjouterPlacesPlansEtObstacles(projet, parcours);
    if (artificiel) AjouterPlacesPuits(projet, parcours, true, true);
    AjouterPlacesSurfacesIncluses(projet, parcours);
    if (artificiel) AjouterPlacesFenetres(projet, parcours);
    return parcours;
}

ParcoursEclairage ParcourirEclairageNaturel(const CProjet& projet) {
    ParcoursEclairage parcours;
    AjouterPlacesPlansEtObstacles(projet, parcours);
    AjouterPlacesPuits(projet, parcours, true, false);
    AjouterPlacesSurfacesIncluses(projet, parcours);
    // Marks where the openings begin. The skylight walls are added before it and keep their
    // section, while the windows and glazed faces after it are retagged as natural sources. With
    // 40 places before the mark, 3 windows and 2 glazed faces, places 40 to 44 change section.
    const std::size_t ouvertures = parcours.size();
    AjouterPlacesFenetres(projet, parcours);
    AjouterPlacesPuits(projet, parcours, false, true);
    for (std::size_t i = ouvertures; i < parcours.size(); ++i) parcours[i].Section = SectionEclairage::SourcesNaturelles;
    return parcours;
}
