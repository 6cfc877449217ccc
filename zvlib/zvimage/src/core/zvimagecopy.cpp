// Copying, cropping, rotation, histogram and the small whole-image queries.
#include "core/zvimage.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>

#include "metadata/zvimagemetadata.h"

namespace {

// Row copies are split at multiples of this edge length, and the row loops below also use it to
// space their cleanCache calls.
const int TileSize = 512;

// Copies n pixels of one row without letting a single memcpy cross a tile
// boundary of either image; addresses are fetched again at every boundary.
void copyRowPieces(ZvImage *dst, int dx, int dy, ZvImage *src, int sx, int sy, int n)
{
    const size_t px = size_t(src->pixelBytes());
    while (n > 0) {
        // A piece ends at the end of the run or at the next tile edge of either image, whichever
        // comes first. For dx = 500, sx = 100 and n = 600 the pieces are 12, 400, 112 and 76. Both
        // columns must be non-negative, or the remainder would be negative and the piece could
        // cross an edge.
        const int piece = std::min({ n, TileSize - dx % TileSize, TileSize - sx % TileSize });
        std::memcpy(dst->data(unsigned(dx), unsigned(dy), true), src->data(unsigned(sx), unsigned(sy), false),
                    size_t(piece) * px);
        dx += piece;
        sx += piece;
        n -= piece;
    }
}

// Copies n pixels, destination columns dx.. rising, source columns from sLast falling.
void copyRowMirrored(ZvImage *dst, int dx, int dy, ZvImage *src, int sLast, int sy, int n)
{
    const size_t px = size_t(src->pixelBytes());
    uchar *d = nullptr;
    const uchar *s = nullptr;
    for (int j = 0; j < n; ++j) {
        const int dc = dx + j;
        const int sc = sLast - j;
        // The destination moves right, so it enters a new tile at a column divisible by 512.
        if (!d || dc % TileSize == 0)
            d = dst->data(unsigned(dc), unsigned(dy), true);
        // The source moves left, so it enters a new tile at that tile's last column: after 512
        // comes 511, and 511 % 512 is 511.
        if (!s || sc % TileSize == TileSize - 1)
            s = src->data(unsigned(sc), unsigned(sy), false);
        std::memcpy(d, s, px);
        d += px;
        s -= px;
    }
}

// The destination is a fresh plain image, so it is addressed as one block.
// Source row i lands on a line of the destination that starts at start(i) and
// advances by one step per source pixel: down a column for a quarter turn
// (clockwise 1, counter-clockwise 3), backwards along a row for a half turn.
template <typename Pixel> void rotatePixels(ZvImage *src, ZvImage *dst, int type)
{
    // The indices below are products of width and height, so they are formed in 64 bits.
    const qint64 w = src->width(), h = src->height();
    Pixel *out = reinterpret_cast<Pixel *>(dst->data(0, 0, true));
    const qint64 dw = dst->width();
    qint64 start0, startStep, step;
    if (type == 1) { // (j, i) -> (h - 1 - i, j)
        // For a source 3 wide and 2 high, dw is 2: row 0 goes to indices 1, 3, 5 and row 1 to 0,
        // 2, 4.
        start0 = h - 1;
        startStep = -1;
        step = dw;
    } else if (type == 3) { // (j, i) -> (i, w - 1 - j)
        // The same 3 by 2 source puts row 0 at indices 4, 2, 0 and row 1 at 5, 3, 1.
        start0 = (w - 1) * dw;
        startStep = 1;
        step = -dw;
    } else if (type == 2) { // (j, i) -> (w - 1 - j, h - 1 - i)
        // With no change of width, row 0 of the 3 by 2 source fills 5, 4, 3 and row 1 continues
        // with 2, 1, 0.
        start0 = (h - 1) * dw + w - 1;
        startStep = -dw;
        step = -1;
    } else {
        return;
    }
    for (qint64 i = 0; i < h; ++i) {
        // The source address is fetched again for each row, so just the pixels within a row have
        // to be adjacent here.
        const Pixel *s = reinterpret_cast<const Pixel *>(src->data(0, unsigned(i), false));
        Pixel *d = out + start0 + i * startStep;
        for (qint64 j = 0; j < w; ++j, d += step)
            *d = s[j];
    }
}

// Four 8-bit channels moved as a single integer; a rotation never needs to look inside a pixel.
struct Pixel8
{
    quint32 v;
};
// Four 16-bit channels, again moved as one value.
struct Pixel16
{
    quint64 v;
};
struct PixelF
{
    float v[4];
};

// Picks the pixel type whose size matches the source format. The destination must already have
// that format and, for a quarter turn, swapped sides; both images need a plain pixel block, which
// the callers test with hasPixels first.
void rotateBlock(ZvImage *src, ZvImage *dst, int type)
{
    switch (src->format()) {
    case ZvImageFormat8: rotatePixels<Pixel8>(src, dst, type); break;
    case ZvImageFormat16: rotatePixels<Pixel16>(src, dst, type); break;
    case ZvImageFormatFloat: rotatePixels<PixelF>(src, dst, type); break;
    }
}

// Tells whether an image owns one plain block of pixels. The methods below use it to choose
// whole-row copies over tile-wise ones, or to skip work that needs such a block.
bool hasPixels(ZvImage *image) { return image && image->m_imageData && image->m_imageData->pixels; }

} // namespace

