/*
 * Writes the result blocks of the three speech views and highlights the case chosen in their
 * window. The views borrow the window's case list, chart or grid and spectra, so they must not
 * outlive it; the list is read when the building is painted or the page written, not at
 * construction. EcrireParole writes the speech spectrum for all three, and EcrireFigures adds the
 * other STI inputs after it. The D2S view also asks the model for its fitted figures while the
 * page is being written.
 */
#include "results/acoustique/TVueBatParole.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "core/CLangue.h"
#include "model/acoustique/CBruit.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "results/acoustique/TResultatD2S.h"
#include "results/acoustique/TResultatDN.h"
#include "results/acoustique/TResultatSTI.h"

namespace {

std::string Niveau(double valeur) { return FloatToStrF(valeur, ffFixed, 7, 1); }

// "RTF_035" with a spectrum's seven levels.
std::string TexteNiveaux(const CBruit& bruit) {
    return Texte("RTF_035", Niveau(bruit.GetNiveau(0)), Niveau(bruit.GetNiveau(1)), Niveau(bruit.GetNiveau(2)),
                 Niveau(bruit.GetNiveau(3)), Niveau(bruit.GetNiveau(4)), Niveau(bruit.GetNiveau(5)),
                 Niveau(bruit.GetNiveau(6)));
}

// Closes the paragraph after the text, so the next write starts on a new line; EcrireCorps alone
// leaves the paragraph open for more text.
void Ligne(CDocRtf& rapport, const std::string& texte) {
    TVueBatIndicateur::EcrireCorps(rapport, texte);
    rapport.FinParagraphe();
}

}  // namespace

// --- Shared by the three views

TVueBatParole::TVueBatParole(TFenetreParole* fenetre, const char* nom, const CBruitDeParole* parole)
    : TVueBatIndicateur(fenetre, nom, fenetre->MemoCommentaires), m_Parole(parole), m_Cas(fenetre->ComboSource) {}

void TVueBatParole::Surligner() const {
    const CProjet* projet = ProjetCourant;
    // An empty combo box gives -1, as a missing one does here, and then nothing is highlighted.
    const int indice = m_Cas ? m_Cas->currentIndex() : -1;
    if (!projet || indice < 0) return;
    // The position in the list is used directly as the case index, so the list must keep the order
    // of the project's cases.
    if (const CTypeCalculAcoustique* cas = projet->GetCalculDuType(indice)) cas->Dessiner3DSelection();
}

void TVueBatParole::EcrireParole(CDocRtf& rapport) const {
    // Without a speech spectrum both lines are left out, and the rest of the block follows
    // directly.
    if (!m_Parole) return;
    Ligne(rapport, Texte("RTF_034", m_Parole->GetLibelle()));
    Ligne(rapport, TexteNiveaux(*m_Parole));
}

TVueBatSTIParole::TVueBatSTIParole(TFenetreParole* fenetre, const char* nom, const CBruitDeParole* parole, bool homme,
                                   const CBruitDeFond* fond, const std::vector<double>& tr, unsigned char sourceTr)
    : TVueBatParole(fenetre, nom, parole), m_Figures{homme, fond, tr, sourceTr} {}

void TVueBatSTIParole::EcrireFigures(CDocRtf& rapport) const {
    EcrireParole(rapport);
    Ligne(rapport, Texte(m_Figures.Homme ? "RTF_043" : "RTF_044"));
    if (m_Figures.Fond) {
        Ligne(rapport, Texte("RTF_041", m_Figures.Fond->GetLibelle()));
        Ligne(rapport, TexteNiveaux(*m_Figures.Fond));
    }
    static const char* const kSources[] = {"", "EDT", "Sabine", "Eyring"};
    // The code indexes the table: 3 gives Eyring, 0 gives an empty name because typed times come
    // from no method. Codes of 4 and above also give an empty name, which keeps the read inside
    // the table.
    const std::string source = m_Figures.SourceTr < 4 ? kSources[m_Figures.SourceTr] : "";
    std::string t[7];
    // The text takes seven times whatever the vector holds: with five values, the last two are
    // passed as empty strings and nothing is read past the end.
    for (size_t k = 0; k < 7; ++k) t[k] = k < m_Figures.Tr.size() ? FloatToStrF(m_Figures.Tr[k], ffFixed, 7, 3) : "";
    Ligne(rapport, Texte("RTF_042", source, t[0], t[1], t[2], t[3], t[4], t[5], t[6]));
}

