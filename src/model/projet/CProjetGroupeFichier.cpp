// The group file (one dissociable group with everything it needs, in project-file records, no
// header), the import that reads it into a temporary project, and the two merges that bring a
// group's entities into the open project: an imported group, and a pasted copy of a group.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/CLangue.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/groupes/CGroupeDissociable.h"
#include "model/groupes/CGroupeProfile.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/geometrie/CPlanEcran.h"
#include "model/geometrie/CPlanSurface.h"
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
#include "platform/CFichierAtomique.h"
#include "platform/Cp1252.h"

namespace {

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

// --- Merges

// An entity that no list of the project took leaves every group of the tree that holds it (the
// group and its nested groups) before it is deleted, so that no group keeps it dangling. Only
// leaves are refused (entities that carry surfaces or profiles have adders that refuse nothing
// but null), so no surface is left standing on it.
void Ecarter(const CEntiteGraphique* entite, CGroupeDissociable& groupe,
             const std::vector<CGroupeDissociable*>& sousGroupes) {
    while (groupe.RetirerEntite(entite) == 1) {}
    for (CGroupeDissociable* sousGroupe : sousGroupes)
        while (sousGroupe->RetirerEntite(entite) == 1) {}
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
    CFichierAtomique fichier;
    FILE* f = fichier.Ouvrir(chemin);
    if (!f) return -1;
    return EcrireGroupe(f, indice) == 1 && fichier.Valider() ? 1 : -1;
}

int CProjet::EcrireGroupe(FILE* fichier, int indice) {
    const CGroupeDissociable* groupe = GetGroupeDissociable(indice);
    if (!groupe || !fichier) return -1;

    // A numbered copy, unscaled, carried so that its box starts at the origin; any rotation still
    // pending on the group is applied to the copy on the way.
    const CGroupeLibre copie = groupe->Dupliquer();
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
    copie->ListerProprietesAcoustiques(acoustiques);
    copie->ListerProprietesEclairage(eclairage);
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
    if (EcrireSelon(fichier, entites, EstSurfaceIncluse) != 1) resultat = -1;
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
                                TYPE_CELLULE_ECLAIRAGE,
                                TYPE_PLAN_SURFACE_RECTANGULAIRE_FENETRE};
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
    return resultat;
}

// --- Import

int CProjet::ChargerGroupe(const std::string& chemin) {
    FILE* fichier = std::fopen(chemin.c_str(), "r");
    if (!fichier) {
        m_LigneErreurLecture = 0;
        m_ErreurLecture = Texte("ERR_GROUPE_OUVERTURE", TexteDeChemin(chemin));
        return -1;
    }
    const int resultat = LireGroupe(fichier);
    std::fclose(fichier);
    return resultat;
}

int CProjet::LireGroupe(FILE* fichier) {
    m_LigneErreurLecture = 0;
    m_ErreurLecture.clear();
    // The project file's records, without a header, appended with their own numbers.
    int ligne = 1;
    int lu;
    while ((lu = LireEnregistrement(fichier, ligne, Especes::Groupe)) == 1) {
    }
    if (lu < 0) return -1;
    SetModifie(false);
    return 1;
}

int CProjet::ImporterGroupe(const std::string& chemin, CGroupeLibre& groupe, std::string& erreur, int& ligne) {
    groupe.Liberer();
    erreur.clear();
    ligne = 0;

    // The temporary project: this project's settings, its building lent, names looked up there
    // while the file is read. It stays current until it is deleted, on every way out, so that
    // nothing of what it read reaches the open project; the guard, made first and so undone
    // last, then gives the previous current project back.
    const CProjetCourantGarde courant;
    auto temporaire = std::make_unique<CProjet>(1);
    temporaire->m_Domaine = m_Domaine;
    temporaire->m_TypeAnalyse = m_TypeAnalyse;
    temporaire->m_TypeCalcul = m_TypeCalcul;
    temporaire->m_TypeEclairage = m_TypeEclairage;
    temporaire->SetNbCas(m_NbCas);
    temporaire->PreterBatiment(m_Batiment);
    ProjetCourant = temporaire.get();
    // The cell sizes are process-wide and a cell record of the file sets its type's size: a
    // refused file gives the open project its own sizes back.
    double diametres[kNbTypesCalcul];
    for (int type = 0; type < kNbTypesCalcul; ++type) diametres[type] = CCelluleAcoustique::GetDiametre(type);
    const int resultat = temporaire->ChargerGroupe(chemin);
    const auto refuser = [&](std::string texte, int numeroLigne, int code = -1) {
        for (int type = 0; type < kNbTypesCalcul; ++type) CCelluleAcoustique::SetDiametre(type, diametres[type]);
        erreur = std::move(texte);
        ligne = numeroLigne;
        return code;
    };
    if (resultat != 1) return refuser(temporaire->m_ErreurLecture, temporaire->m_LigneErreurLecture);
    if (temporaire->m_GroupesDissociables.empty()) return refuser(Texte("ERR_GROUPE_AUCUN"), 0, 0);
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
    importe->ListerProprietesAcoustiques(acoustiques);
    importe->ListerProprietesEclairage(eclairage);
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
    lacher(temporaire->m_Fenetres);
    lacher(temporaire->m_VolumesPhotometriques);
    lacher(temporaire->m_ProprietesEclairage);
    lacher(temporaire->m_GroupesDissociables);
    groupe = CGroupeLibre(std::unique_ptr<CGroupeDissociable>(importe), CGroupeLibre::Contenu::Tout);
    return 1;
}

