#include "platform/CFichierAtomique.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// Creating a temporary file gives up after this many names already taken.
constexpr int kEssaisNomTemporaire = 100;

// A name beside the target that no other writer of this process uses; one left by another
// process of the same id is skipped when it is created.
std::string NomTemporaire(const std::string& chemin) {
    static std::atomic<unsigned> compteur{0};
    return chemin + "." + std::to_string(getpid()) + "-" + std::to_string(compteur++) + ".tmp";
}

}  // namespace

CFichierAtomique::~CFichierAtomique() { Abandonner(); }

FILE* CFichierAtomique::Ouvrir(const std::string& chemin) {
    Abandonner();
    m_Chemin = chemin;
    m_Erreur.clear();

    // The file replaced keeps its permissions; a new file gets those the umask leaves.
    struct stat etat {};
    const bool remplace = ::stat(chemin.c_str(), &etat) == 0 && S_ISREG(etat.st_mode);
    const mode_t droits = remplace ? (etat.st_mode & 07777) : 0666;

    int descripteur = -1;
    for (int essai = 0; essai < kEssaisNomTemporaire && descripteur < 0; ++essai) {
        m_Temporaire = NomTemporaire(chemin);
        descripteur = ::open(m_Temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, droits & 0777);
        if (descripteur < 0 && errno != EEXIST) break;
    }
    if (descripteur < 0) {
        const int numero = errno;
        m_Temporaire.clear();                      // not ours: nothing to remove
        Echouer("creation du fichier temporaire", numero);
        return nullptr;
    }
    // The umask must not narrow the permissions of the file replaced. Failing to restore them is
    // no reason to lose what is written.
    if (remplace) (void)::fchmod(descripteur, droits);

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
        m_Erreur = "Aucun fichier en cours d'ecriture";
        return false;
    }
    if (std::fflush(m_Fichier) != 0 || std::ferror(m_Fichier))
        return Echouer("ecriture", m_ErreurEcriture != 0 ? m_ErreurEcriture : EIO);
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

int CFichierAtomique::ValiderSousNomLibre(const std::vector<std::string>& noms) {
    if (!Terminer()) return -1;
    // link, unlike rename, fails on a name taken: a file another writer put there stays whole.
    for (size_t i = 0; i < noms.size(); ++i) {
        if (::link(m_Temporaire.c_str(), noms[i].c_str()) == 0) {
            Abandonner();                          // only the temporary name goes
            return static_cast<int>(i);
        }
        if (errno != EEXIST) {
            const int numero = errno;
            m_Chemin = noms[i];
            Echouer("nommage", numero);
            return -1;
        }
    }
    m_Erreur = "Ecriture de " + m_Chemin + " impossible : aucun nom libre";
    Abandonner();
    return -2;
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
    m_Erreur = "Ecriture de " + m_Chemin + " impossible (" + etape + ") : " + std::strerror(numeroErreur);
    Abandonner();
    return false;
}
