// The engine inputs of the samples, whole and split by source, for every calculation type: what
// the launch writes must not drift by a byte, however it is produced. The digests were taken
// from the writer as it stood when the inputs were first checked against the engine.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "calculation/FichierDonneesAcoustique.h"
#include "consolidation/Consolidation.h"
#include "consolidation/FusionDonnees.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/acoustique/CBdd.h"
#include "support/DossierTemporaire.h"
#include "support/EchantillonCalcule.h"
#include "support/FichiersTest.h"
#include "support/ModeleTest.h"
#include "ProjetCalculTest.h"

namespace {

// FNV-1a, 64 bits: enough to tell two inputs apart without keeping them in the repository.
std::uint64_t Empreinte(const std::string& texte, std::uint64_t h = 14695981039346656037ull) {
    for (unsigned char c : texte) h = (h ^ c) * 1099511628211ull;
    return h;
}

// What the writer produced for one sample and type: the whole input, then every part.
struct SEntrees {
    int NbFichiers = 0;
    std::size_t Octets = 0;
    std::uint64_t Empreinte = 14695981039346656037ull;
    std::vector<std::string> Textes;
};

class EntreesEchantillons : public EtatPropreTest {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_Dossier.Chemin().empty());
        ASSERT_EQ(CBdd::Instance()->LireBruitsDeParole(HALVANE_SOURCES "/data/acoustique/bdd_bdp.txt"), 1);
    }

    // The sample, with a DN case when it has a D2S row, propagation current: the other types
    // are written as a launch writes the types ticked beside the current one.
    std::unique_ptr<CProjet> Charger(const std::string& echantillon) {
        std::unique_ptr<CProjet> projet = ChargerEchantillon(echantillon, CALCUL_PROPAGATION);
        if (projet && projet->GetNbCalculsDN() == 0 && projet->GetNbCalculsD2S() > 0) AjouterCasDNSurLaRangee(*projet);
        return projet;
    }

    static void Ajouter(SEntrees& entrees, const std::string& texte) {
        ++entrees.NbFichiers;
        entrees.Octets += texte.size();
        entrees.Empreinte = Empreinte(texte, entrees.Empreinte);
        entrees.Textes.push_back(texte);
    }

    // The whole input and the parts, each from a writer of its own, or as a launch writes them:
    // the whole input as one calculation, the parts as another, whose writer makes the sections
    // they share once.
    SEntrees Ecrire(CProjet& projet, TypeCalcul type, bool commeLeLancement) {
        SEntrees entrees;
        const std::string chemin = m_Dossier / "entree.dat";
        CEntreesLancement lancement(projet, {{type, false}, {type, true}});
        for (int partie = -1; partie < 1000; ++partie) {
            errno = EIO;
            int ecrit = 0;
            if (!commeLeLancement) ecrit = EcrireFichierDonneesAcoustique(projet, type, chemin, partie);
            else if (partie < 0) ecrit = lancement.Ecrire(0, 0, chemin);
            else ecrit = lancement.Ecrire(1, static_cast<size_t>(partie), chemin);
            if (ecrit != 1) {
                EXPECT_EQ(ecrit, -2) << "partie " << partie;
                // The launch tells the user a system reason only where there is one.
                if (commeLeLancement) {
                    EXPECT_EQ(errno, 0) << "partie " << partie;
                }
                break;
            }
            Ajouter(entrees, LireFichierTest(chemin));
        }
        return entrees;
    }

    CDossierTemporaire m_Dossier{"entrees"};
};

