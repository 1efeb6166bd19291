#pragma once
// A read-only view of a text table's lines: it paints only the lines in sight, each asked of
// the table when painted, tabs at the text box's stops; whole lines are selected with the mouse
// or the keys and copied. Its memory does not grow with the table.
#include <QAbstractScrollArea>
#include <QString>
#include <optional>

class CLignesTableau;

class CVueLignes : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CVueLignes(QWidget* parent = nullptr);

    // The lines shown; they belong to the caller and outlive the view. Call Actualiser after a change.
    void DefinirLignes(const CLignesTableau* lignes);
    void Actualiser();

    void selectAll();
    void ToutDeselectionner();
    // The longest text copied, in characters: 256 MB as the clipboard holds it (UTF-16).
    static constexpr qsizetype kCopieMax = qsizetype{128} << 20;
    // Copies the selection to the clipboard, its text built once, straight from the rows; nothing
    // when nothing is selected. A selection longer than the bound is not copied: the user is told
    // ("MSG_ERR_CopieTableau") and false returned, instead of the memory running out. When the
    // rows' least lengths (CLignesTableau::LongueurMin) already pass the bound, no row is made.
    bool copy();
    // A smaller bound than kCopieMax, for tests.
    void DefinirCopieMax(qsizetype caracteres) { m_CopieMax = caracteres; }
    // The lines from `debut` to `fin` (excluded) joined by "\n", as the clipboard takes them;
    // nothing as soon as the text passes `limite` characters, so it never grows beyond that.
    static std::optional<QString> TexteQ(const CLignesTableau& lignes, int debut, int fin, qsizetype limite);
    // Shows the first line.
    void AllerAuDebut();

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseMoveEvent(QMouseEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;

private:
    int HauteurLigne() const;
    int LignesVisibles() const;
    int LigneSous(int y) const;
    // The width of a line with its tabs at the stops.
    double Largeur(const QString& texte) const;
    void MettreAJourBarres();
    void Selectionner(int ligne, bool etendre);

    const CLignesTableau* m_Lignes = nullptr;
    int m_Ancre = -1, m_Courant = -1;        // the selection's ends; none while m_Ancre < 0
    double m_Largeur = 0;                    // the widest line painted so far
    qsizetype m_CopieMax = kCopieMax;
};
