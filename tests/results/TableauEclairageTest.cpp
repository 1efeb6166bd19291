// The lighting result table: the layout of a work plane's block, the values of the artificial
// and natural displays (zeros where a grid is missing or too small), the entities listed and their
// numbering, the search, and the two samples computed by the built lighting engine.
#include <QApplication>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/AppliFenetres.h"
#include "core/CLangue.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/geometrie/CPlanSurface.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcranCylindrique.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/groupes/CGroupeProfileCercle.h"
#include "model/groupes/CGroupePuitsDeLumiereCheminee.h"
#include "model/groupes/CGroupeVolume.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/eclairage/TResultatTableauEclairage.h"
#include "support/CalculEclairageEssai.h"
#include "support/DialogueEssai.h"
#include "support/FichiersTest.h"
#include "support/ModeleTest.h"
#include "support/ProjetEssai.h"

namespace {

std::vector<std::string> LignesTableauEclair(const std::string& texte) {
    std::vector<std::string> lignes;
    std::istringstream flux(texte);
    for (std::string ligne; std::getline(flux, ligne);) lignes.push_back(ligne);
    return lignes;
}

// One row of a block: each value in the table's format, followed by two tabs.
std::string RangeeEclair(const std::vector<double>& valeurs, const std::string& prefixe = {}) {
    std::string rangee = prefixe;
    for (double v : valeurs) rangee += FloatToStrF(v, ffFixed, 6, 1) + "\t\t";
    return rangee;
}

// The decimal separator the user sees, for the length of a test.
class CSeparateurEclair {
public:
    explicit CSeparateurEclair(char separateur) : m_Avant(SeparateurDecimal()) { DefinirSeparateurDecimal(separateur); }
    ~CSeparateurEclair() { DefinirSeparateurDecimal(m_Avant); }

private:
    char m_Avant;
};

class TableauEclairageEssai : public DialogueSurHoteTest {
protected:
    // A 10 x 8 x 3 room whose planes carry a 2 x 3 material, with a work plane of nx x ny.
    CProjet& OuvrirPiece(TypeEclairage type, int nx = 3, int ny = 2) {
        CProjet& projet = Ouvrir(ProjetEssai(DOMAINE_ECLAIRAGE)
                                     .Eclairage(type)
                                     .Boite(10, 8, 3)
                                     .MateriauEclairage("peinture")
                                     .PlansDuLocalEclaires(2)
                                     .CelluleEclairage({0, 0, 0.85}, {3, 0, 0.85}, {0, 2, 0.85}, nx, ny));
        projet.SetTitre("Essai");
        return projet;
    }
    CProprieteEclairage* Materiau() const { return m_Projet->ChercherProprieteEclairage(0); }
    // Both faces of the plane take the room's material.
    void Habiller(CPlan* plan) const {
        plan->SetProprieteEclairage(Materiau(), 0);
        plan->SetProprieteEclairage(Materiau(), 1);
    }
    // The table built when the window is shown.
    std::vector<std::string> Montrer(TResultatTableauEclairage& fenetre) {
        fenetre.show();
        QApplication::processEvents();
        return LignesTableauEclair(fenetre.ContenuResultats());
    }
    static std::unique_ptr<CNiveauxEclairage> Grille(int nx, int ny, double (*valeur)(int, int)) {
        auto grille = std::make_unique<CNiveauxEclairage>(nx, ny);
        for (int x = 0; x < nx; ++x)
            for (int y = 0; y < ny; ++y) grille->SetEclairement(x, y, valeur(x, y));
        return grille;
    }
    // The lines whose text starts with one of the header keys.
    static std::vector<std::string> Entetes(const std::vector<std::string>& lignes) {
        std::vector<std::string> entetes;
        for (const std::string& ligne : lignes)
            for (const char* cle : {"LIB_NoPlanDeTravail", "LIB_NoPlanDuLocal", "LIB_NoVolume", "LIB_NoProfile",
                                    "LIB_NoPuitsDeLumiere", "LIB_NoEcran", "LIB_NoSurfaceIncluse", "LIB_NoFenetre"})
                if (ligne.starts_with(Texte(cle))) entetes.push_back(ligne);
        return entetes;
    }
};

// A 3 x 2 work plane: its header, the y = 1 row then the y = 0 row, three values each followed by
// two tabs, then an empty line; values rounded to one decimal with the program's separator. A work
// plane whose grid is smaller than its counts prints 0 where it has no cell, one larger prints
// its counts only; a face without any grid prints zeros.
TEST_F(TableauEclairageEssai, BlocDUnPlanDeTravailEtValeursArtificielles) {
    const CSeparateurEclair virgule(',');
    CProjet& projet = OuvrirPiece(ECLAIRAGE_ARTIFICIEL);
    m_Hote.Base = m_Harnais.Racine() + "/etude";
    CCelluleEclairage* cellule = projet.GetCelluleEclairage(0);
    auto grille = Grille(3, 2, [](int x, int y) { return 10.0 * x + y + 0.4; });
    grille->SetEclairement(2, 1, 1234.56);
    cellule->SetNiveauxEclairage(std::move(grille));
    ProjetEssai essai(projet);
    essai.CelluleEclairage({0, 0, 1}, {2, 0, 1}, {0, 2, 1}, 2, 2);
    CCelluleEclairage* petite = essai.DerniereCellule();
    petite->SetNiveauxEclairage(Grille(3, 1, [](int x, int) { return 7.0 + x; }));

    TResultatTableauEclairage fenetre(m_Hote);
    const std::vector<std::string> lignes = Montrer(fenetre);
    EXPECT_FALSE(fenetre.PanelResultats->isVisibleTo(&fenetre));
    EXPECT_EQ(fenetre.GroupBoxResultats->ItemIndex(), -1);
    ASSERT_GT(lignes.size(), 14u);
    EXPECT_EQ(lignes[0], Texte("LIB_TitreDuProjetEclairage", std::string("Essai")));
    EXPECT_EQ(lignes[2], "");
    const std::vector<std::string> bloc(lignes.begin() + 3, lignes.begin() + 12);
    EXPECT_EQ(bloc, (std::vector<std::string>{Texte("LIB_NoPlanDeTravail") + "1\t" + cellule->GetNom(),
                                              "1,4\t\t11,4\t\t1234,6\t\t", "0,4\t\t10,4\t\t20,4\t\t", "",
                                              Texte("LIB_NoPlanDeTravail") + "2\t" + petite->GetNom(),
                                              "0,0\t\t0,0\t\t", "7,0\t\t8,0\t\t", "",
                                              Texte("LIB_NoPlanDuLocal") + "1\t" +
                                                  projet.GetBatiment()->GetPlanDuLocal(0)->GetNom()}));
    EXPECT_EQ(lignes[12], "0,0\t\t0,0\t\t");
    EXPECT_TRUE(fenetre.Resultats->textCursor().selectedText().isEmpty());
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(fenetre).empty());

