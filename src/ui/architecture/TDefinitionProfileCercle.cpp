/*
 * Edits arc and circle wall profiles through a shared base that owns the height, the facet count,
 * the orientation box and the sketch. Each derived constructor creates its own fields and then
 * calls Disposer, which lays the window out around them. On showing, FormShow fills or empties
 * everything from the edited profile. On reading, VerifierSaisie lets the shape check its fields
 * and the height, then checks the facets; the numbers land in members, from which Construire and
 * FormeEgale work, so those two need a successful reading first.
 */
#include "ui/architecture/TDefinitionProfileCercle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/Appli.h"
#include "core/KitControles.h"
#include "model/groupes/CGroupeProfileArc.h"
#include "model/groupes/CGroupeProfileCercle.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "ui/commun/OutilsDialogue.h"

namespace {

constexpr double kRayonMin = 0.25;

// Compares each coordinate within the tolerance, so that a value slightly rounded on its way
// through an edit's text and back still counts as unchanged.
bool Egaux(const CPoint2D& a, double x, double y) {
    return EgaliteReels(a.x, x, kToleranceValeurs) && EgaliteReels(a.y, y, kToleranceValeurs);
}

// The fixed sketch of the shape: a circle with its centre and radius, or an arc from point 2 to
// the ray of point 3 around point 1.
QPixmap Croquis(bool arc) {
    QPixmap image(150, 150);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    // The arc's centre sits low and left because only the upper right part is drawn: with a radius
    // of 90 it reaches x = 120 and y = 30, inside the 150-pixel image.
    const QPointF c(arc ? 30 : 75, arc ? 120 : 75);
    if (arc) {
        // Angles are in sixteenths of a degree, counterclockwise from three o'clock: the arc opens
        // 60 degrees upwards from point 2.
        p.drawArc(QRectF(c.x() - 90, c.y() - 90, 180, 180), 0, 60 * 16);
        p.drawLine(c, c + QPointF(90, 0));
        // The factor 2.2 cancels out, leaving the offset (45, -78). Its length is about 90 and its
        // angle 60 degrees, so the ray ends where the arc does; the negative y points up.
        p.drawLine(c, c + QPointF(45 * 2.2, -78 * 2.2) / 2.2);
        p.drawText(c + QPointF(-12, 14), QStringLiteral("1"));
        p.drawText(c + QPointF(88, 14), QStringLiteral("2"));
        p.drawText(c + QPointF(44, -84), QStringLiteral("3"));
    } else {
        p.drawEllipse(c, 50, 50);
        p.drawLine(c, c + QPointF(50, 0));
        p.drawText(c + QPointF(20, -4), QStringLiteral("R"));
        p.drawText(c + QPointF(-10, 14), QStringLiteral("(x, y)"));
    }
    p.drawEllipse(c, 2, 2);
    return image;
}

}  // namespace

// Only creates the shared controls. They get their place when the derived constructor calls
// Disposer, once the shape's own fields exist.
TDialogueProfileRond::TDialogueProfileRond(CHoteEdition& hote, QWidget* proprietaire, const char* orientation)
    : TDialogueProfile(hote, proprietaire) {
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    LabelHauteur = CreerLabel(this, "LabelHauteur", "Hauteur :");
    H = Champ("H");
    LabelHauteur->setBuddy(H);
    LabelNbFacettes = CreerLabel(this, "LabelNbFacettes", "Nombre de facettes :");
    Facettes = Nommer(new QComboBox(this), "Facettes");
    // The list stops at 20 but the text can be typed freely, so the content may be anything until
    // VerifierSaisie has parsed it.
    Facettes->setEditable(true);
    for (int i = 1; i <= 20; ++i) Facettes->addItem(QString::number(i));
    LabelNbFacettes->setBuddy(Facettes);
    CheckOrientationSurface = CreerControle<QCheckBox>(this, "CheckOrientationSurface", orientation);
    Image1 = Nommer(new QLabel(this), "Image1");
    LabelXMAXI = Nommer(new QLabel(this), "LabelXMAXI");
    LabelYMAXI = Nommer(new QLabel(this), "LabelYMAXI");
}

QLineEdit* TDialogueProfileRond::Champ(const char* nom) {
    QLineEdit* champ = CreerEdit(this, nom);
    SaisieReelle(champ);
    return champ;
}

