#pragma once
// The calculation parameters (thresholds and stop criteria of the acoustic calculations), read
// once from the file the acoustic engine also reads, by the same reader: the same defaults and
// bounds. One instance per process.
#include <memory>
#include <optional>
#include <string>

#include "platform/ParametresCalcul.h"

class CParametres {
public:
    static CParametres* Instance();
    static void DetruireInstance();

    // Reads the parameter file. A key the file does not give takes its default, as in the engine.
    // A file that cannot be opened is reported to the user and every parameter takes its default,
    // as the engine runs on them. A refused file (a malformed line, a key given twice, a value
    // out of its range) is reported with its line and key, and no parameter is available
    // afterwards. True when the file was read and accepted.
    bool Charger(const std::string& chemin);

    // The value of a parameter; nothing before a load and after a refused file.
    std::optional<double> Valeur(ParametreCalcul parametre) const;

private:
    friend struct std::default_delete<CParametres>;
    CParametres();
    ~CParametres();
    std::optional<CParametresCalcul> m_Parametres;
};
