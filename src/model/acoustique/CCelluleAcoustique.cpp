/*
 * Implements a spherical cell: its centre, record, drawing, containment tests and acoustic
 * results. The diameter does not belong to one cell: a single table indexed by calculation type
 * serves them all, and drawing and containment use the entry of the current calculation. The main
 * levels come either from the cell's own vector or from a shared CNiveauxSources table. Readers
 * accept both forms, while the methods that size or change single levels first call
 * DetacherNiveaux to get a private copy. Total, entered and Tr values are always held in the
 * cell's own vectors.
 */
#include "model/acoustique/CCelluleAcoustique.h"

#include "model/acoustique/CNiveauxSources.h"

#include <algorithm>
#include <cmath>

#include "core/Dessin3D.h"
#include "core/DessinCAO.h"
#include "core/DessinSerie.h"
#include "model/geometrie/CBatiment.h"
#include "model/groupes/BoitesVolumes.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CProjet.h"
#include "model/projet/Enregistrement.h"
#include "model/projet/StylesDessin.h"

namespace {

constexpr int kCouleur3DCellule = 128;   // maroon

// Values already present survive a resize; only the added entries take valeur. A negative n
// empties the vector.
template <class T> void Redimensionner(std::vector<T>& v, int n, T valeur) {
    v.resize(static_cast<size_t>(std::max(n, 0)), valeur);
}

template <class T> void Affecter(std::vector<T>& v, int i, T valeur) {
    if (i >= 0 && static_cast<size_t>(i) < v.size()) v[static_cast<size_t>(i)] = valeur;
}

// A caller cannot tell an index out of range from a stored value equal to defaut.
template <class T> T Valeur(const std::vector<T>& v, int i, T defaut) {
    return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : defaut;
}

}  // namespace

// --- The size table

void CCelluleAcoustique::InitialiserDiametres() {
    s_Diametres[CALCUL_PROPAGATION] = 1.0;
    s_Diametres[CALCUL_DL2] = 1.0;
    s_Diametres[CALCUL_TR] = 0.2;
    s_Diametres[CALCUL_D2S] = 0.2;
    s_Diametres[CALCUL_DN] = 0.2;
}

// A type at or above kNbTypesCalcul has no entry of its own and borrows the propagation size.
// SetDiametreCourant has no such fallback: it answers -1 for that type.
double CCelluleAcoustique::GetDiametreCourant() {
    const int type = TypeCalculCourant();
    return GetDiametre(type < kNbTypesCalcul ? type : CALCUL_PROPAGATION);
}

int CCelluleAcoustique::SetDiametreCourant(double diametre) { return SetDiametre(TypeCalculCourant(), diametre); }

double CCelluleAcoustique::GetDiametre(int type) {
    return type >= 0 && type < kNbTypesCalcul ? s_Diametres[type] : 0.0;
}

int CCelluleAcoustique::SetDiametre(int type, double diametre) {
    if (type < 0 || type >= kNbTypesCalcul || !DiametreValide(diametre)) return -1;
    s_Diametres[type] = diametre;
    return 1;
}

// --- Construction

CCelluleAcoustique::CCelluleAcoustique(const CCelluleAcoustique& autre)
    : CEntiteGraphique(autre), m_Centre(autre.m_Centre) {}

// The copy constructor takes the graphic base and the centre only, so a clone starts without
// levels, totals, entered values or Tr, and results must be calculated or set again for it.
std::unique_ptr<CEntiteGraphique> CCelluleAcoustique::Cloner() const {
    return std::make_unique<CCelluleAcoustique>(*this);
}

// --- Record

int CCelluleAcoustique::Ecrire(FILE* fichier) {
    fprintf(fichier, "%s\t", GetNom().c_str());
    m_Centre.Ecrire(fichier);
    // The propagation size is written whatever the current calculation is, because Lire stores
    // this field back into that same entry.
    fprintf(fichier, "%lf\t\n", GetDiametre(CALCUL_PROPAGATION));
    return ferror(fichier) ? -1 : 1;
}

int CCelluleAcoustique::Lire(FILE* fichier) {
    double x = 0, y = 0, z = 0, diametre = 0;
    if (!LireReelEnregistrement(fichier, x) || !LireReelEnregistrement(fichier, y) ||
        !LireReelEnregistrement(fichier, z) || !LireReelEnregistrement(fichier, diametre) ||
        !FinEnregistrement(fichier))
        return -1;
    // Everything is checked before anything is assigned, so a rejected record leaves both the
    // centre and the diameter table as they were.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return -1;
    if (!DiametreValide(diametre)) return -1;
    m_Centre = CPoint3D(x, y, z);
    // The table is common to all cells, so the last record read sets the propagation size of every
    // cell.
    SetDiametre(CALCUL_PROPAGATION, diametre);
    return 1;
}

