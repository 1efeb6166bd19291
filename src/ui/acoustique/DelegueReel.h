#pragma once
// The cell editor of a grid of reals: a typed "." becomes the locale's decimal separator, as in
// the window's real edits.
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "core/TFormHalvane.h"

class CDelegueReel : public QStyledItemDelegate {
public:
    explicit CDelegueReel(TFormHalvane& fenetre) : QStyledItemDelegate(&fenetre), m_Fenetre(fenetre) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QWidget* editeur = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* saisie = qobject_cast<QLineEdit*>(editeur)) m_Fenetre.SaisieReelle(saisie);
        return editeur;
    }

private:
    TFormHalvane& m_Fenetre;
};
