/*
 * Edits the site, date, sky and orientation used by the project. The constructor builds the
 * controls and loads the city list, FormShow copies the project's localisation into them or sets
 * starting values, and choosing a city fills in its coordinates. ButtonOKClick reads everything
 * into local values first, then gives the project a whole new CLocalisation, so a refused field
 * leaves the old one untouched. The sky type is a number from 0 to 2 that follows the order of the
 * radio buttons.
 */
#include "ui/eclairage/TDefinitionLocalisation.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/KitControles.h"
#include "model/eclairage/CLocalisation.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"

namespace {

// The picture beside the orientation: the compass points, ">>>", and the project's axes, for the
// orientation is the direction of north measured from X towards Y.
QPixmap ImageOrientationLocalisation(const QFont& police) {
    const int h = 64;
    QPixmap image(164, h);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(police);
    p.setPen(QPen(Qt::black, 1));
    const QFontMetrics m(police);
    auto lettre = [&](const QPoint& centre, const char* texte) {
        const QString t = QString::fromLatin1(texte);
        // drawText takes the left end of the baseline, not the centre, so the text is moved left
        // by half its width and down by about half its ascent.
        p.drawText(centre.x() - m.horizontalAdvance(t) / 2, centre.y() + m.ascent() / 2 - 1, t);
    };
    // Compass: a cross with its four points.
    const QPoint c(32, h / 2);
    p.drawLine(c.x() - 14, c.y(), c.x() + 14, c.y());
    p.drawLine(c.x(), c.y() - 14, c.x(), c.y() + 14);
    lettre({c.x(), c.y() - 23}, "N");
    lettre({c.x(), c.y() + 23}, "S");
    lettre({c.x() - 23, c.y()}, "O");
    lettre({c.x() + 23, c.y()}, "E");
    lettre({84, h / 2}, ">>>");
    // Axes: X to the right, Y up, from a common origin.
    const QPoint o(114, h / 2 + 16);
    p.drawLine(o, o + QPoint(30, 0));
    p.drawLine(o, o - QPoint(0, 30));
    p.drawLine(o + QPoint(30, 0), o + QPoint(25, -3));
    p.drawLine(o + QPoint(30, 0), o + QPoint(25, 3));
    p.drawLine(o - QPoint(0, 30), o - QPoint(3, 25));
    p.drawLine(o - QPoint(0, 30), o - QPoint(-3, 25));
    lettre(o + QPoint(39, 0), "X");
    lettre(o - QPoint(0, 39), "Y");
    return image;
}

}  // namespace

