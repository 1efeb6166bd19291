/*
 * Shows a table by line index: the vertical bar counts lines and its value is the first one
 * painted, while the horizontal bar counts pixels. Mouse and movement keys go through
 * Selectionner, which moves the selection's two ends and scrolls to the current one. Painting
 * reads those ends and also measures the lines, since their widths are not known beforehand, then
 * widens the horizontal range. Copying turns the selected indices back into text, within a size
 * limit.
 */
#include "results/acoustique/CVueLignes.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "core/CLangue.h"
#include "core/TFormHalvane.h"
#include "platform/Cp1252.h"
#include "platform/TexteQt.h"
#include "results/acoustique/CLignesTableau.h"

namespace {
// The text box's default tab stops, in pixels.
constexpr double kTabulation = 80;
constexpr int kMarge = 4;
}  // namespace

CVueLignes::CVueLignes(QWidget* parent) : QAbstractScrollArea(parent) {
    // Lets the view take the focus by click as well as by Tab, which the key handling needs.
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
}

void CVueLignes::DefinirLignes(const CLignesTableau* lignes) {
    m_Lignes = lignes;
    Actualiser();
}

// The selection and the greatest width belong to the former lines, so both are dropped before the
// bars are set again.
void CVueLignes::Actualiser() {
    m_Ancre = m_Courant = -1;
    m_Largeur = 0;
    MettreAJourBarres();
    viewport()->update();
}

// At least 1, because other methods divide by it.
int CVueLignes::HauteurLigne() const { return std::max(1, fontMetrics().lineSpacing()); }

int CVueLignes::LignesVisibles() const { return std::max(1, (viewport()->height() - kMarge) / HauteurLigne()); }

// With the bar at 10 and lines of 16 pixels, y = 40 gives 10 + 36 / 16 = 12. A point below the
// view gives a line past those in sight, so dragging there scrolls down; one above the top margin
// counts as the first line in sight.
int CVueLignes::LigneSous(int y) const {
    const int n = m_Lignes ? m_Lignes->Nombre() : 0;
    const int ligne = verticalScrollBar()->value() + std::max(0, y - kMarge) / HauteurLigne();
    return std::clamp(ligne, 0, std::max(0, n - 1));
}

double CVueLignes::Largeur(const QString& texte) const {
    const QFontMetricsF mesure(font());
    double x = 0;
    qsizetype debut = 0;
    while (true) {
        const qsizetype tab = texte.indexOf('\t', debut);
        x += mesure.horizontalAdvance(texte.mid(debut, tab < 0 ? -1 : tab - debut));
        if (tab < 0) return x;
        // Goes to the next stop strictly after `x`: 75 leads to 80, but 80 leads to 160, so a tab
        // has a width even on a stop.
        x = (std::floor(x / kTabulation) + 1) * kTabulation;
        debut = tab + 1;
    }
}

