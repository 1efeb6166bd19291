/*
 * Runs a modal window that creates, edits or multiplies the light sources of a project, as circles
 * or rectangles with either a cosine emission or a photometric volume. FormShow fills the lists
 * and ends in ComboSourceChange, which loads the fields from the source given by IndiceSource; the
 * radio and combo handlers keep the dependent fields in step. ButtonOKClick runs the chain: check
 * the fields, add the luminaire's volume if the project lacks it, then store one source through
 * AppliquerSource or a grid through AppliquerReseau. The later steps read the fields again and
 * rely on the earlier checks having passed.
 */
#include "ui/eclairage/TDefinitionSourceOptique.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <limits>

#include "core/Appli.h"
#include "model/eclairage/CSourceEclairage.h"
#include "model/eclairage/CVolumePhotometrique.h"
#include "model/projet/CProjet.h"
#include "platform/Cp1252.h"
#include "platform/Nombres.h"
#include "results/CHoteEdition.h"
#include "ui/commun/ModeVue.h"
#include "ui/commun/OutilsDialogue.h"
#include "ui/eclairage/CatalogueLuminaires.h"
#include "ui/eclairage/TDefinitionLuminaire.h"

namespace {

// The source's label of grid element n (from 1).
std::string LibelleReseau(const std::string& nom, std::int64_t n) { return nom + "-r" + std::to_string(n); }

// The real typed, or NaN when the text is not one (compared unequal to everything).
double ReelDe(const QLineEdit* edit) {
    // By the time NouvelleSource and Differe call this, VerifierSaisie has already read the same
    // fields, so NaN is a fallback for unreadable text rather than an expected value.
    double valeur = 0;
    return TryStrToFloat(TexteDe(edit), valeur) ? valeur : std::numeric_limits<double>::quiet_NaN();
}

// Compares with a tolerance, so that a value which has gone through a field's text is not taken as
// changed for a last digit.
bool Egal(double a, double b) { return EgaliteReels(a, b, kToleranceValeurs); }

}  // namespace

int OuvrirDefinitionSourceOptique(CHoteEdition& hote, QWidget* proprietaire, int indice) {
    TDefinitionSourceOptique dialogue(hote, proprietaire);
    // FormShow and IndiceSource depend on the mode held in this index: 0 or above edits that
    // source, -2 offers a new one and the list of existing ones, and another negative value offers
    // a new one only.
    dialogue.SetIndiceEdition(indice);
    return Services().MontrerModal(dialogue);
}