bool CCelluleAcoustique::EstCalculable() const {
    return ProjetCourant && ProjetCourant->GetDomaine() == DOMAINE_ACOUSTIQUE &&
           ProjetCourant->GetTypeCalculAcoustique() == CALCUL_PROPAGATION;
}

// --- Drawing

int CCelluleAcoustique::Dessiner() {
    // The previous drawing goes first, so that repeated calls do not pile up spheres and labels.
    // Without a BaseDessin the method stops after this and still answers 1.
    EffacerDessin();
    if (!BaseDessin) return 1;
    const CadHandle sphere = CreerSphere(false, m_Centre.x, m_Centre.y, m_Centre.z, GetDiametreCourant());
    if (TypeCalculCourant() == CALCUL_PROPAGATION && sphere != kCadAucun) {
        BaseDessin->SetCalqueEntite(sphere, "L_CELLULE");
        BaseDessin->AjouterEntite(sphere);
        CHandlesVues labels = {};
        AjouterLabel(GetNom(), "L_LABEL_CELLULE", 0, m_Centre.x, m_Centre.y, m_Centre.z, 0.5, &labels);
        SetLabels(labels);
    }
    SetEntiteDessin(sphere);
    return 1;
}

int CCelluleAcoustique::Dessiner3D() const {
    SetStylo3D(kCouleur3DCellule, 1, 0);
    TracerSphere3D(m_Centre, GetDiametreCourant(), TypeCalculCourant() != CALCUL_PROPAGATION);
    return 1;
}

int CCelluleAcoustique::Dessiner3DSelection() const {
    SetStylo3D(kCouleur3DSelection, 1, 0);
    TracerSphere3D(m_Centre, GetDiametreCourant(), TypeCalculCourant() != CALCUL_PROPAGATION);
    return 1;
}

int CCelluleAcoustique::DessinerSerie2D() const {
    SetCouleurSerie(kCouleur3DCellule);
    AjouterBulleSerie(m_Centre, GetDiametreCourant());
    return 1;
}

int CCelluleAcoustique::Redessiner() {
    EffacerDessin();
    return Dessiner();
}

// --- Geometry

bool CCelluleAcoustique::EstDansBatiment() const {
    const CBatiment* batiment = BatimentCourant();
    // Without a building there is no limit to respect and the answer is true. The margin passed is
    // the radius of the current calculation's sphere.
    return !batiment || batiment->ContientPoint(m_Centre, GetDiametreCourant() / 2);
}

int CCelluleAcoustique::EstDansUnVolume() const {
    if (!ProjetCourant) return 0;
    // Builds the volume boxes anew at each call. To test many cells, build one CBoitesVolumes and
    // use the other overload, as long as the volumes do not change meanwhile.
    return EstDansUnVolume(CBoitesVolumes(*ProjetCourant));
}

// Tests the box around the sphere rather than the sphere itself, so the box corners, which lie
// outside the sphere, count too.
int CCelluleAcoustique::EstDansUnVolume(const CBoitesVolumes& volumes) const {
    CPoint3D min, max;
    GetBoiteEnglobante(min, max);
    return volumes.Contient(min, max) ? 1 : 0;
}

void CCelluleAcoustique::Transformer(const double M[9], const double T[3], CPoint3D pivot) {
    m_Centre.Transformer(M, T, pivot);
}

int CCelluleAcoustique::GetBoiteEnglobante(CPoint3D& min, CPoint3D& max) const {
    // Half the diameter on each side: a centre at x = 1 with a diameter of 0.2 gives 0.9 to 1.1.
    const double d = GetDiametreCourant() / 2;
    min = CPoint3D(m_Centre.x - d, m_Centre.y - d, m_Centre.z - d);
    max = CPoint3D(m_Centre.x + d, m_Centre.y + d, m_Centre.z + d);
    return 1;
}

// --- Results

void CCelluleAcoustique::DimensionnerNiveaux(int lignes, int colonnes) {
    // Detaching must come before the resize: it copies the shared levels into m_Niveaux, which
    // would otherwise be overwritten by a later detach.
    DetacherNiveaux();
    s_NbLignes = std::max(lignes, 0);
    s_NbColonnes = std::max(colonnes, 0);
    m_Niveaux.resize(static_cast<size_t>(s_NbLignes) * static_cast<size_t>(s_NbColonnes), 0.0f);
}

void CCelluleAcoustique::DimensionnerNiveaux(int colonnes) {
    DetacherNiveaux();
    // Zero rows marks a flat list, addressed by the single index alone.
    s_NbLignes = 0;
    s_NbColonnes = std::max(colonnes, 0);
    m_Niveaux.resize(static_cast<size_t>(s_NbColonnes), 0.0f);
}

