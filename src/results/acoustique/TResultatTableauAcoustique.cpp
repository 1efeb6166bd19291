/*
 * Fills a modal window with one text table of acoustic results, such as levels, impacts, residues,
 * reverberation times or speech indices. The window's title does the choosing:
 * OuvrirTableauAcoustique sets it, showEvent keeps it, and FormShow compares it with the
 * translated captions, then runs the matching builder. The builders read the current project, and
 * some also read the calculation's files; they empty m_Lignes through Commencer, append rows and
 * end with Publier. The view, printing, the RTF export and ContenuResultat all read that same
 * m_Lignes. A builder that returns anything but 1 makes the window close at once.
 */
#include "results/acoustique/TResultatTableauAcoustique.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "calculation/LectureResultats.h"
#include "calculation/NomsCalcul.h"
#include "calculation/VerificationResidus.h"
#include "core/Appli.h"
#include "core/CDocRtf.h"
#include "core/CLangue.h"
#include "core/KitControles.h"
#include "model/acoustique/CBdd.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CSourceAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/acoustique/CZoneDeDecroissance.h"
#include "model/geometrie/CBatiment.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteResultats.h"
#include "results/TableauTexte.h"
#include "results/acoustique/CVueLignes.h"

namespace {


// A real as the tables write it: `precision` significant digits, `decimales` decimals, the
// program's decimal comma.
std::string F(double valeur, int precision, int decimales) {
    return FloatToStrF(valeur, ffFixed, precision, decimales);
}

// A real in the columns of the speech tables: `decimales` decimals with the program's decimal
// comma, blanks ahead up to `largeur` characters, so that the columns keep their place.
std::string Aligne(double valeur, int largeur, int decimales) {
    std::string texte = FloatToStrF(valeur, ffFixed, 15, decimales);
    // A text already as long as `largeur` is left whole, and the test also keeps the unsigned
    // subtraction from wrapping. Aligne(3.5, 7, 2) turns "3.50" into three blanks followed by
    // "3.50".
    if (static_cast<int>(texte.size()) < largeur) texte.insert(0, static_cast<size_t>(largeur) - texte.size(), ' ');
    return texte;
}

std::string Entier(long long valeur) { return std::to_string(valeur); }

// "125" .. "8000" for the octave band of that index.
std::string LibelleBande(int bande) { return F(125.0 * std::pow(2.0, bande), 5, 0); }

// The label of a row: the case number in case analysis, the band otherwise.
std::string LibelleLigne(const CProjet& projet, int indice) {
    // Index 0 reads "1" in case analysis and "125" otherwise; index 3 reads "4" or "1000".
    return projet.GetTypeAnalyse() == ANALYSE_CAS ? Entier(indice + 1) : LibelleBande(indice);
}

// The A-weighted total of the first seven levels of a spectrum (missing levels read 0).
double TotalA(const CBruit& bruit) {
    double niveaux[kNbBandesOctave];
    for (int b = 0; b < kNbBandesOctave; ++b) niveaux[b] = bruit.GetNiveau(b);
    double total = 0;
    NiveauGlobalDBA(niveaux, total);
    return total;
}
// The same total for a source type, so that thresholds based on a source and those based on a
// talker are weighted alike.
double TotalA(const CTypeSourceAcoustique& type) {
    double niveaux[kNbBandesOctave];
    for (int b = 0; b < kNbBandesOctave; ++b) niveaux[b] = type.GetNiveau(b);
    double total = 0;
    NiveauGlobalDBA(niveaux, total);
    return total;
}

// A spectrum's label followed by its first seven levels, F(7, 1).
std::string LigneSpectre(const char* cle, const CBruit& bruit) {
    // The label is inserted into the translated caption, and a blank precedes each level, so the
    // levels form one run of text and not tabbed columns.
    std::string ligne = Texte(cle, bruit.GetLibelle());
    for (int b = 0; b < kNbBandesOctave; ++b) ligne += std::string(" ") + F(bruit.GetNiveau(b), 7, 1);
    return ligne;
}

// The result kinds, in the order their captions are compared.
enum class Genre { Niveaux, ImpactsPlans, ImpactsCellules, AbsorptionSans, AbsorptionAvec, Residus, DL2, Tr, D2S, DN, STI };
// Ties a kind to the key of its caption, its help context and the key of the file name proposed
// when saving.
struct SGenre {
    Genre genre;
    const char* cleTitre;
    int aide;
    const char* cleFichier;
};
// FormShow walks these rows in order and stops at the first caption equal to the title, so two
// captions that translate to the same text would both open the earlier kind. A new kind needs a
// value in Genre, a row here and a case in FormShow's switch.
constexpr SGenre kGenres[] = {
    {Genre::Niveaux, "LIB_ResultatsNiveaux", 45, "LIB_NomFichierNiveaux"},
    {Genre::ImpactsPlans, "LIB_ResultatsImpactsPlans", 44, "LIB_NomFichierImpactsPlans"},
    {Genre::ImpactsCellules, "LIB_ResultatsImpactsCellules", 43, "LIB_NomFichierImpactsCellules"},
    {Genre::AbsorptionSans, "LIB_ResultatsAbsorptionSans", 41, "LIB_NomFichierAbsorptionSans"},
    {Genre::AbsorptionAvec, "LIB_ResultatsAbsorptionAvec", 40, "LIB_NomFichierAbsorptionAvec"},
    {Genre::Residus, "LIB_ResultatsResidus", 46, "LIB_NomFichierResidus"},
    {Genre::DL2, "LIB_DL2", 42, "LIB_NomFichierDecroissance"},
    {Genre::Tr, "LIB_Tr", 59, "LIB_NomFichierTr"},
    {Genre::D2S, "LIB_D2S", 60, "LIB_NomFichierD2S"},
    {Genre::DN, "LIB_DN", 61, "LIB_NomFichierDN"},
    {Genre::STI, "LIB_STI", 62, "LIB_NomFichierSTI"},
};

// The part of the engine's file names that depends on the calculation type; callers put it after
// the base name and an underscore.
std::string Suffixe(const CProjet& projet) {
    std::string suffixe;
    SuffixeTypeCalculProjet(projet, suffixe);
    return suffixe;
}

}  // namespace

