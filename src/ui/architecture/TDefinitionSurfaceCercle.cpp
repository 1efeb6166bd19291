/*
 * Supplies the shape-specific half of two dialogs, disc and trapezoid, whose common behaviour sits
 * in TDialogueSurface. In each, LireDimensions moves the edits into the m_ members, and
 * NouvelleForme and DimensionsEgales then work from those members, so a successful read must come
 * first. AfficherForme goes the other way, from a surface to the edits, and Copie duplicates a
 * surface under its concrete type.
 */
#include "ui/architecture/TDefinitionSurfaceCercle.h"

#include <QLineEdit>

#include "model/geometrie/CPlanSurfaceCirculaire.h"
#include "model/geometrie/CPlanSurfaceTrapezoidale.h"

// --- Disc

TDefinitionSurfaceCercle::TDefinitionSurfaceCercle(CHoteEdition& hote, QWidget* proprietaire)
    : TDialogueSurface(hote, proprietaire, true) {
    setObjectName(QStringLiteral("DefinitionSurfaceCercle"));
    setWindowTitle(QString::fromUtf8("Définition de l'architecture d'une surface circulaire"));
    SetHelpContext(kAideDefinitionSurfaceCercle);
    X = Champ("LabelX", "x :", "X");
    Y = Champ("LabelY", "y :", "Y");
    R = Champ("LabelRayonR", "Rayon R :", "R");
    // Two opposite corners of a 50 by 50 square rather than an outline, hence the flag that
    // differs from the trapezoid's.
    Disposer(Image(QPolygonF{{45, 30}, {95, 80}}, true));
}

const TDialogueSurface::SClesSurface& TDefinitionSurfaceCercle::Cles() const {
    // Static because a reference is returned: the keys must outlive the call.
    static const SClesSurface cles = {"MSG_ERR_302", "MSG_ERR_303", "MSG_ERR_304", "MSG_ERR_305", "MSG_ERR_306"};
    return cles;
}

bool TDefinitionSurfaceCercle::LireDimensions() {
    // The sign test runs only once the three fields have been read, so it never sees a stale
    // radius. The centre is left out of it, as a coordinate may be negative.
    return LireChamps({{X, "MSG_ERR_298", &m_X}, {Y, "MSG_ERR_299", &m_Y}, {R, "MSG_ERR_300", &m_R}}) &&
           Positifs({m_R}, "MSG_ERR_301");
}

std::unique_ptr<CPlanSurface> TDefinitionSurfaceCercle::NouvelleForme() const {
    auto disque = std::make_unique<CPlanSurfaceCirculaire>();
    disque->SetX(m_X);
    disque->SetY(m_Y);
    disque->SetRayon(m_R);
    return disque;
}

bool TDefinitionSurfaceCercle::DimensionsEgales(const CPlanSurface& surface) const {
    // The pointer form of the cast yields null for another kind of surface, which then compares as
    // different instead of throwing.
    const auto* d = dynamic_cast<const CPlanSurfaceCirculaire*>(&surface);
    return d && Egaux({{d->GetX(), m_X}, {d->GetY(), m_Y}, {d->GetRayon(), m_R}});
}

void TDefinitionSurfaceCercle::AfficherForme(const CPlanSurface* surface) {
    // Null stands both for no surface and for one that is not a disc. The conditionals below are
    // needed because arguments are evaluated before Afficher is entered, whatever it does with d.
    const auto* d = dynamic_cast<const CPlanSurfaceCirculaire*>(surface);
    Afficher(X, d, d ? d->GetX() : 0);
    Afficher(Y, d, d ? d->GetY() : 0);
    Afficher(R, d, d ? d->GetRayon() : 0);
}

std::unique_ptr<CPlanSurface> TDefinitionSurfaceCercle::Copie(const CPlanSurface& surface) const {
    // Copy-constructs from the surface itself, not from the m_ members, so unread edits have no
    // effect. The reference cast throws std::bad_cast if the surface is not a disc.
    return std::make_unique<CPlanSurfaceCirculaire>(dynamic_cast<const CPlanSurfaceCirculaire&>(surface));
}

// --- Trapezoid

