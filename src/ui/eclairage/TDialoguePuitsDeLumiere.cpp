/*
 * Drives the editing of a skylight that enters the project before the dialog is confirmed.
 * Appliquer is the hub: it reads the fields, leaves an unchanged skylight alone, and otherwise has
 * Construire build a new one that is added at first and replaces the old one afterwards. The
 * plane-type button applies provisionally, OK applies definitively. m_Indice (negative while
 * nothing is in the project) and m_GroupeInitial (null for a new skylight) tell Appliquer and
 * AnnulerModifications which case they are in, so FormShow has to set both before any handler
 * runs.
 */
#include "ui/eclairage/TDialoguePuitsDeLumiere.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/KitControles.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/groupes/CGroupePuitsDeLumiere.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "ui/commun/ModeVue.h"

// Cloner returns the base type, so the clone is cast before its ownership changes hands. If the
// cast fails, `copie` still owns the clone and destroys it, and the caller gets null; releasing
// before the test would leak it.
std::unique_ptr<CGroupePuitsDeLumiere> CopiePuits(const CGroupePuitsDeLumiere& puits) {
    std::unique_ptr<CEntiteGraphique> copie = puits.Cloner();
    auto* brut = dynamic_cast<CGroupePuitsDeLumiere*>(copie.get());
    if (!brut) return nullptr;
    copie.release();
    return std::unique_ptr<CGroupePuitsDeLumiere>(brut);
}

TDialoguePuitsDeLumiere::TDialoguePuitsDeLumiere(CHoteEdition& hote, QWidget* proprietaire, int nbFaces)
    : TDialoguePlacement(hote, proprietaire), m_NbFaces(nbFaces) {
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    m_ProprietesAcoustiques.assign(2 * nbFaces, nullptr);
    m_ProprietesOptiques.assign(2 * nbFaces, nullptr);

    GroupBoxGeometrie = CreerGroupe(this, "GroupBoxGeometrie", "Géométrie");
    Image1 = Nommer(new QLabel(this), "Image1");
    Image2 = Nommer(new QLabel(this), "Image2");
    // The extent's bounds, named after themselves until FormShow writes them.
    LabelXMINI = CreerLabel(this, "LabelXMINI", "LabelXMINI");
    LabelYMINI = CreerLabel(this, "LabelYMINI", "LabelYMINI");
    LabelXMAXI = CreerLabel(this, "LabelXMAXI", "LabelXMAXI");
    LabelYMAXI = CreerLabel(this, "LabelYMAXI", "LabelYMAXI");
    ButtonTypeDePlan = CreerBouton(this, "ButtonTypeDePlan", "Type de plans");
    ButtonReseauPDL = CreerBouton(this, "ButtonReseauPDL", "Réseau PdL");
    const SBarreBoutons barre =
        CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler}, {.ok = [this] { ButtonOKClick(); }});
    ButtonOK = barre.OK;
    ButtonOK->setDefault(true);
    ButtonAnnuler = barre.Annuler;
    m_Boutons = barre.Ligne;
    connect(ButtonTypeDePlan, &QPushButton::clicked, this, [this] { ButtonTypeDePlanClick(); });
    connect(ButtonReseauPDL, &QPushButton::clicked, this, [this] { ButtonReseauPDLClick(); });
}

TDialoguePuitsDeLumiere::~TDialoguePuitsDeLumiere() = default;

QLineEdit* TDialoguePuitsDeLumiere::Champ(QGridLayout* grille, const char* nomLabel, const char* texte,
                                          const char* nom, bool reel, QLabel** sonLabel) {
    QLabel* label = CreerLabel(this, nomLabel, texte);
    if (sonLabel) *sonLabel = label;
    QLineEdit* champ = CreerEdit(this, nom);
    champ->setMaximumWidth(90);
    label->setBuddy(champ);
    if (reel) SaisieReelle(champ);
    // An empty QGridLayout already reports one row, so the first field lands on row 1, the second
    // on row 2, and so on. Each call adds a row, which makes the order of the calls the order on
    // screen.
    const int ligne = grille->rowCount();
    grille->addWidget(label, ligne, 0);
    grille->addWidget(champ, ligne, 1);
    return champ;
}

