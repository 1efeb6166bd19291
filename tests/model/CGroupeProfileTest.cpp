// Profiles: the facets of the circle, arc and polyline on a room plane, the support test, records,
// transformations and drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "EnregistrementTestOutils.h"
#include "GeometrieTestOutils.h"
#include "cad/CadBase.h"
#include "core/DessinCAO.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/groupes/CGroupeProfileArc.h"
#include "model/groupes/CGroupeProfileCercle.h"
#include "model/groupes/CGroupeProfileCourbe.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "support/ModeleTest.h"

namespace {

const double kC = std::sqrt(0.5);   // cos 45 = sin 45

// Used in failure messages only. The %g format keeps six significant digits, so two points that
// differ by less can print alike.
std::string TextePoint(const CPoint3D& p) {
    char texte[128];
    std::snprintf(texte, sizeof texte, "(%g, %g, %g)", p.x, p.y, p.z);
    return texte;
}

// The cross product of the edges leaving the first vertex, towards the second and the last, not
// normalised. For a facet of order A from (3, 2, 0) to (2, 3, 0) with height 2, the edges are (-1,
// 1, 0) and (0, 0, 2), giving (2, 2, 0), which points away from a centre at (2, 2).
CPoint3D Normale(const Sommets& s) {
    const CPoint3D u = Moins(s[1], s[0]), v = Moins(s.back(), s[0]);
    return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

// Facet of order A (Bj, Bj+1, Tj+1, Tj) or B (Bj, Tj, Tj+1, Bj+1) between two base points on the
// floor, raised by h (negative: below the floor).
Sommets FacetteA(CPoint3D b0, CPoint3D b1, double h) {
    return {b0, b1, {b1.x, b1.y, b1.z + h}, {b0.x, b0.y, b0.z + h}};
}
Sommets FacetteB(CPoint3D b0, CPoint3D b1, double h) {
    // The same four corners as order A from the same first vertex, walked the other way round, so
    // the normal flips.
    return {b0, {b0.x, b0.y, b0.z + h}, {b1.x, b1.y, b1.z + h}, b1};
}

// The open project, acoustic and current, with a 10 x 5 x 4 box and one acoustic property (pra1).
class Profile : public ProjetBoiteProprieteTest {
protected:
    CPlanDuLocal* Sol() const { return m_Projet->GetBatiment()->GetPlanDuLocal(kPlanSol); }

    // On the floor, frame at the world origin along x and y, height 2; the facets built.
    void Poser(CGroupeProfile& p, std::uint8_t orientation, bool inverse, int facettes = 0) {
        // The one place where a profile gets its frame and its facets. It returns void because a
        // fatal assertion requires it. Such a failure leaves only this helper, and the calling
        // builder goes on.
        p.SetHauteur(2);
        p.SetPlanSupport(Sol());
        p.SetDirectionX({3, 0, 0});   // normalised by the setter
        p.SetDirectionY({0, 1, 0});
        p.SetOrigine({0, 0, 0});
        // Zero leaves the count alone, as the polyline needs, since its count comes from its
        // number of points.
        if (facettes > 0) p.SetNombreFacettes(facettes);
        p.SetOrientationRepere(orientation);
        p.SetOrientationSurface(inverse);
        ASSERT_EQ(p.ConstruireFacettes(), 1);
    }
    // Point 1 is the centre, fixed at (2, 2); point 2 is where the arc starts and point 3 where it
    // ends.
    std::unique_ptr<CGroupeProfileArc> Arc(CPoint2D p2, CPoint2D p3, std::uint8_t orientation = 1, int n = 2) {
        auto arc = std::make_unique<CGroupeProfileArc>();
        arc->SetPoint1(2, 2);
        arc->SetPoint2(p2);
        arc->SetPoint3(p3);
        Poser(*arc, orientation, false, n);
        return arc;
    }
    // With a radius of 1 the base spans 1 to 3 on both axes, well within the 10 x 5 floor.
    std::unique_ptr<CGroupeProfileCercle> Cercle(double rayon, std::uint8_t orientation = 1, bool inverse = false,
                                                 int n = 4) {
        auto cercle = std::make_unique<CGroupeProfileCercle>();
        cercle->SetCentre(2, 2);
        cercle->SetRayon(rayon);
        Poser(*cercle, orientation, inverse, n);
        return cercle;
    }
    std::unique_ptr<CGroupeProfileCourbe> Courbe(const std::vector<CPoint2D>& points) {
        auto courbe = std::make_unique<CGroupeProfileCourbe>();
        // The number of points comes first, since the points are then written by index.
        courbe->SetNombrePoints(static_cast<int>(points.size()));
        for (size_t i = 0; i < points.size(); ++i) courbe->SetPoint(static_cast<int>(i), points[i]);
        Poser(*courbe, 1, false);
        return courbe;
    }
};

void AttendreFacettes(const CGroupeProfile& p, const std::vector<Sommets>& attendues) {
    // The count is a fatal check, so the loop never asks for a facet beyond those built.
    ASSERT_EQ(p.NombreEntites(), static_cast<int>(attendues.size()));
    for (size_t j = 0; j < attendues.size(); ++j) {
        SCOPED_TRACE("facette " + std::to_string(j));
        const CPlan* f = p.Facette(static_cast<int>(j));
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->GetNbSommets(), 4);
        // Vertices are compared index by index, so the starting corner and the direction of travel
        // count as much as the positions.
        for (size_t k = 0; k < 4; ++k)
            EXPECT_TRUE(f->GetSommets()[k] == attendues[j][k])
                << "sommet " << k << ": " << TextePoint(f->GetSommets()[k]) << " au lieu de "
                << TextePoint(attendues[j][k]);
    }
}

// Reversing the whole list also moves the start: (B0, B1, T1, T0) becomes (T0, T1, B1, B0). The
// first base point ends at index 3, whereas order B keeps it at index 0.
Sommets Renverse(Sommets s) {
    std::reverse(s.begin(), s.end());
    return s;
}

// --- Facets

TEST_F(Profile, FacettesDuCercleEtDeLaPolyligne) {
    // Frame X = +x, Y = +y on the floor, whose normal is +Z: a base point (u, v) is (u, v, 0).
    const CPoint3D b0{3, 2, 0}, b1{2, 3, 0}, b2{1, 2, 0}, b3{2, 1, 0};
    {
        SCOPED_TRACE("cercle de 4 facettes: la derniere ferme l'anneau");
        // Four facets put the base points at 0, 90, 180 and 270 degrees, and the last facet joins
        // the fourth point to the first.
        AttendreFacettes(*Cercle(1), {FacetteA(b0, b1, 2), FacetteA(b1, b2, 2), FacetteA(b2, b3, 2), FacetteA(b3, b0, 2)});
    }
    {
        SCOPED_TRACE("orientation inverse: tire sous le sol, ordre B");
        // Two facets make half turns, from b0 to b2 and back. Orientation 2 extrudes downwards,
        // and the change to order B makes up for the flip of the normal that the negative height
        // would cause.
        AttendreFacettes(*Cercle(1, 2, false, 2), {FacetteB(b0, b2, -2), FacetteB(b2, b0, -2)});
    }
    {
        SCOPED_TRACE("orientation de surface: chaque facette renversee");
        AttendreFacettes(*Cercle(1, 1, true, 2), {Renverse(FacetteA(b0, b2, 2)), Renverse(FacetteA(b2, b0, 2))});
    }
    {
        SCOPED_TRACE("cercle d'une facette: de son point a lui-meme");
        // One facet covers the full turn, so both of its base points are b0 and it has no width.
        // It is still built and counted.
        AttendreFacettes(*Cercle(1, 1, false, 1), {FacetteA(b0, b0, 2)});
    }
    {
        SCOPED_TRACE("polyligne de 3 points: 2 facettes, puis 5 points: 4 facettes");
        const auto courbe = Courbe({{1, 1}, {4, 1}, {4, 3}});
        AttendreFacettes(*courbe, {FacetteA({1, 1, 0}, {4, 1, 0}, 2), FacetteA({4, 1, 0}, {4, 3, 0}, 2)});
        // The two added points start at (0, 0), so the third facet runs from (4, 3) back to the
        // frame origin and the fourth has no width. The facet count follows the number of points
        // before any rebuild.
        courbe->SetNombrePoints(5);
        EXPECT_EQ(courbe->GetNombreFacettes(), 4);
        ASSERT_EQ(courbe->ConstruireFacettes(), 1);
        AttendreFacettes(*courbe, {FacetteA({1, 1, 0}, {4, 1, 0}, 2), FacetteA({4, 1, 0}, {4, 3, 0}, 2),
                                   FacetteA({4, 3, 0}, {0, 0, 0}, 2), FacetteA({0, 0, 0}, {0, 0, 0}, 2)});
    }
    {
        SCOPED_TRACE("sans support, aucune facette");
        CGroupeProfileCercle cercle;
        cercle.SetRayon(1);
        cercle.SetNombreFacettes(4);
        // The failure is reported by the return value, and no facet is left behind.
        EXPECT_EQ(cercle.ConstruireFacettes(), -1);
        EXPECT_EQ(cercle.NombreEntites(), 0);
    }
}

// An arc used to start on the frame's X direction whatever point 2 was, and took the sense of
// its sweep from the sum of the cross terms: drawn clockwise from (0, 1) it turned the other way.
// It now starts at point 2 and turns the way it was drawn, and side 0 stays outside.
TEST_F(Profile, ArcTourneDansLeSensDuTrace) {
    // The four compass points of the circle of radius 1 around (2, 2), where the arcs below start
    // and end.
    const CPoint3D est{3, 2, 0}, nord{2, 3, 0}, ouest{1, 2, 0}, sud{2, 1, 0};
    struct Cas {
        const char* nom;
        CPoint2D p2, p3;
        std::uint8_t orientation;
        std::vector<Sommets> facettes;
    };
    // Each arc is a quarter turn in two facets, so the middle base point lies at 45 degrees, at 2
    // plus or minus kC on each axis. Turning clockwise or extruding downwards each reverses the
    // normal, so either one alone calls for order B to keep side 0 outside.
    const Cas cas[] = {
        {"anti-horaire depuis l'est", {3, 2}, {2, 3}, 1,
         {FacetteA(est, {2 + kC, 2 + kC, 0}, 2), FacetteA({2 + kC, 2 + kC, 0}, nord, 2)}},
        {"horaire depuis l'est", {3, 2}, {2, 1}, 1,
         {FacetteB(est, {2 + kC, 2 - kC, 0}, 2), FacetteB({2 + kC, 2 - kC, 0}, sud, 2)}},
        {"anti-horaire depuis le nord", {2, 3}, {1, 2}, 1,
         {FacetteA(nord, {2 - kC, 2 + kC, 0}, 2), FacetteA({2 - kC, 2 + kC, 0}, ouest, 2)}},
        {"horaire depuis le nord", {2, 3}, {3, 2}, 1,
         {FacetteB(nord, {2 + kC, 2 + kC, 0}, 2), FacetteB({2 + kC, 2 + kC, 0}, est, 2)}},
        {"anti-horaire, orientation inverse", {3, 2}, {2, 3}, 2,
         {FacetteB(est, {2 + kC, 2 + kC, 0}, -2), FacetteB({2 + kC, 2 + kC, 0}, nord, -2)}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto arc = Arc(c.p2, c.p3, c.orientation);
        AttendreFacettes(*arc, c.facettes);
        // Side 0 looks away from the centre (2, 2) for both senses of turning.
        for (int j = 0; j < arc->NombreEntites(); ++j) {
            const Sommets& s = arc->Facette(j)->GetSommets();
            const CPoint3D n = Normale(s);
            // Vertices 0 and 2 are diagonally opposite in both orders, so their midpoint is the
            // middle of the facet. Taking away 2 gives its offset from the centre in plan.
            const double mx = (s[0].x + s[2].x) / 2 - 2, my = (s[0].y + s[2].y) / 2 - 2;
            // A positive dot product means that the normal and the outward offset point to the
            // same side. The length of the normal does not matter, only the sign.
            EXPECT_GT(n.x * mx + n.y * my, 0) << "facette " << j;
        }
    }
}

TEST_F(Profile, SurLePlanSupport) {
    struct Cas {
        const char* nom;
        CPoint3D origine;
        CPoint2D centre;
        bool inverse, attendu;
    };
    // With its centre at x = 0.5 and a radius of 1, the third circle reaches x = -0.5, past the
    // edge of the floor. The fourth has the right outline but floats 0.5 above it. The second
    // needs the test to find the base vertices after the reversal.
    const Cas cas[] = {
        {"dans le sol", {0, 0, 0}, {2, 2}, false, true},
        {"surface renversee: le sommet de base est le 3", {0, 0, 0}, {2, 2}, true, true},
        {"deborde du sol", {0, 0, 0}, {0.5, 2}, false, false},
        {"decolle du sol", {0, 0, 0.5}, {2, 2}, false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CGroupeProfileCercle cercle;
        cercle.SetCentre(c.centre);
        cercle.SetRayon(1);
        Poser(cercle, 1, c.inverse, 8);
        // Poser puts the origin back to zero, so the case's own origin is set afterwards and the
        // facets are built a second time.
        cercle.SetOrigine(c.origine);
        ASSERT_EQ(cercle.ConstruireFacettes(), 1);
        EXPECT_EQ(cercle.EstSurPlanSupport(), c.attendu);
    }
}

// --- Records

TEST_F(Profile, EnregistrementsRelusALOctetPres) {
    auto cercle = Cercle(1, 1, false, 20);
    cercle->SetNumeroEntite(4);
    cercle->SetNomGroupe("Cuve");
    // Origin, centre and height are given values that differ from one another, so two swapped
    // fields would change the text.
    cercle->SetOrigine({2, 3, 0});
    cercle->SetCentre(1.5, 1.5);
    cercle->SetHauteur(2.5);
    // The setters above came after the first build. The facets are rebuilt so that they match the
    // values written to the record and can be compared with those read back.
    ASSERT_EQ(cercle->ConstruireFacettes(), 1);
    for (int i = 0; i < cercle->NombreEntites(); ++i) cercle->Facette(i)->SetProprieteAcoustique(m_Acoustique, 0);
    const std::string texte = TexteEcrit(*cercle);
    // The record holds the parameters and no vertices. After the support ploc5 come the two
    // directions, orientation 1, 20 facets, height 2.5, the surface flag, the centre and the
    // radius. The property of each side is written once for the whole profile: pra1 for side 0,
    // and 0 for none on side 1.
    EXPECT_EQ(texte,
              "grpc4\tCuve\t2.000000\t3.000000\t0.000000\t0.000000\t0.000000\t0.000000\tploc5\t1.000000\t0.000000\t"
              "0.000000\t0.000000\t1.000000\t0.000000\t1\t20\t2.500000\t0\t1.500000\t1.500000\t1.000000\tpra1\t0\t\n");
    EXPECT_EQ(RelireEtReecrire<CGroupeProfileCercle>(texte, 4), texte);

    CGroupeProfileCercle relu;
    ASSERT_EQ(LireTexte(relu, texte), 1);
    ASSERT_EQ(relu.NombreEntites(), 20);
    EXPECT_EQ(relu.GetPlanSupport(), Sol());
    // The reader has rebuilt the facets from the parameters and handed the single pair of
    // properties to all 20 of them. The vertices must match exactly, not just within a tolerance.
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(relu.Facette(i)->GetSommets(), cercle->Facette(i)->GetSommets());
        EXPECT_EQ(relu.Facette(i)->GetProprieteAcoustique(0), m_Acoustique);
        EXPECT_EQ(relu.Facette(i)->GetProprieteAcoustique(1), nullptr);
    }

    // This arc turns clockwise, is extruded downwards and has its surface reversed, so a record
    // that lost any of the three would give other vertices.
    auto arc = Arc({2, 3}, {3, 2}, 2, 5);
    arc->SetNumeroEntite(2);
    arc->SetOrientationSurface(true);
    ASSERT_EQ(arc->ConstruireFacettes(), 1);
    const std::string texteArc = TexteEcrit(*arc);
    EXPECT_EQ(RelireEtReecrire<CGroupeProfileArc>(texteArc, 2), texteArc);
    CGroupeProfileArc arcRelu;
    ASSERT_EQ(LireTexte(arcRelu, texteArc), 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(arcRelu.Facette(i)->GetSommets(), arc->Facette(i)->GetSommets());

    auto courbe = Courbe({{1, 1}, {4, 1}, {4, 3}});
    courbe->SetNumeroEntite(7);
    const std::string texteCourbe = TexteEcrit(*courbe);
    // Both counts are in the record, 2 facets for 3 points, with the height and the surface flag
    // between them and the coordinates after.
    EXPECT_NE(texteCourbe.find("\t2\t2.000000\t0\t3\t1.000000\t1.000000\t4.000000\t"), std::string::npos) << texteCourbe;
    EXPECT_EQ(RelireEtReecrire<CGroupeProfileCourbe>(texteCourbe, 7), texteCourbe);
}

// Damaged records are refused: a facet count of 0 used to divide the circle by zero, and a
// negative or absurd point count drove the polyline's reads past the record.
TEST_F(Profile, EnregistrementsRefuses) {
    const std::string groupe = "Cuve\t0.000000\t0.000000\t0.000000\t0.000000\t0.000000\t0.000000\t";
    const std::string repere = "1.000000\t0.000000\t0.000000\t0.000000\t1.000000\t0.000000\t1\t";
    // Builds a full circle record in which only the support, the facet count and the closing
    // property fields vary, so each case can spoil one of them.
    auto cercle = [&](const std::string& support, const std::string& facettes, const std::string& fin) {
        return "grpc1\t" + groupe + support + "\t" + repere + facettes + "\t2.000000\t0\t2.000000\t2.000000\t1.000000\t" +
               fin;
    };
    // Only the point count and the coordinates vary here. The single facet written fits the two
    // points of the well-formed record.
    auto courbe = [&](const std::string& points) {
        return "grpo1\t" + groupe + "ploc5\t" + repere + "1\t2.000000\t0\t" + points + "0\t0\t\n";
    };
    // The well-formed forms, so that each refusal below comes from its own fault.
    CGroupeProfileCercle cercleSain;
    ASSERT_EQ(LireTexte(cercleSain, cercle("ploc5", "4", "0\t0\t\n")), 1);
    CGroupeProfileCourbe courbeSaine;
    ASSERT_EQ(LireTexte(courbeSaine, courbe("2\t1.000000\t1.000000\t3.000000\t1.000000\t")), 1);
    // Two points make one facet, the shortest polyline accepted.
    EXPECT_EQ(courbeSaine.NombreEntites(), 1);

    struct Cas {
        const char* nom;
        std::string texte;
    };
    // The cases cover both ends of the facet count, a support that is unknown or blank, and a line
    // with two property fields too few or one too many.
    const Cas casCercle[] = {
        {"0 facette", cercle("ploc5", "0", "0\t0\t\n")},
        {"facettes negatives", cercle("ploc5", "-3", "0\t0\t\n")},
        {"facettes sans borne", cercle("ploc5", "2000000000", "0\t0\t\n")},
        {"support inconnu", cercle("ploc9", "4", "0\t0\t\n")},
        {"pas de support", cercle(" ", "4", "0\t0\t\n")},
        {"proprietes manquantes", cercle("ploc5", "4", "\n")},
        {"champ de trop", cercle("ploc5", "4", "0\t0\t1\t\n")},
    };
    for (const Cas& c : casCercle) {
        SCOPED_TRACE(c.nom);
        CGroupeProfileCercle p;
        EXPECT_EQ(LireTexte(p, c.texte), -1);
        // A refused record must not leave part of its facets in the profile.
        EXPECT_EQ(p.NombreEntites(), 0);
    }
    // In the last case three points are announced and two given. The closing 0 and 0 can pass for
    // the coordinates of the third, which then leaves nothing for the properties, so the line must
    // still be refused.
    const Cas casCourbe[] = {
        {"nombre de points negatif", courbe("-1\t")},
        {"un seul point", courbe("1\t1.000000\t1.000000\t")},
        {"nombre de points sans borne", courbe("2000000000\t1.000000\t1.000000\t")},
        {"moins de points que annonce", courbe("3\t1.000000\t1.000000\t3.000000\t1.000000\t")},
    };
    for (const Cas& c : casCourbe) {
        SCOPED_TRACE(c.nom);
        CGroupeProfileCourbe p;
        EXPECT_EQ(LireTexte(p, c.texte), -1);
        EXPECT_EQ(p.NombreEntites(), 0);
    }
}

// --- Moves

TEST_F(Profile, TransformationEtDeplacement2D) {
    auto cercle = Cercle(1);
    for (int i = 0; i < cercle->NombreEntites(); ++i) cercle->Facette(i)->SetProprieteAcoustique(m_Acoustique, 0);
    // The copy is taken before any move, so its facets can be compared directly with those of the
    // original.
    const std::unique_ptr<CEntiteGraphique> copie = cercle->Cloner();
    // The dynamic cast also proves that the copy is still a circle and not a plain base object.
    auto* clone = dynamic_cast<CGroupeProfileCercle*>(copie.get());
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(clone->NombreEntites(), 4);
    EXPECT_EQ(clone->Facette(2)->GetSommets(), cercle->Facette(2)->GetSommets());
    EXPECT_EQ(clone->Facette(2)->GetProprieteAcoustique(0), m_Acoustique);

    // A quarter turn about Z around (5, 2.5, 0): the 2-D data stay, the frame and facets turn.
    const double quart[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1}, zero[3] = {0, 0, 0};
    const CPoint3D pivot{5, 2.5, 0};
    // The expected facets come from turning each old vertex separately, and must be taken before
    // the circle itself moves. This checks the rebuilt facets against a second way of reaching the
    // same result.
    std::vector<Sommets> tournees;
    for (int i = 0; i < 4; ++i) {
        Sommets s = cercle->Facette(i)->GetSommets();
        for (CPoint3D& p : s) p.Transformer(quart, zero, pivot);
        tournees.push_back(s);
    }
    cercle->Transformer(quart, zero, pivot);
    // The matrix sends (x, y) to (-y, x). The origin lies at (-5, -2.5) from the pivot, which
    // becomes (2.5, -5), and adding the pivot back gives (7.5, -2.5). The directions turn without
    // the pivot, so X becomes (0, 1, 0).
    EXPECT_TRUE(cercle->GetOrigine() == CPoint3D(7.5, -2.5, 0)) << TextePoint(cercle->GetOrigine());
    EXPECT_TRUE(cercle->GetDirectionX() == CPoint3D(0, 1, 0)) << TextePoint(cercle->GetDirectionX());
    EXPECT_TRUE(cercle->GetDirectionY() == CPoint3D(-1, 0, 0)) << TextePoint(cercle->GetDirectionY());
    EXPECT_DOUBLE_EQ(cercle->GetHauteur(), 2);
    EXPECT_DOUBLE_EQ(cercle->GetRayon(), 1);
    EXPECT_DOUBLE_EQ(cercle->GetCentre().x, 2);
    AttendreFacettes(*cercle, tournees);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cercle->Facette(i)->GetProprieteAcoustique(0), m_Acoustique);

    // Twice as long along X: the centre's x doubles, the radius takes the smaller factor.
    auto etire = Cercle(1);
    const double echelle[9] = {2, 0, 0, 0, 1, 0, 0, 0, 1};
    // A circle cannot become an ellipse, so the factors 2 and 1 leave the radius at 1. The centre
    // moves from (2, 2) to (4, 2), and the first base point is then (4 + 1, 2).
    etire->Transformer(echelle, zero, {0, 0, 0});
    EXPECT_DOUBLE_EQ(etire->GetCentre().x, 4);
    EXPECT_DOUBLE_EQ(etire->GetCentre().y, 2);
    EXPECT_DOUBLE_EQ(etire->GetRayon(), 1);
    EXPECT_DOUBLE_EQ(etire->GetHauteur(), 2);
    EXPECT_TRUE(etire->Facette(0)->GetSommets()[0] == CPoint3D(5, 2, 0))
        << TextePoint(etire->Facette(0)->GetSommets()[0]);

    // A move in the frame rebuilds the facets with their properties.
    auto deplace = Cercle(1);
    for (int i = 0; i < deplace->NombreEntites(); ++i) deplace->Facette(i)->SetProprieteAcoustique(m_Acoustique, 0);
    // The return value 4 matches the number of facets. The centre goes from x = 2 to x = 3, so the
    // first base point lands on (4, 2).
    EXPECT_EQ(deplace->Translater2D(1, 0), 4);
    EXPECT_DOUBLE_EQ(deplace->GetCentre().x, 3);
    EXPECT_TRUE(deplace->Facette(0)->GetSommets()[0] == CPoint3D(4, 2, 0))
        << TextePoint(deplace->Facette(0)->GetSommets()[0]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(deplace->Facette(i)->GetProprieteAcoustique(0), m_Acoustique);
    double x = 0, y = 0;
    deplace->CoinMin2D(x, y);
    // The centre (3, 2) less the radius of 1 on each axis.
    EXPECT_DOUBLE_EQ(x, 2);
    EXPECT_DOUBLE_EQ(y, 1);
    const auto arc = Arc({2, 3}, {3, 2});   // from north to east: lowest y at the east end
    arc->CoinMin2D(x, y);
    // The lowest x comes from the north end and the lowest y from the east end. The tolerance
    // covers rounding in base points computed from angles.
    EXPECT_NEAR(x, 2, 1e-12);
    EXPECT_NEAR(y, 2, 1e-12);
}

// --- Drawing

TEST_F(Profile, DessinEtSelectionDesFacettes) {
    CreerBaseDessin();
    ASSERT_NE(BaseDessin, nullptr);
    // The highlight is offset by this scale over 50, so 10 gives the gap of 0.2 used further down.
    EchelleVue = 10;

    auto valide = Cercle(1);
    // The number must be set before drawing, because the block is looked up as grpc4.
    valide->SetNumeroEntite(4);
    ASSERT_EQ(valide->Dessiner(), 1);
    // The profile keeps the handle of one insertion, which carries the layer, while the facets
    // themselves are members of the block.
    const CadEntite* insertion = BaseDessin->Entite(valide->GetEntiteDessin());
    ASSERT_NE(insertion, nullptr);
    EXPECT_EQ(insertion->Calque, CGroupeProfile::kCalqueProfile);
    const CadEntite* bloc = BaseDessin->Bloc("grpc4");
    ASSERT_NE(bloc, nullptr);
    EXPECT_EQ(bloc->Si<CadBloc>()->Membres.size(), 5u);   // 4 facets and the side-0 highlight
    for (CadHandle label : valide->GetLabels()) EXPECT_NE(label, kCadAucun);
    // Drawn again, the old drawing goes.
    const size_t avant = BaseDessin->NombreEntites();
    ASSERT_EQ(valide->Dessiner(), 1);
    // An equal total shows that the second drawing replaced the first. Anything left over would
    // raise the count.
    EXPECT_EQ(BaseDessin->NombreEntites(), avant);

    auto petit = Cercle(0.2);   // too small to count
    petit->SetNumeroEntite(5);
    // A profile too small to count is still drawn successfully, but on its own layer and without
    // labels.
    ASSERT_EQ(petit->Dessiner(), 1);
    EXPECT_EQ(BaseDessin->CalqueEntite(petit->GetEntiteDessin()), CGroupeProfile::kCalqueProfileNonCalcule);
    for (CadHandle label : petit->GetLabels()) EXPECT_EQ(label, kCadAucun);

    // One facet highlight at a time, EchelleVue / 50 off side 0 of its facet.
    EXPECT_EQ(valide->Selectionner(2), 1);
    const CadHandle surlignage = valide->GetSurlignage();
    EXPECT_EQ(BaseDessin->CalqueEntite(surlignage), CEntiteGraphique::kCalqueSelection);
    const CadPolyligne* contour = BaseDessin->Entite(surlignage)->Si<CadPolyligne>();
    ASSERT_NE(contour, nullptr);
    const CPoint3D& v0 = valide->Facette(2)->GetSommets()[0];   // (1, 2, 0), the facet facing (-1, -1, 0)
    // The facet's unit normal is (-kC, -kC, 0), so a gap of 0.2 moves the vertex by about 0.141 on
    // each axis, from (1, 2) to roughly (0.859, 1.859).
    EXPECT_NEAR(contour->Points[0].x, v0.x - 0.2 * kC, 1e-12);
    EXPECT_NEAR(contour->Points[0].y, v0.y - 0.2 * kC, 1e-12);
    // While facet 2 is highlighted, a request for another facet returns 0 and the existing
    // highlight keeps its handle.
    EXPECT_EQ(valide->Selectionner(3), 0);
    EXPECT_EQ(valide->GetSurlignage(), surlignage);
    // Deselecting clears the highlight whatever index is given: 3 is passed here although facet 2
    // was the one selected.
    EXPECT_EQ(valide->Deselectionner(3), 1);
    EXPECT_EQ(valide->GetSurlignage(), kCadAucun);
    // The polyline is gone from the drawing as well, so its old handle no longer finds an entity.
    EXPECT_EQ(BaseDessin->Entite(surlignage), nullptr);
}

}  // namespace
