/*
 * Checks the rectangular and circular light sources against a real project: their text record, the
 * geometry of a turned source, the drawing, moves, copies and the domain in which they count. A
 * record names its photometric volume by text such as vp1, and reading turns that name back into a
 * pointer by way of the current project. The fixture therefore keeps one project current, holding
 * one volume, for the whole of each test. The drawing test also relies on the global drawing
 * database and view scale, which it sets up and puts back itself.
 */
#include "model/eclairage/CSourceEclairage.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "EnregistrementTestOutils.h"
#include "core/DessinCAO.h"
#include "model/projet/CProjet.h"
#include "model/eclairage/CVolumePhotometrique.h"
#include "support/ModeleTest.h"

namespace {

// The open project holds one photometric volume, vp1, for the sources to name.
class SourceEclairage : public EtatPropreTest {
protected:
    // The project has to be current before a record naming a volume can be read. The two
    // assertions pin the number and the name on which the records below depend: number 1 gives the
    // name vp1.
    void SetUp() override {
        m_Projet = std::make_unique<CProjet>(0);
        m_Courant.emplace(m_Projet.get());
        auto volume = std::make_unique<CVolumePhotometrique>();
        volume->SetNumero(1);
        // The raw pointer is taken before the move, because the unique_ptr is null afterwards. It
        // serves for identity checks and must not be deleted here.
        m_Volume = volume.get();
        ASSERT_EQ(m_Projet->AjouterVolumePhotometrique(std::move(volume)), 1);
        ASSERT_EQ(m_Volume->GetNom(), "vp1");
    }
    void TearDown() override {
        // The guard refers to the project, so it is released while the project still exists. The
        // base class cleans up last, once neither is left.
        m_Courant.reset();
        m_Projet.reset();
        EtatPropreTest::TearDown();
    }

    // Takes the length before the width, while the record stores the width first. Whatever is not
    // passed here, such as the number, rotations, flux and volume, keeps its constructed value.
    static CSourceEclairageRectangulaire Rectangle(double x, double y, double z, double longueur, double largeur) {
        CSourceEclairageRectangulaire s;
        s.SetPosition(x, y, z);
        s.SetLongueur(longueur);
        s.SetLargeur(largeur);
        return s;
    }

