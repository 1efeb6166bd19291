#include "model/geometrie/CPlanSurfaceTrapezoidale.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "model/geometrie/OutilsGeometrie.h"
#include "model/projet/CProjet.h"
#include "model/projet/Enregistrement.h"

namespace {

CPoint3D Somme(const CPoint3D& a, const CPoint3D& b, double k) {
    return CPoint3D(a.x + k * b.x, a.y + k * b.y, a.z + k * b.z);
}

}  // namespace

CPlanSurfaceTrapezoidale::CPlanSurfaceTrapezoidale() { SetNbSommets(4); }

CPlanSurfaceTrapezoidale::CPlanSurfaceTrapezoidale(const CPlanSurfaceTrapezoidale& autre)
    : CPlanSurface(autre),
      m_GrandeLargeur(autre.m_GrandeLargeur),
      m_PetiteLargeur(autre.m_PetiteLargeur),
      m_Hauteur(autre.m_Hauteur),
      m_Decalage(autre.m_Decalage) {
    SetNbSommets(4);
    CalculerSommets();
}

// --- Record

int CPlanSurfaceTrapezoidale::Ecrire(FILE* fichier) {
    std::fprintf(fichier, "%s\t", GetNom().c_str());
    CPlanSurface::Ecrire(fichier);
    std::fprintf(fichier, "%lf\t%lf\t%lf\t%lf\t", m_GrandeLargeur, m_PetiteLargeur, m_Hauteur, m_Decalage);
    CPlan::Ecrire(fichier);
    std::fprintf(fichier, "\n");
    return 1;
}

int CPlanSurfaceTrapezoidale::Lire(FILE* fichier) {
    PartieSurface partie;
    double grande = 0, petite = 0, hauteur = 0, decalage = 0;
    CPlan liens;   // the face links, taken only when the whole record has read
    if (LirePartieSurface(fichier, partie) != 1 || !LireReelEnregistrement(fichier, grande) ||
        !LireReelEnregistrement(fichier, petite) || !LireReelEnregistrement(fichier, hauteur) ||
        !LireReelEnregistrement(fichier, decalage) || liens.Lire(fichier) != 1 || !FinEnregistrement(fichier))
        return -1;
    CopierGeometrie(liens);
    m_GrandeLargeur = grande;
    m_PetiteLargeur = petite;
    m_Hauteur = hauteur;
    m_Decalage = decalage;
    Appliquer(partie);
    SetNbSommets(4);
    CalculerSommets();
    return 1;
}

bool CPlanSurfaceTrapezoidale::EstCalculable() const {
    return !ProjetCourant || ProjetCourant->GetDomaine() != DOMAINE_ACOUSTIQUE;
}

// --- Geometry

int CPlanSurfaceTrapezoidale::CalculerSommets() {
    const double x = GetX(), y = GetY();
    const double B = m_GrandeLargeur, b = m_PetiteLargeur, H = m_Hauteur, A = m_Decalage;
    const CPoint3D finGrande = PointLocal(x + B, y), debutPetite = PointLocal(x + A, y + H);
    const bool direct = GetRepereLocal().EstDirect();
    const CPoint3D sommets[4] = {PointLocal(x, y), direct ? finGrande : debutPetite, PointLocal(x + A + b, y + H),
                                 direct ? debutPetite : finGrande};
    SetSommets(sommets);
    return 1;
}

void CPlanSurfaceTrapezoidale::Transformer(const double M[9], const double T[3], CPoint3D pivot) {
    // The shift and the short base stay the same fractions of the long base.
    const bool proportions = m_GrandeLargeur != 0.0;
    const double rA = proportions ? m_Decalage / m_GrandeLargeur : 0.0;
    const double rb = proportions ? m_PetiteLargeur / m_GrandeLargeur : 0.0;

    CPlanSurface::Transformer(M, T, pivot);
    if (GetNbSommets() < 4) return;
    const std::vector<CPoint3D>& s = GetSommets();
    const bool direct = GetRepereLocal().EstDirect();
    const CPoint3D& finGrande = direct ? s[1] : s[3];
    const CPoint3D& debutPetite = direct ? s[3] : s[1];
    const double B = finGrande.Distance(s[0]);
    const double S = debutPetite.Distance(s[0]);
    double A = rA * B, b = rb * B;
    if (!proportions) {
        // Without a long base there are no fractions: read the shift and the short base off the
        // moved vertices, in the moved frame.
        const RepereLocal& r = GetRepereLocal();
        const CPoint3D dx(r.DirectionX[0], r.DirectionX[1], r.DirectionX[2]);
        A = Scalaire(Moins(debutPetite, s[0]), dx);
        b = s[2].Distance(debutPetite);
    }
    m_GrandeLargeur = B;
    m_Decalage = A;
    m_PetiteLargeur = b;
    m_Hauteur = std::sqrt(std::max(0.0, S * S - A * A));
    CalculerSommets();
}

std::unique_ptr<CEntiteGraphique> CPlanSurfaceTrapezoidale::Cloner() const {
    return std::make_unique<CPlanSurfaceTrapezoidale>(*this);
}

int CPlanSurfaceTrapezoidale::GetRectangleRepere(CCoinsPlan& coins) const {
    if (GetNbSommets() < 4) return -1;
    // The rectangle is built along the long base, with the vertices in the direct order. The
    // inverse order starts along the slanted side instead, which would give no rectangle at all:
    // it is framed from the direct order and given back turned the same way as its vertices.
    const std::vector<CPoint3D>& v = GetSommets();
    const bool direct = GetRepereLocal().EstDirect();
    const CPoint3D s[4] = {v[0], direct ? v[1] : v[3], v[2], direct ? v[3] : v[1]};
    const CPoint3D e1 = Moins(s[1], s[0]);
    const double e1e1 = Scalaire(e1, e1);
    if (e1e1 == 0.0) return -1;
    // Factor of the projection of w on e1.
    const auto facteur = [&](const CPoint3D& w) { return Scalaire(w, e1) / e1e1; };

    CCoinsPlan r;
    const double t3 = facteur(Moins(s[3], s[0]));
    if (t3 > 0) {
        r[0] = s[0];
        r[3] = Somme(s[3], e1, -t3);
    } else {
        r[0] = Somme(s[0], e1, t3);
        r[3] = s[3];
    }
    const double t2 = facteur(Moins(s[2], s[1]));
    if (t2 >= 0) {
        r[1] = Somme(s[1], e1, t2);
        r[2] = s[2];
    } else {
        r[1] = s[1];
        r[2] = Somme(s[2], e1, -t2);
    }
    coins = direct ? r : CCoinsPlan{r[0], r[3], r[2], r[1]};
    return 1;
}
