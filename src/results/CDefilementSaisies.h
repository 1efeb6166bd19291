#pragma once
// The controls of a result window that the user sets (spectra, times, levels, framing), in a frame
// that scrolls up and down. It asks for their whole height and gets it where the window has the
// room; on a screen short of height it gives that room up first, down to a few lines or to the
// controls it keeps in sight, so that the result the window exists for (its grid, its map) stays
// in sight as the window opens while these controls scroll. Across, it is never narrower than its
// controls and their scroll bar.
//
// The window's layout keeps the frame's sizes until told: a window that changes its controls'
// texts before it lays itself out (its captions, its lists, as it shows) calls updateGeometry()
// on the frame first. Later changes reach the window's layout by themselves.
#include <QPointer>
#include <QScrollArea>

class QLayout;

class CDefilementSaisies : public QScrollArea {
    Q_OBJECT
public:
    // The frame, named, holding the layout's controls.
    CDefilementSaisies(QWidget* parent, const char* nom, QLayout* controles);

    // Scrolls the frame to the control, one of its own, and keeps it in view while the controls
    // and the frame take their new sizes, until the user scrolls: a field that a choice adds
    // comes into view once laid out.
    void MontrerControle(QWidget& controle);

    // On a screen short of height the frame keeps in sight, beside the few lines it always keeps,
    // its controls down to that one (one of its own) as they stand laid out: the rows the user
    // reads first stay whole while the window's result gives up room.
    void GarderEnVue(QWidget& controle) { m_Garde = &controle; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;

private:
    // Shows the scroll bar exactly while the controls are higher than the frame. Qt shows or
    // hides a bar "as needed" one turn of the event loop later, and until then the bar could
    // cover the controls' right edge.
    void MontrerBarre();
    void AmenerEnVue();

    QPointer<QWidget> m_AMontrer;
    QPointer<QWidget> m_Garde;
};
