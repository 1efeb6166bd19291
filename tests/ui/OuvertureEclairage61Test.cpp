// The main window's ways into the skylight and window dialogs: a room plane double-clicked in the
// skylight or window placing mode, a double click on a skylight or a window, the summary editor's
// "Editer", and its two filters. The dialogs themselves are tested on the test host.
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "cad/CadVue.h"
#include "core/CLangue.h"
#include "core/DessinCAO.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/groupes/CGroupePuitsDeLumiereCheminee.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "support/ProjetEssai.h"
#include "ui/commun/ModeVue.h"
#include "ui/commun/TDefinitionRepereLocal.h"
#include "ui/eclairage/TDefinitionArchitecturePuitsDeLumiere.h"
#include "ui/eclairage/TDefinitionFenetre.h"
#include "ui/eclairage/TDefinitionPuitsDeLumiereCheminee.h"
#include "ui/principal/EditionEntites.h"
#include "ui/principal/TEditionResume.h"
#include "ui/principal/TGraphique.h"
#include "FenetreAvecProjets.h"
#include "PilotageResume.h"

namespace {

class OuvertureEclairage61Test : public FenetreAvecProjetsTest, protected CPilotageResume {
protected:
    ~OuvertureEclairage61Test() override { m_Harnais.Script().VerifierScriptEpuise(); }

    // A 10 x 5 x 4 box building of that domain, drawn, in the window's views.
    void Preparer(Domaine domaine) {
        ProjetEssai essai(domaine);
        if (domaine == DOMAINE_ECLAIRAGE) essai.Eclairage(ECLAIRAGE_ARTIFICIEL);
        else essai.Octaves();
        m_Projet = &PlacerProjet(essai.Boite().Construire());
        ReinitialiserBaseDessin();
        m_Projet->Dessiner();
        Fenetre().CreerVues();
        Fenetre().ProjetDefini = true;
        Fenetre().InitialiserVues();
        for (TGraphique* vue : {Fenetre().VueDessus, Fenetre().VueFace, Fenetre().VueCote}) {
            vue->Vue()->Redimensionner(400, 300);
            ASSERT_TRUE(vue->Vue()->MontrerFenetre({-2, -2, 18, 13}));
        }
        Fenetre().MettreAJourMenus();
        Montres();
    }
    static QPoint Pixel(TGraphique* vue, CPoint3D p) {
        const CadPoint2D px = vue->Vue()->ModeleVersPixel({p.x, p.y, p.z});
        return {static_cast<int>(std::lround(px.x)), static_cast<int>(std::lround(px.y))};
    }
    // The frame picker closes with OK on the plane it was given, which it records.
    void RepereAccepte(const CEntite*& plan) {
        Script().AjouterModal([this, &plan](QDialog& d) {
            auto& repere = dynamic_cast<TDefinitionRepereLocal&>(d);
            d.show();
            m_Harnais.Piloter(d);
            plan = repere.GetPlan();
            m_Harnais.Cliquer("ButtonOK");
            return d.result();
        });
    }
    // A chimney skylight 1 x 1 on the ceiling, and a window 1 x 1 on the front wall, both typed.
    CGroupePuitsDeLumiere* AjouterPuits() {
        CPlanDuLocal* plafond = PlanDuLocal([](const CCoinsPlan& c) { return c[0].z == 4 && c[2].z == 4; });
        auto puits = std::make_unique<CGroupePuitsDeLumiereCheminee>();
        CCoinsPlan c;
        plafond->GetRectangleRepere(c);
        puits->SetPlanDuLocal(plafond);
        puits->SetOrigineRepere(c[0]);
        puits->SetDirectionX(c[1].x - c[0].x, c[1].y - c[0].y, c[1].z - c[0].z);
        puits->SetDirectionY(c[3].x - c[0].x, c[3].y - c[0].y, c[3].z - c[0].z);
        puits->SetX(2);
        puits->SetY(2);
        puits->SetLongueur(1);
        puits->SetHauteur(1);
        puits->SetHauteurPuits(1);
        puits->SetNbSourcesX(2);
        puits->SetNbSourcesY(2);
        EXPECT_EQ(puits->ConstruireGeometrie(), 1);
        CGroupePuitsDeLumiere* brut = puits.get();
        EXPECT_EQ(m_Projet->AjouterGroupe(std::move(puits)), 1);
        return brut;
    }
    CPlanSurfaceRectangulaireFenetre* AjouterFenetre() {
        CPlanDuLocal* mur = PlanDuLocal([](const CCoinsPlan& c) { return c[0].y == 0 && c[2].y == 0; });
        CCoinsPlan c;
        mur->GetRectangleRepere(c);
        auto fenetre = std::make_unique<CPlanSurfaceRectangulaireFenetre>();
        fenetre->SetPlanSupport(mur);
        fenetre->SetOrigineRepere(c[0]);
        fenetre->SetDirectionX(c[1].x - c[0].x, c[1].y - c[0].y, c[1].z - c[0].z);
        fenetre->SetDirectionY(c[3].x - c[0].x, c[3].y - c[0].y, c[3].z - c[0].z);
        fenetre->SetX(1);
        fenetre->SetY(1);
        fenetre->SetLongueur(1);
        fenetre->SetHauteur(1);
        fenetre->SetNbSourcesX(2);
        fenetre->SetNbSourcesY(2);
        fenetre->MettreAJour();
        CPlanSurfaceRectangulaireFenetre* brut = fenetre.get();
        EXPECT_EQ(m_Projet->AjouterFenetre(std::move(fenetre)), 1);
        return brut;
    }
    // The room plane whose reference rectangle passes the test.
    CPlanDuLocal* PlanDuLocal(bool (*test)(const CCoinsPlan&)) const {
        const CBatiment* batiment = m_Projet->GetBatiment();
        for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i) {
            CCoinsPlan c;
            batiment->GetPlanDuLocal(i)->GetRectangleRepere(c);
            if (test(c)) return dynamic_cast<CPlanDuLocal*>(batiment->GetPlanDuLocal(i));
        }
        ADD_FAILURE() << "no such room plane";
        return nullptr;
    }

