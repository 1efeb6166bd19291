// Dissociable groups: the record and its member names, nesting, the member edits, the flattened
// lists, selection and the answers derived from the members.
#include "model/groupes/CGroupeDissociable.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EnregistrementTestOutils.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/geometrie/CPlanEcranCirculaire.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "support/ModeleTest.h"

namespace {

// An open project holding the sources soa1, soa2 and the cell cea1, current while the test runs.
class GroupeDissociable : public EtatPropreTest {
protected:
    // A fatal assertion in here makes GoogleTest skip the test body, so the tests can use the
    // three pointers without checking them for null.
    void SetUp() override {
        m_Projet = std::make_unique<CProjet>(0);
        // The guard needs the address of a project that already exists, so it waits in an optional
        // and is built here instead of with the fixture.
        m_Courant.emplace(m_Projet.get());
        for (double x : {1.0, 2.0}) {
            auto* source = new CSourceAcoustique();
            // The sources stand at x = 1 and x = 2, so the clone test can tell the copied position
            // of soa2 from that of soa1.
            source->SetPosition(x, 0, 0);
            ASSERT_EQ(m_Projet->AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(source)), 1);
        }
        ASSERT_EQ(m_Projet->AjouterCelluleAcoustique(std::make_unique<CCelluleAcoustique>()), 1);
        m_Source1 = m_Projet->GetSourceAcoustique(0);
        m_Source2 = m_Projet->GetSourceAcoustique(1);
        m_Cellule = m_Projet->GetCelluleAcoustique(0);
        // The tests spell these names inside their records, so a change in the numbering is caught
        // here first.
        ASSERT_EQ(m_Source2->GetNom(), "soa2");
        ASSERT_EQ(m_Cellule->GetNom(), "cea1");
    }

    // Turns the out-parameter of ListerEntites into a return value, so that a flattened list can
    // be compared in a single expression.
    std::vector<CEntiteGraphique*> Entites(const CGroupeDissociable& groupe) const {
        std::vector<CEntiteGraphique*> liste;
        groupe.ListerEntites(liste);
        return liste;
    }

    std::unique_ptr<CProjet> m_Projet;
    std::optional<CProjetCourantGarde> m_Courant;   // after the project, so that it goes first
    // These three are borrowed: the objects belong to the project and die with it.
    CSourceAcoustique* m_Source1 = nullptr;
    CSourceAcoustique* m_Source2 = nullptr;
    CCelluleAcoustique* m_Cellule = nullptr;
};

TEST_F(GroupeDissociable, EnregistrementNommeLesMembresEtRelitALIdentique) {
    CGroupeDissociable groupe;
    groupe.SetNumeroEntite(4);
    groupe.SetNomGroupe("Atelier");
    groupe.SetOrigine(CPoint3D(0, 5, 0));
    groupe.SetRotations(90, 0, 0);   // pending, not saved
    groupe.SetFacteursEchelle(2, 2, 2);
    // The casts give the braced list one element type, without which it would not compile. The
    // order source, cell, source mixes the kinds, so a record that sorted its members by kind
    // would fail.
    for (CEntiteGraphique* membre : {static_cast<CEntiteGraphique*>(m_Source1), static_cast<CEntiteGraphique*>(m_Cellule),
                                     static_cast<CEntiteGraphique*>(m_Source2)})
        groupe.AjouterEntite(membre);
    // The fields are the key with its number, the name, the three origin coordinates, the member
    // count and one name per member. A tab closes the last field as well. Rotations and scale
    // factors have no field, hence the 0 and 1 expected from the group read back.
    const std::string texte = "grd4\tAtelier\t0.000000\t5.000000\t0.000000\t3\tsoa1\tcea1\tsoa2\t\n";
    EXPECT_EQ(TexteEcrit(groupe), texte);

    CGroupeDissociable relu;
    ASSERT_EQ(LireTexte(relu, texte), 1);
    // Names resolve through the current project to the very objects it holds, so comparing
    // addresses is enough.
    EXPECT_EQ(relu.Entites(), (CGroupe::ListeEntites{m_Source1, m_Cellule, m_Source2}));
    EXPECT_DOUBLE_EQ(relu.GetRotationX(), 0);
    EXPECT_DOUBLE_EQ(relu.GetFacteurX(), 1);
    relu.SetNumeroEntite(4);
    EXPECT_EQ(TexteEcrit(relu), texte);

    // A group without members is one line of six fields.
    const std::string vide = "grd2\t \t0.000000\t0.000000\t0.000000\t0\t\n";
    // The empty name is written as a single space, which keeps its field from being empty. The 2
    // passed here is the number in grd2.
    EXPECT_EQ(RelireEtReecrire<CGroupeDissociable>(vide, 2), vide);
}

