#pragma once
// The calculation manager's queue and its scan, apart from the window that shows them.
// The queue is a list of engine runs, one per row of the window's grid (grid row r is Lignes()[r - 1];
// the window adds the header row and shows one empty row for an empty queue). A scan refreshes the
// live rows from their calculation files, goes on with the withdrawals under way, imports the
// queue files that Halvane writes, starts the engine on the due waiting rows up to the parallel
// limit and has split calculations consolidated.
// Every state comes from the run's files. That an engine ended is told (CVeilleurMoteurs, once
// DefinirSignalFinMoteur set a signal) only so that a scan fills its slot at once rather than at
// the next periodic one.
// Every call is made on one thread (the window's); no call may overlap a scan. Giving back or
// forgetting the results a deferred launch kept, and deleting a withdrawn calculation's files,
// run as operations under the lock of the calculation's folder, each on a thread of its own that
// touches no row, one at a time per calculation: a slow folder never holds the window, and the
// scan takes their results in when they have ended.
// Given a state file, the queue is kept there as it changes: a queue file is deleted only once
// its rows are on disk, so a manager ended in any way loses no calculation.
// Its sources, one concern a file:
//   CGestionnaireCalculs.cpp               the frame: construction, scan order, operations, paths
//   CGestionnaireCalculsMoteurs.cpp        rows refreshed from their files, engines started
//   CGestionnaireCalculsConsolidation.cpp  split calculations merged once their parts have ended
//   CGestionnaireCalculsPrecedents.cpp     kept results forgotten or given back; a failed launch undone
//   CGestionnaireCalculsFiles.cpp          the signal and queue files Halvane writes
//   CGestionnaireCalculsEtat.cpp           the state file the queue is kept in
//   CommandesLignes.cpp                    the row commands
#include <QDateTime>
#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

#include "core/EtatCalcul.h"
#include "core/FileGestionCalculs.h"
#include "core/ListeGestion.h"
#include "platform/FichierTexte.h"

class CVeilleurMoteurs;

class CGestionnaireCalculs {
public:
    // The engine folder defaults to RepertoireRacine() + "/solveur/acoustique", taken at each use.
    CGestionnaireCalculs();
    // Waits for the operations under way: none is cut half-way by the manager's end.
    ~CGestionnaireCalculs();
    CGestionnaireCalculs(const CGestionnaireCalculs&) = delete;
    CGestionnaireCalculs& operator=(const CGestionnaireCalculs&) = delete;

    std::vector<LigneCalcul>& Lignes() { return m_Lignes; }
    const std::vector<LigneCalcul>& Lignes() const { return m_Lignes; }

    // The current local date and time; tests give a clock of their own.
    void DefinirHorloge(std::function<QDateTime()> horloge);
    QDateTime Maintenant() const;

    // Asked between steps and along the long loops of a scan: once it says true, the scan stops
    // where it is (the rows stay as their files tell; the program ending writes the state).
    void DefinirInterruption(std::function<bool()> interrompre);
    bool Interrompu() const { return m_Interrompre && m_Interrompre(); }

    // One scan with the given parallel limit: the operations ended taken in, refresh, signal
    // file, queue import, start of the due runs, consolidation. True when the signal file
    // "affiche" was there (the window comes to the front); it is deleted.
    bool Scruter(int limite);

    // Called on an operation's thread once it has ended, so that its result can be taken in
    // without waiting for the next scan: the window posts it to its own thread.
    void DefinirSignalOperation(std::function<void()> signal);
    // Called on a thread of its own when engines the manager started have ended, so that a scan
    // fills their slots at once: the window posts one to its own thread. Without it, the periodic
    // scan sees the ends.
    void DefinirSignalFinMoteur(std::function<void()> signal);
    // Takes in the results of the operations that have ended: the rows they concern change (a
    // withdrawal done, its rows go), and the state file is written when they did. True when a
    // row changed.
    bool RecueillirOperations();
    // Whether an operation is under way (on the calculation of base path `base`).
    bool OperationsEnCours() const { return !m_Operations.empty(); }
    bool OperationEnCours(const std::string& base) const { return m_Operations.count(base) != 0; }
    // Waits for every operation under way to end, then takes their results in.
    void AttendreOperations();

