// The results of the main window: the freshness of each calculation type from its files, their
// loading into the model (or the engine's error file shown instead), the residue warning, the
// type switch and the status timer, the result items and the windows they open; and the acoustic
// calculation command and the calculation manager, over the workshop sample in a temporary
// installation.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "calculation/FichierDonneesAcoustique.h"
#include "calculation/NomsCalcul.h"
#include "charts/CLegendePalette.h"
#include "charts/CSerieBulles.h"
#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/CalculsDelaisses.h"
#include "core/CParametres.h"
#include "core/DessinCAO.h"
#include "core/EtatCalcul.h"
#include "core/FileGestionCalculs.h"
#include "core/LancementCalculs.h"
#include "core/Services.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "model/projet/CProjet.h"
#include "platform/FichierTexte.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/acoustique/TResultatCartographieAcoustique.h"
#include "results/acoustique/TResultatDecroissance.h"
#include "results/acoustique/TResultatImporterCartographieAcoustique.h"
#include "results/acoustique/TResultatTableauAcoustique.h"
#include "results/acoustique/TResultatTr.h"
#include "ui/acoustique/TCalculAcoustique.h"
#include "ui/acoustique/TDefinitionBruitDeFond.h"
#include "FenetreAvecProjets.h"
#include "support/CalculsTest.h"
#include "support/ConventionsFrancaisesEssai.h"
#include "support/DossierTemporaire.h"
#include "support/EntreeDuProjet.h"
#include "support/FichiersTest.h"
#include "support/HarnaisFenetre.h"
#include "support/ModeleTest.h"
#include "support/PanneAppels.h"
#include "support/VerrouTenuEssai.h"
#include "support/MoteurEssai.h"
#include "ui/principal/TMainFenetre.h"
#include "ui/principal/TVisualisationFichier.h"

namespace fs = std::filesystem;

namespace {

const char* const kExtensionsCalcul[] = {".dat", ".err", ".log", ".sou", ".res", ".cel", ".pln", ".coh"};

// Sets the file's modification time, in seconds since 1970.
void Dater(const std::string& chemin, int64_t secondes) {
    const timespec temps[2] = {{static_cast<time_t>(secondes), 0}, {static_cast<time_t>(secondes), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, chemin.c_str(), temps, 0), 0) << chemin;
    struct stat etat;
    ASSERT_EQ(stat(chemin.c_str(), &etat), 0);
    ASSERT_EQ(static_cast<int64_t>(etat.st_mtim.tv_sec), secondes) << "the file system keeps no such time";
}

// The project file's text with the stamps of its acoustic model and of every calculation type
// replaced (fields 18 and 24 to 28 of the project's header line).
std::string AvecDates(const std::string& texte, uint32_t modele, uint32_t types) {
    const size_t finLigne = texte.find('\n');
    std::vector<std::string> champs;
    std::istringstream entete(texte.substr(0, finLigne));
    for (std::string champ; std::getline(entete, champ, '\t');) champs.push_back(champ);
    EXPECT_GT(champs.size(), 28u);
    if (champs.size() <= 28) return texte;
    champs[18] = std::to_string(modele);
    for (int i = 24; i <= 28; ++i) champs[i] = std::to_string(types);
    std::string ligne;
    for (const std::string& champ : champs) ligne += champ + "\t";
    return ligne + texte.substr(finLigne);
}

// The project file's text with another title: another model, whose input is not the same.
std::string AvecAutreTitre(const std::string& texte) {
    const size_t debut = texte.find('\t') + 1, fin = texte.find('\t', debut);
    EXPECT_NE(fin, std::string::npos);
    return texte.substr(0, debut) + "Atelier transforme" + texte.substr(fin);
}

// Qt's own label of a message box shown, which the harness passes over: every line of it shows,
// and the box lies inside the screen.
void VerifierLabelDeBoite(QMessageBox& boite) {
    const auto* texte = boite.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(texte, nullptr);
    EXPECT_GE(texte->height(), texte->heightForWidth(texte->width()));
    EXPECT_GE(texte->width(), texte->minimumSizeHint().width());
    EXPECT_TRUE(boite.screen()->availableGeometry().contains(boite.frameGeometry()))
        << boite.frameGeometry().width() << "x" << boite.frameGeometry().height();
}

// The workshop's propagation computed once by the built engine, with a handful of rays: the
// folder that holds its files (atelier_propa.*), empty errors included. The first call reads a
// project of its own: make it before the window opens one.
class CAtelierCalcule {
public:
    static std::string Dossier() {
        static CAtelierCalcule calcul;
        return calcul.m_Dossier.Texte();
    }

private:
    CAtelierCalcule() {
        if (m_Dossier.Chemin().empty()) return;
        std::unique_ptr<CProjet> atelier;
        std::string erreur;
        int ligne = 0;
        if (CProjet::ChargerNouveau(kAtelier, atelier, erreur, ligne) != 1) {
            ADD_FAILURE() << erreur;
            return;
        }
        const CProjetCourantGarde courant(atelier.get());
        for (int i = 0; i < atelier->GetNbSourcesAcoustiques(); ++i) atelier->GetSourceAcoustique(i)->SetNbRayons(20);
        atelier->SetNbReflexions(CALCUL_PROPAGATION, 3);
        const std::string base = m_Dossier / "atelier_propa";
        EXPECT_EQ(EcrireFichierDonneesAcoustique(*atelier, CALCUL_PROPAGATION, base + ".dat", -1), 1);
        EXPECT_EQ(ExecuterMoteurEssai(InstallerMoteurEssai(m_Dossier / "moteur"), base), 0);
        EXPECT_EQ(LireFichierTest(base + ".err"), "");
    }
    CDossierTemporaire m_Dossier{"atelier"};
};

// The engine's workshop results, computed before the window opens a project.
struct SAtelierCalcule {
    std::string m_Moteur = CAtelierCalcule::Dossier();
};

class ResultatsTest : protected SAtelierCalcule, public FenetreAvecProjetsTest {
protected:
    ResultatsTest() : FenetreAvecProjetsTest({.Parametres = true}) {}
    ~ResultatsTest() override {
        if (Fenetre().Projet()) Fenetre().Projet()->SetModifie(false);
    }

    // Opens the workshop, saved as <folder>/atelier.hvn with those stamps, through the menu; the
    // calculation files of an earlier open are gone.
    CProjet& OuvrirAtelier(uint32_t modele = 0, uint32_t types = 0) {
        if (Fenetre().Projet()) Fenetre().Projet()->SetModifie(false);
        for (const auto& entree : fs::directory_iterator(m_Dossier)) fs::remove(entree.path());
        const std::string chemin = m_Dossier + "/atelier.hvn";
        EXPECT_TRUE(EcrireFichierTest(chemin, AvecDates(LireFichierTest(kAtelier), modele, types)));
        Ouvrir(chemin);
        EXPECT_EQ(Montres(), std::vector<std::string>{});
        EXPECT_NE(Fenetre().Projet(), nullptr);
        return *Fenetre().Projet();
    }
    // "<folder>/atelier" followed by the suffix.
    std::string Base(const std::string& suffixe) const { return m_Dossier + "/atelier" + suffixe; }

