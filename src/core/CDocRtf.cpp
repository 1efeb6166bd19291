#include "core/CDocRtf.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "platform/TexteQt.h"

namespace {

// A font of the report's font table: its RTF identifier, family and face name.
struct SPolice {
    const char* Identifiant;
    const char* Famille;
    const char* Nom;
};
constexpr SPolice kPolices[3] = {
    {"f0", "\\froman", "Times New Roman"},
    {"f1", "\\froman", "Arial"},
    {"f2", "\\fmodern\\fprq1", "Courier New"},   // fixed pitch
};
constexpr int kPoliceFixe = 2;

// Pixels per inch assumed when no screen can tell (no application, or a text-mode run).
constexpr double kPixelsParPouceParDefaut = 96;
// Picture scales are kept within what a word processor takes, and away from integer overflow.
constexpr double kEchelleMax = 100000;
// Hexadecimal lines of the picture data: a line feed after every 60th byte of the file.
constexpr size_t kOctetsParLigne = 60;

double PixelsParPouce() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
            const double ppp = ecran->logicalDotsPerInchY();
            if (ppp > 0) return ppp;
        }
    }
    return kPixelsParPouceParDefaut;
}

std::string TitreApplication() {
    const QString titre = QGuiApplication::applicationDisplayName();
    return DepuisQ(titre);
}

// True when every byte is a printable ASCII character, as the numbers of a table are: such a text
// is its own RTF but for braces and backslashes, and its width is that of its bytes.
bool AsciiImprimable(std::string_view texte) {
    for (const char c : texte)
        if (static_cast<unsigned char>(c) - 0x20u > 0x7Eu - 0x20u) return false;
    return true;
}

// The text as RTF content, added to `rtf`: braces and backslashes are escaped, characters above
// 127 written as \'hh of their code page 1252 value, those the code page lacks (a path's, carried
// by the escape of TexteDeChemin) as \uN with "?" for readers without Unicode, line feeds and tabs
// as the control words that mean them; other control characters are dropped. So a title can never
// end a group or add a control word.
void AjouterEchappe(std::string& rtf, std::string_view texte) {
    // The usual text of a table, printable ASCII without a brace or a backslash, is copied as it is.
    bool ascii = true, speciaux = false;
    for (const char c : texte) {
        ascii = ascii && static_cast<unsigned char>(c) - 0x20u <= 0x7Eu - 0x20u;
        speciaux = speciaux || c == '\\' || c == '{' || c == '}';
    }
    if (ascii && !speciaux) {
        rtf.append(texte);
        return;
    }
    if (ascii) {
        for (const char c : texte) {
            if (c == '\\' || c == '{' || c == '}') rtf += '\\';
            rtf += c;
        }
        return;
    }
    static const char kHex[] = "0123456789abcdef";
    for (const char16_t unite : Cp1252VersUtf16(texte)) {
        const int octet = cp1252::Octet(unite);
        if (unite == u'\\' || unite == u'{' || unite == u'}') {
            rtf += '\\';
            rtf += static_cast<char>(unite);
        } else if (unite == u'\n') {
            rtf += "\\line ";
        } else if (unite == u'\t') {
            rtf += "\\tab ";
        } else if (octet < 0) {
            // RTF's \u takes a signed 16-bit value: UTF-16 units above 0x7FFF are written negative.
            rtf += "\\u" + std::to_string(static_cast<int16_t>(unite)) + "?";
        } else if (octet >= 0x80) {
            rtf += "\\'";
            rtf += kHex[octet >> 4];
            rtf += kHex[octet & 0xF];
        } else if (octet >= 0x20) {
            rtf += static_cast<char>(octet);
        }
    }
}