    // Columns 3 and 4 of the rows "En attente" and "En cours..." from their files. The waiting
    // rows whose start is not due are read in turn, a bounded number of them at each call.
    void ActualiserEtats();
    // True when the signal file exists; deletes it. One that cannot be deleted (another user's,
    // in a shared folder) is remembered as that very file: true again only once another request
    // dates it anew (CreerSignalAffiche).
    bool TraiterSignal();
    // Imports and deletes liste_calculs_0.txt to liste_calculs_9.txt, in that order. With a state
    // file, a queue file is deleted only once the state file holding its rows is written; when
    // it cannot be, the queue is put back as it was and the file left for a later scan.
    // A queue file imported that cannot be deleted (another user's, in a shared folder) is
    // remembered as that very file and not read again while it stays as it is (ErreurFilesAttente
    // says so); a new file at its name is imported. With a state file, that memory is kept in a
    // file beside it (CheminFilesRetenues), so that a manager started anew does not read it again.
    // A queue file that cannot be read is left where it is and named in ErreurFilesAttente until
    // it can be read or has gone.
    void ImporterFilesAttente();
    // Imports the lines of one queue file (not deleted here); the number of lines read, -1 when
    // the file cannot be opened (errno says why). One row per calculation: a line for a path that
    // a live row holds is taken as that row (its flag and start from the line, its state from its
    // files); a finished row of that path leaves its place to the line, added at the end. A line
    // whose calculation holds a log (for a part whose files are gone, its base's) and no live row
    // is a request already served, read again (from a queue file that could not be deleted, by a
    // manager ended before it remembered that), since a launch takes the log away before it
    // queues: a finished row of its path stays as it is; without one, the line is added in the
    // state its files tell. Whether it was served is never guessed: when a file of one of its
    // calculations cannot be looked at, nothing of it is imported, -1 with errno, and illisible
    // (when asked) names that file.
    int ImporterFichierFile(const std::string& chemin, std::string* illisible = nullptr);
    // One text per queue file imported that could not be deleted and is still there, then one
    // per queue file that cannot be read: its path, the system's reason and its rights. Empty
    // when there is none.
    std::string ErreurFilesAttente() const;
    // Where the queue files imported that could not be deleted are remembered: beside the state
    // file kept; empty when none is.
    std::string CheminFilesRetenues() const;
    // Starts the due waiting rows in row order while fewer than limite runs are going. A run whose
    // engine cannot be started fails, with its calculation's other waiting parts, and the
    // calculation's files are put back as they were before its launch (SuivreEchecLancement).
    void LancerCalculsDus(int limite);
    // Runs started or going: rows "En cours..." and rows started whose engine has no log yet.
    int NombreCalculsEnCours() const;
    // A row is due when its start is kDepartImmediat or a date and time not later than now.
    // A start that does not read as a date and time is never due ("Immédiat" starts it).
    bool EstDue(const LigneCalcul& ligne) const;
    // Starts the engine on one calculation path, without waiting; true when the process was created.
    bool LancerCalcul(const std::string& chemin);
    // Runs Joinwell, and waits for it, for each split calculation whose parts have all finished,
    // then writes the base's end: all under the folder's lock. A calculation whose files cannot be
    // locked yet waits, its finished part rows saying why: while another change is under way, it
    // is tried again at each scan; one that only a person can unblock (a leftover not taken up,
    // rights refused) is tried again when its folder or its rows change, or after
    // kDelaiRetraitMax seconds.
    void ConsoliderCalculs();

    // The base of a part path: the path cut at the last "_" of its file name; unchanged without one.
    static std::string BaseCalcul(const std::string& chemin);
    // A calculation path the manager may start or delete: not empty, at most 511 characters, no
    // tab or line end, absolute, a file name below a folder that exists; for a part ("O"), a name
    // ending in "_" and digits.
    static bool CheminCalculValide(const std::string& chemin, bool partie);

    // Writes the queue in the state file `chemin` (CListeGestion): the kept one takes the rows
    // changed since its last write, any other is written whole. A manager stopped at any moment
    // leaves a whole state, the old one or the new one, which the reader takes. 1, or -1 when it
    // cannot be written (the old file is left as it was, ErreurEtat says why), or when the queue
    // holds more rows than a state file does.
    int Sauvegarder(const std::string& chemin, const std::string& nombreParallele);
    // Why the last state write failed, with the file's path; empty once one succeeded.
    const std::string& ErreurEtat() const { return m_ErreurEtat; }
    // The last projects' files that a give-back set apart instead of putting back, each told as
    // the user reads it: where it is now.
    const std::vector<std::string>& ProjetsMisAPart() const { return m_ProjetsMisAPart; }
    // Reads a state file written by Sauvegarder: 1 with the rows replaced and nombreParallele set;
    // -1, nothing changed, when the file cannot be read, its column count is not 5 or its counts
    // are not sound. Rows with an empty path are dropped; a damaged file gives the rows that hold
    // their own checks (RangsIllisibles: how many did not; PartiesEndommagees: how many of its
    // parts failed their checks, which a damage that cost no row still counts). A restored row still waiting or
    // running whose engine has died meanwhile, without its end (it ended with the manager that
    // started it), is run again from the start at the first refresh.
    int Restaurer(const std::string& chemin, std::string& nombreParallele);

