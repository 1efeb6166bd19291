// User groups on the workshop sample: their placement (origin, rotations, scale, the refusals and
// the paste of the clipboard), the group edit window, and the import of a group exported from
// the office sample.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "core/DessinCAO.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/geometrie/CPlanEcranCirculaire.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "support/ModeleTest.h"
#include "ui/principal/TEditionGroupe.h"
#include "ui/principal/TPositionGroupe.h"
#include "FenetreAvecProjets.h"

namespace fs = std::filesystem;

namespace {

const std::string kBureau = std::string(HALVANE_SOURCES) + "/samples/bureau.hvn";

// The workshop (a 40 x 25 x 8 hall) open in a main window that is never shown.
class GroupesTest : public FenetreAvecProjetsTest {
protected:
    GroupesTest() : FenetreAvecProjetsTest({.Parametres = true}) {}
    void SetUp() override {
        Ouvrir(kAtelier);
        ASSERT_NE(Fenetre().Projet(), nullptr);
        Montres();
    }

    CProjet& Projet() { return *Fenetre().Projet(); }
    template <typename T = CEntiteGraphique>
    T* Entite(const char* code, int numero) {
        auto* entite = dynamic_cast<T*>(Projet().ChercherEntite(code, numero));
        EXPECT_NE(entite, nullptr) << code << numero;
        return entite;
    }
    CSourceAcoustique* Source(CPoint3D position) {
        auto* source = new CSourceAcoustique;
        source->SetPosition(position);
        source->SetTypeSource(Projet().GetTypeSource(0));
        EXPECT_EQ(Projet().AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(source)), 1);
        return source;
    }
    // A dissociable group of the project with these members.
    CGroupeDissociable* Groupe(const char* nom, std::vector<CEntiteGraphique*> membres, CPoint3D origine = {}) {
        auto groupe = std::make_unique<CGroupeDissociable>();
        groupe->SetNomGroupe(nom);
        for (CEntiteGraphique* membre : membres) groupe->AjouterEntite(membre);
        groupe->SetOrigine(origine);
        CGroupeDissociable* g = groupe.get();
        EXPECT_EQ(Projet().AjouterGroupeDissociable(std::move(groupe)), 1);
        return g;
    }
    // Selects the entities in this order, as clicks in a view do.
    void Selectionner(const std::vector<CEntiteGraphique*>& entites) {
        for (CEntiteGraphique* entite : entites) {
            entite->Selectionner(-1);
            Fenetre().GetSelection()->AjouterEntite(entite);
        }
    }
    std::string TexteDe(const char* nom) { return DepuisQ(m_Harnais.Controle<QLineEdit>(nom)->text()); }

    // Shows the placement window on the group, types the entries and clicks OK; a refused OK is
    // followed by Annuler. The window's result.
    int Placer(CGroupeDissociable* groupe, const std::vector<std::pair<const char*, const char*>>& saisies) {
        TPositionGroupe dialogue(&Fenetre());
        dialogue.SetGroupe(groupe);
        dialogue.show();
        m_Harnais.Piloter(dialogue);
        for (const auto& [edit, texte] : saisies) m_Harnais.Saisir(edit, texte);
        m_Harnais.Cliquer("ButtonOK");
        if (dialogue.isVisible()) m_Harnais.Cliquer("ButtonAnnuler");
        return dialogue.result();
    }
};

