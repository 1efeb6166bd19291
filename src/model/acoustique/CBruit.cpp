/*
 * Keeps a labelled spectrum and moves it to and from one tab-separated record. Ecrire and Lire
 * must agree on the field order, label first and then the levels. The vector's size, set at
 * construction or by a caller, decides how many values Lire keeps, while kNiveauIndefini marks a
 * level that is absent.
 */
#include "model/acoustique/CBruit.h"

#include <algorithm>

#include "model/projet/CProjet.h"
#include "model/projet/Enregistrement.h"
#include "model/projet/TypesProjet.h"

CBruit::CBruit(int n) : m_Niveaux(static_cast<size_t>(std::max(n, 0)), 0.0) {}

int CBruit::SetLibelle(const std::string& libelle) {
    if (libelle.find_first_of("\t\r\n") != std::string::npos) return -1;
    m_Libelle = libelle;
    return 1;
}

double CBruit::GetNiveau(int i) const {
    return i >= 0 && static_cast<size_t>(i) < m_Niveaux.size() ? m_Niveaux[static_cast<size_t>(i)] : kNiveauIndefini;
}

void CBruit::SetNiveau(int i, double niveau) {
    if (i >= 0 && static_cast<size_t>(i) < m_Niveaux.size()) m_Niveaux[static_cast<size_t>(i)] = niveau;
}

bool CBruit::ANiveauIndefini() const {
    return std::find(m_Niveaux.begin(), m_Niveaux.end(), kNiveauIndefini) != m_Niveaux.end();
}

int CBruit::Ecrire(FILE* fichier) {
    std::fprintf(fichier, "%s\t", GetNom().c_str());
    EcrireTexteEnregistrement(fichier, m_Libelle);
    EcrireReelsEnregistrement(fichier, m_Niveaux);
    std::fputs("\n", fichier);
    return 1;
}

int CBruit::Lire(FILE* fichier) {
    if (!LireTexteEnregistrement(fichier, m_Libelle)) return -1;
    // The count is the noise's own: the record may come from a project of another count.
    size_t lus = 0;
    while (ChampSuivantEnregistrement(fichier)) {
        double niveau = 0;
        // The label and the earlier levels are already overwritten at this point, so a failed read
        // does not restore the previous noise.
        if (!LireReelEnregistrement(fichier, niveau)) return -1;
        if (lus < m_Niveaux.size()) m_Niveaux[lus] = niveau;
        ++lus;
    }
    // lus also counts the dropped values: with 7 levels, a record of 5 fills indices 5 and 6 here,
    // and one of 9 skips the loop.
    for (size_t i = lus; i < m_Niveaux.size(); ++i) m_Niveaux[i] = kNiveauIndefini;
    return FinEnregistrement(fichier) ? 1 : -1;
}

CBruitDeFond::CBruitDeFond() : CBruit(ProjetCourant ? ProjetCourant->GetNbCas() : kNbBandesOctave) {}

CBruitDeParole::CBruitDeParole() : CBruit(kNbBandesOctave) {}
