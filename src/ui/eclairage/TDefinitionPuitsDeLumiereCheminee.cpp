/*
 * Supplies the chimney-specific steps of the skylight dialog that TDialoguePuitsDeLumiere provides
 * the frame for. LireChamps turns the edits into members, and NouveauPuits and ValeursEgales work
 * from those members, not from the edits, so a successful LireChamps has to come first.
 * AfficherValeurs goes the other way, from a skylight to the edits. Face materials travel apart,
 * in one acoustic and one optical list: PrendreTypes fills them from a skylight, TypesEgaux
 * compares them and AffecterTypes links them to the faces. These three and LignesTypes share one
 * order, two entries per wall and then the glazed faces, so a change of order must be made in all
 * four.
 */
#include "ui/eclairage/TDefinitionPuitsDeLumiereCheminee.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "core/Appli.h"
#include "core/KitControles.h"
#include "model/geometrie/CPlan.h"
#include "model/groupes/CGroupePuitsDeLumiereCheminee.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "ui/eclairage/DessinsPuitsDeLumiere.h"

namespace {

// The acoustic list: both sides of the four walls, then the inner side of the top.
constexpr int kEntreesAcoustiquesCheminee = 2 * CGroupePuitsDeLumiere::kNbParois + 1;

}  // namespace

TDefinitionPuitsDeLumiereCheminee::TDefinitionPuitsDeLumiereCheminee(CHoteEdition& hote, QWidget* proprietaire)
    : TDialoguePuitsDeLumiere(hote, proprietaire, NombreFacesPuitsCheminee()) {
    setObjectName(QStringLiteral("DefinitionPuitsDeLumiereCheminee"));
    setWindowTitle(QString::fromUtf8("Définition d'un puits de lumière"));
    // The acoustic list gets its own length here, with null for "no type yet". TypesEgaux walks
    // exactly this number of entries, whatever the skylight holds.
    m_ProprietesAcoustiques.assign(kEntreesAcoustiquesCheminee, nullptr);

    auto* geometrie = new QGridLayout(GroupBoxGeometrie);
    ChampsOuverture(geometrie);
    HBandeau = Champ(geometrie, "LabelHBandeau", "h bandeau :", "HBandeau", true, &LabelHBandeau);

    GroupBoxSourceNaturelleFenetre = CreerGroupe(this, "GroupBoxSourceNaturelleFenetre", "Source naturelle fenêtre");
    auto* fenetre = new QGridLayout(GroupBoxSourceNaturelleFenetre);
    NbX = Champ(fenetre, "LabelNbX", "nb sources x :", "NbX", false);
    NbY = Champ(fenetre, "LabelNbY", "nb sources y :", "NbY", false);
    GroupBoxSourceNaturelleBandeau = CreerGroupe(this, "GroupBoxSourceNaturelleBandeau", "Source naturelle bandeau");
    auto* bandeau = new QGridLayout(GroupBoxSourceNaturelleBandeau);
    NbXBandeau = Champ(bandeau, "LabelNbXBandeau", "nb src X ou Y :", "NbXBandeau", false);
    NbYBandeau = Champ(bandeau, "LabelNbYBandeau", "nb src h band.:", "NbYBandeau", false);

    // The two pictures: a shaft with a glazed band, and one glazed in the opening.
    Image1->setPixmap(DessinCheminee(true));
    Image2->setPixmap(DessinCheminee(false));
    LabelGrapheHauteurPdL = CreerLabel(this, "LabelGrapheHauteurPdL", "hauteur");
    LabelGrapheHBandeau = CreerLabel(this, "LabelGrapheHBandeau", "h bandeau");
    LabelGrapheHBandeau0 = CreerLabel(this, "LabelGrapheHBandeau0", "h bandeau=0");
    LabelDefinitionIntersection = CreerLabel(this, "LabelDefinitionIntersection",
                                             "Définition de l'intersection du pdl avec le plan du local");
    LabelDefinitionIntersection->setWordWrap(true);
    // Putting the pictures and labels in this grid makes them children of dessins, although they
    // were created on the dialog, so Disposer can place the whole block as one widget.
    auto* dessins = new QWidget(this);
    auto* grille = new QGridLayout(dessins);
    grille->setContentsMargins(0, 0, 0, 0);
    grille->addWidget(LabelDefinitionIntersection, 0, 0, 1, 2);
    grille->addWidget(Image1, 1, 0);
    grille->addWidget(Image2, 1, 1);
    auto* legende = new QVBoxLayout;
    legende->addWidget(LabelGrapheHBandeau);
    legende->addWidget(LabelGrapheHauteurPdL);
    grille->addLayout(legende, 2, 0);
    grille->addWidget(LabelGrapheHBandeau0, 2, 1, Qt::AlignTop);
    dessins->setFixedWidth(2 * kLargeurDessinPuits + 12);
    Disposer({GroupBoxSourceNaturelleFenetre, GroupBoxSourceNaturelleBandeau}, dessins);
}

