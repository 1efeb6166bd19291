// The launch of the acoustic calculations: the engine inputs of every requested calculation,
// the project saved with changed settings and one queue file for the calculation manager, as one
// change under the lock of the project's folder, then the manager started or woken.
#include "ui/acoustique/TCalculAcoustique.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLocale>
#include <QProgressDialog>
#include <QTimeEdit>
#include <cerrno>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calculation/FichierDonneesAcoustique.h"
#include "calculation/FileAttenteCalculs.h"
#include "calculation/NomsCalcul.h"
#include "calculation/VerificationsCalcul.h"
#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/CParametres.h"
#include "core/EtatCalcul.h"
#include "core/FileGestionCalculs.h"
#include "core/LancementCalculs.h"
#include "model/projet/CProjet.h"
#include "platform/FichierTexte.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"

namespace {

// A launch that writes its inputs for longer than this shows its progress, ms.
constexpr int kDelaiAvancementMs = 700;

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
    Illisible,    // a queue file that may ask for it cannot be read
};

// An input left waiting that no manager holds (its manager lost it) would never run: it is
// replaced, and so is not an occupation. A split calculation is held while any of its parts
// waits, the others finished or not. fileSeule: the queue file that alone asks for a calculation
// held, when the manager's state does not hold it; illisible: the queue file that could not be read.
Occupation OccupationCalcul(const std::string& dossier, const std::string& base, std::string& fileSeule,
                            SFileIllisible& illisible) {
    if (EtatCalcul(base) == ETAT_EN_COURS) return Occupation::EnCours;
    if (EntreeEnAttente(base) && CalculRetenuParGestionnaire(dossier, base, &fileSeule, nullptr, nullptr, &illisible))
        return illisible.Chemin.empty() ? Occupation::EnAttente : Occupation::Illisible;
    return Occupation::Aucune;
}

