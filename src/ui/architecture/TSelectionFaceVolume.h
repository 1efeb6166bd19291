#pragma once
// Asks which face of an obstacle volume is meant when a view picks a plane and the double-click
// landed on a volume. One line per face, in face order; clicking a line highlights that face in
// the views. The line's position is the face: labels may have several words, so a line's text
// is never matched against them. Closing, in any way, removes every highlight of the project.
#include "core/TFormHalvane.h"

class CGroupeVolume;
class QListWidget;
class QPushButton;

class TSelectionFaceVolume : public TFormHalvane {
    Q_OBJECT
public:
    explicit TSelectionFaceVolume(QWidget* proprietaire = nullptr);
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
};

// The face of `volume` the user picks (owner `proprietaire`); null when the picker closed
// without a face.
class CPlan;
CPlan* ChoisirFaceVolume(QWidget* proprietaire, CGroupeVolume& volume);