// Turns this image into a w by h window of src that starts at x, y, where -1 takes the full source
// size. Columns are mirrored when the two flags differ: flipRows alone gives a half turn, both
// together a plain vertical flip. A null source, this image itself or another negative size
// changes nothing.
void ZvImage::copyNewFrom(QSharedPointer<ZvImage> src, int x, int y, int w, int h, bool flipRows, bool mirrorFlag)
{
    if (!src || src.data() == this)
        return;
    if (w == -1)
        w = src->width();
    if (h == -1)
        h = src->height();
    if (w < 0 || h < 0)
        return;
    if (width() != w || height() != h || m_format != src->m_format)
        init(w, h, src->m_format, ZvColor(0, 0, 0, 0));

    // Rows and columns outside the source stay transparent black.
    const bool mirror = flipRows != mirrorFlag;
    const int srcW = src->width(), srcH = src->height();
    // xa and xb bound the source columns that really exist. With x = -10, w = 100 and a source 50
    // wide they are 0 and 50, so 50 pixels go to destination column 10, or to column 40 when
    // mirrored. Without any overlap xb equals xa and n is 0.
    const int xa = std::max(x, 0);
    const int xb = std::min(qint64(x) + w, qint64(srcW)) > xa ? int(std::min(qint64(x) + w, qint64(srcW))) : xa;
    const int n = xb - xa;
    // init may not have delivered the wanted size, so the rows are written after checking it once
    // more.
    if (width() == w && height() == h) {
        for (int i = 0; i < h; ++i) {
            const int sy = flipRows ? y + h - 1 - i : y + i;
            if (sy < 0 || sy >= srcH || n <= 0)
                continue;
            lockRow(i);
            src->lockRow(sy);
            if (!mirror)
                copyRowPieces(this, xa - x, i, src.data(), xa, sy, n);
            else
                copyRowMirrored(this, x + w - xb, i, src.data(), xb - 1, sy, n);
            // Runs once per 512 source rows, while both rows still hold their locks.
            if (sy % TileSize == 0) {
                src->cleanCache();
                cleanCache();
            }
            src->unlockRow(sy);
            unlockRow(i);
        }
    }
    m_iccProfile = src->m_iccProfile;
    m_loadState = 3;
}

// Copies a rectangle between images of equal format; nothing is converted. Since -1 stands for the
// full source size and not for the remainder, it passes the fit test below just with a source
// offset of 0 on that axis.
void ZvImage::copyFrom(QSharedPointer<ZvImage> src, int sx, int sy, int w, int h, int dx, int dy)
{
    if (!src || src->m_format != m_format)
        return;
    if (w == -1)
        w = src->width();
    if (h == -1)
        h = src->height();
    // The caller promises both rectangles fit; a rectangle that does not is not copied.
    const bool inside = sx >= 0 && sy >= 0 && dx >= 0 && dy >= 0 && qint64(sx) + w <= src->width() &&
                        qint64(sy) + h <= src->height() && qint64(dx) + w <= width() && qint64(dy) + h <= height();
    if (inside) {
        for (int i = dy; i < dy + h; ++i) {
            const int s = i + sy - dy;
            lockRow(i);
            src->lockRow(s);
            if (w >= 1)
                copyRowPieces(this, dx, i, src.data(), sx, s, w);
            if (s % TileSize == 0) {
                src->cleanCache();
                cleanCache();
            }
            src->unlockRow(s);
            unlockRow(i);
        }
    }
    // The profile is taken over even if the rectangle was rejected above.
    m_iccProfile = src->m_iccProfile;
}

