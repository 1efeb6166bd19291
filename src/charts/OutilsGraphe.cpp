/*
 * Draws text lines at a pixel place of a chart and reacts to the mouse moving over it. The text's
 * setters all end in DefinirLignes, which keeps the stored lines and the drawn text in step. Both
 * mouse tools connect to the chart's mouseMove signal. The label tool waits on a timer before it
 * looks for a bubble, while the cursor tool converts the position to axis values at once.
 */
#include "charts/OutilsGraphe.h"

#include <QMouseEvent>
#include <QToolTip>

#include "charts/CSerieBulles.h"
#include "platform/TexteQt.h"

// ---- CTexteGraphe ----

CTexteGraphe::CTexteGraphe(QCustomPlot* graphe, int gauche, int haut) : QCPItemText(graphe) {
    position->setType(QCPItemPosition::ptAbsolute);
    setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextAlignment(Qt::AlignLeft);
    // Lets the text stand outside the axis rectangle, for instance in the chart's margins.
    setClipToAxisRect(false);
    setColor(Qt::black);
    DefinirPosition(gauche, haut);
}

void CTexteGraphe::DefinirPosition(int gauche, int haut) { position->setCoords(gauche, haut); }
int CTexteGraphe::Gauche() const { return static_cast<int>(position->coords().x()); }
int CTexteGraphe::Haut() const { return static_cast<int>(position->coords().y()); }

void CTexteGraphe::DefinirCadre(bool cadre) {
    setPen(cadre ? QPen(Qt::black) : QPen(Qt::NoPen));
    setBrush(cadre ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
    // The box, padding included, keeps its corner at the position, so framing moves the text 4
    // pixels right and 3 down.
    setPadding(cadre ? QMargins(4, 3, 4, 3) : QMargins());
}

void CTexteGraphe::DefinirLignes(const std::vector<std::string>& lignes) {
    m_Lignes = lignes;
    QStringList textes;
    for (const std::string& l : m_Lignes) textes << VersQ(l);
    setText(textes.join('\n'));
}

void CTexteGraphe::DefinirLigne(int i, const std::string& ligne) {
    if (i < 0) return;
    std::vector<std::string> lignes = m_Lignes;
    if (static_cast<size_t>(i) >= lignes.size()) lignes.resize(static_cast<size_t>(i) + 1);
    lignes[static_cast<size_t>(i)] = ligne;
    DefinirLignes(lignes);
}

void CTexteGraphe::AjouterLigne(const std::string& ligne) { DefinirLigne(static_cast<int>(m_Lignes.size()), ligne); }

// Each separator starts a new line: "A\r\rB" gives "A", "" and "B", and an empty text gives one
// empty line.
void CTexteGraphe::DefinirTexteMultiligne(const std::string& texte) {
    std::vector<std::string> lignes(1);
    for (char c : texte) {
        if (c == '\r' || c == '\n') lignes.emplace_back();
        else lignes.back() += c;
    }
    DefinirLignes(lignes);
}

// ---- COutilInfoMarques ----

COutilInfoMarques::COutilInfoMarques(QCustomPlot* graphe, CSerieBulles* serie, int delaiMs)
    : QObject(graphe), m_Graphe(graphe), m_Serie(serie) {
    m_Minuterie.setSingleShot(true);
    m_Minuterie.setInterval(delaiMs);
    connect(&m_Minuterie, &QTimer::timeout, this, &COutilInfoMarques::Declencher);
    connect(graphe, &QCustomPlot::mouseMove, this, [this](QMouseEvent* e) { Deplacer(e->position()); });
}

void COutilInfoMarques::DefinirActif(bool actif) {
    m_Actif = actif;
    if (!actif) {
        m_Minuterie.stop();
        Cacher();
    }
}

std::string COutilInfoMarques::LibelleSous(const QPointF& pos) const {
    if (!m_Serie || !m_Serie->visible()) return {};
    QVariant details;
    // Only a distance of exactly 0 counts as being on a bubble.
    if (m_Serie->selectTest(pos, false, &details) != 0) return {};
    const QCPDataSelection selection = details.value<QCPDataSelection>();
    if (selection.isEmpty()) return {};
    const int i = selection.dataRange().begin();
    if (i < 0 || i >= m_Serie->NombreBulles()) return {};
    if (m_Libelles) return m_Libelles(i);
    return m_Serie->Bulles()[static_cast<size_t>(i)].Libelle;
}

void COutilInfoMarques::Deplacer(const QPointF& pos) {
    m_Position = pos;
    Cacher();
    // Starting a running timer begins its delay anew, so Declencher waits for the last move.
    if (m_Actif) m_Minuterie.start();
}

void COutilInfoMarques::Declencher() {
    // A direct call may come while the delay still runs; stopping it avoids a second firing.
    m_Minuterie.stop();
    if (!m_Actif) return;
    m_Texte = LibelleSous(m_Position);
    if (!m_Texte.empty() && m_Graphe->isVisible())
        QToolTip::showText(m_Graphe->mapToGlobal(m_Position.toPoint()), VersQ(m_Texte), m_Graphe);
}

void COutilInfoMarques::Cacher() {
    // Qt's tooltip is shared by the whole application, so it is hidden only when this tool holds a
    // label.
    if (!m_Texte.empty() && m_Graphe->isVisible()) QToolTip::hideText();
    m_Texte.clear();
}

// ---- COutilCurseur ----

COutilCurseur::COutilCurseur(QCustomPlot* graphe, QCPAxis* axeH, QCPAxis* axeV, Rappel rappel)
    : QObject(graphe), m_AxeH(axeH), m_AxeV(axeV), m_Rappel(std::move(rappel)) {
    connect(graphe, &QCustomPlot::mouseMove, this, [this](QMouseEvent* e) { Deplacer(e->position()); });
}

void COutilCurseur::Deplacer(const QPointF& pos) {
    if (!m_Actif || !m_AxeH || !m_AxeV) return;
    // With swapped axes, axeH is vertical and reads the pixel's y instead of its x.
    m_H = m_AxeH->pixelToCoord(m_AxeH->orientation() == Qt::Horizontal ? pos.x() : pos.y());
    m_V = m_AxeV->pixelToCoord(m_AxeV->orientation() == Qt::Horizontal ? pos.x() : pos.y());
    if (m_Rappel) m_Rappel(m_H, m_V);
}
