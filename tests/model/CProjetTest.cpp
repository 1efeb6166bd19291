/*
 * Exercises CProjet through its public interface: entity numbering, settings and the dates they
 * stamp, resizing of spectra, the entity lists, look-up, drawing, and recognition of a regular
 * grid of cells. Most tests take a project from ProjetOuvert, which also makes it current, or from
 * ProjetDessine, which first opens a drawing database. Small factories return raw entities; the
 * test hands them to the project in a unique_ptr and keeps the raw pointer to watch them, so that
 * pointer must not be read once the entity has been removed. The tests share the globals
 * ProjetCourant, BaseDessin and EchelleVue with the code they check, so this state must be in
 * place before entities are added.
 */
#include "model/projet/CProjet.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CLangue.h"
#include "core/CParametres.h"
#include "core/DessinCAO.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/acoustique/CEncombrementAcoustique.h"
#include "model/eclairage/CLocalisation.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/eclairage/CSourceEclairage.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/eclairage/CVolumePhotometrique.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "support/ServicesTest.h"
#include "support/ModeleTest.h"

namespace {

// Each test leaves no current project and no drawing database behind.
class Projet : public EtatPropreTest {
protected:

    // The open project, made current, acoustic and in propagation unless told otherwise.
    std::unique_ptr<CProjet> ProjetOuvert(Domaine domaine = DOMAINE_ACOUSTIQUE) {
        // The 0 selects the counter row of the open project, where 1 means the temporary project
        // of an import. Building it starts the row again, so the names in a test count from 1.
        auto projet = std::make_unique<CProjet>(0);
        // emplace destroys a guard left by an earlier call, which puts the older pointer back,
        // before the new guard is built. A test can therefore call this in a loop without stacking
        // guards.
        m_Courant.emplace(projet.get());
        // Set before the domain, so that no time is stamped yet.
        projet->SetTypeAnalyse(ANALYSE_OCTAVE);
        // Set for acoustic projects too, because some tests switch to the lighting domain later
        // and expect the entities of artificial light to be drawn.
        projet->SetTypeEclairage(ECLAIRAGE_ARTIFICIEL);
        projet->SetDomaine(domaine);
        // The setters above raised the flag. Lowering it here lets a test attribute a raised flag
        // to its own change.
        projet->SetModifie(false);
        return projet;
    }
    // The open project with a new drawing database, at scale 20: entities are drawn as they enter.
    std::unique_ptr<CProjet> ProjetDessine() {
        CreerBaseDessin();
        EchelleVue = 20;
        return ProjetOuvert();
    }

    // The caller owns the result until it wraps it for the project. The type is only referred to:
    // it belongs to the project's own list, and has to stay there as long as the source uses it.
    static CSourceAcoustique* Source(CTypeSourceAcoustique* type = nullptr) {
        auto* source = new CSourceAcoustique;
        source->SetPosition(2, 3, 1.5);
        source->SetTypeSource(type);
        return source;
    }
    // No entity number is set, so the project gives the cell the next one of its row on entry.
    static CCelluleAcoustique* Cellule(double x = 4, double y = 4, double z = 1.2) {
        auto* cellule = new CCelluleAcoustique;
        cellule->SetCentre(x, y, z);
        return cellule;
    }
    // The number set here is the reference number, which is separate from the entity number behind
    // a name such as tsa1. The levels have one value per octave band, as many as the 7 cases of a
    // new project.
    static CTypeSourceAcoustique* TypeSource(int numero) {
        auto* type = new CTypeSourceAcoustique(kNbBandesOctave);
        type->SetNumero(numero);
        return type;
    }
    // The caller picks the reference number and must keep it distinct within a project, which
    // refuses a number already taken.
    static CProprieteEclairage* ProprieteEclairage(int numero) {
        auto* propriete = new CProprieteEclairage;
        propriete->SetNumero(numero);
        return propriete;
    }
    // A horizontal rectangle at height 0.8, given by the corner (0, 0) and the far ends of its two
    // sides, 4 along x and 3 along y.
    static CCelluleEclairage* CelluleEclairage() {
        auto* cellule = new CCelluleEclairage;
        cellule->SetPoint2(4, 0, 0.8);
        cellule->SetPoint3(0, 3, 0.8);
        cellule->SetPoint1(0, 0, 0.8);
        cellule->SetNbX(4);
        cellule->SetNbY(3);
        return cellule;
    }

    // The handle is tested first, so an undrawn entity gives false without touching the database.
    // With any other handle BaseDessin is dereferenced, which is why the drawing tests assert that
    // it is not null before going on.
    static bool Existe(CadHandle h) { return h != kCadAucun && BaseDessin->Entite(h) != nullptr; }
    // Has no test for an undrawn entity, unlike Existe, and needs an open database.
    static std::string Calque(const CEntiteGraphique& e) { return BaseDessin->CalqueEntite(e.GetEntiteDessin()); }

