#include "FusionImpacts.h"

#include "FusionDonnees.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Cp1252.h"

namespace {

std::string CheminPartie(const std::string& base, int k, const char* extension)
{
    return base + "_" + std::to_string(k) + extension;
}

// The number of parts "<base>_1", "<base>_2", ... of one kind that open, each closed again.
int CompterParties(const std::string& base, const char* extension)
{
    int nombre = 0;
    while (FichierConsolidation(std::fopen(CheminPartie(base, nombre + 1, extension).c_str(), "r")))
        ++nombre;
    return nombre;
}

// Code page 1252, as the log holds them.
struct CMessages {
    const char* ouverture;
    const char* ecriture;
    const char* lecture;
    const char* ligneTropLongue;
};

const CMessages kMessagesPln = {
    "Erreur lors de l'ouverture des fichiers pln. Soit le Nombre de fichiers pln n'est pas compatible "
    "avec le nombre de fichiers du projet, soit un fichier pln est corrompu",
    "Erreur lors de l'écriture du fichier pln"_cp1252,
    "Erreur de lecture des fichiers pln",
    "Erreur de lecture des fichiers pln : ligne trop longue",
};

const CMessages kMessagesCel = {
    "Erreur lors de l'ouverture des fichiers cel. Soit le Nombre de fichiers cel n'est pas compatible "
    "avec le nombre de fichiers du projet, soit un fichier cel est corrompu",
    "Erreur lors de l'écriture du fichier cel"_cp1252,
    "Erreur de lecture des fichiers cel",
    "Erreur de lecture des fichiers cel : ligne trop longue",
};

// The fields of a line separated by "|", from character debut. Counts are read field by field,
// so a count wider than its usual column still lands in the right place.
std::vector<std::string> Champs(const std::string& ligne, size_t debut)
{
    std::vector<std::string> champs;
    std::string champ;
    for (size_t i = debut; i < ligne.size(); ++i) {
        if (ligne[i] == '|') {
            champs.push_back(champ);
            champ.clear();
        } else {
            champ.push_back(ligne[i]);
        }
    }
    champs.push_back(champ);
    return champs;
}

// What a field holds: no count (the row's counts end before it), a count, or a damaged count (one
// below 0, or too large to read), which refuses the part.
enum class CChamp { Autre, Compte, Endommage };

CChamp LireCompte(const std::string& champ, long long& valeur)
{
    errno = 0;
    char* fin = nullptr;
    valeur = std::strtoll(champ.c_str(), &fin, 10);
    if (fin == champ.c_str())
        return CChamp::Autre;
    const bool horsLimites = errno != 0;
    while (*fin == ' ' || *fin == '\t' || *fin == '\r' || *fin == '\n')
        ++fin;
    if (*fin != '\0')
        return CChamp::Autre;
    return horsLimites || valeur < 0 ? CChamp::Endommage : CChamp::Compte;
}

// The counts of a row: from the given field on, as long as fields read as integers. False when
// one of them is damaged.
bool Comptes(const std::string& ligne, size_t debut, size_t premierChamp, size_t nombreMax,
             std::vector<long long>& comptes)
{
    std::vector<std::string> champs = Champs(ligne, debut);
    comptes.clear();
    long long valeur = 0;
    for (size_t i = premierChamp; i < champs.size() && comptes.size() < nombreMax; ++i) {
        const CChamp lu = LireCompte(champs[i], valeur);
        if (lu == CChamp::Endommage)
            return false;
        if (lu == CChamp::Autre)
            break;
        comptes.push_back(valeur);
    }
    return true;
}

// Adds a part's count to a sum; false when the sum would not fit.
bool Sommer(long long& somme, long long compte) { return !__builtin_add_overflow(somme, compte, &somme); }

// The first fault of the parts: the one met reading them in step, a line of every part in turn,
// as the merges always read them. They are now read one after the other, each up to its own first
// fault: a fault is placed by its line, then by its step at that line (the merge of planes reads
// that line in every part before it checks them), then by its part.
class CPremiereFaute {
public:
    enum Etape { Lecture, Controle };