    // A calculation of the open project's `type` as the engine leaves it: its input and its error
    // file with those times, its log with or without the end line.
    void Disposer(const std::string& base, TypeCalcul type, int64_t dat, int64_t err, bool fin) {
        ASSERT_TRUE(EcrireFichierTest(base + ".dat", EntreeDuProjet(*Fenetre().Projet(), type)));
        Dater(base + ".dat", dat);
        if (err) {
            ASSERT_TRUE(EcrireFichierTest(base + ".err", ""));
            Dater(base + ".err", err);
        }
        ASSERT_TRUE(EcrireFichierTest(base + ".log", fin ? kJournalTermine : "4242\r\n"));
    }
    // The engine's workshop results copied under `base`, the error file with `erreurs`, each file
    // dated `date`: as calculated from the open project's input of `type`.
    void CopierResultats(const std::string& base, const std::string& erreurs = "", int64_t date = 1'700'000'000,
                         TypeCalcul type = CALCUL_PROPAGATION) {
        const std::string source = m_Moteur + "/atelier_propa";
        for (const char* extension : kExtensionsCalcul) {
            if (fs::exists(source + extension))
                fs::copy_file(source + extension, base + extension, fs::copy_options::overwrite_existing);
        }
        if (Fenetre().Projet()) {
            ASSERT_TRUE(EcrireFichierTest(base + ".dat", EntreeDuProjet(*Fenetre().Projet(), type)));
        }
        ASSERT_TRUE(EcrireFichierTest(base + ".err", erreurs));
        for (const char* extension : kExtensionsCalcul)
            if (fs::exists(base + extension)) Dater(base + extension, date);
    }
    // Engine parameters with that stop criterion, in place of the shipped ones.
    void DefinirCritere(double critere) {
        const std::string chemin = m_Harnais.Solveur() + "/Parametres.ini";
        ASSERT_TRUE(EcrireFichierTest(chemin, "SEUIL_CALCUL_DL2=25.0\nCRITERE_ARRET_SOUS_SEUIL=" +
                                                  std::to_string(critere) + "\n"));
        CParametres::DetruireInstance();
        // A criterion out of its range refuses the file, reported at once: no residue check then.
        EXPECT_EQ(CParametres::Instance()->Charger(chemin), critere >= 0 && critere <= 60);
        Montres();
    }
    // The copied results stop their rays too early for any sane criterion: their residue warning
    // is answered No once, and the windows then open on the loaded results.
    void ChargerResultatsMalgreLesResidus() {
        Script().AjouterReponse(IDNO);
        ASSERT_EQ(Fenetre().PreparerResultats(), 1);
        ASSERT_EQ(Montres().size(), 1u);
    }
    // The workshop's project with fresh results, then saved by the window with 500 rays on every
    // source over them, as a deferred launch with changed settings writes it; then the file it
    // replaced put back by a rename, byte for byte, as a withdrawal gives it back with the results.
    // That file's path.
    std::string RendreSousLaFenetre() {
        OuvrirAtelier(1'600'000'000, 1'600'000'000);
        CopierResultats(Base("_propa"));
        const std::string chemin = m_Dossier + "/atelier.hvn";
        const std::string rendu = LireFichierTest(chemin);
        CProjet& projet = *Fenetre().Projet();
        for (int i = 0; i < projet.GetNbSourcesAcoustiques(); ++i) projet.GetSourceAcoustique(i)->SetNbRayons(500);
        projet.SetModifieTypeCalcul(CALCUL_PROPAGATION);
        Script().AjouterFichier(chemin);
        Script().AjouterReponse(IDOK);
        EXPECT_EQ(Fenetre().FileSaveAs(), 1);
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_066")});
        EXPECT_FALSE(Fenetre().ResultatsAJour(CALCUL_PROPAGATION));
        RemplacerParRenommage(chemin, rendu);
        return chemin;
    }
    int Rayons() const { return Fenetre().Projet()->GetSourceAcoustique(0)->GetNbRayons(); }
    // Every source launched with 600 rays, at once or for a deferred start (which asks whether
    // to go on), the project saved under its own name with the launch.
    void LancerAvec600Rayons(bool differe) {
        Script().AjouterModal([differe](QDialog& fenetre) {
            auto& calcul = dynamic_cast<TCalculAcoustique&>(fenetre);
            calcul.FormShow();
            calcul.ListeSourceAcoustique->selectAll();
            calcul.EditNbRayons->setText(QStringLiteral("600"));
            calcul.ButtonAppliquerClick();
            if (differe) {
                calcul.CheckBoxDiffere->setChecked(true);
                calcul.CheckBoxDiffereClick();
            }
            calcul.ButtonOKClick();
            return static_cast<int>(calcul.ModalResult());
        });
        Script().AjouterFichier(m_Dossier + "/atelier.hvn");
        if (differe) Script().AjouterReponse(IDOK);
        Fenetre().MenuCalculAcoustiqueClick(Fenetre().MenuCalculAcoustique);
    }
    // A deferred launch with 600 rays while a manager runs (it is only told), whose calculation
    // the manager's list then lost: its queue file read, its state begun again empty.
    void LancerPuisPerdreDeLaListe() {
        {
            CVerrouTenuEssai gestionnaire(CheminVerrouGestionnaire());
            LancerAvec600Rayons(true);
            EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_066")});
            EXPECT_EQ(Rayons(), 600);
        }
        ASSERT_TRUE(fs::remove(CheminFileAttente(m_Harnais.Solveur(), 0)));
        ASSERT_TRUE(EcrireFichierTest(m_Harnais.Solveur() + "/GestionCalculs.ini", TexteEtatGestion({}, "1")));
        ASSERT_EQ(CalculDelaisse(Base("_propa"), m_Harnais.Solveur()), Delaissement::Gardes);
    }
    static bool CellulesLues(const CProjet& projet) {
        for (int c = 0; c < projet.GetNbCellulesAcoustiques(); ++c)
            if (projet.GetCelluleAcoustique(c)->GetNiveaux().empty()) return false;
        return projet.GetNbCellulesAcoustiques() > 0;
    }
};

// --- Freshness

// Results are the project's when their input is the one it would be launched with now: the times
// of the files and the project's stamps tell nothing (a folder copied without its times, a split
// calculation consolidated after a save).
TEST_F(ResultatsTest, FraicheurSelonLesFichiers) {
    constexpr int64_t R = 2'000'000'000;
    // Either side of January 2038, where a signed 32-bit second count wraps.
    constexpr int64_t k2036 = 2'100'000'000, k2039 = 2'200'000'000;
    struct Cas {
        const char* nom;
        bool vide;           // a new acoustic project without source, cell or zone, else the workshop
        int64_t stamps;      // the stamps of the model and of every type
        TypeCalcul type;
        const char* suffixe; // of the calculation files after the project base
        int64_t dat, err;    // 0: no such file
        bool fin;            // the log holds the end line
        bool frais;
        bool autre = false;  // the input holds other settings than the project's
    };
    const Cas cas[] = {
        {"termine apres son entree", false, R, CALCUL_PROPAGATION, "_propa", R, R + 5, true, true},
        {"entree et erreurs de la meme seconde", false, R, CALCUL_PROPAGATION, "_propa", R, R, true, true},
        {"copie: erreurs d'une seconde plus anciennes que l'entree", false, R, CALCUL_PROPAGATION, "_propa", R + 6,
         R + 5, true, true},
        {"journal sans la ligne de fin", false, R, CALCUL_TR, "_tr", R, R + 5, false, false},
        {"copie: entree plus ancienne que le modele", false, R + 10, CALCUL_DN, "_dn", R, R + 20, true, true},
        {"entree d'autres reglages, plus recente que le projet", false, R, CALCUL_PROPAGATION, "_propa", R + 10,
         R + 20, true, false, true},
        {"entree d'autres reglages, Tr", false, R, CALCUL_TR, "_tr", R + 10, R + 20, true, false, true},
        {"sans fichier d'erreurs", false, R, CALCUL_D2S, "_d2s", R, 0, true, false},
        {"fichiers d'un autre type", false, R, CALCUL_DL2, "_tr", R, R + 5, true, false},
        {"sans suffixe: Propagation", false, R, CALCUL_PROPAGATION, "", R, R + 5, false, true},
        {"sans suffixe: DL2", false, R, CALCUL_DL2, "", R, R + 5, false, true},
        {"sans suffixe: jamais Tr", false, R, CALCUL_TR, "", R, R + 5, true, false},
        {"sans suffixe: jamais D2S", false, R, CALCUL_D2S, "", R, R + 5, true, false},
        {"sans suffixe: jamais DN", false, R, CALCUL_DN, "", R, R + 5, true, false},
        {"sans suffixe, entree d'autres reglages", false, R, CALCUL_PROPAGATION, "", R + 6, R + 5, true, false, true},
        {"sans suffixe, Propagation sans source ni cellule", true, 0, CALCUL_PROPAGATION, "", R, R + 5, true, false},
        {"sans suffixe, DL2 sans zone", true, 0, CALCUL_DL2, "", R, R + 5, true, false},
        {"modele de 2036, calcul de 2039", false, k2036, CALCUL_PROPAGATION, "_propa", k2039, k2039 + 1, true, true},
        {"modele de 2039, calcul de 2036", false, k2039, CALCUL_PROPAGATION, "_propa", k2036, k2036 + 1, true, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        OuvrirAtelier(static_cast<uint32_t>(c.stamps), static_cast<uint32_t>(c.stamps));
        {
            CProjet& atelier = *Fenetre().Projet();
            const int reflexions = atelier.GetNbReflexions(c.type);
            if (c.autre) atelier.SetNbReflexions(c.type, reflexions + 1);
            Disposer(Base(c.suffixe), c.type, c.dat, c.err, c.fin);
            if (c.autre) atelier.SetNbReflexions(c.type, reflexions);
        }
        if (c.vide) {
            Fenetre().FileNew();
            Fenetre().Projet()->SetDomaine(DOMAINE_ACOUSTIQUE);
            Fenetre().NomFichier = m_Dossier + "/atelier.hvn";
        }
        CProjet& projet = *Fenetre().Projet();
        EXPECT_EQ(Fenetre().ResultatsAJour(c.type), c.frais);
        projet.SetTypeCalculAcoustique(c.type);
        EXPECT_EQ(Fenetre().ResultatsCourantsAJour(), c.frais);
    }
    EXPECT_FALSE(Fenetre().ResultatsAJour(-1));
    EXPECT_FALSE(Fenetre().ResultatsAJour(kNbTypesCalcul));
}

// A project's folder copied without its files' times (cp -r, an archive, a version control
// checkout): results calculated from the project still open in the copy, however the copy dated
// them; results of settings changed and saved since stay out of date in it, however new.
TEST_F(ResultatsTest, UneCopieDuDossierGardeLeJugementDesResultats) {
    OuvrirAtelier(1'600'000'000, 1'600'000'000);
    CopierResultats(Base("_propa"));
    ASSERT_TRUE(Fenetre().ResultatsAJour(CALCUL_PROPAGATION));
    const auto copier = [this](const std::string& nom) {
        const std::string copie = m_Harnais.Racine() + "/" + nom;
        fs::copy(m_Dossier, copie, fs::copy_options::recursive);
        // Copied in whatever order: the errors a second before the input, both after the model.
        const auto maintenant = static_cast<int64_t>(std::time(nullptr));
        Dater(copie + "/atelier_propa.dat", maintenant + 60);
        Dater(copie + "/atelier_propa.err", maintenant + 59);
        Dater(copie + "/atelier.hvn", maintenant);
        return copie + "/atelier.hvn";
    };
    const std::string original = m_Dossier + "/atelier.hvn";
    const std::string copie = copier("Dossier été calculé");

    // Settings changed and saved over the finished results.
    CProjet& projet = *Fenetre().Projet();
    for (int i = 0; i < projet.GetNbSourcesAcoustiques(); ++i) projet.GetSourceAcoustique(i)->SetNbRayons(450);
    projet.SetModifieTypeCalcul(CALCUL_PROPAGATION);
    Script().AjouterFichier(original);
    Script().AjouterReponse(IDOK);
    ASSERT_EQ(Fenetre().FileSaveAs(), 1);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_066")});
    EXPECT_FALSE(Fenetre().ResultatsAJour(CALCUL_PROPAGATION));
    const std::string copieModifiee = copier("Dossier été modifié");

    Ouvrir(copieModifiee);
    EXPECT_EQ(Montres(), std::vector<std::string>{});
    EXPECT_FALSE(Fenetre().ResultatsAJour(CALCUL_PROPAGATION));
    EXPECT_EQ(Fenetre().PreparerResultats(), -1);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_561")});

    Ouvrir(copie);
    EXPECT_EQ(Montres(), std::vector<std::string>{});
    EXPECT_TRUE(Fenetre().windowTitle().startsWith(QString::fromUtf8(copie.c_str())))
        << Fenetre().windowTitle().toStdString();
    EXPECT_TRUE(Fenetre().ResultatsAJour(CALCUL_PROPAGATION));
    Script().VerifierScriptEpuise();
}

TEST_F(ResultatsTest, UnChangementPerimeLesTypesQuIlConcerne) {
    const auto ilYA = static_cast<uint32_t>(std::time(nullptr) - 1000);
    struct Cas {
        const char* nom;
        void (*changer)(CProjet&);
        std::vector<bool> frais;   // Propagation, DL2, Tr, D2S, DN
    };
    const Cas cas[] = {
        {"rien", [](CProjet&) {}, {true, true, true, true, true}},
        {"marque modifie sans changement", [](CProjet& p) { p.SetModifie(true); }, {true, true, true, true, true}},
        {"le modele",
         [](CProjet& p) { p.SetAbsorptionAtmospherique(0, p.GetAbsorptionAtmospherique(0) + 0.001); },
         {false, false, false, false, false}},
        {"un reglage du Tr",
         [](CProjet& p) { p.SetNbReflexions(CALCUL_TR, p.GetNbReflexions(CALCUL_TR) + 1); },
         {true, true, false, true, true}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CProjet& projet = OuvrirAtelier(ilYA, ilYA);
        for (int type = 0; type < kNbTypesCalcul; ++type)
            Disposer(GetBaseCalcul(Fenetre().NomFichier, type), static_cast<TypeCalcul>(type), ilYA + 10, ilYA + 10, true);
        c.changer(projet);
        std::vector<bool> frais;
        for (int type = 0; type < kNbTypesCalcul; ++type) frais.push_back(Fenetre().ResultatsAJour(type));
        EXPECT_EQ(frais, c.frais);
    }
}

// --- Loading

TEST_F(ResultatsTest, PreparerRefuseCeQuiNeSeLitPas) {
    struct Cas {
        const char* nom;
        bool calcul;              // the engine's results laid out
        std::string sou;          // when not empty, replaces the engine's ".sou"
        std::string erreurs;      // the error file's bytes
        std::vector<int> reponses;
        std::vector<std::string> messages;
        bool montre;              // the error file is shown
    };
    const std::string sou = Base("_propa.sou");
    const Cas cas[] = {
        {"pas de calcul", false, "", "", {}, {Texte("MSG_ERR_561")}, false},
        {"resultats illisibles", true, "titre\n1 1 7 oct\n", "", {},
         {Texte("MSG_ERR_526", sou), Texte("MSG_ERR_520")}, false},
        {"erreurs du moteur, fichier montre", true, "", "x", {IDOK}, {Texte("MSG_QUES_062")}, true},
        {"erreurs du moteur, Annuler", true, "", "x", {IDCANCEL}, {Texte("MSG_QUES_062")}, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const CProjet& projet = OuvrirAtelier();
        if (c.calcul) CopierResultats(Base("_propa"), c.erreurs);
        if (!c.sou.empty()) {
            ASSERT_TRUE(EcrireFichierTest(sou, c.sou));
        }
        std::string montre;
        if (c.montre) {
            Script().AjouterModal([&montre](QDialog& d) {
                auto* visualisation = dynamic_cast<TVisualisationFichier*>(&d);
                EXPECT_NE(visualisation, nullptr);
                if (visualisation) montre = visualisation->Fichier;
                return static_cast<int>(QDialog::Accepted);
            });
        }
        for (int r : c.reponses) Script().AjouterReponse(r);

        EXPECT_EQ(Fenetre().PreparerResultats(), -1);
        EXPECT_EQ(Montres(), c.messages);
        Script().VerifierScriptEpuise();
        EXPECT_FALSE(Fenetre().ResultatsCharges);
        EXPECT_FALSE(CellulesLues(projet));
        EXPECT_EQ(montre, c.montre ? Base("_propa.err") : "");
    }
}

// A project reopened while its last results waited aside only said the results were not
// available, and to launch again; then it promised that the manager would give them back, even
// when no list of the manager held the calculation any more. Whatever still holds the
// calculation (a row to run, a queue file, a row the open manager ended, a list that cannot be
// read) now leaves everything as it is, and the message says only what will happen. Held while
// no manager runs, the calculation waited for nothing and the opening said nothing: the opening
// and the results item now say so and offer to start the manager; "Plus tard" changes nothing.
TEST_F(ResultatsTest, DesResultatsGardesDisentCeQuiLesAttend) {
    const std::string garde = Base("_propa.precedent");
    const std::string etatGestion = m_Harnais.Solveur() + "/GestionCalculs.ini";
    const std::string file = CheminFileAttente(m_Harnais.Solveur(), 0);
    enum Tenue { Rien, LigneAFaire, FileSeule, LigneFinieGestionnaireOuvert, EtatIllisible, ListeAbsenteGestionnaireOuvert };
    struct Cas {
        const char* nom;
        bool gardes;   // the last results wait in the kept folder
        Tenue tenue;
        std::string message;
        bool ouvert = false;   // a manager runs
    };
    const std::string projet = m_Dossier + "/atelier.hvn", personne = Texte("SANS_GESTIONNAIRE_PERSONNE");
    const std::string sansGestionnaire =
        Texte("MSG_QUES_RESULTATS_SANS_GESTIONNAIRE", Texte("LIB_Propagation"), projet, personne);
    const std::string gardesSansGestionnaire =
        Texte("MSG_QUES_RESULTATS_GARDES_SANS_GESTIONNAIRE", Texte("LIB_Propagation"), projet, personne, garde);
    const Cas cas[] = {
        {"entree que rien ne retient", false, Rien, Texte("MSG_CALCUL_DELAISSE")},
        {"entree retenue", false, LigneAFaire, sansGestionnaire},
        {"entree retenue, gestionnaire ouvert", false, LigneAFaire, Texte("MSG_RESULTATS_EN_ATTENTE_DIFFERE", "09/03/2027 14:05"),
         true},
        {"entree, etat illisible", false, EtatIllisible, Texte("MSG_ERR_561")},
        {"lancement differe en attente", true, LigneAFaire, gardesSansGestionnaire},
        {"lancement differe en attente, gestionnaire ouvert", true, LigneAFaire,
         Texte("MSG_RESULTATS_GARDES_ATTENTE", garde), true},
        {"lancement differe dans une file", true, FileSeule, gardesSansGestionnaire},
        {"ligne finie, gestionnaire ouvert", true, LigneFinieGestionnaireOuvert, Texte("MSG_RESULTATS_A_RENDRE", garde)},
        {"etat illisible", true, EtatIllisible, Texte("MSG_RESULTATS_GARDES_ETAT_ILLISIBLE", garde, etatGestion)},
        // The open manager still holds its rows: the list it will write again decides.
        {"liste absente, gestionnaire ouvert", true, ListeAbsenteGestionnaireOuvert,
         Texte("MSG_RESULTATS_LISTE_INCOMPLETE", etatGestion)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        OuvrirAtelier();
        // The new calculation's input, never run.
        ASSERT_TRUE(EcrireFichierTest(Base("_propa.dat"), "donnees\n"));
        if (c.gardes) {
            fs::create_directory(garde);
            CopierResultats(garde + "/atelier_propa");
        }
        std::optional<CVerrouTenuEssai> gestionnaire;
        switch (c.tenue) {
        case Rien: break;
        case LigneAFaire:
        case LigneFinieGestionnaireOuvert: {
            const bool finie = c.tenue == LigneFinieGestionnaireOuvert;
            ASSERT_TRUE(EcrireFichierTest(etatGestion, TexteEtatGestion({{Base("_propa"), "N", "09/03/2027 14:05",
                                                                          finie ? kEtatNOK : kEtatEnAttente, ""}}, "1")));
            if (finie) gestionnaire.emplace(CheminVerrouGestionnaire());
            break;
        }
        case FileSeule: ASSERT_TRUE(EcrireFichierTest(file, LigneFileAttente(Base("_propa"), false, "0"))); break;
        case EtatIllisible: ASSERT_TRUE(EcrireFichierTest(etatGestion, "2\r\n5\r\nabime")); break;
        case ListeAbsenteGestionnaireOuvert: gestionnaire.emplace(CheminVerrouGestionnaire()); break;
        }
        if (c.ouvert && !gestionnaire) gestionnaire.emplace(CheminVerrouGestionnaire());
        const std::map<std::string, std::string> avant = ContenusDossier(m_Dossier);
        // Asked at the opening and by the results item alike, answered "Plus tard".
        const bool question = c.message == sansGestionnaire || c.message == gardesSansGestionnaire;
        if (question) Script().AjouterReponse(IDNO);
        Ouvrir(m_Dossier + "/atelier.hvn");
        EXPECT_EQ(Montres(), question ? std::vector<std::string>{Texte("MSG_QUES_CALCUL_SANS_GESTIONNAIRE",
                                                                       Texte("LIB_Propagation"), projet, personne)}
                                      : std::vector<std::string>{});

        if (question) Script().AjouterReponse(IDNO);
        EXPECT_EQ(Fenetre().PreparerResultats(), -1);
        EXPECT_EQ(Montres(), std::vector<std::string>{c.message});
        Script().VerifierScriptEpuise();
        EXPECT_FALSE(fs::exists(CheminSignalAffiche()));
        EXPECT_FALSE(Fenetre().ResultatsCharges);
        EXPECT_EQ(ContenusDossier(m_Dossier), avant);
        fs::remove_all(garde);
        fs::remove(etatGestion);
        fs::remove(file);
    }
}

// A split calculation whose manager was closed while its first part ran and the others waited:
// reopened, the project said nothing, its results were "not done", and nothing ran the parts
// left. The opening now names, in one question, every calculation of the project that waits in
// the list with no manager to run it, and the results item names its own; "Démarrer le
// gestionnaire" starts the manager (or brings up one started meanwhile), "Plus tard" changes
// nothing. Neither is asked while a manager runs, nor once no row of the list holds them.
TEST_F(ResultatsTest, UnCalculQuiAttendSansGestionnaireEstSignale) {
    OuvrirAtelier();
    const std::string chemin = m_Dossier + "/atelier.hvn";
    const std::string etatGestion = m_Harnais.Solveur() + "/GestionCalculs.ini";
    // Propagation in four parts, the first finished; Tr whole, waiting.
    std::vector<LigneCalcul> lignes;
    for (int n = 1; n <= 4; ++n) {
        const std::string partie = Base("_propa_" + std::to_string(n));
        ASSERT_TRUE(EcrireFichierTest(partie + ".dat", "donnees\n"));
        if (n == 1) {
            ASSERT_TRUE(EcrireFichierTest(partie + ".log", kJournalTermine));
        }
        lignes.push_back({partie, "O", kDepartImmediat, n == 1 ? kEtatOK : kEtatEnAttente, ""});
    }
    ASSERT_TRUE(EcrireFichierTest(Base("_tr.dat"), "donnees\n"));
    lignes.push_back({Base("_tr"), "N", kDepartImmediat, kEtatEnAttente, ""});
    ASSERT_TRUE(EcrireFichierTest(etatGestion, TexteEtatGestion(lignes, "1")));
    ASSERT_EQ(EtatCalcul(Base("_propa")), ETAT_MIXTE);
    const std::map<std::string, std::string> projets = ContenusDossier(m_Dossier);
    const std::map<std::string, std::string> solveur = ContenusDossier(m_Harnais.Solveur());
    const std::vector<std::string> boutons = {Texte("LIB_BoutonDemarrerGestionnaire"), Texte("LIB_BoutonPlusTard")};
    const std::string personne = Texte("SANS_GESTIONNAIRE_PERSONNE");
    const std::string ouverture = Texte("MSG_QUES_CALCULS_SANS_GESTIONNAIRE", chemin,
                                        "\n- " + Texte("LIB_Propagation") + " : " + personne + "\n- " + Texte("LIB_Tr") +
                                            " : " + personne);
    const std::string resultats = Texte("MSG_QUES_RESULTATS_SANS_GESTIONNAIRE", Texte("LIB_Propagation"), chemin, personne);

    // "Plus tard", at the opening then in the results item: asked once each, nothing changes.
    Script().AjouterReponse(IDNO);
    Ouvrir(chemin);
    ASSERT_EQ(Montres(), std::vector<std::string>{ouverture});
    EXPECT_EQ(Messages().back().Libelles, boutons);
    EXPECT_EQ(Messages().back().Boutons, MB_YESNO);
    Script().AjouterReponse(IDNO);
    EXPECT_EQ(Fenetre().PreparerResultats(), -1);
    EXPECT_EQ(Montres(), std::vector<std::string>{resultats});
    EXPECT_EQ(Messages().back().Libelles, boutons);
    Script().VerifierScriptEpuise();
    EXPECT_EQ(ContenusDossier(m_Dossier), projets);
    EXPECT_EQ(ContenusDossier(m_Harnais.Solveur()), solveur);

    // "Démarrer le gestionnaire": started, which fails here (none beside the test program) and
    // says so; or, one started while the question was open, it is only told.
    Script().AjouterReponse(IDYES);
    EXPECT_EQ(Fenetre().PreparerResultats(), -1);
    EXPECT_EQ(Montres(), (std::vector<std::string>{resultats, Texte("MSG_ERR_426")}));
    EXPECT_FALSE(fs::exists(CheminSignalAffiche()));
    {
        std::optional<CVerrouTenuEssai> gestionnaire;
        Script().AjouterReponse(IDYES, [&] { gestionnaire.emplace(CheminVerrouGestionnaire()); });
        Ouvrir(chemin);
        EXPECT_EQ(Montres(), std::vector<std::string>{ouverture});
        EXPECT_TRUE(fs::exists(CheminSignalAffiche()));
        fs::remove(CheminSignalAffiche());

        // While it runs, nothing is asked: the results wait for their turn in its list.
        Ouvrir(chemin);
        EXPECT_EQ(Montres(), std::vector<std::string>{});
        EXPECT_EQ(Fenetre().PreparerResultats(), -1);
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_RESULTATS_EN_ATTENTE")});
    }

    // The list no longer holds Propagation (its rows all final), and Tr's input no longer waits.
    for (LigneCalcul& ligne : lignes)
        if (ligne.Etat == kEtatEnAttente) ligne.Etat = kEtatInconnu;
    lignes.back().Etat = kEtatEnAttente;
    ASSERT_TRUE(EcrireFichierTest(etatGestion, TexteEtatGestion(lignes, "1")));
    ASSERT_TRUE(EcrireFichierTest(Base("_tr.log"), kJournalTermine));
    Ouvrir(chemin);
    EXPECT_EQ(Montres(), std::vector<std::string>{});
    Script().VerifierScriptEpuise();
    EXPECT_EQ(ContenusDossier(m_Dossier).size(), projets.size() + 1) << "Tr's log alone was added";
}

// With no manager open, the opening and the results item said "personne ne le calcule" of a split
// calculation one of whose parts an engine, started before the manager closed, still calculated;
// and of a whole calculation whose engine stopped with the manager (a logout ends both), which
// the next manager calculates again, they said nothing, and the results item "Relancez le
// calcul". Each is now said as it stands, the calculation named by its type and its project, and
// the manager is offered; nothing is asked while a manager runs, nor once the list lets it go.
TEST_F(ResultatsTest, CeQuiAttendSansGestionnaireEstDitTelQuIlEst) {
    const std::string chemin = m_Dossier + "/atelier.hvn";
    const std::string etatGestion = m_Harnais.Solveur() + "/GestionCalculs.ini";
    const std::string propagation = Texte("LIB_Propagation");
    // Its input alone; an engine holds its log; its log left unheld; its log ended.
    enum Fichiers { Attente, Calcule, Arrete, Fini };
    struct Execution {
        const char* suffixe;
        Fichiers fichiers;
        const char* etat;   // its row in the manager's list
    };
    struct Cas {
        const char* nom;
        std::vector<Execution> executions;
        std::vector<std::string> ouverture;   // the opening's question, if any
        std::string resultats;
        bool question;                        // the results item asks to start the manager
        bool gestionnaire = false;            // a manager runs
    };
    const std::string partie1 = Texte("SANS_GESTIONNAIRE_PARTIE_EN_COURS", "1");
    const std::string parties12 = Texte("SANS_GESTIONNAIRE_PARTIES_EN_COURS", "1 et 2");
    const std::string parties134 = Texte("SANS_GESTIONNAIRE_PARTIES_EN_COURS", "1, 3 et 4");
    const std::string reprise = Texte("SANS_GESTIONNAIRE_REPRISE");
    const auto ouverture = [&](const std::string& situation) {
        return std::vector<std::string>{Texte("MSG_QUES_CALCUL_SANS_GESTIONNAIRE", propagation, chemin, situation)};
    };
    const auto resultats = [&](const std::string& situation) {
        return Texte("MSG_QUES_RESULTATS_SANS_GESTIONNAIRE", propagation, chemin, situation);
    };
    const Cas cas[] = {
        {"une partie encore calculee",
         {{"_propa_1", Calcule, kEtatEnCours}, {"_propa_2", Attente, kEtatEnAttente}, {"_propa_3", Attente, kEtatEnAttente}},
         ouverture(partie1), resultats(partie1), true},
        {"deux parties encore calculees",
         {{"_propa_1", Calcule, kEtatEnCours}, {"_propa_2", Calcule, kEtatEnCours}, {"_propa_3", Attente, kEtatEnAttente}},
         ouverture(parties12), resultats(parties12), true},
        {"trois parties encore calculees, une finie",
         {{"_propa_1", Calcule, kEtatEnCours}, {"_propa_2", Attente, kEtatEnAttente}, {"_propa_3", Calcule, kEtatEnCours},
          {"_propa_4", Calcule, kEtatEnCours}, {"_propa_5", Fini, kEtatOK}},
         ouverture(parties134), resultats(parties134), true},
        {"calcul entier arrete avec le gestionnaire", {{"_propa", Arrete, kEtatEnCours}}, ouverture(reprise),
         resultats(reprise), true},
        {"partie arretee avec le gestionnaire",
         {{"_propa_1", Arrete, kEtatEnCours}, {"_propa_2", Attente, kEtatEnAttente}},
         ouverture(reprise), resultats(reprise), true},
        {"calcul entier arrete, en attente dans la liste", {{"_propa", Arrete, kEtatEnAttente}}, ouverture(reprise),
         resultats(reprise), true},
        {"deux types", {{"_propa_1", Calcule, kEtatEnCours}, {"_propa_2", Attente, kEtatEnAttente}, {"_tr", Arrete, kEtatEnCours}},
         {Texte("MSG_QUES_CALCULS_SANS_GESTIONNAIRE", chemin,
                "\n- " + propagation + " : " + partie1 + "\n- " + Texte("LIB_Tr") + " : " + reprise)},
         resultats(partie1), true},
        // The open manager shows it stopped: it is for the user to launch again.
        {"calcul entier arrete, gestionnaire ouvert", {{"_propa", Arrete, kEtatEnCours}}, {}, Texte("MSG_ERR_561"), false,
         true},
        {"calcul entier arrete, sorti de la liste", {{"_propa", Arrete, kEtatInterrompu}}, {}, Texte("MSG_ERR_561"), false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        OuvrirAtelier();
        std::vector<LigneCalcul> lignes;
        std::vector<std::unique_ptr<CVerrouTenuEssai>> moteurs;
        for (const Execution& e : c.executions) {
            const std::string calcul = Base(e.suffixe);
            ASSERT_TRUE(EcrireFichierTest(calcul + ".dat", "donnees\n"));
            if (e.fichiers != Attente) {
                ASSERT_TRUE(EcrireFichierTest(calcul + ".log", e.fichiers == Fini ? kJournalTermine : "4242\n"));
                ASSERT_TRUE(EcrireFichierTest(calcul + ".err", ""));
            }
            if (e.fichiers == Calcule) moteurs.push_back(std::make_unique<CVerrouTenuEssai>(calcul + ".log"));
            lignes.push_back({calcul, std::count(e.suffixe, e.suffixe + strlen(e.suffixe), '_') > 1 ? "O" : "N",
                              kDepartImmediat, e.etat, ""});
        }
        ASSERT_TRUE(EcrireFichierTest(etatGestion, TexteEtatGestion(lignes, "1")));
        std::optional<CVerrouTenuEssai> gestionnaire;
        if (c.gestionnaire) gestionnaire.emplace(CheminVerrouGestionnaire());

        if (!c.ouverture.empty()) Script().AjouterReponse(IDNO);
        Ouvrir(chemin);
        EXPECT_EQ(Montres(), c.ouverture);
        if (c.question) Script().AjouterReponse(IDNO);
        EXPECT_EQ(Fenetre().PreparerResultats(), -1);
        EXPECT_EQ(Montres(), std::vector<std::string>{c.resultats});
        Script().VerifierScriptEpuise();
        fs::remove(etatGestion);
    }
}

// A calculation waiting in the list of the open manager, for its deferred start or behind
// calculations that run, made the results item say "Relancez le calcul", which was then refused
// as long as it waited there. The results item now says that it waits in that list and when it
// is due: at its deferred start, or once the calculations ahead of it leave a place; a split one
// at once when any of its parts is due at once. Nothing is asked and nothing changes.
TEST_F(ResultatsTest, UnCalculQuiAttendDansLaListeDuGestionnaireOuvertDitQuandIlPart) {
    const std::string etatGestion = m_Harnais.Solveur() + "/GestionCalculs.ini";
    const std::string file = CheminFileAttente(m_Harnais.Solveur(), 0);
    const std::string differe = "09/03/2027 14:05";
    const std::string autre = m_Dossier + "/autre_propa";
    const auto partie = [this](int n, const std::string& depart, const char* etat = kEtatEnAttente) {
        return LigneCalcul{Base("_propa_" + std::to_string(n)), "O", depart, etat, ""};
    };
    struct Cas {
        const char* nom;
        std::vector<LigneCalcul> lignes;    // the manager's list
        std::string file;                   // a queue file it has not imported yet
        std::vector<std::string> entrees;   // waiting inputs, by suffix
        std::string message;
    };
    const std::string enAttente = Texte("MSG_RESULTATS_EN_ATTENTE");
    const std::string aLHeure = Texte("MSG_RESULTATS_EN_ATTENTE_DIFFERE", differe);
    const Cas cas[] = {
        {"differe", {{Base("_propa"), "N", differe, kEtatEnAttente, ""}}, "", {"_propa"}, aLHeure},
        {"derriere un calcul en cours",
         {{autre, "N", kDepartImmediat, kEtatEnCours, ""}, {Base("_propa"), "N", kDepartImmediat, kEtatEnAttente, ""}}, "",
         {"_propa"}, enAttente},
        {"differe, dans une file pas encore lue", {}, LigneFileAttente(Base("_propa"), false, differe), {"_propa"}, aLHeure},
        {"immediat, dans une file pas encore lue", {{autre, "N", kDepartImmediat, kEtatEnCours, ""}},
         LigneFileAttente(Base("_propa"), false, "0"), {"_propa"}, enAttente},
        {"en parties, la premiere finie, les autres differees",
         {partie(1, differe, kEtatOK), partie(2, differe), partie(3, differe)}, "", {"_propa_2", "_propa_3"}, aLHeure},
        {"en parties, l'une passee en immediat", {partie(1, differe), partie(2, kDepartImmediat), partie(3, differe)}, "",
         {"_propa_1", "_propa_2", "_propa_3"}, enAttente},
    };
    CVerrouTenuEssai gestionnaire(CheminVerrouGestionnaire());
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        OuvrirAtelier();
        for (const std::string& entree : c.entrees) ASSERT_TRUE(EcrireFichierTest(Base(entree) + ".dat", "donnees\n"));
        for (const LigneCalcul& ligne : c.lignes) {
            if (ligne.Etat == kEtatOK) {
                ASSERT_TRUE(EcrireFichierTest(ligne.Chemin + ".log", kJournalTermine));
            }
        }
        if (!c.lignes.empty()) {
            ASSERT_TRUE(EcrireFichierTest(etatGestion, TexteEtatGestion(c.lignes, "1")));
        }
        if (!c.file.empty()) {
            ASSERT_TRUE(EcrireFichierTest(file, c.file));
        }
        const std::map<std::string, std::string> avant = ContenusDossier(m_Dossier);

        EXPECT_EQ(Fenetre().PreparerResultats(), -1);
        EXPECT_EQ(Montres(), std::vector<std::string>{c.message});
        Script().VerifierScriptEpuise();
        EXPECT_EQ(ContenusDossier(m_Dossier), avant);
        fs::remove(etatGestion);
        fs::remove(file);
    }
}

// Started with a project one of whose calculations waits with no manager to run it, the program
// asked its question while the main window was being shown, before it was up: the box stood over
// an empty screen. It is asked once the window is up.
TEST_F(ResultatsTest, LaQuestionDeLOuvertureVientUneFoisLaFenetreMontree) {
    OuvrirAtelier();
    const std::string chemin = m_Dossier + "/atelier.hvn";
    ASSERT_TRUE(EcrireFichierTest(Base("_propa.dat"), "donnees\n"));
    ASSERT_TRUE(EcrireFichierTest(m_Harnais.Solveur() + "/GestionCalculs.ini",
                                  TexteEtatGestion({{Base("_propa"), "N", kDepartImmediat, kEtatEnAttente, ""}}, "1")));
    m_Fenetre.reset();
    m_Fenetre.emplace(std::vector<std::string>{chemin});
    Montres();
    bool fenetreLevee = false;
    Script().AjouterReponse(IDNO, [&] { fenetreLevee = Fenetre().windowHandle() && Fenetre().windowHandle()->isVisible(); });
    Fenetre().show();
    EXPECT_EQ(Fenetre().NomFichier, chemin);
    EXPECT_EQ(Montres(), std::vector<std::string>{});
    CHarnaisFenetre::LaisserAgir();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_CALCUL_SANS_GESTIONNAIRE", Texte("LIB_Propagation"), chemin,
                                                        Texte("SANS_GESTIONNAIRE_PERSONNE"))});
    EXPECT_TRUE(fenetreLevee);
    Script().VerifierScriptEpuise();
}

// A calculation that waits with no manager to run it, said at the opening, by the results item and
// by a refused launch, and one that waits in the open manager's list, said by the results item, as
// the program shows each box: read whole on its screen, the long project path, every type's
// calculation with the longest of what can be said of it, and the buttons named by what they do
// included.
TEST_F(ResultatsTest, UnCalculQuiAttendSansGestionnaireSeLit_Lisible) {
    const std::string projet = m_Dossier + "/un dossier de projets assez long/atelier de menuiserie.hvn";
    const std::string base = m_Dossier + "/un dossier de projets assez long/atelier de menuiserie";
    const std::string personne = Texte("SANS_GESTIONNAIRE_PERSONNE"), reprise = Texte("SANS_GESTIONNAIRE_REPRISE");
    const std::string parties = Texte("SANS_GESTIONNAIRE_PARTIES_EN_COURS", "2 et 3");
    const std::string situations[] = {parties, personne, reprise, Texte("SANS_GESTIONNAIRE_PARTIE_EN_COURS", "4"), personne};
    std::string liste;
    for (int type = 0; type < kNbTypesCalcul; ++type) {
        std::string libelle;
        LibelleTypeCalculAcoustique(type, libelle);
        liste += "\n- " + libelle + " : " + situations[type];
    }
    const std::string propagation = Texte("LIB_Propagation");
    const std::vector<std::string> boutons = {Texte("LIB_BoutonDemarrerGestionnaire"), Texte("LIB_BoutonPlusTard")};
    struct Cas {
        const char* capture;
        std::string texte;
        bool question;   // the two buttons; else a refusal with OK alone
    };
    const Cas cas[] = {
        {"ouverture-un-calcul-sans-gestionnaire", Texte("MSG_QUES_CALCUL_SANS_GESTIONNAIRE", propagation, projet, personne), true},
        {"ouverture-un-calcul-parties-en-cours",
         Texte("MSG_QUES_CALCUL_SANS_GESTIONNAIRE", propagation, projet, parties), true},
        {"ouverture-un-calcul-a-reprendre", Texte("MSG_QUES_CALCUL_SANS_GESTIONNAIRE", propagation, projet, reprise), true},
        {"ouverture-calculs-sans-gestionnaire", Texte("MSG_QUES_CALCULS_SANS_GESTIONNAIRE", projet, liste), true},
        {"resultats-sans-gestionnaire", Texte("MSG_QUES_RESULTATS_SANS_GESTIONNAIRE", propagation, projet, parties), true},
        {"resultats-a-reprendre", Texte("MSG_QUES_RESULTATS_SANS_GESTIONNAIRE", propagation, projet, reprise), true},
        {"resultats-gardes-sans-gestionnaire",
         Texte("MSG_QUES_RESULTATS_GARDES_SANS_GESTIONNAIRE", propagation, projet, personne, base + "_propa.precedent"),
         true},
        {"resultats-en-attente", Texte("MSG_RESULTATS_EN_ATTENTE"), false},
        {"resultats-en-attente-differe", Texte("MSG_RESULTATS_EN_ATTENTE_DIFFERE", "09/03/2027 14:05"), false},
        {"lancement-refuse-en-attente", Texte("MSG_CALCUL_EN_ATTENTE"), false},
        {"lancement-refuse-file", Texte("MSG_CALCUL_EN_ATTENTE_FILE", m_Harnais.Solveur() + "/liste_calculs_3.txt"), false},
    };
    // Qt's own buttons in French, as the program shows them.
    ChargerTraductionsQt();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.capture);
        QMessageBox boite;
        if (c.question) {
            PreparerBoiteMessage(boite, c.texte, Texte("MSG_CONFIRMATION"), TypeMessage::Question, MB_YESNO, boutons);
            EXPECT_EQ(boite.defaultButton(), boite.button(QMessageBox::Yes));
            EXPECT_EQ(DepuisQ(boite.button(QMessageBox::Yes)->text()), boutons[0]);
            EXPECT_EQ(DepuisQ(boite.button(QMessageBox::No)->text()), boutons[1]);
        } else {
            PreparerBoiteMessage(boite, c.texte, {}, TypeMessage::Simple, MB_OK);
        }
        boite.show();
        CHarnaisFenetre::LaisserAgir();
        EXPECT_EQ(DepuisQ(boite.text()), c.texte);
        EXPECT_EQ(CHarnaisFenetre::TextesCoupes(boite), Noms{});
        VerifierLabelDeBoite(boite);
        EXPECT_FALSE(CHarnaisFenetre::Capturer(boite, c.capture).empty());
    }
}

