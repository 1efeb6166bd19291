// The main window's ways into the light source and work-plane windows of a lighting project:
// Enter in a view in the source and receiver modes, a double click on a source or a work plane
// and the edit of a summary line; after the window, OK repaints and anything else deselects.
#include <QDialog>
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "cad/CadVue.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CSourceEclairage.h"
#include "model/projet/CProjet.h"
#include "support/FichiersTest.h"
#include "support/ModeleTest.h"
#include "support/ProjetEssai.h"
#include "ui/commun/ModeVue.h"
#include "ui/eclairage/TDefinitionRecepteurOptique.h"
#include "ui/eclairage/TDefinitionSourceOptique.h"
#include "ui/principal/EditionEntites.h"
#include "ui/principal/TGraphique.h"
#include "FenetreAvecProjets.h"

namespace {

class OuvertureEclairage62bTest : public FenetreAvecProjetsTest {
protected:
    ~OuvertureEclairage62bTest() override {
        // The views' entered point and marker are the process's.
        PointSaisi = {};
        Marqueur = kCadAucun;
    }

    // A lighting project in a 10 x 5 x 4 box with a source at (2, 2, 3) and a work plane at
    // 0.8, saved and opened in the main window.
    CProjet& OuvrirProjet() {
        ProjetEssai essai(DOMAINE_ECLAIRAGE);
        essai.Eclairage(ECLAIRAGE_ARTIFICIEL).Boite(10, 5, 4);
        auto source = std::make_unique<CSourceEclairageCirculaire>();
        source->SetLibelle("S1");
        source->SetPosition(2, 2, 3);
        source->SetRayon(0.3);
        source->SetIoCos(true);
        EXPECT_EQ(essai.Projet().AjouterSourceEclairage(std::move(source)), 1);
        auto plan = std::make_unique<CCelluleEclairage>();
        plan->SetPoint1(6, 1, 0.8);
        plan->SetPoint2(9, 1, 0.8);
        plan->SetPoint3(6, 4, 0.8);
        plan->SetNbX(3);
        plan->SetNbY(3);
        EXPECT_EQ(essai.Projet().AjouterCelluleEclairage(std::move(plan)), 1);
        const std::string chemin = m_Dossier + "/eclairage.hvn";
        EXPECT_TRUE(EcrireFichierTest(chemin, OctetsProjet(essai.Projet())));
        Ouvrir(chemin);
        Montres();
        return *Fenetre().Projet();
    }

    // What the next modal show was given: the window's class and its index.
    struct SOuverture {
        std::string Classe;
        int Indice = -99;
    };
    void Attendre(SOuverture& ouverture, int resultat = mrCancel) {
        ouverture = {};
        Script().AjouterModal([&ouverture, resultat](QDialog& d) {
            ouverture.Classe = d.metaObject()->className();
            if (auto* s = qobject_cast<TDefinitionSourceOptique*>(&d)) ouverture.Indice = s->GetIndiceEdition();
            if (auto* r = qobject_cast<TDefinitionRecepteurOptique*>(&d)) ouverture.Indice = r->GetIndiceEdition();
            return resultat;
        });
    }
    void DoubleClic(TGraphique* vue, CPoint3D point) {
        const CadPoint2D pixel = vue->Vue()->ModeleVersPixel({point.x, point.y, point.z});
        vue->FormDblClick(static_cast<int>(std::lround(pixel.x)), static_cast<int>(std::lround(pixel.y)));
    }
};

TEST_F(OuvertureEclairage62bTest, EntreeDansUneVueOuvreSourceEtPlanDeTravail) {
    OuvrirProjet();
    Fenetre().CreerVues();
    SOuverture o;
    const std::pair<ModeVue, std::pair<const char*, int>> cas[] = {
        {MODE_SOURCE, {"TDefinitionSourceOptique", -2}},
        {MODE_RECEPTEUR, {"TDefinitionRecepteurOptique", -1}},
    };
    for (const auto& [mode, attendu] : cas) {
        SCOPED_TRACE(attendu.first);
        Fenetre().SetModeVues(mode);
        PointSaisi = {3, 2, 0};
        Attendre(o);
        Fenetre().VueDessus->FormKeyDown(kToucheEntree);
        EXPECT_EQ(o.Classe, attendu.first);
        EXPECT_EQ(o.Indice, attendu.second);
    }
    Fenetre().SetModeVues(MODE_NORMAL);
    EXPECT_TRUE(Montres().empty());
    Script().VerifierScriptEpuise();
}

// A double click on a source or a work plane opens its window on its index; a Cancel leaves the
// entity deselected, an OK repaints.
TEST_F(OuvertureEclairage62bTest, DoubleClicEtResumeOuvrentLesFenetres) {
    CProjet& projet = OuvrirProjet();
    projet.Dessiner();
    Fenetre().CreerVues();
    Fenetre().InitialiserVues();
    TGraphique* dessus = Fenetre().VueDessus;
    dessus->Vue()->Redimensionner(400, 300);
    ASSERT_TRUE(dessus->Vue()->MontrerFenetre({-2, -2, 18, 13}));
    Fenetre().SetModeVues(MODE_NORMAL);

    struct Cas {
        const char* classe;
        CEntiteGraphique* entite;
        CPoint3D point;
    };
    const Cas cas[] = {
        {"TDefinitionSourceOptique", projet.GetSourceEclairage(0), {2.3, 2, 3}},
        {"TDefinitionRecepteurOptique", projet.GetCelluleEclairage(0), {6, 2.5, 0.8}},
    };
    SOuverture o;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.classe);
        Attendre(o);
        DoubleClic(dessus, c.point);
        EXPECT_EQ(o.Classe, c.classe);
        EXPECT_EQ(o.Indice, 0);
        EXPECT_FALSE(c.entite->EstSelectionne());

        Attendre(o, mrOk);
        EXPECT_TRUE(EditerEntiteParType(*c.entite, 0, OuvreurEdition::Resume, &Fenetre()));
        EXPECT_EQ(o.Classe, c.classe);
        EXPECT_EQ(o.Indice, 0);
    }
    EXPECT_TRUE(Montres().empty());
    Script().VerifierScriptEpuise();
}

}  // namespace