// Levels are stored row after row: with 7 columns, row 2 and column 3 give index 2 * 7 + 3 = 17.
// The column count must therefore match the layout of the stored levels.
void CCelluleAcoustique::SetNiveau(int ligne, int colonne, float valeur) { SetNiveau(ligne * s_NbColonnes + colonne, valeur); }

float CCelluleAcoustique::GetNiveau(int ligne, int colonne) const { return GetNiveau(ligne * s_NbColonnes + colonne); }

void CCelluleAcoustique::SetNiveau(int indice, float valeur) {
    DetacherNiveaux();
    Affecter(m_Niveaux, indice, valeur);
}

float CCelluleAcoustique::GetNiveau(int indice) const {
    if (m_NiveauxPartages) return m_NiveauxPartages->Niveau(m_IndicePartage, indice);
    return Valeur(m_Niveaux, indice, 0.0f);
}

// No detach is needed since the whole content is replaced. The row and column counts are not
// touched, so the caller must supply levels laid out to match them.
void CCelluleAcoustique::SetNiveaux(std::vector<float> niveaux) {
    m_NiveauxPartages.reset();
    m_Niveaux = std::move(niveaux);
}

std::vector<float> CCelluleAcoustique::GetNiveaux() const {
    if (!m_NiveauxPartages) return m_Niveaux;
    // Flattens this cell's part of the shared table, sources times columns, in the same index
    // order as GetNiveau(indice).
    std::vector<float> niveaux(static_cast<size_t>(m_NiveauxPartages->NbSources() * m_NiveauxPartages->NbColonnes()));
    for (size_t i = 0; i < niveaux.size(); ++i) niveaux[i] = m_NiveauxPartages->Niveau(m_IndicePartage, static_cast<int>(i));
    return niveaux;
}

void CCelluleAcoustique::SetNiveauxPartages(std::shared_ptr<const CNiveauxSources> niveaux, int indice) {
    m_Niveaux.clear();
    // clear() alone keeps the capacity; this asks for the memory back, as the levels now come from
    // the shared table.
    m_Niveaux.shrink_to_fit();
    m_NiveauxPartages = std::move(niveaux);
    m_IndicePartage = indice;
    // A null table leaves the cell without levels and keeps the previous row and column counts.
    if (!m_NiveauxPartages) return;
    s_NbLignes = m_NiveauxPartages->NbSources();
    s_NbColonnes = m_NiveauxPartages->NbColonnes();
}

void CCelluleAcoustique::DetacherNiveaux() {
    if (!m_NiveauxPartages) return;
    // The copy must be taken while the shared pointer is still set, because GetNiveaux reads
    // through it. Other holders of the table are unaffected by later writes here.
    m_Niveaux = GetNiveaux();
    m_NiveauxPartages.reset();
}

void CCelluleAcoustique::DimensionnerNiveauxTotaux(int n) { Redimensionner(m_NiveauxTotaux, n, 0.0f); }
void CCelluleAcoustique::SetNiveauTotal(int indice, float valeur) { Affecter(m_NiveauxTotaux, indice, valeur); }
float CCelluleAcoustique::GetNiveauTotal(int indice) const { return Valeur(m_NiveauxTotaux, indice, 0.0f); }

// New entries start at kNiveauNonSaisi instead of 0, so that a real level of 0 stays distinct from
// one not entered.
void CCelluleAcoustique::DimensionnerNiveauxSaisis(int n) { Redimensionner(m_NiveauxSaisis, n, kNiveauNonSaisi); }
void CCelluleAcoustique::SetNiveauSaisi(int indice, float valeur) { Affecter(m_NiveauxSaisis, indice, valeur); }
float CCelluleAcoustique::GetNiveauSaisi(int indice) const {
    return Valeur(m_NiveauxSaisis, indice, kNiveauNonSaisi);
}

void CCelluleAcoustique::DimensionnerTr(int n) { Redimensionner(m_Tr, n, 0.0f); }
void CCelluleAcoustique::SetTr(int indice, float valeur) { Affecter(m_Tr, indice, valeur); }
float CCelluleAcoustique::GetTr(int indice) const { return Valeur(m_Tr, indice, 0.0f); }

void CCelluleAcoustique::ViderResultats() {
    // Drops only this cell's hold on the table, which lives on while another owner keeps it. The
    // diameters and the row and column counts are left alone.
    m_NiveauxPartages.reset();
    m_Niveaux.clear();
    m_NiveauxTotaux.clear();
    m_NiveauxSaisis.clear();
    m_Tr.clear();
}
