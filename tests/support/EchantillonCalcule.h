#pragma once
// A sample project computed by the built engine under the shipped engine parameters, as the
// calculation manager runs it: few rays, so that a test stays short, and the sample's own
// reflection counts unless a test asks for others. The office gets, when asked, the DN case a
// user would add on its D2S row.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "calculation/LectureResultats.h"
#include "calculation/NomsCalcul.h"
#include "model/acoustique/CBdd.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/projet/CProjet.h"
#include "support/CalculEssai.h"
#include "support/FichiersTest.h"
#include "support/ModeleTest.h"

inline const std::string kEchantillonsCalculables = HALVANE_SOURCES "/samples";
inline const std::string kParametresLivres = HALVANE_SOURCES "/dist/solveur/acoustique/Parametres.ini";

// A DN case on the office's D2S row: the same talker, the same workstations.
inline void AjouterCasDNSurLaRangee(CProjet& projet) {
    const CTypeCalculAcoustiqueD2S* d2s = projet.GetCalculD2S(0);
    ASSERT_NE(d2s, nullptr);
    auto dn = std::make_unique<CTypeCalculAcoustiqueDN>();
    dn->SetLibelle(d2s->GetLibelle());
    const CPoint3D source = d2s->GetPosition();
    dn->SetPosition(source.x, source.y, source.z);
    CCellulesAcoustiques cellules;
    for (int i = 0; i < d2s->GetNbCellules(); ++i) {
        const CPoint3D centre = d2s->GetCellule(i)->GetCentre();
        cellules.push_back(std::make_unique<CCelluleAcoustique>());
        cellules.back()->SetCentre(centre.x, centre.y, centre.z);
    }
    dn->SetCellules(std::move(cellules));
    ASSERT_EQ(projet.AjouterCalculDN(std::move(dn)), 1);
}

// The sample, loaded; the office with its DN case when the type is DN.
inline std::unique_ptr<CProjet> ChargerEchantillon(const std::string& echantillon, TypeCalcul type) {
    std::unique_ptr<CProjet> projet;
    std::string erreur;
    int ligne = 0;
    EXPECT_EQ(CProjet::ChargerNouveau(kEchantillonsCalculables + "/" + echantillon, projet, erreur, ligne), 1) << erreur;
    if (!projet) return projet;
    if (type == CALCUL_DN && projet->GetNbCalculsDN() == 0) AjouterCasDNSurLaRangee(*projet);
    projet->SetTypeCalculAcoustique(type);
    return projet;
}

// Computes the sample's calculation of that type into `dossier` as etude_<suffix>.*, the engine
// and its parameter file (the shipped one unless `parametres` gives its text) installed in
// dossier/solveur/acoustique: `rayons` rays per item, and `reflexions` reflections (the sample's
// own when negative). True when the engine ran clean.
inline bool CalculerEchantillon(const std::string& echantillon, TypeCalcul type, const std::string& dossier,
                                int rayons, int reflexions = -1, const std::string& parametres = "") {
    namespace fs = std::filesystem;
    const fs::path solveur = fs::path(dossier) / "solveur" / "acoustique";
    fs::create_directories(solveur);
#ifdef HALVANE_QUAVIX2
    if (!fs::exists(solveur / "Quavix2")) fs::copy_file(HALVANE_QUAVIX2, solveur / "Quavix2");
#endif
    if (parametres.empty())
        fs::copy_file(kParametresLivres, solveur / "Parametres.ini", fs::copy_options::overwrite_existing);
    else if (!EcrireFichierTest((solveur / "Parametres.ini").string(), parametres))
        return false;
    // The speech cases' source is the reference speech spectrum of the database.
    if (!CBdd::Instance()->GetBruitDeParoleReference()) {
        EXPECT_EQ(CBdd::Instance()->LireBruitsDeParole(HALVANE_SOURCES "/data/acoustique/bdd_bdp.txt"), 1);
    }
    std::unique_ptr<CProjet> projet = ChargerEchantillon(echantillon, type);
    if (!projet) return false;
    const CProjetCourantGarde courant(projet.get());
    if (reflexions >= 0) projet->SetNbReflexions(type, reflexions);
    const std::string base = GetBaseCalcul(dossier + "/etude.hvn", type);
    const int code = CalculerEssai(*projet, type, base, rayons, dossier);
    EXPECT_EQ(code, 0) << LireFichierTest(base + ".err");
    return code == 0 && LireFichierTest(base + ".err").empty();
}

// Reads the results of the project's current type from the files under `base` into its model.
inline bool LireResultatsEchantillon(CProjet& projet, const std::string& base) {
    const TypeCalcul type = projet.GetTypeCalculAcoustique();
    if (type == CALCUL_PROPAGATION) return LireResultatsPropagation(projet, base + ".sou") == 1;
    if (type == CALCUL_DL2) return LireResultatsDecroissance(projet, base + ".sou", false) == 1;
    return LireResultatsCasDeCalcul(projet, base + ".sou", false) == 1;
}
