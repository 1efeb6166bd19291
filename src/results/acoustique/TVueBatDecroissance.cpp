/*
 * Supplies the decay window's part of the common report page: the selected zone over the building,
 * then the chart, both read from the still open result window when painting or writing.
 */
#include "results/acoustique/TVueBatDecroissance.h"

#include <QPlainTextEdit>

#include "core/CLangue.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "platform/TexteQt.h"
#include "results/acoustique/GraphiqueIndicateur.h"
#include "results/acoustique/TResultatDecroissance.h"

TVueBatDecroissance::TVueBatDecroissance(TResultatDecroissance* fenetre)
    : TVueBatIndicateur(fenetre, "VueBatDecroissance", fenetre->MemoCommentaires), m_Fenetre(fenetre) {}

void TVueBatDecroissance::Surligner() const {
    const CZoneDeDecroissance* zone = m_Fenetre->ZoneChoisie();
    const int direction = m_Fenetre->DirectionChoisie();
    // With no zone or a negative direction, the building is drawn without a highlight.
    if (zone && direction >= 0) zone->Dessiner3DSelection(direction);
}

void TVueBatDecroissance::EcrireResultat(CDocRtf& rapport) {
    rapport.FinParagraphe();
    EcrireEntete(rapport, Texte("RTF_031"));
    rapport.FinParagraphe();
    rapport.FinParagraphe();
    InsererGraphique(rapport, *m_Fenetre->ChartDecroissance);
}