// Creates the widgets and loads the defaults of the speech tables. No table is built yet, because
// the title that selects it is set by the opener after construction.
TResultatTableauAcoustique::TResultatTableauAcoustique(QWidget* proprietaire) : TFormHalvane(proprietaire) {
    setObjectName("ResultatTableauAcoustique");
    setWindowTitle("Resultats : niveaux");
    resize(760, 520);

    Panel1 = Nommer(new QWidget(this), "Panel1");
    SpeedButtonCopier = CreerBoutonOutil(Panel1, "SpeedButtonCopier", "Copier", QStyle::SP_FileDialogDetailedView);
    SpeedButtonImprimer = CreerBoutonOutil(Panel1, "SpeedButtonImprimer", "Imprimer", QStyle::SP_DriveFDIcon);
    SpeedButtonSaveAs = CreerBoutonOutil(Panel1, "SpeedButtonSaveAs", "Sauvegarder", QStyle::SP_DialogSaveButton);
    SpeedButtonSortir = CreerBoutonOutil(Panel1, "SpeedButtonSortir", "Fermer", QStyle::SP_DialogCloseButton);
    auto* barre = new QHBoxLayout(Panel1);
    barre->setContentsMargins(2, 2, 2, 2);
    for (QToolButton* bouton : {SpeedButtonCopier, SpeedButtonImprimer, SpeedButtonSaveAs, SpeedButtonSortir})
        barre->addWidget(bouton);
    barre->addStretch();

    Resultat = Nommer(new CVueLignes(this), "Resultat");
    Resultat->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Resultat->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A first line is in place before the view is attached; Commencer removes it when a table is
    // built.
    m_Lignes.Ajouter("Resultat");
    // The view is given the address of m_Lignes, the very lines the builders fill, so a change to
    // them has to be followed by Actualiser.
    Resultat->DefinirLignes(&m_Lignes);

    StatusBar1 = Nommer(new QStatusBar(this), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);

    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    colonne->addWidget(Panel1);
    // The stretch of 1 gives all the spare height to the table, leaving the button bar and the
    // status bar at their own heights.
    colonne->addWidget(Resultat, 1);
    colonne->addWidget(StatusBar1);

    connect(SpeedButtonCopier, &QToolButton::clicked, this, [this] { SpeedButtonCopierClick(); });
    connect(SpeedButtonImprimer, &QToolButton::clicked, this, [this] { SpeedButtonImprimerClick(); });
    connect(SpeedButtonSaveAs, &QToolButton::clicked, this, [this] { SpeedButtonSaveAsClick(); });
    LierBouton(SpeedButtonSortir, mrCancel, [this] { SpeedButtonSortirClick(); });

    // The speech calculations' defaults: the database's reference talker, its first background
    // noise and the reverberation times of the results at hand.
    const CProjet* projet = ProjetCourant;
    // Without a project the type falls back to propagation, so no reference talker is loaded
    // below.
    const int type = projet ? projet->GetTypeCalculAcoustique() : CALCUL_PROPAGATION;
    if (type == CALCUL_D2S || type == CALCUL_DN) m_BruitDeParole = CBdd::Instance()->GetBruitDeParoleReference();
    m_BruitDeFond = CBdd::Instance()->GetBruitDeFond(0);
    LireTrParDefaut();
}

TResultatTableauAcoustique::~TResultatTableauAcoustique() = default;

// Sets m_Tr and m_SourceTr together. m_SourceTr is an index into kSources of ConstruireTableauSTI:
// 1 reads "EDT" and 2 reads "Sabine", so the two numberings must stay in step.
void TResultatTableauAcoustique::LireTrParDefaut() {
    m_Tr.clear();
    // Sabine is the value that stands unless the traced times are accepted below; with no project
    // it goes with an empty list.
    m_SourceTr = 2;
    CProjet* projet = ProjetCourant;
    if (!projet) return;
    const std::string base = BaseProjetHote();
    std::vector<double> lus;
    CSablier sablier;
    // The times traced by the Tr calculation, as long as they are those of the current model;
    // otherwise the Sabine times of the current calculation's listing. The source named is
    // always the one whose values are kept.
    if (HoteResultats() && HoteResultats()->ResultatsAJour(CALCUL_TR) && std::filesystem::exists(base + "_tr.sou") &&
        LireTempsReverberationCalcules(*projet, base + "_tr.sou", lus) == 1) {
        m_SourceTr = 1;
    } else {
        std::vector<double> eyring;
        // The attempt on the .sou file may have failed after storing some values; they must not
        // mix with the Sabine times.
        lus.clear();
        // The Eyring times come out of the same reading and are dropped here. A failed reading
        // leaves the list empty, and the STI table then shows asterisks in place of its results.
        if (LireAbsorptionsMoyennes(*projet, base + "_" + Suffixe(*projet) + ".res", eyring, lus) != 1) lus.clear();
    }
    // The STI needs the seven octave bands; a case analysis delivers one value per case.
    if (lus.size() > kNbBandesOctave) lus.resize(kNbBandesOctave);
    // Nine values have been cut to seven by now, while a list of five stays at five: it is still
    // displayed by the STI table but not enough for the index.
    m_Tr = lus;
}

// --- Show and buttons

void TResultatTableauAcoustique::showEvent(QShowEvent* evenement) {
    // Taken before the base class handles the event, because FormShow puts this title back before
    // it compares it with the captions.
    m_TitreOuvreur = windowTitle();
    TFormHalvane::showEvent(evenement);
}

