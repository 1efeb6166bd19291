#include "manager/TFormGestionCalculs.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHelpEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QThread>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/CSystemeAide.h"
#include "core/CellulesFixes.h"
#include "core/Services.h"
#include "manager/CGestionnaireCalculs.h"
#include "manager/SignauxArret.h"
#include "platform/CouleurQt.h"
#include "platform/FichierTexte.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "platform/Processus.h"
#include "platform/VerrouJournal.h"

TFormGestionCalculs* FormGestionCalculs = nullptr;

#if defined(__SANITIZE_THREAD__)
#define HALVANE_VERIFICATION_FILS 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define HALVANE_VERIFICATION_FILS 1
#endif
#endif
#ifdef HALVANE_VERIFICATION_FILS
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

namespace {

// A hand-over from a thread of ours to the window's, through Qt's queue of posted events. Qt
// guards that queue with its own mutex, which the thread checker cannot see, Qt not being built
// with it: the hand-over would read as a race with any event the window's thread posts. Under
// that checker, the accesses of this call alone go unchecked.
template <typename Appel>
void PasserAuFilDeQt(Appel&& appel) {
#ifdef HALVANE_VERIFICATION_FILS
    __tsan_ignore_thread_begin();
    appel();
    __tsan_ignore_thread_end();
#else
    appel();
#endif
}

}  // namespace

namespace {

constexpr int kContexteAide = 67;
constexpr int kColonnes = 5;
constexpr int kLargeursColonnes[kColonnes] = {300, 20, 100, 80, 300};
// The window's size when it opens.
constexpr int kLargeurInitiale = 921;
constexpr int kHauteurInitiale = 427;
// The rows whose heights are set in one go: a long queue's are set a slice at a time, the
// events (a repaint, a click, a stop) handled in between.
constexpr int kLignesParTranche = 1000;

std::string RepertoireSolveur() { return RepertoireRacine() + "/solveur/acoustique"; }

// The message as the grid shows it: the engine writes its elapsed time with a decimal point
// ("55.8 seconde(s)"), which the grid shows with the program's decimal comma. The state file
// keeps the engine's text.
std::string MessageAffiche(std::string message) {
    const size_t fin = message.find(" seconde(s)");
    if (fin == std::string::npos) return message;
    size_t debut = fin;
    while (debut > 0 && ((message[debut - 1] >= '0' && message[debut - 1] <= '9') || message[debut - 1] == '.')) --debut;
    std::replace(message.begin() + static_cast<std::ptrdiff_t>(debut), message.begin() + static_cast<std::ptrdiff_t>(fin), '.',
                 SeparateurDecimal());
    return message;
}

// The lines of a message a row shows at most: a longer one (a consolidation's blocking reason
// names folders and what to do) ends its last line with an ellipsis, and shows whole in the
// cell's tooltip and in the row's detail (a double click), so that several rows fit in view. The
// path, which tells the rows apart, always shows whole.
constexpr int kColonneMessage = 4;
constexpr int kLignesMessage = 3;
// The characters a message line holds at least in view: with a larger text, its column widens
// with it, so that its first lines still say what matters (the program that holds a folder's
// lock name, after the withdrawal's words).
constexpr int kCaracteresMessage = 40;

// A row as high as its wrapped texts, the message up to kLignesMessage lines, with the line
// spacing they are measured with, the cell's focus frame above and below and the grid line: Qt's
// own hint lays the lines out without their leading and leaves out the frame, which in some fonts
// cuts the last line by a pixel.
class CDelegueTexteEnveloppe : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Set while the window measures widths: the wrapped height is not laid out then.
    bool LargeurSeule = false;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize taille = QStyledItemDelegate::sizeHint(option, index);
        const QWidget* vue = option.widget;
        if (!vue || LargeurSeule) return taille;
        const int cadre = vue->style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, vue);
        const int hauteur = std::max(taille.height(), HauteurTexte(option, index) + 2 * cadre + 1);
        if (index.column() != kColonneMessage) return taille.expandedTo(QSize(0, hauteur));
        const int plafond = kLignesMessage * QFontMetrics(Police(option, index)).lineSpacing() + 2 * cadre + 1;
        taille.setHeight(std::min(hauteur, plafond));
        return taille;
    }

    // A message cut to the row's lines is drawn from its first line, the last one it shows ending
    // with an ellipsis.
    void paint(QPainter* peintre, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem cellule = option;
        initStyleOption(&cellule, index);
        if (index.column() == kColonneMessage && cellule.widget && Coupe(cellule, index)) {
            const QStyle* style = cellule.widget->style();
            const int marge = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, cellule.widget) + 1;
            const int cadre = style->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, cellule.widget);
            // The cell is the row less its grid line.
            const int lignes = std::max(1, (cellule.rect.height() - 2 * cadre) / QFontMetrics(cellule.font).lineSpacing());
            cellule.text = PremieresLignes(cellule.text, cellule.font, cellule.rect.width() - 2 * marge, lignes);
            cellule.displayAlignment = (cellule.displayAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
        }
        const QStyle* style = cellule.widget ? cellule.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cellule, peintre, cellule.widget);
    }

    // The tooltip of a cut message: its whole text, wrapped.
    bool helpEvent(QHelpEvent* evenement, QAbstractItemView* vue, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (evenement && evenement->type() == QEvent::ToolTip && index.column() == kColonneMessage &&
            Coupe(option, index)) {
            const QString texte = Qt::convertFromPlainText(index.data().toString(), Qt::WhiteSpaceNormal);
            QToolTip::showText(evenement->globalPos(), texte, vue->viewport(), option.rect);
            return true;
        }
        return QStyledItemDelegate::helpEvent(evenement, vue, option, index);
    }

