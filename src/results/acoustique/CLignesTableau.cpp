/*
 * Stores a table as blocks laid end to end, each knowing the index of its first line, with
 * `m_Nombre` as their total. Adding extends the last block or opens a new one; reading finds the
 * block by binary search, then returns a kept text or has the row made.
 */
#include "results/acoustique/CLignesTableau.h"

#include <algorithm>

void CLignesTableau::Vider() {
    m_Blocs.clear();
    m_Nombre = 0;
}

void CLignesTableau::Ajouter(std::string ligne) {
    // Kept lines cannot join a block of made rows, so one starts after such a run.
    if (m_Blocs.empty() || m_Blocs.back().Faire) {
        m_Blocs.emplace_back();
        m_Blocs.back().Debut = m_Nombre;
    }
    SBloc& bloc = m_Blocs.back();
    // A text of several lines is as many lines of the table.
    for (size_t fin; (fin = ligne.find('\n')) != std::string::npos; ligne.erase(0, fin + 1)) {
        bloc.Lignes.push_back(ligne.substr(0, fin));
        ++bloc.Nombre;
        ++m_Nombre;
    }
    bloc.Lignes.push_back(std::move(ligne));
    ++bloc.Nombre;
    ++m_Nombre;
}

void CLignesTableau::AjouterRangees(int nombre, Rangee rangee, int longueurMin) {
    // An empty run would share its first index with the next block.
    if (nombre <= 0) return;
    SBloc& bloc = m_Blocs.emplace_back();
    bloc.Debut = m_Nombre;
    bloc.Nombre = nombre;
    bloc.Faire = std::move(rangee);
    bloc.LongueurMin = std::max(longueurMin, 0);
    m_Nombre += nombre;
}

const CLignesTableau::SBloc* CLignesTableau::BlocDe(int indice) const {
    if (indice < 0 || indice >= m_Nombre) return nullptr;
    // The last block starting at or before the line.
    auto apres = std::upper_bound(m_Blocs.begin(), m_Blocs.end(), indice,
                                  [](int i, const SBloc& bloc) { return i < bloc.Debut; });
    return &*(apres - 1);
}

std::string CLignesTableau::Ligne(int indice) const {
    const SBloc* bloc = BlocDe(indice);
    if (!bloc) return {};
    const int i = indice - bloc->Debut;
    std::string ligne = bloc->Faire ? bloc->Faire(i) : bloc->Lignes[static_cast<size_t>(i)];
    std::replace(ligne.begin(), ligne.end(), '\xA0', ' ');
    return ligne;
}

std::string CLignesTableau::Texte(int debut, int fin) const {
    debut = std::max(debut, 0);
    fin = std::min(fin, m_Nombre);
    std::string texte;
    for (int i = debut; i < fin; ++i) {
        if (i > debut) texte += '\n';
        texte += Ligne(i);
    }
    return texte;
}

long long CLignesTableau::LongueurMin(int debut, int fin) const {
    debut = std::max(debut, 0);
    fin = std::min(fin, m_Nombre);
    if (fin <= debut) return 0;
    // A kept line may hold escapes, each longer than the one character it gives: it counts none.
    long long longueur = fin - debut - 1;
    for (const SBloc& bloc : m_Blocs) {
        // The lines shared by the range and the block: 2 to 8 against 5 to 15 gives 8 - 5 = 3;
        // zero or less means none.
        const long long communes = std::min(fin, bloc.Debut + bloc.Nombre) - std::max(debut, bloc.Debut);
        if (communes > 0 && bloc.Faire) longueur += communes * bloc.LongueurMin;
    }
    return longueur;
}
