/*
 * Builds the summary window in code, fills it from the host's project when shown and, on OK,
 * writes the opening page of the host's report. The constructor creates the controls and hands
 * them to Disposer for the layout; FormShow then copies the project's texts into read-only fields.
 * ButtonOKClick takes the title, subtitle and date back from those fields, not from the project,
 * so the page says what the window showed. CheminRapport and FichierProjet are only read here and
 * must be set before OK.
 */
#include "ui/principal/TPresentationResumee.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <ctime>

#include "charts/Canvas3D.h"
#include "core/Appli.h"
#include "core/AppliFenetres.h"
#include "core/CDocRtf.h"
#include "core/CLangue.h"
#include "core/KitControles.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "ui/principal/TDrawProjet.h"

namespace {

constexpr double kHauteurImageRapportCm = 12;

// The two styles differ only by the underline: the loop in ButtonOKClick writes each label with
// kTexteLibelle, and its separator and value with this one.
constexpr CStyleTexte kTexteSimple{.Taille = 12};
constexpr CStyleTexte kTexteLibelle{.Taille = 12, .Souligne = true};

}  // namespace

TPresentationResumee::TPresentationResumee(CHoteEdition& hote, QWidget* parent)
    : TFormHalvane(parent), m_Hote(hote) {
    setObjectName("PresentationResumee");
    setWindowTitle(QString::fromUtf8("Présentation résumée du projet"));
    // A dialog border with the system menu only.
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    LabelTitre = CreerLabel(this, "LabelTitre", "Titre :");
    Titre = CreerEdit(this, "Titre");
    LabelSousTitre = CreerLabel(this, "LabelSousTitre", "Sous titre :");
    SousTitre = CreerEdit(this, "SousTitre");
    LabelDateMaj = CreerLabel(this, "LabelDateMaj", "Date de mise à jour");
    DateMaj = CreerEdit(this, "DateMaj");
    // The project definition gives these; here they are only shown.
    for (QLineEdit* champ : {Titre, SousTitre, DateMaj}) LectureSeule(champ);
    LabelTypeDeCalcul = CreerLabel(this, "LabelTypeDeCalcul", "Type(s) de calcul");
    LabelAcoustique = CreerLabel(this, "LabelAcoustique", "Acoustique");
    CheckBoxAcoustique = Nommer(new QCheckBox(this), "CheckBoxAcoustique");
    LabelEclairage = CreerLabel(this, "LabelEclairage", "Eclairage");
    CheckBoxEclairage = Nommer(new QCheckBox(this), "CheckBoxEclairage");

    DrawProjet = Nommer(new Canvas3D(this), "DrawProjet");
    DrawProjet->setMinimumSize(640, 420);
    connect(DrawProjet, &Canvas3D::Paint, this, &TPresentationResumee::DrawProjetPaint);

    const SBarreBoutons barre = CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler},
                                                  {.ok = [this] { ButtonOKClick(); }, .appliquer = {}});
    ButtonOK = barre.OK;
    ButtonOK->setDefault(true);
    ButtonAnnuler = barre.Annuler;

    // The calculation types are not offered: the report takes the project as it stands.
    for (QWidget* cache : std::initializer_list<QWidget*>{CheckBoxAcoustique, CheckBoxEclairage, LabelTypeDeCalcul,
                                                          LabelAcoustique, LabelEclairage})
        cache->setVisible(false);

    // The layout comes last because Disposer reads the control pointers, which have no initial
    // value until the lines above set them.
    Disposer(barre.Ligne);
}

