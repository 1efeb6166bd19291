#include "core/Services.h"

#include <QApplication>
#include <QColor>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QScreen>
#include <QSplitter>
#include <QTranslator>
#include <QTreeView>
#include <cstdio>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "core/CLangue.h"
#include "core/KitControles.h"
#include "core/TailleGrille.h"
#include "platform/Cp1252.h"
#include "platform/CouleurQt.h"
#include "platform/FichierTexte.h"
#include "platform/TexteQt.h"

namespace {

// The hourglasses up, in the order they were put up.
std::vector<CSablier*>& Sabliers() {
    static std::vector<CSablier*> sabliers;
    return sabliers;
}

// True when windows can be shown: a tool run from a terminal has no QApplication.
bool FenetresPossibles() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// A busy cursor set for a long task would otherwise stay over the window that asks the user.
// The hourglasses go first, so that none later takes down a cursor that is not its own.
void RendreCurseur() {
    CSablier::ArreterTous();
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

// A text whose lines hold tab-separated columns, padded with spaces so that each column starts at
// the same place on every line (shown in a fixed-pitch font).
QString AlignerColonnes(const QString& texte) {
    const QStringList lignes = texte.split(QLatin1Char('\n'));
    std::vector<qsizetype> largeurs;
    for (const QString& ligne : lignes) {
        const QStringList colonnes = ligne.split(QLatin1Char('\t'));
        for (qsizetype c = 0; c + 1 < colonnes.size(); ++c) {
            if (largeurs.size() <= size_t(c)) largeurs.resize(size_t(c) + 1, 0);
            largeurs[size_t(c)] = std::max(largeurs[size_t(c)], colonnes[c].size());
        }
    }
    QStringList alignees;
    for (const QString& ligne : lignes) {
        const QStringList colonnes = ligne.split(QLatin1Char('\t'));
        QString alignee;
        for (qsizetype c = 0; c < colonnes.size(); ++c)
            alignee += c + 1 < colonnes.size() ? colonnes[c].leftJustified(largeurs[size_t(c)] + 2) : colonnes[c];
        alignees.append(alignee);
    }
    return alignees.join(QLatin1Char('\n'));
}

// The buttons of a set, in the order the system names them.
std::vector<QMessageBox::StandardButton> BoutonsDuJeu(int boutons) {
    switch (boutons) {
        case MB_OKCANCEL: return {QMessageBox::Ok, QMessageBox::Cancel};
        case MB_YESNO: return {QMessageBox::Yes, QMessageBox::No};
        case MB_YESNOCANCEL: return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
        default: return {QMessageBox::Ok};
    }
}

// QFileSystemModel's column of the dates of change.
constexpr int kColonneDateFichiers = 3;

// The kinds that Qt's file system model names itself, in English where Qt's French catalogue
// lacks them (it has their words of older Qt versions, under another context); a file's kind comes
// from the MIME database, already in the default locale's language.
QVariant TypeEnFrancais(const QVariant& type) {
    static const std::pair<QLatin1String, const char*> kTypes[] = {
        {QLatin1String("Folder"), "Dossier"},
        {QLatin1String("Drive"), "Disque"},
        {QLatin1String("Shortcut"), "Raccourci"},
        {QLatin1String("Unknown"), "Inconnu"},
    };
    const QString texte = type.toString();
    for (const auto& [anglais, francais] : kTypes)
        if (texte == anglais) return QString::fromLatin1(francais);
    return type;
}

// The file list of a file dialog with its sizes and dates in the default locale: Qt's file system
// model formats them with QLocale::system(), which QLocale::setDefault does not change; and its
// kinds in French.
class CFichiersEnLocaleDuProgramme : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* fichiers = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !fichiers) return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
            case kColonneTaille:
                // A folder shows no size.
                if (fichiers->isDir(source)) break;
                return QLocale().formattedDataSize(fichiers->size(source));
            case kColonneType: return TypeEnFrancais(QIdentityProxyModel::data(index, role));
            case kColonneDateFichiers: return QLocale().toString(fichiers->lastModified(source), QLocale::ShortFormat);
            default: break;
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    // QFileSystemModel's columns of the sizes and of the kinds.
    static constexpr int kColonneTaille = 1;
    static constexpr int kColonneType = 2;
};

