#pragma once
// Replaces a set of files of one folder as one change: a process that stops at any step, killed
// or failing, leaves the old files or the new ones under their names, never a mixture, and
// whoever meets its working folder next finishes the change or undoes it (Reprendre).
//
// The new contents are written in a working folder beside the files, <prefixe>.XXXXXX. Before the
// first file moves, the change's plan is written there: which files leave (set aside in
// "anciens<lot>", or in "ecartes" for those that go whatever happens), which new ones take their
// places from "nouveaux", where the old ones are kept, and what makes the change hold. Every step
// is a rename inside one file system, so undoing it needs no room on the disk and gives back the
// very files, byte for byte. The change holds once Confirmer has marked it, or, for a change tied
// to a queue file, once that file has left its temporary name. While its process lives, the
// working folder is locked and nobody else touches it.
#include <string>
#include <utility>
#include <vector>

class CRemplacementFichiers {
public:
    explicit CRemplacementFichiers(std::string prefixe);
    // A change applied and neither confirmed nor undone is undone.
    ~CRemplacementFichiers();
    CRemplacementFichiers(const CRemplacementFichiers&) = delete;
    CRemplacementFichiers& operator=(const CRemplacementFichiers&) = delete;

    // Where to write the new content of `chemin`, which takes its place when the change is
    // applied, the file there leaving (lot 0); empty when the working folder cannot be made
    // (Erreur says why).
    std::string CheminNouveau(const std::string& chemin);
    // The regular file at `chemin` leaves when the change is applied, replaced or not; the files
    // of one lot can be kept together (GarderDans).
    void Retirer(const std::string& chemin, int lot = 0);
    // The file or folder at `chemin` leaves and is deleted once the change holds.
    void Ecarter(const std::string& chemin);
    // The files of the lot that leave are kept in the folder `dossier`, which takes that name
    // with the change (nothing may stand at that name then: Ecarter what does).
    void GarderDans(const std::string& dossier, int lot = 0);
    // The new contents are the files `noms` of the folder `dossier`, which leaves with them.
    void PrendreDans(const std::string& dossier, const std::vector<std::string>& noms);
    // The change holds once the file `fichier` (the caller creates it after Preparer) has left
    // its name: until then, whoever takes the change up again undoes it.
    void ConfirmerParNommage(const std::string& fichier);

    // Makes the working folder and writes the plan. False when a step fails (Erreur).
    bool Preparer();
    // Prepares when not done, then moves every file. False when a step fails: the change is then
    // undone, or, when undoing failed too, left to be taken up again (Restes names the folder).
    bool Appliquer();
    // The change holds: the old files go with the working folder. False when the folder could not
    // be removed (it is taken up again later; the change holds all the same).
    bool Confirmer();
    // Puts everything back as it was, removes the tied file, then the working folder. False when a
    // step failed: the working folder stays, to be taken up again (Restes).
    bool Annuler();

    // The path of the step that failed, and the system's errno for it.
    const std::string& Erreur() const { return m_Erreur; }
    int NumeroErreur() const { return m_NumeroErreur; }
    // The working folder left behind after a failure, else empty.
    const std::string& Restes() const { return m_Restes; }
    const std::string& DossierTravail() const { return m_Travail; }

    // Finishes or undoes every change of working folder <prefixe>.XXXXXX left by a process that
    // has ended. False when one could not be: dossierReste then names its folder (empty when the
    // folder of the prefix could not be listed), chemin and numero the step that failed.
    static bool Reprendre(const std::string& prefixe, std::string& dossierReste, std::string& chemin, int& numero);
    // The same for every working folder of `dossier` whose name starts with `debutNom` and ends in
    // ".<suffixe>.XXXXXX" for one of the suffixes.
    static bool ReprendreDossier(const std::string& dossier, const std::string& debutNom,
                                 const std::vector<std::string>& suffixes, std::string& dossierReste,
                                 std::string& chemin, int& numero);

    struct SPlan {
        std::string Source;                               // PrendreDans's folder
        std::vector<std::string> Ecartes;
        std::vector<std::pair<int, std::string>> Retires; // lot, path
        std::vector<std::string> Nouveaux;
        std::vector<std::pair<int, std::string>> Gardes;  // lot, folder
        std::string Fichier;                              // ConfirmerParNommage's file
        int Lots = 1;
    };

private:
    bool Echec(const std::string& chemin, int numero);
    // The end of Confirmer and Annuler: the folder let go, or kept as Restes when `fait` is false.
    bool Clore(bool fait, const std::string& chemin, int numero);
    bool CreerDossierTravail();
    void Liberer();

    std::string m_Prefixe;
    std::string m_Travail;
    int m_Verrou = -1;
    SPlan m_Plan;
    std::vector<std::string> m_Nouveaux;   // CheminNouveau's paths
    std::vector<std::pair<int, std::string>> m_Retires;
    bool m_Prepare = false;
    bool m_Applique = false;
    std::string m_Erreur;
    int m_NumeroErreur = 0;
    std::string m_Restes;
};
