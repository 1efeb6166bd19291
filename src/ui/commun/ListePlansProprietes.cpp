/*
 * Turns the project's plane faces into text lines and turns such lines back into entities.
 * LignesPlansDuProjet builds the lines, LireLignePlan splits one again, and FaceSurlignee and
 * EcrireLigneDansEntite use the result to find the face to highlight or to write. CPlansProprietes
 * keeps three lists parallel to the widget's lines, so a row number is the key to all of them and
 * they must be filled in the same order. Labels are compared with the texts that built them, so a
 * line has to be read back while those texts are unchanged.
 */
#include "ui/commun/ListePlansProprietes.h"

#include <QComboBox>
#include <QListWidget>
#include <algorithm>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/KitControles.h"
#include "core/TFormHalvane.h"
#include "model/acoustique/CBdd.h"
#include "model/acoustique/CProprieteAcoustique.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcranRectangulaire.h"
#include "model/geometrie/CPlanSurfaceRectangulaire.h"
#include "model/groupes/CGroupeProfile.h"
#include "model/groupes/CGroupePuitsDeLumiereCheminee.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CEntite.h"
#include "model/projet/CProjet.h"
#include "platform/TexteQt.h"
#include "ui/commun/OutilsListesPlans.h"

namespace {

// A chimney skylight's face and side by its label: the face i whose inner label it is (side 0),
// else the face whose outer label it is (side 1); false when it names neither.
bool FaceCheminee(const std::string& libelle, int& face, int& cote) {
    // The inner labels are all tried before the outer ones. When nothing matches, both outputs end
    // one past their last valid value, so a caller may use them only after a true result.
    for (cote = 0; cote < 2; ++cote)
        for (face = 0; face < NombreFacesPuitsCheminee(); ++face) {
            std::string texte;
            if (cote == 0)
                LibelleFaceInterieurePuitsCheminee(face, texte);
            else
                LibelleFaceExterieurePuitsCheminee(face, texte);
            if (texte == libelle) return true;
        }
    return false;
}

// A screen's face by its label: 0 front, 1 back, -1 neither.
int FaceEcranNommee(const std::string& libelle) {
    if (libelle == Texte("LIB_FaceAvant")) return 0;
    if (libelle == Texte("LIB_FaceArriere")) return 1;
    // -1 lets EcrireLigneDansEntite refuse the line instead of writing to a wrong side.
    return -1;
}

// Entry i of a per-line list; a line past the list's end has no property and cannot transmit.
CProprieteAcoustique* Entree(const std::vector<CProprieteAcoustique*>& liste, int i) {
    // The bounds test lets callers pass any row number, even when a per-line list is shorter than
    // the widget's.
    return i >= 0 && i < static_cast<int>(liste.size()) ? liste[i] : nullptr;
}
bool Entree(const std::vector<bool>& liste, int i) { return i >= 0 && i < static_cast<int>(liste.size()) && liste[i]; }

CProprieteAcoustique* ProprieteFace(const CPlan* plan, int face) {
    return plan ? plan->GetProprieteAcoustique(face) : nullptr;
}

}  // namespace

std::string TexteLignePlan(const std::string& nom, const std::string& libelle) {
    // Without a label the separator is left out too, so LireLignePlan gives back an empty label
    // for such a line.
    return libelle.empty() ? nom : nom + std::string(kSeparateurFace) + libelle;
}

// Reverse of TexteLignePlan: "X 3 : Face avant" gives the name "X 3" and the label "Face avant",
// blanks included.
SLigneLue LireLignePlan(std::string_view texte) {
    SLigneLue ligne;
    const size_t separateur = texte.find(kSeparateurFace);
    // With no separator the position is npos, and substr then takes the whole text as the name.
    ligne.Nom = std::string(texte.substr(0, separateur));
    if (separateur != std::string_view::npos) ligne.Libelle = std::string(texte.substr(separateur + kSeparateurFace.size()));
    // Code and number come from the name alone, so the label must be cut off first. They are what
    // later finds the entity in the project.
    DecomposerNom(ligne.Nom, ligne.Code, ligne.Numero);
    return ligne;
}

