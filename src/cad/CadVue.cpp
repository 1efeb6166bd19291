#include "cad/CadVue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// A text's box for picking, selection and extents: each character counted this many heights
// wide (times the width factor), about what the painter's font gives to letters and digits.
constexpr double kLargeurCaractere = 0.9;

// Zoom Extents leaves this share of the window free on each side.
constexpr double kMargeEtendue = 0.05;

// Nested inserts deeper than this are not drawn: a block that inserts itself would never end.
constexpr int kProfondeurMax = 16;

CadRect2D Normaliser(double x1, double y1, double x2, double y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

void Agrandir(std::optional<CadRect2D>& boite, const CadPoint2D& p) {
    if (!boite) boite = CadRect2D{p.x, p.y, p.x, p.y};
    boite->xmin = std::min(boite->xmin, p.x);
    boite->ymin = std::min(boite->ymin, p.y);
    boite->xmax = std::max(boite->xmax, p.x);
    boite->ymax = std::max(boite->ymax, p.y);
}

void Agrandir(std::optional<CadRect2D>& boite, const std::optional<CadRect2D>& autre) {
    if (!autre) return;
    Agrandir(boite, CadPoint2D{autre->xmin, autre->ymin});
    Agrandir(boite, CadPoint2D{autre->xmax, autre->ymax});
}

// The outline of a text's box: `longueur` along its baseline, `hauteur` up. Drawing and Zoom
// Extents both take it from here, so that they agree to the last bit.
std::array<CadPoint2D, 4> ContourTexte(CadPoint2D origine, CadPoint2D axeX, CadPoint2D axeY, double longueur,
                                       double hauteur) {
    return {origine, origine + longueur * axeX, origine + longueur * axeX + hauteur * axeY, origine + hauteur * axeY};
}

// A text's length from its height: each character kLargeurCaractere heights wide.
double LongueurTexte(double hauteur, double facteurLargeur, size_t caracteres) {
    return kLargeurCaractere * hauteur * facteurLargeur * static_cast<double>(caracteres);
}

}  // namespace

