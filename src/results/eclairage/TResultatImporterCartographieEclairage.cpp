/*
 * Builds a form that reads a lighting result file into the project's grids, passing the ticked
 * operation to the reader as a code. Picking a file guesses the natural component from its path
 * and ticks the matching button. OK then checks the path, the file and the component in that
 * order, reads, and marks the map as imported. FormShow decides whether the component group is
 * visible and the file picker relies on that, so it has to run before a file is picked. The modal
 * result stays at mrNone until a read has succeeded.
 */
#include "results/eclairage/TResultatImporterCartographieEclairage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>

#include "calculation/ResultatsEclairage.h"
#include "core/CLangue.h"
#include "core/KitControles.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"

namespace {

// ASCII bytes alone are lowered: the bytes of an accented UTF-8 letter are 0x80 or above and pass
// unchanged, so "ÉclairCIEL" becomes "Éclairciel". Taking each byte as unsigned char keeps the
// value given to tolower in its valid range, which a negative char would leave.
std::string EnMinusculesEclair(std::string texte) {
    std::transform(texte.begin(), texte.end(), texte.begin(),
                   [](unsigned char c) { return static_cast<char>(c < 0x80 ? std::tolower(c) : c); });
    return texte;
}

}  // namespace

TResultatImporterCartographieEclairage::TResultatImporterCartographieEclairage(CHoteEdition& hote,
                                                                               QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Hote(hote) {
    setObjectName("ResultatImporterCartographieEclairage");
    setWindowTitle(QString::fromUtf8("Importer cartographie éclairage"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    SetHelpContext(kAideImporterCartographieEclairage);

    // Between the file and the buttons: the component, shown for natural light only, then the
    // operation.
    auto* milieu = new QWidget(this);
    GroupBoxTypeResultats = CreerGroupe(milieu, "GroupBoxTypeResultats", "Type de résultats à importer");
    RadioButtonResultatsCiel = CreerControle<QRadioButton>(GroupBoxTypeResultats, "RadioButtonResultatsCiel", "Ciel");
    RadioButtonResultatsSoleilDirect =
        CreerControle<QRadioButton>(GroupBoxTypeResultats, "RadioButtonResultatsSoleilDirect", "Soleil direct");
    RadioButtonResultatsSoleilIndirect =
        CreerControle<QRadioButton>(GroupBoxTypeResultats, "RadioButtonResultatsSoleilIndirect", "Soleil indirect");
    auto* composantes = new QGridLayout(GroupBoxTypeResultats);
    composantes->addWidget(RadioButtonResultatsCiel, 0, 0);
    composantes->addWidget(RadioButtonResultatsSoleilDirect, 0, 1);
    composantes->addWidget(RadioButtonResultatsSoleilIndirect, 0, 2);

    GroupBoxOperationEclair =
        CreerGroupe(milieu, "GroupBoxOperationEclair", "Type d'opération à effectuer sur la cartographie en cours");
    RadioButtonAjouterEclair = CreerControle<QRadioButton>(GroupBoxOperationEclair, "RadioButtonAjouterEclair", "Ajouter");
    RadioButtonSoustraireEclair =
        CreerControle<QRadioButton>(GroupBoxOperationEclair, "RadioButtonSoustraireEclair", "Soustraire");
    RadioButtonEcartRelatifEclair =
        CreerControle<QRadioButton>(GroupBoxOperationEclair, "RadioButtonEcartRelatifEclair", "Ecart relatif");
    RadioButtonRemplacerEclair =
        CreerControle<QRadioButton>(GroupBoxOperationEclair, "RadioButtonRemplacerEclair", "Remplacer");
    // One operation is ticked from the start and the radio buttons of a group exclude each other,
    // so an operation is chosen even if the user touches nothing here.
    RadioButtonRemplacerEclair->setChecked(true);
    auto* operations = new QGridLayout(GroupBoxOperationEclair);
    operations->addWidget(RadioButtonAjouterEclair, 0, 0);
    operations->addWidget(RadioButtonSoustraireEclair, 0, 1);
    operations->addWidget(RadioButtonEcartRelatifEclair, 0, 2);
    operations->addWidget(RadioButtonRemplacerEclair, 0, 3);

    auto* colonne = new QVBoxLayout(milieu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->addWidget(GroupBoxTypeResultats);
    colonne->addWidget(GroupBoxOperationEclair);

    // The chooser receives milieu as its middle part, so both groups are laid out in it first. The
    // lambdas capture this and run on a later click, when the pointers copied below are set.
    m_Choix = CreerFenetreImport(*this, milieu, [this] { ButtonSelectionnerClick(); }, [this] { ButtonOKClick(); },
                                 "Eclair");
    // These members are second names for the chooser's own widgets: m_Choix and the fields point
    // to the same objects, so a path shown through one is read through the other.
    GroupBoxSelectionFichierEclair = m_Choix.GroupBoxSelectionFichier;
    LabelFichierEclair = m_Choix.LabelFichier;
    EditFichier = m_Choix.EditFichier;
    // Room for a path 420 pixels long at the usual text size, as much with larger text.
    EditFichier->setMinimumWidth(PixelsSelonTexte(*EditFichier, 420));
    ButtonSelectionner = m_Choix.ButtonSelectionner;
    ButtonOK = m_Choix.ButtonOK;
    ButtonAnnuler = m_Choix.ButtonAnnuler;
}

void TResultatImporterCartographieEclairage::FormShow() {
    const CProjet* projet = m_Hote.Projet();
    const bool naturel = projet && projet->GetTypeEclairage() == ECLAIRAGE_NATUREL;
    // The window's layout shortens the form by the hidden group's height.
    GroupBoxTypeResultats->setVisible(naturel);
    // Ticks left from an earlier showing are removed once their group is hidden, so
    // ComposanteChoisie gives -1 for a project that is not natural.
    if (!naturel) CocherComposante(-1);
}

int TResultatImporterCartographieEclairage::DevinerComposante(const std::string& chemin) {
    const std::string minuscules = EnMinusculesEclair(chemin);
    // "EclairSoleil_ind" holds "EclairSoleil": the indirect sun is tested first.
    if (minuscules.find("eclairciel") != std::string::npos) return 0;
    // For example "Salle_EclairSoleil_IND.car" is lowered, fails the sky test and gives 2 here; if
    // this test came after the next one, the same name would give 1.
    if (minuscules.find("eclairsoleil_ind") != std::string::npos) return 2;
    if (minuscules.find("eclairsoleil") != std::string::npos) return 1;
    return -1;
}

void TResultatImporterCartographieEclairage::CocherComposante(int composante) {
    QRadioButton* const boutons[] = {RadioButtonResultatsCiel, RadioButtonResultatsSoleilDirect,
                                     RadioButtonResultatsSoleilIndirect};
    for (int i = 0; i < 3; ++i) {
        // Radio buttons of one group never uncheck themselves: each is set on its own.
        boutons[i]->setAutoExclusive(false);
        // With composante at -1 no index matches, so all three end unticked; with 2 the first two
        // are cleared and the third is ticked.
        boutons[i]->setChecked(i == composante);
        boutons[i]->setAutoExclusive(true);
    }
}

// The numbers are the button indices used by CocherComposante, so a guess ticked there comes back
// unchanged here.
int TResultatImporterCartographieEclairage::ComposanteChoisie() const {
    if (RadioButtonResultatsCiel->isChecked()) return 0;
    if (RadioButtonResultatsSoleilDirect->isChecked()) return 1;
    if (RadioButtonResultatsSoleilIndirect->isChecked()) return 2;
    return -1;
}

int TResultatImporterCartographieEclairage::CodeOperation() const {
    if (RadioButtonAjouterEclair->isChecked()) return CARTO_SOMME;
    if (RadioButtonSoustraireEclair->isChecked()) return CARTO_DIFFERENCE;
    if (RadioButtonEcartRelatifEclair->isChecked()) return CARTO_DIFFERENCE_RELATIVE;
    // Remplacer needs no test of its own: it is what remains when none of the other three is
    // ticked.
    return CARTO_IMPORTEE;
}

void TResultatImporterCartographieEclairage::ButtonSelectionnerClick() {
    const std::string dossier = m_Hote.DossierProjet();
    if (!ChoisirFichierResultats(m_Choix, "LIB_FichierResultatsEclair", dossier)) return;
    // isHidden reads the flag set by FormShow, whether or not the window itself is on screen. A
    // path that names no component gives -1 and clears the ticks, so OK asks for a component
    // instead of reusing the one ticked for the previous file.
    if (!GroupBoxTypeResultats->isHidden()) CocherComposante(DevinerComposante(CheminDepuisQ(EditFichier->text())));
}

void TResultatImporterCartographieEclairage::ButtonOKClick() {
    // Set first so that each early return below leaves the form open for another try; mrOk
    // replaces it after a successful read.
    SetModalResult(mrNone);
    CProjet* projet = m_Hote.Projet();
    if (!projet) return;
    const std::string chemin = CheminDepuisQ(EditFichier->text());
    if (EditFichier->text().trimmed().isEmpty()) {
        Message(Texte("MSG_ERR_484"));
        return;
    }
    if (!FichierResultatsLisible(chemin)) {
        Message(Texte("MSG_ERR_485"));
        return;
    }
    const bool naturel = projet->GetTypeEclairage() == ECLAIRAGE_NATUREL;
    const int composante = ComposanteChoisie();
    // Natural light needs a component because its reader takes one; for other lighting the value
    // is not passed on, so -1 is accepted.
    if (naturel && composante < 0) {
        Message(Texte("MSG_ERR_486"));
        return;
    }
    const int code = CodeOperation();

    // A refused file leaves every grid as it was.
    CSablier sablier;
    const int lu = naturel ? LireEclairementsNaturels(*projet, chemin, composante, code)
                           : LireEclairements(*projet, chemin, code);
    if (lu != 1) {
        // The wait cursor ends before the message, so that the user does not answer it under an
        // hourglass.
        sablier.Arreter();
        Message(Texte("MSG_ERR_483"));
        return;
    }
    // The grids have changed whatever follows: the map is the imported one.
    projet->SetCartographieImportee(true);
    // Set before the daylight factors are recomputed: a failure there is reported but does not
    // undo the import, and the form still ends with mrOk.
    SetModalResult(mrOk);
    // The tests run left to right and stop at the first false one, so the factors are recomputed
    // for a sky file in a natural project and left alone after either sun component.
    if (naturel && composante == 0 && CalculerFacteurLumiereDuJour(*projet, false, false) != 1) {
        sablier.Arreter();
        Message(Texte("MSG_ERR_587"));
    }
}
