#include "calculation/VerificationResidus.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

#include "calculation/NiveauxSources.h"
#include "core/CLangue.h"
#include "core/CParametres.h"
#include "model/acoustique/CBdd.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/projet/CProjet.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "platform/Nombres.h"

namespace {

// Floor of a band nothing gives a level for.
constexpr double kPlancherIndefini = CBruit::kNiveauIndefini;

// The criterion, when the check can be made: the parameters give it and, for the types other
// than propagation, the type's threshold. Without them no band can be judged, and a check that
// passed every band would hide it.
std::optional<double> Critere(const CProjet& projet) {
    const std::optional<double> critere = CParametres::Instance()->Valeur(PARAMETRE_CRITERE_ARRET);
    if (!critere || !SeuilTypeCalcul(projet.GetTypeCalculAcoustique())) return std::nullopt;
    return critere;
}

// A check that cannot be made: nothing to say, no value.
int SansParametres(std::string& message, std::vector<double>& valeurs) {
    message.clear();
    valeurs.clear();
    return -1;
}

bool AnalyseParCas(const CProjet& projet) { return projet.GetTypeAnalyse() == ANALYSE_CAS; }

// The band as the warning lines show it: the case number, or the frequency in Hz.
std::string LibelleBande(const CProjet& projet, int bande) {
    if (AnalyseParCas(projet)) return std::to_string(bande + 1);
    return FloatToStrF(125.0 * std::ldexp(1.0, bande), ffFixed, 5, 0);
}

std::string TexteEcart(double ecart) { return FloatToStrF(ecart, ffFixed, 3, 1); }

// The title of the band column of the warning.
std::string MotColonne(const CProjet& projet) { return Texte(AnalyseParCas(projet) ? "MSG_QUES_046" : "MSG_QUES_047"); }

// The dB a band misses: 0 when the residue lies at least `critere` below the reference level,
// the receivers' mean less one deviation or the floor when that is higher.
double Ecart(double critere, double moyenne, double ecartType, double plancher, double residu) {
    double reference = moyenne - ecartType;
    if (reference < plancher) reference = plancher;
    const double marge = reference - residu;
    return critere <= marge ? 0.0 : critere - marge;
}

// Level of the speech talker the Tr, D2S and DN results refer to.
double NiveauParoleReference(int bande) {
    const CBruitDeParole* reference = CBdd::Instance()->GetBruitDeParoleReference();
    return reference ? reference->GetNiveau(bande) : kPlancherIndefini;
}

// The type's threshold under the level of the zone's source at 1 m.
double PlancherZone(const CProjet& projet, const CZoneDeDecroissance& zone, int bande) {
    const CTypeSourceAcoustique* type = zone.GetTypeSource();
    const double niveau = type ? type->GetNiveau(bande) : 0.0;
    return projet.GetNiveauSeuilCalcul(niveau - kPuissanceVersNiveauA1m).value_or(kPlancherIndefini);
}

// The type's threshold under the reference speech level.
double PlancherParole(const CProjet& projet, int bande) {
    return projet.GetNiveauSeuilCalcul(NiveauParoleReference(bande)).value_or(kPlancherIndefini);
}

// Mean and population deviation per band of one level of each cell; zeros without cells.
template <class Niveau>
void Statistiques(const std::vector<const CCelluleAcoustique*>& cellules, Niveau niveau, int n,
                  std::vector<double>& moyennes, std::vector<double>& ecartsTypes) {
    moyennes.assign(static_cast<size_t>(n), 0.0);
    ecartsTypes.assign(static_cast<size_t>(n), 0.0);
    if (cellules.empty()) return;
    const double nombre = static_cast<double>(cellules.size());
    for (int b = 0; b < n; ++b) {
        double somme = 0.0;
        for (const CCelluleAcoustique* c : cellules) somme += niveau(*c, b);
        const double moyenne = somme / nombre;
        double carres = 0.0;
        for (const CCelluleAcoustique* c : cellules) {
            const double ecart = niveau(*c, b) - moyenne;
            carres += ecart * ecart;
        }
        moyennes[static_cast<size_t>(b)] = moyenne;
        ecartsTypes[static_cast<size_t>(b)] = std::sqrt(carres / nombre);
    }
}

double NiveauCalcule(const CCelluleAcoustique& cellule, int bande) { return cellule.GetNiveau(bande); }
double NiveauTotal(const CCelluleAcoustique& cellule, int bande) { return cellule.GetNiveauTotal(bande); }

void AjouterCellulesZone(const CZoneDeDecroissance& zone, std::vector<const CCelluleAcoustique*>& cellules) {
    for (int i = 0; i < zone.GetNbCellules(); ++i)
        if (const CCelluleAcoustique* c = zone.GetCellule(i)) cellules.push_back(c);
}

void AjouterCellulesCas(const CTypeCalculAcoustique& cas, std::vector<const CCelluleAcoustique*>& cellules) {
    for (int i = 0; i < cas.GetNbCellules(); ++i)
        if (const CCelluleAcoustique* c = cas.GetCellule(i)) cellules.push_back(c);
}

bool TypeAvecCas(TypeCalcul type) { return type == CALCUL_TR || type == CALCUL_D2S || type == CALCUL_DN; }

// The warning of a listing check: its title, then one line per failing band. `valeurs` gets one
// entry per band of the project; the bands outside [debut, fin) are not tested.
void ConstruireAvertissement(const CProjet& projet, double critere, int debut, int fin,
                             const std::vector<double>& residus, const std::vector<double>& planchers,
                             const std::vector<double>& moyennes, const std::vector<double>& ecartsTypes,
                             std::string& message, std::vector<double>& valeurs) {
    const int n = projet.GetNbCas();
    auto ecart = [&](int b) {
        const size_t i = static_cast<size_t>(b);
        return Ecart(critere, moyennes[i], ecartsTypes[i], planchers[i], residus[i]);
    };
    bool echec = false;
    for (int b = debut; b < fin && !echec; ++b) echec = ecart(b) > 0.0;
    valeurs.assign(static_cast<size_t>(n), 0.0);
    if (!echec) return;

    message = Texte("MSG_QUES_048", MotColonne(projet));
    for (int b = debut; b < fin; ++b) {
        const double manque = ecart(b);
        if (manque <= 0.0) continue;
        valeurs[static_cast<size_t>(b)] = manque;
        message += LibelleBande(projet, b) + "\t" + TexteEcart(manque) + "\n";
    }
}

// The fifth blank-separated field of the line read as "%lf" in the "C" locale; false when the
// line has fewer fields or the field does not start with a finite number.
bool CinquiemeChamp(std::string_view ligne, double& valeur) {
    const auto blanc = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    size_t i = 0;
    for (int champ = 0;; ++champ) {
        while (i < ligne.size() && blanc(ligne[i])) ++i;
        if (i == ligne.size()) return false;
        if (champ == 4) break;
        while (i < ligne.size() && !blanc(ligne[i])) ++i;
    }
    const char* debut = ligne.data() + i;
    const char* fin = ligne.data() + ligne.size();
    if (*debut == '+') ++debut;
    double lu = 0.0;
    const auto [ptr, erreur] = std::from_chars(debut, fin, lu);
    if (erreur != std::errc() || ptr == debut || !std::isfinite(lu)) return false;
    valeur = lu;
    return true;
}

bool LireFichier(const std::string& chemin, std::string& contenu) {
    FILE* f = std::fopen(chemin.c_str(), "rb");
    if (!f) return false;
    contenu.clear();
    char tampon[65536];
    size_t lus;
    while ((lus = std::fread(tampon, 1, sizeof tampon, f)) > 0) contenu.append(tampon, lus);
    const bool lu = !std::ferror(f);
    std::fclose(f);
    return lu;
}

}  // namespace

