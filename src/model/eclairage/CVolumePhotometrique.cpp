/*
 * Saves and restores a photometric volume as one tab-separated record, and moves its angles and
 * intensities to and from curve files. Ecrire and Lire must stay in step field by field, except
 * that Ecrire also emits the entity name, which Lire expects to be already consumed. Lire gathers
 * the whole record in locals before it touches a member, and EcrireCourbe works through an atomic
 * file, so a failure in either leaves the earlier data in place.
 */
#include "model/eclairage/CVolumePhotometrique.h"

#include <vector>

#include "model/projet/Enregistrement.h"
#include "platform/CFichierAtomique.h"

int CVolumePhotometrique::Ecrire(FILE* fichier) {
    std::fprintf(fichier, "%s\t", GetNom().c_str());
    EcrireTexteEnregistrement(fichier, m_NomVolume);
    const CSolidePhotometrique& s = m_Solide;
    // %lf prints six decimals, so an angle or intensity comes back rounded to that precision:
    // 0.12345678 is saved as 0.123457.
    std::fprintf(fichier, "%lf\t%lf\t%lf\t%lf\t%lf\t%lf\t", s.DebutC, s.FinC, s.PasC, s.DebutGamma, s.FinGamma, s.PasGamma);
    std::fprintf(fichier, "%d\t%d\t%d\t%d\t", static_cast<int>(s.InterpolationDirecte),
                 static_cast<int>(s.InterpolationIndirecte), m_Indicateur ? 1 : 0, m_Numero);
    const std::uint32_t nbC = s.Tableau.GetDim1(), nbGamma = s.Tableau.GetDim2();
    std::fprintf(fichier, "%d\t%d\t", static_cast<int>(nbC), static_cast<int>(nbGamma));
    for (std::uint32_t i = 0; i < nbC; ++i)
        for (std::uint32_t j = 0; j < nbGamma; ++j) std::fprintf(fichier, "%lf\t", s.Tableau.GetValeur(i, j, 0));
    std::fputc('\n', fichier);
    // The stream's error flag stays set once raised, so this one test covers the earlier writes
    // too.
    return std::ferror(fichier) ? -1 : 1;
}

int CVolumePhotometrique::Lire(FILE* fichier) {
    std::string nom;
    double angles[6];
    int directe = 0, indirecte = 0, indicateur = 0, numero = 0, nbC = 0, nbGamma = 0;
    if (!LireTexteEnregistrement(fichier, nom)) return -1;
    for (double& angle : angles)
        if (!LireReelEnregistrement(fichier, angle) || !AngleConservable(angle)) return -1;
    if (!LireEntierEnregistrement(fichier, directe) || !LireEntierEnregistrement(fichier, indirecte) ||
        !LireEntierEnregistrement(fichier, indicateur) || !LireEntierEnregistrement(fichier, numero) ||
        !LireEntierEnregistrement(fichier, nbC) || !LireEntierEnregistrement(fichier, nbGamma))
        return -1;
    if (nbC < 0 || nbGamma < 0 || nbC > kNbAnglesPhotometriquesMax || nbGamma > kNbAnglesPhotometriquesMax) return -1;

    // The intensities are gathered first, so that a short record sizes no table.
    std::vector<double> intensites;
    // Widened before the product, so it is not computed in int. A zero dimension gives no
    // intensities, and the record must then end right after the two sizes.
    const std::size_t nombre = static_cast<std::size_t>(nbC) * static_cast<std::size_t>(nbGamma);
    for (std::size_t n = 0; n < nombre; ++n) {
        double valeur = 0;
        if (!LireReelEnregistrement(fichier, valeur) || !CTableau3dim::ValeurAdmise(valeur)) return -1;
        intensites.push_back(valeur);
    }
    // Last check before the members change; any new validation belongs above this point.
    if (!FinEnregistrement(fichier)) return -1;

    m_NomVolume = std::move(nom);
    m_Solide.DebutC = angles[0];
    m_Solide.FinC = angles[1];
    m_Solide.PasC = angles[2];
    m_Solide.DebutGamma = angles[3];
    m_Solide.FinGamma = angles[4];
    m_Solide.PasGamma = angles[5];
    m_Solide.InterpolationDirecte = static_cast<std::uint8_t>(directe);     // the low 8 bits
    m_Solide.InterpolationIndirecte = static_cast<std::uint8_t>(indirecte);
    m_Indicateur = indicateur != 0;
    m_Numero = numero;
    m_Solide.Tableau.Redimensionner(static_cast<std::uint32_t>(nbC), static_cast<std::uint32_t>(nbGamma), 1);
    // Flat index n is i * nbGamma + j, the order Ecrire's loops emit: with 37 gamma angles, plane
    // 2 at angle 5 is n = 79.
    for (std::size_t n = 0; n < nombre; ++n) m_Solide.Tableau.SetValeur(n, intensites[n]);
    return 1;
}

// --- Curve file

int CVolumePhotometrique::LireCourbe(const std::string& chemin) {
    FILE* fichier = std::fopen(chemin.c_str(), "r");
    if (!fichier) return -1;
    const int resultat = m_Solide.LireCourbe(fichier);
    std::fclose(fichier);
    return resultat;
}

int CVolumePhotometrique::EcrireCourbe(const std::string& chemin) const {
    CFichierAtomique ecrivain;
    FILE* fichier = ecrivain.Ouvrir(chemin);
    if (!fichier) return -1;
    if (m_Solide.EcrireCourbe(fichier) != 1) return -1;   // the writer abandons its temporary file
    // Reached only after the whole curve was written; success depends on the final validation as
    // well.
    return ecrivain.Valider() ? 1 : -1;
}
