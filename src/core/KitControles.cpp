#include "core/KitControles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <qcustomplot.h>

#include "charts/CLegendePalette.h"
#include "core/AppliFenetres.h"
#include "core/TFormHalvane.h"

QLabel* CreerLabel(QWidget* parent, const char* nom, const char* texte) {
    return CreerControle<QLabel>(parent, nom, texte);
}

QLineEdit* CreerEdit(QWidget* parent, const char* nom) {
    auto* edit = Nommer(new QLineEdit(parent), nom);
    MontrerLeDebut(*edit);
    return edit;
}

void MontrerLeDebut(QLineEdit& edit) {
    // A text set by the program is not modified: one the user typed is, until the program sets
    // another. In the edit that has the keyboard the cursor stays where the typing left it, even
    // when the window rewrites the typed text (in capitals, say): the next key goes after it.
    QObject::connect(&edit, &QLineEdit::textChanged, &edit, [&edit] {
        if (!edit.hasFocus() && !edit.isModified()) edit.setCursorPosition(0);
    });
    // The same text set again moves the cursor to its end without a change of text. Only the
    // program moves the cursor of an edit that does not have the keyboard; a selection it makes
    // (a refused value, to be typed over) is kept.
    QObject::connect(&edit, &QLineEdit::cursorPositionChanged, &edit, [&edit](int, int position) {
        if (position != 0 && !edit.hasFocus() && !edit.isModified() && !edit.hasSelectedText())
            edit.setCursorPosition(0);
    });
}

QPushButton* CreerBouton(QWidget* parent, const char* nom, const char* texte) {
    return CreerControle<QPushButton>(parent, nom, texte);
}

QGroupBox* CreerGroupe(QWidget* parent, const char* nom, const char* titre) {
    return CreerControle<QGroupBox>(parent, nom, titre);
}

QLabel* CreerImage(QWidget* parent, const char* nom, const QPixmap& image) {
    auto* label = Nommer(new QLabel(parent), nom);
    label->setPixmap(image);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QFrame* CreerBevel(QWidget* parent, const char* nom) {
    auto* bevel = Nommer(new QFrame(parent), nom);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    return bevel;
}

QFont PoliceFixe(double points) {
    QFont police = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    police.setStyleHint(QFont::TypeWriter);
    police.setPointSizeF(points);
    return police;
}

QFont PoliceApplication(double points) {
    QFont police = QApplication::font();
    police.setPointSizeF(points);
    return police;
}

double AgrandissementTexte(const QWidget& controle) {
    // The screen's text scale (a desktop set to larger text, QT_FONT_DPI)...
    double agrandissement = controle.logicalDpiY() / 96.0;
    // ...and, for a control in the application's font, the size the desktop chose over 9 points.
    // A control given a size of its own keeps it whatever the application's font.
    const double points = QApplication::font().pointSizeF();
    if (!(controle.font().resolveMask() & QFont::SizeResolved) && points > 0) agrandissement *= points / 9.0;
    return std::max(1.0, agrandissement);
}

int PixelsSelonTexte(const QWidget& controle, int pixels) {
    return static_cast<int>(std::lround(pixels * AgrandissementTexte(controle)));
}

QSize PixelsSelonTexte(const QWidget& controle, QSize pixels) {
    return QSize(PixelsSelonTexte(controle, pixels.width()), PixelsSelonTexte(controle, pixels.height()));
}

namespace {

void EspacementsHabituels(QLayout& disposition, double ecran) {
    auto habituel = [ecran](int pixels) { return pixels < 0 ? pixels : static_cast<int>(std::lround(pixels / ecran)); };
    const QMargins m = disposition.contentsMargins();
    disposition.setContentsMargins(habituel(m.left()), habituel(m.top()), habituel(m.right()), habituel(m.bottom()));
    if (auto* grille = qobject_cast<QGridLayout*>(&disposition)) {
        grille->setHorizontalSpacing(habituel(grille->horizontalSpacing()));
        grille->setVerticalSpacing(habituel(grille->verticalSpacing()));
    } else {
        disposition.setSpacing(habituel(disposition.spacing()));
    }
    for (int i = 0; i < disposition.count(); ++i)
        if (QLayout* imbriquee = disposition.itemAt(i)->layout()) EspacementsHabituels(*imbriquee, ecran);
}

}  // namespace

void EspacementsHabituels(QWidget& controle) {
    const double ecran = controle.logicalDpiY() / 96.0;
    if (ecran > 1 && controle.layout()) EspacementsHabituels(*controle.layout(), ecran);
}

int LargeurSaisie(const QLineEdit& edit, const QString& texte) {
    const int cadre = 2 * edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit);
    const QMargins marges = edit.textMargins();
    return edit.fontMetrics().horizontalAdvance(texte) + cadre + 4 + marges.left() + marges.right();
}

