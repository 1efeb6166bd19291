#pragma once
// The list of plane faces of the two plane-property windows (per octave band and per treatment
// case) and the working state they share: one line per face, and per line the face's property and
// its two transmission switches.
//
// Each window derives from CPlansProprietes beside its form class. Its opener sets the mode
// (SetTypeDePlanEdite) and DepuisGeometrie before the show; a geometry window also fills
// ListePlans and hands in the three per-line lists, and reads ProprietesPlans and
// TransmissionActive back after OK. From the main menu the window lists every face of the
// project itself and writes the assignments into the entities.
//
// A line is "name" or "name : label": the entity's name (kind code and number), then a face
// label, which may hold blanks ("Face avant"). It is read back as the name before " : " and the
// whole label after it.
#include <string>
#include <string_view>
#include <vector>

class CProjet;
class CProprieteAcoustique;
class QComboBox;
class QListWidget;

// Modes of TypeDePlanEdite; a value >= 0 is the index of the property edited.
inline constexpr int kCreationPropriete = -1;   // one new property
inline constexpr int kChoixPropriete = -2;      // faces listed receive properties chosen in the window

// Separator between an entity's name and a face label in a line.
inline constexpr std::string_view kSeparateurFace = " : ";

// A line with its three entries, as the main menu's list builds them.
struct SLignePlan {
    std::string Texte;
    CProprieteAcoustique* Propriete = nullptr;
    bool TransmissionPossible = false;
    bool TransmissionActive = false;
    bool operator==(const SLignePlan&) const = default;
};

// A line read back: the entity's kind code and number, and its face label (empty for a name line).
struct SLigneLue {
    std::string Nom;
    std::string Code;
    int Numero = 0;
    std::string Libelle;
};

std::string TexteLignePlan(const std::string& nom, const std::string& libelle = {});
SLigneLue LireLignePlan(std::string_view texte);

// Every face of the project that can carry an acoustic property, in this order: room planes,
// calculable rectangular screens (front line, then back), calculable included surfaces, calculable
// volumes (one line per face), calculable profiles (one line each), calculable windows (one line
// each), then calculable chimney skylights (inner then outer side of each wall, then the inner side
// of the glazing). A rectangular surface may transmit when it stands on a plane other than a room
// plane, with its own switch; no window or skylight face may.
std::vector<SLignePlan> LignesPlansDuProjet(const CProjet& projet);

// The face a selection of the line highlights: 0 for a profile or a window (their line names no
// face), 0 or 1 for a screen's front or back, the face index of a volume, the face index of a
// chimney skylight for an inner side and that index + 9 for an outer side; -1 (the whole entity)
// for another kind, an empty label or a label that names no face of the kind.
int FaceSurlignee(const SLigneLue& ligne);

// Writes the property into the face the line names, and the transmission switch `transmet` where
// the kind has one (volume face, rectangular screen face, rectangular surface). Profiles take the
// property on every facet, windows on face 0, a chimney skylight's face on the side its label
// names. 1 when written; 0, nothing changed, when the entity is not found, the
// label names none of its faces, or the kind takes nothing.
int EcrireLigneDansEntite(CProjet& projet, const SLigneLue& ligne, CProprieteAcoustique* propriete, bool transmet);

// What the selected lines share, as the windows show it.
struct SEtatSelection {
    bool ProprieteCommune = false;             // every selected line holds the same entry
    CProprieteAcoustique* Propriete = nullptr; // that entry (null: none, or not shared)
    bool TransmissionConnue = false;           // the lines say which faces may transmit
    bool PeutTransmettre = false;              // every selected line may transmit
    bool TransmissionCochee = false;           // ... and all have the same switch, which is on
};

// The working state shared by the two windows.
class CPlansProprietes {
public:
    // The opener's side; the window never changes them.
    void SetTypeDePlanEdite(int type) { TypeDePlanEdite = type; }
    int GetTypeDePlanEdite() const { return TypeDePlanEdite; }
    bool DepuisGeometrie = false;

    // One entry per line of the window's ListePlans, in line order.
    std::vector<CProprieteAcoustique*> ProprietesPlans;
    std::vector<bool> TransmissionPossible;
    std::vector<bool> TransmissionActive;

    // The state of the lines `selection` (line indices, in order); none selected gives the default.
    SEtatSelection EtatSelection(const std::vector<int>& selection) const;

protected:
    // Start-up steps of the show, in their order of use.
    // Reloads the database materials from the installation's file and lists their labels, none
    // selected; the result of the read (1 when the whole file was read).
    static int ChargerMateriaux(QListWidget& liste);
    // The labels of the database's materials, in database order, in place of the list's lines.
    static void ListerMateriaux(QListWidget& liste);
    // "Nouveau" then every property number (chooser), "Nouveau" alone (-1), or the edited
    // property's number; item 0 selected.
    void RemplirComboType(QComboBox& combo, const CProjet* projet) const;
    // The lines and per-line lists by mode: none outside the chooser (lists untouched); the
    // opener's lines from a geometry window, the lists reset when their length is not the
    // line count; every face of the project from the main menu.
    void ConstruireListePlans(QListWidget& liste, const CProjet* projet);

    // Highlights the faces of the selected lines and draws the others normally.
    static void SurlignerSelection(QListWidget& liste, CProjet& projet);
    // The screen checks of OK, front line then back line of each rectangular screen: switches that
    // differ (MSG_QUES_055) and, switch on, losses that differ (MSG_QUES_056, asked only when both
    // faces have a property). False when the user answered Yes, to go back to the window.
    bool ConfirmerEcrans(const QListWidget& liste) const;

    static std::vector<int> LignesSelectionnees(const QListWidget& liste);

    int TypeDePlanEdite = kChoixPropriete;
};