void TDialogueProfileRond::Disposer(QLayout* champs) {
    auto* autres = new QFormLayout;
    autres->addRow(LabelHauteur, H);
    autres->addRow(LabelNbFacettes, Facettes);
    auto* gauche = new QVBoxLayout;
    gauche->addLayout(champs);
    gauche->addLayout(autres);
    gauche->addWidget(CheckOrientationSurface);
    auto* image = new QVBoxLayout;
    image->addWidget(LabelYMAXI);
    image->addWidget(Image1);
    image->addWidget(LabelXMAXI, 0, Qt::AlignRight);
    // The cast finds the arc class because Disposer is called from the derived constructor's body.
    // Called from this class's own constructor, the object would not yet be an arc and the circle
    // would be drawn for both.
    Image1->setPixmap(Croquis(dynamic_cast<TDefinitionProfileArcDeCercle*>(this) != nullptr));
    auto* haut = new QHBoxLayout;
    haut->addLayout(gauche);
    haut->addLayout(image);
    TDialogueProfile::Disposer(haut);
}

void TDialogueProfileRond::FormShow() {
    SetHelpContext(AideContexte());
    const CGroupeProfile* profil = DebutShow(CheckOrientationSurface);
    // Called for a new profile as well: a null pointer tells the shape to empty its fields.
    AfficherForme(profil);
    if (!profil) {
        H->clear();
        Facettes->setCurrentText(QStringLiteral("10"));
    } else {
        H->setText(VersQ(FloatToStr(profil->GetHauteur())));
        // On an editable combo box this sets the text itself, so a count that is not in the list,
        // such as 36, still shows.
        Facettes->setCurrentText(QString::number(profil->GetNombreFacettes()));
    }
    LabelXMAXI->setText(VersQ(FloatToStrF(LongueurX, ffFixed, 6, 3)));
    LabelYMAXI->setText(VersQ(FloatToStrF(LongueurY, ffFixed, 6, 3)));
}

// The shape goes first and also reads the height, so a bad facet count is reported only once
// everything else holds. m_Facettes changes only when all checks pass.
int TDialogueProfileRond::VerifierSaisie() {
    if (!VerifierForme()) return -1;
    // The profiles divide their angle by the facet count: a whole number in their range.
    double facettes = 0;
    // The text is parsed as a real number and then required to be whole: 10 passes, 2.5 differs
    // from its truncation and 0 falls below 1. The parse comes first, so the later tests never
    // judge text that is not a number.
    if (!TryStrToFloat(DepuisQ(Facettes->currentText()), facettes) || facettes != std::trunc(facettes) ||
        facettes < 1 || facettes > CGroupeProfile::kNbFacettesMax) {
        Erreur("MSG_ERR_PROFILE_FACETTES");
        return -1;
    }
    // Nothing is lost in the cast, since the value is whole and within the range just tested.
    m_Facettes = static_cast<int>(facettes);
    return 1;
}

// Decides whether the edited profile would change at all. Facets must match exactly, while the
// height, a real number, is compared within the tolerance.
bool TDialogueProfileRond::FormeEgale(const CGroupeProfile& ancien) const {
    return FormePropreEgale(ancien) && ancien.GetNombreFacettes() == m_Facettes &&
           EgaliteReels(ancien.GetHauteur(), m_Hauteur, kToleranceValeurs);
}

// Takes ownership of the profile and returns it, so that each Construire can end with this call.
std::unique_ptr<CGroupeProfile> TDialogueProfileRond::Completer(std::unique_ptr<CGroupeProfile> profil) const {
    profil->SetHauteur(m_Hauteur);
    profil->SetNombreFacettes(m_Facettes);
    return profil;
}

// --- Arc

