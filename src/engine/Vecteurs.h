#pragma once
// Helpers on the engine's vectors (double[3]), shared by the tracer and its steps.

inline double ProduitScalaire(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
