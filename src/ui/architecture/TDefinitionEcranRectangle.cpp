/*
 * Lets the user define or edit one rectangular screen from three corner points. The face types,
 * transmission and diffraction choices live in work lists that FormShow loads from an existing
 * screen and that the nested windows alter; they reach the project only when Valider builds a
 * fresh screen object and copies them onto it. Both nested-window buttons therefore run
 * Valider(false) first, so that a stored screen exists, and the choices made there wait for the
 * next build. A snapshot of the project's modified state, taken in FormShow and dropped as soon as
 * a nested window changes the model, decides what abandoning restores.
 */
#include "ui/architecture/TDefinitionEcranRectangle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <string>
#include <vector>

#include "core/CLangue.h"
#include "core/KitControles.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "ui/architecture/TDefinitionReseauEcransSurfaces.h"
#include "ui/architecture/TSelectionAreteEcran.h"

namespace {

// The sketch of the form: the rectangle in perspective with its three points and an arrow on the
// side of the front face.
QPixmap DessinEcranRectangle() {
    QPixmap image(170, 130);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The fourth corner closes the parallelogram: (130, 95) + (0, -80) gives (130, 15). The
    // polygon then runs 1, 2, 4, 3, as the order 1, 2, 3, 4 would cross its own sides.
    const QPointF p1(30, 110), p2(130, 95), p3(30, 30), p4 = p2 + (p3 - p1);
    p.setPen(QPen(Qt::black, 1.5));
    p.drawPolygon(QPolygonF{p1, p2, p4, p3});
    p.drawText(p1 + QPointF(-14, 14), QStringLiteral("1"));
    p.drawText(p2 + QPointF(4, 14), QStringLiteral("2"));
    p.drawText(p3 + QPointF(-14, 0), QStringLiteral("3"));
    // The front face's normal, from the middle of the rectangle towards the viewer.
    const QPointF milieu = (p1 + p4) / 2, pointe = milieu + QPointF(-12, 26);
    // With these corners the middle is (80, 62.5) and the tip (68, 88.5), lower on the picture
    // because pixel y grows downwards. The two short strokes from the tip form the arrowhead.
    p.setPen(QPen(Qt::darkBlue, 1.5));
    p.drawLine(milieu, pointe);
    p.drawLine(pointe, pointe + QPointF(1, -9));
    p.drawLine(pointe, pointe + QPointF(8, -5));
    return image;
}

}  // namespace

TDefinitionEcranRectangle::TDefinitionEcranRectangle(CHoteEdition& hote, QWidget* proprietaire)
    : TDialogueEcran(hote, proprietaire, TYPE_PLAN_ECRAN_RECTANGULAIRE, 3) {
    setObjectName(QStringLiteral("DefinitionEcranRectangle"));
    setWindowTitle(QStringLiteral("Définition d'un rectangle"));
    SetHelpContext(kAideDefinitionEcranRectangle);
    Image1->setPixmap(DessinEcranRectangle());
    ButtonAretesDiffractantes = CreerBouton(this, "ButtonAretesDiffractantes", "Arêtes diffractantes");
    LigneOptions()->insertWidget(2, ButtonAretesDiffractantes);
    connect(ButtonTypeDePlan, &QPushButton::clicked, this, [this] { ButtonTypeDePlanClick(); });
    connect(ButtonAretesDiffractantes, &QPushButton::clicked, this, [this] { ButtonAretesDiffractantesClick(); });

    // Two faces: front (0) and back (1). Both may transmit, since a screen stands on no room plane.
    m_ProprietesAcoustiques.assign(2, nullptr);
    // FormShow, AffecterTypes and Inchange index these lists by face 0 and 1 without a size check,
    // so the two entries must exist from here on.
    m_ProprietesOptiques.assign(2, nullptr);
    m_TransmissionPossible.assign(2, true);
    m_TransmissionActive.assign(2, false);
}

TDefinitionEcranRectangle::~TDefinitionEcranRectangle() = default;

// The cast is unchecked: it relies on the screen being of the type given to the base constructor.
// A null stays null, and callers test for it.
CPlanEcranRectangulaire* TDefinitionEcranRectangle::EcranRectangle() const {
    return static_cast<CPlanEcranRectangulaire*>(Ecran());
}

// Compares the project's change count before and after the window: 41 then 42 clears Restituable.
// The flag is never set again here, so a later window that changes nothing does not undo it; only
// FormShow does. The return type is deduced, so this definition must stay above its callers.
template <class F>
auto TDefinitionEcranRectangle::SurveillerModifications(F&& fenetre) {
    const CProjet* projet = Projet();
    const uint64_t avant = projet ? projet->GetNombreModifications() : 0;
    auto resultat = fenetre();
    if (projet && projet->GetNombreModifications() != avant) m_EtatSauve.Restituable = false;
    return resultat;
}

