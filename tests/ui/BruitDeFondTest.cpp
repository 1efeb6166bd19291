// The background-noise windows (per octave band with the reference database, per case) and the
// atmospheric absorption window, driven offscreen on an acoustic project with a cubic building.
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "core/CellulesFixes.h"
#include "model/acoustique/CBruit.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "support/DialogueEssai.h"
#include "support/FichiersTest.h"
#include "ui/acoustique/TDefinitionAbsorptionAtmospherique.h"
#include "ui/acoustique/TDefinitionBruitDeFond.h"

namespace {

std::string T(const QLineEdit* edit) { return DepuisQ(edit->text()); }
void Saisir(QLineEdit* edit, const std::string& texte) { edit->setText(VersQ(texte)); }
// A real as the user types it, with the program's decimal separator.
std::string R(double valeur) { return FloatToStr(valeur); }

class BruitDeFondTest : public DialogueSurHoteTest {
protected:
    // The open acoustic project (10 x 5 x 4 building), in octave bands or in `nbCas` cases, not
    // modified.
    CProjet& Projet(int nbCas = 0) {
        ProjetEssai projet;
        if (nbCas > 0)
            projet.Cas(nbCas);
        else
            projet.Octaves();
        m_Dialogue.reset();
        CProjet& ouvert = Ouvrir(projet.Boite(10, 5, 4));
        ouvert.SetModifie(false);
        Montres();
        return ouvert;
    }
    // The window, shown offscreen so that its show step has run.
    template <class F>
    F& Dialogue() {
        auto* d = new F(m_Hote);
        d->setAttribute(Qt::WA_DeleteOnClose, false);
        m_Dialogue.reset(d);
        d->show();
        m_Harnais.Piloter(*d);
        return *d;
    }
    std::string Base() const { return m_Harnais.Racine() + "/data/acoustique/bdd_bdf.txt"; }

    std::unique_ptr<QDialog> m_Dialogue;
};

}  // namespace

// A new project's noise shows "Sans", -999 in every band and the total -992.0; the total follows
// every edit and empties with a level that is not a real, whose band OK then names.
TEST_F(BruitDeFondTest, OctaveMontreLeBruitDuProjetEtSonTotal_Lisible) {
    Projet();
    auto& d = Dialogue<TDefinitionBruitDeFondOctave>();
    EXPECT_TRUE(Montres().empty());
    EXPECT_EQ(T(d.EditLabel), Texte("LIB_Sans"));
    for (QLineEdit* champ : d.EditsNiveau) EXPECT_EQ(T(champ), "-999");
    EXPECT_EQ(T(d.EditNiveauGlobal), FormatFloat("0.0", -992.0));
    EXPECT_GT(d.ListeBruitsDeFond->count(), 2);
    EXPECT_TRUE(d.ListeBruitsDeFond->selectedItems().isEmpty());
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(d).empty());
    for (const std::string& coupe : CHarnaisFenetre::TextesCoupes(d)) ADD_FAILURE() << coupe;
    EXPECT_FALSE(CHarnaisFenetre::Capturer(d, "TDefinitionBruitDeFondOctave").empty());

    for (QLineEdit* champ : d.EditsNiveau) Saisir(champ, "40");
    // 40 dB in every band, A-weighted: 40 + 10 log10(sum of 10^(A/10)) = 47.0.
    EXPECT_EQ(T(d.EditNiveauGlobal), FormatFloat("0.0", 47.0));
    const char* cles[] = {"MSG_ERR_196", "MSG_ERR_197", "MSG_ERR_198", "MSG_ERR_199",
                          "MSG_ERR_200", "MSG_ERR_201", "MSG_ERR_202"};
    const CBruitDeFond* avant = m_Projet->GetBruitDeFond();
    for (int b = 0; b < kNbBandesBruitDeFond; ++b) {
        SCOPED_TRACE(cles[b]);
        Saisir(d.EditsNiveau[b], b % 2 ? "" : "x");
        EXPECT_EQ(T(d.EditNiveauGlobal), "");
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte(cles[b])});
        EXPECT_TRUE(d.isVisible());
        Saisir(d.EditsNiveau[b], "40");
    }
    EXPECT_EQ(m_Projet->GetBruitDeFond(), avant);
    EXPECT_FALSE(m_Projet->EstModifie());
}

