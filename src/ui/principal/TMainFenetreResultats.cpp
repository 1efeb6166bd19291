// Freshness of the results of each calculation type, their loading into the model, the type
// switch and the status timer.
#include "ui/principal/TMainFenetre.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <vector>

#include "calculation/CalculEclairage.h"
#include "calculation/LectureResultats.h"
#include "calculation/NomsCalcul.h"
#include "calculation/VerificationResidus.h"
#include "core/CLangue.h"
#include "core/DessinCAO.h"
#include "core/Appli.h"
#include "core/CalculsDelaisses.h"
#include "core/EtatCalcul.h"
#include "core/FileGestionCalculs.h"
#include "core/LancementCalculs.h"
#include "core/ProjetMisAPart.h"
#include "model/projet/CProjet.h"
#include "platform/AppelsFichiers.h"
#include "platform/FichierTexte.h"
#include "platform/ErreursSysteme.h"
#include "platform/Processus.h"
#include "platform/TexteQt.h"
#include "ui/principal/TDrawProjet.h"
#include "ui/principal/TVisualisationFichier.h"

namespace {

// The file's modification time in seconds since 1970, or nothing when it cannot be read. Times
// and the project's stamps are compared as 64-bit values: a signed 32-bit second count wraps in
// January 2038.
std::optional<int64_t> DateModification(const std::string& chemin) {
    struct stat etat;
    if (stat(chemin.c_str(), &etat) != 0) return {};
    return static_cast<int64_t>(etat.st_mtim.tv_sec);
}

// Whether the calculation of `base` ran after its input was written, and that input is newer
// than the model and than the settings of the type (a project's stamps); nothing when either file
// is missing. Only a project file set apart is told this way, by the stamps its header holds.
std::optional<bool> DatesAJour(const CProjet::SEtatModification& dates, TypeCalcul type, const std::string& base) {
    const std::optional<int64_t> erreurs = DateModification(base + ".err");
    const std::optional<int64_t> donnees = DateModification(base + ".dat");
    if (!erreurs || !donnees) return {};
    return *erreurs >= *donnees && *donnees >= static_cast<int64_t>(dates.DateModeleAcoustique) &&
           *donnees >= static_cast<int64_t>(dates.DatesTypeCalcul[type]);
}

int Confirmation(const char* cle, int boutons) {
    return Services().Message(Texte(cle), Texte("MSG_CONFIRMATION"), TypeMessage::Question, boutons);
}

std::string DossierFileAcoustique() { return RepertoireRacine() + "/solveur/acoustique"; }

// Whether no input of the calculation is left and no engine ran it: its input (or every part's)
// was deleted before it was calculated, so that no manager will run it (one open at the time
// withdrew its row).
bool EntreeDisparue(const std::string& base) {
    if (FichierExiste(base + ".dat") || FichierExiste(base + ".log")) return false;
    std::vector<std::string> parties;
    if (ListerPartiesCalcul(base, parties) != 0) return false;
    return std::none_of(parties.begin(), parties.end(), [](const std::string& partie) {
        return FichierExiste(partie + ".dat") || FichierExiste(partie + ".log");
    });
}

// Why the results of the calculation are not there to show, as far as it can be told: never a
// promise that no program will keep. Last results kept aside by a deferred launch wait for its
// engine to start calculating, or for the manager that knows the calculation to give them back;
// a calculation no manager knows any more is Halvane's to take up (RendreCalculsDelaisses), and
// `raison` says why that could not be done. An input that nothing will run is told as such.
std::string TexteResultatsNonDisponibles(const std::string& base, const std::string& raison) {
    const std::string dossierFile = DossierFileAcoustique();
    const std::string garde = DossierResultatsPrecedents(base);
    switch (CalculDelaisse(base, dossierFile)) {
    case Delaissement::Entree: return Texte("MSG_CALCUL_DELAISSE");
    case Delaissement::Gardes: return Texte("MSG_RESULTATS_NON_RENDUS", TexteDeChemin(garde), raison);
    case Delaissement::Indetermine:
        // A running manager whose list lost rows or went: it writes it again shortly.
        if (ListeGestionIncomplete(dossierFile))
            return Texte("MSG_RESULTATS_LISTE_INCOMPLETE", TexteDeChemin(CheminEtatGestion(dossierFile)));
        if (DossierExiste(garde))
            return Texte("MSG_RESULTATS_GARDES_ETAT_ILLISIBLE", TexteDeChemin(garde),
                         TexteDeChemin(CheminEtatGestion(dossierFile)));
        return Texte("MSG_ERR_561");
    case Delaissement::Aucun: break;
    }
    // Not done yet: an engine at work on it, or the open manager's list where it waits, is no
    // call to launch it again (and a launch of it would be refused while it waits there).
    const auto nonFait = [&base, &dossierFile] {
        if (EtatCalcul(base) == ETAT_EN_COURS) return Texte("MSG_RESULTATS_CALCUL_EN_COURS");
        if (const std::optional<std::string> depart = DepartChezGestionnaire(base, dossierFile))
            return *depart == kDepartImmediat ? Texte("MSG_RESULTATS_EN_ATTENTE")
                                              : Texte("MSG_RESULTATS_EN_ATTENTE_DIFFERE", *depart);
        return Texte("MSG_ERR_561");
    };
    NatureChemin nature = NatureChemin::Absent;
    if (NatureDuChemin(garde, nature) != 0 || nature != NatureChemin::Dossier) return nonFait();
    // An engine calculated since they were kept: they are no longer the ones to give back, even
    // while the manager that runs it has not forgotten them yet.
    if (CalculACommence(base) != 0) return nonFait();
    if (CalculRetenuParGestionnaire(dossierFile, base)) return Texte("MSG_RESULTATS_GARDES_ATTENTE", TexteDeChemin(garde));
    // A row the running manager ended: it may still give them back; once it is closed, no
    // manager will, and the next request does.
    return Texte("MSG_RESULTATS_A_RENDRE", TexteDeChemin(garde));
}

// The results of the calculation of type `type` of the project `projet`, base path `base`, which
// waits in the manager's list while no manager runs, are not there: said, where it stands, and
// the last results its launch kept aside until it calculates.
std::string TexteResultatsSansGestionnaire(int type, const std::string& projet, const std::string& base) {
    std::string libelle;
    LibelleTypeCalculAcoustique(type, libelle);
    const std::string situation = TMainFenetre::TexteSansGestionnaire(base);
    const std::string garde = DossierResultatsPrecedents(base);
    if (DossierExiste(garde) && CalculACommence(base) == 0)
        return Texte("MSG_QUES_RESULTATS_GARDES_SANS_GESTIONNAIRE", libelle, TexteDeChemin(projet), situation,
                     TexteDeChemin(garde));
    return Texte("MSG_QUES_RESULTATS_SANS_GESTIONNAIRE", libelle, TexteDeChemin(projet), situation);
}

}  // namespace

