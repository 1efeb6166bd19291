#pragma once
// The base of the surfaces included in a plane: a flat patch lying on a support plane (a room
// plane of the building, a screen, or a face of an obstacle volume) that is itself a full plane
// of the model, with its own vertices and face property links. A surface is given by a position
// X, Y in a local frame of its support plus the dimensions of its shape; its vertices are always
// derived from these by the shape's CalculerSommets, which the owner calls after every change of
// X, Y, a dimension or the frame (the setters here never rebuild the vertices).
//
// The support is not owned. The project's list of included surfaces owns the surface; a screen
// or a volume that carries it keeps a non-owning reference, a room plane keeps none.
#include <cstdint>

#include "model/geometrie/CPlan.h"

class CGroupeVolume;

// The local frame of a support plane in which surfaces, windows and profiles are placed: origin
// at a corner of the support's reference rectangle, unit X and Y directions along its two
// adjacent sides, and the orientation code: 1 direct, any other value (2) inverse.
struct RepereLocal {
    static constexpr std::uint8_t kDirect = 1;
    static constexpr std::uint8_t kInverse = 2;

    std::uint8_t Orientation = kDirect;
    double DirectionX[3] = {0, 0, 0};
    double DirectionY[3] = {0, 0, 0};
    CPoint3D Origine;

    bool EstDirect() const { return Orientation == kDirect; }
};

// The entity's kind is not 19 (not a room plane); true for null.
bool EstPasPlanDuLocal(const CEntite* entite);

class CPlanSurface : public CPlan {
public:
    // Distance of the surface off the plane of its frame, along the support's normal; shared by
    // every shape. The points lie in the plane of the frame.
    static constexpr double kDecalageSurface = 0.0;

    // No support, X = Y = 0, orientation 1, origin (0, 0, 0), both directions (0, 0, 0).
    CPlanSurface() = default;
    // The plane copy, then the same support, X, Y and frame. Not added to the support's list.
    CPlanSurface(const CPlanSurface& autre) = default;

    // --- Record part common to every shape: support name, frame origin, X direction,
    // Y direction, orientation, X, Y. Each shape writes and reads its whole record around it.
    int Ecrire(FILE* fichier) override;
    // Resolves the support through the current project; a screen support, or the volume whose
    // face is the support ("pl" + volume number x 10 + face 1..6), gets the surface in its list
    // of included surfaces. -1 (surface untouched) for a malformed field, an orientation
    // outside 0..255, or a support name that resolves to no plane of the project. A surface
    // without support writes an empty name, which reads back as "no support".
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_PLAN_SURFACE; }

    // --- The operations the shapes supply or refine
    // Rebuilds the vertex list from the frame, X, Y and the shape's dimensions; 1.
    virtual int CalculerSommets() = 0;
    // The surface lies in the plane of its support and inside its outline. False without support.
    virtual bool EstSurPlanSupport() const;
    // X += dx, Y += dy, then CalculerSommets.
    virtual int Translater2D(double dx, double dy);
    // The smallest local coordinates of the shape: (X, Y) here.
    virtual void CoinMin2D(double& x, double& y) const;
    // The support plane is one of the volume's faces (by identity). False without support.
    virtual bool EstSurFaceDeVolume(const CGroupeVolume* volume) const;

    // --- Drawing: the vertex polygon on "L_SURFACE" with a label at vertex 0 when the surface
    // counts in the calculation, on "L_SURFACE_NC" without label otherwise; dark red (128) or
    // red (255) on the 3-D canvas and in the map series.
    int Dessiner() override;
    int Dessiner3D() const override;
    int DessinerSerie2D() const override;

    // The support's answers; interior without support.
    bool EstExterieur() const override;
    bool EstInterieur() const override;
    // True when `autre` is the support plane.
    bool DependDe(const CEntiteGraphique* autre, int* position) const override;
    // Moves the vertices and the frame origin, turns the directions by M alone, and takes X and Y
    // from the moved vertex 0. The shapes then derive their dimensions and rebuild the vertices.
    void Transformer(const double M[9], const double T[3], CPoint3D pivot) override;

    // --- Fields
    double GetX() const { return m_X; }
    double GetY() const { return m_Y; }
    void SetX(double x) { m_X = x; }
    void SetY(double y) { m_Y = y; }
    CPlan* GetPlanSupport() const { return m_PlanSupport; }
    void SetPlanSupport(CPlan* support) { m_PlanSupport = support; }
    std::uint8_t GetOrientationRepere() const { return m_Repere.Orientation; }
    void SetOrientationRepere(std::uint8_t orientation) { m_Repere.Orientation = orientation; }
    void GetDirectionX(double& x, double& y, double& z) const;
    void GetDirectionY(double& x, double& y, double& z) const;
    // Store the vector divided by its length; a zero vector is stored as (0, 0, 0).
    void SetDirectionX(double x, double y, double z);
    void SetDirectionY(double x, double y, double z);
    // Both directions as a record reader gives them (DirectionLue), stored as they are.
    void SetDirectionsLues(const CPoint3D& x, const CPoint3D& y);
    void GetOrigineRepere(CPoint3D& origine) const { origine = m_Repere.Origine; }
    void SetOrigineRepere(CPoint3D origine) { m_Repere.Origine = origine; }
    const RepereLocal& GetRepereLocal() const { return m_Repere; }
    // The whole frame at once; the directions are normalised as by their setters.
    void SetRepereLocal(const RepereLocal& repere);

    // The support is not a room plane, so both faces of the surface are exposed.
    bool EstSurPlanNonLocal() const { return EstPasPlanDuLocal(m_PlanSupport); }

    // The point at local coordinates (u, v): origin + u X + v Y + kDecalageSurface n, n the unit
    // normal of the support's equation, reversed for the inverse orientation (no offset term
    // without a support or with a support that has no equation).
    CPoint3D PointLocal(double u, double v) const;

protected:
    // The record part common to the shapes, read without touching the surface: the caller
    // commits it (Appliquer) only once its whole record has read, so that a refused record never
    // leaves the surface in a screen's list.
    struct PartieSurface {
        CPlan* PlanSupport = nullptr;
        double X = 0, Y = 0;
        RepereLocal Repere;
    };
    // 1, or -1 for a malformed field, an orientation outside 0..255, or a support name that
    // resolves to no plane of the current project. An empty name reads as "no support".
    static int LirePartieSurface(FILE* fichier, PartieSurface& partie);
    // Takes the part; a screen support, or the volume of a face support, gets the surface
    // appended to its list.
    void Appliquer(const PartieSurface& partie);

    // The surface's plane is the support's: unit normals equal or opposite and the same distance
    // from the origin, within kToleranceSupport.
    bool EquationSurPlanSupport() const;
    // Every point lies in the support's outline in each projection where the support has an area.
    bool PointsDansSupport(const std::vector<CPoint3D>& points) const;
    // After the main drawing entity was made: its layer, its label, and its addition.
    void PlacerDessin();
    // Colour 128 when the surface counts, 255 otherwise, then the outline.
    void Dessiner3DContour(const std::vector<CPoint3D>& contour) const;
    void DessinerSerie2DContour(const std::vector<CPoint3D>& contour) const;

private:
    CPlan* m_PlanSupport = nullptr;
    double m_X = 0, m_Y = 0;
    RepereLocal m_Repere;
};
