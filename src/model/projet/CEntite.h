#pragma once
// The root of every object of the project model, the table of kind codes, the parsing of entity
// names and the per-kind counters from which fresh numbers are drawn.
//
// An entity's name is its kind text followed by its number ("soa12", "plsr3"); records of the
// project and group files start with it and refer to one another by it. No kind text contains a
// digit, which is what makes a name parsable back into kind and number.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Kind number of a concrete entity class: the index of its text in TableTypesEntites.
enum TypeEntite : uint8_t {
    TYPE_INCONNU = 0,                              // "???": no kind
    TYPE_BATIMENT_CONTOUR = 1,                     // "bar"
    TYPE_BATIMENT_CUBIQUE = 2,                     // "bac"
    TYPE_BATIMENT_SHED = 3,                        // "bas"
    TYPE_CELLULE_ACOUSTIQUE = 4,                   // "cea"
    TYPE_CELLULE_ECLAIRAGE = 5,                    // "cee"
    TYPE_ENCOMBREMENT_ACOUSTIQUE = 6,              // "ea"
    TYPE_GROUPE = 7,                               // "gr"
    TYPE_GROUPE_DISSOCIABLE = 8,                   // "grd"
    TYPE_GROUPE_PROFILE = 9,                       // "grp"
    TYPE_GROUPE_PROFILE_ARC = 10,                  // "grpa"
    TYPE_GROUPE_PROFILE_CERCLE = 11,               // "grpc"
    TYPE_GROUPE_PROFILE_COURBE = 12,               // "grpo"
    TYPE_GROUPE_PUITS_DE_LUMIERE_CHEMINEE = 13,    // "grpdlc"
    TYPE_GROUPE_PUITS_DE_LUMIERE_DEUX_PANS = 14,   // "grpdld"
    TYPE_GROUPE_VOLUME = 15,                       // "grv"
    TYPE_LOCALISATION = 16,                        // "loc"
    TYPE_NIVEAUX_ECLAIRAGE = 17,                   // "nive"
    TYPE_PLAN = 18,                                // "pl": faces of volumes, profiles and skylights
    TYPE_PLAN_DU_LOCAL = 19,                       // "ploc"
    TYPE_PLAN_ECRAN_CIRCULAIRE = 20,               // "plec"
    TYPE_PLAN_ECRAN_CYLINDRIQUE = 21,              // "pley"
    TYPE_PLAN_ECRAN_RECTANGULAIRE = 22,            // "pler"
    TYPE_PLAN_ECRAN_TRAPEZOIDAL = 23,              // "plez"
    TYPE_PLAN_ECRAN_TRIANGULAIRE = 24,             // "plet"
    TYPE_PLAN_SURFACE = 25,                        // "pls"
    TYPE_PLAN_SURFACE_CIRCULAIRE = 26,             // "plsc"
    TYPE_PLAN_SURFACE_RECTANGULAIRE = 27,          // "plsr"
    TYPE_PLAN_SURFACE_RECTANGULAIRE_FENETRE = 28,  // "plsrf"
    TYPE_PLAN_SURFACE_TRAPEZOIDALE = 29,           // "plsz"
    TYPE_PROJET = 30,                              // "pj"
    TYPE_PROPRIETE_ACOUSTIQUE = 31,                // "pra"
    TYPE_PROPRIETE_ECLAIRAGE = 32,                 // "pre"
    TYPE_SOURCE_ACOUSTIQUE = 33,                   // "soa"
    TYPE_SOURCE_ECLAIRAGE = 34,                    // "soe"
    TYPE_SOURCE_ECLAIRAGE_CIRCULAIRE = 35,         // "soec"
    TYPE_SOURCE_ECLAIRAGE_RECTANGULAIRE = 36,      // "soer"
    TYPE_TYPE_SOURCE_ACOUSTIQUE = 37,              // "tsa"
    TYPE_VOLUME_PHOTOMETRIQUE = 38,                // "vp"
    TYPE_ZONE_DE_DECROISSANCE = 39,                // "zd"
    TYPE_CALCUL_TR = 40,                           // "tr"
    TYPE_CALCUL_D2S = 41,                          // "dss"
    TYPE_CALCUL_DN = 42,                           // "dn", also read from "sti"
    TYPE_BRUIT_DE_FOND = 43,                       // "bdf"
    TYPE_BRUIT_DE_PAROLE = 44,                     // "bdp"
};

