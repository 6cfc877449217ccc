// The circular blur cover and the soft circular mask of ZvImage.
#include "core/zvimage.h"

#include "core/zvimagelog.h"
#include "core/zvpixelcodec.h"
#include "progress/zvprogress.h"

#include <QDebug>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

namespace {

// One ring of colour samples around the inscribed ellipse.
struct ZvInternalCoverCircle
{
    // Number of distinct samples. colours can hold one more, because an odd ring gets its last
    // entry doubled before halving, so lookups wrap by count and not by the list size.
    int count = 0;
    QList<ZvColor> colours;
};

// Normalised elliptical radius of a point m pixels inside the rim.
double rimStart(double cx, double cy, double m)
{
    // Averages both axes, so the result is a single radius even for a non-square image. For cx =
    // cy = 100 and m = 5 it is 0.95.
    const double a = (cx - m) / cx;
    const double b = (cy - m) / cy;
    return std::sqrt((a * a + b * b) / 2.0);
}

// Gives 0 at the centre and 1.0 on the inscribed ellipse. cx and cy must not be zero.
double ellipseRadius(int x, int y, double cx, double cy)
{
    const double a = (x - cx) / cx;
    const double b = (y - cy) / cy;
    return std::sqrt(a * a + b * b);
}

} // namespace

// Samples the colours along the rim, halves that ring repeatedly into coarser levels, then gives
// each pixel a weighted average of the samples around its own direction. The window widens towards
// the centre, so the blur grows from the rim inwards. dest is set up again if its size or format
// differs.
void ZvImage::createCircleBlurCover(QSharedPointer<ZvImage> dest, QSharedPointer<ZvProgress> progress)
{
    if (!dest)
        return;
    QElapsedTimer timer;
    timer.start();
    if (progress) {
        progress->setLabel(tr("Create circular cover"));
        progress->setValue(0);
        progress->setMaximum(height());
        progress->start();
    }
    const int w = width();
    const int h = height();
    if (dest->width() != w || dest->height() != h || dest->format() != format())
        dest->init(w, h, format(), ZvColor(0, 0, 0, 0));

    const int icx = w / 2;
    const int icy = h / 2;
    // An image under 2 pixels wide or high has a zero half axis, which the radius formulas would
    // divide by.
    if (icx > 0 && icy > 0) {
        const double cx = icx;
        const double cy = icy;
        QList<ZvInternalCoverCircle> levels;
        ZvInternalCoverCircle level0;
        // Roughly two samples per pixel of rim length: 200 by 100 gives 942.
        level0.count = int(std::floor((double(w) + h) * M_PI));
        for (int i = 0; i < level0.count; ++i) {
            // The angle starts at the top and runs clockwise. The half pixel taken off the radius
            // keeps the largest column at 2 * icx - 1, inside the image.
            const double theta = i * 2.0 * M_PI / level0.count;
            const int sx = int(std::floor(std::sin(theta) * (cx - 0.5) + cx));
            const int sy = int(std::floor(cy - std::cos(theta) * (cy - 0.5)));
            level0.colours.append(pixelGamma(sx, sy));
        }
        levels.append(level0);
        // 942 samples shrink to 471, 236, 118, 59, 30 and 15, where halving stops.
        while (levels.last().count >= 20) {
            // This reference points into levels, so it must not be used after the append at the
            // end of the loop, which may move the elements.
            ZvInternalCoverCircle &cur = levels.last();
            ZvInternalCoverCircle next;
            next.count = (cur.count + 1) / 2;
            if (cur.count % 2 == 1)
                cur.colours.append(cur.colours.last());
            for (int i = 0; i + 1 < cur.colours.size(); i += 2) {
                const ZvColor &c = cur.colours[i];
                const ZvColor &nc = cur.colours[i + 1];
                // Lays the second sample at half its alpha over the first. Two opaque samples give
                // their plain mean; a transparent second one leaves the first unchanged. The
                // division below undoes the alpha weighting and is skipped at zero alpha.
                const float p = nc.alpha / 2.0f;
                const float q = (1.0f - p) * c.alpha;
                ZvColor m(c.red * q + nc.red * p, c.green * q + nc.green * p, c.blue * q + nc.blue * p, p + q);
                if (m.alpha != 0.0f) {
                    m.red /= m.alpha;
                    m.green /= m.alpha;
                    m.blue /= m.alpha;
                }
                next.colours.append(m);
            }
            levels.append(next);
        }

        const double v = rimStart(cx, cy, 5.0);
        bool cancelled = false;
        for (int y = 0; y < h && !cancelled; ++y) {
            if (y % 512 == 0) {
                lockRow(y);
                dest->lockRow(y);
            }
            for (int x = 0; x < w; ++x) {
                const double d = ellipseRadius(x, y, cx, cy);
                if (d >= 1.0) {
                    dest->setPixelGammaPreLocked(x, y, 0, 0, 0, 0);
                    continue;
                }
                const double phi = std::atan2((y - cy) / cy, (x - cx) / cx);
                // The fourth power keeps the window small until well inside the ellipse.
                const double t = std::pow(1.0 - d, 4.0);
                int li = 0;
                int count = levels[0].count;
                int k = int(std::floor(t * count + 1)) * 3;
                // Moves to coarser levels until at most 200 samples remain to be summed, which
                // bounds the work per pixel. With 942 samples and d = 0.4, k starts at 369, and
                // level 1 with 471 samples brings it to 186.
                while (k > 200 && li + 1 < levels.size()) {
                    ++li;
                    count = levels[li].count;
                    k = std::min(int(std::floor(t * count + 1)) * 3, count);
                }
                if (k < 3)
                    k = 2;
                const QList<ZvColor> &colours = levels[li].colours;
                // The direction in ring steps, where 0 points right. The ring itself starts at the
                // top, hence the quarter of count added below; subtracting k / 2 centres the
                // window.
                const double p = phi / (2.0 * M_PI) * count;
                const double f = p - std::floor(p);
                const int s =
                    int(((qint64(count / 4 + 1 + int(std::floor(p)) + count - k / 2 + 1) % count) + count) % count);
                const double d4 = std::pow(d, 0.25);
                double sr = 0, sg = 0, sb = 0, sw = 0;
                for (int j = 0; j < k; ++j) {
                    // The weight falls linearly from 1.1 at the middle of the window. Near the rim
                    // it drops to about 0.43 at the ends, while at the centre d4 is 0 and the
                    // samples count equally. The fraction f shifts the peak between samples, which
                    // avoids steps between neighbouring directions.
                    const double wgt = 1.1 - std::fabs((j + 1 - f - k / 2.0) * (2.0 / 3.0) * d4 / (k / 2.0));
                    if (wgt > 0) {
                        const ZvColor &c = colours[(s + j) % count];
                        sr += wgt * c.red;
                        sg += wgt * c.green;
                        sb += wgt * c.blue;
                        sw += wgt;
                    }
                }
                float alpha = 1.0f;
                // Fades from 1 at v to 0 on the ellipse: with v = 0.95, d = 0.975 gives 0.5.
                // Sample alpha plays no part in it.
                if (d >= v)
                    alpha = float(std::clamp(1.0 - (d - v) / (1.0 - v), 0.0, 1.0));
                if (sw > 0)
                    dest->setPixelGammaPreLocked(x, y, float(sr / sw), float(sg / sw), float(sb / sw), alpha);
                else
                    dest->setPixelGammaPreLocked(x, y, 0, 0, 0, alpha);
            }
            if (y % 512 == 511 || y == h - 1) {
                unlockRow(y);
                dest->unlockRow(y);
                cleanCache();
            }
            if (progress) {
                progress->step();
                cancelled = progress->canceled();
            }
        }
    }
    if (progress)
        progress->stop();
    qCDebug(zvImageLog, "Time to Circle Patch Blur: %d ms", int(timer.elapsed()));
}

