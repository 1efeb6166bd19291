#include "ui/architecture/TDefinitionBatimentShed.h"

#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

#include "model/geometrie/CBatimentShed.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"

namespace {

// A ridge exactly on a wall of its shed would make a vertical roof pane: it is moved this much
// inside the shed.
constexpr double kEcartFaitage = 0.00001;

// The fixed picture of the form: the gable of a hall with two sheds, its dimensions named.
QPixmap DessinShed() {
    QPixmap image(200, 140);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double x0 = 20, x1 = 180, sol = 120, mur = 70, faite = 30;
    const double l = 0.7, w = (x1 - x0) / 2;
    QPolygonF pignon;
    pignon << QPointF(x0, sol) << QPointF(x0, mur);
    for (int k = 0; k < 2; ++k) pignon << QPointF(x0 + (k + l) * w, faite) << QPointF(x0 + (k + 1) * w, mur);
    pignon << QPointF(x1, sol);
    p.setPen(QPen(Qt::black, 1));
    p.drawPolygon(pignon);
    p.drawText(QPointF((x0 + x1) / 2 - 3, sol + 15), QStringLiteral("a"));
    p.drawText(QPointF(x0 - 14, (sol + mur) / 2 + 4), QStringLiteral("c"));
    p.drawText(QPointF(x1 + 6, (mur + faite) / 2 + 4), QStringLiteral("h"));
    p.drawText(QPointF(x0 + l * w / 2 - 3, mur + 15), QStringLiteral("l"));
    return image;
}

}  // namespace

TDefinitionBatimentShed::TDefinitionBatimentShed(CHoteEdition& hote, QWidget* proprietaire)
    : TDialogueBatiment(hote, proprietaire, "DefinitionBatimentShed",
                        "Définition de l'architecture d'un bâtiment de type \"shed\"", kAideDefinitionBatimentShed,
                        DessinShed()) {
    A = AjouterChamp(LabelDimA, "LabelDimA", "a =", "A", "20");
    B = AjouterChamp(LabelDimB, "LabelDimB", "b =", "B", "30");
    C = AjouterChamp(LabelDimC, "LabelDimC", "c =", "C", "4");
    H = AjouterChamp(LabelDimH, "LabelDimH", "h =", "H", "2");
    I = AjouterChamp(LabelFacteurL, "LabelFacteurL", "0 <= l  <=1", "I", "0,5");
    N = AjouterChamp(LabelNbShed, "LabelNbShed", "Nbre de sheds=", "N", "2", false);
    DimensionnerListes(6);
}

TDefinitionBatimentShed::~TDefinitionBatimentShed() = default;

int TDefinitionBatimentShed::VerifierSaisie() {
    if (!LireChamps({{A, "MSG_ERR_068", &m_A},
                     {B, "MSG_ERR_069", &m_B},
                     {C, "MSG_ERR_070", &m_C},
                     {H, "MSG_ERR_071", &m_H},
                     {I, "MSG_ERR_072", &m_L}}))
        return -1;
    if (m_L == 0) m_L = kEcartFaitage;
    else if (m_L == 1) m_L = 1 - kEcartFaitage;
    if (!TryStrToInt(DepuisQ(N->text()), m_N)) {
        Erreur("MSG_ERR_073");
        N->setFocus();
        return -1;
    }
    // A zero length, width or wall height makes no hall; a flat roof (h = 0) is a hall.
    if (m_A <= 0 || m_B <= 0 || m_C <= 0 || m_H < 0) {
        Erreur("MSG_ERR_074");
        return -1;
    }
    if (m_L < 0 || m_L > 1) {
        Erreur("MSG_ERR_075");
        return -1;
    }
    if (m_N < 1 || m_N > CBatimentShed::kNbShedsMax) {
        Erreur("MSG_ERR_076");
        return -1;
    }
    return 1;
}

int TDefinitionBatimentShed::Valider(bool avecTypes) {
    if (VerifierSaisie() != 1) return -1;
    const CProjet* projet = Projet();
    if (!projet) return -1;
    // A list of another size was made for another count of sheds.
    const size_t m = static_cast<size_t>(2 * m_N + 5);
    if (avecTypes && VerifierTypes(*projet, m, {"MSG_ERR_065", "MSG_ERR_066", "MSG_ERR_067"}) != 1) return -1;
    return Construire(std::make_unique<CBatimentShed>(m_A, m_B, m_C, m_H, m_L, m_N), avecTypes);
}

std::vector<std::string> TDefinitionBatimentShed::LignesPlans(const CProjet& projet) const {
    return NomsDesPlans(projet);
}