    // Whether a fault there would come before the one noted: a part is read no further once none
    // of its faults could.
    bool Precede(long long rang, Etape etape, int partie) const
    {
        return std::tie(rang, etape, partie) < std::tie(m_Rang, m_Etape, m_Partie);
    }
    void Noter(long long rang, Etape etape, int partie, const char* message)
    {
        if (!Precede(rang, etape, partie))
            return;
        m_Rang = rang;
        m_Etape = etape;
        m_Partie = partie;
        m_Message = message;
    }
    // Null while no fault was noted.
    const char* Message() const { return m_Message; }

private:
    long long m_Rang = std::numeric_limits<long long>::max();
    Etape m_Etape = Lecture;
    int m_Partie = 0;
    const char* m_Message = nullptr;
};

// One part read line by line, its faults noted where reading in step would have met them.
class CLecturePartie {
public:
    // etapes: whether the merge reads a line in every part before it checks them (see CPremiereFaute).
    CLecturePartie(FILE* fichier, int partie, const CMessages& messages, CPremiereFaute& faute, bool etapes)
        : m_Fichier(fichier)
        , m_Partie(partie)
        , m_Messages(messages)
        , m_Faute(faute)
        , m_Etapes(etapes)
    {
    }

    // The next line: 1 read, 0 the part ends here (nothing noted), -1 the part stops here (a line
    // too long noted, or no later fault of this part could come first).
    int LireOuFin(std::string& ligne)
    {
        ++m_Rang;
        if (!m_Faute.Precede(m_Rang, CPremiereFaute::Lecture, m_Partie))
            return -1;
        const int lu = LireLigneConsolidation(m_Fichier, ligne);
        if (lu < 0)
            m_Faute.Noter(m_Rang, CPremiereFaute::Lecture, m_Partie, m_Messages.ligneTropLongue);
        return lu;
    }
    // The next line; false when the part stops here, its end then a read fault.
    bool Lire(std::string& ligne)
    {
        const int lu = LireOuFin(ligne);
        if (lu == 0)
            m_Faute.Noter(m_Rang, CPremiereFaute::Lecture, m_Partie, m_Messages.lecture);
        return lu > 0;
    }
    // Whether a fault in the line just read could still come first: when not, the part stops. When
    // it could, the first part's line at the same place was read and passed its checks.
    bool AControler() const { return m_Faute.Precede(m_Rang, EtapeControle(), m_Partie); }
    // Notes that the line just read does not hold what it should; the part stops there.
    void Refuser() { m_Faute.Noter(m_Rang, EtapeControle(), m_Partie, m_Messages.lecture); }

private:
    CPremiereFaute::Etape EtapeControle() const { return m_Etapes ? CPremiereFaute::Controle : CPremiereFaute::Lecture; }

