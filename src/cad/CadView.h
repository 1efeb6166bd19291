#pragma once
// The widget that shows a drawing through one CadVue. It keeps the picture it painted, so that
// one entity can be drawn over it at once (DessinerEntite) without repainting the rest; a
// change of zoom, layers or database is shown after Rafraichir().
//
// Without a view the widget shows its background only. The widget sizes its view: the view's
// window is always the widget's client area.
#include <QColor>
#include <QImage>
#include <QWidget>
#include <memory>

#include "cad/CadPeintre.h"
#include "cad/CadTypes.h"
#include "cad/CadVue.h"

class CadView : public QWidget {
    Q_OBJECT
public:
    explicit CadView(QWidget* parent = nullptr);
    ~CadView() override;

    // Takes the view (null to drop the current one) and sizes it to the widget; repaints.
    void AttacherVue(std::unique_ptr<CadVue> vue);
    CadVue* Vue() const { return m_Vue.get(); }

    void SetCouleurFond(const QColor& fond);
    const QColor& CouleurFond() const { return m_Fond; }

    // The next paint draws everything again.
    void Rafraichir();
    // Draws one entity over the current picture now and shows it; the rest is not repainted.
    void DessinerEntite(CadHandle handle);
    // The current picture, painted first when it is out of date: for printing and tests.
    QImage Image();

signals:
    // The widget, and its view with it, took a new size.
    void Redimensionnee();

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;

private:
    void PeindreImage();

    std::unique_ptr<CadVue> m_Vue;
    QColor m_Fond = CadPeintre::kFondVue;
    QImage m_Image;
    bool m_ImageValide = false;
};
