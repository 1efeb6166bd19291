// The main window's own entries that open the acoustic property, emission, background-noise,
// atmospheric-absorption and fitting-zone dialogs, and the editing openers of the views and the
// summary editor: each opens the window of the project's analysis, in the mode of its entry, and
// a fitting grid reaches the project only when it changed.
#include <QAction>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "model/acoustique/CEncombrementAcoustique.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/projet/CProjet.h"
#include "support/ProjetEssai.h"
#include "ui/acoustique/ListePlansProprietes.h"
#include "ui/acoustique/TDefinitionEmissionSonoreOctave.h"
#include "ui/acoustique/TDefinitionProprietesOctave.h"
#include "ui/acoustique/TDefinitionZoneEncombrement.h"
#include "ui/principal/EditionEntites.h"
#include "FenetreAvecProjets.h"

namespace {

class OuvertureH4Test : public FenetreAvecProjetsTest {
protected:
    // The project built by `projet`, saved and opened through the menu as the user would.
    CProjet& Projet(ProjetEssai& projet) {
        const std::string chemin = m_Dossier + "/projet" + std::to_string(++m_Projets) + ".hvn";
        {
            const std::unique_ptr<CProjet> construit = projet.Construire();
            const CProjetCourantGarde garde(construit.get());
            EXPECT_EQ(construit->Sauver(chemin), 1);
        }
        Ouvrir(chemin);
        CProjet* ouvert = Fenetre().Projet();
        EXPECT_NE(ouvert, nullptr) << chemin;
        Montres();
        return *ouvert;
    }
    CProjet& Projet(ProjetEssai&& projet) { return Projet(projet); }

    // Scripts the next modal show: the window's class name goes to `ouverte`, closed with Cancel.
    void NoterOuverture(std::string& ouverte) {
        Script().AjouterModal([&ouverte](QDialog& dialogue) {
            ouverte = dialogue.metaObject()->className();
            return int(mrCancel);
        });
    }

