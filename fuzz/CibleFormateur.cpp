/*
 * Runs the text formatter on a format and arguments both drawn from the input, under three length
 * bounds. The first line gives the argument types and the rest is the format; without a newline
 * the whole input is the format and there are no arguments.
 */
#include <string>
#include <string_view>
#include <vector>

#include "Cibles.h"
#include "Commun.h"
#include "platform/FormatTexte.h"

namespace fuzz {

void Formateur(const uint8_t* donnees, size_t taille) {
    const std::string_view entree(reinterpret_cast<const char*>(donnees), taille);
    const size_t fin = entree.find('\n');
    const std::string_view types = fin == std::string_view::npos ? std::string_view() : entree.substr(0, fin);
    const std::string_view format = fin == std::string_view::npos ? entree : entree.substr(fin + 1);
    std::vector<CArgumentTexte> arguments;
    for (size_t i = 0; i < types.size() && arguments.size() < 16; ++i) {
        // Parity follows the position in the line, skipped letters included: "ii" gives 42 then
        // -2147483648, but "ixi" gives 42 twice.
        const bool pair = i % 2 == 0;
        switch (types[i]) {
            case 'i': arguments.emplace_back(pair ? 42LL : -2147483648LL); break;
            case 'r': arguments.emplace_back(pair ? 3.25 : -1e300); break;
            case 's': arguments.emplace_back(std::string(pair ? "texte" : "")); break;
            default: break;
        }
    }
    for (const size_t tailleMax : {size_t{4999}, size_t{7}, size_t{0}}) {
        // Starting from a non-empty text shows up a refusal that leaves the old contents in place.
        std::string resultat = "avant";
        const bool accepte = FormaterTexte(format, arguments, resultat, tailleMax);
        if (resultat.size() > tailleMax) Echec("the formatted text is longer than its bound");
        if (!accepte && !resultat.empty()) Echec("a refused format left a result");
    }
}

}  // namespace fuzz
