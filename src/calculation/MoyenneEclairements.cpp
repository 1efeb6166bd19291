/*
 * Keeps one list for the whole program, handed out by reference.
 */
#include "calculation/MoyenneEclairements.h"

std::vector<std::string>& GetCartographiesMoyennees() {
    static std::vector<std::string> fichiers;
    return fichiers;
}
