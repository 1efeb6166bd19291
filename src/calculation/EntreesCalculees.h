#pragma once
// Whether results were calculated from what the project holds now. The input beside them is what
// the engine ran (a split calculation's consolidation rebuilds it whole); the project's input is
// what a launch would write now. File times cannot tell it: a folder copied without its times, or
// a split consolidated after a save, would pass for the project's.
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/projet/TypesProjet.h"

class CProjet;

class CEntreesCalculees {
public:
    // 1 when the file `cheminEntree` holds exactly the input of `type` the project would be
    // launched with now; 0 when it holds another; -1 when either cannot be had (the file cannot be
    // read, the project cannot be described). A fingerprint is kept for each side: the file's while
    // its identity and times stay, the project's while it counts no change and the reference
    // speech it is written with stays.
    int Identique(const CProjet& projet, TypeCalcul type, const std::string& cheminEntree);

private:
    struct SFichier {
        dev_t Peripherique = 0;
        ino_t Noeud = 0;
        off_t Taille = 0;
        int64_t Modification = 0, Changement = 0;   // nanoseconds
        std::string Empreinte;
    };
    struct SProjet {
        uint64_t Identite = 0, Modifications = 0;
        int TypeCourant = -1;
        std::vector<double> Parole;   // the reference speech levels, which D2S and DN inputs hold
        int Ecrit = 0;   // 0 not yet, else what TexteDonneesAcoustique answered
        std::string Empreinte;
    };
    int EmpreinteFichier(const std::string& chemin, std::string& empreinte);
    int EmpreinteProjet(const CProjet& projet, TypeCalcul type, std::string& empreinte);

    std::map<std::string, SFichier> m_Fichiers;
    std::array<SProjet, kNbTypesCalcul> m_Projets;
};
