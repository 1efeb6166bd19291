#pragma once
// What a window test holds for its length: the clean process state (CEtatProcessusTest), the one
// QApplication, and a temporary installation root holding a copy of data/ and, when asked, the
// built engines; then clicks and typing into a window's controls by objectName, a check that no
// text of a window misses its UI text, and a picture of a window for a developer to look at.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QFontMetricsF>
#include <QFrame>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <QTreeWidget>
#include <QWidget>
#include <QWindow>
#include <QtMath>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <qcustomplot.h>

#include "charts/CLegendePalette.h"
#include "core/AppliFenetres.h"
#include "core/KitControles.h"
#include "core/TFormHalvane.h"
#include "platform/Processus.h"
#include "platform/TexteQt.h"
#include "support/ApplicationTest.h"
#include "support/DossierTemporaire.h"
#include "support/EtatProcessusTest.h"
#include "support/MarqueLisible.h"

// A list of texts: the messages shown, the lines of a list box.
using Noms = std::vector<std::string>;

// What the temporary installation holds beside data/.
struct SInstallationTest {
    bool Moteurs = false;      // the built engine and Joinwell in solveur/acoustique
    bool Parametres = false;   // the shipped engine parameter file in solveur/acoustique, loaded
    bool Lumex32 = false;      // the built lighting engine in solveur/eclairage and eclairage_naturel
};

class CHarnaisFenetre {
public:
    explicit CHarnaisFenetre(SInstallationTest installation = {}) {
        namespace fs = std::filesystem;
        AssurerApplication();
        if (m_Racine.Chemin().empty()) return;
        fs::create_directories(Solveur());
        fs::copy(std::string(HALVANE_SOURCES) + "/data", m_Racine / "data", fs::copy_options::recursive);
        if (installation.Parametres) {
            // Copied and read, as the program reads them at start.
            fs::copy_file(std::string(HALVANE_SOURCES) + "/dist/solveur/acoustique/Parametres.ini",
                          Solveur() + "/Parametres.ini");
            CParametres::Instance()->Charger(Solveur() + "/Parametres.ini");
        }
        if (installation.Moteurs) {
#if defined(HALVANE_QUAVIX2) && defined(HALVANE_JOINWELL)
            // Copies, not links: a pid is only signalled when its program lies in the installation.
            fs::copy_file(HALVANE_QUAVIX2, Solveur() + "/Quavix2");
            fs::copy_file(HALVANE_JOINWELL, Solveur() + "/Joinwell");
#else
            ADD_FAILURE() << "this test program is not given the built engines";
#endif
        }
        if (installation.Lumex32) {
#ifdef HALVANE_LUMEX32
            for (const char* dossier : {"eclairage", "eclairage_naturel"}) {
                const fs::path travail = fs::path(m_Racine.Chemin()) / "solveur" / dossier;
                fs::create_directories(travail);
                fs::copy_file(HALVANE_LUMEX32, travail / "Lumex32");
            }
#else
            ADD_FAILURE() << "this test program is not given the built lighting engine";
#endif
        }
        DefinirRepertoireRacine(Racine());
    }
    ~CHarnaisFenetre() {
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "an hourglass cursor was left up";
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        DefinirRepertoireRacine("");
    }
    CHarnaisFenetre(const CHarnaisFenetre&) = delete;
    CHarnaisFenetre& operator=(const CHarnaisFenetre&) = delete;

    std::string Racine() const { return m_Racine.Texte(); }
    std::string Solveur() const { return m_Racine / "solveur/acoustique"; }
    CEtatProcessusTest& Etat() { return m_Etat; }
    CServicesScriptes& Script() { return m_Etat.Script(); }
    const std::vector<CServicesScriptes::SMessage>& Messages() const { return m_Etat.Messages(); }
    // The texts shown since the last look (or since OublierMontres), and forgets them.
    std::vector<std::string> Montres() {
        std::vector<std::string> textes;
        for (size_t i = m_DepartMontres; i < Messages().size(); ++i) textes.push_back(Messages()[i].Texte);
        m_DepartMontres = Messages().size();
        return textes;
    }
    void OublierMontres() { m_DepartMontres = Messages().size(); }
    // Where the texts not looked at yet start in Messages().
    size_t DepartMontres() const { return m_DepartMontres; }

    // The window the calls below act on.
    void Piloter(QWidget& fenetre) { m_Fenetre = &fenetre; }

    // The window's control of that objectName and type; a test failure and null when absent.
    template <typename T = QWidget>
    T* Controle(const char* nom) const {
        T* controle = m_Fenetre ? m_Fenetre->findChild<T*>(QString::fromUtf8(nom)) : nullptr;
        if (!controle) ADD_FAILURE() << "no control " << nom << " of that kind in the window";
        return controle;
    }

    // Clicks the button as the user would: a hidden or disabled one fails the test instead.
    bool Cliquer(const char* nom) {
        auto* bouton = Controle<QAbstractButton>(nom);
        if (!bouton) return false;
        if (!bouton->isEnabled() || !bouton->isVisibleTo(m_Fenetre)) {
            ADD_FAILURE() << nom << " cannot be clicked: it is disabled or hidden";
            return false;
        }
        bouton->click();
        return true;
    }

    // Types the text (UTF-8) into the edit, a labelled edit included, key by key over what it
    // held, so that the window's key handling applies ("." in a real field).
    bool Saisir(const char* nom, const char* texte) {
        QWidget* controle = Controle(nom);
        auto* saisie = qobject_cast<QLineEdit*>(controle);
        if (auto* libellee = qobject_cast<TLabeledEdit*>(controle)) saisie = libellee->Edit;
        if (!saisie) {
            if (controle) ADD_FAILURE() << nom << " is not an edit";
            return false;
        }
        // A user clicks into the edit first: its window becomes the active one and the edit gets
        // the keyboard, as a window that rewrites the typed text expects.
        QApplication::setActiveWindow(saisie->window());
        saisie->setFocus();
        saisie->selectAll();
        for (const QChar c : QString::fromUtf8(texte)) {
            QKeyEvent appui(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(saisie, &appui);
        }
        return true;
    }

    // Sends the key to what has the grid's keyboard: the editor open on its current cell, else
    // the grid.
    static void ToucheGrille(QTableWidget& grille, int touche, const QString& texte = {}) {
        QWidget* cible = grille.indexWidget(grille.currentIndex());
        QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier, texte);
        QCoreApplication::sendEvent(cible ? cible : &grille, &appui);
    }

