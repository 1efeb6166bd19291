// The dialogs of the screens that count only in lighting projects (cylinder, circle, trapezoid,
// triangle), driven offscreen on the test host with the services scripted, in a project whose
// building stands around the origin (20 x 20 x 4, from -10 to 10 along x and y): their points and
// checks, the new and the existing screen, the grid of copies, the viewer they become while
// results are loaded, and the screen chooser that opens them.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <string>
#include <vector>

#include "core/CLangue.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/geometrie/CBatimentContour.h"
#include "model/geometrie/CPlanEcranCirculaire.h"
#include "model/geometrie/CPlanEcranCylindrique.h"
#include "model/geometrie/CPlanEcranTrapezoidal.h"
#include "model/geometrie/CPlanEcranTriangulaire.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "support/ModeleTest.h"
#include "ui/architecture/TDefinitionArchitectureEcran.h"
#include "ui/architecture/TDefinitionEcransEclairage.h"
#include "ui/architecture/TDefinitionReseauEcransSurfaces.h"
#include "DialoguesArchitecture.h"
#include "TypesOptiques.h"

namespace {

using Points = std::vector<CPoint3D>;

// Ecran() turns a value into a dialog class and AjouterEcran() into a model class. Neither switch
// has a default, so a value added here needs a case in both, or the pointer they go on to use
// stays null.
enum class Forme { Cylindre, Cercle, Trapeze, Triangle };

// Shared by the tests below: a project with its building, at most one open dialog, and helpers
// that type, click and script the windows the dialog opens. The usual order is to open with
// Ecran(), type with Saisir(), queue the modal steps and answers, click, then read Montres().
class EcransEclairageTest : public DialogueArchitectureTest {
protected:
    // Each test starts in a lighting project; those about acoustics call Acoustique() themselves.
    EcransEclairageTest() { Eclairage(); }

