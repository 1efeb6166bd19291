// The project definition window over a temporary installation with scripted services: what it
// shows of the project, its enabling rules, its checks and questions, and what OK writes into the
// project (band count, absorption, type, the drawing rebuilt for another type).
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cad/CadBase.h"
#include "cad/CadVue.h"
#include "core/CLangue.h"
#include "core/DessinCAO.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "support/HarnaisFenetre.h"
#include "support/ModeleTest.h"
#include "ui/principal/TDefinitionDuProjet.h"
#include "ui/principal/TGraphique.h"
#include "FenetreAvecProjets.h"

namespace fs = std::filesystem;

namespace {

class DefinitionProjetTest : public FenetreAvecProjetsTest {
protected:
    // The workshop sample: acoustic, octave analysis, Propagation, with a building, sources and
    // cells, a decay zone and a Tr case.
    CProjet& OuvrirAtelier() {
        const std::string chemin = m_Dossier + "/atelier.hvn";
        fs::copy_file(std::string(HALVANE_SOURCES) + "/samples/atelier.hvn", chemin,
                      fs::copy_options::overwrite_existing);
        Ouvrir(chemin);
        EXPECT_NE(Fenetre().Projet(), nullptr);
        Montres();
        return *Fenetre().Projet();
    }
    // The workshop in case analysis: `n` cases, each of that absorption.
    CProjet& AtelierEnCas(int n, double absorption) {
        CProjet& projet = OuvrirAtelier();
        projet.SetTypeAnalyse(ANALYSE_CAS);
        projet.SetNbCas(n);
        for (int cas = 0; cas < n; ++cas) projet.SetAbsorptionAtmospherique(cas, absorption);
        return projet;
    }
    CProjet& NouveauProjet() {
        Fenetre().FileNew(Fenetre().MenuFichierNouveau);
        EXPECT_NE(Fenetre().Projet(), nullptr);
        Montres();
        return *Fenetre().Projet();
    }

    // The window shown over the open project, as its opener shows it.
    std::unique_ptr<TDefinitionDuProjet> Montrer() {
        auto fenetre = std::make_unique<TDefinitionDuProjet>(&Fenetre());
        fenetre->show();
        m_Harnais.Piloter(*fenetre);
        return fenetre;
    }
    // The window opened from the menu; `etape` acts on it once shown and a window it leaves open
    // is cancelled. The window's result.
    int ParLeMenu(const std::function<void(TDefinitionDuProjet&)>& etape) {
        int resultat = -1;
        Script().AjouterModal([&](QDialog& d) {
            auto* fenetre = dynamic_cast<TDefinitionDuProjet*>(&d);
            EXPECT_NE(fenetre, nullptr);
            if (!fenetre) return int(QDialog::Rejected);
            fenetre->show();
            m_Harnais.Piloter(*fenetre);
            etape(*fenetre);
            if (fenetre->isVisible()) fenetre->ButtonAnnuler->click();
            resultat = fenetre->result();
            return resultat;
        });
        Fenetre().MenuDefinitionProjet->trigger();
        return resultat;
    }
    // The texts shown, with a check that each question is a Yes/No warning.
    std::vector<std::string> Questions() {
        for (size_t i = m_Depart; i < Messages().size(); ++i)
            if (Messages()[i].Boutons != MB_OK) {
                EXPECT_EQ(Messages()[i].Titre, Texte("MSG_AVERTISSEMENT"));
                EXPECT_EQ(Messages()[i].Type, TypeMessage::Question);
                EXPECT_EQ(Messages()[i].Boutons, MB_YESNO);
            }
        return Montres();
    }
    static std::vector<std::string> Textes(std::initializer_list<const char*> cles) {
        std::vector<std::string> textes;
        for (const char* cle : cles) textes.push_back(Texte(cle));
        return textes;
    }
    static void ChoisirType(TDefinitionDuProjet& f, TypeCalcul type) {
        f.ComboBoxTypeCalcul->setCurrentIndex(f.ComboBoxTypeCalcul->findData(int(type)));
    }
    static std::vector<double> Absorptions(const CProjet& projet) {
        std::vector<double> valeurs;
        for (int cas = 0; cas < projet.GetNbCas(); ++cas) valeurs.push_back(projet.GetAbsorptionAtmospherique(cas));
        return valeurs;
    }
    // The size of every per-band list of the project that follows its band or case count.
    static void VerifierSpectres(const CProjet& projet, size_t n) {
        for (int i = 0; i < projet.GetNbProprietesAcoustiques(); ++i) {
            EXPECT_EQ(projet.GetProprieteAcoustique(i)->GetAbsorptions().size(), n);
            EXPECT_EQ(projet.GetProprieteAcoustique(i)->GetTransmissions().size(), n);
        }
        for (int i = 0; i < projet.GetNbTypesSource(); ++i) EXPECT_EQ(projet.GetTypeSource(i)->GetNiveaux().size(), n);
        EXPECT_EQ(projet.GetBruitDeFond()->GetNiveaux().size(), n);
    }
    // OK asks the question twice: "No" keeps the window with its entries and the project as it
    // was, "Yes" closes it with OK.
    void NonPuisOui(TDefinitionDuProjet& f, const char* question, const CProjetInchange& inchange) {
        const QString nombre = f.NombreDeCas->text();
        Script().AjouterReponse(IDNO);
        m_Harnais.Cliquer("ButtonOK");
        EXPECT_EQ(Questions(), Textes({question}));
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.NombreDeCas->text(), nombre);
        EXPECT_TRUE(inchange.Inchange());