    // Saved as a rich-text document, whatever the extension, from the project's folder.
    EXPECT_EQ(fenetre.OptionsSauvegarde().Filtre, Texte("LIB_FichierTexteEclairage"));
    EXPECT_EQ(fenetre.OptionsSauvegarde().Dossier, m_Harnais.Racine());
    const std::string chemin = m_Harnais.Racine() + "/eclairements.txt";
    Script().AjouterFichier(chemin);
    fenetre.BoutonEnregistrerClick();
    const std::string rtf = LireFichierTest(chemin);
    EXPECT_TRUE(rtf.starts_with("{\\rtf1")) << rtf.substr(0, 40);
    EXPECT_NE(rtf.find("1234,6"), std::string::npos);
}

// A natural project opened on the daylight factor: the work plane's block holds its factors and
// every face block zeros; the sky alone then shows the faces' sky levels.
TEST_F(TableauEclairageEssai, NaturelFacteurDeLumiereDuJourPuisCielSeul) {
    const CSeparateurEclair virgule(',');
    CProjet& projet = OuvrirPiece(ECLAIRAGE_NATUREL);
    CCelluleEclairage* cellule = projet.GetCelluleEclairage(0);
    cellule->SetNiveauxEclairageNaturel(RESULTAT_CIEL, Grille(3, 2, [](int, int) { return 500.0; }));
    cellule->SetNiveauxEclairageNaturel(RESULTAT_FACTEUR_LUMIERE_JOUR, Grille(3, 2, [](int x, int y) { return x + 0.1 * y; }));
    const CBatiment* batiment = projet.GetBatiment();
    for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i)
        batiment->GetPlanDuLocal(i)->SetNiveauxEclairageNaturel(RESULTAT_CIEL, Grille(2, 3, [](int, int) { return 5.0; }), 0);

    TResultatTableauEclairage fenetre(m_Hote);
    fenetre.TypeAffichageInitial = AFFICHAGE_FACTEUR_LUMIERE_JOUR;
    std::vector<std::string> lignes = Montrer(fenetre);
    EXPECT_TRUE(fenetre.PanelResultats->isVisibleTo(&fenetre));
    EXPECT_TRUE(fenetre.GroupBoxResultats->Item(2)->isChecked());
    ASSERT_GT(lignes.size(), 8u);
    EXPECT_EQ(lignes[4], "0,1\t\t1,1\t\t2,1\t\t");
    EXPECT_EQ(lignes[5], "0,0\t\t1,0\t\t2,0\t\t");
    const std::vector<std::string> zeros(lignes.begin() + 8, lignes.begin() + 11);
    EXPECT_EQ(zeros, std::vector<std::string>(3, "0,0\t\t0,0\t\t"));
    int facesNonNulles = 0;
    for (size_t i = 7; i < lignes.size(); ++i) facesNonNulles += lignes[i].find("5,0") != std::string::npos;
    EXPECT_EQ(facesNonNulles, 0);

    fenetre.GroupBoxResultats->Item(1)->click();
    lignes = LignesTableauEclair(fenetre.ContenuResultats());
    EXPECT_EQ(lignes[4], RangeeEclair({500, 500, 500}));
    EXPECT_EQ(lignes[8], "5,0\t\t5,0\t\t");
    EXPECT_FALSE(CHarnaisFenetre::Capturer(fenetre, "ResultatTableauEclairage").empty());
}

