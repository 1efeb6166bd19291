// The fitting zone dialog driven offscreen with the services scripted, on an acoustic project
// with a 10 x 5 x 4 cubic building: the plane grids and their checks, the insertion and deletion
// of planes, the zone commands with their outlines, the hint, OK and the opener.
#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QTabBar>
#include <QTableWidget>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/CadBase.h"
#include "core/CLangue.h"
#include "core/CellulesFixes.h"
#include "core/DessinCAO.h"
#include "model/acoustique/CEncombrementAcoustique.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "support/DialogueEssai.h"
#include "ui/acoustique/TDefinitionParametresEncombrementCas.h"
#include "ui/acoustique/TDefinitionParametresEncombrementOctave.h"
#include "ui/acoustique/TDefinitionZoneEncombrement.h"

using D = TDefinitionZoneEncombrement;

// Fixture for the tests. NouveauProjet prepares the project, Grille builds a known grid, and
// Dialogue opens the window on a copy of it. The tests then act through Plan, Selectionner and
// ScripterDefinition, and read back the cells, the zones, the outlines and the messages from
// Montres. Reading Montres also empties it, so each comparison covers only the messages since the
// previous read.
class ZoneEncombrementTest : public DialogueSurHoteTest {
protected:
    explicit ZoneEncombrementTest(TypeAnalyse analyse = ANALYSE_OCTAVE, int cas = 7) { NouveauProjet(analyse, cas); }

