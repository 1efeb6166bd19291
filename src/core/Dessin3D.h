#pragma once
// Drawing the model on a 3-D panel (Canvas3D) for the building pictures of the result windows
// and of the report. A paint handler first calls InitialiserCanvas3D with its panel, the
// picture's size and the extents of what it shows; the entities then draw through the line,
// polygon, sphere, text and axis operations below, which turn model points (metres) into panel
// coordinates that fit the picture. The state is one for the process: one picture is drawn at
// a time, on the message-loop thread, on the panel passed last.
#include <concepts>
#include <string>
#include <vector>

#include "charts/Canvas3DPoint.h"

class Canvas3D;

// A model point in metres. Any point type with public x, y and z (CPoint3D) converts to it, so
// the model passes its own points.
struct CPointModele3D {
    double x = 0, y = 0, z = 0;
    constexpr CPointModele3D() = default;
    constexpr CPointModele3D(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    template <typename P>
        requires(!std::same_as<P, CPointModele3D>) && requires(const P& p) {
            { p.x } -> std::convertible_to<double>;
            { p.y } -> std::convertible_to<double>;
            { p.z } -> std::convertible_to<double>;
        }
    constexpr CPointModele3D(const P& p) : x(p.x), y(p.y), z(p.z) {}
};

// Views of a flat picture, read from the panel's angles.
constexpr int kVue3DCote = 0;     // rotation 270, elevation 0: Y and Z extents
constexpr int kVue3DFace = 1;     // rotation 0, elevation 0: X and Z extents
constexpr int kVue3DDessus = 2;   // rotation 0, elevation 270: X and Y extents

struct CEtatDessin3D {
    Canvas3D* Canvas = nullptr;
    int Hauteur = 0, Largeur = 0;          // H and W, pixels
    double L1 = 0, L2 = 0, L3 = 0;         // extents; L3 = 0 for a flat view
    int Vue = kVue3DCote;                  // kept when the panel's angles are none of the three
    double Echelle = 0;                    // S, pixels per metre
    double UniteTexte = 0;                 // U = max(W, H) / 1000
    int AlignementTexte = 0;               // Windows flags: 0 left, 2 right
    int TailleTexte = 10;
    int CouleurStylo = 0xFF0000;           // 0x00BBGGRR
    int LargeurStylo = 2;
    int StyleStylo = 0;                    // 0 solid, 2 dotted
};
const CEtatDessin3D& EtatDessin3D();

// Stores the panel, the picture's height and width and the extents; reads the view from the
// panel's angles; fits the scale; U = max(W, H) x 0.001; text (0, 10); pen (0xFF0000, 2, 0).
void InitialiserCanvas3D(Canvas3D* canvas, int hauteur, int largeur, double l1, double l2, double l3);
// The largest scale, from 100 % down to 1 % of min(W, H) / max(L1, L2, L3) by steps of 1 %, at
// which the picture's test corners land inside the panel; 1 % when none does. A picture with no
// extent or no size gets the scale 0.
void AjusterEchelle3D();

void SetTexte3D(int alignement, int taille);
void SetStylo3D(int couleur, int largeur, int style);

// Panel coordinates of a model point, not yet truncated; (0, 0, 0) in a flat picture whose
// view is none of the three.
Canvas3DPoint ProjeterPoint3D(const CPointModele3D& point);

// Operations that draw: with no panel they draw nothing. Panel coordinates are truncated
// toward zero, as whole pixels.
void TracerLigne3D(const CPointModele3D& p1, const CPointModele3D& p2);
// The closed outline, segment by segment; nothing under 2 points (2 points: the segment twice).
void TracerPolygone3D(const std::vector<CPointModele3D>& points);
template <typename P>
    requires(!std::same_as<P, CPointModele3D>) && std::convertible_to<const P&, CPointModele3D>
void TracerPolygone3D(const std::vector<P>& points) {
    TracerPolygone3D(std::vector<CPointModele3D>(points.begin(), points.end()));
}
// The horizontal circle of that diameter as 12 segments; with plein, a wire sphere of three
// great circles and six small ones.
void TracerSphere3D(const CPointModele3D& centre, double diametre, bool plein);
// The text (code page 1252) at the point, at the text state's alignment and size x U.
void EcrireTexte3D(const CPointModele3D& point, const std::string& texte);
// The building's axes with arrows, names and graduations, sized from the picture's extents.
void TracerAxes3D(double lx, double ly, double lz);