private:
    static QFont Police(const QStyleOptionViewItem& option, const QModelIndex& index) {
        if (const QVariant demandee = index.data(Qt::FontRole); demandee.isValid()) return demandee.value<QFont>();
        return option.font;
    }
    // The height of the cell's text wrapped in its width.
    static int HauteurTexte(const QStyleOptionViewItem& option, const QModelIndex& index) {
        const QWidget* vue = option.widget;
        const int marge = vue->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vue) + 1;
        const QRect place = option.rect.adjusted(marge, 0, -marge, 0);
        return QFontMetrics(Police(option, index)).boundingRect(place, Qt::TextWordWrap, index.data().toString()).height();
    }
    // The first lines of the text wrapped in `largeur` (at a word's end, else anywhere in a long
    // word), the last one ending with an ellipsis, each on a line of its own: what the style then
    // lays out is those lines and no more.
    static QString PremieresLignes(const QString& texte, const QFont& police, int largeur, int lignes) {
        QTextLayout mise(texte, police);
        QTextOption enveloppe;
        enveloppe.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        mise.setTextOption(enveloppe);
        mise.beginLayout();
        QString premieres;
        for (int n = 0; n < lignes; ++n) {
            QTextLine ligne = mise.createLine();
            if (!ligne.isValid()) break;
            ligne.setLineWidth(largeur);
            if (n + 1 < lignes) {
                premieres += texte.mid(ligne.textStart(), ligne.textLength()) + QChar::LineSeparator;
            } else {
                QString reste = texte.mid(ligne.textStart());
                reste.replace(QLatin1Char('\n'), QLatin1Char(' '));
                premieres += QFontMetrics(police).elidedText(reste, Qt::ElideRight, largeur);
            }
        }
        mise.endLayout();
        return premieres;
    }
    // Whether the cell's text needs more lines than its row shows (the cell: the row less its grid
    // line).
    static bool Coupe(const QStyleOptionViewItem& option, const QModelIndex& index) {
        const int cadre = option.widget->style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, option.widget);
        return HauteurTexte(option, index) + 2 * cadre > option.rect.height();
    }
};

// The grid not repainted while many of its cells and rows change: a row resized in a grid that
// updates itself places every row again, which for a long queue takes minutes.
class CGrilleFigee {
public:
    explicit CGrilleFigee(QTableWidget& grille) : m_Grille(grille), m_Active(grille.updatesEnabled()) {
        if (m_Active) m_Grille.setUpdatesEnabled(false);
    }
    ~CGrilleFigee() {
        if (m_Active) m_Grille.setUpdatesEnabled(true);
    }
    CGrilleFigee(const CGrilleFigee&) = delete;
    CGrilleFigee& operator=(const CGrilleFigee&) = delete;

private:
    QTableWidget& m_Grille;
    bool m_Active;
};

}  // namespace

std::string CheminEtatGestion() { return CheminEtatGestion(RepertoireSolveur()); }

bool SignalerCopieEnCours() {
    if (!GestionnaireEnCours()) return false;
    CreerSignalAffiche();
    return true;
}

int PrendreInstanceGestionnaire(int& verrou) {
    const std::string chemin = CheminVerrouGestionnaire();
    verrou = PrendreVerrouFichier(chemin);
    if (verrou < 0) {
        const int erreur = errno;
        if (SignalerCopieEnCours()) return 0;
        Services().Message(TexteVerrouRefuse(chemin, erreur));
        return -1;
    }
    // No other manager runs: a state file an older run left, that this user may neither write
    // nor replace, is said now, before any queue file is taken and kept nowhere.
    if (const std::string refus = TexteEtatGestionRefuse(CheminEtatGestion()); !refus.empty()) {
        ::close(verrou);
        verrou = -1;
        Services().Message(refus);
        return -1;
    }
    return 1;
}

std::string TexteConseil(int nombre, int maximum, bool unCalculEnCours, bool unCalculTermine) {
    std::string texte;
    auto ajouter = [&texte](const char* cle) {
        if (!texte.empty()) texte += '\n';
        texte += Texte(cle);
    };
    if (nombre == maximum) ajouter("GC_CONSEIL_MAXIMUM");
    if (unCalculEnCours) ajouter("GC_CONSEIL_EN_COURS");
    if (unCalculTermine) ajouter("GC_CONSEIL_OK");
    return texte;
}

int NombreParalleleInitial(int nombreProcesseurs) { return std::max(1, nombreProcesseurs / 2); }