bool LireFichier(const std::string& chemin, std::string& contenu) {
    FILE* f = std::fopen(chemin.c_str(), "rb");
    if (f == nullptr) return false;
    contenu.clear();
    char tampon[1024];
    size_t lus;
    while ((lus = std::fread(tampon, 1, sizeof tampon, f)) > 0) contenu.append(tampon, lus);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// True when the document from debut to fin (its last character) is one closed group: braces
// balance, counted as an RTF reader counts them (escaped braces, \'hh, and the bytes of \binN
// data are no braces), and the first brace is closed by the last character only.
bool GroupeFerme(const std::string& rtf, size_t debut, size_t fin) {
    if (debut > fin || rtf[debut] != '{') return false;
    long long profondeur = 0;
    for (size_t i = debut; i <= fin; ++i) {
        const char c = rtf[i];
        if (c == '{') {
            ++profondeur;
        } else if (c == '}') {
            if (--profondeur == 0) return i == fin;
        } else if (c == '\\' && i < fin) {
            const auto lettre = [&](size_t k) { return std::isalpha(static_cast<unsigned char>(rtf[k])) != 0; };
            if (!lettre(i + 1)) {   // a control symbol: \{ \} \\ \' ...
                ++i;
                continue;
            }
            size_t k = i + 1;
            while (k <= fin && lettre(k)) ++k;
            const bool binaire = rtf.compare(i + 1, k - i - 1, "bin") == 0;
            const bool negatif = k <= fin && rtf[k] == '-';
            if (negatif) ++k;
            unsigned long long parametre = 0;
            size_t chiffres = 0;
            for (; k <= fin && std::isdigit(static_cast<unsigned char>(rtf[k])); ++k, ++chiffres)
                if (chiffres < 18) parametre = parametre * 10 + static_cast<unsigned>(rtf[k] - '0');
            if (k <= fin && rtf[k] == ' ') ++k;   // the delimiter belongs to the control word
            if (binaire) {
                // Raw bytes follow, braces or not: they must all lie before the final brace.
                if (negatif || chiffres >= 18 || k > fin || parametre > fin - k) return false;
                k += static_cast<size_t>(parametre);
            }
            i = k - 1;
        }
    }
    return false;
}

// Character widths of the report's proportional faces, in thousandths of the point size, for the
// printable ASCII characters 32 to 126: Arial (metric-compatible with Helvetica) and Times New
// Roman. Courier New sets every character 600 wide.
constexpr short kLargeursArial[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,    //   ! " # $ % & ' ( ) * + , - . /
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,    // 0-9 : ; < = > ?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,   // @ A-O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,    // P-Z [ \ ] ^ _
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,    // ` a-o
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};        // p-z { | } ~
constexpr short kLargeursTimes[95] = {
    250, 333, 408, 500, 500, 833, 778, 180, 333, 333, 500, 564, 250, 333, 250, 278,
    500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 278, 278, 564, 564, 564, 444,
    921, 722, 667, 667, 722, 611, 556, 722, 722, 333, 389, 722, 611, 889, 722, 722,
    556, 722, 667, 556, 611, 722, 722, 944, 722, 722, 611, 333, 278, 333, 469, 500,
    333, 444, 500, 444, 500, 444, 333, 500, 500, 278, 278, 500, 278, 778, 500, 500,
    500, 500, 333, 389, 278, 500, 500, 722, 500, 500, 444, 480, 200, 480, 541};

// The width of a code page 1252 character in a face's table: an accented letter as its letter,
// the few signs of the tables by their own width, anything else as wide as "N".
int LargeurCaractere(unsigned char c, const short* largeurs) {
    const auto base = [largeurs](char lettre) { return static_cast<int>(largeurs[lettre - 32]); };
    if (c >= 32 && c <= 126) return largeurs[c - 32];
    if (c == 0xA0) return base(' ');
    if (c == 0xB0 || c == 0xB2 || c == 0xB3 || c == 0xB9) return base('(') + 67;   // degree, superscripts
    if (c == 0x91 || c == 0x92) return base('(');                                  // single quotes
    if (c == 0x96) return base('0');                                               // en dash
    if (c == 0x97 || c == 0xC6 || c == 0xE6 || c == 0x8C || c == 0x9C) return base('M') + 167;
    static constexpr char kLettres[] =   // 0xC0 to 0xFF, the letter each one is measured as
        "AAAAAAMCEEEEIIIIDNOOOOOxOUUUUYPs"
        "aaaaaamceeeeiiiionooooo-ouuuuypy";
    static_assert(sizeof kLettres == 64 + 1);
    if (c >= 0xC0) {
        const char lettre = kLettres[c - 0xC0];
        // Accented i are as wide as t in both faces, wider than i.
        if (c >= 0xEC && c <= 0xEF) return base('t');
        if (c == 0xDF) return base('s') + base('s') / 4;
        return base(lettre == 'x' || lettre == '-' ? '+' : lettre);
    }
    return base('N');
}

uint32_t EntierGrosBoutiste(const std::string& octets, size_t position) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(octets[position + i]);
    return v;
}