// Pastes src with its top left corner at x, y and leaves the other pixels of this image as they
// are. Parts that hang over an edge are cut off, and the formats must be equal.
void ZvImage::insertImage(int x, int y, QSharedPointer<ZvImage> src, bool flipRows, bool mirrorFlag)
{
    if (!src || src->m_format != m_format)
        return;
    // c and n are exclusive ends in source coordinates, not counts. For a target 100 wide, x = -20
    // and a source 150 wide, c is 120, s0 is 20 and count is 100.
    const int c = int(std::min(qint64(src->width()), qint64(width()) - x));
    const int n = int(std::min(qint64(src->height()), qint64(height()) - y));
    if (n < 1)
        return;
    const bool mirror = flipRows != mirrorFlag;
    const int s0 = std::max(-x, 0);
    const int d0 = std::max(x, 0);
    const int count = c - s0;
    for (int i = 0; i < n; ++i) {
        // n is already clipped to the bottom edge, so with flipRows source row 0 lands on the
        // lowest visible row.
        const int d = flipRows ? y + n - 1 - i : y + i;
        if (d < 0)
            continue;
        lockRow(d);
        src->lockRow(i);
        if (count > 0) {
            if (!mirror)
                copyRowPieces(this, d0, d, src.data(), s0, i, count);
            else
                copyRowMirrored(this, d0, d, src.data(), c - 1, i, count);
        }
        unlockRow(d);
        src->unlockRow(i);
        if (d % TileSize == 0) {
            src->cleanCache();
            cleanCache();
        }
    }
}

// Returns an image of the requested size even where the rectangle leaves this image; the uncovered
// part keeps colour. Sizes beyond INT_MAX give a default-constructed image instead, since the
// constructor takes int.
QSharedPointer<ZvImage> ZvImage::getSubImage(int x, int y, unsigned w, unsigned h, ZvColor colour)
{
    QSharedPointer<ZvImage> sub;
    if (w > unsigned(INT_MAX) || h > unsigned(INT_MAX))
        sub = QSharedPointer<ZvImage>::create();
    else {
        // A cut wholly inside plain pixels is overwritten everywhere: filling it first would
        // write it twice.
        const bool inside = hasPixels(this) && x >= 0 && y >= 0 && qint64(x) + qint64(w) <= width() &&
                            qint64(y) + qint64(h) <= height();
        sub = QSharedPointer<ZvImage>::create(int(w), int(h), m_format, inside ? ZvColor(0, 0, 0, -1) : colour);
    }
    copySubImageTo(sub.data(), x, y);
    return sub;
}

// The size of sub defines the rectangle, and x, y is its corner in this image, possibly negative.
// If the formats differ no pixels are copied, but the profile is still handed over.
void ZvImage::copySubImageTo(ZvImage *sub, int x, int y)
{
    const qint64 w = sub->width();
    const qint64 h = sub->height();
    // Clip the rectangle to this image, in 64 bits.
    qint64 cw = w, ch = h;
    // The far edge is clipped before the near one. For this image 100 wide, x = -30 and sub 200
    // wide, cw drops to 130, then the offset ox = 30 takes it to 100, and source column 0 lands on
    // column 30 of sub.
    if (qint64(x) + cw > width())
        cw = qint64(width()) - x;
    if (qint64(y) + ch > height())
        ch = qint64(height()) - y;
    const qint64 ox = x < 0 ? -qint64(x) : 0;
    const qint64 oy = y < 0 ? -qint64(y) : 0;
    cw -= ox;
    ch -= oy;
    if (sub->format() == m_format && ox < w && oy < h && cw > 0 && ch > 0) {
        const int sx = std::max(x, 0), sy = std::max(y, 0);
        // With plain blocks on both sides a row is one contiguous run, so neither locks nor tile
        // splitting are needed.
        if (hasPixels(sub) && hasPixels(this)) {
            const size_t bytes = size_t(cw) * size_t(pixelBytes());
            for (qint64 r = 0; r < ch; ++r) {
                std::memcpy(sub->data(unsigned(ox), unsigned(oy + r), true),
                            data(unsigned(sx), unsigned(sy + r), false), bytes);
            }
        } else if (width() > 0 && sub->width() > 0) {
            // Tiles on either side: row pieces within a tile.
            for (qint64 r = 0; r < ch; ++r) {
                const int d = int(oy + r);
                const int s = int(sy + r);
                sub->lockRow(d);
                lockRow(s);
                copyRowPieces(sub, int(ox), d, this, sx, s, int(cw));
                unlockRow(s);
                sub->unlockRow(d);
                if (s % TileSize == 0) {
                    cleanCache();
                    sub->cleanCache();
                }
            }
        }
    }
    sub->m_iccProfile = m_iccProfile;
}

QSharedPointer<ZvImage> ZvImage::getSubImage(QRect r)
{
    // An invalid QRect can report negative sizes, which would become huge as unsigned values, so
    // they are raised to 0 first.
    return getSubImage(r.left(), r.top(), unsigned(std::max(r.width(), 0)), unsigned(std::max(r.height(), 0)),
                       ZvColor(0, 0, 0, 0));
}

