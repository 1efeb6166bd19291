// The plane-property window of a project analysed by treatment cases, shown offscreen over a
// temporary installation on a project with a cubic building, a rectangular screen and a volume:
// its start-up state, the loss and coefficient columns, the checks that refuse what was typed
// and leave the project unchanged, "Dupliquer", "Copier"/"Coller", the database picker, and what
// "Appliquer" and OK write.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "core/CellulesFixes.h"
#include "model/acoustique/CBdd.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CProjet.h"
#include "platform/Cp1252.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "support/FichiersTest.h"
#include "support/ModeleTest.h"
#include "ui/acoustique/TDefinitionProprietesCas.h"
#include "ui/acoustique/TSelectionElementOctave.h"
#include "ProprietesPlans.h"

namespace {

using DialogueProprietesCas = TDefinitionProprietesCas;

class ProprietesCasTest : public ProprietesPlansTest {
public:   // the case tables below act through the fixture
    ProprietesCasTest() { Projet(); }
    // The shared project, analysed by `nbCas` treatment cases.
    CProjet& Projet(int nbCas = 3) {
        m_Dialogue.reset();
        m_Projet->SetTypeAnalyse(ANALYSE_CAS);
        m_Projet->SetNbCas(nbCas);
        return *m_Projet;
    }
    // A property numbered after the last, with alpha and tau the same in every case.
    CProprieteAcoustique* Propriete(const std::string& libelle, double alpha, double tau) {
        auto p = std::make_unique<CProprieteAcoustique>(m_Projet->GetNbCas());
        p->SetNumero(m_Projet->GetNbProprietesAcoustiques() + 1);
        p->SetLibelle(libelle);
        for (int r = 0; r < m_Projet->GetNbCas(); ++r) {
            p->SetAbsorption(r, alpha);
            p->SetTransmission(r, tau);
        }
        CProprieteAcoustique* reference = p.get();
        EXPECT_EQ(m_Projet->AjouterProprieteAcoustique(std::move(p)), 1);
        return reference;
    }
    // The window in that mode, shown offscreen (captions and FormShow); `avant` sets it up first.
    DialogueProprietesCas& Montrer(int mode, const std::function<void(DialogueProprietesCas&)>& avant = {}) {
        m_Dialogue = std::make_unique<DialogueProprietesCas>(m_Hote);
        m_Dialogue->SetTypeDePlanEdite(mode);
        if (avant) avant(*m_Dialogue);
        m_Harnais.Piloter(*m_Dialogue);
        m_Dialogue->show();
        return *m_Dialogue;
    }
    int Ligne(const std::string& texte) const {
        for (int i = 0; i < m_Dialogue->ListePlans->count(); ++i)
            if (DepuisQ(m_Dialogue->ListePlans->item(i)->text()) == texte) return i;
        ADD_FAILURE() << "no line " << texte;
        return -1;
    }
    std::string Avant() const { return m_Ecran->GetNom() + " : " + Texte("LIB_FaceAvant"); }
    std::string Arriere() const { return m_Ecran->GetNom() + " : " + Texte("LIB_FaceArriere"); }
    std::string FaceVolume(int face) const {
        std::string libelle;
        LibelleFaceVolume(face, libelle);
        return m_Volume->GetNom() + " : " + libelle;
    }
    void Selectionner(std::initializer_list<std::string> lignes) {
        m_Dialogue->ListePlans->clearSelection();
        for (const std::string& texte : lignes) m_Dialogue->ListePlans->item(Ligne(texte))->setSelected(true);
    }
    // The screen's front line selected with transmission on: the grid shows its 4 columns.
    void AvantAvecTransmission() {
        Selectionner({Avant()});
        if (!m_Dialogue->CheckBoxTransmission->isChecked()) {
            ASSERT_TRUE(m_Harnais.Cliquer("CheckBoxTransmission"));
        }
        ASSERT_EQ(m_Dialogue->NbColonnes(), 4);
    }
    // Types the text into the cell as the user would (the edit hook runs).
    void Saisir(int ligne, int colonne, const std::string& texte) {
        m_Dialogue->StringGridAbsorptionAffaiblissement->item(ligne, colonne)->setText(VersQ(texte));
    }
    void SaisirColonne(int colonne, const std::string& texte) {
        for (int r = 0; r < m_Dialogue->StringGridAbsorptionAffaiblissement->rowCount(); ++r) Saisir(r, colonne, texte);
    }
    std::string Cellule(int ligne, int colonne) const {
        const QTableWidgetItem* c = m_Dialogue->StringGridAbsorptionAffaiblissement->item(ligne, colonne);
        return c ? DepuisQ(c->text()) : "<none>";
    }
    std::vector<std::string> Colonne(int colonne) const {
        std::vector<std::string> textes;
        for (int r = 0; r < m_Dialogue->StringGridAbsorptionAffaiblissement->rowCount(); ++r)
            textes.push_back(Cellule(r, colonne));
        return textes;
    }
    QColor Couleur(int ligne, int colonne) const {
        return m_Dialogue->StringGridAbsorptionAffaiblissement->item(ligne, colonne)->foreground().color();
    }
    std::vector<std::string> Items(const QComboBox& combo) const {
        std::vector<std::string> items;
        for (int i = 0; i < combo.count(); ++i) items.push_back(DepuisQ(combo.itemText(i)));
        return items;
    }
    void Question(int reponse) { Script().AjouterReponse(reponse); }

