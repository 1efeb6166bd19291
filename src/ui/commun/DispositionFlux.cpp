/*
 * Flows items left to right and wraps them into lines, so the height needed depends on the width
 * given. Disposer does both the measuring and the placing: heightForWidth runs it without moving
 * anything and setGeometry runs it for real, so both find the same line breaks for the same width.
 * m_Elements holds the items in display order, m_Etires repeats those that stretch, and takeAt
 * keeps the two lists in step.
 */
#include "ui/commun/DispositionFlux.h"

#include <QWidget>
#include <algorithm>
#include <vector>

CDispositionFlux::CDispositionFlux(QWidget* parent, int espaceEntreElements)
    : QLayout(parent), m_Espace(espaceEntreElements) {}

// The layout owns its items. takeAt(0) shortens the list on each turn and returns null once it is
// empty, which ends the loop.
CDispositionFlux::~CDispositionFlux() {
    while (QLayoutItem* element = takeAt(0)) delete element;
}

void CDispositionFlux::AjouterGroupe(QLayout* groupe, bool etire) {
    addChildLayout(groupe);
    m_Elements.append(groupe);
    if (etire) m_Etires.append(groupe);
    invalidate();
}

void CDispositionFlux::addItem(QLayoutItem* element) { m_Elements.append(element); }

int CDispositionFlux::count() const { return static_cast<int>(m_Elements.size()); }

QLayoutItem* CDispositionFlux::itemAt(int indice) const {
    return indice >= 0 && indice < m_Elements.size() ? m_Elements.at(indice) : nullptr;
}

QLayoutItem* CDispositionFlux::takeAt(int indice) {
    if (indice < 0 || indice >= m_Elements.size()) return nullptr;
    QLayoutItem* element = m_Elements.takeAt(indice);
    // The stretch list must forget the item too, or it would keep a pointer that the caller may
    // delete.
    m_Etires.removeAll(element);
    return element;
}

Qt::Orientations CDispositionFlux::expandingDirections() const { return {}; }

bool CDispositionFlux::hasHeightForWidth() const { return true; }

// A height of 0 does no harm here: Disposer reads only the position and width of the rectangle.
int CDispositionFlux::heightForWidth(int largeur) const { return Disposer(QRect(0, 0, largeur, 0), false); }

// As wide as the widest item: every item then has a line of its own at worst.
QSize CDispositionFlux::minimumSize() const {
    QSize taille;
    for (const QLayoutItem* element : m_Elements)
        if (!element->isEmpty()) taille = taille.expandedTo(element->sizeHint());
    const QMargins m = contentsMargins();
    return taille + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// Every item on one line.
QSize CDispositionFlux::sizeHint() const {
    int largeur = 0, hauteur = 0, n = 0;
    for (const QLayoutItem* element : m_Elements) {
        if (element->isEmpty()) continue;
        largeur += element->sizeHint().width() + (n++ ? m_Espace : 0);
        hauteur = std::max(hauteur, element->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {largeur + m.left() + m.right(), hauteur + m.top() + m.bottom()};
}

void CDispositionFlux::setGeometry(const QRect& zone) {
    QLayout::setGeometry(zone);
    Disposer(zone, true);
}

int CDispositionFlux::Disposer(const QRect& zone, bool placer) const {
    const QMargins m = contentsMargins();
    const QRect interieur = zone.marginsRemoved(m);
    int y = interieur.y();
    std::vector<QLayoutItem*> ligne;
    int largeurLigne = 0;
    // Places the line's items, the rest of its width shared among those that grow across.
    auto fermerLigne = [&] {
        if (ligne.empty()) return;
        int hauteur = 0, extensibles = 0;
        for (const QLayoutItem* element : ligne) {
            hauteur = std::max(hauteur, element->sizeHint().height());
            if (m_Etires.contains(element)) ++extensibles;
        }
        if (placer) {
            // An item wider than the whole line would make the rest negative; it then counts as 0
            // and the item keeps its preferred width.
            int reste = std::max(0, interieur.width() - largeurLigne);
            int x = interieur.x();
            for (QLayoutItem* element : ligne) {
                int largeur = element->sizeHint().width();
                if (extensibles && m_Etires.contains(element)) {
                    // Dividing by the stretching items still to come leaves no pixel over: a rest
                    // of 51 for two items gives 25, then 26.
                    const int part = reste / extensibles--;
                    largeur += part;
                    reste -= part;
                }
                element->setGeometry(QRect(x, y, largeur, hauteur));
                x += largeur + m_Espace;
            }
        }
        y += hauteur + m_Espace;
        ligne.clear();
        largeurLigne = 0;
    };
    for (QLayoutItem* element : m_Elements) {
        if (element->isEmpty()) continue;
        const int largeur = element->sizeHint().width();
        // The first item of a line is taken whatever its width. With a width of 200 and a gap of
        // 10, items of 80 and 60 fill 150; a third of 70 would need 230 and opens a new line.
        if (!ligne.empty() && largeurLigne + m_Espace + largeur > interieur.width()) fermerLigne();
        largeurLigne += (ligne.empty() ? 0 : m_Espace) + largeur;
        ligne.push_back(element);
    }
    fermerLigne();
    // Each closed line adds a gap below itself, so the last one is taken off: heights 20 and 30
    // with a gap of 10 move y by 70 and use 60.
    const int utilise = y > interieur.y() ? y - m_Espace - interieur.y() : 0;
    return utilise + m.top() + m.bottom();
}