    FILE* m_Fichier;
    int m_Partie;
    const CMessages& m_Messages;
    CPremiereFaute& m_Faute;
    bool m_Etapes;
    long long m_Rang = -1;
};

int Refuser(std::string& erreur, const char* message)
{
    erreur = message;
    return -1;
}

// Reads every part in turn with lire(fichier, partie, faute), then writes the merged file with
// ecrire(sortie) when no fault was met. The output is opened first, as the merges always did.
template <class Lire, class Ecrire>
int Fusionner(const std::string& base, int nbParties, const char* extension, const CMessages& m,
              std::string& erreur, Lire lire, Ecrire ecrire)
{
    if (nbParties < 1 || CompterParties(base, extension) != nbParties)
        return Refuser(erreur, m.ouverture);
    CFichierFusionne sortie(base + extension, "w");
    if (!sortie.Fichier())
        return Refuser(erreur, m.ecriture);
    CPremiereFaute faute;
    for (int k = 0; k < nbParties; ++k) {
        FichierConsolidation partie(std::fopen(CheminPartie(base, k + 1, extension).c_str(), "r"));
        if (!partie)
            return Refuser(erreur, m.ouverture);
        lire(partie.get(), k, faute);
    }
    if (faute.Message())
        return Refuser(erreur, faute.Message());
    ecrire(sortie.Fichier());
    if (!sortie.Garder())
        return Refuser(erreur, m.ecriture);
    return 1;
}

// A row's label: the plane number's column and its closing "|", 16 characters, wider for a
// plane number of four digits or more (the engine writes it with "%3d").
constexpr size_t kLongueurLibelle = 16;
size_t LongueurLibelle(const std::string& ligne)
{
    const size_t ouverture = ligne.find('|');
    const size_t fermeture = ouverture == std::string::npos ? ouverture : ligne.find('|', ouverture + 1);
    return fermeture == std::string::npos ? kLongueurLibelle : std::max(fermeture + 1, kLongueurLibelle);
}
constexpr const char* kFinTransmis = "==================";

// What the merge of ".pln" keeps while it reads the parts: the first part's lines copied as they
// are (8 before the table of planes, 5 after it, then the closing line), and the summed counts.
struct CPln {
    std::vector<std::string> copiees;
    std::vector<std::array<long long, 4>> plans;  // per row of the table, the obstacles row last
    std::vector<std::string> libelles;            // per row of the table, the last part's label
    long long rangObstacles = -1;                 // in the first part's table, once read
    std::vector<long long> transmis;              // per plane, the rays it let through
    long long rangFin = -1;                       // the first part's closing line, after the rays
};

void LirePartiePln(CPln& pln, FILE* fichier, int k, CPremiereFaute& faute)
{
    CLecturePartie partie(fichier, k, kMessagesPln, faute, true);
    std::string ligne;
    std::vector<long long> comptes;
    const auto copier = [&](int nombre) {
        for (int i = 0; i < nombre; ++i) {
            if (!partie.Lire(ligne))
                return false;
            if (k == 0)
                pln.copiees.push_back(ligne);
        }
        return true;
    };
    if (!copier(8))
        return;

    // Impacts per plane, then the obstacles row, which ends the table.
    for (long long rang = 0;; ++rang) {
        if (!partie.Lire(ligne) || !partie.AControler())
            return;
        const bool obstacles = ligne.find("|Obstacles|") != std::string::npos;
        if (k == 0) {
            pln.plans.push_back({0, 0, 0, 0});
            pln.libelles.emplace_back();
            if (obstacles)
                pln.rangObstacles = rang;
        }
        const bool obstaclesPremiere = rang == pln.rangObstacles;
        const size_t libelle = LongueurLibelle(ligne);
        bool valable = obstacles == obstaclesPremiere && ligne.size() >= libelle
            && Comptes(ligne, libelle, 0, 4, comptes) && comptes.size() == 4;
        for (int j = 0; j < 4 && valable; ++j)
            valable = Sommer(pln.plans[rang][j], comptes[j]);
        if (!valable) {
            partie.Refuser();
            return;
        }
        pln.libelles[rang] = ligne.substr(0, libelle);
        if (obstaclesPremiere)
            break;
    }

    if (!copier(5))
        return;

    // Rays transmitted through each plane, up to the closing line.
    for (long long rang = 0;; ++rang) {
        if (!partie.Lire(ligne) || !partie.AControler())
            return;
        if (k == 0 && ligne.find(kFinTransmis) != std::string::npos) {
            pln.rangFin = rang;
            pln.copiees.push_back(ligne);
        }
        if (rang == pln.rangFin)
            return;
        if (k == 0)
            pln.transmis.push_back(0);
        if (!Comptes(ligne, 0, 1, 2, comptes) || comptes.size() != 2 || !Sommer(pln.transmis[rang], comptes[1])) {
            partie.Refuser();
            return;
        }
    }
}

void EcrirePln(const CPln& pln, FILE* sortie)
{
    for (int i = 0; i < 8; ++i)
        std::fputs(pln.copiees[i].c_str(), sortie);
    for (size_t i = 0; i < pln.plans.size(); ++i) {
        const std::array<long long, 4>& s = pln.plans[i];
        std::fprintf(sortie, "%s%8lld |%8lld |%8lld |%8lld | \n", pln.libelles[i].c_str(), s[0], s[1], s[2], s[3]);
    }
    for (int i = 8; i < 13; ++i)
        std::fputs(pln.copiees[i].c_str(), sortie);
    for (size_t i = 0; i < pln.transmis.size(); ++i)
        std::fprintf(sortie, "     |  %3d |%8lld |\n", static_cast<int>(i + 1), pln.transmis[i]);
    std::fputs(pln.copiees[13].c_str(), sortie);
}

// What the merge of ".cel" keeps: the first part's 5 head lines, and the summed counts of its rows.
struct CCel {
    std::vector<std::string> tete;
    std::vector<size_t> debuts{0};  // where each row's sums start in sommes, and where the last ends
    std::vector<long long> sommes;
    long long nbRangees = -1;       // the first part's rows, once it was read to its end
};

void LirePartieCel(CCel& cel, FILE* fichier, int k, CPremiereFaute& faute)
{
    // The merge reads a line of a part and checks it before it reads the next part's.
    CLecturePartie partie(fichier, k, kMessagesCel, faute, false);
    std::string ligne;
    for (int i = 0; i < 5; ++i) {
        if (!partie.Lire(ligne))
            return;
        if (k == 0)
            cel.tete.push_back(ligne);
    }

    // The first part's rows make the table; a row of another part adds to as many counts as it
    // holds, and its lines after the first part's last row are not read.
    std::vector<long long> comptes;
    for (long long rang = 0; rang != cel.nbRangees; ++rang) {
        if (k == 0) {
            const int lu = partie.LireOuFin(ligne);
            if (lu == 0)
                cel.nbRangees = rang;
            if (lu <= 0)
                return;
            if (!Comptes(ligne, 0, 0, static_cast<size_t>(-1), comptes)) {
                partie.Refuser();
                return;
            }
            cel.sommes.insert(cel.sommes.end(), comptes.begin(), comptes.end());
            cel.debuts.push_back(cel.sommes.size());
            continue;
        }
        if (!partie.Lire(ligne) || !partie.AControler())
            return;
        const size_t debut = cel.debuts[rang], nombre = cel.debuts[rang + 1] - debut;
        bool valable = Comptes(ligne, 0, 0, nombre, comptes);
        for (size_t j = 0; j < comptes.size() && valable; ++j)
            valable = Sommer(cel.sommes[debut + j], comptes[j]);
        if (!valable) {
            partie.Refuser();
            return;
        }
    }
}

void EcrireCel(const CCel& cel, FILE* sortie)
{
    for (const std::string& ligne : cel.tete)
        std::fputs(ligne.c_str(), sortie);
    for (size_t rang = 0; rang + 1 < cel.debuts.size(); ++rang) {
        for (size_t j = cel.debuts[rang]; j < cel.debuts[rang + 1]; ++j)
            std::fprintf(sortie, "%6lld|", cel.sommes[j]);
        std::fputs("\n", sortie);
    }
}

}  // namespace

int ConsoliderPln(const std::string& base, int nbParties, std::string& erreur)
{
    CPln pln;
    return Fusionner(
        base, nbParties, ".pln", kMessagesPln, erreur,
        [&](FILE* fichier, int k, CPremiereFaute& faute) { LirePartiePln(pln, fichier, k, faute); },
        [&](FILE* sortie) { EcrirePln(pln, sortie); });
}

int ConsoliderCel(const std::string& base, int nbParties, std::string& erreur)
{
    CCel cel;
    return Fusionner(
        base, nbParties, ".cel", kMessagesCel, erreur,
        [&](FILE* fichier, int k, CPremiereFaute& faute) { LirePartieCel(cel, fichier, k, faute); },
        [&](FILE* sortie) { EcrireCel(cel, sortie); });
}
