#pragma once
// The About box: the publisher's logo, the edition's picture, the program's version and the
// publisher's lines. Opened modally by the main window, which destroys it afterwards.
#include "core/TFormHalvane.h"

class QFrame;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The application's title, given to Qt at start-up and shown by the About box.
inline constexpr char kTitreApplication[] = "HalvaneA";

class TAPropos : public TFormHalvane {
    Q_OBJECT
public:
    explicit TAPropos(QWidget* parent = nullptr);

    QLabel* ImageIcone;
    QFrame* Bevel1;
    QLabel* ImageTorvik;
    QLabel* ImageA;
    QLabel* ImageE;
    QLabel* Version;
    QPlainTextEdit* Infos;
    QPushButton* ButtonOK;

protected:
    // The caption names the application and the version line gives the program's version.
    void FormShow() override;

private:
    void Disposer(QHBoxLayout* boutons);
};