    // Works on the current m_Projet, so it has to follow NouveauProjet(). The walls stand at -10
    // and 10, the limits that the shifted points of the tests are chosen to stay within or cross.
    void Batiment() {
        m_Projet->SetBatiment(std::make_unique<CBatimentContour>(
            4.0, std::vector<CPoint2D>{{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}));
        // Reading the list of shown messages also empties it. The result is dropped here so that a
        // test's first Montres() holds only what its own actions showed.
        Montres();
    }
    void Eclairage() {
        NouveauProjet(DOMAINE_ECLAIRAGE, ANALYSE_OCTAVE, ECLAIRAGE_ARTIFICIEL);
        Batiment();
    }
    void Acoustique() {
        NouveauProjet(DOMAINE_ACOUSTIQUE, ANALYSE_OCTAVE);
        Batiment();
    }

    // Gives the project a new optical type numbered after those it has, and returns a pointer to
    // it. The project owns the type, so the pointer is not to be used once another project has
    // been made.
    CProprieteEclairage* AjouterOptique() {
        auto propriete = std::make_unique<CProprieteEclairage>();
        propriete->SetNumero(m_Projet->GetNbProprietesEclairage() + 1);
        // Taken before the move, which leaves the unique_ptr null.
        CProprieteEclairage* brut = propriete.get();
        // EXPECT rather than ASSERT, because a GoogleTest ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_EQ(m_Projet->AjouterProprieteEclairage(std::move(propriete)), 1);
        return brut;
    }

    // The dialog of the shape for a new screen (-1) or the screen at `indice`, shown offscreen.
    TDialogueEcranEclairage& Ecran(Forme forme, int indice = -1, bool exterieur = false) {
        // The previous dialog is destroyed before the next is built. A reference returned by an
        // earlier call is dangling from here on, which is why some tests go on with m_Ecran
        // instead.
        m_Ecran.reset();
        switch (forme) {
        case Forme::Cylindre: m_Ecran = std::make_unique<TDefinitionEcranCylindre>(m_Hote); break;
        case Forme::Cercle: m_Ecran = std::make_unique<TDefinitionEcranCercle>(m_Hote); break;
        case Forme::Trapeze: m_Ecran = std::make_unique<TDefinitionEcranTrapeze>(m_Hote); break;
        case Forme::Triangle: m_Ecran = std::make_unique<TDefinitionEcranTriangle>(m_Hote); break;
        }
        // Index and side are set before show(), so the dialog already knows which screen it is for
        // when it appears.
        m_Ecran->SetIndiceEdition(indice);
        m_Ecran->SetExterieur(exterieur);
        m_Ecran->show();
        // From here the harness finds field and button names in this dialog, until the next call.
        m_Harnais.Piloter(*m_Ecran);
        return *m_Ecran;
    }
    // Fields are named by axis and a number from 1: points[3].z goes into "Z4". Three points leave
    // the fields of a fourth untouched. The text must keep small differences, since 6.000005 has
    // to come back equal in LesReglesDesFormes.
    void Saisir(const Points& points) {
        static constexpr const char* kAxes[] = {"X", "Y", "Z"};
        for (size_t i = 0; i < points.size(); ++i) {
            const double v[] = {points[i].x, points[i].y, points[i].z};
            for (int k = 0; k < 3; ++k)
                m_Harnais.Saisir((std::string(kAxes[k]) + std::to_string(i + 1)).c_str(), FloatToStr(v[k]).c_str());
        }
    }
    // A screen of the project, made without the dialog, with an optical type on each face.
    CPlanEcran* AjouterEcran(Forme forme, const Points& p, CProprieteEclairage* type = nullptr) {
        // Nothing is checked here, so a test can place a screen that the dialog would refuse, such
        // as a circle in an acoustic project. p[3] is read for the trapezoid only; the other
        // shapes need three points.
        std::unique_ptr<CPlanEcran> ecran;
        switch (forme) {
        case Forme::Cylindre: ecran = std::make_unique<CPlanEcranCylindrique>(p[0], p[1], p[2]); break;
        case Forme::Cercle: ecran = std::make_unique<CPlanEcranCirculaire>(p[0], p[1], p[2]); break;
        case Forme::Trapeze: ecran = std::make_unique<CPlanEcranTrapezoidal>(p[0], p[1], p[2], p[3]); break;
        case Forme::Triangle: ecran = std::make_unique<CPlanEcranTriangulaire>(p[0], p[1], p[2]); break;
        }
        // The default null type leaves the faces without one. The loop follows the number of
        // faces, one for the cylinder and two for the other shapes.
        for (int face = 0; face < ecran->GetNbFaces(); ++face) ecran->SetProprieteEclairage(type, face);
        CPlanEcran* brut = ecran.get();
        EXPECT_EQ(m_Projet->AjouterEcran(std::move(ecran)), 1);
        return brut;
    }
    // Null past the last screen, so a missing screen fails a pointer comparison instead of reading
    // out of range. A negative index is not caught.
    CPlanEcran* EcranDuProjet(int i) const { return i < m_Projet->GetNbEcrans() ? m_Projet->GetEcran(i) : nullptr; }
    // Reads the points with the dialog's own function, so they come in the order in which they are
    // typed.
    static Points PointsDe(const CPlanEcran& ecran) { return TDialogueEcran::PointsDe(ecran); }
    // The grid window of the next "Réseau d'écrans", given the x pair and the y pair.
    void Reseau(const char* dx, const char* nx, const char* dy, const char* ny) {
        // Queued before the click, because the grid window is modal and the step must be waiting
        // when it opens. The text pointers are copied and read only then; the callers pass
        // literals, which live long enough.
        Script().AjouterModal([=](QDialog& dialogue) {
            auto* reseau = qobject_cast<TDefinitionReseauEcransSurfaces*>(&dialogue);
            // Another kind of window is cancelled, so no grid is requested and the test's later
            // checks fail.
            if (!reseau) return int(mrCancel);
            // The counts include the screen itself: 4 along x means three copies. Empty text
            // converts to 0, so "" for a spacing means no shift along that axis.
            reseau->NombreX = std::atoi(nx);
            reseau->NombreY = std::atoi(ny);
            reseau->DeltaX = std::atof(dx);
            reseau->DeltaY = std::atof(dy);
            return int(mrOk);
        });
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonReseauEcrans"));
    }

    // Clicks "Type de plans"; an optical plane-type window, when this build shows one, is cancelled.
    bool TypeDePlans() {
        // Tells whether the queued step was used. An entry refused by the dialog opens no window,
        // so the step would stay in the queue and answer a later, unrelated one.
        bool montre = false;
        Script().AjouterModal([&montre](QDialog&) {
            montre = true;
            return int(mrCancel);
        });
        const bool clique = m_Harnais.Cliquer("ButtonTypeDePlan");
        if (!montre) {
            // A dummy dialog uses up the leftover step. This must happen before the return, since
            // the step holds a reference to the local variable montre.
            QDialog aucune;
            Script().MontrerModal(aucune);   // the step no window took
        }
        return clique;
    }

    // The dialog under test, or null. Being a member of the derived class, it is destroyed before
    // the base fixture whose m_Hote it was given.
    std::unique_ptr<TDialogueEcranEclairage> m_Ecran;
};

// Foot of the axis, a point on the rim, top of the axis: radius 1 and height 3. Shifted by dx, it
// covers dx - 1 to dx + 1 along x.
const Points kCylindre = {{0, 0, 0}, {1, 0, 0}, {0, 0, 3}};
// The centre, then two points of the rim at a right angle, both at distance 1. The lowest point of
// the circle just touches the floor at z = 0.
const Points kCercle = {{5, 5, 1}, {6, 5, 1}, {5, 5, 2}};
// Points 1 to 2 and 3 to 4 are the parallel sides, both along x, of lengths 2 and 1.
const Points kTrapeze = {{0, 0, 0}, {2, 0, 0}, {0, 0, 2}, {1, 0, 2}};
const Points kTriangle = {{0, 0, 0}, {2, 0, 0}, {0, 0, 2}};

// The message keys of one shape, so that a single test can run every failure on each. The cylinder
// is not in the table: its keys are checked in its own tests.
struct SMembre {
    const char* nom;
    Forme forme;
    Points points;
    // Keys: conversion, type missing, new outside, new not calculable, changed outside,
    // changed not calculable.
    const char* cles[6];
};
// Copies the point lists above. They are initialised in the order of definition within the file,
// so this table has to stay below them.
const SMembre kMembres[] = {
    {"cercle", Forme::Cercle, kCercle,
     {"MSG_ERR_088", "MSG_ERR_081", "MSG_ERR_082", "MSG_ERR_083", "MSG_ERR_084", "MSG_ERR_085"}},
    {"trapeze", Forme::Trapeze, kTrapeze,
     {"MSG_ERR_114", "MSG_ERR_107", "MSG_ERR_108", "MSG_ERR_109", "MSG_ERR_110", "MSG_ERR_111"}},
    {"triangle", Forme::Triangle, kTriangle,
     {"MSG_ERR_124", "MSG_ERR_117", "MSG_ERR_118", "MSG_ERR_119", "MSG_ERR_120", "MSG_ERR_121"}},
};

// Takes the points by value, so the shared constants stay as they are. Only x moves.
Points Decaler(Points p, double dx) {
    for (CPoint3D& point : p) point.x += dx;
    return p;
}

// --- Cylinder

// Each row is typed in a new dialog and stored through "Type de plans" (no types needed).
TEST_F(EcransEclairageTest, CylindreSesPointsDansLeurOrdre) {
    struct Cas {
        const char* nom;
        Points points;
        const char* cle;   // null: accepted
        bool exterieur = false;
    };
    // Radius 1 at x = 9.5 reaches 10.5, past the wall at 10: an interior screen is refused for
    // leaving the building and an exterior one for touching it. At x = 20 the cylinder starts at
    // 19, clear of the wall.
    const Cas cas[] = {
        {"vertical de rayon 1 et de hauteur 3", kCylindre, nullptr},
        {"rayon a peine oblique: u.v = 0,00006", {{0, 0, 0}, {1, 0, 0.00002}, {0, 0, 3}}, "MSG_ERR_096"},
        {"deux points confondus", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}, "MSG_ERR_095"},
        {"sort du batiment", {{9.5, 0, 0}, {10.5, 0, 0}, {9.5, 0, 3}}, "MSG_ERR_092"},
        {"exterieur touchant le batiment", {{9.5, 0, 0}, {10.5, 0, 0}, {9.5, 0, 3}}, "MSG_ERR_575", true},
        {"exterieur hors du batiment", {{20, 0, 0}, {21, 0, 0}, {20, 0, 3}}, nullptr, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Accepted screens stay in the project from row to row, so the count is compared with its
        // value before the row and the new screen is found at that index.
        const int avant = m_Projet->GetNbEcrans();
        TDialogueEcranEclairage& d = Ecran(Forme::Cylindre, -1, c.exterieur);
        Saisir(c.points);
        ASSERT_TRUE(TypeDePlans());
        EXPECT_EQ(Montres(), c.cle ? Noms{Texte(c.cle)} : Noms{});
        ASSERT_EQ(m_Projet->GetNbEcrans(), avant + (c.cle ? 0 : 1));
        if (!c.cle) {
            const CPlanEcran* ecran = EcranDuProjet(avant);
            EXPECT_EQ(ecran->GetTypeEntite(), TYPE_PLAN_ECRAN_CYLINDRIQUE);
            EXPECT_EQ(PointsDe(*ecran), c.points);
            EXPECT_EQ(ecran->EstExterieur(), c.exterieur);
            EXPECT_EQ(d.LignesTypesDePlans(), Noms{ecran->GetNom() + Texte("LIB_FaceCylindre")});
        }
        d.SetIndiceEdition(-1);   // so that closing asks nothing
    }
    Ecran(Forme::Cylindre);
    Saisir(kCylindre);
    // All other fields are valid, so the text that is not a number is the only cause of the
    // message.
    m_Harnais.Saisir("Z3", "abc");
    ASSERT_TRUE(TypeDePlans());
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_094")});

    // OK wants the optical type in a lighting project.
    TDialogueEcranEclairage& d = Ecran(Forme::Cylindre);
    Saisir(kCylindre);
    // Enabled by hand so that the click reaches the check made by OK itself; for a new screen the
    // button otherwise waits until types have been chosen.
    d.ButtonOK->setEnabled(true);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_091")});
    // Checks that no scripted window or answer is left over, which would mean that an expected
    // question was never asked.
    Script().VerifierScriptEpuise();
}

// OK on an untouched screen must leave the very same object in place. OK on a moved one checks it,
// asks, and puts a new object in the project with the old number and type.
TEST_F(EcransEclairageTest, CylindreExistantSansChangementOuModifie) {
    CProprieteEclairage* o = AjouterOptique();
    CPlanEcran* ecran = AjouterEcran(Forme::Cylindre, kCylindre, o);
    // Kept apart because the object is replaced later, and its number has to be compared after
    // that.
    const int numero = ecran->GetNumeroEntite();
    {
        // Taken before the dialog opens, so that a change made merely by opening it is noticed
        // too.
        const CProjetInchange inchange(*m_Projet);
        TDialogueEcranEclairage& d = Ecran(Forme::Cylindre, 0);
        EXPECT_TRUE(d.ButtonOK->isEnabled());
        EXPECT_EQ(d.HelpContext(), 311);
        EXPECT_FALSE(d.LabelAvant->isVisibleTo(&d));
        EXPECT_EQ(d.X2->text(), VersQ(FloatToStrF(1, ffFixed, 6, 3)));
        EXPECT_EQ(d.ProprietesOptiques(), std::vector<CProprieteEclairage*>{o});
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
        EXPECT_TRUE(d.Accepte());
        EXPECT_EQ(EcranDuProjet(0), ecran) << "nothing rebuilt";
        EXPECT_TRUE(Montres().empty());
        EXPECT_TRUE(inchange.Inchange());
    }
    // Moved out of the building, then moved within it and confirmed.
    TDialogueEcranEclairage& d = Ecran(Forme::Cylindre, 0);
    // The rim now runs from 8.5 to 10.5, past the wall at 10. The key is not the one a new screen
    // gets for the same failure.
    Saisir(Decaler(kCylindre, 9.5));
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_093")});
    // The rim runs from 1 to 3, well inside, so only the confirmation remains. The same dialog is
    // used again, which shows that the refusal left it open.
    Saisir(Decaler(kCylindre, 2));
    Script().AjouterReponse(IDYES);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_QUES_008")});
    EXPECT_TRUE(d.Accepte());
    ASSERT_EQ(m_Projet->GetNbEcrans(), 1);
    EXPECT_EQ(EcranDuProjet(0)->GetNumeroEntite(), numero);
    EXPECT_EQ(EcranDuProjet(0)->GetProprieteEclairage(0), o);
    EXPECT_EQ(PointsDe(*EcranDuProjet(0)), Decaler(kCylindre, 2));
    Script().VerifierScriptEpuise();
}

// An acoustic project may hold a cylinder: its dialog asks for no plane type and the changed
// screen is accepted though it does not count in the calculation.
TEST_F(EcransEclairageTest, CylindreDUnProjetAcoustique) {
    Acoustique();
    AjouterEcran(Forme::Cylindre, kCylindre);
    Ecran(Forme::Cylindre, 0);
    // A plain click instead of TypeDePlans(), whose queued step would accept and hide a window
    // that should not open.
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));   // no plane-type window is scripted
    EXPECT_TRUE(Montres().empty());
    Saisir(Decaler(kCylindre, 1));
    Script().AjouterReponse(IDYES);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_QUES_008")});
    EXPECT_TRUE(m_Ecran->Accepte());
    ASSERT_EQ(m_Projet->GetNbEcrans(), 1);
    EXPECT_EQ(PointsDe(*EcranDuProjet(0)), Decaler(kCylindre, 1));
    EXPECT_FALSE(EcranDuProjet(0)->EstCalculable());
    Script().VerifierScriptEpuise();
}