    // The dialog goes first, because it was opened on the host whose project is about to be
    // replaced. The count `cas` matters only for ANALYSE_CAS. The final SetModifie(false) and the
    // discarded Montres() give the test a clean start, so a later mark or message comes from the
    // test's own actions.
    void NouveauProjet(TypeAnalyse analyse, int cas, bool batiment = true) {
        m_Dialogue.reset();
        ProjetEssai projet;
        if (analyse == ANALYSE_CAS)
            projet.Cas(cas);
        else
            projet.Octaves();
        if (batiment) projet.Boite(10, 5, 4);
        Ouvrir(projet).SetModifie(false);
        Montres();
    }
    // A grid of the project's value count with these limits, its zones defined with the
    // frequency 100 (i + 1) + 10 j + k.
    std::unique_ptr<CEncombrementAcoustique> Grille(std::vector<double> x, std::vector<double> y,
                                                    std::vector<double> z, bool definie = true) const {
        // Limits are the upper planes of the zones, and the 0 below the first is implied: {2, 5,
        // 10} means the zones 0-2, 2-5 and 5-10. The matrix is rebuilt with the same three sizes,
        // so that every limit has its slice of zones.
        auto g = std::make_unique<CEncombrementAcoustique>(m_Projet->GetNbCas());
        g->SetNbZonesX(static_cast<int>(x.size()));
        g->SetNbZonesY(static_cast<int>(y.size()));
        g->SetNbZonesZ(static_cast<int>(z.size()));
        g->GetMatrice() = CMatrice3DProprietesZones(static_cast<int>(x.size()), static_cast<int>(y.size()),
                                                    static_cast<int>(z.size()), m_Projet->GetNbCas());
        for (size_t i = 0; i < x.size(); ++i) g->SetLimiteX(static_cast<int>(i), x[i]);
        for (size_t i = 0; i < y.size(); ++i) g->SetLimiteY(static_cast<int>(i), y[i]);
        for (size_t i = 0; i < z.size(); ++i) g->SetLimiteZ(static_cast<int>(i), z[i]);
        if (definie)
            for (size_t i = 0; i < x.size(); ++i)
                for (size_t j = 0; j < y.size(); ++j)
                    for (size_t k = 0; k < z.size(); ++k) {
                        CProprietesZone& zone = g->GetMatrice().GetZone(int(i), int(j), int(k));
                        zone.SetDefinie(true);
                        // The frequency identifies the zone a value came from after planes or
                        // pastes have moved it: zone (0, 0, 0) holds 100, (1, 0, 0) holds 200 and
                        // (0, 1, 1) holds 111. This stays unambiguous while j and k are below 10.
                        zone.SetFrequenceDiffusion(100.0 * (i + 1) + 10.0 * j + k);
                        for (int v = 0; v < zone.GetNbValeurs(); ++v) zone.SetAbsorption(v, 0.5);
                    }
        return g;
    }
    // The dialog, shown, on a copy of that grid (none: a new grid).
    D& Dialogue(const CEncombrementAcoustique* grille = nullptr) {
        // Replacing the pointer destroys the previous window, so a reference returned by an
        // earlier call must not be used after this one.
        m_Dialogue = std::make_unique<D>(m_Hote);
        // The copy is put in place before show(), as it is when the opener runs the window. The
        // caller's grid stays untouched and can serve as the reference afterwards.
        if (grille) m_Dialogue->Encombrement = std::make_unique<CEncombrementAcoustique>(*grille);
        m_Dialogue->show();
        m_Harnais.Piloter(*m_Dialogue);
        return *m_Dialogue;
    }
    // Row 0 is the fixed "0", so the first plane is row 1. The row is made current before the text
    // is set because the checks are given only the axis and work on the current row. The text goes
    // straight into the item, without passing through the cell editor.
    static void Plan(D& d, int axe, int ligne, const std::string& texte) {
        d.Grille(axe)->setCurrentCell(ligne, 0);
        d.Grille(axe)->item(ligne, 0)->setText(VersQ(texte));
    }
    static std::string TextePlan(D& d, int axe, int ligne) { return DepuisQ(d.Grille(axe)->item(ligne, 0)->text()); }
    // Arguments are columns and rows of the table, where row 0 and column 0 are titles: zone (i,
    // j) is at column i + 1, row j + 1. NoUpdate moves the current cell without selecting it, so
    // the range set next is the whole selection. Qt's range takes top, left, bottom, right, hence
    // the changed order.
    static void Selectionner(D& d, int gauche, int haut, int droite, int bas) {
        d.PlanXY->clearSelection();
        d.PlanXY->setCurrentCell(haut, gauche, QItemSelectionModel::NoUpdate);
        d.PlanXY->setRangeSelected(QTableWidgetSelectionRange(haut, gauche, bas, droite), true);
    }
    // Takes the column before the row, the reverse of Qt's item(). A cell that was never given an
    // item yields null, which is read here as an empty text.
    static std::string Cellule(D& d, int c, int r) {
        const QTableWidgetItem* i = d.PlanXY->item(r, c);
        return i ? DepuisQ(i->text()) : std::string();
    }
    // Counts entities, not zones: one outlined zone adds four. Tests compare with a count taken
    // beforehand rather than with zero. Without a drawing base the count is 0.
    static size_t Contours() { return BaseDessin ? BaseDessin->EntitesDuCalque("L_SELECTION").size() : 0; }
    // Scripts the parameter window of the analysis: the frequency and every value typed, then OK;
    // the outlines present meanwhile go to `pendant`.
    void ScripterDefinition(const std::string& frequence, const std::string& valeur, size_t* pendant = nullptr) {
        // The script runs later, when the window opens, so the texts are captured by value.
        // `pendant` is copied as a pointer only, and its target must still exist at that moment.
        Script().AjouterModal([=](QDialog& q) {
            auto* f = dynamic_cast<TDefinitionParametresEncombrement*>(&q);
            EXPECT_NE(f, nullptr);
            // A fatal gtest assertion cannot be used in a lambda that returns a value, so a window
            // of the wrong type is reported above and then cancelled here before the pointer is
            // used.
            if (!f) return int(mrCancel);
            if (pendant) *pendant = Contours();
            f->show();
            EXPECT_TRUE(f->ModeEdition);
            f->FrequenceDiffusion->setText(VersQ(frequence));
            // The analysis decides which of the two casts succeeds: seven octave bands counted
            // from 0, or one table row per case counted from 1 because row 0 holds the titles.
            if (auto* o = dynamic_cast<TDefinitionParametresEncombrementOctave*>(f))
                for (int b = 0; b < 7; ++b) o->Absorption(b)->setText(VersQ(valeur));
            if (auto* c = dynamic_cast<TDefinitionParametresEncombrementCas*>(f))
                for (int r = 1; r <= c->NbCas; ++r) c->GrilleCasAbsorption->item(r, 1)->setText(VersQ(valeur));
            f->ButtonOKClick();
            // Read before close(), so that the script returns what the OK button decided.
            const int resultat = f->ModalResult();
            f->close();
            return resultat;
        });
    }
    // Reads the window's working zones, which change with every command. Encombrement is
    // different: it receives the result only when OK accepts the grid.
    double Frequence(D& d, int i, int j, int k) { return d.Zones.GetZone(i, j, k).GetFrequenceDiffusion(); }

