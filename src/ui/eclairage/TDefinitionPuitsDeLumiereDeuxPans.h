#pragma once
// The two-slope skylight dialog: the opening on the room plane, the wall height, the rise of the
// ridge above the walls and one pair of natural-light source counts for both slopes. It counts in
// lighting projects only: an acoustic project refuses it.
//
// Both work lists hold 12 entries, sides 0 and 1 of faces 0 to 5, and are linked to the faces
// whatever the domain; a definitive apply first checks that the domain's list is complete.
#include <memory>
#include <string>
#include <vector>

#include "ui/eclairage/TDialoguePuitsDeLumiere.h"

class QGroupBox;
class QLabel;

// Help context of the window.
inline constexpr int kAideDefinitionPuitsDeLumiereDeuxPans = 340;

class TDefinitionPuitsDeLumiereDeuxPans : public TDialoguePuitsDeLumiere {
    Q_OBJECT
public:
    explicit TDefinitionPuitsDeLumiereDeuxPans(CHoteEdition& hote, QWidget* proprietaire = nullptr);

    QLineEdit* HauteurPans;
    QGroupBox* GroupBoxSourceNaturelle;
    QLabel *LabelGrapheHauteurBasePdL, *LabelGrapheHPans, *LabelGrapheX, *LabelGrapheY;
    QLabel* LabelDefinitionPositionPlanLocal;

    bool LireChamps() override;

protected:
    std::unique_ptr<CGroupePuitsDeLumiere> NouveauPuits() const override;
    bool ValeursEgales(const CGroupePuitsDeLumiere& puits) const override;
    void AfficherValeurs(const CGroupePuitsDeLumiere* puits) override;
    void PrendreTypes(const CGroupePuitsDeLumiere& puits) override;
    bool TypesEgaux(const CGroupePuitsDeLumiere& puits) const override;
    bool AffecterTypes(CGroupePuitsDeLumiere& puits) const override;
    bool TypesAvantConstruction() const override;
    std::vector<std::string> LignesTypes(const CGroupePuitsDeLumiere& puits, bool acoustique) const override;
    // A copy is kept when it lies in the building (which, for this kind, is its opening on the
    // room plane).
    bool CopieRetenue(const CGroupePuitsDeLumiere& copie) const override;

private:
    double m_HauteurPans = 0;
};