// Width and height of a PNG picture from its header chunk; false when the bytes are not a PNG.
bool DimensionsPng(const std::string& octets, uint32_t& largeur, uint32_t& hauteur) {
    // The eight bytes every PNG file starts with.
    static constexpr char kSignature[] = {char(0x89), 'P', 'N', 'G', '\r', '\n', char(0x1A), '\n'};
    if (octets.size() < 24 || octets.compare(0, 8, kSignature, 8) != 0 || octets.compare(12, 4, "IHDR") != 0)
        return false;
    largeur = EntierGrosBoutiste(octets, 16);
    hauteur = EntierGrosBoutiste(octets, 20);
    return largeur > 0 && hauteur > 0 && largeur <= 0x7FFFFFFF && hauteur <= 0x7FFFFFFF;
}

}  // namespace

// Tells a table's progress every few thousand rows, so that a table of millions of rows asks
// the progress a few thousand times. The values given must not decrease.
class CSuiviRangees {
public:
    CSuiviRangees(CDocRtf::ProgressionTableau progression, size_t total)
        : m_Progression(std::move(progression)), m_Total(total) {}
    // False once the progress said to stop. The end is always told.
    bool Avancer(size_t fait) {
        if (!m_Progression) return true;
        if (--m_Attente > 0 && fait < m_Total) return true;
        m_Attente = kPas;
        return m_Progression(fait, m_Total);
    }

private:
    static constexpr int kPas = 4096;
    CDocRtf::ProgressionTableau m_Progression;
    size_t m_Total;
    int m_Attente = 1;   // the first call tells the start
};

CDocRtf::CDocRtf() = default;

CDocRtf::~CDocRtf() {
    if (EstOuvert()) Fermer();
}

int CDocRtf::Ouvrir(const std::string& chemin, bool ajout) {
    if (EstOuvert()) Fermer();
    if (chemin.empty()) return -1;
    m_Chemin = chemin;

    // The report must be a file we may replace; a folder or a read-only file is refused now
    // rather than when the report is closed.
    struct stat etat {};
    const bool existe = ::stat(chemin.c_str(), &etat) == 0;
    if (existe && (!S_ISREG(etat.st_mode) || ::access(chemin.c_str(), W_OK) != 0)) return -1;

    std::string contenu;
    if (ajout) {
        // Only a closed report can be continued: one group, whose final brace is its last
        // character (after any trailing blanks), and what follows is written in that brace's place.
        // Anything else is refused, so that a damaged report is never made worse.
        if (!existe || !LireFichier(chemin, contenu)) return -1;
        const std::string blancs(" \t\r\n\0", 5);
        const size_t debut = contenu.find_first_not_of(blancs);
        const size_t fin = contenu.find_last_not_of(blancs);
        if (fin == std::string::npos || !GroupeFerme(contenu, debut, fin)) return -1;
        contenu.resize(fin);
    }

    if (m_Fichier.Ouvrir(chemin) == nullptr) return -1;
    m_ParagrapheOuvert = false;   // a continued report was closed by a paragraph end

    if (ajout) {
        Ecrire(contenu);
    } else {
        std::string entete = "{\\rtf1\\ansi\\deff0\\deftab" + std::to_string(kTabulationParDefaut) + "\n{\\fonttbl";
        for (const SPolice& police : kPolices)
            entete += std::string("{\\") + police.Identifiant + police.Famille + " " + police.Nom + ";}\n";
        entete +=
            "}\n"
            "{\\colortbl\\red0\\green0\\blue0;}\n"
            "\\deflang1036\n"
            "\\paperw" + std::to_string(kLargeurPage) + "\\paperh16840\n"
            "\\margt568\\margb568\\margl" + std::to_string(kMargeGauche) + "\\margr" + std::to_string(kMargeDroite) +
            "\\footery852\\headery568\n";
        Ecrire(entete);
    }
    if (std::ferror(m_Fichier.Fichier())) {
        m_Fichier.Abandonner();
        return -1;
    }
    return 1;
}

int CDocRtf::Fermer() {
    if (!EstOuvert()) return -1;
    Ecrire("\\par}");
    return m_Fichier.Valider() ? 1 : -1;
}

