#pragma once
// The process-wide state a test may change, in one object that a fixture holds for the length of
// a test, so that every test starts clean whatever ran before it in the same program:
// - the window services: scripted (CServicesScriptesTest), the previous ones given back after;
// - the UI texts: the program's data/Halvane.txt, loaded once per process and loaded again only
//   after a test replaced the table;
// - the engine parameters: none loaded, before and after;
// - the drawing database: none, before and after; the view scale: 0, the previous value given back;
// - the chart series the drawing adapters draw into: none, before and after; the projection
//   plane given back;
// - the installation root: the program's own, before and after;
// - the parts that libraries above core own, which their test support adds with AjouterPartie
//   (the model's: current project, entity counters, receiver cell sizes; see ModeleTest.h).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/CParametres.h"
#include "core/DessinCAO.h"
#include "core/DessinSerie.h"
#include "support/ServicesTest.h"

class CEtatProcessusTest {
public:
    // Saves a part, puts its clean state in place, and returns what gives the saved one back.
    using Partie = std::function<std::function<void()>()>;
    // Adds a part to every state object made afterwards; answers true, for a static initialiser.
    static bool AjouterPartie(Partie partie) {
        Parties().push_back(std::move(partie));
        return true;
    }

    CEtatProcessusTest() : m_EchelleVue(EchelleVue), m_PlanProjection(GetPlanProjection()) {
        DefinirRepertoireRacine("");
        CParametres::DetruireInstance();
        DetruireBaseDessin();
        EchelleVue = 0;
        SansSeries();
        TextesDuProgramme();
        for (const Partie& partie : Parties()) m_Restaurer.push_back(partie());
    }
    ~CEtatProcessusTest() {
        for (auto it = m_Restaurer.rbegin(); it != m_Restaurer.rend(); ++it) (*it)();
        DetruireBaseDessin();
        EchelleVue = m_EchelleVue;
        SansSeries();
        SetPlanProjection(m_PlanProjection);
        CParametres::DetruireInstance();
        DefinirRepertoireRacine("");
        TextesDuProgramme();
    }
    CEtatProcessusTest(const CEtatProcessusTest&) = delete;
    CEtatProcessusTest& operator=(const CEtatProcessusTest&) = delete;

    CServicesScriptesTest& Services() { return m_Services; }
    CServicesScriptes& Script() { return m_Services.Script(); }
    const std::vector<CServicesScriptes::SMessage>& Messages() const { return m_Services.Messages(); }

    // A table of these lines (code page 1252) in place of the program's until this object goes;
    // true when it loaded without a message.
    bool TextesDeTest(const std::string& lignes) {
        std::string chemin = (std::filesystem::temp_directory_path() / "halvane-textes-XXXXXX").string();
        const int descripteur = mkstemp(chemin.data());
        if (descripteur < 0) return false;
        close(descripteur);
        const size_t avant = Messages().size();
        const bool ecrit = EcrireFichierTest(chemin, lignes);
        CLangue::DetruireInstance();
        if (ecrit) CLangue::Instance()->Charger(chemin);
        std::remove(chemin.c_str());
        return ecrit && Messages().size() == avant;
    }

    // The program's UI texts in the table: loaded on first need, and again only when a test
    // replaced the table since (another instance, or a table without the program's texts).
    static void TextesDuProgramme() {
        static CLangue* charge = nullptr;
        // A key of the program's texts that a table of a test lacks.
        if (charge && CLangue::Instance() == charge && Texte("MSG_CONFIRMATION") != "?MSG_CONFIRMATION?") return;
        CServicesScriptesTest silence;   // a load problem is reported, never shown in a window
        CLangue::DetruireInstance();
        CLangue::Instance()->Charger(std::string(HALVANE_SOURCES) + "/data/Halvane.txt");
        charge = CLangue::Instance();
    }

private:
    static void SansSeries() {
        SetSerieLignes(nullptr);
        SetSerieBulles(nullptr);
        SetSerieGrille(nullptr);
    }
    static std::vector<Partie>& Parties() {
        static std::vector<Partie> parties;
        return parties;
    }

    CServicesScriptesTest m_Services;
    double m_EchelleVue;
    int m_PlanProjection;
    std::vector<std::function<void()>> m_Restaurer;
};
