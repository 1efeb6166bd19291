#pragma once
// Reading back a report the map windows wrote: its texts, paragraph ends, page breaks and
// pictures, in order; and the page breaks written inside an open paragraph. Reading a report or a
// saved table as a word processor lays it out: where its tabs lead, how many pages it takes.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/CDocRtf.h"

// A text as the report holds it: code page 1252 bytes above 127 escaped.
inline std::string Rtf(const std::string& texte) {
    static const char kHex[] = "0123456789abcdef";
    std::string r;
    for (char c : texte) {
        const auto octet = static_cast<unsigned char>(c);
        if (octet < 0x80) r += c;
        else r += std::string("\\'") + kHex[octet >> 4] + kHex[octet & 0xF];
    }
    return r;
}

// What the report holds, in order: "PAGE", "PAR", a text ("T:" and its RTF), a picture ("IMG:"
// and its height in whole cm: the scale is written as a whole percentage).
inline std::vector<std::string> Contenu(const std::string& rtf) {
    std::vector<std::string> elements;
    std::istringstream flux(rtf);
    for (std::string ligne; std::getline(flux, ligne);) {
        if (ligne == "\\page") {
            elements.push_back("PAGE");
        } else if (ligne == "\\par") {
            elements.push_back("PAR");
        } else if (ligne.rfind("\\plain{\\pict", 0) == 0) {
            auto nombre = [&](const std::string& mot) {
                const size_t p = ligne.find(mot);
                return p == std::string::npos ? 0.0 : std::atof(ligne.c_str() + p + mot.size());
            };
            const double cm = nombre("\\pichgoal") * nombre("\\picscaley") / 100 / 1440 * 2.54;
            elements.push_back("IMG:" + std::to_string(std::lround(cm)));
            // The hex lines, the last one closing the group.
            while (ligne.back() != '}' && std::getline(flux, ligne)) {}
        } else if (ligne.rfind("\\plain\\", 0) == 0 && std::getline(flux, ligne)) {
            elements.push_back("T:" + ligne);
        }
    }
    return elements;
}

// The page breaks of the report that follow an open paragraph (a text, tab or picture since the
// last paragraph end or table row), each as what was written last before it ("IMG" for a
// picture). A word processor carries such a paragraph onto the next page and splits the next
// centred line across the page edge.
inline std::vector<std::string> PagesSurParagrapheOuvert(const std::string& rtf) {
    std::vector<std::string> fautes;
    std::istringstream flux(rtf);
    std::string ouvert;   // what keeps the paragraph open, empty when none does
    const auto finitPar = [](std::string ligne) {
        while (!ligne.empty() && ligne.back() == '}') ligne.pop_back();
        return ligne.ends_with("\\par");
    };
    for (std::string ligne; std::getline(flux, ligne);) {
        if (ligne == "\\page") {
            if (!ouvert.empty()) fautes.push_back(ouvert);
        } else if (ligne == "\\row" || finitPar(ligne)) {
            ouvert.clear();
        } else if (ligne == "\\tab") {
            ouvert = ligne;
        } else if (ligne.starts_with("\\plain{\\pict")) {
            ouvert = "IMG";
            while (!ligne.ends_with('}') && std::getline(flux, ligne)) {}   // the hex lines
        } else if (ligne.starts_with("\\plain\\")) {
            // The run's text (a bordered run opens its group on a line of its own first).
            if (std::getline(flux, ligne) && ligne.starts_with("{\\chbrdr")) std::getline(flux, ligne);
            ouvert = "T:" + ligne;
        }
    }
    return fautes;
}

// --- Reading a report as a word processor lays it out, in twips.

// A piece of a paragraph: a run of text in its face (0 Times New Roman, 1 Arial, 2 Courier New),
// size and weight, a tab (a cell's end in a table row), a line break, or a picture.
struct SMorceauRtf {
    enum Sorte { Mots, Tab, Ligne, Image };
    Sorte Genre = Mots;
    std::string Contenu;   // code page 1252
    int Police = 0;
    int DemiPoints = 24;
    bool Gras = false;
    double Largeur = 0, Hauteur = 0;   // a picture's size as shown

    static SMorceauRtf De(Sorte genre, int police = 0, int demiPoints = 24, bool gras = false) {
        SMorceauRtf m;
        m.Genre = genre;
        m.Police = police;
        m.DemiPoints = demiPoints;
        m.Gras = gras;
        return m;
    }
};

