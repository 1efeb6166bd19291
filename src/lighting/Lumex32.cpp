#include "lighting/Lumex32.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <numbers>

#include "lighting/Ciel.h"
#include "lighting/Geometrie.h"
#include "lighting/LumiereNaturelle.h"
#include "lighting/Luminaires.h"
#include "lighting/Parallele.h"
#include "lighting/Progression.h"
#include "lighting/Soleil.h"
#include "lighting/Traceur.h"

namespace fs = std::filesystem;

namespace lumex {

namespace {

constexpr double kRadiansParDegre = std::numbers::pi / 180;
// Cells a thread takes at a time.
constexpr size_t kBlocCellules = 64;

// Runs calculer(indice, enregistrement, cellule) for every cell of the records that has an area,
// the cells shared out in blocks between the threads; each block done is counted in progression.
template <class Calcul>
void ParCellules(const std::vector<SEnregistrement>& enregistrements, const std::vector<size_t>& debuts, int nbThreads,
                 CProgression* progression, const Calcul& calculer) {
    if (progression) progression->Commencer("cells", debuts.back());
    EnParallele(debuts.back(), kBlocCellules, nbThreads, [&](size_t debut, size_t fin) {
        size_t k = static_cast<size_t>(std::upper_bound(debuts.begin(), debuts.end(), debut) - debuts.begin()) - 1;
        for (size_t i = debut; i < fin; ++i) {
            while (i >= debuts[k + 1]) ++k;
            const SEnregistrement& e = enregistrements[k];
            const int local = static_cast<int>(i - debuts[k]);
            const SCellule cellule = Cellule(e, local / e.ny, local % e.ny);
            if (cellule.aire > 0) calculer(i, static_cast<int>(k), cellule);
        }
        if (progression) progression->Avancer(fin - debut);
    });
}

// Runs calculer(patch, debut, fin) for every patch and its pieces [debut, fin) of Pieces(), in
// blocks of patches between the threads.
template <class Calcul>
void ParPatches(const CRadiosite& radiosite, int nbThreads, CProgression* progression, const Calcul& calculer) {
    const std::vector<SPatch>& patches = radiosite.Patches();
    if (progression) progression->Commencer("patches", patches.size());
    EnParallele(patches.size(), 8, nbThreads, [&](size_t debut, size_t fin) {
        for (size_t i = debut; i < fin; ++i) calculer(patches[i], radiosite.Debut(i), radiosite.Debut(i + 1));
        if (progression) progression->Avancer(fin - debut);
    });
}

// One line on the inter-reflections of a run.
void JournalRadiosite(const CRadiosite& radiosite, int balayages) {
    std::fprintf(stderr, "Lumex32: inter-reflections: %zu patches, %zu links, %d sweeps\n",
                 radiosite.Patches().size(), radiosite.NombreLiens(), balayages);
}

// The values of each record, row after row: "%lf\t" per value, a line end per row, one more
// per record.
std::string TexteGrilles(const std::vector<SEnregistrement>& enregistrements, const std::vector<double>& valeurs) {
    std::string texte;
    char nombre[400];
    size_t i = 0;
    for (const SEnregistrement& e : enregistrements) {
        for (int r = 0; r < e.nx; ++r) {
            for (int c = 0; c < e.ny; ++c) {
                std::snprintf(nombre, sizeof nombre, "%lf\t", valeurs[i++]);
                texte += nombre;
            }
            texte += '\n';
        }
        texte += '\n';
    }
    return texte;
}

// Per record: mean, minimum and maximum over its cells that have an area ("%lf %lf %lf").
std::string TexteSynthese(const std::vector<SEnregistrement>& enregistrements, const std::vector<double>& valeurs) {
    std::string texte;
    char ligne[1200];
    size_t i = 0;
    for (const SEnregistrement& e : enregistrements) {
        double somme = 0, min = 0, max = 0;
        int nombre = 0;
        for (int r = 0; r < e.nx; ++r)
            for (int c = 0; c < e.ny; ++c, ++i) {
                if (Cellule(e, r, c).aire <= 0) continue;
                const double v = valeurs[i];
                min = nombre == 0 ? v : std::min(min, v);
                max = nombre == 0 ? v : std::max(max, v);
                somme += v;
                ++nombre;
            }
        std::snprintf(ligne, sizeof ligne, "%lf %lf %lf\n", nombre > 0 ? somme / nombre : 0.0, min, max);
        texte += ligne;
    }
    return texte;
}

// Every value a result file will hold is finite and within the float range Halvane reads it in;
// else the run is refused naming the record and the cell (an intensity or a luminaire almost on
// a cell can still exceed it).
void VerifierValeurs(const SEntrees& entrees, const std::vector<double>& valeurs, const char* fichier) {
    const auto& enregistrements = entrees.surfaces.enregistrements;
    const std::vector<size_t> debuts = DebutsCellules(enregistrements);
    for (size_t i = 0; i < valeurs.size(); ++i) {
        if (std::isfinite(valeurs[i]) && std::fabs(valeurs[i]) <= std::numeric_limits<float>::max()) continue;
        const size_t k = static_cast<size_t>(std::upper_bound(debuts.begin(), debuts.end(), i) - debuts.begin()) - 1;
        const SEnregistrement& e = enregistrements[k];
        const int local = static_cast<int>(i - debuts[k]);
        char message[200];
        std::snprintf(message, sizeof message,
                      "the light of cell (%d, %d) of this record would be written %g in %s, beyond the float range",
                      local / e.ny + 1, local % e.ny + 1, valeurs[i], fichier);
        throw EEntreeInvalide(entrees.nomSurface, e.ligne, message);
    }
}

struct SSortie {
    std::string nom;
    std::string texte;
};

// Writes texte into a new file at chemin. What stands at that name is removed first and the file
// is created exclusively, so a link placed there is never followed out of the folder. False when
// any write or the close fails (a file-size limit or a full disk included).
bool EcrireFichierNeuf(const fs::path& chemin, const std::string& texte) {
    std::error_code e;
    fs::remove(chemin, e);  // a link goes, not its target
    const int f = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (f < 0) return false;
    size_t ecrits = 0;
    while (ecrits < texte.size()) {
        const ssize_t n = ::write(f, texte.data() + ecrits, texte.size() - ecrits);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        ecrits += static_cast<size_t>(n);
    }
    return ::close(f) == 0 && ecrits == texte.size();
}

// Every file under a temporary name first, then renamed: either all results are there or none
// is touched. Every target is checked before the first rename (a directory of that name cannot be
// replaced); the old files are kept under a second name until all are in place, and put back
// if a rename still fails. False (scratch files removed) when the set cannot be written.
bool EcrireSorties(const std::string& dossier, const std::vector<SSortie>& sorties) {
    const fs::path racine(dossier);
    std::vector<fs::path> temporaires, anciens, cibles;
    for (const SSortie& s : sorties) {
        temporaires.push_back(racine / ("tmp_" + s.nom + ".$$$"));
        anciens.push_back(racine / ("tmp_" + s.nom + ".old.$$$"));
        cibles.push_back(racine / s.nom);
    }
    std::error_code e;
    auto nettoyer = [&] {
        for (const fs::path& t : temporaires) fs::remove(t, e);
        for (const fs::path& a : anciens) fs::remove(a, e);
    };
    auto echec = [&] {
        nettoyer();
        return false;
    };

    // 1. The new files.
    for (size_t k = 0; k < sorties.size(); ++k)
        if (!EcrireFichierNeuf(temporaires[k], sorties[k].texte)) return echec();

    // 2. Each target is absent or a file, and what it holds is kept aside (a second link, or a
    // copy where the file system has none).
    std::vector<bool> existait(sorties.size(), false);
    for (size_t k = 0; k < sorties.size(); ++k) {
        const fs::file_status etat = fs::symlink_status(cibles[k], e);
        if (e && e != std::errc::no_such_file_or_directory) return echec();
        if (!fs::exists(etat)) continue;
        if (fs::is_directory(etat)) return echec();
        fs::remove(anciens[k], e);
        fs::create_hard_link(cibles[k], anciens[k], e);
        if (e) fs::copy(cibles[k], anciens[k], fs::copy_options::copy_symlinks, e);
        if (e) return echec();
        existait[k] = true;
    }

    // 3. The renames; on a failure, what was replaced is put back.
    for (size_t k = 0; k < sorties.size(); ++k) {
        fs::rename(temporaires[k], cibles[k], e);
        if (!e) continue;
        for (size_t j = 0; j < k; ++j) {
            if (existait[j]) fs::rename(anciens[j], cibles[j], e);
            else fs::remove(cibles[j], e);
        }
        return echec();
    }
    nettoyer();
    return true;
}

}  // namespace

std::vector<size_t> DebutsCellules(const std::vector<SEnregistrement>& enregistrements) {
    std::vector<size_t> debuts{0};
    for (const SEnregistrement& e : enregistrements)
        debuts.push_back(debuts.back() + static_cast<size_t>(e.nx) * static_cast<size_t>(e.ny));
    return debuts;
}

std::vector<double> CalculerArtificiel(const SEntrees& entrees, int nbThreads, const SOptionsRadiosite& options,
                                       CProgression* progression) {
    const auto& enregistrements = entrees.surfaces.enregistrements;
    const CTraceur traceur(enregistrements, entrees.exterieurs);
    const std::vector<SLuminaireCalcul> luminaires = PreparerLuminaires(entrees.luminaires, entrees.courbes);
    auto direct = [&](SVecteur point, SVecteur normale, int k) {
        double somme = 0;
        for (const SLuminaireCalcul& l : luminaires) somme += EclairementLuminaire(l, traceur, point, normale, k);
        return somme;
    };
    // The patches lit directly, then their exchange solved once.
    const CRadiosite radiosite(enregistrements, traceur, options, nbThreads);
    SSortiesPatches sorties;
    if (radiosite.Actif()) {
        std::vector<double> eclairement(radiosite.Pieces().size(), 0.0);
        ParPatches(radiosite, nbThreads, progression, [&](const SPatch& p, size_t debut, size_t fin) {
            for (size_t k = debut; k < fin; ++k)
                eclairement[k] = direct(radiosite.Pieces()[k].point, p.normale, p.enregistrement);
        });
        JournalRadiosite(radiosite, radiosite.Resoudre(eclairement, sorties));
    }
    const std::vector<size_t> debuts = DebutsCellules(enregistrements);
    std::vector<double> valeurs(debuts.back(), 0.0);
    ParCellules(enregistrements, debuts, nbThreads, progression, [&](size_t i, int k, const SCellule& cellule) {
        double recu = 0;
        radiosite.Recueillir(cellule.centre, cellule.normale, k, &sorties, 1, &recu);
        valeurs[i] = direct(cellule.centre, cellule.normale, k) + recu;
    });
    return valeurs;
}

double TravailDuCalcul(const SEntrees& entrees) {
    const auto& enregistrements = entrees.surfaces.enregistrements;
    const double patches = static_cast<double>(MaillerPatches(enregistrements, kBudgetPatches).size());
    // The direct light of a patch is taken at its pieces' points.
    const double points = static_cast<double>(DebutsCellules(enregistrements).back()) +
                          patches * kPointsDirectPatch * kPointsDirectPatch;
    double parPoint = static_cast<double>(entrees.luminaires.size());
    double sources = 0;
    if (entrees.naturel) {
        for (const SEnregistrement& e : enregistrements)
            if (e.role == kRoleOuverture) sources += static_cast<double>(e.nbSourcesX) * e.nbSourcesY;
        const double elements = static_cast<double>(QuadratureSphere().size());
        parPoint = elements + sources;
        sources *= elements;  // each source gathers along every element once
    }
    return points * parPoint + sources + patches * patches;
}

double OrientationNord(const SSurfaces& surfaces, const std::string& nomFichier, std::string& avertissement) {
    avertissement.clear();
    bool trouve = false;
    double orientation = 0;
    for (const SEnregistrement& e : surfaces.enregistrements) {
        if (e.role != kRoleOuverture) continue;
        const SVecteur m = -Vectoriel(e.points[1] - e.points[0], e.points[2] - e.points[0]);
        if (std::hypot(m.x, m.y) <= 1e-9 * Norme(m)) continue;  // horizontal: no azimuth
        double o = std::fmod(e.azimut + std::atan2(m.y, m.x) / kRadiansParDegre - 180, 360.0);
        if (o < 0) o += 360;
        if (!trouve) {
            orientation = o;
            trouve = true;
            continue;
        }
        const double ecart = std::fabs(o - orientation);
        if (std::min(ecart, 360 - ecart) > 1)
            throw EEntreeInvalide(nomFichier, e.ligne,
                                  "this opening's azimuth disagrees with the first one's by more than 1 degree");
    }
    if (!trouve) avertissement = "no vertical opening gives the direction of north: north is taken along +x";
    return orientation;
}

SResultatsNaturels CalculerNaturel(const SEntrees& entrees, int nbThreads, const SOptionsRadiosite& options,
                                   CProgression* progression) {
    const SNaturel& n = entrees.site;
    const SSoleil soleil = PositionSoleil({n.latitude, n.longitude, n.meridien}, {n.jour, n.mois, n.annee, n.heure});
    return CalculerNaturel(entrees, CCiel(static_cast<ETypeCiel>(n.ciel), soleil), nbThreads, options, progression);
}

SResultatsNaturels CalculerNaturel(const SEntrees& entrees, const CCiel& ciel, int nbThreads,
                                   const SOptionsRadiosite& options, CProgression* progression) {
    SResultatsNaturels resultats;
    std::string avertissement;
    resultats.orientation = OrientationNord(entrees.surfaces, entrees.nomSurface, avertissement);
    if (!avertissement.empty()) std::fprintf(stderr, "Lumex32: %s\n", avertissement.c_str());
    resultats.exterieurCiel = ciel.EclairementHorizontal();

    const auto& enregistrements = entrees.surfaces.enregistrements;
    const CTraceur traceur(enregistrements, entrees.exterieurs);
    const CLumiereDuJour jour(entrees, ciel, resultats.orientation, traceur);

    // The patches lit by both origins, then both exchanges solved once.
    const CRadiosite radiosite(enregistrements, traceur, options, nbThreads);
    SSortiesPatches sorties[2];
    if (radiosite.Actif()) {
        const size_t nb = radiosite.Pieces().size();
        std::vector<double> ciels(nb, 0.0), soleils(nb, 0.0);
        ParPatches(radiosite, nbThreads, progression, [&](const SPatch& p, size_t debut, size_t fin) {
            // A patch's pieces together: they share the rays of the direct sky that one record
            // stops for all or none meets.
            thread_local std::vector<SVecteur> points;
            thread_local std::vector<SLumiereNaturelle> lumieres;
            points.clear();
            for (size_t k = debut; k < fin; ++k) points.push_back(radiosite.Pieces()[k].point);
            lumieres.resize(points.size());
            jour.Eclairements(p.polygone, points.data(), static_cast<int>(points.size()), p.normale, p.enregistrement,
                              lumieres.data());
            for (size_t k = debut; k < fin; ++k) {
                const SLumiereNaturelle& l = lumieres[k - debut];
                ciels[k] = l.ciel;
                soleils[k] = l.soleil + l.soleilIndirect;
            }
        });
        JournalRadiosite(radiosite, radiosite.Resoudre(ciels, sorties[0]));
        radiosite.Resoudre(soleils, sorties[1]);
    }

    const std::vector<size_t> debuts = DebutsCellules(enregistrements);
    resultats.ciel.assign(debuts.back(), 0.0);
    resultats.soleil.assign(debuts.back(), 0.0);
    resultats.soleilIndirect.assign(debuts.back(), 0.0);
    ParCellules(enregistrements, debuts, nbThreads, progression, [&](size_t i, int k, const SCellule& cellule) {
        const SLumiereNaturelle l = jour.Eclairement(cellule.centre, cellule.normale, k);
        double recu[2];
        radiosite.Recueillir(cellule.centre, cellule.normale, k, sorties, 2, recu);
        resultats.ciel[i] = l.ciel + recu[0];
        resultats.soleil[i] = l.soleil;
        resultats.soleilIndirect[i] = l.soleilIndirect + recu[1];
    });
    return resultats;
}

int ExecuterLumex32(const std::string& dossier, int nbThreads, std::chrono::milliseconds intervalleProgression) {
    try {
        const SEntrees entrees = LireEntrees(dossier);
        const auto& enregistrements = entrees.surfaces.enregistrements;
        const size_t cellules = DebutsCellules(enregistrements).back();
        std::fprintf(stderr, "Lumex32: %s run, %zu records, %zu cells, %zu luminaires, %d threads\n",
                     entrees.naturel ? "natural" : "artificial", enregistrements.size(), cellules,
                     entrees.luminaires.size(), nbThreads);
        const double travail = TravailDuCalcul(entrees);
        if (travail > kTravailMax) {
            char message[300];
            std::snprintf(message, sizeof message,
                          "the run is refused: its work is %.3g pairs (%s, and patch pairs), beyond the bound of "
                          "%.3g; use fewer cells, %s",
                          travail, entrees.naturel ? "sky element or natural-light source and cell" : "luminaire and cell",
                          kTravailMax, entrees.naturel ? "openings' sources or a coarser grid" : "luminaires or a coarser grid");
            throw std::runtime_error(message);
        }
        CProgression progression(intervalleProgression);
        // The passes and intervals of Divers.dat are the outside engine's; the exchange here is
        // solved to convergence and the photometric solids are read whole.
        std::string intervalles;
        for (const int i : entrees.divers.intervalles) intervalles += " " + std::to_string(i);
        std::fprintf(stderr, "Lumex32: Divers.dat: %d passes, intervals%s (not used: the inter-reflections are solved "
                     "to convergence)\n", entrees.divers.passes, intervalles.c_str());
        const long speculaires = std::count_if(enregistrements.begin(), enregistrements.end(),
                                               [](const SEnregistrement& e) { return e.Bloquant() && e.typeReflexion == 1; });
        if (speculaires > 0)
            std::fprintf(stderr, "Lumex32: warning: %ld records reflect specularly: their reflection is treated as diffuse\n",
                         speculaires);
        std::vector<SSortie> sorties;
        if (entrees.naturel) {
            const SResultatsNaturels r = CalculerNaturel(entrees, nbThreads, {}, &progression);
            std::vector<double> soleilTotal(r.soleil.size());
            for (size_t i = 0; i < soleilTotal.size(); ++i) soleilTotal[i] = r.soleil[i] + r.soleilIndirect[i];
            VerifierValeurs(entrees, r.ciel, "EclairCiel.dat");
            VerifierValeurs(entrees, r.soleil, "EclairSoleil.dat");
            VerifierValeurs(entrees, r.soleilIndirect, "EclairSoleil_ind.dat");
            VerifierValeurs(entrees, soleilTotal, "Vautoeclsol.dat");
            char exterieur[400];
            std::snprintf(exterieur, sizeof exterieur, "%lf\n", r.exterieurCiel);
            sorties = {{"EclExt_H_ciel.dat", exterieur},
                       {"EclairCiel.dat", TexteGrilles(enregistrements, r.ciel)},
                       {"EclairSoleil.dat", TexteGrilles(enregistrements, r.soleil)},
                       {"EclairSoleil_ind.dat", TexteGrilles(enregistrements, r.soleilIndirect)},
                       {"Vautoeclciel.dat", TexteSynthese(enregistrements, r.ciel)},
                       {"Vautoeclsol.dat", TexteSynthese(enregistrements, soleilTotal)}};
        } else {
            const std::vector<double> valeurs = CalculerArtificiel(entrees, nbThreads, {}, &progression);
            VerifierValeurs(entrees, valeurs, "Eclairmt.dat");
            sorties = {{"Eclairmt.dat", TexteGrilles(enregistrements, valeurs)},
                       {"Vautoecl.dat", TexteSynthese(enregistrements, valeurs)}};
        }
        if (!EcrireSorties(dossier, sorties)) {
            std::fprintf(stderr, "Lumex32: the result files cannot be written in %s\n", dossier.c_str());
            return 1;
        }
        std::fprintf(stderr, "Lumex32: done\n");
        return 0;
    } catch (const EEntreeInvalide& e) {
        std::fprintf(stderr, "Lumex32: %s\n", e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Lumex32: %s\n", e.what());
    }
    return 1;
}

}  // namespace lumex
