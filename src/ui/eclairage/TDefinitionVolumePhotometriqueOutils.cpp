// The tools of the photometric volume window around its table: the fluxes and their rescaling,
// the polar sketch, and the library of curve files.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <system_error>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "model/eclairage/CVolumePhotometrique.h"
#include "photometry/CSolidePhotometrique.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "ui/commun/OutilsDialogue.h"
#include "ui/eclairage/BibliothequeMateriauxOptiques.h"
#include "ui/eclairage/TDefinitionVolumePhotometrique.h"
#include "ui/eclairage/CatalogueLuminaires.h"

namespace fs = std::filesystem;

namespace {

// The keys of a target flux that is not a number, then negative, for each kind 0 to 5.
constexpr const char* kClesCible[6][2] = {
    {"MSG_ERR_352", "MSG_ERR_351"}, {"MSG_ERR_354", "MSG_ERR_353"}, {"MSG_ERR_356", "MSG_ERR_355"},
    {"MSG_ERR_358", "MSG_ERR_357"}, {"MSG_ERR_360", "MSG_ERR_359"}, {"MSG_ERR_362", "MSG_ERR_361"},
};


// The sketch's background: silver with a black frame.
QPixmap FondDessin(const QSize& taille) {
    QPixmap image(taille);
    QPainter peintre(&image);
    peintre.setPen(Qt::black);
    peintre.setBrush(QColor(192, 192, 192));
    peintre.drawRect(0, 0, taille.width() - 1, taille.height() - 1);
    return image;
}

// A cell's text as a real; false for a text that is not a number.
bool LireCellule(const QTableWidget& grille, int ligne, int colonne, QString& texte, double& valeur) {
    const QTableWidgetItem* cellule = grille.item(ligne, colonne);
    texte = cellule ? cellule->text() : QString();
    return TryStrToFloat(DepuisQ(texte), valeur);
}

}  // namespace

// --- Fluxes

bool TDefinitionVolumePhotometrique::SolideDeTravail(CSolidePhotometrique& solide) {
    double p[6];
    if (!LirePlages(p)) {
        Erreur("MSG_ERR_332");
        return false;
    }
    solide.DebutC = p[0];
    solide.FinC = p[1];
    solide.PasC = p[2];
    solide.DebutGamma = p[3];
    solide.FinGamma = p[4];
    solide.PasGamma = p[5];
    solide.Tableau = *m_TableauTravail;
    return true;
}

void TDefinitionVolumePhotometrique::AfficherFlux(const CSolidePhotometrique& solide, int cleErreur) {
    for (int type = 0; type < 6; ++type) {
        EditFlux(type)->clear();
        double flux = 0;
        CSablier sablier;
        const int resultat = solide.CalculerFlux(static_cast<std::uint8_t>(type), flux);
        sablier.Arreter();
        if (resultat == 1)
            EditFlux(type)->setText(VersQ(FloatToStrF(flux, ffFixed, 4, 2)));
        else
            Erreur(("MSG_ERR_" + std::to_string(cleErreur + type)).c_str());
    }
}

void TDefinitionVolumePhotometrique::ButtonCalculFluxClick() {
    CSolidePhotometrique solide;
    if (SolideDeTravail(solide)) AfficherFlux(solide, 343);
}

