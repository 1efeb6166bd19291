// The main window's selection, internal clipboard and imported group, on a 10 x 5 x 4 building:
// the selection rules and display, copy, cut and paste, and the hand-over of an imported group.
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/groupes/CGroupeProfileCercle.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "support/HarnaisFenetre.h"
#include "support/ModeleTest.h"
#include "ui/principal/TMainFenetre.h"

// A main window, not shown, with an acoustic project on a 10 x 5 x 4 box made here.
class SelectionTest : public ::testing::Test {
protected:
    SelectionTest() {
        auto projet = std::make_unique<CProjet>(0);
        projet->SetDomaine(DOMAINE_ACOUSTIQUE);
        projet->SetBatiment(std::make_unique<CBatimentCubique>(10, 5, 4));
        m_Type = TypeSource();
        EXPECT_EQ(projet->AjouterTypeSource(std::unique_ptr<CTypeSourceAcoustique>(m_Type)), 1);
        m_Projet = projet.get();
        m_Fenetre.SetProjet(std::move(projet));
    }

    CPlan* PlanDuLocal(int indice) const { return m_Projet->GetBatiment()->GetPlanDuLocal(indice); }

    static CTypeSourceAcoustique* TypeSource() {
        auto* type = new CTypeSourceAcoustique(kNbBandesOctave);
        type->SetNumero(1);
        return type;
    }
    CSourceAcoustique* Source(CPoint3D position) { return AjouterSource(*m_Projet, m_Type, position); }
    CPlanEcran* Ecran() {
        auto* ecran = new CPlanEcranRectangulaire({5, 1, 0}, {5, 3, 0}, {5, 1, 2});
        EXPECT_EQ(m_Projet->AjouterEcran(std::unique_ptr<CPlanEcran>(ecran)), 1);
        return ecran;
    }
    // A 1 x 1 surface on the room plane whose frame starts at `origine`, axes along x and y.
    CPlanSurface* Surface(CPlan* support, CPoint3D origine) {
        RepereLocal repere;
        repere.Origine = origine;
        repere.DirectionX[0] = 1;
        repere.DirectionY[1] = 1;
        auto* surface = new CPlanSurfaceRectangulaire;
        surface->SetPlanSupport(support);
        surface->SetRepereLocal(repere);
        surface->SetLongueur(1);
        surface->SetHauteur(1);
        surface->CalculerSommets();
        EXPECT_EQ(m_Projet->AjouterSurface(std::unique_ptr<CPlanSurface>(surface)), 1);
        return surface;
    }

    // Selects the entities in this order, as clicks in a view do.
    void Selectionner(const std::vector<CEntiteGraphique*>& entites) {
        for (CEntiteGraphique* entite : entites) {
            entite->Selectionner(-1);
            m_Fenetre.GetSelection()->AjouterEntite(entite);
        }
    }
    CGroupe::ListeEntites Selection() const { return m_Fenetre.GetSelection()->Entites(); }
    // The selection display: hidden and empty, or shown with this text.
    void AttendreAffichage(const std::string& texte) const {
        EXPECT_EQ(m_Fenetre.LabelSelection->isHidden(), texte.empty());
        EXPECT_EQ(m_Fenetre.EditSelection->isHidden(), texte.empty());
        EXPECT_EQ(DepuisQ(m_Fenetre.EditSelection->text()), texte);
    }

    CHarnaisFenetre m_Harnais{{.Parametres = true}};
    TMainFenetre m_Fenetre;
    CProjet* m_Projet = nullptr;   // the window's
    CTypeSourceAcoustique* m_Type = nullptr;   // the project's
};

namespace {

constexpr int kSol = 4;        // ploc5, the floor z = 0
constexpr int kPlafond = 5;    // ploc6, the ceiling z = 4

}  // namespace

