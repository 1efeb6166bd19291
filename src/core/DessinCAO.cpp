#include "core/DessinCAO.h"

#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "cad/CadGeometrie.h"
#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/Services.h"

CadBase* BaseDessin = nullptr;
double EchelleVue = 0;

namespace {

std::unique_ptr<CadBase> g_Base;   // owns what BaseDessin points to

// What the module has put into the database itself.
struct SRepere {
    CadHandle Axes = kCadAucun;
    CHandlesVues Labels[3] = {};   // "o", "x", "y"
};
struct SNord {
    CadHandle Ligne = kCadAucun;
    CHandlesVues Labels = {};
};
struct SBoiteCollage {
    CadHandle Rectangles[4] = {};
    CadPoint3D Coin1, Coin2;
};
SRepere g_Repere;
SNord g_Nord;
SBoiteCollage g_Boite;

// --- Layers
inline constexpr const char* kTirets = "DASHED";

struct SCalque {
    const char* Nom = nullptr;
    int Couleur = 0;
    const char* TypeLigne = kCadTypeLigneContinu;
};

// A family of entities: its own layers, then four label layers (one per view) named after its
// label base.
struct SFamille {
    SCalque Calques[3];
    const char* BaseLabel;   // null: no labels
    int CouleurLabels;
};

// In creation order. Entities that do not count in the calculation go on the "_NC" layers.
constexpr SFamille kFamilles[] = {
    {{{"L_SELECTION", 1}}, nullptr, 0},
    {{{"L_BATIMENT", 5}}, "L_LABEL_BATIMENT", 0},
    {{{"L_REPERE", 84}}, "L_XYZ", 84},
    {{{"L_ECRAN", 0}, {"L_ECRAN_ARETE", 6}, {"L_ECRAN_NC", 1, kTirets}}, "L_LABEL_ECRAN", 0},
    {{{"L_SURFACE", 75}, {"L_SURFACE_NC", 1, kTirets}}, "L_LABEL_SURFACE", 0},
    {{{"L_VOLUME", 9002}, {"L_VOLUME_ARETE", 6}, {"L_VOLUME_NC", 1, kTirets}}, "L_LABEL_VOLUME", 0},
    {{{"L_PROFILE", 4}, {"L_PROFILE_NC", 1, kTirets}}, "L_LABEL_PROFILE", 0},
    {{{"L_SOURCE", 6}}, "L_LABEL_SOURCE", 0},
    {{{"L_SOURCE_NAT", 6}, {"L_SOURCE_NAT_NC", 1}}, "L_LABEL_SOURCE_NAT", 0},
    {{{"L_CELLULE", 75}}, "L_LABEL_CELLULE", 0},
    {{{"L_ENCOMBREMENT", 9007}}, "L_LABEL_ENCOMBREMENT", 0},
};

// Every layer has this flag.
inline constexpr int kDrapeauxCalque = 128;

// Label layers are created in this order.
constexpr const char* kSuffixesCreation[] = {"_3D", "_FACE", "_DROITE", "_DESSUS"};

// --- Views, by view index
constexpr const char* kSuffixesVues[kNombreVues] = {"_DROITE", "_DESSUS", "_FACE", "_3D"};
// The normal of the plane a label lies in: each view sees its label face on.
constexpr CadPoint3D kNormalesLabels[kNombreVues] = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {0, -1, 0}};
// Labels are written in this order.
constexpr int kOrdreLabels[kNombreVues] = {kVue3D, kVueDessus, kVueFace, kVueDroite};

// The 3-D view: azimuth 300 degrees, 45 degrees from the Z axis.
inline constexpr double kAzimut3D = 5.235987756;
inline constexpr double kAngleZ3D = 0.7853981634;

// Labels are this many times smaller than the view scale, at height factor 1.
inline constexpr double kDiviseurHauteurLabel = 35;

// The frame is lifted off its plane by this fraction of the view scale, so that it shows over the plane.
inline constexpr double kFractionDecalageRepere = 1.0 / 50;

// Labels of the frame and the arrow stand a little beyond the point they name.
inline constexpr double kEcartLabelRepere = 1.01;
inline constexpr double kEcartLabelNord = 1.03;

inline constexpr int kCouleurRepere = 84;
inline constexpr const char* kCalqueRepere = "L_REPERE";
inline constexpr const char* kBaseLabelRepere = "L_XYZ";

void Supprimer(CadHandle& h) {
    if (h != kCadAucun && BaseDessin) BaseDessin->SupprimerEntite(h);
    h = kCadAucun;
}

