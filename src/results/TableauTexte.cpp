/*
 * Prints and saves text tables whose lines come from a text box or from a callback asked by index.
 * Printing sets up the printer first, then either the box prints itself or ImprimerLignes lays the
 * lines out page by page. Saving from a box splits its text into lines and joins the callback
 * path, where EnregistrerDansFichierChoisi handles the dialogs and progress around
 * EcrireTableauRtf. The writer's result code comes back to EnregistrerDansFichierChoisi, which
 * decides whether the user is told.
 */
#include "results/TableauTexte.h"

#include <QFontMetrics>
#include <QPageRanges>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/CDocRtf.h"
#include "core/CLangue.h"
#include "core/KitControles.h"
#include "core/Services.h"
#include "core/TFormHalvane.h"
#include "platform/TexteQt.h"

// `parent` supplies the style the icon is taken from, so it must not be null; `bulle` is read as
// UTF-8.
QToolButton* CreerBoutonOutil(QWidget* parent, const char* nom, const char* bulle, QStyle::StandardPixmap icone) {
    auto* bouton = Nommer(new QToolButton(parent), nom);
    bouton->setToolTip(QString::fromUtf8(bulle));
    bouton->setIcon(parent->style()->standardIcon(icone));
    bouton->setAutoRaise(true);
    return bouton;
}

void InfobullesTableau(QToolButton* copier, QToolButton* imprimer, QToolButton* enregistrer, QToolButton* sortir) {
    copier->setToolTip(VersQ(Texte("HINT_SpeedButtonCopier")));
    imprimer->setToolTip(VersQ(Texte("HINT_SpeedButtonImprimer")));
    enregistrer->setToolTip(VersQ(Texte("HINT_SpeedButtonSaveAs")));
    sortir->setToolTip(VersQ(Texte("HINT_SpeedButtonSortir")));
}

SOptionsFichier OptionsSauvegardeTableau(const char* cleFiltre, const std::string& dossierProjet) {
    SOptionsFichier options;
    options.Filtre = Texte(cleFiltre);
    options.Titre = Texte("LIB_EnregistrerFichier");
    options.Extension = "txt";
    options.Dossier = dossierProjet;
    // The file dialog must not ask about overwriting, since EnregistrerDansFichierChoisi puts that
    // question itself; otherwise the user would answer twice.
    options.DemanderEcrasement = false;
    return options;
}

void CopierTableau(QTextEdit& boite) { boite.copy(); }

void ImprimerTableau(QTextEdit& boite) {
    QPrinter imprimante;
    if (!Services().ConfigurerImpression(imprimante)) return;
    imprimante.setDocName(VersQ(Texte("LIB_TitreImpression")));
    boite.print(&imprimante);
}

void ImprimerTableau(int nombre, const std::function<std::string(int)>& ligne, const QFont& police) {
    QPrinter imprimante;
    if (!Services().ConfigurerImpression(imprimante)) return;
    imprimante.setDocName(VersQ(Texte("LIB_TitreImpression")));
    ImprimerLignes(imprimante, nombre, ligne, police);
}

