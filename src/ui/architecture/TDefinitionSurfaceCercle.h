#pragma once
// The disc and trapezoid included-surface dialogs. Both shapes count only in lighting projects:
// their face takes an optical plane type whatever the project, and while results are loaded in
// the host they open with OK and the grid button disabled.
#include "ui/architecture/TDialogueSurface.h"

// Help contexts of the two windows, kept by their forms.
inline constexpr int kAideDefinitionSurfaceCercle = 315;
inline constexpr int kAideDefinitionSurfaceTrapeze = 314;

// A disc of radius R centred on (X, Y).
class TDefinitionSurfaceCercle : public TDialogueSurface {
    Q_OBJECT
public:
    explicit TDefinitionSurfaceCercle(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    QLineEdit *X, *Y, *R;

protected:
    const SClesSurface& Cles() const override;
    bool LireDimensions() override;
    std::unique_ptr<CPlanSurface> NouvelleForme() const override;
    bool DimensionsEgales(const CPlanSurface& surface) const override;
    void AfficherForme(const CPlanSurface* surface) override;
    std::unique_ptr<CPlanSurface> Copie(const CPlanSurface& surface) const override;

private:
    double m_X = 0, m_Y = 0, m_R = 0;
};

// A trapezoid whose long base runs from (X, Y) to (X + L, Y) and whose short base runs from
// (X + A, Y + H) to (X + A + l, Y + H), L GrandeLargeur and l PetiteLargeur.
class TDefinitionSurfaceTrapeze : public TDialogueSurface {
    Q_OBJECT
public:
    explicit TDefinitionSurfaceTrapeze(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    QLineEdit *X, *Y, *GrandeLargeur, *PetiteLargeur, *H, *A;

protected:
    const SClesSurface& Cles() const override;
    bool LireDimensions() override;
    std::unique_ptr<CPlanSurface> NouvelleForme() const override;
    bool DimensionsEgales(const CPlanSurface& surface) const override;
    void AfficherForme(const CPlanSurface* surface) override;
    std::unique_ptr<CPlanSurface> Copie(const CPlanSurface& surface) const override;

private:
    double m_X = 0, m_Y = 0, m_A = 0, m_H = 0, m_Grande = 0, m_Petite = 0;
};
