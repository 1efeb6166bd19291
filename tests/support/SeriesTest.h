#pragma once
// A chart with an outline series and a colour grid series, installed as the map series of the
// drawing adapters for the length of a test; the process state is clean before and after.
#include <memory>

#include "charts/CSerieGrilleCouleur.h"
#include "charts/CSerieLignes.h"
#include "core/DessinSerie.h"
#include "support/ApplicationTest.h"
#include "support/ModeleTest.h"

class SeriesCarteTest : public EtatPropreTest {
protected:
    void SetUp() override {
        AssurerApplication();
        m_Graphe = std::make_unique<QCustomPlot>();
        m_Lignes = new CSerieLignes(m_Graphe->xAxis, m_Graphe->yAxis);
        m_Grille = new CSerieGrilleCouleur(m_Graphe->xAxis, m_Graphe->yAxis);
        SetSerieLignes(m_Lignes);
        SetSerieGrille(m_Grille);
    }

    std::unique_ptr<QCustomPlot> m_Graphe;
    CSerieLignes* m_Lignes = nullptr;
    CSerieGrilleCouleur* m_Grille = nullptr;
};
