#include "calculation/FileAttenteCalculs.h"

#include <cstdio>
#include <vector>

#include "calculation/NomsCalcul.h"
#include "platform/CFichierAtomique.h"
#include "platform/FichierTexte.h"
#include "platform/LimitesChemins.h"

namespace {

// The manager imports the numbers 0 to 9 only.
constexpr int kNombreFilesAttente = 10;

}  // namespace

std::string LigneFileAttente(const std::string& chemin, bool partie, const std::string& depart) {
    return chemin + (partie ? "\tO\t" : "\tN\t") + depart + "\n";
}

int NumeroFileLibre(const std::string& dossier) {
    for (int numero = 0; numero < kNombreFilesAttente; ++numero)
        if (!FichierExiste(CheminFileAttente(dossier, numero))) return numero;
    return -1;
}

int EcrireFileAttente(const std::string& dossier, const std::string& contenu, std::string& chemin) {
    std::vector<std::string> noms;
    for (int numero = 0; numero < kNombreFilesAttente; ++numero) noms.push_back(CheminFileAttente(dossier, numero));

    // The temporary file is named after file 0 with a suffix, a name the manager never imports.
    CFichierAtomique fichier;
    FILE* flux = fichier.Ouvrir(noms.front());
    if (flux == nullptr) return -1;
    if (std::fwrite(contenu.data(), 1, contenu.size(), flux) != contenu.size()) return -1;
    const int numero = fichier.ValiderSousNomLibre(noms);
    if (numero == -2) return -2;
    if (numero < 0) return -1;
    chemin = noms[static_cast<size_t>(numero)];
    return 1;
}

RefusChemin RefusCheminCalcul(const std::string& base, int nombreParties) {
    if (base.find_first_of("\t\r\n") != std::string::npos) return CHEMIN_CARACTERE_INTERDIT;
    if (base.empty() || base.front() != '/' || base.back() == '/') return CHEMIN_NON_ABSOLU;
    const std::string nom = base.substr(base.find_last_of('/') + 1);
    if (nom == "." || nom == "..") return CHEMIN_NON_ABSOLU;

    const bool court = nombreParties <= 0
                           ? base.size() <= kLongueurCheminCalculMax
                           : base.size() <= kLongueurBaseMax &&
                                 BasePartie(base, nombreParties - 1).size() <= kLongueurCheminCalculMax;
    return court ? CHEMIN_ACCEPTE : CHEMIN_TROP_LONG;
}