// The three text fields span columns 1 to 4, the same columns that row 3 divides among the boxes
// and their labels. Those are hidden, and a Qt layout gives no room to hidden widgets, so row 3
// leaves no gap above the picture.
void TPresentationResumee::Disposer(QHBoxLayout* boutons) {
    auto* grille = new QGridLayout;
    grille->addWidget(LabelTitre, 0, 0);
    grille->addWidget(Titre, 0, 1, 1, 4);
    grille->addWidget(LabelSousTitre, 1, 0);
    grille->addWidget(SousTitre, 1, 1, 1, 4);
    grille->addWidget(LabelDateMaj, 2, 0);
    grille->addWidget(DateMaj, 2, 1, 1, 4);
    grille->addWidget(LabelTypeDeCalcul, 3, 0);
    grille->addWidget(CheckBoxAcoustique, 3, 1);
    grille->addWidget(LabelAcoustique, 3, 2);
    grille->addWidget(CheckBoxEclairage, 3, 3);
    grille->addWidget(LabelEclairage, 3, 4);
    grille->setColumnStretch(4, 1);

    auto* colonne = new QVBoxLayout(this);
    colonne->addLayout(grille);
    // The stretch of 1 gives the spare height of an enlarged window to the picture; the fields and
    // buttons have none.
    colonne->addWidget(DrawProjet, 1);
    colonne->addLayout(boutons);
}

// For acoustics the later of two stamps counts, the model's and that of the current calculation
// type: 100 and 250 give 250, and 0 and 250 also give 250, so one stamp is enough. Any other
// domain uses the lighting model's date alone.
std::string TPresentationResumee::DateMiseAJour(const CProjet& projet) {
    std::time_t date = 0;
    if (projet.GetDomaine() == DOMAINE_ACOUSTIQUE)
        date = std::max(projet.GetDateModeleAcoustique(), projet.GetDateTypeCalcul(projet.GetTypeCalculAcoustique()));
    else
        date = projet.GetDateModeleEclairage();
    if (date == 0) return {};
    std::tm local{};
    // A null return means the time cannot be expressed as a calendar date; it is then shown as
    // empty, like a missing stamp.
    if (!localtime_r(&date, &local)) return {};
    // The format always yields 17 characters, such as "31/12/24 08:05:09", so 64 bytes are ample;
    // strftime returns that length without the final zero.
    char texte[64];
    const size_t n = std::strftime(texte, sizeof texte, "%d/%m/%y %H:%M:%S", &local);
    return std::string(texte, n);
}

// Without a project only the help context is set and the fields keep their content.
void TPresentationResumee::FormShow() {
    SetHelpContext(kAidePresentationResumee);
    const CProjet* projet = m_Hote.Projet();
    if (!projet) return;
    Titre->setText(VersQ(projet->GetTitre()));
    SousTitre->setText(VersQ(projet->GetSousTitre()));

    // The domain of the project is ticked; the other one too when both models exist, the
    // project's own domain then underlined.
    QCheckBox* propre = nullptr;
    QCheckBox* autre = nullptr;
    QLabel* libelle = nullptr;
    if (projet->GetDomaine() == DOMAINE_ACOUSTIQUE) {
        propre = CheckBoxAcoustique, autre = CheckBoxEclairage, libelle = LabelAcoustique;
    } else if (projet->GetDomaine() == DOMAINE_ECLAIRAGE) {
        propre = CheckBoxEclairage, autre = CheckBoxAcoustique, libelle = LabelEclairage;
    }
    // A domain that is neither of the two leaves all three pointers null: no box is ticked and
    // `autre` and `libelle` are not touched.
    if (propre) {
        propre->setChecked(true);
        if (projet->AcoustiqueEtEclairageDefinis()) {
            autre->setChecked(true);
            // The font is a copy, so underlining it has no effect on the label until it is set
            // back.
            QFont police = libelle->font();
            police.setUnderline(true);
            libelle->setFont(police);
        }
    }
    DateMaj->setText(VersQ(DateMiseAJour(*projet)));
    // The fields show the project's texts whole, from their start: the window widens for a long
    // title or larger text rather than cut them.
    for (QLineEdit* champ : {Titre, SousTitre, DateMaj}) {
        LargeurMiniSaisie(champ, champ->text());
        // setText leaves the cursor at the end, which would show the tail of a long text instead
        // of its beginning.
        champ->setCursorPosition(0);
    }
    // Grown now, before it appears, about the centre it was placed at, and kept on its screen.
    const QRect place = frameGeometry();
    // The new minimum widths reach the window's size only when the layout runs. Without this call
    // the comparison below could still see the old size and skip the move.
    layout()->activate();
    if (frameGeometry().size() != place.size()) {
        QRect agrandie = frameGeometry();
        // Growth keeps the top left corner, so the frame is recentred: one 700 wide at x = 100
        // that becomes 900 wide moves to x = 0, gaining 100 on each side.
        agrandie.moveCenter(place.center());
        if (const QScreen* ecran = screen()) agrandie = DansLaZone(agrandie, ecran->availableGeometry());
        move(agrandie.topLeft());
    }
}

