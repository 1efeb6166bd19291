// The entity picker on its own, without a main window: how a line is chosen, by OK, a double click
// or Enter, and the refusal of OK while no line is selected.
#include <QKeyEvent>
#include <QListWidget>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "support/DialogueEssai.h"
#include "ui/principal/TListeSelection.h"

namespace {

class ListeSelectionTest : public DialogueSurHoteTest {};

TEST_F(ListeSelectionTest, LeSelecteurRendLaLigneChoisie) {
    TListeSelection liste(m_Hote);
    for (const char* ligne : {"soa1 : a", "soa2 : b", "soa3 : c"}) liste.ListePlans->addItem(ligne);
    liste.show();
    m_Harnais.Piloter(liste);
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(liste).empty());
    CHarnaisFenetre::Capturer(liste, "TListeSelection");

    // Enter with no line selected, then OK: the window stays open, and only OK says why.
    QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(liste.ListePlans, &entree);
    EXPECT_TRUE(liste.isVisible());
    EXPECT_TRUE(Montres().empty());
    m_Harnais.Cliquer("ButtonOK");
    EXPECT_TRUE(liste.isVisible());
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_430")});

    liste.ListePlans->setCurrentRow(1);
    liste.ListePlans->itemDoubleClicked(liste.ListePlans->item(1));
    EXPECT_FALSE(liste.isVisible());
    EXPECT_EQ(liste.result(), mrOk);
    EXPECT_EQ(liste.LigneChoisie, 1);
}

TEST_F(ListeSelectionTest, EntreeSurUneLigneLaChoisit) {
    TListeSelection liste(m_Hote);
    for (const char* ligne : {"soa1 : a", "soa2 : b"}) liste.ListePlans->addItem(ligne);
    liste.show();
    liste.ListePlans->setCurrentRow(0);
    QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(liste.ListePlans, &entree);
    EXPECT_FALSE(liste.isVisible());
    EXPECT_EQ(liste.result(), mrOk);
    EXPECT_EQ(liste.LigneChoisie, 0);
}

}  // namespace
