#include "results/CHoteResultats.h"

namespace {
CHoteResultats* g_Hote = nullptr;
}

CHoteResultats* HoteResultats() { return g_Hote; }

std::string BaseProjetHote() { return g_Hote ? g_Hote->GetBaseProjet() : std::string(); }

CHoteResultats* InstallerHoteResultats(CHoteResultats* hote) {
    CHoteResultats* precedent = g_Hote;
    g_Hote = hote;
    return precedent;
}

const std::vector<s_SelCartoEclairage>& CHoteResultats::GetSelectionsCartesEclairage() const {
    static const std::vector<s_SelCartoEclairage> kAucune;
    return kAucune;
}
