// The steps of a change: every move of its plan in order, undoing them, and the marks and
// removal of its working folder. A change applying its plan and a take-up finishing or undoing
// one left behind take the very same steps.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "platform/AppelsFichiers.h"
#include "platform/ChangementInterne.h"

namespace changement {

// The steps of a change named from the project's folder and its working folder.
SPas PasDans(int projet, const std::string& dossier, int travail, const std::string& cheminTravail) {
    SPas pas;
    pas.Dossiers = {{projet, dossier}, {travail, cheminTravail}};
    return pas;
}

bool Existe(int dossier, const std::string& nom, bool& existe, SPas& pas) {
    NatureChemin nature;
    if (pas.Echoue(dossier, nom, NatureDans(dossier, nom, nature))) return false;
    existe = nature != NatureChemin::Absent;
    return true;
}

// Opens a subfolder of the working folder; absent is an answer (descripteur -1).
bool OuvrirSousDossier(int travail, const std::string& nom, SDescripteur& sous, SPas& pas) {
    FermerDescripteur(sous.d);
    const int erreur = OuvrirDossier(travail, nom, true, sous.d);
    if (sous.d >= 0 && pas.Dossiers.count(travail)) pas.Dossiers[sous.d] = pas.Dossiers[travail] + "/" + nom;
    return erreur == ENOENT || !pas.Echoue(travail, nom, erreur);
}

namespace {

// Renames `nom` of `depuis` to `cible` of `vers`. A file checked first is renamed by its name, which
// may lead to another file by then, or to the same file written over since: what is found at
// `cible`, read through one descriptor, must be the file checked with the content checked (its
// inode alone does not tell a file rewritten in place, or deleted and made again on the same
// inode). Otherwise, or when that cannot be read, it goes back to `nom` (never over a file) and
// the step answers kContenuAutre or the errno. Stopped in between, the other file is where the
// plan's content should be, which every take-up checks and leaves alone.
int DeplacerVerifie(int depuis, const std::string& nom, int vers, const std::string& cible, const SFichierVerifie& verifie) {
    if (const int erreur = RenommerDans(depuis, nom, vers, cible)) return erreur;
    if (!verifie.Verifie) return 0;
    SDescripteur arrive;
    struct stat etat {};
    std::string valeur;
    int erreur = OuvrirLectureDans(vers, cible, arrive.d, &etat);
    if (erreur == ENOENT) return kContenuAutre;   // gone meanwhile: nothing to put back
    if (erreur == 0 && (etat.st_dev != verifie.Peripherique || etat.st_ino != verifie.Inode)) erreur = kContenuAutre;
    if (erreur == 0)
        erreur = verifie.Formes && verifie.Formes->EmpreinteOuverte ? verifie.Formes->EmpreinteOuverte(arrive.d, valeur)
                                                                     : kContenuAutre;
    if (erreur == 0 && valeur != verifie.Empreinte) erreur = kContenuAutre;
    if (erreur == 0) return 0;
    // Not a regular file, as ContenuAttendu tells it.
    if (erreur == EINVAL || erreur == ELOOP || erreur == EISDIR || erreur == EFBIG) erreur = kContenuAutre;
    // Not put back (its old name taken since): it stays at `cible`, where undoing the change
    // finds another content than the plan's and leaves it.
    static_cast<void>(NommerSansRemplacerDans(vers, cible, depuis, nom));
    return erreur;
}

// Moves `depuis` of one folder back to `vers` of another when it is there and `vers` is free.
// Each step tells from the files whether it was done, so that undoing can itself be stopped and
// taken up again. A folder that is not there (-1) holds nothing.
// `verifier`, when given, tells whether what is there may be moved (0) before it is, and which
// file it checked: that one alone moves.
bool Rendre(int dossierDepuis, const std::string& depuis, int dossierVers, const std::string& vers, SPas& pas,
            const std::function<int(SFichierVerifie&)>& verifier = {}) {
    if (dossierDepuis < 0) return true;
    bool present = false, occupe = false;
    if (!Existe(dossierDepuis, depuis, present, pas)) return false;
    if (!present) return true;
    if (!Existe(dossierVers, vers, occupe, pas)) return false;
    if (occupe) return !pas.Echoue(dossierVers, vers, EEXIST);
    SFichierVerifie verifie;
    if (verifier && pas.Echoue(dossierDepuis, depuis, verifier(verifie))) return false;
    return !pas.Echoue(dossierDepuis, depuis, DeplacerVerifie(dossierDepuis, depuis, dossierVers, vers, verifie));
}

}  // namespace

// Whether the file `nom` of the open folder `dossier` holds the content the plan recorded for
// its step `pas`: 0 when it does or the plan follows no content there, kContenuAutre when it is
// another content or no regular file, or the errno of a reading that failed. The content is read
// through one descriptor; `verifie`, when given, tells which file that was.
int ContenuAttendu(const SDossiers& d, const SPlan& plan, char pas, int dossier, const std::string& nom,
                   SFichierVerifie* verifie) {
    const auto e = std::find_if(plan.Empreintes.begin(), plan.Empreintes.end(),
                                [&](const SEmpreintePlan& x) { return x.Pas == pas && x.Nom == nom; });
    if (e == plan.Empreintes.end()) return 0;
    if (!d.Formes || !d.Formes->EmpreinteOuverte) return kContenuAutre;
    SDescripteur fichier;
    struct stat etat {};
    std::string valeur;
    int erreur = OuvrirLectureDans(dossier, nom, fichier.d, &etat);
    if (erreur == 0) erreur = d.Formes->EmpreinteOuverte(fichier.d, valeur);
    if (erreur == EINVAL || erreur == ELOOP || erreur == EISDIR || erreur == EFBIG) return kContenuAutre;
    if (erreur != 0) return erreur;
    if (valeur != e->Valeur) return kContenuAutre;
    if (verifie) *verifie = {true, etat.st_dev, etat.st_ino, valeur, d.Formes};
    return 0;
}

// Every move of the plan, in order, then every folder it changed synced.
bool AppliquerPlan(const SDossiers& d, const SPlan& plan, SPas& pas) {
    if (!plan.Source.empty() && pas.Echoue(d.Projet, plan.Source, RenommerDans(d.Projet, plan.Source, d.Travail, kNouveaux)))
        return false;
    if (!plan.Source2.empty() &&
        pas.Echoue(d.Projet, plan.Source2, RenommerDans(d.Projet, plan.Source2, d.Travail, kNouveaux2)))
        return false;
    SDescripteur nouveaux, nouveaux2, ecartes;
    std::vector<SDescripteur> anciens(static_cast<size_t>(plan.Lots));
    if (!OuvrirSousDossier(d.Travail, kNouveaux, nouveaux, pas) || !OuvrirSousDossier(d.Travail, kEcartes, ecartes, pas))
        return false;
    if (!plan.Source2.empty() && !OuvrirSousDossier(d.Travail, kNouveaux2, nouveaux2, pas)) return false;
    for (int lot = 0; lot < plan.Lots; ++lot)
        if (!OuvrirSousDossier(d.Travail, Anciens(lot), anciens[static_cast<size_t>(lot)], pas)) return false;
    if (nouveaux.d < 0 || ecartes.d < 0) return !pas.Echoue(d.Travail, kNouveaux, ENOENT);
    if (!plan.Source2.empty() && nouveaux2.d < 0) return !pas.Echoue(d.Travail, kNouveaux2, ENOENT);
    for (const std::string& e : plan.Ecartes)
        if (pas.Echoue(d.Projet, e, RenommerDans(d.Projet, e, ecartes.d, e))) return false;
    // A file whose content the plan recorded moves only while it is that content, and only the
    // very file found with it.
    for (const auto& [lot, r] : plan.Retires) {
        SFichierVerifie verifie;
        if (pas.Echoue(d.Projet, r, ContenuAttendu(d, plan, 'R', d.Projet, r, &verifie)) ||
            pas.Echoue(d.Projet, r, DeplacerVerifie(d.Projet, r, anciens[static_cast<size_t>(lot)].d, r, verifie)))
            return false;
    }
    // The names taken are checked free under the folder's lock, which every change holds.
    const auto prendre = [&](int depuis, const std::string& n, char etape) {
        bool occupe = false;
        if (!Existe(d.Projet, n, occupe, pas)) return false;
        if (occupe && pas.Echoue(d.Projet, n, EEXIST)) return false;
        SFichierVerifie verifie;
        if (pas.Echoue(depuis, n, ContenuAttendu(d, plan, etape, depuis, n, &verifie))) return false;
        return !pas.Echoue(d.Projet, n, DeplacerVerifie(depuis, n, d.Projet, n, verifie));
    };
    for (const std::string& n : plan.Nouveaux)
        if (!prendre(nouveaux.d, n, 'N')) return false;
    for (const std::string& n : plan.Nouveaux2)
        if (!prendre(nouveaux2.d, n, 'M')) return false;
    for (const auto& [lot, g] : plan.Gardes) {
        bool occupe = false;
        if (!Existe(d.Projet, g, occupe, pas)) return false;
        if (occupe && pas.Echoue(d.Projet, g, EEXIST)) return false;
        if (pas.Echoue(d.Projet, g, RenommerDans(d.Travail, Anciens(lot), d.Projet, g))) return false;
    }
    // Every name changed is on the disk before the step that makes the change hold.
    for (const SDescripteur& a : anciens)
        if (a.d >= 0 && pas.Echoue(a.d, ".", SynchroniserDescripteur(a.d))) return false;
    for (int dossier : {nouveaux.d, nouveaux2.d, ecartes.d, d.Travail, d.Projet, d.File})
        if (dossier >= 0 && pas.Echoue(dossier, ".", SynchroniserDescripteur(dossier))) return false;
    return true;
}

namespace {

bool DefairePlan(const SDossiers& d, const SPlan& plan, SPas& pas) {
    // The first step not taken: nothing moved.
    bool premierPris = true;
    if (!plan.Source.empty() && !Existe(d.Travail, kNouveaux, premierPris, pas)) return false;
    if (plan.Source.empty() && !plan.Source2.empty() && !Existe(d.Travail, kNouveaux2, premierPris, pas)) return false;
    if (!premierPris) return true;
    const auto attendu = [&](char etape, int dossier, const std::string& nom) {
        return [&d, &plan, etape, dossier, nom](SFichierVerifie& verifie) {
            return ContenuAttendu(d, plan, etape, dossier, nom, &verifie);
        };
    };
    for (auto g = plan.Gardes.rbegin(); g != plan.Gardes.rend(); ++g) {
        // A lot's folder still in the working folder was never kept: what has its name is not it.
        bool anciens = false;
        if (!Existe(d.Travail, Anciens(g->first), anciens, pas)) return false;
        if (!anciens && !Rendre(d.Projet, g->second, d.Travail, Anciens(g->first), pas)) return false;
    }
    SDescripteur nouveaux, nouveaux2, ecartes, anciens;
    // A new file goes back where it came from only while it is the one taken from there.
    const auto rendreNouveaux = [&](const SDescripteur& sous, const std::vector<std::string>& noms, char etape) {
        for (auto n = noms.rbegin(); n != noms.rend(); ++n) {
            bool attend = false;
            if (sous.d >= 0 && !Existe(sous.d, *n, attend, pas)) return false;
            if (sous.d >= 0 && !attend && !Rendre(d.Projet, *n, sous.d, *n, pas, attendu(etape, d.Projet, *n))) return false;
        }
        return true;
    };
    if (!plan.Source2.empty() && !OuvrirSousDossier(d.Travail, kNouveaux2, nouveaux2, pas)) return false;
    if (!rendreNouveaux(nouveaux2, plan.Nouveaux2, 'M')) return false;
    if (!OuvrirSousDossier(d.Travail, kNouveaux, nouveaux, pas) || !rendreNouveaux(nouveaux, plan.Nouveaux, 'N')) return false;
    for (auto r = plan.Retires.rbegin(); r != plan.Retires.rend(); ++r) {
        if (!OuvrirSousDossier(d.Travail, Anciens(r->first), anciens, pas)) return false;
        if (!Rendre(anciens.d, r->second, d.Projet, r->second, pas, attendu('R', anciens.d, r->second))) return false;
    }
    if (!OuvrirSousDossier(d.Travail, kEcartes, ecartes, pas)) return false;
    for (auto e = plan.Ecartes.rbegin(); e != plan.Ecartes.rend(); ++e)
        if (!Rendre(ecartes.d, *e, d.Projet, *e, pas)) return false;
    if (!plan.Source2.empty() && !Rendre(d.Travail, kNouveaux2, d.Projet, plan.Source2, pas)) return false;
    if (!plan.Source.empty() && !Rendre(d.Travail, kNouveaux, d.Projet, plan.Source, pas)) return false;
    return true;
}

}  // namespace

// The plan goes first: what is left of a folder without one is only to be removed.
bool SupprimerTravail(const SDossiers& d, const std::string& nomTravail, SPas& pas) {
    const int erreur = SupprimerDans(d.Travail, kPlan);
    if (erreur != 0 && erreur != ENOENT) return !pas.Echoue(d.Travail, kPlan, erreur);
    return !pas.Echoue(d.Projet, nomTravail, SupprimerArbreDans(d.Projet, nomTravail));
}

bool Marquer(int travail, const char* marque, const std::string& contenu, SPas& pas) {
    const int erreur = CreerFichierDans(travail, marque, contenu);
    if (erreur != 0 && erreur != EEXIST) return !pas.Echoue(travail, marque, erreur);
    return !pas.Echoue(travail, ".", SynchroniserDescripteur(travail));
}

// Undoes a change: marked first, so that once its queue file is removed nobody takes it as named.
bool Defaire(const SDossiers& d, const std::string& nomTravail, const SPlan& plan, SPas& pas) {
    if (!plan.Fichier.empty() && !Marquer(d.Travail, kAnnule, {}, pas)) return false;
    if (!DefairePlan(d, plan, pas)) return false;
    if (!plan.Fichier.empty() && d.FichierPropre) {
        // Only our own: a file of someone else's at that name was never this launch's queue file.
        struct stat etat {};
        NatureChemin nature;
        if (pas.Echoue(d.File, plan.Fichier, NatureDans(d.File, plan.Fichier, nature, &etat))) return false;
        if (nature != NatureChemin::Absent && etat.st_uid == ::geteuid()) {
            const int erreur = SupprimerDans(d.File, plan.Fichier);
            if (erreur != 0 && erreur != ENOENT && pas.Echoue(d.File, plan.Fichier, erreur)) return false;
        }
    }
    return SupprimerTravail(d, nomTravail, pas);
}

std::string TexteNommage(const struct stat& etat) {
    return std::to_string(etat.st_ino) + " " + std::to_string(etat.st_ctim.tv_sec) + " " +
           std::to_string(etat.st_ctim.tv_nsec) + "\n";
}

}  // namespace changement
