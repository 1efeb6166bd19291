#pragma once
// A point of the 3-D drawing panel: X to the right, Y downwards and Z into the depth, in pixels
// of the panel. A plain header so that code which computes panel coordinates (the model's
// drawing adapter) needs none of the panel's widget headers.

struct Canvas3DPoint {
    double x = 0, y = 0, z = 0;
    bool operator==(const Canvas3DPoint&) const = default;
};
