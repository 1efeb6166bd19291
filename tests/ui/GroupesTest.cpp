// User groups on the workshop sample, on the test host: their placement (origin, rotations,
// scale, the refusals and the paste of the clipboard) and the group edit window.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "core/DessinCAO.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "support/DialogueEssai.h"
#include "support/ModeleTest.h"
#include "ui/principal/TEditionGroupe.h"
#include "ui/principal/TPositionGroupe.h"
#include "GroupesDuProjet.h"

namespace {

// The workshop (a 40 x 25 x 8 hall), the host's project; the host's selection is the fixture's.
class GroupesTest : public DialogueSurHoteTest {
protected:
    GroupesTest() : DialogueSurHoteTest({.Parametres = true}) {}
    ~GroupesTest() override { m_Selection.ViderEntites(); }   // it only borrows the project's entities
    void SetUp() override {
        // The file is opened first because the members below read the project it yields; the host
        // then points at the fixture's own selection, which has to live as long as the host may
        // use it.
        OuvrirFichier(kAtelierEssai);
        m_Hote.Selection = &m_Selection;
        // Reads and drops whatever the opening displayed. Reading empties the list, and the tables
        // below count on that: each refused row expects its own message alone, with nothing
        // carried over from the row before.
        Montres();
    }

    CProjet& Projet() { return *m_Projet; }
    template <typename T = CEntiteGraphique>
    T* Entite(const char* code, int numero) {
        return CGroupesDuProjet::Entite<T>(Projet(), code, numero);
    }
    CSourceAcoustique* Source(CPoint3D position) {
        // The raw pointer is kept because the unique_ptr below hands ownership to the project. The
        // caller gets a borrowed pointer, good for as long as the project keeps the source, and
        // must not delete it.
        auto* source = new CSourceAcoustique;
        source->SetPosition(position);
        source->SetTypeSource(Projet().GetTypeSource(0));
        EXPECT_EQ(Projet().AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(source)), 1);
        return source;
    }
    CGroupeDissociable* Groupe(const char* nom, std::vector<CEntiteGraphique*> membres, CPoint3D origine = {}) {
        return CGroupesDuProjet::Groupe(Projet(), nom, std::move(membres), origine);
    }
    // Selects the entities in this order, as clicks in a view do.
    void Selectionner(const std::vector<CEntiteGraphique*>& entites) {
        for (CEntiteGraphique* entite : entites) {
            // Two separate states are set: the entity's own highlight, which EstSelectionne
            // reports, and its place in the host's selection, which gives the order of the members
            // when a group is made from it.
            entite->Selectionner(-1);
            m_Selection.AjouterEntite(entite);
        }
    }
    std::string TexteDe(const char* nom) { return DepuisQ(m_Harnais.Controle<QLineEdit>(nom)->text()); }

    // Shows the placement window on the group, types the entries and clicks OK; a refused OK is
    // followed by Annuler. The window's result.
    int Placer(CGroupeDissociable* groupe, const std::vector<std::pair<const char*, const char*>>& saisies) {
        TPositionGroupe dialogue(m_Hote);
        dialogue.SetGroupe(groupe);
        dialogue.show();
        // Controls are looked up by name in the window last given to Piloter, so this comes before
        // the entries and clicks, and TexteDe reads from that same window.
        m_Harnais.Piloter(dialogue);
        for (const auto& [edit, texte] : saisies) m_Harnais.Saisir(edit, texte);
        m_Harnais.Cliquer("ButtonOK");
        // An accepted OK closes the window, so one that is still visible was refused. Annuler then
        // closes it with mrCancel, which lets the caller tell a refusal from the mrOk of an
        // accepted placement.
        if (dialogue.isVisible()) m_Harnais.Cliquer("ButtonAnnuler");
        return dialogue.result();
    }

    CGroupeDissociable m_Selection;
};