// OK installs a new noise only for a change: the label's letter case, a level beyond the relative
// tolerance; otherwise the same object stays and the project is not marked.
TEST_F(BruitDeFondTest, OctaveOKNeRemplaceQueCeQuiAChange) {
    Projet();
    struct Cas {
        const char* nom;
        std::string libelle;
        double niveau;   // of the 1000 Hz band, the others 50
        bool change;
    };
    const Cas cas[] = {
        {"first spectrum", "Atelier", 50, true},
        {"unchanged", "Atelier", 50, false},
        {"within the tolerance", "Atelier", 50.0000001, false},
        {"letter case of the label", "atelier", 50, true},
        {"50.01", "atelier", 50.01, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        m_Projet->SetModifie(false);
        const CBruitDeFond* avant = m_Projet->GetBruitDeFond();
        auto& d = Dialogue<TDefinitionBruitDeFondOctave>();
        Saisir(d.EditLabel, c.libelle);
        for (int b = 0; b < kNbBandesBruitDeFond; ++b) Saisir(d.EditsNiveau[b], R(b == 3 ? c.niveau : 50));
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
        EXPECT_TRUE(Montres().empty());
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(m_Projet->GetBruitDeFond() != avant, c.change);
        EXPECT_EQ(m_Projet->EstModifie(), c.change);
        EXPECT_EQ(m_Projet->GetBruitDeFond()->GetLibelle(), c.change ? c.libelle : avant->GetLibelle());
    }
    EXPECT_DOUBLE_EQ(m_Projet->GetBruitDeFond()->GetNiveau(3), 50.01);

    // "Effacer" puts the undefined spectrum back; a label with a tab is refused.
    auto& d = Dialogue<TDefinitionBruitDeFondOctave>();
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonEffacer"));
    EXPECT_EQ(T(d.EditLabel), Texte("LIB_Sans"));
    EXPECT_EQ(T(d.EditsNiveau[6]), "-999");
    Saisir(d.EditLabel, "a\tb");
    m_Projet->SetModifie(false);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_LIBELLE_REFUSE")});
    EXPECT_FALSE(m_Projet->EstModifie());
}

// The database: an entry clicked is loaded; "Ajouter à la base" asks, refuses an empty label, a
// label already there and one with a tab, and otherwise rewrites the file with the new entry.
TEST_F(BruitDeFondTest, OctaveBaseDesBruitsDeFond) {
    Projet();
    const std::string fichier = LireFichierTest(Base());
    auto& d = Dialogue<TDefinitionBruitDeFondOctave>();
    d.ListeBruitsDeFond->item(1)->setSelected(true);
    d.SelectionBruitDeFond();
    const std::string premier = DepuisQ(d.ListeBruitsDeFond->item(0)->text());
    EXPECT_EQ(T(d.EditLabel), DepuisQ(d.ListeBruitsDeFond->item(1)->text()));
    EXPECT_NE(T(d.EditsNiveau[0]), "-999");
    EXPECT_EQ(m_Projet->GetBruitDeFond()->GetLibelle(), Texte("LIB_Sans")) << "nothing stored";

    struct Cas {
        const char* nom;
        std::string libelle;
        int reponse;   // to the question; 0: not asked
        std::vector<std::string> messages;
    };
    const Cas cas[] = {
        {"empty label", "", 0, {Texte("MSG_ERR_606")}},
        {"tab in the label", "a\tb", 0, {Texte("MSG_LIBELLE_REFUSE")}},
        {"answered No", "Nouveau", IDNO, {Texte("MSG_QUES_060")}},
        {"label already there", premier, IDYES, {Texte("MSG_QUES_060"), Texte("MSG_ERR_607")}},
    };
    const int nombre = d.ListeBruitsDeFond->count();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Saisir(d.EditLabel, c.libelle);
        if (c.reponse) Script().AjouterReponse(c.reponse);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonAjouterBase"));
        EXPECT_EQ(Montres(), c.messages);
        EXPECT_EQ(d.ListeBruitsDeFond->count(), nombre);
        EXPECT_EQ(LireFichierTest(Base()), fichier);
    }

    // A level that is not a real is refused after the question.
    Saisir(d.EditLabel, "Nouveau");
    Saisir(d.EditsNiveau[2], "x");
    Script().AjouterReponse(IDYES);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAjouterBase"));
    EXPECT_EQ(Montres(), (std::vector<std::string>{Texte("MSG_QUES_060"), Texte("MSG_ERR_198")}));
    EXPECT_EQ(LireFichierTest(Base()), fichier);

    Saisir(d.EditsNiveau[2], R(45.5));
    Script().AjouterReponse(IDYES);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAjouterBase"));
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_060")});
    EXPECT_EQ(Messages().back().Type, TypeMessage::Question);
    ASSERT_EQ(d.ListeBruitsDeFond->count(), nombre + 1);
    EXPECT_EQ(d.ListeBruitsDeFond->currentRow(), nombre);
    const std::string nouveau = LireFichierTest(Base());
    EXPECT_TRUE(nouveau.starts_with(fichier));
    const std::string ligne = nouveau.substr(fichier.size());
    EXPECT_TRUE(ligne.starts_with("Nouveau\t")) << ligne;
    EXPECT_NE(ligne.find("\t45.5\t"), std::string::npos) << ligne;
    EXPECT_EQ(m_Projet->GetBruitDeFond()->GetLibelle(), Texte("LIB_Sans")) << "the project is not touched";
}

