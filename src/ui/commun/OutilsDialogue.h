#pragma once
// Small helpers the dialogs share: the text of an edit, the questions and errors they show
// through the message service, the tolerance of their checks and the labels of the octave bands.
// Texts are code page 1252.
#include <QLineEdit>
#include <QString>
#include <string>

#include "cad/CadTypes.h"
#include "core/CLangue.h"
#include "core/KitControles.h"
#include "core/Services.h"
#include "core/TFormHalvane.h"
#include "model/geometrie/CPoint.h"
#include "model/projet/TypesProjet.h"
#include "platform/TexteQt.h"

// Typed values and stored ones are the same when they agree to this relative tolerance.
inline constexpr double kToleranceValeurs = 0.00001;

// The octave bands of the acoustic spectra, in Hz.
inline constexpr const char* kFrequencesOctaves[kNbBandesOctave] = {"125",  "250",  "500", "1000",
                                                                    "2000", "4000", "8000"};

// The edit's text, in code page 1252.
inline std::string TexteDe(const QLineEdit* edit) { return DepuisQ(edit->text()); }

// Shows the message of the key.
inline void Erreur(const char* cle) { TFormHalvane::Message(Texte(cle)); }

// The question of the key under the title of the key; true on Yes.
inline bool Question(const char* cle, const char* titre) {
    return TFormHalvane::Message(Texte(cle), Texte(titre), TypeMessage::Question, MB_YESNO) == IDYES;
}

// A model point for the drawing adapters.
inline CadPoint3D VersCad(const CPoint3D& p) { return {p.x, p.y, p.z}; }