TDefinitionLocalisation::TDefinitionLocalisation(CHoteEdition& hote, QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Hote(hote) {
    setObjectName("DefinitionLocalisation");
    setWindowTitle(QString::fromUtf8("Définition de la localisation"));
    SetHelpContext(kAideDefinitionLocalisation);
    CreerControles();

    // The city list, once for the dialog's life.
    CSablier sablier;
    LireVilles(RepertoireRacine() + "/data/Villes.txt", m_Villes);
    ComboBoxVilles->clear();
    // Entries are added in the order of m_Villes, so a combo index is also an index into that
    // list. ComboBoxVillesChange depends on this; sorting the combo alone would give a city the
    // coordinates of another.
    for (const SVille& ville : m_Villes) ComboBoxVilles->addItem(VersQ(LibelleVille(ville)));
    // Adding the first item to an empty combo selects it, so the selection is cleared to avoid
    // showing a city nobody chose.
    ComboBoxVilles->setCurrentIndex(-1);
}

void TDefinitionLocalisation::CreerControles() {
    LabelVille = CreerLabel(this, "LabelVille", "Ville :");
    ComboBoxVilles = Nommer(new QComboBox(this), "ComboBoxVilles");
    ComboBoxVilles->setEditable(true);
    // Free text is allowed, but it must not become an item: an added entry would have no
    // counterpart in m_Villes.
    ComboBoxVilles->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxVilles->setMaxVisibleItems(20);
    ComboBoxVilles->setMinimumContentsLength(28);
    // activated fires on a user's choice, not on changes made by code. FormShow can therefore set
    // the text and index without the stored latitude and longitude being overwritten by a city's.
    connect(ComboBoxVilles, &QComboBox::activated, this, [this] { ComboBoxVillesChange(); });

    LabelLatitude = CreerLabel(this, "LabelLatitude", "Latitude : ");
    EditLatitude = CreerEdit(this, "EditLatitude");
    LabelLongitude = CreerLabel(this, "LabelLongitude", "Longitude : ");
    EditLongitude = CreerEdit(this, "EditLongitude");
    LabelDegresDecimaux = CreerLabel(this, "LabelDegresDecimaux", "Degrés décimaux");
    LabelMeridienStandard = CreerLabel(this, "LabelMeridienStandard", "Méridien standard (degrés) : ");
    EditMeridienStandard = CreerEdit(this, "EditMeridienStandard");
    EditMeridienStandard->setText(QStringLiteral("-15"));
    LabelDate = CreerLabel(this, "LabelDate", "Date :");
    DateTimePickerDate = Nommer(new QDateEdit(QDate::currentDate(), this), "DateTimePickerDate");
    DateTimePickerDate->setCalendarPopup(true);
    DateTimePickerDate->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    LabelTypeCiel = CreerLabel(this, "LabelTypeCiel", "Type de ciel :");
    RadioButtonSerein = CreerControle<QRadioButton>(this, "RadioButtonSerein", "Serein");
    RadioButtonPartiellementCouvert =
        CreerControle<QRadioButton>(this, "RadioButtonPartiellementCouvert", "Partiellement couvert");
    RadioButtonCouvert = CreerControle<QRadioButton>(this, "RadioButtonCouvert", "Couvert");
    LabelCoefReflexionSol = CreerLabel(this, "LabelCoefReflexionSol", "Coef. réflexion sol :");
    EditCoefReflexionSol = CreerEdit(this, "EditCoefReflexionSol");
    LabelOrientationBatiment = CreerLabel(this, "LabelOrientationBatiment", "Orient. bâtiment (degrés) :");
    EditOrientationBatiment = CreerEdit(this, "EditOrientationBatiment");
    LabelTempsStandard = CreerLabel(this, "LabelTempsStandard", "Temps standard (h) :");
    EditTempsStandard = CreerEdit(this, "EditTempsStandard");
    // Drawn with the dialog's own font so that its letters match the labels around it.
    ImageOrientation = CreerImage(this, "ImageOrientation", ImageOrientationLocalisation(font()));

    const std::pair<QLabel*, QWidget*> paires[] = {
        {LabelVille, ComboBoxVilles}, {LabelLatitude, EditLatitude}, {LabelLongitude, EditLongitude},
        {LabelMeridienStandard, EditMeridienStandard}, {LabelDate, DateTimePickerDate},
        {LabelCoefReflexionSol, EditCoefReflexionSol}, {LabelOrientationBatiment, EditOrientationBatiment},
        {LabelTempsStandard, EditTempsStandard}};
    for (const auto& [label, champ] : paires) label->setBuddy(champ);
    for (QLineEdit* edit : {EditLatitude, EditLongitude, EditMeridienStandard, EditCoefReflexionSol,
                            EditOrientationBatiment, EditTempsStandard})
        SaisieReelle(edit);

    auto* grille = new QGridLayout;
    grille->addWidget(LabelVille, 0, 0);
    grille->addWidget(ComboBoxVilles, 0, 1, 1, 2);
    grille->addWidget(LabelLatitude, 1, 0);
    grille->addWidget(EditLatitude, 1, 1);
    // The unit label spans rows 1 and 2, as it applies to both latitude and longitude.
    grille->addWidget(LabelDegresDecimaux, 1, 2, 2, 1);
    grille->addWidget(LabelLongitude, 2, 0);
    grille->addWidget(EditLongitude, 2, 1);
    grille->addWidget(LabelMeridienStandard, 3, 0);
    grille->addWidget(EditMeridienStandard, 3, 1);
    grille->addWidget(LabelDate, 4, 0);
    grille->addWidget(DateTimePickerDate, 4, 1);
    grille->addWidget(LabelTypeCiel, 5, 0, Qt::AlignTop);
    auto* ciels = new QVBoxLayout;
    for (QRadioButton* bouton : {RadioButtonSerein, RadioButtonPartiellementCouvert, RadioButtonCouvert})
        ciels->addWidget(bouton);
    grille->addLayout(ciels, 5, 1, 1, 2);
    grille->addWidget(LabelCoefReflexionSol, 6, 0);
    grille->addWidget(EditCoefReflexionSol, 6, 1);
    grille->addWidget(LabelOrientationBatiment, 7, 0);
    grille->addWidget(EditOrientationBatiment, 7, 1);
    grille->addWidget(ImageOrientation, 7, 2, 2, 1);
    grille->addWidget(LabelTempsStandard, 8, 0);
    grille->addWidget(EditTempsStandard, 8, 1);
    grille->setColumnStretch(1, 1);

    QHBoxLayout* barre = CreerBarreOKAnnuler(*this);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(grille);
    principal->addSpacing(8);
    principal->addLayout(barre);
    principal->setSizeConstraint(QLayout::SetFixedSize);   // a single fixed border
}

void TDefinitionLocalisation::FormShow() {
    ButtonOK->setEnabled(!m_Hote.ResultatsEnMemoire());
    // Clears the selection left by an earlier showing. The stored city is put back below as plain
    // text, so it appears even when the list does not contain it.
    ComboBoxVilles->setCurrentIndex(-1);
    // An exclusive group cannot uncheck its last button by itself.
    QRadioButton* ciels[] = {RadioButtonSerein, RadioButtonPartiellementCouvert, RadioButtonCouvert};
    for (QRadioButton* bouton : ciels) {
        bouton->setAutoExclusive(false);
        bouton->setChecked(false);
    }

    const CProjet* projet = m_Hote.Projet();
    const CLocalisation* loc = projet ? projet->GetLocalisation() : nullptr;
    if (!loc) {
        for (QLineEdit* edit : {EditLatitude, EditLongitude, EditCoefReflexionSol, EditOrientationBatiment,
                                EditTempsStandard})
            edit->clear();
        // The meridian is the one number given a starting value when there is no localisation; the
        // other fields are left empty and have to be typed before OK accepts them.
        EditMeridienStandard->setText(QStringLiteral("-15"));
        DateTimePickerDate->setDate(QDate::currentDate());
        ComboBoxVilles->setEditText(QString());
    } else {
        EditLatitude->setText(VersQ(FloatToStr(loc->GetLatitude())));
        EditLongitude->setText(VersQ(FloatToStr(loc->GetLongitude())));
        EditMeridienStandard->setText(VersQ(FloatToStr(loc->GetMeridienStandard())));
        EditCoefReflexionSol->setText(VersQ(FloatToStr(loc->GetCoefReflexionSol())));
        EditOrientationBatiment->setText(VersQ(FloatToStr(loc->GetOrientationBatiment())));
        EditTempsStandard->setText(VersQ(FloatToStr(loc->GetTempsStandard())));
        // QDateEdit ignores an invalid date, so a stored day that does not exist would leave the
        // date already shown.
        DateTimePickerDate->setDate(QDate(loc->GetAnnee(), loc->GetMois(), loc->GetJour()));
        // The stored number indexes the array, whose order must match TypeDeCiel(): 1 checks the
        // partly covered sky. The test keeps a value of 3 or more from reading past the end, and
        // no button is then checked.
        if (loc->GetTypeDeCiel() < 3) ciels[loc->GetTypeDeCiel()]->setChecked(true);
        ComboBoxVilles->setEditText(VersQ(loc->GetVille()));
    }
    // Exclusivity comes back only after the stored choice is checked. With no localisation the
    // three buttons stay unchecked, and ButtonOKClick asks for a choice.
    for (QRadioButton* bouton : ciels) bouton->setAutoExclusive(true);
}

void TDefinitionLocalisation::ComboBoxVillesChange() {
    const int i = ComboBoxVilles->currentIndex();
    // Covers the cleared selection, whose index is -1, as well as any index beyond the list. The
    // coordinates already typed are then kept.
    if (i < 0 || i >= static_cast<int>(m_Villes.size())) return;
    EditLatitude->setText(VersQ(FloatToStr(m_Villes[static_cast<size_t>(i)].Latitude)));
    EditLongitude->setText(VersQ(FloatToStr(m_Villes[static_cast<size_t>(i)].Longitude)));
}

// Inverse of the array order used in FormShow, so a saved sky type checks the same button again.
// -1 means that no button is checked.
int TDefinitionLocalisation::TypeDeCiel() const {
    if (RadioButtonSerein->isChecked()) return 0;
    if (RadioButtonPartiellementCouvert->isChecked()) return 1;
    if (RadioButtonCouvert->isChecked()) return 2;
    return -1;
}

void TDefinitionLocalisation::ButtonOKClick() {
    // Set first so that each early return below keeps the dialog open. It becomes mrOk only at the
    // end, after the project has received the new values.
    SetModalResult(mrNone);
    double latitude = 0, longitude = 0, meridien = 0, reflexion = 0, orientation = 0, temps = 0;
    if (!LireReelSaisi(EditLatitude, latitude, "MSG_ERR_568")) return;
    if (!LireReelSaisi(EditLongitude, longitude, "MSG_ERR_569")) return;
    if (!LireReelSaisi(EditMeridienStandard, meridien, "MSG_ERR_571")) return;
    const int ciel = TypeDeCiel();
    if (ciel < 0) {
        Message(Texte("MSG_ERR_572"));
        return;
    }
    if (!LireReelSaisi(EditCoefReflexionSol, reflexion, "MSG_ERR_570")) return;
    if (!LireReelSaisi(EditOrientationBatiment, orientation, "MSG_ERR_573")) return;
    if (!LireReelSaisi(EditTempsStandard, temps, "MSG_ERR_574")) return;
    // The hour must lie in 0 to 24 with 24 excluded: 0 and 23.5 pass, while 24 and -1 are refused
    // with the same message as unreadable text. The focus goes back to the field, as the text
    // itself was a valid number.
    if (!(temps >= 0 && temps < 24)) {
        EditTempsStandard->setFocus();
        Message(Texte("MSG_ERR_574"));
        return;
    }
    CProjet* projet = m_Hote.Projet();
    if (!projet) return;

    // A fresh object is filled completely rather than changing the project's own, so each stored
    // value has to be set here; one left out would fall back to the default of CLocalisation.
    auto loc = std::make_unique<CLocalisation>();
    loc->SetLatitude(latitude);
    loc->SetLongitude(longitude);
    loc->SetMeridienStandard(meridien);
    loc->SetTempsStandard(temps);
    const QDate date = DateTimePickerDate->date();
    loc->SetAnnee(date.year());
    loc->SetMois(date.month());
    loc->SetJour(date.day());
    // The cast from int loses nothing, as the -1 of an unchecked group was refused above and only
    // 0, 1 or 2 can reach this line.
    loc->SetTypeDeCiel(static_cast<std::uint8_t>(ciel));
    loc->SetCoefReflexionSol(reflexion);
    loc->SetOrientationBatiment(orientation);
    // The city is saved as the text shown, whether picked or typed. The coordinates come from
    // their own fields, so they may be adjusted without changing the name.
    loc->SetVille(DepuisQ(ComboBoxVilles->currentText()));
    // Ownership passes to the project here, and loc must not be used afterwards. The views are
    // refreshed after this so that they redraw with the new localisation.
    projet->SetLocalisation(std::move(loc));
    m_Hote.RafraichirVuesZoomTout();
    SetModalResult(mrOk);
}
