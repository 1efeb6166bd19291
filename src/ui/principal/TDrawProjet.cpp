/*
 * Puts a 3-D picture of the host's project into its open report. FormShow writes the heading, has
 * the canvas render an image and inserts it, then records in the project that the picture is
 * there. Draw3DPaint answers the canvas's Paint signal: it sets the view through
 * PreparerDessinRapport before the project draws itself. Both read the project from the host at
 * each call, and the compact flag given at construction decides which of these steps run.
 */
#include "ui/principal/TDrawProjet.h"

#include <QVBoxLayout>

#include "charts/Canvas3D.h"
#include "core/CDocRtf.h"
#include "core/CLangue.h"
#include "core/Dessin3D.h"
#include "core/KitControles.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlan.h"
#include "model/groupes/CGroupeProfile.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"

namespace {

constexpr double kHauteurImageCm = 12;
constexpr double kHauteurImageCompacteCm = 11;

}  // namespace

bool PreparerDessinRapport(Canvas3D& panneau, const CProjet* projet) {
    // The current options are read first and changed in place, so those not named here keep the
    // panel's values. The angles are applied before the building is looked up: a false return
    // leaves them set and only the extents untouched.
    Canvas3D::OptionsVue vue = panneau.View3DOptions();
    vue.Elevation = 320;
    vue.Rotation = 335;
    vue.AngleOrthogonal = 45;
    vue.Orthogonal = false;
    panneau.SetView3DOptions(vue);
    const CBatiment* batiment = projet ? projet->GetBatiment() : nullptr;
    if (!batiment) return false;
    const QSize taille = panneau.TailleDessin();
    // The height goes before the width here, the reverse of the usual order.
    InitialiserCanvas3D(&panneau, taille.height(), taille.width(), batiment->GetDimensionX(),
                        batiment->GetDimensionY(), batiment->GetDimensionZ());
    return true;
}

TDrawProjet::TDrawProjet(CHoteEdition& hote, QWidget* parent, int compact)
    : TFormHalvane(parent), m_Hote(hote), m_Compact(compact) {
    setObjectName("DrawProjet");
    setWindowTitle(QStringLiteral("DrawProjet"));
    // No border icons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Draw3D = Nommer(new Canvas3D(this), "Draw3D");
    connect(Draw3D, &Canvas3D::Paint, this, &TDrawProjet::Draw3DPaint);
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->addWidget(Draw3D);
    resize(640, 480);
}

void TDrawProjet::FormShow() {
    CProjet* projet = m_Hote.Projet();
    CDocRtf* rapport = m_Hote.Rapport();
    // Leaving here keeps the domain's mark unset, so a later call can still add the picture.
    if (!projet || !rapport) return;
    const bool acoustique = projet->GetDomaine() == DOMAINE_ACOUSTIQUE;
    setWindowTitle(VersQ(Texte(acoustique ? "LIB_ProjetAcoustique" : "LIB_ProjetEclairage")));
    CSablier sablier;

    if (!m_Compact) {
        rapport->SautDePage();
        rapport->EcrireTexte(Texte(acoustique ? "RTF_002" : "RTF_003"), 2,
                             {.Taille = 12, .Gras = true, .Souligne = true});
        for (int i = 0; i < 5; ++i) rapport->FinParagraphe();
        rapport->EcrireTexte(Texte("RTF_004"), 2, {.Taille = 12, .Souligne = true});
        for (int i = 0; i < 3; ++i) rapport->FinParagraphe();
    }

    // The window's outer size gives the proportions, whatever the panel's own.
    const QSize fenetre = frameGeometry().size();
    if (fenetre.width() > 0) {
        // An outer size of 640 by 480 gives 480 * 2000 / 640 = 1500 pixels. The product must come
        // first: in integers 480 / 640 would be 0. The test above prevents a division by zero.
        const int hauteur = fenetre.height() * kLargeurImageRapport / fenetre.width();
        rapport->InsererImage(Draw3D->RendreImage(kLargeurImageRapport, hauteur), hauteur,
                              m_Compact ? kHauteurImageCompacteCm : kHauteurImageCm);
    }
    sablier.Arreter();

    if (!m_Compact) {
        // Each domain has its own mark, so an acoustic picture does not stand for a lighting one.
        if (acoustique) projet->SetDessinDansRapportAcoustique(true);
        else projet->SetDessinDansRapportEclairage(true);
    }
}

void TDrawProjet::Draw3DPaint() {
    const CProjet* projet = m_Hote.Projet();
    // False also covers a null project, which makes the call on it below valid.
    if (!PreparerDessinRapport(*Draw3D, projet)) return;
    projet->Dessiner3D();
    if (!m_Compact) return;
    for (const CEntite* entite : EntitesCartes) {
        // The first matching type decides how an entity is highlighted; one of another type, or a
        // null pointer, matches no branch and is skipped.
        if (const auto* plan = dynamic_cast<const CPlan*>(entite)) plan->Dessiner3DSelection();
        else if (const auto* profil = dynamic_cast<const CGroupeProfile*>(entite)) profil->Dessiner3DSelection();
        else if (const auto* cellule = dynamic_cast<const CCelluleEclairage*>(entite)) cellule->DessinerMaillageNoir();
    }
}