struct SParagrapheRtf {
    std::vector<SMorceauRtf> Morceaux;
    std::vector<int> Tabulations;   // the \tx stops in force
    int DemiPointsMarque = 24;      // the size of the paragraph mark, the height of an empty paragraph
    bool PageAvant = false;         // a page break starts it on a new page
};

struct SDocumentRtf {
    int HauteurPage = 15840, LargeurPage = 12240;
    int MargeHaut = 1440, MargeBas = 1440, MargeGauche = 1800, MargeDroite = 1800;
    int EnteteY = 720, PiedY = 720, Deftab = 720;
    std::vector<SParagrapheRtf> Corps, Entete, Pied;
};

// The document's paragraphs with what they hold; the font and colour tables, fields and the
// groups a reader may skip are left out, the header and the footer kept apart.
inline SDocumentRtf AnalyserRtf(const std::string& rtf) {
    SDocumentRtf doc;
    enum Destination { Corps, Entete, Pied, Ignore };
    struct SEtat {
        Destination Dest = Corps;
        int Police = 0, DemiPoints = 24;
        bool Gras = false;
    };
    std::vector<SEtat> pile{SEtat{}};
    SParagrapheRtf courants[3];
    const auto liste = [&](Destination d) -> std::vector<SParagrapheRtf>& {
        return d == Corps ? doc.Corps : d == Entete ? doc.Entete : doc.Pied;
    };
    const auto ajouterTexte = [&](char c) {
        SEtat& e = pile.back();
        if (e.Dest == Ignore) return;
        auto& morceaux = courants[e.Dest].Morceaux;
        if (morceaux.empty() || morceaux.back().Genre != SMorceauRtf::Mots || morceaux.back().Police != e.Police ||
            morceaux.back().DemiPoints != e.DemiPoints || morceaux.back().Gras != e.Gras)
            morceaux.push_back(SMorceauRtf::De(SMorceauRtf::Mots, e.Police, e.DemiPoints, e.Gras));
        morceaux.back().Contenu += c;
    };
    const auto finParagraphe = [&] {
        const SEtat& e = pile.back();
        if (e.Dest == Ignore) return;
        SParagrapheRtf& p = courants[e.Dest];
        p.DemiPointsMarque = e.DemiPoints;
        liste(e.Dest).push_back(p);
        p.Morceaux.clear();
        p.PageAvant = false;   // the stops stay, as paragraph properties do
    };
    size_t i = 0;
    // A control word at i (after its backslash): its letters, its parameter (or `defaut`).
    const auto lireMot = [&](std::string& mot, long& parametre, bool& aParametre) {
        mot.clear();
        while (i < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[i]))) mot += rtf[i++];
        const size_t debut = i;
        if (i < rtf.size() && rtf[i] == '-') ++i;
        while (i < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[i]))) ++i;
        aParametre = i > debut;
        parametre = aParametre ? std::strtol(rtf.c_str() + debut, nullptr, 10) : 0;
        if (i < rtf.size() && rtf[i] == ' ') ++i;
    };
    while (i < rtf.size()) {
        const char c = rtf[i];
        if (c == '{') {
            ++i;
            SEtat e = pile.back();
            const auto suit = [&](const char* mot) { return rtf.compare(i, std::strlen(mot), mot) == 0; };
            if (suit("\\*") || suit("\\fonttbl") || suit("\\colortbl") || suit("\\field")) e.Dest = Ignore;
            else if (suit("\\header")) e.Dest = Entete;
            else if (suit("\\footer")) e.Dest = Pied;
            if (suit("\\pict") && e.Dest != Ignore) {
                // The picture's size as shown; its data up to the closing brace is skipped.
                std::map<std::string, long> mots;
                while (i < rtf.size() && rtf[i] != '}') {
                    if (rtf[i] == '\\') {
                        ++i;
                        std::string mot;
                        long parametre = 0;
                        bool aParametre = false;
                        lireMot(mot, parametre, aParametre);
                        mots[mot] = parametre;
                    } else {
                        ++i;
                    }
                }
                ++i;
                const double echelleX = mots.count("picscalex") ? mots["picscalex"] / 100.0 : 1.0;
                const double echelleY = mots.count("picscaley") ? mots["picscaley"] / 100.0 : 1.0;
                SMorceauRtf image = SMorceauRtf::De(SMorceauRtf::Image, e.Police, e.DemiPoints);
                image.Largeur = mots["picwgoal"] * echelleX;
                image.Hauteur = mots["pichgoal"] * echelleY;
                courants[e.Dest].Morceaux.push_back(image);
                continue;
            }
            pile.push_back(e);
        } else if (c == '}') {
            ++i;
            if (pile.size() > 1) {
                const Destination d = pile.back().Dest;
                pile.pop_back();
                // A header or footer ends with its last paragraph, ended or not.
                if ((d == Entete || d == Pied) && pile.back().Dest != d) {
                    if (!courants[d].Morceaux.empty() || liste(d).empty()) {
                        pile.push_back({.Dest = d});
                        finParagraphe();
                        pile.pop_back();
                    }
                }
            }
        } else if (c == '\\' && i + 1 < rtf.size()) {
            ++i;
            const char d = rtf[i];
            if (d == '\\' || d == '{' || d == '}') {
                ajouterTexte(d);
                ++i;
            } else if (d == '\'' && i + 2 < rtf.size()) {
                ajouterTexte(static_cast<char>(std::strtol(rtf.substr(i + 1, 2).c_str(), nullptr, 16)));
                i += 3;
            } else if (!std::isalpha(static_cast<unsigned char>(d))) {
                ++i;
            } else {
                std::string mot;
                long n = 0;
                bool aParametre = false;
                lireMot(mot, n, aParametre);
                SEtat& e = pile.back();
                SParagrapheRtf* p = e.Dest == Ignore ? nullptr : &courants[e.Dest];
                if (mot == "par" || mot == "row") finParagraphe();
                else if (mot == "page" && p) p->PageAvant = true;
                else if (mot == "pard" && p) p->Tabulations.clear();
                else if (mot == "tx" && p) p->Tabulations.push_back(static_cast<int>(n));
                else if (mot == "plain") e.Police = 0, e.DemiPoints = 24, e.Gras = false;
                else if (mot == "f") e.Police = static_cast<int>(n);
                else if (mot == "fs") e.DemiPoints = static_cast<int>(n);
                else if (mot == "b") e.Gras = !aParametre || n != 0;
                else if ((mot == "tab" || mot == "cell") && p) p->Morceaux.push_back(SMorceauRtf::De(SMorceauRtf::Tab));
                else if (mot == "line" && p) p->Morceaux.push_back(SMorceauRtf::De(SMorceauRtf::Ligne));
                else if (mot == "paperh") doc.HauteurPage = static_cast<int>(n);
                else if (mot == "paperw") doc.LargeurPage = static_cast<int>(n);
                else if (mot == "margt") doc.MargeHaut = static_cast<int>(n);
                else if (mot == "margb") doc.MargeBas = static_cast<int>(n);
                else if (mot == "margl") doc.MargeGauche = static_cast<int>(n);
                else if (mot == "margr") doc.MargeDroite = static_cast<int>(n);
                else if (mot == "headery") doc.EnteteY = static_cast<int>(n);
                else if (mot == "footery") doc.PiedY = static_cast<int>(n);
                else if (mot == "deftab") doc.Deftab = static_cast<int>(n);
            }
        } else {
            ++i;
            if (c != '\n' && c != '\r') ajouterTexte(c);
        }
    }
    if (!courants[Corps].Morceaux.empty()) {
        pile.assign(1, SEtat{});
        finParagraphe();
    }
    return doc;
}

