/*
 * Edits a source type by its level in each treatment case, and can give that type to the project's
 * acoustic sources. FormShow sizes the grid to the number of cases and fills the lists; the levels
 * then come from the type chosen in ComboType or, in the kChoixTypeSource mode, from the type of
 * the selected sources. ButtonAppliquerClick checks the entries, creates or changes the type in
 * the project, and in that mode passes it on to the sources. Row r of the grid is case index r
 * throughout, so the rows must exist before levels are shown.
 */
#include "ui/acoustique/TDefinitionEmissionSonoreCas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/CellulesFixes.h"
#include "core/TailleGrille.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "ui/acoustique/TSelectionElementOctave.h"
#include "ui/commun/OutilsDialogue.h"

namespace {

constexpr int kAideEmissionSonoreCas = 16;

}  // namespace

// Linking a type to sources redraws nothing here: the host gives the project only.
TDefinitionEmissionSonoreCas::TDefinitionEmissionSonoreCas(CHoteEdition& hote, QWidget* parent)
    : TFormHalvane(parent), m_Projet(*hote.Projet()) {
    // The project was dereferenced above, so the host must have one open when the window is built.
    setObjectName("DefinitionEmissionSonoreCas");
    setWindowTitle(VersQ("Emission sonore"));
    SetHelpContext(kAideEmissionSonoreCas);

    QVBoxLayout* gauche = CreerChoixType(this, "Libellé : ");

    LabelPuissanceSource = CreerLabel(this, "LabelPuissanceSource", "Puissance de la source sonore emission en dB");
    LabelCas = CreerLabel(this, "LabelCas", "Cas");
    LabelNiveau = CreerLabel(this, "LabelNiveau", "Niveau");
    // Built without rows: the number of cases is read in FormShow, at each showing.
    TableauNiv = Nommer(new QTableWidget(0, 2, this), "TableauNiv");
    FixerCellules(*TableauNiv, 0, 1);
    TableauNiv->verticalHeader()->setDefaultSectionSize(20);
    TableauNiv->horizontalHeader()->setDefaultSectionSize(90);
    // The case names take the room of a column, under their title.
    TableauNiv->verticalHeader()->setMinimumWidth(90);
    // Several neighbouring cases can be selected together, and SelectionSourceSonore then writes
    // one level into all of them.
    TableauNiv->setSelectionMode(QAbstractItemView::ContiguousSelection);
    TableauNiv->setSelectionBehavior(QAbstractItemView::SelectItems);
    TableauNiv->setTabKeyNavigation(true);
    TableauNiv->setEditTriggers(QAbstractItemView::AllEditTriggers);
    SaisieReelleGrille(TableauNiv);
    TableauNiv->setMinimumWidth(2 * 90 + 2 * TableauNiv->frameWidth() + 20);

    LabelEmissionSonore = CreerLabel(this, "LabelEmissionSonore", "Liste des sources sonores :");
    ListeSourceSonore = Nommer(new QListWidget(this), "ListeSourceSonore");
    ListeSourceSonore->setSelectionMode(QAbstractItemView::SingleSelection);
    TenirListeAuPlusLong(*ListeSourceSonore);   // its longest line whole
    QHBoxLayout* const ligneBoutons = CreerBarreAppliquerOKAnnuler(*this);

    auto* niveaux = new QGridLayout;
    niveaux->addWidget(LabelPuissanceSource, 0, 0, 1, 2);
    niveaux->addWidget(LabelCas, 1, 0);
    niveaux->addWidget(LabelNiveau, 1, 1);
    niveaux->addWidget(TableauNiv, 2, 0, 1, 2);
    niveaux->setRowStretch(2, 1);
    auto* droite = new QVBoxLayout;
    droite->addWidget(LabelEmissionSonore);
    droite->addWidget(ListeSourceSonore, 1);
    auto* haut = new QHBoxLayout;
    haut->addLayout(gauche, 1);
    haut->addLayout(niveaux);
    haut->addLayout(droite, 1);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(haut, 1);
    principal->addLayout(ligneBoutons);
    resize(860, 380);

    // Reacts to a choice made by the user; code that moves the selector has to refresh the fields
    // itself, as SelectionSourceAcoustique does.
    connect(ComboType, &QComboBox::activated, this, [this] { ComboTypeChange(); });
    connect(ListeSourceSonore, &QListWidget::itemClicked, this, [this] { SelectionSourceSonore(); });
    connect(ListeSourceSonore, &QListWidget::itemActivated, this, [this] { SelectionSourceSonore(); });
    connect(ListeSourceAcoustique, &QTableWidget::itemSelectionChanged, this, [this] {
        if (m_IndiceEdition == kChoixTypeSource) SelectionSourceAcoustique();
    });
}