// A deferred launch with changed settings whose calculation the manager's list lost (set aside
// whole when one of its rows was damaged): its input and the kept results stayed for ever, the
// results item promised that the manager would give them back, and a save under the project's
// name was refused until the end of a calculation nothing would run. The results item now gives
// them back, with the project's file the launch replaced, and the results show.
TEST_F(ResultatsTest, DesResultatsQueRienNeRetientPlusSontRendus) {
    OuvrirAtelier(1'600'000'000, 1'600'000'000);
    CopierResultats(Base("_propa"));
    const int rayons = Rayons();
    const std::map<std::string, std::string> avant = ContenusDossier(m_Dossier);
    // Launched for a deferred start with more rays, then lost by the manager's list.
    LancerPuisPerdreDeLaListe();
    if (HasFatalFailure()) return;

    // Nothing goes back without the user's word: asked, naming the calculation, they first
    // leave it for later, and everything stays.
    const std::string question = Texte("MSG_QUES_CALCUL_PERDU", Base("_propa"), Base("_propa.precedent"));
    const std::map<std::string, std::string> lance = ContenusDossier(m_Dossier);
    Script().AjouterReponse(IDCANCEL);
    EXPECT_EQ(Fenetre().PreparerResultats(), -1);
    EXPECT_EQ(Montres(), (std::vector<std::string>{question, Texte("MSG_RESULTATS_EN_SUSPENS", Base("_propa.precedent"))}));
    EXPECT_EQ(ContenusDossier(m_Dossier), lance);

    // Then they take the last results: given back with the project's file, the window takes the
    // file up, and the results show (the copied results' residue warning answered No).
    Script().AjouterReponse(IDNO);
    Script().AjouterReponse(IDNO);
    ASSERT_EQ(Fenetre().PreparerResultats(), 1);
    const std::vector<std::string> montres = Montres();
    ASSERT_EQ(montres.size(), 3u);
    EXPECT_EQ(montres[0], question);
    EXPECT_EQ(montres[1], Texte("MSG_INFO_PROJET_REPRIS", m_Dossier + "/atelier.hvn"));
    EXPECT_TRUE(Fenetre().ResultatsCharges);
    EXPECT_EQ(Rayons(), rayons);
    EXPECT_EQ(ContenusDossier(m_Dossier), avant);
}

