/*
 * Decides whether a project is complete enough for an artificial or a daylight lighting
 * calculation, writes the engine's text inputs for sources, photometric curves, general settings
 * and site, and clears or resets the results held in the model. The writers do not repeat the
 * completeness checks: they test just what their own lines depend on, so materials must be
 * verified beforehand. Checks and writers answer 1 or -1, and a writer that fails after opening
 * its file can leave it partly written. The three result functions share one walk of the model and
 * differ by the action and the filter they hand it.
 */
#include "calculation/EntreesEclairage.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "calculation/ParcoursEclairage.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CLocalisation.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/eclairage/CSourceEclairage.h"
#include "model/eclairage/CVolumePhotometrique.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcran.h"
#include "model/geometrie/CPlanSurface.h"
#include "model/groupes/CGroupeProfile.h"
#include "model/groupes/CGroupePuitsDeLumiere.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CProjet.h"
#include "platform/Cp1252.h"

namespace {

// The engine's spectral table, the same for every project, closing Divers.dat.
constexpr const char* kTableDivers =
    "0.00005 -0.00002 0.00190\n"
    "0.00017 -0.00007 0.00650\n"
    "0.00047 -0.00022 0.01977\n"
    "0.00140 -0.00070 0.06663\n"
    "0.00267 -0.00144 0.18648\n"
    "0.00036 -0.00021 0.29126\n"
    "-0.00676 0.00380 0.31985\n"
    "-0.01883 0.01050 0.31288\n"
    "-0.03340 0.01984 0.27402\n"
    "-0.04492 0.03195 0.18665\n"
    "-0.05389 0.04731 0.11011\n"
    "-0.06444 0.06974 0.06270\n"
    "-0.08158 0.10632 0.03702\n"
    "-0.09400 0.15319 0.01849\n"
    "-0.08513 0.19184 0.00833\n"
    "-0.05341 0.21162 0.00321\n"
    "-0.00616 0.21567 0.00023\n"
    "0.05540 0.20665 -0.00105\n"
    "0.12900 0.18591 -0.00139\n"
    "0.20812 0.15486 -0.00123\n"
    "0.28120 0.11730 -0.00093\n"
    "0.33339 0.07938 -0.00063\n"
    "0.34918 0.04794 -0.00038\n"
    "0.32416 0.02793 -0.00022\n"
    "0.26471 0.01258 -0.00011\n"
    "0.19323 0.00539 -0.00005\n"
    "0.12965 0.00200 -0.00002\n"
    "0.07894 0.00066 -0.00001\n"
    "0.04386 0.00021 0.00000\n"
    "0.02305 0.00006 0.00000\n"
    "0.01193 0.00001 0.00000\n"
    "0.00575 0.00000 0.00000\n"
    "0.00292 0.00000 0.00000\n"
    "0.00149 0.00000 0.00000\n"
    "0.00074 0.00000 0.00000\n"
    "0.00036 0.00000 0.00000\n"
    "0.00017 0.00000 0.00000\n"
    "0.00008 0.00000 0.00000\n"
    "0.00004 0.00000 0.00000\n"
    "0.00001 0.00000 0.00000\n";

// --- Sources

// The engine's code of a volume's interpolation kind: linear 1, cosine 2, axial 0, for the
// direct kinds 0 to 2 (premier = 0) or the indirect kinds 3 to 5 (premier = 3); -1 outside.
int CodeInterpolationEngin(int type, int premier) {
    constexpr int kCodes[3] = {1, 2, 0};
    // The rank restarts at 0 for either family: indirect kind 4 with premier 3 has rank 1 and
    // gives 2. A direct kind tested as indirect, such as 2 with premier 3, has rank -1 and is
    // refused.
    const int rang = type - premier;
    return rang >= 0 && rang < 3 ? kCodes[rang] : -1;
}

// A source Source.dat can describe: the Io.cos law, or a volume whose two kinds have a code.
bool SourceDescriptible(const CSourceEclairage& source) {
    // The Io.cos law is tested first because such a source needs no volume. For the others a true
    // answer also guarantees a non-null volume, which the block writer dereferences without
    // testing it again.
    if (source.GetIoCos()) return true;
    const CVolumePhotometrique* volume = source.GetVolumePhotometrique();
    return volume && CodeInterpolationEngin(volume->GetInterpolationDirecte(), 0) >= 0 &&
           CodeInterpolationEngin(volume->GetInterpolationIndirecte(), 3) >= 0;
}

// --- Completeness

bool AProprieteEclairage(const CPlan* plan, int face) { return plan && plan->GetProprieteEclairage(face); }
// A null plane answers false through AProprieteEclairage, so a missing face makes the project
// incomplete instead of being dereferenced.
bool ADeuxFacesEclairees(const CPlan* plan) { return AProprieteEclairage(plan, 0) && AProprieteEclairage(plan, 1); }

// Screens, included surfaces, volumes and profiles: the obstacles both checks test alike.
bool ObstaclesComplets(const CProjet& projet) {
    for (int i = 0; i < projet.GetNbEcrans(); ++i) {
        const CPlanEcran* ecran = projet.GetEcran(i);
        // An element the calculation leaves out may lack materials without blocking the launch;
        // the same holds for the surfaces and groups below.
        if (!ecran->EstCalculable()) continue;
        // A cylinder has one face; a flat screen is seen from both sides.
        if (!(ecran->GetNbFaces() < 2 ? AProprieteEclairage(ecran, 0) : ADeuxFacesEclairees(ecran))) return false;
    }
    for (int i = 0; i < projet.GetNbSurfaces(); ++i) {
        const CPlanSurface* surface = projet.GetSurface(i);
        if (SurfaceIncluseCalculable(projet, *surface) && !AProprieteEclairage(surface, 0)) return false;
    }
    for (int i = 0; i < projet.GetNbGroupes(); ++i) {
        const CGroupe* groupe = projet.GetGroupe(i);
        if (!groupe->EstCalculable()) continue;
        // A skylight matches neither cast and passes through here untested; PuitsComplets checks
        // those separately, since their planes need both faces.
        if (const auto* volume = dynamic_cast<const CGroupeVolume*>(groupe)) {
            for (int f = 0; f < kNbFacesVolume; ++f)
                if (!AProprieteEclairage(volume->Face(f), 0)) return false;
        } else if (const auto* profile = dynamic_cast<const CGroupeProfile*>(groupe)) {
            for (int f = 0; f < profile->NombreEntites(); ++f)
                if (!AProprieteEclairage(profile->Facette(f), 0)) return false;
        }
    }
    return true;
}

// Both faces of every wall and glazed face of every calculable skylight; counts those skylights.
bool PuitsComplets(const CProjet& projet, int& nbPuits) {
    // The count is complete only when the answer is true: an incomplete skylight returns at once,
    // already counted, with the later ones not visited. Both callers give up on false before using
    // it.
    nbPuits = 0;
    for (int i = 0; i < projet.GetNbGroupes(); ++i) {
        const auto* puits = dynamic_cast<const CGroupePuitsDeLumiere*>(projet.GetGroupe(i));
        if (!puits || !puits->EstCalculable()) continue;
        ++nbPuits;
        for (int p = 0; p < puits->NombreParois(); ++p)
            if (!ADeuxFacesEclairees(puits->GetFace(p))) return false;
        for (int v = 0; v < puits->NombreFacesVitrees(); ++v)
            if (!ADeuxFacesEclairees(puits->GetFaceVitree(v))) return false;
    }
    return true;
}

// --- Files

// Opens an engine input file for writing, truncated.
FILE* OuvrirFichierEclairage(const std::string& chemin) { return std::fopen(chemin.c_str(), "w"); }

// A curve file name stays in its folder and names one file: not empty or blank, not "." or
// "..", no separator, no control character.
bool SansSeparateurNiControle(const std::string& texte) {
    for (const char c : texte) {
        // Plain char may be signed: without this cast an accented letter such as byte 0xE9 would
        // be negative, fall below 0x20 and be refused as a control character.
        const auto octet = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || octet < 0x20 || octet == 0x7F) return false;
    }
    return true;
}
bool NomDeCourbeValide(const std::string& nom) {
    if (nom == "." || nom == "..") return false;
    // An empty text has no character to find either, so this one search refuses both the empty
    // name and one made of spaces and tabs; "a b" passes.
    if (nom.find_first_not_of(" \t") == std::string::npos) return false;
    return SansSeparateurNiControle(nom);
}

