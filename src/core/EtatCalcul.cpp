#include "core/EtatCalcul.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/CLangue.h"
#include "core/EmpreinteContenu.h"
#include "core/FormesChangements.h"
#include "core/LancementCalculs.h"
#include "platform/AppelsFichiers.h"
#include "platform/CFichierAtomique.h"
#include "platform/CRemplacementFichiers.h"
#include "platform/Cp1252.h"
#include "platform/DroitsFichiers.h"
#include "platform/ErreursSysteme.h"
#include "platform/FichierTexte.h"
#include "platform/VerrouJournal.h"

namespace {

// In the order the files are deleted.
constexpr const char* kExtensions[] = {".dat", ".log", ".err", ".cel", ".coh", ".pln", ".res", ".sou"};

// What the engine writes in its log once the calculation is done, in code page 1252 as the log is.
const std::string& FinDeCalcul() {
    static const std::string fin = Utf8VersCp1252("Temps écoulé");
    return fin;
}

bool EstExtensionCalcul(const std::string& extension) {
    return std::any_of(std::begin(kExtensions), std::end(kExtensions),
                       [&](const char* e) { return extension == e; });
}

// "<nom>_<n>.<ext>" with n a part number and ext one of the eight extensions: the part's number
// as text, else empty.
std::string NumeroDePartie(const std::string& fichier, const std::string& nomBase) {
    const size_t point = fichier.rfind('.');
    if (point == std::string::npos || !EstExtensionCalcul(fichier.substr(point)) ||
        !EstPartieDe(fichier.substr(0, point), nomBase))
        return {};
    return fichier.substr(nomBase.size() + 1, point - nomBase.size() - 1);
}

}  // namespace

bool EstFichierDeCalcul(const std::string& nom, const std::string& calcul) {
    if (nom.size() > calcul.size() && nom.compare(0, calcul.size(), calcul) == 0 && EstExtensionCalcul(nom.substr(calcul.size())))
        return true;
    return !NumeroDePartie(nom, calcul).empty();
}

std::string LigneTempsEcoule(const std::string& cheminLog) {
    FILE* fichier = std::fopen(cheminLog.c_str(), "r");
    if (!fichier) return {};
    std::string trouvee;
    char morceau[512];
    // fgets stops at a read error as at the end of the file: both end the scan.
    while (std::fgets(morceau, sizeof morceau, fichier)) {
        if (std::strstr(morceau, FinDeCalcul().c_str())) {
            trouvee = morceau;
            break;
        }
    }
    std::fclose(fichier);
    return trouvee;
}

CodeEtatCalcul EtatFichiersCalcul(const std::string& chemin) {
    const std::string log = chemin + ".log";
    if (!FichierLisible(log)) return FichierLisible(chemin + ".dat") ? ETAT_EN_ATTENTE : ETAT_ABSENT;
    if (!LigneTempsEcoule(log).empty()) return ETAT_TERMINE;
    if (EstVerrouilleEnEcriture(log)) return ETAT_EN_COURS;
    // The engine may have written its end line and let go of its lock between the two looks:
    // the end line is written before the lock goes, so a second look tells a finished run from
    // one that stopped.
    if (!LigneTempsEcoule(log).empty()) return ETAT_TERMINE;
    return TailleFichier(chemin + ".err") > 0 ? ETAT_ERREUR : ETAT_INTERROMPU;
}

CodeEtatCalcul EtatCalcul(const std::string& base) {
    if (FichierLisible(base + ".dat")) return EtatFichiersCalcul(base);

    // A part still running decides before one that failed: a calculation with an engine at work
    // is running, whatever its other parts became.
    int parties = 0, enAttente = 0, terminees = 0;
    CodeEtatCalcul premierArret = ETAT_ABSENT;
    for (int n = 1;; ++n) {
        const std::string partie = base + "_" + std::to_string(n);
        if (!FichierLisible(partie + ".dat")) break;
        const CodeEtatCalcul etat = EtatFichiersCalcul(partie);
        if (etat == ETAT_EN_COURS) return etat;
        if ((etat == ETAT_ERREUR || etat == ETAT_INTERROMPU) && premierArret == ETAT_ABSENT) premierArret = etat;
        ++parties;
        if (etat == ETAT_EN_ATTENTE) ++enAttente;
        if (etat == ETAT_TERMINE) ++terminees;
    }
    if (premierArret != ETAT_ABSENT) return premierArret;
    if (parties == 0) return ETAT_ABSENT;
    if (enAttente == parties) return ETAT_EN_ATTENTE;
    if (terminees == parties) return ETAT_TERMINE;
    return ETAT_MIXTE;
}