void CVueLignes::MettreAJourBarres() {
    const int n = m_Lignes ? m_Lignes->Nombre() : 0;
    const int visibles = LignesVisibles();
    // 100 lines with 20 in sight give a maximum of 80, which leaves the last screen full.
    verticalScrollBar()->setRange(0, std::max(0, n - visibles));
    verticalScrollBar()->setPageStep(visibles);
    verticalScrollBar()->setSingleStep(1);
    const int largeur = static_cast<int>(std::ceil(m_Largeur)) + 2 * kMarge;
    horizontalScrollBar()->setRange(0, std::max(0, largeur - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(20);
}

void CVueLignes::paintEvent(QPaintEvent*) {
    QPainter peintre(viewport());
    if (!m_Lignes) return;
    const int hauteur = HauteurLigne();
    const int premiere = verticalScrollBar()->value();
    // One line more than fits whole, for the one cut by the bottom edge.
    const int derniere = std::min(m_Lignes->Nombre(), premiere + LignesVisibles() + 1);
    const int dx = horizontalScrollBar()->value();
    // The anchor may lie after the current line when the selection was extended upwards.
    const int bas = std::min(m_Ancre, m_Courant), haut = std::max(m_Ancre, m_Courant);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(kTabulation);
    // Kept to touch the bars only when this painting met a wider line; `m_Largeur` never shrinks
    // here, so repainting the same lines changes nothing.
    const double largeurAvant = m_Largeur;
    for (int i = premiere; i < derniere; ++i) {
        const QString texte = VersQ(m_Lignes->Ligne(i));
        const QRect rangee(0, kMarge + (i - premiere) * hauteur, viewport()->width(), hauteur);
        const bool choisie = m_Ancre >= 0 && i >= bas && i <= haut;
        if (choisie) peintre.fillRect(rangee, palette().brush(QPalette::Highlight));
        peintre.setPen(palette().color(choisie ? QPalette::HighlightedText : QPalette::Text));
        const double largeur = Largeur(texte);
        m_Largeur = std::max(m_Largeur, largeur);
        peintre.drawText(QRectF(kMarge - dx, rangee.top(), largeur + kTabulation, hauteur), texte, option);
    }
    // The horizontal bar follows the widest line seen.
    if (m_Largeur != largeurAvant) MettreAJourBarres();
}

void CVueLignes::resizeEvent(QResizeEvent* evenement) {
    QAbstractScrollArea::resizeEvent(evenement);
    // The height sets how many lines are in sight and the width how far to scroll sideways, so
    // both ranges depend on the size.
    MettreAJourBarres();
}

void CVueLignes::changeEvent(QEvent* evenement) {
    QAbstractScrollArea::changeEvent(evenement);
    if (evenement->type() == QEvent::FontChange) {
        // Widths measured in the old font no longer hold; the next painting measures again.
        m_Largeur = 0;
        MettreAJourBarres();
    }
}

// Callers may pass an index out of range, such as -1 from the Up key on the first line: it is
// clamped here. Extending without a selection starts one at that line.
void CVueLignes::Selectionner(int ligne, bool etendre) {
    if (!m_Lignes || m_Lignes->Nombre() == 0) return;
    ligne = std::clamp(ligne, 0, m_Lignes->Nombre() - 1);
    if (!etendre || m_Ancre < 0) m_Ancre = ligne;
    m_Courant = ligne;
    // Keep the current line in sight.
    QScrollBar* barre = verticalScrollBar();
    if (ligne < barre->value()) barre->setValue(ligne);
    else if (ligne >= barre->value() + LignesVisibles()) barre->setValue(ligne - LignesVisibles() + 1);
    viewport()->update();
}

void CVueLignes::mousePressEvent(QMouseEvent* evenement) {
    if (evenement->button() != Qt::LeftButton) return;
    Selectionner(LigneSous(evenement->position().toPoint().y()), evenement->modifiers() & Qt::ShiftModifier);
}

void CVueLignes::mouseMoveEvent(QMouseEvent* evenement) {
    // A move is not caused by a button, so the held ones are tested instead.
    if (evenement->buttons() & Qt::LeftButton) Selectionner(LigneSous(evenement->position().toPoint().y()), true);
}

void CVueLignes::keyPressEvent(QKeyEvent* evenement) {
    if (evenement == QKeySequence::SelectAll) return selectAll();
    if (evenement == QKeySequence::Copy) {
        copy();
        return;
    }
    const bool etendre = evenement->modifiers() & Qt::ShiftModifier;
    const int courant = std::max(m_Courant, 0);
    const int n = m_Lignes ? m_Lignes->Nombre() : 0;
    switch (evenement->key()) {
    case Qt::Key_Up: return Selectionner(courant - 1, etendre);
    // Without a selection `courant` is already 0, and adding 1 would skip the first line.
    case Qt::Key_Down: return Selectionner(m_Courant < 0 ? 0 : courant + 1, etendre);
    case Qt::Key_PageUp: return Selectionner(courant - LignesVisibles(), etendre);
    case Qt::Key_PageDown: return Selectionner(courant + LignesVisibles(), etendre);
    case Qt::Key_Home:
        if (evenement->modifiers() & Qt::ControlModifier) return Selectionner(0, etendre);
        break;
    case Qt::Key_End:
        // In an empty table this passes -1, but Selectionner returns before clamping it.
        if (evenement->modifiers() & Qt::ControlModifier) return Selectionner(n - 1, etendre);
        break;
    default: break;
    }
    QAbstractScrollArea::keyPressEvent(evenement);
}

// Sets the ends directly instead of through Selectionner, so the view does not scroll to the last
// line.
void CVueLignes::selectAll() {
    if (!m_Lignes || m_Lignes->Nombre() == 0) return;
    m_Ancre = 0;
    m_Courant = m_Lignes->Nombre() - 1;
    viewport()->update();
}

void CVueLignes::ToutDeselectionner() {
    m_Ancre = m_Courant = -1;
    viewport()->update();
}

std::optional<QString> CVueLignes::TexteQ(const CLignesTableau& lignes, int debut, int fin, qsizetype limite) {
    debut = std::max(debut, 0);
    fin = std::min(fin, lignes.Nombre());
    QString texte;
    for (int i = debut; i < fin; ++i) {
        // Code page 1252 gives one UTF-16 unit a byte.
        const std::u16string ligne = Cp1252VersUtf16(lignes.Ligne(i));
        // Tested before appending, line feed included: with a limit of 5, "abc" then "de" would
        // make 3 + 1 + 2 = 6, and nothing is returned.
        if (texte.size() + (i > debut ? 1 : 0) + static_cast<qsizetype>(ligne.size()) > limite) return std::nullopt;
        if (i > debut) texte += u'\n';
        texte += QStringView(ligne);
    }
    return texte;
}

bool CVueLignes::copy() {
    if (!m_Lignes || m_Ancre < 0) return true;
    // `m_Courant` is part of the selection while `fin` is excluded, hence the + 1.
    const int debut = std::min(m_Ancre, m_Courant), fin = std::max(m_Ancre, m_Courant) + 1;
    // A selection whose rows alone are known to pass the bound is refused before any is made.
    std::optional<QString> texte;
    if (m_Lignes->LongueurMin(debut, fin) <= m_CopieMax) texte = TexteQ(*m_Lignes, debut, fin, m_CopieMax);
    // Empty after either refusal, by the least length or by the real one met in TexteQ; the
    // clipboard then keeps what it had.
    if (!texte) {
        // Megabytes of UTF-16, rounded up.
        const auto megaoctets = static_cast<int>((2 * m_CopieMax + (1 << 20) - 1) >> 20);
        TFormHalvane::Message(Texte("MSG_ERR_CopieTableau", megaoctets), {}, TypeMessage::Erreur);
        return false;
    }
    QApplication::clipboard()->setText(*texte);
    return true;
}

void CVueLignes::AllerAuDebut() {
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}