TEST_F(EcransEclairageTest, ReseauDeCylindres) {
    CProprieteEclairage* o = AjouterOptique();
    // Interior: the copies at x = 6 and 12 (rim to 13) leave the building after the one at 0.
    AjouterEcran(Forme::Cylindre, Decaler(kCylindre, -6), o);
    Ecran(Forme::Cylindre, 0);
    Reseau("6", "4", "", "1");
    // OK in the grid window only records the request; the copies are counted after OK in the
    // dialog itself.
    EXPECT_TRUE(m_Ecran->ReseauDemande);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_542")});
    // Spacing 6 and count 4 give x = -6, 0, 6 and 12. The last would reach 13, past the wall at
    // 10, so the original and two copies remain.
    ASSERT_EQ(m_Projet->GetNbEcrans(), 3);
    for (int i = 1; i < 3; ++i) {
        const CPlanEcran* copie = EcranDuProjet(i);
        EXPECT_EQ(copie->GetTypeEntite(), TYPE_PLAN_ECRAN_CYLINDRIQUE);
        EXPECT_EQ(copie->GetProprieteEclairage(0), o);
        // The original is at index 0: i = 1 gives x = 0 and i = 2 gives x = 6.
        EXPECT_EQ(PointsDe(*copie), Decaler(kCylindre, -6 + 6 * i));
    }

    // Exterior: the copy falling on the building is dropped.
    NouveauProjet(DOMAINE_ECLAIRAGE, ANALYSE_OCTAVE, ECLAIRAGE_ARTIFICIEL);
    Batiment();
    // The earlier type went with the earlier project, so this one needs its own.
    o = AjouterOptique();
    // The rim runs from 14 to 16, outside the wall at 10. The side is set after adding, through
    // the returned pointer.
    AjouterEcran(Forme::Cylindre, Decaler(kCylindre, 15), o)->SetExterieur(true);
    Ecran(Forme::Cylindre, 0);
    // The positions are 15, 0 and -15. The one at 0 stands in the building and is dropped, yet the
    // one at -15 is still made: a refused copy does not end the row.
    Reseau("-15", "3", "", "1");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_576")});
    ASSERT_EQ(m_Projet->GetNbEcrans(), 2);
    EXPECT_EQ(PointsDe(*EcranDuProjet(1)), Decaler(kCylindre, -15));
    EXPECT_TRUE(EcranDuProjet(1)->EstExterieur());
    Script().VerifierScriptEpuise();
}