void CDocRtf::EcrireEntete() {
    Ecrire("{\\header\n}\n");
}

void CDocRtf::EcrirePiedDePage() {
    if (!EstOuvert()) return;
    // The footer is a group of its own: the body's paragraph stays as it was.
    const bool ouvert = m_ParagrapheOuvert;
    Ecrire("{\\footer \\brdrt\\brdrs\\brdrw10\\brsp20 {\n");
    InsererImage(RepertoireRacine() + "/data/Halvane.png", 0, 0);   // a missing logo is left out
    Tabulation();
    EcrireTexte(Texte("RTF_001", TitreApplication(), VersionLogiciel()), 0,
                {.Taille = 10, .Police = 1, .Italique = true});
    FinParagraphe();
    Ecrire("\\qr\\fs20{\\field{\\*\\fldinst PAGE}}/{\\field{\\*\\fldinst NUMPAGES}}\\par}}\n");
    m_ParagrapheOuvert = ouvert;
}

// What opens a run of text in the style: font, size, alignment and the looks, then a line feed.
std::string CDocRtf::DebutTexte(int alignement, const CStyleTexte& style) {
    static const char* const kAlignements[] = {"\\ql", "\\qr", "\\qc", "\\qj"};
    const int police = style.Fixe ? kPoliceFixe : style.Police == 1 ? 1 : 0;
    std::string rtf = std::string("\\plain\\") + kPolices[police].Identifiant + "\\fs" +
                      std::to_string(2 * style.Taille);
    if (alignement >= 0 && alignement < 4) rtf += kAlignements[alignement];
    if (style.Gras) rtf += "\\b";
    if (style.Souligne) rtf += "\\ul";
    if (style.Italique) rtf += "\\i";
    rtf += '\n';
    if (style.Bordure) rtf += "{\\chbrdr\\brdrs\\brdrw10\n";
    return rtf;
}

void CDocRtf::AjouterTexte(std::string& rtf, std::string_view debut, std::string_view texte, const CStyleTexte& style) {
    rtf.append(debut);
    AjouterEchappe(rtf, texte);
    if (style.Bordure) rtf += '}';
    rtf += '\n';
}

void CDocRtf::EcrireTexte(const std::string& texte, int alignement, const CStyleTexte& style) {
    std::string rtf;
    AjouterTexte(rtf, DebutTexte(alignement, style), texte, style);
    Ecrire(rtf);
    m_ParagrapheOuvert = true;
}

void CDocRtf::Tabulation() {
    Ecrire("\\tab\n");
    m_ParagrapheOuvert = true;
}

void CDocRtf::DefinirTabulations(const std::vector<int>& positions) {
    // Tab stops are paragraph properties: \pard clears those in force, the alignment being
    // written again with each run of text.
    std::string rtf = "\\pard";
    for (int position : positions) rtf += "\\tx" + std::to_string(position);
    Ecrire(rtf + "\n");
}

long long CDocRtf::Milliemes(const std::string& texte, const CStyleTexte& style) {
    long long milliemes = 0;
    const auto ajouter = [&](unsigned char octet) {
        if (octet >= 32)
            milliemes += style.Fixe ? 600 : LargeurCaractere(octet, style.Police == 1 ? kLargeursArial : kLargeursTimes);
    };
    if (AsciiImprimable(texte)) {
        // No escape can start in such a text: its bytes are its characters, in the face's table.
        if (style.Fixe) {
            milliemes = 600 * static_cast<long long>(texte.size());
        } else {
            const short* largeurs = style.Police == 1 ? kLargeursArial : kLargeursTimes;
            for (const char c : texte) milliemes += largeurs[c - 32];
        }
    } else {
        // A path's characters outside the code page, carried by their escape: a full em each (the
        // widest of them, the ideographs, are square), a surrogate pair counted once.
        for (const char16_t unite : Cp1252VersUtf16(texte)) {
            const int octet = cp1252::Octet(unite);
            if (octet >= 0) ajouter(static_cast<unsigned char>(octet));
            else if (unite < 0xDC00 || unite > 0xDFFF) milliemes += 1000;
        }
    }
    if (style.Gras) milliemes += milliemes / 10;
    return milliemes;
}

