// New, open and save, and the names of the calculation files.
#include "ui/principal/TMainFenetre.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

#include "calculation/CalculEclairage.h"
#include "calculation/EntreesEclairage.h"
#include "calculation/LectureResultats.h"
#include "calculation/NomsCalcul.h"
#include "core/Appli.h"
#include "core/CDocRtf.h"
#include "core/CLangue.h"
#include "core/CalculsDelaisses.h"
#include "core/DessinCAO.h"
#include "core/EtatCalcul.h"
#include "core/FileGestionCalculs.h"
#include "core/FormesChangements.h"
#include "core/LancementCalculs.h"
#include "core/ListeGestion.h"
#include "core/ProjetMisAPart.h"
#include "model/geometrie/CBatiment.h"
#include "model/projet/CProjet.h"
#include "platform/AppelsFichiers.h"
#include "platform/CRemplacementFichiers.h"
#include "platform/ErreursSysteme.h"
#include "platform/FichierTexte.h"
#include "platform/TexteQt.h"

namespace {

// The save command asks its own overwrite question, after its checks of the calculations. The
// dialog opens in the project's folder with its file name.
SOptionsFichier OptionsProjet(const char* cleTitre, const std::string& chemin) {
    SOptionsFichier options{.Filtre = Texte("LIB_FichierProjet"), .Titre = Texte(cleTitre), .Extension = "hvn",
                            .DemanderEcrasement = false};
    ProposerChemin(options, chemin);
    return options;
}

int QuestionFichier(const std::string& texte, int boutons, const std::vector<std::string>& libelles = {}) {
    return Services().Message(texte, Texte("MSG_AVERTISSEMENT"), TypeMessage::Question, boutons, libelles);
}
int QuestionFichier(const char* cle, int boutons) { return QuestionFichier(Texte(cle), boutons); }

// Whether the manager's list holds the calculation `base` only as a row withdrawn whose withdrawal
// is not done yet: no queue file and no row still to run names it.
bool RetraitSeulEnCours(const std::string& dossierFile, const std::string& base) {
    bool illisible = false;
    if (CalculRetenuParGestionnaire(dossierFile, base, nullptr, &illisible) || illisible) return false;
    std::vector<LigneCalcul> lignes;
    std::string nombre;
    if (LireEtatGestion(CheminEtatGestion(dossierFile), lignes, nombre) != 1) return false;
    return std::any_of(lignes.begin(), lignes.end(),
                       [&](const LigneCalcul& l) { return l.Retrait != RetraitCalcul::Aucun && CalculDeLaBase(l, base); });
}

// What the calculations named after a project base hold, read from their files, every input
// looked at (a whole calculation's own, and each part's of a split one: a split calculation is
// consolidated only once all its parts ran, so one part finished tells nothing of the others).
struct SCalculsSousNom {
    // A calculation waits or runs under that name: an engine holds an input, or an input waits
    // for one that a manager knows (an input that no manager will ever run waits for nothing).
    // Its type, whether an engine runs it, and whether it waits only as far as can be told (the
    // manager's list could not be read).
    struct SOccupe {
        int Type;
        bool EnCours;
        bool Incertain;
    };
    std::vector<SOccupe> Occupes;
    // Such a calculation was withdrawn in the manager and its withdrawal is not done yet: no
    // results come, but its files are still in use.
    bool RetraitEnCours = false;
    // Finished results are there: a whole calculation's, or a part's of a split one.
    bool Termines = false;
    // The errno of the first look that failed, with the path looked at: then nothing is told.
    int Erreur = 0;
    std::string Illisible;
};

SCalculsSousNom LireCalculsSousNom(const std::string& baseProjet) {
    const std::string dossierFile = RepertoireRacine() + "/solveur/acoustique";
    SCalculsSousNom calculs;
    const auto echec = [&](int erreur, const std::string& chemin) {
        calculs.Erreur = erreur;
        calculs.Illisible = chemin;
        return calculs;
    };
    for (int type = 0; type < kNbTypesCalcul; ++type) {
        const std::string base = ::ComposerBaseCalcul(baseProjet, type);
        std::vector<std::string> entrees;
        // A folder that is not there holds no calculation: the save says why it cannot write there.
        if (const int erreur = ListerPartiesCalcul(base, entrees); erreur != 0 && erreur != ENOENT && erreur != ENOTDIR)
            return echec(erreur, DossierDuChemin(base));
        entrees.insert(entrees.begin(), base);
        bool enCours = false, enAttente = false;
        for (const std::string& entree : entrees) {
            CodeEtatCalcul etat;
            std::string illisible;
            if (const int erreur = LireEtatFichiersCalcul(entree, etat, illisible)) return echec(erreur, illisible);
            enCours = enCours || etat == ETAT_EN_COURS;
            enAttente = enAttente || etat == ETAT_EN_ATTENTE;
            calculs.Termines = calculs.Termines || etat == ETAT_TERMINE;
        }
        if (!enCours && !enAttente) continue;
        // A list that cannot be read may hold it.
        bool illisible = false;
        if (!enCours && !CalculConnuDuGestionnaire(dossierFile, base, illisible) && !illisible) continue;
        if (RetraitSeulEnCours(dossierFile, base)) calculs.RetraitEnCours = true;
        else calculs.Occupes.push_back({type, enCours, illisible});
    }
    return calculs;
}

// Why the project cannot be written under the name of those calculations, or nothing: one waits
// or runs (it reads its input and writes its results beside the project), or was withdrawn and
// its withdrawal is not done yet (there is nothing left to withdraw: it must be waited for), or
// their files could not all be looked at.
std::string RefusCalculSousCeNom(const SCalculsSousNom& calculs) {
    if (calculs.Erreur != 0)
        return Texte("MSG_ERR_ENREGISTREMENT_LECTURE_CALCUL", TexteDeChemin(calculs.Illisible),
                     RaisonErreurSysteme(calculs.Erreur));
    if (!calculs.Occupes.empty()) return Texte("MSG_ERR_615");
    if (calculs.RetraitEnCours) return Texte("MSG_ERR_615_RETRAIT");
    return {};
}

// What to tell once the project was saved under `nouveau` while calculations of its former name
// `ancien` wait or run: their results come beside the former project's file, not beside the
// project the window now holds. Nothing when none does, or when it cannot be told.
std::string TexteCalculsAncienNom(const std::string& ancien, const std::string& nouveau) {
    SCalculsSousNom calculs = LireCalculsSousNom(BaseProjet(ancien));
    if (calculs.Erreur != 0) return {};
    std::erase_if(calculs.Occupes, [](const SCalculsSousNom::SOccupe& c) { return c.Incertain; });
    if (calculs.Occupes.empty()) return {};
    const auto etat = [](const SCalculsSousNom::SOccupe& c) {
        return Texte(c.EnCours ? "LIB_CalculAncienNomEnCours" : "LIB_CalculAncienNomEnAttente");
    };
    std::string libelle;
    if (calculs.Occupes.size() == 1) {
        LibelleTypeCalculAcoustique(calculs.Occupes[0].Type, libelle);
        return Texte("MSG_INFO_CALCUL_ANCIEN_NOM", TexteDeChemin(nouveau), libelle, TexteDeChemin(ancien),
                     etat(calculs.Occupes[0]));
    }
    std::string liste;
    for (const SCalculsSousNom::SOccupe& c : calculs.Occupes) {
        LibelleTypeCalculAcoustique(c.Type, libelle);
        liste += "\n- " + libelle + " : " + etat(c);
    }
    return Texte("MSG_INFO_CALCULS_ANCIEN_NOM", TexteDeChemin(nouveau), TexteDeChemin(ancien), liste);
}

// The lock of a folder, the one its calculations' changes take, held while this lives: Erreur
// 0 once taken, else why not (EWOULDBLOCK: a change held it longer than a change waits).
class CVerrouDossierEnregistrement {
public:
    explicit CVerrouDossierEnregistrement(const std::string& dossier) {
        m_Erreur = OuvrirDossier(AT_FDCWD, dossier, false, m_Dossier);
        if (m_Erreur == 0) m_Erreur = VerrouillerDossier(m_Dossier, CRemplacementFichiers::AttenteDefaut(), m_Verrou);
    }
    ~CVerrouDossierEnregistrement() {
        m_Verrou.Lacher();
        FermerDescripteur(m_Dossier);
    }
    CVerrouDossierEnregistrement(const CVerrouDossierEnregistrement&) = delete;
    CVerrouDossierEnregistrement& operator=(const CVerrouDossierEnregistrement&) = delete;
    int Erreur() const { return m_Erreur; }

private:
    CVerrouDossier m_Verrou;
    int m_Dossier = -1, m_Erreur = 0;
};

// Whether a project's file other than `chemin` holds its name, its extension in any letter case.
bool NomDeProjetPris(const std::string& chemin) {
    std::vector<std::string> noms;
    if (ListerDossier(DossierDuChemin(chemin), noms) != 0) return true;
    const std::string nom = NomDuChemin(chemin);
    return std::any_of(noms.begin(), noms.end(), [&](const std::string& n) {
        return EstNomProjet(n) && n.size() == nom.size() && n.compare(0, n.size() - 3, nom, 0, nom.size() - 3) == 0;
    });
}

// The project to open for `chemin`. The results given back with a project that a launch set
// apart are named after the project's name: a name no file holds while such a file stands beside
// it, or such a file whose project's name is free, is offered that name back. Empty: nothing to open.
std::string ProjetAOuvrir(const std::string& chemin) {
    NatureChemin nature;
    if (NatureDuChemin(chemin, nature) != 0) return chemin;
    std::string garde, projet;
    if (nature == NatureChemin::Absent) {
        const std::vector<std::string> gardes = ProjetsGardesDe(chemin);
        if (gardes.empty()) return chemin;
        // The newest set apart: most likely the one the last give-back left.
        garde = gardes.back();
        projet = chemin;
        if (QuestionFichier(Texte("MSG_QUES_PROJET_ABSENT_GARDE", TexteDeChemin(chemin), TexteDeChemin(garde)), MB_YESNO) !=
            IDYES)
            return {};
    } else {
        projet = ProjetDuProjetGarde(chemin);
        if (projet.empty() || nature != NatureChemin::Fichier) return chemin;
        garde = chemin;
        if (NomDeProjetPris(projet)) {
            Services().Message(Texte("MSG_INFO_PROJET_GARDE_NOM_PRIS", TexteDeChemin(chemin), TexteDeChemin(projet)), {},
                               TypeMessage::Information);
            return chemin;
        }
        if (QuestionFichier(Texte("MSG_QUES_PROJET_GARDE_NOM", TexteDeChemin(chemin), TexteDeChemin(projet)), MB_YESNO) !=
            IDYES)
            return chemin;
    }
    if (const int erreur = NommerSansRemplacer(garde, projet)) {
        Services().Message(Texte("MSG_ERR_PROJET_GARDE_NOM", TexteDeChemin(garde), TexteDeChemin(projet),
                                 RaisonErreurSysteme(erreur)));
        return nature == NatureChemin::Absent ? std::string() : chemin;
    }
    return projet;
}

}  // namespace

