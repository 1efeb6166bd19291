#include "model/geometrie/CPlanSurfaceRectangulaire.h"

#include <memory>

#include "model/projet/Enregistrement.h"

CPlanSurfaceRectangulaire::CPlanSurfaceRectangulaire() { SetNbSommets(4); }

CPlanSurfaceRectangulaire::CPlanSurfaceRectangulaire(const CPlanSurfaceRectangulaire& autre)
    : CPlanSurface(autre),
      m_Longueur(autre.m_Longueur),
      m_Hauteur(autre.m_Hauteur),
      m_Transmission(autre.m_Transmission) {
    SetNbSommets(4);
    CalculerSommets();
}

// --- Record

int CPlanSurfaceRectangulaire::Ecrire(FILE* fichier) {
    std::fprintf(fichier, "%s\t", GetNom().c_str());
    CPlanSurface::Ecrire(fichier);
    std::fprintf(fichier, "%lf\t%lf\t", m_Longueur, m_Hauteur);
    CPlan::Ecrire(fichier);
    std::fprintf(fichier, "%d\t\n", m_Transmission ? 1 : 0);
    return 1;
}

int CPlanSurfaceRectangulaire::Lire(FILE* fichier) {
    PartieSurface partie;
    double longueur = 0, hauteur = 0;
    CPlan liens;   // the face links, taken only when the whole record has read
    if (LirePartieSurface(fichier, partie) != 1 || !LireReelEnregistrement(fichier, longueur) ||
        !LireReelEnregistrement(fichier, hauteur) || liens.Lire(fichier) != 1)
        return -1;

    // Older files end the record before the transmission; a field that is there must be a number.
    int transmission = 0;
    if (ChampSuivantEnregistrement(fichier) && !LireEntierEnregistrement(fichier, transmission)) return -1;
    if (!FinEnregistrement(fichier)) return -1;

    CopierGeometrie(liens);
    m_Longueur = longueur;
    m_Hauteur = hauteur;
    m_Transmission = transmission != 0;
    Appliquer(partie);
    CalculerSommets();
    return 1;
}

int CPlanSurfaceRectangulaire::LireChampsFenetre(FILE* fichier, ChampsFenetre& champs) {
    if (LirePartieSurface(fichier, champs.Partie) != 1 || !LireReelEnregistrement(fichier, champs.Longueur) ||
        !LireReelEnregistrement(fichier, champs.Hauteur))
        return -1;
    // A negative source count is no window record.
    if (!LireEntierEnregistrement(fichier, champs.NbSourcesX) ||
        !LireEntierEnregistrement(fichier, champs.NbSourcesY) || champs.NbSourcesX < 0 || champs.NbSourcesY < 0)
        return -1;
    if (champs.Liens.Lire(fichier) != 1 || !LireReelEnregistrement(fichier, champs.LongueurCasquette)) return -1;
    // A depth the file would keep as 0 would be saved without the face links that follow it.
    if (champs.LongueurCasquette != 0.0 && !ReelEcritNonNul(champs.LongueurCasquette)) return -1;
    // The sun shade's own face links follow a non-zero depth.
    if (champs.LongueurCasquette != 0.0 && champs.LiensCasquette.Lire(fichier) != 1) return -1;
    return FinEnregistrement(fichier) ? 1 : -1;
}

void CPlanSurfaceRectangulaire::AppliquerChampsFenetre(const ChampsFenetre& champs) {
    CopierGeometrie(champs.Liens);
    m_Longueur = champs.Longueur;
    m_Hauteur = champs.Hauteur;
    m_Transmission = false;
    Appliquer(champs.Partie);
    CalculerSommets();
}

int CPlanSurfaceRectangulaire::LireFenetre(FILE* fichier) {
    // The source counts and the sun shade are read so that the next record starts right, then dropped.
    ChampsFenetre champs;
    if (LireChampsFenetre(fichier, champs) != 1) return -1;
    AppliquerChampsFenetre(champs);
    return 1;
}

bool CPlanSurfaceRectangulaire::EstCalculable() const {
    return GetPlanSupport() ? GetPlanSupport()->EstCalculable() : true;
}

// --- Geometry

int CPlanSurfaceRectangulaire::CalculerSommets() {
    const double x = GetX(), y = GetY(), l = m_Longueur, h = m_Hauteur;
    const bool direct = GetRepereLocal().EstDirect();
    // The inverse orientation swaps vertices 1 and 3, which turns the normal round.
    const CPoint3D sommets[4] = {PointLocal(x, y), direct ? PointLocal(x + l, y) : PointLocal(x, y + h),
                                 PointLocal(x + l, y + h), direct ? PointLocal(x, y + h) : PointLocal(x + l, y)};
    SetSommets(sommets);
    return 1;
}

void CPlanSurfaceRectangulaire::Transformer(const double M[9], const double T[3], CPoint3D pivot) {
    CPlanSurface::Transformer(M, T, pivot);
    if (GetNbSommets() < 4) return;
    const std::vector<CPoint3D>& s = GetSommets();
    const bool direct = GetRepereLocal().EstDirect();
    m_Longueur = (direct ? s[1] : s[3]).Distance(s[0]);
    m_Hauteur = (direct ? s[3] : s[1]).Distance(s[0]);
    CalculerSommets();
}

std::unique_ptr<CEntiteGraphique> CPlanSurfaceRectangulaire::Cloner() const {
    return std::make_unique<CPlanSurfaceRectangulaire>(*this);
}

int CPlanSurfaceRectangulaire::GetRectangleRepere(CCoinsPlan& coins) const {
    if (GetNbSommets() < 4) return -1;
    const std::vector<CPoint3D>& s = GetSommets();
    coins = {s[0], s[1], s[2], s[3]};
    return 1;
}
