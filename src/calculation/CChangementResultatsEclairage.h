#pragma once
// The lighting results of a project beside it, replaced as one change of its calculations' files:
// each result is put beside the project under a working name, and they take their names all
// together once every one is there, or the last results stay as they were.
//
// Made and locked before the engine runs: the project folder's lock is held from Verrouiller
// until Valider or the object goes, so that no other change of the folder (a launch, a give-back,
// another lighting run) can stand in the way of results once computed.
#include <string>

#include "platform/CRemplacementFichiers.h"

struct SResultatEclairage;

class CChangementResultatsEclairage {
public:
    // base: the project's path without extension; dossierFile: the installation's queue folder
    // "<racine>/solveur/acoustique", where launches left half-done in the project's folder may
    // have named their queue files (they are taken up too).
    CChangementResultatsEclairage(const std::string& base, const std::string& dossierFile);

    // Takes the project folder's lock and takes up what earlier changes left there; empty, or
    // why the run may not start.
    std::string Verrouiller();
    // Moves the result of the working folder `dossier`, or copies it there (the engine's file
    // stays), to its working name beside the project: where it can be read, or empty.
    std::string Prendre(const std::string& dossier, const SResultatEclairage& r);
    std::string Copier(const std::string& dossier, const SResultatEclairage& r);
    // Every result under its name base + "_" + Cible: true, or false with the last ones in place.
    bool Valider();
    // When a step of the change failed (its working folder, a copy, a move): which one and the
    // system's reason, and where the last results wait when they could not take their places
    // again; else empty.
    std::string MessageEchec() const;

private:
    std::string m_Base;
    CRemplacementFichiers m_Remplacement;
    // A copy that failed: its target and the system's reason.
    std::string m_Erreur;
    int m_NumeroErreur = 0;
};