int LireResidus(const CProjet& projet, const std::string& cheminListing, std::vector<double>& residus) {
    residus.clear();
    std::string texte;
    if (!LireFichier(cheminListing, texte)) return -1;

    const int n = projet.GetNbCas();
    const auto blanc = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    const size_t taille = texte.size();
    double precedent = 0.0;
    size_t i = 0;
    while (i < taille) {
        // The next blank-separated word.
        while (i < taille && blanc(texte[i])) ++i;
        const size_t debutMot = i;
        while (i < taille && !blanc(texte[i])) ++i;
        if (i == debutMot) break;
        const std::string_view mot(texte.data() + debutMot, i - debutMot);
        if (mot.find("RESIDU") == std::string_view::npos && mot.find("REMAINDER") == std::string_view::npos)
            continue;

        // The marker's line, less the marker's first character, and the n - 1 lines after it:
        // the fifth field of each is a residue.
        i = debutMot + 1;
        for (int k = 0; k < n; ++k) {
            while (i < taille && (texte[i] == '\t' || texte[i] == '\n' || texte[i] == ' ' || texte[i] == '\r')) ++i;
            const size_t debutLigne = i;
            while (i < taille && texte[i] != '\n' && texte[i] != '\r') ++i;
            CinquiemeChamp(std::string_view(texte.data() + debutLigne, i - debutLigne), precedent);
            residus.push_back(precedent);
        }
    }
    return 1;
}

