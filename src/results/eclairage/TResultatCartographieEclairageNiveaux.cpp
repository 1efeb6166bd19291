// The lighting map's levels: the range over the picked faces, the level edits, the palette and
// its subtitle, the natural result kind and the level under the mouse.
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstdint>
#include <qcustomplot.h>

#include "charts/CSerieGrilleCouleur.h"
#include "charts/CSeriePoints.h"
#include "charts/OutilsGraphe.h"
#include "core/CLangue.h"
#include "core/DessinSerie.h"
#include "core/Palette.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/TDefinitionPalette.h"
#include "results/eclairage/SurfacesCarteEclairage.h"
#include "results/eclairage/TResultatCartographieEclairage.h"

namespace {

// Showing and a change of result kind: 6 significant digits, one decimal.
QString NiveauInitial(double v) { return VersQ(FloatToStrF(v, ffFixed, 6, 1)); }
// Full scale: 7 significant digits, two decimals.
QString NiveauPleineEchelle(double v) { return VersQ(FloatToStrF(v, ffFixed, 7, 2)); }

// Whole when it equals its truncation to a 32-bit integer.
bool EstEntier(double v) {
    // The range test stands before the cast because converting a double that does not fit in 32
    // bits is undefined in C++; NaN fails the comparisons and so counts as not whole. 12.0 gives
    // true; 12.5 truncates to 12 and gives false.
    return v >= -2147483648.0 && v <= 2147483647.0 && v == static_cast<double>(static_cast<std::int32_t>(v));
}

}  // namespace

// Overwrites NiveauMin and NiveauMax, including bounds the user has applied, so callers fill the
// edits again from the result.
void TResultatCartographieEclairage::ChercherMinMax() {
    // No face answering (every one of another kind) leaves the range at 0 and 0.
    bool repondu = false;
    NiveauMin = 0, NiveauMax = 0;
    if (!m_Projet) return;
    SCarteEclairage carte;
    carte.Saisi = CheckBoxManuelEclair->isChecked();
    carte.Type = m_Projet->GetTypeEclairage();
    // TypeResultat gives -1 for an artificial project; max brings it to 0 so that the cast never
    // receives a negative value.
    carte.Affichage = static_cast<TypeAffichageEclairage>(std::max(0, TypeResultat()));
    for (const s_SelCartoEclairage& s : Selections()) {
        double min = 0, max = 0;
        if (!MinMaxSelection(s, carte, min, max)) continue;
        // The first face that answers sets the minimum outright, otherwise the starting 0 would
        // win over every positive level. Faces of 120 to 300 and 80 to 250 give 120, then 80, with
        // a maximum of 300.
        NiveauMin = repondu ? std::min(NiveauMin, min) : min;
        NiveauMax = std::max(NiveauMax, max);
        repondu = true;
    }
}

// Fills the edits from the range found, opened by 0.001 at each end, while NiveauMin and NiveauMax
// keep the unwidened values. It does not redraw: the caller does.
void TResultatCartographieEclairage::InitialiserNiveaux() {
    ChercherMinMax();
    if (NiveauMax > NiveauMin) {
        EditMax->setText(NiveauInitial(NiveauMax + 0.001));
        // A minimum of exactly 0 is written as it is, since taking 0.001 off would put the bound
        // below zero.
        EditMin->setText(NiveauMin == 0 ? NiveauInitial(0) : NiveauInitial(NiveauMin - 0.001));
    } else if (NiveauMax == 0) {
        // Reached when no face answered or when the levels are all 0.
        EditMax->setText("0");
        EditMin->setText("0");
    } else {
        EditMax->setText(NiveauInitial(NiveauMax + 0.001));
        EditMin->setText(NiveauInitial(NiveauMin - 0.001));
    }
}

