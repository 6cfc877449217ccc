/*
 * Grows a rectangle in place until it covers another rectangle or a point.
 */
#include "geometry/zvrect.h"

#include <algorithm>

void ZvRect::united(const ZvRect &other)
{
    if (other.isEmpty())
        return; // nothing to cover
    // The -1 edges must not reach std::min, or they would pull left and top out to -1.
    if (isEmpty()) {
        *this = other;
        return;
    }
    x1 = std::min(x1, other.x1);
    y1 = std::min(y1, other.y1);
    x2 = std::max(x2, other.x2);
    y2 = std::max(y2, other.y2);
}

void ZvRect::include(int x, int y)
{
    if (isEmpty()) {
        x1 = x2 = x;
        y1 = y2 = y;
        return;
    }
    x1 = std::min(x1, x);
    x2 = std::max(x2, x);
    y1 = std::min(y1, y);
    y2 = std::max(y2, y);
}