// --- Resets

void TMainFenetre::SetProjet(std::unique_ptr<CProjet> projet) {
    // The old project goes while it is still the current one, so that its entities never reach
    // the new one.
    m_Projet = std::move(projet);
    ProjetCourant = m_Projet.get();
}

void TMainFenetre::ReinitialiserFenetre() {
    // The selection only borrows the project's entities: emptied before they go.
    AnnulerSelection();
    ViderPressePapier();
    AbandonnerGroupeImporte();
    ResultatsCharges = false;
    SetProjet(nullptr);
}

// --- New and open

void TMainFenetre::FileNew(QObject*) {
    if (EnregistrerSiModifie() != 1) return;
    if (OublierResultats() != 1) return;
    FermerRapport();

    // The old project is deleted before the new one is made: a new open project resets the
    // entity counters of its row.
    ReinitialiserFenetre();
    SetProjet(std::make_unique<CProjet>(0));
    X->clear();
    Y->clear();
    Z->clear();
    // The name proposed when it is saved: a file name, so the system's bytes like any path.
    NomFichier = Cp1252VersUtf8(NomSansTitre);
    // Nothing read: a file of that name in the current folder is not the project's.
    m_FichierLu = {};
    setWindowTitle(CheminVersQ(NomFichier));
    LabelTypeCalcul->clear();
    ReinitialiserBaseDessin();
    CreerVues();

    WindowTile();
    ProjetDefini = false;
    ResultatsCharges = false;
    MettreAJourMenus();
}

