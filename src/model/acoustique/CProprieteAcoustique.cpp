/*
 * Holds the absorption and transmission spectra of one face material and converts between them,
 * text records and decibels. Both spectra get the same length at construction, and the indexed
 * accessors tolerate an index outside it. Two materials are compared through their losses in dB,
 * whereas validation works on the raw coefficients. The coefficient setters store whatever they
 * are given; admissibility is judged only when ValeursValides is called.
 */
#include "model/acoustique/CProprieteAcoustique.h"

#include <algorithm>
#include <cmath>

#include "model/projet/CProjet.h"
#include "model/projet/Enregistrement.h"
#include "model/projet/TypesProjet.h"

namespace {

int NbCasProjet() { return ProjetCourant ? ProjetCourant->GetNbCas() : kNbBandesOctave; }

// Two losses closer than this are the same transmission.
constexpr double kToleranceAffaiblissement = 0.005;

bool DansSpectre(const std::vector<double>& spectre, int i) {
    return i >= 0 && static_cast<size_t>(i) < spectre.size();
}

// 0 <= x <= 1, false for a value that is not a number.
bool EntreZeroEtUn(double x) { return x >= 0.0 && x <= 1.0; }

}  // namespace

double TransmissionEnAffaiblissement(double tau) {
    // Written so that a tau that is not a number also gives "no transmission".
    if (!(tau > 0.0)) return kAffaiblissementAucuneTransmission;
    // A tau of 0.01 gives 20 dB; a tau above 1 would give a negative loss.
    return -10.0 * std::log10(tau);
}

double AffaiblissementEnTransmission(double affaiblissement) {
    // The negated test also catches NaN, for which every ordered comparison is false. Below the
    // limit, 30 dB gives 0.001.
    if (!(affaiblissement < kAffaiblissementAucuneTransmission)) return 0.0;
    return std::pow(10.0, -0.1 * affaiblissement);
}

CProprieteAcoustique::CProprieteAcoustique() : CProprieteAcoustique(NbCasProjet()) {}

CProprieteAcoustique::CProprieteAcoustique(int n)
    : m_Absorptions(static_cast<size_t>(std::max(n, 0)), 0.0),
      m_Transmissions(static_cast<size_t>(std::max(n, 0)), 0.0) {}

int CProprieteAcoustique::SetLibelle(const std::string& libelle) {
    if (libelle.find_first_of("\t\r\n") != std::string::npos) return -1;
    m_Libelle = libelle;
    return 1;
}

double CProprieteAcoustique::GetAbsorption(int i) const {
    return DansSpectre(m_Absorptions, i) ? m_Absorptions[static_cast<size_t>(i)] : 0.0;
}

void CProprieteAcoustique::SetAbsorption(int i, double alpha) {
    if (DansSpectre(m_Absorptions, i)) m_Absorptions[static_cast<size_t>(i)] = alpha;
}

double CProprieteAcoustique::GetTransmission(int i) const {
    return DansSpectre(m_Transmissions, i) ? m_Transmissions[static_cast<size_t>(i)] : 0.0;
}

void CProprieteAcoustique::SetTransmission(int i, double tau) {
    if (DansSpectre(m_Transmissions, i)) m_Transmissions[static_cast<size_t>(i)] = tau;
}

int CProprieteAcoustique::MemeTransmission(const CProprieteAcoustique& autre) const {
    const int n = static_cast<int>(m_Absorptions.size());
    // A band missing from the other property reads as tau 0, hence 999 dB. Taus of 0.01 and
    // 0.01001 differ by about 0.0043 dB and count as the same.
    for (int i = 0; i < n; ++i) {
        // 999 on both sides (no transmission) is a difference of 0.
        if (std::abs(GetAffaiblissement(i) - autre.GetAffaiblissement(i)) > kToleranceAffaiblissement) return 0;
    }
    return 1;
}

bool CProprieteAcoustique::ValeursValides(bool avecTransmission) const {
    for (double alpha : m_Absorptions) {
        if (!EntreZeroEtUn(alpha)) return false;
    }
    if (!avecTransmission) return true;
    // Must come before the loops below, which index the transmissions by the absorption count.
    if (m_Transmissions.size() < m_Absorptions.size()) return false;
    for (size_t i = 0; i < m_Absorptions.size(); ++i) {
        if (!EntreZeroEtUn(m_Transmissions[i])) return false;
    }
    for (size_t i = 0; i < m_Absorptions.size(); ++i) {
        // A face cannot absorb and transmit more energy than it receives: 0.7 with 0.4 gives 1.1
        // and is refused.
        if (!EntreZeroEtUn(m_Absorptions[i] + m_Transmissions[i])) return false;
    }
    return true;
}

int CProprieteAcoustique::Ecrire(FILE* fichier) {
    std::fprintf(fichier, "%s\t", GetNom().c_str());
    std::fprintf(fichier, "%d\t", m_Numero);
    EcrireTexteEnregistrement(fichier, m_Libelle);
    EcrireReelsEnregistrement(fichier, m_Absorptions);
    EcrireReelsEnregistrement(fichier, m_Transmissions);
    std::fputs("\n", fichier);
    return 1;
}

// The fields go straight into the members, in the order Ecrire wrote them, so after -1 the
// property can already hold part of the record.
int CProprieteAcoustique::Lire(FILE* fichier) {
    if (!LireEntierEnregistrement(fichier, m_Numero)) return -1;
    if (!LireTexteEnregistrement(fichier, m_Libelle)) return -1;
    if (!LireReelsEnregistrement(fichier, m_Absorptions)) return -1;
    if (!LireReelsEnregistrement(fichier, m_Transmissions)) return -1;
    return FinEnregistrement(fichier) ? 1 : -1;
}
