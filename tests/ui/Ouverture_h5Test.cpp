// The main window's own handlers that open the dialogs of the project definition, the optical
// properties, the groups and the summary: the menu entries, the paste from a view and the edit of
// an entity from the summary editor, driven through a main window that is never shown.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cad/CadBase.h"
#include "cad/CadVue.h"
#include "core/CLangue.h"
#include "core/DessinCAO.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcranCirculaire.h"
#include "model/geometrie/CPlanSurface.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "support/ModeleTest.h"
#include "ui/eclairage/TDefinitionProprietesOptique.h"
#include "ui/principal/EditionEntites.h"
#include "ui/principal/TDefinitionDuProjet.h"
#include "ui/principal/TEditionGroupe.h"
#include "ui/principal/TEditionResume.h"
#include "ui/principal/TGraphique.h"
#include "ui/principal/TPositionGroupe.h"
#include "FenetreAvecProjets.h"
#include "GroupesDuProjet.h"
#include "PilotageResume.h"
#include "TypesOptiques.h"
#include "VerificationsDefinitionProjet.h"

namespace {

const std::string kBureauH5 = std::string(HALVANE_SOURCES) + "/samples/bureau.hvn";

// The project definition from its menu.
class OuvertureH5Projet : public FenetreAvecProjetsTest, protected CVerificationsDefinitionProjet {
protected:
    // A copy of the workshop sample, opened through the menu.
    CProjet& OuvrirAtelier() {
        const std::string chemin = m_Dossier + "/atelier.hvn";
        std::filesystem::copy_file(kAtelier, chemin, std::filesystem::copy_options::overwrite_existing);
        Ouvrir(chemin);
        EXPECT_NE(Fenetre().Projet(), nullptr);
        Montres();
        return *Fenetre().Projet();
    }
    CProjet& NouveauProjet() {
        Fenetre().FileNew(Fenetre().MenuFichierNouveau);
        EXPECT_NE(Fenetre().Projet(), nullptr);
        Montres();
        return *Fenetre().Projet();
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
        VerifierQuestions(Messages(), m_Depart);
        return Montres();
    }
};

TEST_F(OuvertureH5Projet, UnNouveauProjetDevientAcoustiqueSansQuestion) {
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

TEST_F(OuvertureH5Projet, AnnulerNeChangeRien) {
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

TEST_F(OuvertureH5Projet, UnAutreTypeRedessineLeProjetEtOublieLesResultats) {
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

// User groups on the workshop sample, through the main window: the Édition menu's group of the
// selection, the paste of its clipboard and the import of a group file.
class OuvertureH5Groupes : public FenetreAvecProjetsTest {
protected:
    OuvertureH5Groupes() : FenetreAvecProjetsTest({.Parametres = true}) {}
    void SetUp() override {
        Ouvrir(kAtelier);
        ASSERT_NE(Fenetre().Projet(), nullptr);
        Montres();
    }

    CProjet& Projet() { return *Fenetre().Projet(); }
    template <typename T = CEntiteGraphique>
    T* Entite(const char* code, int numero) {
        return CGroupesDuProjet::Entite<T>(Projet(), code, numero);
    }
    CGroupeDissociable* Groupe(const char* nom, std::vector<CEntiteGraphique*> membres) {
        return CGroupesDuProjet::Groupe(Projet(), nom, std::move(membres));
    }
    // Selects the entities in this order, as clicks in a view do.
    void Selectionner(const std::vector<CEntiteGraphique*>& entites) {
        for (CEntiteGraphique* entite : entites) {
            entite->Selectionner(-1);
            Fenetre().GetSelection()->AjouterEntite(entite);
        }
    }
    std::string TexteDe(const char* nom) { return DepuisQ(m_Harnais.Controle<QLineEdit>(nom)->text()); }
};

// The paste through the views: the Édition menu's paste box starts at the copy's lowest corner,
// the user moves it and presses Enter in a view; OK in the placement window pastes a copy there,
// the clipboard stays for another paste and the views go back to selection.
TEST_F(OuvertureH5Groupes, EntreeDansLaBoiteDeCollageColleUneCopie) {
    CSourceAcoustique* presse = Entite<CSourceAcoustique>("soa", 1);
    const CPoint3D position = presse->GetPosition();
    Selectionner({presse});
    Fenetre().CopierSelection();
    Fenetre().MenuEditionCollerClick(Fenetre().MenuEditionColler);
    ASSERT_EQ(Fenetre().VueDessus->Mode, MODE_COLLAGE);
    DeplacerBoiteCollage({20, 5, 2});
    const int sources = Projet().GetNbSourcesAcoustiques();

    Script().AjouterModal([&](QDialog& d) {
        d.show();
        m_Harnais.Piloter(d);
        EXPECT_EQ(TexteDe("EditX"), "20");
        m_Harnais.Cliquer("ButtonOK");
        return d.result();
    });
    Fenetre().VueDessus->FormKeyDown(kToucheEntree);
    Script().VerifierScriptEpuise();
    ASSERT_EQ(Projet().GetNbSourcesAcoustiques(), sources + 1);
    EXPECT_EQ(Projet().GetSourceAcoustique(sources)->GetPosition(), CPoint3D(20, 5, 2));
    EXPECT_EQ(presse->GetPosition(), position);
    EXPECT_NE(Fenetre().GetPressePapier(), nullptr);   // it may be pasted again
    EXPECT_EQ(Fenetre().VueDessus->Mode, MODE_NORMAL);
}

TEST_F(OuvertureH5Groupes, LeMenuGroupesFaitUnGroupeDeLaSelection) {
    CEntiteGraphique* presse = Entite("soa", 1);
    CEntiteGraphique* ecran = Entite("pler", 1);
    Selectionner({presse, ecran});
    const int groupes = Projet().GetNbGroupesDissociables();

    Script().AjouterModal([&](QDialog& d) {
        auto& edition = dynamic_cast<TEditionGroupe&>(d);
        EXPECT_EQ(edition.GetIndiceEdition(), -1);
        edition.show();
        m_Harnais.Piloter(edition);
        EXPECT_EQ(edition.ListeEntiteSelectionnee->count(), 2);
        m_Harnais.Saisir("EditNom", "Machines");
        m_Harnais.Cliquer("ButtonOK");
        return d.result();
    });
    Fenetre().MenuEditionGroupesClick(Fenetre().MenuEditionGroupes);

    ASSERT_EQ(Projet().GetNbGroupesDissociables(), groupes + 1);
    EXPECT_EQ(Projet().GetGroupeDissociable(groupes)->Entites(), (CGroupe::ListeEntites{presse, ecran}));
    EXPECT_EQ(Fenetre().GetSelection()->NombreEntites(), 0);
    EXPECT_FALSE(presse->EstSelectionne() || ecran->EstSelectionne());
    EXPECT_TRUE(Montres().empty());
}

// Group files made from the office sample, then the workshop open again.
class OuvertureH5Import : public OuvertureH5Groupes {
protected:
    void SetUp() override {
        Ouvrir(kBureauH5);
        ASSERT_NE(Fenetre().Projet(), nullptr);
        Groupe("Cloisons", {Entite("pler", 1), Entite("pler", 5), Entite("soa", 1)});
        ASSERT_EQ(Projet().SauverGroupe(m_Cloisons, 0), 1);
        // A circular screen has no acoustic calculation: its group is not valid.
        auto* cercle = new CPlanEcranCirculaire({10, 4, 0}, {11, 4, 0}, {10, 4, 1});
        ASSERT_EQ(Projet().AjouterEcran(std::unique_ptr<CPlanEcran>(cercle)), 1);
        Groupe("Cercle", {cercle});
        ASSERT_EQ(Projet().SauverGroupe(m_Cercle, 1), 1);
        std::ofstream(m_Vide).flush();
        std::ofstream(m_Abime) << "xyz1\t1.000000\t\n";

        Script().AjouterReponse(IDNO);   // the office's changes are not saved
        OuvertureH5Groupes::SetUp();
    }
    // Imports the file; the placement window, when it opens, is closed with that button.
    void Importer(const std::string& chemin, const char* bouton) {
        Script().AjouterFichier(chemin);
        Script().AjouterModal([this, bouton](QDialog& d) {
            d.show();
            m_Harnais.Piloter(d);
            m_Nom = TexteDe("EditGroupe");
            m_Harnais.Cliquer(bouton);
            return d.result();
        });
        Fenetre().MenuFichierImporterClick(Fenetre().MenuFichierImporter);
    }

    std::string m_Cloisons = m_Dossier + "/cloisons.grd", m_Cercle = m_Dossier + "/cercle.grd";
    std::string m_Vide = m_Dossier + "/vide.grd", m_Abime = m_Dossier + "/abime.grd";
    std::string m_Nom;
};

TEST_F(OuvertureH5Import, UnGroupeDuBureauEntreDansLAtelierEtSeRetireEnLeSupprimant) {
    const std::string avant = Enregistrements(Projet());
    const int proprietes = Projet().GetNbProprietesAcoustiques(), types = Projet().GetNbTypesSource();
    Importer(m_Cloisons, "ButtonOK");
    EXPECT_EQ(m_Nom, "Cloisons");
    EXPECT_TRUE(Montres().empty());
    const SOptionsFichier& options = Script().DemandesFichier().back().Options;
    EXPECT_EQ(options.Filtre, Texte("LIB_FichierGroupe"));
    EXPECT_EQ(options.Extension, "grd");
    EXPECT_EQ(Fenetre().GetGroupeImporte(), nullptr);

    // The office's partition property and speech source type follow the workshop's own.
    ASSERT_EQ(Projet().GetNbProprietesAcoustiques(), proprietes + 1);
    EXPECT_EQ(Projet().GetProprieteAcoustique(proprietes)->GetNom(), "pra8");
    EXPECT_EQ(Projet().GetProprieteAcoustique(proprietes)->GetLibelle(), "Cloisonnette de bureau, tissu");
    ASSERT_EQ(Projet().GetNbTypesSource(), types + 1);
    EXPECT_EQ(Projet().GetTypeSource(types)->GetNom(), "tsa5");
    CGroupeDissociable* importe = Projet().GetGroupeDissociable(Projet().GetNbGroupesDissociables() - 1);
    EXPECT_EQ(importe->GetNomGroupe(), "Cloisons");
    std::vector<std::string> membres;
    for (const CEntiteGraphique* membre : importe->Entites()) membres.push_back(membre->GetNom());
    EXPECT_EQ(membres, (std::vector<std::string>{"pler4", "pler5", "soa5"}));

    // Deleting the group, then what only it used, gives the workshop back.
    CGroupeDissociable selection;
    selection.AjouterEntite(importe);
    selection.RetirerDuProjet();
    selection.ViderEntites();
    EXPECT_EQ(Projet().SupprimerProprieteAcoustique(proprietes), 1);
    EXPECT_EQ(Projet().SupprimerTypeSource(types), 1);
    EXPECT_EQ(Enregistrements(Projet()), avant);
}

TEST_F(OuvertureH5Import, UnFichierRefuseOuUnPlacementAnnuleLaissentLeProjet) {
    const struct {
        const char* nom;
        std::string chemin;
        std::string message;   // its start; empty: no message
    } cas[] = {
        {"fichier illisible", m_Abime, Texte("MSG_ERR_511", "")},
        {"aucun groupe", m_Vide, Texte("MSG_ERR_509")},
        {"groupe non valide", m_Cercle, Texte("MSG_ERR_510")},
        {"placement annule", m_Cloisons, ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const CProjetInchange avant(Projet());
        if (!c.message.empty()) {
            Script().AjouterFichier(c.chemin);
            Fenetre().MenuFichierImporterClick(Fenetre().MenuFichierImporter);
        } else {
            Importer(c.chemin, "ButtonAnnuler");
        }
        const std::vector<std::string> montres = Montres();
        if (c.message.empty()) {
            EXPECT_TRUE(montres.empty());
        } else {
            ASSERT_EQ(montres.size(), 1u);
            EXPECT_EQ(montres[0].rfind(c.message, 0), 0u) << montres[0];
        }
        EXPECT_EQ(Fenetre().GetGroupeImporte(), nullptr);
        EXPECT_EQ(ProjetCourant, &Projet());
        EXPECT_TRUE(avant.Inchange());
        Script().VerifierScriptEpuise();
    }
}

// The optical properties window of a lighting project, from the Définition menu (every face,
// listed by the window) and from the summary editor's edit of a material (on that material).
class OuvertureH5Optique : public FenetreAvecProjetsTest {};

TEST_F(OuvertureH5Optique, LeMenuEtLEditionDUnMateriauOuvrentLaFenetreOptique) {
    Fenetre().FileNew(Fenetre().MenuFichierNouveau);
    ASSERT_NE(Fenetre().Projet(), nullptr);
    CProjet& projet = *Fenetre().Projet();
    projet.SetDomaine(DOMAINE_ECLAIRAGE);
    projet.SetTypeEclairage(ECLAIRAGE_ARTIFICIEL);
    projet.SetBatiment(std::make_unique<CBatimentCubique>(10, 5, 4));
    Fenetre().ProjetDefini = true;
    Fenetre().MettreAJourMenus();
    CProprieteEclairage* materiau = AjouterMateriauOptique(projet);

    SRecuOptique recu;
    TypesOptiques(Script(), recu, {}, mrCancel);
    Fenetre().MenuDefinitionProprietes->trigger();
    EXPECT_TRUE(recu.Montre);
    EXPECT_FALSE(recu.ParDialogue);
    EXPECT_EQ(recu.Mode, TDefinitionProprietesOptique::kChoix);
    EXPECT_EQ(recu.Lignes.size(), 6u) << "the six room planes";

    TypesOptiques(Script(), recu, {}, mrCancel);
    EXPECT_TRUE(EditerEntiteParType(*materiau, 0, OuvreurEdition::Resume, &Fenetre()));
    EXPECT_TRUE(recu.Montre);
    EXPECT_FALSE(recu.ParDialogue);
    EXPECT_EQ(recu.Mode, 0);
    EXPECT_TRUE(recu.Lignes.empty());
    Script().VerifierScriptEpuise();
}

// The summary editor from its menu, on the workshop sample.
class OuvertureH5Resume : public FenetreAvecProjetsTest, protected CPilotageResume {
protected:
    OuvertureH5Resume() {
        Ouvrir(kAtelier);
        m_Projet = Fenetre().Projet();
        EXPECT_NE(m_Projet, nullptr);
        Montres();
    }

    // Opens the editor from its menu; `etape` acts on it while it is shown. Left open, it is
    // closed by "Fermer" after the step.
    void Resume(const std::function<void(TEditionResume&)>& etape) {
        Script().AjouterModal([etape](QDialog& d) {
            auto* editeur = qobject_cast<TEditionResume*>(&d);
            if (!editeur) {
                ADD_FAILURE() << "the modal window is no summary editor";
                return int(QDialog::Rejected);
            }
            editeur->show();
            etape(*editeur);
            if (editeur->isVisible()) editeur->ButtonFermer->click();
            return editeur->result();
        });
        Fenetre().MenuEditionResumeClick(Fenetre().MenuEditionResume);
    }

    CProjet* m_Projet = nullptr;
};

// The summary editor's edit goes through the table of every kind's dialog, which reaches the
// project through the main window.
TEST_F(OuvertureH5Resume, EditerUnGroupeOuvreLEditionDuGroupe) {
    auto groupe = std::make_unique<CGroupeDissociable>();
    groupe->AjouterEntite(m_Projet->GetSourceAcoustique(0));
    ASSERT_EQ(m_Projet->AjouterGroupeDissociable(std::move(groupe)), 1);
    bool ouvert = false;
    Resume([&](TEditionResume& e) {
        Script().AjouterModal([&](QDialog& d) {
            ouvert = qobject_cast<TEditionGroupe*>(&d) != nullptr;
            EXPECT_EQ(d.parentWidget(), &e);
            return int(QDialog::Rejected);
        });
        Choisir(e, "LIB_GroupesDissociables");
        EXPECT_EQ(Lignes(e), Noms{"grd1"});
        Selectionner(e, {"grd1"});
        e.ButtonEditer->click();
        EXPECT_TRUE(e.isVisible());
    });
    EXPECT_TRUE(ouvert);
    EXPECT_TRUE(Montres().empty());
}

// A surface or profile dialog left without OK leaves its entity deselected, as from a view.
TEST_F(OuvertureH5Resume, EditerUneSurfaceAnnuleeLaDeselectionne) {
    CPlanSurface* surface = m_Projet->GetSurface(0);
    std::string ouvert;
    Resume([&](TEditionResume& e) {
        Script().AjouterModal([&](QDialog& d) {
            ouvert = d.metaObject()->className();
            return int(QDialog::Rejected);
        });
        Choisir(e, "LIB_SurfacesIncluses");
        Selectionner(e, {surface->GetNom()});
        ASSERT_TRUE(surface->EstSelectionne());
        e.ButtonEditer->click();
        EXPECT_FALSE(surface->EstSelectionne());
    });
    EXPECT_EQ(ouvert, "TDefinitionSurfaceRectangle");
    EXPECT_TRUE(Montres().empty());
}

// A placement closes the editor and leaves the views in the mode that places the kind.
TEST_F(OuvertureH5Resume, CreerUnePlacementMetLesVuesDansSonMode) {
    struct Cas {
        const char* filtre;
        ModeVue mode;
        ModeVue mode3D;   // the 3-D view takes no point entry
        bool reperes;
    };
    for (const Cas& c : {Cas{"LIB_Ecrans", MODE_ECRAN_INTERIEUR, MODE_NORMAL, false},
                         Cas{"LIB_SurfacesIncluses", MODE_SURFACE_INTERIEURE, MODE_SURFACE_INTERIEURE, true}}) {
        SCOPED_TRACE(c.filtre);
        int resultat = -1;
        Resume([&](TEditionResume& e) {
            Choisir(e, c.filtre);
            ASSERT_TRUE(e.ButtonCreer->isEnabled());
            e.ButtonCreer->click();
            EXPECT_FALSE(e.isVisible());
            resultat = e.result();
        });
        EXPECT_EQ(resultat, mrOk);
        for (TGraphique* vue : {Fenetre().VueDessus, Fenetre().VueFace, Fenetre().VueCote}) {
            ASSERT_NE(vue, nullptr);
            EXPECT_EQ(vue->Mode, c.mode);
        }
        ASSERT_NE(Fenetre().Vue3D, nullptr);
        EXPECT_EQ(Fenetre().Vue3D->Mode, c.mode3D);
        const CBatiment* batiment = m_Projet->GetBatiment();
        for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i)
            EXPECT_EQ(batiment->GetPlanDuLocal(i)->GetEntiteRepere() != kCadAucun, c.reperes) << i;
    }
}

}  // namespace
