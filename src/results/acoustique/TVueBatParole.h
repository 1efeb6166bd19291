#pragma once
// The report views of the speech indicator windows (D2S, STI per cell, STI against distance):
// the building with the window's chosen case highlighted, then the window's chart or grid and
// the figures it was computed with: the speech spectrum, and for the two STI views the talker's
// sex, the ambient noise and the reverberation times with their source.
#include <string>
#include <vector>

#include "results/acoustique/TVueBatIndicateur.h"

class CBruitDeFond;
class CBruitDeParole;
class QComboBox;
class TFenetreParole;
class TResultatD2S;
class TResultatDN;
class TResultatSTI;

class TVueBatParole : public TVueBatIndicateur {
    Q_OBJECT
protected:
    TVueBatParole(TFenetreParole* fenetre, const char* nom, const CBruitDeParole* parole);

    void Surligner() const override;
    // "RTF_034" with the speech spectrum's label, "RTF_035" with its seven levels.
    void EcrireParole(CDocRtf& rapport) const;

    const CBruitDeParole* m_Parole;   // the window's, not owned

private:
    const QComboBox* m_Cas;
};

// The figures of an STI calculation, kept with the view (the times as a copy).
struct SFiguresSTI {
    bool Homme = true;
    const CBruitDeFond* Fond = nullptr;   // the window's, not owned
    std::vector<double> Tr;
    unsigned char SourceTr = 0;   // 1 EDT, 2 Sabine, 3 Eyring, 0 typed
};

class TVueBatSTIParole : public TVueBatParole {
    Q_OBJECT
public:
    const SFiguresSTI& Figures() const { return m_Figures; }

protected:
    TVueBatSTIParole(TFenetreParole* fenetre, const char* nom, const CBruitDeParole* parole, bool homme,
                     const CBruitDeFond* fond, const std::vector<double>& tr, unsigned char sourceTr);
    // The speech spectrum, the talker's sex, the ambient noise, the times with their source.
    void EcrireFigures(CDocRtf& rapport) const;

private:
    SFiguresSTI m_Figures;
};

class TVueBatD2S : public TVueBatParole {
    Q_OBJECT
public:
    TVueBatD2S(TResultatD2S* fenetre, const CBruitDeParole* parole);

protected:
    const char* CleTitre() const override { return "RTF_033"; }
    void EcrireResultat(CDocRtf& rapport) override;
    double LargeurImageCm() const override { return kLargeurImageAvecFiguresCm; }

private:
    TResultatD2S* m_Fenetre;
};

class TVueBatDN : public TVueBatSTIParole {
    Q_OBJECT
public:
    TVueBatDN(TResultatDN* fenetre, const CBruitDeParole* parole, bool homme, const CBruitDeFond* fond,
              const std::vector<double>& tr, unsigned char sourceTr);

protected:
    const char* CleTitre() const override { return "RTF_046"; }
    void EcrireResultat(CDocRtf& rapport) override;

private:
    TResultatDN* m_Fenetre;
};

class TVueBatSTI : public TVueBatSTIParole {
    Q_OBJECT
public:
    TVueBatSTI(TResultatSTI* fenetre, const CBruitDeParole* parole, bool homme, const CBruitDeFond* fond,
               const std::vector<double>& tr, unsigned char sourceTr);

protected:
    const char* CleTitre() const override { return "RTF_040"; }
    void EcrireResultat(CDocRtf& rapport) override;
    double LargeurImageCm() const override { return kLargeurImageAvecFiguresCm; }

private:
    TResultatSTI* m_Fenetre;
};
