// The plane list shared by the two plane-property windows: the faces of the main menu's list,
// the reading of a line, the face a line highlights and the one it writes, the start-up of the
// lists and the property combo by mode, what a selection shares, and OK's screen questions.
#include <QComboBox>
#include <QListWidget>
#include <filesystem>
#include <fstream>

#include "model/acoustique/CBdd.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/groupes/CGroupePuitsDeLumiereCheminee.h"
#include "model/groupes/CGroupePuitsDeLumiereDeuxPans.h"
#include "support/ProjetEssai.h"
#include "ui/commun/ListePlansProprietes.h"
#include "ProprietesPlans.h"

namespace {

// The shared state with its start-up steps in reach.
class CPlansEssai : public CPlansProprietes {
public:
    using CPlansProprietes::ChargerMateriaux;
    using CPlansProprietes::ConfirmerEcrans;
    using CPlansProprietes::ConstruireListePlans;
    using CPlansProprietes::RemplirComboType;
    using CPlansProprietes::SurlignerSelection;
};

// Gives the label that LibelleFaceVolume writes through its reference parameter as a value, so it
// can be joined to a name inside an expected line.
std::string Libelle(int face) {
    std::string libelle;
    LibelleFaceVolume(face, libelle);
    return libelle;
}

using ListePlansTest = ProprietesPlansTest;

// The project above with a window in wall ploc1, then a chimney skylight and a two-slope one in
// the roof ploc6.
class ListePlansOuverturesTest : public ProprietesPlansTest {
protected:
    // Each skylight joins the project before its shaft height is set and its geometry built, so
    // ConstruireGeometrie runs on a group already attached to the roof. EXPECT is used rather than
    // ASSERT because a fatal assertion returns from the function, which a constructor does not
    // allow.
    ListePlansOuverturesTest() {
        m_Fenetre = ProjetEssai(*m_Projet).Fenetre(0).DerniereFenetre();
        m_Cheminee = Puits(std::make_unique<CGroupePuitsDeLumiereCheminee>(), 1);
        m_Cheminee->SetHauteurPuits(2.5);
        EXPECT_EQ(m_Cheminee->ConstruireGeometrie(), 1);
        auto* deuxPans = Puits(std::make_unique<CGroupePuitsDeLumiereDeuxPans>(), 6);
        deuxPans->SetHauteurPuits(0.3);
        EXPECT_EQ(deuxPans->ConstruireGeometrie(), 1);
    }
    // An opening 2 x 1 at x in the roof, handed to the project.
    template <class T>
    T* Puits(std::unique_ptr<T> puits, double x) {
        // Plane index 5 is the roof named ploc6: names count from 1, indexes from 0. The local y
        // axis points to negative Y, and the openings run from x 1 to 3 and from 6 to 8, so they
        // do not overlap.
        puits->SetPlanDuLocal(m_Projet->GetBatiment()->GetPlanDuLocal(5));
        puits->SetOrigineRepere({0, 5, 4});
        puits->SetDirectionX(1, 0, 0);
        puits->SetDirectionY(0, -1, 0);
        puits->SetX(x);
        puits->SetY(1);
        puits->SetLongueur(2);
        puits->SetHauteur(1);
        // The raw pointer must be read before the move, which empties the unique_ptr. From then on
        // the project owns the skylight and the caller only borrows it.
        T* brut = puits.get();
        EXPECT_EQ(m_Projet->AjouterGroupe(std::move(puits)), 1);
        return brut;
    }
    // Builds the line expected in the list for one side of a chimney face: group name, " : ", then
    // the inner or outer label. Faces 0 to 3 are the walls and 4 the glazing, which is used with
    // its inner side only.
    std::string Cheminee(int face, bool exterieur) const {
        std::string libelle;
        if (exterieur)
            m_Cheminee->LibelleFaceExterieure(face, libelle);
        else
            m_Cheminee->LibelleFaceInterieure(face, libelle);
        return m_Cheminee->GetNom() + " : " + libelle;
    }

