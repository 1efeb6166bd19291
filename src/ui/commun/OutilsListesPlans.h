#pragma once
// What the lists of planes share (the selection list and the acoustic and optical property
// lists): the kinds of entity they list facet by facet and the faces named by their labels.
#include <string>

#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CEntite.h"

// A profile of one of the three shapes: arc, circle or curved line.
inline bool EstProfileArcCercleCourbe(TypeEntite type) {
    return type == TYPE_GROUPE_PROFILE_ARC || type == TYPE_GROUPE_PROFILE_CERCLE || type == TYPE_GROUPE_PROFILE_COURBE;
}

// The volume face whose label is `libelle`, or -1.
inline int FaceVolumeNommee(const std::string& libelle) {
    for (int i = 0; i < NombreFacesVolume(); ++i) {
        std::string texte;
        LibelleFaceVolume(i, texte);
        if (texte == libelle) return i;
    }
    return -1;
}
