// The natural-light surface file and the exterior surface file: the openings and the skylight
// walls at their place, everything outside the building seen from outside and moved off it, and
// headers that count exactly the records written.
#include "calculation/SurfacesExterieures.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "EclairageTest.h"
#include "calculation/DecalagePlansDuLocal.h"
#include "calculation/SurfacesEclairage.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/geometrie/CBatimentContour.h"
#include "model/geometrie/CBatimentShed.h"
#include "model/geometrie/CPlanEcranCirculaire.h"
#include "model/geometrie/OutilsGeometrie.h"
#include "model/geometrie/CPlanEcranCylindrique.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanEcranTrapezoidal.h"
#include "model/geometrie/CPlanEcranTriangulaire.h"
#include "model/groupes/CGroupePuitsDeLumiereCheminee.h"
#include "model/groupes/CGroupePuitsDeLumiereDeuxPans.h"
#include "model/groupes/CGroupeVolume.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"
#include "support/ProjetEssai.h"

namespace {

// Formats a point with six decimals, as the writers do, so that expected lines can be compared as
// text. Some sections end their point lines with a blank and others do not; blanc chooses between
// them.
std::string Point(const CPoint3D& p, bool blanc = false) {
    char ligne[128];
    std::snprintf(ligne, sizeof ligne, blanc ? "%lf %lf %lf " : "%lf %lf %lf", p.x, p.y, p.z);
    return ligne;
}

// One record of the exterior file.
struct EnregistrementExterieurLu {
    int Forme = 0;
    std::vector<std::string> Points;
    // The optics line is kept as raw text, since the tests compare it whole.
    std::string Optique;
};

// The header's count and the records that follow; a malformed file fails the test.
std::vector<EnregistrementExterieurLu> LireExterieur(const std::string& texte, int& n) {
    // The count in the header is returned through n but not compared with the records found. That
    // is left to the callers, because several of them parse a section behind an artificial header
    // of 0.
    std::istringstream flux(texte);
    std::string ligne;
    std::getline(flux, ligne);
    n = std::atoi(ligne.c_str());
    std::getline(flux, ligne);
    EXPECT_EQ(ligne, "");
    std::vector<EnregistrementExterieurLu> liste;
    while (std::getline(flux, ligne)) {
        EnregistrementExterieurLu e;
        int role = 0;
        EXPECT_EQ(std::sscanf(ligne.c_str(), "%d %d", &role, &e.Forme), 2) << ligne;
        EXPECT_EQ(role, 1);
        // The index is tested before the line is read. In the other order, the failing last test
        // would already have swallowed the optics line. Shape 4, the trapezoid, has four points
        // and the others three.
        for (int k = 0; k < (e.Forme == 4 ? 4 : 3) && std::getline(flux, ligne); ++k) e.Points.push_back(ligne);
        std::getline(flux, e.Optique);
        std::getline(flux, ligne);
        EXPECT_EQ(ligne, "0");
        std::getline(flux, ligne);
        EXPECT_EQ(ligne, "");
        liste.push_back(e);
    }
    return liste;
}

// The project is a natural-lighting one with known materials on its room planes. The helpers add
// windows, skylights, boxes and exterior screens, which the project then owns, and the text
// helpers run one writer each. Pointers returned by the adders die with the matching Supprimer
// call.
class SurfacesNaturel : public ProjetEclairageTest {
protected:
    void Configurer(CProjet& projet) override {
        // The base settings come first, so the lighting type set here is the one that stays.
        ProjetEclairageTest::Configurer(projet);
        projet.SetTypeEclairage(ECLAIRAGE_NATUREL);
    }
    void SetUp() override {
        // The base must run first: the loop below already uses m_Projet and the materials. Walls
        // and ceiling get plaster, which the records show as 0.700000 2 0.000000.
        ProjetEclairageTest::SetUp();
        for (int i = 0; i < m_Projet->GetBatiment()->GetNbPlansDuLocal(); ++i)
            Plan(i)->SetProprieteEclairage(i == kSolEclairage ? m_Beton : m_Platre, 1);
    }
    // A 2 x 1.2 m window at (x, 1) of the south wall, split into nx x ny sources.
    CPlanSurfaceRectangulaireFenetre* AjouterFenetre(double x, int nx, int ny, double casquette = 0) {
        ProjetEssai essai(*m_Projet);
        essai.Fenetre(0, {.X = x, .Hauteur = 1.2, .NbSourcesX = nx, .NbSourcesY = ny, .Casquette = casquette});
        // The window is fetched back from the helper because it is dressed only after being added.
        // A depth of 0 means no shade, hence the test before giving the shade its fabric.
        CPlanSurfaceRectangulaireFenetre* fenetre = essai.DerniereFenetre();
        Habiller(fenetre, m_Acier);
        if (casquette > 0) fenetre->SetProprieteCasquette(m_Tissu);
        return fenetre;
    }
    // A skylight of that kind through the ceiling, its 2 x 1 m opening from (x, y) with +x and -y.
    template <class T>
    T* AjouterPuits(double x, double y, double bandeau = 0) {
        // Heights and source counts are set before ConstruireGeometrie, the faces are dressed once
        // they exist, and the project takes the skylight last.
        T* puits = PuitsSousPlafond<T>(Plan(kPlafondEclairage), x, y);
        puits->SetHauteurPuits(0.4);
        puits->SetNbSourcesX(2);
        puits->SetNbSourcesY(1);
        // Only the chimney has a band and only the other kind has slopes. With if constexpr the
        // branch not chosen is not compiled for T, so setters missing from that class do no harm.
        // The bandeau argument has no effect on a two-slope skylight.
        if constexpr (std::is_same_v<T, CGroupePuitsDeLumiereCheminee>) {
            puits->SetHauteurBandeau(bandeau);
            puits->SetNbSourcesXBandeau(3);
            puits->SetNbSourcesYBandeau(1);
        } else {
            puits->SetHauteurPans(0.4);
        }
        EXPECT_EQ(puits->ConstruireGeometrie(), 1);
        // In both kinds, faces 0 to 3 are the shaft walls and the glazed faces follow, so one
        // limit serves to share out the materials.
        for (int k = 0; k < puits->NombreEntites(); ++k) Habiller(puits->GetFace(k), k < 4 ? m_Platre : m_Acier);
        EXPECT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(puits)), 1);
        return puits;
    }
    CGroupeVolume* AjouterBoite(CPoint3D origine, bool exterieur) {
        CGroupeVolume* volume = VolumeBoite(origine, 1, 1, 1);
        // The group and its faces each carry their own exterior flag, so both are set to keep them
        // in agreement.
        volume->SetExterieur(exterieur);
        for (int f = 0; f < volume->NombreEntites(); ++f) volume->Face(f)->SetExterieur(exterieur);
        for (int f = 0; f < volume->NombreEntites(); ++f) Habiller(volume->Face(f), m_Acier);
        EXPECT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(volume)), 1);
        return volume;
    }
    template <class T>
    T* AjouterEcranExterieur(T* ecran) {
        // The helper takes over a screen just made with new. The flag is set before the project
        // receives it, and the fabric shows up as 0.400000 2 0.100000.
        ecran->SetExterieur(true);
        Habiller(ecran, m_Tissu);
        EXPECT_EQ(m_Projet->AjouterEcran(std::unique_ptr<CPlanEcran>(ecran)), 1);
        return ecran;
    }
    std::string Sources() {
        return TexteEcrit([&](FILE* f) { return EcrireSourcesNaturelles(*m_Projet, f); });
    }
    std::string Parois() {
        return TexteEcrit([&](FILE* f) { return EcrireParoisPuitsNaturel(*m_Projet, f); });
    }
    std::string Exterieur(int* resultat = nullptr) {
        // The folder lasts only as long as this call, so the file is read back before returning.
        // After a refusal the text is empty, which the refusal test relies on.
        CDossierTemporaire dossier;
        const std::string chemin = dossier.Texte() + "/Surface_exterieur.dat";
        const int r = EcrireSurfacesExterieures(*m_Projet, chemin);
        if (resultat) *resultat = r;
        return LireFichierTest(chemin);
    }
    std::vector<EnregistrementExterieurLu> Obstacles(int* resultat = nullptr) {
        int n = 0;
        // The section has no header of its own; the 0 and the blank line stand in for it, and the
        // count read from them is dropped.
        return LireExterieur("0\n\n" + TexteEcrit([&](FILE* f) { return EcrireObstaclesExterieurs(*m_Projet, f); }, resultat),
                             n);
    }
    // The exterior records after the six room planes and the windows.
    std::vector<EnregistrementExterieurLu> Vitrages() {
        int n = 0;
        // This section holds the windows, each followed by its shade if it has one, and the outer
        // pieces of the skylights. The room planes are not part of it.
        return LireExterieur("0\n\n" + TexteEcrit([&](FILE* f) { return EcrireFenetresEtVitragesExterieurs(*m_Projet, f); }),
                             n);
    }
    // The points of face f of the volume moved by d: vertices 0, 1, 3.
    static std::vector<std::string> PointsFace(const CGroupeVolume& volume, int f, CPoint3D d) {
        std::vector<std::string> points;
        for (int k : {0, 1, 3}) points.push_back(Point(Plus(volume.Face(f)->GetSommets()[static_cast<std::size_t>(k)], d)));
        return points;
    }
};

}  // namespace

