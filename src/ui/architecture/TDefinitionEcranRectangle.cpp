#include "ui/architecture/TDefinitionEcranRectangle.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <string>
#include <vector>

#include "core/CLangue.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "ui/architecture/TDefinitionReseauEcransSurfaces.h"
#include "ui/architecture/TSelectionAreteEcran.h"
#include "ui/principal/TMainFenetre.h"

namespace {

// The sketch of the form: the rectangle in perspective with its three points and an arrow on the
// side of the front face.
QPixmap DessinRectangle() {
    QPixmap image(170, 130);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF p1(30, 110), p2(130, 95), p3(30, 30), p4 = p2 + (p3 - p1);
    p.setPen(QPen(Qt::black, 1.5));
    p.drawPolygon(QPolygonF{p1, p2, p4, p3});
    p.drawText(p1 + QPointF(-14, 14), QStringLiteral("1"));
    p.drawText(p2 + QPointF(4, 14), QStringLiteral("2"));
    p.drawText(p3 + QPointF(-14, 0), QStringLiteral("3"));
    // The front face's normal, from the middle of the rectangle towards the viewer.
    const QPointF milieu = (p1 + p4) / 2, pointe = milieu + QPointF(-12, 26);
    p.setPen(QPen(Qt::darkBlue, 1.5));
    p.drawLine(milieu, pointe);
    p.drawLine(pointe, pointe + QPointF(1, -9));
    p.drawLine(pointe, pointe + QPointF(8, -5));
    return image;
}

double Scalaire(const CPoint3D& a, const CPoint3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
CPoint3D Moins(const CPoint3D& a, const CPoint3D& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// The fixed notation of the fields: 3 decimals.
QString TexteCoordonnee(double valeur) { return VersQ(FloatToStrF(valeur, ffFixed, 6, 3)); }

void RafraichirVues() {
    if (MainFenetre) MainFenetre->RafraichirVues(false);
}

}  // namespace

TDefinitionEcranRectangle::TDefinitionEcranRectangle(QWidget* proprietaire) : TDialogueArchitecture(proprietaire) {
    setObjectName(QStringLiteral("DefinitionEcranRectangle"));
    setWindowTitle(QStringLiteral("Définition d'un rectangle"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    SetHelpContext(kAideDefinitionEcranRectangle);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(DessinRectangle());
    LabelAvant = new QLabel(QStringLiteral("Avant"), this);
    LabelAvant->setObjectName(QStringLiteral("LabelAvant"));
    LabelAvant->setAlignment(Qt::AlignHCenter);

    // One group box per point, its three coordinates side by side.
    auto point = [this](int n, QGroupBox*& groupe, std::array<QLabel**, 3> labels, std::array<QLineEdit**, 3> champs) {
        const QString suffixe = QString::number(n);
        groupe = new QGroupBox(QStringLiteral("Coordonnées point ") + suffixe, this);
        groupe->setObjectName(QStringLiteral("GroupBoxPoint") + suffixe);
        auto* disposition = new QHBoxLayout(groupe);
        static constexpr const char* kAxes[] = {"X", "Y", "Z"};
        for (int i = 0; i < 3; ++i) {
            const QString axe = QString::fromLatin1(kAxes[i]);
            auto* label = new QLabel(axe.toLower() + QStringLiteral(" :"), groupe);
            label->setObjectName(QStringLiteral("Label") + axe + suffixe);
            auto* champ = new QLineEdit(groupe);
            champ->setObjectName(axe + suffixe);
            champ->setMinimumWidth(70);
            label->setBuddy(champ);
            SaisieReelle(champ);
            disposition->addWidget(label);
            disposition->addWidget(champ, 1);
            *labels[i] = label;
            *champs[i] = champ;
        }
    };
    point(1, GroupBoxPoint1, {&LabelX1, &LabelY1, &LabelZ1}, {&X1, &Y1, &Z1});
    point(2, GroupBoxPoint2, {&LabelX2, &LabelY2, &LabelZ2}, {&X2, &Y2, &Z2});
    point(3, GroupBoxPoint3, {&LabelX3, &LabelY3, &LabelZ3}, {&X3, &Y3, &Z3});

    auto bouton = [this](const char* nom, const char* texte) {
        auto* b = new QPushButton(QString::fromUtf8(texte), this);
        b->setObjectName(QString::fromUtf8(nom));
        return b;
    };
    ButtonOK = bouton("ButtonOK", "OK");
    ButtonOK->setDefault(true);
    ButtonAnnuler = bouton("ButtonAnnuler", "Annuler");
    ButtonTypeDePlan = bouton("ButtonTypeDePlan", "Type de plans");
    ButtonReseauEcrans = bouton("ButtonReseauEcrans", "Réseau d'écrans");
    ButtonAretesDiffractantes = bouton("ButtonAretesDiffractantes", "Arêtes diffractantes");

    auto* image = new QVBoxLayout;
    image->addWidget(Image1);
    image->addWidget(LabelAvant);
    image->addStretch();
    auto* points = new QVBoxLayout;
    points->addWidget(GroupBoxPoint1);
    points->addWidget(GroupBoxPoint2);
    points->addWidget(GroupBoxPoint3);
    auto* haut = new QHBoxLayout;
    haut->addLayout(image);
    haut->addLayout(points, 1);
    auto* options = new QHBoxLayout;
    options->addWidget(ButtonTypeDePlan);
    options->addWidget(ButtonReseauEcrans);
    options->addWidget(ButtonAretesDiffractantes);
    options->addStretch();
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(ButtonOK);
    boutons->addWidget(ButtonAnnuler);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(haut);
    principal->addLayout(options);
    principal->addLayout(boutons);

    LierBouton(ButtonOK, mrOk, [this] { ButtonOKClick(); });
    LierBouton(ButtonAnnuler, mrCancel);
    SetBoutonAnnuler(ButtonAnnuler);
    connect(ButtonTypeDePlan, &QPushButton::clicked, this, [this] { ButtonTypeDePlanClick(); });
    connect(ButtonReseauEcrans, &QPushButton::clicked, this, [this] { ButtonReseauEcransClick(); });
    connect(ButtonAretesDiffractantes, &QPushButton::clicked, this, [this] { ButtonAretesDiffractantesClick(); });

    // Two faces: front (0) and back (1). Both may transmit, since a screen stands on no room plane.
    m_ProprietesAcoustiques.assign(2, nullptr);
    m_ProprietesOptiques.assign(2, nullptr);
    m_TransmissionPossible.assign(2, true);
    m_TransmissionActive.assign(2, false);
}

TDefinitionEcranRectangle::~TDefinitionEcranRectangle() = default;

CPlanEcranRectangulaire* TDefinitionEcranRectangle::Ecran() const {
    const CProjet* projet = Projet();
    if (!projet || m_Indice < 0 || m_Indice >= projet->GetNbEcrans()) return nullptr;
    return dynamic_cast<CPlanEcranRectangulaire*>(projet->GetEcran(m_Indice));
}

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
    if (MainFenetre) {
        MainFenetre->AnnulerSelection();
        MainFenetre->ViderPressePapier();
    }
    m_Accepte = false;
    ButtonOK->setEnabled(true);
    ButtonReseauEcrans->setEnabled(true);
    m_Sauvegarde.reset();
    m_EtatSauve = {};

    CPlanEcranRectangulaire* ecran = Ecran();
    if (!ecran) {
        // A new screen: point 1 where the cursor stands in the views, no type chosen yet.
        ButtonOK->setEnabled(false);
        if (MainFenetre) {
            X1->setText(MainFenetre->X->text());
            Y1->setText(MainFenetre->Y->text());
            Z1->setText(MainFenetre->Z->text());
        }
        for (QLineEdit* champ : {X2, Y2, Z2, X3, Y3, Z3}) champ->clear();
        m_ProprietesAcoustiques.assign(2, nullptr);
        m_ProprietesOptiques.assign(2, nullptr);
        m_Diffraction = false;
        m_Aretes = {false, false, false, false};
        return;
    }

    std::unique_ptr<CEntiteGraphique> copie = ecran->Cloner();
    m_Sauvegarde.reset(dynamic_cast<CPlanEcran*>(copie.get()));
    if (m_Sauvegarde) copie.release();
    m_EtatSauve = {true, projet->EstModifie(), projet->GetDateModeleAcoustique(), projet->GetDateModeleEclairage()};
    CPoint3D p[3];
    ecran->GetPoint1(p[0]);
    ecran->GetPoint2(p[1]);
    ecran->GetPoint3(p[2]);
    QLineEdit* champs[3][3] = {{X1, Y1, Z1}, {X2, Y2, Z2}, {X3, Y3, Z3}};
    for (int i = 0; i < 3; ++i) {
        champs[i][0]->setText(TexteCoordonnee(p[i].x));
        champs[i][1]->setText(TexteCoordonnee(p[i].y));
        champs[i][2]->setText(TexteCoordonnee(p[i].z));
    }
    for (int face = 0; face < 2; ++face) {
        m_ProprietesAcoustiques[face] = ecran->GetProprieteAcoustique(face);
        m_ProprietesOptiques[face] = ecran->GetProprieteEclairage(face);
        m_TransmissionPossible[face] = true;
        m_TransmissionActive[face] = ecran->GetTransmissionFace(face);
    }
    m_Diffraction = ecran->GetDiffraction();
    for (int i = 0; i < 4; ++i) m_Aretes[i] = ecran->GetAreteDiffractante(i);
}

int TDefinitionEcranRectangle::VerifierSaisie() {
    CPoint3D& p1 = m_Points[0];
    CPoint3D& p2 = m_Points[1];
    CPoint3D& p3 = m_Points[2];
    if (!LireChamps({{X1, "MSG_ERR_104", &p1.x}, {Y1, "MSG_ERR_104", &p1.y}, {Z1, "MSG_ERR_104", &p1.z},
                     {X2, "MSG_ERR_104", &p2.x}, {Y2, "MSG_ERR_104", &p2.y}, {Z2, "MSG_ERR_104", &p2.z},
                     {X3, "MSG_ERR_104", &p3.x}, {Y3, "MSG_ERR_104", &p3.y}, {Z3, "MSG_ERR_104", &p3.z}}))
        return -1;
    if (p1 == p2 || p1 == p3 || p3 == p2) {
        Erreur("MSG_ERR_105");
        return -1;
    }
    if (std::abs(Scalaire(Moins(p2, p1), Moins(p3, p1))) >= kToleranceAngleDroit) {
        Erreur("MSG_ERR_106");
        return -1;
    }
    return 1;
}

void TDefinitionEcranRectangle::AffecterTypes(CPlanEcranRectangulaire& ecran) const {
    for (int face = 0; face < 2; ++face) {
        ecran.SetProprieteAcoustique(m_ProprietesAcoustiques[face], face);
        ecran.SetProprieteEclairage(m_ProprietesOptiques[face], face);
        ecran.SetTransmissionFace(face, m_TransmissionActive[face]);
    }
}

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
    if (CPlanEcranRectangulaire* ecran = Ecran()) return ValiderExistant(avecTypes, *projet, *ecran);
    return ValiderNouveau(avecTypes, *projet);
}

int TDefinitionEcranRectangle::ValiderNouveau(bool /*avecTypes*/, CProjet& projet) {
    auto ecran = std::make_unique<CPlanEcranRectangulaire>(m_Points[0], m_Points[1], m_Points[2]);
    ecran->SetExterieur(m_Exterieur);
    if (m_Exterieur ? !ecran->EstHorsBatiment() : !ecran->EstDansBatiment()) {
        Erreur(m_Exterieur ? "MSG_ERR_575" : "MSG_ERR_098");
        return -1;
    }
    if (!ecran->EstCalculable()) {
        Erreur("MSG_ERR_099");
        return -1;
    }
    // The types go with the new screen whatever the domain, empty ones included.
    AffecterTypes(*ecran);
    AffecterDiffraction(*ecran);
    CPlanEcranRectangulaire* brut = ecran.get();
    if (projet.AjouterEcran(std::move(ecran)) != 1) return -1;
    brut->Selectionner(-1);
    if (MainFenetre) MainFenetre->SetModeVues(MODE_NORMAL);
    RafraichirVues();
    // Every later build replaces this screen.
    projet.ChercherEntite(brut->GetCodeType(), brut->GetNumeroEntite(), &m_Indice);
    return 1;
}

bool TDefinitionEcranRectangle::Inchange(const CProjet& projet, const CPlanEcranRectangulaire& ecran) const {
    CPoint3D p[3];
    ecran.GetPoint1(p[0]);
    ecran.GetPoint2(p[1]);
    ecran.GetPoint3(p[2]);
    for (int i = 0; i < 3; ++i)
        if (!(p[i] == m_Points[i])) return false;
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

int TDefinitionEcranRectangle::ValiderExistant(bool avecTypes, CProjet& projet, CPlanEcranRectangulaire& ancien) {
    if (Inchange(projet, ancien)) return 1;
    auto ecran = std::make_unique<CPlanEcranRectangulaire>(m_Points[0], m_Points[1], m_Points[2]);
    // The screen keeps its side of the building: the dialog's own flag serves new screens only.
    const bool exterieur = ancien.EstExterieur();
    ecran->SetExterieur(exterieur);
    if (exterieur ? !ecran->EstHorsBatiment() : !ecran->EstDansBatiment()) {
        Erreur(exterieur ? "MSG_ERR_575" : "MSG_ERR_100");
        return -1;
    }
    if (!ecran->EstCalculable()) {
        Erreur("MSG_ERR_101");
        return -1;
    }
    AffecterDiffraction(*ecran);
    if (avecTypes && m_Sauvegarde && !Question("MSG_QUES_008")) return 2;
    // Without types the screen carries none until OK rebuilds it with them.
    if (avecTypes) AffecterTypes(*ecran);
    CPlanEcranRectangulaire* brut = ecran.get();
    if (projet.RemplacerEcran(m_Indice, std::move(ecran)) != 1) return -1;
    brut->Selectionner(-1);
    if (!avecTypes) RafraichirVues();
    return 1;
}

void TDefinitionEcranRectangle::ButtonOKClick() {
    if (Valider(true) != 1) {
        SetModalResult(mrNone);
        return;
    }
    if (ReseauDemande) CreerReseau();
    m_Accepte = true;
    m_Sauvegarde.reset();
    if (CPlanEcranRectangulaire* ecran = Ecran()) ecran->Deselectionner(-1);
    RafraichirVues();
}

void TDefinitionEcranRectangle::ButtonTypeDePlanClick() {
    if (Valider(false) != 1) {
        SetModalResult(mrNone);
        return;
    }
    CPlanEcranRectangulaire* ecran = Ecran();
    if (!ecran) return;
    const std::string nom = ecran->GetNom() + " : ";
    const std::vector<std::string> lignes = {nom + Texte("LIB_FaceAvant"), nom + Texte("LIB_FaceArriere")};
    // On OK the window gives back the types and the transmission of both faces.
    SurveillerModifications([&] { return ChoixTypesDePlans(lignes, ButtonOK); });
    // The plane-type window may have highlighted the faces.
    if (CPlanEcranRectangulaire* encore = Ecran()) {
        encore->Deselectionner(0);
        encore->Deselectionner(1);
    }
    RafraichirVues();
}

void TDefinitionEcranRectangle::ButtonReseauEcransClick() {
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

void TDefinitionEcranRectangle::ButtonAretesDiffractantesClick() {
    if (Valider(false) != 1) {
        SetModalResult(mrNone);
        return;
    }
    TSelectionAreteEcran aretes(this);
    aretes.SetIndiceEntite(m_Indice);
    aretes.SetDiffraction(m_Diffraction);
    for (int i = 0; i < 4; ++i) aretes.SetAreteDiffractante(i, m_Aretes[i]);
    // The picker stores the project's diffracting frequency itself.
    if (SurveillerModifications([&] { return Services().MontrerModal(aretes); }) != mrOk) return;
    // The flags reach the screen at the next build.
    m_Diffraction = aretes.GetDiffraction();
    for (int i = 0; i < 4; ++i) m_Aretes[i] = aretes.GetAreteDiffractante(i);
}

void TDefinitionEcranRectangle::CreerReseau() {
    CProjet* projet = Projet();
    CPlanEcranRectangulaire* ecran = Ecran();
    if (!projet || !ecran) return;
    bool interieurRefuse = false, exterieurRefuse = false;
    {
        CSablier sablier;
        CPoint3D origine[3];
        ecran->GetPoint1(origine[0]);
        ecran->GetPoint2(origine[1]);
        ecran->GetPoint3(origine[2]);
        const bool exterieur = ecran->EstExterieur();
        for (int i = 0; i < NombreX; ++i) {
            for (int j = 0; j < NombreY; ++j) {
                if (i == 0 && j == 0) continue;   // the screen itself
                CPoint3D p[3];
                for (int k = 0; k < 3; ++k)
                    p[k] = {origine[k].x + i * DeltaX, origine[k].y + j * DeltaY, origine[k].z};
                auto copie = std::make_unique<CPlanEcranRectangulaire>(p[0], p[1], p[2]);
                AffecterTypes(*copie);
                copie->SetExterieur(exterieur);
                AffecterDiffraction(*copie);
                // Each side keeps its copies where that side allows them.
                if (copie->EstInterieur() && !copie->EstDansBatiment()) {
                    interieurRefuse = true;
                    continue;
                }
                if (copie->EstExterieur() && !copie->EstHorsBatiment()) {
                    exterieurRefuse = true;
                    continue;
                }
                projet->AjouterEcran(std::move(copie));
            }
        }
    }
    if (interieurRefuse) Erreur("MSG_ERR_542");
    else if (exterieurRefuse) Erreur("MSG_ERR_576");
}

bool TDefinitionEcranRectangle::ConfirmerAbandon() {
    if (m_Indice < 0) return true;   // nothing stored yet
    if (!Question("MSG_QUES_009")) return false;
    CProjet* projet = Projet();
    if (!projet) return true;
    if (m_Sauvegarde) {
        CPlanEcran* remis = m_Sauvegarde.get();
        projet->RemplacerEcran(m_Indice, std::move(m_Sauvegarde));
        if (m_EtatSauve.Restituable)
            projet->RestaurerEtatModifie(m_EtatSauve.Modifie, m_EtatSauve.DateAcoustique, m_EtatSauve.DateEclairage);
        remis->Deselectionner(-1);
    } else {
        projet->SupprimerEcran(m_Indice);
        m_Indice = -1;
    }
    RafraichirVues();
    return true;
}
