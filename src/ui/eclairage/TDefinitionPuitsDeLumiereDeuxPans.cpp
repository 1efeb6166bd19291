/*
 * Supplies the two-slope steps of the skylight dialog that TDialoguePuitsDeLumiere provides the
 * frame for. LireChamps moves the edits into members, which NouveauPuits and ValeursEgales then
 * use, so it has to succeed before them; AfficherValeurs fills the edits from a skylight. Walls,
 * slopes and glazing are not told apart: the material methods treat the faces as one run, where
 * entry i belongs to side i % 2 of face i / 2. PrendreTypes, TypesEgaux, AffecterTypes and
 * LignesTypes all depend on that numbering.
 */
#include "ui/eclairage/TDefinitionPuitsDeLumiereDeuxPans.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/Appli.h"
#include "core/KitControles.h"
#include "model/geometrie/CPlan.h"
#include "model/groupes/CGroupePuitsDeLumiereDeuxPans.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "ui/eclairage/DessinsPuitsDeLumiere.h"

TDefinitionPuitsDeLumiereDeuxPans::TDefinitionPuitsDeLumiereDeuxPans(CHoteEdition& hote, QWidget* proprietaire)
    : TDialoguePuitsDeLumiere(hote, proprietaire, NombreFacesPuitsDeuxPans()) {
    setObjectName(QStringLiteral("DefinitionPuitsDeLumiereDeuxPans"));
    setWindowTitle(QString::fromUtf8("Définition d'un puits de lumière à 2 pans"));
    SetHelpContext(kAideDefinitionPuitsDeLumiereDeuxPans);

    auto* geometrie = new QGridLayout(GroupBoxGeometrie);
    ChampsOuverture(geometrie);
    HauteurPans = Champ(geometrie, "LabelHauteurPans", "h pans :", "HauteurPans", true);
    GroupBoxSourceNaturelle = CreerGroupe(this, "GroupBoxSourceNaturelle", "Source naturelle");
    auto* sources = new QGridLayout(GroupBoxSourceNaturelle);
    NbX = Champ(sources, "LabelNbX", "nb sources x :", "NbX", false);
    NbY = Champ(sources, "LabelNbY", "nb sources y :", "NbY", false);

    // The gable with its heights, and the opening from above with its position.
    Image1->setPixmap(DessinDeuxPans(true));
    Image2->setPixmap(DessinDeuxPans(false));
    LabelGrapheHauteurBasePdL = CreerLabel(this, "LabelGrapheHauteurBasePdL", "hauteur");
    LabelGrapheHPans = CreerLabel(this, "LabelGrapheHPans", "h pans");
    LabelGrapheX = CreerLabel(this, "LabelGrapheX", "x");
    LabelGrapheY = CreerLabel(this, "LabelGrapheY", "y");
    LabelDefinitionPositionPlanLocal = CreerLabel(this, "LabelDefinitionPositionPlanLocal",
                                                  "Définition de la position sur le plan du local");
    LabelDefinitionPositionPlanLocal->setWordWrap(true);
    auto* dessins = new QWidget(this);
    auto* grille = new QGridLayout(dessins);
    grille->setContentsMargins(0, 0, 0, 0);
    grille->addWidget(LabelDefinitionPositionPlanLocal, 0, 0, 1, 2);
    grille->addWidget(Image1, 1, 0);
    grille->addWidget(Image2, 1, 1);
    // These two columns are created without a parent; grille takes ownership of them when
    // addLayout is called below.
    auto* hauteurs = new QVBoxLayout;
    hauteurs->addWidget(LabelGrapheHPans);
    hauteurs->addWidget(LabelGrapheHauteurBasePdL);
    auto* position = new QVBoxLayout;
    position->addWidget(LabelGrapheX);
    position->addWidget(LabelGrapheY);
    grille->addLayout(hauteurs, 2, 0);
    grille->addLayout(position, 2, 1);
    dessins->setFixedWidth(2 * kLargeurDessinPuits + 12);
    Disposer({GroupBoxSourceNaturelle}, dessins);
}