    // Keeps the last open project current. The project is the test's and may go first: the
    // guard only puts the previous pointer back.
    std::optional<CProjetCourantGarde> m_Courant;
};

// A date of 0 means never stamped. A date in the future is refused before the subtraction, which
// is unsigned and would wrap. With a stamp 3 seconds old, 3 < 10 gives true; the margin absorbs a
// slow run or a change of second between the stamp and the check.
bool Recent(uint32_t date) {
    const auto maintenant = static_cast<uint32_t>(std::time(nullptr));
    return date > 0 && date <= maintenant && maintenant - date < 10;
}

// --- Construction and numbering

TEST_F(Projet, NouveauProjetPorteSesValeursParDefaut) {
    CProjet projet(0);
    EXPECT_EQ(projet.GetNom(), "pj1");
    EXPECT_FALSE(projet.EstModifie());
    EXPECT_EQ(projet.GetDomaine(), DOMAINE_AUCUN);
    EXPECT_EQ(projet.GetTypeAnalyse(), ANALYSE_AUCUNE);
    EXPECT_EQ(projet.GetNbCas(), 7);
    // The getter gives this same -9999.0 for a band past the end of the spectrum, so the loop says
    // nothing about its length; the count checked above does.
    for (int b = 0; b < 7; ++b) EXPECT_EQ(projet.GetAbsorptionAtmospherique(b), -9999.0);

    const CBruitDeFond* bruit = projet.GetBruitDeFond();
    ASSERT_NE(bruit, nullptr);
    EXPECT_EQ(bruit->GetNom(), "bdf1");
    // Compared through its text key rather than a literal, so the check follows the language in
    // use.
    EXPECT_EQ(bruit->GetLibelle(), Texte("LIB_Sans"));
    EXPECT_EQ(bruit->GetNiveaux(), std::vector<double>(7, -999.0));

    // A new project lets sound through and around obstacles for every type, with no reflection,
    // and has no date stamped.
    for (int t = 0; t < kNbTypesCalcul; ++t) {
        const auto type = static_cast<TypeCalcul>(t);
        EXPECT_TRUE(projet.GetTransmission(type));
        EXPECT_TRUE(projet.GetDiffraction(type));
        EXPECT_EQ(projet.GetNbReflexions(type), 0);
        EXPECT_EQ(projet.GetDateTypeCalcul(type), 0u);
    }
    EXPECT_EQ(projet.GetTypeLocal(), LOCAL_NON_CHOISI);
    EXPECT_EQ(projet.GetNatureCartographie(), CARTO_CALCULEE);
    EXPECT_EQ(projet.GetTypeEntite(), TYPE_PROJET);
    // A project cannot be cloned, so code that clones entities in general must be ready for a null
    // result.
    EXPECT_EQ(projet.Cloner(), nullptr);
}

// Follows the names given by two counter rows side by side: adding, keeping a number already set,
// a temporary project in between, then a new open project.
TEST_F(Projet, ChaqueProjetNumeroteDansSaLigneDeCompteurs) {
    auto ouvert = ProjetOuvert();
    ouvert->AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(Source()));
    ouvert->AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(Source()));
    ouvert->AjouterCelluleAcoustique(std::unique_ptr<CCelluleAcoustique>(Cellule()));
    ouvert->AjouterTypeSource(std::unique_ptr<CTypeSourceAcoustique>(TypeSource(1)));
    EXPECT_EQ(ouvert->GetSourceAcoustique(1)->GetNom(), "soa2");
    EXPECT_EQ(ouvert->GetCelluleAcoustique(0)->GetNom(), "cea1");
    EXPECT_EQ(ouvert->GetTypeSource(0)->GetNom(), "tsa1");

    // An entity that already has a number (read from a file) keeps it.
    CSourceAcoustique* numerotee = Source();
    numerotee->SetNumeroEntite(7);
    ouvert->AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(numerotee));
    EXPECT_EQ(numerotee->GetNom(), "soa7");

    // The temporary project of a group import counts in its own row, from pj1 again.
    CCelluleAcoustique::SetDiametre(CALCUL_TR, 0.5);
    {
        CProjet temporaire(1);
        EXPECT_EQ(temporaire.GetNom(), "pj1");
        EXPECT_EQ(temporaire.GetBruitDeFond()->GetNom(), "bdf1");
        // The current project is still the open one here, so soa1 shows that the number comes from
        // the row of the project that receives the entity and not from ProjetCourant.
        temporaire.AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(Source()));
        EXPECT_EQ(temporaire.GetSourceAcoustique(0)->GetNom(), "soa1");
        // Only the open project resets the receiver-cell sizes.
        EXPECT_EQ(CCelluleAcoustique::GetDiametre(CALCUL_TR), 0.5);
    }
    ouvert->AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(Source()));
    // The row still stood at 2. Neither the source that came with number 7 nor the soa1 of the
    // temporary project moved it, so the fourth source, at index 3, becomes soa3.
    EXPECT_EQ(ouvert->GetSourceAcoustique(3)->GetNom(), "soa3");

    // A new open project starts its row again and resets the sizes.
    m_Courant.reset();
    // The guard was released first, so ProjetCourant had its earlier value back before the project
    // is destroyed.
    ouvert.reset();
    CProjet nouveau(0);
    // 0.5 was set above and survived the temporary project; the constructor of an open project is
    // what brings back 0.2.
    EXPECT_EQ(CCelluleAcoustique::GetDiametre(CALCUL_TR), 0.2);
    nouveau.AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(Source()));
    EXPECT_EQ(nouveau.GetSourceAcoustique(0)->GetNom(), "soa1");
}

TEST_F(Projet, DetruireLeProjetCourantLaisseLePointeurNul) {
    auto projet = ProjetOuvert();
    // The guard in m_Courant is still alive at this point, so it is the project's destructor that
    // has to clear ProjetCourant. Without that, later readers of the global would follow a pointer
    // to a destroyed object.
    projet.reset();
    EXPECT_EQ(ProjetCourant, nullptr);
}

// --- Settings, modified flag and time stamps