    std::unique_ptr<D> m_Dialogue;
};

namespace {

TEST_F(ZoneEncombrementTest, UneNouvelleGrilleSeDefinitPuisSeRend) {
    D& d = Dialogue();
    EXPECT_EQ(d.HelpContext(), 18);
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(d).empty());
    // Without a grid to edit, the window starts with a single undefined zone filling the building,
    // its last planes at 10, 5 and 4.
    EXPECT_EQ(TextePlan(d, D::kAxeX, 1), "10");
    EXPECT_EQ(TextePlan(d, D::kAxeZ, 0), "0");
    EXPECT_EQ(Cellule(d, 1, 0), "0 < x < 10");
    EXPECT_EQ(Cellule(d, 0, 1), "0 < y < 5");
    EXPECT_EQ(DepuisQ(d.TabZ->tabText(0)), "0 < z < 4");
    EXPECT_EQ(Cellule(d, 1, 1), Texte("LIB_Indef"));
    EXPECT_FALSE(d.PlanXYColler->isEnabled());
    d.ButtonOKClick();
    EXPECT_EQ(d.ModalResult(), mrNone);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_419")});

    // Define: the zone is outlined while its window is open, and no longer after.
    const size_t avant = Contours();
    size_t pendant = 0;
    Selectionner(d, 1, 1, 1, 1);
    // The script has to be queued before the click, since the parameter window opens and closes
    // within PlanXYDefinirClick.
    ScripterDefinition("500", "0.5", &pendant);
    d.PlanXYDefinirClick();
    EXPECT_EQ(pendant, avant + 4);
    EXPECT_EQ(Contours(), avant);
    EXPECT_EQ(Cellule(d, 1, 1), Texte("LIB_Defini"));
    d.ButtonOKClick();
    EXPECT_EQ(d.ModalResult(), mrOk);
    ASSERT_NE(d.Encombrement, nullptr);
    // One zone gives one limit, the upper plane. The 0 shown in the grid is not stored.
    EXPECT_EQ(d.Encombrement->GetLimitesX(), std::vector<double>{10});
    EXPECT_EQ(d.Encombrement->GetLimitesZ(), std::vector<double>{4});
    EXPECT_EQ(d.Encombrement->GetMatrice().GetZone(0, 0, 0).GetFrequenceDiffusion(), 500);
    EXPECT_FALSE(m_Projet->EstModifie());   // only the opener hands the grid over
    Script().VerifierScriptEpuise();
}

// The opener hands a new or changed grid to the project, then the host repaints the views; an
// unchanged grid closes with Cancel and leaves the project unmarked; without a building nothing
// opens.
TEST_F(ZoneEncombrementTest, LOuvreurDonneLaGrilleAuProjet) {
    // This script queues a second one while it is running: the inner one answers the parameter
    // window that PlanXYDefinirClick opens from inside the zone window.
    Script().AjouterModal([this](QDialog& q) {
        auto& d = dynamic_cast<D&>(q);
        EXPECT_EQ(d.Encombrement, nullptr);
        d.show();
        Selectionner(d, 1, 1, 1, 1);
        ScripterDefinition("500", "0.5");
        d.PlanXYDefinirClick();
        d.ButtonOKClick();
        const int r = d.ModalResult();
        d.close();
        return r;
    });
    // Emptied so that the last call recorded can only come from the opener.
    m_Hote.Appels.clear();
    EXPECT_EQ(OuvrirDefinitionZoneEncombrement(m_Hote, nullptr, true), mrOk);
    ASSERT_NE(m_Projet->GetEncombrement(), nullptr);
    EXPECT_TRUE(m_Projet->EstModifie());
    EXPECT_EQ(m_Hote.Appels.back(), "RafraichirVues");

    m_Projet->SetModifie(false);
    // The address is kept to show that after Cancel the project still holds the same object, not
    // an equal copy.
    const CEncombrementAcoustique* grille = m_Projet->GetEncombrement();
    Script().AjouterModal([](QDialog& q) {
        auto& d = dynamic_cast<D&>(q);
        EXPECT_NE(d.Encombrement, nullptr);
        d.show();
        d.ButtonOKClick();
        const int r = d.ModalResult();
        d.close();
        return r;
    });
    EXPECT_EQ(OuvrirDefinitionZoneEncombrement(m_Hote, nullptr, true), mrCancel);
    EXPECT_EQ(m_Projet->GetEncombrement(), grille);
    EXPECT_FALSE(m_Projet->EstModifie());

    // The new project is given a grid but no building, so the refusal cannot be put down to a
    // missing grid. No window is scripted for this call.
    NouveauProjet(ANALYSE_OCTAVE, 7, false);
    m_Projet->SetEncombrement(Grille({10}, {5}, {4}));
    m_Projet->SetModifie(false);
    EXPECT_EQ(OuvrirDefinitionZoneEncombrement(m_Hote, nullptr, false), mrCancel);
    EXPECT_FALSE(m_Projet->EstModifie());
    Script().VerifierScriptEpuise();
}

