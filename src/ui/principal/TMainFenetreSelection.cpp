// The selection rules, copy, cut and paste, and the hand-over of an imported group.
#include "ui/principal/TMainFenetre.h"

int TMainFenetre::VerifierSelection() { return 1; }
void TMainFenetre::CopierSelection() {}
void TMainFenetre::CouperSelection() {}
void TMainFenetre::CollerPressePapier(CPoint3D) {}
void TMainFenetre::IntegrerGroupeImporte() {}
