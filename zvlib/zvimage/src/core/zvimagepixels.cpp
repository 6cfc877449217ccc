// Pixel access, channel conversions and QImage exchange of the in-memory image.
#include "core/zvimage.h"

#include <cmath>
#include <cstring>

namespace {

// Raw scale writes: value x 256 (or 65536), rounded, limited to the channel.
inline quint8 rawTo8(float v)
{
    // The counterpart of the division by 256 in pixel(). A value of 1.0 gives 256, one more than
    // fits, and is limited to 255.
    const float p = v * 256.0f;
    if (p > 255.0f)
        return 255;
    // The negated test also turns NaN into 0, which would otherwise reach the integer conversion.
    if (!(p > 0.0f))
        return 0;
    return quint8(std::floor(double(p) + 0.5));
}

inline quint16 rawTo16(float v)
{
    // Same scheme as rawTo8, with 1.0 giving 65536 and limited to 65535.
    const float p = v * 65536.0f;
    if (p > 65535.0f)
        return 65535;
    if (!(p > 0.0f))
        return 0;
    return quint16(std::floor(double(p) + 0.5));
}

inline float nonNegative(float v) { return v < 0.0f ? 0.0f : v; }

// Stores one pixel at the image's depth: colour through enc8/enc16, alpha on the raw
// scale; negative values count as 0. Float images keep the values as they are.
template <typename Enc8, typename Enc16>
inline void storePixel(uchar *p, ZvImageFormat format, float r, float g, float b, float a, Enc8 enc8, Enc16 enc16)
{
    r = nonNegative(r);
    g = nonNegative(g);
    b = nonNegative(b);
    a = nonNegative(a);
    switch (format) {
    case ZvImageFormat8:
        p[0] = enc8(r);
        p[1] = enc8(g);
        p[2] = enc8(b);
        p[3] = rawTo8(a);
        break;
    case ZvImageFormat16: {
        quint16 *q = reinterpret_cast<quint16 *>(p);
        q[0] = enc16(r);
        q[1] = enc16(g);
        q[2] = enc16(b);
        q[3] = rawTo16(a);
        break;
    }
    case ZvImageFormatFloat: {
        float *f = reinterpret_cast<float *>(p);
        // Neither encoder is applied here, so setPixel and setPixelGamma store the same floats.
        // Negatives were already cut to 0 above, but values over 1 survive.
        f[0] = r;
        f[1] = g;
        f[2] = b;
        f[3] = a;
        break;
    }
    }
}

// Defined for the two integer depths only, so the integer premultiply templates do not compile for
// float.
template <typename T> struct ChannelMax;
template <> struct ChannelMax<quint8>
{
    static constexpr quint32 value = 255;
};
template <> struct ChannelMax<quint16>
{
    static constexpr quint32 value = 65535;
};

// n counts pixels, and buf must have room for 4 * n values although only the first 3 * n are
// filled on entry.
template <typename T> void rgbToRgba(uchar *buf, int n, T maxValue)
{
    T *p = reinterpret_cast<T *>(buf);
    // Backwards, so the RGBA result can grow over the packed RGB input.
    for (int i = n - 1; i >= 0; --i) {
        // All three are read before anything is written, because near the start the two layouts
        // overlap: pixel 1 is read from values 3 to 5 and written to 4 to 7.
        const T r = p[3 * i], g = p[3 * i + 1], b = p[3 * i + 2];
        p[4 * i + 3] = maxValue;
        p[4 * i + 2] = b;
        p[4 * i + 1] = g;
        p[4 * i] = r;
    }
}

// Packs forwards, as output position 3 * i never passes input position 4 * i. The last n values of
// the buffer keep their old contents.
template <typename T> void rgbaToRgb(uchar *buf, int n)
{
    T *p = reinterpret_cast<T *>(buf);
    for (int i = 0; i < n; ++i) {
        const T r = p[4 * i], g = p[4 * i + 1], b = p[4 * i + 2];
        p[3 * i] = r;
        p[3 * i + 1] = g;
        p[3 * i + 2] = b;
    }
}

// Premultiplies; outChannels 4 keeps alpha, 3 drops it.
template <typename T> void premultiplyInt(const uchar *srcBuf, int n, uchar *dstBuf, int outChannels)
{
    const T *s = reinterpret_cast<const T *>(srcBuf);
    T *d = reinterpret_cast<T *>(dstBuf);
    constexpr quint32 max = ChannelMax<T>::value;
    int i = 0;
    while (i < n) {
        // Runs of opaque pixels, the usual case, need no arithmetic: a copy, or nothing in place.
        int end = i;
        while (end < n && s[4 * end + 3] == max)
            ++end;
        if (outChannels == 4) {
            // In place with four channels an opaque run is already right. Otherwise memcpy needs
            // source and destination not to overlap.
            if (d != s && end > i)
                std::memcpy(d + 4 * i, s + 4 * i, size_t(end - i) * 4 * sizeof(T));
        } else {
            // In place the output never overtakes the input.
            for (int k = i; k < end; ++k) {
                d[3 * k] = s[4 * k];
                d[3 * k + 1] = s[4 * k + 1];
                d[3 * k + 2] = s[4 * k + 2];
            }
        }
        i = end;
        if (i == n)
            break;
        // The run above ended at a pixel that is not opaque. The products fit 32 bits even at
        // 16-bit depth, and the division truncates: 200 at alpha 128 becomes 25600 / 255 = 100.
        const quint32 a = s[4 * i + 3];
        T *o = d + outChannels * i;
        o[0] = T(quint32(s[4 * i]) * a / max);
        o[1] = T(quint32(s[4 * i + 1]) * a / max);
        o[2] = T(quint32(s[4 * i + 2]) * a / max);
        if (outChannels == 4)
            o[3] = T(a);
        ++i;
    }
}

void premultiplyFloat(const uchar *srcBuf, int n, uchar *dstBuf, int outChannels)
{
    const float *s = reinterpret_cast<const float *>(srcBuf);
    float *d = reinterpret_cast<float *>(dstBuf);
    for (int i = 0; i < n; ++i) {
        const float a = s[4 * i + 3];
        // Read into locals first, since with three channels in place the output of pixel 1 covers
        // values 3 to 5 while its input is 4 to 7.
        float r = s[4 * i], g = s[4 * i + 1], b = s[4 * i + 2];
        if (a != 1.0f) {
            r *= a;
            g *= a;
            b *= a;
        }
        float *o = d + outChannels * i;
        o[0] = r;
        o[1] = g;
        o[2] = b;
        if (outChannels == 4)
            o[3] = a;
    }
}

template <typename T> void unpremultiplyInt(uchar *buf, int n)
{
    T *p = reinterpret_cast<T *>(buf);
    constexpr quint32 max = ChannelMax<T>::value;
    for (int i = 0; i < n; ++i, p += 4) {
        const quint32 a = p[3];
        if (a == max)
            continue;
        // Nothing can be recovered from alpha 0, and dividing by it is not possible, so the colour
        // becomes 0.
        if (a == 0) {
            p[0] = p[1] = p[2] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            // Truncates like the premultiplication, so a round trip can lose a step: 200 at alpha
            // 128 was stored as 100 and comes back as 25500 / 128 = 199.
            const quint32 v = quint32(p[c]) * max / a;
            p[c] = T(v > max ? max : v); // colour above alpha: saturate
        }
    }
}

} // namespace

