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

    // An empty colour grid of nx x ny cells over largeur x hauteur: every cell valued 0.
    void CarteVide(int nx, int ny, double largeur, double hauteur) {
        SetGrille(nx, ny, largeur, hauteur);
        ColorierGrille(0);
        for (int k = 0; k < m_Grille->NombrePoints(); ++k) m_Grille->DefinirValeur(k, 0);
    }
    double ValeurCarte(int colonne, int ligne) const {
        return m_Grille->Cellules()[IndiceCellule(colonne, ligne)].Valeur;
    }
    // The cells a map gave a value.
    int CellulesColoriees() const {
        int n = 0;
        for (const CCelluleGrille& c : m_Grille->Cellules()) n += c.Valeur != 0;
        return n;
    }

    std::unique_ptr<QCustomPlot> m_Graphe;
    CSerieLignes* m_Lignes = nullptr;
    CSerieGrilleCouleur* m_Grille = nullptr;
};
