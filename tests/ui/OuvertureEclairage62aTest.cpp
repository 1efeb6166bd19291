// The main window's ways into the photometric volume window, in a lighting project it opened:
// the Definition menu's entry (the volume chosen in the window), the edit of a volume from the
// summary editor, and the summary editor's "Créer", which adds a volume and lists it.
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "model/eclairage/CVolumePhotometrique.h"
#include "model/projet/CProjet.h"
#include "support/ProjetEssai.h"
#include "ui/eclairage/TDefinitionVolumePhotometrique.h"
#include "ui/principal/TEditionResume.h"
#include "FenetreAvecProjets.h"
#include "PilotageResume.h"

namespace {

class OuvertureVolumePhoto62aTest : public FenetreAvecProjetsTest, protected CPilotageResume {
protected:
    // A lighting project with one volume, saved and opened through the menu.
    OuvertureVolumePhoto62aTest() {
        const std::string chemin = m_Dossier + "/eclairage.hvn";
        {
            std::unique_ptr<CProjet> projet = ProjetEssai(DOMAINE_ECLAIRAGE).Eclairage(ECLAIRAGE_ARTIFICIEL).Boite().Construire();
            const CProjetCourantGarde garde(projet.get());
            auto volume = std::make_unique<CVolumePhotometrique>();
            volume->SetNomVolume("A");
            volume->SetNumero(1);
            volume->SetInterpolationIndirecte(3);
            volume->GetTableau().Redimensionner(1, 1, 1);
            EXPECT_EQ(projet->AjouterVolumePhotometrique(std::move(volume)), 1);
            EXPECT_EQ(projet->Sauver(chemin), 1);
        }
        Ouvrir(chemin);
        m_Projet = Fenetre().Projet();
        EXPECT_NE(m_Projet, nullptr);
        Montres();
    }

    // Scripts the next modal show: the volume window's mode goes to `mode`, then `etape` acts on
    // the window shown, or Annuler closes it.
    void NoterVolume(int& mode, std::function<void(TDefinitionVolumePhotometrique&)> etape = {}) {
        Script().AjouterModal([&mode, etape](QDialog& dialogue) {
            auto* d = qobject_cast<TDefinitionVolumePhotometrique*>(&dialogue);
            if (!d) {
                ADD_FAILURE() << "not the photometric volume window: " << dialogue.metaObject()->className();
                return int(QDialog::Rejected);
            }
            mode = d->GetIndiceEdition();
            d->show();
            if (etape) etape(*d);
            if (d->isVisible()) d->ButtonAnnuler->click();
            return d->result();
        });
    }

    CProjet* m_Projet = nullptr;
};

TEST_F(OuvertureVolumePhoto62aTest, LeMenuLaisseChoisirLeVolume) {
    int mode = 0, choix = 0;
    NoterVolume(mode, [&choix](TDefinitionVolumePhotometrique& d) { choix = d.ComboNumero->count(); });
    Fenetre().MenuDefinitionVolumePhotometrique->trigger();
    EXPECT_EQ(mode, TDefinitionVolumePhotometrique::kChoix);
    EXPECT_EQ(choix, 2);   // "Nouveau" and volume 1
    Script().VerifierScriptEpuise();
}

TEST_F(OuvertureVolumePhoto62aTest, LeResumeEditeEtCreeUnVolume) {
    TEditionResume e(Fenetre(), &Fenetre());
    e.show();
    Choisir(e, "LIB_VolumesPhotometriques");
    EXPECT_EQ(Lignes(e), Noms{"vp1"});

    int edition = -99;
    NoterVolume(edition);
    Selectionner(e, {"vp1"});
    e.ButtonEditer->click();
    EXPECT_EQ(edition, 0);

    // A new volume of one plane of three angles, accepted, is listed at once.
    int creation = -99;
    NoterVolume(creation, [](TDefinitionVolumePhotometrique& d) {
        d.EditNom->setText(QStringLiteral("B"));
        d.EditFinC->setText(QStringLiteral("0"));
        d.ButtonAppliquerClick();
        for (int j = 0; j < d.TableauGamma->rowCount(); ++j) d.TableauGamma->item(j, 1)->setText(QStringLiteral("5"));
        d.ButtonOK->click();
    });
    ASSERT_TRUE(e.ButtonCreer->isEnabled());
    e.ButtonCreer->click();
    EXPECT_EQ(creation, TDefinitionVolumePhotometrique::kNouveau);
    EXPECT_EQ(Lignes(e), (Noms{"vp1", "vp2"}));
    ASSERT_EQ(m_Projet->GetNbVolumesPhotometriques(), 2);
    EXPECT_EQ(m_Projet->GetVolumePhotometrique(1)->GetNumero(), 2);
    EXPECT_TRUE(e.isVisible());
    Script().VerifierScriptEpuise();
}

}  // namespace
