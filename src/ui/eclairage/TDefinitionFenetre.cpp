/*
 * Edits one rectangular window through typed fields. FormShow fills the controls, blank or from
 * the edited window; LireChamps turns the text into members, and TypesChoisis, ValeursEgales and
 * Construire work from those members, so it must succeed first. ButtonOKClick runs that chain and
 * hands the result to the project as an addition or a replacement. The plane types and the grid
 * request wait in the dialog until then. m_Indice tells the two modes apart: -1 stands for a new
 * window.
 */
#include "ui/eclairage/TDefinitionFenetre.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/KitControles.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "ui/commun/ModeVue.h"
#include "ui/commun/TDefinitionRepereLocal.h"
#include "ui/eclairage/DessinsPuitsDeLumiere.h"

namespace {

// The picture's width; an acoustic project, without sun shade, shows it narrower.
constexpr int kLargeurDessinFenetre = 180;

}  // namespace

TDefinitionFenetre::TDefinitionFenetre(CHoteEdition& hote, QWidget* proprietaire)
    : TDialoguePlacement(hote, proprietaire) {
    setObjectName(QStringLiteral("DefinitionFenetre"));
    setWindowTitle(QString::fromUtf8("Définition d'une fenêtre en éclairage naturel"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    // One acoustic type and two optical ones, for faces 0 and 1. Later code reads front(), [0] and
    // [1] without testing the size, so the lists must keep these lengths even while nothing is
    // chosen.
    m_ProprietesAcoustiques.assign(1, nullptr);
    m_ProprietesOptiques.assign(2, nullptr);

    // The room plane and the window's rectangle in its frame.
    QLabel* labelNumero = CreerLabel(this, "LabelPlanDuLocalNumero", "Plan du local N° : ");
    Numero = CreerEdit(this, "Numero");
    LectureSeule(Numero);
    // A labelled edit in a grid of the window, real numbers with the decimal filter.
    const auto champ = [this](QWidget* parent, QGridLayout* grille, const char* nomLabel, const char* texte,
                              const char* nom, bool reel) {
        QLabel* label = CreerLabel(parent, nomLabel, texte);
        QLineEdit* edit = CreerEdit(parent, nom);
        edit->setMaximumWidth(90);
        label->setBuddy(edit);
        if (reel) SaisieReelle(edit);
        // rowCount() is 1 even for an empty grid, so the first field lands on row 1: x, y, l and h
        // take rows 1 to 4, and row 0 stays empty without taking space.
        const int ligne = grille->rowCount();
        grille->addWidget(label, ligne, 0);
        grille->addWidget(edit, ligne, 1);
        return edit;
    };
    auto* geometrie = new QGridLayout;
    X = champ(this, geometrie, "LabelX", "x :", "X", true);
    Y = champ(this, geometrie, "LabelY", "y :", "Y", true);
    L = champ(this, geometrie, "LabelLOuverture", "l :", "L", true);
    H = champ(this, geometrie, "LabelHOuverture", "h :", "H", true);
    LabelXMINI = CreerLabel(this, "LabelXMINI", "LabelXMINI");
    LabelYMINI = CreerLabel(this, "LabelYMINI", "LabelYMINI");
    LabelXMAXI = CreerLabel(this, "LabelXMAXI", "LabelXMAXI");
    LabelYMAXI = CreerLabel(this, "LabelYMAXI", "LabelYMAXI");
    Image1 = Nommer(new QLabel(this), "Image1");
    Image1->setPixmap(DessinFenetre(kLargeurDessinFenetre));

    // The sun shade: its depth and its own optical type.
    GroupBoxCasquette = CreerGroupe(this, "GroupBoxCasquette", "");
    CheckBoxCasquette = CreerControle<QCheckBox>(GroupBoxCasquette, "CheckBoxCasquette",
                                                 "Brise soleil fixe type \"casquette\"");
    QLabel* labelCasquette = CreerLabel(GroupBoxCasquette, "LabelLCasquette", "L = ");
    LCasquette = CreerEdit(GroupBoxCasquette, "LCasquette");
    LCasquette->setMaximumWidth(90);
    labelCasquette->setBuddy(LCasquette);
    SaisieReelle(LCasquette);
    ButtonTypeDePlanCasquette = CreerBouton(GroupBoxCasquette, "ButtonTypeDePlanCasquette", "Type de plans");
    auto* casquette = new QGridLayout(GroupBoxCasquette);
    casquette->addWidget(CheckBoxCasquette, 0, 0, 1, 3);
    casquette->addWidget(labelCasquette, 1, 0);
    casquette->addWidget(LCasquette, 1, 1);
    casquette->addWidget(ButtonTypeDePlanCasquette, 1, 2);

    GroupBoxEclairageNaturel = CreerGroupe(this, "GroupBoxEclairageNaturel", "Eclairage naturel");
    auto* naturel = new QGridLayout(GroupBoxEclairageNaturel);
    NbX = champ(GroupBoxEclairageNaturel, naturel, "LabelNbX", "nb sources x :", "NbX", false);
    NbY = champ(GroupBoxEclairageNaturel, naturel, "LabelNbY", "nb sources y :", "NbY", false);

    ButtonTypeDePlan = CreerBouton(this, "ButtonTypeDePlan", "Type de plans");
    ButtonReseauFenetres = CreerBouton(this, "ButtonReseauFenetres", "Réseau fenêtres");
    const SBarreBoutons barre =
        CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler}, {.ok = [this] { ButtonOKClick(); }});
    ButtonOK = barre.OK;
    ButtonOK->setDefault(true);
    ButtonAnnuler = barre.Annuler;
    connect(CheckBoxCasquette, &QCheckBox::clicked, this, [this] { CheckBoxCasquetteClick(); });
    connect(ButtonTypeDePlan, &QPushButton::clicked, this, [this] { ButtonTypeDePlanClick(); });
    connect(ButtonTypeDePlanCasquette, &QPushButton::clicked, this, [this] { ButtonTypeDePlanCasquetteClick(); });
    connect(ButtonReseauFenetres, &QPushButton::clicked, this, [this] { ButtonReseauFenetresClick(); });

    // Layout: the plane and the rectangle beside the picture and its extent, the two groups, the
    // buttons.
    auto* numero = new QHBoxLayout;
    numero->addWidget(labelNumero);
    numero->addWidget(Numero);
    auto* gauche = new QVBoxLayout;
    gauche->addLayout(numero);
    gauche->addLayout(geometrie);
    gauche->addStretch();
    auto* etendue = new QGridLayout;
    etendue->addWidget(LabelYMAXI, 0, 0, Qt::AlignTop);
    // The picture covers two rows and two columns, which lets the Y labels sit at its top and
    // bottom left and the X labels under its two lower corners.
    etendue->addWidget(Image1, 0, 1, 2, 2);
    etendue->addWidget(LabelYMINI, 1, 0, Qt::AlignBottom);
    etendue->addWidget(LabelXMINI, 2, 1);
    etendue->addWidget(LabelXMAXI, 2, 2, Qt::AlignRight);
    auto* haut = new QHBoxLayout;
    haut->addLayout(gauche);
    haut->addLayout(etendue);
    auto* groupes = new QHBoxLayout;
    groupes->addWidget(GroupBoxCasquette);
    groupes->addWidget(GroupBoxEclairageNaturel);
    barre.Ligne->insertWidget(0, ButtonTypeDePlan);
    barre.Ligne->insertWidget(1, ButtonReseauFenetres);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(haut);
    principal->addLayout(groupes);
    principal->addLayout(barre.Ligne);
    // The window follows its content's size, so it shrinks by itself when FormShow hides the two
    // groups in an acoustic project.
    principal->setSizeConstraint(QLayout::SetFixedSize);
}

