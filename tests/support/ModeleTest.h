#pragma once
// What the model tests share: the model's part of the process state, a project made current for
// the length of a test, a check that a project is unchanged, a record written to text and read
// back as the project reader does, and a readable point in failure messages.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "model/acoustique/CBdd.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/groupes/CGroupeProfileCercle.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CEntite.h"
#include "model/geometrie/CPoint.h"
#include "model/projet/CProjet.h"
#include "support/EtatProcessusTest.h"

inline void PrintTo(const CPoint3D& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ", " << p.z << ")"; }

// The frame a picker gives: origin at corner 0 of the plane's reference rectangle, X towards
// corner 1, Y towards corner 3.
inline RepereLocal RepereDuPlan(const CPlan& plan) {
    CCoinsPlan c;
    EXPECT_EQ(plan.GetRectangleRepere(c), 1);
    RepereLocal r;
    r.Origine = c[0];
    const double dx[3] = {c[1].x - c[0].x, c[1].y - c[0].y, c[1].z - c[0].z};
    const double dy[3] = {c[3].x - c[0].x, c[3].y - c[0].y, c[3].z - c[0].z};
    std::copy(dx, dx + 3, r.DirectionX);
    std::copy(dy, dy + 3, r.DirectionY);
    return r;   // SetRepereLocal normalises the directions
}

// A new rectangle L x H at (x, y) in the frame of the support's reference rectangle (RepereDuPlan).
// The caller hands it to a project or frees it.
inline CPlanSurfaceRectangulaire* SurfaceRectangulaireSur(CPlan* support, double x, double y, double l, double h) {
    auto* surface = new CPlanSurfaceRectangulaire;
    surface->SetPlanSupport(support);
    surface->SetRepereLocal(RepereDuPlan(*support));
    surface->SetX(x);
    surface->SetY(y);
    surface->SetLongueur(l);
    surface->SetHauteur(h);
    surface->CalculerSommets();
    return surface;
}

// A new obstacle volume a x b x c with its corner at `origine`, faces built. The caller hands it
// to a project or frees it.
inline CGroupeVolume* VolumeBoite(CPoint3D origine, double a = 1, double b = 1, double c = 1) {
    auto* volume = new CGroupeVolume;
    volume->SetDimensions(a, b, c);
    volume->SetOrigine(origine);
    EXPECT_EQ(volume->ConstruireFaces(), 1);
    return volume;
}

// A new skylight of that kind whose 2 x 1 m opening lies at (x, y) of the ceiling of a room, in
// the frame from `origine` along +x and -y: the ceiling's corner (0, W, H), (0, 8, 3) for a
// 10 x 8 x 3 m room. Its heights and faces are the caller's.
template <class T>
T* PuitsSousPlafond(CPlanDuLocal* plafond, double x, double y, CPoint3D origine = {0, 8, 3}) {
    auto* puits = new T;
    puits->SetPlanDuLocal(plafond);
    puits->SetOrigineRepere(origine);
    puits->SetDirectionX(1, 0, 0);
    puits->SetDirectionY(0, -1, 0);
    puits->SetX(x);
    puits->SetY(y);
    puits->SetLongueur(2);
    puits->SetHauteur(1);
    return puits;
}

// A new circle profile on `support` (radius 0.3, four facets 0.2 high) centred at (0.5, 0.5) in
// the frame of `origine` and the unit directions x and y. The caller hands it to a project or
// frees it.
inline CGroupeProfileCercle* CercleSur(CPlan* support, CPoint3D origine, CPoint3D x, CPoint3D y) {
    auto* profile = new CGroupeProfileCercle;
    profile->SetPlanSupport(support);
    profile->SetDirectionX(x);
    profile->SetDirectionY(y);
    profile->SetOrigine(origine);
    profile->SetCentre(0.5, 0.5);
    profile->SetRayon(0.3);
    profile->SetNombreFacettes(4);
    profile->SetHauteur(0.2);
    profile->SetOrientationRepere(1);
    EXPECT_EQ(profile->ConstruireFacettes(), 1);
    return profile;
}

// A new source of that type at the position, added to the project, which owns it.
inline CSourceAcoustique* AjouterSource(CProjet& projet, CTypeSourceAcoustique* type, CPoint3D position) {
    auto* source = new CSourceAcoustique;
    source->SetPosition(position);
    source->SetTypeSource(type);
    EXPECT_EQ(projet.AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(source)), 1);
    return source;
}

// The model's part of the process state: no current project (the previous one given back
// after), every entity counter at 0, the receiver cell sizes at their defaults and no reference
// database read, before and after the test.
inline const bool kEtatModeleAjoute = CEtatProcessusTest::AjouterPartie([] {
    auto propre = [] {
        for (int indice = 0; indice < kNbIndexProjets; ++indice) RemettreCompteursAZero(indice);
        CCelluleAcoustique::InitialiserDiametres();
        CBdd::Liberer();
    };
    // Shared, as the restoring function must be copyable.
    auto sansProjet = std::make_shared<CProjetCourantGarde>(nullptr);
    propre();
    return std::function<void()>([sansProjet, propre]() mutable {
        propre();
        sansProjet.reset();
    });
});

