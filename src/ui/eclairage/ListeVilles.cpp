#include "ui/eclairage/ListeVilles.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace {

constexpr std::string_view kBlancsVille = " \t";

// The next blank-separated word of `reste`, which advances past it; empty at the end.
std::string_view MotVille(std::string_view& reste) {
    const std::size_t debut = reste.find_first_not_of(kBlancsVille);
    if (debut == std::string_view::npos) {
        reste = {};
        return {};
    }
    reste.remove_prefix(debut);
    const std::size_t fin = std::min(reste.find_first_of(kBlancsVille), reste.size());
    const std::string_view mot = reste.substr(0, fin);
    reste.remove_prefix(fin);
    return mot;
}

// A whole word as a real in the "C" form.
bool ReelVille(std::string_view mot, double& valeur) {
    if (!mot.empty() && mot.front() == '+') mot.remove_prefix(1);
    const auto [fin, erreur] = std::from_chars(mot.data(), mot.data() + mot.size(), valeur);
    return !mot.empty() && erreur == std::errc() && fin == mot.data() + mot.size();
}

}  // namespace

bool LireLigneVille(const std::string& texte, SVille& ville) {
    std::string_view ligne = texte;
    if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
    // The name runs to the first tab, which must follow it.
    const std::size_t tab = ligne.find('\t');
    if (tab == 0 || tab == std::string_view::npos) return false;
    const std::string_view nom = ligne.substr(0, tab);
    std::string_view reste = ligne.substr(tab);
    const std::string_view code = MotVille(reste);
    double latitude = 0, longitude = 0;
    if (code.empty() || !ReelVille(MotVille(reste), latitude) || !ReelVille(MotVille(reste), longitude)) return false;
    if (!MotVille(reste).empty()) return false;   // nothing may follow the longitude
    // A place on the earth: written so that "nan" fails too.
    if (!(latitude >= -90 && latitude <= 90 && longitude >= -180 && longitude <= 180)) return false;
    ville.Nom.assign(nom.substr(0, kLongueurVilleMax));
    ville.Code.assign(code.substr(0, kLongueurVilleMax));
    ville.Latitude = latitude;
    ville.Longitude = longitude;
    return true;
}

bool LireVilles(const std::string& chemin, std::vector<SVille>& villes) {
    villes.clear();
    FILE* f = std::fopen(chemin.c_str(), "rb");
    if (!f) return false;
    std::string ligne;
    SVille ville;
    bool fin = false;
    while (!fin && villes.size() < kVillesMax) {
        ligne.clear();
        int c;
        while ((c = std::fgetc(f)) != EOF && c != '\n') ligne.push_back(static_cast<char>(c));
        fin = c == EOF;
        if (LireLigneVille(ligne, ville)) villes.push_back(ville);
    }
    std::fclose(f);
    return true;
}

std::string LibelleVille(const SVille& ville) { return ville.Nom + " (" + ville.Code + ")"; }
