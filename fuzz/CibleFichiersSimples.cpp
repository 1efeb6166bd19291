#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Cibles.h"
#include "Commun.h"
#include "core/CDocRtf.h"
#include "core/Palette.h"
#include "photometry/CSolidePhotometrique.h"
#include "ui/architecture/FichierContour.h"
#include "ui/eclairage/BibliothequeMateriauxOptiques.h"
#include "ui/eclairage/CatalogueLuminaires.h"
#include "ui/eclairage/ListeVilles.h"

namespace fuzz {

void CourbePhotometrique(const uint8_t* donnees, size_t taille) {
    const std::string chemin = EcrireFichier("courbe.cg", donnees, taille);
    const std::unique_ptr<FILE, int (*)(FILE*)> fichier(std::fopen(chemin.c_str(), "r"), std::fclose);
    if (!fichier) Echec("the curve file written cannot be opened");
    CSolidePhotometrique solide;
    solide.LireCourbe(fichier.get());
}

void Contour(const uint8_t* donnees, size_t taille) {
    std::vector<CPoint2D> points;
    if (!LireFichierContour(EcrireFichier("contour.bar", donnees, taille), points)) return;
    // What is accepted is what the dialog's grid takes, and writes back to the same points.
    for (const CPoint2D& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || p.x < 0 || p.y < 0) Echec("a contour point the grid refuses");
    std::vector<CPoint2D> relus;
    const std::string texte = TexteFichierContour(points);
    if (!LireFichierContour(EcrireFichier("relu.bar", texte), relus) || relus.size() != points.size())
        Echec("a contour written cannot be read back");
}

void Palette(const uint8_t* donnees, size_t taille) {
    // A file that cannot be opened puts the default palettes back, so that each input starts from them.
    LirePalettes(Chemin("absente.dat"));
    LirePalettes(EcrireFichier("palettes.dat", donnees, taille));
}

void RapportRtf(const uint8_t* donnees, size_t taille) {
    DossierVide();
    const std::string chemin = EcrireFichier("rapport.rtf", donnees, taille);
    CDocRtf rapport;
    if (rapport.Ouvrir(chemin, true) != 1) return;
    // A continued report keeps every byte it had before its closing brace.
    const std::string avant(reinterpret_cast<const char*>(donnees), taille);
    if (rapport.Fermer() != 1) Echec("the continued report cannot be closed");
    const std::string apres = LireOctets(chemin);
    const size_t fin = avant.find_last_of('}');
    if (apres.compare(0, fin, avant, 0, fin) != 0) Echec("the continued report lost what it held");
}

void MateriauOptique(const uint8_t* donnees, size_t taille) {
    // The library is a folder of its own, which the reader looks the name up in.
    static const std::string dossier = [] {
        std::error_code e;
        std::filesystem::create_directories(Chemin("materiaux"), e);
        return Chemin("materiaux");
    }();
    EcrireFichier("materiaux/beton.pop", donnees, taille);
    LireMateriauOptique(dossier, "Beton");
}

void Luminaire(const uint8_t* donnees, size_t taille) {
    const std::optional<SLuminaire> lu = LireFichierLuminaire(EcrireFichier("luminaire.lum", donnees, taille));
    if (!lu) return;
    // What is accepted is what the dialog saves again: written and read back, the same luminaire,
    // its sizes within the file's six decimals.
    std::string erreur;
    const std::string chemin = Chemin("relu.lum");
    if (!EcrireFichierLuminaire(chemin, *lu, erreur)) Echec("a luminaire cannot be written: " + erreur);
    const std::optional<SLuminaire> relu = LireFichierLuminaire(chemin);
    if (!relu) Echec("a luminaire written cannot be read back");
    const auto proches = [](double a, double b) { return std::abs(a - b) <= 1e-6 + 1e-15 * std::abs(a); };
    if (relu->Libelle != lu->Libelle || relu->Courbe != lu->Courbe ||
        relu->InterpolationDirecte != lu->InterpolationDirecte ||
        relu->InterpolationIndirecte != lu->InterpolationIndirecte || relu->EstRectangle() != lu->EstRectangle() ||
        !proches(relu->Longueur, lu->Longueur) || !proches(relu->Largeur, lu->Largeur))
        Echec("a luminaire written reads back changed");
}

void Villes(const uint8_t* donnees, size_t taille) {
    std::vector<SVille> villes;
    if (!LireVilles(EcrireFichier("Villes.txt", donnees, taille), villes)) Echec("the city list written cannot be read");
    if (villes.size() > kVillesMax) Echec("more cities than the list holds");
    // Every city kept is a place on the earth, with a name and a code as the list shows them.
    for (const SVille& v : villes)
        if (!(v.Latitude >= -90 && v.Latitude <= 90 && v.Longitude >= -180 && v.Longitude <= 180) || v.Nom.empty() ||
            v.Code.empty() || v.Nom.size() > kLongueurVilleMax || v.Code.size() > kLongueurVilleMax)
            Echec("a city outside the earth or with a name the list cannot show");
}

}  // namespace fuzz
