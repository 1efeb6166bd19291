#include "results/CHoteResultats.h"

namespace {
CHoteResultats* g_Hote = nullptr;
}

CHoteResultats* HoteResultats() { return g_Hote; }

CHoteResultats* InstallerHoteResultats(CHoteResultats* hote) {
    CHoteResultats* precedent = g_Hote;
    g_Hote = hote;
    return precedent;
}
