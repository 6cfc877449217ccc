#include "core/zvpixelcodec.h"

#include "core/zvimagegamma.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

quint32 floatBits(float v)
{
    quint32 b;
    std::memcpy(&b, &v, 4);
    return b;
}

float bitsFloat(quint32 b)
{
    float v;
    std::memcpy(&v, &b, 4);
    return v;
}

// Exact inverse of a monotonic float -> integer encoder, by thresholds:
// thresholds[k] is the smallest non-negative float that encodes to k or more.
// A coarse table indexed by the float's exponent and top mantissa bits gives
// the code at the start of each bucket; a short search finishes the job.
class ThresholdEncoder
{
public:
    template <typename Encode>
    ThresholdEncoder(int maxCode, int mantissaBits, Encode encode)
        : m_max(maxCode)
        , m_shift(23 - mantissaBits)
    {
        m_thresholds.resize(size_t(maxCode) + 2);
        m_thresholds[0] = 0.0f;
        const quint32 top = floatBits(2.0f);
        for (int k = 1; k <= maxCode; ++k) {
            quint32 lo = floatBits(m_thresholds[size_t(k - 1)]);
            quint32 hi = top;
            while (lo < hi) {
                const quint32 mid = lo + (hi - lo) / 2;
                if (int(encode(bitsFloat(mid))) >= k)
                    hi = mid;
                else
                    lo = mid + 1;
            }
            m_thresholds[size_t(k)] = bitsFloat(lo);
        }
        m_thresholds[size_t(maxCode) + 1] = std::numeric_limits<float>::infinity();

        // Buckets cover [2^-1 * threshold(1), threshold(max)).
        m_firstBucket = floatBits(m_thresholds[1] * 0.5f) >> m_shift;
        const quint32 lastBucket = floatBits(m_thresholds[size_t(maxCode)]) >> m_shift;
        m_bucketStart.resize(size_t(lastBucket - m_firstBucket) + 2);
        int code = 0;
        for (quint32 b = m_firstBucket; b <= lastBucket + 1; ++b) {
            const float start = bitsFloat(b << m_shift);
            while (code < maxCode && m_thresholds[size_t(code) + 1] <= start)
                ++code;
            m_bucketStart[b - m_firstBucket] = quint16(code);
        }
    }

    int encode(float v) const
    {
        if (!(v >= m_thresholds[1])) // also NaN and negatives
            return 0;
        if (v >= m_thresholds[size_t(m_max)])
            return m_max;
        const quint32 b = (floatBits(v) >> m_shift) - m_firstBucket;
        int lo = m_bucketStart[b];     // thresholds[lo] <= v
        int hi = m_bucketStart[b + 1]; // thresholds[hi + 1] > v
        if (hi - lo <= 1)              // the common case with fine buckets: no branch on v
            return lo + int(m_thresholds[size_t(lo) + 1] <= v);
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (m_thresholds[size_t(mid)] <= v)
                lo = mid;
            else
                hi = mid - 1;
        }
        return lo;
    }

private:
    int m_max;
    int m_shift;
    quint32 m_firstBucket = 0;
    std::vector<float> m_thresholds;
    std::vector<quint16> m_bucketStart;
};

const ThresholdEncoder &encoder8()
{
    static const ThresholdEncoder e(255, 8, [](float v) { return ZvImage::encode8(v); });
    return e;
}

const ThresholdEncoder &encoder16()
{
    static const ThresholdEncoder e(65535, 10, [](float v) { return ZvImage::encode16(v); });
    return e;
}

// The casts truncate, which is floor for the positive values that reach them.
inline quint8 rawAlpha8(float a)
{
    const float p = a * 256.0f;
    if (p > 255.0f)
        return 255;
    if (!(p > 0.0f))
        return 0;
    return quint8(double(p) + 0.5);
}

inline quint16 rawAlpha16(float a)
{
    const float p = a * 65536.0f;
    if (p > 65535.0f)
        return 65535;
    if (!(p > 0.0f))
        return 0;
    return quint16(double(p) + 0.5);
}

template <typename T> void decodeLinearT(const T *s, const float *table, int n, float *d, float alphaMul)
{
    for (int i = 0; i < n; ++i, s += 4, d += 4) {
        d[0] = table[s[0]];
        d[1] = table[s[1]];
        d[2] = table[s[2]];
        d[3] = float(s[3]) * alphaMul;
    }
}

// Colours multiplied by alpha = a / max (a table for 8 bits, the same
// quotients). Opaque pixels skip the product, which is exact at 1.
template <typename T>
void decodeWeightedT(const T *s, const float *table, int n, float *d, const float *alphaTable, float alphaMax)
{
    const unsigned opaque = unsigned(alphaMax);
    for (int i = 0; i < n; ++i, s += 4, d += 4) {
        const unsigned sa = s[3];
        if (sa == opaque) {
            d[0] = table[s[0]];
            d[1] = table[s[1]];
            d[2] = table[s[2]];
            d[3] = 1.0f;
        } else {
            const float a = alphaTable ? alphaTable[sa] : float(sa) / alphaMax;
            d[0] = table[s[0]] * a;
            d[1] = table[s[1]] * a;
            d[2] = table[s[2]] * a;
            d[3] = a;
        }
    }
}

