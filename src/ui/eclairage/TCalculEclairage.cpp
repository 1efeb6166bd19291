/*
 * Lets the user set the three engine parameters of the project, then runs the lighting calculation
 * at once or queues it. FormShow fills the boxes and keeps the starting values; OK and the batch
 * add both pass through VerifierParametres, then EnregistrerParametres, before anything is
 * calculated or prepared, and Cancel writes the kept values back. The kept values move forward
 * after a successful save, so Cancel returns to the last saved parameters. BatchEclairageEnAttente
 * is shared beyond the window and decides both which batch buttons are enabled and whether the
 * next add starts a new queue.
 */
#include "ui/eclairage/TCalculEclairage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "calculation/ExecutionEclairage.h"
#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/KitControles.h"
#include "core/Services.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "results/CHoteEdition.h"
#include "ui/eclairage/BatchEclairage.h"

// Not a member, so a pending batch survives the closing of the window. A successful add raises it
// and a confirmed reinitialisation lowers it; ActiverBoutonsBatch must follow each change made
// while the window is open.
bool BatchEclairageEnAttente = false;

namespace {

// The integer in the box; false when it holds none.
bool LireEntierEclairage(const QLineEdit* boite, int& valeur) {
    // Blanks around the number are dropped first, so " 12 " reads as 12.
    return TryStrToInt(DepuisQ(boite->text().trimmed()), valeur);
}

// Shows the refusal's message, or its key's text formatted with its path when it names one.
void MontrerRefusEclairage(const SRefusEclairage& refus) {
    // A ready-made message wins over the key. With a key, the path decides between the plain text
    // and the text formatted with that path.
    if (!refus.Message.empty())
        Services().Message(refus.Message);
    else
        Services().Message(refus.Chemin.empty() ? Texte(refus.Cle) : Texte(refus.Cle, TexteDeChemin(refus.Chemin)));
}

}  // namespace

