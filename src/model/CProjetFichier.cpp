// The project file: the header record of the project's own settings, then one record per entity,
// each on its own line, in an order where every record names only entities written before it.
//
// Saving goes through a temporary file beside the project, renamed over it only once everything
// was written, so that a full disk or a refused record never costs the user the file they had.
// Loading fills a fresh project; every value that could index an array or size a spectrum is
// checked before use, and a refusal names its line so that the window can show where the file
// is damaged.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>

#include "core/CLangue.h"
#include "model/CBatimentContour.h"
#include "model/CBatimentCubique.h"
#include "model/CBatimentShed.h"
#include "model/CBruit.h"
#include "model/CCelluleAcoustique.h"
#include "model/CCelluleEclairage.h"
#include "model/CEncombrementAcoustique.h"
#include "model/CGroupeDissociable.h"
#include "model/CGroupeProfileArc.h"
#include "model/CGroupeProfileCercle.h"
#include "model/CGroupeProfileCourbe.h"
#include "model/CGroupeVolume.h"
#include "model/CLocalisation.h"
#include "model/CPlanEcranCirculaire.h"
#include "model/CPlanEcranCylindrique.h"
#include "model/CPlanEcranRectangulaire.h"
#include "model/CPlanEcranTrapezoidal.h"
#include "model/CPlanEcranTriangulaire.h"
#include "model/CPlanSurfaceCirculaire.h"
#include "model/CPlanSurfaceRectangulaire.h"
#include "model/CPlanSurfaceTrapezoidale.h"
#include "model/CProjet.h"
#include "model/CProprieteAcoustique.h"
#include "model/CProprieteEclairage.h"
#include "model/CSourceAcoustique.h"
#include "model/CSourceEclairage.h"
#include "model/CTypeCalculAcoustique.h"
#include "model/CTypeSourceAcoustique.h"
#include "model/CVolumePhotometrique.h"
#include "model/CZoneDeDecroissance.h"
#include "model/Enregistrement.h"

