// The optical properties window on the test host, driven offscreen with the services scripted:
// the chooser handed in by a dialog, the selection of lines and the grouped apply, numbering and
// the checks of the values (shed buildings included), the edit of an existing material, the
// window's own list of every face of a lighting project, and the material library.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "core/CLangue.h"
#include "core/DessinCAO.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/geometrie/CBatimentShed.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/groupes/CGroupeProfileCercle.h"
#include "model/groupes/CGroupePuitsDeLumiereCheminee.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CProjet.h"
#include "platform/Cp1252.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "support/DialogueEssai.h"
#include "support/ModeleTest.h"
#include "support/ProjetEssai.h"
#include "ui/eclairage/TDefinitionProprietesOptique.h"

namespace {

namespace fs = std::filesystem;
using TDPO = TDefinitionProprietesOptique;

// The constructor runs before each test body, so every test starts from a fresh 10 x 5 x 4
// building in artificial lighting. Tests then open the window through Dialogue, act on it, and
// read what the user would have seen through Montres, which gives the messages shown since its
// previous call. Messages() still holds them afterwards, for checks of a title.
class ProprietesOptiqueTest : public DialogueSurHoteTest {
protected:
    ProprietesOptiqueTest() { ProjetEclairage(ECLAIRAGE_ARTIFICIEL, std::make_unique<CBatimentCubique>(10, 5, 4)); }

    // Replaces the whole project, so pointers taken earlier from Plan or Materiau must not be used
    // after it. The last call to Montres discards whatever was shown while opening, so that a
    // test's first expectation sees just its own messages.
    void ProjetEclairage(TypeEclairage eclairage, std::unique_ptr<CBatiment> batiment) {
        ProjetEssai essai(DOMAINE_ECLAIRAGE);
        essai.Eclairage(eclairage).Projet().SetBatiment(std::move(batiment));
        Ouvrir(essai);
        Montres();
    }

    // Adds a material to the open project and returns the project's own object, so tests can
    // compare it by address with what the window links. Beyond label and number, its values are
    // the defaults of MateriauEclairage.
    CProprieteEclairage* Materiau(const std::string& libelle, int numero = 0) {
        return ProjetEssai(*m_Projet).MateriauEclairage(libelle, numero).DernierMateriau();
    }
    // Planes 0 to 3 are the walls of the cubic building, 4 the floor and 5 the ceiling.
    CPlanDuLocal* Plan(int i) const { return m_Projet->GetBatiment()->GetPlanDuLocal(i); }

    // The window in that mode, shown (offscreen) so that its show step has run; a dialog opener
    // hands in its lines and entries.
    TDPO& Dialogue(int type, bool parDialogue = false, const std::vector<std::string>& lignes = {},
                   const std::vector<CProprieteEclairage*>& entrees = {}) {
        // Assigning here destroys the window of the previous call, so a reference returned by an
        // earlier Dialogue dangles as soon as the next one is asked for.
        m_Optique = std::make_unique<TDPO>(m_Hote);
        // Mode, opener flag, lines and entries are all set before show(), because the show step
        // works from them: it fits the entries to the lines, or builds the list itself when no
        // dialog opened the window.
        m_Optique->SetTypeDePlanEdite(type);
        m_Optique->OuvertParDialogue = parDialogue;
        for (const std::string& l : lignes) m_Optique->ListePlans->addItem(VersQ(l));
        m_Optique->ProprietesPlans = entrees;
        m_Optique->show();
        // Makes this window the one that m_Harnais.Cliquer looks in for a button by name.
        m_Harnais.Piloter(*m_Optique);
        return *m_Optique;
    }
    // Lines are selected one at a time, so the window also reacts to each partial selection on the
    // way; the state to check is the one after the last line. Each number must be an existing
    // line, as item() returns null outside the list.
    static void Selectionner(TDPO& d, std::initializer_list<int> lignes) {
        d.ListePlans->clearSelection();
        for (int l : lignes) d.ListePlans->item(l)->setSelected(true);
    }
    // Fills the five edits and leaves ComboType and ComboTypeReflexion as they are, which several
    // tests rely on when they set the reflection type separately.
    static void Valeurs(TDPO& d, const char* libelle, const char* r, const char* t, const char* nx, const char* ny) {
        d.EditLabel->setText(QString::fromUtf8(libelle));
        d.EditReflexion->setText(QString::fromUtf8(r));
        d.EditTransmission->setText(QString::fromUtf8(t));
        d.EditNX->setText(QString::fromUtf8(nx));
        d.EditNY->setText(QString::fromUtf8(ny));
    }
    static std::string T(const QLineEdit* edit) { return DepuisQ(edit->text()); }
    static std::vector<std::string> Lignes(const QListWidget& liste) {
        std::vector<std::string> lignes;
        for (int i = 0; i < liste.count(); ++i) lignes.push_back(DepuisQ(liste.item(i)->text()));
        return lignes;
    }
    // Position of the first line with exactly this text. An absent text gives the line count, one
    // past the last line, which is no valid argument for Selectionner.
    static int Ligne(const TDPO& d, const std::string& texte) {
        const std::vector<std::string> lignes = Lignes(*d.ListePlans);
        return static_cast<int>(std::find(lignes.begin(), lignes.end(), texte) - lignes.begin());
    }