TEST_F(Projet, ChaqueReglageMarqueCeQuIlDoit) {
    // What a change must touch. RIEN is neither flag nor date, MODIFIE the flag alone, MODELE the
    // flag and the date of the acoustic model, and the TYPE_ values the flag and the date of a
    // single calculation type.
    enum Marque { RIEN, MODIFIE, MODELE, TYPE_COURANT, TYPE_TR, TYPE_DN, TYPE_PROPAGATION };
    struct Cas {
        const char* nom;
        std::function<void(CProjet&)> changer;
        Marque marque;
    };
    // The rows named "meme" or "memes" pass the value the project already holds, such as 7 cases
    // or 0 reflections, and must leave no trace. Adding a lighting cell stamps the acoustic model,
    // because the project's domain, not the kind of entity, decides which model date moves.
    const Cas cas[] = {
        {"titre", [](CProjet& p) { p.SetTitre("Atelier"); }, MODIFIE},
        {"meme titre", [](CProjet& p) { p.SetTitre(""); }, RIEN},
        {"sous-titre", [](CProjet& p) { p.SetSousTitre("Niveau 1"); }, MODIFIE},
        {"domaine", [](CProjet& p) { p.SetDomaine(DOMAINE_ECLAIRAGE); }, MODIFIE},
        {"type de calcul", [](CProjet& p) { p.SetTypeCalculAcoustique(CALCUL_TR); }, MODIFIE},
        {"analyse", [](CProjet& p) { p.SetTypeAnalyse(ANALYSE_CAS); }, MODELE},
        {"meme analyse", [](CProjet& p) { p.SetTypeAnalyse(ANALYSE_OCTAVE); }, RIEN},
        {"nombre de cas", [](CProjet& p) { p.SetNbCas(3); }, MODELE},
        {"meme nombre de cas", [](CProjet& p) { p.SetNbCas(7); }, RIEN},
        {"absorption", [](CProjet& p) { p.SetAbsorptionAtmospherique(2, 0.5); }, MODELE},
        {"meme absorption", [](CProjet& p) { p.SetAbsorptionAtmospherique(2, -9999.0); }, RIEN},
        {"frequence diffractante", [](CProjet& p) { p.SetFrequenceDiffractante(500); }, MODELE},
        {"reflexions Tr", [](CProjet& p) { p.SetNbReflexions(CALCUL_TR, 3); }, TYPE_TR},
        {"memes reflexions", [](CProjet& p) { p.SetNbReflexions(CALCUL_TR, 0); }, RIEN},
        {"transmission DN", [](CProjet& p) { p.SetTransmission(CALCUL_DN, false); }, TYPE_DN},
        {"meme transmission", [](CProjet& p) { p.SetTransmission(CALCUL_DN, true); }, RIEN},
        {"diffraction propagation", [](CProjet& p) { p.SetDiffraction(CALCUL_PROPAGATION, false); }, TYPE_PROPAGATION},
        {"type de local", [](CProjet& p) { p.SetTypeLocal(LOCAL_DIFFUS); }, TYPE_COURANT},
        {"a calculer", [](CProjet& p) { p.SetACalculer(CALCUL_TR, true); }, RIEN},
        {"parallelisation", [](CProjet& p) { p.SetParallelisationSources(CALCUL_TR, true); }, RIEN},
        {"nature de carte", [](CProjet& p) { p.SetNatureCartographie(CARTO_SOMME); }, RIEN},
        {"source ajoutee", [](CProjet& p) { p.AjouterSourceAcoustique(std::make_unique<CSourceAcoustique>()); }, TYPE_COURANT},
        {"propriete ajoutee", [](CProjet& p) { p.AjouterProprieteAcoustique(std::make_unique<CProprieteAcoustique>()); }, MODELE},
        {"cellule d'eclairage ajoutee", [](CProjet& p) { p.AjouterCelluleEclairage(std::make_unique<CCelluleEclairage>()); }, MODELE},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // A new project for each row: its dates start at 0, so a recent date can only come from
        // the change under test. Choosing the calculation type below raises the flag without
        // stamping, hence the second reset.
        auto projet = ProjetOuvert();
        projet->SetTypeCalculAcoustique(CALCUL_DL2);   // the current type, distinct from the named ones
        projet->SetModifie(false);
        c.changer(*projet);

        EXPECT_EQ(projet->EstModifie(), c.marque != RIEN);
        // Each of these comparisons works both ways: the expected date must be recent and the
        // others must not be. For "reflexions Tr" the flag is up and the Tr date recent, while the
        // model date and the three other type dates fail Recent.
        EXPECT_EQ(Recent(projet->GetDateModeleAcoustique()), c.marque == MODELE);
        // Stays at 0 even for the row that adds a lighting cell, since the project is acoustic
        // throughout, or turns to lighting without stamping.
        EXPECT_EQ(projet->GetDateModeleEclairage(), 0u);
        EXPECT_EQ(Recent(projet->GetDateTypeCalcul(CALCUL_DL2)), c.marque == TYPE_COURANT);
        EXPECT_EQ(Recent(projet->GetDateTypeCalcul(CALCUL_TR)), c.marque == TYPE_TR);
        EXPECT_EQ(Recent(projet->GetDateTypeCalcul(CALCUL_DN)), c.marque == TYPE_DN);
        EXPECT_EQ(Recent(projet->GetDateTypeCalcul(CALCUL_PROPAGATION)), c.marque == TYPE_PROPAGATION);
    }
}

TEST_F(Projet, LeTempsMarqueSuitLeDomaineEtJamaisLeChargement) {
    CProjet projet(0);
    projet.SetModifie(true);   // domain 0: flag only
    EXPECT_TRUE(projet.EstModifie());
    EXPECT_EQ(projet.GetDateModeleAcoustique(), 0u);
    EXPECT_EQ(projet.GetDateModeleEclairage(), 0u);

    projet.SetDomaine(DOMAINE_ECLAIRAGE);
    // While loading, changes still raise the flag but stamp nothing, so the dates of a project
    // being read are not replaced by the time of reading.
    projet.SetEnChargement(true);
    projet.SetModifie(true);
    projet.SetModifieTypeCalcul(CALCUL_TR);
    projet.SetTypeEclairage(ECLAIRAGE_NATUREL);
    EXPECT_TRUE(projet.EstModifie());
    EXPECT_EQ(projet.GetDateModeleEclairage(), 0u);
    EXPECT_EQ(projet.GetDateTypeCalcul(CALCUL_TR), 0u);

    // Choosing the same lighting kind again still stamps the lighting model.
    projet.SetEnChargement(false);
    // Lowers the flag that loading left up, so that the next check sees the effect of
    // SetTypeEclairage alone.
    projet.SetModifie(false);
    projet.SetTypeEclairage(ECLAIRAGE_NATUREL);
    EXPECT_TRUE(projet.EstModifie());
    EXPECT_TRUE(Recent(projet.GetDateModeleEclairage()));
    EXPECT_EQ(projet.GetDateModeleAcoustique(), 0u);
    EXPECT_FALSE(projet.AcoustiqueEtEclairageDefinis());

    projet.SetDomaine(DOMAINE_ACOUSTIQUE);
    projet.SetModifie(true);
    // Needs both model dates. The lighting one was stamped earlier and the acoustic one by the
    // line above; with the first alone, the same call answered false.
    EXPECT_TRUE(projet.AcoustiqueEtEclairageDefinis());

    projet.SetModifie(false);
    EXPECT_FALSE(projet.EstModifie());
}

