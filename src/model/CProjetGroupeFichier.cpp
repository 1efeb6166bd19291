// The group file (one dissociable group with everything it needs, in project-file records, no
// header), the import that reads it into a temporary project, and the two merges that bring a
// group's entities into the open project: an imported group, and a pasted copy of a group.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "core/CLangue.h"
#include "model/CCelluleAcoustique.h"
#include "model/CCelluleEclairage.h"
#include "model/CGroupeDissociable.h"
#include "model/CGroupeProfile.h"
#include "model/CGroupeProfileArc.h"
#include "model/CGroupeProfileCercle.h"
#include "model/CGroupeProfileCourbe.h"
#include "model/CGroupeVolume.h"
#include "model/CPlanEcran.h"
#include "model/CPlanEcranCirculaire.h"
#include "model/CPlanEcranCylindrique.h"
#include "model/CPlanEcranRectangulaire.h"
#include "model/CPlanEcranTrapezoidal.h"
#include "model/CPlanEcranTriangulaire.h"
#include "model/CPlanSurface.h"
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

namespace {

bool EstEcran(TypeEntite type) { return type >= TYPE_PLAN_ECRAN_CIRCULAIRE && type <= TYPE_PLAN_ECRAN_TRIANGULAIRE; }
bool EstSurface(TypeEntite type) {
    return type == TYPE_PLAN_SURFACE_CIRCULAIRE || type == TYPE_PLAN_SURFACE_RECTANGULAIRE ||
           type == TYPE_PLAN_SURFACE_TRAPEZOIDALE;
}
bool EstProfile(TypeEntite type) {
    return type == TYPE_GROUPE_PROFILE_ARC || type == TYPE_GROUPE_PROFILE_CERCLE || type == TYPE_GROUPE_PROFILE_COURBE;
}
bool EstPuitsDeLumiere(TypeEntite type) {
    return type == TYPE_GROUPE_PUITS_DE_LUMIERE_CHEMINEE || type == TYPE_GROUPE_PUITS_DE_LUMIERE_DEUX_PANS;
}

template <class T>
void AjouterUneFois(std::vector<T*>& liste, T* element) {
    if (element && std::find(liste.begin(), liste.end(), element) == liste.end()) liste.push_back(element);
}

// --- What a group's planes link to

// Every property a plane of the group links on either face: the group's own lists, then the
// links of the included surfaces and profiles it holds as members (a group of placed elements),
// which those lists reach only through a screen or volume of the group. A plane record names
// every link it holds, so the file must carry them all and the merge must take them all over,
// or a link would point at a property that no project owns.
void ProprietesLiees(const CGroupeDissociable& groupe, std::vector<CProprieteAcoustique*>& acoustiques,
                     std::vector<CProprieteEclairage*>& eclairage) {
    groupe.ListerProprietesAcoustiques(acoustiques);
    groupe.ListerProprietesEclairage(eclairage);
    const auto lier = [&](const CPlan& plan) {
        for (int face = 0; face < CPlan::kNbFaces; ++face) {
            AjouterUneFois(acoustiques, plan.GetProprieteAcoustique(face));
            AjouterUneFois(eclairage, plan.GetProprieteEclairage(face));
        }
    };
    std::vector<CEntiteGraphique*> entites;
    groupe.ListerEntites(entites);
    for (const CEntiteGraphique* entite : entites) {
        if (EstSurface(entite->GetTypeEntite())) {
            lier(static_cast<const CPlan&>(*entite));
        } else if (EstProfile(entite->GetTypeEntite())) {
            for (const CEntiteGraphique* facette : static_cast<const CGroupe&>(*entite).Entites())
                if (const auto* plan = dynamic_cast<const CPlan*>(facette)) lier(*plan);
        }
    }
}

// --- The group file's records

int EcrireEnregistrement(FILE* fichier, CEntite& entite) {
    return entite.Ecrire(fichier) == 1 && !std::ferror(fichier) ? 1 : -1;
}

// Writes the entities of the list whose kind passes the test, in the list's order.
template <class Test>
int EcrireSelon(FILE* fichier, const std::vector<CEntiteGraphique*>& entites, Test test) {
    int resultat = 1;
    for (CEntiteGraphique* entite : entites)
        if (test(entite->GetTypeEntite()) && EcrireEnregistrement(fichier, *entite) != 1) resultat = -1;
    return resultat;
}

// Writes through a temporary file beside `chemin`, renamed over it once everything is written
// and flushed: a failed write leaves the old file. 1, or -1.
template <class Ecriture>
int EcrireParRenommage(const std::string& chemin, Ecriture ecrire) {
    std::string temporaire = chemin + ".XXXXXX";
    const int descripteur = mkstemp(temporaire.data());
    if (descripteur < 0) return -1;
    // The old file's permissions, or the usual ones for a new file (mkstemp gives 0600).
    struct stat ancien;
    fchmod(descripteur, stat(chemin.c_str(), &ancien) == 0 ? (ancien.st_mode & 07777) : 0644);
    FILE* fichier = fdopen(descripteur, "w");
    if (!fichier) {
        close(descripteur);
        unlink(temporaire.c_str());
        return -1;
    }
    bool reussi = ecrire(fichier) == 1;
    reussi = std::fflush(fichier) == 0 && !std::ferror(fichier) && fsync(fileno(fichier)) == 0 && reussi;
    reussi = std::fclose(fichier) == 0 && reussi;
    if (!reussi || std::rename(temporaire.c_str(), chemin.c_str()) != 0) {
        unlink(temporaire.c_str());
        return -1;
    }
    return 1;
}

// --- Reading records

// The entity of a kind a group file may hold, made by its default constructor; null for any
// other kind. Skylights have no class yet: their records are refused.
std::unique_ptr<CEntite> CreerEntiteDeGroupe(TypeEntite type) {
    switch (type) {
        case TYPE_CELLULE_ACOUSTIQUE: return std::make_unique<CCelluleAcoustique>();
        case TYPE_CELLULE_ECLAIRAGE: return std::make_unique<CCelluleEclairage>();
        case TYPE_GROUPE_DISSOCIABLE: return std::make_unique<CGroupeDissociable>();
        case TYPE_GROUPE_PROFILE_ARC: return std::make_unique<CGroupeProfileArc>();
        case TYPE_GROUPE_PROFILE_CERCLE: return std::make_unique<CGroupeProfileCercle>();
        case TYPE_GROUPE_PROFILE_COURBE: return std::make_unique<CGroupeProfileCourbe>();
        case TYPE_GROUPE_VOLUME: return std::make_unique<CGroupeVolume>();
        case TYPE_PLAN_ECRAN_CIRCULAIRE: return std::make_unique<CPlanEcranCirculaire>();
        case TYPE_PLAN_ECRAN_CYLINDRIQUE: return std::make_unique<CPlanEcranCylindrique>();
        case TYPE_PLAN_ECRAN_RECTANGULAIRE: return std::make_unique<CPlanEcranRectangulaire>();
        case TYPE_PLAN_ECRAN_TRAPEZOIDAL: return std::make_unique<CPlanEcranTrapezoidal>();
        case TYPE_PLAN_ECRAN_TRIANGULAIRE: return std::make_unique<CPlanEcranTriangulaire>();
        case TYPE_PLAN_SURFACE_CIRCULAIRE: return std::make_unique<CPlanSurfaceCirculaire>();
        case TYPE_PLAN_SURFACE_RECTANGULAIRE:
        case TYPE_PLAN_SURFACE_RECTANGULAIRE_FENETRE: return std::make_unique<CPlanSurfaceRectangulaire>();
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
        default: return nullptr;
    }
}

// Hands the entity to the adder of its kind (which owns it on 1); -1, the caller keeping it, for
// a kind no list of the project takes. Included surfaces and profiles are members of a group
// of placed elements: they enter their lists like those standing on the group's supports.
int AjouterSelonType(CProjet& projet, CEntite* entite) {
    const TypeEntite type = entite->GetTypeEntite();
    if (EstEcran(type)) return projet.AjouterEcran(static_cast<CPlanEcran*>(entite));
    if (EstSurface(type)) return projet.AjouterSurface(static_cast<CPlanSurface*>(entite));
    if (EstProfile(type) || EstPuitsDeLumiere(type) || type == TYPE_GROUPE_VOLUME)
        return projet.AjouterGroupe(static_cast<CGroupe*>(entite));
    switch (type) {
        case TYPE_CELLULE_ACOUSTIQUE: return projet.AjouterCelluleAcoustique(static_cast<CCelluleAcoustique*>(entite));
        case TYPE_CELLULE_ECLAIRAGE: return projet.AjouterCelluleEclairage(static_cast<CCelluleEclairage*>(entite));
        case TYPE_GROUPE_DISSOCIABLE:
            return projet.AjouterGroupeDissociable(static_cast<CGroupeDissociable*>(entite));
        case TYPE_PROPRIETE_ACOUSTIQUE:
            return projet.AjouterProprieteAcoustique(static_cast<CProprieteAcoustique*>(entite));
        case TYPE_PROPRIETE_ECLAIRAGE:
            return projet.AjouterProprieteEclairage(static_cast<CProprieteEclairage*>(entite));
        case TYPE_SOURCE_ACOUSTIQUE: return projet.AjouterSourceAcoustique(static_cast<CSourceAcoustique*>(entite));
        case TYPE_SOURCE_ECLAIRAGE_CIRCULAIRE:
        case TYPE_SOURCE_ECLAIRAGE_RECTANGULAIRE:
            return projet.AjouterSourceEclairage(static_cast<CSourceEclairage*>(entite));
        case TYPE_TYPE_SOURCE_ACOUSTIQUE: return projet.AjouterTypeSource(static_cast<CTypeSourceAcoustique*>(entite));
        case TYPE_VOLUME_PHOTOMETRIQUE:
            return projet.AjouterVolumePhotometrique(static_cast<CVolumePhotometrique*>(entite));
        case TYPE_ZONE_DE_DECROISSANCE:
            return projet.AjouterZoneDeDecroissance(static_cast<CZoneDeDecroissance*>(entite));
        case TYPE_CALCUL_TR: return projet.AjouterCalculTr(static_cast<CTypeCalculAcoustiqueTr*>(entite));
        case TYPE_CALCUL_D2S: return projet.AjouterCalculD2S(static_cast<CTypeCalculAcoustiqueD2S*>(entite));
        case TYPE_CALCUL_DN: return projet.AjouterCalculDN(static_cast<CTypeCalculAcoustiqueDN*>(entite));
        default: return -1;
    }
}

// The line (from 1) on which the byte at `position` stands; 0 when the file cannot be re-read.
int LigneDePosition(FILE* fichier, long position) {
    if (position < 0 || std::fseek(fichier, 0, SEEK_SET) != 0) return 0;
    int ligne = 1;
    for (long i = 0; i < position; ++i) {
        const int c = std::fgetc(fichier);
        if (c == EOF) break;
        if (c == '\n') ++ligne;
    }
    return ligne;
}

// --- Merges

// An entity that no list of the project took: it leaves every group of the tree that holds it
// (the group and its nested groups) and is deleted, so that nothing is left owned by nobody.
// Only leaves are refused (entities that carry surfaces or profiles have adders that refuse
// nothing but null), so no surface is left standing on it.
void Ecarter(CEntiteGraphique* entite, CGroupeDissociable& groupe,
             const std::vector<CGroupeDissociable*>& sousGroupes) {
    while (groupe.RetirerEntite(entite) == 1) {}
    for (CGroupeDissociable* sousGroupe : sousGroupes)
        while (sousGroupe->RetirerEntite(entite) == 1) {}
    delete entite;
}

// The surfaces, profiles, entities and nested groups of a group enter the project, each with
// a fresh number of its kind: the shared part of both merges. 1, or -1 when an entity was
// refused (and deleted).
int IntegrerContenu(CProjet& projet, CGroupeDissociable& groupe) {
    // Every list is taken before anything changes.
    std::vector<CPlanSurface*> surfaces;
    groupe.ListerSurfaces(surfaces);
    std::vector<CGroupeProfile*> profiles;
    groupe.ListerProfiles(profiles);
    std::vector<CEntiteGraphique*> entites;
    groupe.ListerEntites(entites);
    std::vector<CGroupeDissociable*> sousGroupes;
    groupe.ListerSousGroupes(sousGroupes);

    int resultat = 1;
    for (CPlanSurface* surface : surfaces) {
        surface->SetNumeroEntite(0);
        projet.AjouterSurface(surface);   // refuses only null
    }
    for (CGroupeProfile* profile : profiles) {
        profile->SetNumeroEntite(0);
        projet.AjouterGroupe(profile);    // refuses only null
    }
    for (CEntiteGraphique* entite : entites) {
        entite->SetNumeroEntite(0);
        if (AjouterSelonType(projet, entite) != 1) {
            Ecarter(entite, groupe, sousGroupes);
            resultat = -1;
        }
    }
    for (CGroupeDissociable* sousGroupe : sousGroupes) {
        sousGroupe->SetNumeroEntite(0);
        projet.AjouterGroupeDissociable(sousGroupe);
    }
    return resultat;
}

// Reference-numbered objects brought by an import: fresh entity numbers, and reference numbers
// following the project's count (c + 1, c + 2 ...), passing over any already taken so that the
// adder never refuses one (it would otherwise be left linked but owned by nobody).
template <class T, class Chercher, class Ajouter>
void IntegrerNumerotes(const std::vector<T*>& objets, int nombreAvant, Chercher pris, Ajouter ajouter) {
    int numero = nombreAvant;
    for (T* objet : objets) {
        do ++numero;
        while (pris(numero));
        objet->SetNumeroEntite(0);
        objet->SetNumero(numero);
        ajouter(objet);
    }
}

}  // namespace