TEST_F(GroupesTest, LePlacementProposeLeNomEtLOrigineDuGroupe_Lisible) {
    CSourceAcoustique* source = Source({3, 4, 1});
    CGroupeDissociable* groupe = Groupe("Presses", {source}, {1, 2, 0});
    TPositionGroupe dialogue(m_Hote);
    dialogue.SetGroupe(groupe);
    dialogue.show();
    m_Harnais.Piloter(dialogue);
    EXPECT_EQ(TexteDe("EditGroupe"), "Presses");
    EXPECT_TRUE(dialogue.EditGroupe->isReadOnly());
    // The origin shown is the group's own (1, 2, 0), not the position (3, 4, 1) of its member.
    // Rotations start at 0 and factors at 1, the neutral values, so that OK without an entry moves
    // nothing.
    const char* attendus[][2] = {{"EditX", "1"},  {"EditY", "2"},  {"EditZ", "0"},  {"EditRX", "0"}, {"EditRY", "0"},
                                 {"EditRZ", "0"}, {"EditFX", "1"}, {"EditFY", "1"}, {"EditFZ", "1"}};
    for (const auto& [edit, texte] : attendus) EXPECT_EQ(TexteDe(edit), texte) << edit;
    EXPECT_EQ(dialogue.HelpContext(), kAidePositionGroupe);
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(dialogue).empty());
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(dialogue), std::vector<std::string>{});
    EXPECT_FALSE(CHarnaisFenetre::Capturer(dialogue, "TPositionGroupe").empty());

    // A typed point becomes the program's decimal separator.
    m_Harnais.Saisir("EditFX", "2.5");
    // The separator is asked for at run time, so the check holds whether the expected text is 2.5
    // or 2,5.
    EXPECT_EQ(TexteDe("EditFX"), std::string("2") + SeparateurDecimal() + "5");
}

// Each row moves a source of the workshop through a group of its own.
TEST_F(GroupesTest, LePlacementTourneEchelonneEtRefuse) {
    // A refused row expects its starting point back, since a refusal must leave the members
    // untouched. In the last one the source is 2 m from the origin along x, so an origin at 100
    // would put it at 102, far outside the 40 m hall.
    const struct {
        const char* nom;
        CPoint3D origine, point;
        std::vector<std::pair<const char*, const char*>> saisies;
        const char* message;   // empty: accepted
        // The new origin plus the member's offset from the old one, scaled and turned. With Rz =
        // 90 the offset (1, 0, 0) becomes (0, 1, 0), and from (5, 0, 0) that gives (5, 1, 0). With
        // Rx = 90 the offset (0, 1, 0) becomes (0, 0, 1), hence (10, 10, 2). Zero factors are
        // accepted and bring the member onto the origin.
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
        // The groups of the earlier rows stay in the project under the same name, which the helper
        // expects to be accepted; the placement works on the pointer, so they do not interfere.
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
    // Added before any placement and checked with ASSERT: without the included surface the uneven
    // scale of the first row would have no reason to be refused.
    ASSERT_EQ(Projet().AjouterSurface(std::unique_ptr<CPlanSurface>(
                  SurfaceRectangulaireSur(Projet().GetFaceVolume(11), 0.5, 0.5, 1, 1))), 1);
    CGroupeDissociable* groupe = Groupe("Presse", {volume}, {6, 15, 0});
    CPoint3D min, max;
    // The reference box, measured before the rows scale the volume.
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
    // The rows act on one and the same group, so their order matters: each accepted scale applies
    // to what the previous one left.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Placer(groupe, {{"EditFX", c.fx}, {"EditFY", c.fy}, {"EditFZ", c.fz}}), *c.message ? mrCancel : mrOk);
        EXPECT_EQ(Montres(), *c.message ? std::vector<std::string>{Texte(c.message)} : std::vector<std::string>{});
    }
    CPoint3D min2, max2;
    volume->GetBoiteEnglobante(min2, max2);
    // Scaling is done about the group's origin, which the entries leave at (6, 15, 0). The lowest
    // corner of the volume lies there, so it stays in place while the rest grows.
    EXPECT_EQ(min2, min);
    // The accepted factors multiply. A height h becomes 1.000001 h, then 2.000002 h; the refused
    // row contributes nothing.
    EXPECT_NEAR(max2.z - min2.z, 2 * 1.000001 * (max.z - min.z), 1e-9);
}

TEST_F(GroupesTest, LeCollageProposeLeCoinDeLaBoiteEtLaisseLaCopieALHote) {
    // The clipboard holds a copy of the press, as a copy of the selection makes it.
    CSourceAcoustique* presse = Entite<CSourceAcoustique>("soa", 1);
    Selectionner({presse});
    CGroupeLibre pressePapier(std::make_unique<CGroupeDissociable>(m_Selection), CGroupeLibre::Contenu::Entites);
    pressePapier->SetOrigine(presse->GetPosition());
    // The host is given a plain pointer and pressePapier keeps the ownership, so the local has to
    // outlive the calls that paste.
    m_Hote.PressePapier = pressePapier.get();
    DessinerBoiteCollage({7.5, 14.7, 1.5}, {8.5, 15.7, 2.5});
    // The point is the new place of the box's lowest corner, not a shift: the window must propose
    // x = 20, where a shift from 7.5 would give 27.5.
    DeplacerBoiteCollage({20, 5, 2});
    const int sources = Projet().GetNbSourcesAcoustiques();

    // Queued before the call that opens the window, because that call blocks until the script
    // answers. The lambda stands in for the user, and what it returns is the result of the modal
    // window.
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
    EXPECT_EQ(TPositionGroupe::PlacerPressePapier(m_Hote, nullptr), mrOk);
    // The window only passes the request and the chosen origin to the host. The number of sources
    // and the position of the original press therefore stay as they were.
    EXPECT_EQ(m_Hote.Compte("CollerPressePapier"), 1);
    EXPECT_EQ(m_Hote.OrigineCollage, CPoint3D(20, 5, 2));
    EXPECT_EQ(Projet().GetNbSourcesAcoustiques(), sources) << "the host pastes";
    EXPECT_EQ(presse->GetPosition(), CPoint3D(7.5, 14.7, 1.5));

    // Nothing to paste: no window.
    m_Hote.PressePapier = nullptr;
    EXPECT_EQ(TPositionGroupe::PlacerPressePapier(m_Hote, nullptr), mrCancel);
    // Proves that the scripted window was really opened, and so that the checks inside the lambda
    // ran.
    Script().VerifierScriptEpuise();
}

