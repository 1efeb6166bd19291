/*
 * Builds a small modal form that collects a step and a count along x and along y, and checks them
 * when OK is pressed. The OK handler first runs the check, which reads each step and count pair
 * through one helper and shows the first fault. It then converts the edits again into the public
 * results and asks for confirmation when the grid is large. A failed check or a refused question
 * resets the modal result, which keeps the window open.
 */
#include "ui/architecture/TDefinitionReseauEcransSurfaces.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdint>
#include <string>

#include "core/CLangue.h"
#include "core/KitControles.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"

namespace {

// One direction of the grid: its two edits and the messages of their faults.
struct SPaire {
    QLineEdit* Pas;
    QLineEdit* Nombre;
    const char* ClePas;
    const char* CleNombre;
    const char* CleNegatif;
};

// Spaces are not trimmed, so an edit holding a single blank counts as filled and goes on to the
// conversion.
bool ChampVide(const QLineEdit* champ) { return champ->text().isEmpty(); }

// The pair's count when it holds one (0 when the pair is empty), or the key of its fault.
const char* LirePaire(const SPaire& paire, int& nombre) {
    // An empty pair leaves 0 here, which passes the caller's negative test; the OK handler later
    // turns the empty count into 1.
    nombre = 0;
    if (ChampVide(paire.Pas) && ChampVide(paire.Nombre)) return nullptr;
    double pas = 0;
    // The step is tested before the count, so a pair with both halves unreadable reports its step.
    if (!TryStrToFloat(DepuisQ(paire.Pas->text()), pas)) return paire.ClePas;
    if (!TryStrToInt(DepuisQ(paire.Nombre->text()), nombre)) return paire.CleNombre;
    return nullptr;
}

}  // namespace

TDefinitionReseauEcransSurfaces::TDefinitionReseauEcransSurfaces(QWidget* proprietaire) : TFormHalvane(proprietaire) {
    setObjectName(QStringLiteral("DefinitionReseauEcransSurfaces"));
    setWindowTitle(QStringLiteral("Définition d'un réseau"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    SetHelpContext(kAideDefinitionReseauEcransSurfaces);

    GroupBoxReseau = CreerGroupe(this, "GroupBoxReseau", "Paramètres du réseau");
    auto* champs = new QFormLayout(GroupBoxReseau);
    // The label arrives by reference because the lambda fills the member itself, while the edit is
    // returned for the caller to store. Count edits skip SaisieReelle and rely on the integer
    // conversion made at OK.
    auto champ = [this, champs](QLabel*& label, const char* nomLabel, const char* texte, const char* nom, bool reel) {
        label = CreerLabel(GroupBoxReseau, nomLabel, texte);
        QLineEdit* saisie = CreerEdit(GroupBoxReseau, nom);
        label->setBuddy(saisie);
        if (reel) SaisieReelle(saisie);
        champs->addRow(label, saisie);
        return saisie;
    };
    // Tab order: step along x, count along x, step along y, count along y.
    EditDeltaX = champ(LabelDeltaXEcrans, "LabelDeltaXEcrans", "Delta x : ", "EditDeltaX", true);
    EditNombreX = champ(LabelNbEcransX, "LabelNbEcransX", "Nombre suivant x :", "EditNombreX", false);
    EditDeltaY = champ(LabelDeltaYEcrans, "LabelDeltaYEcrans", "Delta y : ", "EditDeltaY", true);
    EditNombreY = champ(LabelNbEcransY, "LabelNbEcransY", "Nombre suivant y :", "EditNombreY", false);

    const SBarreBoutons barre =
        CreerBarreBoutons(*this, {BoutonBarre::OK, BoutonBarre::Annuler}, {.ok = [this] { ButtonOKClick(); }});
    ButtonOK = barre.OK;
    ButtonOK->setDefault(true);
    ButtonAnnuler = barre.Annuler;
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(GroupBoxReseau);
    principal->addLayout(barre.Ligne);
}

TDefinitionReseauEcransSurfaces::~TDefinitionReseauEcransSurfaces() = default;

void TDefinitionReseauEcransSurfaces::FormShow() { SetHelpContext(kAideDefinitionReseauEcransSurfaces); }

int TDefinitionReseauEcransSurfaces::VerifierSaisie() {
    const SPaire paires[] = {{EditDeltaX, EditNombreX, "MSG_ERR_543", "MSG_ERR_544", "MSG_ERR_547"},
                             {EditDeltaY, EditNombreY, "MSG_ERR_545", "MSG_ERR_546", "MSG_ERR_548"}};
    int nombres[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        if (const char* cle = LirePaire(paires[i], nombres[i])) {
            Message(Texte(cle));
            return -1;
        }
    }
    // Signs are tested in a second pass, so an unreadable field in either pair is reported ahead
    // of a negative count. With -1 as the x count and letters as the y step, the message is
    // MSG_ERR_545, not MSG_ERR_547.
    for (int i = 0; i < 2; ++i) {
        if (nombres[i] >= 0) continue;
        Message(Texte(paires[i].CleNegatif));
        return -1;
    }
    return 1;
}

bool TDefinitionReseauEcransSurfaces::ReseauImportant(int nombreX, int nombreY) {
    // The product in 64 bits: two counts under 2^31 cannot overflow it.
    const int64_t total = int64_t{nombreX} * int64_t{nombreY};
    // The limit itself passes: 50 by 40 gives 2000 and no question, 50 by 41 gives 2050 and asks.
    // The separate tests matter when one count is 0, since 0 by 5000 has a product of 0.
    return total > kElementsReseauSansQuestion || nombreX > kElementsReseauSansQuestion ||
           nombreY > kElementsReseauSansQuestion;
}

void TDefinitionReseauEcransSurfaces::ButtonOKClick() {
    if (VerifierSaisie() != 1) {
        SetModalResult(mrNone);
        return;
    }
    // Checked above: each filled edit converts.
    auto nombre = [](const QLineEdit* champ) { return ChampVide(champ) ? 1 : StrToInt(DepuisQ(champ->text())); };
    auto pas = [](const QLineEdit* champ) { return ChampVide(champ) ? 0.0 : StrToFloat(DepuisQ(champ->text())); };
    NombreX = nombre(EditNombreX);
    NombreY = nombre(EditNombreY);
    DeltaX = pas(EditDeltaX);
    DeltaY = pas(EditDeltaY);
    // The results are already stored at this point; any answer but yes only cancels the closing,
    // and the next OK overwrites them.
    if (ReseauImportant(NombreX, NombreY) &&
        Message(Texte("MSG_QUES_050"), Texte("MSG_AVERTISSEMENT"), TypeMessage::Question, MB_YESNO) != IDYES)
        SetModalResult(mrNone);
}
