// The photometric volume window, shown offscreen on the test host: a new volume sized by
// "Appliquer", the checks of the ranges and of OK, the grid stored per C plane and copied to
// another, the fluxes and their rescaling, the sketch, the curve library, and the edit of a
// volume of the project.
#include <QButtonGroup>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "core/CellulesFixes.h"
#include "model/eclairage/CVolumePhotometrique.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "support/DialogueEssai.h"
#include "support/FichiersTest.h"
#include "support/ProjetEssai.h"
#include "ui/eclairage/TDefinitionVolumePhotometrique.h"

namespace {

using TVolume = TDefinitionVolumePhotometrique;

class VolumePhotoTest : public DialogueSurHoteTest {
protected:
    VolumePhotoTest() { Ouvrir(ProjetEssai(DOMAINE_ECLAIRAGE).Eclairage(ECLAIRAGE_ARTIFICIEL)); }

    TVolume& Montrer(int indice) {
        m_D = std::make_unique<TVolume>(m_Hote);
        m_D->SetIndiceEdition(indice);
        m_Harnais.Piloter(*m_D);
        m_D->show();
        return *m_D;
    }
    // A volume of the project holding `valeur` everywhere over C 0 to 360 and gamma 0 to 180.
    CVolumePhotometrique& AjouterVolume(double valeur, double pasC = 10, double pasGamma = 10,
                                        const std::string& nom = "V") {
        ProjetEssai essai(*m_Projet);
        essai.VolumePhotometrique(nom, {.FinC = 360, .PasC = pasC, .FinGamma = 180, .PasGamma = pasGamma, .Intensite = valeur});
        m_Projet->SetModifie(false);
        return *essai.DernierVolume();
    }
    void Plages(const char* c0, const char* c1, const char* pc, const char* g0, const char* g1, const char* pg) {
        const std::pair<const char*, const char*> edits[] = {{"EditDebutC", c0},     {"EditFinC", c1},
                                                             {"EditPasC", pc},       {"EditDebutGamma", g0},
                                                             {"EditFinGamma", g1},   {"EditPasGamma", pg}};
        for (const auto& [nom, texte] : edits) m_Harnais.Saisir(nom, texte);
    }
    // Appliquer, its size question answered OK when it comes.
    void Appliquer(bool question = true) {
        if (question) Script().AjouterReponse(IDOK);
        m_D->ButtonAppliquerClick();
    }
    std::string Cellule(int ligne, int colonne = 1) const {
        const QTableWidgetItem* c = m_D->TableauGamma->item(ligne, colonne);
        return c ? DepuisQ(c->text()) : "<none>";
    }
    void Ecrire(int ligne, const std::string& texte) { m_D->TableauGamma->item(ligne, 1)->setText(VersQ(texte)); }
    void RemplirColonne(const std::string& texte) {
        for (int j = 0; j < m_D->TableauGamma->rowCount(); ++j) Ecrire(j, texte);
    }
    void ChoisirPlan(int plan) {
        m_D->ComboC->setCurrentIndex(plan);
        m_D->ComboCChange();
    }
    double Valeur(std::uint32_t c, std::uint32_t g) const { return m_D->TableauTravail().GetValeur(c, g, 0); }
    static Noms Cles(std::initializer_list<const char*> cles) {
        Noms textes;
        for (const char* cle : cles) textes.push_back(Texte(cle));
        return textes;
    }
    void ChoisirLineaires() {
        m_D->RadioLineaireDirecte->setChecked(true);
        m_D->RadioLineaireIndirecte->setChecked(true);
    }
    // Leaves the radio's group with no kind chosen.
    static void Decocher(QRadioButton* radio) {
        QButtonGroup* groupe = radio->group();
        groupe->setExclusive(false);
        radio->setChecked(false);
        groupe->setExclusive(true);
    }
    static std::string Fixe(double v) { return FloatToStrF(v, ffFixed, 4, 2); }

