#pragma once
// The lighting state a refused result file must leave as it was: every grid of a walk with both
// its layers, the exterior sky illuminance and the project's map kind.
#include <initializer_list>
#include <vector>

#include "calculation/ParcoursEclairage.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/projet/CProjet.h"

namespace fuzz {

struct SGrillesEclairage {
    std::vector<const CNiveauxEclairage*> Grilles;
    std::vector<std::vector<float>> Couches;
    double Exterieur = 0;
    int Nature = 0;
    bool operator==(const SGrillesEclairage&) const = default;
};

inline SGrillesEclairage GrillesEclairage(const CProjet& projet, const ParcoursEclairage& parcours,
                                          std::initializer_list<int> composantes) {
    SGrillesEclairage etat;
    for (const PlaceEclairage& place : parcours)
        for (int composante : composantes) {
            const CNiveauxEclairage* grille = place.Grille(composante);
            etat.Grilles.push_back(grille);
            etat.Couches.push_back(grille ? grille->GetCouche() : std::vector<float>());
            etat.Couches.push_back(grille ? grille->GetCoucheSaisie() : std::vector<float>());
        }
    etat.Exterieur = projet.GetEclairementExterieurCiel();
    etat.Nature = projet.GetNatureCartographie();
    return etat;
}

}  // namespace fuzz