// Planes typed with Tab go down their grid, from the first plane: the "0" above them, where Tab
// and the arrows used to stop, is the grid's title. The zone grid's titles are its headers.
TEST_F(ZoneEncombrementTest, PlansTapesAvecTabDeHautEnBas_Lisible) {
    const auto g = Grille({2, 5, 10}, {2, 5}, {2, 4});
    using Limites = const std::vector<double>& (CEncombrementAcoustique::*)() const;
    // `tapes` holds the texts typed from row 1 down, and `plans` what the grid must then show. The
    // last plane is left alone: typing 3 and 7 over {2, 5, 10} gives 3, 7, 10.
    struct Cas {
        const char* nom;
        int axe;
        std::vector<std::string> tapes, plans;
        Limites limites;
    };
    const Cas cas[] = {
        {"x", D::kAxeX, {"3", "7"}, {"3", "7", "10"}, &CEncombrementAcoustique::GetLimitesX},
        {"y", D::kAxeY, {"1"}, {"1", "5"}, &CEncombrementAcoustique::GetLimitesY},
        {"z", D::kAxeZ, {"3"}, {"3", "4"}, &CEncombrementAcoustique::GetLimitesZ},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        D& d = Dialogue(g.get());
        QTableWidget* grille = d.Grille(c.axe);
        EXPECT_EQ(LignesFixes(*grille), 1);
        EXPECT_EQ(ColonnesFixes(*grille), 0);
        EXPECT_EQ(DepuisQ(grille->model()->headerData(0, Qt::Horizontal).toString()), "0");
        EXPECT_TRUE(grille->verticalHeader()->isHidden());
        ASSERT_EQ(grille->currentRow(), 1);
        // Row 0 is a title, so Up from the first plane has nowhere to go.
        CHarnaisFenetre::ToucheGrille(*grille, Qt::Key_Up);
        EXPECT_EQ(grille->currentRow(), 1);
        // Each value is checked against the neighbours as they stand when Tab is pressed: 3 must
        // be below the old 5, then 7 must lie between the new 3 and 10. Two values bring the
        // cursor from row 1 to row 3.
        CHarnaisFenetre::TaperAvecTab(*grille, c.tapes);
        EXPECT_EQ(grille->currentRow(), int(c.plans.size()));
        for (size_t i = 0; i < c.plans.size(); ++i) EXPECT_EQ(TextePlan(d, c.axe, int(i) + 1), c.plans[i]) << i;
        d.ButtonOKClick();
        EXPECT_EQ(Montres(), std::vector<std::string>{});
        ASSERT_EQ(d.ModalResult(), mrOk);
        // The parentheses are needed because a call binds tighter than the .* operator.
        const std::vector<double>& limites = ((*d.Encombrement).*c.limites)();
        ASSERT_EQ(limites.size(), c.plans.size());
        for (size_t i = 0; i < c.plans.size(); ++i) EXPECT_EQ(FloatToStr(limites[i]), c.plans[i]) << i;
    }
    D& d = Dialogue(g.get());
    EXPECT_EQ(LignesFixes(*d.PlanXY), 1);
    EXPECT_EQ(ColonnesFixes(*d.PlanXY), 1);
    EXPECT_EQ(DepuisQ(d.PlanXY->model()->headerData(2, Qt::Horizontal).toString()), "2 < x < 5");
    EXPECT_EQ(DepuisQ(d.PlanXY->model()->headerData(2, Qt::Vertical).toString()), "2 < y < 5");
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(d), std::vector<std::string>{});
    // The grids lie whole in their group, and the group in the window, whatever the text size.
    QWidget* groupe = d.GroupBoxDefinitionPlans;
    // The table's corner is mapped to the group's coordinates, so that both rectangles are
    // compared in the same frame. This `g` hides the grid of the same name.
    for (QTableWidget* g : {d.GridX, d.GridY, d.GridZ, d.PlanXY})
        EXPECT_TRUE(groupe->contentsRect().contains(QRect(g->mapTo(groupe, QPoint(0, 0)), g->size())))
            << DepuisQ(g->objectName());
    EXPECT_TRUE(d.rect().contains(groupe->geometry()));
    EXPECT_FALSE(CHarnaisFenetre::Capturer(d, "DefinitionZoneEncombrement").empty());
}

