#pragma once
// A chart's picture in the report, made one way for the maps and the indicator charts: drawn in
// memory and embedded from there, with no temporary file whose name or folder could fail.
#include <QSize>

class CDocRtf;
class QCustomPlot;

// Draws the chart at `taille` pixels (laid out for that size, then again for its own on screen)
// and embeds the picture, its height standing `hauteurCm` on the page. False when no picture
// could be made (a size with no area, no memory for one) or the report refused it.
bool InsererGrapheDansRapport(CDocRtf& rapport, QCustomPlot& graphe, QSize taille, double hauteurCm);