namespace {

// Treatment cases a project may have; octave analysis always has kNbBandesOctave bands.
constexpr int kNbCasMax = 100;
// The longest entity name taken from a file; no kind text and number come near it.
constexpr std::size_t kLongueurMaxNom = 511;
// A number field longer than this is damage ("%lf" of the largest doubles stays below it).
constexpr std::size_t kLongueurMaxNombre = 400;

// Points ProjetCourant at the project being read, whose records resolve names through it, and
// gives the previous one back on every way out.
class CProjetCourantPendantLecture {
public:
    explicit CProjetCourantPendantLecture(CProjet* projet) : m_Precedent(ProjetCourant) { ProjetCourant = projet; }
    ~CProjetCourantPendantLecture() { ProjetCourant = m_Precedent; }
    CProjetCourantPendantLecture(const CProjetCourantPendantLecture&) = delete;
    CProjetCourantPendantLecture& operator=(const CProjetCourantPendantLecture&) = delete;

private:
    CProjet* m_Precedent;
};

// Skips blank lines (counting them into `ligne`), then reads an entity name and the run of tabs
// after it. 1 read; 0 at the end of the file; -1 for a name longer than kLongueurMaxNom or not
// followed by a tab.
int LireNom(FILE* fichier, std::string& nom, int& ligne) {
    nom.clear();
    int c = std::getc(fichier);
    while (c != EOF && std::isspace(static_cast<unsigned char>(c))) {
        if (c == '\n') ++ligne;
        c = std::getc(fichier);
    }
    if (c == EOF) return 0;
    while (c != EOF && !std::isspace(static_cast<unsigned char>(c))) {
        if (nom.size() == kLongueurMaxNom) return -1;
        nom.push_back(static_cast<char>(c));
        c = std::getc(fichier);
    }
    if (c != '\t') return -1;
    while ((c = std::getc(fichier)) == '\t') {
    }
    if (c != EOF) std::ungetc(c, fichier);
    return 1;
}

// The rest of a line that is read and dropped, its line end included.
void SauterLigne(FILE* fichier) {
    int c;
    while ((c = std::getc(fichier)) != EOF && c != '\n') {
    }
}

// A time stamp as "%u" writes it, then its tab.
bool LireDate(FILE* fichier, uint32_t& date) {
    std::string champ;
    for (;;) {
        const int c = std::getc(fichier);
        if (c == '\t') break;
        if (c == EOF || c == '\n' || c == '\r' || champ.size() == kLongueurMaxNombre) return false;
        champ.push_back(static_cast<char>(c));
    }
    if (champ.empty() || !std::isdigit(static_cast<unsigned char>(champ[0]))) return false;
    char* fin = nullptr;
    errno = 0;
    const unsigned long long lu = std::strtoull(champ.c_str(), &fin, 10);
    if (*fin != '\0' || errno == ERANGE || lu > UINT32_MAX) return false;
    date = static_cast<uint32_t>(lu);
    return true;
}

// An integer field within [minimum, maximum].
bool LireEntierBorne(FILE* fichier, int& valeur, int minimum, int maximum) {
    int lu = 0;
    if (!LireEntierEnregistrement(fichier, lu) || lu < minimum || lu > maximum) return false;
    valeur = lu;
    return true;
}

// A flag: any number but 0 is set.
bool LireDrapeau(FILE* fichier, bool& drapeau) {
    int lu = 0;
    if (!LireEntierEnregistrement(fichier, lu)) return false;
    drapeau = lu != 0;
    return true;
}

// Stands for an entity of a given kind, so that a kind's counter can be set back through the
// numbering rules.
class CMarqueCompteur final : public CEntite {
public:
    explicit CMarqueCompteur(int type) : m_Type(static_cast<TypeEntite>(type)) {}
    int Ecrire(FILE*) override { return 1; }
    int Lire(FILE*) override { return 1; }
    TypeEntite GetTypeEntite() const override { return m_Type; }

private:
    TypeEntite m_Type;
};

// What a load changes outside the project it fills: the counters of the open project's row and
// the receiver sizes of the calculation types.
class CEtatHorsProjet {
public:
    CEtatHorsProjet() {
        for (int type = 0; type < kNbTypesEntites; ++type)
            m_Compteurs[type] = CompteurEntites(0, static_cast<TypeEntite>(type));
        for (int type = 0; type < kNbTypesCalcul; ++type) m_Diametres[type] = CCelluleAcoustique::GetDiametre(type);
    }
    void Restaurer() const {
        RemettreCompteursAZero(0);
        for (int type = 0; type < kNbTypesEntites; ++type) {
            CMarqueCompteur marque(type);
            AdopterNumero(marque, m_Compteurs[type], 0);
        }
        for (int type = 0; type < kNbTypesCalcul; ++type) CCelluleAcoustique::SetDiametre(type, m_Diametres[type]);
    }

private:
    int m_Compteurs[kNbTypesEntites] = {};
    double m_Diametres[kNbTypesCalcul] = {};
};

// What became of one entity record.
enum class Issue { Ajoute, Illisible, Refuse, Inconnu };

// The entity reads the rest of its record, then enters the project through `ajouter`, which takes
// it over (on 1 for the adders that answer).
template <class Entite, class Base, class Resultat>
Issue LireEtAjouter(CProjet& projet, FILE* fichier, std::unique_ptr<Entite> entite,
                    Resultat (CProjet::*ajouter)(Base*)) {
    if (entite->Lire(fichier) != 1) return Issue::Illisible;
    if constexpr (std::is_void_v<Resultat>) {
        (projet.*ajouter)(entite.release());
    } else {
        if ((projet.*ajouter)(entite.get()) != 1) return Issue::Refuse;   // still ours: deleted here
        entite.release();
    }
    return Issue::Ajoute;
}

// A new entity of that kind, numbered from its name as the record's own.
template <class Entite, class... Arguments>
std::unique_ptr<Entite> Nouvelle(const CProjet& projet, int numero, Arguments... arguments) {
    auto entite = std::make_unique<Entite>(arguments...);
    AdopterNumero(*entite, numero, projet.GetIndexProjet());
    return entite;
}

// Reads one entity record of kind `type` (its name taken) into the project.
Issue LireEntite(CProjet& p, FILE* f, TypeEntite type, int n) {
    switch (type) {
        case TYPE_BATIMENT_CONTOUR: return LireEtAjouter(p, f, Nouvelle<CBatimentContour>(p, n), &CProjet::SetBatiment);
        case TYPE_BATIMENT_CUBIQUE: return LireEtAjouter(p, f, Nouvelle<CBatimentCubique>(p, n), &CProjet::SetBatiment);
        case TYPE_BATIMENT_SHED: return LireEtAjouter(p, f, Nouvelle<CBatimentShed>(p, n), &CProjet::SetBatiment);
        case TYPE_CELLULE_ACOUSTIQUE:
            return LireEtAjouter(p, f, Nouvelle<CCelluleAcoustique>(p, n), &CProjet::AjouterCelluleAcoustique);
        case TYPE_CELLULE_ECLAIRAGE:
            return LireEtAjouter(p, f, Nouvelle<CCelluleEclairage>(p, n), &CProjet::AjouterCelluleEclairage);
        case TYPE_ENCOMBREMENT_ACOUSTIQUE:
            return LireEtAjouter(p, f, Nouvelle<CEncombrementAcoustique>(p, n), &CProjet::SetEncombrement);
        case TYPE_GROUPE_DISSOCIABLE:
            return LireEtAjouter(p, f, Nouvelle<CGroupeDissociable>(p, n), &CProjet::AjouterGroupeDissociable);
        case TYPE_GROUPE_PROFILE_ARC:
            return LireEtAjouter(p, f, Nouvelle<CGroupeProfileArc>(p, n), &CProjet::AjouterGroupe);
        case TYPE_GROUPE_PROFILE_CERCLE:
            return LireEtAjouter(p, f, Nouvelle<CGroupeProfileCercle>(p, n), &CProjet::AjouterGroupe);
        case TYPE_GROUPE_PROFILE_COURBE:
            return LireEtAjouter(p, f, Nouvelle<CGroupeProfileCourbe>(p, n), &CProjet::AjouterGroupe);
        case TYPE_GROUPE_PUITS_DE_LUMIERE_CHEMINEE:
        case TYPE_GROUPE_PUITS_DE_LUMIERE_DEUX_PANS:
            // Skylights are not kept in a project read from a file: their record is passed over.
            SauterLigne(f);
            return Issue::Ajoute;
        case TYPE_GROUPE_VOLUME: return LireEtAjouter(p, f, Nouvelle<CGroupeVolume>(p, n), &CProjet::AjouterGroupe);
        case TYPE_LOCALISATION:
            // The location keeps the number its constructor gave it, not its record's.
            return LireEtAjouter(p, f, std::make_unique<CLocalisation>(), &CProjet::SetLocalisation);
        case TYPE_PLAN_ECRAN_CIRCULAIRE:
            return LireEtAjouter(p, f, Nouvelle<CPlanEcranCirculaire>(p, n), &CProjet::AjouterEcran);
        case TYPE_PLAN_ECRAN_CYLINDRIQUE:
            return LireEtAjouter(p, f, Nouvelle<CPlanEcranCylindrique>(p, n), &CProjet::AjouterEcran);
        case TYPE_PLAN_ECRAN_RECTANGULAIRE:
            return LireEtAjouter(p, f, Nouvelle<CPlanEcranRectangulaire>(p, n), &CProjet::AjouterEcran);
        case TYPE_PLAN_ECRAN_TRAPEZOIDAL:
            return LireEtAjouter(p, f, Nouvelle<CPlanEcranTrapezoidal>(p, n), &CProjet::AjouterEcran);
        case TYPE_PLAN_ECRAN_TRIANGULAIRE:
            return LireEtAjouter(p, f, Nouvelle<CPlanEcranTriangulaire>(p, n), &CProjet::AjouterEcran);
        case TYPE_PLAN_SURFACE_CIRCULAIRE:
            return LireEtAjouter(p, f, Nouvelle<CPlanSurfaceCirculaire>(p, n), &CProjet::AjouterSurface);
        case TYPE_PLAN_SURFACE_RECTANGULAIRE:
            return LireEtAjouter(p, f, Nouvelle<CPlanSurfaceRectangulaire>(p, n), &CProjet::AjouterSurface);
        case TYPE_PLAN_SURFACE_RECTANGULAIRE_FENETRE: {
            // A window comes back as the plain rectangular surface of its frame: it is saved as one.
            auto surface = std::make_unique<CPlanSurfaceRectangulaire>();
            AdopterNumero(*surface, n, p.GetIndexProjet());
            if (surface->LireFenetre(f) != 1) return Issue::Illisible;
            if (p.AjouterSurface(surface.get()) != 1) return Issue::Refuse;
            surface.release();
            return Issue::Ajoute;
        }
        case TYPE_PLAN_SURFACE_TRAPEZOIDALE:
            return LireEtAjouter(p, f, Nouvelle<CPlanSurfaceTrapezoidale>(p, n), &CProjet::AjouterSurface);
        case TYPE_PROPRIETE_ACOUSTIQUE:
            return LireEtAjouter(p, f, Nouvelle<CProprieteAcoustique>(p, n), &CProjet::AjouterProprieteAcoustique);
        case TYPE_PROPRIETE_ECLAIRAGE:
            return LireEtAjouter(p, f, Nouvelle<CProprieteEclairage>(p, n), &CProjet::AjouterProprieteEclairage);
        case TYPE_SOURCE_ACOUSTIQUE:
            return LireEtAjouter(p, f, Nouvelle<CSourceAcoustique>(p, n), &CProjet::AjouterSourceAcoustique);
        case TYPE_SOURCE_ECLAIRAGE_CIRCULAIRE:
            return LireEtAjouter(p, f, Nouvelle<CSourceEclairageCirculaire>(p, n), &CProjet::AjouterSourceEclairage);
        case TYPE_SOURCE_ECLAIRAGE_RECTANGULAIRE:
            return LireEtAjouter(p, f, Nouvelle<CSourceEclairageRectangulaire>(p, n), &CProjet::AjouterSourceEclairage);
        case TYPE_TYPE_SOURCE_ACOUSTIQUE:
            return LireEtAjouter(p, f, Nouvelle<CTypeSourceAcoustique>(p, n), &CProjet::AjouterTypeSource);
        case TYPE_VOLUME_PHOTOMETRIQUE:
            return LireEtAjouter(p, f, Nouvelle<CVolumePhotometrique>(p, n), &CProjet::AjouterVolumePhotometrique);
        case TYPE_ZONE_DE_DECROISSANCE:
            return LireEtAjouter(p, f, Nouvelle<CZoneDeDecroissance>(p, n), &CProjet::AjouterZoneDeDecroissance);
        case TYPE_CALCUL_TR:
            return LireEtAjouter(p, f, Nouvelle<CTypeCalculAcoustiqueTr>(p, n), &CProjet::AjouterCalculTr);
        case TYPE_CALCUL_D2S:
            return LireEtAjouter(p, f, Nouvelle<CTypeCalculAcoustiqueD2S>(p, n), &CProjet::AjouterCalculD2S);
        case TYPE_CALCUL_DN:
            return LireEtAjouter(p, f, Nouvelle<CTypeCalculAcoustiqueDN>(p, n), &CProjet::AjouterCalculDN);
        case TYPE_BRUIT_DE_FOND:
            // Sized for the project's count, whatever count the file's noise was written with.
            return LireEtAjouter(p, f, Nouvelle<CBruitDeFond>(p, n, p.GetNbCas()), &CProjet::SetBruitDeFond);
        case TYPE_BRUIT_DE_PAROLE: {
            // Only the reference database keeps speech noises: read, then dropped.
            CBruitDeParole bruit;
            return bruit.Lire(f) == 1 ? Issue::Ajoute : Issue::Illisible;
        }
        default:
            // No kind, base classes, entities that live inside others, a second project header.
            return Issue::Inconnu;
    }
}

}  // namespace

