// The source list of the map: ticks, attenuations and sorting.
#include <QHeaderView>
#include <QInputDialog>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/CLangue.h"
#include "core/TailleGrille.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/projet/CEntite.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/acoustique/TResultatCartographieAcoustique.h"

namespace {

// The sort marks of the header: a small triangle pointing up (ascending) or down.
QIcon MarqueTri(bool croissant) {
    QPixmap image(14, 13);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(96, 96, 96));
    p.setPen(Qt::NoPen);
    const QPolygonF haut({QPointF(7, 3), QPointF(12, 10), QPointF(2, 10)});
    const QPolygonF bas({QPointF(2, 3), QPointF(12, 3), QPointF(7, 10)});
    p.drawPolygon(croissant ? haut : bas);
    return QIcon(image);
}

// The 1-based source number stored with the row when it was created. It travels with the row when
// the list is sorted, so a row's position must not be used as a source number.
int NumeroLigne(const QTreeWidgetItem* ligne) { return ligne->data(0, Qt::UserRole).toInt(); }

// The columns but the last as wide as their titles and their texts: a long label or a larger
// font would be cut. The last takes what is left.
void ElargirColonnes(QTreeWidget& liste) {
    for (int c = 0; c + 1 < liste.columnCount(); ++c) ElargirColonneListe(liste, c);
}

// The text of column 3 is where a row's attenuation is kept; it is parsed again at each reading,
// for the map, the report and the sort.
double AttenuationLigne(const QTreeWidgetItem* ligne) {
    double a = 0;
    TryStrToFloat(ligne->text(3).trimmed().toStdString(), a);
    return a;
}

}  // namespace

// Rebuilds the rows in project order, all ticked and with an attenuation of 0, so earlier ticks
// and entries are lost. The two buttons are set to match a fully ticked list. The map is not
// recalculated here.
void TResultatCartographieAcoustique::RemplirListeSources() {
    ListViewSources->clear();
    if (m_Projet) {
        for (int i = 0; i < m_Projet->GetNbSourcesAcoustiques(); ++i) {
            const CSourceAcoustique* s = m_Projet->GetSourceAcoustique(i);
            auto* ligne = new QTreeWidgetItem(ListViewSources);
            ligne->setText(0, QString::number(i + 1));
            ligne->setData(0, Qt::UserRole, i + 1);
            ligne->setText(1, VersQ(s->GetNom()));
            ligne->setText(2, VersQ(s->GetLibelle()));
            ligne->setText(3, "0");
            for (int c = 1; c < 4; ++c) ligne->setTextAlignment(c, Qt::AlignCenter);
            ligne->setFlags(ligne->flags() | Qt::ItemIsUserCheckable);
            ligne->setCheckState(0, Qt::Checked);
        }
    }
    ButtonToutes->setEnabled(false);
    ButtonAucune->setEnabled(true);
    ElargirColonnes(*ListViewSources);
    AjusterHauteurSources();
}

void TResultatCartographieAcoustique::AjusterHauteurSources() {
    // The list holds its header and kLignesSourcesEnVue whole rows in this machine's fonts: more
    // scroll, and a row half shown would only take height from the chart. An empty list is
    // measured on a row such as it will hold.
    QTreeWidget& liste = *ListViewSources;
    // Building the item with the list as its parent inserts it, and destroying it takes it out
    // again, so the trial row exists only until the reset below.
    std::unique_ptr<QTreeWidgetItem> essai;
    if (liste.topLevelItemCount() == 0) {
        essai = std::make_unique<QTreeWidgetItem>(&liste, QStringList{QStringLiteral("1"), QStringLiteral("soa1")});
        // The tick box can make a row higher than its text does, so the trial row gets one like
        // the real rows.
        essai->setCheckState(0, Qt::Checked);
    }
    int lignes = 0;
    // A list shorter than the rows kept in view repeats its last row's height: with two sources, i
    // = 2 and above measure row 1 again. The trial row has to be present here, since the index
    // would be -1 in an empty list.
    for (int i = 0; i < kLignesSourcesEnVue; ++i) lignes += liste.sizeHintForRow(std::min(i, liste.topLevelItemCount() - 1));
    essai.reset();
    // A window too narrow for the columns puts a scroll bar under the rows, which takes its height
    // from them.
    const QScrollBar& barre = *liste.horizontalScrollBar();
    // The column widths decide whether a horizontal bar is needed, which is why both callers widen
    // the columns before they adjust the height.
    const int sousLesLignes = barre.maximum() > barre.minimum() ? barre.sizeHint().height() : 0;
    liste.setFixedHeight(2 * liste.frameWidth() + liste.header()->sizeHint().height() + lignes + sousLesLignes);
}