// Qt sizes the list's columns and its side bar for English words and its own font: the French
// titles, kinds and dates, and larger text, were cut. Each column gets the room of its title and of
// the texts it shows (a date the room of the widest), the side bar that of its places, and the
// dialog grows by what they need beyond its width, within the screen.
void ElargirDialogueFichier(QFileDialog& dialogue) {
    auto* vue = dialogue.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!vue) return;
    const QHeaderView* entete = vue->header();
    const QString plusLarge = QLocale().toString(QDateTime(QDate(2000, 12, 28), QTime(20, 58)), QLocale::ShortFormat);
    const int marge = 4 * vue->style()->pixelMetric(QStyle::PM_HeaderMargin);
    for (int c = 0; c < entete->count(); ++c) {
        if (entete->isSectionHidden(c)) continue;
        const int date = c == kColonneDateFichiers ? vue->fontMetrics().horizontalAdvance(plusLarge) + marge : 0;
        ElargirColonneListe(*vue, c, date);
    }
    int manque = entete->length() - vue->viewport()->width();
    if (auto* places = dialogue.findChild<QAbstractItemView*>(QStringLiteral("sidebar"))) {
        const int voulue = places->sizeHintForColumn(0) + 2 * places->frameWidth() +
                           places->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + marge;
        if (auto* separateur = dialogue.findChild<QSplitter*>(QStringLiteral("splitter"));
            separateur && separateur->count() == 2 && separateur->sizes().value(0) < voulue) {
            const QList<int> tailles = separateur->sizes();
            manque += voulue - tailles[0];
            separateur->setSizes({voulue, std::max(tailles[1], vue->width())});
        }
    }
    if (manque <= 0) return;
    const QScreen* ecran = dialogue.screen();
    const int largeur = dialogue.width() + manque;
    dialogue.resize(ecran ? std::min(largeur, ecran->availableGeometry().width()) : largeur, dialogue.height());
}

}  // namespace

void PreparerDialogueFichier(QFileDialog& dialogue) {
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    dialogue.setProxyModel(new CFichiersEnLocaleDuProgramme(&dialogue));
    ElargirDialogueFichier(dialogue);
    // The list fills as the folder is read: its columns then take the room of what it shows.
    if (auto* fichiers = dialogue.findChild<QFileSystemModel*>())
        QObject::connect(fichiers, &QFileSystemModel::directoryLoaded, &dialogue,
                         [&dialogue] { ElargirDialogueFichier(dialogue); });
}