TDefinitionSourceOptique::TDefinitionSourceOptique(CHoteEdition& hote, QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Hote(hote) {
    setObjectName("DefinitionSourceOptique");
    setWindowTitle(QString::fromUtf8("Définition de source d'éclairage"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    SetHelpContext(kAideDefinitionSourceOptique);
    Disposer(CreerControles());
}

TDefinitionSourceOptique::~TDefinitionSourceOptique() = default;

QHBoxLayout* TDefinitionSourceOptique::CreerControles() {
    auto champ = [](QWidget* parent, QLabel*& label, const char* nomLabel, const char* texte, const char* nom) {
        QLineEdit* edit = CreerEdit(parent, nom);
        label = CreerLabel(parent, nomLabel, texte);
        label->setBuddy(edit);
        return edit;
    };
    ComboSource = Nommer(new QComboBox(this), "ComboSource");
    LabelNoSource = CreerLabel(this, "LabelNoSource", "Source N° : ");
    LabelNoSource->setBuddy(ComboSource);
    EditNom = champ(this, LabelNom, "LabelNomSourceOptique", "Nom de la source :", "EditNom");
    SaisieMajuscules(EditNom);
    EditFlux = champ(this, LabelFlux, "LabelFluxSourceOptique", "Flux des lampes (lm) :", "EditFlux");
    CheckOrientationSurfaceOptique =
        CreerControle<QCheckBox>(this, "CheckOrientationSurfaceOptique", "Inverse l'orientation de la surface");

    GroupBoxPosition = CreerGroupe(this, "GroupBoxPosition", "Position");
    EditX = champ(GroupBoxPosition, LabelX, "LabelXSourceOptique", "x :", "EditX");
    EditY = champ(GroupBoxPosition, LabelY, "LabelYSourceOptique", "y :", "EditY");
    EditZ = champ(GroupBoxPosition, LabelZ, "LabelZSourceOptique", "z :", "EditZ");
    GroupBoxOrientation = CreerGroupe(this, "GroupBoxOrientationSourceOptique", "Orientation");
    EditRx = champ(GroupBoxOrientation, LabelRx, "LabelRxSourceOptique", "Rx (°) :", "EditRx");
    EditRy = champ(GroupBoxOrientation, LabelRy, "LabelRySourceOptique", "Ry (°) :", "EditRy");
    EditRz = champ(GroupBoxOrientation, LabelRz, "LabelRzSourceOptique", "Rz (°) :", "EditRz");

    GroupBoxForme = CreerGroupe(this, "GroupBoxFormeSourceOptique", "Forme de la source");
    RadioCercle = CreerControle<QRadioButton>(GroupBoxForme, "RadioCercle", "Cercle");
    RadioRectangle = CreerControle<QRadioButton>(GroupBoxForme, "RadioRectangle", "Rectangle");
    RadioCercle->setChecked(true);
    EditRayon = champ(GroupBoxForme, LabelRayon, "LabelRayonSourceOptique", "Rayon :", "EditRayon");
    EditLongueur = champ(GroupBoxForme, LabelLongueur, "LabelLongueurSourceOptique", "Longueur :", "EditLongueur");
    EditLargeur = champ(GroupBoxForme, LabelLargeur, "LabelLargeurSourceOptique", "Largeur :", "EditLargeur");

    GroupBoxTypeVolume = CreerGroupe(this, "GroupBoxTypeVolumePhotometrique", "Type de volume photométrique");
    RadioCos = CreerControle<QRadioButton>(GroupBoxTypeVolume, "RadioCos", "Io.cos(Teta)");
    RadioVolume = CreerControle<QRadioButton>(GroupBoxTypeVolume, "RadioVolume", "Volume photométrique :");
    RadioCos->setChecked(true);
    ComboVolume = Nommer(new QComboBox(GroupBoxTypeVolume), "ComboVolume");
    EditNomVolume = CreerEdit(GroupBoxTypeVolume, "EditNomVolume");
    // Not typed by the user, yet more than a display: VolumeManquant and AjouterVolumeLuminaire
    // take this text as the name of the volume to use.
    LectureSeule(EditNomVolume);

    GroupBoxReseau = CreerGroupe(this, "GroupBoxReseauSources", "Réseau de sources");
    EditDeltaX = champ(GroupBoxReseau, LabelDeltaX, "LabelDeltaXSourceOptique", "Pas en x :", "EditDeltaX");
    EditNombreX = champ(GroupBoxReseau, LabelNombreX, "LabelNombreXSourceOptique", "Nombre en x :", "EditNombreX");
    EditDeltaY = champ(GroupBoxReseau, LabelDeltaY, "LabelDeltaYSourceOptique", "Pas en y :", "EditDeltaY");
    EditNombreY = champ(GroupBoxReseau, LabelNombreY, "LabelNombreYSourceOptique", "Nombre en y :", "EditNombreY");

    GroupBoxLuminaires = CreerGroupe(this, "GroupBoxLuminaires", "Liste des luminaires");
    ListViewLuminaires = Nommer(new QTreeWidget(GroupBoxLuminaires), "ListViewLuminaires");
    ListViewLuminaires->setColumnCount(kNbColonnesLuminaires);
    ListViewLuminaires->setRootIsDecorated(false);
    ListViewLuminaires->setItemsExpandable(false);
    ListViewLuminaires->setUniformRowHeights(true);
    ListViewLuminaires->setAllColumnsShowFocus(true);
    ListViewLuminaires->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewLuminaires->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewLuminaires->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewLuminaires->setSortingEnabled(false);   // sorted by ListViewLuminairesCompare
    // Grid lines between the cells; a style sheet on the items must paint the selection itself.
    ListViewLuminaires->setStyleSheet(QStringLiteral(
        "QTreeWidget::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }"
        "QTreeWidget::item:selected { background: palette(highlight); color: palette(highlighted-text); }"));
    ListViewLuminaires->header()->setSectionsClickable(true);
    ListViewLuminaires->header()->setSortIndicatorShown(true);
    ButtonNouveau = CreerBouton(GroupBoxLuminaires, "ButtonNouveau", "Nouveau");

    const SBarreBoutons barre = CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler, BoutonBarre::Aide},
                                                  {.ok = [this] { ButtonOKClick(); }});
    ButtonOK = barre.OK;
    ButtonOK->setDefault(true);
    ButtonAnnuler = barre.Annuler;
    ButtonAide = barre.Aide;

    for (QLineEdit* edit : {EditFlux, EditDeltaX, EditDeltaY, EditLongueur, EditLargeur, EditRayon, EditX, EditY, EditZ,
                            EditRx, EditRy, EditRz})
        SaisieReelle(edit);
    // The user's choices only: what the window sets runs no handler.
    connect(ComboSource, &QComboBox::activated, this, [this] { ComboSourceChange(ComboSource); });
    connect(ComboVolume, &QComboBox::activated, this, [this] { ComboVolumeChange(); });
    // clicked is not emitted by setChecked, which is why ComboSourceChange calls RadioCercleClick
    // and the other handlers itself after it sets a button.
    connect(RadioCercle, &QRadioButton::clicked, this, [this] { RadioCercleClick(); });
    connect(RadioRectangle, &QRadioButton::clicked, this, [this] { RadioRectangleClick(); });
    connect(RadioCos, &QRadioButton::clicked, this, [this] { RadioCosClick(); });
    connect(RadioVolume, &QRadioButton::clicked, this, [this] { RadioVolumeClick(); });
    connect(ListViewLuminaires, &QTreeWidget::itemSelectionChanged, this, [this] { ListViewLuminairesSelectItem(); });
    connect(ListViewLuminaires->header(), &QHeaderView::sectionClicked, this,
            [this](int colonne) { ListViewLuminairesColumnClick(colonne); });
    LierBouton(ButtonNouveau, mrNone, [this] { ButtonNouveauClick(); });
    return barre.Ligne;
}

void TDefinitionSourceOptique::Disposer(QHBoxLayout* boutons) {
    // Places label and edit pairs from left to right, each pair taking two grid columns. With
    // three pairs to a row, the second pair (i = 1) gets row 0, columns 2 and 3.
    auto grille = [](QGroupBox* groupe, std::initializer_list<std::pair<QWidget*, QWidget*>> lignes, int colonnes) {
        auto* g = new QGridLayout(groupe);
        int i = 0;
        for (const auto& [label, edit] : lignes) {
            const int ligne = i / colonnes, colonne = 2 * (i % colonnes);
            if (label) g->addWidget(label, ligne, colonne);
            if (edit) g->addWidget(edit, ligne, colonne + 1);
            ++i;
        }
        return g;
    };
    grille(GroupBoxPosition, {{LabelX, EditX}, {LabelY, EditY}, {LabelZ, EditZ}}, 3);
    grille(GroupBoxOrientation, {{LabelRx, EditRx}, {LabelRy, EditRy}, {LabelRz, EditRz}}, 3);
    // A null pair still advances the index. Here the empty fifth pair (i = 4) fills row 2, columns
    // 0 and 1, so the width lands in columns 2 and 3, right below the length.
    grille(GroupBoxForme,
           {{RadioCercle, nullptr}, {LabelRayon, EditRayon}, {RadioRectangle, nullptr}, {LabelLongueur, EditLongueur},
            {nullptr, nullptr}, {LabelLargeur, EditLargeur}},
           2);
    auto* volume = new QGridLayout(GroupBoxTypeVolume);
    volume->addWidget(RadioCos, 0, 0, 1, 2);
    volume->addWidget(RadioVolume, 1, 0);
    volume->addWidget(ComboVolume, 1, 1);
    volume->addWidget(EditNomVolume, 2, 1);
    volume->setColumnStretch(1, 1);
    grille(GroupBoxReseau,
           {{LabelDeltaX, EditDeltaX}, {LabelNombreX, EditNombreX}, {LabelDeltaY, EditDeltaY}, {LabelNombreY, EditNombreY}},
           2);

    auto* catalogue = new QVBoxLayout(GroupBoxLuminaires);
    catalogue->addWidget(ListViewLuminaires, 1);
    auto* nouveau = new QHBoxLayout;
    nouveau->addStretch();
    nouveau->addWidget(ButtonNouveau);
    catalogue->addLayout(nouveau);

    auto* entete = new QGridLayout;
    entete->addWidget(LabelNoSource, 0, 0);
    entete->addWidget(ComboSource, 0, 1);
    entete->addWidget(LabelNom, 1, 0);
    entete->addWidget(EditNom, 1, 1);
    entete->addWidget(LabelFlux, 2, 0);
    entete->addWidget(EditFlux, 2, 1);
    entete->addWidget(CheckOrientationSurfaceOptique, 3, 0, 1, 2);
    entete->setColumnStretch(1, 1);

    auto* gauche = new QVBoxLayout;
    gauche->addLayout(entete);
    for (QGroupBox* g : {GroupBoxPosition, GroupBoxOrientation, GroupBoxForme, GroupBoxTypeVolume, GroupBoxReseau})
        gauche->addWidget(g);
    gauche->addStretch();
    auto* haut = new QHBoxLayout;
    haut->addLayout(gauche);
    haut->addWidget(GroupBoxLuminaires, 1);

    auto* tout = new QVBoxLayout(this);
    tout->addLayout(haut, 1);
    tout->addLayout(boutons);
    resize(980, 640);
}

// --- Show and the source chosen

void TDefinitionSourceOptique::FormShow() {
    SetHelpContext(kAideDefinitionSourceOptique);
    ListViewLuminaires->setHeaderLabels({VersQ(Texte("LIB_TypeLum")), VersQ(Texte("LIB_MarqueLum")),
                                         VersQ(Texte("LIB_ModeleLum")), VersQ(Texte("LIB_ReferenceLum"))});
    MarquerColonneTri();
    m_Hote.AnnulerSelection();
    m_Hote.ViderPressePapier();
    ButtonOK->setEnabled(!m_Hote.ResultatsEnMemoire());
    ListerLuminaires();
    for (QLineEdit* edit : {EditNom, EditRayon, EditLongueur, EditLargeur, EditX, EditY, EditZ, EditRx, EditRy, EditRz})
        edit->clear();

    const CProjet* projet = m_Hote.Projet();
    ComboSource->clear();
    // An edited source is shown alone, under its index plus one: index 4 reads as 5.
    if (IndiceEdition >= 0) {
        ComboSource->addItem(QString::number(IndiceEdition + 1));
    } else {
        ComboSource->addItem(VersQ(Texte("LIB_NouvelleSource")));
        // In this mode the first entry is the new source and the existing ones follow, so entry k
        // stands for index k - 1; IndiceSource undoes that shift. The position picked in the views
        // fills x, y and z.
        if (IndiceEdition == -2) {
            const CPoint3D point = m_Hote.PointSaisi();
            EditX->setText(VersQ(FloatToStr(point.x)));
            EditY->setText(VersQ(FloatToStr(point.y)));
            EditZ->setText(VersQ(FloatToStr(point.z)));
            for (int i = 0; projet && i < projet->GetNbSourcesEclairage(); ++i) ComboSource->addItem(QString::number(i + 1));
        }
    }
    ComboSource->setCurrentIndex(0);

    ComboVolume->clear();
    // Volumes are listed in project order, so a position in the combo is also an index in the
    // project; ComboVolumeChange and AjouterVolumeLuminaire rely on it.
    for (int i = 0; projet && i < projet->GetNbVolumesPhotometriques(); ++i)
        ComboVolume->addItem(QString::number(projet->GetVolumePhotometrique(i)->GetNumero()));
    ComboVolume->setEnabled(ComboVolume->count() > 0);
    // Called last, since it needs both combos filled. The null sender marks a call from here and
    // not from the user, which keeps the picked x, y and z in place for a new source.
    ComboSourceChange(nullptr);
}

int TDefinitionSourceOptique::IndiceSource() const {
    // With -2, entry 0 gives -1, which is no existing source, and entry 3 gives index 2. In the
    // other modes the index is taken as it stands.
    return IndiceEdition == -2 ? ComboSource->currentIndex() - 1 : IndiceEdition;
}

void TDefinitionSourceOptique::ComboSourceChange(QObject* sender) {
    // A grid is never read back from a source: its fields start empty for each source shown, and
    // while they stay empty ReseauVide sends OK to AppliquerSource.
    for (QLineEdit* edit : {EditDeltaX, EditDeltaY, EditNombreX, EditNombreY}) edit->clear();
    const CProjet* projet = m_Hote.Projet();
    const CSourceEclairage* source = projet ? projet->GetSourceEclairage(IndiceSource()) : nullptr;
    if (!source) {
        for (QLineEdit* edit : {EditNom, EditRayon, EditLongueur, EditLargeur, EditFlux}) edit->clear();
        // The user has chosen the new source in the combo, so the coordinates on screen may belong
        // to the source shown before and are cleared.
        if (sender)
            for (QLineEdit* edit : {EditX, EditY, EditZ}) edit->clear();
        for (QLineEdit* edit : {EditRx, EditRy, EditRz}) edit->setText(QStringLiteral("0"));
        CheckOrientationSurfaceOptique->setChecked(false);
        RadioCercle->setChecked(true);
        RadioCercleClick();
        RadioCos->setChecked(true);
        RadioCosClick();
        ComboVolume->setCurrentIndex(-1);
        return;
    }
    EditNom->setText(VersQ(source->GetLibelle()));
    // The two casts recover the shape: a source is a circle when the first succeeds and is
    // otherwise shown as a rectangle. The size fields of the shape it does not have are left
    // empty.
    const auto* cercle = dynamic_cast<const CSourceEclairageCirculaire*>(source);
    const auto* rectangle = dynamic_cast<const CSourceEclairageRectangulaire*>(source);
    RadioCercle->setChecked(cercle != nullptr);
    RadioRectangle->setChecked(cercle == nullptr);
    if (cercle) RadioCercleClick();
    else RadioRectangleClick();
    EditRayon->setText(cercle ? VersQ(FloatToStr(cercle->GetRayon())) : QString());
    EditLongueur->setText(rectangle ? VersQ(FloatToStr(rectangle->GetLongueur())) : QString());
    EditLargeur->setText(rectangle ? VersQ(FloatToStr(rectangle->GetLargeur())) : QString());
    const std::pair<QLineEdit*, double> valeurs[] = {{EditX, source->GetX()},   {EditY, source->GetY()},
                                                     {EditZ, source->GetZ()},   {EditRx, source->GetRx()},
                                                     {EditRy, source->GetRy()}, {EditRz, source->GetRz()},
                                                     {EditFlux, source->GetFlux()}};
    for (const auto& [edit, valeur] : valeurs) edit->setText(VersQ(FloatToStr(valeur)));
    CheckOrientationSurfaceOptique->setChecked(source->GetInverseOrientation());
    const CVolumePhotometrique* volume = source->GetVolumePhotometrique();
    // A source without a volume is shown as a cosine one even when its flag says otherwise, so the
    // volume read below is not null.
    if (source->GetIoCos() || !volume) {
        RadioCos->setChecked(true);
        RadioCosClick();
        ComboVolume->setCurrentIndex(-1);
        return;
    }
    RadioVolume->setChecked(true);
    // Must come before the position is set, because RadioVolumeClick puts the combo back on its
    // first entry.
    RadioVolumeClick();
    // The number counts from 1 and the position from 0: number 3 selects position 2, and a number
    // above the count of entries selects nothing.
    ComboVolume->setCurrentIndex(volume->GetNumero() - 1 < ComboVolume->count() ? volume->GetNumero() - 1 : -1);
    ComboVolumeChange();
}

void TDefinitionSourceOptique::RadioCercleClick() { ActiverForme(false); }

void TDefinitionSourceOptique::RadioRectangleClick() { ActiverForme(true); }

// Unchecks the other button and enables only the size fields of the chosen shape; the disabled
// ones may keep their text, which the checks and NouvelleSource do not read.
void TDefinitionSourceOptique::ActiverForme(bool rectangle) {
    (rectangle ? RadioCercle : RadioRectangle)->setChecked(false);
    EditLongueur->setEnabled(rectangle);
    EditLargeur->setEnabled(rectangle);
    EditRayon->setEnabled(!rectangle);
}

void TDefinitionSourceOptique::RadioCosClick() {
    RadioVolume->setChecked(false);
    ComboVolume->setEnabled(false);
    EditNomVolume->clear();
}

void TDefinitionSourceOptique::RadioVolumeClick() {
    RadioCos->setChecked(false);
    ComboVolume->setEnabled(true);
    // Starts on the first volume, or on none when the project has none; in that case
    // ComboVolumeChange leaves the name as it is.
    ComboVolume->setCurrentIndex(ComboVolume->count() > 0 ? 0 : -1);
    ComboVolumeChange();
}

void TDefinitionSourceOptique::ComboVolumeChange() {
    const int position = ComboVolume->currentIndex();
    if (position < 0) return;
    const CProjet* projet = m_Hote.Projet();
    const CVolumePhotometrique* volume = projet ? projet->GetVolumePhotometrique(position) : nullptr;
    EditNomVolume->setText(volume ? VersQ(volume->GetNomVolume()) : QString());
}

// --- Checks

int TDefinitionSourceOptique::VerifierFormeEtFlux() {
    double valeur = 0;
    // Two keys because there are two faults: the first is for text that is not a number, the
    // second for a number that is zero or negative. A radius of 0 is readable and so ends with
    // MSG_ERR_269.
    auto positif = [this, &valeur](QLineEdit* edit, const char* cleNombre, const char* clePositif) {
        if (!LireReelSaisi(edit, valeur, cleNombre)) return false;
        if (valeur > 0) return true;
        Erreur(clePositif);
        return false;
    };
    // Only the fields of the checked shape are tested. For the rectangle, && stops at the length
    // if it is refused, so the width brings no second message.
    const bool forme = RadioCercle->isChecked()
                           ? positif(EditRayon, "MSG_ERR_268", "MSG_ERR_269")
                           : positif(EditLongueur, "MSG_ERR_270", "MSG_ERR_271") &&
                                 positif(EditLargeur, "MSG_ERR_272", "MSG_ERR_273");
    // The flux's sign is the user's.
    return forme && LireReelSaisi(EditFlux, valeur, "MSG_ERR_274") ? 1 : -1;
}

int TDefinitionSourceOptique::VerifierPositionOrientation() {
    const std::pair<QLineEdit*, const char*> champs[] = {{EditX, "MSG_ERR_261"},  {EditY, "MSG_ERR_262"},
                                                         {EditZ, "MSG_ERR_263"},  {EditRx, "MSG_ERR_264"},
                                                         {EditRy, "MSG_ERR_265"}, {EditRz, "MSG_ERR_266"}};
    // All six texts must be numbers before a sign is looked at, and only the position is then held
    // to zero or more: x = -1 is refused with MSG_ERR_267, Rx = -90 is accepted.
    double v[6];
    for (int i = 0; i < 6; ++i)
        if (!LireReelSaisi(champs[i].first, v[i], champs[i].second)) return -1;
    if (v[0] < 0 || v[1] < 0 || v[2] < 0) {
        Erreur("MSG_ERR_267");
        return -1;
    }
    return 1;
}

int TDefinitionSourceOptique::VerifierSaisie() {
    if (VerifierFormeEtFlux() != 1 || VerifierPositionOrientation() != 1) return -1;
    const std::string nom = TexteDe(EditNom);
    const char* refus = nom.empty() ? "MSG_ERR_275" : nullptr;
    if (!refus && !LibelleSourceAccepte(nom)) refus = "MSG_LIBELLE_REFUSE";
    if (!refus) return 1;
    Erreur(refus);
    return -1;
}

// Works on the raw text: a single character in one of the four fields, even a 0 or a space, makes
// OK take the grid path.
bool TDefinitionSourceOptique::ReseauVide() const {
    for (const QLineEdit* edit : {EditDeltaX, EditDeltaY, EditNombreX, EditNombreY})
        if (!edit->text().isEmpty()) return false;
    return true;
}

// Checks each axis on its own. An axis with both fields empty is skipped and keeps its zeros,
// which pass the sign tests below; an axis with one field filled goes through the reads like a
// full one.
int TDefinitionSourceOptique::VerifierReseau() {
    struct SAxe {
        QLineEdit* Delta;
        QLineEdit* Nombre;
        const char* CleDelta;
        const char* CleNombre;
    };
    const SAxe axes[2] = {{EditDeltaX, EditNombreX, "MSG_ERR_276", "MSG_ERR_277"},
                          {EditDeltaY, EditNombreY, "MSG_ERR_278", "MSG_ERR_279"}};
    double delta[2] = {0, 0};
    int nombre[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        if (axes[i].Delta->text().isEmpty() && axes[i].Nombre->text().isEmpty()) continue;
        if (!LireReelSaisi(axes[i].Delta, delta[i], axes[i].CleDelta)) return -1;
        if (!TryStrToInt(TexteDe(axes[i].Nombre), nombre[i])) {
            Erreur(axes[i].CleNombre);
            return -1;
        }
    }
    const char* refus = delta[0] < 0   ? "MSG_ERR_280"
                        : delta[1] < 0 ? "MSG_ERR_281"
                        : nombre[0] < 0 ? "MSG_ERR_282"
                        : nombre[1] < 0 ? "MSG_ERR_283"
                                        : nullptr;
    if (!refus) return 1;
    Erreur(refus);
    return -1;
}

// --- OK

CVolumePhotometrique* TDefinitionSourceOptique::VolumeDuNom() const {
    const CProjet* projet = m_Hote.Projet();
    // The window writes names in upper case, but a project from elsewhere may hold any case.
    const std::string nom = TexteDe(EditNomVolume);
    for (int i = 0; projet && i < projet->GetNbVolumesPhotometriques(); ++i)
        if (EgalSansCasseCp1252(projet->GetVolumePhotometrique(i)->GetNomVolume(), nom))
            return projet->GetVolumePhotometrique(i);
    return nullptr;
}

bool TDefinitionSourceOptique::VolumeManquant() const {
    // Both must be missing: with no combo entry, a name can still come from the luminaire whose
    // volume AjouterVolumeLuminaire adds.
    return RadioVolume->isChecked() && ComboVolume->currentIndex() < 0 && EditNomVolume->text().isEmpty();
}

// Returns false only after a message. Otherwise volume is the one at the combo's position, or null
// for a cosine source, unless a new one is read from the luminaire's curve file; cree then tells
// Differe that the combo does not list it.
bool TDefinitionSourceOptique::AjouterVolumeLuminaire(CProjet& projet, CVolumePhotometrique*& volume, bool& cree) {
    cree = false;
    volume = RadioVolume->isChecked() ? projet.GetVolumePhotometrique(ComboVolume->currentIndex()) : nullptr;
    // With no name there is no luminaire's volume to read: the missing volume is refused later.
    if (!RadioVolume->isChecked() || EditNomVolume->text().isEmpty() || VolumeDuNom()) return true;
    auto nouveau = std::make_unique<CVolumePhotometrique>();
    nouveau->SetInterpolationDirecte(static_cast<std::uint8_t>(InterpolationDirecteLuminaire));
    nouveau->SetInterpolationIndirecte(static_cast<std::uint8_t>(InterpolationIndirecteLuminaire + 3));
    // Number = position + 1 must hold for ComboSourceChange to find the volume again: one added
    // when two are present gets number 3.
    nouveau->SetNumero(projet.GetNbVolumesPhotometriques() + 1);
    nouveau->SetNomVolume(TexteDe(EditNomVolume));
    if (nouveau->LireCourbe(FichierCourbeLuminaire) != 1) {
        Erreur("MSG_ERR_284");
        return false;
    }
    // The project takes ownership through the move, so the plain pointer is taken first; it is
    // passed on only when the project reports 1.
    CVolumePhotometrique* brut = nouveau.get();
    if (projet.AjouterVolumePhotometrique(std::move(nouveau)) != 1) {
        Erreur("MSG_ERR_285");
        return false;
    }
    volume = brut;
    cree = true;
    return true;
}

// Builds a source from the fields, except for the label and position, which the caller gives
// because they change from one grid element to the next. The fields must have passed
// VerifierSaisie. The volume comes as a plain pointer and still belongs to the project.
std::unique_ptr<CSourceEclairage> TDefinitionSourceOptique::NouvelleSource(const std::string& libelle, double x,
                                                                           double y, double z,
                                                                           CVolumePhotometrique* volume) const {
    std::unique_ptr<CSourceEclairage> source;
    if (RadioCercle->isChecked()) {
        auto cercle = std::make_unique<CSourceEclairageCirculaire>();
        cercle->SetRayon(ReelDe(EditRayon));
        source = std::move(cercle);
    } else {
        auto rectangle = std::make_unique<CSourceEclairageRectangulaire>();
        rectangle->SetLongueur(ReelDe(EditLongueur));
        rectangle->SetLargeur(ReelDe(EditLargeur));
        source = std::move(rectangle);
    }
    source->SetLibelle(libelle);
    source->SetPosition(x, y, z);
    source->SetRx(ReelDe(EditRx));
    source->SetRy(ReelDe(EditRy));
    source->SetRz(ReelDe(EditRz));
    source->SetInverseOrientation(CheckOrientationSurfaceOptique->isChecked());
    source->SetFlux(ReelDe(EditFlux));
    source->SetIoCos(RadioCos->isChecked());
    source->SetVolumePhotometrique(RadioCos->isChecked() ? nullptr : volume);
    return source;
}

// Compares the fields with the stored source, in the order shape, values, flags, volume. A cast
// that fails means that the shape itself has changed: a stored rectangle with the circle button
// checked differs at once.
bool TDefinitionSourceOptique::Differe(const CSourceEclairage& source, const std::string& libelle, double x, double y,
                                       double z, bool volumeCree) const {
    const auto* cercle = dynamic_cast<const CSourceEclairageCirculaire*>(&source);
    const auto* rectangle = dynamic_cast<const CSourceEclairageRectangulaire*>(&source);
    if (RadioCercle->isChecked() ? !cercle || !Egal(cercle->GetRayon(), ReelDe(EditRayon))
                                 : !rectangle || !Egal(rectangle->GetLongueur(), ReelDe(EditLongueur)) ||
                                       !Egal(rectangle->GetLargeur(), ReelDe(EditLargeur)))
        return true;
    if (source.GetLibelle() != libelle || !Egal(source.GetX(), x) || !Egal(source.GetY(), y) ||
        !Egal(source.GetZ(), z) || !Egal(source.GetRx(), ReelDe(EditRx)) || !Egal(source.GetRy(), ReelDe(EditRy)) ||
        !Egal(source.GetRz(), ReelDe(EditRz)) || !Egal(source.GetFlux(), ReelDe(EditFlux)))
        return true;
    if (source.GetInverseOrientation() != CheckOrientationSurfaceOptique->isChecked() ||
        source.GetIoCos() != RadioCos->isChecked())
        return true;
    // For a cosine source the volume plays no part, so the comparison ends here.
    if (!RadioVolume->isChecked()) return false;
    int numero = 0;
    const CVolumePhotometrique* volume = source.GetVolumePhotometrique();
    // The volume is compared by the number shown in the combo. A volume just created is not listed
    // there, hence the flag, and a combo text that is not a number also counts as a difference.
    return volumeCree || !TryStrToInt(DepuisQ(ComboVolume->currentText()), numero) || !volume ||
           numero != volume->GetNumero();
}

bool TDefinitionSourceOptique::AppliquerSource(CProjet& projet, int indice, CVolumePhotometrique* volume,
                                               bool volumeCree) {
    CSourceEclairage* ancienne = projet.GetSourceEclairage(indice);
    if (VolumeManquant()) {
        Erreur(ancienne ? "MSG_ERR_288" : "MSG_ERR_286");
        return false;
    }
    const std::string nom = TexteDe(EditNom);
    const double x = ReelDe(EditX), y = ReelDe(EditY), z = ReelDe(EditZ);
    // Nothing changed: the source is kept as it is, without asking, and OK still succeeds.
    if (ancienne && !Differe(*ancienne, nom, x, y, z, volumeCree)) {
        ancienne->Deselectionner(-1);
        return true;
    }
    std::unique_ptr<CSourceEclairage> source = NouvelleSource(nom, x, y, z, volume);
    // Tested before the question, so the user is not asked to confirm a replacement that would
    // then be refused.
    if (!source->EstDansBatiment()) {
        Erreur(ancienne ? "MSG_ERR_289" : "MSG_ERR_287");
        return false;
    }
    if (!ancienne) {
        projet.AjouterSourceEclairage(std::move(source));
        return true;
    }
    // No keeps the old source and closes the window as if it were accepted.
    if (!Question("MSG_QUES_021", "MSG_CONFIRMATION")) return true;
    ancienne->Deselectionner(-1);
    projet.RemplacerSourceEclairage(indice, std::move(source));
    return true;
}

bool TDefinitionSourceOptique::AppliquerReseau(CProjet& projet, int indice, CVolumePhotometrique* volume,
                                               bool volumeCree) {
    if (VerifierReseau() != 1) return false;
    const double x = ReelDe(EditX), y = ReelDe(EditY), z = ReelDe(EditZ);
    // The defaults cover an axis left empty: a count of 1 and a step of 0 give a single row. With
    // 3 in x at a step of 2 and y empty, the sources stand at x, x + 2 and x + 4, all at the same
    // y.
    int nx = 1, ny = 1;
    double dx = 0, dy = 0;
    if (!EditNombreX->text().isEmpty()) TryStrToInt(TexteDe(EditNombreX), nx);
    if (!EditNombreY->text().isEmpty()) TryStrToInt(TexteDe(EditNombreY), ny);
    if (!EditDeltaX->text().isEmpty()) dx = ReelDe(EditDeltaX);
    if (!EditDeltaY->text().isEmpty()) dy = ReelDe(EditDeltaY);
    if (VolumeManquant()) {
        Erreur("MSG_ERR_290");
        return false;
    }
    // In 64 bits: two counts near the int maximum must still ask.
    const std::int64_t etendue = (std::int64_t{nx} - 1) * (std::int64_t{ny} - 1);
    // The extent is the number of steps along x times the number along y: 11 by 21 elements give
    // 10 * 20 = 200. Above the limit the user is asked first, and No keeps the window open with no
    // source added.
    if (etendue > kEtendueSansQuestion && !Question("MSG_QUES_022", "MSG_AVERTISSEMENT")) return false;

    const std::string nom = TexteDe(EditNom);
    CSourceEclairage* existante = projet.GetSourceEclairage(indice);
    CSablier sablier;
    bool perdus = false;
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < ny; ++j) {
            // Numbers run along y first, from 1. With ny = 4, element i = 2, j = 1 gets 4 * 2 + 1
            // + 1 = 10, so a source named SPOT is labelled SPOT-r10. The product is taken in 64
            // bits so that large counts do not overflow it.
            const std::string libelle = LibelleReseau(nom, std::int64_t{ny} * i + j + 1);
            if (existante && i == 0 && j == 0) {
                // The first element is the edited source: replaced when changed, else relabelled.
                if (!Differe(*existante, nom, x, y, z, volumeCree)) {
                    // Differe was given the plain name, so a source whose name is as typed counts
                    // as unchanged and only takes its grid label.
                    existante->SetLibelle(libelle);
                    continue;
                }
                std::unique_ptr<CSourceEclairage> remplacante = NouvelleSource(libelle, x, y, z, volume);
                // The edited source must fit in the building or the whole grid is refused; as it
                // comes first in the loops, no other element has been added yet.
                if (!remplacante->EstDansBatiment()) {
                    sablier.Arreter();
                    Erreur("MSG_ERR_291");
                    return false;
                }
                // No ends the work with the old source kept and no grid added, as this is the
                // first element.
                if (!Question("MSG_QUES_021", "MSG_CONFIRMATION")) return true;
                projet.RemplacerSourceEclairage(indice, std::move(remplacante));
                continue;
            }
            std::unique_ptr<CSourceEclairage> source = NouvelleSource(libelle, x + i * dx, y + j * dy, z, volume);
            // Elements outside the building are skipped and only noted; the rest of the grid goes
            // in, and one message after the loops covers them all.
            if (source->EstDansBatiment()) projet.AjouterSourceEclairage(std::move(source));
            else perdus = true;
        }
    }
    sablier.Arreter();
    if (perdus) Erreur("MSG_ERR_292");
    return true;
}

void TDefinitionSourceOptique::ButtonOKClick() {
    CProjet* projet = m_Hote.Projet();
    const int indice = IndiceSource();
    CVolumePhotometrique* volume = nullptr;
    bool volumeCree = false;
    // The order of the && chain matters: the fields are checked before a volume is added to the
    // project, and the volume must be there before a source can refer to it. A step that fails
    // stops the rest.
    const bool fait = projet && VerifierSaisie() == 1 && AjouterVolumeLuminaire(*projet, volume, volumeCree) &&
                      (ReseauVide() ? AppliquerSource(*projet, indice, volume, volumeCree)
                                    : AppliquerReseau(*projet, indice, volume, volumeCree));
    if (!fait) {
        SetModalResult(mrNone);
        return;
    }
    m_Hote.SetModeVues(MODE_NORMAL);
}
