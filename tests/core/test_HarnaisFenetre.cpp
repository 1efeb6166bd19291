// The window harness's own checks: each finds the fault it is there for on a deliberately cut
// grid, tree or window, and says nothing of one that shows whole.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <QColumnView>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include "charts/CLegendePalette.h"
#include "charts/CSerieGrilleCouleur.h"
#include "core/ListeChemins.h"
#include "core/TFormHalvane.h"
#include "platform/TexteQt.h"
#include "support/DossierTemporaire.h"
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
    PlacerDansEcran(*fenetre);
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

// Rows the window sets by hand, each as high as its wrapped text, cut no cell either; one left at
// a single line is cut.
TEST(HarnaisFenetre, UneGrilleAuxLignesEnveloppeesALaMainEstMesureeLigneALigne_Lisible) {
    QTableWidget* grille = nullptr;
    auto fenetre = FenetreAvec(grille, QRect(10, 10, 300, 300));
    Remplir(*grille, 3);
    grille->setWordWrap(true);
    ASSERT_NE(grille->verticalHeader()->sectionResizeMode(0), QHeaderView::ResizeToContents);
    grille->setColumnWidth(1, 60);
    grille->item(1, 1)->setText(QStringLiteral("Un message long qui passe à la ligne"));
    const QAbstractItemView& vue = *grille;
    const int uneLigne = grille->rowHeight(0);
    grille->setRowHeight(1, vue.sizeHintForRow(1));
    ASSERT_GT(grille->rowHeight(1), uneLigne);
    QCoreApplication::processEvents();
    EXPECT_THAT(CHarnaisFenetre::TextesCoupes(*fenetre), IsEmpty());
    grille->setRowHeight(1, uneLigne);
    QCoreApplication::processEvents();
    EXPECT_THAT(CHarnaisFenetre::TextesCoupes(*fenetre), Contains(HasSubstr("vue column 1 ")));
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

// A list of paths shows a path longer than itself elided in its middle and whole in its tooltip.
// A list that makes its lines as narrow but shows no tooltip, or elides nothing, cuts the path; so
// does an ordinary list narrower than its longest line.
TEST(HarnaisFenetre, UneListeDeCheminsEliseeMontreLeCheminEntierEnBulle_Lisible) {
    // Lines no wider than the list, as a list of paths has them, without its tooltips.
    class CDelegueSansBulle : public QStyledItemDelegate {
    public:
        using QStyledItemDelegate::QStyledItemDelegate;
        QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
            const auto* vue = qobject_cast<const QAbstractItemView*>(option.widget);
            return QStyledItemDelegate::sizeHint(option, index).boundedTo(QSize(vue->viewport()->width(), 1000));
        }
    };
    struct Cas {
        const char* nom;
        std::function<void(QListWidget&)> preparer;
        std::vector<std::string> attendu;   // a part of the cut reported, or none
    };
    const Cas cas[] = {
        {"liste de chemins", [](QListWidget& l) { ListeDeChemins(l); }, {}},
        {"liste ordinaire", [](QListWidget&) {}, {"wide < its longest item", "scrolls sideways"}},
        {"elidee sans bulle",
         [](QListWidget& l) {
             ListeDeChemins(l);
             l.setItemDelegate(new CDelegueSansBulle(&l));
         },
         {"elided, not whole in its tooltip"}},
        {"sans elision",
         [](QListWidget& l) {
             ListeDeChemins(l);
             l.setItemDelegate(new CDelegueSansBulle(&l));
             l.setTextElideMode(Qt::ElideNone);
         },
         {"\" cut"}},
    };
    const QString chemin = QString::fromUtf8("/home/utilisateur/Projets/Bâtiment nord/Étage 2/bureaux paysagers 日本.hvn");
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        QListWidget* liste = nullptr;
        auto fenetre = FenetreAvec(liste, QRect(10, 10, 200, 150));
        c.preparer(*liste);
        liste->addItems({QStringLiteral("/tmp/a.hvn"), chemin});
        QCoreApplication::processEvents();
        const std::vector<std::string> coupes = CHarnaisFenetre::TextesCoupes(*fenetre);
        if (c.attendu.empty()) {
            EXPECT_THAT(coupes, IsEmpty());
        }
        for (const std::string& partie : c.attendu) EXPECT_THAT(coupes, Contains(HasSubstr(partie)));
        // The short path fits, whatever the list.
        EXPECT_THAT(coupes, Not(Contains(HasSubstr("line 0"))));
    }
}

