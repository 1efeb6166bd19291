#pragma once
// The chimney skylight dialog: the opening on the room plane, the shaft height, an optional glazed
// band (its height, 0 for none) and the natural-light source counts of the top and of the band.
//
// The acoustic work list holds 9 entries: sides 0 and 1 of walls 0 to 3, then side 0 of the top.
// The optical list holds both sides of the walls and of every glazed face: 18 at first, then one
// entry per line the optical window listed (10 without a band, 18 with one).
#include <memory>
#include <string>
#include <vector>

#include "ui/eclairage/TDialoguePuitsDeLumiere.h"

class QGroupBox;
class QLabel;

// Help context of the window.
inline constexpr int kAideDefinitionPuitsDeLumiereCheminee = 13;

class TDefinitionPuitsDeLumiereCheminee : public TDialoguePuitsDeLumiere {
    Q_OBJECT
public:
    explicit TDefinitionPuitsDeLumiereCheminee(CHoteEdition& hote, QWidget* proprietaire = nullptr);

    QLineEdit* HBandeau;
    QLabel* LabelHBandeau;
    QGroupBox* GroupBoxSourceNaturelleFenetre;
    QGroupBox* GroupBoxSourceNaturelleBandeau;
    QLineEdit *NbXBandeau, *NbYBandeau;
    QLabel *LabelGrapheHauteurPdL, *LabelGrapheHBandeau, *LabelGrapheHBandeau0;
    QLabel* LabelDefinitionIntersection;

    bool LireChamps() override;

protected:
    void FormShow() override;
    std::unique_ptr<CGroupePuitsDeLumiere> NouveauPuits() const override;
    bool ValeursEgales(const CGroupePuitsDeLumiere& puits) const override;
    void AfficherValeurs(const CGroupePuitsDeLumiere* puits) override;
    void PrendreTypes(const CGroupePuitsDeLumiere& puits) override;
    bool TypesEgaux(const CGroupePuitsDeLumiere& puits) const override;
    bool AffecterTypes(CGroupePuitsDeLumiere& puits) const override;
    std::vector<std::string> LignesTypes(const CGroupePuitsDeLumiere& puits, bool acoustique) const override;
    bool CopieRetenue(const CGroupePuitsDeLumiere& copie) const override;

private:
    double m_HBandeau = 0;
    int m_NbXBandeau = 0, m_NbYBandeau = 0;
};
