// The acoustic calculation command, the calculation manager's start or wake-up, and the items of
// the Résultats menu.
#include "ui/principal/TMainFenetre.h"

#include <QAction>
#include <QStatusBar>
#include <QTimer>
#include <cstdio>
#include <iterator>
#include <filesystem>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/CalculsDelaisses.h"
#include "model/acoustique/CBruit.h"
#include "model/projet/CProjet.h"
#include "platform/Processus.h"
#include "platform/TexteQt.h"
#include "results/acoustique/TResultatCartographieAcoustique.h"
#include "results/acoustique/TResultatImporterCartographieAcoustique.h"
#include "results/acoustique/TResultatImporterDecroissance.h"
#include "results/acoustique/TResultatSaisieCartographieAcoustique.h"
#include "results/acoustique/TResultatSaisieDecroissance.h"
#include "results/acoustique/TResultatDecroissance.h"
#include "results/acoustique/TResultatTableauAcoustique.h"
#include "results/acoustique/TResultatTr.h"
#include "results/acoustique/TResultatDN.h"
#include "results/acoustique/TResultatD2S.h"
#include "results/acoustique/TResultatSTI.h"
#include "results/eclairage/TResultatImporterCartographieEclairage.h"
#include "results/eclairage/TResultatTableauEclairage.h"
#include "ui/acoustique/TCalculAcoustique.h"
#include "ui/acoustique/TDefinitionAbsorptionAtmospherique.h"
#include "ui/acoustique/TDefinitionBruitDeFond.h"

namespace {

constexpr const char* kNomGestionnaire = "HalvaneCalcul";

// Whether the absorption is to be completed: the 1000 Hz band is not given in octaves, or any
// case is not given in case analysis.
bool AbsorptionAtmospheriqueManquante(const CProjet& projet) {
    if (projet.GetTypeAnalyse() == ANALYSE_CAS) {
        for (int cas = 0; cas < projet.GetNbCas(); ++cas)
            if (projet.GetAbsorptionAtmospherique(cas) == kAbsorptionNonDonnee) return true;
        return false;
    }
    return projet.GetAbsorptionAtmospherique(kBande1000Hz) == kAbsorptionNonDonnee;
}

// Octaves take the whole default table, over what was given; cases keep what was given and an
// unset case takes the 1000 Hz value.
void CompleterAbsorptionAtmospherique(CProjet& projet) {
    if (projet.GetTypeAnalyse() == ANALYSE_CAS) {
        for (int cas = 0; cas < projet.GetNbCas(); ++cas)
            if (projet.GetAbsorptionAtmospherique(cas) == kAbsorptionNonDonnee)
                projet.SetAbsorptionAtmospherique(cas, kAbsorptionAtmospheriqueParDefaut[kBande1000Hz]);
        return;
    }
    for (int bande = 0; bande < static_cast<int>(std::size(kAbsorptionAtmospheriqueParDefaut)); ++bande)
        projet.SetAbsorptionAtmospherique(bande, kAbsorptionAtmospheriqueParDefaut[bande]);
}

}  // namespace

void TMainFenetre::MenuCalculAcoustiqueClick(QObject*) {
    SetModeVues(MODE_NORMAL);
    if (!m_Projet) return;
    // Kept results that no manager will give back any more come back before a launch replaces
    // or keeps them, as a withdrawal gives them back, with the project's file their launch kept.
    for (const std::string& message : RendreCalculsDelaisses(GetBaseProjet()))
        Services().Message(message, {}, TypeMessage::Information);
    if (SuivreFichierProjet() == SuiviFichier::Annule) return;

    // Complete the atmospheric absorption, which the user may decline.
    if (AbsorptionAtmospheriqueManquante(*m_Projet)) {
        if (Services().Message(Texte("MSG_QUES_042"), Texte("MSG_CONFIRMATION"), TypeMessage::Question, MB_YESNO) !=
            IDYES)
            return;
        CompleterAbsorptionAtmospherique(*m_Projet);
    }

    // A propagation calculation compares its levels with the background noise: offer to define it.
    if (m_Projet->GetTypeCalculAcoustique() == CALCUL_PROPAGATION) {
        const CBruitDeFond* bruit = m_Projet->GetBruitDeFond();
        if ((bruit == nullptr || bruit->ANiveauIndefini()) &&
            Services().Message(Texte("MSG_QUES_068"), Texte("MSG_CONFIRMATION"), TypeMessage::Question, MB_YESNO) ==
                IDYES)
            MenuDefinitionBruitDeFondClick();
    }

    // The calculation files are named after the project file: it must be saved first.
    if (m_Projet->EstModifie() && FileSaveAs() != 1) return;

    TCalculAcoustique fenetre(*this, this);
    if (Services().MontrerModal(fenetre) != mrOk) return;
    MettreAJourMenus();
    m_Projet->DeselectionnerTout();
    RafraichirVues(false);
}

