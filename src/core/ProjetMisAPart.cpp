/*
 * Goes both ways between a project's path and the files a launch set apart for it, and words the
 * reason shown to the user. Both directions work on the file name alone, built from one shared
 * suffix; the disk is read only when listing, to find the candidates and their dates. The reason
 * text first asks for the project behind the file set apart. No state is kept between calls.
 */
#include "core/ProjetMisAPart.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <tuple>

#include "core/CLangue.h"
#include "core/EtatCalcul.h"
#include "core/FormesChangements.h"
#include "platform/AppelsFichiers.h"
#include "platform/Cp1252.h"
#include "platform/FichierTexte.h"

namespace {

// Its sizeof counts the terminating null, hence the "- 1" wherever its length is needed.
constexpr char kSuffixeGarde[] = "_avant_lancement";

}  // namespace

std::string TexteRaisonProjetGarde(RaisonProjetGarde raison, const std::string& base, const std::string& projetGarde) {
    std::string projet = ProjetDuProjetGarde(projetGarde);
    // A path without the suffix gives no project, so the name comes from the calculation. Only the
    // last component reaches the message.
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
    // "bureau_avant_lancement_2" loses "_2" because the suffix stands before it; "plan_2" is left
    // whole and refused below.
    if (const size_t tiret = racine.rfind('_'); tiret != std::string::npos && tiret + 1 < racine.size() &&
                                                 racine.find_first_not_of("0123456789", tiret + 1) == std::string::npos) {
        const std::string avant = racine.substr(0, tiret);
        if (avant.size() > sizeof kSuffixeGarde - 1 &&
            avant.compare(avant.size() - (sizeof kSuffixeGarde - 1), std::string::npos, kSuffixeGarde) == 0)
            racine = avant;
    }
    const size_t longueur = sizeof kSuffixeGarde - 1;
    // A name made of the suffix alone is refused too, since no project name would remain.
    if (racine.size() <= longueur || racine.compare(racine.size() - longueur, longueur, kSuffixeGarde) != 0) return {};
    const std::string dossier = DossierDuChemin(chemin);
    return (dossier.empty() ? "" : dossier + "/") + racine.substr(0, racine.size() - longueur) + ".hvn";
}

std::vector<std::string> ProjetsGardesDe(const std::string& chemin) {
    const std::string dossier = DossierDuChemin(chemin), nom = NomDuChemin(chemin);
    std::vector<std::string> noms;
    // A folder that cannot be listed gives the same empty result as one without such files.
    if (!EstNomProjet(nom) || ListerDossier(dossier, noms) != 0) return {};
    const std::string racine = nom.substr(0, nom.size() - 4) + kSuffixeGarde;
    struct SGarde {
        timespec Date;
        int Numero;
        std::string Chemin;
    };
    std::vector<SGarde> gardes;
    for (const std::string& n : noms) {
        // The names a launch gives: "<racine>.hvn", then "<racine>_2.hvn" up to "_999".
        int numero = 0;
        if (n == racine + ".hvn") {
            // The file without a number counts as the first.
            numero = 1;
        } else if (n.size() > racine.size() + 5 && n.compare(0, racine.size() + 1, racine + "_") == 0 &&
                   n.compare(n.size() - 4, 4, ".hvn") == 0) {
            const std::string chiffres = n.substr(racine.size() + 1, n.size() - racine.size() - 5);
            // Three digits at most keep stoi within range, and refusing a leading zero leaves "_2"
            // as the one spelling of 2.
            if (chiffres.size() <= 3 && chiffres[0] != '0' &&
                chiffres.find_first_not_of("0123456789") == std::string::npos)
                numero = std::stoi(chiffres);
        }
        // Zero means no match; "_1" is refused because the first file bears no number.
        if (numero < 1 || (numero == 1 && n != racine + ".hvn")) continue;
        const std::string garde = dossier + "/" + n;
        struct stat etat {};
        // lstat does not follow links, so a symbolic link is left out even when it leads to a
        // regular file.
        if (lstat(garde.c_str(), &etat) != 0 || !S_ISREG(etat.st_mode)) continue;
        gardes.push_back({etat.st_mtim, numero, garde});
    }
    // Numbers are taken again once freed: the dates alone tell the last.
    std::sort(gardes.begin(), gardes.end(), [](const SGarde& a, const SGarde& b) {
        // A "_2" written after "_3" sorts last; the number only settles equal dates.
        return std::tie(a.Date.tv_sec, a.Date.tv_nsec, a.Numero) < std::tie(b.Date.tv_sec, b.Date.tv_nsec, b.Numero);
    });
    std::vector<std::string> chemins;
    for (SGarde& g : gardes) chemins.push_back(std::move(g.Chemin));
    return chemins;
}