    // A member of the derived fixture, hence destroyed before the base class members, so the
    // window goes before the host it was built on.
    std::unique_ptr<TDPO> m_Optique;
};

// With a dialog as opener, ProprietesPlans is the result: one entry per line, read back by the
// opener. The window creates materials in the project but links none of them to a plane.
TEST_F(ProprietesOptiqueTest, UnDialogueRecoitUneEntreeParLigneEtNeFermeQuAvecToutesLesFaces) {
    CProprieteEclairage* m1 = Materiau("peinture");
    // A longer list is cut to the lines.
    EXPECT_EQ(Dialogue(TDPO::kChoix, true, {"ploc1", "ploc2"}, {m1, m1, m1, nullptr}).ProprietesPlans,
              (std::vector<CProprieteEclairage*>{m1, m1}));

    // A shorter one gets null entries; OK is refused until every line has a material.
    TDPO& d = Dialogue(TDPO::kChoix, true, {"ploc1", "ploc2", "ploc3"}, {m1});
    EXPECT_EQ(d.ProprietesPlans, (std::vector<CProprieteEclairage*>{m1, nullptr, nullptr}));
    // Apply is usable when choosing for lines; the numbering test shows it disabled for kNouveau.
    EXPECT_TRUE(d.ButtonAppliquer->isEnabled());
    Selectionner(d, {0});
    EXPECT_EQ(T(d.EditLabel), "peinture");
    // Index 0 of ComboType stands for a new material, so a project material sits at its position
    // plus one: m1 is at position 0 and shows as 1.
    EXPECT_EQ(d.ComboType->currentIndex(), 1);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_217")});
    EXPECT_TRUE(d.isVisible());

    // Both lines have a null entry, which shows as empty edits and the "new" choice, so the next
    // OK creates a material instead of reusing m1.
    Selectionner(d, {1, 2});
    EXPECT_EQ(T(d.EditLabel), "");
    EXPECT_EQ(d.ComboType->currentIndex(), 0);
    Valeurs(d, "verre", "0.1", "0.8", "4", "4");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_TRUE(Montres().empty()) << "null entries are replaced without a question";
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), mrOk);
    ASSERT_EQ(m_Projet->GetNbProprietesEclairage(), 2);
    CProprieteEclairage* verre = m_Projet->ChercherProprieteEclairage(1);
    EXPECT_EQ(d.ProprietesPlans, (std::vector<CProprieteEclairage*>{m1, verre, verre}));
    EXPECT_EQ(Plan(1)->GetProprieteEclairage(0), nullptr) << "the opener links its entity";
    Script().VerifierScriptEpuise();
}

TEST_F(ProprietesOptiqueTest, LaSelectionMontreLeMateriauCommunEtLApplicationGroupeeDemandeUneFois) {
    CProprieteEclairage* m1 = Materiau("peinture");
    CProprieteEclairage* m2 = Materiau("beton");
    // Planes 0, 1 and 4 share m1, plane 2 has m2, planes 3 and 5 have none. The later steps use
    // each mix: same material, different materials, and none together with one.
    for (int i : {0, 1, 4}) Plan(i)->SetProprieteEclairage(m1, 0);
    Plan(2)->SetProprieteEclairage(m2, 0);
    TDPO& d = Dialogue(TDPO::kChoix);

    Selectionner(d, {0, 1});
    EXPECT_EQ(T(d.EditLabel), "peinture");
    // The 3 is the default cell count given by MateriauEclairage, not a value set in this test.
    EXPECT_EQ(T(d.EditNY), "3");
    EXPECT_EQ(d.ComboType->currentIndex(), 1);

    // Different materials: empty edits, "new", and the reflection type as it was.
    Selectionner(d, {0});
    d.ComboTypeReflexion->setCurrentIndex(1);
    d.ListePlans->item(2)->setSelected(true);
    EXPECT_EQ(T(d.EditLabel), "");
    EXPECT_EQ(T(d.EditReflexion), "");
    EXPECT_EQ(d.ComboType->currentIndex(), 0);
    EXPECT_EQ(d.ComboTypeReflexion->currentIndex(), 1);

    // One new material for both, after one question.
    Valeurs(d, "enduit", "0.6", "0", "5", "5");
    // The answer is queued before the click because the question is raised and answered inside it.
    // Both lines already have a material, m1 and m2, but a single Yes covers them.
    Script().AjouterReponse(IDYES);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAppliquer"));
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_016")});
    EXPECT_EQ(Messages().back().Titre, Texte("MSG_AVERTISSEMENT"));
    ASSERT_EQ(m_Projet->GetNbProprietesEclairage(), 3);
    CProprieteEclairage* enduit = m_Projet->ChercherProprieteEclairage(2);
    // Two materials existed, so the new one takes 2 + 1 = 3. Its reflection type comes from the
    // combo, which had kept index 1 through the mixed selection.
    EXPECT_EQ(enduit->GetNumero(), 3);
    EXPECT_EQ(enduit->GetTypeReflexion(), 1);
    // Three materials plus the "new" entry make 4, and the combo moves to the material just
    // created, at position 2 + 1 = 3.
    EXPECT_EQ(d.ComboType->count(), 4);
    EXPECT_EQ(d.ComboType->currentIndex(), 3);
    EXPECT_EQ(Plan(0)->GetProprieteEclairage(0), enduit);
    EXPECT_EQ(Plan(2)->GetProprieteEclairage(0), enduit);
    // Plane 1 shared m1 with plane 0 but was not selected. Applying links planes to another
    // material and leaves m1 itself as it was.
    EXPECT_EQ(Plan(1)->GetProprieteEclairage(0), m1);

    // No stops at the line that asks; the line before it keeps the new material.
    Selectionner(d, {3, 4});
    Valeurs(d, "platre", "0.7", "0", "1", "1");
    Script().AjouterReponse(IDNO);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAppliquer"));
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_016")});
    // The material was added to the project before the question, so it is still there at position
    // 3 after the No.
    CProprieteEclairage* platre = m_Projet->ChercherProprieteEclairage(3);
    ASSERT_NE(platre, nullptr);
    // The window's entries and the planes' own links must agree after a partial apply; checking
    // both catches one being updated without the other.
    EXPECT_EQ(d.ProprietesPlans[3], platre);
    EXPECT_EQ(d.ProprietesPlans[4], m1);
    EXPECT_EQ(Plan(3)->GetProprieteEclairage(0), platre);
    EXPECT_EQ(Plan(4)->GetProprieteEclairage(0), m1);
    Script().VerifierScriptEpuise();
}

