#pragma once
// One acoustic result of the current project as a text table: the levels of the cells, extracts
// of the engine's files, the residues, and the tables of the DL2, Tr, D2S, DN and STI
// calculations. The opener sets the caption to the text of one result kind, the setters it
// needs, shows the window modally and destroys it. The table is built once, when the window is
// shown: the rows of levels are made from the cells as they are shown, copied or saved, so a
// hall's table holds no more than its blocks. The user copies, prints and saves it. Apart from the reverberation times read into the
// receivers of the Tr cases at construction, the window changes nothing in the model.
#include <QString>
#include <string>
#include <vector>

#include "core/CDocRtf.h"
#include "core/TFormHalvane.h"
#include "results/acoustique/CLignesTableau.h"

class CBruit;
class CProjet;
class CVueLignes;
class QStatusBar;
class QToolButton;

class TResultatTableauAcoustique : public TFormHalvane {
    Q_OBJECT
public:
    explicit TResultatTableauAcoustique(QWidget* proprietaire = nullptr);
    ~TResultatTableauAcoustique() override;

    // --- What the opener sets before the show. The spectra belong to the caller.
    void SetBruitDeParole(const CBruit* bruit) { m_BruitDeParole = bruit; }
    void SetHomme(bool homme) { m_Homme = homme; }
    void SetBruitDeFond(const CBruit* bruit) { m_BruitDeFond = bruit; }
    void SetTr(const std::vector<double>& tr) { m_Tr = tr; }
    // 0 entered by the user, 1 EDT, 2 Sabine, 3 Eyring.
    void SetSourceTr(unsigned char source) { m_SourceTr = source; }
    const CBruit* GetBruitDeParole() const { return m_BruitDeParole; }
    const CBruit* GetBruitDeFond() const { return m_BruitDeFond; }
    bool GetHomme() const { return m_Homme; }
    const std::vector<double>& GetTr() const { return m_Tr; }
    unsigned char GetSourceTr() const { return m_SourceTr; }

    // --- Handlers
    void FormShow() override;
    void SpeedButtonCopierClick();
    void SpeedButtonImprimerClick();
    void SpeedButtonSaveAsClick();
    void SpeedButtonSortirClick();

    // --- Builders: 1 when the table was built, -1 when it cannot be.
    int ConstruireTableauNiveaux();
    int ConstruireTableauImpacts(const std::string& chemin);
    int ConstruireTableauAbsorptions(const std::string& chemin, bool avecEncombrement);
    int ConstruireTableauResidus(const std::string& chemin);
    int ConstruireTableauDL2();
    int ConstruireTableauTr();
    int ConstruireTableauD2S(const CBruit* bruitParole);
    // The arguments after the speech noise are those of the STI table; the DN values do not use them.
    int ConstruireTableauDN(const CBruit* bruitParole, bool homme, const CBruit* bruitDeFond,
                            const std::vector<double>& tr, unsigned char sourceTr);
    int ConstruireTableauSTI(const CBruit* bruitParole, bool homme, const CBruit* bruitDeFond,
                             const std::vector<double>& tr, unsigned char sourceTr);

    // The table's text (code page 1252), lines separated by "\n".
    std::string ContenuResultat() const;
    const CLignesTableau& Lignes() const { return m_Lignes; }
    // The save dialog as FormShow set it up.
    const SOptionsFichier& OptionsSauvegarde() const { return m_OptionsSauvegarde; }
    // What the save writes once its file is chosen: the table as a document at `chemin`, in its
    // font, a stop per column (EcrireTableauRtf: 1, -1 or kEnregistrementAnnule).
    int EnregistrerTableauVers(const std::string& chemin, const CDocRtf::ProgressionTableau& progression = {}) const;

    QWidget* Panel1 = nullptr;
    QToolButton* SpeedButtonCopier = nullptr;
    QToolButton* SpeedButtonImprimer = nullptr;
    QToolButton* SpeedButtonSaveAs = nullptr;
    QToolButton* SpeedButtonSortir = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    CVueLignes* Resultat = nullptr;

protected:
    // Keeps the opener's caption over the translation of the window's texts.
    void showEvent(QShowEvent* evenement) override;

private:
    // Clears the table and sets its font: the fixed-pitch one for the engine's extracts.
    void Commencer(bool fixe);
    void Ajouter(std::string ligne) { m_Lignes.Ajouter(std::move(ligne)); }
    // Shows the lines held.
    void Publier();
    void AjouterTitre(const CProjet& projet);
    void AjouterSeuil(const CProjet& projet, double niveauReference);
    // The A-weighted total of the reference speech noise, or of `parole` when the database has none.
    static double ReferenceParole(const CBruit* parole);
    void LireTrParDefaut();

    const CBruit* m_BruitDeParole = nullptr;
    const CBruit* m_BruitDeFond = nullptr;
    bool m_Homme = true;
    std::vector<double> m_Tr;
    unsigned char m_SourceTr = 2;
    bool m_Fixe = false;                       // the font of the table being built
    CLignesTableau m_Lignes;
    SOptionsFichier m_OptionsSauvegarde;
    QString m_TitreOuvreur;                    // the caption as the opener set it, kept at show
};

// Creates the table window over `proprietaire` with that caption, shows it modally through the
// services and destroys it.
void OuvrirTableauAcoustique(QWidget* proprietaire, const std::string& titre);
