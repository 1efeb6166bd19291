// The light source window on the test host, driven offscreen with the services scripted: one
// source or a grid of sources, the checks, the edit of a source, the volume law and a luminaire's
// volume read from its curve; then the luminaire catalogue (listing, sort, reading, saving) and
// the luminaire naming window.
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/CLangue.h"
#include "model/eclairage/CSourceEclairage.h"
#include "model/eclairage/CVolumePhotometrique.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "support/DialogueEssai.h"
#include "support/DossierTemporaire.h"
#include "support/FichiersTest.h"
#include "support/ProjetEssai.h"
#include "ui/eclairage/CatalogueLuminaires.h"
#include "ui/eclairage/TDefinitionLuminaire.h"
#include "ui/eclairage/TDefinitionSourceOptique.h"

namespace {

namespace fs = std::filesystem;
using TDSO = TDefinitionSourceOptique;

// Fixture for the light source window. It opens an artificial lighting project whose box is 10 by
// 5 by 4, and its helpers add volumes or sources to m_Projet and open the window on m_Hote. A test
// queues its answers in Script() before it clicks, because the questions come up inside the click
// handler. It then reads Montres(), which hands back the messages shown since the last call and
// empties the list.
class SourceOptiqueTest : public DialogueSurHoteTest {
protected:
    SourceOptiqueTest() {
        Ouvrir(ProjetEssai(DOMAINE_ECLAIRAGE).Eclairage(ECLAIRAGE_ARTIFICIEL).Boite(10, 5, 4));
        // Drops whatever was shown while opening, so that the first list a test compares holds
        // only its own messages.
        Montres();
    }

    // A volume of the project: C 0 to 90 by 90, gamma 0 to 180 by 90, every intensity 100.
    CVolumePhotometrique* Volume(const std::string& nom) {
        return ProjetEssai(*m_Projet).VolumePhotometrique(nom).DernierVolume();
    }
    // A disc of radius 0.2 at (x, y, 3), 1000 lm, Io.cos.
    CSourceEclairage* Source(const std::string& libelle, double x, double y) {
        return ProjetEssai(*m_Projet).SourceEclairage(libelle, {x, y, 3}).DerniereSource();
    }

    // Opens the window on source `indice`, or on a new source for -1 and -2. The index is set
    // before show(), and messages from the opening are dropped. The previous window is destroyed
    // when m_Dialogue is reassigned, so a reference returned by an earlier call must not be used
    // after this one.
    TDSO& Dialogue(int indice) {
        m_Dialogue = std::make_unique<TDSO>(m_Hote);
        m_Dialogue->SetIndiceEdition(indice);
        m_Dialogue->show();
        Montres();
        return *m_Dialogue;
    }
    // A new disc source "L" of radius 0.2 at (1, 1, 3), flux 1000, the grid fields as given.
    TDSO& NouvelleSource(const char* dx = "", const char* nx = "", const char* dy = "", const char* ny = "") {
        // Mode -2 takes its position from the host's point, so the point is set before the window
        // opens. The coordinate fields are not typed here; the positions checked in the grid tests
        // start from this (1, 1, 3).
        m_Hote.Point = {1, 1, 3};
        TDSO& d = Dialogue(-2);
        d.EditNom->setText(QStringLiteral("L"));
        d.EditRayon->setText(QStringLiteral("0.2"));
        d.EditFlux->setText(QStringLiteral("1000"));
        d.EditDeltaX->setText(QString::fromUtf8(dx));
        d.EditNombreX->setText(QString::fromUtf8(nx));
        d.EditDeltaY->setText(QString::fromUtf8(dy));
        d.EditNombreY->setText(QString::fromUtf8(ny));
        return d;
    }
    std::vector<std::string> Libelles() const {
        std::vector<std::string> libelles;
        for (int i = 0; i < m_Projet->GetNbSourcesEclairage(); ++i)
            libelles.push_back(m_Projet->GetSourceEclairage(i)->GetLibelle());
        return libelles;
    }

