#include "engine/LectureDonnees.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ModeleCalcul.h"
#include "engine/Moteur.h"

// Every text written here is code page 1252; accented letters are octal escapes, which stop after
// three digits, so a letter after one is never taken into it.

namespace {

// Table size limits: a record table of the engine never exceeded 16 MiB.
constexpr long kTailleStructureMax = 16777215;
constexpr long long kPlansMax = 80659;
constexpr long long kContraintesMax = 349525;
constexpr long long kSourcesMax = 209715;
// Steps of one ray: the trace loops this many times per ray when nothing absorbs (no plane, zone
// or air absorption) or when a zone scatters at every step, so the count alone bounds the run.
// Far above what any room needs (a few thousand reflections for a mean absorption of 0.01).
constexpr int kTrajetsMax = 100000;

// Largest table the reader creates, in bytes. Memory is overcommitted here, so an absurd count
// would not fail its allocation but kill the process while the table is cleared; a table beyond
// what the engine could ever hold is refused as memory exhausted, before anything is allocated.
constexpr std::size_t kOctetsTableMax = std::size_t(1) << 31;

// Directional sources: the norm samples cos ψ from -1 (or 0) to 1 by this step.
constexpr double kPasNormeDirectivite = 1e-4;
constexpr double kPoidsNormeDirectivite = 5e-5;

// --- The input, value by value -------------------------------------------------------------------

// The whole input in memory, read value by value: blanks and line ends between values are not
// significant, a line ending in "\r\n" or in "\n" alike. A value is a run of non-blank characters
// and must be a number as a whole ("12abc" is not 12); a read that fails consumes nothing.
class CFluxDonnees {
public:
    explicit CFluxDonnees(std::string texte) : m_Texte(std::move(texte)) {}

    // The first line without its line end, cut to the title's length.
    std::string LireTitre() {
        const std::size_t fin = std::min(m_Texte.find('\n', m_Position), m_Texte.size());
        std::string ligne = m_Texte.substr(m_Position, fin - m_Position);
        if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
        m_Position = fin < m_Texte.size() ? fin + 1 : fin;
        if (ligne.size() > static_cast<std::size_t>(kLongueurTitreMax)) ligne.resize(kLongueurTitreMax);
        m_Restantes = CompterValeurs();
        return ligne;
    }

    bool LireEntier(int& valeur) {
        return Lire([&valeur](std::string_view jeton) {
            if (jeton.size() > 1 && jeton[0] == '+' && jeton[1] != '-') jeton.remove_prefix(1);
            int v = 0;
            const auto [fin, erreur] = std::from_chars(jeton.data(), jeton.data() + jeton.size(), v);
            if (erreur != std::errc() || fin != jeton.data() + jeton.size()) return false;
            valeur = v;
            return true;
        });
    }

    bool LireReel(double& valeur) {
        return Lire([&valeur](std::string_view jeton) {
            if (jeton.size() > 1 && jeton[0] == '+' && jeton[1] != '-') jeton.remove_prefix(1);
            double v = 0;
            const auto [fin, erreur] = std::from_chars(jeton.data(), jeton.data() + jeton.size(), v);
            if (erreur != std::errc() || fin != jeton.data() + jeton.size() || !std::isfinite(v))
                return false;
            valeur = v;
            return true;
        });
    }

    // A word of at most longueurMax characters.
    bool LireMot(std::string& mot, std::size_t longueurMax) {
        return Lire([&mot, longueurMax](std::string_view jeton) {
            if (jeton.size() > longueurMax) return false;
            mot.assign(jeton);
            return true;
        });
    }

    // Takes the character right after the last value. True when it ends the line ("\n", or "\r"
    // followed by "\n", both taken); false for any other character, and at the end of the input.
    bool PrendreFinLigne() {
        if (m_Position >= m_Texte.size()) return false;
        const char c = m_Texte[m_Position++];
        if (c == '\n') return true;
        if (c == '\r' && m_Position < m_Texte.size() && m_Texte[m_Position] == '\n') {
            ++m_Position;
            return true;
        }
        return false;
    }

    // Values still to read after the title: how many records the rest of the input can back.
    long long ValeursRestantes() const { return m_Restantes; }