// --- Export

int CProjet::SauverGroupe(const std::string& chemin, int indice) {
    if (!GetGroupeDissociable(indice)) return -1;
    return EcrireParRenommage(chemin, [&](FILE* fichier) { return EcrireGroupe(fichier, indice); });
}

int CProjet::EcrireGroupe(FILE* fichier, int indice) {
    const CGroupeDissociable* groupe = GetGroupeDissociable(indice);
    if (!groupe || !fichier) return -1;

    // A numbered copy, unscaled, carried so that its box starts at the origin; any rotation still
    // pending on the group is applied to the copy on the way.
    std::unique_ptr<CGroupeDissociable> copie = groupe->Dupliquer();
    copie->SetFacteursEchelle(1.0, 1.0, 1.0);
    CPoint3D minimum, maximum;
    copie->GetBoiteEnglobante(minimum, maximum);
    copie->SetOrigine(minimum);
    copie->Placer(CPoint3D(0, 0, 0));

    std::vector<CEntiteGraphique*> entites;
    copie->ListerEntites(entites);
    std::vector<CPlanSurface*> surfaces;
    copie->ListerSurfaces(surfaces);
    std::vector<CGroupeProfile*> profiles;
    copie->ListerProfiles(profiles);
    std::vector<CGroupeDissociable*> sousGroupes;
    copie->ListerSousGroupes(sousGroupes);
    std::vector<CProprieteAcoustique*> acoustiques;
    std::vector<CProprieteEclairage*> eclairage;
    ProprietesLiees(*copie, acoustiques, eclairage);
    const auto liee = [](const auto& liste, const auto& objet) {
        return std::find(liste.begin(), liste.end(), objet.get()) != liste.end();
    };

    int resultat = 1;
    const auto ecrire = [&](CEntite& entite) {
        if (EcrireEnregistrement(fichier, entite) != 1) resultat = -1;
    };
    // What the records below name comes first: properties, source types, photometric volumes,
    // in the project's list order.
    for (const auto& propriete : m_ProprietesAcoustiques)
        if (liee(acoustiques, propriete)) ecrire(*propriete);
    for (const auto& propriete : m_ProprietesEclairage)
        if (liee(eclairage, propriete)) ecrire(*propriete);
    for (const auto& type : m_TypesSource)
        if (copie->UtiliseTypeSource(type.get())) ecrire(*type);
    for (const auto& volume : m_VolumesPhotometriques)
        if (copie->UtiliseVolumePhotometrique(volume.get())) ecrire(*volume);

    // Supports before what stands on them; a group of placed elements holds its surfaces and
    // profiles as members, written with the others of their kind.
    if (EcrireSelon(fichier, entites, EstEcran) != 1) resultat = -1;
    if (EcrireSelon(fichier, entites, [](TypeEntite t) { return t == TYPE_GROUPE_VOLUME; }) != 1) resultat = -1;
    for (CPlanSurface* surface : surfaces)
        if (copie->PorteSurface(surface)) ecrire(*surface);
    if (EcrireSelon(fichier, entites, EstSurface) != 1) resultat = -1;
    for (CGroupeProfile* profile : profiles)
        if (copie->PorteSurEcran(profile)) ecrire(*profile);
    if (EcrireSelon(fichier, entites, EstProfile) != 1) resultat = -1;

    const TypeEntite suite[] = {TYPE_GROUPE_PUITS_DE_LUMIERE_CHEMINEE,
                                TYPE_GROUPE_PUITS_DE_LUMIERE_DEUX_PANS,
                                TYPE_SOURCE_ACOUSTIQUE,
                                TYPE_CELLULE_ACOUSTIQUE,
                                TYPE_ZONE_DE_DECROISSANCE,
                                TYPE_CALCUL_TR,
                                TYPE_CALCUL_D2S,
                                TYPE_CALCUL_DN,
                                TYPE_SOURCE_ECLAIRAGE_CIRCULAIRE,
                                TYPE_CELLULE_ECLAIRAGE};
    for (TypeEntite type : suite) {
        // Both lighting-source shapes share one place in the order.
        const auto memeRang = [type](TypeEntite t) {
            return t == type || (type == TYPE_SOURCE_ECLAIRAGE_CIRCULAIRE && t == TYPE_SOURCE_ECLAIRAGE_RECTANGULAIRE);
        };
        if (EcrireSelon(fichier, entites, memeRang) != 1) resultat = -1;
    }

    // Nested groups, inner ones first, then the group itself: each names only what came before.
    for (CGroupeDissociable* sousGroupe : sousGroupes) ecrire(*sousGroupe);
    ecrire(*copie);

    copie->DetruireEntites();
    return resultat;
}

