// Sharpening, blur and unsharp mask of ZvImage, all in linear light.
#include "core/zvimage.h"

#include "core/zvimagelog.h"
#include "core/zvimagethread.h"
#include "core/zvimagethreadpool.h"
#include "core/zvpixelcodec.h"
#include "core/zvrowpin.h"
#include "core/zvvec4.h"
#include "geometry/zvrect.h"
#include "progress/zvprogress.h"

#include <QDebug>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// d x d Gaussian with sigma = radius / 2, normalised. A radius that gives no
// spread (0 or less) yields the single centre weight.
std::vector<float> squareGaussian(float radius, int &d, int &h)
{
    // The side is odd so that the kernel has a centre pixel, and it reaches about four sigma each
    // way. Radius 1.5 gives c = 4, d = 5 and h = 2; radius 2 gives c = 5 and the same d. A
    // negative radius makes c / 2 zero or negative, and the max keeps the side at 1.
    const int c = int(std::ceil(2.0f * radius)) + 1;
    d = std::max(1, 2 * (c / 2) + 1);
    h = d / 2;
    std::vector<float> k(size_t(d) * size_t(d), 0.0f);
    const double sigma = radius / 2.0;
    // Written as a negated test and placed before the loop because the exponent divides by sigma
    // squared. Callers index the kernel by d and h, so both are reset along with the single
    // weight.
    if (!(sigma > 0.0)) {
        d = 1;
        h = 0;
        return { 1.0f };
    }
    double sum = 0.0;
    for (int i = 0; i < d; ++i) {
        for (int j = 0; j < d; ++j) {
            const double e = double((j - h) * (j - h) + (i - h) * (i - h));
            const double v = std::exp(-e / (2.0 * sigma * sigma)) / (2.0 * M_PI * sigma * sigma);
            k[size_t(i) * size_t(d) + size_t(j)] = float(v);
            // Adds the weight after rounding to float, so that the division below normalises the
            // values actually stored.
            sum += float(v);
        }
    }
    if (sum > 0.0)
        for (float &v : k)
            v = float(v / sum);
    return k;
}

// One-dimensional kernel of the threaded unsharp mask (sigma = (radius + 1) / 3).
std::vector<float> unsharpKernel(float radius)
{
    // The added 1 means radius 0 still blurs a little: r = 1 gives n = 3 with side weights
    // exp(-4.5), about 0.011, before normalising. A radius of -1 or less gives n = 1, and the blur
    // changes nothing.
    const double r = double(radius) + 1.0;
    const int c = int(std::ceil(2.0 * r)) + 1;
    const int n = std::max(1, 2 * (c / 2) + 1);
    const int h = n / 2;
    std::vector<float> k(size_t(n), 0.0f);
    // The centre is fixed at 1 and the other weights are not negative, so the sum is at least 1
    // and the division below needs no zero check. Radius 1 gives n = 5 and, before normalising,
    // 0.011, 0.325, 1, 0.325, 0.011.
    k[size_t(h)] = 1.0f;
    for (int j = 1; j <= h; ++j) {
        const double t = 3.0 * j / r;
        const float v = r > 0.0 ? float(std::exp(-t * t / 2.0)) : 0.0f;
        k[size_t(h + j)] = v;
        k[size_t(h - j)] = v;
    }
    float sum = 0.0f;
    for (float v : k)
        sum += v;
    for (float &v : k)
        v /= sum;
    return k;
}

// The unsharp rule for one pixel: o is the source (linear, alpha raw), b the blur.
inline void unsharpPixel(float *o, const float *b, float amount, float threshold)
{
    // The mean absolute difference over the three colours makes one decision for the whole pixel,
    // so the channels are sharpened together or not at all.
    const double m =
        (std::fabs(double(o[0]) - b[0]) + std::fabs(double(o[1]) - b[1]) + std::fabs(double(o[2]) - b[2])) *
        (1.0 / 3.0);
    // The threshold is compared with the change that would be made, not with the plain difference.
    // With o = 0.5 and b = 0.4 in all channels, amount 2 and threshold 0.1, the change 0.2 passes
    // and o becomes 0.7. Alpha in o[3] is left as it was.
    if (amount * m > threshold) {
        o[0] = o[0] + amount * (o[0] - b[0]);
        o[1] = o[1] + amount * (o[1] - b[1]);
        o[2] = o[2] + amount * (o[2] - b[2]);
    }
}