TDefinitionSurfaceTrapeze::TDefinitionSurfaceTrapeze(CHoteEdition& hote, QWidget* proprietaire)
    : TDialogueSurface(hote, proprietaire, true) {
    setObjectName(QStringLiteral("DefinitionSurfaceTrapeze"));
    setWindowTitle(QString::fromUtf8("Définition de l'architecture d'une surface trapézoïdale"));
    SetHelpContext(kAideDefinitionSurfaceTrapeze);
    X = Champ("LabelX", "x = ", "X");
    Y = Champ("LabelY", "y = ", "Y");
    GrandeLargeur = Champ("LabelLargeur1", "L = ", "GrandeLargeur");
    PetiteLargeur = Champ("LabelLargeur2", "l = ", "PetiteLargeur");
    H = Champ("LabelH", "h = ", "H");
    A = Champ("LabelLargeurA", "a = ", "A");
    // Vertices in order round the outline, with y growing downwards, so the long base is at the
    // bottom. It spans 80 pixels, the short one 35, starting 20 further right.
    Disposer(Image(QPolygonF{{30, 85}, {110, 85}, {85, 35}, {50, 35}}, false));
}

const TDialogueSurface::SClesSurface& TDefinitionSurfaceTrapeze::Cles() const {
    static const SClesSurface cles = {"MSG_ERR_324", "MSG_ERR_325", "MSG_ERR_326", "MSG_ERR_327", "MSG_ERR_328"};
    return cles;
}

bool TDefinitionSurfaceTrapeze::LireDimensions() {
    // The offset A is read but kept out of the sign test: a negative one starts the short base to
    // the left of X.
    return LireChamps({{X, "MSG_ERR_317", &m_X}, {Y, "MSG_ERR_318", &m_Y}, {A, "MSG_ERR_319", &m_A},
                       {H, "MSG_ERR_320", &m_H}, {GrandeLargeur, "MSG_ERR_321", &m_Grande},
                       {PetiteLargeur, "MSG_ERR_322", &m_Petite}}) &&
           Positifs({m_H, m_Petite, m_Grande}, "MSG_ERR_323");
}

std::unique_ptr<CPlanSurface> TDefinitionSurfaceTrapeze::NouvelleForme() const {
    auto trapeze = std::make_unique<CPlanSurfaceTrapezoidale>();
    trapeze->SetX(m_X);
    trapeze->SetY(m_Y);
    trapeze->SetGrandeLargeur(m_Grande);
    trapeze->SetPetiteLargeur(m_Petite);
    trapeze->SetHauteur(m_H);
    // The offset is measured from X, not from the origin. With X 1, L 4, l 2 and A 1, the long
    // base runs from 1 to 5 and the short one from 2 to 4.
    trapeze->SetDecalage(m_A);
    return trapeze;
}

bool TDefinitionSurfaceTrapeze::DimensionsEgales(const CPlanSurface& surface) const {
    const auto* t = dynamic_cast<const CPlanSurfaceTrapezoidale*>(&surface);
    // All six dimensions set by NouvelleForme must appear here; one left out would let a change to
    // it pass as no change.
    return t && Egaux({{t->GetX(), m_X}, {t->GetY(), m_Y}, {t->GetGrandeLargeur(), m_Grande},
                       {t->GetPetiteLargeur(), m_Petite}, {t->GetDecalage(), m_A}, {t->GetHauteur(), m_H}});
}

void TDefinitionSurfaceTrapeze::AfficherForme(const CPlanSurface* surface) {
    const auto* t = dynamic_cast<const CPlanSurfaceTrapezoidale*>(surface);
    Afficher(X, t, t ? t->GetX() : 0);
    Afficher(Y, t, t ? t->GetY() : 0);
    Afficher(GrandeLargeur, t, t ? t->GetGrandeLargeur() : 0);
    Afficher(PetiteLargeur, t, t ? t->GetPetiteLargeur() : 0);
    Afficher(H, t, t ? t->GetHauteur() : 0);
    Afficher(A, t, t ? t->GetDecalage() : 0);
}

std::unique_ptr<CPlanSurface> TDefinitionSurfaceTrapeze::Copie(const CPlanSurface& surface) const {
    // As for the disc, the surface must already be a trapezoid, or the cast throws.
    return std::make_unique<CPlanSurfaceTrapezoidale>(dynamic_cast<const CPlanSurfaceTrapezoidale&>(surface));
}