// --- Import

int CProjet::ChargerGroupe(const std::string& chemin) {
    FILE* fichier = std::fopen(chemin.c_str(), "r");
    if (!fichier) {
        m_LigneErreurLecture = 0;
        m_ErreurLecture = Texte("ERR_GROUPE_OUVERTURE", chemin);
        return -1;
    }
    const int resultat = LireGroupe(fichier);
    std::fclose(fichier);
    return resultat;
}

int CProjet::LireGroupe(FILE* fichier) {
    m_LigneErreurLecture = 0;
    m_ErreurLecture.clear();
    for (;;) {
        // The entity's name, then its tabs. White space before it (blank lines, a line end that
        // a reader left) is passed over; the record's line is counted from where the name starts.
        static_cast<void>(std::fscanf(fichier, " "));
        const long debut = std::ftell(fichier);
        char nom[512];
        if (std::fscanf(fichier, "%511s", nom) != 1) break;
        const auto refuser = [&](int valeur, const char* cle) {
            RefuserLecture(LigneDePosition(fichier, debut), cle, nom);
            return valeur;
        };
        int c = std::getc(fichier);
        if (c != '\t') return refuser(-1, "ERR_PROJET_NOM");   // too long, or no field follows
        while ((c = std::getc(fichier)) == '\t') {}
        if (c != EOF) std::ungetc(c, fichier);

        std::string code;
        int numero = 0;
        DecomposerNom(nom, code, numero);
        const TypeEntite type = TypeDepuisCode(code);
        std::unique_ptr<CEntite> entite = CreerEntiteDeGroupe(type);
        if (!entite) return refuser(-1, "ERR_GROUPE_TYPE");
        AdopterNumero(*entite, numero, m_IndexProjet);

        // A window comes back as the plain rectangular surface of its frame.
        const int lu = type == TYPE_PLAN_SURFACE_RECTANGULAIRE_FENETRE
                           ? static_cast<CPlanSurfaceRectangulaire&>(*entite).LireFenetre(fichier)
                           : entite->Lire(fichier);
        if (lu != 1) return refuser(lu, "ERR_PROJET_ENREGISTREMENT");
        const int ajoute = AjouterSelonType(*this, entite.get());
        if (ajoute != 1) return refuser(ajoute, "ERR_PROJET_REFUS");
        static_cast<void>(entite.release());   // the project's now
    }
    SetModifie(false);
    return 1;
}

