#pragma once
// The base of the system's windows. It gives each window what the form library gave: captions
// from the UI text table when the window is shown, a help context with its "Aide" handler, the
// modal result that closes a window once a button's handler has returned, the reading of a real
// typed with the program's decimal separator, and the hourglass cursor put back before a message.
// Windows are laid out with Qt layouts; the base adds no control of its own. A window is fitted to
// its screen as it opens, and again whenever it grows while shown (RamenerDansEcran).
#include <QDialog>
#include <functional>
#include <string>

#include "core/Services.h"

class QAbstractButton;
class QAbstractItemView;
class QLineEdit;

// Modal results, as the form library numbered them (they match the message box answers).
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

class TFormHalvane : public QDialog {
    Q_OBJECT
public:
    explicit TFormHalvane(QWidget* parent = nullptr);
    ~TFormHalvane() override;

    // The help page shown by ButtonAideClick and F1; 0 shows the help's index.
    int HelpContext() const { return m_HelpContext; }
    void SetHelpContext(int contexte) { m_HelpContext = contexte; }
    // The "Aide" button's handler: the page of the help context, when help is installed.
    void ButtonAideClick();

    // The window's modal result. A button given a result by LierBouton sets it, runs its handler,
    // and closes the window with it when the handler left it set; a handler that refuses what was
    // typed sets mrNone and the window stays open with the user's entries.
    int ModalResult() const { return m_ModalResult; }
    void SetModalResult(int resultat) { m_ModalResult = resultat; }
    void LierBouton(QAbstractButton* bouton, int resultat, std::function<void()> gestionnaire = {});
    // Whether the button was bound to close its window (a result other than mrNone): OK,
    // Annuler, Fermer... The window's bar is where these lie.
    static bool FermeLaFenetre(const QAbstractButton& bouton);
    // Marks a button that ends the user's task in its window while leaving the window open (the
    // result added to the report). The user looks for it as for the ones that close the window.
    static void MarquerFinDeTache(QAbstractButton* bouton);
    // Whether the button ends the user's task: it closes its window, or it was marked so.
    static bool TermineLaTache(const QAbstractButton& bouton);
    // The button clicked by Escape (the form library's Cancel button); none by default, and then
    // Escape does nothing.
    void SetBoutonAnnuler(QAbstractButton* bouton) { m_BoutonAnnuler = bouton; }

    // A typed "." becomes the program's decimal separator in this edit.
    void SaisieReelle(QLineEdit* champ);
    // The same in the in-place editors of the grid's cells. A window that must look at the keys
    // of an editor (to refuse leaving a cell) gives itself as `filtre`: it sees them first.
    void SaisieReelleGrille(QAbstractItemView* grille, QObject* filtre = nullptr);
    // The in-place editor open on a cell of a grid set up by SaisieReelleGrille, or null.
    static QLineEdit* EditeurReelOuvert(const QAbstractItemView* grille);
    // The real in the edit, with the program's separator (a "." is accepted too). A text that is
    // not a number is refused with a message naming the field (its label's caption, else its
    // name); the field takes the focus and false is returned.
    bool LireReelSaisi(QLineEdit* champ, double& valeur);
    // The same, for a field whose refusal has its own message: the text of the key `cle`.
    bool LireReelSaisi(QLineEdit* champ, double& valeur, const char* cle);
    // The caption that names the field in a refusal: the label that points at it, without its
    // "&" and trailing colon; the field's objectName when no label does.
    std::string NomDuChamp(const QLineEdit* champ) const;

    // A message box through the services, after the hourglass cursors are put back.
    static int Message(const std::string& texte, const std::string& titre = {},
                       TypeMessage type = TypeMessage::Simple, int boutons = MB_OK);

protected:
    // Handlers a window overrides, called by the base: FormShow after the captions at each show,
    // FormAjustee after it; FormCloseQuery before closing (false keeps the window open);
    // FormClose once it closes.
    virtual void FormShow() {}
    // Called once FormShow has filled the window and it was fitted to its screen, before it is
    // placed: a window whose shape follows what it shows takes that shape here, within its screen.
    virtual void FormAjustee() {}
    virtual bool FormCloseQuery() { return true; }
    virtual void FormClose() {}

    bool event(QEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    void closeEvent(QCloseEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // Brings the window back within its screen when it grew while shown.
    void Ramener();

    int m_HelpContext = 0;
    int m_ModalResult = mrNone;
    bool m_Montree = false;
    bool m_Grandie = false;     // grown while shown, not yet brought back within its screen
    bool m_EnAjustement = false;   // fitted to its screen right now: its own resizes do not count
    QAbstractButton* m_BoutonAnnuler = nullptr;
};
