/*
 * Supplies windows with ready-made pieces: two pictures, a memo that is filled and then measured,
 * and two prepared rows of controls. RemplirMemo and TailleTexteMemo treat a memo line as the text
 * between two '\n', so the size measured after filling counts the same lines. The control builders
 * hand back an object that is not yet in the window's own layout, and the caller has to place it.
 */
#include "ui/commun/OutilsFenetre.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTextDocument>
#include <algorithm>

#include "core/Appli.h"
#include "core/TFormHalvane.h"
#include "platform/TexteQt.h"

QPixmap LogoHalvane() { return QPixmap(CheminVersQ(RepertoireRacine() + "/data/Halvane.png")); }

QPixmap ImageEdition(char lettre) {
    constexpr int kCote = 32;
    QPixmap image(kCote, kCote);
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    peintre.setRenderHint(QPainter::Antialiasing);
    const QColor bleu(0x1F, 0x2A, 0x5C);   // the logo's blue
    peintre.setPen(Qt::NoPen);
    peintre.setBrush(bleu);
    // The square runs from 1 to 31 in a 32-pixel picture; the free pixel on each side keeps the
    // smoothed edge from being cut.
    peintre.drawRoundedRect(QRectF(1, 1, kCote - 2, kCote - 2), 6, 6);
    QFont police = peintre.font();
    police.setBold(true);
    // In whole numbers, 32 * 2 / 3 gives a letter 21 pixels high.
    police.setPixelSize(kCote * 2 / 3);
    peintre.setFont(police);
    peintre.setPen(Qt::white);
    peintre.drawText(QRect(0, 0, kCote, kCote), Qt::AlignCenter, QString(QLatin1Char(lettre)));
    return image;
}

void RemplirMemo(QPlainTextEdit& memo, const std::vector<std::string>& lignes) {
    // One text set at once: appending line by line would merge a leading empty line with the
    // next, since an empty document takes the first appended line into its empty block.
    QStringList texte;
    texte.reserve(static_cast<qsizetype>(lignes.size()));
    for (const std::string& ligne : lignes) texte.append(VersQ(ligne));
    // No lines at all join to an empty text, which clears the memo.
    memo.setPlainText(texte.join(QLatin1Char('\n')));
}

QSize TailleTexteMemo(const QPlainTextEdit& memo) {
    const QFontMetrics mesure(memo.font());
    const QStringList lignes = memo.toPlainText().split(QLatin1Char('\n'));
    int largeur = 0;
    // Lines are measured unwrapped, in the memo's own font; the widest one sets the width.
    for (const QString& ligne : lignes) largeur = std::max(largeur, mesure.horizontalAdvance(ligne));
    // The document's margin on each side, the frame, and the cursor's width at the line end.
    const int marges = 2 * (static_cast<int>(memo.document()->documentMargin()) + memo.frameWidth()) + 4;
    // The height counts lines, not their content: an empty memo still splits into one empty line
    // and gets the height of one. With a document margin of 4 and a frame of 1, marges is 2 * (4 +
    // 1) + 4 = 14.
    return {largeur + marges, static_cast<int>(lignes.size()) * mesure.lineSpacing() + marges};
}

// The six pointers are written through without a test, so each must point to a variable of the
// caller. The layout makes the group box the parent of the labels and edits, which therefore die
// with it.
QGroupBox* CreerGroupePoint(TFormHalvane& fenetre, int n, const std::array<QLabel**, 3>& labels,
                            const std::array<QLineEdit**, 3>& champs) {
    const std::string suffixe = std::to_string(n);
    QGroupBox* groupe =
        CreerGroupe(&fenetre, ("GroupBoxPoint" + suffixe).c_str(), ("Coordonnées point " + suffixe).c_str());
    auto* disposition = new QHBoxLayout(groupe);
    static constexpr const char* kAxes[][2] = {{"X", "x :"}, {"Y", "y :"}, {"Z", "z :"}};
    for (int i = 0; i < 3; ++i) {
        const std::string axe = kAxes[i][0];
        auto* label = CreerLabel(groupe, ("Label" + axe + suffixe).c_str(), kAxes[i][1]);
        auto* champ = CreerEdit(groupe, (axe + suffixe).c_str());
        champ->setMinimumWidth(70);
        label->setBuddy(champ);
        fenetre.SaisieReelle(champ);
        disposition->addWidget(label);
        // With stretch 1 the three edits share the extra width equally while the labels keep
        // theirs.
        disposition->addWidget(champ, 1);
        *labels[i] = label;
        *champs[i] = champ;
    }
    return groupe;
}

QHBoxLayout* LigneTypeEtLibelle(QWidget& fenetre, QLabel* labelType, QComboBox* type, QLabel* labelLibelle,
                                QLineEdit* libelle) {
    // Created without a parent: it gets an owner when the caller adds it to another layout.
    auto* ligne = new QHBoxLayout;
    ligne->addWidget(labelType);
    ligne->addWidget(type);
    ligne->addSpacing(PixelsSelonTexte(fenetre, 12));
    ligne->addWidget(labelLibelle);
    ligne->addWidget(libelle, 1);
    return ligne;
}
