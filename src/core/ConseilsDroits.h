#pragma once
// What a message about a file or folder this user may not change advises: only what the user can
// do there, told from the disk (the owner, the folder's sticky bit, a file system mounted
// read-only), never a step the system would refuse them.
#include <optional>
#include <string>
#include <sys/types.h>

#include "core/CLangue.h"

// The facts of the disk about a file or folder this user was refused.
struct SFaitsDroits {
    int Erreur = 0;                    // the refusal's errno (EROFS: a read-only file system)
    bool MontageLectureSeule = false;  // its file system is mounted read-only (statvfs)
    uid_t Proprietaire = 0;
    uid_t Moi = 0;                     // this user (effective)
    bool EcritureDossier = false;      // this user may write in the folder that holds it
    bool DossierCollant = false;       // that folder has the sticky bit
    uid_t ProprietaireDossier = 0;
    bool ProprietaireConnu = true;     // false: the file could not be looked at (Proprietaire says nothing)
    bool operator==(const SFaitsDroits&) const = default;
};

// The facts of `chemin`, refused to this user with `erreur`.
SFaitsDroits FaitsDroits(const std::string& chemin, int erreur);

// What a user refused the writing of a file or folder can do about it.
enum class RemedeEcriture {
    SeDonnerLeDroit,   // it is theirs (or they are root), or its owner is not known: they may change its rights
    DemanderAuProprietaire,   // another user's: its owner may change them
    AucunSurCeDisque,  // its file system is read-only: nobody may write there
};
RemedeEcriture ChoisirRemedeEcriture(const SFaitsDroits& faits);

// Whether this user may delete the file: they may write in its folder, and where the folder has
// the sticky bit, the file (when its owner is known) or the folder is theirs (or they are root).
bool Supprimable(const SFaitsDroits& faits);

// The owner of the regular file at `chemin` when its folder's sticky bit alone keeps this user from
// replacing, moving or deleting it (they may write in the folder, the file is another's and the
// folder is not theirs): what a shared project folder does to a project another member saved.
// Nothing otherwise.
std::optional<uid_t> ProprietaireSeulRemplace(const std::string& chemin);

// The owner's name, as messages give it.
std::string NomProprietaire(uid_t proprietaire);

// The message `cle` about `chemin`, which this user may not write (refused with `erreur`), in the
// form that advises what they can do: `cle` itself (give themselves the right), cle +
// "_PROPRIETAIRE" (ask its owner, whose name follows the arguments) or cle + "_LECTURE_SEULE".
template <typename... Arguments>
std::string TexteEcritureRefusee(const std::string& cle, const std::string& chemin, int erreur,
                                 const Arguments&... arguments) {
    const SFaitsDroits faits = FaitsDroits(chemin, erreur);
    switch (ChoisirRemedeEcriture(faits)) {
    case RemedeEcriture::DemanderAuProprietaire:
        return Texte(cle + "_PROPRIETAIRE", arguments..., NomProprietaire(faits.Proprietaire));
    case RemedeEcriture::AucunSurCeDisque: return Texte(cle + "_LECTURE_SEULE", arguments...);
    case RemedeEcriture::SeDonnerLeDroit: break;
    }
    return Texte(cle, arguments...);
}
