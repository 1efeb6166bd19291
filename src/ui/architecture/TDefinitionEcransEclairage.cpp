/*
 * Runs the four lighting-screen dialogs through one flow: each concrete class passes its base a
 * constant table row giving the point and face counts, the builder, the point rule and the message
 * keys. FormShow copies the edited screen's optical types into m_ProprietesOptiques, and Valider
 * checks the points, builds a new screen from them and either adds it or puts it in the old one's
 * place. The plane-type button first runs Valider without types, so that a stored screen exists
 * before its faces are typed. When the host holds results in memory, Valider succeeds at once and
 * stores nothing.
 */
#include "ui/architecture/TDefinitionEcransEclairage.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <string>

#include "core/CLangue.h"
#include "model/geometrie/CPlanEcranCirculaire.h"
#include "model/geometrie/CPlanEcranCylindrique.h"
#include "model/geometrie/CPlanEcranTrapezoidal.h"
#include "model/geometrie/CPlanEcranTriangulaire.h"
#include "model/projet/CProjet.h"
#include "results/CHoteEdition.h"

namespace {

// Serves the shapes built from three points. The indices are not checked, so the list must hold at
// least three points, which is why the rows using it set NbPoints to 3. Each instantiation matches
// the function pointer type of Construire.
template <class T>
std::unique_ptr<CPlanEcran> Construire3(const std::vector<CPoint3D>& p) {
    return std::make_unique<T>(p[0], p[1], p[2]);
}
// Needs four points in the order of the sketch: 1 and 2 on the lower side, then 3 above 1 and 4
// above 2.
std::unique_ptr<CPlanEcran> ConstruireTrapeze(const std::vector<CPoint3D>& p) {
    return std::make_unique<CPlanEcranTrapezoidal>(p[0], p[1], p[2], p[3]);
}

// The only row with TypesPartout false, so an acoustic project neither requires nor offers optical
// types for it. Its null keys for a screen that does not count make both validation paths skip
// EstCalculable.
const SFormeEcran kCylindre = {
    .Nom = "DefinitionEcranCylindre", .Titre = "Définition d'un cylindre", .Aide = 311,
    .Type = TYPE_PLAN_ECRAN_CYLINDRIQUE, .NbPoints = 3, .NbFaces = 1, .TypesPartout = false,
    .Construire = Construire3<CPlanEcranCylindrique>, .Regle = RegleCylindre,
    .CleConversion = "MSG_ERR_094", .CleConfondus = "MSG_ERR_095", .CleTypeManquant = "MSG_ERR_091",
    .CleNouveauHorsBatiment = "MSG_ERR_092", .CleNouveauNonCalculable = nullptr,
    .CleModifieHorsBatiment = "MSG_ERR_093", .CleModifieNonCalculable = nullptr,
    .DeselectionnerSiResultats = false};
const SFormeEcran kCercle = {
    .Nom = "DefinitionEcranCercle", .Titre = "Définition d'un cercle", .Aide = 310,
    .Type = TYPE_PLAN_ECRAN_CIRCULAIRE, .NbPoints = 3, .NbFaces = 2, .TypesPartout = true,
    .Construire = Construire3<CPlanEcranCirculaire>, .Regle = RegleCercle,
    .CleConversion = "MSG_ERR_088", .CleConfondus = "MSG_ERR_089", .CleTypeManquant = "MSG_ERR_081",
    .CleNouveauHorsBatiment = "MSG_ERR_082", .CleNouveauNonCalculable = "MSG_ERR_083",
    .CleModifieHorsBatiment = "MSG_ERR_084", .CleModifieNonCalculable = "MSG_ERR_085",
    .DeselectionnerSiResultats = false};
const SFormeEcran kTrapeze = {
    .Nom = "DefinitionEcranTrapeze", .Titre = "Définition d'un trapéze", .Aide = 308,
    .Type = TYPE_PLAN_ECRAN_TRAPEZOIDAL, .NbPoints = 4, .NbFaces = 2, .TypesPartout = true,
    .Construire = ConstruireTrapeze, .Regle = RegleTrapeze,
    .CleConversion = "MSG_ERR_114", .CleConfondus = "MSG_ERR_115", .CleTypeManquant = "MSG_ERR_107",
    .CleNouveauHorsBatiment = "MSG_ERR_108", .CleNouveauNonCalculable = "MSG_ERR_109",
    .CleModifieHorsBatiment = "MSG_ERR_110", .CleModifieNonCalculable = "MSG_ERR_111",
    .DeselectionnerSiResultats = true};
const SFormeEcran kTriangle = {
    .Nom = "DefinitionEcranTriangle", .Titre = "Définition d'un triangle", .Aide = 309,
    .Type = TYPE_PLAN_ECRAN_TRIANGULAIRE, .NbPoints = 3, .NbFaces = 2, .TypesPartout = true,
    .Construire = Construire3<CPlanEcranTriangulaire>, .Regle = RegleTriangle,
    .CleConversion = "MSG_ERR_124", .CleConfondus = "MSG_ERR_125", .CleTypeManquant = "MSG_ERR_117",
    .CleNouveauHorsBatiment = "MSG_ERR_118", .CleNouveauNonCalculable = "MSG_ERR_119",
    .CleModifieHorsBatiment = "MSG_ERR_120", .CleModifieNonCalculable = "MSG_ERR_121",
    .DeselectionnerSiResultats = true};

// The sketch of the shape with its numbered points, and the front face's side.
QPixmap Dessin(TypeEntite type) {
    QPixmap image(170, 130);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    // Marks a point with a dot of radius 2 and writes its number beside it. The offset leads from
    // the dot to the start of the text's baseline, and a positive y goes down, as in all pixel
    // coordinates here.
    auto numero = [&p](QPointF point, const char* texte, QPointF decalage) {
        p.drawEllipse(point, 2, 2);
        p.drawText(point + decalage, QString::fromLatin1(texte));
    };
    switch (type) {
    case TYPE_PLAN_ECRAN_CYLINDRIQUE: {
        const QRectF bas(45, 95, 80, 24), haut(45, 15, 80, 24);
        p.drawEllipse(haut);
        // Qt gives arc angles in sixteenths of a degree, counterclockwise from three o'clock.
        // Starting at 180 * 16 and spanning 180 * 16 draws the lower half of the base, its visible
        // front edge; the dashed arc from 0 is the hidden back half.
        p.drawArc(bas, 180 * 16, 180 * 16);
        p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
        p.drawArc(bas, 0, 180 * 16);
        p.setPen(QPen(Qt::black, 1.5));
        // The sides join the two ellipses at the height of their centres: 15 + 24 / 2 = 27 at the
        // top and 95 + 24 / 2 = 107 at the bottom.
        p.drawLine(QPointF(45, 27), QPointF(45, 107));
        p.drawLine(QPointF(125, 27), QPointF(125, 107));
        numero(bas.center(), "1", {-4, -6});
        numero(QPointF(125, 107), "2", {6, 4});
        numero(haut.center(), "3", {-4, -6});
        break;
    }
    case TYPE_PLAN_ECRAN_CIRCULAIRE: {
        const QPointF centre(85, 65);
        p.drawEllipse(centre, 50, 50);
        numero(centre, "1", {-12, 14});
        numero(centre + QPointF(50, 0), "2", {-12, -4});
        numero(centre + QPointF(0, -50), "3", {6, 14});
        break;
    }
    case TYPE_PLAN_ECRAN_TRAPEZOIDAL: {
        const QPointF p1(20, 110), p2(150, 110), p3(55, 25), p4(120, 25);
        // Points 3 and 4 both run from left to right, like 1 and 2, so the outline must take 4
        // before 3. In numeric order two sides would cross.
        p.drawPolygon(QPolygonF{p1, p2, p4, p3});
        numero(p1, "1", {-12, 4});
        numero(p2, "2", {6, 4});
        numero(p3, "3", {-12, 4});
        numero(p4, "4", {6, 4});
        break;
    }
    // Draws the triangle, and would also serve a type that has no case of its own.
    default: {
        const QPointF p1(25, 110), p2(145, 110), p3(70, 20);
        p.drawPolygon(QPolygonF{p1, p2, p3});
        numero(p1, "1", {-12, 4});
        numero(p2, "2", {6, 4});
        numero(p3, "3", {6, 4});
        break;
    }
    }
    return image;
}

}  // namespace