// Four pixels side by side, each a weighted sum of taps pixels (tap j: weight(j) times the
// pixel at source(j), the next three following it): four independent sums, each added in
// the same order as one alone, so the bytes are those of the one-pixel loop.
template <typename Weight, typename Source> inline void sumFour(int taps, Weight weight, Source source, ZvVec4 out[4])
{
    ZvVec4 a0 = ZvVec4::zero(), a1 = a0, a2 = a0, a3 = a0;
    for (int j = 0; j < taps; ++j) {
        const ZvVec4 wj = ZvVec4::splat(weight(j));
        // Each tap reads 16 floats from here, so the caller must make sure that the three pixels
        // after the first are also inside the buffer.
        const float *p = source(j);
        a0 = a0 + wj * ZvVec4::load(p);
        a1 = a1 + wj * ZvVec4::load(p + 4);
        a2 = a2 + wj * ZvVec4::load(p + 8);
        a3 = a3 + wj * ZvVec4::load(p + 12);
    }
    out[0] = a0;
    out[1] = a1;
    out[2] = a2;
    out[3] = a3;
}

// Splits rows into n adjoining blocks, with last inclusive; each block starts where the one before
// it ended. Ten rows in four blocks give 0-1, 2-4, 5-6 and 7-9. With fewer rows than blocks some
// get last = first - 1, which the row loop in run() treats as empty. The 64-bit product keeps rows
// * i from overflowing.
void blockRows(int rows, int i, int n, int &first, int &last)
{
    first = int(qint64(rows) * i / n);
    last = int(qint64(rows) * (i + 1) / n) - 1;
}

// Separable Gaussian blur and unsharp rule for a block of rows. Source rows
// are decoded once into a ring as premultiplied linear floats (the alpha
// scale cancels in every colour the rule uses); the vertical blur goes to a
// float row, the horizontal one straight into the rule.
class UnsharpMaskThread : public ZvImageThread
{
public:
    // Number of taps. It must be odd, as unsharpKernel makes it, because run() takes half of it as
    // the reach on both sides of the centre.
    int m_kernelLength = 0;
    // Borrowed from the caller and shared by the tasks, which only read it. It has to stay alive
    // until the last thread is done.
    const float *m_kernelData = nullptr;
    float m_amount = 0;
    float m_threshold = 0;

