// What the main window's commands chain from the group operations: placing a group, copying it
// to a clipboard and pasting it back with new numbers, the numbered duplicate an export writes,
// cutting and deleting through the project's removers, dissociation, and the deletion of a free
// group's contents.
#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EnregistrementTestOutils.h"
#include "GeometrieTestOutils.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/groupes/CGroupeProfile.h"
#include "model/groupes/CGroupeProfileCercle.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "support/ModeleTest.h"

namespace {

CPoint3D Plus(const CPoint3D& p, const CPoint3D& d) { return {p.x + d.x, p.y + d.y, p.z + d.z}; }

// The paste's merge of a placed copy: what it holds enters the project with fresh numbers
// (surfaces, profiles, entities, then nested groups), and the copy object itself goes.
void Coller(CProjet& projet, CGroupeLibre copie) {
    EXPECT_EQ(projet.IntegrerCopieGroupe(copie), 1);
}

// A clone of the group that owns what it holds, as the clipboard does.
CGroupeLibre Cloner(const CGroupeDissociable& groupe) {
    return CGroupeLibre(std::unique_ptr<CGroupeDissociable>(static_cast<CGroupeDissociable*>(groupe.Cloner().release())),
                        CGroupeLibre::Contenu::Entites);
}

// The open project, acoustic and current, with a 10 x 5 x 4 box and:
//   soa1 (2, 2, 1), soa2 (3, 2, 1), screen pler1 on x = 5 (y 1..3, z 0..2) carrying plsr1,
//   volume grv1 (1 x 1 x 1 at (6, 1, 0)),
//   grd1 = {soa1, soa2}, origin (2, 2, 1); grd2 = {grd1, pler1, grv1}, origin (2, 1, 0);
// and the main window's selection, a group of no project holding grd2.
class ChainesGroupe : public ProjetBoiteTest {
protected:
    void SetUp() override {
        ProjetBoiteTest::SetUp();
        for (double x : {2.0, 3.0}) {
            auto* source = new CSourceAcoustique;
            source->SetPosition(x, 2, 1);
            ASSERT_EQ(m_Projet->AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(source)), 1);
        }
        m_Ecran = new CPlanEcranRectangulaire({5, 1, 0}, {5, 3, 0}, {5, 1, 2});
        ASSERT_EQ(m_Projet->AjouterEcran(std::unique_ptr<CPlanEcran>(m_Ecran)), 1);
        m_Surface = RectangleSur(m_Ecran);
        ASSERT_EQ(m_Projet->AjouterSurface(std::unique_ptr<CPlanSurface>(m_Surface)), 1);
        m_Volume = new CGroupeVolume;
        m_Volume->SetDimensions(1, 1, 1);
        m_Volume->SetOrigine(CPoint3D(6, 1, 0));
        ASSERT_EQ(m_Volume->ConstruireFaces(), 1);
        ASSERT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(m_Volume)), 1);

        m_Interieur = new CGroupeDissociable;
        m_Interieur->AjouterEntite(Source(0));
        m_Interieur->AjouterEntite(Source(1));
        m_Interieur->SetOrigine(CPoint3D(2, 2, 1));
        ASSERT_EQ(m_Projet->AjouterGroupeDissociable(std::unique_ptr<CGroupeDissociable>(m_Interieur)), 1);
        m_Exterieur = new CGroupeDissociable;
        m_Exterieur->AjouterEntite(m_Interieur);
        m_Exterieur->AjouterEntite(m_Ecran);
        m_Exterieur->AjouterEntite(m_Volume);
        m_Exterieur->SetOrigine(CPoint3D(2, 1, 0));
        ASSERT_EQ(m_Projet->AjouterGroupeDissociable(std::unique_ptr<CGroupeDissociable>(m_Exterieur)), 1);
        ASSERT_EQ(m_Exterieur->GetNom(), "grd2");
        ASSERT_EQ(m_Surface->GetNom(), "plsr1");
        m_Selection.AjouterEntite(m_Exterieur);
        m_Selection.SetOrigine(m_Exterieur->GetOrigine());
    }
    void TearDown() override {
        m_Selection.ViderEntites();
        ProjetBoiteTest::TearDown();
    }

    CSourceAcoustique* Source(int i) const { return m_Projet->GetSourceAcoustique(i); }
    CEntite* Chercher(const char* code, int numero) const { return m_Projet->ChercherEntite(code, numero); }
    static CPoint3D Point1(const CPlanEcran& ecran) {
        CPoint3D p;
        return ecran.GetPoint1(p);
    }
    static CPoint3D Minimum(const CEntiteGraphique& entite) {
        CPoint3D min, max;
        entite.GetBoiteEnglobante(min, max);
        return min;
    }

    CPlanEcranRectangulaire* m_Ecran = nullptr;
    CPlanSurfaceRectangulaire* m_Surface = nullptr;
    CGroupeVolume* m_Volume = nullptr;
    CGroupeDissociable* m_Interieur = nullptr;
    CGroupeDissociable* m_Exterieur = nullptr;
    CGroupeDissociable m_Selection;
};

