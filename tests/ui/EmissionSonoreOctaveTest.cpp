// The source-type window of a project analysed by octave bands, shown offscreen: the levels and
// their globals, the checks, applying a new or a changed type, the linking to sources, the
// number handed back to the source window, its opener, and the source-type database it reloads
// and rewrites.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "model/acoustique/CBdd.h"
#include "platform/TexteQt.h"
#include "ui/acoustique/TDefinitionDirectivite.h"
#include "ui/acoustique/TDefinitionEmissionSonoreOctave.h"
#include "ProjetEmission.h"

namespace {

using DialogueEmissionOctave = TDefinitionEmissionSonoreOctave;

class EmissionSonoreOctaveTest : public ProjetEmissionTest {
protected:
    // The window in that mode, shown offscreen; `avant` sets it up first. From the source window
    // the owner is a window with the source's label edit.
    DialogueEmissionOctave& Montrer(int mode, bool depuisSource = false, int numero = 0) {
        m_Dialogue.reset();
        QWidget* proprietaire = nullptr;
        if (depuisSource) {
            m_Source = std::make_unique<QDialog>();
            auto* edit = new QLineEdit(m_Source.get());
            edit->setObjectName("EditLibelle");
            edit->setText(VersQ(m_LibelleSource));
            proprietaire = m_Source.get();
        }
        m_Dialogue = std::make_unique<DialogueEmissionOctave>(m_Hote, proprietaire);
        m_Dialogue->DepuisSource = depuisSource;
        m_Dialogue->SetIndiceEdition(mode);
        if (depuisSource) m_Dialogue->SetNumeroTypeSource(numero);
        m_Harnais.Piloter(*m_Dialogue);
        m_Dialogue->show();
        QApplication::setActiveWindow(m_Dialogue.get());   // the level edits learn their text at the focus
        return *m_Dialogue;
    }
    std::string T(const QLineEdit* edit) const { return DepuisQ(edit->text()); }
    std::vector<std::string> BandesLin() const {
        std::vector<std::string> t;
        for (const QLineEdit* e : m_Dialogue->EditNivLin) t.push_back(T(e));
        return t;
    }
    std::vector<std::string> BandesA() const {
        std::vector<std::string> t;
        for (const QLineEdit* e : m_Dialogue->EditNivA) t.push_back(T(e));
        return t;
    }
    void SelectionnerSources(int premiere, int derniere) {
        QTableWidget* liste = m_Dialogue->ListeSourceAcoustique;
        liste->clearSelection();
        liste->setRangeSelected(QTableWidgetSelectionRange(premiere, 0, derniere, 0), true);
    }
    // A directive type, axis (0, 0, 1), one lobe per band.
    CTypeSourceAcoustique* TypeDirectif(const std::string& libelle) {
        CTypeSourceAcoustique* type = Type(libelle, 85);
        type->SetDirective(true);
        type->SetAxe({0, 0, 1});
        type->SetLobes(std::vector<std::vector<s_Lobe>>(7, {{0, 90, 30}, {90, 80, 60}}));
        return type;
    }

    std::string m_LibelleSource;
    std::unique_ptr<QDialog> m_Source;
    std::unique_ptr<DialogueEmissionOctave> m_Dialogue;
};

TEST_F(EmissionSonoreOctaveTest, NiveauxEtGlobaux) {
    DialogueEmissionOctave& d = Montrer(kNouveauTypeSource);
    EXPECT_EQ(d.HelpContext(), 17);
    EXPECT_FALSE(d.ButtonAppliquer->isEnabled());
    EXPECT_EQ(BandesLin(), std::vector<std::string>(7, "0"));
    EXPECT_EQ(T(d.EditNiv1), "8.5");
    EXPECT_EQ(T(d.EditNiv2), "7.0");
    EXPECT_EQ(BandesA(), (std::vector<std::string>{"-16.1", "-8.6", "-3.2", "0", "1.2", "1", "-1.1"}));
    EXPECT_FALSE(d.GroupBoxDirectivite->isEnabled());
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(d).empty());

