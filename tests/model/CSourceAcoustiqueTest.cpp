// Acoustic sources: the record and its type link, moves, copies and drawing.
#include "model/acoustique/CSourceAcoustique.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "cad/CadBase.h"
#include "core/DessinCAO.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "support/ModeleTest.h"

namespace {

// The record as the entity writes it.
std::string EnregistrementEcrit(CEntite& entite, int* resultat = nullptr) {
    char* tampon = nullptr;
    size_t taille = 0;
    FILE* f = open_memstream(&tampon, &taille);
    const int r = entite.Ecrire(f);
    // The stream has to be closed before the buffer is used: open_memstream only guarantees the
    // pointer and size after a flush or close. The buffer then belongs to the caller, who copies
    // it by length and releases it with free.
    std::fclose(f);
    std::string texte(tampon, taille);
    std::free(tampon);
    if (resultat) *resultat = r;
    return texte;
}

// An acoustic project in octave analysis, current while the test runs, holding the source type tsa2.
class SourceAcoustique : public ProjetCourantTest {
protected:
    // The tests depend on these settings: the arrow is drawn in octave analysis but not in case
    // analysis, and a source is calculable in the acoustic domain but not in lighting.
    void Configurer(CProjet& projet) override {
        projet.SetDomaine(DOMAINE_ACOUSTIQUE);
        projet.SetTypeAnalyse(ANALYSE_OCTAVE);
    }
    void SetUp() override {
        ProjetCourantTest::SetUp();
        // Two types are added so that a lookup by name has to choose between them. Positions count
        // from 0, so the type numbered 2 is at position 1.
        for (int numero = 1; numero <= 2; ++numero) {
            auto* type = new CTypeSourceAcoustique();
            type->SetNumero(numero);
            // Ownership passes to the project here; the fixture afterwards keeps a plain pointer
            // that it must not delete.
            ASSERT_EQ(m_Projet->AjouterTypeSource(std::unique_ptr<CTypeSourceAcoustique>(type)), 1);
        }
        m_Type = m_Projet->GetTypeSource(1);
        ASSERT_EQ(m_Type->GetNom(), "tsa2");
    }

