/*
 * Chooses the emission dialog that fits the project's analysis and supplies the behaviour both
 * dialogs inherit. The mode in m_IndiceEdition decides what the type chooser and the source list
 * hold, and how a chooser position becomes a type index. The selected list rows then serve as
 * project source indices: TypeCommun reads the type they share, LierSources attaches the applied
 * one. The filling methods block the signals of the widget they fill, so a window must refresh
 * whatever depends on it after calling them.
 */
#include "ui/acoustique/EmissionSonore.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/CellulesFixes.h"
#include "core/KitControles.h"
#include "core/TFormHalvane.h"
#include "core/TailleGrille.h"
#include "model/acoustique/CBdd.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "ui/acoustique/TDefinitionEmissionSonoreCas.h"
#include "ui/acoustique/TDefinitionEmissionSonoreOctave.h"

namespace {

// Both dialogs take the same three settings, which must be in place before the modal show.
template <typename Dialogue>
int OuvrirEmission(CHoteEdition& hote, QWidget* proprietaire, SOuvertureEmission& ouverture) {
    Dialogue dialogue(hote, proprietaire);
    dialogue.DepuisSource = ouverture.DepuisSource;
    dialogue.SetIndiceEdition(ouverture.IndiceEdition);
    dialogue.SetNumeroTypeSource(ouverture.NumeroTypeSource);
    const int resultat = Services().MontrerModal(dialogue);
    // Any other result leaves the opener's number as it was handed in.
    if (resultat == mrOk) ouverture.NumeroTypeSource = dialogue.GetNumeroTypeSource();
    return resultat;
}

// The item belongs to nobody until setItem gives it to the table, which then deletes it. Leaving
// out the editable flag keeps the text read-only.
QTableWidgetItem* Ligne(const std::string& texte) {
    auto* cellule = new QTableWidgetItem(VersQ(texte));
    cellule->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return cellule;
}

}  // namespace

int OuvrirEmissionSonore(CHoteEdition& hote, QWidget* proprietaire, SOuvertureEmission& ouverture) {
    const CProjet* projet = hote.Projet();
    if (!projet) return mrNone;
    if (projet->GetTypeAnalyse() == ANALYSE_OCTAVE)
        return OuvrirEmission<TDefinitionEmissionSonoreOctave>(hote, proprietaire, ouverture);
    if (projet->GetTypeAnalyse() == ANALYSE_CAS)
        return OuvrirEmission<TDefinitionEmissionSonoreCas>(hote, proprietaire, ouverture);
    return mrNone;
}

QVBoxLayout* CEmissionSonore::CreerChoixType(QWidget* fenetre, const char* texteLibelle) {
    LabelListeSourceAcoustique = CreerLabel(fenetre, "LabelListeSourceAcoustique", "Source à définir :");
    ListeSourceAcoustique = Nommer(new QTableWidget(1, 1, fenetre), "ListeSourceAcoustique");
    FixerCellules(*ListeSourceAcoustique, 0, 0);
    ListeSourceAcoustique->horizontalHeader()->setStretchLastSection(true);
    ListeSourceAcoustique->verticalHeader()->setDefaultSectionSize(HauteurLigneGrille(*ListeSourceAcoustique, 20));
    ListeSourceAcoustique->setSelectionMode(QAbstractItemView::ContiguousSelection);
    ListeSourceAcoustique->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListeSourceAcoustique->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListeSourceAcoustique->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LabelTypeDeSource = CreerLabel(fenetre, "LabelTypeDeSource", "Type de source :");
    ComboType = Nommer(new QComboBox(fenetre), "ComboType");
    LabelLibelle = CreerLabel(fenetre, "LabelLibelle", texteLibelle);
    EditLabel = CreerEdit(fenetre, "EditLabel");

    auto* gauche = new QVBoxLayout;
    gauche->addWidget(LabelListeSourceAcoustique);
    // The stretch factor gives the list all the spare height, while the chooser rows below keep
    // theirs.
    gauche->addWidget(ListeSourceAcoustique, 1);
    auto* type = new QGridLayout;
    type->addWidget(LabelTypeDeSource, 0, 0);
    type->addWidget(ComboType, 0, 1);
    type->addWidget(LabelLibelle, 1, 0);
    type->addWidget(EditLabel, 1, 1);
    gauche->addLayout(type);
    return gauche;
}