    // Handles the rows m_firstRow to m_lastRow. It also reads up to half rows beyond them, which
    // other tasks may be writing in the destination, so source and destination must be different
    // images. The width comes from the source, so the destination must be at least as wide.
    void run() override
    {
        const int w = m_src->width();
        const int h = m_src->height();
        const int n = m_kernelLength;
        const int half = n / 2;
        const ZvImageFormat srcFormat = m_src->format();
        const ZvImageFormat dstFormat = m_dst->format();
        const float *k = m_kernelData;

        std::vector<float> ring(size_t(n) * size_t(w) * 4u);
        // Holds the image row now stored in each ring slot; -1 marks a slot not yet filled.
        std::vector<int> ringRow(size_t(n), -1);
        std::vector<float> vertical(size_t(w) * 4u);
        std::vector<float> centre(size_t(w) * 4u);
        std::vector<uchar> bytes(size_t(w) * size_t(m_dst->pixelBytes()));
        std::vector<const float *> rows(static_cast<size_t>(n));
        std::vector<float> rowWeights(static_cast<size_t>(n));
        ZvRowPin srcPin(m_src);
        ZvRowPin dstPin(m_dst);

        auto sourceRow = [&](int y) -> const float * {
            // The window spans n consecutive rows, which fall into n different slots, so decoding
            // one row cannot overwrite another that the same window needs. With n = 5, rows 3 to 7
            // use slots 3, 4, 0, 1, 2. Moving down one row then costs a single new decode.
            const size_t slot = size_t(y % n);
            float *p = ring.data() + slot * size_t(w) * 4u;
            if (ringRow[slot] != y) {
                srcPin.pin(y);
                ZvPixelCodec::forRowPieces(m_src, y, 0, w, false, [&](int x, int len, uchar *s) {
                    ZvPixelCodec::decodeLinear(s, srcFormat, len, p + size_t(x) * 4u, ZvPixelCodec::AlphaStored);
                });
                // Multiplying by alpha weights each colour by its coverage, so fully transparent
                // pixels add no colour to the blur. sharpenAt divides the blurred alpha out again.
                for (int x = 0; x < w; ++x) {
                    float *q = p + size_t(x) * 4u;
                    q[0] *= q[3];
                    q[1] *= q[3];
                    q[2] *= q[3];
                }
                ringRow[slot] = y;
            }
            return p;
        };

        for (int y = m_firstRow; y <= m_lastRow; y += m_step) {
            // Vertical blur of the rows inside the image.
            int count = 0;
            for (int j = 0; j < n; ++j) {
                const int sy = y - half + j;
                // Rows outside the image are dropped and the remaining weights are not rescaled.
                // Colour and alpha sums shrink by the same factor, which cancels in the division
                // in sharpenAt.
                if (sy < 0 || sy >= h)
                    continue;
                rows[size_t(count)] = sourceRow(sy);
                rowWeights[size_t(count)] = k[j];
                ++count;
            }
            auto putVertical = [&](ZvVec4 acc, int x) {
                float s[4];
                acc.store(s);
                float *v = vertical.data() + size_t(x) * 4u;
                // Without alpha there is no colour to recover later, so the pixel is cleared.
                // Otherwise negative colour sums are cut to 0 before the horizontal pass uses
                // them.
                if (s[3] > 0.0f) {
                    v[0] = std::max(s[0], 0.0f);
                    v[1] = std::max(s[1], 0.0f);
                    v[2] = std::max(s[2], 0.0f);
                    v[3] = s[3];
                } else {
                    v[0] = v[1] = v[2] = v[3] = 0.0f;
                }
            };
            int x = 0;
            // The condition keeps all four pixels that sumFour loads inside the row. The loop
            // after it does the last w % 4 pixels with the same order of additions.
            for (; x + 4 <= w; x += 4) {
                ZvVec4 sums[4];
                sumFour(
                    count, [&](int j) { return rowWeights[size_t(j)]; },
                    [&](int j) { return rows[size_t(j)] + size_t(x) * 4u; }, sums);
                for (int i = 0; i < 4; ++i)
                    putVertical(sums[i], x + i);
            }
            for (; x < w; ++x) {
                ZvVec4 acc = ZvVec4::zero();
                for (int j = 0; j < count; ++j)
                    acc = acc + ZvVec4::splat(rowWeights[size_t(j)]) * ZvVec4::load(rows[size_t(j)] + size_t(x) * 4u);
                putVertical(acc, x);
            }

            // The unblurred pixels, alpha on the raw scale.
            srcPin.pin(y);
            ZvPixelCodec::forRowPieces(m_src, y, 0, w, false, [&](int x, int len, uchar *s) {
                ZvPixelCodec::decodeLinear(s, srcFormat, len, centre.data() + size_t(x) * 4u, ZvPixelCodec::AlphaRaw);
            });

            // Finishes one pixel: dividing by the blurred alpha undoes the premultiplication and
            // also makes up for weights cut off at the image borders. If that alpha is 0 the blur
            // stays black, which avoids a division by zero. The result replaces the pixel in
            // centre, which the blur does not read.
            auto sharpenAt = [&](ZvVec4 acc, int x) {
                float s[4];
                acc.store(s);
                float blur[3] = { 0, 0, 0 };
                if (s[3] != 0.0f) {
                    const float inv = 1.0f / s[3];
                    blur[0] = s[0] * inv;
                    blur[1] = s[1] * inv;
                    blur[2] = s[2] * inv;
                }
                unsharpPixel(centre.data() + size_t(x) * 4u, blur, m_amount, m_threshold);
            };
            auto horizontal = [&](int x) {
                // Tap i reads pixel x - half + i, so a and b are the first tap inside the row and
                // the end of the taps inside it. With n = 5 and w = 10, x = 0 uses taps 2 to 4 on
                // pixels 0 to 2, and x = 9 uses taps 0 to 2 on pixels 7 to 9.
                const int a = std::max(0, half - x);
                const int b = std::min(n, w - x + half);
                const float *p = vertical.data() + size_t(x - half + a) * 4u;
                ZvVec4 acc = ZvVec4::zero();
                for (int i = a; i < b; ++i, p += 4)
                    acc = acc + ZvVec4::splat(k[i]) * ZvVec4::load(p);
                sharpenAt(acc, x);
            };
            // Edges with the kernel cut, the middle with the whole kernel four pixels at a time.
            const int inner = std::min(half, w);
            // Between inner and innerEnd the whole kernel fits. With w = 10 and half = 2 that is x
            // = 2 to 7: one group of four does 2 to 5, and the last loop does 6 to 9. In a row too
            // narrow for the kernel both bounds are equal and the middle is skipped.
            const int innerEnd = std::max(inner, w - half);
            for (x = 0; x < inner; ++x)
                horizontal(x);
            for (; x + 4 <= innerEnd; x += 4) {
                const float *p = vertical.data() + size_t(x - half) * 4u;
                ZvVec4 sums[4];
                sumFour(
                    n, [&](int i) { return k[i]; }, [&](int i) { return p + size_t(i) * 4u; }, sums);
                for (int i = 0; i < 4; ++i)
                    sharpenAt(sums[i], x + i);
            }
            for (; x < w; ++x)
                horizontal(x);
            // The row is encoded as a whole into a plain buffer first, because the destination row
            // may come in several pieces and each is then a simple copy.
            ZvPixelCodec::encodeGamma(centre.data(), w, bytes.data(), dstFormat);
            dstPin.pin(y);
            ZvPixelCodec::forRowPieces(m_dst, y, 0, w, true, [&](int x, int len, uchar *d) {
                const size_t bpp = size_t(m_dst->pixelBytes());
                std::memcpy(d, bytes.data() + size_t(x) * bpp, size_t(len) * bpp);
            });
            if (y % 16 == 0)
                cleanCache();
        }
    }
};

