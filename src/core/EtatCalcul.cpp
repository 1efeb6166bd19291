#include "core/EtatCalcul.h"

#include <fcntl.h>
#include <sys/stat.h>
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

// The characters of a log's line kept at most: the rest of a longer line is skipped.
constexpr size_t kMorceauJournalMax = 511;

// The digits of a pid at most, as the engine writes it on its log's first line.
constexpr size_t kChiffresPidMax = 10;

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

SJournalMoteur LireJournalMoteur(const std::string& cheminLog, int* erreur) {
    SJournalMoteur journal;
    int echec = erreur ? PanneAppelFichier("fopen", cheminLog) : 0;
    FILE* fichier = echec == 0 ? OuvrirFluxRegulier(cheminLog, "rb") : nullptr;
    if (!fichier) {
        // What is no regular file is read as no log; a look that failed tells nothing.
        if (echec == 0) echec = errno == ELOOP || errno == EISDIR || errno == EINVAL ? 0 : errno == ENOTDIR ? ENOENT : errno;
        if (erreur) *erreur = echec;
        return journal;
    }
    if (erreur) *erreur = 0;
    flockfile(fichier);
    std::string morceau;
    bool debutDeLigne = true, premier = true;
    // A read error ends the scan as the end of the file does.
    for (int c = 0; c != EOF;) {
        // The next piece: up to its line feed included, or kMorceauJournalMax characters.
        morceau.clear();
        while (morceau.size() < kMorceauJournalMax && (c = getc_unlocked(fichier)) != EOF) {
            morceau += static_cast<char>(c);
            if (c == '\n') break;
        }
        if (morceau.empty()) break;
        if (debutDeLigne) {
            std::string ligne = morceau;
            while (!ligne.empty() && (ligne.back() == '\n' || ligne.back() == '\r')) ligne.pop_back();
            if (premier) journal.Premiere = ligne;
            journal.Derniere = std::move(ligne);
            premier = false;
        }
        debutDeLigne = morceau.back() == '\n';
        if (journal.Fin.empty() && morceau.find(FinDeCalcul()) != std::string::npos) journal.Fin = morceau;
    }
    // A read that failed may have stopped before the end line.
    if (erreur && journal.Fin.empty()) *erreur = std::ferror(fichier) ? (errno != 0 ? errno : EIO) : PanneAppelFichier("fgets", cheminLog);
    funlockfile(fichier);
    std::fclose(fichier);
    return journal;
}

