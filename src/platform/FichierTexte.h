#pragma once
// Text files: lines end in "\n" when written and are read whether they end in "\r\n" or "\n".
#include <cstdio>
#include <string>

// Reads the next line without its end ("\r\n" or "\n"). False at the end of the file when
// nothing was read. A line longer than tailleMax characters is cut: the rest is skipped up to
// the line end.
bool LireLigneTexte(FILE* fichier, std::string& ligne, size_t tailleMax = 1u << 20);

bool FichierExiste(const std::string& chemin);
bool FichierLisible(const std::string& chemin);          // exists and may be read
bool DossierExiste(const std::string& chemin);
long long TailleFichier(const std::string& chemin);      // -1 when the size cannot be read
bool SupprimerFichier(const std::string& chemin);        // true when the file was removed
