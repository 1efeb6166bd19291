// Zone parameters, the zone matrix's slabs and comparisons, and the fitting grid's equality.
#include "model/acoustique/CProprietesZone.h"

#include <vector>

#include <gtest/gtest.h>

#include "model/acoustique/CEncombrementAcoustique.h"

namespace {

using M = CMatrice3DProprietesZones;

// A matrix whose zones carry 1, 2, 3... as frequency in storage order, so that every zone can be
// followed through a slab operation.
M MatriceNumerotee(int nx, int ny, int nz, int n = 2) {
    // Numbering starts at 1, so a numbered zone cannot be mistaken for a new one, which shows -1.
    M matrice(nx, ny, nz, n);
    double numero = 1;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j)
            for (int k = 0; k < nz; ++k) matrice.GetZone(i, j, k).SetFrequenceDiffusion(numero++);
    return matrice;
}

// The frequencies in storage order (x outermost, z innermost); a new zone shows -1.
std::vector<double> Frequences(const M& matrice) {
    // The list stays empty when a dimension is 0, as after the removal of the last slab.
    std::vector<double> f;
    for (int i = 0; i < matrice.GetNbZonesX(); ++i)
        for (int j = 0; j < matrice.GetNbZonesY(); ++j)
            for (int k = 0; k < matrice.GetNbZonesZ(); ++k) f.push_back(matrice.GetZone(i, j, k).GetFrequenceDiffusion());
    return f;
}

TEST(CProprietesZone, NouvelleZoneEtCopie) {
    const CProprietesZone neuve(7);
    EXPECT_FALSE(neuve.EstDefinie());
    EXPECT_EQ(neuve.GetFrequenceDiffusion(), -1.0);
    EXPECT_EQ(neuve.GetReserve(), 0.0);
    EXPECT_EQ(neuve.GetAbsorptions(), std::vector<double>(7, -1.0));
    EXPECT_EQ(CProprietesZone(0).GetNbValeurs(), 0);

    CProprietesZone source(3);
    source.SetDefinie(true);
    source.SetFrequenceDiffusion(250);
    source.SetReserve(0.4);
    source.SetAbsorption(2, 0.6);
    // The target starts with 7 values and the source has 3, so the copy has to take over the count
    // as well as the values.
    CProprietesZone cible(7);
    cible.Copier(source);
    EXPECT_FALSE(cible.EstDifferent(source));
    EXPECT_EQ(cible.GetNbValeurs(), 3);
    EXPECT_EQ(cible.GetReserve(), 0.4);
}

TEST(CProprietesZone, EstDifferentAuCinqCentMilliemePres) {
    struct Cas {
        const char* nom;
        void (*modifier)(CProprietesZone&);
        bool different;
    };
    // The tolerance on reals is relative and lies between the rows: 2.00001 against 2 is 5e-6
    // apart and passes, 2.0001 is 5e-5 apart and does not. The flag and the number of values have
    // no tolerance.
    const Cas cas[] = {
        {"identique", [](CProprietesZone&) {}, false},
        {"frequence 2.00001 (5e-6 relatif)", [](CProprietesZone& z) { z.SetFrequenceDiffusion(2.00001); }, false},
        {"frequence 2.0001", [](CProprietesZone& z) { z.SetFrequenceDiffusion(2.0001); }, true},
        {"drapeau seul", [](CProprietesZone& z) { z.SetDefinie(true); }, true},
        {"reel reserve", [](CProprietesZone& z) { z.SetReserve(1); }, true},
        {"nombre de valeurs", [](CProprietesZone& z) { z.SetNbValeurs(4); }, true},
        {"derniere valeur", [](CProprietesZone& z) { z.SetAbsorption(2, 0.31); }, true},
        {"valeur dans la tolerance", [](CProprietesZone& z) { z.SetAbsorption(2, 0.300001); }, false},
    };
    // The reference has its flag unset, a reserve of 0 and the values -1, -1, 0.3; each row
    // changes at most one of these on a copy.
    CProprietesZone reference(3);
    reference.SetFrequenceDiffusion(2.0);
    reference.SetAbsorption(2, 0.3);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CProprietesZone autre = reference;
        c.modifier(autre);
        // The comparison must give the same answer from both sides, whichever zone the relative
        // tolerance is taken from.
        EXPECT_EQ(autre.EstDifferent(reference), c.different);
        EXPECT_EQ(reference.EstDifferent(autre), c.different);
    }
}

