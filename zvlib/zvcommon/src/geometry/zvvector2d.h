#pragma once

// A point in the plane, with linear interpolation and cubic Bézier evaluation.
class ZvVector2D
{
public:
    ZvVector2D() = default;
    ZvVector2D(double x, double y)
        : x(x)
        , y(y)
    {
    }

    static ZvVector2D interpolate(ZvVector2D a, ZvVector2D b, double t);
    static ZvVector2D bezier2D(ZvVector2D start, ZvVector2D end, ZvVector2D control1, ZvVector2D control2, double t);
    // The curve's point whose x lies within 0.01 of x; the curve's x must grow with t.
    // Gives up after a bounded number of halvings and returns the last point tried.
    static ZvVector2D bezier2DForX(ZvVector2D start, ZvVector2D end, ZvVector2D control1, ZvVector2D control2,
                                   double x);

    double x = 0.0;
    double y = 0.0;
};
