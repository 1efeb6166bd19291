#pragma once
// The lighting map window on the test host over the artificial-lighting sample (a 10 x 8 x 3 m
// room, a 9 x 7 work plane at 0.85 m, a window, a skylight, a volume, a screen), with grids
// the test fills. Numbers are shown with a decimal comma.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "charts/CSerieGrilleCouleur.h"
#include "core/DessinSerie.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "platform/Nombres.h"
#include "results/eclairage/TResultatCartographieEclairage.h"
#include "support/DialogueEssai.h"

inline const std::string kEclairageArtificielEssai = std::string(HALVANE_SOURCES) + "/samples/eclairage_artificiel.hvn";

class CarteEclairageTest : public DialogueSurHoteTest {
protected:
    void SetUp() override {
        m_Separateur = SeparateurDecimal();
        DefinirSeparateurDecimal(',');
        OuvrirFichier(kEclairageArtificielEssai);
    }
    void TearDown() override {
        m_Fenetre.reset();
        DefinirSeparateurDecimal(m_Separateur);
    }

    CCelluleEclairage* PlanDeTravail() const { return m_Projet->GetCelluleEclairage(0); }
    CPlanDuLocal* PlanDuLocal(int i) const { return m_Projet->GetBatiment()->GetPlanDuLocal(i); }
    // The room plane whose vertices all stand at that coordinate (0 x, 1 y, 2 z).
    CPlanDuLocal* Paroi(int axe, double valeur) const {
        for (int i = 0; i < m_Projet->GetBatiment()->GetNbPlansDuLocal(); ++i) {
            CPlanDuLocal* p = PlanDuLocal(i);
            bool dedans = true;
            for (const CPoint3D& s : p->GetSommets()) dedans = dedans && std::abs((axe == 0 ? s.x : axe == 1 ? s.y : s.z) - valeur) < 1e-9;
            if (dedans) return p;
        }
        return nullptr;
    }
    // A work-plane grid of its own size whose cell (i, j) is valeur(i, j).
    template <class Valeur>
    static std::unique_ptr<CNiveauxEclairage> Grille(int nx, int ny, const Valeur& valeur) {
        auto g = std::make_unique<CNiveauxEclairage>(nx, ny);
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j) g->SetEclairement(i, j, valeur(i, j));
        return g;
    }
    // The artificial grid of the work plane: 100 + 10 i + j.
    void RemplirPlanDeTravail() {
        CCelluleEclairage* c = PlanDeTravail();
        c->SetNiveauxEclairage(Grille(c->GetNbX(), c->GetNbY(), [](int i, int j) { return 100.0 + 10 * i + j; }));
    }
    // The artificial grid of a plane's face, every cell at the value.
    static void RemplirFace(CPlan* plan, int face, double valeur) {
        const CProprieteEclairage* p = plan->GetProprieteEclairage(face);
        ASSERT_NE(p, nullptr);
        plan->SetNiveauxEclairage(Grille(p->GetNX(), p->GetNY(), [=](int, int) { return valeur; }), face);
    }
    void Choisir(std::vector<s_SelCartoEclairage> selections) { m_Hote.SelectionsCartes = std::move(selections); }
    static s_SelCartoEclairage Face(CEntite* e, int face = 0) { return {e, e, face}; }

    TResultatCartographieEclairage& OuvrirCarte() {
        m_Fenetre = std::make_unique<TResultatCartographieEclairage>(m_Hote);
        m_Harnais.Piloter(*m_Fenetre);
        m_Fenetre->show();
        return *m_Fenetre;
    }
    // The read-out at a point of the map's plane.
    static std::string Lecture(TResultatCartographieEclairage& f, double h, double v) {
        f.ChartToolNiveauChange(h, v);
        return f.EditNiveau->text().toStdString();
    }
    static int CellulesColoriees(const TResultatCartographieEclairage& f) {
        int n = 0;
        for (const CCelluleGrille& c : f._CellulesSerie->Cellules()) n += c.Couleur != kSerieCouleurAucune;
        return n;
    }

    std::unique_ptr<TResultatCartographieEclairage> m_Fenetre;
    char m_Separateur = '.';
};
