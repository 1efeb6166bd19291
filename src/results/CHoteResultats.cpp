/*
 * Keeps the one host in a pointer private to this code, which never deletes it; without a host the
 * free functions answer with an empty string. Installing returns the previous host, so a caller
 * can put it back.
 */
#include "results/CHoteResultats.h"

#include <filesystem>

namespace {
CHoteResultats* g_Hote = nullptr;
}

CHoteResultats* HoteResultats() { return g_Hote; }

std::string BaseProjetHote() { return g_Hote ? g_Hote->GetBaseProjet() : std::string(); }

std::string DossierProjetHote() { return g_Hote ? g_Hote->DossierProjet() : std::string(); }

std::string CHoteResultats::DossierProjet() const {
    return std::filesystem::path(GetBaseProjet()).parent_path().string();
}

CHoteResultats* InstallerHoteResultats(CHoteResultats* hote) {
    CHoteResultats* precedent = g_Hote;
    g_Hote = hote;
    return precedent;
}

const std::vector<s_SelCartoEclairage>& CHoteResultats::GetSelectionsCartesEclairage() const {
    // Static, since the caller gets a reference that must outlive the call.
    static const std::vector<s_SelCartoEclairage> kAucune;
    return kAucune;
}
