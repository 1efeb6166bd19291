/*
 * Translates between a folder of luminaire files, the four-part names of those files and the
 * values they hold. Listing cuts each name into parts for display and keeps the name on disk,
 * which is needed to open the file again. Reading refuses a file whose values could not be written
 * back unchanged in kind, while writing applies no such test, so the acceptance functions have to
 * be called on new values first. They borrow the material library's rule for names.
 */
#include "ui/eclairage/CatalogueLuminaires.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

#include "core/Appli.h"
#include "platform/CFichierAtomique.h"
#include "platform/Cp1252.h"
#include "platform/FichierTexte.h"
#include "ui/eclairage/BibliothequeMateriauxOptiques.h"

namespace fs = std::filesystem;

namespace {

// Lines 1 and 2 are read up to this length, as the files were written.
constexpr size_t kLigneLuminaireMax = 510;

// Case counts, and the text must be longer than the ending: ".lum" alone is refused, which leaves
// at least one character for the base name.
bool FiniDans(const std::string& texte, const std::string& fin) {
    return texte.size() > fin.size() && texte.compare(texte.size() - fin.size(), fin.size(), fin) == 0;
}

}  // namespace

std::string DossierLuminaires() { return RepertoireRacine() + "/data/eclairage/luminaires/"; }

std::string DossierCourbesLuminaires() { return RepertoireRacine() + "/data/eclairage/courbes/"; }

// Empty tokens are not stored, so "T!!M!R!S!U" gives T, M, R and S, and U is dropped. "T!!M!R" has
// three tokens and becomes a reference as a whole. An empty part would thus shift the ones after
// it, which is why PartieNomLuminaireAcceptee refuses it.
SLigneLuminaire DecouperNomLuminaire(const std::string& base) {
    std::string parties[4];
    int n = 0;
    size_t debut = 0;
    while (n < 4 && debut < base.size()) {
        const size_t fin = base.find(kSeparateurLuminaire, debut);
        const size_t longueur = (fin == std::string::npos ? base.size() : fin) - debut;
        if (longueur > 0) parties[n++] = base.substr(debut, longueur);
        if (fin == std::string::npos) break;
        debut = fin + 1;
    }
    SLigneLuminaire ligne;
    // The parts fill in order, so an empty fourth one means that fewer than four were found.
    if (parties[3].empty()) {
        ligne.Reference = base;
        return ligne;
    }
    ligne.Type = parties[0];
    ligne.Marque = parties[1];
    ligne.Modele = parties[2];
    ligne.Reference = parties[3];
    return ligne;
}

bool ListerFichiersLuminaires(const std::string& dossier, std::vector<SLigneLuminaire>& lignes) {
    lignes.clear();
    std::error_code erreur;
    fs::directory_iterator it(dossier, erreur);
    if (erreur) return false;
    for (fs::directory_iterator fin; it != fin; it.increment(erreur)) {
        if (erreur) return false;
        const std::string nom = it->path().filename().string();
        if (!FiniDans(nom, ".lum") && !FiniDans(nom, ".LUM")) continue;
        SLigneLuminaire ligne = DecouperNomLuminaire(Utf8VersCp1252(nom.substr(0, nom.size() - 4)));
        // The parts above went through a conversion to code page 1252; the untouched UTF-8 name is
        // the one that opens the file.
        ligne.Fichier = nom;
        lignes.push_back(std::move(ligne));
    }
    return true;
}

bool PartieNomLuminaireAcceptee(const std::string& partie) {
    // The rule of the material library's file names, and the separator, which would split the part.
    return LibelleMateriauOptiqueAccepte(partie) && partie.find(kSeparateurLuminaire) == std::string::npos;
}

std::string SansBlancsAutour(const std::string& texte) {
    // The cast keeps accented letters, negative where char is signed, from counting as blanks. A
    // text made of blanks alone ends with debut equal to fin and gives an empty string.
    auto blanc = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    size_t debut = 0, fin = texte.size();
    while (debut < fin && blanc(texte[debut])) ++debut;
    while (fin > debut && blanc(texte[fin - 1])) --fin;
    return texte.substr(debut, fin - debut);
}