TEST_F(ChainesGroupe, PlacerDeplaceTourneEtMetALEchelleAutourDeLAncienneOrigine) {
    // soa1 is held directly as well as through grd1: it must still move once.
    m_Exterieur->AjouterEntite(Source(0));
    m_Interieur->SetRotations(30, 0, 0);   // a nested group's pending change is its own
    m_Interieur->SetFacteursEchelle(3, 3, 3);
    const std::vector<CPoint3D> coinsSurface = m_Surface->GetSommets();

    // Quarter turn about Z and scale 2, carried from (2, 1, 0) to P = (3, 1, 0):
    // p -> P + 2 (-(y - 1), x - 2, z).
    const CPoint3D P(3, 1, 0);
    const auto attendu = [&](const CPoint3D& p) { return CPoint3D(P.x - 2 * (p.y - 1), P.y + 2 * (p.x - 2), 2 * p.z); };
    m_Exterieur->SetRotationZ(90);
    m_Exterieur->SetFacteursEchelle(2, 2, 2);
    EXPECT_EQ(m_Exterieur->Placer(P), 1);

    EXPECT_EQ(Source(0)->GetPosition(), CPoint3D(1, 1, 2));
    EXPECT_EQ(Source(1)->GetPosition(), CPoint3D(1, 3, 2));
    EXPECT_EQ(Point1(*m_Ecran), CPoint3D(3, 7, 0));
    ASSERT_EQ(m_Surface->GetNbSommets(), static_cast<int>(coinsSurface.size()));
    for (std::size_t k = 0; k < coinsSurface.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(m_Surface->GetSommets()[k], attendu(coinsSurface[k]));   // carried by its screen
    }
    EXPECT_EQ(Minimum(*m_Volume), CPoint3D(1, 9, 0));
    EXPECT_DOUBLE_EQ(m_Volume->GetDimensionA(), 2);

    // The nested group's origin moves like a point; its own angles and factors stay.
    EXPECT_EQ(m_Interieur->GetOrigine(), CPoint3D(1, 1, 2));
    EXPECT_DOUBLE_EQ(m_Interieur->GetRotationX(), 30);
    EXPECT_DOUBLE_EQ(m_Interieur->GetFacteurX(), 3);
    // The placed group's change was applied once: origin P, no angle, factors 1.
    EXPECT_EQ(m_Exterieur->GetOrigine(), P);
    EXPECT_DOUBLE_EQ(m_Exterieur->GetRotationZ(), 0);
    EXPECT_DOUBLE_EQ(m_Exterieur->GetFacteurY(), 1);

    // Placing again at the same point changes nothing.
    EXPECT_EQ(m_Exterieur->Placer(P), 1);
    EXPECT_EQ(Source(0)->GetPosition(), CPoint3D(1, 1, 2));
    EXPECT_EQ(Point1(*m_Ecran), CPoint3D(3, 7, 0));
}

