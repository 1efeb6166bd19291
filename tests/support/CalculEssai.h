#pragma once
// A project's calculation of one type run by the built engine with few rays, as the manager would
// run it: the engine input written beside base, then the engine on it.
#include <string>

#include "calculation/FichierDonneesAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "model/projet/CProjet.h"
#include "support/MoteurEssai.h"

// Sets every ray count of the type to rayons, writes base + ".dat" and runs the engine installed in
// dossier: the engine's exit code, or -2 when the input could not be written.
inline int CalculerEssai(CProjet& projet, TypeCalcul type, const std::string& base, int rayons,
                         const std::string& dossier) {
    projet.SetTypeCalculAcoustique(type);
    for (int i = 0; i < projet.GetNbSourcesAcoustiques(); ++i) projet.GetSourceAcoustique(i)->SetNbRayons(rayons);
    for (int i = 0; i < projet.GetNbZonesDeDecroissance(); ++i) projet.GetZoneDeDecroissance(i)->SetNbRayons(rayons);
    for (int i = 0; i < projet.GetNbCalculsDuType(); ++i) projet.GetCalculDuType(i)->SetNbRayons(rayons);
    if (EcrireFichierDonneesAcoustique(projet, type, base + ".dat", -1) != 1) return -2;
    return ExecuterMoteurEssai(InstallerMoteurEssai(dossier), base);
}
