#pragma once
// Writes a file the user cares about so that it is never left half written: the content goes to
// a temporary file in the target's folder (so the rename stays on one file system), which is
// flushed, synced to disk, closed and only then renamed over the target. Until Valider succeeds
// the old file stays as it was, and whatever fails, the temporary file is removed.
//
// The temporary file is <target>.<pid>-<n>.tmp, locked while it is written. A writer killed
// before it could remove it leaves it behind: the next writer of the same target removes it,
// once that pid is gone and nobody holds its lock.
//
// The writer may stay open across many calls (a report open while windows add to it); a writer
// destroyed without a successful Valider abandons its temporary file.
#include <sys/types.h>

#include <cstdio>
#include <string>

// The target's name when `nom` is the name of a temporary file of this writer
// (<target>.<pid>-<n>.tmp, in decimal digits), else empty.
std::string CibleDuTemporaire(const std::string& nom);

class CFichierAtomique {
public:
    CFichierAtomique() = default;
    ~CFichierAtomique();                           // abandons what was not validated
    CFichierAtomique(const CFichierAtomique&) = delete;
    CFichierAtomique& operator=(const CFichierAtomique&) = delete;

    // Creates the temporary file for chemin, with the permissions of the file it replaces, or
    // those of a new file. The stream to write to, or nullptr (Erreur says why). A file still
    // open is abandoned first.
    FILE* Ouvrir(const std::string& chemin);
    // Puts the written file in place. False when nothing is open or any step fails: the old file
    // is then left as it was, the temporary file removed, and Erreur says why.
    bool Valider();
    // Closes and removes the temporary file; the target is not touched.
    void Abandonner();

    FILE* Fichier() const { return m_Fichier; }    // has no descriptor of its own (fileno is -1)
    // The temporary file's descriptor while it is open (its rights may be set before Valider); -1 else.
    int Descripteur() const { return m_Descripteur; }
    bool EstOuvert() const { return m_Fichier != nullptr; }
    // What failed, as program text (code page 1252) that names the file.
    const std::string& Erreur() const { return m_Erreur; }
    // The errno of the step that failed; 0 when none did, or when no call of the system failed.
    int NumeroErreur() const { return m_NumeroErreur; }

private:
    // Flushes, syncs and closes the temporary file: the steps before the rename.
    bool Terminer();
    static ssize_t EcrireFlux(void* ecrivain, const char* octets, size_t taille);
    static int FermerFlux(void* ecrivain);
    bool Echouer(const char* etape, int numeroErreur);

    FILE* m_Fichier = nullptr;                     // buffered over m_Descripteur
    int m_Descripteur = -1;
    int m_ErreurEcriture = 0;                      // errno of the first write that failed
    int m_NumeroErreur = 0;
    std::string m_Chemin;                          // the target
    std::string m_Temporaire;                      // the file being written
    std::string m_Erreur;
};
