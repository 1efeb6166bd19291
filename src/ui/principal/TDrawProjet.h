#pragma once
// The project's 3-D picture in the report: a window that draws the project for its domain and
// current calculation type and, when it is shown, embeds the picture in the open report. The
// result windows open it the first time they write into a report for the project's domain.
//
// The normal form starts a new page with a heading and marks the picture as present in the
// report for the domain, so that it is not added again until the report is closed. The compact
// form embeds a smaller picture on which the lighting-map selections are highlighted, and marks
// nothing; it works hidden, its opener calling FormShow without showing it.
#include <vector>

#include "core/TFormHalvane.h"

class Canvas3D;
class CEntite;
class CHoteEdition;
class CProjet;

// Report pictures of the project are drawn this many pixels wide, the height in proportion.
inline constexpr int kLargeurImageRapport = 2000;

// Sets a panel up to draw the project as the report pictures show it: the report's viewing angle
// and the building's extents for the panel's drawing size. False, nothing set up, without a
// building (there are no extents to fit: the picture stays white).
bool PreparerDessinRapport(Canvas3D& panneau, const CProjet* projet);

class TDrawProjet : public TFormHalvane {
    Q_OBJECT
public:
    // The host gives the project and the report.
    explicit TDrawProjet(CHoteEdition& hote, QWidget* parent = nullptr, int compact = 0);

    Canvas3D* Draw3D;
    int Compact() const { return m_Compact; }
    // The entities picked for lighting maps, which the compact form highlights; set by its opener.
    std::vector<const CEntite*> EntitesCartes;

    // Writes the picture into the open report.
    void FormShow() override;
    // Draws the project, and in the compact form the selections, for the panel's size.
    void Draw3DPaint();

private:
    CHoteEdition& m_Hote;
    int m_Compact = 0;   // 0 normal, 1 compact
};