// --- Freshness

bool TMainFenetre::ResultatsAJour(int type) const {
    if (!m_Projet || type < 0 || type >= kNbTypesCalcul) return false;
    const auto typeCalcul = static_cast<TypeCalcul>(type);
    // The results are the project's when the engine ran the very input the project would be
    // launched with now: whatever the files' times say, wherever the folder was copied.
    const auto calculeesDuProjet = [this, typeCalcul](const std::string& base) {
        return FichierExiste(base + ".err") &&
               m_EntreesCalculees.Identique(*m_Projet, typeCalcul, base + ".dat") == 1;
    };
    const std::string base = GetBaseCalcul(type);
    if (FichierExiste(base + ".err") && FichierExiste(base + ".dat"))
        return EtatCalcul(base) == ETAT_TERMINE && calculeesDuProjet(base);

    // Projects computed before the file names carried the type: the files named after the
    // project alone serve propagation and DL2, without a log to consult.
    bool defini = false;
    if (typeCalcul == CALCUL_PROPAGATION) defini = m_Projet->PropagationDefinie();
    else if (typeCalcul == CALCUL_DL2) defini = m_Projet->DL2Defini();
    return defini && calculeesDuProjet(GetBaseProjet());
}

std::string TMainFenetre::ProjetMisAPartDesResultats(int type) const {
    if (!m_Projet || m_Projet->GetDomaine() != DOMAINE_ACOUSTIQUE || type < 0 || type >= kNbTypesCalcul ||
        ResultatsAJour(type))
        return {};
    const std::string base = GetBaseCalcul(type);
    if (EtatCalcul(base) != ETAT_TERMINE) return {};
    const std::optional<int64_t> fin = DateModification(base + ".err");
    if (!fin) return {};
    const std::vector<std::string> gardes = ProjetsGardesDe(NomFichier);
    for (auto garde = gardes.rbegin(); garde != gardes.rend(); ++garde) {
        // Set apart before the results ended, it is not the project they were given back with:
        // its set-apart (a rename) is its last change of state.
        struct stat etat;
        if (lstat(garde->c_str(), &etat) != 0 || static_cast<int64_t>(etat.st_ctim.tv_sec) < *fin) continue;
        CProjet::SEtatModification dates;
        if (CProjet::LireDatesFichier(*garde, dates) == 1 &&
            DatesAJour(dates, static_cast<TypeCalcul>(type), base).value_or(false))
            return *garde;
    }
    return {};
}

