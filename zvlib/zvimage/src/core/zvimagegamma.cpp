/*
 * Builds power 2.2 lookup tables that turn stored integer samples into linear floats, each when
 * its format is first requested.
 */
#include "core/zvimagegamma.h"

#include <cmath>
#include <vector>

namespace {

// entries must exceed 1. Index 128 of 256 gives (128 / 255) ^ 2.2, about 0.22.
std::vector<float> buildTable(int entries)
{
    // The product is formed in double and rounded to float before the power.
    const double k = 1.0 / double(entries - 1);
    std::vector<float> table(static_cast<size_t>(entries));
    for (int n = 0; n < entries; ++n)
        table[size_t(n)] = powf(float(n * k), 2.2f);
    return table;
}

} // namespace

const float *ZvImageGamma::decodeTable(ZvImageFormat format)
{
    switch (format) {
    case ZvImageFormat8: {
        static const std::vector<float> table8 = buildTable(256);
        return table8.data();
    }
    case ZvImageFormat16: {
        static const std::vector<float> table16 = buildTable(65536);
        return table16.data();
    }
    default: return nullptr;
    }
}
