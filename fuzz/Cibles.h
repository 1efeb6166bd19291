#pragma once
// The bodies of the fuzzing targets: each hands one input to a reader of outside input the way
// the programs do, and returns when the reader refused or accepted it. A fault shows as a crash,
// a sanitizer report, or abort() where a property breaks (a project saved, opened and saved again
// must give the same bytes). The libFuzzer entries (fuzz_<nom>.cpp) and the regression test over
// tests/fixtures/fuzz/<nom>/ call the same bodies.
//
// Each body starts from a clean process state and works in a temporary folder of the process,
// emptied before each input when the body writes more than its input, so that an input gives the
// same run whatever ran before it.
//
// A reader has a target of its own that only reads (refuses or accepts, nothing after), so that
// the fuzzer runs thousands of inputs a second through it; the properties that need a save, a
// second load or the engine are other targets over the same seeds.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace fuzz {

using Corps = void (*)(const uint8_t* donnees, size_t taille);

struct SCible {
    const char* Nom;   // the folder of its fixtures and seeds
    Corps Executer;
};

// The project file: load, and the project closed.
void Projet(const uint8_t* donnees, size_t taille);
// The project file: load; a loaded project must save, open again and save again to the same
// bytes; the engine input written from it (when the calculation checks pass) must read in the
// engine without a read error.
void ProjetAllerRetour(const uint8_t* donnees, size_t taille);
// The same after an edit the first byte picks ((byte - '0') modulo 6): 0 the building replaced
// by a box of its extents, as the building dialog makes it; 1 to 5 one entity of each kind made
// a group, exported, imported and placed with the scale factors 0, 1e-7, 0.5, 2 or 1 0.5 2 through
// the checks of the placement window, and taken in when they pass.
void ProjetEdition(const uint8_t* donnees, size_t taille);
// A group file imported into a small open project (read, not integrated). The project is loaded
// once for every input: an import leaves it as it was.
void Groupe(const uint8_t* donnees, size_t taille);
// A group file imported into a small open project, integrated, and the project saved and opened
// again.
void GroupeIntegration(const uint8_t* donnees, size_t taille);
// The engine's reader on an engine input.
void EntreeMoteur(const uint8_t* donnees, size_t taille);
// The lighting engine's readers on the files of a working folder: the first byte 'n' for a
// natural run (Naturel.dat, Divers.dat, Surface.dat, Surface_exterieur.dat), anything else for an
// artificial one (Surface.dat, Source.dat, Courbe.dat, Divers.dat); the rest is cut into those
// files at each line "=====", the parts after them being the curve files tmp/c1.cg, tmp/c2.cg...
void EntreeEclairage(const uint8_t* donnees, size_t taille);
// A whole engine run on an engine input, at most a few rays per source.
void Moteur(const uint8_t* donnees, size_t taille);
// A key = value file, through the program's table and the engine parameters' reader.
void CleValeur(const uint8_t* donnees, size_t taille);
// The checked formatter. The first line lists the arguments, one letter each (i an integer,
// r a real, s a text, others ignored); the rest is the format.
void Formateur(const uint8_t* donnees, size_t taille);
// Joinwell's merges. The first byte picks the merge ('d' the inputs, 'p' the plane impacts,
// 'c' the cell impacts, else the contributions and listings); the rest is cut into part files
// at each line "=====" ('r' and the others: ".sou" and ".res" of part 1, then of part 2...).
void Fusion(const uint8_t* donnees, size_t taille);
// The manager's state file: restored, saved, restored and saved again to the same bytes.
void EtatGestionnaire(const uint8_t* donnees, size_t taille);
// A queue file imported by the manager.
void FileGestionnaire(const uint8_t* donnees, size_t taille);
// The plan of a working folder left beside a project: read, written and read again to the same
// plan, then taken up; nothing outside the project's folder changes.
void PlanChangement(const uint8_t* donnees, size_t taille);
// The result readers on a sample project. The first byte picks the reader ((byte - '0') modulo 7:
// propagation, decay, decay entered, cases, cases entered, mean Tr, absorptions); the rest is the file.
void Resultats(const uint8_t* donnees, size_t taille);
// The reference database. The first byte picks the file ((byte - '0') modulo 4: materials, source types,
// background noises, speech noises); the rest is the file.
void BaseReference(const uint8_t* donnees, size_t taille);
// The readers below take the file as it is. Those of map and listing files read it for the
// sample atelier.hvn (three map cells, two sources, octave bands), loaded once for every input.
// The manual map (".car").
void CartographieSaisie(const uint8_t* donnees, size_t taille);
// An imported map (the engine's per-source levels).
void CartographieImportee(const uint8_t* donnees, size_t taille);
// The residues of an engine listing.
void Residus(const uint8_t* donnees, size_t taille);
// A photometric curve file (".cg").
void CourbePhotometrique(const uint8_t* donnees, size_t taille);
// A building contour file (".bar"), read, written and read again.
void Contour(const uint8_t* donnees, size_t taille);
// The palette file.
void Palette(const uint8_t* donnees, size_t taille);
// An RTF report continued: it opens, closes, and keeps what it held before its final brace.
void RapportRtf(const uint8_t* donnees, size_t taille);
// A file of the optical materials' library (".pop").
void MateriauOptique(const uint8_t* donnees, size_t taille);
// A luminaire file of the catalogue (".lum"); an accepted one is written and read back the same.
void Luminaire(const uint8_t* donnees, size_t taille);
// The city list of the site location dialog ("Villes.txt").
void Villes(const uint8_t* donnees, size_t taille);
// The artificial-lighting results ("Eclairmt.dat") read into the lit sample eclairage_artificiel.hvn,
// loaded once. The first byte picks the map kind ((byte - '0') modulo 6); the rest is the file. A
// refused file must leave every grid as it was.
void ResultatsEclairage(const uint8_t* donnees, size_t taille);
void ResultatsEclairageNaturel(const uint8_t* donnees, size_t taille);

// Every target, by name.
std::span<const SCible> Cibles();

}  // namespace fuzz