// --- Merges

int CProjet::IntegrerGroupeImporte(CGroupeLibre importe) {
    if (!importe) return -1;
    CGroupeDissociable* groupe = importe.get();
    std::vector<CProprieteAcoustique*> acoustiques;
    std::vector<CProprieteEclairage*> eclairage;
    groupe->ListerProprietesAcoustiques(acoustiques);
    groupe->ListerProprietesEclairage(eclairage);
    std::vector<CTypeSourceAcoustique*> types;
    groupe->ListerTypesSource(types);
    std::vector<CVolumePhotometrique*> volumes;
    groupe->ListerVolumesPhotometriques(volumes);

    // The properties, types and volumes become the project's below; the group keeps its entities
    // until they are merged as a copy's are.
    CGroupeLibre copie(importe.Lacher(), CGroupeLibre::Contenu::Entites);

    const auto numeroPris = [](const auto& liste, int numero) {
        return std::any_of(liste.begin(), liste.end(), [numero](const auto& e) { return e->GetNumero() == numero; });
    };
    IntegrerNumerotes(acoustiques, GetNbProprietesAcoustiques(),
                      [&](int n) { return numeroPris(m_ProprietesAcoustiques, n); },
                      [&](CProprieteAcoustique* p) { AjouterProprieteAcoustique(std::unique_ptr<CProprieteAcoustique>(p)); });
    IntegrerNumerotes(eclairage, GetNbProprietesEclairage(),
                      [&](int n) { return numeroPris(m_ProprietesEclairage, n); },
                      [&](CProprieteEclairage* p) { AjouterProprieteEclairage(std::unique_ptr<CProprieteEclairage>(p)); });
    IntegrerNumerotes(types, GetNbTypesSource(), [&](int n) { return numeroPris(m_TypesSource, n); },
                      [&](CTypeSourceAcoustique* t) { AjouterTypeSource(std::unique_ptr<CTypeSourceAcoustique>(t)); });
    IntegrerNumerotes(volumes, GetNbVolumesPhotometriques(),
                      [&](int n) { return numeroPris(m_VolumesPhotometriques, n); },
                      [&](CVolumePhotometrique* v) { AjouterVolumePhotometrique(std::unique_ptr<CVolumePhotometrique>(v)); });

    // Its contents enter as those of a pasted copy do.
    const int resultat = IntegrerCopieGroupe(copie);
    copie->SetNumeroEntite(0);
    AjouterGroupeDissociable(copie.Lacher());
    return resultat;
}

int CProjet::IntegrerCopieGroupe(CGroupeLibre& copie) {
    if (!copie) return -1;
    // Every list is taken before anything changes.
    std::vector<CPlanSurface*> surfaces;
    copie->ListerSurfaces(surfaces);
    std::vector<CGroupeProfile*> profiles;
    copie->ListerProfiles(profiles);
    std::vector<CEntiteGraphique*> entites;
    copie->ListerEntites(entites);
    std::vector<CGroupeDissociable*> sousGroupes;
    copie->ListerSousGroupes(sousGroupes);
    // Each of them goes to the project below, or is deleted there: the copy keeps its group object
    // only.
    copie.LacherContenu();

    int resultat = 1;
    for (CPlanSurface* surface : surfaces) {
        surface->SetNumeroEntite(0);
        AjouterSurface(std::unique_ptr<CPlanSurface>(surface));   // refuses only null
    }
    for (CGroupeProfile* profile : profiles) {
        profile->SetNumeroEntite(0);
        AjouterGroupe(std::unique_ptr<CGroupe>(profile));         // refuses only null
    }
    // Included surfaces and profiles held as members (a group of placed elements) enter their
    // lists like those standing on the group's supports.
    for (CEntiteGraphique* entite : entites) {
        entite->SetNumeroEntite(0);
        std::unique_ptr<CEntite> entrant(entite);
        if (AjouterSelonType(entrant, Especes::Groupe) != 1) {
            Ecarter(entite, *copie, sousGroupes);   // then `entrant` deletes it
            resultat = -1;
        }
    }
    for (CGroupeDissociable* sousGroupe : sousGroupes) {
        sousGroupe->SetNumeroEntite(0);
        AjouterGroupeDissociable(std::unique_ptr<CGroupeDissociable>(sousGroupe));
    }
    return resultat;
}
