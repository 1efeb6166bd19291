// How the steps that walk the whole model grow with the hall: the workshop sample tiled k x k
// (HallPave.h), N = k^2 workshops, each fitted by Google Benchmark's complexity fit over N.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <qcustomplot.h>
#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HallPave.h"
#include "cad/CadBase.h"
#include "cad/CadVue.h"
#include "cad/CadView.h"
#include "calculation/EntreesCalculees.h"
#include "calculation/EstimationsCalcul.h"
#include "calculation/FichierDonneesAcoustique.h"
#include "calculation/LectureResultats.h"
#include "calculation/NomsCalcul.h"
#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/ConventionsFrancaises.h"
#include "core/DessinCAO.h"
#include "core/Services.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CNiveauxSources.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "results/acoustique/CVueLignes.h"
#include "results/acoustique/TResultatCartographieAcoustique.h"
#include "results/acoustique/TResultatTableauAcoustique.h"
#include "ui/principal/TGraphique.h"
#include "ui/principal/TMainFenetre.h"

namespace {

// The hall of the last size asked, drawn into a fresh drawing database: making one takes longer
// than anything timed here, so the cases of one size share it.
// Its propagation result file and its results go with it.
struct Hall {
    int k = 0;
    std::unique_ptr<CProjet> projet;
    bool sou = false;           // its result file written
    bool resultats = false;     // its cells given their results
};

Hall& LeHall() {
    static Hall hall;
    return hall;
}

CProjet* HallDeCote(int k) {
    Hall& hall = LeHall();
    if (hall.k == k && hall.projet) return hall.projet.get();
    // The old hall goes while its database is there: it erases its drawing from it.
    hall.projet.reset();
    hall.sou = hall.resultats = false;
    ProjetCourant = nullptr;
    ReinitialiserBaseDessin();
    hall.projet = GenererHallPave(HALVANE_SOURCES "/samples/atelier.hvn", k);
    hall.k = hall.projet ? k : 0;
    return hall.projet.get();
}

// Lets the shared hall go, with its drawing, before something else remakes the drawing database
// (the main window does as it opens a project); the next case makes it again.
void LacherHall() {
    Hall& hall = LeHall();
    hall.projet.reset();
    hall.k = 0;
    hall.sou = hall.resultats = false;
    ProjetCourant = nullptr;
}

// The temporary folder the engine inputs and results are written to.
const std::string& Dossier() {
    static QTemporaryDir dossier;
    static const std::string chemin = dossier.path().toStdString();
    return chemin;
}

// The propagation result file of the hall of that size, written once; empty when it cannot be.
std::string SouDuHall(int k) {
    const std::string chemin = Dossier() + "/hall.sou";
    CProjet* projet = HallDeCote(k);
    if (!projet) return {};
    Hall& hall = LeHall();
    if (!hall.sou) hall.sou = EcrireSouHall(*projet, chemin);
    return hall.sou ? chemin : std::string();
}

// The hall of that size with a propagation result in its cells, as a finished read leaves it.
CProjet* HallCalcule(int k) {
    CProjet* projet = HallDeCote(k);
    if (!projet) return nullptr;
    Hall& hall = LeHall();
    if (!hall.resultats) {
        projet->SetTypeCalculAcoustique(CALCUL_PROPAGATION);
        hall.resultats = DonnerResultatsHall(*projet, Dossier());
    }
    return hall.resultats ? projet : nullptr;
}

// The services of a run: nothing may ask the user, and a message would mean a refused step.
CServicesScriptes& ServicesDuBanc() {
    static CServicesScriptes* services = [] {
        auto installes = std::make_unique<CServicesScriptes>(
            [](const std::string& echec) { std::fprintf(stderr, "unexpected question: %s\n", echec.c_str()); });
        CServicesScriptes* p = installes.get();
        InstallerServices(std::move(installes));
        return p;
    }();
    return *services;
}

// Whether a message was shown since `depuis` messages; each one is printed.
bool MessageMontre(size_t depuis) {
    const auto& messages = ServicesDuBanc().Messages();
    for (size_t i = depuis; i < messages.size(); ++i) std::fprintf(stderr, "message: %s\n", messages[i].Texte.c_str());
    return messages.size() != depuis;
}

// Counts the paint events a widget receives.
class CGuetPeintures : public QObject {
public:
    explicit CGuetPeintures(QWidget& cible) : m_Cible(&cible) { cible.installEventFilter(this); }
    ~CGuetPeintures() override {
        if (m_Cible) m_Cible->removeEventFilter(this);
    }
    int Peintures() const { return m_Peintures; }
    // Lets the event loop run until the widget was painted; false if it never is.
    bool Attendre() {
        for (int tour = 0; tour < 1000 && m_Peintures == 0; ++tour) QCoreApplication::processEvents();
        return m_Peintures > 0;
    }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override {
        if (objet == m_Cible && evenement->type() == QEvent::Paint) ++m_Peintures;
        return false;
    }

private:
    QPointer<QWidget> m_Cible;   // the window may go first
    int m_Peintures = 0;
};

void Taille(benchmark::State& state, int k) {
    state.SetComplexityN(static_cast<int64_t>(k) * k);
    state.counters["N"] = k * k;
}

// The engine input of the whole calculation, as a launch writes it.
void BM_EcrireDonnees(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    CProjet* projet = HallDeCote(k);
    if (!projet) return state.SkipWithError("hall refused");
    const std::string chemin = Dossier() + "/hall.dat";
    for (auto _ : state)
        if (EcrireFichierDonneesAcoustiqueCourant(*projet, chemin, -1) != 1) return state.SkipWithError("not written");
    Taille(state, k);
}

// Whether the results beside the hall are its own, asked after a change of the project: its input
// made again in memory and compared with the one on disk (the file's fingerprint is kept).
void BM_EntreeDuProjet(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    CProjet* projet = HallDeCote(k);
    if (!projet) return state.SkipWithError("hall refused");
    const std::string chemin = Dossier() + "/hall_propre.dat";
    if (EcrireFichierDonneesAcoustiqueCourant(*projet, chemin, -1) != 1) return state.SkipWithError("not written");
    CEntreesCalculees entrees;
    for (auto _ : state) {
        projet->SetModifie(true);
        if (entrees.Identique(*projet, projet->GetTypeCalculAcoustique(), chemin) != 1)
            return state.SkipWithError("not the hall's own");
    }
    projet->SetModifie(false);
    Taille(state, k);
}

// The estimates the acoustic calculation window makes as it opens: the room's absorption (net
// areas of every room plane and screen), the proposed room type, and, unless the room is diffuse,
// the early field of the source selected (the first): its receivers within the radius its rays
// cover, out of all of them, each count a walk over every receiver of the calculation, whatever
// the radius. Counter `recepteurs`: the receivers of one walk.
void BM_EstimationsFenetreCalcul(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    CProjet* projet = HallDeCote(k);
    if (!projet) return state.SkipWithError("hall refused");
    const int type = projet->GetTypeCalculAcoustique();
    std::vector<double> moyennes, aires;
    int recepteurs = 0;
    for (auto _ : state) {
        CalculerAbsorptionsLocal(*projet, moyennes, aires);
        if (ProposerTypeLocal(*projet, aires) == LOCAL_DIFFUS) continue;
        benchmark::DoNotOptimize(NombreRecepteursDansRayon(*projet, type, 0, 10.0));
        recepteurs = NombreRecepteursDansRayon(*projet, type, 0, 1e10);
    }
    state.counters["recepteurs"] = recepteurs;
    Taille(state, k);
}

// The rays the calculation window proposes for each source of a partially diffuse room, as it
// opens and at each change of the room type: the farthest receiver of every source.
void BM_RayonsConseilles(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    CProjet* projet = HallDeCote(k);
    if (!projet) return state.SkipWithError("hall refused");
    const int sources = projet->GetNbSourcesAcoustiques();
    for (auto _ : state)
        benchmark::DoNotOptimize(EstimerNombresRayons(*projet, CALCUL_PROPAGATION, LOCAL_PARTIELLEMENT_DIFFUS, sources));
    state.counters["sources"] = sources;
    Taille(state, k);
}

// The engine inputs of a calculation split by source, as its launch writes them: one file per
// source, each with the whole model and its one source, by the launch's writer (the sections the
// parts share made once), each part a new file of a fresh folder as the launch's working folder
// takes them. The folder goes, untimed, after each.
void BM_EcrireDonneesParSource(benchmark::State& state) {
    namespace fs = std::filesystem;
    const int k = static_cast<int>(state.range(0));
    CProjet* projet = HallDeCote(k);
    if (!projet) return state.SkipWithError("hall refused");
    const fs::path dossier = fs::path(Dossier()) / "lancement";
    const int parties = projet->GetNbSourcesAcoustiques();
    std::vector<std::string> fichiers;
    for (int partie = 0; partie < parties; ++partie)
        fichiers.push_back((dossier / (BasePartie("hall", partie) + ".dat")).string());
    for (auto _ : state) {
        fs::create_directories(dossier);
        CEntreesLancement entrees(*projet, {{projet->GetTypeCalculAcoustique(), true}});
        for (size_t partie = 0; partie < fichiers.size(); ++partie)
            if (entrees.Ecrire(0, partie, fichiers[partie]) != 1) return state.SkipWithError("not written");
        state.PauseTiming();
        fs::remove_all(dossier);
        state.ResumeTiming();
    }
    state.counters["parties"] = parties;
    Taille(state, k);
}

// A view over the hall's drawing, as a view window makes one: every layer, the viewport shown.
CadVue VueDuHall(const char* fenetre) {
    CadVue vue(*BaseDessin, 1200, 800, {0, 0, 1, 1});
    vue.AjouterTousCalques();
    vue.ActiverFenetreVue(fenetre, {0, 0, 40, 25});
    return vue;
}

// Zoom Extents in the four views, as every opening, resizing and refresh of the windows asks.
void BM_ZoomEtendue(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    if (!HallDeCote(k)) return state.SkipWithError("hall refused");
    std::vector<CadVue> vues;
    for (const char* fenetre : {"V_DROITE", "V_DESSUS", "V_FACE", "V_3D"}) vues.push_back(VueDuHall(fenetre));
    // The first fit measures what the views keep (BM_ZoomEtenduePremiere): at N = 1,024 it would be
    // the one iteration run.
    for (CadVue& vue : vues) vue.ZoomEtendue();
    for (auto _ : state)
        for (CadVue& vue : vues) benchmark::DoNotOptimize(vue.ZoomEtendue());
    Taille(state, k);
}

// The hall of that size as a project file, written once per size, for the main window to open.
std::string FichierDuHall(int k) {
    const std::string chemin = Dossier() + "/hall_" + std::to_string(k) + ".hvn";
    if (std::filesystem::exists(chemin)) return chemin;
    LacherHall();
    std::unique_ptr<CProjet> projet = GenererHallPave(HALVANE_SOURCES "/samples/atelier.hvn", k);
    const bool ecrit = projet && projet->Sauver(chemin) == 1;
    projet.reset();
    ProjetCourant = nullptr;
    return ecrit ? chemin : std::string();
}

// The program's main window over an installation of the sources' data, shown offscreen at a
// desktop's size, as the program starts it. It owns the drawing database while it lives: the
// shared hall is let go first.
class CFenetreDuBanc {
public:
    CFenetreDuBanc() {
        namespace fs = std::filesystem;
        LacherHall();
        const fs::path racine = fs::path(m_Racine.path().toStdString());
        fs::create_directories(racine / "solveur/acoustique");
        fs::copy(HALVANE_SOURCES "/data", racine / "data", fs::copy_options::recursive);
        fs::copy(HALVANE_SOURCES "/help", racine / "help", fs::copy_options::recursive);
        fs::copy_file(HALVANE_SOURCES "/dist/solveur/acoustique/Parametres.ini", racine / "solveur/acoustique/Parametres.ini");
        DefinirRepertoireRacine(racine.string());
        ServicesDuBanc();
        m_Fenetre = std::make_unique<TMainFenetre>();
        m_Fenetre->resize(1280, 800);
        m_Fenetre->show();
        QCoreApplication::processEvents();
    }
    ~CFenetreDuBanc() {
        m_Fenetre.reset();
        DefinirRepertoireRacine("");
    }
    TMainFenetre& Fenetre() { return *m_Fenetre; }
    // The four views, each with its drawing.
    std::vector<TGraphique*> Vues() {
        return {m_Fenetre->VueDessus, m_Fenetre->VueCote, m_Fenetre->VueFace, m_Fenetre->Vue3D};
    }
    // Opens the file through File > Open, as the user does, up to the four views painted; false
    // when it was refused or a view stayed unpainted.
    bool Ouvrir(const std::string& chemin) {
        ServicesDuBanc().AjouterFichier(chemin);
        m_Fenetre->FileOpen(m_Fenetre->MenuFichierOuvrir);
        return m_Fenetre->Projet() && AttendrePeintures();
    }
    // Lets the event loop run until each view's drawing was painted since the last call, as the
    // screen shows a change; false if one never is.
    bool AttendrePeintures() {
        std::vector<std::unique_ptr<CGuetPeintures>> guets;
        for (TGraphique* vue : Vues())
            if (vue && vue->Dessin()) guets.push_back(std::make_unique<CGuetPeintures>(*vue->Dessin()));
        if (guets.size() != 4) return false;
        for (auto& guet : guets)
            if (!guet->Attendre()) return false;
        return true;
    }

private:
    QTemporaryDir m_Racine;
    std::unique_ptr<TMainFenetre> m_Fenetre;
};

// Selecting the whole top view with a Shift-drawn band in the main window, as the user does:
// TGraphique::SelectionnerRectangle finds the entities wholly inside, toggles each one's selection
// (its drawing goes to the selection layer) and refreshes the four views; the time runs until the
// four views are painted again. Iterations select everything, then give it back.
void BM_SelectionnerToutDessus(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    const std::string chemin = FichierDuHall(k);
    if (chemin.empty()) return state.SkipWithError("hall not written");
    const size_t messages = ServicesDuBanc().Messages().size();
    CFenetreDuBanc banc;
    if (!banc.Ouvrir(chemin)) return state.SkipWithError("hall not opened");
    TGraphique& dessus = *banc.Fenetre().VueDessus;
    size_t choisis = 0;
    for (auto _ : state) {
        dessus.XAppui = dessus.YAppui = 0;
        dessus.XCoin = dessus.Dessin()->width() - 1;
        dessus.YCoin = dessus.Dessin()->height() - 1;
        dessus.FormMouseUp(dessus.XCoin, dessus.YCoin, STouches{.Shift = true});
        if (!banc.AttendrePeintures()) return state.SkipWithError("a view was not painted");
        choisis = std::max(choisis, banc.Fenetre().GetSelection()->Entites().size());
    }
    if (MessageMontre(messages)) return state.SkipWithError("a message was shown");
    if (choisis == 0) return state.SkipWithError("nothing selected");
    state.counters["entites"] = static_cast<double>(choisis);
    Taille(state, k);
}

// The levels table of the hall's results (every source's block of every cell): its rows made as
// the window builds it, then the rows in sight in the middle of the table painted by its view, the
// window at the size it opens at, as a user scrolling there sees them.
void BM_TableauNiveaux(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    CProjet* projet = HallCalcule(k);
    if (!projet) return state.SkipWithError("no results");
    const size_t messages = ServicesDuBanc().Messages().size();
    TResultatTableauAcoustique fenetre;
    fenetre.setWindowTitle(VersQ(Texte("LIB_ResultatsNiveaux")));
    fenetre.show();
    QCoreApplication::processEvents();
    CVueLignes& vue = *fenetre.Resultat;
    CGuetPeintures guet(*vue.viewport());
    int lignes = 0;
    for (auto _ : state) {
        if (fenetre.ConstruireTableauNiveaux() != 1) return state.SkipWithError("table refused");
        lignes = fenetre.Lignes().Nombre();
        vue.verticalScrollBar()->setValue(lignes / 2);
        benchmark::DoNotOptimize(vue.viewport()->grab());
    }
    if (guet.Peintures() == 0) return state.SkipWithError("the view was not painted");
    if (ServicesDuBanc().Messages().size() != messages) return state.SkipWithError("a message was shown");
    state.counters["lignes"] = lignes;
    state.counters["rangees_vues"] = (vue.viewport()->height() - 4) / std::max(1, vue.fontMetrics().lineSpacing());
    Taille(state, k);
}

// The levels table window over the results of the hall of side k, its table built; false, the
// case skipped, when there are none.
bool TableauNiveauxDuHall(benchmark::State& state, int k, TResultatTableauAcoustique& fenetre) {
    if (!HallCalcule(k)) {
        state.SkipWithError("no results");
        return false;
    }
    fenetre.setWindowTitle(VersQ(Texte("LIB_ResultatsNiveaux")));
    if (fenetre.ConstruireTableauNiveaux() != 1) {
        state.SkipWithError("table refused");
        return false;
    }
    return true;
}

// The window's save of the hall's levels table (every source's block of every cell, its rows
// made from the cells' levels as they are read), as the save button does once the file is chosen
// (`TResultatTableauAcoustique::EnregistrerTableauVers`): the rows measured for the stops and the
// size, then written as an RTF document, through a temporary file renamed at the end.
void BM_EnregistrerTableauNiveaux(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    TResultatTableauAcoustique fenetre;
    if (!TableauNiveauxDuHall(state, k, fenetre)) return;
    const std::string chemin = Dossier() + "/niveaux.txt";
    for (auto _ : state)
        if (fenetre.EnregistrerTableauVers(chemin) != 1) return state.SkipWithError("not written");
    std::error_code erreur;
    const auto octets = static_cast<int64_t>(std::filesystem::file_size(chemin, erreur));
    std::filesystem::remove(chemin);
    if (erreur) return state.SkipWithError("not written");
    state.SetBytesProcessed(octets * static_cast<int64_t>(state.iterations()));
    const double rangees = fenetre.Lignes().Nombre();
    state.counters["rangees"] = rangees;
    state.counters["rangees_s"] = benchmark::Counter(rangees * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["Mo"] = static_cast<double>(octets) / 1e6;
    Taille(state, k);
}

// "Copy" of the whole levels table, every line selected, as the copy button does: up to N = 64
// its text is copied; from N = 256 it would pass what the clipboard is given, and is refused.
void BM_CopierTableauNiveaux(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    TResultatTableauAcoustique fenetre;
    if (!TableauNiveauxDuHall(state, k, fenetre)) return;
    fenetre.Resultat->selectAll();
    const size_t messages = ServicesDuBanc().Messages().size();
    for (auto _ : state) fenetre.SpeedButtonCopierClick();
    state.counters["refusees"] = static_cast<double>(ServicesDuBanc().Messages().size() - messages);
    state.counters["lignes"] = fenetre.Lignes().Nombre();
    Taille(state, k);
}

// Opening the computed map of the hall, every source ticked as the window starts, up to the first
// paint of its chart; the window goes, untimed, after each.
void BM_OuvrirCarte(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    CProjet* projet = HallCalcule(k);
    if (!projet) return state.SkipWithError("no results");
    const size_t messages = ServicesDuBanc().Messages().size();
    size_t cellules = 0, sources = 0;
    for (auto _ : state) {
        auto fenetre = std::make_unique<TResultatCartographieAcoustique>();
        CGuetPeintures guet(*fenetre->Cartographie);
        fenetre->show();
        if (!guet.Attendre()) return state.SkipWithError("the map was not painted");
        state.PauseTiming();
        cellules = fenetre->CellulesCoupe.size();
        std::vector<int> cochees;
        std::vector<double> attenuations;
        fenetre->LireSourcesSelectionnees(cochees, attenuations);
        sources = cochees.size();
        fenetre.reset();
        state.ResumeTiming();
    }
    if (ServicesDuBanc().Messages().size() != messages) return state.SkipWithError("a message was shown");
    if (sources != static_cast<size_t>(projet->GetNbSourcesAcoustiques())) return state.SkipWithError("not every source ticked");
    state.counters["cellules_coupe"] = static_cast<double>(cellules);
    state.counters["sources"] = static_cast<double>(sources);
    Taille(state, k);
}

// Drops the hall's shared levels table from memory, as other work would push it out: the pages
// mapped by the process, then the system's cache of its file (written to the disk first, since
// pages not yet written cannot be dropped). The next reads come from the disk.
bool OublierTableDuHall(const CProjet& projet) {
    const CCelluleAcoustique* cellule = projet.GetNbCellulesAcoustiques() ? projet.GetCelluleAcoustique(0) : nullptr;
    const CNiveauxSources* partage = cellule ? cellule->GetNiveauxPartages() : nullptr;
    if (!partage || !partage->Bloc(0)) return false;
    const size_t octets = sizeof(float) * static_cast<size_t>(partage->NbSources()) *
                          static_cast<size_t>(partage->NbColonnes()) * static_cast<size_t>(partage->NbCellules());
    if (::madvise(const_cast<float*>(partage->Bloc(0)), octets, MADV_DONTNEED) != 0) return false;
    // The table's file has no name: it is the descriptor of the process on a deleted file of that size.
    bool oubliee = false;
    for (const auto& entree : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code erreur;
        const std::string cible = std::filesystem::read_symlink(entree.path(), erreur).string();
        if (erreur || cible.find("(deleted)") == std::string::npos) continue;
        const int descripteur = std::atoi(entree.path().filename().c_str());
        struct stat etat {};
        if (::fstat(descripteur, &etat) != 0 || !S_ISREG(etat.st_mode) || static_cast<size_t>(etat.st_size) != octets) continue;
        oubliee = ::fdatasync(descripteur) == 0 && ::posix_fadvise(descripteur, 0, 0, POSIX_FADV_DONTNEED) == 0;
    }
    return oubliee;
}

// The first opening of the map once its table is no longer in memory: the band it sums comes
// from the disk.
void BM_OuvrirCarteFroide(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    CProjet* projet = HallCalcule(k);
    if (!projet) return state.SkipWithError("no results");
    for (auto _ : state) {
        state.PauseTiming();
        if (!OublierTableDuHall(*projet)) return state.SkipWithError("the table stayed in memory");
        auto fenetre = std::make_unique<TResultatCartographieAcoustique>();
        CGuetPeintures guet(*fenetre->Cartographie);
        state.ResumeTiming();
        fenetre->show();
        if (!guet.Attendre()) return state.SkipWithError("the map was not painted");
        state.PauseTiming();
        fenetre.reset();
        state.ResumeTiming();
    }
    Taille(state, k);
}

// The sum the map's opening makes, alone: the ticked sources' energies at every cell of the cut
// (CalculerNiveaux), the window opened once beforehand.
void BM_SommeCarte(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    CProjet* projet = HallCalcule(k);
    if (!projet) return state.SkipWithError("no results");
    TResultatCartographieAcoustique fenetre;
    fenetre.show();
    QCoreApplication::processEvents();
    std::vector<int> cochees;
    std::vector<double> attenuations;
    fenetre.LireSourcesSelectionnees(cochees, attenuations);
    for (auto _ : state) {
        fenetre.CalculerNiveaux();
        benchmark::DoNotOptimize(fenetre.NiveauxBruts.data());
    }
    const double niveaux = static_cast<double>(cochees.size()) * static_cast<double>(fenetre.CellulesCoupe.size());
    state.counters["niveaux"] = benchmark::Counter(niveaux * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["ns_niveau"] = benchmark::Counter(niveaux * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Taille(state, k);
}

// Reading the hall's propagation result into its cells, as the end of a launch does: the file
// holds a level per source, band and cell.
void BM_LireResultatsPropagation(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    const std::string chemin = SouDuHall(k);
    if (chemin.empty()) return state.SkipWithError("result file not written");
    CProjet* projet = HallDeCote(k);
    for (auto _ : state)
        if (LireResultatsPropagation(*projet, chemin) != 1) return state.SkipWithError("results refused");
    const int64_t octets = static_cast<int64_t>(std::filesystem::file_size(chemin));
    state.SetBytesProcessed(octets * state.iterations());
    const double niveaux = static_cast<double>(projet->GetNbSourcesAcoustiques()) * projet->GetNbCellulesAcoustiques() *
                           (projet->GetNbCas() + (projet->GetTypeAnalyse() == ANALYSE_OCTAVE ? 1 : 0));
    state.counters["niveaux"] = benchmark::Counter(niveaux * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["Mo"] = static_cast<double>(octets) / 1e6;
    Taille(state, k);
}

}  // namespace

// k = 1, 4, 16, 32 (N = 1 to 1,024 workshops, a large plant), or 1, 2, 4, 8, 16 (N up to 256)
// for the split inputs, whose bytes grow as N^2 (4N files, each as large as the hall): at N = 1,024
// they would be 4,096 files of 14 MB.
BENCHMARK(BM_EcrireDonnees)->Arg(1)->Arg(4)->Arg(16)->Arg(32)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntreeDuProjet)->Arg(1)->Arg(4)->Arg(16)->Arg(32)->Complexity()->Unit(benchmark::kMillisecond);
// The window's estimates at N = 1, 16, 64, 256 and 1,024.
BENCHMARK(BM_EstimationsFenetreCalcul)->Arg(1)->Arg(4)->Arg(8)->Arg(16)->Arg(32)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RayonsConseilles)->Arg(1)->Arg(4)->Arg(8)->Arg(16)->Arg(32)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EcrireDonneesParSource)->RangeMultiplier(2)->Range(1, 16)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomEtendue)->Arg(1)->Arg(4)->Arg(16)->Arg(32)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionnerToutDessus)->Arg(1)->Arg(4)->Arg(16)->Arg(32)->Complexity()->Unit(benchmark::kMillisecond);
// The result windows get the hall's results at once; the reading reads their file, which grows as
// N^2: N up to 64.
BENCHMARK(BM_TableauNiveaux)->RangeMultiplier(4)->Range(1, 16)->Complexity()->Unit(benchmark::kMillisecond);
// The save of the levels table writes some 390 bytes a row: 860 MB at N = 64, 13.8 GB at N = 256.
BENCHMARK(BM_EnregistrerTableauNiveaux)->Arg(1)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopierTableauNiveaux)->Arg(1)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OuvrirCarte)->RangeMultiplier(2)->Range(1, 16)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SommeCarte)->RangeMultiplier(2)->Range(1, 16)->Complexity()->Unit(benchmark::kMillisecond);
// Each iteration writes the table to the disk and reads its band back: one each, at N = 64 and 256.
BENCHMARK(BM_OuvrirCarteFroide)->Arg(8)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LireResultatsPropagation)->RangeMultiplier(2)->Range(1, 8)->Complexity()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The drawing kit's views need no window, and the result windows are shown offscreen; Qt still
    // wants an application for its fonts and widgets.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    // As the program starts: French numbers shown, files in the "C" locale, its UI texts.
    AdopterConventionsFrancaises();
    std::setlocale(LC_NUMERIC, "C");
    ServicesDuBanc();
    CLangue::Instance()->Charger(HALVANE_SOURCES "/data/Halvane.txt");
    std::string erreur;
    if (!LireBddAcoustique(HALVANE_SOURCES "/data/acoustique", erreur)) {
        std::fprintf(stderr, "%s\n", erreur.c_str());
        return 1;
    }
    // --hall-1024: the map's opening and its sum at k = 32 too (N = 1,024). Making that hall's
    // table (18 GB in a temporary file of the system's folder) takes minutes: not run by default.
    const auto tresGrand = std::find_if(argv + 1, argv + argc, [](const char* a) { return std::string(a) == "--hall-1024"; });
    if (tresGrand != argv + argc) {
        std::rotate(tresGrand, tresGrand + 1, argv + argc);
        --argc;
        benchmark::RegisterBenchmark("BM_OuvrirCarte", BM_OuvrirCarte)->Arg(32)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_SommeCarte", BM_SommeCarte)->Arg(32)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_OuvrirCarteFroide", BM_OuvrirCarteFroide)->Arg(32)->Iterations(1)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// --- Zoom Extents over an unchanged drawing: the 3-D view, a resize, a turn of the 3-D view.