// Reading is all or nothing: a refused line returns -1 and leaves both the name and the member
// list as they were.
TEST_F(GroupeDissociable, EnregistrementDefectueuxRefuseSansToucherLeGroupe) {
    const struct {
        const char* nom;
        const char* texte;
    } cas[] = {
        {"plus de membres annonces que la ligne n'en porte", "grd1\tA\t0.000000\t0.000000\t0.000000\t3\tsoa1\tsoa2\t\n"},
        {"compte demesure", "grd1\tA\t0.000000\t0.000000\t0.000000\t2147483647\tsoa1\t\n"},
        {"compte negatif", "grd1\tA\t0.000000\t0.000000\t0.000000\t-1\t\n"},
        {"membre inconnu", "grd1\tA\t0.000000\t0.000000\t0.000000\t2\tsoa1\tsoa9\t\n"},
        {"nom sans numero", "grd1\tA\t0.000000\t0.000000\t0.000000\t1\tsoa\t\n"},
        {"genre qu'un groupe ne tient pas", "grd1\tA\t0.000000\t0.000000\t0.000000\t1\tpj1\t\n"},
        {"origine tronquee", "grd1\tA\t0.000000\t0.000000\t\n"},
        {"champs en trop", "grd1\tA\t0.000000\t0.000000\t0.000000\t1\tsoa1\tsoa2\t\n"},
    };
    // The group starts with a name and a member that none of these lines contain. A reader that
    // stored the name A, or soa1, before finding the bad field would therefore show up in the last
    // two checks.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        CGroupeDissociable groupe;
        groupe.SetNomGroupe("Avant");
        groupe.AjouterEntite(m_Cellule);
        EXPECT_EQ(LireTexte(groupe, c.texte), -1);
        EXPECT_EQ(groupe.GetNomGroupe(), "Avant");
        EXPECT_EQ(groupe.Entites(), CGroupe::ListeEntites{m_Cellule});
    }

    // Without a current project no name resolves.
    const CProjetCourantGarde sansProjet(nullptr);
    // The line is well formed and soa1 exists in the fixture's project, so the null current
    // project alone explains the refusal.
    CGroupeDissociable groupe;
    EXPECT_EQ(LireTexte(groupe, "grd1\tA\t0.000000\t0.000000\t0.000000\t1\tsoa1\t\n"), -1);
}

