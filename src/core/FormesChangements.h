#pragma once
// The working folders of the changes of a project's calculations' files, and what their plans may
// name. A project "<projet>.hvn" has the acoustic calculations "<projet>_<type>", each with its
// own files and its parts' ("<calcul>.dat", "<calcul>_2.res"...) and its kept results
// "<calcul>.precedent", and the lighting results "<projet>_Eclairmt.dat"... A launch's working
// folder is named after its first calculation, a give-back's or a forgetting's after its
// calculation, a lighting run's after the project.
#include <string>
#include <vector>

#include "platform/CRemplacementFichiers.h"

// The genres of working folders: launches, lighting runs, give-backs and forgettings of kept results.
extern const std::vector<std::string> kSuffixesChangements;
// "propa", "dl2", "tr", "d2s", "dn", for the calculation types 0 to 4.
extern const std::vector<std::string> kSuffixesTypesCalcul;
// The lighting results' names after "<projet>_".
extern const std::vector<std::string> kCiblesEclairage;

const SFormesChangement& FormesCalculs();

// Whether `calcul` is one of the project's: the project itself (its lighting run), one of its
// types "<projet>_<type>", or a part of one "<projet>_<type>_<n>". Another project whose name
// begins alike is not.
bool EstCalculDuProjet(const std::string& calcul, const std::string& projet);
// Whether `nom` is the project's file of the calculation named `calcul`, "<projet>.hvn": a launch
// writes it with its inputs, and a give-back may put back the one it replaced.
bool EstFichierProjet(const std::string& nom, const std::string& calcul);
// Whether `nom` is a project's file name: "<anything>.hvn", the extension in any letter case.
bool EstNomProjet(const std::string& nom);
// The project the calculation `calcul` belongs to: its name without its type's suffix.
std::string ProjetDe(const std::string& calcul);
// The mark a deferred launch keeps beside the project's old file, in the kept results alone:
// "<projet>.hvn.lance", which holds what the launched project's content was.
std::string NomMarqueProjet(const std::string& nomProjet);
bool EstMarqueProjet(const std::string& nom, const std::string& calcul);