TDefinitionFenetre::~TDefinitionFenetre() = default;

int TDefinitionFenetre::PlacerFenetre(CHoteEdition& hote, QWidget* proprietaire, const TDefinitionRepereLocal& repere) {
    TDefinitionFenetre dialogue(hote, proprietaire);
    const SPlacement placement = PlacementDuRepere(repere);
    if (placement.PlanSupport) dialogue.Numero->setText(VersQ(placement.PlanSupport->GetNom()));
    dialogue.SetRepere(placement);
    // An index of -1 makes FenetreEditee return null, which sends FormShow and ButtonOKClick down
    // their new-window paths. It has to be set before the dialog is shown.
    dialogue.SetIndiceEdition(-1);
    return Services().MontrerModal(dialogue);
}

// Looks the window up again at each call instead of keeping a pointer. Null means a new window, a
// missing project or an index for which the project gives none.
CPlanSurfaceRectangulaireFenetre* TDefinitionFenetre::FenetreEditee() const {
    const CProjet* projet = Projet();
    return projet && m_Indice >= 0 ? projet->GetFenetre(m_Indice) : nullptr;
}

void TDefinitionFenetre::FormShow() {
    SetHelpContext(kAideDefinitionFenetre);
    ViderSelection();
    const bool resultats = m_Hote.ResultatsEnMemoire();
    ButtonOK->setEnabled(!resultats);
    ButtonReseauFenetres->setEnabled(!resultats);
    // An acoustic project has no daylight: no sun shade nor sources.
    const CProjet* projet = Projet();
    const bool acoustique = projet && projet->GetDomaine() == DOMAINE_ACOUSTIQUE;
    GroupBoxCasquette->setVisible(!acoustique);
    GroupBoxEclairageNaturel->setVisible(!acoustique);
    // An acoustic project gets a picture 180 - 50 = 130 wide, the others the full 180.
    Image1->setPixmap(DessinFenetre(acoustique ? kLargeurDessinFenetre - 50 : kLargeurDessinFenetre));

    const CPlanSurfaceRectangulaireFenetre* fenetre = FenetreEditee();
    if (!fenetre) {
        // An index that led to no window is brought back to -1, so the rest of the dialog treats
        // this as a creation.
        m_Indice = -1;
        ButtonOK->setEnabled(false);   // until the faces' plane types are chosen
        for (QLineEdit* champ : {X, Y, L, H, LCasquette}) champ->clear();
        NbX->setText(QStringLiteral("6"));
        NbY->setText(QStringLiteral("6"));
        if (PlanSupport) Numero->setText(VersQ(PlanSupport->GetNom()));
        // The choices are reset along with the fields, so types picked in an earlier showing do
        // not carry over to a new window.
        m_ProprietesAcoustiques.assign(1, nullptr);
        m_ProprietesOptiques.assign(2, nullptr);
        m_ProprieteCasquette = nullptr;
        CheckBoxCasquette->setChecked(false);
    } else {
        X->setText(VersQ(FloatToStr(fenetre->GetX())));
        Y->setText(VersQ(FloatToStr(fenetre->GetY())));
        L->setText(VersQ(FloatToStr(fenetre->GetLongueur())));
        H->setText(VersQ(FloatToStr(fenetre->GetHauteur())));
        NbX->setText(VersQ(IntToStr(fenetre->GetNbSourcesX())));
        NbY->setText(VersQ(IntToStr(fenetre->GetNbSourcesY())));
        const double profondeur = fenetre->GetLongueurCasquette();
        // A depth of 0 is how a window without a sun shade is stored: the box is then unticked and
        // the field left empty rather than showing 0.
        CheckBoxCasquette->setChecked(profondeur != 0);
        LCasquette->setText(profondeur != 0 ? VersQ(FloatToStr(profondeur)) : QString());
        m_ProprietesAcoustiques.assign(1, fenetre->GetProprieteAcoustique(0));
        m_ProprietesOptiques = {fenetre->GetProprieteEclairage(0), fenetre->GetProprieteEclairage(1)};
        m_ProprieteCasquette = fenetre->GetProprieteCasquette();
        // An edited window brings its own plane and frame, replacing whatever placement the dialog
        // held. The plane's name can be shown only after this.
        PrendreRepere(fenetre->GetPlanSupport(), fenetre->GetRepereLocal());
        if (PlanSupport) Numero->setText(VersQ(PlanSupport->GetNom()));
    }
    // Comes after both branches, once the placement is settled for a new window as for an edited
    // one.
    AfficherEtendue(LabelXMINI, LabelYMINI, LabelXMAXI, LabelYMAXI);
    // setChecked does not emit clicked, so the handler is called by hand to bring the depth field
    // and its button in line with the box.
    CheckBoxCasquetteClick();
}

