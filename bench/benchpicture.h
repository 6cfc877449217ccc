#pragma once

#include <cmath>

#include "core/zvimage.h"

// Fills an 8-bit image with smooth shapes and a little grain, so that it
// compresses like a photograph.
inline void paintBenchPicture(ZvImage *p)
{
    const int w = p->width();
    const int h = p->height();
    quint32 seed = 1;
    for (int y = 0; y < h; ++y) {
        uchar *d = p->data(0, unsigned(y), true);
        for (int x = 0; x < w; ++x, d += 4) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 29);
            d[0] = uchar(128 + 100 * std::sin(x * 0.003) * std::cos(y * 0.002) + grain);
            d[1] = uchar(128 + 90 * std::sin((x + y) * 0.0015) + grain);
            d[2] = uchar(((x / 40 + y / 40) & 1) ? 200 - grain : 60 + grain);
            d[3] = 255;
        }
    }
}