    int m_Projets = 0;
};

TEST_F(OuvertureH4Test, LesOuvreursDesProprietesDonnentLeMode) {
    CProjet& projet = Projet(ProjetEssai().Octaves().Boite());
    auto propriete = std::make_unique<CProprieteAcoustique>();
    propriete->SetNumero(1);
    CProprieteAcoustique* a = propriete.get();
    ASSERT_EQ(projet.AjouterProprieteAcoustique(std::move(propriete)), 1);
    struct Vu {
        int type = -99;
        bool geometrie = true;
        int lignes = -1;
    };
    auto etape = [this](Vu& vu) {
        Script().AjouterModal([&vu](QDialog& dialogue) {
            auto* d = qobject_cast<TDefinitionProprietesOctave*>(&dialogue);
            if (!d) {
                ADD_FAILURE() << "not the octave window";
                return int(QDialog::Rejected);
            }
            d->show();
            vu = {d->GetTypeDePlanEdite(), d->DepuisGeometrie, d->ListePlans->count()};
            d->ButtonAnnuler->click();
            return d->result();
        });
    };
    Vu menu, creation, edition;
    etape(menu);
    Fenetre().MenuDefinitionProprietes->trigger();
    EXPECT_EQ(menu.type, kChoixPropriete);
    EXPECT_FALSE(menu.geometrie);
    EXPECT_EQ(menu.lignes, static_cast<int>(LignesPlansDuProjet(projet).size()));
    etape(creation);
    OuvrirCreationProprieteAcoustique(&Fenetre());
    EXPECT_EQ(creation.type, kCreationPropriete);
    EXPECT_EQ(creation.lignes, 0);
    etape(edition);
    EXPECT_TRUE(EditerEntiteParType(*a, 0, OuvreurEdition::Resume, &Fenetre()));
    EXPECT_EQ(edition.type, 0);
    Script().VerifierScriptEpuise();
}

// The Definition menu's emission entry: the type is chosen in the window, not from the source window.
TEST_F(OuvertureH4Test, LeMenuDeLEmissionLaisseChoisirLeType) {
    Projet(ProjetEssai().Octaves().Boite());
    Script().AjouterModal([](QDialog& fenetre) {
        auto& d = dynamic_cast<TDefinitionEmissionSonoreOctave&>(fenetre);
        EXPECT_FALSE(d.DepuisSource);
        EXPECT_EQ(d.GetIndiceEdition(), kChoixTypeSource);
        return int(mrCancel);
    });
    Fenetre().MenuDefinitionEmissionSonoreClick();
    Script().VerifierScriptEpuise();
}

// The Definition menu's entries open the window of the project's analysis.
TEST_F(OuvertureH4Test, LesEntreesDuMenuOuvrentLesFenetresDuBruitEtDeLAbsorption) {
    struct Cas {
        int nbCas;
        QAction* TMainFenetre::*entree;
        const char* classe;
    };
    const Cas cas[] = {
        {0, &TMainFenetre::MenuDefinitionBruitDeFond, "TDefinitionBruitDeFondOctave"},
        {3, &TMainFenetre::MenuDefinitionBruitDeFond, "TDefinitionBruitDeFondCas"},
        {0, &TMainFenetre::MenuDefinitionAbsorptionAtmospherique, "TDefinitionAbsorptionAtmospherique"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.classe);
        ProjetEssai projet;
        if (c.nbCas > 0)
            projet.Cas(c.nbCas);
        else
            projet.Octaves();
        Projet(projet.Boite());
        std::string ouverte;
        NoterOuverture(ouverte);
        QAction* action = Fenetre().*c.entree;
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        EXPECT_EQ(ouverte, c.classe);
        Script().VerifierScriptEpuise();
    }
}

// The fitting grid: the menu and the views' opener edit a copy of the project's grid, which the
// project takes only when it changed; without a building neither opens anything.
TEST_F(OuvertureH4Test, LesOuvreursDeLEncombrementDonnentLaGrilleAuProjet) {
    // Two zones along x, both defined.
    auto grilleDefinie = [](const CProjet& projet) {
        auto g = std::make_unique<CEncombrementAcoustique>(projet.GetNbCas());
        g->SetNbZonesX(2);
        g->SetNbZonesY(1);
        g->SetNbZonesZ(1);
        g->GetMatrice() = CMatrice3DProprietesZones(2, 1, 1, projet.GetNbCas());
        g->SetLimiteX(0, 5);
        g->SetLimiteX(1, 10);
        g->SetLimiteY(0, 5);
        g->SetLimiteZ(0, 4);
        for (int i = 0; i < 2; ++i) {
            CProprietesZone& zone = g->GetMatrice().GetZone(i, 0, 0);
            zone.SetDefinie(true);
            zone.SetFrequenceDiffusion(100);
            for (int v = 0; v < zone.GetNbValeurs(); ++v) zone.SetAbsorption(v, 0.5);
        }
        return g;
    };
    CProjet& projet = Projet(ProjetEssai().Octaves().Boite(10, 5, 4));
    projet.SetEncombrement(grilleDefinie(projet));
    projet.SetModifie(false);

    // The menu: the first plane moved, the project takes the new grid.
    Script().AjouterModal([](QDialog& q) {
        auto& d = dynamic_cast<TDefinitionZoneEncombrement&>(q);
        EXPECT_NE(d.Encombrement, nullptr);
        d.show();
        d.GridX->setCurrentCell(1, 0);
        d.GridX->item(1, 0)->setText(QStringLiteral("4"));
        d.ButtonOKClick();
        const int r = d.ModalResult();
        d.close();
        return r;
    });
    Fenetre().MenuDefinitionEncombrementClick();
    ASSERT_NE(projet.GetEncombrement(), nullptr);
    EXPECT_EQ(projet.GetEncombrement()->GetLimitesX(), (std::vector<double>{4, 10}));
    EXPECT_TRUE(projet.EstModifie());

    // Unchanged: OK closes with Cancel and the project stays unmarked, from either opener.
    projet.SetModifie(false);
    const CEncombrementAcoustique* grille = projet.GetEncombrement();
    for (int ouvreur = 0; ouvreur < 2; ++ouvreur) {
        SCOPED_TRACE(ouvreur);
        int resultat = -1;
        Script().AjouterModal([&resultat](QDialog& q) {
            auto& d = dynamic_cast<TDefinitionZoneEncombrement&>(q);
            EXPECT_NE(d.Encombrement, nullptr);
            d.show();
            d.ButtonOKClick();
            resultat = d.ModalResult();
            d.close();
            return resultat;
        });
        if (ouvreur == 0)
            Fenetre().MenuDefinitionEncombrementClick();
        else
            EditerEntiteParType(*projet.GetEncombrement(), 0, OuvreurEdition::Vue, &Fenetre());
        EXPECT_EQ(resultat, mrCancel);
        EXPECT_EQ(projet.GetEncombrement(), grille);
        EXPECT_FALSE(projet.EstModifie());
    }

    // Without a building nothing opens.
    CProjet& sansBatiment = Projet(ProjetEssai().Octaves());
    sansBatiment.SetEncombrement(grilleDefinie(sansBatiment));
    sansBatiment.SetModifie(false);
    Fenetre().MenuDefinitionEncombrementClick();
    EditerEntiteParType(*sansBatiment.GetEncombrement(), 0, OuvreurEdition::Vue, &Fenetre());
    EXPECT_FALSE(sansBatiment.EstModifie());
    Script().VerifierScriptEpuise();
}

}  // namespace
