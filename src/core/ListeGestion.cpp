#include "core/ListeGestion.h"

#include <QByteArrayView>
#include <QCryptographicHash>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AppelsFichiers.h"
#include "platform/CFichierAtomique.h"
#include "platform/DroitsFichiers.h"
#include "platform/FichierTexte.h"
#include "platform/VerrouJournal.h"

// Helpers in a namespace of their own: unity builds put this file with others of the folder.
namespace {
namespace fichier_liste {

constexpr int kNombreColonnes = 5;
// The longest line of a state file's rows read whole.
constexpr size_t kLongueurLigneEtatMax = 4096;
// The longest state read whole: far above a full queue's.
constexpr size_t kTailleEtatMax = size_t{1} << 30;

constexpr const char* kMotRetrait = "retrait";
constexpr const char* kRetraitRendre = "rendre";
constexpr const char* kRetraitSupprimer = "supprimer";
constexpr const char* kRetraitAucun = "aucun";
// A row's check line, the whole part's end line, a block's first line, a changed row's record and
// a block's last line.
constexpr std::string_view kMotCle = "ligne\t";
constexpr std::string_view kMotSomme = "somme\t";
constexpr std::string_view kMotBloc = "bloc\t";
constexpr std::string_view kMotMaj = "maj\t";
constexpr std::string_view kMotFait = "fait\t";
// A row's input fingerprint in the whole part.
constexpr const char* kMotEntree = "entree";
// An earlier manager's end line.
constexpr std::string_view kMotFin = "fin\t";

// The blocks appended after the whole part at most, in bytes, before it is written whole again:
// half of the whole part, so that rewrites cost at most what the blocks cost, and no less than
// this, so that a short list is not rewritten at every change.
constexpr size_t kAjoutsMin = size_t{64} << 10;

// Written in code page 1252 like the rest of their files.
const char* const kEntetes[kNombreColonnes] = {"Fichier de calcul", "//", "Date/heure début", "Etat",
                                               "Progression/Message"};

// A line end inside a state file's cell is a blank, written and read alike, so that every cell
// stays one line and a cell reads back as it was written.
bool EstFinDeLigne(char c) { return c == '\r' || c == '\n'; }

std::string Cellule(const std::string& texte) {
    std::string cellule = texte;
    std::replace_if(cellule.begin(), cellule.end(), EstFinDeLigne, ' ');
    return cellule;
}

const char* MotRetrait(RetraitCalcul retrait) {
    return retrait == RetraitCalcul::Rendre ? kRetraitRendre : retrait == RetraitCalcul::Supprimer ? kRetraitSupprimer : kRetraitAucun;
}

std::optional<RetraitCalcul> RetraitDuMot(std::string_view mot) {
    if (mot == kRetraitAucun) return RetraitCalcul::Aucun;
    if (mot == kRetraitRendre) return RetraitCalcul::Rendre;
    if (mot == kRetraitSupprimer) return RetraitCalcul::Supprimer;
    return {};
}

// A check of `texte`: a damaged byte is told, not a forged one. SHA-1 cut to 64 bits in
// hexadecimal.
std::string Cle(std::string_view texte) {
    const QByteArray somme =
        QCryptographicHash::hash(QByteArrayView(texte.data(), static_cast<qsizetype>(texte.size())), QCryptographicHash::Sha1);
    return somme.left(8).toHex().toStdString();
}

// The end line of a whole part whose text before it is `texte`.
std::string LigneSomme(std::string_view texte) {
    return std::string(kMotSomme) + std::to_string(texte.size()) + "\t" + Cle(texte) + "\r\n";
}

// An earlier manager's end line: the length and the FNV-1a checksum of the text before it.
std::string LigneFinAncienne(std::string_view texte) {
    uint64_t somme = 0xcbf29ce484222325ull;
    for (const char c : texte) {
        somme ^= static_cast<unsigned char>(c);
        somme *= 0x100000001b3ull;
    }
    char hexa[17];
    std::snprintf(hexa, sizeof hexa, "%016llx", static_cast<unsigned long long>(somme));
    return std::string(kMotFin) + std::to_string(texte.size()) + "\t" + hexa + "\r\n";
}

// A record's cell: "\" and tab escaped, so that the record's fields split at tabs.
void AjouterEchappe(std::string& texte, const std::string& cellule) {
    for (char c : cellule) {
        if (EstFinDeLigne(c)) c = ' ';
        if (c == '\\') texte += "\\\\";
        else if (c == '\t') texte += "\\t";
        else texte += c;
    }
}

std::optional<std::string> SansEchappement(std::string_view champ) {
    std::string texte;
    for (size_t i = 0; i < champ.size(); ++i) {
        if (champ[i] != '\\') {
            texte += champ[i];
            continue;
        }
        if (++i == champ.size()) return {};
        if (champ[i] == '\\') texte += '\\';
        else if (champ[i] == 't') texte += '\t';
        else return {};
    }
    return texte;
}

// Splits at tabs, empty fields kept.
std::vector<std::string_view> Champs(std::string_view ligne) {
    std::vector<std::string_view> champs;
    size_t debut = 0;
    for (size_t i = ligne.find('\t'); i != std::string_view::npos; i = ligne.find('\t', debut)) {
        champs.push_back(ligne.substr(debut, i - debut));
        debut = i + 1;
    }
    champs.push_back(ligne.substr(debut));
    return champs;
}

// A count: decimal digits only (no sign, no blank), at most nine, so that no sum or product of
// counts taken from a file overflows.
bool Entier(std::string_view s, long& valeur) {
    if (s.empty() || s.size() > 9 || s[0] < '0' || s[0] > '9') return false;
    const auto [fin, erreur] = std::from_chars(s.data(), s.data() + s.size(), valeur);
    return erreur == std::errc() && fin == s.data() + s.size();
}

// The grid rows written for `lignes`: an empty queue is one empty row.
const std::vector<LigneCalcul>& Rangees(const std::vector<LigneCalcul>& lignes) {
    static const std::vector<LigneCalcul> vide(1);
    return lignes.empty() ? vide : lignes;
}

// The record of grid row `rang` holding `ligne`.
void AjouterEnregistrement(std::string& bloc, size_t rang, const LigneCalcul& ligne) {
    bloc += kMotMaj;
    bloc += std::to_string(rang) + "\t" + MotRetrait(ligne.Retrait);
    for (const std::string* cellule : {&ligne.Chemin, &ligne.Parallele, &ligne.Depart, &ligne.Etat, &ligne.Message}) {
        bloc += '\t';
        AjouterEchappe(bloc, *cellule);
    }
    if (!ligne.Entree.empty()) bloc += "\t" + ligne.Entree;
    bloc += "\t" + CleRangee(rang, ligne) + "\r\n";
}

// The end line of a block as the last version wrote them, whose records are `enregistrements`.
std::string LigneFait(std::string_view enregistrements, size_t nombreRangees, const std::string& nombreParallele) {
    std::string ligne = std::string(kMotFait) + std::to_string(nombreRangees) + "\t";
    AjouterEchappe(ligne, nombreParallele);
    std::string verifie(enregistrements);
    verifie += ligne;
    return ligne + "\t" + Cle(verifie) + "\r\n";
}

// The list as it is read: grid row r is Rangees[r - 1]; a row that could not be read is Perdue.
// Endommagees counts the parts that failed their checks, a write cut short apart: a block that
// changed no row costs none, but its damage is told all the same.
struct SListeLue {
    std::vector<LigneCalcul> Rangees;
    std::vector<char> Perdue;
    std::string Nombre;
    size_t Endommagees = 0;

