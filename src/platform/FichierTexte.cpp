#include "platform/FichierTexte.h"

#include <sys/stat.h>
#include <unistd.h>

bool LireLigneTexte(FILE* fichier, std::string& ligne, size_t tailleMax) {
    ligne.clear();
    if (!fichier) return false;
    bool luQuelqueChose = false;
    bool crGarde = false;  // the last character read was a "\r" kept in ligne
    flockfile(fichier);
    int c;
    while ((c = getc_unlocked(fichier)) != EOF) {
        luQuelqueChose = true;
        if (c == '\n') {
            if (crGarde) ligne.pop_back();  // "\r\n" ends the line as "\n" does
            break;
        }
        crGarde = false;
        if (ligne.size() < tailleMax) {  // past the limit the line is skipped to its end
            ligne += static_cast<char>(c);
            crGarde = (c == '\r');
        }
    }
    funlockfile(fichier);
    return luQuelqueChose;
}

bool FichierExiste(const std::string& chemin) {
    struct stat etat;
    return stat(chemin.c_str(), &etat) == 0 && !S_ISDIR(etat.st_mode);
}

bool FichierLisible(const std::string& chemin) {
    return FichierExiste(chemin) && access(chemin.c_str(), R_OK) == 0;
}

bool DossierExiste(const std::string& chemin) {
    struct stat etat;
    return stat(chemin.c_str(), &etat) == 0 && S_ISDIR(etat.st_mode);
}

long long TailleFichier(const std::string& chemin) {
    struct stat etat;
    if (stat(chemin.c_str(), &etat) != 0) return -1;
    return static_cast<long long>(etat.st_size);
}

bool SupprimerFichier(const std::string& chemin) { return unlink(chemin.c_str()) == 0; }
