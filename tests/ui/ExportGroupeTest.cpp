// The export of a dissociable group from the main window: which groups are offered, which name
// the file dialog proposes, the overwrite question and the write failure, and the selection the
// window leaves behind.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/AppliFenetres.h"
#include "core/CLangue.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "support/FichiersTest.h"
#include "ui/principal/TSelectionGroupe.h"
#include "FenetreAvecProjets.h"

namespace fs = std::filesystem;

namespace {

// Keeps the order of the group's members, so a comparison with the result checks their order as
// well as their names.
std::vector<std::string> NomsMembres(const CGroupe& groupe) {
    std::vector<std::string> noms;
    for (const CEntiteGraphique* membre : groupe.Entites()) noms.push_back(membre->GetNom());
    return noms;
}

// The workshop sample with three groups: 1 "Presse" = {soa1, grv1}; 2 = an oblique screen the
// engine cannot take; 3 "Compresseur" = {pler3, soa3}.
class ExportGroupeTest : public FenetreAvecProjetsTest {
protected:
    // Builds the three groups on a private copy of the sample, then asserts which can be
    // calculated. Groups 1 and 3 must be valid and group 2 invalid, or the checks on the groups
    // offered would prove nothing.
    void SetUp() override {
        const std::string atelier = m_Dossier + "/atelier.hvn";
        fs::copy_file(std::string(HALVANE_SOURCES) + "/samples/atelier.hvn", atelier);
        Ouvrir(atelier);
        ASSERT_NE(Projet(), nullptr);
        CProjet& projet = *Projet();

        m_Presse = Ajouter("Presse", {projet.GetSourceAcoustique(0), projet.GetGroupe(0)});
        // Its sides run obliquely in all three axes.
        auto oblique = std::make_unique<CPlanEcranRectangulaire>(CPoint3D{10, 10, 1}, CPoint3D{11, 11, 2},
                                                                 CPoint3D{11, 9, 1});
        // The address is taken before the move hands the screen to the project, since `oblique` is
        // empty afterwards.
        CPlanEcran* ecran = oblique.get();
        ASSERT_EQ(projet.AjouterEcran(std::move(oblique)), 1);
        Ajouter("Oblique", {ecran});
        m_Compresseur = Ajouter("Compresseur", {projet.GetEcran(2), projet.GetSourceAcoustique(2)});
        ASSERT_TRUE(m_Presse->EstCalculable());
        ASSERT_FALSE(projet.GetGroupeDissociable(1)->EstCalculable());
        ASSERT_TRUE(m_Compresseur->EstCalculable());
        // Takes away the messages left by opening and building, so each test sees only its own.
        Montres();
    }

    CProjet* Projet() { return Fenetre().Projet(); }

    // Hands the group to the project and returns a plain pointer to it, taken before the move. The
    // success check is an EXPECT because a googletest ASSERT can't be used in a function that
    // returns a value.
    CGroupeDissociable* Ajouter(const char* nom, std::vector<CEntiteGraphique*> membres) {
        auto groupe = std::make_unique<CGroupeDissociable>();
        groupe->SetNomGroupe(nom);
        for (CEntiteGraphique* membre : membres) groupe->AjouterEntite(membre);
        CGroupeDissociable* ajoute = groupe.get();
        EXPECT_EQ(Projet()->AjouterGroupeDissociable(std::move(groupe)), 1);
        return ajoute;
    }

    // Runs the export command; `utilisateur` plays the user in the window, shown as the program
    // shows it (captions, then FormShow), and the window closes with the result it left.
    int Exporter(const std::function<void(TSelectionGroupe&)>& utilisateur) {
        // The value stays -1 if the window never opens, so a test can't take that for a real
        // result.
        int resultat = -1;
        // Queued before the menu command, which runs it when the window opens. Capturing by
        // reference is sound because the command returns before these locals go.
        Script().AjouterModal([&](QDialog& d) {
            auto& fenetre = dynamic_cast<TSelectionGroupe&>(d);
            TraduireFenetre(&fenetre);
            fenetre.FormShow();
            utilisateur(fenetre);
            // Read after the user's part and before FormClose, so it is the result left by the
            // button clicked.
            resultat = fenetre.ModalResult();
            fenetre.FormClose();
            return resultat;
        });
        Fenetre().MenuFichierExporterClick(Fenetre().MenuFichierExporter);
        // Checks that what was queued has been used: a file or an answer that the window never
        // asked for must not go unnoticed.
        Script().VerifierScriptEpuise();
        return resultat;
    }

    // `item` is the text in the box, which is the group's number, not its name. A missing item
    // ends only this helper; the caller goes on.
    static void Choisir(TSelectionGroupe& fenetre, const char* item) {
        const int index = fenetre.ComboGroupe->findText(QString::fromUtf8(item));
        ASSERT_GE(index, 0) << item;
        fenetre.ComboGroupe->setCurrentIndex(index);
        // Qt emits this signal for a choice made by the user, not for setCurrentIndex, so the test
        // sends it itself.
        fenetre.ComboGroupe->activated(index);
    }