TEST_F(GroupeDissociable, GroupeImbriqueEditionsEtDependances) {
    // The tree is soa1, the inner group (soa2, cea1), then soa2 again, so soa2 is reached by two
    // paths. The inner group lives on the stack and the rest in the project, so a group must never
    // delete its members.
    CGroupeDissociable interieur;
    interieur.SetNumeroEntite(5);
    interieur.AjouterEntite(m_Source2);
    interieur.AjouterEntite(m_Cellule);
    CGroupeDissociable groupe;
    groupe.SetNumeroEntite(6);
    groupe.AjouterEntite(m_Source1);
    groupe.AjouterEntite(&interieur);
    groupe.AjouterEntite(m_Source2);

    // A record goes one level deep: the inner group appears as grd5, and its own members are left
    // to its own record.
    EXPECT_EQ(TexteEcrit(groupe), "grd6\t \t0.000000\t0.000000\t0.000000\t3\tsoa1\tgrd5\tsoa2\t\n");
    // Flattened: each entity once, where first met; the nested group object itself never.
    EXPECT_EQ(Entites(groupe), (std::vector<CEntiteGraphique*>{m_Source1, m_Source2, m_Cellule}));

    // DependDe is direct membership; ContientEntite looks into nested groups but never answers
    // for a nested group itself.
    int position = -1;
    // The position written back is the zero-based index among direct members: 1 for the inner
    // group, 2 for soa2. A null pointer is accepted when the index is not wanted, as with cea1
    // below.
    EXPECT_TRUE(groupe.DependDe(&interieur, &position));
    EXPECT_EQ(position, 1);
    EXPECT_TRUE(groupe.DependDe(m_Source2, &position));
    EXPECT_EQ(position, 2);
    EXPECT_FALSE(groupe.DependDe(m_Cellule, nullptr));
    EXPECT_TRUE(groupe.ContientEntite(m_Cellule));
    EXPECT_FALSE(groupe.ContientEntite(&interieur));

    // Member edits leave the entities themselves alone.
    EXPECT_EQ(groupe.RetirerEntite(m_Source2), 1);
    // The second removal fails because only direct members count, even though soa2 can still be
    // reached through the inner group.
    EXPECT_EQ(groupe.RetirerEntite(m_Source2), -1);
    EXPECT_FALSE(groupe.DependDe(m_Source2, nullptr));
    EXPECT_TRUE(groupe.ContientEntite(m_Source2));   // still through the nested group
    // The replacement keeps the slot, so cea1 takes index 0 in place of soa1. It is now both a
    // direct and a nested member, which is allowed.
    groupe.SetEntite(0, m_Cellule);
    EXPECT_EQ(groupe.Entites(), (CGroupe::ListeEntites{m_Cellule, &interieur}));
    // Emptying the outer group does not reach down: the inner group keeps its two members and the
    // project its two sources.
    groupe.ViderEntites();
    EXPECT_EQ(groupe.NombreEntites(), 0);
    EXPECT_EQ(interieur.NombreEntites(), 2);
    EXPECT_EQ(m_Projet->GetNbSourcesAcoustiques(), 2);
}

// The order follows the group number. Insertion gives 9, 3, 9 and a walk down the tree meets 9, 5,
// 3, yet 3, 5, 9 is expected, with g9 listed once despite being added twice and the starting group
// left out.
TEST_F(GroupeDissociable, SousGroupesDuPlusInterieurAuPlusGrandNumero) {
    CGroupeDissociable g3, g5, g9, groupe;
    g3.SetNumeroEntite(3);
    g5.SetNumeroEntite(5);
    g9.SetNumeroEntite(9);
    g5.AjouterEntite(m_Cellule);
    g9.AjouterEntite(&g5);
    g3.AjouterEntite(m_Source1);
    groupe.AjouterEntite(&g9);
    groupe.AjouterEntite(&g3);
    groupe.AjouterEntite(&g9);
    std::vector<CGroupeDissociable*> sousGroupes;
    groupe.ListerSousGroupes(sousGroupes);
    EXPECT_EQ(sousGroupes, (std::vector<CGroupeDissociable*>{&g3, &g5, &g9}));
}

TEST_F(GroupeDissociable, SelectionDeTousLesMembresAToutesProfondeurs) {
    CGroupeDissociable interieur;
    interieur.AjouterEntite(m_Cellule);
    CGroupeDissociable groupe;
    groupe.AjouterEntite(m_Source1);
    groupe.AjouterEntite(&interieur);

    EXPECT_EQ(groupe.Selectionner(-1), 1);
    EXPECT_TRUE(groupe.EstSelectionne());
    EXPECT_TRUE(m_Source1->EstSelectionne());
    EXPECT_TRUE(m_Cellule->EstSelectionne());
    // The source soa2 is in neither group, so it shows that selection stays within the tree.
    EXPECT_FALSE(m_Source2->EstSelectionne());

    EXPECT_EQ(groupe.Deselectionner(-1), 1);
    EXPECT_FALSE(groupe.EstSelectionne());
    EXPECT_FALSE(m_Source1->EstSelectionne());
    EXPECT_FALSE(m_Cellule->EstSelectionne());
}