    std::unique_ptr<CProjet> m_Projet;
    std::optional<CProjetCourantGarde> m_Courant;   // after the project, so that it goes first
    // Borrowed from m_Projet, so it is valid only until TearDown destroys the project.
    CVolumePhotometrique* m_Volume = nullptr;
};

// Compares the written text with a literal, then reads it back and writes it again, so a field
// lost or swapped in either direction changes the bytes.
TEST_F(SourceEclairage, EnregistrementsReluOctetPourOctet) {
    CSourceEclairageCirculaire disque;
    disque.SetNumeroEntite(4);
    disque.SetLibelle("Plafonnier");
    disque.SetPosition(1.5, 2, 3);
    disque.SetRx(10);
    disque.SetRy(20);
    // Has more digits than the record keeps: it is written as 33.333333. Rewriting is still
    // identical, because the rounded value read back prints the same six decimals.
    disque.SetRz(33.3333333);
    disque.SetFlux(1200);
    disque.SetInverseOrientation(true);
    disque.SetVolumePhotometrique(m_Volume);
    disque.SetRayon(0.25);
    const std::string texteDisque = TexteEcrit(disque);
    EXPECT_EQ(texteDisque,
              "soec4\tPlafonnier\t1.500000\t2.000000\t3.000000\t10.000000\t20.000000\t33.333333\t1200.000000\t0\t1\t"
              "vp1\t0.250000\t\n");
    EXPECT_EQ(RelireEtReecrire<CSourceEclairageCirculaire>(texteDisque, 4), texteDisque);
    CSourceEclairageCirculaire disqueRelu;
    ASSERT_EQ(LireTexte(disqueRelu, texteDisque), 1);
    // The record holds only the name vp1, so equal pointers prove that reading found the project's
    // own volume and did not build another one.
    EXPECT_EQ(disqueRelu.GetVolumePhotometrique(), m_Volume);
    EXPECT_TRUE(disqueRelu.GetInverseOrientation());

    // An Io.cos source: no volume, a blank in its place; the width comes before the length.
    CSourceEclairageRectangulaire reglette = Rectangle(0, 0, 2.5, 1.2, 0.3);
    reglette.SetNumeroEntite(1);
    // This flag is the 1 just after the flux in the expected text; the 0 that follows it is the
    // inverted orientation. In the disc's record above, the same two fields read 0 and 1.
    reglette.SetIoCos(true);
    const std::string texteReglette = TexteEcrit(reglette);
    EXPECT_EQ(texteReglette,
              "soer1\t \t0.000000\t0.000000\t2.500000\t0.000000\t0.000000\t0.000000\t0.000000\t1\t0\t \t0.300000\t"
              "1.200000\t\n");
    EXPECT_EQ(RelireEtReecrire<CSourceEclairageRectangulaire>(texteReglette, 1), texteReglette);
    CSourceEclairageRectangulaire regletteRelue;
    // The volume is set beforehand so that the null checked below can only come from the reading,
    // which has to clear an old volume when the field is blank.
    regletteRelue.SetVolumePhotometrique(m_Volume);
    ASSERT_EQ(LireTexte(regletteRelue, texteReglette), 1);
    EXPECT_EQ(regletteRelue.GetVolumePhotometrique(), nullptr);
    EXPECT_TRUE(regletteRelue.GetIoCos());
}

// A refused record must leave the source as it was. Each text carries the label S, so finding the
// label "avant" afterwards shows that nothing was stored before the failure was noticed.
TEST_F(SourceEclairage, VolumeIntrouvableRefuse) {
    // The fields up to the inverted orientation are valid and shared, so each case differs only in
    // what follows: the volume name and the radius.
    const std::string debut = "soec1\tS\t0\t0\t3\t0\t0\t0\t1000\t0\t0\t";
    struct Cas { const char* nom; std::string texte; bool avecProjet; };
    const Cas cas[] = {
        {"aucun volume de ce numero", debut + "vp7\t0.3\t\n", true},
        {"un nom d'une autre sorte", debut + "pre1\t0.3\t\n", true},
        {"sans projet courant", debut + "vp1\t0.3\t\n", false},
        {"rayon manquant", debut + "vp1\t\n", true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Replaces the fixture's current project for one turn of the loop. With null, even vp1,
        // which does exist in m_Projet, cannot be looked up.
        const CProjetCourantGarde courant(c.avecProjet ? m_Projet.get() : nullptr);
        CSourceEclairageCirculaire s;
        s.SetLibelle("avant");
        EXPECT_EQ(LireTexte(s, c.texte), -1);
        EXPECT_EQ(s.GetLibelle(), "avant");
        EXPECT_EQ(s.GetVolumePhotometrique(), nullptr);
    }
}

// The corners start at minus half the length and minus half the width, then go round the outline.
// Rz is applied before Rx: the first corner lies at (-1, -0.5, 0) from the centre, Rz 90 takes it
// to (0.5, -1, 0), and Rx 90 then to (0.5, 0, -1), which is (5.5, 5, 2) in the room. In the other
// order it would end at (5, 4, 2.5).
TEST_F(SourceEclairage, SommetsSelonLOrientation) {
    using Coins = std::array<CPoint3D, 4>;
    struct Cas { const char* nom; double rx, rz; Coins attendus; };
    const Cas cas[] = {
        {"a plat", 0, 0, {{{4, 4.5, 3}, {6, 4.5, 3}, {6, 5.5, 3}, {4, 5.5, 3}}}},
        {"Rz 90: la longueur suit Y", 0, 90, {{{5.5, 4, 3}, {5.5, 6, 3}, {4.5, 6, 3}, {4.5, 4, 3}}}},
        {"Rx 90 apres Rz 90: la longueur suit Z", 90, 90, {{{5.5, 5, 2}, {5.5, 5, 4}, {4.5, 5, 4}, {4.5, 5, 2}}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CSourceEclairageRectangulaire s = Rectangle(5, 5, 3, 2, 1);
        s.SetRx(c.rx);
        s.SetRz(c.rz);
        Coins coins;
        ASSERT_EQ(s.CalculerSommets(coins), 1);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(coins[k], c.attendus[k]) << k;
    }

    // No position or rotation is set, so the disc lies flat at the origin and its box has no
    // height.
    CSourceEclairageCirculaire disque;
    disque.SetRayon(0.5);
    CPoint3D min, max;
    ASSERT_EQ(disque.GetBoiteEnglobante(min, max), 1);
    EXPECT_EQ(min, CPoint3D(-0.5, -0.5, 0));
    EXPECT_EQ(max, CPoint3D(0.5, 0.5, 0));
}

TEST_F(SourceEclairage, DessinCAO) {
    CSourceEclairageRectangulaire s = Rectangle(5, 5, 3, 2, 1);
    s.SetNumeroEntite(1);
    EXPECT_EQ(s.Dessiner(), 1);   // no drawing database: nothing to do
    EXPECT_EQ(s.GetEntiteDessin(), kCadAucun);

    CreerBaseDessin();
    ASSERT_NE(BaseDessin, nullptr);
    EchelleVue = 35;
    // The same source is drawn twice without erasing it in between, so the second turn also
    // exercises the replacement of an existing drawing, counted after the loop.
    for (const bool inverse : {false, true}) {
        SCOPED_TRACE(inverse ? "inversee" : "vers le bas");
        s.SetInverseOrientation(inverse);
        ASSERT_EQ(s.Dessiner(), 1);
        EXPECT_EQ(BaseDessin->CalqueEntite(s.GetEntiteDessin()), "L_SOURCE");
        EXPECT_EQ(BaseDessin->Entite(s.GetEntiteDessin())->Si<CadInsertion>()->NomBloc, "soer1");
        EXPECT_EQ(BaseDessin->CalqueEntite(s.GetLabels()[kVue3D]), "L_LABEL_SOURCE_3D");

        const CadBloc* bloc = BaseDessin->Entite(s.GetBloc())->Si<CadBloc>();
        ASSERT_NE(bloc, nullptr);
        // Members are fetched by index below, so their order matters: the outline, the normal,
        // then the diagonals.
        ASSERT_EQ(bloc->Membres.size(), 4u);
        const CadPolyligne* contour = BaseDessin->Entite(bloc->Membres[0])->Si<CadPolyligne>();
        ASSERT_NE(contour, nullptr);
        EXPECT_TRUE(contour->Fermee());
        EXPECT_EQ(contour->Points.size(), 4u);
        const CadLigne* normale = BaseDessin->Entite(bloc->Membres[1])->Si<CadLigne>();
        ASSERT_NE(normale, nullptr);
        EXPECT_EQ(normale->P1, (CadPoint3D{5, 5, 3}));
        // The normal is 0.75 long. It ends at 3 - 0.75 = 2.25 for a source facing down and at 3 +
        // 0.75 = 3.75 for an inverted one.
        EXPECT_EQ(normale->P2, (CadPoint3D{5, 5, inverse ? 3.75 : 2.25}));   // (1 + 2) x 0.25 from the centre
        const CadLigne* diagonale = BaseDessin->Entite(bloc->Membres[2])->Si<CadLigne>();
        ASSERT_NE(diagonale, nullptr);
        // The diagonal joins the first and third corners, in the order given by CalculerSommets.
        EXPECT_EQ(diagonale->P1, (CadPoint3D{4, 4.5, 3}));
        EXPECT_EQ(diagonale->P2, (CadPoint3D{6, 5.5, 3}));
    }
    // Drawing again replaced the first drawing: one insert on the layer.
    EXPECT_EQ(BaseDessin->EntitesDuCalque("L_SOURCE").size(), 1u);

    DetruireBaseDessin();
    EchelleVue = 0;
    // The source still carries handles obtained from the database just destroyed, so it is told to
    // drop them before it goes out of scope.
    s.OublierDessin();
}

TEST_F(SourceEclairage, TransformerDeplaceLaPositionSeulement) {
    CSourceEclairageRectangulaire s = Rectangle(1, 0, 2, 2, 1);
    s.SetRz(15);
    s.SetFlux(800);
    const double quartDeTour[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    const double translation[3] = {1, 0, 0};
    // The translation is applied first, then the matrix, read row by row: (1, 0, 2) becomes (2, 0,
    // 2), then (0, 2, 2). Turning first would give (1, 1, 2).
    s.Transformer(quartDeTour, translation, CPoint3D(0, 0, 0));
    EXPECT_EQ(s.GetPosition(), CPoint3D(0, 2, 2));
    // The quarter turn is not added to Rz: only the position follows the move.
    EXPECT_EQ(s.GetRz(), 15);
    EXPECT_EQ(s.GetLongueur(), 2);
    EXPECT_EQ(s.GetLargeur(), 1);
    EXPECT_EQ(s.GetFlux(), 800);
}

// A copy gets number 0, not that of its model, while the volume pointer is shared and not
// duplicated. Cloner returns the base type, so the dynamic_cast also checks that the concrete
// class is kept.
TEST_F(SourceEclairage, ClonerDonneLeNumeroZeroEtPartageLeVolume) {
    CSourceEclairageCirculaire disque;
    disque.SetNumeroEntite(5);
    disque.SetRayon(0.4);
    disque.SetVolumePhotometrique(m_Volume);
    CSourceEclairageRectangulaire reglette = Rectangle(1, 2, 3, 1.2, 0.3);
    reglette.SetNumeroEntite(6);
    reglette.SetVolumePhotometrique(m_Volume);

    const std::unique_ptr<CEntiteGraphique> copieDisque = disque.Cloner();
    const auto* d = dynamic_cast<const CSourceEclairageCirculaire*>(copieDisque.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetNumeroEntite(), 0);
    EXPECT_EQ(d->GetVolumePhotometrique(), m_Volume);
    EXPECT_EQ(d->GetRayon(), 0.4);

    const std::unique_ptr<CEntiteGraphique> copieReglette = reglette.Cloner();
    const auto* r = dynamic_cast<const CSourceEclairageRectangulaire*>(copieReglette.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetNumeroEntite(), 0);
    EXPECT_EQ(r->GetVolumePhotometrique(), m_Volume);
    EXPECT_EQ(r->GetPosition(), CPoint3D(1, 2, 3));
    EXPECT_EQ(r->GetLongueur(), 1.2);
}

// A light source takes part in lighting projects only: the acoustic engine inputs leave it out.
TEST_F(SourceEclairage, CalculableEnEclairageSeulement) {
    const CSourceEclairageRectangulaire s = Rectangle(1, 2, 3, 1.2, 0.3);
    struct Cas { const char* nom; Domaine domaine; bool calculable; };
    const Cas cas[] = {
        {"projet acoustique", DOMAINE_ACOUSTIQUE, false},
        {"projet d'eclairage", DOMAINE_ECLAIRAGE, true},
        {"domaine pas encore choisi", DOMAINE_AUCUN, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The source holds no domain of its own: the same constant object changes its answer with
        // the domain of the current project.
        m_Projet->SetDomaine(c.domaine);
        EXPECT_EQ(s.EstCalculable(), c.calculable);
    }
}

}  // namespace