    // Keeps one window open at a time. As a member of the derived fixture it is destroyed before
    // the base's members, so the window goes before the host it was built on.
    std::unique_ptr<TDSO> m_Dialogue;
};

// --- One source or a grid

TEST_F(SourceOptiqueTest, SourceSeuleOuReseau) {
    // The four grid texts are typed as they stand. An empty `libelles` with a null `cle` means
    // accepted but nothing created, which is not the same as a refusal.
    struct Cas {
        const char* nom;
        const char *dx, *nx, *dy, *ny;
        std::vector<std::string> libelles;
        const char* cle;   // the refusal, null when accepted
    };
    // Any grid field filled in makes the source a grid, and its labels then take the suffix -r and
    // a rank: a count of 1 with a step of 0 gives "L-r1", while four empty fields give plain "L".
    // A step and a count on the same axis need each other, with a separate message for whichever
    // is missing.
    const Cas cas[] = {
        {"quatre champs vides: une source", "", "", "", "", {"L"}, nullptr},
        {"un nombre de 1 et un pas de 0: un reseau d'une source", "0", "1", "", "", {"L-r1"}, nullptr},
        {"pas sans nombre", "1", "", "", "", {}, "MSG_ERR_277"},
        {"nombre sans pas", "", "2", "", "", {}, "MSG_ERR_276"},
        {"pas negatif", "-1", "2", "", "", {}, "MSG_ERR_280"},
        {"nombre negatif en y", "1", "2", "1", "-2", {}, "MSG_ERR_283"},
        {"3 x 2 dans l'ordre des x puis des y", "2", "3", "1.5", "2",
         {"L-r1", "L-r2", "L-r3", "L-r4", "L-r5", "L-r6"}, nullptr},
        {"nombre en x nul: rien", "1", "0", "1", "5", {}, nullptr},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        while (m_Projet->GetNbSourcesEclairage() > 0) m_Projet->SupprimerSourceEclairage(0);
        TDSO& d = NouvelleSource(c.dx, c.nx, c.dy, c.ny);
        // The result is put at mrOk before the handler runs, so a refusal shows as the handler
        // setting it back to mrNone to keep the window open.
        d.SetModalResult(mrOk);
        d.ButtonOKClick();
        EXPECT_EQ(Montres(), c.cle ? std::vector<std::string>{Texte(c.cle)} : std::vector<std::string>{});
        EXPECT_EQ(d.ModalResult(), c.cle ? mrNone : mrOk);
        EXPECT_EQ(Libelles(), c.libelles);
    }
    // The last grid: x = X + i dX, y = Y + j dY.
    while (m_Projet->GetNbSourcesEclairage() > 0) m_Projet->SupprimerSourceEclairage(0);
    // The y index runs fastest: element (i, j) is at index i * nY + j. Index 3 with nY = 2 is i =
    // 1, j = 1, hence x = 1 + 1 * 2 = 3 and y = 1 + 1 * 1.5 = 2.5. Index 4 is i = 2, j = 0, hence
    // x = 1 + 2 * 2 = 5.
    NouvelleSource("2", "3", "1.5", "2").ButtonOKClick();
    ASSERT_EQ(m_Projet->GetNbSourcesEclairage(), 6);
    const CSourceEclairage* r4 = m_Projet->GetSourceEclairage(3);
    EXPECT_DOUBLE_EQ(r4->GetX(), 3);
    EXPECT_DOUBLE_EQ(r4->GetY(), 2.5);
    EXPECT_DOUBLE_EQ(m_Projet->GetSourceEclairage(4)->GetX(), 5);
}

// The question comes for (nX - 1) x (nY - 1) above 2000, counted without overflow.
TEST_F(SourceOptiqueTest, GrandsReseauxDemandent) {
    struct Cas {
        const char* nom;
        const char *nx, *ny;
        bool question;
    };
    // The first two rows sit on either side of the limit: 45 * 45 = 2025 asks, 44 * 45 = 1980 does
    // not. In the third, 1999999999 * 2 = 3999999998 is beyond a 32-bit int; wrapped, it would be
    // negative and the question would be skipped. The last product, about 4e15, still fits in 64
    // bits.
    const Cas cas[] = {
        {"46 x 46: 2025", "46", "46", true},
        {"45 x 46: 1980", "45", "46", false},
        {"deux milliards x 3 depasse l'entier", "2000000000", "3", true},
        {"deux milliards x 2 millions", "2000000000", "2000000", true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        while (m_Projet->GetNbSourcesEclairage() > 0) m_Projet->SupprimerSourceEclairage(0);
        // Spaced so that only the first column lies in the building.
        TDSO& d = NouvelleSource("100", c.nx, "0.05", c.ny);
        // No is the answer that lets these rows run at all: Yes would start creating billions of
        // elements.
        if (c.question) Script().AjouterReponse(IDNO);
        d.ButtonOKClick();
        const std::vector<std::string> montres = Montres();
        if (c.question) {
            EXPECT_EQ(montres, std::vector<std::string>{Texte("MSG_QUES_022")});
            EXPECT_EQ(m_Projet->GetNbSourcesEclairage(), 0);
            EXPECT_EQ(d.ModalResult(), mrNone);
        } else {
            EXPECT_EQ(montres, std::vector<std::string>{Texte("MSG_ERR_292")});
            // With a step of 100 in a box 10 wide, only i = 0 (x = 1) lies inside; i = 1 is
            // already at x = 101. In y the 46 elements run from 1 to 1 + 45 * 0.05 = 3.25, within
            // the depth of 5. So 46 of the 45 * 46 = 2070 elements are created, and the others are
            // reported by a single message.
            EXPECT_EQ(m_Projet->GetNbSourcesEclairage(), 46);
        }
    }
    // Fails if a queued answer was not used, that is, if a question expected above did not come
    // up.
    Script().VerifierScriptEpuise();
}

// Each row spoils one field of an otherwise valid source, so the message can only come from that
// field. The project is emptied before each row, which lets the count of 0 or 1 tell a refusal
// from a creation.
TEST_F(SourceOptiqueTest, VerificationsDeLaSource) {
    struct Cas {
        const char* nom;
        // A pointer to member names the field to change, since the window itself is built anew for
        // each row.
        QLineEdit* TDSO::*champ;
        const char* texte;
        const char* cle;
    };
    // A negative flux is accepted, unlike a negative z. For the radius, a value that is no number
    // and a value of 0 have separate messages. An empty rotation counts as not numeric rather than
    // as 0.
    const Cas cas[] = {
        {"z negatif", &TDSO::EditZ, "-0.5", "MSG_ERR_267"},
        {"flux negatif admis", &TDSO::EditFlux, "-100", nullptr},
        {"rayon nul", &TDSO::EditRayon, "0", "MSG_ERR_269"},
        {"rayon non numerique", &TDSO::EditRayon, "a", "MSG_ERR_268"},
        {"rotation non numerique", &TDSO::EditRy, "", "MSG_ERR_265"},
        {"nom vide", &TDSO::EditNom, "", "MSG_ERR_275"},
        {"nom avec une tabulation", &TDSO::EditNom, "A\tB", "MSG_LIBELLE_REFUSE"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        while (m_Projet->GetNbSourcesEclairage() > 0) m_Projet->SupprimerSourceEclairage(0);
        TDSO& d = NouvelleSource();
        (d.*c.champ)->setText(QString::fromUtf8(c.texte));
        d.ButtonOKClick();
        EXPECT_EQ(Montres(), c.cle ? std::vector<std::string>{Texte(c.cle)} : std::vector<std::string>{});
        EXPECT_EQ(m_Projet->GetNbSourcesEclairage(), c.cle ? 0 : 1);
    }
    // A rectangle checks its length, then its width.
    TDSO& d = NouvelleSource();
    // Choosing the rectangle greys the radius, so its 0.2 no longer matters. Only the length is
    // filled at first: getting the width's message shows that the length has passed. The same
    // window then goes on, since a refusal leaves it open with its fields as typed.
    d.RadioRectangle->click();
    EXPECT_FALSE(d.EditRayon->isEnabled());
    d.EditLongueur->setText(QStringLiteral("1"));
    d.ButtonOKClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_272")});
    // Outside the building.
    d.EditLargeur->setText(QStringLiteral("0.5"));
    d.EditX->setText(QStringLiteral("20"));
    d.ButtonOKClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_287")});
}

// An unchanged edit only deselects; a change asks, No keeps the old source and still closes, Yes
// replaces it.
TEST_F(SourceOptiqueTest, EditionDUneSource) {
    CVolumePhotometrique* volume = Volume("V1");
    CSourceEclairage* source = Source("S", 2, 2);
    source->SetIoCos(false);
    source->SetVolumePhotometrique(volume);
    source->Selectionner(-1);

    TDSO& inchange = Dialogue(0);
    EXPECT_EQ(inchange.EditNom->text(), QStringLiteral("S"));
    EXPECT_TRUE(inchange.RadioVolume->isChecked());
    // The combo lists volumes by number, here "1"; the name is shown in a field of its own.
    EXPECT_EQ(inchange.ComboVolume->currentText(), QStringLiteral("1"));
    EXPECT_EQ(inchange.EditNomVolume->text(), QStringLiteral("V1"));
    inchange.SetModalResult(mrOk);
    inchange.ButtonOKClick();
    EXPECT_TRUE(Montres().empty());
    EXPECT_EQ(inchange.ModalResult(), mrOk);
    // The same pointer is expected, not just an equal source: an unchanged OK must not swap the
    // object, which other code may be holding.
    EXPECT_EQ(m_Projet->GetSourceEclairage(0), source);
    EXPECT_FALSE(source->EstSelectionne());

    // No has to come before Yes. After No the flux is still 1000, so typing 1200 again is a change
    // and asks again. The other way round, the source would already be at 1200, the second round
    // would ask nothing and its queued answer would be left over.
    for (int reponse : {IDNO, IDYES}) {
        SCOPED_TRACE(reponse);
        TDSO& d = Dialogue(0);
        d.EditFlux->setText(QStringLiteral("1200"));
        d.SetModalResult(mrOk);
        Script().AjouterReponse(reponse);
        d.ButtonOKClick();
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_021")});
        EXPECT_EQ(d.ModalResult(), mrOk);
        EXPECT_DOUBLE_EQ(m_Projet->GetSourceEclairage(0)->GetFlux(), reponse == IDYES ? 1200 : 1000);
    }
    EXPECT_EQ(m_Projet->GetNbSourcesEclairage(), 1);
    // Changing the flux replaces the source but carries its volume over to the new one.
    EXPECT_EQ(m_Projet->GetSourceEclairage(0)->GetVolumePhotometrique(), volume);

    // A grid from an unchanged source relabels it as the grid's first element.
    TDSO& reseau = Dialogue(0);
    reseau.EditDeltaX->setText(QStringLiteral("1"));
    reseau.EditNombreX->setText(QStringLiteral("2"));
    reseau.ButtonOKClick();
    EXPECT_EQ(Libelles(), (std::vector<std::string>{"S-r1", "S-r2"}));
    Script().VerifierScriptEpuise();
}

// Covers the volume law from both ends: with no volume in the project the combo has no current
// entry and OK is refused, then with two volumes the chosen one is given to the source. The window
// is opened again after the volumes are added, so that it lists them.
TEST_F(SourceOptiqueTest, LoiDuVolume) {
    // The volume law with no volume to give.
    TDSO& sansVolume = NouvelleSource();
    sansVolume.RadioVolume->click();
    EXPECT_EQ(sansVolume.ComboVolume->currentIndex(), -1);
    sansVolume.ButtonOKClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_286")});

    Volume("V1");
    CVolumePhotometrique* v2 = Volume("V2");
    TDSO& d = NouvelleSource();
    EXPECT_TRUE(d.ComboVolume->isEnabled() == false);   // Io.cos at start
    // Switching to the volume law selects the first volume by itself, so its name appears without
    // a pick in the combo.
    d.RadioVolume->click();
    EXPECT_EQ(d.EditNomVolume->text(), QStringLiteral("V1"));
    d.ComboVolume->setCurrentIndex(1);
    // The handler is run directly after the index is set, standing in for the user's pick; it is
    // what brings the name field in line with the combo.
    d.ComboVolumeChange();
    EXPECT_EQ(d.EditNomVolume->text(), QStringLiteral("V2"));
    d.ButtonOKClick();
    ASSERT_EQ(m_Projet->GetNbSourcesEclairage(), 1);
    EXPECT_EQ(m_Projet->GetSourceEclairage(0)->GetVolumePhotometrique(), v2);
    // The two laws exclude each other: a source given a volume has its Io.cos flag cleared.
    EXPECT_FALSE(m_Projet->GetSourceEclairage(0)->GetIoCos());
}

// A project from elsewhere may name its volume in any case, though the window writes names in
// upper case: OK on its source, unchanged, found that volume by its upper-cased name and, finding
// none, tried to read a new one from an empty curve path. The lit sample once held such a name.
TEST_F(SourceOptiqueTest, VolumeNommeDansUneAutreCasseGardeSaSource) {
    // Opens source `indice`, presses OK with nothing touched and checks that the project is as
    // before. The snapshot is taken before the window opens, so a change made by the opening would
    // be caught too. The volume count shows that none was read or added, and the pointer that the
    // source was not replaced.
    const auto okSansChangement = [this](int indice) {
        const CProjetInchange inchange(*m_Projet);
        const int volumes = m_Projet->GetNbVolumesPhotometriques();
        const CSourceEclairage* source = m_Projet->GetSourceEclairage(indice);
        TDSO& d = Dialogue(indice);
        EXPECT_TRUE(d.RadioVolume->isChecked());
        d.SetModalResult(mrOk);
        d.ButtonOKClick();
        EXPECT_EQ(Montres(), std::vector<std::string>{});
        EXPECT_EQ(d.ModalResult(), mrOk);
        EXPECT_EQ(m_Projet->GetNbVolumesPhotometriques(), volumes);
        EXPECT_EQ(m_Projet->GetSourceEclairage(indice), source);
        EXPECT_TRUE(inchange.Inchange());
    };
    {
        SCOPED_TRACE("volume en casse mixte");
        // The accented letter takes a character outside ASCII through the upper-casing as well.
        CVolumePhotometrique* volume = Volume("Spot étroit"_cp1252);
        CSourceEclairage* source = Source("S", 2, 2);
        source->SetIoCos(false);
        source->SetVolumePhotometrique(volume);
        okSansChangement(0);
    }
    {
        // The lit sample as older builds wrote it, its volume and sources named in mixed case.
        SCOPED_TRACE("echantillon eclaire, noms en casse mixte");
        // The sample is changed in memory and written to a temporary folder, so the shipped file
        // stays as it is.
        std::string texte = LireFichierTest(std::string(HALVANE_SOURCES) + "/samples/eclairage_artificiel.hvn");
        for (const auto& [majuscules, mixte] : {std::pair{"\tDOWNLIGHT\t", "\tDownlight\t"}, {"\tPANNEAU\t", "\tPanneau\t"}}) {
            const std::string ancien = majuscules;
            // Without this check, a sample that no longer held the name would be opened unchanged
            // and the test would pass without trying mixed case.
            ASSERT_NE(texte.find(ancien), std::string::npos) << ancien;
            // The tabs limit the match to whole fields. The search resumes at p, not after the
            // match, because two neighbouring fields share a tab: in "\tPANNEAU\tPANNEAU\t" the
            // second match begins on the last tab of the first. It still ends, since the replaced
            // text differs in case and does not match again.
            for (size_t p = texte.find(ancien); p != std::string::npos; p = texte.find(ancien, p))
                texte.replace(p, ancien.size(), mixte);
        }
        const CDossierTemporaire dossier("casse");
        ASSERT_TRUE(EcrireFichierTest(dossier / "eclairage_artificiel.hvn", texte));
        OuvrirFichier(dossier / "eclairage_artificiel.hvn");
        ASSERT_GT(m_Projet->GetNbSourcesEclairage(), 0);
        // A precondition of okSansChangement, which expects the window to open on the volume law.
        ASSERT_NE(m_Projet->GetSourceEclairage(0)->GetVolumePhotometrique(), nullptr);
        okSansChangement(0);
    }
}

// --- The catalogue

class CatalogueLuminairesTest : public SourceOptiqueTest {
protected:
    // Runs after the base constructor, so the project is already open. The luminaire folder is
    // wiped, which makes the listings hold only what a test writes. The curve folder is only
    // created if needed: curves already there are kept, so a test must not count on its being
    // empty.
    CatalogueLuminairesTest() {
        m_Luminaires = DossierLuminaires();
        m_Courbes = DossierCourbesLuminaires();
        fs::remove_all(m_Luminaires);
        fs::create_directories(m_Luminaires);
        fs::create_directories(m_Courbes);
    }
    // Writes a catalogue file: the label, "IoCos" or a curve file name, two interpolation numbers,
    // then two sizes. A first size of 0 means a disc whose radius is the second; otherwise they
    // are the length and width of a rectangle. The default is thus a disc of radius 0.2. A failed
    // ASSERT here leaves only this helper, not the calling test.
    void Luminaire(const std::string& nom, const std::string& contenu = "LUM\nIoCos\n0\n0\n0.000000\n0.200000\n") {
        ASSERT_TRUE(EcrireFichierTest(m_Luminaires + nom, contenu));
    }
    // The texts of one column from top to bottom as displayed, which is how the tests see the sort
    // order.
    static std::vector<std::string> Colonne(const TDSO& d, int colonne) {
        std::vector<std::string> textes;
        for (int i = 0; i < d.ListViewLuminaires->topLevelItemCount(); ++i)
            textes.push_back(DepuisQ(d.ListViewLuminaires->topLevelItem(i)->text(colonne)));
        return textes;
    }
    // Selects the line whose reference matches exactly; the selection itself makes the window read
    // the file, with no handler called here. With no match nothing is selected and nothing read,
    // so a wrong reference shows up only in the checks that follow.
    static void Choisir(TDSO& d, const std::string& reference) {
        for (int i = 0; i < d.ListViewLuminaires->topLevelItemCount(); ++i)
            if (DepuisQ(d.ListViewLuminaires->topLevelItem(i)->text(TDSO::kColonneReference)) == reference)
                d.ListViewLuminaires->topLevelItem(i)->setSelected(true);
    }
    // Saves a new luminaire through the naming window, which the script fills and accepts.
    void Nouveau(TDSO& d, const char* type, const char* marque, const char* modele) {
        // Queued now, run later, while ButtonNouveauClick has the naming window open. The texts
        // are captured as pointers, which is enough for the string literals the tests pass.
        Script().AjouterModal([=](QDialog& fenetre) {
            auto* n = dynamic_cast<TDefinitionLuminaire*>(&fenetre);
            if (!n) return int(mrCancel);
            n->show();
            n->ComboBoxTypeLuminaire->setEditText(QString::fromUtf8(type));
            n->ComboBoxMarqueLuminaire->setEditText(QString::fromUtf8(marque));
            n->ComboBoxModeleLuminaire->setEditText(QString::fromUtf8(modele));
            n->SetModalResult(mrOk);
            n->ButtonOKClick();
            // Read before close(), so that closing cannot alter the result handed back; a name the
            // window refuses comes back as mrNone.
            const int resultat = n->ModalResult();
            n->close();
            return resultat;
        });
        d.ButtonNouveauClick();
    }

    std::string m_Luminaires, m_Courbes;
};

TEST_F(CatalogueLuminairesTest, ListeTrieeParToutesLesColonnes) {
    // A name is split at "!": the first part is the type, the last the reference, the one before
    // it the model. "L1" alone is just a reference, its other columns empty. X.Lum and X.LUM
    // differ only in the case of the extension and give one line, hence five lines for six names.
    for (const char* nom : {"T1!B1!M1!R 1.lum", "L1.lum", "A!!B!C!D.lum", "X.Lum", "X.LUM", "c!a!z!E.lum"})
        Luminaire(nom);
    TDSO& d = Dialogue(-1);
    EXPECT_EQ(d.ListViewLuminaires->headerItem()->text(0), VersQ(Texte("LIB_TypeLum")));
    // By reference, ascending, at first; the mark on that column.
    EXPECT_EQ(Colonne(d, TDSO::kColonneReference), (std::vector<std::string>{"D", "E", "L1", "R 1", "X"}));
    EXPECT_EQ(Colonne(d, TDSO::kColonneType), (std::vector<std::string>{"A", "c", "", "T1", ""}));
    EXPECT_EQ(d.ListViewLuminaires->header()->sortIndicatorSection(), TDSO::kColonneReference);

    // A click on the column already sorted reverses the order; a click on another one starts again
    // in ascending order.
    d.ListViewLuminairesColumnClick(TDSO::kColonneReference);
    EXPECT_FALSE(d.GetTriCroissant());
    EXPECT_EQ(d.ListViewLuminaires->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(Colonne(d, TDSO::kColonneReference), (std::vector<std::string>{"X", "R 1", "L1", "E", "D"}));

    // Another column: ascending, without regard to case, ties broken by the columns to its right.
    d.ListViewLuminairesColumnClick(TDSO::kColonneType);
    EXPECT_EQ(d.GetColonneTri(), TDSO::kColonneType);
    EXPECT_TRUE(d.GetTriCroissant());
    EXPECT_EQ(d.ListViewLuminaires->header()->sortIndicatorSection(), TDSO::kColonneType);
    // "c" comes before "T1" because case is ignored; by character code the capital would come
    // first. L1 and X tie on empty type, brand and model, so the reference decides. In descending
    // order below the ties are reversed too, and X comes before L1.
    EXPECT_EQ(Colonne(d, TDSO::kColonneReference), (std::vector<std::string>{"L1", "X", "D", "E", "R 1"}));
    d.ListViewLuminairesColumnClick(TDSO::kColonneType);
    EXPECT_EQ(Colonne(d, TDSO::kColonneReference), (std::vector<std::string>{"R 1", "E", "D", "X", "L1"}));
    d.ListViewLuminairesColumnClick(TDSO::kColonneModele);
    EXPECT_EQ(Colonne(d, TDSO::kColonneModele), (std::vector<std::string>{"", "", "C", "M1", "z"}));
}

// Each line opens the file it was listed from, "A!!B!C!D.lum" included; a file whose curve line
// leads out of the curves folder is refused.
TEST_F(CatalogueLuminairesTest, LectureDesLuminaires) {
    Luminaire("T1!B1!M1!R 1.lum", "R 1\nIoCos\n0\n0\n0.000000\n0.300000\n");
    Luminaire("L1.lum", "  Bureau 2  \nCOURBE.cg\n1\n2\n1.200000\n0.300000\n");
    Luminaire("A!!B!C!D.lum", "D\nIoCos\n0\n0\n0.000000\n0.100000\n");
    Luminaire("E!F!G!H.lum", "H\n../../../x.cg\n0\n0\n0.000000\n0.100000\n");
    Luminaire("E!F!G!K.lum", "K\nIoCos\n7\n0\n0.000000\n0.100000\n");
    // Gives the combo an entry, so that its index of -1 below means that COURBE is not in the
    // project, not that the list is empty.
    Volume("AUTRE");
    TDSO& d = Dialogue(-1);
    d.EditFlux->setText(QStringLiteral("500"));

    Choisir(d, "D");
    EXPECT_TRUE(Montres().empty());
    EXPECT_EQ(d.EditNom->text(), QStringLiteral("D"));
    EXPECT_EQ(d.EditRayon->text(), VersQ(FloatToStr(0.1)));

    d.ListViewLuminaires->clearSelection();
    Choisir(d, "L1");
    EXPECT_TRUE(Montres().empty());
    // The label is taken from the file's first line with its spaces, not from the file name, which
    // is L1 here.
    EXPECT_EQ(d.EditNom->text(), QStringLiteral("  Bureau 2  "));
    EXPECT_TRUE(d.RadioRectangle->isChecked());
    EXPECT_EQ(d.EditLongueur->text(), VersQ(FloatToStr(1.2)));
    EXPECT_EQ(d.EditLargeur->text(), VersQ(FloatToStr(0.3)));
    EXPECT_TRUE(d.EditRayon->text().isEmpty());
    EXPECT_TRUE(d.RadioVolume->isChecked());
    // The volume takes the curve's file name without its extension. It is not in the project yet:
    // the window only keeps the path of the curve, and the volume is read at OK.
    EXPECT_EQ(d.EditNomVolume->text(), QStringLiteral("COURBE"));
    EXPECT_EQ(d.ComboVolume->currentIndex(), -1);
    EXPECT_EQ(d.EditFlux->text(), QStringLiteral("500"));   // kept
    EXPECT_EQ(d.GetFichierCourbeLuminaire(), DossierCourbesLuminaires() + "COURBE.cg");

    // H has a curve path that climbs out of the folder, K an interpolation number of 7. Both get
    // the same message, and the fields keep the last luminaire that was read, so a refused file
    // does not leave the window half filled.
    for (const char* refuse : {"H", "K"}) {
        SCOPED_TRACE(refuse);
        d.ListViewLuminaires->clearSelection();
        Choisir(d, refuse);
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_294")});
        EXPECT_EQ(d.EditNom->text(), QStringLiteral("  Bureau 2  "));
    }
}

// OK with a luminaire whose volume is not in the project reads the volume from its curve file.
TEST_F(CatalogueLuminairesTest, VolumeDuLuminaireLuSurSaCourbe) {
    CVolumePhotometrique* modele = Volume("MODELE");
    // Writes the project's volume out as a curve, so that the one read back can be compared with
    // it. EcrireCourbe and LireCourbe return 1 on success.
    ASSERT_EQ(modele->EcrireCourbe(m_Courbes + "ENCASTRE.cg"), 1);
    Luminaire("ENC!H!M!E1.lum", "E1\nENCASTRE.cg\n1\n2\n0.000000\n0.300000\n");
    Luminaire("ENC!H!M!E2.lum", "E2\nABSENTE.cg\n0\n0\n0.000000\n0.300000\n");
    TDSO& d = Dialogue(-1);
    d.EditX->setText(QStringLiteral("2"));
    d.EditY->setText(QStringLiteral("2"));
    d.EditZ->setText(QStringLiteral("3"));
    d.EditFlux->setText(QStringLiteral("800"));

    // The missing curve goes unnoticed when the luminaire is selected and stops OK instead. The
    // volume count stays at 1, so the failed reading leaves no empty volume in the project.
    Choisir(d, "E2");
    d.ButtonOKClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_284")});
    EXPECT_EQ(m_Projet->GetNbVolumesPhotometriques(), 1);

    d.ListViewLuminaires->clearSelection();
    Choisir(d, "E1");
    d.ButtonOKClick();
    EXPECT_TRUE(Montres().empty());
    ASSERT_EQ(m_Projet->GetNbVolumesPhotometriques(), 2);
    const CVolumePhotometrique* lu = m_Projet->GetVolumePhotometrique(1);
    EXPECT_EQ(lu->GetNomVolume(), "ENCASTRE");
    EXPECT_EQ(lu->GetNumero(), 2);
    EXPECT_EQ(lu->GetInterpolationDirecte(), 1);
    // The file's two numbers are 1 and 2, but the volume gets 1 and 5: the numbers in the file are
    // not the volume's own codes, and the second one has to be converted.
    EXPECT_EQ(lu->GetInterpolationIndirecte(), 5);
    EXPECT_EQ(lu->GetTableau().GetTaille(), modele->GetTableau().GetTaille());
    ASSERT_EQ(m_Projet->GetNbSourcesEclairage(), 1);
    EXPECT_EQ(m_Projet->GetSourceEclairage(0)->GetVolumePhotometrique(), lu);
}

TEST_F(CatalogueLuminairesTest, NouveauLuminaire) {
    TDSO& d = NouvelleSource();
    d.EditNom->setText(QStringLiteral("  Plafond a  "));
    d.EditRayon->setText(VersQ(FloatToStr(0.3)));
    Script().AjouterReponse(IDYES);   // save it
    Nouveau(d, "dalle", " ACME ", "Mod 1");
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_023")});
    // The file name is built from cleaned parts: the type and the reference are put in upper case,
    // outer spaces are removed, and the model keeps its case. The label inside the file keeps its
    // text and spaces as typed.
    const std::string chemin = m_Luminaires + "DALLE!ACME!Mod 1!PLAFOND A.lum";
    EXPECT_EQ(LireFichierTest(chemin), "  Plafond a  \nIoCos\n0\n0\n0.000000\n0.300000\n");
    EXPECT_EQ(Colonne(d, TDSO::kColonneReference), std::vector<std::string>{"PLAFOND A"});

    // Over the same file, a question; No leaves it.
    d.EditRayon->setText(QStringLiteral("0.5"));
    // Answers are used in the order queued: Yes to saving, No to replacing. The 0.300000 still in
    // the file shows that the new radius of 0.5 was not written.
    Script().AjouterReponse(IDYES);
    Script().AjouterReponse(IDNO);
    Nouveau(d, "DALLE", "ACME", "Mod 1");
    EXPECT_EQ(Montres(), (std::vector<std::string>{Texte("MSG_QUES_023"), Texte("MSG_QUES_025")}));
    EXPECT_NE(LireFichierTest(chemin).find("0.300000"), std::string::npos);

    // With a volume: its curve is copied, with a question over an existing one (No keeps it).
    Volume("V1");
    // This opens another window in place of the first, so `d` must not be used from here on.
    TDSO& v = NouvelleSource();
    v.RadioVolume->click();
    Script().AjouterReponse(IDYES);
    Nouveau(v, "T", "B", "M");
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_023")});
    EXPECT_EQ(LireFichierTest(m_Luminaires + "T!B!M!L.lum"), "L\nV1.cg\n0\n0\n0.000000\n0.200000\n");
    ASSERT_TRUE(fs::exists(m_Courbes + "V1.cg"));
    // Marker text in place of the curve shows whether the file was written again or kept.
    ASSERT_TRUE(EcrireFichierTest(m_Courbes + "V1.cg", "garde"));
    Script().AjouterReponse(IDYES);
    Script().AjouterReponse(IDNO);    // keep the curve
    // The two files are asked about separately: keeping the existing curve does not stop the
    // luminaire from being saved.
    Script().AjouterReponse(IDYES);   // replace the luminaire
    Nouveau(v, "T", "B", "M");
    EXPECT_EQ(Montres(), (std::vector<std::string>{Texte("MSG_QUES_023"), Texte("MSG_QUES_024"), Texte("MSG_QUES_025")}));
    EXPECT_EQ(LireFichierTest(m_Courbes + "V1.cg"), "garde");

    // A name that would leave the folder or split into other parts is refusev.
    v.EditNom->setText(QStringLiteral("../X"));
    // No answer or naming window is queued: the source's own name is checked before anything else
    // opens.
    v.ButtonNouveauClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_NOM_LUMINAIRE_REFUSE")});
    v.EditNom->setText(QStringLiteral("Y"));
    // "!" separates the parts of a file name, so a type of "A!B" would read back as five parts. No
    // saving question appears, since the refusal comes first.
    Nouveau(v, "A!B", "C", "D");
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_NOM_LUMINAIRE_REFUSE")});
    EXPECT_FALSE(fs::exists(m_Luminaires + "A!B!C!D!Y.lum"));
    v.EditNom->clear();
    v.ButtonNouveauClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_295")});
    Script().VerifierScriptEpuise();
}

// A luminaire that would not be written back as it was read is refused: a side that "%lf" writes
// as 0 (a rectangle would read back as a disc), a label holding a NUL byte (cut when written) or
// ending in a carriage return (lost with the line end). The dialog refuses such a side too.
TEST_F(CatalogueLuminairesTest, CeQueLeFichierNeGarderaitPasEstRefuse) {
    for (const char* nom : {"cote_1e-7.lum", "libelle_octet_nul.lum", "libelle_fin_cr.lum"}) {
        SCOPED_TRACE(nom);
        EXPECT_FALSE(LireFichierLuminaire(std::string(HALVANE_FIXTURES) + "/fuzz/luminaire/" + nom));
    }
    struct Cas {
        const char* nom;
        const char* tailles;
        bool lu;
    };
    // The sizes are judged as they would be written, with six decimals. 0.0000005 becomes
    // 0.000000, which would turn the rectangle into a disc, while 0.0000006 becomes 0.000001 and
    // stays a side. In the second row the first size makes it a disc, and its radius rounds to 0.
    // A first size of -0 equals 0 and is an ordinary disc.
    const Cas cas[] = {
        {"cote arrondi a 0", "0.0000005\n0.3\n", false},
        {"rayon arrondi a 0", "0\n-0.0000004\n", false},
        {"cote arrondi a 0.000001", "0.0000006\n0.3\n", true},
        {"disque", "-0\n0.3\n", true},
    };
    CDossierTemporaire dossier("luminaire");
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_TRUE(EcrireFichierTest(dossier / "L.lum", std::string("L\nIoCos\n0\n0\n") + c.tailles));
        EXPECT_EQ(LireFichierLuminaire(dossier / "L.lum").has_value(), c.lu);
    }

    TDSO& d = NouvelleSource();
    d.RadioRectangle->click();
    d.EditLongueur->setText(VersQ(FloatToStr(1e-7)));
    d.EditLargeur->setText(VersQ(FloatToStr(0.3)));
    // The size is checked before the naming window opens, so nothing is queued for it, and the
    // folder emptied by the fixture is still empty afterwards.
    d.ButtonNouveauClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_TAILLE_LUMINAIRE_REFUSEE")});
    EXPECT_TRUE(fs::is_empty(m_Luminaires));
    Script().VerifierScriptEpuise();
}

// --- The naming window

TEST_F(CatalogueLuminairesTest, FenetreDeNommage) {
    // T1 and t1 count as one type, whichever spelling is kept, so only the number of entries is
    // checked. L1.lum has no type, brand or model and adds no blank entry to the lists.
    for (const char* nom : {"T1!B1!M1!R1.lum", "t1!B2!M2!R2.lum", "L1.lum"}) Luminaire(nom);
    TDefinitionLuminaire n;
    // Proposed values have to be set before show(), which looks them up in the lists. T1 is found
    // and selected; B9 is not listed, so the brand is left empty rather than filled with an
    // unknown name.
    n.TypeLuminaire = "T1";
    n.MarqueLuminaire = "B9";
    n.show();
    auto textes = [](QComboBox* boite) {
        std::vector<std::string> t;
        for (int i = 0; i < boite->count(); ++i) t.push_back(DepuisQ(boite->itemText(i)));
        return t;
    };
    EXPECT_EQ(textes(n.ComboBoxTypeLuminaire).size(), 1u);
    EXPECT_EQ(textes(n.ComboBoxMarqueLuminaire), (std::vector<std::string>{"B1", "B2"}));
    EXPECT_EQ(textes(n.ComboBoxModeleLuminaire), (std::vector<std::string>{"M1", "M2"}));
    EXPECT_EQ(n.ComboBoxTypeLuminaire->currentIndex(), 0);
    EXPECT_EQ(n.ComboBoxMarqueLuminaire->currentIndex(), -1);
    EXPECT_TRUE(n.ComboBoxMarqueLuminaire->currentText().isEmpty());

    struct Cas {
        const char *nom, *type, *marque, *modele, *cle;
    };
    // Texts made only of blanks count as empty. The accepted row must stay last: the results
    // checked after the loop are the ones it leaves in the window.
    const Cas cas[] = {
        {"type de blancs", "   ", "B", "M", "MSG_ERR_550"},
        {"marque vide", "T", "", "M", "MSG_ERR_551"},
        {"modele vide", "T", "B", " ", "MSG_ERR_552"},
        {"point point", "..", "B", "M", "MSG_NOM_LUMINAIRE_REFUSE"},
        {"barre oblique inverse", "T", "B", "a\\b", "MSG_NOM_LUMINAIRE_REFUSE"},
        {"admis", " t2 ", "b", " Mod ", nullptr},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        n.ComboBoxTypeLuminaire->setEditText(QString::fromUtf8(c.type));
        n.ComboBoxMarqueLuminaire->setEditText(QString::fromUtf8(c.marque));
        n.ComboBoxModeleLuminaire->setEditText(QString::fromUtf8(c.modele));
        // Set again for each row, since a refusal has put the result at mrNone and the window is
        // shared by all the rows.
        n.SetModalResult(mrOk);
        n.ButtonOKClick();
        EXPECT_EQ(Montres(), c.cle ? std::vector<std::string>{Texte(c.cle)} : std::vector<std::string>{});
        EXPECT_EQ(n.ModalResult(), c.cle ? mrNone : mrOk);
    }
    // The type and brand come back trimmed and in upper case, the model only trimmed: " t2 " gives
    // "T2", " Mod " gives "Mod".
    EXPECT_EQ(n.TypeLuminaire, "T2");
    EXPECT_EQ(n.MarqueLuminaire, "B");
    EXPECT_EQ(n.ModeleLuminaire, "Mod");
    EXPECT_EQ(CHarnaisFenetre::TextesManquants(n), Noms{});
    EXPECT_FALSE(CHarnaisFenetre::Capturer(n, "DefinitionLuminaire").empty());
}

// The shipped catalogue lists and reads back, its curve luminaire through the shipped curve.
TEST_F(SourceOptiqueTest, CatalogueLivre_Lisible) {
    // This test uses the plain fixture on purpose: the constructor of the catalogue fixture
    // empties the luminaire folder.
    Volume("V1");
    TDSO& d = Dialogue(-2);
    EXPECT_GE(d.ListViewLuminaires->topLevelItemCount(), 2);
    for (int i = 0; i < d.ListViewLuminaires->topLevelItemCount(); ++i) {
        d.ListViewLuminaires->clearSelection();
        d.ListViewLuminaires->topLevelItem(i)->setSelected(true);
        EXPECT_TRUE(Montres().empty()) << DepuisQ(d.ListViewLuminaires->topLevelItem(i)->text(3));
        if (d.RadioVolume->isChecked()) {
            // The curve is read into a volume outside the project, so the check adds nothing to
            // it.
            CVolumePhotometrique volume;
            EXPECT_EQ(volume.LireCourbe(d.GetFichierCourbeLuminaire()), 1);
        }
    }
    // Ends on one known luminaire, so that the captured image does not depend on which line came
    // last in the loop.
    d.ListViewLuminaires->clearSelection();
    for (int i = 0; i < d.ListViewLuminaires->topLevelItemCount(); ++i)
        if (d.ListViewLuminaires->topLevelItem(i)->text(3) == QStringLiteral("E60-600"))
            d.ListViewLuminaires->topLevelItem(i)->setSelected(true);
    // The window is enlarged to its preferred size, without shrinking it, before looking for cut
    // texts; a text reported then is cut even at that size.
    d.resize(d.sizeHint().expandedTo(d.size()));
    EXPECT_EQ(CHarnaisFenetre::TextesManquants(d), Noms{});
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(d), Noms{});
    EXPECT_FALSE(CHarnaisFenetre::Capturer(d, "DefinitionSourceOptique").empty());
}

}  // namespace
