#include "model/projet/CEntite.h"
#include "support/ModeleTest.h"

#include <climits>
#include <string>

#include <gtest/gtest.h>

namespace {

// The smallest concrete entity: a kind and nothing else.
class CEntiteEssai : public CEntite {
public:
    explicit CEntiteEssai(TypeEntite type) : m_Type(type) {}
    int Ecrire(FILE*) override { return 1; }
    int Lire(FILE*) override { return 1; }
    TypeEntite GetTypeEntite() const override { return m_Type; }

private:
    TypeEntite m_Type;
};

// The counters are process-wide: every test that numbers starts from cleared rows.
class Numerotation : public EtatPropreTest {};

TEST(TypeDepuisCode, TexteDuTableauOuAlias) {
    struct Cas { const char* code; TypeEntite attendu; };
    const Cas cas[] = {
        {"sti", TYPE_CALCUL_DN},
        {"dn", TYPE_CALCUL_DN},
        {"pj", TYPE_PROJET},
        {"bdp", TYPE_BRUIT_DE_PAROLE},
        {"???", TYPE_INCONNU},
        {"xyz", TYPE_INCONNU},
        {"SOA", TYPE_INCONNU},  // case matters
        {"", TYPE_INCONNU},
        {"pler ", TYPE_INCONNU},
        {"stix", TYPE_INCONNU},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(TypeDepuisCode(c.code), c.attendu);
    }
}

// Every kind's name must parse back to that kind and number: this fails if a kind text held a
// digit or were out of place in the table.
TEST(TypeDepuisCode, ChaqueNomSeDecomposeEnSonTypeEtSonNumero) {
    for (int i = 0; i < kNbTypesEntites; ++i) {
        CEntiteEssai entite(static_cast<TypeEntite>(i));
        entite.SetNumeroEntite(17);
        const std::string nom = entite.GetNom();
        SCOPED_TRACE(nom);
        EXPECT_EQ(nom, std::string(TableTypesEntites[i]) + "17");
        std::string code;
        int numero = -1;
        DecomposerNom(nom, code, numero);
        EXPECT_EQ(code, entite.GetCodeType());
        EXPECT_EQ(numero, 17);
        EXPECT_EQ(TypeDepuisCode(code), i);
    }
}

TEST(DecomposerNom, CodeJusquAuPremierChiffreEtNombreEnTete) {
    struct Cas { const char* nom; const char* code; int numero; };
    const Cas cas[] = {
        {"plsrf7", "plsrf", 7},
        {"grpdlc10", "grpdlc", 10},
        {"ploc12", "ploc", 12},
        {"abc", "abc", 0},
        {"soa", "soa", 0},
        {"12abc", "", 12},
        {"", "", 0},
        {"pl12x3", "pl", 12},                  // only the leading digits
        {"pl007", "pl", 7},
        {"pl2147483647", "pl", INT_MAX},
        {"pl2147483648", "pl", INT_MAX},       // one past int: held at INT_MAX, not wrapped
        {"soa99999999999999999999999", "soa", INT_MAX},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::string code = "ancien";
        int numero = -1;
        DecomposerNom(c.nom, code, numero);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(numero, c.numero);
    }
}

TEST(CEntite, UneCopieEstUneNouvelleEntiteNonNumerotee) {
    CEntiteEssai original(TYPE_PLAN_SURFACE_RECTANGULAIRE);
    original.SetNumeroEntite(3);
    ASSERT_EQ(original.GetNom(), "plsr3");

    CEntiteEssai copie(original);
    EXPECT_EQ(copie.GetNumeroEntite(), 0);
    EXPECT_EQ(copie.GetNom(), "plsr0");
    EXPECT_EQ(copie.GetTypeEntite(), TYPE_PLAN_SURFACE_RECTANGULAIRE);

    // Assigning contents does not rename the target.
    CEntiteEssai autre(TYPE_PLAN_SURFACE_RECTANGULAIRE);
    autre.SetNumeroEntite(8);
    autre = original;
    EXPECT_EQ(autre.GetNumeroEntite(), 8);
}

TEST(CEntite, UnTypeHorsDuTableauSeNommeCommeInconnu) {
    CEntiteEssai entite(static_cast<TypeEntite>(200));
    entite.SetNumeroEntite(4);
    EXPECT_STREQ(entite.GetCodeType(), "???");
    EXPECT_EQ(entite.GetNom(), "???4");
}

TEST_F(Numerotation, NumerosFraisParTypeEtNumerosAdoptes) {
    CEntiteEssai r1(TYPE_PLAN_ECRAN_RECTANGULAIRE), r2(TYPE_PLAN_ECRAN_RECTANGULAIRE),
        r3(TYPE_PLAN_ECRAN_RECTANGULAIRE), c1(TYPE_PLAN_ECRAN_CIRCULAIRE);
    NumeroterEntite(r1, 0);
    NumeroterEntite(r2, 0);
    NumeroterEntite(r3, 0);
    NumeroterEntite(c1, 0);
    EXPECT_EQ(r1.GetNumeroEntite(), 1);
    EXPECT_EQ(r2.GetNumeroEntite(), 2);
    EXPECT_EQ(r3.GetNumeroEntite(), 3);
    EXPECT_EQ(c1.GetNumeroEntite(), 1);

    // A numbered entity put back after an edit keeps its number; the counter is untouched.
    NumeroterEntite(r2, 0);
    EXPECT_EQ(r2.GetNumeroEntite(), 2);
    EXPECT_EQ(CompteurEntites(0, TYPE_PLAN_ECRAN_RECTANGULAIRE), 3);

    CEntiteEssai adopte(TYPE_PLAN_ECRAN_RECTANGULAIRE), frais(TYPE_PLAN_ECRAN_RECTANGULAIRE);
    AdopterNumero(adopte, 9, 0);
    EXPECT_EQ(adopte.GetNumeroEntite(), 9);
    NumeroterEntite(frais, 0);
    EXPECT_EQ(frais.GetNumeroEntite(), 10);

    // A lower adopted number never lowers the counter.
    CEntiteEssai ancien(TYPE_PLAN_ECRAN_RECTANGULAIRE);
    AdopterNumero(ancien, 5, 0);
    EXPECT_EQ(ancien.GetNumeroEntite(), 5);
    EXPECT_EQ(CompteurEntites(0, TYPE_PLAN_ECRAN_RECTANGULAIRE), 10);
    EXPECT_EQ(CompteurEntites(0, TYPE_PLAN_ECRAN_CIRCULAIRE), 1);
}

TEST_F(Numerotation, LaRemiseAZeroNeTouchQueSaLigne) {
    CEntiteEssai ouvert(TYPE_SOURCE_ACOUSTIQUE), importe(TYPE_SOURCE_ACOUSTIQUE);
    AdopterNumero(ouvert, 4, 0);
    AdopterNumero(importe, 6, 1);

    RemettreCompteursAZero(1);
    EXPECT_EQ(CompteurEntites(0, TYPE_SOURCE_ACOUSTIQUE), 4);
    EXPECT_EQ(CompteurEntites(1, TYPE_SOURCE_ACOUSTIQUE), 0);

    // Every project numbers itself first thing after clearing its row: always pj1.
    CEntiteEssai projet(TYPE_PROJET);
    NumeroterEntite(projet, 1);
    EXPECT_EQ(projet.GetNom(), "pj1");
}

TEST_F(Numerotation, IndexOuTypeHorsDuTableauNeChangeRien) {
    CEntiteEssai plan(TYPE_PLAN);
    NumeroterEntite(plan, 2);
    NumeroterEntite(plan, -1);
    AdopterNumero(plan, 7, 2);
    AdopterNumero(plan, 7, -1);
    RemettreCompteursAZero(2);
    RemettreCompteursAZero(-1);
    EXPECT_EQ(plan.GetNumeroEntite(), 0);
    EXPECT_EQ(CompteurEntites(2, TYPE_PLAN), 0);
    EXPECT_EQ(CompteurEntites(-1, TYPE_PLAN), 0);

    CEntiteEssai horsTableau(static_cast<TypeEntite>(kNbTypesEntites));
    NumeroterEntite(horsTableau, 0);
    AdopterNumero(horsTableau, 7, 0);
    EXPECT_EQ(horsTableau.GetNumeroEntite(), 0);
    EXPECT_EQ(CompteurEntites(0, static_cast<TypeEntite>(kNbTypesEntites)), 0);

    for (int p = 0; p < kNbIndexProjets; ++p)
        for (int k = 0; k < kNbTypesEntites; ++k)
            EXPECT_EQ(CompteurEntites(p, static_cast<TypeEntite>(k)), 0) << p << ", " << k;
}

// A damaged file can name an entity with a number held at INT_MAX; the next fresh number must
// not overflow the counter.
TEST_F(Numerotation, UnCompteurAuMaximumNeDonnePlusDeNumero) {
    CEntiteEssai lu(TYPE_SOURCE_ACOUSTIQUE), frais(TYPE_SOURCE_ACOUSTIQUE);
    AdopterNumero(lu, INT_MAX, 0);
    NumeroterEntite(frais, 0);
    EXPECT_EQ(frais.GetNumeroEntite(), 0);
    EXPECT_EQ(CompteurEntites(0, TYPE_SOURCE_ACOUSTIQUE), INT_MAX);
}

}  // namespace