TEST_F(ProprietesOptiqueTest, NumerotationEtRefusDesValeurs) {
    struct Cas {
        // A null cle means that the values are accepted and no message is shown.
        const char *nom, *r, *t, *nx, *ny, *cle;
    };
    // Each refused row has one bad value, so the message shows which check fired. Cell counts are
    // accepted from 0 to 1000 inclusive: the last two rows sit on those ends, and 1001 is the
    // first value refused above. Those rows also show reflection 2 and transmission -3 passing.
    const Cas cas[] = {
        {"reflexion", "x", "0", "1", "1", "MSG_ERR_207"},
        {"transmission", "0.5", "", "1", "1", "MSG_ERR_208"},
        {"nx pas entier", "0.5", "0", "1.5", "1", "MSG_ERR_209"},
        {"ny pas un nombre", "0.5", "0", "1", "y", "MSG_ERR_210"},
        {"nx negatif", "0.5", "0", "-1", "1", "MSG_ERR_211"},
        {"ny au-dela de ce que relit le projet", "0.5", "0", "1", "1001", "MSG_ERR_211"},
        {"nx et ny nuls", "0.5", "-3", "0", "0", nullptr},
        {"mille", "2", "0", "1000", "1000", nullptr},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TDPO& d = Dialogue(TDPO::kNouveau);
        Valeurs(d, "m", c.r, c.t, c.nx, c.ny);
        // VerifierSaisie is called directly, so the accepted cases add no material. The numbering
        // steps below depend on the project still being empty here.
        EXPECT_EQ(d.VerifierSaisie(), c.cle ? -1 : 1);
        EXPECT_EQ(Montres(), c.cle ? std::vector<std::string>{Texte(c.cle)} : std::vector<std::string>{});
    }

    // A new material takes count + 1, and is refused when that number is taken.
    Materiau("un", 1);
    TDPO& d = Dialogue(TDPO::kNouveau);
    EXPECT_FALSE(d.ButtonAppliquer->isEnabled());
    Valeurs(d, "deux", "0.5", "0", "0", "0");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_FALSE(d.isVisible());
    ASSERT_EQ(m_Projet->GetNbProprietesEclairage(), 2);
    EXPECT_EQ(m_Projet->GetProprieteEclairage(1)->GetNumero(), 2);
    EXPECT_EQ(m_Projet->GetProprieteEclairage(1)->GetLibelle(), "deux");

    // Moves number 2 to 3. With two materials the next number would be 2 + 1 = 3, which is now
    // taken, so OK is refused, the window stays open and the count remains 2.
    m_Projet->GetProprieteEclairage(1)->SetNumero(3);
    TDPO& refus = Dialogue(TDPO::kNouveau);
    Valeurs(refus, "trois", "0.5", "0", "0", "0");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_216")});
    EXPECT_TRUE(refus.isVisible());
    EXPECT_EQ(m_Projet->GetNbProprietesEclairage(), 2);
    Script().VerifierScriptEpuise();
}

