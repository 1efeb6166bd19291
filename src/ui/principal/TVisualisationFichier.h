#pragma once
// Shows a text file (the engine's error file of a calculation) line by line, read-only. The
// opener sets Fichier, shows the window modally and destroys it afterwards; a file that cannot
// be opened closes the window at once, and the opener is not told.
#include <string>

#include "core/TFormHalvane.h"

class QPlainTextEdit;

class TVisualisationFichier : public TFormHalvane {
    Q_OBJECT
public:
    explicit TVisualisationFichier(QWidget* parent = nullptr);

    std::string Fichier;   // the path of the file to show (code page 1252)

    QPlainTextEdit* Memo;

protected:
    void FormShow() override;
};