void TMainFenetre::MenuDefinitionBruitDeFondClick(QObject*) {
    SetModeVues(MODE_NORMAL);
    if (!m_Projet) return;
    if (m_Projet->GetTypeAnalyse() == ANALYSE_OCTAVE) {
        TDefinitionBruitDeFondOctave dialogue(*this, this);
        Services().MontrerModal(dialogue);
    } else if (m_Projet->GetTypeAnalyse() == ANALYSE_CAS) {
        TDefinitionBruitDeFondCas dialogue(*this, this);
        Services().MontrerModal(dialogue);
    }
    MettreAJourMenus();
}

void TMainFenetre::MenuDefinitionAbsorptionAtmospheriqueClick(QObject*) {
    SetModeVues(MODE_NORMAL);
    if (!m_Projet) return;
    TDefinitionAbsorptionAtmospherique dialogue(*this, this);
    Services().MontrerModal(dialogue);
}

void TMainFenetre::MenuGestionCalculAcoustiqueClick(QObject*) {
    // A running manager of this installation only needs to be told: it imports the queue and
    // comes to the front.
    if (GestionnaireEnCours()) {
        CreerSignalAffiche();
        return;
    }
    const std::string programme =
        (std::filesystem::path(CheminExecutable()).parent_path() / kNomGestionnaire).string();
    if (!LancerProgramme({programme}, false)) Services().Message(Texte("MSG_ERR_426"));
}

std::vector<int> TMainFenetre::CalculsSansGestionnaire() const {
    std::vector<int> types;
    if (!m_Projet) return types;
    const std::string dossierFile = RepertoireRacine() + "/solveur/acoustique";
    for (int type = 0; type < kNbTypesCalcul; ++type)
        if (const std::string base = GetBaseCalcul(type);
            AttendSansGestionnaire(base, dossierFile) || RepriseSansGestionnaire(base, dossierFile))
            types.push_back(type);
    return types;
}

std::string TMainFenetre::TexteSansGestionnaire(const std::string& base) {
    // An engine started before the manager closed may still run a part: the others wait.
    if (const std::vector<std::string> parties = PartiesEnCours(base); !parties.empty()) {
        std::string numeros = parties.front();
        for (size_t i = 1; i < parties.size(); ++i) numeros += (i + 1 < parties.size() ? ", " : " et ") + parties[i];
        return Texte(parties.size() == 1 ? "SANS_GESTIONNAIRE_PARTIE_EN_COURS" : "SANS_GESTIONNAIRE_PARTIES_EN_COURS",
                     numeros);
    }
    if (RepriseSansGestionnaire(base, RepertoireRacine() + "/solveur/acoustique"))
        return Texte("SANS_GESTIONNAIRE_REPRISE");
    return Texte("SANS_GESTIONNAIRE_PERSONNE");
}