void TDefinitionVolumePhotometrique::ButtonCalculInverseClick() {
    CSolidePhotometrique solide;
    if (!SolideDeTravail(solide)) return;
    const int direct = TypeDirect();
    if (direct < 0) {
        Erreur("MSG_ERR_349");
        return;
    }
    double fluxDirect = 0, fluxIndirect = 0;
    {
        CSablier sablier;
        solide.CalculerFlux(static_cast<std::uint8_t>(direct), fluxDirect);
    }
    const int indirect = TypeIndirect();
    if (indirect < 0) {
        Erreur("MSG_ERR_350");
        return;
    }
    {
        CSablier sablier;
        solide.CalculerFlux(static_cast<std::uint8_t>(indirect), fluxIndirect);
    }
    double cibles[2] = {};
    const int types[2] = {direct, indirect};
    for (int partie = 0; partie < 2; ++partie) {
        const int type = types[partie];
        const char* refus = nullptr;
        if (!TryStrToFloat(TexteDe(EditFlux(type)), cibles[partie])) refus = kClesCible[type][0];
        else if (cibles[partie] < 0) refus = kClesCible[type][1];
        if (refus) {
            Erreur(refus);
            return;
        }
    }
    const double facteurDirect = fluxDirect != 0 ? cibles[0] / fluxDirect : 0;
    const double facteurIndirect = fluxIndirect != 0 ? cibles[1] / fluxIndirect : 0;

    // Gamma 90 and above belong to the upper half. A value not entered keeps its mark, so that
    // OK still refuses it.
    {
        CSablier sablier;
        CTableau3dim& t = *m_TableauTravail;
        for (std::uint32_t j = 0; j < t.GetDim2(); ++j) {
            const double facteur = solide.DebutGamma + j * solide.PasGamma >= 90 ? facteurIndirect : facteurDirect;
            for (std::uint32_t i = 0; i < t.GetDim1(); ++i) {
                const double valeur = t.GetValeur(i, j, 0);
                if (valeur != kNonSaisi) t.SetValeur(i, j, 0, valeur * facteur);
            }
        }
    }
    solide.Tableau = *m_TableauTravail;
    RemplirAnglesGamma(solide.DebutGamma, solide.PasGamma);
    RemplirIntensites(IndicePlanC);
    AfficherFlux(solide, 363);
    DessinerCourbe();
}

// --- Sketch

void TDefinitionVolumePhotometrique::EffacerDessin() { ZoneDessin->setPixmap(FondDessin(ZoneDessin->size())); }

QPoint TDefinitionVolumePhotometrique::PointDeCourbe(double gamma, double intensite, double deuxM, double M,
                                                     const QRect& r) {
    const double g = gamma * std::numbers::pi / 180.0;
    // Within the rectangle for an intensity up to M; bounded so that no value overflows an int.
    auto tronque = [](double v) { return static_cast<int>(std::clamp(std::trunc(v), -1e6, 1e6)); };
    const int x = r.left() + tronque(std::sin(g) * intensite / M * (r.right() - r.left()));
    const int y = r.top() + (r.bottom() - r.top()) / 2 + tronque(std::cos(g) * intensite / deuxM * (r.bottom() - r.top()));
    return {x, y};
}

void TDefinitionVolumePhotometrique::DessinerCourbe() {
    // The largest intensity; a cell that is not a number ends the drawing.
    const int lignes = TableauGamma->rowCount();
    double M = 0;
    for (int j = 0; j < lignes; ++j) {
        QString texte;
        double valeur = 0;
        if (LireCellule(*TableauGamma, j, 1, texte, valeur)) M = std::max(M, valeur);
        else if (!texte.isEmpty()) {
            Erreur("MSG_ERR_332");
            return;
        }
    }

    // The frame, the drawing rectangle and the axis glyph at its origin.
    QPixmap image = FondDessin(ZoneDessin->size());
    QPainter peintre(&image);
    peintre.setPen(Qt::black);
    const QRect r(QPoint(10, 10), QPoint(image.width() - 10, image.height() - 15));
    const QPoint origine(10, r.top() + (r.bottom() - r.top()) / 2);
    const int haut = peintre.fontMetrics().ascent();
    peintre.drawText(origine + QPoint(0, 25 + haut), QStringLiteral("x"));
    peintre.drawText(origine + QPoint(25, haut), QStringLiteral("y"));
    peintre.drawLine(origine + QPoint(20, 0), origine);
    peintre.drawLine(origine, origine + QPoint(0, 20));
    peintre.setBrush(Qt::black);

    // The curve, from the first row lit.
    int premiere = 0;
    for (QString texte; premiere < lignes; ++premiere) {
        double valeur = 0;
        if (LireCellule(*TableauGamma, premiere, 1, texte, valeur) && valeur > 0) break;
    }
    bool debut = true;
    QPoint precedent;
    for (int j = premiere; j < lignes; ++j) {
        QString texteAngle, texte;
        double gamma = 0, intensite = 0;
        const bool angle = LireCellule(*TableauGamma, j, 0, texteAngle, gamma);
        if (!LireCellule(*TableauGamma, j, 1, texte, intensite) || !angle) continue;
        if (intensite < 0) {
            peintre.end();
            ZoneDessin->setPixmap(image);
            Erreur("MSG_ERR_383");
            return;
        }
        const QPoint p = PointDeCourbe(gamma, intensite, 2 * M, M, r);
        if (!debut) peintre.drawLine(precedent, p);
        peintre.drawEllipse(QRect(p - QPoint(2, 2), p + QPoint(2, 2)));
        precedent = p;
        debut = false;
    }
    peintre.end();
    ZoneDessin->setPixmap(image);
}

