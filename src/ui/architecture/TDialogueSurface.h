#pragma once
// What the three included-surface dialogs (rectangle, disc, trapezoid) share: the support's name
// and extent, the single face's plane type, the grid of copies asked in the grid window, and OK:
// a new surface is built in the chooser's placement, checked against its support and added; an
// edited one is compared with the fields and, when something differs, rebuilt in its own frame,
// checked and put in its place after a question. The grid of copies follows a successful OK,
// also when nothing differed.
#include <QPixmap>
#include <QPolygonF>
#include <initializer_list>
#include <memory>
#include <utility>

#include "ui/architecture/TDialoguePlacement.h"

class CPlanSurface;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class TDialogueSurface : public TDialoguePlacement {
    Q_OBJECT
public:
    ~TDialogueSurface() override;

    // --- Controls
    QLabel* Image1;
    QLabel* LabelNoSurface;
    QLineEdit* Numero;
    QLabel *LabelXMINI, *LabelYMINI, *LabelXMAXI, *LabelYMAXI;
    QPushButton* ButtonTypeDePlan;
    QPushButton* ButtonReseauSurfaces;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

    // --- Grid of copies, filled by the grid window.
    SGrilleCopies Reseau;

    // --- Handlers
    void ButtonTypeDePlanClick();
    void ButtonReseauSurfacesClick();
    void ButtonOKClick();

protected:
    // `optique`: a shape that counts only in lighting projects (optical type only, nothing
    // accepted while results are loaded).
    TDialogueSurface(CHoteEdition& hote, QWidget* proprietaire, bool optique);

    // A labelled edit of the shape, with the decimal filter, added to the fields in order.
    QLineEdit* Champ(const char* nomLabel, const char* texte, const char* nom);
    // Lays the window out once the shape's fields are made.
    void Disposer(const QPixmap& image);

    struct SClesSurface {
        const char* TypeManquant;
        const char* NonSurSupport;
        const char* NonCalculable;
        const char* RemplacementNonSurSupport;
        const char* RemplacementNonCalculable;
    };
    virtual const SClesSurface& Cles() const = 0;
    // Converts and checks the fields in the shape's order; the first failure shows its key.
    virtual bool LireDimensions() = 0;
    // A surface of the shape with the values read, without support nor frame.
    virtual std::unique_ptr<CPlanSurface> NouvelleForme() const = 0;
    virtual bool DimensionsEgales(const CPlanSurface& surface) const = 0;
    // The shape's edits emptied, or filled from the surface edited.
    virtual void AfficherForme(const CPlanSurface* surface) = 0;
    virtual std::unique_ptr<CPlanSurface> Copie(const CPlanSurface& surface) const = 0;

    void FormShow() override;

    // The picture of a shape in its support, with the local axes (a disc in the polygon's box).
    static QPixmap Image(const QPolygonF& forme, bool disque);
    // The value of an edited surface in the general form, or an empty edit for a new one.
    static void Afficher(QLineEdit* champ, const CPlanSurface* surface, double valeur);
    // Every pair equal within the relative tolerance of an unchanged edit.
    static bool Egaux(std::initializer_list<std::pair<double, double>> paires);
    // Sizes greater than 0, or the key's message.
    static bool Positifs(std::initializer_list<double> valeurs, const char* cle);

private:
    bool TypesRemplis() const;
    // The plane types (and the transmission of a rectangle) of the work lists on face 0; a
    // replacement takes both kinds whatever the domain.
    void AppliquerTypes(CPlanSurface& surface, bool remplacement) const;
    bool TypesEgaux(const CPlanSurface& surface) const;
    // Copies moved by (i DeltaX, j DeltaY); those off the support are dropped with one message.
    void CreerReseau(const CPlanSurface& surface);

    bool m_Optique;
    QFormLayout* m_Champs;
    // OK and Annuler after a stretch; the plane-type and grid buttons go in front.
    QHBoxLayout* m_Boutons;
};