void TDefinitionEcranRectangle::FormShow() {
    SetHelpContext(kAideDefinitionEcranRectangle);
    CProjet* projet = Projet();
    ButtonAretesDiffractantes->setVisible(projet && projet->GetDomaine() == DOMAINE_ACOUSTIQUE);
    // Cleared before the early return below, so that a new screen leaves Restituable false and
    // abandoning it restores no project state.
    m_EtatSauve = {};
    auto* ecran = static_cast<CPlanEcranRectangulaire*>(PreparerAffichage());
    if (!ecran) {
        m_ProprietesAcoustiques.assign(2, nullptr);
        m_ProprietesOptiques.assign(2, nullptr);
        m_Diffraction = false;
        m_Aretes = {false, false, false, false};
        return;
    }
    // Read before any build of this session can touch the project. The values follow the field
    // order of SEtatProjet.
    m_EtatSauve = {true, projet->EstModifie(), projet->GetDateModeleAcoustique(), projet->GetDateModeleEclairage()};
    for (int face = 0; face < 2; ++face) {
        m_ProprietesAcoustiques[face] = ecran->GetProprieteAcoustique(face);
        m_ProprietesOptiques[face] = ecran->GetProprieteEclairage(face);
        m_TransmissionPossible[face] = true;
        m_TransmissionActive[face] = ecran->GetTransmissionFace(face);
    }
    m_Diffraction = ecran->GetDiffraction();
    for (int i = 0; i < 4; ++i) m_Aretes[i] = ecran->GetAreteDiffractante(i);
}

int TDefinitionEcranRectangle::VerifierSaisie() { return VerifierPoints("MSG_ERR_104", "MSG_ERR_105", RegleRectangle); }

// Copies both domains, whichever is current: the screen is a new object, and whatever is not
// copied would be lost with the old one. A null entry leaves that face without a type.
void TDefinitionEcranRectangle::AffecterTypes(CPlanEcranRectangulaire& ecran) const {
    for (int face = 0; face < 2; ++face) {
        ecran.SetProprieteAcoustique(m_ProprietesAcoustiques[face], face);
        ecran.SetProprieteEclairage(m_ProprietesOptiques[face], face);
        ecran.SetTransmissionFace(face, m_TransmissionActive[face]);
    }
}

// Kept apart from AffecterTypes because a rebuild without types still carries the diffraction
// flags.
void TDefinitionEcranRectangle::AffecterDiffraction(CPlanEcranRectangulaire& ecran) const {
    ecran.SetDiffraction(m_Diffraction);
    for (int i = 0; i < 4; ++i) ecran.SetAreteDiffractante(i, m_Aretes[i]);
}

int TDefinitionEcranRectangle::Valider(bool avecTypes) {
    if (VerifierSaisie() != 1) return -1;
    CProjet* projet = Projet();
    if (!projet) return -1;
    if (avecTypes && !TypesComplets(*projet)) {
        Erreur("MSG_ERR_097");
        return -1;
    }
    // A screen already at the edit index is replaced, not added a second time.
    if (const CPlanEcranRectangulaire* ecran = EcranRectangle()) return ValiderExistant(avecTypes, *projet, *ecran);
    return ValiderNouveau();
}

int TDefinitionEcranRectangle::ValiderNouveau() {
    auto ecran = std::make_unique<CPlanEcranRectangulaire>(m_Points[0], m_Points[1], m_Points[2]);
    ecran->SetExterieur(m_Exterieur);
    if (!CoteAdmis(*ecran, "MSG_ERR_098")) return -1;
    if (!ecran->EstCalculable()) {
        Erreur("MSG_ERR_099");
        return -1;
    }
    // The types go with the new screen whatever the domain, empty ones included.
    AffecterTypes(*ecran);
    // Everything must be set before the move on the next line, which empties this pointer.
    AffecterDiffraction(*ecran);
    return AjouterNouvelEcran(std::move(ecran));
}

// Only the current domain counts: in lighting, a changed transmission or edge flag still gives
// true. Properties are compared by pointer, so one edited in place counts as the same.
bool TDefinitionEcranRectangle::Inchange(const CProjet& projet, const CPlanEcranRectangulaire& ecran) const {
    if (!MemesPoints(ecran)) return false;
    if (projet.GetDomaine() != DOMAINE_ACOUSTIQUE) {
        for (int face = 0; face < 2; ++face)
            if (ecran.GetProprieteEclairage(face) != m_ProprietesOptiques[face]) return false;
        return true;
    }
    for (int face = 0; face < 2; ++face)
        if (ecran.GetProprieteAcoustique(face) != m_ProprietesAcoustiques[face] ||
            ecran.GetTransmissionFace(face) != m_TransmissionActive[face])
            return false;
    if (ecran.GetDiffraction() != m_Diffraction) return false;
    for (int i = 0; i < 4; ++i)
        if (ecran.GetAreteDiffractante(i) != m_Aretes[i]) return false;
    return true;
}