    std::unique_ptr<TVolume> m_D;
};

TEST_F(VolumePhotoTest, UnNouveauVolumeAttendAppliquerAvantOK) {
    TVolume& d = Montrer(TVolume::kNouveau);
    EXPECT_EQ(d.ComboNumero->count(), 1);
    ASSERT_EQ(d.TableauGamma->rowCount(), 3);
    EXPECT_EQ(Cellule(0, 0) + " " + Cellule(1, 0) + " " + Cellule(2, 0), "0 90 180");
    EXPECT_FALSE(d.TableauGamma->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(d.TableauTravail().GetDim1(), 1u);

    // No kind chosen, then the table of one plane that the edits do not describe.
    m_Harnais.Saisir("EditNom", "v1");
    EXPECT_EQ(DepuisQ(d.EditNom->text()), "V1");
    d.ButtonOKClick();
    EXPECT_EQ(Montres(), Cles({"MSG_ERR_369"}));
    d.RadioLineaireDirecte->setChecked(true);
    d.ButtonOKClick();
    EXPECT_EQ(Montres(), Cles({"MSG_ERR_370"}));
    d.RadioCosinusIndirecte->setChecked(true);
    RemplirColonne("10");
    d.ButtonOKClick();
    EXPECT_EQ(Montres(), Cles({"MSG_ERR_381"}));
    EXPECT_EQ(m_Projet->GetNbVolumesPhotometriques(), 0);

    // Sized to the 5 planes of the edits; "Appliquer" chooses the linear kinds.
    Appliquer();
    EXPECT_EQ(Montres(), Cles({"MSG_QUES_030"}));
    EXPECT_EQ(d.TableauTravail().GetDim1(), 5u);
    EXPECT_EQ(d.ComboC->count(), 5);
    EXPECT_TRUE(d.RadioLineaireIndirecte->isChecked());
    EXPECT_EQ(Cellule(0), "");
    RemplirColonne("12.5");
    for (int i = 0; i < 4; ++i) d.ButtonCopierVersClick();
    d.ButtonOKClick();
    EXPECT_TRUE(Montres().empty());
    ASSERT_EQ(m_Projet->GetNbVolumesPhotometriques(), 1);
    const CVolumePhotometrique& v = *m_Projet->GetVolumePhotometrique(0);
    EXPECT_EQ(v.GetNomVolume(), "V1");
    EXPECT_EQ(v.GetNumero(), 1);
    EXPECT_EQ(v.GetTableau().GetDim1(), 5u);
    for (std::size_t i = 0; i < v.GetTableau().GetTaille(); ++i) EXPECT_EQ(v.GetTableau().GetValeur(i), 12.5) << i;
    EXPECT_TRUE(m_Projet->EstModifie());
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(d).empty());
}

TEST_F(VolumePhotoTest, AppliquerVerifieLesPlages) {
    struct Cas {
        const char* nom;
        const char* plages[6];
        Noms cles;
        unsigned dim1, dim2;   // the working table afterwards (1 x 3 untouched)
    };
    const Cas cas[] = {
        {"un seul plan C, pas nul", {"0", "0", "0", "0", "180", "90"}, {"MSG_ERR_335"}, 1, 3},
        {"pas C nul, bornes distinctes", {"0", "10", "0", "0", "180", "90"}, {"MSG_ERR_336"}, 1, 3},
        {"nombre de plans C non entier", {"0", "100", "30", "0", "180", "90"}, {"MSG_ERR_337"}, 1, 3},
        {"plus de 3601 plans C", {"0", "360", "0.0625", "0", "180", "90"}, {"MSG_ERR_337"}, 1, 3},
        {"C hors 0..360", {"0", "370", "10", "0", "180", "90"}, {"MSG_ERR_333"}, 1, 3},
        {"debut C apres fin", {"20", "10", "5", "0", "180", "90"}, {"MSG_ERR_334"}, 1, 3},
        {"fin gamma 270", {"0", "0", "0", "0", "270", "90"}, {"MSG_ERR_335", "MSG_ERR_338"}, 1, 3},
        {"debut gamma apres fin", {"0", "0", "0", "90", "0", "10"}, {"MSG_ERR_335", "MSG_ERR_339"}, 1, 3},
        {"un seul angle, pas nul", {"0", "360", "90", "45", "45", "0"}, {"MSG_ERR_340", "MSG_QUES_030"}, 5, 1},
        {"pas gamma nul, bornes distinctes", {"0", "0", "0", "0", "10", "0"}, {"MSG_ERR_335", "MSG_ERR_341"}, 1, 3},
        {"plus de 3601 angles", {"0", "0", "0", "0", "180", "0.03125"}, {"MSG_ERR_335", "MSG_ERR_342"}, 1, 3},
        {"pas un nombre", {"0", "x", "10", "0", "180", "90"}, {"MSG_ERR_332"}, 1, 3},
        {"memes dimensions, sans question", {"90", "90", "5", "0", "180", "90"}, {}, 1, 3},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TVolume& d = Montrer(TVolume::kNouveau);
        Plages(c.plages[0], c.plages[1], c.plages[2], c.plages[3], c.plages[4], c.plages[5]);
        const bool question = std::find(c.cles.begin(), c.cles.end(), "MSG_QUES_030") != c.cles.end();
        Appliquer(question);
        Noms attendus;
        for (const std::string& cle : c.cles) attendus.push_back(Texte(cle));
        EXPECT_EQ(Montres(), attendus);
        EXPECT_EQ(d.TableauTravail().GetDim1(), c.dim1);
        EXPECT_EQ(d.TableauTravail().GetDim2(), c.dim2);
        EXPECT_EQ(d.TableauGamma->rowCount(), static_cast<int>(c.dim2));
    }
    Script().VerifierScriptEpuise();
}

// "Appliquer" takes gamma angles up to 180, OK up to 360; an empty or bad cell refuses OK.
TEST_F(VolumePhotoTest, OKVerifieLaSaisie) {
    TVolume& d = Montrer(TVolume::kNouveau);
    m_Harnais.Saisir("EditNom", "A");
    Plages("0", "0", "0", "0", "180", "90");
    Appliquer(false);   // one plane of three angles, as the new table
    Montres();
    RemplirColonne("1");
    Plages("0", "0", "0", "0", "270", "135");
    d.ButtonOKClick();
    EXPECT_TRUE(Montres().empty());
    ASSERT_EQ(m_Projet->GetNbVolumesPhotometriques(), 1);
    EXPECT_EQ(m_Projet->GetVolumePhotometrique(0)->GetFinGamma(), 270);

    // The sketch, redrawn on each edit, names a cell that is not a number at once.
    struct Cas {
        const char* cellule;
        Noms cles;
    };
    for (const Cas& c : {Cas{"", Cles({"MSG_ERR_382"})}, Cas{"x", Cles({"MSG_ERR_332", "MSG_ERR_382"})},
                         Cas{"1e300", Cles({"MSG_ERR_382"})}}) {
        SCOPED_TRACE(c.cellule);
        TVolume& e = Montrer(TVolume::kNouveau);
        m_Harnais.Saisir("EditNom", "B");
        ChoisirLineaires();
        RemplirColonne("1");
        Ecrire(1, c.cellule);
        Plages("0", "0", "0", "0", "180", "90");
        e.ButtonOKClick();
        EXPECT_EQ(Montres(), c.cles);
        EXPECT_EQ(Valeur(0, 1), TVolume::kNonSaisi);
        EXPECT_TRUE(e.isVisible());
    }
    // An angle the project file cannot keep.
    TVolume& f = Montrer(TVolume::kNouveau);
    m_Harnais.Saisir("EditNom", "C");
    ChoisirLineaires();
    RemplirColonne("1");
    m_Harnais.Saisir("EditDebutC", "0.0000001");
    m_Harnais.Saisir("EditFinC", "0.0000001");
    f.ButtonOKClick();
    EXPECT_EQ(Montres(), Cles({"MSG_ANGLE_PHOTOMETRIQUE_REFUSE"}));
    EXPECT_EQ(m_Projet->GetNbVolumesPhotometriques(), 1);
}

TEST_F(VolumePhotoTest, CopierVersSauteLePlanMontre) {
    TVolume& d = Montrer(TVolume::kNouveau);
    Appliquer();   // 5 planes: 0, 90, 180, 270, 360
    ChoisirPlan(2);
    ASSERT_EQ(d.ComboCopier->count(), 4);
    EXPECT_EQ(DepuisQ(d.ComboCopier->itemText(2)), "270");
    RemplirColonne("7");
    d.ComboCopier->setCurrentIndex(2);
    d.ButtonCopierVersClick();
    EXPECT_EQ(Valeur(3, 0), 7);
    EXPECT_EQ(Valeur(2, 0), TVolume::kNonSaisi);   // the plane shown is not stored
    EXPECT_EQ(d.ComboCopier->currentIndex(), 3);
    d.ButtonCopierVersClick();
    EXPECT_EQ(Valeur(4, 2), 7);
    EXPECT_EQ(d.ComboCopier->currentIndex(), 0);   // back to the first after the last
    // Back on plane 3: its copied values; plane 2 was stored on leaving it.
    ChoisirPlan(3);
    EXPECT_EQ(Cellule(1), Fixe(7));
    EXPECT_EQ(Valeur(2, 1), 7);
}

// Editing a volume shows its plane 0, its kinds and its fluxes; the constant table gives the
// fluxes of each half under all three kinds.
TEST_F(VolumePhotoTest, LesFluxDUnVolumeConstant) {
    AjouterVolume(1000);
    TVolume& d = Montrer(0);
    EXPECT_EQ(DepuisQ(d.ComboNumero->itemText(0)), "1");
    EXPECT_EQ(d.ComboC->count(), 37);
    EXPECT_EQ(d.TableauGamma->rowCount(), 19);
    EXPECT_EQ(Cellule(18, 0), "180");
    EXPECT_TRUE(d.RadioLineaireDirecte->isChecked() && d.RadioLineaireIndirecte->isChecked());
    for (QLineEdit* e : {d.EditLineaireD, d.EditCosinusD, d.EditAxialeD}) EXPECT_EQ(DepuisQ(e->text()), Fixe(6172.885));
    for (QLineEdit* e : {d.EditLineaireI, d.EditCosinusI, d.EditAxialeI}) EXPECT_EQ(DepuisQ(e->text()), Fixe(6392.210));
    EXPECT_TRUE(Montres().empty());

    // A range edit that is not a number stops the computation, edits and table unchanged.
    m_Harnais.Saisir("EditPasC", "-");
    d.ButtonCalculFluxClick();
    d.ButtonCalculInverseClick();
    EXPECT_EQ(Montres(), Cles({"MSG_ERR_332", "MSG_ERR_332"}));
    EXPECT_EQ(DepuisQ(d.EditLineaireD->text()), Fixe(6172.885));
    EXPECT_EQ(Valeur(0, 0), 1000);
}

// Intensities typed down the grid with Tab fill its rows one after another and reach the volume
// on OK: the angles, which Tab reached after each intensity and where the digits were lost, are
// the rows' headers.
TEST_F(VolumePhotoTest, DesIntensitesTapeesAvecTabRemplissentLesLignes_Lisible) {
    AjouterVolume(1000);
    TVolume& d = Montrer(0);
    QTableWidget* grille = d.TableauGamma;
    EXPECT_EQ(LignesFixes(*grille), 0);
    EXPECT_EQ(ColonnesFixes(*grille), 1);
    EXPECT_EQ(grille->model()->headerData(18, Qt::Vertical).toString(), QStringLiteral("180"));
    grille->setCurrentCell(0, 1);
    CHarnaisFenetre::TaperAvecTab(*grille, {"100", "200", "300"});
    EXPECT_EQ(Cellule(0) + " " + Cellule(1) + " " + Cellule(2), "100 200 300");
    EXPECT_EQ(grille->currentRow(), 3);
    EXPECT_EQ(grille->currentColumn(), 1);
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(d), Noms{});