// Works on plain pixel blocks; without one the result has the right size but receives no pixels
// from here.
ZvImage ZvImage::rot180()
{
    ZvImage out(width(), height(), m_format, ZvColor(0, 0, 0, -1));
    if (hasPixels(this) && hasPixels(&out))
        rotateBlock(this, &out, 2);
    return out;
}

// Type 0 copies, 1 turns clockwise, 2 makes a half turn and 3 turns counter-clockwise. Other
// types, or an image without a plain block, yield a transparent image. The progress argument is
// not used.
QSharedPointer<ZvImage> ZvImage::rotate(int type, QSharedPointer<ZvProgress>)
{
    const bool odd = (type & 1) != 0;
    auto out = QSharedPointer<ZvImage>::create();
    out->init(odd ? height() : width(), odd ? width() : height(), m_format, ZvColor(0, 0, 0, 0));
    out->m_iccProfile = m_iccProfile;
    if (!hasPixels(this) || !hasPixels(out.data()))
        return out;
    if (type == 0)
        std::memcpy(out->data(0, 0, true), data(0, 0, false), size_t(rowBytes()) * m_height);
    else if (type >= 1 && type <= 3)
        rotateBlock(this, out.data(), type);
    return out;
}

void ZvImage::getHistogram(unsigned (&hist)[4][256])
{
    // hist is a reference to the array, so sizeof covers all 1024 counters. An image without plain
    // pixels therefore reports zeros.
    std::memset(hist, 0, sizeof hist);
    const int w = width(), h = height();
    if (!hasPixels(this))
        return;
    for (int y = 0; y < h; ++y) {
        const uchar *row = data(0, unsigned(y), false);
        switch (m_format) {
        case ZvImageFormat8:
            for (int x = 0; x < w; ++x, row += 4) {
                ++hist[0][row[0]];
                ++hist[1][row[1]];
                ++hist[2][row[2]];
                ++hist[3][row[3]];
            }
            break;
        case ZvImageFormat16: {
            const quint16 *q = reinterpret_cast<const quint16 *>(row);
            for (int x = 0; x < w; ++x, q += 4) {
                // The high byte selects the bin: 0x80ff is counted in bin 128.
                ++hist[0][q[0] >> 8];
                ++hist[1][q[1] >> 8];
                ++hist[2][q[2] >> 8];
                ++hist[3][q[3] >> 8];
            }
            break;
        }
        case ZvImageFormatFloat: {
            const float *f = reinterpret_cast<const float *>(row);
            for (int x = 0; x < w; ++x, f += 4) {
                // Float samples, alpha included, are counted under their 8-bit encoded value.
                ++hist[0][encode8(f[0])];
                ++hist[1][encode8(f[1])];
                ++hist[2][encode8(f[2])];
                ++hist[3][encode8(f[3])];
            }
            break;
        }
        }
    }
}

// Does no analysis; the estimate is the full image rectangle.
QRect ZvImage::getCropEstimate() { return QRect(0, 0, width(), height()); }

// True if the metadata describes a crop of a larger panorama and this image still has the shape of
// that crop.
bool ZvImage::isPartialEquirect() const
{
    if (!m_metadata)
        return false;
    const QSize full = m_metadata->fullPanoSize;
    const QSize cropped = m_metadata->croppedAreaSize;
    if (full.width() <= 0 || full.height() <= 0 || cropped.width() <= 0 || cropped.height() <= 0 || full == cropped)
        return false;
    if (cropped == QSize(width(), height()))
        return true;
    // Compares aspect ratios by cross multiplication, without rounding. A 4000 by 1000 crop
    // matches a 2000 by 500 image, as both products are 2000000; a crop height of 1001 would not
    // match.
    return quint32(cropped.height()) * quint32(width()) == quint32(cropped.width()) * quint32(height());
}

bool ZvImage::isFileModified() const
{
    if (m_fileName.isEmpty())
        return false;
    // The file counts as modified when its time is strictly later than the remembered one.
    return loadFileLastModified() < QFileInfo(m_fileName).fileTime(QFileDevice::FileModificationTime);
}

void ZvImage::copyMetaData(const ZvImage *other)
{
    if (!other)
        return;
    // Contents are copied between existing metadata objects; none is created here if either side
    // lacks one.
    if (other->m_metadata && m_metadata)
        m_metadata->copy(other->m_metadata.data());
    // Taking over the time means isFileModified then measures against the other image's state.
    m_fileLastModified = other->loadFileLastModified();
}

void ZvImage::copyMetaData(QSharedPointer<ZvImage> other) { copyMetaData(other.data()); }

void ZvImage::copyImageProfileData(const ZvImage *other)
{
    // A null source leaves the current profile in place.
    if (other)
        m_iccProfile = other->m_iccProfile;
}

void ZvImage::copyImageProfileData(QSharedPointer<ZvImage> other) { copyImageProfileData(other.data()); }
