// The rectangular screen dialog, driven offscreen on the test host with the services scripted, in a
// project whose building stands around the origin (10 x 10 x 4, from -5 to 5 along x and y): the
// fields of a new and of an existing screen, the checks in their order, the plane types, the
// replacement of an existing screen, the abandon that puts the project back, the grid of copies,
// the edge picker, and the screen chooser.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <string>
#include <vector>

#include "core/CLangue.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "support/ModeleTest.h"
#include "ui/architecture/TDefinitionArchitectureEcran.h"
#include "ui/architecture/TDefinitionEcranRectangle.h"
#include "ui/architecture/TDefinitionReseauEcransSurfaces.h"
#include "ui/architecture/TSelectionAreteEcran.h"
#include "ui/commun/ModeVue.h"
#include "DialoguesArchitecture.h"

namespace {

// The three corners a test types into the dialog. p1 is the corner shared by both sides: the
// screen runs from p1 to p2 and from p1 to p3, and the right-angle check is the scalar product of
// those two vectors.
struct SPoints {
    CPoint3D p1, p2, p3;
};

// Drives one screen dialog at a time. Ecran() opens it, Points() fills its nine coordinates, and
// the modal windows it will open are answered by a script queued before the click that opens them.
// m_Recu keeps what the scripted plane-type window was given. The dialog may add, replace or
// remove screens in the project, so tests read a screen again through EcranDuProjet() after such a
// step.
class EcranRectangulaireTest : public LocalAutourOrigineTest {
protected:
    // The dialog for a new screen (-1) or the screen at `indice`, shown offscreen.
    TDefinitionEcranRectangle& Ecran(int indice = -1, bool exterieur = false) {
        // Assigning here destroys the dialog of an earlier call, so a reference returned by that
        // call must not be used any more.
        m_Ecran = std::make_unique<TDefinitionEcranRectangle>(m_Hote);
        // The edited position and the side go in before show(), because the show step fills the
        // fields from them.
        m_Ecran->SetIndiceEdition(indice);
        m_Ecran->SetExterieur(exterieur);
        m_Ecran->show();
        // From here the harness looks up field and button names in this dialog. A nested window
        // that takes the harness over has to give it back.
        m_Harnais.Piloter(*m_Ecran);
        return *m_Ecran;
    }
    void Points(const SPoints& p) {
        // Row i names the fields of point i + 1, and column k follows the order x, y, z of the
        // values built in the loop.
        const char* noms[3][3] = {{"X1", "Y1", "Z1"}, {"X2", "Y2", "Z2"}, {"X3", "Y3", "Z3"}};
        const CPoint3D* points[] = {&p.p1, &p.p2, &p.p3};
        for (int i = 0; i < 3; ++i) {
            const double v[] = {points[i]->x, points[i]->y, points[i]->z};
            // The text carries the number unrounded: 0.0009 must not become 0.001, since the
            // right-angle check accepts the first and refuses the second.
            for (int k = 0; k < 3; ++k) m_Harnais.Saisir(noms[i][k], FloatToStr(v[k]).c_str());
        }
    }
    // A screen of the project, made without the dialog, with its types.
    CPlanEcranRectangulaire* AjouterEcran(const SPoints& p, CProprieteAcoustique* type = nullptr) {
        // Built with the same acoustic type on both faces; the default null leaves the screen
        // without types.
        auto ecran = std::make_unique<CPlanEcranRectangulaire>(p.p1, p.p2, p.p3);
        ecran->SetProprieteAcoustique(type, 0);
        ecran->SetProprieteAcoustique(type, 1);
        // The raw pointer is taken before the move. The project owns the screen afterwards, so the
        // pointer holds only until the dialog replaces or removes that screen.
        CPlanEcranRectangulaire* brut = ecran.get();
        EXPECT_EQ(m_Projet->AjouterEcran(std::move(ecran)), 1);
        return brut;
    }
    // Null when the project has no screen at that position or when it is not rectangular, so a
    // failed lookup can be asserted on. A negative position is not checked.
    CPlanEcranRectangulaire* EcranDuProjet(int i) const {
        return i < m_Projet->GetNbEcrans() ? dynamic_cast<CPlanEcranRectangulaire*>(m_Projet->GetEcran(i)) : nullptr;
    }
    // Types chosen and accepted in the next plane-type window.
    void Types(std::vector<CProprieteAcoustique*> choix) { TypesDePlans(m_Recu, std::move(choix)); }
    // Collects the three output parameters in a vector, so that a single comparison covers the
    // whole position.
    static std::vector<CPoint3D> PointsDe(const CPlanEcran& ecran) {
        CPoint3D p[3];
        ecran.GetPoint1(p[0]);
        ecran.GetPoint2(p[1]);
        ecran.GetPoint3(p[2]);
        return {p[0], p[1], p[2]};
    }

