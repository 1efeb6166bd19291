#include "core/KitControles.h"

#include <QApplication>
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
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "core/TFormHalvane.h"

QLabel* CreerLabel(QWidget* parent, const char* nom, const char* texte) {
    return CreerControle<QLabel>(parent, nom, texte);
}

QLineEdit* CreerEdit(QWidget* parent, const char* nom) { return Nommer(new QLineEdit(parent), nom); }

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

void AjusterAuContenu(QWidget& fenetre) {
    // findChildren lists a widget before its own children: backwards, every child comes first.
    const QList<QWidget*> controles = fenetre.findChildren<QWidget*>();
    for (auto it = controles.crbegin(); it != controles.crend(); ++it)
        if (QLayout* disposition = (*it)->layout(); disposition && !(*it)->isWindow()) disposition->activate();
    if (QLayout* disposition = fenetre.layout()) disposition->activate();
    fenetre.resize(fenetre.size().expandedTo(fenetre.minimumSize()));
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