bool TMainFenetre::ResultatsCourantsAJour() const {
    return m_Projet && ResultatsAJour(m_Projet->GetTypeCalculAcoustique());
}

// --- Type switch

int TMainFenetre::BasculerTypeCalcul(int type) {
    if (!m_Projet) return 1;
    CSablier sablier;
    m_Projet->SetTypeCalculAcoustique(static_cast<TypeCalcul>(type));
    m_Projet->DeselectionnerTout();
    AnnulerSelection();
    ViderPressePapier();
    AbandonnerGroupeImporte();

    // The drawing is made again from scratch: the entities of the new type appear, those of the
    // old one go.
    m_Projet->OublierDessin();
    ReinitialiserBaseDessin();
    CreerVues();
    InitialiserVues();
    m_Projet->Dessiner();
    RafraichirVues(true);
    return 1;
}

void TMainFenetre::MenuResultatBasculerClick(QObject* sender) {
    if (!m_Projet || OublierResultats() != 1) return;
    const QAction* const types[] = {MenuResultatBasculerPropagation, MenuResultatBasculerDL2, MenuResultatBasculerTr,
                                    MenuResultatBasculerD2S, MenuResultatBasculerDN};
    const auto choisi = std::find(std::begin(types), std::end(types), sender);
    if (choisi == std::end(types)) return;
    BasculerTypeCalcul(static_cast<int>(choisi - std::begin(types)));
    ProjetDefini = true;
    MettreAJourTitre();
    MettreAJourMenus();
}

// --- Loading

std::vector<std::string> TMainFenetre::RendreCalculsDelaisses(const std::string& baseProjet,
                                                              std::map<std::string, std::string>* raisons,
                                                              bool reprendre) {
    // A give-back killed halfway, or whose undo failed, holds the kept results in its working
    // folder: the calculation would read as an input nothing will run. What was left half-done
    // is finished or undone first, as an opening does.
    if (reprendre) {
        std::vector<SRefusLancement> restes;
        if (!ReprendreLancements(baseProjet, DossierFileAcoustique(), restes))
            Services().Message(TexteRepriseImpossible(restes));
    }
    std::vector<std::string> messages;
    m_CalculsEnSuspens.clear();
    bool relance = false;
    for (int type = 0; type < kNbTypesCalcul; ++type) {
        const std::string base = ::ComposerBaseCalcul(baseProjet, type);
        if (CalculDelaisse(base, DossierFileAcoustique()) != Delaissement::Gardes) continue;
        // A launch is undone only with the user's word: they choose between running it again as
        // it was launched and the last results with their project; until then, everything stays.
        const std::string garde = TexteDeChemin(DossierResultatsPrecedents(base));
        const bool relancable = !EntreesARelancer(base).empty();
        const std::string rendre = Texte("LIB_BoutonRendreResultats"), plusTard = Texte("LIB_BoutonDeciderPlusTard");
        const int reponse =
            relancable ? Services().Message(Texte("MSG_QUES_CALCUL_PERDU", TexteDeChemin(base), garde),
                                            Texte("MSG_CONFIRMATION"), TypeMessage::Question, MB_YESNOCANCEL,
                                            {Texte("LIB_BoutonRelancer"), rendre, plusTard})
                       : (Services().Message(Texte(EntreeDisparue(base) ? "MSG_QUES_CALCUL_PERDU_ENTREE"
                                                                         : "MSG_QUES_CALCUL_PERDU_ARRETE",
                                                   TexteDeChemin(base), garde),
                                             Texte("MSG_CONFIRMATION"), TypeMessage::Question, MB_OKCANCEL,
                                             {rendre, plusTard}) == IDOK
                              ? IDNO
                              : IDCANCEL);
        if (reponse == IDYES) {
            std::string file, raison;
            const int relancee = RelancerCalculDelaisse(base, DossierFileAcoustique(), file, raison);
            if (relancee == 1) {
                relance = true;
                messages.push_back(Texte("MSG_CALCUL_RELANCE", TexteDeChemin(base)));
                continue;
            }
            if (relancee < 0) {
                messages.push_back(Texte("MSG_CALCUL_NON_RELANCE", TexteDeChemin(base), raison));
                m_CalculsEnSuspens.insert(base);
                continue;
            }
            // Taken by a launch or a manager meanwhile: nothing more to do here.
            continue;
        }
        if (reponse != IDNO) {
            m_CalculsEnSuspens.insert(base);
            continue;
        }
        std::string raison, projetGarde;
        RaisonProjetGarde raisonGarde = RaisonProjetGarde::Aucune;
        const Restitution restitution = RendreCalculDelaisse(base, DossierFileAcoustique(), raison, projetGarde, &raisonGarde);
        if (!projetGarde.empty())
            messages.push_back(Texte("MSG_PROJET_MIS_A_PART_DELAISSE", TexteDeChemin(base),
                                     TexteRaisonProjetGarde(raisonGarde, base, projetGarde), TexteDeChemin(projetGarde)));
        if (restitution == Restitution::Impossible && raisons) (*raisons)[base] = raison;
    }
    // The manager runs what was queued again: started, or told to read its queue.
    if (relance) MenuGestionCalculAcoustiqueClick(nullptr);
    return messages;
}