TEST_F(GroupesTest, LePlacementProposeLeNomEtLOrigineDuGroupe) {
    CSourceAcoustique* source = Source({3, 4, 1});
    CGroupeDissociable* groupe = Groupe("Presses", {source}, {1, 2, 0});
    TPositionGroupe dialogue(&Fenetre());
    dialogue.SetGroupe(groupe);
    dialogue.show();
    m_Harnais.Piloter(dialogue);
    EXPECT_EQ(TexteDe("EditGroupe"), "Presses");
    EXPECT_TRUE(dialogue.EditGroupe->isReadOnly());
    const char* attendus[][2] = {{"EditX", "1"},  {"EditY", "2"},  {"EditZ", "0"},  {"EditRX", "0"}, {"EditRY", "0"},
                                 {"EditRZ", "0"}, {"EditFX", "1"}, {"EditFY", "1"}, {"EditFZ", "1"}};
    for (const auto& [edit, texte] : attendus) EXPECT_EQ(TexteDe(edit), texte) << edit;
    EXPECT_EQ(dialogue.HelpContext(), kAidePositionGroupe);
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(dialogue).empty());
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(dialogue), std::vector<std::string>{});
    EXPECT_FALSE(CHarnaisFenetre::Capturer(dialogue, "TPositionGroupe").empty());

    // A typed point is the locale's separator.
    m_Harnais.Saisir("EditFX", "2.5");
    EXPECT_EQ(TexteDe("EditFX"), std::string("2") + SeparateurDecimal() + "5");
}