void TMainFenetre::FileOpen(QObject* sender) {
    SetModeVues(MODE_NORMAL);
    OpenDialog.Options = OptionsProjet("LIB_ChargerFichier", {});

    bool ouvert = false;
    if (!m_Projet || !m_Projet->EstModifie()) {
        if (OublierResultats() != 1) return;
        std::string chemin;
        if (sender) {
            if (!OpenDialog.Execute(false)) return;
            chemin = OpenDialog.FileName;
        } else {
            // Start-up: a path with blanks reaches the program as several arguments.
            for (const std::string& argument : m_Arguments) chemin += (chemin.empty() ? "" : " ") + argument;
        }
        chemin = ProjetAOuvrir(CheminAbsolu(chemin));
        ouvert = !chemin.empty() && ChargerProjet(chemin, sender == nullptr);
    } else if (EnregistrerSiModifie(sender) == 1 && OpenDialog.Execute(false)) {
        const std::string chemin = ProjetAOuvrir(CheminAbsolu(OpenDialog.FileName));
        ouvert = !chemin.empty() && ChargerProjet(chemin, false);
    }
    if (ouvert) ProposerProjetDesResultats();
    MontrerProjetOuvert();
    // Calculations left waiting by a manager closed since: nothing runs them until one starts.
    if (ouvert) SignalerCalculsSansGestionnaire();
}

