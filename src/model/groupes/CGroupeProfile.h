#pragma once
// The base of the profiles: walls of flat facets raised from a curve drawn on a support plane (a
// room plane or a screen). A shape (circle, arc, polyline) gives its curve in 2-D in a local frame
// of the support: (u, v) lies at O + u X + v Y, O the group's origin. Each facet is a plain plane
// of four vertices raised from one segment of the curve by the height, along the support's normal
// (or against it for the inverse orientation).
//
// Facet orders, Bk the base points and Tk their raised copies:
//   order A: Bj, Bj+1, Tj+1, Tj        order B: Bj, Tj, Tj+1, Bj+1
// With the surface-orientation flag the four vertices are then reversed, which turns side 0 of
// every facet to the other side.
//
// The profile owns its facets (its members) and its kit entities; it refers to its support
// without owning it. Every rebuild deletes the facets and makes them anew, so the property links
// of the facets are set again by whoever rebuilds (RebatirFacettes keeps them).
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cad/CadTypes.h"
#include "model/groupes/CGroupe.h"
#include "model/geometrie/CPlan.h"
#include "model/geometrie/CPoint.h"
#include "model/projet/TypesProjet.h"

// The UI text of a profile side: "LIB_FaceProfileAvant" for 0, "LIB_FaceProfileArriere" for 1,
// "????" for any other value.
void LibelleFaceProfile(int face, std::string& libelle);

class CGroupeProfile : public CGroupe {
public:
    // Layers of the profiles and the base of their label layers.
    static constexpr const char* kCalqueProfile = "L_PROFILE";
    static constexpr const char* kCalqueProfileNonCalcule = "L_PROFILE_NC";
    static constexpr const char* kBaseLabelProfile = "L_LABEL_PROFILE";
    // Orientation codes of the local frame; any code other than kDirect acts as inverse.
    static constexpr std::uint8_t kDirect = 1;
    static constexpr std::uint8_t kInverse = 2;
    // Most facets a record may ask for; the dialogs offer at most 20.
    static constexpr int kNbFacettesMax = 10000;

    // Directions (0, 0, 0), no support, no facet, height 0, orientation 0, flag false.
    CGroupeProfile() = default;
    // Deletes the facets and the facet highlight.
    ~CGroupeProfile() override;

    // --- Record. The shapes write the whole line: name, this part, their own fields, the facet
    // properties, line end.
    // The group part, support name, X direction, Y direction, orientation, facet count, height,
    // surface-orientation flag. 1.
    int Ecrire(FILE* fichier) override;
    // Reads what Ecrire writes. The support is resolved in the current project but not attached:
    // the shape attaches the profile to a screen support (AttacherAuSupport) once its whole
    // record has been read. 1, or -1 for a malformed field, an orientation outside 0..255, a
    // facet count outside 1..kNbFacettesMax, or a support that is no plane of the project.
    int Lire(FILE* fichier) override;
    TypeEntite GetTypeEntite() const override { return TYPE_GROUPE_PROFILE; }
    // Always in a lighting project (or without a project); in an acoustic one when the support
    // is valid and so is every facet.
    bool EstCalculable() const override;

    // The acoustic then optical property of side 0 of facet 0, each as its entity name or "0";
    // "0\t0\t" without facets. 1.
    int EcrireProprietes(FILE* fichier) const;
    // Reads the two names; a name starting with '0' is none, a name the project does not hold as
    // a property of that kind is none. Each property kept goes on side 0 of every facet. 1, or -1
    // when a field is missing.
    int LireProprietes(FILE* fichier);

    // --- Drawing
    // Each facet's outline and the whole-profile highlight gathered in a block named after the
    // profile, inserted on "L_PROFILE" with the name as a label when valid, on "L_PROFILE_NC"
    // otherwise. Nothing without a database. 1.
    int Dessiner() override;
    // Cyan pen when valid, red otherwise, then every facet. 1.
    int Dessiner3D() const override;
    // The facets into the map's line series, cyan or red. 1.
    int DessinerSerie2D() const override;
    void OublierDessin() override;
    // -1 selects the whole profile. A facet index shows that facet's highlight on "L_SELECTION"
    // unless a highlight is already shown. 1 when done, 0 otherwise.
    int Selectionner(int face) override;
    // -1 deselects the whole profile; in every case the facet highlight is deleted. The base's
    // result for -1; otherwise 1 when a highlight was deleted, 0 when there was none.
    int Deselectionner(int face) override;
    // The support's answers (the drawable base's flag without a support).
    bool EstExterieur() const override;
    bool EstInterieur() const override;
    // Every facet lies in the building.
    bool EstDansBatiment() const override;
    // `autre` is the support plane.
    bool DependDe(const CEntiteGraphique* autre, int* position) const override;
    // Facets, origin and both directions through the transformation; the height becomes the
    // length of facet 0's raised edge. The shapes scale their 2-D points around this and rebuild.
    void Transformer(const double M[9], const double T[3], CPoint3D pivot) override;
    // Only the shapes make copies: null.
    std::unique_ptr<CEntiteGraphique> Cloner() const override { return nullptr; }