TEST_F(ProprietesOptiqueTest, LesPignonsDUnBatimentASheds) {
    // Three sheds; Z = 0.9995 + 100.0005 = 101, so 101 rows of 1 hold the shed height to within
    // the tolerance but leave the walls 0.9995 rows high.
    struct Cas {
        // The wall height and shed height add up to the height that the ny rows divide. The line
        // decides whether the gable checks apply: ploc1 and ploc3 are checked, ploc2 is not.
        const char* nom;
        double hauteur, hauteurShed;
        const char* ligne;
        const char *nx, *ny, *cle;
    };
    // With 4 + 2 = 6 of height, 6 rows are 1 high and the sheds take exactly 2 of them, while 4
    // rows are 1.5 high and the sheds would take 1.33, hence MSG_ERR_213. For nx, 4 cells cannot
    // be shared evenly by 3 sheds but 3 can.
    const Cas cas[] = {
        {"nx pas multiple des sheds", 4, 2, "ploc1", "4", "6", "MSG_ERR_212"},
        {"meme grille sur un autre plan", 4, 2, "ploc2", "4", "6", nullptr},
        {"troisieme plan", 4, 2, "ploc3", "4", "6", "MSG_ERR_212"},
        {"grille qui tient", 4, 2, "ploc1", "3", "6", nullptr},
        {"hauteur des sheds", 4, 2, "ploc3", "3", "4", "MSG_ERR_213"},
        {"hauteur des murs", 0.9995, 100.0005, "ploc1", "3", "101", "MSG_ERR_214"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // A new project for each case, which is why the count at the end is 0 or 1 and does not
        // build up over the loop.
        ProjetEclairage(ECLAIRAGE_ARTIFICIEL, std::make_unique<CBatimentShed>(12, 6, c.hauteur, c.hauteurShed, 0.5, 3));
        TDPO& d = Dialogue(TDPO::kChoix);
        Selectionner(d, {Ligne(d, c.ligne)});
        Valeurs(d, "m", "0.5", "0", c.nx, c.ny);
        // Calls the handler of the OK button directly, so the check does not go through the
        // harness's search for the button.
        d.ButtonOKClick();
        EXPECT_EQ(Montres(), c.cle ? std::vector<std::string>{Texte(c.cle)} : std::vector<std::string>{});
        EXPECT_EQ(d.isVisible(), c.cle != nullptr);
        // A refused grid leaves no material behind: the checks come before the creation.
        EXPECT_EQ(m_Projet->GetNbProprietesEclairage(), c.cle ? 0 : 1);
    }
}

TEST_F(ProprietesOptiqueTest, LEditionDUnMateriauNeDemandeQueSIlChange) {
    CProprieteEclairage* m = Materiau("Beton");
    m->SetTypeReflexion(1);
    // Opened on it, unchanged: OK closes without a question.
    Script().AjouterModal([](QDialog& dialogue) {
        auto* d = qobject_cast<TDPO*>(&dialogue);
        if (!d) return int(mrCancel);
        d->show();
        // In this mode the edited type is the position of the material in the project, 0 for the
        // first. No list of planes goes with it.
        EXPECT_EQ(d->GetTypeDePlanEdite(), 0);
        EXPECT_EQ(T(d->EditLabel), "Beton");
        EXPECT_EQ(d->ComboTypeReflexion->currentIndex(), 1);
        EXPECT_EQ(d->ListePlans->count(), 0);
        d->ButtonOK->click();
        return d->result();
    });
    EXPECT_EQ(OuvrirDefinitionProprietesOptique(m_Hote, nullptr, 0), mrOk);
    EXPECT_TRUE(Montres().empty());

    // A change of letter case asks; No changes nothing.
    for (const int reponse : {IDNO, IDYES}) {
        SCOPED_TRACE(reponse);
        TDPO& d = Dialogue(0);
        d.EditLabel->setText(QStringLiteral("beton"));
        // Cleared just before the click, so that the flag read afterwards reflects this OK and not
        // the creation of the material or the previous pass.
        m_Projet->SetModifie(false);
        Script().AjouterReponse(reponse);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_015")});
        EXPECT_EQ(Messages().back().Titre, Texte("MSG_CONFIRMATION"));
        EXPECT_EQ(m->GetLibelle(), reponse == IDYES ? "beton" : "Beton");
        EXPECT_EQ(m_Projet->EstModifie(), reponse == IDYES);
    }
    Script().VerifierScriptEpuise();
}

// Every kind of face in one lighting project: an interior and an exterior screen, each carrying
// a surface, a volume, a window with a sun shade on the first wall, a chimney skylight on the
// ceiling and a circle profile on the floor.
class ListeOptiqueDuProjetTest : public ProprietesOptiqueTest {
protected:
    // Returns nothing because the ASSERT_ macros need a void function; what it creates is
    // therefore handed on through the members. Each raw pointer is taken before the object moves
    // into the project, which owns it from then on.
    void Peupler() {
        auto ecran = std::make_unique<CPlanEcranRectangulaire>(CPoint3D{5, 1, 0}, CPoint3D{5, 3, 0}, CPoint3D{5, 1, 2});
        m_Ecran = ecran.get();
        ASSERT_EQ(m_Projet->AjouterEcran(std::move(ecran)), 1);
        auto exterieur =
            std::make_unique<CPlanEcranRectangulaire>(CPoint3D{20, 1, 0}, CPoint3D{20, 3, 0}, CPoint3D{20, 1, 2});
        // An exterior screen and the surface on it belong in the list for natural lighting and not
        // for artificial lighting, so Attendues can tell the two apart.
        exterieur->SetExterieur(true);
        CPlanEcranRectangulaire* ecranExterieur = exterieur.get();
        ASSERT_EQ(m_Projet->AjouterEcran(std::move(exterieur)), 1);
        // SurfaceRectangulaireSur returns a bare pointer; the unique_ptr on the next line passes
        // the ownership to the project.
        m_Surface = SurfaceRectangulaireSur(m_Ecran, 0.5, 0.5, 1, 1);
        ASSERT_EQ(m_Projet->AjouterSurface(std::unique_ptr<CPlanSurface>(m_Surface)), 1);
        ASSERT_EQ(m_Projet->AjouterSurface(std::unique_ptr<CPlanSurface>(SurfaceRectangulaireSur(ecranExterieur, 0.5, 0.5, 1, 1))), 1);

        auto volume = std::make_unique<CGroupeVolume>();
        volume->SetDimensions(2, 2, 2);
        volume->SetOrigine({7, 3, 0});
        ASSERT_EQ(volume->ConstruireFaces(), 1);
        m_Volume = volume.get();
        ASSERT_EQ(m_Projet->AjouterGroupe(std::move(volume)), 1);

        // The sun shade is created without a material, so the first list expected has no line for
        // it.
        m_Fenetre = ProjetEssai(*m_Projet).Fenetre(0, {.Casquette = 0.5}).DerniereFenetre();

        std::unique_ptr<CGroupePuitsDeLumiereCheminee> puits(
            PuitsSousPlafond<CGroupePuitsDeLumiereCheminee>(Plan(5), 1, 1, {0, 5, 4}));
        // The height is set before the geometry is built, since the faces are made from it; the
        // profile below follows the same order.
        puits->SetHauteurPuits(1);
        ASSERT_EQ(puits->ConstruireGeometrie(), 1);
        m_Puits = puits.get();
        ASSERT_EQ(m_Projet->AjouterGroupe(std::move(puits)), 1);

        auto profile = std::make_unique<CGroupeProfileCercle>();
        profile->SetPlanSupport(Plan(4));
        profile->SetDirectionX({1, 0, 0});
        profile->SetDirectionY({0, 1, 0});
        profile->SetOrigine({0, 0, 0});
        profile->SetCentre(2, 3);
        profile->SetRayon(0.5);
        // Four facets behind a single line of the list: the linking test checks that all four
        // receive the material.
        profile->SetNombreFacettes(4);
        profile->SetHauteur(0.3);
        ASSERT_EQ(profile->ConstruireFacettes(), 1);
        m_Profile = profile.get();
        ASSERT_EQ(m_Projet->AjouterGroupe(std::move(profile)), 1);
    }

    // Builds the expected texts in the order of the list, as the tests compare whole vectors. In
    // artificial lighting without the shade this gives 6 planes, 2 screen faces, 1 surface, 6
    // volume faces, 2 window faces, 8 chimney walls, 2 glazed faces and 1 profile: 28 lines.
    std::vector<std::string> Attendues(bool naturel, bool casquette) const {
        auto ligne = [](const CEntite& e, const std::string& libelle) { return e.GetNom() + " : " + libelle; };
        std::vector<std::string> lignes;
        for (int i = 0; i < 6; ++i)
            lignes.push_back(naturel ? ligne(*Plan(i), Texte("LIB_Interieur")) : Plan(i)->GetNom());
        if (naturel)
            for (int i = 0; i < 6; ++i) lignes.push_back(ligne(*Plan(i), Texte("LIB_Exterieur")));
        std::vector<CPlanEcran*> ecrans;
        m_Projet->GetListeEcrans(ecrans);
        for (const CPlanEcran* e : ecrans) {
            if (!naturel && e != m_Ecran) continue;
            lignes.push_back(ligne(*e, Texte("LIB_FaceAvant")));
            lignes.push_back(ligne(*e, Texte("LIB_FaceArriere")));
        }
        for (int i = 0; i < m_Projet->GetNbSurfaces(); ++i)
            if (naturel || m_Projet->GetSurface(i) == m_Surface) lignes.push_back(m_Projet->GetSurface(i)->GetNom());
        for (int i = 0; i < 6; ++i) {
            std::string libelle;
            LibelleFaceVolume(i, libelle);
            lignes.push_back(ligne(*m_Volume, libelle));
        }
        lignes.push_back(ligne(*m_Fenetre, Texte("LIB_Interieur")));
        lignes.push_back(ligne(*m_Fenetre, Texte("LIB_Exterieur")));
        if (casquette) lignes.push_back(ligne(*m_Fenetre, Texte("LIB_Casquette")));
        // Here interior and exterior alternate face by face, unlike the planes, which are grouped
        // by side.
        for (int i = 0; i < 4; ++i) {
            std::string libelle;
            m_Puits->LibelleFaceInterieure(i, libelle);
            lignes.push_back(ligne(*m_Puits, libelle));
            m_Puits->LibelleFaceExterieure(i, libelle);
            lignes.push_back(ligne(*m_Puits, libelle));
        }
        std::string libelle;
        m_Puits->LibelleFaceVitreeInterieure(0, libelle);
        lignes.push_back(ligne(*m_Puits, libelle));
        m_Puits->LibelleFaceVitreeExterieure(0, libelle);
        lignes.push_back(ligne(*m_Puits, libelle));
        lignes.push_back(m_Profile->GetNom());
        return lignes;
    }

    // Pointers to objects owned by the project, null until Peupler has run.
    CPlanEcranRectangulaire* m_Ecran = nullptr;
    CPlanSurfaceRectangulaire* m_Surface = nullptr;
    CGroupeVolume* m_Volume = nullptr;
    CPlanSurfaceRectangulaireFenetre* m_Fenetre = nullptr;
    CGroupePuitsDeLumiereCheminee* m_Puits = nullptr;
    CGroupeProfileCercle* m_Profile = nullptr;
};

TEST_F(ListeOptiqueDuProjetTest, LeMenuListeChaqueFaceSelonLeTypeDEclairage_Lisible) {
    Peupler();
    EXPECT_EQ(Lignes(*Dialogue(TDPO::kChoix).ListePlans), Attendues(false, false));
    // A sun shade with a material gets its line.
    m_Fenetre->SetProprieteCasquette(Materiau("casquette"));
    EXPECT_EQ(Lignes(*Dialogue(TDPO::kChoix).ListePlans), Attendues(false, true));

    // The list is built as the window is shown, so a change of lighting type is seen by opening
    // the window again.
    m_Projet->SetTypeEclairage(ECLAIRAGE_NATUREL);
    TDPO& d = Dialogue(TDPO::kChoix);
    EXPECT_EQ(Lignes(*d.ListePlans), Attendues(true, true));
    // Entries and lines share their index, so the text of a line finds the material that goes with
    // it.
    EXPECT_EQ(d.ProprietesPlans[Ligne(d, m_Fenetre->GetNom() + " : " + Texte("LIB_Casquette"))],
              m_Fenetre->GetProprieteCasquette());
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(d).empty());
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(d), Noms{});
    Selectionner(d, {1, 7, Ligne(d, m_Fenetre->GetNom() + " : " + Texte("LIB_Casquette"))});
    EXPECT_FALSE(CHarnaisFenetre::Capturer(d, "TDefinitionProprietesOptique_menu").empty());
}