// Every page from the first is laid out, even when printing starts later, because where a page
// begins depends on the wrapped height of all the lines before it. `page` and `y` follow the
// position; drawing is skipped outside the chosen pages.
void ImprimerLignes(QPrinter& imprimante, int nombre, const std::function<std::string(int)>& ligne, const QFont& police) {
    QPainter peintre;
    if (!peintre.begin(&imprimante)) return;

    // The page as a text document prints it: margins of 2 cm (75 pixels of 96 per inch, brought
    // to the printer's resolution), tabs every 80 pixels, long lines wrapped, the page's number
    // under its bottom right corner.
    const double pppX = imprimante.logicalDpiX() / 96.0, pppY = imprimante.logicalDpiY() / 96.0;
    // 2 / 2.54 * 96 is 75.59, floored to 75; at 600 dots per inch the scale is 6.25, so the margin
    // is 468.75 units.
    const double margeX = std::floor(2 / 2.54 * 96) * pppX, margeY = std::floor(2 / 2.54 * 96) * pppY;
    const double largeur = imprimante.width(), hauteur = imprimante.height();
    const double bas = hauteur - margeY;
    // The right end of the page number and its baseline: one ascent plus 5/72 inch below the
    // bottom margin.
    const QPointF numero(largeur - margeX,
                         bas + QFontMetrics(police, &imprimante).ascent() + 5 * imprimante.logicalDpiY() / 72.0);
    QTextOption option;
    option.setTabStopDistance(80);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    // The pages chosen in the dialog; past the last page of the table nothing more is printed.
    const QPageRanges pages = imprimante.pageRanges();
    // An empty range means the whole table: from page 1, with no upper limit.
    const int premiere = pages.isEmpty() ? 1 : std::max(pages.firstPage(), 1);
    const int derniere = pages.isEmpty() ? std::numeric_limits<int>::max() : pages.lastPage();
    if (derniere < premiere) return;
    int page = 1;
    double y = margeY;
    bool imprimee = false;   // something of the page in progress was drawn
    // Draws the number alone, ending at the right margin; starting the next sheet and advancing
    // `page` are left to the caller.
    const auto finirPage = [&] {
        if (page >= premiere && page <= derniere) {
            peintre.setFont(police);
            const QString texte = QString::number(page);
            peintre.drawText(qRound(numero.x() - peintre.fontMetrics().horizontalAdvance(texte)), qRound(numero.y()), texte);
        }
    };

    // The rows one at a time, each laid out in lines that go to the next page when they would
    // pass the bottom margin.
    peintre.setPen(Qt::black);
    // An empty table still goes through once with an empty line, so it gives one numbered page.
    // Once `page` passes the last one wanted, the remaining rows are not asked for.
    for (int r = 0; r < std::max(nombre, 1) && page <= derniere; ++r) {
        QTextLayout mise(VersQ(r < nombre ? ligne(r) : std::string()), police, &imprimante);
        mise.setTextOption(option);
        mise.beginLayout();
        for (QTextLine rangee = mise.createLine(); rangee.isValid(); rangee = mise.createLine())
            rangee.setLineWidth(largeur - 2 * margeX);
        mise.endLayout();
        for (int i = 0; i < mise.lineCount() && page <= derniere; ++i) {
            QTextLine rangee = mise.lineAt(i);
            // Without `imprimee`, a line taller than the printable height would leave a blank page
            // before it. The flag is also set on pages that are laid out but not drawn, so the
            // breaks fall at the same places whatever pages were chosen.
            if (y + rangee.height() > bas && imprimee) {
                finirPage();
                // A new sheet is needed only between two printed pages. For pages 2 to 3, the
                // break after page 1 asks for none as the first sheet is still blank, the one
                // after page 2 asks for one, and the one after page 3 asks for none and ends both
                // loops.
                if (page >= premiere && page < derniere && !imprimante.newPage()) return;
                ++page;
                y = margeY;
                imprimee = false;
            }
            // Taking off the line's own offset in its layout leaves `y` alone to set its height on
            // the page.
            if (page >= premiere && page <= derniere) rangee.draw(&peintre, QPointF(margeX, y - rangee.y()));
            y += rangee.height();
            imprimee = true;
        }
    }
    // The last page has no break after it to write its number; when `page` is already past
    // `derniere`, that number has been drawn.
    if (page <= derniere) finirPage();
}

void EnregistrerTableau(const QTextEdit& boite, const SOptionsFichier& options, const CStyleTexte& style,
                        TabulationsTableau tabulations) {
    std::vector<std::string> lignes;
    const std::string texte = DepuisQ(boite.toPlainText());
    // The test is <= so that a final line feed gives a last empty line: "a\n" becomes "a" and "",
    // and an empty text becomes one empty line.
    for (size_t debut = 0; debut <= texte.size();) {
        size_t fin = texte.find('\n', debut);
        if (fin == std::string::npos) fin = texte.size();
        lignes.push_back(texte.substr(debut, fin - debut));
        debut = fin + 1;
    }
    EnregistrerTableau(
        static_cast<int>(lignes.size()), [&lignes](int i) { return lignes[static_cast<size_t>(i)]; }, options, style,
        tabulations);
}

