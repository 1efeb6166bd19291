#pragma once
// What the model tests share: a project made current for the length of a test, a record written
// to text and read back as the project reader does, and a readable point in failure messages.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "core/DessinCAO.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/projet/CEntite.h"
#include "model/geometrie/CPoint.h"
#include "model/projet/CProjet.h"

inline void PrintTo(const CPoint3D& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ", " << p.z << ")"; }

// A project of row 0, current while the test runs. SetUp calls Configurer before the project is
// made current; TearDown drops the drawing database and the view scale and leaves no current
// project. The project itself goes with the fixture.
class ProjetCourantTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Projet = std::make_unique<CProjet>(0);
        Configurer(*m_Projet);
        ProjetCourant = m_Projet.get();
    }
    void TearDown() override {
        DetruireBaseDessin();
        EchelleVue = 0;
        ProjetCourant = nullptr;
    }
    // The domain, analysis and calculation type a fixture wants; the base leaves the defaults.
    virtual void Configurer(CProjet& /*projet*/) {}

    std::unique_ptr<CProjet> m_Projet;
};

// A current acoustic project; the cell size table, which the tests change, is reset after.
class ProjetAcoustiqueTest : public ProjetCourantTest {
protected:
    void TearDown() override {
        ProjetCourantTest::TearDown();
        CCelluleAcoustique::InitialiserDiametres();
    }
    void Configurer(CProjet& projet) override { projet.SetDomaine(DOMAINE_ACOUSTIQUE); }
};

// The record the entity writes, which must succeed.
inline std::string EnTexte(CEntite& entite) {
    char* tampon = nullptr;
    size_t taille = 0;
    FILE* f = open_memstream(&tampon, &taille);
    EXPECT_EQ(entite.Ecrire(f), 1);
    std::fclose(f);
    std::string texte(tampon, taille);
    std::free(tampon);
    return texte;
}

// Reads the record `texte` into the entity as the project reader does: the name and the tabs
// after it, then the entity's reader, whose result is returned.
inline int DepuisTexte(const std::string& texte, CEntite& entite) {
    FILE* f = fmemopen(const_cast<char*>(texte.data()), texte.size(), "r");
    char nom[64] = {};
    EXPECT_EQ(std::fscanf(f, "%63s", nom), 1);
    int c;
    while ((c = std::fgetc(f)) == '\t') {
    }
    std::ungetc(c, f);
    const int resultat = entite.Lire(f);
    std::fclose(f);
    return resultat;
}
