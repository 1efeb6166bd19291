// The main window's way into the site location dialog: one dialog for the run, made at the first
// use and shown again at every use, which installs the location in the window's project.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <memory>

#include <gtest/gtest.h>

#include "model/eclairage/CLocalisation.h"
#include "model/projet/CProjet.h"
#include "support/ProjetEssai.h"
#include "ui/commun/ModeVue.h"
#include "ui/eclairage/TDefinitionLocalisation.h"
#include "FenetreAvecProjets.h"

namespace {

class OuvertureEclairage60Test : public FenetreAvecProjetsTest {};

TEST_F(OuvertureEclairage60Test, UnSeulDialogueDeLocalisation) {
    CProjet& projet = PlacerProjet(ProjetEssai(DOMAINE_ECLAIRAGE).Eclairage(ECLAIRAGE_NATUREL).Construire());
    EXPECT_EQ(Fenetre().DefinitionLocalisation(), nullptr);

    const QDialog* montre[2] = {nullptr, nullptr};
    Script().AjouterModal([&montre](QDialog& dialogue) {
        montre[0] = &dialogue;
        auto* d = dynamic_cast<TDefinitionLocalisation*>(&dialogue);
        if (!d) return int(mrCancel);
        d->show();
        EXPECT_GT(d->ComboBoxVilles->count(), 0);   // the shipped city list
        d->EditLatitude->setText(QStringLiteral("45"));
        d->EditLongitude->setText(QStringLiteral("5"));
        d->RadioButtonCouvert->setChecked(true);
        d->EditCoefReflexionSol->setText(QStringLiteral("0.2"));
        d->EditOrientationBatiment->setText(QStringLiteral("0"));
        d->EditTempsStandard->setText(QStringLiteral("10"));
        d->ButtonOKClick();
        d->close();
        return d->ModalResult();
    });
    Script().AjouterModal([&montre](QDialog& dialogue) {
        montre[1] = &dialogue;
        return int(mrCancel);
    });
    Fenetre().MenuDefinitionLocalisationClick();
    ASSERT_NE(Fenetre().DefinitionLocalisation(), nullptr);
    EXPECT_EQ(montre[0], Fenetre().DefinitionLocalisation());
    ASSERT_NE(projet.GetLocalisation(), nullptr);
    EXPECT_EQ(projet.GetLocalisation()->GetTypeDeCiel(), 2);
    EXPECT_TRUE(Montres().empty());

    // The second use shows the same dialog, owned by no window.
    Fenetre().MenuDefinitionLocalisationClick();
    EXPECT_EQ(montre[1], montre[0]);
    EXPECT_EQ(Fenetre().DefinitionLocalisation()->parent(), nullptr);
    Script().VerifierScriptEpuise();
}

}  // namespace
