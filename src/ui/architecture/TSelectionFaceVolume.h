#pragma once
// Asks which face of an obstacle volume is meant when a view picks a plane and the double-click
// landed on a volume. One line per face, in face order; clicking a line highlights that face in
// the views. The line's position is the face: labels may have several words, so a line's text
// is never matched against them. Closing, in any way, removes every highlight of the project.
#include "core/TFormHalvane.h"

class CGroupeVolume;
class CHoteEdition;
class QListWidget;
class QPushButton;

class TSelectionFaceVolume : public TFormHalvane {
    Q_OBJECT
public:
    // `hote`: whoever opens the picker; its views show the highlight.
    explicit TSelectionFaceVolume(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    ~TSelectionFaceVolume() override;

    // --- Controls
    QListWidget* ListePlans;
    QPushButton* ButtonOK;

    // Set by the opener before showing; not owned.
    CGroupeVolume* Volume = nullptr;
    // The face of the last line clicked; -1 until one is.
    int FaceChoisie = -1;

    // --- Handlers
    // The selected line's face is highlighted and chosen, every other face's highlight erased.
    void ListePlansClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    CHoteEdition& m_Hote;
};

// The face of `volume` the user picks (owner `proprietaire`); null when the picker closed
// without a face.
class CPlan;
CPlan* ChoisirFaceVolume(CHoteEdition& hote, QWidget* proprietaire, CGroupeVolume& volume);