    // Whether a line end lay between the value read last and the one before it.
    bool NouvelleLigne() const { return m_NouvelleLigne; }
    // Whether anything but blanks and line ends is left.
    bool ResteUneValeur() const {
        std::size_t p = m_Position;
        while (p < m_Texte.size() && EstBlanc(m_Texte[p])) ++p;
        return p < m_Texte.size();
    }

private:
    static bool EstBlanc(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

    template <class Conversion>
    bool Lire(Conversion convertir) {
        std::size_t debut = m_Position;
        bool nouvelleLigne = false;
        while (debut < m_Texte.size() && EstBlanc(m_Texte[debut])) nouvelleLigne |= m_Texte[debut++] == '\n';
        std::size_t fin = debut;
        while (fin < m_Texte.size() && !EstBlanc(m_Texte[fin])) ++fin;
        if (fin == debut || !convertir(std::string_view(m_Texte).substr(debut, fin - debut))) return false;
        m_Position = fin;
        m_NouvelleLigne = nouvelleLigne;
        --m_Restantes;
        return true;
    }

    long long CompterValeurs() const {
        long long n = 0;
        for (std::size_t p = m_Position; p < m_Texte.size(); ++p)
            if (!EstBlanc(m_Texte[p]) && (p == m_Position || EstBlanc(m_Texte[p - 1]))) ++n;
        return n;
    }

    std::string m_Texte;
    std::size_t m_Position = 0;
    bool m_NouvelleLigne = false;
    long long m_Restantes = 0;
};

std::string LireTout(FILE* fichier) {
    std::string texte;
    if (!fichier) return texte;
    char tampon[65536];
    std::size_t lus = 0;
    while ((lus = std::fread(tampon, 1, sizeof tampon, fichier)) > 0) texte.append(tampon, lus);
    return texte;
}

// --- What the reader writes ----------------------------------------------------------------------

void Echo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Echo(const char* format, ...) {
    FILE* res = FichiersMoteur().Resultats;
    if (!res) return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(res, format, arguments);
    va_end(arguments);
}

// A check failed: its message goes to ".err" as one error, and the run stops.
[[noreturn]] void Arret(const char* message) {
    EcrireErreur("%s", message);
    ArretSurErreurs();
}

// A table size limit: the message (with the limit) goes to ".err" without counting as an error.
[[noreturn]] void ArretTaille(const char* format) {
    if (FILE* err = FichiersMoteur().Erreurs) {
        std::fprintf(err, format, kTailleStructureMax);
        std::fflush(err);
    }
    TerminerMoteur(SORTIE_MEMOIRE);
}

// The message of a table that belongs to source `numero` (from 1).
std::string MessageSource(const char* format, long numero) {
    char tampon[256];
    std::snprintf(tampon, sizeof tampon, format, numero);
    return tampon;
}

// The entry count of a table of the product of the factors; false beyond the size limit.
template <class T>
bool TailleAdmise(std::initializer_list<long long> facteurs, std::size_t& n) {
    return TailleProduit(facteurs, n) && n <= kOctetsTableMax / sizeof(T);
}

// Creates a table of the product of the factors, cleared; on failure its message ends the run.
template <class T>
void CreerTable(std::vector<T>& table, std::initializer_list<long long> facteurs, const char* message) {
    std::size_t n = 0;
    if (!TailleAdmise<T>(facteurs, n) || !AllouerTable(table, n)) Arret(message);
}

template <class T>
void Ajouter(std::vector<T>& table, const T& valeur, const std::string& message) {
    try {
        if (table.size() >= kOctetsTableMax / sizeof(T)) throw std::bad_alloc();
        table.push_back(valeur);
    } catch (const std::bad_alloc&) {
        Arret(message.c_str());
    }
}

// --- The steps -----------------------------------------------------------------------------------

class CLecteur {
public:
    CLecteur(CModeleCalcul& modele, std::string texte) : m(modele), m_Flux(std::move(texte)) {}

    void Lire() {
        LireTitreEtComptes();
        CreerTablesPlans();
        LirePlans();
        LireContraintes();
        LireModeBandes();
        CreerTablesBandes();
        LireAbsorptions();
        LireTransmissions();
        LirePlansLimites();
        LireZones();
        LireSources();
        LireDirectivites();
        LireRecepteursEtAtmosphere();
        LireBruitDeFondEtType();
    }

    // Once the input is closed: the values derived from all of it.
    void Terminer() {
        TerminerDimensions(m);
        if (nberreurs != 0) ArretSurErreurs();  // the source position findings
        CalculerAbsorptionsMoyennes();
        Echo("\n");
        EcrireEntetes(FichiersMoteur().Contributions);
        EcrireEntetes(FichiersMoteur().Coherent);
        NormaliserEquationsPlans(m);
        if (FILE* res = FichiersMoteur().Resultats) std::fflush(res);
    }

private:
    int Entier(const char* libelle) {
        int v = 0;
        if (!m_Flux.LireEntier(v)) ErreurLecture(libelle);
        return v;
    }
    // A count or an index: a negative value is as unusable as one that cannot be read.
    int Compte(const char* libelle) {
        const int v = Entier(libelle);
        if (v < 0) ErreurLecture(libelle);
        return v;
    }
    double Reel(const char* libelle) {
        double v = 0;
        if (!m_Flux.LireReel(v)) ErreurLecture(libelle);
        return v;
    }

    // No table is sized from a count before the input is known to hold the values its records
    // need: a few bytes announcing millions of records are refused as unreadable, not allocated.
    void Soutenir(long long valeurs, const char* libelle) {
        if (valeurs > m_Flux.ValeursRestantes()) ErreurLecture(libelle);
    }

    // A table sized from counts whose records need `valeurs` values still to read: past the size
    // limit it is refused with its message as any table; then the count must be backed.
    template <class T>
    void CreerTableSoutenue(std::vector<T>& table, std::initializer_list<long long> facteurs, const char* message,
                            long long valeurs, const char* libelle) {
        std::size_t n = 0;
        if (!TailleAdmise<T>(facteurs, n)) Arret(message);
        Soutenir(valeurs, libelle);
        if (!AllouerTable(table, n)) Arret(message);
    }

