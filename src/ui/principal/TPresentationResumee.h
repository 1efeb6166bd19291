#pragma once
// The project summary window, shown when a new report is started: the project's title, subtitle,
// date of last change and a 3-D picture of it. OK creates the host's report at the path its
// opener chose and writes its first page (logo, product line, project file, title, subtitle, date
// and the picture); Cancel leaves no report open.
#include <string>

#include "core/TFormHalvane.h"

class CHoteEdition;
class CProjet;
class Canvas3D;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// Help page of the summary window.
inline constexpr int kAidePresentationResumee = 32;

class TPresentationResumee : public TFormHalvane {
    Q_OBJECT
public:
    explicit TPresentationResumee(CHoteEdition& hote, QWidget* parent = nullptr);

    // Set by the opener before the show: where the report is created, and the project's file
    // that its first page names.
    std::string CheminRapport;
    std::string FichierProjet;

    QLabel* LabelTitre;
    QLineEdit* Titre;
    QLabel* LabelSousTitre;
    QLineEdit* SousTitre;
    QLabel* LabelDateMaj;
    QLineEdit* DateMaj;
    QLabel* LabelTypeDeCalcul;
    QLabel* LabelAcoustique;
    QCheckBox* CheckBoxAcoustique;
    QLabel* LabelEclairage;
    QCheckBox* CheckBoxEclairage;
    Canvas3D* DrawProjet;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

    // Draws the whole project, whatever its domain, for the panel's size.
    void DrawProjetPaint();
    // Creates the report and writes the summary page; a report that cannot be created is
    // reported and the window stays open.
    void ButtonOKClick();

    // The date of the project's last change as the window shows it, empty when never stamped.
    static std::string DateMiseAJour(const CProjet& projet);

protected:
    void FormShow() override;

private:
    void Disposer(QHBoxLayout* boutons);

    CHoteEdition& m_Hote;
};
