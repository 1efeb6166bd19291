/*
 * Writes the lighting levels of a whole project as one tab-separated text, shows it in a read-only
 * box and offers it for copying, printing and saving. CLignesTableauEclairage walks the project in
 * a fixed order and asks a small value object for each level, so the same walk serves artificial
 * light and the three natural displays. FormShow builds the first table and a click on the radio
 * group builds another. Both pass through Construire, which replaces the text and then searches it
 * again. The copy, print and save buttons work on the text box, not on the project.
 */
#include "results/eclairage/TResultatTableauEclairage.h"

#include <QFont>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <vector>

#include "core/AppliFenetres.h"
#include "core/CDocRtf.h"
#include "core/CLangue.h"
#include "core/KitControles.h"
#include "model/eclairage/CCelluleEclairage.h"
#include "model/eclairage/CNiveauxEclairage.h"
#include "model/eclairage/CPlanSurfaceRectangulaireFenetre.h"
#include "model/eclairage/CProprieteEclairage.h"
#include "model/geometrie/CBatiment.h"
#include "model/geometrie/CPlanDuLocal.h"
#include "model/geometrie/CPlanEcran.h"
#include "model/geometrie/CPlanSurface.h"
#include "model/groupes/CGroupeProfile.h"
#include "model/groupes/CGroupePuitsDeLumiere.h"
#include "model/groupes/CGroupeVolume.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "results/TableauTexte.h"

namespace {

// The lines of one table, built before the box takes them in one go.
class CLignesTableauEclairage {
public:
    // `valeurCellule(cellule, x, y)` for a work plane, `valeurFace(plan, face, x, y)` for a face.
    template <class Valeur>
    void Construire(const CProjet& projet, const Valeur& valeur);

    // Each line gets its own line break, the last one included, so empty entries in m_Lignes
    // become blank lines between the grids.
    std::string Contenu() const {
        std::string texte;
        for (const std::string& ligne : m_Lignes) texte += ligne + "\n";
        return texte;
    }

private:
    // The heading is the translated label, the number, a tab and the entity's name; blanc puts one
    // more space before the name. Callers pass an index plus 1, so numbering starts at 1.
    void Entete(const char* cle, int numero, const CEntite& entite, bool blanc) {
        m_Lignes.push_back(Texte(cle) + std::to_string(numero) + (blanc ? "\t " : "\t") + entite.GetNom());
    }
    // NY lines from the far edge (y = NY - 1) down, each value followed by two tabs, then an
    // empty line.
    template <class ValeurXY>
    void Grille(int nx, int ny, const std::string& prefixe, const ValeurXY& valeur) {
        // With ny = 3 the lines are y = 2, 1, 0. With ny = 0 the loop is skipped and the closing
        // empty line alone is written, so a surface without cells still keeps its gap from the
        // next heading.
        for (int y = ny - 1; y >= 0; --y) {
            std::string ligne = prefixe;
            // Levels are written in fixed notation with one decimal, so 312.46 appears as 312.5.
            // The prefix comes once at the start of the line, not before each value.
            for (int x = 0; x < nx; ++x) ligne += FloatToStrF(valeur(x, y), ffFixed, 6, 1) + "\t\t";
            m_Lignes.push_back(ligne);
        }
        m_Lignes.emplace_back();
    }
    // The grid of face `face` of the plane, sized by the optical property of that face; a face
    // without one has no cells.
    template <class Valeur>
    void Face(const CPlan& plan, int face, const std::string& prefixe, const Valeur& valeur) {
        const CProprieteEclairage* propriete = plan.GetProprieteEclairage(face);
        // A negative count is treated as 0, as is an absent property, so the loops in Grille do
        // not depend on the property being filled in.
        const int nx = propriete ? std::max(propriete->GetNX(), 0) : 0;
        const int ny = propriete ? std::max(propriete->GetNY(), 0) : 0;
        Grille(nx, ny, prefixe, [&](int x, int y) { return valeur.Face(plan, face, x, y); });
    }

