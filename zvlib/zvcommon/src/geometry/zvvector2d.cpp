/*
 * Evaluates cubic curves by repeated linear interpolation and searches them for a given x by
 * halving the parameter step.
 */
#include "geometry/zvvector2d.h"

#include <cmath>

ZvVector2D ZvVector2D::interpolate(ZvVector2D a, ZvVector2D b, double t)
{
    return ZvVector2D(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
}

ZvVector2D ZvVector2D::bezier2D(ZvVector2D start, ZvVector2D end, ZvVector2D control1, ZvVector2D control2, double t)
{
    // De Casteljau's scheme: three interpolations, then two, then one. t = 0 yields start and t =
    // 1 yields end.
    const ZvVector2D q0 = interpolate(start, control1, t);
    const ZvVector2D q1 = interpolate(control1, control2, t);
    const ZvVector2D q2 = interpolate(control2, end, t);
    const ZvVector2D r0 = interpolate(q0, q1, t);
    const ZvVector2D r1 = interpolate(q1, q2, t);
    return interpolate(r0, r1, t);
}

ZvVector2D ZvVector2D::bezier2DForX(ZvVector2D start, ZvVector2D end, ZvVector2D control1, ZvVector2D control2,
                                    double x)
{
    // 64 halvings exhaust double precision; beyond that the curve never reaches x.
    constexpr int kMaxHalvings = 64;
    // Starts in the middle of the curve and moves by a quarter, an eighth and so on. If x runs
    // evenly from 0 to 10, a search for 7 tries t = 0.5, 0.75, 0.625, 0.6875.
    double t = 0.5;
    double step = 0.25;
    ZvVector2D point = bezier2D(start, end, control1, control2, t);
    for (int i = 0; i < kMaxHalvings; ++i) {
        const double d = point.x - x;
        if (std::fabs(d) <= 0.01)
            break;
        // A point too far right means t is too large, which holds only while x grows with t.
        t += d > 0 ? -step : step;
        step *= 0.5;
        point = bezier2D(start, end, control1, control2, t);
    }
    return point;
}
