/*
 * Turns, recolours, masks, enlarges, encodes and scales pictures held as QImage or ZvImage. The
 * in-place pixel functions first bring the image to 32-bit words and then walk it row by row; the
 * two exposure masks go through mapPixelsInto, which may spread the rows over the image pool. The
 * encoders write into a memory buffer and hand back its bytes, or nothing on failure. Both pixmap
 * functions end in scaledForScreen, which multiplies a logical size by the pixel ratio. The
 * Macintosh palette is built once and kept between calls.
 */
#include "imagehelpers/zvimagehelpers.h"

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "core/zvimage.h"
#include "core/zvimagethreadpool.h"
#include "formats/jpeg/zvimagereaderwriterjpeg.h"
#include "formats/png/zvimagereaderwriterpng.h"

namespace {

const QRgb opaque = 0xFF000000u;

bool is32bit(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

// The pixel functions read 0xAARRGGBB words: other layouts are converted first
// instead of being read past their rows.
void make32bit(QImage &image)
{
    if (!image.isNull() && !is32bit(image.format()))
        image = image.convertToFormat(QImage::Format_ARGB32);
}

// The copy shares its pixels with the argument until one of them is written, so an image that is
// 32-bit already costs no pixel copy and the caller's image keeps its format.
QImage as32bit(const QImage &image)
{
    QImage copy = image;
    make32bit(copy);
    return copy;
}

// An RGB32 image comes back as it is, with whatever its top bytes hold; that is why the callers
// still OR in opaque.
QImage asOpaque(const QImage &image)
{
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

const QRgb *constRow(const QImage &image, int y) { return reinterpret_cast<const QRgb *>(image.constScanLine(y)); }

// scanLine detaches shared pixels first, so writing through this pointer leaves other QImage
// copies alone. constRow reads without that copy.
QRgb *row(QImage &image, int y) { return reinterpret_cast<QRgb *>(image.scanLine(y)); }

// Applies f to every pixel in place.
template <typename F> void forEachPixel(QImage &image, F f)
{
    make32bit(image);
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        QRgb *p = row(image, y);
        for (int x = 0; x < w; ++x)
            p[x] = f(p[x]);
    }
}

// f of every source pixel into an RGB32 image of the same size. The target's memory is reused
// when it already fits and nothing shares it: fresh memory for a 24 MP picture costs more in page
// faults than the pass itself. Large pictures are split into row bands on the image pool.
template <typename F> void mapPixelsInto(const QImage &source, QImage &out, F f)
{
    // src holds a share of the source's pixels. If source and out are the same 32-bit image, out
    // therefore counts as shared and gets new memory below, and the pass never writes over its own
    // input.
    const QImage src = as32bit(source);
    if (out.size() != src.size() || out.format() != QImage::Format_RGB32 || !out.isDetached())
        out = QImage(src.size(), QImage::Format_RGB32);
    if (out.isNull() || src.isNull())
        return;
    const int w = src.width();
    const int h = src.height();
    // Both pointers are fetched before any band runs: bits() may detach the image, which must not
    // happen on several threads at once.
    const uchar *srcBits = src.constBits();
    uchar *outBits = out.bits();
    // Strides are kept as qsizetype so that y * stride is not computed in int, where a very large
    // picture could overflow.
    const qsizetype srcStride = src.bytesPerLine();
    const qsizetype outStride = out.bytesPerLine();
    // A band writes just its own rows of the target, so bands need no lock between them.
    auto rows = [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const auto *s = reinterpret_cast<const QRgb *>(srcBits + y * srcStride);
            auto *d = reinterpret_cast<QRgb *>(outBits + y * outStride);
            for (int x = 0; x < w; ++x)
                d[x] = f(s[x]);
        }
    };
    // Below 1,048,576 pixels the calling thread does the work alone: 1000 x 1000 stays here, 1200
    // x 1000 goes to the pool.
    if (qint64(w) * h < (1 << 20))
        rows(0, h);
    else
        zvImageForBlocks(h, 64, rows);
}

// About 8.5 times n in integers. It spreads the distances 0..15 over 0..127: n = 15 gives 120 + 7
// = 127.
inline int warnLevel(int n) { return 8 * n + n / 2; }

// Expects 0..15 for each channel. Red starts at 128 and reaches 255 at most, so no channel leaves
// its byte, and red is never below half.
inline QRgb warnColour(int r, int g, int b) { return qRgb(128 + warnLevel(r), warnLevel(g), warnLevel(b)); }

QVector<QRgb> macSystemPalette()
{
    // Initialising a local static is thread-safe in C++, so workers may ask for the palette at the
    // same time.
    static const QVector<QRgb> palette = [] {
        QVector<QRgb> p;
        p.reserve(256);
        // Six levels per channel give 216 colours. Without black 215 remain; four ramps of ten and
        // the final black bring the table to exactly 256. The order matters, since a pixel stores
        // the position of its colour.
        const int cube[6] = { 255, 204, 153, 102, 51, 0 };
        for (int r : cube)
            for (int g : cube)
                for (int b : cube)
                    p.append(qRgb(r, g, b));
        p.removeLast(); // black comes last of all
        // Multiples of 17 that the cube lacks: 255, 204, 153, 102, 51 and 0 are left out, so no
        // entry occurs twice.
        const int ramp[10] = { 238, 221, 187, 170, 136, 119, 85, 68, 34, 17 };
        for (int v : ramp)
            p.append(qRgb(v, 0, 0));
        for (int v : ramp)
            p.append(qRgb(0, v, 0));
        for (int v : ramp)
            p.append(qRgb(0, 0, v));
        for (int v : ramp)
            p.append(qRgb(v, v, v));
        p.append(qRgb(0, 0, 0));
        return p;
    }();
    return palette;
}

QByteArray writeToMemory(ZvImageReaderWriter &writer)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Saves without a progress object. After a failure the bytes written so far are dropped, so a
    // caller never gets half a file.
    if (!writer.save(&buffer, QSharedPointer<ZvProgress>()))
        return QByteArray();
    return buffer.data();
}