void TResultatCartographieAcoustique::MarquerColonneTri() {
    QTreeWidgetItem* entete = ListViewSources->headerItem();
    for (int c = 0; c < ListViewSources->columnCount(); ++c)
        entete->setIcon(c, c == ColonneTri ? MarqueTri(TriCroissant) : QIcon());
    // The sort icon takes room in the header, so the columns are measured again, and then the
    // height, which depends on them.
    ElargirColonnes(*ListViewSources);
    AjusterHauteurSources();
}

// Searches by stored number, because sorting moves the rows. Returns nullptr when no row has that
// number.
QTreeWidgetItem* TResultatCartographieAcoustique::LigneSource(int numero) const {
    for (int i = 0; i < ListViewSources->topLevelItemCount(); ++i)
        if (NumeroLigne(ListViewSources->topLevelItem(i)) == numero) return ListViewSources->topLevelItem(i);
    return nullptr;
}

// Fills two parallel vectors from the ticked rows: entry i of both belongs to the same source.
// Sources are 0-based indices in display order, so they need not be ascending: a list sorted
// downwards can give 2, 1, 0.
void TResultatCartographieAcoustique::LireSourcesSelectionnees(std::vector<int>& sources,
                                                               std::vector<double>& attenuations) const {
    sources.clear();
    attenuations.clear();
    for (int i = 0; i < ListViewSources->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* ligne = ListViewSources->topLevelItem(i);
        if (ligne->checkState(0) != Qt::Checked) continue;
        sources.push_back(NumeroLigne(ligne) - 1);
        attenuations.push_back(AttenuationLigne(ligne));
    }
}

void TResultatCartographieAcoustique::MettreAJourBoutonsSources() {
    // Each row raises one of the two flags. Ticked and unticked rows together leave both buttons
    // enabled, while an empty list disables both.
    bool coche = false, decoche = false;
    for (int i = 0; i < ListViewSources->topLevelItemCount(); ++i)
        (ListViewSources->topLevelItem(i)->checkState(0) == Qt::Checked ? coche : decoche) = true;
    ButtonToutes->setEnabled(decoche);
    ButtonAucune->setEnabled(coche);
    RecalculerCartographie();
}

// The ticks are all set first and the map recalculated once, instead of once per row. The button
// states are known in advance, so the rows need not be read again.
void TResultatCartographieAcoustique::ButtonToutesClick() {
    for (int i = 0; i < ListViewSources->topLevelItemCount(); ++i)
        ListViewSources->topLevelItem(i)->setCheckState(0, Qt::Checked);
    ButtonToutes->setEnabled(false);
    ButtonAucune->setEnabled(true);
    RecalculerCartographie();
}

void TResultatCartographieAcoustique::ButtonAucuneClick() {
    for (int i = 0; i < ListViewSources->topLevelItemCount(); ++i)
        ListViewSources->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    ButtonToutes->setEnabled(true);
    ButtonAucune->setEnabled(false);
    RecalculerCartographie();
}

void TResultatCartographieAcoustique::ListViewSourcesClick() { MettreAJourBoutonsSources(); }

// Enter opens the attenuation entry for the selected rows, as a double click does.
void TResultatCartographieAcoustique::ListViewSourcesKeyDown(int touche) {
    if (touche == Qt::Key_Return || touche == Qt::Key_Enter) EditerAttenuation();
}

// The list toggles the tick when Space is pressed, so by the time the key is released the new
// state can be read.
void TResultatCartographieAcoustique::ListViewSourcesKeyUp(int touche) {
    if (touche == Qt::Key_Space) MettreAJourBoutonsSources();
}

void TResultatCartographieAcoustique::ListViewSourcesDblClick() { EditerAttenuation(); }

