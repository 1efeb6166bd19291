#pragma once
// A large table of floats held in an unnamed temporary file and mapped read-only once written.
// The system pages in what is read and may drop it again, so a process reading a few values of
// a huge table holds those pages only, not the table. The file has no name: nobody else can
// reach it, and it goes with the last descriptor, even when the process is killed.
#include <cstddef>
#include <string>
#include <vector>

class CTableauTemporaire {
public:
    CTableauTemporaire() = default;
    ~CTableauTemporaire();
    CTableauTemporaire(const CTableauTemporaire&) = delete;
    CTableauTemporaire& operator=(const CTableauTemporaire&) = delete;

    // Makes the file in `dossier` (the folder the data comes from, so on a disk sized for it),
    // or, where that folder cannot hold an unnamed file, in the system's temporary folder.
    // 0 or the errno.
    int Creer(const std::string& dossier);
    // The folder the file is in, or the last one tried when Creer failed: what fills up when a
    // write fails for want of room. DansDossierTemporaire: it is the system's temporary folder.
    const std::string& Dossier() const { return m_Dossier; }
    bool DansDossierTemporaire() const { return m_DossierTemporaire; }
    // Appends the values; 0 or the errno (ENOSPC on a full disk).
    int Ajouter(const std::vector<float>& valeurs);
    // Ends the writing and maps the table; 0 or the errno. No value may be added after.
    int Terminer();

    // The values, once Terminer succeeded (null for an empty table).
    const float* Valeurs() const { return m_Valeurs; }
    // Tells the system that values [debut, debut + nombre) are about to be read: those not in
    // memory are read from the disk at once, in one stretch, instead of a page fault at a time,
    // each of which reads the pages around it whether they are wanted or not. Values outside
    // the table are left out.
    void Annoncer(std::size_t debut, std::size_t nombre) const;
    std::size_t Nombre() const { return m_Nombre; }

private:
    int m_Descripteur = -1;
    std::string m_Dossier;
    bool m_DossierTemporaire = false;
    std::size_t m_Nombre = 0;
    const float* m_Valeurs = nullptr;
};