    for (const char* nom : {"EditNiv11", "EditNiv12", "EditNiv13", "EditNiv14", "EditNiv15", "EditNiv16", "EditNiv17"})
        m_Harnais.Saisir(nom, "80");
    EXPECT_EQ(T(d.EditNiv1), "88.5");
    EXPECT_EQ(T(d.EditNiv2), "87.0");

    // The global typed spreads over the bands and keeps its text.
    m_Harnais.Saisir("EditNiv1", "100");
    EXPECT_EQ(BandesLin(), std::vector<std::string>(7, "91.55"));
    EXPECT_EQ(T(d.EditNiv1), "100");

    // The 1000 Hz A-weighted level repeats the text typed; an emptied band is 0 at once.
    m_Harnais.Saisir("EditNiv14", "80.0");
    EXPECT_EQ(T(d.EditNivA[3]), "80.0");
    d.EditNivLin[2]->setFocus();
    d.EditNivLin[2]->clear();
    d.EditNivChange(2);
    EXPECT_EQ(T(d.EditNivLin[2]), "0");
    EXPECT_TRUE(Montres().empty());

    // A letter: the message, and the text the edit held when it got the focus.
    m_Harnais.Saisir("EditNiv12", "9x");
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_132")});
    EXPECT_EQ(T(d.EditNivLin[1]), "91.55");
}

TEST_F(EmissionSonoreOctaveTest, AppliquerNouveauPuisModifie) {
    DialogueEmissionOctave& d = Montrer(kChoixTypeSource);
    EXPECT_EQ(DepuisQ(d.ListeSourceAcoustique->item(0, 0)->text()), Texte("LIB_SourcesNonDefinies"));
    EXPECT_EQ(d.ComboType->count(), 1);
    d.EditLabel->setText("Ventilateur");
    m_Harnais.Saisir("EditNiv11", "70");
    m_Projet->SetModifie(false);
    d.ButtonAppliquerClick();
    ASSERT_EQ(m_Projet->GetNbTypesSource(), 1);
    CTypeSourceAcoustique* type = m_Projet->GetTypeSource(0);
    EXPECT_EQ(type->GetNumero(), 1);
    EXPECT_EQ(type->GetLibelle(), "Ventilateur");
    EXPECT_EQ(type->GetNiveau(0), 70);
    EXPECT_FALSE(type->EstDirective());
    EXPECT_EQ(d.ComboType->count(), 2);
    EXPECT_EQ(d.ComboType->currentIndex(), 1);

    // Unchanged within 1e-5: nothing asked, nothing written.
    d.EditNivLin[1]->setText("0.0000000001");
    d.ButtonAppliquerClick();
    EXPECT_TRUE(Montres().empty());
    EXPECT_EQ(m_Projet->GetNbTypesSource(), 1);

    // Changed: No writes nothing, Yes writes and marks the project.
    d.EditLabel->setText("Ventilateur 2");
    m_Projet->SetModifie(false);
    Script().AjouterReponse(IDNO);
    d.ButtonAppliquerClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_010")});
    EXPECT_EQ(type->GetLibelle(), "Ventilateur");
    EXPECT_FALSE(m_Projet->EstModifie());
    Script().AjouterReponse(IDYES);
    d.ButtonAppliquerClick();
    EXPECT_EQ(Messages().back().Titre, Texte("MSG_CONFIRMATION"));
    EXPECT_EQ(type->GetLibelle(), "Ventilateur 2");
    EXPECT_TRUE(m_Projet->EstModifie());
    Montres();

    // A label holding a tab is refused, the type as it was.
    d.EditLabel->setText("A\tB");
    d.ButtonAppliquerClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_LIBELLE_REFUSE")});
    EXPECT_EQ(type->GetLibelle(), "Ventilateur 2");
}