// Windows show paths in the tests' temporary folders: their names, drawn at random, are all as wide,
// so that what a window test measures does not change from one run to the next.
TEST(DossierTemporaire, SesCheminsOntTousLaMemeLargeur) {
    AssurerApplication();
    const QFontMetrics mesure(QApplication::font());
    std::set<int> largeurs;
    for (int i = 0; i < 20; ++i) {
        const CDossierTemporaire dossier("fenetre");
        largeurs.insert(mesure.horizontalAdvance(QString::fromStdString(dossier / "projets/a.hvn")));
    }
    EXPECT_EQ(largeurs.size(), 1u);
}

// A chart that the window opens with partly scrolled out of sight, as when the whole window
// scrolls on a short screen, is cut; one whole in the scroll area's view is not.
TEST(HarnaisFenetre, UnGraphiqueHorsDeVueALOuvertureEstSignale_Lisible) {
    QScrollArea* defilement = nullptr;
    auto fenetre = FenetreAvec(defilement, QRect(10, 10, 400, 300));
    auto* contenu = new QWidget;
    contenu->setFixedSize(360, 700);
    auto* graphe = new QCustomPlot(contenu);
    graphe->setObjectName(QStringLiteral("Graphe"));
    graphe->xAxis->setRange(0, 10);
    graphe->yAxis->setRange(0, 10);
    defilement->setWidget(contenu);
    QCoreApplication::processEvents();
    const CVerificationEcran ecran(true);
    struct Cas {
        const char* cas;
        QRect place;
        const char* signale;
    } cas[] = {
        {"past the view's foot", QRect(0, 150, 340, 250), "of its 250 px in height"},
        {"whole in the view", QRect(0, 20, 340, 250), nullptr},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.cas);
        graphe->setGeometry(c.place);
        QCoreApplication::processEvents();
        const std::vector<std::string> coupes = CHarnaisFenetre::TextesCoupes(*fenetre);
        if (c.signale) {
            EXPECT_THAT(coupes, Contains(HasSubstr(c.signale)));
        } else {
            EXPECT_THAT(coupes, Not(Contains(HasSubstr("Graphe shows"))));
        }
    }
}