// Puts back what the project held when it goes, unless told to keep what it holds now.
class CRemiseProjet {
public:
    explicit CRemiseProjet(std::function<void()> remettre) : m_Remettre(std::move(remettre)) {}
    ~CRemiseProjet() {
        if (m_Remettre) m_Remettre();
    }
    CRemiseProjet(const CRemiseProjet&) = delete;
    CRemiseProjet& operator=(const CRemiseProjet&) = delete;
    void Garder() { m_Remettre = {}; }

private:
    std::function<void()> m_Remettre;
};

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

    // The current type first, then the other ticked types in type order, named after the project
    // file `base` gives them.
    const int courant = m_Projet.GetTypeCalculAcoustique();
    const auto demander = [&](const std::function<std::string(int type)>& base) {
        std::vector<SCalculDemande> demandes;
        const auto ajouter = [&](int t) {
            const ParametresTypeCalcul& p = Parametres[t];
            demandes.push_back({t, base(t), p.ParallelisationSources ? static_cast<int>(p.NbRayons.size()) : 0});
        };
        ajouter(courant);
        for (int t = 0; t < kNbTypesCalcul; ++t)
            if (t != courant && ACalculer[t]) ajouter(t);
        return demandes;
    };
    std::vector<SCalculDemande> demandes = demander([this](int t) { return m_Hote.BaseCalcul(t); });

    // Calculations still waiting or running are refused before anything is saved; the launch
    // checks them again under the lock of their folder.
    const std::string dossier = RepertoireRacine() + "/solveur/acoustique";
    // A queue no manager of this user could run would wait for ever, its last results gone.
    if (const std::string refus = RefusDemarrageGestionnaire(dossier); !refus.empty()) {
        Message(refus);
        return;
    }
    for (const SCalculDemande& d : demandes) {
        std::string fileSeule;
        SFileIllisible illisible;
        const Occupation occupation = OccupationCalcul(dossier, d.Base, fileSeule, illisible);
        if (occupation == Occupation::EnCours) {
            Message(Texte("MSG_ERR_612"));
            return;
        }
        if (occupation == Occupation::Illisible) {
            Message(TexteRefusLancement({SRefusLancement::FileIllisible, illisible.Chemin, illisible.Erreur, {}}));
            return;
        }
        if (occupation == Occupation::EnAttente) {
            // A queue that no manager runs (its manager was killed, or closed before it read the
            // queue) would wait for ever: the manager is started, as a launch does, and runs it.
            Message(TexteRefusLancement({SRefusLancement::EnAttente, d.Base, 0, fileSeule}));
            m_Hote.MontrerGestionnaireCalculs();
            return;
        }
    }

    // Changed settings are saved with the launch: the path is chosen now, with the save's checks
    // and questions, and the project written there only once the launch has checked everything
    // under the lock of the folder. The calculations are named after that path.
    const bool sauver = ParametresModifies();
    std::string cheminProjet;
    if (sauver) {
        cheminProjet = m_Hote.ChoisirEnregistrement();
        if (cheminProjet.empty()) return;
        demandes = demander([&cheminProjet](int t) { return GetBaseCalcul(cheminProjet, t); });
    }
    // The inputs are written from the project, which takes the settings now: a launch that stops
    // before the project is written puts back what it held, and the window keeps the user's
    // entries for another try.
    std::optional<CRemiseProjet> remise;
    if (sauver) {
        const int typeLocal = m_Projet.GetTypeLocal();
        const bool activations = m_Projet.GetActivationsIdentiques();
        const std::array<ParametresTypeCalcul, kNbTypesCalcul> anciens = ParametresDuProjet();
        const CProjet::SEtatModification etat = m_Projet.GetEtatModification();
        EnregistrerParametres();
        remise.emplace([this, typeLocal, activations, anciens, etat] {
            EcrireDansProjet(typeLocal, activations, anciens);
            m_Projet.RestaurerEtatModification(etat);
        });
    }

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

    for (const SCalculDemande& d : demandes) {
        if (VerifierGeometrieEcrite(m_Projet, static_cast<TypeCalcul>(d.Type)) != 1) {
            Message(Texte("MSG_GEOMETRIE_CALCUL"));
            return;
        }
    }

    // Everything that would stop the launch half-way is checked before any file is touched:
    // paths the queue line, the engine and Joinwell take, and a free queue file.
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
    if (NumeroFileLibre(dossier) < 0) {
        Message(TexteFilesAttentePleines(dossier));
        return;
    }

    std::string depart = "0";
    if (CheckBoxDiffere->isChecked()) {
        const QString date = QLocale().toString(DateTimePickerDateDiffere->date(), QLocale::ShortFormat);
        depart = DepuisQ(date + ' ' + DateTimePickerHeureDiffere->time().toString(QStringLiteral("HH:mm")));
    }

    // The new inputs, the last results and the queue file change as one: a launch stopped at any
    // step, or killed, leaves the calculations' files as they were, or queued.
    std::vector<SCalculALancer> calculs;
    for (const SCalculDemande& d : demandes) {
        SCalculALancer& calcul = calculs.emplace_back();
        calcul.Base = d.Base;
        calcul.Parties = d.Parties > 0;
        if (d.Parties == 0) calcul.Chemins.push_back(d.Base);
        for (int partie = 0; partie < d.Parties; ++partie) calcul.Chemins.push_back(BasePartie(d.Base, partie));
    }
    // Each calculation's input makes what its parts share once, at its first file; a launch of
    // many files shows how far it has gone once it lasts.
    std::vector<CEntreesLancement::SCalcul> types;
    for (const SCalculDemande& d : demandes) types.push_back({static_cast<TypeCalcul>(d.Type), d.Parties > 0});
    CEntreesLancement entrees(m_Projet, std::move(types));
    int nbFichiers = 0, nbEcrits = 0;
    for (const SCalculALancer& calcul : calculs) nbFichiers += static_cast<int>(calcul.Chemins.size());
    std::unique_ptr<QProgressDialog> avancement;
    if (nbFichiers > 1) {
        avancement = std::make_unique<QProgressDialog>(this);
        avancement->setWindowModality(Qt::WindowModal);
        avancement->setCancelButton(nullptr);
        avancement->setMinimumDuration(kDelaiAvancementMs);
        avancement->setRange(0, nbFichiers);
    }
    const auto ecrire = [&](size_t i, size_t p, const std::string& fichier) {
        const int ecrit = entrees.Ecrire(i, p, fichier);
        // The progress shown must not change the reason given.
        const int numero = errno;
        if (avancement) {
            avancement->setLabelText(VersQ(Texte("MSG_ECRITURE_ENTREES", ++nbEcrits, nbFichiers)));
            avancement->setValue(nbEcrits);
        }
        errno = numero;
        return ecrit;
    };
    // The project is written by the launch, under the lock of its folder, as one of its files:
    // it takes its place with the inputs queued, or not at all.
    SProjetLance projet;
    if (sauver) {
        // Looked at again under the lock, just before it is written: a file replaced while a
        // question was open (results given back with their project) is not written over unasked.
        projet = {cheminProjet,
                  [&](const std::string& fichier) {
                      if (m_Hote.RemplaceSansAccord(cheminProjet)) return -2;
                      return m_Hote.EcrireProjet(cheminProjet, fichier);
                  },
                  {}};
    } else {
        // Settings unchanged, nothing to write: the file must still be the one these inputs are
        // made from, not one another window saved meanwhile with other settings.
        projet = {m_Hote.CheminProjet(), {}, [&] { return m_Hote.FichierProjetInchange() ? 1 : -2; }};
    }
    SRefusLancement refus;
    std::string cheminFile;
    const auto lancer = [&] {
        nbEcrits = 0;
        return LancerCalculs(calculs, ecrire, dossier, depart, CheckBoxDiffere->isChecked(), refus, cheminFile, projet);
    };
    int lance = lancer();
    // The project's file replaced while a question was open: the user is asked once the launch has
    // let go of the lock, then the launch starts again from its first check, or stops with nothing
    // written.
    while (lance != 1 && sauver && refus.Raison == SRefusLancement::ProjetChange) {
        if (!m_Hote.EcrasementAccepte(cheminProjet)) return;
        CSablier encore;
        lance = lancer();
    }
    sablier.Arreter();
    if (lance != 1) {
        if (refus.Raison == SRefusLancement::FileAttente) {
            // Nothing is queued: the window closes and the ticks stay, and the project keeps the
            // settings, unsaved, as ButtonSauverParametresClick stores them.
            if (remise) {
                remise->Garder();
                m_Projet.SetDrapeauModifie(true);
            }
            Message(TexteFileAttenteRefusee(dossier, refus.Numero));
            SetModalResult(mrCancel);
            return;
        }
        std::string texte = TexteRefusLancement(refus);
        // The changed settings were to be saved with the launch: they are not, which only the
        // refusals of the project's own file say (a change left half-done waits to be taken up).
        if (sauver && refus.Raison != SRefusLancement::Projet && refus.Raison != SRefusLancement::Restes)
            texte += "\n" + Texte("MSG_LANCEMENT_PROJET_NON_ENREGISTRE", TexteDeChemin(cheminProjet));
        Message(texte);
        // Queued since this window looked: the manager is shown, as above.
        if (refus.Raison == SRefusLancement::EnAttente) m_Hote.MontrerGestionnaireCalculs();
        return;
    }
    // Queued: the file written is the project's, with the settings of these inputs.
    if (remise) {
        remise->Garder();
        m_Hote.ProjetEnregistre(cheminProjet);
    }

    for (int t = 0; t < kNbTypesCalcul; ++t) {
        m_Projet.SetACalculer(static_cast<TypeCalcul>(t), false);
        m_Projet.SetParallelisationSources(static_cast<TypeCalcul>(t), false);
    }
    m_Hote.OublierResultatsCharges();
    m_Hote.MontrerGestionnaireCalculs();
    SetModalResult(mrOk);
}