// The same lost calculation, its give-back by Halvane killed before each of its file calls in
// turn, then the results item asked in the same window (not a new opening). Killed while the
// kept results were inside the give-back's working folder, the item read the calculation as an
// input nothing would run, or its results as not there, the last results out of sight. What the
// give-back left half-done is now taken up first: the item ends with the calculation given back
// whole (asked first when the take-up undid the give-back) and the results shown, at every kill
// point.
TEST_F(ResultatsTest, UneRemiseTueeEstRepriseAvantLesResultats) {
    OuvrirAtelier(1'600'000'000, 1'600'000'000);
    CopierResultats(Base("_propa"));
    const int rayons = Rayons();
    const std::map<std::string, std::string> avant = ContenusDossier(m_Dossier);
    LancerPuisPerdreDeLaListe();
    if (HasFatalFailure()) return;
    // The launched folder, kept with its files' times: the results' freshness reads them.
    CDossierTemporaire copie("lance");
    const auto copier = [](const fs::path& de, const fs::path& vers) {
        fs::remove_all(vers);
        fs::copy(de, vers, fs::copy_options::recursive);
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(de))
            fs::last_write_time(vers / fs::relative(e.path(), de), e.last_write_time());
    };
    copier(m_Dossier, copie.Chemin() / "projets");
    const std::string question = Texte("MSG_QUES_CALCUL_PERDU", Base("_propa"), Base("_propa.precedent"));

    int dansLeDossierDeTravail = 0;
    bool fini = false;
    for (int k = 1; k < 400 && !fini; ++k) {
        SCOPED_TRACE("tue avant l'appel " + std::to_string(k));
        copier(copie.Chemin() / "projets", m_Dossier);
        fini = !TuerAuAppel(k, [&] {
            std::string raison, projetGarde;
            RendreCalculDelaisse(Base("_propa"), m_Harnais.Solveur(), raison, projetGarde);
        });
        bool travail = false;
        for (const fs::directory_entry& e : fs::directory_iterator(m_Dossier))
            travail |= e.path().filename().string().rfind("atelier_propa.restitution.", 0) == 0;
        dansLeDossierDeTravail += travail && !fs::exists(Base("_propa.precedent"));

        // Asked when the give-back was undone: the last results taken; then the copied results'
        // residue warning answered No.
        Script().AjouterReponse(IDNO, [&] {
            if (Messages().back().Texte == question) Script().AjouterReponse(IDNO);
        });
        EXPECT_EQ(Fenetre().PreparerResultats(), 1);
        for (const std::string& montre : Montres()) EXPECT_NE(montre, Texte("MSG_CALCUL_DELAISSE"));
        EXPECT_TRUE(Fenetre().ResultatsCharges);
        EXPECT_EQ(Rayons(), rayons);
        EXPECT_EQ(ContenusDossier(m_Dossier), avant);
        if (HasFailure()) return;
        ASSERT_EQ(Fenetre().OublierResultats(), 1);
    }
    EXPECT_TRUE(fini);
    EXPECT_GT(dansLeDossierDeTravail, 0);
}

// The same lost calculation, launched again with the settings it was launched with: queued at
// once with its input, the launched project and the kept results left where they are, and the
// manager told. It is the manager's from then on: nothing is asked again.
TEST_F(ResultatsTest, UnCalculPerduSeRelanceAvecLesReglagesDeSonLancement) {
    OuvrirAtelier(1'600'000'000, 1'600'000'000);
    CopierResultats(Base("_propa"));
    CVerrouTenuEssai gestionnaire(CheminVerrouGestionnaire());
    LancerAvec600Rayons(true);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_066")});
    const std::string file = CheminFileAttente(m_Harnais.Solveur(), 0);
    ASSERT_TRUE(fs::remove(file));
    ASSERT_TRUE(EcrireFichierTest(m_Harnais.Solveur() + "/GestionCalculs.ini", TexteEtatGestion({}, "1")));
    const std::map<std::string, std::string> lance = ContenusDossier(m_Dossier);

    Script().AjouterReponse(IDYES);
    EXPECT_EQ(Fenetre().PreparerResultats(), -1);
    const std::vector<std::string> montres = Montres();
    ASSERT_EQ(montres.size(), 3u);
    EXPECT_EQ(montres[0], Texte("MSG_QUES_CALCUL_PERDU", Base("_propa"), Base("_propa.precedent")));
    EXPECT_EQ(montres[1], Texte("MSG_CALCUL_RELANCE", Base("_propa")));
    EXPECT_EQ(montres[2], Texte("MSG_RESULTATS_GARDES_ATTENTE", Base("_propa.precedent")));
    EXPECT_EQ(LireFichierTest(file), LigneFileLancee(Base("_propa"), false, "0"));
    EXPECT_EQ(ContenusDossier(m_Dossier), lance);
    EXPECT_EQ(Rayons(), 600);
    EXPECT_EQ(CalculDelaisse(Base("_propa"), m_Harnais.Solveur()), Delaissement::Aucun);
}

// The lost calculation launched again and taken by the manager: with its engine at work (its
// kept results still there while the manager had not forgotten them yet, or gone since), the
// results item said the calculation was not done and to launch it again, which is refused while
// it runs. It now says that it runs.
TEST_F(ResultatsTest, UnCalculRelanceQuiTourneEstDitEnCours) {
    OuvrirAtelier(1'600'000'000, 1'600'000'000);
    CopierResultats(Base("_propa"));
    LancerPuisPerdreDeLaListe();
    if (HasFatalFailure()) return;
    CVerrouTenuEssai gestionnaire(CheminVerrouGestionnaire());   // the running manager, only told
    Script().AjouterReponse(IDYES);
    EXPECT_EQ(Fenetre().PreparerResultats(), -1);
    ASSERT_EQ(Montres().size(), 3u);
    const std::string file = CheminFileAttente(m_Harnais.Solveur(), 0);
    ASSERT_TRUE(fs::exists(file));

    // The manager took it and started its engine, which wrote its pid and holds its log.
    ASSERT_TRUE(fs::remove(file));
    ASSERT_TRUE(EcrireFichierTest(m_Harnais.Solveur() + "/GestionCalculs.ini",
                                  TexteEtatGestion({{Base("_propa"), "N", kDepartImmediat, kEtatEnCours, ""}}, "1")));
    ASSERT_TRUE(EcrireFichierTest(Base("_propa.log"), "4242\n"));
    CVerrouTenuEssai moteur(Base("_propa.log"));
    for (const bool oublies : {false, true}) {
        SCOPED_TRACE(oublies ? "resultats gardes oublies" : "resultats gardes encore la");
        if (oublies) fs::remove_all(Base("_propa.precedent"));
        EXPECT_EQ(Fenetre().PreparerResultats(), -1);
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_RESULTATS_CALCUL_EN_COURS")});
    }
}

// A deferred launch whose input was deleted behind the open manager, which withdrew its row (or
// whose list was lost): the opening asked "no list holds it any more (a list lost, set aside or
// damaged), and its engine stopped before calculating", though no list was lost and no engine
// ran. The question now says what became of it: its input went, or an engine that stopped left
// its log.
TEST_F(ResultatsTest, LaQuestionDUnCalculPerduDitCeQuiLuiEstArrive) {
    struct Cas {
        const char* nom;
        bool logArrete;   // an engine left its log, empty, and stopped; else the input was deleted
        const char* cle;
    };
    const Cas cas[] = {
        {"entree supprimee", false, "MSG_QUES_CALCUL_PERDU_ENTREE"},
        {"moteur arrete avant de calculer", true, "MSG_QUES_CALCUL_PERDU_ARRETE"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        OuvrirAtelier(1'600'000'000, 1'600'000'000);
        CopierResultats(Base("_propa"));
        LancerPuisPerdreDeLaListe();
        if (HasFatalFailure()) return;
        if (c.logArrete) ASSERT_TRUE(EcrireFichierTest(Base("_propa.log"), ""));
        else ASSERT_TRUE(fs::remove(Base("_propa.dat")));
        ASSERT_EQ(CalculDelaisse(Base("_propa"), m_Harnais.Solveur()), Delaissement::Gardes);
        const std::map<std::string, std::string> avant = ContenusDossier(m_Dossier);

        Script().AjouterReponse(IDCANCEL);
        EXPECT_EQ(Fenetre().PreparerResultats(), -1);
        const std::vector<std::string> montres = Montres();
        ASSERT_FALSE(montres.empty());
        EXPECT_EQ(montres, (std::vector<std::string>{Texte(c.cle, Base("_propa"), Base("_propa.precedent")),
                                                      Texte("MSG_RESULTATS_EN_SUSPENS_RENDRE", Base("_propa.precedent"))}));
        EXPECT_EQ(ContenusDossier(m_Dossier), avant);
        for (const auto& entree : fs::directory_iterator(m_Dossier))
            if (entree.is_directory()) fs::remove_all(entree.path());
    }
}

// The texts of calculations that no list holds any more, and of one that runs, shown as their
// boxes show them: read whole at the screen's size.
TEST_F(ResultatsTest, MessagesDesCalculsPerdusSeLisent_Lisible) {
    const std::string base = m_Dossier + "/un dossier de projets assez long/atelier de menuiserie_propa";
    struct Cas {
        const char* capture;
        std::string texte;
        int boutons;
    };
    const Cas cas[] = {
        {"calcul-perdu-entree-supprimee",
         Texte("MSG_QUES_CALCUL_PERDU_ENTREE", base, base + ".precedent"), MB_OKCANCEL},
        {"resultats-calcul-en-cours", Texte("MSG_RESULTATS_CALCUL_EN_COURS"), MB_OK},
        {"resultats-calcul-delaisse", Texte("MSG_CALCUL_DELAISSE"), MB_OK},
        {"resultats-en-suspens-rendre", Texte("MSG_RESULTATS_EN_SUSPENS_RENDRE", base + ".precedent"), MB_OK},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.capture);
        QMessageBox boite;
        PreparerBoiteMessage(boite, c.texte, Texte("MSG_CONFIRMATION"), TypeMessage::Question, c.boutons);
        boite.show();
        CHarnaisFenetre::LaisserAgir();
        EXPECT_EQ(DepuisQ(boite.text()), c.texte);
        EXPECT_EQ(CHarnaisFenetre::TextesCoupes(boite), std::vector<std::string>{});
        EXPECT_FALSE(CHarnaisFenetre::Capturer(boite, c.capture).empty());
    }
}

