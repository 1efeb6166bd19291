// The natural-lighting results read back into the model's grids: the exterior sky illuminance,
// each daylight component on the grids of its own records, the daylight factor, a refused file
// changing nothing, an entered natural map written and read back, and the built engine computing
// the natural sample from the files the writers produce.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "EclairageTest.h"
#include "calculation/EntreesEclairage.h"
#include "calculation/ResultatsEclairage.h"
#include "calculation/SurfacesEclairage.h"
#include "calculation/SurfacesExterieures.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"
#include "support/Lumex32Essai.h"

namespace {

// Both layers of the four natural grids of every place of the walk.
std::vector<std::vector<float>> CouchesNaturelles(const CProjet& projet) {
    std::vector<std::vector<float>> couches;
    for (const PlaceEclairage& place : ParcourirEclairageNaturel(projet)) {
        for (int composante = 0; composante < kNbResultatsNaturels; ++composante) {
            const CNiveauxEclairage* grille = place.Grille(composante);
            couches.push_back(grille ? grille->GetCouche() : std::vector<float>{-1});
            couches.push_back(grille ? grille->GetCoucheSaisie() : std::vector<float>{-1});
        }
    }
    return couches;
}

class ResultatsNaturels : public EchantillonEclairageTest {
protected:
    ResultatsNaturels() : EchantillonEclairageTest(true) {}
    CCelluleEclairage* Cellule(int i) const { return m_Projet->GetCelluleEclairage(i); }
};

}  // namespace

TEST_F(ResultatsNaturels, EclairementExterieurDuCiel) {
    struct Cas {
        const char* texte;
        int resultat;
        double eclairement;
    } cas[] = {{"0\n", -1, 800}, {"", -1, 800}, {"ciel\n", -1, 800}, {"-5", -1, 800}, {"12500 7\n", 1, 12500}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        m_Projet->SetEclairementExterieurCiel(800);   // an earlier run's never makes a broken file pass
        EXPECT_EQ(LireEclairementExterieurCiel(*m_Projet, Ecrire("EclExt_H_ciel.dat", c.texte)), c.resultat);
        EXPECT_EQ(m_Projet->GetEclairementExterieurCiel(), c.eclairement);
    }
    EXPECT_EQ(LireEclairementExterieurCiel(*m_Projet, m_Dossier.Texte() + "/absent.dat"), -1);
}

TEST_F(ResultatsNaturels, ChaqueComposanteSurSesGrillesEtRienQuandLeFichierEstRefuse) {
    // The natural Surface.dat and the walk agree on the records, openings last.
    const std::string surface = m_Dossier.Texte() + "/Surface.dat";
    ASSERT_EQ(EcrireSurfacesNaturel(*m_Projet, surface), 1);
    int n = 0, r = 0;
    const auto enregistrements = LireEnregistrementsSurface(LireFichierTest(surface), n, r);
    std::size_t e = 0;
    for (const PlaceEclairage& place : m_Parcours) {
        long long valeurs = 0;
        for (int k = 0; k < place.NbEnregistrements() && e < enregistrements.size(); ++k, ++e) {
            valeurs += static_cast<long long>(enregistrements[e].NX) * enregistrements[e].NY;
            EXPECT_EQ(enregistrements[e].Role == 3, place.Section == SectionEclairage::SourcesNaturelles) << e;
        }
        EXPECT_EQ(valeurs, place.NbValeurs());
    }
    EXPECT_EQ(e, enregistrements.size());

    // The sky, then the direct sun: each value lands on its own place's grid of its component.
    auto code = [](int composante, int i) { return 1e6 * (composante + 1) + 1e4 * (i + 1); };
    for (int composante : {RESULTAT_CIEL, RESULTAT_SOLEIL_DIRECT}) {
        ASSERT_EQ(LireEclairementsNaturels(*m_Projet, Ecrire("Eclair.dat", Fichier([&](int i, long long k) {
                                                                 return code(composante, i) + static_cast<double>(k);
                                                             })),
                                           composante, CARTO_CALCULEE),
                  1);
    }
    for (std::size_t i = 0; i < m_Parcours.size(); ++i) {
        const PlaceEclairage& place = m_Parcours[i];
        for (int composante : {RESULTAT_CIEL, RESULTAT_SOLEIL_DIRECT}) {
            const CNiveauxEclairage* grille = place.Grille(composante);
            ASSERT_NE(grille, nullptr) << i;
            const double v = grille->GetEclairement(0, 0);
            if (v == 0) continue;   // under an opening only
            EXPECT_GE(v, code(composante, static_cast<int>(i))) << i;
            EXPECT_LT(v, code(composante, static_cast<int>(i) + 1)) << i;
        }
    }

    // A direct-sun file one value short, or with a word at its end: no layer of any component moves.
    const std::vector<std::vector<float>> avant = CouchesNaturelles(*m_Projet);
    const std::string complet = Fichier([](int, long long) { return 5.0; });
    for (const std::string& texte : {complet.substr(0, complet.rfind('5')), complet + " soleil"}) {
        EXPECT_EQ(LireEclairementsNaturels(*m_Projet, Ecrire("EclairSoleil.dat", texte), RESULTAT_SOLEIL_DIRECT,
                                           CARTO_CALCULEE),
                  -1);
        EXPECT_EQ(LireEclairementsNaturels(*m_Projet, Ecrire("EclairSoleil.dat", texte), RESULTAT_SOLEIL_DIRECT,
                                           kNatureEclairementSaisi),
                  -1);
        EXPECT_TRUE(CouchesNaturelles(*m_Projet) == avant);
    }
    EXPECT_EQ(LireEclairementsNaturels(*m_Projet, Ecrire("EclairSoleil.dat", complet), RESULTAT_FACTEUR_LUMIERE_JOUR,
                                       CARTO_CALCULEE),
              -1)
        << "the daylight factor is computed, not read";
}

