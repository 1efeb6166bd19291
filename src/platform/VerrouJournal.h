#pragma once
// The lock that an engine holds on its ".log" while it runs. Other programs tell a running
// engine from a finished one by this lock alone; the kernel drops it when the engine dies.
#include <cstdio>
#include <string>

// Opens (creating it when needed) the file for writing, takes an open-file-description write
// lock on it, then empties it. The lock lasts until the returned stream is closed. Null when the
// file cannot be opened or another process already holds the lock (the file is then untouched).
FILE* OuvrirJournalVerrouille(const std::string& chemin);

// True when some open file description holds a write lock that would conflict with writing to
// the file. False when the file is free or cannot be opened.
bool EstVerrouilleEnEcriture(const std::string& chemin);
