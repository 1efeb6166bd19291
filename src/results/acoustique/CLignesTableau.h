#pragma once
// The lines of a text table, held as blocks: a few lines kept as texts, and long runs of rows
// made from the results each time one is asked for, so that a table of a hall's thousands of
// cells times its sources costs the memory of its blocks, not of its text.
#include <functional>
#include <string>
#include <vector>

class CLignesTableau {
public:
    // Makes the row of that index within its run.
    using Rangee = std::function<std::string(int rangee)>;

    void Vider();
    // A text holding "\n" adds a line per part.
    void Ajouter(std::string ligne);
    // `nombre` rows, each made by `rangee` when it is read, none shorter than `longueurMin`
    // characters (a path's character carried by its escape counts one).
    void AjouterRangees(int nombre, Rangee rangee, int longueurMin = 0);

    int Nombre() const { return m_Nombre; }
    // The line of that index, "" out of range; a non-breaking space reads as a space, as the
    // text box the table was shown in gave it.
    std::string Ligne(int indice) const;
    // The lines from `debut` to `fin` (excluded) joined by "\n".
    std::string Texte(int debut, int fin) const;
    std::string Texte() const { return Texte(0, m_Nombre); }
    // The least length, in characters, of the text Texte(debut, fin) would give, known without
    // making a row: its line feeds and the rows' least lengths.
    long long LongueurMin(int debut, int fin) const;

private:
    struct SBloc {
        int Debut = 0;                       // the index of its first line in the table
        std::vector<std::string> Lignes;     // kept lines, when Rangee is empty
        int Nombre = 0;
        Rangee Faire;
        int LongueurMin = 0;                 // of a made row
    };
    const SBloc* BlocDe(int indice) const;

    std::vector<SBloc> m_Blocs;
    int m_Nombre = 0;
};
