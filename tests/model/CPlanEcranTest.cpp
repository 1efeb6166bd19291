// The rectangular and circular screens: vertices and reference rectangles of each shape, when
// they count in the calculation, the rectangle's acoustic flags, transformations and copies
// with what stands on them, records, drawing, face highlights and the net area.
#include "model/geometrie/CPlanEcran.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "EnregistrementTestOutils.h"
#include "cad/CadBase.h"
#include "core/CLangue.h"
#include "core/Dessin3D.h"
#include "core/DessinCAO.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/geometrie/CPlanEcranCirculaire.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "support/ModeleTest.h"

namespace {

// Checks two screen shapes through their common base by building each from three points and
// reading back what is derived from them. The points give the vertices, and the vertices are what
// the surface, record and drawing checks compare against. The basic fixture supplies projects on
// demand and a helper that stands a small surface on a screen, while a derived fixture adds the
// drawing database. Tests share the global current project, view scale and drawing database, so
// each sets the ones it depends on before it draws or asks whether a screen counts.
CPoint3D Point(const CadPoint3D& p) { return {p.x, p.y, p.z}; }

// A vertical 4 x 3 screen in the XZ plane; face 0 looks along -Y.
const CPoint3D kP1(0, 0, 0), kP2(4, 0, 0), kP3(0, 0, 3);

class Ecran : public ProjetALaDemandeTest {
protected:

    // A 1 x 1 rectangular surface at (1, 1) in the frame of the 4 x 3 screen (origin p1, X along
    // +X, Y along +Z), attached to it.
    std::unique_ptr<CPlanSurfaceRectangulaire> SurfaceSur(CPlanEcran& ecran) {
        // The caller keeps ownership while the screen's list receives only the raw address, so the
        // returned pointer must be held for as long as the test uses the surface through the
        // screen.
        auto surface = std::make_unique<CPlanSurfaceRectangulaire>();
        surface->SetPlanSupport(&ecran);
        RepereLocal repere;
        repere.Origine = kP1;
        // Local X becomes world X and local Y becomes world Z. The local corner (1, 1) therefore
        // lands on (1, 0, 1) and the opposite corner (2, 2) on (2, 0, 2), which are the values the
        // transformation test starts from.
        repere.DirectionX[0] = 1;
        repere.DirectionY[2] = 1;
        surface->SetRepereLocal(repere);
        surface->SetX(1);
        surface->SetY(1);
        surface->SetLongueur(1);
        surface->SetHauteur(1);
        // The vertices derive from the frame, position and size set above, so this call has to
        // come after all of them.
        surface->CalculerSommets();
        ecran.AjouterSurface(surface.get());
        return surface;
    }