uchar *ZvImage::scanLine(int y) { return data(0, unsigned(y), false); }

// Reading outside the image gives transparent black, so callers may sample past the edges.
ZvColor ZvImage::pixel(int x, int y)
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return ZvColor(0, 0, 0, 0);
    const uchar *p = data(unsigned(x), unsigned(y), false);
    switch (m_format) {
    // Divides by 256, not 255, to match rawTo8: a stored 255 reads as 0.99609375 and setPixel
    // writes it back as 255.
    case ZvImageFormat8: return ZvColor(p[0] / 256.0f, p[1] / 256.0f, p[2] / 256.0f, p[3] / 256.0f);
    case ZvImageFormat16: {
        const quint16 *q = reinterpret_cast<const quint16 *>(p);
        return ZvColor(q[0] / 65536.0f, q[1] / 65536.0f, q[2] / 65536.0f, q[3] / 65536.0f);
    }
    case ZvImageFormatFloat: {
        const float *f = reinterpret_cast<const float *>(p);
        return ZvColor(f[0], f[1], f[2], f[3]);
    }
    }
    return ZvColor(0, 0, 0, 0);
}

ZvColor ZvImage::pixelGamma(int x, int y)
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return ZvColor(0, 0, 0, 0);
    const uchar *p = data(unsigned(x), unsigned(y), false);
    // Indexed by the stored value itself, so the table has to fit the depth: indices run to 255
    // for 8-bit images and to 65535 for 16-bit ones. Alpha does not go through it, and float
    // pixels come back as pixel() gives them.
    const float *g = m_gammaTable;
    switch (m_format) {
    case ZvImageFormat8: return ZvColor(g[p[0]], g[p[1]], g[p[2]], p[3] / 256.0f);
    case ZvImageFormat16: {
        const quint16 *q = reinterpret_cast<const quint16 *>(p);
        return ZvColor(g[q[0]], g[q[1]], g[q[2]], q[3] / 65536.0f);
    }
    case ZvImageFormatFloat: {
        const float *f = reinterpret_cast<const float *>(p);
        return ZvColor(f[0], f[1], f[2], f[3]);
    }
    }
    return ZvColor(0, 0, 0, 0);
}