    std::vector<std::string> m_Lignes;
};

// Appends to m_Lignes and does not clear it, so one object serves for one table. The order is work
// planes, room planes, groups, screens, included surfaces and windows. The value type needs a
// Cellule and a Face method; as a template parameter it is resolved at compile time, without a
// virtual call per cell.
template <class Valeur>
void CLignesTableauEclairage::Construire(const CProjet& projet, const Valeur& valeur) {
    const std::string deuxBlancs = "  ";
    m_Lignes.push_back(Texte("LIB_TitreDuProjetEclairage", projet.GetTitre()));
    m_Lignes.push_back(Texte("LIB_SousTitreDuProjetEclairage", projet.GetSousTitre()));
    m_Lignes.emplace_back();

    for (int i = 0; i < projet.GetNbCellulesEclairage(); ++i) {
        const CCelluleEclairage* cellule = projet.GetCelluleEclairage(i);
        Entete("LIB_NoPlanDeTravail", i + 1, *cellule, false);
        // The unsigned sizes are capped at INT_MAX before the conversion, since a negative result
        // would make the grid look empty.
        const int nx = static_cast<int>(std::min<std::uint32_t>(cellule->GetNbX(), INT_MAX));
        const int ny = static_cast<int>(std::min<std::uint32_t>(cellule->GetNbY(), INT_MAX));
        Grille(nx, ny, {}, [&](int x, int y) { return valeur.Cellule(*cellule, x, y); });
    }

    if (const CBatiment* batiment = projet.GetBatiment()) {
        for (int i = 0; i < batiment->GetNbPlansDuLocal(); ++i) {
            const CPlanDuLocal* plan = batiment->GetPlanDuLocal(i);
            Entete("LIB_NoPlanDuLocal", i + 1, *plan, false);
            // Room planes are listed by face 0 alone, with no indent, unlike the parts of groups
            // below.
            Face(*plan, 0, {}, valeur);
        }
    }

    // Groups are numbered by their place among all groups, whatever their kind.
    for (int i = 0; i < projet.GetNbGroupes(); ++i) {
        // The kind is found by trying each cast in turn. A group of another kind, or one that is
        // skipped, writes nothing but still uses up its number: if the second of three groups is
        // left out, the headings read 1 and 3.
        const CGroupe* groupe = projet.GetGroupe(i);
        if (const auto* volume = dynamic_cast<const CGroupeVolume*>(groupe)) {
            // A volume must be both calculable and interior, whereas profiles and light wells
            // below are tested for calculability alone.
            if (!volume->EstCalculable() || !volume->EstInterieur()) continue;
            Entete("LIB_NoVolume", i + 1, *volume, false);
            for (int f = 0; f < volume->NombreEntites(); ++f) {
                std::string libelle;
                LibelleFaceVolume(f, libelle);
                // The label is written before the face is looked up, so a missing face leaves its
                // label without a grid and the following faces keep their places.
                m_Lignes.push_back(deuxBlancs + libelle);
                if (const CPlan* face = volume->Face(f)) Face(*face, 0, deuxBlancs, valeur);
            }
        } else if (const auto* profile = dynamic_cast<const CGroupeProfile*>(groupe)) {
            if (!profile->EstCalculable()) continue;
            Entete("LIB_NoProfile", i + 1, *profile, false);
            for (int f = 0; f < profile->NombreEntites(); ++f) {
                // Facets have no label of their own and are numbered from 1 within their profile.
                m_Lignes.push_back(Texte("LIB_NoPlan") + std::to_string(f + 1));
                if (const CPlan* facette = profile->Facette(f)) Face(*facette, 0, deuxBlancs, valeur);
            }
        } else if (const auto* puits = dynamic_cast<const CGroupePuitsDeLumiere*>(groupe)) {
            if (!puits->EstCalculable()) continue;
            Entete("LIB_NoPuitsDeLumiere", i + 1, *puits, false);
            // A wall is one plane with levels on each side: the side index chooses the label,
            // interior for 0 and exterior otherwise, and is also the face passed on for the grid.
            // With 4 walls of 2 sides, 8 labelled blocks are written, both sides of a wall
            // together.
            for (int k = 0; k < puits->NombreParois(); ++k) {
                for (int cote = 0; cote < puits->NombreCotesParoi(); ++cote) {
                    std::string libelle;
                    if (cote == 0) puits->LibelleFaceInterieure(k, libelle);
                    else puits->LibelleFaceExterieure(k, libelle);
                    m_Lignes.push_back(libelle);
                    if (const CPlan* paroi = puits->GetFace(k)) Face(*paroi, cote, deuxBlancs, valeur);
                }
            }
            // Glazed faces follow the walls and are listed by face 0 alone.
            for (int j = 0; j < puits->NombreFacesVitrees(); ++j) {
                std::string libelle;
                puits->LibelleFaceVitree(j, libelle);
                m_Lignes.push_back(libelle);
                if (const CPlan* vitre = puits->GetFaceVitree(j)) Face(*vitre, 0, deuxBlancs, valeur);
            }
        }
    }

    for (int i = 0; i < projet.GetNbEcrans(); ++i) {
        const CPlanEcran* ecran = projet.GetEcran(i);
        // Skipped screens leave a gap in the numbering, as skipped groups do, because the number
        // comes from the project index.
        if (!ecran->EstCalculable() || !ecran->EstInterieur()) continue;
        Entete("LIB_NoEcran", i + 1, *ecran, true);
        // A cylindrical screen gives its front block only; other screens give front, then back.
        const int nbFaces = ecran->GetTypeEntite() == TYPE_PLAN_ECRAN_CYLINDRIQUE ? 1 : 2;
        for (int face = 0; face < nbFaces; ++face) {
            m_Lignes.push_back(Texte(face == 0 ? "LIB_FaceEcranAvant" : "LIB_FaceEcranArriere"));
            Face(*ecran, face, deuxBlancs, valeur);
        }
    }

    for (int i = 0; i < projet.GetNbSurfaces(); ++i) {
        const CPlanSurface* surface = projet.GetSurface(i);
        if (!surface->EstCalculable() || !surface->EstInterieur()) continue;
        Entete("LIB_NoSurfaceIncluse", i + 1, *surface, true);
        Face(*surface, 0, deuxBlancs, valeur);
    }

    // Windows are listed without the calculable and interior tests applied to screens and
    // surfaces, so each window of the project has a heading.
    for (int i = 0; i < projet.GetNbFenetres(); ++i) {
        const CPlanSurfaceRectangulaireFenetre* fenetre = projet.GetFenetre(i);
        Entete("LIB_NoFenetre", i + 1, *fenetre, true);
        Face(*fenetre, 0, deuxBlancs, valeur);
    }
}

// The computed artificial levels; 0 where a grid is missing or does not hold the cell.
struct SValeurArtificielle {
    static double Lue(const CNiveauxEclairage* grille, int x, int y) { return grille ? grille->GetEclairement(x, y) : 0.0; }
    double Cellule(const CCelluleEclairage& cellule, int x, int y) const {
        return Lue(cellule.GetNiveauxEclairage(), x, y);
    }
    double Face(const CPlan& plan, int face, int x, int y) const { return Lue(plan.GetNiveauxEclairage(face), x, y); }
};

// The natural levels of one display; faces have no daylight factor and give 0 for it.
struct SValeurNaturelle {
    // Fixed for the whole table: changing the display means building a new value object and
    // walking the project again.
    TypeAffichageEclairage Affichage;
    double Cellule(const CCelluleEclairage& cellule, int x, int y) const {
        return cellule.GetEclairementNaturel(Affichage, x, y);
    }
    double Face(const CPlan& plan, int face, int x, int y) const {
        return plan.GetEclairementNaturel(Affichage, x, y, face);
    }
};

}  // namespace

