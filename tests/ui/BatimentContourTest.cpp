// The building on a typed contour, driven offscreen on the test host with the services scripted:
// the checks of the grid's cells as they are typed, the refusals of the contour and the height,
// the contour always built counter-clockwise, the plane types asked again when the point count
// changes, the drawing, and the contour files, looked for beside the project, written whole
// through a temporary file and read whole or not at all.
#include <QLineEdit>
#include <QAbstractItemModel>
#include <QPushButton>
#include <QTableWidget>
#include <string>
#include <utility>
#include <vector>

#include "core/CLangue.h"
#include "core/CellulesFixes.h"
#include "model/geometrie/CBatimentContour.h"
#include "platform/Nombres.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"
#include "ui/architecture/TDefinitionBatimentGeneral.h"
#include "DialoguesBatiment.h"

// Points compared exactly: the grid's texts read back to the same doubles.
static bool operator==(const CPoint2D& a, const CPoint2D& b) { return a.x == b.x && a.y == b.y; }
// GoogleTest finds this printer, as vector comparison finds the operator above, by
// argument-dependent lookup, so both stay at global scope; inside the unnamed namespace they would
// not be found. Without it a failed contour check would dump the bytes of the points.
static void PrintTo(const CPoint2D& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

namespace {

using LignesGrille = std::vector<std::pair<const char*, const char*>>;

// The same four corners twice, as typed texts and as the doubles expected from them. They start at
// the origin and turn counter-clockwise, so a contour built from them keeps their order.
const LignesGrille kRectangle = {{"0", "0"}, {"10", "0"}, {"10", "5"}, {"0", "5"}};
const std::vector<CPoint2D> kRectangleConstruit = {{0, 0}, {10, 0}, {10, 5}, {0, 5}};

// Fixture around one dialog at a time. Dialogue() has to run before the grid helpers, which all go
// through m_D; ContourConstruit() looks at the project instead, so it tells what was really built
// and not what the grid holds.
class BatimentContourTest : public DialogueBatimentTest {
protected:
    // Hides the base template of the same name, hence the qualified call. Each call points m_D at
    // the dialog it obtains, which lets the table-driven tests start every case with a fresh call.
    TDefinitionBatimentGeneral& Dialogue() {
        m_D = &DialogueBatimentTest::Dialogue<TDefinitionBatimentGeneral>();
        return *m_D;
    }
    // The grid holds these rows after its captions, as if typed and left unchecked.
    void Grille(const LignesGrille& lignes) {
        QTableWidget* g = m_D->GrilleCoord;
        // Row 0 holds the captions, so four points make five rows. Shrinking drops the rows of a
        // longer earlier contour, and both cells of each remaining point are replaced below.
        g->setRowCount(static_cast<int>(lignes.size()) + 1);
        for (size_t i = 0; i < lignes.size(); ++i) {
            // The table owns the items it is given and deletes those they replace. Setting items
            // sends no key event, so a test that wants the drawing to follow calls
            // GrilleCoordKeyUp() itself.
            g->setItem(static_cast<int>(i) + 1, 0, new QTableWidgetItem(QString::fromUtf8(lignes[i].first)));
            g->setItem(static_cast<int>(i) + 1, 1, new QTableWidgetItem(QString::fromUtf8(lignes[i].second)));
        }
    }
    // Flattens the grid row by row, captions first: a grid with only the origin gives X, Y, 0, 0.
    // A cell without an item reads as an empty text, so the two cannot be told apart here.
    std::vector<std::string> TextesGrille() const {
        std::vector<std::string> textes;
        const QTableWidget* g = m_D->GrilleCoord;
        for (int l = 0; l < g->rowCount(); ++l)
            for (int c = 0; c < 2; ++c) textes.push_back(g->item(l, c) ? DepuisQ(g->item(l, c)->text()) : "");
        return textes;
    }
    std::string Cellule(int ligne, int colonne) const {
        const QTableWidgetItem* cellule = m_D->GrilleCoord->item(ligne, colonne);
        return cellule ? DepuisQ(cellule->text()) : std::string();
    }
    // Types the text into the cell's edit over what it held, each key pressed and released.
    void Taper(int ligne, int colonne, const char* texte) {
        QTableWidget* g = m_D->GrilleCoord;
        g->setCurrentCell(ligne, colonne);
        // editItem() needs an item to open an edit on, and cells of a new row may have none.
        if (!g->item(ligne, colonne)) g->setItem(ligne, colonne, new QTableWidgetItem);
        const QModelIndex cellule = g->model()->index(ligne, colonne);
        // An edit can already be open on the cell, for instance when the dialog has sent the user
        // back to it; that one is then used, as Qt refuses to start editing a cell twice.
        if (!g->indexWidget(cellule)) g->editItem(g->item(ligne, colonne));
        auto* edit = qobject_cast<QLineEdit*>(g->indexWidget(cellule));
        // A fatal assertion leaves only this helper; the calling test goes on with its next line.
        ASSERT_NE(edit, nullptr) << "no edit opened on the cell";
        // The first key replaces the selection. An empty text sends no key at all and so leaves
        // the cell as it was.
        edit->selectAll();
        for (const QChar c : QString::fromUtf8(texte)) {
            // The key code is 0 because the line edit inserts the text carried by the event.
            // Sending the keys one by one exposes half-typed values to the checks: "-2" is seen
            // first as "-", then as "-2".
            QKeyEvent appui(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(edit, &appui);
            QKeyEvent relache(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(edit, &relache);
        }
    }
    std::vector<CPoint2D> ContourConstruit() const {
        std::vector<CPoint2D> points;
        // With no building, or a building of another class, the cast gives null and the result
        // stays empty.
        if (const auto* b = dynamic_cast<const CBatimentContour*>(m_Projet->GetBatiment())) b->GetContour(points);
        return points;
    }
    std::string Fichier(const char* nom) const { return m_Dossier / nom; }

    // Not owned; null until the first call of Dialogue().
    TDefinitionBatimentGeneral* m_D = nullptr;
    CDossierTemporaire m_Dossier{"contour"};
};

TEST_F(BatimentContourTest, LesCellulesSontVerifieesAChaqueTouche) {
    TDefinitionBatimentGeneral& d = Dialogue();
    EXPECT_TRUE(d.H->text().isEmpty());
    // A new dialog shows the captions, the origin and one empty row to type in.
    EXPECT_EQ(TextesGrille(), (std::vector<std::string>{"X", "Y", "0", "0", "", ""}));

    // The origin is put back at once.
    Taper(1, 0, "5");
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_052")});
    EXPECT_EQ(Cellule(1, 0), "0");
    EXPECT_EQ(Cellule(1, 1), "0");

    // A filled last row gets an empty row after it; "." becomes a comma.
    const char separateur = SeparateurDecimal();
    DefinirSeparateurDecimal(',');
    Taper(2, 0, "12.5");
    Taper(2, 1, "3");
    DefinirSeparateurDecimal(separateur);
    EXPECT_TRUE(Montres().empty());
    EXPECT_EQ(Cellule(2, 0), "12,5");
    // Captions, origin, the point just typed and the empty row added after it.
    EXPECT_EQ(d.GrilleCoord->rowCount(), 4);

    // Each key checks the cell, and the cell cannot be left while it does not hold.
    Taper(3, 0, "-2");
    // One message per key: "-" is not a number yet, "-2" is a negative one. Montres() hands over
    // the messages shown since its last call, so each check below sees only its own.
    EXPECT_EQ(Montres(), (std::vector<std::string>{Texte("MSG_ERR_054"), Texte("MSG_ERR_055")}));
    // The move is refused: the message comes again, the current cell goes back to column 0 and its
    // edit reopens.
    d.GrilleCoord->setCurrentCell(3, 1);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_055")});
    EXPECT_EQ(d.GrilleCoord->currentRow(), 3);
    EXPECT_EQ(d.GrilleCoord->currentColumn(), 0);
    EXPECT_NE(d.GrilleCoord->indexWidget(d.GrilleCoord->model()->index(3, 0)), nullptr) << "its edit is open again";
    // Leaving the whole grid runs the same check as leaving the cell.
    d.GrilleCoordExit();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_055")});
    Taper(3, 0, "0");
    Taper(3, 1, "0");
    // The first "0" passes while y is still empty; only the completed pair (0, 0) repeats the
    // origin and is refused.
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_053")});

    // Rows are added after the current one and removed, never the captions nor the origin.
    Taper(3, 1, "4");
    // Empties the list of messages so that the later check on the origin row sees that refusal
    // alone.
    Montres();
    d.InsererApresClick();
    // Filling row 3 had already brought the grid from 4 rows to 5; the insertion makes 6, with the
    // new empty row at 4.
    EXPECT_EQ(d.GrilleCoord->rowCount(), 6);
    EXPECT_EQ(Cellule(3, 1), "4");
    EXPECT_EQ(Cellule(4, 0), "");
    d.SupprimerClick();
    EXPECT_EQ(d.GrilleCoord->rowCount(), 5);
    d.GrilleCoord->setCurrentCell(1, 1);
    d.SupprimerClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_056")});
    EXPECT_EQ(d.GrilleCoord->rowCount(), 5);
    Script().VerifierScriptEpuise();
}

// Points typed with Tab fill their rows and build the contour; the captions are the grid's
// header, which neither Tab nor the arrows reach.
TEST_F(BatimentContourTest, DesPointsTapesAvecTabRemplissentLeursLignes_Lisible) {
    TDefinitionBatimentGeneral& d = Dialogue();
    QTableWidget* g = d.GrilleCoord;
    EXPECT_EQ(LignesFixes(*g), 1);
    EXPECT_EQ(ColonnesFixes(*g), 0);
    EXPECT_EQ(g->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Y"));
    CHarnaisFenetre::ToucheGrille(*g, Qt::Key_Up);
    // Row 0 holds the captions, so the first point's row is as far up as the arrow goes.
    EXPECT_EQ(g->currentRow(), 1);

    Grille({{"0", "0"}, {"", ""}, {"", ""}, {"", ""}, {"", ""}});
    g->setCurrentCell(2, 0);
    // From (2, 0), Tab goes to column 1 and then to column 0 of the next row: six texts fill rows
    // 2 to 4 and leave the current cell at (5, 0), the row still empty.
    CHarnaisFenetre::TaperAvecTab(*g, {"10", "0", "10", "5", "0", "5"});
    EXPECT_EQ(TextesGrille(), (std::vector<std::string>{"X", "Y", "0", "0", "10", "0", "10", "5", "0", "5", "", ""}));
    EXPECT_EQ(g->currentRow(), 5);
    EXPECT_EQ(g->currentColumn(), 0);
    EXPECT_TRUE(Montres().empty());
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(d), std::vector<std::string>{});

    m_Harnais.Saisir("H", "3");
    SRecu recu;
    // The answer of the plane types dialog is scripted before the click that opens it. Even when
    // that dialog is cancelled, the contour has been built in the project, without the empty last
    // row.
    TypesDePlans(recu, {}, mrCancel);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
    EXPECT_EQ(ContourConstruit(), kRectangleConstruit);
    Script().VerifierScriptEpuise();
}

TEST_F(BatimentContourTest, LesContoursEtLesHauteursRefuses) {
    // One point over the limit. All but the first are equal, and the message expected is still the
    // one on the count, so the count has to be checked before duplicates.
    std::vector<std::pair<const char*, const char*>> tropDePoints(CBatimentContour::kNbPointsMax + 1, {"1", "1"});
    tropDePoints.front() = {"0", "0"};
    struct Cas {
        const char* nom;
        LignesGrille lignes;
        const char* hauteur;
        std::string message;
    };
    // An empty last row is ignored, which leaves two points in the first case; an empty row in the
    // middle or a half-filled last row is refused. A second point at the origin has its own
    // message, different from the one for two other equal points.
    const Cas cas[] = {
        {"deux points", {{"0", "0"}, {"10", "0"}, {"", ""}}, "3", Texte("MSG_ERR_060")},
        {"hauteur pas un nombre", kRectangle, "x", Texte("MSG_ERR_061")},
        {"hauteur nulle", kRectangle, "0", Texte("MSG_ERR_062")},
        {"deux points confondus", {{"0", "0"}, {"10", "0"}, {"10", "0"}}, "3", Texte("MSG_ERR_064")},
        {"x manquant au milieu", {{"0", "0"}, {"10", "0"}, {"", "5"}, {"0", "5"}}, "3", Texte("MSG_ERR_063")},
        {"y manquant au milieu", {{"0", "0"}, {"10", ""}, {"10", "5"}, {"0", "5"}}, "3", Texte("MSG_ERR_063")},
        {"ligne vide au milieu", {{"0", "0"}, {"10", "0"}, {"", ""}, {"0", "5"}}, "3", Texte("MSG_ERR_063")},
        {"derniere ligne a moitie vide", {{"0", "0"}, {"10", "0"}, {"10", "5"}, {"0", ""}}, "3", Texte("MSG_ERR_063")},
        {"un autre point a l'origine", {{"0", "0"}, {"10", "0"}, {"0", "0"}, {"0", "5"}}, "3", Texte("MSG_ERR_053")},
        {"coordonnee negative", {{"0", "0"}, {"10", "-1"}, {"10", "5"}}, "3", Texte("MSG_ERR_055")},
        {"trop de points", tropDePoints, "3", Texte("MSG_ERR_CONTOUR_POINTS", CBatimentContour::kNbPointsMax)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Dialogue();
        Grille(c.lignes);
        m_Harnais.Saisir("H", c.hauteur);
        // The refusals are provoked through the plane types, the step that builds the contour from
        // the grid and the height.
        RefuseParTypeDePlans(c.message);
    }
    Script().VerifierScriptEpuise();
}

TEST_F(BatimentContourTest, LeContourEstConstruitDansLeSensTrigonometrique) {
    struct Cas {
        const char* nom;
        LignesGrille lignes;
    };
    // The clockwise case lists (0,0), (0,5), (10,5), (10,0). Reversed with the origin kept first,
    // it becomes (0,0), (10,0), (10,5), (0,5), the same contour as the other case.
    const Cas cas[] = {
        {"deja dans le sens trigonometrique", kRectangle},
        {"tape dans le sens horaire", {{"0", "0"}, {"0", "5"}, {"10", "5"}, {"10", "0"}, {"", ""}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Dialogue();
        Grille(c.lignes);
        m_Harnais.Saisir("H", "3");
        // Filled when the scripted dialog is opened by the click, so it has to be declared before
        // and read after.
        SRecu recu;
        TypesDePlans(recu, {}, mrCancel);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
        EXPECT_EQ(ContourConstruit(), kRectangleConstruit);
        // One plane per side plus two: four points give six.
        EXPECT_EQ(recu.Lignes, (std::vector<std::string>{"ploc1", "ploc2", "ploc3", "ploc4", "ploc5", "ploc6"}))
            << "four walls, the floor and the ceiling";
        EXPECT_TRUE(Montres().empty());
    }
    // Such points enclose no area and so turn neither way; they must count as not clockwise.
    EXPECT_FALSE(ContourHoraire({{0, 0}, {10, 0}, {20, 0}})) << "points in line";
    Script().VerifierScriptEpuise();
}

TEST_F(BatimentContourTest, UnPointAjouteDemandeDeNouveauLesTypes) {
    CProprieteAcoustique* p = AjouterPropriete("p");
    TDefinitionBatimentGeneral& d = Dialogue();
    Grille(kRectangle);
    m_Harnais.Saisir("H", "3");
    SRecu recu;
    // Six answers for four walls, a floor and a ceiling; with every plane typed, OK becomes
    // available.
    TypesDePlans(recu, std::vector<CProprieteAcoustique*>(6, p));
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
    ASSERT_TRUE(d.ButtonOK->isEnabled());

    // A fifth point, typed and never drawn: OK reads it from the grid and wants its wall typed.
    d.GrilleCoord->setCurrentCell(3, 1);
    d.InsererApresClick();
    d.GrilleCoord->setItem(4, 0, new QTableWidgetItem(QStringLiteral("5")));
    d.GrilleCoord->setItem(4, 1, new QTableWidgetItem(QStringLiteral("8")));
    d.ButtonOKClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_057")});
    EXPECT_FALSE(d.Accepte());
    // The refused OK leaves the building with the four points of the last build.
    EXPECT_EQ(ContourConstruit().size(), 4u);

    // Five walls, a floor and a ceiling now need seven answers.
    TypesDePlans(recu, std::vector<CProprieteAcoustique*>(7, p));
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
    // What the types dialog receives on opening: the six types already chosen, then null for the
    // seventh plane.
    std::vector<CProprieteAcoustique*> attendu(6, p);
    attendu.push_back(nullptr);
    EXPECT_EQ(recu.Proprietes, attendu) << "leading types kept, the new plane untyped";
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_TRUE(d.Accepte());
    // (5, 8) lies between (10, 5) and (0, 5) going counter-clockwise, so the typed order is kept.
    EXPECT_EQ(ContourConstruit(), (std::vector<CPoint2D>{{0, 0}, {10, 0}, {10, 5}, {5, 8}, {0, 5}}));
    EXPECT_EQ(ProprietesDesPlans(), std::vector<CProprieteAcoustique*>(7, p));
    EXPECT_TRUE(Montres().empty());
    Script().VerifierScriptEpuise();
}

TEST_F(BatimentContourTest, LeDessinSuitLaGrille) {
    // The second argument is the coordinate that spans the drawing. In 280 by 280 pixels the
    // origin sits 10 from the left and 15 from the bottom, x = 10 lands 10 from the right edge,
    // and y grows upwards while pixel rows grow downwards.
    EXPECT_EQ(TDefinitionBatimentGeneral::ConvertirEnPixels({10, 5}, 10, 280, 280), QPoint(270, 138));
    EXPECT_EQ(TDefinitionBatimentGeneral::ConvertirEnPixels({0, 0}, 10, 280, 280), QPoint(10, 265));
    // Points the scale does not hold stay far off the drawing, within the int range.
    const auto pixel = [](CPoint2D point, double echelle) {
        return TDefinitionBatimentGeneral::ConvertirEnPixels(point, echelle, 280, 280);
    };
    // Offsets are capped at a million pixels either way; converting 1e300 to an int would be
    // undefined behaviour.
    EXPECT_EQ(pixel({-1e7, 1e300}, 1), QPoint(10 - 1000000, 265 - 1000000));
    // Dividing 1 by 1e-320 overflows to infinity, which has to end at the same cap.
    EXPECT_EQ(pixel({1, -1}, 1e-320), QPoint(10 + 1000000, 265 + 1000000));
    // Zero over zero gives NaN, which no comparison would cap; it has to land on the origin.
    EXPECT_EQ(pixel({0, 0}, 0), QPoint(10, 265));
    TDefinitionBatimentGeneral& d = Dialogue();
    const QColor argent(192, 192, 192);
    EXPECT_EQ(d.Dessin().pixelColor(270, 138), argent) << "nothing drawn when shown";
    Grille(kRectangle);
    // Stands in for the key release that Grille() does not send; it makes the dialog read the grid
    // again and redraw.
    d.GrilleCoordKeyUp();
    EXPECT_EQ(d.Contour(), kRectangleConstruit);
    EXPECT_EQ(d.Dessin().pixelColor(270, 138), QColor(Qt::black));
    // Three pixels right of the corner there is no outline any more, so black there can only be
    // the dot; at six pixels the background is back.
    EXPECT_EQ(d.Dessin().pixelColor(273, 138), QColor(Qt::black)) << "the dot of the point";
    EXPECT_EQ(d.Dessin().pixelColor(276, 138), argent);
    // The rectangle covers columns 10 to 270 and rows 138 to 265, so this pixel shows that the
    // outline is not filled.
    EXPECT_EQ(d.Dessin().pixelColor(140, 200), argent) << "inside the outline";

    // A row half typed keeps the drawing as it was.
    const QImage avant = d.Dessin();
    // Emptying y of the last point leaves it half typed; the redraw is skipped without any
    // message.
    d.GrilleCoord->setItem(4, 1, new QTableWidgetItem(QStringLiteral("")));
    d.GrilleCoordKeyUp();
    EXPECT_EQ(d.Dessin(), avant);
    EXPECT_TRUE(Montres().empty());
}

TEST_F(BatimentContourTest, SauvegarderEcritLaGrilleDansLeFichier) {
    // The folder proposed by the file dialog is derived from this path, as checked further down.
    m_Hote.Base = Fichier("projet");
    TDefinitionBatimentGeneral& d = Dialogue();
    const std::string chemin = Fichier("rectangle.bar");
    // The file exists beforehand, so the exact comparison below also shows that nothing of the old
    // content remains.
    ASSERT_TRUE(EcrireFichierTest(chemin, "ancien"));
    // Typed clockwise and never drawn: the file takes the grid's order as it stands.
    Grille({{"0", "0"}, {"0", "5"}, {"10", "5"}, {"10", "0"}});
    d.GrilleCoordKeyUp();
    // Changed after the drawing and without a key: the 2.000000 expected in the file shows that
    // saving reads the grid and not the last contour drawn.
    d.GrilleCoord->item(2, 0)->setText(QStringLiteral("2"));
    Script().AjouterFichier(chemin);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonSauvegarder"));
    // The format is the number of points, then one "x y" line per point with six decimals and a
    // point as separator. The clockwise order is not reversed.
    EXPECT_EQ(LireFichierTest(chemin), "4\n0.000000 0.000000\n2.000000 5.000000\n10.000000 5.000000\n10.000000 0.000000\n");
    const auto& demande = Script().DemandesFichier().back();
    EXPECT_TRUE(demande.Enregistrer);
    EXPECT_EQ(demande.Options.Filtre, Texte("LIB_FichierContour"));
    EXPECT_EQ(demande.Options.Titre, Texte("LIB_EnregistrerFichier"));
    EXPECT_EQ(demande.Options.Extension, "bar");
    EXPECT_EQ(demande.Options.Dossier, m_Dossier.Texte()) << "the project's folder";

    Grille(kRectangle);
    Script().AjouterFichier(chemin);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonSauvegarder"));
    EXPECT_EQ(LireFichierTest(chemin), "4\n0.000000 0.000000\n10.000000 0.000000\n10.000000 5.000000\n0.000000 5.000000\n");
    EXPECT_TRUE(Montres().empty());

    // A half point is refused before a name is asked; a file that cannot be written is told.
    Grille({{"0", "0"}, {"10", ""}, {"10", "5"}});
    // No file answer is scripted for this click, since the refusal has to come before the file
    // dialog.
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonSauvegarder"));
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_063")});
    Grille(kRectangle);
    // The folder "absent" was never created, so the file cannot be opened for writing.
    const std::string ailleurs = Fichier("absent/rectangle.bar");
    Script().AjouterFichier(ailleurs);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonSauvegarder"));
    const std::vector<std::string> montres = Montres();
    ASSERT_EQ(montres.size(), 1u);
    const std::string sansCause = Texte("MSG_ERR_CONTOUR_ECRITURE", ailleurs, "");
    // Searching backwards from position 0 tests for a prefix: the message built with an empty
    // cause has to begin the one shown, and the next check wants more text after it.
    EXPECT_EQ(montres[0].rfind(sansCause, 0), 0u) << montres[0];
    EXPECT_GT(montres[0].size(), sansCause.size()) << "the cause is told";
    Script().VerifierScriptEpuise();
}

TEST_F(BatimentContourTest, ImporterLitLeFichierEntierOuRien) {
    TDefinitionBatimentGeneral& d = Dialogue();
    // Points read as doubles: 0.1 comes back as 0.1.
    const std::string bon = Fichier("bon.bar");
    // Windows line ends are accepted here, and plain ones in the later files.
    ASSERT_TRUE(EcrireFichierTest(bon, "3\r\n0 0\r\n0.1 0\r\n0.1 2.5\r\n"));
    Script().AjouterFichier(bon);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonImporter"));
    EXPECT_EQ(Montres(), std::vector<std::string>{});
    // The expected texts go through FloatToStr so that they carry the decimal separator in force,
    // whatever it is; the file itself uses a point.
    EXPECT_EQ(TextesGrille(), (std::vector<std::string>{"X", "Y", "0", "0", FloatToStr(0.1), "0", FloatToStr(0.1),
                                                        FloatToStr(2.5)}));
    // The import fills the contour at once, with no key or other event needed.
    EXPECT_EQ(d.Contour(), (std::vector<CPoint2D>{{0, 0}, {0.1, 0}, {0.1, 2.5}}));
    EXPECT_EQ(Script().DemandesFichier().back().Options.Titre, Texte("LIB_ChargerFichier"));

    struct Cas {
        const char* nom;
        const char* contenu;
    };
    // The announced count is checked as well as the lines that follow it. "1,5" is refused because
    // the file's separator is the point whatever the grid displays.
    const Cas cas[] = {
        {"vide", ""},
        {"nombre pas entier", "x\n0 0\n"},
        {"nombre negatif", "-2\n0 0\n"},
        {"aucun point", "0\n"},
        {"trop de points annonces", "10001\n0 0\n"},
        {"moins de points que annonce", "4\n0 0\n1 0\n1 1\n"},
        {"point illisible", "3\n0 0\n1,5 0\n1 1\n"},
        {"coordonnee manquante", "3\n0 0\n1 0\n1\n"},
        {"coordonnee negative", "3\n0 0\n1 0\n1 -0.5\n"},
    };
    // Taken after the good import, so that each refusal can be compared with a filled grid.
    const std::vector<std::string> avant = TextesGrille();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string chemin = Fichier("mauvais.bar");
        ASSERT_TRUE(EcrireFichierTest(chemin, c.contenu));
        Script().AjouterFichier(chemin);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonImporter"));
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_CONTOUR_LECTURE", chemin)});
        EXPECT_EQ(TextesGrille(), avant);
        // Still the three points of the good file: a file refused halfway must not leave part of
        // its points behind.
        EXPECT_EQ(d.Contour().size(), 3u);
    }
    // A point far below the origin would have thrown the drawing out of the int range.
    const std::string negatif = HALVANE_FIXTURES "/contours/point_negatif.bar";
    Script().AjouterFichier(negatif);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonImporter"));
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_CONTOUR_LECTURE", negatif)});
    EXPECT_EQ(TextesGrille(), avant);
    // "-0" is the origin.
    ASSERT_TRUE(EcrireFichierTest(bon, "3\n-0 0\n1 0\n1 -0\n"));
    Script().AjouterFichier(bon);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonImporter"));
    EXPECT_TRUE(Montres().empty());
    EXPECT_EQ(TextesGrille(), (std::vector<std::string>{"X", "Y", "0", "0", "1", "0", "1", "0"}));

    const std::vector<std::string> importe = TextesGrille();
    // No file chosen, as when the file dialog is cancelled: nothing is told and the grid stays.
    Script().AjouterFichier(std::nullopt);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonImporter"));
    EXPECT_TRUE(Montres().empty());
    EXPECT_EQ(TextesGrille(), importe);
    Script().VerifierScriptEpuise();
}

TEST_F(BatimentContourTest, Capture_Lisible) {
    TDefinitionBatimentGeneral& d = Dialogue();
    // An L-shaped outline with a hollow corner at (7, 4) and an empty last row, as a user would
    // leave the grid.
    Grille({{"0", "0"}, {"12", "0"}, {"12", "4"}, {"7", "4"}, {"7", "9"}, {"0", "9"}, {"", ""}});
    m_Harnais.Saisir("H", "3.5");
    // Draws the outline before the capture, since filling the grid by code does not.
    d.GrilleCoordKeyUp();
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(d).empty());
    EXPECT_TRUE(CHarnaisFenetre::TextesCoupes(d).empty());
    EXPECT_FALSE(CHarnaisFenetre::Capturer(d, "TDefinitionBatimentGeneral").empty());
}

}  // namespace
