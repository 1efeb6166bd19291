/*
 * Writes and reads one tab-separated record holding the site, date, sky and orientation of a
 * natural-lighting calculation, and draws the north arrow from the orientation. Ecrire and Lire
 * share one field order, so a field added to one needs the same place in the other. Lire fills a
 * local copy and touches the object only once the end of the record is accepted.
 */
#include "model/eclairage/CLocalisation.h"

#include <cmath>
#include <numbers>

#include "core/CLangue.h"
#include "core/Dessin3D.h"
#include "core/DessinCAO.h"
#include "model/projet/Enregistrement.h"

CLocalisation::CLocalisation() { NumeroterEntite(*this, 0); }

int CLocalisation::Ecrire(FILE* fichier) {
    // %lf keeps six decimals, so a value read back is rounded there.
    std::fprintf(fichier, "%s\t%lf\t%lf\t%lf\t", GetNom().c_str(), m_Latitude, m_Longitude, m_MeridienStandard);
    std::fprintf(fichier, "%d\t%d\t%d\t%d\t", m_Jour, m_Mois, m_Annee, static_cast<int>(m_TypeDeCiel));
    std::fprintf(fichier, "%lf\t%lf\t%lf\t", m_CoefReflexionSol, m_OrientationBatiment, m_TempsStandard);
    // An empty city leaves an empty field, not a blank.
    std::fprintf(fichier, "%s\t\n", TexteEnregistrable(m_Ville).c_str());
    return std::ferror(fichier) ? -1 : 1;
}

int CLocalisation::Lire(FILE* fichier) {
    CLocalisation lu(*this);
    int ciel = 0;
    if (!LireReelEnregistrement(fichier, lu.m_Latitude) || !LireReelEnregistrement(fichier, lu.m_Longitude) ||
        !LireReelEnregistrement(fichier, lu.m_MeridienStandard) || !LireEntierEnregistrement(fichier, lu.m_Jour) ||
        !LireEntierEnregistrement(fichier, lu.m_Mois) || !LireEntierEnregistrement(fichier, lu.m_Annee) ||
        !LireEntierEnregistrement(fichier, ciel) || !LireReelEnregistrement(fichier, lu.m_CoefReflexionSol) ||
        !LireReelEnregistrement(fichier, lu.m_OrientationBatiment) ||
        !LireReelEnregistrement(fichier, lu.m_TempsStandard))
        return -1;
    lu.m_TypeDeCiel = static_cast<std::uint8_t>(ciel);   // the low 8 bits

    // The city came later: older records end after the standard time.
    lu.m_Ville.clear();
    if (ChampSuivantEnregistrement(fichier)) {
        // An empty city is an empty field: its tab alone.
        const int c = std::getc(fichier);
        if (c != '\t') {
            // The character already belongs to the city, so it goes back before the text is read.
            std::ungetc(c, fichier);
            if (!LireTexteEnregistrement(fichier, lu.m_Ville)) return -1;
        }
    }
    if (!FinEnregistrement(fichier)) return -1;

    // Copied field by field because lu carries entity number 0: assigning the whole object would
    // risk this one's identity.
    m_Latitude = lu.m_Latitude;
    m_Longitude = lu.m_Longitude;
    m_MeridienStandard = lu.m_MeridienStandard;
    m_Jour = lu.m_Jour;
    m_Mois = lu.m_Mois;
    m_Annee = lu.m_Annee;
    m_TypeDeCiel = lu.m_TypeDeCiel;
    m_CoefReflexionSol = lu.m_CoefReflexionSol;
    m_OrientationBatiment = lu.m_OrientationBatiment;
    m_TempsStandard = lu.m_TempsStandard;
    m_Ville = std::move(lu.m_Ville);
    return 1;
}

int CLocalisation::DessinerNord() const {
    ::DessinerNord(m_OrientationBatiment);
    return 1;
}

int CLocalisation::DessinerNord3D() const {
    SetStylo3D(0, 1, 0);
    SetTexte3D(2, 14);
    const double s = EchelleVue;
    const double theta = m_OrientationBatiment * std::numbers::pi / 180;
    // Orientation 0 points along x; 90 gives (0, 0.1 x s). The label sits 1.3 times as far out, at
    // 0.13 x s.
    const CPointModele3D fin(0.1 * s * std::cos(theta), 0.1 * s * std::sin(theta), 0);
    TracerLigne3D(CPointModele3D(0, 0, 0), fin);
    EcrireTexte3D(CPointModele3D(1.3 * fin.x, 1.3 * fin.y, 0), Texte("LIB_LabelNord"));
    return 1;
}