TEST_F(EmissionSonoreOctaveTest, RefusDuTypeEtDeLaDirectivite) {
    // The project already holds number 2 while it has one type: the new type's number is taken.
    Type("Deux", 60)->SetNumero(2);
    DialogueEmissionOctave& d = Montrer(kNouveauTypeSource);
    d.ButtonOK->click();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_133")});
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(m_Projet->GetNbTypesSource(), 1);

    d.CheckBoxSourceDirective->setChecked(true);
    d.CheckBoxSourceDirectiveClick();
    EXPECT_TRUE(d.GroupBoxDirectivite->isEnabled());
    struct Cas {
        const char* nom;
        const char* x;
        const char* cle;
    };
    for (const Cas& c : {Cas{"axe nul", "0", "MSG_ERR_523"}, Cas{"axe illisible", "a", "MSG_ERR_523"},
                         Cas{"pas de lobe a 125 Hz", "1", "MSG_ERR_522"}}) {
        SCOPED_TRACE(c.nom);
        d.EditAxeX->setText(c.x);
        d.EditAxeY->setText("0");
        d.EditAxeZ->setText("0");
        d.ButtonAppliquerClick();
        d.EditLabel->setText("Base");
        d.ButtonAjouterBaseClick();
        EXPECT_EQ(Montres(), (std::vector<std::string>{Texte(c.cle), Texte(c.cle)}));
    }
    EXPECT_EQ(m_Projet->GetNbTypesSource(), 1);

    // Unticking empties the axis and the lobes at once.
    d.CheckBoxSourceDirective->setChecked(false);
    d.CheckBoxSourceDirectiveClick();
    EXPECT_EQ(T(d.EditAxeX), "");
    EXPECT_TRUE(d.GetLobesEdites().empty());
}

TEST_F(EmissionSonoreOctaveTest, LierAuxSourcesChoisies) {
    CTypeSourceAcoustique* a = Type("A", 80);
    CTypeSourceAcoustique* b = Type("B", 70);
    CSourceAcoustique* s1 = Source("S1", a);
    CSourceAcoustique* s2 = Source("S2", nullptr);
    CSourceAcoustique* s3 = Source("S3", b);
    DialogueEmissionOctave& d = Montrer(kChoixTypeSource);
    EXPECT_EQ(d.ListeSourceAcoustique->rowCount(), 3);

    // The first source's type is shown; sources of different types empty every field.
    EXPECT_EQ(T(d.EditLabel), "A");
    EXPECT_EQ(d.ComboType->currentIndex(), 1);
    SelectionnerSources(0, 2);
    EXPECT_EQ(T(d.EditLabel), "");
    EXPECT_EQ(T(d.EditNivLin[0]), "");
    EXPECT_EQ(d.ComboType->currentIndex(), 0);
    d.ButtonAppliquerClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_132")});

    // Type A given to S2 and S3: one question before S3, answered No, stops there.
    d.ComboType->setCurrentIndex(1);
    d.ComboTypeChange();
    SelectionnerSources(1, 2);
    d.ComboType->setCurrentIndex(1);
    d.ComboTypeChange();
    m_Projet->SetModifie(false);
    Script().AjouterReponse(IDNO);
    d.ButtonAppliquerClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_011")});
    EXPECT_EQ(Messages().back().Titre, Texte("MSG_AVERTISSEMENT"));
    EXPECT_EQ(s2->GetTypeSource(), a);
    EXPECT_EQ(s3->GetTypeSource(), b);
    EXPECT_TRUE(m_Projet->EstModifie());   // the new link is kept when the project is closed

    EXPECT_EQ(m_Hote.Compte("RafraichirVues"), 0);   // the views as they were after the No

    Script().AjouterReponse(IDYES);
    d.ButtonAppliquerClick();
    EXPECT_EQ(s3->GetTypeSource(), a);
    EXPECT_EQ(s1->GetTypeSource(), a);
    EXPECT_EQ(m_Hote.Compte("RafraichirVues"), 1);
    Montres();
}

