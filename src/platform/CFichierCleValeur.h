#pragma once
// A text file of key = value lines read into a table of 997 hashed buckets, each a chain of
// entries. The UI texts load their file into such a table; it is filled only by Charger and only
// read afterwards. Threads that share a table look texts up with Chaine, which changes nothing:
// LireChaine and LireReel record their failures in the table.
#include <array>
#include <memory>
#include <string>
#include <string_view>

// How a value was written in the file, and so how it is stored.
enum TypeValeur : unsigned char {
    VALEUR_BOOLEEN = 1,  // VRAI or FAUX
    VALEUR_CHAINE = 2,   // a text between double quotes, escapes resolved
    VALEUR_ENTIER = 3,   // a number without a decimal point, 32 bits
    VALEUR_REEL = 4,     // a number with a decimal point
};

class CFichierCleValeur {
public:
    CFichierCleValeur();
    ~CFichierCleValeur();
    CFichierCleValeur(const CFichierCleValeur&) = delete;
    CFichierCleValeur& operator=(const CFichierCleValeur&) = delete;

    // Adds the entries of the file to the table. False at the first error, with DerniereErreur
    // and NumeroLigne set; the entries of earlier lines stay. The table is not emptied first, so
    // a key already loaded from another file is a duplicate.
    bool Charger(const std::string& chemin);

    // Lines read by the last load; the failing line after an error, 0 when the file did not open.
    int NumeroLigne() const { return m_NumeroLigne; }
    // The text of the last failure of a load or a look-up; a later success leaves it.
    const std::string& DerniereErreur() const { return m_DerniereErreur; }

    // The text of a string entry. False, texte unchanged, when the key is unknown or its value
    // is not a string.
    bool LireChaine(const std::string& cle, std::string& texte);
    // The text of a string entry, or null, the table left as it is.
    const std::string* Chaine(const std::string& cle) const;
    // The value of a real entry, or of an integer entry as a real. False, valeur unchanged,
    // when the key is unknown or its value is neither.
    bool LireReel(const std::string& cle, double& valeur);

private:
    struct SCleValeur;

    // One line (without its line end) into its key, type and value text. commentaire is set for a
    // blank or comment line, which has no key. False with the error text set on a syntax error.
    bool AnalyserLigne(std::string_view ligne, std::string& cle, TypeValeur& type,
                       std::string& valeur, bool& commentaire);
    const SCleValeur* Chercher(std::string_view cle) const;
    // Converts the value text to the type and puts the entry at the head of its bucket.
    void Ajouter(std::string cle, TypeValeur type, std::string_view valeur);
    static int Hacher(std::string_view cle);

    bool Erreur(std::string texte);

    static constexpr int kNombreSeaux = 997;
    std::array<std::unique_ptr<SCleValeur>, kNombreSeaux> m_Seaux;
    int m_NumeroLigne = 0;
    std::string m_DerniereErreur;
};