// Unlike pixel(), does no range check of its own, so x and y must lie inside the image.
QRgb ZvImage::pixelRgb(int x, int y)
{
    const uchar *p = data(unsigned(x), unsigned(y), false);
    switch (m_format) {
    case ZvImageFormat8: return qRgba(p[0], p[1], p[2], p[3]);
    case ZvImageFormat16: {
        const quint16 *q = reinterpret_cast<const quint16 *>(p);
        // Keeps the high byte of each channel, so 65535 gives 255 and 255 gives 0.
        return qRgba(q[0] >> 8, q[1] >> 8, q[2] >> 8, q[3] >> 8);
    }
    case ZvImageFormatFloat: {
        const float *f = reinterpret_cast<const float *>(p);
        int c[4];
        for (int i = 0; i < 4; ++i) {
            const float v = std::floor(f[i] * 256.0f);
            // Compared as floats before the conversion, so that huge values become 255 and NaN
            // becomes 0 without reaching int().
            c[i] = v >= 255.0f ? 255 : (v > 0.0f ? int(v) : 0);
        }
        return qRgba(c[0], c[1], c[2], c[3]);
    }
    }
    return 0;
}

// Takes colours on the raw scale and rounds them; x and y are not checked here.
void ZvImage::setPixel(int x, int y, float r, float g, float b, float a)
{
    storePixel(data(unsigned(x), unsigned(y), true), m_format, r, g, b, a, rawTo8, rawTo16);
}

// The qualified name binds the call to this class's setPixel, even if a subclass overrides it.
void ZvImage::setPixelPreLocked(int x, int y, ZvColor c) { ZvImage::setPixel(x, y, c.red, c.green, c.blue, c.alpha); }

void ZvImage::setPixelPreLocked(int x, int y, float r, float g, float b, float a)
{
    ZvImage::setPixel(x, y, r, g, b, a);
}

void ZvImage::setPixelGamma(int x, int y, float r, float g, float b, float a)
{
    setPixelGammaPreLocked(x, y, r, g, b, a);
}

