// The acoustic calculation window driven offscreen on the workshop sample, for the test host: the
// types it offers, the rays per item and their defaults, the activations, the room type and the two
// diagnostics, the checks of what was typed, and the settings stored in the project.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>
#include <cmath>
#include <ctime>
#include <memory>

#include <gtest/gtest.h>

#include "calculation/EstimationsCalcul.h"
#include "core/AppliFenetres.h"
#include "core/CLangue.h"
#include "core/CellulesFixes.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "support/DialogueEssai.h"
#include "support/EchantillonCalcule.h"
#include "support/ServicesTest.h"
#include "ui/acoustique/TCalculAcoustique.h"

namespace {

class CalculAcoustiqueTest : public DialogueSurHoteTest {
protected:
    CalculAcoustiqueTest() : DialogueSurHoteTest({.Parametres = true}) {}

    // The workshop, the host's open project.
    CProjet& Atelier() {
        CProjet& projet = OuvrirFichier(kAtelierEssai);
        Montres();
        return projet;
    }
    // The window on the open project, shown as FormShow shows it (the window itself stays hidden).
    TCalculAcoustique& Dialogue() {
        m_Dialogue = std::make_unique<TCalculAcoustique>(m_Hote);
        m_Dialogue->FormShow();
        m_Harnais.Piloter(*m_Dialogue);
        return *m_Dialogue;
    }
    void ChoisirType(TCalculAcoustique& d, int type) {
        ASSERT_GE(d.ComboBoxTypeCalcul->findData(type), 0) << "type " << type << " not offered";
        d.ComboBoxTypeCalcul->setCurrentIndex(d.ComboBoxTypeCalcul->findData(type));
        ASSERT_EQ(d.TypeAffiche, type);
    }
    static void ChoisirTypeLocal(TCalculAcoustique& d, int typeLocal) {
        d.ComboBoxTypeLocal->setCurrentIndex(d.ComboBoxTypeLocal->findData(typeLocal));
    }
    // Selects the rows as a user's click and shift-click would.
    static void Selectionner(TCalculAcoustique& d, std::initializer_list<int> lignes) {
        d.ListeSourceAcoustique->clearSelection();
        for (int ligne : lignes)
            d.ListeSourceAcoustique->setRangeSelected(QTableWidgetSelectionRange(ligne, 0, ligne, 0), true);
    }
    static std::string Cellule(const TCalculAcoustique& d, int ligne, int colonne) {
        const QTableWidgetItem* cellule = d.StringGridVerificationNiveaux->item(ligne, colonne);
        return cellule ? DepuisQ(cellule->text()) : std::string("<none>");
    }
    static QColor Couleur(const TCalculAcoustique& d, int ligne, int colonne) {
        return d.StringGridVerificationNiveaux->item(ligne, colonne)->foreground().color();
    }