bool EstPid(const std::string& premiere) {
    return !premiere.empty() && premiere.size() <= kChiffresPidMax &&
           std::all_of(premiere.begin(), premiere.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string LigneTempsEcoule(const std::string& cheminLog) { return LireJournalMoteur(cheminLog).Fin; }

namespace {

// The size of the run's ".err" (0 when there is none): 0, or the errno of the look that failed.
int TailleErreurs(const std::string& chemin, long long& taille) {
    taille = 0;
    if (const int erreur = PanneAppelFichier("stat", chemin)) return erreur;
    struct stat etat;
    if (::stat(chemin.c_str(), &etat) != 0) return errno == ENOENT || errno == ENOTDIR ? 0 : errno;
    taille = static_cast<long long>(etat.st_size);
    return 0;
}

// Sets the state read: 0.
int Etat(CodeEtatCalcul& etat, CodeEtatCalcul lu) {
    etat = lu;
    return 0;
}

// One reading of the run's files; ENOENT with the log's path when the log went between the looks.
int EtatFichiersUneFois(const std::string& chemin, CodeEtatCalcul& etat, std::string& illisible) {
    const std::string log = chemin + ".log";
    const auto echec = [&](const std::string& fichier, int erreur) {
        illisible = fichier;
        return erreur;
    };
    bool lisible = false;
    if (const int erreur = LireFichierLisible(log, lisible)) return echec(log, erreur);
    if (!lisible) {
        if (const int erreur = LireFichierLisible(chemin + ".dat", lisible)) return echec(chemin + ".dat", erreur);
        etat = lisible ? ETAT_EN_ATTENTE : ETAT_ABSENT;
        return 0;
    }
    int erreur = 0;
    if (!LireJournalMoteur(log, &erreur).Fin.empty()) return Etat(etat, ETAT_TERMINE);
    if (erreur != 0) return echec(log, erreur);
    bool tenu = false;
    if ((erreur = LireVerrouEcriture(log, tenu))) return echec(log, erreur);
    if (tenu) return Etat(etat, ETAT_EN_COURS);
    // The engine may have written its end line and let go of its lock between the two looks:
    // the end line is written before the lock goes, so a second look tells a finished run from
    // one that stopped.
    if (!LireJournalMoteur(log, &erreur).Fin.empty()) return Etat(etat, ETAT_TERMINE);
    if (erreur != 0) return echec(log, erreur);
    long long taille = 0;
    if ((erreur = TailleErreurs(chemin + ".err", taille))) return echec(chemin + ".err", erreur);
    etat = taille > 0 ? ETAT_ERREUR : ETAT_INTERROMPU;
    return 0;
}

}  // namespace

int LireEtatFichiersCalcul(const std::string& chemin, CodeEtatCalcul& etat, std::string& illisible) {
    etat = ETAT_MIXTE;
    illisible.clear();
    // A log that went between the looks (a give-back, a withdrawal) is read again from the start.
    int erreur = EtatFichiersUneFois(chemin, etat, illisible);
    if (erreur == ENOENT && illisible == chemin + ".log") erreur = EtatFichiersUneFois(chemin, etat, illisible);
    if (erreur != 0) etat = ETAT_MIXTE;
    else illisible.clear();
    return erreur;
}

int LireEtatCalcul(const std::string& base, CodeEtatCalcul& etat, std::string& illisible) {
    etat = ETAT_MIXTE;
    illisible.clear();
    const auto echec = [&](const std::string& fichier, int erreur) {
        etat = ETAT_MIXTE;
        illisible = fichier;
        return erreur;
    };
    bool lisible = false;
    if (const int erreur = LireFichierLisible(base + ".dat", lisible)) return echec(base + ".dat", erreur);
    if (lisible) return LireEtatFichiersCalcul(base, etat, illisible);

    // A part still running decides before one that failed: a calculation with an engine at work
    // is running, whatever its other parts became.
    int parties = 0, enAttente = 0, terminees = 0;
    CodeEtatCalcul premierArret = ETAT_ABSENT;
    for (int n = 1;; ++n) {
        const std::string partie = base + "_" + std::to_string(n);
        if (const int erreur = LireFichierLisible(partie + ".dat", lisible)) return echec(partie + ".dat", erreur);
        if (!lisible) break;
        CodeEtatCalcul etatPartie;
        if (const int erreur = LireEtatFichiersCalcul(partie, etatPartie, illisible)) return echec(illisible, erreur);
        if (etatPartie == ETAT_EN_COURS) return Etat(etat, etatPartie);
        if ((etatPartie == ETAT_ERREUR || etatPartie == ETAT_INTERROMPU) && premierArret == ETAT_ABSENT) premierArret = etatPartie;
        ++parties;
        if (etatPartie == ETAT_EN_ATTENTE) ++enAttente;
        if (etatPartie == ETAT_TERMINE) ++terminees;
    }
    if (premierArret != ETAT_ABSENT) etat = premierArret;
    else if (parties == 0) etat = ETAT_ABSENT;
    else if (enAttente == parties) etat = ETAT_EN_ATTENTE;
    else if (terminees == parties) etat = ETAT_TERMINE;
    else etat = ETAT_MIXTE;
    return 0;
}

namespace {

// The state as shown: its reads decide nothing, so the test faults pass them over.
CodeEtatCalcul EtatMontre(int (*lire)(const std::string&, CodeEtatCalcul&, std::string&), const std::string& chemin) {
    const CAppelsSansPanne affichage;
    CodeEtatCalcul etat;
    std::string illisible;
    lire(chemin, etat, illisible);
    return etat;
}

}  // namespace

CodeEtatCalcul EtatFichiersCalcul(const std::string& chemin) { return EtatMontre(LireEtatFichiersCalcul, chemin); }

CodeEtatCalcul EtatCalcul(const std::string& base) { return EtatMontre(LireEtatCalcul, base); }

bool EntreeEnAttente(const std::string& base) {
    // A look that failed may have hidden a waiting input: the caller asks the list instead.
    const auto attend = [](const std::string& chemin) {
        CodeEtatCalcul etat;
        std::string illisible;
        return LireEtatFichiersCalcul(chemin, etat, illisible) != 0 || etat == ETAT_EN_ATTENTE;
    };
    if (attend(base)) return true;
    std::vector<std::string> parties;
    if (ListerPartiesCalcul(base, parties) != 0) return true;
    return std::any_of(parties.begin(), parties.end(), attend);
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
        // A lock that cannot be asked about may be an engine's: nothing is told on it.
        bool verrouille = false;
        if (const int erreur = tenu.empty() ? LireVerrouEcriture(chemin + ".log", verrouille) : 0) {
            fichiers = {chemin + ".log"};
            return erreur;
        }
        if (verrouille) tenu = chemin + ".log";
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

}  // namespace

int EmpreinteEntree(const std::string& base, std::string& empreinte, std::string& chemin) {
    chemin = base + ".dat";
    const int erreur = EmpreinteContenu(chemin, empreinte);
    if (erreur != ENOENT) return erreur;
    chemin = base + "_1.dat";
    return EmpreinteContenu(chemin, empreinte);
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
    // same step. While it cannot be told whether that launch is over, nothing goes: the next
    // forgetting reads it again.
    bool projetFini = false;
    std::string illisible;
    if (const int erreur = ProjetGardeFini(base, NomDuChemin(base), projetFini, illisible))
        return echec(Texte("MSG_RESTITUTION_ETAPE", TexteDeChemin(illisible), RaisonErreurSysteme(erreur)), DroitsRefuses(erreur));
    if (nature == NatureChemin::Absent && !projetFini) return true;
    if (nature != NatureChemin::Absent) oubli.Ecarter(dossier);
    if (projetFini) oubli.Ecarter(DossierProjetGarde(base));
    if (oubli.Appliquer() && oubli.Confirmer()) return true;
    return echec(RaisonChangement(oubli), ArretAttendUnePersonne(oubli));
}

int LireRestitutionInachevee(const std::string& base, bool& inachevee) {
    std::vector<std::string> noms;
    const int erreur = ListerDossier(DossierDuChemin(base), noms);
    const std::string debut = NomDuChemin(base) + ".restitution.";
    inachevee = std::any_of(noms.begin(), noms.end(), [&](const std::string& n) {
        return n.size() == debut.size() + 6 && n.compare(0, debut.size(), debut) == 0;
    });
    return erreur;
}

bool RestitutionInachevee(const std::string& base) {
    bool inachevee = false;
    LireRestitutionInachevee(base, inachevee);
    return inachevee;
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
