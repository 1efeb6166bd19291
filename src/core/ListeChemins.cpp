#include "core/ListeChemins.h"

#include <QHelpEvent>
#include <QListView>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>

namespace {

// A line asks for no more than the list's width: the view lays it out that wide and the style
// elides what does not fit. Its tooltip is its whole text.
class CDelegueChemin : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize taille = QStyledItemDelegate::sizeHint(option, index);
        if (const auto* vue = qobject_cast<const QAbstractItemView*>(option.widget))
            taille.setWidth(std::min(taille.width(), vue->viewport()->width()));
        return taille;
    }
    bool helpEvent(QHelpEvent* evenement, QAbstractItemView* vue, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (evenement->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(evenement, vue, option, index);
        QToolTip::showText(evenement->globalPos(), index.data(Qt::DisplayRole).toString(), vue, option.rect);
        return true;
    }
};

}  // namespace

void ListeDeChemins(QListView& liste) {
    liste.setItemDelegate(new CDelegueChemin(&liste));
    liste.setTextElideMode(Qt::ElideMiddle);
    liste.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Laid out again at each resize, so that the lines take the list's new width.
    liste.setResizeMode(QListView::Adjust);
}
