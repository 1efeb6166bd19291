// Receiver cells: the size table, the record, moves, copies, results and drawing.
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/groupes/BoitesVolumes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "cad/CadBase.h"
#include "core/DessinCAO.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CProjet.h"
#include "support/ModeleTest.h"

namespace {

// An acoustic project current while the test runs; the open project resets the size table.
class CelluleAcoustique : public ProjetAcoustiqueTest {};

TEST_F(CelluleAcoustique, DiametreCourantSelonLeTypeDuProjet) {
    // A value away from the default is put in first, so that the reset has something to restore
    // for CALCUL_TR.
    CCelluleAcoustique::SetDiametre(CALCUL_TR, 3.0);
    CCelluleAcoustique::InitialiserDiametres();
    const struct {
        TypeCalcul type;
        double diametre;
    } cas[] = {{CALCUL_PROPAGATION, 1.0}, {CALCUL_DL2, 1.0}, {CALCUL_TR, 0.2}, {CALCUL_D2S, 0.2}, {CALCUL_DN, 0.2}};
    for (const auto& c : cas) {
        // The cast makes the trace print the type's number when a case fails.
        SCOPED_TRACE(static_cast<int>(c.type));
        m_Projet->SetTypeCalculAcoustique(c.type);
        // GetDiametreCourant follows the project's type at the time of the call; no cell has to be
        // told of the change.
        EXPECT_DOUBLE_EQ(CCelluleAcoustique::GetDiametreCourant(), c.diametre);
    }

    // SetDiametreCourant changes the current type's entry only.
    m_Projet->SetTypeCalculAcoustique(CALCUL_D2S);
    CCelluleAcoustique::SetDiametreCourant(0.4);
    EXPECT_DOUBLE_EQ(CCelluleAcoustique::GetDiametre(CALCUL_D2S), 0.4);
    EXPECT_DOUBLE_EQ(CCelluleAcoustique::GetDiametre(CALCUL_DN), 0.2);

    // Without a project, and for a type outside the table, nothing fails.
    const CProjetCourantGarde sansProjet(nullptr);
    // With no project there is no current type, and the size falls back to 1.0. An unknown type
    // gives 0.0 instead.
    EXPECT_DOUBLE_EQ(CCelluleAcoustique::GetDiametreCourant(), 1.0);
    EXPECT_DOUBLE_EQ(CCelluleAcoustique::GetDiametre(9), 0.0);
    CCelluleAcoustique::SetDiametre(-1, 5.0);
}

TEST_F(CelluleAcoustique, EnregistrementReluEtReecritALIdentique) {
    // The fields are the number glued to the prefix, the three coordinates of the centre, and the
    // size. A tab also closes the last field.
    const std::string texte = "cea17\t2.000000\t-2.000000\t1.000000\t0.500000\t\n";
    CCelluleAcoustique cellule;
    ASSERT_EQ(DepuisTexte(texte, cellule), 1);
    EXPECT_EQ(cellule.GetCentre(), CPoint3D(2, -2, 1));
    // The record restores the Propagation size and no other.
    EXPECT_DOUBLE_EQ(CCelluleAcoustique::GetDiametre(CALCUL_PROPAGATION), 0.5);
    EXPECT_DOUBLE_EQ(CCelluleAcoustique::GetDiametre(CALCUL_DL2), 1.0);
    // The number is set by hand before writing so that the prefix comes out as cea17 again.
    cellule.SetNumeroEntite(17);
    EXPECT_EQ(EnTexte(cellule), texte);
}

// The table takes only sizes a save writes with meaning; the bounds themselves come back exact.
TEST_F(CelluleAcoustique, TailleBorneeALaMiseEnPlace) {
    // The values lie on both sides of the allowed range, some of them barely outside. NaN needs
    // care in the check: every ordered comparison with it is false, so a test written as "too
    // small or too large" would let it through.
    for (double refusee : {0.0, 0.000999, 1e-7, 1000.001, 1e200, -1.0, std::nan(""), HUGE_VAL}) {
        SCOPED_TRACE(refusee);
        EXPECT_EQ(CCelluleAcoustique::SetDiametre(CALCUL_DN, refusee), -1);
        // A refused size leaves the entry as it was, here the default of 0.2.
        EXPECT_DOUBLE_EQ(CCelluleAcoustique::GetDiametre(CALCUL_DN), 0.2);
    }
    EXPECT_EQ(CCelluleAcoustique::SetDiametre(-1, 5.0), -1);
    // kNbTypesCalcul is one past the last valid index of the table.
    EXPECT_EQ(CCelluleAcoustique::SetDiametre(kNbTypesCalcul, 5.0), -1);
    for (double borne : {CCelluleAcoustique::kDiametreMin, CCelluleAcoustique::kDiametreMax}) {
        SCOPED_TRACE(borne);
        ASSERT_EQ(CCelluleAcoustique::SetDiametre(CALCUL_PROPAGATION, borne), 1);
        CCelluleAcoustique cellule;
        const std::string texte = EnTexte(cellule);
        // The table is shared by all cells, so without this reset it would still hold the bound
        // and the check after the reading would prove nothing.
        CCelluleAcoustique::InitialiserDiametres();
        ASSERT_EQ(DepuisTexte(texte, cellule), 1);
        EXPECT_EQ(CCelluleAcoustique::GetDiametre(CALCUL_PROPAGATION), borne);
    }
}

TEST_F(CelluleAcoustique, EnregistrementMalFormeRefuse) {
    // A size of 1e-7 is positive, yet six decimals would write it as 0.000000, which reading
    // refuses. It is therefore rejected on the way in.
    const struct {
        const char* nom;
        const char* texte;
    } cas[] = {
        {"taille manquante", "cea1\t1\t2\t3\t\n"},
        {"coordonnee illisible", "cea1\t1\tdeux\t3\t1\t\n"},
        {"coordonnee infinie", "cea1\t1\tinf\t3\t1\t\n"},
        {"taille nulle", "cea1\t1\t2\t3\t0\t\n"},
        {"taille que \"%lf\" ecrirait 0", "cea1\t1\t2\t3\t1e-7\t\n"},
        {"taille au-dela du kilometre", "cea1\t1\t2\t3\t1000.000001\t\n"},
        {"champ en trop", "cea1\t1\t2\t3\t1\t4\t\n"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        CCelluleAcoustique cellule;
        EXPECT_EQ(DepuisTexte(c.texte, cellule), -1);
        // In the cases with a bad size the three coordinates are readable, so a centre still at
        // zero shows that nothing is stored until the whole record has been accepted.
        EXPECT_EQ(cellule.GetCentre(), CPoint3D(0, 0, 0));
        EXPECT_DOUBLE_EQ(CCelluleAcoustique::GetDiametre(CALCUL_PROPAGATION), 1.0);
    }
}

TEST_F(CelluleAcoustique, TransformerEtCopie) {
    CCelluleAcoustique cellule;
    cellule.SetNumeroEntite(4);
    cellule.SetCentre(2, 2, 1);
    // 3 lines of 7 columns give the 21 values counted again after the move.
    cellule.DimensionnerNiveaux(3, 7);
    cellule.DimensionnerNiveauxSaisis(7);
    cellule.DimensionnerTr(7);

    // A clone takes the geometry but not the identity or the results: its number is 0 and its
    // level tables are empty.
    const std::unique_ptr<CEntiteGraphique> clone = cellule.Cloner();
    const auto* copie = dynamic_cast<const CCelluleAcoustique*>(clone.get());
    ASSERT_NE(copie, nullptr);
    EXPECT_EQ(copie->GetNumeroEntite(), 0);
    EXPECT_EQ(copie->GetCentre(), CPoint3D(2, 2, 1));
    EXPECT_TRUE(copie->GetNiveaux().empty());
    EXPECT_EQ(copie->GetNbNiveauxSaisis(), 0);

    // An identity matrix leaves the translation alone to act: (2, 2, 1) + (1, -1, 0.5) = (3, 1,
    // 1.5).
    const double M[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double T[3] = {1, -1, 0.5};
    cellule.Transformer(M, T, CPoint3D());
    EXPECT_EQ(cellule.GetCentre(), CPoint3D(3, 1, 1.5));
    // Moving a cell does not discard its results; code that needs fresh ones must empty them
    // itself.
    EXPECT_EQ(cellule.GetNiveaux().size(), 21u);

    // The cube of size 1 around the centre.
    CPoint3D min, max;
    cellule.SetCentre(2, 2, 1);
    EXPECT_EQ(cellule.GetBoiteEnglobante(min, max), 1);
    EXPECT_EQ(min, CPoint3D(1.5, 1.5, 0.5));
    EXPECT_EQ(max, CPoint3D(2.5, 2.5, 1.5));
}

TEST_F(CelluleAcoustique, DansUnVolumeBornesComprises) {
    // The cube (1.5, 1.5, 0.5) - (2.5, 2.5, 1.5) must lie wholly inside a volume's box.
    const auto volume = [](double x0) {
        auto v = new CGroupeVolume();
        // The length shrinks as the origin moves, so the far side stays at x = 10 and x0 alone
        // decides whether the cell fits. The height of 1.5 equals the top of the cell.
        v->SetDimensions(10 - x0, 10, 1.5);
        v->SetOrigine(CPoint3D(x0, 0, 0));
        EXPECT_EQ(v->ConstruireFaces(), 1);
        return v;
    };
    CCelluleAcoustique cellule;
    cellule.SetCentre(2, 2, 1);
    EXPECT_EQ(cellule.EstDansUnVolume(), 0);
    // This volume starts at x = 1.6, which leaves 0.1 of the cell outside.
    ASSERT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(volume(1.6))), 1);
    EXPECT_EQ(cellule.EstDansUnVolume(), 0);
    // Here the volume starts at 1.5, exactly on the side of the cell: touching bounds count as
    // inside.
    ASSERT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(volume(1.5))), 1);
    EXPECT_EQ(cellule.EstDansUnVolume(), 1);
    // A larger cell no longer fits.
    CCelluleAcoustique::SetDiametre(CALCUL_PROPAGATION, 3.0);
    // At size 3 the cell covers x from 0.5 to 3.5 and goes below the floor. The size is read from
    // the table at each call, so the existing cell changes its answer.
    EXPECT_EQ(cellule.EstDansUnVolume(), 0);
}