        Script().AjouterReponse(IDYES);
        m_Harnais.Cliquer("ButtonOK");
        EXPECT_EQ(Questions(), Textes({question}));
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), mrOk);
    }
    static void MarquerACalculer(CProjet& projet) {
        for (int t = 0; t < kNbTypesCalcul; ++t) {
            projet.SetACalculer(TypeCalcul(t), true);
            projet.SetParallelisationSources(TypeCalcul(t), true);
        }
    }
    static void VerifierRienACalculer(const CProjet& projet) {
        for (int t = 0; t < kNbTypesCalcul; ++t) {
            EXPECT_FALSE(projet.GetACalculer(TypeCalcul(t))) << t;
            EXPECT_FALSE(projet.GetParallelisationSources(TypeCalcul(t))) << t;
        }
    }
};

TEST_F(DefinitionProjetTest, UnNouveauProjetDevientAcoustiqueSansQuestion) {
    CProjet& projet = NouveauProjet();
    ASSERT_EQ(projet.GetDomaine(), DOMAINE_AUCUN);
    ASSERT_NE(BaseDessin, nullptr);
    const CadHandle repere = CreerCube(0, 0, 0, 1);
    ASSERT_NE(BaseDessin->Entite(repere), nullptr);

    const int resultat = ParLeMenu([&](TDefinitionDuProjet& f) {
        // A new project: octave analysis, Propagation, nothing defined; no domain choice shown.
        EXPECT_FALSE(f.RadioAcoustique->isVisibleTo(&f));
        EXPECT_FALSE(f.RadioEclairage->isVisibleTo(&f));
        EXPECT_FALSE(f.GroupBoxEclairage->isVisibleTo(&f));
        EXPECT_TRUE(f.RadioAcoustique->isChecked());
        ASSERT_EQ(f.ComboBoxTypeCalcul->count(), kNbTypesCalcul);
        for (int t = 0; t < kNbTypesCalcul; ++t) EXPECT_EQ(f.ComboBoxTypeCalcul->itemData(t).toInt(), t);
        EXPECT_EQ(f.ComboBoxTypeCalcul->currentData().toInt(), CALCUL_PROPAGATION);
        EXPECT_TRUE(f.PlusieursBandes->isChecked());
        EXPECT_FALSE(f.NombreDeCas->isEnabled());
        EXPECT_FALSE(f.Abso->isEnabled());
        EXPECT_EQ(f.Abso->currentIndex(), 1);
        EXPECT_EQ(f.CheckBoxPropagationDefini->checkState(), Qt::Unchecked);
        EXPECT_FALSE(f.PanelProjetsDefinis->isEnabled());

        f.Titre->setText(VersQ("Atelier neuf"));
        ChoisirType(f, CALCUL_DL2);
        m_Harnais.Cliquer("PlusieursCas");
        EXPECT_TRUE(f.NombreDeCas->isEnabled());
        EXPECT_TRUE(f.Abso->isEnabled());
        m_Harnais.Saisir("NombreDeCas", "4");
        m_Harnais.Cliquer("ButtonOK");
    });

    EXPECT_EQ(resultat, mrOk);
    EXPECT_EQ(Questions(), std::vector<std::string>{});
    EXPECT_EQ(projet.GetDomaine(), DOMAINE_ACOUSTIQUE);
    EXPECT_EQ(projet.GetTypeAnalyse(), ANALYSE_CAS);
    EXPECT_EQ(projet.GetTypeCalculAcoustique(), CALCUL_DL2);
    EXPECT_EQ(projet.GetTitre(), "Atelier neuf");
    EXPECT_EQ(Absorptions(projet), std::vector<double>(4, 0.00138));
    VerifierSpectres(projet, 4);
    EXPECT_TRUE(Fenetre().ProjetDefini);
    EXPECT_EQ(DepuisQ(Fenetre().windowTitle()), Fenetre().NomFichier + " [" + Texte("LIB_DL2") + "]");
    EXPECT_NE(BaseDessin->Entite(repere), nullptr) << "no building: the drawing is not made again";
}