// m_Forme keeps a reference to the row, so the row must outlive the dialog; the rows used here are
// constants at namespace scope.
TDialogueEcranEclairage::TDialogueEcranEclairage(CHoteEdition& hote, QWidget* proprietaire, const SFormeEcran& forme)
    : TDialogueEcran(hote, proprietaire, forme.Type, forme.NbPoints), m_Forme(forme) {
    setObjectName(QString::fromLatin1(forme.Nom));
    setWindowTitle(QString::fromUtf8(forme.Titre));
    SetHelpContext(forme.Aide);
    Image1->setPixmap(Dessin(forme.Type));
    // The tube has one face: no front side to show.
    LabelAvant->setVisible(forme.NbFaces > 1);
    connect(ButtonTypeDePlan, &QPushButton::clicked, this, [this] { ButtonTypeDePlanClick(); });
    // One slot per face, null while no type is chosen. Valider and AffecterTypes rely on this size
    // matching NbFaces.
    m_ProprietesOptiques.assign(forme.NbFaces, nullptr);
}

TDialogueEcranEclairage::~TDialogueEcranEclairage() = default;

bool TDialogueEcranEclairage::ResultatsCharges() const { return m_Hote.ResultatsEnMemoire(); }

// For the cylinder in an acoustic project both halves are false and no type is asked for. The
// other three rows answer true whatever the domain.
bool TDialogueEcranEclairage::TypesDemandes(const CProjet& projet) const {
    return m_Forme.TypesPartout || projet.GetDomaine() != DOMAINE_ACOUSTIQUE;
}

