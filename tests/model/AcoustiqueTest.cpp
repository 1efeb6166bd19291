// Records, default sizes and resizing of the acoustic plane properties, source types, noise
// spectra and the fitting grid.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cad/CadBase.h"
#include "core/DessinCAO.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CEncombrementAcoustique.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "support/DossierTemporaire.h"
#include "support/ModeleTest.h"

namespace {

// A temporary folder per test; ProjetCourant is null again when the test ends.
class Acoustique : public EtatPropreTest {
protected:
    // Opens a project of that analysis and count as ProjetCourant.
    CProjet& OuvrirProjet(TypeAnalyse analyse, int nbCas) {
        m_Projet = std::make_unique<CProjet>(0);
        m_Projet->SetTypeAnalyse(analyse);
        m_Projet->SetNbCas(nbCas);
        m_Courant.emplace(m_Projet.get());
        return *m_Projet;
    }

    std::string Chemin() const { return m_Dossier / "enregistrement.txt"; }

    // The record as the entity writes it into a file.
    std::string Ecrire(CEntite& entite) {
        FILE* f = std::fopen(Chemin().c_str(), "w");
        EXPECT_NE(f, nullptr);
        EXPECT_EQ(entite.Ecrire(f), 1);
        std::fclose(f);
        return Contenu();
    }

    // Reads the first record of `texte` as the project reader does: the name and its tabs with
    // "%s%[\t]", split by DecomposerNom, then the entity's Lire. `suite` gets what is left.
    int Lire(const std::string& texte, CEntite& entite, std::string* suite = nullptr) {
        std::ofstream(Chemin(), std::ios::binary) << texte;
        FILE* f = std::fopen(Chemin().c_str(), "r");
        EXPECT_NE(f, nullptr);
        char nom[64] = {}, tabs[64] = {};
        EXPECT_EQ(std::fscanf(f, "%63s%63[\t]", nom, tabs), 2);
        std::string code;
        int numero = 0;
        DecomposerNom(nom, code, numero);
        EXPECT_EQ(code, entite.GetCodeType());
        entite.SetNumeroEntite(numero);
        const int resultat = entite.Lire(f);
        if (suite) {
            suite->clear();
            for (int c; (c = std::fgetc(f)) != EOF;) suite->push_back(static_cast<char>(c));
        }
        std::fclose(f);
        return resultat;
    }