int CProjet::ImporterGroupe(const std::string& chemin, std::unique_ptr<CGroupeDissociable>& groupe,
                            std::string& erreur, int& ligne) {
    groupe.reset();
    erreur.clear();
    ligne = 0;

    // The temporary project: this project's settings, its building lent, names looked up there
    // while the file is read.
    auto temporaire = std::make_unique<CProjet>(1);
    temporaire->m_Domaine = m_Domaine;
    temporaire->m_TypeAnalyse = m_TypeAnalyse;
    temporaire->m_TypeCalcul = m_TypeCalcul;
    temporaire->m_TypeEclairage = m_TypeEclairage;
    temporaire->SetNbCas(m_NbCas);
    temporaire->m_Batiment = m_Batiment;
    CProjet* const precedent = ProjetCourant;
    ProjetCourant = temporaire.get();
    const int resultat = temporaire->ChargerGroupe(chemin);
    // What was read is deleted (on failure) while nothing of it can reach the open project.
    const auto refuser = [&](std::string texte, int numeroLigne) {
        erreur = std::move(texte);
        ligne = numeroLigne;
        ProjetCourant = temporaire.get();
        temporaire.reset();
        ProjetCourant = precedent;
        return -1;
    };
    if (resultat != 1) return refuser(temporaire->m_ErreurLecture, temporaire->m_LigneErreurLecture);
    if (temporaire->m_GroupesDissociables.empty()) return refuser(Texte("ERR_GROUPE_AUCUN"), 0);
    ProjetCourant = precedent;
    CGroupeDissociable* importe = temporaire->m_GroupesDissociables.back().get();

    // What the imported group reaches goes with it; anything else the file held is deleted with
    // the temporary project instead of being left to nobody.
    std::set<const CEntite*> atteint{importe};
    std::vector<CEntiteGraphique*> entites;
    importe->ListerEntites(entites);
    std::vector<CGroupeDissociable*> sousGroupes;
    importe->ListerSousGroupes(sousGroupes);
    std::vector<CPlanSurface*> surfaces;
    importe->ListerSurfaces(surfaces);
    std::vector<CGroupeProfile*> profiles;
    importe->ListerProfiles(profiles);
    std::vector<CProprieteAcoustique*> acoustiques;
    std::vector<CProprieteEclairage*> eclairage;
    ProprietesLiees(*importe, acoustiques, eclairage);
    std::vector<CTypeSourceAcoustique*> types;
    importe->ListerTypesSource(types);
    std::vector<CVolumePhotometrique*> volumes;
    importe->ListerVolumesPhotometriques(volumes);
    atteint.insert(entites.begin(), entites.end());
    atteint.insert(sousGroupes.begin(), sousGroupes.end());
    atteint.insert(surfaces.begin(), surfaces.end());
    atteint.insert(profiles.begin(), profiles.end());
    atteint.insert(acoustiques.begin(), acoustiques.end());
    atteint.insert(eclairage.begin(), eclairage.end());
    atteint.insert(types.begin(), types.end());
    atteint.insert(volumes.begin(), volumes.end());

    // A member standing on a support that the group does not take would be left on a deleted
    // plane: such a file is refused.
    const auto supportPerdu = [&](const CPlan* support) {
        for (const auto& ecran : temporaire->m_Ecrans)
            if (support == ecran.get() && !atteint.count(ecran.get())) return true;
        for (const auto& g : temporaire->m_Groupes)
            if (!atteint.count(g.get()) && g->GetTypeEntite() == TYPE_GROUPE_VOLUME)
                for (const CEntiteGraphique* face : g->Entites())
                    if (face == support) return true;
        return false;
    };
    for (const CEntiteGraphique* entite : entites) {
        const CPlan* support = nullptr;
        if (const auto* surface = dynamic_cast<const CPlanSurface*>(entite)) support = surface->GetPlanSupport();
        else if (const auto* profile = dynamic_cast<const CGroupeProfile*>(entite)) support = profile->GetPlanSupport();
        if (support && supportPerdu(support)) return refuser(Texte("ERR_GROUPE_SUPPORT", entite->GetNom()), 0);
    }

    // The temporary project lets go of what the group reaches and deletes the rest.
    const auto lacher = [&](auto& liste) {
        for (auto it = liste.begin(); it != liste.end();) {
            if (atteint.count(it->get())) {
                static_cast<void>(it->release());
                it = liste.erase(it);
            } else {
                ++it;
            }
        }
    };
    lacher(temporaire->m_Ecrans);
    lacher(temporaire->m_Surfaces);
    lacher(temporaire->m_Groupes);
    lacher(temporaire->m_ProprietesAcoustiques);
    lacher(temporaire->m_SourcesAcoustiques);
    lacher(temporaire->m_TypesSource);
    lacher(temporaire->m_CellulesAcoustiques);
    lacher(temporaire->m_ZonesDeDecroissance);
    lacher(temporaire->m_CalculsTr);
    lacher(temporaire->m_CalculsD2S);
    lacher(temporaire->m_CalculsDN);
    lacher(temporaire->m_SourcesEclairage);
    lacher(temporaire->m_CellulesEclairage);
    lacher(temporaire->m_VolumesPhotometriques);
    lacher(temporaire->m_ProprietesEclairage);
    lacher(temporaire->m_GroupesDissociables);
    groupe.reset(importe);
    ProjetCourant = temporaire.get();
    temporaire.reset();
    ProjetCourant = precedent;
    return 1;
}

