#pragma once
// The inputs of the lighting engine and their strict readers. Each reader takes one file of the
// working folder as the exchange writes it and refuses anything else with EEntreeInvalide, whose
// text names the file and the line: wrong counts, codes or closing codes, numbers that are not
// finite, degenerate geometry, grids beyond the budget, optical coefficients out of range, a curve
// path leaving the working folder. Blank lines are skipped; every other line must hold exactly
// the values its layout gives.
#include <stdexcept>
#include <string>
#include <vector>

#include "lighting/Vecteur.h"
#include "photometry/CSolidePhotometrique.h"

namespace lumex {

class EEntreeInvalide : public std::runtime_error {
public:
    EEntreeInvalide(const std::string& fichier, int ligne, const std::string& message);
    const std::string& Fichier() const { return m_Fichier; }
    int Ligne() const { return m_Ligne; }

private:
    std::string m_Fichier;
    int m_Ligne;
};

// Largest grid of one record along each edge, and the cells of all records together.
inline constexpr int kCellulesParCoteMax = 1000;
inline constexpr long long kCellulesMax = 4'000'000;

// Bounds of scale on the inputs, so that the light computed stays within the float range the
// result files are read with: coordinates (m) of every point read, and the flux (lm) of one
// luminaire (the largest lamps give a few 1e5 lm). The results are checked again before writing.
inline constexpr double kCoordonneeMax = 1e6;
inline constexpr double kFluxMax = 1e9;

// Roles of a record: 0 receives only; 1 an ordinary surface; 3 a natural-light opening.
inline constexpr int kRoleCalcul = 0;
inline constexpr int kRoleSurface = 1;
inline constexpr int kRoleOuverture = 3;

enum class EForme { Parallelogramme = 1, Disque = 2, Triangle = 3, Quadrilatere = 4, Cylindre = 5 };

// One record of Surface.dat or Surface_exterieur.dat. Points: O, A, B (and C, the corner opposite
// O, for the quadrilateral); for the cylinder the two ends of the axis then a rim point.
struct SEnregistrement {
    int role = kRoleCalcul;
    EForme forme = EForme::Parallelogramme;
    SVecteur points[4];
    int nx = 0, ny = 0;             // result grid; 0 x 0 for exterior records
    double rho = 0, tau = 0;        // reflection and transmission of the face written
    int typeReflexion = 2;          // 1 specular, 2 diffuse
    int fermeture = 0;              // closing code
    double azimut = 0;              // openings: azimuth of their outward normal (degrees)
    int nbSourcesX = 0, nbSourcesY = 0;
    bool exterieur = false;         // from Surface_exterieur.dat
    int ligne = 0;                  // line of its first line, for messages

    bool Bloquant() const { return role != kRoleCalcul; }
};

struct SSurfaces {
    int nbPlansDuLocal = 0;
    int nbOuvertures = 0;  // natural file: the role-3 records
    std::vector<SEnregistrement> enregistrements;
};

// A luminaire of Source.dat.
struct SLuminaire {
    SVecteur position, visee, troisieme;
    bool circulaire = true;
    double rayon = 0, longueur = 0, largeur = 0;
    int volume = 0;                      // 0: the Io.cos law; else the line of Courbe.dat
    int codeDirect = 1, codeIndirect = 1;  // 1 linear, 2 cosine, 0 axial
    double flux = 0;
    int ligne = 0;         // its position line
    int ligneVolume = 0;   // its volume line
};

struct SDivers {
    int passes = 1;
    std::vector<int> intervalles;  // C then gamma intervals, once (artificial) or twice (natural)
    double table[40][3] = {};
};

struct SNaturel {
    int jour = 1, mois = 1, annee = 2000;
    double longitude = 0, latitude = 0, meridien = 0, heure = 12;
    int ciel = 1;        // 1 clear, 2 partly cloudy, 3 overcast
    double reflexionSol = 0;
};

// What a run reads. The name of each file is the one found in the folder (case aside).
struct SEntrees {
    bool naturel = false;
    SSurfaces surfaces;
    std::vector<SEnregistrement> exterieurs;
    std::vector<SLuminaire> luminaires;
    std::vector<CSolidePhotometrique> courbes;
    SDivers divers;
    SNaturel site;
    std::string nomSurface;  // for the messages of the later checks
};

SSurfaces LireSurface(const std::string& chemin, bool naturel);
std::vector<SEnregistrement> LireSurfaceExterieure(const std::string& chemin);
std::vector<SLuminaire> LireSources(const std::string& chemin);
// Courbe.dat: each line names a curve file that must lie inside dossier ("\" read as "/").
std::vector<CSolidePhotometrique> LireCourbes(const std::string& chemin, const std::string& dossier);
SDivers LireDivers(const std::string& chemin, bool naturel);
SNaturel LireNaturel(const std::string& chemin);

// The file of the folder whose name equals nom without regard to case (an exact match first);
// empty when there is none.
std::string TrouverFichier(const std::string& dossier, const std::string& nom);
// Every input of the folder: natural when Naturel.dat is there, else artificial. Also checks
// that each luminaire's volume has its line in Courbe.dat and that the cells stay in budget.
SEntrees LireEntrees(const std::string& dossier);

}  // namespace lumex
