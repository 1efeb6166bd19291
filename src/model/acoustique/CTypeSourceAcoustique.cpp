/*
 * Holds one emission spectrum and its optional directivity lobes, and saves or loads them as one
 * tab-separated line. Ecrire and Lire mirror each other field by field, so a change to one needs
 * the same change in the other. Neither the number of levels nor the number of lobe lists is
 * written: the reader takes both from the sizes its vectors already have, which the constructor
 * sets.
 */
#include "model/acoustique/CTypeSourceAcoustique.h"

#include <algorithm>

#include "model/projet/CProjet.h"
#include "model/projet/Enregistrement.h"
#include "model/projet/TypesProjet.h"

CTypeSourceAcoustique::CTypeSourceAcoustique()
    : CTypeSourceAcoustique(ProjetCourant ? ProjetCourant->GetNbCas() : kNbBandesOctave) {
    // Directivity is given per octave band only.
    if (!ProjetCourant || ProjetCourant->GetTypeAnalyse() != ANALYSE_OCTAVE) m_Lobes.clear();
}

// A negative n is raised to 0 before the cast, which would otherwise turn it into a huge size.
CTypeSourceAcoustique::CTypeSourceAcoustique(int n)
    : m_Niveaux(static_cast<size_t>(std::max(n, 0)), 0.0), m_Lobes(static_cast<size_t>(std::max(n, 0))) {}

int CTypeSourceAcoustique::SetLibelle(const std::string& libelle) {
    if (libelle.find_first_of("\t\r\n") != std::string::npos) return -1;
    m_Libelle = libelle;
    return 1;
}

double CTypeSourceAcoustique::GetNiveau(int i) const {
    return i >= 0 && static_cast<size_t>(i) < m_Niveaux.size() ? m_Niveaux[static_cast<size_t>(i)] : 0.0;
}

void CTypeSourceAcoustique::SetNiveau(int i, double niveau) {
    if (i >= 0 && static_cast<size_t>(i) < m_Niveaux.size()) m_Niveaux[static_cast<size_t>(i)] = niveau;
}

int CTypeSourceAcoustique::Ecrire(FILE* fichier) {
    std::fprintf(fichier, "%s\t", GetNom().c_str());
    EcrireTexteEnregistrement(fichier, m_Libelle);
    std::fprintf(fichier, "%d\t", m_Numero);
    EcrireReelsEnregistrement(fichier, m_Niveaux);
    std::fprintf(fichier, "%d\t", m_Directive ? 1 : 0);
    if (m_Directive) {
        m_Axe.Ecrire(fichier);
        // An empty list still writes its count 0, because the reader expects one count for each
        // list it holds.
        for (const std::vector<s_Lobe>& liste : m_Lobes) {
            std::fprintf(fichier, "%d\t", static_cast<int>(liste.size()));
            for (const s_Lobe& lobe : liste) std::fprintf(fichier, "%lf\t%lf\t%lf\t", lobe.Phi, lobe.L, lobe.DeltaPhi);
        }
    }
    std::fputs("\n", fichier);
    return 1;
}

int CTypeSourceAcoustique::Lire(FILE* fichier) {
    if (!LireTexteEnregistrement(fichier, m_Libelle)) return -1;
    if (!LireEntierEnregistrement(fichier, m_Numero)) return -1;
    // The current size of m_Niveaux decides how many fields are consumed: with 7 levels, the
    // eighth field is the directive flag.
    if (!LireReelsEnregistrement(fichier, m_Niveaux)) return -1;

    // Records of older files end after the levels: no directivity.
    int directive = 0;
    if (ChampSuivantEnregistrement(fichier)) {
        if (!LireEntierEnregistrement(fichier, directive) || (directive != 0 && directive != 1)) return -1;
    }
    m_Directive = directive == 1;

    if (m_Directive) {
        if (!LireReelEnregistrement(fichier, m_Axe.x) || !LireReelEnregistrement(fichier, m_Axe.y) ||
            !LireReelEnregistrement(fichier, m_Axe.z))
            return -1;
        // The record has one group per lobe list the type holds (one per octave band).
        for (std::vector<s_Lobe>& liste : m_Lobes) {
            int nombre = 0;
            // The range is tested before the resize, where a negative count would become an
            // enormous size.
            if (!LireEntierEnregistrement(fichier, nombre) || nombre < 0 || nombre > kNbLobesMax) return -1;
            liste.resize(static_cast<size_t>(nombre));
            for (s_Lobe& lobe : liste) {
                if (!LireReelEnregistrement(fichier, lobe.Phi) || !LireReelEnregistrement(fichier, lobe.L) ||
                    !LireReelEnregistrement(fichier, lobe.DeltaPhi))
                    return -1;
            }
        }
    } else {
        // Clears what the object held before, so that no old axis or lobe outlives a non-directive
        // record.
        m_Axe = CPoint3D();
        m_Lobes.clear();
    }
    return FinEnregistrement(fichier) ? 1 : -1;
}
