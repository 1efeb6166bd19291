/*
 * Builds a room from typed dimensions, has plane types chosen for it and puts it in the project.
 * "Type de plans" first calls Valider without types, so that the project holds a building whose
 * planes can be counted and named, then sizes the work lists and opens the type window. OK calls
 * Valider again with types, and Construire links them before the new building replaces the
 * previous one. The order of the work lists, the window's lines and the plane indices must agree,
 * because entries are matched by position alone.
 */
#include "ui/architecture/TDialogueBatiment.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/CLangue.h"
#include "core/KitControles.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/projet/CProjet.h"
#include "results/CHoteEdition.h"
#include "ui/commun/ListePlansProprietes.h"

TDialogueBatiment::TDialogueBatiment(CHoteEdition& hote, QWidget* proprietaire, const char* nom, const char* titre,
                                     int aide, const QPixmap& image)
    : TDialogueArchitecture(hote, proprietaire), m_Aide(aide) {
    setObjectName(QString::fromUtf8(nom));
    setWindowTitle(QString::fromUtf8(titre));
    SetHelpContext(aide);

    Image1 = Nommer(new QLabel(this), "Image1");
    Image1->setPixmap(image);
    // Annuler closes the window, which asks before it removes a building it built.
    const SBarreBoutons barre =
        CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler}, {.ok = [this] { ButtonOKClick(); }});
    ButtonOK = barre.OK;
    ButtonOK->setDefault(true);
    ButtonAnnuler = barre.Annuler;
    ButtonTypeDePlan = CreerBouton(this, "ButtonTypeDePlan", "Type de plans");

    m_Champs = new QGridLayout;
    auto* haut = new QHBoxLayout;
    haut->addWidget(Image1);
    haut->addLayout(m_Champs);
    // Position 0 puts the type button ahead of the buttons already in the bar.
    barre.Ligne->insertWidget(0, ButtonTypeDePlan);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(haut);
    principal->addStretch();
    principal->addLayout(barre.Ligne);

    connect(ButtonTypeDePlan, &QPushButton::clicked, this, [this] { ButtonTypeDePlanClick(); });
}

TDialogueBatiment::~TDialogueBatiment() = default;

QLineEdit* TDialogueBatiment::AjouterChamp(QLabel*& label, const char* nomLabel, const char* texteLabel,
                                           const char* nom, const char* valeur, bool reel) {
    label = CreerLabel(this, nomLabel, texteLabel);
    QLineEdit* saisie = CreerEdit(this, nom);
    saisie->setText(QString::fromUtf8(valeur));
    label->setBuddy(saisie);
    if (reel) SaisieReelle(saisie);
    // The number of edits registered so far gives the row: the first field goes in row 0, the
    // third in row 2. The row must be read before the new edit is pushed.
    const int ligne = static_cast<int>(m_Saisies.size());
    m_Champs->addWidget(label, ligne, 0);
    m_Champs->addWidget(saisie, ligne, 1);
    // FormShow clears what this list holds, so an edit created without AjouterChamp keeps its text
    // from one show to the next.
    m_Saisies.push_back(saisie);
    return saisie;
}

void TDialogueBatiment::DimensionnerListes(int m) {
    m_ProprietesAcoustiques.resize(static_cast<size_t>(m), nullptr);
    const CProjet* projet = Projet();
    const TypeEclairage eclairage = projet ? projet->GetTypeEclairage() : ECLAIRAGE_AUCUN;
    // For 6 room planes, artificial lighting gives 6 entries and natural lighting 12, one per
    // face; any other kind, or no project, gives 0.
    const int optiques = eclairage == ECLAIRAGE_ARTIFICIEL ? m : eclairage == ECLAIRAGE_NATUREL ? 2 * m : 0;
    m_ProprietesOptiques.resize(static_cast<size_t>(optiques), nullptr);
}

std::vector<std::string> TDialogueBatiment::NomsDesPlans(const CProjet& projet) {
    std::vector<std::string> noms;
    if (const CBatiment* batiment = projet.GetBatiment())
        for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i)
            if (const CPlanDuLocal* plan = batiment->GetPlanDuLocal(i)) noms.push_back(plan->GetNom());
    if (projet.GetDomaine() != DOMAINE_ECLAIRAGE || projet.GetTypeEclairage() != ECLAIRAGE_NATUREL) return noms;
    std::vector<std::string> lignes;
    for (const char* cle : {"LIB_Interieur", "LIB_Exterieur"})
        for (const std::string& nom : noms) lignes.push_back(TexteLignePlan(nom, Texte(cle)));
    return lignes;
}