// Each row moves a source of the workshop through a group of its own.
TEST_F(GroupesTest, LePlacementTourneEchelonneEtRefuse) {
    const struct {
        const char* nom;
        CPoint3D origine, point;
        std::vector<std::pair<const char*, const char*>> saisies;
        const char* message;   // empty: accepted
        CPoint3D attendu;
    } cas[] = {
        {"OK sans rien changer", {1, 2, 0}, {3, 4, 1}, {}, "", {3, 4, 1}},
        {"origine en (5, 0, 0) et Rz = 90", {0, 0, 0}, {1, 0, 0}, {{"EditX", "5"}, {"EditRZ", "90"}}, "", {5, 1, 0}},
        {"Rx = 90 autour de l'origine", {10, 10, 1}, {10, 11, 1}, {{"EditRX", "90"}}, "", {10, 10, 2}},
        {"facteurs nuls", {10, 10, 1}, {12, 10, 1}, {{"EditFX", "0"}, {"EditFY", "0"}, {"EditFZ", "0"}}, "", {10, 10, 1}},
        {"facteur negatif", {10, 10, 1}, {12, 10, 1}, {{"EditFY", "-1"}}, "MSG_ERR_445", {12, 10, 1}},
        {"rotation illisible", {10, 10, 1}, {12, 10, 1}, {{"EditRY", "abc"}}, "MSG_ERR_440", {12, 10, 1}},
        {"sortie du batiment", {10, 10, 1}, {12, 10, 1}, {{"EditX", "100"}}, "MSG_ERR_434", {12, 10, 1}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        CSourceAcoustique* source = Source(c.point);
        CGroupeDissociable* groupe = Groupe("G", {source}, c.origine);
        EXPECT_EQ(Placer(groupe, c.saisies), *c.message ? mrCancel : mrOk);
        EXPECT_EQ(Montres(), *c.message ? std::vector<std::string>{Texte(c.message)} : std::vector<std::string>{});
        EXPECT_EQ(source->GetPosition(), c.attendu);
        if (!*c.message) {
            // Placed: the group stands at its new origin with nothing left pending.
            EXPECT_EQ(groupe->GetRotationZ(), 0);
            EXPECT_EQ(groupe->GetFacteurY(), 1);
        }
    }
}

// A volume carrying an included surface takes a uniform scale only.
TEST_F(GroupesTest, UneSurfaceInclusePermetSeulementUneEchelleUniforme) {
    auto* volume = Entite<CGroupeVolume>("grv", 1);
    ASSERT_EQ(Projet().AjouterSurface(std::unique_ptr<CPlanSurface>(
                  SurfaceRectangulaireSur(Projet().GetFaceVolume(11), 0.5, 0.5, 1, 1))), 1);
    CGroupeDissociable* groupe = Groupe("Presse", {volume}, {6, 15, 0});
    CPoint3D min, max;
    volume->GetBoiteEnglobante(min, max);
    const struct {
        const char* nom;
        const char *fx, *fy, *fz;
        const char* message;
    } cas[] = {
        {"1, 2, 1", "1", "2", "1", "MSG_ERR_431"},
        {"1, 1, 1.000001: uniforme a 1e-5 pres", "1", "1", "1.000001", ""},
        {"2, 2, 2", "2", "2", "2", ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Placer(groupe, {{"EditFX", c.fx}, {"EditFY", c.fy}, {"EditFZ", c.fz}}), *c.message ? mrCancel : mrOk);
        EXPECT_EQ(Montres(), *c.message ? std::vector<std::string>{Texte(c.message)} : std::vector<std::string>{});
    }
    CPoint3D min2, max2;
    volume->GetBoiteEnglobante(min2, max2);
    EXPECT_EQ(min2, min);
    EXPECT_NEAR(max2.z - min2.z, 2 * 1.000001 * (max.z - min.z), 1e-9);
}

TEST_F(GroupesTest, LeCollageProposeLeCoinDeLaBoiteEtColleUneCopie) {
    CSourceAcoustique* presse = Entite<CSourceAcoustique>("soa", 1);
    Selectionner({presse});
    Fenetre().CopierSelection();
    ASSERT_NE(Fenetre().GetPressePapier(), nullptr);
    Fenetre().GetPressePapier()->SetOrigine(presse->GetPosition());
    DessinerBoiteCollage({7.5, 14.7, 1.5}, {8.5, 15.7, 2.5});
    DeplacerBoiteCollage({20, 5, 2});
    const int sources = Projet().GetNbSourcesAcoustiques();

    Script().AjouterModal([&](QDialog& d) {
        d.show();
        m_Harnais.Piloter(d);
        EXPECT_EQ(TexteDe("EditGroupe"), Texte("LIB_EntitesCopieesCoupees"));
        EXPECT_EQ(TexteDe("EditX"), "20");
        EXPECT_EQ(TexteDe("EditY"), "5");
        EXPECT_EQ(TexteDe("EditZ"), "2");
        m_Harnais.Cliquer("ButtonOK");
        return d.result();
    });
    EXPECT_EQ(TPositionGroupe::PlacerPressePapier(&Fenetre()), mrOk);
    ASSERT_EQ(Projet().GetNbSourcesAcoustiques(), sources + 1);
    EXPECT_EQ(Projet().GetSourceAcoustique(sources)->GetPosition(), CPoint3D(20, 5, 2));
    EXPECT_EQ(presse->GetPosition(), CPoint3D(7.5, 14.7, 1.5));
    EXPECT_NE(Fenetre().GetPressePapier(), nullptr);   // it may be pasted again
}

TEST_F(GroupesTest, UnGroupeSeFaitDeLaSelectionDansSonOrdre) {
    CEntiteGraphique* presse = Entite("soa", 1);
    CEntiteGraphique* ecran = Entite("pler", 1);
    CEntiteGraphique* volume = Entite("grv", 2);
    Selectionner({presse, ecran, volume});
    const int groupes = Projet().GetNbGroupesDissociables();

    Script().AjouterModal([&](QDialog& d) {
        auto& edition = dynamic_cast<TEditionGroupe&>(d);
        EXPECT_EQ(edition.GetIndiceEdition(), -1);
        edition.show();
        m_Harnais.Piloter(edition);
        std::vector<std::string> lignes;
        for (int i = 0; i < edition.ListeEntiteSelectionnee->count(); ++i)
            lignes.push_back(DepuisQ(edition.ListeEntiteSelectionnee->item(i)->text()));
        EXPECT_EQ(lignes, (std::vector<std::string>{"soa1", "pler1", "grv2"}));
        EXPECT_FALSE(edition.EditNom->isReadOnly());
        EXPECT_FALSE(edition.EditLabel->isVisibleTo(&edition));
        EXPECT_FALSE(edition.ButtonDissocier->isEnabled());
        m_Harnais.Saisir("EditNom", "Machines");
        m_Harnais.Cliquer("ButtonOK");
        return d.result();
    });
    Fenetre().MenuEditionGroupesClick(Fenetre().MenuEditionGroupes);

    ASSERT_EQ(Projet().GetNbGroupesDissociables(), groupes + 1);
    const CGroupeDissociable* groupe = Projet().GetGroupeDissociable(groupes);
    EXPECT_EQ(groupe->GetNomGroupe(), "Machines");
    EXPECT_EQ(groupe->Entites(), (CGroupe::ListeEntites{presse, ecran, volume}));
    // The lowest corner of the three: x of the press, y of the screen, the floor.
    EXPECT_EQ(groupe->GetOrigine(), CPoint3D(7.5, 7, 0));
    EXPECT_EQ(Fenetre().GetSelection()->NombreEntites(), 0);
    EXPECT_FALSE(presse->EstSelectionne() || ecran->EstSelectionne() || volume->EstSelectionne());
    EXPECT_TRUE(Montres().empty());
}

// A group nested alone in another: shown read-only, kept on "No", both gone on "Yes".
TEST_F(GroupesTest, DissocierUnGroupeSeulDansUnAutreLesRetireTousDeux) {
    CEntiteGraphique* presse = Entite("soa", 1);
    CEntiteGraphique* centre = Entite("soa", 2);
    CGroupeDissociable* interieur = Groupe("Interieur", {presse, centre});
    Groupe("Exterieur", {interieur});
    const int sources = Projet().GetNbSourcesAcoustiques();

    const auto montrer = [&](TEditionGroupe& edition, int indice) {
        edition.SetIndiceEdition(indice);
        edition.show();
        m_Harnais.Piloter(edition);
    };
    {
        TEditionGroupe edition(&Fenetre());
        montrer(edition, 1);
        EXPECT_EQ(TexteDe("EditNom"), "Exterieur");
        EXPECT_TRUE(edition.EditNom->isReadOnly());
        EXPECT_EQ(TexteDe("EditLabel"), "grd2");
        ASSERT_EQ(edition.ListeEntiteSelectionnee->count(), 1);
        EXPECT_EQ(DepuisQ(edition.ListeEntiteSelectionnee->item(0)->text()), "grd1");
        EXPECT_EQ(edition.HelpContext(), kAideEditionGroupe);
        EXPECT_TRUE(CHarnaisFenetre::TextesManquants(edition).empty());
        EXPECT_EQ(CHarnaisFenetre::TextesCoupes(edition), std::vector<std::string>{});
        EXPECT_FALSE(CHarnaisFenetre::Capturer(edition, "TEditionGroupe").empty());
        m_Harnais.Cliquer("ButtonOK");
        EXPECT_EQ(Projet().GetNbGroupesDissociables(), 2);
    }
    for (const int reponse : {IDNO, IDYES}) {
        TEditionGroupe edition(&Fenetre());
        montrer(edition, 0);
        Script().AjouterReponse(reponse);
        m_Harnais.Cliquer("ButtonDissocier");
        EXPECT_EQ(edition.result(), mrOk);
        ASSERT_EQ(Messages().back().Texte, Texte("MSG_QUES_033"));
        EXPECT_EQ(Messages().back().Titre, Texte("MSG_AVERTISSEMENT"));
    }
    EXPECT_EQ(Projet().GetNbGroupesDissociables(), 0);
    EXPECT_EQ(Projet().GetNbSourcesAcoustiques(), sources);
    Script().VerifierScriptEpuise();
}

// Group files made from the office sample, then the workshop open again.
class ImportTest : public GroupesTest {
protected:
    void SetUp() override {
        Ouvrir(kBureau);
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
        GroupesTest::SetUp();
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

TEST_F(ImportTest, UnGroupeDuBureauEntreDansLAtelierEtSeRetireEnLeSupprimant) {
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

TEST_F(ImportTest, UnFichierRefuseOuUnPlacementAnnuleLaissentLeProjet) {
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

}  // namespace
