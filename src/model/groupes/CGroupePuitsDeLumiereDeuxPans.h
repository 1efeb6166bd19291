#pragma once
// The two-slope skylight: over the opening, four walls of height `hauteur` along n, two of them
// ending in gables, covered by two glazed slopes meeting in a ridge along the opening's X
// direction, `h pans` above the wall tops. It counts in lighting projects only.
//
// With T = V + hauteur x n, Ra = (V0 + V3) / 2 + (hauteur + h pans) x n and
// Rb = (V1 + V2) / 2 + (hauteur + h pans) x n, the six faces are:
//   0 gable V0 V3 T3 Ra T0     2 gable V1 T1 Rb T2 V2     4 slope T3 T2 Rb Ra (glazed 0)
//   1 wall  V3 V2 T2 T3        3 wall  V0 T0 T1 V1        5 slope T0 Ra Rb T1 (glazed 1)
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "model/groupes/CGroupePuitsDeLumiere.h"

inline constexpr int kNbFacesPuitsDeuxPans = 6;

// 6: the dialogs size their per-face lists with it.
int NombreFacesPuitsDeuxPans();
// The UI text of face i's label; "????" outside 0..5.
void LibelleFacePuitsDeuxPans(int face, std::string& libelle);
void LibelleFaceInterieurePuitsDeuxPans(int face, std::string& libelle);
void LibelleFaceExterieurePuitsDeuxPans(int face, std::string& libelle);

class CGroupePuitsDeLumiereDeuxPans : public CGroupePuitsDeLumiere {
public:
    // Every number 0, no face yet, no highlight.
    CGroupePuitsDeLumiereDeuxPans();
    // The faces as they are, the opening, the heights and counts; no highlight.
    CGroupePuitsDeLumiereDeuxPans(const CGroupePuitsDeLumiereDeuxPans& autre);

    // Name, shared part, hauteur, h pans, NbX, NbY, 6, each face's plane part. 1.
    int Ecrire(FILE* fichier) override;
    // Reads what Ecrire writes after the name and builds the faces. -1 for a malformed field, an
    // unknown room plane, a negative source count or a face count other than 6.
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_GROUPE_PUITS_DE_LUMIERE_DEUX_PANS; }
    // False in an acoustic project.
    bool EstCalculable() const override;

    // Every face and the source grids of the slopes, in every domain.
    int Dessiner() override;
    int Dessiner3D() const override;
    int DessinerSerie2D() const override;
    // The opening lies in its room plane.
    bool EstDansBatiment() const override { return EstSurPlanSupport(); }
    std::unique_ptr<CEntiteGraphique> Cloner() const override;

    void LibelleFace(int face, std::string& libelle) const override { LibelleFacePuitsDeuxPans(face, libelle); }
    int NombreFacesVitrees() const override { return 2; }
    int GetNbSourcesXFaceVitree(int) const override { return m_NbX; }
    int GetNbSourcesYFaceVitree(int) const override { return m_NbY; }
    // The gables split into their rectangle and their triangle, walls turned the other way.
    int NombreSurfacesParois() const override { return 6; }
    void CopierSurfaceParoi(int i, CPlan* cible) const override;
    int NombreCotesParoi() const override { return 1; }
    // The same pieces facing out, then both slopes.
    int NombreSurfacesVitrees() const override { return 8; }
    void CopierSurfaceVitree(int i, CPlan* cible) const override;

    double GetHauteurPuits() const { return m_HauteurPuits; }
    void SetHauteurPuits(double hauteur) { m_HauteurPuits = hauteur; }
    double GetHauteurPans() const { return m_HauteurPans; }
    void SetHauteurPans(double hauteur) { m_HauteurPans = hauteur; }
    int GetNbSourcesX() const { return m_NbX; }
    void SetNbSourcesX(int n) { m_NbX = n; }
    int GetNbSourcesY() const { return m_NbY; }
    void SetNbSourcesY(int n) { m_NbY = n; }

protected:
    std::vector<std::unique_ptr<CPlan>> CreerFaces() override;
    void SegmentsGrilles(bool bords, std::vector<std::pair<CPoint3D, CPoint3D>>& segments) const override;

private:
    // The points V0..V3, T0..T3, Ra, Rb read back from the faces; false without faces.
    bool Points(CPoint3D v[4], CPoint3D t[4], CPoint3D& ra, CPoint3D& rb) const;
    // The target takes face f's geometry and links, then the given vertices.
    void CopierPiece(int f, const std::vector<CPoint3D>& sommets, CPlan* cible) const;

    double m_HauteurPuits = 0, m_HauteurPans = 0;
    int m_NbX = 0, m_NbY = 0;
};
