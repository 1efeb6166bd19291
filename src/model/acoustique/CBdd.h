#pragma once
// The acoustic reference database: the ready-made materials, source types, background noises and
// speech noises the user picks from and adds to. Each list lives in its own file of the
// installation's "data/acoustique" folder (bdd_mat.txt, bdd_sour.txt, bdd_bdf.txt, bdd_bdp.txt);
// every value is per octave band, 125 to 8000 Hz, whatever the project's analysis.
//
// One instance per process. The database owns every element of its lists: an element handed out
// by a getter stays valid only until its list is next emptied or reloaded.
//
// A load that fails keeps the elements read before the failing line and remembers that its list
// is incomplete: that list is then never written back (its file would lose the lines not read)
// until a later load of it succeeds. Every failure leaves a text for the window to show, with the
// file and, for a malformed line, its number.
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class CBruitDeFond;
class CBruitDeParole;
class CProprieteAcoustique;
class CTypeSourceAcoustique;

class CBdd {
public:
    // The longest label of each file; the adders refuse a longer one, so that what is written loads again.
    static constexpr std::size_t kLongueurMaxLibelleMateriau = 513;
    static constexpr std::size_t kLongueurMaxLibelleTypeSource = 741;
    static constexpr std::size_t kLongueurMaxLibelleBruit = 521;

    // The single instance, created empty on the first call.
    static CBdd* Instance();
    // Deletes the instance and every element; the next Instance() starts empty.
    static void Liberer();

    int GetNbMateriaux() const;
    int GetNbTypesSource() const;
    int GetNbBruitsDeFond() const;
    int GetNbBruitsDeParole() const;
    // The element at that 0-based index; null when the index is out of range.
    CProprieteAcoustique* GetMateriau(int indice) const;
    CTypeSourceAcoustique* GetTypeSource(int indice) const;
    CBruitDeFond* GetBruitDeFond(int indice) const;
    CBruitDeParole* GetBruitDeParole(int indice) const;
    // The first speech noise, the reference spectrum of the D2S and STI computations; null when none.
    CBruitDeParole* GetBruitDeParoleReference() const;
    // The third speech noise, preselected by the DN and STI windows; null when there are fewer than three.
    CBruitDeParole* GetBruitDeParoleDefaut() const;

    // Takes the element and answers 1; -1, leaving it to the caller, when it is null, its label is
    // already in the list (compared byte for byte), empty, longer than the file's limit or holds a
    // tab or a line end, or when it could not be written so that it loads again (not 7 finite
    // values per spectrum; a directive type without exactly 7 lobe lists).
    int AjouterMateriau(CProprieteAcoustique* materiau);
    int AjouterTypeSource(CTypeSourceAcoustique* type);
    int AjouterBruitDeFond(CBruitDeFond* bruit);
    int AjouterBruitDeParole(CBruitDeParole* bruit);

    // Delete every element of the list.
    void ViderMateriaux();
    void ViderTypesSource();
    void ViderBruitsDeFond();
    void ViderBruitsDeParole();

    // Empty the list, then read the file into it: 1 when the whole file was read, -1 otherwise
    // (the elements before the failing line stay). A label already in the list is not added but
    // still counts in the numbering of materials and source types (the n-th record is number n).
    // An empty source-type file is an empty list; an empty file of the other three fails.
    int LireMateriaux(const std::string& chemin);
    int LireTypesSource(const std::string& chemin);
    int LireBruitsDeFond(const std::string& chemin);
    int LireBruitsDeParole(const std::string& chemin);

    // Rewrite the file from the list, through a temporary file renamed over it, so that a failed
    // write leaves the old file: 1 when written, -1 when it failed or was refused because the
    // list did not load whole. Writing an empty source-type list does nothing (answers 1).
    int EcrireMateriaux(const std::string& chemin);
    int EcrireTypesSource(const std::string& chemin);
    int EcrireBruitsDeFond(const std::string& chemin);
    int EcrireBruitsDeParole(const std::string& chemin);

    // The failure of the last read or write, for the window to show; empty after a success.
    const std::string& GetErreur() const { return m_Erreur; }
    // The line of the file where that failure was found, counted from 1; 0 when it is not a line.
    int GetLigneErreur() const { return m_LigneErreur; }

private:
    friend struct std::default_delete<CBdd>;
    CBdd();
    ~CBdd();

    // Starts a read or a write: forgets the last failure.
    void DebuterOperation();
    // Keeps the failure for the window and answers -1.
    int Echouer(std::string erreur, int ligne = 0);
    // Writes the file through a temporary one; refused while the list is incomplete.
    int EcrireFichier(const std::string& chemin, bool listeIncomplete, void (*ecrireLignes)(const CBdd&, FILE*));

    std::vector<std::unique_ptr<CProprieteAcoustique>> m_Materiaux;
    std::vector<std::unique_ptr<CTypeSourceAcoustique>> m_TypesSource;
    std::vector<std::unique_ptr<CBruitDeFond>> m_BruitsDeFond;
    std::vector<std::unique_ptr<CBruitDeParole>> m_BruitsDeParole;

    // A list whose last load failed with lines left unread; it is not written back.
    bool m_MateriauxIncomplets = false;
    bool m_TypesSourceIncomplets = false;
    bool m_BruitsDeFondIncomplets = false;
    bool m_BruitsDeParoleIncomplets = false;

    std::string m_Erreur;
    int m_LigneErreur = 0;
};
