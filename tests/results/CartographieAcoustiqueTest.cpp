// The acoustic map window over small projects whose cells carry levels set by the test: level
// rules, the source list, the plane, cut and framing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTreeWidget>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "charts/CLegendePalette.h"
#include "charts/CSerieBulles.h"
#include "charts/CSerieLignes.h"
#include "charts/OutilsGraphe.h"
#include "core/CLangue.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CNiveauxSources.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TableauTemporaire.h"
#include "platform/TexteQt.h"
#include "results/CartographieTest.h"
#include "results/NiveauxCelluleParCellule.h"
#include "results/acoustique/TResultatCartographieAcoustique.h"
#include "support/DossierTemporaire.h"
#include "support/HarnaisFenetre.h"
#include "support/ModeleTest.h"

namespace {

// The level rules, one cell of two sources (40 and 30 dB) under a background of 20 dB.
TEST_F(Cartographie, NiveauxDesCellules) {
    struct Cas {
        const char* nom;
        NatureCartographie nature;
        bool coche1, coche2;
        const char* att1;
        const char* globale;
        double fond;
        double affiche, brut;
        bool grise;
    };
    const double s = Somme({40, 30});
    const Cas cas[] = {
        {"both ticked", CARTO_CALCULEE, true, true, "0", "0", 20, s, s, false},
        {"global attenuation", CARTO_CALCULEE, true, true, "0", "3", 20, s - 3, s - 3, false},
        {"source attenuation", CARTO_CALCULEE, true, true, "5", "0", 20, Somme({35, 30}), Somme({35, 30}), false},
        {"none ticked, computed: raised to background", CARTO_CALCULEE, false, false, "0", "2", 20, 18, 18, false},
        {"none ticked, imported", CARTO_IMPORTEE, false, false, "0", "2", 20, -2, -2, false},
        {"none ticked, sum", CARTO_SOMME, false, false, "0", "0", 20, 0, 0, false},
        {"all below background: grey", CARTO_CALCULEE, true, true, "0", "1", 45, 44, s - 1, true},
        {"one ticked source below background: grey", CARTO_CALCULEE, false, true, "0", "0", 35, 35, 30, true},
        {"imported keeps the sum", CARTO_IMPORTEE, true, true, "0", "0", 45, s, s, false},
    };
    Sources(2);
    Cellule(5, 5, 1.2, {40, 30});
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        m_Projet->SetNatureCartographie(c.nature);
        auto& f = Ouvrir();
        for (double& b : f.BruitDeFond) b = c.fond;
        Cocher(f, 1, c.coche1);
        Cocher(f, 2, c.coche2);
        f.LigneSource(1)->setText(3, c.att1);
        f.EditAttenuation->setText(c.globale);
        f.CalculerNiveaux();
        ASSERT_EQ(f.NiveauxAffiches.size(), 1u);
        EXPECT_NEAR(f.NiveauxAffiches[0], c.affiche, 1e-4);
        EXPECT_NEAR(f.NiveauxBruts[0], c.brut, 1e-4);
        EXPECT_EQ(f.CellulesGrises[0], c.grise);
    }
}

