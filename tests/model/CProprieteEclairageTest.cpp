/*
 * Checks the tab-separated record of a lighting property in both directions. A filled object is
 * written and compared byte for byte, then the text is read and written again and must not change.
 * Fixed records are also read straight into an object, to check field values and to see malformed
 * lines refused. Reading returns 1 on success and -1 on refusal.
 */
#include "model/eclairage/CProprieteEclairage.h"

#include <string>

#include <gtest/gtest.h>

#include "EnregistrementTestOutils.h"

namespace {

// A copy is a new entity, unnumbered: callers number it.
CProprieteEclairage MateriauEclairage(int numero, const std::string& libelle) {
    // Transmission is left unset, hence the 0.000000 in the expected records.
    CProprieteEclairage m;
    m.SetNumero(numero);
    m.SetLibelle(libelle);
    m.SetNX(10);
    m.SetNY(8);
    m.SetReflexion(0.5);
    m.SetTypeReflexion(1);
    return m;
}

TEST(CProprieteEclairage, EnregistrementReluOctetPourOctet) {
    struct Cas { const char* nom; int entite, numero; const char* libelle; const char* attendu; };
    const Cas cas[] = {
        {"libelle accentue (1252)", 3, 1, "B\xe9ton clair", "pre3\t1\tB\xe9ton clair\t10\t8\t0.500000\t0.000000\t1\t\n"},
        {"libelle vide ecrit comme un blanc", 4, 2, "", "pre4\t2\t \t10\t8\t0.500000\t0.000000\t1\t\n"},
        {"blancs de tete gardes", 5, 3, "  verre", "pre5\t3\t  verre\t10\t8\t0.500000\t0.000000\t1\t\n"},
        // A tab inside the label would split the record and lose the rest of the file.
        {"tabulation ecrite comme un blanc", 6, 4, "a\tb", "pre6\t4\ta b\t10\t8\t0.500000\t0.000000\t1\t\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CProprieteEclairage m = MateriauEclairage(c.numero, c.libelle);
        m.SetNumeroEntite(c.entite);
        const std::string texte = TexteEcrit(m);
        EXPECT_EQ(texte, c.attendu);
        // The blank written for an empty label matters here: the reader refuses an empty label
        // field, so without it the record could not be read back.
        EXPECT_EQ(RelireEtReecrire<CProprieteEclairage>(texte, c.entite), texte);
    }
}

TEST(CProprieteEclairage, LectureDesChamps) {
    CProprieteEclairage m;
    // The line may end in CR LF, and a seventh decimal, beyond the six that are written, is still
    // read.
    ASSERT_EQ(LireTexte(m, "pre1\t7\tMur\t3\t4\t0.1234567\t0.25\t257\t\r\n"), 1);
    EXPECT_EQ(m.GetNumero(), 7);
    EXPECT_EQ(m.GetLibelle(), "Mur");
    EXPECT_EQ(m.GetNX(), 3);
    EXPECT_EQ(m.GetNY(), 4);
    EXPECT_DOUBLE_EQ(m.GetReflexion(), 0.1234567);
    EXPECT_DOUBLE_EQ(m.GetTransmission(), 0.25);
    EXPECT_EQ(m.GetTypeReflexion(), 1);   // only the low 8 bits of 257
}

TEST(CProprieteEclairage, EnregistrementMalFormeRefuseSansRienChanger) {
    struct Cas { const char* nom; const char* texte; };
    const Cas cas[] = {
        {"ligne coupee", "pre1\t1\tMur\t3\t4\t0.5\n"},
        {"lettres dans NX", "pre1\t1\tMur\tdix\t4\t0.5\t0\t1\t\n"},
        {"NX negatif", "pre1\t1\tMur\t-1\t4\t0.5\t0\t1\t\n"},
        {"NY trop grand", "pre1\t1\tMur\t3\t1001\t0.5\t0\t1\t\n"},
        {"entier hors des int", "pre1\t99999999999\tMur\t3\t4\t0.5\t0\t1\t\n"},
        {"libelle vide", "pre1\t1\t\t3\t4\t0.5\t0\t1\t\n"},
        {"champ en trop", "pre1\t1\tMur\t3\t4\t0.5\t0\t1\t9\t\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CProprieteEclairage m = MateriauEclairage(9, "avant");
        // With letters in NX, the number 1 and the label "Mur" are readable, yet 9 and "avant"
        // must remain: nothing is stored before the whole line is accepted.
        EXPECT_EQ(LireTexte(m, c.texte), -1);
        EXPECT_EQ(m.GetNumero(), 9);
        EXPECT_EQ(m.GetLibelle(), "avant");
    }
}

}  // namespace