// Colours go through encode8 or encode16 while alpha stays on the raw scale, the same split as in
// pixelGamma.
void ZvImage::setPixelGammaPreLocked(int x, int y, float r, float g, float b, float a)
{
    storePixel(data(unsigned(x), unsigned(y), true), m_format, r, g, b, a, encode8, encode16);
}

// Mixes in the share w of the new colour and keeps the pixel's alpha. Red 1.0 over 0.2 with w =
// 0.25 gives 0.25 + 0.15 = 0.4. Points outside the image are ignored; w itself is not limited.
void ZvImage::blendPixel(int x, int y, float r, float g, float b, float w)
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return;
    const ZvColor p = pixel(x, y);
    const float k = 1.0f - w;
    setPixel(x, y, r * w + p.red * k, g * w + p.green * k, b * w + p.blue * k, p.alpha);
}

void ZvImage::blendPixelPreLocked(int x, int y, float r, float g, float b, float w)
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return;
    // The qualified calls make this differ from blendPixel: they stay with this class's pixel and
    // setPixel, where blendPixel would follow an override.
    const ZvColor p = ZvImage::pixel(x, y);
    const float k = 1.0f - w;
    ZvImage::setPixel(x, y, r * w + p.red * k, g * w + p.green * k, b * w + p.blue * k, p.alpha);
}

void ZvImage::fill(ZvColor c)
{
    // Widened before multiplying, so that a large image does not overflow int.
    const size_t count = size_t(width()) * size_t(height());
    if (count == 0 || !m_imageData || !m_imageData->pixels)
        return;
    // fill truncates, where setPixel rounds.
    auto trunc8 = [](float v) {
        // 0.3 gives 76.8 and is stored as 76, where setPixel would store 77.
        const float f = std::floor(v * 256.0f);
        return quint8(f >= 255.0f ? 255 : (f > 0.0f ? int(f) : 0));
    };
    auto trunc16 = [](float v) {
        const float f = std::floor(v * 65536.0f);
        return quint16(f >= 65535.0f ? 65535 : (f > 0.0f ? int(f) : 0));
    };
    // Room for the largest pixel, four floats.
    uchar pattern[16];
    const size_t px = size_t(pixelBytes());
    switch (m_format) {
    case ZvImageFormat8:
        pattern[0] = trunc8(c.red);
        pattern[1] = trunc8(c.green);
        pattern[2] = trunc8(c.blue);
        pattern[3] = trunc8(c.alpha);
        break;
    case ZvImageFormat16: {
        const quint16 v[4] = { trunc16(c.red), trunc16(c.green), trunc16(c.blue), trunc16(c.alpha) };
        std::memcpy(pattern, v, sizeof v);
        break;
    }
    case ZvImageFormatFloat: {
        const float v[4] = { c.red, c.green, c.blue, c.alpha };
        std::memcpy(pattern, v, sizeof v);
        break;
    }
    }
    // From here on the image is treated as one block of count * px bytes, so its rows must follow
    // each other without gaps.
    uchar *base = data(0, 0, true);
    const size_t total = count * px;
    std::memcpy(base, pattern, px);
    // Doubling copies: a few large memcpy calls instead of one per pixel.
    size_t done = px;
    while (done < total) {
        // Never more than what is already filled, so source and destination do not overlap. Five
        // pixels take copies of 1, 2 and 1 after the first.
        const size_t chunk = qMin(done, total - done);
        std::memcpy(base + done, base, chunk);
        done += chunk;
    }
}