TEST_F(EmissionSonoreOctaveTest, DepuisLaFenetreDesSources_Lisible) {
    Type("A", 80);
    CTypeSourceAcoustique* b = TypeDirectif("B");
    struct Cas {
        const char* nom;
        int numero;
        const char* libelle;   // the source window's label
        const char* ligne;     // the row of the source list
        int item;
        const char* libelleType;
    };
    const Cas cas[] = {
        {"type existant", 2, "S1", "S1", 2, "B"},
        {"sans type", 0, "", nullptr, 0, ""},
        {"numero inconnu", 9, "S1", "S1", 0, ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        m_LibelleSource = c.libelle;
        DialogueEmissionOctave& d = Montrer(kChoixTypeSource, true, c.numero);
        EXPECT_EQ(d.ListeSourceAcoustique->rowCount(), 1);
        EXPECT_EQ(DepuisQ(d.ListeSourceAcoustique->item(0, 0)->text()), c.ligne ? c.ligne : Texte("LIB_LibelleNonDefini"));
        EXPECT_EQ(d.ComboType->currentIndex(), c.item);
        EXPECT_EQ(T(d.EditLabel), c.libelleType);
    }

    // The directive type shown, then handed back unchanged by OK.
    DialogueEmissionOctave& d = Montrer(kChoixTypeSource, true, 2);
    EXPECT_TRUE(d.CheckBoxSourceDirective->isChecked());
    EXPECT_EQ(T(d.EditAxeZ), "1");
    EXPECT_EQ(d.GetLobesEdites(), b->GetLobes());
    EXPECT_TRUE(CHarnaisFenetre::TextesCoupes(d).empty()) << ::testing::PrintToString(CHarnaisFenetre::TextesCoupes(d));
    EXPECT_FALSE(CHarnaisFenetre::Capturer(d, "DefinitionEmissionSonoreOctave_directive").empty());
    d.ButtonOK->click();
    EXPECT_EQ(d.result(), mrOk);
    EXPECT_EQ(d.GetNumeroTypeSource(), 2);

    // No to the question during OK: closed with OK and the number handed in.
    DialogueEmissionOctave& e = Montrer(kChoixTypeSource, true, 2);
    e.EditLabel->setText("B modifie");
    Script().AjouterReponse(IDNO);
    e.ButtonOK->click();
    EXPECT_EQ(e.result(), mrOk);
    EXPECT_EQ(e.GetNumeroTypeSource(), 2);
    EXPECT_EQ(b->GetLibelle(), "B");

    // A new type created from the source window: its number comes back, no source is linked.
    DialogueEmissionOctave& f = Montrer(kChoixTypeSource, true, 0);
    f.EditLabel->setText("Nouveau");
    f.ButtonOK->click();
    EXPECT_EQ(f.result(), mrOk);
    EXPECT_EQ(f.GetNumeroTypeSource(), 3);
    EXPECT_EQ(m_Projet->ChercherTypeSource(3)->GetLibelle(), "Nouveau");
}

TEST_F(EmissionSonoreOctaveTest, OuvertureParLAnalyse) {
    Type("A", 80);
    // The opener of the source window: the window of the analysis, the number read back after OK.
    SOuvertureEmission ouverture;
    ouverture.DepuisSource = true;
    ouverture.NumeroTypeSource = 1;
    Script().AjouterModal([](QDialog& fenetre) {
        auto& d = dynamic_cast<DialogueEmissionOctave&>(fenetre);
        EXPECT_TRUE(d.DepuisSource);
        d.show();
        d.ComboType->setCurrentIndex(0);
        d.ComboTypeChange();
        d.EditLabel->setText("Autre");
        d.ButtonOK->click();
        return d.result();
    });
    EXPECT_EQ(OuvrirEmissionSonore(m_Hote, nullptr, ouverture), mrOk);
    EXPECT_EQ(ouverture.NumeroTypeSource, 2);

    // No project open: nothing opens.
    FermerProjet();
    EXPECT_EQ(OuvrirEmissionSonore(m_Hote, nullptr, ouverture), mrNone);
    Script().VerifierScriptEpuise();
}

TEST_F(EmissionSonoreOctaveTest, BaseDesTypesDeSource) {
    const std::string avant = TexteBase();
    DialogueEmissionOctave& d = Montrer(kNouveauTypeSource);
    const int nb = d.ListeSourceSonore->count();
    ASSERT_GT(nb, 0);
    EXPECT_EQ(nb, CBdd::Instance()->GetNbTypesSource());

    // A database entry gives the levels, not the label.
    d.EditLabel->setText("Mien");
    d.ListeSourceSonore->setCurrentRow(0);
    d.SelectionSourceSonore();
    EXPECT_EQ(T(d.EditNivLin[0]), "92");
    EXPECT_EQ(T(d.EditLabel), "Mien");

    // Refusals: nothing added, the file as it was.
    const std::string existant = CBdd::Instance()->GetTypeSource(0)->GetLibelle();
    struct Cas {
        const char* nom;
        std::string libelle;
        int reponse;   // to MSG_QUES_012; 0: not asked
        std::vector<std::string> messages;
    };
    const Cas cas[] = {
        {"libelle blanc", "   ", 0, {Texte("MSG_ERR_130")}},
        {"tabulation", "A\tB", 0, {Texte("MSG_LIBELLE_REFUSE")}},
        {"non", "Nouveau", IDNO, {Texte("MSG_QUES_012")}},
        {"libelle existant", existant, IDYES, {Texte("MSG_QUES_012"), Texte("MSG_ERR_131")}},
        {"libelle trop long", std::string(800, 'x'), IDYES, {Texte("MSG_QUES_012"), Texte("MSG_TYPE_SOURCE_REFUSE")}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        d.EditLabel->setText(VersQ(c.libelle));
        if (c.reponse) Script().AjouterReponse(c.reponse);
        d.ButtonAjouterBaseClick();
        EXPECT_EQ(Montres(), c.messages);
        EXPECT_EQ(d.ListeSourceSonore->count(), nb);
        EXPECT_EQ(TexteBase(), avant);
    }
    EXPECT_EQ(m_Projet->GetNbTypesSource(), 0);

    // Added: listed last and selected, the file rewritten with one more line; leading blanks kept.
    d.EditLabel->setText("  Nouveau");
    Script().AjouterReponse(IDYES);
    d.ButtonAjouterBaseClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_012")});
    EXPECT_EQ(d.ListeSourceSonore->count(), nb + 1);
    EXPECT_EQ(d.ListeSourceSonore->currentRow(), nb);
    const std::string apres = TexteBase();
    EXPECT_EQ(apres.substr(0, avant.size()), avant);
    EXPECT_EQ(apres.substr(avant.size(), 10), "  Nouveau\t");
    EXPECT_EQ(m_Projet->GetNbTypesSource(), 0);   // the project's types are not touched

    // Reloaded at each show, rewritten by OK even when nothing was added: a file written on
    // Windows comes back with plain line ends.
    std::string windows;
    for (char c : avant) windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ASSERT_TRUE(EcrireFichierTest(Base(), windows));
    DialogueEmissionOctave& e = Montrer(kNouveauTypeSource);
    EXPECT_EQ(e.ListeSourceSonore->count(), nb);
    e.ButtonOK->click();
    EXPECT_EQ(e.result(), mrOk);
    EXPECT_EQ(TexteBase(), avant);
    EXPECT_TRUE(Montres().empty());
}

TEST_F(EmissionSonoreOctaveTest, BaseLuePartiellement) {
    // A short second record: the first is listed, and the file is never rewritten from the part read.
    const std::string premier = TexteBase().substr(0, TexteBase().find('\n') + 1);
    const std::string abime = premier + "Court\t80\n";
    ASSERT_TRUE(EcrireFichierTest(Base(), abime));
    DialogueEmissionOctave& d = Montrer(kNouveauTypeSource);
    std::vector<std::string> montres = Montres();
    ASSERT_EQ(montres.size(), 1u);
    EXPECT_EQ(montres[0].rfind(Texte("MSG_ERR_129") + "\n", 0), 0u);
    EXPECT_GT(montres[0].size(), Texte("MSG_ERR_129").size() + 1);   // the database's reason follows
    EXPECT_EQ(d.ListeSourceSonore->count(), 1);

    d.EditLabel->setText("Ajout");
    Script().AjouterReponse(IDYES);
    d.ButtonAjouterBaseClick();
    montres = Montres();
    ASSERT_EQ(montres.size(), 2u);
    EXPECT_FALSE(montres[1].empty());
    EXPECT_EQ(TexteBase(), abime);

    d.ButtonOK->click();
    EXPECT_EQ(Montres().size(), 1u);   // the write refused, said
    EXPECT_EQ(TexteBase(), abime);
    EXPECT_EQ(d.result(), mrOk);
}

}  // namespace
