// The control kit: the dialogs' button bar (names, order, what each button does to the modal
// result) and the real read with a field's own refusal.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/KitControles.h"
#include "core/TFormHalvane.h"
#include "platform/Nombres.h"
#include "support/HarnaisFenetre.h"

namespace {

// A dialog with one real field and the full bar; OK refuses what it cannot read, with its key.
class TBarreEssai : public TFormHalvane {
public:
    TBarreEssai() {
        EditLongueur = CreerEdit(this, "EditLongueur");
        const SBarreBoutons barre = CreerBarreBoutons(
            *this, {BoutonBarre::Appliquer, BoutonBarre::OK, BoutonBarre::Annuler, BoutonBarre::Aide},
            {.ok = [this] { ButtonOKClick(); }, .appliquer = [this] { ++Appliques; }});
        Barre = barre;
        auto* disposition = new QVBoxLayout(this);
        disposition->addWidget(EditLongueur);
        disposition->addLayout(barre.Ligne);
    }
    void ButtonOKClick() {
        if (!LireReelSaisi(EditLongueur, Longueur, "MSG_ESSAI_LONGUEUR")) SetModalResult(mrNone);
    }
    QLineEdit* EditLongueur;
    SBarreBoutons Barre;
    double Longueur = 0;
    int Appliques = 0;
};

class KitControles : public ::testing::Test {
protected:
    void SetUp() override {
        m_Separateur = SeparateurDecimal();
        DefinirSeparateurDecimal(',');
        ASSERT_TRUE(m_Harnais.Etat().TextesDeTest("MSG_ESSAI_LONGUEUR=\"La longueur doit \xEAtre un nombre.\"\n"));
    }
    void TearDown() override { DefinirSeparateurDecimal(m_Separateur); }

    CHarnaisFenetre m_Harnais;
    char m_Separateur = '.';
};

TEST_F(KitControles, LaBarreNommeRangeEtLieSesBoutons) {
    TBarreEssai f;
    const std::vector<QPushButton*> attendus = {f.Barre.Appliquer, f.Barre.OK, f.Barre.Annuler, f.Barre.Aide};
    const char* noms[] = {"ButtonAppliquer", "ButtonOK", "ButtonAnnuler", "ButtonAide"};
    // A stretch first, then the buttons in the order asked.
    ASSERT_EQ(f.Barre.Ligne->count(), 5);
    EXPECT_NE(f.Barre.Ligne->itemAt(0)->spacerItem(), nullptr);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f.Barre.Ligne->itemAt(i + 1)->widget(), attendus[size_t(i)]);
        EXPECT_EQ(attendus[size_t(i)]->objectName(), noms[i]);
        EXPECT_EQ(attendus[size_t(i)]->parent(), &f);
    }

    // Appliquer acts and leaves the window open; Escape is Annuler.
    f.show();
    f.Barre.Appliquer->click();
    EXPECT_EQ(f.Appliques, 1);
    EXPECT_TRUE(f.isVisible());
    QKeyEvent echap(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&f, &echap);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), mrCancel);
}

TEST_F(KitControles, UnRefusMontreLeMessageDuChampEtLuiRendLaMain) {
    TBarreEssai f;
    f.show();
    m_Harnais.Piloter(f);
    ASSERT_TRUE(m_Harnais.Saisir("EditLongueur", "douze"));
    f.Barre.OK->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.ModalResult(), mrNone);
    ASSERT_EQ(m_Harnais.Messages().size(), 1u);
    EXPECT_EQ(m_Harnais.Messages()[0].Texte, "La longueur doit \xEAtre un nombre.");
    EXPECT_EQ(f.focusWidget(), f.EditLongueur);
    EXPECT_EQ(f.EditLongueur->selectedText(), "douze");

    ASSERT_TRUE(m_Harnais.Saisir("EditLongueur", "2,5"));
    f.Barre.OK->click();
    EXPECT_DOUBLE_EQ(f.Longueur, 2.5);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), mrOk);
}

}  // namespace