void LargeurMiniSaisie(QLineEdit* edit, const QString& modele) {
    edit->setMinimumWidth(LargeurSaisie(*edit, modele));
}

void LargeurSelonContenu(QComboBox& choix) {
    choix.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    choix.setMinimumWidth(choix.sizeHint().width());
}

namespace {

// Brings the window's layouts up to date, the deepest first: a layout passes a new minimum to its
// parent's one round of the event loop at a time, and so the window learns it at once.
void ActiverDispositions(QWidget& fenetre) {
    // findChildren lists a widget before its own children: backwards, every child comes first.
    const QList<QWidget*> controles = fenetre.findChildren<QWidget*>();
    for (auto it = controles.crbegin(); it != controles.crend(); ++it)
        if (QLayout* disposition = (*it)->layout(); disposition && !(*it)->isWindow()) disposition->activate();
    if (QLayout* disposition = fenetre.layout()) disposition->activate();
}

}  // namespace

void AjusterAuContenu(QWidget& fenetre) {
    ActiverDispositions(fenetre);
    QSize taille = fenetre.size().expandedTo(fenetre.minimumSize());
    // A window's minimum counts a wrapped label at one line; laid out at the window's width it
    // takes all its lines from the controls beside it, which then get less than their text needs.
    if (QLayout* disposition = fenetre.layout(); disposition && disposition->hasHeightForWidth())
        taille.setHeight(std::max(taille.height(), disposition->totalMinimumHeightForWidth(taille.width())));
    fenetre.resize(taille);
}

void AgrandirALaTailleDemandee(QWidget& fenetre) {
    const QScreen* ecran = fenetre.screen();
    if (!fenetre.isWindow() || !ecran) return;
    ActiverDispositions(fenetre);
    const QSize place = ecran->availableGeometry().size() - CadreFenetre(fenetre);
    fenetre.resize(fenetre.size().expandedTo(fenetre.sizeHint().boundedTo(place)));
}

