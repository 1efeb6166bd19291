// The selection rules and display, copy, cut and paste through the internal clipboard, the
// hand-over of an imported group, and the resets of all three.
#include "ui/principal/TMainFenetre.h"

#include <QLabel>
#include <QLineEdit>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/DessinCAO.h"
#include "model/geometrie/CPlanSurface.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/groupes/CGroupeProfile.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"

namespace {

// Where a placed element stands: its support plane and the reference point of its frame.
struct SLieuPose {
    const CPlan* Plan = nullptr;
    CPoint3D Point;
};

// Where a placed surface or profile stands, or nothing for any other entity. Skylights are placed
// elements too (EstElementPose tests their kind beside this) but have no place here, so
// MemeLieu refuses a selection that holds one.
std::optional<SLieuPose> LieuPose(const CEntiteGraphique& entite) {
    if (const auto* surface = dynamic_cast<const CPlanSurface*>(&entite)) {
        SLieuPose lieu{surface->GetPlanSupport(), {}};
        surface->GetOrigineRepere(lieu.Point);
        return lieu;
    }
    if (const auto* profile = dynamic_cast<const CGroupeProfile*>(&entite))
        return SLieuPose{profile->GetPlanSupport(), profile->GetOrigine()};
    return std::nullopt;
}

bool EstElementPose(const CEntiteGraphique& entite) {
    return LieuPose(entite).has_value() || EstPuitsDeLumiere(entite.GetTypeEntite());
}

// Every member stands on the first one's plane (the same object) with the same frame point.
bool MemeLieu(const CGroupeDissociable& groupe) {
    constexpr double kTolerance = 1e-5;
    std::optional<SLieuPose> premier;
    for (const CEntiteGraphique* membre : groupe.Entites()) {
        const std::optional<SLieuPose> lieu = LieuPose(*membre);
        if (!lieu) return false;
        if (!premier) {
            premier = lieu;
            continue;
        }
        if (lieu->Plan != premier->Plan || !EgaliteReels(lieu->Point.x, premier->Point.x, kTolerance) ||
            !EgaliteReels(lieu->Point.y, premier->Point.y, kTolerance) ||
            !EgaliteReels(lieu->Point.z, premier->Point.z, kTolerance))
            return false;
    }
    return true;
}

// A deep copy of the group that belongs to no project: dropping it frees the copied entities.
CGroupeLibre Copie(const CGroupeDissociable& groupe) {
    return CGroupeLibre(std::make_unique<CGroupeDissociable>(groupe), CGroupeLibre::Contenu::Entites);
}

// Takes over a group the window owned through `groupe`, which is left null.
CGroupeLibre Reprendre(CGroupeDissociable*& groupe, CGroupeLibre::Contenu contenu) {
    return CGroupeLibre(std::unique_ptr<CGroupeDissociable>(std::exchange(groupe, nullptr)), contenu);
}

}  // namespace

// --- Selection

int TMainFenetre::VerifierSelection() {
    if (m_Selection->NombreEntites() > 0) {
        if (m_Selection->NeContientQueDesElementsPoses()) {
            // Placed elements move together only when they share one plane and one frame.
            if (!MemeLieu(*m_Selection)) {
                if (m_Projet) m_Projet->DeselectionnerTout();
                AnnulerSelection();
                RafraichirVues(false);
            }
        } else {
            // With anything else selected, placed elements leave the selection.
            CGroupe::ListeEntites& membres = m_Selection->Entites();
            for (auto i = membres.size(); i-- > 0;) {
                CEntiteGraphique* membre = membres[i];
                if (!EstElementPose(*membre)) continue;
                membre->Deselectionner(-1);
                AfficherEntite(membre);
                membres.erase(membres.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }

    std::string noms;
    for (const CEntiteGraphique* membre : m_Selection->Entites()) noms += membre->GetNom() + " ";
    const bool selection = m_Selection->NombreEntites() > 0;
    LabelSelection->setVisible(selection);
    EditSelection->setText(VersQ(noms));
    EditSelection->setVisible(selection);
    return 1;
}

void TMainFenetre::AnnulerSelection() {
    m_Selection->ViderEntites();
    LabelSelection->setVisible(false);
    EditSelection->clear();
    EditSelection->setVisible(false);
}

// --- Clipboard

bool TMainFenetre::CopierDansPressePapier() {
    // Interior and exterior entities are never copied, moved or grouped together.
    if (!m_Selection->EstInterieur() && !m_Selection->EstExterieur()) {
        m_Selection->Deselectionner(-1);
        AnnulerSelection();
        Services().Message(Texte("MSG_ERR_577"));
        return false;
    }
    CGroupeLibre copie = Copie(*m_Selection);
    ViderPressePapier();
    PressePapier = copie.Lacher().release();
    return true;
}

void TMainFenetre::CopierSelection() { CopierDansPressePapier(); }

void TMainFenetre::CouperSelection() {
    if (!CopierDansPressePapier()) return;
    // The result only tells whether the last entity was already gone, which happens to an entity
    // held by two nested groups: every entity is gone either way.
    m_Selection->RetirerDuProjet();
    // The members are deleted: the selection lets go of them before anything reads it.
    AnnulerSelection();
}

void TMainFenetre::ViderPressePapier() {
    if (!PressePapier) return;
    Reprendre(PressePapier, CGroupeLibre::Contenu::Entites).Liberer();
    EffacerBoiteCollage();
    RafraichirVues(false);
}

void TMainFenetre::CollerPressePapier(CPoint3D origine) {
    if (!PressePapier || !m_Projet) return;
    // A copy of the clipboard is pasted, so that it can be pasted again.
    CGroupeLibre copie = Copie(*PressePapier);
    copie->Placer(origine);
    // An entity the project refuses is deleted by it; the others are pasted all the same.
    m_Projet->IntegrerCopieGroupe(copie);
}

// --- Imported group

void TMainFenetre::IntegrerGroupeImporte() {
    CGroupeLibre groupe = Reprendre(GroupeImporte, CGroupeLibre::Contenu::Tout);
    // Without a project the group is dropped here with all it holds. An entity the project
    // refuses is deleted by it; the rest of the group is the project's all the same.
    if (m_Projet && groupe) m_Projet->IntegrerGroupeImporte(std::move(groupe));
}

void TMainFenetre::AbandonnerGroupeImporte() {
    // The group goes with everything it brought: properties, source types, volumes, entities.
    Reprendre(GroupeImporte, CGroupeLibre::Contenu::Tout).Liberer();
}