void TDefinitionFenetre::CheckBoxCasquetteClick() {
    const bool casquette = CheckBoxCasquette->isChecked();
    LCasquette->setEnabled(casquette);
    ButtonTypeDePlanCasquette->setEnabled(casquette);
}

// Lets the user pick the types of the window's faces. The number of lines follows the domain: one
// visible face in acoustics, otherwise interior then exterior, in the order of faces 0 and 1. A
// new window has no name yet, so a general label takes its place.
void TDefinitionFenetre::ButtonTypeDePlanClick() {
    const CProjet* projet = Projet();
    if (!projet) return;
    CPlanSurfaceRectangulaireFenetre* fenetre = FenetreEditee();
    const std::string libelle = fenetre ? fenetre->GetNom() : Texte("LIB_Cote");
    std::vector<std::string> lignes;
    if (projet->GetDomaine() == DOMAINE_ACOUSTIQUE) lignes = {Texte("LIB_FaceVisible")};
    else lignes = {libelle + " : " + Texte("LIB_Interieur"), libelle + " : " + Texte("LIB_Exterieur")};
    ChoixTypesDePlans(lignes, ButtonOK);
    // Runs whatever the chooser answered, since its result is not used here. A new window is not
    // in the project yet and has nothing to deselect.
    if (fenetre) {
        fenetre->Deselectionner(0);
        fenetre->Deselectionner(1);
        m_Hote.RafraichirVues();
    }
}