TFormGestionCalculs::TFormGestionCalculs(QWidget* parent, bool verifierInstance)
    : TFormHalvane(parent), m_Gestionnaire(std::make_unique<CGestionnaireCalculs>()) {
    setObjectName("FormGestionCalculs");
    setWindowTitle(VersQ("Gestion des calculs"));
    SetHelpContext(kContexteAide);

    auto bouton = [](QWidget* parent, const char* nom, const char* texte) {
        auto* b = new QPushButton(QString::fromUtf8(texte), parent);
        b->setObjectName(nom);
        return b;
    };
    GroupBoxListeCalculs = new QGroupBox(VersQ("Liste des calculs"), this);
    GroupBoxListeCalculs->setObjectName("GroupBoxListeCalculs");

    StringGridCalculs = new QTableWidget(GroupBoxListeCalculs);
    StringGridCalculs->setObjectName("StringGridCalculs");
    FixerCellules(*StringGridCalculs, 1, 0);
    StringGridCalculs->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGridCalculs->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGridCalculs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridCalculs->setTabKeyNavigation(true);
    StringGridCalculs->verticalHeader()->setDefaultSectionSize(20);
    // A long message wraps in the last column, which takes the room left, and its row grows: the
    // whole of it shows without scrolling. The rows' heights are set by the window (a header
    // sizing every row to its contents lays out a hundred thousand rows at each change).
    StringGridCalculs->horizontalHeader()->setStretchLastSection(true);
    StringGridCalculs->setWordWrap(true);
    StringGridCalculs->setItemDelegate(new CDelegueTexteEnveloppe(StringGridCalculs));

    PanelListeCalculs = new QWidget(GroupBoxListeCalculs);
    PanelListeCalculs->setObjectName("PanelListeCalculs");
    ButtonStopper = bouton(PanelListeCalculs, "ButtonStopper", "Stopper");
    ButtonMonter = bouton(PanelListeCalculs, "ButtonMonter", "Monter");
    ButtonDescendre = bouton(PanelListeCalculs, "ButtonDescendre", "Descendre");
    ButtonImmediat = bouton(PanelListeCalculs, "ButtonImmediat", "Immédiat");
    ButtonRetirer = bouton(PanelListeCalculs, "ButtonRetirer", "Retirer");
    ButtonNettoyer = bouton(PanelListeCalculs, "ButtonNettoyer", "Nettoyer");

    TimerScrutation = new QTimer(this);
    TimerScrutation->setObjectName("TimerScrutation");

    LabelNbCalculParallele = new QLabel(QString::fromUtf8("Nombre de calculs en parallèle :"), this);
    LabelNbCalculParallele->setObjectName("LabelNbCalculParallele");

    EditNbCalculParallele = new QLineEdit(QStringLiteral("1"), this);
    EditNbCalculParallele->setObjectName("EditNbCalculParallele");
    EditNbCalculParallele->setReadOnly(true);
    EditNbCalculParallele->setAlignment(Qt::AlignRight);
    LabelNbCalculParallele->setBuddy(EditNbCalculParallele);

    UpDownNbCalculParallele = new QSpinBox(this);
    UpDownNbCalculParallele->setObjectName("UpDownNbCalculParallele");
    UpDownNbCalculParallele->setWrapping(false);
    UpDownNbCalculParallele->setRange(1, 1);

    LabelMsg = new QLabel(this);
    LabelMsg->setObjectName("LabelMsg");
    LabelMsg->setText(QString::fromUtf8("L'utilisation du maximum peut dégrader les performances du PC"));
    LabelMsg->setStyleSheet("color: black");
    LabelMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    LabelErreurEtat = new QLabel(this);
    LabelErreurEtat->setObjectName("LabelErreurEtat");
    LabelErreurEtat->setStyleSheet("color: red");
    LabelErreurEtat->setWordWrap(true);
    LabelErreurEtat->setVisible(false);

    ButtonAide = bouton(this, "ButtonAide", "Aide");
    ButtonFermer = bouton(this, "ButtonFermer", "Fermer");

    const std::pair<QWidget*, const char*> bulles[] = {
        {ButtonStopper, "HINT_ButtonStopper"},   {ButtonMonter, "HINT_ButtonMonter"},
        {ButtonDescendre, "HINT_ButtonDescendre"}, {ButtonImmediat, "HINT_ButtonImmediat"},
        {ButtonRetirer, "HINT_ButtonRetirer"},   {ButtonNettoyer, "HINT_ButtonNettoyer"},
        {EditNbCalculParallele, "HINT_EditNbCalculParallele"}};
    for (const auto& [controle, cle] : bulles) controle->setToolTip(VersQ(Texte(cle)));

    Disposer();

    connect(ButtonStopper, &QPushButton::clicked, this, [this] { ButtonStopperClick(); });
    connect(ButtonMonter, &QPushButton::clicked, this, [this] { ButtonMonterClick(); });
    connect(ButtonDescendre, &QPushButton::clicked, this, [this] { ButtonDescendreClick(); });
    connect(ButtonImmediat, &QPushButton::clicked, this, [this] { ButtonImmediatClick(); });
    connect(ButtonRetirer, &QPushButton::clicked, this, [this] { ButtonRetirerClick(); });
    connect(ButtonNettoyer, &QPushButton::clicked, this, [this] { ButtonNettoyerClick(); });
    connect(ButtonAide, &QPushButton::clicked, this, [this] { ButtonAideClick(); });
    LierBouton(ButtonFermer, mrOk, [this] { ButtonFermerClick(); });
    connect(TimerScrutation, &QTimer::timeout, this, [this] { TimerScrutationTimer(); });
    connect(StringGridCalculs, &QTableWidget::cellDoubleClicked, this, [this](int ligne) { MontrerDetailLigne(ligne); });
    // A column that changes width may wrap any row anew: the heights are set again once the
    // events of the moment are through.
    connect(StringGridCalculs->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { HauteursPerimees(); });
    m_Gestionnaire->DefinirInterruption([this] { return Interrompu(); });
    // Called on the operation's thread, and on the engines' watcher: the result is taken in on
    // this one.
    m_Gestionnaire->DefinirSignalOperation([this] {
        PasserAuFilDeQt(
            [this] { QMetaObject::invokeMethod(this, [this] { OperationTerminee(); }, Qt::QueuedConnection); });
    });
    m_Gestionnaire->DefinirSignalFinMoteur([this] {
        PasserAuFilDeQt(
            [this] { QMetaObject::invokeMethod(this, [this] { MoteurTermine(); }, Qt::QueuedConnection); });
    });
    connect(EditNbCalculParallele, &QLineEdit::textChanged, this, [this] { EditNbCalculParalleleChange(); });
    connect(UpDownNbCalculParallele, &QSpinBox::valueChanged, this,
            [this](int valeur) { EditNbCalculParallele->setText(QString::number(valeur)); });

    // One manager per installation: the process that holds its lock. When another one holds it,
    // that manager is told to come to the front, and this one ends before showing anything.
    // A lock that cannot be taken and that no manager holds is reported, and this one ends too:
    // running without it, every start would run one more queue.
    if (verifierInstance) {
        const int instance = PrendreInstanceGestionnaire(m_Verrou);
        if (instance <= 0) std::exit(instance == 0 ? 0 : 1);
    }

    AfficherGrille();
    StringGridCalculs->viewport()->installEventFilter(this);
    FormCreate();
}