int MoyenneEcartTypeNiveauxTotaux(const CProjet& projet, std::vector<double>& moyennes,
                                  std::vector<double>& ecartsTypes) {
    std::vector<const CCelluleAcoustique*> cellules;
    for (int i = 0; i < projet.GetNbCellulesAcoustiques(); ++i)
        if (const CCelluleAcoustique* c = projet.GetCelluleAcoustique(i)) cellules.push_back(c);
    Statistiques(cellules, NiveauTotal, projet.GetNbCas(), moyennes, ecartsTypes);
    return 1;
}

int MoyenneEcartTypeNiveauxCalcul(const CProjet& projet, int indice, std::vector<double>& moyennes,
                                  std::vector<double>& ecartsTypes) {
    const int n = projet.GetNbCas();
    moyennes.resize(static_cast<size_t>(n));
    ecartsTypes.resize(static_cast<size_t>(n));
    const TypeCalcul type = projet.GetTypeCalculAcoustique();
    std::vector<const CCelluleAcoustique*> cellules;
    if (type == CALCUL_DL2) {
        const CZoneDeDecroissance* zone = projet.GetZoneDeDecroissance(indice);
        if (!zone) return -1;
        AjouterCellulesZone(*zone, cellules);
    } else if (TypeAvecCas(type)) {
        if (indice < 0 || indice >= projet.GetNbCalculsDuType()) return -1;
        const CTypeCalculAcoustique* cas = projet.GetCalculDuType(indice);
        if (!cas) return -1;
        AjouterCellulesCas(*cas, cellules);
    } else {
        return 1;
    }
    Statistiques(cellules, NiveauCalcule, n, moyennes, ecartsTypes);
    return 1;
}

int MoyenneEcartTypeNiveauxType(const CProjet& projet, std::vector<double>& moyennes,
                                std::vector<double>& ecartsTypes) {
    const int n = projet.GetNbCas();
    moyennes.resize(static_cast<size_t>(n));
    ecartsTypes.resize(static_cast<size_t>(n));
    const TypeCalcul type = projet.GetTypeCalculAcoustique();
    std::vector<const CCelluleAcoustique*> cellules;
    if (type == CALCUL_DL2) {
        for (int k = 0; k < projet.GetNbZonesDeDecroissance(); ++k)
            if (const CZoneDeDecroissance* zone = projet.GetZoneDeDecroissance(k)) AjouterCellulesZone(*zone, cellules);
    } else if (TypeAvecCas(type)) {
        for (int k = 0; k < projet.GetNbCalculsDuType(); ++k)
            if (const CTypeCalculAcoustique* cas = projet.GetCalculDuType(k)) AjouterCellulesCas(*cas, cellules);
    } else {
        return 1;
    }
    Statistiques(cellules, NiveauCalcule, n, moyennes, ecartsTypes);
    return 1;
}

namespace {

// The checks against the listing start alike: the text and the values emptied, the listing's
// residues read. 0 when the check goes on with one residue per band or case; otherwise what the
// check answers (-1 for a listing that cannot be read, 1 with the warning that the count differs).
int ResidusDuListing(const CProjet& projet, const std::string& cheminListing, std::string& message,
                     std::vector<double>& valeurs, std::vector<double>& residus) {
    message.clear();
    valeurs.clear();
    if (LireResidus(projet, cheminListing, residus) != 1) return -1;
    if (static_cast<int>(residus.size()) != projet.GetNbCas()) {
        message = Texte("MSG_QUES_049");
        return 1;
    }
    return 0;
}

}  // namespace

int VerifierResidusPropagation(const CProjet& projet, const std::string& cheminListing, std::string& message,
                               std::vector<double>& valeurs) {
    const std::optional<double> critere = Critere(projet);
    if (!critere) return SansParametres(message, valeurs);
    std::vector<double> residus;
    const int lu = ResidusDuListing(projet, cheminListing, message, valeurs, residus);
    if (lu != 0) return lu;
    const int n = projet.GetNbCas();

    std::vector<double> planchers(static_cast<size_t>(n), kPlancherIndefini);
    if (const CBruitDeFond* bruit = projet.GetBruitDeFond())
        for (int b = 0; b < n; ++b) planchers[static_cast<size_t>(b)] = bruit->GetNiveau(b);
    std::vector<double> moyennes, ecartsTypes;
    MoyenneEcartTypeNiveauxTotaux(projet, moyennes, ecartsTypes);
    ConstruireAvertissement(projet, *critere, 0, n, residus, planchers, moyennes, ecartsTypes, message, valeurs);
    return 1;
}

