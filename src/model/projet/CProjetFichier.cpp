// The project file: the header record of the project's own settings, then one record per entity,
// each on its own line, in an order where every record names only entities written before it.
//
// Saving goes through a temporary file beside the project, renamed over it only once everything
// was written, so that a full disk or a refused record never costs the user the file they had.
// Loading fills a fresh project; every value that could index an array or size a spectrum is
// checked before use, and a refusal names its line so that the window can show where the file
// is damaged.
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "core/CLangue.h"
#include "model/geometrie/CBatimentContour.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/geometrie/CBatimentShed.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/acoustique/CEncombrementAcoustique.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/groupes/CGroupeProfileArc.h"
#include "model/groupes/CGroupeProfileCercle.h"
#include "model/groupes/CGroupeProfileCourbe.h"
#include "model/groupes/CGroupePuitsDeLumiereCheminee.h"
#include "model/groupes/CGroupePuitsDeLumiereDeuxPans.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/eclairage/CLocalisation.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/geometrie/CPlanEcranCirculaire.h"
#include "model/geometrie/CPlanEcranCylindrique.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanEcranTrapezoidal.h"
#include "model/geometrie/CPlanEcranTriangulaire.h"
#include "model/geometrie/CPlanSurfaceCirculaire.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/geometrie/CPlanSurfaceTrapezoidale.h"
#include "model/projet/CProjet.h"
#include "model/projet/GenresEntites.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/eclairage/CSourceEclairage.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/eclairage/CVolumePhotometrique.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "model/projet/Enregistrement.h"
#include "platform/CFichierAtomique.h"
#include "platform/Cp1252.h"

