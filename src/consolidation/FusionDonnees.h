#pragma once
// Merge of the engine inputs of a calculation split by source into the input of the whole.
#include <string>

// Reads "<base>_1.dat", "<base>_2.dat", ... (at least two parts) and writes "<base>.dat": the
// lines common to the parts, the total source count, every part's source records in part order
// with their directivity data, then the lines after the sources. Returns 1 with the total
// source count in nbSources, or -1 with the fatal message in erreur (no file is removed; a
// partly written base file may remain).
int ConsoliderDat(const std::string& base, int& nbSources, std::string& erreur);

#include <cstdio>
#include <memory>

// A file a merge reads or writes, closed when it goes.
struct FermerFichierConsolidation {
    void operator()(FILE* f) const { std::fclose(f); }
};
using FichierConsolidation = std::unique_ptr<FILE, FermerFichierConsolidation>;

// Longest line a merge reads, line end included; a longer line is refused, never cut.
constexpr size_t TailleMaxLigneConsolidation = 24999;

// Reads the next line with its line end (if any). Returns 1 when a line was read, 0 at the end of
// the file, -1 when the line is longer than TailleMaxLigneConsolidation (the rest is not read).
int LireLigneConsolidation(FILE* fichier, std::string& ligne);

// The file a merge writes, opened when the merge starts (an existing one is emptied, as it always
// was): unless the merge keeps it, it is removed when this object goes, so a refused merge leaves
// no half-written file behind.
class CFichierFusionne {
public:
    CFichierFusionne(std::string chemin, const char* mode);
    ~CFichierFusionne();
    CFichierFusionne(const CFichierFusionne&) = delete;
    CFichierFusionne& operator=(const CFichierFusionne&) = delete;

    // Null when the file could not be opened.
    FILE* Fichier() const { return m_Fichier; }
    // Closes the file and keeps it; false (the file removed) when closing fails.
    bool Garder();

private:
    std::string m_Chemin;
    FILE* m_Fichier = nullptr;
};