TEST(NormaleRectangle, NormaleDeReferenceEtCoinsConfondus) {
    CPoint3D n(7, 7, 7);
    // The normal is the unit vector of (c1 - c0) x (c3 - c0): here (1, 0, 0) x (0, 0, 1) = (0, -1,
    // 0). The start value (7, 7, 7) shows that n is really written.
    CalculerNormaleRectangle({CPoint3D(0, 0, 0), CPoint3D(1, 0, 0), CPoint3D(1, 0, 1), CPoint3D(0, 0, 1)}, n);
    EXPECT_EQ(n, CPoint3D(0, -1, 0));
    CPoint3D garde(7, 7, 7);
    // With all corners equal the cross product is zero and has no direction; dividing by its
    // length would give NaN. The caller's value must come through untouched.
    CalculerNormaleRectangle({CPoint3D(1, 1, 1), CPoint3D(1, 1, 1), CPoint3D(1, 1, 1), CPoint3D(1, 1, 1)}, garde);
    EXPECT_EQ(garde, CPoint3D(7, 7, 7)) << "corners without extent leave the caller's normal";
}

TEST_F(SurfacesNaturel, EnteteSansOuvertureEtEnregistrementsDeLaFenetre) {
    // The natural header has four numbers: all the records, the pieces of room planes, a zero and
    // the openings. An untouched room has its six planes and nothing else.
    EXPECT_EQ(TexteEcrit([&](FILE* f) { return EcrireEnteteSurfacesNaturel(*m_Projet, f); }), "6 6 0 0\n\n");
    auto* fenetre = AjouterFenetre(3, 3, 2);
    const std::vector<CPoint3D>& v = fenetre->GetSommets();
    char azimut[32];
    // The azimuth comes from the same function the writer can use, so this test fixes where the
    // value stands in the record, not what it is worth.
    std::snprintf(azimut, sizeof azimut, "%lf", CalculerAzimutFenetre(*fenetre, m_Projet.get()));
    // An opening has role 3 and keeps its vertices 0, 1, 3 where they are. After the usual lines
    // come the azimuth and the split into sources, 3 2 as passed to AjouterFenetre.
    EXPECT_EQ(Sources(), "3 1\n" + Point(v[0]) + "\n" + Point(v[1]) + "\n" + Point(v[3]) +
                             "\n0\n2 2\n0.500000 1 0.000000\n0\n" + azimut + "\n3 2\n\n");
    // The south wall is cut around it; the window is counted once, as an opening.
    int n = 0, r = 0;
    const std::string entete = TexteEcrit([&](FILE* f) { return EcrireEnteteSurfacesNaturel(*m_Projet, f); });
    int s = 0, zero = 0;
    ASSERT_EQ(std::sscanf(entete.c_str(), "%d %d %d %d", &n, &r, &zero, &s), 4);
    EXPECT_EQ(s, 1);
    // The number of wall pieces is not fixed here. What must hold is that everything beyond those
    // pieces is the one window.
    EXPECT_EQ(n, r + 1);
}

