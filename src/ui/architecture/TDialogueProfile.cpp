/*
 * Takes a profile dialog from its opening to OK. DebutShow looks up the edited profile by its
 * index among the project's groups and loads its orientation, placement and types, or resets the
 * window for a new one. ButtonOKClick builds a separate profile from the fields and hands it to
 * the project only after the checks have passed. The shape itself comes from Cles, LireSaisie,
 * FormeEgale and Construire. DebutShow has to run before OK, because it supplies the check box
 * that OK reads.
 */
#include "ui/architecture/TDialogueProfile.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/CLangue.h"
#include "core/KitControles.h"
#include "model/groupes/CGroupeProfile.h"
#include "model/projet/CProjet.h"
#include "results/CHoteEdition.h"
#include "ui/commun/ModeVue.h"

TDialogueProfile::TDialogueProfile(CHoteEdition& hote, QWidget* proprietaire) : TDialoguePlacement(hote, proprietaire) {
    // Both lists have their single entry from the start, since LierTypes and TypeEgal read index 0
    // without testing the size.
    m_ProprietesAcoustiques.assign(1, nullptr);
    m_ProprietesOptiques.assign(1, nullptr);
    ButtonTypeDePlan = CreerBouton(this, "ButtonTypeDePlan", "Type de plans");
    const SBarreBoutons barre =
        CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler}, {.ok = [this] { ButtonOKClick(); }});
    ButtonOK = barre.OK;
    ButtonAnnuler = barre.Annuler;
    m_LigneBoutons = barre.Ligne;
    m_LigneBoutons->insertWidget(0, ButtonTypeDePlan);
    connect(ButtonTypeDePlan, &QPushButton::clicked, this, [this] { ButtonTypeDePlanClick(); });
}

// To be called once: a widget takes a single main layout, and the row of buttons made by the
// constructor joins the window here. The fixed size constraint keeps the window at its content's
// size.
void TDialogueProfile::Disposer(QLayout* haut) {
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(haut);
    principal->addLayout(m_LigneBoutons);
    principal->setSizeConstraint(QLayout::SetFixedSize);
}

TDialogueProfile::~TDialogueProfile() = default;

CGroupeProfile* TDialogueProfile::DebutShow(QCheckBox* orientation) {
    m_Orientation = orientation;
    m_Orientation->hide();
    ViderSelection();
    ButtonOK->setEnabled(true);
    CProjet* projet = Projet();
    auto* profil = projet && m_Indice >= 0 ? dynamic_cast<CGroupeProfile*>(projet->GetGroupe(m_Indice)) : nullptr;
    if (!profil) {
        // An index that finds no profile turns the window into one for a new profile; -1 also
        // tells FormClose that there is no frame to erase.
        m_Indice = -1;
        ButtonOK->setEnabled(false);
        m_Orientation->setChecked(false);
        m_ProprietesAcoustiques.assign(1, nullptr);
        m_ProprietesOptiques.assign(1, nullptr);
        return nullptr;
    }
    m_Orientation->setChecked(profil->GetOrientationSurface());
    PrendreRepere(profil->GetPlanSupport(), profil->GetOrigine(), profil->GetDirectionX(), profil->GetDirectionY(),
                  profil->GetOrientationRepere() == CGroupeProfile::kDirect);
    // The first facet speaks for the whole profile, because LierTypes gives the facets one common
    // pair of types. A profile without facets leaves both entries null.
    const CPlan* facette = profil->Facette(0);
    m_ProprietesAcoustiques.assign(1, facette ? facette->GetProprieteAcoustique(0) : nullptr);
    m_ProprietesOptiques.assign(1, facette ? facette->GetProprieteEclairage(0) : nullptr);
    return profil;
}

void TDialogueProfile::ButtonTypeDePlanClick() { ChoixTypesDePlans({Texte("LIB_FaceActive")}, ButtonOK); }

// The tests follow the order of the keys and stop at the first failure: a profile that is both
// outside the building and not calculable shows cles[0] alone.
bool TDialogueProfile::Verifier(const CGroupeProfile& profil, const char* const cles[3]) {
    const char* cle = !profil.EstDansBatiment()       ? cles[0]
                      : !profil.EstSurPlanSupport()   ? cles[1]
                      : !profil.EstCalculable()       ? cles[2]
                                                      : nullptr;
    if (cle) Erreur(cle);
    return !cle;
}

