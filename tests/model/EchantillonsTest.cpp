// The sample projects of samples/, built here with the model's own API and saved by it, and the
// round trip every project file must survive: read, then written back byte for byte.
//
// The samples are made by this test: run it once with HALVANE_ECRIRE_ECHANTILLONS set to the
// samples folder of the source tree and it writes them there; without the variable it builds
// them again and compares them with the committed files, so that a change in the model's
// records, or in the samples' contents, shows up as a difference here.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "calculation/EntreesEclairage.h"
#include "model/geometrie/CBatimentContour.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/acoustique/CBdd.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CEncombrementAcoustique.h"
#include "model/groupes/CGroupeProfile.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/eclairage/CSourceEclairage.h"
#include "model/eclairage/CVolumePhotometrique.h"
#include "model/eclairage/CLocalisation.h"
#include "model/groupes/CGroupePuitsDeLumiereCheminee.h"
#include "model/groupes/CGroupePuitsDeLumiereDeuxPans.h"
#include "platform/Cp1252.h"
#include "support/ConventionsFrancaisesEssai.h"
#include "support/FichiersTest.h"
#include "support/ModeleTest.h"

namespace {

namespace fs = std::filesystem;

const std::string kDossierEchantillons = HALVANE_SOURCES "/samples";
const std::string kDossierFixtures = HALVANE_FIXTURES "/projets";
const std::string kDossierBdd = HALVANE_SOURCES "/data/acoustique";

// Fixtures that are damaged on purpose: the reader must refuse them.
const std::set<std::string> kFixturesRefusees = {"compte_invalide.hvn", "entete_invalide.hvn", "tronque.hvn"};

// What the writer gives back for a file written on Windows: the reader takes "\r\n" as a line
// end and the writer ends every record with "\n".
std::string SansRetourChariot(std::string texte) {
    std::string resultat;
    for (std::size_t i = 0; i < texte.size(); ++i)
        if (!(texte[i] == '\r' && i + 1 < texte.size() && texte[i + 1] == '\n')) resultat.push_back(texte[i]);
    return resultat;
}

// Labels are written in UTF-8 here and stored in code page 1252, as the files hold them.
std::string T(const char* utf8) { return Utf8VersCp1252(utf8); }

// --- The reference database, from which the samples take their materials and spectra

const CProprieteAcoustique& Materiau(const char* libelle) {
    CBdd* bdd = CBdd::Instance();
    for (int i = 0; i < bdd->GetNbMateriaux(); ++i)
        if (bdd->GetMateriau(i)->GetLibelle() == T(libelle)) return *bdd->GetMateriau(i);
    ADD_FAILURE() << "no material " << libelle << " in the reference database";
    static const CProprieteAcoustique vide(kNbBandesOctave);
    return vide;
}

const CTypeSourceAcoustique& TypeSourceBdd(const char* libelle) {
    CBdd* bdd = CBdd::Instance();
    for (int i = 0; i < bdd->GetNbTypesSource(); ++i)
        if (bdd->GetTypeSource(i)->GetLibelle() == T(libelle)) return *bdd->GetTypeSource(i);
    ADD_FAILURE() << "no source type " << libelle << " in the reference database";
    static const CTypeSourceAcoustique vide(kNbBandesOctave);
    return vide;
}

const CBruit& BruitBdd(const char* libelle, bool parole) {
    CBdd* bdd = CBdd::Instance();
    const int n = parole ? bdd->GetNbBruitsDeParole() : bdd->GetNbBruitsDeFond();
    for (int i = 0; i < n; ++i) {
        const CBruit* bruit = parole ? static_cast<const CBruit*>(bdd->GetBruitDeParole(i)) : bdd->GetBruitDeFond(i);
        if (bruit->GetLibelle() == T(libelle)) return *bruit;
    }
    ADD_FAILURE() << "no noise " << libelle << " in the reference database";
    static const CBruitDeFond vide(kNbBandesOctave);
    return vide;
}

// --- Building blocks, each entering the project as its dialog would put it there

// Sets a new open project, current from the start, up as acoustic in octave bands. It is built with
// the loading flag set, as the file reader builds one: no clock time lands in its time stamps, so
// the same sample comes out on every run.
void Commencer(CProjet& p, const char* titre, const char* sousTitre) {
    p.SetEnChargement(true);
    p.SetTitre(T(titre));
    p.SetSousTitre(T(sousTitre));
    p.SetDomaine(DOMAINE_ACOUSTIQUE);
    p.SetTypeAnalyse(ANALYSE_OCTAVE);
    // The calculation command's defaults: air absorption from 1000 Hz up.
    const double air[] = {0.00138, 0.00276, 0.00576, 0.01036};
    for (int i = 0; i < 4; ++i) p.SetAbsorptionAtmospherique(3 + i, air[i]);
    p.SetTypeLocal(LOCAL_PARTIELLEMENT_DIFFUS);
    // Reflection counts as the calculation dialog proposes them for such rooms; a reverberation
    // run follows its rays far longer, down the whole decay.
    const int reflexions[kNbTypesCalcul] = {40, 40, 150, 40, 40};
    for (int type = 0; type < kNbTypesCalcul; ++type)
        p.SetNbReflexions(static_cast<TypeCalcul>(type), reflexions[type]);
}

// The construction is over: the project is as a freshly loaded one.
void Terminer(CProjet& p) {
    p.SetEnChargement(false);
    p.SetModifie(false);
}

CProprieteAcoustique* AjouterPropriete(CProjet& projet, const std::string& libelle, const std::vector<double>& alpha,
                                       const std::vector<double>& tau) {
    auto* propriete = new CProprieteAcoustique;
    propriete->SetNumero(projet.GetNbProprietesAcoustiques() + 1);
    EXPECT_EQ(propriete->SetLibelle(libelle), 1);
    propriete->GetAbsorptions() = alpha;
    propriete->GetTransmissions() = tau;
    EXPECT_EQ(projet.AjouterProprieteAcoustique(std::unique_ptr<CProprieteAcoustique>(propriete)), 1);
    return propriete;
}

// A material of the reference database, as the property dialog copies it into the project.
CProprieteAcoustique* AjouterMateriau(CProjet& projet, const char* libelle) {
    const CProprieteAcoustique& materiau = Materiau(libelle);
    return AjouterPropriete(projet, materiau.GetLibelle(), materiau.GetAbsorptions(), materiau.GetTransmissions());
}

CTypeSourceAcoustique* AjouterTypeSource(CProjet& projet, const std::string& libelle,
                                         const std::vector<double>& niveaux) {
    auto* type = new CTypeSourceAcoustique;
    type->SetNumero(projet.GetNbTypesSource() + 1);
    EXPECT_EQ(type->SetLibelle(libelle), 1);
    type->SetNiveaux(niveaux);
    EXPECT_EQ(projet.AjouterTypeSource(std::unique_ptr<CTypeSourceAcoustique>(type)), 1);
    return type;
}

CTypeSourceAcoustique* AjouterTypeSourceBdd(CProjet& projet, const char* libelle) {
    const CTypeSourceAcoustique& type = TypeSourceBdd(libelle);
    return AjouterTypeSource(projet, type.GetLibelle(), type.GetNiveaux());
}

void AjouterSourceNommee(CProjet& projet, const char* libelle, CPoint3D position, CTypeSourceAcoustique* type) {
    auto* source = new CSourceAcoustique;
    EXPECT_EQ(source->SetLibelle(T(libelle)), 1);
    source->SetPosition(position);
    // Enough for a readable map in a minute or so; a study raises it.
    source->SetNbRayons(5000);
    source->SetTypeSource(type);
    EXPECT_EQ(projet.AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(source)), 1);
}

