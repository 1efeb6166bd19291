#pragma once
// The frame every architecture dialog shares: typed reals read with the program's decimal comma
// (a typed "." becomes it), the plain error box and the Yes/No question, the plane-type exchange
// behind "Type de plans", and the accepted flag that lets the window close without the question
// asked when the user abandons.
//
// The work lists hold one entry per line handed to the plane-type window, in line order; null
// means no type chosen yet. The properties are the project's: the dialog never creates or frees
// them. They are linked to the planes only when OK builds the entity.
#include <initializer_list>
#include <string>
#include <vector>

#include "core/TFormHalvane.h"

class CHoteEdition;
class CProjet;
class CProprieteAcoustique;
class CProprieteEclairage;
class QAbstractButton;
class QLineEdit;

// The plane-type window a project's domain and analysis open.
enum class FenetreTypesDePlans { Aucune, Octave, Cas, Optique };
FenetreTypesDePlans FenetreDesTypesDePlans(const CProjet& projet);

class TDialogueArchitecture : public TFormHalvane {
    Q_OBJECT
public:
    // `hote`: whoever opens the dialog; it gives the project and takes the view commands.
    TDialogueArchitecture(CHoteEdition& hote, QWidget* proprietaire);
    ~TDialogueArchitecture() override;

    // OK has built the entity: the window closes without the question.
    bool Accepte() const { return m_Accepte; }

    // The work lists, exchanged with the plane-type window.
    const std::vector<CProprieteAcoustique*>& ProprietesAcoustiques() const { return m_ProprietesAcoustiques; }
    const std::vector<CProprieteEclairage*>& ProprietesOptiques() const { return m_ProprietesOptiques; }

protected:
    // A numeric field, the message its text gets when it is not a number, and where its value goes.
    struct SChampReel {
        QLineEdit* Champ;
        const char* CleConversion;
        double* Valeur;
    };

    // The project the dialogs edit: the host's.
    CProjet* Projet() const;

    // The real in the edit, read with a decimal comma; false, nothing shown, when it is not one.
    static bool LireReel(const QLineEdit* champ, double& valeur);
    // Reads the fields in order; the first text that is not a number shows its message, takes the
    // focus and ends the reading with false.
    bool LireChamps(std::initializer_list<SChampReel> champs);
    // The integer in the edit; otherwise the key's message, the focus on the edit and false.
    bool LireEntier(QLineEdit* champ, int& valeur, const char* cle);

    // The text of the key in a plain box with OK only.
    static void Erreur(const std::string& cle);
    // The text of the key in a Yes/No box with a question icon; true on Yes.
    static bool Question(const std::string& cle);

    // Hands the lines and the work list of the project's plane-type window to it in chooser mode
    // and shows it; when it closes with OK, its list replaces the work list and `ok` is enabled.
    // True after OK. `lignes` has one line per entry of the matching work list.
    bool ChoixTypesDePlans(const std::vector<std::string>& lignes, QAbstractButton* ok);
    // The same with the given window, for the entities whose types do not follow the domain.
    bool ChoixTypesDePlans(const std::vector<std::string>& lignes, QAbstractButton* ok, FenetreTypesDePlans fenetre);

    // Whether every entry of the work list the project's domain uses holds a property.
    bool TypesComplets(const CProjet& projet) const;
    // What the window put into the project is undone, when the user agrees; true to close.
    virtual bool ConfirmerAbandon() = 0;
    bool FormCloseQuery() override { return m_Accepte || ConfirmerAbandon(); }

    CHoteEdition& m_Hote;
    bool m_Accepte = false;
    std::vector<CProprieteAcoustique*> m_ProprietesAcoustiques;
    std::vector<bool> m_TransmissionPossible;
    std::vector<bool> m_TransmissionActive;
    std::vector<CProprieteEclairage*> m_ProprietesOptiques;
    // Shapes that exist only for lighting open the optical window in every project.
    bool m_TypesOptiquesSeuls = false;
    // The transmission switch of the acoustic window stays as the dialog handed it.
    bool m_TransmissionFigee = false;
};