QByteArray qtPng(const QImage &image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return QByteArray();
    return buffer.data();
}

// setPixel has no bounds check of its own: a caller's offset or a small
// destination must not write outside the image. 64-bit so that no offset overflows.
void fillClipped(ZvImage *image, qint64 x, qint64 y, qint64 w, qint64 h, const ZvColor &c)
{
    // Cuts the rectangle to the image: x = -3 with w = 5 leaves columns 0 and 1. If nothing is
    // left, the end is not above the start and the loops do not run.
    const qint64 x0 = std::max<qint64>(x, 0), y0 = std::max<qint64>(y, 0);
    const qint64 x1 = std::min<qint64>(x + w, image->width()), y1 = std::min<qint64>(y + h, image->height());
    for (qint64 py = y0; py < y1; ++py)
        for (qint64 px = x0; px < x1; ++px)
            image->setPixel(int(px), int(py), c.red, c.green, c.blue, c.alpha);
}

// The grown size must not overflow int.
bool sizeFits(int w, int h, int border) { return qint64(std::max(w, h)) + 2 * qint64(border) <= qint64(INT_MAX); }

QPixmap scaledForScreen(const QPaintDevice *widget, QPixmap pixmap, QSize size, bool keepAspect)
{
    // The ratio stays 1 when there is neither a widget nor a GUI application, as in a console
    // program.
    qreal ratio = 1;
    if (widget)
        ratio = widget->devicePixelRatioF();
    else if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        ratio = qGuiApp->devicePixelRatio();
    // Device pixels: a logical 16 x 16 at ratio 1.5 is scaled to 24 x 24, and the ratio set on the
    // pixmap makes it draw at 16 x 16 again.
    const QSize target(int(size.width() * ratio), int(size.height() * ratio));
    // A null pixmap or an empty target skips the scaling; the pixmap then keeps its own pixels and
    // just receives the ratio.
    if (!pixmap.isNull() && !target.isEmpty()) {
        pixmap =
            pixmap.scaled(target, keepAspect ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace

void convertToGrayscale(QImage &image)
{
    forEachPixel(image, [](QRgb p) {
        // The weights add up to 255, so the result always fits a byte: white gives 255 * 255 >> 8
        // = 254. The alpha of the pixel is discarded.
        const uint g = (80u * uint(qRed(p)) + 160u * uint(qGreen(p)) + 15u * uint(qBlue(p))) >> 8;
        return opaque | (g << 16) | (g << 8) | g;
    });
}

void convertToSepia(QImage &image)
{
    forEachPixel(image, [](QRgb p) {
        // d is the grey before its shift by 8, so d >> 10 is a quarter of the grey. White gives d
        // = 65025 and the colour (254, 177, 63).
        const uint d = 80u * uint(qRed(p)) + 160u * uint(qGreen(p)) + 15u * uint(qBlue(p));
        const uint g = d >> 8;
        return opaque | (g << 16) | ((7u * g / 10u) << 8) | (d >> 10);
    });
}

QImage convertToMac(const QImage &image)
{
    if (image.isNull())
        return QImage();
    return image.convertToFormat(QImage::Format_Indexed8, macSystemPalette());
}

QImage convertToMac(ZvImage &image) { return convertToMac(image.toQImage()); }

QImage imageRot90(const QImage &image)
{
    const QImage src = asOpaque(image);
    const int w = src.width(), h = src.height();
    // Width and height change places. An empty source makes a null image, which is returned before
    // any row is touched.
    QImage out(h, w, QImage::Format_ARGB32);
    if (out.isNull())
        return out;
    // Output row y is source column w - 1 - y read downwards: in a 3 x 2 image the top right pixel
    // (2, 0) lands at (0, 0).
    for (int y = 0; y < w; ++y) {
        QRgb *d = row(out, y);
        for (int x = 0; x < h; ++x)
            d[x] = constRow(src, x)[w - 1 - y] | opaque;
    }
    return out;
}

QImage imageRot180(const QImage &image)
{
    const QImage src = asOpaque(image);
    const int w = src.width(), h = src.height();
    QImage out(w, h, QImage::Format_ARGB32);
    if (out.isNull())
        return out;
    // Rows are taken from the bottom and each is read backwards, so the bottom right pixel lands
    // at (0, 0).
    for (int y = 0; y < h; ++y) {
        const QRgb *s = constRow(src, h - 1 - y);
        QRgb *d = row(out, y);
        for (int x = 0; x < w; ++x)
            d[x] = s[w - 1 - x] | opaque;
    }
    return out;
}

QImage imageRot270(const QImage &image)
{
    const QImage src = asOpaque(image);
    const int w = src.width(), h = src.height();
    QImage out(h, w, QImage::Format_ARGB32);
    if (out.isNull())
        return out;
    // Output row y is source column y read upwards: in a 3 x 2 image the bottom left pixel (0, 1)
    // lands at (0, 0), a clockwise quarter turn.
    for (int y = 0; y < w; ++y) {
        QRgb *d = row(out, y);
        for (int x = 0; x < h; ++x)
            d[x] = constRow(src, h - 1 - x)[y] | opaque;
    }
    return out;
}

void insertImage(QImage &destination, int x, int y, const QImage &image)
{
    if (destination.isNull() || image.isNull())
        return;
    // Must come before row is used, which takes four bytes per pixel for granted. The caller's
    // destination can change its format here, even if the image then falls outside it.
    make32bit(destination);
    const QImage src = asOpaque(image);
    const QRect area = QRect(x, y, src.width(), src.height()) & destination.rect();
    if (area.isEmpty())
        return;
    // Source columns cut off on the left: at x = -10 the area starts at 0 and copying starts at
    // source column 10. dy - y does the same for rows.
    const int sx = area.x() - x;
    for (int dy = area.top(); dy <= area.bottom(); ++dy) {
        const QRgb *s = constRow(src, dy - y) + sx;
        QRgb *d = row(destination, dy) + area.x();
        for (int i = 0; i < area.width(); ++i)
            d[i] = s[i] | opaque;
    }
}

void fillRectangle(QImage &image, int x, int y, int width, int height, QRgb colour)
{
    if (width < 1 || height < 1 || image.isNull())
        return;
    make32bit(image);
    // A rectangle wholly outside gives an empty QRect whose bottom lies above its top, so the loop
    // does not run.
    const QRect area = QRect(x, y, width, height) & image.rect();
    for (int dy = area.top(); dy <= area.bottom(); ++dy) {
        QRgb *d = row(image, dy) + area.x();
        std::fill(d, d + area.width(), colour);
    }
}

QImage getHolodeck(int type)
{
    QColor base;
    switch (type) {
    case 0: base = QColor("#712F2F"); break;
    case 1: base = QColor("#245C24"); break;
    case 2: base = QColor("#484478"); break;
    case 3: base = QColor(Qt::darkCyan); break;
    case 4: base = QColor(Qt::darkYellow); break;
    case 5: base = QColor("#4C4C4C"); break;
    default: base = QColor(Qt::black); break;
    }
    // Black and greys have no hue: getHslF reports -1 for it, a value fromHslF accepts.
    float h = 0, s = 0, l = 0, a = 0;
    base.getHslF(&h, &s, &l, &a);

    QImage image(1024, 1024, QImage::Format_RGB32);
    image.fill(QColor::fromHslF(h, s * 0.5f, l * 0.3f, a));
    const QColor dark = QColor::fromHslF(h, s, l * 0.6f, a);
    const QColor light = QColor::fromHslF(h, s, l, a);
    QPainter painter(&image);
    // Without smoothing each line stays one pixel wide in its exact colour.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i <= 18; ++i) {
        // The angle runs from -45 to 45 degrees, so t runs from -1 to 1 and p from 0 to 1023, with
        // i = 9 at 512. The tangent widens the gaps outwards: 44 pixels from i = 9 to 10, but 82
        // from 17 to 18.
        const double t = std::tan((2.0 * i / 18.0 - 1.0) * M_PI / 4.0);
        const int p = int(std::floor((t + 1.0) * 511.5 + 0.5));
        painter.setPen(QPen(i % 2 == 0 ? dark : light, 1));
        painter.drawLine(0, p, 1024, p);
        painter.drawLine(p, 0, p, 1024);
    }
    return image;
}

QImage imageGrowBorder(const QImage &image, int border)
{
    if (image.isNull())
        return QImage();
    const QImage src = as32bit(image);
    // A negative border counts as 0, which gives an image of unchanged size.
    const int b = std::max(border, 0);
    const int w = src.width(), h = src.height();
    if (!sizeFits(w, h, b))
        return QImage();
    QImage out(w + 2 * b, h + 2 * b, src.format());
    if (out.isNull())
        return out;
    insertImage(out, b, b, src);
    // Left and right strips repeat the first and last pixel of the row. With w = 100 and b = 10
    // they fill columns 0..9 and 110..119, around the picture in 10..109.
    for (int y = 0; y < h; ++y) {
        const QRgb *s = constRow(src, y);
        QRgb *d = row(out, b + y);
        std::fill(d, d + b, s[0]);
        std::fill(d + b + w, d + 2 * b + w, s[w - 1]);
    }
    const QRgb *top = constRow(src, 0);
    const QRgb *bottom = constRow(src, h - 1);
    // Strips above and below repeat the first and last row; the four b x b corners take the
    // nearest corner pixel.
    for (int i = 0; i < b; ++i) {
        QRgb *above = row(out, i);
        QRgb *below = row(out, b + h + i);
        std::memcpy(above + b, top, size_t(w) * sizeof(QRgb));
        std::memcpy(below + b, bottom, size_t(w) * sizeof(QRgb));
        std::fill(above, above + b, top[0]);
        std::fill(above + b + w, above + 2 * b + w, top[w - 1]);
        std::fill(below, below + b, bottom[0]);
        std::fill(below + b + w, below + 2 * b + w, bottom[w - 1]);
    }
    return out;
}

QSharedPointer<ZvImage> imageGrowBorder(QSharedPointer<ZvImage> source, QSharedPointer<ZvImage> destination, int border,
                                        QPoint offset)
{
    // Without a source, or when the grown size does not fit, the destination comes back untouched,
    // and null if it was null.
    if (!source)
        return destination;
    const int b = std::max(border, 0);
    const int w = source->width(), h = source->height();
    if (!sizeFits(w, h, b))
        return destination;
    // A new destination has exactly the grown size and starts out transparent. The offset still
    // applies to it, so any offset but (0, 0) pushes part of the result out of the image.
    if (!destination) {
        destination = QSharedPointer<ZvImage>::create(w + 2 * b, h + 2 * b, source->format(), ZvColor(0, 0, 0, 0));
    }
    // Pixels are read at 0 and at w - 1 below, so an empty source must stop here.
    if (w < 1 || h < 1)
        return destination;
    const qint64 ox = offset.x(), oy = offset.y();
    ZvImage *dst = destination.data();
    // The sum is made in 64 bits and checked before it is narrowed to int for insertImage.
    if (ox + b < INT_MIN || ox + b > INT_MAX || oy + b < INT_MIN || oy + b > INT_MAX)
        return destination;
    dst->insertImage(int(ox + b), int(oy + b), source, false, false);
    // The side strips, the strips above and below and the corners meet without overlapping, so
    // their order does not matter. With border 0 each of them is empty.
    for (int y = 0; y < h; ++y) {
        fillClipped(dst, ox, oy + b + y, b, 1, source->pixel(0, y));
        fillClipped(dst, ox + b + w, oy + b + y, b, 1, source->pixel(w - 1, y));
    }
    for (int x = 0; x < w; ++x) {
        fillClipped(dst, ox + b + x, oy, 1, b, source->pixel(x, 0));
        fillClipped(dst, ox + b + x, oy + b + h, 1, b, source->pixel(x, h - 1));
    }
    fillClipped(dst, ox, oy, b, b, source->pixel(0, 0));
    fillClipped(dst, ox + b + w, oy, b, b, source->pixel(w - 1, 0));
    fillClipped(dst, ox, oy + b + h, b, b, source->pixel(0, h - 1));
    fillClipped(dst, ox + b + w, oy + b + h, b, b, source->pixel(w - 1, h - 1));
    return destination;
}

QByteArray imageToBase64(const QImage &image) { return qtPng(image).toBase64(); }

// Gives a null image when the decoded bytes are no picture Qt can read.
QImage imageFromBase64(const QByteArray &base64) { return QImage::fromData(QByteArray::fromBase64(base64)); }

QByteArray getImageJpeg(const QImage &image, int quality)
{
    if (image.width() == 0)
        return QByteArray();
    // The writer gets a plain pointer to this image, so it has to live until writeToMemory has
    // returned.
    ZvImage converted(image);
    ZvImageReaderWriterJpeg writer(&converted, quality, true);
    return writeToMemory(writer);
}

QByteArray getImageJpeg(QSharedPointer<ZvImage> image, int quality)
{
    if (!image || image->width() == 0)
        return QByteArray();
    ZvImageReaderWriterJpeg writer(image.data(), quality, true);
    return writeToMemory(writer);
}

QByteArray getImagePNG(const QImage &image)
{
    if (image.width() == 0)
        return QByteArray();
    return getImagePNG(QSharedPointer<ZvImage>::create(image));
}

QByteArray getImagePNG(QSharedPointer<ZvImage> image)
{
    if (!image || image->width() == 0)
        return QByteArray();
    ZvImageReaderWriterPng writer(image.data());
    return writeToMemory(writer);
}

QByteArray getImageQtPNG(const QImage &image)
{
    if (image.width() == 0)
        return QByteArray();
    // Uses Qt's own PNG encoder, where getImagePNG goes through ZvImageReaderWriterPng.
    return qtPng(image);
}

namespace {

QRgb highKeyPixel(QRgb p)
{
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    // One channel below 240 is enough for black. Pure white stays white; (250, 240, 255) lies 10,
    // 0 and 15 above the threshold and becomes (213, 0, 127).
    if (r < 240 || g < 240 || b < 240)
        return qRgb(0, 0, 0);
    if (r == 255 && g == 255 && b == 255)
        return p | opaque;
    return warnColour(r - 240, g - 240, b - 240);
}

QRgb lowKeyPixel(QRgb p)
{
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    // The mirror case: one channel of 16 or more gives white and pure black stays black. (5, 0,
    // 15) becomes (170, 0, 127).
    if (r >= 16 || g >= 16 || b >= 16)
        return qRgb(255, 255, 255);
    if (r == 0 && g == 0 && b == 0)
        return p | opaque;
    return warnColour(r, g, b);
}

} // namespace

// Lambdas rather than function pointers, so that the pass inlines and vectorises the pixel rule.
void highKeyMask(const QImage &image, QImage &into)
{
    mapPixelsInto(image, into, [](QRgb p) { return highKeyPixel(p); });
}

void lowKeyMask(const QImage &image, QImage &into)
{
    mapPixelsInto(image, into, [](QRgb p) { return lowKeyPixel(p); });
}

QImage highKeyMask(const QImage &image)
{
    // Starts null, so mapPixelsInto allocates; callers that refresh a mask often can keep their
    // own image and use the other overload.
    QImage out;
    highKeyMask(image, out);
    return out;
}

QImage lowKeyMask(const QImage &image)
{
    QImage out;
    lowKeyMask(image, out);
    return out;
}

void fadeImage(QImage &image, float factor)
{
    if (image.isNull())
        return;
    // Outside 0..1 the byte would wrap.
    factor = factor > 0.0f ? std::min(factor, 1.0f) : 0.0f;
    // Only alpha is scaled below, so the colours must not be premultiplied; RGB32 is converted
    // too, since it has no alpha to fade.
    if (image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        QRgb *p = row(image, y);
        // The product is cut, not rounded: alpha 255 at factor 0.5 gives 127. The colour bits stay
        // as they are.
        for (int x = 0; x < w; ++x)
            p[x] = (p[x] & 0x00FFFFFFu) | (QRgb(int(float(qAlpha(p[x])) * factor)) << 24);
    }
}

void lighterImage(QImage &image, int factor)
{
    if (image.isNull())
        return;
    // QColor::fromRgba expects colours that are not premultiplied, so that format is converted as
    // well.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    // Icons repeat colours: remember the last one.
    QRgb last = 0, lastResult = QColor::fromRgba(0).lighter(factor).rgba();
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        QRgb *p = row(image, y);
        for (int x = 0; x < w; ++x) {
            // The remembered pair starts with the word 0 and its true result, so an image that
            // begins with 0 needs no special case. Factor 100 leaves a colour as it is, 150 makes
            // it 50 percent brighter.
            if (p[x] != last) {
                last = p[x];
                lastResult = QColor::fromRgba(last).lighter(factor).rgba();
            }
            p[x] = lastResult;
        }
    }
}

QPixmap zvHiDPIPixmap(const QPaintDevice *widget, const QString &path, QSize size, bool keepAspect)
{
    // A path that cannot be loaded gives a null pixmap, which passes through unscaled.
    return scaledForScreen(widget, QPixmap(path), size, keepAspect);
}

QPixmap zvHiDPIPixmap(const QPaintDevice *widget, const QImage &image, QSize size, bool keepAspect)
{
    return scaledForScreen(widget, QPixmap::fromImage(image), size, keepAspect);
}