void PreparerBoiteMessage(QMessageBox& boite, const std::string& texte, const std::string& titre, TypeMessage type,
                          int boutons, const std::vector<std::string>& libelles) {
    boite.setWindowTitle(titre.empty() ? QStringLiteral("Halvane") : VersQ(titre));
    boite.setTextFormat(Qt::PlainText);  // a path or a typed text is never read as markup
    if (texte.find('\t') != std::string::npos) {
        boite.setText(AlignerColonnes(VersQ(texte)));
        // The system's fixed-pitch font at its own size.
        const QFont police = PoliceFixe(QFontDatabase::systemFont(QFontDatabase::FixedFont).pointSizeF());
        // Only the text: the buttons keep the usual font.
        if (auto* label = boite.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            label->setFont(police);
        else
            boite.setFont(police);
    } else {
        boite.setText(VersQ(texte));
    }
    switch (type) {
        case TypeMessage::Simple: boite.setIcon(QMessageBox::NoIcon); break;
        case TypeMessage::Information: boite.setIcon(QMessageBox::Information); break;
        case TypeMessage::Avertissement: boite.setIcon(QMessageBox::Warning); break;
        case TypeMessage::Question: boite.setIcon(QMessageBox::Question); break;
        case TypeMessage::Erreur: boite.setIcon(QMessageBox::Critical); break;
    }
    const std::vector<QMessageBox::StandardButton> jeu = BoutonsDuJeu(boutons);
    QMessageBox::StandardButtons standards;
    for (const QMessageBox::StandardButton bouton : jeu) standards |= bouton;
    boite.setStandardButtons(standards);
    // The first button answers Enter, whatever order the platform lays them in.
    boite.setDefaultButton(jeu.front());
    for (size_t i = 0; i < jeu.size() && i < libelles.size(); ++i)
        if (!libelles[i].empty()) boite.button(jeu[i])->setText(VersQ(libelles[i]));
}

bool ChargerTraductionsQt() {
    auto* application = QCoreApplication::instance();
    if (!application) return false;
    // The program speaks French whatever the user's locale: Qt's own buttons and dialogs too.
    static QTranslator* traduction = nullptr;
    if (traduction) return true;
    auto* nouvelle = new QTranslator(application);
    if (!nouvelle->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete nouvelle;
        return false;
    }
    QCoreApplication::installTranslator(nouvelle);
    traduction = nouvelle;
    return true;
}

namespace {

// The path typed in the dialog's name field, read as the system reads it. Qt's answer is the
// text cleaned by hand: "x/../bureau.hvn", with x a link to another folder, became the
// bureau.hvn beside x, where the system (and the command line) opens the one in the parent of
// x's target. The text is taken as typed, from the dialog's folder, with the extension added to
// a name that has none, as the dialog adds it. Nothing when no name was typed, or for what only
// Qt reads (several names in quotes, "~user"): the dialog's answer then stands.
std::optional<std::string> CheminSaisi(const QFileDialog& dialogue, const std::string& extension) {
    const auto* champ = dialogue.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!champ) return {};
    std::string texte = CheminDepuisQ(champ->text());
    if (texte.empty() || texte.find('"') != std::string::npos) return {};
    if (texte == "~" || texte.starts_with("~/"))
        texte = CheminDepuisQ(QDir::homePath()) + texte.substr(1);
    else if (texte.front() == '~')
        return {};
    if (texte.front() != '/') texte = CheminDepuisQ(dialogue.directory().absolutePath()) + "/" + texte;
    const std::string nom = NomDuChemin(texte);
    if (!extension.empty() && !nom.empty() && nom.find('.') == std::string::npos && !DossierExiste(texte))
        texte += "." + extension;
    return CheminAbsolu(texte);
}

// A progress dialog, window-modal, shown only when the task lasts. Its bar is moved, and the events
// handled, at most every 100 ms, so that a task reporting each small step stays as fast.
class CProgressionQt : public CProgression {
public:
    CProgressionQt(const std::string& texte, int maximum)
        : m_Dialogue(VersQ(texte), VersQ(Texte("LIB_ButtonAnnuler")), 0, std::max(maximum, 1),
                     QApplication::activeWindow()) {
        m_Dialogue.setWindowTitle(QApplication::applicationName());
        m_Dialogue.setWindowModality(Qt::WindowModal);
        m_Dialogue.setMinimumDuration(700);
        m_Dialogue.setAutoClose(false);
        m_Dialogue.setAutoReset(false);
        m_Dialogue.setValue(0);
        m_Derniere.start();
    }

    ~CProgressionQt() override {
        if (m_Fleche && QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }

    bool Avancer(int valeur) override {
        if (m_Derniere.elapsed() >= 100) {
            m_Dialogue.setValue(std::clamp(valeur, 0, m_Dialogue.maximum()));   // handles the events when modal
            m_Derniere.restart();
            // Once shown, the dialog tells the task goes on: the pointer over "Annuler" is an arrow,
            // not the hourglass put up for the task.
            if (!m_Fleche && m_Dialogue.isVisible()) {
                QApplication::setOverrideCursor(Qt::ArrowCursor);
                m_Fleche = true;
            }
        }
        return !m_Dialogue.wasCanceled();
    }

private:
    QProgressDialog m_Dialogue;
    QElapsedTimer m_Derniere;
    bool m_Fleche = false;
};

// Message boxes and dialogs of the program, on Qt.
class CServicesQt : public CServicesFenetres {
public:
    int Message(const std::string& texte, const std::string& titre, TypeMessage type, int boutons,
                const std::vector<std::string>& libelles) override {
        if (!FenetresPossibles()) {
            // No window can be shown: say it on stderr and answer as the box would by default.
            const std::string ligne = titre.empty() ? texte : titre + " : " + texte;
            std::fprintf(stderr, "%s\n", Cp1252VersUtf8(ligne).c_str());
            return ReponseParDefaut(boutons);
        }
        RendreCurseur();

        QMessageBox boite;
        PreparerBoiteMessage(boite, texte, titre, type, boutons, libelles);
        boite.exec();

        switch (boite.standardButton(boite.clickedButton())) {
            case QMessageBox::Ok: return IDOK;
            case QMessageBox::Cancel: return IDCANCEL;
            case QMessageBox::Yes: return IDYES;
            case QMessageBox::No: return IDNO;
            default: return ReponseFermeture(boutons);
        }
    }

    std::optional<std::string> OuvrirFichier(const SOptionsFichier& options) override {
        return Fichier(QFileDialog::AcceptOpen, options);
    }
    std::optional<std::string> EnregistrerFichier(const SOptionsFichier& options) override {
        return Fichier(QFileDialog::AcceptSave, options);
    }
    std::optional<std::vector<std::string>> OuvrirFichiers(const SOptionsFichier& options) override {
        if (!FenetresPossibles()) return {};
        RendreCurseur();
        QFileDialog dialogue(QApplication::activeWindow(), VersQ(options.Titre), CheminVersQ(options.Dossier),
                             VersQ(FiltreQt(options.Filtre)));
        PreparerDialogueFichier(dialogue);
        dialogue.setAcceptMode(QFileDialog::AcceptOpen);
        dialogue.setFileMode(QFileDialog::ExistingFiles);
        if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty()) return {};
        std::vector<std::string> chemins;
        for (const QString& chemin : dialogue.selectedFiles()) chemins.push_back(CheminDepuisQ(chemin));
        return chemins;
    }

    std::optional<int> ChoisirCouleur(int initiale) override {
        if (!FenetresPossibles()) return {};
        RendreCurseur();
        const QColor couleur = QColorDialog::getColor(CouleurQt(initiale), QApplication::activeWindow());
        if (!couleur.isValid()) return {};
        return CouleurWindows(couleur);
    }

    bool ConfigurerImpression(QPrinter& imprimante) override {
        if (!FenetresPossibles()) return false;
        RendreCurseur();
        if (!QPrinterInfo::availablePrinterNames().isEmpty()) {
            QPrintDialog dialogue(&imprimante, QApplication::activeWindow());
            return dialogue.exec() == QDialog::Accepted;
        }
        // No printer on this machine: the print goes to a PDF file.
        SOptionsFichier options;
        options.Filtre = "PDF|*.pdf";
        options.Extension = "pdf";
        options.Titre = Texte("IMPRESSION_PDF");
        options.Nom = CheminDepuisQ(QFileInfo(imprimante.outputFileName()).fileName());
        const std::optional<std::string> chemin = EnregistrerFichier(options);
        if (!chemin) return false;
        imprimante.setOutputFormat(QPrinter::PdfFormat);
        imprimante.setOutputFileName(CheminVersQ(*chemin));
        return true;
    }

    int MontrerModal(QDialog& dialogue) override {
        RendreCurseur();
        return dialogue.exec();
    }

    std::unique_ptr<CProgression> Progression(const std::string& texte, int maximum) override {
        if (!FenetresPossibles()) return CServicesFenetres::Progression(texte, maximum);
        return std::make_unique<CProgressionQt>(texte, maximum);
    }

private:
    std::optional<std::string> Fichier(QFileDialog::AcceptMode mode, const SOptionsFichier& options) {
        if (!FenetresPossibles()) return {};
        RendreCurseur();
        QFileDialog dialogue(QApplication::activeWindow(), VersQ(options.Titre), CheminVersQ(options.Dossier),
                             VersQ(FiltreQt(options.Filtre)));
        PreparerDialogueFichier(dialogue);
        dialogue.setAcceptMode(mode);
        dialogue.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        dialogue.setDefaultSuffix(VersQ(options.Extension));
        if (!options.DemanderEcrasement) dialogue.setOption(QFileDialog::DontConfirmOverwrite);
        if (!options.Nom.empty()) dialogue.selectFile(CheminVersQ(options.Nom));
        if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty()) return {};
        if (std::optional<std::string> saisi = CheminSaisi(dialogue, options.Extension)) return saisi;
        return CheminDepuisQ(dialogue.selectedFiles().front());
    }
};

