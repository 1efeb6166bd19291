// The group file: a dissociable group exported from one project and imported into another,
// whose properties and source types it brings along under numbers that clash with nothing; the
// refusal of a damaged file, which must leave the open project as it was; and the merges that
// must never leave an entity owned by nobody.
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GeometrieTestOutils.h"
#include "core/CLangue.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/geometrie/CPlanEcranCirculaire.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"
#include "support/ModeleTest.h"
#include "support/ProjetEssai.h"

namespace {

void EcrireFichier(const std::string& chemin, const std::string& texte) {
    std::ofstream(chemin, std::ios::binary) << texte;
}

std::vector<std::string> Lignes(const std::string& texte) {
    std::vector<std::string> lignes;
    std::istringstream flux(texte);
    for (std::string ligne; std::getline(flux, ligne);) lignes.push_back(ligne);
    return lignes;
}

std::string JoindreLignes(const std::vector<std::string>& lignes) {
    std::string texte;
    for (const std::string& ligne : lignes) texte += ligne + "\n";
    return texte;
}

CProprieteAcoustique* Propriete(int numero, const char* libelle, double alpha) {
    auto* propriete = new CProprieteAcoustique;
    propriete->SetNumero(numero);
    propriete->SetLibelle(libelle);
    for (double& a : propriete->GetAbsorptions()) a = alpha;
    return propriete;
}

CTypeSourceAcoustique* TypeSource(int numero, const char* libelle, double niveau) {
    auto* type = new CTypeSourceAcoustique;
    type->SetNumero(numero);
    type->SetLibelle(libelle);
    for (double& l : type->GetNiveaux()) l = niveau;
    return type;
}

// An entity of a kind that no list of a project takes; it counts its deletions.
class CEntiteSansListe final : public CEntiteGraphique {
public:
    explicit CEntiteSansListe(int& suppressions) : m_Suppressions(suppressions) {}
    ~CEntiteSansListe() override { ++m_Suppressions; }
    int Ecrire(FILE*) override { return 1; }
    int Lire(FILE*) override { return 1; }
    TypeEntite GetTypeEntite() const override { return TYPE_NIVEAUX_ECLAIRAGE; }
    int Dessiner() override { return 1; }
    int Dessiner3D() const override { return 1; }
    std::unique_ptr<CEntiteGraphique> Cloner() const override { return nullptr; }
    int GetBoiteEnglobante(CPoint3D&, CPoint3D&) const override { return 1; }

private:
    int& m_Suppressions;
};

// Project A, acoustic, 10 x 5 x 4, holds pra1 "beton", pra2 "laine", pra3 "inutile" (no plane
// uses it), pra4 "tole", tsa1 "machine", and grd1 = {pler1, soa1, grv1, plec1}: pler1 on x = 5
// (y 1..3, z 0..2) with pra1 on face 0 and pra2 on face 1, carrying plsr1 with pra2 on face 0;
// soa1 at (3, 2, 1) of type tsa1; grv1 1 x 1 x 1 at (6, 1, 0); plec1, a disc of radius 0.5 on
// x = 8 with pra4 on face 0. grd1 is written to a group file, then A is closed and
// project B opened: pra1 "B1", pra2 "B2", tsa1 "TB", a screen pler1 and a source soa1 of type tsa1.
class FichierGroupe : public ::testing::Test {
protected:
    void SetUp() override {
        m_Chemin = m_Dossier / "atelier.grd";

        auto a = ProjetEssai().Boite().Construire();
        m_Courant.emplace(a.get());
        CProprieteAcoustique* beton = Propriete(1, "beton", 0.02);
        CProprieteAcoustique* laine = Propriete(2, "laine", 0.8);
        ASSERT_EQ(a->AjouterProprieteAcoustique(std::unique_ptr<CProprieteAcoustique>(beton)), 1);
        ASSERT_EQ(a->AjouterProprieteAcoustique(std::unique_ptr<CProprieteAcoustique>(laine)), 1);
        ASSERT_EQ(a->AjouterProprieteAcoustique(std::unique_ptr<CProprieteAcoustique>(Propriete(3, "inutile", 0.5))), 1);
        CProprieteAcoustique* tole = Propriete(4, "tole", 0.05);
        ASSERT_EQ(a->AjouterProprieteAcoustique(std::unique_ptr<CProprieteAcoustique>(tole)), 1);
        CTypeSourceAcoustique* machine = TypeSource(1, "machine", 90);
        ASSERT_EQ(a->AjouterTypeSource(std::unique_ptr<CTypeSourceAcoustique>(machine)), 1);

        auto* ecran = new CPlanEcranRectangulaire({5, 1, 0}, {5, 3, 0}, {5, 1, 2});
        ecran->SetProprieteAcoustique(beton, 0);
        ecran->SetProprieteAcoustique(laine, 1);
        ASSERT_EQ(a->AjouterEcran(std::unique_ptr<CPlanEcran>(ecran)), 1);
        CPlanSurfaceRectangulaire* surface = RectangleSur(ecran);
        surface->SetProprieteAcoustique(laine, 0);
        ASSERT_EQ(a->AjouterSurface(std::unique_ptr<CPlanSurface>(surface)), 1);
        auto* source = new CSourceAcoustique;
        source->SetPosition(3, 2, 1);
        source->SetTypeSource(machine);
        ASSERT_EQ(a->AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(source)), 1);
        auto* volume = new CGroupeVolume;
        volume->SetDimensions(1, 1, 1);
        volume->SetOrigine(CPoint3D(6, 1, 0));
        ASSERT_EQ(volume->ConstruireFaces(), 1);
        ASSERT_EQ(a->AjouterGroupe(std::unique_ptr<CGroupe>(volume)), 1);
        auto* disque = new CPlanEcranCirculaire({8, 3, 1}, {8, 3.5, 1}, {8, 3, 1.5});
        disque->SetProprieteAcoustique(tole, 0);
        ASSERT_EQ(a->AjouterEcran(std::unique_ptr<CPlanEcran>(disque)), 1);
        auto* groupe = new CGroupeDissociable;
        groupe->SetNomGroupe("Atelier");
        groupe->AjouterEntite(ecran);
        groupe->AjouterEntite(source);
        groupe->AjouterEntite(volume);
        groupe->AjouterEntite(disque);
        groupe->SetOrigine(CPoint3D(3, 1, 0));
        groupe->SetFacteursEchelle(2, 2, 2);   // pending: the export writes the group unscaled
        ASSERT_EQ(a->AjouterGroupeDissociable(std::unique_ptr<CGroupeDissociable>(groupe)), 1);