void Supprimer(CHandlesVues& handles) {
    for (CadHandle& h : handles) Supprimer(h);
}

// Adds a made entity to the drawing on a layer; a refused entity (kCadAucun) is skipped.
CadHandle AjouterSurCalque(CadHandle h, const char* calque) {
    if (h == kCadAucun) return kCadAucun;
    BaseDessin->AjouterEntite(h);
    BaseDessin->SetCalqueEntite(h, calque);
    return h;
}

// The module's handles refer to the database they were made in: a new one would give the same
// numbers to other entities.
void OublierHandles() {
    g_Repere = {};
    g_Nord = {};
    for (CadHandle& h : g_Boite.Rectangles) h = kCadAucun;
}

bool PointsEgaux(const CadPoint3D& a, const CadPoint3D& b) {
    constexpr double tolerance = 1e-5;
    return EgaliteReels(a.x, b.x, tolerance) && EgaliteReels(a.y, b.y, tolerance) &&
           EgaliteReels(a.z, b.z, tolerance);
}

}  // namespace

// --- The database

void CreerBaseDessin() {
    OublierHandles();
    BaseDessin = nullptr;
    g_Base.reset();
    try {
        g_Base = std::make_unique<CadBase>();
    } catch (const std::exception&) {
        Services().Message(Texte("MSG_ERR_001"));
    }
    BaseDessin = g_Base.get();
    if (!BaseDessin) {
        Services().Message("VARAD Database could not be created.", "VARAD Message", TypeMessage::Simple, MB_OK);
        return;
    }
    CreerCalques();
    ChargerTypesDeLigne();
    CreerVuesDessin();
}

void DetruireBaseDessin() {
    OublierHandles();
    BaseDessin = nullptr;
    g_Base.reset();
}

void ReinitialiserBaseDessin() {
    if (BaseDessin) DetruireBaseDessin();
    CreerBaseDessin();
}

void CreerCalques() {
    if (!BaseDessin) return;
    // A layer the kit refuses is skipped.
    auto ajouter = [](const std::string& nom, int couleur, const char* typeLigne) {
        CadCalque c = CadBase::CreerCalque(nom);
        c.Drapeaux = kDrapeauxCalque;
        c.Couleur = couleur;
        c.TypeLigne = typeLigne;
        BaseDessin->AjouterCalque(c);
    };
    for (const SFamille& f : kFamilles) {
        for (const SCalque& c : f.Calques)
            if (c.Nom) ajouter(c.Nom, c.Couleur, c.TypeLigne);
        if (!f.BaseLabel) continue;
        for (const char* suffixe : kSuffixesCreation)
            ajouter(std::string(f.BaseLabel) + suffixe, f.CouleurLabels, kCadTypeLigneContinu);
    }
}

void ChargerTypesDeLigne() {
    if (BaseDessin) BaseDessin->ChargerTypesDeLigne();
}

void CreerVuesDessin() {
    if (!BaseDessin) return;
    const struct {
        const char* Nom;
        CadPoint3D Direction;
    } vues[] = {
        {"V_DESSUS", {0, 0, 1}},
        {"V_FACE", {0, -1, 0}},
        {"V_DROITE", {1, 0, 0}},
        {"V_3D", SpherVersRect(1, kAzimut3D, kAngleZ3D)},
    };
    // A viewport the kit refuses is skipped; those made stay.
    for (const auto& v : vues) {
        CadFenetreVue f = CadBase::CreerFenetreVue(v.Nom);
        f.Fenetre = {0, 0, 1, 1};
        f.Direction = v.Direction;
        f.Cible = {0, 0, 0};
        f.ValeurVue = 100000;
        BaseDessin->AjouterFenetreVue(f);
    }
}

// --- Labels

