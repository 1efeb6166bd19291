#include "ui/principal/TVisualisationFichier.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/TexteQt.h"
#include "ui/commun/OutilsFenetre.h"

namespace {

// The file's lines, each without its line end ("\n", or "\r\n"), read into a buffer of 512:
// a longer line comes in pieces of 511 characters, each a line of its own.
std::vector<std::string> LireLignes(FILE* fichier) {
    std::vector<std::string> lignes;
    char tampon[512];
    while (std::fgets(tampon, sizeof tampon, fichier)) {
        size_t longueur = std::strlen(tampon);
        if (longueur > 0 && tampon[longueur - 1] == '\n') --longueur;
        if (longueur > 0 && tampon[longueur - 1] == '\r') --longueur;   // written on Windows
        lignes.emplace_back(tampon, longueur);
    }
    return lignes;
}

}  // namespace

TVisualisationFichier::TVisualisationFichier(QWidget* parent) : TFormHalvane(parent) {
    setObjectName("VisualisationFichier");
    setWindowTitle(VersQ("Visualisation de fichier"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    Memo = Nommer(new QPlainTextEdit(this), "Memo");
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setTabChangesFocus(false);   // a tab is text, not a move to the next control
    Memo->setTabStopDistance(8 * Memo->fontMetrics().horizontalAdvance(QLatin1Char(' ')));

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(Memo);
    resize(640, 400);
}

void TVisualisationFichier::FormShow() {
    // Centred on the screen, whatever the opener.
    if (const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen()) {
        QRect cadre = frameGeometry();
        cadre.moveCenter(ecran->availableGeometry().center());
        move(cadre.topLeft());
    }

    FILE* fichier = std::fopen(Fichier.c_str(), "r");
    if (!fichier) {
        // Closed once the show is over: the modal loop that showed the window then returns
        // at once with Cancel.
        SetModalResult(mrCancel);
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    setWindowTitle(CheminVersQ(Fichier));
    RemplirMemo(*Memo, LireLignes(fichier));
    std::fclose(fichier);
    SetModalResult(mrNone);   // open until the user closes it
}