// Restores the opener's title, prepares the save options, works out the names of the engine's
// files, then builds the table whose caption equals the title.
void TResultatTableauAcoustique::FormShow() {
    // A null title means that showEvent has not stored one, in which case the current title is
    // kept.
    if (!m_TitreOuvreur.isNull()) setWindowTitle(m_TitreOuvreur);
    InfobullesTableau(SpeedButtonCopier, SpeedButtonImprimer, SpeedButtonSaveAs, SpeedButtonSortir);

    m_OptionsSauvegarde = OptionsSauvegardeTableau("LIB_FichierTexte", DossierProjetHote());
    const std::string base = BaseProjetHote();

    CSablier sablier;
    const CProjet* projet = ProjetCourant;
    // The engine's files carry the type in their names, unless the calculation predates that.
    std::string fichiers = projet ? base + "_" + Suffixe(*projet) : base;
    // The .err file decides for the whole set: if it is absent under the suffixed name, the .pln,
    // .cel and .res files are all looked for under the plain base name.
    if (!std::filesystem::exists(fichiers + ".err")) fichiers = base;

    const std::string titre = DepuisQ(windowTitle());
    // Starting from 1 means that a title matching no caption leaves the window open, with whatever
    // lines it already held.
    int resultat = 1;
    for (const SGenre& g : kGenres) {
        if (Texte(g.cleTitre) != titre) continue;
        SetHelpContext(g.aide);
        switch (g.genre) {
        case Genre::Niveaux: resultat = ConstruireTableauNiveaux(); break;
        case Genre::ImpactsPlans: resultat = ConstruireTableauImpacts(fichiers + ".pln"); break;
        case Genre::ImpactsCellules: resultat = ConstruireTableauImpacts(fichiers + ".cel"); break;
        case Genre::AbsorptionSans: resultat = ConstruireTableauAbsorptions(fichiers + ".res", false); break;
        case Genre::AbsorptionAvec: resultat = ConstruireTableauAbsorptions(fichiers + ".res", true); break;
        case Genre::Residus: resultat = ConstruireTableauResidus(fichiers + ".res"); break;
        case Genre::DL2: resultat = ConstruireTableauDL2(); break;
        case Genre::Tr: resultat = ConstruireTableauTr(); break;
        case Genre::D2S: resultat = ConstruireTableauD2S(m_BruitDeParole); break;
        // DN and STI are called with the same arguments, although the DN builder uses the talker
        // alone.
        case Genre::DN: resultat = ConstruireTableauDN(m_BruitDeParole, m_Homme, m_BruitDeFond, m_Tr, m_SourceTr); break;
        case Genre::STI: resultat = ConstruireTableauSTI(m_BruitDeParole, m_Homme, m_BruitDeFond, m_Tr, m_SourceTr); break;
        }
        m_OptionsSauvegarde.Nom = Texte(g.cleFichier);
        break;
    }
    if (resultat != 1) {
        // Closed at once; the queued close ends a modal loop that starts after this show.
        done(mrCancel);
        QMetaObject::invokeMethod(this, [this] { done(mrCancel); }, Qt::QueuedConnection);
        return;
    }
    Resultat->setFocus();
    // Done after the build, once the view has its final lines.
    Resultat->AllerAuDebut();
}

void TResultatTableauAcoustique::SpeedButtonCopierClick() { Resultat->copy(); }

void TResultatTableauAcoustique::SpeedButtonImprimerClick() {
    // Lines are handed over by index, so a row that is made from its cells on reading is produced
    // when the printing asks for it.
    ImprimerTableau(m_Lignes.Nombre(), [this](int i) { return m_Lignes.Ligne(i); }, Resultat->font());
}

void TResultatTableauAcoustique::SpeedButtonSaveAsClick() {
    EnregistrerDansFichierChoisi(m_OptionsSauvegarde,
                                 [this](const std::string& chemin, const CDocRtf::ProgressionTableau& progression) {
                                     return EnregistrerTableauVers(chemin, progression);
                                 });
}

// Writes the table as RTF to `chemin`. It depends on m_Fixe as left by the last Commencer, so it
// has to run after a table has been built.
int TResultatTableauAcoustique::EnregistrerTableauVers(const std::string& chemin,
                                                       const CDocRtf::ProgressionTableau& progression) const {
    // The table's font: the fixed-pitch one for the engine's extracts.
    CStyleTexte style;
    style.Fixe = m_Fixe;
    style.Police = 1;
    // The sizes repeat those Commencer gives the view, 10 for the fixed pitch and 8 otherwise; a
    // change to one should be made in both.
    style.Taille = m_Fixe ? 10 : 8;
    return EcrireTableauRtf(
        chemin, m_Lignes.Nombre(), [this](int i) { return m_Lignes.Ligne(i); }, style, TabulationsTableau::ParColonne,
        progression);
}

void TResultatTableauAcoustique::SpeedButtonSortirClick() { done(mrCancel); }

std::string TResultatTableauAcoustique::ContenuResultat() const { return m_Lignes.Texte(); }

// --- Shared pieces

void TResultatTableauAcoustique::Commencer(bool fixe) {
    // Kept beyond the build, because the RTF export chooses its font from it.
    m_Fixe = fixe;
    // The engine's files in the fixed-pitch font, so that their columns stay aligned; the
    // tables this window writes in the application's font, small.
    const QFont police = fixe ? PoliceFixe(10) : PoliceApplication(8);
    Resultat->setFont(police);
    m_Lignes.Vider();
    // Refreshed right after the emptying, so that the view does not go on with the lines just
    // removed while the new ones are being added.
    Resultat->Actualiser();
}