TEST_F(EntreesEchantillons, LesEntreesDesEchantillonsNeChangentPas) {
    struct Cas {
        const char* echantillon;
        TypeCalcul type;
        int nbFichiers;
        std::size_t octets;
        std::uint64_t empreinte;
    };
    const Cas cas[] = {
        {"atelier.hvn", CALCUL_PROPAGATION, 5, 76375, 0x58a3778ce0663dceull},
        {"atelier.hvn", CALCUL_DL2, 2, 23474, 0xe10cec83a5ca5febull},
        {"atelier.hvn", CALCUL_TR, 2, 23000, 0x75502bd1bb9cf915ull},
        {"atelier.hvn", CALCUL_D2S, 1, 11274, 0xb463c7afe9519770ull},
        {"atelier.hvn", CALCUL_DN, 1, 11274, 0xb46731afe9548165ull},
        {"bureau.hvn", CALCUL_PROPAGATION, 4, 27728, 0x798c492fbcb6fbfbull},
        {"bureau.hvn", CALCUL_DL2, 1, 6788, 0x74caa50aa98ad2b3ull},
        {"bureau.hvn", CALCUL_TR, 1, 6789, 0x305b70a174ef4007ull},
        {"bureau.hvn", CALCUL_D2S, 2, 14226, 0x04514f5582f05a9dull},
        {"bureau.hvn", CALCUL_DN, 2, 14218, 0xcbd6a7420365a8ffull},
    };
    for (const char* echantillon : {"atelier.hvn", "bureau.hvn"}) {
        std::unique_ptr<CProjet> projet = Charger(echantillon);
        ASSERT_TRUE(projet);
        const CProjetCourantGarde courant(projet.get());
        for (TypeCalcul type : kTypesCalculAcoustique) {
            const SEntrees seuls = Ecrire(*projet, type, false);
            const SEntrees partages = Ecrire(*projet, type, true);
            EXPECT_EQ(partages.Textes, seuls.Textes) << echantillon << " type " << type;
            for (const Cas& c : cas) {
                if (std::string(c.echantillon) != echantillon || c.type != type) continue;
                SCOPED_TRACE(std::string(echantillon) + " type " + std::to_string(type));
                EXPECT_EQ(seuls.NbFichiers, c.nbFichiers);
                EXPECT_EQ(seuls.Octets, c.octets);
                EXPECT_EQ(seuls.Empreinte, c.empreinte);
            }
        }
    }
}

// The input a project would be launched with, made in memory to tell whether results are its
// own, is the whole input the launch writes, and the one a split calculation's consolidation
// rebuilds from its parts; making it leaves the project's properties as they were.
TEST_F(EntreesEchantillons, LEntreeDuProjetEstCelleQueLeCalculARecue) {
    for (const char* echantillon : {"atelier.hvn", "bureau.hvn"}) {
        for (TypeCalcul type : kTypesCalculAcoustique) {
            SCOPED_TRACE(std::string(echantillon) + " type " + std::to_string(type));
            std::unique_ptr<CProjet> projet = Charger(echantillon);
            ASSERT_TRUE(projet);
            const CProjetCourantGarde courant(projet.get());
            // A property the file does not write, first in the list: a launch numbers it last.
            auto inutile = std::make_unique<CProprieteAcoustique>();
            ASSERT_EQ(projet->AjouterProprieteAcoustique(std::move(inutile)), 1);
            std::vector<std::pair<const CProprieteAcoustique*, int>> proprietes;
            const auto lister = [&projet] {
                std::vector<std::pair<const CProprieteAcoustique*, int>> liste;
                for (int i = 0; i < projet->GetNbProprietesAcoustiques(); ++i)
                    liste.emplace_back(projet->GetProprieteAcoustique(i), projet->GetProprieteAcoustique(i)->GetNumero());
                return liste;
            };
            proprietes = lister();

            std::string texte;
            ASSERT_EQ(TexteDonneesAcoustique(*projet, type, texte), 1);
            EXPECT_EQ(lister(), proprietes);

            const SEntrees entrees = Ecrire(*projet, type, true);
            ASSERT_GE(entrees.NbFichiers, 1);
            EXPECT_EQ(texte, entrees.Textes[0]);
            if (entrees.NbFichiers < 3) continue;
            const std::string base = m_Dossier / "decoupe";
            for (int k = 1; k < entrees.NbFichiers; ++k)
                ASSERT_TRUE(EcrireFichierTest(CheminFichierPartie(base, k, ".dat"), entrees.Textes[k]));
            int nbSources = 0;
            std::string erreur;
            ASSERT_EQ(ConsoliderDat(base, nbSources, erreur), 1) << erreur;
            EXPECT_EQ(LireFichierTest(base + ".dat"), texte);
            for (int k = 1; k < entrees.NbFichiers; ++k) std::remove(CheminFichierPartie(base, k, ".dat").c_str());
        }
    }
}

}  // namespace