    std::unique_ptr<DialogueProprietesCas> m_Dialogue;
};

TEST_F(ProprietesCasTest, EtatAuDemarrageSelonLeMode) {
    Projet();
    Propriete("Tole", 0.2, 0.001);
    {
        DialogueProprietesCas& d = Montrer(kChoixPropriete);
        EXPECT_EQ(d.HelpContext(), 21);
        EXPECT_EQ(Colonne(0), (std::vector<std::string>{Texte("LIB_Cas") + "1", Texte("LIB_Cas") + "2",
                                                        Texte("LIB_Cas") + "3"}));
        EXPECT_EQ(Colonne(1), (std::vector<std::string>(3, "")));
        EXPECT_EQ(d.NbColonnes(), 2);
        EXPECT_FALSE(d.CheckBoxTransmission->isVisibleTo(&d));
        EXPECT_FALSE(d.ButtonCopier->isVisibleTo(&d));
        EXPECT_FALSE(d.ButtonDupliquerCol2->isVisibleTo(&d));
        EXPECT_TRUE(d.ButtonDupliquerCol1->isVisibleTo(&d));
        EXPECT_EQ(DepuisQ(d.GroupBoxAbsorptionAffaiblissement->title()), Texte("LIB_GroupBoxAbsorption"));
        EXPECT_EQ(Items(*d.ComboType), (std::vector<std::string>{Texte("LIB_Nouveau"), "1"}));
        EXPECT_EQ(d.ComboType->currentIndex(), 0);
        EXPECT_TRUE(d.ButtonAppliquer->isEnabled());
        std::vector<std::string> attendues;
        for (const SLignePlan& ligne : LignesPlansDuProjet(*m_Projet)) attendues.push_back(ligne.Texte);
        EXPECT_EQ(Lignes(*d.ListePlans), attendues);
        EXPECT_EQ(attendues.front(), "ploc1");
        // The first plane starts chosen, so that its values show.
        ASSERT_EQ(d.ListePlans->selectedItems().size(), 1);
        EXPECT_TRUE(d.ListePlans->item(0)->isSelected());
        EXPECT_EQ(d.ListeMateriau->count(), CBdd::Instance()->GetNbMateriaux());
        EXPECT_GT(d.ListeMateriau->count(), 0);
        EXPECT_TRUE(CHarnaisFenetre::TextesManquants(d).empty());
    }
    {
        DialogueProprietesCas& d = Montrer(kCreationPropriete);
        EXPECT_EQ(d.ListePlans->count(), 0);
        EXPECT_EQ(Items(*d.ComboType), std::vector<std::string>{Texte("LIB_Nouveau")});
        EXPECT_FALSE(d.ButtonAppliquer->isEnabled());
    }
    {
        // Editing property 1: its label and absorptions shown, the transmission kept aside.
        DialogueProprietesCas& d = Montrer(0);
        EXPECT_EQ(Items(*d.ComboType), std::vector<std::string>{"1"});
        EXPECT_EQ(DepuisQ(d.EditLabel->text()), "Tole");
        EXPECT_EQ(Colonne(1), (std::vector<std::string>(3, "0.2")));
        EXPECT_EQ(Colonne(2), (std::vector<std::string>(3, "30")));
        EXPECT_EQ(Colonne(3), (std::vector<std::string>(3, "1e-3")));
        EXPECT_EQ(d.NbColonnes(), 2);
        EXPECT_FALSE(d.ButtonAppliquer->isEnabled());
    }
    EXPECT_TRUE(Montres().empty());
}

TEST_F(ProprietesCasTest, UnOuCentCasDonnentAutantDeLignes) {
    for (const int n : {1, 100}) {
        SCOPED_TRACE(n);
        Projet(n);
        DialogueProprietesCas& d = Montrer(kChoixPropriete);
        ASSERT_EQ(d.StringGridAbsorptionAffaiblissement->rowCount(), n);
        EXPECT_EQ(Cellule(n - 1, 0), Texte("LIB_Cas") + std::to_string(n));
        EXPECT_EQ(d.PertesCopiees.size(), static_cast<size_t>(n));
    }
}

// A material file that cannot be read whole: one message, the lines before the fault listed.
TEST_F(ProprietesCasTest, FichierDesMateriauxIlliblePrevientEtLaFenetreFonctionne) {
    Projet();
    ASSERT_TRUE(EcrireFichierTest(m_Harnais.Racine() + "/data/acoustique/bdd_mat.txt",
                                  "Plaque\t0.1\t0.2\t0.3\t0.4\t0.5\t0.6\t0.7\t\nCourte\t0.1\n"));
    DialogueProprietesCas& d = Montrer(kChoixPropriete);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_195")});
    EXPECT_EQ(d.ListeMateriau->count(), 1);
    EXPECT_EQ(d.ListePlans->count(), static_cast<int>(LignesPlansDuProjet(*m_Projet).size()));
}

// Loss typed -> coefficient shown -> coefficient stored, and back.
TEST_F(ProprietesCasTest, PerteTapeeCoefficientAfficheEtStocke) {
    struct Cas {
        const char* perte;
        const char* tauAffiche;
        double tauStocke;
        const char* perteRelue;
    };
    const Cas cas[] = {
        {"30", "1e-3", 0.001, "30"},
        {"25", "3.16e-3", 0.00316, "25"},
        {"999", "0", 0, "999"},
        {"x", "", 0, ""},
    };
    CProjet& projet = Projet(4);
    DialogueProprietesCas& d = Montrer(kChoixPropriete);
    AvantAvecTransmission();
    SaisirColonne(1, "0.1");
    for (int r = 0; r < 4; ++r) {
        Saisir(r, 2, cas[r].perte);
        EXPECT_EQ(Cellule(r, 3), cas[r].tauAffiche) << cas[r].perte;
    }
    // The unreadable loss is refused at Appliquer; once corrected the property takes the shown tau.
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAppliquer"));
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_192")});
    EXPECT_EQ(d.StringGridAbsorptionAffaiblissement->currentRow(), 3);
    EXPECT_EQ(d.StringGridAbsorptionAffaiblissement->currentColumn(), 2);
    EXPECT_EQ(projet.GetNbProprietesAcoustiques(), 0);
    Saisir(3, 2, "999");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAppliquer"));
    EXPECT_TRUE(Montres().empty());
    ASSERT_EQ(projet.GetNbProprietesAcoustiques(), 1);
    const CProprieteAcoustique* p = projet.ChercherProprieteAcoustique(0);
    EXPECT_EQ(m_Ecran->GetProprieteAcoustique(0), p);
    EXPECT_TRUE(m_Ecran->GetTransmissionFace(0));
    for (int r = 0; r < 3; ++r) EXPECT_DOUBLE_EQ(p->GetTransmission(r), cas[r].tauStocke) << cas[r].perte;

    // Shown again from the property: the stored tau gives the loss back.
    Selectionner({Arriere()});
    Selectionner({Avant()});
    EXPECT_EQ(Colonne(2), (std::vector<std::string>{"30", "25", "999", "999"}));
    EXPECT_EQ(Colonne(3), (std::vector<std::string>{"1e-3", "3.16e-3", "0", "0"}));
}

// A row typed with Tab: the coefficient, the loss, past the computed coefficient to the next
// case. The case names, where Tab used to stop and lose the digits, are the row titles.
TEST_F(ProprietesCasTest, LignesTapeesAvecTabDUnCasAuSuivant_Lisible) {
    CProjet& projet = Projet(3);
    DialogueProprietesCas& d = Montrer(kChoixPropriete);
    QTableWidget* g = d.StringGridAbsorptionAffaiblissement;
    EXPECT_EQ(LignesFixes(*g), 0);
    EXPECT_EQ(ColonnesFixes(*g), 1);
    EXPECT_EQ(DepuisQ(g->model()->headerData(2, Qt::Vertical).toString()), Texte("LIB_Cas") + "3");
    AvantAvecTransmission();
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(d), std::vector<std::string>{});
    ASSERT_EQ(g->currentRow(), 0);
    ASSERT_EQ(g->currentColumn(), 1);
    CHarnaisFenetre::TaperAvecTab(*g, {FloatToStr(0.1), "30", "", FloatToStr(0.2), "25", "", FloatToStr(0.3), "999", ""});
    EXPECT_EQ(Colonne(1), (std::vector<std::string>{FloatToStr(0.1), FloatToStr(0.2), FloatToStr(0.3)}));
    EXPECT_EQ(Colonne(2), (std::vector<std::string>{"30", "25", "999"}));
    EXPECT_EQ(Colonne(3), (std::vector<std::string>{"1e-3", "3.16e-3", "0"}));