TDefinitionProfileArcDeCercle::TDefinitionProfileArcDeCercle(CHoteEdition& hote, QWidget* proprietaire)
    : TDialogueProfileRond(hote, proprietaire, "Surface orientée vers le point 1") {
    setObjectName(QStringLiteral("DefinitionProfileArcDeCercle"));
    setWindowTitle(QString::fromUtf8("Définition de l'architecture d'un profile en arc de cercle"));
    auto* champs = new QVBoxLayout;
    // Builds one titled box with an x and a y field. The edits come back through reference
    // parameters so that the public members get set; adding them to the box's layout makes the box
    // their parent.
    const auto groupe = [this, champs](const char* nom, const char* titre, QLineEdit*& x, QLineEdit*& y,
                                       const char* nx, const char* ny) {
        QGroupBox* boite = CreerGroupe(this, nom, titre);
        auto* ligne = new QHBoxLayout(boite);
        x = Champ(nx);
        y = Champ(ny);
        ligne->addWidget(new QLabel(QStringLiteral("x = "), boite));
        ligne->addWidget(x);
        ligne->addWidget(new QLabel(QStringLiteral("y = "), boite));
        ligne->addWidget(y);
        champs->addWidget(boite);
        return boite;
    };
    GroupBoxArc1 = groupe("GroupBoxArc1", "Premier point de l'arc", X1, Y1, "X1", "Y1");
    GroupBoxArc2 = groupe("GroupBoxArc2", "Deuxième point de l'arc", X2, Y2, "X2", "Y2");
    GroupBoxArc3 = groupe("GroupBoxArc3", "Troisième point de l'arc", X3, Y3, "X3", "Y3");
    Disposer(champs);
}

const TDialogueProfile::SClesProfile& TDefinitionProfileArcDeCercle::Cles() const {
    // Built once on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const SClesProfile cles = {"MSG_ERR_161",
                                      {"MSG_ERR_162", "MSG_ERR_163", "MSG_ERR_164"},
                                      {"MSG_ERR_165", "MSG_ERR_166", "MSG_ERR_167"},
                                      "MSG_QUES_014"};
    return cles;
}

bool TDefinitionProfileArcDeCercle::VerifierForme() {
    // Pairs each field with its message key and the member receiving its value. The checks below
    // read those members, so a failed reading must return before them.
    if (!LireChamps({{X1, "MSG_ERR_150", &m_X[0]}, {Y1, "MSG_ERR_151", &m_Y[0]}, {X2, "MSG_ERR_152", &m_X[1]},
                     {Y2, "MSG_ERR_153", &m_Y[1]}, {X3, "MSG_ERR_154", &m_X[2]}, {Y3, "MSG_ERR_155", &m_Y[2]},
                     {H, "MSG_ERR_156", &m_Hauteur}}))
        return false;
    const auto egaux = [this](int a, int b) {
        return EgaliteReels(m_X[a], m_X[b], kToleranceValeurs) && EgaliteReels(m_Y[a], m_Y[b], kToleranceValeurs);
    };
    const char* cle = nullptr;
    // The distance from point 1 to point 2 is the arc's radius. With points (1, 1) and (1.2, 1) it
    // is 0.2, below the minimum, and the entry is refused. The chain keeps only the first failure,
    // so one message is shown at a time.
    if (std::hypot(m_X[1] - m_X[0], m_Y[1] - m_Y[0]) < kRayonMin) cle = "MSG_ERR_157";
    else if (m_Hauteur <= 0) cle = "MSG_ERR_158";
    else if (std::min({m_X[0], m_X[1], m_X[2], m_Y[0], m_Y[1], m_Y[2]}) < 0) cle = "MSG_ERR_159";
    else if (egaux(0, 1) || egaux(0, 2) || egaux(1, 2)) cle = "MSG_ERR_160";
    if (cle) Erreur(cle);
    return !cle;
}

void TDefinitionProfileArcDeCercle::AfficherForme(const CGroupeProfile* profil) {
    // The cast gives null both for no profile and for one of another kind; in either case the six
    // fields are emptied.
    const auto* arc = dynamic_cast<const CGroupeProfileArc*>(profil);
    const CPoint2D points[3] = {arc ? arc->GetPoint1() : CPoint2D{}, arc ? arc->GetPoint2() : CPoint2D{},
                                arc ? arc->GetPoint3() : CPoint2D{}};
    QLineEdit* champs[3][2] = {{X1, Y1}, {X2, Y2}, {X3, Y3}};
    for (int i = 0; i < 3; ++i) {
        champs[i][0]->setText(arc ? VersQ(FloatToStr(points[i].x)) : QString());
        champs[i][1]->setText(arc ? VersQ(FloatToStr(points[i].y)) : QString());
    }
}

std::unique_ptr<CGroupeProfile> TDefinitionProfileArcDeCercle::Construire() const {
    auto arc = std::make_unique<CGroupeProfileArc>();
    arc->SetPoint1(m_X[0], m_Y[0]);
    arc->SetPoint2(m_X[1], m_Y[1]);
    arc->SetPoint3(m_X[2], m_Y[2]);
    return Completer(std::move(arc));
}