int ListerPartiesCalcul(const std::string& base, std::vector<std::string>& parties) {
    // The parts are found by listing the folder, not by counting up from 1 to the first missing
    // number: a part deleted by hand would otherwise leave every later part behind.
    parties.clear();
    const std::string dossier = DossierDuChemin(base);
    const std::string nomBase = NomDuChemin(base);
    if (nomBase.empty()) return 0;

    std::vector<std::string> noms;
    if (const int erreur = ListerDossier(dossier, noms)) return erreur;
    std::vector<std::string> numeros;
    for (const std::string& nom : noms) {
        std::string numero = NumeroDePartie(nom, nomBase);
        if (!numero.empty()) numeros.push_back(std::move(numero));
    }
    std::sort(numeros.begin(), numeros.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
    for (const std::string& numero : numeros) parties.push_back(base + "_" + numero);
    return 0;
}

std::vector<std::string> PartiesCalcul(const std::string& base) {
    std::vector<std::string> parties;
    ListerPartiesCalcul(base, parties);
    return parties;
}

int ListerFichiersCalcul(const std::string& base, std::vector<std::string>& fichiers, std::string& tenu) {
    fichiers.clear();
    tenu.clear();
    std::vector<std::string> chemins;
    if (const int erreur = ListerPartiesCalcul(base, chemins)) return erreur;
    chemins.insert(chemins.begin(), base);
    for (const std::string& chemin : chemins) {
        if (tenu.empty() && EstVerrouilleEnEcriture(chemin + ".log")) tenu = chemin + ".log";
        for (const char* extension : kExtensions) {
            NatureChemin nature;
            if (const int erreur = NatureDuChemin(chemin + extension, nature)) {
                fichiers = {chemin + extension};
                return erreur;
            }
            if (nature != NatureChemin::Absent) fichiers.push_back(chemin + extension);
        }
    }
    return 0;
}

std::vector<std::string> FichiersCalcul(const std::string& base) {
    std::vector<std::string> fichiers;
    std::string tenu;
    ListerFichiersCalcul(base, fichiers, tenu);
    return fichiers;
}

std::string DossierResultatsPrecedents(const std::string& base) { return base + ".precedent"; }

namespace {

// The manager tries again at its next scan: it waits no more than a moment for another change.
constexpr int kAttenteResultatsGardes = 100;

}  // namespace

std::string RaisonChangement(const CRemplacementFichiers& changement) {
    const SResteChangement& reste = changement.Bloquant();
    const std::string etape = TexteDeChemin(changement.Erreur()), raison = RaisonErreurSysteme(changement.NumeroErreur());
    if (reste.AutreFile) return Texte("MSG_ERR_RESTE_AUTRE_INSTALLATION", TexteDeChemin(reste.Dossier));
    if (reste.Etranger && reste.Proprietaire == ::geteuid())
        return Texte("MSG_RESTITUTION_NON_CONFORME", TexteDeChemin(reste.Dossier), TexteDeChemin(reste.Chemin));
    if (reste.Etranger) {
        const std::string proprietaire = Utf8VersCp1252(NomUtilisateur(reste.Proprietaire));
        return Texte("MSG_RESTITUTION_ETRANGER", TexteDeChemin(reste.Dossier), proprietaire, proprietaire);
    }
    if (!reste.Dossier.empty()) return Texte("MSG_RESTITUTION_RESTE", TexteDeChemin(reste.Dossier), etape, raison);
    if (changement.NumeroErreur() == EWOULDBLOCK || changement.NumeroErreur() == kNomVerrouTenu) {
        std::string tenu = TexteNomVerrouTenu("MSG_RESTITUTION_NOM_VERROU_PROGRAMME", "MSG_RESTITUTION_NOM_VERROU_INCONNU",
                                              changement.Dossier(), changement.NumeroErreur());
        return tenu.empty() ? Texte("MSG_RESTITUTION_OCCUPEE") : tenu;
    }
    if (changement.NumeroErreur() == kVerrouInaccessible)
        return TexteVerrouInaccessible("MSG_RESTITUTION_VERROU_INACCESSIBLE", changement.Erreur());
    // Its own working folder kept after a failure: what did not go back waits there.
    if (!changement.Restes().empty()) return Texte("MSG_RESTITUTION_RESTES", etape, raison, TexteDeChemin(changement.Restes()));
    return Texte("MSG_RESTITUTION_ETAPE", etape, raison);
}

namespace {

// Whether only a person can undo it: rights refused, or a file that is not what this program left.
bool DroitsRefuses(int erreur) {
    return erreur == EACCES || erreur == EPERM || erreur == EROFS || erreur == kVerrouInaccessible || erreur == kContenuAutre;
}

// Whether what stopped the change only a person can undo: trying again changes nothing until then.
bool ArretAttendUnePersonne(const CRemplacementFichiers& changement) {
    const SResteChangement& reste = changement.Bloquant();
    if (reste.Etranger || reste.AutreFile) return true;
    return DroitsRefuses(reste.Dossier.empty() ? changement.NumeroErreur() : reste.Numero);
}

// Notes in `suivi`, when there is one, whether the failure waits for a person.
void NoterArret(SSuiviRestitution* suivi, bool personne) {
    if (suivi) suivi->AttendUnePersonne = personne;
}

// Whether the caller's reading still holds under the lock (no question asked: it does).
bool LectureTient(const SSuiviRestitution* suivi) { return !suivi || !suivi->Encore || suivi->Encore(); }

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

// Moves the regular file `nom` of the open folder `garde` into the project's folder at a free
// name of its own, never over another file: 0 and the path it took, or the errno.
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

// Why the project's file kept for a launch does not take the place of the project `projet`,
// which is none the launches wrote (`marqueLue`: a mark in its form said which they wrote).
RaisonProjetGarde RaisonMiseAPart(const std::string& projet, bool marqueLue) {
    NatureChemin nature = NatureChemin::Fichier;
    if (NatureDuChemin(projet, nature) == 0 && nature == NatureChemin::Absent) return RaisonProjetGarde::ProjetSupprime;
    if (nature == NatureChemin::Dossier || nature == NatureChemin::Autre) return RaisonProjetGarde::ProjetNonFichier;
    return marqueLue ? RaisonProjetGarde::ProjetEnregistre : RaisonProjetGarde::SansMarque;
}

// The project's file kept in the open folder `garde`, when it is a regular file: its name, else empty.
std::string FichierProjetGarde(int garde, const std::vector<std::string>& noms, const std::string& calcul) {
    for (const std::string& nom : noms) {
        NatureChemin nature;
        if (EstFichierProjet(nom, calcul) && NatureDans(garde, nom, nature) == 0 && nature == NatureChemin::Fichier) return nom;
    }
    return {};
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
        if (DossierExiste(DossierResultatsPrecedents(base))) return 0;
        // Only an input still waiting is read: one an engine took is run, whatever it holds.
        if (EtatCalcul(base) != ETAT_EN_ATTENTE) continue;
        std::string entree;
        const int erreur = EmpreinteEntree(base, entree);
        if (erreur == ENOENT) continue;
        chemin = base + ".dat";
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

bool ProjetGardeFini(const std::string& base, const std::string& demarre) {
    const std::string calcul = NomDuChemin(base), dossierProjet = DossierDuChemin(base);
    // A calculation named as its project keeps its own results at that name.
    if (ProjetDe(calcul) == calcul) return false;
    SMarqueProjet marque;
    bool existe = false, lance = false, finis = false;
    std::string nomProjet, chemin;
    if (MarqueDuProjetGarde(DossierProjetGarde(base), calcul, dossierProjet, marque, existe, lance, nomProjet, chemin) != 0 ||
        !existe)
        return false;
    return LancementsFinis(marque, dossierProjet, demarre, finis, chemin) == 0 && finis;
}

namespace {

// Adds to the give-back of calculation `base` the project's file kept for its launch's
// calculations together, when this one is the last of them to go back: it takes the project's
// place while the project is still one those launches wrote and none of the others ran with it;
// otherwise it is set apart at a name of its own (projetGarde), and the kept folder goes with the
// change. Nothing while another of them still waits or runs with the project written, or keeps
// results. 0, or the errno of a step that failed, with its path.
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
        // Its results still kept: it waits or runs with the project written.
        if (DossierExiste(DossierResultatsPrecedents(baseAutre))) return fin(0);
        std::string entree;
        erreur = EmpreinteEntree(baseAutre, entree);
        if (erreur == ENOENT) continue;
        chemin = baseAutre + ".dat";
        if (erreur != 0) return fin(erreur);
        const bool lancee = std::any_of(marque.Calculs.begin(), marque.Calculs.end(),
                                        [&](const auto& m) { return m.first == autre && m.second == entree; });
        if (!lancee) continue;   // given back, or launched since with other settings
        const CodeEtatCalcul etat = EtatCalcul(baseAutre);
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

}  // namespace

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

int EmpreinteEntree(const std::string& base, std::string& empreinte) {
    const int erreur = EmpreinteContenu(base + ".dat", empreinte);
    return erreur == ENOENT ? EmpreinteContenu(base + "_1.dat", empreinte) : erreur;
}

bool OublierResultatsPrecedents(const std::string& base, const std::string& dossierFile, std::string& raison,
                                SSuiviRestitution* suivi) {
    raison.clear();
    NoterArret(suivi, false);
    // Moved aside whole in one step, then deleted: stopped at any point, the kept results are
    // all still there or all gone, never a part of them given back later. Every change of the
    // calculation left half-done is finished or undone first (Verrouiller).
    CRemplacementFichiers oubli(base + ".oubli", FormesCalculs(), kAttenteResultatsGardes);
    oubli.DefinirDossierFile(dossierFile);
    const auto echec = [&](const std::string& texte, bool personne) {
        raison = texte;
        NoterArret(suivi, personne);
        return false;
    };
    if (!oubli.Verrouiller()) return echec(RaisonChangement(oubli), ArretAttendUnePersonne(oubli));
    if (!LectureTient(suivi)) return false;
    const std::string dossier = DossierResultatsPrecedents(base);
    NatureChemin nature;
    if (const int erreur = NatureDuChemin(dossier, nature))
        return echec(Texte("MSG_RESTITUTION_ETAPE", TexteDeChemin(dossier), RaisonErreurSysteme(erreur)), DroitsRefuses(erreur));
    // The project kept for the launch goes with the last of its calculations to start, in the
    // same step. One that cannot be read stays: no launch or give-back ever takes it for a live one.
    const bool projetFini = ProjetGardeFini(base, NomDuChemin(base));
    if (nature == NatureChemin::Absent && !projetFini) return true;
    if (nature != NatureChemin::Absent) oubli.Ecarter(dossier);
    if (projetFini) oubli.Ecarter(DossierProjetGarde(base));
    if (oubli.Appliquer() && oubli.Confirmer()) return true;
    return echec(RaisonChangement(oubli), ArretAttendUnePersonne(oubli));
}

bool RestitutionInachevee(const std::string& base) {
    std::vector<std::string> noms;
    ListerDossier(DossierDuChemin(base), noms);
    const std::string debut = NomDuChemin(base) + ".restitution.";
    return std::any_of(noms.begin(), noms.end(), [&](const std::string& n) {
        return n.size() == debut.size() + 6 && n.compare(0, debut.size(), debut) == 0;
    });
}

Restitution RestaurerResultatsPrecedents(const std::string& base, const std::string& dossierFile, std::string& raison,
                                         const std::function<bool()>& relance, bool supprimerSinon, SSuiviRestitution* suivi) {
    raison.clear();
    NoterArret(suivi, false);
    // One change of the calculation's files at a time; every change of them stopped half-way
    // (a launch's too) is finished or undone first (Verrouiller).
    CRemplacementFichiers restitution(base + ".restitution", FormesCalculs(), kAttenteResultatsGardes);
    restitution.DefinirDossierFile(dossierFile);
    const auto impossible = [&](const std::string& texte, bool personne = false) {
        raison = texte;
        NoterArret(suivi, personne);
        return Restitution::Impossible;
    };
    if (!restitution.Verrouiller()) return impossible(RaisonChangement(restitution), ArretAttendUnePersonne(restitution));
    // A launch queued since, not yet taken by the manager, replaced the withdrawn run: the kept
    // results are its own now. Its queue file is named under the lock held here.
    if (relance && relance()) return Restitution::Relance;
    if (!LectureTient(suivi)) return Restitution::Impossible;
    const std::string dossier = DossierResultatsPrecedents(base);
    const auto etape = [&](const std::string& chemin, int erreur) {
        const std::string texte = Texte("MSG_RESTITUTION_ETAPE", TexteDeChemin(chemin), RaisonErreurSysteme(erreur));
        return impossible(texte, DroitsRefuses(erreur));
    };
    NatureChemin nature;
    if (const int erreur = NatureDuChemin(dossier, nature)) return etape(dossier, erreur);
    const bool gardes = nature == NatureChemin::Dossier;
    if (!gardes && !supprimerSinon) return Restitution::RienAGarder;
    std::vector<std::string> noms, actuels;
    std::string tenu;
    if (const int erreur = gardes ? ListerDossier(dossier, noms) : 0) return etape(dossier, erreur);
    if (const int erreur = ListerFichiersCalcul(base, actuels, tenu))
        return etape(actuels.empty() ? DossierDuChemin(base) : actuels[0], erreur);
    // Never while a run still holds its files: the kept ones wait for it to end.
    if (!tenu.empty()) return impossible(Texte("MSG_RESTITUTION_MOTEUR", TexteDeChemin(tenu)));
    // The files of the run that did not calculate leave and the kept ones take their names as one
    // change: stopped at any step, it leaves the one set or the other, never a mixture. Without
    // kept results, the files leave all together or not at all.
    const std::string calcul = NomDuChemin(base);
    const std::string dossierProjet = DossierDuChemin(base);
    std::vector<std::string> rendus;
    std::string projetGarde;
    int garde = -1;
    if (const int erreur = gardes ? OuvrirDossier(AT_FDCWD, dossier, true, garde) : 0) return etape(dossier, erreur);
    for (const std::string& nom : noms) {
        // A mark goes with the change's folder; so does one being written when a launch stopped.
        if (EstMarqueProjet(nom, calcul) || EstMarqueProjet(CibleDuTemporaire(nom), calcul)) continue;
        // A project's file kept here by an earlier version's launch goes back while the project
        // is still the one written; otherwise it is set apart, never removed.
        if (EstFichierProjet(nom, calcul)) {
            NatureChemin nature;
            SMarqueProjet marque;
            bool existe = false, lance = false;
            std::string chemin;
            const std::string projet = dossierProjet + "/" + nom;
            if (const int erreur = NatureDans(garde, nom, nature)) {
                FermerDescripteur(garde);
                return etape(dossier + "/" + nom, erreur);
            }
            if (nature != NatureChemin::Fichier) {
                FermerDescripteur(garde);
                return etape(dossier + "/" + nom, kContenuAutre);
            }
            std::string empreinte;
            int erreur = LireMarqueProjet(dossier, nom, projet, marque, existe, lance, chemin, &empreinte);
            if (erreur == 0 && lance) restitution.ContenuLu(projet, empreinte);
            if (erreur == 0 && !lance) {
                chemin = dossier + "/" + nom;
                erreur = GarderProjetApart(garde, nom, dossierProjet, projetGarde);
                if (suivi) suivi->ProjetGarde = projetGarde;
                if (suivi && erreur == 0) suivi->RaisonGarde = RaisonMiseAPart(projet, existe && !marque.Projets.empty());
            }
            if (erreur != 0) {
                FermerDescripteur(garde);
                return etape(chemin, erreur);
            }
            if (!lance) continue;
        }
        rendus.push_back(nom);
    }
    FermerDescripteur(garde);
    // The project's file kept for the launch's calculations together goes back with the last of them.
    std::string chemin;
    RaisonProjetGarde raisonGarde = suivi ? suivi->RaisonGarde : RaisonProjetGarde::Aucune;
    const int erreur = RendreProjetGarde(restitution, base, projetGarde, raisonGarde, chemin);
    if (suivi) suivi->ProjetGarde = projetGarde;
    if (suivi) suivi->RaisonGarde = raisonGarde;
    if (erreur != 0) return etape(chemin, erreur);
    for (const std::string& fichier : actuels) restitution.Retirer(fichier);
    if (gardes) restitution.PrendreDans(dossier, rendus);
    if (!restitution.Appliquer() || !restitution.Confirmer())
        return impossible(RaisonChangement(restitution), ArretAttendUnePersonne(restitution));
    return gardes ? Restitution::Rendus : Restitution::RienAGarder;
}
