#pragma once
// The luminaire catalogue: a folder of the installation holding one small text file per
// luminaire, a template for light sources. Its name is <type>!<brand>!<model>!<reference>.lum
// (a name without four parts is a reference alone); its six lines:
//   label          the label given to sources made from it
//   curve          the curve file's name in the curves folder ("NAME.cg"), or "IoCos"
//   direct kind    interpolation of the lower half, 0 linear, 1 cosine, 2 axial ("%d")
//   indirect kind  interpolation of the upper half less 3, 0 to 2 ("%d")
//   length         of a rectangular source, 0 for a disc ("%lf")
//   width          of a rectangular source, the radius of a disc ("%lf")
// Texts are code page 1252; file names on disk are UTF-8.
#include <optional>
#include <string>
#include <vector>

// <root>/data/eclairage/luminaires/
std::string DossierLuminaires();
// <root>/data/eclairage/courbes/
std::string DossierCourbesLuminaires();
// Extension of the curve files of that folder.
inline constexpr const char* kExtensionCourbe = ".cg";

// What separates the parts of a luminaire file name.
inline constexpr char kSeparateurLuminaire = '!';
// The curve line of a luminaire that follows the Io.cos(theta) law.
inline constexpr const char* kCourbeIoCos = "IoCos";

// One luminaire of the folder, as listed: the four parts of its name, and the file itself, by
// which it is opened again.
struct SLigneLuminaire {
    std::string Type, Marque, Modele, Reference;   // code page 1252
    std::string Fichier;                           // the name on disk, without the folder
};

// The parts of a base name (without ".lum"): tokens between separators, runs of separators
// counting as one and leading ones skipped; tokens beyond the fourth ignored. With no fourth
// token the whole base name is the reference and the other parts are empty.
SLigneLuminaire DecouperNomLuminaire(const std::string& base);

// The luminaires of the folder: files whose extension is exactly ".lum" or ".LUM", in folder
// order. False when the folder cannot be read.
bool ListerFichiersLuminaires(const std::string& dossier, std::vector<SLigneLuminaire>& lignes);

// A part of a luminaire file name (type, brand, model or reference) that keeps the file in the
// catalogue and reads back as that part: not empty, neither "." nor "..", without "/", "\", the
// separator or a control character.
bool PartieNomLuminaireAcceptee(const std::string& partie);
// The text without the blanks and control characters around it.
std::string SansBlancsAutour(const std::string& texte);
// "type!brand!model!reference.lum"; the parts must be accepted.
std::string NomFichierLuminaire(const std::string& type, const std::string& marque, const std::string& modele,
                                const std::string& reference);

struct SLuminaire {
    std::string Libelle;
    std::string Courbe = kCourbeIoCos;   // a plain ".cg" file name, or kCourbeIoCos
    int InterpolationDirecte = 0;        // 0 to 2
    int InterpolationIndirecte = 0;      // 0 to 2: the TypeInterpolation of the upper half less 3
    double Longueur = 0;                 // not exactly 0: a rectangle
    double Largeur = 0;                  // the width of a rectangle, the radius of a disc

    bool EstIoCos() const { return Courbe == kCourbeIoCos; }
    bool EstRectangle() const { return Longueur != 0; }
    // The curve's volume name: the curve name without ".cg".
    std::string NomVolume() const;
};

// The curve line of a luminaire file that names a file of the curves folder: a name ending in
// ".cg" that could name a file there, and no path.
bool NomCourbeLuminaireAccepte(const std::string& courbe);

// A source label that the project file keeps on its line between tabs and the luminaire file on
// its first line: no tab, line end or NUL byte.
bool LibelleSourceAccepte(const std::string& libelle);
// A size that the file's six decimals keep apart from 0: 0 itself, or one that does not round to
// it (a rectangle's side written as "0.000000" would read back as a disc).
bool TailleLuminaireEcrivable(double taille);

// Reads a luminaire file; nothing when it cannot be opened or holds what a luminaire cannot:
// a label that is not accepted, a curve line that is neither "IoCos" nor an accepted curve name,
// a kind outside 0 to 2, a size that is not a finite number or that the file cannot write back.
std::optional<SLuminaire> LireFichierLuminaire(const std::string& chemin);
// Writes the luminaire in place of any file at the path, which stays whole when the write fails.
// False, with the reason in `erreur`, when the file cannot be written.
bool EcrireFichierLuminaire(const std::string& chemin, const SLuminaire& luminaire, std::string& erreur);
