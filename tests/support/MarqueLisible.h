#pragma once
// The rule that ties a test's name to its check of cut texts, both ways: a test that checks cut
// texts (CHarnaisFenetre::TextesCoupes) ends its name with kMarqueLisible, and a test whose name
// ends so checks them. cmake/Halvane.cmake runs the marked tests of every program again with
// larger text; a name that merely holds the word "Lisible" ("FormeStricteLisibleParLeMoteur") is
// not marked, so the two cannot be mistaken for each other.
#include <string_view>

inline constexpr std::string_view kMarqueLisible = "_Lisible";

inline bool PorteMarqueLisible(std::string_view nom) {
    return nom.size() >= kMarqueLisible.size() && nom.substr(nom.size() - kMarqueLisible.size()) == kMarqueLisible;
}

// The running test checked cut texts (MarqueLisible.cpp, linked into every test program, fails a
// marked test that ends without it).
void NoterTextesCoupesVerifies();
