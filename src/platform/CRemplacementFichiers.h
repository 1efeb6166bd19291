#pragma once
// Replaces a set of files of one folder as one change that can be undone until it is confirmed:
// the new contents are written in a working folder beside the files, then put in place while
// the old files are set aside in it. Every step is a rename inside one file system, so putting
// things back needs no room on the disk and gives back the very files, byte for byte.
//
// The working folder is <prefixe>.XXXXXX (prefixe: a path in the files' folder) with two
// folders inside, "nouveaux" and "anciens". A change neither confirmed nor kept is undone when
// the object goes.
#include <string>
#include <vector>

class CRemplacementFichiers {
public:
    explicit CRemplacementFichiers(std::string prefixe);
    ~CRemplacementFichiers();
    CRemplacementFichiers(const CRemplacementFichiers&) = delete;
    CRemplacementFichiers& operator=(const CRemplacementFichiers&) = delete;

    // Where to write the new content of `chemin`, which takes its place when the change is
    // applied; empty when the working folder cannot be made (Erreur says why).
    std::string CheminNouveau(const std::string& chemin);
    // The regular file at `chemin` leaves when the change is applied, replaced or not.
    void Retirer(const std::string& chemin);
    // Sets aside every file retired or replaced, then moves the new ones in place. False when a
    // step fails: everything is then back as it was, and Erreur names the file.
    bool Appliquer();
    // Puts the files back as they were before Appliquer: the new ones go back to the working
    // folder, the old ones take their names again.
    void Annuler();
    // The change holds: the old files are deleted with the working folder.
    void Confirmer();
    // The change holds: the old files are moved to the folder `dossier` (which replaces one of
    // that name), or it is removed when there were none. False when the move fails: the old
    // files are then deleted like Confirmer's.
    bool Garder(const std::string& dossier);

    // The path that failed, as the system writes it.
    const std::string& Erreur() const { return m_Erreur; }

private:
    struct SFichier {
        std::string Chemin;    // its place beside the others
        bool Nouveau = false;  // a new content waits for it in "nouveaux"
        bool Ancien = false;   // the old file was set aside in "anciens"
        bool Place = false;    // the new content is in place
    };
    bool CreerDossierTravail();
    std::string DansTravail(const char* sousDossier, const std::string& chemin) const;
    SFichier& Fichier(const std::string& chemin);
    void Terminer();

    std::string m_Prefixe;
    std::string m_Travail;    // the working folder, empty until made
    std::vector<SFichier> m_Fichiers;
    bool m_Applique = false;
    std::string m_Erreur;
};
