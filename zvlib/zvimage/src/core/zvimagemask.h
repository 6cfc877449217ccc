#pragma once

#include <QImage>
#include <QRect>
#include <QSharedPointer>

#include <limits>
#include <vector>

class ZvImage;
class ZvColor;

// Paints a colour over the masked pixels of an image with a soft edge. The
// mask's non-zero pixel indices mark the masked pixels; the exact Euclidean
// distance to the nearest masked pixel is computed once per mask.
class ZvImageMask
{
public:
    ZvImageMask() = default;

    void init(QImage mask);
    bool isMask(int x, int y) const;
    // Separable exact distance transform, linear in the number of pixels. With a
    // reach, only the pixels within it of a masked pixel are computed (exactly):
    // farther ones read as infinity, which is all a feather up to that reach needs.
    void calcDistanceMap(float reach = std::numeric_limits<float>::infinity());
    // Colour on masked pixels; within radius a share falling linearly with the
    // distance. radius 0 paints the masked pixels only, a negative one nothing.
    // The radius must not exceed the reach the distances were computed for.
    void maskImage(QSharedPointer<ZvImage> image, float radius, ZvColor colour);

    float distance(int x, int y) const
    {
        if (!m_window.contains(x, y))
            return std::numeric_limits<float>::infinity();
        return m_distance[size_t(y - m_window.top()) * size_t(m_window.width()) + size_t(x - m_window.left())];
    }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    QImage m_mask;
    // The distances of the pixels in m_window, row by row.
    std::vector<float> m_distance;
    QRect m_window;
    int m_width = 0;
    int m_height = 0;
    bool m_distancesValid = false;
};
