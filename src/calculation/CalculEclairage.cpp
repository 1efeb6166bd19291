#include "calculation/CalculEclairage.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "calculation/CChangementResultatsEclairage.h"
#include "calculation/EntreesEclairage.h"
#include "calculation/ExecutionEclairage.h"
#include "calculation/ParcoursEclairage.h"
#include "calculation/ResultatsEclairage.h"
#include "calculation/SurfacesEclairage.h"
#include "calculation/SurfacesExterieures.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CNiveauxEclairage.h"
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
    // A step that tells why it failed: its message, empty when it succeeded.
    template <class Fonction>
    bool EtapeMessage(Fonction&& etape) {
        if (m_Resultat != 1) return false;
        std::string message = etape();
        if (message.empty()) return true;
        m_Resultat = -1;
        m_Refus = {{}, {}, std::move(message)};
        return false;
    }
    // When the chain failed: the message that says it better than the failing step's key, if any.
    void Preciser(std::string message) {
        if (m_Resultat != 1 && !message.empty()) m_Refus = {{}, {}, std::move(message)};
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

// The natural inputs under the engine's names in `dossier`, or beside the project.
void EcrireEntreesNaturelles(CChaineEclairage& chaine, const CProjet& projet, const std::string& cheminNaturel,
                             const std::string& cheminSurface, const std::string& cheminExterieur,
                             const std::string& cheminDivers, const SParametresEclairage& p) {
    chaine.Etape("MSG_ERR_013", [&] { return VerifierDonneesCalculEclairageNaturel(projet); });
    chaine.Etape("MSG_ERR_583", [&] { return EcrireNaturel(projet, cheminNaturel); });
    chaine.Etape("MSG_ERR_014", [&] { return EcrireSurfacesNaturel(projet, cheminSurface); });
    chaine.Etape("MSG_ERR_584", [&] { return EcrireSurfacesExterieures(projet, cheminExterieur); });
    chaine.Etape("MSG_ERR_017", [&] {
        return EcrireDiversEclairage(projet, cheminDivers, p.IntervallesC, true, p.Passages, p.IntervallesGamma);
    });
}

// Reads the natural result beside the project, by its place in ResultatsEclairage(true): the
// exterior sky illuminance, the sky (then the daylight factors), the direct and the indirect sun;
// the last two files are not read. A refusal names cible, where the file lies once taken.
void LireResultatNaturel(CChaineEclairage& chaine, CProjet& projet, size_t indice, const std::string& fichier,
                         const std::string& cible) {
    switch (indice) {
    case 0: chaine.Etape("MSG_ERR_507", [&] { return LireEclairementExterieurCiel(projet, fichier); }, cible); break;
    case 1:
    case 2:
    case 3: {
        const int composante = static_cast<int>(indice) - 1;   // sky, direct sun, indirect sun
        chaine.Etape(
            "MSG_ERR_507", [&] { return LireEclairementsNaturels(projet, fichier, composante, CARTO_CALCULEE); }, cible);
        if (composante == RESULTAT_CIEL)
            chaine.Etape("MSG_ERR_587", [&] { return CalculerFacteurLumiereDuJour(projet, false, false); });
        break;
    }
    default: break;
    }
}

// What the readers of a run's results change in the project: the grids of the run's walk in
// the components it reads (the natural ones include the daylight factors), the map kind and the
// exterior sky illuminance.
class CEclairementsProjet {
public:
    CEclairementsProjet(CProjet& projet, bool naturel)
        : m_Projet(projet),
          m_Parcours(naturel ? ParcourirEclairageNaturel(projet) : ParcourirEclairageArtificiel(projet)),
          m_Nature(projet.GetNatureCartographie()),
          m_ExterieurCiel(projet.GetEclairementExterieurCiel()) {
        if (naturel)
            for (int c = 0; c < kNbResultatsNaturels; ++c) m_Composantes.push_back(c);
        else
            m_Composantes.push_back(kGrilleArtificielle);
        for (const PlaceEclairage& place : m_Parcours)
            for (const int c : m_Composantes) {
                const CNiveauxEclairage* grille = place.Grille(c);
                m_Grilles.push_back(grille ? std::make_unique<CNiveauxEclairage>(*grille) : nullptr);
            }
    }
    // Puts them back as they were. A grid that was there takes its levels again, so that a
    // window holding it stays valid; a grid the run attached goes.
    void Remettre() const {
        auto avant = m_Grilles.begin();
        for (const PlaceEclairage& place : m_Parcours)
            for (const int c : m_Composantes) {
                const CNiveauxEclairage* ancienne = (avant++)->get();
                CNiveauxEclairage* courante = place.Grille(c);
                if (ancienne && courante)
                    *courante = *ancienne;
                else if (ancienne || courante)
                    place.AttacherGrille(ancienne ? std::make_unique<CNiveauxEclairage>(*ancienne) : nullptr, c);
            }
        m_Projet.SetNatureCartographie(m_Nature);
        m_Projet.SetEclairementExterieurCiel(m_ExterieurCiel);
    }

private:
    CProjet& m_Projet;
    ParcoursEclairage m_Parcours;
    std::vector<int> m_Composantes;
    // Place by place, component by component; null where the place had no grid.
    std::vector<std::unique_ptr<CNiveauxEclairage>> m_Grilles;
    NatureCartographie m_Nature;
    double m_ExterieurCiel;
};

// The results beside the project change all together or not at all (CChangementResultatsEclairage):
// each is read where it waits for its name. A run that fails on the way leaves the last results as
// they were, both on disk and in the project: the values read are put back when the object goes
// before Valider succeeded, so that the windows show what the files hold. A launch of this
// process cannot meet the folder's lock it holds: the run blocks the window that started it until
// it ends.
class CResultatsEclairagePris {
public:
    CResultatsEclairagePris(CProjet& projet, bool naturel, const std::string& racine, const std::string& base)
        : m_Changement(base, racine + "/solveur/acoustique"), m_Avant(projet, naturel) {}
    ~CResultatsEclairagePris() {
        if (!m_Valide) m_Avant.Remettre();
    }
    CResultatsEclairagePris(const CResultatsEclairagePris&) = delete;
    CResultatsEclairagePris& operator=(const CResultatsEclairagePris&) = delete;
    std::string Verrouiller() { return m_Changement.Verrouiller(); }
    std::string Prendre(const std::string& dossier, const SResultatEclairage& r) {
        return m_Changement.Prendre(dossier, r);
    }
    // Every result under its name; 1, or -1 with the last ones left in place.
    int Valider() {
        if (!m_Changement.Valider()) return -1;
        m_Valide = true;
        return 1;
    }
    std::string MessageEchec() const { return m_Changement.MessageEchec(); }

private:
    CChangementResultatsEclairage m_Changement;
    CEclairementsProjet m_Avant;
    bool m_Valide = false;
};

// The answer of a run: the failing step's, else the engine's with its message.
int TerminerCalculEclairage(const CChaineEclairage& chaine, SRefusEclairage& refus, int execution) {
    if (chaine.Resultat() != 1) return chaine.Resultat();
    if (execution == kCalculEclairageOccupe)
        refus = {"MSG_CALCUL_ECLAIRAGE_OCCUPE", {}};
    else if (execution != 1)
        refus = {"MSG_ERR_019", {}};
    return execution;
}

int CalculerEclairageArtificiel(CProjet& projet, const std::string& racine, const std::string& base,
                                const SParametresEclairage& p, SRefusEclairage& refus, int pauseMs) {
    CChaineEclairage chaine(refus);
    // Nothing is computed that could not be taken in.
    CResultatsEclairagePris pris(projet, false, racine, base);
    if (!chaine.EtapeMessage([&] { return pris.Verrouiller(); })) return chaine.Resultat();
    const auto avant = [&](const std::string& d) {
        EcrireEntreesArtificielles(chaine, projet, racine, "", d + "/Surface.dat", d + "/Source.dat",
                                   d + "/Courbe.dat", d + "/Divers.dat", p);
        return chaine.Resultat() == 1;
    };
    const auto apres = [&](const std::string& d) {
        std::filesystem::remove(d + "/calcul.log");
        const auto resultats = ResultatsEclairage(false);
        std::string eclairements;
        chaine.Etape("MSG_ERR_020", [&] { return (eclairements = pris.Prendre(d, resultats[0])).empty() ? -1 : 1; });
        chaine.Etape("MSG_ERR_021", [&] { return LireEclairements(projet, eclairements, CARTO_CALCULEE); });
        chaine.Etape("MSG_ERR_022", [&] { return pris.Prendre(d, resultats[1]).empty() ? -1 : 1; });
        chaine.Etape("MSG_ERR_020", [&] { return pris.Valider(); });
        chaine.Preciser(pris.MessageEchec());
        return chaine.Resultat() == 1;
    };
    return TerminerCalculEclairage(
        chaine, refus, LancerCalculEclairage(DossierCalculEclairage(racine, false), false, pauseMs, avant, apres));
}

int CalculerEclairageNaturel(CProjet& projet, const std::string& racine, const std::string& base,
                             const SParametresEclairage& p, SRefusEclairage& refus, int pauseMs) {
    CChaineEclairage chaine(refus);
    // Nothing is computed that could not be taken in.
    CResultatsEclairagePris pris(projet, true, racine, base);
    if (!chaine.EtapeMessage([&] { return pris.Verrouiller(); })) return chaine.Resultat();
    const auto avant = [&](const std::string& d) {
        EcrireEntreesNaturelles(chaine, projet, d + "/Naturel.dat", d + "/Surface.dat", d + "/Surface_exterieur.dat",
                                d + "/Divers.dat", p);
        return chaine.Resultat() == 1;
    };
    const auto apres = [&](const std::string& d) {
        std::filesystem::remove(d + "/calcul.log");
        const auto resultats = ResultatsEclairage(true);
        for (size_t i = 0; i < resultats.size(); ++i) {
            const std::string source = d + "/" + resultats[i].Source;
            std::string place;
            chaine.Etape("MSG_ERR_585", [&] { return (place = pris.Prendre(d, resultats[i])).empty() ? -1 : 1; }, source);
            LireResultatNaturel(chaine, projet, i, place, base + "_" + resultats[i].Cible);
        }
        chaine.Etape("MSG_ERR_585", [&] { return pris.Valider(); }, base);
        chaine.Preciser(pris.MessageEchec());
        return chaine.Resultat() == 1;
    };
    return TerminerCalculEclairage(
        chaine, refus, LancerCalculEclairage(DossierCalculEclairage(racine, true), true, pauseMs, avant, apres));
}

}  // namespace

