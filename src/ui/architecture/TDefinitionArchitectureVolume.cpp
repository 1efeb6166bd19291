/*
 * Edits a box-shaped volume, given by three dimensions, an origin and three rotations, and puts it
 * in the project as a new group or in place of an existing one. FormShow loads the fields and
 * keeps a copy of the volume and of the project's modified state; Valider checks the fields,
 * builds a candidate and stores it. The windows for plane types and diffracting edges work on a
 * volume of the project, so their buttons run Valider first, without the types. Cancelling may
 * therefore have something to undo, which ConfirmerAbandon does from the copy or by removing the
 * new volume.
 */
#include "ui/architecture/TDefinitionArchitectureVolume.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <iterator>
#include <utility>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/KitControles.h"
#include "model/geometrie/CPlan.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "ui/architecture/TSelectionAreteVolume.h"
#include "ui/commun/ModeVue.h"

namespace {

// The box of the form: O at the front bottom left corner, a along the front bottom edge, b into
// the depth, c up a vertical edge.
QPixmap DessinVolume() {
    QPixmap image(190, 160);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The depth b is drawn as a shift to the right and up, since y grows downwards in Qt: the back
    // bottom left corner o + b falls at (80, 100).
    const QPointF o(35, 135), a(100, 0), b(45, -35), c(0, -80);
    const QPointF faceAvant[] = {o, o + a, o + a + c, o + c};
    p.setPen(QPen(Qt::black, 1));
    p.drawPolygon(faceAvant, 4);
    p.drawLine(o + a, o + a + b);
    p.drawLine(o + a + b, o + a + b + c);
    p.drawLine(o + a + c, o + a + b + c);
    p.drawLine(o + c, o + b + c);
    p.drawLine(o + b + c, o + a + b + c);
    // The three edges that meet at o + b lie behind the box, so they are dashed.
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.drawLine(o, o + b);
    p.drawLine(o + b, o + a + b);
    p.drawLine(o + b, o + b + c);
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    p.drawEllipse(o, 2.5, 2.5);
    p.drawText(o + QPointF(-16, 14), QStringLiteral("O"));
    p.drawText(o + a / 2 + QPointF(-3, 15), QStringLiteral("a"));
    p.drawText(o + a + b / 2 + QPointF(6, 10), QStringLiteral("b"));
    p.drawText(o + c / 2 + QPointF(-14, 4), QStringLiteral("c"));
    return image;
}

// The compared values have passed through the text of a field, where digits can be lost, so exact
// equality would report changes the user never made.
bool MemeValeur(double a, double b) { return EgaliteReels(a, b, 1e-5); }

}  // namespace

