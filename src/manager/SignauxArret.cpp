#include "manager/SignauxArret.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The pipe's ends; the handler reads only this, and write(2) is async-signal-safe.
int g_Tube[2] = {-1, -1};
volatile sig_atomic_t g_Signale = 0;
constexpr int kSignaux[] = {SIGTERM, SIGHUP};

void Gestionnaire(int) {
    const int erreur = errno;   // the interrupted code must find errno as it left it
    g_Signale = 1;
    const char octet = 1;
    (void)!write(g_Tube[1], &octet, 1);   // a full pipe already holds a request
    errno = erreur;
}

}  // namespace

bool ArretSignale() { return g_Signale != 0; }

CSignauxArret::CSignauxArret(std::function<void()> arret, QObject* parent)
    : QObject(parent), m_Arret(std::move(arret)) {
    if (g_Tube[0] >= 0 || pipe2(g_Tube, O_CLOEXEC | O_NONBLOCK) != 0) return;
    g_Signale = 0;
    struct sigaction action {};
    action.sa_handler = Gestionnaire;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignaux) sigaction(signal, &action, nullptr);
    m_Notificateur = new QSocketNotifier(g_Tube[0], QSocketNotifier::Read, this);
    connect(m_Notificateur, &QSocketNotifier::activated, this, [this] { Lire(); });
}

CSignauxArret::~CSignauxArret() {
    if (!m_Notificateur) return;
    for (int signal : kSignaux) std::signal(signal, SIG_DFL);
    delete m_Notificateur;
    close(g_Tube[0]);
    close(g_Tube[1]);
    g_Tube[0] = g_Tube[1] = -1;
    g_Signale = 0;
}

void CSignauxArret::Lire() {
    char octets[16];
    while (read(g_Tube[0], octets, sizeof octets) > 0) {
    }
    // One stop: a signal arriving while the program ends is not acted on again.
    m_Notificateur->setEnabled(false);
    if (m_Arret) m_Arret();
}
