#include "results/acoustique/TResultatDN.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/CLangue.h"
#include "core/CellulesFixes.h"
#include "core/KitControles.h"
#include "core/TailleGrille.h"
#include "model/acoustique/CBdd.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CDefilementSaisies.h"
#include "results/acoustique/TVueBatParole.h"

TResultatDN* ResultatDN = nullptr;

namespace {

constexpr int kAideResultatDN = 65;
constexpr int kLargeurColonneCellule = 55;
// The cells' rows the grid always shows whole.
constexpr int kLignesVues = 3;
// The total attenuation's constant: the system's, not 10 log10 7 = 8.451.
constexpr double kConstanteAttenuation = 8.45;

}  // namespace

TResultatDN::TResultatDN(QWidget* proprietaire) : TFenetreParole(GenreFenetreParole::DN, proprietaire) {
    setObjectName("ResultatDN");
    setWindowTitle("STI");
    SetHelpContext(kAideResultatDN);

    GroupBoxDN = CreerGroupe(this, "GroupBoxDN", "Cellules/DN");
    StringGridCellules = Nommer(new QTableWidget(1, kNbColonnes, GroupBoxDN), "StringGridCellules");
    FixerCellules(*StringGridCellules, 1, 1);
    StringGridCellules->horizontalHeader()->setDefaultSectionSize(kLargeurColonneCellule);
    StringGridCellules->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGridCellules->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* grille = new QVBoxLayout(GroupBoxDN);
    grille->addWidget(StringGridCellules);

    connect(ComboSource, &QComboBox::activated, this, [this] { ComboSourceChange(); });
    connect(ButtonTableau, &QPushButton::clicked, this, [this] { ButtonTableauClick(); });
    connect(ButtonAjouterDansRapport, &QPushButton::clicked, this, [this] { ButtonAjouterDansRapportClick(); });

    // Case line and table button; the panels; the grid; the report group; the message line. The
    // panels scroll on their own: on a screen short of height they give up their room before the
    // grid, whose rows stay in sight as the window opens.
    auto* panneaux = new QVBoxLayout;
    panneaux->addLayout(LignePanneaux());
    panneaux->addWidget(PanneauSexe());
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(LigneCas());
    principal->addWidget(PanneauxDefilants(panneaux));
    principal->addWidget(GroupBoxDN, 1);
    principal->addLayout(LigneRapport());
    principal->addWidget(StaticTextMessage);
    resize(1000, 760);
}

TResultatDN::~TResultatDN() {
    if (ResultatDN == this) ResultatDN = nullptr;
}

void TResultatDN::FormShow() {
    EnRemplissage = true;
    PreparerAffichage(kAideResultatDN);
    RemplirPanneaux();
    EnRemplissage = false;
    EcrireEntete();
    RemplirTableau();
    DefilementPanneaux->updateGeometry();   // the panels' captions and lists, written now
    AjusterAuContenu(*this);   // the captions, the lists' widest entries and the grid's rows
    AgrandirALaTailleDemandee(*this);   // the panels whole, where the screen has the room
}

void TResultatDN::EcrireEntete() {
    StringGridCellules->setRowCount(std::max(StringGridCellules->rowCount(), 1));
    const char* cles[4] = {"LIB_Cellule", "LIB_X", "LIB_Y", "LIB_Z"};
    for (int c = 0; c < 4; ++c) EcrireCellule(0, c, Texte(cles[c]));
    for (int b = 0; b < kNbBandesParole; ++b) EcrireCellule(0, 4 + b, FloatToStr(125.0 * std::pow(2.0, b)));
    EcrireCellule(0, kColonneGlobale, Texte("LIB_AttenuationAuPosteGlobale"));
    EcrireCellule(0, kColonneSTI, Texte("LIB_CelluleSTI"));
    // A header wider than the default column widens its column. The cell numbers, in the row
    // headers, keep the first column's width and the room for its caption in the corner.
    ElargirColonnes();
    QHeaderView* numeros = StringGridCellules->verticalHeader();
    const int marges = 2 * numeros->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, numeros);
    numeros->setMinimumWidth(std::max(kLargeurColonneCellule,
                                      numeros->fontMetrics().horizontalAdvance(VersQ(Texte(cles[0]))) + marges));
}

void TResultatDN::ButtonTableauClick() {
    std::string libelle;
    if (ProjetCourant) ProjetCourant->GetLibelleTypeCalcul(libelle);
    OuvrirTableau(libelle);
}

void TResultatDN::ButtonAjouterDansRapportClick() {
    if (!VerifierEtLirePanneaux()) return;
    TVueBatDN vue(this, BruitDeParole.get(), Homme(), BruitDeFond.get(), TempsReverberation, SourceTr());
    Services().MontrerModal(vue);
}

