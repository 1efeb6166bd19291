// The fixed cells of the string grids: shown in the headers, never current, never reached by the
// keyboard, and typing a row with Tab fills that row.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QHeaderView>
#include <QImage>
#include <QTableWidget>
#include <memory>

#include "core/CellulesFixes.h"
#include "support/HarnaisFenetre.h"

namespace {

// A grid of `lignes` x `colonnes` cells whose first row and column number the others, as the
// level entry grids do, shown so that its editors open.
std::unique_ptr<QTableWidget> GrilleNumerotee(int lignes, int colonnes, int lignesFixes, int colonnesFixes) {
    AssurerApplication();
    auto grille = std::make_unique<QTableWidget>(lignes, colonnes);
    grille->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    FixerCellules(*grille, lignesFixes, colonnesFixes);
    for (int c = colonnesFixes; c < colonnes; ++c)
        for (int l = 0; l < lignesFixes; ++l) grille->setItem(l, c, new QTableWidgetItem(QString::number(c)));
    for (int l = lignesFixes; l < lignes; ++l)
        for (int c = 0; c < colonnesFixes; ++c) grille->setItem(l, c, new QTableWidgetItem(QString::number(l)));
    grille->resize(400, 300);
    grille->show();
    return grille;
}

QString Entete(const QTableWidget& grille, Qt::Orientation sens, int section) {
    return grille.model()->headerData(section, sens).toString();
}

}  // namespace

TEST(CellulesFixes, LesEntetesMontrentLesCellulesFixesEtLesSuivent) {
    auto grille = GrilleNumerotee(4, 5, 1, 1);
    EXPECT_TRUE(grille->isRowHidden(0));
    EXPECT_TRUE(grille->isColumnHidden(0));
    EXPECT_FALSE(grille->horizontalHeader()->isHidden());
    EXPECT_FALSE(grille->verticalHeader()->isHidden());
    for (int c = 1; c < 5; ++c) EXPECT_EQ(Entete(*grille, Qt::Horizontal, c), QString::number(c));
    for (int l = 1; l < 4; ++l) EXPECT_EQ(Entete(*grille, Qt::Vertical, l), QString::number(l));
    // The cells stay where windows read them.
    EXPECT_EQ(grille->item(0, 3)->text(), QStringLiteral("3"));

    // Rows added later get their header from their fixed cell, and none of Qt's own numbers
    // meanwhile; a grid emptied and filled again is fixed again.
    grille->setRowCount(6);
    EXPECT_EQ(Entete(*grille, Qt::Vertical, 5), QString());
    grille->setItem(5, 0, new QTableWidgetItem(QStringLiteral("5")));
    EXPECT_EQ(Entete(*grille, Qt::Vertical, 5), QStringLiteral("5"));
    grille->item(0, 2)->setText(QStringLiteral("B"));
    EXPECT_EQ(Entete(*grille, Qt::Horizontal, 2), QStringLiteral("B"));
    grille->clearContents();
    grille->setRowCount(0);
    grille->setColumnCount(0);
    grille->setRowCount(3);
    grille->setColumnCount(3);
    EXPECT_TRUE(grille->isRowHidden(0));
    EXPECT_TRUE(grille->isColumnHidden(0));
    EXPECT_EQ(LignesFixes(*grille), 1);
    EXPECT_EQ(ColonnesFixes(*grille), 1);
}

TEST(CellulesFixes, UnSeulCoteFixeCacheLAutreEntete) {
    auto colonne = GrilleNumerotee(3, 2, 0, 1);
    EXPECT_TRUE(colonne->horizontalHeader()->isHidden());
    EXPECT_FALSE(colonne->verticalHeader()->isHidden());
    EXPECT_FALSE(colonne->isRowHidden(0));
    EXPECT_EQ(Entete(*colonne, Qt::Vertical, 0), QStringLiteral("0"));
    auto aucune = GrilleNumerotee(3, 2, 0, 0);
    EXPECT_TRUE(aucune->horizontalHeader()->isHidden());
    EXPECT_TRUE(aucune->verticalHeader()->isHidden());
}

