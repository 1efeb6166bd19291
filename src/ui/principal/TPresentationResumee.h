#pragma once
// The project summary window, shown when a new report is started: the project's title, subtitle,
// date of last change and a 3-D picture of it. OK creates the report at the path of the main
// window's save dialog and writes its first page (logo, product line, project file, title,
// subtitle, date and the picture); Cancel leaves no report open.
#include "core/TFormHalvane.h"

class CProjet;
class Canvas3D;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Help page of the summary window.
inline constexpr int kAidePresentationResumee = 32;

class TPresentationResumee : public TFormHalvane {
    Q_OBJECT
public:
    explicit TPresentationResumee(QWidget* parent = nullptr);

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
    void Disposer();
};
