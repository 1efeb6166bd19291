#pragma once
// The named controls every window builds, and the OK / Annuler / Appliquer / Aide bar of the
// dialogs. A control's name is its objectName, through which TFormHalvane captions it from the UI
// text table ("LIB_" + name); its design text is UTF-8 and shows until then.
#include <QMargins>
#include <QPixmap>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <functional>
#include <initializer_list>

class QComboBox;
class QFont;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;
class TFormHalvane;

// Names the control and gives it back.
template <typename T>
T* Nommer(T* controle, const char* nom) {
    controle->setObjectName(QString::fromLatin1(nom));
    return controle;
}

// A named control of a class built from (text, parent): a label, a button, a check box...
template <typename W>
W* CreerControle(QWidget* parent, const char* nom, const char* texte) {
    return Nommer(new W(QString::fromUtf8(texte), parent), nom);
}

QLabel* CreerLabel(QWidget* parent, const char* nom, const char* texte);
// A named edit whose text shows from its start (MontrerLeDebut).
QLineEdit* CreerEdit(QWidget* parent, const char* nom);
QPushButton* CreerBouton(QWidget* parent, const char* nom, const char* texte);
QGroupBox* CreerGroupe(QWidget* parent, const char* nom, const char* titre);
// A named picture control showing the image (and no text, so that no caption replaces it).
QLabel* CreerImage(QWidget* parent, const char* nom, const QPixmap& image);
// A named horizontal sunken line that separates parts of a window.
QFrame* CreerBevel(QWidget* parent, const char* nom);

// Fonts asked by their role, never by a face name that a machine may lack or replace with a
// wider family. The system's fixed-pitch font, for text whose columns must line up, and the
// application's font, each at that size in points (the text size the user chose scales it).
QFont PoliceFixe(double points);
QFont PoliceApplication(double points);

// How many times larger than usual (9 points, or the control's own size, on a 96 dpi screen) the
// control's text is drawn, at least 1. A length that a window gives in pixels for the usual text is
// multiplied by it, so that larger text still finds the room it had.
double AgrandissementTexte(const QWidget& controle);
// A length, or a size, given in pixels for the usual text, grown as the control's text is.
int PixelsSelonTexte(const QWidget& controle, int pixels);
QSize PixelsSelonTexte(const QWidget& controle, QSize pixels);

// Brings the margins and spacing of the control's layouts (its own and those nested in it) back to
// what the style gives on a usual 96 dpi screen, where a screen set to larger text spread them out.
// They hold no text: a tall window keeps that room for its texts. Nothing changes at 96 dpi, nor
// where the style sets the spacing of each pair of controls itself.
void EspacementsHabituels(QWidget& controle);

// The width the edit needs to show the text whole: the text, the frame and the edit's own margin
// of 2 on each side.
int LargeurSaisie(const QLineEdit& edit, const QString& texte);

// The text the program puts in the edit (a name, a value) shows from its start, as the window
// opens and whenever the program changes it: Qt leaves the cursor at the end of a text it sets,
// which scrolls a text longer than the edit to its end. While the user types in the edit, the
// cursor stays where the user puts it.
void MontrerLeDebut(QLineEdit& edit);

// The edit never narrower than the model text needs (a typical value of the field, "000,0"), so
// that a layout short of room does not squeeze it below the values it shows.
void LargeurMiniSaisie(QLineEdit* edit, const QString& modele);

// A choice filled as its window shows, once the layout has asked for its size, kept as wide as its
// longest label then and after.
void LargeurSelonContenu(QComboBox& choix);

// Brings the window's layouts up to date with what changed while it was shown (captions, a list's
// widest entry) and grows the window to the room they need; it never gets smaller. A layout
// passes a new minimum to its parent's one round of the event loop at a time; here the deepest
// go first, so that the window learns it at once. A text that wraps counts with the lines it takes
// at the window's width, which the window's minimum leaves out.
void AjusterAuContenu(QWidget& fenetre);

// Grows the window to the size its layouts ask for (their size hint: every control at the size it
// prefers, a frame that scrolls with all its controls in sight) as far as the available area of its
// screen holds it, its frame included; it never gets smaller. A window that shows its result and
// the controls the user sets opens with both whole where the screen has the room.
void AgrandirALaTailleDemandee(QWidget& fenetre);

