#pragma once
// What the chart series of our own share: colours given as Windows values 0x00BBGGRR (the way
// the whole system holds them), and the gathering of a series' extent for the axes.
#include <cmath>
#include <string>

#include <QColor>
#include <qcustomplot.h>

#include "platform/CouleurQt.h"

// A point of this colour is not drawn; in a line series it breaks the line.
constexpr int kSerieCouleurAucune = 0x1FFFFFFF;
// A point of this colour takes the series' own colour (a grid cell: the colour of its value).
constexpr int kSerieCouleurDefaut = 0x20000000;

// A labelled point of a line or point series.
struct CPointLibelle {
    double X = 0, Y = 0;
    int Couleur = kSerieCouleurDefaut;
    std::string Libelle;                    // code page 1252
    bool operator==(const CPointLibelle&) const = default;
};

// The Qt colour of a Windows value; "none" is fully transparent.
inline QColor CouleurSerieQt(int couleur) {
    if (couleur == kSerieCouleurAucune) return QColor(0, 0, 0, 0);
    return ::CouleurQt(couleur);
}

// Smallest range holding the coordinates added, keeping only those of the axis' sign domain
// (a logarithmic axis asks for one sign only). NaN coordinates are left out.
class CEtendueSerie {
public:
    explicit CEtendueSerie(QCP::SignDomain domaine) : m_Domaine(domaine) {}
    void Ajouter(double v) {
        if (std::isnan(v)) return;
        if (m_Domaine == QCP::sdPositive && !(v > 0)) return;
        if (m_Domaine == QCP::sdNegative && !(v < 0)) return;
        if (!m_Trouve) m_Etendue = QCPRange(v, v);
        else m_Etendue.expand(v);
        m_Trouve = true;
    }
    QCPRange Etendue(bool& trouve) const {
        trouve = m_Trouve;
        return m_Etendue;
    }

private:
    QCP::SignDomain m_Domaine;
    bool m_Trouve = false;
    QCPRange m_Etendue;
};