// Fills the members from the edits and stops at the first refusal, so later fields are not
// examined until the earlier ones are right.
bool TDefinitionPuitsDeLumiereDeuxPans::LireChamps() {
    if (!TDialogueArchitecture::LireChamps({{X, "MSG_ERR_307", &m_X},
                                            {Y, "MSG_ERR_308", &m_Y},
                                            {L, "MSG_ERR_309", &m_L},
                                            {H, "MSG_ERR_310", &m_H},
                                            {Hauteur, "MSG_ERR_560", &m_Hauteur},
                                            {HauteurPans, "MSG_ERR_560", &m_HauteurPans}}))
        return false;
    // The counts are parsed before any range is checked, because the checks below read the
    // members. A slope height of 0 is then refused with MSG_ERR_562, while 0 for x or y is
    // accepted.
    if (!LireEntier(NbX, m_NbX, "MSG_ERR_553") || !LireEntier(NbY, m_NbY, "MSG_ERR_554")) return false;
    // Unlike a chimney's band, the ridge must rise above the walls.
    return Verifier({m_L, m_H, m_Hauteur, m_HauteurPans, double(m_NbX), double(m_NbY)}, true, "MSG_ERR_562") &&
           Verifier({m_X, m_Y}, false, "MSG_ERR_563");
}

// Gives the new skylight its heights and source counts only; the opening in m_X, m_Y, m_L and m_H
// is not set here, and the materials come through AffecterTypes.
std::unique_ptr<CGroupePuitsDeLumiere> TDefinitionPuitsDeLumiereDeuxPans::NouveauPuits() const {
    auto puits = std::make_unique<CGroupePuitsDeLumiereDeuxPans>();
    puits->SetHauteurPuits(m_Hauteur);
    puits->SetHauteurPans(m_HauteurPans);
    puits->SetNbSourcesX(m_NbX);
    puits->SetNbSourcesY(m_NbY);
    return puits;
}

bool TDefinitionPuitsDeLumiereDeuxPans::ValeursEgales(const CGroupePuitsDeLumiere& puits) const {
    const auto* d = dynamic_cast<const CGroupePuitsDeLumiereDeuxPans*>(&puits);
    // A skylight of another kind always counts as different, so its heights and counts are never
    // read.
    if (!d) return false;
    if (!OuvertureEgale(*d, d->GetHauteurPuits(), d->GetHauteurPans(), m_HauteurPans)) return false;
    return d->GetNbSourcesX() == m_NbX && d->GetNbSourcesY() == m_NbY;
}

void TDefinitionPuitsDeLumiereDeuxPans::AfficherValeurs(const CGroupePuitsDeLumiere* puits) {
    AfficherOuverture(puits);
    const auto* d = dynamic_cast<const CGroupePuitsDeLumiereDeuxPans*>(puits);
    // Null and a skylight of another kind both take this path. Both heights are emptied, since
    // neither may be 0 here and no default would suit, while the counts start at 6.
    if (!d) {
        Hauteur->clear();
        HauteurPans->clear();
        for (QLineEdit* champ : {NbX, NbY}) champ->setText(QStringLiteral("6"));
        return;
    }
    Hauteur->setText(VersQ(FloatToStr(d->GetHauteurPuits())));
    HauteurPans->setText(VersQ(FloatToStr(d->GetHauteurPans())));
    NbX->setText(VersQ(IntToStr(d->GetNbSourcesX())));
    NbY->setText(VersQ(IntToStr(d->GetNbSourcesY())));
}