    CTypeSourceAcoustique* m_Type = nullptr;
};

TEST_F(SourceAcoustique, EnregistrementReluEtReecritALIdentique) {
    // The texts are already in the written form, with six decimals and a blank for an empty label,
    // since they serve both as input and as expected output. The last field names the source type,
    // which must exist in the current project for the read to succeed.
    const struct {
        int numero;
        const char* texte;
    } enregistrements[] = {
        {4, "soa4\t \t1.000000\t2.000000\t1.500000\t0\ttsa2\t\n"},
        {7, "soa7\tMachine \xe0 caf\xe9\t-3.250000\t0.000000\t12.000000\t250000\ttsa1\t\n"},
    };
    for (const auto& e : enregistrements) {
        SCOPED_TRACE(e.texte);
        CSourceAcoustique source;
        ASSERT_EQ(DepuisTexte(e.texte, source), 1);
        source.SetNumeroEntite(e.numero);
        EXPECT_EQ(EnregistrementEcrit(source), e.texte);
    }

    CSourceAcoustique source;
    ASSERT_EQ(DepuisTexte(enregistrements[0].texte, source), 1);
    EXPECT_EQ(source.GetLibelle(), " ");
    EXPECT_EQ(source.GetPosition(), CPoint3D(1, 2, 1.5));
    EXPECT_EQ(source.GetNbRayons(), 0);
    // The pointers are compared: the source refers to the project's own type object, not to a copy
    // with the same name.
    EXPECT_EQ(source.GetTypeSource(), m_Type);
}

TEST_F(SourceAcoustique, EnregistrementMalFormeOuTypeIntrouvableRefuse) {
    const struct {
        const char* nom;
        const char* texte;
    } cas[] = {
        {"type absent du projet", "soa1\tS\t1\t2\t3\t0\ttsa9\t\n"},
        {"nom d'une autre espece", "soa1\tS\t1\t2\t3\t0\tpra1\t\n"},
        {"nom du type manquant", "soa1\tS\t1\t2\t3\t0\t\n"},
        {"coordonnee illisible", "soa1\tS\t1\tdeux\t3\t0\ttsa2\t\n"},
        {"coordonnee non finie", "soa1\tS\t1\tnan\t3\t0\ttsa2\t\n"},
        {"nombre de rayons negatif", "soa1\tS\t1\t2\t3\t-5\ttsa2\t\n"},
        {"champ en trop", "soa1\tS\t1\t2\t3\t0\ttsa2\t7\t\n"},
        {"libelle seul", "soa1\tS"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        CSourceAcoustique source;
        EXPECT_EQ(DepuisTexte(c.texte, source), -1);
        // A refused record leaves the source as constructed, even where the label "S" could be
        // read before the fault.
        EXPECT_EQ(source.GetTypeSource(), nullptr);
        EXPECT_EQ(source.GetLibelle(), "");
    }

    // Without a project no name resolves.
    const CProjetCourantGarde sansProjet(nullptr);
    CSourceAcoustique source;
    // This record has no fault of its own; it fails because the type name is looked up in the
    // current project, and there is none.
    EXPECT_EQ(DepuisTexte("soa1\tS\t1\t2\t3\t0\ttsa2\t\n", source), -1);
}

TEST_F(SourceAcoustique, SansTypePasDEnregistrement) {
    CSourceAcoustique source;
    int resultat = 0;
    // The type name is the last field, yet the output must be empty: the missing type has to be
    // noticed before the first byte is written.
    EXPECT_EQ(EnregistrementEcrit(source, &resultat), "");
    EXPECT_EQ(resultat, -1);
}

TEST_F(SourceAcoustique, TransformerNeDeplaceQueLaPosition) {
    CSourceAcoustique source;
    source.SetLibelle("S1");
    source.SetPosition(1, 2, 3);
    source.SetNbRayons(1000);
    source.SetTypeSource(m_Type);
    source.SetResidus({0.5, 0.25});

    // A quarter turn about Z through (1, 0, 0), after the translation (1, 0, 0).
    const double M[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    const double T[3] = {1, 0, 0};
    // The translation comes first: (1, 2, 3) becomes (2, 2, 3), which is (1, 2, 3) from the
    // centre. The turn maps (x, y) to (-y, x), giving (-2, 1, 3), and adding the centre back gives
    // (-1, 1, 3). Turning first would end at (0, 0, 3) instead.
    source.Transformer(M, T, CPoint3D(1, 0, 0));

    EXPECT_EQ(source.GetPosition(), CPoint3D(-1, 1, 3));
    EXPECT_EQ(source.GetLibelle(), "S1");
    EXPECT_EQ(source.GetNbRayons(), 1000);
    EXPECT_EQ(source.GetTypeSource(), m_Type);
    // A move keeps the residuals, whereas a clone starts without them.
    EXPECT_EQ(source.GetResidus(), (std::vector<double>{0.5, 0.25}));
}

TEST_F(SourceAcoustique, CopiePartageLeTypeSansNumeroNiResidus) {
    CSourceAcoustique source;
    source.SetNumeroEntite(5);
    source.SetLibelle("S1");
    source.SetPosition(1, 2, 3);
    source.SetNbRayons(1000);
    source.SetTypeSource(m_Type);
    source.SetResidus({0.5});

    // The clone comes back as a base pointer that owns it; the cast checks the real class and
    // gives a view valid as long as the owner lives.
    const std::unique_ptr<CEntiteGraphique> clone = source.Cloner();
    const auto* copie = dynamic_cast<const CSourceAcoustique*>(clone.get());
    ASSERT_NE(copie, nullptr);
    // The number 0 means not yet numbered, so the clone does not claim the name of the source it
    // came from.
    EXPECT_EQ(copie->GetNumeroEntite(), 0);
    EXPECT_EQ(copie->GetLibelle(), "S1");
    EXPECT_EQ(copie->GetPosition(), CPoint3D(1, 2, 3));
    EXPECT_EQ(copie->GetNbRayons(), 1000);
    EXPECT_EQ(copie->GetTypeSource(), m_Type);
    EXPECT_TRUE(copie->GetResidus().empty());
}

TEST_F(SourceAcoustique, DessinEnPropagationEtDansLesAutresTypes) {
    CreerBaseDessin();
    ASSERT_NE(BaseDessin, nullptr);
    EchelleVue = 40;   // symbol 0.8 m, arrow 1.2 m
    m_Type->SetDirective(true);
    // The axis has length 2 but the arrow below measures 1.2: the axis gives the direction, the
    // view scale gives the length.
    m_Type->SetAxe(CPoint3D(0, 0, 2));

    CSourceAcoustique source;
    source.SetNumeroEntite(3);
    source.SetPosition(1, 2, 3);
    source.SetTypeSource(m_Type);
    ASSERT_EQ(source.Dessiner(), 1);

    // Propagation: a block of the sphere and the arrow, inserted on "L_SOURCE", and four labels.
    EXPECT_EQ(BaseDessin->CalqueEntite(source.GetEntiteDessin()), "L_SOURCE");
    const CadEntite* bloc = BaseDessin->Bloc("soa3");
    ASSERT_NE(bloc, nullptr);
    // The order of the members matters to the lines below: the sphere comes first, then the arrow.
    ASSERT_EQ(bloc->Si<CadBloc>()->Membres.size(), 2u);
    const CadMaillageSphere* sphere = BaseDessin->Entite(bloc->Si<CadBloc>()->Membres[0])->Si<CadMaillageSphere>();
    ASSERT_NE(sphere, nullptr);
    // The symbol size of 0.8 is the sphere's diameter, hence a radius of 0.4.
    EXPECT_DOUBLE_EQ(sphere->Rayon, 0.4);
    const CadLigne* fleche = BaseDessin->Entite(bloc->Si<CadBloc>()->Membres[1])->Si<CadLigne>();
    ASSERT_NE(fleche, nullptr);
    EXPECT_DOUBLE_EQ(fleche->P2.z - fleche->P1.z, 1.2);
    EXPECT_EQ(BaseDessin->CalqueEntite(source.GetLabels()[kVueDessus]), "L_LABEL_SOURCE_DESSUS");
    EXPECT_EQ(BaseDessin->CalqueEntite(source.GetLabels()[kVue3D]), "L_LABEL_SOURCE_3D");

    // In case analysis there is no arrow.
    m_Projet->SetTypeAnalyse(ANALYSE_CAS);
    // Drawing again replaces the earlier result, so the block holds the sphere alone and not the
    // old arrow as well.
    source.Dessiner();
    EXPECT_EQ(BaseDessin->Entite(source.GetBloc())->Si<CadBloc>()->Membres.size(), 1u);

    // The other types: only the sphere, made but left to the owning zone or case.
    m_Projet->SetTypeCalculAcoustique(CALCUL_D2S);
    source.Dessiner();
    const CadEntite* seule = BaseDessin->Entite(source.GetEntiteDessin());
    ASSERT_NE(seule, nullptr);
    EXPECT_NE(seule->Si<CadMaillageSphere>(), nullptr);
    EXPECT_EQ(seule->Etat, CadEtatEntite::Creee);
    // Leaving propagation must also clear what the earlier drawings left behind: the block handle,
    // the label handles and the block named "soa3" in the drawing base.
    EXPECT_EQ(source.GetBloc(), kCadAucun);
    EXPECT_EQ(source.GetLabels(), CHandlesVues{});
    EXPECT_EQ(BaseDessin->Bloc("soa3"), nullptr);
}

TEST_F(SourceAcoustique, CalculableEnPropagationSeulement) {
    CSourceAcoustique source;
    EXPECT_TRUE(source.EstCalculable());
    m_Projet->SetTypeCalculAcoustique(CALCUL_DL2);
    EXPECT_FALSE(source.EstCalculable());
    // Propagation is restored first, so that the last refusal can come from the domain alone.
    m_Projet->SetTypeCalculAcoustique(CALCUL_PROPAGATION);
    m_Projet->SetDomaine(DOMAINE_ECLAIRAGE);
    EXPECT_FALSE(source.EstCalculable());
}

}  // namespace