// The background noise every project holds takes a spectrum of the reference database.
void DefinirBruitDeFond(CProjet& projet, const char* libelle) {
    const CBruit& bruit = BruitBdd(libelle, false);
    EXPECT_EQ(projet.GetBruitDeFond()->SetLibelle(bruit.GetLibelle()), 1);
    projet.GetBruitDeFond()->SetNiveaux(bruit.GetNiveaux());
}

// Flags of a rectangular screen: edges 0 bottom (p1 -> p2), 1 at p2's end, 2 top, 3 at p1's end.
struct SEcran {
    CPoint3D p1, p2, p3;
    CProprieteAcoustique* face0;
    CProprieteAcoustique* face1;
    std::vector<int> aretes;   // the diffracting edges
};

void AjouterEcran(CProjet& projet, const SEcran& e) {
    auto* ecran = new CPlanEcranRectangulaire(e.p1, e.p2, e.p3);
    ecran->SetProprieteAcoustique(e.face0, 0);
    ecran->SetProprieteAcoustique(e.face1, 1);
    ecran->SetTransmissionFace(0, true);
    ecran->SetTransmissionFace(1, true);
    ecran->SetDiffraction(true);
    for (int arete : e.aretes) ecran->SetAreteDiffractante(arete, true);
    EXPECT_EQ(projet.AjouterEcran(std::unique_ptr<CPlanEcran>(ecran)), 1);
}

// A machine: an opaque box on the floor whose top edges diffract.
void AjouterMachine(CProjet& projet, CPoint3D origine, double a, double b, double c, CProprieteAcoustique* carter) {
    auto* volume = new CGroupeVolume;
    volume->SetDimensions(a, b, c);
    volume->SetOrigine(origine);
    ASSERT_EQ(volume->ConstruireFaces(), 1);
    for (int face = 0; face < kNbFacesVolume; ++face) volume->Face(face)->SetProprieteAcoustique(carter, 0);
    volume->SetDiffraction(true);
    for (AreteVolume arete : {2, 6, 7, 10}) volume->SetAreteDiffractante(arete, true);
    ASSERT_EQ(projet.AjouterGroupe(std::unique_ptr<CGroupe>(volume)), 1);
}

// A rectangle of the horizontal room plane `support`, given by two opposite corners in plan,
// placed in the support's own frame as the surface dialog places it.
void AjouterSurfaceHorizontale(CProjet& projet, CPlan* support, double x0, double y0, double x1, double y1,
                               CProprieteAcoustique* propriete) {
    CCoinsPlan c;
    ASSERT_EQ(support->GetRectangleRepere(c), 1);
    RepereLocal repere;
    repere.Origine = c[0];
    const CPoint3D dx(c[1].x - c[0].x, c[1].y - c[0].y, 0), dy(c[3].x - c[0].x, c[3].y - c[0].y, 0);
    const double lx = std::hypot(dx.x, dx.y), ly = std::hypot(dy.x, dy.y);
    const CPoint3D ux(dx.x / lx, dx.y / lx, 0), uy(dy.x / ly, dy.y / ly, 0);
    repere.DirectionX[0] = ux.x;
    repere.DirectionX[1] = ux.y;
    repere.DirectionY[0] = uy.x;
    repere.DirectionY[1] = uy.y;
    // Local coordinates of both corners; the rectangle starts at the smaller ones.
    auto u = [&](double x, double y) { return (x - c[0].x) * ux.x + (y - c[0].y) * ux.y; };
    auto v = [&](double x, double y) { return (x - c[0].x) * uy.x + (y - c[0].y) * uy.y; };
    auto* surface = new CPlanSurfaceRectangulaire;
    surface->SetPlanSupport(support);
    surface->SetRepereLocal(repere);
    surface->SetX(std::min(u(x0, y0), u(x1, y1)));
    surface->SetY(std::min(v(x0, y0), v(x1, y1)));
    surface->SetLongueur(std::abs(u(x1, y1) - u(x0, y0)));
    surface->SetHauteur(std::abs(v(x1, y1) - v(x0, y0)));
    surface->CalculerSommets();
    surface->SetProprieteAcoustique(propriete, 0);
    ASSERT_EQ(projet.AjouterSurface(std::unique_ptr<CPlanSurface>(surface)), 1);
}

// --- The samples

