// Windows: their vertices and sun shade, azimuths, the source grid they draw, face highlights,
// their records (alone and through a project saved and opened again) and the records refused.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "EnregistrementTestOutils.h"
#include "GeometrieTestOutils.h"
#include "cad/CadEntite.h"
#include "core/DessinCAO.h"
#include "model/eclairage/CLocalisation.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/projet/CProjet.h"
#include "support/FichiersTest.h"
#include "support/ModeleTest.h"
#include "support/ProjetEssai.h"

namespace {

// A window of L x H at (x, y) in a frame of origin (0, 0, 0) with those directions, on `support`.
std::unique_ptr<CPlanSurfaceRectangulaireFenetre> Fenetre(CPlan* support, CPoint3D dx, CPoint3D dy, double x,
                                                          double y, double l, double h, double casquette = 0) {
    // The window belongs to the caller and is in no project list until a test adds it.
    auto f = std::make_unique<CPlanSurfaceRectangulaireFenetre>();
    f->SetPlanSupport(support);
    f->SetDirectionX(dx.x, dx.y, dx.z);
    f->SetDirectionY(dy.x, dy.y, dy.z);
    f->SetX(x);
    f->SetY(y);
    f->SetLongueur(l);
    f->SetHauteur(h);
    f->SetLongueurCasquette(casquette);
    // Comes last because it builds the vertices and the shade from the fields set above; a depth
    // of 0 gives no shade.
    f->MettreAJour();
    return f;
}

// Adds two optical properties to the box project, so that a window and its shade can carry
// different ones and a mix-up of the two links shows.
class FenetreTest : public ProjetBoiteProprieteTest {
protected:
    void SetUp() override {
        // Must run first: it provides m_Projet, which the loop below fills.
        ProjetBoiteProprieteTest::SetUp();
        for (int k = 0; k < 2; ++k) {
            m_Optiques[k] = new CProprieteEclairage;
            // Records name a property by its number, so these two are written pre1 and pre2.
            m_Optiques[k]->SetNumero(k + 1);
            ASSERT_EQ(m_Projet->AjouterProprieteEclairage(std::unique_ptr<CProprieteEclairage>(m_Optiques[k])), 1);
        }
    }
    // The wall y = 0 of the box, written ploc1 in the records.
    CPlanDuLocal* Mur() const { return m_Projet->GetBatiment()->GetPlanDuLocal(kPlanMurY0); }
    // The wall window of the sun-shade case: X along +x, Y up, at (1, 1), 2 x 1.5.
    std::unique_ptr<CPlanSurfaceRectangulaireFenetre> FenetreMur(double casquette) const {
        return Fenetre(Mur(), {1, 0, 0}, {0, 0, 1}, 1, 1, 2, 1.5, casquette);
    }