// Everything that holds one value per case must follow the count, or a loop over the cases would
// run past a spectrum that kept its old size. Each holder is therefore in the project before the
// count changes.
TEST_F(Projet, ChangerLeNombreDeCasRedimensionneChaqueSpectre) {
    auto projet = ProjetOuvert();
    // Distinct values, 1 to 7, so that a band shifted or lost by the resizing shows up.
    for (int b = 0; b < 7; ++b) projet->SetAbsorptionAtmospherique(b, b + 1.0);
    auto* propriete = new CProprieteAcoustique(7);
    propriete->SetNumero(1);
    propriete->GetAbsorptions() = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7};
    propriete->GetTransmissions() = {1, 2, 3, 4, 5, 6, 7};
    ASSERT_EQ(projet->AjouterProprieteAcoustique(std::unique_ptr<CProprieteAcoustique>(propriete)), 1);
    CTypeSourceAcoustique* type = TypeSource(1);
    type->GetNiveaux() = {60, 61, 62, 63, 64, 65, 66};
    ASSERT_EQ(projet->AjouterTypeSource(std::unique_ptr<CTypeSourceAcoustique>(type)), 1);
    projet->SetEncombrement(std::make_unique<CEncombrementAcoustique>(7));

    // Cutting to 3 drops bands 3 to 6 for good. Growing to 10 further down must not bring their
    // values back.
    projet->SetNbCas(3);
    EXPECT_EQ(projet->GetNbCas(), 3);
    EXPECT_EQ(projet->GetAbsorptionAtmospherique(2), 3.0);
    EXPECT_EQ(projet->GetAbsorptionAtmospherique(3), -9999.0);   // past the spectrum
    EXPECT_EQ(propriete->GetAbsorptions(), (std::vector<double>{0.1, 0.2, 0.3}));
    EXPECT_EQ(propriete->GetTransmissions(), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(type->GetNiveaux(), (std::vector<double>{60, 61, 62}));
    EXPECT_EQ(projet->GetBruitDeFond()->GetNiveaux(), std::vector<double>(3, -999.0));
    EXPECT_EQ(projet->GetEncombrement()->GetMatrice().GetNbValeurs(), 3);

    projet->SetNbCas(10);
    // The project's own absorption is filled with -9999.0 when it grows: bands 0 to 2 keep 1, 2
    // and 3, and bands 3 to 9 get the mark of an unset value.
    for (int b = 0; b < 10; ++b) EXPECT_EQ(projet->GetAbsorptionAtmospherique(b), b < 3 ? b + 1.0 : -9999.0) << b;
    EXPECT_EQ(propriete->GetAbsorptions(), (std::vector<double>{0.1, 0.2, 0.3, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(propriete->GetTransmissions().size(), 10u);
    EXPECT_EQ(type->GetNiveaux(), (std::vector<double>{60, 61, 62, 0, 0, 0, 0, 0, 0, 0}));
    // The new bands get 0, as in the other spectra, and not the -999 a new project starts with.
    // The three kept bands therefore differ from the seven added ones.
    EXPECT_EQ(projet->GetBruitDeFond()->GetNiveaux(),
              (std::vector<double>{-999, -999, -999, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(projet->GetEncombrement()->GetMatrice().GetNbValeurs(), 10);

    // A count below one would leave spectra with nothing to hold: refused.
    projet->SetNbCas(0);
    // The refusal is silent: the setter reports nothing, and the earlier count simply stays.
    EXPECT_EQ(projet->GetNbCas(), 10);
}

TEST_F(Projet, BandesDeChaqueTypeSelonLAnalyse) {
    struct Cas {
        const char* nom;
        TypeAnalyse analyse;
        // A half-open range: debut is the first band and fin is one past the last. DL2 in octaves
        // gives 1 and 6, so bands 1 to 5, which are 250, 500, 1000, 2000 and 4000 Hz with band 0
        // at 125 Hz. Equal bounds mean no band.
        int type, debut, fin;
    };
    // The upper bounds of 7 rest on the default count of cases. DL2 depends on the analysis and
    // has no band until one is chosen, while DN takes the 7 bands even then. Tr stops at 6 for
    // octaves and for cases alike.
    const Cas cas[] = {
        {"propagation, octaves", ANALYSE_OCTAVE, CALCUL_PROPAGATION, 0, 7},
        {"DL2, octaves: 250 a 4000 Hz", ANALYSE_OCTAVE, CALCUL_DL2, 1, 6},
        {"DL2, cas", ANALYSE_CAS, CALCUL_DL2, 0, 7},
        {"DL2, analyse non choisie", ANALYSE_AUCUNE, CALCUL_DL2, 0, 0},
        {"Tr, octaves: 125 a 4000 Hz", ANALYSE_OCTAVE, CALCUL_TR, 0, 6},
        {"Tr, cas", ANALYSE_CAS, CALCUL_TR, 0, 6},
        {"D2S", ANALYSE_OCTAVE, CALCUL_D2S, 0, 7},
        {"DN, analyse non choisie", ANALYSE_AUCUNE, CALCUL_DN, 0, 7},
        {"type inconnu", ANALYSE_OCTAVE, 9, 0, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        CProjet projet(0);
        projet.SetTypeAnalyse(c.analyse);
        // Started at -1, which no row expects, so an output left unwritten is caught even where
        // the answer is 0.
        int debut = -1, fin = -1;
        projet.GetBandesDuType(c.type, debut, fin);
        EXPECT_EQ(debut, c.debut);
        EXPECT_EQ(fin, c.fin);
    }
}

// A number outside the known types must still give a usable answer: a label of question marks, a
// threshold of 0 and a level equal to its reference.
TEST_F(Projet, LibellesSeuilsEtCouleursDesTypes) {
    std::string libelle;
    LibelleTypeCalculAcoustique(CALCUL_D2S, libelle);
    EXPECT_EQ(libelle, Texte("LIB_D2S"));
    LibelleTypeCalculAcoustique(7, libelle);
    EXPECT_EQ(libelle, "???");

    CProjet projet(0);
    projet.SetTypeCalculAcoustique(CALCUL_TR);
    projet.GetLibelleTypeCalculSiAcoustique(libelle);
    EXPECT_EQ(libelle, "");
    EXPECT_EQ(projet.GetCouleurTypeCalcul(), 0);
    projet.SetDomaine(DOMAINE_ACOUSTIQUE);
    projet.GetLibelleTypeCalculSiAcoustique(libelle);
    EXPECT_EQ(libelle, Texte("LIB_Tr"));
    EXPECT_EQ(projet.GetCouleurTypeCalcul(), 5);
    projet.SetDomaine(DOMAINE_ECLAIRAGE);
    // The calculation type is still Tr, so the move from 5 to 84 comes from the domain alone.
    EXPECT_EQ(projet.GetCouleurTypeCalcul(), 84);

    // Thresholds come from the calculation parameters, a key the file does not give from the
    // shipped defaults; propagation has none whatever the file says.
    QTemporaryDir dossier;
    ASSERT_TRUE(ChargerParametresTest(dossier.path().toStdString(), "SEUIL_CALCUL_TR=12.5\nSEUIL_CALCUL_PROPAGATION=3\n"));
    EXPECT_EQ(SeuilTypeCalcul(CALCUL_TR), 12.5);
    EXPECT_EQ(SeuilTypeCalcul(CALCUL_DL2), 25.0);
    EXPECT_EQ(SeuilTypeCalcul(CALCUL_D2S), 30.0);
    EXPECT_EQ(SeuilTypeCalcul(CALCUL_PROPAGATION), 0.0);
    EXPECT_EQ(SeuilTypeCalcul(-1), 0.0);

    // A threshold is a fall below its reference.
    ASSERT_TRUE(ChargerParametresTest(dossier.path().toStdString(), "SEUIL_CALCUL_DL2=25\nSEUIL_CALCUL_TR=40\n"));
    // With a reference of 70, DL2 gives 70 - 25 = 45 and Tr gives 70 - 40 = 30, both from the
    // parameters just loaded. D2S and DN are not in that text and fall by the default 30, to 40.
    // Propagation and the unknown type have a threshold of 0, so the level stays 70.
    const struct {
        int type;
        double niveau;
    } seuils[] = {{CALCUL_DL2, 45}, {CALCUL_TR, 30}, {CALCUL_D2S, 40}, {CALCUL_DN, 40},
                  {CALCUL_PROPAGATION, 70}, {-1, 70}};
    for (const auto& s : seuils) {
        SCOPED_TRACE(s.type);
        EXPECT_EQ(NiveauSeuilTypeCalcul(s.type, 70), s.niveau);
    }
    EXPECT_EQ(projet.GetNiveauSeuilCalcul(70), 30);  // the current type, Tr
    // The parameters are a shared instance. Destroying it keeps the thresholds loaded here from
    // reaching the tests that run afterwards.
    CParametres::DetruireInstance();
}

// --- Lists

TEST_F(Projet, NumerosDeReferenceUniquesEtRenumerotesALaSuppression) {
    auto projet = ProjetOuvert(DOMAINE_ECLAIRAGE);
    CProprieteEclairage* proprietes[3] = {ProprieteEclairage(1), ProprieteEclairage(2), ProprieteEclairage(3)};
    for (CProprieteEclairage* p : proprietes) ASSERT_EQ(projet->AjouterProprieteEclairage(std::unique_ptr<CProprieteEclairage>(p)), 1);

    // A second property with a number already taken stays with the caller.
    auto doublon = std::unique_ptr<CProprieteEclairage>(ProprieteEclairage(2));
    // std::move by itself moves nothing. The project takes the pointer over only when it accepts
    // the entity, which is why doublon still owns it after a refusal; a parameter taken by value
    // would have left it null.
    EXPECT_EQ(projet->AjouterProprieteEclairage(std::move(doublon)), -1);
    EXPECT_NE(doublon, nullptr);
    EXPECT_EQ(projet->GetNbProprietesEclairage(), 3);

    // proprietes[0] belongs to the project and goes with this call, so it must not be read again.
    // The following ones move down to keep the numbers dense: 2 becomes 1 and 3 becomes 2.
    EXPECT_EQ(projet->SupprimerProprieteEclairage(0), 1);
    ASSERT_EQ(projet->GetNbProprietesEclairage(), 2);
    EXPECT_EQ(proprietes[1]->GetNumero(), 1);
    EXPECT_EQ(proprietes[2]->GetNumero(), 2);
    // The look-up uses the new numbers: 2 now finds what was number 3, and nothing answers to 3 -
    // 1 = 2 under the old numbering.
    EXPECT_EQ(projet->ChercherProprieteEclairage(1), proprietes[2]);
    EXPECT_EQ(projet->ChercherProprieteEclairage(2), nullptr);
    // Entity numbers are not reference numbers: they stay.
    EXPECT_EQ(proprietes[2]->GetNom(), "pre3");

    EXPECT_EQ(projet->SupprimerProprieteEclairage(2), -1);   // no such position
    EXPECT_EQ(projet->GetNbProprietesEclairage(), 2);
}

// Sources point to their type or photometric volume without owning it, so removing one in use
// would leave them with a dangling pointer. The project refuses instead, and the user has to go
// first.
TEST_F(Projet, UnTypeDeSourceOuUnVolumeUtiliseNeSePerdPas) {
    auto projet = ProjetOuvert();
    CTypeSourceAcoustique* type = TypeSource(1);
    ASSERT_EQ(projet->AjouterTypeSource(std::unique_ptr<CTypeSourceAcoustique>(type)), 1);
    ASSERT_EQ(projet->AjouterTypeSource(std::unique_ptr<CTypeSourceAcoustique>(TypeSource(2))), 1);
    projet->AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(Source(type)));

    EXPECT_TRUE(projet->TypeSourceUtilise(0));
    EXPECT_FALSE(projet->TypeSourceUtilise(1));
    EXPECT_EQ(projet->SupprimerTypeSource(0), -1);
    EXPECT_EQ(projet->GetNbTypesSource(), 2);
    EXPECT_EQ(projet->ChercherTypeSource(1), type);

    auto* volume = new CVolumePhotometrique;
    volume->SetNumero(1);
    ASSERT_EQ(projet->AjouterVolumePhotometrique(std::unique_ptr<CVolumePhotometrique>(volume)), 1);
    auto* lampe = new CSourceEclairageRectangulaire;
    lampe->SetVolumePhotometrique(volume);
    projet->AjouterSourceEclairage(std::unique_ptr<CSourceEclairage>(lampe));
    EXPECT_EQ(projet->SupprimerVolumePhotometrique(0), -1);
    // Removal by address must apply the same rule as removal by position, otherwise it would be a
    // way round the refusal above.
    EXPECT_EQ(projet->SupprimerEntite(volume), -1);
    EXPECT_EQ(projet->GetVolumePhotometrique(0), volume);

    // Once the source is gone, the type goes and the one after it becomes number 1.
    EXPECT_EQ(projet->SupprimerSourceAcoustique(0), 1);
    EXPECT_EQ(projet->SupprimerTypeSource(0), 1);
    ASSERT_EQ(projet->GetNbTypesSource(), 1);
    EXPECT_EQ(projet->GetTypeSource(0)->GetNumero(), 1);
}

TEST_F(Projet, LesAccesParIndiceHorsListeRepondentNul) {
    auto projet = ProjetOuvert();
    projet->AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(Source()));
    EXPECT_NE(projet->GetSourceAcoustique(0), nullptr);
    EXPECT_EQ(projet->GetSourceAcoustique(1), nullptr);
    EXPECT_EQ(projet->GetSourceAcoustique(-1), nullptr);
    EXPECT_EQ(projet->GetCelluleAcoustique(0), nullptr);
    EXPECT_EQ(projet->GetCalculTr(0), nullptr);
    EXPECT_EQ(projet->GetVolumePhotometrique(0), nullptr);
    EXPECT_EQ(projet->GetProprieteAcoustique(3), nullptr);
    // GetCalculDuType reads the list of the current calculation type, so a type is chosen first;
    // its list is empty here.
    projet->SetTypeCalculAcoustique(CALCUL_DN);
    EXPECT_EQ(projet->GetCalculDuType(0), nullptr);
    EXPECT_EQ(projet->GetNbCalculsDuType(), 0);

    // A replacement at no position is refused and leaves the entity with the caller; a removal
    // there only marks the project.
    auto source = std::unique_ptr<CSourceAcoustique>(Source());
    // The list holds one source, so index 1 is just past its end. As with a refused addition, the
    // pointer is taken over only on success.
    EXPECT_EQ(projet->RemplacerSourceAcoustique(1, std::move(source)), -1);
    EXPECT_NE(source, nullptr);
    EXPECT_EQ(projet->AjouterSourceAcoustique(nullptr), -1);
    projet->SetModifie(false);
    // No source stands at index 5, yet the answer is 1 and the flag goes up. This differs from the
    // lists of numbered references, where removing at a missing position answers -1, so the result
    // does not tell a caller that something was removed.
    EXPECT_EQ(projet->SupprimerSourceAcoustique(5), 1);
    EXPECT_EQ(projet->GetNbSourcesAcoustiques(), 1);
    EXPECT_TRUE(projet->EstModifie());
}

// A replacement keeps the position and the entity number, so that the edited entity is still found
// under the name it had.
TEST_F(Projet, LeRemplacantPrendLaPlaceEtLeNumero) {
    auto projet = ProjetOuvert(DOMAINE_ECLAIRAGE);
    projet->AjouterCelluleAcoustique(std::unique_ptr<CCelluleAcoustique>(Cellule(1, 1, 1)));
    projet->AjouterCelluleAcoustique(std::unique_ptr<CCelluleAcoustique>(Cellule(2, 2, 2)));
    projet->AjouterCelluleAcoustique(std::unique_ptr<CCelluleAcoustique>(Cellule(3, 3, 3)));
    CCelluleAcoustique* nouvelle = Cellule(9, 9, 9);
    ASSERT_EQ(projet->RemplacerCelluleAcoustique(1, std::unique_ptr<CCelluleAcoustique>(nouvelle)), 1);
    EXPECT_EQ(projet->GetCelluleAcoustique(1), nouvelle);
    EXPECT_EQ(nouvelle->GetNom(), "cea2");
    EXPECT_EQ(projet->GetNbCellulesAcoustiques(), 3);
    projet->AjouterCelluleAcoustique(std::unique_ptr<CCelluleAcoustique>(Cellule()));
    // The replacement took over number 2 without drawing a new one from the counter, so the next
    // cell is number 4 and not 5.
    EXPECT_EQ(projet->GetCelluleAcoustique(3)->GetNom(), "cea4");

    // A lighting source that changes shape changes kind: it gets a fresh number of its new kind.
    projet->AjouterSourceEclairage(std::make_unique<CSourceEclairageRectangulaire>());
    projet->AjouterSourceEclairage(std::make_unique<CSourceEclairageRectangulaire>());
    auto* rectangulaire = new CSourceEclairageRectangulaire;
    ASSERT_EQ(projet->RemplacerSourceEclairage(1, std::unique_ptr<CSourceEclairage>(rectangulaire)), 1);
    EXPECT_EQ(rectangulaire->GetNom(), "soer2");
    auto* circulaire = new CSourceEclairageCirculaire;
    ASSERT_EQ(projet->RemplacerSourceEclairage(1, std::unique_ptr<CSourceEclairage>(circulaire)), 1);
    // Circular sources have a counter of their own, which has not served yet, hence 1. The
    // position in the list is kept all the same, since both shapes share one list.
    EXPECT_EQ(circulaire->GetNom(), "soec1");
    EXPECT_EQ(projet->GetSourceEclairage(1), circulaire);
}

// SupprimerEntite finds the entity by comparing addresses, whatever its kind. After a removal that
// answers 1, the raw pointer passed in must not be used again.
TEST_F(Projet, SupprimerUneEntiteParSonAdresse) {
    auto projet = ProjetOuvert();
    projet->AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(Source()));
    CCelluleAcoustique* cellule = Cellule();
    projet->AjouterCelluleAcoustique(std::unique_ptr<CCelluleAcoustique>(cellule));
    auto* dn = new CTypeCalculAcoustiqueDN;
    projet->AjouterCalculDN(std::unique_ptr<CTypeCalculAcoustiqueDN>(dn));
    projet->SetEncombrement(std::make_unique<CEncombrementAcoustique>(7));

    EXPECT_EQ(projet->SupprimerEntite(cellule), 1);
    EXPECT_EQ(projet->GetNbCellulesAcoustiques(), 0);
    EXPECT_EQ(projet->SupprimerEntite(dn), 1);
    EXPECT_FALSE(projet->DNDefini());
    // The encumbrance is a single object and not a list member, so its removal shows as a null
    // pointer rather than a lower count.
    EXPECT_EQ(projet->SupprimerEntite(projet->GetEncombrement()), 1);
    EXPECT_EQ(projet->GetEncombrement(), nullptr);

    // What no list holds is not removed.
    EXPECT_EQ(projet->SupprimerEntite(projet->GetBruitDeFond()), -1);
    EXPECT_NE(projet->GetBruitDeFond(), nullptr);
    // Lives on the stack and was never added. Deleting whatever address is passed, without finding
    // it in a list first, would free memory the project does not own.
    CSourceAcoustique etrangere;
    EXPECT_EQ(projet->SupprimerEntite(&etrangere), -1);
    EXPECT_EQ(projet->SupprimerEntite(nullptr), -1);
    EXPECT_EQ(projet->GetNbSourcesAcoustiques(), 1);
    EXPECT_TRUE(projet->PropagationDefinie());
}

// --- Look-up

TEST_F(Projet, ChercherEntiteParTypeEtNumero) {
    auto projet = ProjetOuvert();
    projet->AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(Source()));
    CSourceAcoustique* soa2 = Source();
    projet->AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(soa2));
    auto* dn = new CTypeCalculAcoustiqueDN;
    projet->AjouterCalculDN(std::make_unique<CTypeCalculAcoustiqueDN>());
    // The unnamed DN case added just before takes number 1, so dn is number 2 and stands at index
    // 1. The position is thus told apart from the number.
    projet->AjouterCalculDN(std::unique_ptr<CTypeCalculAcoustiqueDN>(dn));
    projet->SetEncombrement(std::make_unique<CEncombrementAcoustique>(7));
    auto* circulaire = new CSourceEclairageCirculaire;
    projet->AjouterSourceEclairage(std::unique_ptr<CSourceEclairage>(circulaire));
    projet->SetLocalisation(std::make_unique<CLocalisation>());

    struct Cas {
        const char* nom;
        const char* code;
        int numero;
        const CEntite* attendu;
        int indice;   // -7: not written
    };
    // Numbers count from 1 and indices from 0, so source 2 is found at index 1. Objects a project
    // has once, such as the encumbrance or the background noise, answer to any number and leave
    // the index alone. Both shapes of lighting source share a list, but "soer" 1 must not return
    // the circular source that also has number 1.
    const Cas cas[] = {
        {"source 2", "soa", 2, soa2, 1},
        {"cas DN par sti", "sti", 2, dn, 1},
        {"cas DN par dn", "dn", 2, dn, 1},
        {"source absente", "soa", 3, nullptr, -7},
        {"source circulaire", "soec", 1, circulaire, 0},
        {"pas de source rectangulaire 1", "soer", 1, nullptr, -7},
        {"encombrement, tout numero", "ea", 42, projet->GetEncombrement(), -7},
        {"localisation", "loc", 0, projet->GetLocalisation(), -7},
        {"bruit de fond", "bdf", 9, projet->GetBruitDeFond(), -7},
        {"le projet", "pj", 3, projet.get(), -7},
        {"bruit de parole", "bdp", 1, nullptr, -7},
        {"type inconnu", "xyz", 1, nullptr, -7},
        {"type zero", "???", 1, nullptr, -7},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Set again for each row, so an index written by one search cannot pass for the result of
        // the next.
        int indice = -7;
        EXPECT_EQ(projet->ChercherEntite(c.code, c.numero, &indice), c.attendu);
        EXPECT_EQ(indice, c.indice);
    }
}

TEST_F(Projet, ChercherEntiteDessineeSelonDomaineEtType) {
    auto projet = ProjetDessine();
    ASSERT_NE(BaseDessin, nullptr);
    CSourceAcoustique* source = Source();
    CCelluleAcoustique* cellule = Cellule();
    projet->AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(source));
    projet->AjouterCelluleAcoustique(std::unique_ptr<CCelluleAcoustique>(cellule));
    ASSERT_TRUE(Existe(source->GetEntiteDessin()));

    EXPECT_EQ(projet->ChercherEntiteDessinee(source->GetEntiteDessin(), true, true), source);
    EXPECT_EQ(projet->ChercherEntiteDessinee(cellule->GetEntiteDessin(), false, false), cellule);
    // Undrawn entities also hold kCadAucun, so a plain comparison of handles would return the
    // first of them. The search has to refuse this value.
    EXPECT_EQ(projet->ChercherEntiteDessinee(kCadAucun, true, true), nullptr);

    // A lighting project picks lighting sources and cells, never acoustic sources.
    projet->SetDomaine(DOMAINE_ECLAIRAGE);
    EXPECT_EQ(projet->ChercherEntiteDessinee(source->GetEntiteDessin(), true, true), nullptr);
    CCelluleEclairage* surface = CelluleEclairage();
    projet->AjouterCelluleEclairage(std::unique_ptr<CCelluleEclairage>(surface));
    EXPECT_EQ(projet->ChercherEntiteDessinee(surface->GetEntiteDessin(), true, true), surface);
}

// --- Drawing and selection

TEST_F(Projet, LesEntitesSeDessinentEnEntrantDansLeProjetOuvert) {
    auto projet = ProjetDessine();
    ASSERT_NE(BaseDessin, nullptr);

    CSourceAcoustique* source = Source();
    projet->AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(source));
    EXPECT_EQ(Calque(*source), "L_SOURCE");

    // Nothing is drawn while loading, nor what does not take part in the calculation.
    projet->SetEnChargement(true);
    CCelluleAcoustique* chargee = Cellule();
    projet->AjouterCelluleAcoustique(std::unique_ptr<CCelluleAcoustique>(chargee));
    EXPECT_EQ(chargee->GetEntiteDessin(), kCadAucun);
    projet->SetEnChargement(false);
    CSourceEclairage* lampe = new CSourceEclairageCirculaire;
    projet->AjouterSourceEclairage(std::unique_ptr<CSourceEclairage>(lampe));
    // The source is accepted and numbered as usual. It stays undrawn because the project is
    // acoustic, not because it was left out of the lists.
    EXPECT_EQ(lampe->GetNom(), "soec1");
    EXPECT_EQ(lampe->GetEntiteDessin(), kCadAucun);

    // Removal erases the drawing with the entity.
    const CadHandle h = source->GetEntiteDessin();
    // The handle was copied beforehand because the source goes with this call; the database can
    // then be asked about the handle alone.
    projet->SupprimerSourceAcoustique(0);
    EXPECT_FALSE(Existe(h));

    // The temporary project of a group import draws nothing.
    CProjet temporaire(1);
    // Declared after temporaire, so it is destroyed first and puts the open project back before
    // the temporary one disappears.
    const CProjetCourantGarde courant(&temporaire);
    // Now current, acoustic and not loading, like the project that drew its source above. The
    // missing drawing below can only be due to the project being temporary.
    temporaire.SetDomaine(DOMAINE_ACOUSTIQUE);
    CSourceAcoustique* importee = Source();
    temporaire.AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(importee));
    EXPECT_EQ(importee->GetEntiteDessin(), kCadAucun);
}