void TDialoguePuitsDeLumiere::Disposer(const std::vector<QWidget*>& boitesSources, QWidget* dessins) {
    // The room plane's extent under the geometry: x from XMINI to XMAXI, y from YMINI to YMAXI.
    auto* etendue = new QGridLayout;
    etendue->addWidget(new QLabel(QStringLiteral("x :"), this), 0, 0);
    etendue->addWidget(LabelXMINI, 0, 1);
    etendue->addWidget(new QLabel(QStringLiteral("..."), this), 0, 2);
    etendue->addWidget(LabelXMAXI, 0, 3);
    etendue->addWidget(new QLabel(QStringLiteral("y :"), this), 1, 0);
    etendue->addWidget(LabelYMINI, 1, 1);
    etendue->addWidget(new QLabel(QStringLiteral("..."), this), 1, 2);
    etendue->addWidget(LabelYMAXI, 1, 3);
    // Column 4 holds no widget and takes the spare width, which keeps the bounds packed to the
    // left.
    etendue->setColumnStretch(4, 1);
    auto* gauche = new QVBoxLayout;
    gauche->addWidget(GroupBoxGeometrie);
    gauche->addLayout(etendue);
    for (QWidget* boite : boitesSources) gauche->addWidget(boite);
    gauche->addStretch();
    auto* haut = new QHBoxLayout;
    haut->addLayout(gauche);
    haut->addWidget(dessins, 0, Qt::AlignTop);
    // The row already holds OK and Annuler from the constructor; inserting at 0 and then 1 puts
    // these two at its start, in this order.
    m_Boutons->insertWidget(0, ButtonTypeDePlan);
    m_Boutons->insertWidget(1, ButtonReseauPDL);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(haut);
    principal->addLayout(m_Boutons);
    // The window keeps the size its contents ask for: the user cannot resize it, and it follows
    // when a label or box changes size.
    principal->setSizeConstraint(QLayout::SetFixedSize);
}

// Looks the skylight up by index at each call. A pointer must not be kept across an apply, since
// Appliquer may put another object at that index. A group of another kind gives null, like a
// missing project or a negative index.
CGroupePuitsDeLumiere* TDialoguePuitsDeLumiere::PuitsEdite() const {
    const CProjet* projet = Projet();
    return projet && m_Indice >= 0 ? dynamic_cast<CGroupePuitsDeLumiere*>(projet->GetGroupe(m_Indice)) : nullptr;
}

void TDialoguePuitsDeLumiere::ChampsOuverture(QGridLayout* grille) {
    X = Champ(grille, "LabelX", "x :", "X", true);
    Y = Champ(grille, "LabelY", "y :", "Y", true);
    L = Champ(grille, "LabelLOuverture", "l :", "L", true);
    H = Champ(grille, "LabelHOuverture", "h :", "H", true);
    Hauteur = Champ(grille, "LabelHauteurPuits", "hauteur :", "Hauteur", true);
}

// Without a skylight the 0 passed as value is only a filler: the lambda tests `puits` again and
// writes an empty text. The shaft's Hauteur field is not filled here.
void TDialoguePuitsDeLumiere::AfficherOuverture(const CGroupePuitsDeLumiere* puits) {
    const auto afficher = [puits](QLineEdit* champ, double valeur) {
        champ->setText(puits ? VersQ(FloatToStr(valeur)) : QString());
    };
    afficher(X, puits ? puits->GetX() : 0);
    afficher(Y, puits ? puits->GetY() : 0);
    afficher(L, puits ? puits->GetLongueur() : 0);
    afficher(H, puits ? puits->GetHauteur() : 0);
}

bool TDialoguePuitsDeLumiere::OuvertureEgale(const CGroupePuitsDeLumiere& puits, double hauteur, double autre,
                                             double autreLue) const {
    const std::pair<double, double> reels[] = {{puits.GetX(), m_X},        {puits.GetY(), m_Y},
                                               {puits.GetLongueur(), m_L}, {puits.GetHauteur(), m_H},
                                               {hauteur, m_Hauteur},       {autre, autreLue}};
    // Values that went through the text of a field can come back with slightly different last
    // digits. An exact comparison would take an untouched skylight for a changed one and have
    // Appliquer replace it.
    for (const auto& [a, b] : reels)
        if (!EgaliteReels(a, b, 1e-5)) return false;
    return true;
}

// Stops at the first bad value, so one call shows at most one message. With `strict`, 0 is
// refused; without it 0 passes and -1 is refused. A NaN fails both comparisons and is refused too.
bool TDialoguePuitsDeLumiere::Verifier(std::initializer_list<double> valeurs, bool strict, const char* cle) {
    for (double v : valeurs) {
        if (strict ? v > 0 : v >= 0) continue;
        Erreur(cle);
        return false;
    }
    return true;
}