// --- Writing

int CProjet::Ecrire(FILE* fichier) {
    // Header: the project's own settings.
    std::fprintf(fichier, "%s\t", GetNom().c_str());
    EcrireTexteEnregistrement(fichier, m_Titre);
    EcrireTexteEnregistrement(fichier, m_SousTitre);
    std::fprintf(fichier, "%d\t%d\t%d\t%d\t", m_Domaine, m_TypeAnalyse, m_TypeCalcul, m_NbCas);
    for (int bande = 0; bande < m_NbCas; ++bande) std::fprintf(fichier, "%lf\t", GetAbsorptionAtmospherique(bande));
    std::fprintf(fichier, "%d\t%d\t%d\t%d\t", m_NbReflexions[CALCUL_PROPAGATION], m_NbIntervallesC,
                 m_NbIntervallesGamma, m_NbPassages);
    std::fprintf(fichier, "%u\t%u\t", static_cast<unsigned>(m_DateModeleAcoustique),
                 static_cast<unsigned>(m_DateModeleEclairage));
    std::fprintf(fichier, "%d\t%d\t%d\t%d\t", m_TypeEclairage, m_FrequenceDiffractante,
                 m_Transmission[CALCUL_PROPAGATION] ? 1 : 0, m_Diffraction[CALCUL_PROPAGATION] ? 1 : 0);
    for (uint32_t date : m_DatesTypeCalcul) std::fprintf(fichier, "%u\t", static_cast<unsigned>(date));
    std::fprintf(fichier, "%d\t", m_TypeLocal);
    for (int type = CALCUL_DL2; type < kNbTypesCalcul; ++type)
        std::fprintf(fichier, "%d\t%d\t%d\t", m_NbReflexions[type], m_Transmission[type] ? 1 : 0,
                     m_Diffraction[type] ? 1 : 0);
    std::fputs("\n", fichier);

    // Entities, each before every record that names it. A record its class refuses to write
    // would leave the file short of an entity that later records may name: the whole write fails.
    bool ecrit = true;
    auto ecrire = [&](CEntite* entite) {
        if (entite && entite->Ecrire(fichier) != 1) ecrit = false;
    };
    auto ecrireListe = [&](const auto& liste) {
        for (const auto& entite : liste) ecrire(entite.get());
    };
    ecrireListe(m_ProprietesAcoustiques);
    ecrireListe(m_ProprietesEclairage);
    ecrireListe(m_TypesSource);
    ecrireListe(m_VolumesPhotometriques);
    ecrire(m_Localisation.get());
    ecrire(m_Batiment);
    ecrire(m_Encombrement.get());
    ecrire(m_BruitDeFond.get());
    ecrireListe(m_Ecrans);
    // Volumes before the surfaces standing on their faces; profiles after the screens they stand on.
    for (const auto& groupe : m_Groupes)
        if (groupe->GetTypeEntite() == TYPE_GROUPE_VOLUME) ecrire(groupe.get());
    ecrireListe(m_Surfaces);
    for (const auto& groupe : m_Groupes)
        if (groupe->GetTypeEntite() != TYPE_GROUPE_VOLUME) ecrire(groupe.get());
    ecrireListe(m_SourcesAcoustiques);
    ecrireListe(m_CellulesAcoustiques);
    ecrireListe(m_ZonesDeDecroissance);
    ecrireListe(m_CalculsTr);
    ecrireListe(m_CalculsD2S);
    ecrireListe(m_CalculsDN);
    ecrireListe(m_SourcesEclairage);
    ecrireListe(m_CellulesEclairage);
    // Windows are read back as included surfaces, so the project holds none to write here.
    ecrireListe(m_GroupesDissociables);

    if (!ecrit || std::ferror(fichier)) return -1;
    SetModifie(false);
    return 1;
}

