/*
 * Asks for the three dimensions of a box-shaped building and hands the base class a new box to
 * build from them. Valider runs VerifierSaisie first, so m_A, m_B and m_C are numbers above zero
 * by the time a CBatimentCubique is made. LignesPlans works from the building already in the
 * project and gives an empty list while there is none.
 */
#include "ui/architecture/TDefinitionBatimentCubique.h"

#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

#include "core/CLangue.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/projet/CProjet.h"

namespace {

// The fixed picture of the form: a box in perspective with its three dimensions named.
QPixmap DessinBatimentCubique() {
    QPixmap image(180, 140);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The pixel vectors of the three edges leaving corner o; y and z go up the picture, hence
    // their negative rows. Corners 0 to 3 are the base and corner i + 4 stands above corner i:
    // corner 5 is at (30 + 110, 115 - 70) = (140, 45).
    const QPointF o(30, 115), x(110, 0), y(40, -30), z(0, -70);
    const QPointF sommets[] = {o, o + x, o + x + y, o + y, o + z, o + x + z, o + x + y + z, o + y + z};
    const int aretes[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& a : aretes) {
        const bool cachee = a[0] == 3 || a[1] == 3;   // the edges behind the box
        p.setPen(QPen(Qt::black, 1, cachee ? Qt::DashLine : Qt::SolidLine));
        p.drawLine(sommets[a[0]], sommets[a[1]]);
    }
    p.drawText(o + x / 2 + QPointF(-3, 15), QStringLiteral("a"));
    p.drawText(o + x + y / 2 + QPointF(6, 8), QStringLiteral("b"));
    p.drawText(o + z / 2 + QPointF(-14, 4), QStringLiteral("c"));
    return image;
}

}  // namespace

TDefinitionBatimentCubique::TDefinitionBatimentCubique(CHoteEdition& hote, QWidget* proprietaire)
    : TDialogueBatiment(hote, proprietaire, "DefinitionBatimentCubique",
                        "Définition de l'architecture d'un bâtiment de type cubique", kAideDefinitionBatimentCubique,
                        DessinBatimentCubique()) {
    A = AjouterChamp(LabelDimA, "LabelDimA", "a =", "A", "2,0");
    B = AjouterChamp(LabelDimB, "LabelDimB", "b =", "B", "3,5");
    C = AjouterChamp(LabelDimC, "LabelDimC", "c =", "C", "1,8");
    DimensionnerListes(kNbPlans);
}

TDefinitionBatimentCubique::~TDefinitionBatimentCubique() = default;

int TDefinitionBatimentCubique::VerifierSaisie() {
    if (!LireChamps({{A, "MSG_ERR_044", &m_A}, {B, "MSG_ERR_045", &m_B}, {C, "MSG_ERR_046", &m_C}})) return -1;
    // A zero dimension makes no box: it is refused like a negative one.
    const struct {
        QLineEdit* champ;
        double* valeur;
        const char* cle;
    } signes[] = {{A, &m_A, "MSG_ERR_047"}, {B, &m_B, "MSG_ERR_048"}, {C, &m_C, "MSG_ERR_049"}};
    // Signs are looked at once all three texts have been read: with a = -1 and b not a number, the
    // fault reported is b's. Only the first refused field is cleared.
    for (const auto& s : signes) {
        if (*s.valeur > 0) continue;
        Erreur(s.cle);
        s.champ->clear();
        *s.valeur = 0;
        return -1;
    }
    return 1;
}

int TDefinitionBatimentCubique::Valider(bool avecTypes) {
    if (VerifierSaisie() != 1) return -1;
    const CProjet* projet = Projet();
    if (!projet) return -1;
    // Tested before the box is made, so a refusal leaves the project's building as it was.
    if (avecTypes && !TypesComplets(*projet)) {
        Erreur("MSG_ERR_043");
        return -1;
    }
    return Construire(std::make_unique<CBatimentCubique>(m_A, m_B, m_C), avecTypes);
}

std::vector<std::string> TDefinitionBatimentCubique::LignesPlans(const CProjet& projet) const {
    std::vector<std::string> lignes;
    const CBatiment* batiment = projet.GetBatiment();
    if (!batiment) return lignes;
    // A missing plane gives an empty name and keeps its line, so that line i still stands for
    // plane i.
    auto nom = [batiment](int i) {
        const CPlanDuLocal* plan = batiment->GetPlanDuLocal(i);
        return plan ? plan->GetNom() : std::string();
    };
    const bool naturel = projet.GetDomaine() == DOMAINE_ECLAIRAGE && projet.GetTypeEclairage() == ECLAIRAGE_NATUREL;
    for (int i = 0; i < kNbPlans; ++i)
        lignes.push_back(nom(i) + Texte(kClesFaces[i]) + (naturel ? std::string("-") + Texte("LIB_Interieur") : std::string()));
    if (naturel)
        for (int i = 0; i < kNbPlans; ++i) lignes.push_back(nom(i) + Texte(kClesFaces[i]) + "-" + Texte("LIB_Exterieur"));
    return lignes;
}
