/*
 * Edits a flat or curved screen given by three or four points, from the typed coordinates to the
 * screen stored in the project. PreparerAffichage fills the fields and backs up an existing
 * screen; VerifierPoints reads the fields into m_Points and applies the shape's own rule;
 * AjouterNouvelEcran or RemplacerEcran then stores the result. m_Indice links these steps: it is
 * negative until a screen is stored, and later builds replace the screen at that index. OK drops
 * the backup and makes the requested grid of copies, while abandoning puts the backup back or
 * removes the new screen.
 */
#include "ui/architecture/TDialogueEcran.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <cmath>
#include <string>

#include "core/KitControles.h"
#include "core/Services.h"
#include "model/geometrie/CPlanEcranTrapezoidal.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "ui/architecture/TDefinitionReseauEcransSurfaces.h"
#include "ui/commun/ModeVue.h"
#include "ui/commun/OutilsFenetre.h"

namespace {

CPoint3D Moins(const CPoint3D& a, const CPoint3D& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Scalaire(const CPoint3D& a, const CPoint3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Norme(const CPoint3D& a) { return std::sqrt(Scalaire(a, a)); }
// The cross product is zero when the vectors are parallel, and its length is the product of both
// lengths and the sine of their angle. The trapezium and triangle rules use these two facts.
CPoint3D Vectoriel(const CPoint3D& a, const CPoint3D& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The fixed notation of the fields: 3 decimals.
QString TexteCoordonneePoint(double valeur) { return VersQ(FloatToStrF(valeur, ffFixed, 6, 3)); }

}  // namespace

// The right angle must be at point 1. Points (0,0,0), (2,0,0) and (0,3,0) give a scalar product of
// 0 and pass; moving the third to (1,3,0) gives 2, which is compared with the tolerance. The rule
// returns null when the shape is accepted, otherwise a message key.
const char* RegleRectangle(const std::vector<CPoint3D>& p) {
    return std::abs(Scalaire(Moins(p[1], p[0]), Moins(p[2], p[0]))) < kToleranceAngleDroit ? nullptr : "MSG_ERR_106";
}

// The directions from point 1 to points 2 and 3 must be perpendicular, as for the rectangle, but
// with the shape tolerance, whose limit value is itself accepted.
const char* RegleCylindre(const std::vector<CPoint3D>& p) {
    return std::abs(Scalaire(Moins(p[1], p[0]), Moins(p[2], p[0]))) <= kToleranceFormeEcran ? nullptr : "MSG_ERR_096";
}

// Points 2 and 3 must be equally far from point 1, the centre. With the centre at the origin,
// (3,0,0) and (0,3,0) both give 3 and pass.
const char* RegleCercle(const std::vector<CPoint3D>& p) {
    const double r2 = Norme(Moins(p[1], p[0])), r3 = Norme(Moins(p[2], p[0]));
    return std::abs(r2 - r3) <= kToleranceFormeEcran ? nullptr : "MSG_ERR_090";
}

// Side 1-2 must be parallel to side 3-4. The rule reads p[3], so it needs four points.
const char* RegleTrapeze(const std::vector<CPoint3D>& p) {
    // Each component on its own: a sum of components may vanish for sides that are not parallel.
    const CPoint3D c = Vectoriel(Moins(p[1], p[0]), Moins(p[3], p[2]));
    // A cross product of (1,-1,0) would sum to 0 although the sides are not parallel; testing each
    // component catches it.
    for (const double composante : {c.x, c.y, c.z})
        if (std::abs(composante) > kToleranceFormeEcran) return "MSG_ERR_116";
    return nullptr;
}

// Refuses three points in a line, which span no surface.
const char* RegleTriangle(const std::vector<CPoint3D>& p) {
    // Relative to the sides' lengths, so that the test does not depend on the unit.
    const CPoint3D u = Moins(p[1], p[0]), v = Moins(p[2], p[0]);
    // Dividing out the lengths leaves the sine of the angle at point 1. Sides (4,0,0) and (0,3,0)
    // give 12 against 12 times the tolerance; (4,0,0) and (8,0,0) give 0 and are refused.
    // Multiplying instead of dividing avoids a division by zero when two points coincide.
    return Norme(Vectoriel(u, v)) > kToleranceFormeEcran * Norme(u) * Norme(v) ? nullptr : "MSG_ERR_125";
}

// The number of points is fixed here through the size of m_Points, which sets how many field
// groups VerifierPoints reads. The fourth group is created only for shapes with more than three
// points, and other code tests X4 or GroupBoxPoint4 for null.
TDialogueEcran::TDialogueEcran(CHoteEdition& hote, QWidget* proprietaire, TypeEntite type, int nbPoints)
    : TDialogueArchitecture(hote, proprietaire), m_Type(type), m_Points(nbPoints) {
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    Image1 = Nommer(new QLabel(this), "Image1");
    LabelAvant = CreerLabel(this, "LabelAvant", "Avant");
    LabelAvant->setAlignment(Qt::AlignHCenter);

    // One group box per point, its three coordinates side by side.
    GroupBoxPoint1 = CreerGroupePoint(*this, 1, {&LabelX1, &LabelY1, &LabelZ1}, {&X1, &Y1, &Z1});
    GroupBoxPoint2 = CreerGroupePoint(*this, 2, {&LabelX2, &LabelY2, &LabelZ2}, {&X2, &Y2, &Z2});
    GroupBoxPoint3 = CreerGroupePoint(*this, 3, {&LabelX3, &LabelY3, &LabelZ3}, {&X3, &Y3, &Z3});
    if (nbPoints > 3) GroupBoxPoint4 = CreerGroupePoint(*this, 4, {&LabelX4, &LabelY4, &LabelZ4}, {&X4, &Y4, &Z4});

    ButtonTypeDePlan = CreerBouton(this, "ButtonTypeDePlan", "Type de plans");
    const SBarreBoutons barre =
        CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler}, {.ok = [this] { ButtonOKClick(); }});
    ButtonOK = barre.OK;
    ButtonOK->setDefault(true);
    ButtonAnnuler = barre.Annuler;
    ButtonReseauEcrans = CreerBouton(this, "ButtonReseauEcrans", "Réseau d'écrans");

    auto* image = new QVBoxLayout;
    image->addWidget(Image1);
    image->addWidget(LabelAvant);
    image->addStretch();
    auto* points = new QVBoxLayout;
    for (QGroupBox* groupe : {GroupBoxPoint1, GroupBoxPoint2, GroupBoxPoint3, GroupBoxPoint4})
        if (groupe) points->addWidget(groupe);
    auto* haut = new QHBoxLayout;
    haut->addLayout(image);
    haut->addLayout(points, 1);
    m_Options = new QHBoxLayout;
    m_Options->addWidget(ButtonTypeDePlan);
    m_Options->addWidget(ButtonReseauEcrans);
    m_Options->addStretch();
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(haut);
    principal->addLayout(m_Options);
    principal->addLayout(barre.Ligne);

    connect(ButtonReseauEcrans, &QPushButton::clicked, this, [this] { ButtonReseauEcransClick(); });
}

TDialogueEcran::~TDialogueEcran() = default;

std::vector<QLineEdit*> TDialogueEcran::Champs() const {
    // The order is x, y, z for each point in turn, and callers depend on it: the fields of point
    // i, counted from 0, are at 3i, 3i + 1 and 3i + 2, so point 2 uses 3, 4 and 5.
    std::vector<QLineEdit*> champs = {X1, Y1, Z1, X2, Y2, Z2, X3, Y3, Z3};
    if (X4) champs.insert(champs.end(), {X4, Y4, Z4});
    return champs;
}

std::vector<CPoint3D> TDialogueEcran::PointsDe(const CPlanEcran& ecran) {
    std::vector<CPoint3D> p(3);
    ecran.GetPoint1(p[0]);
    ecran.GetPoint2(p[1]);
    ecran.GetPoint3(p[2]);
    // Only a trapezoidal screen has a fourth point, so the vector's size shows which kind was
    // read.
    if (const auto* trapeze = dynamic_cast<const CPlanEcranTrapezoidal*>(&ecran)) trapeze->GetPoint4(p.emplace_back());
    return p;
}

CPlanEcran* TDialogueEcran::Ecran() const {
    const CProjet* projet = Projet();
    // A negative index means that no screen is stored yet. The type is checked as well, so a
    // dialog never edits a screen of another shape found at that index.
    if (!projet || m_Indice < 0 || m_Indice >= projet->GetNbEcrans()) return nullptr;
    CPlanEcran* ecran = projet->GetEcran(m_Indice);
    return ecran && ecran->GetTypeEntite() == m_Type ? ecran : nullptr;
}

void TDialogueEcran::RafraichirVues() { m_Hote.RafraichirVues(); }

CPlanEcran* TDialogueEcran::PreparerAffichage() {
    m_Hote.AnnulerSelection();
    m_Hote.ViderPressePapier();
    m_Accepte = false;
    ButtonOK->setEnabled(true);
    ButtonReseauEcrans->setEnabled(true);
    // A backup left from an earlier show must go first: ConfirmerAbandonEcran takes its presence
    // to mean that this show began on an existing screen.
    m_Sauvegarde.reset();
    const std::vector<QLineEdit*> champs = Champs();

    CPlanEcran* ecran = Ecran();
    if (!ecran) {
        // A new screen: point 1 where the point was picked in the views, no type chosen yet.
        ButtonOK->setEnabled(false);
        for (QLineEdit* champ : champs) champ->clear();
        const CPoint3D point = m_Hote.PointSaisi();
        X1->setText(TexteCoordonneePoint(point.x));
        Y1->setText(TexteCoordonneePoint(point.y));
        Z1->setText(TexteCoordonneePoint(point.z));
        return nullptr;
    }
    std::unique_ptr<CEntiteGraphique> copie = ecran->Cloner();
    // Cloner returns the base type, so the copy has to be cast. Ownership moves in two steps:
    // m_Sauvegarde takes the pointer, then copie releases it only if the cast succeeded. Without
    // the release both would delete the copy; after a failed cast copie still frees it.
    m_Sauvegarde.reset(dynamic_cast<CPlanEcran*>(copie.get()));
    if (m_Sauvegarde) copie.release();
    const std::vector<CPoint3D> points = PointsDe(*ecran);
    // The second condition stops the loop when there are fewer fields than points: with 9 fields a
    // fourth point, i = 3, would need index 11 and is skipped.
    for (size_t i = 0; i < points.size() && 3 * i + 2 < champs.size(); ++i) {
        champs[3 * i]->setText(TexteCoordonneePoint(points[i].x));
        champs[3 * i + 1]->setText(TexteCoordonneePoint(points[i].y));
        champs[3 * i + 2]->setText(TexteCoordonneePoint(points[i].z));
    }
    return ecran;
}

// The checks run from cheap to dependent: text to numbers, then distinct points, then the shape's
// rule, which may assume readable and distinct points. The first failure shows its message and
// gives -1.
int TDialogueEcran::VerifierPoints(const char* cleConversion, const char* cleConfondus,
                                   const char* (*regle)(const std::vector<CPoint3D>&)) {
    const std::vector<QLineEdit*> champs = Champs();
    for (size_t i = 0; i < m_Points.size(); ++i) {
        // The values go straight into m_Points, so after a conversion error it mixes new and
        // previous coordinates and must not be used.
        CPoint3D& p = m_Points[i];
        if (!LireChamps({{champs[3 * i], cleConversion, &p.x},
                         {champs[3 * i + 1], cleConversion, &p.y},
                         {champs[3 * i + 2], cleConversion, &p.z}}))
            return -1;
    }
    // Starting j after i compares each pair once: 3 pairs for three points, 6 for four.
    for (size_t i = 0; i < m_Points.size(); ++i)
        for (size_t j = i + 1; j < m_Points.size(); ++j)
            if (m_Points[i] == m_Points[j]) {
                Erreur(cleConfondus);
                return -1;
            }
    if (const char* cle = regle(m_Points)) {
        Erreur(cle);
        return -1;
    }
    return 1;
}

// Vectors of different lengths are unequal, so a screen with another number of points never
// matches.
bool TDialogueEcran::MemesPoints(const CPlanEcran& ecran) const { return PointsDe(ecran) == m_Points; }

bool TDialogueEcran::CoteAdmis(const CPlanEcran& ecran, const char* cleInterieur) {
    // The side decides the test: an exterior screen must lie outside the building, an interior one
    // inside it.
    if (ecran.EstExterieur() ? ecran.EstHorsBatiment() : ecran.EstDansBatiment()) return true;
    Erreur(ecran.EstExterieur() ? "MSG_ERR_575" : cleInterieur);
    return false;
}

int TDialogueEcran::AjouterNouvelEcran(std::unique_ptr<CPlanEcran> ecran) {
    CProjet* projet = Projet();
    if (!projet) return -1;
    // The raw pointer is taken before the move empties the unique_ptr. It is used only after the
    // project reports that it took the screen.
    CPlanEcran* brut = ecran.get();
    if (projet->AjouterEcran(std::move(ecran)) != 1) return -1;
    brut->Selectionner(-1);
    m_Hote.SetModeVues(MODE_NORMAL);
    RafraichirVues();
    // Every later build replaces this screen.
    projet->ChercherEntite(brut->GetCodeType(), brut->GetNumeroEntite(), &m_Indice);
    return 1;
}

int TDialogueEcran::RemplacerEcran(std::unique_ptr<CPlanEcran> ecran, bool avecTypes) {
    CProjet* projet = Projet();
    if (!projet) return -1;
    CPlanEcran* brut = ecran.get();
    if (projet->RemplacerEcran(m_Indice, std::move(ecran)) != 1) return -1;
    brut->Selectionner(-1);
    // With types the redraw is left to the caller; ButtonOKClick does it after the grid is made
    // and the selection removed, so the views are not drawn twice.
    if (!avecTypes) RafraichirVues();
    return 1;
}

void TDialogueEcran::ButtonOKClick() {
    if (Valider(true) != 1) {
        SetModalResult(mrNone);
        return;
    }
    // The grid comes after a successful Valider because the copies are made from the screen stored
    // in the project.
    if (ReseauDemande) CreerReseau();
    m_Accepte = true;
    // Once accepted, the former screen can no longer be restored, so its copy is freed.
    m_Sauvegarde.reset();
    if (CPlanEcran* ecran = Ecran()) ecran->Deselectionner(-1);
    RafraichirVues();
}

void TDialogueEcran::ButtonReseauEcransClick() {
    // The screen must be valid and stored with its types before a grid is asked for. Only the
    // request and its numbers are kept here; the copies are made when OK is pressed.
    if (Valider(true) != 1) {
        SetModalResult(mrNone);
        return;
    }
    TDefinitionReseauEcransSurfaces reseau(this);
    if (Services().MontrerModal(reseau) != mrOk) {
        // Cancel also drops a grid asked for earlier.
        ReseauDemande = false;
        return;
    }
    ReseauDemande = true;
    NombreX = reseau.NombreX;
    NombreY = reseau.NombreY;
    DeltaX = reseau.DeltaX;
    DeltaY = reseau.DeltaY;
}

// The callback makes a screen of the right shape from the shifted points; placement, side and the
// building checks are handled here for all shapes.
void TDialogueEcran::CopierEnReseau(
    const std::function<std::unique_ptr<CPlanEcran>(const std::vector<CPoint3D>&)>& copie) {
    CProjet* projet = Projet();
    const CPlanEcran* ecran = Ecran();
    if (!projet || !ecran) return;
    bool interieurRefuse = false, exterieurRefuse = false;
    {
        CSablier sablier;
        // The points are read once, so each offset is counted from the original screen and not
        // from the previous copy.
        const std::vector<CPoint3D> origine = PointsDe(*ecran);
        const bool exterieur = ecran->EstExterieur();
        // With NombreX = 3 and NombreY = 2 there are 6 positions, hence 5 copies at most. With
        // DeltaX = 2 and DeltaY = 1.5, position i = 2, j = 1 is shifted by 4 in x and 1.5 in y; z
        // does not change.
        for (int i = 0; i < NombreX; ++i) {
            for (int j = 0; j < NombreY; ++j) {
                if (i == 0 && j == 0) continue;   // the screen itself
                std::vector<CPoint3D> p = origine;
                for (CPoint3D& point : p) point = {point.x + i * DeltaX, point.y + j * DeltaY, point.z};
                std::unique_ptr<CPlanEcran> nouvelle = copie(p);
                // The side must be set before the tests below, which read it to choose the rule to
                // apply.
                nouvelle->SetExterieur(exterieur);
                // Each side keeps its copies where that side allows them.
                if (nouvelle->EstInterieur() && !nouvelle->EstDansBatiment()) {
                    interieurRefuse = true;
                    // A refused copy is freed at the end of this pass and the other positions are
                    // still tried, so a grid may be created in part.
                    continue;
                }
                if (nouvelle->EstExterieur() && !nouvelle->EstHorsBatiment()) {
                    exterieurRefuse = true;
                    continue;
                }
                projet->AjouterEcran(std::move(nouvelle));
            }
        }
    }
    // The flags delay the message until the loop has ended, so the user sees one box however many
    // copies were refused.
    if (interieurRefuse) Erreur("MSG_ERR_542");
    else if (exterieurRefuse) Erreur("MSG_ERR_576");
}

bool TDialogueEcran::ConfirmerAbandonEcran(const std::function<void(CPlanEcran&)>& remis) {
    if (m_Indice < 0) return true;   // nothing stored yet
    if (!Question("MSG_QUES_009")) return false;
    CProjet* projet = Projet();
    if (!projet) return true;
    // A backup means the window opened on an existing screen, which is put back at the same index.
    // Without one, the screen was created during this show and is removed.
    if (m_Sauvegarde) {
        CPlanEcran* brut = m_Sauvegarde.get();
        projet->RemplacerEcran(m_Indice, std::move(m_Sauvegarde));
        // The callback is optional and runs once the restored screen is back in the project; the
        // raw pointer was taken beforehand because the move empties m_Sauvegarde.
        if (remis) remis(*brut);
        brut->Deselectionner(-1);
    } else {
        projet->SupprimerEcran(m_Indice);
        // Resetting the index makes Ecran() return null, so it cannot point at another screen that
        // takes the freed place.
        m_Indice = -1;
    }
    RafraichirVues();
    return true;
}