void TPresentationResumee::DrawProjetPaint() {
    const CProjet* projet = m_Hote.Projet();
    if (!PreparerDessinRapport(*DrawProjet, projet)) return;
    projet->DessinerTout3D();
}

// With no report object in the host the method returns before writing anything. Otherwise the
// calls below follow the order of the page, each adding after the previous one.
void TPresentationResumee::ButtonOKClick() {
    if (!m_Hote.Rapport()) return;
    CDocRtf& rapport = *m_Hote.Rapport();
    if (rapport.Ouvrir(CheminRapport, false) != 1) {
        Message(Texte("MSG_ERR_446"));
        SetModalResult(mrNone);
        return;
    }

    // Created after the opening has succeeded, so it is not active during the error message; it
    // lasts until the method returns.
    CSablier sablier;
    rapport.EcrireEntete();
    rapport.EcrirePiedDePage();
    rapport.InsererImage(RepertoireRacine() + "/data/Halvane.png", 0, 0);
    rapport.Tabulation();
    rapport.EcrireTexte(Texte("RTF_001", DepuisQ(QGuiApplication::applicationDisplayName()), VersionLogiciel()), 0,
                        {.Taille = 20, .Gras = true, .Italique = true, .Bordure = true});
    for (int i = 0; i < 3; ++i) rapport.FinParagraphe();

    // The label underlined, then an empty plain text that ends the underlining.
    struct SLigne {
        const char* Cle;
        // Tabs between the label and its separator. The row with none carries its own leading
        // space in the separator, " : ".
        int Tabulations;
        const char* Separateur;
        std::string Valeur;
        int FinsParagraphe;
    };
    const SLigne lignes[] = {
        {"RTF_005", 2, ": ", TexteDeChemin(FichierProjet), 2},   // the writer escapes the backslashes
        {"RTF_006", 2, ": ", DepuisQ(Titre->text()), 2},
        {"RTF_007", 1, ": ", DepuisQ(SousTitre->text()), 2},
        {"RTF_010", 0, " : ", DepuisQ(DateMaj->text()), 3},
    };
    for (const SLigne& ligne : lignes) {
        // The "RTF_007" row, for instance, gives the underlined label, the empty plain text, one
        // tab, ": ", the subtitle and two paragraph ends.
        rapport.EcrireTexte(Texte(ligne.Cle), 0, kTexteLibelle);
        rapport.EcrireTexte("", 0, kTexteSimple);
        for (int i = 0; i < ligne.Tabulations; ++i) rapport.Tabulation();
        rapport.EcrireTexte(ligne.Separateur, 0, kTexteSimple);
        rapport.EcrireTexte(ligne.Valeur, 0, kTexteSimple);
        for (int i = 0; i < ligne.FinsParagraphe; ++i) rapport.FinParagraphe();
    }

    rapport.EcrireTexte(Texte("RTF_011"), 2, {.Taille = 14, .Bordure = true});
    rapport.FinParagraphe();
    rapport.FinParagraphe();

    // The picture at the report's width, the panel's proportions kept.
    if (DrawProjet->width() > 0) {
        // Multiplied before dividing, since 420 / 640 in whole numbers would be 0. A panel of 640
        // by 420 gives about 0.656 of the report's width. The test above prevents a division by
        // zero; a panel without width leaves the page without its picture.
        const int hauteur = DrawProjet->height() * kLargeurImageRapport / DrawProjet->width();
        rapport.InsererImage(DrawProjet->RendreImage(kLargeurImageRapport, hauteur), hauteur, kHauteurImageRapportCm);
    }
    rapport.FinParagraphe();
}