int CProjet::Sauver(const std::string& chemin) {
    // The temporary file lies beside the project, so that the rename stays on one file system.
    std::string modele = chemin + ".XXXXXX";
    const int descripteur = mkstemp(modele.data());
    if (descripteur < 0) return -1;
    const std::string temporaire = modele;

    // mkstemp makes a private file: give it the rights of the file it replaces, or of a new one.
    struct stat etat {};
    mode_t droits;
    if (stat(chemin.c_str(), &etat) == 0 && S_ISREG(etat.st_mode)) {
        droits = etat.st_mode & 07777;
    } else {
        const mode_t masque = umask(0);
        umask(masque);
        droits = 0666 & ~masque;
    }
    fchmod(descripteur, droits);

    FILE* fichier = fdopen(descripteur, "w");
    if (!fichier) {
        close(descripteur);
        std::remove(temporaire.c_str());
        return -1;
    }
    const bool etaitModifie = m_Modifie;
    bool reussi = Ecrire(fichier) == 1;
    reussi = std::fflush(fichier) == 0 && reussi;
    reussi = fsync(fileno(fichier)) == 0 && reussi;
    reussi = std::fclose(fichier) == 0 && reussi;
    if (reussi) reussi = std::rename(temporaire.c_str(), chemin.c_str()) == 0;
    if (!reussi) {
        std::remove(temporaire.c_str());
        // The project was not saved: it still differs from what is on disk.
        m_Modifie = etaitModifie;
        return -1;
    }
    return 1;
}

