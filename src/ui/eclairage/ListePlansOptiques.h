#pragma once
// The plane faces of a lighting project as the optical properties window lists them, and what a
// line of that list stands for: the face highlighted when the line is selected, and the face that
// receives a material applied from the main menu.
//
// Lines are those of the acoustic plane windows ("name" or "name : label", read back by
// LireLignePlan with the whole label), so a label of several words names its face.
#include <string>
#include <vector>

class CProjet;
class CProprieteEclairage;
struct SLigneLue;

// A line of the main menu's list and the material its face carries now (null: none).
struct SLignePlanOptique {
    std::string Texte;
    CProprieteEclairage* Propriete = nullptr;
    bool operator==(const SLignePlanOptique&) const = default;
};

// Every face of the project that can carry a material, in this order: room planes (artificial
// lighting: one line each; natural: every inner side, then every outer side), screens, included
// surfaces (artificial lighting: interior ones only), calculable volumes (artificial lighting:
// interior ones only), windows (a sun-shade line only when the sun shade has a material),
// skylights (walls, then glazed faces, inner side before outer side), then profiles.
std::vector<SLignePlanOptique> LignesPlansOptiquesDuProjet(const CProjet& projet);

// The highlight of the line's face as the entity's Selectionner takes it; -1 the whole entity
// (a kind without face highlight, or a label that names no face).
int FaceSurligneeOptique(const SLigneLue& ligne);

// Links the material to the face the line names (a profile: face 0 of every facet; a window's
// sun-shade line: the sun shade). 1 when linked; 0, nothing changed, when the entity is not found
// or the label names none of its faces.
int LierMateriauALigne(CProjet& projet, const SLigneLue& ligne, CProprieteEclairage* materiau);