TFormGestionCalculs::~TFormGestionCalculs() {
    FormDestroy();
    if (m_Verrou >= 0) ::close(m_Verrou);
}

void TFormGestionCalculs::Disposer() {
    // The row buttons in a column beside the grid, the move buttons apart from the others.
    auto* colonne = new QVBoxLayout(PanelListeCalculs);
    colonne->setContentsMargins(8, 0, 8, 0);
    colonne->addWidget(ButtonStopper);
    colonne->addSpacing(20);
    for (QPushButton* b : {ButtonMonter, ButtonDescendre, ButtonImmediat, ButtonRetirer}) colonne->addWidget(b);
    colonne->addSpacing(20);
    colonne->addWidget(ButtonNettoyer);
    colonne->addStretch();
    // A red line shown under the grid takes height from the group, never from the buttons'
    // texts: the window grows instead.
    for (QPushButton* b : {ButtonStopper, ButtonMonter, ButtonDescendre, ButtonImmediat, ButtonRetirer, ButtonNettoyer})
        b->setMinimumHeight(b->sizeHint().height());

    auto* liste = new QHBoxLayout(GroupBoxListeCalculs);
    liste->addWidget(StringGridCalculs, 1);
    liste->addWidget(PanelListeCalculs);

    // The count is the edit's text; the up-down beside it shows its arrows only.
    if (auto* texte = UpDownNbCalculParallele->findChild<QLineEdit*>()) texte->setVisible(false);
    QStyleOptionSpinBox option;
    option.initFrom(UpDownNbCalculParallele);
    const int largeurFleches =
        style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, UpDownNbCalculParallele).width();
    UpDownNbCalculParallele->setFixedWidth(std::max(16, largeurFleches + 4));
    const QFontMetrics mesure(EditNbCalculParallele->font());
    EditNbCalculParallele->setFixedWidth(mesure.horizontalAdvance(QStringLiteral("000")) + 12);

    // The advice label is given room for its three lines at once, so that the window never
    // grows nor cuts them when they appear.
    const QFontMetrics mesureConseil(LabelMsg->font());
    const QString conseils = VersQ(TexteConseil(1, 1, true, true));
    const QRect place = mesureConseil.boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop, conseils);
    LabelMsg->setMinimumSize(place.size());

    auto* nombre = new QHBoxLayout;
    nombre->setSpacing(4);
    nombre->addWidget(LabelNbCalculParallele);
    nombre->addWidget(EditNbCalculParallele);
    nombre->addWidget(UpDownNbCalculParallele);

    auto* bas = new QHBoxLayout;
    bas->addLayout(nombre);
    bas->setAlignment(nombre, Qt::AlignTop);
    bas->addSpacing(12);
    bas->addWidget(LabelMsg, 1);
    bas->addWidget(ButtonAide, 0, Qt::AlignTop);
    bas->addWidget(ButtonFermer, 0, Qt::AlignTop);

    auto* fenetre = new QVBoxLayout(this);
    fenetre->addWidget(GroupBoxListeCalculs, 1);
    fenetre->addWidget(LabelErreurEtat);
    fenetre->addLayout(bas);
    resize(kLargeurInitiale, kHauteurInitiale);
}

void TFormGestionCalculs::FormCreate() {
    if (InitialiserAide() == 0) Message(kMessageAideAbsente);
}

