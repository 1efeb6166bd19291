#pragma once
// A colour-grid series: the raster of a map. Each cell is a point (X, value, Z) painted as the
// rectangle [X, X + cell width] x [Z, Z + cell height] in its own colour; a cell of colour "none"
// is not painted, and a cell of the default colour takes its value's colour in the palette.
// The same class serves as the scale of a map: its palette, a list of (up-to value, colour)
// entries from the highest class down, turns values into colours (CouleurPalette).
#include <string>
#include <vector>

#include "charts/SerieCommun.h"

struct CCelluleGrille {
    double X = 0, Valeur = 0, Z = 0;
    int Couleur = kSerieCouleurDefaut;
    std::string Libelle;                    // code page 1252
    bool operator==(const CCelluleGrille&) const = default;
};

struct CEntreePalette {
    double JusquA = 0;                      // the class holds the values up to this one
    int Couleur = 0;
    bool operator==(const CEntreePalette&) const = default;
};

class CSerieGrilleCouleur : public QCPAbstractPlottable {
    Q_OBJECT
public:
    // Explicite: the entries added with AjouterPalette. GrisInverse: built from the cells'
    // value range and the palette steps, black for the highest class, lighter greys below.
    enum class StylePalette { Explicite, GrisInverse };

    // The series belongs to the axes' chart, which deletes it. X runs along axeX, Z along axeZ.
    CSerieGrilleCouleur(QCPAxis* axeX, QCPAxis* axeZ);

    // Cells, numbered in the order they were added.
    void AjouterXYZ(double x, double valeur, double z, const std::string& libelle = {},
                    int couleur = kSerieCouleurDefaut);
    void Vider();
    int NombrePoints() const { return static_cast<int>(m_Cellules.size()); }
    const std::vector<CCelluleGrille>& Cellules() const { return m_Cellules; }
    // An index outside the cells changes nothing.
    void DefinirCouleurCellule(int indice, int couleur);
    void DefinirValeur(int indice, double valeur);
    // Until both are above 0 no cell is painted.
    void DefinirTailleCellule(double largeur, double hauteur);
    double LargeurCellule() const { return m_LargeurCellule; }
    double HauteurCellule() const { return m_HauteurCellule; }

    // Palette.
    void ViderPalette() { m_Palette.clear(); }
    void AjouterPalette(double jusqua, int couleur) { m_Palette.push_back({jusqua, couleur}); }
    std::vector<CEntreePalette> Palette() const;
    void DefinirStylePalette(StylePalette style) { m_Style = style; }
    StylePalette Style() const { return m_Style; }
    // Number of classes of a built palette; below 1 counts as 1.
    void DefinirPasPalette(int pas) { m_PasPalette = pas; }
    int PasPalette() const { return m_PasPalette; }
    // The colours of the highest, middle and lowest values, for whoever builds the palette; a
    // middle colour kSerieCouleurAucune means a two-colour range.
    void DefinirCouleursPlage(int debut, int milieu, int fin);
    int CouleurDebut() const { return m_CouleurDebut; }
    int CouleurMilieu() const { return m_CouleurMilieu; }
    int CouleurFin() const { return m_CouleurFin; }
    // The colour of the class holding the value: the entry with the smallest up-to value not
    // below it, the highest class above every entry. "None" for NaN or an empty palette.
    int CouleurPalette(double valeur) const;

    double selectTest(const QPointF& pos, bool seulementSelectionnable, QVariant* details = nullptr) const override;
    QCPRange getKeyRange(bool& trouve, QCP::SignDomain domaine = QCP::sdBoth) const override;
    QCPRange getValueRange(bool& trouve, QCP::SignDomain domaine = QCP::sdBoth,
                           const QCPRange& dansCles = QCPRange()) const override;

protected:
    void draw(QCPPainter* peintre) override;
    void drawLegendIcon(QCPPainter* peintre, const QRectF& rect) const override;

private:
    static int ChercherCouleur(const std::vector<CEntreePalette>& palette, double valeur);
    // The colour a cell is painted in, or "none".
    static int CouleurCellule(const CCelluleGrille& c, const std::vector<CEntreePalette>& palette);
    QRectF RectangleCellule(const CCelluleGrille& c) const;    // in pixels, edges on whole pixels

    std::vector<CCelluleGrille> m_Cellules;
    double m_LargeurCellule = 0, m_HauteurCellule = 0;
    std::vector<CEntreePalette> m_Palette;
    StylePalette m_Style = StylePalette::Explicite;
    int m_PasPalette = 25;
    int m_CouleurDebut = 0x0000FF, m_CouleurMilieu = kSerieCouleurAucune, m_CouleurFin = 0xFF0000;
};
