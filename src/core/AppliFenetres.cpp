/*
 * Captions windows from the text table, reads and writes the text of Qt controls, and builds two
 * composite controls. TraduireFenetre sets the window's title, then hands each descendant to
 * TraduireComposant, which derives a "LIB_" key from the object's name and passes plain kinds
 * through GetTexteControle and SetTexteControle. A blank design text marks a caption to leave
 * alone, except for menu actions and radio items. The composites are captioned as a whole, so
 * their direct children are skipped when the walk reaches them.
 */
#include "core/AppliFenetres.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "core/CLangue.h"
#include "core/KitControles.h"
#include "platform/TexteQt.h"

namespace {

// Blank as the forms trimmed it: every character up to the space counts.
bool EstBlanc(const std::string& texte) {
    // The cast matters where char is signed: an accented letter such as 0xE9 would read as -23 and
    // count as blank. An empty text is blank too.
    for (char c : texte)
        if (static_cast<unsigned char>(c) > ' ') return false;
    return true;
}

// One named descendant of a window. Parts of a labelled edit or a radio group are captioned by
// their owner; Qt's own parts ("qt_" names) are not controls of the window.
void TraduireComposant(QObject* composant) {
    const QString nom = composant->objectName();
    if (nom.isEmpty() || nom.startsWith(QLatin1String("qt_"))) return;
    QObject* parent = composant->parent();
    if (qobject_cast<TLabeledEdit*>(parent) || qobject_cast<TRadioGroup*>(parent)) return;
    const std::string cle = "LIB_" + DepuisQ(nom);

    // Handled apart because GetTexteControle and SetTexteControle work on the edit's content here,
    // not on its label.
    if (auto* saisie = qobject_cast<TLabeledEdit*>(composant)) {
        if (!EstBlanc(DepuisQ(saisie->EditLabel->text()))) saisie->EditLabel->setText(VersQ(Texte(cle)));
        return;
    }
    // Must come before the QGroupBox test below, which a TRadioGroup also passes and which would
    // leave its items without captions. A group named "Choix" takes "LIB_Choix", its second item
    // "LIB_Choix_1".
    if (auto* groupe = qobject_cast<TRadioGroup*>(composant)) {
        if (!EstBlanc(DepuisQ(groupe->title()))) groupe->setTitle(VersQ(Texte(cle)));
        // The items are captioned whatever the title.
        for (int i = 0; i < groupe->Count(); ++i)
            groupe->Item(i)->setText(VersQ(Texte(cle + "_" + std::to_string(i))));
        return;
    }
    if (auto* action = qobject_cast<QAction*>(composant)) {
        if (!action->isSeparator()) action->setText(VersQ(Texte(cle)));  // even when empty
        return;
    }
    // A QToolButton is also a QAbstractButton, so it has to leave before the next test.
    if (qobject_cast<QToolButton*>(composant)) return;
    const bool aUnLibelle = qobject_cast<QLabel*>(composant) || qobject_cast<QAbstractButton*>(composant) ||
                            qobject_cast<QGroupBox*>(composant) || qobject_cast<QMenu*>(composant);
    if (aUnLibelle && !EstBlanc(GetTexteControle(composant))) SetTexteControle(composant, Texte(cle));
}

}  // namespace

QRect DansLaZone(QRect rectangle, const QRect& zone) {
    // Shrinking comes first: it keeps the upper bound of each clamp below from falling under its
    // lower bound, which std::clamp requires.
    rectangle.setWidth(std::min(rectangle.width(), zone.width()));
    rectangle.setHeight(std::min(rectangle.height(), zone.height()));
    // QRect's right() is left + width - 1, hence the + 1. In a zone from 0 to 1919, a rectangle
    // 800 wide at 1500 is limited to 1919 - 800 + 1 = 1120 and ends exactly at 1919.
    rectangle.moveLeft(std::clamp(rectangle.left(), zone.left(), zone.right() - rectangle.width() + 1));
    rectangle.moveTop(std::clamp(rectangle.top(), zone.top(), zone.bottom() - rectangle.height() + 1));
    return rectangle;
}

TLabeledEdit::TLabeledEdit(QWidget* parent)
    : QWidget(parent), EditLabel(new QLabel(this)), Edit(new QLineEdit(this)) {
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(2);
    disposition->addWidget(EditLabel);
    disposition->addWidget(Edit);
    EditLabel->setBuddy(Edit);
    // Giving focus to the composite puts the cursor in the edit.
    setFocusProxy(Edit);
    MontrerLeDebut(*Edit);
}

QString TLabeledEdit::text() const { return Edit->text(); }

void TLabeledEdit::setText(const QString& texte) { Edit->setText(texte); }

TRadioGroup::TRadioGroup(QWidget* parent)
    : QGroupBox(parent), m_Groupe(new QButtonGroup(this)), m_Grille(new QGridLayout(this)) {
    m_Groupe->setExclusive(true);
    // Changing the choice toggles two buttons, the old one off and the new one on; only the latter
    // is passed on, so one change gives one Click.
    connect(m_Groupe, &QButtonGroup::idToggled, this, [this](int, bool coche) {
        if (coche) emit Click();
    });
}

void TRadioGroup::AjouterItem(const QString& texte) {
    auto* bouton = new QRadioButton(texte, this);
    // The id is the item's index, taken before the append below. ItemIndex relies on this to
    // return checkedId unchanged.
    m_Groupe->addButton(bouton, static_cast<int>(m_Items.size()));
    m_Items.append(bouton);
    Disposer();
}

QRadioButton* TRadioGroup::Item(int index) const {
    return index >= 0 && index < Count() ? m_Items[index] : nullptr;
}

