#include "platform/ParametresCalcul.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <sys/stat.h>

#include "platform/Cp1252.h"
#include "platform/FichierTexte.h"
#include "platform/LigneCleValeur.h"

using namespace std::string_literals;

namespace {

// A bound as the message shows it: shortest form, "." as decimal point.
std::string TexteBorne(double valeur) {
    char tampon[32];
    const auto [fin, erreur] = std::to_chars(tampon, tampon + sizeof tampon, valeur);
    return erreur == std::errc() ? std::string(tampon, fin) : std::string();
}

// Whether the whole text is a decimal number ("." as decimal point, optional sign and exponent),
// and its value. The reader's own conversion takes only a leading part ("1e300" gives the integer
// 1); a parameter is read whole or not at all. Out of the range of a double counts as infinite.
bool TexteEstUnNombre(const std::string& texte, double& valeur) {
    const char* debut = texte.data();
    const char* fin = debut + texte.size();
    bool negatif = false;
    if (debut != fin && (*debut == '+' || *debut == '-')) negatif = *debut++ == '-';
    if (debut == fin || *debut == '+' || *debut == '-') return false;
    double lu = 0;
    const auto [suite, erreur] = std::from_chars(debut, fin, lu, std::chars_format::general);
    if (suite != fin) return false;
    if (erreur == std::errc::result_out_of_range) {
        lu = std::strtod(std::string(debut, fin).c_str(), nullptr);  // infinity, or 0 for a tiny value
    } else if (erreur != std::errc()) {
        return false;
    }
    valeur = negatif ? -lu : lu;
    return true;
}

// A text of the file as a message shows it: as its user wrote it, in whichever of the two
// encodings, and a long one cut, so that a line of a megabyte does not make a message of a
// megabyte.
std::string Extrait(std::string_view texte) { return TexteDeFichier(texte, CParametresCalcul::kLongueurCleAffichee); }

// What a parameter expects, for the message of a value that is not one.
std::string ValeurAttendue(const SDefinitionParametre& definition) {
    return (definition.Entier ? "un nombre entier de "s : "un nombre de "s) + TexteBorne(definition.Minimum) +
           " à "_cp1252 + TexteBorne(definition.Maximum) + " est attendu, écrit en chiffres"_cp1252 +
           (definition.Entier ? "" : " avec un point pour les décimales"_cp1252);
}

}  // namespace

int IndiceParametre(std::string_view cle) {
    for (int p = 0; p < kNbParametresCalcul; ++p)
        if (cle == kDefinitionsParametres[p].Cle) return p;
    return -1;
}

CParametresCalcul::CParametresCalcul() {
    for (int p = 0; p < kNbParametresCalcul; ++p) m_Valeurs[p] = kDefinitionsParametres[p].Defaut;
}

void CParametresCalcul::Signaler(const std::string& chemin, const std::string& erreur, int ligne,
                                 const std::string& cle) {
    // The reason first, on a line of its own: the calculation manager shows the first line of
    // the engine's error file in the calculation's row.
    m_Message = erreur;
    if (ligne > 0) m_Message += " - Ligne " + std::to_string(ligne);
    if (!cle.empty()) m_Message += " - Clé "_cp1252 + cle;
    m_Message += "\n"s + "Fichier des paramètres de calcul : "_cp1252 + TexteDeChemin(chemin) + "\n" +
                 "Corrigez ce fichier, ou supprimez-le pour calculer avec les valeurs par défaut, puis relancez "
                 "le calcul."_cp1252;
}

