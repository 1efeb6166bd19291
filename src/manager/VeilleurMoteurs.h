#pragma once
// Tells when an engine the manager started has ended, so that its slot is filled at once rather
// than at the next periodic scan. The processes are not collected here (the scan does that): a
// thread of its own waits on their process descriptors and calls the signal, from that thread,
// once for the engines it found ended together. Where process descriptors cannot be had, nothing
// is told and the periodic scan alone sees the ends.
#include <functional>
#include <mutex>
#include <sys/types.h>
#include <thread>
#include <vector>

class CVeilleurMoteurs {
public:
    explicit CVeilleurMoteurs(std::function<void()> signal);
    // Stops the thread; the engines still running are not touched.
    ~CVeilleurMoteurs();
    CVeilleurMoteurs(const CVeilleurMoteurs&) = delete;
    CVeilleurMoteurs& operator=(const CVeilleurMoteurs&) = delete;

    // Watches pid, a child of this process not collected yet.
    void Surveiller(pid_t pid);

private:
    void Boucle();
    void Reveiller();

    std::function<void()> m_Signal;
    std::mutex m_Mutex;
    std::vector<int> m_Nouveaux;   // process descriptors handed over, not watched by the thread yet
    bool m_Fin = false;
    int m_Reveil = -1;             // eventfd: a new engine, or the end
    std::thread m_Fil;
};
