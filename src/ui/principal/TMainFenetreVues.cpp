// The four views: creation, attachment to the drawing, layers and zoom; the Vue and Options menus.
#include <QAction>
#include <QLineEdit>
#include <QMdiArea>

#include "core/CLangue.h"
#include "core/DessinCAO.h"
#include "model/geometrie/CBatiment.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/projet/CEntiteGraphique.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "ui/principal/TGraphique.h"
#include "ui/principal/TMainFenetre.h"

namespace {

// The option that shows sources (or receiver cells) in the project's domain and calculation
// type: `option` itself, or the calculation-type option in an acoustic project of another type
// than propagation; null while no domain is chosen.
QAction* OptionDuType(const TMainFenetre& fenetre, QAction* option) {
    const CProjet* projet = fenetre.Projet();
    if (!projet || projet->GetDomaine() == DOMAINE_AUCUN) return nullptr;
    if (projet->GetDomaine() == DOMAINE_ACOUSTIQUE && projet->GetTypeCalculAcoustique() != CALCUL_PROPAGATION)
        return fenetre.MenuOptionTypeCalcul;
    return option;
}

}  // namespace

// --- The four views

void TMainFenetre::CreerVues() {
    // The database was made anew: the marker of the point being entered went with the old one,
    // and its handle could name an entity of the new one.
    Marqueur = kCadAucun;
    const std::pair<TGraphique* TMainFenetre::*, const char*> vues[] = {
        {&TMainFenetre::VueDessus, "LIB_VueDeDessus"},
        {&TMainFenetre::VueCote, "LIB_VueDeCote"},
        {&TMainFenetre::VueFace, "LIB_VueDeFace"},
        {&TMainFenetre::Vue3D, "LIB_Vue3D"},
    };
    for (const auto& [membre, libelle] : vues) {
        TGraphique*& vue = this->*membre;
        if (!vue) {
            vue = new TGraphique;
            ZoneMdi->addSubWindow(vue);
            vue->setWindowTitle(VersQ(Texte(libelle)));
            vue->show();
        } else {
            // The database was rebuilt: the old kit view must not be painted.
            vue->LibererVue();
            vue->update();
        }
    }
}

void TMainFenetre::InitialiserVues() {
    const std::pair<TGraphique*, const char*> fenetres[] = {
        {Vue3D, "V_3D"}, {VueDessus, "V_DESSUS"}, {VueFace, "V_FACE"}, {VueCote, "V_DROITE"}};
    for (const auto& [vue, nom] : fenetres)
        if (vue) vue->AttacherBaseDessin(BaseDessin, nom);
    AppliquerCalquesLabels();

    // Sources and cells follow the option of the domain and type; with no domain, either option.
    auto selonType = [this](QAction* option) {
        const QAction* choisie = OptionDuType(*this, option);
        return choisie ? choisie->isChecked() : option->isChecked() || MenuOptionTypeCalcul->isChecked();
    };
    AfficherCalque("L_SOURCE", selonType(MenuOptionSource));
    AfficherCalque("L_CELLULE", selonType(MenuOptionRecepteur));
    const std::pair<const char*, QAction*> calques[] = {
        {"L_SOURCE_NAT", MenuOptionSourceEclairageNaturel},
        {"L_ENCOMBREMENT", MenuOptionZoneEncombrement},
        {"L_ECRAN", MenuOptionEcran},
        {"L_ECRAN_ARETE", MenuOptionEcran},
        {"L_ECRAN_NC", MenuOptionEcran},
        {"L_SURFACE", MenuOptionSurface},
        {"L_SURFACE_NC", MenuOptionSurface},
        {"L_VOLUME", MenuOptionVolume},
        {"L_VOLUME_ARETE", MenuOptionVolume},
        {"L_VOLUME_NC", MenuOptionVolume},
        {"L_PROFILE", MenuOptionProfile},
        {"L_PROFILE_NC", MenuOptionProfile},
    };
    for (const auto& [calque, option] : calques) AfficherCalque(calque, option->isChecked());
}

