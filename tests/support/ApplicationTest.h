#pragma once
// One QApplication for the whole test program, made on first need and kept until it ends:
// painting, fonts and widgets need it, and Qt allows only one per process.
#include <QApplication>
#include <QFontInfo>
#include <clocale>
#include <cstdio>
#include <cstdlib>

inline void AssurerApplication() {
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nom[] = "test";
    static char* argv[] = {nom, nullptr};
    new QApplication(argc, argv);
    // A run in another interface family (cmake/Halvane.cmake, halvane_tests_police) names the family
    // it asked fontconfig for: on a machine without it, fontconfig gives another family and the run
    // would pass for it. It stops instead, and says so.
    if (const QString voulue = qEnvironmentVariable("HALVANE_POLICE_INTERFACE"); !voulue.isEmpty()) {
        const QString obtenue = QFontInfo(QApplication::font()).family();
        if (obtenue.compare(voulue, Qt::CaseInsensitive) != 0) {
            std::fprintf(stderr, "The interface family \"%s\" asked for is not installed (the windows get \"%s\"): "
                                 "scripts/setup installs it.\n",
                         qPrintable(voulue), qPrintable(obtenue));
            std::exit(EXIT_FAILURE);
        }
    }
    // Files are read and written in the "C" locale, as the programs do after start-up.
    std::setlocale(LC_NUMERIC, "C");
}
