#pragma once
// The engine parameters (thresholds and stop criteria of the acoustic calculations), read once
// from the file the acoustic engine also reads. One instance per process.
#include <memory>
#include <string>

class CFichierCleValeur;

// The value every reader gets for a setting that is absent or not a number.
constexpr double kParametreAbsent = -9999.0;

class CParametres {
public:
    static CParametres* Instance();
    static void DetruireInstance();

    // Loads the parameter file; a failure is shown to the user (path, error, line) and the
    // values read before the failing line stay usable.
    bool Charger(const std::string& chemin);

    // The value of the key when it is a real or an integer, else kParametreAbsent.
    double LireReel(const std::string& cle) const;

private:
    friend struct std::default_delete<CParametres>;
    CParametres();
    ~CParametres();
    std::unique_ptr<CFichierCleValeur> m_Parametres;
};
