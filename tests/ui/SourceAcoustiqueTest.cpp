// The source window: its three modes, the checks of "Appliquer" in their order, one source and
// grids of sources, the edit of a source (replaced after a question, or renamed in place as the
// first element of a grid), and the source type taken from the emission window.
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "ui/acoustique/SaisieReseau.h"
#include "ui/acoustique/TDefinitionEmissionSonoreCas.h"
#include "ui/acoustique/TDefinitionEmissionSonoreOctave.h"
#include "ui/acoustique/TDefinitionSourceAcoustique.h"
#include "DialoguesPoints.h"

namespace {

class SourceAcoustiqueTest : public DialoguePointsTest {
protected:
    TDefinitionSourceAcoustique& Source(int indice) { return Dialogue<TDefinitionSourceAcoustique>(indice); }

    // A source of the project, of type 1 unless said.
    CSourceAcoustique* AjouterSource(const std::string& libelle, CPoint3D position, int type = 0) {
        CSourceAcoustique* source = ::AjouterSource(*m_Projet, m_Types[type], position);
        source->SetLibelle(libelle);
        return source;
    }

    // The next emission window hands back the type of that number and closes with `resultat`;
    // what it was handed is recorded.
    struct SRecu {
        bool Octave = false;
        bool DepuisSource = false;
        int Numero = -1;
        QWidget* Proprietaire = nullptr;
    };
    void Emission(SRecu& recu, int numero, int resultat = mrOk) {
        Script().AjouterModal([&recu, numero, resultat](QDialog& d) {
            auto* octave = qobject_cast<TDefinitionEmissionSonoreOctave*>(&d);
            auto* cas = qobject_cast<TDefinitionEmissionSonoreCas*>(&d);
            if (!octave && !cas) {
                ADD_FAILURE() << "not an emission window";
                return int(mrCancel);
            }
            recu.Octave = octave != nullptr;
            recu.DepuisSource = octave ? octave->DepuisSource : cas->DepuisSource;
            recu.Numero = octave ? octave->GetNumeroTypeSource() : cas->GetNumeroTypeSource();
            recu.Proprietaire = d.parentWidget();
            if (octave) octave->SetNumeroTypeSource(numero);
            else cas->SetNumeroTypeSource(numero);
            return resultat;
        });
    }
    // Chooses type `numero` through "Type de source".
    void ChoisirType(TDefinitionSourceAcoustique& d, int numero) {
        SRecu recu;
        Emission(recu, numero);
        d.ButtonTypeSourceClick();
    }

