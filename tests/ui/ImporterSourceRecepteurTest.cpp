// The import window: the types it offers over each current type, what it lists for each kind of
// source, and what it hands back.
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

#include "ui/acoustique/TImporterSourceRecepteur.h"
#include "ProjetRecepteurs.h"

namespace {

// Checks the window that copies a source and receiver positions from one calculation type to
// another within a project. The fixture's helpers read the window through its public controls: the
// types in the combo box, then the ticks of the cell list. The project is filled before the window
// is built on it; choosing a type then reloads the sources and cells, and the accessors return the
// coordinates and the ticked positions. Propagation cells start unticked and outlast a change of
// source, whereas those of cases and zones arrive ticked.
class ImporterSourceRecepteurTest : public ProjetRecepteursTest {
protected:
    static std::vector<int> TypesOfferts(const TImporterSourceRecepteur& import) {
        std::vector<int> types;
        // The type travels as item data, so the comparison does not depend on the translated text.
        for (int i = 0; i < import.ComboBoxTypeCalcul->count(); ++i) types.push_back(import.ComboBoxTypeCalcul->itemData(i).toInt());
        return types;
    }
    // The handler is called directly after the index is set, so the refresh does not rest on a
    // signal. The type must be among those offered: findData gives -1 for another, which leaves
    // the combo box with no current item.
    static void Choisir(TImporterSourceRecepteur& import, TypeCalcul type) {
        import.ComboBoxTypeCalcul->setCurrentIndex(import.ComboBoxTypeCalcul->findData(int(type)));
        import.ComboBoxTypeCalculChange(import.ComboBoxTypeCalcul);
    }
    static std::vector<bool> Coches(const TImporterSourceRecepteur& import) {
        std::vector<bool> coches;
        for (int i = 0; i < import.CheckListBoxCellules->count(); ++i)
            coches.push_back(import.CheckListBoxCellules->item(i)->checkState() == Qt::Checked);
        return coches;
    }
};

TEST_F(ImporterSourceRecepteurTest, LesTypesOffertsDependentDuTypeCourant) {
    struct SCas {
        TypeCalcul Courant;
        std::vector<int> Offerts;
        int Aide;
        bool Cellules;
    };
    // The current type is missing from its own list and the others keep one fixed order.
    // CALCUL_DL2 is the odd one out, with its own help page and no cells to import.
    const SCas cas[] = {
        {CALCUL_DL2, {CALCUL_PROPAGATION, CALCUL_TR, CALCUL_D2S, CALCUL_DN}, 55, false},
        {CALCUL_TR, {CALCUL_PROPAGATION, CALCUL_DL2, CALCUL_D2S, CALCUL_DN}, 54, true},
        {CALCUL_D2S, {CALCUL_PROPAGATION, CALCUL_DL2, CALCUL_TR, CALCUL_DN}, 54, true},
        {CALCUL_DN, {CALCUL_PROPAGATION, CALCUL_DL2, CALCUL_TR, CALCUL_D2S}, 54, true},
    };
    int hauteurAvecCellules = 0, hauteurSansCellules = 0;
    for (const SCas& c : cas) {
        SCOPED_TRACE(int(c.Courant));
        // Set before the window is constructed, as the list of types is checked straight after
        // construction.
        m_Projet->SetTypeCalculAcoustique(c.Courant);
        TImporterSourceRecepteur import(*m_Projet);
        EXPECT_EQ(TypesOfferts(import), c.Offerts);
        EXPECT_EQ(import.HelpContext(), c.Aide);
        // isHidden reads the control's own flag. isVisible would be false for every control here,
        // because the window has not been shown yet.
        EXPECT_EQ(import.GroupBoxCellules->isHidden(), !c.Cellules);
        EXPECT_EQ(import.CheckBoxImporterSource->isHidden(), !c.Cellules);
        EXPECT_TRUE(CHarnaisFenetre::TextesManquants(import).empty());
        import.show();
        (c.Cellules ? hauteurAvecCellules : hauteurSansCellules) = import.height();
        import.hide();
    }
    // The three rows with cells write the same variable, so the last height is the one compared:
    // hiding the cells must make the window shorter.
    EXPECT_LT(hauteurSansCellules, hauteurAvecCellules);
}

TEST_F(ImporterSourceRecepteurTest, LesCellulesDePropagationRestentEtNeSontPasCochees) {
    AjouterSourcePropagation("S1", {1, 1, 1});
    AjouterSourcePropagation("S2", {2.5, 3.125, 1.75});
    AjouterCellulePropagation({2.5, 10, 1.2});
    // Has more decimals than the list displays, so a position read back from the text would differ
    // from the one stored.
    AjouterCellulePropagation({1.23456, 2, 1});
    AjouterCellulePropagation({3, 3, 3});
    TImporterSourceRecepteur import(*m_Projet);
    ASSERT_EQ(import.ComboBoxTypeCalcul->currentData().toInt(), CALCUL_PROPAGATION);
    EXPECT_EQ(import.ComboSource->count(), 2);
    EXPECT_EQ(Lire(import.EditLibelle), "S1");
    EXPECT_EQ(Coches(import), (std::vector<bool>{false, false, false}));
    const std::string s(1, SeparateurDecimal());
    EXPECT_EQ(DepuisQ(import.CheckListBoxCellules->item(0)->text()),
              "X=2" + s + "500 ; Y=10" + s + "000 ; Z=1" + s + "200");

    import.CheckListBoxCellules->item(1)->setCheckState(Qt::Checked);
    import.ComboSource->setCurrentIndex(1);
    import.ComboSourceChange(import.ComboSource);
    // The tick set under S1 is still there under S2, since these cells do not belong to one
    // source.
    EXPECT_EQ(Coches(import), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Lire(import.EditLibelle), "S2");
    EXPECT_EQ(Lire(import.EditY), R(3.125));
    EXPECT_EQ(import.GetZ(), 1.75);
    // Exact positions, not the three decimals shown.
    EXPECT_EQ(import.GetPositionsCellulesCochees(), (std::vector<CPoint3D>{{1.23456, 2, 1}}));
    EXPECT_EQ(import.GetPositionsCellulesCochees()[0].x, 1.23456);
}

TEST_F(ImporterSourceRecepteurTest, LesCellulesDesCasEtDesZonesSontCocheesEtUnTypeVideEstFerme) {
    AjouterCas<CTypeCalculAcoustiqueD2S>("D", {1, 1, 1}, {{2, 2, 1}, {3, 2, 1}, {4, 2, 1}});
    AjouterZone("Z", {2, 2.5, 1.2});
    TImporterSourceRecepteur import(*m_Projet);
    // No propagation source: nothing to take.
    EXPECT_FALSE(import.ButtonOK->isEnabled());
    EXPECT_FALSE(import.ComboSource->isEnabled());
    EXPECT_FALSE(import.ButtonToutSelectionner->isEnabled());

    Choisir(import, CALCUL_D2S);
    EXPECT_TRUE(import.ButtonOK->isEnabled());
    EXPECT_EQ(Lire(import.EditLibelle), "D");
    EXPECT_EQ(Coches(import), (std::vector<bool>{true, true, true}));
    import.ButtonToutDeselectionnerClick();
    EXPECT_TRUE(import.GetPositionsCellulesCochees().empty());
    import.ButtonToutSelectionnerClick();
    // The three cells of the case are back, which shows that unticking does not remove them from
    // the list.
    EXPECT_EQ(import.GetPositionsCellulesCochees().size(), 3u);

    Choisir(import, CALCUL_DL2);
    EXPECT_EQ(Lire(import.EditLibelle), "Z");
    EXPECT_EQ(Coches(import), (std::vector<bool>{true, true, true}));   // 3, 4 and 6 m along x+

    Choisir(import, CALCUL_DN);
    // Coming from a type with data, the empty one must also clear the name and the cells, or those
    // of zone Z would remain on display.
    EXPECT_FALSE(import.ButtonOK->isEnabled());
    EXPECT_FALSE(import.EditX->isEnabled());
    EXPECT_EQ(Lire(import.EditLibelle), "");
    EXPECT_EQ(import.CheckListBoxCellules->count(), 0);
}

}  // namespace