    // Owned by the project; kept here to compare links by address.
    CProprieteEclairage* m_Optiques[2] = {};
};

TEST_F(FenetreTest, SommetsEtPareSoleil) {
    auto f = FenetreMur(0.6);
    EXPECT_EQ(f->GetTypeEntite(), TYPE_PLAN_SURFACE_RECTANGULAIRE_FENETRE);
    EXPECT_EQ(f->GetPlanDuLocal(), Mur());
    // Position (1, 1) and size 2 x 1.5 give x from 1 to 3 and z from 1 to 2.5, in the plane y = 0
    // of the wall.
    AttendreSommets(*f, {{1, 0, 1}, {3, 0, 1}, {3, 0, 2.5}, {1, 0, 2.5}});
    // The shade leaves the top edge along (0, 1, 0), the opposite of X x Y.
    ASSERT_NE(f->GetCasquette(), nullptr);
    AttendreSommets(*f->GetCasquette(), {{3, 0, 2.5}, {3, 0.6, 2.5}, {1, 0.6, 2.5}, {1, 0, 2.5}});
    f->SetProprieteCasquette(m_Optiques[1]);
    EXPECT_EQ(f->GetProprieteCasquette(), m_Optiques[1]);

    // Moving keeps the shade on the top edge and its property.
    ASSERT_EQ(f->Translater2D(0.5, 0), 1);
    AttendreSommets(*f->GetCasquette(), {{3.5, 0, 2.5}, {3.5, 0.6, 2.5}, {1.5, 0.6, 2.5}, {1.5, 0, 2.5}});
    EXPECT_EQ(f->GetProprieteCasquette(), m_Optiques[1]);

    // A copy carries counts, depth and the shade's property, and no number.
    f->SetNbSourcesX(3);
    f->SetNbSourcesY(2);
    // Set so that the 0 found on the copy is a real reset.
    f->SetNumeroEntite(4);
    auto copie = f->Cloner();
    auto* c = dynamic_cast<CPlanSurfaceRectangulaireFenetre*>(copie.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetNumeroEntite(), 0);
    EXPECT_EQ(c->GetNbSourcesX(), 3);
    EXPECT_EQ(c->GetNbSourcesY(), 2);
    // The copy has a shade object of its own; sharing one would tie the two windows together.
    EXPECT_NE(c->GetCasquette(), f->GetCasquette());
    EXPECT_EQ(c->GetProprieteCasquette(), m_Optiques[1]);
    AttendreSommets(*c->GetCasquette(), f->GetCasquette()->GetSommets());

    // Depth back to 0: no shade, its property reads null and cannot be set.
    f->SetLongueurCasquette(0);
    // The new depth takes effect here, when the shade is rebuilt.
    f->MettreAJour();
    EXPECT_EQ(f->GetCasquette(), nullptr);
    EXPECT_EQ(f->GetProprieteCasquette(), nullptr);
    f->SetProprieteCasquette(m_Optiques[0]);
    EXPECT_EQ(f->GetProprieteCasquette(), nullptr);
}

TEST_F(FenetreTest, Azimuts) {
    struct Cas {
        const char* nom;
        double orientation;   // < 0: no site location
        CPoint3D normale;     // the window's outward direction, horizontal; (0, 0, 0) for a roof window
        // In degrees, 180 minus the angle of the normal counted from +x towards +y, plus the
        // orientation, brought back into 0 to 360. For +x at orientation 300: 180 - 0 + 300 = 480,
        // hence 120. For -y at orientation 30: 180 - 270 + 30 = -60, hence 300.
        double azimut;
    };
    const Cas cas[] = {
        {"+x", 0, {1, 0, 0}, 180},
        {"-x", 0, {-1, 0, 0}, 0},
        {"+y", 0, {0, 1, 0}, 90},
        {"-y", 0, {0, -1, 0}, 270},
        {"+x, orientation 300", 300, {1, 0, 0}, 120},
        {"-y, orientation 30", 30, {0, -1, 0}, 300},
        {"+x, orientation 30", 30, {1, 0, 0}, 210},
        {"-y, no location", -1, {0, -1, 0}, 270},
        {"horizontal", 45, {0, 0, 0}, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // A project of its own for each row, handed to the function as an argument, so the
        // fixture's project plays no part in the result.
        CProjet projet(1);
        // Without a location the result equals that of orientation 0: 270 for -y in both rows.
        if (c.orientation >= 0) {
            auto localisation = std::make_unique<CLocalisation>();
            localisation->SetOrientationBatiment(c.orientation);
            projet.SetLocalisation(std::move(localisation));
        }
        // The normal is Y x X: with Y up, X = n x Y gives n back.
        const CPoint3D n = c.normale;
        // A horizontal window needs its own frame, because a zero normal would give a zero X
        // direction. For n = (1, 0, 0), X is (0, -1, 0) and Y x X = (0, 0, 1) x (0, -1, 0) = (1,
        // 0, 0).
        auto f = n.x == 0 && n.y == 0 ? Fenetre(nullptr, {1, 0, 0}, {0, 1, 0}, 0, 0, 2, 1)
                                      : Fenetre(nullptr, {n.y, -n.x, 0}, {0, 0, 1}, 0, 0, 2, 1);
        EXPECT_NEAR(CalculerAzimutFenetre(*f, &projet), c.azimut, 1e-9);
    }
}

// The lines of the window's block, and what lies on the natural-source layers.
class FenetreDessinTest : public FenetreTest {
protected:
    void SetUp() override {
        FenetreTest::SetUp();
        // Made after the project and destroyed before it in TearDown.
        CreerBaseDessin();
        ASSERT_NE(BaseDessin, nullptr);
        EchelleVue = 10;
    }
    void TearDown() override {
        // The window goes first, while the database is still there, because its destruction
        // removes its block from it.
        m_Fenetre.reset();
        DetruireBaseDessin();
        FenetreTest::TearDown();
    }
    // The block bears the window's name. A missing block counts as 0 lines, which no row of the
    // table expects.
    size_t LignesDuBloc() const {
        const CadEntite* bloc = BaseDessin->Bloc(m_Fenetre->GetNom());
        return bloc ? bloc->Si<CadBloc>()->Membres.size() : 0;
    }
    // A member and not a local, so that TearDown can release it before the database even when an
    // assertion ends the test early.
    std::unique_ptr<CPlanSurfaceRectangulaireFenetre> m_Fenetre;
};

TEST_F(FenetreDessinTest, GrilleDesSourcesSelonLeDomaine) {
    struct Cas {
        const char* nom;
        Domaine domaine;
        int nx, ny;
        double casquette;
        // In lighting, nx + 1 lines one way and ny + 1 the other: 3 x 2 sources give 4 + 3 = 7,
        // and a shade adds 3. An acoustic project or counts of 0 leave the outline, 2 + 2, and the
        // acoustic row with a depth of 0.6 shows that the shade adds nothing there.
        size_t lignes;
    };
    const Cas cas[] = {
        {"eclairage 3 x 2", DOMAINE_ECLAIRAGE, 3, 2, 0, 4 + 3},
        {"eclairage 3 x 2 avec pare-soleil", DOMAINE_ECLAIRAGE, 3, 2, 0.6, 4 + 3 + 3},
        {"acoustique 5 x 2", DOMAINE_ACOUSTIQUE, 5, 2, 0.6, 2 + 2},
        {"acoustique 2 x 5", DOMAINE_ACOUSTIQUE, 2, 5, 0, 2 + 2},
        {"aucune source: le contour", DOMAINE_ECLAIRAGE, 0, 0, 0, 2 + 2},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        m_Projet->SetDomaine(c.domaine);
        m_Fenetre = FenetreMur(c.casquette);
        m_Fenetre->SetNbSourcesX(c.nx);
        m_Fenetre->SetNbSourcesY(c.ny);
        // Gives the block the name plsrf1, looked up again once the window is gone.
        m_Fenetre->SetNumeroEntite(1);
        ASSERT_EQ(m_Fenetre->Dessiner(), 1);
        EXPECT_EQ(LignesDuBloc(), c.lignes);
        // The window's handle designates the insertion of the block; the lines themselves are
        // members of the block.
        const CadEntite* insertion = BaseDessin->Entite(m_Fenetre->GetEntiteDessin());
        ASSERT_NE(insertion, nullptr);
        EXPECT_EQ(insertion->Calque, "L_SOURCE_NAT");
        // Destroying the window must take the block away too, otherwise the next row would find
        // one of the same name already in place.
        m_Fenetre.reset();
        EXPECT_EQ(BaseDessin->Bloc("plsrf1"), nullptr);
    }
}

TEST_F(FenetreDessinTest, SurbrillancesDesFacesEtDuPareSoleil) {
    m_Projet->SetDomaine(DOMAINE_ECLAIRAGE);
    m_Fenetre = FenetreMur(0.6);
    m_Fenetre->SetNumeroEntite(1);
    ASSERT_EQ(m_Fenetre->Dessiner(), 1);
    // Taken once the window is drawn, so that the later differences count highlights alone.
    const size_t avant = BaseDessin->NombreEntites();
    // Faces 0 and 1 are the two sides of the window, 2 is the shade.
    for (int face = 0; face < 3; ++face) {
        SCOPED_TRACE(face);
        EXPECT_EQ(m_Fenetre->Selectionner(face), 0);
        const CadEntite* contour = BaseDessin->Entite(m_Fenetre->GetSurbrillance(face));
        ASSERT_NE(contour, nullptr);
        EXPECT_EQ(contour->Calque, "L_SELECTION");
    }
    // Face 0 of the wall window looks to +y: its highlight floats EchelleVue / 50 that way.
    const CadHandle face0 = m_Fenetre->GetSurbrillance(0);
    m_Fenetre->Selectionner(0);   // shown already: nothing more
    EXPECT_EQ(m_Fenetre->GetSurbrillance(0), face0);
    EXPECT_EQ(BaseDessin->NombreEntites(), avant + 3);
    // Removes one highlight and leaves the others in place.
    m_Fenetre->Deselectionner(1);
    EXPECT_EQ(m_Fenetre->GetSurbrillance(1), kCadAucun);
    EXPECT_NE(m_Fenetre->GetSurbrillance(2), kCadAucun);
    // -1 stands for all the faces, including face 1, which is already cleared.
    m_Fenetre->Deselectionner(-1);
    for (int face = 0; face < 3; ++face) EXPECT_EQ(m_Fenetre->GetSurbrillance(face), kCadAucun);
    EXPECT_EQ(BaseDessin->NombreEntites(), avant);
}

TEST_F(FenetreTest, EnregistrementRelu) {
    struct Cas {
        const char* nom;
        double casquette;
        // What follows the links of the window: its shade depth, and for a depth other than 0 the
        // shade's own links, here no acoustic one and one lighting one, pre2.
        const char* queue;
    };
    const Cas cas[] = {
        {"sans pare-soleil", 0, "0.000000\t\n"},
        {"avec pare-soleil", 0.6, "0.600000\t0\t1\tpre2\t\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        auto f = FenetreMur(c.casquette);
        f->SetNbSourcesX(3);
        f->SetNbSourcesY(2);
        f->SetProprieteAcoustique(m_Acoustique, 0);
        f->SetProprieteEclairage(m_Optiques[0], 0);
        // Has no effect in the row without a shade, so both rows can share these calls.
        f->SetProprieteCasquette(m_Optiques[1]);
        f->SetNumeroEntite(7);
        const std::string texte = TexteEcrit(*f);
        // Name, support, origin, X and Y directions, orientation, position, size, source counts 3
        // and 2, then one acoustic and one lighting link.
        EXPECT_EQ(texte,
                  "plsrf7\tploc1\t0.000000\t0.000000\t0.000000\t1.000000\t0.000000\t0.000000\t0.000000\t0.000000\t"
                  "1.000000\t1\t1.000000\t1.000000\t2.000000\t1.500000\t3\t2\t1\tpra1\t1\tpre1\t" +
                      std::string(c.queue));
        CPlanSurfaceRectangulaireFenetre relu;
        ASSERT_EQ(LireTexte(relu, texte), 1);
        EXPECT_EQ(relu.GetNbSourcesX(), 3);
        EXPECT_EQ(relu.GetProprieteEclairage(0), m_Optiques[0]);
        EXPECT_EQ(relu.GetProprieteCasquette(), c.casquette != 0 ? m_Optiques[1] : nullptr);
        // The text written after reading must equal the first one byte for byte.
        EXPECT_EQ(RelireEtReecrire<CPlanSurfaceRectangulaireFenetre>(texte, 7), texte);
    }
}

TEST_F(FenetreTest, EnregistrementsRefuses) {
    // Stops after the height, so each row adds the source counts, the link counts and the depth.
    const std::string debut =
        "plsrf7\tploc1\t0.0\t0.0\t0.0\t1.0\t0.0\t0.0\t0.0\t0.0\t1.0\t1\t1.0\t1.0\t2.0\t1.5\t";
    struct Cas {
        const char* nom;
        std::string texte;
    };
    // A depth of 0.6 calls for the shade's link counts, so a record that ends there is cut short.
    // The row with the unknown support spells out its whole record, as the fault lies before the
    // end of debut.
    const Cas cas[] = {
        {"sources X negatives", debut + "-1\t2\t0\t0\t0.0\t\n"},
        {"sources Y negatives", debut + "3\t-2\t0\t0\t0.0\t\n"},
        {"pare-soleil sans ses liens", debut + "3\t2\t0\t0\t0.6\t\n"},
        {"support inconnu", "plsrf7\tploc99\t0\t0\t0\t1\t0\t0\t0\t0\t1\t1\t1\t1\t2\t1.5\t3\t2\t0\t0\t0\t\n"},
        {"profondeur illisible", debut + "3\t2\t0\t0\tx\t\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CPlanSurfaceRectangulaireFenetre f;
        EXPECT_EQ(LireTexte(f, c.texte), -1);
        // Most rows name a valid support, ploc1; it must still be null, since a refused record
        // leaves nothing behind.
        EXPECT_EQ(f.GetPlanSupport(), nullptr);
        EXPECT_EQ(f.GetCasquette(), nullptr);
    }
    // A count of 0 is a window drawn by its outline.
    CPlanSurfaceRectangulaireFenetre f;
    EXPECT_EQ(LireTexte(f, debut + "0\t0\t0\t0\t0.0\t\n"), 1);
}

TEST_F(FenetreTest, ProjetSauveEtRouvert) {
    QTemporaryDir dossier;
    const std::string premier = dossier.path().toStdString() + "/premier.hvn";
    const std::string second = dossier.path().toStdString() + "/second.hvn";
    m_Projet->SetDomaine(DOMAINE_ECLAIRAGE);
    auto f = FenetreMur(0.6);
    f->SetNbSourcesX(3);
    f->SetNbSourcesY(2);
    f->SetProprieteEclairage(m_Optiques[0], 1);
    f->SetProprieteCasquette(m_Optiques[1]);
    // Ownership passes to the project, which also numbers the window: the second one added is
    // called plsrf2.
    ASSERT_EQ(m_Projet->AjouterFenetre(std::move(f)), 1);
    ASSERT_EQ(m_Projet->AjouterFenetre(FenetreMur(0)), 1);
    ASSERT_EQ(m_Projet->GetNbFenetres(), 2);
    EXPECT_EQ(m_Projet->GetFenetre(1)->GetNom(), "plsrf2");
    ASSERT_EQ(m_Projet->Sauver(premier), 1);

    std::unique_ptr<CProjet> relu;
    std::string erreur;
    int ligne = 0;
    ASSERT_EQ(CProjet::ChargerNouveau(premier, relu, erreur, ligne), 1) << erreur;
    // Declared after relu, so it is destroyed first and does not outlast the project it refers to.
    const CProjetCourantGarde courant(relu.get());
    ASSERT_EQ(relu->GetNbFenetres(), 2);
    // Windows have a list of their own and do not count as surfaces.
    EXPECT_EQ(relu->GetNbSurfaces(), 0);
    const CPlanSurfaceRectangulaireFenetre* r = relu->GetFenetre(0);
    EXPECT_EQ(r->GetPlanDuLocal(), relu->GetBatiment()->GetPlanDuLocal(kPlanMurY0));
    EXPECT_EQ(r->GetNbSourcesX(), 3);
    EXPECT_EQ(r->GetNbSourcesY(), 2);
    // The links must lead to the properties of the reopened project, not to those of the fixture.
    EXPECT_EQ(r->GetProprieteEclairage(1), relu->GetProprieteEclairage(0));
    EXPECT_EQ(r->GetProprieteCasquette(), relu->GetProprieteEclairage(1));
    // Numbers start at 1 and indices at 0, so number 2 is the window at index 1.
    EXPECT_EQ(relu->ChercherEntite("plsrf", 2), relu->GetFenetre(1));
    std::vector<CPlanSurfaceRectangulaireFenetre*> liste;
    relu->GetListeFenetres(liste);
    EXPECT_EQ(liste.size(), 2u);
    ASSERT_EQ(relu->Sauver(second), 1);
    // Equal bytes show that saving, opening and saving again lose and reorder nothing.
    EXPECT_EQ(LireFichierTest(second), LireFichierTest(premier));

    // The shade's material is in use; removing the window frees it.
    EXPECT_TRUE(relu->ProprieteEclairageUtilisee(1));
    // The remaining window was built without a shade, so nothing refers to the second property any
    // more.
    EXPECT_EQ(relu->SupprimerEntite(relu->GetFenetre(0)), 1);
    EXPECT_FALSE(relu->ProprieteEclairageUtilisee(1));
    EXPECT_EQ(relu->GetNbFenetres(), 1);
}

// A window in an exported group comes back into the windows list of the project that imports it.
TEST_F(FenetreTest, GroupeExporteEtImporte) {
    QTemporaryDir dossier;
    const std::string chemin = dossier.path().toStdString() + "/groupe.grp";
    m_Projet->SetDomaine(DOMAINE_ECLAIRAGE);
    auto f = FenetreMur(0.6);
    f->SetNbSourcesX(3);
    f->SetNbSourcesY(2);
    f->SetProprieteCasquette(m_Optiques[1]);
    // Taken before the move below, which empties f; the group refers to the window by address
    // while the project owns it.
    CPlanSurfaceRectangulaireFenetre* fenetre = f.get();
    ASSERT_EQ(m_Projet->AjouterFenetre(std::move(f)), 1);
    auto groupe = std::make_unique<CGroupeDissociable>();
    groupe->AjouterEntite(fenetre);
    ASSERT_EQ(m_Projet->AjouterGroupeDissociable(std::move(groupe)), 1);
    ASSERT_EQ(m_Projet->SauverGroupe(chemin, 0), 1);
    // The leading newline ties the match to the start of a line, so the window has a full record
    // of its own in the group file.
    EXPECT_NE(LireFichierTest(chemin).find("\nplsrf1\tploc1\t"), std::string::npos);

    // The receiving project needs a box as well, because the record names its support ploc1, and
    // it starts without an optical property.
    const auto autre = ProjetEssai(DOMAINE_ECLAIRAGE).Boite().Construire();
    const CProjetCourantGarde courant(autre.get());
    // Holds what was read until IntegrerGroupeImporte moves it into the project; importing alone
    // does not fill the project's lists.
    CGroupeLibre importe;
    std::string erreur;
    int ligne = 0;
    ASSERT_EQ(autre->ImporterGroupe(chemin, importe, erreur, ligne), 1) << erreur;
    ASSERT_EQ(autre->IntegrerGroupeImporte(std::move(importe)), 1);
    ASSERT_EQ(autre->GetNbFenetres(), 1);
    EXPECT_EQ(autre->GetNbSurfaces(), 0);
    const CPlanSurfaceRectangulaireFenetre* r = autre->GetFenetre(0);
    // ploc1 is resolved in the receiving project, so the window stands on that project's wall.
    EXPECT_EQ(r->GetPlanDuLocal(), autre->GetBatiment()->GetPlanDuLocal(kPlanMurY0));
    EXPECT_EQ(r->GetNbSourcesX(), 3);
    // The shade's material came along: the only optical property of the project now.
    ASSERT_EQ(autre->GetNbProprietesEclairage(), 1);
    EXPECT_EQ(r->GetProprieteCasquette(), autre->GetProprieteEclairage(0));
}

}  // namespace