void TDialoguePuitsDeLumiere::FormShow() {
    ViderSelection();
    m_Accepte = false;
    ButtonOK->setEnabled(!m_Hote.ResultatsEnMemoire());
    CGroupePuitsDeLumiere* puits = PuitsEdite();
    AfficherValeurs(puits);
    // Null also covers an index whose group is of another kind. With the index put back to -1, the
    // first apply adds a skylight, and Annuler before that has nothing to undo.
    if (!puits) {
        // Nothing exists until the first apply; OK waits for the plane types.
        m_Indice = -1;
        ButtonOK->setEnabled(false);
        m_GroupeInitial.reset();
        // The plane-type button may have resized either list. The acoustic one is emptied at its
        // present size, while the optical one returns to two entries per face.
        m_ProprietesAcoustiques.assign(m_ProprietesAcoustiques.size(), nullptr);
        m_ProprietesOptiques.assign(2 * m_NbFaces, nullptr);
    } else {
        m_GroupeInitial = CopiePuits(*puits);
        CPoint3D origine;
        puits->GetOrigineRepere(origine);
        CPoint3D dx, dy;
        puits->GetDirectionX(dx.x, dx.y, dx.z);
        puits->GetDirectionY(dy.x, dy.y, dy.z);
        PrendreRepere(puits->GetPlanDuLocal(), origine, dx, dy, true);
        PrendreTypes(*puits);
    }
    AfficherEtendue(LabelXMINI, LabelYMINI, LabelXMAXI, LabelYMAXI);
}

void TDialoguePuitsDeLumiere::FormClose() {
    TDialoguePlacement::FormClose();
    if (m_Indice >= 0) m_Hote.RafraichirVues();
}

// Sets the plane, the opening and the local frame first, then builds the geometry, and only then
// runs the checks on the result. Nothing here touches the project, so a refusal leaves it as it
// was.
std::unique_ptr<CGroupePuitsDeLumiere> TDialoguePuitsDeLumiere::Construire() const {
    // A face of a volume is no room plane: the opening cannot stand on it.
    auto* plan = dynamic_cast<CPlanDuLocal*>(PlanSupport);
    if (!plan) {
        Erreur("MSG_ERR_514");
        return nullptr;
    }
    std::unique_ptr<CGroupePuitsDeLumiere> puits = NouveauPuits();
    puits->SetPlanDuLocal(plan);
    puits->SetX(m_X);
    puits->SetY(m_Y);
    puits->SetLongueur(m_L);
    puits->SetHauteur(m_H);
    puits->SetDirectionX(DirectionX[0], DirectionX[1], DirectionX[2]);
    puits->SetDirectionY(DirectionY[0], DirectionY[1], DirectionY[2]);
    puits->SetOrigineRepere(Origine);
    puits->ConstruireGeometrie();
    // The tests run in this order and the first failure decides the message: an opening both off
    // its plane and outside the building gives MSG_ERR_514 only.
    const char* refus = !puits->EstSurPlanSupport() ? "MSG_ERR_514"
                        : !puits->EstDansBatiment() ? "MSG_ERR_515"
                        : !puits->EstCalculable()   ? "MSG_ERR_516"
                                                    : nullptr;
    if (refus) {
        Erreur(refus);
        return nullptr;
    }
    return puits;
}

// Every refusal before the add or the replacement returns with the edited skylight untouched. The
// callers go on only with 1, so -1 and 2 both keep the dialog open.
int TDialoguePuitsDeLumiere::Appliquer(bool definitif) {
    if (m_Hote.ResultatsEnMemoire()) return 1;
    CProjet* projet = Projet();
    if (!projet || !LireChamps()) return -1;
    if (definitif && !TypesAvantConstruction()) {
        Erreur("MSG_ERR_559");
        return -1;
    }
    CGroupePuitsDeLumiere* existant = PuitsEdite();
    // A provisional apply does not link the types, so types chosen after it differ from those on
    // the faces. At OK that difference alone leads to a replacement, even when no field has
    // changed.
    if (existant && ValeursEgales(*existant) && TypesEgaux(*existant)) {
        // Copies are added by OK alone: the plane-type button's apply would stack them twice.
        if (definitif && Reseau.Demande) CreerReseau(*existant);
        return 1;
    }

    std::unique_ptr<CGroupePuitsDeLumiere> puits = Construire();
    if (!puits) return -1;
    if (definitif && !AffecterTypes(*puits)) {
        Erreur("MSG_ERR_559");
        return -1;
    }
    // Ownership moves to the project below, which empties `puits`; this pointer is how the
    // skylight is still reached afterwards.
    CGroupePuitsDeLumiere* place = puits.get();
    if (!existant) {
        if (definitif && Reseau.Demande) CreerReseau(*place);
        if (projet->AjouterGroupe(std::move(puits)) != 1) return -1;
        place->Selectionner(-1);
        m_Hote.SetModeVues(MODE_NORMAL);
        m_Hote.RafraichirVues();
        // From now on the dialog edits the skylight it added.
        int indice = -1;
        projet->ChercherEntite(place->GetCodeType(), place->GetNumeroEntite(), &indice);
        m_Indice = indice;
        return 1;
    }
    // Asked only for a skylight that existed when the dialog opened. One added by this dialog has
    // no initial copy and is replaced without a question.
    if (definitif && m_GroupeInitial &&
        Message(Texte("MSG_QUES_052"), Texte("MSG_AVERTISSEMENT"), TypeMessage::Question, MB_YESNO) != IDYES)
        return 2;
    if (projet->RemplacerGroupe(m_Indice, std::move(puits)) != 1) return -1;
    place->Selectionner(-1);
    if (definitif && Reseau.Demande) CreerReseau(*place);
    // After a definitive apply, ButtonOKClick refreshes the views once it has cleared the
    // selection.
    if (!definitif) m_Hote.RafraichirVues();
    return 1;
}

