#pragma once
// The calculation manager's list: its rows, and the state file GestionCalculs.ini of the queue
// folder that keeps them, which Halvane's launch reads too (CalculRetenuParGestionnaire).
//
// The file begins as the first managers wrote it, which older programs still read: the row
// count (header included, at least 2), the column count 5, every cell row by row from the
// header, then the parallel count's text; lines ended by "\r\n". A line end inside a cell (CR
// or LF, alone or paired) is written as a blank, and a lone CR inside a line is read as one, so
// that every cell stays one line and reads back as written. Paths are the system's bytes, the
// other cells code page 1252. At most kNombreLignesEtatMax rows.
// Then, lines that earlier readers pass over:
// - "retrait", a grid row number (1 for the first row after the header) and "rendre" or
//   "supprimer", tab-separated, for each row whose withdrawal is under way;
// - "entree", a grid row number and the fingerprint of that row's input, tab-separated, for each
//   row that has one;
// - "ligne", a grid row number and that row's check (CleRangee, which covers the fingerprint when
//   there is one), one for every grid row: a file damaged in place keeps every row whose own
//   check still holds;
// - "somme", the length of the text before that line and its check: the whole part, which a
//   rewrite replaces at once.
// After the whole part, the changes made since it was written, appended in blocks, each right
// after the one before: a first line ("bloc", the length of its records, the grid row count, the
// parallel count (escaped), the grid rows it changes as runs "1-3,7", and a check of that line),
// a record per row changed ("maj", its grid row number, its withdrawal, its five cells with "\"
// and tab escaped, its input's fingerprint when it has one, its check), then a last line ("fait",
// the same fields as the first, a check of them, and a check of the whole block). Every byte after the whole part is so under a check. A
// block the file ends inside (a stop during its write) is passed over whole: a reader finds the
// list before it or after it, never half of it. A damaged block is never applied in part: the
// rows its first or last line names are lost and counted, the others are as before it (when
// neither line holds, every row is lost); the blocks after it give whole the rows they change.
// A damaged block is counted as such even when it changed no row.
// Once the blocks pass a bound the file is written whole again. Blocks of the last version (no
// first line, "fait" with the row count, the parallel count and the block's check) read as before.
// Rows without a fingerprint are written as the versions before it wrote them, whose files read
// as they did.
// Files of earlier managers are read as they were: whole by an end line "fin", the length and
// an FNV-1a checksum of the text before it; or without any end line, as the first ones wrote it.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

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
    // The fingerprint of the input its launch wrote (EmpreinteContenu); empty for a row of an
    // older launch. A run of the row is its launch's only while its input has that content.
    std::string Entree = {};
    bool operator==(const LigneCalcul&) const = default;
};

// Whether `texte` is an input's fingerprint as a queue line and the state file carry it: 64
// lowercase hexadecimal digits.
bool EstEmpreinteEntree(std::string_view texte);

// The state file's whole text for these rows: what a rewrite writes.
std::string TexteEtatGestion(const std::vector<LigneCalcul>& lignes, const std::string& nombreParallele);
// A line split at blanks and tabs, as the list and the queue files are read.
std::vector<std::string> JetonsDeLigne(const std::string& texte);
// The check of grid row `rang` holding `ligne` (its cells as written, its withdrawal, and its
// input's fingerprint when it has one).
std::string CleRangee(size_t rang, const LigneCalcul& ligne);

