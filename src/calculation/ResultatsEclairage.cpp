#include "calculation/ResultatsEclairage.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/geometrie/CPlan.h"
#include "model/projet/CProjet.h"
#include "platform/CFichierAtomique.h"

namespace {

// The longest word the reader takes; anything longer is no number of this file.
constexpr std::size_t kTailleValeurEclairementMax = 128;

bool NatureValide(int nature) { return nature >= 0 && nature <= kNatureEclairementSaisi; }

// The grid cell under cell (h, j) of a piece: the piece cell's place in the frame of the whole
// face (along the rows from the other end for face 1), rounded to the nearest cell and kept
// inside the grid.
void CelluleSousPiece(const PlaceEclairage& place, const Rectangle3D& piece, int h, int j, int& ligne, int& colonne) {
    const int rang = place.Face == 0 ? h : piece.NbCellulesU - 1 - h;
    const double x = rang * piece.LongueurCelluleU + piece.DecalageU;
    const double y = j * piece.LongueurCelluleV + piece.DecalageV;
    auto indice = [](double position, double taille, int nombre) {
        if (!(taille > 0) || nombre <= 0) return 0;
        const double i = std::trunc(position / taille + 0.5);
        if (!(i > 0)) return 0;
        return i >= nombre - 1 ? nombre - 1 : static_cast<int>(i);
    };
    ligne = indice(x, place.DX, place.NX);
    colonne = indice(y, place.DY, place.NY);
}

// The grid row that a row of the pieces' accumulated cells lands in.
int LigneDeGrille(const PlaceEclairage& place, int ligne) { return place.Face == 0 ? ligne : place.NX - 1 - ligne; }

std::size_t NbCellulesGrille(const PlaceEclairage& place) {
    return static_cast<std::size_t>(place.NX > 0 ? place.NX : 0) * static_cast<std::size_t>(place.NY > 0 ? place.NY : 0);
}

// The values of a place in a file that also gives the cells no piece covers.
long long NbValeursAvecHorsPieces(const PlaceEclairage& place, std::size_t horsPieces) {
    return place.NbValeurs() + static_cast<long long>(horsPieces);
}

// Stores a place's values read whole, the rows in file order or from the last to the first. 1;
// -1 at the first level the grid cannot hold.
int LireGrilleEntiere(const CProjet& projet, const PlaceEclairage& place, std::span<const double> valeurs, int nature,
                      CNiveauxEclairage& grille) {
    for (int i = 0; i < place.NX; ++i) {
        const int ligne = place.Lecture == LectureGrille::RangsInverses ? place.NX - 1 - i : i;
        for (int c = 0; c < place.NY; ++c)
            if (StockerEclairement(projet, grille, ligne, nature,
                                   valeurs[static_cast<std::size_t>(i) * static_cast<std::size_t>(place.NY) + c],
                                   grille.GetEclairement(ligne, c), c) != 1)
                return -1;
    }
    return 1;
}

// The next blank-separated word; false at the end of the file. A word too long comes back as
// one that is no number.
bool MotSuivant(FILE* fichier, std::string& mot) {
    mot.clear();
    int c = std::getc(fichier);
    while (c != EOF && std::isspace(c)) c = std::getc(fichier);
    if (c == EOF) return false;
    for (; c != EOF && !std::isspace(c); c = std::getc(fichier))
        if (mot.size() <= kTailleValeurEclairementMax) mot.push_back(static_cast<char>(c));
    return true;
}

// A level a grid can hold: a finite real within the range of a float.
bool LireValeurEclairement(const std::string& mot, double& valeur) {
    if (mot.size() > kTailleValeurEclairementMax) return false;
    char* fin = nullptr;
    valeur = std::strtod(mot.c_str(), &fin);
    return *fin == '\0' && std::isfinite(valeur) && std::fabs(valeur) <= FLT_MAX;
}

// Exactly `attendu` or `attenduComplet` values, and nothing but blanks after them.
bool LireValeurs(FILE* fichier, long long attendu, long long attenduComplet, std::vector<double>& valeurs) {
    const long long maximum = std::max(attendu, attenduComplet);
    std::string mot;
    while (MotSuivant(fichier, mot)) {
        double valeur = 0;
        if (static_cast<long long>(valeurs.size()) >= maximum || !LireValeurEclairement(mot, valeur)) return false;
        valeurs.push_back(valeur);
    }
    const long long lues = static_cast<long long>(valeurs.size());
    return lues == attendu || lues == attenduComplet;
}

// The entered level of a cell; the mark of a missing level where the entity holds none.
double ValeurSaisie(const CNiveauxEclairage* grille, int ligne, int colonne) {
    if (!grille || ligne < 0 || colonne < 0 || ligne >= grille->GetNbX() || colonne >= grille->GetNbY())
        return ECLAIREMENT_NON_DEFINI;
    return grille->GetEclairementSaisi(ligne, colonne);
}

void EcrireGrilleSaisie(FILE* f, const PlaceEclairage& place, int composante) {
    const CNiveauxEclairage* grille = place.Grille(composante);
    if (place.Lecture != LectureGrille::ParPieces) {
        for (int i = 0; i < place.NX; ++i) {
            const int ligne = place.Lecture == LectureGrille::RangsInverses ? place.NX - 1 - i : i;
            for (int c = 0; c < place.NY; ++c) std::fprintf(f, "%lf\t", ValeurSaisie(grille, ligne, c));
            std::fprintf(f, "\n");
        }
        return;
    }
    // Every piece cell takes the level of the grid cell it is read back into.
    for (const Rectangle3D& piece : place.Pieces) {
        for (int h = 0; h < piece.NbCellulesU; ++h) {
            for (int j = 0; j < piece.NbCellulesV; ++j) {
                int ligne = 0, colonne = 0;
                CelluleSousPiece(place, piece, h, j, ligne, colonne);
                std::fprintf(f, "%lf\t", ValeurSaisie(grille, LigneDeGrille(place, ligne), colonne));
            }
            std::fprintf(f, "\n");
        }
    }
    // The cells under the openings can be typed too, though no piece cell reaches them.
    const std::vector<std::size_t> horsPieces = CellulesHorsPieces(place);
    if (horsPieces.empty()) return;
    for (const std::size_t cellule : horsPieces) {
        const int ligne = static_cast<int>(cellule / static_cast<std::size_t>(place.NY));
        const int colonne = static_cast<int>(cellule % static_cast<std::size_t>(place.NY));
        std::fprintf(f, "%lf\t", ValeurSaisie(grille, ligne, colonne));
    }
    std::fprintf(f, "\n");
}

// Reads the file into the grids of that kind of the walk's places. The whole file is read first,
// then every grid is combined in a copy, so that a short, long or damaged file, or a level no grid
// can hold, changes no grid. The file gives each place's values, and the cells no piece covers
// either for every place or for none (as files written before they were kept).
int LireParcours(CProjet& projet, const ParcoursEclairage& parcours, const std::string& chemin, int nature,
                 int composante) {
    if (!NatureValide(nature)) return -1;
    std::vector<std::size_t> nbHorsPieces;
    long long attendu = 0, attenduComplet = 0;
    for (const PlaceEclairage& place : parcours) {
        nbHorsPieces.push_back(CellulesHorsPieces(place).size());
        attendu += place.NbValeurs();
        attenduComplet += NbValeursAvecHorsPieces(place, nbHorsPieces.back());
    }

    FILE* fichier = std::fopen(chemin.c_str(), "r");
    if (!fichier) return -1;
    std::vector<double> valeurs;
    const bool lu = LireValeurs(fichier, attendu, attenduComplet, valeurs);
    std::fclose(fichier);
    if (!lu) return -1;
    const bool complet = static_cast<long long>(valeurs.size()) == attenduComplet;

    // The grid of each place, read into a copy; a grid two places share is read on one copy.
    struct SGrilleLue {
        const PlaceEclairage* Place;
        CNiveauxEclairage* Originale;   // null: the entity gets the copy as its new grid
        std::unique_ptr<CNiveauxEclairage> Copie;
    };
    std::vector<SGrilleLue> lues;
    std::size_t debut = 0;
    for (std::size_t i = 0; i < parcours.size(); ++i) {
        const PlaceEclairage& place = parcours[i];
        const long long nombre = complet ? NbValeursAvecHorsPieces(place, nbHorsPieces[i]) : place.NbValeurs();
        const std::span<const double> siennes(valeurs.data() + debut, static_cast<std::size_t>(nombre));
        debut += siennes.size();
        CNiveauxEclairage* originale = place.Grille(composante);
        auto deja = std::find_if(lues.begin(), lues.end(),
                                 [&](const SGrilleLue& l) { return originale && l.Originale == originale; });
        if (deja == lues.end()) {
            auto copie = originale ? std::make_unique<CNiveauxEclairage>(*originale)
                                   : std::make_unique<CNiveauxEclairage>(place.NX, place.NY);
            lues.push_back({&place, originale, std::move(copie)});
            deja = std::prev(lues.end());
        }
        // An entity without a grid gets one, filled plainly: no map of it is there to combine.
        const int natureGrille = originale || nature == kNatureEclairementSaisi ? nature : CARTO_CALCULEE;
        const int stocke = place.Lecture == LectureGrille::ParPieces
                               ? LireEclairementsPlan(projet, place, siennes, natureGrille, *deja->Copie)
                               : LireGrilleEntiere(projet, place, siennes, natureGrille, *deja->Copie);
        if (stocke != 1) return -1;
    }
    for (SGrilleLue& l : lues) {
        if (l.Originale)
            *l.Originale = std::move(*l.Copie);
        else
            l.Place->AttacherGrille(std::move(l.Copie), composante);
    }
    if (nature != kNatureEclairementSaisi) projet.SetNatureCartographie(static_cast<NatureCartographie>(nature));
    return 1;
}

// Writes the entered layer of that kind of every place. The blank lines only help a reader's
// eye: the facets of a profile make one block; the faces of a volume make one block too, each
// face also followed by its own empty line in the artificial file.
int EcrireParcoursSaisi(const ParcoursEclairage& parcours, const std::string& chemin, int composante) {
    CFichierAtomique fichier;
    FILE* f = fichier.Ouvrir(chemin);
    if (!f) return -1;
    const bool naturel = composante != kGrilleArtificielle;
    for (std::size_t i = 0; i < parcours.size(); ++i) {
        const PlaceEclairage& place = parcours[i];
        EcrireGrilleSaisie(f, place, composante);
        const bool dernierMembre = i + 1 == parcours.size() || parcours[i + 1].Entite != place.Entite ||
                                   parcours[i + 1].Section != place.Section;
        const bool groupe = place.Section == SectionEclairage::Profiles ||
                            (naturel && place.Section == SectionEclairage::Volumes);
        if (!groupe || dernierMembre) std::fprintf(f, "\n");
        if (!naturel && place.Section == SectionEclairage::Volumes && dernierMembre) std::fprintf(f, "\n");
    }
    return fichier.Valider() ? 1 : -1;
}

}  // namespace