void TMainFenetre::RafraichirVues(bool zoomTout) {
    for (TGraphique* vue : {VueDessus, VueCote, VueFace, Vue3D}) {
        if (!vue) continue;
        if (zoomTout) vue->ZoomTout(true);
        else vue->FormPaint();
    }
    // The building dialogs redraw the views each time they build or drop a building.
    AfficherVolumeBatiment();
}

void TMainFenetre::AfficherVolumeBatiment() {
    if (!VolumeDuBatiment) return;
    const CBatiment* batiment = m_Projet ? m_Projet->GetBatiment() : nullptr;
    if (!batiment) {
        VolumeDuBatiment->clear();
        return;
    }
    VolumeDuBatiment->setText(VersQ(FloatToStrF(batiment->CalculerVolume(), ffFixed, 10, 2)));
}

void TMainFenetre::SetModeVues(ModeVue mode) {
    for (TGraphique* vue : {VueFace, VueDessus, VueCote, Vue3D})
        if (vue) vue->SetMode(mode);
}

void TMainFenetre::AfficherEntite(CEntite* entite) {
    if (auto* groupe = dynamic_cast<CGroupeDissociable*>(entite)) {
        // The members of nested groups come in the list, each once; the groups draw nothing.
        std::vector<CEntiteGraphique*> membres;
        groupe->ListerEntites(membres);
        for (CEntiteGraphique* membre : membres) AfficherEntite(membre);
        return;
    }
    const auto* graphique = dynamic_cast<const CEntiteGraphique*>(entite);
    if (!graphique) return;
    const CadHandle dessin = graphique->GetEntiteDessin();
    if (dessin == kCadAucun) return;
    for (TGraphique* vue : {VueDessus, VueCote, VueFace, Vue3D})
        if (vue) vue->DessinerEntite(dessin);
}

void TMainFenetre::AfficherCalque(const std::string& calque, bool affiche) {
    for (TGraphique* vue : {VueDessus, VueFace, VueCote, Vue3D})
        if (vue) vue->AfficherCalque(calque, affiche);
}

void TMainFenetre::AppliquerCalquesLabels() {
    const bool labels = MenuOptionLabel->isChecked();
    AfficherCalque("L_LABEL_BATIMENT", labels);
    // Sources and cells: while no domain is chosen their labels stay as they are.
    for (const auto& [calque, option] : {std::pair{"L_LABEL_SOURCE", MenuOptionSource},
                                         std::pair{"L_LABEL_CELLULE", MenuOptionRecepteur}})
        if (const QAction* choisie = OptionDuType(*this, option)) AfficherCalque(calque, labels && choisie->isChecked());
    const std::pair<const char*, QAction*> familles[] = {
        {"L_LABEL_ENCOMBREMENT", MenuOptionZoneEncombrement},
        {"L_LABEL_ECRAN", MenuOptionEcran},
        {"L_LABEL_SURFACE", MenuOptionSurface},
        {"L_LABEL_VOLUME", MenuOptionVolume},
        {"L_LABEL_PROFILE", MenuOptionProfile},
        {"L_LABEL_SOURCE_NAT", MenuOptionSourceEclairageNaturel},
    };
    for (const auto& [calque, option] : familles) AfficherCalque(calque, labels && option->isChecked());
}

// --- Vue menu

void TMainFenetre::WindowTile(QObject*) {
    for (TGraphique* vue : {VueDessus, VueFace, Vue3D, VueCote}) {
        if (!vue) continue;
        ZoneMdi->setActiveSubWindow(vue);
        vue->showNormal();
    }
    ZoneMdi->tileSubWindows();
}

void TMainFenetre::WindowCascade(QObject*) { ZoneMdi->cascadeSubWindows(); }