// A fitted workshop: a 40 x 25 x 8 m steel hall with a press, a machining centre and a screened
// compressor, a fitting grid, four machine sources, a receiver grid at 1.5 m and a decay zone.
void ConstruireAtelier(CProjet& p) {
    Commencer(p, "Atelier de mécanique générale",
              "Hall acier de 40 x 25 x 8 m équipé : presse, centre d'usinage, compresseur capoté");
    // The map and the decay zone follow their rays until the residues lie far enough under the
    // levels computed for the residue check to pass.
    p.SetNbReflexions(CALCUL_PROPAGATION, 80);
    p.SetNbReflexions(CALCUL_DL2, 80);

    // Properties: room planes, roof treatment, machine casings and screens.
    auto* sol = AjouterMateriau(p, "Sol béton industriel");
    auto* bardage = AjouterMateriau(p, "Bardage acier double peau, laine minérale 100 mm");
    auto* bardagePerfore = AjouterMateriau(p, "Bardage acier double peau, parement intérieur perforé");
    auto* couverture = AjouterMateriau(p, "Couverture bac acier, isolant et étanchéité");
    auto* couverturePerforee = AjouterMateriau(p, "Couverture bac acier perforé, laine minérale et étanchéité");
    auto* tole = AjouterMateriau(p, "Bardage acier simple peau");
    // A steel screen lined on one side: the lining's absorption, the sheet's transmission, so
    // that both faces transmit alike.
    auto* ecranAbsorbant = AjouterPropriete(p, T("Écran acier, face absorbante"),
                                            Materiau("Panneau absorbant métal perforé 50 mm sur paroi").GetAbsorptions(),
                                            tole->GetTransmissions());

    // Machine spectra from the reference database.
    auto* presse = AjouterTypeSourceBdd(p, "Presse mécanique 100 t");
    auto* usinage = AjouterTypeSourceBdd(p, "Centre d'usinage");
    auto* compresseur = AjouterTypeSourceBdd(p, "Compresseur d'air à vis 30 kW");
    auto* convoyeur = AjouterTypeSourceBdd(p, "Convoyeur à bande, 10 m");

    // The hall: walls y = 0, x = 40, y = 25, x = 0, then floor and roof. The south wall has a
    // perforated lining.
    auto* batiment = new CBatimentCubique(40, 25, 8);
    EXPECT_NE(batiment->GetPlanDuLocal(0), nullptr);
    CPlanDuLocal* const plans[6] = {batiment->GetPlanDuLocal(0), batiment->GetPlanDuLocal(1),
                                    batiment->GetPlanDuLocal(2), batiment->GetPlanDuLocal(3),
                                    batiment->GetPlanDuLocal(4), batiment->GetPlanDuLocal(5)};
    plans[0]->SetProprieteAcoustique(bardagePerfore, 0);
    for (int i : {1, 2, 3}) plans[i]->SetProprieteAcoustique(bardage, 0);
    plans[4]->SetProprieteAcoustique(sol, 0);
    plans[5]->SetProprieteAcoustique(couverture, 0);
    p.SetBatiment(std::unique_ptr<CBatiment>(batiment));

    // Fitting grid: three bays along x, two along y, the machines' layer below 4 m.
    auto* encombrement = new CEncombrementAcoustique(kNbBandesOctave);
    encombrement->SetNbZonesX(3);
    encombrement->SetNbZonesY(2);
    encombrement->SetNbZonesZ(2);
    const double lx[] = {14, 28, 40}, ly[] = {12.5, 25}, lz[] = {4, 8};
    for (int i = 0; i < 3; ++i) encombrement->SetLimiteX(i, lx[i]);
    for (int j = 0; j < 2; ++j) encombrement->SetLimiteY(j, ly[j]);
    for (int k = 0; k < 2; ++k) encombrement->SetLimiteZ(k, lz[k]);
    encombrement->GetMatrice() = CMatrice3DProprietesZones(3, 2, 2, kNbBandesOctave);
    const double densiteBasse[3][2] = {{0.06, 0.10}, {0.05, 0.12}, {0.08, 0.06}};   // scattering, 1/m
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 2; ++j) {
            for (int k = 0; k < 2; ++k) {
                CProprietesZone zone(kNbBandesOctave);
                zone.SetDefinie(true);
                zone.SetFrequenceDiffusion(k == 0 ? densiteBasse[i][j] : 0.04);
                zone.GetAbsorptions() = k == 0 ? std::vector<double>{0.10, 0.12, 0.15, 0.18, 0.20, 0.20, 0.20}
                                               : std::vector<double>(kNbBandesOctave, 0.05);
                encombrement->GetMatrice().SetZone(i, j, k, zone);
            }
        }
    }
    p.SetEncombrement(std::unique_ptr<CEncombrementAcoustique>(encombrement));
    DefinirBruitDeFond(p, "Ventilation, courbe NR 40");

    // Screens: an L around the compressor in the south-east corner, lined towards it, and a
    // free-standing screen between the press and the machining centre, lined on both sides.
    AjouterEcran(p, {{31, 7, 0}, {40, 7, 0}, {31, 7, 3}, ecranAbsorbant, tole, {2}});
    AjouterEcran(p, {{31, 0, 0}, {31, 7, 0}, {31, 0, 3}, ecranAbsorbant, tole, {2}});
    AjouterEcran(p, {{14, 12, 0}, {14, 20, 0}, {14, 12, 2.5}, ecranAbsorbant, ecranAbsorbant, {1, 2, 3}});

    // Machines, then the absorbent strips under the roof.
    AjouterMachine(p, {6, 15, 0}, 3, 2.5, 3.5, tole);      // press
    AjouterMachine(p, {20, 15, 0}, 4, 2.5, 2.8, tole);     // machining centre
    AjouterMachine(p, {34, 3, 0}, 2, 1.5, 1.8, tole);      // compressor
    AjouterSurfaceHorizontale(p, plans[5], 2, 4, 38, 9, couverturePerforee);
    AjouterSurfaceHorizontale(p, plans[5], 2, 16, 38, 21, couverturePerforee);

    // Sources, each just off the face of its machine that the operator stands at.
    AjouterSourceNommee(p, "Presse", {7.5, 14.7, 1.5}, presse);
    AjouterSourceNommee(p, "Centre d'usinage", {22, 14.7, 1.2}, usinage);
    AjouterSourceNommee(p, "Compresseur", {35, 4.8, 1.0}, compresseur);
    AjouterSourceNommee(p, "Convoyeur", {20, 22, 1.0}, convoyeur);

    // Receiver grid at ear height, every 2.5 m.
    for (int i = 1; i <= 15; ++i) {
        for (int j = 1; j <= 9; ++j) {
            auto* cellule = new CCelluleAcoustique;
            cellule->SetCentre(2.5 * i, 2.5 * j, 1.5);
            EXPECT_EQ(p.AjouterCelluleAcoustique(std::unique_ptr<CCelluleAcoustique>(cellule)), 1);
        }
    }

    // Decay zone along the south aisle and up the west side.
    auto* zone = new CZoneDeDecroissance;
    zone->SetLibelle(T("Allée sud"));
    zone->SetPosition(3, 4, 1.0);
    zone->SetNbRayons(20000);
    zone->SetPuissance(100);
    zone->SetDirections(true, false, true, false);
    zone->SetLongueurs(24, 24, 16, 24);
    zone->GenererCellules();
    EXPECT_EQ(p.AjouterZoneDeDecroissance(std::unique_ptr<CZoneDeDecroissance>(zone)), 1);

    // Reverberation time: an omnidirectional source in the open middle bay, four microphones 15
    // to 20 m away, where the reverberant field outweighs the direct sound. Microphone cells of 1.5 m catch enough rays for a smooth decay in a hall this
    // size; diffraction hardly changes a reverberation time and is left out of it.
    CCelluleAcoustique::SetDiametre(CALCUL_TR, 1.5);
    p.SetDiffraction(CALCUL_TR, false);
    auto* tr = new CTypeCalculAcoustiqueTr;
    tr->SetLibelle(T("Travée centrale"));
    tr->SetPosition(24, 8, 1.5);
    tr->SetNbRayons(20000);
    CCellulesAcoustiques micros;
    for (CPoint3D centre : {CPoint3D{9, 5, 1.5}, CPoint3D{38, 12, 1.5}, CPoint3D{10, 22, 1.5}, CPoint3D{36, 20, 1.5}}) {
        micros.push_back(std::make_unique<CCelluleAcoustique>());
        micros.back()->SetCentre(centre.x, centre.y, centre.z);
    }
    tr->SetCellules(std::move(micros));
    EXPECT_EQ(p.AjouterCalculTr(std::unique_ptr<CTypeCalculAcoustiqueTr>(tr)), 1);
    Terminer(p);
}

