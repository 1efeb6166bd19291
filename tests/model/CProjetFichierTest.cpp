// The project file: a project saved, loaded into another and saved again gives the same bytes;
// entities are renumbered 1, 2, 3 ... per kind after a load; damaged files are refused with the
// line that is wrong while the open project stays as it was; a failed save keeps the old file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/CLangue.h"
#include "core/DessinCAO.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/acoustique/CEncombrementAcoustique.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/groupes/CGroupeProfileCercle.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/eclairage/CLocalisation.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/eclairage/CSourceEclairage.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/eclairage/CVolumePhotometrique.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "support/FichiersTest.h"
#include "support/ServicesTest.h"
#include "support/ModeleTest.h"
#include "support/ProjetEssai.h"

namespace {

std::string Fixture(const char* nom) { return std::string(HALVANE_FIXTURES) + "/projets/" + nom; }
std::string FixtureFuzz(const char* nom) { return std::string(HALVANE_FIXTURES) + "/fuzz/projet/" + nom; }
std::string FixtureAllerRetour(const char* nom) {
    return std::string(HALVANE_FIXTURES) + "/fuzz/projet_aller_retour/" + nom;
}

class ProjetFichier : public EtatPropreTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Dossier.isValid());
    }

    std::string Chemin(const std::string& nom) const { return m_Dossier.path().toStdString() + "/" + nom; }

    // The open project, current, acoustic in octave bands, with one entity of most kinds: a
    // 10 x 5 x 4 box, properties and a source type, a photometric volume, a location, a fitting
    // grid, a screen carrying a circle profile, a volume with a surface on a face, a source, a
    // cell, a decay zone, one case of each of Tr, D2S and DN, lighting sources and a lighting
    // cell, and a dissociable group of the source and the volume.
    std::unique_ptr<CProjet> ProjetComplet() {
        auto projet = ProjetEssai().Octaves().Eclairage(ECLAIRAGE_ARTIFICIEL).Boite().Construire();
        m_Courant.emplace(projet.get());
        projet->SetTitre("Atelier");
        projet->SetAbsorptionAtmospherique(2, 0.25);
        projet->SetNbReflexions(CALCUL_TR, 12);
        projet->SetDiffraction(CALCUL_DN, false);
        projet->SetTypeLocal(LOCAL_DIFFUS);

        auto* pra = new CProprieteAcoustique;
        pra->SetNumero(1);
        pra->SetLibelle("Beton");
        pra->SetAbsorption(3, 0.02);
        EXPECT_EQ(projet->AjouterProprieteAcoustique(std::unique_ptr<CProprieteAcoustique>(pra)), 1);
        auto* pre = new CProprieteEclairage;
        pre->SetNumero(1);
        pre->SetLibelle("Blanc");
        pre->SetNX(2);
        pre->SetNY(3);
        pre->SetReflexion(0.7);
        EXPECT_EQ(projet->AjouterProprieteEclairage(std::unique_ptr<CProprieteEclairage>(pre)), 1);
        auto* tsa = new CTypeSourceAcoustique;
        tsa->SetNumero(1);
        tsa->SetLibelle("Compresseur");
        tsa->SetNiveau(0, 85);
        EXPECT_EQ(projet->AjouterTypeSource(std::unique_ptr<CTypeSourceAcoustique>(tsa)), 1);
        auto* vp = new CVolumePhotometrique;
        vp->SetNumero(1);
        vp->SetNomVolume("Reglette");
        EXPECT_EQ(projet->AjouterVolumePhotometrique(std::unique_ptr<CVolumePhotometrique>(vp)), 1);
        auto* loc = new CLocalisation;
        loc->SetVille("Lyon");
        loc->SetLatitude(45.76);
        projet->SetLocalisation(std::unique_ptr<CLocalisation>(loc));

        auto* ea = new CEncombrementAcoustique(kNbBandesOctave);
        ea->SetLimiteX(0, 10);
        ea->SetLimiteY(0, 5);
        ea->SetLimiteZ(0, 4);
        projet->SetEncombrement(std::unique_ptr<CEncombrementAcoustique>(ea));

        auto* ecran = new CPlanEcranRectangulaire({5, 1, 0}, {5, 3, 0}, {5, 1, 2});
        ecran->SetProprieteAcoustique(pra, 0);
        EXPECT_EQ(projet->AjouterEcran(std::unique_ptr<CPlanEcran>(ecran)), 1);
        auto* volume = new CGroupeVolume;
        volume->SetDimensions(1, 1, 1);
        volume->SetOrigine({2, 2, 0});
        EXPECT_EQ(volume->ConstruireFaces(), 1);
        EXPECT_EQ(projet->AjouterGroupe(std::unique_ptr<CGroupe>(volume)), 1);
        EXPECT_EQ(projet->AjouterSurface(std::unique_ptr<CPlanSurface>(SurfaceRectangulaireSur(volume->Face(FACE_VOLUME_DROITE), 0.25, 0.25, 0.5, 0.5))), 1);
        auto* profile = new CGroupeProfileCercle;
        profile->SetPlanSupport(ecran);
        profile->SetDirectionX({0, 1, 0});
        profile->SetDirectionY({0, 0, 1});
        profile->SetOrigine({5, 1, 0});
        profile->SetCentre(1, 1);
        profile->SetRayon(0.5);
        profile->SetNombreFacettes(4);
        profile->SetHauteur(0.3);
        profile->SetOrientationRepere(1);
        profile->ConstruireFacettes();
        EXPECT_EQ(projet->AjouterGroupe(std::unique_ptr<CGroupe>(profile)), 1);

        auto* source = new CSourceAcoustique;
        source->SetLibelle("S1");
        source->SetPosition(2, 3, 1.5);
        source->SetNbRayons(1000);
        source->SetTypeSource(tsa);
        EXPECT_EQ(projet->AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(source)), 1);
        auto* cellule = new CCelluleAcoustique;
        cellule->SetCentre({4, 4, 1.2});
        EXPECT_EQ(projet->AjouterCelluleAcoustique(std::unique_ptr<CCelluleAcoustique>(cellule)), 1);
        auto* zone = new CZoneDeDecroissance;
        zone->SetPosition(3, 2, 1);
        zone->SetDirections(true, false, false, false);
        zone->GenererCellules();
        EXPECT_EQ(projet->AjouterZoneDeDecroissance(std::unique_ptr<CZoneDeDecroissance>(zone)), 1);
        auto* tr = new CTypeCalculAcoustiqueTr;
        tr->SetPosition(1, 1, 1);
        EXPECT_EQ(projet->AjouterCalculTr(std::unique_ptr<CTypeCalculAcoustiqueTr>(tr)), 1);
        auto* d2s = new CTypeCalculAcoustiqueD2S;
        d2s->SetPosition(1, 2, 1.2);
        CCellulesAcoustiques cellules;
        cellules.push_back(std::make_unique<CCelluleAcoustique>());
        cellules.back()->SetCentre({3, 2, 1.2});
        d2s->SetCellules(std::move(cellules));
        EXPECT_EQ(projet->AjouterCalculD2S(std::unique_ptr<CTypeCalculAcoustiqueD2S>(d2s)), 1);
        EXPECT_EQ(projet->AjouterCalculDN(std::make_unique<CTypeCalculAcoustiqueDN>()), 1);

        auto* soec = new CSourceEclairageCirculaire;
        soec->SetPosition(5, 2.5, 3.9);
        soec->SetRayon(0.3);
        soec->SetVolumePhotometrique(vp);
        EXPECT_EQ(projet->AjouterSourceEclairage(std::unique_ptr<CSourceEclairage>(soec)), 1);
        auto* soer = new CSourceEclairageRectangulaire;
        soer->SetPosition(2, 2.5, 3.9);
        soer->SetIoCos(true);
        soer->SetLargeur(0.2);
        soer->SetLongueur(1.2);
        EXPECT_EQ(projet->AjouterSourceEclairage(std::unique_ptr<CSourceEclairage>(soer)), 1);
        auto* cee = new CCelluleEclairage;
        cee->SetPoint2(10, 0, 0);
        cee->SetPoint3(0, 5, 0);
        cee->SetNbX(10);
        cee->SetNbY(5);
        EXPECT_EQ(projet->AjouterCelluleEclairage(std::unique_ptr<CCelluleEclairage>(cee)), 1);

        auto* groupe = new CGroupeDissociable;
        groupe->SetNomGroupe("Machine");
        groupe->AjouterEntite(source);
        groupe->AjouterEntite(volume);
        EXPECT_EQ(projet->AjouterGroupeDissociable(std::unique_ptr<CGroupeDissociable>(groupe)), 1);
        return projet;
    }

    QTemporaryDir m_Dossier;
    // Keeps the complete project current. The project is the test's and may go first: the guard
    // only puts the previous pointer back.
    std::optional<CProjetCourantGarde> m_Courant;
};

