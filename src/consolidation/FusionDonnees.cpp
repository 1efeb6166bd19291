#include "FusionDonnees.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "consolidation/Consolidation.h"
#include "platform/Cp1252.h"

namespace {

constexpr const char* kMessageLecture = "Erreur de lecture d'un fichier .dat";
constexpr const char* kMessageLigneTropLongue = "Erreur de lecture d'un fichier .dat : ligne trop longue";
// The log holds code page 1252.
constexpr const char* kMessageSourcesIdentiques =
    "Erreur de lecture d'un fichier xxx_xx.dat. Il se peut que deux sources soit identiques "
    "dans deux fichiers différents"_cp1252;
constexpr const char* kMessageCompatibilite = "Erreur de compatibilité entre les fichiers .dat"_cp1252;
constexpr const char* kMessageMoinsDeDeux =
    "Impossible de consolider les fichier .dat : moins de 2 fichiers disponibles";
constexpr const char* kMessageFichierFinal = "Erreur d'ouverture du fichier final";

// Bands and lobes beyond these are not a real input: refused rather than trusted.
constexpr long kBandesMax = 10000;
constexpr long kLobesMax = 100000;

using Lignes = std::vector<std::string>;

// 1 read, 0 the file cannot be opened, -1 a line too long.
int LireFichier(const std::string& chemin, Lignes& lignes)
{
    FILE* fichier = std::fopen(chemin.c_str(), "r");
    if (!fichier)
        return 0;
    lignes.clear();
    std::string ligne;
    int lu;
    while ((lu = LireLigneConsolidation(fichier, ligne)) == 1)
        lignes.push_back(ligne);
    std::fclose(fichier);
    return lu < 0 ? -1 : 1;
}

std::vector<std::string> Mots(const std::string& ligne)
{
    std::vector<std::string> mots;
    size_t i = 0;
    while (i < ligne.size()) {
        while (i < ligne.size() && (ligne[i] == ' ' || ligne[i] == '\t' || ligne[i] == '\r' || ligne[i] == '\n'))
            ++i;
        size_t debut = i;
        while (i < ligne.size() && !(ligne[i] == ' ' || ligne[i] == '\t' || ligne[i] == '\r' || ligne[i] == '\n'))
            ++i;
        if (i > debut)
            mots.push_back(ligne.substr(debut, i - debut));
    }
    return mots;
}

bool EnEntier(const std::string& mot, long& valeur)
{
    errno = 0;
    char* fin = nullptr;
    valeur = std::strtol(mot.c_str(), &fin, 10);
    return fin != mot.c_str() && *fin == '\0' && errno == 0;
}

// The source-count line holds one integer and nothing else.
bool EstLigneCompte(const std::string& ligne, long& compte)
{
    std::vector<std::string> mots = Mots(ligne);
    return mots.size() == 1 && EnEntier(mots[0], compte);
}

// The number of bands or cases, taken from the lines before the source count (the title, the
// counts, the planes with their edges, the constraints, then the band count).
bool NombreBandes(const Lignes& lignes, size_t nbLignesTete, long& nbBandes)
{
    std::vector<std::string> mots;
    for (size_t i = 1; i < nbLignesTete && i < lignes.size(); ++i)
        for (std::string& mot : Mots(lignes[i]))
            mots.push_back(std::move(mot));
    size_t position = 0;
    auto entier = [&](long& valeur) { return position < mots.size() && EnEntier(mots[position++], valeur); };
    long nbPlans = 0, nbContraintes = 0;
    if (!entier(nbPlans) || !entier(nbContraintes) || nbPlans < 0 || nbContraintes < 0
        || static_cast<unsigned long>(nbPlans) > mots.size() || static_cast<unsigned long>(nbContraintes) > mots.size())
        return false;
    position += 2;
    for (long p = 0; p < nbPlans; ++p) {
        long nature = 0;
        position += 8;  // a, b, c, d, type, area, transparency, diffraction
        if (!entier(nature))
            return false;
        ++position;  // edge count
        if (nature == 4 || nature == 5 || nature == 7 || nature == 8)
            position += 4 * 7;
        if (position > mots.size())
            return false;
    }
    position += 6 * static_cast<size_t>(nbContraintes);
    return entier(nbBandes) && nbBandes >= 1 && nbBandes <= kBandesMax;
}

// The directivity flag of a source record: the integer after the position, the levels and the
// ray count, 0 when the record ends with its ray count.
long FlagDirectivite(const std::string& ligne, long nbBandes)
{
    std::vector<std::string> mots = Mots(ligne);
    size_t rang = 3 + static_cast<size_t>(nbBandes) + 1;
    long flag = 0;
    if (mots.size() > rang && EnEntier(mots[rang], flag))
        return flag;
    return 0;
}

// Number of lines, from debut, that hold the directivity data of nbDirectives sources (an axis,
// then per band a lobe count and three values per lobe). -1 when the data are cut short or
// end inside a line.
long LignesDirectivite(const Lignes& lignes, size_t debut, long nbDirectives, long nbBandes)
{
    if (nbDirectives == 0)
        return 0;
    long source = 0, bande = -1;  // bande -1: the axis is awaited
    long attendus = 3;            // values still to read before the next step
    bool compteAttendu = false;   // the next value is a band's lobe count
    size_t i = debut;
    for (; i < lignes.size(); ++i) {
        std::vector<std::string> mots = Mots(lignes[i]);
        for (size_t m = 0; m < mots.size(); ++m) {
            if (source == nbDirectives)
                return -1;  // the last block ends inside a line
            if (compteAttendu) {
                long nbLobes = 0;
                if (!EnEntier(mots[m], nbLobes) || nbLobes < 0 || nbLobes > kLobesMax)
                    return -1;
                attendus = 3 * nbLobes;
                compteAttendu = false;
            } else {
                --attendus;
            }
            while (!compteAttendu && attendus == 0 && source < nbDirectives) {
                if (++bande < nbBandes) {
                    compteAttendu = true;
                } else {
                    ++source;
                    bande = -1;
                    attendus = 3;
                }
            }
        }
        if (source == nbDirectives)
            return static_cast<long>(i - debut + 1);
    }
    return -1;
}

struct CPartieDat {
    Lignes lignes;
    long nbSources = 0;
    long nbDirectives = 0;
    long nbLignesDirectivite = 0;
};

}  // namespace