void TResultatDN::ElargirColonnes() {
    // A column the user widened stays so.
    for (int c = 1; c < kNbColonnes; ++c)
        ElargirColonne(*StringGridCellules, c, std::max(kLargeurColonneCellule, StringGridCellules->columnWidth(c)));
}

void TResultatDN::RemplirTableau() {
    if (EnRemplissage) return;
    EcrireLignes();
    ElargirColonnes();   // a value wider than its header, as a larger text makes it
    // A few whole rows in sight whatever the text size: the window gives the grid that room first.
    StringGridCellules->setMinimumHeight(HauteurPourLignes(*StringGridCellules, kLignesVues));
}

void TResultatDN::EcrireLignes() {
    const CTypeCalculAcoustique* cas = CasSelectionne();
    if (!cas) return;

    // One row per cell, numbered; the other columns wait for the checks.
    const int n = cas->GetNbCellules();
    StringGridCellules->setRowCount(n + 1);
    for (int r = 1; r <= n; ++r) {
        EcrireCellule(r, 0, std::to_string(r));
        for (int c = 1; c < kNbColonnes; ++c) EcrireCellule(r, c, {});
    }
    // Without the reference spectrum no attenuation, floor or STI can be read.
    if (!PreparerRafraichissement()) return;

    // The STI is shown only where the ambient noise reaches its floor in every band; the
    // message names the last band below it.
    const CBruitDeParole& reference = *CBdd::Instance()->GetBruitDeParoleReference();
    bool stiMontre = true;
    for (int b = 0; b < kNbBandesParole; ++b) {
        // Without a threshold (parameters refused) there is no floor to reach.
        const std::optional<double> plancher = ProjetCourant->GetNiveauSeuilCalcul(reference.GetNiveau(b));
        if (plancher && BruitDeFond->GetNiveau(b) < *plancher) {
            Signaler(Texte("MSG_ERR_610", b + 1, FormatFloat("0.0", *plancher)));
            stiMontre = false;
        }
    }

    double intimite = 0, distraction = 0, ordonnee = 0, pente = 0;
    std::vector<double> sti;
    if (CalculerSTI(cas->GetSource(), cas->GetCellules(), BruitDeParole.get(), intimite, distraction, ordonnee, pente,
                    sti, TempsReverberation, BruitDeFond.get(), Homme() ? 1 : 0) != 1)
        return;
    for (int j = 0; j < n; ++j) {
        const CCelluleAcoustique& cellule = *cas->GetCellule(j);
        const int r = j + 1;
        EcrireCellule(r, 1, FloatToStrF(cellule.GetX(), ffFixed, 6, 3));
        EcrireCellule(r, 2, FloatToStrF(cellule.GetY(), ffFixed, 6, 3));
        EcrireCellule(r, 3, FloatToStrF(cellule.GetZ(), ffFixed, 6, 3));
        double somme = 0;
        for (int b = 0; b < kNbBandesParole; ++b) {
            const double attenuation = reference.GetNiveau(b) - cellule.GetNiveau(b);
            somme += std::pow(10.0, -attenuation / 10.0);
            EcrireCellule(r, 4 + b, FloatToStrF(attenuation, ffFixed, 7, 1));
        }
        EcrireCellule(r, kColonneGlobale, FloatToStrF(kConstanteAttenuation - 10.0 * std::log10(somme), ffFixed, 7, 1));
        EcrireCellule(r, kColonneSTI,
                      stiMontre && j < static_cast<int>(sti.size()) ? FloatToStrF(sti[j], ffFixed, 6, 3) : "-");
    }
}

void TResultatDN::EcrireCellule(int ligne, int colonne, const std::string& texte) {
    QTableWidgetItem* element = StringGridCellules->item(ligne, colonne);
    if (!element) {
        element = new QTableWidgetItem;
        // The header row and the first column are fixed cells.
        if (ligne == 0 || colonne == 0) {
            element->setFlags(Qt::ItemIsEnabled);
        }
        StringGridCellules->setItem(ligne, colonne, element);
    }
    element->setText(VersQ(texte));
}

std::string TResultatDN::Cellule(int ligne, int colonne) const {
    const QTableWidgetItem* element = StringGridCellules->item(ligne, colonne);
    return element ? DepuisQ(element->text()) : std::string();
}

void OuvrirResultatDN(QWidget* proprietaire) {
    delete ResultatDN;   // the window of the last opening
    ResultatDN = new TResultatDN(proprietaire);
    Services().MontrerModal(*ResultatDN);
}
