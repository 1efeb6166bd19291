#pragma once
// The reason a system call gave (its errno) as the program says it in a message to the user:
// in the program's language, never the system's English text (strerror).
#include <optional>
#include <string>

// The reason for errno `numero`, as program text (code page 1252): the text of key
// "ERREUR_SYSTEME_<name>" (ERREUR_SYSTEME_EACCES, ...) for the values that files and folders
// give, else that of "ERREUR_SYSTEME", a format that may show the number (%d). The texts come
// from the source installed below; without one, or when it has neither text, the value's name
// and number ("EACCES 13", "errno 122").
std::string RaisonErreurSysteme(int numero);

// Where the reasons' texts come from: the program's text table. The source gives a key's text,
// or nothing when the key has none. Installed once, before any message is made.
using SourceTextesErreurs = std::optional<std::string> (*)(const std::string& cle);
void DefinirSourceTextesErreurs(SourceTextesErreurs source);