int LireLigneConsolidation(FILE* fichier, std::string& ligne)
{
    ligne.clear();
    int c;
    while ((c = std::getc(fichier)) != EOF) {
        if (ligne.size() >= TailleMaxLigneConsolidation)
            return -1;
        ligne.push_back(static_cast<char>(c));
        if (c == '\n')
            break;
    }
    return ligne.empty() ? 0 : 1;
}

int ConsoliderDat(const std::string& base, int& nbSources, std::string& erreur)
{
    nbSources = 0;
    std::vector<CPartieDat> parties;
    for (int k = 1;; ++k) {
        CPartieDat partie;
        int lu = LireFichier(CheminFichierPartie(base, k, ".dat"), partie.lignes);
        if (lu < 0) {
            erreur = kMessageLigneTropLongue;
            return -1;
        }
        if (lu == 0)
            break;
        parties.push_back(std::move(partie));
    }
    if (parties.size() < 2) {
        erreur = kMessageMoinsDeDeux;
        return -1;
    }

    // The count line: the first line where two consecutive parts differ, or the line before it
    // when the counts are equal and the first source records differ.
    size_t c = 0;
    for (size_t n = 0; n + 1 < parties.size(); ++n) {
        const Lignes& a = parties[n].lignes;
        const Lignes& b = parties[n + 1].lignes;
        size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i])
            ++i;
        if (i >= a.size() || i >= b.size()) {
            erreur = kMessageLecture;
            return -1;
        }
        long compteA = 0, compteB = 0;
        size_t ligneCompte = i;
        if (!(EstLigneCompte(a[i], compteA) && EstLigneCompte(b[i], compteB))) {
            if (i == 0 || !EstLigneCompte(b[i - 1], compteB)) {
                erreur = kMessageSourcesIdentiques;
                return -1;
            }
            ligneCompte = i - 1;
        }
        if (n > 0 && ligneCompte + 1 != c) {
            erreur = kMessageCompatibilite;
            return -1;
        }
        c = ligneCompte + 1;
    }

    // Every part: its count, its source records and the lines of its sources' directivity data.
    const size_t tete = c - 1;
    long nbBandes = 0;
    if (!NombreBandes(parties[0].lignes, tete, nbBandes)) {
        erreur = kMessageLecture;
        return -1;
    }
    long total = 0;
    for (CPartieDat& partie : parties) {
        if (partie.lignes.size() <= tete || !EstLigneCompte(partie.lignes[tete], partie.nbSources)
            || partie.nbSources < 0
            || static_cast<unsigned long>(partie.nbSources) > partie.lignes.size() - tete - 1) {
            erreur = kMessageLecture;
            return -1;
        }
        for (long s = 0; s < partie.nbSources; ++s)
            if (FlagDirectivite(partie.lignes[tete + 1 + s], nbBandes) != 0)
                ++partie.nbDirectives;
        partie.nbLignesDirectivite =
            LignesDirectivite(partie.lignes, tete + 1 + partie.nbSources, partie.nbDirectives, nbBandes);
        if (partie.nbLignesDirectivite < 0) {
            erreur = kMessageLecture;
            return -1;
        }
        total += partie.nbSources;
        if (total > INT_MAX) {
            erreur = kMessageLecture;
            return -1;
        }
    }

    FILE* sortie = std::fopen((base + ".dat").c_str(), "w");
    if (!sortie) {
        erreur = kMessageFichierFinal;
        return -1;
    }
    const Lignes& premiere = parties[0].lignes;
    for (size_t i = 0; i < tete; ++i)
        std::fputs(premiere[i].c_str(), sortie);
    std::fprintf(sortie, "%d\n", static_cast<int>(total));
    for (const CPartieDat& partie : parties)
        for (long s = 0; s < partie.nbSources; ++s)
            std::fputs(partie.lignes[tete + 1 + s].c_str(), sortie);
    // The directivity data follow in source order, so the merged input agrees with its flags.
    for (const CPartieDat& partie : parties)
        for (long l = 0; l < partie.nbLignesDirectivite; ++l)
            std::fputs(partie.lignes[tete + 1 + partie.nbSources + l].c_str(), sortie);
    const size_t suite = tete + 1 + parties[0].nbSources + parties[0].nbLignesDirectivite;
    for (size_t i = suite; i < premiere.size(); ++i)
        std::fputs(premiere[i].c_str(), sortie);
    if (std::fclose(sortie) != 0) {
        erreur = kMessageFichierFinal;
        return -1;
    }
    nbSources = static_cast<int>(total);
    return 1;
}
