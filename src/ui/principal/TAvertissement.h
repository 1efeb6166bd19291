#pragma once
// The disclaimer: what the program's results are worth, in lines of the UI text table. Opened
// modally by the main window, which destroys it afterwards.
#include "core/TFormHalvane.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TAvertissement : public TFormHalvane {
    Q_OBJECT
public:
    // The number of lines of the disclaimer, LIB_MemoA_1 to LIB_MemoA_15.
    static constexpr int kNombreLignes = 15;

    // Captions the window and fills the memo.
    explicit TAvertissement(QWidget* parent = nullptr);

    QLabel* ImageIcone;
    QLabel* ImageA;
    QLabel* ImageE;
    QPlainTextEdit* MemoInfos;
    QPushButton* ButtonFermer;

private:
    void Disposer();
};
