/*
 * Runs a modal window that creates or edits a flat lighting surface given by three points and two
 * cell counts. FormShow fills the fields from the surface at IndiceEdition, or from the picked
 * point when there is none, so the index must be set before the window is shown. On OK, Valider
 * reads the fields through LireSurface and reports the first fault; ButtonOKClick then reads them
 * again, checks that the surface lies in the building and hands it to the project. The project is
 * touched only after these checks have passed.
 */
#include "ui/eclairage/TDefinitionRecepteurOptique.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "core/Appli.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "results/CHoteEdition.h"
#include "ui/commun/ModeVue.h"
#include "ui/commun/OutilsDialogue.h"
#include "ui/commun/OutilsFenetre.h"

namespace {

// The sketch: the plane in perspective with its three points and, above it, the arrow of its
// active face.
QPixmap DessinPlanDeTravail() {
    QPixmap image(170, 130);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The fourth corner completes the parallelogram: p4 = (125, 105) + (30, -40) = (155, 65).
    const QPointF p1(25, 105), p2(125, 105), p3(55, 65), p4 = p2 + (p3 - p1);
    p.setPen(QPen(Qt::black, 1.5));
    // The corners go round the edge as 1, 2, 4, 3; in the order 1, 2, 3, 4 two sides would cross.
    p.drawPolygon(QPolygonF{p1, p2, p4, p3});
    p.drawText(p1 + QPointF(-12, 14), QStringLiteral("1"));
    p.drawText(p2 + QPointF(4, 14), QStringLiteral("2"));
    p.drawText(p3 + QPointF(-12, 0), QStringLiteral("3"));
    // Half of p1 + p4 is the centre of the plane, (90, 85), so the arrow rises from there to (90,
    // 30).
    const QPointF milieu = (p1 + p4) / 2, pointe = milieu + QPointF(0, -55);
    p.setPen(QPen(Qt::darkBlue, 1.5));
    p.drawLine(milieu, pointe);
    p.drawLine(pointe, pointe + QPointF(-5, 8));
    p.drawLine(pointe, pointe + QPointF(5, 8));
    return image;
}

// The cells along an edge: an integer from 1 to what the project file takes.
bool NombreCellulesAdmis(int n) { return n >= 1 && n <= kNbCellulesEclairageMax; }

}  // namespace

int OuvrirDefinitionRecepteurOptique(CHoteEdition& hote, QWidget* proprietaire, int indice) {
    TDefinitionRecepteurOptique dialogue(hote, proprietaire);
    // The index goes in before the window is shown, as FormShow chooses between a new and an
    // existing surface by it.
    dialogue.SetIndiceEdition(indice);
    return Services().MontrerModal(dialogue);
}