int CDocRtf::Twips(long long milliemes, int taille) {
    // Thousandths of the size in points, 20 twips a point.
    return static_cast<int>((milliemes * std::max(taille, 0) * 20 + 999) / 1000);
}

int CDocRtf::LargeurTexte(const std::string& texte, const CStyleTexte& style) {
    return Twips(Milliemes(texte, style), style.Taille);
}

std::vector<int> CDocRtf::TabulationsColonnes(const std::vector<std::vector<std::string>>& lignes,
                                              const CStyleTexte& style) {
    // The widest text of each column, over the rows that are split in columns.
    std::vector<int> largeurs;
    for (const std::vector<std::string>& cellules : lignes) {
        if (cellules.size() < 2) continue;
        if (largeurs.size() < cellules.size()) largeurs.resize(cellules.size(), 0);
        for (size_t i = 0; i < cellules.size(); ++i) largeurs[i] = std::max(largeurs[i], LargeurTexte(cellules[i], style));
    }
    return PositionsColonnes(largeurs);
}

std::vector<int> CDocRtf::PositionsColonnes(const std::vector<int>& largeurs) {
    if (largeurs.empty()) return {};
    // Each gap keeps room for a face an eighth wider than the one measured (a word processor may
    // set the text in a substitute), and a little more. The last column needs no stop after it.
    const size_t n = largeurs.size() - 1;
    long long texte = largeurs[n], ecarts = 0;
    std::vector<int> ecart(n);
    for (size_t i = 0; i < n; ++i) {
        ecart[i] = largeurs[i] / 8 + kEcartColonnes;
        texte += largeurs[i];
        ecarts += ecart[i];
    }
    // Columns that would run past the right margin keep smaller gaps, down to the cells' space.
    const long long place = kLargeurTexte - texte;
    if (texte + ecarts > kLargeurTexte && ecarts > 0) {
        for (int& e : ecart)
            e = static_cast<int>(std::max<long long>(kEcartCellule, place > 0 ? e * place / ecarts : 0));
    }
    std::vector<int> positions;
    int position = 0;
    for (size_t i = 0; i < n; ++i) {
        position += largeurs[i] + ecart[i];
        positions.push_back(position);
    }
    return positions;
}

int CDocRtf::LargeurLigne(const std::vector<std::string>& cellules, const CStyleTexte& style,
                          const std::vector<int>& tabulations) {
    std::vector<int> largeurs;
    std::vector<bool> pleines;
    for (const std::string& texte : cellules) {
        largeurs.push_back(LargeurTexte(texte, style));
        pleines.push_back(!texte.empty());
    }
    return LargeurCellules(largeurs, pleines, tabulations);
}

int CDocRtf::LargeurCellules(const std::vector<int>& largeurs, const std::vector<bool>& pleines,
                             const std::vector<int>& tabulations) {
    // Tabs after the last text print nothing: the row ends where its last text does.
    long long x = 0, fin = 0;
    for (size_t i = 0; i < largeurs.size(); ++i) {
        if (i > 0) {
            const auto stop = std::upper_bound(tabulations.begin(), tabulations.end(), x);
            x = stop != tabulations.end() ? *stop : (x / kTabulationParDefaut + 1) * kTabulationParDefaut;
        }
        x += largeurs[i];
        if (pleines[i]) fin = x;
    }
    return static_cast<int>(std::min<long long>(fin, std::numeric_limits<int>::max()));
}

CStyleTexte CDocRtf::StyleTableauTabule(const std::vector<std::vector<std::string>>& lignes, const CStyleTexte& style,
                                        bool parColonne, std::vector<int>* tabulations) {
    CStyleTexte essai = style;
    std::vector<int> stops;
    for (;; --essai.Taille) {
        stops = parColonne ? TabulationsColonnes(lignes, essai) : std::vector<int>{};
        const bool tient = std::all_of(lignes.begin(), lignes.end(), [&](const std::vector<std::string>& cellules) {
            return LargeurLigne(cellules, essai, stops) <= kLargeurTexte;
        });
        if (tient || essai.Taille <= kTailleMinTableau) break;
    }
    if (tabulations) *tabulations = std::move(stops);
    return essai;
}

