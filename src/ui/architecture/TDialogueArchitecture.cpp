/*
 * Reads typed numbers, shows messages and passes plane-type lists between an architecture dialog
 * and one of the acoustic or optical type windows. A derived dialog fills its work lists and calls
 * ChoixTypesDePlans, which picks the window from the project, lends it copies of the lists and
 * takes them back only after OK. TypesComplets then tells the dialog whether it may build with
 * those lists. The transmission flags run parallel to the acoustic list, so they are resized with
 * it before each exchange.
 */
#include "ui/architecture/TDialogueArchitecture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>

#include "core/CLangue.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "ui/acoustique/TDefinitionProprietesCas.h"
#include "ui/acoustique/TDefinitionProprietesOctave.h"
#include "ui/eclairage/TDefinitionProprietesOptique.h"

// The domain is tested before the analysis because the analysis type matters only in acoustics: a
// lighting project gets Optique whatever its analysis, and an acoustic project with neither octave
// nor case analysis gets Aucune, for which no window opens.
FenetreTypesDePlans FenetreDesTypesDePlans(const CProjet& projet) {
    if (projet.GetDomaine() == DOMAINE_ECLAIRAGE) return FenetreTypesDePlans::Optique;
    if (projet.GetDomaine() != DOMAINE_ACOUSTIQUE) return FenetreTypesDePlans::Aucune;
    if (projet.GetTypeAnalyse() == ANALYSE_OCTAVE) return FenetreTypesDePlans::Octave;
    if (projet.GetTypeAnalyse() == ANALYSE_CAS) return FenetreTypesDePlans::Cas;
    return FenetreTypesDePlans::Aucune;
}

namespace {

// One modal show of an acoustic plane-type window in chooser mode over the caller's lines and
// lists; the lists are read back only when it closes with OK.
bool EchangerTypesAcoustiques(TFormHalvane& fenetre, CPlansProprietes& plans, QListWidget& liste,
                              const std::vector<std::string>& lignes, std::vector<CProprieteAcoustique*>& proprietes,
                              const std::vector<bool>& possible, std::vector<bool>& active, QWidget* transmission) {
    // The callers pass the same window twice, once as the form to show and once as its plane-list
    // part. Everything is set before the show because MontrerModal returns only once the window
    // has closed.
    plans.DepuisGeometrie = true;
    // A null pointer means the switch stays usable; callers pass the check box only when
    // m_TransmissionFigee is set.
    if (transmission) transmission->setEnabled(false);
    plans.SetTypeDePlanEdite(kChoixPropriete);
    liste.clear();
    for (const std::string& ligne : lignes) liste.addItem(VersQ(ligne));
    plans.ProprietesPlans = proprietes;
    plans.TransmissionPossible = possible;
    plans.TransmissionActive = active;
    // The window worked on copies, so leaving here keeps the caller's properties and flags as they
    // were. After OK the possible flags are not read back, since they are only an input.
    if (Services().MontrerModal(fenetre) != mrOk) return false;
    proprietes = plans.ProprietesPlans;
    active = plans.TransmissionActive;
    return true;
}

}  // namespace

