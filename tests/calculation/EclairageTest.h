#pragma once
// What the lighting exchange tests share: a current lighting project on a 10 x 8 x 3 m room with
// optical materials, the lit sample opened as the program opens it, either sample current with the
// walk of its places and a folder for result files, a section writer's text, and the records of a
// surface file read back into their role, shape, points and grid size.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calculation/ParcoursEclairage.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/projet/CProjet.h"
#include "support/DossierTemporaire.h"
#include "support/ModeleTest.h"

inline const std::string kEchantillonEclairage = HALVANE_SOURCES "/samples/eclairage_artificiel.hvn";
inline const std::string kEchantillonNaturel = HALVANE_SOURCES "/samples/eclairage_naturel.hvn";

// Room planes of the cubic building: walls y = 0, x = L, y = W, x = 0, then floor and ceiling.
inline constexpr int kSolEclairage = 4, kPlafondEclairage = 5;

// What a section writer prints into an open file.
template <class Ecrivain>
std::string TexteEcrit(const Ecrivain& ecrire, int* resultat = nullptr) {
    char* tampon = nullptr;
    size_t taille = 0;
    FILE* f = open_memstream(&tampon, &taille);
    const int r = ecrire(f);
    std::fclose(f);
    std::string texte(tampon, taille);
    std::free(tampon);
    if (resultat) *resultat = r;
    return texte;
}

// One record of a surface file.
struct EnregistrementSurface {
    int Role = 0, Forme = 0;
    std::vector<std::string> Points;   // the point lines as written
    int NX = 0, NY = 0;
    std::string Optique;
    int Fermeture = -1;
    std::string Azimut, Sources;   // a natural-light opening's (role 3)
};

// The header's N and R (a natural file's S is not read) and the records that follow; a malformed
// file fails the test.
inline std::vector<EnregistrementSurface> LireEnregistrementsSurface(const std::string& texte, int& n, int& r) {
    std::istringstream flux(texte);
    std::string ligne;
    std::vector<EnregistrementSurface> enregistrements;
    int zero = -1;
    std::getline(flux, ligne);
    EXPECT_EQ(std::sscanf(ligne.c_str(), "%d %d %d", &n, &r, &zero), 3) << ligne;
    std::getline(flux, ligne);
    EXPECT_EQ(ligne, "");
    while (std::getline(flux, ligne)) {
        EnregistrementSurface e;
        EXPECT_EQ(std::sscanf(ligne.c_str(), "%d %d", &e.Role, &e.Forme), 2) << ligne;
        const int nbPoints = e.Forme == 4 ? 4 : 3;
        for (int k = 0; k < nbPoints && std::getline(flux, ligne); ++k) e.Points.push_back(ligne);
        if (e.Role != 0) {
            std::getline(flux, ligne);
            EXPECT_EQ(ligne, "0");
        }
        std::getline(flux, ligne);
        EXPECT_EQ(std::sscanf(ligne.c_str(), "%d %d", &e.NX, &e.NY), 2) << ligne;
        if (e.Role != 0) {
            std::getline(flux, e.Optique);
            std::getline(flux, ligne);
            e.Fermeture = std::atoi(ligne.c_str());
        }
        if (e.Role == 3) {
            std::getline(flux, e.Azimut);
            std::getline(flux, e.Sources);
        }
        std::getline(flux, ligne);
        EXPECT_EQ(ligne, "");
        enregistrements.push_back(e);
    }
    return enregistrements;
}

// The lit sample, opened as the program opens it.
inline std::unique_ptr<CProjet> OuvrirEchantillonEclairage() {
    std::unique_ptr<CProjet> projet;
    std::string erreur;
    int ligne = 0;
    EXPECT_EQ(CProjet::ChargerNouveau(kEchantillonEclairage, projet, erreur, ligne), 1) << erreur;
    return projet;
}