// Process state made clean for each test (CEtatProcessusTest, the model's part included): from
// the fixture's construction, so that its members may use the state's scripted services, to
// TearDown, so that what the fixture owns goes once the state is clean again.
class EtatPropreTest : public ::testing::Test {
protected:
    EtatPropreTest() { m_Etat.emplace(); }
    void TearDown() override { m_Etat.reset(); }

    std::optional<CEtatProcessusTest> m_Etat;
};

// A project of row 0, current while the test runs. SetUp calls Configurer before the project is
// made current; the process state is made clean before and after (EtatPropreTest). The project
// itself goes with the fixture, once the state is clean again.
class ProjetCourantTest : public EtatPropreTest {
protected:
    void SetUp() override {
        m_Projet = std::make_unique<CProjet>(0);
        Configurer(*m_Projet);
        m_Courant.emplace(m_Projet.get());
    }
    // The domain, analysis and calculation type a fixture wants; the base leaves the defaults.
    virtual void Configurer(CProjet& /*projet*/) {}

    std::unique_ptr<CProjet> m_Projet;
    std::optional<CProjetCourantGarde> m_Courant;   // after the project, so that it goes first
};

// A project of row 0 made current on first need, of the domain asked; it goes before the state
// is made clean again, while its drawing database still exists.
class ProjetALaDemandeTest : public EtatPropreTest {
protected:
    void TearDown() override {
        OublierProjet();
        EtatPropreTest::TearDown();
    }
    CProjet& Projet(Domaine domaine) {
        if (!m_Projet) {
            m_Projet = std::make_unique<CProjet>(0);
            m_Courant.emplace(m_Projet.get());
        }
        m_Projet->SetDomaine(domaine);
        return *m_Projet;
    }
    // No current project again, and the project gone; the next Projet makes a new one.
    void OublierProjet() {
        m_Courant.reset();
        m_Projet.reset();
    }

    std::unique_ptr<CProjet> m_Projet;
    std::optional<CProjetCourantGarde> m_Courant;   // after the project, so that it goes first
};

// A current acoustic project.
class ProjetAcoustiqueTest : public ProjetCourantTest {
protected:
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

// A current acoustic project whose building is a 10 x 5 x 4 box.
class ProjetBoiteTest : public ProjetAcoustiqueTest {
protected:
    void SetUp() override {
        ProjetAcoustiqueTest::SetUp();
        m_Projet->SetBatiment(std::make_unique<CBatimentCubique>(10, 5, 4));
    }
};

// ProjetBoiteTest with one acoustic property, pra1, for the planes a test builds.
class ProjetBoiteProprieteTest : public ProjetBoiteTest {
protected:
    void SetUp() override {
        ProjetBoiteTest::SetUp();
        m_Acoustique = new CProprieteAcoustique;
        m_Acoustique->SetNumero(1);
        ASSERT_EQ(m_Projet->AjouterProprieteAcoustique(std::unique_ptr<CProprieteAcoustique>(m_Acoustique)), 1);
    }

    CProprieteAcoustique* m_Acoustique = nullptr;   // owned by the project
};

// The bytes of the project file, as Sauver writes them (through the same writer, into memory, so
// that the disk is left alone). Writing clears the project's modified flag, as a save does: a test
// that checks the flag reads it first.
inline std::string OctetsProjet(CProjet& projet) { return EnTexte(projet); }

// The entity records of the project file, without the header and its time stamps: two
// projects that give the same text hold the same entities with the same links.
inline std::string Enregistrements(CProjet& projet) {
    const std::string octets = OctetsProjet(projet);
    return octets.substr(octets.find('\n') + 1);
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

// Remembers the project's file bytes and how many modifications it has counted; Inchange
// compares them with the bytes written now, naming the first line that differs, and asks that
// nothing marked the project modified (the time stamps written show that only when a second
// passes).
class CProjetInchange {
public:
    explicit CProjetInchange(CProjet& projet)
        : m_Projet(projet), m_Avant(OctetsProjet(projet)), m_Modifications(projet.GetNombreModifications()) {}

    ::testing::AssertionResult Inchange() const {
        if (m_Projet.GetNombreModifications() != m_Modifications)
            return ::testing::AssertionFailure() << "the project was marked modified "
                                                 << m_Projet.GetNombreModifications() - m_Modifications << " time(s)";
        const std::string apres = OctetsProjet(m_Projet);
        if (apres == m_Avant) return ::testing::AssertionSuccess();
        size_t debut = 0, ligne = 1;
        for (size_t i = 0; i < std::min(apres.size(), m_Avant.size()) && apres[i] == m_Avant[i]; ++i)
            if (apres[i] == '\n') {
                debut = i + 1;
                ++ligne;
            }
        auto extrait = [debut](const std::string& s) { return s.substr(debut, s.find('\n', debut) - debut); };
        return ::testing::AssertionFailure() << "the project file changed at line " << ligne << ":\n  before: "
                                             << extrait(m_Avant) << "\n  after:  " << extrait(apres);
    }

private:
    CProjet& m_Projet;
    std::string m_Avant;
    uint64_t m_Modifications;
};