const float *alphaTable8()
{
    static const std::vector<float> table = [] {
        std::vector<float> t(256);
        for (int i = 0; i < 256; ++i)
            t[size_t(i)] = float(i) / 255.0f;
        return t;
    }();
    return table.data();
}

} // namespace

quint8 ZvPixelCodec::encode8(float v) { return quint8(encoder8().encode(v)); }

quint16 ZvPixelCodec::encode16(float v) { return quint16(encoder16().encode(v)); }

quint8 ZvPixelCodec::alphaTo8(float a) { return rawAlpha8(a); }

quint16 ZvPixelCodec::alphaTo16(float a) { return rawAlpha16(a); }

void ZvPixelCodec::decodeLinear(const uchar *src, ZvImageFormat format, int n, float *dst, AlphaScale alpha)
{
    switch (format) {
    case ZvImageFormat8: {
        const float *table = ZvImageGamma::decodeTable(format);
        if (alpha == AlphaWeighted)
            decodeWeightedT(src, table, n, dst, alphaTable8(), 255.0f);
        else
            decodeLinearT(src, table, n, dst, alpha == AlphaRaw ? 1.0f / 256.0f : 1.0f);
        break;
    }
    case ZvImageFormat16: {
        const float *table = ZvImageGamma::decodeTable(format);
        const quint16 *s = reinterpret_cast<const quint16 *>(src);
        if (alpha == AlphaWeighted)
            decodeWeightedT(s, table, n, dst, nullptr, 65535.0f);
        else
            decodeLinearT(s, table, n, dst, alpha == AlphaRaw ? 1.0f / 65536.0f : 1.0f);
        break;
    }
    case ZvImageFormatFloat:
        std::memcpy(dst, src, size_t(n) * 16u);
        if (alpha == AlphaWeighted) {
            for (int i = 0; i < n; ++i, dst += 4) {
                dst[0] *= dst[3];
                dst[1] *= dst[3];
                dst[2] *= dst[3];
            }
        }
        break;
    }
}

void ZvPixelCodec::decodeRaw(const uchar *src, ZvImageFormat format, int n, float *dst)
{
    switch (format) {
    case ZvImageFormat8:
        for (int i = 0; i < 4 * n; ++i)
            dst[i] = float(src[i]) * (1.0f / 256.0f);
        break;
    case ZvImageFormat16: {
        const quint16 *s = reinterpret_cast<const quint16 *>(src);
        for (int i = 0; i < 4 * n; ++i)
            dst[i] = float(s[i]) * (1.0f / 65536.0f);
        break;
    }
    case ZvImageFormatFloat: std::memcpy(dst, src, size_t(n) * 16u); break;
    }
}

void ZvPixelCodec::encodeGamma(const float *src, int n, uchar *dst, ZvImageFormat format)
{
    switch (format) {
    case ZvImageFormat8: {
        const ThresholdEncoder &e = encoder8();
        for (int i = 0; i < n; ++i, src += 4, dst += 4) {
            dst[0] = quint8(e.encode(src[0]));
            dst[1] = quint8(e.encode(src[1]));
            dst[2] = quint8(e.encode(src[2]));
            dst[3] = rawAlpha8(src[3]);
        }
        break;
    }
    case ZvImageFormat16: {
        const ThresholdEncoder &e = encoder16();
        quint16 *d = reinterpret_cast<quint16 *>(dst);
        for (int i = 0; i < n; ++i, src += 4, d += 4) {
            d[0] = quint16(e.encode(src[0]));
            d[1] = quint16(e.encode(src[1]));
            d[2] = quint16(e.encode(src[2]));
            d[3] = rawAlpha16(src[3]);
        }
        break;
    }
    case ZvImageFormatFloat: {
        float *d = reinterpret_cast<float *>(dst);
        for (int i = 0; i < 4 * n; ++i)
            d[i] = src[i] < 0.0f ? 0.0f : src[i];
        break;
    }
    }
}

void ZvPixelCodec::encodeRaw(const float *src, int n, uchar *dst, ZvImageFormat format)
{
    switch (format) {
    case ZvImageFormat8:
        for (int i = 0; i < 4 * n; ++i)
            dst[i] = rawAlpha8(src[i]);
        break;
    case ZvImageFormat16: {
        quint16 *d = reinterpret_cast<quint16 *>(dst);
        for (int i = 0; i < 4 * n; ++i)
            d[i] = rawAlpha16(src[i]);
        break;
    }
    case ZvImageFormatFloat: {
        float *d = reinterpret_cast<float *>(dst);
        for (int i = 0; i < 4 * n; ++i)
            d[i] = src[i] < 0.0f ? 0.0f : src[i];
        break;
    }
    }
}
