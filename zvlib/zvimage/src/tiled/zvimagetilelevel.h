#pragma once

#include <QtGlobal>

// One pyramid level: size in pixels, tile grid and the global index of its first tile.
struct ZvImageTileLevel
{
    quint32 width = 0;
    quint32 height = 0;
    quint32 columns = 0;
    quint32 rows = 0;
    quint32 first = 0;

    quint32 tileCount() const { return columns * rows; }
};
