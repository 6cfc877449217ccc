#include "core/zvimagemask.h"

#include "core/zvimage.h"
#include "core/zvimagelog.h"

#include <QDebug>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

void ZvImageMask::init(QImage mask)
{
    m_mask = mask;
    m_width = std::max(0, mask.width());
    m_height = std::max(0, mask.height());
    const size_t n = size_t(m_width) * size_t(m_height);
    m_columnDistance.assign(n, 0);
    m_distance.assign(n, 0.0f);
    m_distancesValid = false;
}

bool ZvImageMask::isMask(int x, int y) const { return m_mask.pixelIndex(x, y) != 0; }

void ZvImageMask::calcDistanceMap()
{
    QElapsedTimer timer;
    timer.start();
    const int w = m_width;
    const int h = m_height;
    // Pixel indices of the whole mask once, so the passes need no QImage calls.
    std::vector<uchar> masked(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            masked[size_t(y) * size_t(w) + size_t(x)] = isMask(x, y) ? 1 : 0;

    int *g = m_columnDistance.data();
    const size_t stride = size_t(w);
    for (int x = 0; x < w; ++x) {
        g[size_t(x)] = masked[size_t(x)] ? 0 : 100000;
        for (int y = 1; y < h; ++y) {
            const size_t i = size_t(y) * stride + size_t(x);
            g[i] = masked[i] ? 0 : g[i - stride] + 1;
        }
        for (int y = h - 1; y >= 1; --y) {
            const size_t i = size_t(y) * stride + size_t(x);
            if (g[i] < g[i - stride])
                g[i - stride] = g[i] + 1;
        }
    }

    std::vector<int> s(size_t(std::max(w, 1)));
    std::vector<int> t(size_t(std::max(w, 1)));
    for (int y = 0; y < h; ++y) {
        const int *gr = g + size_t(y) * stride;
        auto f = [gr](qint64 u, qint64 i) {
            const qint64 gi = gr[i];
            return (u - i) * (u - i) + gi * gi;
        };
        int q = 0;
        s[0] = 0;
        t[0] = 0;
        for (int u = 1; u < w; ++u) {
            while (q >= 0 && f(t[size_t(q)], s[size_t(q)]) > f(t[size_t(q)], u))
                --q;
            if (q < 0) {
                q = 0;
                s[0] = u;
                t[0] = 0;
            } else {
                const qint64 su = s[size_t(q)];
                const qint64 gu = gr[u];
                const qint64 gs = gr[su];
                const qint64 sep = (qint64(u) * u + gu * gu - su * su - gs * gs) / (2 * (u - su)) + 1;
                if (sep < w) {
                    ++q;
                    s[size_t(q)] = u;
                    t[size_t(q)] = int(sep);
                }
            }
        }
        float *dr = m_distance.data() + size_t(y) * stride;
        for (int u = w - 1; u >= 0; --u) {
            dr[u] = float(std::sqrt(double(f(u, s[size_t(q)]))));
            if (u == t[size_t(q)])
                --q;
        }
    }
    m_distancesValid = true;
    qCDebug(zvImageLog).nospace() << "dist map time: " << timer.elapsed() << " ms"
                                  << " Threads:" << 0;
}

void ZvImageMask::maskImage(QSharedPointer<ZvImage> image, float radius, ZvColor colour)
{
    if (!image || !m_distancesValid || radius < 0.0f)
        return;
    QElapsedTimer timer;
    timer.start();
    // Only the part the mask covers: the distances are indexed by the mask's width.
    const int w = std::min(image->width(), m_width);
    const int h = std::min(image->height(), m_height);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float d = distance(x, y);
            if (d == 0.0f) {
                image->setPixel(x, y, colour.red, colour.green, colour.blue, colour.alpha);
                continue;
            }
            if (radius <= 0.0f || d > radius)
                continue;
            const ZvColor p = image->pixel(x, y);
            const float a = (1.0f - d / radius) * colour.alpha;
            const float b = (1.0f - a) * p.alpha;
            const float sum = a + b;
            float r = p.red * b + colour.red * a;
            float g = p.green * b + colour.green * a;
            float bl = p.blue * b + colour.blue * a;
            if (sum != 0.0f) {
                r /= sum;
                g /= sum;
                bl /= sum;
            }
            image->setPixel(x, y, r, g, bl, sum);
        }
    }
    qCDebug(zvImageLog).nospace() << "mask image time: " << timer.elapsed() << " ms";
}