void TDefinitionPuitsDeLumiereCheminee::FormShow() {
    SetHelpContext(kAideDefinitionPuitsDeLumiereCheminee);
    TDialoguePuitsDeLumiere::FormShow();
    // An acoustic project has no daylight: no sources, and no glazed band.
    const CProjet* projet = Projet();
    // No project counts as not acoustic. Hiding the groups does not take their edits out of
    // LireChamps, which still needs positive counts for the top; the 6 that AfficherValeurs puts
    // in for a new skylight meets that.
    const bool acoustique = projet && projet->GetDomaine() == DOMAINE_ACOUSTIQUE;
    GroupBoxSourceNaturelleFenetre->setVisible(!acoustique);
    GroupBoxSourceNaturelleBandeau->setVisible(!acoustique);
    HBandeau->setEnabled(!acoustique);
    LabelHBandeau->setEnabled(!acoustique);
}

// Runs in three stages, stopping at the first refusal: lengths parsed, counts parsed, then ranges
// checked. The range checks read the members, so they must follow the parsing.
bool TDefinitionPuitsDeLumiereCheminee::LireChamps() {
    if (!TDialogueArchitecture::LireChamps({{X, "MSG_ERR_307", &m_X},
                                            {Y, "MSG_ERR_308", &m_Y},
                                            {L, "MSG_ERR_309", &m_L},
                                            {H, "MSG_ERR_310", &m_H},
                                            {Hauteur, "MSG_ERR_560", &m_Hauteur},
                                            {HBandeau, "MSG_ERR_560", &m_HBandeau}}))
        return false;
    // The band counts must be whole numbers even when the band height is 0; only their range check
    // is skipped in that case.
    if (!LireEntier(NbX, m_NbX, "MSG_ERR_553") || !LireEntier(NbY, m_NbY, "MSG_ERR_554") ||
        !LireEntier(NbXBandeau, m_NbXBandeau, "MSG_ERR_553") || !LireEntier(NbYBandeau, m_NbYBandeau, "MSG_ERR_554"))
        return false;
    // With true the values must be above zero; with false zero passes, which lets the opening sit
    // at the origin and lets a band height of 0 mean no band. A band of 0 with band counts of 0 is
    // accepted, while a band of 0.5 with the same counts is refused.
    if (!Verifier({m_L, m_H, m_Hauteur, double(m_NbX), double(m_NbY)}, true, "MSG_ERR_562")) return false;
    if (!Verifier({m_X, m_Y, m_HBandeau}, false, "MSG_ERR_563")) return false;
    // Without a band its counts are not used.
    return m_HBandeau <= 0 || Verifier({double(m_NbXBandeau), double(m_NbYBandeau)}, true, "MSG_ERR_562");
}

// Sets the shaft, band and source counts only. The opening held in m_X, m_Y, m_L and m_H is not
// given to the skylight here, nor are the materials, which AffecterTypes links.
std::unique_ptr<CGroupePuitsDeLumiere> TDefinitionPuitsDeLumiereCheminee::NouveauPuits() const {
    auto puits = std::make_unique<CGroupePuitsDeLumiereCheminee>();
    puits->SetHauteurPuits(m_Hauteur);
    puits->SetHauteurBandeau(m_HBandeau);
    puits->SetNbSourcesX(m_NbX);
    puits->SetNbSourcesY(m_NbY);
    puits->SetNbSourcesXBandeau(m_NbXBandeau);
    puits->SetNbSourcesYBandeau(m_NbYBandeau);
    return puits;
}

