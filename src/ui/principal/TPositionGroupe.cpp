/*
 * Asks for an origin, three rotations and three scale factors, tries them on a copy of a group,
 * and then places the group or pastes the clipboard. The group has to be set before the window
 * shows, because FormShow fills the fields from it. On OK, Valider reads the fields into m_Valeurs
 * and ButtonOKClick works from that array alone. The dialog borrows the group and never frees it;
 * comparing its pointer with the host's clipboard decides between a paste and a move in place.
 */
#include "ui/principal/TPositionGroupe.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/DessinCAO.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/groupes/Degenerescence.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "ui/commun/OutilsFenetre.h"

namespace {

// Two scale factors are the same within this relative tolerance.
constexpr double kToleranceEchelle = 1e-5;

// The window's illustration: a box on the three axes, turned about Z, with the arrow of the turn.
QPixmap IllustrationPlacement() {
    constexpr int kTaille = 112;
    QPixmap image(kTaille, kTaille);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF o(34, 80);
    // Pixmap y grows downwards, so the negative y of ey and ez makes those axes rise on screen.
    const QPointF ex(62, 0), ey(38, -26), ez(0, -62);   // the axes in a cavalier projection
    const auto axe = [&](QPointF bout, const char* nom, QColor couleur) {
        p.setPen(QPen(couleur, 2));
        p.drawLine(o, o + bout);
        // The head is built from the unit vector u and its normal n, so it has the same size on
        // every axis. For ex, the tip is (96, 80), the base corners are (88, 84) and (88, 76), and
        // the letter starts at (98, 84).
        const QPointF u = bout / std::hypot(bout.x(), bout.y());
        const QPointF n(-u.y(), u.x());
        QPainterPath fleche;
        fleche.moveTo(o + bout);
        fleche.lineTo(o + bout - 8 * u + 4 * n);
        fleche.lineTo(o + bout - 8 * u - 4 * n);
        fleche.closeSubpath();
        p.fillPath(fleche, couleur);
        p.drawText(o + bout + 6 * u + QPointF(-4, 4), QString::fromLatin1(nom));
    };
    // The group's box, its first corner on the origin.
    const double a = 0.4, b = 0.35, c = 0.4;
    // Corners 0 to 3 go round the base and corner i + 4 stands above corner i; the faces below
    // rely on this numbering.
    const QPointF coins[8] = {o, o + a * ex, o + a * ex + b * ey, o + b * ey,
                              o + c * ez, o + a * ex + c * ez, o + a * ex + b * ey + c * ez, o + b * ey + c * ez};
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(200, 215, 235));
    // Only the front, right and top faces are drawn, the three that this projection shows.
    p.drawPolygon(QPolygonF({coins[0], coins[1], coins[5], coins[4]}));
    p.drawPolygon(QPolygonF({coins[1], coins[2], coins[6], coins[5]}));
    p.drawPolygon(QPolygonF({coins[4], coins[5], coins[6], coins[7]}));
    // The axes come after the filled faces, which would otherwise cover the parts running along
    // the box.
    axe(ex, "X", QColor(180, 30, 30));
    axe(ey, "Y", QColor(30, 130, 30));
    axe(ez, "Z", QColor(30, 60, 180));
    // The turn about Z.
    p.setPen(QPen(QColor(30, 60, 180), 1.5));
    p.setBrush(Qt::NoBrush);
    // The ellipse is centred on the Z axis between y = 22 and y = 32, just under the tip at y =
    // 18. Qt counts arc angles in sixteenths of a degree, so the arc starts at 200 degrees and
    // spans 250, leaving a gap of 110.
    const QRectF ellipse(o.x() - 14, o.y() - 58, 28, 10);
    p.drawArc(ellipse, 200 * 16, 250 * 16);
    return image;
}

}  // namespace

