#pragma once
// The dialog that creates and edits an obstacle volume: a box a x b x c whose corner O stands at
// (x, y, z), turned about O by Rx, Ry, Rz degrees, with the plane type of each of its six faces
// (front, right, back, left, bottom, top), their transmission flags in an acoustic project, and
// the volume's diffraction switch and twelve edge flags.
//
// A new volume enters the project at the first successful build (from "Type de plans"); from
// then on every build replaces it at its position. An existing volume is never changed in place:
// a new one built from the fields replaces it, after a question when the dialog opened on it.
// Abandoning removes the volume the dialog created, or puts back the copy of the one it edited
// with the project's modified flag and model stamps as they were, unless the model changed
// meanwhile through a nested window (a plane type created, a diffracting frequency stored): then
// results computed before that change must not look current, and the project stays modified.
//
// The openers refuse a volume that carries included surfaces or profiles on its faces: a
// replacement would leave them on deleted faces.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/groupes/CGroupeVolume.h"
#include "ui/architecture/TDialogueArchitecture.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Help page of the window.
inline constexpr int kAideDefinitionArchitectureVolume = 15;

class TDefinitionArchitectureVolume : public TDialogueArchitecture {
    Q_OBJECT
public:
    // Six empty entries in each work list, every face allowed to transmit, none transmitting.
    explicit TDefinitionArchitectureVolume(CHoteEdition& hote, QWidget* proprietaire = nullptr);
    ~TDefinitionArchitectureVolume() override;

    // --- Controls
    QGroupBox *GroupBoxDimensions, *GroupBoxCoordonneesO, *GroupBoxRotationsO;
    QLabel *LabelDimA, *LabelDimB, *LabelDimC, *LabelXO, *LabelYO, *LabelZO, *LabelRx, *LabelRy, *LabelRz;
    QLineEdit *A, *B, *C, *X, *Y, *Z, *Rx, *Ry, *Rz;
    QLabel* Image1;
    QPushButton* ButtonTypeDePlan;
    QPushButton* ButtonAretesDiffractantes;
    QPushButton* ButtonOK;
    QPushButton* ButtonAnnuler;

    // --- Set by the opener before showing
    // -1 for a new volume, else its position in the project's group list.
    void SetIndiceEdition(int indice) { m_IndiceEdition = indice; }
    int GetIndiceEdition() const { return m_IndiceEdition; }
    // Used only when a new volume is built.
    void SetExterieur(bool exterieur) { m_Exterieur = exterieur; }

    // --- Handlers
    void ButtonTypeDePlanClick();
    // Builds the volume without types, then has its diffracting edges chosen; the flags reach
    // the volume at the next build that finds a difference. The button itself stays disabled.
    void ButtonAretesDiffractantesClick();
    void ButtonOKClick();

    // --- Checks and builds
    // Reads the nine fields in order; 1, or -1 after the message of the first fault.
    int VerifierSaisie();
    // 1 when the project holds the volume the dialog describes (built, replaced, or left alone
    // when nothing differs); -1 after a message; 2 when the user declined the replacement.
    int Valider(bool avecTypes);
    bool ConfirmerAbandon() override;

    // What the edge picker gave back, for the next build.
    bool GetDiffraction() const { return m_Diffraction; }
    bool GetAreteDiffractante(int arete) const;

protected:
    void FormShow() override;

private:
    // The volume at the edit index; null before the first build.
    CGroupeVolume* VolumeEdite() const;
    // A volume of the fields' dimensions, rotations and origin with that exterior flag and the
    // dialog's edge flags, faces not built yet.
    std::unique_ptr<CGroupeVolume> VolumeDesChamps(bool exterieur) const;
    // The position check: an exterior volume wholly outside the building, an interior one
    // inside; false after the message (`cleInterieur` for an interior volume).
    static bool Placer(const CGroupeVolume& volume, const char* cleInterieur);
    // Nothing differs between the fields and lists and the current volume.
    bool RienAChanger(const CGroupeVolume& actuel, const CProjet& projet) const;
    // Links the work lists to side 0 of the faces, acoustic and optical alike.
    void LierTypes(CGroupeVolume& volume) const;
    // The lines of the plane-type window: "<volume name> : <face label>" in face order.
    std::vector<std::string> LignesPlans(const CGroupeVolume& volume) const;
    // Runs a nested window; a model change meanwhile keeps an abandon from putting back the
    // flag and stamps remembered at the show.
    template <class F>
    void Imbriquer(F&& fenetre);

    int m_IndiceEdition = -1;
    bool m_Exterieur = false;
    std::unique_ptr<CGroupeVolume> m_Sauvegarde;
    // The project's modified flag and model stamps when an existing volume was shown; restored
    // on abandon only while m_EtatRestaurable holds.
    bool m_ModifieMemorise = false;
    uint32_t m_DateAcoustiqueMemorisee = 0;
    uint32_t m_DateEclairageMemorisee = 0;
    bool m_EtatRestaurable = false;

    double m_A = 0, m_B = 0, m_C = 0, m_X = 0, m_Y = 0, m_Z = 0, m_Rx = 0, m_Ry = 0, m_Rz = 0;
    bool m_Diffraction = false;
    CGroupeVolume::DrapeauxAretes m_Aretes = {};
};

// The volume dialog on a new volume (-1) or the volume at that position of the group list of the
// host's project, owned by `proprietaire`, shown modally; its result.
int OuvrirDefinitionVolume(CHoteEdition& hote, QWidget* proprietaire, int indice, bool exterieur = false);