// An open-plan office: an L-shaped floor 2.8 m high under an absorbent ceiling, rows of desks
// with fabric partitions, office equipment, and a D2S line of workstations.
void ConstruireBureau(CProjet& p) {
    Commencer(p, "Plateau de bureaux paysager",
              "Open space de 30 x 12 m et son aile, plafond absorbant, cloisonnettes");
    p.SetTypeCalculAcoustique(CALCUL_D2S);
    // Speech decays slowly at 125 Hz under this ceiling: its rays run until they stop on the
    // engine's own threshold.
    p.SetNbReflexions(CALCUL_D2S, 100);
    p.SetNbReflexions(CALCUL_DN, 100);

    auto* moquette = AjouterMateriau(p, "Moquette sur dalle béton");
    auto* vitrage = AjouterMateriau(p, "Double vitrage 4/16/4");
    auto* cloison = AjouterMateriau(p, "Cloison plaques de plâtre 72/48, laine minérale");
    auto* brique = AjouterMateriau(p, "Brique enduite 220 mm");
    auto* plafond = AjouterMateriau(p, "Plafond suspendu dalles minérales 15 mm, plénum 200 mm");
    // A light fabric partition: the fabric panel's absorption, a low transmission loss.
    std::vector<double> tau;
    for (double r : {8.0, 10.0, 13.0, 16.0, 18.0, 20.0, 22.0}) tau.push_back(AffaiblissementEnTransmission(r));
    auto* cloisonnette = AjouterPropriete(p, T("Cloisonnette de bureau, tissu"),
                                          Materiau("Panneau absorbant tissu tendu 40 mm sur paroi").GetAbsorptions(), tau);

    // Speech as a sound power: the normal-voice spectrum is a level at 1 m, 11 dB below the power.
    const CBruit& voix = BruitBdd("Voix normale (ISO 3382-3)", true);
    std::vector<double> puissanceVoix;
    for (double niveau : voix.GetNiveaux()) puissanceVoix.push_back(niveau + 11);
    auto* parole = AjouterTypeSource(p, T("Parole, voix normale (ISO 3382-3)"), puissanceVoix);
    auto* photocopieur = AjouterTypeSourceBdd(p, "Photocopieur");
    auto* imprimante = AjouterTypeSourceBdd(p, "Imprimante laser de bureau");

    // Walls follow the contour: the south facade (glazed), the east partition, the two sides of
    // the wing's corner, the wing's glazed north facade, the west brick wall; then floor, ceiling.
    auto* batiment = new CBatimentContour(2.8, {{0, 0}, {30, 0}, {30, 12}, {12, 12}, {12, 18}, {0, 18}});
    EXPECT_NE(batiment->GetPlanDuLocal(0), nullptr);
    CProprieteAcoustique* const proprietes[8] = {vitrage, cloison, cloison, cloison, vitrage, brique, moquette, plafond};
    for (int i = 0; i < 8; ++i) batiment->GetPlanDuLocal(i)->SetProprieteAcoustique(proprietes[i], 0);
    p.SetBatiment(std::unique_ptr<CBatiment>(batiment));
    DefinirBruitDeFond(p, "Bureau paysager, ventilation seule");

    // Desk partitions 1.4 m high: a spine along y = 6 between facing desks, and cross partitions
    // between the desks on its south side.
    for (double x = 4; x < 20; x += 4) {
        std::vector<int> aretes = {2};
        if (x == 4) aretes.push_back(3);
        if (x == 16) aretes.push_back(1);
        AjouterEcran(p, {{x, 6, 0}, {x + 4, 6, 0}, {x, 6, 1.4}, cloisonnette, cloisonnette, aretes});
    }
    for (double x : {8.0, 12.0, 16.0}) AjouterEcran(p, {{x, 3, 0}, {x, 6, 0}, {x, 3, 1.4}, cloisonnette, cloisonnette, {2, 3}});

    AjouterSourceNommee(p, "Conversation", {10, 8, 1.2}, parole);
    AjouterSourceNommee(p, "Photocopieur", {27, 10.5, 0.8}, photocopieur);
    AjouterSourceNommee(p, "Imprimante", {3, 16.5, 0.8}, imprimante);

    // The D2S case: a seated talker and the workstations along the row, 2 to 16 m away.
    auto* d2s = new CTypeCalculAcoustiqueD2S;
    d2s->SetLibelle(T("Rangée sud"));
    d2s->SetPosition(3, 4.5, 1.2);
    d2s->SetNbRayons(20000);
    CCellulesAcoustiques cellules;
    for (int i = 1; i <= 8; ++i) {
        cellules.push_back(std::make_unique<CCelluleAcoustique>());
        cellules.back()->SetCentre(3 + 2 * i, 4.5, 1.2);
    }
    d2s->SetCellules(std::move(cellules));
    EXPECT_EQ(p.AjouterCalculD2S(std::unique_ptr<CTypeCalculAcoustiqueD2S>(d2s)), 1);
    Terminer(p);
}

// --- The lighting sample's building blocks

CProprieteEclairage* AjouterMateriauOptique(CProjet& projet, const char* libelle, int nx, int ny, double reflexion,
                                            bool diffuse, double transmission) {
    auto* materiau = new CProprieteEclairage;
    materiau->SetNumero(projet.GetNbProprietesEclairage() + 1);
    materiau->SetLibelle(T(libelle));
    materiau->SetNX(nx);
    materiau->SetNY(ny);
    materiau->SetReflexion(reflexion);
    materiau->SetTypeReflexion(diffuse ? 1 : 0);
    materiau->SetTransmission(transmission);
    EXPECT_EQ(projet.AjouterProprieteEclairage(std::unique_ptr<CProprieteEclairage>(materiau)), 1);
    return materiau;
}

void HabillerFaces(CPlan* plan, CProprieteEclairage* face0, CProprieteEclairage* face1) {
    plan->SetProprieteEclairage(face0, 0);
    plan->SetProprieteEclairage(face1, 1);
}

