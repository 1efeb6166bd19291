// The artificial-lighting results read back into the model's grids: every value lands on the
// grid of the record it came from, maps combine by their kind, a refused file changes nothing,
// and an entered map written and read back comes back cell for cell.
#include "calculation/ResultatsEclairage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "EclairageTest.h"
#include "calculation/SurfacesEclairage.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/eclairage/NiveauxCartographie.h"
#include "model/geometrie/CPlan.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"

namespace {

// Every grid of the walk as it stands: which grid, both layers, and the project's map kind.
struct EtatGrilles {
    std::vector<const CNiveauxEclairage*> Grilles;
    std::vector<std::vector<float>> Calcules, Saisis;
    int Nature = 0;
    bool operator==(const EtatGrilles&) const = default;
};

EtatGrilles EtatEclairage(const CProjet& projet) {
    EtatGrilles etat;
    for (const PlaceEclairage& place : ParcourirEclairageArtificiel(projet)) {
        const CNiveauxEclairage* grille = place.Grille();
        etat.Grilles.push_back(grille);
        etat.Calcules.push_back(grille ? grille->GetCouche() : std::vector<float>());
        etat.Saisis.push_back(grille ? grille->GetCoucheSaisie() : std::vector<float>());
    }
    etat.Nature = projet.GetNatureCartographie();
    return etat;
}

class ResultatsEclairageEchantillon : public EchantillonEclairageTest {
protected:
    ResultatsEclairageEchantillon() : EchantillonEclairageTest(false) {}
    using EchantillonEclairageTest::Ecrire;
    // The text written as the results file.
    std::string Ecrire(const std::string& texte) { return Ecrire("Eclairmt.dat", texte); }
};

// The code of place i: far apart, so that a mean of its own values never reaches another's.
double Code(int i) { return 10000.0 * (i + 1); }

std::size_t NbCellules(const PlaceEclairage& place) { return static_cast<std::size_t>(place.NX) * place.NY; }

}  // namespace

TEST_F(ResultatsEclairageEchantillon, ChaqueGrilleNeRecoitQueLesValeursDeSesEnregistrements) {
    // The surface file and the walk agree on the records.
    const std::string surface = m_Dossier.Texte() + "/Surface.dat";
    ASSERT_EQ(EcrireSurfacesEclairage(*m_Projet, surface), 1);
    int n = 0, r = 0;
    const auto enregistrements = LireEnregistrementsSurface(LireFichierTest(surface), n, r);
    std::size_t e = 0;
    for (const PlaceEclairage& place : m_Parcours) {
        long long valeurs = 0;
        for (int k = 0; k < place.NbEnregistrements() && e < enregistrements.size(); ++k, ++e)
            valeurs += static_cast<long long>(enregistrements[e].NX) * enregistrements[e].NY;
        EXPECT_EQ(valeurs, place.NbValeurs());
    }
    EXPECT_EQ(e, enregistrements.size());

    ASSERT_EQ(LireEclairements(*m_Projet, Ecrire(Fichier([](int i, long long k) { return Code(i) + k; })), CARTO_CALCULEE), 1);
    bool faceArriereEcran = false, cote0Paroi = false, planCoupe = false;
    for (std::size_t i = 0; i < m_Parcours.size(); ++i) {
        const PlaceEclairage& place = m_Parcours[i];
        SCOPED_TRACE(i);
        const CNiveauxEclairage* grille = place.Grille();
        ASSERT_NE(grille, nullptr);
        int zeros = 0;
        for (int l = 0; l < place.NX; ++l) {
            for (int c = 0; c < place.NY; ++c) {
                const double v = grille->GetEclairement(l, c);
                // Whole records land cell for cell, side 0 of a wall from its last row, and a
                // screen face without openings in plain row order, whichever face it is.
                const bool entier = place.Lecture != LectureGrille::ParPieces ||
                                    (place.Section == SectionEclairage::Ecrans && place.Pieces.size() == 1);
                const int ligne = place.Lecture == LectureGrille::RangsInverses ? place.NX - 1 - l : l;
                if (entier) {
                    ASSERT_EQ(v, Code(static_cast<int>(i)) + ligne * place.NY + c) << l << ", " << c;
                } else if (v == 0) {
                    ++zeros;   // under an opening only
                } else {
                    ASSERT_GE(v, Code(static_cast<int>(i)));
                    ASSERT_LT(v, Code(static_cast<int>(i) + 1));
                }
            }
        }
        faceArriereEcran |= place.Section == SectionEclairage::Ecrans && place.Face == 1;
        cote0Paroi |= place.Lecture == LectureGrille::RangsInverses;
        // A room plane around an opening: 0 in the cells only the opening covers.
        planCoupe |= place.Section == SectionEclairage::PlansDuLocal && zeros > 0;
        EXPECT_LT(zeros, place.NX * place.NY / 2);
    }
    EXPECT_TRUE(faceArriereEcran && cote0Paroi && planCoupe);
}

