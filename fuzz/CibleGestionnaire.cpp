#include <string>

#include <QDateTime>

#include "Cibles.h"
#include "Commun.h"
#include "manager/CGestionnaireCalculs.h"

namespace fuzz {

namespace {

// A manager whose clock stands still, so that a row's start reads the same on every run.
void FixerHorloge(CGestionnaireCalculs& gestionnaire) {
    gestionnaire.DefinirHorloge([] { return QDateTime(QDate(2024, 6, 1), QTime(12, 0)); });
}

}  // namespace

void EtatGestionnaire(const uint8_t* donnees, size_t taille) {
    DossierVide();
    const std::string chemin = EcrireFichier("etat.txt", donnees, taille);
    CGestionnaireCalculs gestionnaire;
    FixerHorloge(gestionnaire);
    std::string parallele;
    if (gestionnaire.Restaurer(chemin, parallele) != 1) return;
    for (int i = 0; i < static_cast<int>(gestionnaire.Lignes().size()); ++i) {
        gestionnaire.BoutonsActifs(i);
        gestionnaire.EstDue(gestionnaire.Lignes()[i]);
    }
    // What the manager restored, it saves; and what it saved, it restores to the same rows.
    const std::string premier = Chemin("etat_1.txt");
    if (gestionnaire.Sauvegarder(premier, parallele) != 1) Echec("a restored state cannot be saved");
    CGestionnaireCalculs relu;
    std::string paralleleRelu;
    if (relu.Restaurer(premier, paralleleRelu) != 1) Echec("a saved state is refused");
    if (relu.Lignes() != gestionnaire.Lignes() || paralleleRelu != parallele)
        Echec("saved and restored, the state changed");
}

void FileGestionnaire(const uint8_t* donnees, size_t taille) {
    DossierVide();
    const std::string chemin = EcrireFichier("liste_calculs_0.txt", donnees, taille);
    CGestionnaireCalculs gestionnaire;
    FixerHorloge(gestionnaire);
    gestionnaire.ImporterFichierFile(chemin);
    for (int i = 0; i < static_cast<int>(gestionnaire.Lignes().size()); ++i) {
        gestionnaire.BoutonsActifs(i);
        gestionnaire.EstDue(gestionnaire.Lignes()[i]);
        gestionnaire.PeutRetirer(i);
    }
}

}  // namespace fuzz