// Pins the rows a d-row window around band rows reads, for the single-thread
// filters: the band of the current row plus the rows h above and below.
void lockBand(ZvImage *image, int y, int h, bool lock)
{
    // y must be the first row of a 512-row band. For y = 512, h = 1 and a tall enough image this
    // gives rows 511 to 1024. Unlocking must pass the same y and h as locking, so that the same
    // rectangle is released.
    const int top = std::max(0, y - h);
    const int bottom = std::min(image->height() - 1, y + 511 + h);
    const ZvRect r(0, top, image->width() - 1, bottom);
    if (image->width() <= 0 || bottom < top)
        return;
    if (lock)
        image->lockRect(r);
    else
        image->unlockRect(r);
}

} // namespace

// Sharpens with a fixed 3 x 3 kernel, pixel by pixel on the calling thread. It reads neighbours
// from this image while writing dest, so dest must be another image.
void ZvImage::applySharpening(QSharedPointer<ZvImage> dest, float amount)
{
    if (!dest)
        return;
    // The eight outer weights add up to -amount and the centre is 1 + amount, so the total is 1
    // and flat areas keep their value. Amount 1.2 gives corners -0.1, edges -0.2 and centre 2.2.
    // The division below thus corrects no more than rounding.
    float k[9] = { -amount / 12, -amount / 6,  -amount / 12, -amount / 6, 1 + amount,
                   -amount / 6,  -amount / 12, -amount / 6,  -amount / 12 };
    float sum = 0.0f;
    for (float v : k)
        sum += v;
    if (sum > 0.0f)
        for (float &v : k)
            v /= sum;
    const int w = width();
    const int h = height();
    for (int y = 0; y < h; ++y) {
        if (y % 512 == 0) {
            lockBand(this, y, 1, true);
            dest->lockRow(y);
        }
        for (int x = 0; x < w; ++x) {
            // The first two arguments are the top left corner of the window, which is -1 at the
            // left and top borders. The window is passed on without clipping.
            const ZvColor c = filterXYPreLocked(x - 1, y - 1, 3, 3, k);
            dest->setPixelGammaPreLocked(x, y, c.red, c.green, c.blue, c.alpha);
        }
        // The second test closes a last band shorter than 512 rows. The band start is worked out
        // again from y: with h = 600, y = 599 gives 512, the value the band was locked with.
        if (y % 512 == 511 || y == h - 1) {
            lockBand(this, y - y % 512, 1, false);
            dest->unlockRow(y);
            cleanCache();
        }
    }
}

