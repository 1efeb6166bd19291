#pragma once
// Reading back a report the map windows wrote: its texts, paragraph ends, page breaks and
// pictures, in order; and the page breaks written inside an open paragraph.
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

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
