#pragma once
// One QApplication for the whole test program, made on first need and kept until it ends:
// painting, fonts and widgets need it, and Qt allows only one per process.
#include <QApplication>
#include <clocale>

inline void AssurerApplication() {
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nom[] = "test";
    static char* argv[] = {nom, nullptr};
    new QApplication(argc, argv);
    // Files are read and written in the "C" locale, as the programs do after start-up.
    std::setlocale(LC_NUMERIC, "C");
}