TEST_F(DefinitionProjetTest, AnnulerNeChangeRien) {
    CProjet& projet = OuvrirAtelier();
    MarquerACalculer(projet);
    Fenetre().ProjetDefini = false;
    const CProjetInchange inchange(projet);
    const int resultat = ParLeMenu([&](TDefinitionDuProjet& f) {
        f.Titre->setText(VersQ("Autre"));
        ChoisirType(f, CALCUL_TR);
        m_Harnais.Cliquer("ButtonAnnuler");
    });
    EXPECT_EQ(resultat, mrCancel);
    EXPECT_TRUE(inchange.Inchange());
    EXPECT_FALSE(Fenetre().ProjetDefini);
    EXPECT_TRUE(projet.GetACalculer(CALCUL_DL2));
}

TEST_F(DefinitionProjetTest, DesBandesAuxCasApresConfirmation) {
    CProjet& projet = OuvrirAtelier();
    projet.SetTypeCalculAcoustique(CALCUL_DL2);
    const CProjetInchange inchange(projet);
    auto f = Montrer();
    EXPECT_EQ(f->ComboBoxTypeCalcul->currentData().toInt(), CALCUL_DL2);
    m_Harnais.Cliquer("PlusieursCas");
    m_Harnais.Saisir("NombreDeCas", "5");
    f->Abso->setCurrentIndex(2);

    NonPuisOui(*f, "MSG_QUES_006", inchange);
    EXPECT_EQ(projet.GetTypeAnalyse(), ANALYSE_CAS);
    EXPECT_EQ(Absorptions(projet), std::vector<double>(5, 0.00276));
    VerifierSpectres(projet, 5);
}

TEST_F(DefinitionProjetTest, LesCasGardentLeurNombreOuLeChangentApresConfirmation) {
    CProjet& projet = AtelierEnCas(3, 0.00138);
    MarquerACalculer(projet);
    {
        // Same count, another absorption: no question, every case takes it.
        auto f = Montrer();
        EXPECT_TRUE(f->PlusieursCas->isChecked());
        EXPECT_EQ(DepuisQ(f->NombreDeCas->text()), "3");
        EXPECT_EQ(DepuisQ(f->Abso->currentText()), FloatToStr(0.00138));
        f->Abso->setCurrentIndex(3);
        m_Harnais.Cliquer("ButtonOK");
        EXPECT_EQ(Questions(), std::vector<std::string>{});
        EXPECT_EQ(f->result(), mrOk);
        EXPECT_EQ(Absorptions(projet), std::vector<double>(3, 0.00576));
        VerifierRienACalculer(projet);
    }
    const std::vector<double> premiere = projet.GetProprieteAcoustique(0)->GetAbsorptions();
    const CProjetInchange inchange(projet);
    auto f = Montrer();
    m_Harnais.Saisir("NombreDeCas", "4");
    NonPuisOui(*f, "MSG_QUES_007", inchange);
    EXPECT_EQ(Absorptions(projet), std::vector<double>(4, 0.00576));
    VerifierSpectres(projet, 4);
    std::vector<double> attendu = premiere;
    attendu.push_back(0.0);
    EXPECT_EQ(projet.GetProprieteAcoustique(0)->GetAbsorptions(), attendu) << "the first cases are kept";
}

