#include "results/acoustique/TVueBatTr.h"

#include <algorithm>
#include <vector>

#include "calculation/LectureResultats.h"
#include "core/CLangue.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "results/acoustique/TResultatTr.h"

namespace {

// A row of the Tr table: its first cells, then the values as the window writes them, blank
// cells up to the table's width so that every row lines up.
void EcrireLigne(CDocRtf& rapport, std::vector<std::string> cellules, const std::vector<double>& valeurs, size_t colonnes) {
    for (double v : valeurs) cellules.push_back(TResultatTr::TexteTr(v));
    cellules.resize(std::max(cellules.size(), colonnes));
    rapport.EcrireLigneTableau(cellules, TVueBatIndicateur::kStyleCorps);
}

}  // namespace

TVueBatTr::TVueBatTr(TResultatTr* fenetre) : TVueBatIndicateur(fenetre, "VueBatTr", fenetre->MemoCommentaires) {}

void TVueBatTr::EcrireResultat(CDocRtf& rapport) {
    const CProjet* projet = ProjetCourant;
    if (!projet) return;
    const int n = projet->GetNbCas();

    // A table across the page: the case, the receiver and one column per octave.
    std::vector<std::string> entete = {Texte("RTF_037"), Texte("RTF_038")};
    for (int i = 1; i <= n - 1; ++i) entete.push_back(Texte("LIB_NoOctave", i));
    const size_t colonnes = entete.size();
    rapport.EcrireLigneTableau(entete, kStyleCorps);

    for (int c = 0; c < projet->GetNbCalculsTr(); ++c) {
        rapport.FinParagraphe();
        const CTypeCalculAcoustique* cas = projet->GetCalculTr(c);
        for (int j = 0; j < cas->GetNbCellules(); ++j) {
            std::vector<double> tr;
            for (int k = 0; k <= n - 2; ++k) tr.push_back(cas->GetCellule(j)->GetTr(k));
            EcrireLigne(rapport, {IntToStr(c + 1), IntToStr(j + 1)}, tr, colonnes);
        }
    }

    std::vector<double> moyennes, ecartsTypes;
    MoyenneEcartTypeTr(*projet, moyennes, ecartsTypes);
    const size_t montres = n > 1 ? static_cast<size_t>(n - 1) : 0;
    moyennes.resize(std::min(moyennes.size(), montres));
    ecartsTypes.resize(std::min(ecartsTypes.size(), montres));
    rapport.FinParagraphe();
    EcrireLigne(rapport, {Texte("RTF_039"), ""}, moyennes, colonnes);
    EcrireLigne(rapport, {Texte("RTF_047"), ""}, ecartsTypes, colonnes);
    // The building picture is left beside the project.
}
