// The profile dialogs and their chooser, driven offscreen on the floor of a 10 x 10 x 4 building:
// the polyline grid and its drawing, the checks of the three shapes in their order, the new and
// edited profiles, and the chooser that comes back when a shape dialog is cancelled.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "core/CLangue.h"
#include "model/groupes/CGroupeProfileCercle.h"
#include "model/groupes/CGroupeProfileCourbe.h"
#include "platform/Nombres.h"
#include "ui/architecture/TDefinitionArchitectureProfile.h"
#include "ui/architecture/TDefinitionProfileCercle.h"
#include "ui/architecture/TDefinitionProfileLigneCourbe.h"
#include "ui/commun/ModeVue.h"
#include "PlacesSurPlanTest.h"

namespace {

// Drives the polyline, circle and arc profile dialogs, and the chooser in front of them, against a
// real project, then checks the messages shown and the groups stored. A typical test places a
// dialog on the floor, fills its fields, scripts the plane-type window or the yes/no answer, and
// clicks OK. Answers must be scripted before the click that needs them, since the click runs the
// modal window to its end. The base class holds one dialog at a time: a further Place destroys the
// previous one, so a reference to a dialog is good only until then. Montres() gives the messages
// since its last call, so expectations cover one step.
class ProfilesTest : public PlacesSurPlanTest {
protected:
    // Rows of the grid, "" for an empty cell; the grid gets exactly these rows.
    static void Lignes(TDefinitionProfileLigneCourbe& d, std::vector<std::pair<const char*, const char*>> lignes) {
        // The rows must exist before the items are set, because setItem ignores a cell outside the
        // table. The table owns the items and deletes those they replace.
        d.TableauPoint->setRowCount(static_cast<int>(lignes.size()));
        for (int i = 0; i < static_cast<int>(lignes.size()); ++i) {
            d.TableauPoint->setItem(i, 0, new QTableWidgetItem(QString::fromUtf8(lignes[i].first)));
            d.TableauPoint->setItem(i, 1, new QTableWidgetItem(QString::fromUtf8(lignes[i].second)));
        }
    }
    // A polyline of the project, built through the dialog, with the type p.
    void AjouterPolyligne(CProprieteAcoustique* p) {
        auto& d = Place<TDefinitionProfileLigneCourbe>();
        // The trailing empty row is the one the grid keeps for typing and does not count as a
        // point: this polyline has two points, as PolyligneEditee checks.
        Lignes(d, {{"1", "1"}, {"3", "1"}, {"", ""}});
        d.H->setText("2");
        // Scripts the answer of the plane-type window that the next line opens; m_Recu keeps what
        // that window was given.
        TypesDePlans(m_Recu, {p});
        d.ButtonTypeDePlanClick();
        // A failed ASSERT leaves this helper only, not the test that called it, so callers still
        // have to check the group they fetch.
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
        ASSERT_EQ(m_Projet->GetNbGroupes(), 1);
        // Drops whatever was shown here, so that the caller's next Montres() holds its own
        // messages alone.
        Montres();
    }
    QRgb Pixel(const TDefinitionProfileLigneCourbe& d, int x, int y) const { return d.Dessin().pixel(x, y); }
};

TEST_F(ProfilesTest, PolyligneRefuseDansLOrdre) {
    CProprieteAcoustique* p = AjouterPropriete("p");
    // One refused entry: `type` false leaves the dialog without a plane type, and `cle` is the key
    // of the single message expected.
    struct Cas {
        const char* nom;
        const char* hauteur;
        std::vector<std::pair<const char*, const char*>> lignes;
        bool type;
        const char* cle;
    };
    // Every row breaks one rule and is otherwise valid. One trailing empty row is tolerated, so
    // {1,1} plus an empty row is a single point and too few; with two empty rows at the end, the
    // first counts as a point with unreadable cells. In the last row x = 30 lies beyond the 10
    // long floor.
    const Cas cas[] = {
        {"hauteur vide", "", {{"1", "1"}, {"2", "1"}}, true, "MSG_ERR_183"},
        {"hauteur nulle", "0", {{"1", "1"}, {"2", "1"}}, true, "MSG_ERR_184"},
        {"une ligne et la ligne vide", "2", {{"1", "1"}, {"", ""}}, true, "MSG_ERR_185"},
        {"deux lignes vides a la fin", "2", {{"1", "1"}, {"2", "1"}, {"", ""}, {"", ""}}, true, "MSG_ERR_186"},
        {"cellule collee qui n'est pas un nombre", "2", {{"1", "1"}, {"abc", "1"}}, true, "MSG_ERR_186"},
        {"sans type", "2", {{"1", "1"}, {"2", "1"}}, false, "MSG_ERR_187"},
        {"nouveau profile hors du batiment", "2", {{"1", "1"}, {"30", "1"}}, true, "MSG_ERR_188"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        auto& d = Place<TDefinitionProfileLigneCourbe>();
        Lignes(d, c.lignes);
        d.H->setText(c.hauteur);
        if (c.type) {
            TypesDePlans(m_Recu, {p});
            d.ButtonTypeDePlanClick();
            EXPECT_EQ(m_Recu.Lignes, Noms{Texte("LIB_FaceActive")});
        }
        // A new dialog opens with OK disabled, and the case without a type never goes through the
        // type window, so OK is forced on to reach the checks.
        d.ButtonOK->setEnabled(true);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
        EXPECT_EQ(Montres(), Noms{Texte(c.cle)});
        // A refusal must leave the dialog open and the project empty, which also keeps the cases
        // independent of one another.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(m_Projet->GetNbGroupes(), 0);
    }
}

TEST_F(ProfilesTest, SaisieDesCellules) {
    auto& d = Place<TDefinitionProfileLigneCourbe>();
    EXPECT_EQ(d.HelpContext(), kAideDefinitionProfileLigneCourbe);
    EXPECT_FALSE(d.ButtonOK->isEnabled());
    EXPECT_FALSE(d.CheckInverseOrientation->isVisible());
    EXPECT_EQ(CHarnaisFenetre::TextesManquants(d), Noms{});
    // The handler takes the key by reference and may rewrite it, hence the fresh value before each
    // call; its result tells whether the key is accepted.
    QString touche = "-";
    EXPECT_FALSE(d.TableauPointKeyPress("", touche));
    touche = "-";
    EXPECT_FALSE(d.TableauPointKeyPress("1", touche)) << "a minus never passes";
    // The decimal separator is shared by the whole process, so it is saved here and put back
    // below; the EXPECTs between do not leave the test, so the restoration is reached.
    const char separateur = SeparateurDecimal();
    DefinirSeparateurDecimal(',');
    touche = ".";
    EXPECT_TRUE(d.TableauPointKeyPress("1", touche));
    EXPECT_EQ(touche, ",");
    DefinirSeparateurDecimal(separateur);

    // Filling the last row adds an empty one.
    Lignes(d, {{"1", "1"}});
    d.TableauPoint->setCurrentCell(0, 1);
    d.TableauPointKeyUp();
    EXPECT_EQ(d.TableauPoint->rowCount(), 2);

    // Leaving an incomplete middle row brings the current row back.
    Lignes(d, {{"1", "1"}, {"2", ""}, {"3", "1"}, {"", ""}});
    d.TableauPoint->setCurrentCell(1, 1);
    // The first click records row 1 as the current row. The second, made from row 2, finds that
    // row 1 has an x but no y and moves the selection back to it.
    d.FormClick();
    EXPECT_EQ(d.LigneCourante, 1);
    d.TableauPoint->setCurrentCell(2, 0);
    d.FormClick();
    EXPECT_EQ(d.TableauPoint->currentRow(), 1);

    // "Insérer après" on row 1 of three complete rows: an empty row 2, made current by painting.
    Lignes(d, {{"1", "1"}, {"2", "1"}, {"3", "1"}, {"", ""}});
    d.TableauPoint->setCurrentCell(1, 0);
    // The grid goes from 4 to 5 rows and the row holding 3 moves from index 2 to 3. The selection
    // stays on row 1 until the new row is drawn, so the draw handler is called by hand below.
    d.InsererClick();
    ASSERT_EQ(d.TableauPoint->rowCount(), 5);
    EXPECT_TRUE(d.TableauPoint->item(2, 0)->text().isEmpty());
    EXPECT_EQ(d.TableauPoint->item(3, 0)->text(), "3");
    EXPECT_EQ(d.TableauPoint->currentRow(), 1);
    d.TableauPointDrawCell(2, 0);
    EXPECT_EQ(d.TableauPoint->currentRow(), 2);

    // "Supprimer" removes the current row; on a single row it empties it.
    d.SupprimerClick();
    EXPECT_EQ(d.TableauPoint->rowCount(), 4);
    EXPECT_EQ(d.TableauPoint->item(2, 0)->text(), "3");
    Lignes(d, {{"1", "1"}});
    d.TableauPoint->setCurrentCell(0, 0);
    d.SupprimerClick();
    ASSERT_EQ(d.TableauPoint->rowCount(), 1);
    EXPECT_TRUE(d.TableauPoint->item(0, 0)->text().isEmpty());
}

TEST_F(ProfilesTest, DessinALEchelle) {
    auto& d = Place<TDefinitionProfileLigneCourbe>();
    // The lengths are set by hand to fix the scale. Both axes are divided by the longer one, 10,
    // which keeps y = 5 at mid-height although LongueurY is 5.
    d.LongueurX = 10;
    d.LongueurY = 5;
    QRect r;
    // setCoords takes inclusive corners, so the drawing spans 270 pixels across and 265 up. For
    // (5, 5), x is 10 + 270 * 5 / 10 = 145 and y is 275 - 265 * 5 / 10 = 142.5, which lands on
    // 143.
    r.setCoords(10, 10, 280, 275);
    EXPECT_EQ(d.ConvertirEnPixels(5, 5, r), QPoint(145, 143));
    EXPECT_EQ(d.ConvertirEnPixels(10, 5, r), QPoint(280, 143));

    // A first row without x starts the line at the origin.
    Lignes(d, {{"", "2"}, {"1", "1"}, {"3", "1"}, {"", ""}});
    d.TableauPointKeyUp();
    // The origin is the bottom left corner (10, 275), y growing upwards. The y of 2 in the first
    // row is not used, since its x is empty.
    EXPECT_EQ(Pixel(d, 10, 275), qRgb(0, 0, 0));
    // 10 + 27 = 37 across and 275 - 26.5 = 248.5, drawn at 249.
    EXPECT_EQ(Pixel(d, 37, 249), qRgb(0, 0, 0)) << "(1, 1)";
    EXPECT_EQ(Pixel(d, 100, 200), qRgb(192, 192, 192));
    m_Harnais.Capturer(d, "profile_ligne_courbe");

    // Without lengths there is no scale: nothing but the background.
    d.LongueurX = d.LongueurY = 0;
    d.TableauPointKeyUp();
    // The same pixel was black before, so the redraw also clears the former line.
    EXPECT_EQ(Pixel(d, 10, 275), qRgb(192, 192, 192));
}

TEST_F(ProfilesTest, PolyligneEditee) {
    CProprieteAcoustique* p = AjouterPropriete("p");
    CProprieteAcoustique* q = AjouterPropriete("q");
    AjouterPolyligne(p);
    auto* profil = dynamic_cast<CGroupeProfileCourbe*>(m_Projet->GetGroupe(0));
    ASSERT_NE(profil, nullptr);
    EXPECT_EQ(profil->GetNombrePoints(), 2);
    EXPECT_EQ(profil->Facette(0)->GetProprieteAcoustique(0), p);

    // OK without change: no question, the project not modified.
    m_Projet->SetModifie(false);
    auto& d = Place<TDefinitionProfileLigneCourbe>(0);
    EXPECT_TRUE(d.ButtonOK->isEnabled());
    EXPECT_EQ(d.H->text(), "2");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_TRUE(Montres().empty());
    EXPECT_FALSE(m_Projet->EstModifie());
    EXPECT_EQ(d.result(), mrOk);

    // Only the type changed: the question; No keeps the old profile and closes with OK.
    auto& e = Place<TDefinitionProfileLigneCourbe>(0);
    TypesDePlans(m_Recu, {q});
    e.ButtonTypeDePlanClick();
    Script().AjouterReponse(IDNO);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_QUES_014")});
    // The same pointer shows that the profile was kept, not rebuilt with equal values.
    EXPECT_EQ(m_Projet->GetGroupe(0), profil);
    EXPECT_EQ(e.result(), mrOk);

    // Yes replaces it, with the new type.
    auto& f = Place<TDefinitionProfileLigneCourbe>(0);
    // The answer No discarded q along with the previous dialog, so the type has to be chosen
    // again.
    TypesDePlans(m_Recu, {q});
    f.ButtonTypeDePlanClick();
    Script().AjouterReponse(IDYES);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    // Fetched again because the replacement is another object; `profil` must not be used from here
    // on.
    auto* nouveau = dynamic_cast<CGroupeProfile*>(m_Projet->GetGroupe(0));
    ASSERT_NE(nouveau, nullptr);
    EXPECT_EQ(nouveau->Facette(0)->GetProprieteAcoustique(0), q);
}

TEST_F(ProfilesTest, CercleEtArcVerifies) {
    // This arc dialog lasts only until the next Place, which puts the circle dialog in its stead.
    EXPECT_EQ(CHarnaisFenetre::TextesManquants(Place<TDefinitionProfileArcDeCercle>()), Noms{});
    auto& d = Place<TDefinitionProfileCercle>();
    EXPECT_EQ(d.HelpContext(), kAideDefinitionProfileCercle);
    EXPECT_EQ(d.Facettes->currentText(), "10");
    for (QLineEdit* champ : {d.X, d.Y, d.R, d.H}) EXPECT_TRUE(champ->text().isEmpty());
    EXPECT_EQ(d.LabelXMAXI->text(), "10.000");
    EXPECT_EQ(CHarnaisFenetre::TextesManquants(d), Noms{});
    struct Cas {
        const char *nom, *x, *y, *r, *h, *facettes, *cle;
    };
    // A null key means the entry is accepted. x must exceed the radius (1 against 1 is refused, 2
    // passes), while y may equal it, as y = 1 with radius 1 passes. The smallest radius is 0.25,
    // itself allowed. The facet count must be a whole number above zero, and 10001 is over its
    // limit.
    const Cas cas[] = {
        {"x vide", "", "1", "1", "1", "10", "MSG_ERR_168"},
        {"x egal au rayon", "1", "1", "1", "1", "10", "MSG_ERR_174"},
        {"x = 2 passe", "2", "1", "1", "1", "10", nullptr},
        {"rayon 0.24", "2", "1", "0.24", "1", "10", "MSG_ERR_172"},
        {"rayon 0.25 passe", "2", "1", "0.25", "1", "10", nullptr},
        {"y sous le rayon", "2", "0.5", "1", "1", "10", "MSG_ERR_175"},
        {"hauteur nulle", "2", "1", "1", "0", "10", "MSG_ERR_173"},
        {"zero facette", "2", "1", "1", "1", "0", "MSG_ERR_PROFILE_FACETTES"},
        {"facettes non entieres", "2", "1", "1", "1", "2.5", "MSG_ERR_PROFILE_FACETTES"},
        {"trop de facettes", "2", "1", "1", "1", "10001", "MSG_ERR_PROFILE_FACETTES"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        d.X->setText(c.x);
        d.Y->setText(c.y);
        d.R->setText(c.r);
        d.H->setText(c.h);
        d.Facettes->setCurrentText(c.facettes);
        // VerifierSaisie is called directly, so no profile is made and one dialog serves all the
        // cases; all five fields are rewritten each time. It returns 1 for a valid entry even
        // though no plane type was chosen: that is checked on OK.
        EXPECT_EQ(d.VerifierSaisie(), c.cle ? -1 : 1);
        EXPECT_EQ(Montres(), c.cle ? Noms{Texte(c.cle)} : Noms{});
    }

    auto& a = Place<TDefinitionProfileArcDeCercle>();
    struct CasArc {
        const char* nom;
        const char* valeurs[7];
        const char* cle;
    };
    // The values follow the order of `champs` below: three points, then the height. In the first
    // case points 1 and 2 are 1.2 - 1 = 0.2 apart, which is the radius refused. Zero is accepted
    // as a coordinate, -0.1 is not.
    const CasArc arcs[] = {
        {"rayon 0.2", {"1", "1", "1.2", "1", "1", "3", "1"}, "MSG_ERR_157"},
        {"coordonnee negative", {"1", "1", "2", "1", "-0.1", "3", "1"}, "MSG_ERR_159"},
        {"coordonnee nulle", {"1", "1", "2", "1", "0", "3", "1"}, nullptr},
        {"point 3 sur point 2", {"1", "1", "2", "1", "2", "1", "1"}, "MSG_ERR_160"},
    };
    for (const CasArc& c : arcs) {
        SCOPED_TRACE(c.nom);
        QLineEdit* champs[] = {a.X1, a.Y1, a.X2, a.Y2, a.X3, a.Y3, a.H};
        for (int i = 0; i < 7; ++i) champs[i]->setText(c.valeurs[i]);
        EXPECT_EQ(a.VerifierSaisie(), c.cle ? -1 : 1);
        EXPECT_EQ(Montres(), c.cle ? Noms{Texte(c.cle)} : Noms{});
    }
}

TEST_F(ProfilesTest, CercleNouveauPuisFacettesChangees) {
    CProprieteAcoustique* p = AjouterPropriete("p");
    auto& d = Place<TDefinitionProfileCercle>();
    d.X->setText("3");
    d.Y->setText("3");
    d.R->setText("1");
    d.H->setText("2");
    d.Facettes->setCurrentText("20");
    // Forced on because no type has been chosen yet; the refusal leaves the dialog open, and the
    // same one is completed below.
    d.ButtonOK->setEnabled(true);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_176")});
    const std::string modeNormal = "SetModeVues " + std::to_string(MODE_NORMAL);
    // The host logs its calls as text. A refused OK must not end the placing mode; the accepted
    // one ends it exactly once.
    EXPECT_EQ(m_Hote.Compte(modeNormal), 0);
    TypesDePlans(m_Recu, {p});
    d.ButtonTypeDePlanClick();
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    ASSERT_EQ(m_Projet->GetNbGroupes(), 1);
    EXPECT_EQ(m_Projet->GetGroupe(0)->GetTypeEntite(), TYPE_GROUPE_PROFILE_CERCLE);
    EXPECT_EQ(m_Hote.Compte(modeNormal), 1) << "the placing mode ends";

    auto& e = Place<TDefinitionProfileCercle>(0);
    EXPECT_EQ(e.Facettes->currentText(), "20");
    e.Facettes->setCurrentText("12");
    Script().AjouterReponse(IDYES);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_QUES_014")}) << "the profile question, not the plane-type one";
    auto* cercle = dynamic_cast<CGroupeProfileCercle*>(m_Projet->GetGroupe(0));
    ASSERT_NE(cercle, nullptr);
    EXPECT_EQ(cercle->GetNombreFacettes(), 12);
    // Only the facet count was edited, so the rebuilt profile must carry over the type of the old
    // one.
    EXPECT_EQ(cercle->Facette(0)->GetProprieteAcoustique(0), p);
}

TEST_F(ProfilesTest, ChoixRevientApresAnnulation) {
    // The chooser lives on the stack for the whole test because the scripted steps below capture
    // it by reference.
    TDefinitionArchitectureProfile choix(m_Hote);
    choix.Placement = Sol();
    choix.show();
    EXPECT_EQ(CHarnaisFenetre::TextesManquants(choix), Noms{});
    choix.hide();
    int ouvertures = 0;
    // The chooser shown; the arc chosen; the arc dialog cancelled; the chooser back with the arc.
    Script().AjouterModal([&](QDialog&) {
        choix.show();
        EXPECT_EQ(choix.HelpContext(), kAideDefinitionArchitectureProfile);
        EXPECT_TRUE(choix.Cercle->isChecked());
        choix.ArcDeCercle->click();
        choix.ButtonOK->click();
        return choix.result();
    });
    Script().AjouterModal([&](QDialog& dialogue) {
        auto* arc = qobject_cast<TDefinitionProfileArcDeCercle*>(&dialogue);
        EXPECT_NE(arc, nullptr);
        // A failed EXPECT does not stop the step, so the pointer is tested before use.
        if (arc) {
            EXPECT_EQ(arc->PlanSupport, choix.Placement.PlanSupport);
            EXPECT_EQ(arc->LongueurX, choix.Placement.LongueurX);
            // -1 stands for a new profile; the chooser must also have handed its own placement on
            // to the arc dialog.
            EXPECT_EQ(arc->IndiceEdition(), -1);
        }
        ++ouvertures;
        return int(mrCancel);
    });
    Script().AjouterModal([&](QDialog& dialogue) {
        // The same chooser object returns, which is why the arc is still selected; cancelling it
        // this time ends the loop.
        EXPECT_EQ(&dialogue, &choix);
        EXPECT_TRUE(choix.ArcDeCercle->isChecked());
        EXPECT_FALSE(choix.Cercle->isChecked());
        return int(mrCancel);
    });
    EXPECT_EQ(Services().MontrerModal(choix), mrCancel);
    EXPECT_EQ(ouvertures, 1);
    EXPECT_EQ(m_Projet->GetNbGroupes(), 0);
}

}  // namespace
