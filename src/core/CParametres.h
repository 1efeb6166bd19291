#pragma once
// The calculation parameters (thresholds and stop criteria of the acoustic calculations), read
// from the file the acoustic engine also reads, by the same reader: the same defaults and bounds.
// Read at start-up and again before every launch, as the engine will find it. One instance per
// process.
#include <memory>
#include <optional>
#include <string>

#include "platform/ParametresCalcul.h"

class CParametres {
public:
    static CParametres* Instance();
    static void DetruireInstance();

    // Reads the parameter file. A key the file does not give takes its default, as in the engine.
    // No file at all is reported to the user and every parameter takes its default, as the engine
    // runs on them. A refused file (unreadable, not plain text, a malformed line, a key given
    // twice, a value out of its range) is reported with its line and key, and no parameter is
    // available afterwards. Lines whose key is of no parameter are named to the user, and the
    // file is taken without them. True when the file was read and accepted.
    bool Charger(const std::string& chemin);

    // Before a calculation is queued: the file of the last load read again, as the engine will
    // read it (it may have been edited since), its values taken. The message of a refused file,
    // which the engine would refuse too; empty when there is none.
    std::string RefusPourCalcul();
    // What the last read found without refusing the file, for the user: the keys of no
    // parameter (at each read), or that there is no file and the defaults are used (once, and
    // again after the file came back and went again); empty when there is nothing to say.
    const std::string& Avertissement() const { return m_Avertissement; }

    // The value of a parameter; nothing before a load and after a refused file.
    std::optional<double> Valeur(ParametreCalcul parametre) const;

private:
    friend struct std::default_delete<CParametres>;
    CParametres();
    ~CParametres();
    // Keeps what was read: its values, or the refusal.
    void Prendre(const CParametresCalcul& lus);
    std::optional<CParametresCalcul> m_Parametres;
    std::string m_Chemin;   // of the last load
    std::string m_Refus;    // the message of a refused file; empty when it was not refused
    std::string m_Avertissement;
    bool m_AbsenceDite = false;   // the user was told that there is no file
};