// Placed elements stay selected only among themselves and in one place; the display lists the
// members left.
TEST_F(SelectionTest, LesElementsPosesNeSontSelectionnesQuEntreEuxEtAuMemeEndroit) {
    CPlanEcran* ecran = Ecran();
    CSourceAcoustique* source1 = Source({1, 1, 1});
    CSourceAcoustique* source2 = Source({2, 1, 1});
    CPlanSurface* a = Surface(PlanDuLocal(kSol), {2, 3, 1});
    CPlanSurface* b = Surface(PlanDuLocal(kSol), {2, 3, 1.000001});
    CPlanSurface* c = Surface(PlanDuLocal(kSol), {3, 3, 1});
    CPlanSurface* auPlafond = Surface(PlanDuLocal(kPlafond), {2, 3, 1});
    auto* profile = new CGroupeProfileCercle;
    profile->SetPlanSupport(PlanDuLocal(kSol));
    profile->SetOrigine({2, 3, 1});
    ASSERT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(profile)), 1);

    struct Cas {
        const char* nom;
        CGroupe::ListeEntites selection, reste;
        std::string texte;
    };
    const Cas cas[] = {
        {"un ecran puis une surface sur un plan du local", {ecran, a}, {ecran}, "pler1 "},
        {"deux sources, dans l'ordre de la selection", {source2, source1}, {source2, source1}, "soa2 soa1 "},
        {"deux surfaces, origines a 1e-6 pres", {a, b}, {a, b}, "plsr1 plsr2 "},
        {"deux surfaces, origines ecartees", {a, c}, {}, ""},
        {"deux surfaces, meme origine sur deux plans", {a, auPlafond}, {}, ""},
        {"une surface et un profile au meme point du meme plan", {a, profile}, {a, profile}, "plsr1 grpc1 "},
        {"une source entre deux surfaces", {a, source1, b}, {source1}, "soa1 "},
        {"rien", {}, {}, ""},
    };
    const size_t messages = m_Harnais.Messages().size();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Selectionner(c.selection);
        EXPECT_EQ(m_Fenetre.VerifierSelection(), 1);
        EXPECT_EQ(Selection(), c.reste);
        for (CEntiteGraphique* entite : c.selection)
            EXPECT_EQ(entite->EstSelectionne(), std::find(c.reste.begin(), c.reste.end(), entite) != c.reste.end())
                << entite->GetNom();
        AttendreAffichage(c.texte);
        m_Projet->DeselectionnerTout();
        m_Fenetre.AnnulerSelection();
    }
    // Dropped silently.
    EXPECT_EQ(m_Harnais.Messages().size(), messages);
}

TEST_F(SelectionTest, UneCopieSeCollePlusieursFoisEnCopiesIndependantesRenumerotees) {
    CSourceAcoustique* source = Source({1, 1, 1});
    CPlanEcran* ecran = Ecran();
    Selectionner({source, ecran});
    const CProjetInchange inchange(*m_Projet);
    m_Fenetre.CopierSelection();
    // A copy leaves the project and the selection alone.
    EXPECT_TRUE(inchange.Inchange());
    EXPECT_EQ(Selection(), (CGroupe::ListeEntites{source, ecran}));
    CGroupeDissociable* pressePapier = m_Fenetre.GetPressePapier();
    ASSERT_NE(pressePapier, nullptr);
    ASSERT_EQ(pressePapier->NombreEntites(), 2);

    for (int i = 1; i <= 3; ++i) m_Fenetre.CollerPressePapier({double(i), 0, 0});

    ASSERT_EQ(m_Projet->GetNbSourcesAcoustiques(), 4);
    ASSERT_EQ(m_Projet->GetNbEcrans(), 4);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const CSourceAcoustique* collee = m_Projet->GetSourceAcoustique(i);
        EXPECT_EQ(collee->GetNom(), "soa" + std::to_string(i + 1));
        EXPECT_EQ(m_Projet->GetEcran(i)->GetNom(), "pler" + std::to_string(i + 1));
        // Each paste carried its own copy: the copies do not move together.
        EXPECT_EQ(collee->GetPosition(), CPoint3D(1 + i, 1, 1));
        EXPECT_NE(collee, pressePapier->Entite(0));
    }
    // The clipboard is kept as it was, outside the project.
    EXPECT_EQ(m_Fenetre.GetPressePapier(), pressePapier);
    EXPECT_EQ(static_cast<const CSourceAcoustique*>(pressePapier->Entite(0))->GetPosition(), CPoint3D(1, 1, 1));
    EXPECT_EQ(source->GetPosition(), CPoint3D(1, 1, 1));
}

TEST_F(SelectionTest, CouperUnGroupeImbriqueSupprimeSesMembres) {
    CSourceAcoustique* source = Source({1, 1, 1});
    CSourceAcoustique* autre = Source({2, 1, 1});
    auto* volume = new CGroupeVolume;
    volume->SetDimensions(1, 1, 1);
    volume->SetOrigine({2, 2, 0});
    ASSERT_EQ(volume->ConstruireFaces(), 1);
    ASSERT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(volume)), 1);
    auto* groupe = new CGroupeDissociable;
    groupe->AjouterEntite(source);
    groupe->AjouterEntite(volume);
    ASSERT_EQ(m_Projet->AjouterGroupeDissociable(std::unique_ptr<CGroupeDissociable>(groupe)), 1);
    CPlanEcran* ecran = Ecran();
    Selectionner({groupe, ecran});
    ASSERT_EQ(m_Fenetre.VerifierSelection(), 1);

    m_Fenetre.CouperSelection();

    // The group's members, the group left empty and the screen are gone; the other source stays.
    EXPECT_EQ(m_Projet->GetNbSourcesAcoustiques(), 1);
    EXPECT_EQ(m_Projet->GetSourceAcoustique(0), autre);
    EXPECT_EQ(m_Projet->GetNbGroupes(), 0);
    EXPECT_EQ(m_Projet->GetNbEcrans(), 0);
    EXPECT_EQ(m_Projet->GetNbGroupesDissociables(), 0);
    EXPECT_TRUE(Selection().empty());
    AttendreAffichage("");

    // The clipboard holds a copy of it all, nested group included, which pastes back.
    ASSERT_NE(m_Fenetre.GetPressePapier(), nullptr);
    m_Fenetre.CollerPressePapier({0, 0, 0});
    EXPECT_EQ(m_Projet->GetNbSourcesAcoustiques(), 2);
    EXPECT_EQ(m_Projet->GetNbGroupes(), 1);
    EXPECT_EQ(m_Projet->GetNbEcrans(), 1);
    ASSERT_EQ(m_Projet->GetNbGroupesDissociables(), 1);
    EXPECT_EQ(m_Projet->GetGroupeDissociable(0)->NombreEntites(), 2);
}