    // Types the texts (UTF-8) into a shown grid as a user does, from its current cell: each one
    // key by key (the first key opens the cell's editor, which takes the others), then Tab, which
    // stores it and moves to the next cell.
    static void TaperAvecTab(QTableWidget& grille, const std::vector<std::string>& textes) {
        for (const std::string& texte : textes) {
            for (const QChar c : QString::fromStdString(texte)) ToucheGrille(grille, 0, QString(c));
            ToucheGrille(grille, Qt::Key_Tab);
        }
    }

    // Every text the window shows that names a missing UI text ("?KEY?"): title, captions, hints,
    // menu entries and grid cells.
    static std::vector<std::string> TextesManquants(QWidget& fenetre) {
        static const QRegularExpression kCleManquante(QStringLiteral("\\?[A-Za-z][A-Za-z0-9_]*\\?"));
        std::vector<std::string> manquants;
        auto verifier = [&manquants](const QString& ou, const QString& texte) {
            for (auto it = kCleManquante.globalMatch(texte); it.hasNext();)
                manquants.push_back(DepuisQ(ou + ": " + it.next().captured()));
        };
        verifier(fenetre.objectName(), fenetre.windowTitle());
        for (QObject* objet : fenetre.findChildren<QObject*>()) {
            const QString nom = objet->objectName();
            verifier(nom, QString::fromStdString(GetTexteControle(objet)));
            if (auto* w = qobject_cast<QWidget*>(objet)) verifier(nom, w->toolTip());
            if (auto* table = qobject_cast<QTableWidget*>(objet))
                for (int r = 0; r < table->rowCount(); ++r)
                    for (int c = 0; c < table->columnCount(); ++c)
                        if (const QTableWidgetItem* cellule = table->item(r, c)) verifier(nom, cellule->text());
        }
        return manquants;
    }

    // Where the window's size comes from: its own (it opened so, or the user's steps made it so),
    // or the test's, which gave it the room of a larger screen than the one it runs on.
    enum class ETaille { Propre, DonneeParLeTest };

    // Every label, button, edit, combo box (each item it shows once chosen, and the lines its list
    // shows), group box title, tab title, grid or tree column, header, list and chart text of the
    // window whose text needs more room than it has, or that lies past the edge of the window or of
    // a parent (inside a scroll area, past where scrolling can bring it): its text is cut on screen.
    // A list is as wide as its longest item; a grid or tree shows a few whole rows; a chart takes
    // the room its frame gives it, and its titles, legend, axis labels and texts are whole inside
    // it, its tick labels apart. A list of items the harness cannot measure counts as cut. When the
    // run checks screens (kVariableEcran), a window of its own size also fits its screen, and the
    // buttons that end the user's task in it show as it opens.
    // The test's name ends with kMarqueLisible (MarqueLisible.h), so that it also runs with larger
    // text and on small screens.
    static std::vector<std::string> TextesCoupes(QWidget& fenetre, ETaille taille = ETaille::Propre) {
        NoterTextesCoupesVerifies();
        if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
            test && !PorteMarqueLisible(test->name()))
            ADD_FAILURE() << test->test_suite_name() << "." << test->name() << " checks cut texts: its name ends with \""
                          << kMarqueLisible << "\", so that it also runs with larger text";
        std::vector<std::string> coupes;
        for (QWidget* w : fenetre.findChildren<QWidget*>()) {
            if (!w->isVisibleTo(&fenetre)) continue;
            // A tab widget's own bar is one of Qt's parts, but its titles are the window's.
            if (auto* barre = qobject_cast<QTabBar*>(w)) {
                OngletsCoupes(*barre, coupes);
                HorsDesBords(fenetre, *w, coupes);
                continue;
            }
            if (w->objectName().startsWith(QLatin1String("qt_"))) continue;
            if (auto* graphe = qobject_cast<QCustomPlot*>(w)) {
                TextesCoupesGraphe(fenetre, *graphe, coupes);
                continue;
            }
            if (auto* vue = qobject_cast<QAbstractItemView*>(w)) {
                VueCoupee(fenetre, *vue, coupes);
                continue;
            }
            const QString nom = NomControle(*w);
            QSize voulu;
            if (auto* label = qobject_cast<QLabel*>(w)) {
                voulu = label->minimumSizeHint();
            } else if (auto* bouton = qobject_cast<QAbstractButton*>(w)) {
                // A button that shows only an icon has no text to cut.
                if (bouton->text().isEmpty()) continue;
                voulu = bouton->minimumSizeHint();
            } else if (auto* saisie = qobject_cast<QLineEdit*>(w)) {
                // The text, the frame and the edit's own margin of 2 on each side.
                const int cadre = 2 * saisie->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, saisie);
                voulu = QSize(saisie->fontMetrics().horizontalAdvance(saisie->text()) + cadre + 4,
                              saisie->fontMetrics().height() + cadre);
                DebutCache(*saisie, coupes);
            } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
                ElementsListeCoupes(*combo, coupes);
                ListeOuverteCoupee(*combo, coupes);
            } else if (auto* groupe = qobject_cast<QGroupBox*>(w)) {
                if (const QSize titre = TailleTitre(*groupe); groupe->width() < titre.width())
                    coupes.push_back(DepuisQ(nom) + " title " + std::to_string(groupe->width()) + " wide < " +
                                     std::to_string(titre.width()));
            } else {
                continue;
            }
            if (voulu.isValid() && (w->width() < voulu.width() || w->height() < voulu.height()))
                coupes.push_back(DepuisQ(nom) + " " + std::to_string(w->width()) + "x" + std::to_string(w->height()) +
                                 " < " + std::to_string(voulu.width()) + "x" + std::to_string(voulu.height()));
            HorsDesBords(fenetre, *w, coupes);
        }
        if (qEnvironmentVariableIsSet(kVariableEcran) && taille == ETaille::Propre) {
            FenetreHorsEcran(fenetre, coupes);
            BoutonsHorsDeVue(fenetre, coupes);
            GraphesHorsDeVue(fenetre, coupes);
        }
        return coupes;
    }

    // An edit whose text the program set (the user typed none in it: it is not modified) that does
    // not show the text's start: the text is wider than the edit and its cursor lies past its start,
    // so that Qt, keeping the cursor in sight, scrolled the first letters out of the edit.
    static void DebutCache(const QLineEdit& saisie, std::vector<std::string>& coupes) {
        if (saisie.isModified() || saisie.cursorPosition() == 0 || saisie.text().isEmpty()) return;
        const int cadre = 2 * saisie.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &saisie);
        const QMargins marges = saisie.textMargins();
        const int place = saisie.width() - cadre - 4 - marges.left() - marges.right();
        if (saisie.fontMetrics().horizontalAdvance(saisie.text()) < place) return;
        coupes.push_back(DepuisQ(NomControle(saisie)) + " hides the start of \"" + DepuisQ(saisie.text()) +
                         "\": its cursor lies at " + std::to_string(saisie.cursorPosition()));
    }

    // Set by the test runs on small screens (cmake/Halvane.cmake): TextesCoupes then also checks
    // that the window fits its screen and shows the buttons that end it.
    static constexpr const char* kVariableEcran = "HALVANE_VERIFIER_ECRAN";

    // Grabs the window to <folder of the test program>/captures/<nom>.png, for a developer to
    // look at; the path, or empty when it cannot be written.
    static std::string Capturer(QWidget& fenetre, const std::string& nom) {
        namespace fs = std::filesystem;
        const fs::path dossier = fs::path(CheminExecutable()).parent_path() / "captures";
        std::error_code erreur;
        fs::create_directories(dossier, erreur);
        const std::string chemin = (dossier / (nom + ".png")).string();
        // Controls shown or hidden since the last layout take their places first, as the event
        // loop would do before the user sees the window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return fenetre.grab().save(QString::fromStdString(chemin), "PNG") ? chemin : std::string();
    }

    // The tooltip the view shows for what lies at that point of its viewport, as the mouse resting
    // there brings it up.
    static QString Bulle(QAbstractItemView& vue, QPoint point) {
        QHelpEvent aide(QEvent::ToolTip, point, vue.viewport()->mapToGlobal(point));
        QCoreApplication::sendEvent(vue.viewport(), &aide);
        const QString texte = QToolTip::isVisible() ? QToolTip::text() : QString();
        // The tip goes at once: Qt makes it a child of the view, whose window the harness is going
        // through, and would delete it under the harness at the next tip.
        for (QWidget* bulle : QApplication::topLevelWidgets())
            if (bulle->inherits("QTipLabel")) delete bulle;
        return texte;
    }

    // Runs the event loop as it runs between two of the user's steps: a layout passes a new size
    // to its parent's one round at a time, and a window that grew is then fitted to its screen.
    static void LaisserAgir() {
        for (int tour = 0; tour < kToursBoucle; ++tour) QCoreApplication::processEvents();
    }

    // Resizes the shown window as the user does, dragging its edge: through the window system, so
    // that the window takes the size as the user's, which it keeps (a screen of that room, for a test
    // that gives a window a larger screen's size).
    static void RedimensionnerCommeLUtilisateur(QWidget& fenetre, QSize taille) {
        if (QWindow* fenetreSysteme = fenetre.windowHandle()) fenetreSysteme->resize(taille);
        else ADD_FAILURE() << "the window is not shown";
        LaisserAgir();
    }

    // The window with its frame, as the window manager draws it, or before it has, as the window
    // was fitted to leave room for it: the screen runs' windows have no frame, as a window under a
    // desktop has none yet when it is fitted to its screen; the ordinary runs' have theirs.
    static QRect AvecCadre(const QWidget& fenetre) { return fenetre.geometry().marginsAdded(MargesCadre(fenetre)); }

