#include "core/TFormHalvane.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyledItemDelegate>

#include "core/AppliFenetres.h"
#include "core/CLangue.h"
#include "core/CSystemeAide.h"
#include "core/KitControles.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"

TFormHalvane::TFormHalvane(QWidget* parent) : QDialog(parent) {
    // A window of its own, with the system menu, minimise and maximise as the forms had.
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

TFormHalvane::~TFormHalvane() = default;

void TFormHalvane::ButtonAideClick() {
    if (CSystemeAide* aide = SystemeAide()) aide->AfficherContexte(m_HelpContext, this);
}

namespace {

// Marks the buttons bound to close their window.
constexpr char kProprieteFermeture[] = "halvane_ferme_la_fenetre";
// Marks the buttons that end the user's task and leave their window open.
constexpr char kProprieteFinDeTache[] = "halvane_fin_de_tache";

}  // namespace

bool TFormHalvane::FermeLaFenetre(const QAbstractButton& bouton) {
    return bouton.property(kProprieteFermeture).toBool();
}

void TFormHalvane::MarquerFinDeTache(QAbstractButton* bouton) { bouton->setProperty(kProprieteFinDeTache, true); }

bool TFormHalvane::TermineLaTache(const QAbstractButton& bouton) {
    return FermeLaFenetre(bouton) || bouton.property(kProprieteFinDeTache).toBool();
}

void TFormHalvane::LierBouton(QAbstractButton* bouton, int resultat, std::function<void()> gestionnaire) {
    if (resultat != mrNone) bouton->setProperty(kProprieteFermeture, true);
    connect(bouton, &QAbstractButton::clicked, this, [this, resultat, gestionnaire = std::move(gestionnaire)] {
        m_ModalResult = resultat;
        if (gestionnaire) gestionnaire();
        // The handler may have refused (mrNone) or closed the window itself.
        if (m_ModalResult != mrNone && isVisible()) close();
    });
}

namespace {

// Marks the edits whose typed "." becomes the program's separator.
constexpr char kProprieteReelle[] = "halvane_saisie_reelle";

// The editor of a grid cell: a typed "." becomes the program's decimal separator.
class CDelegueReel : public QStyledItemDelegate {
public:
    CDelegueReel(TFormHalvane& fenetre, QObject* filtre, QObject* parent)
        : QStyledItemDelegate(parent), m_Fenetre(fenetre), m_Filtre(filtre) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QWidget* editeur = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* saisie = qobject_cast<QLineEdit*>(editeur)) {
            m_Fenetre.SaisieReelle(saisie);
            m_Editeur = saisie;
        }
        return editeur;
    }
    // The window's filter sees the editor's events first: the view makes this delegate the
    // editor's last-installed filter, which at Tab or Return stores the text and moves on before
    // any filter installed on the editor here could refuse it.
    bool eventFilter(QObject* objet, QEvent* evenement) override {
        if (m_Filtre && m_Filtre->eventFilter(objet, evenement)) return true;
        return QStyledItemDelegate::eventFilter(objet, evenement);
    }
    QLineEdit* Editeur() const { return m_Editeur.data(); }

private:
    TFormHalvane& m_Fenetre;
    QObject* m_Filtre;
    mutable QPointer<QLineEdit> m_Editeur;
};

}  // namespace

void TFormHalvane::SaisieReelleGrille(QAbstractItemView* grille, QObject* filtre) {
    grille->setItemDelegate(new CDelegueReel(*this, filtre, grille));
}

QLineEdit* TFormHalvane::EditeurReelOuvert(const QAbstractItemView* grille) {
    const auto* delegue = dynamic_cast<const CDelegueReel*>(grille->itemDelegate());
    return delegue ? delegue->Editeur() : nullptr;
}

void TFormHalvane::SaisieReelle(QLineEdit* champ) {
    if (champ->property(kProprieteReelle).toBool()) return;
    champ->setProperty(kProprieteReelle, true);
    champ->installEventFilter(this);
}

bool TFormHalvane::LireReelSaisi(QLineEdit* champ, double& valeur) {
    const std::string texte = DepuisQ(champ->text());
    if (TryStrToFloat(texte, valeur)) return true;
    Message(Texte("MSG_REEL_INVALIDE", NomDuChamp(champ), texte));
    champ->setFocus();
    champ->selectAll();
    return false;
}

bool TFormHalvane::LireReelSaisi(QLineEdit* champ, double& valeur, const char* cle) {
    if (TryStrToFloat(DepuisQ(champ->text()), valeur)) return true;
    Message(Texte(cle));
    champ->setFocus();
    champ->selectAll();
    return false;
}

