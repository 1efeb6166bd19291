#pragma once
// The rectangular screen, the only screen the acoustic calculation takes. Besides its geometry
// it carries the acoustic choices the engine input reads: whether sound passes through each
// face, whether its edges diffract, and which of its four edges do.
//
// Vertices: V0 = p1, V1 = p2, V3 = p3 and V2 = p2 + (p3 - p1), so p1 is a corner and p2, p3 its
// two neighbours (a parallelogram when the sides are not perpendicular). Edge e runs from Ve to
// V(e+1) mod 4.
//
// Diffracting edges are shown by two magenta lines per flagged edge, one on each side of the
// screen; the screen owns those marks while they are drawn.
#include <array>

#include "model/geometrie/CPlanEcran.h"

class CPlanEcranRectangulaire : public CPlanEcran {
public:
    static constexpr int kNbAretes = 4;
    static constexpr const char* kCalqueAretes = "L_ECRAN_ARETE";
    // Drawing targets of DessinerAretesDiffractantes.
    static constexpr int kCibleCAO = 0;
    static constexpr int kCible3D = 1;
    static constexpr int kCibleSerie = 2;

    // 4 vertices at the origin, every flag false, no mark.
    CPlanEcranRectangulaire();
    // The corner p1 and its neighbours p2 and p3; vertices built, every flag false.
    CPlanEcranRectangulaire(const CPoint3D& p1, const CPoint3D& p2, const CPoint3D& p3);
    // The screen copy with its seven flags and rebuilt vertices; no mark, nothing attached.
    CPlanEcranRectangulaire(const CPlanEcranRectangulaire& autre);
    // Deletes the edge marks still in the drawing.
    ~CPlanEcranRectangulaire() override;

    // Record: name, p1, p2, p3, the plane part, then exterior flag, transmission of faces 0 and
    // 1, diffraction, edges 0 to 3, each "%d\t" as 0 or 1. 1.
    int Ecrire(FILE* fichier) override;
    // Flags missing at the end of an older record read false. 1, or -1 for a malformed record.
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_PLAN_ECRAN_RECTANGULAIRE; }
    // Outside an acoustic project always; in one, only with 4 vertices and at least 3 of the
    // six components of V1 - V0 and V3 - V0 zero (1e-5).
    bool EstCalculable() const override;
    int GetNbFaces() const override { return 2; }

    // --- Acoustic flags. Faces 0 and 1, edges 0 to 3; the setters store only (no redraw, the
    // project is not marked), and an argument outside its range is ignored (getters: false).
    void SetTransmissionFace(int face, bool transmission);
    bool GetTransmissionFace(int face) const;
    void SetDiffraction(bool diffraction) { m_Diffraction = diffraction; }
    bool GetDiffraction() const { return m_Diffraction; }
    void SetAreteDiffractante(int arete, bool diffractante);
    bool GetAreteDiffractante(int arete) const;
    // The number of edges flagged (0 to 4).
    int GetNbAretesDiffractantes() const;
    // The end vertices of edge 0 to 3; for another number the outputs are left as they were.
    void GetArete(int arete, CPoint3D& debut, CPoint3D& fin) const;

    // Vertices from the defining points. 1.
    int ConstruireSommets();

    // --- Drawing: the screen's own, then in an acoustic project the diffracting-edge marks.
    int Dessiner() override;
    int Dessiner3D() const override;
    int DessinerSerie2D() const override;
    // The screen's forgetting, then the edge marks are forgotten too.
    void OublierDessin() override;
    // Marks of the flagged edges on the target (kCibleCAO, kCible3D, kCibleSerie): each edge
    // shifted EchelleVue / 700 along face 0's normal, then the same shifted back. Target
    // kCibleCAO first deletes the marks drawn before. Nothing is drawn unless diffraction is on
    // and an edge is flagged. The edge picker passes the flags it edits to preview them. 1.
    int DessinerAretesDiffractantes(int cible, bool diffraction, const std::array<bool, kNbAretes>& aretes);
    // Mark of edge 0 to 3 in front of face 0 (cote 0) or behind it (cote 1); kCadAucun when none.
    CadHandle GetMarqueArete(int arete, int cote) const;

    // The defining points moved by CPoint3D::Transformer, vertices rebuilt, then the same
    // transformation on what stands on the screen.
    void Transformer(const double M[9], const double T[3], CPoint3D pivot) override;
    // The copy with clones of the attached surfaces and profiles, supported by it.
    std::unique_ptr<CEntiteGraphique> Cloner() const override;
    // V0 to V3. 1, or -1 (corners untouched) without four vertices.
    int GetRectangleRepere(CCoinsPlan& coins) const override;

private:
    // Per edge: the mark in front of face 0, then the one behind it.
    using MarquesAretes = std::array<std::array<CadHandle, 2>, kNbAretes>;

    void SupprimerMarques();
    // Draws the marks on the target; the CAD lines go into *marques.
    void TracerAretes(int cible, bool diffraction, const std::array<bool, kNbAretes>& aretes,
                      MarquesAretes* marques) const;

    std::array<bool, 2> m_TransmissionFace = {false, false};
    bool m_Diffraction = false;
    std::array<bool, kNbAretes> m_AretesDiffractantes = {false, false, false, false};
    MarquesAretes m_Marques = {};
};
