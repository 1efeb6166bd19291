#pragma once
// The acoustic map window over a small project made by the test: a 20 x 10 x 4 m building, one
// source type, a background of 20 dB in every band, and cells whose levels the test sets.
// Numbers are shown with a decimal comma.
#include <gtest/gtest.h>

#include <QTreeWidget>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "model/acoustique/CBruit.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/projet/CProjet.h"
#include "results/acoustique/TResultatCartographieAcoustique.h"
#include "support/HoteResultatsTest.h"
#include "support/ModeleTest.h"
#include "support/ProjetEssai.h"

namespace {

constexpr int kBandes = 8;    // 7 octave bands and the A-weighted total

class Cartographie : public CHoteResultatsTest {
protected:
    void SetUp() override {
        CHoteResultatsTest::SetUp();
        m_Projet = ProjetEssai().Octaves().Boite(20, 10, 4).Construire();
        m_Courant.emplace(m_Projet.get());
        auto type = std::make_unique<CTypeSourceAcoustique>();
        type->SetNumero(1);
        m_Type = type.get();
        m_Projet->AjouterTypeSource(std::move(type));
        auto fond = std::make_unique<CBruitDeFond>(7);
        for (int b = 0; b < 7; ++b) fond->SetNiveau(b, 20);
        m_Projet->SetBruitDeFond(std::move(fond));
    }
    void TearDown() override {
        m_Fenetre.reset();
        CHoteResultatsTest::TearDown();
    }

    void Sources(int n) {
        for (int s = 0; s < n; ++s) AjouterSource(*m_Projet, m_Type, CPoint3D(1 + s, 1, 1));
    }
    // A cell whose source s has level niveaux[s] in every band.
    CCelluleAcoustique* Cellule(double x, double y, double z, const std::vector<double>& niveaux) {
        auto c = std::make_unique<CCelluleAcoustique>();
        c->SetCentre(x, y, z);
        c->DimensionnerNiveaux(static_cast<int>(niveaux.size()), kBandes);
        c->DimensionnerNiveauxTotaux(kBandes);
        c->DimensionnerNiveauxSaisis(kBandes);
        for (size_t s = 0; s < niveaux.size(); ++s)
            for (int b = 0; b < kBandes; ++b) c->SetNiveau(static_cast<int>(s), b, static_cast<float>(niveaux[s]));
        CCelluleAcoustique* p = c.get();
        m_Projet->AjouterCelluleAcoustique(std::move(c));
        return p;
    }
    TResultatCartographieAcoustique& Ouvrir() {
        m_Fenetre = std::make_unique<TResultatCartographieAcoustique>();
        m_Harnais.Piloter(*m_Fenetre);
        m_Fenetre->show();
        return *m_Fenetre;
    }
    // The window at the size where its chart has the design's size, to which the framing's
    // margins were fitted: on a desktop's screen the window opens as high as its side column, and
    // the chart takes that height and more width.
    static void GrapheDeConception(TResultatCartographieAcoustique& f) {
        f.resize(f.size() - (f.Cartographie->size() - f.TailleGraphe()));
        CHarnaisFenetre::LaisserAgir();
        ASSERT_EQ(f.Cartographie->size(), f.TailleGraphe());
    }
    void Cocher(TResultatCartographieAcoustique& f, int numero, bool coche) {
        f.LigneSource(numero)->setCheckState(0, coche ? Qt::Checked : Qt::Unchecked);
    }
    std::vector<std::string> Textes() const {
        std::vector<std::string> t;
        for (const auto& m : m_Harnais.Messages()) t.push_back(m.Texte);
        return t;
    }

    CTypeSourceAcoustique* m_Type = nullptr;
    std::unique_ptr<TResultatCartographieAcoustique> m_Fenetre;
};

// The energetic sum of levels in dB.
inline double Somme(std::initializer_list<double> l) {
    double s = 0;
    for (double v : l) s += std::pow(10.0, v / 10);
    return 10 * std::log10(s);
}

}  // namespace