inline constexpr int kNbTypesEntites = 45;

// Kind-code texts, indexed by TypeEntite.
inline constexpr const char* TableTypesEntites[kNbTypesEntites] = {
    "???",  "bar",  "bac",  "bas",    "cea",    "cee",  "ea",   "gr",   "grd",  "grp",
    "grpa", "grpc", "grpo", "grpdlc", "grpdld", "grv",  "loc",  "nive", "pl",   "ploc",
    "plec", "pley", "pler", "plez",   "plet",   "pls",  "plsc", "plsr", "plsrf", "plsz",
    "pj",   "pra",  "pre",  "soa",    "soe",    "soec", "soer", "tsa",  "vp",   "zd",
    "tr",   "dss",  "dn",   "bdf",    "bdp",
};

// The kind of a kind text, compared with regard to case; "sti" is read as TYPE_CALCUL_DN.
// TYPE_INCONNU for "???" and for any text that is not in the table.
TypeEntite TypeDepuisCode(std::string_view code);

// Splits a name into its kind text (everything before the first decimal digit) and its number
// (the leading digits from there; 0 when there are none). A digit string beyond the range of int,
// which only a damaged file can hold, gives INT_MAX rather than an undefined value.
void DecomposerNom(std::string_view nom, std::string& code, int& numero);

// Root of every model object. It holds the entity number, unique per kind within a project;
// 0 means not numbered yet.
class CEntite {
public:
    CEntite() = default;
    virtual ~CEntite() = default;

    // Writes the entity as one tab-separated record beginning with its name; 1 on success.
    virtual int Ecrire(FILE* fichier) = 0;
    // Reads the rest of the record (the caller has read the name); anything but 1 abandons the load.
    virtual int Lire(FILE* fichier) = 0;
    virtual TypeEntite GetTypeEntite() const = 0;
    // False when the entity in its present state cannot take part in the project's calculation.
    virtual bool EstCalculable() const { return true; }

    int GetNumeroEntite() const { return m_Numero; }
    void SetNumeroEntite(int numero) { m_Numero = numero; }

    // Kind text followed by the number: "plsr3", or "plsr0" before the entity is numbered.
    std::string GetNom() const;
    // The kind text, a pointer into TableTypesEntites ("???" for a kind outside the table).
    const char* GetCodeType() const;

protected:
    // A copy is a new entity: it starts unnumbered and is numbered when it enters a project.
    CEntite(const CEntite&) : m_Numero(0) {}
    // Assigning contents does not rename: the target keeps its own number.
    CEntite& operator=(const CEntite&) { return *this; }

private:
    int m_Numero = 0;
};

// Per-kind counters, one row per project index: 0 the project open in the main window, 1 the
// temporary project of a group import. Each holds the highest number given so far in its kind.
// With an index or kind outside the table these functions do nothing: neither the entity nor
// any counter changes.
inline constexpr int kNbIndexProjets = 2;

// Sets every counter of the project's row to 0 (the project's constructor and the renumbering
// after a load do this).
void RemettreCompteursAZero(int indexProjet);
// Fresh number: an entity numbered 0 takes its kind's counter + 1, which becomes the counter.
// A numbered entity keeps its number and the counter is untouched. A counter that has reached
// INT_MAX (only an absurd number adopted from a file gets it there) gives no further number: the
// entity stays at 0.
void NumeroterEntite(CEntite& entite, int indexProjet);
// Adopted number: the entity takes numero (from the entity it replaces, or from its name in a
// file) and its kind's counter is raised to numero when it was lower; it is never lowered.
void AdopterNumero(CEntite& entite, int numero, int indexProjet);
// The counter of a kind in a project's row; 0 for an index or kind outside the table.
int CompteurEntites(int indexProjet, TypeEntite type);
