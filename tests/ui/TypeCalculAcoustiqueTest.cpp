// The calculation case window: its grid commands, the sort by distance, the checks in their
// order, the storing of new and edited cases, the import and the preview in the views.
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include "cad/CadBase.h"
#include "core/Appli.h"
#include "core/CellulesFixes.h"
#include "ui/acoustique/TDefinitionTypeCalculAcoustique.h"
#include "ui/acoustique/TImporterSourceRecepteur.h"
#include "ProjetRecepteurs.h"

namespace {

using Ligne = std::array<std::string, 3>;

// Works on a grid whose row 0 and column 0 are headers: column 0 numbers the cells and columns 1
// to 3 hold x, y and z. The helpers hide this shift, so entry 0 of a Ligne list is grid row 1,
// while the tests still give setCurrentCell and currentRow plain grid rows.
class TypeCalculAcoustiqueTest : public ProjetRecepteursTest {
protected:
    // Index 0 edits the first case of the project. Both -1 and -2 open a new entry; the tests with
    // -2 also use ComboSource, whose entries after the first load an existing case.
    TDefinitionTypeCalculAcoustique& Cas(int indice) { return Dialogue<TDefinitionTypeCalculAcoustique>(indice); }

    // Writes the three coordinates and leaves column 0 alone. Rows it adds may therefore have no
    // number item until a command of the window renumbers the grid, so Numeros() must not be
    // called straight after it.
    static void Remplir(TDefinitionTypeCalculAcoustique& d, const std::vector<Ligne>& lignes) {
        // The rows must exist before setItem is called on them; the extra one is the header row. A
        // shorter list also drops the rows left over from the previous content.
        d.StringGridCellules->setRowCount(static_cast<int>(lignes.size()) + 1);
        // The table takes ownership of each new item and deletes the one it replaces.
        for (size_t r = 0; r < lignes.size(); ++r)
            for (int c = 0; c < 3; ++c)
                d.StringGridCellules->setItem(static_cast<int>(r) + 1, c + 1, new QTableWidgetItem(VersQ(lignes[r][c])));
    }
    // Reads the grid back in the form Remplir() takes, so that a whole grid can be compared in one
    // expectation.
    static std::vector<Ligne> Grille(const TDefinitionTypeCalculAcoustique& d) {
        std::vector<Ligne> lignes;
        for (int r = 1; r < d.StringGridCellules->rowCount(); ++r) {
            Ligne l;
            for (int c = 0; c < 3; ++c) {
                // A cell that was never filled has no item. It reads as an empty string, so an
                // untouched row equals {"", "", ""}.
                const QTableWidgetItem* cellule = d.StringGridCellules->item(r, c + 1);
                l[c] = cellule ? DepuisQ(cellule->text()) : std::string();
            }
            lignes.push_back(l);
        }
        return lignes;
    }
    // Reads the numbers in column 0. Unlike Grille() it does not test for a missing item, so every
    // row must already have been numbered by the window.
    static std::vector<std::string> Numeros(const TDefinitionTypeCalculAcoustique& d) {
        std::vector<std::string> numeros;
        for (int r = 1; r < d.StringGridCellules->rowCount(); ++r)
            numeros.push_back(DepuisQ(d.StringGridCellules->item(r, 0)->text()));
        return numeros;
    }
    // A valid entry of a new case: source S1 at (2, 2, 1.5), two cells.
    static void SaisieValide(TDefinitionTypeCalculAcoustique& d) {
        // Leaves the diameter edit as the window filled it. A test that wants another diameter
        // writes it after this call.
        Ecrire(d.EditLibelle, "S1");
        Ecrire(d.EditX, "2");
        Ecrire(d.EditY, "2");
        Ecrire(d.EditH, R(1.5));
        Remplir(d, {{"3", "2", R(1.2)}, {"5", "2", R(1.2)}});
    }
};

TEST_F(TypeCalculAcoustiqueTest, LesCommandesDeLaGrilleAgissentSurLaLigneCourante) {
    // A new window starts with one empty row, which the commands below then try to delete and to
    // move.
    TDefinitionTypeCalculAcoustique& d = Cas(-1);
    ASSERT_EQ(Grille(d), (std::vector<Ligne>{{"", "", ""}}));
    // A single row is never deleted; Monter and Descendre do nothing at the ends.
    d.StringGridCellulesKeyUp(Qt::Key_Delete);
    d.ButtonMonterClick();
    d.ButtonDescendreClick();
    EXPECT_EQ(Grille(d).size(), 1u);

    Remplir(d, {{"1", "1", "1"}, {"2", "2", "2"}, {"3", "3", "3"}});
    // Row 2 is deleted from the middle. The row below moves up into its place and becomes current,
    // and the numbers close up from 1, 2, 3 to 1, 2.
    d.StringGridCellules->setCurrentCell(2, 1);
    d.ButtonSupprimerClick();
    EXPECT_EQ(Grille(d), (std::vector<Ligne>{{"1", "1", "1"}, {"3", "3", "3"}}));
    EXPECT_EQ(d.StringGridCellules->currentRow(), 2);
    EXPECT_EQ(Numeros(d), (std::vector<std::string>{"1", "2"}));

    // Inserer on the last row appends; on row 1 it puts an empty current row 2.
    d.ButtonInsererClick();
    EXPECT_EQ(Grille(d).back(), (Ligne{"", "", ""}));
    // The appended row is the current one, so Delete takes it away again and leaves the two filled
    // rows for the insertion after row 1.
    d.StringGridCellulesKeyUp(Qt::Key_Delete);
    d.StringGridCellules->setCurrentCell(1, 1);
    d.StringGridCellulesKeyUp(Qt::Key_Insert);
    EXPECT_EQ(Grille(d), (std::vector<Ligne>{{"1", "1", "1"}, {"", "", ""}, {"3", "3", "3"}}));
    EXPECT_EQ(d.StringGridCellules->currentRow(), 2);
    EXPECT_EQ(Numeros(d), (std::vector<std::string>{"1", "2", "3"}));

    // Swaps the empty row 2 with {3, 3, 3}, and the current row follows the moved content to row
    // 3, which is index 2 in Grille().
    d.ButtonDescendreClick();
    EXPECT_EQ(Grille(d)[2], (Ligne{"", "", ""}));
    EXPECT_EQ(d.StringGridCellules->currentRow(), 3);
    d.ButtonDescendreClick();   // last row
    EXPECT_EQ(d.StringGridCellules->currentRow(), 3);
    // Two moves up carry the empty row from 3 to 1, past both filled rows, so the order is now
    // empty, 1, 3.
    d.ButtonMonterClick();
    d.ButtonMonterClick();
    EXPECT_EQ(Grille(d)[0], (Ligne{"", "", ""}));
    EXPECT_EQ(d.StringGridCellules->currentRow(), 1);
    d.ButtonMonterClick();   // row 1
    EXPECT_EQ(d.StringGridCellules->currentRow(), 1);

    // The copy goes just below its original and becomes current: row 3 is duplicated into row 4.
    d.StringGridCellules->setCurrentCell(3, 1);
    d.ButtonDupliquerClick();
    EXPECT_EQ(Grille(d), (std::vector<Ligne>{{"", "", ""}, {"1", "1", "1"}, {"3", "3", "3"}, {"3", "3", "3"}}));
    EXPECT_EQ(d.StringGridCellules->currentRow(), 4);

    // Enter appends only on a complete last row.
    d.StringGridCellules->setCurrentCell(1, 1);
    // Row 1 is neither complete nor last, so the four rows stay as they are.
    d.StringGridCellulesKeyUp(Qt::Key_Return);
    EXPECT_EQ(Grille(d).size(), 4u);
    d.StringGridCellules->setCurrentCell(4, 1);
    // Row 4 is the last one and has its three values, so an empty row 5 is added and made current.
    d.StringGridCellulesKeyUp(Qt::Key_Return);
    EXPECT_EQ(Grille(d).size(), 5u);
    EXPECT_EQ(d.StringGridCellules->currentRow(), 5);
    d.StringGridCellulesKeyUp(Qt::Key_Enter);   // the new row is empty
    EXPECT_EQ(Grille(d).size(), 5u);
    EXPECT_EQ(Numeros(d), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

// Cells typed with Tab go from the z of a row to the x of the next: the cell numbers, where Tab
// used to stop and lose the digits, and the titles are the grid's headers.
TEST_F(TypeCalculAcoustiqueTest, LesCellulesTapeesAvecTabRemplissentLeursLignes_Lisible) {
    // Types through the keyboard path instead of Remplir(), because what is tested is where Tab
    // moves the current cell.
    TDefinitionTypeCalculAcoustique& d = Cas(-1);
    QTableWidget* g = d.StringGridCellules;
    EXPECT_EQ(LignesFixes(*g), 1);
    EXPECT_EQ(ColonnesFixes(*g), 1);
    // Section 3 is z, since section 0 stands over the cell numbers.
    EXPECT_EQ(DepuisQ(g->model()->headerData(3, Qt::Horizontal).toString()), Texte("LIB_Z"));
    Ecrire(d.EditLibelle, "S1");
    Ecrire(d.EditX, "2");
    Ecrire(d.EditY, "2");
    Ecrire(d.EditH, R(1.5));
    // Six values will be typed, so the second row is made first; the fourth value needs it to land
    // in.
    d.ButtonInsererClick();
    EXPECT_EQ(DepuisQ(g->model()->headerData(2, Qt::Vertical).toString()), "2");
    g->setCurrentCell(1, 1);
    // Starting from row 1, column 1, the first three values fill columns 1 to 3. The next Tab has
    // to skip the number column, so that "5" goes to row 2, column 1.
    CHarnaisFenetre::TaperAvecTab(*g, {"3", "2", R(1.2), "5", R(2.5), "1"});
    EXPECT_EQ(Grille(d), (std::vector<Ligne>{{"3", "2", R(1.2)}, {"5", R(2.5), "1"}}));
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(d), std::vector<std::string>{});

    // Storing the case shows that the typed text reached the items which OK reads, and not just
    // the cell editors.
    d.ButtonOK->click();
    EXPECT_EQ(Montres(), std::vector<std::string>{});
    // An assertion that stops the test, because the case is read through its pointer just after.
    ASSERT_EQ(m_Projet->GetNbCalculsTr(), 1);
    const CTypeCalculAcoustiqueTr* cas = m_Projet->GetCalculTr(0);
    ASSERT_EQ(cas->GetNbCellules(), 2);
    EXPECT_EQ(cas->GetCellule(0)->GetCentre(), CPoint3D(3, 2, 1.2));
    EXPECT_EQ(cas->GetCellule(1)->GetCentre(), CPoint3D(5, 2.5, 1));
}

TEST_F(TypeCalculAcoustiqueTest, LeTriRangeParDistanceOuRefuseUneLigneNegative) {
    TDefinitionTypeCalculAcoustique& d = Cas(-1);
    Ecrire(d.EditX, "1");
    Ecrire(d.EditY, "1");
    Ecrire(d.EditH, "1");
    // From the source at (1, 1, 1) the cells lie at 5, 1 and 3, so the sorted order is row 2, row
    // 3, row 1.
    Remplir(d, {{"6", "1", "1"}, {"2", "1", "1"}, {"1", "4", "1"}});
    d.ButtonTrierDistanceClick();
    EXPECT_EQ(Grille(d), (std::vector<Ligne>{{"2", "1", "1"}, {"1", "4", "1"}, {"6", "1", "1"}}));
    EXPECT_TRUE(Montres().empty());

    // The second row is nearer the source (about 2.24 against 5), so a sort would swap the two.
    // Finding them in place proves that the refusal comes before any move; the message carries the
    // number of the row at fault.
    const std::vector<Ligne> avant = {{"6", "1", "1"}, {"2", "1", "-1"}};
    Remplir(d, avant);
    d.ButtonTrierDistanceClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_472", 2)});
    EXPECT_EQ(Grille(d), avant);
}

TEST_F(TypeCalculAcoustiqueTest, LesVerificationsRefusentDansLeurOrdreSansToucherAuProjet) {
    // A case of the type whose cell lies 0.5 m from a wall: a diameter of 1.2 would push it out.
    AjouterCas<CTypeCalculAcoustiqueTr>("T1", {5, 2, 1}, {{9.5, 2, 1}});
    // Adding the case may have marked the project as modified. The flag is cleared so that the
    // check at the end of each turn concerns the window alone.
    m_Projet->SetModifie(false);
    struct SCas {
        const char* Nom;
        std::function<void(TDefinitionTypeCalculAcoustique&)> Changer;
        std::string Message;
        bool DiametreRemis = false;
        bool Question = false;   // a readable other diameter is asked about first (Yes)
    };
    // Each entry spoils a valid input. "x illisible" spoils y as well and expects the message for
    // x alone, which fixes the order of those two checks. The wall stands at x = 10: a cell at
    // 9.95 is 0.05 from it, less than the 0.1 radius of the 0.2 diameter, while the cell of T1 at
    // 9.5 is in the way only of a radius of 0.6.
    const SCas cas[] = {
        {"libelle vide", [](auto& d) { Ecrire(d.EditLibelle, ""); }, Texte("MSG_ERR_389")},
        {"libelle avec tabulation", [](auto& d) { Ecrire(d.EditLibelle, "a\tb"); }, Texte("MSG_LIBELLE_REFUSE")},
        {"x illisible", [](auto& d) { Ecrire(d.EditX, "x"); Ecrire(d.EditY, "y"); }, Texte("MSG_ERR_384")},
        {"y illisible", [](auto& d) { Ecrire(d.EditY, ""); }, Texte("MSG_ERR_385")},
        {"hauteur illisible", [](auto& d) { Ecrire(d.EditH, "h"); }, Texte("MSG_ERR_386")},
        {"x negatif", [](auto& d) { Ecrire(d.EditX, "-1"); }, Texte("MSG_ERR_388")},
        {"diametre illisible", [](auto& d) { Ecrire(d.EditDiam, "d"); }, Texte("MSG_ERR_231"), true},
        {"diametre nul", [](auto& d) { Ecrire(d.EditDiam, "0"); }, Texte("MSG_ERR_232"), true, true},
        {"diametre sortant une cellule", [](auto& d) { Ecrire(d.EditDiam, R(1.2)); }, Texte("MSG_ERR_233"), true, true},
        {"ligne illisible", [](auto& d) { Remplir(d, {{"3", "2", "1"}, {"4", "z", "1"}}); }, Texte("MSG_ERR_472", 2)},
        {"source hors du batiment", [](auto& d) { Ecrire(d.EditX, "11"); }, Texte("MSG_ERR_397")},
        {"cellule trop pres d'un mur", [](auto& d) { Remplir(d, {{"3", "2", "1"}, {R(9.95), "2", "1"}}); },
         Texte("MSG_ERR_473", 2)},
        {"deux lignes au meme point",
         [](auto& d) {
             // Rows 2 and 5 are the pair: they differ by 0.000003 in x, so points are compared
             // with a tolerance and not exactly. They are not neighbours and row 1 is not one of
             // them, so the message must name the rows really found.
             Remplir(d, {{"1", "1", "1"}, {"3", "3", "3"}, {"2", "1", "1"}, {"4", "1", "1"}, {R(3.000003), "3", "3"}});
         },
         Texte("MSG_ERR_474", 2, 5)},
    };
    for (const SCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // A fresh window for each entry, so that nothing typed for the previous one remains.
        TDefinitionTypeCalculAcoustique& d = Cas(-1);
        SaisieValide(d);
        c.Changer(d);
        // The answer is queued before the click, because the question is asked and answered while
        // the click is being handled.
        if (c.Question) Script().AjouterReponse(IDYES);   // MSG_QUES_058
        d.ButtonOK->click();
        std::vector<std::string> montres = Montres();
        // The diameter question comes first and is taken out, which leaves the refusal to compare.
        // The test for an empty list matters: erasing begin() of an empty vector is undefined.
        if (c.Question && !montres.empty()) montres.erase(montres.begin());
        EXPECT_EQ(montres, std::vector<std::string>{c.Message});
        // A refusal keeps the window open with its entry, ready to be corrected.
        EXPECT_TRUE(d.isVisible());
        // Even after a Yes to the question, a refused diameter gives way in the edit to the one in
        // force, 0.2.
        if (c.DiametreRemis) {
            EXPECT_EQ(Lire(d.EditDiam), R(0.2));
        }
        // The one case counted is T1, added before the loop.
        EXPECT_EQ(m_Projet->GetNbCalculsTr(), 1);
        EXPECT_EQ(CCelluleAcoustique::GetDiametre(CALCUL_TR), 0.2);
        EXPECT_FALSE(m_Projet->EstModifie());
    }
    Script().VerifierScriptEpuise();
}

TEST_F(TypeCalculAcoustiqueTest, UnNouveauCasEstAjouteAuTypeCourantSeulement) {
    AjouterCas<CTypeCalculAcoustiqueD2S>("D", {1, 1, 1}, {{2, 2, 1}});
    TDefinitionTypeCalculAcoustique& d = Cas(-2);
    // The D2S case is not offered: the list holds its first entry and the cases of the window's
    // own type.
    EXPECT_EQ(d.ComboSource->count(), 1);   // no Tr case yet
    SaisieValide(d);
    Ecrire(d.EditDiam, R(0.3));
    Script().AjouterReponse(IDYES);   // the new diameter for every Tr receiver
    d.ButtonOK->click();
    EXPECT_EQ(d.ModalResult(), mrOk);
    EXPECT_FALSE(d.isVisible());
    ASSERT_EQ(m_Projet->GetNbCalculsTr(), 1);
    const CTypeCalculAcoustiqueTr* cas = m_Projet->GetCalculTr(0);
    EXPECT_EQ(cas->GetLibelle(), "S1");
    EXPECT_EQ(cas->GetPosition(), CPoint3D(2, 2, 1.5));
    ASSERT_EQ(cas->GetNbCellules(), 2);
    EXPECT_EQ(cas->GetCellule(1)->GetCentre(), CPoint3D(5, 2, 1.2));
    // The diameter is held per calculation type and not per case, so accepting 0.3 for Tr leaves
    // D2S at 0.2.
    EXPECT_EQ(CCelluleAcoustique::GetDiametre(CALCUL_TR), 0.3);
    EXPECT_EQ(CCelluleAcoustique::GetDiametre(CALCUL_D2S), 0.2);
    EXPECT_EQ(m_Projet->GetNbCalculsD2S(), 1);
    EXPECT_EQ(m_Projet->GetCalculD2S(0)->GetLibelle(), "D");

    // No to the diameter question: the former diameter comes back and the case is still added.
    TDefinitionTypeCalculAcoustique& e = Cas(-1);
    // Same label, source and cells as the case just stored; OK accepts this, and the count below
    // goes to 2.
    SaisieValide(e);
    Ecrire(e.EditDiam, R(0.5));
    Script().AjouterReponse(IDNO);
    e.ButtonOK->click();
    EXPECT_EQ(e.ModalResult(), mrOk);
    EXPECT_EQ(m_Projet->GetNbCalculsTr(), 2);
    // The diameter returned to is the 0.3 accepted above, not the 0.2 the test began with.
    EXPECT_EQ(CCelluleAcoustique::GetDiametre(CALCUL_TR), 0.3);
    Script().VerifierScriptEpuise();
}

TEST_F(TypeCalculAcoustiqueTest, UnCasEditeEstRemplaceApresConfirmationEtGardeSesRayons) {
    CTypeCalculAcoustiqueTr* ancien = AjouterCas<CTypeCalculAcoustiqueTr>("T1", {2, 2, 1.5}, {{3, 2, 1.2}, {5, 2, 1.2}});
    // The number of rays is set on the case directly and is not typed in the window by this test.
    // It therefore shows whether the replacement takes over values from the former case.
    ancien->SetNbRayons(5000);
    // Copied as a value so that the last part can compare it without reading the former case again
    // after its replacement.
    const int numero = ancien->GetNumeroEntite();
    m_Projet->SetModifie(false);

    // Unchanged: closes with Cancel, asks nothing, marks nothing.
    TDefinitionTypeCalculAcoustique& d = Cas(0);
    EXPECT_EQ(Lire(d.EditLibelle), "T1");
    EXPECT_EQ(Grille(d), (std::vector<Ligne>{{"3", "2", R(1.2)}, {"5", "2", R(1.2)}}));
    d.ButtonOK->click();
    // OK on an unchanged entry ends with mrCancel, so mrOk tells the caller that something was
    // stored.
    EXPECT_EQ(d.ModalResult(), mrCancel);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(Montres().empty());
    EXPECT_FALSE(m_Projet->EstModifie());

    // Declined: nothing stored.
    TDefinitionTypeCalculAcoustique& e = Cas(0);
    Ecrire(e.EditLibelle, "T2");
    Script().AjouterReponse(IDNO);
    e.ButtonOK->click();
    EXPECT_EQ(e.ModalResult(), mrCancel);
    // Compares pointers: after a No the project still holds the very same object, not an equal
    // copy.
    EXPECT_EQ(m_Projet->GetCalculTr(0), ancien);
    EXPECT_FALSE(m_Projet->EstModifie());

    TDefinitionTypeCalculAcoustique& f = Cas(0);
    Ecrire(f.EditLibelle, "T2");
    Script().AjouterReponse(IDYES);
    f.ButtonOK->click();
    EXPECT_EQ(f.ModalResult(), mrOk);
    ASSERT_EQ(m_Projet->GetNbCalculsTr(), 1);
    const CTypeCalculAcoustiqueTr* nouveau = m_Projet->GetCalculTr(0);
    EXPECT_EQ(nouveau->GetLibelle(), "T2");
    // The replacement keeps the entity number, so the case has the same identity for whatever
    // refers to it by that number.
    EXPECT_EQ(nouveau->GetNumeroEntite(), numero);
    EXPECT_EQ(nouveau->GetNbRayons(), 5000);
    EXPECT_EQ(nouveau->GetNbCellules(), 2);
    // Montres() gives the texts alone; the full messages are needed here to check the title too.
    // The confirmation is the last one shown.
    const std::vector<CServicesScriptes::SMessage>& messages = Messages();
    EXPECT_EQ(messages.back().Texte, Texte("MSG_QUES_032", std::string("Tr")));
    EXPECT_EQ(messages.back().Titre, Texte("MSG_CONFIRMATION"));
    Script().VerifierScriptEpuise();
}

TEST_F(TypeCalculAcoustiqueTest, UnCasSansCelluleSOuvreSurUneLigneVide) {
    // With no cell to list, the grid still gets one numbered empty row, as for a new case, so
    // there is a row to type in.
    AjouterCas<CTypeCalculAcoustiqueTr>("T1", {2, 2, 1.5}, {});
    TDefinitionTypeCalculAcoustique& d = Cas(0);
    EXPECT_EQ(Grille(d), (std::vector<Ligne>{{"", "", ""}}));
    EXPECT_EQ(Numeros(d), (std::vector<std::string>{"1"}));
}

TEST_F(TypeCalculAcoustiqueTest, LImportRemplitOuCompleteLaGrilleEtGardeSesChoix) {
    AjouterCas<CTypeCalculAcoustiqueD2S>("D", {1, 1, 1}, {{2, 2, 1}, {3, 2, 1}, {4, 2, 1}});
    TDefinitionTypeCalculAcoustique& d = Cas(-1);
    // Choose D2S, untick the middle cell.
    auto choisirD2S = [](QDialog& fenetre) {
        // The cast to a reference throws if another window is shown, so a wrong dialog cannot pass
        // unnoticed.
        auto& import = dynamic_cast<TImporterSourceRecepteur&>(fenetre);
        import.ComboBoxTypeCalcul->setCurrentIndex(import.ComboBoxTypeCalcul->findData(int(CALCUL_D2S)));
        import.ComboBoxTypeCalculChange(import.ComboBoxTypeCalcul);
        import.CheckListBoxCellules->item(1)->setCheckState(Qt::Unchecked);
        return int(mrOk);
    };
    // Queued before the click, since the import window is shown modally and this function plays
    // the user's part in it.
    Script().AjouterModal(choisirD2S);
    d.ButtonImporterClick();
    EXPECT_TRUE(Montres().empty());   // an empty grid is replaced without a question
    EXPECT_EQ(Lire(d.EditLibelle), "D");
    // Item 1 of the list is the second cell, (3, 2, 1); the first and third arrive and are
    // numbered without a gap.
    EXPECT_EQ(Grille(d), (std::vector<Ligne>{{"2", "2", "1"}, {"4", "2", "1"}}));
    EXPECT_EQ(Numeros(d), (std::vector<std::string>{"1", "2"}));
    // The whole entry holds (diameter included): the preview is drawn.
    EXPECT_NE(d.Apercu(), nullptr);

    // The second showing finds the choices of the first.
    bool choixGardes = false;
    // The flag is captured by reference and set during the click below. This function changes no
    // choice, so whatever it finds comes from the first showing.
    Script().AjouterModal([&choixGardes](QDialog& fenetre) {
        auto& import = dynamic_cast<TImporterSourceRecepteur&>(fenetre);
        choixGardes = import.ComboBoxTypeCalcul->currentData().toInt() == CALCUL_D2S &&
                      import.CheckListBoxCellules->item(1)->checkState() == Qt::Unchecked;
        return int(mrOk);
    });
    Script().AjouterReponse(IDYES);   // append
    d.ButtonImporterClick();
    EXPECT_TRUE(choixGardes);
    EXPECT_EQ(Montres().front(), Texte("MSG_QUES_059"));
    // Yes adds the same two cells after the two already there, which gives four rows.
    EXPECT_EQ(Grille(d).size(), 4u);
    EXPECT_EQ(Numeros(d).back(), "4");
    // Duplicates are the validation's to refuse.
    d.ButtonOK->click();
    // The rows are now A, B, A, B. Two pairs coincide, 1 with 3 and 2 with 4, and the first one
    // found is the one reported.
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_474", 1, 3)});

    Script().AjouterModal([](QDialog&) { return int(mrOk); });
    // No replaces the four rows. The import again finds its former choices, so the two ticked
    // cells come back.
    Script().AjouterReponse(IDNO);   // replace
    d.ButtonImporterClick();
    EXPECT_EQ(Grille(d), (std::vector<Ligne>{{"2", "2", "1"}, {"4", "2", "1"}}));
    Script().VerifierScriptEpuise();
}

TEST_F(TypeCalculAcoustiqueTest, LApercuSeDessineEnSelectionEtSEffaceALAnnulation) {
    CTypeCalculAcoustiqueTr* edite = AjouterCas<CTypeCalculAcoustiqueTr>("T1", {2, 2, 1.5}, {{3, 2, 1.2}});
    // The name is the key of the case's block in the drawing, used to look for it before, during
    // and after the preview.
    const std::string nomEdite = edite->GetNom();
    ASSERT_NE(BaseDessin->Bloc(nomEdite), nullptr);
    TDefinitionTypeCalculAcoustique& d = Cas(0);
    // A second cell is added in the grid alone, so the preview can be told from the stored case,
    // which has one.
    Remplir(d, {{"3", "2", R(1.2)}, {"6", "3", R(1.2)}});
    d.ButtonApercuClick();
    ASSERT_NE(d.Apercu(), nullptr);
    const CadEntite* bloc = BaseDessin->Bloc(d.Apercu()->GetNom());
    ASSERT_NE(bloc, nullptr);
    int selectionnes = 0;
    // Checked before the loop, which goes through the pointer to reach the members of the block.
    ASSERT_NE(bloc->Si<CadBloc>(), nullptr);
    for (CadHandle membre : bloc->Si<CadBloc>()->Membres)
        if (BaseDessin->CalqueEntite(membre) == "L_SELECTION") ++selectionnes;
    EXPECT_EQ(selectionnes, 3);   // the source and the two cells
    EXPECT_EQ(BaseDessin->Bloc(nomEdite), nullptr);   // the edited case made way

    d.ButtonAnnuler->click();
    EXPECT_FALSE(d.isVisible());
    // Cancelling undoes both changes to the drawing: the preview's block is gone and the block of
    // the edited case is back.
    EXPECT_EQ(BaseDessin->Bloc("tr0"), nullptr);
    EXPECT_NE(BaseDessin->Bloc(nomEdite), nullptr);
    // The cell typed for the preview did not reach the project.
    EXPECT_EQ(m_Projet->GetCalculTr(0)->GetNbCellules(), 1);
}

TEST_F(TypeCalculAcoustiqueTest, CaptureDeLaFenetreAvecQuelquesCellules_Lisible) {
    AjouterCas<CTypeCalculAcoustiqueTr>("Salle de classe", {2, 2, 1.5}, {{3, 2, 1.2}, {5, 2.5, 1.2}, {7.25, 3, 1.2}});
    AjouterCas<CTypeCalculAcoustiqueD2S>("Bureau paysager", {1, 1, 1.2}, {{2, 1, 1.2}, {3.5, 1, 1.2}, {4.125, 1.5, 1.2}});
    TDefinitionTypeCalculAcoustique& d = Cas(-2);
    // Entry 0 is the one present even without any case, so entry 1 is the Tr case and its three
    // cells fill the grid.
    d.ComboSource->setCurrentIndex(1);
    d.ComboSourceChange();
    EXPECT_EQ(Grille(d).size(), 3u);
    QCoreApplication::sendPostedEvents();   // the layout after the captions, as the event loop does
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(d).empty());
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(d), std::vector<std::string>{});
    EXPECT_FALSE(CHarnaisFenetre::Capturer(d, "TypeCalculAcoustique").empty());

    Script().AjouterModal([](QDialog& fenetre) {
        auto& import = dynamic_cast<TImporterSourceRecepteur&>(fenetre);
        import.ComboBoxTypeCalcul->setCurrentIndex(import.ComboBoxTypeCalcul->findData(int(CALCUL_D2S)));
        import.ComboBoxTypeCalculChange(import.ComboBoxTypeCalcul);
        import.CheckListBoxCellules->item(2)->setCheckState(Qt::Unchecked);
        EXPECT_TRUE(CHarnaisFenetre::TextesManquants(fenetre).empty());
        // The scripted function runs in place of the user, so it shows the window and delivers the
        // posted events itself; the texts are measured and captured once the layout is done.
        fenetre.show();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(CHarnaisFenetre::TextesCoupes(fenetre), std::vector<std::string>{});
        EXPECT_FALSE(CHarnaisFenetre::Capturer(fenetre, "ImporterSourceRecepteur").empty());
        fenetre.hide();
        // Closes with Cancel, as the window was opened for its capture and not for an import.
        return int(mrCancel);
    });
    d.ButtonImporterClick();
    Script().VerifierScriptEpuise();
}

}  // namespace