// Blurs with the full d x d kernel, so the cost per pixel grows with the square of the radius:
// radius 4 takes 81 taps. Cancelling stops after the current row and leaves the rows below it in
// dest unwritten.
void ZvImage::applyGaussianBlur(QSharedPointer<ZvImage> dest, float radius, QSharedPointer<ZvProgress> progress)
{
    if (!dest)
        return;
    QElapsedTimer timer;
    timer.start();
    if (progress) {
        progress->setLabel(tr("Apply gaussian blur"));
        progress->setValue(0);
        progress->setMaximum(height());
        progress->start();
    }
    int d, h;
    std::vector<float> kernel = squareGaussian(radius, d, h);
    const int w = width();
    const int ht = height();
    ZvRect pinned;
    bool cancelled = false;
    // The row whose destination lock is still held, or -1. It lets the code after the loop release
    // the lock after a cancel or a short last band, without releasing a finished band twice.
    int lockedRow = -1;
    for (int y = 0; y < ht && !cancelled; ++y) {
        if (y % 512 == 0) {
            dest->lockRow(y);
            lockedRow = y;
        }
        for (int x = 0; x < w; ++x) {
            const ZvRect window(std::max(0, x - h), std::max(0, y - h), std::min(w - 1, x + h),
                                std::min(ht - 1, y + h));
            // The window is clipped to the image, so in a narrow image neighbouring pixels can
            // share one and the locks need no change. With w = 3 and h = 2, x = 0 and x = 1 both
            // span columns 0 to 2.
            if (window != pinned) {
                lockRectDiff(pinned, window);
                pinned = window;
            }
            const ZvColor c = filterXYPreLocked(x - h, y - h, d, d, kernel.data());
            dest->setPixelGammaPreLocked(x, y, c.red, c.green, c.blue, c.alpha);
        }
        if (y % 512 == 511) {
            dest->unlockRow(y);
            lockedRow = -1;
        }
        if (progress) {
            progress->step();
            cancelled = progress->canceled();
        }
    }
    if (lockedRow >= 0)
        dest->unlockRow(lockedRow);
    if (progress)
        progress->stop();
    // Moving to an empty rectangle gives up the last window, also after a cancel.
    lockRectDiff(pinned, ZvRect());
    qCDebug(zvImageLog, "Time to GaussianBlur: %d ms", int(timer.elapsed()));
}

