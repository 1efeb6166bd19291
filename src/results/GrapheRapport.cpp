#include "results/GrapheRapport.h"

#include <QImage>
#include <QPixmap>

#include <qcustomplot.h>

#include "core/CDocRtf.h"

bool InsererGrapheDansRapport(CDocRtf& rapport, QCustomPlot& graphe, QSize taille, double hauteurCm) {
    // Given no area, QCustomPlot would draw the chart at its size on screen instead.
    if (taille.isEmpty()) return false;
    const QImage image = graphe.toPixmap(taille.width(), taille.height()).toImage();
    if (taille != graphe.size()) graphe.replot();   // the layout on screen again
    return rapport.InsererImage(image, taille.height(), hauteurCm) == 1;
}