// The sum over the ticked sources gives each cell, to the bit, what a walk cell by cell gives:
// cells reading the shared per-source table or a table of their own, in a volume, below the
// background, with some, all or no source ticked, in the list's order or another, attenuated.
// Cells of another cut are left out.
TEST_F(Cartographie, SommeDesSourcesCommeCelluleParCellule) {
    constexpr int kSources = 5, kCellules = 24;
    Sources(kSources);
    // Levels of a few dB, whose sums are small enough that another order of the additions shows
    // in the last bits of some cells' levels; a cell in three above the 20 dB background.
    auto niveau = [](int s, int b, int c) {
        return static_cast<float>(-12.37 + 1.37 * ((s * 13 + c * 7 + b * 3) % 11) + 0.013 * c + (c % 3 == 0 ? 30 : 0));
    };
    CDossierTemporaire dossier("carte");
    auto table = std::make_unique<CTableauTemporaire>();
    ASSERT_EQ(table->Creer(dossier.Texte()), 0);
    for (int s = 0; s < kSources; ++s)
        for (int b = 0; b < kBandes; ++b) {
            std::vector<float> bloc;
            for (int c = 0; c < kCellules; ++c) bloc.push_back(niveau(s, b, c));
            ASSERT_EQ(table->Ajouter(bloc), 0);
        }
    ASSERT_EQ(table->Terminer(), 0);
    const auto partages = std::make_shared<const CNiveauxSources>(kSources, kBandes, kCellules, std::move(table));
    std::vector<CCelluleAcoustique*> cellules;
    for (int c = 0; c < kCellules; ++c) {
        // Cells 0 and 1 in the volume below, 22 and 23 on another cut.
        const CPoint3D centre = c < 2 ? CPoint3D(0.5 + 0.5 * c, 0.5, 0.5) : CPoint3D(2.0 + 0.7 * c, 5, c >= 22 ? 3.0 : 0.5);
        cellules.push_back(Cellule(centre.x, centre.y, centre.z, {}));
        cellules.back()->SetNiveauxPartages(partages, c);
    }
    // Cell 3 changed after the read keeps a table of its own; cell 4's own levels lie at the
    // background or below.
    cellules[3]->SetNiveau(2, 7, 64.25f);
    for (int s = 0; s < kSources; ++s)
        for (int b = 0; b < kBandes; ++b) cellules[4]->SetNiveau(s, b, 15.0f + 1.25f * static_cast<float>(s));
    m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(VolumeBoite(CPoint3D(0, 0, 0), 2, 2, 2)));

    for (NatureCartographie nature : {CARTO_CALCULEE, CARTO_IMPORTEE, CARTO_SOMME}) {
        m_Projet->SetNatureCartographie(nature);
        auto& f = Ouvrir();
        ASSERT_EQ(f.CellulesCoupe.size(), 22u);
        if (nature == CARTO_CALCULEE) {
            EXPECT_EQ(f._CellulesNoiresSerie->NombreBulles(), 2);
            EXPECT_TRUE(f.CellulesGrises[4]);
        }
        SCOPED_TRACE(nature);
        {
            SCOPED_TRACE("all ticked, as opened");
            VerifierNiveauxCelluleParCellule(f, nature);
        }
        f.LigneSource(1)->setText(3, "4,5");
        f.LigneSource(4)->setText(3, "12,3");
        f.LigneSource(5)->setText(3, "2,05");
        f.EditAttenuation->setText("1,5");
        for (int bande : {7, 2}) {
            f.IndiceBande = bande;
            for (int cochees : {0b11111, 0b01010, 0b10000, 0}) {
                SCOPED_TRACE(testing::Message() << "band " << bande << ", ticked " << cochees);
                for (int n = 1; n <= kSources; ++n) Cocher(f, n, (cochees >> (n - 1)) & 1);
                f.CalculerNiveaux();
                VerifierNiveauxCelluleParCellule(f, nature);
            }
        }
        // Sorted by attenuation, the list adds the sources in another order.
        for (int n = 1; n <= kSources; ++n) Cocher(f, n, true);
        f.ListViewSourcesColumnClick(3);
        std::vector<int> ordre;
        std::vector<double> attenuations;
        f.LireSourcesSelectionnees(ordre, attenuations);
        ASSERT_EQ(ordre, (std::vector<int>{1, 2, 4, 0, 3}));
        f.CalculerNiveaux();
        VerifierNiveauxCelluleParCellule(f, nature);
    }
}

// Sources attenuated each by another amount, more of them than the sum keeps energy tables for,
// levels on the thousandths and off them: the same sums to the bit.
TEST_F(Cartographie, SommeAvecAttenuationsToutesDifferentes) {
    constexpr int kSources = 12;
    Sources(kSources);
    std::vector<double> niveaux;
    for (int s = 0; s < kSources; ++s) niveaux.push_back(s % 2 ? 41.237 + s : 38.1234567 + 0.5 * s);
    for (int c = 0; c < 6; ++c) Cellule(2.0 + c, 5, 0.5, niveaux);
    auto& f = Ouvrir();
    ASSERT_EQ(f.CellulesCoupe.size(), 6u);
    for (int n = 1; n <= kSources; ++n) f.LigneSource(n)->setText(3, QString::number(n) + ",25");
    f.CalculerNiveaux();
    VerifierNiveauxCelluleParCellule(f, CARTO_CALCULEE);
}