    d.EditLabel->setText("Bardage");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAppliquer"));
    EXPECT_EQ(Montres(), std::vector<std::string>{});
    ASSERT_EQ(projet.GetNbProprietesAcoustiques(), 1);
    const CProprieteAcoustique* p = projet.ChercherProprieteAcoustique(0);
    EXPECT_DOUBLE_EQ(p->GetAbsorption(1), 0.2);
    EXPECT_DOUBLE_EQ(p->GetTransmission(0), 0.001);
}

// A row out of range is drawn red and locks the plane list until Appliquer succeeds.
TEST_F(ProprietesCasTest, LigneHorsLimitesEnRougeEtListeBloquee) {
    Projet();
    DialogueProprietesCas& d = Montrer(kChoixPropriete);
    AvantAvecTransmission();
    SaisirColonne(1, "0.2");
    SaisirColonne(2, "30");
    Saisir(1, 1, "0.6");
    Saisir(1, 2, "3.0103");   // tau 0.5
    EXPECT_EQ(Couleur(1, 1), QColor(255, 0, 0));
    EXPECT_EQ(Couleur(1, 0), QColor(255, 0, 0));
    EXPECT_EQ(Couleur(0, 1), QColor(0, 0, 0));
    EXPECT_NE(Couleur(0, 3), QColor(255, 0, 0));
    EXPECT_FALSE(d.ListePlans->isEnabled());
    CHarnaisFenetre::Capturer(d, "DefinitionProprietesCas_ligne_rouge");

    // Corrected, the row is black again but the list waits for a successful check.
    Saisir(1, 1, "0.3");
    EXPECT_EQ(Couleur(1, 1), QColor(0, 0, 0));
    EXPECT_FALSE(d.ListePlans->isEnabled());
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAppliquer"));
    EXPECT_TRUE(d.ListePlans->isEnabled());
    EXPECT_TRUE(Montres().empty());
}

