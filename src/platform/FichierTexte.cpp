#include "platform/FichierTexte.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AppelsFichiers.h"

namespace {

bool LireLigne(FILE* fichier, std::string& ligne, size_t tailleMax, bool retourSeulFinit) {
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
        if (c == '\r' && retourSeulFinit) {
            // "\r\n" is one line end, not a line end and an empty line.
            const int suivant = getc_unlocked(fichier);
            if (suivant != '\n' && suivant != EOF) ungetc(suivant, fichier);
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

}  // namespace

bool LireLigneTexte(FILE* fichier, std::string& ligne, size_t tailleMax) {
    return LireLigne(fichier, ligne, tailleMax, false);
}

bool LireLigneTexteToutesFins(FILE* fichier, std::string& ligne, size_t tailleMax) {
    return LireLigne(fichier, ligne, tailleMax, true);
}

bool FichierExiste(const std::string& chemin) {
    struct stat etat;
    return stat(chemin.c_str(), &etat) == 0 && !S_ISDIR(etat.st_mode);
}

namespace {

SEmpreinteFichier EmpreinteDeEtat(const struct stat& etat) {
    if (S_ISDIR(etat.st_mode)) return {};
    return {true,
            static_cast<unsigned long long>(etat.st_dev),
            static_cast<unsigned long long>(etat.st_ino),
            static_cast<long long>(etat.st_size),
            static_cast<long long>(etat.st_mtim.tv_sec),
            static_cast<long long>(etat.st_mtim.tv_nsec),
            static_cast<long long>(etat.st_ctim.tv_sec),
            static_cast<long long>(etat.st_ctim.tv_nsec)};
}

}  // namespace

SEmpreinteFichier EmpreinteFichier(const std::string& chemin) {
    struct stat etat;
    return stat(chemin.c_str(), &etat) == 0 ? EmpreinteDeEtat(etat) : SEmpreinteFichier{};
}

SEmpreinteFichier EmpreinteFichierSansLien(const std::string& chemin) {
    struct stat etat;
    return lstat(chemin.c_str(), &etat) == 0 ? EmpreinteDeEtat(etat) : SEmpreinteFichier{};
}

bool FichierLisible(const std::string& chemin) {
    return FichierExiste(chemin) && access(chemin.c_str(), R_OK) == 0;
}

int LireFichierExiste(const std::string& chemin, bool& existe) {
    existe = false;
    if (const int erreur = PanneAppelFichier("stat", chemin)) return erreur;
    struct stat etat;
    if (stat(chemin.c_str(), &etat) != 0) return errno == ENOENT || errno == ENOTDIR ? 0 : errno;
    existe = !S_ISDIR(etat.st_mode);
    return 0;
}

int LireFichierLisible(const std::string& chemin, bool& lisible) {
    lisible = false;
    bool existe = false;
    if (const int erreur = LireFichierExiste(chemin, existe); erreur != 0 || !existe) return erreur;
    if (const int erreur = PanneAppelFichier("access", chemin)) return erreur;
    // Gone between the two looks: absent.
    if (access(chemin.c_str(), R_OK) != 0) return errno == ENOENT || errno == ENOTDIR ? 0 : errno;
    lisible = true;
    return 0;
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

bool AucunFichierRegulier(int erreur) {
    return erreur == ENOENT || erreur == ELOOP || erreur == EISDIR || erreur == EINVAL;
}

int OuvrirFichierRegulier(const std::string& chemin, int drapeaux, unsigned droits) {
    // O_NONBLOCK keeps a FIFO at the name from holding the open; it is cleared once the file is
    // known to be regular. The file is emptied only then, so nothing else is ever truncated.
    const bool vider = (drapeaux & O_TRUNC) != 0;
    const int fd = open(chemin.c_str(), (drapeaux & ~O_TRUNC) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                        static_cast<mode_t>(droits));
    if (fd < 0) return -1;
    struct stat etat {};
    if (fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode)) {
        const int erreur = S_ISDIR(etat.st_mode) ? EISDIR : EINVAL;
        close(fd);
        errno = erreur;
        return -1;
    }
    const int options = fcntl(fd, F_GETFL);
    if (options < 0 || fcntl(fd, F_SETFL, options & ~O_NONBLOCK) != 0 || (vider && ftruncate(fd, 0) != 0)) {
        const int erreur = errno;
        close(fd);
        errno = erreur;
        return -1;
    }
    return fd;
}

FILE* OuvrirFluxRegulier(const std::string& chemin, const char* mode) {
    const bool lecture = std::strchr(mode, 'r') != nullptr;
    const int fd = lecture ? OuvrirFichierRegulier(chemin, O_RDONLY)
                           : OuvrirFichierRegulier(chemin, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) return nullptr;
    FILE* flux = fdopen(fd, lecture ? "rb" : "wb");
    if (!flux) close(fd);
    return flux;
}

std::string DossierDuChemin(const std::string& chemin) {
    const size_t barre = chemin.rfind('/');
    if (barre == std::string::npos) return ".";
    return chemin.substr(0, barre == 0 ? 1 : barre);
}

std::string NomDuChemin(const std::string& chemin) {
    const size_t barre = chemin.rfind('/');
    return barre == std::string::npos ? chemin : chemin.substr(barre + 1);
}

std::string CheminAbsolu(const std::string& chemin) {
    if (chemin.empty()) return chemin;
    std::string complet = chemin;
    if (chemin.front() != '/') {
        std::error_code erreur;
        const std::filesystem::path courant = std::filesystem::current_path(erreur);
        if (erreur) return chemin;
        complet = (courant / chemin).string();
    }

    // A ".." after a symbolic link climbs from where the link leads, not from the folder that
    // holds it: only the system knows, so the longest part that exists is resolved by it. What
    // follows names nothing yet (a file about to be saved) and is kept as written, so that a
    // path the system would refuse is still refused.
    // The rest keeps its slashes too: "bureau.hvn/" names a folder, which the system refuses
    // for a file (ENOTDIR) and refuses to create under a new name (EISDIR).
    std::string existant = complet, reste;
    for (;;) {
        if (char* resolu = realpath(existant.c_str(), nullptr)) {
            std::string absolu = resolu;
            std::free(resolu);
            if (reste.empty()) return absolu;
            return absolu + (absolu.back() == '/' ? "" : "/") + reste;
        }
        // Drop the last step with the slashes after it and try again; existant stays the start
        // of complet, the rest is what follows it. The root always resolves, unless it cannot be read.
        size_t fin = existant.size();
        while (fin > 1 && existant[fin - 1] == '/') --fin;
        const size_t barre = fin <= 1 ? std::string::npos : existant.rfind('/', fin - 1);
        if (barre == std::string::npos) return complet;
        reste = complet.substr(barre + 1);
        existant.erase(barre == 0 ? 1 : barre);
    }
}
