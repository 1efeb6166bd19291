// lancer_parties PROJECT QUEUE_FOLDER: queues the project's propagation calculation split by
// source for the calculation manager whose queue folder is given, as the calculation window's
// launch does (one input per source beside the project, then one queue file), every source at one
// ray and no reflection, so that the engine's runs stay short beside the manager's own work.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "HallPave.h"
#include "calculation/FichierDonneesAcoustique.h"
#include "calculation/NomsCalcul.h"
#include "core/LancementCalculs.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/projet/CProjet.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PROJECT QUEUE_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string cheminProjet = argv[1], dossierFile = argv[2];
    std::string erreur;
    if (!LireBddAcoustique(HALVANE_SOURCES "/data/acoustique", erreur)) {
        std::fprintf(stderr, "%s\n", erreur.c_str());
        return 1;
    }
    std::unique_ptr<CProjet> projet;
    int ligne = 0;
    if (CProjet::ChargerNouveau(cheminProjet, projet, erreur, ligne) != 1) {
        std::fprintf(stderr, "%s:%d: %s\n", cheminProjet.c_str(), ligne, erreur.c_str());
        return 1;
    }
    ProjetCourant = projet.get();

    // The fewest rays and reflections the calculation window accepts.
    const TypeCalcul type = CALCUL_PROPAGATION;
    projet->SetTypeCalculAcoustique(type);
    projet->SetNbReflexions(type, 0);
    for (int s = 0; s < projet->GetNbSourcesAcoustiques(); ++s) projet->GetSourceAcoustique(s)->SetNbRayons(1);

    SCalculALancer calcul;
    calcul.Base = GetBaseCalcul(cheminProjet, type);
    calcul.Parties = true;
    for (int partie = 0; partie < projet->GetNbSourcesAcoustiques(); ++partie)
        calcul.Chemins.push_back(BasePartie(calcul.Base, partie));
    CEntreeDonneesAcoustique entree(*projet, type);
    const auto ecrire = [&](size_t, size_t partie, const std::string& fichier) {
        return entree.Ecrire(fichier, static_cast<int>(partie));
    };
    SRefusLancement refus;
    std::string cheminFile;
    if (LancerCalculs({calcul}, ecrire, dossierFile, "0", false, refus, cheminFile) != 1) {
        std::fprintf(stderr, "not queued: %s\n", TexteRefusLancement(refus).c_str());
        return 1;
    }
    std::printf("%zu parts of %s queued in %s\n", calcul.Chemins.size(), calcul.Base.c_str(), cheminFile.c_str());
    return 0;
}