// Every refusal of Appliquer and OK leaves the project as it was, and the window open.
TEST_F(ProprietesCasTest, ChaqueRefusLaisseLeProjetInchange) {
    struct Cas {
        const char* nom;
        std::function<void(ProprietesCasTest&, CProjet&)> preparer;
        const char* cle;
    };
    const Cas cas[] = {
        {"cellule vide", [](ProprietesCasTest& t, CProjet&) { t.Saisir(2, 1, ""); }, "MSG_ERR_192"},
        {"texte", [](ProprietesCasTest& t, CProjet&) { t.Saisir(0, 1, "abc"); }, "MSG_ERR_192"},
        {"alpha > 1", [](ProprietesCasTest& t, CProjet&) { t.Saisir(0, 1, "1.5"); }, "MSG_ERR_602"},
        {"alpha < 0", [](ProprietesCasTest& t, CProjet&) { t.Saisir(2, 1, "-0.1"); }, "MSG_ERR_602"},
        {"alpha + tau > 1", [](ProprietesCasTest& t, CProjet&) { t.Saisir(0, 1, "0.6"); t.Saisir(0, 2, "3"); },
         "MSG_ERR_602"},
        {"libelle avec tabulation", [](ProprietesCasTest& t, CProjet&) { t.m_Dialogue->EditLabel->setText("a\tb"); },
         "MSG_LIBELLE_REFUSE"},
        // Last, as it adds two properties to the project.
        {"numero deja pris",
         [](ProprietesCasTest& t, CProjet& projet) {
             // Property 1 taken away from its place: the next number, 2, is already used.
             t.Propriete("A", 0.1, 0);
             t.Propriete("B", 0.1, 0);
             projet.ChercherProprieteAcoustique(0)->SetNumero(3);
         },
         "MSG_ERR_193"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CProjet& projet = Projet();
        Montrer(kChoixPropriete);
        AvantAvecTransmission();
        SaisirColonne(1, "0.1");
        SaisirColonne(2, "20");
        c.preparer(*this, projet);
        projet.SetModifie(false);
        const CProjetInchange inchange(projet);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonAppliquer"));
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte(c.cle)});
        EXPECT_TRUE(m_Dialogue->isVisible());
        EXPECT_TRUE(inchange.Inchange());
        m_Dialogue.reset();
    }
}

