/*
 * Passes each libFuzzer input to the project edit target.
 */
#include "Cibles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    fuzz::ProjetEdition(donnees, taille);
    return 0;
}