        const std::string avant = Enregistrements(*a);
        ASSERT_EQ(a->SauverGroupe(m_Chemin, 0), 1);
        m_Ecrit = LireFichierTest(m_Chemin);
        EXPECT_EQ(Enregistrements(*a), avant) << "the export must leave its project as it was";
        EXPECT_DOUBLE_EQ(groupe->GetFacteurX(), 2);
        a.reset();
        m_Courant.reset();

        m_Projet = ProjetEssai().Boite().Construire();
        m_Courant.emplace(m_Projet.get());
        ASSERT_EQ(m_Projet->AjouterProprieteAcoustique(std::unique_ptr<CProprieteAcoustique>(Propriete(1, "B1", 0.1))), 1);
        ASSERT_EQ(m_Projet->AjouterProprieteAcoustique(std::unique_ptr<CProprieteAcoustique>(Propriete(2, "B2", 0.2))), 1);
        CTypeSourceAcoustique* tb = TypeSource(1, "TB", 70);
        ASSERT_EQ(m_Projet->AjouterTypeSource(std::unique_ptr<CTypeSourceAcoustique>(tb)), 1);
        auto* ecranB = new CPlanEcranRectangulaire({1, 1, 0}, {1, 2, 0}, {1, 1, 1});
        ecranB->SetProprieteAcoustique(m_Projet->GetProprieteAcoustique(0), 0);
        ASSERT_EQ(m_Projet->AjouterEcran(std::unique_ptr<CPlanEcran>(ecranB)), 1);
        auto* sourceB = new CSourceAcoustique;
        sourceB->SetPosition(2, 2, 2);
        sourceB->SetTypeSource(tb);
        ASSERT_EQ(m_Projet->AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(sourceB)), 1);
        m_Avant = Enregistrements(*m_Projet);
    }
    void TearDown() override {
        m_Courant.reset();
        m_Projet.reset();
    }

    int Importer(const std::string& chemin, CGroupeLibre& groupe) {
        std::string erreur;
        return m_Projet->ImporterGroupe(chemin, groupe, erreur, m_Ligne);
    }

    CDossierTemporaire m_Dossier{"groupe"};
    std::string m_Chemin, m_Ecrit, m_Avant;
    std::unique_ptr<CProjet> m_Projet;
    // Keeps A, then B, current. It only puts the previous pointer back, so A may go first.
    std::optional<CProjetCourantGarde> m_Courant;
    int m_Ligne = -1;
};

