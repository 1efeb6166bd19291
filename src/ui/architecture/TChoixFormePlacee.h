#pragma once
// The base of the profile and surface choosers: the user picks the shape of what is placed on the
// support plane just chosen, and the chooser opens that shape's dialog for a new entity with the
// placement read from the local frame picker. When the dialog closes with OK the chooser closes
// with OK; otherwise a chooser that was shown shows itself again, with its shape, so the user can
// pick another or cancel, unless it hands the dialog's result on (m_RendreResultat). One driven
// without being shown never shows itself.
#include <functional>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QPixmap>

#include "core/TFormHalvane.h"
#include "platform/TexteQt.h"
#include "ui/architecture/TDialoguePlacement.h"

class CHoteEdition;
class QHBoxLayout;
class QPainter;
class QPushButton;
class QRadioButton;

class TChoixFormePlacee : public TFormHalvane {
    Q_OBJECT
public:
    ~TChoixFormePlacee() override;

    // Where the entity goes, read from the local frame picker by the opener.
    SPlacement Placement;

    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

    // Opens the dialog of the first shape selected and takes its result.
    void ButtonOKClick();

protected:
    // `hote`: whoever opens the chooser, handed on to the shape dialog; `titre` is UTF-8.
    TChoixFormePlacee(CHoteEdition& hote, QWidget* proprietaire, const char* nom, const char* titre);
    // A shape's picture and radio button; `groupe`: in a group box of its own.
    QRadioButton* Forme(const char* nom, const char* texte, const QPixmap& image, bool groupe);
    void Disposer();
    // The selected shape alone stays selected.
    void Choisir(QRadioButton* forme);
    // The dialog of the selected shape for a new entity, prepared and shown; its result.
    virtual int OuvrirForme() = 0;
    // The dialog T of a new entity at the chooser's placement, shown; its result. A surface
    // dialog also gets the support's name.
    template <class T>
    int Ouvrir(const std::string& numero = {}) {
        T dialogue(m_Hote, this);
        if constexpr (requires { dialogue.Numero; }) dialogue.Numero->setText(VersQ(numero));
        dialogue.SetPlacement(Placement);
        dialogue.SetIndiceEdition(-1);
        return Services().MontrerModal(dialogue);
    }
    // A small outline of a shape beside its button.
    static QPixmap Dessin(const std::function<void(QPainter&)>& dessin);
    bool ProjetAcoustique() const;

    CHoteEdition& m_Hote;
    std::vector<QRadioButton*> m_Formes;
    // The chooser closes with the shape dialog's result, whatever it is.
    bool m_RendreResultat = false;

private:
    QLayout* m_LigneFormes;
    QHBoxLayout* m_Boutons;
};
