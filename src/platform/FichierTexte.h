#pragma once
// Text files: lines end in "\n" when written and are read whether they end in "\r\n" or "\n".
#include <cstdio>
#include <string>

// Reads the next line without its end ("\r\n" or "\n"). False at the end of the file when
// nothing was read. A line longer than tailleMax characters is cut: the rest is skipped up to
// the line end.
bool LireLigneTexte(FILE* fichier, std::string& ligne, size_t tailleMax = 1u << 20);
// The same, a lone "\r" ending a line too, as old Mac editors wrote them: for a file its user
// writes by hand in whatever editor, whose lines they see one below the other.
bool LireLigneTexteToutesFins(FILE* fichier, std::string& ligne, size_t tailleMax = 1u << 20);

bool FichierExiste(const std::string& chemin);
bool FichierLisible(const std::string& chemin);          // exists and may be read
// The same for a caller that decides on the answer: a look that failed is no answer. 0 with
// whether a file (not a folder) is at the path, and may be read; ENOENT or ENOTDIR on the way
// reads as absent. Else the errno of the look that failed ("stat", then "access" when asked by
// the test fault of AppelsFichiers.h); a file this user may not read answers EACCES.
int LireFichierExiste(const std::string& chemin, bool& existe);
int LireFichierLisible(const std::string& chemin, bool& lisible);
bool DossierExiste(const std::string& chemin);
long long TailleFichier(const std::string& chemin);      // -1 when the size cannot be read
bool SupprimerFichier(const std::string& chemin);        // true when the file was removed

// What tells one version of a file from the next one written in its place: a file replaced by
// a rename is another inode, one written in place another size or time. The time of last write
// can be set back (cp -p, touch -r), the change time cannot: the system sets it to now on every
// write, rename or change of rights. Equal for two absent files; a folder is no file (absent).
struct SEmpreinteFichier {
    bool Existe = false;
    unsigned long long Peripherique = 0, Inode = 0;
    long long Taille = 0, Secondes = 0, Nanosecondes = 0;           // last write
    long long SecondesChangement = 0, NanosecondesChangement = 0;   // last change (ctime)
    bool operator==(const SEmpreinteFichier&) const = default;
};
// The file the path leads to, links followed.
SEmpreinteFichier EmpreinteFichier(const std::string& chemin);
// What lies at the path itself, a link not followed (a file of a folder the program owns).
SEmpreinteFichier EmpreinteFichierSansLien(const std::string& chemin);

// The folder of a path, the text before its last "/": "." for a bare name, "/" for a name at
// the root. NomDuChemin is the text after it, the whole path for a bare name.
std::string DossierDuChemin(const std::string& chemin);
std::string NomDuChemin(const std::string& chemin);

// The path from the root as the system resolves it: a relative one is taken from the current
// folder, and the longest part that exists has its links, "." and ".." resolved (a ".." after a
// link leaves where the link leads); the steps after it, which name nothing yet, are kept as
// written, slashes included, so that a path the system refuses stays refused: "bureau.hvn/"
// names no file, and "nouveau/" no file to create. Empty stays empty. Whatever is named after a file (calculations, reports) then
// names the file the system opens, whatever folder is current when it is used.
std::string CheminAbsolu(const std::string& chemin);

// Opens a file of a folder the program owns (its queue, signal, lock and state files) as
// open(2) does with `drapeaux`, never through a symbolic link and only when it is a regular
// file: a link, a folder or a device at its name is left alone (errno ELOOP, EISDIR or EINVAL),
// and no open waits on a FIFO. Close-on-exec. The descriptor, or -1.
int OuvrirFichierRegulier(const std::string& chemin, int drapeaux, unsigned droits = 0644);
// Whether such an open (or a read through one) failed for want of a regular file at the name:
// none there, or a link, a folder or a device. Any other failure tells nothing of the file.
bool AucunFichierRegulier(int erreur);
// The same as a stream: "rb" reads, "wb" creates or empties. Null when it cannot be opened.
FILE* OuvrirFluxRegulier(const std::string& chemin, const char* mode);