// Keeps the window within the available area of its screen, its frame included (as the window
// manager draws it once known, else as Qt guesses it when it places a dialog): a larger window is
// made smaller. Where its controls need more room than the screen has, its charts give it up,
// each down to what its own texts need, and what still does not fit scrolls inside the window;
// the window's bar (the row of the buttons that close it, and what lies below) stays in sight
// under the scrolled part. A window that fits keeps its layout. Then PlacerDansEcran. The window
// base calls it once a window is filled at its first show.
void TenirDansEcran(QWidget& fenetre);

// Fits a window that grew while shown (its layouts asked for more room as columns, rows, panels or
// texts came, or its code resized it) to its screen as TenirDansEcran fits it at its first show:
// moved back inside the available area first, then, when still larger, made smaller, its contents
// scrolling under its bar. A window within its screen stays as it is, at the size and place the user
// gave it; one larger is made no smaller than the screen's room. The window base calls it whenever
// a shown window grows.
void RamenerDansEcran(QWidget& fenetre);

// The frame the window manager draws around the window: as it drew it, once it has; before, the
// room Qt allows for it when it places a dialog, the title bar above.
QMargins MargesCadre(const QWidget& fenetre);

// The room that frame takes, in each direction.
QSize CadreFenetre(const QWidget& fenetre);

// Moves the window, its frame included (the one the window manager will add when it has not yet
// drawn it), inside the available area of its screen; a window inside stays where it is.
void PlacerDansEcran(QWidget& fenetre);

// Makes the edit read-only and shows it so: the window's background instead of an input field's,
// its text still selectable and copied.
void LectureSeule(QLineEdit* edit);

// The buttons of a dialog's bar, named "ButtonOK", "ButtonAnnuler", "ButtonAppliquer" and
// "ButtonAide".
enum class BoutonBarre { OK, Annuler, Appliquer, Aide };

struct SBarreBoutons {
    QPushButton* OK = nullptr;
    QPushButton* Annuler = nullptr;
    QPushButton* Appliquer = nullptr;
    QPushButton* Aide = nullptr;
    // The row: a stretch, then the buttons in the order asked.
    QHBoxLayout* Ligne = nullptr;
};

// What the bar's buttons do. OK closes the window with mrOk once `ok` has returned, unless it set
// the modal result back to mrNone (a refusal); Annuler closes it with mrCancel and is the button
// of Escape; Appliquer calls `appliquer` and leaves the window open; Aide shows the help context.
// Members default-initialised, so that {.ok = ...} alone leaves no field without an initialiser.
struct SActionsBarre {
    // Initialised here so that a caller may name only the actions it has.
    std::function<void()> ok = {};
    std::function<void()> appliquer = {};
};

// Creates the buttons of the window's bar, in the order given, on `parent` (the window when null),
// binds them and lays them out in a row that the caller places.
SBarreBoutons CreerBarreBoutons(TFormHalvane& fenetre, std::initializer_list<BoutonBarre> boutons,
                                SActionsBarre actions = {}, QWidget* parent = nullptr);

// The Appliquer / OK / Annuler bar of the editing windows, OK the default button, handed to the
// window's members of those names and bound to its ButtonOKClick and ButtonAppliquerClick; the
// row is the caller's to place.
template <class Fenetre>
QHBoxLayout* CreerBarreAppliquerOKAnnuler(Fenetre& fenetre) {
    const SBarreBoutons barre =
        CreerBarreBoutons(fenetre, {BoutonBarre::Appliquer, BoutonBarre::OK, BoutonBarre::Annuler},
                          {.ok = [&fenetre] { fenetre.ButtonOKClick(); },
                           .appliquer = [&fenetre] { fenetre.ButtonAppliquerClick(); }});
    fenetre.ButtonAppliquer = barre.Appliquer;
    fenetre.ButtonOK = barre.OK;
    fenetre.ButtonOK->setDefault(true);
    fenetre.ButtonAnnuler = barre.Annuler;
    return barre.Ligne;
}

// The OK / Annuler bar of the dialogs, OK the default button, handed to the window's members of
// those names and bound to its ButtonOKClick; the row is the caller's to place.
template <class Fenetre>
QHBoxLayout* CreerBarreOKAnnuler(Fenetre& fenetre) {
    const SBarreBoutons barre = CreerBarreBoutons(fenetre, {BoutonBarre::OK, BoutonBarre::Annuler},
                                                  {.ok = [&fenetre] { fenetre.ButtonOKClick(); }});
    fenetre.ButtonOK = barre.OK;
    fenetre.ButtonOK->setDefault(true);
    fenetre.ButtonAnnuler = barre.Annuler;
    return barre.Ligne;
}
