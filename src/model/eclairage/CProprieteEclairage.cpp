/*
 * Writes an optical material as one tab-separated record and reads it back in the same field
 * order, the name having been consumed before Lire is called.
 */
#include "model/eclairage/CProprieteEclairage.h"

#include "model/eclairage/CNiveauxEclairage.h"
#include "model/projet/Enregistrement.h"

int CProprieteEclairage::Ecrire(FILE* fichier) {
    std::fprintf(fichier, "%s\t%d\t", GetNom().c_str(), m_Numero);
    EcrireTexteEnregistrement(fichier, m_Libelle);
    std::fprintf(fichier, "%d\t%d\t%lf\t%lf\t%d\t\n", m_NX, m_NY, m_Reflexion, m_Transmission,
                 static_cast<int>(m_TypeReflexion));
    return std::ferror(fichier) ? -1 : 1;
}

int CProprieteEclairage::Lire(FILE* fichier) {
    // Fields go into a temporary, so a malformed record or a bad count leaves this material
    // unchanged.
    CProprieteEclairage lu;
    int type = 0;
    if (!LireEntierEnregistrement(fichier, lu.m_Numero) || !LireTexteEnregistrement(fichier, lu.m_Libelle) ||
        !LireEntierEnregistrement(fichier, lu.m_NX) || !LireEntierEnregistrement(fichier, lu.m_NY) ||
        !LireReelEnregistrement(fichier, lu.m_Reflexion) || !LireReelEnregistrement(fichier, lu.m_Transmission) ||
        !LireEntierEnregistrement(fichier, type) || !FinEnregistrement(fichier))
        return -1;
    // The counts size the grids of every face that carries the material.
    if (lu.m_NX < 0 || lu.m_NY < 0 || lu.m_NX > kNbCellulesEclairageMax || lu.m_NY > kNbCellulesEclairageMax)
        return -1;
    // For example, 257 is stored as 1.
    lu.m_TypeReflexion = static_cast<std::uint8_t>(type);   // the low 8 bits, as the field is stored

    // Copied field by field rather than by assigning the whole object, which keeps the entity
    // part, and so the name that planes refer to, out of the transfer.
    m_Numero = lu.m_Numero;
    m_Libelle = std::move(lu.m_Libelle);
    m_NX = lu.m_NX;
    m_NY = lu.m_NY;
    m_Reflexion = lu.m_Reflexion;
    m_Transmission = lu.m_Transmission;
    m_TypeReflexion = lu.m_TypeReflexion;
    return 1;
}
