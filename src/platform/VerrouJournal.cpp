#include "platform/VerrouJournal.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

// A write lock over the whole file, whatever its length.
struct flock VerrouFichierEntier() {
    struct flock verrou {};
    verrou.l_type = F_WRLCK;
    verrou.l_whence = SEEK_SET;
    verrou.l_start = 0;
    verrou.l_len = 0;
    verrou.l_pid = 0;  // must be 0 for open-file-description locks
    return verrou;
}

}  // namespace

FILE* OuvrirJournalVerrouille(const std::string& chemin) {
    // Not truncated on opening: a file locked by another engine must be left as it is.
    // Close-on-exec, so that a child started later cannot keep the lock alive after we die.
    const int fd = open(chemin.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    struct flock verrou = VerrouFichierEntier();
    if (fcntl(fd, F_OFD_SETLK, &verrou) != 0 || ftruncate(fd, 0) != 0) {
        close(fd);
        return nullptr;
    }
    FILE* flux = fdopen(fd, "w");
    if (!flux) close(fd);
    return flux;
}

bool EstVerrouilleEnEcriture(const std::string& chemin) {
    const int fd = open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock verrou = VerrouFichierEntier();
    const bool verrouille = fcntl(fd, F_OFD_GETLK, &verrou) == 0 && verrou.l_type != F_UNLCK;
    close(fd);
    return verrouille;
}