namespace {

// One text per view at the world point, lying in that view's plane; `ecran`: its height counts pixels.
void EcrireLabel(const std::string& texte, const std::string& baseLabel, int couleur, const CadPoint3D& monde,
                 double hauteur, bool ecran, CHandlesVues* labels) {
    if (!BaseDessin) {
        if (labels) *labels = {};
        return;
    }
    CHandlesVues handles = {};
    BaseDessin->SetCouleurCourante(couleur);
    for (int vue : kOrdreLabels) {
        // A text's point is given in its own plane's frame, so that every view's text lands on
        // the same world point.
        const CadRepere r = RepereArbitraire(kNormalesLabels[vue]);
        const CadPoint3D dansPlan{Scalaire(monde, r.X), Scalaire(monde, r.Y), Scalaire(monde, r.Z)};
        const CadHandle h = BaseDessin->CreerTexte(dansPlan, texte, hauteur, 1);
        if (h == kCadAucun) continue;
        BaseDessin->SetNormaleTexte(h, kNormalesLabels[vue]);
        BaseDessin->SetHauteurEcranTexte(h, ecran);
        BaseDessin->AjouterEntite(h);
        BaseDessin->SetCalqueEntite(h, baseLabel + kSuffixesVues[vue]);
        handles[static_cast<size_t>(vue)] = h;
    }
    BaseDessin->SetCouleurCourante(kCadCouleurParCalque);
    if (labels) *labels = handles;
}

}  // namespace

void AjouterLabel(const std::string& texte, const std::string& baseLabel, int couleur, double x, double y, double z,
                  double facteurHauteur, CHandlesVues* labels) {
    const double hauteur = facteurHauteur * EchelleVue / kDiviseurHauteurLabel;
    EcrireLabel(texte, baseLabel, couleur, {x, y, z}, hauteur, false, labels);
}

void AjouterLabelEcran(const std::string& texte, const std::string& baseLabel, int couleur, double x, double y,
                       double z, double facteurHauteur, CHandlesVues* labels) {
    EcrireLabel(texte, baseLabel, couleur, {x, y, z}, facteurHauteur * kHauteurLabelEcran, true, labels);
}

// --- Markers

CadHandle CreerSphere(bool fine, double x, double y, double z, double diametre) {
    if (!BaseDessin) return kCadAucun;
    return fine ? BaseDessin->CreerMaillageSphere({x, y, z}, diametre / 2, 16, 10)
                : BaseDessin->CreerMaillageSphere({x, y, z}, diametre / 2, 6, 4);
}

CadHandle CreerCube(double x, double y, double z, double cote) {
    if (!BaseDessin) return kCadAucun;
    const double d = cote / 2;
    return BaseDessin->CreerMaillageBoite({x + d, y + d, z + d}, {cote, cote, cote});
}

CadHandle CreerCarre(double x, double y, double z, double cote) {
    if (!BaseDessin) return kCadAucun;
    const CadPoint3D points[] = {
        {x, y, z}, {x + cote, y + cote, z}, {x + cote, y + cote, z + cote}, {x, y, z + cote}};
    return BaseDessin->CreerPolyligne(kCadPolyligne3D | kCadPolyligneFermee, points);
}

// --- The local frame

void DessinerRepereLocal(std::span<const CadPoint3D, 4> coins, const CadPoint3D& origine,
                         const CadPoint3D& directionX, const CadPoint3D& /*directionY*/, bool direct, bool decale,
                         double& longueurX, double& longueurY) {
    // Find the origin among the corners.
    int i = 0;
    while (i < 4 && !PointsEgaux(coins[static_cast<size_t>(i)], origine)) ++i;
    if (i == 4) return;

    // The X corner follows the origin, unless that edge is across the X direction.
    const CadPoint3D& coinO = coins[static_cast<size_t>(i)];
    const CadPoint3D* coinX = &coins[static_cast<size_t>((i + 1) % 4)];
    const CadPoint3D* coinY = &coins[static_cast<size_t>((i + 3) % 4)];
    if (EgaliteReels(Scalaire(*coinX - coinO, directionX), 0.0, 1e-5)) std::swap(coinX, coinY);

    // Lift the frame off the plane, on the chosen side.
    CadPoint3D o = coinO, x = *coinX, y = *coinY;
    if (decale) {
        const CadPoint3D n = direct ? Vectoriel(x - o, y - o) : Vectoriel(y - o, x - o);
        const double longueur = Norme(n);
        // A degenerate rectangle has no normal to lift along.
        if (longueur > 0) {
            const CadPoint3D v = (EchelleVue * kFractionDecalageRepere / longueur) * n;
            o = o + v;
            x = x + v;
            y = y + v;
        }
    }

    if (BaseDessin) {
        EffacerRepereLocal();
        const CadPoint3D axes[] = {x, o, y};
        g_Repere.Axes = AjouterSurCalque(BaseDessin->CreerPolyligne(kCadPolyligne3D, axes), kCalqueRepere);
        const struct {
            const char* Texte;
            CadPoint3D Point;
        } labels[3] = {{"o", o}, {"x", x}, {"y", y}};
        for (int k = 0; k < 3; ++k) {
            const CadPoint3D p = kEcartLabelRepere * labels[k].Point;
            AjouterLabelEcran(labels[k].Texte, kBaseLabelRepere, kCouleurRepere, p.x, p.y, p.z, 1, &g_Repere.Labels[k]);
        }
    }

    longueurX = Norme(*coinX - coinO);
    longueurY = Norme(*coinY - coinO);
}