// Full scale measures the faces again and redraws at once. Whole bounds are kept and the others
// are opened by 0.01: levels from 12.34 to 500 give 12.33 and 500.00.
void TResultatCartographieEclairage::ButtonPleineEchelleNivEclairClick() {
    ChercherMinMax();
    // Keeps the range from being empty when the levels are all 0: the maximum becomes 0.01, which
    // is not whole, so the edits show 0.02 and 0.00.
    if (NiveauMax == 0) NiveauMax = 0.01;
    if (NiveauMax > NiveauMin) {
        EditMax->setText(NiveauPleineEchelle(EstEntier(NiveauMax) ? NiveauMax : NiveauMax + 0.01));
        // A minimum of 0.01 is kept too, as lowering it would bring the bound down to 0.
        EditMin->setText(NiveauPleineEchelle(EstEntier(NiveauMin) || NiveauMin == 0.01 ? NiveauMin : NiveauMin - 0.01));
    } else {
        EditMax->setText(NiveauPleineEchelle(NiveauMax));
        EditMin->setText(NiveauPleineEchelle(NiveauMin));
    }
    // Turned off after the edits are filled, because EditMaxChange and EditMinChange turn both
    // buttons on.
    ButtonPleineEchelleNivEclair->setEnabled(false);
    ButtonAppliquerNivEclair->setEnabled(false);
    RedessinerCartographie();
}

void TResultatCartographieEclairage::ButtonAppliquerNivEclairClick() {
    // Both texts are read into locals first, so a refused minimum does not leave a new maximum
    // behind.
    double maximum = 0, minimum = 0;
    if (!LireReelSaisi(EditMax, maximum, "MSG_ERR_458")) return;
    if (!LireReelSaisi(EditMin, minimum, "MSG_ERR_459")) return;
    NiveauMax = maximum;
    NiveauMin = minimum;
    if (NiveauMin > NiveauMax) {
        Message(Texte("MSG_ERR_463"));
        return;
    }
    // A text that is not an integer falls back to 25, the highest number EditNbNivExit accepts.
    if (!TryStrToInt(EditNbNiv->text().trimmed().toStdString(), NbNiveaux)) NbNiveaux = 25;
    _CellulesSerie->DefinirPasPalette(NbNiveaux);
    RedessinerCartographie();
    // Reached only once the levels are applied; a refused entry returns earlier and leaves the
    // button available for another try.
    ButtonAppliquerNivEclair->setEnabled(false);
}

// A new bound or another layer may want a full scale; a new number of levels only a redraw.
void TResultatCartographieEclairage::EditMaxChange() {
    ButtonAppliquerNivEclair->setEnabled(true);
    ButtonPleineEchelleNivEclair->setEnabled(true);
}
void TResultatCartographieEclairage::EditMinChange() { EditMaxChange(); }
void TResultatCartographieEclairage::EditNbNivChange() { ButtonAppliquerNivEclair->setEnabled(true); }
// The map follows the box at the next redraw, which these buttons offer.
void TResultatCartographieEclairage::CheckBoxManuelEclairClick() { EditMaxChange(); }

// A level bound left blank becomes "0"; one that is not a number is refused and shows the level kept.
static void VerifierNiveauEclairage(QLineEdit* edit, const char* message, double niveau) {
    double v = 0;
    // Text put back by this check must not pass for typing, which would offer the apply buttons
    // again. The parsed value is dropped: only ButtonAppliquerNivEclairClick takes the bounds from
    // the edits.
    const QSignalBlocker bloque(edit);
    if (edit->text().trimmed().isEmpty()) {
        edit->setText("0");
    } else if (!TryStrToFloat(edit->text().toStdString(), v)) {
        TFormHalvane::Message(Texte(message));
        edit->setText(VersQ(FloatToStr(niveau)));
    }
}

void TResultatCartographieEclairage::EditMaxExit() { VerifierNiveauEclairage(EditMax, "MSG_ERR_458", NiveauMax); }
void TResultatCartographieEclairage::EditMinExit() { VerifierNiveauEclairage(EditMin, "MSG_ERR_459", NiveauMin); }

// Corrects the text only; NbNiveaux changes when the levels are applied. Accepted numbers run from
// 2 to 25: blank or 1 becomes 15 and 30 becomes 25. A text that is not a number is reported but
// left in place.
void TResultatCartographieEclairage::EditNbNivExit() {
    const QSignalBlocker bloque(EditNbNiv);
    int n = 0;
    if (EditNbNiv->text().trimmed().isEmpty()) {
        EditNbNiv->setText("15");
        return;
    }
    if (!TryStrToInt(EditNbNiv->text().trimmed().toStdString(), n)) {
        Message(Texte("MSG_ERR_460"));
        return;
    }
    if (n < 2) {
        Message(Texte("MSG_ERR_461"));
        EditNbNiv->setText("15");
    } else if (n >= 26) {
        Message(Texte("MSG_ERR_462", 25));
        EditNbNiv->setText("25");
    }
}