// A window of L x H at (x, y) on the wall, split into nx x ny daylight sources.
CPlanSurfaceRectangulaireFenetre* FenetreSur(CPlanDuLocal* mur, double x, double y, double l, double h, int nx, int ny) {
    auto* fenetre = new CPlanSurfaceRectangulaireFenetre;
    fenetre->SetPlanSupport(mur);
    fenetre->SetRepereLocal(RepereDuPlan(*mur));
    fenetre->SetX(x);
    fenetre->SetY(y);
    fenetre->SetLongueur(l);
    fenetre->SetHauteur(h);
    fenetre->SetNbSourcesX(nx);
    fenetre->SetNbSourcesY(ny);
    return fenetre;
}

// The header of a lighting sample: its titles, kind, photometric grid and number of passes.
void CommencerEclairage(CProjet& p, const char* titre, const char* sousTitre, TypeEclairage type, int passages) {
    Commencer(p, titre, sousTitre);
    p.SetDomaine(DOMAINE_ECLAIRAGE);
    p.SetTypeEclairage(type);
    p.SetNbIntervallesC(24);
    p.SetNbIntervallesGamma(18);
    p.SetNbPassages(passages);
}

// The four optical materials both lighting samples start with, in this order.
struct SMateriauxOptiques {
    CProprieteEclairage *Beton, *Platre, *Acier, *Verre;
};
SMateriauxOptiques AjouterMateriauxOptiques(CProjet& p) {
    return {AjouterMateriauOptique(p, "Béton clair", 10, 8, 0.3, true, 0),
            AjouterMateriauOptique(p, "Plâtre blanc", 20, 6, 0.7, true, 0),
            AjouterMateriauOptique(p, "Acier laqué", 2, 2, 0.5, true, 0),
            AjouterMateriauOptique(p, "Verre clair", 2, 2, 0.08, false, 0.85)};
}

// The 10 x 8 x 3 m room: walls y = 0, x = 10, y = 8, x = 0 and the ceiling in plaster, the floor
// in concrete.
CBatimentCubique* AjouterLocal(CProjet& p, const SMateriauxOptiques& m) {
    auto* batiment = new CBatimentCubique(10, 8, 3);
    for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i)
        HabillerFaces(batiment->GetPlanDuLocal(i), i == 4 ? m.Beton : m.Platre, i == 4 ? m.Beton : m.Platre);
    p.SetBatiment(std::unique_ptr<CBatiment>(batiment));
    return batiment;
}

// A glazed window on the wall (see FenetreSur), under a sun shade `casquette` deep when one is given.
void AjouterFenetreSur(CProjet& p, CPlanDuLocal* mur, double x, double y, double l, double h, int nx, int ny,
                       CProprieteEclairage* verre, double casquette = 0, CProprieteEclairage* proprieteCasquette = nullptr) {
    auto* fenetre = FenetreSur(mur, x, y, l, h, nx, ny);
    if (casquette > 0) fenetre->SetLongueurCasquette(casquette);
    fenetre->MettreAJour();
    HabillerFaces(fenetre, verre, verre);
    if (proprieteCasquette) fenetre->SetProprieteCasquette(proprieteCasquette);
    EXPECT_EQ(p.AjouterFenetre(std::unique_ptr<CPlanSurfaceRectangulaireFenetre>(fenetre)), 1);
}

// A built skylight added with plaster walls and glass on its other faces.
void AjouterPuits(CProjet& p, CGroupePuitsDeLumiere* puits, const SMateriauxOptiques& m) {
    for (int k = 0; k < puits->NombreEntites(); ++k) {
        CProprieteEclairage* face = k < puits->NombreParois() ? m.Platre : m.Verre;
        HabillerFaces(puits->GetFace(k), face, face);
    }
    EXPECT_EQ(p.AjouterGroupe(std::unique_ptr<CGroupe>(puits)), 1);
}

// A work plane from corner a along b and c, of nx x ny cells.
void AjouterPlanDeTravail(CProjet& p, CPoint3D a, CPoint3D b, CPoint3D c, int nx, int ny) {
    auto* cellule = new CCelluleEclairage;
    cellule->SetPoint1(a.x, a.y, a.z);
    cellule->SetPoint2(b.x, b.y, b.z);
    cellule->SetPoint3(c.x, c.y, c.z);
    cellule->SetNbX(nx);
    cellule->SetNbY(ny);
    EXPECT_EQ(p.AjouterCelluleEclairage(std::unique_ptr<CCelluleEclairage>(cellule)), 1);
}