void TMainFenetre::ProposerProjetMisAPart(const std::string& texte, const std::string& garde) {
    if (Services().Message(texte, Texte("MSG_CONFIRMATION"), TypeMessage::Question, MB_YESNO) != IDYES) return;
    if (EnregistrerSiModifie() != 1 || OublierResultats() != 1) return;
    // As an open of that file: with the project's name taken, it is told how its results come back.
    if (const std::string chemin = ProjetAOuvrir(garde); !chemin.empty()) ChargerProjet(chemin, false);
    MontrerProjetOuvert();
}

void TMainFenetre::ProposerProjetDesResultats() {
    if (!m_Projet) return;
    // The current type first, then the others.
    const int courant = m_Projet->GetTypeCalculAcoustique();
    for (int i = 0; i < kNbTypesCalcul; ++i) {
        const int type = i == 0 ? courant : (i <= courant ? i - 1 : i);
        if (const std::string garde = ProjetMisAPartDesResultats(type); !garde.empty()) {
            ProposerProjetMisAPart(Texte("MSG_QUES_OUVERTURE_RESULTATS_MIS_A_PART", TexteDeChemin(NomFichier),
                                         TexteDeChemin(garde)),
                                   garde);
            return;
        }
    }
}

void TMainFenetre::MontrerProjetOuvert() {
    // The menus' refresh shows its building's volume.
    if (m_Projet && m_Projet->GetBatiment()) {
        CSablier sablier;
        RafraichirVues(true);
    }
    MettreAJourMenus();
}

bool TMainFenetre::ChargerProjet(const std::string& nom, bool demarrage) {
    // Every calculation, report and import is named after the project's path: a relative one
    // would name them after whatever folder is current when they are used.
    const std::string chemin = CheminAbsolu(nom);
    CSablier sablier;
    // A launch, a lighting run, a give-back or a forgetting that a stopped process left half-done is
    // finished or undone before anything reads the project's results; while another change of the
    // project's folder holds its lock, they are left to the next opening or launch, and the results
    // are read as they are. Every one of the project's that could not be is told, in one message.
    std::vector<SRefusLancement> reprise;
    const bool repris = ReprendreLancements(BaseProjet(chemin), RepertoireRacine() + "/solveur/acoustique", reprise);
    // Kept results that no manager will give back any more are given back before the project is
    // read: the project's file their launch kept comes back with the last of them.
    const std::vector<std::string> rendus = RendreCalculsDelaisses(BaseProjet(chemin), nullptr, false);
    // The file is read into a fresh drawing database. The open project's drawing is forgotten,
    // not erased: it goes with the old database, and the project draws itself again if it stays.
    if (m_Projet) m_Projet->OublierDessin();
    ReinitialiserBaseDessin();
    CreerVues();

    std::unique_ptr<CProjet> nouveau;
    std::string erreur;
    int ligne = 0;
    if (CProjet::ChargerNouveau(chemin, nouveau, erreur, ligne) == 1) {
        FermerRapport();
        ReinitialiserFenetre();
        SetProjet(std::move(nouveau));
        WindowTile();
        NomFichier = chemin;
        m_FichierLu = VersionFichier(chemin);
        MettreAJourTitre();
        ProjetDefini = true;
        if (m_Projet->GetBatiment()) InitialiserVues();
        sablier.Arreter();
        if (!repris) Services().Message(TexteRepriseImpossible(reprise));
        for (const std::string& message : rendus) Services().Message(message, {}, TypeMessage::Information);
        return true;
    }

    if (m_Projet && !demarrage) {
        // The project open before stays, with its views.
        m_Projet->Dessiner();
        if (m_Projet->GetBatiment()) InitialiserVues();
    } else {
        // A start-up open that fails leaves the window without a project.
        ReinitialiserFenetre();
        NomFichier.clear();
        m_FichierLu = {};
        setWindowTitle(QString());
        LabelTypeCalcul->clear();
        WindowTile();
    }
    sablier.Arreter();
    for (const std::string& message : rendus) Services().Message(message, {}, TypeMessage::Information);
    Services().Message(Texte("MSG_ERR_506", erreur));
    return false;
}