bool TDefinitionPuitsDeLumiereCheminee::ValeursEgales(const CGroupePuitsDeLumiere& puits) const {
    // A skylight of another kind never equals the typed values, whatever its dimensions.
    const auto* c = dynamic_cast<const CGroupePuitsDeLumiereCheminee*>(&puits);
    if (!c) return false;
    if (!OuvertureEgale(*c, c->GetHauteurPuits(), c->GetHauteurBandeau(), m_HBandeau)) return false;
    // The band counts are compared even when both band heights are 0, so editing them alone is
    // enough to make the values differ.
    return c->GetNbSourcesX() == m_NbX && c->GetNbSourcesY() == m_NbY && c->GetNbSourcesXBandeau() == m_NbXBandeau &&
           c->GetNbSourcesYBandeau() == m_NbYBandeau;
}

void TDefinitionPuitsDeLumiereCheminee::AfficherValeurs(const CGroupePuitsDeLumiere* puits) {
    AfficherOuverture(puits);
    const auto* c = dynamic_cast<const CGroupePuitsDeLumiereCheminee*>(puits);
    // A null skylight and one of another kind both end here, since dynamic_cast gives null for
    // each. The height is left empty for the user to type, and the band starts at 0, meaning none.
    if (!c) {
        Hauteur->clear();
        HBandeau->setText(QStringLiteral("0"));
        for (QLineEdit* champ : {NbX, NbY, NbXBandeau, NbYBandeau}) champ->setText(QStringLiteral("6"));
        return;
    }
    Hauteur->setText(VersQ(FloatToStr(c->GetHauteurPuits())));
    HBandeau->setText(VersQ(FloatToStr(c->GetHauteurBandeau())));
    NbX->setText(VersQ(IntToStr(c->GetNbSourcesX())));
    NbY->setText(VersQ(IntToStr(c->GetNbSourcesY())));
    NbXBandeau->setText(VersQ(IntToStr(c->GetNbSourcesXBandeau())));
    NbYBandeau->setText(VersQ(IntToStr(c->GetNbSourcesYBandeau())));
}

void TDefinitionPuitsDeLumiereCheminee::PrendreTypes(const CGroupePuitsDeLumiere& puits) {
    m_ProprietesAcoustiques.clear();
    m_ProprietesOptiques.clear();
    // A null wall still adds two null entries to each list, so that wall i stays at entries 2 * i
    // and 2 * i + 1. Skipping it would shift the materials of all later walls.
    for (int i = 0; i < puits.NombreParois(); ++i) {
        const CPlan* paroi = puits.GetFace(i);
        for (int cote = 0; cote < 2; ++cote) {
            m_ProprietesAcoustiques.push_back(paroi ? paroi->GetProprieteAcoustique(cote) : nullptr);
            m_ProprietesOptiques.push_back(paroi ? paroi->GetProprieteEclairage(cote) : nullptr);
        }
    }
    // The acoustic list takes one side of glazed face 0 and nothing from the other glazed faces,
    // while the optical list takes both sides of each. With four walls and one glazed face this
    // gives 9 acoustic and 10 optical entries.
    const CPlan* dessus = puits.GetFaceVitree(0);
    m_ProprietesAcoustiques.push_back(dessus ? dessus->GetProprieteAcoustique(0) : nullptr);
    for (int j = 0; j < puits.NombreFacesVitrees(); ++j) {
        const CPlan* vitre = puits.GetFaceVitree(j);
        for (int cote = 0; cote < 2; ++cote) m_ProprietesOptiques.push_back(vitre ? vitre->GetProprieteEclairage(cote) : nullptr);
    }
}

bool TDefinitionPuitsDeLumiereCheminee::TypesEgaux(const CGroupePuitsDeLumiere& puits) const {
    const CProjet* projet = Projet();
    const int domaine = projet ? projet->GetDomaine() : 0;
    // Only the list of the project's own domain is compared; in any other domain, or without a
    // project, the types count as equal.
    if (domaine == DOMAINE_ACOUSTIQUE) {
        for (int i = 0; i < kEntreesAcoustiquesCheminee; ++i) {
            // Entry 8 is the top's inner side: glazed face 0, member 4.
            const CPlan* face = puits.GetFace(i < 8 ? i / 2 : puits.NombreParois());
            // Entry 5 is side 1 of wall 2, as 5 / 2 is 2 and 5 % 2 is 1.
            const int cote = i < 8 ? i % 2 : 0;
            if (!face || face->GetProprieteAcoustique(cote) != EntreeOuNul(m_ProprietesAcoustiques, i)) return false;
        }
        return true;
    }
    if (domaine != DOMAINE_ECLAIRAGE) return true;
    // The list's length drives the loop, and GetFace numbers the glazed faces after the walls:
    // entry 11 is side 1 of face 5, the second glazed one. An entry whose face is null makes the
    // types differ, while faces beyond the end of the list are not looked at.
    for (size_t i = 0; i < m_ProprietesOptiques.size(); ++i) {
        const CPlan* face = puits.GetFace(static_cast<int>(i / 2));
        if (!face || face->GetProprieteEclairage(static_cast<int>(i % 2)) != m_ProprietesOptiques[i]) return false;
    }
    return true;
}