private:
    // Rounds of the event loop that let a change reach the window through the deepest layouts.
    static constexpr int kToursBoucle = 12;
    // Whole rows a grid or tree shows at least (all of them when it holds fewer).
    static constexpr int kLignesEntieres = 3;

    // The part of the window's screen where a window may lie. The offscreen platform's available
    // area is its whole screen: the test runs' screens are made that much smaller for the panel.
    static QRect ZoneDisponible(const QWidget& fenetre) { return fenetre.screen()->availableGeometry(); }

    static QString NomControle(const QObject& objet) {
        return objet.objectName().isEmpty() ? QString::fromUtf8(objet.metaObject()->className()) : objet.objectName();
    }

    // The size a text takes in that font (each of its lines).
    static QSizeF TailleTexte(const QFont& police, const QString& texte) {
        return QFontMetricsF(police).boundingRect(QRectF(), Qt::TextDontClip | Qt::AlignLeft, texte).size();
    }

    // Qt keeps protected what a few controls are measured with; these read it.
    struct SListeLue : QComboBox { using QComboBox::initStyleOption; };
    struct SGroupeLu : QGroupBox { using QGroupBox::initStyleOption; };
    struct SOngletsLus : QTabBar { using QTabBar::tabSizeHint; };

    // The size a combo box needs to show a line `largeur` wide (and an icon), as Qt sizes it.
    static QSize TailleListeDeroulante(const QComboBox& combo, int largeur, bool icone) {
        QStyleOptionComboBox option;
        (combo.*&SListeLue::initStyleOption)(&option);
        QSize contenu(largeur, std::max(qCeil(QFontMetricsF(combo.fontMetrics()).height()), 14) + 2);
        if (icone)
            contenu = QSize(largeur + combo.iconSize().width() + 4, std::max(contenu.height(), combo.iconSize().height() + 2));
        return combo.style()->sizeFromContents(QStyle::CT_ComboBox, &option, contenu, &combo);
    }

    // A combo box that cannot be typed into shows any of its items once the user picks it, not
    // only the one chosen now: it has the room its widest item needs (an editable one shows its
    // text in its edit, measured as an edit). The item that needs the most is named.
    static void ElementsListeCoupes(const QComboBox& combo, std::vector<std::string>& coupes) {
        if (combo.isEditable()) return;
        QSize voulu;
        int plusLarge = -1;
        for (int i = 0; i < combo.count(); ++i) {
            if (combo.itemText(i).isEmpty()) continue;
            const QSize element = TailleListeDeroulante(combo, combo.fontMetrics().boundingRect(combo.itemText(i)).width(),
                                                        !combo.itemIcon(i).isNull());
            if (plusLarge < 0 || element.width() > voulu.width()) plusLarge = i;
            voulu = voulu.isValid() ? voulu.expandedTo(element) : element;
        }
        if (plusLarge >= 0 && (combo.width() < voulu.width() || combo.height() < voulu.height()))
            coupes.push_back(DepuisQ(NomControle(combo)) + " " + std::to_string(combo.width()) + "x" +
                             std::to_string(combo.height()) + " < " + std::to_string(voulu.width()) + "x" +
                             std::to_string(voulu.height()) + " for its item \"" + DepuisQ(combo.itemText(plusLarge)) + "\"");
    }

    // The list a combo box opens shows its longest line whole. Where the style widens the list,
    // Qt makes it as wide as that line by its own measure, up to the screen's width; elsewhere it
    // is as wide as the combo box, less its frame and, for a long list, its scroll bar.
    static void ListeOuverteCoupee(const QComboBox& combo, std::vector<std::string>& coupes) {
        if (combo.count() == 0) return;
        QStyleOptionComboBox option;
        (combo.*&SListeLue::initStyleOption)(&option);
        int liste = combo.width();
        int voulue = 0;
        if (combo.style()->styleHint(QStyle::SH_ComboBox_Popup, &option, &combo)) {
            int ligne = 0;
            for (int i = 0; i < combo.count(); ++i)
                ligne = std::max(ligne, combo.fontMetrics().horizontalAdvance(combo.itemText(i)) +
                                            (combo.itemIcon(i).isNull() ? 0 : combo.iconSize().width() + 4));
            voulue = TailleListeDeroulante(combo, ligne, false).width();
            liste = std::min(std::max(liste, voulue), ZoneDisponible(combo).width());
        } else {
            const QAbstractItemView& vue = *combo.view();
            if (const auto* cadre = qobject_cast<const QFrame*>(vue.parentWidget())) liste -= 2 * cadre->frameWidth();
            if (combo.count() > combo.maxVisibleItems())
                liste -= vue.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vue.verticalScrollBar());
            voulue = vue.sizeHintForColumn(combo.modelColumn());
        }
        if (liste < voulue)
            coupes.push_back(DepuisQ(NomControle(combo)) + " list " + std::to_string(liste) + " wide < its longest line " +
                             std::to_string(voulue));
    }

    // The room a group box's title (and its check box) takes, as Qt measures it.
    static QSize TailleTitre(const QGroupBox& groupe) {
        if (groupe.title().isEmpty() && !groupe.isCheckable()) return {};
        QStyleOptionGroupBox option;
        (groupe.*&SGroupeLu::initStyleOption)(&option);
        const QFontMetrics mesure = groupe.fontMetrics();
        QSize titre(mesure.horizontalAdvance(groupe.title()) + mesure.horizontalAdvance(QLatin1Char(' ')), mesure.height());
        if (groupe.isCheckable())
            titre = QSize(titre.width() + groupe.style()->pixelMetric(QStyle::PM_IndicatorWidth, &option) +
                              groupe.style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option),
                          std::max(titre.height(), groupe.style()->pixelMetric(QStyle::PM_IndicatorHeight, &option)));
        return groupe.style()->sizeFromContents(QStyle::CT_GroupBox, &option, titre, &groupe);
    }

    // Each tab shows its whole title, between the scroll buttons the bar adds when its tabs do not
    // all fit.
    static void OngletsCoupes(const QTabBar& barre, std::vector<std::string>& coupes) {
        const QWidget* porteur = qobject_cast<const QTabWidget*>(barre.parentWidget()) ? barre.parentWidget() : &barre;
        const std::string nom = DepuisQ(NomControle(*porteur));
        const bool vertical = barre.shape() == QTabBar::RoundedWest || barre.shape() == QTabBar::RoundedEast ||
                              barre.shape() == QTabBar::TriangularWest || barre.shape() == QTabBar::TriangularEast;
        QRect zone = barre.rect();
        for (const QToolButton* fleche : barre.findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
            if (!fleche->isVisibleTo(&barre)) continue;
            const QRect f = fleche->geometry();
            if (vertical && f.center().y() > zone.center().y()) zone.setBottom(std::min(zone.bottom(), f.top() - 1));
            else if (vertical) zone.setTop(std::max(zone.top(), f.bottom() + 1));
            else if (f.center().x() > zone.center().x()) zone.setRight(std::min(zone.right(), f.left() - 1));
            else zone.setLeft(std::max(zone.left(), f.right() + 1));
        }
        for (int i = 0; i < barre.count(); ++i) {
            if (!barre.isTabVisible(i)) continue;
            const QRect onglet = barre.tabRect(i);
            const QSize voulu = (barre.*&SOngletsLus::tabSizeHint)(i);
            const std::string quel = nom + " tab \"" + DepuisQ(barre.tabText(i)) + "\"";
            if (onglet.width() < voulu.width() || onglet.height() < voulu.height())
                coupes.push_back(quel + " " + std::to_string(onglet.width()) + "x" + std::to_string(onglet.height()) + " < " +
                                 std::to_string(voulu.width()) + "x" + std::to_string(voulu.height()));
            else if (!zone.contains(onglet))
                coupes.push_back(quel + " past the tab bar's edge");
        }
    }

    // Where a control shows in `fenetre` (its coordinates), whole inside each of its parents: as
    // the window opens, or once the scroll areas around it are scrolled to it (defiler; a control
    // larger than a scroll area's view shows piece by piece). Where it cannot, what cuts it.
    struct SPlace {
        std::optional<QRect> Rect;
        const QWidget* Bord = nullptr;
    };
    static SPlace PlaceVisible(const QWidget& controle, const QWidget& fenetre, bool defiler) {
        QRect r = controle.rect();
        for (const QWidget* w = &controle; w != &fenetre && !w->isWindow(); w = w->parentWidget()) {
            const QWidget* parent = w->parentWidget();
            r.translate(w->pos());
            if (const QAbstractScrollArea* defilement = ZoneDefilee(*parent); defiler && defilement) {
                const auto [vue, bord] = VueVisible(*parent, fenetre);
                if (!Defiler(*defilement, vue, r)) return {{}, bord};
            }
            if (!parent->rect().contains(r)) return {{}, parent};
        }
        return {r, nullptr};
    }

    // The control past the edge of the window or of a parent, where no scrolling brings it whole.
    static void HorsDesBords(const QWidget& fenetre, const QWidget& controle, std::vector<std::string>& coupes) {
        const SPlace place = PlaceVisible(controle, fenetre, true);
        if (place.Rect) return;
        coupes.push_back(DepuisQ(NomControle(controle)) +
                         (place.Bord->isWindow() || place.Bord == &fenetre ? std::string(" past the window's edge")
                                                                          : " past the edge of " + DepuisQ(NomControle(*place.Bord))));
    }

    // The scroll area whose view the widget is, if it is one.
    static const QAbstractScrollArea* ZoneDefilee(const QWidget& vue) {
        const auto* defilement = qobject_cast<const QAbstractScrollArea*>(vue.parentWidget());
        return defilement && defilement->viewport() == &vue ? defilement : nullptr;
    }

    // The part of a scroll area's view (its coordinates) that its parents do not cut, up to the
    // window or the scroll area around it, and the outermost parent that cuts it (else the scroll
    // area).
    static std::pair<QRect, const QWidget*> VueVisible(const QWidget& vue, const QWidget& fenetre) {
        QRect visible = vue.rect();
        const QWidget* bord = vue.parentWidget();
        QPoint decalage;
        for (const QWidget* w = &vue; w != &fenetre && !w->isWindow(); w = w->parentWidget()) {
            const QWidget* parent = w->parentWidget();
            if (ZoneDefilee(*parent)) break;   // scrolling that one moves this view too
            decalage += w->pos();
            const QRect dedans = parent->rect().translated(-decalage);
            if (!dedans.contains(visible)) bord = parent;
            visible &= dedans;
        }
        return {visible, bord};
    }

    // Moves r (in the scroll area's view, as scrolled now) to where scrolling shows it inside
    // `visible`, as little as can be; false when no scrolling can. A scroll area's scroll bars count
    // in pixels; another's (a grid's rows) are taken to reach any place in it.
    static bool Defiler(const QAbstractScrollArea& defilement, const QRect& visible, QRect& r) {
        if (visible.isEmpty()) return false;
        r.setSize(r.size().boundedTo(visible.size()));
        const bool pixels = qobject_cast<const QScrollArea*>(&defilement) != nullptr;
        // The shifts that bring [debut, fin] inside [min, max] with the scroll bar's values.
        auto decalage = [pixels](int debut, int fin, int min, int max, const QScrollBar* barre) -> std::optional<int> {
            int bas = min - debut, haut = max - fin;
            if (pixels) {
                bas = std::max(bas, barre->value() - barre->maximum());
                haut = std::min(haut, barre->value() - barre->minimum());
            }
            if (bas > haut) return std::nullopt;
            return std::clamp(0, bas, haut);
        };
        const std::optional<int> dx = decalage(r.left(), r.right(), visible.left(), visible.right(), defilement.horizontalScrollBar());
        const std::optional<int> dy = decalage(r.top(), r.bottom(), visible.top(), visible.bottom(), defilement.verticalScrollBar());
        if (!dx || !dy) return false;
        r.translate(*dx, *dy);
        return true;
    }

    // The chart's cut texts, drawn as it is now: the chart shorter or narrower than half what its
    // frame holds for it, a title or legend line narrower than its text, a text past the chart's
    // edge, an axis title longer than its axis, tick labels that overlap or pass the chart's edge.
    static void TextesCoupesGraphe(QWidget& fenetre, QCustomPlot& graphe, std::vector<std::string>& coupes) {
        const std::string nom = DepuisQ(NomControle(graphe));
        const QRectF tout(graphe.rect());
        // Whole inside the chart, half a pixel of rounding allowed.
        auto dedans = [&tout](const QRectF& r) { return tout.adjusted(-0.5, -0.5, 0.5, 0.5).contains(r); };
        if (const QWidget* cadre = graphe.parentWidget(); cadre && cadre != &fenetre && cadre->layout() &&
                                                          cadre->layout()->count() == 1) {
            // The chart alone in its frame (a group box): it fills it.
            const QRect place = cadre->contentsRect().marginsRemoved(cadre->layout()->contentsMargins());
            if (2 * graphe.height() < place.height() || 2 * graphe.width() < place.width())
                coupes.push_back(nom + " drawn " + std::to_string(graphe.width()) + "x" + std::to_string(graphe.height()) +
                                 " in a frame of " + std::to_string(place.width()) + "x" + std::to_string(place.height()));
        }
        graphe.replot(QCustomPlot::rpImmediateRefresh);
        if (graphe.viewport() != graphe.rect())
            coupes.push_back(nom + " drawn for another size than its own");
        // Titles and the legend's lines, wherever the chart's layout shows them.
        std::vector<QCPLayoutElement*> elements{graphe.plotLayout()};
        for (size_t i = 0; i < elements.size(); ++i)
            for (QCPLayoutElement* e : elements[i]->elements(false))
                if (e && e->realVisibility()) elements.push_back(e);
        for (QCPLayoutElement* e : elements) {
            QString texte;
            if (auto* titre = qobject_cast<QCPTextElement*>(e)) {
                texte = titre->text();
                const QSizeF voulu = TailleTexte(titre->font(), texte);
                if (e->rect().width() + 0.5 < voulu.width() || e->rect().height() + 0.5 < voulu.height())
                    coupes.push_back(nom + " title \"" + DepuisQ(texte) + "\" narrower than its text");
            } else if (auto* ligne = qobject_cast<QCPPlottableLegendItem*>(e)) {
                texte = ligne->plottable()->name();
                if (e->outerRect().width() < e->minimumOuterSizeHint().width() ||
                    e->outerRect().height() < e->minimumOuterSizeHint().height())
                    coupes.push_back(nom + " legend line \"" + DepuisQ(texte) + "\" narrower than its text");
            } else {
                continue;
            }
            if (!dedans(e->outerRect())) coupes.push_back(nom + " \"" + DepuisQ(texte) + "\" past the chart's edge");
        }
        for (QCPAxisRect* rect : graphe.axisRects())
            for (QCPAxis* axe : rect->axes()) TextesCoupesAxe(nom, tout, *axe, coupes);
        // Free texts and our own legends, placed in pixels.
        for (int i = 0; i < graphe.itemCount(); ++i) {
            auto* texte = qobject_cast<QCPItemText*>(graphe.item(i));
            if (!texte || !texte->realVisibility() || texte->text().isEmpty()) continue;
            const QRectF r(texte->topLeft->pixelPosition(), texte->bottomRight->pixelPosition());
            if (!dedans(r.normalized()))
                coupes.push_back(nom + " text \"" + DepuisQ(texte->text().section(QLatin1Char('\n'), 0, 0)) + "\" past the chart's edge");
        }
        for (auto* legende : graphe.findChildren<CLegendePalette*>())
            if (legende->realVisibility() && !legende->Rectangle().isEmpty() && !dedans(legende->Rectangle())) coupes.push_back(nom + " map legend past the chart's edge");
        LegendeSurEtiquettes(graphe, coupes);
    }

    // A map's legend, placed in pixels, hides none of the axes' tick labels: one that reaches down
    // beside the horizontal axis would cover its last label, which stands half past the plot.
    static void LegendeSurEtiquettes(QCustomPlot& graphe, std::vector<std::string>& coupes) {
        const std::string nom = DepuisQ(NomControle(graphe));
        for (const CLegendePalette* legende : graphe.findChildren<CLegendePalette*>()) {
            const QRectF cadre = legende->Rectangle();
            if (!legende->realVisibility() || cadre.isEmpty()) continue;
            for (QCPAxisRect* rect : graphe.axisRects())
                for (QCPAxis* axe : rect->axes())
                    for (const auto& [texte, etiquette] : PlacesEtiquettes(*axe))
                        if (cadre.intersects(etiquette))
                            coupes.push_back(nom + " map legend over the " +
                                             (axe->orientation() == Qt::Horizontal ? "horizontal" : "vertical") +
                                             " axis's tick label \"" + DepuisQ(texte) + "\"");
        }
    }

    // The place of each tick label the axis shows: from the plot's edge, across the ticks and the
    // padding, to the label's far side; as wide (or high) as the label, centred on its tick.
    static std::vector<std::pair<QString, QRectF>> PlacesEtiquettes(QCPAxis& axe) {
        std::vector<std::pair<QString, QRectF>> places;
        if (!axe.realVisibility() || !axe.tickLabels()) return places;
        const QRect trace = axe.axisRect()->rect();
        const double ecart = axe.offset() + std::max({0, axe.tickLengthOut(), axe.subTickLengthOut()}) + axe.tickLabelPadding();
        const QVector<double> ticks = axe.tickVector();
        const QVector<QString> textes = axe.tickVectorLabels();
        for (int i = 0; i < ticks.size() && i < textes.size(); ++i) {
            if (textes[i].isEmpty() || !axe.range().contains(ticks[i])) continue;
            const QSizeF t = TailleTexte(axe.tickLabelFont(), textes[i]);
            const double p = axe.coordToPixel(ticks[i]);
            QRectF r;
            switch (axe.axisType()) {
            case QCPAxis::atBottom: r = QRectF(p - t.width() / 2, trace.bottom(), t.width(), ecart + t.height()); break;
            case QCPAxis::atTop: r = QRectF(p - t.width() / 2, trace.top() - ecart - t.height(), t.width(), ecart + t.height()); break;
            case QCPAxis::atLeft: r = QRectF(trace.left() - ecart - t.width(), p - t.height() / 2, ecart + t.width(), t.height()); break;
            case QCPAxis::atRight: r = QRectF(trace.right(), p - t.height() / 2, ecart + t.width(), t.height()); break;
            }
            places.emplace_back(textes[i], r);
        }
        return places;
    }

    // The axis's title no longer than the axis, its tick labels apart from each other and inside
    // the chart.
    static void TextesCoupesAxe(const std::string& nom, const QRectF& tout, QCPAxis& axe, std::vector<std::string>& coupes) {
        if (!axe.realVisibility()) return;
        const bool horizontal = axe.orientation() == Qt::Horizontal;
        const std::string quel = nom + (horizontal ? " horizontal" : " vertical") + " axis";
        const double longueur = horizontal ? axe.axisRect()->width() : axe.axisRect()->height();
        if (!axe.label().isEmpty() && TailleTexte(axe.labelFont(), axe.label()).width() > longueur + 0.5)
            coupes.push_back(quel + " title \"" + DepuisQ(axe.label()) + "\" longer than the axis");
        if (!axe.tickLabels()) return;
        const QVector<double> ticks = axe.tickVector();
        const QVector<QString> textes = axe.tickVectorLabels();
        double finPrecedent = -1e300;
        QString precedent;
        std::vector<std::pair<double, int>> ordre;
        for (int i = 0; i < ticks.size() && i < textes.size(); ++i)
            if (!textes[i].isEmpty() && axe.range().contains(ticks[i])) ordre.emplace_back(axe.coordToPixel(ticks[i]), i);
        std::sort(ordre.begin(), ordre.end());
        for (const auto& [pixel, i] : ordre) {
            const QSizeF taille = TailleTexte(axe.tickLabelFont(), textes[i]);
            const double demi = (horizontal ? taille.width() : taille.height()) / 2;
            if (pixel - demi < finPrecedent - 0.5)
                coupes.push_back(quel + " tick labels \"" + DepuisQ(precedent) + "\" and \"" + DepuisQ(textes[i]) + "\" overlap");
            if (pixel - demi < (horizontal ? tout.left() : tout.top()) - 0.5 ||
                pixel + demi > (horizontal ? tout.right() + 1 : tout.bottom() + 1) + 0.5)
                coupes.push_back(quel + " tick label \"" + DepuisQ(textes[i]) + "\" past the chart's edge");
            finPrecedent = pixel + demi;
            precedent = textes[i];
        }
    }

    // A list, grid or tree whose items do not fit; a kind of item view the harness cannot
    // measure counts as cut, so that it is taught to measure it rather than pass it.
    static void VueCoupee(QWidget& fenetre, QAbstractItemView& vue, std::vector<std::string>& coupes) {
        if (qobject_cast<QHeaderView*>(&vue)) return;   // measured with its grid or tree
        const std::string nom = DepuisQ(NomControle(vue));
        if (!vue.model()) {
            coupes.push_back(nom + " has no model to measure");
        } else if (auto* liste = qobject_cast<QListView*>(&vue)) {
            ListeCoupee(fenetre, *liste, coupes);
        } else if (auto* grille = qobject_cast<QTableView*>(&vue)) {
            if (!grille->wordWrap() || !LignesSuiventTexte(*grille)) ColonnesGrilleCoupees(*grille, coupes);
            EntetesGrilleCoupes(fenetre, *grille, coupes);
            LignesCoupees(nom, vue, HauteursLignes(*grille), coupes);
        } else if (auto* arbre = qobject_cast<QTreeView*>(&vue)) {
            ColonnesArbreCoupees(fenetre, *arbre, coupes);
            LignesCoupees(nom, vue, HauteursLignes(*arbre), coupes);
        } else {
            coupes.push_back(nom + " is a " + vue.metaObject()->className() + ", whose items the harness cannot measure");
        }
    }

    // A list of lines (not of icons, nor wrapped), as wide as its longest line; or, a list of paths
    // (ListeChemins.h), its lines as wide as the list, each line it elides shown whole in its
    // tooltip.
    static void ListeCoupee(QWidget& fenetre, QListView& liste, std::vector<std::string>& coupes) {
        if (liste.viewMode() != QListView::ListMode || liste.isWrapping()) return;
        const QAbstractItemView& vue = liste;
        const std::string nom = DepuisQ(NomControle(liste));
        if (liste.viewport()->width() < vue.sizeHintForColumn(liste.modelColumn()))
            coupes.push_back(nom + " " + std::to_string(liste.viewport()->width()) + " wide < its longest item " +
                             std::to_string(vue.sizeHintForColumn(liste.modelColumn())));
        if (liste.horizontalScrollBar()->isVisibleTo(&fenetre)) coupes.push_back(nom + " scrolls sideways");
        // Each line against the room the list draws it in (a line past the list's edge is cut above).
        const int marges = 2 * (liste.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &liste) + 1);
        for (int l = 0; l < liste.model()->rowCount(liste.rootIndex()); ++l) {
            if (liste.isRowHidden(l)) continue;
            const QModelIndex index = liste.model()->index(l, liste.modelColumn(), liste.rootIndex());
            const QString texte = index.data(Qt::DisplayRole).toString();
            const QVariant police = index.data(Qt::FontRole);
            const QFontMetrics mesure(police.isValid() ? police.value<QFont>() : liste.font());
            const QRect ligne = liste.visualRect(index);
            if (mesure.horizontalAdvance(texte) <= ligne.width() - marges) continue;
            const std::string quelle = nom + " line " + std::to_string(l) + " \"" + DepuisQ(texte) + "\"";
            if (liste.textElideMode() == Qt::ElideNone) coupes.push_back(quelle + " cut");
            else if (Bulle(liste, ligne.center()) != texte) coupes.push_back(quelle + " elided, not whole in its tooltip");
        }
    }

    // Rows that grow to their wrapped text cut no cell: the header sizes them to their contents,
    // or each row shown is at least as high as its wrapped text needs.
    static bool LignesSuiventTexte(const QTableView& grille) {
        if (grille.verticalHeader()->sectionResizeMode(0) == QHeaderView::ResizeToContents) return true;
        const QAbstractItemView& vue = grille;
        const int nombre = grille.model()->rowCount(grille.rootIndex());
        for (int l = 0; l < nombre; ++l)
            if (!grille.isRowHidden(l) && grille.rowHeight(l) < vue.sizeHintForRow(l)) return false;
        return nombre > 0;
    }

    // Each column of the grid as wide as its widest cell.
    static void ColonnesGrilleCoupees(const QTableView& grille, std::vector<std::string>& coupes) {
        const std::string nom = DepuisQ(NomControle(grille));
        const QAbstractItemView& vue = grille;
        const bool lignes = grille.model()->rowCount(grille.rootIndex()) > 0;
        for (int c = 0; c < grille.model()->columnCount(grille.rootIndex()); ++c) {
            if (grille.isColumnHidden(c)) continue;
            const int voulu = vue.sizeHintForColumn(c);
            if (lignes && voulu < 0)
                coupes.push_back(nom + " column " + std::to_string(c) + " cannot be measured");
            else if (grille.columnWidth(c) < voulu)
                coupes.push_back(nom + " column " + std::to_string(c) + " " + std::to_string(grille.columnWidth(c)) +
                                 " wide < " + std::to_string(voulu));
        }
    }

    // The fixed cells shown in the grid's headers: each column's title within its column, each
    // row's title within the left header.
    static void EntetesGrilleCoupes(QWidget& fenetre, const QTableView& grille, std::vector<std::string>& coupes) {
        const std::string nom = DepuisQ(NomControle(grille));
        if (grille.horizontalHeader()->isVisibleTo(&fenetre))
            for (int c = 0; c < grille.model()->columnCount(grille.rootIndex()); ++c)
                if (!grille.isColumnHidden(c) && grille.columnWidth(c) < LargeurEntete(grille, Qt::Horizontal, c))
                    coupes.push_back(nom + " header of column " + std::to_string(c));
        const QHeaderView* gauche = grille.verticalHeader();
        if (gauche->isVisibleTo(&fenetre))
            for (int l = 0; l < grille.model()->rowCount(grille.rootIndex()); ++l)
                if (!grille.isRowHidden(l) && gauche->width() < LargeurEntete(grille, Qt::Vertical, l))
                    coupes.push_back(nom + " header of row " + std::to_string(l));
    }

    // A tree's columns, but the last, which takes what is left and scrolls: each as wide as its
    // widest item and, its header shown, its title.
    static void ColonnesArbreCoupees(QWidget& fenetre, const QTreeView& arbre, std::vector<std::string>& coupes) {
        const std::string nom = DepuisQ(NomControle(arbre));
        const QAbstractItemView& vue = arbre;
        const QHeaderView* entete = arbre.header();
        const bool lignes = arbre.model()->rowCount(arbre.rootIndex()) > 0;
        for (int c = 0; c + 1 < arbre.model()->columnCount(arbre.rootIndex()); ++c) {
            if (arbre.isColumnHidden(c)) continue;
            const int contenu = vue.sizeHintForColumn(c);
            if (lignes && contenu < 0) {
                coupes.push_back(nom + " column " + std::to_string(c) + " cannot be measured");
                continue;
            }
            const int voulu = std::max(contenu, entete->isVisibleTo(&fenetre) ? entete->sectionSizeHint(c) : 0);
            if (arbre.columnWidth(c) < voulu)
                coupes.push_back(nom + " column " + std::to_string(c) + " " + std::to_string(arbre.columnWidth(c)) +
                                 " wide < " + std::to_string(voulu));
        }
    }

    // The heights of the grid's first rows shown (up to kLignesEntieres), and how many it holds.
    struct SLignes {
        int Nombre = 0;
        std::vector<int> Premieres;
    };
    static SLignes HauteursLignes(const QTableView& grille) {
        SLignes lignes;
        const QHeaderView* gauche = grille.verticalHeader();
        for (int v = 0; v < gauche->count(); ++v) {
            const int l = gauche->logicalIndex(v);
            if (grille.isRowHidden(l)) continue;
            ++lignes.Nombre;
            if (int(lignes.Premieres.size()) < kLignesEntieres) lignes.Premieres.push_back(grille.rowHeight(l));
        }
        return lignes;
    }
    static SLignes HauteursLignes(const QTreeView& arbre) {
        SLignes lignes;
        for (QModelIndex i = arbre.model()->index(0, 0, arbre.rootIndex()); i.isValid(); i = arbre.indexBelow(i)) {
            ++lignes.Nombre;
            if (int(lignes.Premieres.size()) < kLignesEntieres) lignes.Premieres.push_back(arbre.visualRect(i).height());
        }
        return lignes;
    }

    // A grid or tree that holds rows shows its first kLignesEntieres of them whole, or all of
    // them when it holds fewer.
    static void LignesCoupees(const std::string& nom, const QAbstractItemView& vue, const SLignes& lignes,
                              std::vector<std::string>& coupes) {
        int hauteur = 0;
        for (const int h : lignes.Premieres) hauteur += h;
        if (vue.viewport()->height() < hauteur)
            coupes.push_back(nom + " " + std::to_string(vue.viewport()->height()) + " high < its first " +
                             std::to_string(lignes.Premieres.size()) + " of " + std::to_string(lignes.Nombre) +
                             " rows " + std::to_string(hauteur));
    }

    // The window, shown, lies inside the available area of its screen; a maximized one needs no
    // more than that area.
    static void FenetreHorsEcran(QWidget& fenetre, std::vector<std::string>& coupes) {
        const QWidget& haut = *fenetre.window();
        const std::string nom = DepuisQ(NomControle(haut));
        if (!haut.isVisible()) {
            coupes.push_back(nom + " is not shown: where it opens on the screen cannot be checked");
            return;
        }
        const QRect zone = ZoneDisponible(haut);
        if (haut.isMaximized() || haut.isFullScreen()) {
            const QSize bords = CadreFenetre(haut);
            const QSize minimum = haut.minimumSizeHint().expandedTo(haut.minimumSize()) + bords;
            if (minimum.width() > zone.width() || minimum.height() > zone.height())
                coupes.push_back(nom + " needs " + std::to_string(minimum.width()) + "x" + std::to_string(minimum.height()) +
                                 ", more than the screen's available area " + Rectangle(zone));
            return;
        }
        const QRect montre = AvecCadre(haut);
        if (!zone.contains(montre))
            coupes.push_back(nom + " " + Rectangle(montre) + " does not fit the screen's available area " + Rectangle(zone));
    }


    // The part of the window (in its own coordinates) that shows on the screen; a maximized one
    // is laid out again by the desktop to fill the available area, so all of it shows.
    static QRect PartieVisible(const QWidget& haut) {
        if (haut.isMaximized() || haut.isFullScreen()) return haut.rect();
        return ZoneDisponible(haut).translated(-haut.geometry().topLeft()) & haut.rect();
    }

    // Every button the window shows can be reached inside the part of the window that shows on the
    // screen: whole inside each of its parents, once the scroll areas around it are scrolled to it;
    // a button that ends the user's task (by the program's own mark, whatever its name), as the
    // window opens.
    static void BoutonsHorsDeVue(QWidget& fenetre, std::vector<std::string>& coupes) {
        for (QAbstractButton* bouton : fenetre.findChildren<QAbstractButton*>()) {
            if (!bouton->isVisibleTo(&fenetre) || bouton->objectName().startsWith(QLatin1String("qt_"))) continue;
            const bool fin = TFormHalvane::TermineLaTache(*bouton);
            const QWidget& haut = *bouton->window();
            if (const SPlace place = PlaceVisible(*bouton, haut, !fin); place.Rect && PartieVisible(haut).contains(*place.Rect))
                continue;
            coupes.push_back(DepuisQ(NomControle(*bouton)) +
                             (fin ? " is not in sight when the window opens" : " cannot be reached: it lies out of sight"));
        }
    }

    // Every chart the window shows is whole in sight as the window opens: a chart is what the window
    // is opened for, and one that needs scrolling to be read is cut.
    static void GraphesHorsDeVue(QWidget& fenetre, std::vector<std::string>& coupes) {
        for (const QCustomPlot* graphe : fenetre.findChildren<QCustomPlot*>()) {
            if (!graphe->isVisibleTo(&fenetre)) continue;
            const QWidget& haut = *graphe->window();
            // What its parents and the screen leave of it, in the window's coordinates.
            QRect montre = graphe->rect();
            for (const QWidget* w = graphe; w != &haut && !w->isWindow(); w = w->parentWidget())
                montre = montre.translated(w->pos()) & w->parentWidget()->rect();
            montre &= PartieVisible(haut);
            if (montre.size() == graphe->size()) continue;
            coupes.push_back(DepuisQ(NomControle(*graphe)) + " shows " + std::to_string(montre.height()) + " of its " +
                             std::to_string(graphe->height()) + " px in height, " + std::to_string(montre.width()) +
                             " of its " + std::to_string(graphe->width()) + " in width, as the window opens");
        }
    }

    static std::string Rectangle(const QRect& r) {
        return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at (" + std::to_string(r.x()) + ", " +
               std::to_string(r.y()) + ")";
    }

    // The width the header section's text needs, its margins included (each line of it).
    static int LargeurEntete(const QTableView& table, Qt::Orientation sens, int section) {
        const QHeaderView* entete = sens == Qt::Horizontal ? table.horizontalHeader() : table.verticalHeader();
        const QString texte = table.model()->headerData(section, sens).toString();
        if (texte.isEmpty()) return 0;
        int largeur = 0;
        for (const QString& ligne : texte.split(QLatin1Char('\n')))
            largeur = std::max(largeur, entete->fontMetrics().horizontalAdvance(ligne));
        return largeur + 2 * entete->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, entete);
    }

    CEtatProcessusTest m_Etat;
    size_t m_DepartMontres = 0;
    CDossierTemporaire m_Racine{"fenetre"};   // the installation root
    QWidget* m_Fenetre = nullptr;
};