// The inverse of DecouperNomLuminaire once ".lum" is removed, provided that each part is accepted.
std::string NomFichierLuminaire(const std::string& type, const std::string& marque, const std::string& modele,
                                const std::string& reference) {
    const std::string s(1, kSeparateurLuminaire);
    return type + s + marque + s + modele + s + reference + ".lum";
}

// Three is the length of ".cg": "A12.cg" gives "A12". Call it when EstIoCos() is false, since
// "IoCos" would be cut to "Io".
std::string SLuminaire::NomVolume() const {
    return Courbe.size() >= 3 ? Courbe.substr(0, Courbe.size() - 3) : std::string();
}

bool NomCourbeLuminaireAccepte(const std::string& courbe) {
    return FiniDans(courbe, kExtensionCourbe) && LibelleMateriauOptiqueAccepte(courbe);
}

bool LibelleSourceAccepte(const std::string& libelle) {
    // The explicit length of 4 brings the NUL into the set; a plain literal would end before it.
    return libelle.find_first_of(std::string_view("\t\r\n\0", 4)) == std::string::npos;
}

bool TailleLuminaireEcrivable(double taille) {
    // The double nearest 5e-7 lies just below it, so "%lf" rounds it, and all below it, to 0.
    return taille == 0 || std::abs(taille) > 5e-7;
}

// Gives a complete luminaire or nothing: one bad line refuses the whole file, unlike the material
// library, where a field may stay empty.
std::optional<SLuminaire> LireFichierLuminaire(const std::string& chemin) {
    std::unique_ptr<FILE, int (*)(FILE*)> fichier(std::fopen(chemin.c_str(), "r"), std::fclose);
    if (!fichier) return std::nullopt;
    SLuminaire l;
    if (!LireLigneTexte(fichier.get(), l.Libelle, kLigneLuminaireMax) ||
        !LireLigneTexte(fichier.get(), l.Courbe, kLigneLuminaireMax))
        return std::nullopt;
    // A label written back must be the one read: "%s" stops at a NUL and a final "\r" goes with
    // the line end.
    if (!LibelleSourceAccepte(l.Libelle)) return std::nullopt;
    if (!l.EstIoCos() && !NomCourbeLuminaireAccepte(l.Courbe)) return std::nullopt;
    // The formats skip line ends, so the four numbers are read in sequence. A kind written "1.5"
    // is refused: the first "%d" takes 1 and the second fails on ".5".
    if (std::fscanf(fichier.get(), "%d%d%lf%lf", &l.InterpolationDirecte, &l.InterpolationIndirecte, &l.Longueur,
                    &l.Largeur) != 4)
        return std::nullopt;
    for (int type : {l.InterpolationDirecte, l.InterpolationIndirecte})
        if (type < 0 || type > 2) return std::nullopt;
    // "%lf" also reads "inf" and "nan", hence the finite test.
    for (double taille : {l.Longueur, l.Largeur})
        if (!std::isfinite(taille) || !TailleLuminaireEcrivable(taille)) return std::nullopt;
    return l;
}

bool EcrireFichierLuminaire(const std::string& chemin, const SLuminaire& l, std::string& erreur) {
    CFichierAtomique ecrivain;
    FILE* f = ecrivain.Ouvrir(chemin);
    if (!f) {
        erreur = ecrivain.Erreur();
        return false;
    }
    const bool ecrit = std::fprintf(f, "%s\n%s\n%d\n%d\n%lf\n%lf\n", l.Libelle.c_str(), l.Courbe.c_str(),
                                    l.InterpolationDirecte, l.InterpolationIndirecte, l.Longueur, l.Largeur) > 0;
    // The order matters: after a failed print, Valider is not called and the new content is not
    // put in place.
    if (!ecrit || !ecrivain.Valider()) {
        erreur = ecrivain.Erreur();
        return false;
    }
    return true;
}
