#pragma once
// The calculation manager's queue as the programs of an installation write and read it in the
// exchange folder: the queue files liste_calculs_<k>.txt through which Halvane asks for engine
// runs, one line per run, and the manager's state file GestionCalculs.ini, where the manager keeps
// what it has taken from them. The manager imports every queue file it finds and deletes it, so
// the launch writes a queue file whole under a temporary name the manager never imports, and
// NommerFileAttente then gives it the first free number, never over a file the manager has not
// read yet. The manager writes its state before it deletes a queue file it imported, and again
// whenever its rows change, so a calculation it holds is always in one of them, whatever becomes
// of the manager.
// Every file is opened without following a link, and only when it is a regular file.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/FichierTexte.h"
#include <sys/types.h>
#include <vector>

#include "platform/Cp1252.h"

// State texts (column 3) and message texts (column 4) of the manager's rows, code page 1252,
// compared as exact strings.
inline constexpr const char* kEtatEnAttente = "En attente";
inline constexpr const char* kEtatEnCours = "En cours...";
inline constexpr const char* kEtatOK = "OK";
inline constexpr const char* kEtatNOK = "NOK";
inline constexpr const char* kEtatInterrompu = "Interrompu !";
inline constexpr const char* kEtatInconnu = "Inconnu";
inline constexpr const char* kDepartImmediat = "Immédiat"_cp1252;
inline constexpr const char* kMessageEtatInconnu = "Etat inconnu";
inline constexpr const char* kMessageCalculLance = "Calcul lancé"_cp1252;
inline constexpr const char* kMessageErreurLancement = "Erreur de lancement du calcul !";
inline constexpr const char* kMessageErreurConsolidation = "Erreur consolidation des résultats"_cp1252;

// The manager imports the queue files numbered 0 to 9 only.
inline constexpr int kNombreFilesAttente = 10;
// The longest calculation path a queue line carries and the manager starts.
inline constexpr size_t kLongueurCheminFileMax = 511;
// The rows a state file holds at most, its header apart: far above any queue, low enough to
// refuse a count that would make us allocate without bound. The manager never writes more.
inline constexpr size_t kNombreLignesEtatMax = 100000;

// A withdrawal under way of a row's calculation: what is left to do with its files.
enum class RetraitCalcul : unsigned char {
    Aucun,
    Rendre,      // the results a deferred launch kept take their names again
    Supprimer,   // without kept results, the calculation's files go
};

// One engine run of the manager's queue: the five columns of its grid row, and what the manager
// keeps beside them.
struct LigneCalcul {
    std::string Chemin;     // 0: calculation path without extension, the system's bytes as they are
    std::string Parallele;  // 1: "O" for a part of a calculation split by source, "N" otherwise
    std::string Depart;     // 2: kDepartImmediat, or a date, a blank and a time
    std::string Etat;       // 3: one of the state texts
    std::string Message;    // 4: the message text
    // Kept by the row itself, never told from its message, whose text is the language's.
    RetraitCalcul Retrait = RetraitCalcul::Aucun;
    bool operator==(const LigneCalcul&) const = default;
};

// Whether a row's path is the calculation of base path `base`: the base itself, or one of its
// parts for a row flagged "O".
bool CalculDeLaBase(const LigneCalcul& ligne, const std::string& base);

// True for "OK", "NOK", "Interrompu !" and "Inconnu": rows never refreshed again.
bool EtatFinal(const std::string& etat);

// dossier + "/liste_calculs_<numero>.txt", numero 0 to 9.
std::string CheminFileAttente(const std::string& dossier, int numero);

// One line of a queue file: the calculation path (no extension, the system's bytes: the file
// passes only between the programs of the installation), a tab, "O" for a part of a
// calculation split by source or "N", a tab, the start ("0" at once, else the date, a blank and
// the time), "\n".
std::string LigneFileAttente(const std::string& chemin, bool partie, const std::string& depart);