int StockerEclairement(const CProjet& /*projet*/, CNiveauxEclairage& grille, int ligne, int nature, double valeur,
                       double courant, int colonne) {
    if (!NatureValide(nature)) return -1;
    double niveau = valeur;
    if (nature <= CARTO_DIFFERENCE_RELATIVE && valeur != ECLAIREMENT_NON_DEFINI) {
        if (nature == CARTO_SOMME) niveau = valeur + courant;
        if (nature == CARTO_DIFFERENCE) niveau = courant - valeur;
        if (nature == CARTO_DIFFERENCE_RELATIVE) niveau = courant == 0 ? 0.0 : (courant - valeur) * 100 / courant;
    }
    // A float holds it, or the grid would take an infinity (a relative difference to a tiny level).
    if (!std::isfinite(niveau) || std::fabs(niveau) > FLT_MAX) return -1;
    if (nature == kNatureEclairementSaisi)
        grille.SetEclairementSaisi(ligne, colonne, niveau);
    else
        grille.SetEclairement(ligne, colonne, niveau);
    return 1;
}

int LireEclairementsPlan(const CProjet& projet, const PlaceEclairage& place, std::span<const double> valeurs, int nature,
                         CNiveauxEclairage& grille) {
    if (!NatureValide(nature)) return -1;
    const std::size_t nbCellules = NbCellulesGrille(place);
    std::vector<double> sommes(nbCellules, 0.0);
    std::vector<int> nombres(nbCellules, 0);
    // A missing level says nothing of the cell's mean; nor does the engine's 0 (a piece cell under
    // an opening), while a 0 entered by hand is a level.
    const auto ajouter = [&](std::size_t cellule, double valeur) {
        const bool niveau = nature == kNatureEclairementSaisi ? valeur != ECLAIREMENT_NON_DEFINI : valeur > 0;
        if (!niveau || cellule >= nbCellules) return;
        sommes[cellule] += valeur;
        ++nombres[cellule];
    };
    std::size_t k = 0;
    for (const Rectangle3D& piece : place.Pieces) {
        for (int h = 0; h < piece.NbCellulesU; ++h) {
            for (int j = 0; j < piece.NbCellulesV; ++j, ++k) {
                int ligne = 0, colonne = 0;
                CelluleSousPiece(place, piece, h, j, ligne, colonne);
                ajouter(static_cast<std::size_t>(ligne) * place.NY + colonne, valeurs[k]);
            }
        }
    }
    // The cells no piece covers, when the file gives them: each the only value of its cell.
    const std::vector<std::size_t> horsPieces =
        k < valeurs.size() ? CellulesHorsPieces(place) : std::vector<std::size_t>();
    if (valeurs.size() != k + horsPieces.size()) return -1;
    for (const std::size_t cellule : horsPieces) {
        const std::size_t ligne = cellule / static_cast<std::size_t>(place.NY);
        const std::size_t colonne = cellule % static_cast<std::size_t>(place.NY);
        ajouter(static_cast<std::size_t>(LigneDeGrille(place, static_cast<int>(ligne))) * place.NY + colonne,
                valeurs[k++]);
    }
    // A cell no positive value fell in holds 0, or no level on an entered map.
    const double vide = nature == kNatureEclairementSaisi ? ECLAIREMENT_NON_DEFINI : 0.0;
    for (int r = 0; r < place.NX; ++r) {
        for (int c = 0; c < place.NY; ++c) {
            const std::size_t cellule = static_cast<std::size_t>(LigneDeGrille(place, r)) * place.NY + c;
            const double valeur = nombres[cellule] > 0 ? sommes[cellule] / nombres[cellule] : vide;
            const double courant = nature == CARTO_CALCULEE ? 0.0 : grille.GetEclairement(r, c);
            if (StockerEclairement(projet, grille, r, nature, valeur, courant, c) != 1) return -1;
        }
    }
    return 1;
}