// While results are loaded the dialogs only show the screen: nothing is stored, replaced or
// asked, also for a dialog opened for a new screen, which has no screen to look up.
TEST_F(EcransEclairageTest, AvecDesResultatsLesDialoguesMontrentSeulement) {
    CProprieteEclairage* o = AjouterOptique();
    AjouterEcran(Forme::Cylindre, kCylindre, o);
    AjouterEcran(Forme::Cercle, kCercle, o);
    AjouterEcran(Forme::Trapeze, kTrapeze, o);
    AjouterEcran(Forme::Triangle, kTriangle, o);
    // Set once the four screens are in the project and before a dialog opens, so that each dialog
    // below opens with results loaded.
    m_Hote.Resultats = true;
    struct Cas {
        const char* nom;
        Forme forme;
        // Whether cancelling deselects the screen: the trapezoid and triangle dialogs do, the
        // cylinder and circle dialogs leave it selected.
        bool deselectionne;
    };
    // The order must match that of the screens added above, since i serves as index both here and
    // in the project.
    const Cas cas[] = {{"cylindre", Forme::Cylindre, false},
                       {"cercle", Forme::Cercle, false},
                       {"trapeze", Forme::Trapeze, true},
                       {"triangle", Forme::Triangle, true}};
    for (int i = 0; i < 4; ++i) {
        const Cas& c = cas[i];
        SCOPED_TRACE(c.nom);
        CPlanEcran* ecran = EcranDuProjet(i);
        const CProjetInchange inchange(*m_Projet);
        TDialogueEcranEclairage& d = Ecran(c.forme, i);
        EXPECT_FALSE(d.ButtonOK->isEnabled());
        EXPECT_FALSE(d.ButtonReseauEcrans->isEnabled());
        // An edit that would normally count as a change; cancelling must drop it without a
        // question.
        m_Harnais.Saisir("X1", "-3");
        ecran->Selectionner(-1);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonAnnuler"));
        EXPECT_TRUE(Montres().empty());
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(EcranDuProjet(i), ecran);
        EXPECT_EQ(ecran->EstSelectionne(), !c.deselectionne);
        // Clears the selection made above, whichever way the dialog left it, before the project is
        // compared with its first state.
        ecran->Deselectionner(-1);
        EXPECT_TRUE(inchange.Inchange());

        // A new screen: "Type de plans", OK and closing find no screen and store none.
        TDialogueEcranEclairage& nouveau = Ecran(c.forme);
        // The points only fill the fields, so the circle can borrow the triangle's: nothing typed
        // here may reach the project.
        Saisir(c.forme == Forme::Cylindre ? kCylindre : c.forme == Forme::Trapeze ? kTrapeze : kTriangle);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
        // The handler is called directly, so that its own guard is tested whatever the state of
        // the button.
        nouveau.ButtonOKClick();
        EXPECT_EQ(nouveau.IndiceEdition(), -1);
        // Closing is part of the test: the dialog is destroyed before the messages are read, so a
        // question asked on the way out would be seen.
        m_Ecran.reset();
        EXPECT_TRUE(Montres().empty());
        EXPECT_TRUE(inchange.Inchange());
    }
    Script().VerifierScriptEpuise();
}