// Called on each way out that follows Commencer, failures included, so the view agrees with
// m_Lignes whatever the result.
void TResultatTableauAcoustique::Publier() { Resultat->Actualiser(); }

void TResultatTableauAcoustique::AjouterTitre(const CProjet& projet) {
    Ajouter(Texte("LIB_TitreDuProjet", projet.GetTitre()));
    Ajouter(Texte("LIB_SousTitreDuProjet", projet.GetSousTitre()));
    Ajouter("");
}

// The caller chooses the reference: the decay and reverberation tables pass a source level less
// 11, the speech tables pass a talker's A-weighted total.
void TResultatTableauAcoustique::AjouterSeuil(const CProjet& projet, double niveauReference) {
    // No threshold row without a threshold (parameters refused).
    if (const std::optional<double> niveau = projet.GetNiveauSeuilCalcul(niveauReference))
        Ajouter(Texte("LIB_SeuilCalcul") + " " + F(*niveau, 3, 1) + " dB");
}

// The database's reference talker comes first, then the talker given; with neither, the reference
// is 0.
double TResultatTableauAcoustique::ReferenceParole(const CBruit* parole) {
    const CBruit* reference = CBdd::Instance()->GetBruitDeParoleReference();
    if (!reference) reference = parole;
    return reference ? TotalA(*reference) : 0.0;
}

// --- Levels

int TResultatTableauAcoustique::ConstruireTableauNiveaux() {
    // The blocks of this table are sources, decay zones or calculation cases depending on the
    // calculation type, with one row per cell in each.
    const CProjet* projet = ProjetCourant;
    if (!projet) return -1;
    Commencer(false);
    AjouterTitre(*projet);

    const int n = projet->GetNbCas();
    const bool octaves = projet->GetTypeAnalyse() != ANALYSE_CAS;
    std::string entete = Texte("LIB_TitreNiveaux");
    // One caption per band or case, numbered from 1 and closed by a tab so that the captions fall
    // over the tabbed values of the rows.
    for (int k = 1; k <= n; ++k) entete += Texte(octaves ? "LIB_NoOctave" : "LIB_NoCas", k) + "\t";
    if (octaves) entete += Texte("LIB_dBA");
    Ajouter(entete);

    // In octave analysis the A-weighted level follows the bands. Each block's rows are made
    // from its cells when they are read.
    const int m = octaves ? n + 1 : n;
    // A row holds the block and cell numbers counted from 1, the three coordinates and m levels,
    // each followed by a tab. The way to read a level is passed in, since cells store them
    // differently by calculation type. m is captured by value because copies of this lambda stay
    // in the stored rows after the builder has returned.
    auto ligne = [m](int bloc, int numero, const CCelluleAcoustique& cellule, auto niveau) {
        std::string texte;
        // An estimate that spares reallocations: 16 + 11 * 11 = 137 characters for m = 8. A longer
        // row still grows as needed.
        texte.reserve(static_cast<size_t>(16 + 11 * (3 + m)));
        const auto colonne = [&texte](const std::string& valeur) {
            texte += valeur;
            texte += '\t';
        };
        colonne(Entier(bloc + 1));
        colonne(Entier(numero + 1));
        colonne(F(cellule.GetX(), 6, 3));
        colonne(F(cellule.GetY(), 6, 3));
        colonne(F(cellule.GetZ(), 6, 3));
        for (int i = 0; i < m; ++i) colonne(F(niveau(i), 6, 3));
        return texte;
    };
    // The least length of a row, so that a copy too long is known before any row is made: its
    // tabs, the two indices of a digit at least, and the reals of three characters at least
    // ("NAN").
    const int longueurMin = (5 + m) + 2 + 3 * (3 + m);
    // For m = 8 the least length is 13 tabs, 2 digits and 3 * 11 characters of reals, 48 in all. A
    // calculation type with no case below leaves the table with its header alone.
    switch (projet->GetTypeCalculAcoustique()) {
    case CALCUL_PROPAGATION:
        for (int s = 0; s < projet->GetNbSourcesAcoustiques(); ++s) {
            Ajouter("");
            // The rows keep the project pointer and the source index by value and read the cell
            // when asked, so the project must outlive the lines. In a propagation calculation the
            // cells are shared by the sources, hence the level is read by source and band.
            m_Lignes.AjouterRangees(projet->GetNbCellulesAcoustiques(), [projet, s, ligne](int c) {
                const CCelluleAcoustique& cellule = *projet->GetCelluleAcoustique(c);
                return ligne(s, c, cellule, [&](int i) { return cellule.GetNiveau(s, i); });
            }, longueurMin);
        }
        break;
    case CALCUL_DL2:
        for (int z = 0; z < projet->GetNbZonesDeDecroissance(); ++z) {
            Ajouter("");
            const CZoneDeDecroissance* zone = projet->GetZoneDeDecroissance(z);
            // Here the cells belong to the zone, so the level needs no source index. The zone
            // pointer is stored in the rows and must stay valid as long as they do.
            m_Lignes.AjouterRangees(zone->GetNbCellules(), [zone, z, ligne](int c) {
                const CCelluleAcoustique& cellule = *zone->GetCellule(c);
                return ligne(z, c, cellule, [&](int i) { return cellule.GetNiveau(i); });
            }, longueurMin);
        }
        break;
    case CALCUL_TR:
    case CALCUL_D2S:
    case CALCUL_DN:
        for (int k = 0; k < projet->GetNbCalculsDuType(); ++k) {
            Ajouter("");
            // The three types go through the same list of cases, and the rows hold on to the case
            // pointer in the same way.
            const CTypeCalculAcoustique* cas = projet->GetCalculDuType(k);
            m_Lignes.AjouterRangees(cas->GetNbCellules(), [cas, k, ligne](int c) {
                const CCelluleAcoustique& cellule = *cas->GetCellule(c);
                return ligne(k, c, cellule, [&](int i) { return cellule.GetNiveau(i); });
            }, longueurMin);
        }
        break;
    }
    Publier();
    return 1;
}

