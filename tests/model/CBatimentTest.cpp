// The building shell base, through the box: its record, its drawing into the views' database,
// and the look-up of its room planes.
#include "model/geometrie/CBatiment.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "cad/CadBase.h"
#include "core/DessinCAO.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "EnregistrementTestOutils.h"
#include "support/ModeleTest.h"

namespace {

// An open project holding one acoustic property, "pra1", that room planes may name.
class Batiment : public ProjetCourantTest {
protected:
    // The base SetUp has to come first, since m_Projet is used right after it. The project takes
    // ownership of the property, which becomes its number 0 by index and the one that the records
    // below call "pra1".
    void SetUp() override {
        ProjetCourantTest::SetUp();
        ASSERT_EQ(m_Projet->AjouterProprieteAcoustique(std::make_unique<CProprieteAcoustique>()), 1);
    }
};

// The record of a 10 x 5 x 4 box whose first wall has property pra1 on face 0, whose ceiling
// has it on both faces, with the given count of plane parts and floor area fields.
std::string Enregistrement(const std::string& dimensions, const std::string& plans, const std::string& surface) {
    // Each part brings its own trailing tabs, so a test can drop a whole part by passing an empty
    // string and still control exactly which fields remain.
    return "bac1\t" + dimensions + plans + surface + "\n";
}
const std::string kDimensions = "10.000000\t5.000000\t4.000000\t";
// After the count of 6, each plane gives the number of properties, that many names in face order,
// then one more field. The first wall therefore takes three fields, the four planes after it two
// zeros each, and the ceiling four.
const std::string kPlans = "6\t1\tpra1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t2\tpra1\tpra1\t0\t";

TEST_F(Batiment, EnregistrementReluEtReecritALIdentique) {
    // 48.5 is deliberately not 10 * 5 = 50: it shows that a stored floor area is kept as it is,
    // both on reading and on writing.
    const std::string texte = Enregistrement(kDimensions, kPlans, "48.500000\t");
    EXPECT_EQ(RelireEtReecrire<CBatimentCubique>(texte, 1), texte);

    CBatimentCubique relu;
    ASSERT_EQ(LireTexte(relu, texte), 1);
    EXPECT_DOUBLE_EQ(relu.GetLongueur(), 10);
    ASSERT_NE(relu.GetPlanDuLocal(5), nullptr);
    // The name in the record is resolved to the project's own object, so the pointers are equal,
    // and no second property is made.
    EXPECT_EQ(relu.GetPlanDuLocal(0)->GetProprieteAcoustique(0), m_Projet->GetProprieteAcoustique(0));
    EXPECT_EQ(relu.GetPlanDuLocal(5)->GetProprieteAcoustique(1), m_Projet->GetProprieteAcoustique(0));
    EXPECT_DOUBLE_EQ(relu.GetSurfaceAuSol(), 48.5);

    // A box built in memory writes what it reads back.
    CBatimentCubique neuf(10, 5, 4);
    const std::string ecrit = TexteEcrit(neuf);
    // The record carries the entity's number, so the round trip is given the one this box has; it
    // need not be 1 while relu also exists.
    EXPECT_EQ(RelireEtReecrire<CBatimentCubique>(ecrit, neuf.GetNumeroEntite()), ecrit);
}

TEST_F(Batiment, SurfaceAuSolNulleRecalculee) {
    CBatimentCubique relu;
    // A floor area of 0 stands for "not given" and is replaced by 10 * 5 = 50. A value set later
    // is kept even though it disagrees with the dimensions.
    ASSERT_EQ(LireTexte(relu, Enregistrement(kDimensions, kPlans, "0.000000\t")), 1);
    EXPECT_DOUBLE_EQ(relu.GetSurfaceAuSol(), 50);
    relu.SetSurfaceAuSol(12.25);
    EXPECT_DOUBLE_EQ(relu.GetSurfaceAuSol(), 12.25);
}

TEST_F(Batiment, EnregistrementMalFormeRefuse) {
    // Two zero fields for each of the six planes, that is, planes without properties.
    const std::string six = "0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t";
    const struct {
        const char* nom;
        std::string texte;
    } cas[] = {
        {"plus de plans que construits", Enregistrement(kDimensions, "7\t" + six + "0\t0\t", "50.000000\t")},
        {"nombre de plans enorme", Enregistrement(kDimensions, "2147483647\t" + six, "50.000000\t")},
        {"nombre de plans negatif", Enregistrement(kDimensions, "-1\t", "50.000000\t")},
        {"nombre de plans illisible", Enregistrement(kDimensions, "six\t" + six, "50.000000\t")},
        {"longueur nulle", Enregistrement("0.000000\t5.000000\t4.000000\t", "6\t" + six, "50.000000\t")},
        {"hauteur manquante", "bac1\t10.000000\t5.000000\t\n"},
        {"partie de plan tronquee", Enregistrement(kDimensions, "6\t0\t0\t0\t", "")},
        {"surface au sol manquante", Enregistrement(kDimensions, "6\t" + six, "")},
        {"champ en trop", Enregistrement(kDimensions, "6\t" + six, "50.000000\t1\t")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        CBatimentCubique relu;
        EXPECT_EQ(LireTexte(relu, c.texte), -1);
    }
}

TEST_F(Batiment, ChercherPlansDuLocal) {
    CBatimentCubique boite(10, 5, 4);
    // The search takes a plane's number, which starts at 1, while GetPlanDuLocal takes an index
    // from 0: number 6 is index 5. Out of range, both give null.
    EXPECT_EQ(boite.ChercherPlanDuLocal(1), boite.GetPlanDuLocal(0));
    EXPECT_EQ(boite.ChercherPlanDuLocal(6), boite.GetPlanDuLocal(5));
    EXPECT_EQ(boite.ChercherPlanDuLocal(7), nullptr);
    EXPECT_EQ(boite.ChercherPlanDuLocal(0), nullptr);
    EXPECT_EQ(boite.GetPlanDuLocal(6), nullptr);
    EXPECT_EQ(boite.GetPlanDuLocal(-1), nullptr);

    CreerBaseDessin();
    ASSERT_NE(BaseDessin, nullptr);
    // Planes get their handles from drawing, so this must come before any search by handle.
    boite.Dessiner();
    EXPECT_EQ(boite.ChercherPlanDuLocalParEntiteCAO(boite.GetPlanDuLocal(3)->GetEntiteDessin()),
              boite.GetPlanDuLocal(3));
    // The building's own handle belongs to the axis frame and not to a plane. kCadAucun must find
    // nothing either: it is the value a plane holds when it has no drawing, so matching on it
    // would pick a plane at random.
    EXPECT_EQ(boite.ChercherPlanDuLocalParEntiteCAO(boite.GetEntiteDessin()), nullptr);
    EXPECT_EQ(boite.ChercherPlanDuLocalParEntiteCAO(kCadAucun), nullptr);
}

TEST_F(Batiment, DessinDesPlansEtDuRepere) {
    CBatimentCubique boite(10, 5, 4);
    // Without a database nothing is drawn.
    EXPECT_EQ(boite.Dessiner(), 1);
    EXPECT_EQ(boite.GetEntiteDessin(), kCadAucun);

    CreerBaseDessin();
    ASSERT_NE(BaseDessin, nullptr);
    const size_t avant = BaseDessin->NombreEntites();
    ASSERT_EQ(boite.Dessiner(), 1);
    EXPECT_DOUBLE_EQ(EchelleVue, 10);

    // Each room plane: its polygon on the building's layer, its name at vertex 0.
    const std::vector<CadHandle> murs = BaseDessin->EntitesDuCalque("L_BATIMENT");
    ASSERT_EQ(murs.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const CPlanDuLocal* plan = boite.GetPlanDuLocal(i);
        EXPECT_EQ(murs[i], plan->GetEntiteDessin());
        const CadPolyligne* polyligne = BaseDessin->Entite(murs[i])->Si<CadPolyligne>();
        ASSERT_NE(polyligne, nullptr);
        // The polygon is closed by its flag, with the first vertex not repeated, hence 4 points
        // and not 5.
        EXPECT_TRUE(polyligne->Fermee());
        EXPECT_EQ(polyligne->Points.size(), 4u);
        const CHandlesVues labels = boite.GetLabelsPlanDuLocal(i);
        const CadEntite* label = BaseDessin->Entite(labels[kVue3D]);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Calque, "L_LABEL_BATIMENT_3D");
        EXPECT_EQ(label->Si<CadTexte>()->Texte, plan->GetNom());
        // The text's position is converted to world coordinates first, since it is compared with a
        // vertex given in those.
        const CadPoint3D position = PointMonde(*label->Si<CadTexte>());
        EXPECT_EQ(CPoint3D(position.x, position.y, position.z), plan->GetSommets()[0]);
    }

    // The frame: the "Repere" block inserted at the scene's scale, and the axis labels.
    const CadEntite* insertion = BaseDessin->Entite(boite.GetEntiteDessin());
    ASSERT_NE(insertion, nullptr);
    EXPECT_EQ(insertion->Calque, "L_REPERE");
    ASSERT_NE(insertion->Si<CadInsertion>(), nullptr);
    EXPECT_EQ(insertion->Si<CadInsertion>()->NomBloc, "Repere");
    EXPECT_NEAR(insertion->Si<CadInsertion>()->Echelles.x, 10.0 / 17, 1e-12);
    EXPECT_NEAR(insertion->Si<CadInsertion>()->Position.z, -0.5, 1e-12);
    const CadEntite* bloc = BaseDessin->Bloc("Repere");
    ASSERT_NE(bloc, nullptr);
    EXPECT_EQ(bloc->Si<CadBloc>()->Membres.size(), 12u);   // per axis a line, a square, two triangles
    EXPECT_EQ(bloc->Handle, boite.GetBloc());
    // Even entries name an axis and the odd entry after each gives the box's size along it, with
    // one decimal.
    const char* textes[6] = {"X", "10.0", "Y", "5.0", "Z", "4.0"};
    for (int k = 0; k < 6; ++k) {
        const CadEntite* label = BaseDessin->Entite(boite.GetLabelsRepere()[k][kVueDessus]);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Calque, "L_XYZ_DESSUS");
        EXPECT_EQ(label->Si<CadTexte>()->Texte, textes[k]);
    }
    // The current colour is state of the shared database. If drawing left another one set,
    // entities added later would take it instead of their layer's.
    EXPECT_EQ(BaseDessin->CouleurCourante(), kCadCouleurParCalque);

