// Entity groups: the group part of records, the copy's member rule, the box over the members and
// the interior/exterior answers.
#include "model/groupes/CGroupe.h"
#include "model/groupes/CGroupeDissociable.h"

#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "EnregistrementTestOutils.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/projet/Enregistrement.h"
#include "support/ModeleTest.h"

namespace {

// The smallest concrete group: its record is the name, the group part and the line end. It owns
// no member: a copy's clones are the test's to free.
class GroupeEssai : public CGroupe {
public:
    GroupeEssai() = default;
    // The member list starts empty, since the base copy carries the group part alone; the loop
    // fills it with fresh clones. Each one is released from its unique_ptr, so the new group holds
    // bare pointers that the test has to take back.
    GroupeEssai(const GroupeEssai& autre) : CGroupe(autre) {
        for (std::unique_ptr<CEntiteGraphique>& clone : ClonerMembres(autre)) m_Membres.push_back(clone.release());
    }

    const ListeEntites& Entites() const override { return m_Membres; }
    void AjouterEntite(CEntiteGraphique* entite) { m_Membres.push_back(entite); }

    int Ecrire(FILE* fichier) override {
        std::fprintf(fichier, "%s\t", GetNom().c_str());
        CGroupe::Ecrire(fichier);
        std::fprintf(fichier, "\n");
        return 1;
    }
    int Lire(FILE* fichier) override {
        if (CGroupe::Lire(fichier) != 1) return -1;
        return FinEnregistrement(fichier) ? 1 : -1;
    }
    int Dessiner() override { return 1; }
    int Dessiner3D() const override { return 1; }
    std::unique_ptr<CEntiteGraphique> Cloner() const override { return std::make_unique<GroupeEssai>(*this); }

private:
    ListeEntites m_Membres;
};

// The unique_ptr stays with the caller: a group is given get(), so the source must live as long as
// the group reads it.
std::unique_ptr<CSourceAcoustique> Source(double x, double y, double z, bool exterieur = false) {
    auto source = std::make_unique<CSourceAcoustique>();
    source->SetPosition(x, y, z);
    source->SetExterieur(exterieur);
    return source;
}

}  // namespace

TEST(Groupe, PartieDEnregistrementEcriteCommeAttendu) {
    GroupeEssai groupe;
    groupe.SetNumeroEntite(3);
    groupe.SetNomGroupe("Poteau");
    groupe.SetOrigine(CPoint3D(1, 2, 0));
    // The number follows the "gr" prefix, then come the name, the origin and the three angles,
    // still zero here. The last field ends with a tab too, before the line end.
    EXPECT_EQ(TexteEcrit(groupe),
              "gr3\tPoteau\t1.000000\t2.000000\t0.000000\t0.000000\t0.000000\t0.000000\t\n");

    // An empty name would leave an empty field that no reader takes: it is written as a blank.
    groupe.SetNomGroupe("");
    groupe.SetRotations(90, -45.5, 0.25);
    EXPECT_EQ(TexteEcrit(groupe),
              "gr3\t \t1.000000\t2.000000\t0.000000\t90.000000\t-45.500000\t0.250000\t\n");
}