    std::unique_ptr<TCalculAcoustique> m_Dialogue;
};

std::vector<int> Donnees(const QComboBox& combo) {
    std::vector<int> donnees;
    for (int i = 0; i < combo.count(); ++i) donnees.push_back(combo.itemData(i).toInt());
    return donnees;
}

TEST_F(CalculAcoustiqueTest, LesTypesCalculablesSontOffertsEtLeTypeCourantEstCalcule) {
    CProjet& projet = Atelier();
    ASSERT_EQ(projet.GetTypeCalculAcoustique(), CALCUL_PROPAGATION);
    ASSERT_EQ(projet.GetNbZonesDeDecroissance(), 1);
    ASSERT_EQ(projet.GetNbCalculsTr(), 1);
    {
        TCalculAcoustique& d = Dialogue();
        EXPECT_EQ(Donnees(*d.ComboBoxTypeCalcul), (std::vector<int>{CALCUL_PROPAGATION, CALCUL_DL2, CALCUL_TR}));
        EXPECT_EQ(d.ComboBoxTypeCalcul->currentData().toInt(), CALCUL_PROPAGATION);
        EXPECT_TRUE(d.CheckBoxCalculer->isVisibleTo(&d));
        EXPECT_TRUE(d.CheckBoxCalculer->isChecked());
        EXPECT_FALSE(d.CheckBoxCalculer->isEnabled());
        EXPECT_TRUE(d.CheckBoxActivationsIdentiques->isVisibleTo(&d));
        EXPECT_EQ(d.ListeSourceAcoustique->rowCount(), projet.GetNbSourcesAcoustiques());
        EXPECT_EQ(d.LignesSelectionnees(), std::vector<int>{0});
        EXPECT_EQ(DepuisQ(d.ListeSourceAcoustique->item(0, 0)->text()), projet.GetSourceAcoustique(0)->GetLibelle());
        EXPECT_EQ(DepuisQ(d.LabelCalculsDemandes->text()), Texte("LIB_CalculsDemandes") + " " + Texte("LIB_Propagation"));
        EXPECT_FALSE(d.CheckBoxDiffere->isChecked());
        EXPECT_FALSE(d.DateTimePickerDateDiffere->isEnabled());
        EXPECT_EQ(d.DateTimePickerHeureDiffere->displayFormat(), QStringLiteral("HH:mm"));

        // Another type: ticked on demand, and named in the requested calculations.
        ChoisirType(d, CALCUL_DL2);
        EXPECT_TRUE(d.CheckBoxCalculer->isEnabled());
        EXPECT_FALSE(d.CheckBoxCalculer->isChecked());
        EXPECT_FALSE(d.CheckBoxActivationsIdentiques->isEnabled());
        EXPECT_FALSE(d.ButtonAppliquer->isEnabled());
        ASSERT_TRUE(m_Harnais.Cliquer("CheckBoxCalculer"));
        EXPECT_TRUE(d.ACalculer[CALCUL_DL2]);
        EXPECT_TRUE(d.ButtonAppliquer->isEnabled());
        EXPECT_EQ(DepuisQ(d.LabelCalculsDemandes->text()),
                  Texte("LIB_CalculsDemandes") + " " + Texte("LIB_Propagation") + " / " + Texte("LIB_DL2"));
        ASSERT_TRUE(m_Harnais.Cliquer("CheckBoxDiffere"));
        EXPECT_TRUE(d.DateTimePickerDateDiffere->isEnabled());
        EXPECT_TRUE(d.DateTimePickerHeureDiffere->isEnabled());
    }

    // Without the decay zone and the Tr case, propagation is all there is to calculate.
    ASSERT_EQ(projet.SupprimerZoneDeDecroissance(0), 1);
    ASSERT_EQ(projet.SupprimerCalculTr(0), 1);
    TCalculAcoustique& d = Dialogue();
    EXPECT_EQ(Donnees(*d.ComboBoxTypeCalcul), std::vector<int>{CALCUL_PROPAGATION});
    EXPECT_FALSE(d.CheckBoxCalculer->isVisibleTo(&d));
    EXPECT_FALSE(d.CheckBoxActivationsIdentiques->isVisibleTo(&d));
    EXPECT_TRUE(Montres().empty());
}

TEST_F(CalculAcoustiqueTest, UneSourceSansRayonsRecoitLeNombreConseille) {
    CProjet& projet = Atelier();
    projet.GetSourceAcoustique(1)->SetNbRayons(0);
    projet.SetModifie(false);
    TCalculAcoustique& d = Dialogue();
    const int conseille = d.RayonsConseilles(1);
    ASSERT_GT(conseille, 0);
    EXPECT_EQ(conseille, EstimerNombreRayons(projet, CALCUL_PROPAGATION, d.TypeLocalChoisi(), 1));
    EXPECT_EQ(d.Parametres[CALCUL_PROPAGATION].NbRayons[1], conseille);
    Selectionner(d, {1});
    EXPECT_EQ(DepuisQ(d.EditNbRayons->text()), IntToStr(conseille));
    EXPECT_TRUE(d.ParametresModifies());

    // The sample's stamps are older than the test: only the new count can stamp the type now.
    const auto debut = static_cast<uint32_t>(std::time(nullptr));
    ASSERT_LT(projet.GetDateTypeCalcul(CALCUL_PROPAGATION), debut);
    d.ButtonSauverParametresClick();
    EXPECT_EQ(d.ModalResult(), mrCancel);
    EXPECT_EQ(projet.GetSourceAcoustique(1)->GetNbRayons(), conseille);
    EXPECT_TRUE(projet.EstModifie());
    EXPECT_GE(projet.GetDateTypeCalcul(CALCUL_PROPAGATION), debut);
    EXPECT_LT(projet.GetDateTypeCalcul(CALCUL_DL2), debut);
    EXPECT_TRUE(Montres().empty());
}

// The advice for the whole list, read in one pass, is each item's own advice, for every type and
// room type of the workshop; the window fills its list and total with it.
TEST_F(CalculAcoustiqueTest, LesConseilsDeLaListeSontCeuxDeChaqueElement) {
    CProjet& projet = Atelier();
    const int nombres[] = {projet.GetNbSourcesAcoustiques(), projet.GetNbZonesDeDecroissance(), projet.GetNbCalculsTr(),
                           projet.GetNbCalculsD2S(), projet.GetNbCalculsDN()};
    for (int type = 0; type <= kNbTypesCalcul; ++type)
        for (int local : {LOCAL_NON_CHOISI, LOCAL_DIFFUS, LOCAL_PARTIELLEMENT_DIFFUS}) {
            SCOPED_TRACE(testing::Message() << "type " << type << ", local " << local);
            const int n = type < kNbTypesCalcul ? nombres[type] : 1;
            std::vector<int> attendus;
            for (int i = 0; i < n; ++i) attendus.push_back(EstimerNombreRayons(projet, type, local, i));
            EXPECT_EQ(EstimerNombresRayons(projet, type, local, n), attendus);
        }
    ASSERT_GT(nombres[CALCUL_PROPAGATION], 1);

    for (int s = 0; s < nombres[CALCUL_PROPAGATION]; ++s) projet.GetSourceAcoustique(s)->SetNbRayons(0);
    TCalculAcoustique& d = Dialogue();
    // Sources without rays take their advice under the room type the window opens with.
    const int ouvert = d.TypeLocalChoisi();
    ASSERT_NE(ouvert, LOCAL_NON_CHOISI);
    for (int s = 0; s < nombres[CALCUL_PROPAGATION]; ++s)
        EXPECT_EQ(d.Parametres[CALCUL_PROPAGATION].NbRayons[s], EstimerNombreRayons(projet, CALCUL_PROPAGATION, ouvert, s));
    for (int local : {LOCAL_PARTIELLEMENT_DIFFUS, LOCAL_DIFFUS}) {
        SCOPED_TRACE(local);
        ChoisirTypeLocal(d, local);
        long long total = 0;
        for (int s = 0; s < nombres[CALCUL_PROPAGATION]; ++s) total += EstimerNombreRayons(projet, CALCUL_PROPAGATION, local, s);
        EXPECT_EQ(DepuisQ(d.EditTotalConseille->text()), IntToStr(total));
    }
    EXPECT_TRUE(Montres().empty());
}

TEST_F(CalculAcoustiqueTest, AppliquerDonneLeNombreAuxLignesChoisiesOuRefuse) {
    CProjet& projet = Atelier();
    projet.GetSourceAcoustique(0)->SetNbRayons(1000);
    projet.GetSourceAcoustique(1)->SetNbRayons(2000);
    projet.GetSourceAcoustique(2)->SetNbRayons(2000);
    TCalculAcoustique& d = Dialogue();

    // Two rows of one count show it; rows of different counts show nothing, which Appliquer refuses.
    Selectionner(d, {1, 2});
    EXPECT_EQ(DepuisQ(d.EditNbRayons->text()), "2000");
    Selectionner(d, {0, 1});
    EXPECT_EQ(d.LignesSelectionnees(), (std::vector<int>{0, 1}));
    EXPECT_EQ(d.EditNbRayons->text(), QString());
    const auto avant = d.Parametres;
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAppliquer"));
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_002")});
    EXPECT_EQ(d.Parametres, avant);
    ASSERT_TRUE(m_Harnais.Saisir("EditNbRayons", "0"));
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAppliquer"));
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_003")});
    EXPECT_EQ(d.Parametres, avant);

    ASSERT_TRUE(m_Harnais.Saisir("EditNbRayons", "5000"));
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAppliquer"));
    EXPECT_TRUE(Montres().empty());
    const std::vector<int>& rayons = d.Parametres[CALCUL_PROPAGATION].NbRayons;
    EXPECT_EQ(rayons[0], 5000);
    EXPECT_EQ(rayons[1], 5000);
    EXPECT_EQ(rayons[2], 2000);
    long long total = 0;
    for (int r : rayons) total += r;
    EXPECT_EQ(DepuisQ(d.EditTotalUtilise->text()), IntToStr(total));
    // The project is left alone until the settings are stored.
    EXPECT_EQ(projet.GetSourceAcoustique(0)->GetNbRayons(), 1000);
}

TEST_F(CalculAcoustiqueTest, ActiverPourTousLesTypesCopieLesDeuxCases) {
    CProjet& projet = Atelier();
    projet.SetTypeLocal(LOCAL_PARTIELLEMENT_DIFFUS);
    TCalculAcoustique& d = Dialogue();
    ASSERT_TRUE(d.CheckBoxTransmission->isChecked());
    ASSERT_TRUE(d.CheckBoxDiffraction->isChecked());

    // Unlinked, a click changes nothing of the other types.
    ASSERT_TRUE(m_Harnais.Cliquer("CheckBoxTransmission"));
    for (int t = 0; t < kNbTypesCalcul; ++t) EXPECT_TRUE(d.Parametres[t].Transmission) << t;

    ASSERT_TRUE(m_Harnais.Cliquer("CheckBoxActivationsIdentiques"));
    for (int t = 0; t < kNbTypesCalcul; ++t) {
        EXPECT_FALSE(d.Parametres[t].Transmission) << t;
        EXPECT_TRUE(d.Parametres[t].Diffraction) << t;
    }
    ASSERT_TRUE(m_Harnais.Cliquer("CheckBoxDiffraction"));
    ASSERT_TRUE(m_Harnais.Cliquer("CheckBoxTransmission"));
    for (int t = 0; t < kNbTypesCalcul; ++t) {
        EXPECT_TRUE(d.Parametres[t].Transmission) << t;
        EXPECT_FALSE(d.Parametres[t].Diffraction) << t;
    }
    // Another ticked type then follows the current one's boxes.
    ChoisirType(d, CALCUL_TR);
    ASSERT_TRUE(m_Harnais.Cliquer("CheckBoxCalculer"));
    EXPECT_FALSE(d.CheckBoxTransmission->isEnabled());
    EXPECT_FALSE(d.CheckBoxDiffraction->isChecked());

    d.ButtonSauverParametresClick();
    EXPECT_TRUE(projet.GetActivationsIdentiques());
    for (int t = 0; t < kNbTypesCalcul; ++t) {
        EXPECT_TRUE(projet.GetTransmission(TypeCalcul(t))) << t;
        EXPECT_FALSE(projet.GetDiffraction(TypeCalcul(t))) << t;
    }
    EXPECT_TRUE(projet.GetACalculer(CALCUL_TR));
}

TEST_F(CalculAcoustiqueTest, UnTypeDUnSeulElementNEstPasPartage) {
    CProjet& projet = Atelier();
    projet.SetParallelisationSources(CALCUL_PROPAGATION, true);
    projet.SetParallelisationSources(CALCUL_DL2, true);
    TCalculAcoustique& d = Dialogue();
    EXPECT_TRUE(d.CheckBoxParallelisationSources->isVisibleTo(&d));
    EXPECT_TRUE(d.CheckBoxParallelisationSources->isChecked());

    ChoisirType(d, CALCUL_DL2);
    ASSERT_EQ(d.ListeSourceAcoustique->rowCount(), 1);
    EXPECT_FALSE(d.CheckBoxParallelisationSources->isVisibleTo(&d));
    EXPECT_FALSE(d.CheckBoxParallelisationSources->isChecked());
    d.ButtonSauverParametresClick();
    EXPECT_FALSE(projet.GetParallelisationSources(CALCUL_DL2));
    EXPECT_TRUE(projet.GetParallelisationSources(CALCUL_PROPAGATION));
}

TEST_F(CalculAcoustiqueTest, LeChampPrecoceSuitLeTypeDeLocalEtLaSelection) {
    Atelier().SetTypeLocal(LOCAL_PARTIELLEMENT_DIFFUS);
    TCalculAcoustique& d = Dialogue();
    ASSERT_EQ(d.TypeLocalChoisi(), LOCAL_PARTIELLEMENT_DIFFUS);
    ASSERT_TRUE(m_Harnais.Saisir("EditNbRayons", "16000"));
    d.ButtonAppliquerClick();
    // R = s sqrt(N / 160), and the receivers within it over all of the source's.
    const double rayon = CCelluleAcoustique::GetDiametre(CALCUL_PROPAGATION) * std::sqrt(16000.0 / 160.0);
    EXPECT_EQ(DepuisQ(d.EditRayonValidite->text()), FormatFloat("0.0", rayon));
    const std::string attendu = IntToStr(NombreRecepteursDansRayon(*m_Projet, 0, 0, rayon)) + " / " +
                                IntToStr(NombreRecepteursDansRayon(*m_Projet, 0, 0, 1e10));
    EXPECT_EQ(DepuisQ(d.EditNbCellulesCorrectesTotal->text()), attendu);
    EXPECT_TRUE(d.EditRayonValidite->Edit->isEnabled());

    Selectionner(d, {0, 1});
    EXPECT_TRUE(d.EditRayonValidite->EditLabel->isEnabled());
    EXPECT_FALSE(d.EditRayonValidite->Edit->isEnabled());
    EXPECT_EQ(d.EditRayonValidite->text(), QString());

    Selectionner(d, {0});
    ASSERT_FALSE(d.EditRayonValidite->text().isEmpty());
    ChoisirTypeLocal(d, LOCAL_DIFFUS);
    for (TLabeledEdit* champ : {d.EditRayonValidite, d.EditNbCellulesCorrectesTotal}) {
        EXPECT_EQ(champ->text(), QString());
        EXPECT_FALSE(champ->Edit->isEnabled());
        EXPECT_FALSE(champ->EditLabel->isEnabled());
    }
    // The recommended total follows the room type.
    int conseille = 0;
    for (int ligne = 0; ligne < d.ListeSourceAcoustique->rowCount(); ++ligne) conseille += d.RayonsConseilles(ligne);
    EXPECT_EQ(DepuisQ(d.EditTotalConseille->text()), IntToStr(conseille));
}

TEST_F(CalculAcoustiqueTest, UnLocalJamaisChoisiEtDiffusCommenceSansTransmissionNiDiffraction) {
    struct Cas {
        const char* nom;
        TypeLocal Projet;
        bool Activations;
    };
    CProjet& projet = Atelier();
    for (const Cas& c : {Cas{"jamais choisi, estime diffus", LOCAL_NON_CHOISI, false},
                         Cas{"choisi diffus", LOCAL_DIFFUS, true},
                         Cas{"choisi partiellement diffus", LOCAL_PARTIELLEMENT_DIFFUS, true}}) {
        SCOPED_TRACE(c.nom);
        m_Dialogue.reset();
        projet.SetTypeLocal(c.Projet);
        TCalculAcoustique& d = Dialogue();
        std::vector<double> moyennes, aires;
        CalculerAbsorptionsLocal(projet, moyennes, aires);
        ASSERT_EQ(ProposerTypeLocal(projet, aires), LOCAL_DIFFUS) << "the workshop reverberates as a diffuse room";
        EXPECT_EQ(d.TypeLocalInitial, c.Projet);
        EXPECT_EQ(d.TypeLocalChoisi(), c.Projet == LOCAL_NON_CHOISI ? LOCAL_DIFFUS : c.Projet);
        EXPECT_EQ(d.CheckBoxTransmission->isChecked(), c.Activations);
        EXPECT_EQ(d.CheckBoxDiffraction->isChecked(), c.Activations);
        // A room type never chosen is a change to store.
        EXPECT_EQ(d.ParametresModifies(), c.Projet == LOCAL_NON_CHOISI);
    }
}

TEST_F(CalculAcoustiqueTest, LaVerificationDesNiveauxSignaleEnRouge) {
    CProjet& projet = Atelier();
    ASSERT_EQ(projet.GetTypeAnalyse(), ANALYSE_OCTAVE);
    TCalculAcoustique& d = Dialogue();
    QTableWidget& grille = *d.StringGridVerificationNiveaux;
    ASSERT_EQ(grille.rowCount(), 4);
    ASSERT_EQ(grille.columnCount(), 8);
    // The titles are the fixed row and column, shown in the headers; the row titles as wide as
    // their column was.
    EXPECT_EQ(LignesFixes(grille), 1);
    EXPECT_EQ(ColonnesFixes(grille), 1);
    EXPECT_GE(grille.verticalHeader()->width(), 330);
    EXPECT_FALSE(grille.horizontalHeader()->isHidden());
    EXPECT_EQ(DepuisQ(grille.model()->headerData(7, Qt::Horizontal).toString()), "8000 " + Texte("LIB_Hz"));
    EXPECT_EQ(DepuisQ(grille.model()->headerData(3, Qt::Vertical).toString()), Texte("LIB_NiveauBruitDeFond"));
    EXPECT_EQ(Cellule(d, 0, 1), "125 " + Texte("LIB_Hz"));
    EXPECT_EQ(Cellule(d, 0, 7), "8000 " + Texte("LIB_Hz"));
    EXPECT_EQ(Cellule(d, 1, 0), Texte("LIB_NiveauSourceLp"));
    EXPECT_EQ(Cellule(d, 2, 0), Texte("LIB_NiveauMinAtteignable"));
    EXPECT_EQ(Cellule(d, 3, 0), Texte("LIB_NiveauBruitDeFond"));

    // The first row: the source's levels at 1 m, and after no reflection at all they stay above
    // the background noise in every band.
    std::vector<double> a1m;
    NiveauxSourceA1m(projet, CALCUL_PROPAGATION, 0, a1m);
    ASSERT_EQ(a1m.size(), 7u);
    ASSERT_TRUE(m_Harnais.Saisir("EditNbReflexions", "0"));
    for (int c = 1; c < 8; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(Cellule(d, 1, c), FormatFloat("0.0", a1m[c - 1]));
        EXPECT_EQ(Cellule(d, 2, c), FormatFloat("0.0", a1m[c - 1] + 20));
        EXPECT_EQ(Couleur(d, 1, c), QColor(Qt::black));
        EXPECT_EQ(Couleur(d, 2, c), QColor(255, 0, 0));
        EXPECT_EQ(d.StringGridVerificationNiveaux->item(2, c)->background().color(), QColor(Qt::white));
    }
    // Several sources have no single level to show; a reflection count that is no number neither.
    Selectionner(d, {0, 1});
    EXPECT_EQ(Cellule(d, 1, 1), "");
    Selectionner(d, {0});
    EXPECT_NE(Cellule(d, 1, 1), "");
    ASSERT_TRUE(m_Harnais.Saisir("EditNbReflexions", "x"));
    EXPECT_EQ(Cellule(d, 1, 1), "");
    EXPECT_EQ(Montres(), std::vector<std::string>{});

    // A type that is not ticked is drawn grey, its flagged cells pink (one reflection leaves the
    // levels above the background noise; its edit is off while the type is not ticked).
    m_Dialogue.reset();
    projet.SetTypeCalculAcoustique(CALCUL_TR);
    projet.SetNbReflexions(CALCUL_PROPAGATION, 1);
    TCalculAcoustique& autre = Dialogue();
    ChoisirType(autre, CALCUL_PROPAGATION);
    ASSERT_FALSE(autre.ACalculer[CALCUL_PROPAGATION]);
    ASSERT_TRUE(m_Harnais.Saisir("EditNbReflexions", "0"));
    EXPECT_EQ(Couleur(autre, 1, 1), QColor(128, 128, 128));
    EXPECT_EQ(Couleur(autre, 2, 1), QColor(255, 128, 192));

    // The other types compare the attenuation reached with their threshold (the shipped 25 dB for
    // Tr), on two rows.
    ASSERT_TRUE(CParametres::Instance()->Charger(m_Harnais.Solveur() + "/Parametres.ini"));
    ChoisirType(autre, CALCUL_TR);
    ASSERT_EQ(autre.StringGridVerificationNiveaux->rowCount(), 3);
    EXPECT_EQ(Cellule(autre, 1, 0), Texte("LIB_AttenuationMaxAtteignable"));
    EXPECT_EQ(Cellule(autre, 2, 0), Texte("LIB_SeuilAttenuation"));
    EXPECT_EQ(Cellule(autre, 2, 1), FormatFloat("0.0", 25.0));
}

// A type's threshold is a fall below its source, as the engine reads it: on the samples, each
// type but propagation shows it as a positive attenuation, and its default proposes the
// reflections it takes to get there.
TEST_F(CalculAcoustiqueTest, SeuilPositifEtReflexionsParDefautDesEchantillons) {
    const struct {
        const char* echantillon;
        TypeCalcul type;
    } cas[] = {{"atelier.hvn", CALCUL_DL2}, {"atelier.hvn", CALCUL_TR}, {"bureau.hvn", CALCUL_D2S}, {"bureau.hvn", CALCUL_DN}};
    // The thresholds as the installation ships them.
    ASSERT_TRUE(ChargerParametresTest(m_Harnais.Solveur(), LireFichierTest(kParametresLivres)));
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.echantillon) + " type " + std::to_string(c.type));
        m_Dialogue.reset();
        CProjet& projet = OuvrirFichier(kEchantillonsCalculables + "/" + c.echantillon);
        if (c.type == CALCUL_DN) AjouterCasDNSurLaRangee(projet);
        projet.SetTypeCalculAcoustique(c.type);
        TCalculAcoustique& d = Dialogue();
        ASSERT_EQ(d.TypeAffiche, c.type);
        const double seuil = SeuilTypeCalcul(c.type).value_or(0.0);
        ASSERT_GT(seuil, 0.0);
        EXPECT_EQ(Cellule(d, 2, 0), Texte("LIB_SeuilAttenuation"));
        for (int colonne = 1; colonne < d.StringGridVerificationNiveaux->columnCount(); ++colonne)
            EXPECT_EQ(Cellule(d, 2, colonne), FormatFloat("0.0", seuil)) << colonne;

        ASSERT_TRUE(m_Harnais.Cliquer("ButtonDefautNbReflexions"));
        int reflexions = 0;
        ASSERT_TRUE(TryStrToInt(DepuisQ(d.EditNbReflexions->text()), reflexions));
        EXPECT_GT(reflexions, 0);
        EXPECT_EQ(reflexions, d.ReflexionsParDefaut());
        // Reached after them: no band of the check is flagged.
        for (int colonne = 1; colonne < d.StringGridVerificationNiveaux->columnCount(); ++colonne)
            EXPECT_EQ(Couleur(d, 1, colonne), QColor(Qt::black)) << colonne;
    }
    EXPECT_TRUE(Montres().empty());
}