// The width of a run of text, from the writer's character widths of the face.
inline double LargeurMorceau(const SMorceauRtf& m, const std::string& texte) {
    const CStyleTexte style{.Taille = m.DemiPoints, .Police = m.Police == 1 ? 1 : 0, .Fixe = m.Police == 2, .Gras = m.Gras};
    return CDocRtf::LargeurTexte(texte, style) / 2.0;
}

// Where a tab at x leads: the next stop of the paragraph, past them the next default stop.
inline double TabulationSuivante(const SParagrapheRtf& p, double x, int deftab) {
    for (int stop : p.Tabulations)
        if (stop > x) return stop;
    return (std::floor(x / deftab) + 1) * deftab;
}

// The start of each tab-separated cell of a one-line paragraph.
inline std::vector<double> DebutsCellules(const SParagrapheRtf& p, int deftab) {
    std::vector<double> debuts{0};
    double x = 0;
    for (const SMorceauRtf& m : p.Morceaux) {
        if (m.Genre == SMorceauRtf::Tab) debuts.push_back(x = TabulationSuivante(p, x, deftab));
        else if (m.Genre == SMorceauRtf::Mots) x += LargeurMorceau(m, m.Contenu);
        else if (m.Genre == SMorceauRtf::Image) x += m.Largeur;
    }
    return debuts;
}