TEST_F(ResultatsNaturels, FacteurDeLumiereDuJour) {
    // Work plane 0 is horizontal, work plane 1 vertical.
    ASSERT_TRUE(Cellule(0)->EstHorizontal());
    ASSERT_FALSE(Cellule(1)->EstHorizontal());
    m_Projet->SetEclairementExterieurCiel(10000);
    EXPECT_EQ(CalculerFacteurLumiereDuJour(*m_Projet, false, false), -1) << "no sky grid yet";
    EXPECT_EQ(Cellule(0)->GetNiveauxEclairageNaturel(RESULTAT_FACTEUR_LUMIERE_JOUR), nullptr);

    ASSERT_EQ(LireEclairementsNaturels(*m_Projet, Ecrire("EclairCiel.dat", Fichier([](int, long long) { return 250.0; })),
                                       RESULTAT_CIEL, CARTO_CALCULEE),
              1);
    ASSERT_EQ(CalculerFacteurLumiereDuJour(*m_Projet, false, false), 1);
    const CNiveauxEclairage* facteur = Cellule(0)->GetNiveauxEclairageNaturel(RESULTAT_FACTEUR_LUMIERE_JOUR);
    ASSERT_NE(facteur, nullptr);
    EXPECT_FLOAT_EQ(facteur->GetEclairement(2, 3), 2.5);
    EXPECT_EQ(Cellule(1)->GetNiveauxEclairageNaturel(RESULTAT_FACTEUR_LUMIERE_JOUR), nullptr);
    // The add flag sums the factors of several result sets.
    ASSERT_EQ(CalculerFacteurLumiereDuJour(*m_Projet, false, true), 1);
    EXPECT_FLOAT_EQ(facteur->GetEclairement(2, 3), 5);
    // An entered sky layer with no level gives no factor, not a huge negative one.
    ASSERT_EQ(CalculerFacteurLumiereDuJour(*m_Projet, true, false), 1);
    EXPECT_EQ(facteur->GetEclairementSaisi(2, 3), ECLAIREMENT_NON_DEFINI);

    m_Projet->SetEclairementExterieurCiel(0);
    EXPECT_EQ(CalculerFacteurLumiereDuJour(*m_Projet, false, false), -1);
    EXPECT_FLOAT_EQ(facteur->GetEclairement(2, 3), 5);
}

