#pragma once
// The entity picker: a small modal list of the faces of one entity picked in a view. The face of
// each selected line is highlighted in the views while the user moves through the list; the
// opener fills ListePlans, shows the window and, on OK, reads the chosen line.
//
// A line is the entity's name, " : ", then a face label (or a facet number for a profile). Only
// the first word of the label is compared with the faces' labels.
#include "core/TFormHalvane.h"

class CHoteEdition;
class QHBoxLayout;
class QListWidget;
class QPushButton;

class TListeSelection : public TFormHalvane {
    Q_OBJECT
public:
    explicit TListeSelection(CHoteEdition& hote, QWidget* parent = nullptr);

    QListWidget* ListePlans;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

    // The chosen line's position from 0, read after an OK result; -1 while none was chosen.
    int LigneChoisie = -1;
    // Set by the opener when the lighting maps show computed results: a circular profile's
    // lines then stand for its two sides, which the views do not highlight one by one.
    bool CartesCalculees = false;

    // OK with no line selected is refused with a message; the window stays open.
    void ButtonOKClick();
    // Highlights the face of every selected line and takes the highlight off the others.
    void ListePlansClick();
    // Chooses the selected line and closes with OK; nothing when no line is selected.
    void ListePlansDblClick();
    // Enter (13) acts as a double click.
    void ListePlansKeyDown(int touche);

protected:
    void FormShow() override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // The first selected line, or -1.
    int PremiereLigneSelectionnee() const;
    void Disposer(QHBoxLayout* boutons);

    CHoteEdition& m_Hote;
};
