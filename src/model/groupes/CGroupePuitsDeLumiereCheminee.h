#pragma once
// The chimney skylight: a shaft of four walls joining the opening in a room plane to a far end
// inside the building, glazed on the other side of the opening, either flat in the opening or as
// a glazed band (four glazed sides of a given height along n, under a glazed top).
//
// On a roof plane the far end is the horizontal rectangle at height `hauteur` under the opening;
// on any other room plane it is the opening moved by `hauteur` against n. With S the far-end
// points and B = V + band height x n, the nine faces are:
//   0 wall S1 S0 V0 V1     3 wall S1 V1 V2 S2      6 band side V0 V3 B3 B0
//   1 wall S0 S3 V3 V0     4 top  B0 B3 B2 B1      7 band side V2 B2 B3 V3
//   2 wall S2 V2 V3 S3     5 band side V1 V0 B0 B1 8 band side V1 B1 B2 V2
// Without a band (height exactly 0) the top is the opening itself, faces 5 to 8 have no area and
// only face 4 counts as glazed.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "model/groupes/CGroupePuitsDeLumiere.h"

inline constexpr int kNbFacesPuitsCheminee = 9;

// 9, and 4 walls: the dialogs size their per-face lists with them.
int NombreFacesPuitsCheminee();
int NombreParoisPuitsCheminee();
// The UI text of face i's label; "????" outside 0..8.
void LibelleFacePuitsCheminee(int face, std::string& libelle);
void LibelleFaceInterieurePuitsCheminee(int face, std::string& libelle);
void LibelleFaceExterieurePuitsCheminee(int face, std::string& libelle);

class CGroupePuitsDeLumiereCheminee : public CGroupePuitsDeLumiere {
public:
    // Every number 0, no face yet, no highlight.
    CGroupePuitsDeLumiereCheminee();
    // The faces as they are, the opening, the heights and counts; no highlight.
    CGroupePuitsDeLumiereCheminee(const CGroupePuitsDeLumiereCheminee& autre);

    // Name, shared part, hauteur, band height, the four counts, 9, each face's plane part. 1.
    int Ecrire(FILE* fichier) override;
    // Reads what Ecrire writes after the name and builds the faces. -1 for a malformed field, an
    // unknown room plane, a negative source count or a face count other than 9.
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_GROUPE_PUITS_DE_LUMIERE_CHEMINEE; }
    bool EstCalculable() const override { return true; }

    // In a lighting project every face and the source grids; in an acoustic one the walls only.
    int Dessiner() override;
    int Dessiner3D() const override;
    int DessinerSerie2D() const override;
    // The skylight stands on its room plane (RepereDansPlanDuLocal) and the far end of its shaft
    // lies in the building.
    bool EstDansBatiment() const override;
    std::unique_ptr<CEntiteGraphique> Cloner() const override;

    void LibelleFace(int face, std::string& libelle) const override { LibelleFacePuitsCheminee(face, libelle); }
    int NombreFacesVitrees() const override { return AvecBandeau() ? 5 : 1; }
    int GetNbSourcesXFaceVitree(int j) const override { return j == 0 ? m_NbX : m_NbXBandeau; }
    int GetNbSourcesYFaceVitree(int j) const override { return j == 0 ? m_NbY : m_NbYBandeau; }
    int NombreSurfacesParois() const override { return kNbParois; }
    // Wall i turned the other way: its vertices 0, 3, 2, 1.
    void CopierSurfaceParoi(int i, CPlan* cible) const override;
    int NombreCotesParoi() const override { return 2; }
    int NombreSurfacesVitrees() const override { return NombreFacesVitrees(); }
    // Glazed face i as it is.
    void CopierSurfaceVitree(int i, CPlan* cible) const override;

    double GetHauteurPuits() const { return m_HauteurPuits; }
    void SetHauteurPuits(double hauteur) { m_HauteurPuits = hauteur; }
    double GetHauteurBandeau() const { return m_HauteurBandeau; }
    void SetHauteurBandeau(double hauteur) { m_HauteurBandeau = hauteur; }
    int GetNbSourcesX() const { return m_NbX; }
    void SetNbSourcesX(int n) { m_NbX = n; }
    int GetNbSourcesY() const { return m_NbY; }
    void SetNbSourcesY(int n) { m_NbY = n; }
    int GetNbSourcesXBandeau() const { return m_NbXBandeau; }
    void SetNbSourcesXBandeau(int n) { m_NbXBandeau = n; }
    int GetNbSourcesYBandeau() const { return m_NbYBandeau; }
    void SetNbSourcesYBandeau(int n) { m_NbYBandeau = n; }

protected:
    std::vector<std::unique_ptr<CPlan>> CreerFaces() override;
    void SegmentsGrilles(bool bords, std::vector<std::pair<CPoint3D, CPoint3D>>& segments) const override;

private:
    bool AvecBandeau() const { return m_HauteurBandeau != 0.0; }

    double m_HauteurPuits = 0, m_HauteurBandeau = 0;
    int m_NbX = 0, m_NbY = 0, m_NbXBandeau = 0, m_NbYBandeau = 0;
};