    // A state file that Restaurer refused (a hand-edited one, a row count that does not match its
    // rows) is kept: moved aside beside it under a free name ("GestionCalculs.ini" becomes
    // "GestionCalculs-refuse-<date>-<time>.ini"), never written over. Another user's that only its
    // owner may move, which the next state is written over in place, is copied there instead. The
    // new name; empty when nothing but a regular file stood there, or it could not be moved: then
    // no state is written at that name (ErreurEtat says why) until a later write has moved it.
    // With `copier`, a damaged file whose readable rows were restored is copied aside instead and
    // left where it is, for the next write to replace.
    std::string EcarterEtat(const std::string& chemin, bool copier = false);
    // The rows of the state file last restored that could not be read (a damaged file).
    size_t RangsIllisibles() const { return m_RangsIllisibles; }
    // The rows of that file that were taken back.
    size_t RangsRepris() const { return m_RangsRepris; }
    // The parts of that file that failed their checks (a damaged file, even one that lost no row).
    size_t PartiesEndommagees() const { return m_PartiesEndommagees; }
    // Whether every calculation of the rows that file lost that could still wait (not read "OK")
    // was asked for again since by a queue file (a relaunch): their rows are back, and
    // nothing is left for Halvane to propose. False while a lost row's path cannot be told.
    bool CalculsPerdusRedemandes() const {
        return m_CalculPerduRedemande && !m_CalculPerduInconnu && m_CalculsPerdus.empty();
    }
    // Waiting calculations whose files were replaced or removed behind this manager before it ran
    // them, their rows gone from the list (base paths, oldest first), and the text that counts them.
    // A split calculation one of whose parts went so before any started is one of them: none of
    // its parts starts, and its kept results are given back as a withdrawal gives them.
    const std::vector<std::string>& CalculsRemplaces() const { return m_CalculsRemplaces; }
    std::string TexteCalculsRemplaces() const;
    // The split calculations whose parts are no longer started because one of them ended in error
    // or was interrupted (it can never be consolidated), while a part of them still waits: one
    // line each, saying so and how to withdraw it. Empty when there is none.
    std::string TexteDecoupesArretees() const;
    // What became of the state file written last, when another deleted or changed it since:
    // it was written again whole. Empty otherwise.
    const std::string& AlerteListe() const { return m_AlerteListe; }
    // Where a refused state file was moved aside, whether at start or by a later write that
    // could move it at last; empty while none was.
    const std::string& EtatMisDeCote() const { return m_EtatMisDeCote; }
    // What the red line says of that file: where it is kept, and what its reading cost (the
    // queue started empty, rows lost, or damage that cost no row); empty while none was kept.
    std::string TexteEtatMisDeCote() const;

    // Keeps the queue in this state file from now on (empty: nowhere), with this count's text,
    // and takes back the queue files remembered beside it as imported and not deleted.
    void ConserverEtat(const std::string& chemin, const std::string& nombreParallele);
    void DefinirNombreParallele(const std::string& nombreParallele);
    // Writes the state file when the queue has changed since it was last written (the progress
    // text of a running row alone does not count), or when the last write failed. Above
    // kNombreLignesEtatMax rows, the oldest finished rows are removed first (never a row whose
    // withdrawal is under way). 1 when the file is current, -1 when it could not be written, 0
    // when no state file is kept.
    int EnregistrerEtat();

    // Paths of the installation used by the scan.
    std::string RepertoireSolveur() const;
    std::string CheminMoteur() const;       // .../Quavix2
    std::string CheminConsolidation() const; // .../Joinwell
    std::string CheminSignal() const;        // .../affiche
    std::string CheminFileAttente(int k) const;  // .../liste_calculs_<k>.txt

    // Forgets a started run whose row was removed (the row commands call it).
    void OublierLancement(const std::string& chemin);