std::vector<std::size_t> CellulesHorsPieces(const PlaceEclairage& place) {
    std::vector<std::size_t> horsPieces;
    if (place.Lecture != LectureGrille::ParPieces) return horsPieces;
    const std::size_t nbCellules = NbCellulesGrille(place);
    std::vector<bool> couverte(nbCellules, false);
    for (const Rectangle3D& piece : place.Pieces) {
        for (int h = 0; h < piece.NbCellulesU; ++h) {
            for (int j = 0; j < piece.NbCellulesV; ++j) {
                int ligne = 0, colonne = 0;
                CelluleSousPiece(place, piece, h, j, ligne, colonne);
                const std::size_t cellule = static_cast<std::size_t>(ligne) * place.NY + colonne;
                if (cellule < nbCellules) couverte[cellule] = true;
            }
        }
    }
    for (int r = 0; r < place.NX; ++r)
        for (int c = 0; c < place.NY; ++c)
            if (!couverte[static_cast<std::size_t>(LigneDeGrille(place, r)) * place.NY + c])
                horsPieces.push_back(static_cast<std::size_t>(r) * place.NY + c);
    return horsPieces;
}

int LireEclairements(CProjet& projet, const std::string& chemin, int nature) {
    return LireParcours(projet, ParcourirEclairageArtificiel(projet), chemin, nature, kGrilleArtificielle);
}