// --- Walk of the grids held in the model

struct SFiltresResultats {
    bool InterieursSeulement = false;   // volumes, screens and surfaces count only when interior too
};

// Calls `cellule` for every work plane and `plan` for every plane whose grids the resets and the
// deletion reach (see the header), in project order.
void PourChaquePlanAResultats(CProjet& projet, SFiltresResultats filtres,
                              const std::function<void(CCelluleEclairage&)>& cellule,
                              const std::function<void(CPlan&)>& plan) {
    // Applied to volumes, screens and surfaces. With the default filter being calculable is
    // enough; with InterieursSeulement an exterior one is left untouched.
    auto retenu = [&](const CEntiteGraphique& e) {
        return e.EstCalculable() && (!filtres.InterieursSeulement || e.EstInterieur());
    };
    // Work planes, room planes and windows are visited without asking EstCalculable, so their
    // results are reached even when other elements are filtered out. A project without a building
    // just skips the room planes.
    for (int i = 0; i < projet.GetNbCellulesEclairage(); ++i) cellule(*projet.GetCelluleEclairage(i));
    if (const CBatiment* batiment = projet.GetBatiment())
        for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i) plan(*batiment->GetPlanDuLocal(i));
    for (int i = 0; i < projet.GetNbGroupes(); ++i) {
        CGroupe* groupe = projet.GetGroupe(i);
        if (const auto* volume = dynamic_cast<const CGroupeVolume*>(groupe)) {
            if (!retenu(*volume)) continue;
            for (int f = 0; f < kNbFacesVolume; ++f)
                if (CPlan* face = volume->Face(f)) plan(*face);
        } else if (dynamic_cast<const CGroupeProfile*>(groupe) || dynamic_cast<const CGroupePuitsDeLumiere*>(groupe)) {
            // Profiles (no interior test) and skylights: every member.
            if (!groupe->EstCalculable()) continue;
            // Goes through the generic members rather than the typed accessors, so one loop serves
            // both kinds of group; a member that is no plane fails the cast and is skipped.
            for (int m = 0; m < groupe->NombreEntites(); ++m)
                if (auto* face = dynamic_cast<CPlan*>(groupe->Entite(m))) plan(*face);
        }
    }
    for (int i = 0; i < projet.GetNbEcrans(); ++i)
        if (retenu(*projet.GetEcran(i))) plan(*projet.GetEcran(i));
    for (int i = 0; i < projet.GetNbSurfaces(); ++i)
        if (retenu(*projet.GetSurface(i))) plan(*projet.GetSurface(i));
    for (int i = 0; i < projet.GetNbFenetres(); ++i) plan(*projet.GetFenetre(i));
}

}   // namespace