    // Row commands (CommandesLignes.cpp). i is an index of Lignes() (grid row i + 1); an index
    // out of range is refused like a row in the wrong state. 1 when done, -1 when refused.
    struct SBoutonsLignes {
        bool Stopper = false, Monter = false, Descendre = false, Immediat = false, Retirer = false,
             Nettoyer = false;
        bool operator==(const SBoutonsLignes&) const = default;
    };
    // Which commands apply to row i (Nettoyer: whatever the row; Retirer: a row PeutRetirer does
    // not answer 0 for, or a withdrawal the user may give up).
    SBoutonsLignes BoutonsActifs(int i) const;
    // Row i reads "En cours..." and its files say its engine runs.
    bool PeutStopper(int i) const;
    // Stops the engine of row i; for a part, also the running parts of its calculation, and its
    // waiting or finished parts become "Interrompu !". The files tell the stopped rows' states.
    int Stopper(int i);
    int Monter(int i);      // swaps row i with the row above (row i must be waiting)
    int Descendre(int i);   // swaps row i with the row below (row i must be waiting)
    int Immediat(int i);    // a waiting row with a deferred start becomes due at once
    // Whether row i may be withdrawn: 1 yes; 0 no; -1 a part of a calculation one of whose parts
    // runs (the user is told to stop it first). A waiting row may be; so may a part row that
    // ended, while an input of its calculation still waits to be run (another part waits, or was
    // stopped before it started): a split calculation that can no longer be consolidated whole is
    // withdrawn like one whose parts all wait. Never while its files are being put back after an
    // engine that could not start.
    int PeutRetirer(int i) const;
    // Withdraws row i (for a part: every part row of its calculation). The rows first become
    // "Interrompu !", withdrawn (LigneCalcul::Retrait) with a message saying so, and the state
    // file is written: they are never started again, whatever comes next. Then, as an operation,
    // the results a deferred launch kept are given back; without any, the calculation's files are
    // deleted (for a part: the base's and all its parts'). The rows go once that is done; a
    // give-back that cannot be done yet deletes nothing, its reason joins the message, and
    // PoursuivreRetraits tries again. -1, nothing changed, when PeutRetirer is not 1, for a whole
    // calculation whose files no longer read as waiting, when the state file cannot be written
    // (ErreurEtat says why), or when whether kept results are to be given back cannot be read
    // (RefusRetrait says which file and why).
    int Retirer(int i);
    const std::string& RefusRetrait() const { return m_RefusRetrait; }
    // Goes on with every withdrawal under way (rows restored from a state file included): each
    // scan calls it. One that only a person can unblock (a leftover of another user's, rights
    // refused) is tried again when its calculation's folder changes, or after a delay that grows
    // from kDelaiRetraitMin to kDelaiRetraitMax seconds: its row says why and what to do.
    void PoursuivreRetraits();
    static constexpr int kDelaiRetraitMin = 2;
    static constexpr int kDelaiRetraitMax = 60;
    // The row is one whose withdrawal is under way.
    static bool RetraitEnCours(const LigneCalcul& ligne) { return ligne.Retrait != RetraitCalcul::Aucun; }
    // Whether row i's withdrawal waits for a person, no operation under way: the user may give it up.
    bool PeutAbandonnerRetrait(int i) const;
    // Gives up the withdrawal of row i's calculation: its rows stay "Interrompu !", withdrawn no
    // more, their message saying that nothing was given back or deleted and where the files are;
    // they are cleaned like any finished row. 1, or -1 when PeutAbandonnerRetrait is false.
    int AbandonnerRetrait(int i);
    // Some row is in a final state, its withdrawal not under way.
    bool PeutNettoyer() const;
    // Removes the rows in a final state, but those whose withdrawal is under way; their number.
    int Nettoyer();
    // Removes row i; the rows below move up.
    void SupprimerLigne(int i);
    // The engine's pid: the first line of its ".log" (LireJournalMoteur) as a decimal integer; 0
    // when the log cannot be read or that line is not a pid (EstPid). -1 when it is one no process
    // can have (0, or past the largest pid): the engine started calculating, yet nothing is signalled.
    static int LirePidCalcul(const std::string& cheminLog);
    // Kills pid only when it is a running engine of this installation; true when killed.
    bool TerminerProcessus(int pid) const;
    // Kills the engine started for a row whose log has not appeared yet, and forgets it.
    void ArreterLancement(const std::string& chemin);

private:
    // Refreshes the row from its calculation's files. False when they cannot be read: the row
    // keeps what it showed, and is read again at the next scan; illisible and erreur, when asked,
    // say which file and why.
    bool ActualiserLigne(LigneCalcul& ligne, std::string* illisible = nullptr, int* erreur = nullptr);
    // The results a deferred launch kept aside for row i's calculation (DossierResultatsPrecedents):
    // forgotten once one of its engines has started calculating (for a split calculation, once
    // besides no input of its parts waits any more: until then it may be withdrawn), given back when the row has
    // ended before that and no other run of the calculation is left to end. What cannot be done
    // yet is tried again at each scan; the calculation's finished rows say why after their own
    // message, and one that only a person can unblock is tried again as a blocked withdrawal is.
    void SuivreResultatsPrecedents(size_t i);
    // The same for a calculation: settled at once when nothing can be left to do, else by an
    // operation; it stays in m_PrecedentsEnSuspens until one answers that nothing is left.
    void ReglerResultatsPrecedents(const std::string& base, bool partie);
    // The calculation leaves m_PrecedentsEnSuspens: its rows say their own messages again.
    void SortirPrecedentsEnSuspens(const std::string& base);
    // A calculation whose engine could not be started: its files are put back as they were
    // before its launch, by an operation: the results a deferred launch kept take their names
    // again, or without any the calculation's files go, as one change under the folder's lock
    // (once one of its engines has started calculating, the kept results are forgotten first).
    // Nothing moves while a run of the calculation is starting. Its rows in error say why while
    // that waits; it is tried again at each scan, until a launch of the calculation queued since
    // takes its files.
    void SuivreEchecLancement(const std::string& base, bool partie);
    // The stale log of a restored row whose engine died goes, under the folder's lock, so that
    // the run starts again from its input: false when that cannot be done now.
    bool RetirerJournalPerime(const LigneCalcul& ligne);
    // Goes on with the withdrawal of the calculation `base` whose rows are `rangees` (row
    // indexes, in order): true when it is over and the rows may go (a launch queued since owns
    // the calculation, or its path is not one the manager starts); otherwise its operation is
    // started, unless one is under way or it waits for a person, and the rows say so.
    bool AvancerRetrait(const std::string& base, const std::vector<size_t>& rangees);
    // The rows of the withdrawn calculation `base`, in order.
    std::vector<size_t> RangeesRetirees(const std::string& base) const;
    // The folder's last change (its entries added, removed or renamed); nothing when it cannot be read.
    static std::optional<std::pair<long long, long>> DateDossier(const std::string& dossier);
    // Whether the folder holds a working folder of a change of calculations' files, which may hold
    // kept results out of their place until it is taken up (true when that cannot be told). The
    // folder is listed at most once a refresh (ActualiserEtats), and not again while it has not
    // changed since a listing made well after its last change (SListeChangements).
    bool ChangementLaisseDans(const std::string& dossier);
    // CheminCalculValide without its look at the folder: what the path's text alone tells.
    static bool CheminCalculBienForme(const std::string& chemin, bool partie);