// Asks for one value and gives it to every selected row. Cancelling leaves all of them as they
// were.
void TResultatCartographieAcoustique::EditerAttenuation() {
    // The selected rows in display order.
    std::vector<QTreeWidgetItem*> lignes;
    for (int i = 0; i < ListViewSources->topLevelItemCount(); ++i)
        if (ListViewSources->topLevelItem(i)->isSelected()) lignes.push_back(ListViewSources->topLevelItem(i));
    if (lignes.empty()) return;
    // Each number is preceded by a blank, so rows 1 and 3 give " 1 3" for the window's title.
    std::string numeros;
    for (const QTreeWidgetItem* l : lignes) {
        numeros += ' ';
        numeros += std::to_string(NumeroLigne(l));
    }

    std::string reponse;
    // Repeats until the answer is accepted or the box is cancelled. Each round builds a new box
    // that starts from the first selected row's present text, not from the refused answer.
    for (;;) {
        QInputDialog boite(this);
        boite.setObjectName("SaisieAttenuation");
        boite.setInputMode(QInputDialog::TextInput);
        boite.setWindowTitle(VersQ(Texte("LIB_SaisieAttenuationSource", numeros)));
        boite.setLabelText(VersQ(Texte("LIB_SaisieAttenuationTitre")));
        boite.setTextValue(lignes.front()->text(3));
        if (Services().MontrerModal(boite) != QDialog::Accepted) return;
        reponse = boite.textValue().trimmed().toStdString();
        double valeur = 0;
        if (!TryStrToFloat(reponse, valeur)) {
            Message(Texte("MSG_ERR_457"));
            continue;
        }
        // The bound is strict and applies to both signs: 99.9 and -99.9 pass, 100 and -100 are
        // refused.
        if (std::fabs(valeur) >= 100) {
            Message(Texte("MSG_ERR_456"));
            continue;
        }
        break;
    }
    // The accepted text is stored as typed, without its outer blanks, and not reformatted from the
    // parsed number.
    for (QTreeWidgetItem* l : lignes) l->setText(3, VersQ(reponse));
    RecalculerCartographie();
}

// A second click on the same column reverses the direction; another column starts ascending. The
// map is not recalculated, as the order of the rows changes but not which sources are ticked.
void TResultatCartographieAcoustique::ListViewSourcesColumnClick(int colonne) {
    if (colonne == ColonneTri) {
        TriCroissant = !TriCroissant;
    } else {
        TriCroissant = true;
        ColonneTri = colonne;
    }
    MarquerColonneTri();
    // Re-sorts the rows, keeping their ticks, texts and selection.
    std::vector<QTreeWidgetItem*> lignes;
    while (ListViewSources->topLevelItemCount() > 0) lignes.push_back(ListViewSources->takeTopLevelItem(0));
    // takeTopLevelItem has handed the rows over to this method, so each one must go back into the
    // list below or it would be lost. The stable sort leaves rows that compare equal in their
    // previous order.
    std::stable_sort(lignes.begin(), lignes.end(), [this](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return ListViewSourcesCompare(a, b) < 0;
    });
    for (QTreeWidgetItem* l : lignes) ListViewSources->addTopLevelItem(l);
}

// Compares on the sort column and, while the result is a tie, on the columns to its right; those
// to its left are not consulted. The direction is applied to the final result, so a descending
// sort reverses the tie-breaking columns too.
int TResultatCartographieAcoustique::ListViewSourcesCompare(const QTreeWidgetItem* r1, const QTreeWidgetItem* r2) const {
    int r = 0;
    for (int c = ColonneTri; r == 0 && c < 4; ++c) {
        switch (c) {
        case 0: r = NumeroLigne(r1) - NumeroLigne(r2); break;
        // Names are ordered by the number DecomposerNom extracts and not as text, where "10" would
        // come before "2". The code part is received but plays no part in the order.
        case 1: {
            std::string code;
            int n1 = 0, n2 = 0;
            DecomposerNom(r1->text(1).toStdString(), code, n1);
            DecomposerNom(r2->text(1).toStdString(), code, n2);
            r = n1 - n2;
            break;
        }
        case 2: r = r1->text(2).compare(r2->text(2), Qt::CaseInsensitive); break;
        default: r = static_cast<int>(std::trunc(AttenuationLigne(r1) - AttenuationLigne(r2))); break;
        }
    }
    return TriCroissant ? r : -r;
}
