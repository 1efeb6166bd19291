// The main window's report, print and clipboard commands.
#include <unistd.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <utility>
#include <vector>

#include "core/CDocRtf.h"
#include "core/CLangue.h"
#include "model/projet/CProjet.h"
#include "platform/Cp1252.h"
#include "ui/principal/TGraphique.h"
#include "ui/principal/TMainFenetre.h"
#include "ui/principal/TPresentationResumee.h"

// --- Report

void TMainFenetre::FermerRapport() {
    // Callers may come here with no report object or with none open; both cases return quietly.
    if (!m_Rapport || !m_Rapport->EstOuvert()) return;
    // A result other than 1 is only reported to the user. Nothing is returned, so the calling
    // command carries on either way.
    if (m_Rapport->Fermer() != 1)
        Services().Message(Texte("MSG_ERR_RAPPORT_NON_ENREGISTRE", TexteDeChemin(m_Rapport->Chemin())));
}

// Closes the open report once the user agrees, asks for a file name, then either reopens an
// existing report or goes on to the summary window. Each way out after the close refreshes the
// menus, since the open state may have changed.
void TMainFenetre::MenuFichierNouveauRapportClick(QObject*) {
    SetModeVues(MODE_NORMAL);
    if (m_Rapport->EstOuvert()) {
        if (Services().Message(Texte("MSG_QUES_044"), Texte("MSG_CONFIRMATION"), TypeMessage::Question,
                               MB_OKCANCEL) != IDOK)
            return;
        FermerRapport();
    }

    // The report's name is asked here; the question about an existing file comes next.
    SaveDialog.Options = {.Filtre = Texte("LIB_FichierRapport"), .Titre = Texte("LIB_EnregistrerFichier"),
                          .Extension = "doc", .DemanderEcrasement = false};
    ProposerChemin(SaveDialog.Options, GetBaseProjet());
    if (!SaveDialog.Execute(true)) {
        MettreAJourMenus();
        return;
    }
    const std::string& chemin = SaveDialog.FileName;
    // access gives 0 when the file exists and can be both read and written, so a new name skips
    // the question and goes straight to the summary window.
    if (::access(chemin.c_str(), R_OK | W_OK) == 0) {
        switch (Services().Message(Texte("MSG_QUES_043"), Texte("MSG_AVERTISSEMENT"), TypeMessage::Question,
                                   MB_YESNOCANCEL)) {
        case IDNO:   // the file is started anew by the summary window
            break;
        case IDYES:   // later text goes before the report's final brace
            if (m_Rapport->Ouvrir(chemin, true) != 1) Services().Message(Texte("MSG_ERR_513"));
            MettreAJourMenus();
            return;
        default:
            MettreAJourMenus();
            return;
        }
    }
    OuvrirResumeRapport();
    MettreAJourMenus();
}

// Reads the path from SaveDialog, so the name must have been chosen before the call. It returns 1
// however the window was closed.
int TMainFenetre::OuvrirResumeRapport() {
    TPresentationResumee fenetre(*this, this);
    fenetre.CheminRapport = SaveDialog.FileName;
    fenetre.FichierProjet = GetNomProjet(false);
    Services().MontrerModal(fenetre);
    return 1;
}

void TMainFenetre::MenuFichierFermerRapportClick(QObject*) {
    FermerRapport();
    MettreAJourMenus();
    // The next report takes the project's picture again.
    if (m_Projet) {
        m_Projet->SetDessinDansRapportAcoustique(false);
        m_Projet->SetDessinDansRapportEclairage(false);
    }
}

// --- Clipboard and print

void TMainFenetre::MenuFichierPressePapierClick(QObject*) {
    // The first view in this order that exists, is active and is not minimized is copied; with
    // none, the clipboard keeps its content.
    TGraphique* vue = nullptr;
    for (TGraphique* candidate : {VueDessus, VueFace, Vue3D, VueCote}) {
        if (candidate && candidate->EstActive() && !candidate->isMinimized()) {
            vue = candidate;
            break;
        }
    }
    if (!vue) return;

    CSablier sablier;
    const QImage image = vue->ImageSurBlanc();
    if (image.isNull()) {
        sablier.Arreter();
        Services().Message(Texte("MSG_ERR_508"));
        return;
    }
    QGuiApplication::clipboard()->setImage(image);
}

void TMainFenetre::MenuImprimeSoumettreClick(QObject*) {
    SetModeVues(MODE_NORMAL);
    QPrinter imprimante;
    if (!Services().ConfigurerImpression(imprimante)) return;

    std::vector<TGraphique*> vues;
    // The order of this table is the order of the pages: with the front and top views ticked, the
    // front view prints first.
    const std::pair<TGraphique*, QAction*> ordre[] = {
        {VueCote, MenuImprimeVueCote}, {VueFace, MenuImprimeVueFace},
        {Vue3D, MenuImprimeVue3D},     {VueDessus, MenuImprimeVueDessus}};
    for (const auto& [vue, element] : ordre)
        if (vue && element->isChecked()) vues.push_back(vue);
    if (vues.empty()) return;

    CSablier sablier;
    QPainter peintre;
    // The painter must be active on the printer before newPage or any drawing.
    if (!peintre.begin(&imprimante)) {
        sablier.Arreter();
        Services().Message(Texte("MSG_ERR_IMPRESSION"));
        return;
    }
    const QRect page(0, 0, imprimante.width(), imprimante.height());
    for (size_t i = 0; i < vues.size(); ++i) {
        // begin already opened the first page, so three views need two calls; a call for the first
        // view would leave a blank sheet.
        if (i > 0) imprimante.newPage();
        vues[i]->Imprimer(peintre, page);
    }
    peintre.end();
}

void TMainFenetre::MenuImprimeVueCoteClick(QObject*) { BasculerImpression(MenuImprimeVueCote); }
void TMainFenetre::MenuImprimeVueFaceClick(QObject*) { BasculerImpression(MenuImprimeVueFace); }
void TMainFenetre::MenuImprimeVue3DClick(QObject*) { BasculerImpression(MenuImprimeVue3D); }
void TMainFenetre::MenuImprimeVueDessusClick(QObject*) { BasculerImpression(MenuImprimeVueDessus); }

// The choice is held in the action's check mark, which MenuImprimeSoumettreClick reads when it
// gathers the views; nothing is printed here.
void TMainFenetre::BasculerImpression(QAction* element) {
    SetModeVues(MODE_NORMAL);
    element->setChecked(!element->isChecked());
}
