#pragma once
// The calculation parameters of "Parametres.ini" (thresholds, stop criterion, engine settings),
// read here by the acoustic engine and by the interactive program alike, so that both work with
// the same values: one table of keys, defaults and bounds, one reading.
//
// The file is plain text (ASCII, code page 1252 or UTF-8, a UTF-8 byte-order mark at the start of
// a line skipped) of "KEY=value" lines, ended by "\r\n", "\n" or a lone "\r" as editors write
// them; blank lines and lines starting with "!" or "#" are comments, and what follows a number
// after a blank is ignored. A text of the file that a message quotes is shown as its user wrote
// it, in either encoding (TexteDeFichier). A key it does not give takes its default, the value
// the installation ships, and so does every key when there is no file at all. A file that is there
// but cannot be read (no permission, a folder at its name), one saved as UTF-16 or holding NUL
// bytes, a line that is not "KEY=value", a parameter's key given twice, or a value of one that
// is not a number, not a whole number where one is needed, or outside the range a real
// calculation can use, refuses the whole file. A key of no parameter (a misspelt one, in lower
// case) is not used: it is listed with its line for the user, and the file is read on.
#include <array>
#include <string>
#include <string_view>
#include <vector>

enum ParametreCalcul : int {
    PARAMETRE_SEUIL_DL2,
    PARAMETRE_SEUIL_TR,
    PARAMETRE_SEUIL_D2S,
    PARAMETRE_SEUIL_DN,
    PARAMETRE_CRITERE_ARRET,
    PARAMETRE_TEMPS_REVERB_SEUIL,
    PARAMETRE_TEMPS_AFFICHAGE,
    PARAMETRE_PROFONDEUR_DIFFRACTION,
    kNbParametresCalcul
};

struct SDefinitionParametre {
    const char* Cle;
    double Defaut;
    double Minimum, Maximum;  // both accepted
    bool Entier;              // a whole number of something
};

// The thresholds are how many dB below its starting energy a ray may fall: under 1 dB nothing is
// traced, past 120 dB the engine runs on for nothing. The criterion is added to them and asked of
// the residues. Diffraction multiplies the rays at each level, so only a few levels are usable.
inline constexpr std::array<SDefinitionParametre, kNbParametresCalcul> kDefinitionsParametres = {{
    {"SEUIL_CALCUL_DL2", 25.0, 1.0, 120.0, false},
    {"SEUIL_CALCUL_TR", 25.0, 1.0, 120.0, false},
    {"SEUIL_CALCUL_D2S", 30.0, 1.0, 120.0, false},
    {"SEUIL_CALCUL_DN", 30.0, 1.0, 120.0, false},
    {"CRITERE_ARRET_SOUS_SEUIL", 20.0, 0.0, 60.0, false},  // dB
    {"TEMPS_REVERB_SEUIL", 1.5, 0.1, 20.0, false},         // s
    {"TEMPS_AFFICHAGE", 2.0, 0.1, 3600.0, false},          // s between two progress lines
    {"PROFONDEUR_DIFFRACTION", 1.0, 0.0, 3.0, true},       // successive diffractions, 0 none
}};

// The parameter of a key, or -1 for a key of none. Letter case counts.
int IndiceParametre(std::string_view cle);

class CParametresCalcul {
public:
    // Every parameter at its default, as when there is no file.
    CParametresCalcul();

    // Reads the file. No file at that path gives the defaults.
    static CParametresCalcul Lire(const std::string& chemin);

    // Whether the file could be opened: false for no file, and for a folder or a file that
    // cannot be read at its name (those are refused).
    bool FichierOuvert() const { return m_FichierOuvert; }
    // Whether the file was refused; the values are then the defaults and must not be used.
    bool Refuse() const { return m_Refuse; }
    double Valeur(ParametreCalcul parametre) const { return m_Valeurs[parametre]; }

    // What went wrong, for the user. For a refused file: on its first line the reason, with its
    // line and key when it has them ("<error> - Ligne <n> - Cle <key>"), then where the file is
    // and what to do. For no file: where it was looked for and that the defaults are used. Empty
    // when the file was read and accepted.
    const std::string& Message() const { return m_Message; }

    // The lines of an accepted file whose key is of no parameter, in file order: the first
    // kClesInconnuesGardees of them (the key as program text, cut to kLongueurCleAffichee
    // characters), and how many there were in all.
    struct SCleInconnue {
        int Ligne = 0;
        std::string Cle;
    };
    static constexpr size_t kClesInconnuesGardees = 10;
    static constexpr size_t kLongueurCleAffichee = 60;
    const std::vector<SCleInconnue>& ClesInconnues() const { return m_ClesInconnues; }
    int NombreClesInconnues() const { return m_NombreClesInconnues; }

private:
    void Signaler(const std::string& chemin, const std::string& erreur, int ligne, const std::string& cle);

    std::array<double, kNbParametresCalcul> m_Valeurs{};
    bool m_FichierOuvert = false;
    bool m_Refuse = false;
    std::string m_Message;
    std::vector<SCleInconnue> m_ClesInconnues;
    int m_NombreClesInconnues = 0;
};
