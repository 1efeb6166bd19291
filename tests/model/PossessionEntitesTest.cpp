// Who frees an entity: the project once it took it, the caller when the project refused it, never
// a dissociable group (its members are borrowed), a profile or volume for the planes it is made
// of, and a free copy of a group for everything it holds. Run under AddressSanitizer, a leak or a second free fails these tests.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "model/acoustique/CProprieteAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/geometrie/CPlan.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/groupes/CGroupeProfileCercle.h"
#include "model/projet/CProjet.h"
#include "support/ModeleTest.h"

namespace {

// An entity of the base's kind that counts its deletions; its clones count theirs apart.
template <class Base>
class Temoin final : public Base {
public:
    Temoin(int& detruites, int& clonesDetruits) : m_Detruites(detruites), m_ClonesDetruits(clonesDetruits) {}
    ~Temoin() override { ++m_Detruites; }
    // A clone counts into the clones' counter, as do its own clones.
    Temoin(const Temoin& original, int& clonesDetruits)
        : Base(original), m_Detruites(clonesDetruits), m_ClonesDetruits(clonesDetruits) {}
    std::unique_ptr<CEntiteGraphique> Cloner() const override {
        return std::make_unique<Temoin>(*this, m_ClonesDetruits);
    }

private:
    int& m_Detruites;
    int& m_ClonesDetruits;
};
using SourceTemoin = Temoin<CSourceAcoustique>;
using FacetteTemoin = Temoin<CPlan>;

// A property that counts its deletions.
class ProprieteTemoin final : public CProprieteAcoustique {
public:
    ProprieteTemoin(int numero, int& detruites) : m_Detruites(detruites) { SetNumero(numero); }
    ~ProprieteTemoin() override { ++m_Detruites; }

private:
    int& m_Detruites;
};

struct ProfileTemoin : CGroupeProfileCercle {
    using CGroupeProfile::AjouterFacette;
};

class Possession : public ProjetAcoustiqueTest {
protected:
    std::unique_ptr<CSourceAcoustique> Source() { return std::make_unique<SourceTemoin>(m_Detruites, m_ClonesDetruits); }