// The grid of the volumes' boxes answers as a walk over every volume would: volumes in rows,
// overlapping, touching, one spanning the hall, one empty; cells inside, across, on the bounds
// and outside.
TEST_F(CelluleAcoustique, DansUnVolumeParLaGrilleCommeParTousLesVolumes) {
    std::vector<std::pair<CPoint3D, CPoint3D>> boites;
    // Adds a volume to the project and its box to the reference list. The box is read before the
    // pointer is handed to the project, which owns the volume from then on.
    const auto ajouter = [&](double x, double y, double lx, double ly, double h) {
        auto v = new CGroupeVolume();
        v->SetDimensions(lx, ly, h);
        v->SetOrigine(CPoint3D(x, y, 0));
        ASSERT_EQ(v->ConstruireFaces(), 1);
        CPoint3D min, max;
        v->GetBoiteEnglobante(min, max);
        boites.emplace_back(min, max);
        ASSERT_EQ(m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(v)), 1);
    };
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 4; ++j) ajouter(4.0 * i, 5.0 * j, 3.0, 2.5 + 0.5 * (i % 3), 1.5 + (j % 2));
    ajouter(2.0, 2.0, 3.0, 3.0, 3.0);     // overlaps four of the row
    // At 0.9 high it can hold no cell of size 1, however long it is: it must never give a false
    // yes.
    ajouter(-1.0, 18.0, 30.0, 2.0, 0.9);  // a long low one across the hall
    ajouter(0.0, 0.0, 1.0, 1.0, 1.2);     // small, inside the first
    // It has no faces and is left out of the reference list, since it can contain nothing.
    ASSERT_EQ(m_Projet->AjouterGroupe(std::make_unique<CGroupeVolume>()), 1);   // empty
    // The plain answer the grid is judged against: try the boxes one by one, with both bounds
    // included.
    const auto parTous = [&](const CCelluleAcoustique& c) {
        CPoint3D min, max;
        c.GetBoiteEnglobante(min, max);
        for (const auto& [vMin, vMax] : boites)
            if (min.x >= vMin.x && min.y >= vMin.y && min.z >= vMin.z && max.x <= vMax.x && max.y <= vMax.y &&
                max.z <= vMax.z)
                return 1;
        return 0;
    };
    // Built once, after the last volume has been added, and reused for all the cells of the sweep.
    const CBoitesVolumes volumes(*m_Projet);
    int dedans = 0;
    // Steps of 0.25 are exact in binary, so many cells fall precisely on a box's bound. For
    // instance, x = 0.5 puts the near side at 0. The sweep covers 113 x 97 x 3 = 32883 cells.
    for (double x = -2.0; x <= 26.0; x += 0.25)
        for (double y = -2.0; y <= 22.0; y += 0.25)
            for (double z : {0.5, 1.0, 1.5}) {
                CCelluleAcoustique cellule;
                cellule.SetCentre(x, y, z);
                const int attendu = parTous(cellule);
                dedans += attendu;
                // ASSERT stops at the first mismatch and prints its position instead of reporting
                // thousands. Both forms of the call must agree with the walk.
                ASSERT_EQ(cellule.EstDansUnVolume(volumes), attendu) << x << " " << y << " " << z;
                ASSERT_EQ(cellule.EstDansUnVolume(), attendu) << x << " " << y << " " << z;
            }
    // Without this check the test would also pass if every answer were 0.
    EXPECT_GT(dedans, 100);
}