TDialogueArchitecture::TDialogueArchitecture(CHoteEdition& hote, QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Hote(hote) {}

TDialogueArchitecture::~TDialogueArchitecture() = default;

CProjet* TDialogueArchitecture::Projet() const { return m_Hote.Projet(); }

bool TDialogueArchitecture::LireReel(const QLineEdit* champ, double& valeur) {
    return TryStrToFloat(DepuisQ(champ->text()), valeur);
}

bool TDialogueArchitecture::LireChamps(std::initializer_list<SChampReel> champs) {
    // Each value is stored as soon as its field is read, so after a failure the fields before the
    // bad one have already overwritten their targets. Callers must not use the values when this
    // returns false.
    for (const SChampReel& c : champs)
        if (!LireReelSaisi(c.Champ, *c.Valeur, c.CleConversion)) return false;
    return true;
}

bool TDialogueArchitecture::LireEntier(QLineEdit* champ, int& valeur, const char* cle) {
    if (TryStrToInt(DepuisQ(champ->text()), valeur)) return true;
    Erreur(cle);
    champ->setFocus();
    return false;
}

void TDialogueArchitecture::Erreur(const std::string& cle) { Message(Texte(cle), {}, TypeMessage::Simple, MB_OK); }

bool TDialogueArchitecture::Question(const std::string& cle) {
    return Message(Texte(cle), Texte("MSG_AVERTISSEMENT"), TypeMessage::Question, MB_YESNO) == IDYES;
}

bool TDialogueArchitecture::ChoixTypesDePlans(const std::vector<std::string>& lignes, QAbstractButton* ok) {
    CProjet* projet = Projet();
    // Without a project the test stops before FenetreDesTypesDePlans would dereference the null
    // pointer.
    return projet && ChoixTypesDePlans(lignes, ok,
                                        m_TypesOptiquesSeuls ? FenetreTypesDePlans::Optique : FenetreDesTypesDePlans(*projet));
}

bool TDialogueArchitecture::ChoixTypesDePlans(const std::vector<std::string>& lignes, QAbstractButton* ok,
                                              FenetreTypesDePlans fenetre) {
    CProjet* projet = Projet();
    if (!projet) return false;
    // Faces that do not stand on a room plane may transmit; the callers say which.
    m_TransmissionPossible.resize(m_ProprietesAcoustiques.size(), false);
    // Resizing keeps the flags a dialog has already set and gives false to added entries. With 6
    // properties and 4 flags, entries 4 and 5 start as false.
    m_TransmissionActive.resize(m_ProprietesAcoustiques.size(), false);
    bool accepte = false;
    switch (fenetre) {
    case FenetreTypesDePlans::Octave: {
        // The window lives only for this case, so its results must be copied into the work lists
        // before the block ends.
        TDefinitionProprietesOctave dialogue(m_Hote, this);
        accepte = EchangerTypesAcoustiques(dialogue, dialogue, *dialogue.ListePlans, lignes, m_ProprietesAcoustiques,
                                           m_TransmissionPossible, m_TransmissionActive,
                                           m_TransmissionFigee ? dialogue.CheckBoxTransmission : nullptr);
        break;
    }
    case FenetreTypesDePlans::Cas: {
        TDefinitionProprietesCas dialogue(m_Hote, this);
        accepte = EchangerTypesAcoustiques(dialogue, dialogue, *dialogue.ListePlans, lignes, m_ProprietesAcoustiques,
                                           m_TransmissionPossible, m_TransmissionActive,
                                           m_TransmissionFigee ? dialogue.CheckBoxTransmission : nullptr);
        break;
    }
    case FenetreTypesDePlans::Optique: {
        TDefinitionProprietesOptique dialogue(m_Hote, this);
        dialogue.OuvertParDialogue = true;
        dialogue.SetTypeDePlanEdite(TDefinitionProprietesOptique::kChoix);
        dialogue.ListePlans->clear();
        for (const std::string& ligne : lignes) dialogue.ListePlans->addItem(VersQ(ligne));
        // The optical list is exchanged here directly because this window has no transmission
        // flags to carry. As in acoustics, it is taken back only after OK.
        dialogue.ProprietesPlans = m_ProprietesOptiques;
        accepte = Services().MontrerModal(dialogue) == mrOk;
        if (accepte) m_ProprietesOptiques = dialogue.ProprietesPlans;
        break;
    }
    case FenetreTypesDePlans::Aucune:
        break;
    }
    // The button is only ever enabled here: cancelling a second choice leaves OK usable with the
    // types accepted the first time.
    if (accepte && ok) ok->setEnabled(true);
    return accepte;
}

bool TDialogueArchitecture::TypesComplets(const CProjet& projet) const {
    // One generic lambda serves both property types. An empty list counts as complete, so a caller
    // that needs a given number of entries must check the size as well, as
    // TDialogueBatiment::VerifierTypes does.
    auto complet = [](const auto& liste) {
        for (const auto* propriete : liste)
            if (!propriete) return false;
        return true;
    };
    if (projet.GetDomaine() == DOMAINE_ACOUSTIQUE) return complet(m_ProprietesAcoustiques);
    if (projet.GetDomaine() == DOMAINE_ECLAIRAGE) return complet(m_ProprietesOptiques);
    return true;
}
