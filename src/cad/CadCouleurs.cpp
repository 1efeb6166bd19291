/*
 * Turns a drawing's colour number into a Qt colour by reducing it to 1-255, then taking a fixed
 * colour, a grey or a computed hue. Only number 7 depends on the background.
 */
#include "cad/CadCouleurs.h"

#include <cstdlib>

QColor CouleurCad(int numero, const QColor& fond) {
    int n = std::abs(numero);
    if (n == 0 || n == 256) n = 7;
    // 256 is already 7 by now, so 300 gives 1 + 299 % 255 = 45, and 510 gives 255, never 0.
    if (n > 255) n = 1 + (n - 1) % 255;
    switch (n) {
        case 1: return QColor(255, 0, 0);
        case 2: return QColor(255, 255, 0);
        case 3: return QColor(0, 255, 0);
        case 4: return QColor(0, 255, 255);
        case 5: return QColor(0, 0, 255);
        case 6: return QColor(255, 0, 255);
        case 7: return fond.lightness() > 127 ? QColor(0, 0, 0) : QColor(255, 255, 255);
        case 8: return QColor(128, 128, 128);
        case 9: return QColor(192, 192, 192);
        default: break;
    }
    if (n >= 250) {
        // Multiplying before dividing makes 255 land exactly on white: 250 gives 51, 251 gives 91.
        const int gris = 51 + (n - 250) * 204 / 5;
        return QColor(gris, gris, gris);
    }
    // Ten numbers per hue, 15 degrees apart: even numbers saturated, odd ones pale, darker in pairs.
    static const double valeurs[10] = {1.0, 1.0, 0.8, 0.8, 0.6, 0.6, 0.5, 0.5, 0.3, 0.3};
    const int i = n - 10;
    const double teinte = (i / 10) * 15.0 / 360.0;
    const int nuance = i % 10;
    return QColor::fromHsvF(static_cast<float>(teinte), nuance % 2 == 0 ? 1.0f : 0.5f,
                            static_cast<float>(valeurs[nuance]));
}