// Several fixed columns cannot share one header: they stay in the grid, inert, and Tab and the
// arrows pass over them as over a header; a range of rows picked by code keeps its rows.
TEST(CellulesFixes, PlusieursColonnesFixesRestentInertesDansLaGrille) {
    auto grille = GrilleNumerotee(4, 4, 0, 2);
    EXPECT_TRUE(grille->verticalHeader()->isHidden());
    EXPECT_FALSE(grille->isColumnHidden(0));
    EXPECT_EQ(grille->item(1, 0)->flags(), Qt::NoItemFlags);
    EXPECT_EQ(grille->item(1, 1)->flags(), Qt::NoItemFlags);
    grille->setItem(3, 1, new QTableWidgetItem(QStringLiteral("x")));
    EXPECT_EQ(grille->item(3, 1)->flags(), Qt::NoItemFlags);
    grille->setCurrentCell(0, 2);
    CHarnaisFenetre::TaperAvecTab(*grille, {"1", "2", "3"});
    EXPECT_EQ(grille->item(0, 3)->text(), QStringLiteral("2"));
    EXPECT_EQ(grille->item(1, 2)->text(), QStringLiteral("3"));
    EXPECT_EQ(grille->item(1, 1)->text(), QStringLiteral("1"));
    EXPECT_EQ(grille->currentRow(), 1);
    EXPECT_EQ(grille->currentColumn(), 3);
    // Tab left the next cell's editor open: Escape closes it, the arrows then move.
    CHarnaisFenetre::ToucheGrille(*grille, Qt::Key_Escape);
    CHarnaisFenetre::ToucheGrille(*grille, Qt::Key_Left);
    EXPECT_EQ(grille->currentColumn(), 2);
    CHarnaisFenetre::ToucheGrille(*grille, Qt::Key_Left);
    EXPECT_EQ(grille->currentColumn(), 2);

    grille->setSelectionBehavior(QAbstractItemView::SelectRows);
    grille->setRangeSelected(QTableWidgetSelectionRange(1, 0, 3, 3), true);
    grille->setCurrentCell(2, 0, QItemSelectionModel::NoUpdate);
    EXPECT_EQ(grille->currentColumn(), 2);
    EXPECT_EQ(grille->selectionModel()->selectedRows().size(), 3);
}

// Digits typed with Tab between them land in the row they started in, then the next row, where
// typing reached the number cells before and lost the digits.
TEST(CellulesFixes, TaperUneLigneAvecTabRemplitCetteLigne) {
    auto grille = GrilleNumerotee(4, 5, 1, 1);
    grille->setCurrentCell(1, 1);
    CHarnaisFenetre::TaperAvecTab(*grille, {"10", "20", "30", "40", "50"});
    for (int c = 1; c < 5; ++c) EXPECT_EQ(grille->item(1, c)->text(), QString::number(10 * c)) << c;
    EXPECT_EQ(grille->item(2, 1)->text(), QStringLiteral("50"));
    EXPECT_EQ(grille->item(2, 0)->text(), QStringLiteral("2"));
    EXPECT_EQ(grille->currentRow(), 2);
    EXPECT_EQ(grille->currentColumn(), 2);
}

TEST(CellulesFixes, NiFlechesNiCodeNeRendentCouranteUneCelluleFixe) {
    auto grille = GrilleNumerotee(4, 5, 1, 1);
    grille->setCurrentCell(1, 1);
    for (int touche : {Qt::Key_Up, Qt::Key_Left, Qt::Key_Home, Qt::Key_PageUp}) {
        CHarnaisFenetre::ToucheGrille(*grille, touche);
        EXPECT_EQ(grille->currentRow(), 1) << touche;
        EXPECT_EQ(grille->currentColumn(), 1) << touche;
    }
    // A current cell set among the fixed ones by code moves to the nearest data cell.
    grille->setCurrentCell(0, 3);
    EXPECT_EQ(grille->currentRow(), 1);
    EXPECT_EQ(grille->currentColumn(), 3);
    grille->setCurrentCell(2, 0);
    EXPECT_EQ(grille->currentRow(), 2);
    EXPECT_EQ(grille->currentColumn(), 1);
    // With no data row left, no cell is current.
    grille->setRowCount(1);
    EXPECT_FALSE(grille->currentIndex().isValid());
}

// The corner button shows the corner's fixed cell as a header section does, and follows it. The
// grid is then destroyed with its corner, whose last events reached the painting as if it were
// still a button (undefined behaviour, which the sanitizer build stops on).
TEST(CellulesFixes, LeCoinMontreSaCelluleFixeJusquALaFinDeLaGrille) {
    auto grille = GrilleNumerotee(3, 3, 1, 1);
    auto* coin = grille->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(coin, nullptr);
    const QImage vide = coin->grab().toImage();
    grille->setItem(0, 0, new QTableWidgetItem(QStringLiteral("dB")));
    EXPECT_NE(coin->grab().toImage(), vide);
    grille.reset();
}