void CEmissionSonore::RemplirComboType(QComboBox& combo, const CProjet& projet) const {
    // Otherwise clearing and adding the first item would signal index changes while the combo is
    // still half filled.
    const QSignalBlocker bloque(combo);
    combo.clear();
    if (m_IndiceEdition >= 0) {
        // An index past the end of the project's list gives a blank item instead of an
        // out-of-range read.
        const CTypeSourceAcoustique* type =
            m_IndiceEdition < projet.GetNbTypesSource() ? projet.GetTypeSource(m_IndiceEdition) : nullptr;
        combo.addItem(type ? QString::number(type->GetNumero()) : QString());
    } else {
        combo.addItem(VersQ(Texte("LIB_Nouveau")));
        // Items must stay in project list order, because IndiceTravail works from the position and
        // not from the number shown. With types numbered 4 and 7, item 2 shows 7 and stands for
        // index 1.
        if (m_IndiceEdition == kChoixTypeSource)
            for (int i = 0; i < projet.GetNbTypesSource(); ++i)
                combo.addItem(QString::number(projet.GetTypeSource(i)->GetNumero()));
    }
    combo.setCurrentIndex(0);
    LargeurSelonContenu(combo);
}

int CEmissionSonore::IndiceTravail(const QComboBox& combo) const {
    // Item 0 gives -1, the new type. An empty combo has current index -1 and gives -2, so callers
    // should test for a negative value rather than for -1 alone.
    if (m_IndiceEdition == kChoixTypeSource) return combo.currentIndex() - 1;
    return m_IndiceEdition;
}

bool CEmissionSonore::SelectionnerNumero(QComboBox& combo, int numero) {
    const QSignalBlocker bloque(combo);
    // Item 0 is the new type, whatever its text.
    const int item = numero > 0 ? combo.findText(QString::number(numero)) : -1;
    // Position 0 counts as not found, so outside mode -2 the result is false even if the single
    // item shows that number.
    combo.setCurrentIndex(item > 0 ? item : 0);
    return item > 0;
}

void CEmissionSonore::RemplirListeSources(QTableWidget& liste, const CProjet& projet, const QWidget* proprietaire) const {
    const QSignalBlocker bloque(liste);
    liste.clearContents();
    std::vector<std::string> lignes;
    // The blank row and the placeholder rows still have index 0, which TypeCommun and LierSources
    // would take for the project's first source if there is one.
    if (m_IndiceEdition != kChoixTypeSource) {
        lignes.push_back("");
    } else if (DepuisSource) {
        // The edit is found by its object name, so renaming it in the source window would silently
        // bring up the undefined-label text here.
        const QLineEdit* edit = proprietaire ? proprietaire->findChild<QLineEdit*>(QStringLiteral("EditLibelle")) : nullptr;
        const std::string libelle = edit ? DepuisQ(edit->text()) : std::string();
        lignes.push_back(libelle.empty() ? Texte("LIB_LibelleNonDefini") : libelle);
    } else if (projet.GetNbSourcesAcoustiques() == 0) {
        lignes.push_back(Texte("LIB_SourcesNonDefinies"));
    } else {
        // Row i must remain source i, since the selected rows are later used directly as source
        // indices.
        for (int i = 0; i < projet.GetNbSourcesAcoustiques(); ++i) lignes.push_back(projet.GetSourceAcoustique(i)->GetLibelle());
    }
    liste.setRowCount(static_cast<int>(lignes.size()));
    for (size_t i = 0; i < lignes.size(); ++i) liste.setItem(static_cast<int>(i), 0, Ligne(lignes[i]));
    liste.setCurrentCell(0, 0);
}

