// Filtered reads of ZvImage and the affine transformation built on them.
#include "core/zvimage.h"

#include "core/zvimagegamma.h"
#include "core/zvimagelog.h"
#include "core/zvimagethread.h"
#include "core/zvimagethreadpool.h"
#include "core/zvmatrix3d.h"
#include "core/zvpixelcodec.h"
#include "core/zvrowpin.h"
#include "geometry/zvrect.h"
#include "progress/zvprogress.h"

#include <QDebug>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Sums of one weighted linear-light read: colours weighted by alpha.
struct FilterSums
{
    // used sums the weights of the samples added, whatever their alpha; a is the alpha-weighted
    // part of it.
    float r = 0, g = 0, b = 0, a = 0, used = 0;

    // Weighting each colour by alpha * q keeps the colour of transparent pixels out of the result.
    // q may be negative where the kernel is. The table serves only the integer formats, as float
    // pixels are taken as they are.
    void add(const uchar *p, ZvImageFormat format, const float *table, float q)
    {
        float red, green, blue, alpha;
        switch (format) {
        case ZvImageFormat8:
            red = table[p[0]];
            green = table[p[1]];
            blue = table[p[2]];
            // An opaque pixel takes q itself, without multiplication or rounding; otherwise the
            // factor is 1/255.
            alpha = p[3] == 255 ? q : float(double(p[3]) * q * 0.00392156862745098);
            break;
        case ZvImageFormat16: {
            const quint16 *s = reinterpret_cast<const quint16 *>(p);
            red = table[s[0]];
            green = table[s[1]];
            blue = table[s[2]];
            alpha = float(double(s[3]) * q * 1.5259021896696422e-05);
            break;
        }
        default: {
            const float *f = reinterpret_cast<const float *>(p);
            red = f[0];
            green = f[1];
            blue = f[2];
            alpha = f[3] * q;
            break;
        }
        }
        r += red * alpha;
        g += green * alpha;
        b += blue * alpha;
        a += alpha;
        used += q;
    }
};

// Computes every m_step-th output row by mapping each output pixel back into the source, then
// either filtering around that point or copying the pixel it falls in.
class TransformationThread : public ZvImageThread
{
public:
    // Source window left pinned by the last filter() call. It is carried from pixel to pixel
    // because neighbouring windows overlap, and belongs to this task alone.
    ZvRect m_lockRect;
    bool m_filtered = true;
    ZvImageFilterKernel m_kernel = nullptr;
    float m_support = 0;
    ZvMatrix3d<float> m_matrix;

    void run() override
    {
        const float *m = m_matrix.m;
        const int w = m_dst->width();
        const int srcWidth = m_src->width();
        const int srcHeight = m_src->height();
        const ZvImageFormat srcFormat = m_src->format();
        ZvRowPin dstPin(m_dst);

        // fx and fy tell how strongly the matrix shrinks the picture along each source axis, and
        // widen the kernel to match; the minimum of 1 stops it from narrowing when enlarging. With
        // m[0] = 2, m[3] = 0 and a support of 3, fx is 2, xr is 6 and nx is 14.
        const float fx = std::max(1.0f, std::sqrt(m[0] * m[0] + m[3] * m[3]));
        const float fy = std::max(1.0f, std::sqrt(m[1] * m[1] + m[4] * m[4]));
        const int xr = int(std::floor(m_support * fx));
        const int yr = int(std::floor(m_support * fy));
        const int nx = 2 * xr + 2;
        const int ny = 2 * yr + 2;
        std::vector<float> wx(m_filtered ? size_t(nx) : 0);
        std::vector<float> wy(m_filtered ? size_t(ny) : 0);
        int pinnedX = -1, pinnedY = -1;

        for (int y = m_firstRow; y <= m_lastRow; y += m_step) {
            if (isCanceled())
                break;
            dstPin.pin(y);
            for (int x = 0; x < w; ++x) {
                const float sx = m[0] * x + m[3] * y + m[6];
                const float sy = m[1] * x + m[4] * y + m[7];
                if (m_filtered) {
                    const int x0 = int(std::ceil(sx - float(xr)));
                    const int y0 = int(std::ceil(sy - float(yr)));
                    for (int i = 0; i < nx; ++i)
                        wx[size_t(i)] = m_kernel((float(x0 + i) - sx) / fx - 0.5f, m_support);
                    for (int j = 0; j < ny; ++j)
                        wy[size_t(j)] = m_kernel((float(y0 + j) - sy) / fy - 0.5f, m_support);
                    // filter() clips its own copies of the weight pointers, so both vectors can be
                    // refilled for the next pixel. Passing false divides by the weights inside the
                    // image, so alpha does not fade at its border.
                    const ZvColor c = m_src->filter(x0, y0, nx, ny, wx.data(), wy.data(), false, &m_lockRect);
                    m_dst->setPixelGammaPreLocked(x, y, c.red, c.green, c.blue, c.alpha);
                    continue;
                }
                const float fpx = std::floor(sx);
                const float fpy = std::floor(sy);
                // Written as a negated test so that NaN coordinates also end up transparent, and
                // so that the casts to int below see only values in range.
                if (!(fpx >= 0.0f && fpx < float(srcWidth) && fpy >= 0.0f && fpy < float(srcHeight))) {
                    m_dst->setPixelPreLocked(x, y, 0, 0, 0, 0);
                    continue;
                }
                const int px = int(fpx);
                const int py = int(fpy);
                // Source pixels lie in tiles 512 wide and high, and one tile stays pinned until
                // the mapped point leaves it: px 511 is in tile 0, px 512 in tile 1. The old tile
                // is released by the coordinates it was locked with.
                if (pinnedX < 0 || px / 512 != pinnedX / 512 || py / 512 != pinnedY / 512) {
                    if (pinnedX >= 0)
                        m_src->unlock(pinnedX, pinnedY);
                    m_src->lock(px, py);
                    pinnedX = px;
                    pinnedY = py;
                }
                float raw[4];
                // Stored values are copied without passing through the gamma table.
                ZvPixelCodec::decodeRaw(m_src->data(unsigned(px), unsigned(py), false), srcFormat, 1, raw);
                m_dst->setPixelPreLocked(x, y, raw[0], raw[1], raw[2], raw[3]);
            }
            addRowsDone();
        }
        // Reached after a cancel too, so the locks are given back either way.
        if (pinnedX >= 0)
            m_src->unlock(pinnedX, pinnedY);
        m_src->lockRectDiff(m_lockRect, ZvRect());
        m_lockRect = ZvRect();
    }
};

} // namespace