TEST_F(DefinitionProjetTest, LeNombreDeCasEtLAbsorptionSontVerifies) {
    struct Cas {
        const char* nom;
        const char* nombre;
        const char* absorption;   // typed: "." is the locale's separator
        const char* message;      // null: accepted
    };
    const Cas cas[] = {
        {"lettres", "abc", "0.002", "MSG_ERR_077"},
        {"vide", "", "0.002", "MSG_ERR_077"},
        {"decimal", "2,5", "0.002", "MSG_ERR_077"},
        {"zero", "0", "0.002", "MSG_ERR_078"},
        {"negatif", "-3", "0.002", "MSG_ERR_078"},
        {"au-dela de cent", "101", "0.002", "MSG_ERR_079"},
        {"absorption illisible", "10", "a", "MSG_ERR_080"},
        {"cent", "100", "0.002", nullptr},
        {"un", "1", "0.002", nullptr},
    };
    const char separateur = SeparateurDecimal();
    DefinirSeparateurDecimal(',');
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CProjet& projet = NouveauProjet();
        const CProjetInchange inchange(projet);
        auto f = Montrer();
        m_Harnais.Cliquer("PlusieursCas");
        f->NombreDeCas->setText(QString::fromUtf8(c.nombre));
        // The absorption is typed key by key into the combo box's edit.
        f->Abso->lineEdit()->selectAll();
        for (const QChar k : QString::fromUtf8(c.absorption)) {
            QKeyEvent appui(QEvent::KeyPress, 0, Qt::NoModifier, QString(k));
            QCoreApplication::sendEvent(f->Abso->lineEdit(), &appui);
        }
        if (std::string(c.absorption) == "0.002") {
            EXPECT_EQ(DepuisQ(f->Abso->currentText()), "0,002");
        }
        m_Harnais.Cliquer("ButtonOK");

        if (c.message) {
            EXPECT_EQ(Questions(), Textes({c.message}));
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(projet.GetDomaine(), DOMAINE_AUCUN);
            EXPECT_TRUE(inchange.Inchange());
            if (std::string(c.message) == "MSG_ERR_080") {
                EXPECT_TRUE(f->Abso->currentText().isEmpty());
            } else {
                EXPECT_EQ(DepuisQ(f->NombreDeCas->text()), c.nombre);
            }
        } else {
            EXPECT_EQ(Questions(), std::vector<std::string>{});
            EXPECT_FALSE(f->isVisible());
            EXPECT_EQ(Absorptions(projet), std::vector<double>(size_t(atoi(c.nombre)), 0.002));
            projet.SetModifie(false);   // the next row's new project asks nothing
        }
    }
    DefinirSeparateurDecimal(separateur);
}

TEST_F(DefinitionProjetTest, TrD2SEtDNImposentLesBandesDOctave) {
    AtelierEnCas(3, 0.00138);
    struct Cas {
        TypeCalcul type;
        bool casPossibles;
    };
    const Cas cas[] = {{CALCUL_TR, false}, {CALCUL_D2S, false}, {CALCUL_DN, false}, {CALCUL_PROPAGATION, true},
                       {CALCUL_DL2, true}};
    auto f = Montrer();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.type);
        m_Harnais.Cliquer("PlusieursCas");   // enabled again by the previous row's Propagation or DL2
        ChoisirType(*f, c.type);
        EXPECT_EQ(f->PlusieursCas->isEnabled(), c.casPossibles);
        EXPECT_EQ(f->PlusieursBandes->isChecked(), !c.casPossibles);
        EXPECT_EQ(f->NombreDeCas->isEnabled(), c.casPossibles);
        EXPECT_EQ(f->Abso->isEnabled(), c.casPossibles);
        if (!c.casPossibles) ChoisirType(*f, CALCUL_PROPAGATION);
    }
}