TEST_F(FichierGroupe, ExportPuisImportApporteProprietesEtTypesSansConflitEtSeDefaitEnSupprimantLeGroupe) {
    // What the group uses comes first (pra3 is used by no plane of it), each record after those
    // it names; the group, a copy carried to the origin, comes last.
    std::vector<std::string> noms;
    for (const std::string& ligne : Lignes(m_Ecrit)) noms.push_back(ligne.substr(0, ligne.find('\t')));
    EXPECT_EQ(noms, (std::vector<std::string>{"pra1", "pra2", "pra4", "tsa1", "pler1", "plec1", "grv1", "plsr1",
                                                 "soa1", "grd0"}));
    EXPECT_EQ(Lignes(m_Ecrit).back().rfind("grd0\tAtelier\t0.000000\t0.000000\t0.000000\t4\t", 0), 0u);

    // Reading it changes nothing in the open project, which is current again afterwards.
    CGroupeLibre groupe;
    ASSERT_EQ(Importer(m_Chemin, groupe), 1);
    ASSERT_TRUE(groupe);
    EXPECT_EQ(ProjetCourant, m_Projet.get());
    EXPECT_EQ(Enregistrements(*m_Projet), m_Avant);

    // Placed at (1, 1, 0), then merged.
    groupe->Placer(CPoint3D(1, 1, 0));
    ASSERT_EQ(m_Projet->IntegrerGroupeImporte(std::move(groupe)), 1);

    // The properties and the source type came along, after the project's own, renumbered.
    ASSERT_EQ(m_Projet->GetNbProprietesAcoustiques(), 5);
    const struct {
        int indice;
        const char* libelle;
        int numero;
        const char* nom;
    } proprietes[] = {{0, "B1", 1, "pra1"},
                      {1, "B2", 2, "pra2"},
                      {2, "beton", 3, "pra3"},
                      {3, "laine", 4, "pra4"},
                      {4, "tole", 5, "pra5"}};
    for (const auto& p : proprietes) {
        SCOPED_TRACE(p.libelle);
        const CProprieteAcoustique* propriete = m_Projet->GetProprieteAcoustique(p.indice);
        EXPECT_EQ(propriete->GetLibelle(), p.libelle);
        EXPECT_EQ(propriete->GetNumero(), p.numero);
        EXPECT_EQ(propriete->GetNom(), p.nom);
    }
    ASSERT_EQ(m_Projet->GetNbTypesSource(), 2);
    CTypeSourceAcoustique* machine = m_Projet->GetTypeSource(1);
    EXPECT_EQ(machine->GetLibelle(), "machine");
    EXPECT_EQ(machine->GetNumero(), 2);
    EXPECT_EQ(machine->GetNom(), "tsa2");

    // The entities have fresh numbers and their links point at the project's own objects.
    ASSERT_EQ(m_Projet->GetNbEcrans(), 3);
    EXPECT_EQ(m_Projet->GetEcran(2)->GetNom(), "plec1");
    EXPECT_EQ(m_Projet->GetEcran(2)->GetProprieteAcoustique(0), m_Projet->GetProprieteAcoustique(4));
    const CPlanEcran* ecran = m_Projet->GetEcran(1);
    EXPECT_EQ(ecran->GetNom(), "pler2");
    EXPECT_EQ(ecran->GetProprieteAcoustique(0), m_Projet->GetProprieteAcoustique(2));
    EXPECT_EQ(ecran->GetProprieteAcoustique(1), m_Projet->GetProprieteAcoustique(3));
    ASSERT_EQ(m_Projet->GetNbSurfaces(), 1);
    const CPlanSurface* surface = m_Projet->GetSurface(0);
    EXPECT_EQ(surface->GetPlanSupport(), ecran);
    EXPECT_EQ(ecran->GetSurfaces(), (std::vector<CPlanSurface*>{const_cast<CPlanSurface*>(surface)}));
    EXPECT_EQ(surface->GetProprieteAcoustique(0), m_Projet->GetProprieteAcoustique(3));
    ASSERT_EQ(m_Projet->GetNbSourcesAcoustiques(), 2);
    const CSourceAcoustique* source = m_Projet->GetSourceAcoustique(1);
    EXPECT_EQ(source->GetNom(), "soa2");
    EXPECT_EQ(source->GetTypeSource(), machine);
    EXPECT_EQ(source->GetPosition(), CPoint3D(1, 2, 1));   // (3, 2, 1) - (3, 1, 0) + (1, 1, 0)
    ASSERT_EQ(m_Projet->GetNbGroupes(), 1);
    EXPECT_EQ(m_Projet->GetGroupe(0)->GetNom(), "grv1");
    ASSERT_EQ(m_Projet->GetNbGroupesDissociables(), 1);
    CGroupeDissociable* importe = m_Projet->GetGroupeDissociable(0);
    EXPECT_EQ(importe->GetNom(), "grd1");
    EXPECT_EQ(importe->GetNomGroupe(), "Atelier");
    EXPECT_EQ(importe->Entites(), (CGroupe::ListeEntites{m_Projet->GetEcran(1), m_Projet->GetSourceAcoustique(1),
                                                         m_Projet->GetGroupe(0), m_Projet->GetEcran(2)}));

    // Undoing the import: the group is deleted as the user deletes a selection; the properties
    // and the type it brought are then unused and go too, and the project is as it was.
    CGroupeDissociable selection;
    selection.AjouterEntite(importe);
    selection.RetirerDuProjet();
    selection.ViderEntites();
    EXPECT_EQ(m_Projet->GetNbGroupesDissociables(), 0);
    EXPECT_EQ(m_Projet->SupprimerProprieteAcoustique(4), 1);
    EXPECT_EQ(m_Projet->SupprimerProprieteAcoustique(3), 1);
    EXPECT_EQ(m_Projet->SupprimerProprieteAcoustique(2), 1);
    EXPECT_EQ(m_Projet->SupprimerTypeSource(1), 1);
    EXPECT_EQ(Enregistrements(*m_Projet), m_Avant);
}