// The project's header: every field up to the room type, then reflections, transmission and
// diffraction of the types 1 to 4, with `modifier` applied to the list of fields first.
std::string EnTete(const std::function<void(std::vector<std::string>&)>& modifier = nullptr) {
    std::vector<std::string> champs = {"pj1", "Essai", " ", "1", "1", "0", "7"};
    champs.insert(champs.end(), 7, "-9999.000000");
    for (const char* c : {"0", "0", "0", "0", "1700000000", "0", "1", "0", "1", "1"}) champs.push_back(c);
    champs.insert(champs.end(), 5, "1700000000");
    champs.push_back("0");
    for (int type = 1; type < kNbTypesCalcul; ++type)
        for (const char* c : {"0", "1", "1"}) champs.push_back(c);
    if (modifier) modifier(champs);
    std::string texte;
    for (const std::string& champ : champs) texte += champ + "\t";
    return texte + "\n";
}

TEST_F(ProjetFichier, SauveChargeEtResauveALOctetPres) {
    auto original = ProjetComplet();
    const std::string premier = Chemin("premier.hvn");
    ASSERT_EQ(original->Sauver(premier), 1);
    EXPECT_FALSE(original->EstModifie());

    std::unique_ptr<CProjet> relu;
    std::string erreur;
    int ligne = -1;
    ASSERT_EQ(CProjet::ChargerNouveau(premier, relu, erreur, ligne), 1) << erreur;
    ASSERT_TRUE(relu);
    EXPECT_EQ(ligne, 0);
    EXPECT_TRUE(erreur.empty());
    EXPECT_FALSE(relu->EstModifie());
    EXPECT_FALSE(relu->EstEnChargement());
    // The caller makes the loaded project current.
    const CProjetCourantGarde courant(relu.get());
    const std::string second = Chemin("second.hvn");
    ASSERT_EQ(relu->Sauver(second), 1);
    EXPECT_EQ(LireFichierTest(second), LireFichierTest(premier));
    // Nothing but the two projects is left in the folder: no temporary file.
    EXPECT_EQ(QDir(m_Dossier.path()).entryList(QDir::Files).size(), 2);

    // Settings and time stamps come back as they were saved: loading stamped no time.
    EXPECT_EQ(relu->GetDateModeleAcoustique(), original->GetDateModeleAcoustique());
    EXPECT_EQ(relu->GetDateTypeCalcul(CALCUL_TR), original->GetDateTypeCalcul(CALCUL_TR));
    EXPECT_EQ(relu->GetNbReflexions(CALCUL_TR), 12);
    EXPECT_FALSE(relu->GetDiffraction(CALCUL_DN));
    EXPECT_EQ(relu->GetTypeLocal(), LOCAL_DIFFUS);
    EXPECT_EQ(relu->GetTitre(), "Atelier");
    EXPECT_EQ(relu->GetSousTitre(), " ");   // an empty subtitle is stored as one blank

    // Links were made to the loaded entities, not to the original's.
    ASSERT_EQ(relu->GetNbSourcesAcoustiques(), 1);
    EXPECT_EQ(relu->GetSourceAcoustique(0)->GetTypeSource(), relu->GetTypeSource(0));
    ASSERT_EQ(relu->GetNbGroupes(), 2);
    auto* volume = dynamic_cast<CGroupeVolume*>(relu->GetGroupe(0));
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(relu->GetSurface(0)->GetPlanSupport(), volume->Face(FACE_VOLUME_DROITE));
    EXPECT_EQ(relu->GetSourceEclairage(0)->GetVolumePhotometrique(), relu->GetVolumePhotometrique(0));
    ASSERT_EQ(relu->GetNbGroupesDissociables(), 1);
    EXPECT_TRUE(relu->GetGroupeDissociable(0)->DependDe(volume, nullptr));
}

