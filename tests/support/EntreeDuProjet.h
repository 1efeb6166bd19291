#pragma once
// The input the project would be launched with now: what a calculation must have run for its
// results to count as the project's.
#include <gtest/gtest.h>

#include <string>

#include "calculation/FichierDonneesAcoustique.h"
#include "model/projet/CProjet.h"

inline std::string EntreeDuProjet(const CProjet& projet, TypeCalcul type) {
    const CProjetCourantGarde courant(const_cast<CProjet*>(&projet));
    std::string texte;
    EXPECT_EQ(TexteDonneesAcoustique(projet, type, texte), 1);
    return texte;
}