int TDefinitionEcranRectangle::ValiderExistant(bool avecTypes, const CProjet& projet,
                                               const CPlanEcranRectangulaire& ancien) {
    // An unchanged screen is a success without a rebuild: the stored object stays, with its types,
    // even when avecTypes is false.
    if (Inchange(projet, ancien)) return 1;
    auto ecran = std::make_unique<CPlanEcranRectangulaire>(m_Points[0], m_Points[1], m_Points[2]);
    // The screen keeps its side of the building: the dialog's own flag serves new screens only.
    ecran->SetExterieur(ancien.EstExterieur());
    if (!CoteAdmis(*ecran, "MSG_ERR_100")) return -1;
    if (!ecran->EstCalculable()) {
        Erreur("MSG_ERR_101");
        return -1;
    }
    AffecterDiffraction(*ecran);
    // Refusing returns 2, neither success nor a reported fault; the candidate is destroyed and the
    // project keeps its present screen.
    if (avecTypes && m_Sauvegarde && !Question("MSG_QUES_008")) return 2;
    // Without types the screen carries none until OK rebuilds it with them.
    if (avecTypes) AffecterTypes(*ecran);
    return RemplacerEcran(std::move(ecran), avecTypes);
}

void TDefinitionEcranRectangle::ButtonTypeDePlanClick() {
    if (Valider(false) != 1) {
        SetModalResult(mrNone);
        return;
    }
    // Looked up only after Valider, which may have replaced the object. It is looked up again
    // after the nested window for the same reason.
    CPlanEcranRectangulaire* ecran = EcranRectangle();
    if (!ecran) return;
    const std::string nom = ecran->GetNom() + " : ";
    const std::vector<std::string> lignes = {nom + Texte("LIB_FaceAvant"), nom + Texte("LIB_FaceArriere")};
    // On OK the window gives back the types and the transmission of both faces.
    SurveillerModifications([&] { return ChoixTypesDePlans(lignes, ButtonOK); });
    // The plane-type window may have highlighted the faces.
    if (CPlanEcranRectangulaire* encore = EcranRectangle()) {
        encore->Deselectionner(0);
        encore->Deselectionner(1);
    }
    RafraichirVues();
}

// The picker works on copies, so leaving it without OK keeps the dialog's flags. A frequency it
// stored in the project still clears Restituable, since the change count is compared before the
// result is tested.
void TDefinitionEcranRectangle::ButtonAretesDiffractantesClick() {
    if (Valider(false) != 1) {
        SetModalResult(mrNone);
        return;
    }
    TSelectionAreteEcran aretes(m_Hote, this);
    aretes.SetIndiceEntite(m_Indice);
    aretes.SetDiffraction(m_Diffraction);
    for (int i = 0; i < 4; ++i) aretes.SetAreteDiffractante(i, m_Aretes[i]);
    // The picker stores the project's diffracting frequency itself.
    if (SurveillerModifications([&] { return Services().MontrerModal(aretes); }) != mrOk) return;
    // The flags reach the screen at the next build.
    m_Diffraction = aretes.GetDiffraction();
    for (int i = 0; i < 4; ++i) m_Aretes[i] = aretes.GetAreteDiffractante(i);
}

// Each copy is a separate object built from its own three corners, in the order of m_Points. It
// takes the dialog's current choices, not those of the stored screen.
void TDefinitionEcranRectangle::CreerReseau() {
    CopierEnReseau([this](const std::vector<CPoint3D>& p) {
        auto copie = std::make_unique<CPlanEcranRectangulaire>(p[0], p[1], p[2]);
        AffecterTypes(*copie);
        AffecterDiffraction(*copie);
        return copie;
    });
}

// With Restituable true, a project that was unmodified at opening becomes unmodified again, with
// its two model stamps; otherwise the flag and stamps are left alone.
bool TDefinitionEcranRectangle::ConfirmerAbandon() {
    return ConfirmerAbandonEcran([this](CPlanEcran&) {
        CProjet* projet = Projet();
        if (projet && m_EtatSauve.Restituable)
            projet->RestaurerEtatModifie(m_EtatSauve.Modifie, m_EtatSauve.DateAcoustique, m_EtatSauve.DateEclairage);
    });
}