    // --- Operations of the profiles
    // Deletes the facets and builds them anew from the shape's curve. 1, or -1 (no facet) when
    // the support gives no normal.
    virtual int ConstruireFacettes() = 0;
    // The base vertex of every facet lies on the support's plane and vertex 0 of every facet
    // inside the support's outline, in each projection where the support has an area.
    virtual bool EstSurPlanSupport() const;
    // Black pen of width 2, then every facet. 1.
    virtual int Dessiner3DSelection() const;
    // Side 0 of every facet onto the lighting map; `face` is not used. 1.
    virtual int DessinerCartographie(int face, bool lisse, bool saisi, TypeEclairage type,
                                     TypeAffichageEclairage affichage);
    // The smallest and largest value over the facets' maps (0 and 0 without facets). 1.
    virtual int ChercherMinMax(int face, double& min, double& max, bool saisi, TypeEclairage type,
                               TypeAffichageEclairage affichage) const;
    // Moves the curve by (dx, dy) in the local frame and rebuilds; the number of facets.
    virtual int Translater2D(double dx, double dy) = 0;
    // The smallest local coordinates of the curve.
    virtual void CoinMin2D(double& x, double& y) const = 0;

    // The highlight polygon of facet i (facet 0 for -1, for the whole profile), moved off the
    // facet along its side 0 by EchelleVue / 50 (/ 100 for -1); made, not added. kCadAucun
    // without a database or such a facet.
    CadHandle CreerSurlignage(int facette) const;
    // Cyan, then the grid of side 0 of every facet. 1.
    int DessinerGrilleEclairement() const;
    // The facet highlight shown; kCadAucun when none.
    CadHandle GetSurlignage() const { return m_Surlignage; }

    // --- Fields (stored as given, except the directions, which are normalised)
    void SetPlanSupport(CPlan* plan) { m_PlanSupport = plan; }
    CPlan* GetPlanSupport() const { return m_PlanSupport; }
    void SetNombreFacettes(int n) { m_NombreFacettes = n; }
    int GetNombreFacettes() const { return m_NombreFacettes; }
    void SetHauteur(double hauteur) { m_Hauteur = hauteur; }
    double GetHauteur() const { return m_Hauteur; }
    void SetDirectionX(CPoint3D direction);
    void SetDirectionY(CPoint3D direction);
    CPoint3D GetDirectionX() const { return m_DirectionX; }
    CPoint3D GetDirectionY() const { return m_DirectionY; }
    void SetOrientationRepere(std::uint8_t orientation) { m_Orientation = orientation; }
    std::uint8_t GetOrientationRepere() const { return m_Orientation; }
    void SetOrientationSurface(bool inverse) { m_OrientationSurface = inverse; }
    bool GetOrientationSurface() const { return m_OrientationSurface; }
    // The facets, which the profile owns.
    const ListeEntites& Entites() const override { return m_Facettes.Liste(); }
    // Member i when it is a plane, null out of range.
    CPlan* Facette(int i) const;

protected:
    // The profile part and the facets cloned with their property links; no highlight. The copy
    // is not in its support's list.
    CGroupeProfile(const CGroupeProfile& autre);
    CGroupeProfile& operator=(const CGroupeProfile&) = delete;

    // Deletes every facet and empties the member list.
    void SupprimerFacettes();
    // Appends a facet, which the profile now owns.
    void AjouterFacette(std::unique_ptr<CPlan> facette) { m_Facettes.Ajouter(std::move(facette)); }
    // The facets of a curve: the old ones deleted, then facet j from base point j to base point
    // j + 1 (the last one back to point 0 when `ferme`), in order A or B, reversed with the
    // surface-orientation flag. 1, or -1 when the support gives no normal (no facet is made).
    int ConstruireFacettesDepuis(const std::vector<CPoint2D>& points, bool ferme, bool ordreA);
    // ConstruireFacettes keeping the acoustic and optical links of facet 0 on both sides of
    // every new facet. The number of facets.
    int RebatirFacettes();
    // The profile part of Transformer preceded by the shape's scale factors: the lengths of the
    // X and Y directions turned by M. The shapes scale their points by them.
    void FacteursEchelle(const double M[9], double& sx, double& sy) const;
    // Once the whole record is read: a screen support lists the profile.
    void AttacherAuSupport();

    // --- The end of every shape's record, around the shape's own fields.
    // The names of the facet properties as a record holds them.
    struct NomsProprietes {
        std::string Acoustique, Eclairage;
    };
    // The facet properties and the line end. 1.
    int EcrireFin(FILE* fichier) const;
    // The two property names and the line end; false for a missing field or trailing fields.
    static bool LireFin(FILE* fichier, NomsProprietes& noms);
    // After the shape has taken its fields: the facets built, the properties set on side 0 of
    // every facet, the profile attached to a screen support. The construction's result.
    int TerminerLecture(const NomsProprietes& noms);
    // Each name that resolves to a property of its kind goes on side 0 of every facet.
    void AppliquerProprietes(const NomsProprietes& noms);

private:
    CEntitesPossedees m_Facettes;
    CPoint3D m_DirectionX, m_DirectionY;
    CPlan* m_PlanSupport = nullptr;
    int m_NombreFacettes = 0;
    double m_Hauteur = 0;
    std::uint8_t m_Orientation = 0;
    CadHandle m_Surlignage = kCadAucun;
    bool m_OrientationSurface = false;
    // The order the facets were last built in; the transformation reads the height from it.
    bool m_OrdreA = true;
};