// --- Reading

int CProjet::RefuserLecture(int ligne, const char* cle, const std::string& detail) {
    m_LigneErreurLecture = ligne;
    m_ErreurLecture = Texte(cle, ligne, detail);
    return -1;
}

int CProjet::LireEnTete(FILE* fichier, int ligne) {
    // Each refusal names the header field (numbered from 1, the project's name) that failed.
    int champ = 2;
    auto refuser = [&] { return RefuserLecture(ligne, "ERR_PROJET_EN_TETE", std::to_string(champ)); };

    if (!LireTexteEnregistrement(fichier, m_Titre)) return refuser();
    ++champ;
    if (!LireTexteEnregistrement(fichier, m_SousTitre)) return refuser();
    ++champ;
    // Domain, analysis and type are stored as read: their setters would mark the project.
    int valeur = 0;
    if (!LireEntierBorne(fichier, valeur, DOMAINE_AUCUN, DOMAINE_ECLAIRAGE)) return refuser();
    m_Domaine = static_cast<Domaine>(valeur);
    ++champ;
    if (!LireEntierBorne(fichier, valeur, ANALYSE_AUCUNE, ANALYSE_CAS)) return refuser();
    m_TypeAnalyse = static_cast<TypeAnalyse>(valeur);
    ++champ;
    if (!LireEntierBorne(fichier, valeur, 0, kNbTypesCalcul - 1)) return refuser();
    m_TypeCalcul = static_cast<TypeCalcul>(valeur);
    ++champ;
    // The count sizes every spectrum of the project: octave analysis has its 7 bands, cases 1 to 100.
    int nbCas = 0;
    if (m_TypeAnalyse == ANALYSE_OCTAVE) {
        if (!LireEntierBorne(fichier, nbCas, kNbBandesOctave, kNbBandesOctave)) return refuser();
    } else if (!LireEntierBorne(fichier, nbCas, 1, kNbCasMax)) {
        return refuser();
    }
    SetNbCas(nbCas);
    ++champ;
    for (double& absorption : m_AbsorptionAtmospherique)
        if (!LireReelEnregistrement(fichier, absorption)) return refuser();
    ++champ;
    if (!LireEntierEnregistrement(fichier, m_NbReflexions[CALCUL_PROPAGATION])) return refuser();
    ++champ;
    if (!LireEntierEnregistrement(fichier, m_NbIntervallesC)) return refuser();
    ++champ;
    if (!LireEntierEnregistrement(fichier, m_NbIntervallesGamma)) return refuser();
    ++champ;
    if (!LireEntierEnregistrement(fichier, m_NbPassages)) return refuser();
    ++champ;
    if (!LireDate(fichier, m_DateModeleAcoustique)) return refuser();
    ++champ;
    if (!LireDate(fichier, m_DateModeleEclairage)) return refuser();
    ++champ;

    // Fields added to the format over time: older headers end earlier, and what they lack takes
    // its default.
    m_TypeEclairage = ECLAIRAGE_ARTIFICIEL;
    m_FrequenceDiffractante = 0;
    for (int type = 0; type < kNbTypesCalcul; ++type) {
        m_Transmission[type] = true;
        m_Diffraction[type] = true;
        m_DatesTypeCalcul[type] = m_DateModeleAcoustique;
        if (type != CALCUL_PROPAGATION) m_NbReflexions[type] = 0;
    }
    m_TypeLocal = LOCAL_NON_CHOISI;
    // Each reader takes its field when the line holds one more, and leaves the default otherwise.
    auto facultatif = [&](auto lire) { return !ChampSuivantEnregistrement(fichier) || lire(); };
    if (!facultatif([&] {
            if (!LireEntierBorne(fichier, valeur, ECLAIRAGE_AUCUN, ECLAIRAGE_NATUREL)) return false;
            m_TypeEclairage = static_cast<TypeEclairage>(valeur);
            return true;
        }))
        return refuser();
    ++champ;
    if (!facultatif([&] { return LireEntierEnregistrement(fichier, m_FrequenceDiffractante); })) return refuser();
    ++champ;
    if (!facultatif([&] { return LireDrapeau(fichier, m_Transmission[CALCUL_PROPAGATION]); })) return refuser();
    ++champ;
    if (!facultatif([&] { return LireDrapeau(fichier, m_Diffraction[CALCUL_PROPAGATION]); })) return refuser();
    ++champ;
    for (uint32_t& date : m_DatesTypeCalcul)
        if (!facultatif([&] { return LireDate(fichier, date); })) return refuser();
    ++champ;
    if (!facultatif([&] {
            if (!LireEntierBorne(fichier, valeur, LOCAL_NON_CHOISI, LOCAL_PARTIELLEMENT_DIFFUS)) return false;
            m_TypeLocal = static_cast<TypeLocal>(valeur);
            return true;
        }))
        return refuser();
    ++champ;
    for (int type = CALCUL_DL2; type < kNbTypesCalcul; ++type) {
        if (!facultatif([&] { return LireEntierEnregistrement(fichier, m_NbReflexions[type]); }) ||
            !facultatif([&] { return LireDrapeau(fichier, m_Transmission[type]); }) ||
            !facultatif([&] { return LireDrapeau(fichier, m_Diffraction[type]); }))
            return refuser();
    }
    ++champ;
    // Anything more on the line is no field of any header.
    if (!FinEnregistrement(fichier)) return refuser();
    return 1;
}