void TMainFenetre::SignalerCalculsSansGestionnaire() {
    // Shown before the window is up, the question would stand over nothing: asked once it is.
    if (m_PremierAffichage) {
        QTimer::singleShot(0, this, [this] { SignalerCalculsSansGestionnaire(); });
        return;
    }
    const std::vector<int> types = CalculsSansGestionnaire();
    if (types.empty()) return;
    const std::string projet = TexteDeChemin(NomFichier);
    std::string libelle;
    // One question for them all: one manager runs them all.
    if (types.size() == 1) {
        LibelleTypeCalculAcoustique(types.front(), libelle);
        ProposerDemarrerGestionnaire(Texte("MSG_QUES_CALCUL_SANS_GESTIONNAIRE", libelle, projet,
                                           TexteSansGestionnaire(GetBaseCalcul(types.front()))));
        return;
    }
    std::string liste;
    for (const int type : types) {
        LibelleTypeCalculAcoustique(type, libelle);
        liste += "\n- " + libelle + " : " + TexteSansGestionnaire(GetBaseCalcul(type));
    }
    ProposerDemarrerGestionnaire(Texte("MSG_QUES_CALCULS_SANS_GESTIONNAIRE", projet, liste));
}

bool TMainFenetre::ProposerDemarrerGestionnaire(const std::string& texte) {
    if (Services().Message(texte, Texte("MSG_CONFIRMATION"), TypeMessage::Question, MB_YESNO,
                           {Texte("LIB_BoutonDemarrerGestionnaire"), Texte("LIB_BoutonPlusTard")}) != IDYES)
        return false;
    MenuGestionCalculAcoustiqueClick(nullptr);
    return true;
}

// --- Résultats

bool TMainFenetre::PreparerResultatsAcoustiques(bool modeNormal) {
    if (modeNormal) SetModeVues(MODE_NORMAL);
    if (!m_Projet || m_Projet->GetDomaine() != DOMAINE_ACOUSTIQUE) return false;
    return PreparerResultats() == 1;
}

bool TMainFenetre::PreparerCartesEclairage() {
    if (SuivreFichierProjet() == SuiviFichier::Annule) return false;
    // Computed, read, imported and averaged maps all count as loaded results.
    if (ResultatsCharges) return true;
    // Results computed in an earlier session lie beside the project: offer to read them. The
    // user who declines knows they are there and is told nothing.
    if (ResultatsEclairagePresents()) return ChargerResultats(false) == 1 && ResultatsCharges;
    Services().Message(Texte("MSG_ERR_RESULTATS_ECLAIRAGE_ABSENTS"));
    return false;
}

void TMainFenetre::MenuResultatTableauxNiveauxClick(QObject*) {
    if (m_Projet && m_Projet->GetDomaine() == DOMAINE_ECLAIRAGE) {
        // The lighting table opens at its start: no entity to find.
        SetModeVues(MODE_NORMAL);
        if (PreparerCartesEclairage()) OuvrirTableauEclairage(*this, this);
        return;
    }
    if (PreparerResultatsAcoustiques(true)) OuvrirTableauAcoustique(this, Texte("LIB_ResultatsNiveaux"));
}
void TMainFenetre::MenuResultatTableauxImpactsPlansClick(QObject*) {
    if (PreparerResultatsAcoustiques(true)) OuvrirTableauAcoustique(this, Texte("LIB_ResultatsImpactsPlans"));
}
void TMainFenetre::MenuResultatTableauxImpactsCelluleClick(QObject*) {
    if (PreparerResultatsAcoustiques(true)) OuvrirTableauAcoustique(this, Texte("LIB_ResultatsImpactsCellules"));
}
void TMainFenetre::MenuResultatTableauxAbsorptionSansEncombrementClick(QObject*) {
    if (PreparerResultatsAcoustiques(true)) OuvrirTableauAcoustique(this, Texte("LIB_ResultatsAbsorptionSans"));
}
void TMainFenetre::MenuResultatTableauxAbsorptionAvecEncombrementClick(QObject*) {
    if (PreparerResultatsAcoustiques(true)) OuvrirTableauAcoustique(this, Texte("LIB_ResultatsAbsorptionAvec"));
}
void TMainFenetre::MenuResultatTableauxResidusClick(QObject*) {
    if (PreparerResultatsAcoustiques(true)) OuvrirTableauAcoustique(this, Texte("LIB_ResultatsResidus"));
}
void TMainFenetre::MenuResultatTableauTypeCalculClick(QObject*) {
    if (!PreparerResultatsAcoustiques(true)) return;
    std::string libelle;
    m_Projet->GetLibelleTypeCalcul(libelle);
    OuvrirTableauAcoustique(this, libelle);
}
void TMainFenetre::MenuResultatTableauSTIClick(QObject*) {
    if (PreparerResultatsAcoustiques(true)) OuvrirTableauAcoustique(this, Texte("LIB_STI"));
}
void TMainFenetre::MenuResultatVisualiserSTIClick(QObject*) {
    if (PreparerResultatsAcoustiques(false) && m_Projet->GetTypeCalculAcoustique() == CALCUL_D2S) OuvrirResultatSTI(this);
}
void TMainFenetre::MenuResultatImporterClick(QObject*) {
    if (m_Projet && m_Projet->GetDomaine() == DOMAINE_ECLAIRAGE) {
        SetModeVues(MODE_NORMAL);
        TResultatImporterCartographieEclairage fenetre(*this, this);
        // The imported map is shown as the computed one, also in a model that held none.
        if (Services().MontrerModal(fenetre) == mrOk) PrendreCartesEclairage();
        return;
    }
    if (!PreparerResultatsAcoustiques(true)) return;
    if (m_Projet->GetTypeCalculAcoustique() == CALCUL_PROPAGATION) {
        TResultatImporterCartographieAcoustique fenetre(*m_Projet, this);
        Services().MontrerModal(fenetre);
    } else if (m_Projet->GetTypeCalculAcoustique() == CALCUL_DL2) {
        TResultatImporterDecroissance fenetre(*m_Projet, this);
        Services().MontrerModal(fenetre);
    }
}

