/*
 * Spools floats to an unnamed file with plain writes, then maps that file for reading. Calls run
 * in the order Creer, Ajouter as often as needed, Terminer; Annoncer acts only on the mapping. The
 * descriptor and the mapping pointer carry the state, so Ajouter and Terminer answer EBADF before
 * a file is open or once it is mapped.
 */
#include "platform/TableauTemporaire.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/AppelsFichiers.h"

namespace {

// The system's temporary folder: $TMPDIR when set to an absolute path, else /tmp.
std::string DossierTemporaire() {
    const char* variable = std::getenv("TMPDIR");
    return variable && variable[0] == '/' ? std::string(variable) : std::string("/tmp");
}

int OuvrirSansNom(const std::string& dossier, int& descripteur) {
    if (const int erreur = PanneAppelFichier("open", dossier)) return erreur;
    // O_TMPFILE takes the folder's path, not a file's. Reading must be allowed too, since the
    // shared mapping made later needs a readable descriptor.
    descripteur = ::open(dossier.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    return descripteur < 0 ? errno : 0;
}

}  // namespace

CTableauTemporaire::~CTableauTemporaire() {
    if (m_Valeurs) ::munmap(const_cast<float*>(m_Valeurs), m_Nombre * sizeof(float));
    if (m_Descripteur >= 0) ::close(m_Descripteur);
}

int CTableauTemporaire::Creer(const std::string& dossier) {
    m_Dossier = dossier.empty() ? std::string(".") : dossier;
    m_DossierTemporaire = false;
    // ENOSPC is returned at once, so a full disk is reported for this folder; other errors lead to
    // the second try.
    const int erreur = OuvrirSansNom(m_Dossier, m_Descripteur);
    // A file system or a folder that cannot hold an unnamed file: the temporary folder can.
    if (erreur == 0 || erreur == ENOSPC) return erreur;
    m_Dossier = DossierTemporaire();
    m_DossierTemporaire = true;
    return OuvrirSansNom(m_Dossier, m_Descripteur);
}

int CTableauTemporaire::Ajouter(const std::vector<float>& valeurs) {
    if (m_Descripteur < 0 || m_Valeurs) return EBADF;
    if (const int erreur = PanneAppelFichier("write", "")) return erreur;
    const char* octets = reinterpret_cast<const char*>(valeurs.data());
    std::size_t reste = valeurs.size() * sizeof(float);
    while (reste > 0) {
        const ssize_t n = ::write(m_Descripteur, octets, reste);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing ends as EIO, since retrying it could loop forever.
        if (n <= 0) return n < 0 ? errno : EIO;
        octets += n;
        reste -= static_cast<std::size_t>(n);
    }
    m_Nombre += valeurs.size();
    return 0;
}

int CTableauTemporaire::Terminer() {
    if (m_Descripteur < 0 || m_Valeurs) return EBADF;
    // mmap refuses a length of zero, so an empty table succeeds with no mapping.
    if (m_Nombre == 0) return 0;
    void* adresse = ::mmap(nullptr, m_Nombre * sizeof(float), PROT_READ, MAP_SHARED, m_Descripteur, 0);
    if (adresse == MAP_FAILED) return errno;
    m_Valeurs = static_cast<const float*>(adresse);
    return 0;
}

void CTableauTemporaire::Annoncer(std::size_t debut, std::size_t nombre) const {
    if (!m_Valeurs || debut >= m_Nombre) return;
    // The test above keeps this subtraction from wrapping: of 100 values, 50 asked from 90 become
    // 10.
    nombre = std::min(nombre, m_Nombre - debut);
    if (nombre == 0) return;
    // madvise takes whole pages: from the page holding the first value.
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto premier = reinterpret_cast<std::uintptr_t>(m_Valeurs + debut);
    const auto fin = reinterpret_cast<std::uintptr_t>(m_Valeurs + debut + nombre);
    // With 4096-byte pages, address 10000 goes down to 8192. The mapping starts on a page
    // boundary, so this never falls before it.
    const std::uintptr_t depart = premier - premier % page;
    // Only a hint: a refusal leaves the reads to the page faults.
    (void)::madvise(reinterpret_cast<void*>(depart), fin - depart, MADV_WILLNEED);
}