void TFormGestionCalculs::FormShow() {
    Gestionnaire().Lignes().clear();

    const int processeurs = NombreProcesseurs();
    {
        const QSignalBlocker bloque(UpDownNbCalculParallele);
        UpDownNbCalculParallele->setRange(1, std::max(1, processeurs));
        UpDownNbCalculParallele->setValue(NombreParalleleInitial(processeurs));
    }
    EditNbCalculParallele->setText(QString::number(NombreParalleleInitial(processeurs)));

    const std::string etat = CheminEtatGestion();
    Restaurer(etat);
    AfficherGrille();
    // From now on the queue is on disk as it changes: a manager ended in any way loses nothing.
    Gestionnaire().ConserverEtat(etat, DepuisQ(EditNbCalculParallele->text()));

    for (QPushButton* b : {ButtonStopper, ButtonMonter, ButtonDescendre, ButtonImmediat, ButtonRetirer, ButtonNettoyer})
        b->setEnabled(false);

    TimerScrutation->setInterval(1000);
    TimerScrutation->start();
}

bool TFormGestionCalculs::FormCloseQuery() {
    if (m_Arret) return true;
    const auto& lignes = Gestionnaire().Lignes();
    const bool enAttente = std::any_of(lignes.begin(), lignes.end(), [](const LigneCalcul& l) {
        return !l.Chemin.empty() && l.Etat == kEtatEnAttente;
    });
    if (!enAttente) return true;
    // The question says the waiting calculations will not be started: none is while it waits for
    // its answer. On "No" the scans go on.
    SuspendreScrutation();
    if (Message(Texte("GC_QUITTER_ATTENTE"), Texte("GC_CONFIRMATION"), TypeMessage::Question, MB_YESNO) == IDYES) return true;
    // A signal that ended the program meanwhile closed the window already.
    if (!m_Arret) ReprendreScrutation();
    return false;
}

void TFormGestionCalculs::FormClose() {
    SuspendreScrutation();
    // A change of a calculation's files under way ends before the state is written: closing the
    // window cuts none. The window is drawn meanwhile; what the user does waits.
    while (Gestionnaire().OperationsEnCours()) {
        QThread::msleep(20);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        Gestionnaire().RecueillirOperations();
    }
    Sauvegarder(CheminEtatGestion());
}

void TFormGestionCalculs::EditNbCalculParalleleChange() {
    Gestionnaire().DefinirNombreParallele(DepuisQ(EditNbCalculParallele->text()));
    ActualiserMessage();
}

void TFormGestionCalculs::ButtonFermerClick() { close(); }

void TFormGestionCalculs::ArretDemande() {
    if (m_Arret) return;
    m_Arret = true;
    close();
    QCoreApplication::exit(0);
}

void TFormGestionCalculs::TimerScrutationTimer() {
    if (ScrutationEnCours) return;
    ScrutationEnCours = true;
    bool signal = false;
    try {
        signal = Gestionnaire().Scruter(NombreParallele());
    } catch (...) {
        // A failed scan leaves the rows as they are; the next one tries again.
    }
    ScrutationEnCours = false;
    if (Interrompu()) return;   // the program ends: the close writes the state
    AfficherGrille();
    if (signal) {
        // Brought up over the other windows, even from minimised.
        showMinimized();
        showNormal();
        raise();
        activateWindow();
    }
    ActualiserBoutons();
    ActualiserMessage();
}

void TFormGestionCalculs::OperationTerminee() {
    if (!TimerScrutation->isActive() || ScrutationEnCours || Interrompu()) return;
    if (!Gestionnaire().RecueillirOperations()) return;
    AfficherGrille();
    ActualiserBoutons();
    ActualiserMessage();
}

void TFormGestionCalculs::MoteurTermine() {
    if (!TimerScrutation->isActive() || ScrutationEnCours || Interrompu()) return;
    TimerScrutationTimer();
}

void TFormGestionCalculs::ActualiserMessage() {
    const auto& lignes = Gestionnaire().Lignes();
    auto uneLigne = [&lignes](const char* etat) {
        return std::any_of(lignes.begin(), lignes.end(),
                           [etat](const LigneCalcul& l) { return !l.Chemin.empty() && l.Etat == etat; });
    };
    LabelMsg->setText(VersQ(TexteConseil(NombreParallele(), UpDownNbCalculParallele->maximum(),
                                         uneLigne(kEtatEnCours), uneLigne(kEtatOK))));
    const std::string& erreur = Gestionnaire().ErreurEtat();
    std::string texte = Gestionnaire().TexteEtatMisDeCote();
    const auto ajouter = [&texte](const std::string& ligne) { texte += (texte.empty() ? "" : "\n") + ligne; };
    if (!Gestionnaire().AlerteListe().empty()) ajouter(Gestionnaire().AlerteListe());
    if (const std::string remplaces = Gestionnaire().TexteCalculsRemplaces(); !remplaces.empty()) ajouter(remplaces);
    if (const std::string arretees = Gestionnaire().TexteDecoupesArretees(); !arretees.empty()) ajouter(arretees);
    if (!erreur.empty()) texte += (texte.empty() ? "" : "\n") + Texte("GC_ETAT_NON_ECRIT", erreur);
    const std::string files = Gestionnaire().ErreurFilesAttente();
    if (!files.empty()) texte += (texte.empty() ? "" : "\n") + files;
    for (const std::string& projet : Gestionnaire().ProjetsMisAPart()) texte += (texte.empty() ? "" : "\n") + projet;
    if (!texte.empty()) LabelErreurEtat->setText(VersQ(texte));
    LabelErreurEtat->setVisible(!texte.empty());
    // The red line's height comes on top of the grid's and the buttons' own: the window grows
    // by what it lacks, within its screen.
    if (!texte.empty() && isVisible() && layout()) {
        layout()->activate();
        const int manque = PanelListeCalculs->layout()->minimumSize().height() - PanelListeCalculs->height();
        int besoin = height() + manque;
        if (const QScreen* ecran = screen())
            besoin = std::min(besoin, ecran->availableGeometry().height() - (frameGeometry().height() - height()));
        if (besoin > height()) resize(width(), besoin);
    }
}

