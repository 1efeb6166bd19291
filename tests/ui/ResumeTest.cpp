// The summary editor on the workshop sample, on the test host: its filters and rows, the
// selection it mirrors in the views, and its three commands.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanEcranTriangulaire.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/groupes/CGroupeProfileCercle.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "support/DialogueEssai.h"
#include "support/ModeleTest.h"
#include "ui/commun/ModeVue.h"
#include "ui/principal/EditionEntites.h"
#include "ui/principal/TEditionResume.h"
#include "PilotageResume.h"

namespace {

// Names "pra1" .. "pra<n>".
Noms Serie(const std::string& code, int n) {
    Noms noms;
    for (int i = 1; i <= n; ++i) noms.push_back(code + std::to_string(i));
    return noms;
}

Noms operator+(Noms a, const Noms& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

bool Contient(const Noms& noms, const std::string& nom) { return std::find(noms.begin(), noms.end(), nom) != noms.end(); }

// The workshop: an acoustic octave project of type Propagation with a fitting zone ea1, pra1..7,
// screens pler1..3 (pra7 on pler1), volumes grv1..3, surfaces plsr1..2 on the ceiling, types
// tsa1..4, sources soa1..4, cells cea1..135, a decay zone zd1 and a Tr case tr1.
class ResumeTest : public DialogueSurHoteTest, protected CPilotageResume {
protected:
    ResumeTest() {
        OuvrirFichier(kAtelierEssai);
        Montres();
    }

    // Shows the editor on the host; `etape` acts on it while it is shown. Left open, it is closed
    // by "Fermer" after the step.
    void Resume(const std::function<void(TEditionResume&)>& etape) {
        TEditionResume editeur(m_Hote);
        editeur.show();
        etape(editeur);
        if (editeur.isVisible()) editeur.ButtonFermer->click();
    }

    CEntite* Entite(const std::string& nom) const {
        std::string code;
        int numero = 0;
        DecomposerNom(nom, code, numero);
        return m_Projet->ChercherEntite(code, numero);
    }
    CEntiteGraphique* Dessinee(const std::string& nom) const { return dynamic_cast<CEntiteGraphique*>(Entite(nom)); }
    Noms Selectionnees() const {
        Noms noms;
        for (const std::string& nom : Serie("pler", m_Projet->GetNbEcrans()) + Serie("grv", 3) + Serie("soa", 4) +
                                          Serie("plsr", m_Projet->GetNbSurfaces()))
            if (const CEntiteGraphique* entite = Dessinee(nom); entite && entite->EstSelectionne()) noms.push_back(nom);
        return noms;
    }
    CPlanEcran* AjouterEcran(std::unique_ptr<CPlanEcran> ecran) {
        CPlanEcran* brut = ecran.get();
        EXPECT_EQ(m_Projet->AjouterEcran(std::move(ecran)), 1);
        return brut;
    }
    CPlanSurface* AjouterSurface(CPlan* support) {
        CPlanSurface* surface = SurfaceRectangulaireSur(support, 0.5, 0.5, 1, 1);
        EXPECT_EQ(m_Projet->AjouterSurface(std::unique_ptr<CPlanSurface>(surface)), 1);
        return surface;
    }
    CGroupeVolume* AjouterVolume(CPoint3D origine) {
        auto volume = std::make_unique<CGroupeVolume>();
        volume->SetDimensions(2, 2, 2);
        volume->SetOrigine(origine);
        EXPECT_EQ(volume->ConstruireFaces(), 1);
        CGroupeVolume* brut = volume.get();
        EXPECT_EQ(m_Projet->AjouterGroupe(std::move(volume)), 1);
        return brut;
    }
};

const Noms kCellules = Serie("cea", 135);

TEST_F(ResumeTest, LesFiltresEtLesLignesSuiventLeTypeDeCalcul) {
    const Noms communs = {"LIB_ToutesLesEntites", "LIB_EncombrementAcoustique", "LIB_ProprietesAcoustiques",
                          "LIB_Ecrans", "LIB_Volumes", "LIB_SurfacesIncluses", "LIB_Profiles"};
    const Noms geometrie = Noms{"ea1"} + Serie("pra", 7) + Serie("pler", 3) + Serie("grv", 3) + Serie("plsr", 2);
    struct Cas {
        TypeCalcul type;
        const char* entete;
        Noms filtres;   // between the common ones and the groups
        Noms lignes;    // after the geometry
    };
    const Cas cas[] = {
        {CALCUL_PROPAGATION, "Propagation",
         {"LIB_TypeSourceAcoustique", "LIB_SourcesAcoustiques", "LIB_CellulesAcoustiques"},
         Serie("tsa", 4) + Serie("soa", 4) + kCellules},
        {CALCUL_DL2, "DL2", {"LIB_ListeDL2"}, {"zd1"}},
        {CALCUL_TR, "Tr", {"LIB_ListeTr"}, {"tr1"}},
        {CALCUL_D2S, "D2S", {"LIB_ListeD2S"}, {}},
        {CALCUL_DN, "DN", {"LIB_ListeDN"}, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.entete);
        m_Projet->SetTypeCalculAcoustique(c.type);
        Resume([&](TEditionResume& e) {
            EXPECT_EQ(DepuisQ(e.EditApplication->text()),
                      Texte("LIB_Acoustique") + Texte("LIB_AnalyseOctaves") + c.entete + ")");
            Noms attendus;
            for (const std::string& cle : communs + c.filtres + Noms{"LIB_GroupesDissociables"})
                attendus.push_back(Texte(cle));
            EXPECT_EQ(Filtres(e), attendus);
            EXPECT_EQ(e.ComboFiltre->currentIndex(), 0);
            EXPECT_EQ(Lignes(e), geometrie + c.lignes);
            // Each filter of the type lists its own kind alone.
            for (const std::string& cle : c.filtres) {
                Choisir(e, cle);
                for (const std::string& ligne : Lignes(e)) EXPECT_TRUE(Contient(c.lignes, ligne)) << ligne;
            }
        });
    }
    EXPECT_TRUE(Montres().empty());
}

// The fitting-zone filter lists the zone; "Créer" is there only while the project has none.
TEST_F(ResumeTest, LaZoneDEncombrementNeSeCreeQuUneFois) {
    struct Cas {
        const char* nom;
        bool avecZone;
        Noms lignes;
    };
    for (const Cas& c : {Cas{"avec la zone de l'atelier", true, {"ea1"}}, Cas{"sans zone", false, {}}}) {
        SCOPED_TRACE(c.nom);
        if (!c.avecZone) m_Projet->SupprimerEncombrement();
        Resume([&](TEditionResume& e) {
            EXPECT_FALSE(e.ButtonCreer->isEnabled());   // every entity: nothing to create
            Choisir(e, "LIB_EncombrementAcoustique");
            EXPECT_EQ(Lignes(e), c.lignes);
            EXPECT_EQ(e.ButtonCreer->isEnabled(), !c.avecZone);
            EXPECT_FALSE(e.ButtonEditer->isEnabled());
            EXPECT_FALSE(e.ButtonEffacer->isEnabled());
        });
    }
}

// Exterior architecture is listed among every entity even where its filters are not offered;
// what cannot be calculated is listed nowhere.
TEST_F(ResumeTest, ToutesLesEntitesMontrentLExterieurEtJamaisLeNonCalculable) {
    CPlanEcran* ecranExterieur = AjouterEcran(std::make_unique<CPlanEcranRectangulaire>(
        CPoint3D{50, 0, 0}, CPoint3D{50, 5, 0}, CPoint3D{50, 0, 3}));
    ecranExterieur->SetExterieur(true);
    CGroupeVolume* volumeExterieur = AjouterVolume({50, 10, 0});
    volumeExterieur->SetExterieur(true);
    CPlanSurface* surfaceExterieure = AjouterSurface(ecranExterieur);
    surfaceExterieure->SetExterieur(true);
    // A triangle cannot be calculated in acoustics.
    AjouterEcran(std::make_unique<CPlanEcranTriangulaire>(CPoint3D{1, 1, 0}, CPoint3D{3, 1, 0}, CPoint3D{1, 1, 2}));

    struct Cas {
        const char* filtre;
        Noms lignes;
    };
    const Cas cas[] = {
        {"LIB_ToutesLesEntites", Noms{"ea1"} + Serie("pra", 7) + Serie("pler", 4) + Serie("grv", 4) +
                                     Serie("plsr", 3) + Serie("tsa", 4) + Serie("soa", 4) + kCellules},
        {"LIB_Ecrans", Serie("pler", 3)},
        {"LIB_Volumes", Serie("grv", 3)},
        {"LIB_SurfacesIncluses", Serie("plsr", 2)},
        {"LIB_Profiles", {}},
        {"LIB_GroupesDissociables", {}},
    };
    Resume([&](TEditionResume& e) {
        for (const char* exterieur : {"LIB_EcransExterieurs", "LIB_VolumesExterieurs", "LIB_SurfacesInclusesExterieures"})
            EXPECT_FALSE(Contient(Filtres(e), Texte(exterieur))) << exterieur;
        for (const Cas& c : cas) {
            SCOPED_TRACE(c.filtre);
            Choisir(e, c.filtre);
            EXPECT_EQ(Lignes(e), c.lignes);
        }
    });
}

// The views show selected the entities of the selected rows, and nothing once the editor is gone.
TEST_F(ResumeTest, LaSelectionDesLignesEstCelleDesVues) {
    Resume([&](TEditionResume& e) {
        m_Hote.Appels.clear();
        Selectionner(e, {"pler2", "grv1", "soa3"});
        EXPECT_EQ(Selectionnees(), (Noms{"pler2", "grv1", "soa3"}));
        for (const char* nom : {"pler2", "grv1", "soa3"})
            EXPECT_GE(m_Hote.Compte(std::string("AfficherEntite ") + nom), 1) << "the views draw " << nom << " again";
        EXPECT_FALSE(e.ButtonEditer->isEnabled());
        EXPECT_TRUE(e.ButtonEffacer->isEnabled());

        // A plain click on one of them.
        e.ListeEntite->setCurrentItem(e.ListeEntite->findItems("grv1", Qt::MatchExactly).front(),
                                      QItemSelectionModel::ClearAndSelect);
        EXPECT_EQ(Selectionnees(), Noms{"grv1"});
        EXPECT_TRUE(e.ButtonEditer->isEnabled());

        // Another filter starts from nothing selected.
        Choisir(e, "LIB_Ecrans");
        EXPECT_TRUE(Selectionnees().empty());
        Selectionner(e, {"pler1", "pler3"});
        e.close();   // the close box
        EXPECT_FALSE(e.isVisible());
    });
    EXPECT_TRUE(Selectionnees().empty());
    EXPECT_EQ(m_Hote.Appels.back(), "RafraichirVues");
}

TEST_F(ResumeTest, EffacerDemandeConfirmationPuisSupprime) {
    struct Cas {
        const char* nom;
        Noms lignes;
        int reponse;
        std::string question;
        Noms restent, partent;
    };
    const Cas cas[] = {
        {"une ligne", {"soa4"}, IDOK, Texte("MSG_QUES_034"), {"soa3"}, {"soa4"}},
        {"trois lignes, annule", {"soa1", "grv2", "pler3"}, IDCANCEL, Texte("MSG_QUES_035", 3), {"soa1", "grv2", "pler3"}, {}},
        {"trois lignes", {"soa1", "grv2", "pler3"}, IDOK, Texte("MSG_QUES_035", 3), {"soa2"}, {"soa1", "grv2", "pler3"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Script().AjouterReponse(c.reponse);
        Resume([&](TEditionResume& e) {
            Selectionner(e, c.lignes);
            ASSERT_TRUE(e.ButtonEffacer->isEnabled());
            e.ButtonEffacer->click();
            EXPECT_TRUE(e.isVisible());
            for (const std::string& nom : c.partent) EXPECT_FALSE(Contient(Lignes(e), nom)) << nom;
            // A deletion leaves no row selected; Cancel leaves the rows as they were.
            EXPECT_EQ(e.ListeEntite->selectedItems().size(), c.reponse == IDOK ? 0 : 3);
            EXPECT_EQ(e.ButtonEffacer->isEnabled(), c.reponse != IDOK);
        });
        ASSERT_FALSE(Messages().empty());
        const CServicesScriptes::SMessage& question = Messages().back();
        EXPECT_EQ(question.Texte, c.question);
        EXPECT_EQ(question.Titre, Texte("MSG_AVERTISSEMENT"));
        EXPECT_EQ(question.Type, TypeMessage::Question);
        EXPECT_EQ(question.Boutons, MB_OKCANCEL);
        Montres();
        for (const std::string& nom : c.restent) EXPECT_NE(Entite(nom), nullptr) << nom;
        for (const std::string& nom : c.partent) EXPECT_EQ(Entite(nom), nullptr) << nom;
    }
}

// A screen carrying a surface is deleted with it, after a second question.
TEST_F(ResumeTest, EffacerUnEcranPorteurDemandeSiSaSurfacePartAvecLui) {
    CPlanSurface* surface = AjouterSurface(m_Projet->GetEcran(0));
    ASSERT_EQ(surface->GetNom(), "plsr3");
    ASSERT_TRUE(m_Projet->GetEcran(0)->ASurfacesOuProfiles());
    for (const int reponse : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(reponse);
        Script().AjouterReponse(IDOK);
        Script().AjouterReponse(reponse);
        Resume([&](TEditionResume& e) {
            Selectionner(e, {"pler1"});
            e.ButtonEffacer->click();
        });
        EXPECT_EQ(Montres(), (Noms{Texte("MSG_QUES_034"), Texte("MSG_QUES_036")}));
        EXPECT_EQ(Entite("pler1") != nullptr, reponse == IDCANCEL);
        EXPECT_EQ(Entite("plsr3") != nullptr, reponse == IDCANCEL);
    }
}

// A property in use stays, and the project says why.
TEST_F(ResumeTest, UnePropriteteUtiliseeResteAvecSonMessage) {
    Script().AjouterReponse(IDOK);
    Resume([&](TEditionResume& e) {
        Choisir(e, "LIB_ProprietesAcoustiques");
        Selectionner(e, {"pra7"});
        e.ButtonEffacer->click();
        EXPECT_TRUE(Contient(Lignes(e), "pra7"));
    });
    EXPECT_EQ(Montres(), (Noms{Texte("MSG_QUES_034"), Texte("MSG_ERR_422", std::string("pra7")) + Texte("MSG_ERR_423")}));
    EXPECT_NE(Entite("pra7"), nullptr);
}

// A group whose members were all deleted goes with them: said only when the user did not
// delete it too.
TEST_F(ResumeTest, UnGroupeVideParLEffacementEstSignale) {
    struct Cas {
        const char* nom;
        Noms sources;
        bool groupeSelectionne;
    };
    const Cas cas[] = {
        {"les deux sources seules", {"soa1", "soa2"}, false},
        {"les deux sources et le groupe", {"soa3", "soa4"}, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        auto groupe = std::make_unique<CGroupeDissociable>();
        for (const std::string& source : c.sources) groupe->AjouterEntite(Dessinee(source));
        ASSERT_EQ(m_Projet->AjouterGroupeDissociable(std::move(groupe)), 1);
        ASSERT_EQ(m_Projet->GetNbGroupesDissociables(), 1);
        const std::string nom = m_Projet->GetGroupeDissociable(0)->GetNom();
        const Noms lignes = c.groupeSelectionne ? c.sources + Noms{nom} : c.sources;
        Script().AjouterReponse(IDOK);
        Resume([&](TEditionResume& e) {
            Selectionner(e, lignes);
            e.ButtonEffacer->click();
        });
        Noms attendus{Texte("MSG_QUES_035", static_cast<int>(lignes.size()))};
        if (!c.groupeSelectionne) attendus.push_back(Texte("MSG_ERR_539", nom));
        EXPECT_EQ(Montres(), attendus);
        EXPECT_EQ(m_Projet->GetNbGroupesDissociables(), 0);
        for (const std::string& source : c.sources) EXPECT_EQ(Entite(source), nullptr) << source;
    }
}

// Editing a screen or a volume that carries what stands on it is refused, by each opener with
// its own message; the views' refusal also deselects the entity.
TEST_F(ResumeTest, EditerRefuseLesPorteursSansOuvrirDeDialogue) {
    m_Projet->SetDomaine(DOMAINE_ECLAIRAGE);   // where a triangle is a calculable screen
    CPlanEcran* triangle =
        AjouterEcran(std::make_unique<CPlanEcranTriangulaire>(CPoint3D{1, 1, 0}, CPoint3D{3, 1, 0}, CPoint3D{1, 1, 2}));
    auto profile = std::make_unique<CGroupeProfileCercle>();
    profile->SetPlanSupport(triangle);
    profile->SetOrigine({1.5, 1, 0.5});
    ASSERT_EQ(m_Projet->AjouterGroupe(std::move(profile)), 1);
    ASSERT_TRUE(triangle->ASurfacesOuProfiles());
    auto* volume = dynamic_cast<CGroupeVolume*>(Entite("grv1"));
    ASSERT_NE(volume, nullptr);
    AjouterSurface(volume->Face(0));
    ASSERT_TRUE(volume->AUneSurface());

    struct Cas {
        const char* nom;
        std::string entite;
        const char* message;
    };
    const Cas cas[] = {
        {"ecran triangulaire portant un profile", triangle->GetNom(), "MSG_ERR_421"},
        {"volume portant une surface", "grv1", "MSG_ERR_582"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Resume([&](TEditionResume& e) {
            Selectionner(e, {c.entite});
            e.ButtonEditer->click();   // no modal step: a dialog would fail the test
            EXPECT_TRUE(e.isVisible());
        });
        EXPECT_EQ(Montres(), Noms{Texte(c.message)});
    }

    // Picked in a view, both are refused and deselected; the command ends there.
    struct CasVue {
        CEntiteGraphique* entite;
        const char* message;
    };
    for (const CasVue& c : {CasVue{triangle, "MSG_ERR_512"}, CasVue{volume, "MSG_ERR_582"}}) {
        SCOPED_TRACE(c.message);
        c.entite->Selectionner(-1);
        EXPECT_FALSE(EditerEntiteParType(*c.entite, 0, OuvreurEdition::Vue, nullptr));
        EXPECT_FALSE(c.entite->EstSelectionne());
        EXPECT_EQ(Montres(), Noms{Texte(c.message)});
    }
}

// A placement closes the editor and asks the views for the mode that places the kind, with the
// room planes' frames when a plane is to be picked on them.
TEST_F(ResumeTest, CreerUnePlacementFermeLEditeur) {
    struct Cas {
        const char* filtre;
        ModeVue mode;
        bool reperes;
    };
    for (const Cas& c : {Cas{"LIB_Ecrans", MODE_ECRAN_INTERIEUR, false},
                         Cas{"LIB_SurfacesIncluses", MODE_SURFACE_INTERIEURE, true}}) {
        SCOPED_TRACE(c.filtre);
        int resultat = -1;
        Resume([&](TEditionResume& e) {
            Choisir(e, c.filtre);
            ASSERT_TRUE(e.ButtonCreer->isEnabled());
            m_Hote.Appels.clear();
            e.ButtonCreer->click();
            EXPECT_FALSE(e.isVisible());
            resultat = e.result();
        });
        EXPECT_EQ(resultat, mrOk);
        ASSERT_FALSE(m_Hote.Appels.empty());
        EXPECT_EQ(m_Hote.Appels.front(), "SetModeVues " + std::to_string(int(c.mode)));
        const CBatiment* batiment = m_Projet->GetBatiment();
        for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i)
            EXPECT_EQ(batiment->GetPlanDuLocal(i)->GetEntiteRepere() != kCadAucun, c.reperes) << i;
    }
}

TEST_F(ResumeTest, PresentationSansTexteManquant_Lisible) {
    Resume([&](TEditionResume& e) {
        Selectionner(e, {"pler1"});
        EXPECT_EQ(CHarnaisFenetre::TextesManquants(e), Noms{});
        EXPECT_EQ(CHarnaisFenetre::TextesCoupes(e), Noms{});
        EXPECT_FALSE(CHarnaisFenetre::Capturer(e, "TEditionResume").empty());
    });
}

}  // namespace