TEST_F(GroupeDissociable, ClonageCopieLArbreEntier) {
    CGroupeDissociable interieur;
    interieur.SetNumeroEntite(5);
    interieur.AjouterEntite(m_Source2);
    CGroupeDissociable groupe;
    groupe.SetNomGroupe("Atelier");
    // Scale factors are missing from a record but must survive cloning, which the check on factor
    // Z = 3 confirms.
    groupe.SetFacteursEchelle(1, 2, 3);
    groupe.AjouterEntite(m_Source1);
    groupe.AjouterEntite(&interieur);

    std::unique_ptr<CEntiteGraphique> clone = groupe.Cloner();
    auto& copie = static_cast<CGroupeDissociable&>(*clone);
    ASSERT_EQ(copie.NombreEntites(), 2);
    // A group does not free its members, so the copies made by the clone have no owner until these
    // pointers take them, at each level of the tree.
    std::unique_ptr<CEntiteGraphique> copieSource(copie.Entite(0));
    std::unique_ptr<CEntiteGraphique> copieInterieur(copie.Entite(1));
    // The type is checked before the static cast below, which would be undefined behaviour on
    // another kind of entity.
    ASSERT_EQ(copieInterieur->GetTypeEntite(), TYPE_GROUPE_DISSOCIABLE);
    auto& sousCopie = static_cast<CGroupeDissociable&>(*copieInterieur);
    ASSERT_EQ(sousCopie.NombreEntites(), 1);
    std::unique_ptr<CEntiteGraphique> copieSource2(sousCopie.Entite(0));

    EXPECT_NE(copieSource.get(), m_Source1);
    EXPECT_NE(copieSource2.get(), m_Source2);
    EXPECT_EQ(static_cast<CSourceAcoustique&>(*copieSource2).GetPosition(), m_Source2->GetPosition());
    // The number is not carried over: the original inner group is 5 and its copy is 0.
    EXPECT_EQ(sousCopie.GetNumeroEntite(), 0);
    EXPECT_EQ(copie.GetNomGroupe(), "Atelier");
    EXPECT_DOUBLE_EQ(copie.GetFacteurZ(), 3);
}

TEST_F(GroupeDissociable, ReponsesDeriveesDesMembres) {
    CGroupeDissociable vide;
    // With no members, a rule that must hold for every member holds trivially, so an empty group
    // is inside and outside a building at once.
    EXPECT_TRUE(vide.EstCalculable());
    EXPECT_TRUE(vide.EstDansBatiment());
    EXPECT_TRUE(vide.EstHorsBatiment());
    EXPECT_TRUE(vide.NeContientQueDesElementsPoses());
    double x = 0, y = 0;
    vide.CoinMin2D(x, y);
    // The search for a minimum starts from the largest 32-bit integer and meets no member to lower
    // it. A double holds that value exactly, so plain equality works.
    EXPECT_EQ(x, 2147483647.0);
    EXPECT_EQ(y, 2147483647.0);

    // A nested group answers by the same rule: one member inside the building (sources without a
    // building are inside) means the group is not wholly outside it.
    CGroupeDissociable interieur;
    interieur.AjouterEntite(m_Source1);
    CGroupeDissociable groupe;
    groupe.AjouterEntite(&interieur);
    EXPECT_TRUE(groupe.EstDansBatiment());
    EXPECT_FALSE(groupe.EstHorsBatiment());
    EXPECT_FALSE(groupe.NeContientQueDesElementsPoses());

    // Placed elements alone: the smallest local corner over them.
    CPlanSurfaceRectangulaire s1, s2;
    s1.SetX(3);
    s1.SetY(-1);
    s2.SetX(2);
    s2.SetY(4);
    CGroupeDissociable poses;
    poses.AjouterEntite(&s1);
    poses.AjouterEntite(&s2);
    EXPECT_TRUE(poses.NeContientQueDesElementsPoses());
    poses.CoinMin2D(x, y);
    // Each axis is minimised on its own: x = 2 comes from s2 and y = -1 from s1, a corner that
    // neither surface has.
    EXPECT_DOUBLE_EQ(x, 2);
    EXPECT_DOUBLE_EQ(y, -1);
}