// A lighting sample opened as the program opens it and current, the walk of its places (the
// natural walk for the daylit sample, else the artificial one) and a folder for the result files.
class EchantillonEclairageTest : public EtatPropreTest {
protected:
    explicit EchantillonEclairageTest(bool naturel) : m_Naturel(naturel) {}
    void SetUp() override {
        std::string erreur;
        int ligne = 0;
        ASSERT_EQ(CProjet::ChargerNouveau(m_Naturel ? kEchantillonNaturel : kEchantillonEclairage, m_Projet, erreur, ligne), 1)
            << erreur;
        m_Courant.emplace(m_Projet.get());
        m_Parcours = m_Naturel ? ParcourirEclairageNaturel(*m_Projet) : ParcourirEclairageArtificiel(*m_Projet);
    }
    void TearDown() override {
        m_Courant.reset();
        m_Projet.reset();
        EtatPropreTest::TearDown();
    }
    // The text written as the file `nom` of the folder; its path.
    std::string Ecrire(const std::string& nom, const std::string& texte) {
        const std::string chemin = m_Dossier.Texte() + "/" + nom;
        std::ofstream(chemin, std::ios::binary) << texte;
        return chemin;
    }
    // A file of the walk whose every value is valeur(place, rank), a line per place.
    template <class Valeur>
    std::string Fichier(const Valeur& valeur) {
        std::ostringstream texte;
        texte.precision(10);
        for (std::size_t i = 0; i < m_Parcours.size(); ++i) {
            for (long long k = 0; k < m_Parcours[i].NbValeurs(); ++k) texte << valeur(static_cast<int>(i), k) << ' ';
            texte << '\n';
        }
        return texte.str();
    }

    const bool m_Naturel;
    std::unique_ptr<CProjet> m_Projet;
    std::optional<CProjetCourantGarde> m_Courant;
    ParcoursEclairage m_Parcours;
    CDossierTemporaire m_Dossier;
};

// A current artificial-lighting project on a 10 x 8 x 3 m room whose planes carry m_Plâtre, the
// floor m_Beton (10 x 8 cells, 0.3 diffuse), with a steel material (2 x 2) and a fabric (4 x 2).
class ProjetEclairageTest : public ProjetCourantTest {
protected:
    void Configurer(CProjet& projet) override {
        projet.SetDomaine(DOMAINE_ECLAIRAGE);
        projet.SetTypeEclairage(ECLAIRAGE_ARTIFICIEL);
    }
    void SetUp() override {
        ProjetCourantTest::SetUp();
        m_Beton = Materiau(10, 8, 0.3, 1, 0);
        m_Platre = Materiau(6, 3, 0.7, 1, 0);
        m_Acier = Materiau(2, 2, 0.5, 0, 0);
        m_Tissu = Materiau(4, 2, 0.4, 1, 0.1);
        auto batiment = std::make_unique<CBatimentCubique>(10, 8, 3);
        for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i)
            batiment->GetPlanDuLocal(i)->SetProprieteEclairage(i == kSolEclairage ? m_Beton : m_Platre, 0);
        m_Projet->SetBatiment(std::move(batiment));
    }
    CProprieteEclairage* Materiau(int nx, int ny, double reflexion, int type, double transmission) {
        auto* m = new CProprieteEclairage;
        m->SetNumero(m_Projet->GetNbProprietesEclairage() + 1);
        m->SetNX(nx);
        m->SetNY(ny);
        m->SetReflexion(reflexion);
        m->SetTypeReflexion(static_cast<std::uint8_t>(type));
        m->SetTransmission(transmission);
        EXPECT_EQ(m_Projet->AjouterProprieteEclairage(std::unique_ptr<CProprieteEclairage>(m)), 1);
        return m;
    }
    CPlanDuLocal* Plan(int i) const { return m_Projet->GetBatiment()->GetPlanDuLocal(i); }
    // Every face of the plane takes the material.
    static void Habiller(CPlan* plan, CProprieteEclairage* m) {
        plan->SetProprieteEclairage(m, 0);
        plan->SetProprieteEclairage(m, 1);
    }

    CProprieteEclairage* m_Beton = nullptr;
    CProprieteEclairage* m_Platre = nullptr;
    CProprieteEclairage* m_Acier = nullptr;
    CProprieteEclairage* m_Tissu = nullptr;
};