namespace {

// The least a chart keeps of its room, at the usual text size, when its window is short of room:
// enough for a few ticks on each axis.
constexpr QSize kGrapheReduit{240, 160};

// What the window's least size exceeds the room by, in each direction (0 where it fits).
QSize Depassement(const QWidget& fenetre, QSize place) {
    return (fenetre.minimumSize() - place).expandedTo(QSize(0, 0));
}

// The charts give up what the window lacks, each down to what its texts need (its axes' labels,
// its legend, a map's legend of pixel place with every row) and never below kGrapheReduit: what
// they held was room to see more, not more to see.
void ReduireGraphes(QWidget& fenetre, QSize manque) {
    for (QCustomPlot* graphe : fenetre.findChildren<QCustomPlot*>()) {
        if (manque.isNull()) return;
        if (!graphe->isVisibleTo(&fenetre)) continue;
        const QSize avant = graphe->minimumSize();
        const QWidget& controle = *graphe;   // the chart's own hint is protected
        QSize plancher = controle.minimumSizeHint().expandedTo(PixelsSelonTexte(*graphe, kGrapheReduit));
        for (const CLegendePalette* legende : graphe->findChildren<CLegendePalette*>())
            if (legende->realVisibility()) plancher.setHeight(std::max(plancher.height(), legende->HauteurNecessaire()));
        const QSize apres = (avant - manque).expandedTo(plancher).boundedTo(avant);
        graphe->setMinimumSize(apres);
        manque = (manque - (avant - apres)).expandedTo(QSize(0, 0));
    }
}

// Whether the item holds a button that closes the window.
bool TientFermeture(QLayoutItem& element) {
    if (QWidget* controle = element.widget()) {
        auto* bouton = qobject_cast<QAbstractButton*>(controle);
        if (bouton && TFormHalvane::FermeLaFenetre(*bouton)) return true;
        const QList<QAbstractButton*> boutons = controle->findChildren<QAbstractButton*>();
        return std::any_of(boutons.cbegin(), boutons.cend(),
                           [](const QAbstractButton* b) { return TFormHalvane::FermeLaFenetre(*b); });
    }
    if (QLayout* disposition = element.layout())
        for (int i = 0; i < disposition->count(); ++i)
            if (TientFermeture(*disposition->itemAt(i))) return true;
    return false;
}

// Where the window's bar begins in its row or column of controls: at the last item that holds a
// button closing the window; that item and those after it (a message line) are the bar, which
// stays in sight while the rest scrolls. -1 when there is none, or when it would take more than
// half the room, or more room across than the window has: then it is part of the contents.
int DebutBarre(const QBoxLayout& disposition, QSize place) {
    int debut = -1;
    for (int i = disposition.count() - 1; i >= 0 && debut < 0; --i)
        if (TientFermeture(*disposition.itemAt(i))) debut = i;
    if (debut < 0) return -1;
    const bool colonne = disposition.direction() == QBoxLayout::TopToBottom;
    int longueur = 0, travers = 0;
    for (int i = debut; i < disposition.count(); ++i) {
        const QSize minimum = disposition.itemAt(i)->minimumSize();
        longueur += colonne ? minimum.height() : minimum.width();
        travers = std::max(travers, colonne ? minimum.width() : minimum.height());
    }
    const QSize sens = colonne ? place : place.transposed();
    return 2 * longueur <= sens.height() && travers <= sens.width() ? debut : -1;
}

// Moves the window's controls, with its layout, into a frame that scrolls; the window keeps its
// size and shows what fits. The window's bar (its OK, Annuler or Fermer and what lies beside and
// below them) stays outside, in sight, as desktop dialogs keep theirs.
void DefilerContenu(QWidget& fenetre, QSize place) {
    QLayout* disposition = fenetre.layout();
    auto* rangee = qobject_cast<QBoxLayout*>(disposition);
    const bool sensConnu = rangee && (rangee->direction() == QBoxLayout::TopToBottom ||
                                      rangee->direction() == QBoxLayout::LeftToRight);
    const int debut = sensConnu ? DebutBarre(*rangee, place) : -1;
    const bool colonne = !rangee || rangee->direction() == QBoxLayout::TopToBottom;
    // The bar's items come off the layout before it moves, so that their controls stay on the
    // window.
    auto* barre = new QBoxLayout(colonne ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Each part grows as its items did: a chart beside the buttons takes its share of a larger window.
    int etirementContenu = 0, etirementBarre = 0;
    for (int i = 0; rangee && i < rangee->count(); ++i) {
        if (debut >= 0 && i >= debut)
            etirementBarre += rangee->stretch(i);
        else
            etirementContenu += rangee->stretch(i);
    }
    if (debut >= 0) {
        const QMargins marges = disposition->contentsMargins();
        const int espace = std::max(0, disposition->spacing());
        while (rangee->count() > debut) {
            const int etirement = rangee->stretch(debut);
            QLayoutItem* element = rangee->takeAt(debut);
            if (QLayout* imbriquee = element->layout())
                barre->addLayout(imbriquee);
            else
                barre->addItem(element);
            barre->setStretch(barre->count() - 1, etirement);
        }
        barre->setSpacing(disposition->spacing());
        if (colonne) {
            barre->setContentsMargins(marges.left(), espace, marges.right(), marges.bottom());
            disposition->setContentsMargins(marges.left(), marges.top(), marges.right(), 0);
        } else {
            barre->setContentsMargins(espace, marges.top(), marges.right(), marges.bottom());
            disposition->setContentsMargins(marges.left(), marges.top(), 0, marges.bottom());
        }
    }
    auto* contenu = new QWidget;
    contenu->setObjectName(QStringLiteral("ContenuDefilant"));
    contenu->setLayout(disposition);   // takes the layout off the window, and its controls with it
    auto* defilement = Nommer(new QScrollArea(&fenetre), "Defilement");
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setWidgetResizable(true);
    defilement->setWidget(contenu);
    auto* cadre = new QBoxLayout(barre->direction(), &fenetre);
    cadre->setContentsMargins(0, 0, 0, 0);
    cadre->setSpacing(0);
    cadre->addWidget(defilement, etirementContenu > 0 || etirementBarre == 0 ? std::max(1, etirementContenu) : 0);
    cadre->addLayout(barre, etirementBarre);
    defilement->show();
}

}  // namespace

void TenirDansEcran(QWidget& fenetre) {
    const QScreen* ecran = fenetre.screen();
    if (!fenetre.isWindow() || !ecran || !fenetre.layout()) return;
    const QSize place = ecran->availableGeometry().size() - CadreFenetre(fenetre);
    auto tient = [place](QSize taille) { return taille.width() <= place.width() && taille.height() <= place.height(); };
    // A window that fits is left to its layouts as they stand.
    if (tient(fenetre.size()) && tient(fenetre.minimumSize()) && tient(fenetre.minimumSizeHint())) {
        PlacerDansEcran(fenetre);
        return;
    }
    ActiverDispositions(fenetre);
    if (const QSize manque = Depassement(fenetre, place); !manque.isNull()) {
        ReduireGraphes(fenetre, manque);
        ActiverDispositions(fenetre);
    }
    QSize voulue = fenetre.size();
    // Contents that scroll already give the window no more minimum to lose that way.
    const bool defile = fenetre.findChild<QScrollArea*>(QStringLiteral("Defilement"), Qt::FindDirectChildrenOnly);
    if (!defile && !Depassement(fenetre, place).isNull()) {
        // Room for a scroll bar beside the controls and under them, so that only the direction
        // short of room scrolls.
        const int barre = fenetre.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &fenetre);
        voulue = voulue.expandedTo(fenetre.minimumSize() + QSize(barre, barre));
        DefilerContenu(fenetre, place);
        ActiverDispositions(fenetre);
    }
    fenetre.resize(voulue.boundedTo(place).expandedTo(fenetre.minimumSize()));
    PlacerDansEcran(fenetre);
}