    int m_Detruites = 0;
    int m_ClonesDetruits = 0;
};

TEST_F(Possession, UnRefusLaisseLEntiteALAppelantQuiLaLibereEnSortant) {
    int proprietesDetruites = 0;
    ASSERT_EQ(m_Projet->AjouterProprieteAcoustique(std::make_unique<ProprieteTemoin>(1, proprietesDetruites)), 1);
    ASSERT_EQ(m_Projet->AjouterSourceAcoustique(Source()), 1);
    CSourceAcoustique* enPlace = m_Projet->GetSourceAcoustique(0);

    const struct {
        const char* nom;
        std::function<int(CProjet&, std::unique_ptr<CEntite>&)> essai;
    } refus[] = {
        {"numero de reference deja pris",
         [&](CProjet& p, std::unique_ptr<CEntite>& garde) {
             std::unique_ptr<CProprieteAcoustique> doublon = std::make_unique<ProprieteTemoin>(1, proprietesDetruites);
             const int r = p.AjouterProprieteAcoustique(std::move(doublon));
             garde = std::move(doublon);
             return r;
         }},
        {"remplacement hors de la liste",
         [&](CProjet& p, std::unique_ptr<CEntite>& garde) {
             std::unique_ptr<CSourceAcoustique> source = Source();
             const int r = p.RemplacerSourceAcoustique(1, std::move(source));
             garde = std::move(source);
             return r;
         }},
    };
    for (const auto& c : refus) {
        SCOPED_TRACE(c.nom);
        const int detruitesAvant = m_Detruites + proprietesDetruites;
        {
            std::unique_ptr<CEntite> garde;
            EXPECT_EQ(c.essai(*m_Projet, garde), -1);
            // The caller's pointer still holds it, alive, and the lists did not change.
            EXPECT_NE(garde, nullptr);
            EXPECT_EQ(m_Detruites + proprietesDetruites, detruitesAvant);
            EXPECT_EQ(m_Projet->GetNbProprietesAcoustiques(), 1);
            EXPECT_EQ(m_Projet->GetNbSourcesAcoustiques(), 1);
            EXPECT_EQ(m_Projet->GetSourceAcoustique(0), enPlace);
        }
        // The caller's scope freed it, once.
        EXPECT_EQ(m_Detruites + proprietesDetruites, detruitesAvant + 1);
    }
    EXPECT_EQ(m_Projet->AjouterSourceAcoustique(nullptr), -1);

    // Accepted, the pointer is moved from; the replaced entity is freed by the project, once.
    std::unique_ptr<CSourceAcoustique> remplacante = Source();
    CSourceAcoustique* nouvelle = remplacante.get();
    const int detruitesAvant = m_Detruites;
    ASSERT_EQ(m_Projet->RemplacerSourceAcoustique(0, std::move(remplacante)), 1);
    EXPECT_EQ(remplacante, nullptr);
    EXPECT_EQ(m_Detruites, detruitesAvant + 1);
    EXPECT_EQ(m_Projet->GetSourceAcoustique(0), nouvelle);
}

TEST_F(Possession, UnGroupeNeLibereJamaisSesMembresEmpruntes) {
    ASSERT_EQ(m_Projet->AjouterSourceAcoustique(Source()), 1);
    ASSERT_EQ(m_Projet->AjouterSourceAcoustique(Source()), 1);
    CSourceAcoustique* membre = m_Projet->GetSourceAcoustique(0);

    // A group outside the project, and one of the project dissociated: the members stay.
    {
        CGroupeDissociable selection;
        selection.AjouterEntite(membre);
    }
    auto groupe = std::make_unique<CGroupeDissociable>();
    groupe->AjouterEntite(membre);
    groupe->AjouterEntite(m_Projet->GetSourceAcoustique(1));
    ASSERT_EQ(m_Projet->AjouterGroupeDissociable(std::move(groupe)), 1);
    ASSERT_EQ(m_Projet->SupprimerGroupeDissociable(0), 1);
    EXPECT_EQ(m_Detruites, 0);
    EXPECT_EQ(m_Projet->GetNbSourcesAcoustiques(), 2);
    EXPECT_EQ(m_Projet->GetSourceAcoustique(0), membre);

    // The project frees them itself, once each.
    m_Projet.reset();
    EXPECT_EQ(m_Detruites, 2);
}

TEST(PossessionMembres, UnProfileLibereSesFacettesEtSaCopieSesClones) {
    int detruites = 0, clonesDetruits = 0;
    {
        ProfileTemoin profile;
        for (int i = 0; i < 2; ++i) profile.AjouterFacette(std::make_unique<FacetteTemoin>(detruites, clonesDetruits));
        {
            CGroupeDissociable emprunteur;   // borrows the same facets
            for (CEntiteGraphique* facette : profile.Entites()) emprunteur.AjouterEntite(facette);
        }
        EXPECT_EQ(detruites, 0);
        {
            const std::unique_ptr<CEntiteGraphique> copie = profile.Cloner();
            const auto& groupe = static_cast<const CGroupe&>(*copie);
            ASSERT_EQ(groupe.NombreEntites(), 2);
            EXPECT_NE(groupe.Entite(0), profile.Entite(0));
        }
        EXPECT_EQ(clonesDetruits, 2);
        EXPECT_EQ(detruites, 0);
    }
    EXPECT_EQ(detruites, 2);
    EXPECT_EQ(clonesDetruits, 2);
}

TEST_F(Possession, UneCopieDupliqueeLibereSesPropresMembres) {
    ASSERT_EQ(m_Projet->AjouterSourceAcoustique(Source()), 1);
    ASSERT_EQ(m_Projet->AjouterSourceAcoustique(Source()), 1);
    auto interieur = std::make_unique<CGroupeDissociable>();
    interieur->AjouterEntite(m_Projet->GetSourceAcoustique(1));
    CGroupeDissociable* groupeInterieur = interieur.get();
    ASSERT_EQ(m_Projet->AjouterGroupeDissociable(std::move(interieur)), 1);
    auto exterieur = std::make_unique<CGroupeDissociable>();
    exterieur->AjouterEntite(m_Projet->GetSourceAcoustique(0));
    exterieur->AjouterEntite(groupeInterieur);
    CGroupeDissociable* groupe = exterieur.get();
    ASSERT_EQ(m_Projet->AjouterGroupeDissociable(std::move(exterieur)), 1);

    {
        const CGroupeLibre copie = groupe->Dupliquer();
        ASSERT_TRUE(copie);
        EXPECT_EQ(copie.GetContenu(), CGroupeLibre::Contenu::Entites);
        std::vector<CEntiteGraphique*> copies;
        copie->ListerEntites(copies);
        ASSERT_EQ(copies.size(), 2u);
        EXPECT_NE(copies[0], m_Projet->GetSourceAcoustique(0));
        EXPECT_EQ(copies[0]->GetNom(), m_Projet->GetSourceAcoustique(0)->GetNom());
        EXPECT_NE(copie->Entite(1), groupeInterieur);
    }
    // Both clones went with the copy (its nested group object too, or the sanitizer says so); the
    // originals were not touched.
    EXPECT_EQ(m_ClonesDetruits, 2);
    EXPECT_EQ(m_Detruites, 0);
    EXPECT_EQ(m_Projet->GetNbSourcesAcoustiques(), 2);
    EXPECT_EQ(m_Projet->GetNbGroupesDissociables(), 2);

    // Merged into the project, the clones are the project's: the copy keeps its group object only.
    {
        CGroupeLibre copie = groupe->Dupliquer();
        ASSERT_EQ(m_Projet->IntegrerCopieGroupe(copie), 1);
        EXPECT_EQ(copie.GetContenu(), CGroupeLibre::Contenu::Aucun);
    }
    EXPECT_EQ(m_ClonesDetruits, 2);
    EXPECT_EQ(m_Projet->GetNbSourcesAcoustiques(), 4);
    m_Projet.reset();
    EXPECT_EQ(m_ClonesDetruits, 4);
    EXPECT_EQ(m_Detruites, 2);
}

TEST(ProjetCourantGarde, RemetLeProjetPrecedentEnSortant) {
    CProjet ouvert(0), temporaire(1);
    const CProjetCourantGarde courant(&ouvert);
    {
        const CProjetCourantGarde garde(&temporaire);
        EXPECT_EQ(ProjetCourant, &temporaire);
        {
            const CProjetCourantGarde sauvegarde;
            ProjetCourant = nullptr;
        }
        EXPECT_EQ(ProjetCourant, &temporaire);
    }
    EXPECT_EQ(ProjetCourant, &ouvert);
}

}  // namespace