CStyleTexte CDocRtf::EcrireTableauTabule(const std::vector<std::vector<std::string>>& lignes, const CStyleTexte& style,
                                         bool parColonne, size_t soulignees) {
    std::vector<int> stops;
    const CStyleTexte choisi = StyleTableauTabule(lignes, style, parColonne, &stops);
    if (!EstOuvert()) return choisi;
    if (parColonne) DefinirTabulations(stops);
    for (size_t r = 0; r < lignes.size(); ++r) {
        CStyleTexte styleLigne = choisi;
        styleLigne.Souligne = style.Souligne || r < soulignees;
        EcrireRangee(lignes[r], styleLigne);
    }
    if (parColonne) DefinirTabulations({});
    return choisi;
}

CStyleTexte CDocRtf::StyleTableauTabule(size_t nombre, const RangeesTableau& rangee, const CStyleTexte& style,
                                        bool parColonne, std::vector<int>* tabulations) {
    CSuiviRangees suivi({}, 0);
    return *MesurerTableau(nombre, rangee, style, parColonne, tabulations, suivi);
}

std::optional<CStyleTexte> CDocRtf::MesurerTableau(size_t nombre, const RangeesTableau& rangee, const CStyleTexte& style,
                                                   bool parColonne, std::vector<int>* tabulations, CSuiviRangees& suivi) {
    // The sizes that may be chosen, the style's first, then a point less at a time.
    std::vector<CStyleTexte> essais{style};
    while (essais.back().Taille > kTailleMinTableau) {
        CStyleTexte plusPetit = essais.back();
        --plusPetit.Taille;
        essais.push_back(plusPetit);
    }

    // With a stop per column, one pass over the rows gives all the size needs: the widest text of
    // each column, over the rows split in columns (a column's widest text is its widest at every
    // size), the widest last text of those rows in each column, and the widest row of one cell.
    // Every text is then narrower than its column and before the stop after it, so a row's tabs
    // lead to the stops in turn and it ends where its last text starts, its column's stop, plus
    // that text's width.
    std::vector<std::string> cellules;
    std::vector<long long> colonnes, dernieres;
    long long seule = 0;
    if (parColonne) {
        for (size_t r = 0; r < nombre; ++r) {
            if (!suivi.Avancer(r)) return std::nullopt;
            rangee(r, cellules);
            if (cellules.size() == 1) seule = std::max(seule, Milliemes(cellules[0], style));
            if (cellules.size() < 2) continue;
            if (colonnes.size() < cellules.size()) {
                colonnes.resize(cellules.size(), 0);
                dernieres.resize(cellules.size(), -1);   // no row ends in that column
            }
            size_t derniere = cellules.size();   // the last cell holding a text, even one of no width
            long long largeurDerniere = 0;
            for (size_t i = 0; i < cellules.size(); ++i) {
                const long long milliemes = Milliemes(cellules[i], style);
                colonnes[i] = std::max(colonnes[i], milliemes);
                if (!cellules[i].empty()) {
                    derniere = i;
                    largeurDerniere = milliemes;
                }
            }
            if (derniere < cellules.size()) dernieres[derniere] = std::max(dernieres[derniere], largeurDerniere);
        }
    }
    std::vector<std::vector<int>> stops(essais.size());
    std::vector<long long> plusLarges(essais.size(), 0);   // the widest row at each size
    bool enOrdre = true;
    for (size_t j = 0; j < essais.size() && !colonnes.empty(); ++j) {
        const int taille = essais[j].Taille;
        std::vector<int> largeurs;
        for (long long milliemes : colonnes) largeurs.push_back(Twips(milliemes, taille));
        stops[j] = PositionsColonnes(largeurs);
        plusLarges[j] = Twips(seule, taille);
        for (size_t k = 0; k < colonnes.size(); ++k) {
            const long long debut = k == 0 ? 0 : stops[j][k - 1];
            // Each stop past the widest text of its column, or the rows are measured one by one.
            if (k + 1 < colonnes.size()) enOrdre = enOrdre && largeurs[k] >= 0 && stops[j][k] - debut > largeurs[k];
            if (dernieres[k] >= 0) plusLarges[j] = std::max(plusLarges[j], debut + Twips(dernieres[k], taille));
        }
    }

    std::vector<bool> tiennent(essais.size(), true);
    if (!colonnes.empty() && enOrdre) {
        for (size_t j = 0; j < essais.size(); ++j) tiennent[j] = plusLarges[j] <= kLargeurTexte;
    } else if (!parColonne || !colonnes.empty()) {
        // Each row measured at each size, on the default stops or on stops it may pass. Once only
        // the smallest size is left, it is the one.
        size_t restants = essais.size();
        std::vector<long long> milliemes;
        std::vector<int> largeurs;
        std::vector<bool> pleines;
        for (size_t r = 0; r < nombre && restants > 1; ++r) {
            // After the columns' pass, this rare one only asks whether to go on.
            if (!suivi.Avancer(parColonne ? nombre : r)) return std::nullopt;
            rangee(r, cellules);
            milliemes.clear();
            pleines.clear();
            for (const std::string& texte : cellules) {
                milliemes.push_back(Milliemes(texte, style));
                pleines.push_back(!texte.empty());
            }
            for (size_t j = 0; j + 1 < essais.size(); ++j) {
                if (!tiennent[j]) continue;
                largeurs.clear();
                for (long long m : milliemes) largeurs.push_back(Twips(m, essais[j].Taille));
                if (LargeurCellules(largeurs, pleines, stops[j]) > kLargeurTexte) {
                    tiennent[j] = false;
                    --restants;
                }
            }
        }
    } else {
        // No row split in columns: rows of one cell, as wide as their text.
        for (size_t j = 0; j < essais.size(); ++j) tiennent[j] = Twips(seule, essais[j].Taille) <= kLargeurTexte;
    }
    if (!suivi.Avancer(nombre)) return std::nullopt;
    tiennent.back() = true;   // the smallest size when no other fits
    const size_t choisi = static_cast<size_t>(std::find(tiennent.begin(), tiennent.end(), true) - tiennent.begin());
    if (tabulations) *tabulations = std::move(stops[choisi]);
    return essais[choisi];
}