int TDialogueBatiment::VerifierTypes(const CProjet& projet, size_t m, const SClesTypes& cles) const {
    if (projet.GetDomaine() == DOMAINE_ACOUSTIQUE && m_ProprietesAcoustiques.size() != m) {
        Erreur(cles.TailleAcoustique);
        return -1;
    }
    // With 6 planes, natural lighting requires 12 entries and every other lighting kind 6.
    if (projet.GetDomaine() == DOMAINE_ECLAIRAGE &&
        m_ProprietesOptiques.size() != (projet.GetTypeEclairage() == ECLAIRAGE_NATUREL ? 2 * m : m)) {
        Erreur(cles.TailleOptique);
        return -1;
    }
    // Completeness is tested after the sizes because TypesComplets accepts an empty list.
    if (!TypesComplets(projet)) {
        Erreur(cles.Incomplet);
        return -1;
    }
    return 1;
}

void TDialogueBatiment::FormShow() {
    SetHelpContext(m_Aide);
    ButtonOK->setEnabled(false);
    m_Accepte = false;
    for (QLineEdit* saisie : m_Saisies) saisie->clear();
    // The entries are emptied but the lists keep their sizes; DimensionnerListes adjusts them when
    // types are next chosen.
    std::fill(m_ProprietesAcoustiques.begin(), m_ProprietesAcoustiques.end(), nullptr);
    std::fill(m_ProprietesOptiques.begin(), m_ProprietesOptiques.end(), nullptr);
}

int TDialogueBatiment::Construire(std::unique_ptr<CBatiment> batiment, bool avecTypes) {
    CProjet* projet = Projet();
    // Returning here destroys the rejected building with its unique_ptr, and the project keeps the
    // one it had.
    if (!projet || !batiment->GetPlanDuLocal(0)) return -1;
    // The types are linked while this method still owns the building; the next step moves it into
    // the project.
    if (avecTypes) LierTypesAuBatiment(*batiment, *projet);
    RemplacerBatiment(*projet, std::move(batiment));
    return 1;
}

void TDialogueBatiment::ButtonOKClick() {
    if (Valider(true) == 1) {
        m_Accepte = true;
        return;
    }
    // Clearing the modal result keeps the window open, so the user can correct the field or choose
    // the missing types.
    SetModalResult(mrNone);
}

void TDialogueBatiment::ButtonTypeDePlanClick() {
    if (Valider(false) != 1) return;
    const CProjet* projet = Projet();
    if (!projet || !projet->GetBatiment()) return;
    // The count comes from the building Valider has just stored, not from an earlier shape. Types
    // already chosen for the leading planes survive when the count changes.
    DimensionnerListes(projet->GetBatiment()->GetNbPlansDuLocal());
    ChoixTypesDePlans(LignesPlans(*projet), ButtonOK);
}

void TDialogueBatiment::LierTypesAuBatiment(CBatiment& batiment, const CProjet& projet) const {
    const int m = batiment.GetNbPlansDuLocal();
    for (int i = 0; i < m; ++i) {
        CPlanDuLocal* plan = batiment.GetPlanDuLocal(i);
        if (!plan) continue;
        // An index past the end of the list gives null, so a plane without an entry has its
        // property cleared instead of reading outside the vector.
        const auto entree = [](const auto& liste, int j) { return j < static_cast<int>(liste.size()) ? liste[j] : nullptr; };
        if (projet.GetDomaine() == DOMAINE_ACOUSTIQUE) {
            plan->SetProprieteAcoustique(entree(m_ProprietesAcoustiques, i), 0);
        } else if (projet.GetDomaine() == DOMAINE_ECLAIRAGE) {
            plan->SetProprieteEclairage(entree(m_ProprietesOptiques, i), 0);
            // The second half of the list goes to face 1: with m = 6, plane 2 takes entry 2 on
            // face 0 and entry 8 on face 1.
            if (projet.GetTypeEclairage() == ECLAIRAGE_NATUREL)
                plan->SetProprieteEclairage(entree(m_ProprietesOptiques, i + m), 1);
        }
    }
}

void TDialogueBatiment::RemplacerBatiment(CProjet& projet, std::unique_ptr<CBatiment> batiment) {
    // The project must hold the new building before the views are set up again, since they are
    // then redrawn from it.
    projet.SetBatiment(std::move(batiment));
    m_Hote.InitialiserVues();
    m_Hote.RafraichirVuesZoomTout();
}

bool TDialogueBatiment::AbandonnerBatiment() {
    CProjet* projet = Projet();
    // With no building there is nothing to lose, so the window closes without a question.
    if (!projet || !projet->GetBatiment()) return true;
    if (!Question("MSG_QUES_004")) return false;
    projet->SetBatiment(nullptr);
    m_Hote.RafraichirVues();
    return true;
}