// Only the active view zooms.
void TMainFenetre::MenuVueZoomInClick(QObject*) {
    for (TGraphique* vue : {VueDessus, VueFace, VueCote, Vue3D})
        if (vue) vue->ZoomAvant();
}

void TMainFenetre::MenuVueZoomOutClick(QObject*) {
    for (TGraphique* vue : {VueDessus, VueFace, VueCote, Vue3D})
        if (vue) vue->ZoomArriere();
}

void TMainFenetre::MenuVuePleinEcranClick(QObject*) {
    for (TGraphique* vue : {VueDessus, VueFace, VueCote, Vue3D})
        if (vue) vue->ZoomTout(false);
}

namespace {

// The mark before the click decides: a marked view is minimised, an unmarked one shown. The
// mark itself follows the views when the menu opens.
void MontrerOuReduire(const QAction* item, TGraphique* vue) {
    if (!vue) return;
    if (item->isChecked()) vue->showMinimized();
    else vue->showNormal();
}

}  // namespace

void TMainFenetre::MenuVueFaceClick(QObject*) { MontrerOuReduire(MenuVueFace, VueFace); }
void TMainFenetre::MenuVueCoteClick(QObject*) { MontrerOuReduire(MenuVueCote, VueCote); }
void TMainFenetre::MenuVueDessusClick(QObject*) { MontrerOuReduire(MenuVueDessus, VueDessus); }
void TMainFenetre::MenuVue3DClick(QObject*) { MontrerOuReduire(MenuVue3D, Vue3D); }

void TMainFenetre::MenuVueClick(QObject*) {
    if (!VueCote) return;
    for (const auto& [item, vue] : {std::pair{MenuVueFace, VueFace}, std::pair{MenuVueCote, VueCote},
                                    std::pair{MenuVueDessus, VueDessus}, std::pair{MenuVue3D, Vue3D}})
        if (vue) item->setChecked(!vue->isMinimized());
}

// --- Options menu

void TMainFenetre::BasculerOption(QAction* option, std::initializer_list<const char*> calques) {
    option->setChecked(!option->isChecked());
    for (const char* calque : calques) AfficherCalque(calque, option->isChecked());
    AppliquerCalquesLabels();
    RafraichirVues(false);
}

void TMainFenetre::MenuOptionLabelClick(QObject*) { BasculerOption(MenuOptionLabel, {}); }
void TMainFenetre::MenuOptionSourceClick(QObject*) { BasculerOption(MenuOptionSource, {"L_SOURCE"}); }
void TMainFenetre::MenuOptionRecepteurClick(QObject*) { BasculerOption(MenuOptionRecepteur, {"L_CELLULE"}); }
void TMainFenetre::MenuOptionZoneEncombrementClick(QObject*) {
    BasculerOption(MenuOptionZoneEncombrement, {"L_ENCOMBREMENT"});
}
void TMainFenetre::MenuOptionTypeCalculClick(QObject*) {
    BasculerOption(MenuOptionTypeCalcul, {"L_SOURCE", "L_CELLULE"});
}
void TMainFenetre::MenuOptionEcranClick(QObject*) {
    BasculerOption(MenuOptionEcran, {"L_ECRAN", "L_ECRAN_ARETE", "L_ECRAN_NC"});
}
void TMainFenetre::MenuOptionSurfaceClick(QObject*) { BasculerOption(MenuOptionSurface, {"L_SURFACE", "L_SURFACE_NC"}); }
void TMainFenetre::MenuOptionVolumeClick(QObject*) {
    BasculerOption(MenuOptionVolume, {"L_VOLUME", "L_VOLUME_ARETE", "L_VOLUME_NC"});
}
void TMainFenetre::MenuOptionProfileClick(QObject*) { BasculerOption(MenuOptionProfile, {"L_PROFILE", "L_PROFILE_NC"}); }
void TMainFenetre::MenuOptionSourceEclairageNaturelClick(QObject*) {
    BasculerOption(MenuOptionSourceEclairageNaturel, {"L_SOURCE_NAT"});
}
