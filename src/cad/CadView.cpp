/*
 * Shows a view through a cached picture, m_Image, valid only while m_ImageValide is set.
 * Rafraichir clears the flag and schedules a paint; paintEvent or Image() then rebuilds the
 * picture. DessinerEntite instead adds to a picture that is still valid.
 */
#include "cad/CadView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

#include "cad/CadPeintre.h"

CadView::CadView(QWidget* parent) : QWidget(parent) {
    // The widget paints every pixel itself from its picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CadView::~CadView() = default;

void CadView::AttacherVue(std::unique_ptr<CadVue> vue) {
    m_Vue = std::move(vue);
    if (m_Vue) m_Vue->Redimensionner(width(), height());
    Rafraichir();
}

void CadView::SetCouleurFond(const QColor& fond) {
    m_Fond = fond;
    Rafraichir();
}

void CadView::Rafraichir() {
    m_ImageValide = false;
    update();
}

void CadView::DessinerEntite(CadHandle handle) {
    if (!m_Vue) return;
    if (!m_ImageValide) {
        update();   // the next paint draws everything, this entity included
        return;
    }
    QPainter peintre(&m_Image);
    CadPeintre::PeindreEntite(peintre, *m_Vue, handle, m_Fond);
    update();
}

QImage CadView::Image() {
    if (!m_ImageValide) PeindreImage();
    return m_Image;
}

void CadView::PeindreImage() {
    // At least 1 x 1, since a QPainter cannot draw on the null image an empty size would give.
    m_Image = QImage(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
    QPainter peintre(&m_Image);
    if (m_Vue) CadPeintre::PeindreTout(peintre, *m_Vue, m_Fond);
    else peintre.fillRect(m_Image.rect(), m_Fond);
    m_ImageValide = true;
}

void CadView::paintEvent(QPaintEvent* evenement) {
    if (!m_ImageValide || m_Image.size() != size()) PeindreImage();
    QPainter peintre(this);
    // Picture and widget pixels match one to one, so only the exposed rectangle is copied.
    peintre.drawImage(evenement->rect(), m_Image, evenement->rect());
}

void CadView::resizeEvent(QResizeEvent* evenement) {
    if (m_Vue) m_Vue->Redimensionner(evenement->size().width(), evenement->size().height());
    QWidget::resizeEvent(evenement);
    Rafraichir();
    // Emitted last, so that slots find the view already resized and the old picture marked out of
    // date.
    emit Redimensionnee();
}