    // Title and the four counts.
    void LireTitreEtComptes() {
        m.titre = m_Flux.LireTitre();
        Echo("%s\n\n", m.titre.c_str());
        const char* libelle = "nbplans nbconts nbpzon ntraj";
        m.nbplans = Entier(libelle);
        m.nbconts = Entier(libelle);
        m.nbpzon = Entier(libelle);
        m.ntraj = Entier(libelle);
        Echo("Nombre de plans : %d , Nombre de contraintes : ", m.nbplans);
        Echo("%d ,  Nombre de réflexions +1 : %d\n"_cp1252, m.nbconts, m.ntraj);
        if (m.nbplans < 0 || m.nbconts < 0 || m.nbpzon < 0 || m.ntraj < 0 || m.ntraj > kTrajetsMax)
            ErreurLecture(libelle);
        if (m.nbconts > m.nbplans) Arret("Nombre de contraintes > Nombre de plans !\n");
    }

    void CreerTablesPlans() {
        if (static_cast<long long>(m.nbplans) + m.nbpzon > kPlansMax) ArretTaille("Structure PLAN : taille > %ld\n");
        // A plane record holds 10 values at least, a box 6, a zone-limit plane its position.
        Soutenir(10LL * m.nbplans + 6LL * m.nbconts + m.nbpzon, "nbplans nbconts nbpzon ntraj");
        if (!AllouerPlans(m)) Arret("Structure PLAN : mémoire insuffisante\n"_cp1252);
        if (m.nbconts != 0) {
            if (m.nbconts > kContraintesMax) ArretTaille("Structure CONT : taille > %ld\n");
            CreerTable(m.CONT, {m.nbconts}, "Structure CONT : mémoire insuffisante\n"_cp1252);
        }
        CreerTable(m.IREFL, {m.nbplans}, "Structure IREFL : mémoire insuffisante\n"_cp1252);
        CreerTable(m.ITRANS, {m.nbplans}, "Structure ITRANS : mémoire insuffisante\n"_cp1252);
        CreerTable(m.CTEST, {m.nbpzon + m.nbplans + 1LL}, "Structure CTEST : mémoire insuffisante\n"_cp1252);
        if (m.nbpzon != 0 && !AllouerPositionsZones(m)) Arret("Mémoire insuffisante pour les plans de zone\n"_cp1252);
    }

    void LirePlans() {
        Echo("%s", "\n             \tCoeff. de l'équation de plan\t   "_cp1252);
        Echo("\tType\tSurface   \tNature\n");
        for (int i = 0; i < m.nbplans; ++i) {
            CPlanCalcul& plan = m.PLAN[i];
            Echo("Plan  # %2ld\t", static_cast<long>(i + 1));
            for (double& coef : plan.coef) {
                coef = Reel("coefficients d'un plan");
                Echo(" %8.3f", coef);
            }
            // The type indexes the property tables: 1 at least.
            const char* libelleType = "type et surface d'un plan";
            const int type = Entier(libelleType);
            plan.surface = Reel(libelleType);
            // Types 1 to type each have an absorption and a transmission record, a band at least.
            if (type < 1) ErreurLecture(libelleType);
            Soutenir(2LL * type, libelleType);
            m.nbtypes = std::max(m.nbtypes, type);

            const char* libelle = "Activation transparence diffraction et type de plan";
            plan.transparence = Entier(libelle);
            plan.diffraction = Entier(libelle);
            plan.nature = Entier(libelle);
            plan.nbaretes = Entier(libelle);

            if (NatureAvecSommets(plan.nature)) {
                for (int k = 0; k < 4; ++k) {
                    const int drapeau = Entier("sommets d'un plan");
                    double debut[3], fin[3];
                    for (double& v : debut) v = Reel("sommets d'un plan");
                    for (double& v : fin) v = Reel("sommets d'un plan");
                    DefinirArete(plan, k, drapeau, debut, fin);
                }
            }

            if (plan.nature >= 1 && plan.nature <= 9) {
                Echo("\t%d\t%7.2f m2\t%s\n", plan.nature, plan.surface, TexteNaturePlan(plan.nature));
                if (plan.nature == npVolume) Echo("\n");
            } else {
                Echo("\t%d\t%7.2f m2\tnon reconnu !\n", type, plan.surface);
            }
            plan.type = type - 1;
            AppliquerReglesNature(plan);
        }
    }

    // The boxes are all read before any is echoed.
    void LireContraintes() {
        if (m.nbconts == 0) return;
        Echo("\nContraintes :\n\n");
        for (CContrainteCalcul& c : m.CONT)
            for (double* v : {&c.xmin, &c.xmax, &c.ymin, &c.ymax, &c.zmin, &c.zmax}) *v = Reel("coefficient de contrainte");
        for (int j = 0; j < m.nbconts; ++j) {
            const CContrainteCalcul& c = m.CONT[j];
            Echo("Plan  # %3ld     %6.2f", static_cast<long>(j + 1), c.xmin);
            Echo(" < x < %6.2f   ", c.xmax);
            Echo("%6.2f", c.ymin);
            Echo(" < y < %6.2f   ", c.ymax);
            Echo("%6.2f", c.zmin);
            Echo(" < z < %6.2f\n", c.zmax);
        }
    }

    void LireModeBandes() {
        std::string mot;
        if (!m_Flux.LireEntier(m.ncas) || !m_Flux.LireMot(mot, 4)) ErreurLecture("ncas");
        m.modecalcul = static_cast<char>(std::toupper(static_cast<unsigned char>(mot[0])));
        double frequence = 0;
        if (m.modecalcul == 'F') {
            frequence = Reel("Valeur fréquentielle"_cp1252);
        } else if (m.modecalcul == 'O') {
            if (m.ncas != kNombreOctaves) {
                EcrireErreur("ncas = %d;  doit être égal à %d\n"_cp1252, m.ncas, kNombreOctaves);
                ArretSurErreurs();
            }
            Echo("\ncalcul pour %d octaves\n", kNombreOctaves);
        } else {
            m.modecalcul = 0;
            Echo("\nNombre de cas à calculer : %d\n"_cp1252, m.ncas);
        }
        // Every per-band table, and the tracer's ray records, hold 1 to 100 bands.
        if (!NombreBandesValide(m.ncas)) ErreurLecture("ncas");
        if (DefinirFrequences(m, frequence) != 1) ErreurLecture("Valeur fréquentielle"_cp1252);
    }

