/*
 * Looks after a sound source, its source type and the receiver cells joined to it by lines: record
 * header, drawing, selection and bounding box. The source and its type belong to the object, while
 * the rows of cells are handed in on each call. Every operation on the whole treats the source
 * first and then walks the rows. In the CAD drawing, the spheres and joining lines become members
 * of one block, shown through a single insert.
 */
#include "model/acoustique/CMontageAcoustique.h"

#include <algorithm>
#include <cmath>

#include "core/Dessin3D.h"
#include "core/DessinCAO.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/acoustique/ValeursFinies.h"
#include "model/projet/Enregistrement.h"

namespace {

// Joins from the source to the cells: drawn in this kit colour, dotted on the 3-D canvas.
constexpr int kCouleurLignes = 9007;
constexpr int kStyle3DPointille = 2;

// Widens [min, max] to hold the box of `entite`.
void Elargir(const CEntiteGraphique& entite, CPoint3D& min, CPoint3D& max) {
    // The result of the call is not tested, so the entity has to fill both points. The box passed
    // in must already be valid, since it is only ever widened.
    CPoint3D a, b;
    entite.GetBoiteEnglobante(a, b);
    min = CPoint3D(std::min(min.x, a.x), std::min(min.y, a.y), std::min(min.z, a.z));
    max = CPoint3D(std::max(max.x, b.x), std::max(max.y, b.y), std::max(max.z, b.z));
}

}  // namespace

// --- Construction

CMontageAcoustique::CMontageAcoustique()
    : m_Source(std::make_unique<CSourceAcoustique>()), m_TypeSource(std::make_unique<CTypeSourceAcoustique>()) {}

// The copy gets a source and a type of its own, so changing one object leaves the other alone.
// Both pointers are dereferenced untested here and throughout: they must never be null. Cells are
// not copied at this level.
CMontageAcoustique::CMontageAcoustique(const CMontageAcoustique& autre)
    : CEntiteGraphique(autre),
      m_Source(std::make_unique<CSourceAcoustique>(*autre.m_Source)),
      m_TypeSource(std::make_unique<CTypeSourceAcoustique>(*autre.m_TypeSource)) {}

// The source erases its own drawing (a member of the entity's block), then the base erases the
// block, the insert and the labels.
CMontageAcoustique::~CMontageAcoustique() = default;

// --- The source's fields

const std::string& CMontageAcoustique::GetLibelle() const { return m_Source->GetLibelle(); }
// Label, position and ray count live in the source alone; these methods pass them through, so
// there is no second copy to keep in step.
void CMontageAcoustique::SetLibelle(const std::string& libelle) { m_Source->SetLibelle(libelle); }
void CMontageAcoustique::SetPosition(double x, double y, double z) { m_Source->SetPosition(x, y, z); }
CPoint3D CMontageAcoustique::GetPosition() const { return m_Source->GetPosition(); }
double CMontageAcoustique::GetX() const { return m_Source->GetX(); }
double CMontageAcoustique::GetY() const { return m_Source->GetY(); }
double CMontageAcoustique::GetZ() const { return m_Source->GetZ(); }
int CMontageAcoustique::GetNbRayons() const { return m_Source->GetNbRayons(); }
void CMontageAcoustique::SetNbRayons(int nbRayons) { m_Source->SetNbRayons(nbRayons); }

// --- Record

void CMontageAcoustique::EcrireEnteteSource(FILE* fichier) const {
    // The fields are name, label, x, y, z and ray count, in the order in which LireEnteteSource
    // expects them after the name. No line end is written, so the caller can continue the record.
    fprintf(fichier, "%s\t", GetNom().c_str());
    EcrireTexteEnregistrement(fichier, m_Source->GetLibelle());
    m_Source->GetPosition().Ecrire(fichier);
    fprintf(fichier, "%d\t", m_Source->GetNbRayons());
}

bool CMontageAcoustique::LireEnteteSource(FILE* fichier, SEnteteSource& entete) {
    // The fields go into a separate structure and the source stays as it was, so a caller can read
    // the rest of the record before applying anything. After a failure the structure may be partly
    // filled.
    if (!LireTexteEnregistrement(fichier, entete.Libelle) || !LireReelEnregistrement(fichier, entete.X) ||
        !LireReelEnregistrement(fichier, entete.Y) || !LireReelEnregistrement(fichier, entete.Z) ||
        !LireEntierEnregistrement(fichier, entete.NbRayons))
        return false;
    // A coordinate that is not finite or a negative ray count refuses the header; zero rays are
    // accepted.
    return Fini(entete.X) && Fini(entete.Y) && Fini(entete.Z) && entete.NbRayons >= 0;
}

void CMontageAcoustique::AppliquerEnteteSource(const SEnteteSource& entete) {
    // Nothing is checked at this point: the header must be one that LireEnteteSource accepted.
    m_Source->SetLibelle(entete.Libelle);
    m_Source->SetPosition(entete.X, entete.Y, entete.Z);
    m_Source->SetNbRayons(entete.NbRayons);
}

// --- Drawing

