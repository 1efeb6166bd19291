// Freshness of the results of each calculation type, their loading into the model, the type
// switch and the status timer.
#include "ui/principal/TMainFenetre.h"

bool TMainFenetre::ResultatsAJour(int) const { return false; }
bool TMainFenetre::ResultatsCourantsAJour() const { return false; }
int TMainFenetre::BasculerTypeCalcul(int) { return 1; }
int TMainFenetre::PreparerResultats() { return -1; }
int TMainFenetre::ChargerResultats(bool) { return 1; }
int TMainFenetre::LireResultatsCalcul(const std::string&, bool) { return 0; }
void TMainFenetre::MenuResultatBasculerClick(QObject*) {}
void TMainFenetre::TimerMenuResultatsAcoustiqueTimer() {}