TEST_F(ResultatsEclairageEchantillon, UnFichierRefuseNeChangeAucuneGrille) {
    const std::string juste = Fichier([](int, long long) { return 1; });
    ASSERT_EQ(LireEclairements(*m_Projet, Ecrire(juste + "\n\n"), CARTO_IMPORTEE), 1) << "blank lines may follow";
    ASSERT_EQ(LireEclairements(*m_Projet, Ecrire(Fichier([](int i, long long) { return i + 2; })), CARTO_CALCULEE), 1);
    const EtatGrilles avant = EtatEclairage(*m_Projet);
    const std::string refuses[] = {juste + "7\n", juste + "fin\n", juste.substr(0, juste.rfind('1')),
                                   "nan " + juste.substr(2), ""};
    for (const std::string& texte : refuses) {
        for (int nature = 0; nature <= kNatureEclairementSaisi; ++nature) {
            SCOPED_TRACE(nature);
            EXPECT_EQ(LireEclairements(*m_Projet, Ecrire(texte), nature), -1);
            EXPECT_TRUE(EtatEclairage(*m_Projet) == avant);
        }
    }
    // A relative difference to a level of 2 that no float holds.
    EXPECT_EQ(LireEclairements(*m_Projet, Ecrire(Fichier([](int, long long) { return -3e38; })), CARTO_DIFFERENCE_RELATIVE), -1);
    EXPECT_TRUE(EtatEclairage(*m_Projet) == avant);
    EXPECT_EQ(LireEclairements(*m_Projet, Ecrire(juste), 6), -1);
    EXPECT_EQ(LireEclairements(*m_Projet, m_Dossier.Texte() + "/absent.dat", CARTO_CALCULEE), -1);
    EXPECT_TRUE(EtatEclairage(*m_Projet) == avant);
}

// The cells under the room plane's window can be typed, but no piece cell reached them: they came
// back empty. They are written after the pieces, and a file written without them still reads.
TEST_F(ResultatsEclairageEchantillon, UneCarteSaisieEcriteEtRelueRevientCelluleParCellule) {
    ASSERT_EQ(LireEclairements(*m_Projet, Ecrire(Fichier([](int, long long) { return 1; })), CARTO_CALCULEE), 1);
    std::size_t horsPieces = 0;
    for (const PlaceEclairage& place : m_Parcours) horsPieces += CellulesHorsPieces(place).size();
    EXPECT_EQ(horsPieces, 8u);
    const std::string chemin = m_Dossier.Texte() + "/saisie.dat";
    for (const bool videsAussi : {false, true}) {
        SCOPED_TRACE(videsAussi ? "some cells left empty" : "every cell typed");
        for (std::size_t i = 0; i < m_Parcours.size(); ++i) {
            CNiveauxEclairage* grille = m_Parcours[i].Grille();
            for (int l = 0; l < grille->GetNbX(); ++l)
                for (int c = 0; c < grille->GetNbY(); ++c) {
                    const bool saisi = !videsAussi || (l + c) % 5 != 0;
                    grille->SetEclairementSaisi(l, c, saisi ? 100.0 * i + 7.25 * l + c + 0.5 : ECLAIREMENT_NON_DEFINI);
                }
        }
        const EtatGrilles avant = EtatEclairage(*m_Projet);
        ASSERT_EQ(EcrireEclairements(*m_Projet, chemin), 1);
        for (const PlaceEclairage& place : m_Parcours) ReinitialiserCouche(*place.Grille(), true, place.NX, place.NY);
        ASSERT_FALSE(EtatEclairage(*m_Projet) == avant);
        ASSERT_EQ(LireEclairements(*m_Projet, chemin, kNatureEclairementSaisi), 1);
        EXPECT_TRUE(EtatEclairage(*m_Projet) == avant);
    }

    // A file of the pieces alone: the cells under the window stay empty.
    ASSERT_EQ(LireEclairements(*m_Projet, Ecrire(Fichier([](int, long long) { return 42; })), kNatureEclairementSaisi), 1);
    for (const PlaceEclairage& place : m_Parcours) {
        const std::vector<std::size_t> vides = CellulesHorsPieces(place);
        for (std::size_t k = 0; k < NbCellules(place); ++k)
            EXPECT_EQ(place.Grille()->GetCoucheSaisie()[k],
                      std::count(vides.begin(), vides.end(), k) ? ECLAIREMENT_NON_DEFINI : 42);
    }
    EXPECT_EQ(EcrireEclairements(*m_Projet, m_Dossier.Texte() + "/absent/saisie.dat"), -1);
}

