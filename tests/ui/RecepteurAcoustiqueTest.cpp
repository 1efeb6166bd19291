// The receiver window: the cell diameter of the calculation type and its question, the checks of
// "Appliquer" in their order, one cell and grids of cells, and the edit of a cell.
#include <QPushButton>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/acoustique/CCelluleAcoustique.h"
#include "ui/acoustique/TDefinitionRecepteurAcoustique.h"
#include "DialoguesPoints.h"

namespace {

class RecepteurAcoustiqueTest : public DialoguePointsTest {
protected:
    TDefinitionRecepteurAcoustique& Recepteur(int indice) { return Dialogue<TDefinitionRecepteurAcoustique>(indice); }

    CCelluleAcoustique* AjouterCellule(CPoint3D centre) {
        auto cellule = std::make_unique<CCelluleAcoustique>();
        cellule->SetCentre(centre);
        CCelluleAcoustique* brute = cellule.get();
        EXPECT_EQ(m_Projet->AjouterCelluleAcoustique(std::move(cellule)), 1);
        return brute;
    }
    std::vector<CPoint3D> Centres() const {
        std::vector<CPoint3D> centres;
        for (int i = 0; i < m_Projet->GetNbCellulesAcoustiques(); ++i)
            centres.push_back(m_Projet->GetCelluleAcoustique(i)->GetCentre());
        return centres;
    }
    void Appliquer(TDefinitionRecepteurAcoustique& d) { d.ButtonAppliquerClick(d.ButtonAppliquer); }
};

TEST_F(RecepteurAcoustiqueTest, UneNouvelleCelluleAuPointPique_Lisible) {
    // A height of 0 is kept as picked, and refused: the cube would cross the floor.
    PointPique({2, 3, 0});
    auto& d = Recepteur(-1);
    EXPECT_EQ(TexteChamp("EditDiam"), "1");
    EXPECT_EQ(TexteChamp("EditX"), "2");
    EXPECT_EQ(TexteChamp("EditH"), "0");
    EXPECT_TRUE(d.ButtonAppliquer->isEnabled());
    Appliquer(d);
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_234")});
    EXPECT_EQ(m_Projet->GetNbCellulesAcoustiques(), 0);
    EXPECT_EQ(d.ModalResult(), mrNone);

    // The first cell takes any diameter, unasked.
    Remplir({{"EditH", "1,2"}, {"EditDiam", "0,5"}});
    Appliquer(d);
    EXPECT_TRUE(Montres().empty());
    EXPECT_EQ(Centres(), std::vector<CPoint3D>{CPoint3D(2, 3, 1.2)});
    EXPECT_DOUBLE_EQ(CCelluleAcoustique::GetDiametreCourant(), 0.5);
    EXPECT_FALSE(d.ButtonAppliquer->isEnabled());
    EXPECT_EQ(m_Hote.Compte(ModeNormal()), 1);
    EXPECT_TRUE(m_Harnais.TextesManquants(d).empty());
    EXPECT_TRUE(CHarnaisFenetre::TextesCoupes(d).empty());
}

// Each check stops "Appliquer" at its first fault, in order, and leaves the project and the
// diameter as they were; the diameter's faults put the current diameter back in its edit.
TEST_F(RecepteurAcoustiqueTest, LesRefusSuiventLOrdreDesVerifications) {
    AjouterCellule({1, 1, 1});
    struct Cas {
        const char* nom;
        std::vector<std::pair<const char*, const char*>> champs;
        const char* cle;
    };
    const Cas cas[] = {
        {"diametre pas un nombre", {{"EditDiam", "d"}, {"EditX", "x"}}, "MSG_ERR_231"},
        {"diametre nul", {{"EditDiam", "0"}}, "MSG_ERR_232"},
        {"diametre negatif", {{"EditDiam", "-1"}}, "MSG_ERR_232"},
        {"diametre hors des tailles possibles", {{"EditDiam", "5000"}}, "MSG_ERR_232"},
        // The cell at (1, 1, 1) would cross the walls.
        {"diametre qui sort un recepteur", {{"EditDiam", "2,5"}}, "MSG_ERR_233"},
        {"x pas un nombre", {{"EditX", "x"}, {"EditY", "y"}}, "MSG_ERR_219"},
        {"y pas un nombre", {{"EditY", ""}}, "MSG_ERR_220"},
        {"hauteur pas un nombre", {{"EditH", "h"}}, "MSG_ERR_221"},
        {"pas x sans nombre", {{"EditDeltaX", "1"}}, "MSG_ERR_223"},
        {"nombre x sans pas", {{"EditNombreX", "2"}}, "MSG_ERR_222"},
        {"pas y pas un nombre", {{"EditDeltaY", "b"}, {"EditNombreY", "2"}}, "MSG_ERR_224"},
        {"nombre y pas un entier", {{"EditDeltaY", "1"}, {"EditNombreY", "2,5"}}, "MSG_ERR_225"},
        {"pas z pas un nombre", {{"EditDeltaZ", "c"}, {"EditNombreZ", "2"}}, "MSG_ERR_226"},
        {"nombre z pas un entier", {{"EditDeltaZ", "1"}, {"EditNombreZ", ""}}, "MSG_ERR_227"},
        {"nombre x negatif", {{"EditDeltaX", "1"}, {"EditNombreX", "-1"}}, "MSG_ERR_228"},
        {"nombre y negatif", {{"EditDeltaY", "1"}, {"EditNombreY", "-1"}}, "MSG_ERR_229"},
        {"nombre z negatif", {{"EditDeltaZ", "1"}, {"EditNombreZ", "-1"}}, "MSG_ERR_230"},
        {"cellule hors du batiment", {{"EditX", "9,8"}}, "MSG_ERR_234"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        auto& d = Recepteur(-1);
        Remplir({{"EditX", "5"}, {"EditY", "2"}, {"EditH", "1"}});
        for (const auto& [nom, texte] : c.champs) Ecrire(nom, texte);
        const CProjetInchange inchange(*m_Projet);
        Appliquer(d);
        EXPECT_EQ(Montres(), Noms{Texte(c.cle)});
        EXPECT_EQ(d.ModalResult(), mrNone);
        EXPECT_TRUE(inchange.Inchange());
        EXPECT_DOUBLE_EQ(CCelluleAcoustique::GetDiametreCourant(), 1.0);
        if (std::string(c.cle) <= "MSG_ERR_233" && std::string(c.cle) >= "MSG_ERR_231") {
            EXPECT_EQ(TexteChamp("EditDiam"), "1");
        }
    }
}

// A new diameter while cells exist is asked about: Yes resizes every cell, No keeps everything.
TEST_F(RecepteurAcoustiqueTest, UnNouveauDiametreEstDemande) {
    AjouterCellule({2, 2, 1});
    AjouterCellule({3, 2, 1});
    const int numero = m_Projet->GetCelluleAcoustique(0)->GetNumeroEntite();
    auto& d = Recepteur(0);
    EXPECT_EQ(TexteChamp("EditX"), "2");
    EXPECT_FALSE(d.ButtonAppliquer->isEnabled());
    m_Harnais.Saisir("EditDiam", "0,4");
    {
        const CProjetInchange inchange(*m_Projet);
        Script().AjouterReponse(IDNO);
        Appliquer(d);
        EXPECT_EQ(Montres(), Noms{Texte("MSG_QUES_019")});
        EXPECT_EQ(Messages().back().Titre, Texte("MSG_AVERTISSEMENT"));
        EXPECT_EQ(TexteChamp("EditDiam"), "1");
        EXPECT_TRUE(inchange.Inchange());
    }
    m_Harnais.Saisir("EditDiam", "0,4");
    Script().AjouterReponse(IDYES);
    Appliquer(d);
    EXPECT_EQ(Montres(), Noms{Texte("MSG_QUES_019")});
    EXPECT_DOUBLE_EQ(CCelluleAcoustique::GetDiametreCourant(), 0.4);
    // The edited cell is replaced by a new one at the same centre, with its number.
    EXPECT_EQ(Centres(), (std::vector<CPoint3D>{{2, 2, 1}, {3, 2, 1}}));
    EXPECT_EQ(m_Projet->GetCelluleAcoustique(0)->GetNumeroEntite(), numero);
}

// The size question weighs the steps of each axis, an axis of one cell counting 1 (a flat grid of
// 200 x 200 used to pass unasked); a count of 0 creates nothing but still sets the diameter.
TEST_F(RecepteurAcoustiqueTest, LaTailleDuReseauPoseLaQuestion) {
    auto& d = Recepteur(-1);
    Remplir({{"EditX", "1"}, {"EditY", "1"}, {"EditH", "1"}, {"EditDiam", "0,2"}, {"EditDeltaX", "0,1"},
             {"EditDeltaY", "0,1"}, {"EditDeltaZ", "0,1"}});
    const CProjetInchange inchange(*m_Projet);
    for (auto [nx, ny, nz] : {std::tuple{"12", "11", "2"}, std::tuple{"200", "200", "1"}}) {
        SCOPED_TRACE(std::string(nx) + " x " + ny + " x " + nz);
        Remplir({{"EditNombreX", nx}, {"EditNombreY", ny}, {"EditNombreZ", nz}});
        Script().AjouterReponse(IDNO);
        Appliquer(d);
        EXPECT_EQ(Montres(), Noms{Texte("MSG_QUES_020")});
        EXPECT_EQ(d.ModalResult(), mrNone);
    }
    EXPECT_TRUE(inchange.Inchange());
    EXPECT_DOUBLE_EQ(CCelluleAcoustique::GetDiametreCourant(), 1.0);

    Remplir({{"EditNombreX", "0"}, {"EditNombreY", "6"}, {"EditNombreZ", "3"}});
    Appliquer(d);
    EXPECT_TRUE(Montres().empty());
    EXPECT_EQ(m_Projet->GetNbCellulesAcoustiques(), 0);
    EXPECT_DOUBLE_EQ(CCelluleAcoustique::GetDiametreCourant(), 0.2);

    Remplir({{"EditNombreX", "6"}});
    Appliquer(d);
    EXPECT_TRUE(Montres().empty());
    ASSERT_EQ(m_Projet->GetNbCellulesAcoustiques(), 6 * 6 * 3);
    EXPECT_EQ(Centres()[1], CPoint3D(1, 1, 1.1));    // z fastest
    EXPECT_EQ(Centres()[3], CPoint3D(1, 1.1, 1));
}

// Editing a cell with a grid: the first cell takes the edited one's place when it lies inside;
// outside, the edited cell stays and the cells left out are reported.
TEST_F(RecepteurAcoustiqueTest, LePremierElementRemplaceLaCelluleModifiee) {
    AjouterCellule({2, 2, 1});
    const int numero = m_Projet->GetCelluleAcoustique(0)->GetNumeroEntite();
    auto& d = Recepteur(0);
    Remplir({{"EditX", "3"}, {"EditDeltaX", "2"}, {"EditNombreX", "2"}});
    Appliquer(d);
    EXPECT_TRUE(Montres().empty());
    EXPECT_EQ(Centres(), (std::vector<CPoint3D>{{3, 2, 1}, {5, 2, 1}}));
    EXPECT_EQ(m_Projet->GetCelluleAcoustique(0)->GetNumeroEntite(), numero);

    auto& e = Recepteur(0);
    Remplir({{"EditX", "-3"}, {"EditDeltaX", "4"}, {"EditNombreX", "2"}});
    Appliquer(e);
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_235")});
    EXPECT_EQ(Centres(), (std::vector<CPoint3D>{{3, 2, 1}, {5, 2, 1}, {1, 2, 1}}));
    EXPECT_EQ(m_Projet->GetCelluleAcoustique(0)->GetNumeroEntite(), numero);
}

}  // namespace