TEST_F(CelluleAcoustique, TablesDeResultats) {
    CCelluleAcoustique cellule;
    cellule.DimensionnerNiveaux(3, 7);
    EXPECT_EQ(cellule.GetNiveaux(), std::vector<float>(21, 0.0f));
    cellule.SetNiveau(2, 6, 55.5f);
    EXPECT_FLOAT_EQ(cellule.GetNiveau(20), 55.5f);

    cellule.DimensionnerNiveaux(7);
    // The dimensions are static, hence common to all the cells, whereas each cell holds its own
    // values.
    EXPECT_EQ(CCelluleAcoustique::GetNbLignesNiveaux(), 0);
    EXPECT_EQ(CCelluleAcoustique::GetNbColonnesNiveaux(), 7);
    cellule.DimensionnerNiveaux(0, 7);
    EXPECT_TRUE(cellule.GetNiveaux().empty());

    cellule.DimensionnerNiveauxSaisis(7);
    // Entered levels start at a marker rather than 0, so that "nothing entered" differs from a
    // measured zero.
    EXPECT_FLOAT_EQ(cellule.GetNiveauSaisi(6), CCelluleAcoustique::kNiveauNonSaisi);
    cellule.ViderResultats();
    EXPECT_EQ(cellule.GetNbNiveauxSaisis(), 0);
}