    void CreerTablesBandes() {
        CreerTable(m.HUMID, {m.ncas}, "Structure HUMID : mémoire insuffisante\n"_cp1252);
        CreerTable(m.CORR, {m.ncas}, "Structure CORR : mémoire insuffisante\n"_cp1252);
        CreerTable(m.energie, {m.ncas}, "Structure energie : mémoire insuffisante\n"_cp1252);
        CreerTable(m.energie_0, {m.ncas}, "Variable energie_0 : mémoire insuffisante\n"_cp1252);
        CreerTable(m.EnergieTrans, {m.ncas}, "variable EnergieTrans: mémoire insuffisante\n"_cp1252);
        CreerTable(m.EnergieRef, {m.ncas}, "variable EnergieRef: mémoire insuffisante\n"_cp1252);
        CreerTable(m.tampon, {m.ncas}, "Variable tampon : mémoire insuffisante\n"_cp1252);
        CreerTableSoutenue(m.REFLEX, {m.nbtypes, m.ncas}, "Variable REFLEX : mémoire insuffisante\n"_cp1252,
                           2LL * m.nbtypes * m.ncas, "coeff. d'absorption");
        CreerTable(m.REFLEXTRANS, {m.nbtypes, m.ncas}, "Variable REFLEXTRANS : mémoire insuffisante\n"_cp1252);
        CreerTable(m.TRANSMISS, {m.nbtypes, m.ncas}, "Variable TRANSMISS : mémoire insuffisante\n"_cp1252);
    }

    void LireAbsorptions() {
        Echo("\nCoeff. d'absorption du type de plan %d :\n", m.nbtypes);
        for (int t = 0; t < m.nbtypes; ++t) {
            Echo("Type %ld  :  ", static_cast<long>(t + 1));
            for (int b = 0; b < m.ncas; ++b) {
                const double alpha = Reel("coeff. d'absorption");
                Echo("%4.2f   ", alpha);
                m.REFLEX[m.IndexPropriete(t, b)] = 1 - alpha;
                m.REFLEXTRANS[m.IndexPropriete(t, b)] = 1 - alpha;
            }
            Echo("\n");
        }
    }

    void LireTransmissions() {
        Echo("\nCoeff. de transmission du type de plan %d :\n", m.nbtypes);
        for (int t = 0; t < m.nbtypes; ++t) {
            Echo("Type %ld  :  ", static_cast<long>(t + 1));
            for (int b = 0; b < m.ncas; ++b) {
                const double tau = Reel("coeff. de transmission");
                Echo("%4.2f   ", tau);
                const std::ptrdiff_t i = m.IndexPropriete(t, b);
                m.TRANSMISS[i] = tau;
                m.REFLEXTRANS[i] -= tau;
                if (m.REFLEXTRANS[i] < 0)
                    Arret("Problème de conservation d'énergie : la somme des énergies absorbée et transmise \n"
                          "est supérieure à l'énergie incidente.  \n"
                          "Vérifiez vos coefficients d'énergie transmise et absorbée pour chaque plan.  \n"_cp1252);
            }
            Echo("\n");
        }
        Echo("Indice d'affaiblissement acoustique en dB\n");
        for (int t = 0; t < m.nbtypes; ++t) {
            Echo("Type %ld  :  ", static_cast<long>(t + 1));
            for (int b = 0; b < m.ncas; ++b) {
                const double tau = m.TRANSMISS[m.IndexPropriete(t, b)];
                if (tau > 0)
                    Echo("   %4.2f   ", -10 * std::log10(tau));
                else
                    Echo("  999999   ");
            }
            Echo("\n");
        }
    }

    void LirePlansLimites() {
        struct CAxe {
            const char* Compte;
            const char* Position;
            const char* Message;
            const char* Echo;
            int* Nombre;
        };
        const CAxe axes[3] = {
            {"Nb. de plans de zone X", "plan de zone X", "Nombre de plans limite de zones selon X\n", "\nSelon l'axe x : ", &m.nbpzonx},
            {"Nb de plans de zone Y", "plan de zone Y", "Nombre de plans limite de zones selon X et Y\n", "\nSelon l'axe y : ", &m.nbpzony},
            {"Nb de plans de zone Z", "plan de zone Z", "Nombre de plans limite de zones selon X Y et Z\n", "\nSelon l'axe z : ", &m.nbpzonz},
        };
        Echo("\nCoeff. des plans limite de zones :");
        long long cumul = 0;
        for (int axe = 0; axe < 3; ++axe) {
            const CAxe& a = axes[axe];
            *a.Nombre = Compte(a.Compte);
            cumul += *a.Nombre;
            if (cumul > m.nbpzon) {
                EcrireErreur("%s> Nombre total de plans limite de zones\n", a.Message);
                ArretSurErreurs();
            }
            Echo("%s", a.Echo);
            for (int k = 0; k < *a.Nombre; ++k) {
                const double p = Reel(a.Position);
                Echo("%8.3f", p);
                AjouterPositionZone(m, axe, p);
            }
        }
        Echo("\n");
        if (cumul != m.nbpzon) {
            EcrireErreur("Nombre total de plans limite de zones = %d : different de la somme des nombres de plans"
                         "par axe !\n", m.nbpzon);
            ArretSurErreurs();
        }
    }

