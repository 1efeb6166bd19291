/*
 * Keeps reusable optical materials as four-line text files in one folder. Names are compared in
 * upper case: listing returns them that way, and both reading and writing look for the real file
 * by scanning the folder with EntreeNommee. Writing thus replaces a file whose name differs only
 * by case instead of adding a second one.
 */
#include "ui/eclairage/BibliothequeMateriauxOptiques.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/Appli.h"
#include "platform/CFichierAtomique.h"
#include "platform/Cp1252.h"
#include "platform/FichierTexte.h"

namespace fs = std::filesystem;

namespace {

// In upper case because names are converted before the comparison.
const QString kExtension = QStringLiteral(".POP");
// The longest label read back; a longer first line is cut.
constexpr size_t kLibelleMax = 511;

// The file of the folder whose name, in upper case, is `nomMajuscules`; empty when none.
fs::path EntreeNommee(const std::string& dossier, const QString& nomMajuscules) {
    // The error code replaces exceptions: a folder that cannot be read gives the same empty path
    // as a name that is not found. If two names differ only by case, the first one met wins.
    std::error_code erreur;
    for (fs::directory_iterator it(dossier, erreur), fin; !erreur && it != fin; it.increment(erreur))
        if (QString::fromStdString(it->path().filename().string()).toUpper() == nomMajuscules) return it->path();
    return {};
}

// Takes one whole line per call, so a line that holds no number costs its own field and does not
// shift the next ones. Text after the number is ignored.
std::optional<double> LireReelFichier(FILE* fichier) {
    std::string ligne;
    double valeur = 0;
    if (!LireLigneTexte(fichier, ligne) || std::sscanf(ligne.c_str(), "%lf", &valeur) != 1) return std::nullopt;
    return valeur;
}

}  // namespace

std::string DossierMateriauxOptiques() { return RepertoireRacine() + "/data/eclairage/materiaux/"; }

bool ListerMateriauxOptiques(const std::string& dossier, QStringList& noms) {
    noms.clear();
    std::error_code erreur;
    fs::directory_iterator it(dossier, erreur);
    if (erreur) return false;
    for (fs::directory_iterator fin; it != fin; it.increment(erreur)) {
        if (erreur) return false;
        // An error on one entry just skips it, as the next increment sets the code anew.
        if (!it->is_regular_file(erreur)) continue;
        const QString nom = QString::fromStdString(it->path().filename().string()).toUpper();
        // The size test refuses a file named just ".pop", which would leave an empty name.
        if (nom.size() > kExtension.size() && nom.endsWith(kExtension)) noms.push_back(nom.chopped(kExtension.size()));
    }
    return true;
}

std::optional<SMateriauOptique> LireMateriauOptique(const std::string& dossier, const QString& nom) {
    const fs::path chemin = EntreeNommee(dossier, nom.toUpper() + kExtension);
    if (chemin.empty()) return std::nullopt;
    std::unique_ptr<FILE, int (*)(FILE*)> fichier(std::fopen(chemin.c_str(), "r"), std::fclose);
    if (!fichier) return std::nullopt;
    SMateriauOptique materiau;
    // The four reads must keep the file's order. A file that opens gives a material even when
    // lines are missing; the numbers not found stay empty.
    LireLigneTexte(fichier.get(), materiau.Libelle, kLibelleMax);
    materiau.Reflexion = LireReelFichier(fichier.get());
    materiau.TypeReflexion = LireReelFichier(fichier.get());
    materiau.Transmission = LireReelFichier(fichier.get());
    return materiau;
}

bool LibelleMateriauOptiqueAccepte(const std::string& libelle) {
    if (libelle.empty() || libelle == "." || libelle == "..") return false;
    for (const char c : libelle) {
        // Without the cast, accented bytes such as 0xE9 are negative where char is signed and
        // would be refused as control characters.
        const auto octet = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || octet < 0x20 || octet == 0x7F) return false;
    }
    return true;
}

bool EcrireMateriauOptique(const std::string& dossier, const std::string& libelle, double reflexion, bool diffus,
                           double transmission, std::string& erreur) {
    if (!LibelleMateriauOptiqueAccepte(libelle)) {
        erreur = "invalid label";
        return false;
    }
    const std::string nom = Cp1252VersUtf8(libelle) + ".pop";
    // The existing file keeps its own spelling: the label "Beton" is written into BETON.POP if
    // that is there.
    fs::path chemin = EntreeNommee(dossier, QString::fromStdString(nom).toUpper());
    if (chemin.empty()) chemin = fs::path(dossier) / nom;

    CFichierAtomique fichier;
    FILE* f = fichier.Ouvrir(chemin.string());
    if (!f) {
        erreur = fichier.Erreur();
        return false;
    }
    // An accepted label has no line end, so it stays on the first line. "Beton", 0.5, diffuse and
    // 0 give the lines Beton, 0.500000, 2 and 0.000000.
    std::fprintf(f, "%s\n%lf\n%d\n%lf\n", libelle.c_str(), reflexion, diffus ? 2 : 1, transmission);
    if (!fichier.Valider()) {
        erreur = fichier.Erreur();
        return false;
    }
    return true;
}