TResultatTableauEclairage::TResultatTableauEclairage(CHoteEdition& hote, QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Hote(hote) {
    setObjectName("ResultatTableauEclairage");
    setWindowTitle(QString::fromUtf8("Résultats Eclairages : Niveaux"));
    SetHelpContext(kAideTableauEclairage);
    resize(810, 720);

    Panel1 = Nommer(new QWidget(this), "Panel1");
    BoutonCopier = CreerBoutonOutil(Panel1, "BoutonCopier", "Copier", QStyle::SP_FileDialogDetailedView);
    BoutonImpression = CreerBoutonOutil(Panel1, "BoutonImpression", "Imprimer", QStyle::SP_DriveFDIcon);
    BoutonEnregistrer = CreerBoutonOutil(Panel1, "BoutonEnregistrer", "Sauvegarder", QStyle::SP_DialogSaveButton);
    BoutonSortir = CreerBoutonOutil(Panel1, "BoutonSortir", "Fermer", QStyle::SP_DialogCloseButton);
    auto* barre = new QHBoxLayout(Panel1);
    barre->setContentsMargins(2, 2, 2, 2);
    // 25-pixel buttons in a 29-pixel bar, larger when their icons are.
    for (QToolButton* bouton : {BoutonCopier, BoutonImpression, BoutonEnregistrer, BoutonSortir}) {
        bouton->setMinimumSize(25, 25);
        barre->addWidget(bouton);
    }
    barre->addStretch();

    Resultats = Nommer(new QTextEdit(this), "Resultats");
    Resultats->setReadOnly(true);
    // Each grid row has to stay on one line, or wrapped values would no longer stand under their
    // columns; wide grids are reached with the scroll bar.
    Resultats->setLineWrapMode(QTextEdit::NoWrap);
    Resultats->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Resultats->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The application's font, small: 8 points are 11 pixels at the usual text size.
    Resultats->setFont(PoliceApplication(8));
    // The columns are tab stops: as far apart as the text is large.
    Resultats->setTabStopDistance(Resultats->tabStopDistance() * AgrandissementTexte(*Resultats));
    // Placeholder text, replaced as soon as a table is built; it stays if FormShow finds no
    // project.
    Resultats->setPlainText("Resultats");

    PanelResultats = Nommer(new QWidget(this), "PanelResultats");
    // 105 pixels high, higher when the group's items need it.
    PanelResultats->setMinimumHeight(105);
    PanelResultats->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    GroupBoxResultats = Nommer(new TRadioGroup(PanelResultats), "GroupBoxResultats");
    GroupBoxResultats->setTitle(QString::fromUtf8("Résultats"));
    GroupBoxResultats->AjouterItem(QString::fromUtf8("Eclairement total (ciel + soleil)"));
    GroupBoxResultats->AjouterItem(QString::fromUtf8("Eclairement dû au ciel seul"));
    GroupBoxResultats->AjouterItem(QString::fromUtf8("Facteur de lumière du jour"));
    // A first item is ticked here so that FormShow, seeing an index of 0 or more, applies the
    // display asked for by the opener.
    GroupBoxResultats->SetItemIndex(0);
    auto* bas = new QHBoxLayout(PanelResultats);
    bas->setContentsMargins(6, 4, 6, 6);
    bas->addWidget(GroupBoxResultats);
    bas->addStretch();

    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    colonne->addWidget(Panel1);
    // The text box alone has a stretch factor, so it takes the height gained when the window grows
    // or the lower panel is hidden.
    colonne->addWidget(Resultats, 1);
    colonne->addWidget(PanelResultats);

    connect(BoutonCopier, &QToolButton::clicked, this, [this] { BoutonCopierClick(); });
    connect(BoutonImpression, &QToolButton::clicked, this, [this] { BoutonImpressionClick(); });
    connect(BoutonEnregistrer, &QToolButton::clicked, this, [this] { BoutonEnregistrerClick(); });
    LierBouton(BoutonSortir, mrCancel, [this] { BoutonSortirClick(); });
    connect(GroupBoxResultats, &TRadioGroup::Click, this, [this] { GroupBoxResultatsClick(); });
}

TResultatTableauEclairage::~TResultatTableauEclairage() = default;

// Prepares the window in an order that matters: the radio item is set first because the natural
// table is built from it, then the tooltips and save options, which are needed even without a
// project.
void TResultatTableauEclairage::FormShow() {
    const CProjet* projet = m_Hote.Projet();
    const bool naturel = projet && projet->GetTypeEclairage() == ECLAIRAGE_NATUREL;
    {
        // The table is built once below, not by the radio's handler.
        const QSignalBlocker blocage(GroupBoxResultats);
        PanelResultats->setVisible(naturel);
        // An index below 0 means that an earlier showing without natural light cleared the choice,
        // and the total is shown again. Otherwise TypeAffichageInitial applies, limited to 2, the
        // last of the three items.
        if (naturel)
            GroupBoxResultats->SetItemIndex(GroupBoxResultats->ItemIndex() < 0 ? 0
                                                                               : std::min<int>(TypeAffichageInitial, 2));
        else
            GroupBoxResultats->SetItemIndex(-1);
    }

    InfobullesTableau(BoutonCopier, BoutonImpression, BoutonEnregistrer, BoutonSortir);
    m_OptionsSauvegarde = OptionsSauvegardeTableau("LIB_FichierTexteEclairage", m_Hote.DossierProjet());

    if (!projet) return;
    // Each lighting type has its own value source; a project of neither type leaves the text as it
    // is.
    if (projet->GetTypeEclairage() == ECLAIRAGE_ARTIFICIEL)
        ConstruireTableauArtificiel();
    else if (naturel)
        ConstruireTableauNaturel(static_cast<TypeAffichageEclairage>(GroupBoxResultats->ItemIndex()));
}

void TResultatTableauEclairage::GroupBoxResultatsClick() {
    // The item index is cast straight to TypeAffichageEclairage, so the order in which the
    // constructor adds the items must match the order of that enumeration. The test keeps a
    // cleared group, at -1, from being cast.
    const int item = GroupBoxResultats->ItemIndex();
    if (item >= 0) ConstruireTableauNaturel(static_cast<TypeAffichageEclairage>(item));
}

// The whole text is built in memory before the box is touched, so the old table stays on display
// until the new one is ready. The body can stay in this source file because both instantiations,
// artificial and natural, are made just below.
template <class Valeur>
void TResultatTableauEclairage::Construire(const Valeur& valeur) {
    const CProjet* projet = m_Hote.Projet();
    if (!projet) return;
    CSablier sablier;
    CLignesTableauEclairage lignes;
    lignes.Construire(*projet, valeur);
    // One repaint at the end, however long the table.
    Resultats->setUpdatesEnabled(false);
    Resultats->setPlainText(VersQ(lignes.Contenu()));
    Resultats->setUpdatesEnabled(true);
    // setPlainText replaces the document's contents and loses the earlier selection, so the search
    // is run again after each build.
    Chercher();
}

void TResultatTableauEclairage::ConstruireTableauArtificiel() { Construire(SValeurArtificielle{}); }

void TResultatTableauEclairage::ConstruireTableauNaturel(TypeAffichageEclairage affichage) {
    Construire(SValeurNaturelle{affichage});
}

void TResultatTableauEclairage::Chercher() {
    Resultats->setFocus();
    // A new cursor on the document stands at its start. If there is nothing to find, or nothing is
    // found, setting it takes the view back to the top; a match instead arrives as a selection,
    // which the box scrolls into view.
    QTextCursor curseur(Resultats->document());
    if (!TexteATrouver.empty()) {
        // Case matters, whole words do not; a text not found selects nothing.
        const QTextCursor trouve = Resultats->document()->find(VersQ(TexteATrouver), 0, QTextDocument::FindCaseSensitively);
        if (!trouve.isNull()) curseur = trouve;
    }
    Resultats->setTextCursor(curseur);
}

void TResultatTableauEclairage::BoutonCopierClick() { CopierTableau(*Resultats); }

void TResultatTableauEclairage::BoutonImpressionClick() { ImprimerTableau(*Resultats); }

void TResultatTableauEclairage::BoutonEnregistrerClick() {
    CStyleTexte style;
    // The size matches the 8-point font of the text box, so the saved table stays close to what is
    // shown. The options come from FormShow, which must have run before this button is used.
    style.Police = 1;
    style.Taille = 8;
    // A stop per column: the default ones, half an inch apart, put no more than six values of a
    // grid on the page's width.
    EnregistrerTableau(*Resultats, m_OptionsSauvegarde, style, TabulationsTableau::ParColonne);
}

void TResultatTableauEclairage::BoutonSortirClick() { done(mrCancel); }

std::string TResultatTableauEclairage::ContenuResultats() const { return DepuisQ(Resultats->toPlainText()); }

void OuvrirTableauEclairage(CHoteEdition& hote, QWidget* proprietaire, const std::string& texteATrouver,
                            int typeAffichage) {
    TResultatTableauEclairage fenetre(hote, proprietaire);
    // Both fields are set before the modal call because FormShow reads them while building the
    // first table. The display number is brought into the range of the three items: -3 becomes 0
    // and 5 becomes 2, so the narrowing to unsigned char loses nothing.
    fenetre.TexteATrouver = texteATrouver;
    fenetre.TypeAffichageInitial = static_cast<unsigned char>(std::clamp(typeAffichage, 0, 2));
    Services().MontrerModal(fenetre);
}
