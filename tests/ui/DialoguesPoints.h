#pragma once
// The source and receiver windows' tests share this: the test host, whose open project is an
// acoustic project with a 10 x 5 x 4 building and two source types (numbers 1 and 2); the window
// under test shown offscreen; the point picked in the views; and typing into its fields.
#include <QComboBox>
#include <QLineEdit>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "support/DialogueEssai.h"
#include "support/ModeleTest.h"
#include "ui/commun/ModeVue.h"

// A list of texts: the messages shown, the items of a combo.

class DialoguePointsTest : public DialogueSurHoteTest {
protected:
    // The fields show and read reals with a comma, as a French desktop does.
    DialoguePointsTest() : m_Separateur(SeparateurDecimal()) {
        DefinirSeparateurDecimal(',');
        NouveauProjet(ANALYSE_OCTAVE);
    }
    ~DialoguePointsTest() override {
        m_Dialogue.reset();
        DefinirSeparateurDecimal(m_Separateur);
    }

    void NouveauProjet(TypeAnalyse analyse) {
        m_Dialogue.reset();
        ProjetEssai essai;
        essai.Projet().SetTypeAnalyse(analyse);
        m_Projet = &Ouvrir(essai.Boite(10, 5, 4).TypesSource(2));
        m_Types = {m_Projet->GetTypeSource(0), m_Projet->GetTypeSource(1)};
        Montres();
    }

    // The point the host last picked in a view.
    void PointPique(CPoint3D point) { m_Hote.Point = point; }

    // The window, made by its opener's steps and shown (offscreen) so that its show step has run.
    template <class T>
    T& Dialogue(int indice) {
        m_Dialogue.reset();
        auto dialogue = std::make_unique<T>(m_Hote);
        T& d = *dialogue;
        d.SetIndiceEdition(indice);
        m_Dialogue = std::move(dialogue);
        d.show();
        m_Harnais.Piloter(d);
        return d;
    }

    // Types the text over what the edit held; a text no key gives (empty, or with a tab or a line
    // end, as a paste brings) is put in directly.
    void Ecrire(const char* nom, const char* texte) {
        const std::string t = texte;
        if (!t.empty() && t.find_first_of("\t\n") == std::string::npos) m_Harnais.Saisir(nom, texte);
        else if (auto* edit = m_Harnais.Controle<QLineEdit>(nom)) edit->setText(QString::fromUtf8(texte));
    }
    // Types each (edit, text) pair in order.
    void Remplir(std::initializer_list<std::pair<const char*, const char*>> champs) {
        for (const auto& [nom, texte] : champs) Ecrire(nom, texte);
    }

    std::string TexteChamp(const char* nom) { return DepuisQ(m_Harnais.Controle<QLineEdit>(nom)->text()); }
    static std::vector<std::string> Elements(const QComboBox& combo) {
        std::vector<std::string> elements;
        for (int i = 0; i < combo.count(); ++i) elements.push_back(DepuisQ(combo.itemText(i)));
        return elements;
    }
    // The host's command that puts the views back out of a placing mode.
    static std::string ModeNormal() { return "SetModeVues " + std::to_string(int(MODE_NORMAL)); }

    char m_Separateur;
    CProjet* m_Projet = nullptr;
    std::vector<CTypeSourceAcoustique*> m_Types;
    std::unique_ptr<QWidget> m_Dialogue;
};
