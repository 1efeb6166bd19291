#include "calculation/FileAttenteCalculs.h"

#include "calculation/NomsCalcul.h"
#include "platform/LimitesChemins.h"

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