TEST_F(ChainesGroupe, PlacerTourneAutourDesAxesFixesDansLOrdreZYX) {
    const struct {
        const char* nom;
        double rx, ry, rz, f;
        CPoint3D relatif, attendu;   // about the old origin, which stays where it is
    } cas[] = {
        {"rien a appliquer", 0, 0, 0, 1, {1, 2, 3}, {1, 2, 3}},
        {"X 90: Y vers Z", 90, 0, 0, 1, {0, 1, 0}, {0, 0, 1}},
        {"Y 90: Z vers X", 0, 90, 0, 1, {0, 0, 1}, {1, 0, 0}},
        {"Z 90: X vers Y", 0, 0, 90, 1, {1, 0, 0}, {0, 1, 0}},
        {"Z puis Y puis X", 90, 90, 90, 1, {1, 0, 0}, {0, 0, 1}},
        {"echelle 2 sans rotation", 0, 0, 0, 2, {1, 1, 0}, {2, 2, 0}},
    };
    const CPoint3D origine(4, 2, 1);
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        CSourceAcoustique source;
        source.SetPosition(Plus(origine, c.relatif));
        CGroupeDissociable groupe;
        groupe.AjouterEntite(&source);
        groupe.SetOrigine(origine);
        groupe.SetRotations(c.rx, c.ry, c.rz);
        groupe.SetFacteursEchelle(c.f, c.f, c.f);
        groupe.Placer(origine);
        EXPECT_EQ(source.GetPosition(), Plus(origine, c.attendu));
    }
    // Unequal factors scale along the fixed axes: (1, 1, 0) with fx = 2 goes to (2, 1, 0).
    CSourceAcoustique source;
    source.SetPosition(1, 1, 0);
    CGroupeDissociable groupe;
    groupe.AjouterEntite(&source);
    groupe.SetFacteurX(2);
    groupe.Placer(CPoint3D(0, 0, 0));
    EXPECT_EQ(source.GetPosition(), CPoint3D(2, 1, 0));
}

TEST_F(ChainesGroupe, CopierPuisCollerDonneDeNouveauxNumerosEtLaGeometrieDecalee) {
    // Copy: the clipboard is a clone of the selection; nothing enters the project.
    CGroupeLibre pressePapiers = Cloner(m_Selection);
    std::vector<CEntiteGraphique*> copies;
    pressePapiers->ListerEntites(copies);
    ASSERT_EQ(copies.size(), 4u);   // soa, soa, pler, grv
    for (const CEntiteGraphique* copie : copies) EXPECT_EQ(copie->GetNumeroEntite(), 0) << copie->GetNom();
    EXPECT_EQ(m_Projet->GetNbSourcesAcoustiques(), 2);

    // Paste twice at origin + d: a placed clone of the clipboard each time.
    const CPoint3D d(1, 0, 0.5);
    for (int fois = 0; fois < 2; ++fois) {
        CGroupeLibre copie = Cloner(*pressePapiers);
        copie->Placer(Plus(m_Selection.GetOrigine(), d));
        Coller(*m_Projet, std::move(copie));
    }
    EXPECT_EQ(pressePapiers->GetOrigine(), m_Selection.GetOrigine());   // the clipboard itself stays

    // The first paste: soa3, soa4, pler2 carrying plsr2, grv2 with faces pl21.., grd3 in grd4.
    const auto* soa3 = dynamic_cast<CSourceAcoustique*>(Chercher("soa", 3));
    const auto* soa4 = dynamic_cast<CSourceAcoustique*>(Chercher("soa", 4));
    const auto* pler2 = dynamic_cast<CPlanEcran*>(Chercher("pler", 2));
    const auto* plsr2 = dynamic_cast<CPlanSurface*>(Chercher("plsr", 2));
    const auto* grv2 = dynamic_cast<CGroupeVolume*>(Chercher("grv", 2));
    const auto* grd3 = dynamic_cast<CGroupeDissociable*>(Chercher("grd", 3));
    const auto* grd4 = dynamic_cast<CGroupeDissociable*>(Chercher("grd", 4));
    ASSERT_TRUE(soa3 && soa4 && pler2 && plsr2 && grv2 && grd3 && grd4);
    EXPECT_EQ(soa3->GetPosition(), Plus(Source(0)->GetPosition(), d));
    EXPECT_EQ(soa4->GetPosition(), Plus(Source(1)->GetPosition(), d));
    EXPECT_EQ(Point1(*pler2), Plus(Point1(*m_Ecran), d));
    EXPECT_EQ(pler2->GetSurfaces(), (std::vector<CPlanSurface*>{const_cast<CPlanSurface*>(plsr2)}));
    EXPECT_EQ(plsr2->GetPlanSupport(), pler2);
    EXPECT_EQ(plsr2->GetSommets()[0], Plus(m_Surface->GetSommets()[0], d));
    EXPECT_EQ(Minimum(*grv2), Plus(Minimum(*m_Volume), d));
    EXPECT_EQ(grv2->Face(0)->GetNom(), "pl21");
    EXPECT_EQ(grd3->Entites(), (CGroupe::ListeEntites{const_cast<CSourceAcoustique*>(soa3),
                                                       const_cast<CSourceAcoustique*>(soa4)}));
    EXPECT_EQ(grd4->Entites(), (CGroupe::ListeEntites{const_cast<CGroupeDissociable*>(grd3),
                                                       const_cast<CPlanEcran*>(pler2),
                                                       const_cast<CGroupeVolume*>(grv2)}));
    // The second paste numbered on from there, and nothing of the originals moved.
    EXPECT_EQ(m_Projet->GetNbSourcesAcoustiques(), 6);
    EXPECT_NE(Chercher("grd", 6), nullptr);
    EXPECT_EQ(Source(0)->GetPosition(), CPoint3D(2, 2, 1));

    // Closing: the clipboard's entities belong to no project and go with it.
}

