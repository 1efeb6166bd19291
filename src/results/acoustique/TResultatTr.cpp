/*
 * Fills the reverberation-time window and hands its content on to the report. The constructor lays
 * out the controls, but no figures are read until FormShow, which collects the table line by line
 * in m_Lignes and then joins those lines into the text edit, so both hold the same table.
 * NiveauSeuil and TexteTr are static and work from their arguments, so they can be used without a
 * window. The report button opens a TVueBatTr over this window through the application's services.
 */
#include "results/acoustique/TResultatTr.h"

#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "calculation/LectureResultats.h"
#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/KitControles.h"
#include "model/acoustique/CCelluleAcoustique.h"
#include "model/acoustique/CTypeCalculAcoustique.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/acoustique/GroupeRapport.h"
#include "results/acoustique/TVueBatTr.h"

TResultatTr::TResultatTr(QWidget* proprietaire) : TFormHalvane(proprietaire) {
    setObjectName("ResultatTr");
    setWindowTitle(QString::fromUtf8("Résultats Tr"));
    resize(760, 520);

    Resultat = Nommer(new QTextEdit(this), "Resultat");
    Resultat->setReadOnly(true);
    // Without wrapping, a table row stays on one screen line however many bands it has, which
    // keeps the tabbed columns under their headings.
    Resultat->setLineWrapMode(QTextEdit::NoWrap);
    Resultat->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Resultat->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    const SGroupeRapport rapport = CreerGroupeRapport(this);
    GroupBoxRapport = rapport.GroupBoxRapport;
    LabelCommentaires = rapport.LabelCommentaires;
    MemoCommentaires = rapport.MemoCommentaires;
    ButtonAjouterDansRapport = rapport.ButtonAjouterDansRapport;
    ButtonFermer = CreerBouton(this, "ButtonFermer", "Fermer");

    auto* bas = new QHBoxLayout;
    bas->addWidget(GroupBoxRapport, 1);
    bas->addWidget(ButtonFermer, 0, Qt::AlignBottom);
    auto* colonne = new QVBoxLayout(this);
    colonne->addWidget(Resultat, 1);
    colonne->addLayout(bas);

    connect(ButtonAjouterDansRapport, &QPushButton::clicked, this, [this] { ButtonAjouterDansRapportClick(); });
    LierBouton(ButtonFermer, mrOk);
    SetBoutonAnnuler(ButtonFermer);
}

TResultatTr::~TResultatTr() = default;

std::string TResultatTr::TexteTr(double secondes) { return FloatToStrF(secondes, ffFixed, 6, 3) + " s"; }

// Writes niveau only on success; on each false return the caller's variable keeps its former
// value. The source of the first Tr case stands for the whole project, whatever the other cases
// use.
bool TResultatTr::NiveauSeuil(const CProjet& projet, double& niveau) {
    // The threshold combines seven octave levels: it has no meaning over treatment cases.
    if (projet.GetTypeAnalyse() != ANALYSE_OCTAVE || projet.GetNbCalculsTr() < 1) return false;
    const CTypeSourceAcoustique* type = projet.GetCalculTr(0)->GetTypeSource();
    if (!type) return false;
    double niveaux[7], total = 0;
    for (int b = 0; b < 7; ++b) niveaux[b] = type->GetNiveau(b);
    if (NiveauGlobalDBA(niveaux, total) != 1) return false;
    // The project is asked with the A-weighted total less 11: a total of 100 is passed as 89.
    const std::optional<double> seuil = projet.GetNiveauSeuilCalcul(total - 11);
    if (!seuil) return false;
    niveau = *seuil;
    return true;
}

void TResultatTr::FormShow() {
    SetHelpContext(63);
    PreparerGroupeRapport({GroupBoxRapport, LabelCommentaires, MemoCommentaires, ButtonAjouterDansRapport});

    Resultat->setFont(PoliceApplication(8));
    // Emptied first because the lines are appended below; a second show would otherwise repeat the
    // table. With no project the text ends up empty.
    m_Lignes.clear();
    const CProjet* projet = ProjetCourant;
    if (projet) {
        // One column fewer than there are cases: with n = 8 the headings are numbered 1 to 7 and
        // the values below are read at indices 0 to 6.
        const int n = projet->GetNbCas();
        m_Lignes.push_back("");
        std::string entete = Texte("LIB_TitreTempsReverberation");
        for (int i = 1; i <= n - 1; ++i) entete += Texte("LIB_NoOctave", i) + "\t";
        m_Lignes.push_back(entete);
        m_Lignes.push_back("");
        for (int c = 0; c < projet->GetNbCalculsTr(); ++c) {
            const CTypeCalculAcoustique* cas = projet->GetCalculTr(c);
            for (int j = 0; j < cas->GetNbCellules(); ++j) {
                // Case and receiver are numbered from 1 on screen but from 0 in the model: c = 0,
                // j = 2 starts the row with 1 and 3.
                std::string ligne = IntToStr(c + 1) + "\t" + IntToStr(j + 1) + "\t";
                for (int k = 0; k <= n - 2; ++k) ligne += TexteTr(cas->GetCellule(j)->GetTr(k)) + "\t";
                m_Lignes.push_back(ligne);
            }
            m_Lignes.push_back("");
        }
        std::vector<double> moyennes, ecartsTypes;
        MoyenneEcartTypeTr(*projet, moyennes, ecartsTypes);
        auto ligneValeurs = [n](const std::string& titre, const std::vector<double>& valeurs) {
            std::string ligne = titre;
            // The second bound stops at the end of the vector, so a mean or deviation list shorter
            // than the columns gives a shorter row, not a read past its end.
            for (int k = 0; k <= n - 2 && k < static_cast<int>(valeurs.size()); ++k) ligne += TexteTr(valeurs[k]) + "\t";
            return ligne;
        };
        m_Lignes.push_back(ligneValeurs(Texte("LIB_MoyenneTempsReverberation"), moyennes));
        m_Lignes.push_back(ligneValeurs(Texte("LIB_EcartTypeTempsReverberation"), ecartsTypes));
        m_Lignes.push_back("");
        if (double seuil = 0; NiveauSeuil(*projet, seuil))
            m_Lignes.push_back(Texte("LIB_SeuilCalcul") + " " + FloatToStrF(seuil, ffFixed, 3, 1) + " dB");
        m_Lignes.push_back("");
    }
    std::string texte;
    // The separator goes before each line but the first, so the text gets no extra newline at its
    // end.
    for (size_t i = 0; i < m_Lignes.size(); ++i) texte += (i ? "\n" : "") + m_Lignes[i];
    Resultat->setPlainText(VersQ(texte));
}

void TResultatTr::ButtonAjouterDansRapportClick() {
    // The view lives on the stack and is destroyed when the modal call returns, which also
    // detaches it from this window, its Qt parent.
    TVueBatTr vue(this);
    Services().MontrerModal(vue);
}