TEST(Groupe, PartieDEnregistrementRelueALIdentique) {
    // Each text must be exactly what writing gives, six decimals included, because it is compared
    // with the rewritten record. The escape \xe9 stops at the s, which is no hexadecimal digit; a
    // letter from a to f there would be taken into it.
    const struct {
        const char* nom;
        const char* texte;
        const char* nomGroupe;
    } cas[] = {
        {"nom vide", "gr0\t \t0.000000\t0.000000\t0.000000\t0.000000\t0.000000\t0.000000\t\n", " "},
        {"nom avec blancs et angles",
         "gr0\tPoteau du hall \xe9st\t-1.500000\t2.000000\t1000.250000\t90.000000\t-45.500000\t0.250000\t\n",
         "Poteau du hall \xe9st"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        GroupeEssai groupe;
        ASSERT_EQ(LireTexte(groupe, c.texte), 1);
        // The blank written for an empty name is read as a blank, not turned back into an empty
        // string.
        EXPECT_EQ(groupe.GetNomGroupe(), c.nomGroupe);
        EXPECT_EQ(TexteEcrit(groupe), c.texte);
    }
    GroupeEssai groupe;
    ASSERT_EQ(LireTexte(groupe, cas[1].texte), 1);
    EXPECT_EQ(groupe.GetOrigine(), CPoint3D(-1.5, 2, 1000.25));
    EXPECT_DOUBLE_EQ(groupe.GetRotationX(), 90);
    EXPECT_DOUBLE_EQ(groupe.GetRotationY(), -45.5);
    EXPECT_DOUBLE_EQ(groupe.GetRotationZ(), 0.25);
}

TEST(Groupe, PartieDEnregistrementTronqueeOuIllisibleRefusee) {
    // The first two rows lack numbers: two coordinates without angles, then five numbers instead
    // of six. The next two have the right count with letters in place of a number, and the last
    // stops in the name field, with neither tab nor line end after it.
    const struct {
        const char* nom;
        const char* texte;
    } cas[] = {
        {"origine incomplete", "gr0\tNom\t1.000000\t2.000000\t\n"},
        {"rotation manquante", "gr0\tNom\t1.000000\t2.000000\t3.000000\t0.000000\t0.000000\t\n"},
        {"coordonnee non numerique", "gr0\tNom\t1.000000\tdeux\t3.000000\t0.000000\t0.000000\t0.000000\t\n"},
        {"angle non numerique", "gr0\tNom\t1.000000\t2.000000\t3.000000\t0.000000\tx\t0.000000\t\n"},
        {"ligne coupee apres le nom", "gr0\tNom"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        GroupeEssai groupe;
        EXPECT_EQ(LireTexte(groupe, c.texte), -1);
    }
}

TEST(Groupe, BoiteEnglobanteSurLesMembres) {
    GroupeEssai groupe;
    CPoint3D min, max;
    // An empty group keeps the starting values, and still answers 1.
    EXPECT_EQ(groupe.GetBoiteEnglobante(min, max), 1);
    // The start values are inverted, minimum above maximum, so that the first member replaces
    // both. As the call answers 1 even here, min > max is what tells an empty box.
    EXPECT_EQ(min, CPoint3D(2147483647, 2147483647, 2147483647));
    EXPECT_EQ(max, CPoint3D(-2147483647, -2147483647, -2147483647));

    auto a = Source(1, 2, 3), b = Source(-1, 5, 0), c = Source(0, 3, -2);
    groupe.AjouterEntite(a.get());
    groupe.AjouterEntite(b.get());
    groupe.AjouterEntite(c.get());
    EXPECT_EQ(groupe.GetBoiteEnglobante(min, max), 1);
    // Each axis is taken on its own: x from 1, -1, 0 gives -1 to 1, y from 2, 5, 3 gives 2 to 5, z
    // from 3, 0, -2 gives -2 to 3. Neither corner is the position of a source.
    EXPECT_EQ(min, CPoint3D(-1, 2, -2));
    EXPECT_EQ(max, CPoint3D(1, 5, 3));
}

TEST(Groupe, InterieurExterieurDerivesDesMembres) {
    auto interieur = Source(0, 0, 0, false), interieur2 = Source(1, 0, 0, false);
    auto exterieur = Source(2, 0, 0, true), exterieur2 = Source(3, 0, 0, true);
    // The two answers are not opposites: each asks whether all members are on its side, so an
    // empty group says yes to both and a mixed one no to both.
    const struct {
        const char* nom;
        std::vector<CEntiteGraphique*> membres;
        bool estExterieur, estInterieur;
    } cas[] = {
        {"vide", {}, true, true},
        {"tous interieurs", {interieur.get(), interieur2.get()}, false, true},
        {"tous exterieurs", {exterieur.get(), exterieur2.get()}, true, false},
        {"melange", {interieur.get(), exterieur.get()}, false, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        GroupeEssai groupe;
        for (CEntiteGraphique* membre : c.membres) groupe.AjouterEntite(membre);
        EXPECT_EQ(groupe.EstExterieur(), c.estExterieur);
        EXPECT_EQ(groupe.EstInterieur(), c.estInterieur);
    }
}

TEST(Groupe, RetirerEntiteOtePremiereOccurrenceSeulement) {
    auto a = Source(0, 0, 0), b = Source(1, 0, 0);
    CGroupeDissociable groupe;
    groupe.AjouterEntite(a.get());
    groupe.AjouterEntite(b.get());
    groupe.AjouterEntite(a.get());
    // From a, b, a the result b, a shows that the first match goes: dropping the last would leave
    // a, b and dropping both just b.
    EXPECT_EQ(groupe.RetirerEntite(a.get()), 1);
    ASSERT_EQ(groupe.NombreEntites(), 2);
    EXPECT_EQ(groupe.Entite(0), b.get());
    EXPECT_EQ(groupe.Entite(1), a.get());
    // Same position and flag as a, yet refused: members are matched by address, not by content.
    auto etrangere = Source(0, 0, 0);
    EXPECT_EQ(groupe.RetirerEntite(etrangere.get()), -1);
    EXPECT_EQ(groupe.NombreEntites(), 2);
}

TEST(Groupe, CopieClonePasLesElementsPosesSaufSIlsSontSeuls) {
    auto source = Source(4, 5, 6);
    auto surface1 = std::make_unique<CPlanSurfaceRectangulaire>();
    auto surface2 = std::make_unique<CPlanSurfaceRectangulaire>();

    GroupeEssai mixte;
    mixte.SetNumeroEntite(7);
    mixte.SetNomGroupe("Hall");
    mixte.SetOrigine(CPoint3D(1, 2, 3));
    mixte.SetRotations(10, 20, 30);
    mixte.AjouterEntite(surface1.get());
    mixte.AjouterEntite(source.get());
    const GroupeEssai copie(mixte);
    // The surfaces come back with the clone of their support, so only the source is cloned.
    ASSERT_EQ(copie.NombreEntites(), 1);
    std::unique_ptr<CEntiteGraphique> clone(copie.Entite(0));
    EXPECT_NE(clone.get(), source.get());
    EXPECT_EQ(static_cast<CSourceAcoustique*>(clone.get())->GetPosition(), CPoint3D(4, 5, 6));
    // The number 7 is not copied, while the name, origin and angles are.
    EXPECT_EQ(copie.GetNumeroEntite(), 0);
    EXPECT_EQ(copie.GetNomGroupe(), "Hall");
    EXPECT_EQ(copie.GetOrigine(), CPoint3D(1, 2, 3));
    EXPECT_DOUBLE_EQ(copie.GetRotationZ(), 30);

    // With surfaces alone, no support in the group can bring them back, so both are cloned;
    // skipping them would give an empty copy.
    GroupeEssai poses;
    poses.AjouterEntite(surface1.get());
    poses.AjouterEntite(surface2.get());
    const GroupeEssai copiePoses(poses);
    ASSERT_EQ(copiePoses.NombreEntites(), 2);
    for (int i = 0; i < 2; ++i) {
        // Each clone is freed at the end of its turn, so the copy's pointers must not be followed
        // after the loop.
        std::unique_ptr<CEntiteGraphique> cloneSurface(copiePoses.Entite(i));
        EXPECT_NE(cloneSurface.get(), poses.Entite(i));
        EXPECT_EQ(cloneSurface->GetTypeEntite(), TYPE_PLAN_SURFACE_RECTANGULAIRE);
    }
}
