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

#include "core/ListeGestion.h"
#include "platform/Cp1252.h"

// The manager imports the queue files numbered 0 to 9 only.
inline constexpr int kNombreFilesAttente = 10;
// The longest calculation path a queue line carries and the manager starts.
inline constexpr size_t kLongueurCheminFileMax = 511;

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
// the time), then, when given, a tab and the fingerprint of the input the launch wrote
// (EmpreinteContenu: 64 lowercase hexadecimal digits), "\n". Lines without it read as before.
std::string LigneFileAttente(const std::string& chemin, bool partie, const std::string& depart,
                             const std::string& entree = {});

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

// Reads the lines of one queue file as waiting rows, appended to `lignes` (the input's
// fingerprint, when the line ends with one, in Entree). A line that does not read as a request
// ends the file: the lines before it are kept. The number of rows added, or -1 with errno set
// when the file cannot be opened (ENOENT: none there; a link or anything but a regular file is
// not opened) or its reading fails (nothing is added then).
int LireFichierFile(const std::string& chemin, std::vector<LigneCalcul>& lignes);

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
// must not take the calculation as free. A damaged state file read row by row holds only the rows
// that hold their checks: rangsIllisibles, when given, gets the number of the others.
// A queue file that is there and cannot be read may ask for it: the calculation is then held
// (true), and fileIllisible, when given, names that file, unless another file or the state holds
// it all the same (else it is cleared).
struct SFileIllisible {
    std::string Chemin;
    int Erreur = 0;   // the errno of its reading
};
bool CalculRetenuParGestionnaire(const std::string& dossier, const std::string& base, std::string* fileSeule = nullptr,
                                 bool* etatIllisible = nullptr, size_t* rangsIllisibles = nullptr,
                                 SFileIllisible* fileIllisible = nullptr);
// Whether a queue file of `dossier` asks for the calculation `base` (or a part of it), the queue
// files whose number `ignorer` accepts apart (those the manager already imported). One that is
// there and cannot be read may ask for it: true.
bool CalculDansFilesAttente(const std::string& dossier, const std::string& base,
                            const std::function<bool(int numero)>& ignorer = {});