std::optional<CStyleTexte> CDocRtf::EcrireTableauTabule(size_t nombre, const RangeesTableau& rangee,
                                                        const CStyleTexte& style, bool parColonne, size_t soulignees,
                                                        const ProgressionTableau& progression) {
    // The measuring pass counts for the first half of the progress, the writing one for the second.
    CSuiviRangees suivi(progression, 2 * nombre);
    std::vector<int> stops;
    const std::optional<CStyleTexte> choisi = MesurerTableau(nombre, rangee, style, parColonne, &stops, suivi);
    if (!choisi || !EstOuvert()) return choisi;
    if (parColonne) DefinirTabulations(stops);

    // The rows go through a buffer written a megabyte at a time; each run opens with one of two
    // texts made once, the rows' style and the same underlined.
    CStyleTexte souligne = *choisi;
    souligne.Souligne = true;
    const std::string debuts[2] = {DebutTexte(0, *choisi), DebutTexte(0, souligne)};
    constexpr size_t kTampon = size_t{1} << 20;
    std::string tampon;
    tampon.reserve(kTampon + 4096);
    std::vector<std::string> cellules;
    for (size_t r = 0; r < nombre; ++r) {
        if (!suivi.Avancer(nombre + r)) return std::nullopt;
        rangee(r, cellules);
        const bool ligneSoulignee = choisi->Souligne || r < soulignees;
        AjouterRangee(tampon, cellules, debuts[ligneSoulignee ? 1 : 0], *choisi);
        if (tampon.size() >= kTampon) {
            Ecrire(tampon);
            tampon.clear();
        }
    }
    Ecrire(tampon);
    m_ParagrapheOuvert = false;
    if (!suivi.Avancer(2 * nombre)) return std::nullopt;
    if (parColonne) DefinirTabulations({});
    return choisi;
}

void CDocRtf::AjouterRangee(std::string& rtf, const std::vector<std::string>& cellules, std::string_view debut,
                            const CStyleTexte& style) {
    for (size_t i = 0; i < cellules.size(); ++i) {
        if (i > 0) rtf += "\\tab\n";
        if (!cellules[i].empty()) AjouterTexte(rtf, debut, cellules[i], style);
    }
    rtf += "\\par\n";
}

void CDocRtf::EcrireRangee(const std::vector<std::string>& cellules, const CStyleTexte& style) {
    std::string rtf;
    AjouterRangee(rtf, cellules, DebutTexte(0, style), style);
    Ecrire(rtf);
    m_ParagrapheOuvert = false;
}