int CalculerEclairage(CProjet& projet, const std::string& racine, const std::string& base,
                      const SParametresEclairage& parametres, SRefusEclairage& refus, int pauseMs) {
    refus = {};
    if (projet.GetTypeEclairage() == ECLAIRAGE_ARTIFICIEL)
        return CalculerEclairageArtificiel(projet, racine, base, parametres, refus, pauseMs);
    if (projet.GetTypeEclairage() == ECLAIRAGE_NATUREL)
        return CalculerEclairageNaturel(projet, racine, base, parametres, refus, pauseMs);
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
    if (projet.GetTypeEclairage() == ECLAIRAGE_NATUREL) {
        EcrireEntreesNaturelles(chaine, projet, base + "_Naturel.dat", base + "_SurfaceNat.dat",
                                base + "_Surface_exterieur.dat", base + "_DiversNat.dat", parametres);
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
    if (projet.GetTypeEclairage() == ECLAIRAGE_NATUREL) {
        const auto resultats = ResultatsEclairage(true);
        for (size_t i = 0; i < resultats.size(); ++i)
            LireResultatNaturel(chaine, projet, i, base + "_" + resultats[i].Cible, base + "_" + resultats[i].Cible);
        return chaine.Resultat();
    }
    const std::string eclairements = base + "_Eclairmt.dat";
    chaine.Etape("MSG_ERR_507", [&] { return LireEclairements(projet, eclairements, CARTO_CALCULEE); }, eclairements);
    return chaine.Resultat();
}

void EffacerResultatsEclairageNaturel(CProjet& projet) {
    for (const PlaceEclairage& place : ParcourirEclairageNaturel(projet))
        for (int c = 0; c < kNbResultatsNaturels; ++c) place.AttacherGrille(nullptr, c);
}
