/*
 * Turns a mask into a map of distances to the nearest masked pixel, then uses that map to paint a
 * colour with a soft edge onto another image. A new mask discards the old map, so calcDistanceMap
 * has to run between init and maskImage, which otherwise paints nothing. The map covers m_window
 * only, and its rows and columns count from that window's top left corner, not from the image's.
 */
#include "core/zvimagemask.h"

#include "core/zvimage.h"
#include "core/zvimagelog.h"
#include "core/zvimagethreadpool.h"
#include "system/zvtsan.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Distance of a column without a masked pixel; such a column never wins while another has one.
const int farColumn = 100000;

} // namespace

void ZvImageMask::init(QImage mask)
{
    m_mask = mask;
    m_width = std::max(0, mask.width());
    m_height = std::max(0, mask.height());
    m_distance.clear();
    m_window = QRect();
    m_distancesValid = false;
}

// Tests the palette index, not the colour: index 0 is unmasked whatever colour the table gives it.
bool ZvImageMask::isMask(int x, int y) const { return m_mask.pixelIndex(x, y) != 0; }

// Works in two passes: first each pixel's distance g to the nearest masked pixel of its own
// column, then along each row the minimum over columns i of (u - i)² + g(i)². A masked pixel 3
// columns and 4 rows away gives 9 + 16 = 25, so a distance of 5.
void ZvImageMask::calcDistanceMap(float reach)
{
    QElapsedTimer timer;
    timer.start();
    const int w = m_width;
    const int h = m_height;
    const QImage::Format format = m_mask.format();
    const bool monoLsb = format == QImage::Format_MonoLSB;
    const bool mono = format == QImage::Format_Mono;
    const bool indexed8 = format == QImage::Format_Indexed8;
    // Row y, columns [x0, x0 + n) of the mask as 0 / 1.
    auto readRow = [&](int y, int x0, int n, uchar *out) {
        const uchar *line = m_mask.constScanLine(y);
        for (int i = 0; i < n; ++i) {
            const int x = x0 + i;
            if (monoLsb)
                out[i] = (line[x >> 3] >> (x & 7)) & 1;
            else if (mono)
                out[i] = (line[x >> 3] >> (7 - (x & 7))) & 1;
            else if (indexed8)
                out[i] = line[x] != 0;
            else
                out[i] = isMask(x, y) ? 1 : 0;
        }
    };

    // The masked pixels' bounding box; only it and its surroundings within the reach count.
    int minX = w, maxX = -1, minY = h, maxY = -1;
    {
        std::vector<uchar> row(size_t(std::max(w, 1)));
        for (int y = 0; y < h; ++y) {
            const uchar *line = m_mask.constScanLine(y);
            int first = 0;
            if (monoLsb || mono) {
                // Whole bytes of nothing are skipped.
                while (first + 8 <= w && line[first >> 3] == 0)
                    first += 8;
                // The skip stops before a partial last byte: an empty row 16 wide ends here with
                // first = 16, while one 20 wide still has its last 4 pixels read.
                if (first >= w)
                    continue;
            }
            readRow(y, first, w - first, row.data() + first);
            int lo = first;
            while (lo < w && !row[size_t(lo)])
                ++lo;
            if (lo == w)
                continue;
            int hi = w - 1;
            // Stops at lo at the latest, so it never reaches the entries before first, which may
            // still hold an earlier row's values.
            while (!row[size_t(hi)])
                --hi;
            minX = std::min(minX, lo);
            maxX = std::max(maxX, hi);
            minY = std::min(minY, y);
            maxY = y;
        }
    }
    // No two pixels are w + h apart, so such a reach needs the whole image. Written as a negation,
    // the test sends a NaN reach here too.
    if (!(reach < float(w + h))) {
        m_window = QRect(0, 0, w, h);
    } else if (maxX < 0) {
        m_window = QRect();
    } else {
        // One pixel more than the reach rounded up, on each side: a reach of 2.5 grows the box by
        // 4. A negative reach counts as 0.
        const int grow = int(std::ceil(std::max(reach, 0.0f))) + 1;
        m_window = QRect(QPoint(minX - grow, minY - grow), QPoint(maxX + grow, maxY + grow)) & QRect(0, 0, w, h);
    }

    const int ww = m_window.width();
    const int wh = m_window.height();
    const int left = m_window.left();
    const int top = m_window.top();
    const size_t stride = size_t(ww);
    m_distance.resize(size_t(ww) * size_t(wh));
    if (ww > 0 && wh > 0) {
        const size_t n = size_t(ww) * size_t(wh);
        std::unique_ptr<uchar[]> bits(new uchar[n]);
        std::unique_ptr<int[]> column(new int[n]);
        uchar *b = bits.get();
        int *g = column.get();
        zvImageForBlocks(wh, 64, [&](int first, int end) {
            for (int y = first; y < end; ++y)
                readRow(top + y, left, ww, b + size_t(y) * stride);
        });
        // Column distances down and up, row by row so that every pass walks memory in order.
        zvImageForBlocks(ww, 256, [&](int x0, int x1) {
            // The pass down finds the nearest masked pixel at or above; a column that has met none
            // counts on from farColumn. Columns do not depend on each other, so they can be split
            // into blocks.
            for (int x = x0; x < x1; ++x)
                g[size_t(x)] = b[size_t(x)] ? 0 : farColumn;
            for (int y = 1; y < wh; ++y) {
                const size_t row = size_t(y) * stride;
                for (int x = x0; x < x1; ++x) {
                    const size_t i = row + size_t(x);
                    g[i] = b[i] ? 0 : g[i - stride] + 1;
                }
            }
            // The pass up lets a masked pixel below win. With only row 3 of five masked, the first
            // pass leaves 100000, 100001, 100002, 0, 1 and this one makes it 3, 2, 1, 0, 1.
            for (int y = wh - 1; y >= 1; --y) {
                const size_t row = size_t(y) * stride;
                for (int x = x0; x < x1; ++x) {
                    const size_t i = row + size_t(x);
                    if (g[i] < g[i - stride])
                        g[i - stride] = g[i] + 1;
                }
            }
        });
        // Along each row: the lower envelope of the columns' parabolas.
        zvImageForBlocks(wh, 16, [&](int first, int end) {
            // s[0] to s[q] are the columns that win somewhere in the row, left to right, and t[k]
            // is the first column where s[k] wins.
            std::vector<int> s(stride);
            std::vector<int> t(stride);
            for (int y = first; y < end; ++y) {
                const int *gr = g + size_t(y) * stride;
                auto f = [gr](qint64 u, qint64 i) {
                    // 64 bits are needed, as farColumn squared is already 10000000000.
                    const qint64 gi = gr[i];
                    return (u - i) * (u - i) + gi * gi;
                };
                int q = 0;
                s[0] = 0;
                t[0] = 0;
                for (int u = 1; u < ww; ++u) {
                    // A column beaten by u at the start of its own stretch is beaten on all of it,
                    // so it is dropped.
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
                        // The first column where u wins over su. With both g at 0, su = 0 and u =
                        // 4 this is 16 / 8 + 1 = 3: column 2 is a tie and stays with su. The
                        // dividend cannot be negative, since su still holds at t[q], so the
                        // division rounds down.
                        const qint64 sep = (qint64(u) * u + gu * gu - su * su - gs * gs) / (2 * (u - su)) + 1;
                        // A column that would only win past the right edge is left out.
                        if (sep < ww) {
                            ++q;
                            s[size_t(q)] = u;
                            t[size_t(q)] = int(sep);
                        }
                    }
                }
                float *dr = m_distance.data() + size_t(y) * stride;
                // Goes backwards because q stands at the last stretch; reaching a stretch's first
                // column moves on to the one before it.
                for (int u = ww - 1; u >= 0; --u) {
                    dr[u] = float(std::sqrt(double(f(u, s[size_t(q)]))));
                    if (u == t[size_t(q)])
                        --q;
                }
            }
        });
    }
    m_distancesValid = true;
    qCDebug(zvImageLog).nospace() << "dist map time: " << timer.elapsed() << " ms";
}

