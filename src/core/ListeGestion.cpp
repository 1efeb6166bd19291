#include "core/ListeGestion.h"

#include <QByteArrayView>
#include <QCryptographicHash>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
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
// A row's check line, the whole part's end line, a changed row's record and a block's end.
constexpr std::string_view kMotCle = "ligne\t";
constexpr std::string_view kMotSomme = "somme\t";
constexpr std::string_view kMotMaj = "maj\t";
constexpr std::string_view kMotFait = "fait\t";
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

// A count: decimal digits only, at most nine.
bool Entier(std::string_view s, long& valeur) {
    if (s.empty() || s.size() > 9 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    valeur = std::stol(std::string(s));
    return true;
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
    bloc += "\t" + CleRangee(rang, ligne) + "\r\n";
}

// A block's end line: the block's records are `enregistrements`.
std::string LigneFait(std::string_view enregistrements, size_t nombreRangees, const std::string& nombreParallele) {
    std::string ligne = std::string(kMotFait) + std::to_string(nombreRangees) + "\t";
    AjouterEchappe(ligne, nombreParallele);
    std::string verifie(enregistrements);
    verifie += ligne;
    return ligne + "\t" + Cle(verifie) + "\r\n";
}

// The list as it is read: grid row r is Rangees[r - 1]; a row that could not be read is Perdue.
struct SListeLue {
    std::vector<LigneCalcul> Rangees;
    std::vector<char> Perdue;
    std::string Nombre;
    size_t RecordsIllisibles = 0;   // damaged records whose row cannot be told

    void Dimensionner(size_t n) {
        Rangees.resize(n);
        Perdue.resize(n, 1);
    }
};

// Reads the lines of a state's whole part (its end line apart): 1 with the grid rows and the
// count, -1 when the counts are not sound.
int LireTexteEtat(std::string contenu, SListeLue& liste) {
    if (contenu.empty()) return -1;
    FILE* f = fmemopen(contenu.data(), contenu.size(), "rb");
    if (!f) return -1;
    std::vector<std::string> lues;
    std::string texte;
    // The header, every row's cells, the count, a withdrawal line and a check line per row at most.
    const size_t lignesMax = 3 + (kNombreColonnes + 2) * (1 + kNombreLignesEtatMax);
    while (LireLigneTexte(f, texte, kLongueurLigneEtatMax)) {
        // A CR left inside a line once its end is taken off reads as the writer writes it.
        std::replace_if(texte.begin(), texte.end(), EstFinDeLigne, ' ');
        lues.push_back(texte);
        if (lues.size() > lignesMax) break;
    }
    std::fclose(f);

    // Counts must be whole numbers, and the file must hold every cell they announce.
    long nombreLignes = 0, nombreColonnes = 0;
    if (lues.size() < 2 || !Entier(lues[1], nombreColonnes) || nombreColonnes != kNombreColonnes) return -1;
    if (!Entier(lues[0], nombreLignes) || nombreLignes < 2 || nombreLignes > 1 + static_cast<long>(kNombreLignesEtatMax))
        return -1;
    const size_t attendues = 3 + kNombreColonnes * static_cast<size_t>(nombreLignes);
    if (lues.size() < attendues) return -1;

    // The withdrawals under way, by grid row.
    std::vector<RetraitCalcul> retraits(static_cast<size_t>(nombreLignes), RetraitCalcul::Aucun);
    for (size_t i = attendues; i < lues.size(); ++i) {
        const std::vector<std::string> champs = JetonsDeLigne(lues[i]);
        long rang = 0;
        if (champs.size() != 3 || champs[0] != kMotRetrait || !Entier(champs[1], rang) || rang < 1 || rang >= nombreLignes)
            continue;
        if (champs[2] == kRetraitRendre) retraits[static_cast<size_t>(rang)] = RetraitCalcul::Rendre;
        else if (champs[2] == kRetraitSupprimer) retraits[static_cast<size_t>(rang)] = RetraitCalcul::Supprimer;
    }

    liste.Rangees.clear();
    for (long r = 1; r < nombreLignes; ++r) {
        const size_t d = 2 + kNombreColonnes * static_cast<size_t>(r);
        liste.Rangees.push_back({lues[d], lues[d + 1], lues[d + 2], lues[d + 3], lues[d + 4], retraits[static_cast<size_t>(r)]});
    }
    liste.Perdue.assign(liste.Rangees.size(), 0);
    liste.Nombre = lues[attendues - 1];
    return 1;
}

// The lines of `texte` split at "\n" (a "\r" before it taken off, a lone one read as a blank), at
// most `maximum`.
std::vector<std::string> LignesDe(std::string_view texte, size_t maximum) {
    std::vector<std::string> lignes;
    size_t debut = 0;
    while (debut < texte.size() && lignes.size() < maximum) {
        size_t fin = texte.find('\n', debut);
        if (fin == std::string_view::npos) fin = texte.size();
        std::string ligne(texte.substr(debut, fin - debut));
        if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
        std::replace_if(ligne.begin(), ligne.end(), EstFinDeLigne, ' ');
        lignes.push_back(std::move(ligne));
        debut = fin + 1;
    }
    return lignes;
}

// Reads the grid rows of a whole part that does not hold its check: each row whose check line
// still matches its cells (with one of the withdrawals) is kept, the others are lost. A line
// end damaged away or added moves the cells after it: they are looked for a few lines around.
// Where the blocks after the whole part begin is set in `suite` (0: not found).
void RelireRangees(std::string_view texte, SListeLue& liste, size_t& suite) {
    const std::vector<std::string> lignes = LignesDe(texte, 3 + (kNombreColonnes + 3) * (1 + kNombreLignesEtatMax));
    // The count, when it reads and the file can hold the rows it announces.
    long nombreLignes = 0;
    const bool compte = !lignes.empty() && Entier(lignes[0], nombreLignes) && nombreLignes >= 2 &&
                        3 + kNombreColonnes * static_cast<size_t>(nombreLignes) <= lignes.size();
    size_t rangMax = compte ? static_cast<size_t>(nombreLignes) - 1 : 0;
    long decalage = 0;
    size_t derniere = 0;   // the last check line
    std::vector<std::pair<size_t, LigneCalcul>> lues;
    for (size_t i = 0; i < lignes.size(); ++i) {
        const std::string& ligne = lignes[i];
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
            for (const RetraitCalcul retrait : {RetraitCalcul::Aucun, RetraitCalcul::Rendre, RetraitCalcul::Supprimer}) {
                LigneCalcul l{c[0], c[1], c[2], c[3], c[4], retrait};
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
    for (auto& [rang, ligne] : lues) {
        liste.Rangees[rang - 1] = std::move(ligne);
        liste.Perdue[rang - 1] = 0;
    }
    // The count's text follows the last row's cells.
    const long nombre = 2 + kNombreColonnes * static_cast<long>(rangMax + 1) + decalage;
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

// Applies the blocks appended after the whole part (`texte` from its end) to the list. A block
// without its end line is a write cut short: passed over. A block whose end line does not hold
// its check was damaged: its records that hold their own check are applied, the rows of the
// others are lost.
void AppliquerBlocs(std::string_view texte, SListeLue& liste) {
    struct SEnregistrement {
        size_t Rang = 0;
        std::optional<LigneCalcul> Ligne;   // none: damaged
    };
    std::vector<SEnregistrement> bloc;
    size_t debutBloc = 0;
    const auto appliquer = [&liste](const SEnregistrement& e) {
        if (e.Rang == 0) {
            ++liste.RecordsIllisibles;
            return;
        }
        if (e.Rang > liste.Rangees.size()) liste.Dimensionner(e.Rang);
        if (e.Ligne) liste.Rangees[e.Rang - 1] = *e.Ligne;
        liste.Perdue[e.Rang - 1] = e.Ligne ? 0 : 1;
    };
    size_t position = 0;
    for (size_t fin = texte.find("\r\n"); fin != std::string_view::npos; position = fin + 2, fin = texte.find("\r\n", position)) {
        const std::string_view ligne = texte.substr(position, fin - position);
        if (ligne.starts_with(kMotMaj)) {
            if (bloc.empty()) debutBloc = position;
            const std::vector<std::string_view> champs = Champs(ligne);
            SEnregistrement e;
            long rang = 0;
            if (champs.size() == 3 + kNombreColonnes + 1 && Entier(champs[1], rang) && rang >= 1 &&
                rang <= static_cast<long>(kNombreLignesEtatMax)) {
                e.Rang = static_cast<size_t>(rang);
                std::optional<std::string> c[kNombreColonnes];
                for (int k = 0; k < kNombreColonnes; ++k) c[k] = SansEchappement(champs[3 + static_cast<size_t>(k)]);
                const std::optional<RetraitCalcul> retrait = RetraitDuMot(champs[2]);
                if (retrait && std::all_of(std::begin(c), std::end(c), [](const auto& v) { return v.has_value(); })) {
                    LigneCalcul l{*c[0], *c[1], *c[2], *c[3], *c[4], *retrait};
                    if (CleRangee(e.Rang, l) == champs.back()) e.Ligne = std::move(l);
                }
            }
            bloc.push_back(std::move(e));
            continue;
        }
        if (!ligne.starts_with(kMotFait)) continue;
        const std::vector<std::string_view> champs = Champs(ligne);
        long nombreRangees = 0;
        const std::string_view enregistrements = bloc.empty() ? std::string_view() : texte.substr(debutBloc, position - debutBloc);
        std::optional<std::string> nombre = champs.size() == 4 ? SansEchappement(champs[2]) : std::nullopt;
        const bool sain = nombre && Entier(champs[1], nombreRangees) && nombreRangees >= 2 &&
                          nombreRangees <= 1 + static_cast<long>(kNombreLignesEtatMax) &&
                          LigneFait(enregistrements, static_cast<size_t>(nombreRangees), *nombre) ==
                              std::string(ligne) + "\r\n";
        if (sain) {
            liste.Dimensionner(static_cast<size_t>(nombreRangees) - 1);
            liste.Nombre = *nombre;
        }
        for (const SEnregistrement& e : bloc)
            if (e.Rang <= liste.Rangees.size() || !sain) appliquer(e);
        bloc.clear();
    }
    // Records without their block's end: a write cut short, passed over.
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
    if (LireTexteEtat(etat.Texte.substr(0, *etat.Entier), liste) != 1) return -1;
    if (etat.Suite) AppliquerBlocs(std::string_view(etat.Texte).substr(*etat.Suite), liste);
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
        // Damaged: every row that holds its own check is kept.
        size_t suite = 0;
        RelireRangees(etat.Texte, liste, suite);
        if (suite > 0) AppliquerBlocs(std::string_view(etat.Texte).substr(suite), liste);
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

std::string CleRangee(size_t rang, const LigneCalcul& ligne) {
    std::string texte = std::to_string(rang);
    for (const std::string* cellule : {&ligne.Chemin, &ligne.Parallele, &ligne.Depart, &ligne.Etat, &ligne.Message}) {
        texte += '\n';
        texte += fichier_liste::Cellule(*cellule);
    }
    texte += '\n';
    texte += fichier_liste::MotRetrait(ligne.Retrait);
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
    for (size_t i = 0; i < rangees.size(); ++i)
        texte += std::string(fichier_liste::kMotCle) + std::to_string(i + 1) + "\t" + CleRangee(i + 1, rangees[i]) + "\r\n";
    texte += fichier_liste::LigneSomme(texte);
    return texte;
}

int LireEtatGestion(const std::string& chemin, std::vector<LigneCalcul>& lignes, std::string& nombreParallele,
                    size_t* rangsIllisibles) {
    fichier_liste::SListeLue liste;
    if (fichier_liste::LireListe(chemin, liste) != 1) return -1;
    std::vector<LigneCalcul> lues;
    size_t perdues = liste.RecordsIllisibles;
    for (size_t i = 0; i < liste.Rangees.size(); ++i) {
        if (liste.Perdue[i]) ++perdues;
        else if (!liste.Rangees[i].Chemin.empty()) lues.push_back(std::move(liste.Rangees[i]));
    }
    lignes = std::move(lues);
    nombreParallele = std::move(liste.Nombre);
    if (rangsIllisibles) *rangsIllisibles = perdues;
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
    std::string bloc;
    std::vector<size_t> changees;
    for (size_t i = 0; i < nouvelles.size(); ++i) {
        if (i < anciennes.size() && nouvelles[i] == anciennes[i]) continue;
        fichier_liste::AjouterEnregistrement(bloc, i + 1, nouvelles[i]);
        changees.push_back(i);
        if (m_Taille - m_TailleEntiere + bloc.size() > borne) return EcrireEntiere(lignes, nombreParallele);
    }
    if (changees.empty() && nouvelles.size() == anciennes.size() && nombreParallele == m_Nombre) return {};
    bloc += fichier_liste::LigneFait(bloc, 1 + nouvelles.size(), nombreParallele);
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
