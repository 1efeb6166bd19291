/*
 * Holds one program-wide pointer to the editing host, null at start, which callers read or
 * replace; nothing here deletes it.
 */
#include "ui/principal/HoteEdition.h"

namespace {
CHoteEdition*& HoteInstalle() {
    static CHoteEdition* hote = nullptr;
    return hote;
}
}  // namespace

CHoteEdition* HoteEdition() { return HoteInstalle(); }

CHoteEdition* InstallerHoteEdition(CHoteEdition* hote) {
    CHoteEdition* precedent = HoteInstalle();
    HoteInstalle() = hote;
    return precedent;
}