TEST_F(Projet, DessinerOublierPuisRedessinerDansUneNouvelleBase) {
    auto projet = ProjetDessine();
    ASSERT_NE(BaseDessin, nullptr);
    projet->SetEnChargement(true);   // as the file reader: nothing drawn until the end
    CSourceAcoustique* source = Source();
    CCelluleAcoustique* cellule = Cellule();
    projet->AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(source));
    projet->AjouterCelluleAcoustique(std::unique_ptr<CCelluleAcoustique>(cellule));
    auto* encombrement = new CEncombrementAcoustique(7);
    encombrement->SetLimiteX(0, 10);
    encombrement->SetLimiteY(0, 8);
    // The count comes before the Z limits, so that the limit at index 1 falls within it. The two
    // zones end at 2 and 4.
    encombrement->SetNbZonesZ(2);
    encombrement->SetLimiteZ(0, 2);
    encombrement->SetLimiteZ(1, 4);
    projet->SetEncombrement(std::unique_ptr<CEncombrementAcoustique>(encombrement));
    CCelluleEclairage* surface = CelluleEclairage();
    projet->AjouterCelluleEclairage(std::unique_ptr<CCelluleEclairage>(surface));
    projet->SetEnChargement(false);

    // Draws in one go what loading left undrawn, with the same layers as entities drawn on entry.
    ASSERT_EQ(projet->Dessiner(), 1);
    EXPECT_EQ(Calque(*source), "L_SOURCE");
    EXPECT_EQ(Calque(*cellule), "L_CELLULE");
    EXPECT_TRUE(Existe(encombrement->GetEntiteDessin()));
    EXPECT_EQ(surface->GetEntiteDessin(), kCadAucun);   // the lighting cells belong to domain 2

    projet->OublierDessin();
    EXPECT_EQ(source->GetEntiteDessin(), kCadAucun);
    EXPECT_EQ(cellule->GetEntiteDessin(), kCadAucun);
    EXPECT_EQ(encombrement->GetEntiteDessin(), kCadAucun);

    // The handles were forgotten before the base is replaced. A handle kept from the old database
    // would mean nothing in the new one, or could name another entity there.
    ReinitialiserBaseDessin();
    ASSERT_NE(BaseDessin, nullptr);
    projet->Dessiner();
    EXPECT_EQ(Calque(*source), "L_SOURCE");
    EXPECT_EQ(Calque(*cellule), "L_CELLULE");
    EXPECT_TRUE(Existe(encombrement->GetEntiteDessin()));

    // In a lighting project of artificial light: the lighting cells and sources, not the
    // acoustic model.
    projet->OublierDessin();
    ReinitialiserBaseDessin();
    projet->SetDomaine(DOMAINE_ECLAIRAGE);
    auto* lampe = new CSourceEclairageRectangulaire;
    lampe->SetLargeur(1);
    lampe->SetLongueur(1);
    lampe->SetPosition(1, 1, 2.5);
    projet->AjouterSourceEclairage(std::unique_ptr<CSourceEclairage>(lampe));
    EXPECT_EQ(Calque(*lampe), "L_SOURCE");
    // The lamp was drawn when it entered; this call is needed for the lighting cell, which was
    // added during loading in an acoustic project.
    projet->Dessiner();
    EXPECT_EQ(Calque(*surface), "L_CELLULE");
    // Still null since OublierDessin, which shows that Dessiner passed over the acoustic entities
    // instead of drawing and hiding them.
    EXPECT_EQ(source->GetEntiteDessin(), kCadAucun);
    EXPECT_EQ(encombrement->GetEntiteDessin(), kCadAucun);
}