QImage ZvImage::toQImage()
{
    const int w = width(), h = height();
    QImage out(w, h, QImage::Format_ARGB32);
    // QImage comes back null for an empty size or when its memory cannot be had; callers get that
    // null image.
    if (out.isNull())
        return out;
    for (int y = 0; y < h; ++y) {
        QRgb *dst = reinterpret_cast<QRgb *>(out.scanLine(y));
        const uchar *src = data(0, unsigned(y), false);
        switch (m_format) {
        // ARGB32 holds alpha in the top byte, then red, green and blue, so the stored R, G, B, A
        // order is rearranged.
        case ZvImageFormat8:
            for (int x = 0; x < w; ++x, src += 4)
                dst[x] = (QRgb(src[3]) << 24) | (QRgb(src[0]) << 16) | (QRgb(src[1]) << 8) | QRgb(src[2]);
            break;
        case ZvImageFormat16: {
            const quint16 *q = reinterpret_cast<const quint16 *>(src);
            for (int x = 0; x < w; ++x, q += 4)
                dst[x] = (QRgb(q[3] >> 8) << 24) | (QRgb(q[0] >> 8) << 16) | (QRgb(q[1] >> 8) << 8) | QRgb(q[2] >> 8);
            break;
        }
        case ZvImageFormatFloat: {
            const float *f = reinterpret_cast<const float *>(src);
            for (int x = 0; x < w; ++x, f += 4)
                dst[x] = (QRgb(encode8(f[3])) << 24) | (QRgb(encode8(f[0])) << 16) | (QRgb(encode8(f[1])) << 8) |
                         QRgb(encode8(f[2]));
            break;
        }
        }
    }
    return out;
}

