#pragma once
// A small acoustic project that holds one of every element the engine input writes: a 10 x 8 x 4 m
// room (wall 0 constrained), two screens (one diffracting along its top edge, one diffracting
// with no edge), a surface on the roof, one on the floor and one on a screen, an obstacle volume
// with diffracting top edges on the floor, a two-facet profile, a fitting grid of two zones of
// which one was never defined, two propagation sources (the second directive), three cells, a
// decay zone and one case of each of the Tr, D2S and DN types. Ray counts are tiny so that the
// engine reads and computes it in a moment.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/geometrie/CBatimentCubique.h"
#include "model/acoustique/CBdd.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CEncombrementAcoustique.h"
#include "model/groupes/CGroupeProfileCourbe.h"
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
#include "support/ModeleTest.h"

// Room planes of the cubic building: walls y = 0, x = L, y = W, x = 0, then floor and roof.
inline constexpr int kMurSud = 0, kSol = 4, kToit = 5;
inline constexpr int kNbRayonsEssai = 12;

// Every acoustic calculation type, in the order of TypeCalcul.
inline constexpr TypeCalcul kTypesCalculAcoustique[] = {CALCUL_PROPAGATION, CALCUL_DL2, CALCUL_TR, CALCUL_D2S, CALCUL_DN};

// The levels of the reference speech noise of the tests (normal voice at 1 m).
inline const std::vector<double> kParoleReference = {55.0, 57.0, 59.0, 53.0, 47.0, 41.0, 35.0};

// The reference database holds one speech noise, the D2S and DN talker.
inline void DefinirParoleReference() {
    auto* parole = new CBruitDeParole;
    ASSERT_EQ(parole->SetLibelle("Voix normale"), 1);
    parole->SetNiveaux(kParoleReference);
    ASSERT_EQ(CBdd::Instance()->AjouterBruitDeParole(parole), 1);
}

inline CProprieteAcoustique* AjouterPropriete(CProjet& projet, const char* libelle, double alpha, double tau) {
    auto* propriete = new CProprieteAcoustique;
    propriete->SetNumero(projet.GetNbProprietesAcoustiques() + 1);
    EXPECT_EQ(propriete->SetLibelle(libelle), 1);
    propriete->GetAbsorptions().assign(projet.GetNbCas(), alpha);
    propriete->GetTransmissions().assign(projet.GetNbCas(), tau);
    EXPECT_EQ(projet.AjouterProprieteAcoustique(std::unique_ptr<CProprieteAcoustique>(propriete)), 1);
    return propriete;
}

// A rectangle L x H at (x, y) in the frame of the support's reference rectangle.
inline CPlanSurfaceRectangulaire* AjouterSurface(CProjet& projet, CPlan* support, double x, double y, double l,
                                                 double h, CProprieteAcoustique* propriete) {
    CCoinsPlan c;
    EXPECT_EQ(support->GetRectangleRepere(c), 1);
    RepereLocal repere;
    repere.Origine = c[0];
    auto unitaire = [](const CPoint3D& a, const CPoint3D& b, double* u) {
        const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z, n = std::sqrt(dx * dx + dy * dy + dz * dz);
        u[0] = dx / n;
        u[1] = dy / n;
        u[2] = dz / n;
    };
    unitaire(c[0], c[1], repere.DirectionX);
    unitaire(c[0], c[3], repere.DirectionY);
    auto* surface = new CPlanSurfaceRectangulaire;
    surface->SetPlanSupport(support);
    surface->SetRepereLocal(repere);
    surface->SetX(x);
    surface->SetY(y);
    surface->SetLongueur(l);
    surface->SetHauteur(h);
    surface->CalculerSommets();
    surface->SetProprieteAcoustique(propriete, 0);
    EXPECT_EQ(projet.AjouterSurface(std::unique_ptr<CPlanSurface>(surface)), 1);
    return surface;
}

// The acoustic project above, current, in octave bands or in `nbCas` treatment cases.
class ProjetCalculTest : public ProjetAcoustiqueTest {
protected:
    void TearDown() override {
        ProjetAcoustiqueTest::TearDown();
        CBdd::Liberer();
    }

