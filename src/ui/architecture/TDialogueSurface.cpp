/*
 * Runs the window that adds or edits a surface included in a support plane, with its types and an
 * optional grid of copies. FormShow loads the edited surface into the fields and the one-entry
 * type lists, or clears them for a new one. ButtonOKClick reads the fields back, builds a separate
 * surface in the proper frame, checks it, gives it to the project and then repeats it over the
 * grid. AfficherForme, LireDimensions, DimensionsEgales, NouvelleForme and Copie hold what depends
 * on the shape. m_Optique marks a shape with an optical type only, and decides which types are
 * required, compared and stored.
 */
#include "ui/architecture/TDialogueSurface.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/KitControles.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "ui/commun/ModeVue.h"

// The form layout m_Champs is created without a parent, so that Champ can fill it before Disposer
// places it in the window.
TDialogueSurface::TDialogueSurface(CHoteEdition& hote, QWidget* proprietaire, bool optique)
    : TDialoguePlacement(hote, proprietaire), m_Optique(optique), m_Champs(new QFormLayout) {
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    // The four lists go together, one entry each for the single visible face; later code reads
    // index 0 without testing the size.
    m_ProprietesAcoustiques.assign(1, nullptr);
    m_ProprietesOptiques.assign(1, nullptr);
    m_TransmissionPossible.assign(1, false);
    m_TransmissionActive.assign(1, false);
    m_TypesOptiquesSeuls = optique;
    m_TransmissionFigee = true;

    Image1 = Nommer(new QLabel(this), "Image1");
    LabelNoSurface = CreerLabel(this, "LabelNoSurface", "Surface N° : ");
    Numero = CreerEdit(this, "Numero");
    Numero->setReadOnly(true);
    // The extent's bounds, named after themselves until FormShow writes them.
    LabelXMINI = CreerLabel(this, "LabelXMINI", "LabelXMINI");
    LabelYMINI = CreerLabel(this, "LabelYMINI", "LabelYMINI");
    LabelXMAXI = CreerLabel(this, "LabelXMAXI", "LabelXMAXI");
    LabelYMAXI = CreerLabel(this, "LabelYMAXI", "LabelYMAXI");
    ButtonTypeDePlan = CreerBouton(this, "ButtonTypeDePlan", "Type de plans");
    ButtonReseauSurfaces = CreerBouton(this, "ButtonReseauSurfaces", "Réseau surfaces");
    const SBarreBoutons barre =
        CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler}, {.ok = [this] { ButtonOKClick(); }});
    ButtonOK = barre.OK;
    ButtonAnnuler = barre.Annuler;
    m_Boutons = barre.Ligne;
    connect(ButtonTypeDePlan, &QPushButton::clicked, this, [this] { ButtonTypeDePlanClick(); });
    connect(ButtonReseauSurfaces, &QPushButton::clicked, this, [this] { ButtonReseauSurfacesClick(); });
}

TDialogueSurface::~TDialogueSurface() = default;

// Rows appear in the order of the calls. The window owns the edit, and the caller just keeps the
// pointer to read it later.
QLineEdit* TDialogueSurface::Champ(const char* nomLabel, const char* texte, const char* nom) {
    QLabel* label = CreerLabel(this, nomLabel, texte);
    QLineEdit* champ = CreerEdit(this, nom);
    label->setBuddy(champ);
    SaisieReelle(champ);
    m_Champs->addRow(label, champ);
    return champ;
}