// --- Extracts of the engine's files

int TResultatTableauAcoustique::ConstruireTableauImpacts(const std::string& chemin) {
    // Reads the whole file into memory first, then shows its lines from the second one on.
    const CProjet* projet = ProjetCourant;
    if (!projet) return -1;
    // Placed before the opening of the file, so that a failure leaves an empty table and not the
    // previous one.
    Commencer(true);
    // Opened in binary, so carriage returns reach the loop below, which strips them from the line
    // ends.
    FILE* fichier = std::fopen(chemin.c_str(), "rb");
    if (!fichier) {
        Publier();
        return -1;
    }
    std::string contenu;
    char tampon[65536];
    // A count of 0 ends the loop at the end of the file and on a read error alike; what was read
    // up to then is used.
    for (size_t lus; (lus = std::fread(tampon, 1, sizeof tampon, fichier)) > 0;) contenu.append(tampon, lus);
    std::fclose(fichier);

    // The file's first line is its header, not shown.
    size_t position = contenu.find('\n');
    // Without a line break there is nothing after the header, and the builder reports failure.
    if (position == std::string::npos) {
        Publier();
        return -1;
    }
    ++position;
    AjouterTitre(*projet);
    bool premiere = true;
    // A file reading "H", "A", an empty line, "  B" and an unterminated "C" gives "A", a blank
    // row, then "B": H is the header, the blank row is added after the first line shown, the
    // indent of B is skipped and C has no line end.
    while (true) {
        // Blank lines and leading white space are not shown.
        position = contenu.find_first_not_of("\n\r \t", position);
        if (position == std::string::npos) break;
        const size_t fin = contenu.find('\n', position);
        if (fin == std::string::npos) break;   // an unfinished last line is not shown
        std::string ligne = contenu.substr(position, fin - position);
        if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
        Ajouter(ligne);
        if (premiere) Ajouter("");
        premiere = false;
        position = fin + 1;
    }
    Publier();
    return 1;
}

int TResultatTableauAcoustique::ConstruireTableauAbsorptions(const std::string& chemin, bool avecEncombrement) {
    // Copies from the listing the blocks that stand under one of two headings, with or without
    // fittings. A listing that lacks the heading gives the project's titles alone and still counts
    // as a success.
    const CProjet* projet = ProjetCourant;
    if (!projet) return -1;
    // The listing may be in either language, so both headings are accepted. The whole line is
    // compared, which makes spaces and punctuation significant.
    const char* const francais =
        avecEncombrement ? "ABSORPTIONS MOYENNES TR AVEC ENCOMBREMENT" : "ABSORPTIONS MOYENNES TR SANS ENCOMBREMENT";
    const char* const anglais =
        avecEncombrement ? "MEAN ABSORP ; REV. TIME / FITTED HALL" : "MEAN ABSORP. ; REV. TIME / EMPTY HALL";
    Commencer(true);
    FILE* fichier = std::fopen(chemin.c_str(), "rb");
    if (!fichier) {
        Publier();
        return -1;
    }
    std::error_code erreur;
    // The form with an error code does not throw; if the size cannot be read, the loop below is
    // skipped.
    const long long taille = static_cast<long long>(std::filesystem::file_size(chemin, erreur));
    AjouterTitre(*projet);
    std::string ligne;
    // The search goes on after a block, so a later block under the same heading is added as well.
    while (!erreur && LireLigne(ligne, fichier, taille) == 1) {
        if (ligne != francais && ligne != anglais) continue;
        // Skipped without being shown. With seven bands, the heading and this line are consumed
        // and the next seven lines are copied.
        LireLigne(ligne, fichier, taille);   // the line after the heading
        // One line per band or case; a block cut short shows its missing lines empty.
        for (int i = 0; i < projet->GetNbCas(); ++i) {
            LireLigne(ligne, fichier, taille);
            Ajouter(ligne);
        }
    }
    std::fclose(fichier);
    Publier();
    return 1;
}

// --- Residues