std::string TFormHalvane::NomDuChamp(const QLineEdit* champ) const {
    const QWidget* cible = champ;
    if (auto* saisie = qobject_cast<const TLabeledEdit*>(champ->parentWidget()); saisie && saisie->Edit == champ)
        cible = saisie;
    QString nom;
    for (const QLabel* label : findChildren<QLabel*>()) {
        if (label->buddy() == champ || label->buddy() == cible) {
            nom = label->text();
            break;
        }
    }
    if (nom.isEmpty()) return DepuisQ(cible->objectName());
    nom.remove(QLatin1Char('&'));
    nom = nom.trimmed();
    if (nom.endsWith(QLatin1Char(':'))) nom.chop(1);
    return DepuisQ(nom.trimmed());
}

int TFormHalvane::Message(const std::string& texte, const std::string& titre, TypeMessage type, int boutons) {
    CSablier::ArreterTous();
    return Services().Message(texte, titre, type, boutons);
}

void TFormHalvane::showEvent(QShowEvent* evenement) {
    // Placed by Qt over its owner unless whoever opens it placed it.
    const bool placer = !evenement->spontaneous() && !testAttribute(Qt::WA_Moved);
    QDialog::showEvent(evenement);
    if (m_Montree) return;   // shown again from minimised: not a new show
    m_Montree = true;
    m_ModalResult = mrNone;
    // Enter clicks the default button only, as in the forms, not whichever button has the focus.
    for (QPushButton* bouton : findChildren<QPushButton*>())
        if (!bouton->isDefault()) bouton->setAutoDefault(false);
    m_EnAjustement = true;
    TraduireFenetre(this);
    FormShow();
    // Filled, the window grows to what its controls need, and may have grown past its screen:
    // it is brought back within it, and placed again for its new size.
    AjusterAuContenu(*this);
    TenirDansEcran(*this);
    FormAjustee();
    if (placer && isWindow()) {
        // Qt centres the window over its owner, but takes a frame that the window manager has
        // not drawn yet for none, so that the title bar could open above the screen.
        adjustPosition(parentWidget());
        PlacerDansEcran(*this);
        setAttribute(Qt::WA_Moved, false);   // not a position of the opener's choosing
    }
    m_EnAjustement = false;
    m_Grandie = false;
}

bool TFormHalvane::event(QEvent* evenement) {
    const bool traite = QDialog::event(evenement);
    // The window's layout has just grown it to its new minimum (Qt activates it before this
    // handler): it is fitted before it is drawn so.
    if (evenement->type() == QEvent::LayoutRequest) Ramener();
    return traite;
}

void TFormHalvane::resizeEvent(QResizeEvent* evenement) {
    QDialog::resizeEvent(evenement);
    // Grown by its layout or its code while shown, the window may have passed its screen's edge.
    // The user's resizes come through the window system and are left as the user made them; the
    // window's own fitting makes it smaller, not larger.
    const QSize avant = evenement->oldSize(), apres = evenement->size();
    const bool grandie = !avant.isValid() || apres.width() > avant.width() || apres.height() > avant.height();
    if (!m_Montree || m_EnAjustement || m_Grandie || evenement->spontaneous() || !grandie || !isWindow()) return;
    m_Grandie = true;
    // Not here: a layout grows its window in the middle of its own activation, which the fitting,
    // moving that layout into a scrolled frame, must not disturb. At its window's layout request,
    // or else at the next round of the event loop.
    QMetaObject::invokeMethod(this, &TFormHalvane::Ramener, Qt::QueuedConnection);
}

void TFormHalvane::Ramener() {
    if (!m_Grandie || m_EnAjustement) return;
    m_EnAjustement = true;
    RamenerDansEcran(*this);
    m_EnAjustement = false;
    m_Grandie = false;
}

void TFormHalvane::closeEvent(QCloseEvent* evenement) {
    if (!m_Montree) {   // already closed, or never shown: nothing to ask nor to save
        evenement->accept();
        return;
    }
    if (!FormCloseQuery()) {
        m_ModalResult = mrNone;
        evenement->ignore();
        return;
    }
    FormClose();
    m_Montree = false;
    // exec() answers the modal result; a window closed from its title bar answers Cancel.
    setResult(m_ModalResult == mrNone ? mrCancel : m_ModalResult);
    evenement->accept();
}

void TFormHalvane::keyPressEvent(QKeyEvent* evenement) {
    if (evenement->key() == Qt::Key_F1) {
        ButtonAideClick();
        return;
    }
    if (evenement->key() == Qt::Key_Escape) {
        if (m_BoutonAnnuler && m_BoutonAnnuler->isEnabled()) m_BoutonAnnuler->click();
        return;
    }
    QDialog::keyPressEvent(evenement);
}

bool TFormHalvane::eventFilter(QObject* objet, QEvent* evenement) {
    if (evenement->type() == QEvent::KeyPress && objet->property(kProprieteReelle).toBool()) {
        auto* touche = static_cast<QKeyEvent*>(evenement);
        const char separateur = SeparateurDecimal();
        if (touche->text() == QLatin1String(".") && separateur != '.') {
            static_cast<QLineEdit*>(objet)->insert(VersQ(std::string(1, separateur)));
            return true;
        }
    }
    return QDialog::eventFilter(objet, evenement);
}