TEST_F(CelluleAcoustique, DessinEnPropagationEtDansLesAutresTypes) {
    CreerBaseDessin();
    ASSERT_NE(BaseDessin, nullptr);
    EchelleVue = 35;

    CCelluleAcoustique cellule;
    cellule.SetNumeroEntite(2);
    cellule.SetCentre(4, 5, 1.2);
    ASSERT_EQ(cellule.Dessiner(), 1);
    const CadEntite* sphere = BaseDessin->Entite(cellule.GetEntiteDessin());
    ASSERT_NE(sphere, nullptr);
    // In Propagation the cell puts its own sphere into the drawing, along with its labels.
    EXPECT_EQ(sphere->Etat, CadEtatEntite::Ajoutee);
    EXPECT_EQ(sphere->Calque, "L_CELLULE");
    EXPECT_DOUBLE_EQ(sphere->Si<CadMaillageSphere>()->Rayon, 0.5);
    EXPECT_EQ(BaseDessin->CalqueEntite(cellule.GetLabels()[kVueFace]), "L_LABEL_CELLULE_FACE");

    // Redrawn after a size change: the old drawing is gone.
    const CadHandle ancienne = cellule.GetEntiteDessin();
    CCelluleAcoustique::SetDiametreCourant(2.0);
    ASSERT_EQ(cellule.Redessiner(), 1);
    EXPECT_EQ(BaseDessin->Entite(ancienne), nullptr);
    // The radius is half the size, so 2.0 gives 1.0. A new size shows at the next redraw.
    EXPECT_DOUBLE_EQ(BaseDessin->Entite(cellule.GetEntiteDessin())->Si<CadMaillageSphere>()->Rayon, 1.0);

    // Other types: the sphere is only made, for the owning zone or case to take.
    m_Projet->SetTypeCalculAcoustique(CALCUL_TR);
    cellule.Redessiner();
    const CadEntite* seule = BaseDessin->Entite(cellule.GetEntiteDessin());
    ASSERT_NE(seule, nullptr);
    EXPECT_EQ(seule->Etat, CadEtatEntite::Creee);
    EXPECT_DOUBLE_EQ(seule->Si<CadMaillageSphere>()->Rayon, 0.1);
    // Redrawing also drops the labels made in Propagation.
    EXPECT_EQ(cellule.GetLabels(), CHandlesVues{});
}

}  // namespace
