// Levels adjustment and averaging of several images in linear light.
#include "core/zvimage.h"

#include <QDebug>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/zvimagelog.h"
#include "core/zvimagethreadpool.h"
#include "progress/zvprogress.h"

namespace {

// Besides splitting rows, this is the fixed row stride of the sum buffer in combineImagesGamma.
const int TileSize = 512;

// Three lookup tables (red, green, blue) of entries for every input value.
template <typename T>
void buildLevelTables(std::vector<T> (&tables)[3], int black, float gamma, int white, ZvColor neutral)
{
    // T has to be quint8 or quint16, as anything wider than a byte gets 65536 entries.
    const int entries = int(sizeof(T)) == 1 ? 256 : 65536;
    // Input and output are both scaled by entries, not by entries - 1, so black 0, gamma 1 and
    // white 256 map each value to itself.
    const double divisor = entries;
    const float scale = float(entries);
    const double maxValue = entries - 1;

    // Nonsense parameters fall back to neutral ones instead of dividing by zero.
    if (!(gamma > 0.0f) || !std::isfinite(gamma))
        gamma = 1.0f;
    if (white < 1)
        white = 1;

    // black and white count in 256ths of the range for both depths, and white applies to what is
    // left above black. Black 64 and white 128 give o = 0.25 and u = 2.667, so in the 8-bit table
    // full output is reached at input 160, and input 128 becomes 171 at gamma 1.
    const float o = float(black) * (1.0f / 256.0f);
    const float s = float(256.0 / (256.0 - double(black)));
    const float u = (256.0f / float(white)) * s;
    const double y = 1.0 / double(gamma);

    float f[3] = { 1.0f, 1.0f, 1.0f };
    const float comps[3] = { neutral.red, neutral.green, neutral.blue };
    const float m = comps[0] + comps[1] + comps[2];
    // Scales each channel so that the neutral colour turns grey: (0.5, 0.25, 0.25) gets the
    // factors 0.667, 1.333 and 1.333. A zero component blanks its channel, and a sum of zero or
    // less leaves the factors at 1.
    if (m > 0.0f) {
        for (int c = 0; c < 3; ++c)
            f[c] = comps[c] != 0.0f ? 1.0f / ((3.0f / m) * comps[c]) : 0.0f;
    }

    for (auto &t : tables)
        t.resize(size_t(entries));
    for (int i = 0; i < entries; ++i) {
        const double x = double(float(i)) / divisor;
        const double t = (x - double(o)) * double(u);
        // The power does not depend on the channel: one pow per input value.
        const float p = t < 0.0 ? 0.0f : float(std::pow(t, y));
        for (int c = 0; c < 3; ++c) {
            // Values below black are set directly, because a negative base with a fractional
            // exponent has no real power.
            if (t < 0.0) {
                tables[c][size_t(i)] = 0;
                continue;
            }
            const float v = p * f[c] * scale;
            // Rounds to nearest and clamps before the cast, since a value beyond the range of T
            // could not be converted properly.
            const double e = std::floor(double(v) + 0.5);
            tables[c][size_t(i)] = T(e > maxValue ? maxValue : (e > 0.0 ? e : 0.0));
        }
    }
}

// Maps n interleaved pixels through the tables and passes alpha on unchanged. Each pixel is read
// completely before it is written, so src and dst may be the same row.
template <typename T> inline void mapRun(const T *src, T *dst, int n, const T *tr, const T *tg, const T *tb)
{
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // Depends on byte order: on a little-endian machine red is in the low 8 bits and alpha in the
    // top 8, which the mask keeps as they are. memcpy avoids any demand on the alignment of the
    // row.
    if constexpr (sizeof(T) == 1) {
        // One load and one store per pixel instead of four of each.
        for (int i = 0; i < n; ++i, src += 4, dst += 4) {
            quint32 p;
            std::memcpy(&p, src, 4);
            const quint32 o = quint32(tr[p & 0xff]) | (quint32(tg[(p >> 8) & 0xff]) << 8) |
                              (quint32(tb[(p >> 16) & 0xff]) << 16) | (p & 0xff000000u);
            std::memcpy(dst, &o, 4);
        }
        return;
    }
#endif
    for (int i = 0; i < n; ++i, src += 4, dst += 4) {
        const T r = tr[src[0]], g = tg[src[1]], b = tb[src[2]], a = src[3];
        dst[0] = r;
        dst[1] = g;
        dst[2] = b;
        dst[3] = a;
    }
}

// Pixels in one block of rows, as data() gives them.
bool contiguous(ZvImage *image)
{
    // Compares the address of the last row with the one a gapless block would give. The height
    // must be at least 1, or the last row index would wrap; applyLevels turns empty images away
    // beforehand.
    if (!image->m_imageData || !image->m_imageData->pixels)
        return false;
    const unsigned last = unsigned(image->height() - 1);
    return image->data(0, last, false) == image->m_imageData->pixels + size_t(last) * size_t(image->rowBytes());
}

template <typename T> void applyTables(ZvImage *src, ZvImage *dst, const std::vector<T> (&tables)[3])
{
    const int w = src->width(), h = src->height();
    const T *tr = tables[0].data(), *tg = tables[1].data(), *tb = tables[2].data();
    if (contiguous(src) && contiguous(dst)) {
        // Row blocks side by side, one on this thread and the others on the image pool: each
        // pixel is mapped alone, so the split does not change the result.
        const size_t rowBytes = size_t(src->rowBytes());
        const uchar *from = src->m_imageData->pixels;
        uchar *to = dst->m_imageData->pixels;
        // Captures locals by reference, so the blocks must be finished before this function
        // returns.
        const auto rows = [&](int first, int end) {
            for (int y = first; y < end; ++y)
                mapRun(reinterpret_cast<const T *>(from + size_t(y) * rowBytes),
                       reinterpret_cast<T *>(to + size_t(y) * rowBytes), w, tr, tg, tb);
        };
        zvImageForBlocks(h, 64, rows);
        return;
    }
    for (int y = 0; y < h; ++y) {
        dst->lockRow(y);
        src->lockRow(y);
        // Runs end at tile boundaries so the same loop serves tiled images.
        for (int x = 0; x < w; x += TileSize) {
            // A row 1100 pixels wide is mapped in runs of 512, 512 and 76.
            const int n = std::min(TileSize, w - x);
            mapRun(reinterpret_cast<const T *>(src->data(unsigned(x), unsigned(y), false)),
                   reinterpret_cast<T *>(dst->data(unsigned(x), unsigned(y), true)), n, tr, tg, tb);
        }
        src->unlockRow(y);
        dst->unlockRow(y);
        if (y % TileSize == TileSize - 1) {
            src->cleanCache();
            dst->cleanCache();
        }
    }
}

// Alpha is scaled by 256, matching the division in decodeRun, so a stored value comes back
// unchanged: 128 decodes to 0.5 and encodes to 128. Full opacity would give 256 and is clamped to
// 255.
inline quint8 alphaTo8(float a)
{
    const double e = std::floor(double(a) * 256.0 + 0.5);
    return quint8(e > 255.0 ? 255.0 : (e > 0.0 ? e : 0.0));
}

// The 16-bit counterpart: 1.0 would give 65536 and is clamped to 65535.
inline quint16 alphaTo16(float a)
{
    const double e = std::floor(double(a) * 65536.0 + 0.5);
    return quint16(e > 65535.0 ? 65535.0 : (e > 0.0 ? e : 0.0));
}

// Linear RGBA of n pixels of a row of an image into out (4 floats per pixel).
void decodeRun(const uchar *row, ZvImageFormat format, const float *gamma, int n, float *out)
{
    // gamma must be the table for this very format, since samples index it directly. The float
    // branch does not read it, so it may be null there.
    switch (format) {
    case ZvImageFormat8:
        for (int i = 0; i < n; ++i, row += 4, out += 4) {
            out[0] = gamma[row[0]];
            out[1] = gamma[row[1]];
            out[2] = gamma[row[2]];
            out[3] = row[3] / 256.0f;
        }
        break;
    case ZvImageFormat16: {
        const quint16 *q = reinterpret_cast<const quint16 *>(row);
        for (int i = 0; i < n; ++i, q += 4, out += 4) {
            out[0] = gamma[q[0]];
            out[1] = gamma[q[1]];
            out[2] = gamma[q[2]];
            out[3] = q[3] / 65536.0f;
        }
        break;
    }
    case ZvImageFormatFloat: {
        const float *f = reinterpret_cast<const float *>(row);
        // Float images are taken as linear already and copied as they are.
        std::copy(f, f + 4 * n, out);
        break;
    }
    }
}

// The way back from decodeRun: colours go through the gamma encoders of ZvImage, while alpha is
// scaled linearly.
void encodeRun(const float *in, ZvImageFormat format, int n, uchar *row)
{
    auto nn = [](float v) { return v < 0.0f ? 0.0f : v; };
    switch (format) {
    case ZvImageFormat8:
        for (int i = 0; i < n; ++i, in += 4, row += 4) {
            row[0] = ZvImage::encode8(nn(in[0]));
            row[1] = ZvImage::encode8(nn(in[1]));
            row[2] = ZvImage::encode8(nn(in[2]));
            row[3] = alphaTo8(nn(in[3]));
        }
        break;
    case ZvImageFormat16: {
        quint16 *q = reinterpret_cast<quint16 *>(row);
        for (int i = 0; i < n; ++i, in += 4, q += 4) {
            q[0] = ZvImage::encode16(in[0]);
            q[1] = ZvImage::encode16(in[1]);
            q[2] = ZvImage::encode16(in[2]);
            q[3] = alphaTo16(nn(in[3]));
        }
        break;
    }
    case ZvImageFormatFloat: {
        float *f = reinterpret_cast<float *>(row);
        for (int i = 0; i < 4 * n; ++i)
            f[i] = nn(in[i]);
        break;
    }
    }
}

} // namespace