// A small lit workshop: a 10 x 8 x 3 m room with a window in its south wall and a chimney
// skylight through its ceiling, a fabric screen, a cabinet, a round pipe guard on the floor, a
// mat on the floor, a luminaire of its own photometry and an Io.cos panel, and a work plane at
// desk height.
void ConstruireEclairageArtificiel(CProjet& p) {
    CommencerEclairage(p, "Atelier éclairé", "Local de 10 x 8 x 3 m, fenêtre, puits de lumière, éclairage artificiel",
                       ECLAIRAGE_ARTIFICIEL, 3);
    const SMateriauxOptiques m = AjouterMateriauxOptiques(p);
    auto* tissu = AjouterMateriauOptique(p, "Tissu gris", 4, 2, 0.4, true, 0);

    CBatimentCubique* batiment = AjouterLocal(p, m);
    CPlanDuLocal* sud = batiment->GetPlanDuLocal(0);
    CPlanDuLocal* sol = batiment->GetPlanDuLocal(4);
    CPlanDuLocal* plafond = batiment->GetPlanDuLocal(5);

    AjouterFenetreSur(p, sud, 3, 1, 2, 1.2, 2, 2, m.Verre);

    // The well hangs 0.6 m under the ceiling, its opening 2 x 1 m.
    auto* puits = PuitsSousPlafond<CGroupePuitsDeLumiereCheminee>(plafond, 4, 3);
    puits->SetHauteurPuits(2.4);
    puits->SetHauteurBandeau(0);
    puits->SetNbSourcesX(2);
    puits->SetNbSourcesY(1);
    EXPECT_EQ(puits->ConstruireGeometrie(), 1);
    AjouterPuits(p, puits, m);

    auto* ecran = new CPlanEcranRectangulaire({2, 5, 0}, {4, 5, 0}, {2, 5, 1.5});
    HabillerFaces(ecran, tissu, tissu);
    EXPECT_EQ(p.AjouterEcran(std::unique_ptr<CPlanEcran>(ecran)), 1);

    auto* armoire = new CGroupeVolume;
    armoire->SetDimensions(1, 0.6, 1.8);
    armoire->SetOrigine({7, 6, 0});
    EXPECT_EQ(armoire->ConstruireFaces(), 1);
    for (int f = 0; f < armoire->NombreEntites(); ++f) HabillerFaces(armoire->Face(f), m.Acier, m.Acier);
    EXPECT_EQ(p.AjouterGroupe(std::unique_ptr<CGroupe>(armoire)), 1);

    CGroupeProfileCercle* garde = CercleSur(sol, {6, 2, 0}, {1, 0, 0}, {0, 1, 0});
    for (int f = 0; f < garde->NombreEntites(); ++f) HabillerFaces(garde->Facette(f), m.Acier, m.Acier);
    EXPECT_EQ(p.AjouterGroupe(std::unique_ptr<CGroupe>(garde)), 1);

    CPlanSurfaceRectangulaire* tapis = SurfaceRectangulaireSur(sol, 1, 1, 1.5, 1);
    HabillerFaces(tapis, tissu, tissu);
    EXPECT_EQ(p.AjouterSurface(std::unique_ptr<CPlanSurface>(tapis)), 1);

    auto* photometrie = new CVolumePhotometrique;
    photometrie->SetNumero(1);
    photometrie->SetNomVolume("DOWNLIGHT");
    EXPECT_EQ(photometrie->LireCourbe(HALVANE_FIXTURES "/courbes/revolution.cg"), 1);
    photometrie->SetInterpolationDirecte(INTERPOLATION_LINEAIRE_DIRECTE);
    photometrie->SetInterpolationIndirecte(INTERPOLATION_LINEAIRE_INDIRECTE);
    EXPECT_EQ(p.AjouterVolumePhotometrique(std::unique_ptr<CVolumePhotometrique>(photometrie)), 1);
    auto* downlight = new CSourceEclairageCirculaire;
    downlight->SetLibelle("DOWNLIGHT");
    downlight->SetPosition(5, 2.5, 2.95);
    downlight->SetRayon(0.1);
    downlight->SetFlux(1000);
    downlight->SetVolumePhotometrique(photometrie);
    EXPECT_EQ(p.AjouterSourceEclairage(std::unique_ptr<CSourceEclairage>(downlight)), 1);
    auto* panneau = new CSourceEclairageRectangulaire;
    panneau->SetLibelle("PANNEAU");
    panneau->SetPosition(3, 6, 2.95);
    panneau->SetLargeur(0.6);
    panneau->SetLongueur(0.6);
    panneau->SetFlux(3000);
    panneau->SetIoCos(true);
    EXPECT_EQ(p.AjouterSourceEclairage(std::unique_ptr<CSourceEclairage>(panneau)), 1);

    AjouterPlanDeTravail(p, {0.5, 0.5, 0.85}, {9.5, 0.5, 0.85}, {0.5, 7.5, 0.85}, 9, 7);
    Terminer(p);
}

// A daylit studio in Lyon: a 10 x 8 x 3 m room with two south windows (one under a sun shade), a
// chimney skylight with a glazed band and a two-slope skylight in its ceiling; outside, a fence
// screen south of it with a sign on it and a shed box east of it, both on the ground; a desk-height
// work plane and a vertical one facing the windows.
void ConstruireEclairageNaturel(CProjet& p) {
    CommencerEclairage(p, "Atelier naturel",
                       "Local de 10 x 8 x 3 m, deux fenêtres, deux puits de lumière, éclairage naturel", ECLAIRAGE_NATUREL, 2);

    auto localisation = std::make_unique<CLocalisation>();
    localisation->SetVille("Lyon");
    localisation->SetLatitude(45.76);
    localisation->SetLongitude(4.84);
    localisation->SetMeridienStandard(-15);   // west-positive: central European time
    localisation->SetJour(21);
    localisation->SetMois(6);
    localisation->SetAnnee(2024);
    localisation->SetTempsStandard(14);
    localisation->SetTypeDeCiel(0);
    localisation->SetCoefReflexionSol(0.2);
    localisation->SetOrientationBatiment(10);
    p.SetLocalisation(std::move(localisation));

    const SMateriauxOptiques m = AjouterMateriauxOptiques(p);
    auto* bois = AjouterMateriauOptique(p, "Bois", 4, 2, 0.4, true, 0);

    CBatimentCubique* batiment = AjouterLocal(p, m);
    CPlanDuLocal* sud = batiment->GetPlanDuLocal(0);
    CPlanDuLocal* plafond = batiment->GetPlanDuLocal(5);

    AjouterFenetreSur(p, sud, 1.5, 1, 2, 1.2, 2, 2, m.Verre);
    AjouterFenetreSur(p, sud, 6, 1, 2.5, 1.2, 3, 2, m.Verre, 0.6, m.Acier);

    // Under a roof plane the height is the z of the shaft's far end: a shaft 0.8 m deep, well
    // above the work plane.
    auto* cheminee = PuitsSousPlafond<CGroupePuitsDeLumiereCheminee>(plafond, 6, 4);
    cheminee->SetHauteurPuits(2.2);
    cheminee->SetHauteurBandeau(0.3);
    cheminee->SetNbSourcesX(2);
    cheminee->SetNbSourcesY(1);
    cheminee->SetNbSourcesXBandeau(2);
    cheminee->SetNbSourcesYBandeau(1);
    EXPECT_EQ(cheminee->ConstruireGeometrie(), 1);
    auto* deuxPans = PuitsSousPlafond<CGroupePuitsDeLumiereDeuxPans>(plafond, 2, 4);
    deuxPans->SetHauteurPuits(0.3);
    deuxPans->SetHauteurPans(0.4);
    deuxPans->SetNbSourcesX(2);
    deuxPans->SetNbSourcesY(2);
    EXPECT_EQ(deuxPans->ConstruireGeometrie(), 1);
    AjouterPuits(p, cheminee, m);
    AjouterPuits(p, deuxPans, m);

    auto* palissade = new CPlanEcranRectangulaire({1, -3, 0}, {6, -3, 0}, {1, -3, 1.8});
    palissade->SetExterieur(true);
    HabillerFaces(palissade, bois, bois);
    EXPECT_EQ(p.AjouterEcran(std::unique_ptr<CPlanEcran>(palissade)), 1);
    CPlanSurfaceRectangulaire* panneau = SurfaceRectangulaireSur(palissade, 1, 0.5, 1, 0.7);
    HabillerFaces(panneau, m.Acier, m.Acier);
    EXPECT_EQ(p.AjouterSurface(std::unique_ptr<CPlanSurface>(panneau)), 1);
    auto* abri = new CGroupeVolume;
    abri->SetDimensions(1.5, 2, 2);
    abri->SetOrigine({12, 3, 0});
    abri->SetExterieur(true);
    EXPECT_EQ(abri->ConstruireFaces(), 1);
    for (int f = 0; f < abri->NombreEntites(); ++f) HabillerFaces(abri->Face(f), bois, bois);
    EXPECT_EQ(p.AjouterGroupe(std::unique_ptr<CGroupe>(abri)), 1);

    AjouterPlanDeTravail(p, {0.5, 0.5, 0.85}, {9.5, 0.5, 0.85}, {0.5, 7.5, 0.85}, 9, 7);
    AjouterPlanDeTravail(p, {2, 7.5, 0.8}, {6, 7.5, 0.8}, {2, 7.5, 2.4}, 4, 2);
    Terminer(p);
}