TEST_F(ListeOptiqueDuProjetTest, LaListeDuProjetLieLeMateriauAChaqueFaceChoisieEtDeselectionneEnFermant) {
    Peupler();
    m_Projet->SetTypeEclairage(ECLAIRAGE_NATUREL);
    // Gives the shade a material beforehand. It is the one chosen face that has one, which
    // accounts for the single question, and it takes position 0, so the material created later is
    // found at position 1.
    m_Fenetre->SetProprieteCasquette(Materiau("ancienne"));
    std::string paroi, vitrage, faceVolume;
    m_Puits->LibelleFaceExterieure(2, paroi);
    m_Puits->LibelleFaceVitreeInterieure(0, vitrage);
    LibelleFaceVolume(3, faceVolume);
    // One choice for each kind of object and, where there are two sides, one side alone, so that
    // the opposite side can be checked as untouched.
    const std::vector<std::string> choisies = {
        Plan(2)->GetNom() + " : " + Texte("LIB_Exterieur"),
        m_Ecran->GetNom() + " : " + Texte("LIB_FaceArriere"),
        m_Surface->GetNom(),
        m_Volume->GetNom() + " : " + faceVolume,
        m_Fenetre->GetNom() + " : " + Texte("LIB_Exterieur"),
        m_Fenetre->GetNom() + " : " + Texte("LIB_Casquette"),
        m_Puits->GetNom() + " : " + paroi,
        m_Puits->GetNom() + " : " + vitrage,
        m_Profile->GetNom(),
    };
    CProprieteEclairage* cree = nullptr;
    Script().AjouterModal([&](QDialog& dialogue) {
        auto* d = qobject_cast<TDPO*>(&dialogue);
        if (!d) return int(mrCancel);
        d->show();
        // Opened from the menu, not by a dialog, the window itself links the material to the
        // entities.
        EXPECT_FALSE(d->OuvertParDialogue);
        EXPECT_EQ(d->GetTypeDePlanEdite(), TDPO::kChoix);
        d->ListePlans->clearSelection();
        for (const std::string& texte : choisies) d->ListePlans->item(Ligne(*d, texte))->setSelected(true);
        // The highlight follows the selection and is checked while the window is still open; the
        // end of the test checks that it is gone.
        EXPECT_NE(m_Fenetre->GetSurbrillance(CPlanSurfaceRectangulaireFenetre::kFaceCasquette), kCadAucun);
        EXPECT_NE(m_Volume->GetSurbrillance(3), kCadAucun);
        Valeurs(*d, "mat", "0.3", "0", "2", "2");
        Script().AjouterReponse(IDYES);   // the sun shade had a material
        d->ButtonOK->click();
        cree = m_Projet->ChercherProprieteEclairage(1);
        return d->result();
    });
    EXPECT_EQ(OuvrirDefinitionProprietesOptique(m_Hote, nullptr, TDPO::kChoix), mrOk);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_016")});
    ASSERT_NE(cree, nullptr);
    // Side 1 is the exterior of a plane and the back of a screen, side 0 the interior or the
    // front. The null checks show that the other side, or the neighbouring face, was left alone.
    EXPECT_EQ(Plan(2)->GetProprieteEclairage(1), cree);
    EXPECT_EQ(Plan(2)->GetProprieteEclairage(0), nullptr);
    EXPECT_EQ(m_Ecran->GetProprieteEclairage(1), cree);
    EXPECT_EQ(m_Ecran->GetProprieteEclairage(0), nullptr);
    EXPECT_EQ(m_Surface->GetProprieteEclairage(0), cree);
    EXPECT_EQ(m_Volume->Face(3)->GetProprieteEclairage(0), cree);
    EXPECT_EQ(m_Volume->Face(2)->GetProprieteEclairage(0), nullptr);
    EXPECT_EQ(m_Fenetre->GetProprieteEclairage(1), cree);
    EXPECT_EQ(m_Fenetre->GetProprieteCasquette(), cree);
    EXPECT_EQ(m_Puits->GetFace(2)->GetProprieteEclairage(1), cree);
    EXPECT_EQ(m_Puits->GetFace(2)->GetProprieteEclairage(0), nullptr);
    EXPECT_EQ(m_Puits->GetFaceVitree(0)->GetProprieteEclairage(0), cree);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m_Profile->Facette(i)->GetProprieteEclairage(0), cree);
    // Closing took every highlight away, and the views show it.
    EXPECT_EQ(m_Fenetre->GetSurbrillance(CPlanSurfaceRectangulaireFenetre::kFaceCasquette), kCadAucun);
    EXPECT_EQ(m_Volume->GetSurbrillance(3), kCadAucun);
    // back() on an empty container is undefined, so the test stops here if the host was not called
    // at all.
    ASSERT_FALSE(m_Hote.Appels.empty());
    EXPECT_EQ(m_Hote.Appels.back(), "RafraichirVues");
    Script().VerifierScriptEpuise();
}

