// The obstacle volume dialog driven offscreen on the test host with the services scripted, in a
// project holding a 10 x 5 x 4 box: a new volume through "Type de plans" and OK, the field checks,
// the position and rotation checks at the first and later builds, the replacement of an existing
// volume and its question, the abandon that removes or puts back what the dialog changed, and the
// edge picker's handler.
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "core/CLangue.h"
#include "platform/TexteQt.h"
#include "ui/architecture/TSelectionAreteVolume.h"
#include "ui/commun/ModeVue.h"
#include "DialoguesVolume.h"

namespace {

class VolumeTest : public DialogueVolumeTest {
protected:
    static std::vector<std::string> LignesAttendues(const std::string& nom) {
        std::vector<std::string> lignes;
        for (int f = 0; f < kNbFacesVolume; ++f) {
            std::string libelle;
            LibelleFaceVolume(f, libelle);
            lignes.push_back(nom + " : " + libelle);
        }
        return lignes;
    }
    // The next plane-type window gives every face `propriete` and lets face 1 transmit.
    void TypesEtTransmission(SRecu& recu, CProprieteAcoustique* propriete) {
        Script().AjouterModal([&recu, propriete](QDialog& dialogue) {
            auto* plans = dynamic_cast<CPlansProprietes*>(&dialogue);
            auto* liste = dialogue.findChild<QListWidget*>(QStringLiteral("ListePlans"));
            if (!plans || !liste) return int(mrCancel);
            for (int i = 0; i < liste->count(); ++i) recu.Lignes.push_back(DepuisQ(liste->item(i)->text()));
            recu.TransmissionPossible = plans->TransmissionPossible;
            plans->ProprietesPlans.assign(kNbFacesVolume, propriete);
            plans->TransmissionActive[1] = true;
            return int(mrOk);
        });
    }
    // A volume of the project with every face typed, ready for an edit.
    CGroupeVolume* VolumeType(CPoint3D o, CProprieteAcoustique* propriete) {
        CGroupeVolume* volume = AjouterVolume(o);
        for (int f = 0; f < kNbFacesVolume; ++f) volume->Face(f)->SetProprieteAcoustique(propriete, 0);
        return volume;
    }
};

TEST_F(VolumeTest, NouveauVolumeParTypeDePlansPuisOK) {
    CProprieteAcoustique* p = AjouterPropriete("p");
    m_Hote.Point = {2, 1, 0};
    TDefinitionArchitectureVolume& d = Volume();
    EXPECT_EQ(m_Hote.Appels, (Noms{"AnnulerSelection", "ViderPressePapier"}));
    for (QLineEdit* champ : {d.A, d.B, d.C}) EXPECT_TRUE(champ->text().isEmpty());
    EXPECT_EQ(d.X->text(), "2");
    EXPECT_EQ(d.Y->text(), "1");
    EXPECT_EQ(d.Z->text(), "0");
    for (QLineEdit* champ : {d.Rx, d.Ry, d.Rz}) EXPECT_EQ(champ->text(), "0");
    EXPECT_FALSE(d.ButtonOK->isEnabled());
    EXPECT_TRUE(d.ButtonAretesDiffractantes->isVisibleTo(&d));
    EXPECT_FALSE(d.ButtonAretesDiffractantes->isEnabled());
    EXPECT_EQ(d.HelpContext(), kAideDefinitionArchitectureVolume);

    Champs("2", "1", "1.5", "2", "1", "0");
    SRecu recu;
    TypesEtTransmission(recu, p);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
    EXPECT_EQ(recu.Lignes, LignesAttendues("grv1"));
    EXPECT_EQ(recu.TransmissionPossible, std::vector<bool>(6, true));
    EXPECT_TRUE(d.ButtonOK->isEnabled());
    EXPECT_EQ(m_Hote.Compte("SetModeVues " + std::to_string(MODE_NORMAL)), 1) << "the placing mode ends";
    ASSERT_EQ(m_Projet->GetNbGroupes(), 1);
    EXPECT_EQ(d.GetIndiceEdition(), 0);
    auto* volume = dynamic_cast<CGroupeVolume*>(m_Projet->GetGroupe(0));
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->Face(0)->GetProprieteAcoustique(0), nullptr) << "types wait for OK";

    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_TRUE(d.Accepte());
    EXPECT_TRUE(Montres().empty()) << "a volume built by this dialog is replaced without a question";
    volume = dynamic_cast<CGroupeVolume*>(m_Projet->GetGroupe(0));
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(m_Projet->GetNbGroupes(), 1);
    EXPECT_EQ(volume->GetNom(), "grv1");
    EXPECT_DOUBLE_EQ(volume->GetDimensionC(), 1.5);
    EXPECT_EQ(volume->GetOrigine(), CPoint3D(2, 1, 0));
    for (int f = 0; f < kNbFacesVolume; ++f) {
        EXPECT_EQ(volume->Face(f)->GetProprieteAcoustique(0), p);
        EXPECT_EQ(volume->GetTransmissionFace(f), f == 1);
    }
    EXPECT_FALSE(volume->EstSelectionne());
}