// The tool bar and the choice of result of a natural project show whole: their fixed heights held
// neither larger icons nor the three items.
TEST_F(TableauEclairageEssai, BarreEtChoixDuResultat_Lisible) {
    OuvrirPiece(ECLAIRAGE_NATUREL);
    TResultatTableauEclairage fenetre(m_Hote);
    Montrer(fenetre);
    ASSERT_TRUE(fenetre.PanelResultats->isVisibleTo(&fenetre));
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(fenetre), Noms{});
}

// Which entities are listed, how they are numbered and split: groups numbered among all groups,
// a chimney skylight's walls on both sides before its glazing, a cylinder's one face; exterior
// volumes, screens and surfaces left out. The text to find is selected where it first occurs,
// inside a longer name, case counting.
TEST_F(TableauEclairageEssai, EntitesListeesEtRecherche) {
    CProjet& projet = OuvrirPiece(ECLAIRAGE_ARTIFICIEL);
    CPlan* sol = projet.GetBatiment()->GetPlanDuLocal(4);
    CPlanDuLocal* plafond = projet.GetBatiment()->GetPlanDuLocal(5);
    auto volume = [&](CPoint3D origine, bool exterieur) {
        CGroupeVolume* v = VolumeBoite(origine);
        v->SetExterieur(exterieur);
        for (int f = 0; f < v->NombreEntites(); ++f) {
            Habiller(v->Face(f));
            v->Face(f)->SetExterieur(exterieur);
        }
        EXPECT_EQ(projet.AjouterGroupe(std::unique_ptr<CGroupe>(v)), 1);
        return v;
    };
    volume({1, 1, 0}, false);
    CGroupeProfileCercle* profile = CercleSur(sol, {5, 1, 0}, {1, 0, 0}, {0, 1, 0});
    for (int f = 0; f < profile->NombreEntites(); ++f) Habiller(profile->Facette(f));
    ASSERT_EQ(projet.AjouterGroupe(std::unique_ptr<CGroupe>(profile)), 1);
    volume({7, 1, 0}, false);
    volume({7, 3, 0}, true);
    auto* puits = PuitsSousPlafond<CGroupePuitsDeLumiereCheminee>(plafond, 4, 3);
    puits->SetHauteurPuits(2.4);
    ASSERT_EQ(puits->ConstruireGeometrie(), 1);
    for (int k = 0; k < puits->NombreEntites(); ++k) Habiller(puits->GetFace(k));
    ASSERT_EQ(projet.AjouterGroupe(std::unique_ptr<CGroupe>(puits)), 1);
    auto ecran = [&](CPlanEcran* e, bool exterieur) {
        Habiller(e);
        e->SetExterieur(exterieur);
        EXPECT_EQ(projet.AjouterEcran(std::unique_ptr<CPlanEcran>(e)), 1);
        return e;
    };
    ecran(new CPlanEcranRectangulaire({1, 3, 0}, {2, 3, 0}, {1, 3, 1}), false)->SetNumeroEntite(12);
    CPlanEcran* exterieur = ecran(new CPlanEcranRectangulaire({3, 3, 0}, {4, 3, 0}, {3, 3, 1}), true);
    ecran(new CPlanEcranRectangulaire({5, 3, 0}, {6, 3, 0}, {5, 3, 1}), false)->SetNumeroEntite(1);
    ecran(new CPlanEcranCylindrique({8, 4, 1}, {8.5, 4, 1}, {8, 4, 2}), false);
    auto* surface = SurfaceRectangulaireSur(exterieur, 0.2, 0.2, 0.5, 0.5);
    Habiller(surface);
    ASSERT_EQ(projet.AjouterSurface(std::unique_ptr<CPlanSurface>(surface)), 1);

    TResultatTableauEclairage fenetre(m_Hote);
    fenetre.TexteATrouver = "pler1";
    const std::vector<std::string> lignes = Montrer(fenetre);
    const std::vector<std::string> entetes = Entetes(lignes);
    std::vector<std::string> groupes, ecrans;
    for (const std::string& e : entetes) {
        if (e.starts_with(Texte("LIB_NoVolume")) || e.starts_with(Texte("LIB_NoProfile")) ||
            e.starts_with(Texte("LIB_NoPuitsDeLumiere")))
            groupes.push_back(e);
        if (e.starts_with(Texte("LIB_NoEcran"))) ecrans.push_back(e);
    }
    EXPECT_EQ(groupes, (std::vector<std::string>{Texte("LIB_NoVolume") + "1\t" + projet.GetGroupe(0)->GetNom(),
                                                 Texte("LIB_NoProfile") + "2\t" + projet.GetGroupe(1)->GetNom(),
                                                 Texte("LIB_NoVolume") + "3\t" + projet.GetGroupe(2)->GetNom(),
                                                 Texte("LIB_NoPuitsDeLumiere") + "5\t" + puits->GetNom()}));
    EXPECT_EQ(ecrans, (std::vector<std::string>{Texte("LIB_NoEcran") + "1\t pler12", Texte("LIB_NoEcran") + "3\t pler1",
                                                Texte("LIB_NoEcran") + "4\t " + projet.GetEcran(3)->GetNom()}));
    EXPECT_EQ(std::count_if(entetes.begin(), entetes.end(),
                            [](const std::string& e) { return e.starts_with(Texte("LIB_NoSurfaceIncluse")); }),
              0);

    // The skylight: each wall inside then outside, then the glazing.
    std::vector<std::string> libelles;
    for (int k = 0; k < 4; ++k) {
        std::string interieure, exterieure;
        puits->LibelleFaceInterieure(k, interieure);
        puits->LibelleFaceExterieure(k, exterieure);
        libelles.insert(libelles.end(), {interieure, exterieure});
    }
    for (int j = 0; j < puits->NombreFacesVitrees(); ++j) {
        std::string vitre;
        puits->LibelleFaceVitree(j, vitre);
        libelles.push_back(vitre);
    }
    auto debut = std::find(lignes.begin(), lignes.end(), groupes.back());
    ASSERT_NE(debut, lignes.end());
    std::vector<std::string> sousBlocs;
    for (auto it = debut + 1; it != lignes.end() && !it->starts_with(Texte("LIB_NoEcran")); ++it)
        if (!it->empty() && !it->starts_with("  ")) sousBlocs.push_back(*it);
    EXPECT_EQ(sousBlocs, libelles);
    // The cylinder: one face block.
    auto cylindre = std::find(lignes.begin(), lignes.end(), ecrans.back());
    ASSERT_LT(cylindre + 5, lignes.end());
    EXPECT_EQ(*(cylindre + 1), Texte("LIB_FaceEcranAvant"));
    EXPECT_EQ(cylindre + 6, lignes.end()) << "only the windows' blocks may follow, and there are none";

    // pler1 is first found inside pler12's name.
    const QTextCursor selection = fenetre.Resultats->textCursor();
    EXPECT_EQ(DepuisQ(selection.selectedText()), "pler1");
    EXPECT_EQ(DepuisQ(selection.block().text()), ecrans[0]);
    fenetre.TexteATrouver = "PLER1";
    fenetre.ConstruireTableauArtificiel();
    EXPECT_TRUE(fenetre.Resultats->textCursor().selectedText().isEmpty());
}

