#include "core/ConventionsFrancaises.h"

#include <QLocale>

#include "platform/Nombres.h"

void AdopterConventionsFrancaises() {
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // Tables, legends and typed reals follow the same convention; a typed "." stays accepted.
    DefinirSeparateurDecimal(',');
}