void TResultatCartographieEclairage::LissageEclairClick() { RedessinerCartographie(); }

void TResultatCartographieEclairage::ButtonPersonnaliserPaletteEclairClick() {
    // An accepted palette goes through the same path as the apply button, so bounds still waiting
    // in the edits take effect with it.
    if (PersonnaliserPalette(this, _EchelleSerie)) ButtonAppliquerNivEclairClick();
    ButtonAppliquerNivEclair->setEnabled(false);
}

void TResultatCartographieEclairage::GroupBoxResultatsClick(int item) {
    if (item == AFFICHAGE_FACTEUR_LUMIERE_JOUR) {
        // Only horizontal work planes carry a daylight factor: said once, the choice kept.
        for (const s_SelCartoEclairage& s : Selections()) {
            const auto* cellule = dynamic_cast<const CCelluleEclairage*>(s.EntiteCartographiee);
            // The cast gives null for any other kind of entity, and for a null pointer, so those
            // count as not horizontal.
            if (!cellule || !cellule->EstHorizontal()) {
                Message(Texte("MSG_ERR_588"));
                break;
            }
        }
    }
    // Each result kind has its own range, so the bounds typed for the former kind are replaced
    // before the redraw.
    InitialiserNiveaux();
    ButtonPleineEchelleNivEclair->setEnabled(false);
    ButtonAppliquerNivEclair->setEnabled(false);
    // Labels placed on the former result would show levels that the new one does not have.
    ViderLabelsNiveaux();
    RedessinerCartographie();
}

std::vector<std::string> TResultatCartographieEclairage::LignesSousTitre() const { return m_SousTitre; }

void TResultatCartographieEclairage::MettreAJourSousTitre() {
    const NatureCartographie nature = m_Projet ? m_Projet->GetNatureCartographie() : CARTO_CALCULEE;
    // False for an artificial project, whose kind is -1. Only the imported, calculated and
    // averaged maps look at it; sums and differences have fixed lines.
    const bool facteur = TypeResultat() >= AFFICHAGE_FACTEUR_LUMIERE_JOUR;
    const char* cles[2] = {nullptr, nullptr};
    switch (nature) {
    case CARTO_SOMME: cles[0] = "LIB_SommeEclair", cles[1] = "LIB_EnLux"; break;
    case CARTO_DIFFERENCE: cles[0] = "LIB_EcartEclair", cles[1] = "LIB_EnLux"; break;
    case CARTO_DIFFERENCE_RELATIVE: cles[0] = "LIB_EcartRelatifEclair", cles[1] = "LIB_EnPourcentEclair"; break;
    case CARTO_IMPORTEE:
    case CARTO_CALCULEE:
        cles[0] = facteur ? "LIB_FJ_1" : "LIB_Eclairement";
        cles[1] = facteur ? "LIB_FJ_2" : "LIB_EnLux";
        break;
    case CARTO_MOYENNE:
        cles[0] = facteur ? "LIB_MoyenneFJ_1" : "LIB_Moyenne";
        cles[1] = facteur ? "LIB_MoyenneFJ_2" : "LIB_EnLux";
        break;
    default: break;
    }
    // A nature without a case leaves both keys null, which empties the subtitle. The lines are
    // kept in the member so that LignesSousTitre returns what the chart was given.
    m_SousTitre.clear();
    for (const char* cle : cles)
        if (cle) m_SousTitre.push_back(Texte(cle));
    SousTitre->DefinirLignes(m_SousTitre);
}

void TResultatCartographieEclairage::ChartToolNiveauChange(double h, double v) {
    const int indice = IndiceCellulePoint(h, v);
    const std::vector<CCelluleGrille>& cellules = _CellulesSerie->Cellules();
    // The index is checked before the cell is read, and the order of the tests matters. Outside
    // the raster, or on a cell without a valid level, the box is emptied so that it does not keep
    // the last level.
    if (indice < 0 || indice >= static_cast<int>(cellules.size()) || !EstEclairementValide(cellules[indice].Valeur)) {
        EditNiveau->clear();
        return;
    }
    // Shown without decimals: 312.4 reads 312.
    EditNiveau->setText(VersQ(FormatFloat("0", cellules[indice].Valeur)));
}