void TDialogueEcranEclairage::FormShow() {
    CPlanEcran* ecran = PreparerAffichage();
    if (ResultatsCharges()) {
        ButtonOK->setEnabled(false);
        ButtonReseauEcrans->setEnabled(false);
    }
    // Resets the slots before reading the screen, so that types chosen during an earlier showing
    // do not pass to a new screen.
    m_ProprietesOptiques.assign(m_Forme.NbFaces, nullptr);
    if (ecran)
        for (int face = 0; face < m_Forme.NbFaces; ++face) m_ProprietesOptiques[face] = ecran->GetProprieteEclairage(face);
}

int TDialogueEcranEclairage::VerifierSaisie() {
    return VerifierPoints(m_Forme.CleConversion, m_Forme.CleConfondus, m_Forme.Regle);
}

// Empty slots are written too, so a face without a chosen type receives null.
void TDialogueEcranEclairage::AffecterTypes(CPlanEcran& ecran) const {
    for (int face = 0; face < m_Forme.NbFaces; ++face) ecran.SetProprieteEclairage(m_ProprietesOptiques[face], face);
}

// Returns -1 when an entry is refused and 2 when the user declines to change an existing screen.
// Callers must treat every value other than 1 as a stop. With avecTypes false the missing types
// are not reported, since the plane-type button calls it before they are chosen.
int TDialogueEcranEclairage::Valider(bool avecTypes) {
    // With results loaded the dialog only shows the screen.
    if (ResultatsCharges()) return 1;
    if (VerifierSaisie() != 1) return -1;
    const CProjet* projet = Projet();
    if (!projet) return -1;
    if (avecTypes && TypesDemandes(*projet)) {
        // Runs before a screen is built, for new and existing ones alike, and a single empty face
        // is enough to refuse.
        for (const CProprieteEclairage* propriete : m_ProprietesOptiques)
            if (!propriete) {
                Erreur(m_Forme.CleTypeManquant);
                return -1;
            }
    }
    if (const CPlanEcran* ancien = Ecran()) return ValiderExistant(avecTypes, *projet, *ancien);

    std::unique_ptr<CPlanEcran> ecran = m_Forme.Construire(m_Points);
    // The side goes on before CoteAdmis is called, so that the check receives a screen that
    // already knows which side of the building it is on.
    ecran->SetExterieur(m_Exterieur);
    if (!CoteAdmis(*ecran, m_Forme.CleNouveauHorsBatiment)) return -1;
    if (m_Forme.CleNouveauNonCalculable && !ecran->EstCalculable()) {
        Erreur(m_Forme.CleNouveauNonCalculable);
        return -1;
    }
    // The types go with the new screen whatever the argument, empty ones included.
    AffecterTypes(*ecran);
    return AjouterNouvelEcran(std::move(ecran));
}

