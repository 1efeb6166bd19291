// D2S case: speech levels at the cells and their decay with the distance.
#include <cmath>
#include <vector>

#include "core/Appli.h"
#include "model/acoustique/CBdd.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"

int CTypeCalculAcoustiqueD2S::NiveauParole(int bande, int indice, double& niveau, const CBruit* bruitParole) const {
    const CBruit* reference = CBdd::Instance()->GetBruitDeParoleReference();
    if (!SpectreOctavesComplet(reference) || !SpectreOctavesComplet(bruitParole)) return -1;
    const CCelluleAcoustique* cellule = GetCellule(indice);
    if (!cellule || bande < 0 || bande > kBandeGlobaleA) return -1;

    // The engine's levels are those of the reference talker: shift each band to the chosen one.
    auto niveauBande = [&](int b) {
        return static_cast<double>(cellule->GetNiveau(b)) + bruitParole->GetNiveau(b) - reference->GetNiveau(b);
    };
    if (bande < kBandeGlobaleA) {
        niveau = niveauBande(bande);
        return 1;
    }
    double bandes[kNbBandesOctave];
    for (int b = 0; b < kNbBandesOctave; ++b) bandes[b] = niveauBande(b);
    return NiveauGlobalDBA(bandes, niveau);
}

int CTypeCalculAcoustiqueD2S::CalculerD2S(int bande, const CBruit* bruitParole, double& niveau4m, double& ordonnee,
                                          double& pente) const {
    if (GetNbCellules() <= 1 || !bruitParole) return -1;

    std::vector<double> x, y;
    x.reserve(static_cast<size_t>(GetNbCellules()));
    y.reserve(static_cast<size_t>(GetNbCellules()));
    const CPoint3D source = GetSource()->GetPosition();
    for (int i = 0; i < GetNbCellules(); ++i) {
        // A cell at the source has no logarithm of its distance: the line is undefined.
        const double distance = source.Distance(GetCellule(i)->GetCentre());
        if (!(distance > 0.0)) return -1;
        double niveau = 0.0;
        const int resultat = NiveauParole(bande, i, niveau, bruitParole);
        if (resultat != 1) return resultat;
        x.push_back(std::log2(distance));
        y.push_back(niveau);
    }

    double a = 0.0, b = 0.0, correlation = 0.0, ecartType = 0.0;
    const int resultat = RegressionLineaire(x, y, a, b, correlation, ecartType);
    if (resultat != 1) return resultat;
    pente = a;
    ordonnee = b;
    niveau4m = a * std::log2(4.0) + b;
    return 1;
}
