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

// The values of one row, two tabs between them.
void EcrireValeurs(CDocRtf& rapport, const std::vector<double>& valeurs) {
    for (size_t k = 0; k < valeurs.size(); ++k) {
        if (k) {
            rapport.Tabulation();
            rapport.Tabulation();
        }
        TVueBatIndicateur::EcrireCorps(rapport, TResultatTr::TexteTr(valeurs[k]));
    }
}

}  // namespace

TVueBatTr::TVueBatTr(TResultatTr* fenetre) : TVueBatIndicateur(fenetre, "VueBatTr", fenetre->MemoCommentaires) {}

void TVueBatTr::EcrireResultat(CDocRtf& rapport, const std::string&) {
    const CProjet* projet = ProjetCourant;
    if (!projet) return;
    const int n = projet->GetNbCas();

    EcrireCorps(rapport, Texte("RTF_037"));
    rapport.Tabulation();
    EcrireCorps(rapport, Texte("RTF_038"));
    rapport.Tabulation();
    for (int i = 1; i <= n - 1; ++i) {
        if (i > 1) {
            rapport.Tabulation();
            rapport.Tabulation();
        }
        EcrireCorps(rapport, Texte("LIB_NoOctave", i));
    }
    rapport.FinParagraphe();

    for (int c = 0; c < projet->GetNbCalculsTr(); ++c) {
        rapport.FinParagraphe();
        const CTypeCalculAcoustique* cas = projet->GetCalculTr(c);
        for (int j = 0; j < cas->GetNbCellules(); ++j) {
            EcrireCorps(rapport, IntToStr(c + 1));
            rapport.Tabulation();
            EcrireCorps(rapport, IntToStr(j + 1));
            rapport.Tabulation();
            std::vector<double> tr;
            for (int k = 0; k <= n - 2; ++k) tr.push_back(cas->GetCellule(j)->GetTr(k));
            EcrireValeurs(rapport, tr);
            rapport.FinParagraphe();
        }
    }

    std::vector<double> moyennes, ecartsTypes;
    MoyenneEcartTypeTr(*projet, moyennes, ecartsTypes);
    const size_t montres = n > 1 ? static_cast<size_t>(n - 1) : 0;
    moyennes.resize(std::min(moyennes.size(), montres));
    ecartsTypes.resize(std::min(ecartsTypes.size(), montres));
    rapport.FinParagraphe();
    EcrireCorps(rapport, Texte("RTF_039"));
    rapport.Tabulation();
    EcrireValeurs(rapport, moyennes);
    rapport.FinParagraphe();
    EcrireCorps(rapport, Texte("RTF_047"));
    rapport.Tabulation();
    EcrireValeurs(rapport, ecartsTypes);
    rapport.FinParagraphe();
    // The building picture is left beside the project.
}