    Script().AjouterReponse(IDYES);
    d.ButtonOKClick();
    EXPECT_EQ(Montres(), Cles({"MSG_QUES_031"}));
    const CTableau3dim& tableau = m_Projet->GetVolumePhotometrique(0)->GetTableau();
    for (std::uint32_t j = 0; j < 3; ++j) EXPECT_EQ(tableau.GetValeur(0, j, 0), 100.0 * (j + 1)) << j;
    EXPECT_EQ(tableau.GetValeur(0, 3, 0), 1000);
}

// With gamma from 90 only, the lower half has no direction: its flux is 0 and scales by 0, and
// the row at 90 takes the upper half's factor.
TEST_F(VolumePhotoTest, ReCalculMetALEchelle) {
    TVolume& d = Montrer(TVolume::kNouveau);
    Plages("0", "360", "180", "90", "180", "45");
    Appliquer();
    Montres();
    RemplirColonne("100");
    for (int i = 0; i < 2; ++i) d.ButtonCopierVersClick();
    ChoisirPlan(0);   // stores the plane shown
    d.ButtonCalculFluxClick();
    const double present = StrToFloat(DepuisQ(d.EditLineaireI->text()));
    Montres();   // the lower half has no flux
    m_Harnais.Saisir("EditLineaireD", "500");
    m_Harnais.Saisir("EditLineaireI", "1278.442");
    d.ButtonCalculInverseClick();
    EXPECT_EQ(Montres(), Cles({"MSG_ERR_363", "MSG_ERR_364", "MSG_ERR_365"}));
    EXPECT_EQ(Valeur(0, 0), Valeur(1, 2));
    EXPECT_NEAR(Valeur(0, 0), 200, 0.01);
    EXPECT_EQ(Cellule(0), Fixe(Valeur(0, 0)));
    EXPECT_NEAR(StrToFloat(DepuisQ(d.EditLineaireI->text())), 2 * present, 1);

    // The checks, in order; a refusal changes nothing.
    struct Cas {
        const char* nom;
        int direct, indirect;
        const char *cibleD, *cibleI;
        const char* cle;
    };
    const Cas cas[] = {
        {"aucun type direct", -1, 3, "1", "1", "MSG_ERR_349"},
        {"aucun type indirect", 1, -1, "1", "1", "MSG_ERR_350"},
        {"cible cosinus directe non numerique", 1, 5, "a", "1", "MSG_ERR_354"},
        {"cible axiale directe negative", 2, 5, "-1", "1", "MSG_ERR_355"},
        {"cible axiale indirecte non numerique", 0, 5, "1", "", "MSG_ERR_362"},
        {"cible lineaire indirecte negative", 0, 3, "1", "-2", "MSG_ERR_357"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const int direct = std::max(c.direct, 0), indirect = std::max(c.indirect, 3);
        QRadioButton* radios[] = {d.RadioLineaireDirecte, d.RadioCosinusDirecte, d.RadioAxialeDirecte,
                                  d.RadioLineaireIndirecte, d.RadioCosinusIndirecte, d.RadioAxialeIndirecte};
        QLineEdit* edits[] = {d.EditLineaireD, d.EditCosinusD, d.EditAxialeD, d.EditLineaireI, d.EditCosinusI, d.EditAxialeI};
        radios[direct]->setChecked(true);
        radios[indirect]->setChecked(true);
        if (c.direct < 0) Decocher(radios[direct]);
        if (c.indirect < 0) Decocher(radios[indirect]);
        edits[direct]->setText(QString::fromUtf8(c.cibleD));
        edits[indirect]->setText(QString::fromUtf8(c.cibleI));
        const double avant = Valeur(0, 0);
        d.ButtonCalculInverseClick();
        EXPECT_EQ(Montres(), Cles({c.cle}));
        EXPECT_EQ(Valeur(0, 0), avant);
    }
}

// An intensity not entered keeps its mark through a rescaling, so that OK still refuses it.
TEST_F(VolumePhotoTest, ReCalculGardeLesValeursNonSaisies) {
    TVolume& d = Montrer(TVolume::kNouveau);
    d.RadioLineaireDirecte->setChecked(true);
    d.RadioLineaireIndirecte->setChecked(true);
    m_Harnais.Saisir("EditLineaireD", "100");
    m_Harnais.Saisir("EditLineaireI", "100");
    d.ButtonCalculInverseClick();
    Montres();
    for (std::uint32_t g = 0; g < 3; ++g) EXPECT_EQ(Valeur(0, g), TVolume::kNonSaisi) << g;
    EXPECT_EQ(Cellule(0), "");
}

TEST_F(VolumePhotoTest, LaCourbeEstDessinee_Lisible) {
    const QRect r(QPoint(10, 10), QPoint(250, 285));
    EXPECT_EQ(TVolume::PointDeCourbe(0, 100, 200, 100, r), QPoint(10, 284));
    EXPECT_EQ(TVolume::PointDeCourbe(90, 100, 200, 100, r), QPoint(250, 147));
    EXPECT_EQ(TVolume::PointDeCourbe(180, 50, 200, 100, r), QPoint(10, 79));

    AjouterVolume(0, 90, 10);
    TVolume& d = Montrer(0);
    EXPECT_EQ(Montres(), Cles({"MSG_ERR_345", "MSG_ERR_348"}));   // no axis intensity for the axial kind
    for (int j = 0; j < 9; ++j) Ecrire(j, std::to_string(100 - 10 * j));   // a downward curve
    EXPECT_TRUE(Montres().empty());
    const QImage image = d.ZoneDessin->pixmap().toImage();
    const QPoint bas = TVolume::PointDeCourbe(0, 100, 200, 100, QRect(QPoint(10, 10), QPoint(image.width() - 10, image.height() - 15)));
    EXPECT_EQ(image.pixelColor(bas), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(image.width() - 5, 5), QColor(192, 192, 192));
    CHarnaisFenetre::Capturer(d, "DefinitionVolumePhotometrique");
    EXPECT_TRUE(CHarnaisFenetre::TextesCoupes(d).empty()) << ::testing::PrintToString(CHarnaisFenetre::TextesCoupes(d));

    // A negative intensity ends the drawing; a cell that is not a number too. Neither is lost.
    Ecrire(3, "-5");
    EXPECT_EQ(Montres(), Cles({"MSG_ERR_383"}));
    Ecrire(3, "-");
    EXPECT_EQ(Montres(), Cles({"MSG_ERR_332"}));
    EXPECT_EQ(Cellule(3), "-");
    // ".5" is a positive intensity, though its text sorts before "0".
    Ecrire(3, ".5");
    EXPECT_TRUE(Montres().empty());
}

// The curve library: shipped curves listed and loaded after a question, the volume saved as a
// new curve, names that would leave the library refused.
TEST_F(VolumePhotoTest, LaBibliothequeDeCourbes) {
    TVolume& d = Montrer(TVolume::kNouveau);
    const auto trouves = d.ListeVolumePhotometrique->findItems(QStringLiteral("DIFFUSANT"), Qt::MatchExactly);
    ASSERT_EQ(trouves.size(), 1);
    d.ListeVolumePhotometrique->setCurrentItem(trouves.front());
    Script().AjouterReponse(IDNO);
    d.ListeVolumePhotometriqueClick();
    EXPECT_EQ(Montres(), Cles({"MSG_QUES_029"}));
    EXPECT_EQ(d.TableauTravail().GetDim1(), 1u);
    Script().AjouterReponse(IDYES);
    d.ListeVolumePhotometriqueClick();
    Montres();
    EXPECT_EQ(DepuisQ(d.EditNom->text()), "DIFFUSANT");
    EXPECT_EQ(DepuisQ(d.EditPasGamma->text()), "10");
    EXPECT_EQ(d.ComboC->count(), 5);
    EXPECT_EQ(d.TableauGamma->rowCount(), 19);
    EXPECT_NEAR(Valeur(0, 0), 318.31, 1e-4);

    // Saved under a new name, after a question; it lists and reads back as the table.
    m_Harnais.Saisir("EditNom", "ma courbe");
    d.RadioLineaireDirecte->setChecked(true);
    d.RadioLineaireIndirecte->setChecked(true);
    Script().AjouterReponse(IDYES);
    d.ButtonNouveauClick();
    EXPECT_EQ(Montres(), Cles({"MSG_QUES_027"}));
    const std::string chemin = TVolume::DossierCourbes() + "MA COURBE.cg";
    CVolumePhotometrique relu;
    ASSERT_EQ(relu.LireCourbe(chemin), 1);
    EXPECT_EQ(relu.GetTableau().GetDim2(), 19u);
    EXPECT_NEAR(relu.GetTableau().GetValeur(2, 3, 0), Valeur(2, 3), 0.005);
    EXPECT_EQ(d.ListeVolumePhotometrique->findItems(QStringLiteral("MA COURBE"), Qt::MatchExactly).size(), 1);
    // Over an existing file a second question; No keeps the file.
    Script().AjouterReponse(IDYES);
    Script().AjouterReponse(IDNO);
    d.ButtonNouveauClick();
    EXPECT_EQ(Montres(), Cles({"MSG_QUES_027", "MSG_QUES_028"}));

    // A name with accents is the file's as the system writes it, where the luminaire catalogue
    // looks for it; a file whose name a luminaire's file could not hold is not listed. The window
    // wrote the name's code page bytes, which the catalogue did not find.
    ASSERT_TRUE(EcrireFichierTest(TVolume::DossierCourbes() + "日本.cg", LireFichierTest(chemin)));
    m_Harnais.Saisir("EditNom", "courbe d'été");
    Script().AjouterReponse(IDYES);
    d.ButtonNouveauClick();
    EXPECT_EQ(Montres(), Cles({"MSG_QUES_027"}));
    EXPECT_EQ(relu.LireCourbe(TVolume::DossierCourbes() + "COURBE D'ÉTÉ.cg"), 1);
    EXPECT_EQ(d.ListeVolumePhotometrique->findItems(QStringLiteral("COURBE D'ÉTÉ"), Qt::MatchExactly).size(), 1);
    EXPECT_TRUE(d.ListeVolumePhotometrique->findItems(QStringLiteral("日本"), Qt::MatchContains).isEmpty());
    std::filesystem::remove(TVolume::DossierCourbes() + "日本.cg");

    const auto nbCourbes = [] { return std::distance(std::filesystem::directory_iterator(TVolume::DossierCourbes()), {}); };
    const auto avant = nbCourbes();
    for (const char* nom : {"", "A/B", "A\\B", "A!B", ".", "..", "A\tB"}) {
        SCOPED_TRACE(nom);
        d.EditNom->setText(QString::fromUtf8(nom));
        d.ButtonNouveauClick();
        EXPECT_EQ(Montres(), Cles({*nom ? "MSG_NOM_COURBE_REFUSE" : "MSG_ERR_329"}));
    }
    EXPECT_EQ(nbCourbes(), avant);
    Script().VerifierScriptEpuise();
}

// The shipped curves are the writer's own output: read and written again, each is unchanged.
TEST_F(VolumePhotoTest, LesCourbesLivreesSeRelisent) {
    namespace fs = std::filesystem;
    const fs::path dossier = fs::path(HALVANE_SOURCES) / "data/eclairage/courbes";
    int n = 0;
    for (const fs::directory_entry& f : fs::directory_iterator(dossier)) {
        SCOPED_TRACE(f.path().filename().string());
        CVolumePhotometrique v;
        ASSERT_EQ(v.LireCourbe(f.path().string()), 1);
        const std::string copie = m_Harnais.Racine() + "/copie.cg";
        ASSERT_EQ(v.EcrireCourbe(copie), 1);
        auto contenu = [](const fs::path& p) {
            std::ifstream in(p, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        EXPECT_EQ(contenu(copie), contenu(f.path()));
        ++n;
    }
    EXPECT_GE(n, 3);
}

TEST_F(VolumePhotoTest, UneEditionSansChangementNeModifieRien) {
    CVolumePhotometrique& v = AjouterVolume(123.4567);
    TVolume& d = Montrer(0);
    EXPECT_EQ(Cellule(0), Fixe(123.4567));   // shown rounded, kept whole
    m_Harnais.Cliquer("ButtonOK");
    EXPECT_TRUE(Montres().empty());
    EXPECT_FALSE(m_Projet->EstModifie());
    EXPECT_FALSE(d.isVisible());

    // A change asks; No leaves the volume, Yes writes it.
    for (const int reponse : {IDNO, IDYES}) {
        TVolume& e = Montrer(0);
        Ecrire(4, "5");
        Script().AjouterReponse(reponse);
        e.ButtonOKClick();
        EXPECT_EQ(Montres(), Cles({"MSG_QUES_031"}));
        EXPECT_EQ(v.GetTableau().GetValeur(0, 4, 0), reponse == IDYES ? 5 : static_cast<double>(123.4567f));
        EXPECT_EQ(m_Projet->EstModifie(), reponse == IDYES);
    }
}

// In the chooser mode the volume is chosen in the window; the plane shown starts again at 0.
TEST_F(VolumePhotoTest, LeChoixDuVolume) {
    AjouterVolume(10, 90, 10, "A");
    AjouterVolume(20, 90, 10, "B");
    TVolume& d = Montrer(TVolume::kChoix);
    ASSERT_EQ(d.ComboNumero->count(), 3);
    EXPECT_EQ(DepuisQ(d.ComboNumero->itemText(0)), Texte("LIB_Nouveau"));
    d.ComboNumero->setCurrentIndex(1);
    d.ComboNumeroChange();
    ChoisirPlan(3);
    d.ComboNumero->setCurrentIndex(2);
    d.ComboNumeroChange();
    EXPECT_EQ(d.GetIndicePlanC(), 0);
    EXPECT_EQ(DepuisQ(d.EditNom->text()), "B");
    Ecrire(0, "30");
    Script().AjouterReponse(IDYES);
    d.ButtonOKClick();
    EXPECT_EQ(m_Projet->GetVolumePhotometrique(1)->GetTableau().GetValeur(0, 0, 0), 30);
    EXPECT_EQ(m_Projet->GetVolumePhotometrique(1)->GetTableau().GetValeur(3, 0, 0), 20);

    // Results loaded: browsed only.
    m_Hote.Resultats = true;
    EXPECT_FALSE(Montrer(TVolume::kChoix).ButtonOK->isEnabled());
}

}  // namespace
