// In a lighting project with results, a double click on a face in result-view mode shows its
// lighting map at once; once the map is closed, the picked faces are emptied and deselected.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "cad/CadVue.h"
#include "core/DessinCAO.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "results/eclairage/TResultatCartographieEclairage.h"
#include "ui/FenetreAvecProjets.h"
#include "ui/principal/TGraphique.h"

namespace {

// Double-clicks a wall of the lit sample in the top view and checks the map window that comes up,
// then the selection left behind. The fixture loads and draws the project and gives the top view a
// fixed size and window, so that Pixel can turn a model point into a click. The modal must be
// scripted before the click, because it runs inside FormDblClick. What holds only while the map is
// open is recorded there and checked afterwards.
class OuvertureCarteEclairageTest : public FenetreAvecProjetsTest {
protected:
    OuvertureCarteEclairageTest() {
        std::unique_ptr<CProjet> projet;
        std::string erreur;
        int ligne = 0;
        EXPECT_EQ(CProjet::ChargerNouveau(std::string(HALVANE_SOURCES) + "/samples/eclairage_artificiel.hvn", projet,
                                          erreur, ligne),
                  1)
            << erreur;
        m_Projet = &PlacerProjet(std::move(projet));
        ReinitialiserBaseDessin();
        m_Projet->Dessiner();
        Fenetre().CreerVues();
        Fenetre().ProjetDefini = true;
        Fenetre().InitialiserVues();
        TGraphique* dessus = Fenetre().VueDessus;
        // Pixel projects through this view, so its size and window must be set before a point is
        // converted.
        dessus->Vue()->Redimensionner(400, 300);
        EXPECT_TRUE(dessus->Vue()->MontrerFenetre({-2, -2, 12, 10}));
        Fenetre().ResultatsCharges = true;
        // With this flag false, a pick would be an entry rather than the viewing of a computed
        // map.
        Fenetre().CartesCalculees = true;
    }
    // A scripted modal that never came up is reported here, after the test body.
    ~OuvertureCarteEclairageTest() override { Script().VerifierScriptEpuise(); }

    static QPoint Pixel(TGraphique* vue, CPoint3D p) {
        const CadPoint2D px = vue->Vue()->ModeleVersPixel({p.x, p.y, p.z});
        return {static_cast<int>(std::lround(px.x)), static_cast<int>(std::lround(px.y))};
    }

    CProjet* m_Projet = nullptr;
};

TEST_F(OuvertureCarteEclairageTest, LeDoubleCliqueMontreLaCarteEtVideLaSelection) {
    // Enter over an empty list opens nothing.
    Fenetre().VueDessus->FormKeyDown(kToucheEntree);

    std::string montree;
    size_t faces = 0;
    int plan = -1;
    Script().AjouterModal([&](QDialog& dialogue) {
        montree = dialogue.objectName().toStdString();
        // Counted while the map is open, since the list is expected to be empty once it closes.
        faces = Fenetre().GetSelectionsCartesEclairage().size();
        if (auto* carte = dynamic_cast<TResultatCartographieEclairage*>(&dialogue)) {
            // FormShow is called by hand before the plane is read. If another window comes up,
            // plan stays -1 and its check fails.
            carte->FormShow();
            plan = carte->PlanCarte();
        }
        return QDialog::Accepted;
    });
    TGraphique* dessus = Fenetre().VueDessus;
    const QPoint mur = Pixel(dessus, {5, 0, 1.5});   // the wall y = 0, seen edge-on from above
    dessus->FormDblClick(mur.x(), mur.y());
    EXPECT_EQ(montree, "ResultatCartographieEclairage");
    EXPECT_EQ(faces, 1u);
    EXPECT_EQ(plan, 1);   // a wall parallel to x-z
    EXPECT_TRUE(Fenetre().SelectionsCartesEclairage.empty());
    EXPECT_NE(Fenetre().CarteEclairage, nullptr);
    // Every room plane is checked, not only the wall clicked.
    for (int i = 0; i < m_Projet->GetBatiment()->GetNbPlansDuLocal(); ++i)
        EXPECT_FALSE(m_Projet->GetBatiment()->GetPlanDuLocal(i)->EstSelectionne());
}

}  // namespace