// A plane refused as Tab leaves its cell keeps the cursor on it: the check ran only at OK, as
// the cell's editor stored the text and moved on before the window saw the key.
TEST_F(ZoneEncombrementTest, UnPlanRefuseATabGardeLeCurseur) {
    const auto g = Grille({2, 5, 10}, {5}, {4});
    D& d = Dialogue(g.get());
    ASSERT_EQ(d.GridX->currentRow(), 1);
    // 6 in row 1 would pass the 5 in row 2, so the planes would no longer increase.
    CHarnaisFenetre::TaperAvecTab(*d.GridX, {"6"});
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_409")});
    EXPECT_EQ(d.GridX->currentRow(), 1);
}

TEST_F(ZoneEncombrementTest, PasPlusDeCentVingtCinqZones) {
    // 5 x 5 x 4 makes 100 zones. One more plane in z brings 5 x 5 x 5 = 125, the limit itself,
    // which is accepted. After that, one more plane on any axis would give 150.
    const auto g = Grille({2, 4, 6, 8, 10}, {1, 2, 3, 4, 5}, {1, 2, 3, 4});
    D& d = Dialogue(g.get());
    d.GridZ->setCurrentCell(2, 0);
    d.PopupInsererZClick();
    EXPECT_TRUE(Montres().empty());
    EXPECT_EQ(d.Zones.GetNbZonesZ(), 5);
    EXPECT_EQ(d.TabZ->count(), 5);
    // The tab of a zone bounded by a plane with no value yet shows a question mark instead of its
    // limits.
    EXPECT_EQ(DepuisQ(d.TabZ->tabText(1)), "z=?");
    // The inserted plane is filled with a value between its neighbours 1 and 2, so that an
    // unfinished row does not get in the way of the refusals tested next.
    Plan(d, D::kAxeZ, 2, "1.5");
    const struct {
        int axe;
        const char* cle;
    } cas[] = {{D::kAxeX, "MSG_ERR_401"}, {D::kAxeY, "MSG_ERR_402"}, {D::kAxeZ, "MSG_ERR_403"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cle);
        d.Grille(c.axe)->setCurrentCell(1, 0);
        if (c.axe == D::kAxeX) d.PopupInsererXClick();
        if (c.axe == D::kAxeY) d.PopupInsererYClick();
        if (c.axe == D::kAxeZ) d.PopupInsererZClick();
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte(c.cle)});
        EXPECT_EQ(d.Zones.GetNbZonesX() * d.Zones.GetNbZonesY() * d.Zones.GetNbZonesZ(), 125);
    }
}