    void LireZones() {
        m.nbzones = NombreZones(m.nbpzonx, m.nbpzony, m.nbpzonz);
        if (m.nbzones < 0) Arret("Variable ZONES : mémoire insuffisante\n"_cp1252);
        // A zone's records: its scattering frequency, its volume, an absorption per band.
        CreerTableSoutenue(m.ZONES, {m.nbzones}, "Variable ZONES : mémoire insuffisante\n"_cp1252,
                           (2LL + m.ncas) * m.nbzones, "Fréq. spatiale de diffusion"_cp1252);
        // The zones' band tables together may not exceed a table's size either.
        std::size_t n = 0;
        if (!TailleAdmise<double>({m.nbzones, m.ncas}, n))
            Arret("Coefficient de réflexion de zone : mémoire insuffisante\n"_cp1252);
        for (CZoneCalcul& zone : m.ZONES)
            CreerTable(zone.reflexion, {m.ncas}, "Coefficient de réflexion de zone : mémoire insuffisante\n"_cp1252);
        CreerTable(m.DOBST, {m.nbzones}, "Variable DOBST : mémoire insuffisante\n"_cp1252);
        CreerTable(m.RESID, {m.ncas}, "Variable RESID : mémoire insuffisante\n"_cp1252);
        CreerTable(m.RESIDS, {m.ncas}, "Variable RESIDS : mémoire insuffisante\n"_cp1252);

        Echo("%s", "\nFréquence spatiale de diffusion :\n"_cp1252);
        for (CZoneCalcul& zone : m.ZONES) {
            zone.freqdiffusion = Reel("Fréq. spatiale de diffusion"_cp1252);
            Echo("%6.3f  ", zone.freqdiffusion);
            if (zone.freqdiffusion > 1e-10) ++m.nbzonesdiffusantes;
        }
        Echo("\nVolumes des zones :\n");
        for (CZoneCalcul& zone : m.ZONES) {
            zone.volume = Reel("Volume des zones");
            Echo("%7.1f m3 ", zone.volume);
            m_Volume += zone.volume;
        }
        Echo("\n\nCoeff. d'absorption des zones :\n");
        for (CZoneCalcul& zone : m.ZONES) {
            for (double& r : zone.reflexion) {
                const double alpha = Reel("Absorption des zones");
                Echo("   %4.2f", alpha);
                r = 1 - alpha;
            }
            Echo("\n");
        }
    }

    void LireSources() {
        m.nbsources = Compte("Nb. de sources");
        if (m.nbsources > kSourcesMax) ArretTaille("Variable SOURCE : taille > %ld\n");
        // A source record: its position, a level per band, its ray count.
        CreerTableSoutenue(m.SOURCE, {m.nbsources}, "Variable SOURCE : mémoire insuffisante\n"_cp1252,
                           (4LL + m.ncas) * m.nbsources, "Nb. de sources");
        Echo("\nPosition des sources \t/ Niveau de puissance\t/ Nombre de rayons\n");
        long long total = 0;
        for (int i = 0; i < m.nbsources; ++i) {
            CSourceCalcul& s = m.SOURCE[i];
            s.x = Reel("Position de la source");
            s.y = Reel("Position de la source");
            s.z = Reel("Position de la source");
            Echo("%6.2f %6.2f %6.2f  / ", s.x, s.y, s.z);
            CreerTable(s.puissance, {m.ncas},
                       MessageSource("Spectre de la source # %ld : mémoire insuffisante\n"_cp1252, i + 1).c_str());
            for (double& lw : s.puissance) {
                lw = Reel("Puissance de la source");
                Echo("%6.2f ", lw);
            }
            s.nbrayons = Compte("Nb. de rayons");
            Echo(" / %ld\n", static_cast<long>(s.nbrayons));
            // A line end right after the ray count: no directivity flag on this line.
            s.directivite = m_Flux.PrendreFinLigne() ? 0 : Entier("Flag directivité"_cp1252);
            if (s.nbrayons >= 1) {
                for (double& p : s.puissance) p = std::pow(10.0, p / 10) / s.nbrayons;
                total += s.nbrayons;
                if (total > INT_MAX) ErreurLecture("Nb. de rayons");
            }
        }
        m.nbrayonstotal = static_cast<int>(total);
        m.maxrayonssortis = MaxRayonsSortis(m.nbrayonstotal);
        VerifierPositionsSources();
    }

