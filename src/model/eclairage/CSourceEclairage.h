#pragma once
// A light source of a lighting project: a flat emitting surface, a disc or a rectangle, at a
// position, turned by three angles, with the luminous flux of its lamps and an emission law
// that is either Io.cos(theta) or the solid of a photometric volume of the project. The volume
// is pointed to, never owned; copies share it.
//
// Orientation: M = Rx(Rx) Ry(Ry) Rz(Rz), angles in degrees, turning the source first about Z,
// then Y, then X. The emitting surface spans u = M (1, 0, 0) and v = M (0, 1, 0); its normal is
// w = M (0, 0, 1). With all angles 0 it lies flat and is drawn emitting downward (along -w),
// upward when its orientation is inverted. The engine's source file uses the same axes.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "model/projet/CEntiteGraphique.h"
#include "model/geometrie/CPoint.h"

class CVolumePhotometrique;

class CSourceEclairage : public CEntiteGraphique {
public:
    // Source part of the record, after the name: "Libelle\tx\ty\tz\tRx\tRy\tRz\tFlux\tIoCos\t
    // InverseOrientation\tvolume\t", the volume as its entity name or " " when there is none.
    // The shapes add their dimensions and end the line. 1, or -1 on a write error.
    int Ecrire(FILE* fichier) override;
    // Reads the source part. 1, or -1 for a malformed record or a volume name that names no
    // photometric volume of the current project; a refused record changes nothing.
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_SOURCE_ECLAIRAGE; }
    // A source takes part in lighting projects only.
    bool EstCalculable() const override;

    // The base has no drawing of its own; 1.
    int Dessiner() override { return 1; }
    // The current project's building contains the position (margin 0); the shapes test their
    // outline instead. Without a project or a building: inside, as planes answer.
    bool EstDansBatiment() const override;
    // Moves the position only: a source whose group turns keeps its orientation in space.
    void Transformer(const double M[9], const double T[3], CPoint3D pivot) override;
    // The box of the four corners; 1, or -1 (outputs untouched) without corners.
    int GetBoiteEnglobante(CPoint3D& min, CPoint3D& max) const override;
    // The four corners of the source (of the square around a disc), in order around it; 1.
    virtual int CalculerSommets(std::array<CPoint3D, 4>& sommets) const = 0;
    // The outline on the 3-D canvas (canvas) or into the current chart line series; 1.
    virtual int DessinerContour(bool canvas) const = 0;

    int Dessiner3D() const override { return DessinerContour(true); }
    int DessinerSerie2D() const override { return DessinerContour(false); }

    // Setters store their argument unchanged; none redraws or marks the project modified.
    const std::string& GetLibelle() const { return m_Libelle; }
    void SetLibelle(const std::string& libelle) { m_Libelle = libelle; }
    const CPoint3D& GetPosition() const { return m_Position; }
    void SetPosition(double x, double y, double z) { m_Position = CPoint3D(x, y, z); }
    double GetX() const { return m_Position.x; }
    double GetY() const { return m_Position.y; }
    double GetZ() const { return m_Position.z; }
    // Degrees.
    double GetRx() const { return m_Rx; }
    void SetRx(double angle) { m_Rx = angle; }
    double GetRy() const { return m_Ry; }
    void SetRy(double angle) { m_Ry = angle; }
    double GetRz() const { return m_Rz; }
    void SetRz(double angle) { m_Rz = angle; }
    double GetFlux() const { return m_Flux; }
    void SetFlux(double flux) { m_Flux = flux; }
    // True: the Io.cos(theta) law (and, as the dialog keeps it, no volume).
    bool GetIoCos() const { return m_IoCos; }
    void SetIoCos(bool ioCos) { m_IoCos = ioCos; }
    bool GetInverseOrientation() const { return m_InverseOrientation; }
    void SetInverseOrientation(bool inverse) { m_InverseOrientation = inverse; }
    // The linked volume, or null.
    CVolumePhotometrique* GetVolumePhotometrique() const { return m_VolumePhotometrique; }
    void SetVolumePhotometrique(CVolumePhotometrique* volume) { m_VolumePhotometrique = volume; }

    // The axes u, v, w of the emitting surface (see above); the drawings and the engine's
    // source file both take them from here.
    void CalculerAxes(CPoint3D& u, CPoint3D& v, CPoint3D& w) const;