// Numbers a file holds with gaps close up on loading, counters follow, and the faces of a
// volume take their names from its new number.
TEST_F(ProjetFichier, ApresChargementLesNumerosRepartentDeUnParType) {
    const std::string chemin = Chemin("trous.hvn");
    {
        auto projet = std::make_unique<CProjet>(0);
        const CProjetCourantGarde courant(projet.get());
        std::vector<CPlanEcranRectangulaire*> ecrans;
        for (int numero : {5, 9, 12}) {
            ecrans.push_back(new CPlanEcranRectangulaire({5, 1, 0}, {5, 3, 0}, {5, 1, 2}));
            ASSERT_EQ(projet->AjouterEcran(std::unique_ptr<CPlanEcran>(ecrans.back())), 1);
            ecrans.back()->SetNumeroEntite(numero);
        }
        auto* volume = new CGroupeVolume;
        volume->SetDimensions(1, 1, 1);
        ASSERT_EQ(volume->ConstruireFaces(), 1);
        ASSERT_EQ(projet->AjouterGroupe(std::unique_ptr<CGroupe>(volume)), 1);
        volume->SetNumeroEntite(7);
        volume->NumeroterFaces();
        ASSERT_EQ(projet->AjouterSurface(std::unique_ptr<CPlanSurface>(SurfaceRectangulaireSur(volume->Face(FACE_VOLUME_DROITE), 0.25, 0.25, 0.5, 0.5))), 1);
        // Written as they stand (a save would close the gaps first), as a file of another
        // origin may hold them.
        FILE* fichier = std::fopen(chemin.c_str(), "wb");
        ASSERT_NE(fichier, nullptr);
        EXPECT_EQ(projet->Ecrire(fichier), 1);
        std::fclose(fichier);
        ASSERT_NE(LireFichierTest(chemin).find("plsr1\tpl72\t"), std::string::npos);
    }

    std::unique_ptr<CProjet> relu;
    std::string erreur;
    int ligne = 0;
    ASSERT_EQ(CProjet::ChargerNouveau(chemin, relu, erreur, ligne), 1) << erreur;
    const CProjetCourantGarde courant(relu.get());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(relu->GetEcran(i)->GetNumeroEntite(), i + 1);
    EXPECT_EQ(CompteurEntites(0, TYPE_PLAN_ECRAN_RECTANGULAIRE), 3);
    EXPECT_EQ(relu->GetGroupe(0)->GetNom(), "grv1");
    EXPECT_EQ(relu->GetSurface(0)->GetPlanSupport()->GetNom(), "pl12");
    auto* suivant = new CPlanEcranRectangulaire({5, 1, 0}, {5, 3, 0}, {5, 1, 2});
    ASSERT_EQ(relu->AjouterEcran(std::unique_ptr<CPlanEcran>(suivant)), 1);
    EXPECT_EQ(suivant->GetNumeroEntite(), 4);
}