// --- Completeness

bool SurfaceIncluseCalculable(const CProjet& projet, const CPlanSurface& surface) {
    // The checks ask a material of exactly the surfaces the surface file writes.
    return SurfaceIncluseEcrite(projet, surface);
}

// For artificial light, needs a building, a source and a work plane at least, then a material on
// face 0 of the room planes and on both faces of the windows. Windows and skylights are optional
// here: the count PuitsComplets returns is not used.
int VerifierDonneesCalculEclairage(const CProjet& projet) {
    const CBatiment* batiment = projet.GetBatiment();
    if (!batiment || projet.GetNbSourcesEclairage() < 1 || projet.GetNbCellulesEclairage() < 1) return -1;
    for (int i = 0; i < projet.GetNbSourcesEclairage(); ++i)
        if (!SourceDescriptible(*projet.GetSourceEclairage(i))) return -1;
    for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i)
        if (!AProprieteEclairage(batiment->GetPlanDuLocal(i), 0)) return -1;
    if (!ObstaclesComplets(projet)) return -1;
    int nbPuits = 0;
    if (!PuitsComplets(projet, nbPuits)) return -1;
    for (int i = 0; i < projet.GetNbFenetres(); ++i)
        if (!ADeuxFacesEclairees(projet.GetFenetre(i))) return -1;
    return 1;
}