    // This helper and the next dereference BaseDessin without a test, so they belong in tests
    // whose fixture has created the drawing database.
    static std::string Calque(CadHandle h) { return BaseDessin->CalqueEntite(h); }
    static const CadPolyligne* Polyligne(CadHandle h) {
        const CadEntite* e = BaseDessin->Entite(h);
        return e ? e->Si<CadPolyligne>() : nullptr;
    }

};

// --- Shapes

TEST_F(Ecran, SommetsEtRectangleDeReferenceDeChaqueForme) {
    // The vertex list is sparse: a case names only the indices worth checking, while nbSommets
    // covers the total. The owning pointer makes a case impossible to copy, which is why the loop
    // below takes each one by reference.
    struct Cas {
        const char* nom;
        std::unique_ptr<CPlanEcran> ecran;
        int nbSommets;
        std::vector<std::pair<int, CPoint3D>> sommets;   // index, expected vertex
        CCoinsPlan rectangle;
    };
    // For a disc the first point is the centre, the second gives the radius and vertex 0, and the
    // third gives the direction reached a quarter turn later. Twenty vertices are 18 degrees
    // apart, so index 5 is at 90 degrees, 10 at 180 and 15 at 270. The reference rectangle is the
    // centre plus or minus the radius along both directions: centre (5, 1, 3) with radius 2 spans
    // X from 3 to 7 and Z from 1 to 5.
    Cas cas[] = {
        {"rectangle vertical", std::make_unique<CPlanEcranRectangulaire>(kP1, kP2, kP3), 4,
         {{0, {0, 0, 0}}, {1, {4, 0, 0}}, {2, {4, 0, 3}}, {3, {0, 0, 3}}},
         {CPoint3D(0, 0, 0), CPoint3D(4, 0, 0), CPoint3D(4, 0, 3), CPoint3D(0, 0, 3)}},
        {"parallelogramme: ferme en p2 + p3 - p1",
         std::make_unique<CPlanEcranRectangulaire>(CPoint3D(1, 1, 0), CPoint3D(3, 1, 0), CPoint3D(2, 2, 0)), 4,
         {{2, {4, 2, 0}}},
         {CPoint3D(1, 1, 0), CPoint3D(3, 1, 0), CPoint3D(4, 2, 0), CPoint3D(2, 2, 0)}},
        {"disque unite", std::make_unique<CPlanEcranCirculaire>(kP1, CPoint3D(1, 0, 0), CPoint3D(0, 1, 0)), 20,
         {{0, {1, 0, 0}}, {5, {0, 1, 0}}, {10, {-1, 0, 0}}, {15, {0, -1, 0}}},
         {CPoint3D(-1, -1, 0), CPoint3D(1, -1, 0), CPoint3D(1, 1, 0), CPoint3D(-1, 1, 0)}},
        {"disque vertical de rayon 2 centre en (5, 1, 3)",
         std::make_unique<CPlanEcranCirculaire>(CPoint3D(5, 1, 3), CPoint3D(7, 1, 3), CPoint3D(5, 1, 5)), 20,
         {{0, {7, 1, 3}}, {5, {5, 1, 5}}, {10, {3, 1, 3}}},
         {CPoint3D(3, 1, 1), CPoint3D(7, 1, 1), CPoint3D(7, 1, 5), CPoint3D(3, 1, 5)}},
        // A rim point on the centre has no radius: the vertices collapse onto the centre
        // instead of becoming numbers that are not numbers.
        {"disque sans rayon", std::make_unique<CPlanEcranCirculaire>(kP2, kP2, kP2), 20,
         {{0, {4, 0, 0}}, {7, {4, 0, 0}}},
         {CPoint3D(4, 0, 0), CPoint3D(4, 0, 0), CPoint3D(4, 0, 0), CPoint3D(4, 0, 0)}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The count must stop the test when it is wrong, because the next line indexes the vertex
        // array directly.
        ASSERT_EQ(c.ecran->GetNbSommets(), c.nbSommets);
        for (const auto& [i, attendu] : c.sommets) EXPECT_EQ(c.ecran->GetSommets()[i], attendu) << "vertex " << i;
        CCoinsPlan coins;
        ASSERT_EQ(c.ecran->GetRectangleRepere(coins), 1);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(coins[k], c.rectangle[k]) << "corner " << k;
        EXPECT_EQ(c.ecran->GetNbFaces(), 2);
    }

    // Defaults: the rectangle has its 4 vertices, the disc the screen base's 3 until read.
    EXPECT_EQ(CPlanEcranRectangulaire().GetNbSommets(), 4);
    EXPECT_EQ(CPlanEcranCirculaire().GetNbSommets(), 3);
    EXPECT_EQ(CPlanEcranRectangulaire().GetTypeEntite(), TYPE_PLAN_ECRAN_RECTANGULAIRE);
    EXPECT_EQ(CPlanEcranCirculaire().GetTypeEntite(), TYPE_PLAN_ECRAN_CIRCULAIRE);
}

// The defining points and the vertices are stored separately, and a setter touches only the point.
// Code that moves a point has to call ConstruireSommets before it relies on the vertices again.
TEST_F(Ecran, DefinirUnPointNeReconstruitPasLesSommets) {
    CPlanEcranRectangulaire ecran(kP1, kP2, kP3);
    ecran.SetPoint1(CPoint3D(0, 0, 1));
    CPoint3D p;
    // The getter hands the point back twice, as its return value and through its argument, so both
    // are compared.
    EXPECT_EQ(ecran.GetPoint1(p), CPoint3D(0, 0, 1));
    EXPECT_EQ(p, CPoint3D(0, 0, 1));
    EXPECT_EQ(ecran.GetSommets()[0], kP1);
    ecran.ConstruireSommets();
    EXPECT_EQ(ecran.GetSommets()[0], CPoint3D(0, 0, 1));
}

// The unit disc is probed with three small cells. The farthest corner of the first is (0.6, 0.6),
// about 0.85 from the centre, so the cell lies wholly inside. The last is centred about 1.13 away,
// yet its nearest corner (0.7, 0.7) is at 0.99: overlapping the disc slightly is not enough to be
// contained.
TEST_F(Ecran, CelluleDuDisqueStrictementDansLeCercle) {
    const CPlanEcranCirculaire disque(kP1, CPoint3D(1, 0, 0), CPoint3D(0, 1, 0));
    auto cellule = [](double x, double y) {
        // A 0.2 x 0.2 cell centred on (x, y).
        return CCoinsPlan{CPoint3D(x - 0.1, y - 0.1, 0), CPoint3D(x + 0.1, y - 0.1, 0), CPoint3D(x + 0.1, y + 0.1, 0),
                          CPoint3D(x - 0.1, y + 0.1, 0)};
    };
    EXPECT_TRUE(disque.ContientCellule(cellule(0.5, 0.5)));
    EXPECT_FALSE(disque.ContientCellule(cellule(1, 0)));   // middle on the rim
    EXPECT_FALSE(disque.ContientCellule(cellule(0.8, 0.8)));
}

// The zeros counted here are the zero components of the two side vectors p2 - p1 and p3 - p1.
// Sides (3, 4, 0) and (0, 0, 2) have three and count in acoustics; (3, 4, 0) and (-4, 3, 0) have
// two and do not. The disc's sides (1, 0, 0) and (0, 1, 0) have four and it is still refused, so
// its shape decides and not its zeros.
TEST_F(Ecran, CompteDansLeCalculSelonLeDomaineEtLaGeometrie) {
    const CPlanEcranRectangulaire oblique(kP1, CPoint3D(3, 4, 0), CPoint3D(0, 0, 2));       // three zeros
    const CPlanEcranRectangulaire incline(kP1, CPoint3D(3, 4, 0), CPoint3D(-4, 3, 0));      // two zeros
    const CPlanEcranRectangulaire penche(kP1, CPoint3D(3, 4, 0), CPoint3D(-4, 3, 2));       // one zero
    const CPlanEcranCirculaire disque(kP1, CPoint3D(1, 0, 0), CPoint3D(0, 1, 0));
    struct Cas {
        const char* nom;
        // A reference keeps the real shape behind the base type, so the call reaches the
        // rectangle's or the disc's own rule. The screens above must outlive the table.
        const CPlanEcran& ecran;
        bool acoustique, eclairage, aucun;
    };
    const Cas cas[] = {
        {"rectangle vertical a base oblique", oblique, true, true, true},
        {"rectangle horizontal a cotes obliques", incline, false, true, true},
        {"rectangle penche a base oblique", penche, false, true, true},
        {"disque", disque, false, true, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_TRUE(c.ecran.EstCalculable()) << "without a project";
        Projet(DOMAINE_ACOUSTIQUE);
        EXPECT_EQ(c.ecran.EstCalculable(), c.acoustique);
        Projet(DOMAINE_ECLAIRAGE);
        EXPECT_EQ(c.ecran.EstCalculable(), c.eclairage);
        Projet(DOMAINE_AUCUN);
        EXPECT_EQ(c.ecran.EstCalculable(), c.aucun);
        // Dropping the project lets the next case start again with none, which its first
        // expectation requires.
        OublierProjet();
    }
}

TEST_F(Ecran, DansOuHorsDuBatiment) {
    Projet(DOMAINE_ACOUSTIQUE).SetBatiment(std::make_unique<CBatimentCubique>(10, 5, 4));
    const CPlanEcranRectangulaire dedans(CPoint3D(1, 1, 0.5), CPoint3D(5, 1, 0.5), CPoint3D(1, 1, 3.5));
    // This screen is the inner one moved by 19 along X and otherwise identical, so only its
    // position from 20 to 24, beyond the building's length of 10, can change the answer.
    const CPlanEcranRectangulaire dehors(CPoint3D(20, 1, 0.5), CPoint3D(24, 1, 0.5), CPoint3D(20, 1, 3.5));
    EXPECT_TRUE(dedans.EstDansBatiment());
    EXPECT_FALSE(dedans.EstHorsBatiment());
    EXPECT_FALSE(dehors.EstDansBatiment());
    EXPECT_TRUE(dehors.EstHorsBatiment());
}

// --- Acoustic flags of the rectangle

TEST_F(Ecran, DrapeauxAcoustiquesDuRectangle) {
    // A new rectangle starts with every acoustic flag off. The two faces, the diffraction switch
    // and the four edges are then set independently of one another.
    CPlanEcranRectangulaire ecran(kP1, kP2, kP3);
    EXPECT_FALSE(ecran.GetTransmissionFace(0));
    EXPECT_FALSE(ecran.GetTransmissionFace(1));
    EXPECT_FALSE(ecran.GetDiffraction());
    EXPECT_EQ(ecran.GetNbAretesDiffractantes(), 0);

    ecran.SetTransmissionFace(1, true);
    ecran.SetDiffraction(true);
    ecran.SetAreteDiffractante(0, true);
    ecran.SetAreteDiffractante(2, true);
    // An edge number outside 0 to 3 is ignored when written and reads back as false, so the count
    // below stays at 2.
    ecran.SetAreteDiffractante(4, true);   // no such edge
    EXPECT_FALSE(ecran.GetTransmissionFace(0));
    EXPECT_TRUE(ecran.GetTransmissionFace(1));
    EXPECT_TRUE(ecran.GetDiffraction());
    EXPECT_EQ(ecran.GetNbAretesDiffractantes(), 2);
    EXPECT_FALSE(ecran.GetAreteDiffractante(4));

    // Edges run V0 -> V1 -> V2 -> V3 -> V0; another number leaves the outputs alone.
    CPoint3D debut, fin;
    ecran.GetArete(3, debut, fin);
    EXPECT_EQ(debut, CPoint3D(0, 0, 3));
    EXPECT_EQ(fin, CPoint3D(0, 0, 0));
    ecran.GetArete(1, debut, fin);
    EXPECT_EQ(debut, CPoint3D(4, 0, 0));
    EXPECT_EQ(fin, CPoint3D(4, 0, 3));
    // Both outputs still hold edge 1 from the previous call, which is why the start is expected to
    // remain (4, 0, 0).
    ecran.GetArete(4, debut, fin);
    EXPECT_EQ(debut, CPoint3D(4, 0, 0));
}

// --- Transformation and copy

TEST_F(Ecran, TransformerDeplaceLesPointsLesSommetsEtLesSurfacesPortees) {
    // Translation by (1, 0, 0), then a quarter turn about Z through the origin.
    const double M[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    // The order of the two steps matters: p1 moves to (1, 0, 0) and then turns to (0, 1, 0),
    // whereas turning first would leave it at (1, 0, 0). In the same way p2 goes from (4, 0, 0)
    // through (5, 0, 0) to (0, 5, 0).
    const double T[3] = {1, 0, 0};
    CPlanEcranRectangulaire rectangle(kP1, kP2, kP3);
    auto surface = SurfaceSur(rectangle);
    ASSERT_EQ(surface->GetSommets()[0], CPoint3D(1, 0, 1));
    rectangle.Transformer(M, T, CPoint3D());

    CPoint3D p;
    EXPECT_EQ(rectangle.GetPoint1(p), CPoint3D(0, 1, 0));
    EXPECT_EQ(rectangle.GetPoint2(p), CPoint3D(0, 5, 0));
    EXPECT_EQ(rectangle.GetPoint3(p), CPoint3D(0, 1, 3));
    ASSERT_EQ(rectangle.GetNbSommets(), 4);
    EXPECT_EQ(rectangle.GetSommets()[2], CPoint3D(0, 5, 3));
    // The surface was never transformed directly; the screen passes the movement on. Its corner
    // (1, 0, 1) shifts to (2, 0, 1) and turns to (0, 2, 1), and the opposite one goes from (2, 0,
    // 2) to (0, 3, 2).
    EXPECT_EQ(surface->GetSommets()[0], CPoint3D(0, 2, 1));
    EXPECT_EQ(surface->GetSommets()[2], CPoint3D(0, 3, 2));

    CPlanEcranCirculaire disque(kP1, CPoint3D(1, 0, 0), CPoint3D(0, 1, 0));
    const double identite[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double haut[3] = {0, 0, 2};
    disque.Transformer(identite, haut, CPoint3D());
    EXPECT_EQ(disque.GetPoint1(p), CPoint3D(0, 0, 2));
    ASSERT_EQ(disque.GetNbSommets(), 20);
    EXPECT_EQ(disque.GetSommets()[10], CPoint3D(-1, 0, 2));
}

// Both shapes go through the same loop by way of the base type, with one surface standing on each.
// The number must not be copied, while the exterior flag and the vertices must be. The originals
// are given nonzero numbers so that the 0 expected on the copy proves something.
TEST_F(Ecran, LaCopieEstNonNumeroteeEtPorteDesCopiesDeSesSurfaces) {
    CPlanEcranRectangulaire rectangle(kP1, kP2, kP3);
    rectangle.SetNumeroEntite(5);
    rectangle.SetExterieur(true);
    rectangle.SetTransmissionFace(0, true);
    rectangle.SetDiffraction(true);
    rectangle.SetAreteDiffractante(3, true);
    CPlanEcranCirculaire disque(kP1, CPoint3D(1, 0, 0), CPoint3D(0, 1, 0));
    disque.SetNumeroEntite(2);
    auto surfaceRectangle = SurfaceSur(rectangle);
    auto surfaceDisque = SurfaceSur(disque);

    for (CPlanEcran* original : {static_cast<CPlanEcran*>(&rectangle), static_cast<CPlanEcran*>(&disque)}) {
        SCOPED_TRACE(original->GetCodeType());
        std::unique_ptr<CEntiteGraphique> clone = original->Cloner();
        auto* copie = dynamic_cast<CPlanEcran*>(clone.get());
        ASSERT_NE(copie, nullptr);
        EXPECT_EQ(copie->GetTypeEntite(), original->GetTypeEntite());
        EXPECT_EQ(copie->GetNumeroEntite(), 0);
        EXPECT_EQ(copie->EstExterieur(), original->EstExterieur());
        EXPECT_EQ(copie->GetSommets(), original->GetSommets());

        // A new surface standing on the copy; the original's stays on the original.
        ASSERT_EQ(copie->GetSurfaces().size(), 1u);
        CPlanSurface* copieSurface = copie->GetSurface(0);
        EXPECT_NE(copieSurface, original->GetSurface(0));
        // The support link has to be redirected to the copy. If it still named the original, the
        // copied surface would depend on a screen that may move or be destroyed separately.
        EXPECT_EQ(copieSurface->GetPlanSupport(), copie);
        EXPECT_EQ(copieSurface->GetNumeroEntite(), 0);
        EXPECT_EQ(copieSurface->GetSommets(), original->GetSurface(0)->GetSommets());
        EXPECT_EQ(original->GetSurface(0)->GetPlanSupport(), original);

        // The copies belong to no project: the clone deletes them itself.
        copie->SupprimerSurfacesEtProfiles();
        EXPECT_FALSE(copie->ASurfacesOuProfiles());
    }

    // The rectangle's copy keeps its seven flags.
    auto copie = rectangle.Cloner();
    // The flags are two transmissions, one diffraction switch and four edges. This pointer only
    // borrows the clone, which the smart pointer above still owns, and the copied surfaces again
    // have to be deleted before that clone goes away.
    auto* r = static_cast<CPlanEcranRectangulaire*>(copie.get());
    EXPECT_TRUE(r->GetTransmissionFace(0));
    EXPECT_FALSE(r->GetTransmissionFace(1));
    EXPECT_TRUE(r->GetDiffraction());
    EXPECT_EQ(r->GetNbAretesDiffractantes(), 1);
    EXPECT_TRUE(r->GetAreteDiffractante(3));
    r->SupprimerSurfacesEtProfiles();
}

TEST_F(Ecran, ListesDeSurfacesRetraitEtRemplacement) {
    CPlanEcranRectangulaire ecran(kP1, kP2, kP3);
    CPlanSurfaceRectangulaire a, b, c;
    EXPECT_FALSE(ecran.ASurfacesOuProfiles());
    ecran.AjouterSurface(&a);
    ecran.AjouterSurface(&b);
    ecran.AjouterSurface(&c);
    // Removing an entry shifts the later ones down, so b takes index 0 and c index 1. Any index
    // kept from before the removal then refers to another surface.
    ecran.RetirerSurface(0);
    EXPECT_EQ(ecran.GetSurfaces(), (std::vector<CPlanSurface*>{&b, &c}));
    ecran.RemplacerSurface(0, nullptr);
    ecran.RetirerSurface(0);   // a null entry stays
    ecran.RetirerSurface(7);   // no such entry
    EXPECT_EQ(ecran.GetSurfaces(), (std::vector<CPlanSurface*>{nullptr, &c}));
    EXPECT_EQ(ecran.GetSurface(7), nullptr);
    // A null entry still occupies its place in the list, so indices after it do not move.
    EXPECT_TRUE(ecran.ASurfacesOuProfiles());
}

// --- Records

TEST_F(Ecran, EnregistrementsRelusALIdentique) {
    CProjet& projet = Projet(DOMAINE_ACOUSTIQUE);
    // The project takes ownership on the line that adds the property. The raw pointer is kept so
    // that the reread screen can be shown to find this same object through its name, not an equal
    // copy.
    auto* propriete = new CProprieteAcoustique(kNbBandesOctave);
    propriete->SetNumero(1);
    ASSERT_EQ(projet.AjouterProprieteAcoustique(std::unique_ptr<CProprieteAcoustique>(propriete)), 1);

    CPlanEcranRectangulaire rectangle(CPoint3D(1.5, 2, 0), CPoint3D(5.5, 2, 0), CPoint3D(1.5, 2, 3.25));
    rectangle.SetNumeroEntite(1);
    rectangle.SetExterieur(true);
    rectangle.SetTransmissionFace(0, true);
    rectangle.SetDiffraction(true);
    rectangle.SetAreteDiffractante(0, true);
    rectangle.SetAreteDiffractante(2, true);
    rectangle.SetProprieteAcoustique(propriete, 1);
    const std::string texteRectangle = TexteEcrit(rectangle);
    // After the nine coordinates come the number of faces, here 2, and one property name per face,
    // with pra0 standing for none. A field that is 0 here follows, then exterior 1, transmissions
    // 1 and 0, diffraction 1 and the edges 1, 0, 1, 0. The order is the file format, so a change
    // to it would make saved records read differently.
    EXPECT_EQ(texteRectangle,
              "pler1\t1.500000\t2.000000\t0.000000\t5.500000\t2.000000\t0.000000\t1.500000\t2.000000\t3.250000\t"
              "2\tpra0\tpra1\t0\t1\t1\t0\t1\t1\t0\t1\t0\t\n");
    EXPECT_EQ(RelireEtReecrire<CPlanEcranRectangulaire>(texteRectangle, 1), texteRectangle);

    CPlanEcranRectangulaire relu;
    ASSERT_EQ(LireTexte(relu, texteRectangle), 1);
    EXPECT_EQ(relu.GetSommets(), rectangle.GetSommets());
    EXPECT_EQ(relu.GetProprieteAcoustique(1), propriete);
    EXPECT_EQ(relu.GetProprieteAcoustique(0), nullptr);

    CPlanEcranCirculaire disque(kP1, CPoint3D(2, 0, 0), CPoint3D(0, 2, 0));
    disque.SetNumeroEntite(3);
    const std::string texteDisque = TexteEcrit(disque);
    // With no property linked the face count is 0 and no names follow. The disc's record ends at
    // the exterior flag, since it carries none of the rectangle's seven flags.
    EXPECT_EQ(texteDisque,
              "plec3\t0.000000\t0.000000\t0.000000\t2.000000\t0.000000\t0.000000\t0.000000\t2.000000\t0.000000\t"
              "0\t0\t0\t\n");
    EXPECT_EQ(RelireEtReecrire<CPlanEcranCirculaire>(texteDisque, 3), texteDisque);
    CPlanEcranCirculaire disqueRelu;
    ASSERT_EQ(LireTexte(disqueRelu, texteDisque), 1);
    EXPECT_EQ(disqueRelu.GetSommets(), disque.GetSommets());   // 20, though the default had 3
}

TEST_F(Ecran, EnregistrementsAnciensSansDrapeaux) {
    const std::string points = "0.000000\t0.000000\t0.000000\t4.000000\t0.000000\t0.000000\t0.000000\t0.000000\t3.000000\t";
    {
        // Stops after the exterior flag: transmission, diffraction and edges read false.
        CPlanEcranRectangulaire ecran;
        ASSERT_EQ(LireTexte(ecran, "pler1\t" + points + "0\t0\t1\t\n"), 1);
        EXPECT_TRUE(ecran.EstExterieur());
        EXPECT_FALSE(ecran.GetTransmissionFace(0));
        EXPECT_FALSE(ecran.GetDiffraction());
        EXPECT_EQ(ecran.GetNbAretesDiffractantes(), 0);
        EXPECT_EQ(ecran.GetSommets()[2], CPoint3D(4, 0, 3));
    }
    {
        // Stops after the plane part, at the end of the file: not exterior.
        CPlanEcranCirculaire ecran;
        // The flag is set beforehand so that false afterwards proves the reader resets a field the
        // record lacks, and does not merely leave the default in place.
        ecran.SetExterieur(true);
        ASSERT_EQ(LireTexte(ecran, "plec1\t" + points + "0\t0\t"), 1);
        EXPECT_FALSE(ecran.EstExterieur());
        EXPECT_EQ(ecran.GetNbSommets(), 20);
    }
}

TEST_F(Ecran, EnregistrementsMalFormesRefuses) {
    Projet(DOMAINE_ACOUSTIQUE);
    const std::string points = "0.000000\t0.000000\t0.000000\t4.000000\t0.000000\t0.000000\t0.000000\t0.000000\t3.000000\t";
    struct Cas {
        const char* nom;
        std::string rectangle;   // the record after "pler1\t"
    };
    // Each case spoils one part of an otherwise plausible record. Every coordinate takes nine
    // characters with its tab, so substr(27) drops the first three and lets the first case put its
    // own in their place. Three linked faces exceed the two a screen has, and the last case adds
    // an eleventh field after the three plane fields and seven flags.
    const Cas cas[] = {
        {"coordonnee illisible", "0.000000\tabc\t0.000000\t" + points.substr(27) + "0\t0\t0\t\n"},
        {"coupe dans les points", "0.000000\t0.000000\t\n"},
        {"trop de faces liees", points + "3\tpra1\tpra1\tpra1\t0\t0\t\n"},
        {"nombre de faces negatif", points + "-1\t0\t0\t\n"},
        {"nom de propriete vide", points + "1\t\t0\t0\t\n"},
        {"drapeau qui n'est pas un nombre", points + "0\t0\t0\t1\tx\t0\t0\t0\t0\t0\t\n"},
        {"champ en trop", points + "0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t7\t\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CPlanEcranRectangulaire ecran;
        EXPECT_EQ(LireTexte(ecran, "pler1\t" + c.rectangle), -1);
    }
    CPlanEcranCirculaire disque;
    EXPECT_EQ(LireTexte(disque, "plec1\t" + points + "0\t0\t0\t1\t\n"), -1) << "a rectangle's flag";
    // A field has to be a number from end to end: the leading 0 in 0x is not accepted alone.
    EXPECT_EQ(LireTexte(disque, "plec1\t" + points + "0\t0\t0x\t\n"), -1);
}

// --- Drawing

class EcranDessine : public Ecran {
protected:
    // The base set-up runs first, then the database is created. A fatal failure here makes
    // GoogleTest skip the test body, so the tests can use BaseDessin without checking it again.
    void SetUp() override {
        Ecran::SetUp();
        CreerBaseDessin();
        ASSERT_NE(BaseDessin, nullptr);
    }
};

TEST_F(EcranDessine, CalquesEtLabelsSelonQueLEcranCompte) {
    Projet(DOMAINE_ACOUSTIQUE);
    EchelleVue = 70;
    CPlanEcranRectangulaire rectangle(kP1, kP2, kP3);
    rectangle.SetNumeroEntite(1);
    CPlanEcranCirculaire disque(kP1, CPoint3D(1, 0, 0), CPoint3D(0, 1, 0));
    disque.SetNumeroEntite(1);
    ASSERT_EQ(rectangle.Dessiner(), 1);
    ASSERT_EQ(disque.Dessiner(), 1);

    // The rectangle counts: its outline on "L_ECRAN" and its name in the four views.
    EXPECT_EQ(Calque(rectangle.GetEntiteDessin()), "L_ECRAN");
    const CadPolyligne* contour = Polyligne(rectangle.GetEntiteDessin());
    ASSERT_NE(contour, nullptr);
    EXPECT_TRUE(contour->Fermee());
    EXPECT_EQ(contour->Points.size(), 4u);
    // The suffixes follow the order of the view indices, because the same index picks the label
    // handle and the layer name.
    const char* suffixes[kNombreVues] = {"_DROITE", "_DESSUS", "_FACE", "_3D"};
    for (int vue = 0; vue < kNombreVues; ++vue) {
        const CadEntite* label = BaseDessin->Entite(rectangle.GetLabels()[vue]);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Calque, std::string("L_LABEL_ECRAN") + suffixes[vue]);
        EXPECT_EQ(label->Si<CadTexte>()->Texte, "pler1");
    }

    // A disc never counts in an acoustic project: dashed red layer, no label.
    EXPECT_EQ(Calque(disque.GetEntiteDessin()), "L_ECRAN_NC");
    EXPECT_EQ(Polyligne(disque.GetEntiteDessin())->Points.size(), 20u);
    for (CadHandle label : disque.GetLabels()) EXPECT_EQ(label, kCadAucun);

    // Drawing again replaces the drawing.
    const size_t avant = BaseDessin->NombreEntites();
    rectangle.Dessiner();
    EXPECT_EQ(BaseDessin->NombreEntites(), avant);
}

// Each diffracting edge gets two marks, one on either side of the screen, so two edges give four.
// Marks appear only when the project is acoustic, the diffraction switch is on and the edge itself
// is flagged; the cases remove these conditions one at a time.
TEST_F(EcranDessine, MarquesDesAretesDiffractantes) {
    EchelleVue = 70;   // marks 0.1 off each side
    struct Cas {
        const char* nom;
        Domaine domaine;
        bool diffraction;
        std::array<bool, 4> aretes;
        size_t marques;
    };
    const Cas cas[] = {
        {"aretes 0 et 2", DOMAINE_ACOUSTIQUE, true, {true, false, true, false}, 4},
        {"diffraction sans arete", DOMAINE_ACOUSTIQUE, true, {false, false, false, false}, 0},
        {"aretes sans diffraction", DOMAINE_ACOUSTIQUE, false, {true, true, true, true}, 0},
        {"projet d'eclairage", DOMAINE_ECLAIRAGE, true, {true, true, true, true}, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Projet(c.domaine);
        // The screen lives inside the loop so that its destruction removes its marks. Without
        // that, the layer count of the next case would include them.
        CPlanEcranRectangulaire ecran(kP1, kP2, kP3);
        ecran.SetDiffraction(c.diffraction);
        for (int e = 0; e < 4; ++e) ecran.SetAreteDiffractante(e, c.aretes[e]);
        ecran.Dessiner();
        EXPECT_EQ(BaseDessin->EntitesDuCalque("L_ECRAN_ARETE").size(), c.marques);
        ecran.Dessiner();   // drawn again: replaced, not doubled
        EXPECT_EQ(BaseDessin->EntitesDuCalque("L_ECRAN_ARETE").size(), c.marques);
    }
    EXPECT_TRUE(BaseDessin->EntitesDuCalque("L_ECRAN_ARETE").empty()) << "deleted with their screen";

    // Edge 0 in front of face 0 (towards -Y), edge 2 behind it.
    Projet(DOMAINE_ACOUSTIQUE);
    CPlanEcranRectangulaire ecran(kP1, kP2, kP3);
    ecran.SetDiffraction(true);
    ecran.SetAreteDiffractante(0, true);
    ecran.SetAreteDiffractante(2, true);
    ecran.Dessiner();
    // The first argument is the edge and the second the side, numbered like the faces. Edge 2 runs
    // from V2 to V3, so its mark starts at x = 4 and ends at x = 0, the opposite way to edge 0.
    const CadLigne* devant = BaseDessin->Entite(ecran.GetMarqueArete(0, 0))->Si<CadLigne>();
    const CadLigne* derriere = BaseDessin->Entite(ecran.GetMarqueArete(2, 1))->Si<CadLigne>();
    ASSERT_NE(devant, nullptr);
    ASSERT_NE(derriere, nullptr);
    EXPECT_EQ(Point(devant->P1), CPoint3D(0, -0.1, 0));
    EXPECT_EQ(Point(devant->P2), CPoint3D(4, -0.1, 0));
    EXPECT_EQ(Point(derriere->P1), CPoint3D(4, 0.1, 3));
    EXPECT_EQ(Point(derriere->P2), CPoint3D(0, 0.1, 3));
    EXPECT_EQ(ecran.GetMarqueArete(1, 0), kCadAucun);

    // The edge picker previews other flags; they replace the marks, the screen's flags stay.
    ecran.DessinerAretesDiffractantes(CPlanEcranRectangulaire::kCibleCAO, true, {false, true, false, false});
    EXPECT_EQ(BaseDessin->EntitesDuCalque("L_ECRAN_ARETE").size(), 2u);
    EXPECT_EQ(ecran.GetNbAretesDiffractantes(), 2);

    // Forgotten, the marks stay in the (replaced) database and the screen no longer owns them.
    ecran.OublierDessin();
    EXPECT_EQ(ecran.GetMarqueArete(1, 0), kCadAucun);
    EXPECT_EQ(BaseDessin->EntitesDuCalque("L_ECRAN_ARETE").size(), 2u);
}

TEST_F(EcranDessine, SurbrillanceDUneFace) {
    Projet(DOMAINE_ACOUSTIQUE);
    EchelleVue = 50;   // highlights 1 off the face
    // This count is taken before the screen exists and compared after its scope ends, so any
    // outline, label or highlight left behind would show up.
    const size_t vide = BaseDessin->NombreEntites();
    {
        CPlanEcranRectangulaire ecran(kP1, kP2, kP3);
        ecran.Dessiner();
        EXPECT_EQ(ecran.Deselectionner(0), 0) << "no highlight yet";

        // The calls return 1 when they change something and 0 when there is nothing to do, as for
        // a face already highlighted or a face number that does not exist.
        ASSERT_EQ(ecran.Selectionner(0), 1);
        EXPECT_EQ(ecran.Selectionner(0), 0) << "one highlight per face";
        ASSERT_EQ(ecran.Selectionner(1), 1);
        EXPECT_EQ(BaseDessin->EntitesDuCalque("L_SELECTION").size(), 2u);
        // Face 0 looks along -Y, face 1 along +Y.
        for (int face = 0; face < 2; ++face) {
            SCOPED_TRACE(face);
            const CadPolyligne* contour = Polyligne(ecran.GetSurbrillance(face));
            ASSERT_NE(contour, nullptr);
            ASSERT_EQ(contour->Points.size(), 4u);
            const double y = face == 0 ? -1 : 1;
            EXPECT_EQ(Point(contour->Points[0]), CPoint3D(0, y, 0));
            EXPECT_EQ(Point(contour->Points[2]), CPoint3D(4, y, 3));
        }
        EXPECT_EQ(ecran.Selectionner(2), 0);

        EXPECT_EQ(ecran.Deselectionner(1), 1);
        EXPECT_EQ(ecran.GetSurbrillance(1), kCadAucun);
        EXPECT_EQ(ecran.Deselectionner(1), 0);

        // The whole screen: its outline moves to the selection layer and back; deselecting it
        // also takes the face highlights away.
        ASSERT_EQ(ecran.Selectionner(-1), 1);
        EXPECT_EQ(Calque(ecran.GetEntiteDessin()), "L_SELECTION");
        ASSERT_EQ(ecran.Deselectionner(-1), 1);
        EXPECT_EQ(Calque(ecran.GetEntiteDessin()), "L_ECRAN");
        EXPECT_EQ(ecran.GetSurbrillance(0), kCadAucun);
        EXPECT_TRUE(BaseDessin->EntitesDuCalque("L_SELECTION").empty());

        // Left highlighted, the screen deletes its highlight with its drawing.
        ecran.Selectionner(0);
    }
    EXPECT_EQ(BaseDessin->NombreEntites(), vide);
}

// No drawing database is needed here, because the 3D drawing is observed through the pen state it
// leaves behind. That state holds only the last pen used, so each expectation must directly follow
// the drawing it concerns.
TEST_F(Ecran, PlumesDu3DSelonQueLEcranCompte) {
    Projet(DOMAINE_ACOUSTIQUE);
    CPlanEcranCirculaire disque(kP1, CPoint3D(1, 0, 0), CPoint3D(0, 1, 0));
    disque.Dessiner3D();
    EXPECT_EQ(EtatDessin3D().CouleurStylo, 255);
    EXPECT_EQ(EtatDessin3D().LargeurStylo, 1);

    CPlanEcranRectangulaire rectangle(kP1, kP2, kP3);
    rectangle.Dessiner3D();
    EXPECT_EQ(EtatDessin3D().CouleurStylo, 0);
    rectangle.SetDiffraction(true);
    rectangle.SetAreteDiffractante(1, true);
    rectangle.Dessiner3D();
    EXPECT_EQ(EtatDessin3D().CouleurStylo, 0xFF00FF) << "the marks come last";

    // The selected screen of the report pictures: black, width 2, whatever the shape adds.
    rectangle.Dessiner3DSelection();
    EXPECT_EQ(EtatDessin3D().CouleurStylo, 0);
    EXPECT_EQ(EtatDessin3D().LargeurStylo, 2);
}

// --- Net area and face labels

TEST_F(Ecran, SurfaceNetteSansLesSurfacesPortees) {
    CPlanEcranRectangulaire ecran(kP1, kP2, kP3);
    EXPECT_NEAR(ecran.CalculerSurfaceNette(), 12, 1e-9);
    auto surface = SurfaceSur(ecran);
    // The 4 x 3 screen has an area of 12, and the attached 1 x 1 surface takes away 1. Attaching
    // it is enough; no other call is needed to refresh the area.
    EXPECT_NEAR(ecran.CalculerSurfaceNette(), 11, 1e-9);
}

TEST_F(Ecran, LibelleDesFaces) {
    std::string libelle;
    LibelleFaceEcran(0, libelle);
    // The expected text comes from the same language table, so the test does not depend on the
    // wording of the active language.
    EXPECT_EQ(libelle, Texte("LIB_FaceEcranAvant"));
    LibelleFaceEcran(1, libelle);
    EXPECT_EQ(libelle, Texte("LIB_FaceEcranArriere"));
    // The string still holds the previous label on entry, so the placeholder proves that an
    // invalid face overwrites the output and does not leave the old text.
    for (int face : {-1, 2}) {
        LibelleFaceEcran(face, libelle);
        EXPECT_EQ(libelle, "????");
    }
}

}  // namespace
