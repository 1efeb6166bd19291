/*
 * Sizes the two spectra of a face material and passes the material through one line of the project
 * file. Lire starts at the number, so its caller must already have consumed the name that Ecrire
 * puts first.
 */
#include "model/CProprieteAcoustique.h"

#include <algorithm>

#include "model/CProjet.h"
#include "model/Enregistrement.h"
#include "model/TypesProjet.h"

namespace {

int NbCasProjet() { return ProjetCourant ? ProjetCourant->GetNbCas() : kNbBandesOctave; }

}  // namespace

CProprieteAcoustique::CProprieteAcoustique() : CProprieteAcoustique(NbCasProjet()) {}

// The clamp turns a negative n into empty spectra; cast to size_t directly, -1 would ask for an
// enormous vector.
CProprieteAcoustique::CProprieteAcoustique(int n)
    : m_Absorptions(static_cast<size_t>(std::max(n, 0)), 0.0),
      m_Transmissions(static_cast<size_t>(std::max(n, 0)), 0.0) {}

int CProprieteAcoustique::Ecrire(FILE* fichier) {
    std::fprintf(fichier, "%s\t", GetNom().c_str());
    std::fprintf(fichier, "%d\t", m_Numero);
    EcrireTexteEnregistrement(fichier, m_Libelle);
    EcrireReelsEnregistrement(fichier, m_Absorptions);
    EcrireReelsEnregistrement(fichier, m_Transmissions);
    std::fputs("\n", fichier);
    return 1;
}

int CProprieteAcoustique::Lire(FILE* fichier) {
    if (!LireEntierEnregistrement(fichier, m_Numero)) return -1;
    if (!LireTexteEnregistrement(fichier, m_Libelle)) return -1;
    if (!LireReelsEnregistrement(fichier, m_Absorptions)) return -1;
    if (!LireReelsEnregistrement(fichier, m_Transmissions)) return -1;
    return FinEnregistrement(fichier) ? 1 : -1;
}