// Both lists are linked whatever the domain, but a missing wall entry is a refusal only in the
// list of the project's domain. When false is returned, the faces handled before the missing entry
// already have their new types.
bool TDefinitionPuitsDeLumiereCheminee::AffecterTypes(CGroupePuitsDeLumiere& puits) const {
    const CProjet* projet = Projet();
    const bool acoustique = projet && projet->GetDomaine() == DOMAINE_ACOUSTIQUE;
    const bool eclairage = projet && projet->GetDomaine() == DOMAINE_ECLAIRAGE;
    // A list shorter than the faces now built (a band added after the types were chosen) leaves
    // the missing sides without type.
    for (int i = 0; i < puits.NombreParois(); ++i) {
        CPlan* paroi = puits.GetFace(i);
        for (int cote = 0; cote < 2; ++cote) {
            CProprieteAcoustique* propriete = EntreeOuNul(m_ProprietesAcoustiques, 2 * i + cote);
            if (acoustique && !propriete) return false;
            paroi->SetProprieteAcoustique(propriete, cote);
        }
    }
    puits.GetFaceVitree(0)->SetProprieteAcoustique(EntreeOuNul(m_ProprietesAcoustiques, 8), 0);
    for (int i = 0; i < puits.NombreParois(); ++i) {
        CPlan* paroi = puits.GetFace(i);
        for (int cote = 0; cote < 2; ++cote) {
            CProprieteEclairage* propriete = EntreeOuNul(m_ProprietesOptiques, 2 * i + cote);
            if (eclairage && !propriete) return false;
            paroi->SetProprieteEclairage(propriete, cote);
        }
    }
    for (int j = 0; j < puits.NombreFacesVitrees(); ++j) {
        CPlan* vitre = puits.GetFaceVitree(j);
        for (int cote = 0; cote < 2; ++cote) {
            // The 8 skips both sides of the four walls: side 1 of glazed face 2 is entry 8 + 4 + 1
            // = 13.
            CProprieteEclairage* propriete = EntreeOuNul(m_ProprietesOptiques, 8 + 2 * j + cote);
            if (eclairage && !propriete) return false;
            vitre->SetProprieteEclairage(propriete, cote);
        }
    }
    return true;
}

// Line n names the face side held at entry n of the matching work list, inner side before outer,
// so the lines must be added in the order PrendreTypes uses.
std::vector<std::string> TDefinitionPuitsDeLumiereCheminee::LignesTypes(const CGroupePuitsDeLumiere& puits,
                                                                        bool acoustique) const {
    const std::string prefixe = puits.GetNom() + " : ";
    std::vector<std::string> lignes;
    std::string libelle;
    for (int i = 0; i < puits.NombreParois(); ++i) {
        LibelleFaceInterieurePuitsCheminee(i, libelle);
        lignes.push_back(prefixe + libelle);
        LibelleFaceExterieurePuitsCheminee(i, libelle);
        lignes.push_back(prefixe + libelle);
    }
    // The acoustic case gives 8 wall lines and one for the top, 9 in all. In lighting the count
    // follows the glazed faces: five of them give 8 + 10 = 18 lines.
    const int vitrees = acoustique ? 1 : puits.NombreFacesVitrees();
    for (int j = 0; j < vitrees; ++j) {
        puits.LibelleFaceVitreeInterieure(j, libelle);
        lignes.push_back(prefixe + libelle);
        if (acoustique) break;   // the top's inner side alone
        puits.LibelleFaceVitreeExterieure(j, libelle);
        lignes.push_back(prefixe + libelle);
    }
    return lignes;
}

// Both tests must pass: a copy inside the building but off its support plane is dropped.
bool TDefinitionPuitsDeLumiereCheminee::CopieRetenue(const CGroupePuitsDeLumiere& copie) const {
    return copie.EstSurPlanSupport() && copie.EstDansBatiment();
}
