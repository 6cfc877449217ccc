#include "core/zvpixelcodec.h"

#include "core/zvcpufeatures.h"
#include "core/zvimagegamma.h"

#include <cmath>
#include <cstring>
#include <immintrin.h>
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
        // For the 8-bit vector path, one word per bucket: its first code in bits 16 to 23 and in
        // the low 16 bits the low bits of the one threshold inside it (all a float of the bucket
        // need be compared with), 0x8000 where none is; bit 24 where a search is needed.
        if (maxCode > 255 || m_shift > 15)
            return;
        m_buckets.resize(m_bucketStart.size() - 1);
        for (size_t b = 0; b < m_buckets.size(); ++b) {
            const int lo = m_bucketStart[b], hi = m_bucketStart[b + 1];
            const quint32 end = quint32(m_firstBucket + b + 1) << m_shift;
            quint32 low = 0x8000;
            if (hi - lo == 1 && floatBits(m_thresholds[size_t(lo) + 1]) < end)
                low = floatBits(m_thresholds[size_t(lo) + 1]) & ((1u << m_shift) - 1);
            m_buckets[b] = qint32(quint32(lo) << 16 | low | (hi - lo > 1 ? 1u << 24 : 0u));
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

    int maxCode() const { return m_max; }
    int shift() const { return m_shift; }
    quint32 firstBucket() const { return m_firstBucket; }
    const float *thresholds() const { return m_thresholds.data(); }
    // Empty but for 8-bit codes.
    const qint32 *buckets() const { return m_buckets.data(); }

private:
    int m_max;
    int m_shift;
    quint32 m_firstBucket = 0;
    std::vector<float> m_thresholds;
    std::vector<quint16> m_bucketStart;
    std::vector<qint32> m_buckets;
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

template <typename T> void decodeLinearT(const T *s, const float *table, int n, float *d, float alphaMul, int stride)
{
    for (int i = 0; i < n; ++i, s += 4, d += stride) {
        d[0] = table[s[0]];
        d[1] = table[s[1]];
        d[2] = table[s[2]];
        d[3] = float(s[3]) * alphaMul;
    }
}

// Colours multiplied by alpha = a / max (a table for 8 bits, the same
// quotients). No test for opaque pixels: a product by 1 is exact, and the
// branch costs more than the products on pictures with soft edges.
template <typename T>
void decodeWeightedT(const T *s, const float *table, int n, float *d, const float *alphaTable, float alphaMax,
                     int stride)
{
    for (int i = 0; i < n; ++i, s += 4, d += stride) {
        const float a = alphaTable ? alphaTable[s[3]] : float(s[3]) / alphaMax;
        d[0] = table[s[0]] * a;
        d[1] = table[s[1]] * a;
        d[2] = table[s[2]] * a;
        d[3] = a;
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

// 8-bit decode, four pixels at a time with AVX-512: the 256-entry table sits
// in sixteen registers and eight two-register permutes plus a select by the
// index's top three bits look up sixteen channels at once. The products and
// quotients are the scalar loop's, so are the results.
#if defined(__GNUC__) && defined(__x86_64__)
#define ZV_DECODE_AVX512 1

// GCC 12 warns about the intrinsics' own undefined inputs.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// weighted: colours times a / 255, alpha a / 255; else alpha a * alphaMul.
// Returns the number of pixels done (a multiple of four).
__attribute__((target("avx512f"))) int decode8Avx512(const uchar *s, const float *table, int n, float *d, bool weighted,
                                                     float alphaMul, int stride)
{
    __m512 t[16];
    for (int i = 0; i < 16; ++i)
        t[i] = _mm512_loadu_ps(table + 16 * i);
    const __mmask16 alphaLanes = 0x8888;
    const __m512i bit5 = _mm512_set1_epi32(32), bit6 = _mm512_set1_epi32(64), bit7 = _mm512_set1_epi32(128);
    const __m512 alphaScale = _mm512_set1_ps(weighted ? 255.0f : alphaMul);
    int i = 0;
    for (; i + 4 <= n; i += 4, s += 16, d += 4 * stride) {
        const __m512i idx = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s)));
        const __mmask16 k5 = _mm512_test_epi32_mask(idx, bit5);
        const __mmask16 k6 = _mm512_test_epi32_mask(idx, bit6);
        const __mmask16 k7 = _mm512_test_epi32_mask(idx, bit7);
        // Blocks of 32 entries: p[b] holds entries 32b .. 32b + 31.
        const __m512 p0 = _mm512_permutex2var_ps(t[0], idx, t[1]);
        const __m512 p1 = _mm512_permutex2var_ps(t[2], idx, t[3]);
        const __m512 p2 = _mm512_permutex2var_ps(t[4], idx, t[5]);
        const __m512 p3 = _mm512_permutex2var_ps(t[6], idx, t[7]);
        const __m512 p4 = _mm512_permutex2var_ps(t[8], idx, t[9]);
        const __m512 p5 = _mm512_permutex2var_ps(t[10], idx, t[11]);
        const __m512 p6 = _mm512_permutex2var_ps(t[12], idx, t[13]);
        const __m512 p7 = _mm512_permutex2var_ps(t[14], idx, t[15]);
        const __m512 q0 = _mm512_mask_blend_ps(k5, p0, p1), q1 = _mm512_mask_blend_ps(k5, p2, p3);
        const __m512 q2 = _mm512_mask_blend_ps(k5, p4, p5), q3 = _mm512_mask_blend_ps(k5, p6, p7);
        const __m512 r0 = _mm512_mask_blend_ps(k6, q0, q1), r1 = _mm512_mask_blend_ps(k6, q2, q3);
        __m512 v = _mm512_mask_blend_ps(k7, r0, r1);
        const __m512 raw = _mm512_cvtepi32_ps(idx);
        if (weighted) {
            // Four opaque pixels need neither the quotient nor the product (by 1, exact).
            if (_mm512_mask_cmpneq_epi32_mask(alphaLanes, idx, _mm512_set1_epi32(255)) == 0) {
                v = _mm512_mask_mov_ps(v, alphaLanes, _mm512_set1_ps(1.0f));
            } else {
                const __m512 a = _mm512_div_ps(raw, alphaScale);
                v = _mm512_mul_ps(v, _mm512_permute_ps(a, 0xFF));
                v = _mm512_mask_mov_ps(v, alphaLanes, a);
            }
        } else {
            v = _mm512_mask_mov_ps(v, alphaLanes, _mm512_mul_ps(raw, alphaScale));
        }
        if (stride == 4) {
            _mm512_storeu_ps(d, v);
        } else {
            _mm_storeu_ps(d, _mm512_castps512_ps128(v));
            _mm_storeu_ps(d + stride, _mm512_extractf32x4_ps(v, 1));
            _mm_storeu_ps(d + 2 * stride, _mm512_extractf32x4_ps(v, 2));
            _mm_storeu_ps(d + 3 * stride, _mm512_extractf32x4_ps(v, 3));
        }
    }
    return i;
}