TEST_F(GroupeDissociable, ProprietesSurfacesEtTypesUtilises) {
    CProprieteAcoustique pEcran, pSurface, pCirculaire;
    CPlanEcranRectangulaire rectangle(CPoint3D(0, 0, 0), CPoint3D(4, 0, 0), CPoint3D(0, 0, 2));
    // Each carrier gets its own property, on side 1 for the rectangle and side 0 for the others,
    // so a carrier or side left out of the list is noticed.
    rectangle.SetProprieteAcoustique(&pEcran, 1);
    CPlanSurfaceRectangulaire surface1, surface2;
    surface1.SetProprieteAcoustique(&pSurface, 0);
    surface1.SetPlanSupport(&rectangle);
    surface2.SetPlanSupport(&rectangle);
    // The link is made from both ends: the surface knows its support and the screen lists its
    // surfaces. The group later finds the surfaces through the screen, since they are not members
    // themselves.
    rectangle.AjouterSurface(&surface1);
    rectangle.AjouterSurface(&surface2);
    CPlanEcranCirculaire cercle(CPoint3D(0, 0, 0), CPoint3D(1, 0, 0), CPoint3D(0, 0, 1));
    cercle.SetProprieteAcoustique(&pCirculaire, 0);

    CGroupeDissociable groupe;
    groupe.AjouterEntite(&rectangle);
    groupe.AjouterEntite(&cercle);
    groupe.AjouterEntite(m_Source1);   // no source type

    std::vector<CPlanSurface*> surfaces;
    groupe.ListerSurfaces(surfaces);
    EXPECT_EQ(surfaces, (std::vector<CPlanSurface*>{&surface1, &surface2}));
    EXPECT_TRUE(groupe.PorteSurface(&surface2));
    EXPECT_TRUE(groupe.PorteSurEcran(&surface1));
    EXPECT_FALSE(groupe.NeContientQueDesElementsPoses());

    // A group once left out the circular screen's acoustic property, so its link was lost on
    // export and import: every screen shape lists its properties.
    std::vector<CProprieteAcoustique*> proprietes;
    groupe.ListerProprietesAcoustiques(proprietes);
    // Within a screen its own property comes before those of its surfaces, and members follow in
    // group order. The second surface has no property and adds no entry.
    EXPECT_EQ(proprietes, (std::vector<CProprieteAcoustique*>{&pEcran, &pSurface, &pCirculaire}));
    EXPECT_TRUE(groupe.UtiliseProprieteAcoustique(&pCirculaire));
    EXPECT_TRUE(groupe.UtiliseProprieteAcoustique(&pSurface));
    CProprieteAcoustique autre;
    EXPECT_FALSE(groupe.UtiliseProprieteAcoustique(&autre));

    std::vector<CTypeSourceAcoustique*> types;
    groupe.ListerTypesSource(types);
    EXPECT_TRUE(types.empty());
    CTypeSourceAcoustique type;
    m_Source1->SetTypeSource(&type);
    groupe.ListerTypesSource(types);
    EXPECT_EQ(types, (std::vector<CTypeSourceAcoustique*>{&type}));
    EXPECT_TRUE(groupe.UtiliseTypeSource(&type));
    // The type is a local that dies with this test while the source lives on in the project, so
    // the link is cut to avoid a dangling pointer.
    m_Source1->SetTypeSource(nullptr);
}

}  // namespace
