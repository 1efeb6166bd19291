// HalvaneCalcul: the calculation manager, one window over the queue of engine runs.
#include <QApplication>
#include <QPointer>
#include <clocale>
#include <exception>

#include "core/Appli.h"
#include "core/CLangue.h"
#include "core/ConventionsFrancaises.h"
#include "core/Services.h"
#include "manager/SignauxArret.h"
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
        QPointer<TFormGestionCalculs> fenetre = FormGestionCalculs = new TFormGestionCalculs();
        fenetre->setAttribute(Qt::WA_DeleteOnClose);
        // A plain kill, a logout or a shutdown ends the manager as its window's close does.
        CSignauxArret arret([&fenetre] {
            if (fenetre) fenetre->ArretDemande();
        });
        fenetre->show();
        application.exec();
        delete fenetre;   // still there when a signal ended the program with a message box open
        FormGestionCalculs = nullptr;
    } catch (const std::exception& e) {
        Services().Message(Utf8VersCp1252(e.what()));
    } catch (...) {
        Services().Message("");
    }
    return 0;
}
