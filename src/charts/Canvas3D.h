#pragma once
// The 3-D drawing panel of the result windows and of the report pictures. Callers draw lines,
// polygons, spheres and texts in the panel's 3-D coordinates (X to the right, Y downwards and Z
// into the depth, in pixels of the panel); the panel keeps them in a display list and replays
// it through its view options on every paint, so the same drawing goes to the screen and, at
// any size, into an image.
//
// Painting frames the drawing: the projected bounding box of everything drawn (texts included)
// is fitted into the surface with a small margin, then the zoom and the offsets apply about the
// surface's centre. Pen widths and text sizes are pixels of the size the drawing was made for;
// on a surface of another size they follow the surface.
//
// A paint handler connected to Paint() rebuilds the drawing each time the panel paints: the
// list is cleared, Paint() is emitted with TailleDessin() set to the surface being painted,
// and what the handler draws is shown. With no handler connected the list is kept as drawn.
// Message-loop thread only.
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QWidget>
#include <string>
#include <vector>

#include "charts/Canvas3DPoint.h"

class Canvas3D : public QWidget {
    Q_OBJECT

public:
    // Colours are Windows values 0x00BBGGRR; this one draws nothing.
    static constexpr int kCouleurAucune = 0x1FFFFFFF;

    using Point = Canvas3DPoint;

    // How the panel looks at its drawing; angles in degrees.
    struct OptionsVue {
        int Rotation = 0;             // about the vertical axis; 270 shows the right side
        int Elevation = 0;            // about the horizontal axis; 270 looks straight down
        int Zoom = 100;               // percent
        int Perspective = 0;          // percent; 0 is a parallel projection
        int DecalageHorizontal = 0;   // pixels
        int DecalageVertical = 0;     // pixels
        bool Orthogonal = false;      // oblique view: depth drawn along AngleOrthogonal, no rotation
        int AngleOrthogonal = 45;
        bool operator==(const OptionsVue&) const = default;
    };

    // Pen styles (Windows values): 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none.
    struct Stylo {
        int Couleur = 0;
        int Largeur = 1;              // pixels; 0 draws as 1
        int Style = 0;
        bool operator==(const Stylo&) const = default;
    };

    // Text alignment, Windows flags: horizontal 0 left, 2 right, 6 centre; vertical 0 top,
    // 8 bottom, 24 baseline. The anchor is the projected point.
    static constexpr int kAlignDroite = 2, kAlignCentre = 6, kAlignBas = 8, kAlignLigneDeBase = 24;

    // One element of the display list, as it was drawn.
    struct Primitive {
        enum class Genre { Ligne, Polyligne, Polygone, Texte, Sphere };
        Genre genre = Genre::Ligne;
        std::vector<Point> points;    // line: its two ends; text and sphere: the anchor, the centre
        Stylo stylo;
        int brosse = kCouleurAucune;  // fill of polygons and spheres
        double rayon = 0;             // sphere
        std::string texte;            // code page 1252
        int taillePolice = 10;        // points
        int alignement = 0;
    };

    explicit Canvas3D(QWidget* parent = nullptr);

    const OptionsVue& View3DOptions() const { return m_Vue; }
    void SetView3DOptions(const OptionsVue& vue);

    // Drawing state for the primitives that follow.
    void SetStylo(int couleur, int largeur, int style);
    void SetBrosse(int couleur);
    void SetPolice(int taillePoints, int alignement);

    void Ligne(Point a, Point b);
    void Polyligne(const std::vector<Point>& points);
    void Polygone(const std::vector<Point>& points);   // closed, filled with the brush
    void Texte(Point ancre, const std::string& texte);
    void Sphere(Point centre, double rayon);            // a disc of the projected radius
    void Effacer();

    const std::vector<Primitive>& Primitives() const { return m_Primitives; }

    // The size the drawing is being made for: the surface during a paint, the panel otherwise.
    QSize TailleDessin() const;

    // Where a point lands on a panel of TailleDessin() before the panel frames its drawing:
    // the view turns about (width / 2, height / 2, 0), then zoom and offsets apply. Callers
    // fit their own scale against it.
    QPoint Calculate3DPosition(Point p) const;

    // The drawing on a white image of that size; a null image when a side is not positive.
    QImage RendreImage(int largeur, int hauteur);

    // The Qt colour of a Windows value (the high byte is ignored); false for "none".
    static bool CouleurQt(int couleur, QColor& qt);

signals:
    void Paint();

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    void Ajouter(Primitive primitive);
    void Peindre(QPainter& peintre, QSize surface);

    OptionsVue m_Vue;
    Stylo m_Stylo;
    int m_Brosse = kCouleurAucune;
    int m_TaillePolice = 10;
    int m_Alignement = 0;
    std::vector<Primitive> m_Primitives;
    QSize m_TailleReference;          // the size the list was drawn for
    QSize m_SurfaceEnCours;           // valid while painting
};