int EcrireTableauRtf(const std::string& chemin, int nombre, const std::function<std::string(int)>& ligne,
                     const CStyleTexte& style, TabulationsTableau tabulations,
                     const CDocRtf::ProgressionTableau& progression) {
    // The lines, each split at its tabs when it is read, the cells' texts kept from row to row so
    // that their room is reused; an empty table is one empty line, as an empty box's text.
    const auto cellules = [&](size_t r, std::vector<std::string>& morceaux) {
        const std::string texte = r < static_cast<size_t>(std::max(nombre, 0)) ? ligne(static_cast<int>(r)) : std::string();
        size_t n = 0;
        // "a\t\tb" gives "a", "" and "b", leaving `n` at 2; a tab at the end of the line gives a
        // last empty cell.
        for (size_t morceau = 0;; ++n) {
            const size_t tab = std::min(texte.find('\t', morceau), texte.size());
            if (n == morceaux.size()) morceaux.emplace_back();
            morceaux[n].assign(texte, morceau, tab - morceau);
            if (tab == texte.size()) break;
            morceau = tab + 1;
        }
        // Drops the cells left over from a longer row before this one.
        morceaux.resize(n + 1);
    };
    CDocRtf document;
    if (document.Ouvrir(chemin, false) != 1) return -1;
    // A false result is taken as a stop asked by `progression`: the document is abandoned instead
    // of closed, and the code returned differs from -1 so that no error is shown.
    if (!document.EcrireTableauTabule(static_cast<size_t>(std::max(nombre, 1)), cellules, style,
                                      tabulations == TabulationsTableau::ParColonne, 0, progression)) {
        document.Abandonner();
        return kEnregistrementAnnule;
    }
    return document.Fermer();
}

void EnregistrerDansFichierChoisi(const SOptionsFichier& options, const EcritureTableau& ecrire) {
    const std::optional<std::string> chemin = Services().EnregistrerFichier(options);
    if (!chemin) return;
    // The question is put only when the file exists, and any answer but OK leaves before `ecrire`
    // is called.
    if (std::filesystem::exists(*chemin) &&
        TFormHalvane::Message(Texte("MSG_QUES_028"), Texte("MSG_AVERTISSEMENT"), TypeMessage::Question,
                              MB_OKCANCEL) != IDOK)
        return;

    // The progress in thousandths: a table's rows, read twice, may pass what the bar counts.
    constexpr int kEtapes = 1000;
    int resultat = -1;
    {
        // This block ends before the error message, so the hourglass and the progress are
        // destroyed by the time it opens.
        CSablier sablier;
        const std::unique_ptr<CProgression> suivi = Services().Progression(Texte("LIB_EnregistrementTableau"), kEtapes);
        resultat = ecrire(*chemin, [&suivi](size_t fait, size_t total) {
            // Multiplying before dividing keeps the fraction: 500 of 2000 gives 250 steps. A total
            // of zero counts as finished. What Avancer returns goes back to the writer, which is
            // how a cancel reaches it.
            return suivi->Avancer(static_cast<int>(total == 0 ? kEtapes : fait * kEtapes / total));
        });
    }
    // A cancelled save says nothing: the user asked for it, and the old file is still there.
    if (resultat == -1)
        TFormHalvane::Message(Texte("MSG_ERR_SauvegardeTableau", TexteDeChemin(*chemin)), {}, TypeMessage::Erreur);
}

void EnregistrerTableau(int nombre, const std::function<std::string(int)>& ligne, const SOptionsFichier& options,
                        const CStyleTexte& style, TabulationsTableau tabulations) {
    // Capturing by reference is enough, as the writing is over before EnregistrerDansFichierChoisi
    // returns.
    EnregistrerDansFichierChoisi(options, [&](const std::string& chemin, const CDocRtf::ProgressionTableau& progression) {
        return EcrireTableauRtf(chemin, nombre, ligne, style, tabulations, progression);
    });
}