TDefinitionEmissionSonoreCas::~TDefinitionEmissionSonoreCas() = default;

// A row without an item reads as empty text.
std::string TDefinitionEmissionSonoreCas::Niveau(int ligne) const {
    const QTableWidgetItem* cellule = TableauNiv->item(ligne, COL_NIVEAU);
    return cellule ? DepuisQ(cellule->text()) : std::string();
}

// Writes only where FormShow has placed an item; for other rows the call does nothing.
void TDefinitionEmissionSonoreCas::EcrireNiveau(int ligne, const std::string& texte) {
    if (QTableWidgetItem* cellule = TableauNiv->item(ligne, COL_NIVEAU)) cellule->setText(VersQ(texte));
}

// Fills as many levels as the grid has rows, so the project's number of cases decides, not the
// type.
void TDefinitionEmissionSonoreCas::AfficherType(const CTypeSourceAcoustique& type) {
    EditLabel->setText(VersQ(type.GetLibelle()));
    for (int r = 0; r < TableauNiv->rowCount(); ++r) EcrireNiveau(r, FloatToStr(type.GetNiveau(r)));
}

void TDefinitionEmissionSonoreCas::Vider() {
    EditLabel->clear();
    for (int r = 0; r < TableauNiv->rowCount(); ++r) EcrireNiveau(r, "");
}

void TDefinitionEmissionSonoreCas::FormShow() {
    SetHelpContext(kAideEmissionSonoreCas);
    ButtonOK->setEnabled(true);
    // Applying without closing only makes sense where sources can be selected one group after
    // another, hence the button's link to that mode.
    ButtonAppliquer->setEnabled(m_IndiceEdition == kChoixTypeSource);
    ChargerBase(*ListeSourceSonore, "MSG_ERR_126");

    // Comes before the calls that display a type, because AfficherType and Vider loop over the
    // rows present.
    TableauNiv->setRowCount(m_Projet.GetNbCas());
    for (int r = 0; r < TableauNiv->rowCount(); ++r) {
        // The title counts from 1 while the row counts from 0: row 0 is case 1. The table owns the
        // items and deletes those of an earlier showing when they are replaced.
        auto* cas = new QTableWidgetItem(VersQ(Texte("LIB_Cas") + IntToStr(r + 1)));
        cas->setFlags(Qt::ItemIsEnabled);
        TableauNiv->setItem(r, COL_CAS, cas);
        TableauNiv->setItem(r, COL_NIVEAU, new QTableWidgetItem);
    }
    RemplirComboType(*ComboType, m_Projet);
    RemplirListeSources(*ListeSourceAcoustique, m_Projet, parentWidget());
    EditLabel->clear();
    // The first content depends on the mode: the type of the sources in one, the entry current in
    // the selector in the other.
    if (m_IndiceEdition == kChoixTypeSource)
        SelectionSourceAcoustique();
    else
        ComboTypeChange();
    // A project without cases leaves no cell to go to.
    if (TableauNiv->rowCount() > 0) TableauNiv->setCurrentCell(0, COL_NIVEAU);
}

void TDefinitionEmissionSonoreCas::ComboTypeChange() {
    // A negative index stands for a type still to be created, which ButtonAppliquerClick relies on
    // as well; the fields are then emptied for typing.
    const int indice = IndiceTravail(*ComboType);
    if (indice >= 0 && indice < m_Projet.GetNbTypesSource())
        AfficherType(*m_Projet.GetTypeSource(indice));
    else
        Vider();
}

void TDefinitionEmissionSonoreCas::SelectionSourceAcoustique() {
    // Repeats the test made by the signal's handler, so that a direct call in another mode leaves
    // the fields alone.
    if (m_IndiceEdition != kChoixTypeSource) return;
    const CTypeSourceAcoustique* type = nullptr;
    if (DepuisSource) {
        // Opened from a source, the window starts from the number handed to it, where 0 means no
        // type yet; otherwise it takes the type that TypeCommun finds for the selected rows.
        type = m_NumeroTypeSource != 0 ? m_Projet.ChercherTypeSource(m_NumeroTypeSource) : nullptr;
    } else {
        // Without any source in the project, the selector and the typed values stay as they are.
        if (m_Projet.GetNbSourcesAcoustiques() == 0) return;
        type = TypeCommun(m_Projet, LignesSelectionnees(*ListeSourceAcoustique));
    }
    // A number that names no type of the project is a new type.
    if (type && SelectionnerNumero(*ComboType, type->GetNumero())) {
        AfficherType(*type);
    } else {
        // Entry 0 is the one for a new type. Selector and fields are reset together, so that
        // applying creates a type and does not overwrite the one shown before.
        SelectionnerNumero(*ComboType, 0);
        Vider();
    }
}