    // What an operation answers.
    struct SResultatOperation {
        bool Fait = false;          // nothing is left to do for now
        std::string Raison;         // why not; empty: to try again at the next scan
        bool AttendUnePersonne = false;
        // Where the project's file a launch replaced was set apart, when it could not go back.
        std::string ProjetGarde;
        RaisonProjetGarde RaisonGarde = RaisonProjetGarde::Aucune;
        // The calculations' folder's last change, once the operation had ended.
        std::optional<std::pair<long long, long>> DateDossier;
    };
    enum class GenreOperation { Retrait, Reglement, Echec };
    using TravailOperation = std::function<SResultatOperation(const std::function<bool()>& relance)>;
    struct SOperation {
        GenreOperation Genre = GenreOperation::Retrait;
        bool Partie = false;
        std::thread Fil;
        std::future<SResultatOperation> Resultat;
        // Set when a request for the calculation was imported while it ran (ImporterFichierFile).
        std::shared_ptr<std::atomic<bool>> Relancee;
    };
    // Starts `travail` on the calculation `base` on a thread of its own, handing it Relance's
    // question; false when one is under way for it, or no thread could be started (the next
    // scan tries again).
    bool LancerOperation(const std::string& base, bool partie, GenreOperation genre, TravailOperation travail);
    // Takes in the result of an operation ended; true when a row changed.
    bool AppliquerOperation(const std::string& base, GenreOperation genre, bool partie, const SResultatOperation& resultat);
    // The answer of ReglerResultatsPrecedents's operation; true when a row changed.
    bool AppliquerReglement(const std::string& base, bool partie, const SResultatOperation& resultat);
    // The rows of the calculation `base` whose engine could not start say `suite` after the error.
    void DireEchecLancement(const std::string& base, bool partie, const std::string& suite);
    // Writes the remembered queue files' file (removed when there is none); false when it fails.
    bool EcrireFilesRetenues();
    void LireFilesRetenues();
    // EstDue against `maintenant`, read from the clock at the first row that needs it.
    bool EstDue(const LigneCalcul& ligne, std::optional<QDateTime>& maintenant) const;
    // Removes the oldest finished rows while the queue holds more than a state file does.
    void GarderDansLaLimite();
    bool ProcessusTermine(pid_t pid);
    // Whether a queue file not imported yet asks for the calculation `base` again, or one was
    // imported since `relancee` was made: a launch made since, which owns its kept results (asked
    // by an operation under the files' lock, on its own thread: the question holds copies only).
    std::function<bool()> Relance(const std::string& base, std::shared_ptr<const std::atomic<bool>> relancee) const;