bool TDefinitionProfileArcDeCercle::FormePropreEgale(const CGroupeProfile& ancien) const {
    // Casting a pointer rather than the reference yields null instead of an exception when the old
    // profile has another shape, which then counts as different.
    const auto* arc = dynamic_cast<const CGroupeProfileArc*>(&ancien);
    return arc && Egaux(arc->GetPoint1(), m_X[0], m_Y[0]) && Egaux(arc->GetPoint2(), m_X[1], m_Y[1]) &&
           Egaux(arc->GetPoint3(), m_X[2], m_Y[2]);
}

// --- Circle

TDefinitionProfileCercle::TDefinitionProfileCercle(CHoteEdition& hote, QWidget* proprietaire)
    : TDialogueProfileRond(hote, proprietaire, "Surface orientée vers l'intérieur") {
    setObjectName(QStringLiteral("DefinitionProfileCercle"));
    setWindowTitle(QString::fromUtf8("Definition d'un profilé en cercle"));
    auto* champs = new QFormLayout;
    // Adds one labelled row and returns its edit. The label is handed back through the reference
    // because both are kept as members.
    const auto ligne = [this, champs](const char* nomLabel, const char* texte, const char* nom, QLabel*& label) {
        label = CreerLabel(this, nomLabel, texte);
        QLineEdit* champ = Champ(nom);
        label->setBuddy(champ);
        champs->addRow(label, champ);
        return champ;
    };
    X = ligne("LabelX", "x :", "X", LabelX);
    Y = ligne("LabelY", "y :", "Y", LabelY);
    R = ligne("LabelR", "Rayon R:", "R", LabelR);
    Disposer(champs);
}

const TDialogueProfile::SClesProfile& TDefinitionProfileCercle::Cles() const {
    static const SClesProfile cles = {"MSG_ERR_176",
                                      {"MSG_ERR_177", "MSG_ERR_178", "MSG_ERR_179"},
                                      {"MSG_ERR_180", "MSG_ERR_181", "MSG_ERR_182"},
                                      // The profile question of the arc: "MSG_QUES_015" asks about a
                                      // changed plane type.
                                      "MSG_QUES_014"};
    return cles;
}

bool TDefinitionProfileCercle::VerifierForme() {
    if (!LireChamps({{X, "MSG_ERR_168", &m_X}, {Y, "MSG_ERR_169", &m_Y}, {R, "MSG_ERR_170", &m_Rayon},
                     {H, "MSG_ERR_171", &m_Hauteur}}))
        return false;
    const char* cle = nullptr;
    // The first failing test chooses the message: the radius, then the height, then the position.
    // A centre at x = 1 with a radius of 1.5 would reach x = -0.5 and is refused.
    if (m_Rayon < kRayonMin) cle = "MSG_ERR_172";
    else if (m_Hauteur <= 0) cle = "MSG_ERR_173";
    else if (m_X - m_Rayon <= 0) cle = "MSG_ERR_174";
    else if (m_Y - m_Rayon < 0) cle = "MSG_ERR_175";
    if (cle) Erreur(cle);
    return !cle;
}

void TDefinitionProfileCercle::AfficherForme(const CGroupeProfile* profil) {
    // Null for a new profile or another shape, which empties the three fields.
    const auto* cercle = dynamic_cast<const CGroupeProfileCercle*>(profil);
    X->setText(cercle ? VersQ(FloatToStr(cercle->GetCentre().x)) : QString());
    Y->setText(cercle ? VersQ(FloatToStr(cercle->GetCentre().y)) : QString());
    R->setText(cercle ? VersQ(FloatToStr(cercle->GetRayon())) : QString());
}

std::unique_ptr<CGroupeProfile> TDefinitionProfileCercle::Construire() const {
    auto cercle = std::make_unique<CGroupeProfileCercle>();
    cercle->SetRayon(m_Rayon);
    cercle->SetCentre(m_X, m_Y);
    return Completer(std::move(cercle));
}

bool TDefinitionProfileCercle::FormePropreEgale(const CGroupeProfile& ancien) const {
    const auto* cercle = dynamic_cast<const CGroupeProfileCercle*>(&ancien);
    return cercle && Egaux(cercle->GetCentre(), m_X, m_Y) &&
           EgaliteReels(cercle->GetRayon(), m_Rayon, kToleranceValeurs);
}
