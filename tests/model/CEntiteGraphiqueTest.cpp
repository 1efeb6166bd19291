#include "model/projet/CEntiteGraphique.h"
#include "support/ModeleTest.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

// A screen-like entity drawn as one line on "L_ECRAN" (its main entity), a block holding one
// other line, and its name as a label in the four views.
class CEntiteGraphiqueEssai : public CEntiteGraphique {
public:
    int Ecrire(FILE*) override { return 1; }
    int Lire(FILE*) override { return 1; }
    TypeEntite GetTypeEntite() const override { return TYPE_PLAN_ECRAN_RECTANGULAIRE; }

    int Dessiner() override {
        EffacerDessin();
        const CadHandle ligne = BaseDessin->CreerLigne({0, 0, 0}, {1, 0, 0});
        BaseDessin->SetCalqueEntite(ligne, "L_ECRAN");
        BaseDessin->AjouterEntite(ligne);
        SetEntiteDessin(ligne);

        const CadHandle membres[] = {BaseDessin->CreerLigne({0, 0, 0}, {0, 1, 0})};
        const CadHandle bloc = BaseDessin->CreerBloc(GetNom(), {0, 0, 0}, membres);
        BaseDessin->AjouterEntite(bloc);
        SetBloc(bloc);

        CHandlesVues labels;
        AjouterLabel(GetNom(), "L_LABEL_ECRAN", 0, 0, 0, 0, 0.5, &labels);
        SetLabels(labels);
        return 1;
    }
    int Dessiner3D() const override { return 1; }
    std::unique_ptr<CEntiteGraphique> Cloner() const override { return std::make_unique<CEntiteGraphiqueEssai>(*this); }
    int GetBoiteEnglobante(CPoint3D&, CPoint3D&) const override { return 1; }
};

// Each test draws into a new database with its standard layers and leaves none behind.
class EntiteGraphique : public EtatPropreTest {
protected:
    void SetUp() override {
        CreerBaseDessin();
        ASSERT_NE(BaseDessin, nullptr);
        EchelleVue = 35;
    }

    static bool Existe(CadHandle h) { return BaseDessin->Entite(h) != nullptr; }
    static std::string Calque(const CEntiteGraphique& e) { return BaseDessin->CalqueEntite(e.GetEntiteDessin()); }
    static void DeplacerVers(const CEntiteGraphique& e, const char* calque) {
        ASSERT_TRUE(BaseDessin->SetCalqueEntite(e.GetEntiteDessin(), calque));
    }
    static bool SansDessin(const CEntiteGraphique& e) {
        return e.GetEntiteDessin() == kCadAucun && e.GetBloc() == kCadAucun && e.GetLabels() == CHandlesVues{};
    }
};

TEST_F(EntiteGraphique, SelectionnerDeuxFoisPuisDeselectionnerRendLeCalqueDOrigine) {
    CEntiteGraphiqueEssai e;
    e.Dessiner();
    ASSERT_EQ(Calque(e), "L_ECRAN");

    EXPECT_EQ(e.Selectionner(-1), 1);
    EXPECT_EQ(Calque(e), "L_SELECTION");
    // A second selection must not remember the selection layer as the one to go back to.
    EXPECT_EQ(e.Selectionner(-1), 0);
    EXPECT_EQ(e.GetCalqueMemorise(), "L_ECRAN");
    // Only the main entity moves: labels stay on their own layers.
    EXPECT_EQ(BaseDessin->CalqueEntite(e.GetLabels()[kVueDessus]), "L_LABEL_ECRAN_DESSUS");

    EXPECT_EQ(e.Deselectionner(-1), 1);
    EXPECT_FALSE(e.EstSelectionne());
    EXPECT_EQ(Calque(e), "L_ECRAN");
}

// A redraw may put an unselected object on another layer; deselecting it again must not drag
// it back to a layer remembered long ago.
TEST_F(EntiteGraphique, DeselectionnerUnObjetNonSelectionneNeChangeRien) {
    CEntiteGraphiqueEssai e;
    e.Dessiner();
    e.Selectionner(-1);
    e.Deselectionner(-1);
    DeplacerVers(e, "L_ECRAN_NC");

    EXPECT_EQ(e.Deselectionner(-1), 0);
    EXPECT_EQ(Calque(e), "L_ECRAN_NC");
    EXPECT_FALSE(e.EstSelectionne());
}

TEST_F(EntiteGraphique, SansEntiteDessinLaSelectionNePoseQueLeDrapeau) {
    CEntiteGraphiqueEssai e;
    e.Dessiner();
    DeplacerVers(e, "L_ECRAN_NC");
    e.Selectionner(-1);
    e.Deselectionner(-1);
    e.EffacerDessin();
    ASSERT_TRUE(SansDessin(e));

    EXPECT_EQ(e.Selectionner(-1), 1);
    EXPECT_TRUE(e.EstSelectionne());
    EXPECT_EQ(e.GetCalqueMemorise(), "L_ECRAN_NC");
    EXPECT_TRUE(BaseDessin->EntitesDuCalque("L_SELECTION").empty());
}