int TMainFenetre::PreparerResultats() {
    // Kept results that no manager will give back any more are given back first, with the
    // project's file their launch kept. Results are then told fresh or not against the project as
    // its file holds it now: results given back with their project are those of the file given back.
    std::map<std::string, std::string> raisons;
    const std::vector<std::string> messages = RendreCalculsDelaisses(GetBaseProjet(), &raisons);
    for (const std::string& message : messages) Services().Message(message, {}, TypeMessage::Information);
    if (SuivreFichierProjet() == SuiviFichier::Annule) return -1;
    if (!ResultatsCourantsAJour()) {
        const std::string base = GetBaseCalculCourant();
        // Left for later: what the user has yet to choose, to give back or also to relaunch.
        if (m_CalculsEnSuspens.count(base))
            Services().Message(Texte(EntreesARelancer(base).empty() ? "MSG_RESULTATS_EN_SUSPENS_RENDRE" : "MSG_RESULTATS_EN_SUSPENS",
                                     TexteDeChemin(DossierResultatsPrecedents(base))));
        else if (const std::string garde = ProjetMisAPartDesResultats(m_Projet->GetTypeCalculAcoustique()); !garde.empty())
            ProposerProjetMisAPart(Texte("MSG_QUES_RESULTATS_MIS_A_PART", TexteDeChemin(garde)), garde);
        else if (const std::string dossierFile = DossierFileAcoustique();
                 AttendSansGestionnaire(base, dossierFile) || RepriseSansGestionnaire(base, dossierFile))
            ProposerDemarrerGestionnaire(
                TexteResultatsSansGestionnaire(m_Projet->GetTypeCalculAcoustique(), NomFichier, base));
        else
            Services().Message(TexteResultatsNonDisponibles(base, raisons[base]));
        return -1;
    }
    if (ResultatsCharges) return 1;
    if (const int lu = ChargerResultats(false); lu != 1) {
        // A reading the user cancelled is not a failure to report.
        if (lu != kLectureAnnulee) Services().Message(Texte("MSG_ERR_520"));
        return -1;
    }
    // The engine's error file was shown instead of the results.
    if (!ResultatsCharges) return -1;

    std::string listing = GetBaseCalculCourant() + ".res";
    if (!FichierExiste(listing)) listing = GetBaseProjet() + ".res";
    std::string avertissement;
    std::vector<double> valeurs;
    if (VerifierResidus(*m_Projet, listing, avertissement, valeurs) != 1 || avertissement.empty()) return 1;
    const int reponse = Services().Message(avertissement + "\n\n" + Texte("MSG_QUES_001"), Texte("MSG_AVERTISSEMENT"),
                                           TypeMessage::Question, MB_YESNO);
    // Yes: the user would rather compute again than look at these results; no window opens.
    if (reponse != IDYES) return 1;
    MenuCalculAcoustiqueClick(nullptr);
    return -1;
}

int TMainFenetre::ChargerResultats(bool demander) {
    ResultatsCharges = false;
    if (m_Projet && m_Projet->GetDomaine() == DOMAINE_ECLAIRAGE) return ChargerResultatsEclairage();
    if (!m_Projet || m_Projet->GetDomaine() != DOMAINE_ACOUSTIQUE || !ResultatsCourantsAJour()) return 1;

    std::string base = GetBaseCalculCourant();
    if (!FichierExiste(base + ".err")) {
        // The older naming, without the type.
        base = GetBaseProjet();
        if (!FichierExiste(base + ".err")) return 1;
    }
    const std::string erreurs = base + ".err";
    if (TailleFichier(erreurs) > 0) {
        // The engine reported errors: the user reads them instead of the results.
        if (Confirmation("MSG_QUES_062", MB_OKCANCEL) == IDOK) {
            TVisualisationFichier visualisation(this);
            visualisation.Fichier = erreurs;
            Services().MontrerModal(visualisation);
        }
        return 1;
    }
    return LireResultatsCalcul(base, demander);
}