    CProjet* m_Projet = nullptr;
};

// A room plane double-clicked in the skylight mode opens the kind chooser with the plane picked
// (in an acoustic project the chimney dialog, the chooser not shown), in the window mode the
// window dialog on it; cancelled, the mode stays for another try.
TEST_F(OuvertureEclairage61Test, UnPlanChoisiOuvreLeDialogueDuMode) {
    struct Cas {
        const char* nom;
        Domaine domaine;
        ModeVue mode;
        const char* classe;
    };
    for (const Cas& c : {Cas{"puits en eclairage", DOMAINE_ECLAIRAGE, MODE_PUITS_DE_LUMIERE,
                             "TDefinitionArchitecturePuitsDeLumiere"},
                         Cas{"puits en acoustique", DOMAINE_ACOUSTIQUE, MODE_PUITS_DE_LUMIERE,
                             "TDefinitionPuitsDeLumiereCheminee"},
                         Cas{"fenetre", DOMAINE_ECLAIRAGE, MODE_FENETRE, "TDefinitionFenetre"}}) {
        SCOPED_TRACE(c.nom);
        Preparer(c.domaine);
        const CEntite* plan = nullptr;
        RepereAccepte(plan);
        std::string ouvert;
        const CPlan* support = nullptr;
        Script().AjouterModal([&](QDialog& d) {
            ouvert = d.metaObject()->className();
            if (auto* choix = qobject_cast<TDefinitionArchitecturePuitsDeLumiere*>(&d)) support = choix->Placement.PlanSupport;
            if (auto* placement = dynamic_cast<TDialoguePlacement*>(&d)) {
                support = placement->PlanSupport;
                EXPECT_EQ(placement->IndiceEdition(), -1);
            }
            if (auto* fenetre = qobject_cast<TDefinitionFenetre*>(&d)) {
                EXPECT_EQ(DepuisQ(fenetre->Numero->text()), plan ? plan->GetNom() : "");
            }
            if (auto* cheminee = qobject_cast<TDefinitionPuitsDeLumiereCheminee*>(&d)) {
                auto* choix = qobject_cast<TDefinitionArchitecturePuitsDeLumiere*>(cheminee->parentWidget());
                EXPECT_TRUE(choix && !choix->isVisible());
            }
            return int(mrCancel);
        });
        TGraphique* face = Fenetre().VueFace;
        Fenetre().SetModeVues(c.mode);
        const QPoint plafond = Pixel(face, {5, 0, 4});
        face->FormDblClick(plafond.x(), plafond.y());
        EXPECT_EQ(ouvert, c.classe);
        ASSERT_NE(plan, nullptr);
        EXPECT_EQ(support, plan);
        EXPECT_EQ(face->Mode, c.mode);
        EXPECT_TRUE(Montres().empty());
        Fenetre().SetModeVues(MODE_NORMAL);
    }
}

