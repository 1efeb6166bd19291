#include "core/Appli.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "core/FileGestionCalculs.h"
#include "platform/AppelsFichiers.h"
#include "platform/FichierTexte.h"
#include "platform/Processus.h"
#include "platform/VerrouJournal.h"

const char* VersionLogiciel() { return "8.1.1"; }

namespace {

std::string& RacineImposee() {
    static std::string racine;
    return racine;
}

}  // namespace

std::string RacineDuChemin(const std::string& cheminProgramme) {
    const size_t dernier = cheminProgramme.rfind('/');
    if (dernier == std::string::npos || dernier == 0) return cheminProgramme;
    const size_t avantDernier = cheminProgramme.rfind('/', dernier - 1);
    if (avantDernier == std::string::npos) return cheminProgramme;
    return cheminProgramme.substr(0, avantDernier);
}

std::string RepertoireRacine() {
    if (!RacineImposee().empty()) return RacineImposee();
    return RacineDuChemin(CheminExecutable());
}

void DefinirRepertoireRacine(const std::string& racine) { RacineImposee() = racine; }

bool EgaliteReels(double a, double b, double tolerance) {
    // Written so that a NaN tolerance also falls back to the default.
    if (!(tolerance > 0.0 && tolerance < 1.0)) tolerance = 0.00001;
    const double d = (a == 0.0 || b == 0.0) ? a - b : (a - b) / std::min(std::fabs(a), std::fabs(b));
    return std::fabs(d) <= tolerance;
}

int LireLigne(std::string& tampon, FILE* fichier, long long finFichier) {
    return LireLigne(tampon, fichier, finFichier, kTailleLigneMax);
}

int LireLigne(std::string& tampon, FILE* fichier, long long finFichier, size_t tailleMax) {
    tampon.clear();
    const long position = std::ftell(fichier);
    if (position < 0 || position >= finFichier) return -1;

    // Read up to the line end the file really has ("\n" or "\r\n") and move past it. A lone
    // "\r" inside a line is kept as a character.
    bool luQuelqueChose = false;
    int c;
    while ((c = std::getc(fichier)) != EOF) {
        luQuelqueChose = true;
        if (c == '\n') break;
        if (c == '\r') {
            const int suivant = std::getc(fichier);
            if (suivant == '\n' || suivant == EOF) break;
            std::ungetc(suivant, fichier);
        }
        if (tampon.size() < tailleMax) tampon.push_back(static_cast<char>(c));
    }
    // A file that is shorter than the caller believed (or fails) ends the reading, so that a
    // loop waiting for -1 always stops.
    return luQuelqueChose ? 1 : -1;
}

int RegressionLineaire(const std::vector<double>& x, const std::vector<double>& y, double& pente,
                       double& ordonnee, double& correlation, double& ecartType) {
    const size_t n = x.size();
    if (y.size() != n || n < 2) return -1;
    // All x equal: the line would be vertical (Sxx = 0). Tested on the values themselves,
    // because Sxx computed from the sums need not come out exactly 0.
    if (std::all_of(x.begin(), x.end(), [&](double v) { return v == x[0]; })) return -1;

    double sx = 0, sy = 0, sxy = 0, sxx = 0, syy = 0;
    for (size_t i = 0; i < n; ++i) {
        sx += x[i];
        sy += y[i];
        sxy += x[i] * y[i];
        sxx += x[i] * x[i];
        syy += y[i] * y[i];
    }
    const double nr = static_cast<double>(n);
    const double mx = sx / nr, my = sy / nr;
    const double Sxy = sxy - nr * mx * my;
    const double Sxx = sxx - nr * mx * mx;
    const double Syy = syy - nr * my * my;
    if (!(Sxx > 0.0)) return -1;  // x so close together that the sums lose them

    const double a = Sxy / Sxx;
    const double b = my - a * mx;
    // Syy > 0 rather than != 0: rounding may leave a tiny negative Syy when all y are equal.
    const double r = Syy > 0.0 ? Sxy / std::sqrt(Sxx * Syy) : 0.0;
    double sigma = 0.0;
    if (n > 2) {
        double residus = 0.0;
        for (size_t i = 0; i < n; ++i) {
            const double e = y[i] - (b + a * x[i]);
            residus += e * e;
        }
        sigma = std::sqrt(residus / (nr - 2.0));
    }
    pente = a;
    ordonnee = b;
    correlation = r;
    ecartType = sigma;
    return 1;
}

int NiveauGlobalDBA(const double niveaux[7], double& total) {
    // A-weighting of the octave bands 125 to 8000 Hz, divided by 10.
    static const double kPonderationA[7] = {-1.61, -0.86, -0.32, 0.0, 0.12, 0.1, -0.11};
    double somme = 0.0;
    for (int i = 0; i < 7; ++i) somme += std::pow(10.0, 0.1 * niveaux[i] + kPonderationA[i]);
    const double niveau = 10.0 * std::log10(somme);
    if (!std::isfinite(niveau)) {
        total = -999.0;
        return -1;
    }
    total = niveau;
    return 1;
}

bool LancerProgramme(const std::vector<std::string>& arguments, bool attendre) {
    if (arguments.empty()) return false;
    const std::optional<pid_t> pid = DemarrerProcessus(arguments);
    if (!pid) return false;
    if (attendre) AttendreProcessus(*pid);  // the exit code is not the caller's concern
    return true;
}

std::string CheminSignalAffiche() { return RepertoireRacine() + "/solveur/acoustique/affiche"; }

bool CreerSignalAffiche() {
    // The manager it calls may be another user's, who may then delete it only where the folder
    // lets it: made open to whoever may write in the queue folder.
    const std::string chemin = CheminSignalAffiche();
    int dossier = -1, signal = -1;
    int erreur = OuvrirDossier(AT_FDCWD, DossierDuChemin(chemin), false, dossier);
    if (erreur == 0) erreur = OuvrirFichierPartage(dossier, NomDuChemin(chemin), signal);
    FermerDescripteur(dossier);
    if (erreur != 0) return false;
    // Dated anew: a manager that could not delete the last one tells this request by its date.
    const bool date = futimens(signal, nullptr) == 0;
    FermerDescripteur(signal);
    return date;
}

std::string CheminVerrouGestionnaire() { return CheminVerrouGestion(RepertoireRacine() + "/solveur/acoustique"); }

bool GestionnaireEnCours() { return EstVerrouilleSansLien(CheminVerrouGestionnaire()); }
