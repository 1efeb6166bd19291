#pragma once
// The programs' French conventions for the length of a test, applied from what a fresh system
// in the C locale gives (Qt's default locale C, the decimal point), as the programs' start-up
// finds it; the test program's own locale and separator are given back afterwards.
#include <QLocale>

#include "core/ConventionsFrancaises.h"
#include "platform/Nombres.h"

class CConventionsFrancaisesEssai {
public:
    CConventionsFrancaisesEssai() {
        QLocale::setDefault(QLocale::c());
        DefinirSeparateurDecimal('.');
        AdopterConventionsFrancaises();
    }
    ~CConventionsFrancaisesEssai() {
        QLocale::setDefault(m_Locale);
        DefinirSeparateurDecimal(m_Separateur);
    }
    CConventionsFrancaisesEssai(const CConventionsFrancaisesEssai&) = delete;
    CConventionsFrancaisesEssai& operator=(const CConventionsFrancaisesEssai&) = delete;

private:
    QLocale m_Locale;
    char m_Separateur = SeparateurDecimal();
};