TDefinitionArchitectureVolume::TDefinitionArchitectureVolume(CHoteEdition& hote, QWidget* proprietaire)
    : TDialogueArchitecture(hote, proprietaire) {
    setObjectName(QStringLiteral("DefinitionArchitectureVolume"));
    setWindowTitle(QStringLiteral("Définition de l'architecture du volume"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    SetHelpContext(kAideDefinitionArchitectureVolume);

    // A group of three labelled real fields.
    auto groupe = [this](QGroupBox*& boite, const char* nom, const char* titre,
                         std::array<std::pair<QLabel**, QLineEdit**>, 3> champs,
                         std::array<const char*, 3> nomsLabels, std::array<const char*, 3> textesLabels,
                         std::array<const char*, 3> noms, const char* valeur) {
        boite = CreerGroupe(this, nom, titre);
        auto* grille = new QGridLayout(boite);
        // The same index ties a row's label, field and names together, and the new widgets are
        // written back through the pointers to the members. Row 0 of the dimensions thus fills
        // LabelDimA and A.
        for (int i = 0; i < 3; ++i) {
            QLabel* label = CreerLabel(boite, nomsLabels[i], textesLabels[i]);
            QLineEdit* saisie = CreerEdit(boite, noms[i]);
            saisie->setText(QString::fromUtf8(valeur));
            label->setBuddy(saisie);
            SaisieReelle(saisie);
            grille->addWidget(label, i, 0);
            grille->addWidget(saisie, i, 1);
            *champs[i].first = label;
            *champs[i].second = saisie;
        }
        return boite;
    };
    groupe(GroupBoxDimensions, "GroupBoxDimensions", "Dimensions",
           {{{&LabelDimA, &A}, {&LabelDimB, &B}, {&LabelDimC, &C}}}, {"LabelDimA", "LabelDimB", "LabelDimC"},
           {"a = ", "b = ", "c = "}, {"A", "B", "C"}, "1");
    groupe(GroupBoxCoordonneesO, "GroupBoxCoordonneesO", "Coordonnées pt O",
           {{{&LabelXO, &X}, {&LabelYO, &Y}, {&LabelZO, &Z}}}, {"LabelXO", "LabelYO", "LabelZO"},
           {"x = ", "y = ", "z = "}, {"X", "Y", "Z"}, "0");
    groupe(GroupBoxRotationsO, "GroupBoxRotationsO", "Rotations pt O",
           {{{&LabelRx, &Rx}, {&LabelRy, &Ry}, {&LabelRz, &Rz}}}, {"LabelRx", "LabelRy", "LabelRz"},
           {"Rx = ", "Ry = ", "Rz = "}, {"Rx", "Ry", "Rz"}, "0");

    Image1 = Nommer(new QLabel(this), "Image1");
    Image1->setPixmap(DessinVolume());
    ButtonTypeDePlan = CreerBouton(this, "ButtonTypeDePlan", "Type de plans");
    ButtonAretesDiffractantes = CreerBouton(this, "ButtonAretesDiffractantes", "Arêtes diffractantes");
    // Annuler only closes: the close-time question decides.
    const SBarreBoutons barre =
        CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler}, {.ok = [this] { ButtonOKClick(); }});
    ButtonOK = barre.OK;
    ButtonOK->setDefault(true);
    ButtonAnnuler = barre.Annuler;

    auto* champs = new QVBoxLayout;
    champs->addWidget(GroupBoxDimensions);
    champs->addWidget(GroupBoxCoordonneesO);
    champs->addWidget(GroupBoxRotationsO);
    auto* haut = new QHBoxLayout;
    haut->addWidget(Image1, 0, Qt::AlignTop);
    haut->addLayout(champs);
    barre.Ligne->insertWidget(0, ButtonTypeDePlan);
    barre.Ligne->insertWidget(1, ButtonAretesDiffractantes);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(haut);
    principal->addLayout(barre.Ligne);
    // The window keeps to the size its layout asks for, so it adapts when FormShow hides or shows
    // the diffracting edges button.
    principal->setSizeConstraint(QLayout::SetFixedSize);
    QWidget* const ordre[] = {A, B, C, X, Y, Z, Rx, Ry, Rz, ButtonTypeDePlan, ButtonAretesDiffractantes, ButtonOK,
                              ButtonAnnuler};
    // Links each control to the next, A to B, then B to C and so on, so the tab order follows the
    // array and not the order of creation.
    for (size_t i = 1; i < std::size(ordre); ++i) setTabOrder(ordre[i - 1], ordre[i]);

    connect(ButtonTypeDePlan, &QPushButton::clicked, this, [this] { ButtonTypeDePlanClick(); });
    connect(ButtonAretesDiffractantes, &QPushButton::clicked, this, [this] { ButtonAretesDiffractantesClick(); });

    // One entry per face from the start: when FormShow loads an existing volume it writes the
    // properties and active transmissions by index, without resizing these vectors.
    m_ProprietesAcoustiques.assign(kNbFacesVolume, nullptr);
    m_ProprietesOptiques.assign(kNbFacesVolume, nullptr);
    m_TransmissionPossible.assign(kNbFacesVolume, true);
    m_TransmissionActive.assign(kNbFacesVolume, false);
}

TDefinitionArchitectureVolume::~TDefinitionArchitectureVolume() = default;

// An edge number out of range answers false instead of reading outside the array.
bool TDefinitionArchitectureVolume::GetAreteDiffractante(int arete) const {
    return arete >= 0 && arete < kNbAretesVolume && m_Aretes[static_cast<size_t>(arete)];
}

// Looks the volume up by index at each call, because Valider can replace the object behind that
// index. The result is null without a project, for a new volume, or when the group is of another
// type.
CGroupeVolume* TDefinitionArchitectureVolume::VolumeEdite() const {
    const CProjet* projet = Projet();
    return projet && m_IndiceEdition >= 0 ? dynamic_cast<CGroupeVolume*>(projet->GetGroupe(m_IndiceEdition)) : nullptr;
}

