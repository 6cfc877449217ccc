/*
 * Holds four edges that callers may also set directly, with emptiness read from the edges and not
 * kept as a separate flag.
 */
#pragma once

#include <QRect>

// Rectangle with inclusive integer edges; an edge of -1 marks the rectangle empty.
class ZvRect
{
public:
    ZvRect() = default;
    ZvRect(int left, int top, int right, int bottom)
        : x1(left)
        , x2(right)
        , y1(top)
        , y2(bottom)
    {
    }

    void setCoords(int left, int top, int right, int bottom)
    {
        x1 = left;
        y1 = top;
        x2 = right;
        y2 = bottom;
    }

    // One edge of -1 is enough, so a rectangle from -1 to 5 counts as empty and contains no point.
    bool isEmpty() const { return x1 == -1 || x2 == -1 || y1 == -1 || y2 == -1; }
    int left() const { return x1; }
    int right() const { return x2; }
    int top() const { return y1; }
    int bottom() const { return y2; }

    void united(const ZvRect &other);
    void include(int x, int y);
    bool contains(int x, int y) const { return !isEmpty() && x >= x1 && x <= x2 && y >= y1 && y <= y2; }
    // QRect also counts both corners as inside: edges 2 and 5 give a width of 4. An empty
    // rectangle turns into a 1 x 1 QRect at (-1, -1), so test isEmpty first.
    QRect asQRect() const { return QRect(QPoint(x1, y1), QPoint(x2, y2)); }

    bool operator==(const ZvRect &o) const { return x1 == o.x1 && x2 == o.x2 && y1 == o.y1 && y2 == o.y2; }
    bool operator!=(const ZvRect &o) const { return !(*this == o); }

    int x1 = -1; // left
    int x2 = -1; // right
    int y1 = -1; // top
    int y2 = -1; // bottom
};
