#pragma once
// A lighting project computed headlessly: the engine inputs written by the exchange's writers in
// a working folder, the built Lumex32 run there, and its results read into the project's grids
// as the program reads them after a run (computed maps; for natural light the exterior sky
// illuminance, the sky, the daylight factors, then both suns).
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "calculation/EntreesEclairage.h"
#include "calculation/ResultatsEclairage.h"
#include "calculation/SurfacesEclairage.h"
#include "calculation/SurfacesExterieures.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/projet/CProjet.h"
#include "support/Lumex32Essai.h"

// Coarse angular steps and one pass: a run of the samples takes well under a second.
struct SReglagesEclairageEssai {
    int IntervallesC = 24;
    int IntervallesGamma = 18;
    int Passages = 1;
};

// 1 when every input was written, the engine ran and every result was read; the project must be
// the current one. A failing step fails the test and answers -1.
inline int CalculerEclairageEssai(CProjet& projet, const std::filesystem::path& dossier,
                                  SReglagesEclairageEssai reglages = {}) {
    const auto fichier = [&dossier](const char* nom) { return (dossier / nom).string(); };
    const bool naturel = projet.GetTypeEclairage() == ECLAIRAGE_NATUREL;
    std::filesystem::create_directories(dossier);
    bool ecrit = EcrireDiversEclairage(projet, fichier("Divers.dat"), reglages.IntervallesC, naturel,
                                       reglages.Passages, reglages.IntervallesGamma) == 1;
    if (naturel) {
        ecrit = ecrit && EcrireNaturel(projet, fichier("Naturel.dat")) == 1 &&
                EcrireSurfacesNaturel(projet, fichier("Surface.dat")) == 1 &&
                EcrireSurfacesExterieures(projet, fichier("Surface_exterieur.dat")) == 1;
    } else {
        ecrit = ecrit && EcrireSurfacesEclairage(projet, fichier("Surface.dat")) == 1 &&
                EcrireSourcesEclairage(projet, fichier("Source.dat")) == 1 &&
                EcrireCourbesEclairage(projet, fichier("Courbe.dat"), (dossier / "tmp/").string(), "") == 1;
    }
    EXPECT_TRUE(ecrit) << "the engine inputs could not be written in " << dossier;
    if (!ecrit) return -1;
    const int code = ExecuterLumex32Essai(dossier);
    EXPECT_EQ(code, 0) << "Lumex32 failed in " << dossier;
    if (code != 0) return -1;

    int lu = 1;
    if (!naturel) {
        lu = LireEclairements(projet, fichier("Eclairmt.dat"), CARTO_CALCULEE);
    } else {
        lu = LireEclairementExterieurCiel(projet, fichier("EclExt_H_ciel.dat"));
        if (lu == 1) lu = LireEclairementsNaturels(projet, fichier("EclairCiel.dat"), RESULTAT_CIEL, CARTO_CALCULEE);
        if (lu == 1) lu = CalculerFacteurLumiereDuJour(projet, false, false);
        if (lu == 1)
            lu = LireEclairementsNaturels(projet, fichier("EclairSoleil.dat"), RESULTAT_SOLEIL_DIRECT, CARTO_CALCULEE);
        if (lu == 1)
            lu = LireEclairementsNaturels(projet, fichier("EclairSoleil_ind.dat"), RESULTAT_SOLEIL_INDIRECT,
                                          CARTO_CALCULEE);
    }
    EXPECT_EQ(lu, 1) << "the results of " << dossier << " could not be read";
    return lu == 1 ? 1 : -1;
}
