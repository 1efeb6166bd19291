#include "results/acoustique/TVueBatDecroissance.h"

#include <QPlainTextEdit>
#include <filesystem>

#include "core/CLangue.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "platform/TexteQt.h"
#include "results/acoustique/GraphiqueIndicateur.h"
#include "results/acoustique/TResultatDecroissance.h"

namespace {

constexpr double kHauteurGraphiqueCm = 8;

}  // namespace

TVueBatDecroissance::TVueBatDecroissance(TResultatDecroissance* fenetre)
    : TVueBatIndicateur(fenetre, "VueBatDecroissance", fenetre->MemoCommentaires), m_Fenetre(fenetre) {}

void TVueBatDecroissance::Surligner() const {
    const CZoneDeDecroissance* zone = m_Fenetre->ZoneChoisie();
    const int direction = m_Fenetre->DirectionChoisie();
    if (zone && direction >= 0) zone->Dessiner3DSelection(direction);
}

void TVueBatDecroissance::EcrireResultat(CDocRtf& rapport, const std::string& image) {
    rapport.FinParagraphe();
    EcrireEntete(rapport, Texte("RTF_031"));
    rapport.FinParagraphe();
    rapport.FinParagraphe();
    // The chart at its size on screen, scaled so that it stands 8 cm high.
    QCustomPlot& graphique = *m_Fenetre->ChartDecroissance;
    const int hauteur = graphique.height();
    if (graphique.savePng(VersQ(image), graphique.width(), hauteur)) rapport.InsererImage(image, hauteur, kHauteurGraphiqueCm);
    std::error_code erreur;
    std::filesystem::remove(image, erreur);
}