// A double click on a skylight or a window opens its dialog on its index, and so does "Editer"
// of the summary editor; its two filters list them.
TEST_F(OuvertureEclairage61Test, LesEditeursOuvrentPuitsEtFenetres) {
    Preparer(DOMAINE_ECLAIRAGE);
    AjouterPuits();
    CGroupePuitsDeLumiere* puits = AjouterPuits();   // the second group
    CPlanSurfaceRectangulaireFenetre* fenetre = AjouterFenetre();
    Fenetre().RafraichirVues(false);
    ASSERT_EQ(m_Projet->GetNbGroupes(), 2);

    struct Ouvert {
        std::string classe;
        int indice = -9;
    } ouvert;
    const auto ouverture = [&] {
        ouvert = {};
        Script().AjouterModal([&](QDialog& d) {
            ouvert.classe = d.metaObject()->className();
            if (auto* placement = dynamic_cast<TDialoguePlacement*>(&d)) ouvert.indice = placement->IndiceEdition();
            return int(mrCancel);
        });
    };

    ouverture();
    EXPECT_TRUE(EditerEntiteParType(*puits, 1, OuvreurEdition::Vue, &Fenetre()));
    EXPECT_EQ(ouvert.classe, "TDefinitionPuitsDeLumiereCheminee");
    EXPECT_EQ(ouvert.indice, 1);
    ouverture();
    Fenetre().EditerEntite(fenetre);
    EXPECT_EQ(ouvert.classe, "TDefinitionFenetre");
    EXPECT_EQ(ouvert.indice, 0);

    // A double click on the window in the front view.
    ouverture();
    const CPoint3D a = fenetre->GetSommets()[0], b = fenetre->GetSommets()[1];
    const QPoint p = Pixel(Fenetre().VueFace, {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2});
    Fenetre().VueFace->FormDblClick(p.x(), p.y());
    EXPECT_EQ(ouvert.classe, "TDefinitionFenetre");
    EXPECT_EQ(ouvert.indice, 0);
    EXPECT_FALSE(fenetre->EstSelectionne());   // not OK: deselected

    // The summary editor.
    Script().AjouterModal([&](QDialog& d) {
        auto* e = qobject_cast<TEditionResume*>(&d);
        if (!e) return int(QDialog::Rejected);
        e->show();
        Choisir(*e, "LIB_PuitsDeLumiere");
        EXPECT_EQ(Lignes(*e), (Noms{m_Projet->GetGroupe(0)->GetNom(), puits->GetNom()}));
        Choisir(*e, "LIB_Fenetres");
        EXPECT_EQ(Lignes(*e), Noms{fenetre->GetNom()});
        ouverture();
        Selectionner(*e, {fenetre->GetNom()});
        e->ButtonEditer->click();
        if (e->isVisible()) e->ButtonFermer->click();
        return e->result();
    });
    Fenetre().MenuEditionResumeClick(Fenetre().MenuEditionResume);
    EXPECT_EQ(ouvert.classe, "TDefinitionFenetre");
    EXPECT_EQ(ouvert.indice, 0);
    EXPECT_TRUE(Montres().empty());
}

}  // namespace