// --- Save

int TMainFenetre::EnregistrerSiModifie(QObject* sender) {
    if (!m_Projet || !m_Projet->EstModifie()) return 1;
    switch (QuestionFichier("MSG_QUES_041", MB_YESNOCANCEL)) {
    case IDYES:
        switch (SuivreFichierProjet()) {
        case SuiviFichier::Annule: return 2;
        // The edits dropped for the file, nothing is left to save.
        case SuiviFichier::Repris: return 1;
        default: return FileSave(sender);
        }
    case IDNO: return 1;
    case IDCANCEL: return 2;
    default: return -1;
    }
}

int TMainFenetre::FileSave(QObject* sender) { return FileSaveAs(sender); }

int TMainFenetre::FileSaveAs(QObject*) {
    if (!m_Projet) return -1;
    const std::string chemin = ChoisirEnregistrement();
    if (chemin.empty()) return 2;

    // Written under the lock of its folder, which a launch holds from its last check of the
    // calculations to their queueing: no calculation of that name can be queued between the check
    // below and the write. Nothing is shown while the lock is held.
    enum class Issue { Ecrit, Occupe, VerrouInaccessible, CalculEnAttente, Remplace, Echec };
    Issue issue = Issue::Echec;
    int erreurVerrou = 0;
    std::string refusCalcul;
    const std::string ancien = NomFichier;
    const std::string dossier = DossierDuChemin(chemin);
    for (;;) {
        {
            CVerrouDossierEnregistrement verrou(dossier);
            erreurVerrou = verrou.Erreur();
            if (verrou.Erreur() == EWOULDBLOCK) issue = Issue::Occupe;
            else if (verrou.Erreur() == kVerrouInaccessible) issue = Issue::VerrouInaccessible;
            // A file system without locks takes no launch at all: the save has nothing to wait for.
            else if (verrou.Erreur() != 0 && verrou.Erreur() != ENOLCK) issue = Issue::Echec;
            else if (!(refusCalcul = RefusCalculSousCeNom(LireCalculsSousNom(BaseProjet(chemin)))).empty())
                issue = Issue::CalculEnAttente;
            // Replaced while a question was open (results given back with their project): the
            // user is asked again, once the lock is let go.
            else if (RemplaceSansAccord(chemin)) issue = Issue::Remplace;
            else issue = EcrireProjet(chemin, chemin) == 1 ? Issue::Ecrit : Issue::Echec;
            if (issue == Issue::Ecrit) ProjetEnregistre(chemin);
        }
        if (issue != Issue::Remplace) break;
        if (!EcrasementAccepte(chemin)) return 2;
    }
    switch (issue) {
    case Issue::Ecrit:
        // The calculations of the former name go on there: the window, now under the new one,
        // finds none of their results. A project never saved has no calculation of its own.
        if (chemin != ancien && ancien.starts_with('/'))
            if (const std::string texte = TexteCalculsAncienNom(ancien, chemin); !texte.empty())
                Services().Message(texte, {}, TypeMessage::Information);
        return 1;
    case Issue::Occupe: Services().Message(TexteEnregistrementRefuse(chemin, erreurVerrou)); return 2;
    case Issue::VerrouInaccessible:
        Services().Message(TexteVerrouInaccessible("MSG_ERR_ENREGISTREMENT_VERROU", dossier + "/" + kNomVerrouDossier));
        return 2;
    case Issue::CalculEnAttente: Services().Message(refusCalcul); return 2;
    case Issue::Remplace:
    case Issue::Echec: break;
    }
    Services().Message(TexteEnregistrementRefuse(chemin, erreurVerrou));
    return -1;
}

