// The four views: creation, attachment to the drawing, layers and zoom; the Vue and Options menus.
#include "ui/principal/TMainFenetre.h"

#include "ui/principal/TGraphique.h"

void TMainFenetre::CreerVues() {}
void TMainFenetre::InitialiserVues() {}
void TMainFenetre::RafraichirVues(bool) {}
void TMainFenetre::SetModeVues(ModeVue) {}
void TMainFenetre::AfficherEntite(CEntite*) {}
void TMainFenetre::AfficherCalque(const std::string&, bool) {}
void TMainFenetre::AppliquerCalquesLabels() {}
void TMainFenetre::WindowTile(QObject*) {}
void TMainFenetre::WindowCascade(QObject*) {}
void TMainFenetre::MenuVueZoomInClick(QObject*) {}
void TMainFenetre::MenuVueZoomOutClick(QObject*) {}
void TMainFenetre::MenuVuePleinEcranClick(QObject*) {}
void TMainFenetre::MenuVueFaceClick(QObject*) {}
void TMainFenetre::MenuVueCoteClick(QObject*) {}
void TMainFenetre::MenuVueDessusClick(QObject*) {}
void TMainFenetre::MenuVue3DClick(QObject*) {}
void TMainFenetre::MenuVueClick(QObject*) {}
void TMainFenetre::BasculerOption(QAction*, std::initializer_list<const char*>) {}
void TMainFenetre::MenuOptionLabelClick(QObject*) {}
void TMainFenetre::MenuOptionSourceClick(QObject*) {}
void TMainFenetre::MenuOptionRecepteurClick(QObject*) {}
void TMainFenetre::MenuOptionZoneEncombrementClick(QObject*) {}
void TMainFenetre::MenuOptionTypeCalculClick(QObject*) {}
void TMainFenetre::MenuOptionEcranClick(QObject*) {}
void TMainFenetre::MenuOptionSurfaceClick(QObject*) {}
void TMainFenetre::MenuOptionVolumeClick(QObject*) {}
void TMainFenetre::MenuOptionProfileClick(QObject*) {}
void TMainFenetre::MenuOptionSourceEclairageNaturelClick(QObject*) {}
