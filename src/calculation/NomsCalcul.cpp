/*
 * Builds the file names of a calculation by cutting the extension off the project path, then
 * appending the suffix of the type and, for a split calculation, the part number.
 */
#include "calculation/NomsCalcul.h"

#include "core/FormesChangements.h"
#include "model/projet/CProjet.h"

std::string BaseProjet(const std::string& cheminProjet) {
    // Only a "." after the last folder separator starts an extension.
    const std::string::size_type separateur = cheminProjet.find_last_of("/\\");
    const std::string::size_type debutNom = separateur == std::string::npos ? 0 : separateur + 1;
    const std::string::size_type point = cheminProjet.rfind('.');
    // In "/a.b/c" the name starts at 5 and the last "." is at 2, so the path is returned whole.
    if (point == std::string::npos || point < debutNom) return cheminProjet;
    return cheminProjet.substr(0, point);
}

std::string ComposerBaseCalcul(const std::string& chemin, int type) {
    std::string suffixe;
    SuffixeTypeCalcul(type, suffixe);
    return chemin + "_" + suffixe;
}

std::string GetBaseCalcul(const std::string& cheminProjet, int type) {
    return ComposerBaseCalcul(BaseProjet(cheminProjet), type);
}

std::string BasePartie(const std::string& baseCalcul, int partie) {
    return baseCalcul + "_" + std::to_string(partie + 1);
}

void SuffixeTypeCalcul(int type, std::string& suffixe) {
    // The range is tested before the cast, which would turn a negative type into a huge index. An
    // unknown type gives an empty suffix, so a composed base then ends in "_".
    suffixe = type >= 0 && type < static_cast<int>(kSuffixesTypesCalcul.size()) ? kSuffixesTypesCalcul[static_cast<size_t>(type)] : "";
}

void SuffixeTypeCalculProjet(const CProjet& projet, std::string& suffixe) {
    SuffixeTypeCalcul(projet.GetTypeCalculAcoustique(), suffixe);
}