TEST_F(Projet, SelectionParNomEtDeselectionDeTout) {
    auto projet = ProjetDessine();
    ASSERT_NE(BaseDessin, nullptr);
    CSourceAcoustique* source = Source();
    projet->AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(source));
    projet->AjouterTypeSource(std::unique_ptr<CTypeSourceAcoustique>(TypeSource(1)));

    EXPECT_EQ(projet->SelectionnerEntite("soa", 1, -1), source);
    // Selection moves the drawing to another layer. Deselecting must clear the state and also
    // bring back the layer of the entity's kind, both checked below.
    EXPECT_EQ(Calque(*source), "L_SELECTION");
    EXPECT_NE(projet->SelectionnerEntite("tsa", 1, -1), nullptr);   // found, though not drawable
    EXPECT_EQ(projet->SelectionnerEntite("soa", 2, -1), nullptr);

    EXPECT_EQ(projet->DeselectionnerTout(), 1);
    EXPECT_FALSE(source->EstSelectionne());
    EXPECT_EQ(Calque(*source), "L_SOURCE");
}

TEST_F(Projet, ViderListesLaisseLesEntitesVivantes) {
    auto projet = ProjetDessine();
    ASSERT_NE(BaseDessin, nullptr);
    CSourceAcoustique* source = Source();
    projet->AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(source));
    const CadHandle h = source->GetEntiteDessin();
    ASSERT_TRUE(Existe(h));

    // Empties the lists without deleting what they hold, so the ownership given to the project
    // returns to the test, which has to delete the source itself.
    projet->ViderListes();
    EXPECT_EQ(projet->GetNbSourcesAcoustiques(), 0);
    projet.reset();
    EXPECT_TRUE(Existe(h));   // not deleted: its drawing is still there
    // The entity's destructor erases its drawing, so the database must still be open here.
    delete source;
    EXPECT_FALSE(Existe(h));
}

