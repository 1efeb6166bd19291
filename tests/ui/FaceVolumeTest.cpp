// The picker of a volume's face, on the test host: its lines, the highlight that follows the line
// clicked, the face given back, and no highlight left once it closes.
#include <QListWidget>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "cad/CadTypes.h"
#include "core/CLangue.h"
#include "model/geometrie/CPlan.h"
#include "platform/TexteQt.h"
#include "ui/architecture/TSelectionFaceVolume.h"
#include "DialoguesVolume.h"

namespace {

class FaceVolumeTest : public DialogueVolumeTest {
protected:
    FaceVolumeTest() { m_Cube = AjouterVolume({2, 1, 0}); }

    TSelectionFaceVolume& Selection() {
        m_Selection = std::make_unique<TSelectionFaceVolume>(m_Hote);
        m_Selection->Volume = m_Cube;
        m_Selection->show();
        m_Harnais.Piloter(*m_Selection);
        return *m_Selection;
    }
    // Clicks the line as the user would: it becomes the only selected one.
    void Cliquer(int ligne) {
        m_Selection->ListePlans->setCurrentRow(ligne);
        m_Selection->ListePlansClick();
    }
    std::vector<bool> Surbrillances() const {
        std::vector<bool> faces;
        for (int f = 0; f < kNbFacesVolume; ++f) faces.push_back(m_Cube->GetSurbrillance(f) != kCadAucun);
        return faces;
    }

    CGroupeVolume* m_Cube = nullptr;
    std::unique_ptr<TSelectionFaceVolume> m_Selection;
};

TEST_F(FaceVolumeTest, LaDerniereLigneCliqueeDonneLaFace) {
    TSelectionFaceVolume& s = Selection();
    ASSERT_EQ(s.ListePlans->count(), 6);
    for (int f = 0; f < kNbFacesVolume; ++f) {
        std::string libelle;
        LibelleFaceVolume(f, libelle);
        EXPECT_EQ(DepuisQ(s.ListePlans->item(f)->text()), "grv1 : " + libelle);
    }
    EXPECT_TRUE(s.ListePlans->selectedItems().isEmpty());
    EXPECT_EQ(s.FaceChoisie, -1);
    EXPECT_TRUE(CHarnaisFenetre::TextesManquants(s).empty());
    CHarnaisFenetre::Capturer(s, "SelectionFaceVolume");

    // The shipped labels have two words: the line's place, not its text, names the face.
    Cliquer(FACE_VOLUME_DESSUS);
    EXPECT_EQ(Surbrillances(), (std::vector<bool>{false, false, false, false, false, true}));
    Cliquer(FACE_VOLUME_AVANT);
    EXPECT_EQ(Surbrillances(), (std::vector<bool>{true, false, false, false, false, false}));
    EXPECT_EQ(s.FaceChoisie, 0);

    ASSERT_TRUE(m_Harnais.Cliquer("ButtonOK"));
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(s.ModalResult(), mrOk);
    EXPECT_EQ(s.FaceChoisie, 0);
    EXPECT_EQ(Surbrillances(), std::vector<bool>(6, false));
}

TEST_F(FaceVolumeTest, OKSansClicNeDonneAucuneFace) {
    Script().AjouterModal([](QDialog& dialogue) {
        auto& s = dynamic_cast<TSelectionFaceVolume&>(dialogue);
        s.show();
        s.ButtonOK->click();
        EXPECT_EQ(s.FaceChoisie, -1);
        return s.ModalResult();
    });
    EXPECT_EQ(ChoisirFaceVolume(m_Hote, nullptr, *m_Cube), nullptr);
}

}  // namespace
