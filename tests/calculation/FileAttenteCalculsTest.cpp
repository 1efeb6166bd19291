/*
 * Runs a table of base paths and part counts through RefusCheminCalcul and checks the reason
 * returned for each. Every row is then compared with LongueurBaseCalculMax, so the verdict and the
 * announced limit cannot drift apart.
 */
#include "calculation/FileAttenteCalculs.h"

#include <gtest/gtest.h>

#include "platform/LimitesChemins.h"

namespace {

// Size grows by whole strings, in bytes: 48 three-byte characters give 144. A count of zero or
// less gives an empty string.
std::string Repeter(const std::string& texte, int fois) {
    std::string resultat;
    for (int i = 0; i < fois; ++i) resultat += texte;
    return resultat;
}

TEST(RefusCheminCalcul, CaracteresFormeEtLongueurs) {
    // A base of the given length: "/" then as many letters as needed.
    const auto base = [](size_t longueur) {
        // The length must be at least 1, since front() needs a character to overwrite.
        std::string chemin(longueur, 'a');
        chemin.front() = '/';
        return chemin;
    };
    const size_t limite = kLongueurCheminCalculMax;
    struct Cas {
        const char* nom;
        // Owns its text because some rows are built from temporaries.
        std::string base;
        // With 0 no suffix is counted; otherwise "_" and the number's digits are, so limite - 2
        // fits 9 (+2) but not 10 (+3).
        int parties;
        RefusChemin refus;
    };
    const Cas cas[] = {
        {"ordinaire", "/etudes/mon atelier_propa", 0, CHEMIN_ACCEPTE},
        {"tabulation", "/etudes/mon\tatelier_propa", 0, CHEMIN_CARACTERE_INTERDIT},
        {"saut de ligne", "/etudes/atelier_propa\n", 0, CHEMIN_CARACTERE_INTERDIT},
        {"retour chariot", "/etudes/atelier\r_propa", 0, CHEMIN_CARACTERE_INTERDIT},
        {"vide", "", 0, CHEMIN_NON_ABSOLU},
        {"relatif", "etudes/atelier_propa", 0, CHEMIN_NON_ABSOLU},
        {"sans nom de fichier", "/etudes/", 0, CHEMIN_NON_ABSOLU},
        {"exactement la limite", base(limite), 0, CHEMIN_ACCEPTE},
        {"un de trop", base(limite + 1), 0, CHEMIN_TROP_LONG},
        {"9 parties, \"_9\" a la limite", base(limite - 2), 9, CHEMIN_ACCEPTE},
        {"10 parties: \"_10\" depasse", base(limite - 2), 10, CHEMIN_TROP_LONG},
        {"10 parties, \"_10\" a la limite", base(limite - 3), 10, CHEMIN_ACCEPTE},
        {"une partie compte \"_1\"", base(limite), 1, CHEMIN_TROP_LONG},
        // Bytes are counted: "/" and 48 Japanese characters or 72 accented letters make 145.
        {"145 octets de caracteres japonais", "/" + Repeter("日", 48), 0, CHEMIN_ACCEPTE},
        {"145 octets de lettres accentuees", "/" + Repeter("é", 72), 0, CHEMIN_ACCEPTE},
        {"147 octets de lettres accentuees", "/" + Repeter("é", 73), 0, CHEMIN_TROP_LONG},
    };
    // Rows refused for a character or their form are short, so they must still pass the length
    // comparison.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(RefusCheminCalcul(c.base, c.parties), c.refus);
        // The limit a refusal states is the one applied.
        EXPECT_EQ(c.base.size() <= LongueurBaseCalculMax(c.parties), c.refus != CHEMIN_TROP_LONG);
    }
}

}  // namespace