TEST_F(FichierGroupe, FinsDeLigneWindowsSImportentEtLAnnulationNeLaisseRien) {
    std::string crlf;
    for (char c : m_Ecrit) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string chemin = m_Dossier / "windows.grd";
    EcrireFichier(chemin, crlf);

    CGroupeLibre groupe;
    ASSERT_EQ(Importer(chemin, groupe), 1);
    ASSERT_EQ(groupe->NombreEntites(), 4);
    const auto* ecran = dynamic_cast<const CPlanEcran*>(groupe->Entite(0));
    ASSERT_NE(ecran, nullptr);
    ASSERT_NE(ecran->GetProprieteAcoustique(0), nullptr);
    EXPECT_EQ(ecran->GetProprieteAcoustique(0)->GetLibelle(), "beton");
    ASSERT_EQ(ecran->GetSurfaces().size(), 1u);
    const auto* source = dynamic_cast<const CSourceAcoustique*>(groupe->Entite(1));
    ASSERT_TRUE(source && source->GetTypeSource());
    EXPECT_EQ(source->GetTypeSource()->GetLibelle(), "machine");

    // Cancelled placement: the buffer goes with everything it brought; the project never saw it.
    groupe.Liberer();
    EXPECT_EQ(Enregistrements(*m_Projet), m_Avant);
}

