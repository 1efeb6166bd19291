#pragma once
// The locks that tell a running program from one that ended: an engine holds one on its ".log"
// while it runs, the calculation manager one on a file of its installation's queue folder. Other
// programs go by the lock alone, never by a file's presence: the kernel drops it when its holder
// dies, however it dies, and the file stays behind.
#include <cstdio>
#include <optional>
#include <string>

// Opens (creating it when needed) the file for writing, takes an open-file-description write
// lock on it, then empties it. The lock lasts until the returned stream is closed. Null when the
// file cannot be opened or another process already holds the lock (the file is then untouched).
FILE* OuvrirJournalVerrouille(const std::string& chemin);

// True when some open file description holds a write lock that would conflict with writing to
// the file. False when the file is free or cannot be opened.
bool EstVerrouilleEnEcriture(const std::string& chemin);
// The same for a caller that decides on the answer: 0 with whether such a lock is held (no file
// at the path, ENOENT or ENOTDIR: none), or the errno of the opening or the question that failed
// (asked as "fcntl" of the test fault of AppelsFichiers.h): then nothing is told.
int LireVerrouEcriture(const std::string& chemin, bool& verrouille);

// Opens (creating it when needed) the file for reading and writing and takes an
// open-file-description write lock on it, leaving its content as it is. The descriptor is
// returned; the lock lasts until it is closed or the process ends. It is closed on exec, so that
// a program started later never keeps the lock alive after its holder. The file lies in a folder
// of the program's own, which other users may share: it is opened and created as
// OuvrirFichierPartage does (made with read and write for whoever may write in the folder, never
// through a link, only a regular file). -1 with errno: EWOULDBLOCK when another open file
// description already holds a lock on it, else why the file could not be opened so.
int PrendreVerrouFichier(const std::string& chemin);

// Takes an open-file-description write lock over the whole file open at fd, whatever its
// length. False when another open file description holds one, or the file system has no locks.
bool PoserVerrouFichier(int fd);

// Whether an open file description other than fd's holds a lock over the file open at fd that
// would conflict with writing to it; nothing when the file system cannot tell. fd stays open.
std::optional<bool> VerrouTenuSur(int fd);

// As EstVerrouilleEnEcriture for a lock taken by PrendreVerrouFichier: a link or anything but a
// regular file at the name is not opened and reads as free.
bool EstVerrouilleSansLien(const std::string& chemin);