TEST_F(GroupesTest, UnGroupeSeFaitDeLaSelectionDansSonOrdre) {
    CEntiteGraphique* presse = Entite("soa", 1);
    CEntiteGraphique* ecran = Entite("pler", 1);
    CEntiteGraphique* volume = Entite("grv", 2);
    Selectionner({presse, ecran, volume});
    const int groupes = Projet().GetNbGroupesDissociables();

    TEditionGroupe edition(m_Hote);
    // An index of -1 makes a new group from the host's selection; 0 and above edit an existing
    // group. Hence the editable name, the hidden label and the disabled Dissocier button checked
    // below.
    edition.SetIndiceEdition(-1);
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
    EXPECT_EQ(edition.result(), mrOk);

    ASSERT_EQ(Projet().GetNbGroupesDissociables(), groupes + 1);
    // Indices start at 0, so the count taken before the addition is the index of the new group.
    const CGroupeDissociable* groupe = Projet().GetGroupeDissociable(groupes);
    EXPECT_EQ(groupe->GetNomGroupe(), "Machines");
    // Pointers are compared: the group refers to the project's own entities, not to copies, and
    // keeps the order of selection.
    EXPECT_EQ(groupe->Entites(), (CGroupe::ListeEntites{presse, ecran, volume}));
    // The lowest corner of the three: x of the press, y of the screen, the floor.
    EXPECT_EQ(groupe->GetOrigine(), CPoint3D(7.5, 7, 0));
    // The selection is kept while the window is open, then dropped with the highlights.
    EXPECT_EQ(m_Hote.Appels, (std::vector<std::string>{"ViderPressePapier", "AnnulerSelection", "RafraichirVues"}));
    EXPECT_FALSE(presse->EstSelectionne() || ecran->EstSelectionne() || volume->EstSelectionne());
    EXPECT_TRUE(Montres().empty());
}

// A group nested alone in another: shown read-only, kept on "No", both gone on "Yes".
TEST_F(GroupesTest, DissocierUnGroupeSeulDansUnAutreLesRetireTousDeux_Lisible) {
    CEntiteGraphique* presse = Entite("soa", 1);
    CEntiteGraphique* centre = Entite("soa", 2);
    // Added first, so it has index 0 and the label grd1; the outer group gets index 1 and grd2.
    CGroupeDissociable* interieur = Groupe("Interieur", {presse, centre});
    Groupe("Exterieur", {interieur});
    const int sources = Projet().GetNbSourcesAcoustiques();

    const auto montrer = [&](TEditionGroupe& edition, int indice) {
        edition.SetIndiceEdition(indice);
        edition.show();
        m_Harnais.Piloter(edition);
    };
    {
        TEditionGroupe edition(m_Hote);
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
    // The order matters: "No" must leave the inner group at index 0 for the second pass to open it
    // again. The window closes with mrOk after either answer, so the result does not tell whether
    // the group was dissolved.
    for (const int reponse : {IDNO, IDYES}) {
        TEditionGroupe edition(m_Hote);
        montrer(edition, 0);
        // The answer is queued before the click, since the question is asked while the click is
        // being handled.
        Script().AjouterReponse(reponse);
        m_Harnais.Cliquer("ButtonDissocier");
        EXPECT_EQ(edition.result(), mrOk);
        ASSERT_EQ(Messages().back().Texte, Texte("MSG_QUES_033"));
        EXPECT_EQ(Messages().back().Titre, Texte("MSG_AVERTISSEMENT"));
    }
    EXPECT_EQ(Projet().GetNbGroupesDissociables(), 0);
    // Dissolving removes the groups alone; their member sources remain in the project.
    EXPECT_EQ(Projet().GetNbSourcesAcoustiques(), sources);
    Script().VerifierScriptEpuise();
}

}  // namespace