std::vector<int> CEmissionSonore::LignesSelectionnees(const QTableWidget& liste) {
    // The set sorts the rows and drops duplicates when ranges overlap or arrive out of order;
    // LierSources counts on the ascending order.
    std::set<int> lignes;
    for (const QTableWidgetSelectionRange& plage : liste.selectedRanges())
        for (int r = plage.topRow(); r <= plage.bottomRow(); ++r) lignes.insert(r);
    if (lignes.empty() && liste.currentRow() >= 0) lignes.insert(liste.currentRow());
    return {lignes.begin(), lignes.end()};
}

CTypeSourceAcoustique* CEmissionSonore::TypeCommun(const CProjet& projet, const std::vector<int>& lignes) {
    CTypeSourceAcoustique* commun = nullptr;
    for (size_t i = 0; i < lignes.size(); ++i) {
        if (lignes[i] < 0 || lignes[i] >= projet.GetNbSourcesAcoustiques()) return nullptr;
        CTypeSourceAcoustique* type = projet.GetSourceAcoustique(lignes[i])->GetTypeSource();
        if (i == 0) commun = type;
        // On the first row only the null test can fail; later rows must match it. Types A, A, B
        // give null at the third row, and an empty selection also gives null.
        if (!type || type != commun) return nullptr;
    }
    return commun;
}

std::vector<CSourceAcoustique*> CEmissionSonore::LierSources(CProjet& projet, CTypeSourceAcoustique* type,
                                                             const std::vector<int>& lignes) {
    std::vector<CSourceAcoustique*> liees;
    bool accepte = false;
    for (int ligne : lignes) {
        // With ascending rows, the first one past the end means the rest are too. A project
        // without sources therefore links nothing from its placeholder row.
        if (ligne < 0 || ligne >= projet.GetNbSourcesAcoustiques()) break;
        CSourceAcoustique* source = projet.GetSourceAcoustique(ligne);
        const CTypeSourceAcoustique* avant = source->GetTypeSource();
        // Sources without a type, or already with this one, pass without a question. If rows 0, 1
        // and 2 are selected and row 1 has another type, No keeps row 0 linked and leaves rows 1
        // and 2 alone.
        if (avant && avant != type && !accepte) {
            if (!Question("MSG_QUES_011", "MSG_AVERTISSEMENT")) break;
            accepte = true;
        }
        source->SetTypeSource(type);
        liees.push_back(source);
        // A link is part of the project file: without the mark it would be lost at close.
        if (avant != type) projet.SetModifieTypeCalcul(true);
    }
    return liees;
}

std::string CEmissionSonore::CheminBase() { return RepertoireRacine() + "/data/acoustique/bdd_sour.txt"; }

void CEmissionSonore::ListerBase(QListWidget& liste) {
    const QSignalBlocker bloque(liste);
    const CBdd* bdd = CBdd::Instance();
    liste.clear();
    // List row i is type i of the database.
    for (int i = 0; i < bdd->GetNbTypesSource(); ++i) liste.addItem(VersQ(bdd->GetTypeSource(i)->GetLibelle()));
}

int CEmissionSonore::ChargerBase(QListWidget& liste, const char* cleErreur) {
    CBdd* bdd = CBdd::Instance();
    const int resultat = bdd->LireTypesSource(CheminBase());
    if (resultat != 1) TFormHalvane::Message(Texte(cleErreur) + "\n" + bdd->GetErreur());
    // The list is rebuilt after a failure as well, so it shows what the database holds at that
    // point.
    ListerBase(liste);
    return resultat;
}

bool CEmissionSonore::LibelleAccepte(const std::string& libelle) {
    // The label is tried on a temporary type, so the rule stays in SetLibelle and the project is
    // not touched.
    CTypeSourceAcoustique essai(1);
    if (essai.SetLibelle(libelle) == 1) return true;
    TFormHalvane::Message(Texte("MSG_LIBELLE_REFUSE"));
    return false;
}

bool CEmissionSonore::Question(const char* cle, const char* titre) {
    return TFormHalvane::Message(Texte(cle), Texte(titre), TypeMessage::Question, MB_YESNO) == IDYES;
}
