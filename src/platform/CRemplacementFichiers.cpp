#include "platform/CRemplacementFichiers.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <utility>

#include "platform/AppelsFichiers.h"
#include "platform/CFichierAtomique.h"
#include "platform/FichierTexte.h"

namespace {

using SPlan = CRemplacementFichiers::SPlan;

constexpr const char* kPlan = "plan";
constexpr const char* kPlanEcrit = "plan.ecrit";
constexpr const char* kVerrou = "verrou";
constexpr const char* kNouveaux = "nouveaux";
// Where a second folder of new contents (PrendreAussiDans) goes.
constexpr const char* kNouveaux2 = "nouveaux2";
constexpr const char* kEcartes = "ecartes";
// The change holds.
constexpr const char* kConfirme = "confirme";
// The change is being undone.
constexpr const char* kAnnule = "annule";
// Every file moved and synced; the queue file is being named. It holds what the temporary queue
// file was then (inode, change time), to tell it from the same file once named.
constexpr const char* kNommage = "nommage";
constexpr size_t kTaillePlanMax = 16u << 20;
constexpr int kLotsMax = 1000;
constexpr const char* kDebutFile = "liste_calculs.";
constexpr const char* kFinFile = ".tmp";

// "<name>.XXXXXX", as a working folder is named.
bool EstNomTravail(const std::string& nom);

std::string Anciens(int lot) { return "anciens" + std::to_string(lot); }
bool EstAnciens(const std::string& nom) {
    return nom.size() > 7 && nom.size() <= 11 && nom.compare(0, 7, "anciens") == 0 &&
           std::all_of(nom.begin() + 7, nom.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A descriptor closed when it goes out of scope.
struct SDescripteur {
    int d = -1;
    SDescripteur() = default;
    SDescripteur(const SDescripteur&) = delete;
    SDescripteur& operator=(const SDescripteur&) = delete;
    ~SDescripteur() { FermerDescripteur(d); }
};

// A step that failed: its path and errno. The folders' paths by descriptor, to name the step.
struct SPas {
    std::map<int, std::string> Dossiers;
    std::string Chemin;
    int Numero = 0;
    bool Echoue(int dossier, const std::string& nom, int numero) {
        if (numero == 0) return false;
        const auto d = Dossiers.find(dossier);
        Chemin = d == Dossiers.end() ? nom : nom == "." ? d->second : d->second + "/" + nom;
        Numero = numero;
        return true;
    }
};

// The steps of a change named from the project's folder and its working folder.
SPas PasDans(int projet, const std::string& dossier, int travail, const std::string& cheminTravail) {
    SPas pas;
    pas.Dossiers = {{projet, dossier}, {travail, cheminTravail}};
    return pas;
}

std::string SuffixeAleatoire();

bool EstAlphanumerique(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool EstHexa(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

bool EstSuffixeAleatoire(const std::string& texte) {
    return texte.size() == 6 && std::all_of(texte.begin(), texte.end(), EstAlphanumerique);
}

bool EstNomTravail(const std::string& nom) {
    return nom.size() >= 8 && nom[nom.size() - 7] == '.' && EstSuffixeAleatoire(nom.substr(nom.size() - 6));
}

// A bare name of a folder: nothing that reaches another folder.
bool NomValide(const std::string& nom) {
    return !nom.empty() && nom.size() <= 255 && nom != "." && nom != ".." &&
           nom.find_first_of(std::string("/\n\0", 3)) == std::string::npos;
}

std::string Hexa(unsigned long long valeur) {
    char texte[32];
    std::snprintf(texte, sizeof texte, "%llx", valeur);
    return texte;
}

// The temporary queue file of a working folder: its six characters, its device and inode, so that
// a working folder copied elsewhere never takes a queue file for its own, then a random part, so
// that nobody who sees the working folder can take that name first.
std::string NomFichierLie(const std::string& nomTravail, const struct stat& etat) {
    std::string aleatoire;
    for (char c : SuffixeAleatoire() + SuffixeAleatoire()) aleatoire += "0123456789abcdef"[static_cast<unsigned char>(c) % 16];
    return kDebutFile + nomTravail.substr(nomTravail.size() - 6) + "-" + Hexa(etat.st_dev) + "-" + Hexa(etat.st_ino) + "-" +
           aleatoire + kFinFile;
}

// The hexadecimal fields of a temporary queue file's name after its six characters (device,
// inode, and the random part of the names written since it has one); empty when not in that form.
std::vector<std::string> ChampsFichierLie(const std::string& nom) {
    const std::string debut = kDebutFile, fin = kFinFile;
    if (nom.size() < debut.size() + 6 + 4 + fin.size() || nom.size() > 96) return {};
    if (nom.compare(0, debut.size(), debut) != 0 || nom.compare(nom.size() - fin.size(), fin.size(), fin) != 0) return {};
    if (!EstSuffixeAleatoire(nom.substr(debut.size(), 6))) return {};
    const std::string identite = nom.substr(debut.size() + 6, nom.size() - debut.size() - 6 - fin.size());
    std::vector<std::string> champs;
    for (char c : identite) {
        if (c == '-') {
            champs.emplace_back();
        } else if (champs.empty() || !EstHexa(c)) {
            return {};
        } else {
            champs.back() += c;
        }
    }
    const bool vides = std::any_of(champs.begin(), champs.end(), [](const std::string& c) { return c.empty(); });
    if (vides || champs.size() < 2 || champs.size() > 3) return {};
    return champs;
}

bool NomFichierLieValide(const std::string& nom) { return !ChampsFichierLie(nom).empty(); }

// Whether the queue file's name is the working folder's own: its six characters and its inode.
// Not its device, which changes when a network or removable file system is mounted again.
bool FichierLieA(const std::string& fichier, const std::string& nomTravail, const struct stat& etat) {
    const std::vector<std::string> champs = ChampsFichierLie(fichier);
    return !champs.empty() && fichier.compare(std::string(kDebutFile).size(), 6, nomTravail, nomTravail.size() - 6, 6) == 0 &&
           champs[1] == Hexa(etat.st_ino);
}

// Which queue folder the open descriptor is: its inode and its path, so that a take-up with
// another installation's queue folder never reads the absence of a file there as the naming of
// this one; neither changes when its file system is mounted again at the same place.
std::string IdentiteFile(int file, const std::string& dossierFile) {
    struct stat etat {};
    if (file < 0 || EtatDescripteur(file, etat) != 0) return {};
    char* reel = ::realpath(dossierFile.c_str(), nullptr);
    const std::string chemin = reel ? reel : dossierFile;
    std::free(reel);
    unsigned long long empreinte = 1469598103934665603ull;
    for (unsigned char c : chemin) empreinte = (empreinte ^ c) * 1099511628211ull;
    return Hexa(etat.st_ino) + "-" + Hexa(empreinte);
}

bool IdentiteValide(const std::string& texte) {
    return !texte.empty() && texte.size() <= 40 &&
           std::all_of(texte.begin(), texte.end(), [](char c) { return c == '-' || EstHexa(c); });
}

bool LireLot(const std::string& texte, int lots, int& lot, std::string& nom) {
    const size_t tab = texte.find('\t');
    if (tab == std::string::npos || tab == 0 || tab > 4) return false;
    for (size_t i = 0; i < tab; ++i)
        if (texte[i] < '0' || texte[i] > '9') return false;
    lot = std::atoi(texte.substr(0, tab).c_str());
    nom = texte.substr(tab + 1);
    return lot < lots && NomValide(nom);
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

// The file whose content a step checked, as the descriptor it was read through saw it; nothing
// when the step checks no content.
struct SFichierVerifie {
    bool Verifie = false;
    dev_t Peripherique = 0;
    ino_t Inode = 0;
};

// Renames `nom` of `depuis` to `cible` of `vers`. A file checked first is renamed by its name, which
// may lead to another file by then: the file found at `cible` must be the one checked, or it goes
// back to `nom` (never over a file) and the step answers kContenuAutre. Stopped in between, the
// other file is where the plan's content should be, which every take-up checks and leaves alone.
int DeplacerVerifie(int depuis, const std::string& nom, int vers, const std::string& cible, const SFichierVerifie& verifie) {
    if (const int erreur = RenommerDans(depuis, nom, vers, cible)) return erreur;
    if (!verifie.Verifie) return 0;
    struct stat arrive {};
    NatureChemin nature;
    if (const int erreur = NatureDans(vers, cible, nature, &arrive)) return erreur;
    if (nature != NatureChemin::Absent && arrive.st_dev == verifie.Peripherique && arrive.st_ino == verifie.Inode) return 0;
    // Not put back (its old name taken since): it stays at `cible`, where undoing the change
    // finds another content than the plan's and leaves it.
    if (nature != NatureChemin::Absent) static_cast<void>(NommerSansRemplacerDans(vers, cible, depuis, nom));
    return kContenuAutre;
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

// The folders of a change: the project's, the working folder, and the queue folder when it has one.
struct SDossiers {
    int Projet = -1;
    int Travail = -1;
    int File = -1;            // -1: unknown here
    bool FichierPropre = false; // the plan's queue file is this working folder's own
    const SFormesChangement* Formes = nullptr;
};

// Whether the file `nom` of the open folder `dossier` holds the content the plan recorded for
// its step `pas`: 0 when it does or the plan follows no content there, kContenuAutre when it is
// another content or no regular file, or the errno of a reading that failed. The content is read
// through one descriptor; `verifie`, when given, tells which file that was.
int ContenuAttendu(const SDossiers& d, const SPlan& plan, char pas, int dossier, const std::string& nom,
                   SFichierVerifie* verifie = nullptr) {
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
    if (verifie) *verifie = {true, etat.st_dev, etat.st_ino};
    return 0;
}

// The lot in which the plan sets `nom` aside, or -1.
int LotRetire(const SPlan& plan, const std::string& nom) {
    for (const auto& [lot, r] : plan.Retires)
        if (r == nom) return lot;
    return -1;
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

// Whether every file whose content the plan recorded, at a place where taking the change up
// (undoing it, or removing its folder once it holds) moves or removes it, is that content.
// `autre`: the first that is not, else empty.
bool ContenusSuivisConformes(const SDossiers& d, const SPlan& plan, bool defaire, std::string& autre, SPas& pas) {
    autre.clear();
    const auto voir = [&](int dossier, const std::string& nom, const std::string& chemin, char etape) {
        bool present = false;
        if (dossier < 0 || !autre.empty()) return true;
        if (!Existe(dossier, nom, present, pas)) return false;
        if (!present) return true;
        const int erreur = ContenuAttendu(d, plan, etape, dossier, nom);
        if (erreur == kContenuAutre) autre = chemin;
        return erreur == kContenuAutre || !pas.Echoue(dossier, nom, erreur);
    };
    for (const SEmpreintePlan& e : plan.Empreintes) {
        SDescripteur sous;
        const bool retire = e.Pas == 'R';
        const std::string nomSous = retire ? Anciens(std::max(LotRetire(plan, e.Nom), 0)) : e.Pas == 'M' ? kNouveaux2 : kNouveaux;
        if (!OuvrirSousDossier(d.Travail, nomSous, sous, pas)) return false;
        bool attend = false;
        if (sous.d >= 0 && !Existe(sous.d, e.Nom, attend, pas)) return false;
        if (!voir(sous.d, e.Nom, nomSous + "/" + e.Nom, e.Pas)) return false;
        // Undone, a new file taken goes back to the folder it came from, and is removed with it.
        // Another content there is not what the plan recorded: the plan is what is not as made.
        if (defaire && !retire && sous.d >= 0 && !attend && !voir(d.Projet, e.Nom, kPlan, e.Pas)) return false;
    }
    return true;
}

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

// Whether the queue file of a change was named: gone from its temporary name, or given its
// queue name by a file system that names in two steps (a second name made, the first not yet
// removed: more than one name, or its change time moved on since).
bool FichierNomme(const SDossiers& d, const SPlan& plan, const std::string& nommage, bool& nomme, SPas& pas) {
    nomme = false;
    struct stat etat {};
    NatureChemin nature;
    if (pas.Echoue(d.File, plan.Fichier, NatureDans(d.File, plan.Fichier, nature, &etat))) return false;
    if (nature == NatureChemin::Absent) {
        nomme = true;
        return true;
    }
    if (nature != NatureChemin::Fichier) return true;
    // A mark cut short was being written: the naming had not started.
    if (nommage.empty() || nommage.back() != '\n') return true;
    nomme = etat.st_nlink > 1 || TexteNommage(etat) != nommage;
    // Named: its temporary name goes, as the naming would have done.
    if (nomme) {
        const int erreur = SupprimerDans(d.File, plan.Fichier);
        if (erreur != 0 && erreur != ENOENT && pas.Echoue(d.File, plan.Fichier, erreur)) return false;
    }
    return true;
}

// A folder or file of a working folder that this user's program made: its owner, and no rights
// for anyone else.
bool EstAMoi(const struct stat& etat) { return etat.st_uid == ::geteuid() && (etat.st_mode & 077) == 0; }

// The group a file created in the folder gets: the folder's own when it gives it to what is made
// in it, else the process's.
gid_t GroupeDesNouveaux(const struct stat& dossier) {
    return (dossier.st_mode & S_ISGID) != 0 ? dossier.st_gid : ::getegid();
}

// Looks at each entry of the open folder, links not followed, until `voir` answers false. False
// when a listing or a look failed (pas says which), or when `voir` did.
bool ParcourirDans(int dossier, SPas& pas,
                   const std::function<bool(const std::string&, NatureChemin, const struct stat&)>& voir) {
    std::vector<std::string> noms;
    if (pas.Echoue(dossier, ".", ListerDans(dossier, noms))) return false;
    for (const std::string& n : noms) {
        struct stat etat {};
        NatureChemin nature;
        if (pas.Echoue(dossier, n, NatureDans(dossier, n, nature, &etat)) || !voir(n, nature, etat)) return false;
    }
    return true;
}

// Whether the entries of an open folder of a working folder are all of this user's and each
// possibly one of its calculations' files (a folder of them, such as kept results, when
// `dossiers`; a file still under its writer's temporary name, as a launch leaves the input it
// was writing when it stops, or a mark of kept results being rewritten, when `brouillons`).
// `autre`: the first that is not, else empty.
bool ContenuDeCalculs(int dossier, const std::string& chemin, const std::string& nomTravail,
                      const SFormesChangement& formes, bool dossiers, bool brouillons, std::string& autre, SPas& pas) {
    ParcourirDans(dossier, pas, [&](const std::string& n, NatureChemin nature, const struct stat& etat) {
        const auto fichierPossible = [&](const std::string& nom) {
            return formes.FichierPossible && formes.FichierPossible(nomTravail, nom);
        };
        const std::string cible = brouillons && nature == NatureChemin::Fichier ? CibleDuTemporaire(n) : std::string();
        const bool possible = etat.st_uid == ::geteuid() && (fichierPossible(n) || (!cible.empty() && fichierPossible(cible)));
        if (possible && nature == NatureChemin::Dossier && dossiers) {
            SDescripteur sous;
            if (!OuvrirSousDossier(dossier, n, sous, pas)) return false;
            return sous.d < 0 || ContenuDeCalculs(sous.d, chemin + "/" + n, nomTravail, formes, false, true, autre, pas);
        }
        if (possible && nature == NatureChemin::Fichier) return true;
        autre = chemin + "/" + n;
        return false;
    });
    return pas.Numero == 0;
}

// Whether a working folder without a plan holds only what a change makes there before its plan,
// or leaves once it holds and its plan is gone: its marks, and in its subfolders files of its
// calculations. What a folder without a plan holds is deleted: anything else stops that.
bool ContenuSansPlan(int travail, const std::string& nomTravail, const SFormesChangement& formes, std::string& autre,
                     SPas& pas) {
    autre.clear();
    ParcourirDans(travail, pas, [&](const std::string& n, NatureChemin nature, const struct stat& etat) {
        const bool aMoi = etat.st_uid == ::geteuid();
        const bool marque = n == kVerrou || n == kPlanEcrit || n == kConfirme || n == kAnnule || n == kNommage;
        if (aMoi && nature == NatureChemin::Fichier && marque) return true;
        if (!aMoi || nature != NatureChemin::Dossier || !(n == kNouveaux || n == kNouveaux2 || n == kEcartes || EstAnciens(n))) {
            autre = n;
            return false;
        }
        SDescripteur sous;
        if (!OuvrirSousDossier(travail, n, sous, pas)) return false;
        return sous.d < 0 || ContenuDeCalculs(sous.d, n, nomTravail, formes, true, n == kNouveaux, autre, pas);
    });
    return pas.Numero == 0;
}

// The queue folder of a take-up: open, and which one it is; or why it could not be opened.
struct SFile {
    int Descripteur = -1;
    std::string Chemin, Identite;
    int Erreur = 0;
};

// Takes up the change of the working folder `nom` of the project's folder, left by a process
// that has ended. True when it is done, or still alive (locked); otherwise `reste` says why.
bool ReprendreTravail(const std::string& dossier, int projet, const SFile& fileAttente, const SFormesChangement& formes,
                      const std::string& nom, SResteChangement& reste) {
    reste = {};
    reste.Dossier = dossier + "/" + nom;
    // Until its plan reads, it may hold a file of any calculation of its project.
    if (formes.CalculsPossibles) reste.Calculs = formes.CalculsPossibles(nom);
    const int file = fileAttente.Descripteur;
    const std::string& dossierFile = fileAttente.Chemin;
    SPas pas;
    pas.Dossiers = {{projet, dossier}, {file, dossierFile}};
    const auto etranger = [&](const std::string& quoi) {
        reste.Etranger = true;
        reste.Chemin = quoi.empty() ? reste.Dossier : reste.Dossier + "/" + quoi;
        return false;
    };
    const auto echec = [&] {
        reste.Chemin = pas.Chemin;
        reste.Numero = pas.Numero;
        return false;
    };
    struct stat etat {};
    NatureChemin nature;
    if (pas.Echoue(projet, nom, NatureDans(projet, nom, nature, &etat))) return echec();
    if (nature == NatureChemin::Absent) return true;
    reste.Proprietaire = etat.st_uid;
    if (nature != NatureChemin::Dossier || !EstAMoi(etat)) return etranger({});
    SDossiers d{projet};
    SDescripteur travail;
    struct stat ouvert {};
    if (pas.Echoue(projet, nom, OuvrirDossier(projet, nom, true, travail.d, &ouvert))) return echec();
    if (ouvert.st_dev != etat.st_dev || ouvert.st_ino != etat.st_ino) return etranger({});
    d.Travail = travail.d;
    pas.Dossiers[d.Travail] = reste.Dossier;

    SDescripteur verrou;
    struct stat etatVerrou {};
    const int erreurVerrou = VerrouillerDans(d.Travail, kVerrou, false, verrou.d, &etatVerrou);
    if (erreurVerrou == EWOULDBLOCK) return true;   // its process still works on it
    // Without its lock file the folder was just made: nothing moved.
    if (erreurVerrou == ENOENT) {
        std::string autre;
        if (!ContenuSansPlan(d.Travail, nom, formes, autre, pas)) return echec();
        if (!autre.empty()) return etranger(autre);
        return SupprimerTravail(d, nom, pas) || echec();
    }
    if (erreurVerrou == EINVAL) return etranger(kVerrou);
    if (pas.Echoue(d.Travail, kVerrou, erreurVerrou)) return echec();
    if (!EstAMoi(etatVerrou)) return etranger(kVerrou);

    std::string texte;
    struct stat etatPlan {};
    const int erreurPlan = LireFichierDans(d.Travail, kPlan, texte, kTaillePlanMax, &etatPlan);
    // Nothing moves before the plan is there, whole: without one, the folder holds only new files.
    if (erreurPlan == ENOENT) {
        std::string autre;
        if (!ContenuSansPlan(d.Travail, nom, formes, autre, pas)) return echec();
        if (!autre.empty()) return etranger(autre);
        return SupprimerTravail(d, nom, pas) || echec();
    }
    if (erreurPlan == EINVAL || erreurPlan == EFBIG) return etranger(kPlan);
    if (pas.Echoue(d.Travail, kPlan, erreurPlan)) return echec();
    SPlan plan;
    if (!EstAMoi(etatPlan) || !CRemplacementFichiers::LirePlan(texte, plan)) return etranger(kPlan);
    // It names only files of the calculations it was made for, in the forms this program writes.
    if (!formes.PlanValide || !formes.PlanValide(nom, plan)) return etranger(kPlan);
    reste.Calculs = plan.Calculs.empty() ? std::vector<std::string>{LireNomTravail(nom).Calcul} : plan.Calculs;
    // Its subfolders are its own too: a link or another's folder there is never followed.
    std::vector<std::string> sous = {kEcartes};
    if (plan.Source.empty()) sous.push_back(kNouveaux);
    for (int lot = 0; lot < plan.Lots; ++lot) sous.push_back(Anciens(lot));
    for (const std::string& s : sous) {
        struct stat etatSous {};
        if (pas.Echoue(d.Travail, s, NatureDans(d.Travail, s, nature, &etatSous))) return echec();
        const bool aMoi = s.compare(0, 7, "anciens") == 0 ? etatSous.st_uid == ::geteuid() : EstAMoi(etatSous);
        if (nature != NatureChemin::Absent && (nature != NatureChemin::Dossier || !aMoi)) return etranger(s);
    }
    for (const auto& [source, sousDossier] : {std::pair{plan.Source, kNouveaux}, std::pair{plan.Source2, kNouveaux2}}) {
        if (source.empty()) continue;
        if (pas.Echoue(d.Travail, sousDossier, NatureDans(d.Travail, sousDossier, nature))) return echec();
        if (nature != NatureChemin::Absent && nature != NatureChemin::Dossier) return etranger(sousDossier);
    }
    d.Formes = &formes;

    bool confirme = false, annule = false, nommage = false;
    if (!Existe(d.Travail, kConfirme, confirme, pas) || !Existe(d.Travail, kAnnule, annule, pas)) return echec();
    // A file the user keeps is moved or removed only while it is the content the plan recorded:
    // anything else there leaves the folder as it is. Checked whichever way it is taken up:
    // an undone change removes its new files with its folder, one that holds its old ones.
    std::string autre;
    if (!ContenusSuivisConformes(d, plan, !confirme, autre, pas)) return echec();
    if (!autre.empty()) {
        // The project's file concerns every calculation of the project, whatever the plan names.
        if (formes.CalculsPossibles) reste.Calculs = formes.CalculsPossibles(nom);
        return etranger(autre);
    }
    if (confirme) return SupprimerTravail(d, nom, pas) || echec();
    if (!plan.Fichier.empty()) {
        // Only the queue file this very working folder named: a copy of it names the original's.
        d.FichierPropre = FichierLieA(plan.Fichier, nom, ouvert);
        // Whether it was named is told by the queue folder alone: the step that failed is its
        // opening (none given: the working folder is left as it is).
        if (d.FichierPropre && file < 0) {
            reste.Chemin = dossierFile.empty() ? reste.Dossier : dossierFile;
            reste.Numero = fileAttente.Erreur != 0 ? fileAttente.Erreur : ENOENT;
            return false;
        }
        // Named in another installation's queue folder: whether it was cannot be told from here.
        if (d.FichierPropre && !plan.File.empty() && plan.File != fileAttente.Identite) {
            reste.AutreFile = true;
            reste.Chemin = reste.Dossier;
            return false;
        }
        d.File = d.FichierPropre ? file : -1;
    }
    if (annule || plan.Fichier.empty() || !d.FichierPropre) return Defaire(d, nom, plan, pas) || echec();
    if (!Existe(d.Travail, kNommage, nommage, pas)) return echec();
    if (!nommage) return Defaire(d, nom, plan, pas) || echec();
    std::string texteNommage;
    if (pas.Echoue(d.Travail, kNommage, LireFichierDans(d.Travail, kNommage, texteNommage, 256))) return echec();
    bool nomme = false;
    if (!FichierNomme(d, plan, texteNommage, nomme, pas)) return echec();
    if (nomme) return SupprimerTravail(d, nom, pas) || echec();
    return Defaire(d, nom, plan, pas) || echec();
}

// Takes up every working folder of the open folder whose name `retenir` accepts and ends in six
// random characters.
SReprise ReprendreDans(const std::string& dossier, int projet, const std::string& dossierFile,
                       const SFormesChangement& formes, const std::function<bool(const std::string&)>& retenir) {
    SReprise reprise;
    std::vector<std::string> noms;
    if (const int erreur = ListerDans(projet, noms)) {
        reprise.Numero = erreur;
        reprise.Chemin = dossier;
        return reprise;
    }
    std::sort(noms.begin(), noms.end());
    SDescripteur file;
    SFile fileAttente;
    fileAttente.Chemin = dossierFile;
    bool fileOuvert = false;
    for (const std::string& n : noms) {
        if (!EstNomTravail(n) || !retenir(n)) continue;
        if (!fileOuvert && !dossierFile.empty()) {
            fileAttente.Erreur = OuvrirDossier(AT_FDCWD, dossierFile, false, file.d);
            fileAttente.Descripteur = file.d;
            fileAttente.Identite = IdentiteFile(file.d, dossierFile);
        }
        fileOuvert = true;
        SResteChangement reste;
        if (!ReprendreTravail(dossier, projet, fileAttente, formes, n, reste)) reprise.Restes.push_back(std::move(reste));
    }
    return reprise;
}

// The working folders "<calculation>.<genre>.XXXXXX" of those genres named after a calculation
// that `retenir` accepts (any, when empty).
std::function<bool(const std::string&)> FiltreRestes(const CRemplacementFichiers::FiltreCalculs& retenir,
                                                     const std::vector<std::string>& genres) {
    return [retenir, genres](const std::string& n) {
        const SNomTravail travail = LireNomTravail(n);
        return !travail.Calcul.empty() && std::find(genres.begin(), genres.end(), travail.Genre) != genres.end() &&
               (!retenir || retenir(travail.Calcul));
    };
}

std::string SuffixeAleatoire() {
    static const char kLettres[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Drawn afresh each time: a process forked after a draw must not draw what its parent draws.
    std::random_device generateur;
    std::uniform_int_distribution<int> tirage(0, sizeof kLettres - 2);
    std::string suffixe;
    for (int i = 0; i < 6; ++i) suffixe += kLettres[tirage(generateur)];
    return suffixe;
}

}  // namespace

SNomTravail LireNomTravail(const std::string& nom) {
    if (!EstNomTravail(nom)) return {};
    const size_t point = nom.size() < 9 ? std::string::npos : nom.rfind('.', nom.size() - 8);
    if (point == std::string::npos || point == 0) return {};
    return {nom.substr(0, point), nom.substr(point + 1, nom.size() - 7 - point - 1)};
}

bool EstPartieDe(const std::string& partie, const std::string& calcul) {
    const size_t debut = calcul.size() + 1;
    return partie.size() > debut && partie.compare(0, calcul.size(), calcul) == 0 && partie[calcul.size()] == '_' &&
           partie[debut] != '0' &&
           std::all_of(partie.begin() + static_cast<std::ptrdiff_t>(debut), partie.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool SResteChangement::Concerne(const std::string& calcul) const {
    return std::any_of(Calculs.begin(), Calculs.end(), [&](const std::string& c) {
        return c == calcul || EstPartieDe(c, calcul) || EstPartieDe(calcul, c);
    });
}

std::string CRemplacementFichiers::TextePlan(const SPlan& plan) {
    std::string texte = "changement 2\nL\t" + std::to_string(plan.Lots) + "\n";
    for (const std::string& c : plan.Calculs) texte += "C\t" + c + "\n";
    if (!plan.Source.empty()) texte += "S\t" + plan.Source + "\n";
    if (!plan.Source2.empty()) texte += "T\t" + plan.Source2 + "\n";
    for (const std::string& e : plan.Ecartes) texte += "E\t" + e + "\n";
    for (const auto& [lot, r] : plan.Retires) texte += "R\t" + std::to_string(lot) + "\t" + r + "\n";
    for (const std::string& n : plan.Nouveaux) texte += "N\t" + n + "\n";
    for (const std::string& n : plan.Nouveaux2) texte += "M\t" + n + "\n";
    for (const SEmpreintePlan& e : plan.Empreintes) texte += std::string("H\t") + e.Pas + "\t" + e.Valeur + "\t" + e.Nom + "\n";
    for (const auto& [lot, g] : plan.Gardes) texte += "G\t" + std::to_string(lot) + "\t" + g + "\n";
    if (!plan.Fichier.empty()) texte += "F\t" + plan.Fichier + "\n";
    if (!plan.File.empty()) texte += "Q\t" + plan.File + "\n";
    return texte + "fin\n";
}

bool CRemplacementFichiers::LirePlan(const std::string& texte, SPlan& plan) {
    plan = {};
    size_t debut = 0;
    bool entete = false, lots = false;
    while (debut < texte.size()) {
        const size_t saut = texte.find('\n', debut);
        if (saut == std::string::npos) return false;
        const std::string ligne = texte.substr(debut, saut - debut);
        debut = saut + 1;
        if (!entete) {
            if (ligne != "changement 2") return false;
            entete = true;
            continue;
        }
        if (ligne == "fin") return lots && debut == texte.size() && (plan.File.empty() || !plan.Fichier.empty());
        if (ligne.size() < 3 || ligne[1] != '\t') return false;
        const std::string reste = ligne.substr(2);
        int lot = 0;
        std::string nom;
        // The lot count comes first: every lot named after it is within it.
        if (!lots && ligne[0] != 'L') return false;
        switch (ligne[0]) {
        case 'L':
            if (lots || reste.empty() || reste.size() > 4 ||
                !std::all_of(reste.begin(), reste.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return false;
            plan.Lots = std::atoi(reste.c_str());
            if (plan.Lots < 1 || plan.Lots > kLotsMax) return false;
            lots = true;
            break;
        case 'S':
        case 'T': {
            std::string& source = ligne[0] == 'S' ? plan.Source : plan.Source2;
            if (!source.empty() || !NomValide(reste)) return false;
            source = reste;
            break;
        }
        case 'E':
        case 'N':
        case 'M':
            if (!NomValide(reste)) return false;
            (ligne[0] == 'E' ? plan.Ecartes : ligne[0] == 'N' ? plan.Nouveaux : plan.Nouveaux2).push_back(reste);
            break;
        case 'H': {
            // "<step>\t<fingerprint>\t<name>": the name last, since it may hold a tab.
            const size_t tab = reste.find('\t', 2);
            if (reste.size() < 4 || (reste[0] != 'R' && reste[0] != 'N' && reste[0] != 'M') || reste[1] != '\t' ||
                tab == std::string::npos || tab == 2 || tab > 2 + 128 ||
                !std::all_of(reste.begin() + 2, reste.begin() + static_cast<std::ptrdiff_t>(tab), EstHexa))
                return false;
            SEmpreintePlan e{reste[0], reste.substr(tab + 1), reste.substr(2, tab - 2)};
            if (!NomValide(e.Nom) || std::any_of(plan.Empreintes.begin(), plan.Empreintes.end(),
                                                 [&](const SEmpreintePlan& x) { return x.Pas == e.Pas && x.Nom == e.Nom; }))
                return false;
            plan.Empreintes.push_back(std::move(e));
            break;
        }
        case 'F':
            if (!plan.Fichier.empty() || !NomFichierLieValide(reste)) return false;
            plan.Fichier = reste;
            break;
        case 'Q':
            if (!plan.File.empty() || !IdentiteValide(reste)) return false;
            plan.File = reste;
            break;
        case 'C':
            if (!NomValide(reste) || std::find(plan.Calculs.begin(), plan.Calculs.end(), reste) != plan.Calculs.end())
                return false;
            plan.Calculs.push_back(reste);
            break;
        case 'R':
        case 'G':
            if (!LireLot(reste, plan.Lots, lot, nom)) return false;
            (ligne[0] == 'R' ? plan.Retires : plan.Gardes).emplace_back(lot, nom);
            break;
        default: return false;
        }
    }
    return false;
}

namespace {
int g_AttenteDefaut = 3000;
}  // namespace

int CRemplacementFichiers::AttenteDefaut() { return g_AttenteDefaut; }
void CRemplacementFichiers::DefinirAttenteDefaut(int attenteMs) { g_AttenteDefaut = attenteMs; }

CRemplacementFichiers::CRemplacementFichiers(std::string prefixe, const SFormesChangement& formes, int attenteMs)
    : m_Prefixe(std::move(prefixe)), m_Dossier(DossierDuChemin(m_Prefixe)), m_Formes(formes),
      m_Calculs{NomDuChemin(m_Prefixe.substr(0, m_Prefixe.rfind('.')))},
      m_Attente(attenteMs < 0 ? g_AttenteDefaut : attenteMs) {}

void CRemplacementFichiers::AjouterCalcul(const std::string& nom) {
    if (std::find(m_Calculs.begin(), m_Calculs.end(), nom) == m_Calculs.end()) m_Calculs.push_back(nom);
}

void CRemplacementFichiers::DefinirDossierFile(const std::string& dossierFile) { m_DossierFile = dossierFile; }

CRemplacementFichiers::~CRemplacementFichiers() {
    // Annuler also removes a folder prepared or written in and never applied.
    Annuler();
    FermerDescripteur(m_Descripteur);
}

bool CRemplacementFichiers::Echec(const std::string& chemin, int numero) {
    m_Erreur = chemin;
    m_NumeroErreur = numero;
    return false;
}

void CRemplacementFichiers::Liberer() {
    FermerDescripteur(m_Verrou);
    FermerDescripteur(m_DescripteurTravail);
    FermerDescripteur(m_Descripteur);
    // The folder's lock goes last: the next change may start.
    m_VerrouDossier.Lacher();
}

bool CRemplacementFichiers::Verrouiller() {
    if (m_Descripteur >= 0) return true;
    int d = -1;
    if (const int erreur = OuvrirDossier(AT_FDCWD, m_Dossier, false, d)) return Echec(m_Dossier, erreur);
    if (const int erreur = VerrouillerDossier(d, m_Attente, m_VerrouDossier)) {
        FermerDescripteur(d);
        // The lock file this user may not open is named: its owner is the one to see to it.
        return Echec(erreur == kVerrouInaccessible ? m_Dossier + "/" + kNomVerrouDossier : m_Dossier, erreur);
    }
    m_Descripteur = d;
    // Every change left half-done is finished or undone first; one that may hold a file of these
    // calculations and cannot be taken up stops this change.
    const SReprise reprise = ReprendreDans(m_Dossier, m_Descripteur, m_DossierFile, m_Formes, FiltreRestes({}, m_Formes.Genres));
    const auto bloquant = std::find_if(reprise.Restes.begin(), reprise.Restes.end(), [this](const SResteChangement& r) {
        return std::any_of(m_Calculs.begin(), m_Calculs.end(), [&r](const std::string& c) { return r.Concerne(c); });
    });
    if (reprise.Numero == 0 && bloquant == reprise.Restes.end()) return true;
    if (reprise.Numero != 0) Echec(reprise.Chemin, reprise.Numero);
    else {
        m_Bloquant = *bloquant;
        Echec(m_Bloquant.Chemin, m_Bloquant.Numero);
    }
    FermerDescripteur(m_Descripteur);
    m_VerrouDossier.Lacher();
    return false;
}

SReprise CRemplacementFichiers::Reprendre(const std::string& dossier, const FiltreCalculs& retenir,
                                          const SFormesChangement& formes, const std::string& dossierFile, int attenteMs) {
    SDescripteur d;
    CVerrouDossier verrou;
    if (const int erreur = OuvrirDossier(AT_FDCWD, dossier, false, d.d)) return {erreur, dossier, {}};
    const auto restes = FiltreRestes(retenir, formes.Genres);
    if (const int erreur = VerrouillerDossier(d.d, attenteMs < 0 ? g_AttenteDefaut : attenteMs, verrou)) {
        // A folder this user may not change (read-only to them, on a read-only disk, on a file
        // system without locks, where no change is made, or whose lock file they may not open)
        // holds nothing to take up when it holds no working folder.
        std::vector<std::string> noms;
        if ((erreur == EACCES || erreur == EROFS || erreur == ENOLCK || erreur == kVerrouInaccessible) &&
            ListerDans(d.d, noms) == 0 &&
            std::none_of(noms.begin(), noms.end(), [&](const std::string& n) { return EstNomTravail(n) && restes(n); }))
            return {};
        return {erreur, dossier, {}};
    }
    return ReprendreDans(dossier, d.d, dossierFile, formes, restes);
}

std::string CRemplacementFichiers::NomDans(const std::string& chemin) {
    const std::string nom = NomDuChemin(chemin);
    if (DossierDuChemin(chemin) != m_Dossier || !NomValide(nom)) {
        Echec(chemin, EXDEV);
        return {};
    }
    return nom;
}

bool CRemplacementFichiers::CreerDossierTravail() {
    if (!m_Travail.empty()) return true;
    if (!Verrouiller()) return false;
    const std::string debut = NomDuChemin(m_Prefixe) + ".";
    int erreur = EEXIST;
    std::string nom;
    for (int essai = 0; essai < 100 && erreur == EEXIST; ++essai) {
        nom = debut + SuffixeAleatoire();
        erreur = CreerDossierDans(m_Descripteur, nom);
    }
    if (erreur != 0) return Echec(m_Prefixe, erreur);
    const auto abandonner = [&](int numero) {
        FermerDescripteur(m_DescripteurTravail);
        FermerDescripteur(m_Verrou);
        SupprimerArbreDans(m_Descripteur, nom);
        return Echec(m_Dossier + "/" + nom, numero);
    };
    struct stat etat {};
    if (const int e = OuvrirDossier(m_Descripteur, nom, true, m_DescripteurTravail, &etat)) return abandonner(e);
    // For its owner alone, whatever the process's mask: that is how a take-up knows it. A folder
    // that gives its group to what is made in it gave it to this one: kept, so that its files and
    // folders get the group they would get in the folder. Left as made when it already is so:
    // whoever is not of that group would lose it by setting it again.
    const mode_t droits = 0700 | (etat.st_mode & S_ISGID);
    if ((etat.st_mode & 07777) != droits)
        if (const int e = ChangerDroits(m_DescripteurTravail, droits)) return abandonner(e);
    // Locked from its first instant, so that nobody takes it for a dead process's folder.
    if (const int e = VerrouillerDans(m_DescripteurTravail, kVerrou, true, m_Verrou)) return abandonner(e);
    if (const int e = CreerDossierDans(m_DescripteurTravail, kNouveaux)) return abandonner(e);
    m_NomTravail = nom;
    m_Travail = m_Dossier + "/" + nom;
    return true;
}

std::string CRemplacementFichiers::FichierLie() const {
    if (m_DossierFile.empty() || m_DescripteurTravail < 0) return {};
    if (m_FichierLie.empty()) {
        struct stat etat {};
        if (EtatDescripteur(m_DescripteurTravail, etat) != 0) return {};
        m_FichierLie = NomFichierLie(m_NomTravail, etat);
    }
    return m_DossierFile + "/" + m_FichierLie;
}

std::string CRemplacementFichiers::CheminNouveau(const std::string& chemin) {
    if (NomDans(chemin).empty() || !CreerDossierTravail()) return {};
    if (std::find(m_Nouveaux.begin(), m_Nouveaux.end(), chemin) == m_Nouveaux.end()) m_Nouveaux.push_back(chemin);
    return m_Travail + "/" + kNouveaux + "/" + NomDuChemin(chemin);
}

void CRemplacementFichiers::Retirer(const std::string& chemin, int lot) {
    for (const auto& r : m_Retires)
        if (r.second == chemin) return;
    m_Retires.emplace_back(lot, chemin);
}

std::string CRemplacementFichiers::CheminGarde(const std::string& nom, int lot) {
    if (!NomValide(nom) || lot < 0 || lot >= kLotsMax) {
        Echec(m_Dossier + "/" + nom, EINVAL);
        return {};
    }
    if (!CreerDossierTravail()) return {};
    // Made as Preparer makes it, which finds it there.
    const int erreur = CreerDossierDans(m_DescripteurTravail, Anciens(lot), 0777);
    if (erreur != 0 && erreur != EEXIST) {
        Echec(m_Travail + "/" + Anciens(lot), erreur);
        return {};
    }
    m_LotsEcrits.insert(lot);
    return m_Travail + "/" + Anciens(lot) + "/" + nom;
}

void CRemplacementFichiers::Ecarter(const std::string& chemin) { m_Ecartes.push_back(chemin); }

void CRemplacementFichiers::GarderDans(const std::string& dossier, int lot) { m_Gardes.emplace_back(lot, dossier); }

void CRemplacementFichiers::PrendreDans(const std::string& dossier, const std::vector<std::string>& noms) {
    m_Source = dossier;
    for (const std::string& nom : noms) m_Nouveaux.push_back(m_Dossier + "/" + nom);
}

void CRemplacementFichiers::PrendreAussiDans(const std::string& dossier, const std::vector<std::string>& noms) {
    m_Source2 = dossier;
    for (const std::string& nom : noms) m_Nouveaux2.push_back(m_Dossier + "/" + nom);
}

void CRemplacementFichiers::ContenuLu(const std::string& chemin, const std::string& empreinte) {
    m_ContenusLus.emplace_back(chemin, empreinte);
}

void CRemplacementFichiers::ConfirmerParNommage(const std::string& dossierFile) {
    m_DossierFile = dossierFile;
    m_ConfirmerParNommage = !dossierFile.empty();
}

std::string CRemplacementFichiers::NomRefuse(const SPlan& plan) const {
    // Each name alone, to tell the user which one this change may not move.
    const auto seul = [&](const std::function<void(SPlan&)>& remplir) {
        SPlan p;
        p.Calculs = plan.Calculs;
        p.Lots = plan.Lots;
        remplir(p);
        return m_Formes.PlanValide(m_NomTravail, p);
    };
    for (const std::string& e : plan.Ecartes)
        if (!seul([&](SPlan& p) { p.Ecartes = {e}; })) return m_Dossier + "/" + e;
    for (const auto& r : plan.Retires)
        if (!seul([&](SPlan& p) { p.Retires = {r}; })) return m_Dossier + "/" + r.second;
    for (const std::string& n : plan.Nouveaux)
        if (!seul([&](SPlan& p) { p.Nouveaux = {n}; })) return m_Dossier + "/" + n;
    for (const auto& g : plan.Gardes)
        if (!seul([&](SPlan& p) { p.Gardes = {g}; })) return m_Dossier + "/" + g.second;
    for (const std::string& n : plan.Nouveaux2)
        if (!seul([&](SPlan& p) { p.Nouveaux2 = {n}; })) return m_Dossier + "/" + n;
    if (!plan.Source.empty() && !seul([&](SPlan& p) { p.Source = plan.Source; })) return m_Dossier + "/" + plan.Source;
    if (!plan.Source2.empty() && !seul([&](SPlan& p) { p.Source2 = plan.Source2; })) return m_Dossier + "/" + plan.Source2;
    return m_Prefixe;
}

int CRemplacementFichiers::RelireEmpreintes(SPlan& plan) {
    // What the files the user keeps are now, under the lock: every step on them checks it.
    if (!m_Formes.ContenuSuivi) return 0;
    const auto relire = [&](char etape, int dossier, const std::string& chemin, const std::string& nom) {
        if (!m_Formes.ContenuSuivi(nom)) return 0;
        // A file leaving that the caller read to decide: that reading, not a later one, is the
        // content its step must find.
        const auto lu = std::find_if(m_ContenusLus.begin(), m_ContenusLus.end(), [&](const auto& c) {
            return DossierDuChemin(c.first) == m_Dossier && NomDuChemin(c.first) == nom;
        });
        if (etape == 'R' && lu != m_ContenusLus.end()) {
            plan.Empreintes.push_back({etape, nom, lu->second});
            return 0;
        }
        std::string valeur;
        const int erreur = m_Formes.Empreinte ? m_Formes.Empreinte(dossier, nom, valeur) : EINVAL;
        if (erreur != 0) {
            Echec(chemin + "/" + nom, erreur == EINVAL || erreur == ELOOP ? kContenuAutre : erreur);
            return m_NumeroErreur;
        }
        plan.Empreintes.push_back({etape, nom, valeur});
        return 0;
    };
    for (const auto& r : plan.Retires)
        if (const int erreur = relire('R', m_Descripteur, m_Dossier, r.second)) return erreur;
    const auto source = [&](const std::string& nomSource, const std::string& sousDossier, SDescripteur& d,
                            std::string& chemin) {
        chemin = nomSource.empty() ? m_Travail + "/" + sousDossier : m_Dossier + "/" + nomSource;
        const int erreur = nomSource.empty() ? OuvrirDossier(m_DescripteurTravail, sousDossier, true, d.d)
                                             : OuvrirDossier(m_Descripteur, nomSource, true, d.d);
        if (erreur != 0) Echec(chemin, erreur);
        return erreur;
    };
    std::string chemin;
    if (std::any_of(plan.Nouveaux.begin(), plan.Nouveaux.end(), m_Formes.ContenuSuivi)) {
        SDescripteur nouveaux;
        if (const int erreur = source(plan.Source, kNouveaux, nouveaux, chemin)) return erreur;
        for (const std::string& n : plan.Nouveaux)
            if (const int erreur = relire('N', nouveaux.d, chemin, n)) return erreur;
    }
    if (std::any_of(plan.Nouveaux2.begin(), plan.Nouveaux2.end(), m_Formes.ContenuSuivi)) {
        SDescripteur nouveaux;
        if (const int erreur = source(plan.Source2, kNouveaux2, nouveaux, chemin)) return erreur;
        for (const std::string& n : plan.Nouveaux2)
            if (const int erreur = relire('M', nouveaux.d, chemin, n)) return erreur;
    }
    return 0;
}

bool CRemplacementFichiers::Preparer() {
    if (m_Prepare) return true;
    if (!CreerDossierTravail()) return false;
    SPlan plan;
    plan.Calculs = m_Calculs;
    // The plan names every file by its name in the folder.
    const auto nommer = [this](const std::string& chemin, std::string& nom) { return !(nom = NomDans(chemin)).empty(); };
    if (!m_Source.empty() && !nommer(m_Source, plan.Source)) return false;
    if (!m_Source2.empty() && !nommer(m_Source2, plan.Source2)) return false;
    for (const std::string& e : m_Ecartes)
        if (!nommer(e, plan.Ecartes.emplace_back())) return false;
    for (const std::string& n : m_Nouveaux)
        if (!nommer(n, plan.Nouveaux.emplace_back())) return false;
    for (const std::string& n : m_Nouveaux2)
        if (!nommer(n, plan.Nouveaux2.emplace_back())) return false;
    int lots = 1;
    // A file that a new one replaces leaves with the others.
    std::vector<std::pair<int, std::string>> retires = m_Retires;
    for (const std::vector<std::string>* nouveaux : {&m_Nouveaux, &m_Nouveaux2})
        for (const std::string& n : *nouveaux)
            if (std::none_of(retires.begin(), retires.end(), [&](const auto& r) { return r.second == n; }))
                retires.emplace_back(0, n);
    for (const auto& [lot, chemin] : retires) {
        if (lot < 0 || lot >= kLotsMax) return Echec(chemin, EINVAL);
        std::string nom;
        if (!nommer(chemin, nom)) return false;
        // Only the regular files that are there leave; a file that cannot be looked at stops the change.
        NatureChemin nature;
        if (const int erreur = NatureDans(m_Descripteur, nom, nature)) return Echec(chemin, erreur);
        if (nature == NatureChemin::Fichier) plan.Retires.emplace_back(lot, nom);
        lots = std::max(lots, lot + 1);
    }
    // A lot's files are kept only when some leave, or were written to be kept with them.
    for (const auto& [lot, dossier] : m_Gardes) {
        if (lot < 0 || lot >= kLotsMax) return Echec(dossier, EINVAL);
        lots = std::max(lots, lot + 1);
        std::string nom;
        if (!nommer(dossier, nom)) return false;
        if (m_LotsEcrits.count(lot) ||
            std::any_of(plan.Retires.begin(), plan.Retires.end(), [lot = lot](const auto& r) { return r.first == lot; }))
            plan.Gardes.emplace_back(lot, nom);
    }
    plan.Lots = lots;
    if (const int erreur = RelireEmpreintes(plan)) return Echec(m_Erreur, erreur);
    if (m_ConfirmerParNommage) {
        plan.Fichier = NomDuChemin(FichierLie());
        SDescripteur file;
        if (const int erreur = OuvrirDossier(AT_FDCWD, m_DossierFile, false, file.d)) return Echec(m_DossierFile, erreur);
        plan.File = IdentiteFile(file.d, m_DossierFile);
    }
    // This program writes no plan that it would not take up.
    if (m_Formes.PlanValide && !m_Formes.PlanValide(m_NomTravail, plan)) return Echec(NomRefuse(plan), EINVAL);
    if (plan.Source.empty()) {
        // Every new content must be there before anything moves.
        SDescripteur nouveaux;
        if (const int erreur = OuvrirDossier(m_DescripteurTravail, kNouveaux, true, nouveaux.d))
            return Echec(m_Travail + "/" + kNouveaux, erreur);
        struct stat dossier {};
        if (const int erreur = EtatDescripteur(m_Descripteur, dossier)) return Echec(m_Dossier, erreur);
        const gid_t groupe = GroupeDesNouveaux(dossier);
        for (const std::string& n : plan.Nouveaux) {
            NatureChemin nature;
            struct stat etat {};
            const std::string ecrit = m_Travail + "/" + kNouveaux + "/" + n;
            if (const int erreur = NatureDans(nouveaux.d, n, nature, &etat)) return Echec(ecrit, erreur);
            if (nature != NatureChemin::Fichier) return Echec(ecrit, ENOENT);
            // One written elsewhere and moved here (a lighting result) has that folder's group.
            // Not given when this user may not give it: the file is as good in its place.
            if (etat.st_gid != groupe) (void)ChangerGroupeDans(nouveaux.d, n, groupe);
        }
    } else if (const int erreur = SupprimerDossierVideDans(m_DescripteurTravail, kNouveaux)) {
        return Echec(m_Travail, erreur);
    }
    if (const int erreur = CreerDossierDans(m_DescripteurTravail, kEcartes)) return Echec(m_Travail, erreur);
    // A lot's folder that CheminGarde made already holds what is kept with its files.
    for (int lot = 0; lot < lots; ++lot)
        if (const int erreur = CreerDossierDans(m_DescripteurTravail, Anciens(lot), 0777); erreur != 0 && erreur != EEXIST)
            return Echec(m_Travail, erreur);
    // Written whole under another name, then renamed: a plan is there entire or not at all.
    const std::string texte = TextePlan(plan);
    SPlan relu;
    if (!LirePlan(texte, relu) || relu != plan) return Echec(m_Travail + "/" + kPlan, EINVAL);
    if (const int erreur = CreerFichierDans(m_DescripteurTravail, kPlanEcrit, texte))
        return Echec(m_Travail + "/" + kPlanEcrit, erreur);
    if (const int erreur = RenommerDans(m_DescripteurTravail, kPlanEcrit, m_DescripteurTravail, kPlan))
        return Echec(m_Travail + "/" + kPlanEcrit, erreur);
    if (const int erreur = SynchroniserDescripteur(m_DescripteurTravail)) return Echec(m_Travail, erreur);
    m_Plan = std::move(plan);
    m_Prepare = true;
    return true;
}

bool CRemplacementFichiers::Appliquer() {
    if (!Preparer()) return false;
    SDescripteur file;
    SPas pas = PasDans(m_Descripteur, m_Dossier, m_DescripteurTravail, m_Travail);
    SDossiers d{m_Descripteur, m_DescripteurTravail};
    d.Formes = &m_Formes;
    bool fait = true;
    if (!m_Plan.Fichier.empty()) {
        d.FichierPropre = true;
        fait = !pas.Echoue(-1, m_DossierFile, OuvrirDossier(AT_FDCWD, m_DossierFile, false, file.d));
        d.File = file.d;
        pas.Dossiers[file.d] = m_DossierFile;
    }
    fait = fait && AppliquerPlan(d, m_Plan, pas);
    if (fait && !m_Plan.Fichier.empty()) {
        // What the queue file is before its naming, to tell it named if the naming is cut short.
        struct stat etat {};
        NatureChemin nature;
        fait = !pas.Echoue(file.d, m_Plan.Fichier, NatureDans(file.d, m_Plan.Fichier, nature, &etat));
        if (fait && nature != NatureChemin::Fichier) fait = !pas.Echoue(file.d, m_Plan.Fichier, ENOENT);
        fait = fait && Marquer(m_DescripteurTravail, kNommage, TexteNommage(etat), pas);
    }
    if (fait) return true;
    Echec(pas.Chemin, pas.Numero);
    const std::string erreur = m_Erreur;
    const int numero = m_NumeroErreur;
    Annuler();
    // The step that stopped the change is what the caller tells.
    m_Erreur = erreur;
    m_NumeroErreur = numero;
    return false;
}

bool CRemplacementFichiers::Confirmer() {
    if (m_Travail.empty()) return true;
    SPas pas = PasDans(m_Descripteur, m_Dossier, m_DescripteurTravail, m_Travail);
    SDossiers d{m_Descripteur, m_DescripteurTravail};
    d.Formes = &m_Formes;
    if (m_Plan.Fichier.empty()) {
        // The mark makes the change hold; without it, the plan removed does: a folder without
        // one is only to be removed. When neither can be done, the change does not hold, and a
        // mark that could not be synced is taken back: what the caller is told is what the next
        // take-up finds.
        SPas marque = PasDans(m_Descripteur, m_Dossier, m_DescripteurTravail, m_Travail);
        const int creation = CreerFichierDans(m_DescripteurTravail, kConfirme, {});
        bool tient = false;
        if (creation == 0 || creation == EEXIST) {
            tient = !marque.Echoue(m_DescripteurTravail, ".", SynchroniserDescripteur(m_DescripteurTravail));
            if (!tient) {
                const int reprise = SupprimerDans(m_DescripteurTravail, kConfirme);
                tient = reprise != 0 && reprise != ENOENT;   // the mark stays: the change holds
            }
        } else {
            marque.Echoue(m_DescripteurTravail, kConfirme, creation);
        }
        if (!tient) {
            const int erreur = SupprimerDans(m_DescripteurTravail, kPlan);
            tient = erreur == 0 || erreur == ENOENT;
            if (!tient) marque.Echoue(m_DescripteurTravail, kPlan, erreur);
            // The removal not on the disk: the plan goes back, so that the change is undone
            // below; if it cannot, what is left without a plan holds, as a take-up will find it.
            if (tient && marque.Echoue(m_DescripteurTravail, ".", SynchroniserDescripteur(m_DescripteurTravail)))
                tient = CreerFichierDans(m_DescripteurTravail, kPlan, TextePlan(m_Plan)) != 0 ||
                        SynchroniserDescripteur(m_DescripteurTravail) != 0;
        }
        if (!tient) {
            Annuler();
            if (m_Restes.empty()) Echec(marque.Chemin, marque.Numero);
            return false;
        }
    } else {
        // Named: the change holds whatever becomes of its folder. A naming in two steps whose
        // second one failed left the temporary name beside the queue name: it goes now.
        Marquer(m_DescripteurTravail, kConfirme, {}, pas);
        SDescripteur file;
        struct stat etat {};
        NatureChemin nature;
        if (OuvrirDossier(AT_FDCWD, m_DossierFile, false, file.d) == 0 &&
            NatureDans(file.d, m_Plan.Fichier, nature, &etat) == 0 && nature == NatureChemin::Fichier && etat.st_nlink > 1)
            SupprimerDans(file.d, m_Plan.Fichier);
    }
    // A folder that cannot be removed now is removed by whoever takes it up.
    SPas suppression = PasDans(m_Descripteur, m_Dossier, m_DescripteurTravail, m_Travail);
    Clore(SupprimerTravail(d, m_NomTravail, suppression), suppression.Chemin, suppression.Numero);
    return true;
}

bool CRemplacementFichiers::Annuler() {
    if (m_Travail.empty()) {
        Liberer();
        return true;
    }
    SPas pas = PasDans(m_Descripteur, m_Dossier, m_DescripteurTravail, m_Travail);
    SDossiers d{m_Descripteur, m_DescripteurTravail};
    d.Formes = &m_Formes;
    SDescripteur file;
    if (!m_Plan.Fichier.empty()) {
        d.FichierPropre = OuvrirDossier(AT_FDCWD, m_DossierFile, false, file.d) == 0;
        d.File = file.d;
        pas.Dossiers[file.d] = m_DossierFile;
    }
    const bool fait = m_Prepare ? Defaire(d, m_NomTravail, m_Plan, pas) : SupprimerTravail(d, m_NomTravail, pas);
    return Clore(fait, pas.Chemin, pas.Numero);
}

bool CRemplacementFichiers::Clore(bool fait, const std::string& chemin, int numero) {
    // A folder that stays is taken up again by whoever meets it next.
    if (!fait) {
        m_Restes = m_Travail;
        Echec(chemin, numero);
    }
    Liberer();
    m_Travail.clear();
    m_NomTravail.clear();
    m_FichierLie.clear();
    m_Prepare = false;
    return fait;
}