void TDefinitionFenetre::ButtonTypeDePlanCasquetteClick() {
    CPlanSurfaceRectangulaireFenetre* fenetre = FenetreEditee();
    const std::string ligne =
        fenetre ? fenetre->GetNom() + " : " + Texte("LIB_Casquette") : Texte("LIB_Casquette");
    // The optical window works on the optical list: the sun shade's type goes through it alone.
    std::vector<CProprieteEclairage*> faces = std::move(m_ProprietesOptiques);
    m_ProprietesOptiques = {m_ProprieteCasquette};
    // The shade's type changes only when the chooser is accepted; otherwise the earlier choice
    // stays.
    if (ChoixTypesDePlans({ligne}, ButtonOK, FenetreTypesDePlans::Optique))
        m_ProprieteCasquette = m_ProprietesOptiques.empty() ? nullptr : m_ProprietesOptiques.front();
    m_ProprietesOptiques = std::move(faces);
    if (fenetre) {
        fenetre->Deselectionner(CPlanSurfaceRectangulaireFenetre::kFaceCasquette);
        m_Hote.RafraichirVues();
    }
}

// This just fills in the request. The copies are made by ButtonOKClick through CreerReseau, once
// the window itself has been accepted.
void TDefinitionFenetre::ButtonReseauFenetresClick() { DemanderGrille(Reseau); }

// Fills m_X to m_NbY and m_Casquette from the text. A failure part way leaves some members already
// changed, so they count only after a true result.
bool TDefinitionFenetre::LireChamps() {
    if (!TDialogueArchitecture::LireChamps(
            {{X, "MSG_ERR_307", &m_X}, {Y, "MSG_ERR_308", &m_Y}, {L, "MSG_ERR_309", &m_L}, {H, "MSG_ERR_310", &m_H}}))
        return false;
    if (!LireEntier(NbX, m_NbX, "MSG_ERR_553") || !LireEntier(NbY, m_NbY, "MSG_ERR_554")) return false;
    // Size and source counts must be strictly positive: l = 0 or nb sources x = 0 is refused. x
    // and y are not limited here; whether the rectangle fits its plane is tested later, on the
    // built window. The negated form also refuses a value that is not a number.
    if (!(m_L > 0 && m_H > 0 && m_NbX > 0 && m_NbY > 0)) {
        Erreur("MSG_ERR_555");
        return false;
    }
    // The depth counts only with the box ticked.
    m_Casquette = 0;
    if (!CheckBoxCasquette->isChecked()) return true;
    if (!LireReelSaisi(LCasquette, m_Casquette, "MSG_ERR_566")) return false;
    // A ticked box asks for a real shade, so a depth of 0 or less is refused with its own message.
    if (m_Casquette > 0) return true;
    Erreur("MSG_ERR_567");
    return false;
}