TEST_F(CalculAcoustiqueTest, ValiderSaisiesRefuseCeQuiNEstPasUnNombreValable) {
    Atelier();
    TCalculAcoustique& d = Dialogue();
    struct Cas {
        const char* Rayons;
        const char* Reflexions;
        const char* Message;   // null: accepted
    };
    for (const Cas& c : {Cas{"", "3", "MSG_ERR_002"}, Cas{"beaucoup", "3", "MSG_ERR_002"}, Cas{"0", "3", "MSG_ERR_003"},
                         Cas{"-10", "3", "MSG_ERR_003"}, Cas{"1000", "", "MSG_ERR_008"},
                         Cas{"1000", "2,5", "MSG_ERR_008"}, Cas{"1000", "-1", "MSG_ERR_009"},
                         Cas{"1000", "0", nullptr}, Cas{"1000", "12", nullptr}}) {
        SCOPED_TRACE(std::string(c.Rayons) + " / " + c.Reflexions);
        d.EditNbRayons->setText(QString::fromUtf8(c.Rayons));
        d.EditNbReflexions->setText(QString::fromUtf8(c.Reflexions));
        EXPECT_EQ(d.ValiderSaisies(), c.Message ? -1 : 1);
        EXPECT_EQ(Montres(), c.Message ? std::vector<std::string>{Texte(c.Message)} : std::vector<std::string>{});
    }
    // No more reflections than the engine takes.
    d.EditNbRayons->setText(QStringLiteral("1000"));
    d.EditNbReflexions->setText(QString::number(kNbReflexionsMax));
    EXPECT_EQ(d.ValiderSaisies(), 1);
    d.EditNbReflexions->setText(QString::number(kNbReflexionsMax + 1));
    EXPECT_EQ(d.ValiderSaisies(), -1);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_REFLEXIONS_MAX", kNbReflexionsMax)});
}