void TMainFenetre::MenuResultatVisualiserClick(QObject*) {
    SetModeVues(MODE_NORMAL);
    if (!m_Projet) return;
    if (m_Projet->GetDomaine() == DOMAINE_ACOUSTIQUE) {
        if (PreparerResultats() != 1) return;
        const TypeCalcul type = m_Projet->GetTypeCalculAcoustique();
        if (type == CALCUL_PROPAGATION) {
            OuvrirCartographieAcoustique(this);
        } else if (type == CALCUL_DL2) {
            if (!ResultatDecroissance) ResultatDecroissance = new TResultatDecroissance(this);
            Services().MontrerModal(*ResultatDecroissance);
        } else if (type == CALCUL_TR) {
            TResultatTr fenetre(this);
            ResultatTr = &fenetre;
            Services().MontrerModal(fenetre);
            ResultatTr = nullptr;
        } else if (type == CALCUL_DN) {
            OuvrirResultatDN(this);
        } else if (type == CALCUL_D2S) {
            OuvrirResultatD2S(this);
        }
    } else if (m_Projet->GetDomaine() == DOMAINE_ECLAIRAGE) {
        if (!PreparerCartesEclairage()) {
            MenuResultatVisualiser->setChecked(false);
            return;
        }
        // Lighting maps show the computed illuminances.
        CartesCalculees = true;
        MenuResultatVisualiser->setChecked(true);
        MenuResultatSaisie->setChecked(false);
        StatusLine->showMessage(VersQ(Texte("MSG_INFO_001")));
    }
}

void TMainFenetre::MenuResultatSaisieClick(QObject*) {
    SetModeVues(MODE_NORMAL);
    if (!m_Projet) return;
    if (m_Projet->GetDomaine() == DOMAINE_ACOUSTIQUE) {
        if (PreparerResultats() != 1) return;
        if (m_Projet->GetTypeCalculAcoustique() == CALCUL_PROPAGATION) {
            MenuResultatVisualiser->setChecked(false);
            MenuResultatSaisie->setChecked(false);
            TResultatSaisieCartographieAcoustique fenetre(*m_Projet, this);
            Services().MontrerModal(fenetre);
        } else if (m_Projet->GetTypeCalculAcoustique() == CALCUL_DL2) {
            TResultatSaisieDecroissance fenetre(*m_Projet, this);
            Services().MontrerModal(fenetre);
        }
    } else if (m_Projet->GetDomaine() == DOMAINE_ECLAIRAGE) {
        // Lighting maps show the maps entered by hand.
        CartesCalculees = false;
        MenuResultatVisualiser->setChecked(false);
        MenuResultatSaisie->setChecked(true);
        StatusLine->showMessage(VersQ(Texte("MSG_INFO_002")));
    }
}
