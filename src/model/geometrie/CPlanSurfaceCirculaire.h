#pragma once
// The circular included surface: a disc of radius R centred at (X, Y) in the local frame of its
// support plane. It never counts in an acoustic project. Its vertex list holds three defining
// points (the centre and the two radius points along the local axes), not the outline: the
// outline is a polygon of kNbPointsCercle points computed from them whenever the surface is
// drawn or tested. So the plane operations that work on the vertex list (bounding box, area) see
// the triangle of the three points.
#include <vector>

#include "model/geometrie/CPlanSurface.h"

class CPlanSurfaceCirculaire : public CPlanSurface {
public:
    // Points of the outline drawn and tested (steps of 18 degrees).
    static constexpr int kNbPointsCercle = 20;

    // Three vertices at the origin, R = 0.
    CPlanSurfaceCirculaire();
    // The surface copy, then R; the vertices rebuilt.
    CPlanSurfaceCirculaire(const CPlanSurfaceCirculaire& autre);

    // The record: name, surface part, R, plane part.
    int Ecrire(FILE* fichier) override;
    // Reads what Ecrire writes after the name and rebuilds the vertices. 1, or -1 for a
    // malformed record or an unknown support.
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_PLAN_SURFACE_CIRCULAIRE; }
    // False in an acoustic project (domain 1), true otherwise.
    bool EstCalculable() const override;

    // Direct: centre, centre + R X, centre + R Y; inverse swaps the two radius points. 1.
    int CalculerSommets() override;
    // The defining points pass the surface test and every outline point lies in the support.
    bool EstSurPlanSupport() const override;
    // (X - R, Y - R).
    void CoinMin2D(double& x, double& y) const override;
    // The surface transformation, then R = |vertex 1 - vertex 0|; the vertices rebuilt.
    void Transformer(const double M[9], const double T[3], CPoint3D pivot) override;
    std::unique_ptr<CEntiteGraphique> Cloner() const override;
    // The square of side 2R around the disc, its sides along the local axes; -1 without the
    // three vertices.
    int GetRectangleRepere(CCoinsPlan& coins) const override;
    // The middle of the cell lies strictly within R of the centre.
    bool ContientCellule(const CCoinsPlan& coins) const override;

    // Drawing with the outline instead of the vertex list.
    int Dessiner() override;
    int Dessiner3D() const override;
    int Dessiner3DSelection() const override;
    int DessinerSerie2D() const override;

    // Fills the points in place: point i = origin + (X + R cos 2pi i/N) X + (Y + R sin 2pi i/N) Y,
    // turning from X towards Y whatever the orientation. 1.
    int CalculerCercle(std::vector<CPoint3D>& points) const;

    double GetRayon() const { return m_Rayon; }
    // Does not rebuild the vertices.
    void SetRayon(double rayon) { m_Rayon = rayon; }

private:
    std::vector<CPoint3D> Contour() const;

    double m_Rayon = 0;
};
