#include "Commun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "core/CLangue.h"
#include "core/Services.h"
#include "engine/LectureDonnees.h"
#include "engine/ModeleCalcul.h"
#include "engine/Moteur.h"
#include "engine/Traceur.h"
#include "engine/TraceurRayons.h"
#include "model/acoustique/CBdd.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/projet/CEntite.h"
#include "model/projet/CProjet.h"

namespace fs = std::filesystem;

namespace fuzz {

namespace {

// Enough rays to reach every step of the trace, few enough that a run stays short.
constexpr int kRayonsParSource = 8;

struct CDossier {
    CDossier() {
        // Every input is written to a file and read back: in memory (tmpfs) rather than on a disk,
        // a reader runs about twice as many inputs a second. TMPDIR, when set, still decides.
        std::error_code e;
        const fs::path racine = !std::getenv("TMPDIR") && fs::is_directory("/dev/shm", e) ? fs::path("/dev/shm")
                                                                                          : fs::temp_directory_path();
        chemin = (racine / ("halvane-fuzz-" + std::to_string(getpid()))).string() + "/";
        fs::create_directories(chemin, e);
    }
    ~CDossier() {
        std::error_code e;
        fs::remove_all(chemin, e);
    }
    std::string chemin;
};

CDossier& Dossier() {
    static CDossier dossier;
    return dossier;
}

// The engine's end, turned into an exception that leaves the run.
struct SFinMoteur {
    int Code;
};
void LeverFin(int code) { throw SFinMoteur{code}; }

// The engine's tracer, with the rays of each source cut down.
class CTraceurBorne : public CTraceur {
public:
    bool CreerPileRayons() override { return m_Traceur.CreerPileRayons(); }
    void TracerSource(CModeleCalcul& modele, int source) override {
        int& n = modele.SOURCE[source].nbrayons;
        n = std::min(n, kRayonsParSource);
        m_Traceur.TracerSource(modele, source);
    }

private:
    CTraceurRayons m_Traceur;
};

void FermerFichiersMoteur() {
    CFichiersMoteur& f = FichiersMoteur();
    for (FILE** flux : {&f.Donnees, &f.Resultats, &f.Erreurs, &f.Contributions, &f.Coherent, &f.Journal}) {
        if (*flux) std::fclose(*flux);
        *flux = nullptr;
    }
}

}  // namespace

const std::string& DossierVide() {
    const std::string& chemin = Dossier().chemin;
    std::error_code e;
    fs::remove_all(chemin, e);
    fs::create_directories(chemin, e);
    return chemin;
}

std::string Chemin(const std::string& nom) { return Dossier().chemin + nom; }

std::string EcrireFichier(const std::string& nom, std::string_view octets) {
    // Straight to the file: a stream's buffer would cost more than the write of a small input.
    const std::string chemin = Chemin(nom);
    const int fichier = ::open(chemin.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fichier < 0) Echec("cannot write " + chemin);
    for (size_t ecrit = 0; ecrit < octets.size();) {
        const ssize_t n = ::write(fichier, octets.data() + ecrit, octets.size() - ecrit);
        if (n <= 0) Echec("cannot write " + chemin);
        ecrit += static_cast<size_t>(n);
    }
    ::close(fichier);
    return chemin;
}

std::string EcrireFichier(const std::string& nom, const uint8_t* donnees, size_t taille) {
    return EcrireFichier(nom, std::string_view(reinterpret_cast<const char*>(donnees), taille));
}

std::vector<std::string_view> PartiesSeparees(std::string_view texte) {
    std::vector<std::string_view> parties;
    const std::string_view separateur = "\n=====\n";
    size_t debut = 0;
    for (;;) {
        const size_t trouve = texte.find(separateur, debut);
        if (trouve == std::string_view::npos) break;
        parties.push_back(texte.substr(debut, trouve + 1 - debut));
        debut = trouve + separateur.size();
    }
    parties.push_back(texte.substr(debut));
    return parties;
}

std::string LireOctets(const std::string& chemin) {
    std::ifstream flux(chemin, std::ios::binary);
    std::ostringstream contenu;
    contenu << flux.rdbuf();
    return contenu.str();
}

void ServicesPropres() {
    // Fresh services only when the last ones heard something: they hold no answers, so unused
    // ones are as good as new, and making them took a tenth of a project read.
    static CServicesScriptes* services = nullptr;
    if (!services || &Services() != services || !services->Messages().empty() ||
        !services->DemandesFichier().empty()) {
        auto nouveaux = std::make_unique<CServicesScriptes>([](const std::string&) {});
        services = nouveaux.get();
        InstallerServices(std::move(nouveaux));
    }
}

void EtatPropre() {
    static const bool textes = [] {
        CLangue::Instance()->Charger(std::string(HALVANE_SOURCES) + "/data/Halvane.txt");
        return true;
    }();
    (void)textes;
    ServicesPropres();
    ProjetCourant = nullptr;
    for (int indice = 0; indice < kNbIndexProjets; ++indice) RemettreCompteursAZero(indice);
    CCelluleAcoustique::InitialiserDiametres();
    CBdd::Liberer();
}

std::unique_ptr<CProjet> OuvrirProjet(const std::string& relatif) {
    std::unique_ptr<CProjet> projet;
    std::string erreur;
    int ligne = 0;
    if (CProjet::ChargerNouveau(std::string(HALVANE_SOURCES) + "/" + relatif, projet, erreur, ligne) != 1)
        Echec(relatif + " does not open: line " + std::to_string(ligne) + ": " + erreur);
    return projet;
}

void Echec(const std::string& raison) {
    std::fprintf(stderr, "\n*** %s\n", raison.c_str());
    std::fflush(stderr);
    std::abort();
}

int ExecuterMoteurInterne(const std::string& calcul, bool lectureSeule) {
    std::string programme = "Quavix2";
    std::string argument = calcul;
    char* arguments[] = {programme.data(), argument.data(), nullptr};
    DefinirFinMoteur(LeverFin);
    nberreurs = 0;
    RayonsSortis = 0;
    int code = 0;
    try {
        if (lectureSeule) {
            OuvrirFichiersMoteur(2, arguments);
            LireFichierDonneesAcoustique();
        } else {
            CTraceurBorne traceur;
            code = ExecuterMoteur(2, arguments, traceur);
        }
    } catch (const SFinMoteur& fin) {
        code = fin.Code;
    }
    std::fflush(stdout);
    FermerFichiersMoteur();
    // The model read goes now rather than at the next input: memory kept from one input to the
    // next makes libFuzzer run that input again to look for a leak.
    ModeleMoteur() = CModeleCalcul{};
    DefinirFinMoteur(nullptr);
    return code;
}

}  // namespace fuzz