void TFormGestionCalculs::Sauvegarder(const std::string& chemin) {
    Gestionnaire().Sauvegarder(chemin, DepuisQ(EditNbCalculParallele->text()));
}

void TFormGestionCalculs::Restaurer(const std::string& chemin) {
    std::string nombre;
    if (Gestionnaire().Restaurer(chemin, nombre) != 1) {
        // A state file the reader refuses is kept aside, never written over: its rows may be
        // read by hand. The window says where; the manager goes on with an empty queue. A file
        // the folder does not let it move now is moved by a later state write, and told then.
        Gestionnaire().EcarterEtat(chemin);
        ActualiserMessage();
        return;
    }
    // A damaged list gave the rows that hold their checks: a copy of it is kept for the user,
    // and the next write replaces it. So too when the damage cost no row.
    if (Gestionnaire().RangsIllisibles() > 0 || Gestionnaire().PartiesEndommagees() > 0) {
        Gestionnaire().EcarterEtat(chemin, true);
        ActualiserMessage();
    }
    // A count saved on a machine with more processors is brought into this one's range.
    bool ok = false;
    int valeur = QString::fromStdString(nombre).trimmed().toInt(&ok);
    if (!ok) valeur = NombreParalleleInitial(NombreProcesseurs());
    valeur = std::clamp(valeur, UpDownNbCalculParallele->minimum(), UpDownNbCalculParallele->maximum());
    {
        const QSignalBlocker bloque(UpDownNbCalculParallele);
        UpDownNbCalculParallele->setValue(valeur);
    }
    EditNbCalculParallele->setText(QString::number(valeur));
    AfficherGrille();
}

void TFormGestionCalculs::SuspendreScrutation() {
    TimerScrutation->stop();
    while (ScrutationEnCours) {
        QThread::msleep(100);
        QCoreApplication::processEvents();
    }
}

void TFormGestionCalculs::ReprendreScrutation() {
    // A command's changes are on disk before the scan goes on.
    Gestionnaire().EnregistrerEtat();
    TimerScrutation->start();
}

int TFormGestionCalculs::NombreParallele() const {
    bool ok = false;
    const int valeur = EditNbCalculParallele->text().trimmed().toInt(&ok);
    return ok ? valeur : 1;
}

void TFormGestionCalculs::AfficherGrille() {
    const auto& lignes = Gestionnaire().Lignes();
    // A scan that changed nothing leaves the grid as it is: nothing is written or laid out again.
    if (m_GrilleAJour && lignes == m_Affichees) return;
    m_GrilleAJour = false;
    const CGrilleFigee figee(*StringGridCalculs);
    const int selection = LigneSelectionnee();
    const int nombreLignes = 1 + std::max<int>(1, static_cast<int>(lignes.size()));
    const int avant = StringGridCalculs->rowCount();
    StringGridCalculs->setColumnCount(kColonnes);
    StringGridCalculs->setRowCount(nombreLignes);

    // Only the rows that differ from what the grid shows are written, each changed cell given
    // whole (text, alignment, state's font and colour) before it enters the grid, so that a
    // queue of a hundred thousand rows is written once and then touched row by row.
    for (int c = 0; c < kColonnes; ++c) EcrireCellule(0, c, VersQ(Texte("GC_COLONNE_" + std::to_string(c))));
    std::vector<int> changees;
    for (int r = 1; r < nombreLignes; ++r) {
        // A stop asked (a signal) leaves the grid half written: the program is ending.
        if ((r & 1023) == 0 && Interrompu()) return;
        static const LigneCalcul kVide;
        const LigneCalcul& l = r <= static_cast<int>(lignes.size()) ? lignes[r - 1] : kVide;
        const size_t i = static_cast<size_t>(r - 1);
        if (r < avant && i < m_Affichees.size() && m_Affichees[i] == l) continue;
        EcrireCellule(r, 0, CheminVersQ(l.Chemin));
        EcrireCellule(r, 1, VersQ(l.Parallele));
        EcrireCellule(r, 2, VersQ(l.Depart));
        EcrireCellule(r, 3, VersQ(l.Etat));
        EcrireCellule(r, 4, VersQ(MessageAffiche(l.Message)));
        changees.push_back(r);
    }
    m_Affichees = lignes;

    // The columns' wanted widths: the header and the rows written measured, the rows gone
    // dropped; the widest is sought again among the kept widths only when it narrowed.
    bool plusLargePerdue[4] = {};
    for (int c = 0; c < 4; ++c) {
        std::vector<int>& largeurs = m_LargeursVoulues[c];
        for (size_t r = static_cast<size_t>(nombreLignes); r < largeurs.size(); ++r)
            plusLargePerdue[c] |= largeurs[r] >= m_PlusLarges[c];
        largeurs.resize(static_cast<size_t>(nombreLignes), 0);
    }
    auto mesurer = [&](int r) {
        int avant[4];
        for (int c = 0; c < 4; ++c) avant[c] = m_LargeursVoulues[c][static_cast<size_t>(r)];
        MesurerLigne(r);
        for (int c = 0; c < 4; ++c) {
            const int largeur = m_LargeursVoulues[c][static_cast<size_t>(r)];
            if (largeur >= m_PlusLarges[c]) m_PlusLarges[c] = largeur;
            else if (avant[c] >= m_PlusLarges[c]) plusLargePerdue[c] = true;
        }
    };
    mesurer(0);
    for (int r : changees) mesurer(r);
    for (int c = 0; c < 4; ++c)
        if (plusLargePerdue[c])
            m_PlusLarges[c] = *std::max_element(m_LargeursVoulues[c].begin(), m_LargeursVoulues[c].end());
    AjusterLargeursColonnes();
    // A few rows written are measured now; many, or all after a column changed width, a slice
    // at a time.
    if (changees.size() > kLignesParTranche) HauteursPerimees();
    else
        for (int r : changees) AjusterHauteurLigne(r);
    AjusterHauteurs();
    if (selection > 0) SelectionnerLigne(std::min(selection, nombreLignes - 1));
    m_GrilleAJour = true;
}