TEST_F(ProprietesCasTest, DupliquerParColonneEtCopierColler) {
    Projet();
    DialogueProprietesCas& d = Montrer(kChoixPropriete);
    AvantAvecTransmission();
    Saisir(0, 1, "0.3");
    Saisir(0, 2, "30");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonDupliquerCol1"));
    EXPECT_EQ(Colonne(1), (std::vector<std::string>(3, "0.3")));
    EXPECT_EQ(Colonne(2), (std::vector<std::string>{"30", "", ""}));
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonDupliquerCol2"));
    EXPECT_EQ(Colonne(2), (std::vector<std::string>(3, "30")));
    EXPECT_EQ(Colonne(3), (std::vector<std::string>(3, "1e-3")));

    // Copy the losses here, paste them on the other face of the screen.
    Saisir(2, 2, "40");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonCopier"));
    EXPECT_EQ(DepuisQ(d.ButtonCopier->text()), Texte("LIB_ButtonColler"));
    EXPECT_EQ(d.PertesCopiees, (std::vector<std::string>{"30", "30", "40"}));
    Selectionner({Arriere()});
    if (!d.CheckBoxTransmission->isChecked()) {
        ASSERT_TRUE(m_Harnais.Cliquer("CheckBoxTransmission"));
    }
    EXPECT_EQ(Colonne(2), (std::vector<std::string>(3, "")));
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonCopier"));
    EXPECT_EQ(DepuisQ(d.ButtonCopier->text()), Texte("LIB_ButtonCopier"));
    EXPECT_EQ(Colonne(2), (std::vector<std::string>{"30", "30", "40"}));
    EXPECT_EQ(Colonne(3), (std::vector<std::string>{"1e-3", "1e-3", "1e-4"}));
}

