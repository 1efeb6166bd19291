#include "core/VersionFichier.h"

#include <utility>

#include "core/EmpreinteContenu.h"

SVersionFichier VersionFichier(const std::string& chemin) {
    SVersionFichier version{EmpreinteFichier(chemin), {}};
    if (!version.Empreinte.Existe) return version;
    // A content is kept only when the file did not change while it was read: one from between two
    // versions would pass for either.
    if (EmpreinteContenu(chemin, version.Contenu) != 0 || EmpreinteFichier(chemin) != version.Empreinte)
        version.Contenu.clear();
    return version;
}

bool MemeVersionFichier(const std::string& chemin, SVersionFichier& version) {
    if (EmpreinteFichier(chemin) == version.Empreinte) return true;
    if (version.Contenu.empty()) return false;
    SVersionFichier maintenant = VersionFichier(chemin);
    if (maintenant.Contenu != version.Contenu) return false;
    version = std::move(maintenant);
    return true;
}
