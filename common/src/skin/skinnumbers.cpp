/*
 * Turns stored numbers into values within float or int range, falling back or saturating instead
 * of overflowing.
 */
#include "skin/skinnumbers.h"

#include "config/zvconfignode.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace SkinNumbers {

double readFloat(const ZvConfigNode &node, const ZvConfigKey &key, double def)
{
    const double value = node.readValueFloat(key, def);
    if (!std::isfinite(value) || std::fabs(value) > double(FLT_MAX))
        return def;
    return value;
}

int truncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    // Casting an out-of-range double to int is undefined, so 3e9 must stop here at INT_MAX.
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

// For example, -2.5 becomes -3.0 before truncation and stays -3.
double roundHalfAway(double value)
{
    // Adding 0.0 turns -0 into 0, so it is never written as "-0".
    return std::trunc(value + (value > 0 ? 0.5 : -0.5)) + 0.0;
}

} // namespace SkinNumbers