TEST_F(ResultatsEclairageEchantillon, UneEntiteSansGrilleEnRecoitUneRempliePlainement) {
    // A sum into nothing is the values themselves; an entered map fills the entered layer.
    ASSERT_EQ(LireEclairements(*m_Projet, Ecrire(Fichier([](int, long long) { return 3; })), CARTO_SOMME), 1);
    const CNiveauxEclairage* plan = m_Parcours[0].Grille();
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->GetEclairement(0, 0), 3);
    EXPECT_EQ(m_Projet->GetNatureCartographie(), CARTO_SOMME);

    auto projet = OuvrirEchantillonEclairage();
    const CProjetCourantGarde courant(projet.get());
    ASSERT_EQ(LireEclairements(*projet, Ecrire(Fichier([](int, long long) { return 3; })), kNatureEclairementSaisi), 1);
    const CNiveauxEclairage* saisi = projet->GetCelluleEclairage(0)->GetNiveauxEclairage();
    ASSERT_NE(saisi, nullptr);
    EXPECT_EQ(saisi->GetEclairementSaisi(2, 3), 3);
    EXPECT_EQ(saisi->GetEclairement(2, 3), 0);
    EXPECT_EQ(projet->GetNatureCartographie(), CARTO_CALCULEE) << "an entered map leaves the kind";
}

namespace {

// A lighting project whose one work plane has 1 x 4 cells.
class ResultatsEclairagePlanDeTravail : public ProjetEclairageTest {
protected:
    void SetUp() override {
        ProjetEclairageTest::SetUp();
        m_Projet->SetBatiment(nullptr);
        m_Cellule = new CCelluleEclairage;
        m_Cellule->SetPoint2(4, 0, 0);
        m_Cellule->SetPoint3(0, 1, 0);
        m_Cellule->SetNbX(1);
        m_Cellule->SetNbY(4);
        ASSERT_EQ(m_Projet->AjouterCelluleEclairage(std::unique_ptr<CCelluleEclairage>(m_Cellule)), 1);
    }
    int Lire(const std::string& texte, int nature) {
        const std::string chemin = m_Dossier.Texte() + "/Eclairmt.dat";
        std::ofstream(chemin, std::ios::binary) << texte;
        return LireEclairements(*m_Projet, chemin, nature);
    }
    std::vector<double> Couche(bool saisi) const {
        std::vector<double> valeurs;
        const CNiveauxEclairage* grille = m_Cellule->GetNiveauxEclairage();
        for (int l = 0; l < grille->GetNbX(); ++l)
            for (int c = 0; c < grille->GetNbY(); ++c)
                valeurs.push_back(saisi ? grille->GetEclairementSaisi(l, c) : grille->GetEclairement(l, c));
        return valeurs;
    }

    CCelluleEclairage* m_Cellule = nullptr;   // owned by the project
    CDossierTemporaire m_Dossier;
};

}  // namespace

TEST_F(ResultatsEclairagePlanDeTravail, CombinaisonParNature) {
    const double N = ECLAIREMENT_NON_DEFINI;
    struct Cas {
        int nature;
        std::vector<double> calcule, saisi;
    } cas[] = {
        {CARTO_SOMME, {14, N, 55, 3}, {N, N, N, N}},
        {CARTO_DIFFERENCE, {6, N, 45, -3}, {N, N, N, N}},
        {CARTO_DIFFERENCE_RELATIVE, {60, N, 90, 0}, {N, N, N, N}},
        {CARTO_IMPORTEE, {4, N, 5, 3}, {N, N, N, N}},
        {CARTO_CALCULEE, {4, N, 5, 3}, {N, N, N, N}},
        {kNatureEclairementSaisi, {10, 0, 50, 0}, {4, N, 5, 3}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nature);
        ASSERT_EQ(Lire("10 0 50 0", CARTO_CALCULEE), 1);
        ReinitialiserCouche(*m_Cellule->GetNiveauxEclairage(), true, 1, 4);
        ASSERT_EQ(Lire("4 -9999 5 3\n\n", c.nature), 1);
        EXPECT_EQ(Couche(false), c.calcule);
        EXPECT_EQ(Couche(true), c.saisi);
        EXPECT_EQ(m_Projet->GetNatureCartographie(), c.nature == kNatureEclairementSaisi ? CARTO_CALCULEE : c.nature);
    }
}

TEST_F(ResultatsEclairagePlanDeTravail, UneGrilleAgrandieApresCoupLaisseLesValeursEnTrop) {
    ASSERT_EQ(Lire("1 2 3 4", CARTO_CALCULEE), 1);
    m_Cellule->SetNbX(2);
    EXPECT_EQ(Lire("1 2 3 4", CARTO_CALCULEE), -1) << "the file must hold the new count";
    ASSERT_EQ(Lire("5 6 7 8 9 10 11 12", CARTO_CALCULEE), 1);
    EXPECT_EQ(Couche(false), (std::vector<double>{5, 6, 7, 8}));
}