void TFormGestionCalculs::AjusterLargeursColonnes() {
    // The design widths, widened where a header or a cell would be cut; the path no wider than
    // leaves the message its design width in view, or kCaracteresMessage characters of a larger
    // text (a longer path wraps, down to half its design width), the message wraps.
    // A column's cells want its widest measure and the grid line (as the view's own hint).
    const QHeaderView* entetes = StringGridCalculs->horizontalHeader();
    const int ligne = StringGridCalculs->showGrid() ? 1 : 0;
    auto voulue = [&](int c) { return std::max(m_PlusLarges[c] + ligne, entetes->sectionSizeHint(c)); };
    int autres = std::max(kLargeursColonnes[kColonnes - 1],
                          kCaracteresMessage * StringGridCalculs->fontMetrics().averageCharWidth());
    for (int c = 1; c + 1 < kColonnes; ++c) {
        const int largeur = std::max(kLargeursColonnes[c], voulue(c));
        if (StringGridCalculs->columnWidth(c) != largeur) StringGridCalculs->setColumnWidth(c, largeur);
        autres += largeur;
    }
    const int place = StringGridCalculs->viewport()->width() - autres;
    const int largeurChemin = std::max(kLargeursColonnes[0] / 2, std::min(voulue(0), place));
    if (StringGridCalculs->columnWidth(0) != largeurChemin) StringGridCalculs->setColumnWidth(0, largeurChemin);
}

bool TFormGestionCalculs::eventFilter(QObject* objet, QEvent* evenement) {
    // The path column follows the grid's width: the window resized by the user, or fitted to its
    // screen as it opens, changes no row.
    if (objet == StringGridCalculs->viewport() && evenement->type() == QEvent::Resize) AjusterLargeursColonnes();
    return TFormHalvane::eventFilter(objet, evenement);
}

void TFormGestionCalculs::MesurerLigne(int r) {
    // The delegate's width for each cell, as the view's column hint takes it.
    auto* delegue = static_cast<CDelegueTexteEnveloppe*>(StringGridCalculs->itemDelegate());
    delegue->LargeurSeule = true;
    for (int c = 0; c < 4; ++c) {
        const QModelIndex index = StringGridCalculs->model()->index(r, c);
        const bool courte = r > 0 && c >= 1;
        const QString texte = courte ? index.data().toString() : QString();
        int largeur = courte ? m_VouluesTextes[c].value(texte, -1) : -1;
        if (largeur < 0) {
            largeur = StringGridCalculs->sizeHintForIndex(index).width();
            ++m_MesuresCellules;
            if (courte && m_VouluesTextes[c].size() < 1024) m_VouluesTextes[c].insert(texte, largeur);
        }
        m_LargeursVoulues[c][static_cast<size_t>(r)] = largeur;
    }
    delegue->LargeurSeule = false;
}

void TFormGestionCalculs::EcrireCellule(int r, int c, const QString& texte) {
    if (const QTableWidgetItem* cellule = StringGridCalculs->item(r, c); cellule && cellule->text() == texte) return;
    auto* cellule = new QTableWidgetItem(texte);
    cellule->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    StylerCellule(*cellule, r, c);
    StringGridCalculs->setItem(r, c, cellule);
}