// A database file that does not load whole is reported with what went wrong, and an entry added
// then does not rewrite it: the lines not read stay in the file.
TEST_F(BruitDeFondTest, OctaveBasePartielleNonReecrite) {
    Projet();
    const std::string fichier = "Bon\t1\t2\t3\t4\t5\t6\t7\t\nMauvais\tx\t\nAutre\t1\t2\t3\t4\t5\t6\t7\t\n";
    std::ofstream(Base(), std::ios::binary) << fichier;
    auto& d = Dialogue<TDefinitionBruitDeFondOctave>();
    const std::vector<std::string> montres = Montres();
    ASSERT_EQ(montres.size(), 1u);
    EXPECT_TRUE(montres[0].starts_with(Texte("MSG_ERR_524") + "\n")) << montres[0];
    EXPECT_GT(montres[0].size(), Texte("MSG_ERR_524").size() + 1);
    EXPECT_EQ(d.ListeBruitsDeFond->count(), 1);

    Saisir(d.EditLabel, "Nouveau");
    Script().AjouterReponse(IDYES);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonAjouterBase"));
    const std::vector<std::string> apres = Montres();
    ASSERT_EQ(apres.size(), 2u);
    EXPECT_EQ(apres[0], Texte("MSG_QUES_060"));
    EXPECT_NE(apres[1].find("bdd_bdf.txt"), std::string::npos) << apres[1];
    EXPECT_EQ(LireFichierTest(Base()), fichier);
    EXPECT_EQ(d.ListeBruitsDeFond->count(), 1);
}

// Per case: one row per case named from "LIB_ColCas", levels in the general format so that OK
// without an edit changes nothing, the first bad row named, "Effacer".
TEST_F(BruitDeFondTest, CasGrilleEtOK) {
    CProjet& projet = Projet(3);
    projet.GetBruitDeFond()->SetNiveaux({45.27, 30, 31});
    projet.SetModifie(false);
    const CBruitDeFond* avant = projet.GetBruitDeFond();
    auto& d = Dialogue<TDefinitionBruitDeFondCas>();
    ASSERT_EQ(d.StringGridNiveaux->rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(DepuisQ(d.StringGridNiveaux->item(r, 0)->text()), Texte("LIB_ColCas") + " " + std::to_string(r + 1));
    EXPECT_EQ(d.TexteNiveau(0), R(45.27));
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(d).empty());
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(projet.GetBruitDeFond(), avant);
    EXPECT_FALSE(projet.EstModifie());

    auto& e = Dialogue<TDefinitionBruitDeFondCas>();
    e.SaisirNiveau(1, "");
    e.SaisirNiveau(2, "x");
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_614", 2)});
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(projet.GetBruitDeFond(), avant);

    ASSERT_TRUE(m_Harnais.Cliquer("ButtonEffacer"));
    EXPECT_EQ(T(e.EditLabel), Texte("LIB_Sans"));
    for (int r = 0; r < 3; ++r) EXPECT_EQ(e.TexteNiveau(r), "-999");
    e.SaisirNiveau(0, R(45.3));
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_NE(projet.GetBruitDeFond(), avant);
    EXPECT_TRUE(projet.EstModifie());
    EXPECT_EQ(projet.GetBruitDeFond()->GetNiveaux(), (std::vector<double>{45.3, -999, -999}));
}

