/*
 * Offers one source and a set of cells taken from the calculation types of the project other than
 * the current one. The choice narrows in steps: the type sets how many entities the source combo
 * numbers, and the chosen entity fills the read-only edits, m_Source and the cell list. The
 * constructor builds the widgets and then runs the type handler once, so the window is filled
 * before it is first shown. The accessors read the widgets and m_Source directly, with no separate
 * copy of the result. The cell list and PositionsCellules are parallel and are refilled together
 * in ListerCellules.
 */
#include "ui/acoustique/TImporterSourceRecepteur.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/AppliFenetres.h"
#include "core/CLangue.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "ui/acoustique/SaisieSourceCellules.h"
#include "ui/commun/OutilsFenetre.h"

namespace {

// Help context set when the current type is DL2; the constant below serves the other types.
constexpr int kAideDepuisZone = 55;
constexpr int kAideDepuisCas = 54;

// The types offered over each current type, in list order: the current one is never offered.
struct STypeOffert {
    // Key handed to Texte when the combo is filled; what Texte returns is the text listed.
    const char* Cle;
    // Stored as the combo item's data and read back by the handlers, which therefore do not depend
    // on an item's rank.
    TypeCalcul Type;
};
// Skipping the current type shifts the ranks: with DL2 current, index 1 of the combo is Tr, not
// DL2.
constexpr STypeOffert kTypesOfferts[] = {
    {"LIB_Propagation", CALCUL_PROPAGATION}, {"LIB_DL2", CALCUL_DL2}, {"LIB_Tr", CALCUL_TR},
    {"LIB_D2S", CALCUL_D2S},                 {"LIB_DN", CALCUL_DN},
};

// The case `indice` of a Tr, D2S or DN type.
const CTypeCalculAcoustique* Cas(const CProjet& projet, int type, int indice) {
    // Propagation and DL2 fall to the default, and ComboSourceChange tests for that null before
    // reading a case. The index is not checked here; the caller has already compared it with
    // NombreEntites.
    switch (type) {
        case CALCUL_TR: return projet.GetCalculTr(indice);
        case CALCUL_D2S: return projet.GetCalculD2S(indice);
        case CALCUL_DN: return projet.GetCalculDN(indice);
        default: return nullptr;
    }
}

// The number of entities the source combo lists for a type, and the upper bound of the index
// ComboSourceChange accepts. Each count must therefore go with the getter used there for the same
// type. An unlisted code gives 0, which the type handler treats as nothing to import.
int NombreEntites(const CProjet& projet, int type) {
    switch (type) {
        case CALCUL_PROPAGATION: return projet.GetNbSourcesAcoustiques();
        case CALCUL_DL2: return projet.GetNbZonesDeDecroissance();
        case CALCUL_TR: return projet.GetNbCalculsTr();
        case CALCUL_D2S: return projet.GetNbCalculsD2S();
        case CALCUL_DN: return projet.GetNbCalculsDN();
        default: return 0;
    }
}

}  // namespace