// Tells whether the types the project's domain needs are chosen. It reads m_Casquette, so
// LireChamps must have run: with depth 0 the shade needs no type, with depth 0.5 it does. Domains
// other than acoustics and lighting ask for none.
bool TDefinitionFenetre::TypesChoisis() const {
    const CProjet* projet = Projet();
    if (!projet) return false;
    if (projet->GetDomaine() == DOMAINE_ACOUSTIQUE) return m_ProprietesAcoustiques.front() != nullptr;
    if (projet->GetDomaine() != DOMAINE_ECLAIRAGE) return true;
    return m_ProprietesOptiques[0] && m_ProprietesOptiques[1] && (m_Casquette == 0 || m_ProprieteCasquette);
}

// Decides whether OK has anything to replace. Types are compared as pointers, and only those of
// the current domain count, so the same type object must be shared for two faces to be equal.
bool TDefinitionFenetre::ValeursEgales(const CPlanSurfaceRectangulaireFenetre& f) const {
    const std::pair<double, double> reels[] = {{f.GetX(), m_X},           {f.GetY(), m_Y},
                                               {f.GetLongueur(), m_L},     {f.GetHauteur(), m_H},
                                               {f.GetLongueurCasquette(), m_Casquette}};
    // The fields were filled through FloatToStr and read back from text, which can lose the last
    // digits. The 1e-5 tolerance keeps an untouched window from looking changed.
    for (const auto& [a, b] : reels)
        if (!EgaliteReels(a, b, 1e-5)) return false;
    if (f.GetNbSourcesX() != m_NbX || f.GetNbSourcesY() != m_NbY) return false;
    const CProjet* projet = Projet();
    const int domaine = projet ? projet->GetDomaine() : 0;
    if (domaine == DOMAINE_ACOUSTIQUE) return f.GetProprieteAcoustique(0) == m_ProprietesAcoustiques.front();
    if (domaine != DOMAINE_ECLAIRAGE) return true;
    return f.GetProprieteEclairage(0) == m_ProprietesOptiques[0] && f.GetProprieteEclairage(1) == m_ProprietesOptiques[1] &&
           f.GetProprieteCasquette() == m_ProprieteCasquette;
}

// Builds a separate window from the members, leaving the edited one alone so that OK can still be
// refused or cancelled. The plane types are left to the caller, because a new window and an edited
// one receive them differently.
std::unique_ptr<CPlanSurfaceRectangulaireFenetre> TDefinitionFenetre::Construire(CPlan* support,
                                                                                  const RepereLocal& repere) const {
    auto fenetre = std::make_unique<CPlanSurfaceRectangulaireFenetre>();
    fenetre->SetPlanSupport(support);
    fenetre->SetX(m_X);
    fenetre->SetY(m_Y);
    fenetre->SetLongueur(m_L);
    fenetre->SetHauteur(m_H);
    fenetre->SetNbSourcesX(m_NbX);
    fenetre->SetNbSourcesY(m_NbY);
    fenetre->SetRepereLocal(repere);
    fenetre->SetLongueurCasquette(m_Casquette);
    // Comes after the setters, so that the update works on the complete set of values.
    fenetre->MettreAJour();
    return fenetre;
}