    // Stands on the floor, 4 long along x and 3 high, which fits the building (x up to 5, height
    // 4). The scalar product of its sides, (4, 0, 0) and (0, 0, 3), is 0.
    static constexpr SPoints kVertical = {{0, 0, 0}, {4, 0, 0}, {0, 0, 3}};
    std::unique_ptr<TDefinitionEcranRectangle> m_Ecran;
    SRecu m_Recu;
};

// Follows a new screen through two visits to the plane-type window, one cancelled and one
// accepted, then OK. The first visit already stores the screen; the types reach it only at OK.
TEST_F(EcranRectangulaireTest, NouvelEcranOKAttendLesTypes) {
    CProprieteAcoustique* p = AjouterPropriete("p");
    CProprieteAcoustique* q = AjouterPropriete("q");
    // The point picked in the view becomes the first corner, so it must be set before the dialog
    // is shown.
    m_Hote.Point = {1.5, 0, 0.25};
    TDefinitionEcranRectangle& d = Ecran();
    EXPECT_EQ(d.HelpContext(), kAideDefinitionEcranRectangle);
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(d).empty());
    // The fields show three decimals, so the expected text comes from the same fixed format
    // instead of a literal that would depend on the decimal separator.
    EXPECT_EQ(d.X1->text(), VersQ(FloatToStrF(1.5, ffFixed, 6, 3)));
    EXPECT_EQ(d.Y1->text(), VersQ(FloatToStrF(0, ffFixed, 6, 3)));
    EXPECT_EQ(d.Z1->text(), VersQ(FloatToStrF(0.25, ffFixed, 6, 3)));
    for (QLineEdit* champ : {d.X2, d.Y2, d.Z2, d.X3, d.Y3, d.Z3}) EXPECT_TRUE(champ->text().isEmpty());
    EXPECT_FALSE(d.ButtonOK->isEnabled());
    EXPECT_TRUE(d.ButtonAretesDiffractantes->isVisibleTo(&d));

    // The plane-type window closed without OK: the screen is stored, OK stays disabled.
    Points(kVertical);
    TypesDePlans(m_Recu, {p, q}, mrCancel);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
    // The window receives one line per face, front then back, both under the name the screen was
    // given when it was stored.
    EXPECT_EQ(m_Recu.Lignes, (Noms{"pler1 : " + Texte("LIB_FaceAvant"), "pler1 : " + Texte("LIB_FaceArriere")}));
    EXPECT_EQ(m_Recu.Proprietes, (std::vector<CProprieteAcoustique*>{nullptr, nullptr}));
    EXPECT_EQ(m_Recu.TransmissionPossible, (std::vector<bool>{true, true}));
    EXPECT_EQ(m_Recu.Mode, kChoixPropriete);
    EXPECT_FALSE(d.ButtonOK->isEnabled());
    ASSERT_EQ(m_Projet->GetNbEcrans(), 1);
    // The dialog has moved from "new" (-1) to position 0. This makes the next build replace the
    // stored screen instead of adding a second one.
    EXPECT_EQ(d.IndiceEdition(), 0);
    EXPECT_EQ(m_Hote.Compte("SetModeVues " + std::to_string(MODE_NORMAL)), 1) << "the placing mode ends";

    Types({p, q});
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
    EXPECT_TRUE(d.ButtonOK->isEnabled());
    EXPECT_EQ(EcranDuProjet(0)->GetProprieteAcoustique(0), nullptr) << "types wait for OK";

    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_TRUE(d.Accepte());
    EXPECT_FALSE(d.isVisible());
    ASSERT_EQ(m_Projet->GetNbEcrans(), 1) << "the second build replaced the first";
    CPlanEcranRectangulaire* ecran = EcranDuProjet(0);
    EXPECT_EQ(ecran->GetNom(), "pler1");
    // p and q differ, so a swap of the two faces would show here.
    EXPECT_EQ(ecran->GetProprieteAcoustique(0), p);
    EXPECT_EQ(ecran->GetProprieteAcoustique(1), q);
    EXPECT_EQ(PointsDe(*ecran), (std::vector<CPoint3D>{kVertical.p1, kVertical.p2, kVertical.p3}));
    EXPECT_FALSE(ecran->EstSelectionne());
    EXPECT_FALSE(ecran->EstExterieur());
    EXPECT_TRUE(Montres().empty());
    // Fails if a scripted answer was left unused, that is, if an expected window or question did
    // not come up.
    Script().VerifierScriptEpuise();
}