// The order of the blocks below is the order of the rows on screen. ConfirmerEcrans relies on a
// screen's back line directly following its front line. The lines hold pointers to the properties,
// not copies.
std::vector<SLignePlan> LignesPlansDuProjet(const CProjet& projet) {
    std::vector<SLignePlan> lignes;
    if (const CBatiment* batiment = projet.GetBatiment())
        for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i) {
            const CPlanDuLocal* plan = batiment->GetPlanDuLocal(i);
            // The two transmission fields keep their default of false, so a room plane is never
            // offered transmission.
            lignes.push_back({plan->GetNom(), ProprieteFace(plan, 0)});
        }

    std::vector<CPlanEcran*> ecrans;
    projet.GetListeEcrans(ecrans);
    for (const CPlanEcran* ecran : ecrans) {
        const auto* rectangle = dynamic_cast<const CPlanEcranRectangulaire*>(ecran);
        // The cast gives null for a screen of another shape, which is skipped like one that is not
        // calculable.
        if (!rectangle || !rectangle->EstCalculable()) continue;
        for (int face = 0; face < 2; ++face)
            lignes.push_back({TexteLignePlan(rectangle->GetNom(), Texte(face == 0 ? "LIB_FaceAvant" : "LIB_FaceArriere")),
                              rectangle->GetProprieteAcoustique(face), true, rectangle->GetTransmissionFace(face)});
    }

    // A surface line carries what the surface's own window would hand in, so that applying a
    // property from here keeps its transmission.
    std::vector<CPlanSurface*> surfaces;
    projet.GetListeSurfaces(surfaces);
    for (const CPlanSurface* surface : surfaces) {
        if (!surface->EstCalculable()) continue;
        SLignePlan ligne{surface->GetNom(), surface->GetProprieteAcoustique(0)};
        if (const auto* rectangle = dynamic_cast<const CPlanSurfaceRectangulaire*>(surface)) {
            // A surface that is not rectangular skips this block and keeps both switches false.
            // The support is tested as well, so a rectangle without one cannot transmit.
            ligne.TransmissionPossible = rectangle->GetPlanSupport() && rectangle->EstSurPlanNonLocal();
            ligne.TransmissionActive = rectangle->GetTransmission();
        }
        lignes.push_back(ligne);
    }

    std::vector<CGroupe*> groupes;
    projet.GetListeGroupes(groupes);
    for (const CGroupe* groupe : groupes) {
        const auto* volume = dynamic_cast<const CGroupeVolume*>(groupe);
        if (!volume || !volume->EstCalculable()) continue;
        // The index i serves for the label, the face and the switch alike, and FaceVolumeNommee
        // has to find it again from the label when the line is read back.
        for (int i = 0; i < volume->NombreEntites(); ++i) {
            std::string libelle;
            LibelleFaceVolume(i, libelle);
            lignes.push_back({TexteLignePlan(volume->GetNom(), libelle), ProprieteFace(volume->Face(i), 0), true,
                              volume->GetTransmissionFace(i)});
        }
    }
    // The groups are walked again for each kind, so all volumes come before all profiles even when
    // the project mixes them.
    for (const CGroupe* groupe : groupes) {
        const auto* profile = dynamic_cast<const CGroupeProfile*>(groupe);
        if (!profile || !profile->EstCalculable()) continue;
        // The first facet speaks for the whole profile, since EcrireLigneDansEntite gives every
        // facet the same property.
        lignes.push_back({profile->GetNom(), ProprieteFace(profile->Facette(0), 0)});
    }

    std::vector<CPlanSurfaceRectangulaireFenetre*> fenetres;
    projet.GetListeFenetres(fenetres);
    for (const CPlanSurfaceRectangulaireFenetre* fenetre : fenetres)
        if (fenetre->EstCalculable()) lignes.push_back({fenetre->GetNom(), fenetre->GetProprieteAcoustique(0)});

    // Chimney skylights: both sides of each wall, then the inner side of the glazing. Two-slope
    // skylights never count in acoustics.
    for (const CGroupe* groupe : groupes) {
        const auto* puits = dynamic_cast<const CGroupePuitsDeLumiereCheminee*>(groupe);
        if (!puits || !puits->EstCalculable()) continue;
        for (int i = 0; i < puits->NombreParois(); ++i)
            for (int cote = 0; cote < 2; ++cote) {
                std::string libelle;
                if (cote == 0)
                    puits->LibelleFaceInterieure(i, libelle);
                else
                    puits->LibelleFaceExterieure(i, libelle);
                // One wall gives two lines with the same plane: cote picks side 0, the inner one,
                // or side 1, the outer one.
                lignes.push_back({TexteLignePlan(puits->GetNom(), libelle), ProprieteFace(puits->GetFace(i), cote)});
            }
        std::string libelle;
        puits->LibelleFaceVitreeInterieure(0, libelle);
        lignes.push_back({TexteLignePlan(puits->GetNom(), libelle), ProprieteFace(puits->GetFaceVitree(0), 0)});
    }
    return lignes;
}

