// The window harness's own checks: each finds the fault it is there for on a deliberately cut
// grid, tree or window, and says nothing of one that shows whole.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <QColumnView>
#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "support/HarnaisFenetre.h"

namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// A shown window of 600 x 400 holding one control at the place given, as a window whose layout
// gave it that room; small enough to fit every screen the tests run on.
template <typename T>
std::unique_ptr<QWidget> FenetreAvec(T*& controle, QRect place) {
    AssurerApplication();
    auto fenetre = std::make_unique<QWidget>();
    fenetre->resize(600, 400);
    controle = new T(fenetre.get());
    controle->setObjectName(QStringLiteral("vue"));
    controle->setGeometry(place);
    fenetre->show();
    QCoreApplication::processEvents();
    return fenetre;
}

// A grid of `lignes` rows and 2 columns of short texts, whose columns fit them.
void Remplir(QTableWidget& grille, int lignes) {
    grille.setRowCount(lignes);
    grille.setColumnCount(2);
    for (int l = 0; l < lignes; ++l)
        for (int c = 0; c < 2; ++c) grille.setItem(l, c, new QTableWidgetItem(QStringLiteral("12,5")));
    grille.resizeColumnsToContents();
    grille.resizeRowsToContents();
}

// The run's screen check set or unset for the length of a test, as the screen variants set it.
class CVerificationEcran {
public:
    explicit CVerificationEcran(bool active) : m_Avant(qEnvironmentVariable(CHarnaisFenetre::kVariableEcran)) {
        m_Etait = qEnvironmentVariableIsSet(CHarnaisFenetre::kVariableEcran);
        if (active) qputenv(CHarnaisFenetre::kVariableEcran, "1");
        else qunsetenv(CHarnaisFenetre::kVariableEcran);
    }
    ~CVerificationEcran() {
        if (m_Etait) qputenv(CHarnaisFenetre::kVariableEcran, m_Avant.toUtf8());
        else qunsetenv(CHarnaisFenetre::kVariableEcran);
    }

private:
    QString m_Avant;
    bool m_Etait = false;
};

}  // namespace