std::string TMainFenetre::ChoisirEnregistrement() {
    if (!m_Projet) return {};
    SaveDialog.Options = OptionsProjet("LIB_EnregistrerFichier", NomFichier);
    if (!SaveDialog.Execute(true)) return {};
    std::string chemin = CheminAbsolu(SaveDialog.FileName);
    // A name answered without its extension is given ".hvn": where the project's own file has it
    // in other letters (a project named on Windows) and no other file holds the name given, that
    // is the project's own file, not another project named as its results.
    if (chemin != NomFichier && BaseProjet(chemin) == BaseProjet(NomFichier) && EstNomProjet(NomDuChemin(chemin)) &&
        EstNomProjet(NomDuChemin(NomFichier)) && !FichierExiste(chemin))
        chemin = NomFichier;
    const std::string base = BaseProjet(chemin);

    // A calculation waiting or running under that name reads its input and writes its results
    // beside the project: nothing is written.
    const SCalculsSousNom calculs = LireCalculsSousNom(base);
    if (const std::string refus = RefusCalculSousCeNom(calculs); !refus.empty()) {
        Services().Message(refus);
        return {};
    }
    const bool termine = calculs.Termines;
    // A file replaced since the window read or wrote it is written over only when the user says so.
    m_FichierEcrasable = {};
    if (chemin == NomFichier && FichierRemplace() && !EcrasementAccepte(chemin)) return {};
    // Letter case counts: another spelling is another file.
    if (chemin != NomFichier) {
        // Finished results under another name would pass for this project's.
        if (termine) {
            Services().Message(Texte("MSG_ERR_616"));
            return {};
        }
        if (access(chemin.c_str(), R_OK | W_OK) == 0 && QuestionFichier("MSG_QUES_028", MB_OKCANCEL) != IDOK) return {};
    } else if (termine && QuestionFichier("MSG_QUES_066", MB_OKCANCEL) != IDOK) {
        return {};
    }
    return chemin;
}

int TMainFenetre::EcrireProjet(const std::string& chemin, const std::string& fichier) {
    if (!m_Projet) return -1;
    // A file the user may not write is not replaced behind his back.
    const bool existe = access(chemin.c_str(), F_OK) == 0;
    if ((existe && access(chemin.c_str(), W_OK) != 0) || m_Projet->Sauver(fichier) != 1) return -1;
    return 1;
}

void TMainFenetre::ProjetEnregistre(const std::string& chemin) {
    NomFichier = chemin;
    m_FichierLu = VersionFichier(chemin);
    MettreAJourTitre();
}

// Rights, links and times moved by others leave the file the window's as long as its bytes are.
bool TMainFenetre::FichierProjetInchange() const { return MemeVersionFichier(NomFichier, m_FichierLu); }

bool TMainFenetre::FichierRemplace() const {
    // A new project read nothing; a file deleted since leaves nothing to take up, and a save
    // writes it again.
    return m_FichierLu.Empreinte.Existe && !FichierProjetInchange() && FichierExiste(NomFichier);
}

bool TMainFenetre::EcrasementAccepte(const std::string& chemin) {
    // The version asked about, not one that replaces it while the question is open.
    SVersionFichier vue = VersionFichier(chemin);
    if (QuestionFichier(Texte("MSG_QUES_PROJET_REMPLACE_ECRASER", TexteDeChemin(chemin)), MB_OKCANCEL) != IDOK) return false;
    m_FichierEcrasable = std::move(vue);
    return true;
}

bool TMainFenetre::RemplaceSansAccord(const std::string& chemin) {
    return chemin == NomFichier && FichierRemplace() &&
           !(m_FichierEcrasable.Empreinte.Existe && MemeVersionFichier(chemin, m_FichierEcrasable));
}

