/*
 * Places a sound source in the project, saves and reloads it, and draws it as a sphere, with an
 * arrow along the axis of a directive type. The source only links its type, so its record carries
 * the type's name and reading looks that name up in the current project. The 2D and 3D drawings
 * share the symbol size and the arrow computation. In 2D, only a propagation calculation makes the
 * source build its own block, insertion and label.
 */
#include "model/acoustique/CSourceAcoustique.h"

#include <cmath>

#include "core/Dessin3D.h"
#include "core/DessinCAO.h"
#include "model/geometrie/CBatiment.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/projet/Enregistrement.h"
#include "model/projet/StylesDessin.h"

namespace {

constexpr int kCouleur3DSource = 0xFF00FF;   // magenta

// The arrow is this many symbol sizes long.
constexpr double kLongueurFleche = 1.5;

// Longest entity name a record may hold; real names are a few characters.
constexpr size_t kLongueurNomMax = 64;

bool PointFini(double x, double y, double z) { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

// The type's name field; false when there is none, or it is longer than kLongueurNomMax or holds
// a blank, which a name never does.
bool LireNomType(FILE* fichier, std::string& nom) {
    return LireTexteEnregistrement(fichier, nom) && nom.size() <= kLongueurNomMax &&
           nom.find(' ') == std::string::npos;
}

}  // namespace

// The copy links the same type as the original; the type itself is not duplicated.
CSourceAcoustique::CSourceAcoustique(const CSourceAcoustique& autre)
    : CEntiteGraphique(autre),
      m_Libelle(autre.m_Libelle),
      m_Position(autre.m_Position),
      m_NbRayons(autre.m_NbRayons),
      m_Type(autre.m_Type) {}

std::unique_ptr<CEntiteGraphique> CSourceAcoustique::Cloner() const {
    return std::make_unique<CSourceAcoustique>(*this);
}

int CSourceAcoustique::SetLibelle(const std::string& libelle) {
    if (libelle.find_first_of("\t\r\n") != std::string::npos) return -1;
    m_Libelle = libelle;
    return 1;
}

// --- Record

int CSourceAcoustique::Ecrire(FILE* fichier) {
    // The record names the type: without one it could not be read back.
    if (!m_Type) return -1;
    // The field order must match Lire: label, three coordinates, ray count, type name. Lire
    // expects the entity name to have been consumed already.
    fprintf(fichier, "%s\t", GetNom().c_str());
    EcrireTexteEnregistrement(fichier, m_Libelle);
    m_Position.Ecrire(fichier);
    fprintf(fichier, "%d\t%s\t\n", m_NbRayons, m_Type->GetNom().c_str());
    return ferror(fichier) ? -1 : 1;
}

// Everything is read and checked in locals and the members are assigned only at the end, so a
// refused record leaves the source as it was.
int CSourceAcoustique::Lire(FILE* fichier) {
    std::string libelle, nomType;
    double x = 0, y = 0, z = 0;
    int nbRayons = 0;
    if (!LireTexteEnregistrement(fichier, libelle) || !LireReelEnregistrement(fichier, x) ||
        !LireReelEnregistrement(fichier, y) || !LireReelEnregistrement(fichier, z) ||
        !LireEntierEnregistrement(fichier, nbRayons) || !LireNomType(fichier, nomType) || !FinEnregistrement(fichier))
        return -1;
    if (!PointFini(x, y, z) || nbRayons < 0) return -1;

    // The type must already be in the project: types are written before sources.
    if (!ProjetCourant) return -1;
    std::string code;
    int numero = 0;
    DecomposerNom(nomType, code, numero);
    CEntite* entite = ProjetCourant->ChercherEntite(code, numero);
    // A null search result and an entity of another kind both come out of the cast as null, so one
    // test covers the two.
    auto* type = dynamic_cast<CTypeSourceAcoustique*>(entite);
    if (!type) return -1;

    m_Libelle = std::move(libelle);
    m_Position = CPoint3D(x, y, z);
    m_NbRayons = nbRayons;
    m_Type = type;
    return 1;
}

bool CSourceAcoustique::EstCalculable() const {
    return ProjetCourant && ProjetCourant->GetDomaine() == DOMAINE_ACOUSTIQUE &&
           ProjetCourant->GetTypeCalculAcoustique() == CALCUL_PROPAGATION;
}

// --- Drawing

double CSourceAcoustique::TailleSymbole() {
    // Two percent of the view scale, capped at 1: a scale of 30 gives 0.6, a scale of 80 gives 1.
    const double taille = 0.02 * EchelleVue;
    return taille >= 1 ? 1.0 : taille;
}

bool CSourceAcoustique::FlecheDirectivite(double taille, CPoint3D& fin) const {
    if (!ProjetCourant || ProjetCourant->GetTypeAnalyse() != ANALYSE_OCTAVE) return false;
    if (!m_Type || !m_Type->EstDirective()) return false;
    CPoint3D axe;
    m_Type->GetAxe(axe);
    const double norme = std::sqrt(axe.x * axe.x + axe.y * axe.y + axe.z * axe.z);
    // A null axis gives no direction to point the arrow in.
    if (!(norme > 0) || !std::isfinite(norme)) return false;
    // Dividing by the norm makes the arrow's length independent of the axis's own: size 0.6 and
    // axis (0, 0, 2) give k = 0.45 and a tip 0.9 above the source.
    const double k = kLongueurFleche * taille / norme;
    fin = CPoint3D(m_Position.x + k * axe.x, m_Position.y + k * axe.y, m_Position.z + k * axe.z);
    return true;
}

int CSourceAcoustique::Dessiner() {
    // The previous drawing goes first, so that repeated calls do not pile up symbols.
    EffacerDessin();
    if (!BaseDessin) return 1;
    const double taille = TailleSymbole();
    const CPoint3D& p = m_Position;
    const CadHandle sphere = CreerSphere(false, p.x, p.y, p.z, taille);

    // In the types with private sources the owning zone or case blocks the sphere itself.
    if (TypeCalculCourant() != CALCUL_PROPAGATION) {
        // The handle is kept so that the owner can find the sphere; no block, insertion or label
        // is made on this path.
        SetEntiteDessin(sphere);
        return 1;
    }

    std::vector<CadHandle> membres = {sphere};
    CPoint3D fin;
    if (FlecheDirectivite(taille, fin)) membres.push_back(BaseDessin->CreerLigne({p.x, p.y, p.z}, {fin.x, fin.y, fin.z}));

    const std::string nom = GetNom();
    // The members hold absolute coordinates and the block's base point is the origin, so an
    // insertion at the origin with scale 1 puts them in place. The entity name doubles as the
    // block name.
    const CadHandle bloc = BaseDessin->CreerBloc(nom, {0, 0, 0}, membres);
    BaseDessin->AjouterEntite(bloc);
    SetBloc(bloc);
    const CadHandle insertion = BaseDessin->CreerInsertion(nom, {0, 0, 0}, {1, 1, 1}, 0, 1, 1);
    BaseDessin->SetCalqueEntite(insertion, "L_SOURCE");
    BaseDessin->AjouterEntite(insertion);
    SetEntiteDessin(insertion);

    CHandlesVues labels = {};
    AjouterLabel(nom, "L_LABEL_SOURCE", 0, p.x, p.y, p.z, 0.5, &labels);
    SetLabels(labels);
    return 1;
}

int CSourceAcoustique::Dessiner3DCouleur(int couleur) const {
    const double taille = TailleSymbole();
    SetStylo3D(couleur, 1, 0);
    TracerSphere3D(m_Position, taille, true);
    CPoint3D fin;
    if (FlecheDirectivite(taille, fin)) TracerLigne3D(m_Position, fin);
    return 1;
}

int CSourceAcoustique::Dessiner3D() const { return Dessiner3DCouleur(kCouleur3DSource); }
int CSourceAcoustique::Dessiner3DSelection() const { return Dessiner3DCouleur(kCouleur3DSelection); }

// --- Geometry

bool CSourceAcoustique::EstDansBatiment() const {
    // Without a building there is nothing to be outside of, so the answer is true.
    const CBatiment* batiment = BatimentCourant();
    return !batiment || batiment->ContientPoint(m_Position, 0.0);
}

// Only the position moves: the arrow's axis is kept by the type, and the drawing is not redone
// here.
void CSourceAcoustique::Transformer(const double M[9], const double T[3], CPoint3D pivot) {
    m_Position.Transformer(M, T, pivot);
}

// The box is the bare point, min equal to max; the sphere and the arrow, whose size follows the
// view, are not counted.
int CSourceAcoustique::GetBoiteEnglobante(CPoint3D& min, CPoint3D& max) const {
    min = m_Position;
    max = m_Position;
    return 1;
}
