#pragma once
// Reading an indicator window's chart back: the titles of its legend and a curve by its title.
#include <string>
#include <vector>

#include <qcustomplot.h>

#include "platform/TexteQt.h"

inline std::vector<std::string> Titres(const QCustomPlot& graphique) {
    std::vector<std::string> titres;
    for (int i = 0; i < graphique.legend->itemCount(); ++i)
        if (auto* element = qobject_cast<QCPPlottableLegendItem*>(graphique.legend->item(i)))
            titres.push_back(DepuisQ(element->plottable()->name()));
    return titres;
}

inline QCPGraph* Serie(const QCustomPlot& graphique, const std::string& titre) {
    for (int i = 0; i < graphique.graphCount(); ++i)
        if (DepuisQ(graphique.graph(i)->name()) == titre) return graphique.graph(i);
    return nullptr;
}
