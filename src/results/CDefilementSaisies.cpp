#include "results/CDefilementSaisies.h"

#include <QEvent>
#include <QLayout>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace {

// The lines of text the frame keeps in sight when it gives up its room.
constexpr int kLignesGardees = 3;

}  // namespace

CDefilementSaisies::CDefilementSaisies(QWidget* parent, const char* nom, QLayout* controles) : QScrollArea(parent) {
    setObjectName(QString::fromLatin1(nom));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* contenu = new QWidget;
    contenu->setObjectName(QString::fromLatin1(nom) + QStringLiteral("Contenu"));
    controles->setContentsMargins(0, 0, 0, 0);
    contenu->setLayout(controles);
    setWidget(contenu);
    // The view shows the window's background, as the controls had it outside the frame.
    viewport()->setAutoFillBackground(false);
    contenu->setAutoFillBackground(false);
}

QSize CDefilementSaisies::sizeHint() const {
    // QScrollArea bounds its hint to a few dozen lines of text; these controls want all of theirs.
    const QSize controles = widget() ? widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) : QSize();
    const int barre = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return controles + QSize(barre, 0);
}

QSize CDefilementSaisies::minimumSizeHint() const {
    // As wide as the controls and the scroll bar beside them; a few lines high.
    const QSize controles = widget() ? widget()->minimumSizeHint() : QSize();
    const int barre = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int lignes = kLignesGardees * fontMetrics().lineSpacing();
    return QSize(controles.width() + barre, std::min(controles.height(), lignes));
}

bool CDefilementSaisies::eventFilter(QObject* objet, QEvent* evenement) {
    // The controls' layout changed: the frame's own sizes follow, and the window learns them.
    if (objet == widget() && evenement->type() == QEvent::LayoutRequest) {
        updateGeometry();
        MontrerBarre();
    }
    return QScrollArea::eventFilter(objet, evenement);
}

void CDefilementSaisies::resizeEvent(QResizeEvent* evenement) {
    MontrerBarre();
    QScrollArea::resizeEvent(evenement);
}

void CDefilementSaisies::MontrerBarre() {
    const QWidget* controles = widget();
    const bool defile =
        controles && controles->minimumSizeHint().expandedTo(controles->minimumSize()).height() > height();
    setVerticalScrollBarPolicy(defile ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}
