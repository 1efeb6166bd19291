#pragma once
// A layout that sets its items side by side at their preferred widths and starts a new line when
// the next one does not fit: a row of labelled fields that stays whole in a narrow window (a small
// screen, larger text) instead of cutting its labels. An item is a widget or a nested layout kept
// on one line; hidden ones take no room. In a line, what is left goes to the items added to
// stretch.
#include <QLayout>
#include <QList>

class CDispositionFlux : public QLayout {
public:
    CDispositionFlux(QWidget* parent, int espaceEntreElements);
    ~CDispositionFlux() override;
    CDispositionFlux(const CDispositionFlux&) = delete;
    CDispositionFlux& operator=(const CDispositionFlux&) = delete;

    // Adds the layout as one item, whose controls stay together on a line; a stretching one takes
    // what its line leaves.
    void AjouterGroupe(QLayout* groupe, bool etire = false);

    void addItem(QLayoutItem* element) override;
    int count() const override;
    QLayoutItem* itemAt(int indice) const override;
    QLayoutItem* takeAt(int indice) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int largeur) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& zone) override;

private:
    // Lays the items out in the rectangle (or only measures them) and gives the height used.
    int Disposer(const QRect& zone, bool placer) const;

    QList<QLayoutItem*> m_Elements;
    QList<QLayoutItem*> m_Etires;   // those of m_Elements that stretch
    int m_Espace;
};
