#pragma once
// The open cylinder: a tube-shaped screen without end caps, for lighting projects (in an
// acoustic project it never counts in the calculation). It has one face, and its vertex list
// is no outline: it holds copies of the three defining points, and every drawing, containment
// test and lighting display works on facets computed on demand from them.
//
// p1 is the centre of the bottom circle, p2 a point of that circle (radius |p2 - p1| and the
// direction of facet 0), p3 the centre of the top circle (axis H = p3 - p1). With
// U = (p2 - p1) / r and W = (H x U) / |H x U|, bottom ring point i of k is
// p1 + r cos(2 pi i / k) U + r sin(2 pi i / k) W, top ring point i is bottom point i + H, and
// facet i is the quadrilateral top i, top i+1, bottom i+1, bottom i (i+1 wrapping to 0).
#include <vector>

#include "model/geometrie/CPlanEcran.h"

class CPlanEcranCylindrique : public CPlanEcran {
public:
    // Facets of the drawings and of the containment tests.
    static constexpr int kNbFacettes = 20;

    // The screen base's 3 vertices at the origin.
    CPlanEcranCylindrique();
    // Bottom centre p1, bottom rim point p2, top centre p3; the vertices are the points.
    CPlanEcranCylindrique(const CPoint3D& p1, const CPoint3D& p2, const CPoint3D& p3);
    // The screen copy, vertices taken from the copied points; nothing attached.
    CPlanEcranCylindrique(const CPlanEcranCylindrique& autre);

    // Record: name, p1, p2, p3, the plane part, the exterior flag. 1.
    int Ecrire(FILE* fichier) override;
    // 1, or -1 for a malformed record.
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_PLAN_ECRAN_CYLINDRIQUE; }
    // False in an acoustic project, true otherwise.
    bool EstCalculable() const override;
    int GetNbFaces() const override { return 1; }

    // Vertices 0, 1, 2 become p1, p2, p3. 1.
    int ConstruireSommets();
    // Both rings of k points (see above); k, or 0 with empty rings for k <= 0. A rim point on
    // the axis (or on the centre) leaves the missing direction null, so the rings stay finite.
    int CalculerFacettes(std::vector<CPoint3D>& bas, std::vector<CPoint3D>& haut, int k) const;

    // --- Drawing, with kNbFacettes facets: both rings and the generator lines between them.
    // Into a block named after the entity, drawn by an insert on "L_ECRAN" with the name as a
    // label at the middle of p1 and p3, or on "L_ECRAN_NC" without label. Nothing without a
    // database. 1.
    int Dessiner() override;
    // Black, or red when the screen does not count, width 1. 1.
    int Dessiner3D() const override;
    // Black, width 2. 1.
    int Dessiner3DSelection() const override;
    // Into the line series, black or red. 1.
    int DessinerSerie2D() const override;
    // The tube has no face highlight: any face selects or deselects the whole entity.
    int Selectionner(int face) override;
    int Deselectionner(int face) override;

    // Both rings and every facet lie inside (EstDansBatiment) or wholly outside
    // (EstHorsBatiment) the project's building. Without a building: inside, not outside.
    bool EstDansBatiment() const override;
    bool EstHorsBatiment() const override;

    // The points moved by CPoint3D::Transformer, the vertices rebuilt, and the same move on
    // whatever stands on the tube.
    void Transformer(const double M[9], const double T[3], CPoint3D pivot) override;
    // The copy with clones of the attached surfaces and profiles, supported by it.
    std::unique_ptr<CEntiteGraphique> Cloner() const override;
    // The box of the eight corners p1 +- U +- W and the same plus H, with U = p2 - p1 and W
    // = H x U at the length of U. 1.
    int GetBoiteEnglobante(CPoint3D& min, CPoint3D& max) const override;
    // The tube unrolled: p2, p2 + 2 pi |U| N, that point + V, p2 + V, with U = p2 - p1,
    // V = p3 - p1 and N = -(U x V) / |U x V|. 1, or -1 (corners untouched) when U and V are
    // parallel or null.
    int GetRectangleRepere(CCoinsPlan& coins) const override;

    // --- Lighting, on NY facets (the columns of face 0's optical property).
    // The generator lines of facets 0 to NY - 2, each with NX rungs to the next one. 1; -1
    // (nothing drawn) without an optical property on face 0.
    int DessinerGrilleEclairement(int face) const override;
    // Colours the facets that face the current projection, for the face asked. -1 (nothing
    // drawn) when the grid of that lighting is missing or the daylight factor is asked; 1.
    int DessinerCartographie(int face, bool lisse, bool saisi, TypeEclairage type,
                             TypeAffichageEclairage affichage) override;
    // Colours the valid cells of grid column `facette`, rows 0 to lignes - 1 up the tube. 1.
    int DessinerCartographieFacette(int facette, const std::vector<CPoint3D>& bas, const std::vector<CPoint3D>& haut,
                                    int lignes, int face, bool lisse, bool saisi, TypeEclairage type,
                                    TypeAffichageEclairage affichage) const;
};
