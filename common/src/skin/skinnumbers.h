#pragma once

#include <QByteArray>

#include "config/zvconfignode.h"

// Number reading and conversion that outside data cannot push out of range.
namespace SkinNumbers {

// A stored number as double: missing or empty gives def, no number gives 0,
// and a value that is not finite or does not fit a float gives def as well.
double readFloat(const ZvConfigNode &node, const ZvConfigKey &key, double def);
// Truncates toward zero into the int range; NaN gives 0.
int truncToInt(double value);
// Rounds halves away from zero to a whole number (no int range involved).
double roundHalfAway(double value);

} // namespace SkinNumbers