// Long material names: the name edit, once narrow between the lists, takes the window's width and
// shows each name whole as the window opens on a material and as another line is picked; a
// library label longer than any window shows its start.
TEST_F(ProprietesOptiqueTest, LesLongsLibellesSeLisentDepuisLeDebut_Lisible) {
    const std::string plafond = "Plafond en dalles minérales perforées";
    const std::string bardage = "Bardage laqué gris anthracite, face intérieure";
    // The literals are UTF-8 while the model takes its labels in Windows-1252; the accents make a
    // missed conversion visible.
    CProprieteEclairage* m1 = Materiau(Utf8VersCp1252(plafond));
    CProprieteEclairage* m2 = Materiau(Utf8VersCp1252(bardage));
    Plan(5)->SetProprieteEclairage(m1, 0);
    Plan(0)->SetProprieteEclairage(m2, 0);
    // Returns an empty list when the start of the text is visible. QLineEdit puts its cursor at
    // the end on setText and scrolls to it, so a long label would show its end unless the window
    // moves back to the start.
    auto debutCache = [](const QLineEdit& edit) {
        Noms cache;
        CHarnaisFenetre::DebutCache(edit, cache);
        return cache;
    };
    {
        SCOPED_TRACE("opened on the material");
        // Opens on the material at position 1, the second one added, which is bardage.
        TDPO& d = Dialogue(1);
        CHarnaisFenetre::LaisserAgir();
        ASSERT_EQ(d.EditLabel->text().toStdString(), bardage);   // both in UTF-8
        EXPECT_EQ(debutCache(*d.EditLabel), Noms{});
        EXPECT_EQ(CHarnaisFenetre::TextesCoupes(d), Noms{});
        d.close();
    }
    TDPO& d = Dialogue(TDPO::kChoix);
    CHarnaisFenetre::LaisserAgir();
    d.ListePlans->setFocus();   // the user clicks the lines
    for (const auto& [ligne, libelle] : {std::pair{5, plafond}, std::pair{0, bardage}}) {
        SCOPED_TRACE(libelle);
        Selectionner(d, {ligne});
        CHarnaisFenetre::LaisserAgir();
        ASSERT_EQ(d.EditLabel->text().toStdString(), libelle);
        EXPECT_EQ(debutCache(*d.EditLabel), Noms{});
        EXPECT_EQ(CHarnaisFenetre::TextesCoupes(d), Noms{});
    }
    CHarnaisFenetre::Capturer(d, "TDefinitionProprietesOptique_libelles");

    const std::string verre = "Vitrage feuilleté opalescent à diffusion uniforme, film intercalaire blanc laiteux, "
                              "pose en toiture sur chevrons en aluminium";
    // A material file holds label, reflection, type and transmission, one per line. The temporary
    // stream closes at the end of the statement, so the file is complete before the list is read
    // again.
    std::ofstream(m_Harnais.Racine() + "/data/eclairage/materiaux/OPALE.pop") << Utf8VersCp1252(verre) << "\n0.2\n2\n0.6\n";
    d.RemplirListeMateriaux();
    d.ListeMateriau->setFocus();
    d.ListeMateriau->findItems(QStringLiteral("OPALE"), Qt::MatchExactly).front()->setSelected(true);
    CHarnaisFenetre::LaisserAgir();
    ASSERT_EQ(d.EditLabel->text().toStdString(), verre);
    // Makes sure that the label really is wider than the edit; otherwise the last check would pass
    // without testing anything.
    ASSERT_GT(d.EditLabel->fontMetrics().horizontalAdvance(d.EditLabel->text()), d.EditLabel->width());
    EXPECT_EQ(debutCache(*d.EditLabel), Noms{});
}