TEST_F(DefinitionProjetTest, UnAutreTypeRedessineLeProjetEtOublieLesResultats) {
    CProjet& projet = OuvrirAtelier();
    MarquerACalculer(projet);
    Fenetre().ResultatsCharges = true;
    auto dessine = [](const CEntiteGraphique* entite) {
        const CadHandle dessin = entite->GetEntiteDessin();
        return dessin != kCadAucun && BaseDessin && BaseDessin->Entite(dessin) != nullptr;
    };
    ASSERT_GT(projet.GetNbCalculsTr(), 0);
    ASSERT_GT(projet.GetCalculTr(0)->GetNbCellules(), 0);
    const CSourceAcoustique* source = projet.GetSourceAcoustique(0);
    const CCelluleAcoustique* recepteurTr = projet.GetCalculTr(0)->GetCellule(0);
    ASSERT_TRUE(dessine(source));
    ASSERT_FALSE(dessine(recepteurTr));
    for (TGraphique* vue : {Fenetre().VueDessus, Fenetre().VueFace, Fenetre().VueCote, Fenetre().Vue3D})
        vue->Vue()->ZoomFacteur(4, 0, 0);

    const int resultat = ParLeMenu([&](TDefinitionDuProjet& f) {
        // What the project defines; nothing is computed.
        const std::pair<QCheckBox*, bool> definis[] = {
            {f.CheckBoxPropagationDefini, true}, {f.CheckBoxDL2Defini, true}, {f.CheckBoxTrDefini, true},
            {f.CheckBoxD2SDefini, false},        {f.CheckBoxDNDefini, false}};
        for (const auto& [coche, oui] : definis)
            EXPECT_EQ(coche->checkState(), oui ? Qt::PartiallyChecked : Qt::Unchecked) << DepuisQ(coche->objectName());
        for (QCheckBox* coche : {f.CheckBoxPropagationCalcule, f.CheckBoxDL2Calcule, f.CheckBoxTrCalcule,
                                 f.CheckBoxD2SCalcule, f.CheckBoxDNCalcule})
            EXPECT_EQ(coche->checkState(), Qt::Unchecked);
        ChoisirType(f, CALCUL_TR);
        m_Harnais.Cliquer("ButtonOK");
    });

    EXPECT_EQ(resultat, mrOk);
    EXPECT_EQ(Questions(), std::vector<std::string>{});
    EXPECT_EQ(projet.GetTypeCalculAcoustique(), CALCUL_TR);
    EXPECT_FALSE(Fenetre().ResultatsCharges);
    EXPECT_FALSE(dessine(source));
    EXPECT_TRUE(dessine(recepteurTr));
    VerifierRienACalculer(projet);
    // Each view shows the whole drawing: zooming to it again changes nothing.
    for (TGraphique* vue : {Fenetre().VueDessus, Fenetre().VueFace, Fenetre().VueCote, Fenetre().Vue3D}) {
        ASSERT_NE(vue->Vue(), nullptr);
        const double hauteur = vue->Vue()->HauteurVue();
        vue->ZoomTout(true);
        EXPECT_NEAR(vue->Vue()->HauteurVue(), hauteur, 1e-9 * hauteur);
    }
}

TEST_F(DefinitionProjetTest, DefautRemontreLesCasDuProjetEtPropagation) {
    CProjet& projet = AtelierEnCas(3, 0.00576);
    projet.SetTypeCalculAcoustique(CALCUL_DL2);
    auto f = Montrer();
    ChoisirType(*f, CALCUL_TR);
    EXPECT_TRUE(f->PlusieursBandes->isChecked());
    f->NombreDeCas->setText(QStringLiteral("7"));
    f->Abso->setEditText(QStringLiteral("1"));

    m_Harnais.Cliquer("ButtonDefaut");
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->PlusieursCas->isChecked());
    EXPECT_TRUE(f->PlusieursCas->isEnabled());
    EXPECT_TRUE(f->NombreDeCas->isEnabled());
    EXPECT_EQ(DepuisQ(f->NombreDeCas->text()), "3");
    EXPECT_EQ(DepuisQ(f->Abso->currentText()), FloatToStr(0.00576));
    EXPECT_EQ(f->ComboBoxTypeCalcul->currentData().toInt(), CALCUL_PROPAGATION);
    EXPECT_EQ(Questions(), std::vector<std::string>{});
}

TEST_F(DefinitionProjetTest, UnProjetDEclairageGardeSonDomaine) {
    CProjet& projet = NouveauProjet();
    projet.SetDomaine(DOMAINE_ECLAIRAGE);
    projet.SetTypeEclairage(ECLAIRAGE_NATUREL);
    auto f = Montrer();
    EXPECT_TRUE(f->RadioEclairage->isChecked());
    EXPECT_TRUE(f->RadioButtonNaturel->isChecked());
    EXPECT_FALSE(f->ComboBoxTypeCalcul->isEnabled());
    EXPECT_FALSE(f->PlusieursCas->isEnabled());
    m_Harnais.Cliquer("ButtonOK");
    EXPECT_EQ(Questions(), std::vector<std::string>{});
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(projet.GetDomaine(), DOMAINE_ECLAIRAGE);
    EXPECT_EQ(projet.GetTypeEclairage(), ECLAIRAGE_NATUREL);
}

TEST_F(DefinitionProjetTest, ToutSeLitEtRienNEstCoupe) {
    AtelierEnCas(3, 0.00138);
    auto f = Montrer();
    QCoreApplication::sendPostedEvents();
    f->layout()->activate();
    EXPECT_EQ(DepuisQ(f->windowTitle()), Texte("LIB_DefinitionDuProjet"));
    EXPECT_EQ(CHarnaisFenetre::TextesManquants(*f), std::vector<std::string>{});
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(*f), std::vector<std::string>{});
    EXPECT_FALSE(CHarnaisFenetre::Capturer(*f, "TDefinitionProjet").empty());
}

}  // namespace