// Difference maps use the stored totals less the global attenuation, may be negative, and hide
// the source list; a grey cell shows the annotation with B - A.
TEST_F(Cartographie, DifferenceEtCelluleGrise) {
    Sources(2);
    CCelluleAcoustique* c = Cellule(5, 5, 1.2, {10, 12});
    c->SetNiveauTotal(7, -4.5f);
    m_Projet->SetNatureCartographie(CARTO_DIFFERENCE);
    auto& f = Ouvrir();
    EXPECT_TRUE(f.GroupBoxSources->isHidden());
    EXPECT_FALSE(f.LabelToutesLesSources->isHidden());
    ASSERT_EQ(f.NiveauxAffiches.size(), 1u);
    EXPECT_NEAR(f.NiveauxAffiches[0], -4.5, 1e-6);
    EXPECT_FALSE(f.MessageSeuilActif());

    m_Projet->SetNatureCartographie(CARTO_CALCULEE);
    auto& g = Ouvrir();
    EXPECT_EQ(g.IndiceBande, 7);
    ASSERT_TRUE(g.CellulesGrises[0]);
    EXPECT_EQ(g._CellulesGrisesSerie->NombreBulles(), 1);
    EXPECT_EQ(g._CellulesSerie->NombreBulles(), 0);
    EXPECT_TRUE(g.MessageSeuilActif());
    EXPECT_NE(g.TexteMessageSeuil().find(FormatFloat("0.0", g.BruitDeFondCourant())), std::string::npos);
}

// Bounds: max + 0.001 before rounding to one decimal; equal levels; all zero.
TEST_F(Cartographie, BornesAutomatiques) {
    struct Cas {
        std::vector<double> niveaux;
        const char* max;
        const char* min;
    };
    const Cas cas[] = {
        {{65.4496, 30}, "65,5", "30,0"},
        {{65.44, 30}, "65,4", "30,0"},
        {{50, 50}, "50,0", "50,0"},
        {{0, 0}, "0", "0"},
    };
    Sources(1);
    m_Projet->SetNatureCartographie(CARTO_IMPORTEE);
    CCelluleAcoustique* a = Cellule(2, 2, 1, {0});
    CCelluleAcoustique* b = Cellule(4, 2, 1, {0});
    for (const Cas& c : cas) {
        for (int k = 0; k < kBandes; ++k) a->SetNiveau(0, k, static_cast<float>(c.niveaux[0])), b->SetNiveau(0, k, static_cast<float>(c.niveaux[1]));
        auto& f = Ouvrir();
        EXPECT_EQ(f.EditMax->text().toStdString(), c.max);
        EXPECT_EQ(f.EditMin->text().toStdString(), c.min);
    }
}

