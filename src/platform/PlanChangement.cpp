// What a change's plan says and when it is valid: its text form (TextePlan, LirePlan), the check
// that names the file a plan may not move (NomRefuse), and the names of working folders, lots and
// queue files that plans and their steps use.
#include "platform/PlanChangement.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/AppelsFichiers.h"
#include "platform/CRemplacementFichiers.h"
#include "platform/ChangementInterne.h"

namespace changement {

namespace {

constexpr const char* kDebutFile = "liste_calculs.";
constexpr const char* kFinFile = ".tmp";

bool EstAlphanumerique(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool EstHexa(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

bool EstSuffixeAleatoire(const std::string& texte) {
    return texte.size() == 6 && std::all_of(texte.begin(), texte.end(), EstAlphanumerique);
}

std::string Hexa(unsigned long long valeur) {
    char texte[32];
    std::snprintf(texte, sizeof texte, "%llx", valeur);
    return texte;
}

// The hexadecimal fields of a temporary queue file's name after its six characters (device,
// inode, and the random part of the names written since it has one); empty when not in that form.
std::vector<std::string> ChampsFichierLie(const std::string& nom) {
    const std::string debut = kDebutFile, fin = kFinFile;
    if (nom.size() < debut.size() + 6 + 4 + fin.size() || nom.size() > 96) return {};
    if (nom.compare(0, debut.size(), debut) != 0 || nom.compare(nom.size() - fin.size(), fin.size(), fin) != 0) return {};
    if (!EstSuffixeAleatoire(nom.substr(debut.size(), 6))) return {};
    const std::string identite = nom.substr(debut.size() + 6, nom.size() - debut.size() - 6 - fin.size());
    std::vector<std::string> champs;
    for (char c : identite) {
        if (c == '-') {
            champs.emplace_back();
        } else if (champs.empty() || !EstHexa(c)) {
            return {};
        } else {
            champs.back() += c;
        }
    }
    const bool vides = std::any_of(champs.begin(), champs.end(), [](const std::string& c) { return c.empty(); });
    if (vides || champs.size() < 2 || champs.size() > 3) return {};
    return champs;
}

bool NomFichierLieValide(const std::string& nom) { return !ChampsFichierLie(nom).empty(); }

bool IdentiteValide(const std::string& texte) {
    return !texte.empty() && texte.size() <= 40 &&
           std::all_of(texte.begin(), texte.end(), [](char c) { return c == '-' || EstHexa(c); });
}

bool LireLot(const std::string& texte, int lots, int& lot, std::string& nom) {
    const size_t tab = texte.find('\t');
    if (tab == std::string::npos || tab == 0 || tab > 4) return false;
    for (size_t i = 0; i < tab; ++i)
        if (texte[i] < '0' || texte[i] > '9') return false;
    lot = std::atoi(texte.substr(0, tab).c_str());
    nom = texte.substr(tab + 1);
    return lot < lots && NomValide(nom);
}

}  // namespace

std::string Anciens(int lot) { return "anciens" + std::to_string(lot); }
bool EstAnciens(const std::string& nom) {
    return nom.size() > 7 && nom.size() <= 11 && nom.compare(0, 7, "anciens") == 0 &&
           std::all_of(nom.begin() + 7, nom.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool EstNomTravail(const std::string& nom) {
    return nom.size() >= 8 && nom[nom.size() - 7] == '.' && EstSuffixeAleatoire(nom.substr(nom.size() - 6));
}

// A bare name of a folder: nothing that reaches another folder.
bool NomValide(const std::string& nom) {
    return !nom.empty() && nom.size() <= 255 && nom != "." && nom != ".." &&
           nom.find_first_of(std::string("/\n\0", 3)) == std::string::npos;
}

// The temporary queue file of a working folder: its six characters, its device and inode, so that
// a working folder copied elsewhere never takes a queue file for its own, then a random part, so
// that nobody who sees the working folder can take that name first.
std::string NomFichierLie(const std::string& nomTravail, const struct stat& etat) {
    std::string aleatoire;
    for (char c : SuffixeAleatoire() + SuffixeAleatoire()) aleatoire += "0123456789abcdef"[static_cast<unsigned char>(c) % 16];
    return kDebutFile + nomTravail.substr(nomTravail.size() - 6) + "-" + Hexa(etat.st_dev) + "-" + Hexa(etat.st_ino) + "-" +
           aleatoire + kFinFile;
}

// Whether the queue file's name is the working folder's own: its six characters and its inode.
// Not its device, which changes when a network or removable file system is mounted again.
bool FichierLieA(const std::string& fichier, const std::string& nomTravail, const struct stat& etat) {
    const std::vector<std::string> champs = ChampsFichierLie(fichier);
    return !champs.empty() && fichier.compare(std::string(kDebutFile).size(), 6, nomTravail, nomTravail.size() - 6, 6) == 0 &&
           champs[1] == Hexa(etat.st_ino);
}

// Which queue folder the open descriptor is: its inode and its path, so that a take-up with
// another installation's queue folder never reads the absence of a file there as the naming of
// this one; neither changes when its file system is mounted again at the same place.
std::string IdentiteFile(int file, const std::string& dossierFile) {
    struct stat etat {};
    if (file < 0 || EtatDescripteur(file, etat) != 0) return {};
    char* reel = ::realpath(dossierFile.c_str(), nullptr);
    const std::string chemin = reel ? reel : dossierFile;
    std::free(reel);
    unsigned long long empreinte = 1469598103934665603ull;
    for (unsigned char c : chemin) empreinte = (empreinte ^ c) * 1099511628211ull;
    return Hexa(etat.st_ino) + "-" + Hexa(empreinte);
}

std::string SuffixeAleatoire() {
    static const char kLettres[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Drawn afresh each time: a process forked after a draw must not draw what its parent draws.
    std::random_device generateur;
    std::uniform_int_distribution<int> tirage(0, sizeof kLettres - 2);
    std::string suffixe;
    for (int i = 0; i < 6; ++i) suffixe += kLettres[tirage(generateur)];
    return suffixe;
}

}  // namespace changement

using namespace changement;

SNomTravail LireNomTravail(const std::string& nom) {
    if (!EstNomTravail(nom)) return {};
    const size_t point = nom.size() < 9 ? std::string::npos : nom.rfind('.', nom.size() - 8);
    if (point == std::string::npos || point == 0) return {};
    return {nom.substr(0, point), nom.substr(point + 1, nom.size() - 7 - point - 1)};
}

bool EstPartieDe(const std::string& partie, const std::string& calcul) {
    const size_t debut = calcul.size() + 1;
    return partie.size() > debut && partie.compare(0, calcul.size(), calcul) == 0 && partie[calcul.size()] == '_' &&
           partie[debut] != '0' &&
           std::all_of(partie.begin() + static_cast<std::ptrdiff_t>(debut), partie.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string CRemplacementFichiers::TextePlan(const SPlan& plan) {
    std::string texte = "changement 2\nL\t" + std::to_string(plan.Lots) + "\n";
    for (const std::string& c : plan.Calculs) texte += "C\t" + c + "\n";
    if (!plan.Source.empty()) texte += "S\t" + plan.Source + "\n";
    if (!plan.Source2.empty()) texte += "T\t" + plan.Source2 + "\n";
    for (const std::string& e : plan.Ecartes) texte += "E\t" + e + "\n";
    for (const auto& [lot, r] : plan.Retires) texte += "R\t" + std::to_string(lot) + "\t" + r + "\n";
    for (const std::string& n : plan.Nouveaux) texte += "N\t" + n + "\n";
    for (const std::string& n : plan.Nouveaux2) texte += "M\t" + n + "\n";
    for (const SEmpreintePlan& e : plan.Empreintes) texte += std::string("H\t") + e.Pas + "\t" + e.Valeur + "\t" + e.Nom + "\n";
    for (const auto& [lot, g] : plan.Gardes) texte += "G\t" + std::to_string(lot) + "\t" + g + "\n";
    if (!plan.Fichier.empty()) texte += "F\t" + plan.Fichier + "\n";
    if (!plan.File.empty()) texte += "Q\t" + plan.File + "\n";
    return texte + "fin\n";
}

bool CRemplacementFichiers::LirePlan(const std::string& texte, SPlan& plan) {
    plan = {};
    size_t debut = 0;
    bool entete = false, lots = false;
    while (debut < texte.size()) {
        const size_t saut = texte.find('\n', debut);
        if (saut == std::string::npos) return false;
        const std::string ligne = texte.substr(debut, saut - debut);
        debut = saut + 1;
        if (!entete) {
            if (ligne != "changement 2") return false;
            entete = true;
            continue;
        }
        if (ligne == "fin") return lots && debut == texte.size() && (plan.File.empty() || !plan.Fichier.empty());
        if (ligne.size() < 3 || ligne[1] != '\t') return false;
        const std::string reste = ligne.substr(2);
        int lot = 0;
        std::string nom;
        // The lot count comes first: every lot named after it is within it.
        if (!lots && ligne[0] != 'L') return false;
        switch (ligne[0]) {
        case 'L':
            if (lots || reste.empty() || reste.size() > 4 ||
                !std::all_of(reste.begin(), reste.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return false;
            plan.Lots = std::atoi(reste.c_str());
            if (plan.Lots < 1 || plan.Lots > kLotsMax) return false;
            lots = true;
            break;
        case 'S':
        case 'T': {
            std::string& source = ligne[0] == 'S' ? plan.Source : plan.Source2;
            if (!source.empty() || !NomValide(reste)) return false;
            source = reste;
            break;
        }
        case 'E':
        case 'N':
        case 'M':
            if (!NomValide(reste)) return false;
            (ligne[0] == 'E' ? plan.Ecartes : ligne[0] == 'N' ? plan.Nouveaux : plan.Nouveaux2).push_back(reste);
            break;
        case 'H': {
            // "<step>\t<fingerprint>\t<name>": the name last, since it may hold a tab.
            const size_t tab = reste.find('\t', 2);
            if (reste.size() < 4 || (reste[0] != 'R' && reste[0] != 'N' && reste[0] != 'M') || reste[1] != '\t' ||
                tab == std::string::npos || tab == 2 || tab > 2 + 128 ||
                !std::all_of(reste.begin() + 2, reste.begin() + static_cast<std::ptrdiff_t>(tab), EstHexa))
                return false;
            SEmpreintePlan e{reste[0], reste.substr(tab + 1), reste.substr(2, tab - 2)};
            if (!NomValide(e.Nom) || std::any_of(plan.Empreintes.begin(), plan.Empreintes.end(),
                                                 [&](const SEmpreintePlan& x) { return x.Pas == e.Pas && x.Nom == e.Nom; }))
                return false;
            plan.Empreintes.push_back(std::move(e));
            break;
        }
        case 'F':
            if (!plan.Fichier.empty() || !NomFichierLieValide(reste)) return false;
            plan.Fichier = reste;
            break;
        case 'Q':
            if (!plan.File.empty() || !IdentiteValide(reste)) return false;
            plan.File = reste;
            break;
        case 'C':
            if (!NomValide(reste) || std::find(plan.Calculs.begin(), plan.Calculs.end(), reste) != plan.Calculs.end())
                return false;
            plan.Calculs.push_back(reste);
            break;
        case 'R':
        case 'G':
            if (!LireLot(reste, plan.Lots, lot, nom)) return false;
            (ligne[0] == 'R' ? plan.Retires : plan.Gardes).emplace_back(lot, nom);
            break;
        default: return false;
        }
    }
    return false;
}

std::string CRemplacementFichiers::NomRefuse(const SPlan& plan) const {
    // Each name alone, to tell the user which one this change may not move.
    const auto seul = [&](const std::function<void(SPlan&)>& remplir) {
        SPlan p;
        p.Calculs = plan.Calculs;
        p.Lots = plan.Lots;
        remplir(p);
        return m_Formes.PlanValide(m_NomTravail, p);
    };
    for (const std::string& e : plan.Ecartes)
        if (!seul([&](SPlan& p) { p.Ecartes = {e}; })) return m_Dossier + "/" + e;
    for (const auto& r : plan.Retires)
        if (!seul([&](SPlan& p) { p.Retires = {r}; })) return m_Dossier + "/" + r.second;
    for (const std::string& n : plan.Nouveaux)
        if (!seul([&](SPlan& p) { p.Nouveaux = {n}; })) return m_Dossier + "/" + n;
    for (const auto& g : plan.Gardes)
        if (!seul([&](SPlan& p) { p.Gardes = {g}; })) return m_Dossier + "/" + g.second;
    for (const std::string& n : plan.Nouveaux2)
        if (!seul([&](SPlan& p) { p.Nouveaux2 = {n}; })) return m_Dossier + "/" + n;
    if (!plan.Source.empty() && !seul([&](SPlan& p) { p.Source = plan.Source; })) return m_Dossier + "/" + plan.Source;
    if (!plan.Source2.empty() && !seul([&](SPlan& p) { p.Source2 = plan.Source2; })) return m_Dossier + "/" + plan.Source2;
    return m_Prefixe;
}