    // Looks at the four members of the two valid groups, the ones an export window can highlight
    // here.
    bool RienDeSelectionne() {
        for (const CEntiteGraphique* e : {static_cast<CEntiteGraphique*>(Projet()->GetSourceAcoustique(0)),
                                          static_cast<CEntiteGraphique*>(Projet()->GetGroupe(0)),
                                          static_cast<CEntiteGraphique*>(Projet()->GetEcran(2)),
                                          static_cast<CEntiteGraphique*>(Projet()->GetSourceAcoustique(2))})
            if (e->EstSelectionne()) return false;
        return true;
    }

    // Both groups belong to the project, so these pointers are good only while it stays open.
    CGroupeDissociable* m_Presse = nullptr;
    CGroupeDissociable* m_Compresseur = nullptr;
};

}  // namespace

TEST_F(ExportGroupeTest, ListeLesGroupesValidesEtEcritCeluiChoisi) {
    const std::string chemin = m_Dossier + "/compresseur.grd";
    const int resultat = Exporter([&](TSelectionGroupe& fenetre) {
        // The invalid second group is not offered; the first is chosen and highlighted.
        ASSERT_EQ(fenetre.ComboGroupe->count(), 2);
        EXPECT_EQ(fenetre.ComboGroupe->itemText(0), "1");
        // Items carry the group's number in the project: the third group is at index 1 but reads
        // "3".
        EXPECT_EQ(fenetre.ComboGroupe->itemText(1), "3");
        EXPECT_EQ(fenetre.EditNom->text(), "Presse");
        EXPECT_TRUE(Projet()->GetSourceAcoustique(0)->EstSelectionne());

        Choisir(fenetre, "3");
        EXPECT_EQ(fenetre.EditNom->text(), "Compresseur");
        EXPECT_FALSE(Projet()->GetSourceAcoustique(0)->EstSelectionne());
        EXPECT_TRUE(Projet()->GetEcran(2)->EstSelectionne());
        EXPECT_TRUE(Projet()->GetSourceAcoustique(2)->EstSelectionne());

        // The path is queued before the click, because OK asks for the file at once.
        Script().AjouterFichier(chemin);
        fenetre.ButtonOK->click();
    });
    EXPECT_EQ(resultat, mrOk);
    EXPECT_TRUE(Montres().empty());
    EXPECT_TRUE(RienDeSelectionne());

    ASSERT_EQ(Script().DemandesFichier().size(), 2u);   // the project's open, then the export
    const CServicesScriptes::SDemandeFichier& demande = Script().DemandesFichier().back();
    EXPECT_TRUE(demande.Enregistrer);
    EXPECT_EQ(demande.Options.Filtre, Texte("LIB_FichierGroupe"));
    EXPECT_EQ(demande.Options.Titre, Texte("LIB_EnregistrerFichier"));
    EXPECT_EQ(demande.Options.Nom, "Compresseur");
    EXPECT_EQ(demande.Options.Extension, "grd");

    // The file holds the third group, members and all.
    CGroupeLibre lu;
    std::string erreur;
    int ligne = 0;
    // Reads the file back into a separate group, which isn't added to the project; the count of 3
    // below relies on that.
    ASSERT_EQ(Projet()->ImporterGroupe(chemin, lu, erreur, ligne), 1) << erreur << " line " << ligne;
    EXPECT_EQ(lu->GetNomGroupe(), "Compresseur");
    EXPECT_EQ(NomsMembres(*lu), (std::vector<std::string>{"pler3", "soa3"}));
    EXPECT_EQ(Projet()->GetNbGroupesDissociables(), 3) << "the export leaves the project as it was";
}

TEST_F(ExportGroupeTest, LeNomProposeEstCeluiDuGroupe) {
    struct Cas {
        const char* nom;
        std::string nomGroupe;
        std::string propose;
    };
    // An empty name is replaced by the "no name" text, whereas a single space is a name and is
    // proposed as it stands.
    const Cas cas[] = {
        {"nom donne", "Compresseur", "Compresseur"},
        {"nom efface", "", Texte("LIB_SansNom")},
        {"jamais nomme", " ", " "},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The project is shared by the three turns, so each one renames the same group before
        // opening the window.
        m_Compresseur->SetNomGroupe(c.nomGroupe);
        const int resultat = Exporter([this](TSelectionGroupe& fenetre) {
            Choisir(fenetre, "3");
            // The file choice cancelled: back to the window, the group still chosen.
            Script().AjouterFichier(std::nullopt);
            fenetre.ButtonOK->click();
            // No result means the window isn't closed; the test then has to leave it with Cancel.
            EXPECT_EQ(fenetre.ModalResult(), mrNone);
            EXPECT_EQ(fenetre.ComboGroupe->currentText(), "3");
            fenetre.ButtonAnnuler->click();
        });
        EXPECT_EQ(resultat, mrCancel);
        EXPECT_EQ(Script().DemandesFichier().back().Options.Nom, c.propose);
    }
    EXPECT_TRUE(Montres().empty());
}