// Each field is read in order; the first fault gives its key and builds nothing.
TEST_F(VolumeTest, ControleDesChamps) {
    const struct {
        const char* nom;
        std::vector<const char*> champs;   // a, b, c, x, y, z, Rx, Ry, Rz
        const char* cle;                   // null: accepted
    } cas[] = {
        {"a pas un nombre", {"x", "1", "1", "1", "1", "0", "0", "0", "0"}, "MSG_ERR_032"},
        {"b vide", {"1", "", "1", "1", "1", "0", "0", "0", "0"}, "MSG_ERR_033"},
        {"c", {"1", "1", "c", "1", "1", "0", "0", "0", "0"}, "MSG_ERR_034"},
        {"x", {"1", "1", "1", "?", "1", "0", "0", "0", "0"}, "MSG_ERR_035"},
        {"y", {"1", "1", "1", "1", "-", "0", "0", "0", "0"}, "MSG_ERR_036"},
        {"z vide", {"1", "1", "1", "1", "1", "", "0", "0", "0"}, "MSG_ERR_037"},
        {"Rx", {"1", "1", "1", "1", "1", "0", "r", "0", "0"}, "MSG_ERR_038"},
        {"Ry", {"1", "1", "1", "1", "1", "0", "0", "r", "0"}, "MSG_ERR_039"},
        {"Rz", {"1", "1", "1", "1", "1", "0", "0", "0", "r"}, "MSG_ERR_040"},
        {"a nul", {"0", "1", "1", "1", "1", "0", "0", "0", "0"}, "MSG_ERR_041"},
        {"c negatif", {"1", "1", "-1", "1", "1", "0", "0", "0", "0"}, "MSG_ERR_041"},
        {"Rx -180", {"1", "1", "1", "1", "1", "0", "-180", "0", "0"}, "MSG_ERR_042"},
        {"Rz au-dela", {"1", "1", "1", "1", "1", "0", "0", "0", "180.5"}, "MSG_ERR_042"},
        {"Rx 180", {"1", "1", "1", "2", "2", "1", "180", "0", "0"}, nullptr},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TDefinitionArchitectureVolume& d = Volume();
        const auto& v = c.champs;
        Champs(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
        EXPECT_EQ(d.Valider(false), c.cle ? -1 : 1);
        EXPECT_EQ(Montres(), c.cle ? std::vector<std::string>{Texte(c.cle)} : std::vector<std::string>{});
        EXPECT_EQ(m_Projet->GetNbGroupes(), c.cle ? 0 : 1);
        if (!c.cle) {
            EXPECT_EQ(d.VerifierSaisie(), 1);
        }
    }
}

// A turn that is no quarter turn does not count in acoustics: refused at the first build with
// one key and at later builds with another; a lighting project takes it.
TEST_F(VolumeTest, RotationHorsQuartDeTour) {
    TDefinitionArchitectureVolume& d = Volume();
    Champs("1", "1", "1", "2", "2", "0", "0", "0", "45");
    EXPECT_EQ(d.Valider(false), -1);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_029")});
    EXPECT_EQ(m_Projet->GetNbGroupes(), 0);

    m_Harnais.Saisir("Rz", "90");
    ASSERT_EQ(d.Valider(false), 1);
    CGroupe* construit = m_Projet->GetGroupe(0);
    m_Harnais.Saisir("Rz", "45");
    EXPECT_EQ(d.Valider(false), -1);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_031")});
    EXPECT_EQ(m_Projet->GetGroupe(0), construit) << "the project keeps the current volume";

    NouveauProjetBoite(DOMAINE_ECLAIRAGE, ANALYSE_AUCUNE, ECLAIRAGE_ARTIFICIEL);
    TDefinitionArchitectureVolume& e = Volume();
    EXPECT_FALSE(e.ButtonAretesDiffractantes->isVisibleTo(&e));
    Champs("1", "1", "1", "2", "2", "0", "0", "0", "45");
    EXPECT_EQ(e.Valider(false), 1);
    EXPECT_TRUE(Montres().empty());
}

// Interior volumes stay inside the building, exterior ones wholly out of it.
TEST_F(VolumeTest, PositionParRapportAuBatiment) {
    TDefinitionArchitectureVolume& d = Volume();
    Champs("2", "1", "1", "9", "2", "0");   // reaches x = 11
    EXPECT_EQ(d.Valider(false), -1);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_028")});
    m_Harnais.Saisir("X", "7");
    ASSERT_EQ(d.Valider(false), 1);
    m_Harnais.Saisir("X", "9");
    EXPECT_EQ(d.Valider(false), -1);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_030")});

    TDefinitionArchitectureVolume& e = Volume(-1, true);
    Champs("2", "1", "1", "9", "2", "0");
    EXPECT_EQ(e.Valider(false), -1);
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_579")});
    m_Harnais.Saisir("X", "12");
    ASSERT_EQ(e.Valider(false), 1);
    auto* exterieur = dynamic_cast<CGroupeVolume*>(m_Projet->GetGroupe(e.GetIndiceEdition()));
    ASSERT_NE(exterieur, nullptr);
    EXPECT_TRUE(exterieur->EstExterieur());
    EXPECT_TRUE(exterieur->Face(0)->EstExterieur());
}

// OK needs a type on every face; a lighting project looks at the optical list only.
TEST_F(VolumeTest, TypesManquants) {
    CProprieteAcoustique* p = AjouterPropriete("p");
    TDefinitionArchitectureVolume& d = Volume();
    Champs("1", "1", "1", "2", "2", "0");
    SRecu recu;
    TypesDePlans(recu, {p, p, p, nullptr, p, p});
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_027")});
    EXPECT_FALSE(d.Accepte());
    EXPECT_EQ(d.ModalResult(), mrNone);
}

// An existing volume: OK without a change replaces nothing; a change asks first, and No keeps
// the project's volume and the dialog open.
TEST_F(VolumeTest, RemplacementDUnVolumeExistant) {
    CProprieteAcoustique* p = AjouterPropriete("p");
    AjouterVolume({8, 4, 0});
    CGroupeVolume* volume = VolumeType({2, 1, 0}, p);
    volume->SetDiffraction(true);
    volume->SetAreteDiffractante(7, true);
    TDefinitionArchitectureVolume& d = Volume(1);
    EXPECT_TRUE(d.ButtonOK->isEnabled());
    EXPECT_EQ(d.A->text(), "1");
    EXPECT_EQ(d.X->text(), "2");
    EXPECT_EQ(d.ProprietesAcoustiques(), std::vector<CProprieteAcoustique*>(6, p));

    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_TRUE(Montres().empty());
    EXPECT_EQ(m_Projet->GetGroupe(1), volume);
    EXPECT_TRUE(d.Accepte());

    TDefinitionArchitectureVolume& e = Volume(1);
    m_Harnais.Saisir("A", "2");
    Script().AjouterReponse(IDNO);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_002")});
    EXPECT_EQ(e.ModalResult(), mrNone);
    EXPECT_EQ(m_Projet->GetGroupe(1), volume);
    EXPECT_DOUBLE_EQ(volume->GetDimensionA(), 1);

    Script().AjouterReponse(IDYES);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_002")});
    auto* remplacant = dynamic_cast<CGroupeVolume*>(m_Projet->GetGroupe(1));
    ASSERT_NE(remplacant, nullptr);
    EXPECT_NE(remplacant, volume);
    EXPECT_EQ(remplacant->GetNom(), "grv2");
    EXPECT_DOUBLE_EQ(remplacant->GetDimensionA(), 2);
    EXPECT_EQ(remplacant->Face(3)->GetProprieteAcoustique(0), p);
    // The flags the dialog did not show pass unchanged.
    EXPECT_TRUE(remplacant->GetDiffraction());
    EXPECT_TRUE(remplacant->GetAreteDiffractante(7));
    EXPECT_FALSE(remplacant->GetAreteDiffractante(6));
}

// Abandoning: nothing built closes at once; a new volume goes; an edited one comes back with
// the project's modified flag and model stamp as they were.
TEST_F(VolumeTest, AbandonRetireOuRemetLeVolume) {
    TDefinitionArchitectureVolume& d = Volume();
    EXPECT_TRUE(d.ConfirmerAbandon());
    EXPECT_TRUE(Montres().empty());

    Champs("1", "1", "1", "2", "2", "0");
    SRecu recu;
    TypesDePlans(recu, {}, mrCancel);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
    ASSERT_EQ(m_Projet->GetNbGroupes(), 1);
    Script().AjouterReponse(IDNO);
    EXPECT_FALSE(d.close());
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_003")});
    EXPECT_EQ(m_Projet->GetNbGroupes(), 1);
    Script().AjouterReponse(IDYES);
    EXPECT_TRUE(d.close());
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_003")});
    EXPECT_EQ(m_Projet->GetNbGroupes(), 0);

    CGroupeVolume* volume = AjouterVolume({2, 1, 0});
    m_Projet->RestaurerEtatModifie(false, 1000, 0);
    TDefinitionArchitectureVolume& e = Volume(0);
    m_Harnais.Saisir("B", "3");
    TypesDePlans(recu, {}, mrCancel);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
    ASSERT_NE(m_Projet->GetGroupe(0), volume) << "the change stands in the project";
    EXPECT_TRUE(m_Projet->EstModifie());
    Script().AjouterReponse(IDYES);
    EXPECT_TRUE(e.close());
    Montres();
    auto* remis = dynamic_cast<CGroupeVolume*>(m_Projet->GetGroupe(0));
    ASSERT_NE(remis, nullptr);
    EXPECT_DOUBLE_EQ(remis->GetDimensionB(), 1);
    EXPECT_EQ(remis->GetNom(), "grv2");
    EXPECT_FALSE(remis->EstSelectionne());
    EXPECT_FALSE(m_Projet->EstModifie());
    EXPECT_EQ(m_Projet->GetDateModeleAcoustique(), 1000u);
}

// A model never stamped has nothing to put back; a type created in the plane-type window, or a
// frequency stored by the edge picker, while the dialog was open keeps the project modified, so
// that results computed before never look current again.
TEST_F(VolumeTest, AbandonApresUnChangementDuModele) {
    struct SCas {
        const char* nom;
        uint32_t date;
        bool avecPropriete;
        bool avecFrequence;
        bool restaure;
    };
    const SCas cas[] = {
        {"rien d'autre", 1000, false, false, true},
        {"jamais estampille", 0, false, false, false},
        {"type cree", 1000, true, false, false},
        {"frequence", 1000, false, true, false},
    };
    NouveauProjetBoite(DOMAINE_ACOUSTIQUE, ANALYSE_CAS);
    AjouterVolume({2, 1, 0});
    for (const SCas& c : cas) {
        SCOPED_TRACE(c.nom);
        m_Projet->SetFrequenceDiffractante(0);
        m_Projet->RestaurerEtatModifie(false, c.date, 0);
        TDefinitionArchitectureVolume& d = Volume(0);
        SRecu recu;
        CProjet* projet = m_Projet.get();
        if (c.avecPropriete) {
            Script().AjouterModal([this](QDialog&) {
                AjouterPropriete("nouvelle");
                return int(mrCancel);
            });
        } else {
            TypesDePlans(recu, {}, mrCancel);
        }
        ASSERT_TRUE(m_Harnais.Cliquer("ButtonTypeDePlan"));
        if (c.avecFrequence) {
            Script().AjouterModal([projet](QDialog& dialogue) {
                EXPECT_NE(dynamic_cast<TSelectionAreteVolume*>(&dialogue), nullptr);
                projet->SetFrequenceDiffractante(500);
                return int(mrCancel);
            });
            d.ButtonAretesDiffractantesClick();
        }
        Script().AjouterReponse(IDYES);
        EXPECT_TRUE(d.close());
        Montres();
        EXPECT_EQ(m_Projet->EstModifie(), !c.restaure);
        if (c.restaure) {
            EXPECT_EQ(m_Projet->GetDateModeleAcoustique(), c.date);
        }
        // The frequency belongs to the project: abandoning the volume keeps it.
        EXPECT_EQ(m_Projet->GetFrequenceDiffractante(), c.avecFrequence ? 500 : 0);
    }
}

// The edge picker's handler builds first, hands the dialog's flags to the picker, and takes
// them back on OK; the next OK gives them to the volume.
TEST_F(VolumeTest, AretesDiffractantesParLeSelecteur) {
    CProprieteAcoustique* p = AjouterPropriete("p");
    VolumeType({2, 1, 0}, p);
    TDefinitionArchitectureVolume& d = Volume(0);
    struct {
        int indice = -2;
        bool diffraction = true;
        std::vector<bool> aretes;
    } recu;
    Script().AjouterModal([&recu](QDialog& dialogue) {
        auto* selection = dynamic_cast<TSelectionAreteVolume*>(&dialogue);
        if (!selection) return int(mrCancel);
        recu.indice = selection->GetIndiceEntite();
        recu.diffraction = selection->GetDiffraction();
        for (int i = 0; i < selection->NombreAretes(); ++i) recu.aretes.push_back(selection->GetAreteDiffractante(i));
        selection->SetDiffraction(true);
        selection->SetAreteDiffractante(0, true);
        selection->SetAreteDiffractante(11, true);
        return int(mrOk);
    });
    d.ButtonAretesDiffractantesClick();
    EXPECT_EQ(recu.indice, 0);
    EXPECT_FALSE(recu.diffraction);
    EXPECT_EQ(recu.aretes, std::vector<bool>(12, false));
    EXPECT_TRUE(d.GetDiffraction());
    EXPECT_TRUE(d.GetAreteDiffractante(11));

    // Cancelled, the picker changes nothing in the dialog.
    Script().AjouterModal([](QDialog& dialogue) {
        if (auto* selection = dynamic_cast<TSelectionAreteVolume*>(&dialogue)) selection->SetDiffraction(false);
        return int(mrCancel);
    });
    d.ButtonAretesDiffractantesClick();
    EXPECT_TRUE(d.GetDiffraction());

    Script().AjouterReponse(IDYES);
    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_QUES_002")});
    auto* volume = dynamic_cast<CGroupeVolume*>(m_Projet->GetGroupe(0));
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->GetDiffraction());
    EXPECT_TRUE(volume->GetAreteDiffractante(0));
    EXPECT_TRUE(volume->GetAreteDiffractante(11));
    EXPECT_FALSE(volume->GetAreteDiffractante(5));

    // A field fault opens no picker.
    TDefinitionArchitectureVolume& e = Volume(0);
    m_Harnais.Saisir("A", "0");
    e.ButtonAretesDiffractantesClick();
    EXPECT_EQ(Montres(), std::vector<std::string>{Texte("MSG_ERR_041")});
}

// The dialog on an existing volume, for a developer to look at.
TEST_F(VolumeTest, Capture_Lisible) {
    AjouterVolume({2, 1, 0}, 2, 1.5, 1);
    TDefinitionArchitectureVolume& d = Volume(0);
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(d).empty());
    EXPECT_EQ(CHarnaisFenetre::TextesCoupes(d), std::vector<std::string>{});
    EXPECT_FALSE(CHarnaisFenetre::Capturer(d, "DefinitionArchitectureVolume").empty());
}

}  // namespace