// A queue file the manager imported and could not delete (another user's, in a folder with the
// sticky bit): its rows are in the manager's state, and it is not read again while it stays as
// it is: a file is told from another put at its name later by its fingerprint, a link not
// followed (a new file may be given a freed inode back). The manager remembers them in a file
// beside its state (CheminFilesLues), one line each: its number, device, inode, size,
// modification time (seconds, nanoseconds), the errno of its deletion and its change time
// (seconds, nanoseconds), separated by tabs; an older manager's line ends before the change time.
struct SFileLue {
    SEmpreinteFichier Identite;
    int Erreur = 0;   // why it could not be deleted
};
std::string CheminFilesLues(const std::string& dossier);
std::string TexteFilesLues(const std::map<int, SFileLue>& files);
// The files remembered in `chemin`, by number; a line that does not read as written is passed over.
std::map<int, SFileLue> LireFilesLues(const std::string& chemin);

// The first number 0 to 9 whose queue name is free for this user's launch: no file there, or
// the manager's read file of this user, which the launch may replace; -1 when there is none.
int NumeroFileLibre(const std::string& dossier);

// Gives the whole file `temporaire` of the folder the first free queue file name, never replacing
// a queue file the manager has not read (two launches at once each get their own number): 0 with
// its path in `chemin`, or the errno of the step that failed, EEXIST when all ten names are taken;
// `chemin` is then empty and the temporary file is left as it was. When all ten hold a file, a
// file that the manager read and could not delete, and that this user may replace (their own), is
// replaced, one launch at a time (under the lock of CheminVerrouNomsFiles; the errno of opening
// that lock's file when it cannot be opened, TexteFileAttenteRefusee naming it), and only when
// what leaves its name is still that file.
int NommerFileAttente(const std::string& dossier, const std::string& temporaire, std::string& chemin);
// The lock that replacing launches take in the queue folder `dossier`.
std::string CheminVerrouNomsFiles(const std::string& dossier);
// Why no queue name is free in `dossier`, to show the user: the queue files the manager has read
// and cannot delete, that only their owners may delete, are named with their owners; else the
// manager is to be opened, to read them.
std::string TexteFilesAttentePleines(const std::string& dossier);
// Why no queue file could be put in the folder (erreur: the errno of writing the temporary file,
// or of NommerFileAttente), to show the user: a folder he may not write is named with its
// permissions, as the manager names it, and so is the replacing launches' lock file when the
// folder is writable; any other reason is said in French.
std::string TexteFileAttenteRefusee(const std::string& dossier, int erreur);

// A file's or folder's permissions, its owner and its group, as the user reads them.
std::string TexteDroits(const std::string& chemin);
// What stands at `chemin` when it is not a regular file this user may write, as a message says it
// after "c'est": a link and where it leads, a folder, a special file, or a file this user may not
// change with its rights and owner. Empty when nothing is there, or a file this user may write.
std::string TexteNatureChemin(const std::string& chemin);

// Reads the lines of one queue file as waiting rows, appended to `lignes`. A line that does not
// read as a request ends the file: the lines before it are kept. The number of rows added, or -1
// when the file cannot be opened (a link or anything but a regular file is not opened).
int LireFichierFile(const std::string& chemin, std::vector<LigneCalcul>& lignes);

