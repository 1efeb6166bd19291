#include "results/TableauTexte.h"

#include <QPrinter>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/CDocRtf.h"
#include "core/CLangue.h"
#include "core/KitControles.h"
#include "core/Services.h"
#include "core/TFormHalvane.h"
#include "platform/TexteQt.h"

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

void ImprimerTableau(const std::string& texte, const QFont& police) {
    QPrinter imprimante;
    if (!Services().ConfigurerImpression(imprimante)) return;
    imprimante.setDocName(VersQ(Texte("LIB_TitreImpression")));
    QTextDocument document;
    document.setDefaultFont(police);
    document.setPlainText(VersQ(texte));
    document.print(&imprimante);
}

void EnregistrerTableau(const QTextEdit& boite, const SOptionsFichier& options, const CStyleTexte& style,
                        TabulationsTableau tabulations) {
    std::vector<std::string> lignes;
    const std::string texte = DepuisQ(boite.toPlainText());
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

void EnregistrerTableau(int nombre, const std::function<std::string(int)>& ligne, const SOptionsFichier& options,
                        const CStyleTexte& style, TabulationsTableau tabulations) {
    const std::optional<std::string> chemin = Services().EnregistrerFichier(options);
    if (!chemin) return;
    if (std::filesystem::exists(*chemin) &&
        TFormHalvane::Message(Texte("MSG_QUES_028"), Texte("MSG_AVERTISSEMENT"), TypeMessage::Question,
                              MB_OKCANCEL) != IDOK)
        return;

    // The lines, each split at its tabs when it is read; an empty table is one empty line, as an
    // empty box's text.
    const auto cellules = [&](size_t r, std::vector<std::string>& morceaux) {
        const std::string texte = r < static_cast<size_t>(std::max(nombre, 0)) ? ligne(static_cast<int>(r)) : std::string();
        morceaux.clear();
        for (size_t morceau = 0;;) {
            const size_t tab = std::min(texte.find('\t', morceau), texte.size());
            morceaux.push_back(texte.substr(morceau, tab - morceau));
            if (tab == texte.size()) break;
            morceau = tab + 1;
        }
    };
    CDocRtf document;
    int resultat = document.Ouvrir(*chemin, false);
    if (resultat == 1) {
        document.EcrireTableauTabule(static_cast<size_t>(std::max(nombre, 1)), cellules, style,
                                     tabulations == TabulationsTableau::ParColonne);
        resultat = document.Fermer();
    }
    if (resultat != 1)
        TFormHalvane::Message(Texte("MSG_ERR_SauvegardeTableau", TexteDeChemin(*chemin)), {}, TypeMessage::Erreur);
}
