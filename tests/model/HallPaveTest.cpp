// The large hall the benchmarks are measured on: the workshop sample tiled, which must be a
// project the program saves and opens like any other.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "HallPave.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/groupes/CGroupe.h"
#include "model/projet/CProjet.h"
#include "model/projet/GenresEntites.h"
#include "support/FichiersTest.h"
#include "support/ModeleTest.h"

namespace {

const std::string kAtelier = HALVANE_SOURCES "/samples/atelier.hvn";

// The positional initialisers in Compter and in the test follow this member order, so a new or
// moved field must be changed there too. The defaulted == compares the two lengths exactly,
// without a tolerance.
struct Comptes {
    int sources = 0, ecrans = 0, volumes = 0, cellules = 0, zones = 0, calculsTr = 0;
    double longueur = 0, largeur = 0;
    bool operator==(const Comptes&) const = default;
};

Comptes Compter(const CProjet& projet) {
    Comptes c{projet.GetNbSourcesAcoustiques(), projet.GetNbEcrans(), 0, projet.GetNbCellulesAcoustiques(),
              projet.GetNbZonesDeDecroissance(), projet.GetNbCalculsTr()};
    // The comparison counts as 0 or 1, so volumes grows only for groups of the volume type. The
    // two lengths stay 0 when the building is not a CBatimentCubique.
    for (int i = 0; i < projet.GetNbGroupes(); ++i) c.volumes += projet.GetGroupe(i)->GetTypeEntite() == TYPE_GROUPE_VOLUME;
    if (const auto* b = dynamic_cast<const CBatimentCubique*>(projet.GetBatiment())) {
        c.longueur = b->GetLongueur();
        c.largeur = b->GetLargeur();
    }
    return c;
}

void PrintTo(const Comptes& c, std::ostream* os) {
    *os << c.sources << " sources, " << c.ecrans << " screens, " << c.volumes << " volumes, " << c.cellules
        << " cells, " << c.zones << " decay zones, " << c.calculsTr << " Tr cases, building " << c.longueur << " x "
        << c.largeur;
}

class HallPave : public EtatPropreTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Dossier.isValid());
        std::string erreur;
        ASSERT_TRUE(LireBddAcoustique(HALVANE_SOURCES "/data/acoustique", erreur)) << erreur;
    }
    std::string Chemin(const std::string& nom) const { return m_Dossier.path().toStdString() + "/" + nom; }

    QTemporaryDir m_Dossier;
};

}  // namespace

// A 2 x 2 hall holds four workshops in a building twice as long and wide, and saved, opened and
// saved again it gives the same bytes.
TEST_F(HallPave, DeuxSurDeuxSeSauveEtSeRelitALOctetPres) {
    Comptes atelier;
    {
        std::unique_ptr<CProjet> echantillon = GenererHallPave(kAtelier, 1);
        ASSERT_TRUE(echantillon);
        const CProjetCourantGarde courant(echantillon.get());
        atelier = Compter(*echantillon);
        // Frees the project while the guard still keeps it current. Left to the end of the block,
        // the guard, declared later, would go first and the project would be destroyed after the
        // previous one was restored.
        echantillon.reset();
    }
    // The product is zero as soon as one count is, and four times nothing would make the
    // comparison below pass without proving anything. Decay zones and Tr cases are outside this
    // check.
    ASSERT_GT(atelier.sources * atelier.ecrans * atelier.volumes * atelier.cellules, 0) << testing::PrintToString(atelier);

    const std::string premier = Chemin("hall.hvn"), second = Chemin("hall_relu.hvn");
    {
        std::unique_ptr<CProjet> hall = GenererHallPave(kAtelier, 2);
        ASSERT_TRUE(hall);
        const CProjetCourantGarde courant(hall.get());
        // Two tiles along each side make 2 x 2 = 4 copies of the contents, but only double each
        // length of the building.
        const Comptes attendu{4 * atelier.sources, 4 * atelier.ecrans, 4 * atelier.volumes, 4 * atelier.cellules,
                              4 * atelier.zones, 4 * atelier.calculsTr, 2 * atelier.longueur, 2 * atelier.largeur};
        EXPECT_EQ(Compter(*hall), attendu);
        ASSERT_EQ(hall->Sauver(premier), 1);
        hall.reset();
    }
    {
        std::unique_ptr<CProjet> relu;
        std::string erreur;
        int ligne = 0;
        ASSERT_EQ(CProjet::ChargerNouveau(premier, relu, erreur, ligne), 1) << erreur << " (line " << ligne << ")";
        const CProjetCourantGarde courant(relu.get());
        ASSERT_EQ(relu->Sauver(second), 1);
        relu.reset();
    }
    const std::string octets = LireFichierTest(premier);
    // Two empty files would also compare equal, so the first must hold something.
    EXPECT_FALSE(octets.empty());
    EXPECT_EQ(LireFichierTest(second), octets);
    // A tiling of zero workshops yields no project rather than an empty one.
    EXPECT_EQ(GenererHallPave(kAtelier, 0), nullptr);
}
