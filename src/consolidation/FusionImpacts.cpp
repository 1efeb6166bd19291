#include "FusionImpacts.h"

#include "FusionDonnees.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Cp1252.h"

namespace {

// The part files of one kind, held open together in part order.
class CParties {
public:
    ~CParties()
    {
        for (FILE* fichier : m_Fichiers)
            std::fclose(fichier);
    }
    void Ouvrir(const std::string& base, const char* extension)
    {
        for (int k = 1;; ++k) {
            FILE* fichier = std::fopen((base + "_" + std::to_string(k) + extension).c_str(), "r");
            if (!fichier)
                break;
            m_Fichiers.push_back(fichier);
        }
    }
    size_t Nombre() const { return m_Fichiers.size(); }
    FILE* operator[](size_t i) const { return m_Fichiers[i]; }

private:
    std::vector<FILE*> m_Fichiers;
};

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

// Reads one line of every part into lignes. 1 read, 0 a part ended, -1 a line too long.
int LireLignes(const CParties& parties, std::vector<std::string>& lignes)
{
    lignes.resize(parties.Nombre());
    for (size_t k = 0; k < parties.Nombre(); ++k) {
        int lu = LireLigneConsolidation(parties[k], lignes[k]);
        if (lu <= 0)
            return lu;
    }
    return 1;
}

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

int Refuser(std::string& erreur, const char* message, FILE* sortie)
{
    if (sortie)
        std::fclose(sortie);
    erreur = message;
    return -1;
}

constexpr size_t kLongueurLibelle = 16;
constexpr const char* kFinTransmis = "==================";

}  // namespace

int ConsoliderPln(const std::string& base, int nbParties, std::string& erreur)
{
    const CMessages& m = kMessagesPln;
    CParties parties;
    parties.Ouvrir(base, ".pln");
    if (nbParties < 1 || parties.Nombre() != static_cast<size_t>(nbParties))
        return Refuser(erreur, m.ouverture, nullptr);
    FILE* sortie = std::fopen((base + ".pln").c_str(), "w");
    if (!sortie)
        return Refuser(erreur, m.ecriture, nullptr);

    std::vector<std::string> lignes;
    std::vector<long long> comptes;
    auto lire = [&]() { return LireLignes(parties, lignes); };
    for (int i = 0; i < 8; ++i) {
        int lu = lire();
        if (lu <= 0)
            return Refuser(erreur, lu < 0 ? m.ligneTropLongue : m.lecture, sortie);
        std::fputs(lignes[0].c_str(), sortie);
    }

    // Impacts per plane, then the obstacles row, which ends the table.
    for (;;) {
        int lu = lire();
        if (lu <= 0)
            return Refuser(erreur, lu < 0 ? m.ligneTropLongue : m.lecture, sortie);
        const bool obstacles = lignes[0].find("|Obstacles|") != std::string::npos;
        long long sommes[4] = {0, 0, 0, 0};
        for (const std::string& ligne : lignes) {
            if ((ligne.find("|Obstacles|") != std::string::npos) != obstacles || ligne.size() < kLongueurLibelle)
                return Refuser(erreur, m.lecture, sortie);
            if (!Comptes(ligne, kLongueurLibelle, 0, 4, comptes) || comptes.size() != 4)
                return Refuser(erreur, m.lecture, sortie);
            for (int j = 0; j < 4; ++j)
                if (!Sommer(sommes[j], comptes[j]))
                    return Refuser(erreur, m.lecture, sortie);
        }
        std::fprintf(sortie, "%s%8lld |%8lld |%8lld |%8lld | \n", lignes.back().substr(0, kLongueurLibelle).c_str(),
                     sommes[0], sommes[1], sommes[2], sommes[3]);
        if (obstacles)
            break;
    }

    for (int i = 0; i < 5; ++i) {
        int lu = lire();
        if (lu <= 0)
            return Refuser(erreur, lu < 0 ? m.ligneTropLongue : m.lecture, sortie);
        std::fputs(lignes[0].c_str(), sortie);
    }

    // Rays transmitted through each plane, up to the closing line.
    for (int rang = 1;; ++rang) {
        int lu = lire();
        if (lu <= 0)
            return Refuser(erreur, lu < 0 ? m.ligneTropLongue : m.lecture, sortie);
        if (lignes[0].find(kFinTransmis) != std::string::npos) {
            std::fputs(lignes[0].c_str(), sortie);
            break;
        }
        long long somme = 0;
        for (const std::string& ligne : lignes) {
            if (!Comptes(ligne, 0, 1, 2, comptes) || comptes.size() != 2 || !Sommer(somme, comptes[1]))
                return Refuser(erreur, m.lecture, sortie);
        }
        std::fprintf(sortie, "     |  %3d |%8lld |\n", rang, somme);
    }
    if (std::fclose(sortie) != 0)
        return Refuser(erreur, m.ecriture, nullptr);
    return 1;
}

int ConsoliderCel(const std::string& base, int nbParties, std::string& erreur)
{
    const CMessages& m = kMessagesCel;
    CParties parties;
    parties.Ouvrir(base, ".cel");
    if (nbParties < 1 || parties.Nombre() != static_cast<size_t>(nbParties))
        return Refuser(erreur, m.ouverture, nullptr);
    FILE* sortie = std::fopen((base + ".cel").c_str(), "w");
    if (!sortie)
        return Refuser(erreur, m.ecriture, nullptr);

    std::vector<std::string> lignes;
    for (int i = 0; i < 5; ++i) {
        int lu = LireLignes(parties, lignes);
        if (lu <= 0)
            return Refuser(erreur, lu < 0 ? m.ligneTropLongue : m.lecture, sortie);
        std::fputs(lignes[0].c_str(), sortie);
    }

    std::string ligne;
    std::vector<long long> sommes, comptes;
    for (;;) {
        int lu = LireLigneConsolidation(parties[0], ligne);
        if (lu < 0)
            return Refuser(erreur, m.ligneTropLongue, sortie);
        if (lu == 0)
            break;
        if (!Comptes(ligne, 0, 0, static_cast<size_t>(-1), sommes))
            return Refuser(erreur, m.lecture, sortie);
        for (size_t k = 1; k < parties.Nombre(); ++k) {
            std::string autre;
            lu = LireLigneConsolidation(parties[k], autre);
            if (lu <= 0)
                return Refuser(erreur, lu < 0 ? m.ligneTropLongue : m.lecture, sortie);
            if (!Comptes(autre, 0, 0, sommes.size(), comptes))
                return Refuser(erreur, m.lecture, sortie);
            for (size_t j = 0; j < comptes.size(); ++j)
                if (!Sommer(sommes[j], comptes[j]))
                    return Refuser(erreur, m.lecture, sortie);
        }
        for (long long somme : sommes)
            std::fprintf(sortie, "%6lld|", somme);
        std::fputs("\n", sortie);
    }
    if (std::fclose(sortie) != 0)
        return Refuser(erreur, m.ecriture, nullptr);
    return 1;
}