// 8-bit encode four pixels at a time: the colours by the threshold encoder's
// bucket and one comparison of the low bits, as its common case does (four
// pixels that reach a bucket needing a search go the scalar way), alpha
// rounded as rawAlpha8:
// floor(p) plus one where p - floor(p), exact, is at least a half. Returns
// the number of pixels done.
__attribute__((target("avx512f"))) int encode8Avx512(const float *src, int n, uchar *dst, const ThresholdEncoder &e)
{
    const float *thresholds = e.thresholds();
    const qint32 *buckets = e.buckets();
    const __m512 t1 = _mm512_set1_ps(thresholds[1]), tmax = _mm512_set1_ps(thresholds[e.maxCode()]);
    const __m512i first = _mm512_set1_epi32(int(e.firstBucket())), one = _mm512_set1_epi32(1);
    const __m512i lowMask = _mm512_set1_epi32(0xFFFF), searchBit = _mm512_set1_epi32(1 << 24);
    const __m512i lowBits = _mm512_set1_epi32((1 << e.shift()) - 1);
    const __m512i top = _mm512_set1_epi32(255), zero = _mm512_setzero_si512();
    const __m512 zeroPs = _mm512_setzero_ps(), half = _mm512_set1_ps(0.5f), scale = _mm512_set1_ps(256.0f);
    const __m512 alphaTop = _mm512_set1_ps(255.0f);
    const __mmask16 colourLanes = 0x7777, alphaLanes = 0x8888;
    const int shift = e.shift();
    int i = 0;
    for (; i + 4 <= n; i += 4, src += 16, dst += 16) {
        const __m512 v = _mm512_loadu_ps(src);
        const __mmask16 above = _mm512_mask_cmp_ps_mask(colourLanes, v, t1, _CMP_GE_OQ);
        const __mmask16 full = _mm512_mask_cmp_ps_mask(above, v, tmax, _CMP_GE_OQ);
        const __mmask16 inside = above & ~full;
        const __m512i b = _mm512_sub_epi32(_mm512_srli_epi32(_mm512_castps_si512(v), unsigned(shift)), first);
        const __m512i bucket = _mm512_mask_i32gather_epi32(zero, inside, b, buckets, 4);
        if (_mm512_mask_test_epi32_mask(inside, bucket, searchBit)) {
            for (int k = 0; k < 4; ++k) {
                dst[4 * k] = quint8(e.encode(src[4 * k]));
                dst[4 * k + 1] = quint8(e.encode(src[4 * k + 1]));
                dst[4 * k + 2] = quint8(e.encode(src[4 * k + 2]));
                dst[4 * k + 3] = rawAlpha8(src[4 * k + 3]);
            }
            continue;
        }
        const __m512i lo = _mm512_srli_epi32(bucket, 16);
        const __m512i mine = _mm512_and_si512(_mm512_castps_si512(v), lowBits);
        const __mmask16 past = _mm512_mask_cmpge_epi32_mask(inside, mine, _mm512_and_si512(bucket, lowMask));
        __m512i code = _mm512_mask_add_epi32(lo, past, lo, one);
        code = _mm512_mask_mov_epi32(code, full, top);

        const __m512 p = _mm512_mul_ps(v, scale);
        const __m512 whole = _mm512_roundscale_ps(p, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
        const __mmask16 positive = _mm512_cmp_ps_mask(p, zeroPs, _CMP_GT_OQ);
        const __mmask16 up = _mm512_mask_cmp_ps_mask(positive, _mm512_sub_ps(p, whole), half, _CMP_GE_OQ);
        __m512i alpha = _mm512_mask_cvttps_epi32(zero, positive, whole);
        alpha = _mm512_mask_add_epi32(alpha, up, alpha, one);
        alpha = _mm512_mask_mov_epi32(alpha, _mm512_cmp_ps_mask(p, alphaTop, _CMP_GT_OQ), top);
        code = _mm512_mask_mov_epi32(code, alphaLanes, alpha);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), _mm512_cvtepi32_epi8(code));
    }
    return i;
}