// Blurs this image in place, first along the rows and then along the columns of that result, which
// together average over a rectangle. Progress steps and cancel checks belong to the row pass; a
// cancel there skips the column pass and keeps the rows already blurred.
void ZvImage::boxBlur(int radius, QSharedPointer<ZvProgress> progress)
{
    QElapsedTimer timer;
    timer.start();
    if (progress) {
        progress->setLabel(tr("Apply box blur"));
        progress->setValue(0);
        progress->setMaximum(height());
        progress->start();
    }
    const int w = width();
    const int h = height();
    // The window length is the radius rounded up to an even number: 5 gives d = 6 and half = 3, 4
    // gives d = 4. It is limited by the width, so w = 7 allows at most 6. Below 2, as for radius
    // 0, the image is left alone.
    int d = 2 * ((radius + 1) / 2);
    int half = d / 2;
    if (d > w) {
        d = w & ~1;
        half = w / 2;
    }
    if (d >= 2 && h > 0) {
        const ZvImageFormat fmt = format();
        const int bpp = pixelBytes();
        std::vector<float> line(size_t(std::max(w, h)) * 4u);
        std::vector<float> out(line.size());
        std::vector<uchar> bytes(size_t(std::max(w, h)) * size_t(bpp));
        // Mean of red, green and blue over [i - half, i + half - 1] inside the
        // line, divided by the number of pixels actually inside it.
        auto boxLine = [&](int n) {
            // Running sums make the cost per pixel independent of the window length. Doubles keep
            // the rounding error of the many additions and subtractions small.
            double sr = 0, sg = 0, sb = 0;
            // Loads all of the first window but its last pixel, which the main loop adds at i = 0.
            for (int i = 0; i < std::min(half - 1, n); ++i) {
                sr += line[size_t(i) * 4u];
                sg += line[size_t(i) * 4u + 1];
                sb += line[size_t(i) * 4u + 2];
            }
            for (int i = 0; i < n; ++i) {
                const int enter = i + half - 1;
                const int leave = i - half - 1;
                if (enter < n) {
                    sr += line[size_t(enter) * 4u];
                    sg += line[size_t(enter) * 4u + 1];
                    sb += line[size_t(enter) * 4u + 2];
                }
                if (leave >= 0) {
                    sr -= line[size_t(leave) * 4u];
                    sg -= line[size_t(leave) * 4u + 1];
                    sb -= line[size_t(leave) * 4u + 2];
                }
                // With half = 2 and n = 5, i = 0 averages pixels 0 to 1 (count 2), i = 3 pixels 1
                // to 4 (count 4) and i = 4 pixels 2 to 4 (count 3). Pixel i itself is in its
                // window, so count is at least 1.
                const int count = std::min(i + half, n) - std::max(i - half, 0);
                float *o = out.data() + size_t(i) * 4u;
                o[0] = float(sr / count);
                o[1] = float(sg / count);
                o[2] = float(sb / count);
                // Source alpha is neither averaged nor carried over; each blurred pixel is encoded
                // with alpha 1.
                o[3] = 1.0f;
            }
        };
        bool cancelled = false;
        ZvRowPin rowPin(this);
        for (int y = 0; y < h && !cancelled; ++y) {
            rowPin.pin(y);
            ZvPixelCodec::forRowPieces(this, y, 0, w, false, [&](int x, int len, uchar *p) {
                ZvPixelCodec::decodeLinear(p, fmt, len, line.data() + size_t(x) * 4u, ZvPixelCodec::AlphaRaw);
            });
            // The whole line has been decoded by now, so writing the result back over the same row
            // cannot disturb the averages.
            boxLine(w);
            ZvPixelCodec::encodeGamma(out.data(), w, bytes.data(), fmt);
            ZvPixelCodec::forRowPieces(this, y, 0, w, true, [&](int x, int len, uchar *p) {
                std::memcpy(p, bytes.data() + size_t(x) * size_t(bpp), size_t(len) * size_t(bpp));
            });
            if (progress) {
                progress->step();
                cancelled = progress->canceled();
            }
        }
        // Ends the row pinning here; otherwise it would last through the whole column pass, which
        // takes its own column locks.
        rowPin.release();
        int lockedColumn = -1;
        for (int x = 0; x < w && !cancelled; ++x) {
            // The exclusive or reaches 512 as soon as the two columns lie in different 512-column
            // blocks: 0 and 511 give 511 and keep the lock, 0 and 512 give 512 and change it.
            if (lockedColumn < 0 || (lockedColumn ^ x) >= 512) {
                if (lockedColumn >= 0)
                    unlockColumn(lockedColumn);
                lockColumn(x);
                lockedColumn = x;
            }
            for (int y = 0; y < h; ++y)
                ZvPixelCodec::decodeLinear(data(unsigned(x), unsigned(y), false), fmt, 1, line.data() + size_t(y) * 4u,
                                           ZvPixelCodec::AlphaRaw);
            boxLine(h);
            ZvPixelCodec::encodeGamma(out.data(), h, bytes.data(), fmt);
            for (int y = 0; y < h; ++y)
                std::memcpy(data(unsigned(x), unsigned(y), true), bytes.data() + size_t(y) * size_t(bpp), size_t(bpp));
        }
        if (lockedColumn >= 0)
            unlockColumn(lockedColumn);
    }
    if (progress)
        progress->stop();
    qCDebug(zvImageLog, "Time to Box Blur: %d ms", int(timer.elapsed()));
}

