// New, open and save, the names of the calculation files, and the resets of the selection,
// the clipboard and the imported group.
#include "ui/principal/TMainFenetre.h"

#include "model/projet/CProjet.h"

void TMainFenetre::SetProjet(std::unique_ptr<CProjet> projet) {
    m_Projet = std::move(projet);
    ProjetCourant = m_Projet.get();
}
void TMainFenetre::ReinitialiserFenetre() {}
void TMainFenetre::FileNew(QObject*) {}
void TMainFenetre::FileOpen(QObject*) {}
int TMainFenetre::EnregistrerSiModifie(QObject*) { return 1; }
int TMainFenetre::FileSave(QObject* sender) { return FileSaveAs(sender); }
int TMainFenetre::FileSaveAs(QObject*) { return 2; }
void TMainFenetre::SpeedButtonEnregistrerClick(QObject*) {}
void TMainFenetre::MenuFichierEnregistrerSousClick(QObject*) {}
std::string TMainFenetre::GetNomProjet(bool) const { return NomFichier; }
std::string TMainFenetre::GetBaseProjet() const { return {}; }
std::string TMainFenetre::ComposerBaseCalcul(const std::string&, int) const { return {}; }
std::string TMainFenetre::GetBaseCalcul(int) const { return {}; }
std::string TMainFenetre::GetBaseCalculCourant() const { return {}; }
int TMainFenetre::OublierResultats() { return 1; }
void TMainFenetre::AnnulerSelection() {}
void TMainFenetre::ViderPressePapier() {}
void TMainFenetre::AbandonnerGroupeImporte() {}