// --- Circle, trapezoid and triangle

TEST_F(EcransEclairageTest, CercleDeVingtSommets) {
    TDialogueEcranEclairage& d = Ecran(Forme::Cercle);
    EXPECT_EQ(d.HelpContext(), 310);
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(d).empty());
    Saisir(kCercle);
    ASSERT_TRUE(TypeDePlans());
    EXPECT_TRUE(Montres().empty());
    ASSERT_EQ(m_Projet->GetNbEcrans(), 1);
    const CPlanEcran* ecran = EcranDuProjet(0);
    EXPECT_EQ(ecran->GetTypeEntite(), TYPE_PLAN_ECRAN_CIRCULAIRE);
    ASSERT_EQ(ecran->GetNbSommets(), 20);
    CPoint3D sommet;
    // The vertices start at the second point typed. A quarter turn is 5 of the 20 steps, so vertex
    // 5 falls on the third point.
    ecran->GetSommet(0, sommet);
    EXPECT_EQ(sommet, kCercle[1]);
    ecran->GetSommet(5, sommet);
    EXPECT_EQ(sommet, kCercle[2]);
    // Added without types; the plane-type window gets the two faces.
    EXPECT_EQ(ecran->GetProprieteEclairage(0), nullptr);
    EXPECT_EQ(d.LignesTypesDePlans(),
              (Noms{"plec1 : " + Texte("LIB_FaceAvant"), "plec1 : " + Texte("LIB_FaceArriere")}));
    // The plane-type window was cancelled, so there are still no types and OK stays off.
    EXPECT_FALSE(d.ButtonOK->isEnabled());

    // Abandon: No keeps it, Yes removes it.
    Script().AjouterReponse(IDNO);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAnnuler"));
    EXPECT_EQ(m_Projet->GetNbEcrans(), 1);
    Script().AjouterReponse(IDYES);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAnnuler"));
    // The list is read once for both clicks, hence the same question twice.
    EXPECT_EQ(Montres(), (Noms{Texte("MSG_QUES_009"), Texte("MSG_QUES_009")}));
    EXPECT_EQ(m_Projet->GetNbEcrans(), 0);
    Script().VerifierScriptEpuise();
}

// Each row is typed in a new dialog and stored through "Type de plans".
TEST_F(EcransEclairageTest, LesReglesDesFormes) {
    struct Cas {
        const char* nom;
        Forme forme;
        Points points;
        const char* cle;   // null: accepted
    };
    // Radii 0.00002 apart are refused and 0.000005 apart accepted. In the row without a right
    // angle the second radius is (0.6, 0, 0.8), of length 1. In the "somme nulle" row the sides
    // are (1, 0, 0) and (0, 1, 1); their cross product (0, -1, 1) adds up to 0, so a test on the
    // sum of its components would wrongly find them parallel. The flat triangle has its three
    // points on one line.
    const Cas cas[] = {
        {"rayons 1 et 1,00002", Forme::Cercle, {{5, 5, 1}, {6, 5, 1}, {5, 5, 2.00002}}, "MSG_ERR_090"},
        {"rayons 1,000005 et 1", Forme::Cercle, {{5, 5, 1}, {6.000005, 5, 1}, {5, 5, 2}}, nullptr},
        // Radii equal enough, but the circle touches the floor: the longer vertical radius puts
        // its lowest vertex at z = -0,000005, below the floor.
        {"rayon vertical 1,000005 au ras du sol", Forme::Cercle, {{5, 5, 1}, {6, 5, 1}, {5, 5, 2.000005}},
         "MSG_ERR_082"},
        {"rayons egaux sans angle droit", Forme::Cercle, {{5, 5, 1}, {6, 5, 1}, {5.6, 5, 1.8}}, nullptr},
        {"centre sur le bord", Forme::Cercle, {{5, 5, 1}, {5, 5, 1}, {5, 5, 2}}, "MSG_ERR_089"},
        {"trapeze aux cotes paralleles", Forme::Trapeze, kTrapeze, nullptr},
        {"cotes non paralleles de somme nulle", Forme::Trapeze, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 2, 1}},
         "MSG_ERR_116"},
        {"cotes non paralleles", Forme::Trapeze, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 2, 0}}, "MSG_ERR_116"},
        {"points 2 et 4 confondus", Forme::Trapeze, {{0, 0, 0}, {2, 0, 0}, {0, 0, 2}, {2, 0, 0}}, "MSG_ERR_115"},
        {"triangle", Forme::Triangle, kTriangle, nullptr},
        {"triangle aplati", Forme::Triangle, {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}}, "MSG_ERR_125"},
        {"sommets confondus", Forme::Triangle, {{0, 0, 0}, {1, 0, 1}, {1, 0, 1}}, "MSG_ERR_125"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const int avant = m_Projet->GetNbEcrans();
        TDialogueEcranEclairage& d = Ecran(c.forme);
        Saisir(c.points);
        ASSERT_TRUE(TypeDePlans());
        EXPECT_EQ(Montres(), c.cle ? Noms{Texte(c.cle)} : Noms{});
        ASSERT_EQ(m_Projet->GetNbEcrans(), avant + (c.cle ? 0 : 1));
        // An exact comparison: the radius of 1.000005 must be stored as typed, not evened out to
        // match the other.
        if (!c.cle) { EXPECT_EQ(PointsDe(*EcranDuProjet(avant)), c.points); }
        d.SetIndiceEdition(-1);
    }
    Script().VerifierScriptEpuise();
}