// The number of levels: 25 kept, 26 and 1 brought back with their messages; Appliquer refuses
// a bound that is not a number, a minimum above the maximum and a global attenuation that is not
// a number.
TEST_F(Cartographie, ClassesDeNiveaux) {
    Sources(1);
    Cellule(2, 2, 1, {40});
    auto& f = Ouvrir();
    const struct {
        const char* saisi;
        const char* attendu;
        const char* message;
    } cas[] = {{"25", "25", nullptr}, {"26", "25", "MSG_ERR_451"}, {"1", "2", "MSG_ERR_450"}, {"x", "10", "MSG_ERR_449"}, {"", "5", nullptr}};
    for (const auto& c : cas) {
        const size_t avant = m_Harnais.Messages().size();
        f.EditNbNiv->setText(c.saisi);
        f.EditNbNivExit();
        EXPECT_EQ(f.EditNbNiv->text().toStdString(), c.attendu) << c.saisi;
        if (c.message) {
            ASSERT_EQ(m_Harnais.Messages().size(), avant + 1);
            EXPECT_EQ(m_Harnais.Messages().back().Texte, std::string(c.message) == "MSG_ERR_451" ? Texte(c.message, 25) : Texte(c.message));
        } else {
            EXPECT_EQ(m_Harnais.Messages().size(), avant);
        }
    }
    f.CheckBoxAuto->setChecked(false);
    // A bound that is not a number: its own message, the maximum read first.
    const double niveauMax = f.NiveauMax;
    for (const auto& [max, min, message] : {std::tuple{"x", "y", "MSG_ERR_447"}, std::tuple{"60", "y", "MSG_ERR_448"}}) {
        f.EditMax->setText(max);
        f.EditMin->setText(min);
        f.ButtonAppliquerNivClick();
        EXPECT_EQ(Textes().back(), Texte(message));
        EXPECT_EQ(f.NiveauMax, niveauMax);
    }
    f.EditMin->setText("50");
    f.EditMax->setText("40");
    f.ButtonAppliquerNivClick();
    EXPECT_EQ(Textes().back(), Texte("MSG_ERR_452"));
    EXPECT_TRUE(f.ButtonAppliquerNiv->isEnabled());
    f.EditMin->setText("30");
    f.EditAttenuation->setText("abc");
    f.ButtonAppliquerNivClick();
    EXPECT_EQ(Textes().back(), Texte("MSG_ERR_453"));
    f.EditAttenuation->setText("3");
    f.ButtonAppliquerNivClick();
    EXPECT_EQ(f.LigneSousTitre(2), Texte("LIB_AttenuationDB", std::string("3")));
    EXPECT_NEAR(f.NiveauxAffiches[0], 37, 1e-4);
    EXPECT_FALSE(f.ButtonAppliquerNiv->isEnabled());
}

// Levels half a decibel apart in 25 classes: a legend in tenths read "60,5, 60,5, 60,4, 60,4, ...";
// it takes the hundredths that set every class apart.
TEST_F(Cartographie, LegendeDistincteSurUnePlageEtroite) {
    Sources(1);
    Cellule(2, 2, 1, {60.1});
    Cellule(4, 2, 1, {60.4});
    auto& f = Ouvrir();
    f.CheckBoxAuto->setChecked(false);
    f.EditMax->setText("60,5");
    f.EditMin->setText("60");
    f.EditNbNiv->setText("25");
    f.ButtonAppliquerNivClick();
    const std::vector<CLigneLegende> legende = f.Legende->Lignes();
    ASSERT_EQ(legende.size(), 25u);
    EXPECT_EQ(legende.front().Texte, "60,50");
    EXPECT_EQ(legende[1].Texte, "60,48");
    for (size_t i = 1; i < legende.size(); ++i) EXPECT_NE(legende[i].Texte, legende[i - 1].Texte) << i;
    EXPECT_FALSE(CHarnaisFenetre::Capturer(f, "carte_acoustique_legende_etroite").empty());
}

// A cell inside an obstacle volume is black whatever its level; labels list the contributions
// from two ticked sources on.
TEST_F(Cartographie, CelluleNoireEtLibelles) {
    Sources(2);
    Cellule(0.5, 0.5, 0.5, {40, 30});
    Cellule(5, 5, 0.5, {40, 30});
    m_Projet->AjouterGroupe(std::unique_ptr<CGroupe>(VolumeBoite(CPoint3D(0, 0, 0), 2, 2, 2)));
    m_Projet->SetNatureCartographie(CARTO_IMPORTEE);
    auto& f = Ouvrir();
    ASSERT_EQ(f._CellulesNoiresSerie->NombreBulles(), 1);
    ASSERT_EQ(f._CellulesSerie->NombreBulles(), 1);
    // The label is made when the mouse rests on the bubble.
    auto sous = [&](COutilInfoMarques* outil, CSerieBulles* serie) {
        f.Cartographie->replot();
        const CBulle& b = serie->Bulles()[0];
        const QPointF pixel(serie->keyAxis()->coordToPixel(b.X), serie->valueAxis()->coordToPixel(b.Y));
        return outil->LibelleSous(pixel);
    };
    const std::string libelle = sous(f._CellulesTool, f._CellulesSerie);
    EXPECT_EQ(libelle, f.LibelleBulle(f._CellulesSerie, 0));
    EXPECT_EQ(sous(f._CellulesNoiresTool, f._CellulesNoiresSerie), f.LibelleBulle(f._CellulesNoiresSerie, 0));
    EXPECT_EQ(libelle.rfind(Texte("LIB_NiveauGlobal", FormatFloat("0.0", Somme({40, 30}))), 0), 0u) << libelle;
    EXPECT_NE(libelle.find(Texte("LIB_ContribSource", std::string("002")) + ": 30,0"), std::string::npos) << libelle;
    Cocher(f, 2, false);
    f.ListViewSourcesClick();
    EXPECT_EQ(sous(f._CellulesTool, f._CellulesSerie), Texte("LIB_NiveauCellule", std::string("40,0")));
    EXPECT_TRUE(f.ButtonToutes->isEnabled());
    EXPECT_TRUE(f.ButtonAucune->isEnabled());
    f.ButtonAucuneClick();
    EXPECT_FALSE(f.ButtonAucune->isEnabled());
    EXPECT_NEAR(f.NiveauxAffiches[1], 0, 1e-9);
}