    void LireDirectivites() {
        for (int i = 0; i < m.nbsources; ++i) {
            CSourceCalcul& s = m.SOURCE[i];
            if (s.directivite == 0) continue;
            const long numero = i + 1;
            for (double& v : s.axedirectivite) v = Reel("Nombre de lobes source");
            CreerTable(s.nblobes, {m.ncas},
                       MessageSource("Erreur d'allocation du nombre de lobes # %ld : mémoire insuffisante\n"_cp1252, numero).c_str());
            CreerTable(s.normedirectivite, {m.ncas},
                       MessageSource("Erreur allocation du coefficient de normalisation pour la directivité # %ld : "
                                     "mémoire insuffisante\n"_cp1252, numero).c_str());
            for (int b = 0; b < m.ncas; ++b) {
                s.nblobes[b] = Compte("Nombre de lobes source");
                for (int l = 0; l < s.nblobes[b]; ++l) {
                    const double phi = Reel("Position d'un lobe source");
                    const double niveau = Reel("Niveau max d'un lobe source");
                    const double largeur = Reel("Largeur d'un lobe source");
                    AjouterLobe(s.lobephi, phi, numero,
                                "Erreur allocation des positions des lobes de directivité # %ld : mémoire insuffisante\n"_cp1252,
                                "Position des lobes de la source # %ld : mémoire insuffisante\n"_cp1252);
                    AjouterLobe(s.lobeniveau, niveau, numero,
                                "Erreur allocation des niveaux des lobes de directivité # %ld : mémoire insuffisante\n"_cp1252,
                                "Niveau des lobes de la source # %ld : mémoire insuffisante\n"_cp1252);
                    AjouterLobe(s.lobelargeur, largeur, numero,
                                "Largeur des lobes de la source # %ld : mémoire insuffisante\n"_cp1252,
                                "Largeur des lobes de la source # %ld : mémoire insuffisante\n"_cp1252);
                }
                if (s.directivite != 1 && s.directivite != 2) Arret("Valeur du flag directivité erronée\n"_cp1252);
                s.normedirectivite[b] = NormeDirectivite(s, b);
            }
        }
    }

    static void AjouterLobe(std::vector<double>& table, double valeur, long numero, const char* premier,
                            const char* croissance) {
        Ajouter(table, valeur, MessageSource(table.empty() ? premier : croissance, numero));
    }

    void LireRecepteursEtAtmosphere() {
        // Receivers: count and cell size.
        const char* libelle = "Nombre de recepteurs et rayon des cellules";
        m.nbrecepteurs = Compte(libelle);
        const double taille = Reel(libelle);
        // Every per-ray energy is divided by the cell volume: a cell needs a size it can hold.
        if (DefinirCellule(m, taille) != 1) {
            EcrireErreur("Diamètre des cellules erroné (%g m) : il doit être compris entre %g et %g m\n"_cp1252,
                         taille, kDiametreCelluleMin, kDiametreCelluleMax);
            ArretSurErreurs();
        }
        // Before the positions: the atmospheric absorption per band, the seed, the dimensions.
        CreerTableSoutenue(m.POSREC, {m.nbrecepteurs}, "Position des récepteurs : mémoire insuffisante\n"_cp1252,
                           m.ncas + 4LL + 3LL * m.nbrecepteurs, libelle);
        CreerTable(m.ADRREC, {m.nbrecepteurs}, "Adresse mémoire des récepteurs : mémoire insuffisante\n"_cp1252);

        // Atmospheric absorption, the seed, the overall dimensions.
        Echo("%s", "\n\nCritères d'arrêt : \n 20 dB en dessous du seuil, qui dépend du type de calcul \n\n"_cp1252);
        Echo("%s", "\n\nAbsorption atmosphérique :\n   "_cp1252);
        for (double& h : m.HUMID) {
            h = Reel("Absorption atmostphérique"_cp1252);
            Echo("%7.5f  ", h);
        }
        Echo("Nepers/m\n\n");
        Entier("Nombre aleatoire");
        m.dimx = Reel("Dimensions hors tout");
        m.dimy = Reel("Dimensions hors tout");
        m.dimz = Reel("Dimensions hors tout");
        Echo("Dimensions du local : %.2f %.2f %.2f\n", m.dimx, m.dimy, m.dimz);

        // Receiver positions: exactly the count announced, none when it is 0.
        Echo("%s", "\n\nPosition des récepteurs:\n"_cp1252);
        for (int i = 0; i < m.nbrecepteurs; ++i) {
            CPositionRecepteur& p = m.POSREC[i];
            p.x = Reel("Position des récepteurs"_cp1252);
            p.y = Reel("Position des récepteurs"_cp1252);
            p.z = Reel("Position des récepteurs"_cp1252);
            Echo("%5.2f %5.2f %5.2f\n", p.x, p.y, p.z);
            m.ADRREC[i] = i;
        }
        CalculerBoiteRecepteurs(m);

        // Per-ray energies per cell volume, and the accumulators.
        for (CSourceCalcul& s : m.SOURCE)
            for (double& p : s.puissance) p /= m.volumecellule;
        const std::initializer_list<long long> bandesCellules = {m.ncas, m.nbrecepteurs};
        CreerTable(m.RECP, bandesCellules, "Variable RECP : mémoire insuffisante\n"_cp1252);
        CreerTable(m.RECPS, bandesCellules, "Variable RECPS : mémoire insuffisante\n"_cp1252);
        CreerTable(m.RECPSTot, bandesCellules, "Variable RECPSTot : mémoire insuffisante\n"_cp1252);
        CreerTable(m.RECPTot, bandesCellules, "Variable RECPTot : mémoire insuffisante\n"_cp1252);
        CreerTable(m.RECPDif, bandesCellules, "Variable RECPDif : mémoire insuffisante\n"_cp1252);
        CreerTable(m.RECPSDif, bandesCellules, "Variable RECPSDif : mémoire insuffisante\n"_cp1252);
        CreerTable(m.RECPRESSIONS, bandesCellules, "Variable RECPRESSIONS : mémoire insuffisante\n"_cp1252);
        CreerTable(m.RECPRESSION, bandesCellules, "Variable RECPRESSION : mémoire insuffisante\n"_cp1252);
        CreerTable(m.RECPRESSIONSDif, bandesCellules, "Variable RECPRESSIONSDif : mémoire insuffisante\n"_cp1252);
        CreerTable(m.RECPRESSIONDif, bandesCellules, "Variable RECPRESSIONDif : mémoire insuffisante\n"_cp1252);
        CreerTable(m.RECPRESSIONSTot, bandesCellules, "Variable RECPRESSIONSTot : mémoire insuffisante\n"_cp1252);
        CreerTable(m.RECPRESSIONTot, bandesCellules, "Variable RECPRESSIONTot : mémoire insuffisante\n"_cp1252);
        CreerTable(m.CELLULES, {m.nbrecepteurs}, "Variable CELLULES : mémoire insuffisante\n"_cp1252);
        CreerTable(m.CELLULEDIF, {m.nbrecepteurs}, "Variable CELLULEDIF : mémoire insuffisante\n"_cp1252);
        CreerTable(m.DISTCELLULES, {m.nbrecepteurs}, "Variable CELLULES : mémoire insuffisante\n"_cp1252);
        Echo(" Rayon des cellules      :   %.3f m\n", m.rayoncellule);
        Echo(" Volume des cellules      :   %.3f m3\n", m.volumecellule);
        Echo(" Position de la cellule la plus éloignée : %.1f %.1f %.1f m\n"_cp1252, m.xmaxrec, m.ymaxrec, m.zmaxrec);
    }

