#pragma once
// The engine input file: the only description of an acoustic calculation handed to the engine.
// The engine reads it value by value and the consolidation tool compares the part files of a
// split calculation line by line, so the layout must not drift: title, counts, planes,
// constraint boxes, band mode, coefficients, fitting zones, sources, receivers, atmospheric
// absorption, seed, overall dimensions, receiver positions, background noise, engine type.
//
// Every per-band list holds exactly CProjet::GetNbCas values, for every calculation type.
// The writer checks nothing: the completeness checks run first.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "model/projet/TypesProjet.h"

class CProjet;

// Writes the file `chemin` (".dat" included) for the type. partie -1 writes the whole
// calculation, partie >= 0 the part of that source (0-based) of a calculation split by source.
// Written to a temporary file renamed over `chemin`, so that a failed write never leaves half a
// file: 1 when written; -1 when the file cannot be created or written (errno says why); -2 when the project
// cannot be described (no building, a type outside 0..4, no such part, a written face without
// acoustic property, no complete reference speech spectrum for D2S and DN). On -1 and -2 nothing
// is written and an old file at `chemin` is kept.
// Renumbers the acoustic properties of the project (NumeroterProprietesAcoustiques).
// The project must be ProjetCourant: the entities answer whether they count through it.
int EcrireFichierDonneesAcoustique(CProjet& projet, TypeCalcul type, const std::string& chemin, int partie);
// The same for the project's current type.
int EcrireFichierDonneesAcoustiqueCourant(CProjet& projet, const std::string& chemin, int partie);

// The input of one calculation, whole or part by part, as EcrireFichierDonneesAcoustique writes
// it: the sections every part shares are made once, at the first Ecrire, and each part copies
// them around its own source block, so a calculation split by source costs what it writes. The
// project must not change between two Ecrire; same conditions and answers as above.
class CEntreeDonneesAcoustique {
public:
    CEntreeDonneesAcoustique(CProjet& projet, TypeCalcul type);
    int Ecrire(const std::string& chemin, int partie);

private:
    int Preparer();
    int Ecrire(const std::string& chemin, int partie, int& numero);

    CProjet& m_Projet;
    TypeCalcul m_Type;
    int m_Preparation = 0;   // 0 not yet, else what Preparer answered
    std::string m_Debut, m_Fin;
};

// The whole input of `type` as EcrireFichierDonneesAcoustique writes it now, with no file and the
// project left as it is (its properties neither renumbered nor reordered): what the results
// beside an input must have been calculated from to be the project's. 1; -1 when no memory stream
// can be had; -2 when the project cannot be described. The project must be ProjetCourant.
int TexteDonneesAcoustique(const CProjet& projet, TypeCalcul type, std::string& texte);

// The inputs of one launch of acoustic calculations, as the launch writes them: a
// CEntreeDonneesAcoustique per calculation, made at its first file and shared by its parts.
// Ecrire(calcul, partie, fichier) answers as the launch's writer must: 1 when written; otherwise
// errno tells why, 0 for a project the input cannot describe (-2), and its return value is
// CEntreeDonneesAcoustique::Ecrire's. The project must not change while the launch writes.
class CEntreesLancement {
public:
    struct SCalcul {
        TypeCalcul Type = CALCUL_PROPAGATION;
        bool Parties = false;   // split by source: file p is part p; otherwise the whole input
    };
    CEntreesLancement(CProjet& projet, std::vector<SCalcul> calculs);
    ~CEntreesLancement();
    int Ecrire(size_t calcul, size_t partie, const std::string& fichier);

private:
    CProjet& m_Projet;
    std::vector<SCalcul> m_Calculs;
    std::vector<std::unique_ptr<CEntreeDonneesAcoustique>> m_Entrees;
};

// Whether every plane line of the type's input (equation, area, edges) and every constraint box
// holds finite numbers only: the engine reads no other. The project must be ProjetCourant.
bool PlansEcrivables(const CProjet& projet, TypeCalcul type);

// Properties in use (by calculable elements) get the numbers 1 to m in list order, the others
// the following numbers; the project's list is reordered the same way. 1.
int NumeroterProprietesAcoustiques(CProjet& projet);

// --- Sections, in the order of the file. Each answers 1, except the source writer: -1, writing
// nothing, for a part that does not exist or D2S and DN without a reference speech spectrum.
int EcrireTitreDonnees(const CProjet& projet, FILE* fichier);
int EcrireNombresPlans(const CProjet& projet, TypeCalcul type, FILE* fichier);
// Renumbers the properties first.
int EcrirePlansDonnees(CProjet& projet, TypeCalcul type, FILE* fichier);
int EcrireContraintes(const CProjet& projet, FILE* fichier);
int EcrireModeCalcul(const CProjet& projet, FILE* fichier);
int EcrireCoefficients(const CProjet& projet, FILE* fichier);
int EcrireZonesDonnees(const CProjet& projet, FILE* fichier);
// partie -1: every source of the type; partie >= 0: that source alone.
int EcrireSourcesDonnees(const CProjet& projet, TypeCalcul type, int partie, FILE* fichier);
// filtre -1: the receivers of every source of the type; filtre >= 0: those of that decay zone
// or case alone.
int EcrireNombreRecepteurs(const CProjet& projet, TypeCalcul type, int filtre, FILE* fichier);
int EcrireAbsorptionAtmospherique(const CProjet& projet, FILE* fichier);
int EcrireDimensionsHorsTout(const CProjet& projet, FILE* fichier);
int EcrirePositionsRecepteurs(const CProjet& projet, TypeCalcul type, int filtre, FILE* fichier);
// The background noise line, then the engine's calculation type (type + 1).
int EcrireBruitDeFondDonnees(const CProjet& projet, TypeCalcul type, FILE* fichier);