void TFormGestionCalculs::StylerCellule(QTableWidgetItem& cellule, int r, int c) const {
    const bool centre = r == 0 || c == 1 || c == 2 || c == 3;
    cellule.setTextAlignment(centre ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    if (r == 0 || c != 3) return;
    bool gras = false;
    int couleur = -1;
    StyleEtat(DepuisQ(cellule.text()), gras, couleur);
    QFont police = StringGridCalculs->font();
    police.setBold(gras);
    cellule.setFont(police);
    if (couleur >= 0)
        cellule.setForeground(CouleurQt(couleur));
    else
        cellule.setData(Qt::ForegroundRole, QVariant());
}

void TFormGestionCalculs::AjusterHauteurLigne(int r) {
    const QAbstractItemView* vue = StringGridCalculs;
    if (m_HauteurLigne <= 0) {
        // Measured on the title "//", which never wraps, with the grid line the view adds to a
        // row; new rows take it.
        const QModelIndex court = StringGridCalculs->model()->index(0, 1);
        m_HauteurLigne = std::max(StringGridCalculs->verticalHeader()->defaultSectionSize(),
                                  vue->sizeHintForIndex(court).height() + (StringGridCalculs->showGrid() ? 1 : 0));
        StringGridCalculs->verticalHeader()->setDefaultSectionSize(m_HauteurLigne);
    }
    // A text narrower than its cell stays on one line: only a row with a wider one is measured
    // wrapped, so that a queue of a hundred thousand short rows is laid out at once. The short
    // columns hold few distinct texts (a cell's font follows from its text): their widths are
    // kept once measured.
    const int marges = 2 * (StringGridCalculs->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, StringGridCalculs) + 1);
    bool enveloppee = false;
    for (int c = 0; c < kColonnes && !enveloppee; ++c) {
        const QTableWidgetItem* cellule = StringGridCalculs->item(r, c);
        if (!cellule || cellule->text().isEmpty()) continue;
        const QString texte = cellule->text();
        const bool courte = r > 0 && c >= 1 && c <= 3;
        int largeur = courte ? m_LargeursTextes[c].value(texte, -1) : -1;
        if (largeur < 0) {
            largeur = QFontMetrics(cellule->font()).horizontalAdvance(texte);
            if (courte && m_LargeursTextes[c].size() < 1024) m_LargeursTextes[c].insert(texte, largeur);
        }
        enveloppee = largeur > StringGridCalculs->columnWidth(c) - marges;
    }
    const int hauteur = enveloppee ? std::max(m_HauteurLigne, vue->sizeHintForRow(r)) : m_HauteurLigne;
    if (StringGridCalculs->rowHeight(r) != hauteur) StringGridCalculs->setRowHeight(r, hauteur);
}

void TFormGestionCalculs::HauteursPerimees() {
    m_LigneAMesurer = 0;
    if (m_HauteursPerimees) return;
    m_HauteursPerimees = true;
    QTimer::singleShot(0, this, [this] { AjusterHauteurs(); });
}

void TFormGestionCalculs::AjusterHauteurs() {
    if (!m_HauteursPerimees || Interrompu()) return;
    const CGrilleFigee figee(*StringGridCalculs);
    const int nombre = StringGridCalculs->rowCount();
    // The rows in view first, so that what the user sees is right at once.
    if (m_LigneAMesurer == 0) {
        const int premiere = std::max(0, StringGridCalculs->rowAt(0));
        int derniere = StringGridCalculs->rowAt(StringGridCalculs->viewport()->height());
        if (derniere < 0) derniere = nombre - 1;
        for (int r = premiere; r <= derniere && r < premiere + kLignesParTranche; ++r) AjusterHauteurLigne(r);
    }
    const int fin = std::min(nombre, m_LigneAMesurer + kLignesParTranche);
    for (int r = m_LigneAMesurer; r < fin; ++r) AjusterHauteurLigne(r);
    m_LigneAMesurer = fin;
    if (fin < nombre) {
        QTimer::singleShot(0, this, [this] { AjusterHauteurs(); });   // the next slice, after the events waiting
        return;
    }
    m_HauteursPerimees = false;
    m_LigneAMesurer = 0;
}

void TFormGestionCalculs::MontrerDetailLigne(int ligne) {
    const auto& lignes = Gestionnaire().Lignes();
    if (ligne < 1 || ligne > static_cast<int>(lignes.size()) || lignes[ligne - 1].Chemin.empty()) return;
    const LigneCalcul& l = lignes[ligne - 1];
    std::string texte = Texte("GC_DETAIL_LIGNE", TexteDeChemin(l.Chemin), l.Etat);
    if (!l.Message.empty()) texte += "\n\n" + MessageAffiche(l.Message);
    Message(texte, Texte("GC_DETAIL_TITRE"), TypeMessage::Information);
}

bool TFormGestionCalculs::Interrompu() const { return m_Arret || ArretSignale(); }

int TFormGestionCalculs::LigneSelectionnee() const {
    const int r = StringGridCalculs->currentRow();
    return r >= 1 ? r : 0;
}

void TFormGestionCalculs::SelectionnerLigne(int ligne) {
    if (ligne < 1 || ligne >= StringGridCalculs->rowCount()) return;
    StringGridCalculs->setCurrentCell(ligne, StringGridCalculs->currentColumn() < 0 ? 0 : StringGridCalculs->currentColumn());
}

void TFormGestionCalculs::StyleEtat(const std::string& etat, bool& gras, int& couleur) {
    gras = false;
    couleur = -1;
    if (etat == kEtatOK) {
        gras = true;
        couleur = 0x000000;
    } else if (etat == kEtatInterrompu || etat == kEtatNOK || etat == kEtatInconnu) {
        gras = true;
        couleur = 0x0000FF;
    } else if (etat == kEtatEnAttente) {
        couleur = 0x808080;
    } else if (etat == kEtatEnCours) {
        couleur = 0x008000;
    }
}