// The host is kept by reference and must outlive the dialog. The controls are created first, since
// the pairing loop and Disposer both use their pointers.
TPositionGroupe::TPositionGroupe(CHoteEdition& hote, QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Hote(hote) {
    setObjectName("PlacementGroupe");
    setWindowTitle(QStringLiteral("Position groupe"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);   // the system menu only
    SetHelpContext(kAidePositionGroupe);

    LabelNomDuGroupe = CreerLabel(this, "LabelNomDuGroupe", "Nom du groupe :");
    EditGroupe = CreerEdit(this, "EditGroupe");
    EditGroupe->setReadOnly(true);
    LabelPositionOrigine = CreerLabel(this, "LabelPositionOrigine", "Position origine");
    LabelXGrp = CreerLabel(this, "LabelXGrp", "X :");
    LabelYGrp = CreerLabel(this, "LabelYGrp", "Y :");
    LabelZGrp = CreerLabel(this, "LabelZGrp", "Z :");
    EditX = CreerEdit(this, "EditX");
    EditY = CreerEdit(this, "EditY");
    EditZ = CreerEdit(this, "EditZ");
    LabelRotationEnDegres = CreerLabel(this, "LabelRotationEnDegres", "Rotation en degrés");
    LabelRxGrp = CreerLabel(this, "LabelRxGrp", "Rx :");
    LabelRyGrp = CreerLabel(this, "LabelRyGrp", "Ry :");
    LabelRzGrp = CreerLabel(this, "LabelRzGrp", "Rz :");
    EditRX = CreerEdit(this, "EditRX");
    EditRY = CreerEdit(this, "EditRY");
    EditRZ = CreerEdit(this, "EditRZ");
    LabelFacteurEchelle = CreerLabel(this, "LabelFacteurEchelle", "Facteur d'échelle");
    LabelFacteurX = CreerLabel(this, "LabelFacteurX", "Facteur X :");
    LabelFacteurY = CreerLabel(this, "LabelFacteurY", "Facteur Y :");
    LabelFacteurZ = CreerLabel(this, "LabelFacteurZ", "Facteur Z :");
    EditFX = CreerEdit(this, "EditFX");
    EditFY = CreerEdit(this, "EditFY");
    EditFZ = CreerEdit(this, "EditFZ");
    Image1 = CreerImage(this, "Image1", IllustrationPlacement());
    Bevel1 = CreerBevel(this, "Bevel1");
    Bevel2 = CreerBevel(this, "Bevel2");

    const SBarreBoutons barre = CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler},
                                                  {.ok = [this] { ButtonOKClick(); }, .appliquer = {}});
    ButtonOK = barre.OK;
    ButtonOK->setDefault(true);
    ButtonAnnuler = barre.Annuler;

    // Both arrays must keep the same order, because label i becomes the buddy of edit i.
    QLabel* labels[] = {LabelXGrp, LabelYGrp, LabelZGrp, LabelRxGrp, LabelRyGrp, LabelRzGrp,
                              LabelFacteurX, LabelFacteurY, LabelFacteurZ};
    QLineEdit* edits[] = {EditX, EditY, EditZ, EditRX, EditRY, EditRZ, EditFX, EditFY, EditFZ};
    for (int i = 0; i < 9; ++i) {
        labels[i]->setBuddy(edits[i]);
        SaisieReelle(edits[i]);
    }
    LabelNomDuGroupe->setBuddy(EditGroupe);

    Disposer(barre.Ligne);
}

// Installs the layouts on the window; every control has to exist by then.
void TPositionGroupe::Disposer(QHBoxLayout* boutons) {
    // The name on top; then the origin, the rotations and the factors side by side, each a title
    // over three label and edit rows; the illustration on the right; OK and Annuler at the bottom.
    auto* nom = new QHBoxLayout;
    nom->addWidget(LabelNomDuGroupe);
    nom->addWidget(EditGroupe, 1);

    auto* grille = new QGridLayout;
    grille->setHorizontalSpacing(6);
    const struct {
        QLabel* titre;
        QLabel* labels[3];
        QLineEdit* edits[3];
    } colonnes[] = {
        {LabelPositionOrigine, {LabelXGrp, LabelYGrp, LabelZGrp}, {EditX, EditY, EditZ}},
        {LabelRotationEnDegres, {LabelRxGrp, LabelRyGrp, LabelRzGrp}, {EditRX, EditRY, EditRZ}},
        {LabelFacteurEchelle, {LabelFacteurX, LabelFacteurY, LabelFacteurZ}, {EditFX, EditFY, EditFZ}},
    };
    // The width is measured on a sample number in the field's own font, plus 12 pixels, so it
    // follows the font in use.
    const int largeurEdit = EditX->fontMetrics().horizontalAdvance(QStringLiteral("-00000,000")) + 12;
    for (int c = 0; c < 3; ++c) {
        // Each block takes a label column, an edit column and a gutter: block 1 uses columns 3 and
        // 4, with column 5 as its gutter. The last block has none.
        const int colonne = 3 * c;
        grille->addWidget(colonnes[c].titre, 0, colonne, 1, 2);
        for (int r = 0; r < 3; ++r) {
            grille->addWidget(colonnes[c].labels[r], r + 1, colonne, Qt::AlignRight);
            colonnes[c].edits[r]->setMinimumWidth(largeurEdit);
            grille->addWidget(colonnes[c].edits[r], r + 1, colonne + 1);
        }
        if (c < 2) grille->setColumnMinimumWidth(colonne + 2, 14);   // a gutter between the blocks
    }

    auto* milieu = new QHBoxLayout;
    milieu->addLayout(grille, 1);
    milieu->addSpacing(8);
    milieu->addWidget(Image1, 0, Qt::AlignVCenter);

    auto* colonne = new QVBoxLayout(this);
    colonne->addLayout(nom);
    colonne->addWidget(Bevel1);
    colonne->addLayout(milieu);
    colonne->addWidget(Bevel2);
    colonne->addLayout(boutons);
    colonne->setSizeConstraint(QLayout::SetFixedSize);   // a fixed border
}

