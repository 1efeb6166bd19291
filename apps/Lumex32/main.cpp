#include <csignal>
#include <filesystem>

#include "lighting/Lumex32.h"
#include "platform/Processus.h"

// Started without arguments in its working folder, where it finds its inputs by name. A write
// past the file-size limit must fail like any other (scratch files removed, a message, exit 1),
// not kill the run: SIGXFSZ is ignored so that the write returns its error.
int main() {
    std::signal(SIGXFSZ, SIG_IGN);
    return lumex::ExecuterLumex32(std::filesystem::current_path().string(), NombreProcesseurs());
}
