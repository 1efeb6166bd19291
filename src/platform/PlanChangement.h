#pragma once
// What a change's plan says and what decides whether one may be acted on: the plan as written in
// a working folder (its text is CRemplacementFichiers::TextePlan and LirePlan, in
// PlanChangement.cpp), the names of working folders, and the forms that the layer which knows
// the calculations' files gives to every change and take-up of a folder.
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The content a step of a plan must find on a file the user keeps (a project): 'R' the file
// leaving, 'N' or 'M' the one taking its place. Such a step is taken, or undone, only on that
// very content, in a regular file.
struct SEmpreintePlan {
    char Pas = 'R';
    std::string Nom;
    std::string Valeur;
    bool operator==(const SEmpreintePlan&) const = default;
};

// A change's plan, as written in its working folder: what moves, by bare names of the folder.
struct SPlanChangement {
    std::string Source;                               // PrendreDans's folder
    std::string Source2;                              // PrendreAussiDans's folder
    std::vector<std::string> Nouveaux2;               // taken from it
    std::vector<SEmpreintePlan> Empreintes;
    std::vector<std::string> Ecartes;
    std::vector<std::pair<int, std::string>> Retires; // lot, name
    std::vector<std::string> Nouveaux;
    std::vector<std::pair<int, std::string>> Gardes;  // lot, folder
    std::string Fichier;                              // the queue file's temporary name
    std::string File;                                 // which queue folder that name is in
    std::vector<std::string> Calculs;                 // the calculations it was made for
    int Lots = 1;
    bool operator==(const SPlanChangement&) const = default;
};

// A working folder's name "<calculation>.<genre>.XXXXXX" (six letters or digits) read; both
// empty when the name is not in that form.
struct SNomTravail {
    std::string Calcul;
    std::string Genre;
};
SNomTravail LireNomTravail(const std::string& nom);

// "<calcul>_<n>", n a part's number: decimal digits, without a leading zero.
bool EstPartieDe(const std::string& partie, const std::string& calcul);

// What the working folders of a folder may hold, as the layer that knows the calculations' files
// tells it. A working folder is "<calculation>.<genre>.XXXXXX".
struct SFormesChangement {
    std::vector<std::string> Genres;
    // The calculations a working folder of that name may hold files of when its plan cannot tell:
    // every one of its project's.
    std::function<std::vector<std::string>(const std::string& nomTravail)> CalculsPossibles;
    // Whether the plan of the working folder names only files of the calculations it was made
    // for, each in the form and at the step this program writes it.
    std::function<bool(const std::string& nomTravail, const SPlanChangement& plan)> PlanValide;
    // Whether `nom` may be a file (or kept results folder) of one of those calculations, in one
    // step or another: what a working folder without a plan may hold.
    std::function<bool(const std::string& nomTravail, const std::string& nom)> FichierPossible;
    // Whether a step on the file `nom` must find the content the plan recorded (a file the user
    // keeps: its steps are never taken on anything else).
    std::function<bool(const std::string& nom)> ContenuSuivi;
    // The fingerprint of the content of the regular file `nom` of the open folder `dossier` (a
    // link or anything else is refused): 0, or the errno.
    std::function<int(int dossier, const std::string& nom, std::string& empreinte)> Empreinte;
    // The same for the regular file open at `descripteur`, read from its start: a step checks the
    // very file it then moves.
    std::function<int(int descripteur, std::string& empreinte)> EmpreinteOuverte;
};
