/*
 * Lets the user enter or change a decay zone in a modal window and stores it in the host's project
 * only once it is accepted. FormShow loads the fields for the zone that IndiceChoisi picks, the
 * importer may overwrite the source fields, and ButtonOKClick checks the input, compares it with
 * the old zone, lays out a trial zone and hands that over. The cell diameter is shared state
 * outside the window, so a trial that fails puts it back. SetIndiceEdition must come before the
 * window is shown, because FormShow reads the mode.
 */
#include "ui/acoustique/TDefinitionZoneDeDecroissance.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "ui/acoustique/SaisieSourceCellules.h"
#include "ui/acoustique/TImporterSourceRecepteur.h"
#include "ui/commun/OutilsDialogue.h"
#include "ui/commun/OutilsFenetre.h"

namespace {

constexpr int kAideZoneDeDecroissance = 28;
// The four directions as the zone orders them: x+, x-, y+, y-.
struct SDirections {
    // Index i means the same direction here and in the local arrays of boxes and length fields: 0
    // is x+, 1 is x-, 2 is y+, 3 is y-. Reordering one alone would pair a box with another
    // direction's length.
    std::array<bool, kNbDirectionsDecroissance> Actives = {};
    std::array<double, kNbDirectionsDecroissance> Longueurs = {};
};

}  // namespace