// Entered sky levels that encode the place and the cell, in every cell, those under the openings
// of the room planes included (they came back empty).
TEST_F(ResultatsNaturels, UneCarteNaturelleSaisieSeRelitCelluleParCellule) {
    ASSERT_EQ(LireEclairementsNaturels(*m_Projet, Ecrire("Ciel.dat", Fichier([](int, long long) { return 1.0; })),
                                       RESULTAT_CIEL, CARTO_CALCULEE),
              1);
    std::size_t horsPieces = 0;
    for (const PlaceEclairage& place : m_Parcours) horsPieces += CellulesHorsPieces(place).size();
    EXPECT_EQ(horsPieces, 26u);
    for (std::size_t i = 0; i < m_Parcours.size(); ++i) {
        CNiveauxEclairage* grille = m_Parcours[i].Grille(RESULTAT_CIEL);
        for (int l = 0; l < m_Parcours[i].NX; ++l)
            for (int c = 0; c < m_Parcours[i].NY; ++c) grille->SetEclairementSaisi(l, c, 1000.0 * (i + 1) + 10 * l + c);
    }
    const std::vector<std::vector<float>> saisies = CouchesNaturelles(*m_Projet);
    const std::string chemin = m_Dossier.Texte() + "/saisie.dat";
    ASSERT_EQ(EcrireEclairementsNaturels(*m_Projet, chemin, RESULTAT_CIEL), 1);
    for (std::size_t i = 0; i < m_Parcours.size(); ++i) {
        CNiveauxEclairage* grille = m_Parcours[i].Grille(RESULTAT_CIEL);
        for (int l = 0; l < m_Parcours[i].NX; ++l)
            for (int c = 0; c < m_Parcours[i].NY; ++c) grille->SetEclairementSaisi(l, c, ECLAIREMENT_NON_DEFINI);
    }
    ASSERT_EQ(LireEclairementsNaturels(*m_Projet, chemin, RESULTAT_CIEL, kNatureEclairementSaisi), 1);
    EXPECT_TRUE(CouchesNaturelles(*m_Projet) == saisies);
    EXPECT_EQ(EcrireEclairementsNaturels(*m_Projet, chemin, 4), -1);
}

TEST_F(ResultatsNaturels, LeMoteurCalculeLEchantillonEtSesResultatsSeLisent) {
#ifndef HALVANE_LUMEX32
    GTEST_SKIP() << "the lighting engine is not built";
#else
    const std::filesystem::path dossier = m_Dossier.Chemin();
    ASSERT_EQ(EcrireSurfacesNaturel(*m_Projet, (dossier / "Surface.dat").string()), 1);
    ASSERT_EQ(EcrireSurfacesExterieures(*m_Projet, (dossier / "Surface_exterieur.dat").string()), 1);
    ASSERT_EQ(EcrireNaturel(*m_Projet, (dossier / "Naturel.dat").string()), 1);
    ASSERT_EQ(EcrireDiversEclairage(*m_Projet, (dossier / "Divers.dat").string(), m_Projet->GetNbIntervallesC(), true,
                                    m_Projet->GetNbPassages(), m_Projet->GetNbIntervallesGamma()),
              1);
    ASSERT_EQ(ExecuterLumex32Essai(dossier), 0) << LireFichierTest((dossier / "calcul.log").string());
    ASSERT_EQ(LireEclairementExterieurCiel(*m_Projet, (dossier / "EclExt_H_ciel.dat").string()), 1);
    EXPECT_GT(m_Projet->GetEclairementExterieurCiel(), 0);
    const char* fichiers[] = {"EclairCiel.dat", "EclairSoleil.dat", "EclairSoleil_ind.dat"};
    for (int composante = 0; composante < 3; ++composante)
        ASSERT_EQ(LireEclairementsNaturels(*m_Projet, (dossier / fichiers[composante]).string(), composante, CARTO_CALCULEE), 1)
            << fichiers[composante];
    ASSERT_EQ(CalculerFacteurLumiereDuJour(*m_Projet, false, false), 1);
    const CNiveauxEclairage* facteur = Cellule(0)->GetNiveauxEclairageNaturel(RESULTAT_FACTEUR_LUMIERE_JOUR);
    ASSERT_NE(facteur, nullptr);
    // The 9 x 7 desk-height plane from (0.5, 0.5) along x then y: column c lies c + 1 m from the
    // south wall and its windows. Every cell gets daylight, and it falls away from the windows.
    for (float v : facteur->GetCouche()) {
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_GT(v, 0);
    }
    auto moyenneColonne = [&](int c) {
        double somme = 0;
        for (int r = 0; r < 9; ++r) somme += facteur->GetEclairement(r, c);
        return somme / 9;
    };
    EXPECT_GT(moyenneColonne(0), 2 * moyenneColonne(6));
    EXPECT_GT(moyenneColonne(1), moyenneColonne(5));
    if (const char* garder = std::getenv("HALVANE_GARDER_RESULTATS_NATURELS"))
        for (const char* nom : {"EclExt_H_ciel.dat", "EclairCiel.dat", "EclairSoleil.dat", "EclairSoleil_ind.dat"})
            std::filesystem::copy_file(dossier / nom, std::filesystem::path(garder) / nom,
                                       std::filesystem::copy_options::overwrite_existing);
#endif
}
