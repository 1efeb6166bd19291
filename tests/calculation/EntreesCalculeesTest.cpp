// Whether an input on disk is the one the project would be launched with now, the fingerprints of
// both sides kept between two questions: what is kept must never answer for a file or a project
// that changed since.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <memory>
#include <string>
#include <vector>

#include "calculation/EntreesCalculees.h"
#include "calculation/FichierDonneesAcoustique.h"
#include "model/acoustique/CBdd.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "support/DossierTemporaire.h"
#include "support/EchantillonCalcule.h"
#include "support/FichiersTest.h"
#include "support/PanneAppels.h"
#include "ProjetCalculTest.h"

namespace {

class EntreesCalculees : public EtatPropreTest {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_Dossier.Chemin().empty());
        ASSERT_EQ(CBdd::Instance()->LireBruitsDeParole(HALVANE_SOURCES "/data/acoustique/bdd_bdp.txt"), 1);
    }
    std::string Entree(CProjet& projet, TypeCalcul type) {
        std::string texte;
        EXPECT_EQ(TexteDonneesAcoustique(projet, type, texte), 1);
        return texte;
    }
    CDossierTemporaire m_Dossier{"entrees-calculees"};
};

TEST_F(EntreesCalculees, CeQuiEstGardeSuitLeFichierEtLeProjet) {
    std::unique_ptr<CProjet> projet = ChargerEchantillon("atelier.hvn", CALCUL_PROPAGATION);
    ASSERT_TRUE(projet);
    const CProjetCourantGarde courant(projet.get());
    const std::string chemin = m_Dossier / "atelier_propa.dat";
    const std::string entree = Entree(*projet, CALCUL_PROPAGATION);
    ASSERT_TRUE(EcrireFichierTest(chemin, entree));
    CEntreesCalculees entrees;
    EXPECT_EQ(entrees.Identique(*projet, CALCUL_PROPAGATION, chemin), 1);

    // Another input of the same size written over it within the same second: another file.
    std::string autre = entree;
    autre[autre.size() - 2] = autre[autre.size() - 2] == '1' ? '2' : '1';
    ASSERT_TRUE(EcrireFichierTest(chemin, autre));
    EXPECT_EQ(entrees.Identique(*projet, CALCUL_PROPAGATION, chemin), 0);
    ASSERT_TRUE(EcrireFichierTest(chemin, entree));
    EXPECT_EQ(entrees.Identique(*projet, CALCUL_PROPAGATION, chemin), 1);

    // The project changed, then changed back: its own input again.
    CSourceAcoustique* source = projet->GetSourceAcoustique(0);
    const int rayons = source->GetNbRayons();
    source->SetNbRayons(rayons + 1);
    projet->SetModifie(true);
    EXPECT_EQ(entrees.Identique(*projet, CALCUL_PROPAGATION, chemin), 0);
    source->SetNbRayons(rayons);
    projet->SetModifie(true);
    EXPECT_EQ(entrees.Identique(*projet, CALCUL_PROPAGATION, chemin), 1);

    // Another project of the same content, and a project that cannot be described.
    std::unique_ptr<CProjet> copie = ChargerEchantillon("atelier.hvn", CALCUL_PROPAGATION);
    ASSERT_TRUE(copie);
    EXPECT_EQ(entrees.Identique(*copie, CALCUL_PROPAGATION, chemin), 1);
    EXPECT_EQ(entrees.Identique(*copie, static_cast<TypeCalcul>(kNbTypesCalcul), chemin), -1);

    // A file that cannot be read, gone, or a link: nothing is said of it.
    for (const int erreur : {EIO, EMFILE}) {
        const CInjecteurAppels panne(Panne::UneFois, 1, "openat", erreur);
        EXPECT_EQ(entrees.Identique(*projet, CALCUL_PROPAGATION, chemin), -1);
    }
    EXPECT_EQ(entrees.Identique(*projet, CALCUL_PROPAGATION, chemin), 1);
    const std::string lien = m_Dossier / "lien.dat";
    ASSERT_EQ(symlink(chemin.c_str(), lien.c_str()), 0);
    EXPECT_EQ(entrees.Identique(*projet, CALCUL_PROPAGATION, lien), -1);
    ASSERT_EQ(std::remove(chemin.c_str()), 0);
    EXPECT_EQ(entrees.Identique(*projet, CALCUL_PROPAGATION, chemin), -1);
}

// The speech inputs hold the reference speech levels of the database, which can be read again:
// other levels make another input, with no change of the project.
TEST_F(EntreesCalculees, UneAutreParoleDeReferenceFaitUneAutreEntree) {
    // The office: its speech cases have talkers.
    std::unique_ptr<CProjet> projet = ChargerEchantillon("bureau.hvn", CALCUL_D2S);
    ASSERT_TRUE(projet);
    const CProjetCourantGarde courant(projet.get());
    const std::string chemin = m_Dossier / "bureau_d2s.dat";
    ASSERT_TRUE(EcrireFichierTest(chemin, Entree(*projet, CALCUL_D2S)));
    CEntreesCalculees entrees;
    EXPECT_EQ(entrees.Identique(*projet, CALCUL_D2S, chemin), 1);
    CBruit* reference = CBdd::Instance()->GetBruitDeParoleReference();
    ASSERT_NE(reference, nullptr);
    const std::vector<double> niveaux = reference->GetNiveaux();
    reference->SetNiveau(0, niveaux[0] + 3);
    EXPECT_EQ(entrees.Identique(*projet, CALCUL_D2S, chemin), 0);
    reference->SetNiveaux(niveaux);
    EXPECT_EQ(entrees.Identique(*projet, CALCUL_D2S, chemin), 1);
}

}  // namespace