int TResultatTableauAcoustique::ConstruireTableauResidus(const std::string& chemin) {
    // The residues come from two places: the listing, for a propagation calculation or a zone
    // whose source has none, and the sources themselves for the other types.
    const CProjet* projet = ProjetCourant;
    if (!projet) return -1;
    Commencer(false);
    AjouterTitre(*projet);

    std::string message;
    std::vector<double> controles;
    // This outcome of the check is what the builder returns at the end, except for a propagation
    // calculation, where the reading of the listing replaces it.
    int resultat = VerifierResidus(*projet, chemin, message, controles);
    const bool cas = projet->GetTypeAnalyse() == ANALYSE_CAS;
    // A check column past the values the check delivered is left empty.
    auto controle = [&](size_t e) { return e < controles.size() ? F(controles[e], 3, 1) : std::string(); };
    // The residues of the listing, one row per band or case.
    auto listing = [&]() {
        std::vector<double> residus;
        const int lu = LireResidus(*projet, chemin, residus);
        Ajouter(Texte(cas ? "LIB_CasResidu" : "LIB_OctaveResidu"));
        for (size_t i = 0; i < residus.size(); ++i)
            Ajouter(LibelleLigne(*projet, static_cast<int>(i)) + "\t" + F(residus[i], 3, 1) + "\t" + controle(i));
        return lu;
    };

    const int type = projet->GetTypeCalculAcoustique();
    if (type == CALCUL_PROPAGATION) {
        // Replaces the check's result, so the window stays open when the listing could be read,
        // even if the check did not return 1.
        resultat = listing();
        Ajouter("");
        Ajouter("");
    }
    const size_t n = static_cast<size_t>(projet->GetNbCas());
    int debut = 0, fin = 0;
    projet->GetBandesTypeCalcul(debut, fin);
    // Runs on across the zones or cases and is not reset, because the check's values form one flat
    // list. With bands 0 to 5 in the range, the second block starts at controles[6].
    size_t e = 0;
    // The header is written just before the first row, so it appears once, and not at all when
    // there is no row.
    bool entete = false;
    if (type == CALCUL_DL2) {
        for (int z = 0; z < projet->GetNbZonesDeDecroissance(); ++z) {
            const CSourceAcoustique* source = projet->GetZoneDeDecroissance(z)->GetSource();
            const std::vector<double> vide;
            // The empty vector gives the reference something to bind to when the zone has no
            // source; it lives as long as the reference does.
            const std::vector<double>& residus = source ? source->GetResidus() : vide;
            // The size test also guards residus[t] below, whose index stays under n as long as fin
            // does not exceed n.
            if (residus.size() != n) {
                // This zone's source holds no residues: the listing's stand for the rest.
                listing();
                Publier();
                return 1;
            }
            // The range is half open: fin itself is not shown.
            for (int t = debut; t < fin; ++t) {
                if (!entete) {
                    Ajouter(Texte(cas ? "LIB_SourceCasResidu" : "LIB_SourceOctaveResidu"));
                    Ajouter("");
                    entete = true;
                }
                Ajouter(Entier(z + 1) + "\t" + LibelleLigne(*projet, t) + "\t" + F(residus[t], 3, 1) + "\t" + controle(e));
                ++e;
            }
            Ajouter("");
        }
    } else if (type == CALCUL_TR || type == CALCUL_D2S || type == CALCUL_DN) {
        for (int k = 0; k < projet->GetNbCalculsDuType(); ++k) {
            const CSourceAcoustique* source = projet->GetCalculDuType(k)->GetSource();
            // The first case without a full set of residues ends the table successfully. The rows
            // of the cases before it stay, and the listing is not used as it is for the decay
            // zones.
            if (!source || source->GetResidus().size() != n) {
                Publier();
                return 1;
            }
            const std::vector<double>& residus = source->GetResidus();
            for (int t = debut; t < fin; ++t) {
                if (!entete) {
                    Ajouter(Texte("LIB_SourceOctaveResidu"));
                    Ajouter("");
                    entete = true;
                }
                Ajouter(Entier(k + 1) + "\t" + LibelleBande(t) + "\t" + F(residus[t], 3, 1) + "\t" + controle(e));
                ++e;
            }
            Ajouter("");
        }
    }
    Ajouter("");
    Publier();
    return resultat;
}

// --- Spatial decay

int TResultatTableauAcoustique::ConstruireTableauDL2() {
    const CProjet* projet = ProjetCourant;
    if (!projet) return -1;
    Commencer(false);
    AjouterTitre(*projet);

    // A project without a building has no floor area.
    const double surface = projet->GetBatiment() ? projet->GetBatiment()->GetSurfaceAuSol() : 0.0;
    Ajouter(Texte("LIB_SurfaceAuSol", F(surface, 7, 1)));
    Ajouter("");
    // Both limits are derived from the floor area, so a surface of 0 is what the calculation gets
    // when there is no building.
    double vide = 0, encombre = 0;
    CalculerDL2Reglementaires(vide, encombre, surface);
    Ajouter(Texte("LIB_ArretesLocauxVideEncombre", F(vide, 3, 1), F(encombre, 3, 1)));
    Ajouter("");
    const bool cas = projet->GetTypeAnalyse() == ANALYSE_CAS;
    Ajouter(Texte("LIB_SourceDirection") + Texte(cas ? "LIB_CasDLCorrelation" : "LIB_CasDLACorrelation") +
            Texte("LIB_ValeurSigma"));

    const int n = projet->GetNbCas();
    for (int z = 0; z < projet->GetNbZonesDeDecroissance(); ++z) {
        const CZoneDeDecroissance& zone = *projet->GetZoneDeDecroissance(z);
        // This array and the next one go together by position; reordering one without the other
        // would put a regression under the wrong direction.
        const bool actives[] = {zone.GetDirectionXPlus(), zone.GetDirectionYPlus(), zone.GetDirectionXMoins(),
                                zone.GetDirectionYMoins()};
        const int directions[] = {DIRECTION_X_PLUS, DIRECTION_Y_PLUS, DIRECTION_X_MOINS, DIRECTION_Y_MOINS};
        for (int j = 0; j < 4; ++j) {
            if (!actives[j]) continue;
            const int d = directions[j];
            // Returns the three last columns of a row. A regression that fails gives asterisks in
            // each column, so the row keeps its layout.
            auto ajustement = [&](int indice) {
                double pente = 0, ordonnee = 0, correlation = 0, sigma = 0;
                if (zone.CalculerRegressionDirection(d, indice, pente, ordonnee, correlation, sigma) != 1)
                    return std::string("*******\t******\t*******");
                // The signs of the slope and of the correlation are dropped: a slope of -3.2 reads
                // "3.2 dB".
                return F(std::fabs(pente), 3, 1) + " dB\t" + F(std::fabs(correlation), 6, 3) + "\t" + F(sigma, 3, 1) + " dB";
            };
            const std::string debut = Entier(z + 1) + "\t" + CZoneDeDecroissance::NomDirection(d) + "\t";
            // With cases, a direction takes one row per case and names the zone and direction on
            // the first; the next rows begin with two tabs that leave those columns empty.
            // Otherwise a single row is enough.
            if (cas) {
                for (int i = 0; i < n; ++i)
                    Ajouter((i == 0 ? debut + "1\t" : "\t\t" + Entier(i + 1) + "\t") + ajustement(i));
            } else {
                // The A-weighted level stored after the seven bands.
                Ajouter(debut + ajustement(kNbBandesOctave));
            }
        }
        const CTypeSourceAcoustique* type = zone.GetTypeSource();
        // With cases the reference is the first level of the source type, otherwise its A-weighted
        // total; a zone without a source type gives 0.
        const double reference = !type ? 0.0 : cas ? type->GetNiveau(0) : TotalA(*type);
        // A source at 100 thus asks the project for the threshold that goes with 89.
        AjouterSeuil(*projet, reference - 11.0);
        Ajouter("");
    }
    Ajouter("");
    Publier();
    return 1;
}