// Works in place: outside the ellipse pixels become transparent, further inside than margin they
// stay untouched, and between the two alpha is replaced by a linear fade, whatever it was before.
// With margin 0 the start radius is 1, so there is no fade band.
void ZvImage::maskCircle(float margin)
{
    QElapsedTimer timer;
    timer.start();
    const int w = width();
    const int h = height();
    const int icx = w / 2;
    const int icy = h / 2;
    if (h > 0 && icx > 0 && icy > 0) {
        const double cx = icx;
        const double cy = icy;
        const double v = rimStart(cx, cy, margin);
        const ZvImageFormat fmt = format();
        for (int y = 0; y < h; ++y) {
            if (y % 512 == 0)
                lockRow(y);
            for (int x = 0; x < w; ++x) {
                const double d = ellipseRadius(x, y, cx, cy);
                if (d >= 1.0) {
                    setPixelPreLocked(x, y, 0, 0, 0, 0);
                } else if (d >= v) {
                    float raw[4];
                    ZvPixelCodec::decodeRaw(data(unsigned(x), unsigned(y), false), fmt, 1, raw);
                    raw[3] = float(std::clamp(1.0 - (d - v) / (1.0 - v), 0.0, 1.0));
                    setPixelPreLocked(x, y, raw[0], raw[1], raw[2], raw[3]);
                }
            }
            // Releases the band locked at its first row. The second condition covers a short last
            // band: a height of 700 unlocks at rows 511 and 699.
            if (y % 512 == 511 || y == h - 1) {
                unlockRow(y);
                cleanCache();
            }
        }
    }
    qCDebug(zvImageLog, "Time to Mask Circle: %d ms", int(timer.elapsed()));
}
