#include "results/TableauTexte.h"

#include <QPrinter>
#include <QTextEdit>
#include <QToolButton>
#include <filesystem>
#include <optional>
#include <string_view>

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

SOptionsFichier OptionsSauvegardeTableau(const char* cleFiltre, const std::string& baseProjet) {
    SOptionsFichier options;
    options.Filtre = Texte(cleFiltre);
    options.Titre = Texte("LIB_EnregistrerFichier");
    options.Extension = "txt";
    options.Dossier = std::filesystem::path(baseProjet).parent_path().string();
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

void EnregistrerTableau(const QTextEdit& boite, const SOptionsFichier& options, const CStyleTexte& style) {
    const std::optional<std::string> chemin = Services().EnregistrerFichier(options);
    if (!chemin) return;
    if (std::filesystem::exists(*chemin) &&
        TFormHalvane::Message(Texte("MSG_QUES_028"), Texte("MSG_AVERTISSEMENT"), TypeMessage::Question,
                              MB_OKCANCEL) != IDOK)
        return;

    CDocRtf document;
    int resultat = document.Ouvrir(*chemin, false);
    if (resultat == 1) {
        const std::string texte = DepuisQ(boite.toPlainText());
        size_t debut = 0;
        while (debut <= texte.size()) {
            size_t fin = texte.find('\n', debut);
            if (fin == std::string::npos) fin = texte.size();
            const std::string_view ligne(texte.data() + debut, fin - debut);
            size_t morceau = 0;
            while (true) {
                const size_t tab = ligne.find('\t', morceau);
                const std::string_view partie =
                    ligne.substr(morceau, tab == std::string_view::npos ? ligne.npos : tab - morceau);
                if (!partie.empty()) document.EcrireTexte(std::string(partie), 0, style);
                if (tab == std::string_view::npos) break;
                document.Tabulation();
                morceau = tab + 1;
            }
            document.FinParagraphe();
            debut = fin + 1;
        }
        resultat = document.Fermer();
    }
    if (resultat != 1) TFormHalvane::Message(Texte("MSG_ERR_SauvegardeTableau", *chemin), {}, TypeMessage::Erreur);
}