// Levels typed with Tab fill the cases in turn: the case names, where Tab used to stop and lose
// the digits, are the row titles beside the levels.
TEST_F(BruitDeFondTest, CasNiveauxTapesAvecTab_Lisible) {
    CProjet& projet = Projet(3);
    auto& d = Dialogue<TDefinitionBruitDeFondCas>();
    QTableWidget* g = d.StringGridNiveaux;
    EXPECT_EQ(LignesFixes(*g), 0);
    EXPECT_EQ(ColonnesFixes(*g), 1);
    EXPECT_EQ(DepuisQ(g->model()->headerData(2, Qt::Vertical).toString()), Texte("LIB_ColCas") + " 3");
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(d), std::vector<std::string>{});
    g->setCurrentCell(0, 1);
    CHarnaisFenetre::TaperAvecTab(*g, {"40", R(41.5), "42"});
    EXPECT_EQ(g->currentRow(), 2);
    EXPECT_EQ(g->currentColumn(), 1);
    EXPECT_FALSE(CHarnaisFenetre::Capturer(d, "TDefinitionBruitDeFondCas").empty());
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), std::vector<std::string>{});
    EXPECT_EQ(projet.GetBruitDeFond()->GetNiveaux(), (std::vector<double>{40, 41.5, 42}));
}

// Atmospheric absorption: empty edits until the 1000 Hz band is given, "Défaut", the first edit
// that is not a coefficient of 0 or more named, and the project marked only for a change.
TEST_F(BruitDeFondTest, AbsorptionAtmospherique) {
    CProjet& projet = Projet();
    auto& d = Dialogue<TDefinitionAbsorptionAtmospherique>();
    for (QLineEdit* coef : d.Coefs) EXPECT_EQ(T(coef), "");
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(d).empty());
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_023")});
    EXPECT_FALSE(projet.EstModifie());

    struct Cas {
        int champ;
        const char* texte;
        const char* cle;
    };
    const Cas cas[] = {{1, "x", "MSG_ERR_024"}, {2, "-1", "MSG_ERR_025"}, {3, "", "MSG_ERR_026"}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.cle);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonDefaut"));
        Saisir(d.Coefs[c.champ], c.texte);
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
        EXPECT_EQ(Montres(), std::vector<std::string>{Texte(c.cle)});
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(projet.EstModifie());
    }

    // A value from a file in a low band goes back to not given.
    projet.SetAbsorptionAtmospherique(0, 0.5);
    projet.SetModifie(false);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonDefaut"));
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_TRUE(Montres().empty());
    EXPECT_TRUE(projet.EstModifie());
    for (int b = 0; b < 7; ++b) EXPECT_EQ(projet.GetAbsorptionAtmospherique(b), kAbsorptionAtmospheriqueParDefaut[b]) << b;

    projet.SetModifie(false);
    auto& e = Dialogue<TDefinitionAbsorptionAtmospherique>();
    EXPECT_EQ(T(e.Coefs[0]), R(0.00138));
    EXPECT_EQ(T(e.Coefs[3]), R(0.01036));
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_FALSE(projet.EstModifie());
    // Given above 1000 Hz only: the window shows nothing.
    projet.SetAbsorptionAtmospherique(3, kAbsorptionNonDonnee);
    auto& f = Dialogue<TDefinitionAbsorptionAtmospherique>();
    for (QLineEdit* coef : f.Coefs) EXPECT_EQ(T(coef), "");
}
