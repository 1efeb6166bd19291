// Adding the acoustic map to the report: a heading that says which map it is, an optional 2-D
// view of the project in the plane, the map picture and the user's comments.
#include "results/acoustique/TResultatCartographieAcoustique.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <qcustomplot.h>

#include "charts/CLegendePalette.h"
#include "charts/CSerieBulles.h"
#include "charts/CSerieGrilleCouleur.h"
#include "charts/CSerieLignes.h"
#include "charts/CSeriePoints.h"
#include "charts/OutilsGraphe.h"
#include "core/CDocRtf.h"
#include "core/CLangue.h"
#include "core/KitControles.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteResultats.h"
#include "results/GrapheRapport.h"

namespace {

CStyleTexte StyleTitre() {
    CStyleTexte style;
    style.Taille = 12;
    style.Police = 0;
    style.Souligne = true;
    return style;
}

CStyleTexte StyleCommentaire() {
    CStyleTexte style;
    style.Taille = 10;
    style.Police = 0;
    return style;
}

// Strips spaces and tabs at both ends. The cut list pads its coordinates on the left to 10
// characters, so an entry such as "     1,500" has to become "1,500" before it can stand in a
// heading.
std::string Rogner(std::string s) {
    const auto blanc = [](unsigned char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blanc(s.back())) s.pop_back();
    // After the trailing pass a non-empty string ends in a character that is not blank, so this
    // scan stops inside it. A string of blanks alone is empty by now, and substr(0) returns an
    // empty string.
    size_t debut = 0;
    while (debut < s.size() && blanc(s[debut])) ++debut;
    return s.substr(debut);
}

}  // namespace

// Writes the heading lines, the pictures and the comments in the order they take on the page;
// without a project or an open report nothing is written. The pictures are taken from the chart on
// screen, so its series are switched to the 2-D view and back while this runs, and the map's own
// picture must come after RestaurerCartographie.
void TResultatCartographieAcoustique::ButtonAjouterDansRapportClick() {
    CHoteResultats* hote = HoteResultats();
    CDocRtf* rapport = hote ? hote->Rapport() : nullptr;
    if (!m_Projet || !rapport || !rapport->EstOuvert()) return;
    CProjet& projet = *m_Projet;

    // The project's picture goes into a report once, before the first map.
    if (!projet.GetDessinDansRapportAcoustique()) hote->MontrerDessinProjet(this);

    // Stays true as long as each picture is inserted. A failed picture does not stop the rest of
    // the text: the user gets one message at the end, after the block has closed and sablier is
    // destroyed.
    bool imagesEnPlace = true;
    {
        CSablier sablier;
        const CStyleTexte titre = StyleTitre();
        rapport->SautDePage();

        // Which map.
        rapport->EcrireTexte(Texte(projet.GetCartographieImportee() ? "RTF_012" : "RTF_013"), 2, titre);
        rapport->EcrireTexte(Texte(InterpolationActive() ? "RTF_014" : "RTF_015"), 2, titre);
        const int plan = PlanCarte();
        rapport->EcrireTexte(Texte(plan == 2 ? "RTF_016" : plan == 0 ? "RTF_017" : "RTF_018"), 2, titre);
        rapport->EcrireTexte(Rogner(DepuisQ(ComboBoxZXY->currentText())), 2, titre);
        rapport->FinParagraphe();
        rapport->FinParagraphe();

        // Sources.
        std::vector<int> sources;
        std::vector<double> attenuations;
        // The two vectors run in parallel and hold 0-based source indices, hence the + 1 wherever
        // a number is printed. They follow the display order of the list, so a re-sorted list
        // changes the order of the numbers in the report.
        LireSourcesSelectionnees(sources, attenuations);
        const int nbLignes = ListViewSources->topLevelItemCount();
        // Tested before the single-source case, so a project with one source, ticked, reads as all
        // sources. An empty list comes here too, since 0 equals 0.
        if (static_cast<int>(sources.size()) == nbLignes) {
            rapport->EcrireTexte(Texte("RTF_019"), 2, titre);
        } else if (sources.size() == 1) {
            rapport->EcrireTexte(Texte("RTF_020", sources[0] + 1), 2, titre);
        } else if (sources.size() > 1) {
            std::string liste;
            // Indices 0 and 2 give "1, 3".
            for (size_t i = 0; i < sources.size(); ++i) liste += std::string(i ? ", " : "") + std::to_string(sources[i] + 1);
            rapport->EcrireTexte(Texte("RTF_022", liste.c_str()), 2, titre);
        } else {
            rapport->EcrireTexte(Texte("RTF_021"), 2, titre);
        }

        // Attenuations above 0 of the ticked sources.
        std::string items;
        for (size_t i = 0; i < sources.size(); ++i) {
            // Written as a negated comparison so that a NaN is left out along with zero and
            // negative values. Source index 2 with an attenuation of 5 adds "3[5]".
            if (!(attenuations[i] > 0)) continue;
            if (!items.empty()) items += ", ";
            items += std::to_string(sources[i] + 1) + "[" + FloatToStr(attenuations[i]) + "]";
        }
        if (!items.empty()) {
            rapport->FinParagraphe();
            rapport->EcrireTexte(Texte("RTF_023") + items, 2, titre);
        }
        rapport->FinParagraphe();
        rapport->FinParagraphe();

        // Band or case.
        if (projet.GetTypeAnalyse() == ANALYSE_CAS)
            rapport->EcrireTexte(Texte("RTF_032", DepuisQ(ComboCasOctave->currentText()).c_str()), 2, titre);
        else if (ComboCasOctave->currentIndex() == 7)
            rapport->EcrireTexte(Texte("RTF_024"), 2, titre);
        else
            rapport->EcrireTexte(Texte("RTF_025", DepuisQ(ComboCasOctave->currentText()).c_str()), 2, titre);
        rapport->FinParagraphe();
        rapport->FinParagraphe();

        // Pictures: the 2-D view and the map 10 cm high with comments, 11 cm without; the map
        // alone 15 cm, a tall one (larger right margin) up to 20 cm.
        const bool commentaires = !MemoCommentaires->toPlainText().isEmpty();
        const double hauteurVues = commentaires ? 10 : 11;
        const bool vue2D = CheckBoxVue2D->isChecked();
        if (vue2D) {
            PreparerVue2D();
            // InsererCarte stands on the left of && so that it runs whatever happened before; the
            // other way round, an earlier failure would skip the picture.
            imagesEnPlace = InsererCarte(*rapport, hauteurVues) && imagesEnPlace;
            rapport->FinParagraphe();
        }
        // PreparerVue2D has hidden the map's series, legend and subtitle; they must be visible
        // again before the second picture is drawn.
        RestaurerCartographie();
        double hauteurCarte = hauteurVues;
        if (!vue2D) {
            // Computed for the default chart size, the one the picture is based on, so that the
            // height on the page does not depend on how the window was resized.
            const int droite = Placement(HorizMax - HorizMin, VertMax - VertMin, kTailleGraphe).MargeDroite;
            // The two branches meet at a margin of 26, where (26 - 7) / 19 is 1. A framing whose
            // width is 0.85 of its height gives a margin of 30, so s is 23 / 19, about 1.21, and
            // the height is 18 cm. From a margin of 33 on, the 20 cm bound applies.
            const double s = droite <= 26 ? 1.0 : (droite - 7) / 19.0;
            hauteurCarte = std::min(20.0, std::trunc(15 * s));
        }
        imagesEnPlace = InsererCarte(*rapport, hauteurCarte) && imagesEnPlace;

        // Comments.
        if (commentaires) {
            const CStyleTexte style = StyleCommentaire();
            rapport->FinParagraphe();
            rapport->EcrireTexte(Texte("RTF_026"), 0, style);
            rapport->FinParagraphe();
            // split keeps empty parts, so a blank line in the memo stays an empty paragraph in the
            // report.
            for (const QString& ligne : MemoCommentaires->toPlainText().split('\n')) {
                rapport->EcrireTexte(DepuisQ(ligne), 0, style);
                rapport->FinParagraphe();
            }
        }
    }
    if (!imagesEnPlace) Message(Texte("MSG_ERR_ImageRapport"), {}, TypeMessage::Erreur);
}