std::unique_ptr<CServicesFenetres>& ServicesInstalles() {
    static std::unique_ptr<CServicesFenetres> services;
    return services;
}

bool ReponseDuJeu(int reponse, int boutons) {
    switch (boutons) {
        case MB_OKCANCEL: return reponse == IDOK || reponse == IDCANCEL;
        case MB_YESNO: return reponse == IDYES || reponse == IDNO;
        case MB_YESNOCANCEL: return reponse == IDYES || reponse == IDNO || reponse == IDCANCEL;
        default: return reponse == IDOK;
    }
}

// The text quoted for a failure report, in UTF-8 for the terminal.
std::string EntreGuillemets(const std::string& texte) {
    std::string resultat = "\"";
    resultat += Cp1252VersUtf8(texte);
    resultat += '"';
    return resultat;
}

}  // namespace

void ProposerChemin(SOptionsFichier& options, const std::string& chemin) {
    options.Nom = NomDuChemin(chemin);
    if (chemin.find('/') != std::string::npos) options.Dossier = DossierDuChemin(chemin);
}

std::optional<std::vector<std::string>> CServicesFenetres::OuvrirFichiers(const SOptionsFichier& options) {
    std::optional<std::string> chemin = OuvrirFichier(options);
    if (!chemin) return {};
    return std::vector<std::string>{std::move(*chemin)};
}