void ZvImage::fromQImage(QImage image, ZvImageFormat format)
{
    // ARGB32 has no alpha multiplied in and one fixed channel order, so the loops below need to
    // handle only this layout.
    if (image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    // An image that already has the right size and format is overwritten in place; otherwise init
    // sets it up anew, and its failure ends the call.
    if (w != width() || h != height() || format != m_format) {
        if (!init(w, h, format, ZvColor(0, 0, 0, 0)))
            return;
    }
    if (!m_imageData || !m_imageData->pixels)
        return;
    for (int y = 0; y < h; ++y) {
        const QRgb *src = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        uchar *dst = data(0, unsigned(y), true);
        switch (m_format) {
        case ZvImageFormat8:
            for (int x = 0; x < w; ++x, dst += 4) {
                const QRgb v = src[x];
                dst[0] = uchar(qRed(v));
                dst[1] = uchar(qGreen(v));
                dst[2] = uchar(qBlue(v));
                dst[3] = uchar(qAlpha(v));
            }
            break;
        case ZvImageFormat16: {
            quint16 *q = reinterpret_cast<quint16 *>(dst);
            for (int x = 0; x < w; ++x, q += 4) {
                const QRgb v = src[x];
                // Shifted, not stretched to the full range: 255 becomes 65280, which the >> 8 in
                // toQImage and pixelRgb turns back into exactly 255.
                q[0] = quint16(qRed(v) << 8);
                q[1] = quint16(qGreen(v) << 8);
                q[2] = quint16(qBlue(v) << 8);
                q[3] = quint16(qAlpha(v) << 8);
            }
            break;
        }
        case ZvImageFormatFloat: {
            float *f = reinterpret_cast<float *>(dst);
            for (int x = 0; x < w; ++x, f += 4) {
                const QRgb v = src[x];
                // Divided by 255 so that full intensity and full opacity are exactly 1.0, the
                // value the float conversions below test for.
                f[0] = float(qRed(v) / 255.0);
                f[1] = float(qGreen(v) / 255.0);
                f[2] = float(qBlue(v) / 255.0);
                f[3] = float(qAlpha(v) / 255.0);
            }
            break;
        }
        }
    }
}

// ---------------------------------------------------------------- conversions

void ZvImage::RGBtoRGBA(uchar *buf, int n)
{
    // These conversions work on a caller's buffer of n pixels, not on the image's own; only the
    // image's format is used, to choose the channel type.
    switch (m_format) {
    case ZvImageFormat8: rgbToRgba<quint8>(buf, n, 255); break;
    case ZvImageFormat16: rgbToRgba<quint16>(buf, n, 65535); break;
    case ZvImageFormatFloat: rgbToRgba<float>(buf, n, 1.0f); break;
    }
}

void ZvImage::RGBAtoRGB(uchar *buf, int n)
{
    switch (m_format) {
    case ZvImageFormat8: rgbaToRgb<quint8>(buf, n); break;
    case ZvImageFormat16: rgbaToRgb<quint16>(buf, n); break;
    case ZvImageFormatFloat: rgbaToRgb<float>(buf, n); break;
    }
}

void ZvImage::RGBAtoRGBAmul(uchar *src, int n, uchar *dst)
{
    // Without dst the result replaces the source.
    uchar *out = dst ? dst : src;
    switch (m_format) {
    case ZvImageFormat8: premultiplyInt<quint8>(src, n, out, 4); break;
    case ZvImageFormat16: premultiplyInt<quint16>(src, n, out, 4); break;
    case ZvImageFormatFloat: premultiplyFloat(src, n, out, 4); break;
    }
}

void ZvImage::RGBAtoRGBmul(uchar *src, int n, uchar *dst)
{
    // In place, the packed result takes the first three quarters of src and the rest keeps old
    // values.
    uchar *out = dst ? dst : src;
    switch (m_format) {
    case ZvImageFormat8: premultiplyInt<quint8>(src, n, out, 3); break;
    case ZvImageFormat16: premultiplyInt<quint16>(src, n, out, 3); break;
    case ZvImageFormatFloat: premultiplyFloat(src, n, out, 3); break;
    }
}

void ZvImage::RGBAmulToRGBA(uchar *buf, int n)
{
    switch (m_format) {
    case ZvImageFormat8: unpremultiplyInt<quint8>(buf, n); break;
    case ZvImageFormat16: unpremultiplyInt<quint16>(buf, n); break;
    case ZvImageFormatFloat: {
        float *p = reinterpret_cast<float *>(buf);
        for (int i = 0; i < n; ++i, p += 4) {
            const float a = p[3];
            // Opaque pixels need no division.
            if (a == 1.0f)
                continue;
            if (a == 0.0f) {
                p[0] = p[1] = p[2] = 0.0f;
                continue;
            }
            // No limit is applied here, unlike in the integer versions: a colour above its alpha
            // comes out greater than 1.
            p[0] /= a;
            p[1] /= a;
            p[2] /= a;
        }
        break;
    }
    }
}

// Inverts alpha only and leaves the colours alone, so opaque becomes transparent; applied twice at
// an integer depth it restores the buffer.
void ZvImage::RGBAinv(uchar *buf, int n)
{
    switch (m_format) {
    case ZvImageFormat8:
        for (int i = 0; i < n; ++i)
            buf[4 * i + 3] = uchar(255 - buf[4 * i + 3]);
        break;
    case ZvImageFormat16: {
        quint16 *p = reinterpret_cast<quint16 *>(buf);
        for (int i = 0; i < n; ++i)
            p[4 * i + 3] = quint16(65535 - p[4 * i + 3]);
        break;
    }
    case ZvImageFormatFloat: {
        float *p = reinterpret_cast<float *>(buf);
        for (int i = 0; i < n; ++i)
            p[4 * i + 3] = 1.0f - p[4 * i + 3];
        break;
    }
    }
}

void ZvImage::RGBASwapByte(uchar *buf, int n)
{
    // Uses the format's numeric value as the number of bytes per channel, so the enumerators must
    // keep matching the channel sizes. Single bytes have no order to swap.
    const int size = int(m_format);
    if (size == 1)
        return;
    const size_t values = size_t(n) * 4u;
    for (size_t i = 0; i < values; ++i) {
        uchar *v = buf + i * size_t(size);
        // Reverses the bytes of one channel value from the outside in: for four bytes it swaps 0
        // with 3, then 1 with 2.
        for (int a = 0, b = size - 1; a < b; ++a, --b)
            std::swap(v[a], v[b]);
    }
}