int FaceSurlignee(const SLigneLue& ligne) {
    const TypeEntite type = TypeDepuisCode(ligne.Code);
    // This test comes before the one on the empty label because the lines of profiles and windows
    // carry no label; after it they would give -1, the whole entity.
    if (EstProfileArcCercleCourbe(type) || type == TYPE_PLAN_SURFACE_RECTANGULAIRE_FENETRE) return 0;
    if (ligne.Libelle.empty()) return -1;
    if (type == TYPE_GROUPE_PUITS_DE_LUMIERE_CHEMINEE) {
        // The outer side of face i is highlighted as i + the face count.
        int face = 0, cote = 0;
        // With 9 faces, the inner side of face 2 gives 2 and its outer side gives 2 + 1 * 9 = 11.
        return FaceCheminee(ligne.Libelle, face, cote) ? face + cote * NombreFacesPuitsCheminee() : -1;
    }
    if (type == TYPE_GROUPE_VOLUME) return FaceVolumeNommee(ligne.Libelle);
    if (type == TYPE_PLAN_ECRAN_RECTANGULAIRE) return ligne.Libelle == Texte("LIB_FaceAvant") ? 0 : 1;
    return -1;
}

// The code and number find the entity, then its own type decides which label is expected and which
// setters are called. Each branch checks the cast and the face before its first write, so a result
// of 0 leaves the entity untouched. A null propriete is passed on to the setters as it is.
int EcrireLigneDansEntite(CProjet& projet, const SLigneLue& ligne, CProprieteAcoustique* propriete, bool transmet) {
    CEntite* entite = projet.ChercherEntite(ligne.Code, ligne.Numero);
    if (!entite) return 0;
    const TypeEntite type = entite->GetTypeEntite();
    // Profiles are tested by a function, ahead of the switch, because several curve types share
    // this branch.
    if (EstProfileArcCercleCourbe(type)) {
        auto* profile = dynamic_cast<CGroupeProfile*>(entite);
        if (!profile) return 0;
        for (int i = 0; i < profile->NombreEntites(); ++i)
            if (CPlan* facette = profile->Facette(i)) facette->SetProprieteAcoustique(propriete, 0);
        return 1;
    }
    switch (type) {
    case TYPE_GROUPE_VOLUME: {
        auto* volume = dynamic_cast<CGroupeVolume*>(entite);
        const int face = FaceVolumeNommee(ligne.Libelle);
        // A plan that is not null also proves that volume is not null and face is valid, so the
        // single test below covers the three.
        CPlan* plan = volume && face >= 0 ? volume->Face(face) : nullptr;
        if (!plan) return 0;
        plan->SetProprieteAcoustique(propriete, 0);
        volume->SetTransmissionFace(face, transmet);
        return 1;
    }
    case TYPE_PLAN_DU_LOCAL: {
        auto* plan = dynamic_cast<CPlan*>(entite);
        if (!plan) return 0;
        plan->SetProprieteAcoustique(propriete, 0);
        return 1;
    }
    case TYPE_PLAN_ECRAN_RECTANGULAIRE: {
        auto* ecran = dynamic_cast<CPlanEcranRectangulaire*>(entite);
        // The label is resolved to 0 or 1 here; the property and the switch then go to that same
        // face.
        const int face = FaceEcranNommee(ligne.Libelle);
        if (!ecran || face < 0) return 0;
        ecran->SetProprieteAcoustique(propriete, face);
        ecran->SetTransmissionFace(face, transmet);
        return 1;
    }
    case TYPE_PLAN_SURFACE_RECTANGULAIRE: {
        auto* surface = dynamic_cast<CPlanSurfaceRectangulaire*>(entite);
        if (!surface) return 0;
        surface->SetProprieteAcoustique(propriete, 0);
        surface->SetTransmission(transmet);
        return 1;
    }
    case TYPE_PLAN_SURFACE_RECTANGULAIRE_FENETRE: {
        // The cast stops at CPlan because only the property is written; a window line has no
        // transmission, so transmet is ignored.
        auto* fenetre = dynamic_cast<CPlan*>(entite);
        if (!fenetre) return 0;
        fenetre->SetProprieteAcoustique(propriete, 0);
        return 1;
    }
    case TYPE_GROUPE_PUITS_DE_LUMIERE_CHEMINEE: {
        auto* puits = dynamic_cast<CGroupePuitsDeLumiere*>(entite);
        int face = 0, cote = 0;
        // The && makes sure that face and cote are read only after FaceCheminee found the label;
        // otherwise plan is null and nothing is written.
        CPlan* plan = puits && FaceCheminee(ligne.Libelle, face, cote) ? puits->GetFace(face) : nullptr;
        if (!plan) return 0;
        plan->SetProprieteAcoustique(propriete, cote);
        return 1;
    }
    default:
        return 0;
    }
}