// To be called once, as it installs the window's main layout and gives the field rows and the
// buttons their place in it.
void TDialogueSurface::Disposer(const QPixmap& image) {
    Image1->setPixmap(image);
    // The extent of the support beside the picture: 0 to XMAXI along x, 0 to YMAXI along y.
    auto* etendue = new QGridLayout;
    etendue->addWidget(LabelYMAXI, 0, 0);
    // The picture covers rows 0 and 1 and columns 1 and 2: the y bounds stand beside its top and
    // bottom, the x bounds under its left and right ends.
    etendue->addWidget(Image1, 0, 1, 2, 2);
    etendue->addWidget(LabelYMINI, 1, 0, Qt::AlignBottom);
    etendue->addWidget(LabelXMINI, 2, 1);
    etendue->addWidget(LabelXMAXI, 2, 2, Qt::AlignRight);
    auto* numero = new QHBoxLayout;
    numero->addWidget(LabelNoSurface);
    numero->addWidget(Numero);
    auto* gauche = new QVBoxLayout;
    gauche->addLayout(numero);
    gauche->addLayout(m_Champs);
    gauche->addStretch();
    auto* haut = new QHBoxLayout;
    haut->addLayout(gauche);
    haut->addLayout(etendue);
    m_Boutons->insertWidget(0, ButtonTypeDePlan);
    m_Boutons->insertWidget(1, ButtonReseauSurfaces);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(haut);
    principal->addLayout(m_Boutons);
    principal->setSizeConstraint(QLayout::SetFixedSize);
}

// The grey frame, standing for the support, runs from (10, 10) to (130, 100), and `forme` is given
// in the same pixels, with y growing downwards. For a disc only its bounding rectangle counts:
// corners at (40, 30) and (100, 90) give a circle 60 pixels wide centred on (70, 60).
QPixmap TDialogueSurface::Image(const QPolygonF& forme, bool disque) {
    QPixmap image(140, 110);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::gray, 1));
    p.drawRect(10, 10, 120, 90);
    p.setPen(QPen(Qt::black, 1.5));
    if (disque) p.drawEllipse(forme.boundingRect());
    else p.drawPolygon(forme);
    p.drawText(QPointF(120, 96), QStringLiteral("x"));
    p.drawText(QPointF(14, 22), QStringLiteral("y"));
    return image;
}

// A null surface empties the field and `valeur` is ignored, but the caller has already evaluated
// it, so that expression must not read through the null pointer.
void TDialogueSurface::Afficher(QLineEdit* champ, const CPlanSurface* surface, double valeur) {
    champ->setText(surface ? VersQ(FloatToStr(valeur)) : QString());
}

// The tolerance lets a number that went through the text of an edit still count as unchanged: 2
// and 2.000001 are equal, 2 and 2.001 are not. An empty list gives true.
bool TDialogueSurface::Egaux(std::initializer_list<std::pair<double, double>> paires) {
    for (const auto& [a, b] : paires)
        if (!EgaliteReels(a, b, 1e-5)) return false;
    return true;
}

bool TDialogueSurface::Positifs(std::initializer_list<double> valeurs, const char* cle) {
    for (double v : valeurs) {
        // Written as a test for success, so that zero, negative values and also NaN fall through
        // to the message; only the first one is reported.
        if (v > 0) continue;
        Erreur(cle);
        return false;
    }
    return true;
}