int EcrireEclairements(const CProjet& projet, const std::string& chemin) {
    return EcrireParcoursSaisi(ParcourirEclairageArtificiel(projet), chemin, kGrilleArtificielle);
}

int LireEclairementExterieurCiel(CProjet& projet, const std::string& chemin) {
    FILE* fichier = std::fopen(chemin.c_str(), "r");
    if (!fichier) return -1;
    std::string mot;
    double eclairement = 0;
    const bool lu = MotSuivant(fichier, mot) && LireValeurEclairement(mot, eclairement);
    std::fclose(fichier);
    if (!lu || !(eclairement > 0)) return -1;
    projet.SetEclairementExterieurCiel(eclairement);
    return 1;
}

int LireEclairementsNaturels(CProjet& projet, const std::string& chemin, int composante, int nature) {
    if (composante < RESULTAT_CIEL || composante > RESULTAT_SOLEIL_INDIRECT) return -1;
    return LireParcours(projet, ParcourirEclairageNaturel(projet), chemin, nature, composante);
}

int CalculerFacteurLumiereDuJour(CProjet& projet, bool saisi, bool ajouter) {
    const double exterieur = projet.GetEclairementExterieurCiel();
    if (!(exterieur > 0) || !std::isfinite(exterieur)) return -1;
    std::vector<CCelluleEclairage*> horizontales;
    for (int i = 0; i < projet.GetNbCellulesEclairage(); ++i) {
        CCelluleEclairage* cellule = projet.GetCelluleEclairage(i);
        if (!cellule->EstHorizontal()) continue;
        // Every sky grid first: a refused factor changes no surface.
        if (!cellule->GetNiveauxEclairageNaturel(RESULTAT_CIEL)) return -1;
        horizontales.push_back(cellule);
    }
    for (CCelluleEclairage* cellule : horizontales) {
        const CNiveauxEclairage& ciel = *cellule->GetNiveauxEclairageNaturel(RESULTAT_CIEL);
        const int nx = static_cast<int>(std::min<std::uint32_t>(cellule->GetNbX(), INT_MAX));
        const int ny = static_cast<int>(std::min<std::uint32_t>(cellule->GetNbY(), INT_MAX));
        CNiveauxEclairage* facteur = cellule->GetNiveauxEclairageNaturel(RESULTAT_FACTEUR_LUMIERE_JOUR);
        if (!facteur) {
            cellule->SetNiveauxEclairageNaturel(RESULTAT_FACTEUR_LUMIERE_JOUR, std::make_unique<CNiveauxEclairage>(nx, ny));
            facteur = cellule->GetNiveauxEclairageNaturel(RESULTAT_FACTEUR_LUMIERE_JOUR);
        }
        for (int r = 0; r < nx && r < facteur->GetNbX(); ++r) {
            for (int c = 0; c < ny && c < facteur->GetNbY(); ++c) {
                const bool dansCiel = r < ciel.GetNbX() && c < ciel.GetNbY();
                const double s = !dansCiel ? 0.0 : saisi ? ciel.GetEclairementSaisi(r, c) : ciel.GetEclairement(r, c);
                // A cell without a sky level has no factor either.
                const double valeur = s == ECLAIREMENT_NON_DEFINI ? ECLAIREMENT_NON_DEFINI : s * 100 / exterieur;
                if (saisi)
                    facteur->SetEclairementSaisi(r, c, valeur);
                else if (ajouter && valeur != ECLAIREMENT_NON_DEFINI)
                    facteur->SetEclairement(r, c, valeur + facteur->GetEclairement(r, c));
                else
                    facteur->SetEclairement(r, c, valeur);
            }
        }
    }
    return 1;
}

int EcrireEclairementsNaturels(const CProjet& projet, const std::string& chemin, int composante) {
    if (composante < 0 || composante >= kNbResultatsNaturels) return -1;
    return EcrireParcoursSaisi(ParcourirEclairageNaturel(projet), chemin, composante);
}