void TDefinitionArchitectureVolume::FormShow() {
    SetHelpContext(kAideDefinitionArchitectureVolume);
    const CProjet* projet = Projet();
    // The edge picker is reached only through the button's handler: the button never enables.
    ButtonAretesDiffractantes->setVisible(projet && projet->GetDomaine() == DOMAINE_ACOUSTIQUE);
    ButtonAretesDiffractantes->setEnabled(false);
    m_Hote.AnnulerSelection();
    m_Hote.ViderPressePapier();
    m_Accepte = false;
    ButtonOK->setEnabled(true);

    const CGroupeVolume* volume = VolumeEdite();
    // An index that leads to no volume is treated as a new volume. Setting it back to -1 also
    // tells ConfirmerAbandon that there is nothing to undo yet.
    if (!volume) {
        m_IndiceEdition = -1;
        // OK starts disabled for a new volume; ButtonTypeDePlanClick hands this button on to the
        // choice of plane types.
        ButtonOK->setEnabled(false);
        // An empty copy marks a volume that did not exist before the dialog: OK then replaces it
        // without asking, and abandoning removes it.
        m_Sauvegarde.reset();
        m_ModifieMemorise = false;
        m_DateAcoustiqueMemorisee = m_DateEclairageMemorisee = 0;
        m_EtatRestaurable = false;
        for (QLineEdit* champ : {A, B, C}) champ->clear();
        // The point last picked in the views.
        const CPoint3D point = m_Hote.PointSaisi();
        X->setText(VersQ(FloatToStr(point.x)));
        Y->setText(VersQ(FloatToStr(point.y)));
        Z->setText(VersQ(FloatToStr(point.z)));
        for (QLineEdit* champ : {Rx, Ry, Rz}) champ->setText(QStringLiteral("0"));
        m_ProprietesAcoustiques.assign(kNbFacesVolume, nullptr);
        m_ProprietesOptiques.assign(kNbFacesVolume, nullptr);
        m_TransmissionPossible.assign(kNbFacesVolume, true);
        m_TransmissionActive.assign(kNbFacesVolume, false);
        m_Diffraction = false;
        m_Aretes = {};
        return;
    }

    std::unique_ptr<CEntiteGraphique> copie = volume->Cloner();
    // The pointer is released only once the cast has shown the copy to be a volume, so ownership
    // passes to m_Sauvegarde without a leak; otherwise the copy is freed with its local pointer.
    if (dynamic_cast<CGroupeVolume*>(copie.get())) m_Sauvegarde.reset(static_cast<CGroupeVolume*>(copie.release()));
    // The project's state is read on opening, before Valider can change the project, so that
    // ConfirmerAbandon can put it back.
    m_ModifieMemorise = projet->EstModifie();
    m_DateAcoustiqueMemorisee = projet->GetDateModeleAcoustique();
    m_DateEclairageMemorisee = projet->GetDateModeleEclairage();
    // A model never stamped has nothing to put back: the project stays modified.
    m_EtatRestaurable = m_DateAcoustiqueMemorisee != 0;
    const std::pair<QLineEdit*, double> valeurs[] = {
        {A, volume->GetDimensionA()},  {B, volume->GetDimensionB()},  {C, volume->GetDimensionC()},
        {X, volume->GetOrigine().x},   {Y, volume->GetOrigine().y},   {Z, volume->GetOrigine().z},
        {Rx, volume->GetRotationX()},  {Ry, volume->GetRotationY()},  {Rz, volume->GetRotationZ()}};
    for (const auto& [champ, valeur] : valeurs) champ->setText(VersQ(FloatToStr(valeur)));
    m_TransmissionPossible.assign(kNbFacesVolume, true);
    for (int f = 0; f < kNbFacesVolume; ++f) {
        const CPlan* face = volume->Face(f);
        m_ProprietesAcoustiques[f] = face ? face->GetProprieteAcoustique(0) : nullptr;
        m_ProprietesOptiques[f] = face ? face->GetProprieteEclairage(0) : nullptr;
        m_TransmissionActive[f] = volume->GetTransmissionFace(f);
    }
    m_Diffraction = volume->GetDiffraction();
    m_Aretes = volume->GetAretesDiffractantes();
}