TEST_F(SurfacesNaturel, PuitsParoisDeChaqueCoteEtFacesVitreesEnOuvertures) {
    struct Cas {
        // The four chimney walls are written on both sides, hence 8, and the two-slope skylight's
        // once, hence 4. The band adds four glazed faces to the chimney's single one, which makes
        // 5; the two slopes give 2.
        const char* nom;
        bool cheminee;
        double bandeau;
        int parois, ouvertures;
    } cas[] = {{"cheminée sans bandeau", true, 0, 8, 1}, {"cheminée avec bandeau", true, 0.3, 8, 5}, {"deux pans", false, 0, 4, 2}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The two calls return pointers to unrelated classes. Casting one of them to the common
        // base gives the conditional expression a type.
        CGroupePuitsDeLumiere* puits = c.cheminee
                                           ? static_cast<CGroupePuitsDeLumiere*>(AjouterPuits<CGroupePuitsDeLumiereCheminee>(4, 3, c.bandeau))
                                           : AjouterPuits<CGroupePuitsDeLumiereDeuxPans>(4, 3);
        int n = 0, r = 0;
        const auto parois = LireEnregistrementsSurface("0 0 0\n\n" + Parois(), n, r);
        EXPECT_EQ(static_cast<int>(parois.size()), c.parois);
        for (const auto& e : parois) EXPECT_EQ(e.Fermeture, 0);
        const std::string sources = Sources();
        const auto ouvertures = LireEnregistrementsSurface("0 0 0\n\n" + sources, n, r);
        ASSERT_EQ(static_cast<int>(ouvertures.size()), c.ouvertures);
        // Role 3 and closure 0 in one check, 3 * 10 + 0.
        for (const auto& e : ouvertures) EXPECT_EQ(e.Role * 10 + e.Fermeture, 30);
        // The band's faces come after the top glazing, so with a band the last opening has the
        // band's 3 x 1 sources and otherwise the skylight's own 2 x 1.
        EXPECT_EQ(ouvertures.back().Sources, c.bandeau > 0 ? "3 1" : "2 1");
        // A glazed face from its vertices 0, 3, 1, not moved.
        const std::vector<CPoint3D>& v = puits->GetFaceVitree(0)->GetSommets();
        // The text before the first line holding only 0 is the role line and the three points of
        // the first opening.
        EXPECT_EQ(sources.substr(0, sources.find("\n0\n")), "3 1\n" + Point(v[0]) + "\n" + Point(v[3]) + "\n" + Point(v[1]));
        if (c.cheminee && c.bandeau == 0) {
            // Wall 0 of the chimney: normal +y, side 0 0.002 against it from c1, side 1 along it from c0.
            EXPECT_EQ(parois[0].Points[0], "4.000000 4.998000 0.400000");
            EXPECT_EQ(parois[1].Points[0], "6.000000 5.002000 0.400000");
        }
        // The header counts the walls and the openings, and what the exterior file holds of it.
        CDossierTemporaire dossier;
        ASSERT_EQ(EcrireSurfacesNaturel(*m_Projet, dossier.Texte() + "/Surface.dat"), 1);
        const std::string texte = LireFichierTest(dossier.Texte() + "/Surface.dat");
        int zero = 0, s = 0;
        ASSERT_EQ(std::sscanf(texte.c_str(), "%d %d %d %d", &n, &r, &zero, &s), 4);
        EXPECT_EQ(s, c.ouvertures);
        EXPECT_EQ(n, r + c.parois + c.ouvertures);
        const auto pieces = Vitrages();
        // On the outside a chimney gives as many pieces as it has glazed faces, 1 or 5. The
        // two-slope skylight gives 8, more than its two openings.
        EXPECT_EQ(static_cast<int>(pieces.size()), c.cheminee ? c.ouvertures : 8);
        // Rectangle, triangle or trapezoid; no other shape may appear among the pieces.
        for (const auto& e : pieces) EXPECT_TRUE(e.Forme == 1 || e.Forme == 3 || e.Forme == 4) << e.Forme;
        // The next skylight is cut at the same place in the ceiling, and the counts are for one
        // skylight alone. The pointer puits must not be used after this.
        ASSERT_EQ(m_Projet->SupprimerGroupe(0), 1);
    }
}