// Reads a state file: 1 with `lignes` (rows with an empty path dropped) and the count's text;
// -1, nothing changed, when no row at all can be read from it (links are not followed), or a
// file of an earlier manager is not whole or its counts are not sound. A state rewritten in
// place is read from its double (CheminDoubleEtat) when the state is the beginning of that
// double's text (cut while it was rewritten). A state whose whole part does not hold its check
// keeps every row whose own check holds; rangsIllisibles, when given, gets the number of rows
// that could not be read so or that a damaged block cost (0 for a sound file). partiesEndommagees,
// when given, gets the number of parts that failed their checks, a write cut short apart (the
// whole part, each block after it; 0 for a sound file): a damaged block that changed no row costs
// none, and a damaged whole part whose rows all hold their checks gives a count no check vouches
// for, yet the file is damaged all the same. rangsPerdus, when given, gets one entry per row lost,
// in order: the cells found where the row stood (as before a damaged block; unchecked, so perhaps
// damaged themselves), or empty cells where nothing could be found.
int LireEtatGestion(const std::string& chemin, std::vector<LigneCalcul>& lignes, std::string& nombreParallele,
                    size_t* rangsIllisibles = nullptr, size_t* partiesEndommagees = nullptr,
                    std::vector<LigneCalcul>* rangsPerdus = nullptr);
// The state file of the manager whose queue files lie in `dossier`.
std::string CheminEtatGestion(const std::string& dossier);
// The double written before a state file is rewritten in place: "GestionCalculs.ini" has
// "GestionCalculs-double.ini" beside it.
std::string CheminDoubleEtat(const std::string& cheminEtat);
// The file whose lock the running manager of the queue folder `dossier` holds.
std::string CheminVerrouGestion(const std::string& dossier);

// Whether the file at `chemin` of the queue folder is one the manager writes in place: another
// user's regular file in a folder with the sticky bit, where only its owner may rename over it or
// delete it, while the installation's manager lock is held (by this manager: no other one writes
// it meanwhile).
bool AEcrireSurPlace(const std::string& chemin);
// Writes the whole file `chemin` of the queue folder: aside and renamed over the old one, the new
// file open to whoever may write in the folder, so that the next user's manager may replace it
// too. Where the rename is refused because the old one is another user's (AEcrireSurPlace), it is
// written in place, once `avant` (when given) has succeeded. Empty when written; else why not,
// naming the file.
std::string EcrireFichierDuDossier(const std::string& chemin, const std::string& texte,
                                   const std::function<std::string()>& avant = {});

// The state file of one manager, from the writer's side: what it last wrote, so that a change
// costs what changed. Used on one thread.
class CListeGestion {
public:
    // Empty: no file is kept.
    void DefinirChemin(const std::string& chemin);
    const std::string& Chemin() const { return m_Chemin; }
    // Whether the file holds these rows and this count, as Ecrire last wrote them.
    bool Ecrite() const { return m_Ecrite; }
    const std::vector<LigneCalcul>& LignesEcrites() const { return m_Lignes; }
    const std::string& NombreEcrit() const { return m_Nombre; }

    // Puts these rows and this count in the file: the rows changed since the last write
    // appended as a block, or the file written whole (the first time, after a failure, or once
    // the blocks pass their bound). Empty when done; else why not, naming the file (the file
    // then holds what it held before). At most kNombreLignesEtatMax rows: the caller keeps the
    // queue within it.
    std::string Ecrire(const std::vector<LigneCalcul>& lignes, const std::string& nombreParallele);
    // The same, always whole.
    std::string EcrireEntiere(const std::vector<LigneCalcul>& lignes, const std::string& nombreParallele);
    // The next write is whole.
    void Oublier() { m_Ecrite = false; }

    // Keeps the file at `chemin` beside it under a free name: "GestionCalculs.ini" becomes
    // "GestionCalculs-refuse-<date>.ini" (then "-2" and on), never over a file of that name;
    // moved, or copied when `copier` is set (its rows were taken: it stays until the next write
    // replaces it) or it is another user's that only its owner may move (the next state is
    // written over it in place). The new name, or empty with `erreur` set (ENOENT: nothing but a
    // regular file stands there).
    static std::string MettreDeCote(const std::string& chemin, const std::string& date, bool copier, int& erreur);

private:
    std::string m_Chemin;
    bool m_Ecrite = false;
    std::vector<LigneCalcul> m_Lignes;
    std::string m_Nombre;
    // The file as last written: its identity, its size, the size of its whole part.
    dev_t m_Peripherique = 0;
    ino_t m_Inode = 0;
    size_t m_Taille = 0, m_TailleEntiere = 0;
};
