#pragma once
// The library of optical materials: a folder of the installation holding one small text file per
// reusable material, named after its label with the extension ".pop":
//   label            the whole first line
//   reflection       real ("%lf")
//   reflection type  1 specular, 2 diffuse (not the 0 / 1 of a project's material)
//   transmission     real
// A library material has no cell counts and no number: those belong to the project's materials.
// Names are compared without regard to letter case, as the folder was on the system the files
// come from.
#include <QStringList>
#include <optional>
#include <string>

// <root>/data/eclairage/materiaux/
std::string DossierMateriauxOptiques();

// What a library file holds; a field that could not be read is empty.
struct SMateriauOptique {
    std::string Libelle;                   // code page 1252
    std::optional<double> Reflexion;
    std::optional<double> TypeReflexion;   // 1 specular, 2 diffuse; another value is kept as read
    std::optional<double> Transmission;
};

// The materials of the folder, by their file names in upper case without the extension ("BETON"
// for beton.pop), in folder order. False when the folder cannot be read.
bool ListerMateriauxOptiques(const std::string& dossier, QStringList& noms);

// Reads the material listed as `nom`; nothing when no such file can be opened.
std::optional<SMateriauOptique> LireMateriauOptique(const std::string& dossier, const QString& nom);

// A label that can name a library file: not empty, neither "." nor "..", and without "/", "\"
// or a control character, so that the file stays in the library.
bool LibelleMateriauOptiqueAccepte(const std::string& libelle);

// Writes the material to <label>.pop, in place of the file of that name in any letter case. The
// label must be accepted; reflection and transmission are written with six decimals, the type
// as 1 or 2. False, with the reason in `erreur`, when the file cannot be written (any old file
// is then left as it was).
bool EcrireMateriauOptique(const std::string& dossier, const std::string& libelle, double reflexion, bool diffus,
                           double transmission, std::string& erreur);