    void Dimensionner(size_t n) {
        Rangees.resize(n);
        Perdue.resize(n, 1);
    }
};

// One line of a state file, from `position`: its text up to "\n" or the file's end, a "\r" just
// before the "\n" left out; `position` moves to the next line. Every line of the file is split so.
struct SLigne {
    std::string_view Texte;
    bool CrLf = false;   // ended by "\r\n", as the writer ends every line
};

SLigne LigneSuivante(std::string_view texte, size_t& position) {
    SLigne ligne;
    const size_t debut = std::min(position, texte.size());
    size_t fin = texte.find('\n', debut);
    if (fin == std::string_view::npos) {
        position = texte.size();
        ligne.Texte = texte.substr(debut);
        return ligne;
    }
    position = fin + 1;
    ligne.CrLf = fin > debut && texte[fin - 1] == '\r';
    ligne.Texte = texte.substr(debut, fin - debut - (ligne.CrLf ? 1 : 0));
    return ligne;
}

// The lines of a whole part, at most `maximum`: a "\r" left inside a line reads as a blank, as
// the writer writes it.
std::vector<std::string> LignesDe(std::string_view texte, size_t maximum) {
    std::vector<std::string> lignes;
    for (size_t position = 0; position < texte.size() && lignes.size() < maximum;) {
        std::string ligne(LigneSuivante(texte, position).Texte);
        std::replace_if(ligne.begin(), ligne.end(), EstFinDeLigne, ' ');
        lignes.push_back(std::move(ligne));
    }
    return lignes;
}

// Reads the lines of a state's whole part (its end line apart): 1 with the grid rows and the
// count, -1 when the counts are not sound.
int LireTexteEtat(std::string_view contenu, SListeLue& liste) {
    // The header, every row's cells, the count, a withdrawal line, a fingerprint line and a
    // check line per row at most.
    const std::vector<std::string> lues = LignesDe(contenu, 4 + (kNombreColonnes + 3) * (1 + kNombreLignesEtatMax));

    // Counts must be whole numbers, and the file must hold every cell they announce.
    long nombreLignes = 0, nombreColonnes = 0;
    if (lues.size() < 2 || !Entier(lues[1], nombreColonnes) || nombreColonnes != kNombreColonnes) return -1;
    if (!Entier(lues[0], nombreLignes) || nombreLignes < 2 || nombreLignes > 1 + static_cast<long>(kNombreLignesEtatMax))
        return -1;
    const size_t attendues = 3 + kNombreColonnes * static_cast<size_t>(nombreLignes);
    if (lues.size() < attendues) return -1;

    // The withdrawals under way and the inputs' fingerprints, by grid row.
    std::vector<RetraitCalcul> retraits(static_cast<size_t>(nombreLignes), RetraitCalcul::Aucun);
    std::vector<std::string> entrees(static_cast<size_t>(nombreLignes));
    for (size_t i = attendues; i < lues.size(); ++i) {
        const std::vector<std::string> champs = JetonsDeLigne(lues[i]);
        long rang = 0;
        if (champs.size() != 3 || !Entier(champs[1], rang) || rang < 1 || rang >= nombreLignes) continue;
        if (champs[0] == kMotEntree && EstEmpreinteEntree(champs[2])) entrees[static_cast<size_t>(rang)] = champs[2];
        if (champs[0] != kMotRetrait) continue;
        if (champs[2] == kRetraitRendre) retraits[static_cast<size_t>(rang)] = RetraitCalcul::Rendre;
        else if (champs[2] == kRetraitSupprimer) retraits[static_cast<size_t>(rang)] = RetraitCalcul::Supprimer;
    }

    liste.Rangees.clear();
    for (long r = 1; r < nombreLignes; ++r) {
        const size_t d = 2 + kNombreColonnes * static_cast<size_t>(r);
        liste.Rangees.push_back({lues[d], lues[d + 1], lues[d + 2], lues[d + 3], lues[d + 4], retraits[static_cast<size_t>(r)],
                                 std::move(entrees[static_cast<size_t>(r)])});
    }
    liste.Perdue.assign(liste.Rangees.size(), 0);
    liste.Nombre = lues[attendues - 1];
    return 1;
}

// Reads the grid rows of a whole part that does not hold its check: each row whose check line
// still matches its cells (with one of the withdrawals) is kept, the others are lost. A line
// end damaged away or added moves the cells after it: they are looked for a few lines around.
// Where the blocks after the whole part begin is set in `suite` (0: not found).
void RelireRangees(std::string_view texte, SListeLue& liste, size_t& suite) {
    const std::vector<std::string> lignes = LignesDe(texte, 3 + (kNombreColonnes + 4) * (1 + kNombreLignesEtatMax));
    // The count, when it reads and the file can hold the rows it announces.
    long nombreLignes = 0;
    const bool compte = !lignes.empty() && Entier(lignes[0], nombreLignes) && nombreLignes >= 2 &&
                        3 + kNombreColonnes * static_cast<size_t>(nombreLignes) <= lignes.size();
    size_t rangMax = compte ? static_cast<size_t>(nombreLignes) - 1 : 0;
    long decalage = 0;
    size_t derniere = 0;   // the last check line
    std::vector<std::pair<size_t, LigneCalcul>> lues;
    // The fingerprints' lines come before the check lines: a row's check tells a damaged one.
    std::map<size_t, std::string> entrees;
    for (size_t i = 0; i < lignes.size(); ++i) {
        const std::string& ligne = lignes[i];
        if (ligne.starts_with(kMotEntree)) {
            const std::vector<std::string_view> champs = Champs(ligne);
            long rang = 0;
            if (champs.size() == 3 && champs[0] == kMotEntree && Entier(champs[1], rang) && EstEmpreinteEntree(champs[2]))
                entrees[static_cast<size_t>(rang)] = champs[2];
            continue;
        }
        const bool somme = ligne.starts_with(kMotSomme);
        if (!somme && !ligne.starts_with(kMotCle)) continue;
        // A cell may begin so too: only a line of the form counts.
        const std::vector<std::string_view> champs = Champs(ligne);
        long rang = 0;
        if (champs.size() != 3 || champs[2].size() != 16 || !Entier(champs[1], rang)) continue;
        if (somme) {
            derniere = i;
            break;
        }
        if (rang < 1 || rang > static_cast<long>(kNombreLignesEtatMax)) continue;
        derniere = i;
        rangMax = std::max(rangMax, static_cast<size_t>(rang));
        bool trouvee = false;
        for (const long d : {decalage, decalage - 1, decalage + 1, decalage - 2, decalage + 2}) {
            const long debut = 2 + kNombreColonnes * rang + d;
            if (debut < 2 || static_cast<size_t>(debut) + kNombreColonnes > i) continue;
            const std::string* c = &lignes[static_cast<size_t>(debut)];
            const auto entree = entrees.find(static_cast<size_t>(rang));
            for (const RetraitCalcul retrait : {RetraitCalcul::Aucun, RetraitCalcul::Rendre, RetraitCalcul::Supprimer}) {
                LigneCalcul l{c[0], c[1], c[2], c[3], c[4], retrait, entree != entrees.end() ? entree->second : std::string()};
                if (CleRangee(static_cast<size_t>(rang), l) != champs[2]) continue;
                lues.emplace_back(static_cast<size_t>(rang), std::move(l));
                trouvee = true;
                break;
            }
            if (trouvee) {
                decalage = d;
                break;
            }
        }
    }
    liste.Rangees.assign(rangMax, LigneCalcul{});
    liste.Perdue.assign(rangMax, 1);
    // The count's text follows the last row's cells.
    const long nombre = 2 + kNombreColonnes * static_cast<long>(rangMax + 1) + decalage;
    // A lost row keeps the cells found where its own would be, unchecked: what its calculation
    // may have been (LireEtatGestion's rangsPerdus), never a row taken.
    const bool cellules = nombre >= 2 && static_cast<size_t>(nombre) <= lignes.size();
    for (size_t rang = 1; cellules && rang <= rangMax; ++rang) {
        const long debut = 2 + kNombreColonnes * static_cast<long>(rang) + decalage;
        if (debut < 2) continue;
        const std::string* c = &lignes[static_cast<size_t>(debut)];
        liste.Rangees[rang - 1] = LigneCalcul{c[0], c[1], c[2], c[3], c[4]};
    }
    for (auto& [rang, ligne] : lues) {
        liste.Rangees[rang - 1] = std::move(ligne);
        liste.Perdue[rang - 1] = 0;
    }
    if (nombre >= 2 && static_cast<size_t>(nombre) < lignes.size() && !lignes[static_cast<size_t>(nombre)].starts_with(kMotCle))
        liste.Nombre = lignes[static_cast<size_t>(nombre)];
    // The blocks begin after the end line, or the last check line when it is lost.
    suite = 0;
    if (derniere == 0) return;
    size_t position = 0;
    for (size_t n = 0; n <= derniere && position <= texte.size(); ++n) {
        const size_t fin = texte.find('\n', position);
        position = fin == std::string_view::npos ? texte.size() : fin + 1;
    }
    suite = position;
}

// What a block's first and last lines say of it: the length of its records, the grid's row count
// after it (header included), the parallel count, and the grid rows its records hold.
struct SInfoBloc {
    size_t Longueur = 0;
    size_t NombreRangees = 0;
    std::string Nombre;
    std::vector<size_t> Rangs;
};

// The rows as runs: "1-3,7" for rows 1, 2, 3 and 7; `rangs` ascending.
std::string Plages(const std::vector<size_t>& rangs) {
    std::string texte;
    for (size_t i = 0; i < rangs.size();) {
        size_t j = i;
        while (j + 1 < rangs.size() && rangs[j + 1] == rangs[j] + 1) ++j;
        if (!texte.empty()) texte += ',';
        texte += std::to_string(rangs[i]);
        if (j > i) texte += "-" + std::to_string(rangs[j]);
        i = j + 1;
    }
    return texte;
}

// The rows of runs written by Plages, ascending and at most `rangMax`; none when the text is not
// of that form.
std::optional<std::vector<size_t>> RangsDesPlages(std::string_view texte, size_t rangMax) {
    std::vector<size_t> rangs;
    if (texte.empty()) return rangs;
    size_t debut = 0;
    while (debut <= texte.size()) {
        size_t fin = texte.find(',', debut);
        if (fin == std::string_view::npos) fin = texte.size();
        const std::string_view plage = texte.substr(debut, fin - debut);
        const size_t tiret = plage.find('-');
        long premier = 0, dernier = 0;
        if (!Entier(plage.substr(0, tiret), premier) ||
            !Entier(tiret == std::string_view::npos ? plage : plage.substr(tiret + 1), dernier))
            return {};
        if (premier < 1 || dernier < premier || static_cast<size_t>(dernier) > rangMax ||
            (!rangs.empty() && static_cast<size_t>(premier) <= rangs.back()))
            return {};
        for (long r = premier; r <= dernier; ++r) rangs.push_back(static_cast<size_t>(r));
        debut = fin + 1;
    }
    return rangs;
}

// The fields after a block line's keyword: its length, row count, parallel count and rows.
std::optional<SInfoBloc> InfoDeChamps(const std::vector<std::string_view>& champs) {
    SInfoBloc info;
    long longueur = 0, rangees = 0;
    if (champs.size() != 5 || !Entier(champs[1], longueur) || !Entier(champs[2], rangees) || rangees < 2 ||
        rangees > 1 + static_cast<long>(kNombreLignesEtatMax))
        return {};
    std::optional<std::string> nombre = SansEchappement(champs[3]);
    std::optional<std::vector<size_t>> rangs = RangsDesPlages(champs[4], static_cast<size_t>(rangees) - 1);
    if (!nombre || !rangs) return {};
    info.Longueur = static_cast<size_t>(longueur);
    info.NombreRangees = static_cast<size_t>(rangees);
    info.Nombre = std::move(*nombre);
    info.Rangs = std::move(*rangs);
    return info;
}

// The first line of a block, when `ligne` is one that holds its own check.
std::optional<SInfoBloc> EnteteBloc(std::string_view ligne) {
    const size_t tab = ligne.rfind('\t');
    if (!ligne.starts_with(kMotBloc) || tab == std::string_view::npos || Cle(ligne.substr(0, tab)) != ligne.substr(tab + 1))
        return {};
    return InfoDeChamps(Champs(ligne.substr(0, tab)));
}

// The last line of a block, when `ligne` is one whose own part holds its check (the block's
// check after it is not looked at).
std::optional<SInfoBloc> FinBloc(std::string_view ligne) {
    if (!ligne.starts_with(kMotFait)) return {};
    const size_t tabBloc = ligne.rfind('\t');
    if (tabBloc == std::string_view::npos || tabBloc == 0) return {};
    const size_t tab = ligne.rfind('\t', tabBloc - 1);
    if (tab == std::string_view::npos || Cle(ligne.substr(0, tab)) != ligne.substr(tab + 1, tabBloc - tab - 1)) return {};
    return InfoDeChamps(Champs(ligne.substr(0, tab)));
}

// A block: its first line, its records, its last line. Each end line says what the block changes,
// under a check of its own, so that either tells which rows a damaged block cost; the last one
// also holds the check of the whole block.
std::string Bloc(const std::string& enregistrements, size_t nombreRangees, const std::string& nombreParallele,
                 const std::vector<size_t>& rangs) {
    std::string info = std::to_string(enregistrements.size()) + "\t" + std::to_string(nombreRangees) + "\t";
    AjouterEchappe(info, nombreParallele);
    info += "\t" + Plages(rangs);
    std::string bloc = std::string(kMotBloc) + info;
    bloc += "\t" + Cle(bloc) + "\r\n" + enregistrements;
    std::string fin = std::string(kMotFait) + info;
    fin += "\t" + Cle(fin);
    bloc += fin;
    const std::string cle = Cle(bloc);
    return bloc + "\t" + cle + "\r\n";
}

// A record that holds its own check: its grid row and the row.
std::optional<std::pair<size_t, LigneCalcul>> Enregistrement(const SLigne& ligne) {
    if (!ligne.CrLf || !ligne.Texte.starts_with(kMotMaj)) return {};
    const std::vector<std::string_view> champs = Champs(ligne.Texte);
    long rang = 0;
    // A row with an input's fingerprint has it after its cells; one without is written as before.
    const bool avecEntree = champs.size() == 3 + kNombreColonnes + 2;
    if ((champs.size() != 3 + kNombreColonnes + 1 && !avecEntree) || !Entier(champs[1], rang) || rang < 1 ||
        rang > static_cast<long>(kNombreLignesEtatMax))
        return {};
    if (avecEntree && !EstEmpreinteEntree(champs[3 + kNombreColonnes])) return {};
    std::optional<std::string> c[kNombreColonnes];
    for (int k = 0; k < kNombreColonnes; ++k) c[k] = SansEchappement(champs[3 + static_cast<size_t>(k)]);
    const std::optional<RetraitCalcul> retrait = RetraitDuMot(champs[2]);
    if (!retrait || !std::all_of(std::begin(c), std::end(c), [](const auto& v) { return v.has_value(); })) return {};
    LigneCalcul l{*c[0], *c[1], *c[2], *c[3], *c[4], *retrait,
                  avecEntree ? std::string(champs[3 + kNombreColonnes]) : std::string()};
    if (CleRangee(static_cast<size_t>(rang), l) != champs.back()) return {};
    return std::make_pair(static_cast<size_t>(rang), std::move(l));
}

// Applies the records of a block whose check holds: all of them, or none when one of them is not
// sound or they are not the rows `rangs` (when given) says.
bool AppliquerEnregistrements(std::string_view enregistrements, size_t nombreRangees, const std::string& nombre,
                              const std::vector<size_t>* rangs, SListeLue& liste) {
    std::vector<std::pair<size_t, LigneCalcul>> lus;
    for (size_t position = 0; position < enregistrements.size();) {
        auto e = Enregistrement(LigneSuivante(enregistrements, position));
        if (!e || e->first >= nombreRangees) return false;
        lus.push_back(std::move(*e));
    }
    if (rangs && (lus.size() != rangs->size() ||
                  !std::equal(lus.begin(), lus.end(), rangs->begin(), [](const auto& e, size_t r) { return e.first == r; })))
        return false;
    liste.Dimensionner(nombreRangees - 1);
    liste.Nombre = nombre;
    for (auto& [rang, ligne] : lus) {
        liste.Rangees[rang - 1] = std::move(ligne);
        liste.Perdue[rang - 1] = 0;
    }
    return true;
}

// A damaged block whose end lines tell what it changes: the rows it holds are lost, the others
// are as before it.
void Endommager(const SInfoBloc& info, SListeLue& liste) {
    liste.Dimensionner(info.NombreRangees - 1);
    liste.Nombre = info.Nombre;
    for (const size_t rang : info.Rangs) liste.Perdue[rang - 1] = 1;
}

// Damage that does not tell what it changed: any row may have.
void PerdreTout(SListeLue& liste) { std::fill(liste.Perdue.begin(), liste.Perdue.end(), 1); }

// Whether `texte`, the end of the file, is the beginning of a block whose write was cut short:
// records that hold their checks, then the beginning of a line (a stop writes no byte after the
// ones it lost, and a damaged byte never reads as such a beginning).
bool EcritureCoupee(std::string_view texte) {
    for (size_t position = 0; position < texte.size();) {
        const SLigne ligne = LigneSuivante(texte, position);
        if (position == texte.size() && !ligne.CrLf && texte.back() != '\n')
            return ligne.Texte.find('\r') >= ligne.Texte.size() - 1;
        if (!Enregistrement(ligne)) return false;
    }
    return true;
}

// Applies the blocks appended after the whole part (`texte` from its end) to the list, one after
// the other, each whole or not at all:
// - a block that holds its check is applied;
// - a block cut short by a stop (the file ends inside it) is passed over: the list is the one
//   before it;
// - a damaged block costs the rows it holds, which its first or last line tells; when neither
//   does, every row is lost. The blocks after it are read as they are: the rows they hold are
//   whole in them.
// With `debutIncertain`, the whole part was damaged and the blocks begin at its first line that
// begins as a block's line does.
void AppliquerBlocs(std::string_view texte, SListeLue& liste, bool debutIncertain) {
    const auto ligneDeBloc = [](std::string_view l) {
        return l.starts_with(kMotBloc) || l.starts_with(kMotMaj) || l.starts_with(kMotFait);
    };
    size_t p = 0;
    while (debutIncertain && p < texte.size()) {
        size_t suite = p;
        if (ligneDeBloc(LigneSuivante(texte, suite).Texte)) break;
        p = suite;
    }
    while (p < texte.size()) {
        size_t suite = p;
        const SLigne premiere = LigneSuivante(texte, suite);
        if (const std::optional<SInfoBloc> info = premiere.CrLf ? EnteteBloc(premiere.Texte) : std::nullopt) {
            // Its first line holds: where it ends is known, and its last line is known but for the
            // block's check.
            const std::string_view entete = texte.substr(p, suite - p);
            std::string fin = std::string(kMotFait) + std::string(entete.substr(kMotBloc.size(), entete.rfind('\t') - kMotBloc.size()));
            fin += "\t" + Cle(fin);
            if (info->Longueur > texte.size() - suite || fin.size() + 1 + 16 + 2 > texte.size() - suite - info->Longueur)
                return;   // cut short
            const size_t finEnregistrements = suite + info->Longueur;
            const std::string_view enregistrements = texte.substr(suite, info->Longueur);
            std::string verifie(texte.substr(p, finEnregistrements - p));
            verifie += fin;
            fin += "\t" + Cle(verifie) + "\r\n";
            const bool sain = texte.compare(finEnregistrements, fin.size(), fin) == 0 &&
                              AppliquerEnregistrements(enregistrements, info->NombreRangees, info->Nombre, &info->Rangs, liste);
            if (!sain) {
                Endommager(*info, liste);
                ++liste.Endommagees;
            }
            p = finEnregistrements + fin.size();
            continue;
        }
        if (EcritureCoupee(texte.substr(p))) return;
        // A block of the last version: records, then "fait", the grid's row count, the parallel
        // count and the block's check. Damaged, it does not tell which rows it held.
        if (premiere.Texte.starts_with(kMotMaj) || premiere.Texte.starts_with(kMotFait)) {
            size_t finLigne = p, debutLigne = p;
            SLigne ligne;
            do {
                debutLigne = finLigne;
                ligne = LigneSuivante(texte, finLigne);
            } while (!ligne.Texte.starts_with(kMotFait) && finLigne < texte.size());
            const std::vector<std::string_view> champs = Champs(ligne.Texte);
            if (ligne.Texte.starts_with(kMotFait) && champs.size() == 4) {
                long rangees = 0;
                const std::optional<std::string> nombre = SansEchappement(champs[2]);
                const std::string_view enregistrements = texte.substr(p, debutLigne - p);
                const bool sain = ligne.CrLf && nombre && Entier(champs[1], rangees) && rangees >= 2 &&
                                  rangees <= 1 + static_cast<long>(kNombreLignesEtatMax) &&
                                  LigneFait(enregistrements, static_cast<size_t>(rangees), *nombre) ==
                                      std::string(ligne.Texte) + "\r\n" &&
                                  AppliquerEnregistrements(enregistrements, static_cast<size_t>(rangees), *nombre, nullptr, liste);
                if (!sain) {
                    PerdreTout(liste);
                    ++liste.Endommagees;
                }
                p = finLigne;
                continue;
            }
        }
        // Damaged where it begins: its last line tells what it held, unless the next block whose
        // first line holds comes first. A damaged line end may have joined its last line to the
        // one before: it is looked for wherever its keyword stands.
        size_t suivant = texte.size();
        for (size_t debut = suite, apres = suite; debut < texte.size(); debut = apres) {
            const SLigne ligne = LigneSuivante(texte, apres);
            if (ligne.CrLf && EnteteBloc(ligne.Texte)) {
                suivant = debut;
                break;
            }
        }
        bool trouve = false;
        for (size_t mot = texte.find(kMotFait, p); mot < suivant && !trouve; mot = texte.find(kMotFait, mot + 1)) {
            size_t apres = mot;
            const SLigne ligne = LigneSuivante(texte, apres);
            const std::optional<SInfoBloc> info = ligne.CrLf ? FinBloc(ligne.Texte) : std::nullopt;
            if (!info || info->Longueur > mot - p) continue;
            // Its records begin right after its first line: anything more before them is lost
            // with what it held.
            const std::string_view avant = texte.substr(p, mot - info->Longueur - p);
            if (avant.find("\r\n") < std::max<size_t>(avant.size(), 2) - 2) PerdreTout(liste);
            Endommager(*info, liste);
            p = apres;
            trouve = true;
        }
        ++liste.Endommagees;
        if (trouve) continue;
        PerdreTout(liste);
        p = suivant;
    }
}

// What a state file holds as read.
struct STexteEtat {
    bool Present = false;
    std::string Texte;
    std::optional<size_t> Entier;       // the length of the whole part before its sound end line
    std::optional<size_t> Suite;        // where the blocks after it begin (this form only)
    bool Ancienne = false;              // an earlier manager's end line vouches for it
    bool LigneFinPresente = false;      // an end line of either form, sound or not
    bool FormeListe = false;            // check lines: rows may be read one by one
};

STexteEtat LireTexteFichierEtat(const std::string& chemin) {
    STexteEtat etat;
    FILE* f = OuvrirFluxRegulier(chemin, "rb");
    if (!f) return etat;
    etat.Present = true;
    char morceau[65536];
    size_t lus = 0;
    while (etat.Texte.size() <= kTailleEtatMax && (lus = std::fread(morceau, 1, sizeof morceau, f)) > 0)
        etat.Texte.append(morceau, lus);
    const bool lu = !std::ferror(f) && etat.Texte.size() <= kTailleEtatMax;
    std::fclose(f);
    if (!lu) {
        etat.Texte.clear();
        return etat;
    }
    const std::string_view texte = etat.Texte;
    etat.FormeListe = texte.find("\r\n" + std::string(kMotCle)) != std::string_view::npos;
    // The first sound end line vouches for the text before it.
    for (const bool ancienne : {false, true}) {
        const std::string debutFin = "\r\n" + std::string(ancienne ? kMotFin : kMotSomme);
        for (size_t i = texte.find(debutFin); i != std::string_view::npos; i = texte.find(debutFin, i + 1)) {
            etat.LigneFinPresente = true;
            const size_t debut = i + 2, finLigne = texte.find("\r\n", debut);
            if (finLigne == std::string_view::npos) break;
            const std::string attendue = ancienne ? LigneFinAncienne(texte.substr(0, debut)) : LigneSomme(texte.substr(0, debut));
            if (texte.compare(debut, finLigne + 2 - debut, attendue) == 0) {
                etat.Entier = debut;
                etat.Ancienne = ancienne;
                if (!ancienne) etat.Suite = finLigne + 2;
                return etat;
            }
        }
    }
    return etat;
}

// Reads a state's text whose whole part is sound: the rows, then the blocks after it.
int LireEntier(const STexteEtat& etat, SListeLue& liste) {
    if (LireTexteEtat(std::string_view(etat.Texte).substr(0, *etat.Entier), liste) != 1) return -1;
    if (etat.Suite) AppliquerBlocs(std::string_view(etat.Texte).substr(*etat.Suite), liste, false);
    return 1;
}

int LireListe(const std::string& chemin, SListeLue& liste) {
    const STexteEtat etat = LireTexteFichierEtat(chemin);
    if (!etat.Present) return -1;
    if (etat.Entier) return LireEntier(etat, liste);
    // Not whole. Cut short while it was rewritten in place, which its double, written whole
    // before, holds entire: the state is then that text's beginning.
    const STexteEtat double_ = LireTexteFichierEtat(CheminDoubleEtat(chemin));
    const bool debutDuDouble = double_.Entier && double_.Texte.compare(0, etat.Texte.size(), etat.Texte) == 0;
    if (etat.FormeListe) {
        if (debutDuDouble) return LireEntier(double_, liste);
        // Damaged: every row that holds its own check is kept; the lines beside them (the
        // count) hold none.
        size_t suite = 0;
        RelireRangees(etat.Texte, liste, suite);
        ++liste.Endommagees;
        if (suite > 0) AppliquerBlocs(std::string_view(etat.Texte).substr(suite), liste, true);
        const bool uneRangee = std::find(liste.Perdue.begin(), liste.Perdue.end(), 0) != liste.Perdue.end();
        return uneRangee ? 1 : -1;
    }
    // An earlier manager's: whole by its double, or of the first form (no end line at all).
    SListeLue ancienne;
    const bool premiereForme = !etat.LigneFinPresente && LireTexteEtat(etat.Texte, ancienne) == 1;
    if (double_.Entier && (!premiereForme || debutDuDouble)) return LireEntier(double_, liste);
    if (!premiereForme) return -1;
    liste = std::move(ancienne);
    return 1;
}

}  // namespace fichier_liste
}  // namespace