// Selected before it was drawn, the object has no layer to go back to. The kit has no layer
// with the empty name, so its drawing stays where Dessiner put it rather than going nowhere.
TEST_F(EntiteGraphique, DeselectionnerSansCalqueMemoriseLaisseLEntiteSurSonCalque) {
    CEntiteGraphiqueEssai e;
    e.Selectionner(-1);
    e.Dessiner();
    ASSERT_EQ(e.GetCalqueMemorise(), "");

    EXPECT_EQ(e.Deselectionner(-1), 1);
    EXPECT_FALSE(e.EstSelectionne());
    EXPECT_EQ(Calque(e), "L_ECRAN");
}

// The database is rebuilt while the object is selected: it forgets its handles but stays
// flagged, so only a deselection lets a new selection show.
TEST_F(EntiteGraphique, OublierDessinGardeLaSelectionJusquALaDeselection) {
    CEntiteGraphiqueEssai e;
    e.Dessiner();
    e.Selectionner(-1);
    const CadHandle ancienne = e.GetEntiteDessin();

    e.OublierDessin();
    EXPECT_TRUE(SansDessin(e));
    EXPECT_TRUE(e.EstSelectionne());
    EXPECT_EQ(BaseDessin->CalqueEntite(ancienne), "L_SELECTION");   // the database is not touched

    ReinitialiserBaseDessin();
    e.Dessiner();
    EXPECT_EQ(e.Selectionner(-1), 0);
    EXPECT_EQ(Calque(e), "L_ECRAN");

    EXPECT_EQ(e.Deselectionner(-1), 1);
    EXPECT_EQ(Calque(e), "L_ECRAN");
    EXPECT_EQ(e.Selectionner(-1), 1);
    EXPECT_EQ(Calque(e), "L_SELECTION");
}

TEST_F(EntiteGraphique, UneCopieNePartageRienDuDessinDeLOriginal) {
    CEntiteGraphiqueEssai original;
    original.SetNumeroEntite(5);
    original.SetExterieur(true);
    original.Dessiner();
    original.Selectionner(-1);
    const size_t nombre = BaseDessin->NombreEntites();

    std::unique_ptr<CEntiteGraphique> copie = original.Cloner();
    EXPECT_EQ(copie->GetNumeroEntite(), 0);
    EXPECT_TRUE(SansDessin(*copie));
    EXPECT_FALSE(copie->EstSelectionne());
    EXPECT_EQ(copie->GetCalqueMemorise(), "");
    EXPECT_TRUE(copie->EstExterieur());
    EXPECT_FALSE(copie->EstInterieur());

    copie.reset();
    EXPECT_EQ(BaseDessin->NombreEntites(), nombre);
    EXPECT_EQ(Calque(original), "L_SELECTION");
    EXPECT_EQ(original.GetNumeroEntite(), 5);
}

// Assignment takes the exterior flag only: each object keeps its own number and drawing.
TEST_F(EntiteGraphique, UneAffectationGardeSonPropreDessin) {
    CEntiteGraphiqueEssai source, cible;
    source.SetNumeroEntite(1);
    source.SetExterieur(true);
    source.Dessiner();
    cible.SetNumeroEntite(2);
    cible.Dessiner();
    const CadHandle dessinCible = cible.GetEntiteDessin();

    cible = source;
    EXPECT_EQ(cible.GetNumeroEntite(), 2);
    EXPECT_EQ(cible.GetEntiteDessin(), dessinCible);
    EXPECT_TRUE(cible.EstExterieur());

    const CadHandle dessinSource = source.GetEntiteDessin();
    cible.EffacerDessin();
    EXPECT_TRUE(Existe(dessinSource));
}

TEST_F(EntiteGraphique, LaDestructionSupprimeTousSesObjetsDuDessin) {
    const size_t vide = BaseDessin->NombreEntites();
    CadHandle principale, bloc;
    CHandlesVues labels;
    {
        CEntiteGraphiqueEssai e;
        e.SetNumeroEntite(3);
        e.Dessiner();
        principale = e.GetEntiteDessin();
        bloc = e.GetBloc();
        labels = e.GetLabels();
        ASSERT_TRUE(Existe(principale));
        ASSERT_NE(BaseDessin->Bloc("pler3"), nullptr);
        for (CadHandle h : labels) ASSERT_TRUE(Existe(h));
    }
    EXPECT_FALSE(Existe(principale));
    EXPECT_FALSE(Existe(bloc));
    EXPECT_EQ(BaseDessin->Bloc("pler3"), nullptr);
    for (CadHandle h : labels) EXPECT_FALSE(Existe(h));
    EXPECT_EQ(BaseDessin->NombreEntites(), vide);
}

// Without a database nothing may reach the kit: selection only flags the object, and erasing
// clears the handles so that none outlives the database it came from.
TEST_F(EntiteGraphique, SansBaseDessinLesHandlesSontEffacesSansToucherAuKit) {
    CEntiteGraphiqueEssai e;
    e.Dessiner();
    DetruireBaseDessin();

    EXPECT_EQ(e.Selectionner(-1), 1);
    EXPECT_EQ(e.GetCalqueMemorise(), "");
    EXPECT_EQ(e.Deselectionner(-1), 1);
    e.EffacerDessin();
    EXPECT_TRUE(SansDessin(e));
}

}  // namespace
