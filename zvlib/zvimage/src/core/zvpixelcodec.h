#pragma once

#include "core/zvimage.h"

#include <algorithm>

// Whole-row conversions between stored pixels and RGBA floats for the
// resamplers and filters. The gamma encoders give exactly the values of
// ZvImage::encode8/encode16 (and so of setPixelGammaPreLocked) without a
// power function per channel.
class ZvPixelCodec
{
public:
    enum AlphaScale {
        AlphaRaw,      // a / 256, a / 65536: the raw scale of pixel() and pixelGamma()
        AlphaWeighted, // a / 255, a / 65535, colours multiplied by it: the filtered reads
        AlphaStored    // the stored integer as a float
    };

    // Red, green and blue through the gamma table (float images as stored).
    // Pixel i goes to dst + i * stride.
    static void decodeLinear(const uchar *src, ZvImageFormat format, int n, float *dst, AlphaScale alpha,
                             int stride = 4);
    // Raw scale for all four channels (v / 256, v / 65536, floats as stored).
    static void decodeRaw(const uchar *src, ZvImageFormat format, int n, float *dst);

    // As setPixelGammaPreLocked: negatives become 0, colours gamma-encoded, alpha on the raw scale.
    static void encodeGamma(const float *src, int n, uchar *dst, ZvImageFormat format);
    // As setPixel: every channel on the raw scale.
    static void encodeRaw(const float *src, int n, uchar *dst, ZvImageFormat format);

    static quint8 encode8(float v);
    static quint16 encode16(float v);
    static quint8 alphaTo8(float a);
    static quint16 alphaTo16(float a);

    // Calls f(x, count, pointer) for the pieces of row y from x0 on that do not
    // cross a 512-pixel tile boundary.
    template <typename F> static void forRowPieces(ZvImage *image, int y, int x0, int n, bool forWrite, F f)
    {
        int x = x0;
        while (n > 0) {
            const int len = std::min(n, 512 - (x & 511));
            f(x, len, image->data(unsigned(x), unsigned(y), forWrite));
            x += len;
            n -= len;
        }
    }
};