// The picker's band goes into the selected rows only; tau only while the 4 columns show; Cancel
// changes nothing.
TEST_F(ProprietesCasTest, LeSelecteurRemplitLesLignesChoisies) {
    Projet(4);
    DialogueProprietesCas& d = Montrer(kChoixPropriete);
    const CProprieteAcoustique* materiau = CBdd::Instance()->GetMateriau(1);
    ASSERT_NE(materiau, nullptr);
    auto choisir = [&](int bande, bool ok) {
        Script().AjouterModal([&, bande, ok](QDialog& fenetre) {
            auto* selection = dynamic_cast<TSelectionElementOctave*>(&fenetre);
            EXPECT_NE(selection, nullptr);
            if (!selection) return int(mrCancel);
            EXPECT_EQ(selection->Mode, TSelectionElementOctave::MODE_MATERIAU);
            EXPECT_EQ(selection->IndiceElement, 1);
            selection->show();
            selection->StringGridTableau->setCurrentCell(bande, 1);
            if (ok) CHarnaisFenetre::Capturer(*selection, "SelectionElementOctave_depuis_cas");
            (ok ? selection->ButtonOK : selection->ButtonAnnuler)->click();
            return selection->result();
        });
        d.ListeMateriau->setCurrentRow(1);
        d.SelectionMateriau();
    };
    QTableWidget& grille = *d.StringGridAbsorptionAffaiblissement;

    // Two columns: rows 1 and 2 take alpha only.
    grille.clearSelection();
    grille.setRangeSelected(QTableWidgetSelectionRange(1, 1, 2, 1), true);
    choisir(3, true);
    const std::string alpha = FloatToStr(materiau->GetAbsorption(3));
    EXPECT_EQ(Colonne(1), (std::vector<std::string>{"", alpha, alpha, ""}));
    EXPECT_EQ(Colonne(2), (std::vector<std::string>(4, "")));

    // Four columns: row 3 takes alpha, the loss and tau.
    AvantAvecTransmission();
    grille.clearSelection();
    grille.setRangeSelected(QTableWidgetSelectionRange(3, 1, 3, 1), true);
    choisir(0, true);
    EXPECT_EQ(Cellule(3, 1), FloatToStr(materiau->GetAbsorption(0)));
    EXPECT_EQ(Cellule(3, 2), FormatFloat("0.##", materiau->GetAffaiblissement(0)));
    EXPECT_EQ(Cellule(3, 3), FormatFloat("#.##e-0", materiau->GetTransmission(0)));

    // Cancel: the picker hands back 0 and the grid keeps its values.
    const std::vector<std::string> avant = Colonne(1);
    grille.setRangeSelected(QTableWidgetSelectionRange(0, 1, 3, 1), true);
    choisir(0, false);
    EXPECT_EQ(Colonne(1), avant);
    EXPECT_TRUE(Montres().empty());
    Script().VerifierScriptEpuise();
}

// Appliquer in the chooser: a new property given to two faces that held different ones asks once
// before replacing; No stops at that line, and the lines before it are written into the model.
TEST_F(ProprietesCasTest, AppliquerNouvelleProprieteAuxFacesChoisies) {
    struct Cas {
        const char* nom;
        int reponse;
        bool deuxiemeChange;
    };
    for (const Cas& c : {Cas{"oui", IDYES, true}, Cas{"non", IDNO, false}}) {
        SCOPED_TRACE(c.nom);
        CProjet& projet = Projet();
        CProprieteAcoustique* ancienne = Propriete("Ancienne", 0.5, 0);
        const int n = projet.GetNbProprietesAcoustiques();
        m_Volume->Face(0)->SetProprieteAcoustique(nullptr, 0);
        m_Volume->Face(1)->SetProprieteAcoustique(ancienne, 0);
        Montrer(kChoixPropriete);
        Selectionner({FaceVolume(0), FaceVolume(1)});
        EXPECT_EQ(m_Dialogue->ComboType->currentIndex(), 0);   // no shared property
        m_Dialogue->EditLabel->setText("Neuve");
        SaisirColonne(1, "0.25");
        projet.SetModifie(false);
        Question(c.reponse);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonAppliquer"));
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_016")});
        ASSERT_EQ(projet.GetNbProprietesAcoustiques(), n + 1);
        CProprieteAcoustique* neuve = projet.ChercherProprieteAcoustique(n);
        EXPECT_EQ(neuve->GetLibelle(), "Neuve");
        EXPECT_DOUBLE_EQ(neuve->GetAbsorption(2), 0.25);
        EXPECT_DOUBLE_EQ(neuve->GetTransmission(2), 0);
        EXPECT_EQ(m_Dialogue->ComboType->currentIndex(), n + 1);
        EXPECT_EQ(m_Volume->Face(0)->GetProprieteAcoustique(0), neuve);
        EXPECT_EQ(m_Volume->Face(1)->GetProprieteAcoustique(0), c.deuxiemeChange ? neuve : ancienne);
        EXPECT_EQ(m_Dialogue->ProprietesPlans[Ligne(FaceVolume(1))], c.deuxiemeChange ? neuve : ancienne);
        EXPECT_TRUE(projet.EstModifie());
        m_Dialogue.reset();
    }
}