TEST_F(FichierGroupe, FichierEndommageRefuseSansToucherAuProjetOuvert) {
    // Lines of the file: 1 pra1, 2 pra2, 3 pra4, 4 tsa1, 5 pler1, 6 plec1, 7 grv1, 8 plsr1, 9 soa1,
    // 10 grd0.
    const std::vector<std::string> lignes = Lignes(m_Ecrit);
    const auto sauf = [&](std::size_t i) {
        std::vector<std::string> l = lignes;
        l.erase(l.begin() + static_cast<long>(i));
        return JoindreLignes(l);
    };
    const auto remplace = [&](std::size_t i, const std::string& par) {
        std::vector<std::string> l = lignes;
        l[i] = par;
        return JoindreLignes(l);
    };
    // Line 8 of a project file that holds the chimney skylight of the lighting sample.
    const auto puits = [](const char* fichier) {
        return Lignes(LireFichierTest(std::string(HALVANE_FIXTURES) + "/fuzz/projet_aller_retour/" + fichier))
                   .at(7) + "\n";
    };
    const struct {
        const char* nom;
        std::string texte;
        int ligne;
        int resultat = -1;   // 0: read, but no group in it
    } cas[] = {
        {"ecran coupe en cours de ligne", remplace(4, lignes[4].substr(0, lignes[4].size() / 2)), 5},
        {"batiment en tete", "bac1\t10.000000\t5.000000\t4.000000\t\n" + m_Ecrit, 1},
        {"type inconnu", remplace(8, "xyz1\t1.000000\t"), 9},
        {"membre absent du fichier", sauf(8), 9},
        {"nom sans champ", remplace(6, "grv1"), 7},
        {"aucun groupe", sauf(9), 0, 0},
        {"fichier vide", "", 0, 0},
        // A skylight on the open project's room plane is read as in a project; a frame that is not
        // unit and perpendicular is refused alike.
        {"puits seul", puits("second_batiment_apres_puits.hvn"), 0, 0},
        {"puits au repere hors d'echelle", puits("puits_direction_1e200.hvn"), 1},
    };
    const std::string chemin = m_Dossier / "abime.grd";
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EcrireFichier(chemin, c.texte);
        CGroupeLibre groupe;
        std::string erreur;
        int ligne = -1;
        EXPECT_EQ(m_Projet->ImporterGroupe(chemin, groupe, erreur, ligne), c.resultat);
        EXPECT_FALSE(groupe);
        EXPECT_EQ(ligne, c.ligne);
        EXPECT_FALSE(erreur.empty());
        EXPECT_EQ(ProjetCourant, m_Projet.get());
        EXPECT_EQ(Enregistrements(*m_Projet), m_Avant);
    }
    CGroupeLibre groupe;
    EXPECT_EQ(Importer(m_Dossier / "absent.grd", groupe), -1);
    EXPECT_EQ(ProjetCourant, m_Projet.get());

    // A cell record sets the process-wide size of its type: a refused file gives it back.
    const double diametre = CCelluleAcoustique::GetDiametre(CALCUL_PROPAGATION);
    EcrireFichier(chemin, "cea1\t1.000000\t1.000000\t1.000000\t0.500000\t\n");
    EXPECT_EQ(Importer(chemin, groupe), 0);   // read, but no group in it
    EXPECT_EQ(CCelluleAcoustique::GetDiametre(CALCUL_PROPAGATION), diametre);
}

// A group name holding a byte 0 came in whole and was saved as an empty field, so the project no
// longer opened after the merge. It now reads as a blank and the saved project loads again.
TEST_F(FichierGroupe, OctetNulDuNomDeGroupeLuCommeUnBlancEtLeProjetSeRelit) {
    CGroupeLibre groupe;
    ASSERT_EQ(Importer(HALVANE_FIXTURES "/fuzz/groupe/nom_octet_nul.grd", groupe), 1);
    EXPECT_EQ(groupe->GetNomGroupe(), " ");
    ASSERT_EQ(m_Projet->IntegrerGroupeImporte(std::move(groupe)), 1);

    const std::string chemin = m_Dossier / "fusion.hvn";
    ASSERT_EQ(m_Projet->Sauver(chemin), 1);
    std::unique_ptr<CProjet> relu;
    std::string erreur;
    int ligne = 0;
    ASSERT_EQ(CProjet::ChargerNouveau(chemin, relu, erreur, ligne), 1) << erreur;
    const CProjetCourantGarde courant(relu.get());
    const std::string second = m_Dossier / "relu.hvn";
    ASSERT_EQ(relu->Sauver(second), 1);
    EXPECT_EQ(LireFichierTest(second), LireFichierTest(chemin));
}