CParametresCalcul CParametresCalcul::Lire(const std::string& chemin) {
    CParametresCalcul lus;
    // Only a file that is not there leaves the defaults. One that is there but cannot be read (no
    // permission, a folder at its name) is refused: running on the defaults would hide the values
    // its user meant.
    struct stat etat {};
    if (stat(chemin.c_str(), &etat) != 0 && errno == ENOENT) {
        lus.m_Message = "Fichier des paramètres de calcul absent : "_cp1252 + TexteDeChemin(chemin) + "\n" +
                        "Les calculs utilisent les valeurs par défaut."_cp1252;
        return lus;
    }
    auto refuser = [&](const std::string& erreur, int ligne, const std::string& cle) {
        const bool ouvert = lus.m_FichierOuvert;
        lus = CParametresCalcul();
        lus.m_FichierOuvert = ouvert;
        lus.Signaler(chemin, erreur, ligne, cle);
        lus.m_Refuse = true;
        return lus;
    };
    if (S_ISDIR(etat.st_mode)) return refuser("Le fichier " + TexteDeChemin(chemin) + " est un dossier", 0, {});
    FILE* fichier = std::fopen(chemin.c_str(), "r");
    if (!fichier) return refuser("Le fichier " + TexteDeChemin(chemin) + " est inaccessible", 0, {});
    lus.m_FichierOuvert = true;
    struct CFermeture {
        FILE* f;
        ~CFermeture() { std::fclose(f); }
    } fermeture{fichier};

    std::array<bool, kNbParametresCalcul> donne{};
    std::string ligne;
    for (int numero = 1; LireLigneTexteToutesFins(fichier, ligne); ++numero) {
        // The encoding: a Windows editor's "Unicode" is UTF-16, which puts a NUL byte beside each
        // letter; read as plain text its keys and values would make no sense.
        if (numero == 1 && (ligne.starts_with("\xFF\xFE") || ligne.starts_with("\xFE\xFF")))
            return refuser("Le fichier n'est pas un texte simple dans le codage attendu (ANSI ou UTF-8) : il est "
                           "enregistré en Unicode (UTF-16)"_cp1252, 0, {});
        if (ligne.find('\0') != std::string::npos)
            return refuser("Le fichier n'est pas un texte simple dans le codage attendu (ANSI ou UTF-8) : il "
                           "contient des octets nuls"_cp1252, numero, {});
        // An editor writes a UTF-8 byte-order mark before the first line; files put end to end
        // bring theirs to the start of a later line. Either is unseen in the editor, and no part
        // of the key.
        std::string_view texte = ligne;
        if (texte.starts_with("\xEF\xBB\xBF")) texte.remove_prefix(3);

        const SLigneCleValeur lue = DecouperLigneCleValeur(texte);
        if (lue.Commentaire) continue;
        if (lue.Cle.empty() || !lue.Egal)
            return refuser("La ligne \xAB " + Extrait(lue.Texte) + " \xBB n'est pas de la forme CLE=valeur", numero, {});
        const std::string cle(lue.Cle);

        const int p = IndiceParametre(cle);
        if (p < 0) {
            // Not used, but not silently: the value its user meant would be lost without a word.
            if (lus.m_ClesInconnues.size() < kClesInconnuesGardees) lus.m_ClesInconnues.push_back({numero, Extrait(cle)});
            ++lus.m_NombreClesInconnues;
            continue;
        }
        const SDefinitionParametre& definition = kDefinitionsParametres[p];
        if (donne[p]) return refuser("La clé "_cp1252 + cle + " est dupliquée"_cp1252, numero, cle);
        donne[p] = true;

        // The value: a number is a word that ends at a blank, the line end or a comment mark;
        // a quoted text is shown whole.
        const std::string_view valeurLue = lue.Valeur;
        if (valeurLue.empty() || valeurLue[0] == '!' || valeurLue[0] == '#')
            return refuser("La clé "_cp1252 + cle + " n'a pas de valeur : " + ValeurAttendue(definition), numero, cle);
        std::string_view mot = MotEnTete(valeurLue);
        if (valeurLue[0] == '"') {
            const size_t fin = valeurLue.find('"', 1);
            mot = valeurLue.substr(0, fin == std::string_view::npos ? fin : fin + 1);
        }
        const std::string ecrit(mot);
        const std::string valeurDe = "La valeur " + Extrait(ecrit) + " de la clé "_cp1252 + cle;
        double valeur = 0;
        if (!TexteEstUnNombre(ecrit, valeur) || std::isnan(valeur))
            return refuser(valeurDe + " n'est pas un nombre : " + ValeurAttendue(definition), numero, cle);
        if (!(valeur >= definition.Minimum && valeur <= definition.Maximum))
            return refuser(valeurDe + " n'est pas entre " + TexteBorne(definition.Minimum) + " et " +
                               TexteBorne(definition.Maximum), numero, cle);
        if (definition.Entier && valeur != std::floor(valeur))
            return refuser(valeurDe + " n'est pas un entier", numero, cle);
        lus.m_Valeurs[p] = valeur;
    }
    // A read error (a disk fault) is not the end of the file: a file silently cut short would
    // hide the values after it.
    if (std::ferror(fichier)) return refuser("Le fichier " + TexteDeChemin(chemin) + " est inaccessible", 0, {});
    return lus;
}