TEST_F(SurfacesNaturel, UnPuitsNonCalculableNAjouteRien) {
    // The reference texts are taken in the acoustic domain too, so that the later comparison
    // differs only by the skylight and not by the domain.
    m_Projet->SetDomaine(DOMAINE_ACOUSTIQUE);
    const std::string sansPuits = TexteEcrit([&](FILE* f) { return EcrireEnteteSurfacesNaturel(*m_Projet, f); });
    const std::string exterieurSansPuits = Exterieur();
    // The skylight is added while the project is in the lighting domain, where it counts, and the
    // domain is switched back afterwards.
    m_Projet->SetDomaine(DOMAINE_ECLAIRAGE);
    AjouterPuits<CGroupePuitsDeLumiereDeuxPans>(4, 3);
    m_Projet->SetDomaine(DOMAINE_ACOUSTIQUE);   // a two-slope skylight does not count there
    EXPECT_EQ(TexteEcrit([&](FILE* f) { return EcrireEnteteSurfacesNaturel(*m_Projet, f); }), sansPuits);
    EXPECT_EQ(Parois(), "");
    EXPECT_EQ(Sources(), "");
    // Comparing the whole text also covers the header: an uncounted skylight must leave neither a
    // record nor a trace in the count.
    EXPECT_EQ(Exterieur(), exterieurSansPuits);
}