TEST_F(ZoneEncombrementTest, LesPlansSontVerifiesAxeParAxe) {
    const auto g = Grille({2, 5, 10}, {2, 5}, {2, 4});
    const std::string s(1, SeparateurDecimal());
    // A null `cle` means that the plane must be accepted; otherwise it names the one message
    // expected.
    struct Cas {
        const char* nom;
        int axe, ligne;
        std::string texte;
        const char* cle;
    };
    // Planes must increase strictly from above 0, so equality with a neighbour is refused as well:
    // 2 in row 2 under the 2 of row 1, or 5 in row 1 of y above the final 5. Each axis has one
    // message for a text that is not a number and another for a value out of order.
    const Cas cas[] = {
        {"x pas un reel", D::kAxeX, 1, "a", "MSG_ERR_407"},
        {"x nul", D::kAxeX, 1, "0", "MSG_ERR_409"},
        {"x negatif", D::kAxeX, 1, "-1", "MSG_ERR_409"},
        {"x egal au voisin", D::kAxeX, 2, "2", "MSG_ERR_409"},
        {"x au-dessus du voisin", D::kAxeX, 1, "6", "MSG_ERR_409"},
        {"y pas un reel", D::kAxeY, 1, "", "MSG_ERR_410"},
        {"y au bord", D::kAxeY, 1, "5", "MSG_ERR_412"},
        {"z pas un reel", D::kAxeZ, 1, "z", "MSG_ERR_413"},
        {"z nul", D::kAxeZ, 1, "0", "MSG_ERR_415"},
        {"x valable", D::kAxeX, 1, "1" + s + "5", nullptr},
        {"derniere ligne forcee", D::kAxeX, 3, "3", nullptr},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        D& d = Dialogue(g.get());
        Plan(d, c.axe, c.ligne, c.texte);
        EXPECT_EQ(d.VerifierPlan(c.axe), c.cle ? -1 : 1);
        EXPECT_EQ(Montres(), c.cle ? std::vector<std::string>{Texte(c.cle)} : std::vector<std::string>{});
        // Every way out of the row is refused alike.
        EXPECT_EQ(d.GridKeyDown(c.axe, Qt::Key_Down), c.cle == nullptr);
        // The target is always a different row from the current one: 2 when leaving row 1,
        // otherwise 1.
        EXPECT_EQ(d.GridSelectCell(c.axe, c.ligne == 1 ? 2 : 1), c.cle == nullptr);
        EXPECT_EQ(d.GridExit(c.axe), c.cle == nullptr);
        // A key that does not leave the row is let through even when its text is invalid, or the
        // user could not correct it.
        EXPECT_TRUE(d.GridKeyDown(c.axe, Qt::Key_A));
        // Drops the messages raised by the refused exits above.
        Montres();
        // The last plane is the building's edge: the 3 typed there is replaced by 10 instead of
        // being refused. The grid is then equal to the original, which is why OK ends in Cancel
        // for this case.
        if (c.ligne == 3) {
            EXPECT_EQ(TextePlan(d, c.axe, 3), "10");
        }
        // OK checks the current row too, and stores nothing then.
        d.ButtonOKClick();
        // An unchanged grid closes with Cancel.
        EXPECT_EQ(d.ModalResult(), c.cle ? mrNone : c.ligne == 3 ? mrCancel : mrOk);
        Montres();
    }
    // The last plane cannot be deleted.
    D& d = Dialogue(g.get());
    // The last row of each grid is the building's edge. The three refusals pile up and are read
    // once after the loop, in axis order.
    for (int axe : {D::kAxeX, D::kAxeY, D::kAxeZ}) {
        d.Grille(axe)->setCurrentCell(d.Grille(axe)->rowCount() - 1, 0);
        if (axe == D::kAxeX) d.PopupSupprimerXClick();
        if (axe == D::kAxeY) d.PopupSupprimerYClick();
        if (axe == D::kAxeZ) d.PopupSupprimerZClick();
    }
    EXPECT_EQ(Montres(), (std::vector<std::string>{Texte("MSG_ERR_404"), Texte("MSG_ERR_405"), Texte("MSG_ERR_406")}));
    EXPECT_EQ(d.Zones.GetNbZonesX(), 3);
}

TEST_F(ZoneEncombrementTest, SupprimerEtInsererGardentLesProprietesAuDessus) {
    const auto g = Grille({2, 5, 10}, {5}, {4});
    D& d = Dialogue(g.get());
    // Deleting plane 1: [0, 5] keeps the zone that lay between 2 and 5.
    d.GridX->setCurrentCell(1, 0);
    d.PopupSupprimerXClick();
    ASSERT_EQ(d.Zones.GetNbZonesX(), 2);
    // The zones started as 100, 200, 300. Removing the plane at 2 drops the zone below it, so 200
    // now covers 0 to 5 and 300 moves to index 1.
    EXPECT_EQ(Frequence(d, 0, 0, 0), 200);
    EXPECT_EQ(Frequence(d, 1, 0, 0), 300);
    EXPECT_EQ(d.PlanXY->columnCount(), 3);
    EXPECT_EQ(Cellule(d, 1, 0), "0 < x < 5");
    // Inserting before row 1: the lower part is a new undefined zone.
    d.GridX->setCurrentCell(1, 0);
    d.PopupInsererXClick();
    ASSERT_EQ(d.Zones.GetNbZonesX(), 3);
    // The new zone takes index 0, and the 200 moves up to index 1.
    EXPECT_FALSE(d.Zones.GetZone(0, 0, 0).EstDefinie());
    EXPECT_EQ(Frequence(d, 1, 0, 0), 200);
    EXPECT_EQ(Cellule(d, 1, 1), Texte("LIB_Indef"));
    EXPECT_EQ(TextePlan(d, D::kAxeX, 1), "");
    Plan(d, D::kAxeX, 1, "1");
    d.ButtonOKClick();
    // The plane at 1 is valid, since it lies between 0 and 5. What stops OK is the zone below it,
    // still undefined.
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_419")});
}