    std::vector<LigneCalcul> m_Lignes;
    std::function<QDateTime()> m_Horloge;
    std::function<bool()> m_Interrompre;
    // Start texts already read: a queue's rows share a few, and reading one is slow.
    mutable std::map<std::string, QDateTime> m_Departs;
    // The state file kept, and what it holds once written.
    CListeGestion m_Liste;
    std::string m_NombreParallele;
    size_t m_RangsIllisibles = 0;
    size_t m_RangsRepris = 0;
    size_t m_PartiesEndommagees = 0;
    // The calculations (base paths) of the rows lost that were not asked for again since, whether
    // a lost row's path could not be told, and whether one of them was asked for again.
    std::set<std::string> m_CalculsPerdus;
    bool m_CalculPerduInconnu = false;
    bool m_CalculPerduRedemande = false;
    // The split calculations (base -> a part's path) one of whose rows not finished was lost: it
    // can never be consolidated, so none of its parts starts; its rows leave as a withdrawal's
    // would, or stop once a part of it started (RetirerLignesRemplacees).
    std::map<std::string, std::string> m_PartiesPerdues;
    // The state file as this manager last wrote it (none: not Existe), to see it deleted or
    // changed by another.
    SEmpreinteFichier m_ListeEcrite;
    std::string m_AlerteListe;
    // Looks at the state file before a write: one deleted or changed by another since the last
    // write is written whole again, and AlerteListe says so.
    void VerifierListeEcrite();
    // The input each waiting row was last looked at with (its ".dat", a link not followed), by
    // path, and the fingerprint its content had then (empty: not read at that identity). A row
    // whose launch named its input keeps it once it no longer waits, so that whether its part
    // started is told without reading its input again.
    struct SEntreeVue {
        SEmpreinteFichier Identite;
        std::string Contenu;
    };
    std::map<std::string, SEntreeVue> m_EntreesAttendues;
    // Waiting rows whose files were found replaced at this scan, and the texts of those gone.
    std::set<std::string> m_LignesRemplacees;
    std::vector<std::string> m_CalculsRemplaces;
    // Refreshes a waiting row from its files (ActualiserLigne), unless they were replaced behind
    // this manager: its input gone or another one, with no engine of it run or running. False
    // then, the row left as it was and marked to leave the list (RetirerLignesRemplacees); false
    // too, the row left as it was, when its files cannot be read: nothing is decided on it now.
    // With `avantDepart`, the row is about to start: the content of an input its launch named is
    // read unless it was read at the identity it has now.
    bool ActualiserLigneAttendue(LigneCalcul& ligne, bool avantDepart = false);
    // For a row whose launch named its input, `avant` as it was and `lue` as its files read now:
    // whether those files are a run of that launch (1, 0, or -1 when its input could not be read:
    // nothing is decided on it). Waiting, its input must still be that one (its content read when
    // its identity changed since it was last looked at, or with `lire`); otherwise an engine holds
    // its log, this manager started it, or its files say an engine calculated it (or stopped, its
    // log left) from that input.
    int FichiersDeSonLancement(const LigneCalcul& avant, const LigneCalcul& lue, bool lire);
    // Whether the input of a row whose launch named it is there with that content: 1, 0 (absent,
    // or another content), or -1 when it could not be read. Its content is read when its identity
    // changed since it was last looked at, or with `lire` when it was not read at that identity; a
    // first look without `lire` only notes it.
    int EntreeConforme(const LigneCalcul& ligne, bool lire);
    void RetirerLignesRemplacees();
    // Whether a part of the split calculation `base` has started, or may have, by its own engine:
    // this manager started it, an engine holds its log, or its log says an engine calculated it
    // (from the input its launch wrote, when that launch named it); a row of a launch that named
    // no input, restored and not read yet, may have. A row's state alone (perhaps of an earlier
    // launch of the calculation) never tells it. 1, 0, or -1 when a part's files could not be read.
    int PartieDemarree(const std::string& base);
    // Before the first part of the split calculation `base` starts: whether every waiting part
    // still has its input. A part whose launch named its input must have that content (read
    // unless it was read at the identity it has now); another must have the input it was read
    // with. A part whose files were replaced is marked to leave, and then none of them may start.
    bool DecoupeIntacte(const std::string& base);
    // The split calculations among m_CalculsRemplaces, by base: the first part whose files went
    // (or whose row was lost), and whether their kept results are given back.
    struct SDecoupeRemplacee {
        std::string Partie;
        bool Rendus = false;
        bool Perdue = false;    // its row lost from the state file
        bool Arretee = false;   // a part had started: the waiting ones stopped, their rows kept
    };
    std::map<std::string, SDecoupeRemplacee> m_DecoupesRemplacees;
    // What is known of the parts of the split calculation `base` from its rows (rows being
    // withdrawn left out): whether one runs (a row "En cours...", or an engine started whose log
    // has not appeared), and whether an input of one still waits to be run (a waiting row, or a
    // row stopped or failed whose files still wait: a stop marks the parts not started yet).
    // -1 when the files of such a row could not be read (Attend then tells nothing).
    struct SPartiesDecoupe {
        bool EnCours = false, Attend = false;
    };
    int PartiesDecoupe(const std::string& base, SPartiesDecoupe& parties) const;
    // Whether a part of the split calculation `base` ended without its results: its row reads
    // "NOK" or "Interrompu !" and its files say so (a row of an earlier launch whose files went
    // tells nothing). 1 with that part's path and state, 0, or -1 when its files could not be read.
    int PartieSansResultats(const std::string& base, std::string& partie, std::string& etat) const;
    // The split calculations whose other parts are held because of such a part: base -> that
    // part's path and row state. Said on the red line while a part of them still waits.
    std::map<std::string, std::pair<std::string, std::string>> m_DecoupesArretees;
    // Notes the split calculations of these rows (just refreshed) whose part ended without its
    // results while another part waits.
    void NoterDecoupesArretees(const std::vector<size_t>& lues);
    std::string m_ErreurEtat;
    std::string m_RefusRetrait;   // why the last withdrawal asked was refused, when it could not read its files
    std::vector<std::string> m_ProjetsMisAPart;
    std::string m_EtatAEcarter;   // a refused state file not moved aside yet
    std::string m_EtatMisDeCote;  // its new name, once moved
    // Where the next refresh starts reading the waiting rows not due yet.
    size_t m_ProchaineAttente = 0;
    // The same for the due waiting rows.
    size_t m_ProchaineAttenteDue = 0;
    // Rows restored live and not refreshed yet.
    std::set<std::string> m_Repris;
    // Calculations whose kept results could not be forgotten or given back yet: base -> split.
    std::map<std::string, bool> m_PrecedentsEnSuspens;
    // Calculations whose engine could not be started and whose files are not put back yet:
    // base -> split. Their kept results wait for that, not for ReglerResultatsPrecedents.
    std::map<std::string, bool> m_EchecsEnSuspens;
    // The operations under way, by calculation (base path), and whom to tell when one ends.
    std::map<std::string, SOperation> m_Operations;
    std::function<void()> m_SignalOperation;
    // Watches the engines started, when a signal of their ends was asked for.
    std::unique_ptr<CVeilleurMoteurs> m_Veilleur;
    // The withdrawals that wait for a person, by calculation: when they were last tried, how long
    // they wait from then, their folder's last change then, and why.
    struct SRetraitBloque {
        QDateTime Essai;
        int Delai = 0;
        std::optional<std::pair<long long, long>> DateDossier;
        std::string Raison;
    };
    std::map<std::string, SRetraitBloque> m_RetraitsBloques;
    // Whether what waits for a person (`bloque`) is to be tried again: its delay has passed, or
    // the calculation's folder has changed since.
    bool BlocageEchu(const SRetraitBloque& bloque, const std::string& base) const;
    // Notes in `bloque` a try that waits for a person: its delay doubles, up to the longest.
    void NoterBlocage(SRetraitBloque& bloque, const SResultatOperation& resultat) const;
    // Kept results of m_PrecedentsEnSuspens whose last try said why it failed, by calculation:
    // the rows that say it, by path, with their messages before and as set then; Blocage.Delai
    // is 0 while it does not wait for a person.
    struct SReglementBloque {
        SRetraitBloque Blocage;
        std::map<std::string, std::pair<std::string, std::string>> Messages;
    };
    std::map<std::string, SReglementBloque> m_ReglementsBloques;
    // The message of a row whose files wait, at most: a line of the state file holds a cell whole.
    static constexpr size_t kLongueurMessageReporteMax = 1024;
    // A message made of texts and reasons as a row keeps it: within that length, on one line, so
    // that it reads back from the state file as it is.
    static std::string MessageDeCellule(std::string message);
    // Runs started whose engine holds no log yet: path -> engine pid. Remembered so that a run is
    // never started twice and counts as going until its log appears.
    std::map<std::string, pid_t> m_Lances;
    // Every engine started and not yet collected, so that none is left a zombie.
    std::vector<pid_t> m_Enfants;
    // A file is told from another put at its name later by its fingerprint, taken without
    // following a link (EmpreinteFichierSansLien): a new file may be given a freed inode back.
    // The signal file seen last that could not be deleted (none: not Existe).
    SEmpreinteFichier m_SignalNonSupprime;
    // The queue files imported that could not be deleted, by number; in CheminFilesRetenues too
    // when a state file is kept (m_FilesRetenuesEcrites: that file is current).
    std::map<int, SFileLue> m_FilesNonSupprimees;
    bool m_FilesRetenuesEcrites = true;
    // The queue files that could not be read at the last scan, by number: the red line's text.
    std::map<int, std::string> m_FilesIllisibles;
    // What a split calculation's files were last read on, to see whether it was due for
    // consolidation: the states of its part rows and its folder's last change. While both stay
    // so, the answer (not due) stands and its parts' files are not read again.
    struct SEtatConsolidation {
        std::string EtatsParties;
        std::optional<std::pair<long long, long>> DateDossier;
        bool operator==(const SEtatConsolidation&) const = default;
    };
    std::map<std::string, SEtatConsolidation> m_ConsolidationsExaminees;
    // The part rows as ConsoliderCalculs last walked them (path, split flag, state: all the walk
    // reads of a row), and what it found: each split calculation with a finished part, in the
    // order of its first finished part. While the rows stay so, the walk is not made again.
    struct SLigneVue {
        std::string Chemin, Parallele, Etat;
    };
    std::vector<SLigneVue> m_LignesConsolidation;
    struct SCandidatConsolidation {
        std::string Base;
        std::vector<size_t> Terminees;   // its finished part rows whose path is well formed
        std::string EtatsParties;        // its part rows' states, finished or not
        bool Inachevee = false;          // a part row still waits or runs
    };
    std::vector<SCandidatConsolidation> m_CandidatsConsolidation;
    bool m_CandidatsAJour = false;
    // What the last listing of a calculations' folder found (ChangementLaisseDans), with the
    // folder's identity and dates then. A change's working folder made since would change them,
    // unless it was made within the same tick of the file system's clock as the last change seen:
    // a listing is trusted across scans only when it was made kMargeDateDossier seconds after that
    // change. Within one refresh (ActualiserEtats), it stands.
    struct SIdentiteDossier {
        dev_t Peripherique = 0;
        ino_t Inode = 0;
        long long Modification[2] = {0, 0}, Changement[2] = {0, 0};   // seconds, nanoseconds
        bool operator==(const SIdentiteDossier&) const = default;
    };
    struct SListeChangements {
        SIdentiteDossier Dossier;
        bool Sure = false;                  // listed kMargeDateDossier seconds after its last change
        unsigned long long Actualisation = 0;  // the refresh that listed it
        bool Laisse = false;
    };
    static constexpr int kMargeDateDossier = 2;   // above the coarsest file times (2 s)
    std::map<std::string, SListeChangements> m_ChangementsVus;
    unsigned long long m_Actualisation = 0;   // counts the refreshes
    // The consolidations that wait for a person, by calculation: when they were last tried.
    std::map<std::string, QDateTime> m_ConsolidationsBloquees;
};