void TDefinitionEmissionSonoreCas::SelectionSourceSonore() {
    TSelectionElementOctave selection(this);
    selection.Mode = TSelectionElementOctave::MODE_TYPE_SOURCE;
    const QList<QListWidgetItem*> choisis = ListeSourceSonore->selectedItems();
    // The row in the list is passed on as the element's index, so the list must keep the order
    // that the selection window expects; -1 means nothing is selected.
    selection.IndiceElement = choisis.isEmpty() ? -1 : ListeSourceSonore->row(choisis.front());
    if (Services().MontrerModal(selection) != mrOk) return;
    // The chosen value goes into each selected row of the grid; the other cases keep their level,
    // and the label is not touched.
    for (int r : LignesSelectionnees(*TableauNiv)) EcrireNiveau(r, FloatToStr(selection.Valeur1));
}

// Stops at the first level that is not a real and puts the cursor on it, ready to be corrected. A
// grid without rows passes.
int TDefinitionEmissionSonoreCas::VerifierNiveaux() {
    for (int r = 0; r < TableauNiv->rowCount(); ++r) {
        double valeur = 0;
        if (TryStrToFloat(Niveau(r), valeur)) continue;
        Message(Texte("MSG_ERR_127"));
        TableauNiv->setCurrentCell(r, COL_NIVEAU);
        TableauNiv->setFocus();
        return -1;
    }
    return 1;
}

void TDefinitionEmissionSonoreCas::ButtonAppliquerClick() {
    // Both checks come before the project is touched, so a refused entry changes nothing.
    if (VerifierNiveaux() != 1 || !LibelleAccepte(DepuisQ(EditLabel->text()))) {
        SetModalResult(mrNone);
        return;
    }
    const std::string libelle = DepuisQ(EditLabel->text());
    const int n = TableauNiv->rowCount();
    // The result of the conversion can be ignored, because VerifierNiveaux has just accepted these
    // same cells.
    auto niveau = [this](int r) {
        double valeur = 0;
        TryStrToFloat(Niveau(r), valeur);
        return valeur;
    };
    CTypeSourceAcoustique* applique = nullptr;
    const int indice = IndiceTravail(*ComboType);
    if (indice < 0) {
        auto nouveau = std::make_unique<CTypeSourceAcoustique>();
        nouveau->SetNumero(m_Projet.GetNbTypesSource() + 1);
        nouveau->SetLibelle(libelle);
        for (int r = 0; r < n; ++r) nouveau->SetNiveau(r, niveau(r));
        // Kept because nouveau is empty once it has been moved into the project; the pointer is
        // used only after the addition has succeeded.
        CTypeSourceAcoustique* ajoute = nouveau.get();
        if (m_Projet.AjouterTypeSource(std::move(nouveau)) != 1) {
            Message(Texte("MSG_ERR_128"));
            SetModalResult(mrNone);
            return;
        }
        applique = ajoute;
        // The window can stay open in this mode. Selecting the entry just added, the last of the
        // refilled list, makes a second Apply change that type instead of creating another.
        if (m_IndiceEdition == kChoixTypeSource) {
            RemplirComboType(*ComboType, m_Projet);
            const QSignalBlocker bloque(ComboType);
            ComboType->setCurrentIndex(ComboType->count() - 1);
        }
    } else {
        if (indice >= m_Projet.GetNbTypesSource()) return;
        applique = m_Projet.GetTypeSource(indice);
        // Compares the label, then the levels up to the first difference. The levels come back
        // from text, so gaps within kToleranceValeurs do not count as a change.
        bool change = applique->GetLibelle() != libelle;
        for (int r = 0; r < n && !change; ++r)
            change = !EgaliteReels(niveau(r), applique->GetNiveau(r), kToleranceValeurs);
        if (change) {
            // Asked only for a real change. A refusal leaves the type as it was and returns before
            // any source is linked; an unchanged type skips the question and is still linked
            // below.
            if (!Question("MSG_QUES_010", "MSG_CONFIRMATION")) return;
            applique->SetLibelle(libelle);
            for (int r = 0; r < n; ++r) applique->SetNiveau(r, niveau(r));
            // Marks the project only after an accepted change to an existing type.
            m_Projet.SetModifieTypeCalcul(true);
        }
    }
    if (m_IndiceEdition != kChoixTypeSource) return;
    if (DepuisSource) {
        // Opened from a source, the window links nothing itself: it leaves the type's number here
        // for its opener to take.
        m_NumeroTypeSource = applique->GetNumero();
        return;
    }
    // Gives the type to the sources selected in the list, whether it was created, changed or left
    // as it was.
    if (m_Projet.GetNbSourcesAcoustiques() > 0) LierSources(m_Projet, applique, LignesSelectionnees(*ListeSourceAcoustique));
}