// A map's legend, placed in pixels, that reaches down over the horizontal axis's last tick label
// hides it; inside the plot it hides none.
TEST(HarnaisFenetre, UneLegendeDeCarteSurUneEtiquetteDAxeEstSignalee_Lisible) {
    QCustomPlot* graphe = nullptr;
    auto fenetre = FenetreAvec(graphe, QRect(10, 10, 400, 300));
    graphe->xAxis->setRange(0, 100);
    graphe->yAxis->setRange(0, 50);
    // Room above and on the right for the last tick labels' overhang, whatever the font's size.
    graphe->axisRect()->setMinimumMargins(QMargins(0, 30, 60, 0));
    auto* echelle = new CSerieGrilleCouleur(graphe->xAxis, graphe->yAxis);
    echelle->AjouterPalette(50, 0xFF0000);
    echelle->AjouterPalette(60, 0x00FF00);
    auto* legende = new CLegendePalette(graphe, echelle);
    graphe->replot(QCustomPlot::rpImmediateRefresh);
    const QRect trace = graphe->axisRect()->rect();
    const double derniere = graphe->xAxis->coordToPixel(100);
    legende->DefinirPosition(static_cast<int>(derniere) - 5, trace.bottom() - 10);
    EXPECT_THAT(CHarnaisFenetre::TextesCoupes(*fenetre),
                Contains(HasSubstr("vue map legend over the horizontal axis's tick label \"100\"")));
    legende->DefinirPosition(trace.right() - static_cast<int>(legende->Rectangle().width()) - 5, trace.top() + 5);
    EXPECT_THAT(CHarnaisFenetre::TextesCoupes(*fenetre), IsEmpty());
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
    // Marked as the window base marks the buttons it binds, on a plain dialog that the window base
    // would fit back to the screen.
    TFormHalvane::MarquerFinDeTache(ok);
    disposition->addWidget(ok);
    fenetre.resize(400, ecran.height() - 60);
    fenetre.show();
    PlacerDansEcran(fenetre);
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
    EXPECT_THAT(haute, Contains(HasSubstr("ButtonOK is not in sight when the window opens")));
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

// A scroll area lying past the window's edge cuts what it holds, scrolled or not.
TEST(HarnaisFenetre, UnControleDUneZoneDefilanteHorsDeLaFenetreEstSignale_Lisible) {
    QScrollArea* defilement = nullptr;
    auto fenetre = FenetreAvec(defilement, QRect(350, 10, 400, 300));   // 150 px past the right edge
    auto* contenu = new QWidget;
    contenu->setFixedSize(390, 600);
    auto* libelle = new QLabel(QStringLiteral("Niveau"), contenu);
    libelle->setObjectName(QStringLiteral("LabelNiveau"));
    auto* saisie = new QLineEdit(QStringLiteral("85"), contenu);
    saisie->setObjectName(QStringLiteral("EditNiveau"));
    auto* bouton = new QPushButton(QStringLiteral("Calculer"), contenu);
    bouton->setObjectName(QStringLiteral("ButtonCalculer"));
    libelle->setGeometry(260, 10, 120, 40);
    saisie->setGeometry(260, 60, 120, 40);
    bouton->setGeometry(260, 520, 120, 40);   // below the view: scrolling does not bring it in sight either
    defilement->setWidget(contenu);
    QCoreApplication::processEvents();
    for (const bool ecran : {false, true}) {
        SCOPED_TRACE(ecran ? "screen run" : "ordinary run");
        const CVerificationEcran verification(ecran);
        const std::vector<std::string> coupes = CHarnaisFenetre::TextesCoupes(*fenetre);
        for (const char* nom : {"LabelNiveau ", "EditNiveau ", "ButtonCalculer "})
            EXPECT_THAT(coupes, Contains(AllOf(HasSubstr(nom), HasSubstr("past the window's edge"))));
    }

    // Inside the window, the contents scrolled to their top: the button is reached by scrolling.
    defilement->setGeometry(10, 10, 400, 300);
    QCoreApplication::processEvents();
    EXPECT_THAT(CHarnaisFenetre::TextesCoupes(*fenetre), IsEmpty());
}

// A control set straight into a scroll area, not into its contents (its corner, an overlay), is
// measured against the scroll area.
TEST(HarnaisFenetre, UnControlePoseSurUneZoneDefilanteEstMesureContreElle_Lisible) {
    QScrollArea* defilement = nullptr;
    auto fenetre = FenetreAvec(defilement, QRect(10, 10, 400, 300));
    auto* contenu = new QWidget;
    contenu->setFixedSize(800, 600);
    defilement->setWidget(contenu);
    auto* coin = new QLabel;   // a scroll bar's width: a picture would show there
    coin->setObjectName(QStringLiteral("LabelCoin"));
    defilement->setCornerWidget(coin);
    auto* dessus = new QLabel(QStringLiteral("Aperçu"), defilement);
    dessus->setObjectName(QStringLiteral("LabelDessus"));
    dessus->setGeometry(5, 5, 80, 30);
    dessus->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(coin->isVisibleTo(fenetre.get()));
    const std::vector<std::string> coupes = CHarnaisFenetre::TextesCoupes(*fenetre);
    EXPECT_THAT(coupes, Not(Contains(HasSubstr("LabelDessus"))));
    EXPECT_THAT(coupes, Not(Contains(HasSubstr("LabelCoin past"))));
    dessus->move(370, 5);   // past the scroll area's edge, not the window's
    EXPECT_THAT(CHarnaisFenetre::TextesCoupes(*fenetre), Contains(HasSubstr("LabelDessus past the edge of vue")));
}

// The current text of a combo box and the lines its list shows, a group box's title and each tab's
// title need their room as a label does.
TEST(HarnaisFenetre, UneListeDeroulanteUnGroupeOuUnOngletCoupesSontSignales_Lisible) {
    const QString longue = QStringLiteral("Cas de traitement acoustique numero quatre");
    {
        QComboBox* combo = nullptr;
        auto fenetre = FenetreAvec(combo, QRect(10, 10, 80, 30));
        combo->addItems({longue, QStringLiteral("Cas 2")});
        QCoreApplication::processEvents();
        EXPECT_THAT(CHarnaisFenetre::TextesCoupes(*fenetre), Contains(HasSubstr("vue 80x30 < ")));
        // Wide enough for "Cas 2", chosen now: the other item shows cut once the user picks it.
        combo->setCurrentIndex(1);
        QComboBox seul;
        seul.addItem(QStringLiteral("Cas 2"));
        combo->resize(seul.sizeHint());
        EXPECT_THAT(CHarnaisFenetre::TextesCoupes(*fenetre),
                    Contains(HasSubstr("for its item \"" + DepuisQ(longue) + "\"")));
        combo->resize(combo->sizeHint());
        // The list opens as wide as its longest line, up to the screen's width.
        EXPECT_THAT(CHarnaisFenetre::TextesCoupes(*fenetre), IsEmpty());
        combo->addItem(longue.repeated(20));
        EXPECT_THAT(CHarnaisFenetre::TextesCoupes(*fenetre), Contains(HasSubstr("vue list ")));
    }
    {
        // An editable one opens its list as wide as itself.
        QComboBox* combo = nullptr;
        auto fenetre = FenetreAvec(combo, QRect(10, 10, 120, 40));
        combo->setEditable(true);
        combo->addItems({QStringLiteral("Cas 2"), longue});
        QCoreApplication::processEvents();
        EXPECT_THAT(CHarnaisFenetre::TextesCoupes(*fenetre), Contains(HasSubstr("vue list ")));
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        combo->resize(combo->sizeHint().width(), 40);
        EXPECT_THAT(CHarnaisFenetre::TextesCoupes(*fenetre), IsEmpty());
    }
    {
        QGroupBox* groupe = nullptr;
        auto fenetre = FenetreAvec(groupe, QRect(10, 10, 80, 100));
        groupe->setTitle(QStringLiteral("Caractéristiques de la source sonore choisie"));
        QCoreApplication::processEvents();
        EXPECT_THAT(CHarnaisFenetre::TextesCoupes(*fenetre), Contains(HasSubstr("vue title 80 wide < ")));
    }
    {
        QTabWidget* onglets = nullptr;
        auto fenetre = FenetreAvec(onglets, QRect(10, 10, 90, 100));
        onglets->addTab(new QWidget, QStringLiteral("Niveaux par bande d'octave"));
        onglets->addTab(new QWidget, QStringLiteral("Spectre en tiers d'octave"));
        QCoreApplication::processEvents();
        const std::vector<std::string> coupes = CHarnaisFenetre::TextesCoupes(*fenetre);
        EXPECT_THAT(coupes, Contains(HasSubstr("vue tab \"Niveaux par bande d'octave\"")));
        EXPECT_THAT(coupes, Contains(HasSubstr("vue tab \"Spectre en tiers d'octave\"")));
    }
}

// On the screen runs, the buttons the program marks as ending the user's task (bound to close the
// window, or marked as the report's) show without scrolling, whatever their names; another button,
// even one named as a closing one usually is, need only be reached.
TEST(HarnaisFenetre, UnBoutonDeFinHorsDeVueALOuvertureEstSignale_Lisible) {
    AssurerApplication();
    TFormHalvane fenetre;
    fenetre.resize(600, 400);
    auto* defilement = new QScrollArea(&fenetre);
    defilement->setGeometry(10, 10, 400, 300);
    auto* contenu = new QWidget;
    contenu->setFixedSize(380, 800);
    auto bouton = [contenu](const char* nom, const char* texte) {
        auto* b = new QPushButton(QString::fromUtf8(texte), contenu);
        b->setObjectName(QString::fromUtf8(nom));
        // Wider and taller than its text needs at any text size, so that only its place is at fault.
        b->setGeometry(10, 730, 360, 60);
        return b;
    };
    fenetre.LierBouton(bouton("ButtonTerminer", "Terminer"), mrOk);
    fenetre.LierBouton(bouton("ButtonRenoncer", "Renoncer"), mrCancel);
    TFormHalvane::MarquerFinDeTache(bouton("ButtonVersLeRapport", "Vers le rapport"));
    fenetre.LierBouton(bouton("ButtonApercu", "Aperçu"), mrNone);
    bouton("ButtonOK", "OK");
    defilement->setWidget(contenu);
    fenetre.show();
    PlacerDansEcran(fenetre);
    QCoreApplication::processEvents();
    {
        const CVerificationEcran ecran(true);
        const std::vector<std::string> coupes = CHarnaisFenetre::TextesCoupes(fenetre);
        for (const char* nom : {"ButtonTerminer ", "ButtonRenoncer ", "ButtonVersLeRapport "})
            EXPECT_THAT(coupes, Contains(AllOf(HasSubstr(nom), HasSubstr("not in sight"))));
        EXPECT_THAT(coupes, Not(Contains(HasSubstr("ButtonApercu"))));
        EXPECT_THAT(coupes, Not(Contains(HasSubstr("ButtonOK"))));
        defilement->verticalScrollBar()->setValue(defilement->verticalScrollBar()->maximum());
        EXPECT_THAT(CHarnaisFenetre::TextesCoupes(fenetre), IsEmpty());
    }
    defilement->verticalScrollBar()->setValue(0);
    const CVerificationEcran ecranNonVerifie(false);
    EXPECT_THAT(CHarnaisFenetre::TextesCoupes(fenetre), IsEmpty());
}

// A sound window: a wide combo, a group box and tabs whose titles fit, contents scrolled inside the
// window and Fermer outside the scroll area.
TEST(HarnaisFenetre, UneFenetreSaineNeDonneRien_Lisible) {
    AssurerApplication();
    QDialog fenetre;
    auto* disposition = new QVBoxLayout(&fenetre);
    auto* onglets = new QTabWidget;
    onglets->setObjectName(QStringLiteral("Onglets"));
    onglets->setUsesScrollButtons(false);   // the window is as wide as its tabs
    disposition->addWidget(onglets);
    auto* defilement = new QScrollArea;
    defilement->setWidgetResizable(true);
    auto* contenu = new QWidget;
    auto* colonne = new QVBoxLayout(contenu);
    auto* groupe = new QGroupBox(QStringLiteral("Caractéristiques de la source sonore choisie"));
    groupe->setObjectName(QStringLiteral("GroupBoxSource"));
    auto* dansGroupe = new QVBoxLayout(groupe);
    auto* combo = new QComboBox;
    combo->setObjectName(QStringLiteral("ComboBoxCas"));
    combo->addItems({QStringLiteral("Cas de traitement acoustique numero quatre"), QStringLiteral("Cas 2")});
    dansGroupe->addWidget(combo);
    colonne->addWidget(groupe);
    for (int i = 0; i < 30; ++i) {
        auto* ligne = new QLabel(QStringLiteral("Puissance de la machine %1").arg(i));
        ligne->setObjectName(QStringLiteral("LabelLigne%1").arg(i));
        colonne->addWidget(ligne);
    }
    defilement->setWidget(contenu);
    onglets->addTab(defilement, QStringLiteral("Niveaux par bande d'octave"));
    onglets->addTab(new QWidget, QStringLiteral("Directivité horizontale"));
    auto* fermer = new QPushButton(QStringLiteral("Fermer"));
    fermer->setObjectName(QStringLiteral("ButtonFermer"));
    disposition->addWidget(fermer);
    fenetre.resize(fenetre.sizeHint().expandedTo(QSize(500, 400)));
    fenetre.show();
    PlacerDansEcran(fenetre);
    QCoreApplication::processEvents();
    defilement->verticalScrollBar()->setValue(defilement->verticalScrollBar()->maximum() / 2);
    ASSERT_GT(defilement->verticalScrollBar()->maximum(), 0) << "the contents should scroll";
    for (const bool ecran : {false, true}) {
        SCOPED_TRACE(ecran ? "screen run" : "ordinary run");
        const CVerificationEcran verification(ecran);
        EXPECT_THAT(CHarnaisFenetre::TextesCoupes(fenetre), IsEmpty());
    }
}

// An edit whose text the program set shows its start: one scrolled to the end of a text longer
// than the edit is reported; the same edit with its cursor at the start, a text that fits or a
// text the user typed are not.
TEST(HarnaisFenetre, UneSaisieQuiCacheLeDebutDeSonTexteEstSignalee_Lisible) {
    QLineEdit* saisie = nullptr;
    auto fenetre = FenetreAvec(saisie, QRect(10, 10, 120, 30));
    const QString nom = QStringLiteral("Bardage acier double peau, parement intérieur perforé");
    saisie->setText(nom);   // Qt leaves the cursor at the end
    EXPECT_THAT(CHarnaisFenetre::TextesCoupes(*fenetre), Contains(HasSubstr("vue hides the start of")));
    auto debutCache = [saisie] {
        std::vector<std::string> coupes;
        CHarnaisFenetre::DebutCache(*saisie, coupes);
        return coupes;
    };
    saisie->setCursorPosition(0);
    EXPECT_THAT(debutCache(), IsEmpty());
    saisie->setText(QStringLiteral("Sol"));
    EXPECT_THAT(debutCache(), IsEmpty());
    saisie->setText(nom);
    saisie->setModified(true);   // typed
    EXPECT_THAT(debutCache(), IsEmpty());
}
