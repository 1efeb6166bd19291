#pragma once
// Texts of the windows' controls and their captioning from the UI text table, with the two
// composite controls that the windows use: an edit with its own label and a group of radio
// buttons. Texts are code page 1252 (std::string) on our side and converted at the Qt boundary.
#include <QGroupBox>
#include <QList>
#include <QString>
#include <QWidget>
#include <string>

class QButtonGroup;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;

// A line edit with a label above it. The label is the control's caption; the text is the
// edit's content, shown from its start as the kit's edits show it (MontrerLeDebut).
class TLabeledEdit : public QWidget {
    Q_OBJECT
public:
    explicit TLabeledEdit(QWidget* parent = nullptr);

    QLabel* EditLabel;   // captioned by TraduireFenetre
    QLineEdit* Edit;

    QString text() const;
    void setText(const QString& texte);
};

// A titled group of exclusive radio buttons. The title is the caption; each item is captioned
// on its own. Click is emitted whenever an item becomes the checked one, whether the user picked
// it or SetItemIndex did, as the dialogs expect of a radio group.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    void AjouterItem(const QString& texte);
    int Count() const { return static_cast<int>(m_Items.size()); }
    const QList<QRadioButton*>& Items() const { return m_Items; }
    QRadioButton* Item(int index) const;         // null outside 0 .. Count - 1

    int ItemIndex() const;                       // -1 when no item is checked
    void SetItemIndex(int index);                // -1, or an index out of range, clears the choice

    // Items are laid out down the columns, as many per column as needed.
    int Columns() const { return m_Colonnes; }
    void SetColumns(int colonnes);

signals:
    void Click();

private:
    void Disposer();

    QList<QRadioButton*> m_Items;
    QButtonGroup* m_Groupe;
    QGridLayout* m_Grille;
    int m_Colonnes = 1;
};

// The rectangle shrunk to the zone's size when larger, then moved into the zone: where a window
// goes so that it lies on its screen's available area.
QRect DansLaZone(QRect rectangle, const QRect& zone);

// The control's text: the caption of labels, buttons, group boxes, menus, menu items and
// windows, the content of edits and combo boxes. Controls with neither are left unchanged
// (Set) or give the empty text (Get).
void SetTexteControle(QObject* controle, const std::string& texte);
std::string GetTexteControle(QObject* controle);

// Captions a window from the UI text table: the window's title from "LIB_" + its objectName cut
// before its last "_", then every named descendant (menu items, labels, buttons, group boxes,
// menus, labelled edits, radio groups and their items) from "LIB_" + its objectName. Edits,
// combo boxes, spin boxes, tool buttons and Qt's own parts ("qt_" names) keep their texts.
void TraduireFenetre(QWidget* fenetre);
