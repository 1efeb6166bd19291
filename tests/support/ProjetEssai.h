#pragma once
// Builds the project a test starts from: domain, analysis, a box building and a few entities, in
// one expression. ProjetEssai().Octaves().Boite().TypesSource(2).Construire() gives an acoustic
// octave-band project on a 10 x 5 x 4 box with the source types "type1" and "type2".
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/geometrie/CBatimentCubique.h"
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

    // The project built so far; the builder stays usable.
    CProjet& Projet() { return *m_Projet; }
    std::unique_ptr<CProjet> Construire() { return std::move(m_Projet); }

private:
    std::unique_ptr<CProjet> m_Projet;
};