// One input sets the attenuation of every selected row; the caption names them; 99,9 is kept,
// 100 refused and asked again, a text that is not a number too.
TEST_F(Cartographie, SaisieAttenuation) {
    Sources(3);
    Cellule(2, 2, 1, {40, 30, 20});
    auto& f = Ouvrir();
    f.LigneSource(1)->setSelected(true);
    f.LigneSource(3)->setSelected(true);
    std::vector<QString> titres;
    for (const char* reponse : {"100", "-100", "x", "99,9"})
        m_Harnais.Script().AjouterModal([&titres, reponse](QDialog& d) {
            auto& boite = dynamic_cast<QInputDialog&>(d);
            titres.push_back(boite.windowTitle());
            boite.setTextValue(reponse);
            return static_cast<int>(QDialog::Accepted);
        });
    f.ListViewSourcesDblClick();
    ASSERT_EQ(titres.size(), 4u);
    EXPECT_EQ(titres[0], VersQ(Texte("LIB_SaisieAttenuationSource", std::string(" 1 3"))));
    EXPECT_EQ(Textes(), (std::vector<std::string>{Texte("MSG_ERR_456"), Texte("MSG_ERR_456"), Texte("MSG_ERR_457")}));
    EXPECT_EQ(f.LigneSource(1)->text(3).toStdString(), "99,9");
    EXPECT_EQ(f.LigneSource(3)->text(3).toStdString(), "99,9");
    EXPECT_EQ(f.LigneSource(2)->text(3).toStdString(), "0");
    EXPECT_NEAR(f.NiveauxBruts[0], Somme({40 - 99.9, 30, 20 - 99.9}), 1e-3);
    // Cancel changes nothing.
    m_Harnais.Script().AjouterModal([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    f.EditerAttenuation();
    EXPECT_EQ(f.LigneSource(1)->text(3).toStdString(), "99,9");
}

// Sorting by attenuation compares truncated differences; equal labels fall back to the
// attenuation; a second click reverses.
TEST_F(Cartographie, TriDesSources) {
    Sources(3);
    Cellule(2, 2, 1, {40, 30, 20});
    auto& f = Ouvrir();
    f.LigneSource(1)->setText(3, "3,5");
    f.LigneSource(2)->setText(3, "1,2");
    f.LigneSource(3)->setText(3, "1,9");
    auto ordre = [&] {
        std::string o;
        for (int i = 0; i < f.ListViewSources->topLevelItemCount(); ++i) o += f.ListViewSources->topLevelItem(i)->text(0).toStdString();
        return o;
    };
    f.ListViewSourcesColumnClick(3);
    EXPECT_EQ(ordre(), "231");     // 1,2 and 1,9 compare equal and keep their order
    f.ListViewSourcesColumnClick(3);
    EXPECT_FALSE(f.TriCroissant);
    EXPECT_EQ(ordre(), "123");
    for (int n : {1, 2, 3}) f.LigneSource(n)->setText(2, "Same");
    f.ListViewSourcesColumnClick(2);
    EXPECT_EQ(ordre(), "231");
    // The sums follow the rows, whatever their order.
    std::vector<int> s;
    std::vector<double> a;
    f.LireSourcesSelectionnees(s, a);
    EXPECT_EQ(s, (std::vector<int>{1, 2, 0}));
    EXPECT_NEAR(a[2], 3.5, 1e-12);
}

// 1.2 and 1.2004 share a cut, 1.2006 does not; a plane change takes the first cut again. The
// list reads the cuts with the decimal comma (it wrote "1.200").
TEST_F(Cartographie, Coupes) {
    Sources(1);
    Cellule(1, 1, 1.2, {40});
    Cellule(2, 1, 1.2004, {41});
    Cellule(3, 1, 1.2006, {42});
    Cellule(4, 1, 10.5, {42});
    auto& f = Ouvrir();
    ASSERT_EQ(f.ComboBoxZXY->count(), 3);
    EXPECT_EQ(f.ComboBoxZXY->itemText(0).toStdString(), "     1,200");
    EXPECT_EQ(f.ComboBoxZXY->itemText(1).toStdString(), "     1,201");
    EXPECT_EQ(f.ComboBoxZXY->itemText(2).toStdString(), "    10,500");
    EXPECT_EQ(f.CellulesCoupe.size(), 2u);
    f.ComboBoxZXY->setCurrentIndex(1);
    f.ComboBoxZXYChange();
    EXPECT_EQ(f.CellulesCoupe.size(), 1u);
    f.RadioButtonZX->setChecked(true);
    f.RadioButtonZXClick();
    EXPECT_EQ(f.ComboBoxZXY->currentIndex(), 0);
    EXPECT_EQ(f.ComboBoxZXY->count(), 1);
    EXPECT_EQ(f.CellulesCoupe.size(), 4u);
    EXPECT_EQ(f.LabelDistance->text().toStdString(), Texte("LIB_LabelDistanceY"));
}

// The project's outlines and cells in a plane are drawn the first time that plane shows them,
// by the option or in the report's plan view, and once: none at the opening, none twice.
TEST_F(Cartographie, ContoursDuProjetDessinesUneFoisQuandMontres) {
    Sources(1);
    Cellule(5, 6, 1.2, {40});
    auto& f = Ouvrir();
    for (const CSerieLignes* s : {f._ProjetSerieXY, f._ProjetSerieYZ, f._ProjetSerieZX}) EXPECT_EQ(s->NombrePoints(), 0);
    for (const CSerieBulles* s : {f._ProjetCellulesSerieXY, f._ProjetCellulesSerieYZ, f._ProjetCellulesSerieZX})
        EXPECT_EQ(s->NombreBulles(), 0);

    f.AfficherProjet->setChecked(true);
    f.AfficherProjetClick();
    const std::vector<CPointLigne> xy = f._ProjetSerieXY->Points();
    EXPECT_FALSE(xy.empty());
    EXPECT_TRUE(f._ProjetSerieXY->visible());
    ASSERT_EQ(f._ProjetCellulesSerieXY->NombreBulles(), 1);
    EXPECT_EQ(f._ProjetCellulesSerieXY->Bulles()[0].X, 5);
    EXPECT_EQ(f._ProjetCellulesSerieXY->Bulles()[0].Y, 6);
    f.AfficherProjetClick();
    EXPECT_EQ(f._ProjetSerieXY->Points(), xy);
    EXPECT_EQ(f._ProjetSerieZX->NombrePoints(), 0);

    f.RadioButtonZX->setChecked(true);
    f.RadioButtonZXClick();
    EXPECT_GT(f._ProjetSerieZX->NombrePoints(), 0);
    EXPECT_TRUE(f._ProjetSerieZX->visible());
    EXPECT_EQ(f._ProjetSerieXY->Points(), xy);

    // The report's plan view draws the plane whatever the option.
    f.AfficherProjet->setChecked(false);
    f.AfficherProjetClick();
    f.RadioButtonYZ->setChecked(true);
    f.RadioButtonYZClick();
    EXPECT_EQ(f._ProjetSerieYZ->NombrePoints(), 0);
    f.PreparerVue2D();
    EXPECT_GT(f._ProjetSerieYZ->NombrePoints(), 0);
    EXPECT_TRUE(f._ProjetSerieYZ->visible());
    ASSERT_EQ(f._ProjetCellulesSerieYZ->NombreBulles(), 1);
    EXPECT_EQ(f._ProjetCellulesSerieYZ->Bulles()[0].X, 6);
    EXPECT_EQ(f._ProjetCellulesSerieYZ->Bulles()[0].Y, 1.2);
    f.RestaurerCartographie();
    EXPECT_FALSE(f._ProjetSerieYZ->visible());
}

// Framing by the building's extents, and the margins that keep the map's proportions.
TEST_F(Cartographie, MargesDuCadrage) {
    Sources(1);
    Cellule(1, 1, 1, {40});
    auto& f = Ouvrir();
    GrapheDeConception(f);
    EXPECT_EQ(f.MargeDroite(), 26);
    EXPECT_EQ(f.MargeHaute(), 43);
    EXPECT_EQ(f.GaucheLegende(), 450);
    EXPECT_EQ(f.GaucheSousTitre(), 425);
    // A section 5 m wide and 10 m high.
    f.RadioButtonYZ->setChecked(true);
    f.RadioButtonYZClick();
    f.EditHorizMax->setText("5");
    f.EditVertMax->setText("10");
    f.ButtonAppliquerAxesClick();
    EXPECT_EQ(f.MargeDroite(), 56);
    EXPECT_EQ(f.MargeHaute(), 1);
    // A square framing.
    f.EditHorizMax->setText("10");
    f.ButtonAppliquerAxesClick();
    EXPECT_EQ(f.MargeDroite(), 26);
    EXPECT_EQ(f.MargeHaute(), 1);
}

// A framing far wider than high never fills the chart's height: the window once widened for it
// to the whole of any screen. Its chart stops at twice its default width, or the window at the
// screen's edge where that comes first.
TEST_F(Cartographie, ElargieDansSesBornes) {
    m_Projet->SetBatiment(std::make_unique<CBatimentCubique>(200, 1, 4));
    Sources(1);
    Cellule(1, 0.5, 1, {40});
    auto& f = Ouvrir();
    CHarnaisFenetre::LaisserAgir();
    const int borne = TResultatCartographieAcoustique::kElargissementMax * f.TailleGraphe().width();
    const int ecran = f.screen()->availableGeometry().width();
    const int largeur = CHarnaisFenetre::AvecCadre(f).width();
    EXPECT_LE(largeur, ecran);
    EXPECT_LE(f.Cartographie->width(), borne);
    if (largeur < ecran) {
        EXPECT_EQ(f.Cartographie->width(), borne);
    }
    // Still a band above the plot: the bound stopped the widening, not the plot.
    EXPECT_GT(f.MargeHaute(), CPlacementCarte{}.MargeHaute);
}

// The margins and the legend's place by the framing and the chart's size: at the default size
// as the framing always had them; a chart of the same shape keeps the margins and the legend
// follows the plot's right edge; a chart of another shape gives the map the room its
// proportions ask for.
TEST(PlacementCarte, ParCadrageEtTaille) {
    const struct {
        const char* nom;
        double dh, dv;
        QSize taille;
        CPlacementCarte attendu;
    } cas[] = {
        {"wide, default size", 20, 10, {610, 480}, {26, 43, 450}},
        {"tall, default size", 5, 10, {610, 480}, {56, 1, 298}},
        {"square, default size", 10, 10, {610, 480}, {26, 1, 450}},
        {"no building", 0, 0, {610, 480}, {26, 1, 450}},
        {"no width", 0, 5, {610, 480}, {93, 1, 72}},
        {"wide, twice the size", 20, 10, {1220, 960}, {26, 43, 901}},
        {"tall, twice the size", 5, 10, {1220, 960}, {56, 1, 566}},
        {"wide, twice as wide a chart", 20, 10, {1220, 480}, {26, 1, 901}},
        {"tall, twice as high a chart", 5, 10, {610, 960}, {26, 1, 450}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const CPlacementCarte p = TResultatCartographieAcoustique::Placement(c.dh, c.dv, c.taille);
        EXPECT_EQ(p.MargeDroite, c.attendu.MargeDroite);
        EXPECT_EQ(p.MargeHaute, c.attendu.MargeHaute);
        EXPECT_EQ(p.GaucheLegende, c.attendu.GaucheLegende);
    }
}

// A zoom then "Pleine Echelle" returns to the building; bad axis texts are refused with the axis's
// message and the edits go back.
TEST_F(Cartographie, ZoomEtAxesRefuses) {
    Sources(1);
    Cellule(1, 1, 1, {40});
    auto& f = Ouvrir();
    EXPECT_FALSE(f.ButtonPleineEchAxes->isEnabled());
    f.Cartographie->xAxis->setRange(2, 6);
    f.Cartographie->yAxis->setRange(1, 3);
    f.CartographieZoom();
    EXPECT_DOUBLE_EQ(f.HorizMin, 2);
    EXPECT_DOUBLE_EQ(f.VertMax, 3);
    EXPECT_TRUE(f.ButtonPleineEchAxes->isEnabled());
    f.ButtonPleineEchAxesClick();
    EXPECT_DOUBLE_EQ(f.HorizMax, 20);
    EXPECT_DOUBLE_EQ(f.VertMax, 10);
    EXPECT_FALSE(f.ButtonPleineEchAxes->isEnabled());
    EXPECT_FALSE(f.ButtonAppliquerAxes->isEnabled());

    const struct {
        QLineEdit* edit;
        const char* texte;
        const char* message;
    } cas[] = {{f.EditHorizMax, "-1", "MSG_ERR_454"}, {f.EditHorizMin, "abc", "MSG_ERR_454"},
               {f.EditVertMax, "0", "MSG_ERR_455"}, {f.EditVertMin, "x", "MSG_ERR_455"}};
    for (const auto& c : cas) {
        c.edit->setText(c.texte);
        f.ButtonAppliquerAxesClick();
        EXPECT_EQ(Textes().back(), Texte(c.message)) << c.texte;
        EXPECT_EQ(f.EditHorizMax->text().toStdString(), "20,00");
        EXPECT_EQ(f.EditVertMax->text().toStdString(), "10,00");
        EXPECT_DOUBLE_EQ(f.HorizMax, 20);
    }
}

// Mends: a project without cells and without a building; a case beyond the background spectrum.
TEST_F(Cartographie, SansCellulesNiBatiment) {
    m_Projet->SetBatiment(nullptr);
    Sources(1);
    auto& f = Ouvrir();
    EXPECT_TRUE(f.CellulesCoupe.empty());
    EXPECT_EQ(f.EditMax->text().toStdString(), "0");
    EXPECT_EQ(f.EditMin->text().toStdString(), "0");
    EXPECT_FALSE(f.Interpoler->isEnabled());
    const QCPRange h = f.Cartographie->xAxis->range();
    EXPECT_GT(h.size(), 0);
    EXPECT_TRUE(std::isfinite(h.lower) && std::isfinite(h.upper));
    EXPECT_EQ(f.MargeHaute(), 1);
}

TEST_F(Cartographie, CasAuDelaDuBruitDeFond) {
    m_Projet->SetTypeAnalyse(ANALYSE_CAS);
    m_Projet->SetNbCas(3);
    m_Projet->GetBruitDeFond()->SetNiveaux({30});
    Sources(1);
    Cellule(1, 1, 1, {10});
    m_Projet->SetNatureCartographie(CARTO_CALCULEE);
    auto& f = Ouvrir();
    ASSERT_EQ(f.ComboCasOctave->count(), 3);
    EXPECT_EQ(f.IndiceBande, 0);
    EXPECT_TRUE(f.CellulesGrises[0]);
    EXPECT_NEAR(f.NiveauxAffiches[0], 30, 1e-9);
    f.ComboCasOctave->setCurrentIndex(2);
    f.ComboCasOctaveChange();
    EXPECT_DOUBLE_EQ(f.BruitDeFondCourant(), TResultatCartographieAcoustique::kBruitDeFondAbsent);
    EXPECT_FALSE(f.CellulesGrises[0]);
    EXPECT_NEAR(f.NiveauxAffiches[0], 10, 1e-6);
}

}  // namespace
