#pragma once
// What the text result tables share: the read-only box's copy, its print and its save as a
// rich-text document, whatever the extension chosen.
#include <QStyle>
#include <functional>
#include <string>

#include "core/CDocRtf.h"

struct SOptionsFichier;
class QFont;
class QPrinter;
class QTextEdit;
class QToolButton;

// A flat button of a table's tool bar, named, with a standard icon and its tooltip.
QToolButton* CreerBoutonOutil(QWidget* parent, const char* nom, const char* bulle, QStyle::StandardPixmap icone);

// The tool bar's hints from the UI texts: copy, print, save, close.
void InfobullesTableau(QToolButton* copier, QToolButton* imprimer, QToolButton* enregistrer, QToolButton* sortir);

// The save dialog of a table: the filter of that key, T("LIB_EnregistrerFichier"), ".txt", the
// project's folder; the save asks itself before writing over a file.
SOptionsFichier OptionsSauvegardeTableau(const char* cleFiltre, const std::string& dossierProjet);

// Copies the box's selection to the clipboard; nothing when nothing is selected.
void CopierTableau(QTextEdit& boite);

// The print dialog, then the box's content on the printer chosen, T("LIB_TitreImpression") as
// the document's title; a cancelled dialog prints nothing.
void ImprimerTableau(QTextEdit& boite);
// The same for a table of `nombre` lines (code page 1252), each given by `ligne` when it is
// printed, in that font: the pages are laid out from the lines as a text document of them would
// be, without ever holding their text.
void ImprimerTableau(int nombre, const std::function<std::string(int)>& ligne, const QFont& police);
// The pages of those lines on a printer set up, the pages it was given alone.
void ImprimerLignes(QPrinter& imprimante, int nombre, const std::function<std::string(int)>& ligne, const QFont& police);

// Where the tabs of a saved table lead: to the word processor's stops every half inch, or to one
// stop per column, set from the widest text of the column, so that a header wider than half an
// inch does not push the headers after it over the next columns.
enum class TabulationsTableau { ParDefaut, ParColonne };

// The save dialog of `options`; over an existing file, the question "MSG_QUES_028" (Cancel stops);
// then the box's text as a rich-text document, each line a paragraph, its tabs kept, in `style`,
// brought to a smaller size when a line would not fit the page (CDocRtf::EcrireTableauTabule).
// A file that cannot be written is reported ("MSG_ERR_SauvegardeTableau").
void EnregistrerTableau(const QTextEdit& boite, const SOptionsFichier& options, const CStyleTexte& style,
                        TabulationsTableau tabulations = TabulationsTableau::ParDefaut);
// The same for a table of `nombre` lines, each given by `ligne` when it is read: the lines are read
// twice (measured, then written) and never held together, so a table of millions of lines is
// saved in the memory of one. The save shows its progress ("LIB_EnregistrementTableau") and may
// be cancelled, the file chosen then left as it was, without a message.
void EnregistrerTableau(int nombre, const std::function<std::string(int)>& ligne, const SOptionsFichier& options,
                        const CStyleTexte& style, TabulationsTableau tabulations = TabulationsTableau::ParDefaut);

constexpr int kEnregistrementAnnule = -2;
// What that save writes once its file is chosen: the document to `chemin`, through a temporary
// file beside it renamed over it at the end. 1 when saved; -1 when it could not be written, or
// kEnregistrementAnnule when `progression` stopped it: the file at `chemin` is then as it was and
// no temporary file is left.
int EcrireTableauRtf(const std::string& chemin, int nombre, const std::function<std::string(int)>& ligne,
                     const CStyleTexte& style, TabulationsTableau tabulations,
                     const CDocRtf::ProgressionTableau& progression = {});

// What writes a table to the path chosen, telling `progression`: 1, -1 or kEnregistrementAnnule,
// as EcrireTableauRtf.
using EcritureTableau = std::function<int(const std::string& chemin, const CDocRtf::ProgressionTableau& progression)>;
// The steps of EnregistrerTableau around the writing: the save dialog of `options`, the question
// over an existing file, then `ecrire` under the hourglass and the progress with its cancel
// button; a file that cannot be written is reported ("MSG_ERR_SauvegardeTableau"), a cancelled
// save is not.
void EnregistrerDansFichierChoisi(const SOptionsFichier& options, const EcritureTableau& ecrire);