int CProjet::Lire(FILE* fichier) {
    m_LigneErreurLecture = 0;
    m_ErreurLecture.clear();
    // Records resolve the names they hold in the project being read; adders draw nothing and
    // stamp no time until the end.
    CProjetCourantPendantLecture courant(this);
    SetEnChargement(true);

    // Header: the project's name, then its settings.
    int ligne = 1;
    std::string nom, code;
    int numero = 0;
    if (LireNom(fichier, nom, ligne) != 1) return RefuserLecture(ligne, "ERR_PROJET_PAS_UN_PROJET");
    DecomposerNom(nom, code, numero);
    if (TypeDepuisCode(code) != TYPE_PROJET) return RefuserLecture(ligne, "ERR_PROJET_PAS_UN_PROJET");
    if (LireEnTete(fichier, ligne) != 1) return -1;

    // One entity per record, numbered from its name, until the end of the file.
    for (++ligne;; ++ligne) {
        const int lu = LireNom(fichier, nom, ligne);
        if (lu == 0) break;
        if (lu < 0) return RefuserLecture(ligne, "ERR_PROJET_NOM");
        DecomposerNom(nom, code, numero);
        switch (LireEntite(*this, fichier, TypeDepuisCode(code), numero)) {
            case Issue::Ajoute: break;
            case Issue::Illisible: return RefuserLecture(ligne, "ERR_PROJET_ENREGISTREMENT", nom);
            case Issue::Refuse: return RefuserLecture(ligne, "ERR_PROJET_REFUS", nom);
            case Issue::Inconnu: return RefuserLecture(ligne, "ERR_PROJET_TYPE", nom);
        }
    }

    SetModifie(false);
    SetEnChargement(false);
    Renumeroter();
    Dessiner();
    return 1;
}

