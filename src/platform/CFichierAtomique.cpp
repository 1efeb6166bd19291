#include "platform/CFichierAtomique.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/Cp1252.h"
#include "platform/ErreursSysteme.h"
#include "platform/FichierTexte.h"
#include "platform/VerrouJournal.h"

namespace {

// Creating a temporary file gives up after this many names already taken.
constexpr int kEssaisNomTemporaire = 100;

// A name beside the target that no other writer of this process uses; one left by another
// process of the same id is skipped when it is created.
std::string NomTemporaire(const std::string& chemin) {
    static std::atomic<unsigned> compteur{0};
    return chemin + "." + std::to_string(getpid()) + "-" + std::to_string(compteur++) + ".tmp";
}

// The writer's pid when nom is exactly <base>.<pid>-<n>.tmp (decimal digits), else 0.
pid_t PidTemporaire(const std::string& nom, const std::string& base) {
    const std::string fin = ".tmp";
    if (nom.size() <= base.size() + 1 + fin.size() || nom.compare(0, base.size(), base) != 0 ||
        nom[base.size()] != '.' || !nom.ends_with(fin))
        return 0;
    const std::string milieu = nom.substr(base.size() + 1, nom.size() - base.size() - 1 - fin.size());
    const size_t tiret = milieu.find('-');
    const auto chiffres = [](const std::string& t) {
        return !t.empty() && t.size() <= 10 && t.find_first_not_of("0123456789") == std::string::npos;
    };
    if (tiret == std::string::npos || !chiffres(milieu.substr(0, tiret)) || !chiffres(milieu.substr(tiret + 1))) return 0;
    const long long pid = std::stoll(milieu.substr(0, tiret));
    return pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

// Removes the temporary files of chemin that a killed writer left beside it: its pid is gone
// and nobody holds the file's lock. A file of a process still alive (of any user, or a pid
// reused by another program), a held one, one that cannot be opened, and any name that is not
// exactly the pattern stay.
void SupprimerTemporairesAbandonnes(const std::string& chemin) {
    namespace fs = std::filesystem;
    const fs::path cible(chemin);
    const std::string base = cible.filename().string();
    if (base.empty()) return;
    const fs::path dossier = cible.has_parent_path() ? cible.parent_path() : fs::path(".");
    std::error_code erreur;
    for (fs::directory_iterator it(dossier, erreur), fin; !erreur && it != fin; it.increment(erreur)) {
        const std::string nom = it->path().filename().string();
        const pid_t pid = PidTemporaire(nom, base);
        if (pid == 0 || pid == getpid()) continue;            // our own may be in use by another writer
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // alive, perhaps another user's
        const std::string temporaire = it->path().string();
        const int fd = OuvrirFichierRegulier(temporaire, O_RDONLY);
        if (fd < 0) continue;
        struct stat ouvert {}, nomme {};
        // Known free of any lock (a file system that cannot tell keeps it), and the name must
        // still be the file examined when it goes.
        if (VerrouTenuSur(fd) == false && ::fstat(fd, &ouvert) == 0 && ::lstat(temporaire.c_str(), &nomme) == 0 &&
            nomme.st_ino == ouvert.st_ino && nomme.st_dev == ouvert.st_dev)
            ::unlink(temporaire.c_str());
        ::close(fd);
    }
}

}  // namespace

std::string CibleDuTemporaire(const std::string& nom) {
    // The target ends before the last "." that precedes "<pid>-<n>.tmp".
    if (nom.size() < 5) return {};
    const size_t point = nom.rfind('.', nom.size() - 5);
    if (point == std::string::npos || point == 0) return {};
    const std::string cible = nom.substr(0, point);
    return PidTemporaire(nom, cible) != 0 ? cible : std::string();
}

CFichierAtomique::~CFichierAtomique() { Abandonner(); }

FILE* CFichierAtomique::Ouvrir(const std::string& chemin) {
    Abandonner();
    m_Chemin = chemin;
    m_Erreur.clear();
    m_NumeroErreur = 0;
    // A name that ends with "/" names a folder: the system creates no file under it, and the
    // temporary file would otherwise go inside that folder, or into one that does not exist.
    if (chemin.empty() || chemin.back() == '/') {
        Echouer("création du fichier temporaire"_cp1252, EISDIR);
        return nullptr;
    }

    // The file replaced keeps its permissions; a new file gets those the umask leaves.
    struct stat etat {};
    const bool remplace = ::stat(chemin.c_str(), &etat) == 0 && S_ISREG(etat.st_mode);
    const mode_t droits = remplace ? (etat.st_mode & 07777) : 0666;

    SupprimerTemporairesAbandonnes(chemin);

    int descripteur = -1;
    for (int essai = 0; essai < kEssaisNomTemporaire && descripteur < 0; ++essai) {
        m_Temporaire = NomTemporaire(chemin);
        descripteur = ::open(m_Temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, droits & 0777);
        if (descripteur < 0 && errno != EEXIST) break;
    }
    if (descripteur < 0) {
        const int numero = errno;
        m_Temporaire.clear();                      // not ours: nothing to remove
        Echouer("création du fichier temporaire"_cp1252, numero);
        return nullptr;
    }
    // The umask must not narrow the permissions of the file replaced. Failing to restore them is
    // no reason to lose what is written.
    if (remplace) (void)::fchmod(descripteur, droits);
    // Held while the file is written, so that no other writer of the same target takes it for
    // one left by a killed writer (one whose pid this process cannot see, in another pid
    // namespace, reads as gone). A file system without locks still gets written.
    (void)PoserVerrouFichier(descripteur);

    // The stream writes through EcrireFlux, which keeps the reason of a failed write until
    // Valider: a plain stream only keeps a flag, and errno is long gone by then.
    static const cookie_io_functions_t kFonctions = {nullptr, &EcrireFlux, nullptr, &FermerFlux};
    m_Descripteur = descripteur;
    m_ErreurEcriture = 0;
    m_Fichier = ::fopencookie(this, "w", kFonctions);
    if (m_Fichier == nullptr) {
        const int numero = errno;
        ::close(std::exchange(m_Descripteur, -1));
        Echouer("ouverture du fichier temporaire", numero);
    }
    return m_Fichier;
}

bool CFichierAtomique::Terminer() {
    if (m_Fichier == nullptr) {
        m_Erreur = "Aucun fichier en cours d'écriture"_cp1252;
        return false;
    }
    if (std::fflush(m_Fichier) != 0 || std::ferror(m_Fichier))
        return Echouer("écriture"_cp1252, m_ErreurEcriture != 0 ? m_ErreurEcriture : EIO);
    if (::fsync(m_Descripteur) != 0) return Echouer("synchronisation", errno);
    if (std::fclose(std::exchange(m_Fichier, nullptr)) != 0) return Echouer("fermeture", errno);
    return true;
}

bool CFichierAtomique::Valider() {
    if (!Terminer()) return false;
    if (std::rename(m_Temporaire.c_str(), m_Chemin.c_str()) != 0) return Echouer("remplacement", errno);
    m_Temporaire.clear();
    return true;
}

ssize_t CFichierAtomique::EcrireFlux(void* ecrivain, const char* octets, size_t taille) {
    auto* moi = static_cast<CFichierAtomique*>(ecrivain);
    size_t ecrits = 0;
    while (ecrits < taille) {
        const ssize_t n = ::write(moi->m_Descripteur, octets + ecrits, taille - ecrits);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (moi->m_ErreurEcriture == 0) moi->m_ErreurEcriture = n < 0 ? errno : EIO;
            break;                                 // fewer bytes than asked: the stream marks its error
        }
        ecrits += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(ecrits);
}

int CFichierAtomique::FermerFlux(void* ecrivain) {
    return ::close(std::exchange(static_cast<CFichierAtomique*>(ecrivain)->m_Descripteur, -1));
}

void CFichierAtomique::Abandonner() {
    if (m_Fichier != nullptr) std::fclose(std::exchange(m_Fichier, nullptr));
    if (!m_Temporaire.empty()) ::unlink(m_Temporaire.c_str());
    m_Temporaire.clear();
}

bool CFichierAtomique::Echouer(const char* etape, int numeroErreur) {
    // Named in program text: the path as the user wrote it, the system's reason in French.
    m_Erreur = "Ecriture de " + TexteDeChemin(m_Chemin) + " impossible (" + etape + ") : " +
               RaisonErreurSysteme(numeroErreur);
    m_NumeroErreur = numeroErreur;
    Abandonner();
    return false;
}
