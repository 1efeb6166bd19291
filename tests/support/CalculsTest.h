#pragma once
// The files a calculation leaves in a state, laid out by hand: a running one keeps its log locked
// as its engine would, until the object goes.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/EtatCalcul.h"
#include "core/FileGestionCalculs.h"
#include "platform/VerrouJournal.h"
#include "support/EmpreinteTexte.h"
#include "support/FichiersTest.h"

// The log of an engine run that ended, with its end line "Temps écoulé" (code page 1252).
inline const std::string kJournalTermine = "4242\r\nTemps \xE9" "coul\xE9 : 12.5 s\r\n";

// The queue line a launch writes for the calculation path `chemin`: it names the content of the
// input as it is now.
inline std::string LigneFileLancee(const std::string& chemin, bool partie, const std::string& depart) {
    return LigneFileAttente(chemin, partie, depart, EmpreinteTexte(LireFichierTest(chemin + ".dat")));
}

// Removes the calculation's files and its parts', as a test cleans up between cases: no lock
// taken, and a log an engine holds goes too.
inline void EffacerCalculTest(const std::string& base) {
    for (const std::string& fichier : FichiersCalcul(base)) std::remove(fichier.c_str());
}

class CCalculsTest {
public:
    CCalculsTest() = default;
    CCalculsTest(const CCalculsTest&) = delete;
    CCalculsTest& operator=(const CCalculsTest&) = delete;
    ~CCalculsTest() {
        for (FILE* journal : m_Journaux) std::fclose(journal);
    }
    void Preparer(const std::string& base, CodeEtatCalcul etat) {
        ASSERT_TRUE(EcrireFichierTest(base + ".dat", "donnees\n"));
        if (etat == ETAT_TERMINE) {
            ASSERT_TRUE(EcrireFichierTest(base + ".log", kJournalTermine));
        } else if (etat == ETAT_EN_COURS) {
            FILE* journal = OuvrirJournalVerrouille(base + ".log");
            ASSERT_NE(journal, nullptr);
            m_Journaux.push_back(journal);
        }
        ASSERT_EQ(EtatCalcul(base), etat) << base;
    }

private:
    std::vector<FILE*> m_Journaux;
};