int CProjet::Charger(const std::string& chemin) {
    FILE* fichier = std::fopen(chemin.c_str(), "r");
    if (!fichier) {
        m_LigneErreurLecture = 0;
        m_ErreurLecture = Texte("ERR_PROJET_OUVERTURE", chemin);
        return -1;
    }
    const int resultat = Lire(fichier);
    std::fclose(fichier);
    return resultat == 1 ? 1 : -1;
}

int CProjet::ChargerNouveau(const std::string& chemin, std::unique_ptr<CProjet>& nouveau, std::string& erreur,
                            int& ligne) {
    // The new project's constructor and its records change the open project's counters and the
    // receiver sizes: they are put back if the file is refused.
    const CEtatHorsProjet etat;
    CProjet* const courant = ProjetCourant;
    auto projet = std::make_unique<CProjet>(0);
    if (projet->Charger(chemin) == 1) {
        nouveau = std::move(projet);
        erreur.clear();
        ligne = 0;
        return 1;
    }
    erreur = projet->GetErreurLecture();
    ligne = projet->GetLigneErreurLecture();
    // What was read goes while the failed project is current, so that nothing reaches the open one.
    ProjetCourant = projet.get();
    projet.reset();
    ProjetCourant = courant;
    etat.Restaurer();
    return -1;
}