// The height of a line of text in a size: the faces' ascent, descent and gap, 1.15 of the size.
inline double HauteurLigne(int demiPoints) { return demiPoints * 10 * 1.15; }

// The heights of a paragraph's lines, set in a width: words wrap at blanks, a picture sits on
// the line with the font's descent below it.
inline std::vector<double> LignesParagraphe(const SParagrapheRtf& p, double largeur, int deftab) {
    std::vector<double> lignes;
    double x = 0, hauteur = HauteurLigne(p.DemiPointsMarque);
    const auto nouvelle = [&] {
        lignes.push_back(hauteur);
        x = 0;
        hauteur = HauteurLigne(p.DemiPointsMarque);
    };
    const auto placer = [&](double l, double h) {
        if (x > 0 && x + l > largeur) nouvelle();
        x += l;
        hauteur = std::max(hauteur, h);
    };
    for (const SMorceauRtf& m : p.Morceaux) {
        switch (m.Genre) {
        case SMorceauRtf::Mots:
            for (size_t debut = 0; debut < m.Contenu.size();) {
                size_t fin = m.Contenu.find(' ', debut);
                fin = fin == std::string::npos ? m.Contenu.size() : fin + 1;
                placer(LargeurMorceau(m, m.Contenu.substr(debut, fin - debut)), HauteurLigne(m.DemiPoints));
                debut = fin;
            }
            break;
        case SMorceauRtf::Tab: {
            const double suivante = TabulationSuivante(p, x, deftab);
            if (suivante > largeur) nouvelle();
            else x = suivante;
            break;
        }
        case SMorceauRtf::Ligne: nouvelle(); break;
        case SMorceauRtf::Image: placer(m.Largeur, m.Hauteur + m.DemiPoints * 10 * 0.22); break;
        }
    }
    lignes.push_back(hauteur);
    return lignes;
}

inline double HauteurParagraphes(const std::vector<SParagrapheRtf>& paragraphes, double largeur, int deftab) {
    double h = 0;
    for (const SParagrapheRtf& p : paragraphes)
        for (double ligne : LignesParagraphe(p, largeur, deftab)) h += ligne;
    return h;
}

// The pages each part of the report takes, a part starting at each page break: the body runs
// between the margins, below the header and above the footer when they reach past them; a line
// that does not fit goes onto the next page.
inline std::vector<int> PagesParPartie(const std::string& rtf) {
    const SDocumentRtf doc = AnalyserRtf(rtf);
    const double largeur = doc.LargeurPage - doc.MargeGauche - doc.MargeDroite;
    const double haut = std::max<double>(doc.MargeHaut, doc.EnteteY + HauteurParagraphes(doc.Entete, largeur, doc.Deftab));
    const double bas = std::max<double>(doc.MargeBas, doc.PiedY + HauteurParagraphes(doc.Pied, largeur, doc.Deftab));
    const double corps = doc.HauteurPage - haut - bas;
    std::vector<int> pages{1};
    double y = 0;
    for (const SParagrapheRtf& p : doc.Corps) {
        if (p.PageAvant) {
            pages.push_back(1);
            y = 0;
        }
        for (double ligne : LignesParagraphe(p, largeur, doc.Deftab)) {
            if (y > 0 && y + ligne > corps) {
                ++pages.back();
                y = 0;
            }
            y += ligne;
        }
    }
    return pages;
}

// --- Lines that run past the page.

// The body paragraphs too wide for one line between the margins, each as its width in twips and
// its text (tabs as "|"): a word processor would wrap them and break their columns.
inline std::vector<std::string> LignesHorsPage(const std::string& rtf) {
    const SDocumentRtf doc = AnalyserRtf(rtf);
    const double largeur = doc.LargeurPage - doc.MargeGauche - doc.MargeDroite;
    std::vector<std::string> fautes;
    for (const SParagrapheRtf& p : doc.Corps) {
        double x = 0;
        std::string texte;
        for (const SMorceauRtf& m : p.Morceaux) {
            switch (m.Genre) {
            case SMorceauRtf::Tab:
                x = TabulationSuivante(p, x, doc.Deftab);
                texte += '|';
                break;
            case SMorceauRtf::Mots:
                x += LargeurMorceau(m, m.Contenu);
                texte += m.Contenu;
                break;
            case SMorceauRtf::Image: x += m.Largeur; break;
            case SMorceauRtf::Ligne: x = 0; break;
            }
        }
        if (x > largeur) fautes.push_back(std::to_string(std::lround(x)) + " > " + std::to_string(std::lround(largeur)) + ": " + texte);
    }
    return fautes;
}