// p -> M p + T, with M in row order.
struct CadVue::Affine {
    double M[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    CadPoint3D T;

    CadPoint3D Lineaire(const CadPoint3D& v) const {
        return {M[0][0] * v.x + M[0][1] * v.y + M[0][2] * v.z, M[1][0] * v.x + M[1][1] * v.y + M[1][2] * v.z,
                M[2][0] * v.x + M[2][1] * v.y + M[2][2] * v.z};
    }
    CadPoint3D operator()(const CadPoint3D& p) const { return Lineaire(p) + T; }
    // This transform applied after `autre`.
    Affine Apres(const Affine& autre) const {
        Affine r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.M[i][j] = M[i][0] * autre.M[0][j] + M[i][1] * autre.M[1][j] + M[i][2] * autre.M[2][j];
        r.T = (*this)(autre.T);
        return r;
    }
};

// What an insert passes to its members: the layer, colour and linetype it is drawn with.
struct CadVue::Contexte {
    std::string_view Calque;
    int Couleur = 7;
    std::string_view TypeLigne;
};

CadVue::CadVue(CadBase& base, int largeur, int hauteur, const CadRect2D& fenetre) : m_Base(&base) {
    Redimensionner(largeur, hauteur);
    if (!MontrerFenetre(fenetre)) MontrerFenetre({0, 0, 1, 1});
}

void CadVue::AjouterTousCalques() {
    for (const CadCalque& c : m_Base->Calques())
        if (!m_Calques.count(c.Nom)) {
            m_Calques.emplace(c.Nom, CalqueVue{true, c.Drapeaux});
            ++m_EtatCalques;
        }
}

bool CadVue::RetirerCalque(std::string_view nom) {
    auto it = m_Calques.find(nom);
    if (it == m_Calques.end()) return false;
    m_Calques.erase(it);
    ++m_EtatCalques;
    return true;
}

bool CadVue::AfficherCalque(std::string_view nom, bool allume) {
    auto it = m_Calques.find(nom);
    if (it == m_Calques.end()) return false;
    if (it->second.Allume != allume) ++m_EtatCalques;
    it->second.Allume = allume;
    return true;
}

bool CadVue::SetAttributCalque(std::string_view nom, int attribut) {
    auto it = m_Calques.find(nom);
    if (it == m_Calques.end()) return false;
    it->second.Attribut = attribut;
    return true;
}

bool CadVue::ContientCalque(std::string_view nom) const { return m_Calques.find(nom) != m_Calques.end(); }

bool CadVue::CalqueAffiche(std::string_view nom) const {
    auto it = m_Calques.find(nom);
    return it != m_Calques.end() && it->second.Allume;
}

std::vector<std::string> CadVue::CalquesDeLaVue() const {
    std::vector<std::string> r;
    for (const auto& [nom, c] : m_Calques) r.push_back(nom);
    return r;
}

bool CadVue::ActiverFenetreVue(std::string_view nom, const CadRect2D& fenetre) {
    const int i = m_Base->IndiceFenetreVue(nom);
    if (i < 0 || !m_Base->SetFenetre2D(i, fenetre)) return false;
    const CadFenetreVue& f = m_Base->FenetresVue()[static_cast<size_t>(i)];
    m_IndiceFenetre = i;
    m_Axes = RepereArbitraire(f.Direction);
    m_Cible = f.Cible;
    MontrerFenetre(f.Fenetre);
    return true;
}

void CadVue::SetSegmentsCercle(int n) { m_SegmentsCercle = std::max(n, 8); }

void CadVue::Redimensionner(int largeur, int hauteur) {
    m_Largeur = std::max(largeur, 1);
    m_Hauteur = std::max(hauteur, 1);
}

CadPoint2D CadVue::Projeter(const CadPoint3D& p) const {
    const CadPoint3D d = p - m_Cible;
    return {Scalaire(d, m_Axes.X), Scalaire(d, m_Axes.Y)};
}

CadPoint2D CadVue::ModeleVersVue(const CadPoint3D& p) const { return Projeter(p); }

CadPoint2D CadVue::VueVersPixel(const CadPoint2D& uv) const {
    const double s = Echelle();
    return {m_Largeur / 2.0 + (uv.x - m_Centre.x) * s, m_Hauteur / 2.0 - (uv.y - m_Centre.y) * s};
}

CadPoint2D CadVue::PixelVersVue(double px, double py) const {
    const double s = Echelle();
    return {m_Centre.x + (px - m_Largeur / 2.0) / s, m_Centre.y - (py - m_Hauteur / 2.0) / s};
}

CadPoint3D CadVue::VueVersModele(const CadPoint2D& uv) const { return m_Cible + uv.x * m_Axes.X + uv.y * m_Axes.Y; }

CadRect2D CadVue::FenetreAffichee() const {
    const CadPoint2D a = PixelVersVue(0, m_Hauteur);
    const CadPoint2D b = PixelVersVue(m_Largeur, 0);
    return {a.x, a.y, b.x, b.y};
}

bool CadVue::MontrerFenetre(const CadRect2D& f) {
    const double hauteur = std::max(f.Hauteur(), f.Largeur() * m_Hauteur / m_Largeur);
    if (!(hauteur > 0) || !std::isfinite(hauteur) || !std::isfinite(f.xmin + f.xmax + f.ymin + f.ymax))
        return false;
    m_Centre = {(f.xmin + f.xmax) / 2, (f.ymin + f.ymax) / 2};
    m_HauteurVue = hauteur;
    return true;
}

std::optional<CadRect2D> CadVue::Etendue(std::string_view calque) const {
    MettreAJourMesures();
    std::optional<CadRect2D> r;
    for (const auto& [nom, c] : m_Calques)
        if (c.Allume && (calque.empty() || nom == calque))
            if (auto it = m_Mesures.Calques.find(nom); it != m_Mesures.Calques.end()) Agrandir(r, it->second.Boite);
    // Texts of screen height by their whole box at the scale of the moment, as drawn.
    const double echelle = Echelle();
    for (const auto& [nom, part] : m_Mesures.HorsBoites.ParCalque) {
        if (!calque.empty() && nom != calque) continue;
        Agrandir(r, part.Boite);
        for (const TexteEcran& t : part.Textes) {
            const double h = t.HauteurPixels / echelle;
            const double l = LongueurTexte(h, t.FacteurLargeur, t.Caracteres);
            for (const CadPoint2D& p : ContourTexte(t.Origine, {1, 0}, {0, 1}, l, h)) Agrandir(r, p);
        }
    }
    return r;
}

void CadVue::MettreAJourMesures() const {
    // Another projection: everything measured is of no use.
    const CadRepere& a = m_Mesures.Axes;
    if (!(a.X == m_Axes.X && a.Y == m_Axes.Y && a.Z == m_Axes.Z && m_Mesures.Cible == m_Cible)) {
        m_Mesures = {};
        m_Mesures.Axes = m_Axes;
        m_Mesures.Cible = m_Cible;
    }

    // The lines, polylines and meshes of the layers shown; a hidden layer waits until shown.
    // When each view axis follows one model axis, the corners of the layer's model box reach
    // exactly as far as its points; other views project the points themselves.
    const bool axesDuModele = AxesDuModele();
    for (const auto& [nom, c] : m_Calques) {
        if (!c.Allume) continue;
        const CadBase::Liste liste = m_Base->ListeCalque(nom);
        auto it = m_Mesures.Calques.find(nom);
        if (it == m_Mesures.Calques.end()) it = m_Mesures.Calques.emplace(nom, MesureCalque{}).first;
        MesureCalque& m = it->second;
        if (m.Generation != liste.Generation) m = {liste.Generation, 0, std::nullopt};
        if (m.Vus == liste.Entites.size()) continue;
        if (axesDuModele) {
            m.Boite.reset();
            if (const std::optional<CadBoite3D> b = m_Base->BoiteCalque(nom))
                for (double x : {b->Min.x, b->Max.x})
                    for (double y : {b->Min.y, b->Max.y})
                        for (double z : {b->Min.z, b->Max.z}) Agrandir(m.Boite, Projeter({x, y, z}));
            m.Vus = liste.Entites.size();
        }
        for (; m.Vus < liste.Entites.size(); ++m.Vus)
            PourChaquePointDessine(*m_Base->Entite(liste.Entites[m.Vus]),
                                   [&](const CadPoint3D& p) { Agrandir(m.Boite, Projeter(p)); });
    }

    // Texts and inserts, drawn to be measured. An insert's members may lie on other layers than
    // its own: any layer shown or hidden measures them all again.
    const CadBase::Liste liste = m_Base->ListeHorsBoites();
    MesureHorsBoites& m = m_Mesures.HorsBoites;
    if (m.Generation != liste.Generation || m.EtatCalques != m_EtatCalques) {
        m = {};
        m.Generation = liste.Generation;
        m.EtatCalques = m_EtatCalques;
    }
    for (; m.Vus < liste.Entites.size(); ++m.Vus) {
        const CadHandle h = liste.Entites[m.Vus];
        const std::vector<CadTrace> traces = Traces(h);
        if (traces.empty()) continue;
        PartHorsBoites& part = m.ParCalque[m_Base->Entite(h)->Calque];
        for (const CadTrace& t : traces) {
            if (t.HauteurEcran) part.Textes.push_back({t.Origine, t.HauteurPixels, t.FacteurLargeur, t.Texte.size()});
            else
                for (const CadPoint2D& p : t.Points) Agrandir(part.Boite, p);
        }
    }
}

bool CadVue::ZoomEtendue(std::optional<CadPoint2D> centre) {
    // What must fit: the box of the plain points, and each text of screen height by its point,
    // with the pixels it takes beside it. Of the plain points only the outermost can limit the
    // scale, so their box stands for them all.
    MettreAJourMesures();
    std::optional<CadRect2D> boite;
    for (const auto& [nom, c] : m_Calques)
        if (c.Allume)
            if (auto it = m_Mesures.Calques.find(nom); it != m_Mesures.Calques.end()) Agrandir(boite, it->second.Boite);
    for (const auto& [nom, part] : m_Mesures.HorsBoites.ParCalque) Agrandir(boite, part.Boite);

    // A text of screen height takes its pixels at the scale of the moment, as drawn.
    struct Element {
        CadPoint2D Point;
        CadRect2D Pixels;   // offsets from the point, in pixels, upwards positive
    };
    std::vector<Element> elements;
    const double echelle = Echelle();
    for (const auto& [nom, part] : m_Mesures.HorsBoites.ParCalque)
        for (const TexteEcran& t : part.Textes) {
            const double h = t.HauteurPixels / echelle;
            const double l = LongueurTexte(h, t.FacteurLargeur, t.Caracteres);
            Element e{t.Origine, {}};
            for (const CadPoint2D& p : ContourTexte(t.Origine, {1, 0}, {0, 1}, l, h)) {
                const CadPoint2D d = echelle * (p - t.Origine);
                e.Pixels = {std::min(e.Pixels.xmin, d.x), std::min(e.Pixels.ymin, d.y), std::max(e.Pixels.xmax, d.x),
                            std::max(e.Pixels.ymax, d.y)};
            }
            elements.push_back(e);
        }
    if (!boite && elements.empty()) return false;

    if (!centre) {
        CadRect2D r = boite ? *boite : CadRect2D{elements[0].Point.x, elements[0].Point.y, elements[0].Point.x,
                                                  elements[0].Point.y};
        for (const Element& e : elements)
            r = {std::min(r.xmin, e.Point.x), std::min(r.ymin, e.Point.y), std::max(r.xmax, e.Point.x),
                 std::max(r.ymax, e.Point.y)};
        centre = CadPoint2D{(r.xmin + r.xmax) / 2, (r.ymin + r.ymax) / 2};
    }

    // Each point at u from the centre, with pixel offsets a..b, stays within L pixels of the
    // window's middle while u s + b <= L and u s + a >= -L: a bound on the scale s for each side
    // of each axis. An offset beyond L on its own fits at no scale and gives no bound.
    const double limiteX = (0.5 - kMargeEtendue) * m_Largeur, limiteY = (0.5 - kMargeEtendue) * m_Hauteur;
    double s = std::numeric_limits<double>::infinity();
    auto borner = [&s](double u, double a, double b, double limite) {
        if (u > 0 && b < limite) s = std::min(s, (limite - b) / u);
        if (u < 0 && a > -limite) s = std::min(s, (limite + a) / -u);
    };
    if (boite)
        for (const CadPoint2D& p : {CadPoint2D{boite->xmin, boite->ymin}, CadPoint2D{boite->xmax, boite->ymax}}) {
            borner(p.x - centre->x, 0, 0, limiteX);
            borner(p.y - centre->y, 0, 0, limiteY);
        }
    for (const Element& e : elements) {
        borner(e.Point.x - centre->x, e.Pixels.xmin, e.Pixels.xmax, limiteX);
        borner(e.Point.y - centre->y, e.Pixels.ymin, e.Pixels.ymax, limiteY);
    }
    m_Centre = *centre;
    if (s > 0 && std::isfinite(s)) m_HauteurVue = m_Hauteur / s;
    return true;
}

bool CadVue::AxesDuModele() const {
    auto surUnAxe = [](const CadPoint3D& a) { return (a.x != 0) + (a.y != 0) + (a.z != 0) == 1; };
    return surUnAxe(m_Axes.X) && surUnAxe(m_Axes.Y);
}

bool CadVue::ZoomRectangle(double x1, double y1, double x2, double y2) {
    const CadRect2D r = Normaliser(x1, y1, x2, y2);
    const double hauteur = r.Hauteur() / Echelle();
    if (!(hauteur > 0) || !std::isfinite(hauteur) || !std::isfinite(r.Largeur())) return false;
    m_Centre = PixelVersVue((r.xmin + r.xmax) / 2, (r.ymin + r.ymax) / 2);
    m_HauteurVue = hauteur;
    return true;
}

bool CadVue::ZoomFacteur(double facteur, double px, double py) {
    const double hauteur = m_HauteurVue / facteur;
    if (!(facteur > 0) || !(hauteur > 0) || !std::isfinite(hauteur) || !std::isfinite(px) || !std::isfinite(py))
        return false;
    const CadPoint2D q = PixelVersVue(px, py);
    m_HauteurVue = hauteur;
    const double s = Echelle();
    m_Centre = {q.x - (px - m_Largeur / 2.0) / s, q.y + (py - m_Hauteur / 2.0) / s};
    return true;
}

bool CadVue::EstVisible(CadHandle handle) const {
    const CadEntite* e = m_Base->Entite(handle);
    return e && e->Etat == CadEtatEntite::Ajoutee && !e->Si<CadBloc>() && CalqueAffiche(e->Calque);
}

std::vector<CadTrace> CadVue::Traces(CadHandle handle) const {
    std::vector<CadTrace> r;
    if (!EstVisible(handle)) return r;
    Tracer(*m_Base->Entite(handle), nullptr, Affine{}, 0, r);
    return r;
}

void CadVue::Tracer(const CadEntite& e, const Contexte* parent, const Affine& t, int profondeur,
                    std::vector<CadTrace>& sortie) const {
    // Layer: a member on layer "0" takes the layer of the insert that draws it.
    const std::string_view calque = (parent && e.Calque == kCadCalqueZero) ? parent->Calque : std::string_view(e.Calque);
    if (!CalqueAffiche(calque)) return;
    const CadCalque* c = m_Base->Calque(calque);

    // Colour: by layer, then by block; with no block, the foreground colour 7.
    int couleur = e.Couleur;
    if (couleur == kCadCouleurParCalque) couleur = c ? c->Couleur : 7;
    if (couleur == kCadCouleurParCalque) couleur = 7;
    if (couleur == kCadCouleurParBloc) couleur = parent ? parent->Couleur : 7;

    std::string_view typeLigne = e.TypeLigne;
    if (typeLigne == kCadTypeLigneParCalque) typeLigne = c ? std::string_view(c->TypeLigne) : kCadTypeLigneContinu;
    if (typeLigne == kCadTypeLigneParBloc) typeLigne = parent ? parent->TypeLigne : kCadTypeLigneContinu;

    auto nouvelle = [&](bool fermee) -> CadTrace& {
        CadTrace& tr = sortie.emplace_back();
        tr.Fermee = fermee;
        tr.Couleur = couleur;
        tr.TypeLigne = typeLigne;
        return tr;
    };
    auto proj = [&](const CadPoint3D& p) { return Projeter(t(p)); };

    if (const CadLigne* l = e.Si<CadLigne>()) {
        nouvelle(false).Points = {proj(l->P1), proj(l->P2)};
    } else if (const CadPolyligne* pl = e.Si<CadPolyligne>()) {
        CadTrace& tr = nouvelle(pl->Fermee());
        for (const CadPoint3D& p : pl->Points) tr.Points.push_back(proj(p));
    } else if (const CadTexte* tx = e.Si<CadTexte>()) {
        const CadRepere rep = RepereArbitraire(tx->Normale);
        const CadPoint3D o = t(PointMonde(*tx));
        CadTrace& tr = nouvelle(true);
        tr.EstTexte = true;
        tr.HauteurEcran = tx->HauteurEcran;
        tr.Texte = tx->Texte;
        tr.FacteurLargeur = tx->FacteurLargeur;
        tr.Origine = Projeter(o);
        if (tx->HauteurEcran) {
            // Upright and face on in every view, its pixels at this view's scale.
            tr.HauteurPixels = tx->Hauteur;
            tr.Hauteur = tx->Hauteur / Echelle();
            tr.AxeX = {1, 0};
            tr.AxeY = {0, 1};
        } else {
            tr.Hauteur = tx->Hauteur;
            tr.AxeX = Projeter(o + t.Lineaire(rep.X)) - tr.Origine;
            tr.AxeY = Projeter(o + t.Lineaire(rep.Y)) - tr.Origine;
        }
        const double h = tr.Hauteur;
        const std::array<CadPoint2D, 4> contour =
            ContourTexte(tr.Origine, tr.AxeX, tr.AxeY, LongueurTexte(h, tx->FacteurLargeur, tx->Texte.size()), h);
        tr.Points.assign(contour.begin(), contour.end());
    } else if (const CadMaillageSphere* s = e.Si<CadMaillageSphere>()) {
        auto point = [&](int i, int j) { return proj(PointMaillageSphere(*s, i, j)); };
        for (int i = 0; i < s->NbU; ++i) {
            CadTrace& tr = nouvelle(false);
            for (int j = 0; j <= s->NbV; ++j) tr.Points.push_back(point(i, j));
        }
        for (int j = 1; j < s->NbV; ++j) {
            CadTrace& tr = nouvelle(true);
            for (int i = 0; i < s->NbU; ++i) tr.Points.push_back(point(i, j));
        }
    } else if (const CadMaillageBoite* b = e.Si<CadMaillageBoite>()) {
        const CadPoint3D& d = b->Cotes;
        auto coin = [&](int i, double z) { return proj(CoinMaillageBoite(*b, i, z)); };
        for (double z : {0.0, d.z}) {
            CadTrace& tr = nouvelle(true);
            for (int i = 0; i < 4; ++i) tr.Points.push_back(coin(i, z));
        }
        for (int i = 0; i < 4; ++i) nouvelle(false).Points = {coin(i, 0), coin(i, d.z)};
    } else if (const CadInsertion* ins = e.Si<CadInsertion>()) {
        const CadEntite* bloc = m_Base->Bloc(ins->NomBloc);
        if (!bloc || profondeur >= kProfondeurMax) return;
        const CadBloc& bl = *bloc->Si<CadBloc>();
        // Member point p -> Position + Rz (S (p - base)).
        const double co = std::cos(ins->Rotation), si = std::sin(ins->Rotation);
        const CadPoint3D& k = ins->Echelles;
        Affine a;
        a.M[0][0] = co * k.x; a.M[0][1] = -si * k.y; a.M[0][2] = 0;
        a.M[1][0] = si * k.x; a.M[1][1] = co * k.y;  a.M[1][2] = 0;
        a.M[2][0] = 0;        a.M[2][1] = 0;         a.M[2][2] = k.z;
        a.T = ins->Position - a.Lineaire(bl.PointBase);
        const Affine total = t.Apres(a);
        const Contexte ctx{calque, couleur, typeLigne};
        for (CadHandle h : bl.Membres)
            if (const CadEntite* m = m_Base->Entite(h)) Tracer(*m, &ctx, total, profondeur + 1, sortie);
    }
}

CadHandle CadVue::Designer(double px, double py, double ouverture) const {
    const CadPoint2D p{px, py};
    CadHandle meilleur = kCadAucun;
    double distanceMin = ouverture;
    for (CadHandle h : m_Base->EntitesDessinees()) {
        double d = std::numeric_limits<double>::max();
        for (const CadTrace& t : Traces(h)) {
            if (t.Points.size() < 2) continue;
            std::vector<CadPoint2D> pixels;
            pixels.reserve(t.Points.size());
            for (const CadPoint2D& q : t.Points) pixels.push_back(VueVersPixel(q));
            if (t.EstTexte && PointDansPolygone(p, pixels)) d = 0;
            const size_t n = pixels.size();
            const size_t aretes = t.Fermee ? n : n - 1;
            for (size_t i = 0; i < aretes; ++i)
                d = std::min(d, DistancePointSegment(p, pixels[i], pixels[(i + 1) % n]));
        }
        if (d < distanceMin || (d == distanceMin && meilleur == kCadAucun)) {
            distanceMin = d;
            meilleur = h;
        }
    }
    return meilleur;
}

std::vector<CadHandle> CadVue::SelectionnerRectangle(double x1, double y1, double x2, double y2) const {
    const CadRect2D r = Normaliser(x1, y1, x2, y2);
    std::vector<CadHandle> choisis;
    for (CadHandle h : m_Base->EntitesDessinees()) {
        bool dedans = false, dehors = false;
        for (const CadTrace& t : Traces(h))
            for (const CadPoint2D& q : t.Points) {
                const CadPoint2D p = VueVersPixel(q);
                if (p.x >= r.xmin && p.x <= r.xmax && p.y >= r.ymin && p.y <= r.ymax) dedans = true;
                else dehors = true;
            }
        if (dedans && !dehors) choisis.push_back(h);
    }
    return choisis;
}