// --- Curve library

std::string TDefinitionVolumePhotometrique::DossierCourbes() { return DossierCourbesLuminaires(); }

// The file of a curve named in program text, as the luminaire catalogue finds it.
std::string TDefinitionVolumePhotometrique::CheminCourbe(const std::string& nom) {
    return DossierCourbes() + Cp1252VersUtf8(nom) + kExtensionCourbe;
}

bool TDefinitionVolumePhotometrique::NomCourbeAccepte(const std::string& nom) {
    // The rule of the material library, and no "!", which separates the fields of luminaire names.
    return LibelleMateriauOptiqueAccepte(nom) && nom.find('!') == std::string::npos;
}

void TDefinitionVolumePhotometrique::ListerCourbes() {
    ListeVolumePhotometrique->clear();
    std::error_code erreur;
    fs::directory_iterator it(DossierCourbes(), erreur);
    if (erreur) {
        Erreur("MSG_ERR_372");
        return;
    }
    // Only curve files: the name listed is opened again with the extension added. A curve is
    // named in a luminaire's file, code page 1252 text: a file whose name that cannot hold is
    // not one of the library's.
    const std::string extension = kExtensionCourbe;
    for (fs::directory_iterator fin; it != fin; it.increment(erreur)) {
        if (erreur) break;
        const std::string fichier = it->path().filename().string();
        std::string nom;
        if (!it->is_regular_file(erreur) || fichier.size() <= extension.size() || !fichier.ends_with(extension) ||
            !CheminEnCp1252(fichier.substr(0, fichier.size() - extension.size()), nom))
            continue;
        ListeVolumePhotometrique->addItem(VersQ(nom));
    }
}

void TDefinitionVolumePhotometrique::ChargerCourbe() {
    EffacerFlux();
    const QListWidgetItem* ligne = ListeVolumePhotometrique->currentItem();
    if (!ligne || !ligne->isSelected()) return;
    if (!Question("MSG_QUES_029", "MSG_AVERTISSEMENT")) return;
    const std::string nom = DepuisQ(ligne->text());
    CVolumePhotometrique lu;
    if (lu.LireCourbe(CheminCourbe(nom)) != 1) {
        Erreur("MSG_ERR_331");
        return;
    }
    EditNom->setText(VersQ(nom));
    MontrerSolide(lu.GetSolide());
}

void TDefinitionVolumePhotometrique::ButtonNouveauClick() {
    const std::string nom = TexteDe(EditNom);
    if (nom.empty()) {
        Erreur("MSG_ERR_329");
        return;
    }
    // The name makes the file's: it must stay a plain name in the library.
    if (!NomCourbeAccepte(nom)) {
        Erreur("MSG_NOM_COURBE_REFUSE");
        return;
    }
    if (!Question("MSG_QUES_027", "MSG_CONFIRMATION")) return;
    const std::string chemin = CheminCourbe(nom);
    std::error_code erreur;
    if (fs::exists(chemin, erreur)) {
        if (!Question("MSG_QUES_028", "MSG_AVERTISSEMENT")) return;
        EffacerDessin();
    }
    if (IndicePlanC >= 0) StockerColonne(IndicePlanC);
    if (VerifierSaisie() != 1) return;
    CVolumePhotometrique volume;
    LireVolume(volume);
    if (volume.EcrireCourbe(chemin) != 1) {
        Erreur("MSG_ERR_330");
        return;
    }
    ListerCourbes();
    DessinerCourbe();
}
