#pragma once
// How the tracer finds the planes a ray meets and the cells a segment crosses. The spatial
// indexes are what every run uses; the straightforward scans over every plane and every cell are
// kept as the reference the indexes are checked against (tests and the benchmark switch between
// the two; both give the same results to the last bit).

enum class ModeRecherche { Indexee, Lineaire };

// The mode of this process; ModeRecherche::Indexee unless changed.
ModeRecherche ModeRechercheMoteur();
void DefinirModeRechercheMoteur(ModeRecherche mode);
