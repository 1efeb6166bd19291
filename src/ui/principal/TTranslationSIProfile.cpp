/*
 * Pastes copies of the clipboard's surfaces and profiles at a typed position in a frame picked in
 * another window. ButtonOKClick reads the two numbers, gathers the plane, axes and shift in one
 * SPose, then goes through the clipboard twice. CopiePosee builds a trial copy of each member in
 * the first pass and the copy to keep in the second, which AjouterAuProjet hands over. Both passes
 * must use the same pose, as only the first looks at the refusals.
 */
#include "ui/principal/TTranslationSIProfile.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "core/CLangue.h"
#include "core/KitControles.h"
#include "model/geometrie/CPlanSurface.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/groupes/CGroupeProfile.h"
#include "model/projet/CProjet.h"
#include "results/CHoteEdition.h"
#include "ui/commun/TDefinitionRepereLocal.h"

namespace {

// Where and how the pasted elements go: the picked plane and its frame, and the shift of every
// element in that frame.
struct SPose {
    // Borrowed from the picker's frame; the pose does not own it.
    CPlan* Plan = nullptr;
    CPoint3D Origine;
    CPoint3D DirectionX, DirectionY;
    std::uint8_t Orientation = RepereLocal::kDirect;
    double Dx = 0, Dy = 0;
};

// A copy of the member set up at its new place, or null for a member of another kind (not
// pasted); `refus` gets the message key of a copy that may not stand there, else stays empty.
std::unique_ptr<CEntiteGraphique> CopiePosee(const CEntiteGraphique& membre, const SPose& pose, const char*& refus) {
    // Cleared before any return, so the caller can test it even when the result is null.
    refus = "";
    if (const auto* surface = dynamic_cast<const CPlanSurface*>(&membre)) {
        std::unique_ptr<CEntiteGraphique> copie = surface->Cloner();
        auto* s = dynamic_cast<CPlanSurface*>(copie.get());
        if (!s) return nullptr;
        // The support and axes are set before the shift, because Dx and Dy are measured in the new
        // frame, not in the one the copy came with.
        s->SetPlanSupport(pose.Plan);
        s->SetOrigineRepere(pose.Origine);
        s->SetDirectionX(pose.DirectionX.x, pose.DirectionX.y, pose.DirectionX.z);
        s->SetDirectionY(pose.DirectionY.x, pose.DirectionY.y, pose.DirectionY.z);
        s->SetOrientationRepere(pose.Orientation);
        s->Translater2D(pose.Dx, pose.Dy);
        // A refused copy is still returned: the message key, not a null result, tells the caller
        // of the refusal.
        if (!s->EstSurPlanSupport()) refus = "MSG_ERR_500";
        return copie;
    }
    if (const auto* profile = dynamic_cast<const CGroupeProfile*>(&membre)) {
        std::unique_ptr<CEntiteGraphique> copie = profile->Cloner();
        auto* p = dynamic_cast<CGroupeProfile*>(copie.get());
        if (!p) return nullptr;
        p->SetPlanSupport(pose.Plan);
        p->SetOrigine(pose.Origine);
        p->SetDirectionX(pose.DirectionX);
        p->SetDirectionY(pose.DirectionY);
        p->SetOrientationRepere(pose.Orientation);
        p->Translater2D(pose.Dx, pose.Dy);
        // The first test that fails chooses the message, so a profile outside the building gets
        // "MSG_ERR_501" whatever its support.
        if (!p->EstDansBatiment()) refus = "MSG_ERR_501";
        else if (!p->EstSurPlanSupport()) refus = "MSG_ERR_502";
        else if (!p->EstCalculable()) refus = "MSG_ERR_503";
        return copie;
    }
    // Null with an empty `refus`: a member of another kind does not stop the trial and adds
    // nothing in the second pass.
    return nullptr;
}

// Hands the copy to the project, which puts it in its support's list when that is a screen. The
// trial passed, so the adders take it; one they refused would be freed here.
void AjouterAuProjet(CProjet& projet, std::unique_ptr<CEntiteGraphique> copie) {
    if (dynamic_cast<CPlanSurface*>(copie.get())) {
        // Ownership passes through release because a unique_ptr to the base does not convert to
        // one of a derived type; the cast just tested makes the static_cast valid.
        std::unique_ptr<CPlanSurface> surface(static_cast<CPlanSurface*>(copie.release()));
        projet.AjouterSurface(std::move(surface));
    } else if (dynamic_cast<CGroupeProfile*>(copie.get())) {
        std::unique_ptr<CGroupe> profile(static_cast<CGroupe*>(copie.release()));
        projet.AjouterGroupe(std::move(profile));
    }
}

}  // namespace