TEST(CMatrice3DProprietesZones, DispositionEtZonesNeuves) {
    M matrice(2, 3, 4, 7);
    // Zones lie in one contiguous block with z varying fastest. Zone (i, j, k) is at (i * ny + j)
    // * nz + k, here (1 * 3 + 2) * 4 + 3 = 23, the last of the 24 zones.
    EXPECT_EQ(&matrice.GetZone(1, 2, 3) - &matrice.GetZone(0, 0, 0), 23);
    const CProprietesZone& zone = matrice.GetZone(1, 2, 3);
    EXPECT_FALSE(zone.EstDefinie());
    EXPECT_EQ(zone.GetFrequenceDiffusion(), -1.0);
    EXPECT_EQ(zone.GetAbsorptions(), std::vector<double>(7, -1.0));

    // The zone is built with 7 values, the matrix's own count, so that it fits among its
    // neighbours.
    CProprietesZone p(7);
    p.SetFrequenceDiffusion(500);
    matrice.SetZone(0, 1, 2, p);
    EXPECT_FALSE(matrice.GetZone(0, 1, 2).EstDifferent(p));
}

TEST(CMatrice3DProprietesZones, InsertionEtSuppressionDeTranches) {
    enum Operation { INSERER, SUPPRIMER };
    struct Cas {
        const char* nom;
        int nx, ny, nz;
        Operation operation;
        int axe, index;
        int attendus[3];
        std::vector<double> frequences;
    };
    // An insertion accepts an index from 0 up to the current count, where it appends; a removal
    // stops one lower. An index past that or an unknown axis leaves the matrix as it was. For the
    // first row, x = 0 holds 1, 2 and x = 1 holds 3, 4; a new y slab at 1 puts one new zone into
    // each x slab, giving 1, -1, 2, 3, -1, 4. Taking the first z slab out of 2x2x2 drops the odd
    // numbers and keeps 2, 4, 6, 8.
    const Cas cas[] = {
        {"y en 1 dans 2x2x1 : P, neuve, Q, R, neuve, S", 2, 2, 1, INSERER, M::kAxeY, 1, {2, 3, 1}, {1, -1, 2, 3, -1, 4}},
        {"x en tete", 2, 1, 1, INSERER, M::kAxeX, 0, {3, 1, 1}, {-1, 1, 2}},
        {"x en fin", 1, 2, 1, INSERER, M::kAxeX, 1, {2, 2, 1}, {1, 2, -1, -1}},
        {"z en fin de chaque colonne", 2, 1, 2, INSERER, M::kAxeZ, 2, {2, 1, 3}, {1, 2, -1, 3, 4, -1}},
        {"z en tete de chaque colonne", 1, 2, 1, INSERER, M::kAxeZ, 0, {1, 2, 2}, {-1, 1, -1, 2}},
        {"insertion au-dela du nombre", 2, 2, 1, INSERER, M::kAxeY, 3, {2, 2, 1}, {1, 2, 3, 4}},
        {"axe inconnu", 2, 2, 1, INSERER, 4, 0, {2, 2, 1}, {1, 2, 3, 4}},
        {"x de l'unique zone", 1, 1, 1, SUPPRIMER, M::kAxeX, 0, {0, 1, 1}, {}},
        {"x au milieu", 3, 1, 2, SUPPRIMER, M::kAxeX, 1, {2, 1, 2}, {1, 2, 5, 6}},
        {"y en 1 de 2x3x1", 2, 3, 1, SUPPRIMER, M::kAxeY, 1, {2, 2, 1}, {1, 3, 4, 6}},
        {"z en tete de 2x2x2", 2, 2, 2, SUPPRIMER, M::kAxeZ, 0, {2, 2, 1}, {2, 4, 6, 8}},
        {"suppression a l'index du nombre", 2, 2, 1, SUPPRIMER, M::kAxeY, 2, {2, 2, 1}, {1, 2, 3, 4}},
        {"axe 0", 2, 2, 1, SUPPRIMER, 0, 0, {2, 2, 1}, {1, 2, 3, 4}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        M matrice = MatriceNumerotee(c.nx, c.ny, c.nz);
        if (c.operation == INSERER)
            matrice.InsererTranche(c.axe, c.index);
        else
            matrice.SupprimerTranche(c.axe, c.index);
        // The dimensions are checked apart from the contents because the flat list of frequencies
        // cannot tell a 2x1x1 matrix from a 1x2x1 one.
        EXPECT_EQ(matrice.GetNbZonesX(), c.attendus[0]);
        EXPECT_EQ(matrice.GetNbZonesY(), c.attendus[1]);
        EXPECT_EQ(matrice.GetNbZonesZ(), c.attendus[2]);
        EXPECT_EQ(Frequences(matrice), c.frequences);
    }

    // An inserted zone is a new zone of the matrix's count; removing the slab again gives back
    // the matrix it was.
    const M avant = MatriceNumerotee(2, 2, 2, 3);
    M matrice = avant;
    // The 2x2x2 matrix becomes 2x3x2, and the zones with j = 1 are the new ones. Three values
    // instead of the helper's default of 2 show that new zones take their count from the matrix.
    matrice.InsererTranche(M::kAxeY, 1);
    EXPECT_FALSE(matrice.GetZone(1, 1, 0).EstDifferent(CProprietesZone(3)));
    EXPECT_TRUE(matrice.EstDifferente(avant));
    // The removal needs the same axis and index as the insertion; the zones that had moved to j =
    // 2 then return to j = 1.
    matrice.SupprimerTranche(M::kAxeY, 1);
    EXPECT_TRUE(matrice.EstEgale(avant));
}

TEST(CMatrice3DProprietesZones, EgaliteParDimensionsEtZones) {
    const M reference = MatriceNumerotee(2, 1, 1);
    struct Cas {
        const char* nom;
        M autre;
        bool egale;
    };
    M zoneModifiee = reference;
    zoneModifiee.GetZone(1, 0, 0).SetDefinie(true);
    M presqueEgale = reference;
    // Zone (1, 0, 0) carries 2, so this is a relative difference of 5e-7, within the tolerance.
    presqueEgale.GetZone(1, 0, 0).SetFrequenceDiffusion(2.000001);
    M autresValeurs = reference;
    autresValeurs.SetNbValeurs(3);
    // The 1x2x1 matrix holds the same zones 1, 2 in the same storage order as the reference, so
    // comparing zones alone would wrongly find them equal; the dimensions have to take part.
    const Cas cas[] = {
        {"copie", reference, true},
        {"frequence dans la tolerance", presqueEgale, true},
        {"memes zones, autre disposition (1x2x1)", MatriceNumerotee(1, 2, 1), false},
        {"autre nombre de valeurs", autresValeurs, false},
        {"une zone differente", zoneModifiee, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(reference.EstEgale(c.autre), c.egale);
        EXPECT_EQ(c.autre.EstEgale(reference), c.egale);
        EXPECT_EQ(reference.EstDifferente(c.autre), !c.egale);
    }
}

TEST(CEncombrementAcoustique, EgaliteDesGrilles) {
    CEncombrementAcoustique reference(7);
    reference.SetNbZonesX(2);
    reference.SetLimiteX(0, 10);
    reference.SetLimiteX(1, 20);
    reference.SetLimiteY(0, 8);
    reference.SetLimiteZ(0, 4);
    // The zone count and limits are set on the grid, while the slab is inserted in its matrix by a
    // separate call. Both have to describe the same number of zones, and the row that adds a y
    // zone goes through the same steps.
    reference.GetMatrice().InsererTranche(CMatrice3DProprietesZones::kAxeX, 1);
    reference.GetMatrice().GetZone(1, 0, 0).SetFrequenceDiffusion(500);

    struct Cas {
        const char* nom;
        void (*modifier)(CEncombrementAcoustique&);
        bool egal;
    };
    // Limits follow a relative tolerance too: 20.00002 against 20 is 1e-6 and passes, 4.0004
    // against 4 is 1e-4 and does not.
    const Cas cas[] = {
        {"copie", [](CEncombrementAcoustique&) {}, true},
        {"limite a 1e-6 relatif", [](CEncombrementAcoustique& g) { g.SetLimiteX(1, 20.00002); }, true},
        {"limite en z a 1e-4 relatif", [](CEncombrementAcoustique& g) { g.SetLimiteZ(0, 4.0004); }, false},
        {"une zone de plus en y",
         [](CEncombrementAcoustique& g) {
             g.SetNbZonesY(2);
             g.SetLimiteY(1, 8);
             g.GetMatrice().InsererTranche(CMatrice3DProprietesZones::kAxeY, 1);
         },
         false},
        {"zone differente", [](CEncombrementAcoustique& g) { g.GetMatrice().GetZone(0, 0, 0).SetDefinie(true); }, false},
        {"bandes changees", [](CEncombrementAcoustique& g) { g.SetNbBandes(3); }, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The copy must own its matrix: if it shared the reference's, a change to one would show
        // in both and the two would still compare equal.
        CEncombrementAcoustique autre(reference);
        c.modifier(autre);
        EXPECT_EQ(reference.EstEgal(autre), c.egal);
        EXPECT_EQ(autre.EstEgal(reference), c.egal);
    }

    // SetNbBandes follows the project's count in every zone, new values 0.0.
    CEncombrementAcoustique grille(reference);
    // Going from 7 to 9 bands keeps the seven -1 values and appends two 0.0, unlike a new zone,
    // whose values are all -1.
    grille.SetNbBandes(9);
    EXPECT_EQ(grille.GetMatrice().GetNbValeurs(), 9);
    EXPECT_EQ(grille.GetMatrice().GetZone(1, 0, 0).GetAbsorptions(),
              (std::vector<double>{-1, -1, -1, -1, -1, -1, -1, 0, 0}));
    // Shrinking cuts values from the end, so the two added ones go and the grid equals the
    // reference again.
    grille.SetNbBandes(7);
    EXPECT_TRUE(grille.EstEgal(reference));
}

}  // namespace