// Each row is typed in a new dialog and stored through "Type de plans" (no types needed).
TEST_F(EcranRectangulaireTest, LesPointsSontRefusesDansLeurOrdre) {
    struct Cas {
        const char* nom;
        SPoints points;
        const char* cle;   // null: accepted
        bool exterieur = false;
    };
    // Worked values: (2, 2, 0) and (-1, 1, 1) give -2 + 2 + 0 = 0, a right angle, yet neither side
    // follows an axis, hence 099. With points 2 and 3 both at (1, 0, 1) the product is 2, but 105
    // is expected, so equal points are tested before the angle. The building ends at x = 5: a
    // screen from 4 to 6 is refused inside (098) and outside (575), while one from 6 to 8 is
    // accepted outside.
    const Cas cas[] = {
        {"vertical le long de x et z", kVertical, nullptr},
        {"oblique, un cote le long de z", {{0, 0, 0}, {2, 2, 0}, {0, 0, 3}}, nullptr},
        {"angle droit sans cote le long d'un axe", {{0, 0, 0}, {2, 2, 0}, {-1, 1, 1}}, "MSG_ERR_099"},
        {"produit scalaire 0,0009", {{0, 0, 0}, {1, 0, 0}, {0.0009, 0, 1}}, nullptr},
        {"produit scalaire 0,001", {{0, 0, 0}, {1, 0, 0}, {0.001, 0, 1}}, "MSG_ERR_106"},
        {"point 2 egal au point 3", {{0, 0, 0}, {1, 0, 1}, {1, 0, 1}}, "MSG_ERR_105"},
        {"point 1 egal au point 2", {{1, 1, 1}, {1, 1, 1}, {1, 0, 1}}, "MSG_ERR_105"},
        {"sort du batiment", {{4, 0, 0}, {6, 0, 0}, {4, 0, 1}}, "MSG_ERR_098"},
        {"exterieur touchant le batiment", {{4, 0, 0}, {6, 0, 0}, {4, 0, 1}}, "MSG_ERR_575", true},
        {"exterieur hors du batiment", {{6, 0, 0}, {8, 0, 0}, {6, 0, 1}}, nullptr, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Accepted rows leave their screen in the project, so each row compares with the count it
        // started from.
        const int avant = m_Projet->GetNbEcrans();
        TDefinitionEcranRectangle& d = Ecran(-1, c.exterieur);
        Points(c.points);
        // Only an accepted row opens the plane-type window. An answer queued for a refused row
        // would stay in the script and be taken by a later row.
        if (!c.cle) TypesDePlans(m_Recu, {nullptr, nullptr}, mrCancel);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
        EXPECT_EQ(Montres(), c.cle ? Noms{Texte(c.cle)} : Noms{});
        EXPECT_EQ(m_Projet->GetNbEcrans(), avant + (c.cle ? 0 : 1));
        if (!c.cle) { EXPECT_EQ(EcranDuProjet(avant)->EstExterieur(), c.exterieur); }
        // A refused row leaves the dialog on a new screen; an accepted one moves it to the
        // position just added, which equals the former count.
        EXPECT_EQ(d.IndiceEdition(), c.cle ? -1 : avant);
        d.SetIndiceEdition(-1);   // so that closing asks nothing
    }
    // A coordinate that is not a number.
    Ecran();
    Points(kVertical);
    // Only Y2 is spoilt, the other eight fields being valid. No window is scripted because the
    // refusal comes before the plane-type window.
    m_Harnais.Saisir("Y2", "abc");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_104")});
    Script().VerifierScriptEpuise();
}

// Uses the points that an acoustic project refuses with 099: in a lighting project the right angle
// is enough, with no side along an axis.
TEST_F(EcranRectangulaireTest, UnProjetDEclairageAccepteToutAngleDroit) {
    Eclairage();
    TDefinitionEcranRectangle& d = Ecran();
    EXPECT_FALSE(d.ButtonAretesDiffractantes->isVisibleTo(&d));
    Points({{0, 0, 0}, {2, 2, 0}, {-1, 1, 1}});
    // "Type de plans" opens the optical window; cancelled, it leaves the screen without types.
    bool optique = false;
    Script().AjouterModal([&optique](QDialog& dialogue) {
        // The name is recorded and checked after the click, so the test tells the optical window
        // from the acoustic one.
        optique = dialogue.objectName() == QStringLiteral("DefinitionProprietesOptique");
        return int(mrCancel);
    });
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
    EXPECT_TRUE(optique);
    EXPECT_TRUE(Montres().empty());
    EXPECT_EQ(m_Projet->GetNbEcrans(), 1);
    // OK wants the optical types of both faces.
    d.ButtonOK->setEnabled(true);
    // OK was enabled by hand just above so that the click reaches the handler, whose own check on
    // the types is what this step tests.
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_097")});
    d.SetIndiceEdition(-1);
}

// OK on untouched fields must close the dialog without a rebuild and without the replacement
// question.
TEST_F(EcranRectangulaireTest, UnEcranExistantSansChangementNeChangeRien) {
    CProprieteAcoustique* p = AjouterPropriete("p");
    CPlanEcranRectangulaire* ecran = AjouterEcran(kVertical, p);
    // Transmission on face 1 alone and diffraction on edge 2 alone: uneven values, so an index
    // mixed up while loading the dialog would show.
    ecran->SetTransmissionFace(1, true);
    ecran->SetDiffraction(true);
    ecran->SetAreteDiffractante(2, true);
    // Taken once the screen is fully set up and before the dialog opens, so that opening, showing
    // and closing are all covered by the comparison at the end.
    const CProjetInchange inchange(*m_Projet);
    TDefinitionEcranRectangle& d = Ecran(0);
    EXPECT_TRUE(d.ButtonOK->isEnabled());
    EXPECT_EQ(d.X2->text(), VersQ(FloatToStrF(4, ffFixed, 6, 3)));
    EXPECT_EQ(d.ProprietesAcoustiques(), (std::vector<CProprieteAcoustique*>{p, p}));
    EXPECT_EQ(d.TransmissionFaces(), (std::vector<bool>{false, true}));
    EXPECT_TRUE(d.Diffraction());
    EXPECT_EQ(d.AretesDiffractantes(), (std::array<bool, 4>{false, false, true, false}));
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_TRUE(d.Accepte());
    // The same address proves that the screen object was kept; an equal copy would not pass.
    EXPECT_EQ(EcranDuProjet(0), ecran) << "nothing rebuilt";
    EXPECT_TRUE(Montres().empty());
    EXPECT_TRUE(inchange.Inchange());
}

// Takes one edit through refused checks, a declined replacement, an immediate replacement by the
// plane-type button and a confirmed one by OK.
TEST_F(EcranRectangulaireTest, RemplacerUnEcranExistant) {
    CProprieteAcoustique* p = AjouterPropriete("p");
    // A first screen puts the edited one at position 1, so the test also shows that a replacement
    // keeps its place in the list.
    AjouterEcran({{1, 1, 0}, {2, 1, 0}, {1, 1, 1}}, p);
    CPlanEcranRectangulaire* ecran = AjouterEcran(kVertical, p);
    // The entity number must survive each replacement, although the object itself changes.
    const int numero = ecran->GetNumeroEntite();
    TDefinitionEcranRectangle& d = Ecran(1);
    m_Harnais.Saisir("Z3", "2");

    // Refused checks, then No to the replacement: the project stays as it was.
    const CProjetInchange inchange(*m_Projet);
    // x = 7 lies beyond the wall at 5. For OK on an existing screen the message is 100, where the
    // table of new screens expects 098.
    m_Harnais.Saisir("X2", "7");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_100")});
    // These five entries give (0, 0, 0), (2, 2, 0), (-1, 1, 1): a right angle with no side along
    // an axis, reported here as 101 instead of 099.
    m_Harnais.Saisir("X2", "2");
    m_Harnais.Saisir("Y2", "2");
    m_Harnais.Saisir("X3", "-1");
    m_Harnais.Saisir("Y3", "1");
    m_Harnais.Saisir("Z3", "1");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_101")});
    Points({{0, 0, 0}, {4, 0, 0}, {0, 0, 2}});
    Script().AjouterReponse(IDNO);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_QUES_008")});
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(EcranDuProjet(1), ecran);
    EXPECT_TRUE(inchange.Inchange());

    // "Type de plans" replaces the screen at once, without the question and without types.
    TypesDePlans(m_Recu, {p, p}, mrCancel);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
    EXPECT_TRUE(Montres().empty());
    CPlanEcranRectangulaire* remplace = EcranDuProjet(1);
    ASSERT_NE(remplace, ecran);
    EXPECT_EQ(remplace->GetNumeroEntite(), numero);
    EXPECT_EQ(remplace->GetProprieteAcoustique(0), nullptr);
    // The rebuilt screen has no types yet, but the window still receives p twice: the dialog keeps
    // the chosen types itself until OK.
    EXPECT_EQ(m_Recu.Proprietes, (std::vector<CProprieteAcoustique*>{p, p}));

    // OK finds it changed and rebuilds it with the types, after the question.
    Script().AjouterReponse(IDYES);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_QUES_008")});
    EXPECT_TRUE(d.Accepte());
    ASSERT_EQ(m_Projet->GetNbEcrans(), 2);
    // Second replacement of the same screen: position, number and count are still those of the
    // start.
    EXPECT_EQ(EcranDuProjet(1)->GetNumeroEntite(), numero);
    EXPECT_EQ(EcranDuProjet(1)->GetProprieteAcoustique(1), p);
    EXPECT_EQ(PointsDe(*EcranDuProjet(1))[2], (CPoint3D{0, 0, 2}));
    Script().VerifierScriptEpuise();
}

// The cancelled plane-type window has already stored the screen, so Cancel has something to undo
// and asks first. No keeps the dialog and the screen; Yes removes both.
TEST_F(EcranRectangulaireTest, AbandonnerUnNouvelEcranLeRetire) {
    TDefinitionEcranRectangle& d = Ecran();
    Points(kVertical);
    TypesDePlans(m_Recu, {nullptr, nullptr}, mrCancel);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
    ASSERT_EQ(m_Projet->GetNbEcrans(), 1);
    Script().AjouterReponse(IDNO);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAnnuler"));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(m_Projet->GetNbEcrans(), 1);
    Script().AjouterReponse(IDYES);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAnnuler"));
    EXPECT_EQ(Montres(), (Noms{Texte("MSG_QUES_009"), Texte("MSG_QUES_009")}));
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(m_Projet->GetNbEcrans(), 0);

    // Nothing stored: closing asks nothing.
    Ecran();
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAnnuler"));
    EXPECT_TRUE(Montres().empty());
}

// Abandoning an edit puts the screen back; the modified flag and the model stamp come back too,
// unless the model changed meanwhile in a nested window: a property created in the plane-type
// window, or a diffracting frequency stored by the edge picker. Results computed before such a
// change must not look current again, even when it happened within the same second.
TEST_F(EcranRectangulaireTest, AbandonnerUneEditionRestaureLEcranEtLEtatDuProjet) {
    // What the nested window changes in the project besides the screen being edited.
    enum class Imbrique { Rien, Propriete, Frequence };
    struct Cas {
        const char* nom;
        Imbrique imbrique;
    };
    const Cas cas[] = {{"rien d'autre", Imbrique::Rien},
                       {"une propriete creee", Imbrique::Propriete},
                       {"une frequence diffractante", Imbrique::Frequence}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case needs its own project, because the modified flag and the model stamp are part
        // of what is checked.
        NouveauProjet(DOMAINE_ACOUSTIQUE, ANALYSE_CAS);
        Batiment();
        CProprieteAcoustique* p = AjouterPropriete("p");
        CPlanEcranRectangulaire* ecran = AjouterEcran(kVertical, p);
        ecran->SetTransmissionFace(0, true);
        ecran->SetDiffraction(true);
        ecran->SetAreteDiffractante(1, true);
        const int numero = ecran->GetNumeroEntite();
        // A project saved long ago: flag off, an old stamp.
        m_Projet->RestaurerEtatModifie(false, 1000, 0);
        // Taken after the flag and stamp are set back, so that the abandoned edit can be compared
        // with the whole saved content.
        const std::string avant = Enregistrements(*m_Projet);

        TDefinitionEcranRectangle& d = Ecran(0);
        // The sides go from 4 and 3 to 3 and 2, so the dialog has to rebuild the screen before it
        // opens a nested window.
        Points({{0, 0, 0}, {3, 0, 0}, {0, 0, 2}});
        switch (c.imbrique) {
        case Imbrique::Rien:
            TypesDePlans(m_Recu, {nullptr, nullptr}, mrCancel);
            ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
            break;
        case Imbrique::Propriete:
            Script().AjouterModal([this](QDialog& dialogue) {
                auto* plans = dynamic_cast<CPlansProprietes*>(&dialogue);
                // The property is created while the window is open, hence after the rebuild: a
                // model change that does not belong to the screen and must outlive the abandon.
                if (plans) plans->ProprietesPlans.assign(2, AjouterPropriete("creee"));
                return int(mrOk);
            });
            ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
            break;
        case Imbrique::Frequence:
            Script().AjouterModal([this](QDialog& dialogue) {
                auto* aretes = dynamic_cast<TSelectionAreteEcran*>(&dialogue);
                EXPECT_NE(aretes, nullptr);
                if (!aretes) return int(mrCancel);
                // Also stored in the project from inside the window. Edge 3 is then added to edge
                // 1, which the screen already had, giving {false, true, false, true}.
                m_Projet->SetFrequenceDiffractante(500);
                aretes->SetAreteDiffractante(3, true);
                return int(mrOk);
            });
            ASSERT_TRUE(m_Harnais.Cliquer("ButtonAretesDiffractantes"));
            EXPECT_EQ(d.AretesDiffractantes(), (std::array<bool, 4>{false, true, false, true}));
            break;
        }
        ASSERT_NE(EcranDuProjet(0), ecran) << "the nested window came after a rebuild";
        // The old flag and stamp may come back only if the dialog's own rebuild was the sole
        // change.
        EXPECT_EQ(d.EtatModifieRestituable(), c.imbrique == Imbrique::Rien);

        Script().AjouterReponse(IDYES);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonAnnuler"));
        EXPECT_EQ(Montres(), Noms{Texte("MSG_QUES_009")});
        ASSERT_EQ(m_Projet->GetNbEcrans(), 1);
        // The restored screen is read again from the project, since the rebuild replaced the
        // object `ecran` pointed to.
        CPlanEcranRectangulaire* remis = EcranDuProjet(0);
        EXPECT_EQ(remis->GetNumeroEntite(), numero);
        EXPECT_EQ(PointsDe(*remis), (std::vector<CPoint3D>{kVertical.p1, kVertical.p2, kVertical.p3}));
        EXPECT_EQ(remis->GetProprieteAcoustique(0), p);
        EXPECT_TRUE(remis->GetTransmissionFace(0));
        EXPECT_TRUE(remis->GetDiffraction());
        EXPECT_TRUE(remis->GetAreteDiffractante(1));
        // Edge 3, chosen during the abandoned edit, is gone, while edge 1 from the original screen
        // is back.
        EXPECT_FALSE(remis->GetAreteDiffractante(3));
        EXPECT_FALSE(remis->EstSelectionne());
        if (c.imbrique == Imbrique::Rien) {
            EXPECT_FALSE(m_Projet->EstModifie());
            EXPECT_EQ(m_Projet->GetDateModeleAcoustique(), 1000u);
            EXPECT_EQ(Enregistrements(*m_Projet), avant);
        } else {
            EXPECT_TRUE(m_Projet->EstModifie());
            // With a nested change the stamp must differ from 1000, otherwise results computed at
            // 1000 would pass for current.
            EXPECT_NE(m_Projet->GetDateModeleAcoustique(), 1000u);
        }
        // The abandon undoes the screen, not the frequency stored in the project.
        if (c.imbrique == Imbrique::Frequence) { EXPECT_EQ(m_Projet->GetFrequenceDiffractante(), 500); }
        // The dialog goes before the next case opens another project, so it does not outlive the
        // one it edited.
        m_Ecran.reset();
    }
    Script().VerifierScriptEpuise();
}

// The picker receives the screen's position and flags; what it gives back reaches the screen at
// OK. Cancel leaves the flags.
TEST_F(EcranRectangulaireTest, LesAretesDiffractantesAtteignentLEcranAOK) {
    CProprieteAcoustique* p = AjouterPropriete("p");
    AjouterEcran({{1, 1, 0}, {2, 1, 0}, {1, 1, 1}}, p);
    AjouterEcran(kVertical, p);
    TDefinitionEcranRectangle& d = Ecran(1);
    // Neither a valid position nor the -1 of a new screen, so a picker that was not opened cannot
    // pass for one that received an index.
    int indice = -9;
    Script().AjouterModal([&](QDialog& dialogue) {
        auto* aretes = dynamic_cast<TSelectionAreteEcran*>(&dialogue);
        if (!aretes) return int(mrCancel);
        indice = aretes->GetIndiceEntite();
        aretes->SetDiffraction(true);
        // Flags are set and the window then cancelled: the dialog must read them back only after
        // OK.
        aretes->SetAreteDiffractante(0, true);
        return int(mrCancel);
    });
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAretesDiffractantes"));
    EXPECT_EQ(indice, 1);
    EXPECT_FALSE(d.Diffraction());
    Script().AjouterModal([](QDialog& dialogue) {
        auto* aretes = dynamic_cast<TSelectionAreteEcran*>(&dialogue);
        if (!aretes) return int(mrCancel);
        EXPECT_FALSE(aretes->GetDiffraction());
        aretes->SetDiffraction(true);
        aretes->SetAreteDiffractante(0, true);
        return int(mrOk);
    });
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAretesDiffractantes"));
    EXPECT_FALSE(EcranDuProjet(1)->GetDiffraction()) << "the flags wait for OK";
    // The geometry is untouched; changed diffraction flags alone are enough for OK to ask about
    // replacing the screen.
    Script().AjouterReponse(IDYES);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_QUES_008")});
    EXPECT_TRUE(EcranDuProjet(1)->GetDiffraction());
    EXPECT_TRUE(EcranDuProjet(1)->GetAreteDiffractante(0));
    Script().VerifierScriptEpuise();
}

// --- Grid of copies

class ReseauEcransTest : public EcranRectangulaireTest {
protected:
    // The screen dialog on a new screen with types, then the grid window with those fields.
    void Reseau(const SPoints& points, bool exterieur, const char* dx, const char* nx, const char* dy, const char* ny,
                int resultat = mrOk) {
        // A test may call this several times in one project; the type is created once and then
        // reused.
        if (m_Projet->GetNbProprietesAcoustiques() == 0) AjouterPropriete("p");
        CProprieteAcoustique* p = m_Projet->GetProprieteAcoustique(0);
        Ecran(-1, exterieur);
        Points(points);
        Types({p, p});
        // A failed ASSERT here leaves only this helper, not the test that called it. The accepted
        // types matter because the grid button refuses a screen without them.
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
        // The texts and the result are captured by value. The function runs later, inside the
        // click on the grid button at the end of this helper.
        Script().AjouterModal([=, this](QDialog& dialogue) {
            auto* reseau = qobject_cast<TDefinitionReseauEcransSurfaces*>(&dialogue);
            if (!reseau) return int(mrCancel);
            reseau->show();
            // The harness now points at the grid window, whose buttons carry the same names as
            // those of the screen dialog.
            m_Harnais.Piloter(*reseau);
            // The grid window starts empty: an empty text is simply not typed.
            m_Harnais.Saisir("EditDeltaX", dx);
            m_Harnais.Saisir("EditNombreX", nx);
            m_Harnais.Saisir("EditDeltaY", dy);
            m_Harnais.Saisir("EditNombreY", ny);
            if (resultat == mrOk) m_Harnais.Cliquer("ButtonOK");
            else m_Harnais.Cliquer("ButtonAnnuler");
            // Gives the harness back to the screen dialog. Without it, the test's next click on
            // "ButtonOK" would look in the grid window.
            m_Harnais.Piloter(*m_Ecran);
            return reseau->result();
        });
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonReseauEcrans"));
    }
    // The x of the first corner of each screen, in project order, which is enough to follow copies
    // made along x.
    std::vector<double> X1DesEcrans() const {
        std::vector<double> x;
        for (int i = 0; i < m_Projet->GetNbEcrans(); ++i) x.push_back(PointsDe(*m_Projet->GetEcran(i))[0].x);
        return x;
    }
};

TEST_F(ReseauEcransTest, TroisSuivantXPasDeux) {
    Reseau({{-4, 0, 0}, {-3, 0, 0}, {-4, 0, 1}}, false, "2", "3", "", "");
    EXPECT_TRUE(m_Ecran->ReseauDemande);
    EXPECT_EQ(m_Projet->GetNbEcrans(), 1) << "copies wait for OK";
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_TRUE(Montres().empty());
    // The number asked for includes the original: 3 with a step of 2 from x = -4 gives -4, -2 and
    // 0, so two copies are added.
    ASSERT_EQ(X1DesEcrans(), (std::vector<double>{-4, -2, 0}));
    for (int i = 1; i < 3; ++i) {
        const auto* copie = EcranDuProjet(i);
        EXPECT_EQ(copie->GetNom(), "pler" + std::to_string(i + 1));
        EXPECT_EQ(copie->GetProprieteAcoustique(0), m_Projet->GetProprieteAcoustique(0));
        // For i = 1 the third corner is at x = -4 + 2 = -2, for i = 2 at 0; y and z do not move.
        EXPECT_EQ(PointsDe(*copie)[2], (CPoint3D{-4.0 + 2 * i, 0, 1}));
        EXPECT_FALSE(copie->EstSelectionne());
    }
}

TEST_F(ReseauEcransTest, ChampsVidesAucuneCopieEtPasNegatifs) {
    Reseau(kVertical, false, "", "", "", "");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(m_Projet->GetNbEcrans(), 1);

    Reseau({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, false, "-2", "2", "-3", "2");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    // One screen from the first half, the new original and three copies of a 2 x 2 grid make 5.
    ASSERT_EQ(m_Projet->GetNbEcrans(), 5);
    std::vector<CPoint3D> premiers;
    for (int i = 2; i < 5; ++i) premiers.push_back(PointsDe(*m_Projet->GetEcran(i))[0]);
    // The order shows that y runs fastest: (0, -3), then (-2, 0), then (-2, -3). Negative steps
    // copy towards decreasing coordinates.
    EXPECT_EQ(premiers, (std::vector<CPoint3D>{{0, -3, 0}, {-2, 0, 0}, {-2, -3, 0}}));
}

TEST_F(ReseauEcransTest, LesCopiesHorsDeLeurCoteSontAbandonnees) {
    // Interior: the copies at x = 6 and 9 leave the building; one message.
    Reseau({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, false, "3", "4", "", "");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_542")});
    // The four places are x = 0, 3, 6 and 9. With a length of 1, the copy from 3 to 4 still fits
    // before the wall at 5.
    EXPECT_EQ(X1DesEcrans(), (std::vector<double>{0, 3}));

    // Exterior: the copy falling on the building is dropped, those beyond it kept.
    Reseau({{6, 0, 0}, {7, 0, 0}, {6, 0, 1}}, true, "-6", "2", "20", "2");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_576")});
    // Two interior screens, the exterior original and two of its three copies. The one dropped
    // would stand at (0, 0, 0), inside the building.
    ASSERT_EQ(m_Projet->GetNbEcrans(), 5);
    EXPECT_EQ(PointsDe(*m_Projet->GetEcran(3))[0], (CPoint3D{6, 20, 0}));
    EXPECT_EQ(PointsDe(*m_Projet->GetEcran(4))[0], (CPoint3D{0, 20, 0}));
    for (int i = 2; i < 5; ++i) EXPECT_TRUE(m_Projet->GetEcran(i)->EstExterieur());
}

TEST_F(ReseauEcransTest, AnnulerLeReseauOuLEcranNeCopieRien) {
    // A grid asked for, then Cancel in a second grid window: the request is dropped.
    Reseau({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, false, "2", "2", "", "");
    // The second grid window is cancelled at once, which must also cancel the request accepted in
    // the first one.
    Script().AjouterModal([](QDialog&) { return int(mrCancel); });
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonReseauEcrans"));
    EXPECT_FALSE(m_Ecran->ReseauDemande);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(m_Projet->GetNbEcrans(), 1);

    // Asked for, then the screen dialog abandoned: no copy, and the screen goes.
    Reseau({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, false, "2", "2", "", "");
    EXPECT_TRUE(m_Ecran->ReseauDemande);
    Script().AjouterReponse(IDYES);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAnnuler"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_QUES_009")});
    // The screen left is the one accepted in the first part; the abandoned one is gone and no copy
    // was made.
    EXPECT_EQ(m_Projet->GetNbEcrans(), 1);

    // "Réseau d'écrans" checks the types first.
    Ecran();
    Points(kVertical);
    // No window is scripted here: the missing types must stop the command before the grid window
    // opens.
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonReseauEcrans"));
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_097")});
    EXPECT_FALSE(m_Ecran->ReseauDemande);
    Script().VerifierScriptEpuise();
}

// --- The screen chooser

TEST_F(EcranRectangulaireTest, LeChoixDeFormeDonneLeResultatDuRectangle) {
    TDefinitionArchitectureEcran choix(m_Hote);
    // Set on the chooser and expected later on the rectangle dialog, which shows that the side is
    // passed on.
    choix.SetExterieur(true);
    choix.show();
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(choix).empty());
    EXPECT_TRUE(choix.Rectangle->isChecked());
    choix.TriangleClick();
    EXPECT_TRUE(choix.Triangle->isChecked());
    EXPECT_FALSE(choix.Rectangle->isChecked());
    // Goes back to the rectangle, so that OK opens the rectangle dialog expected by the script.
    choix.RectangleClick();
    bool exterieur = false;
    Script().AjouterModal([&](QDialog& dialogue) {
        auto* d = qobject_cast<TDefinitionEcranRectangle*>(&dialogue);
        // Stays false if another window opens, so this one flag checks both the kind of dialog and
        // its side.
        exterieur = d && d->Exterieur();
        return int(mrOk);
    });
    choix.ButtonOK->click();
    EXPECT_TRUE(exterieur);
    EXPECT_FALSE(choix.isVisible());
    // The chooser closes with the result of the dialog it opened.
    EXPECT_EQ(choix.result(), mrOk);
    Script().VerifierScriptEpuise();
}

TEST_F(EcranRectangulaireTest, Capture_Lisible) {
    TDefinitionEcranRectangle& d = Ecran();
    Points({{0, 0, 0}, {4.25, 0, 0}, {0, 0, 3}});
    // The size is adjusted to the content before looking for cut texts, so the check applies to
    // the layout's own size.
    d.adjustSize();
    EXPECT_TRUE(CHarnaisFenetre::TextesCoupes(d).empty());
    EXPECT_FALSE(CHarnaisFenetre::Capturer(d, "EcranRectangle").empty());
    // A local window with the dialog as its parent: it is destroyed at the end of the test, before
    // the fixture's dialog, so the parent does not try to delete it.
    TDefinitionReseauEcransSurfaces reseau(&d);
    reseau.show();
    reseau.adjustSize();
    EXPECT_TRUE(CHarnaisFenetre::TextesCoupes(reseau).empty());
    EXPECT_FALSE(CHarnaisFenetre::Capturer(reseau, "ReseauEcransSurfaces").empty());
    TDefinitionArchitectureEcran choix(m_Hote);
    choix.show();
    EXPECT_FALSE(CHarnaisFenetre::Capturer(choix, "ArchitectureEcran").empty());
}

}  // namespace