std::unique_ptr<CProgression> CServicesFenetres::Progression(const std::string&, int) {
    return std::make_unique<CProgression>();
}

CSablier::CSablier() : m_Actif(true) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Sabliers().push_back(this);
}

CSablier::~CSablier() { Arreter(); }

void CSablier::Arreter() {
    if (!m_Actif) return;
    m_Actif = false;
    QApplication::restoreOverrideCursor();
    auto& sabliers = Sabliers();
    sabliers.erase(std::remove(sabliers.begin(), sabliers.end(), this), sabliers.end());
}

void CSablier::ArreterTous() {
    while (!Sabliers().empty()) Sabliers().back()->Arreter();
}

int CSablier::NombreActifs() { return static_cast<int>(Sabliers().size()); }

int ReponseParDefaut(int boutons) { return boutons == MB_YESNO || boutons == MB_YESNOCANCEL ? IDYES : IDOK; }

int ReponseFermeture(int boutons) {
    if (boutons == MB_OKCANCEL || boutons == MB_YESNOCANCEL) return IDCANCEL;
    return boutons == MB_YESNO ? IDNO : IDOK;
}

std::string FiltreQt(const std::string& filtre) {
    if (filtre.find('|') == std::string::npos) return filtre;
    std::vector<std::string> parties;
    size_t debut = 0;
    for (size_t fin; (fin = filtre.find('|', debut)) != std::string::npos; debut = fin + 1)
        parties.push_back(filtre.substr(debut, fin - debut));
    parties.push_back(filtre.substr(debut));

    std::string resultat;
    for (size_t i = 0; i + 1 < parties.size(); i += 2) {
        std::string motifs = parties[i + 1];
        for (char& c : motifs)
            if (c == ';') c = ' ';
        // A label that already shows its patterns ("Projet (*.hvn)") would show them twice.
        std::string libelle = parties[i];
        for (const std::string& montre : {parties[i + 1], motifs}) {
            const std::string suffixe = " (" + montre + ")";
            if (libelle.size() > suffixe.size() && libelle.ends_with(suffixe)) {
                libelle.resize(libelle.size() - suffixe.size());
                break;
            }
        }
        if (!resultat.empty()) resultat += ";;";
        resultat += libelle + " (" + motifs + ")";
    }
    return resultat;
}

CServicesScriptes::CServicesScriptes(FonctionEchec echec) : m_Echec(std::move(echec)) {}

void CServicesScriptes::Echouer(const std::string& message) {
    if (!m_Echec) throw std::logic_error(message);
    m_Echec(message);
}

int CServicesScriptes::Message(const std::string& texte, const std::string& titre, TypeMessage type, int boutons,
                               const std::vector<std::string>& libelles) {
    m_Messages.push_back({texte, titre, type, boutons, libelles});
    if (libelles.size() > BoutonsDuJeu(boutons).size())
        Echouer(std::to_string(libelles.size()) + " button names for a box of fewer buttons: " + EntreGuillemets(texte));
    if (boutons == MB_OK) return IDOK;
    if (m_Reponses.empty()) {
        Echouer("Unscripted question: " + EntreGuillemets(texte));
        return ReponseFermeture(boutons);
    }
    const int reponse = m_Reponses.front();
    const std::function<void()> pendant = std::move(m_Pendants.front());
    m_Reponses.pop_front();
    m_Pendants.pop_front();
    if (pendant) pendant();
    if (!ReponseDuJeu(reponse, boutons)) {
        Echouer("Scripted answer " + std::to_string(reponse) + " is not a button of the question " +
                EntreGuillemets(texte));
        return ReponseFermeture(boutons);
    }
    return reponse;
}

std::optional<std::string> CServicesScriptes::Fichier(bool enregistrer, const SOptionsFichier& options) {
    m_DemandesFichier.push_back({enregistrer, options});
    if (m_Fichiers.empty()) {
        Echouer(std::string(enregistrer ? "Unscripted save dialog: " : "Unscripted open dialog: ") +
                EntreGuillemets(options.Titre) + ", filter " + EntreGuillemets(options.Filtre));
        return {};
    }
    std::optional<std::string> chemin = std::move(m_Fichiers.front());
    m_Fichiers.pop_front();
    return chemin;
}