TEST_F(ChainesGroupe, DupliquerPorteLesNumerosDesOriginaux) {
    auto* profile = new CGroupeProfileCercle;
    profile->SetPlanSupport(m_Ecran);
    ASSERT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(profile)), 1);
    ASSERT_EQ(m_Ecran->GetProfiles().size(), 1u);
    CGroupeLibre double_ = m_Exterieur->Dupliquer();
    const int compteurEcrans = CompteurEntites(0, TYPE_PLAN_ECRAN_RECTANGULAIRE);

    // Its record names its members as the source's does; it is itself still unnumbered.
    EXPECT_EQ(double_->GetNumeroEntite(), 0);
    std::string attendu = TexteEcrit(*m_Exterieur);
    attendu.replace(0, 4, "grd0");
    EXPECT_EQ(TexteEcrit(*double_), attendu);
    ASSERT_EQ(double_->NombreEntites(), 3);
    const auto& interieur = static_cast<const CGroupeDissociable&>(*double_->Entite(0));
    EXPECT_EQ(interieur.Entite(1)->GetNom(), "soa2");
    EXPECT_NE(interieur.Entite(1), Source(1));

    // The screen copy carries copies of plsr1 and grpc1 under their names; the volume's faces
    // keep theirs.
    const auto& ecran = static_cast<const CPlanEcran&>(*double_->Entite(1));
    ASSERT_EQ(ecran.GetSurfaces().size(), 1u);
    EXPECT_NE(ecran.GetSurfaces()[0], m_Surface);
    EXPECT_EQ(ecran.GetSurfaces()[0]->GetNom(), "plsr1");
    ASSERT_EQ(ecran.GetProfiles().size(), 1u);
    EXPECT_NE(ecran.GetProfiles()[0], profile);
    EXPECT_EQ(ecran.GetProfiles()[0]->GetNom(), "grpc1");
    EXPECT_EQ(static_cast<const CGroupeVolume&>(*double_->Entite(2)).Face(1)->GetNom(), "pl12");
    EXPECT_EQ(CompteurEntites(0, TYPE_PLAN_ECRAN_RECTANGULAIRE), compteurEcrans);   // never lowered
}

