#pragma once
// Builds the project a test starts from: domain, analysis, a box building and a few entities, in
// one expression. ProjetEssai().Octaves().Boite().TypesSource(2).Construire() gives an acoustic
// octave-band project on a 10 x 5 x 4 box with the source types "type1" and "type2"; and
// ProjetEssai(DOMAINE_ECLAIRAGE).Boite().MateriauEclairage("peinture").PlansDuLocalEclaires(1)
// .CelluleEclairage().Construire() a lighting project whose room planes all have that material.
// ProjetEssai(projet) goes on building a project held elsewhere (a window's, a host's).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/eclairage/CSourceEclairage.h"
#include "model/eclairage/CVolumePhotometrique.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/projet/CProjet.h"
#include "support/ModeleTest.h"

// A photometric volume over C 0..FinC by PasC and gamma 0..FinGamma by PasGamma, `Intensite` at
// every node, the upper half interpolated linearly.
struct SVolumeEssai {
    double FinC = 90, PasC = 90, FinGamma = 180, PasGamma = 90;
    double Intensite = 100;
};
// A window at (X, Y) in its wall's frame, Longueur x Hauteur, split into NbSourcesX x NbSourcesY
// sources for daylight, with a sun shade that deep when Casquette > 0.
struct SFenetreEssai {
    double X = 1, Y = 1, Longueur = 2, Hauteur = 1.5;
    int NbSourcesX = 0, NbSourcesY = 0;
    double Casquette = 0;
};

class ProjetEssai {
public:
    explicit ProjetEssai(Domaine domaine = DOMAINE_ACOUSTIQUE)
        : m_Possede(std::make_unique<CProjet>(0)), m_Projet(m_Possede.get()) {
        m_Projet->SetDomaine(domaine);
    }
    explicit ProjetEssai(CProjet& projet) : m_Projet(&projet) {}

    ProjetEssai& Octaves() {
        m_Projet->SetTypeAnalyse(ANALYSE_OCTAVE);
        return *this;
    }
    ProjetEssai& Cas(int nbCas) {
        m_Projet->SetTypeAnalyse(ANALYSE_CAS);
        m_Projet->SetNbCas(nbCas);
        return *this;
    }
    ProjetEssai& Eclairage(TypeEclairage type) {
        m_Projet->SetTypeEclairage(type);
        return *this;
    }
    // A box building l x p x h, corner at the origin.
    ProjetEssai& Boite(double l = 10, double p = 5, double h = 4) {
        m_Projet->SetBatiment(std::make_unique<CBatimentCubique>(l, p, h));
        return *this;
    }
    // Source types numbered 1..n, "type<n>", every band or case at `niveau`.
    ProjetEssai& TypesSource(int n, double niveau = 0) {
        for (int numero = 1; numero <= n; ++numero) {
            auto type = std::make_unique<CTypeSourceAcoustique>();
            type->SetNumero(numero);
            type->SetLibelle("type" + std::to_string(numero));
            for (int i = 0; i < m_Projet->GetNbCas(); ++i) type->SetNiveau(i, niveau);
            EXPECT_EQ(m_Projet->AjouterTypeSource(std::move(type)), 1);
        }
        return *this;
    }
    // A source of the type numbered `numero` at the position.
    ProjetEssai& Source(int numero, CPoint3D position, const std::string& libelle = {}) {
        auto source = std::make_unique<CSourceAcoustique>();
        source->SetPosition(position);
        source->SetTypeSource(m_Projet->GetTypeSource(numero - 1));
        if (!libelle.empty()) source->SetLibelle(libelle);
        EXPECT_EQ(m_Projet->AjouterSourceAcoustique(std::move(source)), 1);
        return *this;
    }

    // An optical material numbered `numero` (by default after the last one), reflecting half,
    // with 2 x 3 cells.
    ProjetEssai& MateriauEclairage(const std::string& libelle, int numero = 0) {
        auto materiau = std::make_unique<CProprieteEclairage>();
        materiau->SetNumero(numero ? numero : m_Projet->GetNbProprietesEclairage() + 1);
        materiau->SetLibelle(libelle);
        materiau->SetReflexion(0.5);
        materiau->SetNX(2);
        materiau->SetNY(3);
        EXPECT_EQ(m_Projet->AjouterProprieteEclairage(std::move(materiau)), 1);
        return *this;
    }
    // The last material added on faces 0 to nbFaces - 1 of every room plane.
    ProjetEssai& PlansDuLocalEclaires(int nbFaces) {
        CProprieteEclairage* materiau = m_Projet->ChercherProprieteEclairage(m_Projet->GetNbProprietesEclairage() - 1);
        const CBatiment* batiment = m_Projet->GetBatiment();
        for (int i = 0; batiment && i < batiment->GetNbPlansDuLocal(); ++i)
            for (int face = 0; face < nbFaces; ++face)
                batiment->GetPlanDuLocal(i)->SetProprieteEclairage(materiau, face);
        return *this;
    }
    // A work plane: the parallelogram of p1, p2, p3 cut into nx x ny cells (default: 4 x 3 m at
    // desk height, 4 x 3 cells).
    ProjetEssai& CelluleEclairage(CPoint3D p1 = {0, 0, 0.85}, CPoint3D p2 = {4, 0, 0.85}, CPoint3D p3 = {0, 3, 0.85},
                                  int nx = 4, int ny = 3) {
        auto cellule = std::make_unique<CCelluleEclairage>();
        cellule->SetPoint1(p1.x, p1.y, p1.z);
        cellule->SetPoint2(p2.x, p2.y, p2.z);
        cellule->SetPoint3(p3.x, p3.y, p3.z);
        cellule->SetNbX(static_cast<std::uint32_t>(nx));
        cellule->SetNbY(static_cast<std::uint32_t>(ny));
        EXPECT_EQ(m_Projet->AjouterCelluleEclairage(std::move(cellule)), 1);
        return *this;
    }