// Returns the weighted mean of an nx by ny window with separable weights, as linear colour not
// multiplied by alpha. With pinnedRect the window stays locked on return and the caller must
// release the last one; without it the lock ends here. A window wholly outside the image returns
// transparent and leaves pinnedRect as it was.
ZvColor ZvImage::filter(int x0, int y0, int nx, int ny, float *wx, float *wy, bool normaliseByFullSum,
                        ZvRect *pinnedRect)
{
    const int w = width();
    const int h = height();
    if (qint64(x0) + nx <= 0 || x0 >= w || qint64(y0) + ny <= 0 || y0 >= h || nx <= 0 || ny <= 0)
        return ZvColor(0, 0, 0, 0);

    // Summed before clipping, so that fullSum includes the weights that fall outside the image.
    float sumY = 0.0f;
    for (int j = 0; j < ny; ++j)
        sumY += wy[j];
    float fullSum = 0.0f;
    for (int i = 0; i < nx; ++i)
        fullSum += wx[i] * sumY;

    // Clipping moves the weights along with the window: x0 = -2 and nx = 8 become x0 = 0 and nx =
    // 6, starting at wx[2].
    if (x0 < 0) {
        wx += -x0;
        nx += x0;
        x0 = 0;
    }
    if (qint64(x0) + nx > w)
        nx = w - x0;
    if (y0 < 0) {
        wy += -y0;
        ny += y0;
        y0 = 0;
    }
    if (qint64(y0) + ny > h)
        ny = h - y0;

    // The rectangle's right and bottom edges are inclusive, hence the - 1.
    const ZvRect rect(x0, y0, x0 + nx - 1, y0 + ny - 1);
    if (pinnedRect) {
        lockRectDiff(*pinnedRect, rect);
        *pinnedRect = rect;
    } else {
        lockRect(rect);
    }

    const ZvImageFormat fmt = format();
    const float *table = ZvImageGamma::decodeTable(fmt);
    const int bpp = pixelBytes();
    FilterSums s;
    for (int j = 0; j < ny; ++j) {
        const int y = y0 + j;
        const uchar *p = nullptr;
        for (int i = 0; i < nx; ++i) {
            const int x = x0 + i;
            // Pixels are contiguous only within a tile's row, so the pointer is fetched anew at
            // each multiple of 512. A window from 510 to 513 fetches it at 510 and 512.
            if (!p || (x & 511) == 0)
                p = data(unsigned(x), unsigned(y), false);
            const float q = wx[i] * wy[j];
            if (q != 0.0f)
                s.add(p, fmt, table, q);
            p += bpp;
        }
    }
    if (!pinnedRect)
        unlockRect(rect);

    // Negative kernel weights can pull a sum below zero.
    float r = std::max(s.r, 0.0f);
    float g = std::max(s.g, 0.0f);
    float b = std::max(s.b, 0.0f);
    if (!(s.a > 0.0f))
        return ZvColor(0, 0, 0, s.a);
    // If half of the weight lies outside an opaque image, dividing by the full sum gives alpha
    // 0.5, dividing by the used sum gives 1.
    float norm;
    if (normaliseByFullSum)
        norm = fullSum > 0.0f ? 1.0f / fullSum : 0.0f;
    else
        norm = s.used > 0.0f ? 1.0f / s.used : 0.0f;
    // Dividing by s.a undoes the alpha weighting: an opaque and a transparent pixel, each weighted
    // 0.5, give the opaque one's colour with alpha 0.5.
    ZvColor c(r / s.a, g / s.a, b / s.a, std::min(s.a * norm, 1.0f));
    // Float images may hold colours above 1, so only the integer formats are capped.
    if (fmt != ZvImageFormatFloat) {
        c.red = std::min(c.red, 1.0f);
        c.green = std::min(c.green, 1.0f);
        c.blue = std::min(c.blue, 1.0f);
    }
    return c;
}

