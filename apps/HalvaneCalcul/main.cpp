// HalvaneCalcul: the calculation manager, one window over the queue of engine runs.
#include <QApplication>
#include <clocale>
#include <exception>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/ConventionsFrancaises.h"
#include "core/Services.h"
#include "manager/TFormGestionCalculs.h"
#include "platform/Cp1252.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    ChargerTraductionsQt();
    AdopterConventionsFrancaises();
    // Numbers in files are always written and read in the "C" locale.
    std::setlocale(LC_NUMERIC, "C");
    application.setApplicationName("HalvaneCalcul");
    application.setApplicationDisplayName("HalvaneCalcul");
    try {
        CLangue::Instance()->Charger(RepertoireRacine() + "/data/Halvane.txt");
        FormGestionCalculs = new TFormGestionCalculs();
        FormGestionCalculs->setAttribute(Qt::WA_DeleteOnClose);
        FormGestionCalculs->show();
        application.exec();
    } catch (const std::exception& e) {
        Services().Message(Utf8VersCp1252(e.what()));
    } catch (...) {
        Services().Message("");
    }
    return 0;
}
