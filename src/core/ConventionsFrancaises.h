#pragma once
// Halvane speaks French only: numbers and dates are shown the French way whatever the system's
// locale, so that a reader never takes "1,990" lx for 1.99. Files are not concerned: they keep the
// "C" format of src/platform.

// Makes French (France) Qt's default locale (grouping "1 990", short dates "15/12/2026") and the
// comma the decimal separator of the numbers shown and typed. Called by each GUI program once its
// QApplication exists, before any window is made.
void AdopterConventionsFrancaises();