// Returns 1 when every field is valid and -1 after an error. The values go to the m_A to m_Rz
// members that VolumeDesChamps and RienAChanger read, so this has to run before them.
int TDefinitionArchitectureVolume::VerifierSaisie() {
    if (!LireChamps({{A, "MSG_ERR_032", &m_A},
                     {B, "MSG_ERR_033", &m_B},
                     {C, "MSG_ERR_034", &m_C},
                     {X, "MSG_ERR_035", &m_X},
                     {Y, "MSG_ERR_036", &m_Y},
                     {Z, "MSG_ERR_037", &m_Z},
                     {Rx, "MSG_ERR_038", &m_Rx},
                     {Ry, "MSG_ERR_039", &m_Ry},
                     {Rz, "MSG_ERR_040", &m_Rz}}))
        return -1;
    // Written as the negation of three "greater than zero" tests, so a value that is not a number
    // is refused along with zero and negative ones.
    if (!(m_A > 0 && m_B > 0 && m_C > 0)) {
        Erreur("MSG_ERR_041");
        return -1;
    }
    // Half a turn either way: -180 is the same turn as 180, which is the one kept.
    for (double angle : {m_Rx, m_Ry, m_Rz}) {
        // The range is open at -180 and closed at 180: 180 passes, -180 does not, and a turn of
        // 270 has to be typed as -90.
        if (angle > -180 && angle <= 180) continue;
        Erreur("MSG_ERR_042");
        return -1;
    }
    return 1;
}

// Builds the volume from the values last read by VerifierSaisie, without its faces. The caller
// still has to call ConstruireFaces before using them, and to set the diffraction switch and face
// transmissions where it wants them.
std::unique_ptr<CGroupeVolume> TDefinitionArchitectureVolume::VolumeDesChamps(bool exterieur) const {
    auto volume = std::make_unique<CGroupeVolume>();
    volume->SetDimensions(m_A, m_B, m_C);
    volume->SetRotations(m_Rx, m_Ry, m_Rz);
    volume->SetOrigine(CPoint3D(m_X, m_Y, m_Z));
    volume->SetExterieur(exterieur);
    for (int arete = 0; arete < kNbAretesVolume; ++arete) volume->SetAreteDiffractante(arete, m_Aretes[arete]);
    return volume;
}

// An exterior volume has to stand outside the building and an interior one inside it. The key
// given by the caller serves for the interior error only, which differs between creating and
// editing.
bool TDefinitionArchitectureVolume::Placer(const CGroupeVolume& volume, const char* cleInterieur) {
    const bool place = volume.EstExterieur() ? volume.EstHorsBatiment() : volume.EstDansBatiment();
    if (!place) Erreur(volume.EstExterieur() ? "MSG_ERR_579" : cleInterieur);
    return place;
}

// Compares the numbers with a tolerance, but the properties by pointer: another property object
// counts as a change even if its content is the same. Only the data of the project's own domain is
// compared, so a different optical property does not count in an acoustic project.
bool TDefinitionArchitectureVolume::RienAChanger(const CGroupeVolume& actuel, const CProjet& projet) const {
    const double valeurs[] = {m_A, m_B, m_C, m_Rx, m_Ry, m_Rz, m_X, m_Y, m_Z};
    const double actuelles[] = {actuel.GetDimensionA(), actuel.GetDimensionB(), actuel.GetDimensionC(),
                                actuel.GetRotationX(),  actuel.GetRotationY(),  actuel.GetRotationZ(),
                                actuel.GetOrigine().x,  actuel.GetOrigine().y,  actuel.GetOrigine().z};
    for (size_t i = 0; i < std::size(valeurs); ++i)
        if (!MemeValeur(valeurs[i], actuelles[i])) return false;
    for (int f = 0; f < kNbFacesVolume; ++f) {
        const CPlan* face = actuel.Face(f);
        // A missing face counts as a difference, so the volume is rebuilt.
        if (!face) return false;
        if (projet.GetDomaine() == DOMAINE_ACOUSTIQUE) {
            if (m_ProprietesAcoustiques[f] != face->GetProprieteAcoustique(0)) return false;
            if (m_TransmissionActive[f] != actuel.GetTransmissionFace(f)) return false;
        } else if (m_ProprietesOptiques[f] != face->GetProprieteEclairage(0)) {
            return false;
        }
    }
    if (projet.GetDomaine() != DOMAINE_ACOUSTIQUE) return true;
    return m_Diffraction == actuel.GetDiffraction() && m_Aretes == actuel.GetAretesDiffractantes();
}