    // nbCas 0: octave analysis.
    void Construire(int nbCas = 0) {
        CProjet& p = *m_Projet;
        p.SetTitre("Essai");
        p.SetSousTitre("Local de 10 x 8 x 4 m");
        if (nbCas > 0) {
            p.SetTypeAnalyse(ANALYSE_CAS);
            p.SetNbCas(nbCas);
            p.SetFrequenceDiffractante(500);
        } else {
            p.SetTypeAnalyse(ANALYSE_OCTAVE);
        }
        const int nb = p.GetNbCas();
        for (int i = 0; i < nb; ++i) p.SetAbsorptionAtmospherique(i, i < 3 ? -9999.0 : 0.001 * i);
        for (int t = 0; t < kNbTypesCalcul; ++t) p.SetNbReflexions(static_cast<TypeCalcul>(t), 3);
        for (int i = 0; i < nb; ++i) p.GetBruitDeFond()->SetNiveau(i, 30.0 + i);

        m_Murs = AjouterPropriete(p, "Murs", 0.1, 0.0);
        m_Inutile = AjouterPropriete(p, "Inutile", 0.9, 0.0);
        m_Sol = AjouterPropriete(p, "Sol", 0.05, 0.0);
        m_Ecran = AjouterPropriete(p, "Ecran", 0.3, 0.01);
        m_Absorbant = AjouterPropriete(p, "Absorbant", 0.6, 0.0);
        m_Carter = AjouterPropriete(p, "Carter", 0.2, 0.0);

        auto* batiment = new CBatimentCubique(10, 8, 4);
        for (int i = 0; i < 6; ++i) batiment->GetPlanDuLocal(i)->SetProprieteAcoustique(i == kSol ? m_Sol : m_Murs, 0);
        batiment->GetPlanDuLocal(kMurSud)->PlanContraint = true;
        p.SetBatiment(std::unique_ptr<CBatiment>(batiment));

        // Screens: x = 3 diffracting at its top edge, x = 7 diffracting with no edge.
        for (double x : {3.0, 7.0}) {
            auto* ecran = new CPlanEcranRectangulaire({x, 2, 0}, {x, 5, 0}, {x, 2, 2});
            ecran->SetProprieteAcoustique(m_Ecran, 0);
            ecran->SetProprieteAcoustique(m_Ecran, 1);
            ecran->SetTransmissionFace(0, true);
            ecran->SetTransmissionFace(1, true);
            ecran->SetDiffraction(true);
            if (x == 3.0) ecran->SetAreteDiffractante(2, true);
            ASSERT_EQ(p.AjouterEcran(std::unique_ptr<CPlanEcran>(ecran)), 1);
        }
        AjouterSurface(p, batiment->GetPlanDuLocal(kToit), 1, 1, 4, 2, m_Absorbant);
        AjouterSurface(p, batiment->GetPlanDuLocal(kSol), 1, 5, 2, 1, m_Absorbant);
        AjouterSurface(p, p.GetEcran(0), 0.5, 0.5, 1, 1, m_Absorbant)->SetTransmission(true);

        auto* volume = new CGroupeVolume;
        volume->SetDimensions(1.5, 1, 1);
        volume->SetOrigine({5, 5.5, 0});
        ASSERT_EQ(volume->ConstruireFaces(), 1);
        for (int face = 0; face < kNbFacesVolume; ++face) volume->Face(face)->SetProprieteAcoustique(m_Carter, 0);
        volume->SetDiffraction(true);
        for (AreteVolume arete : {2, 6, 7, 10}) volume->SetAreteDiffractante(arete, true);
        ASSERT_EQ(p.AjouterGroupe(std::unique_ptr<CGroupe>(volume)), 1);

        auto* profile = new CGroupeProfileCourbe;
        profile->SetNombrePoints(3);
        profile->SetPoint(0, 1, 6.5);
        profile->SetPoint(1, 2, 6.5);
        profile->SetPoint(2, 2, 7.5);
        profile->SetHauteur(1.5);
        profile->SetPlanSupport(batiment->GetPlanDuLocal(kSol));
        profile->SetDirectionX({1, 0, 0});
        profile->SetDirectionY({0, 1, 0});
        profile->SetOrigine({0, 0, 0});
        profile->SetOrientationRepere(CGroupeProfile::kDirect);
        ASSERT_EQ(profile->ConstruireFacettes(), 1);
        for (int i = 0; i < profile->NombreEntites(); ++i) profile->Facette(i)->SetProprieteAcoustique(m_Carter, 0);
        ASSERT_EQ(p.AjouterGroupe(std::unique_ptr<CGroupe>(profile)), 1);

        // Fitting grid: two zones along x; the second was never defined.
        auto* grille = new CEncombrementAcoustique(nb);
        grille->SetNbZonesX(2);
        grille->SetLimiteX(0, 5);
        grille->SetLimiteX(1, 10);
        grille->SetLimiteY(0, 8);
        grille->SetLimiteZ(0, 4);
        grille->GetMatrice() = CMatrice3DProprietesZones(2, 1, 1, nb);
        CProprietesZone zone(nb);
        zone.SetDefinie(true);
        zone.SetFrequenceDiffusion(0.1);
        zone.GetAbsorptions().assign(nb, 0.2);
        grille->GetMatrice().SetZone(0, 0, 0, zone);
        p.SetEncombrement(std::unique_ptr<CEncombrementAcoustique>(grille));

        // Sources: the second one's type is directive with one lobe per octave band.
        auto* machine = new CTypeSourceAcoustique;
        machine->SetNumero(1);
        machine->GetNiveaux().assign(nb, 90.0);
        ASSERT_EQ(p.AjouterTypeSource(std::unique_ptr<CTypeSourceAcoustique>(machine)), 1);
        auto* directive = new CTypeSourceAcoustique;
        directive->SetNumero(2);
        directive->GetNiveaux().assign(nb, 85.0);
        directive->SetDirective(true);
        directive->SetAxe({1, 0, 0});
        directive->SetLobes(std::vector<std::vector<s_Lobe>>(kNbBandesOctave, {s_Lobe{0, 3, 90}}));
        ASSERT_EQ(p.AjouterTypeSource(std::unique_ptr<CTypeSourceAcoustique>(directive)), 1);
        const CPoint3D positions[] = {{2, 2, 1.2}, {8.5, 6, 1.5}};
        for (int i = 0; i < 2; ++i) {
            auto* source = new CSourceAcoustique;
            source->SetPosition(positions[i]);
            source->SetNbRayons(kNbRayonsEssai);
            source->SetTypeSource(i == 0 ? machine : directive);
            ASSERT_EQ(p.AjouterSourceAcoustique(std::unique_ptr<CSourceAcoustique>(source)), 1);
        }
        for (const CPoint3D& centre : {CPoint3D(5, 1, 1.5), CPoint3D(5, 7, 1.5), CPoint3D(9, 4, 1.5)}) {
            auto* cellule = new CCelluleAcoustique;
            cellule->SetCentre(centre);
            ASSERT_EQ(p.AjouterCelluleAcoustique(std::unique_ptr<CCelluleAcoustique>(cellule)), 1);
        }

        auto* zoneDl2 = new CZoneDeDecroissance;
        zoneDl2->SetPosition(2, 4, 1.0);
        zoneDl2->SetNbRayons(kNbRayonsEssai);
        zoneDl2->SetPuissance(90);
        zoneDl2->SetDirections(true, false, false, false);
        zoneDl2->SetLongueurs(6, 6, 6, 6);
        zoneDl2->GenererCellules();
        ASSERT_EQ(p.AjouterZoneDeDecroissance(std::unique_ptr<CZoneDeDecroissance>(zoneDl2)), 1);

        AjouterCas(new CTypeCalculAcoustiqueTr, {1.5, 6, 1.2}, {{4, 7, 1.2}, {8, 7, 1.2}});
        AjouterCas(new CTypeCalculAcoustiqueD2S, {1.5, 1, 1.2}, {{4, 1, 1.2}, {6, 1, 1.2}, {8, 1, 1.2}});
        AjouterCas(new CTypeCalculAcoustiqueDN, {9, 1, 1.2}, {{8, 3, 1.2}});
    }