// Every member shows its own key for each failure, in both domains.
TEST_F(EcransEclairageTest, LesClesDeChaqueMembre) {
    for (const SMembre& m : kMembres) {
        SCOPED_TRACE(m.nom);
        Eclairage();
        // One attempt in its own dialog: -1 for a new screen, 0 for the existing one. Exactly one
        // message is expected. OK is enabled by hand because the attempt on the missing type has
        // to reach its check.
        auto essai = [&](int indice, const Points& points, const char* bouton, const char* cle) {
            TDialogueEcranEclairage& d = Ecran(m.forme, indice);
            Saisir(points);
            d.ButtonOK->setEnabled(true);
            ASSERT_TRUE(m_Harnais.Cliquer(bouton));
            EXPECT_EQ(Montres(), Noms{Texte(cle)});
            m_Ecran.reset();
        };
        Ecran(m.forme);
        Saisir(m.points);
        // An empty field cannot be converted to a number, which gives the first key.
        m_Ecran->Y2->clear();
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
        EXPECT_EQ(Montres(), Noms{Texte(m.cles[0])});
        essai(-1, m.points, "ButtonOK", m.cles[1]);
        // Shifted by 9, each shape goes past the wall at 10: the circle reaches 15, the trapezoid
        // and triangle 11.
        essai(-1, Decaler(m.points, 9), "ButtonTypeDePlan", m.cles[2]);
        AjouterEcran(m.forme, m.points, AjouterOptique());
        essai(0, Decaler(m.points, 9), "ButtonTypeDePlan", m.cles[4]);
        // Neither the refused new screens nor the refused change added anything.
        EXPECT_EQ(m_Projet->GetNbEcrans(), 1);

        // An acoustic project: inside the building, but not calculable.
        Acoustique();
        essai(-1, m.points, "ButtonTypeDePlan", m.cles[3]);
        // Added directly, since the dialog has just refused the same screen as new.
        AjouterEcran(m.forme, m.points);
        // A shift of 1 stays inside the building, so the refusal can only come from the screen not
        // being calculable.
        essai(0, Decaler(m.points, 1), "ButtonTypeDePlan", m.cles[5]);
        EXPECT_EQ(PointsDe(*EcranDuProjet(0)), m.points);
    }
    Script().VerifierScriptEpuise();
}

TEST_F(EcransEclairageTest, NouvelEcranPartDuPointSaisi) {
    // Must be set before the dialog opens: it fills the first point, and the other fields stay
    // empty.
    m_Hote.Point = {1.5, 0, 0.25};
    TDialogueEcranEclairage& d = Ecran(Forme::Trapeze);
    EXPECT_EQ(d.HelpContext(), 308);
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(d).empty());
    EXPECT_EQ(d.X1->text(), VersQ(FloatToStrF(1.5, ffFixed, 6, 3)));
    EXPECT_EQ(d.Y1->text(), VersQ(FloatToStrF(0, ffFixed, 6, 3)));
    EXPECT_EQ(d.Z1->text(), VersQ(FloatToStrF(0.25, ffFixed, 6, 3)));
    for (QLineEdit* champ : {d.X2, d.Y2, d.Z2, d.X3, d.Y3, d.Z3, d.X4, d.Y4, d.Z4}) EXPECT_TRUE(champ->text().isEmpty());
    EXPECT_FALSE(d.ButtonOK->isEnabled());
    EXPECT_TRUE(d.ButtonReseauEcrans->isEnabled());
    // Points 2 to 4 are still empty, so the click ends in the trapezoid's conversion message.
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_114")});
}