// Takes a full table of ny rows of nx weights, for kernels that are not separable. It locks
// nothing: the caller must hold the part of the window inside the image. Unlike filter(), it does
// not clamp the result.
ZvColor ZvImage::filterXYPreLocked(int x0, int y0, int nx, int ny, float *w)
{
    const int xa = std::max(x0, 0);
    const int xb = int(std::min<qint64>(qint64(x0) + nx, width())) - 1;
    const int ya = std::max(y0, 0);
    const int yb = int(std::min<qint64>(qint64(y0) + ny, height())) - 1;
    const ZvImageFormat fmt = format();
    const float *table = ZvImageGamma::decodeTable(fmt);
    const int bpp = pixelBytes();
    FilterSums s;
    for (int y = ya; y <= yb; ++y) {
        // Rows and columns of w count from the unclipped window's corner, so clipping needs no
        // shift of the weights.
        const float *wr = w + size_t(y - y0) * size_t(nx);
        const uchar *p = nullptr;
        for (int x = xa; x <= xb; ++x) {
            if (!p || (x & 511) == 0)
                p = data(unsigned(x), unsigned(y), false);
            const float q = wr[x - x0];
            if (q != 0.0f)
                s.add(p, fmt, table, q);
            p += bpp;
        }
    }
    if (s.a == 0.0f)
        return ZvColor(0, 0, 0, 0);
    const float norm = s.used > 0.0f ? 1.0f / s.used : 0.0f;
    return ZvColor(s.r / s.a, s.g / s.a, s.b / s.a, s.a * norm);
}

ZvColor ZvImage::pixelFiltered(float x, float y, bool normaliseByFullSum)
{
    // With support 3 and x = 10.4, r is 3, n is 6 and x0 is 8, so pixels 8 to 13 are read. n is
    // held to 12, the size of the weight arrays.
    const int r = int(std::ceil(m_filterSupport));
    const int n = std::min(2 * r, 12);
    float wx[12];
    float wy[12];
    const int x0 = int(std::ceil(x) - float(r));
    const int y0 = int(std::ceil(y) - float(r));
    for (int i = 0; i < n; ++i) {
        wx[i] = m_filterKernel(x - float(x0 + i), m_filterSupport);
        wy[i] = m_filterKernel(y - float(y0 + i), m_filterSupport);
    }
    return filter(x0, y0, n, n, wx, wy, normaliseByFullSum, nullptr);
}

// Fills this image, whose size must already be set, from src; the matrix leads from output to
// source coordinates. Returns false without a source or after a cancel, when rows may be left
// unwritten.
bool ZvImage::transform(QSharedPointer<ZvImage> src, ZvMatrix3d<float> matrix, QSharedPointer<ZvProgress> progress,
                        bool filtered)
{
    if (!src)
        return false;
    m_iccProfile = src->m_iccProfile;
    if (progress) {
        progress->start();
        progress->setLabel(tr("Image transformation..."));
        progress->setMaximum(height());
    }
    QElapsedTimer timer;
    timer.start();
    qCDebug(zvImageLog) << "start image transform";
    const int n = zvImageTaskCount();
    ZvImageFilterKernel kernel;
    float support;
    setupFilter(settingsFilterType(), kernel, support);
    QList<ZvImageThread *> tasks;
    for (int i = 0; i < n; ++i) {
        auto *task = new TransformationThread;
        task->m_src = src.data();
        task->m_dst = this;
        task->m_matrix = matrix;
        task->m_filtered = filtered;
        task->m_kernel = kernel;
        task->m_support = support;
        // Rows are dealt out in turn, which spreads costly regions over the tasks: with 4 tasks
        // and 10 rows, task 1 takes rows 1, 5 and 9. A task whose first row is past the end does
        // nothing.
        task->m_firstRow = i;
        task->m_lastRow = height() - 1;
        task->m_step = n;
        task->start();
        tasks.append(task);
    }
    // The tasks hold plain pointers to both images, so this wait must finish before src can go out
    // of scope.
    WaitForRenderThreads(tasks, progress);
    qCDebug(zvImageLog).nospace() << "Transformation time " << timer.elapsed() << " ms";
    if (!progress)
        return true;
    progress->stop();
    return !progress->canceled();
}
