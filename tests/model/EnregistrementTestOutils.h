#pragma once
// Records of the lighting entities in memory: what an entity writes, and reading a record text
// back as the project reader does (the name and its tab first, then the entity's reader).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/projet/CEntite.h"

// The text the entity writes; "" when the writer refuses.
inline std::string TexteEcrit(CEntite& entite) {
    char* tampon = nullptr;
    size_t taille = 0;
    FILE* fichier = open_memstream(&tampon, &taille);
    const int resultat = entite.Ecrire(fichier);
    std::fclose(fichier);
    std::string texte = resultat == 1 ? std::string(tampon, taille) : std::string();
    std::free(tampon);
    return texte;
}

// Reads the record `texte` (name included) into the entity; the reader's result, or 0 when the
// text holds no name followed by a tab.
inline int LireTexte(CEntite& entite, const std::string& texte) {
    FILE* fichier = fmemopen(const_cast<char*>(texte.data()), texte.size(), "r");
    if (!fichier) return 0;
    char nom[64], tab[8];
    const int resultat = std::fscanf(fichier, "%63s%7[\t]", nom, tab) == 2 ? entite.Lire(fichier) : 0;
    std::fclose(fichier);
    return resultat;
}

// Reads the record into a fresh entity and writes that one again: a record read and written
// again must come back byte for byte. Fresh entities are unnumbered, so the name is taken over.
template <class T>
std::string RelireEtReecrire(const std::string& texte, int numeroEntite) {
    T relu;
    if (LireTexte(relu, texte) != 1) return "refused";
    relu.SetNumeroEntite(numeroEntite);
    return TexteEcrit(relu);
}
