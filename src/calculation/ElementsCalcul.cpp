/*
 * Narrows a project's screens, surfaces and groups to those a calculation takes: a cast picks the
 * concrete kind, then EstCalculable decides. A null pointer, an element of another kind and one
 * that is not calculable all give the same null or false, so a caller needs a single test.
 */
#include "calculation/ElementsCalcul.h"

#include "model/groupes/CGroupeProfile.h"
#include "model/groupes/CGroupePuitsDeLumiere.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanSurface.h"

const CPlanEcranRectangulaire* EcranCalcule(const CPlanEcran* ecran) {
    // Only the rectangular screen carries the transmission and diffraction flags the engine reads.
    const auto* rectangle = dynamic_cast<const CPlanEcranRectangulaire*>(ecran);
    return rectangle && rectangle->EstCalculable() ? rectangle : nullptr;
}

bool SurfaceCalculee(const CPlanSurface* surface) { return surface && surface->EstCalculable(); }

const CGroupeVolume* VolumeCalcule(const CGroupe* groupe) {
    const auto* volume = dynamic_cast<const CGroupeVolume*>(groupe);
    return volume && volume->EstCalculable() ? volume : nullptr;
}

const CGroupeProfile* ProfileCalcule(const CGroupe* groupe) {
    const auto* profile = dynamic_cast<const CGroupeProfile*>(groupe);
    return profile && profile->EstCalculable() ? profile : nullptr;
}

const CGroupePuitsDeLumiere* PuitsCalcule(const CGroupe* groupe) {
    const auto* puits = dynamic_cast<const CGroupePuitsDeLumiere*>(groupe);
    return puits && puits->EstCalculable() ? puits : nullptr;
}

std::vector<const CPlan*> FacettesProfile(const CGroupeProfile& profile) {
    std::vector<const CPlan*> facettes;
    // Skipping a null facet closes the gap, so a position in the result is not a member index:
    // when member 1 is no plane, member 2 lands at position 1.
    for (int i = 0; i < profile.NombreEntites(); ++i)
        if (const CPlan* facette = profile.Facette(i)) facettes.push_back(facette);
    return facettes;
}