TEST_F(ZoneEncombrementTest, ProprietesCopierEtColler) {
    const auto g = Grille({2, 4, 6, 10}, {2, 5}, {2, 4});
    D& d = Dialogue(g.get());
    // Different defined zones; then an undefined one among them.
    Selectionner(d, 1, 1, 2, 1);
    // The two selected zones hold 100 and 200, so there is no common set of properties to show.
    d.PlanXYProprietesClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_417")});
    // A newly built zone is undefined, and this gets a message of its own, distinct from the one
    // for differing values.
    d.Zones.GetZone(1, 0, 0) = CProprietesZone(7);
    d.PlanXYProprietesClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_418")});
    // A uniform selection opens the window in view mode, outlined meanwhile.
    const size_t avant = Contours();
    size_t pendant = 0;
    Script().AjouterModal([&pendant](QDialog& q) {
        auto& f = dynamic_cast<TDefinitionParametresEncombrementOctave&>(q);
        pendant = Contours();
        f.show();
        EXPECT_FALSE(f.ModeEdition);
        EXPECT_EQ(f.FrequenceDiffusion->text(), QStringLiteral("100"));
        f.close();
        return int(mrCancel);
    });
    Selectionner(d, 1, 1, 1, 1);
    d.PlanXYProprietesClick();
    EXPECT_EQ(pendant, avant + 4);
    EXPECT_EQ(Contours(), avant);

    // Copy columns 1-2 of row 1 on level 0: outlined until the paste.
    d.Zones.GetZone(1, 0, 0) = g->GetMatrice().GetZone(1, 0, 0);
    Selectionner(d, 1, 1, 2, 1);
    d.PlanXYCopierClick();
    EXPECT_TRUE(d.PlanXYColler->isEnabled());
    EXPECT_EQ(Contours(), avant + 8);
    // The destination is 2 x 2 while the copy is 2 x 1, so the paste is refused. The copy survives
    // the refusal and is used below.
    Selectionner(d, 1, 1, 2, 2);
    d.PlanXYCollerClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_416")});
    // Onto an overlapping destination shifted right: the rectangle as it stood.
    Selectionner(d, 2, 1, 3, 1);
    // Columns 1-2 go onto 2-3, so column 2 is both source and destination. Pasting zone by zone
    // without first setting the source aside would carry 100 into both columns; the expected
    // result is 100, then 200.
    d.PlanXYCollerClick();
    EXPECT_EQ(Frequence(d, 1, 0, 0), 100);
    EXPECT_EQ(Frequence(d, 2, 0, 0), 200);
    EXPECT_EQ(Contours(), avant);
    // Onto another level.
    d.TabZ->setCurrentIndex(1);
    Selectionner(d, 3, 2, 4, 2);
    // The copy stays usable after a paste, though its outline is gone. It remembers the rectangle,
    // not the values: the source is read again now, and its column 2 has meanwhile become 100.
    d.PlanXYCollerClick();
    EXPECT_EQ(Frequence(d, 2, 1, 1), 100);
    EXPECT_EQ(Frequence(d, 3, 1, 1), 100);   // column 2 of level 0 was pasted over with column 1
    // A plane inserted or deleted forgets the copy.
    d.GridY->setCurrentCell(1, 0);
    d.PopupInsererYClick();
    EXPECT_FALSE(d.PlanXYColler->isEnabled());
    // After the insertion, this zone is the former (0, 1, 1), holding 111. Pasting without a copy
    // must leave it alone and show no message.
    const double avantCollage = Frequence(d, 0, 2, 1);
    Selectionner(d, 1, 3, 2, 3);
    d.PlanXYCollerClick();
    EXPECT_EQ(Frequence(d, 0, 2, 1), avantCollage);
    EXPECT_TRUE(Montres().empty());

    // Closing removes every outline.
    d.PlanXYCopierClick();
    EXPECT_GT(Contours(), avant);
    d.close();
    EXPECT_EQ(Contours(), avant);
    Script().VerifierScriptEpuise();
}