bool TMainFenetre::ResultatsEclairagePresents() const {
    if (!m_Projet) return false;
    const std::optional<int64_t> date = DateModification(TemoinResultatsEclairage(*m_Projet, GetBaseProjet()));
    return date && *date >= static_cast<int64_t>(m_Projet->GetDateModeleEclairage());
}

int TMainFenetre::ChargerResultatsEclairage() {
    if (!ResultatsEclairagePresents()) return 1;
    if (Confirmation("MSG_QUES_039", MB_OKCANCEL) != IDOK) return 1;
    const std::string base = GetBaseProjet();
    SRefusEclairage refus;
    int resultat = 0;
    {
        CSablier sablier;
        resultat = LireResultatsEclairage(*m_Projet, base, refus);
    }
    if (resultat != 1) {
        Services().Message(refus.Chemin.empty() ? Texte(refus.Cle) : Texte(refus.Cle, TexteDeChemin(refus.Chemin)));
        return resultat;
    }
    PrendreCartesEclairage();
    return 1;
}

void TMainFenetre::PrendreCartesEclairage() {
    ResultatsCharges = true;
    CartesCalculees = true;
    MenuResultatVisualiser->setChecked(true);
    MenuResultatSaisie->setChecked(false);
    StatusLine->showMessage(VersQ(Texte("MSG_INFO_001")));
    AfficherReperesLocaux();
    MettreAJourMenus();
}

int TMainFenetre::LireResultatsCalcul(const std::string& base, bool demander) {
    if (!m_Projet) return 0;
    if (demander && Confirmation("MSG_QUES_039", MB_OKCANCEL) != IDOK) return 1;

    const std::string chemin = base + ".sou";
    int resultat = 0;
    {
        CSablier sablier;
        // The progress opens at the reader's first step, when it knows its total.
        std::unique_ptr<CProgression> suivi;
        const FonctionProgression progression = [&suivi](int fait, int total) {
            if (!suivi) suivi = Services().Progression(Texte("LIB_LectureResultats"), total);
            return suivi->Avancer(fait);
        };
        switch (m_Projet->GetTypeCalculAcoustique()) {
        case CALCUL_PROPAGATION: resultat = LireResultatsPropagation(*m_Projet, chemin, progression); break;
        case CALCUL_DL2: resultat = LireResultatsDecroissance(*m_Projet, chemin, false, progression); break;
        case CALCUL_TR:
        case CALCUL_D2S:
        case CALCUL_DN: resultat = LireResultatsCasDeCalcul(*m_Projet, chemin, false, progression); break;
        default: break;
        }
    }
    if (resultat == 1) ResultatsCharges = true;
    return resultat;
}

// --- Status timer

void TMainFenetre::TimerMenuResultatsAcoustiqueTimer() {
    // A calculation manager started from here leaves no zombie when it ends.
    RecolterProcessusTermines();
    if (!m_Projet || !m_Projet->GetBatiment() || m_Projet->GetDomaine() != DOMAINE_ACOUSTIQUE) return;
    MettreAJourMenusResultats();
    std::string libelle;
    m_Projet->GetLibelleTypeCalculSiAcoustique(libelle);
    if (EtatCalcul(GetBaseCalculCourant()) == ETAT_EN_COURS) libelle += " / " + Texte("LIB_CalculEnCours");
    LabelTypeCalcul->setText(VersQ(libelle));
}

// --- The project's picture for the result windows' reports

void TMainFenetre::MontrerDessinProjet(QWidget* proprietaire) {
    // The full form writes the picture with its titles into the report when it is shown.
    TDrawProjet dessin(*this, proprietaire);
    dessin.show();
    dessin.close();
}

void TMainFenetre::MontrerDessinProjetCompact(QWidget* proprietaire) {
    // The compact form works hidden: it writes its picture, the picked faces highlighted.
    TDrawProjet dessin(*this, proprietaire, 1);
    for (const s_SelCartoEclairage& s : SelectionsCartesEclairage) dessin.EntitesCartes.push_back(s.EntiteCartographiee);
    dessin.FormShow();
}