namespace {

// Treatment cases a project may have; octave analysis always has kNbBandesOctave bands.
constexpr int kNbCasMax = 100;
// The longest entity name taken from a file; no kind text and number come near it.
constexpr std::size_t kLongueurMaxNom = 511;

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

// The entity as the kind its type names; `entite` is left empty.
template <class T>
std::unique_ptr<T> Typer(std::unique_ptr<CEntite>& entite) {
    return std::unique_ptr<T>(static_cast<T*>(entite.release()));
}

// Hands `entite`, whose type says it is a T, to the project's adder for T; an entity the adder
// refuses comes back into `entite`.
template <class T>
int Confier(std::unique_ptr<CEntite>& entite, CProjet& projet, int (CProjet::*ajouter)(std::unique_ptr<T>&&)) {
    std::unique_ptr<T> typee = Typer<T>(entite);
    const int resultat = (projet.*ajouter)(std::move(typee));
    if (typee) entite = std::move(typee);
    return resultat;
}

// The kinds a group carries: what a group file holds and a group merge takes. Besides its
// members, a group file holds the properties, source types and photometric volumes they use.
bool EspeceDeGroupe(TypeEntite type) {
    switch (type) {
        case TYPE_PROPRIETE_ACOUSTIQUE:
        case TYPE_PROPRIETE_ECLAIRAGE:
        case TYPE_TYPE_SOURCE_ACOUSTIQUE:
        case TYPE_VOLUME_PHOTOMETRIQUE: return true;
        default: return PeutEtreMembreDeGroupe(type);
    }
}

// A new entity of the kind a record names, by its default constructor; null for a kind no record
// of a file may have (no kind, base classes, entities that live inside others, a second project
// header). The background noise is sized for the project's count, whatever count the file's
// noise was written with.
std::unique_ptr<CEntite> CreerEntite(TypeEntite type, int nbCas) {
    switch (type) {
        case TYPE_BATIMENT_CONTOUR: return std::make_unique<CBatimentContour>();
        case TYPE_BATIMENT_CUBIQUE: return std::make_unique<CBatimentCubique>();
        case TYPE_BATIMENT_SHED: return std::make_unique<CBatimentShed>();
        case TYPE_CELLULE_ACOUSTIQUE: return std::make_unique<CCelluleAcoustique>();
        case TYPE_CELLULE_ECLAIRAGE: return std::make_unique<CCelluleEclairage>();
        case TYPE_ENCOMBREMENT_ACOUSTIQUE: return std::make_unique<CEncombrementAcoustique>();
        case TYPE_GROUPE_DISSOCIABLE: return std::make_unique<CGroupeDissociable>();
        case TYPE_GROUPE_PROFILE_ARC: return std::make_unique<CGroupeProfileArc>();
        case TYPE_GROUPE_PROFILE_CERCLE: return std::make_unique<CGroupeProfileCercle>();
        case TYPE_GROUPE_PROFILE_COURBE: return std::make_unique<CGroupeProfileCourbe>();
        case TYPE_GROUPE_VOLUME: return std::make_unique<CGroupeVolume>();
        case TYPE_GROUPE_PUITS_DE_LUMIERE_CHEMINEE: return std::make_unique<CGroupePuitsDeLumiereCheminee>();
        case TYPE_GROUPE_PUITS_DE_LUMIERE_DEUX_PANS: return std::make_unique<CGroupePuitsDeLumiereDeuxPans>();
        case TYPE_LOCALISATION: return std::make_unique<CLocalisation>();
        case TYPE_PLAN_ECRAN_CIRCULAIRE: return std::make_unique<CPlanEcranCirculaire>();
        case TYPE_PLAN_ECRAN_CYLINDRIQUE: return std::make_unique<CPlanEcranCylindrique>();
        case TYPE_PLAN_ECRAN_RECTANGULAIRE: return std::make_unique<CPlanEcranRectangulaire>();
        case TYPE_PLAN_ECRAN_TRAPEZOIDAL: return std::make_unique<CPlanEcranTrapezoidal>();
        case TYPE_PLAN_ECRAN_TRIANGULAIRE: return std::make_unique<CPlanEcranTriangulaire>();
        case TYPE_PLAN_SURFACE_CIRCULAIRE: return std::make_unique<CPlanSurfaceCirculaire>();
        case TYPE_PLAN_SURFACE_RECTANGULAIRE: return std::make_unique<CPlanSurfaceRectangulaire>();
        case TYPE_PLAN_SURFACE_RECTANGULAIRE_FENETRE: return std::make_unique<CPlanSurfaceRectangulaireFenetre>();
        case TYPE_PLAN_SURFACE_TRAPEZOIDALE: return std::make_unique<CPlanSurfaceTrapezoidale>();
        case TYPE_PROPRIETE_ACOUSTIQUE: return std::make_unique<CProprieteAcoustique>();
        case TYPE_PROPRIETE_ECLAIRAGE: return std::make_unique<CProprieteEclairage>();
        case TYPE_SOURCE_ACOUSTIQUE: return std::make_unique<CSourceAcoustique>();
        case TYPE_SOURCE_ECLAIRAGE_CIRCULAIRE: return std::make_unique<CSourceEclairageCirculaire>();
        case TYPE_SOURCE_ECLAIRAGE_RECTANGULAIRE: return std::make_unique<CSourceEclairageRectangulaire>();
        case TYPE_TYPE_SOURCE_ACOUSTIQUE: return std::make_unique<CTypeSourceAcoustique>();
        case TYPE_VOLUME_PHOTOMETRIQUE: return std::make_unique<CVolumePhotometrique>();
        case TYPE_ZONE_DE_DECROISSANCE: return std::make_unique<CZoneDeDecroissance>();
        case TYPE_CALCUL_TR: return std::make_unique<CTypeCalculAcoustiqueTr>();
        case TYPE_CALCUL_D2S: return std::make_unique<CTypeCalculAcoustiqueD2S>();
        case TYPE_CALCUL_DN: return std::make_unique<CTypeCalculAcoustiqueDN>();
        case TYPE_BRUIT_DE_FOND: return std::make_unique<CBruitDeFond>(nbCas);
        case TYPE_BRUIT_DE_PAROLE: return std::make_unique<CBruitDeParole>();
        default: return nullptr;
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
    ecrireListe(m_Fenetres);
    ecrireListe(m_GroupesDissociables);

    if (!ecrit || std::ferror(fichier)) return -1;
    SetModifie(false);
    return 1;
}

int CProjet::Sauver(const std::string& chemin) {
    // Numbered as opening the file will number them: after a deletion the names keep no gap, so
    // the file opened and saved again is the same.
    Renumeroter();
    CFichierAtomique fichier;
    FILE* f = fichier.Ouvrir(chemin);
    if (!f) return -1;
    const bool etaitModifie = m_Modifie;
    if (Ecrire(f) != 1 || !fichier.Valider()) {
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

int CProjet::LireEnregistrement(FILE* fichier, int& ligne, Especes especes) {
    std::string nom;
    const int lu = LireNom(fichier, nom, ligne);
    if (lu == 0) return 0;
    if (lu < 0) return RefuserLecture(ligne, "ERR_PROJET_NOM", nom);
    std::string code;
    int numero = 0;
    DecomposerNom(nom, code, numero);
    const TypeEntite type = TypeDepuisCode(code);
    const bool groupe = especes == Especes::Groupe;

    std::unique_ptr<CEntite> entite = groupe && !EspeceDeGroupe(type) ? nullptr : CreerEntite(type, m_NbCas);
    if (!entite) return RefuserLecture(ligne, groupe ? "ERR_GROUPE_TYPE" : "ERR_PROJET_TYPE", nom);
    // The writer gives one building, before everything that stands on its room planes: a second
    // one would replace the first and drop all that.
    if (EstBatiment(type) && m_Batiment) return RefuserLecture(ligne, "ERR_PROJET_BATIMENT", nom);
    // A volume's faces are numbered from its number: one they cannot take is out of bounds.
    if (type == TYPE_GROUPE_VOLUME && numero > kNumeroVolumeMax)
        return RefuserLecture(ligne, "ERR_PROJET_ENREGISTREMENT", nom);

    // The entity takes its record's number, raising its kind's counter (a speech noise is not
    // kept). A single record other than the building read twice replaces the first; with its own
    // number, the one kept is written back under the name it was read with, so a save, open and
    // save gives the same file.
    if (type != TYPE_BRUIT_DE_PAROLE) AdopterNumero(*entite, numero, m_IndexProjet);
    // A count the checks let through may still ask for more memory than there is: the record is
    // refused like any other damage, and the program goes on.
    int lecture = -1;
    try {
        lecture = entite->Lire(fichier);
    } catch (const std::bad_alloc&) {
        lecture = -1;
    } catch (const std::length_error&) {
        lecture = -1;
    }
    if (lecture != 1) return RefuserLecture(ligne, "ERR_PROJET_ENREGISTREMENT", nom);
    // In a project a chimney skylight stands on its room plane (a group file carries it to the
    // origin, and the placement puts it back): one off the plane, or turned out of it, is refused.
    if (type == TYPE_GROUPE_PUITS_DE_LUMIERE_CHEMINEE && !groupe &&
        !static_cast<const CGroupePuitsDeLumiereCheminee&>(*entite).RepereDansPlanDuLocal())
        return RefuserLecture(ligne, "ERR_PROJET_ENREGISTREMENT", nom);
    // Only the reference database keeps speech noises: read, then dropped.
    if (type != TYPE_BRUIT_DE_PAROLE) {
        if (AjouterSelonType(entite, especes) != 1) return RefuserLecture(ligne, "ERR_PROJET_REFUS", nom);
    }
    // Every record reader takes its line end.
    ++ligne;
    return 1;
}

int CProjet::AjouterSelonType(std::unique_ptr<CEntite>& entite, Especes especes) {
    if (!entite) return -1;
    const TypeEntite type = entite->GetTypeEntite();
    if (especes == Especes::Groupe && !EspeceDeGroupe(type)) return -1;
    switch (type) {
        case TYPE_BATIMENT_CONTOUR:
        case TYPE_BATIMENT_CUBIQUE:
        case TYPE_BATIMENT_SHED: SetBatiment(Typer<CBatiment>(entite)); return 1;
        case TYPE_ENCOMBREMENT_ACOUSTIQUE: SetEncombrement(Typer<CEncombrementAcoustique>(entite)); return 1;
        case TYPE_LOCALISATION: SetLocalisation(Typer<CLocalisation>(entite)); return 1;
        case TYPE_BRUIT_DE_FOND: SetBruitDeFond(Typer<CBruitDeFond>(entite)); return 1;
        case TYPE_CELLULE_ACOUSTIQUE: return Confier(entite, *this, &CProjet::AjouterCelluleAcoustique);
        case TYPE_CELLULE_ECLAIRAGE: return Confier(entite, *this, &CProjet::AjouterCelluleEclairage);
        case TYPE_GROUPE_DISSOCIABLE: return Confier(entite, *this, &CProjet::AjouterGroupeDissociable);
        case TYPE_GROUPE_PROFILE_ARC:
        case TYPE_GROUPE_PROFILE_CERCLE:
        case TYPE_GROUPE_PROFILE_COURBE:
        case TYPE_GROUPE_PUITS_DE_LUMIERE_CHEMINEE:
        case TYPE_GROUPE_PUITS_DE_LUMIERE_DEUX_PANS:
        case TYPE_GROUPE_VOLUME: return Confier(entite, *this, &CProjet::AjouterGroupe);
        case TYPE_PLAN_ECRAN_CIRCULAIRE:
        case TYPE_PLAN_ECRAN_CYLINDRIQUE:
        case TYPE_PLAN_ECRAN_RECTANGULAIRE:
        case TYPE_PLAN_ECRAN_TRAPEZOIDAL:
        case TYPE_PLAN_ECRAN_TRIANGULAIRE: return Confier(entite, *this, &CProjet::AjouterEcran);
        case TYPE_PLAN_SURFACE_CIRCULAIRE:
        case TYPE_PLAN_SURFACE_RECTANGULAIRE:
        case TYPE_PLAN_SURFACE_TRAPEZOIDALE: return Confier(entite, *this, &CProjet::AjouterSurface);
        case TYPE_PLAN_SURFACE_RECTANGULAIRE_FENETRE: return Confier(entite, *this, &CProjet::AjouterFenetre);
        case TYPE_PROPRIETE_ACOUSTIQUE: return Confier(entite, *this, &CProjet::AjouterProprieteAcoustique);
        case TYPE_PROPRIETE_ECLAIRAGE: return Confier(entite, *this, &CProjet::AjouterProprieteEclairage);
        case TYPE_SOURCE_ACOUSTIQUE: return Confier(entite, *this, &CProjet::AjouterSourceAcoustique);
        case TYPE_SOURCE_ECLAIRAGE_CIRCULAIRE:
        case TYPE_SOURCE_ECLAIRAGE_RECTANGULAIRE: return Confier(entite, *this, &CProjet::AjouterSourceEclairage);
        case TYPE_TYPE_SOURCE_ACOUSTIQUE: return Confier(entite, *this, &CProjet::AjouterTypeSource);
        case TYPE_VOLUME_PHOTOMETRIQUE: return Confier(entite, *this, &CProjet::AjouterVolumePhotometrique);
        case TYPE_ZONE_DE_DECROISSANCE: return Confier(entite, *this, &CProjet::AjouterZoneDeDecroissance);
        case TYPE_CALCUL_TR: return Confier(entite, *this, &CProjet::AjouterCalculTr);
        case TYPE_CALCUL_D2S: return Confier(entite, *this, &CProjet::AjouterCalculD2S);
        case TYPE_CALCUL_DN: return Confier(entite, *this, &CProjet::AjouterCalculDN);
        default: return -1;
    }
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
    if (!LireEntierBorne(fichier, m_NbReflexions[CALCUL_PROPAGATION], 0, kNbReflexionsMax)) return refuser();
    ++champ;
    if (!LireEntierEnregistrement(fichier, m_NbIntervallesC)) return refuser();
    ++champ;
    if (!LireEntierEnregistrement(fichier, m_NbIntervallesGamma)) return refuser();
    ++champ;
    if (!LireEntierEnregistrement(fichier, m_NbPassages)) return refuser();
    ++champ;
    if (!LireNaturelEnregistrement(fichier, m_DateModeleAcoustique)) return refuser();
    ++champ;
    if (!LireNaturelEnregistrement(fichier, m_DateModeleEclairage)) return refuser();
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
    // The engine takes no negative frequency.
    if (!facultatif([&] { return LireEntierBorne(fichier, m_FrequenceDiffractante, 0, INT_MAX); })) return refuser();
    ++champ;
    if (!facultatif([&] { return LireDrapeau(fichier, m_Transmission[CALCUL_PROPAGATION]); })) return refuser();
    ++champ;
    if (!facultatif([&] { return LireDrapeau(fichier, m_Diffraction[CALCUL_PROPAGATION]); })) return refuser();
    ++champ;
    for (uint32_t& date : m_DatesTypeCalcul)
        if (!facultatif([&] { return LireNaturelEnregistrement(fichier, date); })) return refuser();
    ++champ;
    if (!facultatif([&] {
            if (!LireEntierBorne(fichier, valeur, LOCAL_NON_CHOISI, LOCAL_PARTIELLEMENT_DIFFUS)) return false;
            m_TypeLocal = static_cast<TypeLocal>(valeur);
            return true;
        }))
        return refuser();
    ++champ;
    for (int type = CALCUL_DL2; type < kNbTypesCalcul; ++type) {
        if (!facultatif([&] { return LireEntierBorne(fichier, m_NbReflexions[type], 0, kNbReflexionsMax); }) ||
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
    const CProjetCourantGarde courant(this);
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
    ++ligne;
    int lu;
    while ((lu = LireEnregistrement(fichier, ligne, Especes::Projet)) == 1) {
    }
    if (lu < 0) return -1;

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
        m_ErreurLecture = Texte("ERR_PROJET_OUVERTURE", TexteDeChemin(chemin));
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
    {
        const CProjetCourantGarde courant(projet.get());
        projet.reset();
    }
    etat.Restaurer();
    return -1;
}

int CProjet::LireDatesFichier(const std::string& chemin, SEtatModification& dates) {
    FILE* fichier = std::fopen(chemin.c_str(), "r");
    if (!fichier) return -1;
    // A project of its own reads the header; its constructor changes the open project's counters
    // and receiver sizes, which are put back.
    const CEtatHorsProjet etat;
    int lu = -1;
    {
        auto projet = std::make_unique<CProjet>(0);
        const CProjetCourantGarde courant(projet.get());
        int ligne = 1, numero = 0;
        std::string nom, code;
        if (LireNom(fichier, nom, ligne) == 1) {
            DecomposerNom(nom, code, numero);
            if (TypeDepuisCode(code) == TYPE_PROJET && projet->LireEnTete(fichier, ligne) == 1) {
                dates = projet->GetEtatModification();
                lu = 1;
            }
        }
        projet.reset();
    }
    std::fclose(fichier);
    etat.Restaurer();
    return lu;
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
    renumeroterListe(m_Fenetres);
    renumeroterListe(m_GroupesDissociables);
    // The location and the background noise keep their numbers.
}