TCalculEclairage::TCalculEclairage(CHoteEdition& hote, QWidget* proprietaire)
    : TFormHalvane(proprietaire), m_Hote(hote) {
    setObjectName("CalculEclairage");
    setWindowTitle(QString::fromUtf8("Calcul éclairage"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);   // no border icons
    SetHelpContext(kAideCalculEclairage);
    CreerControles();
}

void TCalculEclairage::CreerControles() {
    LabelNbreIntervallesEnC = CreerLabel(this, "LabelNbreIntervallesEnC", "Nombre d'intervalles en C :");
    NbreIntervallesEnC = CreerEdit(this, "NbreIntervallesEnC");
    LabelNbreIntervallesEnGamma = CreerLabel(this, "LabelNbreIntervallesEnGamma", "Nombre d'intervalles en gamma :");
    NbreIntervallesEnGamma = CreerEdit(this, "NbreIntervallesEnGamma");
    LabelNbrePassages = CreerLabel(this, "LabelNbrePassages", "Nombre de passages :");
    NbrePassages = CreerEdit(this, "NbrePassages");
    auto* grille = new QGridLayout;
    const std::pair<QLabel*, QLineEdit*> lignes[] = {{LabelNbreIntervallesEnC, NbreIntervallesEnC},
                                                     {LabelNbreIntervallesEnGamma, NbreIntervallesEnGamma},
                                                     {LabelNbrePassages, NbrePassages}};
    // Only the second addWidget advances the row, so a label and its box share it: row 0 for C, 1
    // for gamma, 2 for the passes.
    int rang = 0;
    for (const auto& [label, boite] : lignes) {
        label->setBuddy(boite);
        boite->setMaximumWidth(90);
        grille->addWidget(label, rang, 0);
        grille->addWidget(boite, rang++, 1);
    }

    ButtonOK = CreerBouton(this, "ButtonOK", "OK");
    ButtonOK->setDefault(true);
    // ButtonOKClick sets the modal result itself, starting from mrNone, so the window closes only
    // after a successful calculation.
    LierBouton(ButtonOK, mrOk, [this] { ButtonOKClick(); });
    ButtonAnnuler = CreerBouton(this, "ButtonAnnuler", "Annuler");
    LierBouton(ButtonAnnuler, mrCancel, [this] { ButtonAnnulerClick(); });
    SetBoutonAnnuler(ButtonAnnuler);
    ButtonDefaut = CreerBouton(this, "ButtonDefaut", "Défaut");
    // With mrNone the button does its work and leaves the window open; the same holds for the
    // location button and the batch buttons bound this way.
    LierBouton(ButtonDefaut, mrNone, [this] { ButtonDefautClick(); });
    ButtonAide = CreerBouton(this, "ButtonAide", "Aide");
    connect(ButtonAide, &QPushButton::clicked, this, [this] { ButtonAideClick(); });
    ButtonLocalisation = CreerBouton(this, "ButtonLocalisation", "Localisation");
    LierBouton(ButtonLocalisation, mrNone, [this] { ButtonLocalisationClick(); });
    auto* boutons = new QVBoxLayout;
    for (QPushButton* b : {ButtonOK, ButtonAnnuler, ButtonDefaut, ButtonAide, ButtonLocalisation}) boutons->addWidget(b);
    boutons->addStretch();

    GroupBoxBatch = CreerGroupe(this, "GroupBoxBatch", "Batch");
    ButtonAjouterBatch = CreerBouton(GroupBoxBatch, "ButtonAjouterBatch", "Ajouter au batch");
    LierBouton(ButtonAjouterBatch, mrNone, [this] { ButtonAjouterBatchClick(); });
    ButtonQuitter = CreerBouton(GroupBoxBatch, "ButtonQuitter", "Quitter");
    // No handler is bound, so leaving this way does not put the starting parameters back as
    // ButtonAnnulerClick does: what an add to the batch stored stays in the project.
    LierBouton(ButtonQuitter, mrYes);
    ButtonSoumettreBatch = CreerBouton(GroupBoxBatch, "ButtonSoumettreBatch", "Soumettre le batch");
    LierBouton(ButtonSoumettreBatch, mrNone, [this] { ButtonSoumettreBatchClick(); });
    ButtonReInitBatch = CreerBouton(GroupBoxBatch, "ButtonReInitBatch", "Ré-init. le batch");
    LierBouton(ButtonReInitBatch, mrNone, [this] { ButtonReInitBatchClick(); });
    auto* batch = new QGridLayout(GroupBoxBatch);
    batch->addWidget(ButtonAjouterBatch, 0, 0);
    batch->addWidget(ButtonQuitter, 0, 1);
    batch->addWidget(ButtonSoumettreBatch, 1, 0);
    batch->addWidget(ButtonReInitBatch, 1, 1);

    auto* haut = new QHBoxLayout;
    auto* gauche = new QVBoxLayout;
    gauche->addLayout(grille);
    gauche->addStretch();
    haut->addLayout(gauche, 1);
    haut->addSpacing(12);
    haut->addLayout(boutons);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(haut);
    principal->addWidget(GroupBoxBatch);
    // The window keeps to the layout's size hint, so it also adapts when FormShow hides the
    // location button.
    principal->setSizeConstraint(QLayout::SetFixedSize);   // a single fixed border
}

void TCalculEclairage::FormShow() {
    const CProjet* projet = m_Hote.Projet();
    ButtonLocalisation->setVisible(projet && projet->GetTypeEclairage() == ECLAIRAGE_NATUREL);
    ActiverBoutonsBatch();
    // Three zeros are taken as parameters that were not set yet. One value other than zero is
    // enough to show the project's own: 0, 0 and 3 appear as they are, without defaults.
    if (projet && (projet->GetNbIntervallesC() || projet->GetNbIntervallesGamma() || projet->GetNbPassages())) {
        NbIntervallesCInitial = projet->GetNbIntervallesC();
        NbIntervallesGammaInitial = projet->GetNbIntervallesGamma();
        NbPassagesInitial = projet->GetNbPassages();
        NbreIntervallesEnC->setText(QString::number(NbIntervallesCInitial));
        NbreIntervallesEnGamma->setText(QString::number(NbIntervallesGammaInitial));
        NbrePassages->setText(QString::number(NbPassagesInitial));
    } else {
        // The kept values stay 0 although the boxes show the defaults. Accepting values other than
        // zero therefore counts as a change and gets saved, while Cancel puts the zeros back and
        // the next showing proposes the defaults again.
        NbIntervallesCInitial = NbIntervallesGammaInitial = NbPassagesInitial = 0;
        ButtonDefautClick();
    }
}

// Submitting and reinitialising make sense only with a pending batch, so both buttons follow the
// same flag.
void TCalculEclairage::ActiverBoutonsBatch() {
    ButtonSoumettreBatch->setEnabled(BatchEclairageEnAttente);
    ButtonReInitBatch->setEnabled(BatchEclairageEnAttente);
}

// Changes only the boxes; the project receives the values when EnregistrerParametres runs.
void TCalculEclairage::ButtonDefautClick() {
    const SParametresEclairage defaut;
    NbreIntervallesEnC->setText(QString::number(defaut.IntervallesC));
    NbreIntervallesEnGamma->setText(QString::number(defaut.IntervallesGamma));
    NbrePassages->setText(QString::number(defaut.Passages));
}

int TCalculEclairage::VerifierParametres() {
    // The order of the pairs is the order of checking, and each box has its own message key.
    const std::pair<QLineEdit*, const char*> boites[] = {
        {NbreIntervallesEnC, "MSG_ERR_010"}, {NbreIntervallesEnGamma, "MSG_ERR_011"}, {NbrePassages, "MSG_ERR_012"}};
    for (const auto& [boite, cle] : boites) {
        int valeur = 0;
        if (LireEntierEclairage(boite, valeur)) continue;
        // The first box that fails takes the focus and ends the check, so the user gets one
        // message at a time and can correct that box straight away.
        boite->setFocus();
        Services().Message(Texte(cle));
        return -1;
    }
    return 1;
}

SParametresEclairage TCalculEclairage::Parametres() const {
    // The results of the three reads are not tested, which is why callers must have passed
    // VerifierParametres.
    SParametresEclairage p;
    LireEntierEclairage(NbreIntervallesEnC, p.IntervallesC);
    LireEntierEclairage(NbreIntervallesEnGamma, p.IntervallesGamma);
    LireEntierEclairage(NbrePassages, p.Passages);
    return p;
}

// A true result also guarantees that the host has a project; ButtonOKClick and
// ButtonAjouterBatchClick rely on that when they dereference m_Hote.Projet().
bool TCalculEclairage::EnregistrerParametres() {
    CProjet* projet = m_Hote.Projet();
    if (!projet) return false;
    const SParametresEclairage p = Parametres();
    projet->SetNbIntervallesC(p.IntervallesC);
    projet->SetNbIntervallesGamma(p.IntervallesGamma);
    projet->SetNbPassages(p.Passages);
    // The save is skipped only if the parameters equal the kept ones and the project has no other
    // unsaved change. An edit made elsewhere thus reaches the file before the run, even with the
    // same parameters.
    if (p.IntervallesC == NbIntervallesCInitial && p.IntervallesGamma == NbIntervallesGammaInitial &&
        p.Passages == NbPassagesInitial && !projet->EstModifie())
        return true;
    // On failure the kept values are left alone. If 10 was kept and the box holds 12, the project
    // now has 12, a new attempt still sees a difference, and Cancel brings back 10. After a
    // successful save 12 becomes the kept value.
    if (m_Hote.EnregistrerProjet() != 1) return false;
    NbIntervallesCInitial = p.IntervallesC;
    NbIntervallesGammaInitial = p.IntervallesGamma;
    NbPassagesInitial = p.Passages;
    return true;
}

void TCalculEclairage::ButtonOKClick() {
    // Set before the first return, so a bad box, a failed save or a refused calculation leaves the
    // window open.
    SetModalResult(mrNone);
    if (VerifierParametres() != 1 || !EnregistrerParametres()) return;
    SRefusEclairage refus;
    int resultat = 0;
    {
        // The block ends the life of sablier before MontrerRefusEclairage can open a message.
        CSablier sablier;
        // The parameters are read from the boxes again; they equal those just stored, since
        // nothing in between changes the boxes.
        resultat = CalculerEclairage(*m_Hote.Projet(), RepertoireRacine(), m_Hote.GetBaseProjet(), Parametres(), refus,
                                     PauseMs);
    }
    if (resultat != 1) {
        MontrerRefusEclairage(refus);
        return;
    }
    SetModalResult(mrOk);
}

// Acts on the project in memory only and saves nothing. Without a project it just closes the
// window.
void TCalculEclairage::ButtonAnnulerClick() {
    if (CProjet* projet = m_Hote.Projet()) {
        projet->SetNbIntervallesC(NbIntervallesCInitial);
        projet->SetNbIntervallesGamma(NbIntervallesGammaInitial);
        projet->SetNbPassages(NbPassagesInitial);
    }
    SetModalResult(mrCancel);
}

void TCalculEclairage::ButtonLocalisationClick() { m_Hote.MontrerLocalisation(); }

void TCalculEclairage::ButtonAjouterBatchClick() {
    // Same gate as ButtonOKClick: the queued run must match the saved project.
    if (VerifierParametres() != 1 || !EnregistrerParametres()) return;
    const CProjet& projet = *m_Hote.Projet();
    const std::string base = m_Hote.GetBaseProjet();
    const std::string racine = RepertoireRacine();
    SRefusEclairage refus;
    int resultat = 0;
    {
        CSablier sablier;
        // The inputs are prepared before the queue is touched, so a failed preparation adds no
        // entry and keeps the refusal that PreparerBatchEclairage filled in.
        resultat = PreparerBatchEclairage(projet, racine, base, Parametres(), refus);
        if (resultat == 1) {
            const bool naturel = projet.GetTypeEclairage() == ECLAIRAGE_NATUREL;
            // The last argument asks for a new queue. It is true for the first add, when nothing
            // is pending, and false for the second, which joins the existing queue.
            resultat = AjouterAuBatchEclairage(CheminFileBatchEclairage(racine), naturel, base, !BatchEclairageEnAttente);
            // A refused path is reported with the project's base path; other failures of the add
            // get a general message without a path.
            if (resultat == kBatchCheminRefuse)
                refus = {"MSG_CHEMIN_BATCH_ECLAIRAGE_REFUSE", base};
            else if (resultat != 1)
                refus = {"MSG_ERR_018", {}};
        }
    }
    if (resultat != 1) {
        MontrerRefusEclairage(refus);
        return;
    }
    // Raised only after success: if the first add fails, the next one still starts a new queue.
    BatchEclairageEnAttente = true;
    ActiverBoutonsBatch();
}

void TCalculEclairage::ButtonSoumettreBatchClick() {
    m_Hote.SoumettreBatchEclairage();
    // The buttons are refreshed after the host returns, so they show whatever state the flag has
    // by then.
    ActiverBoutonsBatch();
}

void TCalculEclairage::ButtonReInitBatchClick() {
    // An answer other than OK leaves the pending batch as it was.
    if (Services().Message(Texte("MSG_QUES_037"), Texte("MSG_CONFIRMATION"), TypeMessage::Question, MB_OKCANCEL) !=
        IDOK)
        return;
    // Only the flag is lowered; the queue file is not touched here. The next add sees the flag
    // down and asks for a new queue.
    BatchEclairageEnAttente = false;
    ActiverBoutonsBatch();
}
