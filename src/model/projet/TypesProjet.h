#pragma once
// The enumerations of the project document, shared by every entity that reads the project's
// settings.
#include <cstdint>

enum Domaine : uint8_t { DOMAINE_AUCUN = 0, DOMAINE_ACOUSTIQUE = 1, DOMAINE_ECLAIRAGE = 2 };

enum TypeAnalyse : uint8_t { ANALYSE_AUCUNE = 0, ANALYSE_OCTAVE = 1, ANALYSE_CAS = 2 };

// Acoustic calculation types; the per-type settings of the project are indexed by them.
enum TypeCalcul : uint8_t { CALCUL_PROPAGATION = 0, CALCUL_DL2 = 1, CALCUL_TR = 2, CALCUL_D2S = 3, CALCUL_DN = 4 };
constexpr int kNbTypesCalcul = 5;
// Reflections per calculation type: the engine refuses an input with more.
constexpr int kNbReflexionsMax = 100000;

enum TypeEclairage : uint8_t { ECLAIRAGE_AUCUN = 0, ECLAIRAGE_ARTIFICIEL = 1, ECLAIRAGE_NATUREL = 2 };

enum TypeLocal : uint8_t { LOCAL_NON_CHOISI = 0, LOCAL_DIFFUS = 1, LOCAL_PARTIELLEMENT_DIFFUS = 2 };

// What the map values held in the model are.
enum NatureCartographie : uint8_t {
    CARTO_SOMME = 0,
    CARTO_DIFFERENCE = 1,
    CARTO_DIFFERENCE_RELATIVE = 2,
    CARTO_IMPORTEE = 3,
    CARTO_CALCULEE = 4,
    CARTO_MOYENNE = 6,
};

// Spectra in octave analysis: 125 to 8000 Hz.
constexpr int kNbBandesOctave = 7;