void ZvImageMask::maskImage(QSharedPointer<ZvImage> image, float radius, ZvColor colour)
{
    if (!image || !m_distancesValid || radius < 0.0f)
        return;
    QElapsedTimer timer;
    timer.start();
    // Only the part the mask covers, and of it only where distances were computed:
    // everything else is farther than any radius the map serves.
    const QRect area = m_window & QRect(0, 0, std::min(image->width(), m_width), std::min(image->height(), m_height));
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const float *dr = m_distance.data() + size_t(y - m_window.top()) * size_t(m_window.width());
        for (int x = area.left(); x <= area.right(); ++x) {
            const float d = dr[x - m_window.left()];
            // Masked pixels have a distance of exactly 0 and take the colour and its alpha
            // unmixed.
            if (d == 0.0f) {
                image->setPixel(x, y, colour.red, colour.green, colour.blue, colour.alpha);
                continue;
            }
            // Testing the radius first also keeps the division below from dividing by 0.
            if (radius <= 0.0f || d > radius)
                continue;
            const ZvColor p = image->pixel(x, y);
            // The colour is laid over the pixel with this alpha: radius 4 and distance 1 give an
            // opaque colour 0.75, leaving the old pixel 0.25 of its own alpha.
            const float a = (1.0f - d / radius) * colour.alpha;
            const float b = (1.0f - a) * p.alpha;
            const float sum = a + b;
            float r = p.red * b + colour.red * a;
            float g = p.green * b + colour.green * a;
            float bl = p.blue * b + colour.blue * a;
            // Colours are stored without alpha multiplied in, so the sums are divided back; two
            // fully transparent inputs leave a sum of 0 and colours of 0.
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