// The same with AVX2, two pixels at a time: the bucket words are loaded for the colour lanes
// inside the codes' range, the rest as above.
__attribute__((target("avx2"))) int encode8Avx2(const float *src, int n, uchar *dst, const ThresholdEncoder &e)
{
    const float *thresholds = e.thresholds();
    const int *buckets = reinterpret_cast<const int *>(e.buckets());
    const __m256 t1 = _mm256_set1_ps(thresholds[1]), tmax = _mm256_set1_ps(thresholds[e.maxCode()]);
    const __m256i first = _mm256_set1_epi32(int(e.firstBucket()));
    const __m256i lowMask = _mm256_set1_epi32(0xFFFF), searchBit = _mm256_set1_epi32(1 << 24);
    const __m256i lowBits = _mm256_set1_epi32((1 << e.shift()) - 1);
    const __m256i top = _mm256_set1_epi32(255);
    const __m256 zeroPs = _mm256_setzero_ps(), half = _mm256_set1_ps(0.5f), scale = _mm256_set1_ps(256.0f);
    const __m256 alphaTop = _mm256_set1_ps(255.0f);
    const __m256 colourLanes = _mm256_castsi256_ps(_mm256_setr_epi32(-1, -1, -1, 0, -1, -1, -1, 0));
    const __m128i shift = _mm_cvtsi32_si128(e.shift());
    // Byte 0 of each lane's four words, then the two lanes' first words side by side.
    const __m256i pick = _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 4, 8, 12, -1,
                                          -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m256i join = _mm256_setr_epi32(0, 4, 0, 0, 0, 0, 0, 0);
    int i = 0;
    for (; i + 2 <= n; i += 2, src += 8, dst += 8) {
        const __m256 v = _mm256_loadu_ps(src);
        const __m256 above = _mm256_and_ps(colourLanes, _mm256_cmp_ps(v, t1, _CMP_GE_OQ));
        const __m256 full = _mm256_and_ps(above, _mm256_cmp_ps(v, tmax, _CMP_GE_OQ));
        const __m256i inside = _mm256_castps_si256(_mm256_andnot_ps(full, above));
        const __m256i b = _mm256_sub_epi32(_mm256_srl_epi32(_mm256_castps_si256(v), shift), first);
        // Six plain loads: a gather costs several times as much on some processors. Lanes
        // outside the range read bucket 0 and are masked off.
        alignas(32) int at[8];
        _mm256_store_si256(reinterpret_cast<__m256i *>(at), _mm256_and_si256(b, inside));
        const __m256i bucket =
            _mm256_and_si256(inside, _mm256_setr_epi32(buckets[at[0]], buckets[at[1]], buckets[at[2]], 0,
                                                       buckets[at[4]], buckets[at[5]], buckets[at[6]], 0));
        if (!_mm256_testz_si256(bucket, searchBit)) {
            for (int k = 0; k < 2; ++k) {
                dst[4 * k] = quint8(e.encode(src[4 * k]));
                dst[4 * k + 1] = quint8(e.encode(src[4 * k + 1]));
                dst[4 * k + 2] = quint8(e.encode(src[4 * k + 2]));
                dst[4 * k + 3] = rawAlpha8(src[4 * k + 3]);
            }
            continue;
        }
        const __m256i lo = _mm256_srli_epi32(bucket, 16);
        const __m256i mine = _mm256_and_si256(_mm256_castps_si256(v), lowBits);
        // All ones (minus one) where the value is at or past the bucket's threshold.
        const __m256i past = _mm256_andnot_si256(_mm256_cmpgt_epi32(_mm256_and_si256(bucket, lowMask), mine), inside);
        __m256i code = _mm256_sub_epi32(lo, past);
        code = _mm256_blendv_epi8(code, top, _mm256_castps_si256(full));

        const __m256 p = _mm256_mul_ps(v, scale);
        const __m256 over = _mm256_cmp_ps(p, alphaTop, _CMP_GT_OQ);
        if ((_mm256_movemask_ps(over) & 0x88) == 0x88) {
            // Both opaque, as most are: no rounding to do.
            code = _mm256_blend_epi32(code, top, 0x88);
        } else {
            const __m256 whole = _mm256_floor_ps(p);
            const __m256 positive = _mm256_cmp_ps(p, zeroPs, _CMP_GT_OQ);
            const __m256 up = _mm256_and_ps(positive, _mm256_cmp_ps(_mm256_sub_ps(p, whole), half, _CMP_GE_OQ));
            __m256i alpha = _mm256_and_si256(_mm256_cvttps_epi32(whole), _mm256_castps_si256(positive));
            alpha = _mm256_sub_epi32(alpha, _mm256_castps_si256(up));
            alpha = _mm256_blendv_epi8(alpha, top, _mm256_castps_si256(over));
            code = _mm256_blend_epi32(code, alpha, 0x88);
        }
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(code, pick), join);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(dst), _mm256_castsi256_si128(bytes));
    }
    return i;
}

