#pragma once
// The directivity lobes of a directive source type, one octave band at a time: the lobes of the
// band chosen in ComboBoxFrequence fill a grid (direction Phi, level L, width DeltaPhi), with row
// operations, a copy to every band, and the band's pattern drawn on a polar chart.
//
// The window works on its own copy of the seven lists: the opener hands them in (SetLobes), shows
// the window modally and, after OK, takes them back (GetLobes); every band then holds at least one
// lobe. The grid is stored into its band when the user leaves the band, at OK and by the copy; a
// refused store leaves that band's lists and the chosen band as they were.
#include <array>
#include <optional>
#include <vector>

#include "core/TFormHalvane.h"
#include "model/acoustique/CTypeSourceAcoustique.h"

class QComboBox;
class QCPPolarGraph;
class QCPTextElement;
class QCustomPlot;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The pattern of these lobes, one radius per whole degree 0 to 359: the largest of 0 and the
// lobes' levels at that angle. The pattern is symmetric about the 0-180 degree axis; a lobe gives
// its level L on its direction, 3 dB less half its width away, and nothing from its width on.
// Nothing when a level is not finite.
std::optional<std::array<double, 360>> DiagrammeDirectivite(const std::vector<s_Lobe>& lobes);

class TDefinitionDirectivite : public TFormHalvane {
    Q_OBJECT
public:
    static constexpr int kNbBandes = 7;
    enum { COL_LOBE = 0, COL_PHI = 1, COL_L = 2, COL_DELTA_PHI = 3 };

    explicit TDefinitionDirectivite(QWidget* parent = nullptr);
    ~TDefinitionDirectivite() override;

    QLabel* LabelFrequence;
    QComboBox* ComboBoxFrequence;
    QGroupBox* GroupBoxLobes;
    QTableWidget* StringGridLobes;   // row 0 the headers, column 0 the lobe numbers
    QPushButton* ButtonInserer;
    QPushButton* ButtonDupliquer;
    QPushButton* ButtonSupprimer;
    QPushButton* ButtonMonter;
    QPushButton* ButtonDescendre;
    QPushButton* ButtonDupliquerToutesOctaves;
    QCustomPlot* ChartLobes;
    QCPPolarGraph* SeriesLobes = nullptr;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

    void SetLobes(const std::vector<std::vector<s_Lobe>>& lobes) { Lobes = lobes; }
    const std::vector<std::vector<s_Lobe>>& GetLobes() const { return Lobes; }
    int GetOctaveAffichee() const { return OctaveAffichee; }
    // The radius of the drawn pattern at each point, for a test to read.
    std::vector<double> RayonsTraces() const;

    // Handlers.
    void FormShow() override;
    void ComboBoxFrequenceChange();
    void ButtonInsererClick();
    void ButtonDupliquerClick();
    void ButtonSupprimerClick();
    void ButtonMonterClick();
    void ButtonDescendreClick();
    void ButtonDupliquerToutesOctavesClick();
    void ButtonOKClick();
    // On releasing a key in the grid: Delete, Insert, Enter on a complete last row; any other
    // key redraws the pattern.
    void StringGridLobesKeyUp(int touche);

    void NumeroterLignes();
    void AfficherLobes();
    // Stores the grid's rows into that band: 1; -1 after the message naming the first bad row,
    // the band's lobes left whole.
    int EnregistrerLobes(int bande);
    // 1 when every band holds a lobe; -1 after the message naming the first that holds none.
    int VerifierOctaves();
    void TracerDirectivite();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    std::string Cellule(int ligne, int colonne) const;
    void EcrireCellule(int ligne, int colonne, const std::string& texte);
    // Gives the grid that many lobe rows (row 0 kept), the new ones empty.
    void DimensionnerLignes(int nbLobes);
    int LigneCourante() const;
    void PlacerCurseur(int ligne);
    void EchangerLignes(int a, int b);
    bool GrilleVide() const;

    std::vector<std::vector<s_Lobe>> Lobes;
    int OctaveAffichee = 0;
    QCPTextElement* m_Titre = nullptr;
    bool m_Remplissage = false;
};