TDefinitionRecepteurOptique::TDefinitionRecepteurOptique(CHoteEdition& hote, QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Hote(hote) {
    setObjectName("DefinitionRecepteurOptique");
    setWindowTitle(QString::fromUtf8("Définition plan de travail"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    SetHelpContext(kAideDefinitionRecepteurOptique);

    Image1 = CreerImage(this, "Image1", DessinPlanDeTravail());
    LabelFaceActive1 = CreerLabel(this, "LabelFaceActive1", "Face Active");
    LabelFaceActive2 = CreerLabel(this, "LabelFaceActive2", "Face Active");
    LabelFaceActive2->setAlignment(Qt::AlignHCenter);

    GroupBoxPoint1 = CreerGroupePoint(*this, 1, {&LabelX1, &LabelY1, &LabelZ1}, {&X1, &Y1, &Z1});
    GroupBoxPoint2 = CreerGroupePoint(*this, 2, {&LabelX2, &LabelY2, &LabelZ2}, {&X2, &Y2, &Z2});
    GroupBoxPoint3 = CreerGroupePoint(*this, 3, {&LabelX3, &LabelY3, &LabelZ3}, {&X3, &Y3, &Z3});
    NbX = CreerEdit(this, "NbX");
    LabelNbX = CreerLabel(this, "LabelNbCellulesX", "Nombre de cellules en X : ");
    LabelNbX->setBuddy(NbX);
    NbY = CreerEdit(this, "NbY");
    LabelNbY = CreerLabel(this, "LabelNbCellulesY", "Nombre de cellules en Y : ");
    LabelNbY->setBuddy(NbY);

    const SBarreBoutons barre =
        CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler}, {.ok = [this] { ButtonOKClick(); }});
    ButtonOK = barre.OK;
    ButtonOK->setDefault(true);
    ButtonAnnuler = barre.Annuler;

    auto* image = new QVBoxLayout;
    image->addWidget(LabelFaceActive1, 0, Qt::AlignHCenter);
    image->addWidget(Image1);
    image->addWidget(LabelFaceActive2);
    image->addStretch();
    auto* nombres = new QGridLayout;
    nombres->addWidget(LabelNbX, 0, 0);
    nombres->addWidget(NbX, 0, 1);
    nombres->addWidget(LabelNbY, 1, 0);
    nombres->addWidget(NbY, 1, 1);
    auto* champs = new QVBoxLayout;
    for (QGroupBox* groupe : {GroupBoxPoint1, GroupBoxPoint2, GroupBoxPoint3}) champs->addWidget(groupe);
    champs->addLayout(nombres);
    auto* haut = new QHBoxLayout;
    haut->addLayout(image);
    haut->addLayout(champs, 1);
    auto* tout = new QVBoxLayout(this);
    tout->addLayout(haut);
    tout->addLayout(barre.Ligne);
    tout->setSizeConstraint(QLayout::SetFixedSize);
}

TDefinitionRecepteurOptique::~TDefinitionRecepteurOptique() = default;

void TDefinitionRecepteurOptique::FormShow() {
    SetHelpContext(kAideDefinitionRecepteurOptique);
    m_Hote.ViderPressePapier();
    m_Hote.AnnulerSelection();
    // While results are in memory the surface can be looked at here but not changed.
    ButtonOK->setEnabled(!m_Hote.ResultatsEnMemoire());
    const CProjet* projet = m_Hote.Projet();
    const CCelluleEclairage* surface = projet ? projet->GetCelluleEclairage(IndiceEdition) : nullptr;
    // Grouped by point, so coordinate k of point i sits at 3 * i + k; Z2, with i = 1 and k = 2, is
    // element 5.
    const std::array<QLineEdit*, 9> coordonnees = {X1, Y1, Z1, X2, Y2, Z2, X3, Y3, Z3};
    if (!surface) {
        // A new surface starts at the point picked in the views.
        for (QLineEdit* champ : coordonnees) champ->clear();
        NbX->clear();
        NbY->clear();
        const CPoint3D point = m_Hote.PointSaisi();
        X1->setText(VersQ(FloatToStr(point.x)));
        Y1->setText(VersQ(FloatToStr(point.y)));
        Z1->setText(VersQ(FloatToStr(point.z)));
        return;
    }
    const CPoint3D points[3] = {surface->GetPoint1(), surface->GetPoint2(), surface->GetPoint3()};
    for (int i = 0; i < 3; ++i) {
        coordonnees[3 * i]->setText(VersQ(FloatToStr(points[i].x)));
        coordonnees[3 * i + 1]->setText(VersQ(FloatToStr(points[i].y)));
        coordonnees[3 * i + 2]->setText(VersQ(FloatToStr(points[i].z)));
    }
    NbX->setText(QString::number(surface->GetNbX()));
    NbY->setText(QString::number(surface->GetNbY()));
}

// Only tests that the texts are numbers; ranges, distinct points and the right angle are left to
// Valider. One unreadable text ends the reading with a null pointer, so a caller never gets a
// half-filled surface.
std::unique_ptr<CCelluleEclairage> TDefinitionRecepteurOptique::LireSurface() const {
    double v[9];
    const std::array<QLineEdit*, 9> coordonnees = {X1, Y1, Z1, X2, Y2, Z2, X3, Y3, Z3};
    for (int i = 0; i < 9; ++i)
        if (!TryStrToFloat(TexteDe(coordonnees[i]), v[i])) return nullptr;
    // Counts are integers as typed: "2.5" is refused, never truncated.
    int nx = 0, ny = 0;
    if (!TryStrToInt(TexteDe(NbX), nx) || !TryStrToInt(TexteDe(NbY), ny)) return nullptr;
    auto surface = std::make_unique<CCelluleEclairage>();
    surface->SetPoint1(v[0], v[1], v[2]);
    surface->SetPoint2(v[3], v[4], v[5]);
    surface->SetPoint3(v[6], v[7], v[8]);
    // Negative counts are kept apart from large ones by Valider before they are stored.
    surface->SetNbX(static_cast<std::uint32_t>(nx < 0 ? 0 : nx));
    // A typed -3 becomes 0 here, which is below the minimum of 1 and so is refused by Valider; a
    // direct cast would wrap it to 4294967293.
    surface->SetNbY(static_cast<std::uint32_t>(ny < 0 ? 0 : ny));
    return surface;
}

// The surface built here serves for the checks alone and is dropped on return. The tests run in a
// fixed order, and the first that fails sets the one message shown.
int TDefinitionRecepteurOptique::Valider() {
    const char* refus = nullptr;
    const std::unique_ptr<CCelluleEclairage> surface = LireSurface();
    if (!surface) {
        refus = "MSG_ERR_236";
    } else {
        const CPoint3D &p1 = surface->GetPoint1(), &p2 = surface->GetPoint2(), &p3 = surface->GetPoint3();
        // Scalar product of the edges from point 1 to points 2 and 3, zero when they are at right
        // angles. With points (0, 0, 0), (4, 0, 0) and (0, 3, 0) it is 0 and passes; moving point
        // 3 to (1, 3, 0) makes it 4, and MSG_ERR_239 is shown.
        const double produit =
            (p2.x - p1.x) * (p3.x - p1.x) + (p2.y - p1.y) * (p3.y - p1.y) + (p2.z - p1.z) * (p3.z - p1.z);
        // The project file takes no more than kNbCellulesEclairageMax cells along an edge.
        if (!NombreCellulesAdmis(static_cast<int>(surface->GetNbX())) ||
            !NombreCellulesAdmis(static_cast<int>(surface->GetNbY())))
            refus = "MSG_ERR_237";
        else if (p1 == p2 || p1 == p3 || p3 == p2)
            refus = "MSG_ERR_238";
        else if (!EgaliteReels(produit, 0.0, 0.00001))
            refus = "MSG_ERR_239";
    }
    if (!refus) return 1;
    Erreur(refus);
    return -1;
}

void TDefinitionRecepteurOptique::ButtonOKClick() {
    CProjet* projet = m_Hote.Projet();
    // Valider comes first in the condition, so faults are reported even without a project. A
    // missing project gives a null surface too, and the window stays open.
    std::unique_ptr<CCelluleEclairage> surface = Valider() == 1 && projet ? LireSurface() : nullptr;
    if (!surface) {
        SetModalResult(mrNone);
        return;
    }
    // Valider does not cover this test, so a return of 1 from it does not yet mean that the
    // surface can be stored.
    if (!surface->EstDansBatiment()) {
        Erreur("MSG_ERR_240");
        SetModalResult(mrNone);
        return;
    }
    // The replacement takes the edited surface's number; its results go with the old one.
    if (projet->GetCelluleEclairage(IndiceEdition)) projet->RemplacerCelluleEclairage(IndiceEdition, std::move(surface));
    else projet->AjouterCelluleEclairage(std::move(surface));
    m_Hote.SetModeVues(MODE_NORMAL);
}