int CMontageAcoustique::DessinerSourceEtCellules(LignesCellules lignes, bool etoile) {
    EffacerDessin();
    if (!BaseDessin) return 1;
    const CPoint3D source = m_Source->GetPosition();
    std::vector<CadHandle> membres;

    // The source has to draw itself before its handle is asked for, as that handle becomes a
    // member of the block. The same holds for each cell below.
    m_Source->Dessiner();
    const CadHandle sphereSource = m_Source->GetEntiteDessin();
    membres.push_back(sphereSource);
    CHandlesVues labels = {};
    AjouterLabel(GetNom(), "L_LABEL_SOURCE", 0, source.x, source.y, source.z, 0.5, &labels);
    SetLabels(labels);

    for (const auto& cellules : lignes) {
        // Each row starts again from the source. For a row of cells A and B, the chain form joins
        // source to A and A to B; the star form joins source to A and source to B.
        CPoint3D precedent = source;
        for (const auto& cellule : cellules) {
            cellule->Dessiner();
            const CadHandle sphere = cellule->GetEntiteDessin();
            // Outside Propagation a cell only makes its sphere without placing it, so its layer is
            // set here.
            BaseDessin->SetCalqueEntite(sphere, "L_CELLULE");
            membres.push_back(sphere);
            const CPoint3D c = cellule->GetCentre();
            const CPoint3D& debut = etoile ? source : precedent;
            // The current colour belongs to the drawing database and applies to what is made next,
            // so it is put back right after the line; otherwise later entities would take it too.
            BaseDessin->SetCouleurCourante(kCouleurLignes);
            const CadHandle ligne = BaseDessin->CreerLigne({debut.x, debut.y, debut.z}, {c.x, c.y, c.z});
            BaseDessin->SetCouleurCourante(kCadCouleurParCalque);
            BaseDessin->SetCalqueEntite(ligne, "L_CELLULE");
            membres.push_back(ligne);
            precedent = c;
        }
    }

    const std::string nom = GetNom();
    // The block must exist before the insert below, which refers to it by name, and all members
    // must have been collected by now.
    const CadHandle bloc = BaseDessin->CreerBloc(nom, {0, 0, 0}, membres);
    BaseDessin->AjouterEntite(bloc);
    SetBloc(bloc);
    const CadHandle insertion = BaseDessin->CreerInsertion(nom, {0, 0, 0}, {1, 1, 1}, 0, 1, 1);
    BaseDessin->SetCalqueEntite(sphereSource, "L_SOURCE");
    BaseDessin->AjouterEntite(insertion);
    // The entity keeps the insert as its drawing and the block apart from it, so that both can be
    // erased later.
    SetEntiteDessin(insertion);
    return 1;
}

void CMontageAcoustique::DessinerSourceEtCellules3D(LignesCellules lignes, bool etoile, bool selection) const {
    const CPoint3D source = m_Source->GetPosition();
    if (selection)
        m_Source->Dessiner3DSelection();
    else
        m_Source->Dessiner3D();
    for (const auto& cellules : lignes) {
        CPoint3D precedent = source;
        for (const auto& cellule : cellules) {
            if (selection)
                cellule->Dessiner3DSelection();
            else
                cellule->Dessiner3D();
            // The pen is set again for every join, because drawing the cell just before uses a
            // style of its own.
            SetStylo3D(0, 1, kStyle3DPointille);
            TracerLigne3D(etoile ? source : precedent, cellule->GetCentre());
            precedent = cellule->GetCentre();
        }
    }
}

int CMontageAcoustique::SelectionnerSourceEtCellules(LignesCellules lignes, bool selectionner) {
    // Returns 0 when the state is already the one asked for, so the source and cells are not
    // selected or deselected twice.
    if (EstSelectionne() == selectionner) return 0;
    if (selectionner)
        m_Source->Selectionner(-1);
    else
        m_Source->Deselectionner(-1);
    for (const auto& cellules : lignes)
        for (const auto& cellule : cellules) {
            if (selectionner)
                cellule->Selectionner(-1);
            else
                cellule->Deselectionner(-1);
        }
    // The flag changes last; it is what the test at the top reads on the next call.
    SetSelectionne(selectionner);
    return 1;
}

void CMontageAcoustique::OublierDessinSourceEtCellules(LignesCellules lignes) {
    // The qualified name runs the base version itself and not an override, which could lead back
    // into this method.
    CEntiteGraphique::OublierDessin();
    m_Source->OublierDessin();
    for (const auto& cellules : lignes)
        for (const auto& cellule : cellules) cellule->OublierDessin();
}

void CMontageAcoustique::EffacerDessinSourceEtCellules(LignesCellules lignes) {
    // The members go before the block that groups them, which the last call erases with the insert
    // and labels.
    m_Source->EffacerDessin();
    for (const auto& cellules : lignes)
        for (const auto& cellule : cellules) cellule->EffacerDessin();
    EffacerDessin();
}

// --- Geometry

void CMontageAcoustique::BoiteSourceEtCellules(LignesCellules lignes, CPoint3D& min, CPoint3D& max) const {
    // The source's box is the starting value that Elargir needs, and it is the whole result when
    // there are no cells. A cell of size 0.2 centred at x = 3 spans 2.9 to 3.1, so it brings max.x
    // to at least 3.1.
    m_Source->GetBoiteEnglobante(min, max);
    for (const auto& cellules : lignes)
        for (const auto& cellule : cellules) Elargir(*cellule, min, max);
}
