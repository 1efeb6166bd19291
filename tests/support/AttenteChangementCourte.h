#pragma once
// For the length of a test: a change of a folder that another change holds gives up at once
// instead of waiting for it; the previous wait comes back after.
#include "platform/CRemplacementFichiers.h"

struct SAttenteChangementCourte {
    const int Avant = CRemplacementFichiers::AttenteDefaut();
    SAttenteChangementCourte() { CRemplacementFichiers::DefinirAttenteDefaut(0); }
    ~SAttenteChangementCourte() { CRemplacementFichiers::DefinirAttenteDefaut(Avant); }
    SAttenteChangementCourte(const SAttenteChangementCourte&) = delete;
    SAttenteChangementCourte& operator=(const SAttenteChangementCourte&) = delete;
};
