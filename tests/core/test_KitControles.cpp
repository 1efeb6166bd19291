// The control kit: the dialogs' button bar (names, order, what each button does to the modal
// result), the real read with a field's own refusal, a window taller than its screen, which
// scrolls under its bar and opens with its frame on the screen, and a window that grows while open,
// fitted to its screen again without undoing the size its user gave it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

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
        ASSERT_TRUE(m_Harnais.Etat().TextesDeTest(
            "MSG_ESSAI_LONGUEUR=\"La longueur doit \xEAtre un nombre.\"\n"
            "LIB_ButtonOK=\"OK\"\nLIB_ButtonAnnuler=\"Annuler\"\nLIB_GroupBoxDetails=\"D\xE9tails\"\n"
            "LIB_LabelNote=\"Les valeurs de chaque bande s'affichent ici une fois le plan choisi dans la liste.\"\n"));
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

// Qt leaves the cursor at the end of a text it is given, which scrolls a long name to its end in a
// narrow edit. The kit's edits, the labelled one too, show what the program puts in them from the
// start, even the same text put again; what the user types keeps the cursor where the typing
// leaves it.
TEST_F(KitControles, UneSaisieMontreLeDebutDuTexteQueLeProgrammeYMet) {
    TBarreEssai f;
    QLineEdit& edit = *f.EditLongueur;
    const QString nom = QString::fromUtf8("Bardage acier double peau, parement intérieur perforé");
    f.show();
    edit.setText(nom);
    EXPECT_EQ(edit.cursorPosition(), 0);
    edit.setText(QStringLiteral("Sol"));
    edit.setText(nom);
    EXPECT_EQ(edit.cursorPosition(), 0);
    edit.setText(nom);   // no change of text
    EXPECT_EQ(edit.cursorPosition(), 0);
    TLabeledEdit libellee(&f);   // the edit with its own label
    libellee.setText(nom);
    EXPECT_EQ(libellee.Edit->cursorPosition(), 0);

    QApplication::setActiveWindow(&f);
    edit.setFocus();
    ASSERT_TRUE(edit.hasFocus());
    edit.setCursorPosition(int(nom.size()));
    for (const QChar c : QStringLiteral(" gris")) {
        QKeyEvent appui(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&edit, &appui);
    }
    EXPECT_EQ(edit.text(), nom + QStringLiteral(" gris"));
    EXPECT_EQ(edit.cursorPosition(), int(nom.size()) + 5);

    // A window that rewrites each typed text (in capitals) leaves the next key after it.
    QObject::connect(&edit, &QLineEdit::textEdited, &edit, [&edit](const QString& t) { edit.setText(t.toUpper()); });
    edit.selectAll();
    for (const QChar c : QStringLiteral("v1")) {
        QKeyEvent appui(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&edit, &appui);
    }
    EXPECT_EQ(edit.text(), QStringLiteral("V1"));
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

// A dialog of `lignes` edits, a message line and the OK / Annuler bar, laid out in `sens`: in a
// column the bar lies under the edits, the message under it; in a row the edits form a column
// beside the bar's buttons, one above the other. With `barreDansLeGroupe` the bar lies in the
// edits' group, as tall as they are.
class TFenetreHaute : public TFormHalvane {
public:
    TFenetreHaute(int lignes, QBoxLayout::Direction sens, bool barreDansLeGroupe = false) {
        auto* groupe = new QWidget(this);
        auto* champs = new QVBoxLayout(groupe);
        for (int i = 0; i < lignes; ++i) champs->addWidget(CreerEdit(groupe, "EditChamp"));
        QHBoxLayout* ligne = CreerBarreOKAnnuler(*this);
        Message = CreerLabel(this, "StaticTextMessage", "Message");
        auto* disposition = new QBoxLayout(sens, this);
        disposition->addWidget(groupe, 1);
        if (barreDansLeGroupe) {
            champs->addLayout(ligne);
        } else if (sens == QBoxLayout::LeftToRight) {
            delete ligne;   // its items only: the buttons go one above the other
            auto* boutons = new QVBoxLayout;
            boutons->addWidget(ButtonOK);
            boutons->addWidget(ButtonAnnuler);
            boutons->addStretch();
            disposition->addLayout(boutons);
        } else {
            disposition->addLayout(ligne);
        }
        disposition->addWidget(Message);
    }
    void ButtonOKClick() {}
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonAnnuler = nullptr;
    QLabel* Message = nullptr;
};

// Whole in sight in the window as it opens: inside the window and, within a scroll area, inside
// the part that shows.
bool EnVue(const QWidget& controle) { return controle.visibleRegion() == QRegion(controle.rect()); }

TEST_F(KitControles, UneFenetreTropGrandeDefileSousSaBarreQuiResteEnVue) {
    const QRect zone = QGuiApplication::primaryScreen()->availableGeometry();
    const int lignes = zone.height() / 10;   // edits of 20 px or more: twice the screen's height
    const struct {
        const char* nom;
        QBoxLayout::Direction sens;
        bool barreDansLeGroupe;
    } cas[] = {
        {"the bar under the contents", QBoxLayout::TopToBottom, false},
        {"the buttons beside the contents", QBoxLayout::LeftToRight, false},
        // As tall as the contents, the bar scrolls with them: a bar outside would not fit.
        {"the bar inside the contents", QBoxLayout::TopToBottom, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TFenetreHaute f(lignes, c.sens, c.barreDansLeGroupe);
        f.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(zone.contains(f.frameGeometry()));
        const auto* defilement = f.findChild<QScrollArea*>("Defilement");
        ASSERT_NE(defilement, nullptr) << "the contents do not scroll";
        const bool horsDuDefilement = !c.barreDansLeGroupe;
        for (const QWidget* controle : {static_cast<QWidget*>(f.ButtonOK), static_cast<QWidget*>(f.ButtonAnnuler),
                                        static_cast<QWidget*>(f.Message)}) {
            EXPECT_EQ(!defilement->isAncestorOf(controle), horsDuDefilement) << DepuisQ(controle->objectName());
            if (horsDuDefilement) {
                EXPECT_TRUE(EnVue(*controle)) << DepuisQ(controle->objectName());
            }
        }
        EXPECT_TRUE(defilement->isAncestorOf(f.findChild<QLineEdit*>("EditChamp")));
        // The bar keeps the window's margins: not against its edges.
        const QRect ok(f.ButtonOK->mapTo(&f, QPoint(0, 0)), f.ButtonOK->size());
        EXPECT_GT(f.width() - ok.right(), 1);
    }
}

// Before the window manager has framed a window, its position is the window's own: room is left
// above it for the title bar to come, so that it does not open above the screen.
TEST_F(KitControles, UneFenetrePasEncoreEncadreeLaisseLaPlaceDeSaBarreDeTitre) {
    const QRect zone = QGuiApplication::primaryScreen()->availableGeometry();
    TFenetreHaute f(zone.height() / 10, QBoxLayout::TopToBottom);
    f.move(zone.topLeft() - QPoint(40, 40));
    ASSERT_EQ(f.frameGeometry(), f.geometry()) << "the window has a frame already";
    TenirDansEcran(f);
    EXPECT_GE(f.x(), zone.left());
    EXPECT_GE(f.y(), zone.top() + 30);
    EXPECT_LE(f.geometry().bottom(), zone.bottom());
}

// Once the window manager has framed a window, its frame counts as drawn (Qt's offscreen frame,
// 2 px on each side) and the window is moved by it: pushed past the screen's top left corner, its
// frame comes back to that corner, the window inside. A window without frame counts none. The
// ordinary runs' screen frames its windows; the screen runs' do not.
TEST_F(KitControles, UneFenetreEncadreeCompteSonCadreTelQuIlEstDessine) {
    const QRect zone = QGuiApplication::primaryScreen()->availableGeometry();
    TFenetreHaute f(2, QBoxLayout::TopToBottom);
    f.show();
    QCoreApplication::processEvents();
    ASSERT_NE(f.frameGeometry(), f.geometry())
        << "the screen frames no window: the ordinary runs' must (tests/ecrans/ecran_1600x1000_cadres.json)";
    EXPECT_EQ(MargesCadre(f), QMargins(2, 2, 2, 2));
    EXPECT_EQ(CadreFenetre(f), QSize(4, 4));
    f.move(zone.topLeft() - QPoint(40, 40));
    PlacerDansEcran(f);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.frameGeometry().topLeft(), zone.topLeft());
    EXPECT_EQ(f.geometry().topLeft(), zone.topLeft() + QPoint(2, 2));

    TFenetreHaute sansCadre(2, QBoxLayout::TopToBottom);
    sansCadre.setWindowFlag(Qt::FramelessWindowHint);
    sansCadre.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(MargesCadre(sansCadre), QMargins());
}

}  // namespace