void RamenerDansEcran(QWidget& fenetre) {
    const QScreen* ecran = fenetre.screen();
    if (!fenetre.isWindow() || !ecran || !fenetre.isVisible() || fenetre.isMaximized() || fenetre.isFullScreen())
        return;
    // The nested layouts pass their new minimums up at once, not one round of the event loop each.
    ActiverDispositions(fenetre);
    auto dedans = [&fenetre, ecran] {
        return ecran->availableGeometry().contains(fenetre.geometry().marginsAdded(MargesCadre(fenetre)));
    };
    if (dedans()) return;
    PlacerDansEcran(fenetre);
    if (!dedans()) TenirDansEcran(fenetre);
}

QMargins MargesCadre(const QWidget& fenetre) {
    const QRect cadre = fenetre.frameGeometry(), dedans = fenetre.geometry();
    const QMargins marges(dedans.left() - cadre.left(), dedans.top() - cadre.top(), cadre.right() - dedans.right(),
                          cadre.bottom() - dedans.bottom());
    if (marges.left() + marges.right() > 0 && marges.top() + marges.bottom() > 0) return marges;
    if (fenetre.windowFlags() & Qt::FramelessWindowHint) return {};
    return QMargins(5, 35, 5, 5);
}

QSize CadreFenetre(const QWidget& fenetre) {
    const QMargins marges = MargesCadre(fenetre);
    return QSize(marges.left() + marges.right(), marges.top() + marges.bottom());
}

void PlacerDansEcran(QWidget& fenetre) {
    const QScreen* ecran = fenetre.screen();
    if (!fenetre.isWindow() || !ecran || fenetre.isMaximized() || fenetre.isFullScreen()) return;
    const QMargins marges = MargesCadre(fenetre);
    const QRect cadre = fenetre.geometry().marginsAdded(marges);
    const QRect place = DansLaZone(cadre, ecran->availableGeometry());
    if (place.topLeft() == cadre.topLeft()) return;
    // move() places the frame where the window manager has drawn one, and else the window itself,
    // around which the frame comes later.
    const QPoint dejaCadre = fenetre.geometry().topLeft() - fenetre.pos();
    fenetre.move(place.topLeft() + QPoint(marges.left(), marges.top()) - dejaCadre);
}

void LectureSeule(QLineEdit* edit) {
    edit->setReadOnly(true);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    edit->setPalette(palette);
}

SBarreBoutons CreerBarreBoutons(TFormHalvane& fenetre, std::initializer_list<BoutonBarre> boutons,
                                SActionsBarre actions, QWidget* parent) {
    QWidget* support = parent ? parent : &fenetre;
    SBarreBoutons barre;
    barre.Ligne = new QHBoxLayout;
    barre.Ligne->addStretch();
    for (BoutonBarre bouton : boutons) {
        QPushButton* cree = nullptr;
        switch (bouton) {
        case BoutonBarre::OK:
            cree = barre.OK = CreerBouton(support, "ButtonOK", "OK");
            fenetre.LierBouton(cree, mrOk, actions.ok);
            break;
        case BoutonBarre::Annuler:
            cree = barre.Annuler = CreerBouton(support, "ButtonAnnuler", "Annuler");
            fenetre.LierBouton(cree, mrCancel);
            fenetre.SetBoutonAnnuler(cree);
            break;
        case BoutonBarre::Appliquer:
            cree = barre.Appliquer = CreerBouton(support, "ButtonAppliquer", "Appliquer");
            fenetre.LierBouton(cree, mrNone, actions.appliquer);
            break;
        case BoutonBarre::Aide:
            cree = barre.Aide = CreerBouton(support, "ButtonAide", "Aide");
            QObject::connect(cree, &QPushButton::clicked, &fenetre, [&fenetre] { fenetre.ButtonAideClick(); });
            break;
        }
        barre.Ligne->addWidget(cree);
    }
    return barre;
}
