// The launch of the acoustic calculations: the engine inputs of every requested calculation,
// one queue file for the calculation manager, then the manager started or woken.
#include "ui/acoustique/TCalculAcoustique.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLocale>
#include <QTimeEdit>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "calculation/FichierDonneesAcoustique.h"
#include "calculation/FileAttenteCalculs.h"
#include "calculation/NomsCalcul.h"
#include "calculation/VerificationsCalcul.h"
#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/CParametres.h"
#include "core/EtatCalcul.h"
#include "model/projet/CProjet.h"
#include "platform/CRemplacementFichiers.h"
#include "platform/FichierTexte.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"

namespace {

// One requested calculation: its type, its base path and its number of parts (0 when it is
// not split by source).
struct SCalculDemande {
    int Type = 0;
    std::string Base;
    int Parties = 0;
};

// What keeps a calculation from being launched again.
enum class Occupation {
    Aucune,
    EnCours,      // its engine runs
    EnAttente,    // the installation's manager holds its input in its queue, running or not
};

// An input left waiting that no manager holds (its manager lost it) would never run: it is
// replaced, and so is not an occupation.
Occupation OccupationCalcul(const std::string& dossier, const std::string& base) {
    const CodeEtatCalcul etat = EtatCalcul(base);
    if (etat == ETAT_EN_COURS) return Occupation::EnCours;
    if (etat == ETAT_EN_ATTENTE && CalculRetenuParGestionnaire(dossier, base)) return Occupation::EnAttente;
    return Occupation::Aucune;
}

}  // namespace