// A waiting input that no list holds any more blocked the save under the project's name, and so a
// launch with changed settings, which saves first; the results item said to launch again. Both
// now go through, and the launch queues the calculation.
TEST_F(ResultatsTest, UneEntreeQueRienNeRetientNeBloquePasLeLancement) {
    OuvrirAtelier();
    ASSERT_TRUE(EcrireFichierTest(Base("_propa.dat"), "donnees\n"));
    EXPECT_EQ(Fenetre().PreparerResultats(), -1);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_CALCUL_DELAISSE")});

    // A running manager whose whole list does not hold it.
    CVerrouTenuEssai gestionnaire(CheminVerrouGestionnaire());
    ASSERT_TRUE(EcrireFichierTest(m_Harnais.Solveur() + "/GestionCalculs.ini", TexteEtatGestion({}, "1")));
    LancerAvec600Rayons(false);
    EXPECT_EQ(Montres(), std::vector<std::string>{});
    Script().VerifierScriptEpuise();
    const std::string file = CheminFileAttente(m_Harnais.Solveur(), 0);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(LireFichierTest(file), LigneFileLancee(Base("_propa"), false, "0"));
    EXPECT_NE(LireFichierTest(Base("_propa.dat")), "donnees\n");
    EXPECT_TRUE(Fenetre().FichierProjetInchange());
}

// A deferred launch with changed settings, withdrawn, got its last results back while the
// project file kept the withdrawn launch's settings: reopened, the results read as not available,
// though the message about kept results promised them available again. The give-back now puts
// back the project file the launch replaced, and the reopened project finds its results.
TEST_F(ResultatsTest, DesResultatsRendusSontDeNouveauDisponibles) {
    OuvrirAtelier(1'600'000'000, 1'600'000'000);
    CopierResultats(Base("_propa"));
    ASSERT_TRUE(Fenetre().ResultatsAJour(CALCUL_PROPAGATION));
    Fenetre().Projet()->SetBruitDeFond(std::make_unique<CBruitDeFond>(Fenetre().Projet()->GetNbCas()));
    Fenetre().Projet()->SetModifie(false);
    const std::map<std::string, std::string> avant = ContenusDossier(m_Dossier);

    // Launched for a deferred start with more rays; the running manager is only told.
    CVerrouTenuEssai gestionnaire(CheminVerrouGestionnaire());
    // Saved with the launch under its own name, over finished results.
    LancerAvec600Rayons(true);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_066")});
    const std::string file = CheminFileAttente(m_Harnais.Solveur(), 0);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_NE(LireFichierTest(m_Dossier + "/atelier.hvn"), avant.at("atelier.hvn"));
    EXPECT_TRUE(Fenetre().FichierProjetInchange());
    EXPECT_FALSE(Fenetre().ResultatsAJour(CALCUL_PROPAGATION));

    // Withdrawn from the queue, its results given back by the manager: the folder is as it was.
    fs::remove(file);
    std::string raison;
    ASSERT_EQ(RestaurerResultatsPrecedents(Base("_propa"), m_Harnais.Solveur(), raison), Restitution::Rendus) << raison;
    EXPECT_EQ(ContenusDossier(m_Dossier), avant);
    Ouvrir(m_Dossier + "/atelier.hvn");
    EXPECT_EQ(Montres(), std::vector<std::string>{});
    EXPECT_TRUE(Fenetre().ResultatsAJour(CALCUL_PROPAGATION));
}

// A deferred launch withdrawn after its project was saved again: the project the launch replaced
// was set apart as atelier_avant_lancement.hvn with the last results, but opening atelier.hvn said
// nothing and Résultats said the calculation was not done, to launch it again. Both now name the
// file those results belong to and offer to open it.
TEST_F(ResultatsTest, DesResultatsRendusAvecUnProjetMisAPartLeNomment) {
    OuvrirAtelier(1'600'000'000, 1'600'000'000);
    CopierResultats(Base("_propa"));
    ASSERT_TRUE(Fenetre().ResultatsAJour(CALCUL_PROPAGATION));
    {
        CVerrouTenuEssai gestionnaire(CheminVerrouGestionnaire());
        LancerAvec600Rayons(true);
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_066")});
    }
    // Saved since by another program, its model changed now; then withdrawn.
    const std::string chemin = m_Dossier + "/atelier.hvn", garde = m_Dossier + "/atelier_avant_lancement.hvn";
    const auto maintenant = static_cast<uint32_t>(std::time(nullptr));
    ASSERT_TRUE(EcrireFichierTest(chemin, AvecAutreTitre(AvecDates(LireFichierTest(kAtelier), maintenant, maintenant))));
    ASSERT_TRUE(fs::remove(CheminFileAttente(m_Harnais.Solveur(), 0)));
    std::string raison;
    SSuiviRestitution suivi;
    ASSERT_EQ(RestaurerResultatsPrecedents(Base("_propa"), m_Harnais.Solveur(), raison, {}, false, &suivi),
              Restitution::Rendus)
        << raison;
    ASSERT_EQ(suivi.ProjetGarde, garde);

    const std::string ouverture = Texte("MSG_QUES_OUVERTURE_RESULTATS_MIS_A_PART", chemin, garde);
    Script().AjouterReponse(IDNO);
    Ouvrir(chemin);
    EXPECT_EQ(Montres(), std::vector<std::string>{ouverture});
    EXPECT_EQ(Fenetre().NomFichier, chemin);
    Script().AjouterReponse(IDNO);
    EXPECT_EQ(Fenetre().PreparerResultats(), -1);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_RESULTATS_MIS_A_PART", garde)});
    EXPECT_EQ(Fenetre().NomFichier, chemin);

    // Oui opens it, told how its results come back under the project's name, taken now.
    Script().AjouterReponse(IDYES);
    EXPECT_EQ(Fenetre().PreparerResultats(), -1);
    EXPECT_EQ(Montres(), (std::vector<std::string>{Texte("MSG_QUES_RESULTATS_MIS_A_PART", garde),
                                                   Texte("MSG_INFO_PROJET_GARDE_NOM_PRIS", garde, chemin)}));
    EXPECT_EQ(Fenetre().NomFichier, garde);
    Script().VerifierScriptEpuise();
}

// The results are another project's only when they are not newer than its model and ended before
// it was set apart: otherwise nothing is said of it.
TEST_F(ResultatsTest, UnProjetMisAPartNestPasCeluiDeResultatsQuiNeSontPasLesSiens) {
    const auto maintenant = static_cast<int64_t>(std::time(nullptr));
    struct Cas {
        const char* Nom;
        int64_t Resultats;   // the results' files' time
        uint32_t Modele;     // the model's stamp of the file set apart
        bool Siens;
    };
    const Cas cas[] = {
        {"plus recents que son modele, finis avant", 1'700'000'000, 1'600'000'000, true},
        {"plus anciens que son modele", 1'700'000'000, 1'750'000'000, false},
        {"finis apres sa mise a part", maintenant + 1000, 1'600'000'000, false},
    };
    const std::string chemin = m_Dossier + "/atelier.hvn", garde = m_Dossier + "/atelier_avant_lancement.hvn";
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        const auto apres = static_cast<uint32_t>(maintenant + 2000);
        OuvrirAtelier(apres, apres);
        CopierResultats(Base("_propa"), "", c.Resultats);
        // The open project changed since: the results are not its own.
        Fenetre().Projet()->SetTitre("Atelier transforme");
        ASSERT_TRUE(EcrireFichierTest(garde, AvecDates(LireFichierTest(kAtelier), c.Modele, c.Modele)));
        const std::vector<std::string> attendus =
            c.Siens ? std::vector<std::string>{Texte("MSG_QUES_RESULTATS_MIS_A_PART", garde)}
                    : std::vector<std::string>{Texte("MSG_ERR_561")};
        if (c.Siens) Script().AjouterReponse(IDNO);
        EXPECT_EQ(Fenetre().PreparerResultats(), -1);
        EXPECT_EQ(Montres(), attendus);
        Script().VerifierScriptEpuise();
    }
}

// The same give-back under a window left open with the withdrawn settings: its results item said
// the project was modified since, to launch again, and a save under its name wrote the withdrawn
// settings over the project given back. The window now opens the file again first, and says so.
TEST_F(ResultatsTest, UnProjetRenduSousLaFenetreOuverteEstRepris) {
    OuvrirAtelier();
    const int rayons = Rayons();
    ASSERT_NE(rayons, 500);
    const std::string chemin = RendreSousLaFenetre();

    bool tableau = false;
    Script().AjouterModal([&tableau](QDialog& fenetre) {
        tableau = dynamic_cast<TResultatTableauAcoustique*>(&fenetre) != nullptr;
        return static_cast<int>(QDialog::Accepted);
    });
    // The copied results' residue warning.
    Script().AjouterReponse(IDNO);
    Fenetre().MenuResultatTableauxNiveauxClick(Fenetre().MenuResultatTableauxNiveaux);
    const std::vector<std::string> montres = Montres();
    ASSERT_EQ(montres.size(), 2u);
    EXPECT_EQ(montres[0], Texte("MSG_INFO_PROJET_REPRIS", chemin));
    EXPECT_TRUE(tableau);
    EXPECT_TRUE(Fenetre().ResultatsCharges);
    EXPECT_EQ(Rayons(), rayons);
    EXPECT_FALSE(Fenetre().Projet()->EstModifie());

    // Saved under its name: the question about finished results alone, and the file keeps the
    // settings of its results.
    Script().AjouterFichier(chemin);
    Script().AjouterReponse(IDOK);
    Fenetre().MenuFichierEnregistrerSousClick(Fenetre().MenuFichierEnregistrerSous);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_066")});
    Ouvrir(chemin);
    EXPECT_EQ(Montres(), std::vector<std::string>{});
    EXPECT_EQ(Rayons(), rayons);
    EXPECT_TRUE(Fenetre().ResultatsAJour(CALCUL_PROPAGATION));
}