TEST(HarnaisFenetre, UneGrilleCoupeeOuTropBasseEstSignalee_Lisible) {
    const struct {
        const char* cas;
        int lignes;
        std::function<void(QTableWidget&)> couper;
        const char* signale;   // what the harness says of it; null: nothing
    } cas[] = {
        {"whole", 5, [](QTableWidget&) {}, nullptr},
        {"cell wider than its column", 5,
         [](QTableWidget& g) { g.item(2, 1)->setText(QStringLiteral("Centre d'usinage à commande numérique")); },
         "vue column 1 "},
        {"column title wider than its column", 5,
         [](QTableWidget& g) { g.setHorizontalHeaderItem(0, new QTableWidgetItem(QStringLiteral("Niveau global en dB(A)"))); },
         "vue header of column 0"},
        {"row title wider than the left header", 5,
         [](QTableWidget& g) {
             g.setVerticalHeaderItem(3, new QTableWidgetItem(QStringLiteral("Cas de traitement 4")));
             g.verticalHeader()->setFixedWidth(20);
         },
         "vue header of row 3"},
        {"a row and a half of many", 12, [](QTableWidget& g) { g.setFixedHeight(g.rowHeight(0) * 3 / 2 + g.horizontalHeader()->height()); },
         "first 3 of 12 rows"},
        {"one of two rows", 2, [](QTableWidget& g) { g.setFixedHeight(g.rowHeight(0) + g.horizontalHeader()->height() + 4); },
         "first 2 of 2 rows"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        QTableWidget* grille = nullptr;
        auto fenetre = FenetreAvec(grille, QRect(10, 10, 400, 300));
        Remplir(*grille, c.lignes);
        c.couper(*grille);
        QCoreApplication::processEvents();
        const std::vector<std::string> coupes = CHarnaisFenetre::TextesCoupes(*fenetre);
        if (c.signale) {
            EXPECT_THAT(coupes, Contains(HasSubstr(c.signale)));
        } else {
            EXPECT_THAT(coupes, IsEmpty());
        }
    }
}

// Text wrapped in rows that grow to it is not cut, but the grid still shows its rows whole.
TEST(HarnaisFenetre, UneGrilleAuxLignesEnveloppeesNeMontreQueSesLignesEntieres_Lisible) {
    QTableWidget* grille = nullptr;
    auto fenetre = FenetreAvec(grille, QRect(10, 10, 300, 300));
    Remplir(*grille, 3);
    grille->setWordWrap(true);
    grille->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grille->setColumnWidth(1, 60);
    grille->item(0, 1)->setText(QStringLiteral("Un message long qui passe à la ligne"));
    QCoreApplication::processEvents();
    EXPECT_THAT(CHarnaisFenetre::TextesCoupes(*fenetre), IsEmpty());
    grille->setFixedHeight(grille->rowHeight(0));
    QCoreApplication::processEvents();
    EXPECT_THAT(CHarnaisFenetre::TextesCoupes(*fenetre), Contains(HasSubstr("first 3 of 3 rows")));
}

TEST(HarnaisFenetre, UnArbreCoupeOuTropBasEstSignale_Lisible) {
    QTreeWidget* arbre = nullptr;
    auto fenetre = FenetreAvec(arbre, QRect(10, 10, 400, 300));
    arbre->setHeaderLabels({QStringLiteral("Nom"), QStringLiteral("Puissance")});
    for (int i = 0; i < 6; ++i)
        new QTreeWidgetItem(arbre, {QStringLiteral("Presse %1").arg(i), QStringLiteral("Un texte que la dernière colonne fait défiler")});
    arbre->resizeColumnToContents(0);
    QCoreApplication::processEvents();
    EXPECT_THAT(CHarnaisFenetre::TextesCoupes(*fenetre), IsEmpty()) << "the last column scrolls";

    arbre->topLevelItem(4)->setText(0, QStringLiteral("Centre d'usinage à commande numérique"));
    QCoreApplication::processEvents();
    EXPECT_THAT(CHarnaisFenetre::TextesCoupes(*fenetre), Contains(HasSubstr("vue column 0 ")));

    arbre->resizeColumnToContents(0);
    arbre->setFixedHeight(arbre->header()->height() + arbre->visualItemRect(arbre->topLevelItem(0)).height() * 2);
    QCoreApplication::processEvents();
    EXPECT_THAT(CHarnaisFenetre::TextesCoupes(*fenetre), Contains(HasSubstr("first 3 of 6 rows")));
}

// A view whose items the harness cannot measure fails the check instead of passing unseen.
TEST(HarnaisFenetre, UneVueQuIlNeSaitMesurerEstSignalee_Lisible) {
    QColumnView* colonnes = nullptr;
    auto fenetre = FenetreAvec(colonnes, QRect(10, 10, 400, 300));
    QStandardItemModel modele(2, 1);
    colonnes->setModel(&modele);
    EXPECT_THAT(CHarnaisFenetre::TextesCoupes(*fenetre), Contains(HasSubstr("cannot measure")));
    colonnes->setModel(nullptr);
}

// On the screen runs, a window larger than the screen's available area fails, and so
// do the buttons it or a parent hides; a button in a scroll area is reached by scrolling. Other
// runs, or a size the test gave, check no screen.
TEST(HarnaisFenetre, UneFenetreTropGrandePourLEcranEstSignalee_Lisible) {
    AssurerApplication();
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    QDialog fenetre;
    fenetre.setObjectName(QStringLiteral("Dialogue"));
    auto* disposition = new QVBoxLayout(&fenetre);
    auto* defilement = new QScrollArea;
    auto* contenu = new QWidget;
    contenu->setFixedSize(300, 2000);
    auto* defile = new QPushButton(QStringLiteral("Défilé"), contenu);
    defile->setObjectName(QStringLiteral("ButtonDefile"));
    defile->move(10, 1900);
    defilement->setWidget(contenu);
    disposition->addWidget(defilement);
    auto* cadre = new QWidget;
    cadre->setFixedSize(200, 40);
    auto* rogne = new QPushButton(QStringLiteral("Rogné"), cadre);
    rogne->setObjectName(QStringLiteral("ButtonRogne"));
    rogne->setGeometry(150, 5, 100, 30);
    disposition->addWidget(cadre);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("ButtonOK"));
    disposition->addWidget(ok);
    fenetre.resize(400, ecran.height() - 60);
    fenetre.show();
    QCoreApplication::processEvents();
    fenetre.move(ecran.topLeft());
    QCoreApplication::processEvents();

    const CVerificationEcran ecranVerifie(true);
    const std::vector<std::string> ajustee = CHarnaisFenetre::TextesCoupes(fenetre);
    EXPECT_THAT(ajustee, Not(Contains(HasSubstr("Dialogue"))));
    EXPECT_THAT(ajustee, Not(Contains(HasSubstr("ButtonOK"))));
    EXPECT_THAT(ajustee, Not(Contains(HasSubstr("ButtonDefile cannot be reached"))));
    EXPECT_THAT(ajustee, Contains(HasSubstr("ButtonRogne cannot be reached")));

    // Taller than the screen's room: its bottom, and the OK button, lie past the screen's edge.
    fenetre.resize(400, ecran.height() + 40);
    QCoreApplication::processEvents();
    const std::vector<std::string> haute = CHarnaisFenetre::TextesCoupes(fenetre);
    EXPECT_THAT(haute, Contains(AllOf(HasSubstr("Dialogue"), HasSubstr("does not fit the screen's available area"))));
    EXPECT_THAT(haute, Contains(HasSubstr("ButtonOK cannot be reached")));
    EXPECT_THAT(CHarnaisFenetre::TextesCoupes(fenetre, CHarnaisFenetre::ETaille::DonneeParLeTest),
                Not(Contains(HasSubstr("ButtonOK"))));

    // Past the screen's side.
    fenetre.resize(400, 300);
    fenetre.move(ecran.right() - 200, ecran.top());
    QCoreApplication::processEvents();
    EXPECT_THAT(CHarnaisFenetre::TextesCoupes(fenetre), Contains(HasSubstr("does not fit")));

    // Maximized, it needs no more than its minimum; a window not shown cannot be placed.
    fenetre.setMinimumHeight(ecran.height());
    fenetre.showMaximized();
    QCoreApplication::processEvents();
    EXPECT_THAT(CHarnaisFenetre::TextesCoupes(fenetre), Contains(HasSubstr("needs")));
    fenetre.hide();
    EXPECT_THAT(CHarnaisFenetre::TextesCoupes(fenetre), Contains(HasSubstr("is not shown")));

    {
        const CVerificationEcran ecranNonVerifie(false);
        fenetre.setMinimumHeight(0);
        fenetre.show();
        fenetre.resize(400, ecran.height() + 100);
        QCoreApplication::processEvents();
        EXPECT_THAT(CHarnaisFenetre::TextesCoupes(fenetre), Not(Contains(HasSubstr("does not fit"))));
    }
}