struct SEchantillon {
    const char* fichier;
    void (*construire)(CProjet&);   // fills a new open project, current while it is built
};
const SEchantillon kEchantillons[] = {{"atelier.hvn", ConstruireAtelier},
                                      {"bureau.hvn", ConstruireBureau},
                                      {"eclairage_artificiel.hvn", ConstruireEclairageArtificiel},
                                      {"eclairage_naturel.hvn", ConstruireEclairageNaturel}};

class Echantillons : public EtatPropreTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Dossier.isValid());
        CBdd* bdd = CBdd::Instance();
        ASSERT_EQ(bdd->LireMateriaux(kDossierBdd + "/bdd_mat.txt"), 1) << bdd->GetErreur();
        ASSERT_EQ(bdd->LireTypesSource(kDossierBdd + "/bdd_sour.txt"), 1) << bdd->GetErreur();
        ASSERT_EQ(bdd->LireBruitsDeFond(kDossierBdd + "/bdd_bdf.txt"), 1) << bdd->GetErreur();
        ASSERT_EQ(bdd->LireBruitsDeParole(kDossierBdd + "/bdd_bdp.txt"), 1) << bdd->GetErreur();
    }

    std::string Chemin(const std::string& nom) const { return m_Dossier.path().toStdString() + "/" + nom; }

    // Loads `chemin` as the open command does.
    static std::unique_ptr<CProjet> Charger(const std::string& chemin) {
        std::unique_ptr<CProjet> projet;
        std::string erreur;
        int ligne = 0;
        EXPECT_EQ(CProjet::ChargerNouveau(chemin, projet, erreur, ligne), 1) << erreur << " (line " << ligne << ")";
        return projet;
    }

    // Loads `chemin` and saves it again under `copie`, the loaded project current while it is saved.
    std::unique_ptr<CProjet> ChargerEtResauver(const std::string& chemin, const std::string& copie) {
        std::unique_ptr<CProjet> projet = Charger(chemin);
        if (!projet) return nullptr;
        const CProjetCourantGarde courant(projet.get());
        EXPECT_EQ(projet->Sauver(copie), 1);
        return projet;
    }

    QTemporaryDir m_Dossier;
};

// The committed samples are what the model builds and saves today, and such a project saved,
// opened and saved again gives the same bytes.
TEST_F(Echantillons, SontCeuxQueLeModeleConstruitEtSauve) {
    const char* ecrire = std::getenv("HALVANE_ECRIRE_ECHANTILLONS");
    for (const SEchantillon& echantillon : kEchantillons) {
        SCOPED_TRACE(echantillon.fichier);
        const std::string premier = Chemin(std::string("construit_") + echantillon.fichier);
        {
            CProjet projet(0);
            const CProjetCourantGarde courant(&projet);
            echantillon.construire(projet);
            ASSERT_EQ(projet.Sauver(premier), 1);
            if (ecrire && *ecrire) {
                ASSERT_EQ(projet.Sauver(std::string(ecrire) + "/" + echantillon.fichier), 1);
            }
        }
        const std::string second = Chemin(std::string("relu_") + echantillon.fichier);
        auto relu = ChargerEtResauver(premier, second);
        ASSERT_TRUE(relu);
        EXPECT_EQ(LireFichierTest(second), LireFichierTest(premier));
        EXPECT_EQ(LireFichierTest(premier), LireFichierTest(kDossierEchantillons + "/" + echantillon.fichier))
            << "the sample differs from what the model builds: regenerate it with HALVANE_ECRIRE_ECHANTILLONS="
            << kDossierEchantillons;
    }
}

// The samples' photometric volumes give the six fluxes the volume dialog computes (a rule that
// refuses a direction shows an error box there): each covers every C plane and gamma angle.
TEST_F(Echantillons, VolumesPhotometriquesDonnentLeursSixFlux) {
    for (const SEchantillon& echantillon : kEchantillons) {
        SCOPED_TRACE(echantillon.fichier);
        const std::unique_ptr<CProjet> projet = Charger(kDossierEchantillons + "/" + echantillon.fichier);
        ASSERT_TRUE(projet);
        for (int v = 0; v < projet->GetNbVolumesPhotometriques(); ++v)
            for (std::uint8_t type = 0; type < 6; ++type) {
                double flux = 0;
                EXPECT_EQ(projet->GetVolumePhotometrique(v)->CalculerFlux(type, flux), 1)
                    << projet->GetVolumePhotometrique(v)->GetNomVolume() << ", rule " << int{type};
                EXPECT_GT(flux, 0);
            }
    }
}

// Every project file of the tree that the reader takes comes back byte for byte when written
// again (a file written on Windows with its "\r\n" line ends made "\n", a file without a
// background noise with the project's own added); the damaged fixtures are refused. The programs'
// French conventions for what the user sees leave the files in their C format.
TEST_F(Echantillons, ChaqueProjetDeLArbreSeRelitEtSeReecritALOctetPres) {
    const CConventionsFrancaisesEssai francais;
    std::vector<fs::path> fichiers;
    for (const std::string& dossier : {kDossierEchantillons, kDossierFixtures}) {
        for (const auto& entree : fs::directory_iterator(dossier))
            if (entree.path().extension() == ".hvn") fichiers.push_back(entree.path());
    }
    std::sort(fichiers.begin(), fichiers.end());
    ASSERT_GE(std::count_if(fichiers.begin(), fichiers.end(),
                            [](const fs::path& f) { return f.parent_path() == kDossierEchantillons; }),
              2);

    int relus = 0;
    for (const fs::path& fichier : fichiers) {
        SCOPED_TRACE(fichier.string());
        const std::string copie = Chemin("copie_" + fichier.filename().string());
        if (kFixturesRefusees.count(fichier.filename().string())) {
            std::unique_ptr<CProjet> projet;
            std::string erreur;
            int ligne = 0;
            EXPECT_EQ(CProjet::ChargerNouveau(fichier.string(), projet, erreur, ligne), -1);
            EXPECT_FALSE(projet);
            EXPECT_GT(ligne, 0);
            continue;
        }
        auto projet = ChargerEtResauver(fichier.string(), copie);
        ASSERT_TRUE(projet);
        const std::string original = SansRetourChariot(LireFichierTest(fichier.string()));
        EXPECT_EQ(LireFichierTest(copie), original);
        ++relus;
    }
    EXPECT_EQ(relus + static_cast<int>(kFixturesRefusees.size()), static_cast<int>(fichiers.size()));
}

