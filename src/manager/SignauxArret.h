#pragma once
// SIGTERM and SIGHUP (a plain kill, a logout, a shutdown) turned into a call on the event loop's
// thread, so that the program can end as its window's close does instead of dying mid-scan. The
// signal handler only sets a flag and writes to a pipe, which is all it may safely do; a socket
// notifier reads the pipe and makes the call. Work that may hold the event loop for long checks
// ArretSignale() and stops early, so that the call comes within moments whatever the program was
// doing. One object at a time; the default actions come back when it goes.
#include <QObject>
#include <functional>

class QSocketNotifier;

// True once SIGTERM or SIGHUP came while the CSignauxArret lives.
bool ArretSignale();

class CSignauxArret : public QObject {
public:
    explicit CSignauxArret(std::function<void()> arret, QObject* parent = nullptr);
    ~CSignauxArret() override;
    CSignauxArret(const CSignauxArret&) = delete;
    CSignauxArret& operator=(const CSignauxArret&) = delete;

    // False when the pipe or the handlers could not be set up (the signals then keep their
    // default action).
    bool Actif() const { return m_Notificateur != nullptr; }

private:
    void Lire();

    std::function<void()> m_Arret;
    QSocketNotifier* m_Notificateur = nullptr;
};