int TRadioGroup::ItemIndex() const { return m_Groupe->checkedId(); }

void TRadioGroup::SetItemIndex(int index) {
    if (QRadioButton* bouton = Item(index)) {
        // Emits Click through idToggled, but only if the item was not already checked.
        bouton->setChecked(true);
        return;
    }
    // An exclusive group never unchecks its last checked button by itself.
    if (QAbstractButton* coche = m_Groupe->checkedButton()) {
        m_Groupe->setExclusive(false);
        // This toggle arrives as unchecked, so clearing the choice emits no Click.
        coche->setChecked(false);
        m_Groupe->setExclusive(true);
    }
}

void TRadioGroup::SetColumns(int colonnes) {
    // At least one column, since Disposer divides by this number.
    m_Colonnes = std::max(1, colonnes);
    Disposer();
}

void TRadioGroup::Disposer() {
    // removeWidget only takes the button out of the grid; it stays a child of the group and is
    // placed again below.
    for (QRadioButton* bouton : m_Items) m_Grille->removeWidget(bouton);
    // Rounded up: 5 items in 2 columns give (5 + 1) / 2 = 3 per column, so items 0 to 2 fill the
    // first and 3 and 4 the second. Some columns may stay unused: 4 items in 3 columns make 2 per
    // column and fill only two.
    const int parColonne = std::max(1, (Count() + m_Colonnes - 1) / m_Colonnes);
    for (int i = 0; i < Count(); ++i) m_Grille->addWidget(m_Items[i], i % parColonne, i / parColonne);
}

void SetTexteControle(QObject* controle, const std::string& texte) {
    if (!controle) return;
    const QString t = VersQ(texte);
    // The first matching type wins, so the general QWidget case must stay last: nearly all the
    // others are widgets too and would get a window title instead. Spin boxes have their own
    // branch for the same reason. A combo box that is not editable changes only if one of its
    // items has this text.
    if (auto* c = qobject_cast<TLabeledEdit*>(controle)) c->setText(t);
    else if (auto* c = qobject_cast<QGroupBox*>(controle)) c->setTitle(t);
    else if (auto* c = qobject_cast<QLabel*>(controle)) c->setText(t);
    else if (auto* c = qobject_cast<QAbstractButton*>(controle)) c->setText(t);
    else if (auto* c = qobject_cast<QLineEdit*>(controle)) c->setText(t);
    else if (auto* c = qobject_cast<QTextEdit*>(controle)) c->setPlainText(t);
    else if (auto* c = qobject_cast<QPlainTextEdit*>(controle)) c->setPlainText(t);
    else if (auto* c = qobject_cast<QComboBox*>(controle)) c->setCurrentText(t);
    else if (qobject_cast<QAbstractSpinBox*>(controle)) return;  // set through its value
    else if (auto* c = qobject_cast<QMenu*>(controle)) c->setTitle(t);
    else if (auto* c = qobject_cast<QAction*>(controle)) c->setText(t);
    else if (auto* c = qobject_cast<QWidget*>(controle)) c->setWindowTitle(t);
}

std::string GetTexteControle(QObject* controle) {
    if (!controle) return {};
    QString t;
    // Same order of types as in SetTexteControle, to be kept in step with it; a spin box, which
    // ignores Set, does give its displayed text here.
    if (auto* c = qobject_cast<TLabeledEdit*>(controle)) t = c->text();
    else if (auto* c = qobject_cast<QGroupBox*>(controle)) t = c->title();
    else if (auto* c = qobject_cast<QLabel*>(controle)) t = c->text();
    else if (auto* c = qobject_cast<QAbstractButton*>(controle)) t = c->text();
    else if (auto* c = qobject_cast<QLineEdit*>(controle)) t = c->text();
    else if (auto* c = qobject_cast<QTextEdit*>(controle)) t = c->toPlainText();
    else if (auto* c = qobject_cast<QPlainTextEdit*>(controle)) t = c->toPlainText();
    else if (auto* c = qobject_cast<QComboBox*>(controle)) t = c->currentText();
    else if (auto* c = qobject_cast<QAbstractSpinBox*>(controle)) t = c->text();
    else if (auto* c = qobject_cast<QMenu*>(controle)) t = c->title();
    else if (auto* c = qobject_cast<QAction*>(controle)) t = c->text();
    else if (auto* c = qobject_cast<QWidget*>(controle)) t = c->windowTitle();
    return DepuisQ(t);
}

void TraduireFenetre(QWidget* fenetre) {
    if (!fenetre) return;

    // The window's title, keyed by its name without a trailing "_<n>" (a second copy of a form).
    std::string nom = DepuisQ(fenetre->objectName());
    // Whatever follows the last underscore is cut, digits or not: "Fiche_2" and "Fiche_Client"
    // both use "LIB_Fiche". A name such as "_1" becomes empty and the title is kept.
    const size_t souligne = nom.rfind('_');
    if (souligne != std::string::npos) nom.erase(souligne);
    if (!nom.empty() && !EstBlanc(DepuisQ(fenetre->windowTitle())))
        fenetre->setWindowTitle(VersQ(Texte("LIB_" + nom)));

    // Every descendant in its own step: one control that cannot be captioned (out of memory
    // while building its text) keeps its design text and the others are still captioned.
    for (QObject* composant : fenetre->findChildren<QObject*>()) {
        try {
            // findChildren already goes down to every depth, so TraduireComposant handles one
            // object and does not recurse.
            TraduireComposant(composant);
        } catch (const std::exception&) {
            continue;
        }
    }
}