    // Written, read back into a new entity of the default constructor, written again: the
    // second record must be the first, byte for byte.
    template <class T>
    std::string AllerRetour(T& entite, std::function<std::unique_ptr<T>()> creer = [] { return std::make_unique<T>(); }) {
        const std::string premier = Ecrire(entite);
        std::unique_ptr<T> relu = creer();
        EXPECT_EQ(Lire(premier, *relu), 1) << premier;
        EXPECT_EQ(Ecrire(*relu), premier);
        return premier;
    }

private:
    std::string Contenu() const {
        std::ifstream in(Chemin(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    CDossierTemporaire m_Dossier{"acoustique"};
    std::unique_ptr<CProjet> m_Projet;
    std::optional<CProjetCourantGarde> m_Courant;   // after the project, so that it goes first
};

// --- Plane properties

TEST_F(Acoustique, CProprieteAcoustiqueEnregistrementExactEtAllerRetour) {
    OuvrirProjet(ANALYSE_CAS, 2);
    CProprieteAcoustique propriete;
    propriete.SetNumeroEntite(3);
    propriete.SetNumero(2);
    propriete.GetAbsorptions() = {0.25, 1};
    propriete.GetTransmissions() = {0.001, 0};
    // An empty label goes out as one blank and comes back as one blank.
    EXPECT_EQ(AllerRetour(propriete), "pra3\t2\t \t0.250000\t1.000000\t0.001000\t0.000000\t\n");

    propriete.SetLibelle("B\xE9ton cellulaire 20 cm");   // code page 1252, blanks inside
    AllerRetour(propriete);
    CProprieteAcoustique relue;
    ASSERT_EQ(Lire(Ecrire(propriete), relue), 1);
    EXPECT_EQ(relue.GetLibelle(), "B\xE9ton cellulaire 20 cm");
    EXPECT_EQ(relue.GetNumeroEntite(), 3);
}

TEST_F(Acoustique, LibellesEcritsToujoursRelisibles) {
    // A tab or line end in a label would split the record: the setter refuses it and keeps the
    // label it had. An overlong label would be refused on loading: the writer cuts it.
    CProprieteAcoustique propriete;
    ASSERT_EQ(propriete.SetLibelle("Laine de roche"), 1);
    EXPECT_EQ(propriete.SetLibelle("Laine\tde\nroche\r"), -1);
    CProprieteAcoustique relue;
    ASSERT_EQ(Lire(Ecrire(propriete), relue), 1);
    EXPECT_EQ(relue.GetLibelle(), "Laine de roche");

    CBruitDeParole parole;
    parole.SetLibelle(std::string(5000, 'x'));
    CBruitDeParole relu;
    ASSERT_EQ(Lire(Ecrire(parole), relu), 1);
    EXPECT_EQ(relu.GetLibelle(), std::string(4096, 'x'));
}

TEST(ConversionTransmission, AffaiblissementEtCoefficientAuxLimites) {
    // 999 dB stands for "no transmission" both ways; what is not a number transmits nothing.
    const double nan = std::nan("");
    const struct {
        const char* nom;
        double tau, affaiblissement;
    } versR[] = {
        {"tau nul", 0, 999},           {"tau negatif", -0.5, 999}, {"tau pas un nombre", nan, 999},
        {"tout transmis", 1, 0},       {"30 dB", 0.001, 30},       {"tres faible, au-dela de 999", 1e-120, 1200},
    };
    for (const auto& c : versR) {
        SCOPED_TRACE(c.nom);
        EXPECT_NEAR(TransmissionEnAffaiblissement(c.tau), c.affaiblissement, 1e-9);
    }
    const struct {
        const char* nom;
        double affaiblissement, tau;
    } versTau[] = {
        {"999 dB", 999, 0}, {"au-dela", 1500, 0}, {"pas un nombre", nan, 0},
        {"0 dB", 0, 1},     {"30 dB", 30, 0.001}, {"juste sous 999", 998.9, std::pow(10.0, -99.89)},
    };
    for (const auto& c : versTau) {
        SCOPED_TRACE(c.nom);
        EXPECT_NEAR(AffaiblissementEnTransmission(c.affaiblissement), c.tau, 1e-12 * c.tau);
    }
}

TEST(CProprieteAcoustique, MemeTransmissionAuCinqMilliemeDeDecibel) {
    const auto propriete = [](std::vector<double> affaiblissements, double alpha) {
        CProprieteAcoustique p(static_cast<int>(affaiblissements.size()));
        for (size_t i = 0; i < affaiblissements.size(); ++i) {
            p.SetAbsorption(static_cast<int>(i), alpha);
            p.SetTransmission(static_cast<int>(i), AffaiblissementEnTransmission(affaiblissements[i]));
        }
        return p;
    };
    const CProprieteAcoustique reference = propriete({20, 20}, 0.1);
    const struct {
        const char* nom;
        CProprieteAcoustique autre;
        int attendu;
    } cas[] = {
        {"20.004 dB", propriete({20, 20.004}, 0.1), 1},
        {"20.006 dB", propriete({20, 20.006}, 0.1), 0},
        {"absorption differente", propriete({20, 20}, 0.9), 1},
        {"ne transmet pas", propriete({20, 999}, 0.1), 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(reference.MemeTransmission(c.autre), c.attendu);
        EXPECT_EQ(c.autre.MemeTransmission(reference), c.attendu);
    }
    // Neither transmits: 999 = 999.
    EXPECT_EQ(propriete({999, 999}, 0).MemeTransmission(CProprieteAcoustique(2)), 1);
}

TEST(CProprieteAcoustique, ValeursValidesAvecEtSansTransmission) {
    const double nan = std::nan("");
    const struct {
        const char* nom;
        double alpha, tau;
        bool sansTransmission, avecTransmission;
    } cas[] = {
        {"absorbe tout", 1, 0, true, true},
        {"somme au-dela de 1", 0.6, 0.5, true, false},
        {"somme exactement 1", 0.5, 0.5, true, true},
        {"alpha negatif", -0.01, 0, false, false},
        {"alpha au-dela de 1", 1.01, 0, false, false},
        {"alpha pas un nombre", nan, 0, false, false},
        {"tau negatif", 0.2, -0.01, true, false},
        {"tau pas un nombre", 0.2, nan, true, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        CProprieteAcoustique p(3);
        p.GetAbsorptions() = {0.5, c.alpha, 0};   // the fault in a middle band
        p.GetTransmissions() = {0.5, c.tau, 0};
        EXPECT_EQ(p.ValeursValides(false), c.sansTransmission);
        EXPECT_EQ(p.ValeursValides(true), c.avecTransmission);
    }
    // A transmission spectrum shorter than the absorption one lacks a tau.
    CProprieteAcoustique courte(2);
    courte.GetTransmissions().resize(1);
    EXPECT_FALSE(courte.ValeursValides(true));
    EXPECT_TRUE(courte.ValeursValides(false));
}

TEST(LibellesEtIndices, TabulationOuFinDeLigneRefuseesIndiceHorsSpectreSansEffet) {
    CTypeSourceAcoustique type(7);
    CSourceAcoustique source;
    CBruitDeParole parole;
    const std::vector<std::pair<const char*, std::function<int(const std::string&)>>> setters = {
        {"type", [&](const std::string& l) { return type.SetLibelle(l); }},
        {"source", [&](const std::string& l) { return source.SetLibelle(l); }},
        {"bruit", [&](const std::string& l) { return parole.SetLibelle(l); }},
    };
    const auto libelles = [&] { return type.GetLibelle() + "|" + source.GetLibelle() + "|" + parole.GetLibelle(); };
    for (const auto& [nom, setter] : setters) {
        SCOPED_TRACE(nom);
        EXPECT_EQ(setter("Ancien"), 1);
        for (const char* refuse : {"a\tb", "a\nb", "a\rb"}) EXPECT_EQ(setter(refuse), -1);
    }
    EXPECT_EQ(libelles(), "Ancien|Ancien|Ancien");

    // Out of the spectrum: neutral values, and nothing written.
    CProprieteAcoustique propriete(7);
    for (int i : {-1, 7}) {
        SCOPED_TRACE(i);
        propriete.SetAbsorption(i, 0.5);
        propriete.SetTransmission(i, 0.5);
        type.SetNiveau(i, 80);
        parole.SetNiveau(i, 60);
        EXPECT_EQ(propriete.GetAbsorption(i), 0.0);
        EXPECT_EQ(propriete.GetTransmission(i), 0.0);
        EXPECT_EQ(propriete.GetAffaiblissement(i), 999.0);
        EXPECT_EQ(type.GetNiveau(i), 0.0);
        EXPECT_EQ(parole.GetNiveau(i), CBruit::kNiveauIndefini);
    }
    EXPECT_EQ(propriete.GetAbsorptions(), std::vector<double>(7, 0.0));
    EXPECT_EQ(type.GetNiveaux(), std::vector<double>(7, 0.0));
    EXPECT_EQ(parole.GetNiveaux(), std::vector<double>(7, 0.0));
}

// --- Source types

TEST_F(Acoustique, CTypeSourceAcoustiqueDirectifAvecLobesAllerRetour) {
    OuvrirProjet(ANALYSE_OCTAVE, kNbBandesOctave);
    CTypeSourceAcoustique type;
    type.SetNumeroEntite(2);
    type.SetLibelle("Compresseur");
    type.SetNumero(4);
    type.SetNiveaux({80, 82, 85, 90, 88, 84, 79.5});
    type.SetDirective(true);
    type.SetAxe({0, 0, 1});
    const s_Lobe a{0, 3, 30}, b{90, -2.5, 45}, c{180, 1, 20};
    type.SetLobes({{a, b}, {}, {}, {c}, {}, {}, {a, b, c}});

    const std::string enregistrement = AllerRetour(type);
    EXPECT_NE(enregistrement.find("\t1\t0.000000\t0.000000\t1.000000\t2\t0.000000\t3.000000\t30.000000\t90.000000\t"
                                  "-2.500000\t45.000000\t0\t0\t1\t180.000000\t"),
              std::string::npos)
        << enregistrement;

    CTypeSourceAcoustique relu;
    ASSERT_EQ(Lire(enregistrement, relu), 1);
    EXPECT_EQ(relu.GetLobes(), type.GetLobes());
    EXPECT_EQ(relu.GetNumero(), 4);
}

TEST_F(Acoustique, CTypeSourceAcoustiqueNonDirectifRelueSansLobesNiAxe) {
    OuvrirProjet(ANALYSE_OCTAVE, kNbBandesOctave);
    CTypeSourceAcoustique type;
    type.SetAxe({1, 2, 3});   // not written: the type is not directive
    const std::string enregistrement = AllerRetour(type);
    EXPECT_EQ(enregistrement.substr(enregistrement.size() - 4), "\t0\t\n");

    CTypeSourceAcoustique relu;
    ASSERT_EQ(relu.GetLobes().size(), 7u);   // octave analysis: one list per band
    ASSERT_EQ(Lire(enregistrement, relu), 1);
    EXPECT_TRUE(relu.GetLobes().empty());
    CPoint3D axe(9, 9, 9);
    relu.GetAxe(axe);
    EXPECT_EQ(axe.x, 0.0);
    EXPECT_EQ(axe.z, 0.0);
}

TEST_F(Acoustique, CTypeSourceAcoustiqueAncienEnregistrementSansDrapeau) {
    // Older files end the record after the levels; the next record must still be read.
    OuvrirProjet(ANALYSE_OCTAVE, kNbBandesOctave);
    const std::string ancien = "tsa1\tVentilateur\t1\t1\t2\t3\t4\t5\t6\t7\t\ntsa2\t \t2\t";
    CTypeSourceAcoustique type;
    std::string suite;
    ASSERT_EQ(Lire(ancien, type, &suite), 1);
    EXPECT_FALSE(type.EstDirective());
    EXPECT_TRUE(type.GetLobes().empty());
    EXPECT_EQ(type.GetNiveau(6), 7.0);
    EXPECT_EQ(suite, "tsa2\t \t2\t");
}

TEST_F(Acoustique, CTypeSourceAcoustiqueDirectifEnAnalyseParCas) {
    // No lobe list in case analysis: a directive type carries only its flag and axis.
    OuvrirProjet(ANALYSE_CAS, 2);
    CTypeSourceAcoustique type;
    type.SetDirective(true);
    type.SetAxe({1, 0, 0});
    EXPECT_EQ(AllerRetour(type), "tsa0\t \t0\t0.000000\t0.000000\t1\t1.000000\t0.000000\t0.000000\t\n");
}

TEST_F(Acoustique, CTypeSourceAcoustiqueLobesRelusAuNombreDuFichier) {
    // Each lobe list takes exactly the count of its record: a longer list in memory is cut,
    // a shorter one grows.
    OuvrirProjet(ANALYSE_OCTAVE, kNbBandesOctave);
    CTypeSourceAcoustique type;
    type.SetDirective(true);
    type.SetAxe({1, 0, 0});
    std::vector<std::vector<s_Lobe>> lobes(7);
    lobes[0] = {{0, 3, 30}};
    lobes[6] = {{10, 1, 5}, {20, 2, 6}};
    type.SetLobes(lobes);
    const std::string enregistrement = Ecrire(type);

    CTypeSourceAcoustique relu;
    std::vector<std::vector<s_Lobe>> enMemoire(7, std::vector<s_Lobe>(3, s_Lobe{99, 99, 99}));
    relu.SetLobes(enMemoire);
    ASSERT_EQ(Lire(enregistrement, relu), 1);
    EXPECT_TRUE(relu.EstDirective());
    EXPECT_EQ(relu.GetLobes(), lobes);
}

TEST_F(Acoustique, CTypeSourceAcoustiqueCopieProfondeNumeroZero) {
    CTypeSourceAcoustique type(kNbBandesOctave);
    type.SetNumeroEntite(5);
    type.SetNumero(3);
    type.GetLobes()[0].push_back({10, 1, 5});
    CTypeSourceAcoustique copie(type);
    copie.GetLobes()[0][0].L = 99;
    EXPECT_EQ(copie.GetNumeroEntite(), 0);
    EXPECT_EQ(copie.GetNumero(), 3);
    EXPECT_EQ(type.GetLobes()[0][0].L, 1.0);
}

// --- Noise spectra

TEST_F(Acoustique, CBruitAllerRetourEtNombreDeNiveauxConserve) {
    CBruitDeFond bruit(3);
    bruit.SetNumeroEntite(1);
    bruit.SetNiveaux({30, 35.5, -999});
    EXPECT_EQ(AllerRetour<CBruitDeFond>(bruit, [] { return std::make_unique<CBruitDeFond>(3); }),
              "bdf1\t \t30.000000\t35.500000\t-999.000000\t\n");

    // Fewer values than the noise holds: the others are undefined. More: the extra ones dropped.
    // The last record of a file, without line end, reads the same.
    struct Cas {
        const char* enregistrement;
        std::vector<double> attendus;
        const char* suite;
    };
    const Cas cas[] = {
        {"bdf1\tA\t40\t41\t\nsoa1\t", {40, 41, CBruit::kNiveauIndefini}, "soa1\t"},
        {"bdf1\tA\t40\t41\t42\t43\t44\t\n", {40, 41, 42}, ""},
        {"bdf1\tA\t40\t", {40, CBruit::kNiveauIndefini, CBruit::kNiveauIndefini}, ""},
    };
    for (const Cas& c : cas) {
        CBruitDeFond lu(3);
        std::string suite;
        ASSERT_EQ(Lire(c.enregistrement, lu, &suite), 1) << c.enregistrement;
        EXPECT_EQ(lu.GetNiveaux(), c.attendus) << c.enregistrement;
        EXPECT_EQ(lu.GetLibelle(), "A");
        EXPECT_EQ(suite, c.suite);
    }

    CBruitDeParole parole;
    parole.SetLibelle("Voix normale");
    parole.SetNiveaux({57.2, 59.8, 53.5, 48.8, 43.4, 38, 34});
    AllerRetour(parole);
}

TEST_F(Acoustique, CBruitANiveauIndefini) {
    CBruitDeFond bruit(3);
    EXPECT_FALSE(bruit.ANiveauIndefini());
    bruit.SetNiveau(1, -999.0001);   // only the exact value counts
    EXPECT_FALSE(bruit.ANiveauIndefini());
    bruit.SetNiveau(2, NIVEAU_INDEFINI);
    EXPECT_TRUE(bruit.ANiveauIndefini());

    // A record short of a level leaves that level undefined.
    CBruitDeFond lu(3);
    ASSERT_EQ(Lire("bdf1\tA\t40\t41\t\n", lu), 1);
    EXPECT_TRUE(lu.ANiveauIndefini());
}

// --- Default sizes

TEST_F(Acoustique, TaillesParDefautSansEtAvecProjet) {
    // Without a project: 7 values, and no lobe list (no analysis chosen).
    EXPECT_EQ(CProprieteAcoustique().GetAbsorptions().size(), 7u);
    EXPECT_EQ(CProprieteAcoustique().GetTransmissions().size(), 7u);
    EXPECT_EQ(CTypeSourceAcoustique().GetNiveaux().size(), 7u);
    EXPECT_TRUE(CTypeSourceAcoustique().GetLobes().empty());
    EXPECT_EQ(CBruitDeFond().GetNiveaux().size(), 7u);
    EXPECT_EQ(CBruitDeParole().GetNiveaux(), std::vector<double>(7, 0.0));
    EXPECT_EQ(CBruitDeFond(4).GetNiveaux(), std::vector<double>(4, 0.0));
    EXPECT_EQ(CBruitDeFond(4).GetLibelle(), "");

    OuvrirProjet(ANALYSE_CAS, 12);
    EXPECT_EQ(CProprieteAcoustique().GetAbsorptions(), std::vector<double>(12, 0.0));
    EXPECT_EQ(CProprieteAcoustique().GetTransmissions().size(), 12u);
    EXPECT_EQ(CTypeSourceAcoustique().GetNiveaux().size(), 12u);
    EXPECT_TRUE(CTypeSourceAcoustique().GetLobes().empty());
    EXPECT_EQ(CBruitDeFond().GetNiveaux().size(), 12u);
    EXPECT_EQ(CBruitDeParole().GetNiveaux().size(), 7u);

    OuvrirProjet(ANALYSE_OCTAVE, kNbBandesOctave);
    EXPECT_EQ(CTypeSourceAcoustique().GetLobes().size(), 7u);
}

// --- Refused records

TEST_F(Acoustique, EnregistrementsMalformesRefuses) {
    OuvrirProjet(ANALYSE_CAS, 2);
    struct Cas {
        const char* enregistrement;
        std::function<std::unique_ptr<CEntite>()> creer;
    };
    const auto propriete = [] { return std::make_unique<CProprieteAcoustique>(); };
    const auto type = [] { return std::make_unique<CTypeSourceAcoustique>(2); };   // two lobe lists
    const auto bruit = [] { return std::make_unique<CBruitDeFond>(2); };
    const auto grille = [] { return std::make_unique<CEncombrementAcoustique>(); };
    const std::string labelTropLong = "pra1\t1\t" + std::string(5000, 'x') + "\t0\t0\t0\t0\t\n";
    const Cas cas[] = {
        {"pra1\t1\t \t0.1\t0.2\t0\t\n", propriete},                 // a transmission short
        {"pra1\t1\t \t0.1\t0.2\t0\t", propriete},                   // the same at the end of the file
        {"pra1\t1\t \t0.1\t0.2\t0\t0\t0.5\t\n", propriete},         // one value too many
        {"pra1\tun\t \t0.1\t0.2\t0\t0\t\n", propriete},             // reference number not a number
        {"pra1\t1\t \t0.1\t0,2\t0\t0\t\n", propriete},              // decimal comma
        {"pra1\t99999999999\t \t0\t0\t0\t0\t\n", propriete},        // beyond int
        {"pra1\t\n", propriete},                                    // nothing after the name
        {labelTropLong.c_str(), propriete},
        {"tsa1\tT\t1\t0\t0\t2\t\n", type},                          // directive flag 2
        {"tsa1\tT\t1\t0\t0\t1\t0\t0\t1\t-1\t\n", type},             // negative lobe count
        {"tsa1\tT\t1\t0\t0\t1\t0\t0\t1\t1001\t\n", type},           // lobe count past the bound
        {"tsa1\tT\t1\t0\t0\t1\t0\t0\t1\t1\t10\t3\t\n", type},       // lobe cut short
        {"tsa1\tT\t1\t0\t0\t1\t0\t0\t1\t0\t\n", type},              // second lobe list missing
        {"tsa1\tT\t1\t0\t\n", type},                                // a level short
        {"bdf1\t\n", bruit},                                        // no label
        {"bdf1\tA\t40\tsoa1\t\n", bruit},                           // not a level
        {"ea1\t0\t1\t1\t\n", grille},                               // no zone along x
        {"ea1\t6\t5\t5\t\n", grille},                               // 150 zones
        {"ea1\t2147483647\t2147483647\t1\t\n", grille},             // absurd counts
        {"ea1\t1\t1\t1\t5\t4\t3\t-1\t-1\t0.5\t\n", grille},         // a zone value short
        {"ea1\t1\t1\t\n", grille},                                  // nz missing
    };
    for (const Cas& c : cas) {
        std::unique_ptr<CEntite> entite = c.creer();
        EXPECT_EQ(Lire(c.enregistrement, *entite), -1) << c.enregistrement;
    }
}

// --- Fitting grid

TEST_F(Acoustique, CEncombrementAcoustiqueEnregistrementOrdreDesZonesEtAllerRetour) {
    OuvrirProjet(ANALYSE_CAS, 1);
    CEncombrementAcoustique grille(1);
    grille.SetNumeroEntite(1);
    EXPECT_EQ(grille.SetNbZonesX(2), 2);
    grille.SetNbZonesZ(2);
    grille.SetLimiteX(0, 10);
    grille.SetLimiteX(1, 20);
    grille.SetLimiteY(0, 8);
    grille.SetLimiteZ(0, 3);
    grille.SetLimiteZ(1, 6);
    grille.GetMatrice() = CMatrice3DProprietesZones(2, 1, 2, 1);
    // Each zone's frequency and value tell its place: x outermost, z innermost.
    for (int i = 0; i < 2; ++i) {
        for (int k = 0; k < 2; ++k) {
            CProprietesZone& zone = grille.GetMatrice().GetZone(i, 0, k);
            zone.SetFrequenceDiffusion(10 * i + k);
            zone.SetAbsorption(0, 0.1 * (10 * i + k));
        }
    }
    EXPECT_EQ(AllerRetour(grille),
              "ea1\t2\t1\t2\t10.000000\t20.000000\t8.000000\t3.000000\t6.000000\t"
              "0.000000\t0.000000\t0.000000\t"
              "1.000000\t0.000000\t0.100000\t"
              "10.000000\t0.000000\t1.000000\t"
              "11.000000\t0.000000\t1.100000\t\n");

    CEncombrementAcoustique relue;
    ASSERT_EQ(Lire(Ecrire(grille), relue), 1);
    EXPECT_TRUE(relue.GetMatrice().GetZone(1, 0, 1).EstDefinie());
    EXPECT_EQ(relue.GetMatrice().GetNbZonesX(), 2);

    // What would not load again is not written at all: a matrix that does not match the
    // counts, a grid without zones.
    grille.GetMatrice() = CMatrice3DProprietesZones(1, 1, 1, 1);
    CEncombrementAcoustique vide;
    for (CEncombrementAcoustique* refusee : {&grille, &vide}) {
        FILE* f = std::fopen((Chemin() + ".2").c_str(), "w");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(refusee->Ecrire(f), -1);
        EXPECT_EQ(std::ftell(f), 0);
        std::fclose(f);
    }
}

TEST_F(Acoustique, CEncombrementAcoustiqueUneZoneParAxe) {
    // The band constructor gives each axis its one limit, so the record is whole at once.
    CEncombrementAcoustique grille(2);
    const CProprietesZone& zone = grille.GetMatrice().GetZone(0, 0, 0);
    EXPECT_FALSE(zone.EstDefinie());
    EXPECT_EQ(zone.GetFrequenceDiffusion(), -1.0);
    EXPECT_EQ(zone.GetReserve(), 0.0);
    EXPECT_EQ(zone.GetAbsorptions(), std::vector<double>(2, -1.0));
    EXPECT_EQ(Ecrire(grille),
              "ea0\t1\t1\t1\t0.000000\t0.000000\t0.000000\t-1.000000\t0.000000\t-1.000000\t-1.000000\t\n");
}

TEST_F(Acoustique, CEncombrementAcoustiqueSetNbBandesEtNombreDeZones) {
    CEncombrementAcoustique grille(7);
    grille.GetMatrice() = CMatrice3DProprietesZones(1, 2, 1, 7);
    for (int j = 0; j < 2; ++j) {
        for (int b = 0; b < 7; ++b) grille.GetMatrice().GetZone(0, j, 0).SetAbsorption(b, 0.1 * b);
    }
    grille.SetNbBandes(3);
    grille.SetNbBandes(7);
    EXPECT_EQ(grille.GetMatrice().GetNbValeurs(), 7);
    for (int j = 0; j < 2; ++j) {
        EXPECT_EQ(grille.GetMatrice().GetZone(0, j, 0).GetAbsorptions(),
                  (std::vector<double>{0.0, 0.1, 0.2, 0, 0, 0, 0}));
    }

    grille.SetLimiteX(0, 12);
    grille.SetNbZonesX(3);
    EXPECT_EQ(grille.GetLimitesX(), (std::vector<double>{12, 0, 0}));
    grille.SetNbZonesX(1);
    EXPECT_EQ(grille.GetLimitesX(), std::vector<double>{12});
}

TEST_F(Acoustique, CEncombrementAcoustiqueCopieEtClone) {
    CEncombrementAcoustique grille(2);
    grille.SetNumeroEntite(1);
    grille.SetLimiteY(0, 5);
    grille.GetMatrice().GetZone(0, 0, 0).SetFrequenceDiffusion(0.3);
    std::unique_ptr<CEntiteGraphique> clone = grille.Cloner();
    auto* copie = dynamic_cast<CEncombrementAcoustique*>(clone.get());
    ASSERT_NE(copie, nullptr);
    EXPECT_EQ(copie->GetNumeroEntite(), 0);
    EXPECT_EQ(copie->GetLimitesY(), std::vector<double>{5});
    copie->GetMatrice().GetZone(0, 0, 0).SetFrequenceDiffusion(0.9);
    EXPECT_EQ(grille.GetMatrice().GetZone(0, 0, 0).GetFrequenceDiffusion(), 0.3);
}

// Drawing into a database with the standard layers.
class AcoustiqueDessin : public EtatPropreTest {
protected:
    void SetUp() override {
        CreerBaseDessin();
        ASSERT_NE(BaseDessin, nullptr);
        EchelleVue = 35;
    }

    // The grid with those limits along each axis.
    static std::unique_ptr<CEncombrementAcoustique> Grille(const std::vector<double>& x, const std::vector<double>& y,
                                                          const std::vector<double>& z) {
        auto grille = std::make_unique<CEncombrementAcoustique>(7);
        grille->SetNumeroEntite(1);
        grille->GetLimitesX() = x;
        grille->GetLimitesY() = y;
        grille->GetLimitesZ() = z;
        return grille;
    }

    // The corner lists of the block's outlines.
    static std::vector<std::vector<CadPoint3D>> Contours(const CEncombrementAcoustique& grille) {
        std::vector<std::vector<CadPoint3D>> contours;
        const CadBloc* bloc = BaseDessin->Entite(grille.GetBloc())->Si<CadBloc>();
        for (CadHandle h : bloc->Membres) {
            const CadPolyligne* p = BaseDessin->Entite(h)->Si<CadPolyligne>();
            EXPECT_EQ(p->Drapeaux, 9);
            contours.push_back(p->Points);
        }
        return contours;
    }
};

TEST_F(AcoustiqueDessin, CEncombrementAcoustiqueDessineLesPlansInterieurs) {
    // Three zones along x: two planes, at x = 10 and 20, spanning the closing y and z limits; no label.
    auto grille = Grille({10, 20, 30}, {8}, {6});
    EXPECT_EQ(grille->Dessiner(), 1);
    EXPECT_EQ(Contours(*grille), (std::vector<std::vector<CadPoint3D>>{
                                     {{10, 0, 0}, {10, 8, 0}, {10, 8, 6}, {10, 0, 6}},
                                     {{20, 0, 0}, {20, 8, 0}, {20, 8, 6}, {20, 0, 6}},
                                 }));
    EXPECT_EQ(grille->GetLabels(), CHandlesVues{});
    const CadInsertion* insertion = BaseDessin->Entite(grille->GetEntiteDessin())->Si<CadInsertion>();
    ASSERT_NE(insertion, nullptr);
    EXPECT_EQ(insertion->NomBloc, "ea1");
    EXPECT_EQ(BaseDessin->CalqueEntite(grille->GetEntiteDessin()), "L_ENCOMBREMENT");

    // Drawn again, the old drawing goes: the block name is free for the new one.
    EXPECT_EQ(grille->Dessiner(), 1);
    EXPECT_NE(grille->GetBloc(), kCadAucun);
    EXPECT_EQ(BaseDessin->EntitesDuCalque("L_ENCOMBREMENT").size(), 1u);
}

TEST_F(AcoustiqueDessin, CEncombrementAcoustiqueLabelAuPremierPlanZ) {
    auto grille = Grille({10}, {8}, {3, 6});
    grille->Dessiner();
    EXPECT_EQ(Contours(*grille), (std::vector<std::vector<CadPoint3D>>{
                                     {{0, 0, 3}, {10, 0, 3}, {10, 8, 3}, {0, 8, 3}},
                                 }));
    const CadTexte* label = BaseDessin->Entite(grille->GetLabels()[kVueDessus])->Si<CadTexte>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Texte, "ea1");
    EXPECT_EQ(PointMonde(*label), (CadPoint3D{0, 0, 3}));
    EXPECT_EQ(BaseDessin->CalqueEntite(grille->GetLabels()[kVueDessus]), "L_LABEL_ENCOMBREMENT_DESSUS");

    // A single zone on every axis: an empty block, no label.
    auto seule = Grille({10}, {8}, {6});
    seule->SetNumeroEntite(2);
    seule->Dessiner();
    EXPECT_TRUE(Contours(*seule).empty());
    EXPECT_EQ(seule->GetLabels(), CHandlesVues{});
}

}  // namespace
