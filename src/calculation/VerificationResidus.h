#pragma once
// Whether the engine followed its rays long enough. For every band or case the engine reports a
// residue, the level of the energy it dropped when it stopped the rays (per source in the
// contribution file, for the whole calculation in the ".res" listing). A band passes when the
// residue lies at least the criterion CRITERE_ARRET_SOUS_SEUIL below the levels the results are
// about: the receivers' mean level less one standard deviation, or the type's floor when that is
// higher (background noise for propagation; for the other types the type's threshold under a
// reference level, NiveauSeuilTypeCalcul: the source level - 11 dB for DL2, the reference speech
// level for Tr, D2S and DN).
//
// Every check gives a warning text (empty when nothing is to be said) and one value per band
// checked: 0 when it passes, else the dB missing. None of them changes the project. The criterion
// and the thresholds come from the calculation parameters (CParametres); when they are not
// available (a refused parameter file) no check is made: -1, the text and the values empty.
//
// Choices where the data give no answer:
// - statistics over no receiver (a zone or case without cells, a project without map cells) are
//   means and deviations of 0, so the floor decides;
// - a Tr, D2S or DN check without a reference speech noise in the database takes a floor of
//   -999 dB, so the receivers' statistics decide;
// - the per-source lines of every type label their band as the other lines do: the frequency in
//   octave analysis, the case number in case analysis.
#include <string>
#include <vector>

class CProjet;

// The check of the project's current calculation type: propagation against the listing; the
// other types source by source, or against the listing when some source lacks its residues.
// 1 when the check was made (the text may be empty); -1 when the listing is needed and cannot be
// read, or the parameters are not available (empty text).
int VerifierResidus(const CProjet& projet, const std::string& cheminListing, std::string& message,
                    std::vector<double>& valeurs);

// Every band of the listing's residues against the map cells' total levels and the background
// noise. 1 (n values, or none with the count-mismatch text MSG_QUES_049); -1 without a listing.
int VerifierResidusPropagation(const CProjet& projet, const std::string& cheminListing, std::string& message,
                               std::vector<double>& valeurs);

// Each decay zone's (DL2) or case's (Tr, D2S, DN) own source against its own receivers, over the
// bands of the type; the values are the bands of the first source, then of the second... 1; -1,
// text empty, when a source does not hold exactly n residues (the values keep the sources
// checked before it).
int VerifierResidusParSource(const CProjet& projet, std::string& message, std::vector<double>& valeurs);

// The listing's residues against all receivers of the type and the highest floor; n values, 0
// outside the bands of the type. 1, or -1 without a listing.
int VerifierResidusGlobaux(const CProjet& projet, const std::string& cheminListing, std::string& message,
                           std::vector<double>& valeurs);

// The residues of the listing: at every line holding "RESIDU" (or "REMAINDER"), the fifth field
// of that line and of the n - 1 lines after it (a field that is not a number repeats the value
// before it, 0 at first). 1; -1, the list empty, when the file cannot be opened.
int LireResidus(const CProjet& projet, const std::string& cheminListing, std::vector<double>& residus);

// Per band or case b, the mean and the population standard deviation of column b. Both outputs
// are sized to n.
// - of the total levels of every map cell; 1.
int MoyenneEcartTypeNiveauxTotaux(const CProjet& projet, std::vector<double>& moyennes,
                                  std::vector<double>& ecartsTypes);
// - of the cells of decay zone `indice` (DL2) or of the receivers of case `indice` of the current
//   type (Tr, D2S, DN); 1, -1 for an index out of range; 1, values untouched, for propagation.
int MoyenneEcartTypeNiveauxCalcul(const CProjet& projet, int indice, std::vector<double>& moyennes,
                                  std::vector<double>& ecartsTypes);
// - of all cells of all decay zones (DL2) or all receivers of all cases of the current type;
//   1, values untouched, for propagation.
int MoyenneEcartTypeNiveauxType(const CProjet& projet, std::vector<double>& moyennes,
                                std::vector<double>& ecartsTypes);
