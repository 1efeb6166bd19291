#pragma once
// The report view of the reverberation-time window: the building, then the table of the times
// of every receiver of every Tr case with their means and standard deviations. The building
// picture stays beside the project.
#include "results/acoustique/TVueBatIndicateur.h"

class TResultatTr;

class TVueBatTr : public TVueBatIndicateur {
    Q_OBJECT
public:
    explicit TVueBatTr(TResultatTr* fenetre);

protected:
    const char* CleTitre() const override { return "RTF_036"; }
    void EcrireResultat(CDocRtf& rapport) override;
    bool GarderImage() const override { return true; }
};