// Handles a screen that already exists. The old one is only compared and read here; a change is
// made by building a complete new screen and handing it over, so a refusal at any step leaves the
// old one as it was.
int TDialogueEcranEclairage::ValiderExistant(bool avecTypes, const CProjet& projet, const CPlanEcran& ancien) {
    bool inchange = MemesPoints(ancien);
    if (TypesDemandes(projet))
        for (int face = 0; inchange && face < m_Forme.NbFaces; ++face)
            inchange = ancien.GetProprieteEclairage(face) == m_ProprietesOptiques[face];
    if (inchange) return 1;

    std::unique_ptr<CPlanEcran> ecran = m_Forme.Construire(m_Points);
    // The screen keeps its side of the building: the dialog's own flag serves new screens only.
    ecran->SetExterieur(ancien.EstExterieur());
    if (!CoteAdmis(*ecran, m_Forme.CleModifieHorsBatiment)) return -1;
    if (m_Forme.CleModifieNonCalculable && !ecran->EstCalculable()) {
        Erreur(m_Forme.CleModifieNonCalculable);
        return -1;
    }
    // Asked only when the types are being stored and m_Sauvegarde is set. Declining returns before
    // the replacement, and the screen just built is discarded with its unique_ptr.
    if (avecTypes && m_Sauvegarde && !Question("MSG_QUES_008")) return 2;
    // Without types the screen carries none until OK rebuilds it with them.
    if (avecTypes) AffecterTypes(*ecran);
    return RemplacerEcran(std::move(ecran), avecTypes);
}

// Gives one line for a one-faced shape and two otherwise, front before back, so a row with more
// than two faces would need its own branch.
std::vector<std::string> TDialogueEcranEclairage::LignesTypesDePlans() const {
    const CPlanEcran* ecran = Ecran();
    if (!ecran) return {};
    if (m_Forme.NbFaces == 1) return {ecran->GetNom() + Texte("LIB_FaceCylindre")};
    const std::string nom = ecran->GetNom() + " : ";
    return {nom + Texte("LIB_FaceAvant"), nom + Texte("LIB_FaceArriere")};
}

void TDialogueEcranEclairage::ButtonTypeDePlanClick() {
    // Only 1 lets the typing go on. Otherwise the modal result is cleared, so that the click does
    // not count as an answer closing the dialog.
    if (Valider(false) != 1) {
        SetModalResult(mrNone);
        return;
    }
    // With results loaded a new screen was not stored: there is nothing to type.
    const CProjet* projet = Projet();
    if (!Ecran() || !projet) return;
    if (TypesDemandes(*projet)) ChoixTypesDePlans(LignesTypesDePlans(), ButtonOK, FenetreTypesDePlans::Optique);
    // The plane-type window may have highlighted the faces.
    if (CPlanEcran* encore = Ecran()) {
        encore->Deselectionner(0);
        encore->Deselectionner(1);
    }
    RafraichirVues();
}

void TDialogueEcranEclairage::CreerReseau() {
    // Each copy is built by the same row function from the points it is given, and takes the types
    // currently held by the dialog. Ownership passes to the caller through the returned pointer.
    CopierEnReseau([this](const std::vector<CPoint3D>& points) {
        std::unique_ptr<CPlanEcran> copie = m_Forme.Construire(points);
        AffecterTypes(*copie);
        return copie;
    });
}

bool TDialogueEcranEclairage::ConfirmerAbandon() {
    if (ResultatsCharges()) {
        // Set by the trapezoid and triangle rows; the cylinder and circle close without touching
        // the selection or the views.
        if (m_Forme.DeselectionnerSiResultats) {
            if (CPlanEcran* ecran = Ecran()) ecran->Deselectionner(-1);
            RafraichirVues();
        }
        return true;
    }
    return ConfirmerAbandonEcran();
}

TDefinitionEcranCylindre::TDefinitionEcranCylindre(CHoteEdition& hote, QWidget* proprietaire)
    : TDialogueEcranEclairage(hote, proprietaire, kCylindre) {}
TDefinitionEcranCercle::TDefinitionEcranCercle(CHoteEdition& hote, QWidget* proprietaire)
    : TDialogueEcranEclairage(hote, proprietaire, kCercle) {}
TDefinitionEcranTrapeze::TDefinitionEcranTrapeze(CHoteEdition& hote, QWidget* proprietaire)
    : TDialogueEcranEclairage(hote, proprietaire, kTrapeze) {}
TDefinitionEcranTriangle::TDefinitionEcranTriangle(CHoteEdition& hote, QWidget* proprietaire)
    : TDialogueEcranEclairage(hote, proprietaire, kTriangle) {}