TEST_F(ProjetFichier, FichierEcritSousWindowsSOuvre) {
    std::string sauvegardes[2];
    const char* fixtures[2] = {"minimal.hvn", "minimal_crlf.hvn"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(fixtures[i]);
        std::unique_ptr<CProjet> projet;
        std::string erreur;
        int ligne = 0;
        ASSERT_EQ(CProjet::ChargerNouveau(Fixture(fixtures[i]), projet, erreur, ligne), 1) << erreur;
        const CProjetCourantGarde courant(projet.get());
        ASSERT_EQ(projet->GetNbEcrans(), 1);
        EXPECT_EQ(projet->GetEcran(0)->GetProprieteAcoustique(0), projet->GetProprieteAcoustique(0));
        EXPECT_EQ(projet->GetTitre(), "Essai");
        const std::string chemin = Chemin(std::string("relu_") + fixtures[i]);
        ASSERT_EQ(projet->Sauver(chemin), 1);
        sauvegardes[i] = LireFichierTest(chemin);
    }
    EXPECT_EQ(sauvegardes[1], sauvegardes[0]);
}

// A damaged file is refused with the line at fault, and the project that was open keeps its
// contents, its counters, the receiver sizes and its place as the current project.
TEST_F(ProjetFichier, FichierEndommageRefuseSansToucherAuProjetOuvert) {
    auto ouvert = ProjetComplet();
    CCelluleAcoustique::SetDiametre(CALCUL_PROPAGATION, 0.75);
    const std::string avant = Chemin("avant.hvn");
    ASSERT_EQ(ouvert->Sauver(avant), 1);
    // Marked modified without stamping the model's date with the time of day, which a second
    // passing between the two saves would tell apart.
    ouvert->SetEnChargement(true);
    ouvert->SetModifie(true);
    ouvert->SetEnChargement(false);
    int compteurs[kNbTypesEntites];
    for (int type = 0; type < kNbTypesEntites; ++type)
        compteurs[type] = CompteurEntites(0, static_cast<TypeEntite>(type));

    const struct {
        std::string fichier;
        int ligne;   // 0: the file cannot be opened
    } cas[] = {
        {Fixture("tronque.hvn"), 3},            // the last record stops in its middle
        {Fixture("entete_invalide.hvn"), 1},    // domain 7
        {Fixture("compte_invalide.hvn"), 3},    // a fitting grid of 1000 zones
        {Fixture("absent.hvn"), 0},
        // A photometric intensity of 1e300: a float cannot hold it, and its save did not open.
        {FixtureFuzz("intensite_1e300.hvn"), 2},
        // A volume numbered 2147483647: its faces, numbered N x 10 + i + 1, cannot be.
        {FixtureFuzz("numero_volume_trop_grand.hvn"), 19},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.fichier);
        std::unique_ptr<CProjet> nouveau;
        std::string erreur;
        int ligne = -1;
        EXPECT_EQ(CProjet::ChargerNouveau(c.fichier, nouveau, erreur, ligne), -1);
        EXPECT_EQ(ligne, c.ligne);
        EXPECT_FALSE(erreur.empty());
        EXPECT_EQ(nouveau, nullptr);
        EXPECT_EQ(ProjetCourant, ouvert.get());
        for (int type = 0; type < kNbTypesEntites; ++type)
            EXPECT_EQ(CompteurEntites(0, static_cast<TypeEntite>(type)), compteurs[type]) << "kind " << type;
        EXPECT_EQ(CCelluleAcoustique::GetDiametre(CALCUL_PROPAGATION), 0.75);
    }
    EXPECT_TRUE(ouvert->EstModifie());
    const std::string apres = Chemin("apres.hvn");
    ASSERT_EQ(ouvert->Sauver(apres), 1);
    EXPECT_EQ(LireFichierTest(apres), LireFichierTest(avant));
}

