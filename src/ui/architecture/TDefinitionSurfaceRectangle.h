#pragma once
// The rectangular included-surface dialog: a rectangle of length L along the support's local X
// direction and height H along its Y direction, its lower corner at (X, Y). The only included
// shape that counts in acoustic projects; its face takes the plane type of the project's domain
// and, in an acoustic project, a transmission flag.
#include "ui/architecture/TDialogueSurface.h"

// Help context of the window.
inline constexpr int kAideDefinitionSurfaceRectangle = 14;

class TDefinitionSurfaceRectangle : public TDialogueSurface {
    Q_OBJECT
public:
    explicit TDefinitionSurfaceRectangle(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    QLineEdit *X, *Y, *L, *H;

protected:
    void FormShow() override;
    const SClesSurface& Cles() const override;
    bool LireDimensions() override;
    std::unique_ptr<CPlanSurface> NouvelleForme() const override;
    bool DimensionsEgales(const CPlanSurface& surface) const override;
    void AfficherForme(const CPlanSurface* surface) override;
    std::unique_ptr<CPlanSurface> Copie(const CPlanSurface& surface) const override;

private:
    double m_X = 0, m_Y = 0, m_L = 0, m_H = 0;
};