void TDialogueSurface::FormShow() {
    ViderSelection();
    // While results are loaded, a lighting-only shape is only looked at.
    const bool modifiable = !m_Optique || !m_Hote.ResultatsEnMemoire();
    ButtonOK->setEnabled(modifiable);
    ButtonReseauSurfaces->setEnabled(modifiable);
    CProjet* projet = Projet();
    const CPlanSurface* surface = projet && m_Indice >= 0 ? projet->GetSurface(m_Indice) : nullptr;
    // Called for a new surface too, with null, so that the shape's fields are set in both cases.
    AfficherForme(surface);
    if (!surface) {
        m_Indice = -1;
        // Overrides the state set above: a new surface has no types yet, and OK is handed to the
        // plane-type window by ButtonTypeDePlanClick.
        ButtonOK->setEnabled(false);
        if (PlanSupport) Numero->setText(VersQ(PlanSupport->GetNom()));
        m_ProprietesAcoustiques.assign(1, nullptr);
        m_ProprietesOptiques.assign(1, nullptr);
        // Transmission is offered only on a support that is not a room plane; the edited surface
        // answers the same question itself in the other branch.
        m_TransmissionPossible.assign(1, EstPasPlanDuLocal(PlanSupport));
        m_TransmissionActive.assign(1, false);
    } else {
        const auto* rectangle = dynamic_cast<const CPlanSurfaceRectangulaire*>(surface);
        m_ProprietesAcoustiques.assign(1, surface->GetProprieteAcoustique(0));
        m_ProprietesOptiques.assign(1, surface->GetProprieteEclairage(0));
        m_TransmissionPossible.assign(1, surface->EstSurPlanNonLocal());
        // Only a rectangular surface carries the transmission flag; for other shapes the cast
        // gives null and the entry is false.
        m_TransmissionActive.assign(1, rectangle && rectangle->GetTransmission());
        // This sets PlanSupport and the lengths, so it must come before the support's name is
        // shown just below and before AfficherEtendue.
        PrendreRepere(surface->GetPlanSupport(), surface->GetRepereLocal());
        if (PlanSupport) Numero->setText(VersQ(PlanSupport->GetNom()));
    }
    AfficherEtendue(LabelXMINI, LabelYMINI, LabelXMAXI, LabelYMAXI);
}

void TDialogueSurface::ButtonTypeDePlanClick() { ChoixTypesDePlans({Texte("LIB_FaceVisible")}, ButtonOK); }

// Only records the request. The copies are made by ButtonOKClick, so cancelling the window
// afterwards leaves the project unchanged.
void TDialogueSurface::ButtonReseauSurfacesClick() { DemanderGrille(Reseau); }

bool TDialogueSurface::TypesRemplis() const {
    // A lighting-only shape needs just its optical type, whatever the project's domain; the others
    // leave the decision to TypesComplets.
    if (m_Optique) return m_ProprietesOptiques[0] != nullptr;
    const CProjet* projet = Projet();
    return !projet || TypesComplets(*projet);
}

// A new surface receives the type of the current domain only, while a replacement receives both,
// so that the type of the other domain, loaded by FormShow, is not lost. In an acoustic project a
// new rectangle thus gets its acoustic type and transmission, and its replacement the optical type
// as well. A lighting-only shape gets the optical type in either case.
void TDialogueSurface::AppliquerTypes(CPlanSurface& surface, bool remplacement) const {
    const CProjet* projet = Projet();
    const int domaine = projet ? projet->GetDomaine() : 0;
    const bool acoustique = !m_Optique && (remplacement || domaine == DOMAINE_ACOUSTIQUE);
    const bool optique = m_Optique || remplacement || domaine == DOMAINE_ECLAIRAGE;
    if (acoustique) {
        surface.SetProprieteAcoustique(m_ProprietesAcoustiques[0], 0);
        if (auto* rectangle = dynamic_cast<CPlanSurfaceRectangulaire*>(&surface))
            rectangle->SetTransmission(m_TransmissionActive[0]);
    }
    if (optique) surface.SetProprieteEclairage(m_ProprietesOptiques[0], 0);
}

// Compares what matters in the current domain: the optical type for lighting or a lighting-only
// shape; in acoustics the type and, for a rectangle, the transmission too. In other domains the
// types count as equal.
bool TDialogueSurface::TypesEgaux(const CPlanSurface& surface) const {
    const CProjet* projet = Projet();
    const int domaine = projet ? projet->GetDomaine() : 0;
    if (m_Optique || domaine == DOMAINE_ECLAIRAGE) return surface.GetProprieteEclairage(0) == m_ProprietesOptiques[0];
    if (domaine != DOMAINE_ACOUSTIQUE) return true;
    const auto* rectangle = dynamic_cast<const CPlanSurfaceRectangulaire*>(&surface);
    return surface.GetProprieteAcoustique(0) == m_ProprietesAcoustiques[0] &&
           (!rectangle || rectangle->GetTransmission() == m_TransmissionActive[0]);
}