std::vector<int> CDocRtf::BordsCellules(int n) {
    std::vector<int> bords;
    // The last edge is the text's right edge exactly: the rounding never pushes a row past it.
    for (int i = 1; i <= n; ++i) bords.push_back(static_cast<int>(static_cast<long long>(kLargeurTexte) * i / n));
    return bords;
}

void CDocRtf::EcrireLigneTableau(const std::vector<std::string>& cellules, const CStyleTexte& style) {
    if (!EstOuvert() || cellules.empty()) return;
    std::string definition = "\\trowd\\trgaph" + std::to_string(kEcartCellule) + "\\trleft-" + std::to_string(kEcartCellule);
    for (int bord : BordsCellules(static_cast<int>(cellules.size()))) definition += "\\cellx" + std::to_string(bord);
    Ecrire(definition + "\n\\pard\\intbl\n");
    for (const std::string& texte : cellules) {
        EcrireTexte(texte, 0, style);
        Ecrire("\\cell\n");
    }
    Ecrire("\\row\n\\pard\n");
    m_ParagrapheOuvert = false;   // the row ended its cells' paragraphs
}

void CDocRtf::FinParagraphe() {
    Ecrire("\\par\n");
    m_ParagrapheOuvert = false;
}

void CDocRtf::SautDePage() {
    if (m_ParagrapheOuvert) FinParagraphe();
    Ecrire("\\page\n");
}

int CDocRtf::InsererImage(const std::string& chemin, int taillePixels, double tailleVoulueCm) {
    if (!EstOuvert()) return -1;
    // The whole picture is read before anything is written, so a picture that fails to be read
    // leaves no half-written group behind.
    std::string octets;
    if (!LireFichier(chemin, octets)) return -1;
    return InsererPng(octets, taillePixels, tailleVoulueCm);
}

int CDocRtf::InsererImage(const QImage& image, int taillePixels, double tailleVoulueCm) {
    if (!EstOuvert() || image.isNull()) return -1;
    QByteArray png;
    QBuffer tampon(&png);
    if (!tampon.open(QIODevice::WriteOnly) || !image.save(&tampon, "PNG")) return -1;
    return InsererPng(std::string(png.constData(), static_cast<size_t>(png.size())), taillePixels, tailleVoulueCm);
}

int CDocRtf::InsererPng(const std::string& octets, int taillePixels, double tailleVoulueCm) {
    uint32_t largeur = 0, hauteur = 0;
    if (!DimensionsPng(octets, largeur, hauteur)) return -1;

    // The reference size is the picture's height or width on screen; the scale brings it to the
    // wanted size. The goal size is the picture at the screen's resolution, in twips.
    const double ppp = PixelsParPouce();
    double echelle = 100;
    if (taillePixels > 0) echelle = tailleVoulueCm * 100 / (taillePixels * 2.54 / ppp);
    const int n = static_cast<int>(std::clamp(std::isfinite(echelle) ? echelle : 100.0, 0.0, kEchelleMax));
    const auto twips = [ppp](uint32_t pixels) { return std::llround(pixels * 1440.0 / ppp); };

    std::string rtf = "\\plain{\\pict\\pngblip\\picw" + std::to_string(largeur) + "\\pich" +
                      std::to_string(hauteur) + "\\picwgoal" + std::to_string(twips(largeur)) +
                      "\\pichgoal" + std::to_string(twips(hauteur)) + "\\picscalex" +
                      std::to_string(n) + "\\picscaley" + std::to_string(n) + "\n";
    static const char kHex[] = "0123456789abcdef";
    rtf.reserve(rtf.size() + 2 * octets.size() + octets.size() / kOctetsParLigne + 4);
    for (size_t i = 0; i < octets.size(); ++i) {
        const auto octet = static_cast<unsigned char>(octets[i]);
        rtf += kHex[octet >> 4];
        rtf += kHex[octet & 0xF];
        if ((i + 1) % kOctetsParLigne == 0) rtf += '\n';
    }
    rtf += "}\n";
    Ecrire(rtf);
    m_ParagrapheOuvert = true;
    return 1;
}

void CDocRtf::Ecrire(const std::string& texte) {
    if (FILE* f = m_Fichier.Fichier()) std::fwrite(texte.data(), 1, texte.size(), f);
}