// The lines to choose from come from the skylight's own faces, so a provisional apply has to put
// it in the project first.
void TDialoguePuitsDeLumiere::ButtonTypeDePlanClick() {
    // While results are loaded nothing is built, so there is no skylight to type.
    if (m_Hote.ResultatsEnMemoire()) return;
    if (Appliquer(false) != 1) {
        SetModalResult(mrNone);
        return;
    }
    CGroupePuitsDeLumiere* puits = PuitsEdite();
    const CProjet* projet = Projet();
    if (!puits || !projet) return;
    // Only the current domain's list is resized. Entries that remain keep their type at the same
    // index, and added ones start null.
    const bool acoustique = projet->GetDomaine() == DOMAINE_ACOUSTIQUE;
    const std::vector<std::string> lignes = LignesTypes(*puits, acoustique);
    // One entry per line: the entries of faces not shown (a band removed) are dropped.
    if (acoustique) m_ProprietesAcoustiques.resize(lignes.size(), nullptr);
    else m_ProprietesOptiques.resize(lignes.size(), nullptr);
    ChoixTypesDePlans(lignes, ButtonOK);
    // The chooser highlights the sides it lists.
    if ((puits = PuitsEdite())) {
        // Two sides per face: 5 faces clear indices 0 to 9.
        for (int i = 0; i < 2 * puits->NombreFaces(); ++i) puits->Deselectionner(i);
        m_Hote.RafraichirVues();
    }
}

void TDialoguePuitsDeLumiere::ButtonReseauPDLClick() { DemanderGrille(Reseau); }

// Accepting drops the initial copy, as there is nothing left to go back to, and clears the
// selection that Appliquer set on the skylight.
void TDialoguePuitsDeLumiere::ButtonOKClick() {
    if (Appliquer(true) != 1) {
        SetModalResult(mrNone);
        return;
    }
    m_Accepte = true;
    m_GroupeInitial.reset();
    if (CGroupePuitsDeLumiere* puits = PuitsEdite()) puits->Deselectionner(-1);
    m_Hote.RafraichirVues();
}

bool TDialoguePuitsDeLumiere::AnnulerModifications() {
    CProjet* projet = Projet();
    if (m_Hote.ResultatsEnMemoire()) {
        if (CGroupePuitsDeLumiere* puits = PuitsEdite()) puits->Deselectionner(-1);
        return true;
    }
    // No skylight was put in the project, so the dialog closes without a question.
    if (m_Indice < 0 || !projet) return true;
    if (Message(Texte("MSG_QUES_053"), Texte("MSG_AVERTISSEMENT"), TypeMessage::Question, MB_YESNO) != IDYES)
        return false;
    if (m_GroupeInitial) {
        // The move on the next line leaves m_GroupeInitial null, so the pointer is taken
        // beforehand to clear the selection on the restored skylight.
        CGroupePuitsDeLumiere* initial = m_GroupeInitial.get();
        if (projet->RemplacerGroupe(m_Indice, std::move(m_GroupeInitial)) == 1) initial->Deselectionner(-1);
    } else {
        // An index without an initial copy means that this dialog added the skylight, so undoing
        // is removing it.
        projet->SupprimerGroupe(m_Indice);
    }
    m_Hote.RafraichirVues();
    return true;
}

void TDialoguePuitsDeLumiere::CreerReseau(const CGroupePuitsDeLumiere& puits) {
    CProjet* projet = Projet();
    if (!projet) return;
    // Each copy is cloned from the source, moved, and only then tested, because whether it fits
    // depends on its final place. A rejected copy is destroyed with its unique_ptr and never
    // reaches the project.
    const bool perdue = PlacerCopies(Reseau, [&](double dx, double dy) {
        std::unique_ptr<CGroupePuitsDeLumiere> copie = CopiePuits(puits);
        if (!copie) return true;
        copie->Translater2D(dx, dy);
        if (!CopieRetenue(*copie)) return false;
        projet->AjouterGroupe(std::move(copie));
        return true;
    });
    if (perdue) Erreur("MSG_ERR_564");
}
