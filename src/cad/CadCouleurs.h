#pragma once
// The kit's colour table: colour numbers as CAD drawings use them. 1 red, 2 yellow, 3 green,
// 4 cyan, 5 blue, 6 magenta, 7 black on a light background and white on a dark one, 8 dark
// grey, 9 light grey; 10 to 249 run through 24 hues, each in five shades, bright and pale;
// 250 to 255 are greys from dark to white.
#include <QColor>

// The colour of number `numero` on background `fond`. 0 (by block) and 256 (by layer) reach
// here only when there is nothing to take them from, and show as 7. Other numbers outside
// 1-255 are folded into that range (1 + (|n| - 1) mod 255), so every number has a stable colour.
QColor CouleurCad(int numero, const QColor& fond);
