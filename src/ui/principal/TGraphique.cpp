// The view window: attachment, layers, painting, zoom, cursor coordinates and modes.
#include "ui/principal/TGraphique.h"

#include "cad/CadView.h"

const char* SuffixeVue(TypeVue type) {
    switch (type) {
    case VUE_DROITE: return "_DROITE";
    case VUE_DESSUS: return "_DESSUS";
    case VUE_FACE: return "_FACE";
    case VUE_3D: return "_3D";
    }
    return "";
}

TGraphique::TGraphique(QWidget* parent) : QMdiSubWindow(parent), m_Dessin(new CadView(this)) { setWidget(m_Dessin); }
TGraphique::~TGraphique() = default;
CadVue* TGraphique::Vue() const { return m_Dessin->Vue(); }
void TGraphique::AttacherBaseDessin(CadBase*, const std::string&) {}
void TGraphique::InitialiserCalques() {}
void TGraphique::InitialiserFenetreVue(const std::string&) {}
void TGraphique::ActiverDefinitions() {}
void TGraphique::LibererVue() {}
void TGraphique::AfficherCalque(std::string_view, bool) {}
void TGraphique::DessinerEntite(CadHandle) {}
bool TGraphique::EstActive() const { return false; }
void TGraphique::ZoomAvant() {}
void TGraphique::ZoomArriere() {}
void TGraphique::ZoomTout(bool) {}
void TGraphique::CadrerVueDessus() {}
void TGraphique::FormPaint() {}
void TGraphique::FormResize() {}
void TGraphique::FormMouseMove(int, int) {}
void TGraphique::SetMode(ModeVue) {}
void TGraphique::EffacerMarqueur() {}
