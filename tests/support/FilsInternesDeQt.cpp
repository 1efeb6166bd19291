// Linked into every program of the ThreadSanitizer build only (cmake/Sanitizer.cmake).
// Qt runs some of its own work on threads of its own: its image code (a large image converted,
// scaled or filled) splits it among the threads of its global pool, and the file dialog lists
// folders on a thread of its file model. They hand work and results over through Qt's own mutex,
// wait condition and semaphore (futexes), which the sanitizer does not see, Qt not being built
// with it; so every such hand-over reads as a race, and Debian's Qt names none of the functions
// involved, so no suppression can single them out. Those threads run Qt's code only (ours are
// std::thread's: our code starts no QThread and hands nothing to a Qt pool), so their memory
// accesses go unchecked from the moment Qt names them, before their first task. Every other
// thread is checked as before: the main one, and ours through any Qt object but the call that
// posts a result to the manager's window (TFormGestionCalculs.cpp).
#include <dlfcn.h>
#include <sys/prctl.h>

#include <cstdarg>
#include <cstring>

extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();

namespace {
// The names Qt gives those threads: the objectName of a QThreadPool's threads, and the class name
// of the file model's thread (which has none). The kernel keeps the first 15 characters.
constexpr const char* kFilsDeQt[] = {"Thread (pooled)", "QFileInfoGatherer"};
constexpr size_t kLongueurNomFil = 15;

bool EstFilDeQt(const char* nom) {
    for (const char* fil : kFilsDeQt)
        if (std::strncmp(nom, fil, kLongueurNomFil) == 0) return true;
    return false;
}

// The sanitizer stops the program when a thread ends unchecked: the checks come back as the
// thread's own objects are destroyed, before the sanitizer sees it end.
struct CFilNonVerifie {
    bool Actif = false;
    ~CFilNonVerifie() {
        if (Actif) __tsan_ignore_thread_end();
    }
};
thread_local CFilNonVerifie t_FilNonVerifie;
}  // namespace

// A QThread names itself through prctl(PR_SET_NAME) as it starts, on Linux. The call goes on to
// the C library through the sanitizer's own interception, which keeps the name for its reports.
extern "C" int prctl(int option, ...) {
    va_list arguments;
    va_start(arguments, option);
    unsigned long valeurs[4];
    for (unsigned long& valeur : valeurs) valeur = va_arg(arguments, unsigned long);
    va_end(arguments);
    using Prctl = int (*)(int, ...);
    static const Prctl suivant = reinterpret_cast<Prctl>(dlsym(RTLD_NEXT, "prctl"));
    const int resultat = suivant(option, valeurs[0], valeurs[1], valeurs[2], valeurs[3]);
    if (option == PR_SET_NAME && valeurs[0] != 0 && !t_FilNonVerifie.Actif &&
        EstFilDeQt(reinterpret_cast<const char*>(valeurs[0]))) {
        t_FilNonVerifie.Actif = true;
        __tsan_ignore_thread_begin();
    }
    return resultat;
}