// --- Numbering after a load

void CProjet::Renumeroter() {
    RemettreCompteursAZero(m_IndexProjet);
    if (GetNumeroEntite() == 0) NumeroterEntite(*this, m_IndexProjet);

    auto renumeroter = [&](CEntite* entite) {
        if (!entite) return;
        entite->SetNumeroEntite(0);
        NumeroterEntite(*entite, m_IndexProjet);
    };
    auto renumeroterListe = [&](const auto& liste) {
        for (const auto& entite : liste) renumeroter(entite.get());
    };
    renumeroterListe(m_ProprietesAcoustiques);
    renumeroterListe(m_ProprietesEclairage);
    renumeroterListe(m_TypesSource);
    renumeroterListe(m_VolumesPhotometriques);
    renumeroter(m_Batiment);
    renumeroter(m_Encombrement.get());
    renumeroterListe(m_Ecrans);
    renumeroterListe(m_Surfaces);
    renumeroterListe(m_Groupes);
    // Face names follow their volume's new number.
    for (const auto& groupe : m_Groupes)
        if (auto* volume = dynamic_cast<CGroupeVolume*>(groupe.get())) volume->NumeroterFaces();
    renumeroterListe(m_SourcesAcoustiques);
    renumeroterListe(m_CellulesAcoustiques);
    renumeroterListe(m_ZonesDeDecroissance);
    renumeroterListe(m_CalculsTr);
    renumeroterListe(m_CalculsD2S);
    renumeroterListe(m_CalculsDN);
    renumeroterListe(m_SourcesEclairage);
    renumeroterListe(m_CellulesEclairage);
    renumeroterListe(m_GroupesDissociables);
    // The location and the background noise keep their numbers.
}