// Builds one table per colour channel for the sample type of this image and writes the mapped
// pixels to dst, which the caller must have allocated with the same size and format. Float images
// are left out, as they have no finite set of input values to tabulate.
void ZvImage::applyLevels(QSharedPointer<ZvImage> dst, int black, float gamma, int white, ZvColor neutral)
{
    if (m_format != ZvImageFormat8 && m_format != ZvImageFormat16)
        return;
    // The destination must match; a mismatch would write outside its pixels.
    if (!dst || dst.data() == nullptr || dst->m_format != m_format || dst->width() != width() ||
        dst->height() != height() || width() == 0 || height() == 0)
        return;
    if (m_format == ZvImageFormat8) {
        std::vector<quint8> tables[3];
        buildLevelTables(tables, black, gamma, white, neutral);
        applyTables(this, dst.data(), tables);
    } else {
        std::vector<quint16> tables[3];
        buildLevelTables(tables, black, gamma, white, neutral);
        applyTables(this, dst.data(), tables);
    }
}

// Averages images of equal size and format, tile by tile: each source is decoded to linear light
// and added to the sums, and the last one triggers scaling and encoding. The sources are checked
// before this image is touched, and an empty list, a null entry or a mismatch returns false.
bool ZvImage::combineImagesGamma(QList<QSharedPointer<ZvImage>> sources, QSharedPointer<ZvProgress> progress)
{
    QElapsedTimer timer;
    timer.start();
    if (sources.isEmpty()) {
        qCWarning(zvImageLog) << "Combine Images:No source images!";
        return false;
    }
    for (const auto &s : sources) {
        if (!s) {
            qCWarning(zvImageLog) << "Combine Images:Source sizes don't match!";
            return false;
        }
    }
    const int W = sources.first()->width(), H = sources.first()->height();
    const ZvImageFormat F = sources.first()->format();
    for (const auto &s : sources) {
        if (s->width() != W || s->height() != H || s->format() != F) {
            qCWarning(zvImageLog) << "Combine Images:Source sizes don't match!";
            return false;
        }
    }
    // An empty output image takes its size and format from the sources; an existing one has to
    // match them.
    if (width() == 0 || height() == 0) {
        if (!init(W, H, F, ZvColor(0, 0, 0, 0)))
            return false;
    } else if (width() != W || height() != H || m_format != F) {
        qCWarning(zvImageLog) << "Combine Images: Output image doesn't match source size!";
        return false;
    }
    if (progress) {
        progress->setLabel(tr("Merging images..."));
        progress->setMaximum(heightTiles() * widthTiles());
        progress->start();
    }

    // Running sums of one tile in linear light, plus one decoded source row.
    std::vector<float> sums(size_t(TileSize) * TileSize * 4);
    std::vector<float> row(size_t(TileSize) * 4);
    const int n = sources.size();
    const float w8 = float(1.0 / double(n));
    const int tilesX = widthTiles(), tilesY = heightTiles();

    for (int ty = 0; ty < tilesY; ++ty) {
        for (int tx = 0; tx < tilesX; ++tx) {
            const int x0 = TileSize * tx, y0 = TileSize * ty;
            // Tiles at the right and bottom edge are cut short: with W = 700 the second one is 188
            // wide.
            const int tw = std::min(W - x0, TileSize), th = std::min(H - y0, TileSize);
            lock(x0, y0);
            if (progress) {
                progress->step();
                if (progress->canceled()) {
                    unlock(x0, y0);
                    break;
                }
            }
            for (int k = 0; k < n; ++k) {
                ZvImage *src = sources.at(k).data();
                src->lock(x0, y0);
                for (int y = 0; y < th; ++y) {
                    float *v = row.data();
                    decodeRun(src->data(unsigned(x0), unsigned(y0 + y), false), F, src->gammaTable(), tw, v);
                    // The stride stays at a full tile even for a narrow edge tile.
                    float *acc = sums.data() + size_t(y) * TileSize * 4;
                    // The first source does not read the sums but overwrites them, so the buffer
                    // needs no clearing between tiles.
                    if (k > 0) {
                        for (int i = 0; i < 4 * tw; ++i)
                            v[i] += acc[i];
                    }
                    // With three sources, the first two passes store their running sum and the
                    // third adds its row, multiplies by 1/3 and writes the output. A single source
                    // goes straight to the output with weight 1.
                    if (k < n - 1) {
                        for (int i = 0; i < 4 * tw; ++i)
                            acc[i] = v[i] < 0.0f ? 0.0f : v[i];
                    } else {
                        // Alpha is averaged like the colours, and the colours are not weighted by
                        // it.
                        for (int i = 0; i < 4 * tw; ++i)
                            v[i] *= w8;
                        encodeRun(v, m_format, tw, data(unsigned(x0), unsigned(y0 + y), true));
                    }
                }
                src->unlock(x0, y0);
            }
            unlock(x0, y0);
        }
    }
    qCDebug(zvImageLog) << ("Combine time " + QString::number(timer.elapsed()) + " ms");
    if (progress)
        progress->stop();
    return true;
}