// --- Merges

int CProjet::IntegrerGroupeImporte(CGroupeDissociable* groupe) {
    if (!groupe) return -1;
    std::vector<CProprieteAcoustique*> acoustiques;
    std::vector<CProprieteEclairage*> eclairage;
    ProprietesLiees(*groupe, acoustiques, eclairage);
    std::vector<CTypeSourceAcoustique*> types;
    groupe->ListerTypesSource(types);
    std::vector<CVolumePhotometrique*> volumes;
    groupe->ListerVolumesPhotometriques(volumes);

    const auto numeroPris = [](const auto& liste, int numero) {
        return std::any_of(liste.begin(), liste.end(), [numero](const auto& e) { return e->GetNumero() == numero; });
    };
    IntegrerNumerotes(acoustiques, GetNbProprietesAcoustiques(),
                      [&](int n) { return numeroPris(m_ProprietesAcoustiques, n); },
                      [&](CProprieteAcoustique* p) { AjouterProprieteAcoustique(p); });
    IntegrerNumerotes(eclairage, GetNbProprietesEclairage(),
                      [&](int n) { return numeroPris(m_ProprietesEclairage, n); },
                      [&](CProprieteEclairage* p) { AjouterProprieteEclairage(p); });
    IntegrerNumerotes(types, GetNbTypesSource(), [&](int n) { return numeroPris(m_TypesSource, n); },
                      [&](CTypeSourceAcoustique* t) { AjouterTypeSource(t); });
    IntegrerNumerotes(volumes, GetNbVolumesPhotometriques(),
                      [&](int n) { return numeroPris(m_VolumesPhotometriques, n); },
                      [&](CVolumePhotometrique* v) { AjouterVolumePhotometrique(v); });

    const int resultat = IntegrerContenu(*this, *groupe);
    groupe->SetNumeroEntite(0);
    AjouterGroupeDissociable(groupe);
    return resultat;
}

int CProjet::IntegrerCopieGroupe(CGroupeDissociable& copie) {
    return IntegrerContenu(*this, copie);
}