TEST_F(ChainesGroupe, CouperPuisRecollerRemetLesEntitesAvecDeNouveauxNumeros) {
    CGroupeLibre pressePapiers = Cloner(m_Selection);
    m_Selection.RetirerDuProjet();
    m_Selection.ViderEntites();

    EXPECT_EQ(m_Projet->GetNbSourcesAcoustiques(), 0);
    EXPECT_EQ(m_Projet->GetNbEcrans(), 0);
    EXPECT_EQ(m_Projet->GetNbSurfaces(), 0);
    EXPECT_EQ(m_Projet->GetNbGroupes(), 0);
    EXPECT_EQ(m_Projet->GetNbGroupesDissociables(), 0);   // emptied, hence dissociated

    // Pasted back where they were.
    CGroupeLibre copie = Cloner(*pressePapiers);
    copie->Placer(pressePapiers->GetOrigine());
    Coller(*m_Projet, std::move(copie));
    const auto* soa3 = dynamic_cast<CSourceAcoustique*>(Chercher("soa", 3));
    const auto* pler2 = dynamic_cast<CPlanEcran*>(Chercher("pler", 2));
    ASSERT_TRUE(soa3 && pler2);
    EXPECT_EQ(soa3->GetPosition(), CPoint3D(2, 2, 1));
    EXPECT_EQ(Point1(*pler2), CPoint3D(5, 1, 0));
    EXPECT_EQ(pler2->GetSurfaces().size(), 1u);
    EXPECT_EQ(m_Projet->GetNbGroupesDissociables(), 2);
}

// A selection holding grd2 and also grd1, nested in it: removing grd2's entities emptied grd1,
// which the project deleted, and the walk then went on into grd1, already freed.
TEST_F(ChainesGroupe, SupprimerNeParcourtJamaisUnGroupeDejaLibere) {
    m_Selection.Entites().insert(m_Selection.Entites().begin(), m_Interieur);

    EXPECT_EQ(m_Selection.RetirerDuProjet(), -1);   // grd1's sources were already gone
    m_Selection.ViderEntites();

    EXPECT_EQ(m_Projet->GetNbSourcesAcoustiques(), 0);
    EXPECT_EQ(m_Projet->GetNbEcrans(), 0);
    EXPECT_EQ(m_Projet->GetNbSurfaces(), 0);
    EXPECT_EQ(m_Projet->GetNbGroupes(), 0);
    EXPECT_EQ(m_Projet->GetNbGroupesDissociables(), 0);   // both emptied, hence dissociated
}

TEST_F(ChainesGroupe, DissocierLaisseLesMembresDansLeProjet) {
    // The outer group goes; its members, the nested group included, stay.
    ASSERT_EQ(m_Projet->SupprimerGroupeDissociable(1), 1);
    ASSERT_EQ(m_Projet->GetNbGroupesDissociables(), 1);
    EXPECT_EQ(m_Projet->GetGroupeDissociable(0), m_Interieur);
    EXPECT_EQ(m_Interieur->Entites(), (CGroupe::ListeEntites{Source(0), Source(1)}));
    EXPECT_EQ(m_Projet->GetNbEcrans(), 1);
    EXPECT_EQ(m_Projet->GetNbGroupes(), 1);

    // Dissociating the only nested group of an outer one leaves the outer one empty: it goes too.
    auto* autre = new CGroupeDissociable;
    autre->AjouterEntite(m_Interieur);
    ASSERT_EQ(m_Projet->AjouterGroupeDissociable(std::unique_ptr<CGroupeDissociable>(autre)), 1);
    ASSERT_EQ(m_Projet->SupprimerGroupeDissociable(0), 1);
    EXPECT_EQ(m_Projet->GetNbGroupesDissociables(), 0);
    EXPECT_EQ(m_Projet->GetNbSourcesAcoustiques(), 2);
}

