#pragma once
// What the target bodies share: the process's temporary folder, files in it, and the clean state
// each input starts from.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CProjet;

namespace fuzz {

// The process's own temporary folder, emptied: "<tmp>/halvane-fuzz-<pid>/" (removed at exit).
const std::string& DossierVide();
// A path inside that folder (which exists, emptied or not: a reader alone only needs its input
// file written again).
std::string Chemin(const std::string& nom);
// Writes the bytes to a file of the temporary folder; its path.
std::string EcrireFichier(const std::string& nom, std::string_view octets);
std::string EcrireFichier(const std::string& nom, const uint8_t* donnees, size_t taille);
// The parts of an input cut at each line that reads "=====" (each part keeps its last line end).
std::vector<std::string_view> PartiesSeparees(std::string_view texte);
// The file's bytes; empty when it cannot be read.
std::string LireOctets(const std::string& chemin);
// The model's process state made clean (entity counters, receiver cell sizes, no current project,
// no reference database), the program's UI texts loaded, and silent scripted window services in
// place of the real ones (a question is answered as cancelled).
void EtatPropre();
// The project of the source tree at that relative path, loaded (a failure aborts).
std::unique_ptr<CProjet> OuvrirProjet(const std::string& relatif);
// Silent scripted window services that heard nothing yet (EtatPropre's part for a body that
// keeps the rest of the process state).
void ServicesPropres();
// Prints the reason and aborts: how a broken property shows to the fuzzer.
[[noreturn]] void Echec(const std::string& raison);

// A run of the engine inside this process; its code (0 a normal end, else the exit code).
// lectureSeule: only the input reader, not the trace.
int ExecuterMoteurInterne(const std::string& calcul, bool lectureSeule);

}  // namespace fuzz