// An existing property whose values changed is overwritten only after Yes to MSG_QUES_015.
TEST_F(ProprietesCasTest, ModifierUneProprieteExistanteDemandeConfirmation) {
    for (const int reponse : {IDNO, IDYES}) {
        SCOPED_TRACE(reponse);
        CProjet& projet = Projet();
        CProprieteAcoustique* p = Propriete("Dalle", 0.1, 0.01);
        Montrer(p->GetNumero() - 1);
        Saisir(1, 1, "0.4");
        projet.SetModifie(false);
        const CProjetInchange inchange(projet);
        Question(reponse);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
        ASSERT_EQ(Messages().back().Texte, Texte("MSG_QUES_015"));
        EXPECT_EQ(Messages().back().Titre, Texte("MSG_CONFIRMATION"));
        EXPECT_FALSE(m_Dialogue->isVisible());   // OK closes after No as after Yes
        if (reponse == IDNO) {
            EXPECT_TRUE(inchange.Inchange());
        } else {
            EXPECT_DOUBLE_EQ(p->GetAbsorption(1), 0.4);
            EXPECT_DOUBLE_EQ(p->GetTransmission(1), 0.01);   // hidden tau kept
            EXPECT_TRUE(projet.EstModifie());
        }
        Montres();
        m_Dialogue.reset();
    }
}

// The window shown, its transmission columns need more than the screen's width (as a longer
// caption or a larger text would): the grown window is fitted to its screen, not only moved.
TEST_F(ProprietesCasTest, ColonnesDeTransmissionPlusLargesQueLEcran_Lisible) {
    DialogueProprietesCas& d = Montrer(kChoixPropriete, [](DialogueProprietesCas& f) {
        f.ButtonCopier->setMinimumWidth(f.screen()->availableGeometry().width() / 2);
    });
    const QRect zone = d.screen()->availableGeometry();
    ASSERT_TRUE(zone.contains(d.frameGeometry()));
    AvantAvecTransmission();
    CHarnaisFenetre::LaisserAgir();
    EXPECT_TRUE(zone.contains(d.frameGeometry())) << d.frameGeometry().width() << " wide";
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(d), std::vector<std::string>{});
    CHarnaisFenetre::Capturer(d, "DefinitionProprietesCas_ajustee");
}

// Long property names: the name edit, once as narrow as the plane list above it, takes the
// window's width and shows each name from its start, as the window opens on a property and as
// another plane is picked.
TEST_F(ProprietesCasTest, LesLongsLibellesSeLisentDepuisLeDebut_Lisible) {
    Projet();
    const std::string plafond = "Plafond absorbant en laine de roche sous bac perforé";
    const std::string ecran = "Écran mobile en panneaux sandwich, face côté presses";
    CProprieteAcoustique* p1 = Propriete(Utf8VersCp1252(plafond), 0.8, 0);
    CProprieteAcoustique* p2 = Propriete(Utf8VersCp1252(ecran), 0.3, 0.001);
    m_Volume->Face(2)->SetProprieteAcoustique(p1, 0);
    m_Ecran->SetProprieteAcoustique(p2, 0);
    auto debutCache = [](const QLineEdit& edit) {
        std::vector<std::string> cache;
        CHarnaisFenetre::DebutCache(edit, cache);
        return cache;
    };
    {
        SCOPED_TRACE("opened on the property");
        DialogueProprietesCas& d = Montrer(p2->GetNumero() - 1);
        CHarnaisFenetre::LaisserAgir();
        ASSERT_EQ(d.EditLabel->text().toStdString(), ecran);   // both in UTF-8
        EXPECT_EQ(debutCache(*d.EditLabel), std::vector<std::string>{});
        EXPECT_EQ(CHarnaisFenetre::TextesCoupes(d), std::vector<std::string>{});
    }
    DialogueProprietesCas& d = Montrer(kChoixPropriete);
    CHarnaisFenetre::LaisserAgir();
    d.ListePlans->setFocus();   // the user clicks the lines
    for (const auto& [ligne, libelle] : {std::pair{FaceVolume(2), plafond}, std::pair{Avant(), ecran}}) {
        SCOPED_TRACE(libelle);
        Selectionner({ligne});
        CHarnaisFenetre::LaisserAgir();
        ASSERT_EQ(d.EditLabel->text().toStdString(), libelle);
        EXPECT_EQ(debutCache(*d.EditLabel), std::vector<std::string>{});
        EXPECT_EQ(CHarnaisFenetre::TextesCoupes(d), std::vector<std::string>{});
    }
    CHarnaisFenetre::Capturer(d, "DefinitionProprietesCas_libelles");
}

