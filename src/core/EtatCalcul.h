#pragma once
// The state of an acoustic calculation, read from its files alone, and the cleaning of those
// files. A calculation path P has no extension; its files are P.dat (input), P.log, P.err and
// the results P.cel, .coh, .pln, .res, .sou. A calculation split by source has a base path B
// and parts B_1, B_2 ... each a calculation path of its own.
// A running engine holds a write lock on its ".log" (VerrouJournal.h): that lock alone tells a
// running calculation from one that has ended, normally or not.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ProjetGarde.h"

class CRemplacementFichiers;

enum CodeEtatCalcul {
    ETAT_MIXTE = 0,       // parts in different states, none running, in error or interrupted
    ETAT_ABSENT = 1,      // neither ".log" nor ".dat"
    ETAT_EN_ATTENTE = 2,  // ".dat", no ".log" yet
    ETAT_EN_COURS = 3,    // ".log" without the end line, locked by its engine
    ETAT_TERMINE = 4,     // ".log" holds the end line
    ETAT_ERREUR = 5,      // ".log" without the end line, not locked, ".err" not empty
    ETAT_INTERROMPU = 6,  // as ETAT_ERREUR with ".err" empty or absent
};

// State 1 to 6 of one engine run: 0, or the errno of a look at its files that failed, with the
// path looked at (illisible): then nothing is told, and a caller that decides on the state decides
// nothing. A file that is absent is an answer; one that could not be looked at is not.
int LireEtatFichiersCalcul(const std::string& chemin, CodeEtatCalcul& etat, std::string& illisible);

// State of a calculation, split or not: B's own state when B.dat exists; otherwise its parts
// B_1, B_2 ... up to the first without ".dat": any part running gives 3, else the first part in
// error or interrupted decides; all waiting gives 2, all finished 4, no part 1, any other mixture 0.
// 0, or the errno of a look that failed with its path, as LireEtatFichiersCalcul.
int LireEtatCalcul(const std::string& base, CodeEtatCalcul& etat, std::string& illisible);

// The same for what is only shown (or refused when not as expected): files that cannot be read
// give ETAT_MIXTE, a state no display takes for waiting, running, finished or absent.
CodeEtatCalcul EtatFichiersCalcul(const std::string& chemin);
CodeEtatCalcul EtatCalcul(const std::string& base);

// Whether some input of the calculation still waits for its engine: its own, or any part's
// (ListerPartiesCalcul, gaps included), whatever the other parts became (finished, in error,
// interrupted). Such a calculation may be one the manager's list holds, and no launch replaces it
// unasked. Parts that cannot be listed answer true: the caller asks the list instead of guessing.
bool EntreeEnAttente(const std::string& base);

// Whether the bare file name `nom` is one of the files of the calculation named `calcul` (in the
// same folder): its own eight, or one of a part's.
bool EstFichierDeCalcul(const std::string& nom, const std::string& calcul);

// What an engine's log tells, read from the log itself: a link, or anything but a regular file,
// is never opened, whatever it leads to. The log is read in pieces: a line without its end, or
// 511 characters of a longer one, its rest skipped. Premiere: its first line's first piece, where
// the engine writes its pid as it starts calculating. Fin: the first piece of the log that holds
// the engine's end line "Temps écoulé" (code page 1252), with its line feed when it has one. Both
// empty when the log cannot be read. Derniere: its last line's first piece, the progress of a
// running engine; none when the log holds no line or cannot be read.
// erreur, when given: 0 when it was read or is no regular file, ENOENT when there is none, else
// the errno of the opening or the reading that failed (asked then as "fopen" and "fgets" of the
// test fault).
struct SJournalMoteur {
    std::string Premiere;
    std::string Fin;
    std::optional<std::string> Derniere;
};
SJournalMoteur LireJournalMoteur(const std::string& cheminLog, int* erreur = nullptr);
// Whether a log's first line names its engine, as the engine writes its pid: 1 to 10 digits.
bool EstPid(const std::string& premiere);
// LireJournalMoteur(cheminLog).Fin: empty when the log has no end line or cannot be read.
std::string LigneTempsEcoule(const std::string& cheminLog);

