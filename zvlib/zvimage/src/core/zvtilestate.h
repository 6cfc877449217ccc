#pragma once

#include <QtGlobal>

// State of one tile of a tiled image. The numbers are fixed: readers set them
// by number and the debug output prints them as digits.
enum ZvTileState : qint32 {
    TileEmpty = 0,      // never filled
    TileFromLoader = 1, // content comes from the lazy loader, can be read again
    TileFilling = 2,    // being filled by a reader or the pyramid builder
    TileSwappedIn = 3,  // read back from the swap file, unchanged since
    TileSwappedOut = 4, // content only in the swap file
    TileChanged = 5,    // changed in memory
    TileLazy = 6        // not yet read from the lazy loader
};
