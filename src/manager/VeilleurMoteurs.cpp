/*
 * One thread sleeps in poll on an eventfd and on one process descriptor per watched engine.
 * Surveiller opens that descriptor on the caller's thread, queues it under the mutex and writes to
 * the eventfd; Boucle then moves it into its own list, which no other thread touches. The
 * destructor wakes the thread the same way to end it.
 */
#include "manager/VeilleurMoteurs.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <system_error>
#include <unistd.h>

CVeilleurMoteurs::CVeilleurMoteurs(std::function<void()> signal) : m_Signal(std::move(signal)) {
    m_Reveil = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_Reveil < 0) return;
    try {
        m_Fil = std::thread([this] { Boucle(); });
    } catch (const std::system_error&) {
        // No thread: the periodic scan sees the ends.
        close(m_Reveil);
        // Keeps the destructor from closing the descriptor a second time.
        m_Reveil = -1;
    }
}

CVeilleurMoteurs::~CVeilleurMoteurs() {
    if (m_Fil.joinable()) {
        {
            std::lock_guard<std::mutex> verrou(m_Mutex);
            m_Fin = true;
        }
        // Must follow m_Fin: woken earlier, the thread could find it false and sleep again, and
        // the join would never return.
        Reveiller();
        m_Fil.join();
    }
    for (int descripteur : m_Nouveaux) close(descripteur);
    if (m_Reveil >= 0) close(m_Reveil);
}

void CVeilleurMoteurs::Surveiller(pid_t pid) {
    if (!m_Fil.joinable()) return;
    const int descripteur = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (descripteur < 0) return;   // gone already (the scan collects it) or no process descriptors
    {
        std::lock_guard<std::mutex> verrou(m_Mutex);
        m_Nouveaux.push_back(descripteur);
    }
    Reveiller();
}

void CVeilleurMoteurs::Reveiller() {
    const uint64_t un = 1;
    (void)!write(m_Reveil, &un, sizeof un);
}

void CVeilleurMoteurs::Boucle() {
    // The wake-up descriptor first, then one per engine watched.
    std::vector<pollfd> attentes{{m_Reveil, POLLIN, 0}};
    for (;;) {
        if (poll(attentes.data(), attentes.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // Engines ended: their descriptors go; one signal for them all.
        bool fini = false;
        // Backwards, so that erasing shifts only entries already visited: with 4 entries, 3, 2,
        // then 1; entry 0, the eventfd, stays.
        for (size_t i = attentes.size(); i-- > 1;) {
            if (attentes[i].revents == 0) continue;
            close(attentes[i].fd);
            attentes.erase(attentes.begin() + static_cast<std::ptrdiff_t>(i));
            fini = true;
        }
        if (attentes[0].revents != 0) {
            // The read resets the counter, without which poll would return at once forever;
            // several wake-ups may merge into one, so the whole queue is taken.
            uint64_t compte = 0;
            (void)!read(m_Reveil, &compte, sizeof compte);
            std::lock_guard<std::mutex> verrou(m_Mutex);
            if (m_Fin) break;
            for (int descripteur : m_Nouveaux) attentes.push_back({descripteur, POLLIN, 0});
            m_Nouveaux.clear();
        }
        for (pollfd& attente : attentes) attente.revents = 0;
        // The mutex is released by now, so the signal may itself call Surveiller.
        if (fini && m_Signal) m_Signal();
    }
    for (size_t i = 1; i < attentes.size(); ++i) close(attentes[i].fd);
}