// For daylight the lamps are not looked at; a site is required instead, and room planes need a
// material on both faces where the artificial check asks for face 0 alone.
int VerifierDonneesCalculEclairageNaturel(const CProjet& projet) {
    const CBatiment* batiment = projet.GetBatiment();
    if (!batiment || !projet.GetLocalisation() || projet.GetNbCellulesEclairage() < 1) return -1;
    for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i)
        if (!ADeuxFacesEclairees(batiment->GetPlanDuLocal(i))) return -1;
    if (!ObstaclesComplets(projet)) return -1;
    for (int i = 0; i < projet.GetNbFenetres(); ++i) {
        const CPlanSurfaceRectangulaireFenetre* fenetre = projet.GetFenetre(i);
        if (!ADeuxFacesEclairees(fenetre)) return -1;
        // GetCasquette may be null and that is accepted; one that exists must have a material on
        // its face 0.
        if (fenetre->GetCasquette() && !AProprieteEclairage(fenetre->GetCasquette(), 0)) return -1;
    }
    // Windows and calculable skylights add up in the final test: no window and one skylight give 0
    // + 1, which is enough, while a skylight that is not calculable does not count.
    int nbPuits = 0;
    if (!PuitsComplets(projet, nbPuits)) return -1;
    // Daylight must come in somewhere.
    return projet.GetNbFenetres() + nbPuits >= 1 ? 1 : -1;
}

// --- Files

int FermerFichierEclairage(FILE* fichier) {
    if (!fichier) return -1;
    // The error flag must be read before fclose, which ends the life of the stream. The close is
    // tested as well because it flushes the buffer, so a full disk may show only there. Separate
    // statements make sure the file is closed even after an earlier error.
    const bool erreur = std::ferror(fichier) != 0;
    const bool ferme = std::fclose(fichier) == 0;
    return !erreur && ferme ? 1 : -1;
}

int EcrireSourcesEclairage(const CProjet& projet, const std::string& chemin) {
    for (int i = 0; i < projet.GetNbSourcesEclairage(); ++i)
        if (!SourceDescriptible(*projet.GetSourceEclairage(i))) return -1;   // before any file is made
    FILE* fichier = OuvrirFichierEclairage(chemin);
    if (!fichier) return -1;
    // The engine's header line gives the number of sources of each shape, so a first pass counts
    // them before the blocks are written.
    int nbCirculaires = 0, nbRectangulaires = 0;
    for (int i = 0; i < projet.GetNbSourcesEclairage(); ++i) {
        const CSourceEclairage* source = projet.GetSourceEclairage(i);
        if (dynamic_cast<const CSourceEclairageCirculaire*>(source)) ++nbCirculaires;
        if (dynamic_cast<const CSourceEclairageRectangulaire*>(source)) ++nbRectangulaires;
    }
    std::fprintf(fichier, "%d %d\n\n", nbCirculaires, nbRectangulaires);
    // The result is held until the file is closed: returning at once on a refused block would leak
    // the stream.
    const int blocs = EcrireDonneesSourcesEclairage(projet, fichier);
    const int fermeture = FermerFichierEclairage(fichier);
    return blocs == 1 && fermeture == 1 ? 1 : -1;
}