void TDialogueProfile::LierTypes(CGroupeProfile& profil) const {
    // No count is used: the loop ends at the first index for which Facette returns null, so the
    // facets must have been built before.
    for (int i = 0; CPlan* facette = profil.Facette(i); ++i) {
        facette->SetProprieteAcoustique(m_ProprietesAcoustiques[0], 0);
        facette->SetProprieteEclairage(m_ProprietesOptiques[0], 0);
    }
}

// Only the type of the project's current domain is compared. In another domain, or when the old
// profile has no facet, the answer is true and the shape and orientation alone decide whether
// something changed.
bool TDialogueProfile::TypeEgal(const CGroupeProfile& ancien) const {
    const CProjet* projet = Projet();
    const CPlan* facette = ancien.Facette(0);
    if (!projet || !facette) return true;
    if (projet->GetDomaine() == DOMAINE_ACOUSTIQUE) return facette->GetProprieteAcoustique(0) == m_ProprietesAcoustiques[0];
    if (projet->GetDomaine() == DOMAINE_ECLAIRAGE) return facette->GetProprieteEclairage(0) == m_ProprietesOptiques[0];
    return true;
}

void TDialogueProfile::ButtonOKClick() {
    CProjet* projet = Projet();
    const SClesProfile& cles = Cles();
    if (!projet || !LireSaisie()) {
        // mrNone keeps the window open so that the user can correct the fields; the paths that
        // return without it let OK close the window.
        SetModalResult(mrNone);
        return;
    }
    if (!TypesComplets(*projet)) {
        Erreur(cles.TypeManquant);
        SetModalResult(mrNone);
        return;
    }
    auto* ancien = m_Indice >= 0 ? dynamic_cast<CGroupeProfile*>(projet->GetGroupe(m_Indice)) : nullptr;
    if (ancien && FormeEgale(*ancien) && ancien->GetOrientationSurface() == m_Orientation->isChecked() &&
        TypeEgal(*ancien)) {
        // Nothing differs, so the profile stays in the project untouched, with no question asked;
        // it is only deselected.
        ancien->Deselectionner(-1);
        return;
    }

    // The profile of the fields, placed in the new placement or in the old profile's.
    std::unique_ptr<CGroupeProfile> profil = Construire();
    // An edit may change the shape, orientation and types but not the place: support, axes, origin
    // and handedness are copied from the old profile.
    if (ancien) {
        profil->SetPlanSupport(ancien->GetPlanSupport());
        profil->SetDirectionX(ancien->GetDirectionX());
        profil->SetDirectionY(ancien->GetDirectionY());
        profil->SetOrigine(ancien->GetOrigine());
        profil->SetOrientationRepere(ancien->GetOrientationRepere());
    } else {
        profil->SetPlanSupport(PlanSupport);
        profil->SetDirectionX(VecteurX());
        profil->SetDirectionY(VecteurY());
        profil->SetOrigine(Origine);
        profil->SetOrientationRepere(RepereDirect ? CGroupeProfile::kDirect : CGroupeProfile::kInverse);
    }
    profil->SetOrientationSurface(m_Orientation->isChecked());
    // Construire gives no facets, so they are built here, once support, frame and orientation are
    // set, and before Verifier and LierTypes use the profile.
    profil->ConstruireFacettes();
    if (!Verifier(*profil, ancien ? cles.Remplacement : cles.Nouveau)) {
        SetModalResult(mrNone);
        return;
    }
    // A declined replacement closes with OK and keeps the old profile.
    if (ancien && !Question(cles.Question)) return;
    // The types go in while the profile is still owned here; the move that follows leaves the
    // pointer empty.
    LierTypes(*profil);
    // The project attaches a profile standing on a screen to that screen's list.
    if (ancien) projet->RemplacerGroupe(m_Indice, std::move(profil));
    else projet->AjouterGroupe(std::move(profil));
    m_Hote.SetModeVues(MODE_NORMAL);
}