// --- Regular grid of cells

TEST(ProjetGrille, NeufCellulesEnDesordreFormentUneGrille) {
    CProjet projet(0);
    // Paired by index with zs, these give each of the 9 nodes of y in {0, 1, 2} and z in {0, 0.5,
    // 1} exactly once, in no useful order.
    const double ys[] = {2, 0, 1, 1, 0, 2, 0, 2, 1};
    const double zs[] = {0.5, 1, 0, 1, 0, 1, 0.5, 0, 0.5};
    std::vector<std::unique_ptr<CCelluleAcoustique>> possedees;
    // A separate list of plain pointers, because the analysis reorders it; ownership stays in
    // possedees, whose order does not matter.
    std::vector<CCelluleAcoustique*> cellules;
    for (int i = 0; i < 9; ++i) {
        possedees.push_back(std::make_unique<CCelluleAcoustique>());
        possedees.back()->SetCentre(0, ys[i], zs[i]);
        cellules.push_back(possedees.back().get());
    }

    // Started at -1, which is no expected result, so that each output has to be written by the
    // call.
    double u0 = -1, v0 = -1, du = -1, dv = -1, fixe = -1;
    int nu = -1, nv = -1;
    ASSERT_EQ(projet.AnalyserGrilleCellules(cellules, 0, u0, v0, du, dv, nu, nv, fixe), 1);
    EXPECT_EQ(fixe, 0);
    EXPECT_EQ(u0, 0);
    EXPECT_EQ(du, 1);
    EXPECT_EQ(nu, 3);
    EXPECT_EQ(v0, 0);
    EXPECT_EQ(dv, 0.5);
    EXPECT_EQ(nv, 3);
    // On success the list comes back sorted by y, then z, so node (iu, iv) stands at iu * nv + iv.
    // For i = 5 the integer division gives y = 1 and the remainder 2 gives z = 1.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(cellules[i]->GetY(), i / 3) << i;
        EXPECT_EQ(cellules[i]->GetZ(), (i % 3) * 0.5) << i;
    }

    // One cell off its node: no grid, and the list keeps its order.
    cellules[4]->SetCentre(0, 1, 0.6);
    // The list was left sorted by the first call. Reversing it makes a sort that is not undone on
    // refusal visible, which it would not be on a list already in order.
    std::reverse(cellules.begin(), cellules.end());
    const std::vector<CCelluleAcoustique*> avant = cellules;
    EXPECT_EQ(projet.AnalyserGrilleCellules(cellules, 0, u0, v0, du, dv, nu, nv, fixe), -1);
    EXPECT_EQ(cellules, avant);

    // A single cell has no neighbour to derive a step from, so it is refused as a grid.
    std::vector<CCelluleAcoustique*> seule = {cellules[0]};
    EXPECT_EQ(projet.AnalyserGrilleCellules(seule, 0, u0, v0, du, dv, nu, nv, fixe), -1);
}

}  // namespace
