/*
 * Lets the user choose one shape among radio buttons with drawings, then opens the form for that
 * shape in the chooser's place. Forme must be called at least once before Disposer, which lays out
 * the window and ticks the first shape. On OK the chooser hides, runs OuvrirForme and either
 * passes its result on or shows itself again.
 */
#include "ui/architecture/TChoixFormePlacee.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/KitControles.h"
#include "model/projet/CProjet.h"
#include "results/CHoteEdition.h"

TChoixFormePlacee::TChoixFormePlacee(CHoteEdition& hote, QWidget* proprietaire, const char* nom, const char* titre)
    : TFormHalvane(proprietaire), m_Hote(hote), m_LigneFormes(new QHBoxLayout) {
    setObjectName(QString::fromLatin1(nom));
    setWindowTitle(QString::fromUtf8(titre));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    const SBarreBoutons barre =
        CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler}, {.ok = [this] { ButtonOKClick(); }});
    ButtonOK = barre.OK;
    ButtonOK->setDefault(true);
    ButtonAnnuler = barre.Annuler;
    m_Boutons = barre.Ligne;
}

TChoixFormePlacee::~TChoixFormePlacee() = default;

QRadioButton* TChoixFormePlacee::Forme(const char* nom, const char* texte, const QPixmap& image, bool groupe) {
    QWidget* parent = this;
    if (groupe) parent = new QGroupBox(this);
    else parent = new QWidget(this);
    auto* disposition = new QVBoxLayout(parent);
    auto* dessin = new QLabel(parent);
    dessin->setPixmap(image);
    dessin->setAlignment(Qt::AlignHCenter);
    // Buttons that share the form as parent exclude one another; those in group boxes are kept
    // to one by their handlers.
    auto* bouton = CreerControle<QRadioButton>(groupe ? parent : this, nom, texte);
    disposition->addWidget(dessin);
    disposition->addWidget(bouton);
    m_LigneFormes->addWidget(parent);
    // `clicked` comes from the user and not from setChecked, so Choisir does not call itself
    // through the buttons it changes.
    connect(bouton, &QRadioButton::clicked, this, [this, bouton] { Choisir(bouton); });
    m_Formes.push_back(bouton);
    return bouton;
}

void TChoixFormePlacee::Disposer() {
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(m_LigneFormes);
    principal->addLayout(m_Boutons);
    // front() needs at least one shape in m_Formes.
    m_Formes.front()->setChecked(true);
}

// A radio button alone in its group box has no sibling to exclude it, so Qt lets it be unticked
// here. Under a shared parent Qt has already moved the mark, and the loop changes nothing.
void TChoixFormePlacee::Choisir(QRadioButton* forme) {
    for (QRadioButton* autre : m_Formes) autre->setChecked(autre == forme);
}

QPixmap TChoixFormePlacee::Dessin(const std::function<void(QPainter&)>& dessin) {
    QPixmap image(64, 44);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    dessin(p);
    return image;
}

bool TChoixFormePlacee::ProjetAcoustique() const {
    const CProjet* projet = m_Hote.Projet();
    return projet && projet->GetDomaine() == DOMAINE_ACOUSTIQUE;
}

void TChoixFormePlacee::ButtonOKClick() {
    // Read before hide(), after which it would be false in every case.
    const bool montre = isVisible();
    hide();
    const int forme = OuvrirForme();
    if (forme == mrOk || m_RendreResultat) {
        SetModalResult(forme);
        // Hidden, the chooser ends its modal show with this result rather than by closing.
        if (montre) setResult(forme);
        return;
    }
    // Drops the form's result, so that a form left without OK does not count as the chooser's
    // answer.
    SetModalResult(mrNone);
    if (!montre) return;
    // Shown again, the chooser's new answer is its result.
    const int resultat = Services().MontrerModal(*this);
    SetModalResult(resultat);
    setResult(resultat);
}
