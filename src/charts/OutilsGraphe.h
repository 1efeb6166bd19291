#pragma once
// Small tools a map chart needs around its series:
// - CTexteGraphe: lines of text at a pixel place of the chart (the subtitle, the annotation);
// - COutilInfoMarques: shows the label of the bubble under the mouse once the mouse has rested
//   on it for a delay (1000 ms by default);
// - COutilCurseur: follows the mouse and hands its position, in axis values, to a callback.
// Each belongs to its chart (Qt parent), which deletes it.
#include <functional>
#include <string>
#include <vector>

#include <QPointF>
#include <QTimer>
#include <qcustomplot.h>

class CSerieBulles;

class CTexteGraphe : public QCPItemText {
    Q_OBJECT
public:
    // Left-aligned lines whose top left corner stands at (gauche, haut) pixels of the chart;
    // without a frame until DefinirCadre.
    CTexteGraphe(QCustomPlot* graphe, int gauche, int haut);

    void DefinirPosition(int gauche, int haut);
    int Gauche() const;
    int Haut() const;
    // A white box with a black border around the text.
    void DefinirCadre(bool cadre);

    // Lines in code page 1252. DefinirLigne makes the lines up to i exist.
    void DefinirLignes(const std::vector<std::string>& lignes);
    void DefinirLigne(int i, const std::string& ligne);
    void AjouterLigne(const std::string& ligne);
    void ViderLignes() { DefinirLignes({}); }
    const std::vector<std::string>& Lignes() const { return m_Lignes; }
    // One text whose lines are separated by "\r" (or "\n").
    void DefinirTexteMultiligne(const std::string& texte);

private:
    std::vector<std::string> m_Lignes;
};

class COutilInfoMarques : public QObject {
    Q_OBJECT
public:
    // The bubble's text: its own label unless DefinirLibelles gives a function that makes it.
    using Libelles = std::function<std::string(int bulle)>;
    COutilInfoMarques(QCustomPlot* graphe, CSerieBulles* serie, int delaiMs = 1000);

    // Labels made only when the mouse rests on a bubble, for series too large to hold them all.
    void DefinirLibelles(Libelles libelles) { m_Libelles = std::move(libelles); }

    void DefinirActif(bool actif);
    bool Actif() const { return m_Actif; }
    int Delai() const { return m_Minuterie.interval(); }

    // The label of the bubble under the pixel position (the one drawn last), "" for none.
    std::string LibelleSous(const QPointF& pos) const;
    // The mouse moved there: the tip hides and the delay starts again.
    void Deplacer(const QPointF& pos);
    // The delay ran out: shows the label under the last position, when there is one.
    void Declencher();
    // What the tip shows now ("" when hidden).
    const std::string& TexteAffiche() const { return m_Texte; }
    bool EnAttente() const { return m_Minuterie.isActive(); }

private:
    void Cacher();

    QCustomPlot* m_Graphe;
    CSerieBulles* m_Serie;
    Libelles m_Libelles;
    QTimer m_Minuterie;
    QPointF m_Position;
    bool m_Actif = true;
    std::string m_Texte;
};

class COutilCurseur : public QObject {
    Q_OBJECT
public:
    using Rappel = std::function<void(double h, double v)>;
    // h along axeH, v along axeV (the axes of the series the cursor follows).
    COutilCurseur(QCustomPlot* graphe, QCPAxis* axeH, QCPAxis* axeV, Rappel rappel = {});

    void DefinirRappel(Rappel rappel) { m_Rappel = std::move(rappel); }
    void DefinirActif(bool actif) { m_Actif = actif; }
    bool Actif() const { return m_Actif; }

    // The mouse is at this pixel position: while active, the callback gets its axis values.
    void Deplacer(const QPointF& pos);
    double H() const { return m_H; }
    double V() const { return m_V; }

private:
    QCPAxis* m_AxeH;
    QCPAxis* m_AxeV;
    Rappel m_Rappel;
    bool m_Actif = true;
    double m_H = 0, m_V = 0;
};