namespace {

// A dialog whose details group holds a wrapped note and, two panels deep, a panel shown later
// (as columns or a row of results come): its new size reaches the window through every layout
// between. The OK / Annuler bar lies under the group.
class TFenetreQuiGrandit : public TFormHalvane {
public:
    TFenetreQuiGrandit() {
        auto* groupe = CreerGroupe(this, "GroupBoxDetails", "Détails");
        auto* dedans = new QVBoxLayout(groupe);
        QLabel* note = CreerLabel(groupe, "LabelNote", "Note");
        note->setWordWrap(true);
        dedans->addWidget(note);
        auto* cadre = new QWidget(groupe);
        auto* interieur = new QVBoxLayout(cadre);
        interieur->setContentsMargins(0, 0, 0, 0);
        Panneau = new QWidget(cadre);
        Panneau->hide();
        interieur->addWidget(Panneau);
        dedans->addWidget(cadre, 1);
        auto* disposition = new QVBoxLayout(this);
        disposition->addWidget(groupe, 1);
        disposition->addLayout(CreerBarreOKAnnuler(*this));
    }
    // The panel shown, needing that room.
    void Deplier(QSize taille) {
        Panneau->setMinimumSize(taille);
        Panneau->show();
    }
    void ButtonOKClick() {}
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonAnnuler = nullptr;
    QWidget* Panneau = nullptr;
};

// Counts the window's resizes.
class CCompteRedimensions : public QObject {
public:
    int Nombre = 0;
    bool eventFilter(QObject*, QEvent* evenement) override {
        if (evenement->type() == QEvent::Resize) ++Nombre;
        return false;
    }
};

// The window, frame included (Qt's guess of 35 px of title bar above until a window manager draws
// one), lies in the zone.
bool CadreDansLaZone(const QWidget& f, const QRect& zone) {
    const QRect cadre = f.frameGeometry() == f.geometry() ? f.geometry().marginsAdded(QMargins(5, 35, 5, 5))
                                                          : f.frameGeometry();
    return zone.contains(cadre);
}

// A window that grows while open, by its layout (a panel shown) or its code (a resize), is fitted
// to its screen as at its opening: moved back inside first, made smaller only when it cannot fit
// whole, and then its contents scroll under the bar, OK and Annuler in sight. It opens near the
// screen's bottom right corner, as a user may have moved it.
TEST_F(KitControles, UneFenetreQuiGranditOuvertePasseParLEcran_Lisible) {
    const QRect zone = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* nom;
        QSize panneau;         // the panel's room, in parts of the screen's (0: none shown)
        QSize redimension;     // a resize by the window's code, in parts of the screen's
        bool defile;           // whether the contents have to scroll
    } cas[] = {
        {"a panel wider than the room left on the right", {3, 0}, {}, false},
        {"a panel taller than the room left below", {0, 3}, {}, false},
        {"a panel wider than the screen", {6, 0}, {}, true},
        {"a panel taller than the screen", {0, 6}, {}, true},
        {"a resize by its code past the screen", {}, {6, 6}, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TFenetreQuiGrandit f;
        f.show();
        CHarnaisFenetre::LaisserAgir();
        f.move(zone.right() - f.width() - 20, zone.bottom() - f.height() - 20);
        CHarnaisFenetre::LaisserAgir();
        ASSERT_TRUE(CadreDansLaZone(f, zone));
        CCompteRedimensions redimensions;
        f.installEventFilter(&redimensions);
        // In fourths of the screen's room.
        auto part = [&zone](QSize quarts) {
            return QSize(zone.width() * quarts.width() / 4, zone.height() * quarts.height() / 4);
        };
        const QSize avant = f.size();
        if (c.panneau.isValid()) f.Deplier(part(c.panneau));
        if (c.redimension.isValid()) f.resize(part(c.redimension));
        CHarnaisFenetre::LaisserAgir();

        EXPECT_TRUE(CadreDansLaZone(f, zone)) << f.width() << " x " << f.height() << " at " << f.x() << ", " << f.y();
        const auto* defilement = f.findChild<QScrollArea*>("Defilement");
        EXPECT_EQ(defilement != nullptr, c.defile);
        // A window that fits whole is only moved: grown to its new minimum, made no smaller.
        if (!c.defile && !c.redimension.isValid()) {
            EXPECT_EQ(f.size(), avant.expandedTo(f.minimumSize()));
        }
        for (const QWidget* bouton : {static_cast<QWidget*>(f.ButtonOK), static_cast<QWidget*>(f.ButtonAnnuler)}) {
            EXPECT_TRUE(EnVue(*bouton)) << DepuisQ(bouton->objectName());
            EXPECT_FALSE(defilement && defilement->isAncestorOf(bouton)) << DepuisQ(bouton->objectName());
        }
        EXPECT_EQ(CHarnaisFenetre::TextesCoupes(f), std::vector<std::string>{});
        // Fitted once: its fitting does not set off another round of layouts and fittings.
        const QRect ajustee = f.geometry();
        const int nombre = redimensions.Nombre;
        EXPECT_LE(nombre, 4);
        CHarnaisFenetre::LaisserAgir();
        EXPECT_EQ(f.geometry(), ajustee);
        EXPECT_EQ(redimensions.Nombre, nombre);
        if (c.defile) CHarnaisFenetre::Capturer(f, std::string("grandie_") + (c.panneau.width() ? "large" : "haute"));
    }
}

// The user's size is the user's: a window the user made narrower keeps that width when it grows
// taller than the screen (the fitting never widens it back), and one the user made larger than
// the screen is left so.
TEST_F(KitControles, LaTailleDonneeParLUtilisateurResteLaSienne) {
    const QRect zone = QGuiApplication::primaryScreen()->availableGeometry();
    TFenetreQuiGrandit f;
    f.Panneau->setMinimumWidth(zone.width() / 3);
    f.Panneau->show();
    f.show();
    CHarnaisFenetre::LaisserAgir();
    f.Panneau->hide();
    CHarnaisFenetre::LaisserAgir();
    const QSize ouverte = f.size();
    const int minimum = f.minimumWidth();
    ASSERT_GT(ouverte.width(), minimum) << "the window does not open wider than it needs";
    const int etroite = (ouverte.width() + minimum) / 2;
    CHarnaisFenetre::RedimensionnerCommeLUtilisateur(f, QSize(etroite, ouverte.height()));
    ASSERT_EQ(f.width(), etroite);

    f.Deplier(QSize(0, zone.height() * 2));
    CHarnaisFenetre::LaisserAgir();
    EXPECT_TRUE(CadreDansLaZone(f, zone));
    // Widened, at most, by the room of the scroll bar beside its contents.
    const int barre = f.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &f);
    EXPECT_EQ(f.width(), std::max(etroite, minimum + barre));
    EXPECT_LT(f.width(), ouverte.width());
    EXPECT_TRUE(EnVue(*f.ButtonOK));

    const QSize grande = zone.size() + QSize(200, 200);
    CHarnaisFenetre::RedimensionnerCommeLUtilisateur(f, grande);
    CHarnaisFenetre::LaisserAgir();
    EXPECT_EQ(f.size(), grande);
}

}  // namespace