std::optional<std::string> CServicesScriptes::OuvrirFichier(const SOptionsFichier& options) {
    return Fichier(false, options);
}

std::optional<std::string> CServicesScriptes::EnregistrerFichier(const SOptionsFichier& options) {
    return Fichier(true, options);
}

std::optional<int> CServicesScriptes::ChoisirCouleur(int initiale) {
    if (m_Couleurs.empty()) {
        Echouer("Unscripted colour choice from " + std::to_string(initiale));
        return {};
    }
    const std::optional<int> couleur = m_Couleurs.front();
    m_Couleurs.pop_front();
    return couleur;
}

bool CServicesScriptes::ConfigurerImpression(QPrinter& imprimante) {
    if (m_Impressions.empty()) {
        Echouer("Unscripted print set-up");
        return false;
    }
    const std::optional<std::string> chemin = std::move(m_Impressions.front());
    m_Impressions.pop_front();
    if (!chemin) return false;
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(CheminVersQ(*chemin));
    return true;
}

int CServicesScriptes::MontrerModal(QDialog& dialogue) {
    if (m_Etapes.empty()) {
        Echouer("Unscripted modal show of " + std::string(dialogue.metaObject()->className()) + " " +
                EntreGuillemets(DepuisQ(dialogue.objectName())));
        return QDialog::Rejected;
    }
    const EtapeModale etape = std::move(m_Etapes.front());
    m_Etapes.pop_front();
    return etape(dialogue);
}

namespace {

// Records each step into the services' list and answers the cancellation they were scripted with.
class CProgressionScriptee : public CProgression {
public:
    CProgressionScriptee(std::vector<CServicesScriptes::SProgression>& liste, std::optional<int> annulation)
        : m_Liste(liste), m_Indice(liste.size() - 1), m_Annulation(annulation) {}
    bool Avancer(int valeur) override {
        m_Liste[m_Indice].Etapes.push_back(valeur);
        return !(m_Annulation && valeur >= *m_Annulation);
    }

private:
    std::vector<CServicesScriptes::SProgression>& m_Liste;
    size_t m_Indice;
    std::optional<int> m_Annulation;
};

}  // namespace

std::unique_ptr<CProgression> CServicesScriptes::Progression(const std::string& texte, int maximum) {
    m_Progressions.push_back({texte, maximum, {}});
    std::optional<int> annulation;
    if (!m_Annulations.empty()) {
        annulation = m_Annulations.front();
        m_Annulations.pop_front();
    }
    return std::make_unique<CProgressionScriptee>(m_Progressions, annulation);
}

void CServicesScriptes::VerifierScriptEpuise() {
    std::string restes;
    const auto ajouter = [&restes](size_t nombre, const char* quoi) {
        if (nombre == 0) return;
        if (!restes.empty()) restes += ", ";
        restes += std::to_string(nombre) + " " + quoi;
    };
    ajouter(m_Reponses.size(), "message answer(s)");
    ajouter(m_Fichiers.size(), "file dialog answer(s)");
    ajouter(m_Couleurs.size(), "colour answer(s)");
    ajouter(m_Impressions.size(), "print set-up answer(s)");
    ajouter(m_Etapes.size(), "modal step(s)");
    ajouter(m_Annulations.size(), "progress cancellation(s)");
    if (restes.empty()) return;
    if (!m_Reponses.empty()) restes += "; next message answer " + std::to_string(m_Reponses.front());
    if (!m_Fichiers.empty())
        restes += "; next file " + (m_Fichiers.front() ? EntreGuillemets(*m_Fichiers.front()) : "cancelled");
    // Reported once: the script starts afresh.
    m_Reponses.clear();
    m_Pendants.clear();
    m_Fichiers.clear();
    m_Couleurs.clear();
    m_Impressions.clear();
    m_Etapes.clear();
    m_Annulations.clear();
    Echouer("Script left over, no question took it: " + restes);
}

CServicesFenetres& Services() {
    std::unique_ptr<CServicesFenetres>& services = ServicesInstalles();
    if (!services) services = std::make_unique<CServicesQt>();
    return *services;
}

std::unique_ptr<CServicesFenetres> InstallerServices(std::unique_ptr<CServicesFenetres> services) {
    std::unique_ptr<CServicesFenetres> precedents = std::move(ServicesInstalles());
    ServicesInstalles() = std::move(services);
    return precedents;
}