// Compares every selected row with the first one. The property and the transmission are judged
// separately, so a selection may share one and not the other.
SEtatSelection CPlansProprietes::EtatSelection(const std::vector<int>& selection) const {
    SEtatSelection etat;
    if (selection.empty()) return etat;
    etat.ProprieteCommune = true;
    // Properties are compared by address: two distinct objects with equal values count as
    // different.
    const CProprieteAcoustique* premiere = Entree(ProprietesPlans, selection.front());
    for (int i : selection)
        if (Entree(ProprietesPlans, i) != premiere) etat.ProprieteCommune = false;
    // Rows that all lack a property also count as sharing one, so ProprieteCommune can be true
    // while Propriete is null.
    if (etat.ProprieteCommune) etat.Propriete = Entree(ProprietesPlans, selection.front());

    // An empty TransmissionPossible means that the opener gave no transmission data, and the
    // remaining fields then stay false.
    etat.TransmissionConnue = !TransmissionPossible.empty();
    if (!etat.TransmissionConnue) return etat;
    etat.PeutTransmettre = true;
    bool memes = true;
    const bool premier = Entree(TransmissionActive, selection.front());
    for (int i : selection) {
        if (!Entree(TransmissionPossible, i)) etat.PeutTransmettre = false;
        if (Entree(TransmissionActive, i) != premier) memes = false;
    }
    // The box is ticked only when three conditions hold. Switches on and on give true; on and off
    // give false through memes; on and on with one face that may not transmit gives false through
    // PeutTransmettre.
    etat.TransmissionCochee = etat.PeutTransmettre && memes && premier;
    return etat;
}

int CPlansProprietes::ChargerMateriaux(QListWidget& liste) {
    CBdd* bdd = CBdd::Instance();
    const int resultat = bdd->LireMateriaux(RepertoireRacine() + "/data/acoustique/bdd_mat.txt");
    // The list is refilled whatever the read returned, so it shows what the database holds now;
    // the caller judges the result.
    ListerMateriaux(liste);
    return resultat;
}

void CPlansProprietes::ListerMateriaux(QListWidget& liste) {
    const CBdd* bdd = CBdd::Instance();
    liste.clear();
    // Row i is material i of the database, as nothing is sorted or skipped.
    for (int i = 0; i < bdd->GetNbMateriaux(); ++i) liste.addItem(VersQ(bdd->GetMateriau(i)->GetLibelle()));
}

void CPlansProprietes::RemplirComboType(QComboBox& combo, const CProjet* projet) const {
    combo.clear();
    if (TypeDePlanEdite >= 0) {
        const CProprieteAcoustique* propriete = projet ? projet->ChercherProprieteAcoustique(TypeDePlanEdite) : nullptr;
        // A property that cannot be found still adds an empty item, so the combo has a row 0 to
        // select below.
        combo.addItem(propriete ? QString::number(propriete->GetNumero()) : QString());
    } else {
        combo.addItem(VersQ(Texte("LIB_Nouveau")));
        // In creation mode the loop is skipped and the combo keeps its single entry.
        if (TypeDePlanEdite == kChoixPropriete && projet)
            for (int i = 0; i < projet->GetNbProprietesAcoustiques(); ++i)
                if (const CProprieteAcoustique* propriete = projet->ChercherProprieteAcoustique(i))
                    combo.addItem(QString::number(propriete->GetNumero()));
    }
    combo.setCurrentIndex(0);
    LargeurSelonContenu(combo);
}

