#pragma once
// The source and receiver windows' tests share this: a main window, not shown, whose open project
// is an acoustic project with a 10 x 5 x 4 building and two source types (numbers 1 and 2); the
// window under test shown offscreen; the point picked in the views; and typing into its fields.
#include <QComboBox>
#include <QLineEdit>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/CLangue.h"
#include "core/DessinCAO.h"
#include "model/acoustique/CTypeSourceAcoustique.h"
#include "model/geometrie/CBatimentCubique.h"
#include "model/projet/CProjet.h"
#include "platform/Nombres.h"
#include "platform/TexteQt.h"
#include "support/ModeleTest.h"
#include "ui/principal/TGraphique.h"
#include "FenetreAvecProjets.h"

class DialoguePointsTest : public FenetreAvecProjetsTest {
protected:
    // The fields show and read reals with a comma, as a French desktop does.
    DialoguePointsTest() : m_Separateur(SeparateurDecimal()) {
        DefinirSeparateurDecimal(',');
        NouveauProjet(ANALYSE_OCTAVE);
    }
    ~DialoguePointsTest() override {
        m_Dialogue.reset();
        DefinirSeparateurDecimal(m_Separateur);
        // The views' entered point and marker are the process's.
        PointSaisi = {};
        Marqueur = kCadAucun;
    }

    void NouveauProjet(TypeAnalyse analyse) {
        m_Dialogue.reset();
        m_Types.clear();
        auto projet = std::make_unique<CProjet>(0);
        projet->SetDomaine(DOMAINE_ACOUSTIQUE);
        projet->SetTypeAnalyse(analyse);
        projet->SetBatiment(std::make_unique<CBatimentCubique>(10, 5, 4));
        m_Projet = projet.get();
        Fenetre().SetProjet(std::move(projet));
        ReinitialiserBaseDessin();
        Fenetre().CreerVues();
        Fenetre().InitialiserVues();
        Fenetre().ProjetDefini = true;
        for (int numero : {1, 2}) {
            auto type = std::make_unique<CTypeSourceAcoustique>();
            type->SetNumero(numero);
            type->SetLibelle("type" + std::to_string(numero));
            m_Types.push_back(type.get());
            EXPECT_EQ(m_Projet->AjouterTypeSource(std::move(type)), 1);
        }
        Fenetre().MettreAJourMenus();
        Montres();
    }

    // The point last picked in the views, as the main window's boxes show it.
    void PointPique(const char* x, const char* y, const char* z) {
        Fenetre().X->setText(QString::fromUtf8(x));
        Fenetre().Y->setText(QString::fromUtf8(y));
        Fenetre().Z->setText(QString::fromUtf8(z));
    }

    // The window, made by its opener's steps and shown (offscreen) so that its show step has run.
    template <class T>
    T& Dialogue(int indice) {
        m_Dialogue.reset();
        auto dialogue = std::make_unique<T>(&Fenetre());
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

    char m_Separateur;
    CProjet* m_Projet = nullptr;
    std::vector<CTypeSourceAcoustique*> m_Types;
    std::unique_ptr<QWidget> m_Dialogue;
};