// The manager's state file: the row count (header included, at least 2), the column count 5,
// every cell row by row from the header, then the parallel count's text; lines ended by "\r\n".
// A line end inside a cell (CR or LF, alone or paired) is written as a blank, and a lone CR
// inside a line is read as one, so that every cell stays one line and reads back as written.
// Paths are the system's bytes, the other cells code page 1252. At most kNombreLignesEtatMax
// rows: the caller keeps the queue within it.
// The rows whose withdrawal is under way follow the count, one line each: "retrait", its grid row
// number (1 for the first row after the header) and "rendre" or "supprimer", separated by tabs.
// A reader that knows nothing of them stops at the count, as the first readers did.
// The text ends with the line "fin", the length of the text before that line and a checksum of
// it (FNV-1a, 16 hexadecimal digits), separated by tabs: a file cut short, or read while it was
// rewritten in place, is told from a whole one. Earlier readers pass over that line.
std::string TexteEtatGestion(const std::vector<LigneCalcul>& lignes, const std::string& nombreParallele);
// Reads a state file: 1 with `lignes` (rows with an empty path dropped) and the count's text;
// -1, nothing changed, when the file cannot be read (links are not followed), its column count
// is not 5 or its counts are not sound. A withdrawal line that does not read so, or names no row,
// is passed over. A state rewritten in place (another user's, which only its owner may replace)
// has its double written whole first (CheminDoubleEtat): a state without its end line is read
// from its double when that one is whole and the state is its beginning, or cannot be read; a
// state of the earlier form (no end line at all) is read as it is otherwise.
int LireEtatGestion(const std::string& chemin, std::vector<LigneCalcul>& lignes, std::string& nombreParallele);
// The state file of the manager whose queue files lie in `dossier`.
std::string CheminEtatGestion(const std::string& dossier);
// The double written before a state file is rewritten in place: "GestionCalculs.ini" has
// "GestionCalculs-double.ini" beside it.
std::string CheminDoubleEtat(const std::string& cheminEtat);
// The file whose lock the running manager of the queue folder `dossier` holds.
std::string CheminVerrouGestion(const std::string& dossier);

// Users who may write in a queue folder share its manager: whoever runs it, the next one may be
// another's. Its files are made open to all of them, but a file an older run left (another user's,
// that this user may neither write nor replace) stops it. The texts below say which file, whose
// it is and what to do, as the user reads them.

// Why the manager's lock file `chemin` could not be opened (erreur: the system's error): a folder
// or a file the user may not write is named with its permissions, and another user's file with
// its owner, who may open it to the others or delete it; anything else at its name (a link, a
// folder) is named, to be removed.
std::string TexteVerrouRefuse(const std::string& chemin, int erreur);
// Why this user's manager could not keep its state in the file `chemin`; empty when it can: the
// folder lets it write a file aside and rename it over the old one, or the old one is another
// user's in a folder with the sticky bit (where only its owner renames over it) and this user may
// write it in place, and its double too.
std::string TexteEtatGestionRefuse(const std::string& chemin);
// Why a launch must not queue anything in `dossierFile`: no manager runs there and this user could
// not start one (its lock file or its state file is one that TexteVerrouRefuse or
// TexteEtatGestionRefuse refuses). Empty when a manager runs, or this user's would start, and for
// a folder this user may not write in, where the launch cannot write its queue file either and
// says so itself. Nothing is created or changed.
std::string RefusDemarrageGestionnaire(const std::string& dossierFile);

// Whether the manager of the queue folder `dossier` holds the calculation of base path `base`
// (whole, or any part of it): a line of a queue file not imported yet, or a row of its state
// file still waiting or running. A manager that has ended keeps its state file: its rows are
// computed by the next one. fileSeule, when given: the queue file that asks for it when the state
// file does not hold it (a file the manager has not read yet, and may be unable to), else empty.
// A state file that cannot be read within a moment (neither it nor its double whole) holds
// nothing that can be told: etatIllisible, when given, is then set (else cleared), and the caller
// must not take the calculation as free.
bool CalculRetenuParGestionnaire(const std::string& dossier, const std::string& base, std::string* fileSeule = nullptr,
                                 bool* etatIllisible = nullptr);
// Whether a queue file of `dossier` asks for the calculation `base` (or a part of it), the queue
// files whose number `ignorer` accepts apart (those the manager already imported).
bool CalculDansFilesAttente(const std::string& dossier, const std::string& base,
                            const std::function<bool(int numero)>& ignorer = {});
