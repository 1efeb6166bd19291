// The manager's list in its state file: a damaged file costs only its damaged rows, a change is
// appended and survives a stop at any byte, and the files of earlier managers read as before.
#include "core/ListeGestion.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"

namespace {

class ListeGestion : public ::testing::Test {
protected:
    std::string Etat() const { return CheminEtatGestion(m_Dossier.Texte()); }

    // A queue with a withdrawal of each kind and a tab in a message.
    static std::vector<LigneCalcul> Quatre() {
        return {{"/etudes/a", "N", kDepartImmediat, kEtatOK, "Temps\t1"},
                {"/etudes/b", "N", kDepartImmediat, kEtatInterrompu, "Retir\xE9", RetraitCalcul::Rendre},
                {"/etudes/c_1", "O", "10/05/2030 14:30", kEtatInterrompu, "", RetraitCalcul::Supprimer},
                {"/etudes/c_2", "O", "10/05/2030 14:30", kEtatEnAttente, ""}};
    }

    struct SLue {
        int Resultat = 0;
        std::vector<LigneCalcul> Lignes;
        std::string Nombre;
        size_t Illisibles = 99;
    };
    SLue Lire() const {
        SLue lue;
        lue.Resultat = LireEtatGestion(Etat(), lue.Lignes, lue.Nombre, &lue.Illisibles);
        return lue;
    }

