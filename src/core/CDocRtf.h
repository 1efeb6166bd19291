#pragma once
// The user's report: an RTF document on A4 paper written piece by piece while it is open
// (texts in two proportional fonts and a fixed-pitch one, tabs, paragraph and page breaks, PNG pictures, a footer with the logo and
// page numbers). The main window owns one for the whole run; the result windows write into it
// after checking EstOuvert.
//
// The report is written to a temporary file beside it and renamed over it by Fermer, so a
// report that fails to be written, or a crash while it is open, leaves the previous file as it
// was. Texts are code page 1252 and are escaped: a text never adds RTF control words.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CFichierAtomique.h"

class CSuiviRangees;
class QImage;

// How a run of text looks. Fixe sets it in the fixed-pitch font (Courier New), for columns that
// must line up; otherwise Police chooses: 0 Times New Roman, 1 Arial (any other value: 0).
struct CStyleTexte {
    int Taille = 10;                               // points
    int Police = 0;
    bool Fixe = false;
    bool Gras = false, Italique = false, Souligne = false;
    bool Bordure = false;                          // a single line around the run
};

class CDocRtf {
public:
    // A4 paper and its side margins, in twips (1/1440 inch); the text runs between the margins.
    static constexpr int kLargeurPage = 11907, kMargeGauche = 1134, kMargeDroite = 1134;
    static constexpr int kLargeurTexte = kLargeurPage - kMargeGauche - kMargeDroite;
    // The space each side of a table cell's text, in twips.
    static constexpr int kEcartCellule = 60;
    // The space between two columns of tab-separated text, in twips, besides the room kept for a
    // face wider than the one measured.
    static constexpr int kEcartColonnes = 144;
    // The default tab stops, every half inch, in twips.
    static constexpr int kTabulationParDefaut = 720;

    CDocRtf();
    ~CDocRtf();                                    // closes an open report
    CDocRtf(const CDocRtf&) = delete;
    CDocRtf& operator=(const CDocRtf&) = delete;

    // A new report (ajout false) starts with the RTF header. With ajout, the report at chemin is
    // continued: what follows goes before its final closing brace. 1 when open; -1 when the file
    // cannot be written, or, with ajout, cannot be read or is not one closed group (braces that
    // balance, the last one closing the first): a damaged report is left as it is.
    int Ouvrir(const std::string& chemin, bool ajout);
    // Ends the document and puts it in place. 1 when the report was saved; -1 when no report was
    // open or it could not be written, the previous file then being left as it was.
    int Fermer();
    // Drops the report being written: the file is left as it was before Ouvrir.
    void Abandonner() { m_Fichier.Abandonner(); }
    bool EstOuvert() const { return m_Fichier.EstOuvert(); }
    // The path of the report opened last, so that a report that could not be put in place can be
    // named to the user.
    const std::string& Chemin() const { return m_Chemin; }