    // Borrowed pointers to objects reached through m_Projet; they are usable only while the
    // project keeps those objects, and the fixture does not delete them.
    CPlanSurfaceRectangulaireFenetre* m_Fenetre = nullptr;
    CGroupePuitsDeLumiereCheminee* m_Cheminee = nullptr;
};

// Gives chosen faces of each kind a property or a switch, then checks the order of the lines first
// and their contents second. The last part changes the model and reads the list again, to show
// that the lines follow its current state.
TEST_F(ListePlansTest, LeMenuPrincipalListeChaqueFaceDansLOrdreAvecSesEntrees) {
    CProprieteAcoustique* beton = AjouterPropriete("beton", 0.02);
    CProprieteAcoustique* laine = AjouterPropriete("laine", 0.8, 0.01);
    m_Projet->GetBatiment()->GetPlanDuLocal(0)->SetProprieteAcoustique(beton, 0);
    m_Ecran->SetProprieteAcoustique(laine, 1);
    // Only the back face is switched on. The front face thus shows the other case: able to
    // transmit, with its switch off.
    m_Ecran->SetTransmissionFace(1, true);
    m_Surface->SetProprieteAcoustique(beton, 0);
    m_Surface->SetTransmission(true);
    // The property goes on face 2 and the switch on face 3, so a reading that mixes up the two
    // faces or the two values fails.
    m_Volume->Face(2)->SetProprieteAcoustique(laine, 0);
    m_Volume->SetTransmissionFace(3, true);
    m_Profile->Facette(0)->SetProprieteAcoustique(beton, 0);

    const std::vector<SLignePlan> lignes = LignesPlansDuProjet(*m_Projet);
    std::vector<std::string> textes;
    for (const SLignePlan& l : lignes) textes.push_back(l.Texte);
    // No line for the circular screen; the volume before the profile stored ahead of it.
    ASSERT_EQ(textes, LignesAttendues());

    // The entity number is read from the volume because it is given at run time, so the test does
    // not depend on how many entities were created before.
    const std::string grv = "grv" + std::to_string(m_Volume->GetNumeroEntite());
    // The columns are text, property, transmission possible, transmission active. Entries are
    // looked up by text, so this table can stay partial; the order was settled by the comparison
    // above.
    const std::vector<SLignePlan> attendues = {
        {"ploc1", beton, false, false},
        {"pler1 : " + Texte("LIB_FaceAvant"), nullptr, true, false},
        {"pler1 : " + Texte("LIB_FaceArriere"), laine, true, true},
        {"plsr1", beton, true, true},   // on a screen: may transmit, with its own switch
        {grv + " : " + Libelle(2), laine, true, false},
        {grv + " : " + Libelle(3), nullptr, true, true},
        {"grpc" + std::to_string(m_Profile->GetNumeroEntite()), beton, false, false},
    };
    for (const SLignePlan& attendue : attendues) {
        SCOPED_TRACE(attendue.Texte);
        const auto trouvee = std::find_if(lignes.begin(), lignes.end(),
                                          [&](const SLignePlan& l) { return l.Texte == attendue.Texte; });
        // Fatal on purpose: the next line dereferences the iterator, which must not be the end
        // one.
        ASSERT_NE(trouvee, lignes.end());
        EXPECT_EQ(*trouvee, attendue);
    }

    // A surface on a room plane cannot transmit; a volume turned off the right angles is not
    // calculable and goes.
    m_Surface->SetPlanSupport(m_Projet->GetBatiment()->GetPlanDuLocal(4));
    // The turn removes the six face lines of the volume, so 16 lines become 10. Six room planes
    // and two screen faces fill indexes 0 to 7, which leaves plsr1 at 8 and the profile at 9.
    m_Volume->SetRotationZ(30);
    const std::vector<SLignePlan> apres = LignesPlansDuProjet(*m_Projet);
    ASSERT_EQ(apres.size(), 10u);
    // The two flags are independent: the surface keeps its own switch on even though its new
    // support no longer lets it transmit.
    EXPECT_EQ(apres[8], (SLignePlan{"plsr1", beton, false, true}));
    EXPECT_EQ(apres[9].Texte, attendues.back().Texte);
}

TEST_F(ListePlansTest, UneLigneSeLitEnNomEtLibelleEntier) {
    struct Cas {
        const char* texte;
        const char* code;
        int numero;
        std::string libelle;
    };
    // Only the first " : " separates name and label, so "grv2 : Face : dessus" keeps "Face :
    // dessus" whole. An empty text reads as an empty code and number 0.
    const Cas cas[] = {
        {"ploc3", "ploc", 3, ""},
        {"pler12 : Face avant", "pler", 12, "Face avant"},
        {"grv2 : Face : dessus", "grv", 2, "Face : dessus"},
        {"", "", 0, ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        const SLigneLue l = LireLignePlan(c.texte);
        EXPECT_EQ(l.Code, c.code);
        EXPECT_EQ(l.Numero, c.numero);
        EXPECT_EQ(l.Libelle, c.libelle);
        // Round trip: joining the parts must give back the exact text, which means no separator
        // when the label is empty, as for "ploc3".
        EXPECT_EQ(TexteLignePlan(l.Nom, l.Libelle), c.texte);
    }
}

// Highlighting and writing are checked side by side because they can disagree. FaceSurlignee gets
// only the parsed line, so it answers 0 for the front of pler9 although the project has no such
// screen, while EcrireLigneDansEntite looks for the entity and answers 0 for nothing written.
TEST_F(ListePlansTest, LaFaceSurligneeEtLaFaceEcriteSuiventLeLibelle) {
    CProprieteAcoustique* p = AjouterPropriete("p", 0.3, 0.001);
    const std::string grv = "grv" + std::to_string(m_Volume->GetNumeroEntite());
    const std::string grpc = "grpc" + std::to_string(m_Profile->GetNumeroEntite());
    struct Cas {
        std::string texte;
        // -1 stands for no particular face, as for a room plane, a surface or an unknown label of
        // a volume.
        int surlignee;
        int ecrite;   // what EcrireLigneDansEntite answers
    };
    const Cas cas[] = {
        {"ploc2", -1, 1},
        {"pler1 : " + Texte("LIB_FaceAvant"), 0, 1},
        {"pler1 : " + Texte("LIB_FaceArriere"), 1, 1},
        {"pler1 : Dessus", 1, 0},   // names no face of a screen: nothing written
        {"plsr1", -1, 1},
        {grv + " : " + Libelle(4), 4, 1},
        {grv + " : Face inconnue", -1, 0},
        {grpc, 0, 1},
        {grpc + " : " + Libelle(0), 0, 1},
        {"pler9 : " + Texte("LIB_FaceAvant"), 0, 0},   // no such entity
        {"plec2", -1, 0},                             // a kind that takes nothing
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        const SLigneLue ligne = LireLignePlan(c.texte);
        EXPECT_EQ(FaceSurlignee(ligne), c.surlignee);
        // Must be built before the write, since it is the reference against which a refused line
        // is shown to leave the project as it was.
        CProjetInchange inchange(*m_Projet);
        EXPECT_EQ(EcrireLigneDansEntite(*m_Projet, ligne, p, true), c.ecrite);
        if (!c.ecrite) {
            EXPECT_TRUE(inchange.Inchange());
        }
    }
    // The rows all write to the same project, so these checks read what the whole loop left
    // behind. Line ploc2 lands on plane index 1.
    EXPECT_EQ(m_Projet->GetBatiment()->GetPlanDuLocal(1)->GetProprieteAcoustique(0), p);
    EXPECT_EQ(m_Ecran->GetProprieteAcoustique(0), p);
    EXPECT_EQ(m_Ecran->GetProprieteAcoustique(1), p);
    EXPECT_TRUE(m_Ecran->GetTransmissionFace(0) && m_Ecran->GetTransmissionFace(1));
    EXPECT_EQ(m_Surface->GetProprieteAcoustique(0), p);
    EXPECT_TRUE(m_Surface->GetTransmission());
    EXPECT_EQ(m_Volume->Face(4)->GetProprieteAcoustique(0), p);
    EXPECT_TRUE(m_Volume->GetTransmissionFace(4));
    // Writing to face 4 must not switch on another face of the same volume.
    EXPECT_FALSE(m_Volume->GetTransmissionFace(0));
    // A profile has a single line in the list but several facets, and each one must have received
    // the property.
    for (int i = 0; i < m_Profile->NombreEntites(); ++i) EXPECT_EQ(m_Profile->Facette(i)->GetProprieteAcoustique(0), p);
}

// Runs the start-up in each mode from a list and data that are already filled, so what is kept,
// emptied or rebuilt can be told apart. Property a and the true flags act as markers of the
// caller's own data.
TEST_F(ListePlansTest, LesListesEtLeComboDemarrentSelonLeMode) {
    CProprieteAcoustique* a = AjouterPropriete("a", 0.1);
    AjouterPropriete("b", 0.2);
    AjouterPropriete("c", 0.3);
    auto textes = [](const QComboBox& combo) {
        std::vector<std::string> t;
        for (int i = 0; i < combo.count(); ++i) t.push_back(DepuisQ(combo.itemText(i)));
        return t;
    };
    const std::string nouveau = Texte("LIB_Nouveau");
    const std::vector<std::string> deuxLignes = {"pler1 : " + Texte("LIB_FaceAvant"), "pler1 : " + Texte("LIB_FaceArriere")};
    struct Cas {
        const char* nom;
        int type;
        bool geometrie;
        int entreesDonnees;   // the length of the lists handed in
        std::vector<std::string> combo;
        std::vector<std::string> lignes;
        size_t entrees;
        bool listesGardees;
    };
    // An edited type is an index from 0 shown from 1, so type 1 gives "2". The main menu replaces
    // the 2 entries by the project's 16. From a geometry window, 2 entries for 2 lines are kept,
    // while 0 entries for 2 lines are replaced by 2 blank ones.
    const Cas cas[] = {
        {"creation", kCreationPropriete, false, 2, {nouveau}, {}, 2, true},
        {"edition", 1, false, 2, {"2"}, {}, 2, true},
        {"menu principal", kChoixPropriete, false, 2, {nouveau, "1", "2", "3"}, LignesAttendues(), 16, false},
        {"geometrie, listes a la longueur", kChoixPropriete, true, 2, {nouveau, "1", "2", "3"}, deuxLignes, 2, true},
        {"geometrie, listes vides", kChoixPropriete, true, 0, {nouveau, "1", "2", "3"}, deuxLignes, 2, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CPlansEssai plans;
        // The mode and the origin are set before the two start-up calls, whose results depend on
        // them.
        plans.SetTypeDePlanEdite(c.type);
        plans.DepuisGeometrie = c.geometrie;
        QListWidget liste;
        for (const std::string& l : deuxLignes) liste.addItem(VersQ(l));
        // A line is chosen beforehand so that the test can see the start-up drop this selection in
        // a geometry window.
        liste.item(0)->setSelected(true);
        plans.ProprietesPlans.assign(c.entreesDonnees, a);
        plans.TransmissionPossible.assign(c.entreesDonnees, true);
        plans.TransmissionActive.assign(c.entreesDonnees, true);
        QComboBox combo;
        plans.RemplirComboType(combo, m_Projet.get());
        plans.ConstruireListePlans(liste, m_Projet.get());
        EXPECT_EQ(textes(combo), c.combo);
        EXPECT_EQ(combo.currentIndex(), 0);
        EXPECT_EQ(Lignes(liste), c.lignes);
        // The project's own list starts on its first line, chosen; a geometry window's, on none.
        const bool premiere = c.type == kChoixPropriete && !c.geometrie && liste.count() > 0;
        EXPECT_EQ(liste.selectedItems().size(), premiere ? 1 : 0);
        if (premiere) {
            EXPECT_TRUE(liste.item(0)->isSelected());
        }
        // The three lists are parallel and read by line index, so they must keep one common length
        // whatever the mode.
        ASSERT_EQ(plans.ProprietesPlans.size(), c.entrees);
        EXPECT_EQ(plans.TransmissionPossible.size(), c.entrees);
        EXPECT_EQ(plans.TransmissionActive.size(), c.entrees);
        // Kept lists must still hold the markers, and reset ones hold null and false. The main
        // menu fits neither branch: its entries come from the project, and here only their number
        // is checked.
        if (c.listesGardees) {
            EXPECT_EQ(plans.ProprietesPlans, std::vector<CProprieteAcoustique*>(c.entrees, a));
            EXPECT_EQ(plans.TransmissionActive, std::vector<bool>(c.entrees, true));
        } else if (c.geometrie) {
            EXPECT_EQ(plans.ProprietesPlans, std::vector<CProprieteAcoustique*>(c.entrees, nullptr));
            EXPECT_EQ(plans.TransmissionPossible, std::vector<bool>(c.entrees, false));
            EXPECT_EQ(plans.TransmissionActive, std::vector<bool>(c.entrees, false));
        }
    }
    // No property yet: "Nouveau" alone in the chooser.
    CProjet vide(1);
    CPlansEssai plans;
    QComboBox combo;
    plans.RemplirComboType(combo, &vide);
    EXPECT_EQ(textes(combo), std::vector<std::string>{nouveau});
}

// A property is common only if all chosen lines have the same one; transmission is possible only
// if each of them allows it, and ticked only if it is active on each.
TEST_F(ListePlansTest, UneSelectionPartageSaProprieteEtSaTransmission) {
    CProprieteAcoustique* a = AjouterPropriete("a", 0.1);
    CProprieteAcoustique* b = AjouterPropriete("b", 0.2);
    CPlansEssai plans;
    plans.ProprietesPlans = {a, a, b, nullptr};
    plans.TransmissionPossible = {true, true, true, false};
    plans.TransmissionActive = {true, true, false, false};
    struct Cas {
        const char* nom;
        std::vector<int> selection;
        bool commune;
        CProprieteAcoustique* propriete;
        bool peut, cochee;
    };
    const Cas cas[] = {
        {"rien", {}, false, nullptr, false, false},
        {"une ligne", {2}, true, b, true, false},
        {"meme propriete, transmission active", {0, 1}, true, a, true, true},
        {"proprietes differentes, transmissions differentes", {1, 2}, false, nullptr, true, false},
        {"une face qui ne transmet pas", {1, 3}, false, nullptr, false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const SEtatSelection e = plans.EtatSelection(c.selection);
        EXPECT_EQ(e.ProprieteCommune, c.commune);
        EXPECT_EQ(e.Propriete, c.propriete);
        EXPECT_EQ(e.PeutTransmettre, c.peut);
        EXPECT_EQ(e.TransmissionCochee, c.cochee);
    }
    // Without the transmission list nothing is said about transmission.
    plans.TransmissionPossible.clear();
    EXPECT_FALSE(plans.EtatSelection({0}).TransmissionConnue);
}

TEST_F(ListePlansTest, LaSelectionSurligneLaFaceDeChaqueLigne) {
    CPlansEssai plans;
    QListWidget liste;
    // In the default single selection mode, choosing the second line would drop the first.
    liste.setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const std::string& l : LignesAttendues()) liste.addItem(VersQ(l));
    // Indexes follow the order of the expected lines: six room planes, then the screen's front at
    // 6 and back at 7. The surface is at 8, so volume face 5 is at 9 + 5 = 14.
    liste.item(7)->setSelected(true);    // the screen's back face
    liste.item(14)->setSelected(true);   // the volume's top face
    plans.SurlignerSelection(liste, *m_Projet);
    EXPECT_NE(m_Ecran->GetSurbrillance(1), kCadAucun);
    EXPECT_EQ(m_Ecran->GetSurbrillance(0), kCadAucun);
    EXPECT_NE(m_Volume->GetSurbrillance(5), kCadAucun);
    EXPECT_FALSE(m_Profile->EstSelectionne());
    liste.clearSelection();
    // The second call, with nothing chosen, must remove the highlights left by the first: each
    // call sets the state of the whole list, not only of the chosen lines.
    plans.SurlignerSelection(liste, *m_Projet);
    EXPECT_EQ(m_Ecran->GetSurbrillance(1), kCadAucun);
    EXPECT_EQ(m_Volume->GetSurbrillance(5), kCadAucun);
}

// A screen face without a property has no loss to compare: OK never asks about it.
TEST_F(ListePlansTest, LesQuestionsDesEcransAOK) {
    // Both properties share 0.1 and differ only by their last value, 0.001 against 0.01, so the
    // loss question can come from that difference alone.
    CProprieteAcoustique* a = AjouterPropriete("a", 0.1, 0.001);
    CProprieteAcoustique* b = AjouterPropriete("b", 0.1, 0.01);
    QListWidget liste;
    liste.addItem(VersQ("pler1 : " + Texte("LIB_FaceAvant")));
    liste.addItem(VersQ("pler1 : " + Texte("LIB_FaceArriere")));
    struct Cas {
        const char* nom;
        std::vector<CProprieteAcoustique*> proprietes;
        std::vector<bool> actives;
        std::vector<int> reponses;
        std::vector<std::string> questions;
        bool suite;
    };
    const std::string q055 = Texte("MSG_QUES_055", "pler1"), q056 = Texte("MSG_QUES_056", "pler1");
    // Yes stops OK and No lets it go on to the next question. The loss question needs at least one
    // transmitting face: a and b raise it with {true, false}, but not with {false, false}.
    const Cas cas[] = {
        {"faces pareilles", {a, a}, {true, true}, {}, {}, true},
        {"transmissions differentes, Oui", {a, a}, {true, false}, {IDYES}, {q055}, false},
        {"transmissions differentes, Non", {a, a}, {true, false}, {IDNO}, {q055}, true},
        {"affaiblissements differents, Oui", {a, b}, {true, true}, {IDYES}, {q056}, false},
        {"affaiblissements differents, transmission coupee", {a, b}, {false, false}, {}, {}, true},
        {"une face sans propriete", {a, nullptr}, {true, true}, {}, {}, true},
        {"les deux questions, Non", {a, b}, {true, false}, {IDNO, IDNO}, {q055, q056}, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CPlansEssai plans;
        plans.ProprietesPlans = c.proprietes;
        plans.TransmissionPossible = {true, true};
        plans.TransmissionActive = c.actives;
        // The answers are queued before the call, because ConfirmerEcrans consumes them as it
        // asks.
        for (int r : c.reponses) Script().AjouterReponse(r);
        EXPECT_EQ(plans.ConfirmerEcrans(liste), c.suite);
        EXPECT_EQ(Montres(), c.questions);
        // Fails if an answer is left over, so a question that was not asked cannot go unnoticed or
        // supply its answer to the next row.
        Script().VerifierScriptEpuise();
    }
}

// A successful load replaces the old lines, and a failed one leaves the list empty instead of
// showing materials that could not be read.
TEST_F(ListePlansTest, LesMateriauxSontRelusDuFichierDeLInstallation) {
    const std::string fichier = m_Harnais.Racine() + "/data/acoustique/bdd_mat.txt";
    QListWidget liste;
    liste.addItem("ancien");
    ASSERT_EQ(CPlansEssai::ChargerMateriaux(liste), 1);
    // Fatal because item(0) is dereferenced below. More than one line also shows that the count
    // does not come from "ancien" alone.
    ASSERT_GT(liste.count(), 1);
    EXPECT_EQ(liste.count(), CBdd::Instance()->GetNbMateriaux());
    EXPECT_EQ(DepuisQ(liste.item(0)->text()), CBdd::Instance()->GetMateriau(0)->GetLibelle());
    EXPECT_TRUE(liste.selectedItems().isEmpty());
    // With the file gone, the second call must fail even though the materials were loaded a moment
    // ago, which proves that the file is read again each time.
    std::filesystem::remove(fichier);
    EXPECT_NE(CPlansEssai::ChargerMateriaux(liste), 1);
    EXPECT_EQ(liste.count(), 0);
}

}  // namespace

// Windows, then chimney skylights (both sides of each wall, then the glazing's inner side) close
// the main menu's list; a two-slope skylight does not count in acoustics. Their lines highlight and
// receive the face and side they name, and never transmit.
TEST_F(ListePlansOuverturesTest, FenetresEtCheminees) {
    CProprieteAcoustique* verre = AjouterPropriete("verre", 0.05);
    CProprieteAcoustique* gaine = AjouterPropriete("gaine", 0.3);
    m_Fenetre->SetProprieteAcoustique(verre, 0);
    // Side 1 of a chimney face is the outer one and side 0 the inner one.
    m_Cheminee->GetFace(1)->SetProprieteAcoustique(gaine, 1);
    m_Cheminee->GetFaceVitree(0)->SetProprieteAcoustique(verre, 0);

    const std::vector<SLignePlan> lignes = LignesPlansDuProjet(*m_Projet);
    const std::vector<std::string> avant = LignesAttendues();
    // One line for the window and 4 x 2 + 1 = 9 for the chimney; the two-slope skylight adds none.
    ASSERT_EQ(lignes.size(), avant.size() + 1 + 9);
    for (std::size_t i = 0; i < avant.size(); ++i) EXPECT_EQ(lignes[i].Texte, avant[i]);
    // The two transmission flags are left out and so take their defaults; the comparison below
    // covers them too.
    std::vector<SLignePlan> attendues = {{m_Fenetre->GetNom(), verre}};
    for (int i = 0; i < 4; ++i)
        for (bool exterieur : {false, true})
            attendues.push_back({Cheminee(i, exterieur), i == 1 && exterieur ? gaine : nullptr});
    attendues.push_back({Cheminee(4, false), verre});
    EXPECT_EQ(std::vector<SLignePlan>(lignes.begin() + static_cast<long>(avant.size()), lignes.end()), attendues);

    CProprieteAcoustique* p = AjouterPropriete("p", 0.4);
    struct Cas {
        std::string texte;
        int surlignee;
        int ecrite;
        const CPlan* plan;   // where the property lands, on side `cote`
        int cote;
    };
    // An outer side is highlighted under its face number plus 9, so wall 3 gives 3 for the inside
    // and 12 for the outside. The write reports success although transmission is asked for with
    // true.
    const Cas cas[] = {
        {m_Fenetre->GetNom(), 0, 1, m_Fenetre, 0},
        {Cheminee(2, false), 2, 1, m_Cheminee->GetFace(2), 0},
        {Cheminee(3, true), 3 + 9, 1, m_Cheminee->GetFace(3), 1},
        {Cheminee(4, false), 4, 1, m_Cheminee->GetFaceVitree(0), 0},
        {m_Cheminee->GetNom() + " : Toit", -1, 0, nullptr, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        const SLigneLue ligne = LireLignePlan(c.texte);
        EXPECT_EQ(FaceSurlignee(ligne), c.surlignee);
        EXPECT_EQ(EcrireLigneDansEntite(*m_Projet, ligne, p, true), c.ecrite);
        if (c.plan) {
            EXPECT_EQ(c.plan->GetProprieteAcoustique(c.cote), p);
            // p is new and each row uses another face, so finding it on the opposite side would
            // mean that the write went to both.
            EXPECT_NE(c.plan->GetProprieteAcoustique(1 - c.cote), p);
        }
    }

    // Selecting the outer side of wall 3 highlights that side only.
    CPlansEssai plans;
    QListWidget liste;
    liste.setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const SLignePlan& l : lignes) liste.addItem(VersQ(l.Texte));
    // The window takes the first line after the usual ones, then each wall takes two, inner before
    // outer: the outer side of wall 3 is at 2 x 3 + 1 = 7 within the chimney's lines.
    liste.item(static_cast<int>(avant.size()) + 1 + 7)->setSelected(true);
    plans.SurlignerSelection(liste, *m_Projet);
    EXPECT_NE(m_Cheminee->GetSurbrillance(3 + 9), kCadAucun);
    EXPECT_EQ(m_Cheminee->GetSurbrillance(3), kCadAucun);
}
