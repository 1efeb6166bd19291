#include "results/CDefilementSaisies.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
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
    // The user's own scrolling ends the wish to keep a control in view.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { m_AMontrer = nullptr; });
}

void CDefilementSaisies::MontrerControle(QWidget& controle) {
    QWidget* controles = widget();
    if (!controles || !controles->isAncestorOf(&controle)) return;
    m_AMontrer = &controle;
    // The controls' layout request, posted when the control was shown, gives it its place first.
    QCoreApplication::sendPostedEvents(controles, QEvent::LayoutRequest);
    AmenerEnVue();
}

void CDefilementSaisies::AmenerEnVue() {
    QWidget* controles = widget();
    if (!m_AMontrer || !controles || !m_AMontrer->isVisibleTo(controles)) return;
    // The whole control, not only an edit's cursor, which is what Qt brings into view.
    const QRect place(m_AMontrer->mapTo(controles, QPoint()), m_AMontrer->size());
    ensureVisible(place.center().x(), place.center().y(), place.width() / 2 + 1, place.height() / 2 + 1);
}

QSize CDefilementSaisies::sizeHint() const {
    // QScrollArea bounds its hint to a few dozen lines of text; these controls want all of theirs.
    const QSize controles = widget() ? widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) : QSize();
    const int barre = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return controles + QSize(barre, 0);
}

QSize CDefilementSaisies::minimumSizeHint() const {
    // As wide as the controls and the scroll bar beside them; a few lines high, or down to the
    // control kept in sight.
    const QSize controles = widget() ? widget()->minimumSizeHint() : QSize();
    const int barre = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    int hauteur = kLignesGardees * fontMetrics().lineSpacing();
    if (m_Garde && widget() && widget()->isAncestorOf(m_Garde))
        hauteur = std::max(hauteur, m_Garde->mapTo(widget(), QPoint(0, m_Garde->height())).y());
    return QSize(controles.width() + barre, std::min(controles.height(), hauteur));
}

bool CDefilementSaisies::eventFilter(QObject* objet, QEvent* evenement) {
    // The controls' layout changed: the frame's own sizes follow, and the window learns them.
    if (objet == widget() && evenement->type() == QEvent::LayoutRequest) {
        updateGeometry();
        MontrerBarre();
        // The control to keep in view moves once the layout has handled the request.
        if (m_AMontrer) QTimer::singleShot(0, this, [this] { AmenerEnVue(); });
    }
    const bool traite = QScrollArea::eventFilter(objet, evenement);
    if (objet == widget() && evenement->type() == QEvent::Resize) AmenerEnVue();
    return traite;
}

void CDefilementSaisies::resizeEvent(QResizeEvent* evenement) {
    MontrerBarre();
    QScrollArea::resizeEvent(evenement);
    AmenerEnVue();
}

void CDefilementSaisies::MontrerBarre() {
    const QWidget* controles = widget();
    const bool defile =
        controles && controles->minimumSizeHint().expandedTo(controles->minimumSize()).height() > height();
    setVerticalScrollBarPolicy(defile ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}