// Splits a line at blanks and tabs.
std::vector<std::string> JetonsDeLigne(const std::string& texte) {
    std::vector<std::string> jetons;
    size_t i = 0;
    while (i < texte.size()) {
        while (i < texte.size() && (texte[i] == ' ' || texte[i] == '\t')) ++i;
        const size_t debut = i;
        while (i < texte.size() && texte[i] != ' ' && texte[i] != '\t') ++i;
        if (i > debut) jetons.push_back(texte.substr(debut, i - debut));
    }
    return jetons;
}

bool EstEmpreinteEntree(std::string_view texte) {
    return texte.size() == 64 &&
           std::all_of(texte.begin(), texte.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string CleRangee(size_t rang, const LigneCalcul& ligne) {
    std::string texte = std::to_string(rang);
    for (const std::string* cellule : {&ligne.Chemin, &ligne.Parallele, &ligne.Depart, &ligne.Etat, &ligne.Message}) {
        texte += '\n';
        texte += fichier_liste::Cellule(*cellule);
    }
    texte += '\n';
    texte += fichier_liste::MotRetrait(ligne.Retrait);
    // A row without one is checked as the versions before it checked it.
    if (!ligne.Entree.empty()) texte += '\n' + ligne.Entree;
    return fichier_liste::Cle(texte);
}

std::string TexteEtatGestion(const std::vector<LigneCalcul>& lignes, const std::string& nombreParallele) {
    const std::vector<LigneCalcul>& rangees = fichier_liste::Rangees(lignes);
    std::string texte = std::to_string(1 + rangees.size()) + "\r\n" + std::to_string(fichier_liste::kNombreColonnes) + "\r\n";
    for (const char* entete : fichier_liste::kEntetes) texte += Utf8VersCp1252(entete) + "\r\n";
    auto ajouter = [&texte](const std::string& cellule) {
        const size_t debut = texte.size();
        texte += cellule;
        std::replace_if(texte.begin() + static_cast<std::ptrdiff_t>(debut), texte.end(), fichier_liste::EstFinDeLigne, ' ');
        texte += "\r\n";
    };
    for (const LigneCalcul& l : rangees)
        for (const std::string* cellule : {&l.Chemin, &l.Parallele, &l.Depart, &l.Etat, &l.Message}) ajouter(*cellule);
    ajouter(nombreParallele);
    for (size_t i = 0; i < lignes.size(); ++i) {
        if (lignes[i].Retrait == RetraitCalcul::Aucun) continue;
        texte += std::string(fichier_liste::kMotRetrait) + "\t" + std::to_string(i + 1) + "\t" + fichier_liste::MotRetrait(lignes[i].Retrait) + "\r\n";
    }
    for (size_t i = 0; i < lignes.size(); ++i)
        if (!lignes[i].Entree.empty())
            texte += std::string(fichier_liste::kMotEntree) + "\t" + std::to_string(i + 1) + "\t" + lignes[i].Entree + "\r\n";
    for (size_t i = 0; i < rangees.size(); ++i)
        texte += std::string(fichier_liste::kMotCle) + std::to_string(i + 1) + "\t" + CleRangee(i + 1, rangees[i]) + "\r\n";
    texte += fichier_liste::LigneSomme(texte);
    return texte;
}

int LireEtatGestion(const std::string& chemin, std::vector<LigneCalcul>& lignes, std::string& nombreParallele,
                    size_t* rangsIllisibles, size_t* partiesEndommagees, std::vector<LigneCalcul>* rangsPerdus) {
    fichier_liste::SListeLue liste;
    if (fichier_liste::LireListe(chemin, liste) != 1) return -1;
    std::vector<LigneCalcul> lues;
    size_t perdues = 0;
    if (rangsPerdus) rangsPerdus->clear();
    for (size_t i = 0; i < liste.Rangees.size(); ++i) {
        if (liste.Perdue[i]) {
            ++perdues;
            if (rangsPerdus) rangsPerdus->push_back(std::move(liste.Rangees[i]));
        } else if (!liste.Rangees[i].Chemin.empty()) lues.push_back(std::move(liste.Rangees[i]));
    }
    lignes = std::move(lues);
    nombreParallele = std::move(liste.Nombre);
    if (rangsIllisibles) *rangsIllisibles = perdues;
    if (partiesEndommagees) *partiesEndommagees = liste.Endommagees;
    return 1;
}

std::string CheminEtatGestion(const std::string& dossier) { return dossier + "/GestionCalculs.ini"; }

std::string CheminVerrouGestion(const std::string& dossier) { return dossier + "/GestionCalculs.verrou"; }

std::string CheminDoubleEtat(const std::string& cheminEtat) {
    const size_t barre = cheminEtat.rfind('/'), point = cheminEtat.rfind('.');
    if (point == std::string::npos || (barre != std::string::npos && point < barre)) return cheminEtat + "-double";
    return cheminEtat.substr(0, point) + "-double" + cheminEtat.substr(point);
}

bool AEcrireSurPlace(const std::string& chemin) {
    const std::string dossier = DossierDuChemin(chemin);
    struct stat etat {}, etatDossier {};
    return lstat(chemin.c_str(), &etat) == 0 && S_ISREG(etat.st_mode) && etat.st_uid != geteuid() &&
           stat(dossier.c_str(), &etatDossier) == 0 && (etatDossier.st_mode & S_ISVTX) &&
           EstVerrouilleSansLien(CheminVerrouGestion(dossier));
}

namespace {
namespace fichier_liste {

// Replaces the content of the regular file at `chemin` with `texte`, through a descriptor that
// follows no link: emptied first, so that a write cut short leaves only the text's beginning
// (which the state's reader tells from a whole one), then written whole and synced.
bool EcrireSurPlace(const std::string& chemin, const std::string& texte) {
    const int fd = OuvrirFichierRegulier(chemin, O_WRONLY);
    if (fd < 0) return false;
    FILE* f = fdopen(fd, "wb");
    if (!f) {
        close(fd);
        return false;
    }
    const bool ecrit = ftruncate(fd, 0) == 0 && std::fwrite(texte.data(), 1, texte.size(), f) == texte.size() &&
                       std::fflush(f) == 0 && fsync(fd) == 0;
    return std::fclose(f) == 0 && ecrit;
}

// Appends `texte` to the open file `fd`, synced. On failure the file is cut back to `taille`.
bool Ajouter(int fd, const std::string& texte, size_t taille) {
    size_t ecrits = 0;
    while (ecrits < texte.size()) {
        const ssize_t n = ::write(fd, texte.data() + ecrits, texte.size() - ecrits);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        ecrits += static_cast<size_t>(n);
    }
    if (ecrits == texte.size() && fdatasync(fd) == 0) return true;
    (void)!ftruncate(fd, static_cast<off_t>(taille));
    return false;
}

}  // namespace fichier_liste
}  // namespace

std::string EcrireFichierDuDossier(const std::string& chemin, const std::string& texte,
                                   const std::function<std::string()>& avant) {
    CFichierAtomique fichier;
    if (FILE* f = fichier.Ouvrir(chemin)) {
        // Failing to open it to the others is no reason to lose what is written.
        struct stat dossier {};
        if (stat(DossierDuChemin(chemin).c_str(), &dossier) == 0)
            (void)DonnerDroitsDuDossier(fichier.Descripteur(), dossier);
        const bool complet = std::fwrite(texte.data(), 1, texte.size(), f) == texte.size();
        // A short write leaves the stream in error: Valider refuses it with the system's reason.
        if (fichier.Valider() && complet) return {};
        const int numero = fichier.NumeroErreur();
        if (complet && (numero == EPERM || numero == EACCES) && AEcrireSurPlace(chemin)) {
            if (avant)
                if (std::string erreur = avant(); !erreur.empty()) return erreur;
            if (fichier_liste::EcrireSurPlace(chemin, texte)) return {};
        }
    }
    return fichier.Erreur();
}

void CListeGestion::DefinirChemin(const std::string& chemin) {
    m_Chemin = chemin;
    m_Ecrite = false;
}

std::string CListeGestion::EcrireEntiere(const std::vector<LigneCalcul>& lignes, const std::string& nombreParallele) {
    m_Ecrite = false;
    const std::string texte = TexteEtatGestion(lignes, nombreParallele);
    // Rewritten in place, it is torn by a manager stopped meanwhile: its double is written whole
    // first, so that at any moment one of the two holds a whole state (the old one, or the new
    // one), which its reader takes.
    const std::string erreur = EcrireFichierDuDossier(
        m_Chemin, texte, [&] { return EcrireFichierDuDossier(CheminDoubleEtat(m_Chemin), texte); });
    if (!erreur.empty()) return erreur;
    struct stat etat {};
    if (lstat(m_Chemin.c_str(), &etat) != 0) return {};   // written; the next write is whole again
    m_Peripherique = etat.st_dev;
    m_Inode = etat.st_ino;
    m_Taille = m_TailleEntiere = texte.size();
    m_Lignes = lignes;
    m_Nombre = nombreParallele;
    m_Ecrite = true;
    return {};
}

std::string CListeGestion::Ecrire(const std::vector<LigneCalcul>& lignes, const std::string& nombreParallele) {
    if (!m_Ecrite) return EcrireEntiere(lignes, nombreParallele);
    // The rows that changed in their places, and the rows added.
    const std::vector<LigneCalcul>&nouvelles = fichier_liste::Rangees(lignes), &anciennes = fichier_liste::Rangees(m_Lignes);
    const size_t borne = std::max(fichier_liste::kAjoutsMin, m_TailleEntiere / 2);
    std::string enregistrements;
    std::vector<size_t> changees, rangs;
    for (size_t i = 0; i < nouvelles.size(); ++i) {
        if (i < anciennes.size() && nouvelles[i] == anciennes[i]) continue;
        fichier_liste::AjouterEnregistrement(enregistrements, i + 1, nouvelles[i]);
        changees.push_back(i);
        rangs.push_back(i + 1);
        if (m_Taille - m_TailleEntiere + enregistrements.size() > borne) return EcrireEntiere(lignes, nombreParallele);
    }
    if (changees.empty() && nouvelles.size() == anciennes.size() && nombreParallele == m_Nombre) return {};
    const std::string bloc = fichier_liste::Bloc(enregistrements, 1 + nouvelles.size(), nombreParallele, rangs);
    if (m_Taille - m_TailleEntiere + bloc.size() > borne) return EcrireEntiere(lignes, nombreParallele);

    // Appended to the very file last written, as long as it is: anything else is written whole.
    const int fd = OuvrirFichierRegulier(m_Chemin, O_WRONLY | O_APPEND);
    if (fd < 0) return EcrireEntiere(lignes, nombreParallele);
    struct stat etat {};
    const bool meme = fstat(fd, &etat) == 0 && etat.st_dev == m_Peripherique && etat.st_ino == m_Inode &&
                      etat.st_size == static_cast<off_t>(m_Taille);
    const bool ajoute = meme && fichier_liste::Ajouter(fd, bloc, m_Taille);
    close(fd);
    if (!ajoute) return EcrireEntiere(lignes, nombreParallele);
    m_Taille += bloc.size();
    // Only the rows changed are copied: a long queue is not copied at each part's end.
    m_Lignes.resize(lignes.size());
    for (const size_t i : changees)
        if (i < lignes.size()) m_Lignes[i] = lignes[i];
    m_Nombre = nombreParallele;
    return {};
}

std::string CListeGestion::MettreDeCote(const std::string& chemin, const std::string& date, bool copier, int& erreur) {
    struct stat etat {};
    if (lstat(chemin.c_str(), &etat) != 0 || !S_ISREG(etat.st_mode)) {
        erreur = ENOENT;
        return {};
    }
    // Beside it, named after it and the time it was found refused; a number when that is taken.
    const size_t point = chemin.rfind('.');
    const size_t barre = chemin.rfind('/');
    const bool extension = point != std::string::npos && (barre == std::string::npos || point > barre);
    const std::string debut = extension ? chemin.substr(0, point) : chemin;
    const std::string fin = extension ? chemin.substr(point) : std::string();
    std::string contenu;
    const auto lire = [&] {
        contenu.clear();
        FILE* f = OuvrirFluxRegulier(chemin, "rb");
        if (!f) return errno;
        char morceau[65536];
        size_t lus = 0;
        while (contenu.size() <= fichier_liste::kTailleEtatMax && (lus = std::fread(morceau, 1, sizeof morceau, f)) > 0)
            contenu.append(morceau, lus);
        const int echec = std::ferror(f) ? EIO : contenu.size() > fichier_liste::kTailleEtatMax ? EFBIG : 0;
        std::fclose(f);
        return echec;
    };
    erreur = copier ? lire() : 0;
    if (erreur != 0) return {};
    for (int n = 1; n <= 100; ++n) {
        const std::string nom = debut + "-refuse-" + date + (n > 1 ? "-" + std::to_string(n) : "") + fin;
        // Never over a file of that name: a refused state kept before stays as it was.
        erreur = copier ? CreerFichierComplet(nom, contenu) : NommerSansRemplacer(chemin, nom);
        if (!copier && (erreur == EPERM || erreur == EACCES) && AEcrireSurPlace(chemin)) {
            // Another user's, which only its owner may move: copied aside instead, and the next
            // state is written over it in place.
            copier = true;
            erreur = lire();
            if (erreur == 0) erreur = CreerFichierComplet(nom, contenu);
        }
        if (erreur == 0) return nom;
        if (erreur != EEXIST) break;
    }
    return {};
}