TDefinitionZoneDeDecroissance::TDefinitionZoneDeDecroissance(CHoteEdition& hote, QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Hote(hote) {
    setObjectName("DefinitionZoneDeDecroissance");
    setWindowTitle(QString::fromUtf8("Définition de la zone de décroissance"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    GroupBoxDefinitionSource = CreerGroupe(this, "GroupBoxDefinitionSource", "Définition de la source");
    const SControlesSource s = CreerControlesSource(*this, *GroupBoxDefinitionSource);
    LabelNoSource = s.LabelNoSource;
    ComboSource = s.ComboSource;
    ButtonImporter = s.ButtonImporter;
    LabelLibelle = s.LabelLibelle;
    EditLibelle = s.EditLibelle;
    LabelXSource = s.LabelXSource;
    EditX = s.EditX;
    LabelYSource = s.LabelYSource;
    EditY = s.EditY;
    LabelHauteur = s.LabelHauteur;
    EditH = s.EditH;
    LabelDiametreCellules = s.LabelDiametreCellules;
    EditDiam = s.EditDiam;
    LabelMessageSource = s.LabelMessageSource;
    LabelPuissanceSourceZD = CreerLabel(GroupBoxDefinitionSource, "LabelPuissanceSourceZD", "Puissance de la source (dB Lin)  :");
    EditPuissance = CreerEdit(GroupBoxDefinitionSource, "EditPuissance");
    LabelPuissanceSourceZD->setBuddy(EditPuissance);
    s.Grille->addWidget(LabelPuissanceSourceZD, 4, 0);
    s.Grille->addWidget(EditPuissance, 4, 1);
    s.Grille->addWidget(LabelDiametreCellules, 4, 2);
    s.Grille->addWidget(EditDiam, 4, 3);
    s.Grille->addWidget(LabelMessageSource, 5, 0, 1, 4);

    GroupBoxDirections = CreerGroupe(this, "GroupBoxDirections", "Sélection des directions");
    QWidget* d = GroupBoxDirections;
    Xmoins = CreerControle<QCheckBox>(d, "Xmoins", "X-");
    Xplus = CreerControle<QCheckBox>(d, "Xplus", "X+");
    Ymoins = CreerControle<QCheckBox>(d, "Ymoins", "Y-");
    Yplus = CreerControle<QCheckBox>(d, "Yplus", "Y+");
    LabelLongueurMaxi = CreerLabel(d, "LabelLongueurMaxi", "Longueur maxi : ");
    EditXPlus = CreerEdit(d, "EditXPlus");
    EditXMoins = CreerEdit(d, "EditXMoins");
    EditYPlus = CreerEdit(d, "EditYPlus");
    EditYMoins = CreerEdit(d, "EditYMoins");
    auto* directions = new QGridLayout(d);
    directions->addWidget(Xmoins, 0, 1);
    directions->addWidget(Xplus, 0, 2);
    directions->addWidget(Ymoins, 0, 3);
    directions->addWidget(Yplus, 0, 4);
    directions->addWidget(LabelLongueurMaxi, 1, 0);
    directions->addWidget(EditXMoins, 1, 1);
    directions->addWidget(EditXPlus, 1, 2);
    directions->addWidget(EditYMoins, 1, 3);
    directions->addWidget(EditYPlus, 1, 4);
    for (QLineEdit* edit : {EditPuissance, EditXPlus, EditXMoins, EditYPlus, EditYMoins})
        SaisieReelle(edit);

    const SBarreBoutons barre =
        CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler}, {.ok = [this] { ButtonOKClick(); }});
    ButtonOK = barre.OK;
    ButtonAnnuler = barre.Annuler;

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(GroupBoxDefinitionSource);
    principal->addWidget(GroupBoxDirections);
    principal->addLayout(barre.Ligne);
    principal->setSizeConstraint(QLayout::SetFixedSize);

    connect(ComboSource, &QComboBox::activated, this, [this] { ComboSourceChange(); });
    connect(ButtonImporter, &QPushButton::clicked, this, [this] { ButtonImporterClick(); });
    // A box ticked by the program acts as one the user ticks.
    connect(Xplus, &QCheckBox::toggled, this, [this] { XplusClick(); });
    connect(Xmoins, &QCheckBox::toggled, this, [this] { XmoinsClick(); });
    connect(Yplus, &QCheckBox::toggled, this, [this] { YplusClick(); });
    connect(Ymoins, &QCheckBox::toggled, this, [this] { YmoinsClick(); });

    // Made last, so that a look-up by name from this window finds its own controls first.
    if (CProjet* projet = m_Hote.Projet()) m_Importateur = std::make_unique<TImporterSourceRecepteur>(*projet, this);
    // Without a project at construction there is no importer, so the button stays disabled.
    ButtonImporter->setEnabled(m_Importateur != nullptr);
}

TDefinitionZoneDeDecroissance::~TDefinitionZoneDeDecroissance() = default;

void TDefinitionZoneDeDecroissance::FormShow() {
    SetHelpContext(kAideZoneDeDecroissance);
    CProjet* projet = m_Hote.Projet();
    if (!projet) return;
    LabelMessageSource->setVisible(projet->GetTypeAnalyse() == ANALYSE_OCTAVE);
    m_Hote.AnnulerSelection();
    m_Hote.ViderPressePapier();
    ButtonOK->setEnabled(true);
    EditDiam->setText(VersQ(TexteReel(CCelluleAcoustique::GetDiametreCourant())));
    // Filling the box by program does not emit activated, the signal connected in the constructor,
    // so ComboSourceChange is called by hand to load the fields.
    RemplirChoixSource(*ComboSource, IndiceEdition, projet->GetNbZonesDeDecroissance());
    ComboSourceChange();
}

// In a fixed mode the opener's index is used as it is. In mode -2 the new-source entry comes first
// in the box, so position 0 gives -1 and position 3 gives zone 2. Callers take a negative result
// as a new zone.
int TDefinitionZoneDeDecroissance::IndiceChoisi() const {
    return IndiceEdition >= -1 ? IndiceEdition : ComboSource->currentIndex() - 1;
}

// Loads the fields from the chosen zone, or resets them for a new one; an index outside the
// project's zones also ends in the reset. EditDiam is left alone because the zones share one
// diameter.
void TDefinitionZoneDeDecroissance::ComboSourceChange() {
    CProjet* projet = m_Hote.Projet();
    const int indice = IndiceChoisi();
    const CZoneDeDecroissance* zone =
        projet && indice >= 0 && indice < projet->GetNbZonesDeDecroissance() ? projet->GetZoneDeDecroissance(indice) : nullptr;
    QCheckBox* const boites[] = {Xplus, Xmoins, Yplus, Ymoins};
    QLineEdit* const longueurs[] = {EditXPlus, EditXMoins, EditYPlus, EditYMoins};
    if (!zone) {
        for (QLineEdit* edit : {EditX, EditY, EditPuissance, EditLibelle}) edit->clear();
        EditH->setText(VersQ(TexteReel(0.01)));
        for (int i = 0; i < kNbDirectionsDecroissance; ++i) {
            boites[i]->setChecked(false);
            // setChecked emits toggled only when the state changes. A box that was already clear
            // would not call its handler, so the field is disabled here directly.
            longueurs[i]->setEnabled(false);
            longueurs[i]->setText(VersQ(TexteReel(CZoneDeDecroissance::DistanceMaximale())));
        }
        return;
    }
    EditLibelle->setText(VersQ(zone->GetLibelle()));
    EditX->setText(VersQ(TexteReel(zone->GetX())));
    EditY->setText(VersQ(TexteReel(zone->GetY())));
    EditH->setText(VersQ(TexteReel(zone->GetZ())));
    EditPuissance->setText(VersQ(TexteReel(zone->GetPuissance())));
    const bool actives[] = {zone->GetDirectionXPlus(), zone->GetDirectionXMoins(), zone->GetDirectionYPlus(),
                            zone->GetDirectionYMoins()};
    const double valeurs[] = {zone->GetLongueurXPlus(), zone->GetLongueurXMoins(), zone->GetLongueurYPlus(),
                              zone->GetLongueurYMoins()};
    for (int i = 0; i < kNbDirectionsDecroissance; ++i) {
        boites[i]->setChecked(actives[i]);
        longueurs[i]->setText(VersQ(TexteReel(valeurs[i])));
        longueurs[i]->setEnabled(actives[i]);
    }
}

void TDefinitionZoneDeDecroissance::XplusClick() { EditXPlus->setEnabled(Xplus->isChecked()); }
void TDefinitionZoneDeDecroissance::XmoinsClick() { EditXMoins->setEnabled(Xmoins->isChecked()); }
void TDefinitionZoneDeDecroissance::YplusClick() { EditYPlus->setEnabled(Yplus->isChecked()); }
void TDefinitionZoneDeDecroissance::YmoinsClick() { EditYMoins->setEnabled(Ymoins->isChecked()); }

// Takes over the label and the position only; power, directions and diameter stay as typed. The
// values land in the fields, so OK checks them like typed ones.
void TDefinitionZoneDeDecroissance::ButtonImporterClick() {
    if (!m_Importateur || Services().MontrerModal(*m_Importateur) != mrOk) return;
    EditLibelle->setText(VersQ(m_Importateur->GetLibelle()));
    EditX->setText(VersQ(TexteReel(m_Importateur->GetX())));
    EditY->setText(VersQ(TexteReel(m_Importateur->GetY())));
    EditH->setText(VersQ(TexteReel(m_Importateur->GetZ())));
}

// Stops at the first fault, in this order: source, diameter, unreadable lengths, negative lengths,
// lengths over the maximum, no direction ticked. With -2 in x+ and letters in y-, the fault in y-
// comes first, because the four lengths are read before a sign is tested. The values stay local,
// and ButtonOKClick reads the fields again.
int TDefinitionZoneDeDecroissance::VerifierSaisie() {
    CProjet* projet = m_Hote.Projet();
    if (!projet) return -1;
    auto refuser = [](const std::string& message) {
        Message(message);
        return -1;
    };
    SSourceSaisie source;
    if (std::string faute = VerifierSourceSaisie(*EditLibelle, *EditX, *EditY, *EditH, EditPuissance, source);
        !faute.empty())
        return refuser(faute);
    double diametre = 0;
    if (std::string faute = VerifierDiametreSaisi(*EditDiam, *projet, diametre); !faute.empty()) return refuser(faute);
    // Disabled lengths are read too: their text is stored with the zone.
    const std::pair<QLineEdit*, const char*> longueurs[] = {
        {EditXPlus, "MSG_ERR_390"}, {EditXMoins, "MSG_ERR_391"}, {EditYPlus, "MSG_ERR_392"}, {EditYMoins, "MSG_ERR_393"}};
    double valeurs[kNbDirectionsDecroissance] = {};
    for (int i = 0; i < kNbDirectionsDecroissance; ++i)
        if (!LireReelSaisi(longueurs[i].first, valeurs[i], longueurs[i].second)) return -1;
    for (double v : valeurs)
        if (v < 0) return refuser(Texte("MSG_ERR_394"));
    // The bound itself is accepted, as ComboSourceChange writes it into the length fields of a new
    // zone.
    for (double v : valeurs)
        if (v > CZoneDeDecroissance::DistanceMaximale()) return refuser(Texte("MSG_ERR_395"));
    if (!Xplus->isChecked() && !Xmoins->isChecked() && !Yplus->isChecked() && !Ymoins->isChecked())
        return refuser(Texte("MSG_ERR_396"));
    return 1;
}

// The modal result tells the outcome: mrNone keeps the window open after a fault, mrCancel closes
// it without storing a zone, and mrOk closes it after the zone is stored.
void TDefinitionZoneDeDecroissance::ButtonOKClick() {
    CProjet* projet = m_Hote.Projet();
    if (!projet) return;
    ConfirmerChangementDiametre(*EditDiam, *projet);
    const int indice = IndiceChoisi();
    if (VerifierSaisie() != 1) {
        SetModalResult(mrNone);
        return;
    }
    SSourceSaisie source;
    VerifierSourceSaisie(*EditLibelle, *EditX, *EditY, *EditH, EditPuissance, source);
    double diametre = 0;
    LireReelChamp(*EditDiam, diametre);
    SDirections d;
    d.Actives = {Xplus->isChecked(), Xmoins->isChecked(), Yplus->isChecked(), Ymoins->isChecked()};
    const QLineEdit* const longueurs[] = {EditXPlus, EditXMoins, EditYPlus, EditYMoins};
    for (int i = 0; i < kNbDirectionsDecroissance; ++i) LireReelChamp(*longueurs[i], d.Longueurs[i]);
    // Settled before the current diameter is replaced below, and used again at the end to decide
    // whether the project's zones need rebuilding.
    const bool diametreChange = DiametreChange(diametre);

    const CZoneDeDecroissance* ancienne =
        indice >= 0 && indice < projet->GetNbZonesDeDecroissance() ? projet->GetZoneDeDecroissance(indice) : nullptr;
    // The index can name no zone, for example 3 when the project holds zones 0 to 2. There is
    // nothing to replace then, so the window closes instead of adding a zone nobody asked for.
    if (indice >= 0 && !ancienne) {
        SetModalResult(mrCancel);
        return;
    }
    if (ancienne) {
        const bool memesDirections = ancienne->GetDirectionXPlus() == d.Actives[0] &&
                                     ancienne->GetDirectionXMoins() == d.Actives[1] &&
                                     ancienne->GetDirectionYPlus() == d.Actives[2] &&
                                     ancienne->GetDirectionYMoins() == d.Actives[3];
        const double anciennes[] = {ancienne->GetLongueurXPlus(), ancienne->GetLongueurXMoins(),
                                    ancienne->GetLongueurYPlus(), ancienne->GetLongueurYMoins()};
        // A changed diameter alone is enough to go on, even when the zone's own values are the
        // same. Reals are compared within a tolerance because they come back from text and may
        // differ slightly from the stored ones.
        bool inchangee = !diametreChange && memesDirections && ancienne->GetLibelle() == source.Libelle &&
                         EgaliteReels(ancienne->GetX(), source.X, kToleranceValeurs) &&
                         EgaliteReels(ancienne->GetY(), source.Y, kToleranceValeurs) &&
                         EgaliteReels(ancienne->GetZ(), source.H, kToleranceValeurs) &&
                         EgaliteReels(ancienne->GetPuissance(), source.Puissance, kToleranceValeurs);
        for (int i = 0; inchangee && i < kNbDirectionsDecroissance; ++i)
            inchangee = EgaliteReels(anciennes[i], d.Longueurs[i], kToleranceValeurs);
        if (inchangee) {
            SetModalResult(mrCancel);
            return;
        }
    }

    // The zone is laid out under the typed diameter; the project keeps that diameter only when
    // the zone is stored.
    const double diametreAvant = CCelluleAcoustique::GetDiametreCourant();
    if (diametreChange) CCelluleAcoustique::SetDiametreCourant(diametre);
    auto zone = std::make_unique<CZoneDeDecroissance>();
    zone->SetPosition(source.X, source.Y, source.H);
    zone->SetLibelle(source.Libelle);
    zone->SetPuissance(source.Puissance);
    zone->SetDirections(d.Actives[0], d.Actives[1], d.Actives[2], d.Actives[3]);
    zone->SetLongueurs(d.Longueurs[0], d.Longueurs[1], d.Longueurs[2], d.Longueurs[3]);
    // Runs after the position, directions and lengths are set, as those decide where the cells
    // lie, and before the tests below, which judge the laid-out zone.
    zone->GenererCellules();

    const char* refus = nullptr;
    // Only the first failing test is reported. A replacement and a new zone get different message
    // keys for the same failure.
    if (!zone->EstDansBatiment()) refus = ancienne ? "MSG_ERR_399" : "MSG_ERR_397";
    else if (!zone->EstCalculable()) refus = ancienne ? "MSG_ERR_400" : "MSG_ERR_398";
    else if (ancienne && zone->GetNbCellules() == 0) refus = "MSG_ERR_499";
    bool garder = refus == nullptr;
    if (refus) Message(Texte(refus));
    if (garder && ancienne) {
        std::string libelleType;
        projet->GetLibelleTypeCalcul(libelleType);
        garder = Message(Texte("MSG_QUES_032", libelleType), Texte("MSG_CONFIRMATION"), TypeMessage::Question,
                         MB_YESNO) == IDYES;
        if (!garder) refus = "";
    }
    if (!garder) {
        // The project's zones use this diameter too, so the trial value must not outlive a refused
        // zone. If the diameter had not changed, the same value is written again.
        CCelluleAcoustique::SetDiametreCourant(diametreAvant);
        // A refused zone keeps the window open; a declined replacement closes it.
        SetModalResult(refus && *refus ? mrNone : mrCancel);
        return;
    }

    // Brings the zones already in the project to the new diameter. The new zone is not among them
    // yet and has its cells from GenererCellules above.
    if (diametreChange) projet->ReconstruireZonesDeDecroissance();
    if (ancienne) {
        // The engine's ray count is the calculation window's: the replacing zone keeps it.
        zone->SetNbRayons(ancienne->GetNbRayons());
        // Ownership passes to the project. ancienne must not be read after this call, since the
        // zone it points to is the one being replaced.
        projet->RemplacerZoneDeDecroissance(indice, std::move(zone));
    } else {
        projet->AjouterZoneDeDecroissance(std::move(zone));
    }
    SetModalResult(mrOk);
}