void TDialogueSurface::ButtonOKClick() {
    CProjet* projet = Projet();
    const SClesSurface& cles = Cles();
    if (!projet || !LireDimensions()) {
        SetModalResult(mrNone);
        return;
    }
    if (!TypesRemplis()) {
        Erreur(cles.TypeManquant);
        SetModalResult(mrNone);
        return;
    }
    CPlanSurface* existante = m_Indice >= 0 ? projet->GetSurface(m_Indice) : nullptr;
    if (existante && DimensionsEgales(*existante) && TypesEgaux(*existante)) {
        existante->Deselectionner(-1);
        // An unchanged surface is neither rebuilt nor asked about, yet it can still serve as the
        // model for the grid.
        if (Reseau.Demande) CreerReseau(*existante);
        return;
    }

    // The surface of the fields, in the chooser's frame or in the edited surface's.
    std::unique_ptr<CPlanSurface> surface = NouvelleForme();
    // The edited surface keeps its support and frame; the fields change its dimensions and types,
    // not its place.
    if (existante) {
        surface->SetPlanSupport(existante->GetPlanSupport());
        surface->SetRepereLocal(existante->GetRepereLocal());
    } else {
        surface->SetPlanSupport(PlanSupport);
        surface->SetDirectionX(DirectionX[0], DirectionX[1], DirectionX[2]);
        surface->SetDirectionY(DirectionY[0], DirectionY[1], DirectionY[2]);
        surface->SetOrigineRepere(Origine);
        surface->SetOrientationRepere(RepereDirect ? RepereLocal::kDirect : RepereLocal::kInverse);
    }
    // Needs the dimensions, support and frame set above, and comes before the checks, which judge
    // the resulting shape.
    surface->CalculerSommets();
    if (!existante) AppliquerTypes(*surface, false);
    // The support test comes first and hides the second: a surface failing both shows only the
    // message about its support. New and replacing surfaces have separate keys.
    const char* cle = !surface->EstSurPlanSupport() ? (existante ? cles.RemplacementNonSurSupport : cles.NonSurSupport)
                      : !surface->EstCalculable()   ? (existante ? cles.RemplacementNonCalculable : cles.NonCalculable)
                                                    : nullptr;
    if (cle) {
        Erreur(cle);
        SetModalResult(mrNone);
        return;
    }
    if (existante) {
        // A declined replacement closes with OK and keeps the surface as it was.
        if (Message(Texte("MSG_QUES_026"), Texte("MSG_CONFIRMATION"), TypeMessage::Question, MB_YESNO) != IDYES)
            return;
        AppliquerTypes(*surface, true);
    }
    // The project attaches a surface to its screen or volume.
    const CPlanSurface* placee = surface.get();
    const int entree = existante ? projet->RemplacerSurface(m_Indice, std::move(surface))
                                 : projet->AjouterSurface(std::move(surface));
    if (entree == 1 && Reseau.Demande) CreerReseau(*placee);
    m_Hote.SetModeVues(MODE_NORMAL);
}

// The copies start from the placed surface, shifted within its plane. With three along X, one
// along Y and a step of 2, they go to 2 and 4; if the one at 4 leaves the support, it is dropped,
// the one at 2 stays, and a single message follows the loop.
void TDialogueSurface::CreerReseau(const CPlanSurface& surface) {
    CProjet* projet = Projet();
    if (!projet) return;
    const bool perdue = PlacerCopies(Reseau, [&](double dx, double dy) {
        std::unique_ptr<CPlanSurface> copie = Copie(surface);
        copie->Translater2D(dx, dy);
        // The copy is still owned here, so returning false destroys it before the project has seen
        // it.
        if (!copie->EstSurPlanSupport()) return false;
        projet->AjouterSurface(std::move(copie));
        return true;
    });
    if (perdue) Erreur("MSG_ERR_549");
}
