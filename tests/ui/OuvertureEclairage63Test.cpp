// The main window's ways into the lighting result windows, in the lit sample it opened: the
// results menu's table and import entries, and a pick in entry mode, which opens the entry window
// on the plane picked.
#include <QDialog>
#include <QTableWidget>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "model/eclairage/CCelluleEclairage.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/projet/CProjet.h"
#include "results/eclairage/TResultatImporterCartographieEclairage.h"
#include "results/eclairage/TResultatSaisieCartographieEclairage.h"
#include "results/eclairage/TResultatTableauEclairage.h"
#include "FenetreAvecProjets.h"

namespace {

class OuvertureEclairage63Test : public FenetreAvecProjetsTest {
protected:
    OuvertureEclairage63Test() {
        const std::string chemin = m_Dossier + "/eclairage.hvn";
        std::filesystem::copy_file(std::string(HALVANE_SOURCES) + "/samples/eclairage_artificiel.hvn", chemin);
        Ouvrir(chemin);
        m_Projet = Fenetre().Projet();
        EXPECT_NE(m_Projet, nullptr);
        Montres();
    }

    // Scripts the next modal show: `etape` looks at the window of that class, which then closes.
    template <class Fenetre>
    void Attendre(std::function<void(Fenetre&)> etape) {
        Script().AjouterModal([etape](QDialog& dialogue) {
            auto* f = qobject_cast<Fenetre*>(&dialogue);
            if (!f) {
                ADD_FAILURE() << "not the window awaited: " << dialogue.metaObject()->className();
                return int(QDialog::Rejected);
            }
            f->show();
            etape(*f);
            f->close();
            return int(QDialog::Rejected);
        });
    }

    CProjet* m_Projet = nullptr;
};

TEST_F(OuvertureEclairage63Test, TableauxEtImportDuMenuResultats) {
    ASSERT_NE(m_Projet, nullptr);
    Fenetre().ResultatsCharges = true;   // the tables show the results loaded
    std::string contenu;
    Attendre<TResultatTableauEclairage>([&contenu](TResultatTableauEclairage& f) {
        EXPECT_TRUE(f.TexteATrouver.empty());
        contenu = f.ContenuResultats();
    });
    Fenetre().MenuResultatTableauxNiveauxClick();
    EXPECT_NE(contenu.find(m_Projet->GetCelluleEclairage(0)->GetNom()), std::string::npos) << contenu;

    bool groupeCache = false;
    Attendre<TResultatImporterCartographieEclairage>([&groupeCache](TResultatImporterCartographieEclairage& f) {
        groupeCache = !f.GroupBoxTypeResultats->isVisibleTo(&f);
    });
    Fenetre().MenuResultatImporterClick();
    EXPECT_TRUE(groupeCache);
    Script().VerifierScriptEpuise();
}

// In entry mode a pick opens the entry window on the room plane's face 0, or on the work plane.
TEST_F(OuvertureEclairage63Test, SaisieSurLePlanChoisi) {
    ASSERT_NE(m_Projet, nullptr);
    Fenetre().CartesCalculees = false;
    for (CEntite* entite : {static_cast<CEntite*>(m_Projet->GetBatiment()->GetPlanDuLocal(4)),
                            static_cast<CEntite*>(m_Projet->GetCelluleEclairage(0))}) {
        SCOPED_TRACE(entite->GetNom());
        CEntite* ouverte = nullptr;
        int face = -1, colonnes = 0;
        Attendre<TResultatSaisieCartographieEclairage>([&](TResultatSaisieCartographieEclairage& f) {
            ouverte = f.Entite;
            face = f.Face;
            colonnes = f.TableauDesIntensites->columnCount();
        });
        s_SelCartoEclairage selection;
        selection.EntiteChoisie = entite;
        EXPECT_EQ(Fenetre().ChoisirFaceCarteEclairage(selection), 2);
        EXPECT_EQ(ouverte, entite);
        EXPECT_EQ(face, 0);
        EXPECT_GT(colonnes, 1);
    }
    Script().VerifierScriptEpuise();

    // Viewing computed maps: the record is completed for the caller, no window.
    Fenetre().CartesCalculees = true;
    s_SelCartoEclairage selection;
    selection.EntiteChoisie = m_Projet->GetBatiment()->GetPlanDuLocal(4);
    EXPECT_EQ(Fenetre().ChoisirFaceCarteEclairage(selection), 1);
}

}  // namespace