// Nothing to follow where results are missing: a project without a building, a screen face
// without an optical property (an empty block) and no grid at all.
TEST_F(TableauEclairageEssai, SansBatimentNiProprieteRienNestSuivi) {
    CProjet& projet = Ouvrir(ProjetEssai(DOMAINE_ECLAIRAGE).Eclairage(ECLAIRAGE_NATUREL).CelluleEclairage());
    auto* ecran = new CPlanEcranRectangulaire({1, 3, 0}, {2, 3, 0}, {1, 3, 1});
    ASSERT_EQ(projet.AjouterEcran(std::unique_ptr<CPlanEcran>(ecran)), 1);
    TResultatTableauEclairage fenetre(m_Hote);
    const std::vector<std::string> lignes = Montrer(fenetre);
    const std::vector<std::string> fin(lignes.end() - 5, lignes.end());
    EXPECT_EQ(fin, (std::vector<std::string>{Texte("LIB_NoEcran") + "1\t " + ecran->GetNom(), Texte("LIB_FaceEcranAvant"),
                                             "", Texte("LIB_FaceEcranArriere"), ""}));
    EXPECT_EQ(lignes.size(), 3u + 5 + 5);   // titles, the 4 x 3 work plane, the screen
}

// The samples computed by the built lighting engine and read into the model: the table shows the
// grids' values, work plane by work plane.
TEST_F(TableauEclairageEssai, ResultatsReelsDesEchantillons) {
    for (const char* echantillon : {"eclairage_artificiel.hvn", "eclairage_naturel.hvn"}) {
        SCOPED_TRACE(echantillon);
        CProjet& projet = OuvrirFichier(std::string(HALVANE_SOURCES) + "/samples/" + echantillon);
        const CDossierTemporaire dossier("lumex");
        ASSERT_EQ(CalculerEclairageEssai(projet, dossier.Chemin()), 1);
        const bool naturel = projet.GetTypeEclairage() == ECLAIRAGE_NATUREL;
        TResultatTableauEclairage fenetre(m_Hote);
        const std::vector<std::string> lignes = Montrer(fenetre);
        ASSERT_GT(projet.GetNbCellulesEclairage(), 0);
        double total = 0;
        for (int i = 0; i < projet.GetNbCellulesEclairage(); ++i) {
            const CCelluleEclairage* cellule = projet.GetCelluleEclairage(i);
            const auto entete = std::find(lignes.begin(), lignes.end(),
                                          Texte("LIB_NoPlanDeTravail") + std::to_string(i + 1) + "\t" + cellule->GetNom());
            ASSERT_NE(entete, lignes.end());
            const int nx = static_cast<int>(cellule->GetNbX()), ny = static_cast<int>(cellule->GetNbY());
            for (int y = ny - 1, k = 1; y >= 0; --y, ++k) {
                std::vector<double> rangee;
                for (int x = 0; x < nx; ++x) {
                    const double v = naturel ? cellule->GetEclairementNaturel(AFFICHAGE_ECLAIREMENT_TOTAL, x, y)
                                             : cellule->GetNiveauxEclairage()->GetEclairement(x, y);
                    rangee.push_back(v);
                    total += v;
                }
                EXPECT_EQ(*(entete + k), RangeeEclair(rangee));
            }
        }
        // Daylight reaches the closed room's work plane only through what the engine traces of
        // its openings; the luminaires light it directly.
        if (naturel) EXPECT_GT(projet.GetEclairementExterieurCiel(), 0);
        else EXPECT_GT(total, 0) << "the engine lit the work planes";
    }
}

}  // namespace