// OK's screen checks: switches that differ ask MSG_QUES_055; a face without a property yet never
// has its loss compared, so only the switch question comes.
TEST_F(ProprietesCasTest, OkVerifieLesDeuxFacesDeLEcran) {
    CProjet& projet = Projet();
    DialogueProprietesCas& d = Montrer(kChoixPropriete);
    AvantAvecTransmission();
    SaisirColonne(1, "0.1");
    SaisirColonne(2, "20");
    Question(IDYES);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_055", m_Ecran->GetNom())});
    EXPECT_TRUE(d.isVisible());

    // Both faces transmit but lose differently: MSG_QUES_056; No closes.
    Selectionner({Arriere()});
    ASSERT_TRUE(m_Harnais.Cliquer("CheckBoxTransmission"));
    ASSERT_EQ(d.NbColonnes(), 4);
    SaisirColonne(1, "0.1");
    SaisirColonne(2, "30");
    Question(IDNO);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_056", m_Ecran->GetNom())});
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(projet.GetNbProprietesAcoustiques(), 2);
    EXPECT_TRUE(m_Ecran->GetTransmissionFace(1));
}

// From a geometry window: the lists handed in are used and read back, nothing is written into
// the model's faces, and OK with a face still without a property stays open.
TEST_F(ProprietesCasTest, DepuisUneFenetreDeGeometrie) {
    Projet();
    CProprieteAcoustique* p = Propriete("Acier", 0.1, 0.001);
    auto ouvrir = [&](std::vector<CProprieteAcoustique*> proprietes) -> DialogueProprietesCas& {
        return Montrer(kChoixPropriete, [&](DialogueProprietesCas& d) {
            d.DepuisGeometrie = true;
            d.ListePlans->addItem(VersQ(Avant()));
            d.ListePlans->addItem(VersQ(Arriere()));
            d.ProprietesPlans = proprietes;
            d.TransmissionPossible = {true, true};
            d.TransmissionActive = {true, false};
        });
    };
    {
        DialogueProprietesCas& d = ouvrir({p, nullptr});
        EXPECT_EQ(d.ProprietesPlans, (std::vector<CProprieteAcoustique*>{p, nullptr}));
        EXPECT_EQ(d.TransmissionActive, (std::vector<bool>{true, false}));
        Selectionner({Arriere()});
        Question(IDNO);   // MSG_QUES_055: the two switches differ
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
        // Nothing typed for the back face: Appliquer refuses, the face keeps no property.
        EXPECT_EQ(Montres(), (std::vector<std::string>{Texte("MSG_ERR_192"), Texte("MSG_QUES_055", m_Ecran->GetNom()),
                                                       Texte("MSG_ERR_194")}));
        EXPECT_TRUE(d.isVisible());

        d.ComboType->setCurrentIndex(1);
        d.ComboTypeChange();
        Question(IDNO);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_055", m_Ecran->GetNom())});
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), mrOk);
        EXPECT_EQ(d.ProprietesPlans, (std::vector<CProprieteAcoustique*>{p, p}));
        EXPECT_EQ(m_Ecran->GetProprieteAcoustique(1), nullptr);   // the opener writes its entity
    }
    {
        // Lists of another length than the lines: reset.
        DialogueProprietesCas& d = ouvrir({p});
        EXPECT_EQ(d.ProprietesPlans, (std::vector<CProprieteAcoustique*>{nullptr, nullptr}));
        EXPECT_EQ(d.TransmissionPossible, (std::vector<bool>{false, false}));
        EXPECT_EQ(d.TransmissionActive, (std::vector<bool>{false, false}));
    }
}

// The picture of the window with its four columns and a red row.
TEST_F(ProprietesCasTest, Capture) {
    Projet(5);
    DialogueProprietesCas& d = Montrer(kChoixPropriete);
    AvantAvecTransmission();
    SaisirColonne(1, "0.2");
    SaisirColonne(2, "25");
    Saisir(2, 1, "0.9");
    Saisir(2, 2, "6");
    d.EditLabel->setText("Bardage");
    EXPECT_FALSE(CHarnaisFenetre::Capturer(d, "DefinitionProprietesCas").empty());
    EXPECT_EQ(CHarnaisFenetre::TextesManquants(d), std::vector<std::string>());
}

}  // namespace
