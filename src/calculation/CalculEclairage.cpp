#include "calculation/CalculEclairage.h"

#include <filesystem>

#include "calculation/EntreesEclairage.h"
#include "calculation/ExecutionEclairage.h"
#include "calculation/ResultatsEclairage.h"
#include "calculation/SurfacesEclairage.h"
#include "model/projet/CProjet.h"

namespace {

// The steps of a chain: each runs only when the one before succeeded, a failure keeps the key of
// its message.
class CChaineEclairage {
public:
    explicit CChaineEclairage(SRefusEclairage& refus) : m_Refus(refus) {}
    // Runs the step when nothing failed yet; false once a step has failed.
    template <class Fonction>
    bool Etape(const char* cle, Fonction&& etape, const std::string& chemin = {}) {
        if (m_Resultat != 1) return false;
        const int resultat = etape();
        if (resultat == 1) return true;
        m_Resultat = resultat;
        m_Refus = {cle, chemin};
        return false;
    }
    int Resultat() const { return m_Resultat; }

private:
    SRefusEclairage& m_Refus;
    int m_Resultat = 1;
};

std::string NomProjetEclairage(const std::string& base) {
    return std::filesystem::path(base).filename().string();
}

// The artificial inputs under the engine's names in `dossier`, or beside the project.
void EcrireEntreesArtificielles(CChaineEclairage& chaine, const CProjet& projet, const std::string& racine,
                                const std::string& prefixe, const std::string& cheminSurface,
                                const std::string& cheminSource, const std::string& cheminCourbe,
                                const std::string& cheminDivers, const SParametresEclairage& p) {
    const std::string courbes = DossierCalculEclairage(racine, false) + "/tmp";
    chaine.Etape("MSG_ERR_013", [&] { return VerifierDonneesCalculEclairage(projet); });
    chaine.Etape("MSG_ERR_014", [&] { return EcrireSurfacesEclairage(projet, cheminSurface); });
    chaine.Etape("MSG_ERR_015", [&] { return EcrireSourcesEclairage(projet, cheminSource); });
    chaine.Etape("MSG_ERR_016", [&] { return EcrireCourbesEclairage(projet, cheminCourbe, courbes, prefixe); });
    chaine.Etape("MSG_ERR_017", [&] {
        return EcrireDiversEclairage(projet, cheminDivers, p.IntervallesC, false, p.Passages, p.IntervallesGamma);
    });
}

// Moves a result of the working folder beside the project; 1 or -1.
int PrendreResultatEclairage(const std::string& dossier, const SResultatEclairage& r, const std::string& base) {
    return DeplacerFichierResultat(dossier + "/" + r.Source, base + "_" + r.Cible);
}

int CalculerEclairageArtificiel(CProjet& projet, const std::string& racine, const std::string& base,
                                const SParametresEclairage& p, SRefusEclairage& refus, int pauseMs) {
    CChaineEclairage chaine(refus);
    const auto avant = [&](const std::string& d) {
        EcrireEntreesArtificielles(chaine, projet, racine, "", d + "/Surface.dat", d + "/Source.dat",
                                   d + "/Courbe.dat", d + "/Divers.dat", p);
        return chaine.Resultat() == 1;
    };
    const auto apres = [&](const std::string& d) {
        std::filesystem::remove(d + "/calcul.log");
        const auto resultats = ResultatsEclairage(false);
        const std::string eclairements = base + "_" + resultats[0].Cible;
        chaine.Etape("MSG_ERR_020", [&] { return PrendreResultatEclairage(d, resultats[0], base); });
        chaine.Etape("MSG_ERR_021", [&] { return LireEclairements(projet, eclairements, CARTO_CALCULEE); });
        chaine.Etape("MSG_ERR_022", [&] { return PrendreResultatEclairage(d, resultats[1], base); });
        return chaine.Resultat() == 1;
    };
    const int execution = LancerCalculEclairage(DossierCalculEclairage(racine, false), false, pauseMs, avant, apres);
    if (chaine.Resultat() != 1) return chaine.Resultat();
    if (execution == kCalculEclairageOccupe) {
        refus = {"MSG_CALCUL_ECLAIRAGE_OCCUPE", {}};
        return execution;
    }
    if (execution != 1) refus = {"MSG_ERR_019", {}};
    return execution;
}

}  // namespace

int CalculerEclairage(CProjet& projet, const std::string& racine, const std::string& base,
                      const SParametresEclairage& parametres, SRefusEclairage& refus, int pauseMs) {
    refus = {};
    if (projet.GetTypeEclairage() == ECLAIRAGE_ARTIFICIEL)
        return CalculerEclairageArtificiel(projet, racine, base, parametres, refus, pauseMs);
    refus = {"MSG_ERR_013", {}};
    return -1;
}

int PreparerBatchEclairage(const CProjet& projet, const std::string& racine, const std::string& base,
                           const SParametresEclairage& parametres, SRefusEclairage& refus) {
    refus = {};
    CChaineEclairage chaine(refus);
    if (projet.GetTypeEclairage() == ECLAIRAGE_ARTIFICIEL) {
        EcrireEntreesArtificielles(chaine, projet, racine, NomProjetEclairage(base), base + "_SurfaceElec.dat",
                                   base + "_Source.dat", base + "_Courbe.dat", base + "_DiversElec.dat", parametres);
        return chaine.Resultat() == 1 ? 1 : -1;
    }
    refus = {"MSG_ERR_013", {}};
    return -1;
}

std::string TemoinResultatsEclairage(const CProjet& projet, const std::string& base) {
    return base + (projet.GetTypeEclairage() == ECLAIRAGE_NATUREL ? "_EclExt_H_ciel.dat" : "_Eclairmt.dat");
}

int LireResultatsEclairage(CProjet& projet, const std::string& base, SRefusEclairage& refus) {
    refus = {};
    CChaineEclairage chaine(refus);
    const std::string eclairements = base + "_Eclairmt.dat";
    chaine.Etape("MSG_ERR_507", [&] { return LireEclairements(projet, eclairements, CARTO_CALCULEE); }, eclairements);
    return chaine.Resultat();
}