// Checks, builds, asks, then stores, in that order, so a refusal at any step before storing leaves
// the project's windows as they were. The failed checks set mrNone, which keeps the dialog open
// with the typed text.
void TDefinitionFenetre::ButtonOKClick() {
    CProjet* projet = Projet();
    if (!projet || !LireChamps()) {
        SetModalResult(mrNone);
        return;
    }
    if (!TypesChoisis()) {
        Erreur("MSG_ERR_312");
        SetModalResult(mrNone);
        return;
    }
    CPlanSurfaceRectangulaireFenetre* existante = FenetreEditee();
    // An unchanged window needs neither the question nor a replacement, but a requested grid is
    // still laid out from it.
    if (existante && ValeursEgales(*existante)) {
        existante->Deselectionner(-1);
        if (Reseau.Demande) CreerReseau(*existante);
        return;
    }

    std::unique_ptr<CPlanSurfaceRectangulaireFenetre> fenetre;
    if (existante) {
        // An edited window stays on its own plane and in its own frame, whatever placement was
        // picked elsewhere.
        fenetre = Construire(existante->GetPlanSupport(), existante->GetRepereLocal());
    } else if (dynamic_cast<CPlanDuLocal*>(PlanSupport)) {
        RepereLocal repere;
        repere.Origine = Origine;
        for (int i = 0; i < 3; ++i) {
            repere.DirectionX[i] = DirectionX[i];
            repere.DirectionY[i] = DirectionY[i];
        }
        fenetre = Construire(PlanSupport, repere);
        // Only the domain's types go on a new window.
        if (projet->GetDomaine() == DOMAINE_ACOUSTIQUE) {
            fenetre->SetProprieteAcoustique(m_ProprietesAcoustiques.front(), 0);
        } else if (projet->GetDomaine() == DOMAINE_ECLAIRAGE) {
            fenetre->SetProprieteEclairage(m_ProprietesOptiques[0], 0);
            fenetre->SetProprieteEclairage(m_ProprietesOptiques[1], 1);
            fenetre->SetProprieteCasquette(m_ProprieteCasquette);
        }
    }
    // A window stands on a room plane, inside its outline: a volume face picked gives none.
    if (!fenetre || !fenetre->EstSurPlanSupport()) {
        Erreur("MSG_ERR_556");
        SetModalResult(mrNone);
        return;
    }
    // Taken before the move, which empties the unique_ptr. CreerReseau needs it afterwards as the
    // model for the copies.
    CPlanSurfaceRectangulaireFenetre* placee = fenetre.get();
    if (existante) {
        if (Message(Texte("MSG_QUES_051"), Texte("MSG_CONFIRMATION"), TypeMessage::Question, MB_YESNO) != IDYES) {
            // Answering no gives up the whole edit: the rebuilt window is destroyed on return and
            // the old one stays in place, with no grid created.
            SetModalResult(mrCancel);
            return;
        }
        // Unlike a new window, an edited one receives both acoustic and optical types whatever the
        // domain. FormShow loaded them all from the old window, so those the current domain does
        // not let the user change pass through intact instead of being lost in the rebuild.
        fenetre->SetProprieteAcoustique(m_ProprietesAcoustiques.front(), 0);
        fenetre->SetProprieteEclairage(m_ProprietesOptiques[0], 0);
        fenetre->SetProprieteEclairage(m_ProprietesOptiques[1], 1);
        fenetre->SetProprieteCasquette(m_ProprieteCasquette);
        // Anything but 1 counts as a refusal and keeps the dialog open. The built window has been
        // given away by then, but the next OK builds another from the fields.
        if (projet->RemplacerFenetre(m_Indice, std::move(fenetre)) != 1) {
            SetModalResult(mrNone);
            return;
        }
    } else if (projet->AjouterFenetre(std::move(fenetre)) != 1) {
        SetModalResult(mrNone);
        return;
    }
    // Copies come last, once the window is stored and carries its types, since each one is a copy
    // of that object.
    if (Reseau.Demande) CreerReseau(*placee);
    m_Hote.SetModeVues(MODE_NORMAL);
}

void TDefinitionFenetre::CreerReseau(const CPlanSurfaceRectangulaireFenetre& fenetre) {
    CProjet* projet = Projet();
    if (!projet) return;
    // The callback receives the shift of one copy and answers whether it could be placed. A copy
    // that leaves the plane is destroyed on return and reported by false, while the others still
    // go in. The message waits for the end of the run, so ten lost copies give one message, not
    // ten.
    const bool perdue = PlacerCopies(Reseau, [&](double dx, double dy) {
        auto copie = std::make_unique<CPlanSurfaceRectangulaireFenetre>(fenetre);
        copie->Translater2D(dx, dy);   // the sun shade follows
        if (!copie->EstSurPlanSupport()) return false;
        projet->AjouterFenetre(std::move(copie));
        return true;
    });
    if (perdue) Erreur("MSG_ERR_557");
}