bool TResultatCartographieAcoustique::InsererCarte(CDocRtf& rapport, double hauteurCm) {
    // The picture is drawn at the default chart size, grown as the chart's text is, whatever the
    // window's size, so that it keeps its proportions on the page.
    const QSize taille = PixelsSelonTexte(*Cartographie, kTailleGraphe);
    // Placer derives the margins and the positions of the legend and the threshold message from
    // the size it is given. It runs before the drawing for the picture's size and again afterwards
    // for the widget's size, whether or not the insertion worked; without the second call the
    // window would keep the picture's layout.
    Placer(taille);
    const bool inseree = InsererGrapheDansRapport(rapport, *Cartographie, taille, hauteurCm);
    Placer(Cartographie->size());
    Cartographie->replot();   // the plot's rectangle on screen again, for the mouse
    return inseree;
}

// Turns the chart on screen into the 2-D project view; RestaurerCartographie is its counterpart.
// The plane's outline may not have been drawn yet, as this is put off while AfficherProjet is
// unticked, so it is requested first.
void TResultatCartographieAcoustique::PreparerVue2D() {
    const int plan = PlanCarte();
    DessinerContoursProjetPlan(plan);
    // Shows everything, then hides by exception. A series named in neither loop below, such as
    // _SourcesSerie, therefore appears in this view even when CheckBoxMasquerSources hides it on
    // the map.
    for (int i = 0; i < Cartographie->plottableCount(); ++i) Cartographie->plottable(i)->setVisible(true);
    for (int p : {0, 1, 2}) {
        SerieProjetPlan(p)->setVisible(p == plan);
        SerieCellulesProjetPlan(p)->setVisible(p == plan);
    }
    for (QCPAbstractPlottable* s : std::initializer_list<QCPAbstractPlottable*>{
             _CellulesSerie, _CellulesNoiresSerie, _CellulesGrisesSerie, _SaisieSerie,
             _InterpolationSerie, _NiveauxSerie})
        if (s) s->setVisible(false);
    if (Legende) Legende->setVisible(false);
    if (SousTitre) SousTitre->setVisible(false);
    if (ChartToolMessageSeuil) ChartToolMessageSeuil->setVisible(false);
    Cartographie->replot();
}

// Works out each visibility again from the controls and the data instead of from saved states. A
// series whose visibility PreparerVue2D changes needs its own line here, or it would keep the
// state of the 2-D view.
void TResultatCartographieAcoustique::RestaurerCartographie() {
    AfficherContourPlan();
    for (int p : {0, 1, 2}) SerieCellulesProjetPlan(p)->setVisible(false);
    AfficherSeriesInterpolation();
    if (_SaisieSerie) _SaisieSerie->setVisible(AfficherManuel->isChecked());
    _SourcesSerie->setVisible(!CheckBoxMasquerSources->isChecked());
    if (_NiveauxSerie) _NiveauxSerie->setVisible(true);
    if (Legende) Legende->setVisible(true);
    if (SousTitre) SousTitre->setVisible(true);
    if (ChartToolMessageSeuil)
        ChartToolMessageSeuil->setVisible(std::find(CellulesGrises.begin(), CellulesGrises.end(), true) !=
                                          CellulesGrises.end());
    Cartographie->replot();
}