void EffacerRepereLocal() {
    Supprimer(g_Repere.Axes);
    for (CHandlesVues& labels : g_Repere.Labels) Supprimer(labels);
}

// --- The north arrow

void DessinerNord(double angle) {
    if (!BaseDessin) return;
    EffacerNord();
    // From a fixed point beside the model, a tenth of the scene long.
    const double a = angle * std::acos(-1.0) / 180;
    const CadPoint3D debut{-5, EchelleVue / 2, -1};
    const CadPoint3D fin = debut + (EchelleVue / 10) * CadPoint3D{std::cos(a), std::sin(a), 0};
    g_Nord.Ligne = AjouterSurCalque(BaseDessin->CreerLigne(debut, fin), kCalqueRepere);
    const CadPoint3D p = kEcartLabelNord * fin;
    AjouterLabelEcran(Texte("LIB_LabelNord"), kBaseLabelRepere, kCouleurRepere, p.x, p.y, p.z, 1, &g_Nord.Labels);
}

void EffacerNord() {
    Supprimer(g_Nord.Ligne);
    Supprimer(g_Nord.Labels);
}

// --- The paste preview box

void DessinerBoiteCollage(const CadPoint3D& coin1, const CadPoint3D& coin2) {
    if (!BaseDessin) return;
    EffacerBoiteCollage();
    g_Boite.Coin1 = coin1;
    g_Boite.Coin2 = coin2;

    const double x1 = coin1.x, y1 = coin1.y, z1 = coin1.z;
    const CadPoint3D d = coin2 - coin1;
    const std::array<CadPoint3D, 4> rectangles[4] = {
        // bottom and top
        {{{x1, y1, z1}, {x1 + d.x, y1, z1}, {x1 + d.x, y1 + d.y, z1}, {x1, y1 + d.y, z1}}},
        {{{x1, y1, z1 + d.z}, {x1 + d.x, y1, z1 + d.z}, {x1 + d.x, y1 + d.y, z1 + d.z}, {x1, y1 + d.y, z1 + d.z}}},
        // the sides y = y1 and y = y1 + dy
        {{{x1, y1, z1}, {x1 + d.x, y1, z1}, {x1 + d.x, y1, z1 + d.z}, {x1, y1, z1 + d.z}}},
        {{{x1, y1 + d.y, z1}, {x1 + d.x, y1 + d.y, z1}, {x1 + d.x, y1 + d.y, z1 + d.z}, {x1, y1 + d.y, z1 + d.z}}},
    };

    BaseDessin->SetCouleurCourante(kCadCouleurParBloc);
    BaseDessin->SetTypeLigneCourant("DOT2");
    for (int k = 0; k < 4; ++k) {
        const CadHandle h = BaseDessin->CreerPolyligne(kCadPolyligne3D | kCadPolyligneFermee, rectangles[k]);
        if (h != kCadAucun && BaseDessin->AjouterEntite(h)) g_Boite.Rectangles[k] = h;
    }
    // Back to by layer for both, so that the entities made next take their layer's linetype
    // (the "_NC" layers are dashed).
    BaseDessin->SetCouleurCourante(kCadCouleurParCalque);
    BaseDessin->SetTypeLigneCourant(kCadTypeLigneParCalque);
}

void DeplacerBoiteCollage(const CadPoint3D& point) {
    DessinerBoiteCollage(point, point + (g_Boite.Coin2 - g_Boite.Coin1));
}

void EffacerBoiteCollage() {
    for (CadHandle& h : g_Boite.Rectangles) Supprimer(h);
}

CadPoint3D CoinBoiteCollage() {
    return g_Boite.Coin1;
}

CadHandle AjouterContourSelection(std::span<const CadPoint3D> points) {
    if (!BaseDessin) return kCadAucun;
    const CadHandle contour = BaseDessin->CreerPolyligne(9, points);
    if (contour == kCadAucun) return kCadAucun;
    BaseDessin->SetCalqueEntite(contour, "L_SELECTION");
    BaseDessin->AjouterEntite(contour);
    return contour;
}