    // The writing operations do nothing while no report is open.
    void EcrireEntete();                           // an empty page header
    void EcrirePiedDePage();                       // logo, RTF_001 text, page / page count
    // One run of text, without paragraph end. alignement 0 left, 1 right, 2 centred, 3 justified,
    // any other value none.
    void EcrireTexte(const std::string& texte, int alignement, const CStyleTexte& style);
    void Tabulation();
    // Tab stops, in twips from the left margin, for the paragraph in progress and the following
    // ones until the next call; none: the default stops every half inch again.
    void DefinirTabulations(const std::vector<int>& positions);
    // The width of a text set in the style, in twips, from the standard character widths of the
    // report's faces (bold a tenth wider).
    static int LargeurTexte(const std::string& texte, const CStyleTexte& style);
    // One tab stop per column of tab-separated rows (each row its cells), each column as wide as
    // its widest text in the style, header or value, and a gap; so no text pushes the texts after
    // it one stop right. The gaps shrink, down to kEcartCellule, when the columns would run past
    // the right margin. No stop when no row has two cells.
    static std::vector<int> TabulationsColonnes(const std::vector<std::vector<std::string>>& lignes,
                                                const CStyleTexte& style);
    // The width of a row of tab-separated cells set on one line, in twips, up to the end of its
    // last text: a tab leads to the first of `tabulations` past the text before it, beyond them
    // to the next default stop. A row of empty cells prints nothing and is 0 wide.
    static int LargeurLigne(const std::vector<std::string>& cellules, const CStyleTexte& style,
                            const std::vector<int>& tabulations);
    // The smallest size a table of text is brought down to so that its rows fit the page.
    static constexpr int kTailleMinTableau = 6;
    // Rows of tab-separated cells, each a paragraph in the style, the first `soulignees` rows
    // underlined. With parColonne each column has a stop of its own (TabulationsColonnes), the
    // stops ending with the table; otherwise the tabs lead to the default stops. The size is
    // brought down a point at a time, to kTailleMinTableau at most, until every row fits the
    // text width: a row running past the margin would wrap in a word processor and break its
    // columns. The style the rows were written in.
    CStyleTexte EcrireTableauTabule(const std::vector<std::vector<std::string>>& lignes, const CStyleTexte& style,
                                    bool parColonne, size_t soulignees = 0);
    // The style EcrireTableauTabule sets the rows in, and their stops.
    static CStyleTexte StyleTableauTabule(const std::vector<std::vector<std::string>>& lignes, const CStyleTexte& style,
                                          bool parColonne, std::vector<int>* tabulations = nullptr);
    // The rows of a table handed one at a time: `rangee(r, cellules)` puts the cells of row r in
    // `cellules`, whatever it held before. Each call must give the same cells for the same row.
    using RangeesTableau = std::function<void(size_t r, std::vector<std::string>& cellules)>;
    // Told the rows read so far out of `total`, twice the table's rows (measured, then written);
    // false stops the table.
    using ProgressionTableau = std::function<bool(size_t fait, size_t total)>;
    // EcrireTableauTabule and StyleTableauTabule for `nombre` rows handed one at a time, so that a
    // table of millions of rows is written holding one: a pass over the rows measures them (the
    // widest text of each column, or each row at each size on the default stops), the next writes
    // them. The document is the one the rows held together give, byte for byte. Nothing when the
    // progress stopped it: what was written must then be abandoned (Abandonner).
    std::optional<CStyleTexte> EcrireTableauTabule(size_t nombre, const RangeesTableau& rangee, const CStyleTexte& style,
                                                   bool parColonne, size_t soulignees = 0,
                                                   const ProgressionTableau& progression = {});
    static CStyleTexte StyleTableauTabule(size_t nombre, const RangeesTableau& rangee, const CStyleTexte& style,
                                          bool parColonne, std::vector<int>* tabulations = nullptr);
    // One row of a table as wide as the text, its cells of equal width, each a left-aligned run
    // in the style; a text too long for its cell wraps inside it. The rows of a table written
    // with the same number of cells line up; the next text starts a paragraph below the row.
    void EcrireLigneTableau(const std::vector<std::string>& cellules, const CStyleTexte& style);
    // The right edges of n cells of equal width across the text, in twips from the left margin.
    static std::vector<int> BordsCellules(int n);
    void FinParagraphe();
    // Ends the paragraph in progress first: a break inside an open paragraph makes word processors
    // split the next centred line across the page edge.
    void SautDePage();
    // Embeds a picture file (PNG) scaled by tailleVoulueCm x 100 / (taillePixels x 2.54 / the
    // screen's pixels per inch) percent on both axes, 100 % when taillePixels is 0. -1, nothing
    // written, when the file cannot be read or no report is open; 1 otherwise.
    int InsererImage(const std::string& chemin, int taillePixels, double tailleVoulueCm);
    // The same for a picture drawn by the program: it is embedded as PNG straight from memory, so
    // no picture file is ever written. -1 for a null picture.
    int InsererImage(const QImage& image, int taillePixels, double tailleVoulueCm);

private:
    // A text's width in thousandths of the size (bold included), and such a width in twips at a size.
    static long long Milliemes(const std::string& texte, const CStyleTexte& style);
    static int Twips(long long milliemes, int taille);
    // The stops of columns that wide (see TabulationsColonnes); none for no column.
    static std::vector<int> PositionsColonnes(const std::vector<int>& largeurs);
    // LargeurLigne for cells of those widths, `pleines` telling those that hold a text.
    static int LargeurCellules(const std::vector<int>& largeurs, const std::vector<bool>& pleines,
                               const std::vector<int>& tabulations);
    // What opens a run of text in the style, and a run of that text added to `rtf` after it.
    static std::string DebutTexte(int alignement, const CStyleTexte& style);
    static void AjouterTexte(std::string& rtf, std::string_view debut, std::string_view texte, const CStyleTexte& style);
    // One row of a tab-separated table, a paragraph, each run opened by `debut`.
    static void AjouterRangee(std::string& rtf, const std::vector<std::string>& cellules, std::string_view debut,
                              const CStyleTexte& style);
    void EcrireRangee(const std::vector<std::string>& cellules, const CStyleTexte& style);
    // StyleTableauTabule for rows handed one at a time, told to `suivi`; nothing when it stopped.
    static std::optional<CStyleTexte> MesurerTableau(size_t nombre, const RangeesTableau& rangee, const CStyleTexte& style,
                                                     bool parColonne, std::vector<int>* tabulations, CSuiviRangees& suivi);
    void Ecrire(const std::string& texte);
    // Embeds the bytes of a PNG file; -1, nothing written, when they are not one.
    int InsererPng(const std::string& octets, int taillePixels, double tailleVoulueCm);

    CFichierAtomique m_Fichier;                    // the report being written
    std::string m_Chemin;
    bool m_ParagrapheOuvert = false;               // a text, tab or picture since the last paragraph end
};
