#pragma once

#include <QImage>
#include <QSharedPointer>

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
    // Separable exact distance transform, linear in the number of pixels.
    void calcDistanceMap();
    // Colour on masked pixels; within radius a share falling linearly with the
    // distance. radius 0 paints the masked pixels only, a negative one nothing.
    void maskImage(QSharedPointer<ZvImage> image, float radius, ZvColor colour);

    float distance(int x, int y) const { return m_distance[size_t(y) * size_t(m_width) + size_t(x)]; }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    QImage m_mask;
    std::vector<int> m_columnDistance;
    std::vector<float> m_distance;
    int m_width = 0;
    int m_height = 0;
    bool m_distancesValid = false;
};