void TDefinitionPuitsDeLumiereDeuxPans::PrendreTypes(const CGroupePuitsDeLumiere& puits) {
    // Both lists are first filled with nulls at full length, so a null face leaves its two entries
    // null and the other faces keep their places. Entry 7, for example, is side 1 of face 3.
    m_ProprietesAcoustiques.assign(2 * kNbFacesPuitsDeuxPans, nullptr);
    m_ProprietesOptiques.assign(2 * kNbFacesPuitsDeuxPans, nullptr);
    for (int i = 0; i < 2 * kNbFacesPuitsDeuxPans; ++i) {
        if (const CPlan* face = puits.GetFace(i / 2)) {
            m_ProprietesAcoustiques[i] = face->GetProprieteAcoustique(i % 2);
            m_ProprietesOptiques[i] = face->GetProprieteEclairage(i % 2);
        }
    }
}

bool TDefinitionPuitsDeLumiereDeuxPans::TypesEgaux(const CGroupePuitsDeLumiere& puits) const {
    const CProjet* projet = Projet();
    const int domaine = projet ? projet->GetDomaine() : 0;
    // Outside the acoustic and lighting domains, or without a project, no material is compared and
    // the types count as equal.
    if (domaine != DOMAINE_ACOUSTIQUE && domaine != DOMAINE_ECLAIRAGE) return true;
    for (int i = 0; i < 2 * kNbFacesPuitsDeuxPans; ++i) {
        const CPlan* face = puits.GetFace(i / 2);
        if (!face) return false;
        // Only the list of the project's domain decides; a difference in the other list goes
        // unnoticed here, although AffecterTypes links both.
        const bool egal = domaine == DOMAINE_ACOUSTIQUE
                              ? face->GetProprieteAcoustique(i % 2) == EntreeOuNul(m_ProprietesAcoustiques, i)
                              : face->GetProprieteEclairage(i % 2) == EntreeOuNul(m_ProprietesOptiques, i);
        if (!egal) return false;
    }
    return true;
}

// Completeness is checked here because AffecterTypes links null entries without refusing them.
// Without a project there is no domain to check, so the answer is true.
bool TDefinitionPuitsDeLumiereDeuxPans::TypesAvantConstruction() const {
    const CProjet* projet = Projet();
    return !projet || TypesComplets(*projet);
}

// A null entry clears the type of its side, and an entry past the end of a list is taken as null.
// Only a null face gives false, and by then the faces before it have already been changed.
bool TDefinitionPuitsDeLumiereDeuxPans::AffecterTypes(CGroupePuitsDeLumiere& puits) const {
    for (int i = 0; i < 2 * kNbFacesPuitsDeuxPans; ++i) {
        CPlan* face = puits.GetFace(i / 2);
        if (!face) return false;
        face->SetProprieteAcoustique(EntreeOuNul(m_ProprietesAcoustiques, i), i % 2);
        face->SetProprieteEclairage(EntreeOuNul(m_ProprietesOptiques, i), i % 2);
    }
    return true;
}

// The domain flag is ignored, as both lists have the same length and order. Each face gives its
// inner line and then its outer one, so line n matches entry n of either list.
std::vector<std::string> TDefinitionPuitsDeLumiereDeuxPans::LignesTypes(const CGroupePuitsDeLumiere& puits,
                                                                        bool) const {
    const std::string prefixe = puits.GetNom() + " : ";
    std::vector<std::string> lignes;
    std::string libelle;
    for (int f = 0; f < kNbFacesPuitsDeuxPans; ++f) {
        LibelleFaceInterieurePuitsDeuxPans(f, libelle);
        lignes.push_back(prefixe + libelle);
        LibelleFaceExterieurePuitsDeuxPans(f, libelle);
        lignes.push_back(prefixe + libelle);
    }
    return lignes;
}

// Unlike the chimney dialog, this one does not ask whether the copy lies on its support plane.
bool TDefinitionPuitsDeLumiereDeuxPans::CopieRetenue(const CGroupePuitsDeLumiere& copie) const {
    return copie.EstDansBatiment();
}