TEST_F(SurfacesNaturel, ExterieurDUnBatimentSeulEtOrdreDesCoins) {
    const std::string texte = Exterieur();
    int n = 0;
    const auto liste = LireExterieur(texte, n);
    EXPECT_EQ(n, 6);
    ASSERT_EQ(liste.size(), 6u);
    // The south wall y = 0 and the west wall x = 0, their reference corners c0, c3, c1.
    for (int i : {0, 3}) {
        CCoinsPlan c;
        // The corners are filled only on success, so the test stops here rather than compare unset
        // points.
        ASSERT_EQ(Plan(i)->GetRectangleRepere(c), 1);
        // Inside, a rectangle is written from corners 0, 1, 3. Exchanging the last two reverses
        // the normal, so the same wall faces outwards.
        EXPECT_EQ(liste[static_cast<std::size_t>(i)].Points,
                  (std::vector<std::string>{Point(c[0]), Point(c[3]), Point(c[1])}));
    }
    EXPECT_EQ(liste[0].Optique, "0.700000 2 0.000000");
    // The file must end right after the last record's closing 0 and blank line.
    EXPECT_EQ(texte.substr(texte.size() - 4), "\n0\n\n");
}

TEST_F(SurfacesNaturel, FenetresAvecEtSansCasquette) {
    auto* nue = AjouterFenetre(1, 1, 1);
    // Only this window has a shade, so the section holds three records: the bare window, the
    // sheltered one and then its shade.
    auto* abritee = AjouterFenetre(5, 1, 1, 0.5);
    const auto liste = Vitrages();
    ASSERT_EQ(liste.size(), 3u);
    // The window 0.002 outside the south wall (its reference normal +y), lines ending with a blank.
    const std::vector<CPoint3D>& v = nue->GetSommets();
    // The outward side of the wall y = 0 is -y, hence the shift of -0.002. The vertex order 0, 3,
    // 1 turns the face outwards, as for the walls.
    EXPECT_EQ(liste[0].Points, (std::vector<std::string>{Point(Plus(v[0], CPoint3D(0, -0.002, 0)), true),
                                                          Point(Plus(v[3], CPoint3D(0, -0.002, 0)), true),
                                                          Point(Plus(v[1], CPoint3D(0, -0.002, 0)), true)}));
    const std::vector<CPoint3D>& c = abritee->GetCasquette()->GetSommets();
    // The shade's front side, (A - O) x (B - O), faces up to the sun: a back side lets light pass.
    EXPECT_EQ(liste[2].Points, (std::vector<std::string>{Point(c[0]), Point(c[1]), Point(c[3])}));
    const CPoint3D a = Moins(c[1], c[0]), b = Moins(c[3], c[0]);
    // This is the z component of a x b. Positive means that the normal points up.
    EXPECT_GT(a.x * b.y - a.y * b.x, 0);
    EXPECT_EQ(liste[2].Optique, "0.400000 2 0.100000");
    int n = 0;
    const std::size_t tous = LireExterieur(Exterieur(), n).size();
    // Six room planes, two windows and a shade; the windows do not cut the south wall into pieces
    // here, unlike in the natural Surface.dat.
    EXPECT_EQ(tous, 6u + 3);
    EXPECT_EQ(n, 9);
}