// Needs the faces to be built already: a face that does not exist is skipped and gets no
// properties.
void TDefinitionArchitectureVolume::LierTypes(CGroupeVolume& volume) const {
    for (int f = 0; f < kNbFacesVolume; ++f) {
        CPlan* face = volume.Face(f);
        if (!face) continue;
        face->SetProprieteAcoustique(m_ProprietesAcoustiques[f], 0);
        face->SetProprieteEclairage(m_ProprietesOptiques[f], 0);
    }
}

// Returns 1 when the project holds the volume as wanted, -1 on an error and 2 when the user
// declines the replacement; the callers go on only with 1. OK passes true, which requires and
// binds the types of the faces. The nested windows pass false, since the types may not be chosen
// yet.
int TDefinitionArchitectureVolume::Valider(bool avecTypes) {
    if (VerifierSaisie() != 1) return -1;
    CProjet* projet = Projet();
    if (!projet) return -1;
    if (avecTypes && !TypesComplets(*projet)) {
        Erreur("MSG_ERR_027");
        return -1;
    }

    CGroupeVolume* actuel = VolumeEdite();
    if (!actuel) {
        // A new volume: its diffraction switch stays off until an edit turns it on.
        std::unique_ptr<CGroupeVolume> volume = VolumeDesChamps(m_Exterieur);
        for (int f = 0; f < kNbFacesVolume; ++f) volume->SetTransmissionFace(f, m_TransmissionActive[f]);
        volume->ConstruireFaces();
        if (!Placer(*volume, "MSG_ERR_028")) return -1;
        if (!volume->EstCalculable()) {
            Erreur("MSG_ERR_029");
            return -1;
        }
        if (avecTypes) LierTypes(*volume);
        // The plain pointer is taken before ownership moves to the project, and is used only once
        // the project has accepted the volume.
        CGroupeVolume* nouveau = volume.get();
        if (projet->AjouterGroupe(std::move(volume)) != 1) return -1;
        nouveau->Selectionner(-1);
        m_Hote.SetModeVues(MODE_NORMAL);
        m_Hote.RafraichirVues();
        // Finds the index of the new volume. From here on the dialog edits that volume, so a
        // second Valider takes the replacement path below instead of adding another.
        projet->ChercherEntite(nouveau->GetCodeType(), nouveau->GetNumeroEntite(), &m_IndiceEdition);
        return 1;
    }

    if (RienAChanger(*actuel, *projet)) return 1;
    // The candidate is built and checked apart from the project, so a failed check leaves the
    // current volume in place. It keeps the current volume's interior or exterior side;
    // m_Exterieur serves only for a new one.
    std::unique_ptr<CGroupeVolume> remplacant = VolumeDesChamps(actuel->EstExterieur());
    remplacant->SetDiffraction(m_Diffraction);
    remplacant->ConstruireFaces();
    if (!Placer(*remplacant, "MSG_ERR_030")) return -1;
    if (!remplacant->EstCalculable()) {
        Erreur("MSG_ERR_031");
        return -1;
    }
    if (avecTypes) {
        LierTypes(*remplacant);
        for (int f = 0; f < kNbFacesVolume; ++f) remplacant->SetTransmissionFace(f, m_TransmissionActive[f]);
        // Only OK asks, and only for a volume that stood in the project before the dialog
        // opened; the builds of the nested windows replace it at once.
        if (m_Sauvegarde && !Question("MSG_QUES_002")) return 2;
    }
    CGroupeVolume* nouveau = remplacant.get();
    if (projet->RemplacerGroupe(m_IndiceEdition, std::move(remplacant)) != 1) return -1;
    nouveau->Selectionner(-1);
    // With types, the refresh is left to ButtonOKClick, which does it after deselecting the
    // volume.
    if (!avecTypes) m_Hote.RafraichirVues();
    return 1;
}

template <class F>
void TDefinitionArchitectureVolume::Imbriquer(F&& fenetre) {
    // Compares the project's modification count before and after the nested window. If it goes
    // from 12 to 13, the window changed something else than this dialog's own volume may undo, so
    // the state remembered on opening is no longer put back. What Valider did earlier is not
    // counted, as it ran before the first reading.
    const CProjet* projet = Projet();
    const uint64_t avant = projet ? projet->GetNombreModifications() : 0;
    fenetre();
    if (projet && projet->GetNombreModifications() != avant) m_EtatRestaurable = false;
}