protected:
    CSourceEclairage() = default;
    // A copy shares the volume; it has number 0 and no drawing. Assigning keeps the target's
    // number and drawing.
    CSourceEclairage(const CSourceEclairage&) = default;
    CSourceEclairage& operator=(const CSourceEclairage&) = default;

    // P + s u + t v.
    CPoint3D PointSurface(const CPoint3D& u, const CPoint3D& v, double s, double t) const;
    // The end of the drawn normal arrow: P - longueur w, or P + longueur w when inverted.
    CPoint3D ExtremiteNormale(const CPoint3D& w, double longueur) const;
    // Builds the CAD drawing: the closed outline, the arrow from the position to `normale` and
    // the two cross lines, gathered into a block named after the source, drawn by one insert on
    // "L_SOURCE", with the name as label in the four views. Nothing without a drawing database.
    int DessinerCAO(const std::vector<CPoint3D>& contour, const CPoint3D& normale, const CPoint3D (&croix)[4]);
    // The same outline, arrow and cross lines in magenta on the canvas or into the series.
    void DessinerContourMagenta(bool canvas, const std::vector<CPoint3D>& contour, const CPoint3D& normale,
                                const CPoint3D (&croix)[4]) const;

private:
    std::string m_Libelle;
    CPoint3D m_Position;
    double m_Rx = 0, m_Ry = 0, m_Rz = 0;
    double m_Flux = 0;
    bool m_IoCos = false;
    bool m_InverseOrientation = false;
    CVolumePhotometrique* m_VolumePhotometrique = nullptr;
};

// A disc of radius Rayon.
class CSourceEclairageCirculaire : public CSourceEclairage {
public:
    CSourceEclairageCirculaire() = default;

    // The source part, "Rayon\t", "\n".
    int Ecrire(FILE* fichier) override;
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_SOURCE_ECLAIRAGE_CIRCULAIRE; }

    int Dessiner() override;
    int DessinerContour(bool canvas) const override;
    int CalculerSommets(std::array<CPoint3D, 4>& sommets) const override;
    std::unique_ptr<CEntiteGraphique> Cloner() const override;
    // The building contains the 20 points of the disc's rim, one every 18 degrees from u.
    bool EstDansBatiment() const override;

    double GetRayon() const { return m_Rayon; }
    void SetRayon(double rayon) { m_Rayon = rayon; }

private:
    // 16 points round the disc, one every 22.5 degrees from u.
    std::vector<CPoint3D> Contour(const CPoint3D& u, const CPoint3D& v) const;

    double m_Rayon = 0;
};

// A rectangle of length Longueur along u and width Largeur along v, centred on the position.
class CSourceEclairageRectangulaire : public CSourceEclairage {
public:
    CSourceEclairageRectangulaire() = default;

    // The source part, "Largeur\tLongueur\t", "\n".
    int Ecrire(FILE* fichier) override;
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_SOURCE_ECLAIRAGE_RECTANGULAIRE; }

    int Dessiner() override;
    int DessinerContour(bool canvas) const override;
    int CalculerSommets(std::array<CPoint3D, 4>& sommets) const override;
    std::unique_ptr<CEntiteGraphique> Cloner() const override;
    // The building contains the four corners.
    bool EstDansBatiment() const override;

    double GetLargeur() const { return m_Largeur; }
    void SetLargeur(double largeur) { m_Largeur = largeur; }
    double GetLongueur() const { return m_Longueur; }
    void SetLongueur(double longueur) { m_Longueur = longueur; }

private:
    double m_Largeur = 0;
    double m_Longueur = 0;
};