// --- Reverberation times

int TResultatTableauAcoustique::ConstruireTableauTr() {
    CProjet* projet = ProjetCourant;
    if (!projet) return -1;
    Commencer(false);
    AjouterTitre(*projet);

    // The Tr range ends before the last band.
    const int colonnes = projet->GetNbCas() - 1;
    // With seven bands there are six columns; the header, the cells' rows and the two summary rows
    // all use this same count.
    std::string entete = Texte("LIB_TitreTempsReverberation");
    for (int k = 1; k <= colonnes; ++k) entete += Texte("LIB_NoOctave", k) + "\t";
    Ajouter(entete);
    Ajouter("");
    for (int k = 0; k < projet->GetNbCalculsTr(); ++k) {
        const CTypeCalculAcoustique& cas = *projet->GetCalculTr(k);
        for (int c = 0; c < cas.GetNbCellules(); ++c) {
            std::string ligne = Entier(k + 1) + "\t" + Entier(c + 1) + "\t";
            for (int b = 0; b < colonnes; ++b) ligne += F(cas.GetCellule(c)->GetTr(b), 6, 3) + " s\t";
            Ajouter(ligne);
        }
        Ajouter("");
    }
    std::vector<double> moyennes, ecarts;
    // The mean and the standard deviation are computed for the whole project, not per case, hence
    // one row of each after all the cases.
    MoyenneEcartTypeTr(*projet, moyennes, ecarts);
    auto rangee = [&](const char* cle, const std::vector<double>& valeurs) {
        std::string ligne = Texte(cle);
        // A band for which no value was delivered shows 0, which also keeps the index within the
        // vector.
        for (int b = 0; b < colonnes; ++b) ligne += F(b < static_cast<int>(valeurs.size()) ? valeurs[b] : 0.0, 6, 3) + " s\t";
        Ajouter(ligne);
    };
    rangee("LIB_MoyenneTempsReverberation", moyennes);
    rangee("LIB_EcartTypeTempsReverberation", ecarts);
    Ajouter("");
    // The threshold comes from the first case's source; without a case there is none to give.
    if (projet->GetNbCalculsTr() > 0) {
        const CTypeSourceAcoustique* type = projet->GetCalculTr(0)->GetTypeSource();
        AjouterSeuil(*projet, (type ? TotalA(*type) : 0.0) - 11.0);
        Ajouter("");
    }
    Publier();
    return 1;
}

// --- Speech

int TResultatTableauAcoustique::ConstruireTableauD2S(const CBruit* bruitParole) {
    const CProjet* projet = ProjetCourant;
    // The talker enters both the fit and the spectrum shown, so the table is refused without one,
    // and FormShow closes the window.
    if (!bruitParole || !projet) return -1;
    Commencer(false);
    AjouterTitre(*projet);
    Ajouter(Texte("LIB_TitreD2S"));
    // A project without a building reads extents of 0.
    Ajouter(Texte("LIB_DimensionLocal", F(projet->GetDimensionX(), 7, 1), F(projet->GetDimensionY(), 7, 1),
                  F(projet->GetDimensionZ(), 7, 1)));
    Ajouter("");
    Ajouter(LigneSpectre("LIB_BruitDeParole", *bruitParole));
    Ajouter("");
    Ajouter(Texte("LIB_SourceD2S"));
    for (int i = 0; i < projet->GetNbCalculsD2S(); ++i) {
        double niveau4m = 0, ordonnee = 0, pente = 0;
        // The fit is made on the A-weighted level and gives the level at 4 m and the slope; the
        // latter is shown without its sign.
        const bool ajuste = projet->GetCalculD2S(i)->CalculerD2S(CTypeCalculAcoustiqueD2S::kBandeGlobaleA, bruitParole,
                                                                 niveau4m, ordonnee, pente) == 1;
        Ajouter(Entier(i + 1) + "\t" +
                (ajuste ? F(std::fabs(pente), 3, 1) + " dB\t" + F(niveau4m, 3, 1) + " dB" : std::string("*******\t*******")));
    }
    Ajouter("");
    AjouterSeuil(*projet, ReferenceParole(bruitParole));
    Ajouter("");
    Publier();
    return 1;
}

// The unnamed parameters are not used: neither the background noise nor the reverberation times
// enter this table.
int TResultatTableauAcoustique::ConstruireTableauDN(const CBruit* bruitParole, bool, const CBruit*,
                                                    const std::vector<double>&, unsigned char) {
    const CProjet* projet = ProjetCourant;
    if (!bruitParole || !projet) return -1;
    Commencer(false);
    AjouterTitre(*projet);
    Ajouter(Texte("LIB_TitreDN"));
    Ajouter("");
    Ajouter(Texte("LIB_SourceDN"));
    // The values compare with the database's reference talker, or with the one given when the
    // database has none.
    const CBruit* reference = CBdd::Instance()->GetBruitDeParoleReference();
    if (!reference) reference = bruitParole;
    for (int k = 0; k < projet->GetNbCalculsDuType(); ++k) {
        const CTypeCalculAcoustique& cas = *projet->GetCalculDuType(k);
        for (int c = 0; c < cas.GetNbCellules(); ++c) {
            const CCelluleAcoustique& cellule = *cas.GetCellule(c);
            double somme = 0;
            for (int b = 0; b < kNbBandesOctave; ++b)
                somme += std::pow(10.0, (cellule.GetNiveau(b) - reference->GetNiveau(b)) / 10.0);
            // A cell 10 dB below the reference in all seven bands sums to 0.7, whose term is
            // +1.55, so the row reads 8.45 + 1.55 = 10.0. The sum is made of powers of ten, so the
            // logarithm is not taken of a negative number.
            const double valeur = 8.45 - 10.0 * std::log10(somme);
            Ajouter(Entier(k + 1) + "\t" + Entier(c + 1) + "\t" + F(cellule.GetX(), 6, 3) + "\t" + F(cellule.GetY(), 6, 3) +
                    "\t" + F(cellule.GetZ(), 6, 3) + "\t" + Aligne(valeur, 3, 1));
        }
        Ajouter("");
    }
    AjouterSeuil(*projet, TotalA(*reference));
    Ajouter("");
    Publier();
    return 1;
}

