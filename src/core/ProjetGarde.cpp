#include "core/ProjetGarde.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "core/EmpreinteContenu.h"
#include "core/EtatCalcul.h"
#include "core/FormesChangements.h"
#include "core/LancementCalculs.h"
#include "platform/AppelsFichiers.h"
#include "platform/CRemplacementFichiers.h"
#include "platform/FichierTexte.h"

namespace {

// A mark's size at most, far beyond what launches write.
constexpr size_t kTailleMarqueMax = 1 << 20;

bool EstEmpreinte(const std::string& texte) {
    return !texte.empty() && texte.size() <= 128 &&
           std::all_of(texte.begin(), texte.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The name, free in the project's folder, that the project's file a launch kept takes when it
// cannot take the project's place: "<projet>_avant_lancement.hvn", then "..._2.hvn"...
std::string NomProjetGarde(int dossier, const std::string& nomProjet) {
    const std::string racine = nomProjet.substr(0, nomProjet.size() - 4) + "_avant_lancement";
    for (int n = 1; n < 1000; ++n) {
        const std::string nom = racine + (n == 1 ? std::string() : "_" + std::to_string(n)) + ".hvn";
        NatureChemin nature;
        if (NatureDans(dossier, nom, nature) == 0 && nature == NatureChemin::Absent) return nom;
    }
    return {};
}

// The project's file kept in the open folder `garde`, when it is a regular file: its name, else empty.
std::string FichierProjetGarde(int garde, const std::vector<std::string>& noms, const std::string& calcul) {
    for (const std::string& nom : noms) {
        NatureChemin nature;
        if (EstFichierProjet(nom, calcul) && NatureDans(garde, nom, nature) == 0 && nature == NatureChemin::Fichier) return nom;
    }
    return {};
}

// Whether calculation `base` still keeps results to give back: 0, or the errno of the look that
// failed, with its path. A failure is never read as "none kept".
int ResultatsGardes(const std::string& base, bool& gardes, std::string& chemin) {
    NatureChemin nature;
    chemin = DossierResultatsPrecedents(base);
    const int erreur = NatureDuChemin(chemin, nature);
    gardes = erreur == 0 && nature == NatureChemin::Dossier;
    return erreur;
}

// Whether the launches whose project `marque` keeps are over: none of their calculations still
// keeps results to give back, nor waits with the input a launch wrote. `demarre`: a calculation
// whose engine started, run whatever its files say. 0, or the errno of a reading that failed,
// with its path.
int LancementsFinis(const SMarqueProjet& marque, const std::string& dossierProjet, const std::string& demarre, bool& finis,
                    std::string& chemin) {
    finis = false;
    for (const auto& calculLance : marque.Calculs) {
        const std::string& calcul = calculLance.first;
        if (calcul == demarre) continue;
        const std::string base = dossierProjet + "/" + calcul;
        bool gardes = false;
        if (const int erreur = ResultatsGardes(base, gardes, chemin)) return erreur;
        if (gardes) return 0;
        // Only an input still waiting is read: one an engine took is run, whatever it holds. A
        // state that cannot be read tells neither.
        CodeEtatCalcul etat;
        if (const int erreur = LireEtatCalcul(base, etat, chemin)) return erreur;
        if (etat != ETAT_EN_ATTENTE) continue;
        // Its first input: its own, or its first part's named when unread.
        std::string entree;
        const int erreur = EmpreinteEntree(base, entree, chemin);
        if (erreur == ENOENT) continue;
        if (erreur != 0) return erreur;
        if (std::any_of(marque.Calculs.begin(), marque.Calculs.end(),
                        [&](const auto& m) { return m.first == calcul && m.second == entree; }))
            return 0;
    }
    finis = true;
    return 0;
}

// The mark of the project kept in the folder `garde` for the calculation `calcul`: 0 with
// `existe` false when there is none (or not in its form), or the errno with its path.
// `empreinte`: the content of the project's file `projet` when it is one the mark names.
int MarqueDuProjetGarde(const std::string& garde, const std::string& calcul, const std::string& dossierProjet,
                        SMarqueProjet& marque, bool& existe, bool& lance, std::string& nomProjet, std::string& chemin,
                        std::string* empreinte = nullptr) {
    existe = lance = false;
    chemin = garde;
    NatureChemin nature;
    if (const int erreur = NatureDuChemin(garde, nature)) return erreur;
    if (nature != NatureChemin::Dossier) return 0;
    int dossier = -1;
    std::vector<std::string> noms;
    int erreur = OuvrirDossier(AT_FDCWD, garde, true, dossier);
    if (erreur == 0) erreur = ListerDans(dossier, noms);
    FermerDescripteur(dossier);
    if (erreur != 0) return erreur;
    std::string nomMarque;
    for (const std::string& nom : noms)
        if (EstMarqueProjet(nom, calcul)) nomMarque = nom;
    if (nomMarque.empty()) return 0;
    nomProjet = nomMarque.substr(0, nomMarque.size() - NomMarqueProjet("").size());
    erreur = LireMarqueProjet(garde, nomProjet, dossierProjet + "/" + nomProjet, marque, existe, lance, chemin, empreinte);
    // A mark not in its form is read as empty: no launch is told over on its word.
    if (marque.Projets.empty() && marque.Calculs.empty()) existe = false;
    return erreur;
}

}  // namespace

int GarderProjetApart(int garde, const std::string& nom, const std::string& dossierProjet, std::string& chemin) {
    int projet = -1;
    int erreur = OuvrirDossier(AT_FDCWD, dossierProjet, false, projet);
    std::string cible;
    if (erreur == 0 && (cible = NomProjetGarde(projet, nom)).empty()) erreur = EEXIST;
    // Never over a file that took the name since it was found free, even where the file system
    // cannot refuse to replace in one step.
    if (erreur == 0) erreur = NommerSansRemplacerDans(garde, nom, projet, cible);
    if (erreur == 0) erreur = SynchroniserDescripteur(projet);
    FermerDescripteur(projet);
    if (erreur == 0) chemin = dossierProjet + "/" + cible;
    return erreur;
}

RaisonProjetGarde RaisonMiseAPart(const std::string& projet, bool marqueLue) {
    NatureChemin nature = NatureChemin::Fichier;
    if (NatureDuChemin(projet, nature) == 0 && nature == NatureChemin::Absent) return RaisonProjetGarde::ProjetSupprime;
    if (nature == NatureChemin::Dossier || nature == NatureChemin::Autre) return RaisonProjetGarde::ProjetNonFichier;
    return marqueLue ? RaisonProjetGarde::ProjetEnregistre : RaisonProjetGarde::SansMarque;
}

int ProjetGardeFini(const std::string& base, const std::string& demarre, bool& fini, std::string& chemin) {
    fini = false;
    chemin.clear();
    const std::string calcul = NomDuChemin(base), dossierProjet = DossierDuChemin(base);
    // A calculation named as its project keeps its own results at that name.
    if (ProjetDe(calcul) == calcul) return 0;
    SMarqueProjet marque;
    bool existe = false, lance = false;
    std::string nomProjet;
    if (const int erreur =
            MarqueDuProjetGarde(DossierProjetGarde(base), calcul, dossierProjet, marque, existe, lance, nomProjet, chemin))
        return erreur;
    if (!existe) return 0;
    return LancementsFinis(marque, dossierProjet, demarre, fini, chemin);
}

int RendreProjetGarde(CRemplacementFichiers& restitution, const std::string& base, std::string& projetGarde,
                      RaisonProjetGarde& raison, std::string& chemin) {
    const std::string calcul = NomDuChemin(base), dossierProjet = DossierDuChemin(base);
    const std::string garde = DossierProjetGarde(base);
    chemin = garde;
    // A calculation named as its project keeps no project apart from its results.
    if (ProjetDe(calcul) == calcul) return 0;
    NatureChemin nature;
    if (const int erreur = NatureDuChemin(garde, nature)) return erreur;
    if (nature == NatureChemin::Absent) return 0;
    if (nature != NatureChemin::Dossier) return kContenuAutre;
    int dossier = -1;
    std::vector<std::string> noms;
    int erreur = OuvrirDossier(AT_FDCWD, garde, true, dossier);
    if (erreur == 0) erreur = ListerDans(dossier, noms);
    std::string nomMarque, nomProjet = erreur == 0 ? FichierProjetGarde(dossier, noms, calcul) : std::string();
    for (const std::string& nom : noms)
        if (EstMarqueProjet(nom, calcul)) nomMarque = nom;
    const auto fin = [&](int resultat) {
        FermerDescripteur(dossier);
        return resultat;
    };
    // Without its mark, the folder is not one a launch left: it is left as it is.
    if (erreur != 0 || nomMarque.empty()) return fin(erreur);
    const std::string nomDeMarque = nomMarque.substr(0, nomMarque.size() - NomMarqueProjet("").size());
    if (nomProjet.empty()) nomProjet = nomDeMarque;
    SMarqueProjet marque;
    bool existe = false, lance = false;
    std::string empreinte;
    if ((erreur = LireMarqueProjet(garde, nomDeMarque, dossierProjet + "/" + nomProjet, marque, existe, lance, chemin,
                                   &empreinte)))
        return fin(erreur);
    const auto calculDeLaMarque = [&](const std::string& c) {
        return std::any_of(marque.Calculs.begin(), marque.Calculs.end(), [&](const auto& m) { return m.first == c; });
    };
    if (!calculDeLaMarque(calcul)) return fin(0);
    // Every calculation of its launches ran before this give-back (a folder an earlier version
    // left after their runs): the project they wrote is the one their results belong to.
    bool finis = false;
    if ((erreur = LancementsFinis(marque, dossierProjet, {}, finis, chemin))) return fin(erreur);
    bool couru = finis;
    for (const auto& calculLance : marque.Calculs) {
        // Named, not a structured binding: clang 14 refuses a lambda capturing one.
        const std::string& autre = calculLance.first;
        if (autre == calcul) continue;
        const std::string baseAutre = dossierProjet + "/" + autre;
        // Its results still kept: it waits or runs with the project written. A look that failed
        // decides nothing: the give-back stops with it.
        bool gardes = false;
        if ((erreur = ResultatsGardes(baseAutre, gardes, chemin))) return fin(erreur);
        if (gardes) return fin(0);
        std::string entree;
        erreur = EmpreinteEntree(baseAutre, entree, chemin);
        if (erreur == ENOENT) continue;
        if (erreur != 0) return fin(erreur);
        const bool lancee = std::any_of(marque.Calculs.begin(), marque.Calculs.end(),
                                        [&](const auto& m) { return m.first == autre && m.second == entree; });
        if (!lancee) continue;   // given back, or launched since with other settings
        CodeEtatCalcul etat;
        if ((erreur = LireEtatCalcul(baseAutre, etat, chemin))) return fin(erreur);
        if (etat == ETAT_EN_ATTENTE || etat == ETAT_EN_COURS || etat == ETAT_MIXTE) return fin(0);
        couru = true;
    }
    NatureChemin natureProjet = NatureChemin::Absent;
    if ((erreur = NatureDans(dossier, nomProjet, natureProjet))) {
        chemin = garde + "/" + nomProjet;
        return fin(erreur);
    }
    if (natureProjet == NatureChemin::Fichier && lance && !couru) {
        // Replaced only while it is still the content decided on here.
        restitution.ContenuLu(dossierProjet + "/" + nomProjet, empreinte);
        restitution.PrendreAussiDans(garde, {nomProjet});
        return fin(0);
    }
    if (natureProjet == NatureChemin::Fichier) {
        chemin = garde + "/" + nomProjet;
        if ((erreur = GarderProjetApart(dossier, nomProjet, dossierProjet, projetGarde))) return fin(erreur);
        raison = lance ? RaisonProjetGarde::ProjetUtilise
                       : RaisonMiseAPart(dossierProjet + "/" + nomProjet, existe && !marque.Projets.empty());
    } else if (natureProjet != NatureChemin::Absent) {
        // Not what a launch leaves there: left as it is.
        chemin = garde + "/" + nomProjet;
        return fin(kContenuAutre);
    }
    restitution.PrendreAussiDans(garde, {});
    return fin(0);
}

std::string SMarqueProjet::Texte() const {
    std::string texte;
    for (const std::string& p : Projets) texte += p + "\n";
    for (const auto& [calcul, entree] : Calculs) texte += "C\t" + calcul + "\t" + entree + "\n";
    return texte;
}

bool SMarqueProjet::Lire(const std::string& texte, SMarqueProjet& marque) {
    marque = {};
    for (size_t debut = 0; debut < texte.size();) {
        const size_t fin = texte.find('\n', debut);
        if (fin == std::string::npos) return false;
        const std::string ligne = texte.substr(debut, fin - debut);
        debut = fin + 1;
        if (ligne.compare(0, 2, "C\t") == 0) {
            const size_t tab = ligne.rfind('\t');
            if (tab <= 2 || !EstEmpreinte(ligne.substr(tab + 1))) return false;
            marque.Calculs.emplace_back(ligne.substr(2, tab - 2), ligne.substr(tab + 1));
        } else if (EstEmpreinte(ligne)) {
            marque.Projets.push_back(ligne);
        } else {
            return false;
        }
    }
    return true;
}

std::string DossierProjetGarde(const std::string& base) {
    return DossierResultatsPrecedents(DossierDuChemin(base) + "/" + ProjetDe(NomDuChemin(base)));
}

int LireMarqueProjet(const std::string& dossier, const std::string& nomProjet, const std::string& projet,
                     SMarqueProjet& marque, bool& existe, bool& lance, std::string& chemin, std::string* empreinteProjet) {
    marque = {};
    existe = lance = false;
    chemin = dossier + "/" + NomMarqueProjet(nomProjet);
    int garde = -1;
    std::string texte;
    int erreur = OuvrirDossier(AT_FDCWD, dossier, true, garde);
    if (erreur == 0) erreur = LireFichierDans(garde, NomMarqueProjet(nomProjet), texte, kTailleMarqueMax);
    FermerDescripteur(garde);
    if (erreur == ENOENT) return 0;
    if (erreur != 0) return erreur;
    // A mark not in its form names no project: nothing is ever put back on its word.
    existe = true;
    if (!SMarqueProjet::Lire(texte, marque)) return 0;
    chemin = projet;
    std::string empreinte;
    erreur = EmpreinteContenu(projet, empreinte);
    if (erreur == ENOENT || erreur == EINVAL) return 0;
    if (erreur != 0) return erreur;
    lance = std::find(marque.Projets.begin(), marque.Projets.end(), empreinte) != marque.Projets.end();
    if (lance && empreinteProjet) *empreinteProjet = empreinte;
    return 0;
}
