#pragma once
// The texts that tell the user why a launch, a take-up of a change left half-done or a save was
// refused.
#include <string>
#include <vector>

struct SRefusLancement;

// The message that tells the user why a launch did not queue, or why a change left half-done
// could not be taken up again.
std::string TexteRefusLancement(const SRefusLancement& refus);
// The folder's lock file at `chemin`, which this user may neither open nor replace, said by the
// message `cle` (its path, its rights, then its owner, who can open it to the others).
std::string TexteVerrouInaccessible(const char* cle, const std::string& chemin);
// The folder `dossier` whose lock could not be had (`erreur`: EWOULDBLOCK or kNomVerrouTenu),
// when this computer's lock of it is held by no change of ours or by a process that cannot be
// told: the message `cleProgramme` (that program, its pid, then the folder: the holder comes
// first, so that a text cut short, as a grid's cell shows it, still names it) or `cleInconnu`
// (the folder). Empty when a change of ours holds it.
std::string TexteNomVerrouTenu(const char* cleProgramme, const char* cleInconnu, const std::string& dossier, int erreur);
// The same for ReprendreLancements: one message for all it could not take up, the first few told
// in full and the others counted.
std::string TexteRepriseImpossible(const std::vector<SRefusLancement>& restes);

// The folder's lock file when the refusal `erreur` of VerrouillerDossier came from what stands at
// its name, not a regular file (a link, a folder...); empty otherwise.
std::string VerrouNonFichier(const std::string& dossier, int erreur);
// That lock file, said by the message `cle`: its path, then what it is (after "c'est").
std::string TexteVerrouNonFichier(const char* cle, const std::string& chemin);
// Why the project could not be saved at `chemin` (erreurVerrou: VerrouillerDossier's answer for
// its folder, 0 when taken): the folder's lock held (EWOULDBLOCK, kNomVerrouTenu), naming the
// program that holds it when not one of ours; what stands at the name of the folder's lock file
// when not a regular file, or at the project's when not a file this user may replace, with the way
// out; else only that it was not saved.
std::string TexteEnregistrementRefuse(const std::string& chemin, int erreurVerrou);
