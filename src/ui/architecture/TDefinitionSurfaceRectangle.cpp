/*
 * Supplies the rectangle's part of the surface dialog driven by TDialogueSurface: its four edits,
 * their reading, and the conversions to and from CPlanSurfaceRectangulaire. LireDimensions fills
 * the m_ members that NouvelleForme and DimensionsEgales use, so it has to succeed before either
 * gives a meaningful result.
 */
#include "ui/architecture/TDefinitionSurfaceRectangle.h"

#include <QLineEdit>

#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "platform/Nombres.h"


// --- Rectangle

TDefinitionSurfaceRectangle::TDefinitionSurfaceRectangle(CHoteEdition& hote, QWidget* proprietaire)
    : TDialogueSurface(hote, proprietaire, false) {
    setObjectName(QStringLiteral("DefinitionSurfaceRectangle"));
    setWindowTitle(QString::fromUtf8("Définition de l'architecture d'une surface rectangulaire"));
    X = Champ("LabelX", "x = ", "X");
    Y = Champ("LabelY", "y = ", "Y");
    L = Champ("LabelLargeur", "l = ", "L");
    H = Champ("LabelH", "h = ", "H");
    Disposer(Image(QPolygonF{{40, 80}, {100, 80}, {100, 40}, {40, 40}}, false));
}

void TDefinitionSurfaceRectangle::FormShow() {
    // Set at each showing, ahead of the base class's own work, where the disc and trapezoid set
    // theirs once in the constructor.
    SetHelpContext(kAideDefinitionSurfaceRectangle);
    TDialogueSurface::FormShow();
}

const TDialogueSurface::SClesSurface& TDefinitionSurfaceRectangle::Cles() const {
    static const SClesSurface cles = {"MSG_ERR_312", "MSG_ERR_313", "MSG_ERR_314", "MSG_ERR_315", "MSG_ERR_316"};
    return cles;
}

bool TDefinitionSurfaceRectangle::LireDimensions() {
    // Both side lengths go through Positifs, but x and y do not, since the corner may have
    // negative coordinates.
    return LireChamps({{X, "MSG_ERR_307", &m_X}, {Y, "MSG_ERR_308", &m_Y}, {L, "MSG_ERR_309", &m_L},
                       {H, "MSG_ERR_310", &m_H}}) &&
           Positifs({m_L, m_H}, "MSG_ERR_311");
}

std::unique_ptr<CPlanSurface> TDefinitionSurfaceRectangle::NouvelleForme() const {
    auto rectangle = std::make_unique<CPlanSurfaceRectangulaire>();
    rectangle->SetX(m_X);
    rectangle->SetY(m_Y);
    rectangle->SetLongueur(m_L);
    rectangle->SetHauteur(m_H);
    return rectangle;
}

bool TDefinitionSurfaceRectangle::DimensionsEgales(const CPlanSurface& surface) const {
    const auto* r = dynamic_cast<const CPlanSurfaceRectangulaire*>(&surface);
    // The null test comes first, so a surface of another shape is reported as different without
    // being dereferenced.
    return r && Egaux({{r->GetX(), m_X}, {r->GetY(), m_Y}, {r->GetLongueur(), m_L}, {r->GetHauteur(), m_H}});
}

void TDefinitionSurfaceRectangle::AfficherForme(const CPlanSurface* surface) {
    // With no rectangle to show, r is null and each edit is handed 0 along with that null.
    const auto* r = dynamic_cast<const CPlanSurfaceRectangulaire*>(surface);
    Afficher(X, r, r ? r->GetX() : 0);
    Afficher(Y, r, r ? r->GetY() : 0);
    Afficher(L, r, r ? r->GetLongueur() : 0);
    Afficher(H, r, r ? r->GetHauteur() : 0);
}

std::unique_ptr<CPlanSurface> TDefinitionSurfaceRectangle::Copie(const CPlanSurface& surface) const {
    // Throws std::bad_cast for any other shape; the copy owes nothing to the edits.
    return std::make_unique<CPlanSurfaceRectangulaire>(dynamic_cast<const CPlanSurfaceRectangulaire&>(surface));
}