TEST_F(EcransEclairageTest, EditerUnEcranDeLaFamille) {
    CProprieteEclairage* o = AjouterOptique();
    // Takes index 0, so that the trapezoid edited below is at 1 and a dialog that ignored its
    // index would be noticed.
    AjouterEcran(Forme::Triangle, Decaler(kTriangle, -6), o);
    CPlanEcran* ecran = AjouterEcran(Forme::Trapeze, kTrapeze, o);
    const int numero = ecran->GetNumeroEntite();

    // Unchanged: no question, nothing rebuilt, and the grid asked for is made.
    TDialogueEcranEclairage& d = Ecran(Forme::Trapeze, 1);
    EXPECT_EQ(d.X4->text(), VersQ(FloatToStrF(1, ffFixed, 6, 3)));
    EXPECT_EQ(d.ProprietesOptiques(), (std::vector<CProprieteEclairage*>{o, o}));
    // Spacing 3 and count 2 make one copy, 3 further along x.
    Reseau("3", "2", "", "1");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_TRUE(Montres().empty());
    EXPECT_EQ(EcranDuProjet(1), ecran);
    ASSERT_EQ(m_Projet->GetNbEcrans(), 3);
    EXPECT_EQ(PointsDe(*EcranDuProjet(2)), Decaler(kTrapeze, 3));
    EXPECT_EQ(EcranDuProjet(2)->GetProprieteEclairage(1), o);
    // Removes the copy, so that the later count of 2 covers only the triangle and the trapezoid.
    m_Projet->SupprimerEcran(2);

    // A changed coordinate: the question; No keeps the old screen, Yes replaces it.
    Ecran(Forme::Trapeze, 1);
    // Both upper points move together; changing one alone would leave the sides no longer parallel
    // and the shape refused.
    m_Harnais.Saisir("Z3", "3");
    m_Harnais.Saisir("Z4", "3");
    Script().AjouterReponse(IDNO);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_QUES_008")});
    EXPECT_TRUE(m_Ecran->isVisible());
    EXPECT_EQ(EcranDuProjet(1), ecran);

    // "Type de plans" replaces it at once, without the question and without types.
    ASSERT_TRUE(TypeDePlans());
    EXPECT_TRUE(Montres().empty());
    CPlanEcran* remplace = EcranDuProjet(1);
    ASSERT_NE(remplace, ecran);
    EXPECT_EQ(remplace->GetNumeroEntite(), numero);
    EXPECT_EQ(remplace->GetProprieteEclairage(0), nullptr);

    // OK finds its types different and asks again.
    Script().AjouterReponse(IDYES);
    // The stored replacement has no types, while the dialog still holds those it read on opening.
    // That difference brings the question, and Yes stores the dialog's types again.
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_QUES_008")});
    EXPECT_TRUE(m_Ecran->Accepte());
    ASSERT_EQ(m_Projet->GetNbEcrans(), 2);
    EXPECT_EQ(EcranDuProjet(1)->GetNumeroEntite(), numero);
    EXPECT_EQ(EcranDuProjet(1)->GetProprieteEclairage(0), o);
    EXPECT_EQ(PointsDe(*EcranDuProjet(1))[3], (CPoint3D{1, 0, 3}));
    EXPECT_FALSE(EcranDuProjet(1)->EstSelectionne());

    // Abandoning an edit puts the backup copy back under its number.
    Ecran(Forme::Trapeze, 1);
    m_Harnais.Saisir("Z4", "2.5");
    m_Harnais.Saisir("Z3", "2.5");
    ASSERT_TRUE(TypeDePlans());
    Script().AjouterReponse(IDYES);
    // The screen with z = 2.5 is already in the project, so Yes has to undo a replacement. The
    // check below finds z = 3, the height before this edit, together with its number and type.
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAnnuler"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_QUES_009")});
    EXPECT_EQ(EcranDuProjet(1)->GetNumeroEntite(), numero);
    EXPECT_EQ(PointsDe(*EcranDuProjet(1))[3], (CPoint3D{1, 0, 3}));
    EXPECT_EQ(EcranDuProjet(1)->GetProprieteEclairage(0), o);
    Script().VerifierScriptEpuise();
}

// --- The screen chooser