    // Drawing again replaces the drawing instead of adding a second one.
    const size_t apres = BaseDessin->NombreEntites();
    ASSERT_EQ(boite.Dessiner(), 1);
    EXPECT_EQ(BaseDessin->NombreEntites(), apres);
    EXPECT_EQ(BaseDessin->EntitesDuCalque("L_BATIMENT").size(), 6u);

    // Forgetting drops the handles and leaves the entities.
    boite.OublierDessin();
    EXPECT_EQ(boite.GetEntiteDessin(), kCadAucun);
    EXPECT_EQ(boite.GetPlanDuLocal(0)->GetEntiteDessin(), kCadAucun);
    EXPECT_EQ(boite.GetLabelsPlanDuLocal(0), CHandlesVues{});
    EXPECT_EQ(boite.GetLabelsRepere()[1], CHandlesVues{});
    EXPECT_EQ(BaseDessin->NombreEntites(), apres);
    // Without this the equal counts above could also hold for a drawing that added nothing.
    EXPECT_GT(apres, avant);
}

TEST_F(Batiment, DestructionEffaceLeDessin) {
    CreerBaseDessin();
    ASSERT_NE(BaseDessin, nullptr);
    const size_t avant = BaseDessin->NombreEntites();
    {
        CBatimentCubique boite(3, 20, 2);
        boite.Dessiner();
        // The width can set the scale too: max(3, 20, 2) = 20.
        EXPECT_DOUBLE_EQ(EchelleVue, 20);
        EXPECT_GT(BaseDessin->NombreEntites(), avant);
    }
    EXPECT_EQ(BaseDessin->NombreEntites(), avant);
    // The block definition must go along with the insertion that used it, or it would stay behind
    // in the database under its name.
    EXPECT_EQ(BaseDessin->Bloc("Repere"), nullptr);
}

}  // namespace