    // The background noise is written on one line and the calculation type on the next. Only a
    // propagation calculation writes one background value per band or case; the other types write
    // seven, which fits the band count in octaves (or with seven cases) only. Rather than read a
    // background value as the type, or the type as a background value, a layout that does not fit
    // the band count is reported.
    void LireBruitDeFondEtType() {
        CreerTable(m.SpecBdF, {m.ncas}, "Structure SpecBdF : mémoire insuffisante\n"_cp1252);
        Echo("\nSPECTRE BRUIT DE FOND \n");
        bool incompatible = false;
        int lus = 0;
        for (double& bdf : m.SpecBdF) {
            if (m_Flux.LireReel(bdf)) {
                if (lus++ > 0 && m_Flux.NouvelleLigne()) incompatible = true;  // a band read past the line
            } else {
                bdf = -999;
            }
            Echo("%6.1f  ", bdf);
        }
        // The input may end before the type (or before the background): propagation.
        m.typecalcul = tcPropagation;
        if (m_Flux.ResteUneValeur()) {
            int type = 0;
            if (!m_Flux.LireEntier(type) || (lus > 0 && !m_Flux.NouvelleLigne()) || type < tcPropagation ||
                type > tcDN)
                incompatible = true;
            else
                m.typecalcul = type;
        }
        if (incompatible) {
            EcrireErreur("Type de calcul erroné ou incompatible avec le nombre de cas (%d)\n"_cp1252, m.ncas);
            ArretSurErreurs();
        }
        if (m.typecalcul == tcTr) {
            const std::initializer_list<long long> histogrammes = {m.nbsources, m.nbrecepteurs, m.ncas, kCasesTemps};
            CreerTable(m.Etps, histogrammes, "Variable Etps : mémoire insuffisante\n"_cp1252);
            CreerTable(m.Eschroed, histogrammes, "Variable Eschroed : mémoire insuffisante\n"_cp1252);
            CreerTable(m.ELeq, histogrammes, "Variable ELeq : mémoire insuffisante\n"_cp1252);
        }
    }

    // Mean absorption and reverberation times, without and with the fittings; CORR takes the
    // diffuse-field factor 4 (1 − ᾱ) / A. Premises with no absorbing area (or no area at all) have
    // no finite factor: their residue is left out (CORR 0) rather than made infinite.
    void CalculerAbsorptionsMoyennes() {
        double surface = 0;
        for (int i = 0; i < m.nbplans; ++i) surface += m.PLAN[i].surface;
        const double v = m_Volume;
        std::vector<double> aire(m.ncas, 0.0);

        Echo("\n\nABSORPTIONS MOYENNES TR SANS ENCOMBREMENT\n\n");
        for (int t = 0; t < m.ncas; ++t) {
            for (int i = 0; i < m.nbplans; ++i)
                aire[t] += (1 - m.REFLEX[m.IndexPropriete(m.PLAN[i].type, t)]) * m.PLAN[i].surface;
            const double a = aire[t];
            const double alpha = surface > 0 ? a / surface : 0;
            m.CORR[t] = a > 0 ? 4 * (1 - alpha) / a : 0;
            EchoDebutLigne(t, alpha);
            const double humid = m.HUMID[t];
            const double eyring = 4 * humid * v - surface * std::log(1 - alpha);
            if (1 - alpha > 0 && eyring > 0)
                Echo("T.R. Eyring = %5.3f s  ", 0.16 * v / eyring);
            else
                Echo("T.R. Eyring = 999999 ");
            const double sabine = 4 * humid * v + a;
            if (sabine > 0)
                Echo("Sabine = %5.3f s\n", 0.16 * v / sabine);
            else
                Echo("Sabine = 999999\n");
        }

        if (m.nbzonesdiffusantes == 0) return;
        // Fittings: each scattering zone adds an obstacle surface 4 · f · V absorbing (1 − reflexion).
        Echo("\nABSORPTIONS MOYENNES TR AVEC ENCOMBREMENT\n\n");
        double surfaceObstacles = 0;
        for (const CZoneCalcul& z : m.ZONES)
            if (z.freqdiffusion > 1e-10) surfaceObstacles += 4 * z.freqdiffusion * z.volume;
        const double s = surface + surfaceObstacles;
        for (int t = 0; t < m.ncas; ++t) {
            double a = aire[t];
            for (const CZoneCalcul& z : m.ZONES)
                if (z.freqdiffusion > 1e-10) a += (1 - z.reflexion[t]) * 4 * z.freqdiffusion * z.volume;
            const double alpha = s > 0 ? a / s : 0;
            m.CORR[t] = a > 0 ? 4 * (1 - alpha) / a : 0;
            EchoDebutLigne(t, alpha);
            const double humid = m.HUMID[t];
            const double eyring = 4 * humid * v - s * std::log(1 - alpha);
            Echo("T.R. Eyring = %5.3f s  ", 1 - alpha > 0 && eyring > 0 ? 0.16 * v / eyring : 0.0);
            const double sabine = 4 * humid * v + a;
            Echo("Sabine = %5.3f s\n", sabine > 0 ? 0.16 * v / sabine : 0.0);
        }
    }