TEST_F(SurfacesNaturel, ObstaclesExterieursDeplacesHorsDuBatiment) {
    // Contacts push an obstacle by 0.004 away from each plane touched. The third box spans y = -1
    // to 0 and z = 0 to 1, so it meets the south wall and the ground and moves by -0.004 in y and
    // +0.004 in z. From outside the wall pushes towards -y, but the ground still pushes up.
    struct Cas {
        const char* nom;
        CPoint3D origine;
        CPoint3D deplacement;
    } cas[] = {
        {"loin et en l'air", {3, -4, 1}, {0, 0, 0}},
        {"au sol", {3, -4, 0}, {0, 0, 0.004}},
        {"au sol contre le mur sud", {3, -1, 0}, {0, -0.004, 0.004}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CGroupeVolume* volume = AjouterBoite(c.origine, true);
        const auto liste = Obstacles();
        ASSERT_EQ(liste.size(), 6u);
        for (int f = 0; f < 6; ++f) {
            // All six faces must show the same shift, so the box moves as a whole.
            EXPECT_EQ(liste[static_cast<std::size_t>(f)].Points, PointsFace(*volume, f, c.deplacement)) << f;
            EXPECT_EQ(liste[static_cast<std::size_t>(f)].Forme, 1);
        }
        EXPECT_EQ(volume->Face(0)->GetSommets()[0].z, c.origine.z) << "the project's volume stays where it is";
        ASSERT_EQ(m_Projet->SupprimerGroupe(0), 1);
    }
    // A volume inside the building is no exterior obstacle.
    AjouterBoite({3, 3, 0}, false);
    // The box stands on the floor at (3, 3), entirely inside, and is not flagged as exterior, so
    // the section stays empty.
    EXPECT_TRUE(Obstacles().empty());
}

TEST(ObstaclesExterieurs, DeuxPlansDeMemeNormaleEtBatimentEnShed) {
    {
        CProjet projet(0);
        const CProjetCourantGarde courant(&projet);
        projet.SetDomaine(DOMAINE_ECLAIRAGE);
        // Walls 0 and 1 both lie in y = 0.
        projet.SetBatiment(std::make_unique<CBatimentContour>(3, std::vector<CPoint2D>{{0, 0}, {5, 0}, {10, 0}, {10, 5}, {0, 5}}));
        std::vector<CPoint3D> directions;
        const CPoint3D coin[] = {{5, 0, 1}};
        // The function adds to the list and returns true only when it found a direction that was
        // not there yet. Called again with the same list, it returns false.
        EXPECT_TRUE(ChercherContactsPlansDuLocal(projet, coin, directions));
        ASSERT_EQ(directions.size(), 1u);
        // The sign matters here, unlike for the interior normals: an exterior obstacle must leave
        // the wall y = 0 towards -y.
        EXPECT_NEAR(directions[0].y, -1, 1e-12) << "away from the building";
        EXPECT_FALSE(ChercherContactsPlansDuLocal(projet, coin, directions)) << "nothing new the second time";
    }
    // In a shed hall the second-to-last room plane is a roof pane: the ground still lifts up.
    CProjet projet(0);
    const CProjetCourantGarde courant(&projet);
    projet.SetDomaine(DOMAINE_ECLAIRAGE);
    projet.SetBatiment(std::make_unique<CBatimentShed>(12, 8, 4, 1.5, 0.5, 3));
    // A fresh list is needed, since directions already present are not added again.
    std::vector<CPoint3D> directions;
    const CPoint3D auSol[] = {{3, -2, 0}};
    ASSERT_TRUE(ChercherContactsPlansDuLocal(projet, auSol, directions));
    ASSERT_EQ(directions.size(), 1u);
    // The ground is the exception to pushing outwards: its direction is +z, towards the obstacle
    // standing on it, and not down.
    EXPECT_EQ(directions[0], CPoint3D(0, 0, 1));
}

TEST_F(SurfacesNaturel, EcransExterieursEtSurfacesPosees) {
    // A flat screen off the ground: two records 0.002 on either side, opposite point orders.
    AjouterEcranExterieur(new CPlanEcranRectangulaire({1, -3, 1}, {3, -3, 1}, {1, -3, 2}));
    auto liste = Obstacles();
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(liste[0].Points, (std::vector<std::string>{"1.000000 -3.002000 1.000000", "3.000000 -3.002000 1.000000",
                                                          "1.000000 -3.002000 2.000000"}));
    EXPECT_EQ(liste[1].Points, (std::vector<std::string>{"3.000000 -2.998000 1.000000", "1.000000 -2.998000 1.000000",
                                                          "3.000000 -2.998000 2.000000"}));
    // A surface on it stands 0.004 off along its own normal; on a volume face 0.002 off it.
    CPlanEcran* ecran = m_Projet->GetEcran(0);
    auto* enseigne = new CPlanSurfaceRectangulaire;
    enseigne->SetPlanSupport(ecran);
    // These points are deliberately not in the screen's plane. Their own normal is +z while the
    // screen's is along y, so a shift in z proves that the surface's normal is the one used.
    enseigne->SetSommets(std::vector<CPoint3D>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    Habiller(enseigne, m_Acier);
    ASSERT_EQ(m_Projet->AjouterSurface(std::unique_ptr<CPlanSurface>(enseigne)), 1);
    EXPECT_EQ(TexteEcrit([&](FILE* f) { return EcrireSurfacesInclusesExterieures(*m_Projet, f); }),
              "1 1\n0.000000 0.000000 0.004000 \n1.000000 0.000000 0.004000 \n0.000000 1.000000 0.004000 \n"
              "0.500000 1 0.000000\n0\n\n");
    CGroupeVolume* volume = AjouterBoite({3, -5, 0}, true);
    int dessus = -1;
    for (int f = 0; f < volume->NombreEntites(); ++f)
        if (NormaleDeReference(*volume->Face(f)) == CPoint3D(0, 0, 1)) dessus = f;
    ASSERT_GE(dessus, 0);
    // The same sign moves from the screen to the volume, and its distance falls from 0.004 to
    // 0.002: a volume face is written without the offset that a screen's sides get.
    enseigne->SetPlanSupport(volume->Face(dessus));
    EXPECT_EQ(TexteEcrit([&](FILE* f) { return EcrireSurfaceSurVolumeExterieur(*m_Projet, f, 0); }),
              "1 1\n0.000000 0.000000 0.002000 \n1.000000 0.000000 0.002000 \n0.000000 1.000000 0.002000 \n"
              "0.500000 1 0.000000\n0\n\n");
    // The header counts exactly the records: the walls, the volume, both screen faces, the surface.
    int n = 0;
    const std::size_t tous = LireExterieur(Exterieur(), n).size();
    EXPECT_EQ(tous, 6u + 6 + 2 + 1);
    EXPECT_EQ(n, 6 + 6 + 2 + 1);
    // The sign goes first because it still points at a face of the volume; removing the volume
    // before it would leave that pointer dangling.
    ASSERT_EQ(m_Projet->SupprimerSurface(0), 1);
    ASSERT_EQ(m_Projet->SupprimerGroupe(0), 1);
    ASSERT_EQ(m_Projet->SupprimerEcran(0), 1);

    AjouterEcranExterieur(new CPlanEcranTrapezoidal({1, -3, 0.5}, {4, -3, 0.5}, {2, -3, 1.5}, {3, -3, 1.5}));
    AjouterEcranExterieur(new CPlanEcranTriangulaire({1, -4, 0.5}, {3, -4, 0.5}, {2, -4, 2}));
    AjouterEcranExterieur(new CPlanEcranCirculaire({5, -4, 1}, {5.5, -4, 1}, {5, -4, 1.5}));
    AjouterEcranExterieur(new CPlanEcranCylindrique({8, -6, 0}, {8.5, -6, 0}, {8, -6, 2}));
    liste = Obstacles();
    // Each flat shape gives two records and the cylinder one, in the order of adding: the
    // trapezoid at 0 and 1, the triangle at 2 and 3, the disc at 4 and 5, the cylinder at 6.
    ASSERT_EQ(liste.size(), 2u + 2 + 2 + 1);
    EXPECT_EQ(liste[0].Forme, 4);
    EXPECT_EQ(liste[0].Points[0].back(), ' ') << "trapezoid points end with a blank";
    EXPECT_EQ(liste[2].Forme, 3);
    // The last character is a digit of the z coordinate, so no blank follows a triangle's points.
    EXPECT_EQ(liste[2].Points[0].back(), '0');
    EXPECT_EQ(liste[4].Forme, 2);
    // The cylinder on the ground: lifted 0.004, points 1, 3, 2, not offset.
    EXPECT_EQ(liste[6].Forme, 5);
    EXPECT_EQ(liste[6].Points, (std::vector<std::string>{"8.000000 -6.000000 0.004000", "8.000000 -6.000000 2.004000",
                                                          "8.500000 -6.000000 0.004000"}));
    const std::size_t enregistrements = LireExterieur(Exterieur(), n).size();
    EXPECT_EQ(enregistrements, static_cast<std::size_t>(n));
}

TEST_F(SurfacesNaturel, UnObstacleExterieurQuiEntreOuSansFormeArreteLeFichier) {
    // At z = 1 the box touches neither the ground nor the plane of a wall, since it crosses x = 10
    // without having a corner on it.
    AjouterBoite({9.5, 3, 1}, true);   // through the wall x = 10
    int resultat = 0;
    Obstacles(&resultat);
    EXPECT_EQ(resultat, 1) << "not touching any plane: not moved, not tested";
    ASSERT_EQ(m_Projet->SupprimerGroupe(0), 1);
    // Lowered to z = 0, the box is in contact and gets lifted. Its moved corners at x = 9.5 are
    // then found inside the building, and the section is refused.
    AjouterBoite({9.5, 3, 0}, true);   // on the floor's plane, and through the wall
    Obstacles(&resultat);
    EXPECT_EQ(resultat, -1);
    const std::string texte = Exterieur(&resultat);
    EXPECT_EQ(resultat, -1);
    // The refusal leaves no half-written records behind for a later reader.
    EXPECT_EQ(texte, "");
    ASSERT_EQ(m_Projet->SupprimerGroupe(0), 1);
    // A cylinder whose rim point lies on its axis: no NaN, a refusal.
    AjouterEcranExterieur(new CPlanEcranCylindrique({8, -6, 0}, {8, -6, 1}, {8, -6, 2}));
    Obstacles(&resultat);
    EXPECT_EQ(resultat, -1);
}

class SurfacesNaturelEchantillon : public EtatPropreTest {};

TEST_F(SurfacesNaturelEchantillon, LesEntetesComptentLesEnregistrementsQuiSuivent) {
    std::unique_ptr<CProjet> projet;
    std::string erreur;
    int ligne = 0;
    // HALVANE_SOURCES has to be a string literal, since the path is put together by the compiler.
    // The loader's message is shown if the sample does not load.
    ASSERT_EQ(CProjet::ChargerNouveau(HALVANE_SOURCES "/samples/eclairage_naturel.hvn", projet, erreur, ligne), 1) << erreur;
    const CProjetCourantGarde courant(projet.get());
    CDossierTemporaire dossier;
    const std::string surface = dossier.Texte() + "/Surface.dat", exterieur = dossier.Texte() + "/Surface_exterieur.dat";
    ASSERT_EQ(EcrireSurfacesNaturel(*projet, surface), 1);
    ASSERT_EQ(EcrireSurfacesExterieures(*projet, exterieur), 1);
    const std::string texte = LireFichierTest(surface);
    int n = 0, r = 0, zero = 0, s = 0;
    ASSERT_EQ(std::sscanf(texte.c_str(), "%d %d %d %d", &n, &r, &zero, &s), 4);
    // Two windows, a chimney with its band (5 glazed faces) and a two-slope skylight (2 slopes).
    EXPECT_EQ(s, 2 + 5 + 2);
    // This call overwrites n and r with the header's values, after s was read separately as the
    // fourth number.
    const auto enregistrements = LireEnregistrementsSurface(texte, n, r);
    EXPECT_EQ(n, static_cast<int>(enregistrements.size()));
    int ouvertures = 0;
    // Role 3 marks the openings, so their number must match the header's own count of them.
    for (const auto& e : enregistrements) ouvertures += e.Role == 3 ? 1 : 0;
    EXPECT_EQ(ouvertures, s);
    const auto liste = LireExterieur(LireFichierTest(exterieur), n);
    EXPECT_EQ(n, static_cast<int>(liste.size()));
    // Walls, windows with one shade, 5 + 8 skylight pieces, the shed's 6 faces, the fence's 2 and its sign.
    EXPECT_EQ(n, 6 + 3 + 13 + 6 + 2 + 1);
}
