/*
 * Vets a calculation's base path before queuing: forbidden characters first, then its shape, then
 * its byte length against a limit that depends on the number of parts.
 */
#include "calculation/FileAttenteCalculs.h"

#include <algorithm>

#include "calculation/NomsCalcul.h"
#include "platform/FichierTexte.h"
#include "platform/LimitesChemins.h"

RefusChemin RefusCheminCalcul(const std::string& base, int nombreParties) {
    if (base.find_first_of("\t\r\n") != std::string::npos) return CHEMIN_CARACTERE_INTERDIT;
    // The empty test comes first because front() and back() are undefined on an empty string.
    if (base.empty() || base.front() != '/' || base.back() == '/') return CHEMIN_NON_ABSOLU;
    const std::string nom = NomDuChemin(base);
    // "/a/.." passes the slash tests yet names a directory.
    if (nom == "." || nom == "..") return CHEMIN_NON_ABSOLU;

    return base.size() <= LongueurBaseCalculMax(nombreParties) ? CHEMIN_ACCEPTE : CHEMIN_TROP_LONG;
}

size_t LongueurBaseCalculMax(int nombreParties) {
    if (nombreParties <= 0) return kLongueurCheminCalculMax;
    // The last part's suffix, "_" and its number, must fit the engine's limit too.
    const size_t suffixe = BasePartie("", nombreParties - 1).size();
    // With 12 parts the suffix "_12" takes 3 bytes off the engine's limit; the smaller bound wins.
    return std::min(kLongueurBaseMax, kLongueurCheminCalculMax - suffixe);
}
