// Halvane: the interactive program, one MDI window over the open project.
#include <QApplication>
#include <clocale>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/ConventionsFrancaises.h"
#include "core/Services.h"
#include "platform/Cp1252.h"
#include "ui/principal/TAPropos.h"
#include "ui/principal/TMainFenetre.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    ChargerTraductionsQt();
    AdopterConventionsFrancaises();
    // Numbers in files are always written and read in the "C" locale.
    std::setlocale(LC_NUMERIC, "C");
    application.setApplicationName(kTitreApplication);
    application.setApplicationDisplayName(kTitreApplication);
    // QApplication has taken its own options out of argv: what is left names the project.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    int code = 0;
    try {
        auto fenetre = std::make_unique<TMainFenetre>(arguments);
        if (fenetre->CodeSortieDemarrage() != 0) return fenetre->CodeSortieDemarrage();
        fenetre->show();
        application.exec();
    } catch (const std::exception& e) {
        Services().Message(Utf8VersCp1252(e.what()));
    } catch (...) {
        Services().Message("");
    }
    return code;
}