TEST_F(ZoneEncombrementTest, LaBulleDecritLaZone) {
    const auto g = Grille({5, 10}, {5}, {4});
    D& d = Dialogue(g.get());
    d.Zones.GetZone(1, 0, 0) = CProprietesZone(7);
    // One line for the frequency and one for each of the seven octave bands, the last being 8000.
    const QStringList lignes = d.TexteBulle(1, 1).split(QLatin1Char('\n'));
    ASSERT_EQ(lignes.size(), 8);
    EXPECT_EQ(DepuisQ(lignes[0]), Texte("LIB_FreqDiffus", std::string("100")));
    EXPECT_EQ(DepuisQ(lignes[7]), Texte("LIB_FreqCoef", std::string("8000"), FloatToStr(0.5)));
    // An undefined zone is described by that single word, with no values. Row 0 and column 0 are
    // titles and give no hint at all.
    EXPECT_EQ(DepuisQ(d.TexteBulle(2, 1)), Texte("LIB_Indef"));
    EXPECT_TRUE(d.TexteBulle(0, 1).isEmpty());
    EXPECT_TRUE(d.TexteBulle(1, 0).isEmpty());
}

TEST_F(ZoneEncombrementTest, UnPlanLaisseAuDessusDuBatimentEstRefuse) {
    // The building was made smaller after the grid was laid out.
    const auto g = Grille({8, 12}, {5}, {4});
    // With the building now 6 wide, both x planes, 8 and 12, lie beyond it.
    m_Projet->SetBatiment(std::make_unique<CBatimentCubique>(6, 5, 4));
    D& d = Dialogue(g.get());
    // The current row is put on a valid y plane, so the x message shows that OK checks the other
    // axes too, not just the row being edited.
    d.GridY->setCurrentCell(1, 0);
    d.ButtonOKClick();
    EXPECT_EQ(d.ModalResult(), mrNone);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_409")});
    EXPECT_TRUE(d.Encombrement->EstEgal(*g));
}

TEST_F(ZoneEncombrementTest, CaptureTroisParDeuxParDeux) {
    const auto g = Grille({3, 7, 10}, {2, 5}, {2, 4});
    D& d = Dialogue(g.get());
    d.Zones.GetZone(0, 1, 1) = CProprietesZone(7);
    d.Zones.GetZone(2, 0, 1) = CProprietesZone(7);
    d.TabZ->setCurrentIndex(1);
    // Zone (0, 1, 1) appears at column 1, row 2, once the second level is selected, because the
    // table shows one z level at a time.
    EXPECT_EQ(Cellule(d, 1, 2), Texte("LIB_Indef"));
    EXPECT_EQ(Cellule(d, 2, 2), Texte("LIB_Defini"));
    EXPECT_EQ(DepuisQ(d.TabZ->tabText(1)), "2 < z < 4");
    EXPECT_FALSE(CHarnaisFenetre::Capturer(d, "ZoneEncombrement_3x2x2").empty());
}

// Runs the same fixture on an analysis by cases, with three cases, so zones carry three values
// instead of seven.
class ZoneEncombrementCasTest : public ZoneEncombrementTest {
protected:
    ZoneEncombrementCasTest() : ZoneEncombrementTest(ANALYSE_CAS, 3) {}
};

TEST_F(ZoneEncombrementCasTest, LesCasSeDefinissentEtSeDecrivent) {
    D& d = Dialogue();
    Selectionner(d, 1, 1, 1, 1);
    ScripterDefinition("250", "0.25");
    d.PlanXYDefinirClick();
    ASSERT_EQ(d.Zones.GetZone(0, 0, 0).GetNbValeurs(), 3);
    const QStringList lignes = d.TexteBulle(1, 1).split(QLatin1Char('\n'));
    // The frequency line and one line per case. Cases are numbered from 1 in the text, so the last
    // line names case 3.
    ASSERT_EQ(lignes.size(), 4);
    EXPECT_EQ(DepuisQ(lignes[3]), Texte("LIB_CasCoef", 3, FloatToStr(0.25)));
    d.ButtonOKClick();
    EXPECT_EQ(d.ModalResult(), mrOk);
    Script().VerifierScriptEpuise();
}

}  // namespace
