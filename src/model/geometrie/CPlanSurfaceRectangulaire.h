#pragma once
// The rectangular included surface: an L x H rectangle placed at (X, Y) in the local frame of its
// support plane. The only included surface that can count in an acoustic project and let sound
// through (the transmission flag the engine input reads). The window of the lighting model
// derives from it; a window record of a project or group file is read back as a plain
// rectangular surface with LireFenetre.
#include "model/geometrie/CPlanSurface.h"

class CPlanSurfaceRectangulaire : public CPlanSurface {
public:
    // Four vertices at the origin, L = H = 0, no transmission.
    CPlanSurfaceRectangulaire();
    // The surface copy, then L, H and the transmission; the vertices rebuilt.
    CPlanSurfaceRectangulaire(const CPlanSurfaceRectangulaire& autre);

    // The record: name, surface part, L, H, plane part, transmission (0 or 1).
    int Ecrire(FILE* fichier) override;
    // Reads what Ecrire writes after the name; a record without the transmission field (older
    // files) reads as no transmission. 1, or -1 for a malformed record or an unknown support.
    int Lire(FILE* fichier) override;
    // Reads one window record after its name (surface part, L, H, the two natural-light source
    // counts, plane part, sun-shade depth, and the sun shade's plane part when the depth is not
    // 0) and keeps frame, position, size and face links; the counts and the sun shade are
    // dropped and the transmission stays false. 1, or -1 as Lire.
    int LireFenetre(FILE* fichier);
    TypeEntite GetTypeEntite() const override { return TYPE_PLAN_SURFACE_RECTANGULAIRE; }
    // True without support, otherwise the support's answer.
    bool EstCalculable() const override;

    // Direct: (X, Y), (X + L, Y), (X + L, Y + H), (X, Y + H); inverse swaps vertices 1 and 3. 1.
    int CalculerSommets() override;
    // The surface transformation, then L and H from the moved vertices; the vertices rebuilt.
    void Transformer(const double M[9], const double T[3], CPoint3D pivot) override;
    std::unique_ptr<CEntiteGraphique> Cloner() const override;
    // Its four vertices in vertex order; -1 (corners untouched) without four vertices.
    int GetRectangleRepere(CCoinsPlan& coins) const override;

    double GetLongueur() const { return m_Longueur; }
    double GetHauteur() const { return m_Hauteur; }
    // Neither setter rebuilds the vertices.
    void SetLongueur(double longueur) { m_Longueur = longueur; }
    void SetHauteur(double hauteur) { m_Hauteur = hauteur; }
    bool GetTransmission() const { return m_Transmission; }
    void SetTransmission(bool transmission) { m_Transmission = transmission; }

protected:
    // Every field of a window record after its name, read without touching any entity.
    struct ChampsFenetre {
        PartieSurface Partie;
        double Longueur = 0, Hauteur = 0;
        int NbSourcesX = 0, NbSourcesY = 0;
        CPlan Liens;                  // the window's face links
        double LongueurCasquette = 0;
        CPlan LiensCasquette;         // the sun shade's face links, when the depth is not 0
    };
    // 1, or -1 for a malformed field, an unknown support, a negative source count or a sun-shade
    // depth other than 0 that "%lf" writes as 0.
    static int LireChampsFenetre(FILE* fichier, ChampsFenetre& champs);
    // Takes the surface part, L, H and the face links of a window record; the vertices rebuilt.
    void AppliquerChampsFenetre(const ChampsFenetre& champs);

private:
    double m_Longueur = 0, m_Hauteur = 0;
    bool m_Transmission = false;
};