TEST_F(ExportGroupeTest, UnFichierExistantNEstRemplaceQueSurAccord) {
    const std::string chemin = m_Dossier + "/presse.grd";
    ASSERT_TRUE(EcrireFichierTest(chemin, "ancien"));
    const int resultat = Exporter([&](TSelectionGroupe& fenetre) {
        Script().AjouterFichier(chemin);
        // The refusal must leave both the window open and the old content in place, which is
        // checked before the second attempt.
        Script().AjouterReponse(IDCANCEL);
        fenetre.ButtonOK->click();
        EXPECT_EQ(fenetre.ModalResult(), mrNone) << "the window stays open";
        EXPECT_EQ(LireFichierTest(chemin), "ancien");

        // Each click on OK starts again from the file choice, so the path and the answer are both
        // queued a second time.
        Script().AjouterFichier(chemin);
        Script().AjouterReponse(IDOK);
        fenetre.ButtonOK->click();
    });
    EXPECT_EQ(resultat, mrOk);
    const std::vector<CServicesScriptes::SMessage>& messages = Messages();
    // Guards the loop below: with fewer than two messages the unsigned subtraction would wrap
    // round to a huge index.
    ASSERT_GE(messages.size(), 2u);
    // Messages() may also hold earlier ones, so only the last two are compared, one for each click
    // on OK.
    for (size_t i = messages.size() - 2; i < messages.size(); ++i) {
        EXPECT_EQ(messages[i].Texte, Texte("MSG_QUES_028"));
        EXPECT_EQ(messages[i].Titre, Texte("MSG_AVERTISSEMENT"));
        EXPECT_EQ(messages[i].Type, TypeMessage::Question);
        EXPECT_EQ(messages[i].Boutons, MB_OKCANCEL);
    }
    EXPECT_EQ(Montres().size(), 2u);
    // The search is limited to position 0, so it tests how the file starts; the old text "ancien"
    // would fail it.
    EXPECT_EQ(LireFichierTest(chemin).rfind("pra", 0), 0u) << "the group replaced the old file";
}

TEST_F(ExportGroupeTest, UnEchecDEcritureEstSignaleEtLaFenetreSeFerme) {
    // The folder "absent" doesn't exist, so the file can't be created.
    const std::string chemin = m_Dossier + "/absent/presse.grd";
    const int resultat = Exporter([&](TSelectionGroupe& fenetre) {
        Script().AjouterFichier(chemin);
        fenetre.ButtonOK->click();
    });
    // A failed write still closes the window with OK; the message naming the path is what tells
    // the user.
    EXPECT_EQ(resultat, mrOk);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_498", chemin)});
    EXPECT_FALSE(fs::exists(m_Dossier + "/absent"));
}

TEST_F(ExportGroupeTest, AnnulerDeselectionneLeGroupe) {
    const int resultat = Exporter([&](TSelectionGroupe& fenetre) {
        // Opening the window highlights the first group, so the check after Cancel has a selection
        // to see removed.
        ASSERT_TRUE(Projet()->GetSourceAcoustique(0)->EstSelectionne());
        fenetre.ButtonAnnuler->click();
    });
    EXPECT_EQ(resultat, mrCancel);
    EXPECT_TRUE(RienDeSelectionne());
    // The one request counted is the opening of the project in SetUp.
    EXPECT_EQ(Script().DemandesFichier().size(), 1u) << "no file was asked for";
}

TEST_F(ExportGroupeTest, SansGroupeValideOKNEcritRien) {
    // Sources are calculated by Propagation only: the groups that hold one are invalid in Tr.
    Projet()->SetTypeCalculAcoustique(CALCUL_TR);
    // Checked first: both groups were valid in SetUp, and the empty list below depends on the
    // change of calculation type.
    ASSERT_FALSE(m_Presse->EstCalculable());
    ASSERT_FALSE(m_Compresseur->EstCalculable());
    const int resultat = Exporter([](TSelectionGroupe& fenetre) {
        EXPECT_EQ(fenetre.ComboGroupe->count(), 0);
        EXPECT_TRUE(fenetre.EditNom->text().isEmpty());
        // With no group to export, OK simply closes the window: neither a file choice nor a
        // message appears.
        fenetre.ButtonOK->click();
    });
    EXPECT_EQ(resultat, mrOk);
    EXPECT_EQ(Script().DemandesFichier().size(), 1u) << "no file was asked for";
    EXPECT_TRUE(Montres().empty());
}

// A picture of the window on the workshop, for a developer to look at.
TEST_F(ExportGroupeTest, Capture) {
    Exporter([](TSelectionGroupe& fenetre) {
        Choisir(fenetre, "3");
        // Fits the window to its contents after the choice, before looking for cut texts and
        // taking the picture.
        fenetre.adjustSize();
        EXPECT_TRUE(CHarnaisFenetre::TextesManquants(fenetre).empty());
        EXPECT_EQ(CHarnaisFenetre::TextesCoupes(fenetre), std::vector<std::string>{});
        EXPECT_EQ(fenetre.windowTitle(), VersQ(Texte("LIB_SelectionGroupe")));
        EXPECT_FALSE(CHarnaisFenetre::Capturer(fenetre, "TSelectionGroupe").empty());
        fenetre.ButtonAnnuler->click();
    });
}