    Noms Libelles() const {
        Noms libelles;
        for (int i = 0; i < m_Projet->GetNbSourcesAcoustiques(); ++i)
            libelles.push_back(m_Projet->GetSourceAcoustique(i)->GetLibelle());
        return libelles;
    }
    void Appliquer(TDefinitionSourceAcoustique& d) { d.ButtonAppliquerClick(d.ButtonAppliquer); }
};

TEST_F(SourceAcoustiqueTest, LesTroisModesRemplissentLeChoixEtLesChamps) {
    AjouterSource("machine", {2, 3, 1.5}, 1);
    AjouterSource("pompe", {4, 1, 1});
    PointPique({3.5, 4, 0});
    {
        SCOPED_TRACE("mode -2: the picked point, a height of 0 raised, every source by position");
        auto& d = Source(-2);
        EXPECT_EQ(Elements(*d.ComboSource), (Noms{Texte("LIB_NouvelleSource"), "1", "2"}));
        EXPECT_EQ(d.ComboSource->currentIndex(), 0);
        EXPECT_EQ(TexteChamp("EditX"), "3,5");
        EXPECT_EQ(TexteChamp("EditY"), "4");
        EXPECT_EQ(TexteChamp("EditH"), "0,01");
        EXPECT_EQ(d.GetTypeSource(), nullptr);
        EXPECT_FALSE(d.ButtonAppliquer->isEnabled());
        // The user picks source 1; then back to a new source, which empties the position too.
        d.ComboSource->setCurrentIndex(1);
        d.ComboSourceChange(d.ComboSource);
        EXPECT_EQ(TexteChamp("EditLibelle"), "machine");
        EXPECT_EQ(TexteChamp("EditH"), "1,5");
        EXPECT_EQ(d.GetTypeSource(), m_Types[1]);
        d.ComboSource->setCurrentIndex(0);
        d.ComboSourceChange(d.ComboSource);
        EXPECT_EQ(TexteChamp("EditX"), "");
        EXPECT_EQ(TexteChamp("EditLibelle"), "");
        EXPECT_EQ(d.GetTypeSource(), nullptr);
        EXPECT_FALSE(d.ButtonAppliquer->isEnabled());
        m_Harnais.Saisir("EditNombreX", "2");
        EXPECT_TRUE(d.ButtonAppliquer->isEnabled());
    }
    {
        SCOPED_TRACE("mode -1: a new source only");
        auto& d = Source(-1);
        EXPECT_EQ(Elements(*d.ComboSource), (Noms{Texte("LIB_NouvelleSource")}));
        EXPECT_EQ(TexteChamp("EditLibelle"), "");
    }
    {
        SCOPED_TRACE("an index: that source alone");
        auto& d = Source(1);
        EXPECT_EQ(Elements(*d.ComboSource), (Noms{"2"}));
        EXPECT_EQ(TexteChamp("EditLibelle"), "pompe");
        EXPECT_EQ(TexteChamp("EditX"), "4");
        EXPECT_EQ(d.GetTypeSource(), m_Types[0]);
        EXPECT_FALSE(d.ButtonAppliquer->isEnabled());
    }
    EXPECT_TRUE(m_Harnais.TextesManquants(*m_Dialogue).empty());
}

// Each check stops "Appliquer" at its first fault, in order, and leaves the project as it was.
TEST_F(SourceAcoustiqueTest, LesRefusSuiventLOrdreDesVerifications) {
    AjouterSource("pompe", {4, 1, 1});
    struct Cas {
        const char* nom;
        int indice;
        bool type;   // a type chosen
        std::vector<std::pair<const char*, const char*>> champs;
        const char* cle;
    };
    const Cas cas[] = {
        {"x pas un nombre", -1, true, {{"EditX", "a"}, {"EditY", "-1"}}, "MSG_ERR_241"},
        {"y pas un nombre", -1, true, {{"EditY", ""}}, "MSG_ERR_242"},
        {"hauteur pas un nombre", -1, true, {{"EditH", "1,2,3"}}, "MSG_ERR_243"},
        {"coordonnee negative", -1, true, {{"EditY", "-0,5"}}, "MSG_ERR_244"},
        {"libelle vide", -1, true, {{"EditLibelle", ""}}, "MSG_ERR_245"},
        {"libelle a tabulation", -1, true, {{"EditLibelle", "a\tb"}}, "MSG_LIBELLE_REFUSE"},
        {"pas x sans nombre", -1, true, {{"EditDeltaX", "1"}}, "MSG_ERR_247"},
        {"nombre x sans pas", -1, true, {{"EditNombreX", "2"}}, "MSG_ERR_246"},
        {"nombre y decimal", -1, true, {{"EditDeltaY", "1"}, {"EditNombreY", "1,5"}}, "MSG_ERR_249"},
        {"pas y pas un nombre", -1, true, {{"EditDeltaY", "b"}, {"EditNombreY", "2"}}, "MSG_ERR_248"},
        {"pas z pas un nombre", -1, true, {{"EditDeltaZ", "c"}, {"EditNombreZ", "2"}}, "MSG_ERR_250"},
        {"nombre z pas un entier", -1, true, {{"EditDeltaZ", "1"}, {"EditNombreZ", "z"}}, "MSG_ERR_251"},
        // Every count is read before the signs are tested, x first.
        {"nombres negatifs", -1, true,
         {{"EditDeltaY", "1"}, {"EditNombreY", "-2"}, {"EditDeltaX", "1"}, {"EditNombreX", "-1"}}, "MSG_ERR_252"},
        {"nombre y negatif", -1, true, {{"EditDeltaY", "1"}, {"EditNombreY", "-2"}}, "MSG_ERR_253"},
        {"nombre z negatif", -1, true, {{"EditDeltaZ", "1"}, {"EditNombreZ", "-2"}}, "MSG_ERR_254"},
        {"source modifiee hors du batiment", 0, true, {{"EditX", "11"}}, "MSG_ERR_255"},
        {"nouvelle source sans type", -1, false, {}, "MSG_ERR_256"},
        {"nouvelle source hors du batiment", -1, true, {{"EditH", "4,5"}}, "MSG_ERR_257"},
        {"reseau sans type", -1, false, {{"EditDeltaX", "1"}, {"EditNombreX", "2"}}, "MSG_ERR_258"},
        {"premier element hors du batiment", 0, true,
         {{"EditX", "12"}, {"EditDeltaX", "-3"}, {"EditNombreX", "2"}}, "MSG_ERR_259"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        auto& d = Source(c.indice);
        Remplir({{"EditLibelle", "bruit"}, {"EditX", "1"}, {"EditY", "1"}, {"EditH", "1"}});
        if (c.type) {
            ChoisirType(d, 2);
        } else if (c.indice < 0) {
            ASSERT_EQ(d.GetTypeSource(), nullptr);
        }
        for (const auto& [nom, texte] : c.champs) Ecrire(nom, texte);
        const CProjetInchange inchange(*m_Projet);
        Appliquer(d);
        EXPECT_EQ(Montres(), Noms{Texte(c.cle)});
        EXPECT_EQ(d.ModalResult(), mrNone);
        EXPECT_TRUE(inchange.Inchange());
        Script().VerifierScriptEpuise();
    }
}

TEST_F(SourceAcoustiqueTest, UnReseauCreeSesSourcesDansLOrdreAvecLeurNumero) {
    auto& d = Source(-1);
    Remplir({{"EditLibelle", "M"}, {"EditX", "1"}, {"EditY", "1"}, {"EditH", "1,2"}, {"EditDeltaX", "2"},
             {"EditNombreX", "2"}, {"EditDeltaY", "1,5"}, {"EditNombreY", "3"}, {"EditNombreZ", "1"},
             {"EditDeltaZ", "0"}});
    ChoisirType(d, 1);
    Appliquer(d);
    EXPECT_TRUE(Montres().empty());
    EXPECT_EQ(Libelles(), (Noms{"M-r1", "M-r2", "M-r3", "M-r4", "M-r5", "M-r6"}));
    const CPoint3D attendus[] = {{1, 1, 1.2}, {1, 2.5, 1.2}, {1, 4, 1.2}, {3, 1, 1.2}, {3, 2.5, 1.2}, {3, 4, 1.2}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(m_Projet->GetSourceAcoustique(i)->GetPosition(), attendus[i]) << i;
        EXPECT_EQ(m_Projet->GetSourceAcoustique(i)->GetTypeSource(), m_Types[0]);
    }
    EXPECT_FALSE(d.ButtonAppliquer->isEnabled());
    // A second application adds more; elements outside the building are left out, once said.
    m_Harnais.Saisir("EditDeltaX", "5");
    m_Harnais.Saisir("EditNombreX", "3");
    Appliquer(d);
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_260")});
    EXPECT_EQ(m_Projet->GetNbSourcesAcoustiques(), 6 + 6);
}

// The size question weighs the steps of each axis; an axis of one point counts 1, so that flat
// grids are weighed too (3000 x 3000 x 1 used to count 0 and create nine million sources
// unasked), and the product is in 64 bits.
TEST_F(SourceAcoustiqueTest, LaTailleDuReseauPoseLaQuestion) {
    struct Cas {
        std::array<int, 3> nombres;
        std::int64_t etendue;
    };
    const Cas cas[] = {{{41, 51, 2}, 2000},    {{41, 52, 2}, 2040},   {{3000, 3000, 1}, 2999LL * 2999},
                       {{0, 3000, 3000}, 0},   {{1, 1, 1}, 1},        {{2, 2, 2}, 1},
                       {{100000, 100000, 100000}, 99999LL * 99999 * 99999}};
    for (const Cas& c : cas) {
        SReseau r;
        r.Nombre = c.nombres;
        EXPECT_EQ(r.Etendue(), c.etendue) << c.nombres[0] << " x " << c.nombres[1] << " x " << c.nombres[2];
    }

    auto& d = Source(-1);
    Remplir({{"EditLibelle", "M"}, {"EditX", "1"}, {"EditY", "1"}, {"EditH", "1"}, {"EditDeltaX", "0"},
             {"EditDeltaY", "0"}, {"EditDeltaZ", "0"}});
    const CProjetInchange inchange(*m_Projet);
    // Without a type the grid is refused after the question: what is asked shows without creating.
    for (auto [nx, ny, nz, question] : {std::tuple{"41", "51", "2", false}, std::tuple{"41", "52", "2", true},
                                        std::tuple{"3000", "3000", "1", true}}) {
        SCOPED_TRACE(std::string(nx) + " x " + ny + " x " + nz);
        Remplir({{"EditNombreX", nx}, {"EditNombreY", ny}, {"EditNombreZ", nz}});
        if (question) Script().AjouterReponse(IDNO);
        Appliquer(d);
        const auto& dernier = Messages().back();
        if (question) {
            EXPECT_EQ(dernier.Texte, Texte("MSG_QUES_022"));
            EXPECT_EQ(dernier.Titre, Texte("MSG_AVERTISSEMENT"));
            EXPECT_EQ(dernier.Type, TypeMessage::Question);
        } else {
            EXPECT_EQ(dernier.Texte, Texte("MSG_ERR_258"));
        }
        Montres();
        EXPECT_EQ(d.ModalResult(), mrNone);
    }
    EXPECT_TRUE(inchange.Inchange());
    // A count of 0 creates nothing and asks nothing; the placing mode still ends.
    ChoisirType(d, 1);
    Remplir({{"EditNombreX", "0"}, {"EditNombreY", "3000"}, {"EditNombreZ", "3000"}});
    ASSERT_EQ(m_Hote.Compte(ModeNormal()), 0);
    Appliquer(d);
    EXPECT_TRUE(Montres().empty());
    EXPECT_EQ(m_Projet->GetNbSourcesAcoustiques(), 0);
    EXPECT_EQ(m_Hote.Compte(ModeNormal()), 1);
}

TEST_F(SourceAcoustiqueTest, ModifierUneSourceLaRemplaceApresLaQuestion) {
    CSourceAcoustique* pompe = AjouterSource("pompe", {4, 1, 1});
    pompe->SetNbRayons(5000);
    AjouterSource("moteur", {5, 1, 1});
    const int numero = pompe->GetNumeroEntite();
    {
        SCOPED_TRACE("No: the window closes with OK and nothing changes");
        auto& d = Source(0);
        m_Harnais.Saisir("EditX", "6");
        const CProjetInchange inchange(*m_Projet);
        Script().AjouterReponse(IDNO);
        Appliquer(d);
        EXPECT_EQ(Montres(), Noms{Texte("MSG_QUES_021")});
        EXPECT_EQ(Messages().back().Titre, Texte("MSG_CONFIRMATION"));
        EXPECT_EQ(d.ModalResult(), mrOk);
        EXPECT_TRUE(inchange.Inchange());
    }
    {
        SCOPED_TRACE("Yes: a new source in its place, with its number and ray count");
        auto& d = Source(0);
        Remplir({{"EditX", "6"}, {"EditLibelle", "pompe 2"}});
        ChoisirType(d, 2);
        Script().AjouterReponse(IDYES);
        Appliquer(d);
        EXPECT_EQ(Montres(), Noms{Texte("MSG_QUES_021")});
        const CSourceAcoustique* nouvelle = m_Projet->GetSourceAcoustique(0);
        EXPECT_EQ(nouvelle->GetLibelle(), "pompe 2");
        EXPECT_EQ(nouvelle->GetPosition(), CPoint3D(6, 1, 1));
        EXPECT_EQ(nouvelle->GetNbRayons(), 5000);
        EXPECT_EQ(nouvelle->GetNumeroEntite(), numero);
        EXPECT_EQ(nouvelle->GetTypeSource(), m_Types[1]);
        EXPECT_EQ(m_Projet->GetNbSourcesAcoustiques(), 2);
        EXPECT_EQ(d.ModalResult(), mrNone);   // still open, on the source now at that index
        EXPECT_EQ(TexteChamp("EditLibelle"), "pompe 2");
    }
}

// The edited source as the first element of its grid: unchanged but for its label, it stays in
// place, renamed with no question, and the project is marked so that the new label is saved.
TEST_F(SourceAcoustiqueTest, LePremierElementEstLaSourceModifieeRenommee) {
    CSourceAcoustique* pompe = AjouterSource("pompe", {4, 1, 1});
    auto& d = Source(0);
    pompe->Selectionner(-1);
    OctetsProjet(*m_Projet);   // saved
    ASSERT_FALSE(m_Projet->EstModifie());
    // The second element falls outside the building: the renaming is the only change.
    Remplir({{"EditDeltaY", "10"}, {"EditNombreY", "2"}});
    Appliquer(d);
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_260")});
    EXPECT_EQ(m_Projet->GetSourceAcoustique(0), pompe);
    EXPECT_EQ(Libelles(), (Noms{"pompe-r1"}));
    EXPECT_FALSE(pompe->EstSelectionne());
    EXPECT_TRUE(m_Projet->EstModifie());

    // A changed label makes the first element a replacement, asked about.
    auto& e = Source(0);
    Remplir({{"EditLibelle", "pompe"}, {"EditDeltaY", "2"}, {"EditNombreY", "2"}});
    Script().AjouterReponse(IDYES);
    Appliquer(e);
    EXPECT_EQ(Montres(), Noms{Texte("MSG_QUES_021")});
    EXPECT_EQ(Libelles(), (Noms{"pompe-r1", "pompe-r2"}));
    EXPECT_EQ(m_Projet->GetSourceAcoustique(1)->GetPosition(), CPoint3D(4, 3, 1));
}

// The emission window of the analysis is opened for the source window, and the number it hands
// back is looked up; one that names no type of the project leaves none.
TEST_F(SourceAcoustiqueTest, LeTypeVientDeLaFenetreDEmission) {
    AjouterSource("pompe", {4, 1, 1}, 1);
    auto& d = Source(0);
    SRecu recu;
    Emission(recu, 1, mrCancel);
    d.ButtonTypeSourceClick();
    EXPECT_TRUE(recu.Octave);
    EXPECT_TRUE(recu.DepuisSource);
    EXPECT_EQ(recu.Numero, 2);
    EXPECT_EQ(recu.Proprietaire, &d);
    EXPECT_EQ(d.GetTypeSource(), m_Types[1]);   // cancelled: unchanged
    EXPECT_FALSE(d.ButtonAppliquer->isEnabled());
    Emission(recu, 1);
    d.ButtonTypeSourceClick();
    EXPECT_EQ(d.GetTypeSource(), m_Types[0]);
    EXPECT_TRUE(d.ButtonAppliquer->isEnabled());

    auto& n = Source(-1);
    Remplir({{"EditLibelle", "M"}, {"EditX", "1"}, {"EditY", "1"}, {"EditH", "1"}});
    Emission(recu, 99);
    n.ButtonTypeSourceClick();
    EXPECT_EQ(recu.Numero, 0);
    EXPECT_EQ(n.GetTypeSource(), nullptr);
    Appliquer(n);
    EXPECT_EQ(Montres(), Noms{Texte("MSG_ERR_256")});

    NouveauProjet(ANALYSE_CAS);
    auto& c = Source(-1);
    Emission(recu, 2);
    c.ButtonTypeSourceClick();
    EXPECT_FALSE(recu.Octave);
    EXPECT_TRUE(recu.DepuisSource);
    EXPECT_EQ(c.GetTypeSource(), m_Types[1]);
}

// Mode -2 after an application: the new sources are listed, the combo is back on a new source,
// the fields and the type stay, the views are repainted and leave the placing mode; a second
// application adds again.
TEST_F(SourceAcoustiqueTest, ApresUneApplicationLeChoixListeLesNouvellesSources_Lisible) {
    PointPique({2, 2, 1});
    auto& d = Source(-2);
    m_Hote.Appels.clear();
    m_Harnais.Saisir("EditLibelle", "A");
    ChoisirType(d, 1);
    Appliquer(d);
    EXPECT_TRUE(Montres().empty());
    EXPECT_EQ(Elements(*d.ComboSource), (Noms{Texte("LIB_NouvelleSource"), "1"}));
    EXPECT_EQ(d.ComboSource->currentIndex(), 0);
    EXPECT_EQ(TexteChamp("EditLibelle"), "A");
    EXPECT_EQ(d.GetTypeSource(), m_Types[0]);
    EXPECT_EQ(m_Hote.Appels, (Noms{"RafraichirVues", ModeNormal()}));
    EXPECT_FALSE(d.ButtonAppliquer->isEnabled());
    Appliquer(d);
    EXPECT_EQ(Elements(*d.ComboSource), (Noms{Texte("LIB_NouvelleSource"), "1", "2"}));
    EXPECT_EQ(m_Projet->GetSourceAcoustique(1)->GetPosition(), CPoint3D(2, 2, 1));

    EXPECT_TRUE(CHarnaisFenetre::TextesCoupes(d).empty());
    const std::string image = CHarnaisFenetre::Capturer(d, "DefinitionSourceAcoustique");
    EXPECT_FALSE(image.empty());
}

}  // namespace
