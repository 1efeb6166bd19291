#include "calculation/FileAttenteCalculs.h"

#include <gtest/gtest.h>

#include "platform/LimitesChemins.h"

namespace {

TEST(CheminCalculAccepte, CaracteresFormeEtLongueurs) {
    // A base of the given length: "/" then as many letters as needed.
    const auto base = [](size_t longueur) {
        std::string chemin(longueur, 'a');
        chemin.front() = '/';
        return chemin;
    };
    const size_t limite = kLongueurCheminCalculMax;
    struct Cas {
        const char* nom;
        std::string base;
        int parties;
        bool accepte;
    };
    const Cas cas[] = {
        {"ordinaire", "/etudes/mon atelier_propa", 0, true},
        {"tabulation", "/etudes/mon\tatelier_propa", 0, false},
        {"saut de ligne", "/etudes/atelier_propa\n", 0, false},
        {"retour chariot", "/etudes/atelier\r_propa", 0, false},
        {"vide", "", 0, false},
        {"relatif", "etudes/atelier_propa", 0, false},
        {"sans nom de fichier", "/etudes/", 0, false},
        {"exactement la limite", base(limite), 0, true},
        {"un de trop", base(limite + 1), 0, false},
        {"9 parties, \"_9\" a la limite", base(limite - 2), 9, true},
        {"10 parties: \"_10\" depasse", base(limite - 2), 10, false},
        {"10 parties, \"_10\" a la limite", base(limite - 3), 10, true},
        {"une partie compte \"_1\"", base(limite), 1, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(CheminCalculAccepte(c.base, c.parties), c.accepte);
    }
}

}  // namespace
