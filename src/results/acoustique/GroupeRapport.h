#pragma once
// The report group of the indicator result windows: the comments written into the report with
// the result, and the button that opens the building view adding it. It works only while the
// main window's report is open.
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

struct SGroupeRapport {
    QGroupBox* GroupBoxRapport = nullptr;
    QLabel* LabelCommentaires = nullptr;
    QPlainTextEdit* MemoCommentaires = nullptr;
    QPushButton* ButtonAjouterDansRapport = nullptr;
};

// The group and its controls, laid out, in `parent`.
SGroupeRapport CreerGroupeRapport(QWidget* parent);
// At each showing: with the report open, the comments emptied; otherwise the group, its label
// and its button disabled.
void PreparerGroupeRapport(const SGroupeRapport& groupe);