    void AjouterCas(CTypeCalculAcoustique* cas, CPoint3D source, const std::vector<CPoint3D>& centres) {
        cas->SetPosition(source.x, source.y, source.z);
        cas->SetNbRayons(kNbRayonsEssai);
        CCellulesAcoustiques cellules;
        for (const CPoint3D& centre : centres) {
            cellules.push_back(std::make_unique<CCelluleAcoustique>());
            cellules.back()->SetCentre(centre);
        }
        cas->SetCellules(std::move(cellules));
        int resultat = -1;
        if (auto* tr = dynamic_cast<CTypeCalculAcoustiqueTr*>(cas)) resultat = m_Projet->AjouterCalculTr(std::unique_ptr<CTypeCalculAcoustiqueTr>(tr));
        else if (auto* d2s = dynamic_cast<CTypeCalculAcoustiqueD2S*>(cas)) resultat = m_Projet->AjouterCalculD2S(std::unique_ptr<CTypeCalculAcoustiqueD2S>(d2s));
        else if (auto* dn = dynamic_cast<CTypeCalculAcoustiqueDN*>(cas)) resultat = m_Projet->AjouterCalculDN(std::unique_ptr<CTypeCalculAcoustiqueDN>(dn));
        ASSERT_EQ(resultat, 1);
    }

    CProprieteAcoustique *m_Murs = nullptr, *m_Inutile = nullptr, *m_Sol = nullptr, *m_Ecran = nullptr,
                         *m_Absorbant = nullptr, *m_Carter = nullptr;
};