int VerifierResidusParSource(const CProjet& projet, std::string& message, std::vector<double>& valeurs) {
    const std::optional<double> critere = Critere(projet);
    if (!critere) return SansParametres(message, valeurs);
    message.clear();
    valeurs.clear();
    std::string lignes;
    int debut = 0, fin = 0;
    projet.GetBandesTypeCalcul(debut, fin);

    const int n = projet.GetNbCas();
    const TypeCalcul type = projet.GetTypeCalculAcoustique();
    const bool dl2 = type == CALCUL_DL2;
    int nbSources = 0;
    if (dl2) nbSources = projet.GetNbZonesDeDecroissance();
    else if (TypeAvecCas(type)) nbSources = projet.GetNbCalculsDuType();

    for (int k = 0; k < nbSources; ++k) {
        const CZoneDeDecroissance* zone = dl2 ? projet.GetZoneDeDecroissance(k) : nullptr;
        const CMontageAcoustique* montage = dl2 ? static_cast<const CMontageAcoustique*>(zone)
                                                : static_cast<const CMontageAcoustique*>(projet.GetCalculDuType(k));
        const CSourceAcoustique* source = montage ? montage->GetSource() : nullptr;
        if (!source || static_cast<int>(source->GetResidus().size()) != n) return -1;
        const std::vector<double>& residus = source->GetResidus();

        std::vector<double> moyennes, ecartsTypes;
        if (MoyenneEcartTypeNiveauxCalcul(projet, k, moyennes, ecartsTypes) != 1) return -1;
        for (int b = debut; b < fin; ++b) {
            const size_t i = static_cast<size_t>(b);
            const double plancher = dl2 ? PlancherZone(projet, *zone, b) : PlancherParole(projet, b);
            const double manque = Ecart(*critere, moyennes[i], ecartsTypes[i], plancher, residus[i]);
            valeurs.push_back(manque > 0.0 ? manque : 0.0);
            if (manque > 0.0)
                lignes += std::to_string(k + 1) + "\t" + LibelleBande(projet, b) + "\t" + TexteEcart(manque) + "\n";
        }
    }
    if (!lignes.empty()) message = Texte("MSG_QUES_069", MotColonne(projet)) + lignes;
    return 1;
}

int VerifierResidusGlobaux(const CProjet& projet, const std::string& cheminListing, std::string& message,
                           std::vector<double>& valeurs) {
    const std::optional<double> critere = Critere(projet);
    if (!critere) return SansParametres(message, valeurs);
    std::vector<double> residus;
    const int lu = ResidusDuListing(projet, cheminListing, message, valeurs, residus);
    if (lu != 0) return lu;
    const int n = projet.GetNbCas();

    int debut = 0, fin = 0;
    projet.GetBandesTypeCalcul(debut, fin);
    const TypeCalcul type = projet.GetTypeCalculAcoustique();
    std::vector<double> planchers(static_cast<size_t>(n), kPlancherIndefini);
    for (int b = debut; b < fin; ++b) {
        double& plancher = planchers[static_cast<size_t>(b)];
        if (type == CALCUL_DL2) {
            // The zone whose source reaches highest sets the floor.
            for (int k = 0; k < projet.GetNbZonesDeDecroissance(); ++k)
                if (const CZoneDeDecroissance* zone = projet.GetZoneDeDecroissance(k))
                    plancher = std::fmax(plancher, PlancherZone(projet, *zone, b));
        } else if (TypeAvecCas(type)) {
            plancher = PlancherParole(projet, b);
        }
    }
    std::vector<double> moyennes, ecartsTypes;
    MoyenneEcartTypeNiveauxType(projet, moyennes, ecartsTypes);
    ConstruireAvertissement(projet, *critere, debut, fin, residus, planchers, moyennes, ecartsTypes, message, valeurs);
    return 1;
}

int VerifierResidus(const CProjet& projet, const std::string& cheminListing, std::string& message,
                    std::vector<double>& valeurs) {
    if (projet.GetTypeCalculAcoustique() == CALCUL_PROPAGATION)
        return VerifierResidusPropagation(projet, cheminListing, message, valeurs);
    if (VerifierResidusParSource(projet, message, valeurs) == 1) return 1;
    return VerifierResidusGlobaux(projet, cheminListing, message, valeurs);
}