// Replacing or removing the building used to keep the skylights standing on its room planes:
// they pointed at deleted planes and saving read freed memory. Now nothing that stood on a room
// plane of the old building stays, what stood elsewhere does, and the project saves and opens.
TEST_F(Echantillons, SansLeBatimentRienNeResteSurSesPlans) {
    for (const char* fichier : {"eclairage_artificiel.hvn", "eclairage_naturel.hvn"}) {
        for (const bool remplace : {false, true}) {
            SCOPED_TRACE(std::string(fichier) + (remplace ? ", building replaced" : ", building removed"));
            const std::unique_ptr<CProjet> projet = Charger(kDossierEchantillons + "/" + fichier);
            ASSERT_TRUE(projet);
            const CProjetCourantGarde courant(projet.get());
            const auto surPlanDuLocal = [](const CEntiteGraphique* e) {
                const CPlan* support = nullptr;
                if (const auto* puits = dynamic_cast<const CGroupePuitsDeLumiere*>(e)) support = puits->GetPlanDuLocal();
                else if (const auto* profile = dynamic_cast<const CGroupeProfile*>(e)) support = profile->GetPlanSupport();
                else if (const auto* surface = dynamic_cast<const CPlanSurface*>(e)) support = surface->GetPlanSupport();
                return support && support->GetTypeEntite() == TYPE_PLAN_DU_LOCAL;
            };
            std::vector<const CEntiteGraphique*> entites;
            for (int i = 0; i < projet->GetNbGroupes(); ++i) entites.push_back(projet->GetGroupe(i));
            for (int i = 0; i < projet->GetNbSurfaces(); ++i) entites.push_back(projet->GetSurface(i));
            for (int i = 0; i < projet->GetNbFenetres(); ++i) entites.push_back(projet->GetFenetre(i));
            std::vector<std::string> restants;
            int surPlans = 0;
            for (const CEntiteGraphique* e : entites) {
                if (surPlanDuLocal(e)) ++surPlans;
                else restants.push_back(e->GetNom());
            }
            ASSERT_GE(surPlans, 3);   // a skylight, a window, a surface at least

            projet->SetBatiment(remplace ? std::make_unique<CBatimentCubique>(10, 8, 3) : nullptr);
            std::vector<std::string> apres;
            for (int i = 0; i < projet->GetNbGroupes(); ++i) apres.push_back(projet->GetGroupe(i)->GetNom());
            for (int i = 0; i < projet->GetNbSurfaces(); ++i) apres.push_back(projet->GetSurface(i)->GetNom());
            for (int i = 0; i < projet->GetNbFenetres(); ++i) apres.push_back(projet->GetFenetre(i)->GetNom());
            EXPECT_EQ(apres, restants);

            const std::string chemin = Chemin("sans_batiment.hvn");
            ASSERT_EQ(projet->Sauver(chemin), 1);
            EXPECT_TRUE(Charger(chemin));
        }
    }
}

// What makes each sample worth opening: a project the acoustic calculation takes as it stands.
TEST_F(Echantillons, SontDesProjetsCalculables) {
    for (const SEchantillon& echantillon : kEchantillons) {
        SCOPED_TRACE(echantillon.fichier);
        const std::unique_ptr<CProjet> projet = Charger(kDossierEchantillons + "/" + echantillon.fichier);
        ASSERT_TRUE(projet);
        const CProjet& p = *projet;
        const CProjetCourantGarde courant(projet.get());
        if (p.GetDomaine() == DOMAINE_ECLAIRAGE) {
            EXPECT_EQ(p.GetTypeEclairage() == ECLAIRAGE_NATUREL ? VerifierDonneesCalculEclairageNaturel(p)
                                                                : VerifierDonneesCalculEclairage(p),
                      1);
            continue;
        }

        EXPECT_EQ(p.GetDomaine(), DOMAINE_ACOUSTIQUE);
        EXPECT_EQ(p.GetTypeAnalyse(), ANALYSE_OCTAVE);
        EXPECT_NE(p.GetAbsorptionAtmospherique(3), -9999.0);
        EXPECT_FALSE(p.GetBruitDeFond()->ANiveauIndefini());
        ASSERT_NE(p.GetBatiment(), nullptr);
        for (int i = 0; i < p.GetBatiment()->GetNbPlansDuLocal(); ++i)
            EXPECT_NE(p.GetBatiment()->GetPlanDuLocal(i)->GetProprieteAcoustique(0), nullptr) << "room plane " << i;
        for (int i = 0; i < p.GetNbProprietesAcoustiques(); ++i)
            EXPECT_TRUE(p.GetProprieteAcoustique(i)->ValeursValides(true)) << p.GetProprieteAcoustique(i)->GetNom();
        for (int i = 0; i < p.GetNbEcrans(); ++i) {
            const CPlanEcran* ecran = p.GetEcran(i);
            EXPECT_TRUE(ecran->EstCalculable() && ecran->EstDansBatiment()) << ecran->GetNom();
            EXPECT_EQ(ecran->GetProprieteAcoustique(0)->MemeTransmission(*ecran->GetProprieteAcoustique(1)), 1);
        }
        for (int i = 0; i < p.GetNbGroupes(); ++i)
            EXPECT_TRUE(p.GetGroupe(i)->EstCalculable() && p.GetGroupe(i)->EstDansBatiment()) << p.GetGroupe(i)->GetNom();
        for (int i = 0; i < p.GetNbSurfaces(); ++i)
            EXPECT_TRUE(p.GetSurface(i)->EstSurPlanSupport()) << p.GetSurface(i)->GetNom();
        for (int i = 0; i < p.GetNbSourcesAcoustiques(); ++i) {
            const CSourceAcoustique* source = p.GetSourceAcoustique(i);
            EXPECT_TRUE(source->GetTypeSource() && source->EstDansBatiment()) << source->GetNom();
        }
        for (int i = 0; i < p.GetNbZonesDeDecroissance(); ++i)
            EXPECT_TRUE(p.GetZoneDeDecroissance(i)->EstDansBatiment()) << p.GetZoneDeDecroissance(i)->GetNom();
        for (int i = 0; i < p.GetNbCalculsD2S(); ++i)
            EXPECT_TRUE(p.GetCalculD2S(i)->EstDansBatiment()) << p.GetCalculD2S(i)->GetNom();
        EXPECT_TRUE(p.RecepteursDansBatiment(CCelluleAcoustique::GetDiametreCourant()));
    }
}

}  // namespace
