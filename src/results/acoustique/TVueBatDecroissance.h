#pragma once
// The report view of the decay window: the building with the chosen zone highlighted along the
// chosen direction, then the decay chart as it stands in the window.
#include "results/acoustique/TVueBatIndicateur.h"

class TResultatDecroissance;

class TVueBatDecroissance : public TVueBatIndicateur {
    Q_OBJECT
public:
    explicit TVueBatDecroissance(TResultatDecroissance* fenetre);

protected:
    const char* CleTitre() const override { return "RTF_027"; }
    void Surligner() const override;
    void EcrireResultat(CDocRtf& rapport) override;
    int ParagraphesAvantCommentaires() const override { return 2; }

private:
    TResultatDecroissance* m_Fenetre;
};
