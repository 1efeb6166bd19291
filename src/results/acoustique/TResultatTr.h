#pragma once
// The reverberation-time result window: a text table of the time computed at every receiver of
// every Tr case, per octave band or treatment case (the last one left out), their means and
// standard deviations, and the calculation threshold as a level. The table is built when the
// window is shown; the report group adds it with a building view to the report.
#include <string>
#include <vector>

#include "core/TFormHalvane.h"

class CProjet;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

class TResultatTr : public TFormHalvane {
    Q_OBJECT
public:
    explicit TResultatTr(QWidget* proprietaire = nullptr);
    ~TResultatTr() override;

    void FormShow() override;
    void ButtonAjouterDansRapportClick();

    // The table's lines (code page 1252, tabs included), as Resultat shows them.
    const std::vector<std::string>& Lignes() const { return m_Lignes; }
    // A reverberation time as the table and the report write it: "0.500 s".
    static std::string TexteTr(double secondes);
    // The table's threshold level, or false when it cannot be computed: it needs the octave
    // bands of a Tr case's source and the threshold of the calculation parameters.
    static bool NiveauSeuil(const CProjet& projet, double& niveau);

    QTextEdit* Resultat = nullptr;
    QGroupBox* GroupBoxRapport = nullptr;
    QLabel* LabelCommentaires = nullptr;
    QPlainTextEdit* MemoCommentaires = nullptr;
    QPushButton* ButtonAjouterDansRapport = nullptr;
    QPushButton* ButtonFermer = nullptr;

private:
    std::vector<std::string> m_Lignes;
};
