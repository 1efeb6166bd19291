/*
 * Passes each libFuzzer input to the working folder plan target.
 */
#include "Cibles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    fuzz::PlanChangement(donnees, taille);
    return 0;
}