int TResultatTableauAcoustique::ConstruireTableauSTI(const CBruit* bruitParole, bool homme, const CBruit* bruitDeFond,
                                                     const std::vector<double>& tr, unsigned char sourceTr) {
    const CProjet* projet = ProjetCourant;
    // Talker and background noise are both dereferenced below. Too few reverberation times are no
    // reason to refuse the table, as they only affect the index.
    if (!bruitParole || !bruitDeFond || !projet) return -1;
    Commencer(false);
    AjouterTitre(*projet);
    Ajouter(Texte("LIB_TitreSTI"));
    Ajouter("");
    Ajouter(LigneSpectre("LIB_BruitDeParole", *bruitParole));
    Ajouter("");
    Ajouter(Texte(homme ? "LIB_Homme" : "LIB_Femme"));
    Ajouter("");
    Ajouter(LigneSpectre("LIB_BruitDeFond", *bruitDeFond));
    Ajouter("");
    // Indexed by sourceTr, with an empty name for 0; a value of 4 or more also gives an empty name
    // and does not read past the array.
    static const char* const kSources[] = {"", "EDT", "Sabine", "Eyring"};
    std::string ligneTr = Texte("LIB_TempsReverberation", sourceTr < 4 ? kSources[sourceTr] : "");
    // The times held, however many; the index needs seven.
    const size_t nbTr = std::min<size_t>(tr.size(), kNbBandesOctave);
    for (size_t b = 0; b < nbTr; ++b) ligneTr += std::string(" ") + F(tr[b], 7, 3);
    Ajouter(ligneTr);
    Ajouter("");
    // The copy is cut to the same count as the times displayed, so the index is computed from what
    // the reader sees.
    const std::vector<double> sept(tr.begin(), tr.begin() + static_cast<std::ptrdiff_t>(nbTr));

    const bool d2s = projet->GetTypeCalculAcoustique() == CALCUL_D2S;
    Ajouter(Texte(d2s ? "LIB_SourceRdRpSTI" : "LIB_SourceSTI"));
    // The comparison is exact because the constant is a marker and not a measured distance; it
    // shows as asterisks of the column's width.
    auto distance = [](double d) { return d == kDistanceHorsDePortee ? std::string("*******") : Aligne(d, 7, 2); };
    for (int k = 0; k < projet->GetNbCalculsDuType(); ++k) {
        const CTypeCalculAcoustique& cas = *projet->GetCalculDuType(k);
        double intimite = 0, distraction = 0, ordonnee = 0, pente = 0;
        std::vector<double> sti;
        // With fewer than seven times CalculerSTI is not called, and each case shows asterisks
        // while the heading still lists the times held.
        const int calcule = sept.size() == kNbBandesOctave
                                ? CalculerSTI(cas.GetSource(), cas.GetCellules(), bruitParole, intimite, distraction,
                                              ordonnee, pente, sti, sept, bruitDeFond, homme ? 1 : 0)
                                : -1;
        if (calcule != 1) {
            Ajouter("******");
        } else {
            const CPoint3D source = cas.GetSource()->GetPosition();
            // Bounded by both the cells and the values returned, so a shorter list of indices ends
            // the rows early.
            for (int i = 0; i < cas.GetNbCellules() && i < static_cast<int>(sti.size()); ++i) {
                const CCelluleAcoustique& cellule = *cas.GetCellule(i);
                std::string ligne = Entier(k + 1) + "\t";
                if (d2s) {
                    // The two distances describe the whole case, so they stand on its first row,
                    // distraction before intimacy as computed into those variables; later rows
                    // leave both columns empty.
                    ligne += i == 0 ? distance(distraction) + "\t" + distance(intimite) + "\t" : std::string("\t\t");
                    // For a D2S calculation the distance from source to cell replaces the cell's
                    // number and coordinates, matching the header chosen above.
                    ligne += F(source.Distance(cellule.GetCentre()), 6, 3);
                } else {
                    ligne += Entier(i + 1) + "\t" + F(cellule.GetX(), 6, 3) + "\t" + F(cellule.GetY(), 6, 3) + "\t" +
                             F(cellule.GetZ(), 6, 3);
                }
                Ajouter(ligne + "\t" + Aligne(sti[i], 5, 3));
            }
        }
        Ajouter("");
    }
    AjouterSeuil(*projet, ReferenceParole(bruitParole));
    Ajouter("");
    Publier();
    return 1;
}

// The title is both what the user reads and what selects the table, so it must equal one of the
// translated captions. It is set before the window is shown, since showEvent captures it then.
void OuvrirTableauAcoustique(QWidget* proprietaire, const std::string& titre) {
    TResultatTableauAcoustique fenetre(proprietaire);
    fenetre.setWindowTitle(VersQ(titre));
    // The window is a local object: the call has to last until the user closes it, after which the
    // window and its lines are destroyed.
    Services().MontrerModal(fenetre);
}