// 8-bit decode with AVX2, which has no table permutes wide enough and whose gathers are slower
// here than plain loads: four pixels at a time, each made in one vector from its three table
// values and its alpha, so one store a pixel instead of four. Weighted pixels need no products
// when all four are opaque (by 1, exact); other groups go the scalar way, pixel by pixel.
// Returns the number of pixels done (a multiple of four).
__attribute__((target("avx2"))) int decode8Avx2(const uchar *s, const float *table, int n, float *d, bool weighted,
                                                float alphaMul, int stride)
{
    const float opaque = weighted ? 1.0f : 255.0f * alphaMul;
    const float *alphas = alphaTable8();
    const size_t st = size_t(stride);
    int i = 0;
    for (; i + 4 <= n; i += 4, s += 16, d += 4 * st) {
        const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s));
        const int full = _mm_movemask_epi8(_mm_cmpeq_epi8(px, _mm_set1_epi8(-1)));
        if ((full & 0x8888) == 0x8888) {
            for (int k = 0; k < 4; ++k) {
                const uchar *p = s + 4 * k;
                _mm_storeu_ps(d + size_t(k) * st, _mm_setr_ps(table[p[0]], table[p[1]], table[p[2]], opaque));
            }
        } else if (weighted) {
            for (int k = 0; k < 4; ++k) {
                const uchar *p = s + 4 * k;
                const float a = alphas[p[3]];
                _mm_storeu_ps(d + size_t(k) * st, _mm_setr_ps(table[p[0]] * a, table[p[1]] * a, table[p[2]] * a, a));
            }
        } else {
            for (int k = 0; k < 4; ++k) {
                const uchar *p = s + 4 * k;
                _mm_storeu_ps(d + size_t(k) * st,
                              _mm_setr_ps(table[p[0]], table[p[1]], table[p[2]], float(p[3]) * alphaMul));
            }
        }
    }
    return i;
}