namespace {

// Zoom Extents in the 3-D view alone, whose axes follow no model axis, as its window asks at
// every refresh.
void BM_ZoomEtendue3D(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    if (!HallDeCote(k)) return state.SkipWithError("hall refused");
    CadVue vue = VueDuHall("V_3D");
    for (auto _ : state) benchmark::DoNotOptimize(vue.ZoomEtendue());
    Taille(state, k);
}

// The four views resized, then fitted again over the unchanged drawing, as a resize of the main
// window does.
void BM_ZoomEtendueRedimensionnee(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    if (!HallDeCote(k)) return state.SkipWithError("hall refused");
    std::vector<CadVue> vues;
    for (const char* fenetre : {"V_DROITE", "V_DESSUS", "V_FACE", "V_3D"}) vues.push_back(VueDuHall(fenetre));
    for (CadVue& vue : vues) vue.ZoomEtendue();
    bool grande = false;
    for (auto _ : state) {
        grande = !grande;
        for (CadVue& vue : vues) {
            vue.Redimensionner(grande ? 1400 : 1200, grande ? 900 : 800);
            benchmark::DoNotOptimize(vue.ZoomEtendue());
        }
    }
    Taille(state, k);
}

// The 3-D view turned to another direction, then fitted: the one walk over its points that a
// turn costs.
void BM_ZoomEtendue3DTournee(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    if (!HallDeCote(k)) return state.SkipWithError("hall refused");
    struct Direction {
        const char* nom;
        double azimut;
    };
    for (const Direction& d : {Direction{"V_BENCH_A", 0.5}, Direction{"V_BENCH_B", 2.0}}) {
        CadFenetreVue f = CadBase::CreerFenetreVue(d.nom);
        f.Direction = SpherVersRect(1, d.azimut, 0.8);
        BaseDessin->AjouterFenetreVue(f);   // refused, harmlessly, when a former size added it
    }
    CadVue vue = VueDuHall("V_BENCH_A");
    bool a = false;
    for (auto _ : state) {
        a = !a;
        vue.ActiverFenetreVue(a ? "V_BENCH_A" : "V_BENCH_B", {0, 0, 40, 25});
        benchmark::DoNotOptimize(vue.ZoomEtendue());
    }
    Taille(state, k);
}

// The four views made and fitted for the first time, as opening the project does: what they
// keep of the drawing is measured there.
void BM_ZoomEtenduePremiere(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    if (!HallDeCote(k)) return state.SkipWithError("hall refused");
    for (auto _ : state)
        for (const char* fenetre : {"V_DROITE", "V_DESSUS", "V_FACE", "V_3D"}) {
            CadVue vue = VueDuHall(fenetre);
            benchmark::DoNotOptimize(vue.ZoomEtendue());
        }
    Taille(state, k);
}

}  // namespace

// k = 1 to 32 by doubling, so that N = 64 (a real hall) is among them; and the four views at N = 64.
BENCHMARK(BM_ZoomEtendue3D)->RangeMultiplier(2)->Range(1, 32)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomEtendueRedimensionnee)->RangeMultiplier(2)->Range(1, 32)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomEtendue3DTournee)->RangeMultiplier(2)->Range(1, 32)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomEtenduePremiere)->RangeMultiplier(2)->Range(1, 32)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomEtendue)->Arg(8)->Unit(benchmark::kMillisecond);
