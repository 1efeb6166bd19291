#include <filesystem>

#include "lighting/Lumex32.h"
#include "platform/Processus.h"

// Started without arguments in its working folder, where it finds its inputs by name.
int main() { return lumex::ExecuterLumex32(std::filesystem::current_path().string(), NombreProcesseurs()); }
