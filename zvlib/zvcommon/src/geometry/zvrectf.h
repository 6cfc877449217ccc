/*
 * Holds four floating-point edges, for which -1 is an ordinary coordinate because emptiness is
 * marked by NaN.
 */
#pragma once

#include <QRectF>

#include <limits>

// Rectangle with floating-point edges; a NaN edge marks the rectangle empty.
class ZvRectF
{
public:
    ZvRectF() = default;
    ZvRectF(double left, double top, double right, double bottom)
        : x1(left)
        , x2(right)
        , y1(top)
        , y2(bottom)
    {
    }

    void setCoords(double left, double top, double right, double bottom)
    {
        x1 = left;
        y1 = top;
        x2 = right;
        y2 = bottom;
    }

    // NaN is the only value that differs from itself, so one NaN edge makes this true. Compiler
    // options that assume there are no NaNs would break the test.
    bool isEmpty() const { return x1 != x1 || x2 != x2 || y1 != y1 || y2 != y2; }
    double left() const { return x1; }
    double right() const { return x2; }
    double top() const { return y1; }
    double bottom() const { return y2; }

    void united(const ZvRectF &other);
    void include(double x, double y);
    bool contains(double x, double y) const { return !isEmpty() && x >= x1 && x <= x2 && y >= y1 && y <= y2; }
    // The width is the plain difference, without the extra one of inclusive integer edges: 2 to 5
    // gives 3. NaN edges carry over into the QRectF.
    QRectF asQRectF() const { return QRectF(x1, y1, x2 - x1, y2 - y1); }

    double x1 = std::numeric_limits<double>::quiet_NaN(); // left
    double x2 = std::numeric_limits<double>::quiet_NaN(); // right
    double y1 = std::numeric_limits<double>::quiet_NaN(); // top
    double y2 = std::numeric_limits<double>::quiet_NaN(); // bottom
};