// The picker is kept by reference and read only on OK, so the frame used is the one it holds at
// that moment.
TTranslationSIProfile::TTranslationSIProfile(CHoteEdition& hote, const TDefinitionRepereLocal& repere, QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Hote(hote), m_Repere(repere) {
    setObjectName("TranslationSIProfile");
    setWindowTitle(QString::fromUtf8("Définition de la position"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    GroupBoxPosition = CreerGroupe(this, "GroupBoxPosition", "Position");
    LabelX = CreerLabel(GroupBoxPosition, "LabelX", "x :");
    EditX = CreerEdit(GroupBoxPosition, "EditX");
    LabelY = CreerLabel(GroupBoxPosition, "LabelY", "y :");
    EditY = CreerEdit(GroupBoxPosition, "EditY");
    LabelX->setBuddy(EditX);
    LabelY->setBuddy(EditY);
    SaisieReelle(EditX);
    SaisieReelle(EditY);
    const SBarreBoutons barre =
        CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler}, {.ok = [this] { ButtonOKClick(); }});
    ButtonOK = barre.OK;
    ButtonOK->setDefault(true);
    ButtonAnnuler = barre.Annuler;

    auto* grille = new QGridLayout(GroupBoxPosition);
    grille->addWidget(LabelX, 0, 0);
    grille->addWidget(EditX, 0, 1);
    grille->addWidget(LabelY, 1, 0);
    grille->addWidget(EditY, 1, 1);
    auto* colonne = new QVBoxLayout(this);
    colonne->addWidget(GroupBoxPosition);
    colonne->addLayout(barre.Ligne);
    colonne->setSizeConstraint(QLayout::SetFixedSize);
}

void TTranslationSIProfile::FormShow() {
    EditX->setText("0");
    EditY->setText("0");
}

int TTranslationSIProfile::VerifierSaisie() {
    // && stops at the first failure: with a bad x, y is not read and only one message appears.
    return LireReelSaisi(EditX, m_X, "MSG_ERR_504") && LireReelSaisi(EditY, m_Y, "MSG_ERR_505") ? 1 : -1;
}

void TTranslationSIProfile::ButtonOKClick() {
    CGroupeDissociable* pressePapier = m_Hote.GetPressePapier();
    CProjet* projet = m_Hote.Projet();
    // The numbers are checked first, so a typing error is reported even when there is nothing to
    // paste.
    if (VerifierSaisie() != 1 || !pressePapier || !projet) {
        SetModalResult(mrNone);
        return;
    }
    SPose pose;
    pose.Plan = dynamic_cast<CPlan*>(m_Repere.Plan);
    pose.Origine = m_Repere.Origine;
    pose.DirectionX = {m_Repere.DirectionX[0], m_Repere.DirectionX[1], m_Repere.DirectionX[2]};
    pose.DirectionY = {m_Repere.DirectionY[0], m_Repere.DirectionY[1], m_Repere.DirectionY[2]};
    pose.Orientation = m_Repere.Direct ? RepereLocal::kDirect : RepereLocal::kInverse;

    CSablier sablier;
    double xmin = 0, ymin = 0;
    // The corner is that of the whole clipboard, so one shift serves all members and keeps their
    // spacing. With the corner at (0.5, 1) and (2, 3) typed, the shift is (1.5, 2), and a point at
    // (1, 1) lands on (2.5, 3).
    pressePapier->CoinMin2D(xmin, ymin);
    pose.Dx = m_X - xmin;
    pose.Dy = m_Y - ymin;

    // Every member is tried first: one that may not stand at its new place stops the paste.
    for (CEntiteGraphique* membre : pressePapier->Entites()) {
        const char* refus = "";
        // The trial copy is destroyed at the end of each turn and never reaches the project.
        const std::unique_ptr<CEntiteGraphique> essai = CopiePosee(*membre, pose, refus);
        if (*refus) {
            // Stopped by hand because the object would otherwise stay active behind the message
            // until the return.
            sablier.Arreter();
            Message(Texte(refus));
            SetModalResult(mrNone);
            return;
        }
    }
    for (CEntiteGraphique* membre : pressePapier->Entites()) {
        // Needed for the call but not read: the first pass has already tried this member with the
        // same pose.
        const char* refus = "";
        if (std::unique_ptr<CEntiteGraphique> copie = CopiePosee(*membre, pose, refus))
            AjouterAuProjet(*projet, std::move(copie));
    }
}