// The part paths of the base found in its folder (B_<n> with any of the eight extensions), in
// part order, gaps in the numbering included. ListerPartiesCalcul answers 0, or the errno of a
// listing that failed (then no part); PartiesCalcul reads a failure as no part.
int ListerPartiesCalcul(const std::string& base, std::vector<std::string>& parties);
std::vector<std::string> PartiesCalcul(const std::string& base);

// The files of the calculation that exist: the base's eight, then its parts'. ListerFichiersCalcul
// answers 0, or the errno of a listing or a look that failed (fichiers then holds the path looked
// at, if any, or the log whose lock could not be asked about); `tenu` names the first log an
// engine still holds, else empty.
int ListerFichiersCalcul(const std::string& base, std::vector<std::string>& fichiers, std::string& tenu);
std::vector<std::string> FichiersCalcul(const std::string& base);

// The results a deferred launch replaces wait in the folder "<base>.precedent" beside them, under
// their own names, until an engine of the new calculation starts calculating (its log holds its
// pid): then they go (Oublier), whole or not at all. A new calculation that ends before that, in
// error, interrupted, withdrawn or never started, gives them back (Restaurer): its files go and the
// kept ones take their names again, as one change of the calculation's files, never while an
// engine holds a file of the calculation.
std::string DossierResultatsPrecedents(const std::string& base);

enum class Restitution {
    Rendus,       // the kept files took their names; the new calculation's files are gone
    RienAGarder,  // no kept results: nothing changed
    Relance,      // a launch of the calculation queued since waits in dossierFile: it owns them now
    Impossible,   // the kept results are still kept and the calculation's files unchanged (raison says why)
};
// What a caller may ask of a give-back or a forgetting beyond its answer, and learn from it.
struct SSuiviRestitution {
    // Where the project's file kept by the launch went when it could not take the project's
    // place (the project saved since, or a calculation of that launch kept on it): the user is
    // told, so that nothing they may need is lost. Empty otherwise.
    std::string ProjetGarde;
    RaisonProjetGarde RaisonGarde = RaisonProjetGarde::Aucune;   // why, with ProjetGarde
    // Asked under the lock once every leftover of the folder is taken up: false leaves everything
    // as it is (Impossible, or false for a forgetting, with raison empty): what the caller read
    // before, to choose between them, no longer holds.
    std::function<bool()> Encore;
    // Set when it could not be done for a reason only a person can undo: a leftover this user may
    // not take up (another user's, another installation's), or a step the system refused for rights.
    bool AttendUnePersonne = false;
};

// raison: the user's text for Impossible (the step, its path and the system's reason).
// relance: asked under the lock of the calculation's files, whether a launch queued since (a
// queue file the manager has not taken yet) asks for the calculation. supprimerSinon: without
// kept results, the calculation's files are deleted instead, under the same lock, all or none
// (RienAGarder once they are gone).
// dossierFile: the installation's queue folder, where a launch of the calculation left half-done
// may have named its queue file.
Restitution RestaurerResultatsPrecedents(const std::string& base, const std::string& dossierFile, std::string& raison,
                                         const std::function<bool()>& relance = {}, bool supprimerSinon = false,
                                         SSuiviRestitution* suivi = nullptr);
// The content of the first input of calculation `base` (its own, or its first part's), and the
// path of the input read, or of the one whose reading failed: 0, or the errno (ENOENT: none).
int EmpreinteEntree(const std::string& base, std::string& empreinte, std::string& chemin);
// Whether a give-back of the calculation was left half-done (its working folder is there). Lire:
// 0, or the errno of the listing of its folder that failed; the other reads that as none.
int LireRestitutionInachevee(const std::string& base, bool& inachevee);
bool RestitutionInachevee(const std::string& base);
// The kept results go as one step, and with them the project kept for their launch when it is
// over (ProjetGardeFini): true when none are left (or there were none), false with raison when
// they all stay. A kept project that cannot be read keeps them all: raison names what and why.
bool OublierResultatsPrecedents(const std::string& base, const std::string& dossierFile, std::string& raison,
                                SSuiviRestitution* suivi = nullptr);
// Why a change of a calculation's files could not be made (its lock not taken, a leftover not
// taken up, a step that failed), in a few words as the user reads them.
std::string RaisonChangement(const CRemplacementFichiers& changement);