TEST_F(CalculAcoustiqueTest, EnregistrerParametresEcritLeProjetSansLeSauver) {
    CProjet& projet = Atelier();
    TCalculAcoustique& d = Dialogue();
    const TypeLocal autreLocal = projet.GetTypeLocal() == LOCAL_DIFFUS ? LOCAL_PARTIELLEMENT_DIFFUS : LOCAL_DIFFUS;
    ChoisirTypeLocal(d, autreLocal);
    ASSERT_TRUE(m_Harnais.Saisir("EditNbReflexions", "7"));
    ChoisirType(d, CALCUL_DL2);   // keeps the propagation edits
    EXPECT_EQ(d.Parametres[CALCUL_PROPAGATION].NbReflexions, 7);

    // Storing asks the host for nothing; a new window finds the settings stored.
    d.EnregistrerParametres();
    EXPECT_EQ(m_Hote.Appels, std::vector<std::string>{});
    EXPECT_EQ(projet.GetNbReflexions(CALCUL_PROPAGATION), 7);
    EXPECT_EQ(projet.GetTypeLocal(), autreLocal);
    TCalculAcoustique seule(m_Hote);
    seule.FormShow();
    EXPECT_FALSE(seule.ParametresModifies());
}

TEST_F(CalculAcoustiqueTest, CaptureSurLAtelier_Lisible) {
    Atelier();
    m_Dialogue = std::make_unique<TCalculAcoustique>(m_Hote);
    TCalculAcoustique& d = *m_Dialogue;
    d.show();   // captions and FormShow, as a modal show would run them, at the size it opens with
    EXPECT_EQ(CHarnaisFenetre::TextesManquants(d), std::vector<std::string>());
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(d), std::vector<std::string>());
    // The buttons that end it are in sight as it opens, where the settings above them scroll.
    for (const QPushButton* bouton : {d.ButtonOK, d.ButtonSauverParametres, d.ButtonAnnuler})
        EXPECT_TRUE(bouton->visibleRegion() == QRegion(bouton->rect())) << DepuisQ(bouton->objectName());
    EXPECT_EQ(DepuisQ(d.windowTitle()), Texte("LIB_CalculAcoustique"));
    EXPECT_FALSE(CHarnaisFenetre::Capturer(d, "TCalculAcoustique").empty());
    d.hide();
}

}  // namespace
