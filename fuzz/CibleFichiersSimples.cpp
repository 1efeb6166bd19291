#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Cibles.h"
#include "Commun.h"
#include "core/CDocRtf.h"
#include "core/Palette.h"
#include "photometry/CSolidePhotometrique.h"
#include "ui/architecture/FichierContour.h"
#include "ui/eclairage/BibliothequeMateriauxOptiques.h"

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

}  // namespace fuzz