// --- D2S

TVueBatD2S::TVueBatD2S(TResultatD2S* fenetre, const CBruitDeParole* parole)
    : TVueBatParole(fenetre, "VueBatD2S", parole), m_Fenetre(fenetre) {}

// The block shortens itself when data is lacking: without a project it stops after the chart, and
// when no line can be fitted it stops after the dimensions and the spectrum.
void TVueBatD2S::EcrireResultat(CDocRtf& rapport) {
    EcrireEntete(rapport, Texte("RTF_031"));
    rapport.FinParagraphe();
    rapport.FinParagraphe();
    InsererGraphique(rapport, *m_Fenetre->ChartD2S);
    rapport.FinParagraphe();

    const CProjet* projet = ProjetCourant;
    if (!projet) return;
    Ligne(rapport, Texte("LIB_DimensionLocal", Niveau(projet->GetDimensionX()), Niveau(projet->GetDimensionY()),
                         Niveau(projet->GetDimensionZ())));
    EcrireParole(rapport);
    // The A-weighted figures of the chosen case, when its line can be fitted.
    const CTypeCalculAcoustiqueD2S* cas = projet->GetCalculD2S(m_Fenetre->ComboSource->currentIndex());
    double niveau4m = 0, ordonnee = 0, pente = 0;
    // The three figures are used only after a return of 1.
    if (!cas || cas->CalculerD2S(CTypeCalculAcoustiqueD2S::kBandeGlobaleA, m_Parole, niveau4m, ordonnee, pente) != 1)
        return;
    // The slope is written without its sign, so -5.3 appears as 5.3. The two figures and the dash
    // share one paragraph, which is why EcrireCorps is used here and the paragraph is closed once
    // at the end.
    EcrireCorps(rapport, Texte("LIB_ValeurD2S", FormatFloat("0.0", std::abs(pente)), Texte("LIB_dB")));
    EcrireCorps(rapport, " - ");
    EcrireCorps(rapport, Texte("LIB_ValeurLpA4m", FormatFloat("0.0", niveau4m), Texte("LIB_dB")));
    rapport.FinParagraphe();
}

// --- STI per cell

TVueBatDN::TVueBatDN(TResultatDN* fenetre, const CBruitDeParole* parole, bool homme, const CBruitDeFond* fond,
                     const std::vector<double>& tr, unsigned char sourceTr)
    : TVueBatSTIParole(fenetre, "VueBatDN", parole, homme, fond, tr, sourceTr), m_Fenetre(fenetre) {}

void TVueBatDN::EcrireResultat(CDocRtf& rapport) {
    EcrireEntete(rapport, Texte("RTF_045"));
    rapport.FinParagraphe();
    rapport.FinParagraphe();
    // The grid as shown, the header row underlined, each column on a stop of its own: the headers
    // are wider than the values.
    std::vector<std::vector<std::string>> grille(static_cast<size_t>(m_Fenetre->StringGridCellules->rowCount()));
    // The row count comes from the grid and includes the header row; each row receives kNbColonnes
    // cells, so all rows have the same length.
    for (size_t r = 0; r < grille.size(); ++r)
        for (int c = 0; c < TResultatDN::kNbColonnes; ++c) grille[r].push_back(m_Fenetre->Cellule(static_cast<int>(r), c));
    rapport.EcrireTableauTabule(grille, {.Taille = 9}, true, 1);
    rapport.FinParagraphe();
    // Comes after the paragraph end that closes the table, so the speech spectrum starts on its
    // own line.
    EcrireFigures(rapport);
}

// --- STI against distance

TVueBatSTI::TVueBatSTI(TResultatSTI* fenetre, const CBruitDeParole* parole, bool homme, const CBruitDeFond* fond,
                       const std::vector<double>& tr, unsigned char sourceTr)
    : TVueBatSTIParole(fenetre, "VueBatSTI", parole, homme, fond, tr, sourceTr), m_Fenetre(fenetre) {}

void TVueBatSTI::EcrireResultat(CDocRtf& rapport) {
    EcrireEntete(rapport, Texte("RTF_031"));
    rapport.FinParagraphe();
    rapport.FinParagraphe();
    InsererGraphique(rapport, *m_Fenetre->ChartSTI);
    // InsererGraphique leaves the paragraph open after the chart; closing it keeps the first
    // figure from running on beside the picture.
    rapport.FinParagraphe();
    EcrireFigures(rapport);
}