    CDossierTemporaire m_Dossier{"liste"};
};

// One character changed in a row of a list (its end line kept, so its check fails) with no double
// beside it set the whole list aside, and every calculation it held was dropped. Each row now
// holds its own check: the damage costs the rows it touches, the others are kept with their
// withdrawals, even when the counts at the top are the damaged lines.
TEST_F(ListeGestion, UnDommageNeCouteQueSesRangees) {
    const std::vector<LigneCalcul> lignes = Quatre();
    const std::string texte = TexteEtatGestion(lignes, "3");
    const size_t b = texte.find("/etudes/b"), c = texte.find("/etudes/c_1");
    const auto sauf = [&](std::initializer_list<size_t> perdues) {
        std::vector<LigneCalcul> gardees;
        for (size_t i = 0; i < lignes.size(); ++i)
            if (std::find(perdues.begin(), perdues.end(), i) == perdues.end()) gardees.push_back(lignes[i]);
        return gardees;
    };
    const auto change = [&](size_t position, const std::string& par, size_t longueur = 1) {
        std::string t = texte;
        return t.replace(position, longueur, par);
    };
    struct Cas {
        const char* nom;
        std::string texte;
        std::vector<LigneCalcul> lues;
        size_t illisibles;
    };
    const Cas cas[] = {
        {"un caractere du chemin d'une rangee", change(b + 8, "x"), sauf({1}), 1},
        {"un caractere du message d'une rangee", change(texte.find("Temps"), "t"), sauf({0}), 1},
        {"deux rangees", change(c + 2, "E", 1).replace(b + 1, 1, "E"), sauf({1, 2}), 2},
        {"le nombre de rangees", change(0, "9"), lignes, 0},
        {"le nombre de colonnes", change(3, "4"), lignes, 0},
        {"une ligne de retrait", change(texte.find("\trendre") + 1, "R"), lignes, 0},
        {"une fin de ligne dans une rangee, les suivantes decalees", change(b + 9, "  ", 2), sauf({1}), 1},
        {"une fin de ligne ajoutee dans une rangee", change(b + 4, "\r\n", 1), sauf({1}), 1},
        {"la ligne de fin", change(texte.find("somme\t") + 6, "0"), lignes, 0},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        ASSERT_NE(k.texte, texte);
        ASSERT_TRUE(EcrireFichierTest(Etat(), k.texte));
        const SLue lue = Lire();
        ASSERT_EQ(lue.Resultat, 1);
        EXPECT_EQ(lue.Lignes, k.lues);
        EXPECT_EQ(lue.Illisibles, k.illisibles);
    }

    // A list of which no row can be read is refused as before.
    ASSERT_TRUE(EcrireFichierTest(Etat(), texte.substr(0, texte.find("\r\nligne\t1\t") + 2) + "ligne\t1\t0000000000000000\r\n"));
    EXPECT_EQ(Lire().Resultat, -1);
}

// A change was the whole list written again with its sync, whose cost grew with the queue. The
// rows changed are now appended as a block, and the list written whole once the blocks pass
// half of it. A block cut at any byte by a stop is passed over whole: the reader finds the list
// before it, never a row moved without the other; a damaged block costs its damaged records.
TEST_F(ListeGestion, LesChangementsSAjoutentEtSurviventAUnArret) {
    CListeGestion liste;
    liste.DefinirChemin(Etat());
    std::vector<LigneCalcul> lignes = Quatre();
    ASSERT_EQ(liste.Ecrire(lignes, "3"), "");
    const std::string entier = LireFichierTest(Etat());
    EXPECT_EQ(entier, TexteEtatGestion(lignes, "3"));

    // Two waiting rows swap places, the count changes: one block.
    std::vector<LigneCalcul> apres = lignes;
    std::swap(apres[2], apres[3]);
    ASSERT_EQ(liste.Ecrire(apres, "4"), "");
    const std::string ecrit = LireFichierTest(Etat());
    ASSERT_EQ(ecrit.compare(0, entier.size(), entier), 0) << "appended";
    SLue lue = Lire();
    EXPECT_EQ(lue.Lignes, apres);
    EXPECT_EQ(lue.Nombre, "4");
    EXPECT_EQ(lue.Illisibles, 0u);

    for (size_t longueur = entier.size(); longueur < ecrit.size(); ++longueur) {
        SCOPED_TRACE(longueur);
        ASSERT_TRUE(EcrireFichierTest(Etat(), ecrit.substr(0, longueur)));
        lue = Lire();
        EXPECT_EQ(lue.Lignes, lignes);
        EXPECT_EQ(lue.Nombre, "3");
    }

    // A damaged record costs the rows of its block, which is never applied in part.
    std::string endommage = ecrit;
    endommage[endommage.find("maj\t3\t") + 12] ^= 1;
    ASSERT_TRUE(EcrireFichierTest(Etat(), endommage));
    lue = Lire();
    EXPECT_EQ(lue.Lignes, (std::vector<LigneCalcul>{apres[0], apres[1]}));
    EXPECT_EQ(lue.Illisibles, 2u);

    // Rows removed, then many changes: the list is written whole again before the blocks pass
    // half of it, and reads as the last rows.
    ASSERT_TRUE(EcrireFichierTest(Etat(), ecrit));
    liste.Oublier();
    ASSERT_EQ(liste.Ecrire(apres, "4"), "");
    apres.erase(apres.begin(), apres.begin() + 2);
    ASSERT_EQ(liste.Ecrire(apres, "4"), "");
    EXPECT_EQ(Lire().Lignes, apres);
    for (int i = 0; i < 3000; ++i) {
        apres[0].Message = "Rayons " + std::to_string(i);
        ASSERT_EQ(liste.Ecrire(apres, "4"), "");
    }
    const std::string fin = LireFichierTest(Etat());
    EXPECT_LT(fin.size(), 2 * (size_t{64} << 10));
    EXPECT_EQ(Lire().Lignes, apres);

    // A file changed behind the writer's back is not appended to: it is written whole.
    ASSERT_TRUE(EcrireFichierTest(Etat(), "autre chose\r\n"));
    apres[0].Message = "fin";
    ASSERT_EQ(liste.Ecrire(apres, "4"), "");
    EXPECT_EQ(LireFichierTest(Etat()), TexteEtatGestion(apres, "4"));
}

// Another user's list is rewritten in place after its double is written whole: a state cut while
// it was rewritten is the beginning of that double, which is read. A damaged state is not.
TEST_F(ListeGestion, UnEtatCoupeSurPlaceSeLitDansSonDouble) {
    const std::vector<LigneCalcul> lignes = Quatre(), avant = {Quatre()[0]};
    const std::string nouveau = TexteEtatGestion(lignes, "2");
    ASSERT_TRUE(EcrireFichierTest(CheminDoubleEtat(Etat()), nouveau));
    for (const size_t longueur : {size_t{0}, size_t{1}, nouveau.size() / 2, nouveau.size() - 1}) {
        SCOPED_TRACE(longueur);
        ASSERT_TRUE(EcrireFichierTest(Etat(), nouveau.substr(0, longueur)));
        EXPECT_EQ(Lire().Lignes, lignes);
    }
    std::string endommage = TexteEtatGestion(avant, "1");
    endommage[endommage.find("/etudes/a") + 3] = 'E';
    ASSERT_TRUE(EcrireFichierTest(Etat(), endommage));
    const SLue lue = Lire();
    EXPECT_EQ(lue.Resultat, -1) << "its one row lost; not the double's rows";
}

// Files that earlier managers wrote: with the end line "fin" and an FNV-1a checksum, whole or
// not; and the first form, without any end line.
TEST_F(ListeGestion, LesFichiersDesGestionnairesPrecedentsSeLisentCommeAvant) {
    const auto fnv = [](const std::string& texte) {
        uint64_t somme = 0xcbf29ce484222325ull;
        for (const char c : texte) somme = (somme ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
        char hexa[17];
        std::snprintf(hexa, sizeof hexa, "%016llx", static_cast<unsigned long long>(somme));
        return "fin\t" + std::to_string(texte.size()) + "\t" + hexa + "\r\n";
    };
    const std::string base = "3\r\n5\r\nFichier de calcul\r\n//\r\nDate/heure d\xE9" "but\r\nEtat\r\nProgression/Message\r\n"
                             "/etudes/a\r\nN\r\n0\r\nOK\r\n\r\n/etudes/b\r\nN\r\n0\r\nInterrompu !\r\nRetir\xE9\r\n2\r\n"
                             "retrait\t2\trendre\r\n";
    const std::vector<LigneCalcul> lues = {{"/etudes/a", "N", "0", kEtatOK, ""},
                                           {"/etudes/b", "N", "0", kEtatInterrompu, "Retir\xE9", RetraitCalcul::Rendre}};
    std::string endommage = base + fnv(base);
    endommage[endommage.find("/etudes/b") + 3] = 'E';
    struct Cas {
        const char* nom;
        std::string texte;
        int resultat;
    };
    const Cas cas[] = {
        {"ligne de fin saine", base + fnv(base), 1},
        {"ligne de fin saine, suivie d'autre chose", base + fnv(base) + "autre\r\n", 1},
        {"ligne de fin qui ne tient pas", endommage, -1},
        {"premiere forme", base, 1},
        {"premiere forme coupee", base.substr(0, base.find("/etudes/b")), -1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_TRUE(EcrireFichierTest(Etat(), c.texte));
        const SLue lue = Lire();
        ASSERT_EQ(lue.Resultat, c.resultat);
        if (c.resultat != 1) continue;
        EXPECT_EQ(lue.Lignes, lues);
        EXPECT_EQ(lue.Nombre, "2");
        EXPECT_EQ(lue.Illisibles, 0u);
    }
}

}  // namespace
