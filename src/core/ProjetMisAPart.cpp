#include "core/ProjetMisAPart.h"

#include "core/CLangue.h"
#include "core/EtatCalcul.h"
#include "core/FormesChangements.h"
#include "platform/AppelsFichiers.h"
#include "platform/Cp1252.h"
#include "platform/FichierTexte.h"

namespace {

constexpr char kSuffixeGarde[] = "_avant_lancement";

}  // namespace

std::string TexteRaisonProjetGarde(RaisonProjetGarde raison, const std::string& base, const std::string& projetGarde) {
    std::string projet = ProjetDuProjetGarde(projetGarde);
    if (projet.empty()) projet = DossierDuChemin(base) + "/" + ProjetDe(NomDuChemin(base)) + ".hvn";
    const std::string nom = TexteDeChemin(NomDuChemin(projet));
    switch (raison) {
    case RaisonProjetGarde::ProjetSupprime: return Texte("RAISON_GARDE_SUPPRIME", nom);
    case RaisonProjetGarde::ProjetEnregistre: return Texte("RAISON_GARDE_ENREGISTRE", nom);
    case RaisonProjetGarde::ProjetUtilise: return Texte("RAISON_GARDE_UTILISE", nom);
    case RaisonProjetGarde::ProjetNonFichier: return Texte("RAISON_GARDE_NON_FICHIER", nom);
    case RaisonProjetGarde::SansMarque:
    case RaisonProjetGarde::Aucune: break;
    }
    return Texte("RAISON_GARDE_SANS_MARQUE", nom);
}

std::string ProjetDuProjetGarde(const std::string& chemin) {
    const std::string nom = NomDuChemin(chemin);
    if (!EstNomProjet(nom)) return {};
    // "<racine>_avant_lancement", then an optional "_<n>" of digits, before the extension.
    std::string racine = nom.substr(0, nom.size() - 4);
    if (const size_t tiret = racine.rfind('_'); tiret != std::string::npos && tiret + 1 < racine.size() &&
                                                 racine.find_first_not_of("0123456789", tiret + 1) == std::string::npos) {
        const std::string avant = racine.substr(0, tiret);
        if (avant.size() > sizeof kSuffixeGarde - 1 &&
            avant.compare(avant.size() - (sizeof kSuffixeGarde - 1), std::string::npos, kSuffixeGarde) == 0)
            racine = avant;
    }
    const size_t longueur = sizeof kSuffixeGarde - 1;
    if (racine.size() <= longueur || racine.compare(racine.size() - longueur, longueur, kSuffixeGarde) != 0) return {};
    const std::string dossier = DossierDuChemin(chemin);
    return (dossier.empty() ? "" : dossier + "/") + racine.substr(0, racine.size() - longueur) + ".hvn";
}

std::vector<std::string> ProjetsGardesDe(const std::string& chemin) {
    std::vector<std::string> gardes;
    const std::string dossier = DossierDuChemin(chemin), nom = NomDuChemin(chemin);
    if (!EstNomProjet(nom)) return gardes;
    const std::string racine = nom.substr(0, nom.size() - 4) + kSuffixeGarde;
    // The names a launch gives, in its order: never more than it tries.
    for (int n = 1; n < 1000; ++n) {
        const std::string garde = dossier + "/" + racine + (n == 1 ? std::string() : "_" + std::to_string(n)) + ".hvn";
        NatureChemin nature;
        if (NatureDuChemin(garde, nature) == 0 && nature == NatureChemin::Fichier) gardes.push_back(garde);
        else if (n > 1) break;
    }
    return gardes;
}