// Fills the fields from the group. Without a group, the origin shown is that of a default
// CPoint3D.
void TPositionGroupe::FormShow() {
    // A paste proposes the corner of the paste box, where the user left it in the views.
    CPoint3D origine;
    // The clipboard test comes first because the clipboard is a group too, and would otherwise
    // show its own name and origin.
    if (Groupe && Groupe == m_Hote.GetPressePapier()) {
        EditGroupe->setText(VersQ(Texte("LIB_EntitesCopieesCoupees")));
        const CadPoint3D coin = CoinBoiteCollage();
        origine = CPoint3D(coin.x, coin.y, coin.z);
    } else if (Groupe) {
        EditGroupe->setText(VersQ(Groupe->GetNomGroupe()));
        origine = Groupe->GetOrigine();
    }
    EditX->setText(VersQ(FloatToStr(origine.x)));
    EditY->setText(VersQ(FloatToStr(origine.y)));
    EditZ->setText(VersQ(FloatToStr(origine.z)));
    // Rotations and factors restart at 0 and 1, whatever the group already holds.
    for (QLineEdit* rotation : {EditRX, EditRY, EditRZ}) rotation->setText(QStringLiteral("0"));
    for (QLineEdit* facteur : {EditFX, EditFY, EditFZ}) facteur->setText(QStringLiteral("1"));
}

// Returns 1 when all nine values are usable, otherwise -1. m_Valeurs holds the origin in 0 to 2,
// the rotations in 3 to 5 and the factors in 6 to 8. Reading stops at the first field that fails,
// so later entries keep their former values.
int TPositionGroupe::Valider() {
    const struct {
        QLineEdit* edit;
        const char* cle;
    } champs[] = {
        {EditX, "MSG_ERR_436"},  {EditY, "MSG_ERR_437"},  {EditZ, "MSG_ERR_438"},
        {EditRX, "MSG_ERR_439"}, {EditRY, "MSG_ERR_440"}, {EditRZ, "MSG_ERR_441"},
        {EditFX, "MSG_ERR_442"}, {EditFY, "MSG_ERR_443"}, {EditFZ, "MSG_ERR_444"},
    };
    for (int i = 0; i < 9; ++i)
        if (!LireReelSaisi(champs[i].edit, m_Valeurs[i], champs[i].cle)) return -1;
    // A negative factor would mirror the group. A factor of 0 passes here: the trial copy then
    // refuses whatever it would flatten into something the file cannot keep.
    if (m_Valeurs[6] < 0 || m_Valeurs[7] < 0 || m_Valeurs[8] < 0) {
        Message(Texte("MSG_ERR_445"));
        return -1;
    }
    return 1;
}

// Each refusal sets mrNone so that the window stays open for correction; a success leaves the
// modal result alone.
void TPositionGroupe::ButtonOKClick() {
    if (!Groupe || Valider() != 1) {
        SetModalResult(mrNone);
        return;
    }
    const double* v = m_Valeurs;

    // Included surfaces, profiles and circular screens only take a uniform scale.
    const bool uniforme = EgaliteReels(v[6], v[7], kToleranceEchelle) && EgaliteReels(v[6], v[8], kToleranceEchelle);
    if (!uniforme) {
        // The refusal functions return a message key, empty when they accept; the pointer is
        // dereferenced, so it must not be null.
        if (const char* refus = RefusEchelleNonUniforme(*Groupe); *refus) {
            Message(Texte(refus));
            SetModalResult(mrNone);
            return;
        }
    }

    // The transformation is written on the group, then tried on a copy that belongs to no
    // project: the group itself moves only once the copy stands where it may.
    CSablier sablier;
    const CPoint3D origine(v[0], v[1], v[2]);
    // Rotations and factors must be written before cloning, since the copy takes them from the
    // group and Placer receives only the origin.
    Groupe->SetRotations(v[3], v[4], v[5]);
    Groupe->SetFacteursEchelle(v[6], v[7], v[8]);
    // Cloner's result is released, cast to the group type and owned again by essai, which frees
    // the copied entities when dropped.
    CGroupeLibre essai(std::unique_ptr<CGroupeDissociable>(static_cast<CGroupeDissociable*>(Groupe->Cloner().release())),
                       CGroupeLibre::Contenu::Entites);
    essai->Placer(origine);
    if (const char* refus = RefusPlacement(*essai); *refus) {
        // The trial copy is freed and the wait cursor stopped before the message, instead of
        // lasting until the function returns.
        essai.Liberer();
        sablier.Arreter();
        Message(Texte(refus));
        SetModalResult(mrNone);
        return;
    }

    // CollerPressePapier copies the clipboard group, with the rotations and factors just written,
    // and places that copy, so the clipboard can be pasted again. Any other group is moved itself.
    if (Groupe == m_Hote.GetPressePapier()) m_Hote.CollerPressePapier(origine);
    else Groupe->Placer(origine);
}

// Runs the dialog on the clipboard group, or returns mrCancel without opening it when the
// clipboard is empty. The host must keep that group alive while the dialog runs, as only its
// pointer is passed.
int TPositionGroupe::PlacerPressePapier(CHoteEdition& hote, QWidget* vue) {
    if (!hote.GetPressePapier()) return mrCancel;
    TPositionGroupe dialogue(hote, vue);
    dialogue.SetGroupe(hote.GetPressePapier());
    return Services().MontrerModal(dialogue);
}
