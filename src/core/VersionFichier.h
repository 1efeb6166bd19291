#pragma once
// A file as a program last read or wrote it. Its fingerprint is cheap to compare but moves with
// every change of rights, link or time; its content's SHA-256 tells a file written again with
// other bytes from the same bytes under a new fingerprint.
#include <string>

#include "platform/FichierTexte.h"

struct SVersionFichier {
    SEmpreinteFichier Empreinte;
    std::string Contenu;   // EmpreinteContenu's; empty when the bytes could not be read whole
};

// The version of the file at the path now; no content when it is absent, a link (the path is to
// be resolved first), unreadable or changed while it was read.
SVersionFichier VersionFichier(const std::string& chemin);

// Whether the file at the path still holds the version's bytes: the same fingerprint, or another
// one over the same content, which then becomes the version's. Two absent files are the same.
bool MemeVersionFichier(const std::string& chemin, SVersionFichier& version);