TEST_F(EcransEclairageTest, LeChoixDUnProjetDEclairageOffreLesCinqFormes) {
    struct Cas {
        const char* nom;
        // The handler of the choice is called directly instead of clicking the radio button.
        void (TDefinitionArchitectureEcran::*clic)();
        const char* classe;
    };
    const Cas cas[] = {
        {"trapeze", &TDefinitionArchitectureEcran::TrapezeClick, "TDefinitionEcranTrapeze"},
        {"cercle", &TDefinitionArchitectureEcran::CercleClick, "TDefinitionEcranCercle"},
        {"triangle", &TDefinitionArchitectureEcran::TriangleClick, "TDefinitionEcranTriangle"},
        {"cylindre", &TDefinitionArchitectureEcran::CylindreClick, "TDefinitionEcranCylindre"},
        {"rectangle", &TDefinitionArchitectureEcran::RectangleClick, "TDefinitionEcranRectangle"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TDefinitionArchitectureEcran choix(m_Hote);
        choix.SetExterieur(true);
        choix.show();
        for (QRadioButton* forme : {choix.Rectangle, choix.Trapeze, choix.Triangle, choix.Cercle, choix.Cylindre})
            EXPECT_TRUE(forme->isEnabled());
        (choix.*c.clic)();
        std::string classe;
        bool exterieur = false;
        // Differs from the -1 of a new screen, so the check below cannot pass unless the window
        // really was a screen dialog.
        int indice = -9;
        Script().AjouterModal([&](QDialog& dialogue) {
            // The class name identifies the exact dialog opened, where a cast to the common base
            // would accept any of them.
            classe = dialogue.metaObject()->className();
            if (auto* ecran = qobject_cast<TDialogueEcran*>(&dialogue)) {
                exterieur = ecran->Exterieur();
                indice = ecran->IndiceEdition();
            }
            // The chooser passes this on: it must itself end with mrOk.
            return int(mrOk);
        });
        choix.ButtonOK->click();
        EXPECT_EQ(classe, c.classe);
        EXPECT_TRUE(exterieur);
        EXPECT_EQ(indice, -1);
        EXPECT_EQ(choix.result(), mrOk);
    }
    // An acoustic project offers the rectangle only.
    Acoustique();
    TDefinitionArchitectureEcran choix(m_Hote);
    // Called before show(), which must still come up with the rectangle checked.
    choix.CylindreClick();
    choix.show();
    EXPECT_TRUE(choix.Rectangle->isChecked());
    for (QRadioButton* forme : {choix.Trapeze, choix.Triangle, choix.Cercle, choix.Cylindre})
        EXPECT_FALSE(forme->isEnabled());
    Script().VerifierScriptEpuise();
}

// "Type de plans" hands the optical window the faces of the stored screen; its OK enables the
// dialog's, and OK then keeps the types chosen.
TEST_F(EcransEclairageTest, LaFenetreOptiqueRecoitLesFacesDeLEcran) {
    CProprieteEclairage* o = AjouterOptique();
    struct Cas {
        const char* nom;
        Forme forme;
        Points points;
        // Only whether the list is empty matters: empty means the single face of the cylinder,
        // otherwise there are two.
        std::vector<const char*> faces;   // after "name"
    };
    const std::string avant = " : " + Texte("LIB_FaceAvant"), arriere = " : " + Texte("LIB_FaceArriere");
    const Cas cas[] = {
        {"cylindre", Forme::Cylindre, kCylindre, {}},
        {"cercle", Forme::Cercle, kCercle, {"avant", "arriere"}},
        {"trapeze", Forme::Trapeze, kTrapeze, {"avant", "arriere"}},
        {"triangle", Forme::Triangle, kTriangle, {"avant", "arriere"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The screens of earlier rows stay, so this is where the new one will be. The trapezoid
        // lands at 2, the index used again at the end.
        const int indice = m_Projet->GetNbEcrans();
        TDialogueEcranEclairage& d = Ecran(c.forme);
        // Shifted by -8, every shape stays inside: the cylinder reaches furthest, to x = -9.
        Saisir(Decaler(c.points, -8));
        SRecuOptique recu;
        const size_t faces = c.faces.empty() ? 1 : 2;
        // Queues the answer to the optical window: it chooses o for each face and records in recu
        // what the window was given. It is a step of its own, so the click below is a plain one.
        TypesOptiques(Script(), recu, std::vector<CProprieteEclairage*>(faces, o));
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
        ASSERT_TRUE(recu.Montre);
        const std::string nom = EcranDuProjet(indice)->GetNom();
        EXPECT_EQ(recu.Lignes, c.faces.empty() ? Noms{nom + Texte("LIB_FaceCylindre")}
                                               : (Noms{nom + avant, nom + arriere}));
        EXPECT_EQ(recu.Mode, TDefinitionProprietesOptique::kChoix);
        EXPECT_TRUE(recu.ParDialogue);
        EXPECT_TRUE(recu.OkActif);
        // The screen has just been stored without types, so the window receives one null per face.
        EXPECT_EQ(recu.Proprietes, std::vector<CProprieteEclairage*>(faces, nullptr));
        EXPECT_TRUE(d.ButtonOK->isEnabled());
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
        // Giving types to a screen that is still new is not a change to confirm, so OK asks
        // nothing.
        EXPECT_TRUE(Montres().empty());
        EXPECT_TRUE(d.Accepte());
        ASSERT_EQ(m_Projet->GetNbEcrans(), indice + 1);
        EXPECT_EQ(d.ProprietesOptiques(), std::vector<CProprieteEclairage*>(faces, o));
        for (size_t face = 0; face < faces; ++face)
            EXPECT_EQ(EcranDuProjet(indice)->GetProprieteEclairage(static_cast<int>(face)), o);
    }

    // With results loaded the dialog only shows the types.
    m_Hote.Resultats = true;
    {
        const CProjetInchange inchange(*m_Projet);
        TDialogueEcranEclairage& d = Ecran(Forme::Trapeze, 2);
        SRecuOptique recu;
        // No types are chosen and the window is cancelled; only what it was given is checked.
        TypesOptiques(Script(), recu, {}, mrCancel);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
        EXPECT_TRUE(recu.Montre);
        EXPECT_EQ(recu.Proprietes, (std::vector<CProprieteEclairage*>{o, o}));
        EXPECT_FALSE(d.ButtonOK->isEnabled());
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonAnnuler"));
        EXPECT_TRUE(inchange.Inchange());
    }
    m_Hote.Resultats = false;
    Script().VerifierScriptEpuise();
}

TEST_F(EcransEclairageTest, Capture_Lisible) {
    TDialogueEcranEclairage& d = Ecran(Forme::Trapeze);
    Saisir(kTrapeze);
    // Sized to its content first, so that texts are checked for being cut at the dialog's natural
    // size.
    d.adjustSize();
    EXPECT_TRUE(CHarnaisFenetre::TextesCoupes(d).empty());
    EXPECT_FALSE(CHarnaisFenetre::Capturer(d, "EcranTrapeze").empty());
    // Destroys the trapezoid dialog, so d must not be used after this line.
    TDialogueEcranEclairage& c = Ecran(Forme::Cylindre);
    c.adjustSize();
    EXPECT_FALSE(CHarnaisFenetre::Capturer(c, "EcranCylindre").empty());
}

}  // namespace
