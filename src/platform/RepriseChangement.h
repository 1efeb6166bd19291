#pragma once
// What a take-up of a folder's working folders left: those it could not finish or would not
// touch. CRemplacementFichiers::Reprendre takes them up (RepriseChangement.cpp).
#include <sys/types.h>

#include <string>
#include <vector>

// A working folder that a take-up could not finish, or would not touch.
struct SResteChangement {
    std::string Dossier;     // the working folder
    std::string Chemin;      // the step that failed, or what is not as this program makes it
    int Numero = 0;          // the system's errno of that step; 0 for a folder not touched
    bool Etranger = false;   // not made by this program for this user: left as it is
    // A launch made with another installation: whether its queue file was named cannot be told here.
    bool AutreFile = false;
    uid_t Proprietaire = 0;  // the working folder's owner
    // The calculations whose files it may hold: its plan's when it reads, else every one its
    // name allows.
    std::vector<std::string> Calculs;
    // Whether it may hold a file of `calcul`: one of Calculs, a part of one ("<calcul>_<n>", n in
    // digits), or the calculation of which `calcul` is such a part.
    bool Concerne(const std::string& calcul) const;
};

// What a take-up of a folder's working folders left.
struct SReprise {
    int Numero = 0;      // the folder could not be opened, listed or locked (EWOULDBLOCK: a change is under way)
    std::string Chemin;  // the folder then
    std::vector<SResteChangement> Restes;
    bool Complete() const { return Numero == 0 && Restes.empty(); }
};