// Objects that count their own deletion, for a buffer that owns everything it points to.
int g_Detruits = 0;
struct TypeCompte : CTypeSourceAcoustique {
    ~TypeCompte() override { ++g_Detruits; }
};
struct ProprieteComptee : CProprieteAcoustique {
    ~ProprieteComptee() override { ++g_Detruits; }
};
struct SourceComptee : CSourceAcoustique {
    ~SourceComptee() override { ++g_Detruits; }
};
struct EcranCompte : CPlanEcranRectangulaire {
    EcranCompte() : CPlanEcranRectangulaire({0, 0, 0}, {1, 0, 0}, {0, 0, 1}) {}
    ~EcranCompte() override { ++g_Detruits; }
};
struct SurfaceComptee : CPlanSurfaceRectangulaire {
    ~SurfaceComptee() override { ++g_Detruits; }
};
struct GroupeCompte : CGroupeDissociable {
    ~GroupeCompte() override { ++g_Detruits; }
};
struct ProprieteEclairageComptee : CProprieteEclairage {
    ~ProprieteEclairageComptee() override { ++g_Detruits; }
};
struct ProfileCompte : CGroupeProfileCercle {
    ~ProfileCompte() override { ++g_Detruits; }
    using CGroupeProfile::AjouterFacette;
};

}  // namespace

TEST(GroupeDissociableLibre, DetruireToutSupprimeEntitesSousGroupesEtCeQuIlsUtilisent) {
    g_Detruits = 0;
    auto* type = new TypeCompte;
    auto* propriete = new ProprieteComptee;
    auto* source = new SourceComptee;
    source->SetTypeSource(type);
    auto* autreSource = new SourceComptee;
    autreSource->SetTypeSource(type);   // one type, deleted once
    auto* ecran = new EcranCompte;
    ecran->SetProprieteAcoustique(propriete, 0);
    ecran->SetProprieteAcoustique(propriete, 1);
    auto* surface = new SurfaceComptee;
    surface->SetPlanSupport(ecran);
    ecran->AjouterSurface(surface);
    auto* sousGroupe = new GroupeCompte;
    sousGroupe->AjouterEntite(source);
    sousGroupe->AjouterEntite(autreSource);

    CGroupeDissociable tampon;   // an imported group's buffer
    tampon.AjouterEntite(sousGroupe);
    tampon.AjouterEntite(ecran);
    tampon.AjouterEntite(source);   // also through the nested group: deleted once
    tampon.DetruireTout();
    // type, property, two sources, screen, surface, nested group
    EXPECT_EQ(g_Detruits, 7);
    EXPECT_EQ(tampon.NombreEntites(), 3);   // the caller deletes the group object next
    tampon.ViderEntites();
}

// A group of placed elements holds its included surfaces and profiles as members. The properties
// that only they link were left out of the deletion, so cancelling the import of such a group
// leaked them; the merge, for its part, took them over.
TEST(GroupeDissociableLibre, DetruireToutSupprimeAussiLesProprietesDesElementsPosesMembres) {
    g_Detruits = 0;
    auto* dos = new ProprieteComptee;   // on the surface's back face only
    auto* optique = new ProprieteEclairageComptee;
    auto* surface = new SurfaceComptee;
    surface->SetProprieteAcoustique(dos, 1);
    surface->SetProprieteEclairage(optique, 0);
    auto* deFacette = new ProprieteComptee;
    auto facette = std::make_unique<CPlan>();
    facette->SetProprieteAcoustique(deFacette, 0);
    auto* profile = new ProfileCompte;
    profile->AjouterFacette(std::move(facette));   // the profile owns its facets

    CGroupeDissociable tampon;   // an imported group's buffer
    tampon.AjouterEntite(surface);
    tampon.AjouterEntite(profile);
    std::vector<CProprieteAcoustique*> acoustiques;
    tampon.ListerProprietesAcoustiques(acoustiques);
    EXPECT_EQ(acoustiques, (std::vector<CProprieteAcoustique*>{dos, deFacette}));
    EXPECT_TRUE(tampon.UtiliseProprieteEclairage(optique));

    tampon.DetruireTout();
    // three properties, the surface, the profile
    EXPECT_EQ(g_Detruits, 5);
    tampon.ViderEntites();
}