// Must run after the mode and DepuisGeometrie are set, since they choose between the three
// behaviours.
void CPlansProprietes::ConstruireListePlans(QListWidget& liste, const CProjet* projet) {
    if (TypeDePlanEdite != kChoixPropriete) {
        liste.clear();
        return;
    }
    if (DepuisGeometrie) {
        const size_t n = static_cast<size_t>(liste.count());
        // The opener's entries are kept only if there is one per line. Otherwise all three lists
        // restart together at the line count, with no property and no transmission, so that each
        // row has its entry.
        if (ProprietesPlans.size() != n) {
            ProprietesPlans.assign(n, nullptr);
            TransmissionPossible.assign(n, false);
            TransmissionActive.assign(n, false);
        }
        liste.clearSelection();
        return;
    }
    // The widget and the three lists are emptied before the project is tested: without a project
    // they all end up empty, with no entries from an earlier show.
    liste.clear();
    ProprietesPlans.clear();
    TransmissionPossible.clear();
    TransmissionActive.clear();
    if (!projet) return;
    // One turn adds one row and one entry to each list, which keeps row i and entry i about the
    // same face.
    for (const SLignePlan& ligne : LignesPlansDuProjet(*projet)) {
        liste.addItem(VersQ(ligne.Texte));
        ProprietesPlans.push_back(ligne.Propriete);
        TransmissionPossible.push_back(ligne.TransmissionPossible);
        TransmissionActive.push_back(ligne.TransmissionActive);
    }
    // The list would take its first line as current when it gets the focus, highlighted with
    // empty fields: it starts with that line chosen, so its values show.
    if (liste.count() > 0) liste.setCurrentRow(0);
}

// Goes through every row, not just the selected ones, so a face that has left the selection loses
// its highlight.
void CPlansProprietes::SurlignerSelection(QListWidget& liste, CProjet& projet) {
    for (int i = 0; i < liste.count(); ++i) {
        const SLigneLue ligne = LireLignePlan(DepuisQ(liste.item(i)->text()));
        // A face of -1 addresses the entity as a whole.
        const int face = FaceSurlignee(ligne);
        if (liste.item(i)->isSelected())
            projet.SelectionnerEntite(ligne.Code, ligne.Numero, face);
        else
            projet.DeselectionnerEntite(ligne.Code, ligne.Numero, face);
    }
}

bool CPlansProprietes::ConfirmerEcrans(const QListWidget& liste) const {
    auto question = [](const char* cle, const std::string& nom) {
        // True means that the user answered Yes, which the caller takes as a wish to go back and
        // correct.
        return TFormHalvane::Message(Texte(cle, nom), Texte("MSG_AVERTISSEMENT"), TypeMessage::Question, MB_YESNO) == IDYES;
    };
    // TransmissionActive is indexed directly below, so the loop must not go past the shorter of
    // the list and the widget.
    const int n = std::min<int>(liste.count(), static_cast<int>(TransmissionActive.size()));
    // Stops one row early because each check also reads row i + 1, the back face.
    for (int i = 0; i + 1 < n; ++i) {
        const SLigneLue ligne = LireLignePlan(DepuisQ(liste.item(i)->text()));
        // Only a front line opens a pair; back lines and other kinds are passed over, so each
        // screen is checked once.
        if (TypeDepuisCode(ligne.Code) != TYPE_PLAN_ECRAN_RECTANGULAIRE || ligne.Libelle != Texte("LIB_FaceAvant")) continue;
        // The && asks the question only when the switches differ. After a No the loop goes on to
        // compare the losses of the same screen.
        if (TransmissionActive[i] != TransmissionActive[i + 1] && question("MSG_QUES_055", ligne.Nom)) return false;
        // A face without a property has no loss to compare: the question waits for both.
        const CProprieteAcoustique* avant = Entree(ProprietesPlans, i);
        const CProprieteAcoustique* arriere = Entree(ProprietesPlans, i + 1);
        if (TransmissionActive[i] && avant && arriere && !avant->MemeTransmission(*arriere) &&
            question("MSG_QUES_056", ligne.Nom))
            return false;
    }
    return true;
}

// Walks the rows from top to bottom, so the indices come out in rising order whatever the order of
// the clicks. EtatSelection takes the first of them as its reference.
std::vector<int> CPlansProprietes::LignesSelectionnees(const QListWidget& liste) {
    std::vector<int> lignes;
    for (int i = 0; i < liste.count(); ++i)
        if (liste.item(i)->isSelected()) lignes.push_back(i);
    return lignes;
}
