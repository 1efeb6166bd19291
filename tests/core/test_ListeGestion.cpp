// The manager's list in its state file: a damaged file costs only its damaged rows, a change is
// appended and survives a stop at any byte, and the files of earlier managers read as before.
#include "core/ListeGestion.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/DossierTemporaire.h"
#include "support/EmpreinteTexte.h"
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
        size_t Endommagees = 99;
    };
    SLue Lire() const {
        SLue lue;
        lue.Resultat = LireEtatGestion(Etat(), lue.Lignes, lue.Nombre, &lue.Illisibles, &lue.Endommagees);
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
        EXPECT_EQ(lue.Endommagees, 1u) << "told even when every row holds";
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
    EXPECT_EQ(lue.Endommagees, 0u);

    for (size_t longueur = entier.size(); longueur < ecrit.size(); ++longueur) {
        SCOPED_TRACE(longueur);
        ASSERT_TRUE(EcrireFichierTest(Etat(), ecrit.substr(0, longueur)));
        lue = Lire();
        EXPECT_EQ(lue.Lignes, lignes);
        EXPECT_EQ(lue.Nombre, "3");
        EXPECT_EQ(lue.Endommagees, 0u) << "a write cut short is no damage";
    }

    // A damaged record costs the rows of its block, which is never applied in part.
    std::string endommage = ecrit;
    endommage[endommage.find("maj\t3\t") + 12] ^= 1;
    ASSERT_TRUE(EcrireFichierTest(Etat(), endommage));
    lue = Lire();
    EXPECT_EQ(lue.Lignes, (std::vector<LigneCalcul>{apres[0], apres[1]}));
    EXPECT_EQ(lue.Illisibles, 2u);
    EXPECT_EQ(lue.Endommagees, 1u);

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

// A damaged block was applied record by record, and a damaged end line looked like a write cut
// short: a row read twice, a row that had left back, an ended withdrawal under way again, a row
// lost without a word. A damaged block is now never applied in part: the rows it changes are lost
// and counted (its first and last lines each say which, under a check of their own), the others
// are as before it, and the blocks after it hold whole the rows they change.
class ListeGestionBlocs : public ListeGestion {
protected:
    // Writes `etats` one after the other: the first whole, the others as blocks. The file's size
    // after each.
    std::vector<size_t> Ecrire(const std::vector<std::pair<std::vector<LigneCalcul>, std::string>>& etats) {
        CListeGestion liste;
        liste.DefinirChemin(Etat());
        std::vector<size_t> tailles;
        for (const auto& [lignes, nombre] : etats) {
            EXPECT_EQ(liste.Ecrire(lignes, nombre), "");
            tailles.push_back(LireFichierTest(Etat()).size());
        }
        return tailles;
    }
    // Puts `texte` in the state file without emptying it first: emptied, its blocks are given
    // back to the disk, which costs this file system more than the reading.
    bool Remplacer(const std::string& texte) const {
        const int fd = ::open(Etat().c_str(), O_WRONLY | O_CREAT, 0644);
        if (fd < 0) return false;
        const bool ecrit = ::pwrite(fd, texte.data(), texte.size(), 0) == static_cast<ssize_t>(texte.size()) &&
                           ::ftruncate(fd, static_cast<off_t>(texte.size())) == 0;
        return ::close(fd) == 0 && ecrit;
    }
    static LigneCalcul Attente(const std::string& nom) { return {"/etudes/" + nom, "N", kDepartImmediat, kEtatEnAttente, ""}; }
    static LigneCalcul Retire(const std::string& nom, RetraitCalcul retrait) {
        return {"/etudes/" + nom, "N", kDepartImmediat, kEtatInterrompu, "", retrait};
    }
    // Whether `lues` are rows of `finales` in their order, each read once.
    static bool SousSuite(const std::vector<LigneCalcul>& lues, const std::vector<LigneCalcul>& finales) {
        size_t j = 0;
        for (const LigneCalcul& l : lues) {
            while (j < finales.size() && !(finales[j] == l)) ++j;
            if (j++ == finales.size()) return false;
        }
        return true;
    }
};

TEST_F(ListeGestionBlocs, UnBlocEndommageNeCouteQueSesRangeesEtLeDit) {
    // Four waiting rows, then c0 leaves: one block moves c1..c3 up a row. "maj" made "mbj".
    {
        const std::vector<LigneCalcul> avant = {Attente("c0"), Attente("c1"), Attente("c2"), Attente("c3")};
        const std::vector<LigneCalcul> apres(avant.begin() + 1, avant.end());
        const std::vector<size_t> tailles = Ecrire({{avant, "2"}, {apres, "2"}});
        std::string texte = LireFichierTest(Etat());
        texte[texte.find("maj\t1\t", tailles[0]) + 1] = 'b';
        ASSERT_TRUE(EcrireFichierTest(Etat(), texte));
        const SLue lue = Lire();
        ASSERT_EQ(lue.Resultat, 1);
        EXPECT_EQ(lue.Lignes, std::vector<LigneCalcul>{});
        EXPECT_EQ(lue.Illisibles, 3u);
    }
    // c1's withdrawal ended (block 1), c1 launched again (block 2); block 1 damaged.
    {
        const std::vector<LigneCalcul> debut = {Attente("c0"), Retire("c1", RetraitCalcul::Supprimer), Attente("c2"),
                                                Attente("c3")};
        std::vector<LigneCalcul> fini = debut;
        fini[1].Retrait = RetraitCalcul::Aucun;
        std::vector<LigneCalcul> relance = fini;
        relance.push_back(Attente("c1"));
        const std::vector<size_t> tailles = Ecrire({{debut, "2"}, {fini, "2"}, {relance, "2"}});
        std::string texte = LireFichierTest(Etat());
        texte[(tailles[0] + tailles[1]) / 2] ^= 1;
        ASSERT_TRUE(EcrireFichierTest(Etat(), texte));
        const SLue lue = Lire();
        ASSERT_EQ(lue.Resultat, 1);
        EXPECT_EQ(lue.Lignes, (std::vector<LigneCalcul>{relance[0], relance[2], relance[3], relance[4]}));
        EXPECT_EQ(lue.Illisibles, 1u);
    }

    // Seven rows with withdrawals; the first leaves, a withdrawal ends, its calculation is
    // launched again with the count changed, a row's message changes.
    std::vector<std::pair<std::vector<LigneCalcul>, std::string>> etats(1);
    etats[0] = {{{"/etudes/c0", "N", kDepartImmediat, kEtatOK, "Temps\t1"}, Retire("c1", RetraitCalcul::Supprimer),
                 Retire("c2", RetraitCalcul::Rendre), Attente("c3"), Attente("c4"), Attente("c5"), Attente("c6")},
                "3"};
    etats.push_back({{etats[0].first.begin() + 1, etats[0].first.end()}, "3"});
    etats.push_back(etats.back());
    etats.back().first[0].Retrait = RetraitCalcul::Aucun;
    etats.push_back(etats.back());
    etats.back().first.push_back(Attente("c1"));
    etats.back().second = "4";
    etats.push_back(etats.back());
    etats.back().first[3].Message = "Rayons 4";
    const std::vector<size_t> tailles = Ecrire(etats);
    const std::string ecrit = LireFichierTest(Etat());
    ASSERT_EQ(ecrit.size(), tailles.back());
    const std::vector<LigneCalcul>& finales = etats.back().first;
    ASSERT_EQ(Lire().Lignes, finales);

    // One byte changed anywhere: every row read is one of the list's, once, and every other is
    // counted (which makes the manager keep a copy and say so).
    size_t changes = 0, couteuses = 0;
    for (size_t i = 0; i < ecrit.size(); ++i) {
        for (const char masque : {'\x01', '\x03', '\x20', '\x0b'}) {
            std::string texte = ecrit;
            texte[i] = static_cast<char>(texte[i] ^ masque);
            ASSERT_TRUE(Remplacer(texte));
            const SLue lue = Lire();
            SCOPED_TRACE(testing::Message() << "octet " << i << " ^ " << int(masque) << ": " << texte.substr(i > 20 ? i - 20 : 0, 40));
            ASSERT_EQ(lue.Resultat, 1);
            EXPECT_TRUE(SousSuite(lue.Lignes, finales));
            EXPECT_EQ(lue.Lignes.size() + lue.Illisibles, finales.size());
            EXPECT_GT(lue.Endommagees, 0u) << "every damaged byte is told";
            ++changes;
            if (lue.Illisibles > 0) ++couteuses;
            if (i >= tailles[0]) {
                EXPECT_GT(lue.Illisibles, 0u) << "a damaged block changes rows";
            }
        }
    }
    EXPECT_GT(couteuses, 0u);
    EXPECT_LT(couteuses, changes);

    // Cut at any byte after the whole part: the list as the last whole block left it.
    for (size_t longueur = tailles[0]; longueur < ecrit.size(); ++longueur) {
        const size_t k = static_cast<size_t>(std::upper_bound(tailles.begin(), tailles.end(), longueur) - tailles.begin()) - 1;
        SCOPED_TRACE(longueur);
        ASSERT_TRUE(Remplacer(ecrit.substr(0, longueur)));
        const SLue lue = Lire();
        EXPECT_EQ(lue.Lignes, etats[k].first);
        EXPECT_EQ(lue.Nombre, etats[k].second);
        EXPECT_EQ(lue.Illisibles, 0u);
        EXPECT_EQ(lue.Endommagees, 0u);
    }
}

// A damaged block that changed no row (only the parallel count, or the list shortened) cost no
// row, so the manager kept no copy and said nothing. Its damage is now told beside the rows it
// cost; what it changed is taken from whichever of its end lines holds its own check.
TEST_F(ListeGestionBlocs, UnBlocEndommageQuiNeChangeAucuneRangeeEstDit) {
    const std::vector<LigneCalcul> quatre = {Attente("c0"), Attente("c1"), Attente("c2"), Attente("c3")};
    const std::vector<LigneCalcul> trois(quatre.begin(), quatre.begin() + 3);
    struct Cas {
        const char* nom;
        std::vector<LigneCalcul> apres;
        std::string nombre;
        const char* mot;   // the keyword of the line damaged
    };
    const Cas cas[] = {
        {"nombre en parallele, derniere ligne", quatre, "4", "fait\t"},
        {"nombre en parallele, premiere ligne", quatre, "4", "bloc\t"},
        {"liste raccourcie, derniere ligne", trois, "2", "fait\t"},
        {"liste raccourcie, premiere ligne", trois, "2", "bloc\t"},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        const std::vector<size_t> tailles = Ecrire({{quatre, "2"}, {k.apres, k.nombre}});
        std::string texte = LireFichierTest(Etat());
        ASSERT_EQ(texte.find("maj\t", tailles[0]), std::string::npos) << "no row changed";
        texte[texte.find(k.mot, tailles[0]) + 1] ^= 1;
        ASSERT_TRUE(EcrireFichierTest(Etat(), texte));
        const SLue lue = Lire();
        ASSERT_EQ(lue.Resultat, 1);
        EXPECT_EQ(lue.Lignes, k.apres);
        EXPECT_EQ(lue.Nombre, k.nombre);
        EXPECT_EQ(lue.Illisibles, 0u);
        EXPECT_EQ(lue.Endommagees, 1u);
    }
}

// The blocks the last version appended, without first lines, read as they did; damaged, such a
// block does not tell which rows it changed, and every row is lost.
TEST_F(ListeGestionBlocs, LesBlocsDeLaVersionPrecedenteSeLisent) {
    const auto cle = [](const std::string& texte) {
        return QCryptographicHash::hash(QByteArray::fromStdString(texte), QCryptographicHash::Sha1).left(8).toHex().toStdString();
    };
    const std::vector<LigneCalcul> avant = {Attente("a"), Attente("b")};
    const LigneCalcul b = {"/etudes/b", "N", kDepartImmediat, kEtatOK, "Temps\t2"};
    const std::string enregistrement = "maj\t1\taucun\t/etudes/b\tN\t" + std::string(kDepartImmediat) + "\tOK\tTemps\\t2\t" +
                                       CleRangee(1, b) + "\r\n";
    const std::string fait = "fait\t2\t5";
    const std::string texte = TexteEtatGestion(avant, "3") + enregistrement + fait + "\t" + cle(enregistrement + fait) + "\r\n";
    ASSERT_TRUE(EcrireFichierTest(Etat(), texte));
    SLue lue = Lire();
    EXPECT_EQ(lue.Lignes, std::vector<LigneCalcul>{b});
    EXPECT_EQ(lue.Nombre, "5");
    EXPECT_EQ(lue.Illisibles, 0u);
    EXPECT_EQ(lue.Endommagees, 0u);

    std::string endommage = texte;
    endommage[endommage.find("/etudes/b", endommage.find("maj\t")) + 2] ^= 1;
    ASSERT_TRUE(EcrireFichierTest(Etat(), endommage));
    lue = Lire();
    EXPECT_EQ(lue.Lignes, std::vector<LigneCalcul>{});
    EXPECT_EQ(lue.Illisibles, 2u);
    EXPECT_EQ(lue.Endommagees, 1u);
}

// The fingerprint of each row's input, which a manager started again needs to tell its launch's
// input from another, was not kept: rows read back at a restart could not tell it. It is kept by
// the whole part and by the blocks, under the row's own check, so that a damaged fingerprint costs
// its row alone. A row without one is written and checked as the last version did: its files
// read as before, and an older reader finds the five columns where they were.
TEST_F(ListeGestion, LEmpreinteDeLEntreeEstGardeeSousLaCleDeSaRangee) {
    const auto cle = [](const std::string& texte) {
        return QCryptographicHash::hash(QByteArray::fromStdString(texte), QCryptographicHash::Sha1).left(8).toHex().toStdString();
    };
    std::vector<LigneCalcul> sans = Quatre();
    std::vector<LigneCalcul> avec = sans;
    avec[2].Entree = EmpreinteTexte("entree 1\n");
    avec[3].Entree = EmpreinteTexte("entree 2\n");

    // A row without one keeps the last version's check; a fingerprint is covered by it.
    EXPECT_EQ(CleRangee(4, sans[3]), cle("4\n/etudes/c_2\nO\n10/05/2030 14:30\nEn attente\n\naucun"));
    EXPECT_NE(CleRangee(4, avec[3]), CleRangee(4, sans[3]));
    const std::string texteSans = TexteEtatGestion(sans, "3"), texte = TexteEtatGestion(avec, "3");
    const size_t grille = texteSans.find("\r\nretrait\t") + 2;
    EXPECT_EQ(texte.compare(0, grille, texteSans, 0, grille), 0) << "the header, the cells and the count as before";

    // Whole, then a block that changes a row with one and adds another.
    CListeGestion liste;
    liste.DefinirChemin(Etat());
    ASSERT_EQ(liste.Ecrire(avec, "3"), "");
    EXPECT_EQ(LireFichierTest(Etat()), texte);
    EXPECT_EQ(Lire().Lignes, avec);
    std::vector<LigneCalcul> apres = avec;
    apres[3].Etat = kEtatEnCours;
    apres.push_back({"/etudes/c_3", "O", "10/05/2030 14:30", kEtatEnAttente, "", RetraitCalcul::Aucun, EmpreinteTexte("3")});
    ASSERT_EQ(liste.Ecrire(apres, "3"), "");
    const std::string ajoute = LireFichierTest(Etat());
    ASSERT_EQ(ajoute.compare(0, texte.size(), texte), 0) << "appended";
    SLue lue = Lire();
    EXPECT_EQ(lue.Lignes, apres);
    EXPECT_EQ(lue.Endommagees, 0u);

    // One digit of a fingerprint changed for another: its row alone is lost in the whole part, the
    // rows of its block in a block (never applied in part).
    const auto changer = [](std::string t, size_t position) {
        t[position] = t[position] == '0' ? '1' : '0';
        return t;
    };
    struct Cas {
        const char* nom;
        std::string texte;
        std::vector<LigneCalcul> lues;
    };
    const Cas cas[] = {
        {"partie entiere", changer(texte, texte.find("entree\t4\t") + 9), {avec[0], avec[1], avec[2]}},
        {"bloc", changer(ajoute, ajoute.find(apres[4].Entree, texte.size()) + 5), {avec[0], avec[1], avec[2]}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_TRUE(EcrireFichierTest(Etat(), c.texte));
        lue = Lire();
        ASSERT_EQ(lue.Resultat, 1);
        EXPECT_EQ(lue.Lignes, c.lues);
        EXPECT_EQ(lue.Endommagees, 1u);
    }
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
        const SLue lue = Lire();
        EXPECT_EQ(lue.Lignes, lignes);
        EXPECT_EQ(lue.Endommagees, 0u);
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
        EXPECT_EQ(lue.Endommagees, 0u);
    }
}

}  // namespace