void ZvImage::applyUnsharpMask(QSharedPointer<ZvImage> dest, float amount, float radius, float threshold)
{
    if (!dest || width() <= 0 || height() <= 0)
        return;
    const std::vector<float> kernel = unsharpKernel(radius);
    QElapsedTimer timer;
    timer.start();
    const int n = zvImageTaskCount();
    qCDebug(zvImageLog).nospace() << "start UnsharpMask, threads " << n;
    // Rows are limited by the smaller image, so no task writes below the end of dest.
    const int rows = std::min(height(), dest->height());
    QList<ZvImageThread *> tasks;
    for (int i = 0; i < n; ++i) {
        auto *task = new UnsharpMaskThread;
        task->m_src = this;
        task->m_dst = dest.data();
        task->m_kernelLength = int(kernel.size());
        task->m_kernelData = kernel.data();
        task->m_amount = amount;
        task->m_threshold = threshold;
        blockRows(rows, i, n, task->m_firstRow, task->m_lastRow);
        task->start();
        tasks.append(task);
    }
    // The tasks hold plain pointers to the local kernel, this image and dest, so this wait must
    // come before the return that destroys the kernel.
    WaitForRenderThreads(tasks, QSharedPointer<ZvProgress>());
    qCDebug(zvImageLog).nospace() << "UnsharpMask time " << timer.elapsed() << " ms";
}

// Works on the calling thread with the square kernel, whose sigma is radius / 2 instead of (radius
// + 1) / 3. The two agree at radius 2, and even there the kernel sides are 5 and 7, so the results
// of both methods are not interchangeable.
void ZvImage::applyUnsharpMask_nothread(QSharedPointer<ZvImage> dest, float amount, float radius, float threshold)
{
    if (!dest)
        return;
    QElapsedTimer timer;
    timer.start();
    int d, h;
    std::vector<float> kernel = squareGaussian(radius, d, h);
    const int w = width();
    const int ht = height();
    std::vector<float> o(4);
    for (int y = 0; y < ht; ++y) {
        if (y % 512 == 0) {
            lockBand(this, y, h, true);
            dest->lockRow(y);
        }
        for (int x = 0; x < w; ++x) {
            const ZvColor b = filterXYPreLocked(x - h, y - h, d, d, kernel.data());
            // Takes the unblurred pixel from this image, not from dest, and relies on the lock
            // taken by lockBand for the current band. Only o is changed by the rule, and its alpha
            // goes to dest as decoded.
            ZvPixelCodec::decodeLinear(data(unsigned(x), unsigned(y), false), format(), 1, o.data(),
                                       ZvPixelCodec::AlphaRaw);
            const float blur[3] = { b.red, b.green, b.blue };
            unsharpPixel(o.data(), blur, amount, threshold);
            dest->setPixelGammaPreLocked(x, y, o[0], o[1], o[2], o[3]);
        }
        if (y % 512 == 511 || y == ht - 1) {
            lockBand(this, y - y % 512, h, false);
            dest->unlockRow(y);
            cleanCache();
        }
    }
    qCDebug(zvImageLog, "Time to UnsharpMask: %d ms", int(timer.elapsed()));
}