// A merge used to hand every entity to the adder of its kind and look no further: an entity that
// no list took stayed in the group, owned by nobody, and the group object's deletion lost it.
TEST_F(FichierGroupe, EntiteRefuseeParLaFusionEstRetireeDesGroupesEtSupprimee) {
    int suppressions = 0;
    // {{intrus, source}, intrus, surface}: the surface stands on the project's screen pler1.
    const auto copieAvecIntrus = [&](CGroupeDissociable& copie, CGroupeDissociable*& interieur) {
        auto* source = new CSourceAcoustique;
        source->SetPosition(4, 4, 1);
        auto* intrus = new CEntiteSansListe(suppressions);
        interieur = new CGroupeDissociable;
        interieur->AjouterEntite(intrus);
        interieur->AjouterEntite(source);
        copie.AjouterEntite(interieur);
        copie.AjouterEntite(intrus);
        // A group of placed elements holds its surfaces as members: they enter the surface list.
        CPlanSurfaceRectangulaire* surface = RectangleSur(static_cast<CPlanEcranRectangulaire*>(m_Projet->GetEcran(0)));
        copie.AjouterEntite(surface);
        return surface;
    };

    // The paste's merge: the copy object stays the caller's.
    {
        CGroupeLibre copie(std::make_unique<CGroupeDissociable>(), CGroupeLibre::Contenu::Entites);
        CGroupeDissociable* interieur = nullptr;
        copieAvecIntrus(*copie, interieur);
        EXPECT_EQ(m_Projet->IntegrerCopieGroupe(copie), -1);
        EXPECT_EQ(suppressions, 1);
        EXPECT_EQ(interieur->Entites(), (CGroupe::ListeEntites{m_Projet->GetSourceAcoustique(1)}));
        EXPECT_EQ(copie->NombreEntites(), 2);   // the nested group and the surface
        EXPECT_EQ(m_Projet->GetNbSourcesAcoustiques(), 2);
        ASSERT_EQ(m_Projet->GetNbSurfaces(), 1);
        EXPECT_EQ(m_Projet->GetSurface(0)->GetNom(), "plsr1");
        EXPECT_EQ(m_Projet->GetNbGroupesDissociables(), 1);
    }

    // The import's merge: the project takes the group over, with no dangling member.
    CGroupeLibre tampon(std::make_unique<CGroupeDissociable>(), CGroupeLibre::Contenu::Tout);
    CGroupeDissociable* importe = tampon.get();
    CGroupeDissociable* interieur = nullptr;
    // Read from a file, the surface brought its property along: it is taken over too.
    copieAvecIntrus(*importe, interieur)->SetProprieteAcoustique(Propriete(1, "apportee", 0.3), 0);
    EXPECT_EQ(m_Projet->IntegrerGroupeImporte(std::move(tampon)), -1);
    EXPECT_EQ(suppressions, 2);
    EXPECT_EQ(m_Projet->GetNbGroupesDissociables(), 3);
    EXPECT_EQ(importe->NombreEntites(), 2);
    EXPECT_EQ(interieur->Entites(), (CGroupe::ListeEntites{m_Projet->GetSourceAcoustique(2)}));
    EXPECT_EQ(m_Projet->GetNbSurfaces(), 2);
    ASSERT_EQ(m_Projet->GetNbProprietesAcoustiques(), 3);
    EXPECT_EQ(m_Projet->GetProprieteAcoustique(2)->GetLibelle(), "apportee");
    EXPECT_EQ(m_Projet->GetProprieteAcoustique(2)->GetNumero(), 3);
    EXPECT_EQ(m_Projet->GetSurface(1)->GetProprieteAcoustique(0), m_Projet->GetProprieteAcoustique(2));
}

}  // namespace