TEST_F(ProjetFichier, EnTeteHorsLimitesRefuseEnNommantLaLigne) {
    const struct {
        const char* nom;
        std::vector<std::pair<int, std::string>> champs;   // index (0 the name) and value replaced
    } cas[] = {
        {"not a project", {{0, "soa1"}}},
        {"analysis", {{4, "3"}}},
        {"calculation type", {{5, "5"}}},
        {"octave bands but 8", {{6, "8"}}},
        {"no case", {{4, "2"}, {6, "0"}}},
        {"101 cases", {{4, "2"}, {6, "101"}}},
        {"time stamp below 0", {{18, "-1"}}},
        {"room type", {{29, "3"}}},
        {"reflections past what the engine takes", {{14, "100001"}}},
        {"negative reflections of a type", {{30, "-1"}}},
        {"negative diffracting frequency", {{21, "-1"}}},
        {"a field too many", {{40, "0\t1"}}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string chemin = Chemin("entete.hvn");
        ASSERT_TRUE(EcrireFichierTest(chemin, EnTete([&](std::vector<std::string>& champs) {
                                          for (const auto& [indice, valeur] : c.champs) champs[indice] = valeur;
                                      })));
        CProjet projet(0);
        EXPECT_EQ(projet.Charger(chemin), -1);
        EXPECT_EQ(projet.GetLigneErreurLecture(), 1);
        EXPECT_FALSE(projet.GetErreurLecture().empty());
    }
}

// Files written before the lighting kind was added end their header after the lighting time.
TEST_F(ProjetFichier, EnTeteAncienPrendLesValeursParDefaut) {
    const std::string texte = EnTete([](auto& champs) {
        champs[3] = "2";                 // lighting
        champs[18] = "123";              // acoustic model time
        champs.resize(20);               // up to the lighting model time
    });
    ASSERT_TRUE(EcrireFichierTest(Chemin("ancien.hvn"), texte));
    CProjet projet(0);
    ASSERT_EQ(projet.Charger(Chemin("ancien.hvn")), 1) << projet.GetErreurLecture();
    EXPECT_EQ(projet.GetTypeEclairage(), ECLAIRAGE_ARTIFICIEL);
    EXPECT_EQ(projet.GetFrequenceDiffractante(), 0);
    EXPECT_EQ(projet.GetTypeLocal(), LOCAL_NON_CHOISI);
    for (int type = 0; type < kNbTypesCalcul; ++type) {
        const auto t = static_cast<TypeCalcul>(type);
        EXPECT_TRUE(projet.GetTransmission(t));
        EXPECT_TRUE(projet.GetDiffraction(t));
        EXPECT_EQ(projet.GetDateTypeCalcul(t), 123u);
        if (type > 0) {
            EXPECT_EQ(projet.GetNbReflexions(t), 0);
        }
    }
}

// What each kind of record becomes: windows stay windows, "sti" becomes a DN case, speech
// noises are passed over; kinds no project holds, and a skylight whose room plane the project
// does not hold, are refused.
TEST_F(ProjetFichier, ChaqueEspeceDEnregistrementSuitSaRegle) {
    const std::string fenetre =
        "plsrf3\t \t0.000000\t0.000000\t0.000000\t1.000000\t0.000000\t0.000000\t0.000000\t1.000000\t0.000000\t1\t"
        "0.500000\t0.500000\t1.000000\t1.000000\t2\t2\t0\t0\t0.000000\t\n";
    const struct {
        const char* nom;
        std::string enregistrement;
        int resultat;
        const char* attendu;   // in the file saved after loading; null: not looked at
    } cas[] = {
        {"window", fenetre, 1, "plsrf1\t \t"},
        {"sti", "sti4\t \t0.000000\t0.000000\t0.000000\t0\t0.200000\t0\t\n", 1, "dn1\t \t"},
        {"speech noise", "bdp2\tVoix\t50.000000\t\n", 1, nullptr},
        {"skylight on an unknown plane", "grpdlc1\tplus\trien\tde\tconnu\t\n", -1, nullptr},
        {"unknown kind", "xyz1\t0\t\n", -1, nullptr},
        {"second header", EnTete(), -1, nullptr},
        {"volume face", "pl11\t0\t\n", -1, nullptr},
        {"lighting source base", "soe1\t0\t\n", -1, nullptr},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_TRUE(EcrireFichierTest(Chemin("especes.hvn"), EnTete() + "\n" + c.enregistrement));
        CProjet projet(0);
        ASSERT_EQ(projet.Charger(Chemin("especes.hvn")), c.resultat) << projet.GetErreurLecture();
        // The blank line between header and record counts.
        if (c.resultat != 1) {
            EXPECT_EQ(projet.GetLigneErreurLecture(), 3);
        }
        if (!c.attendu) continue;
        const CProjetCourantGarde courant(&projet);
        ASSERT_EQ(projet.Sauver(Chemin("especes_relu.hvn")), 1);
        EXPECT_NE(LireFichierTest(Chemin("especes_relu.hvn")).find(std::string("\n") + c.attendu), std::string::npos);
    }
}

// A byte 0 in a text used to be kept on reading and cut by the writer: a lone one left an empty
// field and the saved file no longer opened. Control characters now read as blanks, the way the
// writers write them, and the save loads again to the byte.
TEST_F(ProjetFichier, CaractereDeCommandeDansUnTexteLuCommeUnBlanc) {
    const struct {
        const char* fichier;
        std::function<std::string(CProjet&)> texte;
        const char* attendu;
    } cas[] = {
        {"soustitre_octet_nul.hvn", [](CProjet& p) { return p.GetSousTitre(); }, " "},
        {"libelle_octet_nul.hvn", [](CProjet& p) { return p.GetProprieteAcoustique(0)->GetLibelle(); }, "Be ton"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.fichier);
        std::unique_ptr<CProjet> projet;
        std::string erreur;
        int ligne = 0;
        ASSERT_EQ(CProjet::ChargerNouveau(FixtureFuzz(c.fichier), projet, erreur, ligne), 1) << erreur;
        const CProjetCourantGarde courant(projet.get());
        EXPECT_EQ(c.texte(*projet), c.attendu);

        const std::string premier = Chemin("premier.hvn"), second = Chemin("second.hvn");
        ASSERT_EQ(projet->Sauver(premier), 1);
        std::unique_ptr<CProjet> relu;
        ASSERT_EQ(CProjet::ChargerNouveau(premier, relu, erreur, ligne), 1) << erreur;
        const CProjetCourantGarde courantRelu(relu.get());
        EXPECT_EQ(c.texte(*relu), c.attendu);
        ASSERT_EQ(relu->Sauver(second), 1);
        EXPECT_EQ(LireFichierTest(second), LireFichierTest(premier));
    }

    // A text set in memory with control characters is saved with blanks and loads again.
    auto projet = ProjetComplet();
    projet->SetSousTitre(std::string("a\0b\x01", 4));
    projet->GetProprieteAcoustique(0)->SetLibelle(std::string(1, '\0'));
    ASSERT_EQ(projet->Sauver(Chemin("commandes.hvn")), 1);
    std::unique_ptr<CProjet> relu;
    std::string erreur;
    int ligne = 0;
    ASSERT_EQ(CProjet::ChargerNouveau(Chemin("commandes.hvn"), relu, erreur, ligne), 1) << erreur;
    const CProjetCourantGarde courant(relu.get());
    EXPECT_EQ(relu->GetSousTitre(), "a b ");
    EXPECT_EQ(relu->GetProprieteAcoustique(0)->GetLibelle(), " ");
}

// Records whose values no save could hold, or whose counts would overflow or ask for more memory
// than there is, are refused with their line; the program goes on.
TEST_F(ProjetFichier, ValeursHorsDeCeQueLeFormatTientRefusees) {
    for (const char* fichier : {"diametre_1e-7.hvn", "diametre_1e200.hvn", "encombrement_2p21.hvn"}) {
        SCOPED_TRACE(fichier);
        CProjet projet(0);
        EXPECT_EQ(projet.Charger(FixtureFuzz(fichier)), -1);
        EXPECT_EQ(projet.GetLigneErreurLecture(), 2);
        EXPECT_FALSE(projet.GetErreurLecture().empty());
    }
}

// A building record after a skylight replaced the first building: what stood on its room planes
// was dropped, the skylight was left on a deleted plane and saving read freed memory. A second
// building is refused with its line.
TEST_F(ProjetFichier, SecondBatimentRefuseAvecSaLigne) {
    CProjet projet(0);
    EXPECT_EQ(projet.Charger(FixtureAllerRetour("second_batiment_apres_puits.hvn")), -1);
    EXPECT_EQ(projet.GetLigneErreurLecture(), 9);
    EXPECT_EQ(projet.GetErreurLecture(), Texte("ERR_PROJET_BATIMENT", 9, std::string("bac1")));
    EXPECT_EQ(projet.GetErreurLecture().rfind("Ligne 9 : bac1 ", 0), 0u);
}

// A skylight's frame was normalised as read: a zero, slanted or overflowing direction became
// another one (0 0 0 for a component of 1e200), so that each save wrote a different file. The
// writer gives unit, perpendicular directions to six decimals; anything else is refused.
TEST_F(ProjetFichier, RepereDePuitsNonOrthonormeRefuse) {
    // Line 8 of the file is the chimney skylight: its X direction, then its Y direction, are
    // fields 5 to 10 (0 the name).
    const std::vector<std::string> lignes = [] {
        std::vector<std::string> l;
        std::istringstream flux(LireFichierTest(FixtureAllerRetour("second_batiment_apres_puits.hvn")));
        for (std::string ligne; std::getline(flux, ligne);) l.push_back(ligne);
        return l;
    }();
    ASSERT_EQ(lignes.size(), 9u);
    ASSERT_EQ(lignes[7].substr(0, 8), "grpdlc1\t");
    const auto avecRepere = [&](const std::vector<std::string>& repere) {
        std::vector<std::string> champs;
        std::istringstream flux(lignes[7]);
        for (std::string champ; std::getline(flux, champ, '\t');) champs.push_back(champ);
        std::copy(repere.begin(), repere.end(), champs.begin() + 5);
        std::string texte;
        for (int i = 0; i < 7; ++i) texte += lignes[i] + "\n";
        for (const std::string& champ : champs) texte += champ + "\t";
        return texte + "\n";
    };
    const struct {
        const char* nom;
        std::vector<std::string> repere;   // X then Y direction
        int resultat;
    } cas[] = {
        {"as written", {"1.000000", "0.000000", "0.000000", "0.000000", "-1.000000", "0.000000"}, 1},
        {"turned, rounded to six decimals",
         {"0.707107", "0.707107", "0.000000", "0.707107", "-0.707107", "0.000000"}, 1},
        {"a component of 1e200", {"1e200", "0.000000", "0.000000", "0.000000", "-1.000000", "0.000000"}, -1},
        {"zero X", {"0.000000", "0.000000", "0.000000", "0.000000", "-1.000000", "0.000000"}, -1},
        {"parallel", {"1.000000", "0.000000", "0.000000", "1.000000", "0.000000", "0.000000"}, -1},
        {"slanted by a thousandth", {"1.000000", "0.000000", "0.000000", "0.001000", "-1.000000", "0.000000"}, -1},
        {"twice unit length", {"2.000000", "0.000000", "0.000000", "0.000000", "-1.000000", "0.000000"}, -1},
        {"not a number", {"1.000000", "0.000000", "0.000000", "0.000000", "nan", "0.000000"}, -1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::string chemin = Chemin("repere.hvn");
        ASSERT_TRUE(EcrireFichierTest(chemin, avecRepere(c.repere)));
        std::unique_ptr<CProjet> projet;
        std::string erreur;
        int ligne = 0;
        ASSERT_EQ(CProjet::ChargerNouveau(chemin, projet, erreur, ligne), c.resultat) << erreur;
        if (c.resultat != 1) {
            EXPECT_EQ(ligne, 8);
            EXPECT_EQ(erreur, Texte("ERR_PROJET_ENREGISTREMENT", 8, std::string("grpdlc1")));
            continue;
        }
        // What is taken comes back to the byte.
        const CProjetCourantGarde courant(projet.get());
        ASSERT_EQ(projet->Sauver(Chemin("repere_relu.hvn")), 1);
        const std::string lu = LireFichierTest(chemin), relu = LireFichierTest(Chemin("repere_relu.hvn"));
        const auto puits = [](const std::string& texte) {
            const std::size_t debut = texte.find("\ngrpdlc1\t");
            return debut == std::string::npos ? std::string() : texte.substr(debut, texte.find('\n', debut + 1) - debut);
        };
        EXPECT_EQ(puits(relu), puits(lu));
        EXPECT_FALSE(puits(lu).empty());
    }
    // The fuzzing input that showed it.
    CProjet projet(0);
    EXPECT_EQ(projet.Charger(FixtureAllerRetour("puits_direction_1e200.hvn")), -1);
    EXPECT_EQ(projet.GetLigneErreurLecture(), 8);
}

// Sizes that "%lf" writes as 0 were taken, and the save then did not open again (a floor area
// came back computed, so that the second save differed); a chimney skylight off its roof plane,
// or with its frame out of it, was taken as it stood. Each is refused with its line. The same
// record with a value the file keeps (a floor area of 0: not computed yet), or off by what six
// decimals round away, is taken and saved back to the byte.
TEST_F(ProjetFichier, CeQueLeFichierNeGarderaitPasRefuseAvecSaLigne) {
    const struct {
        const char* fichier;
        int ligne;
        const char* nom;
        const char* refuse;   // the fields as the fixture holds them
        const char* garde;    // in their place, taken
    } cas[] = {
        {"volume_hauteur_1e-7.hvn", 9, "grv1", "\t1e-7\t", "\t0.000001\t"},
        {"volume_largeur_1e-7.hvn", 9, "grv1", "\t0.0000004\t", "\t0.000001\t"},
        {"batiment_cubique_1e-7.hvn", 8, "bac1", "\t1e-7\t", "\t0.000001\t"},
        {"casquette_1e-7.hvn", 9, "plsrf2", "\t1e-7\t", "\t0.000001\t"},
        {"surface_au_sol_1e-7.hvn", 8, "bac1", "\t1e-7\t", "\t0.000001\t"},
        {"surface_au_sol_contour_1e-7.hvn", 11, "bar1", "\t-0.0000001\t", "\t0.000000\t"},
        {"puits_hors_toit.hvn", 9, "grpdlc1", "\t5.000000\t", "\t3.000001\t"},
        {"puits_repere_hors_plan.hvn", 9, "grpdlc1", "\t0.000000\t0.000000\t0.000000\t0.000000\t-1.000000\t6.000000\t",
         "\t0.000000\t0.000000\t0.000000\t-1.000000\t0.000001\t6.000000\t"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.fichier);
        const std::string fixture = FixtureAllerRetour(c.fichier);
        std::unique_ptr<CProjet> projet;
        std::string erreur;
        int ligne = 0;
        EXPECT_EQ(CProjet::ChargerNouveau(fixture, projet, erreur, ligne), -1);
        EXPECT_EQ(ligne, c.ligne);
        EXPECT_EQ(erreur, Texte("ERR_PROJET_ENREGISTREMENT", c.ligne, std::string(c.nom)));
        EXPECT_EQ(erreur.rfind("Ligne " + std::to_string(c.ligne) + " : ", 0), 0u) << erreur;

        std::string texte = LireFichierTest(fixture);
        const std::size_t position = texte.find(c.refuse);
        ASSERT_NE(position, std::string::npos);
        ASSERT_EQ(texte.find(c.refuse, position + 1), std::string::npos);
        texte.replace(position, std::string(c.refuse).size(), c.garde);
        ASSERT_TRUE(EcrireFichierTest(Chemin("garde.hvn"), texte));
        ASSERT_EQ(CProjet::ChargerNouveau(Chemin("garde.hvn"), projet, erreur, ligne), 1) << erreur;
        {
            const CProjetCourantGarde courant(projet.get());
            ASSERT_EQ(projet->Sauver(Chemin("premier.hvn")), 1);
        }
        std::unique_ptr<CProjet> relu;
        ASSERT_EQ(CProjet::ChargerNouveau(Chemin("premier.hvn"), relu, erreur, ligne), 1) << erreur;
        const CProjetCourantGarde courant(relu.get());
        ASSERT_EQ(relu->Sauver(Chemin("second.hvn")), 1);
        EXPECT_EQ(LireFichierTest(Chemin("second.hvn")), LireFichierTest(Chemin("premier.hvn")));
    }
}

// A project edited then saved opens again to what was saved: a replaced building keeps one
// number, and a deletion leaves no gap in the names that opening the file would close.
TEST_F(ProjetFichier, EditeEtSauveSeRouvreALIdentique) {
    const struct {
        const char* echantillon;
        const char* attendu;
        std::function<void(CProjet&)> editer;
    } cas[] = {
        {"eclairage_naturel.hvn", "\nbac1\t", [](CProjet& p) { p.SetBatiment(std::make_unique<CBatimentCubique>(10, 8, 3)); }},
        {"atelier.hvn", "\npler1\t", [](CProjet& p) { ASSERT_EQ(p.SupprimerEcran(0), 1); }},
        {"atelier.hvn", "\nsoa1\t", [](CProjet& p) { ASSERT_EQ(p.SupprimerSourceAcoustique(0), 1); }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.attendu);
        std::unique_ptr<CProjet> projet;
        std::string erreur;
        int ligne = 0;
        ASSERT_EQ(CProjet::ChargerNouveau(HALVANE_SOURCES "/samples/" + std::string(c.echantillon), projet, erreur, ligne), 1)
            << erreur;
        {
            const CProjetCourantGarde courant(projet.get());
            c.editer(*projet);
            ASSERT_EQ(projet->Sauver(Chemin("premier.hvn")), 1);
        }
        std::unique_ptr<CProjet> relu;
        ASSERT_EQ(CProjet::ChargerNouveau(Chemin("premier.hvn"), relu, erreur, ligne), 1) << erreur;
        const CProjetCourantGarde courant(relu.get());
        ASSERT_EQ(relu->Sauver(Chemin("second.hvn")), 1);
        const std::string premier = LireFichierTest(Chemin("premier.hvn"));
        EXPECT_EQ(LireFichierTest(Chemin("second.hvn")), premier);
        EXPECT_NE(premier.find(c.attendu), std::string::npos);
    }
}

TEST_F(ProjetFichier, SauvegardeRateeGardeLAncienFichierEtLeDrapeau) {
    auto projet = ProjetComplet();
    const std::string chemin = Chemin("projet.hvn");
    ASSERT_TRUE(EcrireFichierTest(chemin, "ancien contenu\n"));
    ASSERT_TRUE(QDir(m_Dossier.path()).mkdir("dossier"));

    // A source without type has no record: the file would lack what the group names.
    auto* sansType = new CSourceAcoustique;
    ASSERT_EQ(projet->AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(sansType)), 1);
    ASSERT_TRUE(projet->EstModifie());
    EXPECT_EQ(projet->Sauver(chemin), -1);
    EXPECT_EQ(LireFichierTest(chemin), "ancien contenu\n");
    EXPECT_TRUE(projet->EstModifie());
    ASSERT_EQ(projet->SupprimerSourceAcoustique(projet->GetNbSourcesAcoustiques() - 1), 1);

    // The path is a folder, or lies in a folder that does not exist.
    for (const std::string& refuse : {Chemin("dossier"), Chemin("absent/projet.hvn")}) {
        SCOPED_TRACE(refuse);
        EXPECT_EQ(projet->Sauver(refuse), -1);
        EXPECT_TRUE(projet->EstModifie());
    }
    EXPECT_TRUE(QFileInfo(QString::fromStdString(Chemin("dossier"))).isDir());
    // No temporary file was left behind.
    EXPECT_EQ(QDir(m_Dossier.path()).entryList(QDir::Files), QStringList{"projet.hvn"});

    // A folder the user may not write to (root writes anyway).
    if (geteuid() != 0) {
        ASSERT_TRUE(QFile::setPermissions(m_Dossier.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        EXPECT_EQ(projet->Sauver(chemin), -1);
        QFile::setPermissions(m_Dossier.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(LireFichierTest(chemin), "ancien contenu\n");
        EXPECT_TRUE(projet->EstModifie());
    }
}

}  // namespace
