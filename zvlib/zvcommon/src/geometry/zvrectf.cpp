/*
 * Grows a floating-point rectangle in place, relying on the way NaN compares to tell empty from
 * filled.
 */
#include "geometry/zvrectf.h"

void ZvRectF::united(const ZvRectF &other)
{
    if (isEmpty()) {
        *this = other;
        return;
    }
    // Comparisons with NaN fail, so an empty other changes nothing.
    if (other.x1 < x1)
        x1 = other.x1;
    if (other.y1 < y1)
        y1 = other.y1;
    if (other.x2 > x2)
        x2 = other.x2;
    if (other.y2 > y2)
        y2 = other.y2;
}

void ZvRectF::include(double x, double y)
{
    // Against NaN edges the comparisons below would all fail and the first point would be lost, so
    // it sets all four edges.
    if (isEmpty()) {
        x1 = x2 = x;
        y1 = y2 = y;
        return;
    }
    if (x < x1)
        x1 = x;
    if (x > x2)
        x2 = x;
    if (y < y1)
        y1 = y;
    if (y > y2)
        y2 = y;
}