// Gives one line per entity of the volume, in face order, made of the volume's name, a colon and
// the face's label.
std::vector<std::string> TDefinitionArchitectureVolume::LignesPlans(const CGroupeVolume& volume) const {
    std::vector<std::string> lignes;
    for (int f = 0; f < volume.NombreEntites(); ++f) {
        std::string libelle;
        LibelleFaceVolume(f, libelle);
        lignes.push_back(volume.GetNom() + " : " + libelle);
    }
    return lignes;
}

void TDefinitionArchitectureVolume::ButtonTypeDePlanClick() {
    if (Valider(false) != 1) {
        SetModalResult(mrNone);
        return;
    }
    // Fetched after Valider, which may just have added the volume or replaced the object.
    CGroupeVolume* volume = VolumeEdite();
    if (!volume) return;
    Imbriquer([&] { ChoixTypesDePlans(LignesPlans(*volume), ButtonOK); });
    for (int f = 0; f < volume->NombreEntites(); ++f) volume->Deselectionner(f);
    m_Hote.RafraichirVues();
}

void TDefinitionArchitectureVolume::ButtonAretesDiffractantesClick() {
    if (Valider(false) != 1) {
        SetModalResult(mrNone);
        return;
    }
    Imbriquer([this] {
        TSelectionAreteVolume selection(m_Hote, this);
        // Valid for a new volume too, since Valider has just added it and found its index.
        selection.SetIndiceEntite(m_IndiceEdition);
        selection.SetDiffraction(m_Diffraction);
        for (int arete = 0; arete < kNbAretesVolume; ++arete)
            selection.SetAreteDiffractante(arete, m_Aretes[static_cast<size_t>(arete)]);
        // Without OK the dialog's switch and edges stay as they were. With OK they are copied to
        // the members only, and reach the project at the next Valider.
        if (Services().MontrerModal(selection) != mrOk) return;
        m_Diffraction = selection.GetDiffraction();
        for (int arete = 0; arete < kNbAretesVolume; ++arete)
            m_Aretes[static_cast<size_t>(arete)] = selection.GetAreteDiffractante(arete);
    });
}

void TDefinitionArchitectureVolume::ButtonOKClick() {
    if (Valider(true) != 1) {
        // Leaves no closing result, both after an input error and when the user declines the
        // replacement.
        SetModalResult(mrNone);
        return;
    }
    m_Accepte = true;
    // Once the volume is accepted, the copy kept for undoing is no longer needed.
    m_Sauvegarde.reset();
    if (CGroupeVolume* volume = VolumeEdite()) volume->Deselectionner(-1);
    m_Hote.RafraichirVues();
}

// Returns true when the dialog may close and false when the user declines. With a negative index
// nothing was put in the project, so no question is asked.
bool TDefinitionArchitectureVolume::ConfirmerAbandon() {
    if (m_IndiceEdition < 0) return true;
    if (!Question("MSG_QUES_003")) return false;
    CProjet* projet = Projet();
    if (!projet) return true;
    if (m_Sauvegarde) {
        // The copy of the volume as it was goes back in its place.
        CGroupeVolume* remis = m_Sauvegarde.get();
        // The copy's ownership moves to the project, which is why its address is taken first and
        // used only if the replacement succeeds. The modified state is restored after the
        // replacement, so that it is the last thing written.
        if (projet->RemplacerGroupe(m_IndiceEdition, std::unique_ptr<CGroupe>(std::move(m_Sauvegarde))) == 1) {
            if (m_EtatRestaurable)
                projet->RestaurerEtatModifie(m_ModifieMemorise, m_DateAcoustiqueMemorisee, m_DateEclairageMemorisee);
            remis->Deselectionner(-1);
        }
    } else {
        // Without a copy the volume was created by this dialog, so undoing means removing it.
        projet->SupprimerGroupe(m_IndiceEdition);
    }
    m_Hote.RafraichirVues();
    return true;
}

// Opens the dialog on the group at the given index, or for a new volume when the index is negative
// or leads to no volume. The exterior flag matters only for a new volume, since an edited one
// keeps its own.
int OuvrirDefinitionVolume(CHoteEdition& hote, QWidget* proprietaire, int indice, bool exterieur) {
    TDefinitionArchitectureVolume dialogue(hote, proprietaire);
    dialogue.SetIndiceEdition(indice);
    dialogue.SetExterieur(exterieur);
    return Services().MontrerModal(dialogue);
}