// Works on the library folder under the harness's root, which the tests empty and fill to know
// exactly what the window finds in it.
class BibliothequeOptiqueTest : public ProprietesOptiqueTest {
protected:
    std::string Dossier() const { return m_Harnais.Racine() + "/data/eclairage/materiaux"; }
    void Fichier(const std::string& nom, const std::string& contenu) const {
        std::ofstream(Dossier() + "/" + nom) << contenu;
    }
    // A missing file reads as an empty string, so tests use fs::exists where absence is the point.
    std::string Contenu(const std::string& nom) const {
        std::ifstream f(Dossier() + "/" + nom);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    std::vector<std::string> Materiaux(const TDPO& d) const { return Lignes(*d.ListeMateriau); }
};

TEST_F(BibliothequeOptiqueTest, LaListeLesNomsEnMajusculesDansLOrdre) {
    EXPECT_EQ(Materiaux(Dialogue(TDPO::kNouveau)), (std::vector<std::string>{"BETON", "PEINTURE BLANCHE", "VERRE CLAIR"}))
        << "the materials shipped";
    // With the folder gone, the window still opens: it reports the error and shows an empty
    // library.
    fs::remove_all(Dossier());
    TDPO& vide = Dialogue(TDPO::kNouveau);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_215")});
    EXPECT_EQ(vide.ListeMateriau->count(), 0);

    fs::create_directories(Dossier());
    // Written out of order, with the extension in both letter cases and one unrelated file, so the
    // expected list shows the sorting, the extension accepted in either case and the .txt left
    // out.
    Fichier("verre.pop", "Verre\n0.1\n1\n0.9\n");
    Fichier("BETON.POP", "Beton gris clair\n0.35\n2\n0\n");
    Fichier("notes.txt", "x\n");
    TDPO& d = Dialogue(TDPO::kChoix);
    EXPECT_EQ(Materiaux(d), (std::vector<std::string>{"BETON", "VERRE"}));

    // Loading fills the label (whole), coefficients and type; cell counts and ComboType stay.
    Valeurs(d, "", "", "", "7", "8");
    d.ListeMateriau->item(0)->setSelected(true);
    EXPECT_EQ(T(d.EditLabel), "Beton gris clair");
    // Compared as a number, so the check does not depend on how the edit writes the decimals.
    EXPECT_DOUBLE_EQ(StrToFloat(T(d.EditReflexion)), 0.35);
    EXPECT_EQ(T(d.EditTransmission), "0");
    // The file counts types from 1 and the combo from 0: type 2 gives index 1 here, and type 1 of
    // the other file gives index 0 below.
    EXPECT_EQ(d.ComboTypeReflexion->currentIndex(), 1);
    EXPECT_EQ(T(d.EditNX), "7");
    EXPECT_EQ(T(d.EditNY), "8");
    EXPECT_EQ(d.ComboType->currentIndex(), 0);
    d.ListeMateriau->item(1)->setSelected(true);
    EXPECT_EQ(d.ComboTypeReflexion->currentIndex(), 0);
    EXPECT_TRUE(Montres().empty());
}

TEST_F(BibliothequeOptiqueTest, LEnregistrementDemandeVerifieEtRemplace) {
    fs::remove_all(Dossier());
    fs::create_directories(Dossier());
    Fichier("Mur.pop", "ancien\n");
    TDPO& d = Dialogue(TDPO::kNouveau);

    // Refused before the question: no label, or one that would leave the library.
    for (const char* libelle : {"", "..", ".", "../evade", "a/b", "a\\b", "tab\tulation"}) {
        SCOPED_TRACE(libelle);
        Valeurs(d, libelle, "0.5", "0", "0", "0");
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonNouveauMateriauOptique"));
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte(*libelle ? "MSG_MATERIAU_OPTIQUE_NOM_REFUSE" : "MSG_ERR_218")});
    }
    // Counts the entries of the folder: Mur.pop is still alone. The next line looks one level up,
    // where "../evade" would have landed.
    EXPECT_EQ(std::distance(fs::directory_iterator(Dossier()), fs::directory_iterator()), 1);
    EXPECT_FALSE(fs::exists(m_Harnais.Racine() + "/data/eclairage/evade.pop"));

    // No writes nothing; Yes replaces the file of that name, 2 for diffuse.
    Valeurs(d, "Mur", "0.45", "0.1", "0", "0");
    d.ComboTypeReflexion->setCurrentIndex(1);
    Script().AjouterReponse(IDNO);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonNouveauMateriauOptique"));
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_018")});
    EXPECT_EQ(Contenu("Mur.pop"), "ancien\n");
    Script().AjouterReponse(IDYES);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonNouveauMateriauOptique"));
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_018")});
    EXPECT_EQ(Messages().back().Titre, Texte("MSG_AVERTISSEMENT"));
    // The order is label, reflection, type, transmission, with six decimals for the coefficients;
    // combo index 1 is written as 2. The old content is gone, not appended to.
    EXPECT_EQ(Contenu("Mur.pop"), "Mur\n0.450000\n2\n0.100000\n");
    // The list was read again after saving and still has one entry, since the file was replaced.
    EXPECT_EQ(Materiaux(d), std::vector<std::string>{"MUR"});

    // The values are checked after the question.
    Valeurs(d, "Faux", "x", "0", "0", "0");
    Script().AjouterReponse(IDYES);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonNouveauMateriauOptique"));
    // The order of the two messages is the point: the question first, then the refusal. The Yes
    // given to the question does not create the file.
    EXPECT_EQ(Montres(), (std::vector<std::string>{Texte("MSG_QUES_018"), Texte("MSG_ERR_207")}));
    EXPECT_FALSE(fs::exists(Dossier() + "/Faux.pop"));
    Script().VerifierScriptEpuise();
}

// Saving to the library goes through the same gable checks as applying: with a line of a shed
// gable selected, 4 cells for 3 sheds are refused even though the file itself would hold no cell
// counts.
TEST_F(BibliothequeOptiqueTest, UnPignonDeShedMalDecoupeRefuseLEnregistrement) {
    ProjetEclairage(ECLAIRAGE_ARTIFICIEL, std::make_unique<CBatimentShed>(12, 6, 4, 2, 0.5, 3));
    TDPO& d = Dialogue(TDPO::kChoix);
    Selectionner(d, {Ligne(d, "ploc1")});
    Valeurs(d, "Pignon", "0.5", "0", "4", "6");
    // The grid is checked after the question, so a Yes is needed to reach the refusal.
    Script().AjouterReponse(IDYES);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonNouveauMateriauOptique"));
    EXPECT_EQ(Montres(), (std::vector<std::string>{Texte("MSG_QUES_018"), Texte("MSG_ERR_212")}));
    EXPECT_FALSE(fs::exists(Dossier() + "/Pignon.pop"));
    Script().VerifierScriptEpuise();
}

}  // namespace