// Interior and exterior entities are never copied together: the selection is dropped with a
// message, the clipboard and the project stay as they were.
TEST_F(SelectionTest, UneSelectionInterieureEtExterieureNEstNiCopieeNiCoupee) {
    const struct {
        const char* nom;
        void (TMainFenetre::*commande)();
    } cas[] = {
        {"copier", &TMainFenetre::CopierSelection},
        {"couper", &TMainFenetre::CouperSelection},
    };
    CSourceAcoustique* source = Source({1, 1, 1});
    CPlanEcran* exterieur = Ecran();
    exterieur->SetExterieur(true);
    Selectionner({source});
    m_Fenetre.CopierSelection();
    m_Fenetre.AnnulerSelection();
    CGroupeDissociable* ancien = m_Fenetre.GetPressePapier();
    ASSERT_NE(ancien, nullptr);

    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const size_t messages = m_Harnais.Messages().size();
        Selectionner({source, exterieur});
        m_Fenetre.VerifierSelection();
        const CProjetInchange inchange(*m_Projet);

        (m_Fenetre.*c.commande)();

        ASSERT_EQ(m_Harnais.Messages().size(), messages + 1);
        EXPECT_EQ(m_Harnais.Messages().back().Texte, Texte("MSG_ERR_577"));
        EXPECT_EQ(m_Fenetre.GetPressePapier(), ancien);
        EXPECT_EQ(ancien->NombreEntites(), 1);
        EXPECT_TRUE(inchange.Inchange());
        EXPECT_TRUE(Selection().empty());
        EXPECT_FALSE(source->EstSelectionne());
        EXPECT_FALSE(exterieur->EstSelectionne());
        AttendreAffichage("");
    }
}

// An imported group leaves the window either way: taken over by the project with what it
// brought, or deleted with it.
TEST_F(SelectionTest, LeGroupeImporteEstIntegreOuAbandonne) {
    const struct {
        const char* nom;
        void (TMainFenetre::*fin)();
        int ajoutes;   // sources, source types, screens, properties and dissociable groups gained
    } cas[] = {
        {"integre", &TMainFenetre::IntegrerGroupeImporte, 1},
        {"abandonne", &TMainFenetre::AbandonnerGroupeImporte, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const int sources = m_Projet->GetNbSourcesAcoustiques(), ecrans = m_Projet->GetNbEcrans();
        const int proprietes = m_Projet->GetNbProprietesAcoustiques();
        const int groupes = m_Projet->GetNbGroupesDissociables(), types = m_Projet->GetNbTypesSource();
        auto* ecran = new CPlanEcranRectangulaire({5, 1, 0}, {5, 3, 0}, {5, 1, 2});
        ecran->SetProprieteAcoustique(new CProprieteAcoustique, 0);
        auto* importe = new CGroupeDissociable;
        auto* source = new CSourceAcoustique;
        source->SetTypeSource(TypeSource());
        importe->AjouterEntite(source);
        importe->AjouterEntite(ecran);
        m_Fenetre.SetGroupeImporte(importe);

        (m_Fenetre.*c.fin)();

        EXPECT_EQ(m_Fenetre.GetGroupeImporte(), nullptr);
        EXPECT_EQ(m_Projet->GetNbSourcesAcoustiques(), sources + c.ajoutes);
        EXPECT_EQ(m_Projet->GetNbEcrans(), ecrans + c.ajoutes);
        EXPECT_EQ(m_Projet->GetNbProprietesAcoustiques(), proprietes + c.ajoutes);
        EXPECT_EQ(m_Projet->GetNbGroupesDissociables(), groupes + c.ajoutes);
        EXPECT_EQ(m_Projet->GetNbTypesSource(), types + c.ajoutes);
    }
}