void TCalculAcoustique::ButtonOKClick() {
    SetModalResult(mrNone);
    if (ValiderSaisies() == -1) return;
    MemoriserSaisiesType(ComboBoxTypeCalcul->currentData().toInt());
    // The parameter file as the engine will read it, edited or not since the start: one it would
    // refuse queues nothing that could only fail, and removes no results. Keys it will not use
    // are named, and the calculation goes on with the others.
    CParametres* parametres = CParametres::Instance();
    if (const std::string refus = parametres->RefusPourCalcul(); !refus.empty()) {
        Message(refus);
        return;
    }
    if (!parametres->Avertissement().empty())
        Message(parametres->Avertissement(), {}, TypeMessage::Avertissement, MB_OK);

    bool transmission = false, diffraction = false;
    for (int t = 0; t < kNbTypesCalcul; ++t) {
        if (!ACalculer[t]) continue;
        transmission = transmission || Parametres[t].Transmission;
        diffraction = diffraction || Parametres[t].Diffraction;
    }
    if (TypeLocalChoisi() == LOCAL_DIFFUS && (transmission || diffraction) &&
        Message(Texte("MSG_QUES_057"), Texte("MSG_AVERTISSEMENT"), TypeMessage::Question, MB_YESNO) != IDYES)
        return;

    if (ParametresModifies() && !EnregistrerParametres(true)) return;

    CSablier sablier;
    QApplication::processEvents();
    if (transmission && VerifierProprietesFacesEcrans(m_Projet) == -1) {
        Message(Texte("MSG_ERR_604"));
        return;
    }
    if (VerifierCoefficientsValides(m_Projet) == -1) {
        Message(Texte("MSG_ERR_605"));
        return;
    }

    // The current type first, then the other ticked types in type order.
    const int courant = m_Projet.GetTypeCalculAcoustique();
    std::vector<SCalculDemande> demandes;
    auto demander = [&](int t) {
        const ParametresTypeCalcul& p = Parametres[t];
        demandes.push_back({t, m_Hote.BaseCalcul(t),
                            p.ParallelisationSources ? static_cast<int>(p.NbRayons.size()) : 0});
    };
    demander(courant);
    for (int t = 0; t < kNbTypesCalcul; ++t)
        if (t != courant && ACalculer[t]) demander(t);

    for (const SCalculDemande& d : demandes) {
        if (VerifierGeometrieEcrite(m_Projet, static_cast<TypeCalcul>(d.Type)) != 1) {
            Message(Texte("MSG_GEOMETRIE_CALCUL"));
            return;
        }
    }

    // Everything that would stop the launch half-way is checked before any file is touched:
    // paths the queue line, the engine and Joinwell take, calculations still waiting or running,
    // and a free queue file.
    for (const SCalculDemande& d : demandes) {
        static constexpr const char* kMessages[] = {"", "MSG_CHEMIN_CALCUL_CARACTERE", "MSG_CHEMIN_CALCUL_RELATIF"};
        const RefusChemin refus = RefusCheminCalcul(d.Base, d.Parties);
        if (refus == CHEMIN_TROP_LONG) {
            // The path's length in bytes, which a name of accented or Asian characters reaches
            // long before its count of characters.
            Message(Texte("MSG_CHEMIN_CALCUL_LONG", TexteDeChemin(d.Base), static_cast<int>(d.Base.size()),
                          static_cast<int>(LongueurBaseCalculMax(d.Parties))));
            return;
        }
        if (refus != CHEMIN_ACCEPTE) {
            Message(Texte(kMessages[refus], TexteDeChemin(d.Base)));
            return;
        }
    }
    const std::string dossier = RepertoireRacine() + "/solveur/acoustique";
    for (const SCalculDemande& d : demandes) {
        const Occupation occupation = OccupationCalcul(dossier, d.Base);
        if (occupation == Occupation::EnCours) {
            Message(Texte("MSG_ERR_612"));
            return;
        }
        if (occupation == Occupation::EnAttente) {
            // A queue that no manager runs (its manager was killed, or closed before it read the
            // queue) would wait for ever: the manager is started, as a launch does, and runs it.
            Message(Texte("MSG_CALCUL_EN_ATTENTE"));
            m_Hote.MontrerGestionnaireCalculs();
            return;
        }
    }
    if (NumeroFileLibre(dossier) < 0) {
        Message(Texte("MSG_FILES_ATTENTE_PLEINES"));
        return;
    }

    std::string depart = "0";
    if (CheckBoxDiffere->isChecked()) {
        const QString date = QLocale().toString(DateTimePickerDateDiffere->date(), QLocale::ShortFormat);
        depart = DepuisQ(date + ' ' + DateTimePickerHeureDiffere->time().toString(QStringLiteral("HH:mm")));
    }

    // Each calculation's new inputs are written aside; they take their places, and the files of
    // its last run leave theirs, only once the queue file is whole on disk, just before it is
    // named. A launch that fails at any step thus leaves every file of the calculations as it was.
    const bool differe = CheckBoxDiffere->isChecked();
    std::vector<std::unique_ptr<CRemplacementFichiers>> remplacements;
    std::vector<CodeEtatCalcul> etatsAvant;
    std::string file;
    for (const SCalculDemande& d : demandes) {
        CRemplacementFichiers& remplacement =
            *remplacements.emplace_back(std::make_unique<CRemplacementFichiers>(d.Base + ".lancement"));
        etatsAvant.push_back(EtatCalcul(d.Base));
        for (const std::string& fichier : FichiersCalcul(d.Base)) remplacement.Retirer(fichier);
        for (int partie = d.Parties > 0 ? 0 : -1; partie < d.Parties; ++partie) {
            const std::string chemin = partie < 0 ? d.Base : BasePartie(d.Base, partie);
            const std::string entree = chemin + ".dat";
            const std::string ecrite = remplacement.CheminNouveau(entree);
            const int ecrit = ecrite.empty()        ? -1
                              : d.Type == courant ? EcrireFichierDonneesAcoustiqueCourant(m_Projet, ecrite, partie)
                                                  : EcrireFichierDonneesAcoustique(
                                                        m_Projet, static_cast<TypeCalcul>(d.Type), ecrite, partie);
            if (ecrit != 1) {
                remplacements.clear();
                Message(Texte("MSG_ERR_005", TexteDeChemin(entree)));
                return;
            }
            file += LigneFileAttente(chemin, partie >= 0, depart);
        }
    }

    std::string refuse;
    size_t appliques = 0;
    const auto remplacer = [&] {
        for (; appliques < remplacements.size(); ++appliques) {
            if (remplacements[appliques]->Appliquer()) continue;
            refuse = remplacements[appliques]->Erreur();
            return false;
        }
        return true;
    };
    std::string cheminFile;
    const int queue = EcrireFileAttente(dossier, file, cheminFile, remplacer);
    const int erreurFile = errno;
    sablier.Arreter();
    if (queue != 1) {
        for (size_t i = 0; i < appliques; ++i) remplacements[i]->Annuler();
        remplacements.clear();
    }
    if (queue == -3) {
        Message(Texte("MSG_ERR_005", TexteDeChemin(refuse)));
        return;
    }
    if (queue == -2) {
        // Another launch took the last free number meanwhile: refused as above, window open.
        Message(Texte("MSG_FILES_ATTENTE_PLEINES"));
        return;
    }
    if (queue != 1) {
        // Nothing is queued: the window closes and the ticks stay.
        Message(TexteFileAttenteRefusee(dossier, erreurFile));
        SetModalResult(mrCancel);
        return;
    }

    // Queued for good: the last results go, or for a deferred start they are kept aside until
    // an engine of the new calculation starts calculating. Results kept by an earlier deferred
    // launch whose request was lost stay the last ones when nothing ran since.
    for (size_t i = 0; i < demandes.size(); ++i) {
        const std::string garde = DossierResultatsPrecedents(demandes[i].Base);
        const bool dejaGardes =
            DossierExiste(garde) && (etatsAvant[i] == ETAT_EN_ATTENTE || etatsAvant[i] == ETAT_ABSENT);
        if (!differe) OublierResultatsPrecedents(demandes[i].Base);
        if (!differe || dejaGardes) remplacements[i]->Confirmer();
        else remplacements[i]->Garder(garde);
    }

    for (int t = 0; t < kNbTypesCalcul; ++t) {
        m_Projet.SetACalculer(static_cast<TypeCalcul>(t), false);
        m_Projet.SetParallelisationSources(static_cast<TypeCalcul>(t), false);
    }
    m_Hote.OublierResultatsCharges();
    m_Hote.MontrerGestionnaireCalculs();
    SetModalResult(mrOk);
}