    // A photometric volume numbered after the last one.
    ProjetEssai& VolumePhotometrique(const std::string& nom, const SVolumeEssai& v = {}) {
        auto volume = std::make_unique<CVolumePhotometrique>();
        volume->SetNumero(m_Projet->GetNbVolumesPhotometriques() + 1);
        volume->SetNomVolume(nom);
        volume->SetFinC(v.FinC);
        volume->SetPasC(v.PasC);
        volume->SetFinGamma(v.FinGamma);
        volume->SetPasGamma(v.PasGamma);
        volume->SetInterpolationIndirecte(INTERPOLATION_LINEAIRE_INDIRECTE);
        CTableau3dim& tableau = volume->GetTableau();
        tableau.Redimensionner(volume->GetSolide().NbC(), volume->GetSolide().NbGamma(), 1);
        for (std::size_t i = 0; i < tableau.GetTaille(); ++i) tableau.SetValeur(i, v.Intensite);
        EXPECT_EQ(m_Projet->AjouterVolumePhotometrique(std::move(volume)), 1);
        return *this;
    }
    // A disc light source at the position, emitting by the Io.cos law.
    ProjetEssai& SourceEclairage(const std::string& libelle, CPoint3D position, double rayon = 0.2,
                                 double flux = 1000) {
        auto source = std::make_unique<CSourceEclairageCirculaire>();
        if (!libelle.empty()) source->SetLibelle(libelle);
        source->SetPosition(position.x, position.y, position.z);
        source->SetRayon(rayon);
        source->SetFlux(flux);
        source->SetIoCos(true);
        EXPECT_EQ(m_Projet->AjouterSourceEclairage(std::move(source)), 1);
        return *this;
    }
    // A window in the room plane of that index, placed in the frame of its reference rectangle.
    ProjetEssai& Fenetre(int planDuLocal, const SFenetreEssai& f = {}) {
        CPlan* mur = m_Projet->GetBatiment()->GetPlanDuLocal(planDuLocal);
        auto fenetre = std::make_unique<CPlanSurfaceRectangulaireFenetre>();
        fenetre->SetPlanSupport(mur);
        fenetre->SetRepereLocal(RepereDuPlan(*mur));
        fenetre->SetX(f.X);
        fenetre->SetY(f.Y);
        fenetre->SetLongueur(f.Longueur);
        fenetre->SetHauteur(f.Hauteur);
        fenetre->SetNbSourcesX(f.NbSourcesX);
        fenetre->SetNbSourcesY(f.NbSourcesY);
        fenetre->SetLongueurCasquette(f.Casquette);
        fenetre->MettreAJour();
        EXPECT_EQ(m_Projet->AjouterFenetre(std::move(fenetre)), 1);
        return *this;
    }

    // The project built so far; the builder stays usable.
    CProjet& Projet() { return *m_Projet; }
    // The last of each kind added.
    CProprieteEclairage* DernierMateriau() const {
        return m_Projet->GetProprieteEclairage(m_Projet->GetNbProprietesEclairage() - 1);
    }
    CVolumePhotometrique* DernierVolume() const {
        return m_Projet->GetVolumePhotometrique(m_Projet->GetNbVolumesPhotometriques() - 1);
    }
    CSourceEclairage* DerniereSource() const { return m_Projet->GetSourceEclairage(m_Projet->GetNbSourcesEclairage() - 1); }
    CPlanSurfaceRectangulaireFenetre* DerniereFenetre() const { return m_Projet->GetFenetre(m_Projet->GetNbFenetres() - 1); }
    CCelluleEclairage* DerniereCellule() const {
        return m_Projet->GetCelluleEclairage(m_Projet->GetNbCellulesEclairage() - 1);
    }
    // The project made here; not for one held elsewhere.
    std::unique_ptr<CProjet> Construire() {
        EXPECT_NE(m_Possede, nullptr) << "this builder works on a project held elsewhere";
        return std::move(m_Possede);
    }

private:
    std::unique_ptr<CProjet> m_Possede;   // empty when the project is held elsewhere, or once built
    CProjet* m_Projet;
};