int EcrireDonneesSourcesEclairage(const CProjet& projet, FILE* fichier) {
    for (int i = 0; i < projet.GetNbSourcesEclairage(); ++i) {
        const CSourceEclairage& source = *projet.GetSourceEclairage(i);
        // A block the engine cannot read would shift every later line: refuse instead.
        if (!SourceDescriptible(source)) return -1;
        CPoint3D u, v, n;
        // The block places the source by three points: its position, a point along the emission
        // direction and a point along v. For a position (1, 2, 3) with n = (0, 0, 1) and no
        // inversion, the second line is 1 2 2; inverted, it is 1 2 4.
        source.CalculerAxes(u, v, n);
        const CPoint3D& p = source.GetPosition();
        // The source emits along -n, or along +n when its orientation is inverted.
        const double sens = source.GetInverseOrientation() ? 1.0 : -1.0;
        std::fprintf(fichier, "%lf %lf %lf\n", p.x, p.y, p.z);
        std::fprintf(fichier, "%lf %lf %lf\n", p.x + sens * n.x, p.y + sens * n.y, p.z + sens * n.z);
        std::fprintf(fichier, "%lf %lf %lf\n", p.x + v.x, p.y + v.y, p.z + v.z);
        if (const auto* disque = dynamic_cast<const CSourceEclairageCirculaire*>(&source))
            std::fprintf(fichier, "%lf\n", disque->GetRayon());
        else if (const auto* rectangle = dynamic_cast<const CSourceEclairageRectangulaire*>(&source))
            std::fprintf(fichier, "%lf %lf\n", rectangle->GetLongueur(), rectangle->GetLargeur());
        // An Io.cos source writes 0 where the others write their volume's number, and has no line
        // of interpolation codes, so the two kinds of block differ in length.
        if (source.GetIoCos()) {
            std::fprintf(fichier, "%d\n", 0);
        } else {
            const CVolumePhotometrique& volume = *source.GetVolumePhotometrique();
            std::fprintf(fichier, "%d\n", volume.GetNumero());
            std::fprintf(fichier, "%d ", CodeInterpolationEngin(volume.GetInterpolationDirecte(), 0));
            std::fprintf(fichier, "%d\n", CodeInterpolationEngin(volume.GetInterpolationIndirecte(), 3));
        }
        std::fprintf(fichier, "%lf\n", source.GetFlux());
        std::fprintf(fichier, "%d\n\n", 0);
    }
    // The individual prints are not tested; the stream's error flag stays set after a failed one,
    // so a single test at the end covers the blocks. Data still in the buffer is settled by
    // whoever closes the file.
    return std::ferror(fichier) ? -1 : 1;
}

int EcrireCourbesEclairage(const CProjet& projet, const std::string& cheminCourbes,
                           const std::string& dossierCourbes, const std::string& prefixe) {
    // Every file name first: nothing is written for a list the engine could misread.
    if (!SansSeparateurNiControle(prefixe)) return -1;
    // Filled in volume order, so the index of a name is the index of its volume in the writing
    // loop below. A prefix "P1" and a volume "spot" give "P1_spot.cg"; with an empty prefix the
    // name is "spot.cg", without the underscore.
    std::vector<std::string> noms;
    // Two volumes of the same name would share one curve file, the second overwriting the first,
    // so a repeated name refuses the whole list.
    std::set<std::string> dejaVus;
    for (int i = 0; i < projet.GetNbVolumesPhotometriques(); ++i) {
        const std::string& nom = projet.GetVolumePhotometrique(i)->GetNomVolume();
        if (!NomDeCourbeValide(nom) || !dejaVus.insert(nom).second) return -1;
        // The volume's name is program text; the file's name, the system's bytes.
        noms.push_back(prefixe + (prefixe.empty() ? "" : "_") + Cp1252VersUtf8(nom) + ".cg");
    }

    std::error_code erreur;
    // The error_code form reports a failure instead of throwing, and a folder that already exists
    // is no error.
    std::filesystem::create_directories(dossierCourbes, erreur);
    if (erreur) return -1;
    // Guarantees one slash between folder and name: "out" becomes "out/", "out/" is kept, and an
    // empty folder stays empty so that the path does not turn into one from the root.
    const std::string dossier =
        dossierCourbes.empty() || dossierCourbes.back() == '/' ? dossierCourbes : dossierCourbes + "/";

    FILE* fichier = OuvrirFichierEclairage(cheminCourbes);
    if (!fichier) return -1;
    // This count must match the lines that follow. It does when the function succeeds, since names
    // were all accepted above and any curve that fails ends the writing with -1.
    std::fprintf(fichier, "%d\n", projet.GetNbVolumesPhotometriques());
    for (int i = 0; i < projet.GetNbVolumesPhotometriques(); ++i) {
        // A curve that is not written would leave the engine an earlier run's copy.
        if (projet.GetVolumePhotometrique(i)->EcrireCourbe(dossier + noms[static_cast<std::size_t>(i)]) != 1) {
            std::fclose(fichier);   // failing already
            return -1;
        }
        // The engine reads the list relative to its working folder, in its own notation.
        std::fprintf(fichier, "%s\n", (".\\tmp\\" + noms[static_cast<std::size_t>(i)]).c_str());
    }
    return FermerFichierEclairage(fichier);
}