    void EchoDebutLigne(int bande, double alpha) {
        if (m.FormeOctave())
            Echo("Oct. %s Hz : coeff. Sabine moyen = %5.3f  ", kLibellesOctavesAbsorption[bande], alpha);
        else
            Echo("Cas %d : coeff. Sabine moyen = %5.3f  ", bande + 1, alpha);
    }

    void EcrireEntetes(FILE* fichier) {
        if (!fichier) return;
        std::fprintf(fichier, "%s\n", m.titre.c_str());
        std::fprintf(fichier, "%d %d %d ", m.nbsources, m.nbrecepteurs, m.ncas);
        std::fprintf(fichier, m.FormeOctave() ? "oct\n" : "cas\n");
    }

    CModeleCalcul& m;
    CFluxDonnees m_Flux;
    double m_Volume = 0;  // sum of the zone volumes: the volume of the premises
};

}  // namespace

void LireFichierDonneesAcoustique() {
    CFichiersMoteur& fichiers = FichiersMoteur();
    // The model starts empty: counts such as nbtypes grow as the input is read.
    ModeleMoteur() = CModeleCalcul{};
    CLecteur lecteur(ModeleMoteur(), LireTout(fichiers.Donnees));
    lecteur.Lire();
    if (fichiers.Donnees) std::fclose(fichiers.Donnees);
    fichiers.Donnees = nullptr;
    lecteur.Terminer();
}

void VerifierPositionsSources() {
    const CModeleCalcul& m = ModeleMoteur();
    const int nbplans = std::min(m.nbplans, static_cast<int>(m.PLAN.size()));
    const int nbconts = std::min(m.nbconts, static_cast<int>(m.CONT.size()));
    constexpr double kTolerance = 1e-5;
    for (int i = 0; i < static_cast<int>(m.SOURCE.size()); ++i) {
        const CSourceCalcul& s = m.SOURCE[i];
        const int numero = i + 1;
        if (s.x < 0 || s.y < 0 || s.z < 0) EcrireErreur("Position négative pour la source # %d !\n"_cp1252, numero);
        for (int j = 0; j < nbplans; ++j) {
            if (std::fabs(EcartEquation(m.PLAN[j], s.x, s.y, s.z)) >= kTolerance) continue;
            if (j < nbconts && !m.CONT[j].Contient(s.x, s.y, s.z)) continue;
            EcrireErreur("Source # %d sous le plan # %d\n", numero, j + 1);
        }
        // Only the zone-limit planes actually built: a position that was not positive has none.
        for (std::size_t k = static_cast<std::size_t>(nbplans); k < m.PLAN.size(); ++k)
            if (std::fabs(EcartEquation(m.PLAN[k], s.x, s.y, s.z)) < kTolerance)
                EcrireErreur("Source # %dsous le plan de zone # %d\n", numero, static_cast<int>(k) - nbplans + 1);
    }
}

double GainDirectivite(const CSourceCalcul& source, int bande, double psi) {
    std::size_t debut = 0, fin = 0;
    if (!source.LobesBande(bande, debut, fin)) return 0;
    double gain = 0;
    for (std::size_t l = debut; l < fin; ++l) {
        const double phi = source.lobephi[l] * 3.1415927 / 180;
        const double w = source.lobelargeur[l] * 3.1415927 / 180 * 0.5;
        if (psi < phi - 2 * w || psi > phi + 2 * w) continue;
        const double c = std::cos(0.785398175 * (psi - phi) / w);
        const double g = std::pow(10.0, source.lobeniveau[l] / 10) * c * c;
        if (g > gain) gain = g;  // a lobe of no width gives no number and is passed over
    }
    return gain;
}

double NormeDirectivite(const CSourceCalcul& source, int bande) {
    double somme = 0;
    for (double v = source.directivite == 2 ? 0.0 : -1.0; v <= 1; v += kPasNormeDirectivite)
        somme += GainDirectivite(source, bande, std::acos(v));
    return somme * kPoidsNormeDirectivite;
}
