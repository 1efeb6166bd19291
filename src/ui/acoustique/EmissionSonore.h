#pragma once
// What the two source-type emission windows (per octave band and per treatment case) share: their
// opening by the project's analysis, their modes and the number handed to and back from the source
// window, the list of sources the type is for, the type chooser, the source-type database list,
// and the linking of the applied type to the selected sources.
//
// Modes (SetIndiceEdition): an index >= 0 edits the project's type at that list position; -1
// creates one type; -2 lets the user choose the type, or a new one, in ComboType, whose item 0 is
// the new type and item k the project's type at position k - 1.
//
// The source window sets DepuisSource, mode -2 and the number of its source's type (0 for none),
// creates the window with itself as owner (its edit "EditLibelle" gives the row of the source
// list), and reads GetNumeroTypeSource back after OK: the number of the type applied, or the one
// handed in when nothing was applied.
#include <string>
#include <vector>

class CHoteEdition;
class CProjet;
class CSourceAcoustique;
class CTypeSourceAcoustique;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;
class QVBoxLayout;
class QWidget;

inline constexpr int kNouveauTypeSource = -1;
inline constexpr int kChoixTypeSource = -2;

// What an opener sets before the show and reads back after it.
struct SOuvertureEmission {
    int IndiceEdition = kChoixTypeSource;
    bool DepuisSource = false;
    int NumeroTypeSource = 0;   // in: the source's type (0: none); out after OK from the source window
};

// Shows the emission window of the analysis of the host's project modally with `proprietaire` as
// owner and gives back its result (mrNone without a project or when it is analysed neither way);
// NumeroTypeSource is read back after OK.
int OuvrirEmissionSonore(CHoteEdition& hote, QWidget* proprietaire, SOuvertureEmission& ouverture);

class CEmissionSonore {
public:
    // Public: the opener sets it before the show.
    bool DepuisSource = false;

    // The controls both windows show on their left: the sources the type is for (one column, a
    // contiguous range of rows may be selected), the type chooser and the type's label.
    QLabel* LabelListeSourceAcoustique = nullptr;
    QTableWidget* ListeSourceAcoustique = nullptr;
    QLabel* LabelTypeDeSource = nullptr;
    QComboBox* ComboType = nullptr;
    QLabel* LabelLibelle = nullptr;
    QLineEdit* EditLabel = nullptr;

    void SetIndiceEdition(int indice) { m_IndiceEdition = indice; }
    int GetIndiceEdition() const { return m_IndiceEdition; }
    void SetNumeroTypeSource(int numero) { m_NumeroTypeSource = numero; }
    int GetNumeroTypeSource() const { return m_NumeroTypeSource; }

protected:
    // Makes the controls of the left side in the window and gives their layout.
    QVBoxLayout* CreerChoixType(QWidget* fenetre, const char* texteLibelle);

    // "LIB_Nouveau" and every type's number (mode -2), "LIB_Nouveau" alone (-1), or the edited
    // type's number alone; item 0 selected.
    void RemplirComboType(QComboBox& combo, const CProjet& projet) const;
    // The type the window works on: the edited one, the combo's choice in mode -2, or -1 (new).
    int IndiceTravail(const QComboBox& combo) const;
    // Selects the item of the type of that number; false, item 0 selected, when no item names it.
    static bool SelectionnerNumero(QComboBox& combo, int numero);

    // One blank row outside mode -2; in mode -2 the label typed in the source window (owner's
    // edit "EditLibelle") or every project source, with their placeholder texts.
    void RemplirListeSources(QTableWidget& liste, const CProjet& projet, const QWidget* proprietaire) const;
    // The rows of the list's selection, top to bottom (the current row when none is selected).
    static std::vector<int> LignesSelectionnees(const QTableWidget& liste);
    // The type shared by the project sources of these rows, or null when their types differ, the
    // first has none, or a row names no source.
    static CTypeSourceAcoustique* TypeCommun(const CProjet& projet, const std::vector<int>& lignes);
    // Links the type to the sources of the selected rows, asking once (MSG_QUES_011) before the
    // first that has another type; No stops there. The project is marked modified when a link
    // changed. Gives the sources linked.
    static std::vector<CSourceAcoustique*> LierSources(CProjet& projet, CTypeSourceAcoustique* type,
                                                       const std::vector<int>& lignes);

    // Reloads the source-type database from its file and lists its labels; on a failure shows the
    // message of `cleErreur` with the database's reason. The database's result.
    static int ChargerBase(QListWidget& liste, const char* cleErreur);
    static void ListerBase(QListWidget& liste);
    // The database file of source types in the installation.
    static std::string CheminBase();

    // A label the project's record can hold (no tab, no line end); otherwise says so and false.
    static bool LibelleAccepte(const std::string& libelle);
    static bool Question(const char* cle, const char* titre);

    int m_IndiceEdition = kChoixTypeSource;
    int m_NumeroTypeSource = 0;
};