int EcrireDiversEclairage(const CProjet& /*projet*/, const std::string& chemin, int intervallesC, bool paireDoublee,
                          int passages, int intervallesGamma) {
    FILE* fichier = OuvrirFichierEclairage(chemin);
    if (!fichier) return -1;
    // The passes come first, then the interval pair, written twice on the same line when
    // paireDoublee is set: 24 and 18 give "24 18 24 18" instead of "24 18". The project is not
    // read, so the content depends on the arguments alone.
    std::fprintf(fichier, "%d\n", passages);
    if (paireDoublee) std::fprintf(fichier, "%d %d ", intervallesC, intervallesGamma);
    std::fprintf(fichier, "%d %d\n", intervallesC, intervallesGamma);
    std::fputs(kTableDivers, fichier);
    return FermerFichierEclairage(fichier);
}

int EcrireNaturel(const CProjet& projet, const std::string& chemin) {
    const CLocalisation* site = projet.GetLocalisation();
    // Tested before opening, because opening truncates: without a site, a file already there keeps
    // its content.
    if (!site) return -1;
    FILE* fichier = OuvrirFichierEclairage(chemin);
    if (!fichier) return -1;
    std::fprintf(fichier, "%d\n%d\n%d\n", site->GetJour(), site->GetMois(), site->GetAnnee());
    std::fprintf(fichier, "%lf\n%lf\n%lf\n%lf\n", site->GetLongitude(), site->GetLatitude(),
                 site->GetMeridienStandard(), site->GetTempsStandard());
    // The model numbers the sky types one lower than the file does: type 0 is written as 1.
    std::fprintf(fichier, "%d\n", site->GetTypeDeCiel() + 1);
    std::fprintf(fichier, "%lf\n", site->GetCoefReflexionSol());
    return FermerFichierEclairage(fichier);
}

// --- Results held in the model

void EffacerResultatsEclairage(CProjet& projet) {
    // The empty filter keeps InterieursSeulement false, so exterior volumes, screens and surfaces
    // lose their levels too as long as they are calculable.
    PourChaquePlanAResultats(
        projet, {}, [](CCelluleEclairage& c) { c.SupprimerNiveauxEclairage(); },
        [](CPlan& p) { p.SupprimerNiveauxEclairage(); });
}

void ReinitialiserResultatsEclairageArtificiel(CProjet& projet, bool saisi) {
    // Same reach as the deletion, exterior obstacles included; saisi is handed unchanged to the
    // work planes and planes, which decide what it means for their grids.
    PourChaquePlanAResultats(
        projet, {}, [saisi](CCelluleEclairage& c) { c.ReinitialiserEclairementArtificiel(saisi); },
        [saisi](CPlan& p) { p.ReinitialiserEclairementArtificiel(saisi); });
}

void ReinitialiserResultatsEclairageNaturel(CProjet& projet, bool saisi) {
    // Unlike the artificial reset, this one passes over exterior volumes, screens and surfaces, so
    // whatever their grids hold stays as it was. Profiles, skylights, room planes, windows and
    // work planes are not subject to the filter and are still reset.
    PourChaquePlanAResultats(
        projet, {.InterieursSeulement = true},
        [saisi](CCelluleEclairage& c) { c.ReinitialiserEclairementNaturel(saisi); },
        [saisi](CPlan& p) { p.ReinitialiserEclairementNaturel(saisi); });
}
