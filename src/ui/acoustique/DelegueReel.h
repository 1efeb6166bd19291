#pragma once
// The editor of a real cell of a grid: a typed "." becomes the locale's decimal separator. A
// window that must look at the keys of the editor (to refuse leaving a cell) also gets them first
// through `filtre`.
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>

#include "core/TFormHalvane.h"

class CDelegueReel : public QStyledItemDelegate {
public:
    explicit CDelegueReel(TFormHalvane& fenetre, QObject* filtre = nullptr)
        : QStyledItemDelegate(&fenetre), m_Fenetre(fenetre), m_Filtre(filtre) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QWidget* editeur = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* saisie = qobject_cast<QLineEdit*>(editeur)) {
            m_Fenetre.SaisieReelle(saisie);
            m_Editeur = saisie;
        }
        // Installed after the view's own filter, so it runs first.
        if (editeur && m_Filtre) editeur->installEventFilter(m_Filtre);
        return editeur;
    }
    // The editor open on a cell, or null.
    QLineEdit* Editeur() const { return m_Editeur.data(); }

private:
    TFormHalvane& m_Fenetre;
    QObject* m_Filtre;
    mutable QPointer<QLineEdit> m_Editeur;
};
