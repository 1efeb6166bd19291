#include "core/CSystemeAide.h"
#include "core/AppliFenetres.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <algorithm>
#include <memory>

#include "core/Appli.h"
#include "platform/FichierTexte.h"
#include "platform/TexteQt.h"

namespace {

std::unique_ptr<CSystemeAide>& Aide() {
    static std::unique_ptr<CSystemeAide> aide;
    return aide;
}

}  // namespace

CSystemeAide::CSystemeAide(std::string dossier) : m_Dossier(std::move(dossier)) {}

CSystemeAide::~CSystemeAide() {
    // The viewer may outlive the application object (it is a static): a widget can then no
    // longer be destroyed, and the process is ending anyway.
    if (m_Fenetre && QCoreApplication::instance()) delete m_Fenetre.data();
}

QTextBrowser* CSystemeAide::Fenetre() const { return m_Fenetre.data(); }

std::string CSystemeAide::PageDuContexte(int numero) const {
    const std::string page = m_Dossier + "/" + std::to_string(numero) + ".html";
    return FichierLisible(page) ? page : m_Dossier + "/index.html";
}

void CSystemeAide::AfficherContexte(int numero, const QWidget* aidee) {
    // A modal window blocks every window outside it, so over one the help becomes its child
    // window: shown above it, it can be read and scrolled while the modal window is open, and
    // goes when that window is destroyed. Elsewhere the help has no parent.
    QWidget* modale = QApplication::activeModalWidget();
    if (m_Fenetre && m_Fenetre->parentWidget() != modale) {
        const QRect place = m_Fenetre->geometry();
        m_Fenetre->setParent(modale, Qt::Window);
        m_Fenetre->setGeometry(place);
    }
    if (!aidee) aidee = modale ? modale : QApplication::activeWindow();
    if (aidee) aidee = aidee->window();
    const bool nouvelle = !m_Fenetre;
    if (!m_Fenetre) {
        m_Fenetre = new QTextBrowser(modale);
        m_Fenetre->setWindowFlag(Qt::Window);
        m_Fenetre->setOpenLinks(true);
        m_Fenetre->setOpenExternalLinks(true);
        m_Fenetre->resize(720, 560);
        QObject::connect(m_Fenetre.data(), &QTextBrowser::sourceChanged, m_Fenetre.data(),
                         [fenetre = m_Fenetre.data()] { fenetre->setWindowTitle(fenetre->documentTitle()); });
    }
    if (aidee == m_Fenetre.data()) aidee = nullptr;   // asked from the help window itself
    m_Fenetre->setSource(QUrl::fromLocalFile(CheminVersQ(PageDuContexte(numero))));
    Placer(aidee, nouvelle);
    m_Fenetre->show();
    // The frame is known once the window is shown: the first placing could only guess it.
    Placer(aidee, false);
    m_Fenetre->raise();
    m_Fenetre->activateWindow();
}

void CSystemeAide::Placer(const QWidget* aidee, bool centrer) {
    const QScreen* ecran = aidee ? aidee->screen() : m_Fenetre->screen();
    if (!ecran) ecran = QGuiApplication::primaryScreen();
    if (!ecran) return;
    // Frame and inner geometry differ by the title bar and borders the window system adds.
    const QRect interieur = m_Fenetre->geometry();
    QRect cadre = m_Fenetre->frameGeometry();
    const QMargins bords(interieur.left() - cadre.left(), interieur.top() - cadre.top(),
                         cadre.right() - interieur.right(), cadre.bottom() - interieur.bottom());
    if (centrer && aidee) cadre.moveCenter(aidee->frameGeometry().center());
    const QRect place = DansLaZone(cadre, ecran->availableGeometry());
    if (place == m_Fenetre->frameGeometry()) return;
    m_Fenetre->setGeometry(place.marginsRemoved(bords));
}

void CSystemeAide::Fermer() {
    if (m_Fenetre) m_Fenetre->close();
}

int InitialiserAide() {
    const std::string dossier = RepertoireRacine() + "/help";
    Aide().reset();
    if (!FichierLisible(dossier + "/index.html")) return 0;
    Aide() = std::make_unique<CSystemeAide>(dossier);
    return 1;
}

CSystemeAide* SystemeAide() { return Aide().get(); }