// The project is held by reference and must outlive the window. Its current type is read once,
// here: if it changed later, the types offered, the hidden parts and the help context would stay
// as they are.
TImporterSourceRecepteur::TImporterSourceRecepteur(CProjet& projet, QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Projet(projet) {
    setObjectName("ImporterSourceRecepteur");
    setWindowTitle(VersQ("Importer"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    GroupBoxDefinitionSource = CreerGroupe(this, "GroupBoxDefinitionSource", "Source");
    LabelTypeCalcul = CreerLabel(GroupBoxDefinitionSource, "LabelTypeCalcul", "Type de calcul :");
    ComboBoxTypeCalcul = Nommer(new QComboBox(GroupBoxDefinitionSource), "ComboBoxTypeCalcul");
    LabelNoSource = CreerLabel(GroupBoxDefinitionSource, "LabelNoSource", "Source N° : ");
    ComboSource = Nommer(new QComboBox(GroupBoxDefinitionSource), "ComboSource");
    LabelLibelle = CreerLabel(GroupBoxDefinitionSource, "LabelLibelle", "Libellé : ");
    EditLibelle = CreerEdit(GroupBoxDefinitionSource, "EditLibelle");
    LabelXSource = CreerLabel(GroupBoxDefinitionSource, "LabelXSource", "Position en x :");
    EditX = CreerEdit(GroupBoxDefinitionSource, "EditX");
    LabelYSource = CreerLabel(GroupBoxDefinitionSource, "LabelYSource", "Position en y :");
    EditY = CreerEdit(GroupBoxDefinitionSource, "EditY");
    LabelHauteur = CreerLabel(GroupBoxDefinitionSource, "LabelHauteur", "Hauteur :");
    EditH = CreerEdit(GroupBoxDefinitionSource, "EditH");
    // GetLibelle returns the text of its edit, so typing must not be able to change it.
    for (QLineEdit* edit : {EditLibelle, EditX, EditY, EditH}) edit->setReadOnly(true);
    CheckBoxImporterSource =
        CreerControle<QCheckBox>(GroupBoxDefinitionSource, "CheckBoxImporterSource", "Importer la source");
    CheckBoxImporterSource->setChecked(true);
    LabelTypeCalcul->setBuddy(ComboBoxTypeCalcul);
    LabelNoSource->setBuddy(ComboSource);

    auto* source = new QGridLayout(GroupBoxDefinitionSource);
    source->addWidget(LabelTypeCalcul, 0, 0);
    source->addWidget(ComboBoxTypeCalcul, 0, 1);
    source->addWidget(LabelNoSource, 1, 0);
    source->addWidget(ComboSource, 1, 1);
    source->addWidget(LabelLibelle, 2, 0);
    source->addWidget(EditLibelle, 2, 1, 1, 3);
    source->addWidget(LabelXSource, 3, 0);
    source->addWidget(EditX, 3, 1);
    source->addWidget(LabelYSource, 3, 2);
    source->addWidget(EditY, 3, 3);
    source->addWidget(LabelHauteur, 4, 0);
    source->addWidget(EditH, 4, 1);
    source->addWidget(CheckBoxImporterSource, 4, 2, 1, 2);

    GroupBoxCellules = CreerGroupe(this, "GroupBoxCellules", "Cellules");
    CheckListBoxCellules = Nommer(new QListWidget(GroupBoxCellules), "CheckListBoxCellules");
    CheckListBoxCellules->setMinimumHeight(160);
    PanelCellules = Nommer(new QWidget(GroupBoxCellules), "PanelCellules");
    ButtonToutSelectionner = CreerBouton(PanelCellules, "ButtonToutSelectionner", "Tout sélectionner");
    ButtonToutDeselectionner = CreerBouton(PanelCellules, "ButtonToutDeselectionner", "Tout dé-sélectionner");
    auto* commandes = new QHBoxLayout(PanelCellules);
    // Without this the inner layout would add its own margins to those of the group box, and the
    // buttons would no longer line up with the list.
    commandes->setContentsMargins(0, 0, 0, 0);
    commandes->addWidget(ButtonToutSelectionner);
    commandes->addWidget(ButtonToutDeselectionner);
    commandes->addStretch();
    auto* cellules = new QVBoxLayout(GroupBoxCellules);
    cellules->addWidget(CheckListBoxCellules);
    cellules->addWidget(PanelCellules);

    PanelAction = Nommer(new QWidget(this), "PanelAction");
    // No OK handler is passed: the choices already sit in the widgets and m_Source, so there is
    // nothing to store on closing.
    const SBarreBoutons barre = CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler}, {}, PanelAction);
    ButtonOK = barre.OK;
    ButtonAnnuler = barre.Annuler;
    barre.Ligne->setContentsMargins(0, 0, 0, 0);
    PanelAction->setLayout(barre.Ligne);

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(GroupBoxDefinitionSource);
    principal->addWidget(GroupBoxCellules);
    principal->addWidget(PanelAction);
    // Holds the window at the layout's size hint: the user cannot resize it, and it follows its
    // contents when the cell part is hidden.
    principal->setSizeConstraint(QLayout::SetFixedSize);

    // `activated` comes from the user's choice only, so the clear, addItem and setCurrentIndex
    // calls in the handlers do not trigger them again. It also comes when the same item is chosen
    // again, which relists the cells and resets their ticks.
    connect(ComboBoxTypeCalcul, &QComboBox::activated, this, [this] { ComboBoxTypeCalculChange(ComboBoxTypeCalcul); });
    connect(ComboSource, &QComboBox::activated, this, [this] { ComboSourceChange(ComboSource); });
    connect(ButtonToutSelectionner, &QPushButton::clicked, this, [this] { ButtonToutSelectionnerClick(); });
    connect(ButtonToutDeselectionner, &QPushButton::clicked, this, [this] { ButtonToutDeselectionnerClick(); });

    // Set up at once: the window has no show step of its own.
    TraduireFenetre(this);
    const TypeCalcul courant = m_Projet.GetTypeCalculAcoustique();
    for (const STypeOffert& offert : kTypesOfferts)
        if (offert.Type != courant) ComboBoxTypeCalcul->addItem(VersQ(Texte(offert.Cle)), int(offert.Type));
    const bool depuisZone = courant == CALCUL_DL2;
    SetHelpContext(depuisZone ? kAideDepuisZone : kAideDepuisCas);
    // A decay zone takes the source only; the window shrinks to what is left.
    GroupBoxCellules->setVisible(!depuisZone);
    // Hiding the box leaves it ticked, so GetImporterSource answers true over a decay zone.
    CheckBoxImporterSource->setVisible(!depuisZone);
    CheckListBoxCellules->clear();
    ComboBoxTypeCalcul->setCurrentIndex(0);
    // setCurrentIndex does not emit `activated`, so the handler is called by hand. With a null
    // sender the propagation cells are still listed, because the list is empty at this point.
    ComboBoxTypeCalculChange(nullptr);
}

bool TImporterSourceRecepteur::GetImporterSource() const { return CheckBoxImporterSource->isChecked(); }

std::string TImporterSourceRecepteur::GetLibelle() const { return DepuisQ(EditLibelle->text()); }

// The ticks live in the list items alone, and the item's index finds the centre: with items 0 and
// 2 ticked out of three, entries 0 and 2 of PositionsCellules come back. The centres are the
// stored ones, not read back from the item text.
std::vector<CPoint3D> TImporterSourceRecepteur::GetPositionsCellulesCochees() const {
    std::vector<CPoint3D> cochees;
    for (int i = 0; i < CheckListBoxCellules->count(); ++i)
        if (CheckListBoxCellules->item(i)->checkState() == Qt::Checked) cochees.push_back(PositionsCellules[i]);
    return cochees;
}

// For display only: at three decimals two close cells can read alike, while PositionsCellules
// still tells them apart.
std::string TImporterSourceRecepteur::FormaterPosition(double x, double y, double z) {
    return "X=" + FormatFloat("0.000", x) + " ; Y=" + FormatFloat("0.000", y) + " ; Z=" + FormatFloat("0.000", z);
}

void TImporterSourceRecepteur::ComboBoxTypeCalculChange(QObject* sender) {
    const int type = ComboBoxTypeCalcul->currentData().toInt();
    const int nombre = NombreEntites(m_Projet, type);
    ComboSource->clear();
    // The texts count from 1 but the combo's index from 0: the item "3" stands for entity 2.
    for (int i = 1; i <= nombre; ++i) ComboSource->addItem(VersQ(IntToStr(i)));
    const bool disponible = nombre > 0;
    // The list type is spelled out because the pointers are of different classes, from which a
    // bare braced list could not deduce one type.
    for (QWidget* controle : std::initializer_list<QWidget*>{ComboSource, EditLibelle, EditX, EditY, EditH,
                                                              CheckBoxImporterSource})
        controle->setEnabled(disponible);
    if (disponible) {
        ComboSource->setCurrentIndex(0);
        // The sender is passed on unchanged, as ComboSourceChange compares it with the type combo
        // to decide whether the propagation cells must be listed afresh.
        ComboSourceChange(sender);
        ButtonOK->setEnabled(true);
        return;
    }
    // Nothing to take from this type.
    for (QLineEdit* edit : {EditLibelle, EditX, EditY, EditH}) edit->clear();
    // Empties the list and PositionsCellules together. m_Source keeps its former value, so the
    // position accessors mean something only while OK is enabled.
    ListerCellules({}, false);
    ButtonToutSelectionner->setEnabled(false);
    ButtonToutDeselectionner->setEnabled(false);
    ButtonOK->setEnabled(false);
}

void TImporterSourceRecepteur::ComboSourceChange(QObject* sender) {
    const int type = ComboBoxTypeCalcul->currentData().toInt();
    const int indice = ComboSource->currentIndex();
    // The index is -1 when the combo is empty. Past this test the getters below receive an index
    // in range: 0 to 2 for three entities.
    if (indice < 0 || indice >= NombreEntites(m_Projet, type)) return;
    std::string libelle;
    std::vector<CPoint3D> centres;
    if (type == CALCUL_PROPAGATION) {
        const CSourceAcoustique* source = m_Projet.GetSourceAcoustique(indice);
        libelle = source->GetLibelle();
        m_Source = source->GetPosition();
        // The propagation cells belong to the project, not to a source: another source keeps the
        // list and its ticks.
        if (CheckListBoxCellules->count() == 0 || sender == ComboBoxTypeCalcul) {
            for (int i = 0; i < m_Projet.GetNbCellulesAcoustiques(); ++i)
                centres.push_back(m_Projet.GetCelluleAcoustique(i)->GetCentre());
            // These cells start unticked, whereas those of a zone or a case start ticked, being
            // the cells that belong to the chosen entity.
            ListerCellules(centres, false);
        }
    } else if (type == CALCUL_DL2) {
        const CZoneDeDecroissance* zone = m_Projet.GetZoneDeDecroissance(indice);
        libelle = zone->GetLibelle();
        m_Source = zone->GetPosition();
        for (int i = 0; i < zone->GetNbCellules(); ++i) centres.push_back(zone->GetCellule(i)->GetCentre());
        // Relisted at each choice of a zone, so ticks changed by hand do not carry over to the
        // next one.
        ListerCellules(centres, true);
    } else if (const CTypeCalculAcoustique* cas = Cas(m_Projet, type, indice)) {
        libelle = cas->GetLibelle();
        m_Source = cas->GetPosition();
        for (int i = 0; i < cas->GetNbCellules(); ++i) centres.push_back(cas->GetCellule(i)->GetCentre());
        ListerCellules(centres, true);
    }
    EditLibelle->setText(VersQ(libelle));
    EditX->setText(VersQ(TexteReel(m_Source.x)));
    EditY->setText(VersQ(TexteReel(m_Source.y)));
    EditH->setText(VersQ(TexteReel(m_Source.z)));
    // Counted after the branches, since the propagation branch may have kept the former list. An
    // entity without cells leaves both buttons disabled.
    const bool cellules = CheckListBoxCellules->count() > 0;
    ButtonToutSelectionner->setEnabled(cellules);
    ButtonToutDeselectionner->setEnabled(cellules);
}

void TImporterSourceRecepteur::ListerCellules(const std::vector<CPoint3D>& centres, bool cochees) {
    CheckListBoxCellules->clear();
    PositionsCellules.clear();
    for (const CPoint3D& centre : centres) {
        // Giving the list as parent appends the item and makes the list its owner: no addItem is
        // needed, and clear() deletes it.
        auto* item = new QListWidgetItem(VersQ(FormaterPosition(centre.x, centre.y, centre.z)), CheckListBoxCellules);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // An item has a tick box only once its check state is set, so unticked cells need this
        // call too.
        item->setCheckState(cochees ? Qt::Checked : Qt::Unchecked);
        PositionsCellules.push_back(centre);
    }
}

// Changes the ticks only; the items and PositionsCellules stay in step.
void TImporterSourceRecepteur::CocherTout(bool coche) {
    for (int i = 0; i < CheckListBoxCellules->count(); ++i)
        CheckListBoxCellules->item(i)->setCheckState(coche ? Qt::Checked : Qt::Unchecked);
}

void TImporterSourceRecepteur::ButtonToutSelectionnerClick() { CocherTout(true); }

void TImporterSourceRecepteur::ButtonToutDeselectionnerClick() { CocherTout(false); }
