#pragma once

#include "core/zvimage.h"

// Process-wide decoding tables from gamma-encoded 8/16-bit values to linear
// floats. Built once on first use and never freed, so images share them.
class ZvImageGamma
{
public:
    // 256 entries for 8-bit, 65536 for 16-bit, null for float images.
    static const float *decodeTable(ZvImageFormat format);
};