#pragma GCC diagnostic pop
#endif

} // namespace

quint8 ZvPixelCodec::encode8(float v) { return quint8(encoder8().encode(v)); }

quint16 ZvPixelCodec::encode16(float v) { return quint16(encoder16().encode(v)); }

quint8 ZvPixelCodec::alphaTo8(float a) { return rawAlpha8(a); }

quint16 ZvPixelCodec::alphaTo16(float a) { return rawAlpha16(a); }

void ZvPixelCodec::decodeLinear(const uchar *src, ZvImageFormat format, int n, float *dst, AlphaScale alpha, int stride)
{
    switch (format) {
    case ZvImageFormat8: {
        const float *table = ZvImageGamma::decodeTable(format);
        const float alphaMul = alpha == AlphaRaw ? 1.0f / 256.0f : 1.0f;
#ifdef ZV_DECODE_AVX512
        if (zvCpuHasAvx512() || zvCpuHasAvx2()) {
            const bool weighted = alpha == AlphaWeighted;
            const int done = zvCpuHasAvx512() ? decode8Avx512(src, table, n, dst, weighted, alphaMul, stride)
                                              : decode8Avx2(src, table, n, dst, weighted, alphaMul, stride);
            src += size_t(done) * 4u;
            dst += size_t(done) * size_t(stride);
            n -= done;
        }
#endif
        if (alpha == AlphaWeighted)
            decodeWeightedT(src, table, n, dst, alphaTable8(), 255.0f, stride);
        else
            decodeLinearT(src, table, n, dst, alphaMul, stride);
        break;
    }
    case ZvImageFormat16: {
        const float *table = ZvImageGamma::decodeTable(format);
        const quint16 *s = reinterpret_cast<const quint16 *>(src);
        if (alpha == AlphaWeighted)
            decodeWeightedT(s, table, n, dst, nullptr, 65535.0f, stride);
        else
            decodeLinearT(s, table, n, dst, alpha == AlphaRaw ? 1.0f / 65536.0f : 1.0f, stride);
        break;
    }
    case ZvImageFormatFloat:
        for (int i = 0; i < n; ++i, src += 16, dst += stride) {
            std::memcpy(dst, src, 16u);
            if (alpha == AlphaWeighted) {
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
#ifdef ZV_DECODE_AVX512
        const int done = zvCpuHasAvx512() ? encode8Avx512(src, n, dst, e)
                         : zvCpuHasAvx2() ? encode8Avx2(src, n, dst, e)
                                          : 0;
        src += size_t(done) * 4u;
        dst += size_t(done) * 4u;
        n -= done;
#endif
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
