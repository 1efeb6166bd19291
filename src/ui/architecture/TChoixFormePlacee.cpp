#include "ui/architecture/TChoixFormePlacee.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <QPainter>

#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "ui/principal/TMainFenetre.h"

TChoixFormePlacee::TChoixFormePlacee(QWidget* proprietaire, const char* nom, const char* titre)
    : TFormHalvane(proprietaire), m_LigneFormes(new QHBoxLayout) {
    setObjectName(QString::fromLatin1(nom));
    setWindowTitle(VersQ(titre));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
    ButtonAnnuler->setObjectName(QStringLiteral("ButtonAnnuler"));
    LierBouton(ButtonOK, mrOk, [this] { ButtonOKClick(); });
    LierBouton(ButtonAnnuler, mrCancel);
    SetBoutonAnnuler(ButtonAnnuler);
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
    auto* bouton = new QRadioButton(VersQ(texte), groupe ? parent : this);
    bouton->setObjectName(QString::fromLatin1(nom));
    disposition->addWidget(dessin);
    disposition->addWidget(bouton);
    m_LigneFormes->addWidget(parent);
    connect(bouton, &QRadioButton::clicked, this, [this, bouton] { Choisir(bouton); });
    m_Formes.push_back(bouton);
    return bouton;
}

void TChoixFormePlacee::Disposer() {
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(ButtonOK);
    boutons->addWidget(ButtonAnnuler);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(m_LigneFormes);
    principal->addLayout(boutons);
    m_Formes.front()->setChecked(true);
}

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

bool TChoixFormePlacee::ProjetAcoustique() {
    const CProjet* projet = MainFenetre ? MainFenetre->Projet() : nullptr;
    return projet && projet->GetDomaine() == DOMAINE_ACOUSTIQUE;
}

void TChoixFormePlacee::ButtonOKClick() {
    const bool montre = isVisible();
    hide();
    if (OuvrirForme() == mrOk) {
        SetModalResult(mrOk);
        // Hidden, the chooser ends its modal show with this result rather than by closing.
        if (montre) setResult(mrOk);
        return;
    }
    SetModalResult(mrNone);
    if (!montre) return;
    // Shown again, the chooser's new answer is its result.
    const int resultat = Services().MontrerModal(*this);
    SetModalResult(resultat);
    setResult(resultat);
}