// With edits of his own since, the user chooses before anything is written over the file given
// back: his project kept and saved over it, the file taken up and his edits dropped, or nothing.
TEST_F(ResultatsTest, DesModificationsPropresSontGardeesOuAbandonneesAuChoix) {
    struct Cas {
        const char* nom;
        int reponse;       // to the question about the replaced file
        bool garde;        // the window keeps its project, and saves it over the file
        bool enregistre;   // the save dialog follows the question
    };
    const Cas cas[] = {
        {"garder et ecraser", IDYES, true, true},
        {"reprendre le fichier", IDNO, false, true},
        {"annuler", IDCANCEL, true, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        OuvrirAtelier();
        const int rayons = Rayons();
        const std::string titre = Fenetre().Projet()->GetTitre();
        const std::string chemin = RendreSousLaFenetre();
        const std::string rendu = LireFichierTest(chemin);
        Fenetre().Projet()->SetTitre("Atelier en cours");

        Script().AjouterReponse(c.reponse);
        std::vector<std::string> attendus{Texte("MSG_QUES_PROJET_REMPLACE", chemin)};
        if (c.enregistre) {
            Script().AjouterFichier(c.garde ? std::optional(chemin) : std::nullopt);
            if (c.garde) {
                Script().AjouterReponse(IDOK);
                attendus.push_back(Texte("MSG_QUES_066"));
            }
        }
        Fenetre().MenuFichierEnregistrerSousClick(Fenetre().MenuFichierEnregistrerSous);
        EXPECT_EQ(Montres(), attendus);
        Script().VerifierScriptEpuise();

        EXPECT_EQ(Fenetre().Projet()->GetTitre(), c.garde ? "Atelier en cours" : titre);
        EXPECT_EQ(Rayons(), c.garde ? 500 : rayons);
        // Results are not available only while the window's project is not the results' own.
        EXPECT_EQ(Fenetre().ResultatsAJour(CALCUL_PROPAGATION), !c.garde);
        if (c.garde && c.enregistre) {
            EXPECT_NE(LireFichierTest(chemin).find("\tAtelier en cours\t"), std::string::npos);
        } else {
            EXPECT_EQ(LireFichierTest(chemin), rendu);
        }
        EXPECT_EQ(Fenetre().Projet()->EstModifie(), c.garde && !c.enregistre);
    }
}

// The questions that decide what becomes of a lost calculation, or of the user's edits over a
// file given back, name each button by what it does, the first one the default. Shown as the
// program shows them, each reads whole on its screen, its long button names included.
TEST_F(ResultatsTest, LesQuestionsNommentLeursBoutons_Lisible) {
    struct Question {
        const char* nom;
        CServicesScriptes::SMessage message;
        std::vector<std::string> libelles;
    };
    std::vector<Question> questions;
    const auto poser = [&](const char* nom, const std::function<void()>& action, std::vector<std::string> libelles) {
        const size_t depart = m_Harnais.DepartMontres();
        Script().AjouterReponse(IDCANCEL);
        action();
        Montres();
        Script().VerifierScriptEpuise();
        ASSERT_GT(Messages().size(), depart);
        questions.push_back({nom, Messages()[depart], std::move(libelles)});
    };
    // Edits of the user's own over the file given back: cancelled, nothing is written.
    RendreSousLaFenetre();
    Fenetre().Projet()->SetTitre("Atelier en cours");
    poser("FichierRemplace", [&] { Fenetre().MenuFichierEnregistrerSousClick(Fenetre().MenuFichierEnregistrerSous); },
          {Texte("LIB_BoutonGarderModifications"), Texte("LIB_BoutonRelireFichier")});
    // A lost calculation, then the same once an engine stopped on it before it calculated.
    OuvrirAtelier(1'600'000'000, 1'600'000'000);
    CopierResultats(Base("_propa"));
    LancerPuisPerdreDeLaListe();
    if (HasFatalFailure()) return;
    const std::string rendre = Texte("LIB_BoutonRendreResultats"), plusTard = Texte("LIB_BoutonDeciderPlusTard");
    poser("CalculPerdu", [&] { EXPECT_EQ(Fenetre().PreparerResultats(), -1); },
          {Texte("LIB_BoutonRelancer"), rendre, plusTard});
    ASSERT_TRUE(EcrireFichierTest(Base("_propa.log"), ""));
    poser("CalculPerduMoteurArrete", [&] { EXPECT_EQ(Fenetre().PreparerResultats(), -1); }, {rendre, plusTard});
    ASSERT_EQ(questions.size(), 3u);
    EXPECT_EQ(questions[0].message.Texte, Texte("MSG_QUES_PROJET_REMPLACE", m_Dossier + "/atelier.hvn"));
    EXPECT_EQ(questions[1].message.Texte, Texte("MSG_QUES_CALCUL_PERDU", Base("_propa"), Base("_propa.precedent")));
    EXPECT_EQ(questions[2].message.Texte, Texte("MSG_QUES_CALCUL_PERDU_ARRETE", Base("_propa"), Base("_propa.precedent")));

    // Qt's own buttons in French, as the program shows them.
    ChargerTraductionsQt();
    for (const Question& q : questions) {
        SCOPED_TRACE(q.nom);
        EXPECT_EQ(q.message.Libelles, q.libelles);
        QMessageBox boite;
        PreparerBoiteMessage(boite, q.message.Texte, q.message.Titre, q.message.Type, q.message.Boutons, q.message.Libelles);
        const bool ok = q.message.Boutons == MB_OKCANCEL;
        EXPECT_EQ(boite.defaultButton(), boite.button(ok ? QMessageBox::Ok : QMessageBox::Yes));
        const QMessageBox::StandardButton jeu[] = {ok ? QMessageBox::Ok : QMessageBox::Yes,
                                                   ok ? QMessageBox::Cancel : QMessageBox::No};
        for (size_t i = 0; i < std::size(jeu); ++i) EXPECT_EQ(DepuisQ(boite.button(jeu[i])->text()), q.libelles[i]);
        boite.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(CHarnaisFenetre::TextesCoupes(boite), Noms{});
        VerifierLabelDeBoite(boite);
        CHarnaisFenetre::Capturer(boite, std::string("Question_") + q.nom);
    }
}

TEST_F(ResultatsTest, ChargerLitLesResultatsSousLeNomDuTypeOuSansSuffixe) {
    struct Cas {
        const char* nom;
        const char* suffixe;
        bool demander;
        int reponse;   // to MSG_QUES_039 when asked
        bool lus;
    };
    const Cas cas[] = {
        {"fichier d'erreurs vide", "_propa", false, 0, true},
        {"ancien nommage", "", false, 0, true},
        {"lecture confirmee", "_propa", true, IDOK, true},
        {"lecture refusee", "_propa", true, IDCANCEL, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const CProjet& projet = OuvrirAtelier();
        CopierResultats(Base(c.suffixe));
        if (c.demander) Script().AjouterReponse(c.reponse);
        EXPECT_EQ(Fenetre().ChargerResultats(c.demander), 1);
        std::vector<std::string> attendus;
        if (c.demander) attendus.push_back(Texte("MSG_QUES_039"));
        EXPECT_EQ(Montres(), attendus);
        Script().VerifierScriptEpuise();
        EXPECT_EQ(Fenetre().ResultatsCharges, c.lus);
        EXPECT_EQ(CellulesLues(projet), c.lus);
    }
}

// The workshop computed by the engine: its levels reach every cell through the preparation of a
// result window, which warns when the residues stay above the stop criterion, once.
TEST_F(ResultatsTest, LAtelierCalculeSeChargeDansLesCellules) {
    struct Cas {
        const char* nom;
        double critere;
        std::vector<int> reponses;   // to the residue warning
        int resultat;
    };
    const Cas cas[] = {
        {"parametres refuses: pas de verification", -1000, {}, 1},
        {"residus au-dessus, Non: les resultats s'ouvrent", 60, {IDNO}, 1},
        {"residus au-dessus, Oui: pas de fenetre", 60, {IDYES}, -1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const CProjet& projet = OuvrirAtelier();
        CopierResultats(Base("_propa"));
        DefinirCritere(c.critere);
        for (int r : c.reponses) Script().AjouterReponse(r);
        // Yes opens the calculation window instead.
        int fenetresCalcul = 0;
        if (c.resultat == -1)
            Script().AjouterModal([&](QDialog& fenetre) {
                EXPECT_NE(dynamic_cast<TCalculAcoustique*>(&fenetre), nullptr);
                ++fenetresCalcul;
                return static_cast<int>(mrCancel);
            });

        EXPECT_EQ(Fenetre().PreparerResultats(), c.resultat);
        EXPECT_EQ(fenetresCalcul, c.resultat == -1 ? 1 : 0);
        const std::vector<CServicesScriptes::SMessage> messages(Messages().begin() + m_Harnais.DepartMontres(), Messages().end());
        Montres();
        Script().VerifierScriptEpuise();
        ASSERT_EQ(messages.size(), c.reponses.size());
        if (!messages.empty()) {
            const std::string& texte = messages[0].Texte;
            const std::string question = "\n\n" + Texte("MSG_QUES_001");
            ASSERT_GT(texte.size(), question.size());
            EXPECT_EQ(texte.substr(texte.size() - question.size()), question);
            EXPECT_EQ(messages[0].Titre, Texte("MSG_AVERTISSEMENT"));
            EXPECT_EQ(messages[0].Type, TypeMessage::Question);
            EXPECT_EQ(messages[0].Boutons, MB_YESNO);
        }
        EXPECT_TRUE(Fenetre().ResultatsCharges);
        EXPECT_TRUE(CellulesLues(projet));
        float plusFort = -999;
        for (int i = 0; i < projet.GetNbCellulesAcoustiques(); ++i)
            plusFort = std::max(plusFort, projet.GetCelluleAcoustique(i)->GetNiveauTotal(projet.GetNbCas()));
        EXPECT_GT(plusFort, 40) << "dB(A)";

        // Loaded: the residues are not checked again.
        EXPECT_EQ(Fenetre().PreparerResultats(), 1);
        EXPECT_EQ(Montres(), std::vector<std::string>{});
    }
}

// A long reading shows its progress; cancelled, it leaves the project as it was and says nothing
// more, and the next preparation reads the results whole.
TEST_F(ResultatsTest, LectureAnnuleeNeChargeRienEtLaSuivanteCharge) {
    const CProjet& projet = OuvrirAtelier();
    CopierResultats(Base("_propa"));
    DefinirCritere(-1000);   // no residue check
    const NatureCartographie nature = projet.GetNatureCartographie();
    const bool modifie = projet.EstModifie();
    Script().AjouterAnnulation(2);

    EXPECT_EQ(Fenetre().PreparerResultats(), -1);
    EXPECT_EQ(Montres(), std::vector<std::string>{});
    EXPECT_FALSE(Fenetre().ResultatsCharges);
    for (int c = 0; c < projet.GetNbCellulesAcoustiques(); ++c)
        EXPECT_TRUE(projet.GetCelluleAcoustique(c)->GetNiveaux().empty()) << "cellule " << c;
    EXPECT_EQ(projet.GetNatureCartographie(), nature);
    EXPECT_EQ(projet.EstModifie(), modifie);
    ASSERT_EQ(Script().Progressions().size(), 1u);
    EXPECT_EQ(Script().Progressions()[0].Texte, Texte("LIB_LectureResultats"));
    EXPECT_EQ(Script().Progressions()[0].Etapes, (std::vector<int>{1, 2}));

    EXPECT_EQ(Fenetre().PreparerResultats(), 1);
    EXPECT_EQ(Montres(), std::vector<std::string>{});
    EXPECT_TRUE(Fenetre().ResultatsCharges);
    EXPECT_TRUE(CellulesLues(projet));
    ASSERT_EQ(Script().Progressions().size(), 2u);
    const CServicesScriptes::SProgression& lecture = Script().Progressions()[1];
    EXPECT_EQ(lecture.Etapes.size(), static_cast<size_t>(lecture.Maximum));
    EXPECT_EQ(lecture.Etapes.back(), lecture.Maximum);
}

// --- Type switch and timer

TEST_F(ResultatsTest, BasculerOublieLesResultatsEtRedessineLeNouveauType) {
    CProjet& projet = OuvrirAtelier();
    CopierResultats(Base("_propa"));
    ASSERT_EQ(Fenetre().ChargerResultats(false), 1);
    ASSERT_TRUE(CellulesLues(projet));
    auto dessine = [](const CEntiteGraphique* entite) {
        const CadHandle dessin = entite->GetEntiteDessin();
        return dessin != kCadAucun && BaseDessin && BaseDessin->Entite(dessin) != nullptr;
    };
    const CSourceAcoustique* source = projet.GetSourceAcoustique(0);
    const CCelluleAcoustique* cellule = projet.GetCelluleAcoustique(0);
    ASSERT_GT(projet.GetNbZonesDeDecroissance(), 0);
    const CZoneDeDecroissance* zone = projet.GetZoneDeDecroissance(0);
    EXPECT_TRUE(dessine(source));
    EXPECT_TRUE(dessine(cellule));
    EXPECT_FALSE(dessine(zone->GetSource()));

    Fenetre().MenuResultatBasculerClick(Fenetre().MenuResultatBasculerDL2);

    EXPECT_EQ(Montres(), std::vector<std::string>{});
    EXPECT_EQ(projet.GetTypeCalculAcoustique(), CALCUL_DL2);
    EXPECT_FALSE(Fenetre().ResultatsCharges);
    EXPECT_TRUE(cellule->GetNiveaux().empty()) << "the loaded results are forgotten";
    EXPECT_FALSE(dessine(source));
    EXPECT_FALSE(dessine(cellule));
    EXPECT_TRUE(dessine(zone->GetSource()));
    EXPECT_TRUE(Fenetre().ProjetDefini);
    EXPECT_EQ(DepuisQ(Fenetre().windowTitle()), Fenetre().NomFichier + " [" + Texte("LIB_DL2") + "]");
}

// --- Tables

// Each "Tableaux" entry opens the table window under its caption over the computed workshop, and
// the table is built (a table that cannot be built closes its window at once).
TEST_F(ResultatsTest, LesTableauxDeLAtelierCalcule) {
    OuvrirAtelier();
    CopierResultats(Base("_propa"));
    ChargerResultatsMalgreLesResidus();
    using Entree = void (TMainFenetre::*)(QObject*);
    struct Cas {
        const char* nom;
        Entree entree;
        std::string titre;
    };
    const Cas cas[] = {
        {"niveaux", &TMainFenetre::MenuResultatTableauxNiveauxClick, Texte("LIB_ResultatsNiveaux")},
        {"impacts plans", &TMainFenetre::MenuResultatTableauxImpactsPlansClick, Texte("LIB_ResultatsImpactsPlans")},
        {"impacts cellules", &TMainFenetre::MenuResultatTableauxImpactsCelluleClick,
         Texte("LIB_ResultatsImpactsCellules")},
        {"absorption sans", &TMainFenetre::MenuResultatTableauxAbsorptionSansEncombrementClick,
         Texte("LIB_ResultatsAbsorptionSans")},
        {"absorption avec", &TMainFenetre::MenuResultatTableauxAbsorptionAvecEncombrementClick,
         Texte("LIB_ResultatsAbsorptionAvec")},
        {"residus", &TMainFenetre::MenuResultatTableauxResidusClick, Texte("LIB_ResultatsResidus")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::string titre, contenu;
        bool construit = false;
        Script().AjouterModal([&](QDialog& d) {
            auto* tableau = qobject_cast<TResultatTableauAcoustique*>(&d);
            if (!tableau) {
                ADD_FAILURE() << "not the table window";
                return int(mrCancel);
            }
            tableau->show();
            titre = DepuisQ(tableau->windowTitle());
            construit = tableau->isVisible();
            contenu = tableau->ContenuResultat();
            tableau->close();
            return int(mrOk);
        });
        (Fenetre().*c.entree)(nullptr);
        Script().VerifierScriptEpuise();
        EXPECT_EQ(Montres(), std::vector<std::string>{});
        EXPECT_EQ(titre, c.titre);
        EXPECT_TRUE(construit);
        EXPECT_GT(std::count(contenu.begin(), contenu.end(), '\n'), 3) << contenu;
    }
    EXPECT_TRUE(Fenetre().ResultatsCharges);
    // The table of the current type is no propagation table.
    EXPECT_FALSE(Fenetre().MenuResultatTableauTypeCalcul->isVisible());
}

TEST_F(ResultatsTest, LeMinuteurDitQuandLeCalculCourantTourne) {
    OuvrirAtelier();
    const std::string libelle = Texte("LIB_Propagation");
    const std::string base = Base("_propa");
    {
        // A calculation split by source: the first part ended, the second runs.
        CCalculsTest calculs;
        calculs.Preparer(base + "_1", ETAT_TERMINE);
        calculs.Preparer(base + "_2", ETAT_EN_COURS);
        ASSERT_EQ(EtatCalcul(base), ETAT_EN_COURS);
        Fenetre().TimerMenuResultatsAcoustiqueTimer();
        EXPECT_EQ(DepuisQ(Fenetre().LabelTypeCalcul->text()), libelle + " / " + Texte("LIB_CalculEnCours"));
    }
    // The engine of the second part ended without its end line.
    Fenetre().TimerMenuResultatsAcoustiqueTimer();
    EXPECT_EQ(DepuisQ(Fenetre().LabelTypeCalcul->text()), libelle);

    // Another type's calculation running does not count.
    CCalculsTest calculs;
    calculs.Preparer(Base("_tr"), ETAT_EN_COURS);
    Fenetre().TimerMenuResultatsAcoustiqueTimer();
    EXPECT_EQ(DepuisQ(Fenetre().LabelTypeCalcul->text()), libelle);
    EXPECT_EQ(Montres(), std::vector<std::string>{});
}

// --- The map

// "Visualiser" on the computed workshop opens the map of its cells, modally.
TEST_F(ResultatsTest, VisualiserOuvreLaCartographie) {
    const CProjet& projet = OuvrirAtelier();
    CopierResultats(Base("_propa"));
    ChargerResultatsMalgreLesResidus();
    int cartes = 0;
    Script().AjouterModal([&](QDialog& fenetre) {
        auto* carte = dynamic_cast<TResultatCartographieAcoustique*>(&fenetre);
        EXPECT_NE(carte, nullptr);
        if (carte) {
            ++cartes;
            carte->show();   // what the modal loop would do
            EXPECT_EQ(carte->Cellules.size(), static_cast<size_t>(projet.GetNbCellulesAcoustiques()));
            EXPECT_FALSE(carte->CellulesCoupe.empty());
            EXPECT_FALSE(carte->NiveauxAffiches.empty());
        }
        return static_cast<int>(mrOk);
    });
    Fenetre().MenuResultatVisualiserClick(Fenetre().MenuResultatVisualiser);
    EXPECT_EQ(cartes, 1);
    Script().VerifierScriptEpuise();
    EXPECT_EQ(Montres(), std::vector<std::string>{});
}

}  // namespace

// --- Import and entry windows

// "Importer" and "Saisie" open the map windows for propagation and the decay windows for DL2,
// once the results are loaded; "Saisie" of propagation clears both check marks.
TEST_F(ResultatsTest, ImporterEtSaisieOuvrentLesFenetresDuType) {
    CProjet& projet = OuvrirAtelier();
    CopierResultats(Base("_propa"));
    ChargerResultatsMalgreLesResidus();
    std::vector<std::string> ouvertes;
    auto noter = [&](QDialog& fenetre) {
        ouvertes.push_back(fenetre.objectName().toStdString());
        return static_cast<int>(mrCancel);
    };
    Script().AjouterModal(noter);
    Fenetre().MenuResultatImporterClick();
    Fenetre().MenuResultatVisualiser->setChecked(true);
    Script().AjouterModal(noter);
    Fenetre().MenuResultatSaisieClick();
    EXPECT_FALSE(Fenetre().MenuResultatVisualiser->isChecked());
    EXPECT_FALSE(Fenetre().MenuResultatSaisie->isChecked());

    // DL2: the engine computes the workshop's decay zones beside the project.
    Fenetre().MenuResultatBasculerClick(Fenetre().MenuResultatBasculerDL2);
    ASSERT_EQ(projet.GetTypeCalculAcoustique(), CALCUL_DL2);
    {
        std::unique_ptr<CProjet> atelier;
        std::string erreur;
        int ligne = 0;
        ASSERT_EQ(CProjet::ChargerNouveau(kAtelier, atelier, erreur, ligne), 1) << erreur;
        const CProjetCourantGarde courant(atelier.get());
        atelier->SetTypeCalculAcoustique(CALCUL_DL2);
        for (int i = 0; i < atelier->GetNbZonesDeDecroissance(); ++i) atelier->GetZoneDeDecroissance(i)->SetNbRayons(50);
        ASSERT_EQ(EcrireFichierDonneesAcoustique(*atelier, CALCUL_DL2, Base("_dl2") + ".dat", -1), 1);
    }
    {
        const CDossierTemporaire moteur("dl2");
        ASSERT_FALSE(moteur.Chemin().empty());
        ASSERT_EQ(ExecuterMoteurEssai(InstallerMoteurEssai(moteur.Texte()), Base("_dl2")), 0);
    }
    for (const char* extension : kExtensionsCalcul)
        if (fs::exists(Base("_dl2") + extension)) Dater(Base("_dl2") + extension, 1'700'000'000);
    // The open project takes the settings they were calculated with: they are its own.
    for (int i = 0; i < projet.GetNbZonesDeDecroissance(); ++i) projet.GetZoneDeDecroissance(i)->SetNbRayons(50);
    Script().AjouterModal(noter);
    Fenetre().MenuResultatImporterClick();
    Script().AjouterModal(noter);
    Fenetre().MenuResultatSaisieClick();

    EXPECT_EQ(Montres(), std::vector<std::string>{});
    EXPECT_EQ(ouvertes, (std::vector<std::string>{"ResultatImporterCartographieAcoustique",
                                                  "ResultatSaisieCartographieAcoustique", "ResultatImporterDecroissance",
                                                  "ResultatSaisieDecroissance"}));
}

// A map combined through the import window goes with the levels it was combined with: once the
// results are forgotten, the map is the computed one again and no longer counts as imported.
TEST_F(ResultatsTest, OublierLesResultatsOublieLaCarteCombinee) {
    const CProjet& projet = OuvrirAtelier();
    CopierResultats(Base("_propa"));
    ChargerResultatsMalgreLesResidus();
    Script().AjouterModal([this](QDialog& dialogue) {
        auto* f = dynamic_cast<TResultatImporterCartographieAcoustique*>(&dialogue);
        if (!f) return static_cast<int>(mrCancel);
        f->show();
        f->EditFichier->setText(VersQ(Base("_propa.sou")));
        f->RadioButtonAjouter->setChecked(true);
        f->ButtonOKClick();
        f->close();
        return f->ModalResult();
    });
    Fenetre().MenuResultatImporterClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{});
    ASSERT_EQ(projet.GetNatureCartographie(), CARTO_SOMME);
    ASSERT_TRUE(projet.GetCartographieImportee());

    EXPECT_EQ(Fenetre().OublierResultats(), 1);
    EXPECT_FALSE(Fenetre().ResultatsCharges);
    EXPECT_EQ(projet.GetNatureCartographie(), CARTO_CALCULEE);
    EXPECT_FALSE(projet.GetCartographieImportee());
}

// Maps combined in turn with the workshop's own results, as a user tries the operations: added
// (levels of the usual span), subtracted from the sum (3 dB everywhere), compared as a relative
// difference (a few hundredths below -0.9). The relative difference used to lose its values: its
// bounds, rounded to tenths and read back, made one class, "-0,9" in every row of the legend and
// one colour on the map; the uniform map listed 15 classes all reading "3,0". The bounds now come
// from the levels and read, as the legend does, the decimals that set the classes apart; a map of
// one value says so in a single row.
TEST_F(ResultatsTest, CartesCombineesGardentLeursValeurs) {
    const CConventionsFrancaisesEssai francais;
    const CProjet& projet = OuvrirAtelier();
    CopierResultats(Base("_propa"));
    ChargerResultatsMalgreLesResidus();
    const struct {
        const char* nom;
        QRadioButton* TResultatImporterCartographieAcoustique::*operation;
        NatureCartographie nature;
        bool uniforme;
    } cas[] = {
        {"somme", &TResultatImporterCartographieAcoustique::RadioButtonAjouter, CARTO_SOMME, false},
        {"difference_de_la_somme", &TResultatImporterCartographieAcoustique::RadioButtonSoustraire, CARTO_DIFFERENCE, true},
        {"ecart_relatif", &TResultatImporterCartographieAcoustique::RadioButtonEcartRelatif, CARTO_DIFFERENCE_RELATIVE, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Script().AjouterModal([this, &c](QDialog& dialogue) {
            auto* f = dynamic_cast<TResultatImporterCartographieAcoustique*>(&dialogue);
            if (!f) return static_cast<int>(mrCancel);
            f->show();
            f->EditFichier->setText(VersQ(Base("_propa.sou")));
            (f->*c.operation)->setChecked(true);
            f->ButtonOKClick();
            f->close();
            return f->ModalResult();
        });
        Fenetre().MenuResultatImporterClick();
        ASSERT_EQ(Montres(), std::vector<std::string>{});
        ASSERT_EQ(projet.GetNatureCartographie(), c.nature);

        Script().AjouterModal([&c](QDialog& fenetre) {
            auto* carte = dynamic_cast<TResultatCartographieAcoustique*>(&fenetre);
            if (!carte) return static_cast<int>(mrCancel);
            carte->show();
            const std::vector<double>& niveaux = carte->NiveauxAffiches;
            EXPECT_FALSE(niveaux.empty());
            if (niveaux.empty()) return static_cast<int>(mrOk);
            const auto [bas, haut] = std::minmax_element(niveaux.begin(), niveaux.end());
            const std::vector<CLigneLegende> legende = carte->Legende->Lignes();
            const std::string max = DepuisQ(carte->EditMax->text()), min = DepuisQ(carte->EditMin->text());
            if (c.uniforme) {
                EXPECT_NEAR(*haut, *bas, 1e-5);
                EXPECT_EQ(max, FormatFloat("0.0", *haut));
                EXPECT_EQ(min, max);
                EXPECT_EQ(legende, (std::vector<CLigneLegende>{{legende.empty() ? 0 : legende[0].Couleur,
                                                                Texte("LIB_ValeurUniqueCarte", max)}}));
            } else {
                EXPECT_EQ(legende.size(), 15u);
                for (size_t i = 1; i < legende.size(); ++i) EXPECT_NE(legende[i].Texte, legende[i - 1].Texte) << i;
                EXPECT_EQ(max, legende.empty() ? "" : legende.front().Texte);
                // The bounds shown lie within a class of the levels, and the map uses the classes.
                const double classe = (*haut - *bas) / 15;
                double lu = 0;
                EXPECT_TRUE(TryStrToFloat(max, lu) && std::abs(lu - *haut) < classe) << max;
                EXPECT_TRUE(TryStrToFloat(min, lu) && std::abs(lu - *bas) < classe) << min;
                std::set<int> couleurs;
                for (const CBulle& b : carte->_CellulesSerie->Bulles()) couleurs.insert(b.Couleur);
                EXPECT_GE(couleurs.size(), 5u);
            }
            std::cout << "capture: " << CHarnaisFenetre::Capturer(*carte, std::string("carte_combinee_") + c.nom) << "\n";
            return static_cast<int>(mrOk);
        });
        Fenetre().MenuResultatVisualiserClick(Fenetre().MenuResultatVisualiser);
        Script().VerifierScriptEpuise();
        EXPECT_EQ(Montres(), std::vector<std::string>{});
    }
}

// --- The view entry of the indicator types. The workshop holds a decay zone and a Tr case; the
// files of a finished calculation are laid out by hand and its results taken as read.

namespace {

class VisualiserResultats : public FenetreAvecProjetsTest {
protected:
    VisualiserResultats() : FenetreAvecProjetsTest({.Parametres = true}) {}
    ~VisualiserResultats() override {
        if (Fenetre().Projet()) Fenetre().Projet()->SetModifie(false);
    }
    // The workshop open, of that type, with the results of a finished calculation in the model.
    void Preparer(TypeCalcul type) {
        if (Fenetre().Projet()) Fenetre().Projet()->SetModifie(false);
        Ouvrir(CopieAtelier());
        ASSERT_NE(Fenetre().Projet(), nullptr);
        Fenetre().Projet()->SetTypeCalculAcoustique(type);
        const std::string base = Fenetre().GetBaseCalcul(type);
        m_Calculs.Preparer(base, ETAT_TERMINE);
        ASSERT_TRUE(EcrireFichierTest(base + ".dat", EntreeDuProjet(*Fenetre().Projet(), type)));
        ASSERT_TRUE(EcrireFichierTest(base + ".err", ""));
        Fenetre().ResultatsCharges = true;
    }
    // The window the entry shows, by its form name.
    std::string FenetreMontree() {
        std::string nom;
        Script().AjouterModal([&nom](QDialog& fenetre) {
            nom = fenetre.objectName().toStdString();
            return static_cast<int>(mrOk);
        });
        Fenetre().MenuResultatVisualiserClick(nullptr);
        Script().VerifierScriptEpuise();
        return nom;
    }

    CCalculsTest m_Calculs;
};

TEST_F(VisualiserResultats, OuvreLaFenetreDuTypeCourant) {
    Preparer(CALCUL_DL2);
    EXPECT_EQ(FenetreMontree(), "ResultatDecroissance");
    // The decay window stays with the main window; a second look shows the same one.
    TResultatDecroissance* decroissance = Fenetre().ResultatDecroissance;
    ASSERT_NE(decroissance, nullptr);
    EXPECT_EQ(FenetreMontree(), "ResultatDecroissance");
    EXPECT_EQ(Fenetre().ResultatDecroissance, decroissance);

    Preparer(CALCUL_TR);
    EXPECT_EQ(FenetreMontree(), "ResultatTr");
    EXPECT_EQ(Fenetre().ResultatTr, nullptr);
    EXPECT_EQ(Montres(), std::vector<std::string>{});
}

}  // namespace

// --- The acoustic calculation command, the calculation manager started or woken, and the result
// items that open no window of their own.

namespace {

class CalculTest : public FenetreAvecProjetsTest {
protected:
    CalculTest() : FenetreAvecProjetsTest({.Parametres = true}) {}

    // Opens a copy of the workshop, lets `regler` change its project, and leaves it unmodified
    // with its background noise defined and its 1000 Hz absorption given unless `regler` changes
    // them.
    CProjet& OuvrirAtelier(const std::function<void(CProjet&)>& regler) {
        if (m_Atelier.empty()) m_Atelier = CopieAtelier();
        Ouvrir(m_Atelier);
        CProjet& projet = *Fenetre().Projet();
        projet.SetBruitDeFond(std::make_unique<CBruitDeFond>(projet.GetNbCas()));
        regler(projet);
        projet.SetModifie(false);
        Montres();
        return projet;
    }
    // The calculation window's modal show, cancelled; counted in m_FenetresCalcul.
    void AttendreFenetreCalcul() {
        Script().AjouterModal([this](QDialog& fenetre) {
            EXPECT_NE(dynamic_cast<TCalculAcoustique*>(&fenetre), nullptr);
            ++m_FenetresCalcul;
            return static_cast<int>(mrCancel);
        });
    }
    std::vector<double> Absorptions() const {
        std::vector<double> valeurs;
        const CProjet& projet = *m_Fenetre->Projet();
        for (int i = 0; i < projet.GetNbCas(); ++i) valeurs.push_back(projet.GetAbsorptionAtmospherique(i));
        return valeurs;
    }

    std::string m_Atelier;
    int m_FenetresCalcul = 0;
};

constexpr double kNonDonnee = -9999.0;

TEST_F(CalculTest, LeGestionnaireEstLanceOuPrevenu) {
    // The manager of another installation runs, under the same program name and holding its own
    // installation's lock: this installation has none running, so its manager is started. There
    // is none beside the test program: the start fails and says so, and nothing is signalled.
    CDossierTemporaire autre{"autre-installation"};
    const auto autreGestionnaire = GestionnaireDUneAutreInstallation(autre.Chemin(), CheminVerrouGestionnaire());
    Fenetre().MenuGestionCalculAcoustiqueClick(Fenetre().MenuGestionCalculAcoustique);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_426")});
    EXPECT_FALSE(fs::exists(CheminSignalAffiche()));
    EXPECT_FALSE(fs::exists(autre / "solveur/acoustique/affiche"));

    // This installation's manager runs: it is only told, through the empty signal file.
    CVerrouTenuEssai gestionnaire(CheminVerrouGestionnaire());
    Fenetre().MenuGestionCalculAcoustique->trigger();
    ASSERT_TRUE(fs::exists(CheminSignalAffiche()));
    EXPECT_EQ(fs::file_size(CheminSignalAffiche()), 0u);
    EXPECT_TRUE(Montres().empty());
    EXPECT_FALSE(fs::exists(autre / "solveur/acoustique/affiche"));
}

TEST_F(CalculTest, LAbsorptionAtmospheriqueEstCompleteeSurDemande) {
    using V = std::vector<double>;
    const V parDefaut = {kNonDonnee, kNonDonnee, kNonDonnee, 0.00138, 0.00276, 0.00576, 0.01036};
    struct Cas {
        const char* nom;
        V avant;
        std::vector<int> reponses;   // to MSG_QUES_042
        V apres;
        bool fenetre;
    };
    const Cas cas[] = {
        {"1000 Hz donne, 500 Hz non: rien n'est demande",
         {kNonDonnee, kNonDonnee, kNonDonnee, 0.002, kNonDonnee, kNonDonnee, kNonDonnee}, {},
         {kNonDonnee, kNonDonnee, kNonDonnee, 0.002, kNonDonnee, kNonDonnee, kNonDonnee}, true},
        {"1000 Hz absent, Oui: toute la table, meme sur 2000 Hz",
         {0.1, 0.2, 0.3, kNonDonnee, 0.009, kNonDonnee, kNonDonnee}, {IDYES}, parDefaut, true},
        {"1000 Hz absent, Non: rien ne change et pas de fenetre",
         {0.1, 0.2, 0.3, kNonDonnee, 0.009, kNonDonnee, kNonDonnee}, {IDNO},
         {0.1, 0.2, 0.3, kNonDonnee, 0.009, kNonDonnee, kNonDonnee}, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        OuvrirAtelier([&](CProjet& projet) {
            for (int bande = 0; bande < 7; ++bande) projet.SetAbsorptionAtmospherique(bande, c.avant[bande]);
        });
        for (int reponse : c.reponses) Script().AjouterReponse(reponse);
        // Completed, the project is modified: it is saved where it was before the window opens.
        if (c.apres != c.avant) Script().AjouterFichier(m_Atelier);
        if (c.fenetre) AttendreFenetreCalcul();
        m_FenetresCalcul = 0;
        ASSERT_TRUE(Fenetre().MenuCalculAcoustique->isEnabled());
        Fenetre().MenuCalculAcoustique->trigger();

        const std::vector<CServicesScriptes::SMessage> questions(Messages().end() - c.reponses.size(), Messages().end());
        const std::vector<std::string> montres = Montres();
        EXPECT_EQ(montres.size(), c.reponses.size());
        for (const CServicesScriptes::SMessage& question : questions) {
            EXPECT_EQ(question.Texte, Texte("MSG_QUES_042"));
            EXPECT_EQ(question.Titre, Texte("MSG_CONFIRMATION"));
            EXPECT_EQ(question.Type, TypeMessage::Question);
            EXPECT_EQ(question.Boutons, MB_YESNO);
        }
        EXPECT_EQ(Absorptions(), c.apres);
        EXPECT_EQ(m_FenetresCalcul, c.fenetre ? 1 : 0);
        EXPECT_FALSE(Fenetre().Projet()->EstModifie());
    }
}

TEST_F(CalculTest, EnAnalyseParCasSeulsLesCasNonDonnesSontCompletes) {
    OuvrirAtelier([](CProjet& projet) {
        projet.SetTypeAnalyse(ANALYSE_CAS);
        projet.SetNbCas(3);
        projet.SetBruitDeFond(std::make_unique<CBruitDeFond>(3));
        projet.SetAbsorptionAtmospherique(0, kNonDonnee);
        projet.SetAbsorptionAtmospherique(1, 0.004);
        projet.SetAbsorptionAtmospherique(2, kNonDonnee);
    });
    Script().AjouterReponse(IDYES);
    Script().AjouterFichier(m_Atelier);
    AttendreFenetreCalcul();
    Fenetre().MenuCalculAcoustiqueClick(Fenetre().MenuCalculAcoustique);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_042")});
    EXPECT_EQ(Absorptions(), (std::vector<double>{0.00138, 0.004, 0.00138}));
    EXPECT_EQ(m_FenetresCalcul, 1);
}

TEST_F(CalculTest, LeBruitDeFondEstProposeAuCalculDePropagation) {
    struct Cas {
        const char* nom;
        TypeCalcul type;
        enum { Aucun, Indefini, Defini } bruit;
        std::vector<int> reponses;   // to MSG_QUES_068
    };
    const Cas cas[] = {
        {"propagation sans bruit de fond, Non", CALCUL_PROPAGATION, Cas::Aucun, {IDNO}},
        {"propagation, un niveau indefini, Oui", CALCUL_PROPAGATION, Cas::Indefini, {IDYES}},
        {"propagation, bruit de fond defini", CALCUL_PROPAGATION, Cas::Defini, {}},
        {"DL2 sans bruit de fond", CALCUL_DL2, Cas::Aucun, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        OuvrirAtelier([&](CProjet& projet) {
            projet.SetTypeCalculAcoustique(c.type);
            // A project without a background noise keeps every level undefined.
            if (c.bruit == Cas::Aucun)
                projet.GetBruitDeFond()->SetNiveaux(std::vector<double>(projet.GetNbCas(), CBruit::kNiveauIndefini));
            if (c.bruit == Cas::Indefini) projet.GetBruitDeFond()->SetNiveau(2, CBruit::kNiveauIndefini);
        });
        for (int reponse : c.reponses) Script().AjouterReponse(reponse);
        // Yes opens the background-noise window first.
        bool bruitDeFond = false;
        if (c.reponses == std::vector<int>{IDYES})
            Script().AjouterModal([&bruitDeFond](QDialog& fenetre) {
                bruitDeFond = dynamic_cast<TDefinitionBruitDeFondOctave*>(&fenetre) != nullptr;
                return static_cast<int>(mrCancel);
            });
        AttendreFenetreCalcul();
        m_FenetresCalcul = 0;
        Fenetre().MenuCalculAcoustiqueClick(Fenetre().MenuCalculAcoustique);
        EXPECT_EQ(bruitDeFond, c.reponses == std::vector<int>{IDYES});
        std::vector<std::string> attendus;
        if (!c.reponses.empty()) attendus.push_back(Texte("MSG_QUES_068"));
        EXPECT_EQ(Montres(), attendus);
        // Whatever the answer, the calculation window follows.
        EXPECT_EQ(m_FenetresCalcul, 1);
    }
}

// Rights, links and times that others move leave the project file the window's: a launch with
// unchanged settings is refused as saved by someone else only when the file holds other bytes than
// the window read or wrote; changed so before the calculation window opens, the file is opened
// again first, and the launch made from it.
TEST_F(CalculTest, SeulUnAutreContenuEstUnEnregistrementDAutrui) {
    const std::string reference = CopieAtelier("reference.hvn");
    const auto autreTitre = [](const std::string& chemin) {
        return RecrireEnRemettantSaDate(chemin, AvecTitre(LireFichierTest(chemin), "Atelier rendu"));
    };
    struct Cas {
        const char* nom;
        std::function<bool(const std::string& chemin)> changer;
        bool avantLaFenetre;   // else while the calculation window is open
        enum { Lance, Refuse, Repris } issue;
    };
    const Cas cas[] = {
        {"ouvert au groupe (chmod)", [](const std::string& c) { return chmod(c.c_str(), 0664) == 0; }, false,
         Cas::Lance},
        {"dates d'un autre fichier (touch -r)",
         [&reference](const std::string& c) {
             struct stat r {};
             if (stat(reference.c_str(), &r) != 0) return false;
             const timespec temps[2] = {r.st_atim, r.st_mtim};
             return utimensat(AT_FDCWD, c.c_str(), temps, 0) == 0;
         },
         false, Cas::Lance},
        {"lien physique d'une sauvegarde",
         [](const std::string& c) { return link(c.c_str(), (c + ".1").c_str()) == 0; }, false, Cas::Lance},
        {"memes octets recopies (cp -p)",
         [](const std::string& c) { return RecrireEnRemettantSaDate(c, LireFichierTest(c)); }, false, Cas::Lance},
        {"autre contenu, fenetre de calcul ouverte", autreTitre, false, Cas::Refuse},
        {"autre contenu avant la fenetre de calcul", autreTitre, true, Cas::Repris},
    };
    // The running manager is only told.
    CVerrouTenuEssai gestionnaire(CheminVerrouGestionnaire());
    const std::string file = CheminFileAttente(m_Harnais.Solveur(), 0);
    int numero = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string dossier = m_Dossier + "/cas" + std::to_string(++numero);
        fs::create_directories(dossier);
        const std::string chemin = dossier + "/atelier.hvn";
        fs::copy_file(kAtelier, chemin);
        Ouvrir(chemin);
        Fenetre().Projet()->SetBruitDeFond(std::make_unique<CBruitDeFond>(Fenetre().Projet()->GetNbCas()));
        Script().AjouterFichier(chemin);
        ASSERT_EQ(Fenetre().FileSaveAs(), 1);
        ASSERT_EQ(Montres(), std::vector<std::string>{});

        // The file's fingerprint moves with each change: the clock passed its last change first.
        struct stat avant {};
        ASSERT_TRUE(AttendreApresDernierChangement(chemin, avant));
        const SEmpreinteFichier empreinte = EmpreinteFichier(chemin);
        const auto changer = [&] {
            EXPECT_TRUE(c.changer(chemin));
            EXPECT_NE(EmpreinteFichier(chemin), empreinte);
        };
        if (c.avantLaFenetre) changer();
        Script().AjouterModal([&](QDialog& fenetre) {
            auto& calcul = dynamic_cast<TCalculAcoustique&>(fenetre);
            calcul.FormShow();
            if (!c.avantLaFenetre) changer();
            calcul.ButtonOKClick();
            return static_cast<int>(calcul.ModalResult());
        });
        Fenetre().MenuCalculAcoustiqueClick(Fenetre().MenuCalculAcoustique);

        std::vector<std::string> attendus;
        if (c.issue == Cas::Refuse)
            attendus.push_back(TexteRefusLancement({SRefusLancement::ProjetChange, chemin, 0, {}}));
        if (c.issue == Cas::Repris) attendus.push_back(Texte("MSG_INFO_PROJET_REPRIS", chemin));
        EXPECT_EQ(Montres(), attendus);
        EXPECT_EQ(fs::exists(file), c.issue != Cas::Refuse);
        EXPECT_EQ(Fenetre().Projet()->GetTitre() == "Atelier rendu", c.issue == Cas::Repris);
        fs::remove(file);
    }
}

TEST_F(CalculTest, UnProjetModifieEstEnregistreAvantLaFenetre) {
    CProjet& projet = OuvrirAtelier([](CProjet&) {});
    projet.SetTitre("Atelier renomme");
    ASSERT_TRUE(projet.EstModifie());

    // The save is cancelled: no window opens.
    const size_t demandes = Script().DemandesFichier().size();
    Script().AjouterFichier(std::nullopt);
    Fenetre().MenuCalculAcoustiqueClick(Fenetre().MenuCalculAcoustique);
    ASSERT_EQ(Script().DemandesFichier().size(), demandes + 1);
    EXPECT_TRUE(Script().DemandesFichier().back().Enregistrer);
    EXPECT_EQ(m_FenetresCalcul, 0);
    EXPECT_TRUE(Fenetre().Projet()->EstModifie());

    // Saved: the window opens on the saved project.
    Script().AjouterFichier(m_Atelier);
    AttendreFenetreCalcul();
    Fenetre().MenuCalculAcoustiqueClick(Fenetre().MenuCalculAcoustique);
    EXPECT_EQ(m_FenetresCalcul, 1);
    EXPECT_FALSE(Fenetre().Projet()->EstModifie());
    EXPECT_TRUE(Montres().empty());
}

// The program started in the project's folder with its name alone once named the calculations
// after that relative path, and the launch refused it as a path with a tab or too long. The
// project's path is made absolute when it is opened and when it is saved.
TEST_F(CalculTest, UnProjetOuvertParUnCheminRelatifSeCalcule) {
    const std::string atelier = CopieAtelier();
    const fs::path avant = fs::current_path();
    fs::current_path(m_Dossier);
    m_Fenetre.reset();
    m_Fenetre.emplace(std::vector<std::string>{"atelier.hvn"});
    Fenetre().FileOpen();
    fs::current_path(avant);
    Montres();
    ASSERT_NE(Fenetre().Projet(), nullptr);
    EXPECT_EQ(Fenetre().NomFichier, atelier);
    EXPECT_EQ(Fenetre().GetBaseCalcul(CALCUL_PROPAGATION), m_Dossier + "/atelier_propa");
    Fenetre().Projet()->SetBruitDeFond(std::make_unique<CBruitDeFond>(Fenetre().Projet()->GetNbCas()));
    Fenetre().Projet()->SetModifie(false);

    // The launch queues the absolute calculation path; the running manager is only told.
    CVerrouTenuEssai gestionnaire(CheminVerrouGestionnaire());
    Script().AjouterModal([](QDialog& fenetre) {
        auto& calcul = dynamic_cast<TCalculAcoustique&>(fenetre);
        calcul.FormShow();
        calcul.ButtonOKClick();
        return static_cast<int>(calcul.ModalResult());
    });
    Fenetre().MenuCalculAcoustiqueClick(Fenetre().MenuCalculAcoustique);
    EXPECT_EQ(Montres(), std::vector<std::string>{});
    EXPECT_EQ(LireFichierTest(CheminFileAttente(m_Harnais.Solveur(), 0)),
              LigneFileLancee(m_Dossier + "/atelier_propa", false, "0"));

    // Saved under a relative name: absolute again, from the folder current at the save.
    fs::create_directories(m_Dossier + "/copies");
    fs::current_path(m_Dossier + "/copies");
    Script().AjouterFichier("../copies/./atelier2.hvn");
    const int enregistre = Fenetre().FileSaveAs(Fenetre().MenuFichierEnregistrerSous);
    fs::current_path(avant);
    EXPECT_EQ(enregistre, 1);
    EXPECT_EQ(Fenetre().NomFichier, m_Dossier + "/copies/atelier2.hvn");
    EXPECT_TRUE(fs::exists(m_Dossier + "/copies/atelier2.hvn"));
}

TEST_F(CalculTest, DesResultatsPerimesNeSontPasMontres) {
    Ouvrir(CopieAtelier());
    ASSERT_NE(Fenetre().Projet(), nullptr);
    Montres();
    for (QAction* element : {Fenetre().MenuResultatTableauxNiveaux, Fenetre().MenuResultatVisualiser,
                             Fenetre().MenuResultatSaisie, Fenetre().MenuResultatImporter}) {
        SCOPED_TRACE(element->objectName().toStdString());
        element->setEnabled(true);   // the menu state would keep them out of reach
        element->trigger();
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_561")});
        EXPECT_FALSE(Fenetre().ResultatsCharges);
    }
}

// With nothing beside the project, "Visualiser" ticked itself and said the computed maps were
// shown, and the level tables then showed zeros as if computed: both now say there is nothing.
TEST_F(CalculTest, EnEclairageVisualiserEtSaisieChoisissentLesCartes) {
    const std::string chemin = m_Dossier + "/lumiere.hvn";
    {
        CProjet lumiere(0);
        CProjetCourantGarde garde(&lumiere);
        lumiere.SetDomaine(DOMAINE_ECLAIRAGE);
        ASSERT_EQ(lumiere.Sauver(chemin), 1);
    }
    Ouvrir(chemin);
    ASSERT_NE(Fenetre().Projet(), nullptr);
    struct Cas {
        const char* nom;
        QAction* TMainFenetre::*Element;
        bool Charges;
        bool Calculees;
        const char* Statut;   // null: no status text
        std::vector<std::string> Messages;
    };
    const Cas cas[] = {
        {"saisie", &TMainFenetre::MenuResultatSaisie, false, false, "MSG_INFO_002", {}},
        {"visualiser sans resultats", &TMainFenetre::MenuResultatVisualiser, false, false, nullptr,
         {Texte("MSG_ERR_RESULTATS_ECLAIRAGE_ABSENTS")}},
        {"tableaux sans resultats", &TMainFenetre::MenuResultatTableauxNiveaux, false, false, nullptr,
         {Texte("MSG_ERR_RESULTATS_ECLAIRAGE_ABSENTS")}},
        {"visualiser", &TMainFenetre::MenuResultatVisualiser, true, true, "MSG_INFO_001", {}},
        {"visualiser encore", &TMainFenetre::MenuResultatVisualiser, true, true, "MSG_INFO_001", {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Fenetre().ResultatsCharges = c.Charges;
        QAction* element = Fenetre().*c.Element;
        element->setEnabled(true);
        element->trigger();   // an unscripted table window would fail the test
        EXPECT_EQ(Montres(), c.Messages);
        EXPECT_EQ(Fenetre().CartesCalculees, c.Calculees);
        EXPECT_EQ(Fenetre().MenuResultatVisualiser->isChecked(), c.Calculees);
        EXPECT_EQ(Fenetre().MenuResultatSaisie->isChecked(), !c.Calculees);
        EXPECT_EQ(Fenetre().StatusLine->currentMessage(), c.Statut ? VersQ(Texte(c.Statut)) : QString());
    }
}

}  // namespace
