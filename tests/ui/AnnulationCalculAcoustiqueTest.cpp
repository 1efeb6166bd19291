// OK in the acoustic calculation window writes the changed settings into the project and saves it,
// with the launch, under a name the user gives. When that save is cancelled or refused, or the
// launch is, the window stays open and the project is as it was when the window opened, so that
// "Annuler" then changes nothing: the settings had stayed written, the project marked modified
// and stamped.
#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>
#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/EtatCalcul.h"
#include "core/FileGestionCalculs.h"
#include "model/projet/CProjet.h"
#include "platform/ErreursSysteme.h"
#include "support/CalculsTest.h"
#include "FenetreAvecProjets.h"
#include "support/ModeleTest.h"
#include "support/VerrouTenuEssai.h"
#include "ui/acoustique/TCalculAcoustique.h"

namespace fs = std::filesystem;

namespace {

class AnnulationCalculAcoustique : public FenetreAvecProjetsTest {
protected:
    AnnulationCalculAcoustique() : FenetreAvecProjetsTest({.Parametres = true}) {}

    // Changes every setting the window stores: room type, "Activer pour tous les types" with
    // transmission and diffraction of all types, reflections and rays of the current type, and
    // `autre` (when >= 0) ticked with reflections of its own. No type left with transmission or
    // diffraction: a diffuse room asks no question.
    static void ChangerTout(TCalculAcoustique& d, int autre) {
        const int courant = d.TypeAffiche;
        const int local = d.TypeLocalChoisi() == LOCAL_DIFFUS ? LOCAL_PARTIELLEMENT_DIFFUS : LOCAL_DIFFUS;
        d.ComboBoxTypeLocal->setCurrentIndex(d.ComboBoxTypeLocal->findData(local));
        d.CheckBoxActivationsIdentiques->setChecked(true);
        d.CheckBoxActivationsIdentiquesClick();
        d.CheckBoxTransmission->setChecked(false);
        d.CheckBoxTransmissionClick();
        d.CheckBoxDiffraction->setChecked(false);
        d.CheckBoxDiffractionClick();
        d.EditNbReflexions->setText("50");
        d.ListeSourceAcoustique->selectAll();
        d.EditNbRayons->setText("777");
        d.ButtonAppliquerClick();
        if (autre < 0) return;
        ASSERT_GE(d.ComboBoxTypeCalcul->findData(autre), 0);
        d.ComboBoxTypeCalcul->setCurrentIndex(d.ComboBoxTypeCalcul->findData(autre));
        d.CheckBoxCalculer->setChecked(true);
        d.CheckBoxCalculerClick();
        d.EditNbReflexions->setText("33");
        d.ComboBoxTypeCalcul->setCurrentIndex(d.ComboBoxTypeCalcul->findData(courant));
        ASSERT_EQ(d.Parametres[autre].NbReflexions, 33);
    }
};

TEST_F(AnnulationCalculAcoustique, UneSauvegardeAnnuleeOuRefuseeLaisseLeProjetCommeALOuverture) {
    CCalculsTest calculs;
    calculs.Preparer(m_Dossier + "/attente_propa", ETAT_EN_ATTENTE);
    // Queued: an input that no queue holds would wait for nothing, and block no save.
    ASSERT_TRUE(EcrireFichierTest(CheminFileAttente(m_Harnais.Solveur(), 0),
                                  LigneFileAttente(m_Dossier + "/attente_propa", false, "0")));
    // A folder holds the name of a project file: even root cannot write a file there.
    const std::string dossierNomme = m_Dossier + "/dossier.hvn";
    fs::create_directory(dossierNomme);
    struct Refus {
        const char* nom;
        std::optional<std::string> choisi;   // the save dialog's answer
        std::vector<int> reponses;
        std::vector<std::string> montres;
    };
    const Refus refus[] = {
        {"enregistrement annule", std::nullopt, {}, {}},
        {"un calcul attend sous ce nom", m_Dossier + "/attente.hvn", {}, {Texte("MSG_ERR_615")}},
        {"dossier absent", m_Dossier + "/absent/b.hvn", {},
         {Texte("MSG_ERR_LECTURE_CALCUL", m_Dossier + "/absent", RaisonErreurSysteme(ENOENT)) + "\n" +
          Texte("MSG_LANCEMENT_PROJET_NON_ENREGISTRE", m_Dossier + "/absent/b.hvn")}},
        {"projet qui ne peut etre ecrit", dossierNomme, {IDOK},
         {Texte("MSG_QUES_028"), Texte("MSG_ERR_PROJET_LANCEMENT_NATURE", dossierNomme, "un dossier")}},
    };
    struct Echantillon {
        const char* nom;
        int autre;   // a second type ticked and changed, -1 when the sample offers one type only
    };
    for (const Echantillon& e : {Echantillon{"bureau.hvn", -1}, Echantillon{"atelier.hvn", CALCUL_DL2}}) {
        const std::string chemin = m_Dossier + "/" + e.nom;
        fs::copy_file(std::string(HALVANE_SOURCES "/samples/") + e.nom, chemin);
        Ouvrir(chemin);
        ASSERT_NE(Fenetre().Projet(), nullptr);
        CProjet& projet = *Fenetre().Projet();
        ASSERT_FALSE(projet.EstModifie());
        Montres();
        for (const Refus& r : refus) {
            SCOPED_TRACE(std::string(e.nom) + ", " + r.nom);
            const CProjetInchange inchange(projet);
            const uint32_t dateModele = projet.GetDateModeleAcoustique();
            const bool activations = projet.GetActivationsIdentiques();
            auto coches = [&projet] {
                std::vector<bool> c;
                for (int t = 0; t < kNbTypesCalcul; ++t) c.push_back(projet.GetACalculer(static_cast<TypeCalcul>(t)));
                return c;
            };
            const std::vector<bool> cochesAvant = coches();

            TCalculAcoustique d(Fenetre());
            d.FormShow();
            ChangerTout(d, e.autre);
            Script().AjouterFichier(r.choisi);
            for (const int reponse : r.reponses) Script().AjouterReponse(reponse);
            d.ButtonOKClick();

            EXPECT_EQ(d.ModalResult(), mrNone);
            EXPECT_EQ(Montres(), r.montres);
            Script().VerifierScriptEpuise();
            EXPECT_TRUE(inchange.Inchange());
            EXPECT_FALSE(projet.EstModifie());
            EXPECT_EQ(projet.GetDateModeleAcoustique(), dateModele);
            EXPECT_EQ(projet.GetActivationsIdentiques(), activations);
            EXPECT_EQ(coches(), cochesAvant);
            EXPECT_EQ(Fenetre().NomFichier, chemin);
            // The user's entries stay in the window: OK again asks again to save them.
            EXPECT_EQ(d.Parametres[projet.GetTypeCalculAcoustique()].NbReflexions, 50);
            EXPECT_TRUE(d.ParametresModifies());
            EXPECT_FALSE(fs::exists(m_Dossier + "/dossier_propa.dat")) << "no input is left";
        }
    }
}

// A launch that saves changed settings looked at the project's file before its questions and not
// again under the folder's lock: results given back with their project while the question on
// finished results was open were written over unasked. The launch now looks again just before it
// writes the project, and asks when the file is neither the window's nor the one the user agreed to
// write over: written over on his word, else nothing written and nothing queued.
TEST_F(AnnulationCalculAcoustique, UnFichierRemplacePendantUneQuestionNEstEcraseQueSurDemande) {
    struct Cas {
        const char* Nom;
        bool RemplaceAvant;   // replaced before the launch, and written over on the user's word
        int Reponse;          // to the question asked once it was replaced under the open question
    };
    const Cas cas[] = {
        {"remplace pendant la question, garde", false, IDCANCEL},
        {"remplace pendant la question, ecrase", false, IDOK},
        {"accord donne, puis remplace encore", true, IDCANCEL},
    };
    // A running manager is only told of the queue.
    const CVerrouTenuEssai gestionnaire(CheminVerrouGestionnaire());
    const std::string chemin = m_Dossier + "/atelier.hvn", file = CheminFileAttente(m_Harnais.Solveur(), 0);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        fs::copy_file(HALVANE_SOURCES "/samples/atelier.hvn", chemin, fs::copy_options::overwrite_existing);
        Ouvrir(chemin);
        ASSERT_NE(Fenetre().Projet(), nullptr);
        Montres();
        // Finished results under the launched name: the save asks before replacing them.
        CCalculsTest calculs;
        const std::string base = Fenetre().BaseCalcul(Fenetre().Projet()->GetTypeCalculAcoustique());
        calculs.Preparer(base, ETAT_TERMINE);
        const std::string ecraser = Texte("MSG_QUES_PROJET_REMPLACE_ECRASER", chemin);
        std::vector<std::string> attendus;
        if (c.RemplaceAvant) {
            RemplacerParRenommage(chemin, AvecTitre(LireFichierTest(chemin), "Remplace avant"));
            Script().AjouterReponse(IDOK);
            attendus.push_back(ecraser);
        }
        const std::string rendu = AvecTitre(LireFichierTest(chemin), "Atelier rendu");
        std::map<std::string, std::string> rendus = ContenusDossier(m_Dossier);
        rendus["atelier.hvn"] = rendu;

        TCalculAcoustique d(Fenetre());
        d.FormShow();
        ChangerTout(d, -1);
        Script().AjouterFichier(chemin);
        Script().AjouterReponse(IDOK, [&] { RemplacerParRenommage(chemin, rendu); });
        Script().AjouterReponse(c.Reponse);
        attendus.insert(attendus.end(), {Texte("MSG_QUES_066"), ecraser});
        d.ButtonOKClick();

        EXPECT_EQ(Montres(), attendus);
        Script().VerifierScriptEpuise();
        const bool ecrase = c.Reponse == IDOK;
        EXPECT_EQ(d.ModalResult(), ecrase ? mrOk : mrNone);
        EXPECT_EQ(fs::exists(file), ecrase);
        EXPECT_EQ(Fenetre().FichierProjetInchange(), ecrase);
        if (ecrase) {
            EXPECT_EQ(LireFichierTest(chemin).find("Atelier rendu"), std::string::npos);
            EXPECT_EQ(EtatCalcul(base), ETAT_EN_ATTENTE);
        } else {
            EXPECT_EQ(ContenusDossier(m_Dossier), rendus) << "the file given back and the results stay";
            EXPECT_TRUE(d.ParametresModifies());
        }
        fs::remove(file);
        EffacerCalculTest(base);
    }
}

}  // namespace
