#pragma once
// The frame of the forms that add an indicator result to the report: the building on a 3-D
// panel seen in the plane the user chooses (3-D, XY, YZ or ZX), and on OK a new report page
// with the form's title, the view's heading, the building picture, the form's own result block
// and the result window's comments. A form of the family says what it highlights on the
// building, which title it writes and what follows the picture.
//
// The building picture is written beside the project (its base path + ".png") and inserted from
// there; each form decides whether it stays. A chart goes into the report from memory.
#include <string>
#include <vector>

#include "core/CDocRtf.h"
#include "core/TFormHalvane.h"

class Canvas3D;
class QCustomPlot;
class QFrame;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TVueBatIndicateur : public TFormHalvane {
    Q_OBJECT
public:
    // nom: the form's name, which keys its caption; commentaires: the result window's memo.
    TVueBatIndicateur(QWidget* proprietaire, const char* nom, const QPlainTextEdit* commentaires);
    ~TVueBatIndicateur() override;

    // --- Handlers
    void FormShow() override;
    void DrawProjetPaint();
    void RadioButton3DClick();
    void RadioButtonXYClick();
    void RadioButtonYZClick();
    void RadioButtonZXClick();
    void ButtonOKClick();

    // The picture beside the project.
    static std::string CheminImage();
    // The comment lines of the result window; none for an empty memo.
    std::vector<std::string> LignesCommentaires() const;

    QGroupBox* GroupBoxPlanDeRepresentation = nullptr;
    QRadioButton* RadioButton3D = nullptr;
    QRadioButton* RadioButtonXY = nullptr;
    QRadioButton* RadioButtonYZ = nullptr;
    QRadioButton* RadioButtonZX = nullptr;
    QFrame* PanelGraphe = nullptr;
    Canvas3D* DrawProjet = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonAnnuler = nullptr;

    // Report styles.
    static constexpr CStyleTexte kStyleTitre{.Taille = 14, .Souligne = true};
    static constexpr CStyleTexte kStyleEntete{.Taille = 12, .Souligne = true};
    static constexpr CStyleTexte kStyleCorps{.Taille = 10};
    static void EcrireTitre(CDocRtf& rapport, const std::string& texte) { rapport.EcrireTexte(texte, 2, kStyleTitre); }
    static void EcrireEntete(CDocRtf& rapport, const std::string& texte) { rapport.EcrireTexte(texte, 2, kStyleEntete); }
    static void EcrireCorps(CDocRtf& rapport, const std::string& texte) { rapport.EcrireTexte(texte, 0, kStyleCorps); }

protected:
    // The report title's key.
    virtual const char* CleTitre() const = 0;
    // Draws the form's own highlight over the project.
    virtual void Surligner() const {}
    // What follows the building picture.
    virtual void EcrireResultat(CDocRtf& rapport) = 0;
    // Whether the building picture stays beside the project once the page is written.
    virtual bool GarderImage() const { return false; }
    // A result window's chart at its size on screen, scaled to stand 8 cm high and no wider than
    // the text; one that cannot be drawn is left out, as the building picture is.
    static void InsererGraphique(CDocRtf& rapport, QCustomPlot& graphique);
    // New paragraphs before the comments' heading.
    virtual int ParagraphesAvantCommentaires() const { return 1; }
    // The building picture's width (it is square), in cm.
    virtual double LargeurImageCm() const { return kLargeurImageCm; }
    static constexpr double kLargeurImageCm = 12;
    // On a page that holds a chart and the figures below it, the building picture is as high as
    // the chart, so that the page and a short comment fit on one page rather than spilling a few
    // lines onto an almost empty one; the chart keeps its size, as it carries the result.
    static constexpr double kLargeurImageAvecFiguresCm = 8;

private:
    void DefinirAngles(int elevation, int rotation);
    // Prepares the panel's 3-D canvas for the plane chosen; false when none is.
    bool InitialiserVue();
    const QPlainTextEdit* m_Commentaires;
};
