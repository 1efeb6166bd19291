#pragma once
// Builds the project a test starts from: domain, analysis, a box building and a few entities, in
// one expression. ProjetEssai().Octaves().Boite().TypesSource(2).Construire() gives an acoustic
// octave-band project on a 10 x 5 x 4 box with the source types "type1" and "type2"; and
// ProjetEssai(DOMAINE_ECLAIRAGE).Boite().MateriauEclairage("peinture").PlansDuLocalEclaires(1)
// .CelluleEclairage().Construire() a lighting project whose room planes all have that material.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/projet/CProjet.h"

class ProjetEssai {
public:
    explicit ProjetEssai(Domaine domaine = DOMAINE_ACOUSTIQUE) : m_Projet(std::make_unique<CProjet>(0)) {
        m_Projet->SetDomaine(domaine);
    }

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

    // An optical material numbered after the last one, reflecting half, with 2 x 3 cells.
    ProjetEssai& MateriauEclairage(const std::string& libelle) {
        auto materiau = std::make_unique<CProprieteEclairage>();
        materiau->SetNumero(m_Projet->GetNbProprietesEclairage() + 1);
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

    // The project built so far; the builder stays usable.
    CProjet& Projet() { return *m_Projet; }
    std::unique_ptr<CProjet> Construire() { return std::move(m_Projet); }

private:
    std::unique_ptr<CProjet> m_Projet;
};
