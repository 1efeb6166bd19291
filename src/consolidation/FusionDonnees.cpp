#include "FusionDonnees.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>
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

// What the merge needs of a part once it was read: its source count and the number of lines of
// its sources' directivity data.
struct CResumePartie {
    long nbSources = 0;
    long nbLignesDirectivite = 0;
};

// The line where the source count stands, told by two consecutive parts: the first line where
// they differ, or the line before it when the counts are equal and the first source records
// differ. 1 with ligneCompte set, or -1 with the message in erreur.
int LigneCompte(const Lignes& a, const Lignes& b, size_t& ligneCompte, std::string& erreur)
{
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    if (i >= a.size() || i >= b.size()) {
        erreur = kMessageLecture;
        return -1;
    }
    long compteA = 0, compteB = 0;
    ligneCompte = i;
    if (!(EstLigneCompte(a[i], compteA) && EstLigneCompte(b[i], compteB))) {
        if (i == 0 || !EstLigneCompte(b[i - 1], compteB)) {
            erreur = kMessageSourcesIdentiques;
            return -1;
        }
        ligneCompte = i - 1;
    }
    return 1;
}

// A part's count, source records and directivity data, the head being `tete` lines long. False
// when they do not read as such.
bool ResumerPartie(const Lignes& lignes, size_t tete, long nbBandes, CResumePartie& resume)
{
    if (lignes.size() <= tete || !EstLigneCompte(lignes[tete], resume.nbSources) || resume.nbSources < 0
        || static_cast<unsigned long>(resume.nbSources) > lignes.size() - tete - 1)
        return false;
    long nbDirectives = 0;
    for (long s = 0; s < resume.nbSources; ++s)
        if (FlagDirectivite(lignes[tete + 1 + s], nbBandes) != 0)
            ++nbDirectives;
    resume.nbLignesDirectivite = LignesDirectivite(lignes, tete + 1 + resume.nbSources, nbDirectives, nbBandes);
    return resume.nbLignesDirectivite >= 0;
}

// Copies to sortie the lines [debut, debut + nombre) of a part's file (nombre < 0: to its end),
// reading it line by line. 1, or -1 with the message in erreur when the file no longer holds them.
int CopierLignes(const std::string& chemin, size_t debut, long nombre, FILE* sortie, std::string& erreur)
{
    FILE* fichier = std::fopen(chemin.c_str(), "r");
    if (!fichier) {
        erreur = kMessageLecture;
        return -1;
    }
    std::string ligne;
    int lu = 1;
    size_t rang = 0;
    const size_t fin = nombre < 0 ? static_cast<size_t>(-1) : debut + static_cast<size_t>(nombre);
    while (rang < fin && (lu = LireLigneConsolidation(fichier, ligne)) == 1) {
        // fputs, as the merge always wrote them: a line stops at a null character.
        if (rang >= debut)
            std::fputs(ligne.c_str(), sortie);
        ++rang;
    }
    std::fclose(fichier);
    if (lu < 0 || (nombre >= 0 && rang < fin)) {
        erreur = lu < 0 ? kMessageLigneTropLongue : kMessageLecture;
        return -1;
    }
    return 1;
}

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

CFichierFusionne::CFichierFusionne(std::string chemin, const char* mode)
    : m_Chemin(std::move(chemin))
    , m_Fichier(std::fopen(m_Chemin.c_str(), mode))
{
}

CFichierFusionne::~CFichierFusionne()
{
    if (!m_Fichier)
        return;
    std::fclose(m_Fichier);
    std::remove(m_Chemin.c_str());
}

bool CFichierFusionne::Garder()
{
    FILE* fichier = m_Fichier;
    m_Fichier = nullptr;
    if (std::fclose(fichier) == 0)
        return true;
    std::remove(m_Chemin.c_str());
    return false;
}

int ConsoliderDat(const std::string& base, int& nbSources, std::string& erreur)
{
    nbSources = 0;
    // The parts are read one after the other, two at most held at a time (each holds the whole
    // model): what the merge needs of each is kept, and the output copied from the files anew.
    // Every part is read before a fault is reported, and the faults are told in this order, as
    // when every part was held: a line too long, fewer than two parts, parts that disagree on
    // their head, a band count that does not read, then the first part whose sources do not read.
    Lignes precedente, courante;
    std::vector<CResumePartie> resumes;
    std::string erreurTetes, erreurPartie;
    size_t c = 0;
    long nbBandes = 0;
    bool bandesLues = false;
    long total = 0;
    int nbParties = 0;
    const auto resumer = [&](const Lignes& lignes) {
        if (!erreurPartie.empty())
            return;
        CResumePartie resume;
        if (!ResumerPartie(lignes, c - 1, nbBandes, resume) || (total += resume.nbSources) > INT_MAX) {
            erreurPartie = kMessageLecture;
            return;
        }
        resumes.push_back(resume);
    };
    for (int k = 1;; ++k) {
        const int lu = LireFichier(CheminFichierPartie(base, k, ".dat"), courante);
        if (lu < 0) {
            erreur = kMessageLigneTropLongue;
            return -1;
        }
        if (lu == 0)
            break;
        nbParties = k;
        if (k >= 2 && erreurTetes.empty()) {
            size_t ligneCompte = 0;
            if (LigneCompte(precedente, courante, ligneCompte, erreurTetes) < 0) {
                // reported once every part was read
            } else if (k > 2 && ligneCompte + 1 != c) {
                erreurTetes = kMessageCompatibilite;
            } else {
                c = ligneCompte + 1;
                if (k == 2) {
                    bandesLues = NombreBandes(precedente, c - 1, nbBandes);
                    if (bandesLues)
                        resumer(precedente);
                }
                if (bandesLues)
                    resumer(courante);
            }
        }
        std::swap(precedente, courante);
    }
    if (nbParties < 2) {
        erreur = kMessageMoinsDeDeux;
        return -1;
    }
    if (!erreurTetes.empty() || !bandesLues || !erreurPartie.empty()) {
        erreur = !erreurTetes.empty() ? erreurTetes : !bandesLues ? kMessageLecture : erreurPartie;
        return -1;
    }
    precedente = Lignes();
    courante = Lignes();

    FILE* sortie = std::fopen((base + ".dat").c_str(), "w");
    if (!sortie) {
        erreur = kMessageFichierFinal;
        return -1;
    }
    // Part 1's head, the total count, every part's source records, then their directivity data in
    // source order (so the merged input agrees with its flags), then part 1's lines after them.
    const size_t tete = c - 1;
    const std::string premiere = CheminFichierPartie(base, 1, ".dat");
    int copie = CopierLignes(premiere, 0, static_cast<long>(tete), sortie, erreur);
    std::fprintf(sortie, "%d\n", static_cast<int>(total));
    for (int k = 0; k < nbParties && copie > 0; ++k)
        copie = CopierLignes(CheminFichierPartie(base, k + 1, ".dat"), tete + 1, resumes[k].nbSources, sortie, erreur);
    for (int k = 0; k < nbParties && copie > 0; ++k)
        copie = CopierLignes(CheminFichierPartie(base, k + 1, ".dat"), tete + 1 + resumes[k].nbSources,
                             resumes[k].nbLignesDirectivite, sortie, erreur);
    if (copie > 0)
        copie = CopierLignes(premiere, tete + 1 + resumes[0].nbSources + resumes[0].nbLignesDirectivite, -1, sortie, erreur);
    if (std::fclose(sortie) != 0 && copie > 0) {
        erreur = kMessageFichierFinal;
        return -1;
    }
    if (copie < 0)
        return -1;
    nbSources = static_cast<int>(total);
    return 1;
}
