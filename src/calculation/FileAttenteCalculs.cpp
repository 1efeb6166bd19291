#include "calculation/FileAttenteCalculs.h"

#include "calculation/NomsCalcul.h"
#include "platform/LimitesChemins.h"

bool CheminCalculAccepte(const std::string& base, int nombreParties) {
    // A tab or a line end would cut the queue line; the manager starts absolute paths only.
    if (base.find_first_of("\t\r\n") != std::string::npos) return false;
    if (base.empty() || base.front() != '/' || base.back() == '/') return false;
    const std::string nom = base.substr(base.find_last_of('/') + 1);
    if (nom == "." || nom == "..") return false;

    if (nombreParties <= 0) return base.size() <= kLongueurCheminCalculMax;
    if (base.size() > kLongueurBaseMax) return false;
    return BasePartie(base, nombreParties - 1).size() <= kLongueurCheminCalculMax;
}