TMainFenetre::SuiviFichier TMainFenetre::SuivreFichierProjet() {
    if (!m_Projet || !FichierRemplace()) return SuiviFichier::Inchange;
    const QScopedValueRollback<bool> enCours(m_SuiviEnCours, true);
    m_FichierSignale = EmpreinteFichier(NomFichier);
    const std::string chemin = NomFichier;
    const bool modifie = m_Projet->EstModifie();
    SuiviFichier suivi = SuiviFichier::Repris;
    if (modifie) {
        switch (QuestionFichier(Texte("MSG_QUES_PROJET_REMPLACE", TexteDeChemin(chemin)), MB_YESNOCANCEL,
                                {Texte("LIB_BoutonGarderModifications"), Texte("LIB_BoutonRelireFichier")})) {
        case IDYES:
            // That file is the one the next save writes over, as over the window's own.
            m_FichierLu = VersionFichier(chemin);
            suivi = SuiviFichier::Garde;
            break;
        case IDNO: break;
        default: suivi = SuiviFichier::Annule; break;
        }
    }
    if (suivi == SuiviFichier::Repris) {
        // Opened as the open command does; a file that cannot be read leaves the project as it
        // was, which the user, told why, keeps unless he chose to drop his edits.
        SetModeVues(MODE_NORMAL);
        OublierResultats();
        const bool ouvert = ChargerProjet(chemin, false);
        MontrerProjetOuvert();
        if (!ouvert) suivi = modifie ? SuiviFichier::Annule : SuiviFichier::Garde;
        else if (!modifie)
            Services().Message(Texte("MSG_INFO_PROJET_REPRIS", TexteDeChemin(chemin)), {}, TypeMessage::Information);
    }
    return suivi;
}

void TMainFenetre::changeEvent(QEvent* evenement) {
    QMainWindow::changeEvent(evenement);
    if (evenement->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    // After the event: a question is not asked from inside the activation.
    QTimer::singleShot(0, this, [this] {
        if (m_SuiviEnCours || QApplication::activeModalWidget() || !isActiveWindow()) return;
        if (EmpreinteFichier(NomFichier) != m_FichierSignale) SuivreFichierProjet();
    });
}

void TMainFenetre::SpeedButtonEnregistrerClick(QObject* sender) {
    SetModeVues(MODE_NORMAL);
    // Taken up again, the window shows the file as it is: nothing of its own is left to save.
    const SuiviFichier suivi = SuivreFichierProjet();
    if (suivi != SuiviFichier::Annule && suivi != SuiviFichier::Repris) FileSave(sender);
}

void TMainFenetre::MenuFichierEnregistrerSousClick(QObject* sender) {
    SetModeVues(MODE_NORMAL);
    if (SuivreFichierProjet() != SuiviFichier::Annule) FileSaveAs(sender);
}

// --- Calculation file names and loaded results

std::string TMainFenetre::GetNomProjet(bool doubler) const {
    if (!doubler) return NomFichier;
    std::string nom;
    for (const char c : NomFichier) {
        nom += c;
        if (c == '\\') nom += c;
    }
    return nom;
}

std::string TMainFenetre::GetBaseProjet() const { return BaseProjet(NomFichier); }

std::string TMainFenetre::ComposerBaseCalcul(const std::string& chemin, int type) const {
    return ::ComposerBaseCalcul(chemin, type);
}

std::string TMainFenetre::GetBaseCalcul(int type) const { return ::GetBaseCalcul(NomFichier, type); }

std::string TMainFenetre::GetBaseCalculCourant() const {
    return GetBaseCalcul(m_Projet ? m_Projet->GetTypeCalculAcoustique() : CALCUL_PROPAGATION);
}

int TMainFenetre::OublierResultats() {
    if (!ResultatsCharges || !m_Projet) return 1;
    // An imported or combined map goes with the levels it described: its kind is reset too, or
    // "Visualiser" would still count it as a map to show.
    switch (m_Projet->GetDomaine()) {
    case DOMAINE_ACOUSTIQUE:
        EffacerResultatsAcoustiques(*m_Projet);
        ResultatsCharges = false;
        m_Projet->SetCartographieImportee(false);
        m_Projet->SetNatureCartographie(CARTO_CALCULEE);
        MettreAJourMenus();
        return 1;
    case DOMAINE_ECLAIRAGE:
        EffacerResultatsEclairage(*m_Projet);
        EffacerResultatsEclairageNaturel(*m_Projet);
        ResultatsCharges = false;
        m_Projet->SetCartographieImportee(false);
        m_Projet->SetNatureCartographie(CARTO_CALCULEE);
        if (CBatiment* batiment = m_Projet->GetBatiment()) batiment->EffacerReperesLocaux();
        StatusLine->clearMessage();
        RafraichirVues(false);
        MettreAJourMenus();
        return 1;
    default:
        return 1;
    }
}
