// AVX kernels of the filtered scaler: rows in pairs, two pixels to a vector in the sums.
#include "core/zvscalekernels.h"

#ifdef ZV_PAIR_AVX
#include <immintrin.h>

#include <cstddef>

#include "core/zvresampletaps.h"

// GCC 12 warns about the AVX-512 intrinsics' own undefined inputs.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace ZvScaleKernels {

__attribute__((target("avx"))) inline void storeHalves(__m256 v, float *a, float *b)
{
    _mm_storeu_ps(a, _mm256_castps256_ps128(v));
    _mm_storeu_ps(b, _mm256_extractf128_ps(v, 1));
}

__attribute__((target("avx"))) void filterPairAvx(const ZvResampleTaps &taps, const float *pair, float *outA,
                                                  float *outB, int w, int x0, int c0)
{
    int x = x0;
    for (; x + 4 <= w; x += 4) {
        const float *p0 = pair + size_t(taps.first(x) - c0) * 8u, *p1 = pair + size_t(taps.first(x + 1) - c0) * 8u;
        const float *p2 = pair + size_t(taps.first(x + 2) - c0) * 8u, *p3 = pair + size_t(taps.first(x + 3) - c0) * 8u;
        const float *w0 = taps.weights(x), *w1 = taps.weights(x + 1);
        const float *w2 = taps.weights(x + 2), *w3 = taps.weights(x + 3);
        const int n0 = taps.count(x), n1 = taps.count(x + 1), n2 = taps.count(x + 2), n3 = taps.count(x + 3);
        const int m = std::min({ n0, n1, n2, n3 });
        __m256 a0 = _mm256_setzero_ps(), a1 = a0, a2 = a0, a3 = a0;
        for (int i = 0; i < m; ++i) {
            a0 = _mm256_add_ps(a0, _mm256_mul_ps(_mm256_broadcast_ss(w0 + i), _mm256_loadu_ps(p0 + 8 * i)));
            a1 = _mm256_add_ps(a1, _mm256_mul_ps(_mm256_broadcast_ss(w1 + i), _mm256_loadu_ps(p1 + 8 * i)));
            a2 = _mm256_add_ps(a2, _mm256_mul_ps(_mm256_broadcast_ss(w2 + i), _mm256_loadu_ps(p2 + 8 * i)));
            a3 = _mm256_add_ps(a3, _mm256_mul_ps(_mm256_broadcast_ss(w3 + i), _mm256_loadu_ps(p3 + 8 * i)));
        }
        for (int i = m; i < n0; ++i)
            a0 = _mm256_add_ps(a0, _mm256_mul_ps(_mm256_broadcast_ss(w0 + i), _mm256_loadu_ps(p0 + 8 * i)));
        for (int i = m; i < n1; ++i)
            a1 = _mm256_add_ps(a1, _mm256_mul_ps(_mm256_broadcast_ss(w1 + i), _mm256_loadu_ps(p1 + 8 * i)));
        for (int i = m; i < n2; ++i)
            a2 = _mm256_add_ps(a2, _mm256_mul_ps(_mm256_broadcast_ss(w2 + i), _mm256_loadu_ps(p2 + 8 * i)));
        for (int i = m; i < n3; ++i)
            a3 = _mm256_add_ps(a3, _mm256_mul_ps(_mm256_broadcast_ss(w3 + i), _mm256_loadu_ps(p3 + 8 * i)));
        storeHalves(a0, outA + size_t(x) * 4u, outB + size_t(x) * 4u);
        storeHalves(a1, outA + size_t(x) * 4u + 4u, outB + size_t(x) * 4u + 4u);
        storeHalves(a2, outA + size_t(x) * 4u + 8u, outB + size_t(x) * 4u + 8u);
        storeHalves(a3, outA + size_t(x) * 4u + 12u, outB + size_t(x) * 4u + 12u);
    }
    for (; x < w; ++x) {
        const float *p = pair + size_t(taps.first(x) - c0) * 8u;
        const float *wt = taps.weights(x);
        const int n = taps.count(x);
        __m256 acc = _mm256_setzero_ps();
        for (int i = 0; i < n; ++i)
            acc = _mm256_add_ps(acc, _mm256_mul_ps(_mm256_broadcast_ss(wt + i), _mm256_loadu_ps(p + 8 * i)));
        storeHalves(acc, outA + size_t(x) * 4u, outB + size_t(x) * 4u);
    }
}

// filterPairAvx over pixels xa .. xb - 1 whose taps are alike: N weights, the same for each,
// their first columns `step` apart from `first` on. The weights stay in registers instead of
// being loaded for every pixel; each pixel's sum is filterPairAvx's, so is its result.
template <int N>
__attribute__((target("avx"))) void filterPairSharedAvxN(const float *pair, const float *weights, int first, int step,
                                                         float *outA, float *outB, int xa, int xb, int c0)
{
    __m256 wv[N];
    for (int i = 0; i < N; ++i)
        wv[i] = _mm256_broadcast_ss(weights + i);
    const size_t st = size_t(step) * 8u;
    const float *p = pair + size_t(first - c0) * 8u;
    int x = xa;
    for (; x + 4 <= xb; x += 4, p += 4 * st) {
        __m256 a0 = _mm256_setzero_ps(), a1 = a0, a2 = a0, a3 = a0;
        for (int i = 0; i < N; ++i) {
            a0 = _mm256_add_ps(a0, _mm256_mul_ps(wv[i], _mm256_loadu_ps(p + 8 * i)));
            a1 = _mm256_add_ps(a1, _mm256_mul_ps(wv[i], _mm256_loadu_ps(p + st + 8 * i)));
            a2 = _mm256_add_ps(a2, _mm256_mul_ps(wv[i], _mm256_loadu_ps(p + 2 * st + 8 * i)));
            a3 = _mm256_add_ps(a3, _mm256_mul_ps(wv[i], _mm256_loadu_ps(p + 3 * st + 8 * i)));
        }
        storeHalves(a0, outA + size_t(x) * 4u, outB + size_t(x) * 4u);
        storeHalves(a1, outA + size_t(x) * 4u + 4u, outB + size_t(x) * 4u + 4u);
        storeHalves(a2, outA + size_t(x) * 4u + 8u, outB + size_t(x) * 4u + 8u);
        storeHalves(a3, outA + size_t(x) * 4u + 12u, outB + size_t(x) * 4u + 12u);
    }
    for (; x < xb; ++x, p += st) {
        __m256 acc = _mm256_setzero_ps();
        for (int i = 0; i < N; ++i)
            acc = _mm256_add_ps(acc, _mm256_mul_ps(wv[i], _mm256_loadu_ps(p + 8 * i)));
        storeHalves(acc, outA + size_t(x) * 4u, outB + size_t(x) * 4u);
    }
}

bool filterPairSharedAvx(const float *pair, const float *weights, int n, int first, int step, float *outA, float *outB,
                         int xa, int xb, int c0)
{
    switch (n) {
    case 4: filterPairSharedAvxN<4>(pair, weights, first, step, outA, outB, xa, xb, c0); return true;
    case 5: filterPairSharedAvxN<5>(pair, weights, first, step, outA, outB, xa, xb, c0); return true;
    case 6: filterPairSharedAvxN<6>(pair, weights, first, step, outA, outB, xa, xb, c0); return true;
    case 7: filterPairSharedAvxN<7>(pair, weights, first, step, outA, outB, xa, xb, c0); return true;
    case 8: filterPairSharedAvxN<8>(pair, weights, first, step, outA, outB, xa, xb, c0); return true;
    default: return false;
    }
}

// sumRows two pixels to a vector. col: the first column read in the rows
// (out starts there).
__attribute__((target("avx"))) void sumRowsAvx(const float *const *rows, const float *wy, int ny, float *out, int n,
                                               int col)
{
    const size_t c0 = size_t(col) * 4u;
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        __m256 a0 = _mm256_setzero_ps(), a1 = a0, a2 = a0, a3 = a0;
        for (int j = 0; j < ny; ++j) {
            const __m256 wj = _mm256_broadcast_ss(wy + j);
            const float *r = rows[j] + c0 + size_t(x) * 4u;
            a0 = _mm256_add_ps(a0, _mm256_mul_ps(wj, _mm256_loadu_ps(r)));
            a1 = _mm256_add_ps(a1, _mm256_mul_ps(wj, _mm256_loadu_ps(r + 8)));
            a2 = _mm256_add_ps(a2, _mm256_mul_ps(wj, _mm256_loadu_ps(r + 16)));
            a3 = _mm256_add_ps(a3, _mm256_mul_ps(wj, _mm256_loadu_ps(r + 24)));
        }
        _mm256_storeu_ps(out + size_t(x) * 4u, a0);
        _mm256_storeu_ps(out + size_t(x) * 4u + 8u, a1);
        _mm256_storeu_ps(out + size_t(x) * 4u + 16u, a2);
        _mm256_storeu_ps(out + size_t(x) * 4u + 24u, a3);
    }
    for (; x < n; ++x) {
        __m128 acc = _mm_setzero_ps();
        for (int j = 0; j < ny; ++j)
            acc = _mm_add_ps(acc, _mm_mul_ps(_mm_broadcast_ss(wy + j), _mm_loadu_ps(rows[j] + c0 + size_t(x) * 4u)));
        _mm_storeu_ps(out + size_t(x) * 4u, acc);
    }
}

// Two vertical windows over one run of rows: rows[j] is row lo + j, window A
// covers rows a0 .. a0 + na - 1 with weights wa, B likewise. Writes a pair
// (A's pixel x, then B's) to out, n pixels from column col on. Each row is
// read once for both.
__attribute__((target("avx"))) void sumRowsPairAvx(const float *const *rows, int lo, int a0, int na, const float *wa,
                                                   int b0, int nb, const float *wb, float *out, int n, int col,
                                                   float *outB)
{
    const size_t c0 = size_t(col) * 4u;
    Piece pieces[3];
    const int count = cutPieces(a0, na, b0, nb, pieces);
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        __m256 a0v = _mm256_setzero_ps(), a1v = a0v, a2v = a0v, a3v = a0v;
        __m256 b0v = a0v, b1v = a0v, b2v = a0v, b3v = a0v;
        for (int c = 0; c < count; ++c) {
            const Piece &piece = pieces[c];
            for (int j = piece.from; j < piece.to; ++j) {
                const float *r = rows[j - lo] + c0 + size_t(x) * 4u;
                const __m256 v0 = _mm256_loadu_ps(r), v1 = _mm256_loadu_ps(r + 8);
                const __m256 v2 = _mm256_loadu_ps(r + 16), v3 = _mm256_loadu_ps(r + 24);
                if (piece.inA) {
                    const __m256 wj = _mm256_broadcast_ss(wa + (j - a0));
                    a0v = _mm256_add_ps(a0v, _mm256_mul_ps(wj, v0));
                    a1v = _mm256_add_ps(a1v, _mm256_mul_ps(wj, v1));
                    a2v = _mm256_add_ps(a2v, _mm256_mul_ps(wj, v2));
                    a3v = _mm256_add_ps(a3v, _mm256_mul_ps(wj, v3));
                }
                if (piece.inB) {
                    const __m256 wj = _mm256_broadcast_ss(wb + (j - b0));
                    b0v = _mm256_add_ps(b0v, _mm256_mul_ps(wj, v0));
                    b1v = _mm256_add_ps(b1v, _mm256_mul_ps(wj, v1));
                    b2v = _mm256_add_ps(b2v, _mm256_mul_ps(wj, v2));
                    b3v = _mm256_add_ps(b3v, _mm256_mul_ps(wj, v3));
                }
            }
        }
        if (outB) {
            float *oa = out + size_t(x) * 4u, *ob = outB + size_t(x) * 4u;
            _mm256_storeu_ps(oa, a0v);
            _mm256_storeu_ps(oa + 8, a1v);
            _mm256_storeu_ps(oa + 16, a2v);
            _mm256_storeu_ps(oa + 24, a3v);
            _mm256_storeu_ps(ob, b0v);
            _mm256_storeu_ps(ob + 8, b1v);
            _mm256_storeu_ps(ob + 16, b2v);
            _mm256_storeu_ps(ob + 24, b3v);
            continue;
        }
        // Each vector holds two pixels of one window: interleave them with the other window's.
        float *o = out + size_t(x) * 8u;
        _mm256_storeu_ps(o, _mm256_permute2f128_ps(a0v, b0v, 0x20));
        _mm256_storeu_ps(o + 8, _mm256_permute2f128_ps(a0v, b0v, 0x31));
        _mm256_storeu_ps(o + 16, _mm256_permute2f128_ps(a1v, b1v, 0x20));
        _mm256_storeu_ps(o + 24, _mm256_permute2f128_ps(a1v, b1v, 0x31));
        _mm256_storeu_ps(o + 32, _mm256_permute2f128_ps(a2v, b2v, 0x20));
        _mm256_storeu_ps(o + 40, _mm256_permute2f128_ps(a2v, b2v, 0x31));
        _mm256_storeu_ps(o + 48, _mm256_permute2f128_ps(a3v, b3v, 0x20));
        _mm256_storeu_ps(o + 56, _mm256_permute2f128_ps(a3v, b3v, 0x31));
    }
    for (; x < n; ++x) {
        const size_t at = c0 + size_t(x) * 4u;
        __m128 a = _mm_setzero_ps(), b = a;
        for (int j = 0; j < na; ++j)
            a = _mm_add_ps(a, _mm_mul_ps(_mm_broadcast_ss(wa + j), _mm_loadu_ps(rows[a0 + j - lo] + at)));
        for (int j = 0; j < nb; ++j)
            b = _mm_add_ps(b, _mm_mul_ps(_mm_broadcast_ss(wb + j), _mm_loadu_ps(rows[b0 + j - lo] + at)));
        if (outB) {
            _mm_storeu_ps(out + size_t(x) * 4u, a);
            _mm_storeu_ps(outB + size_t(x) * 4u, b);
        } else {
            _mm_storeu_ps(out + size_t(x) * 8u, a);
            _mm_storeu_ps(out + size_t(x) * 8u + 4u, b);
        }
    }
}

// The scaler's last step on a row of sums, two pixels to a vector: the scalar unweight's
// divisions, maxima and minima, so its results. Returns the pixels done (a multiple of two).
// a where the mask is set, else b. Not a blendv: GCC 12 splits a blendv on a comparison's mask
// into a test and branch per lane in a function of this target.
__attribute__((target("avx"))) inline __m256 select(__m256 mask, __m256 a, __m256 b)
{
    return _mm256_or_ps(_mm256_and_ps(mask, a), _mm256_andnot_ps(mask, b));
}

__attribute__((target("avx"))) int unweightAvx(float *o, int n, const float *usedX, float usedY, bool clamp)
{
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), uy = _mm256_set1_ps(usedY);
    int x = 0;
    // Four pixels with one division: their alpha sums and used weights side by side, each
    // quotient then spread over its pixel's lanes (the same quotients as one by one).
    for (; x + 4 <= n; x += 4, o += 16) {
        const __m256 s0 = _mm256_loadu_ps(o), s1 = _mm256_loadu_ps(o + 8);
        // Halves: pixels 0 and 2 | 1 and 3.
        const __m256 sums = _mm256_shuffle_ps(s0, s1, 0xFF);
        const __m256 used = _mm256_mul_ps(_mm256_setr_ps(usedX[x], usedX[x], usedX[x + 2], usedX[x + 2], usedX[x + 1],
                                                         usedX[x + 1], usedX[x + 3], usedX[x + 3]),
                                          uy);
        // a0 u0 a2 u2 | a1 u1 a3 u3; a quotient of a value not above 0 is 0 (a used weight's
        // must be, an alpha sum's is not kept).
        const __m256 d = _mm256_blend_ps(sums, used, 0xAA);
        const __m256 q = _mm256_and_ps(_mm256_cmp_ps(d, zero, _CMP_GT_OQ), _mm256_div_ps(one, d));
        const __m256 in[2] = { s0, s1 };
        const __m256 inv[2] = { _mm256_permute_ps(q, 0x00), _mm256_permute_ps(q, 0xAA) };
        const __m256 norm[2] = { _mm256_permute_ps(q, 0x55), _mm256_permute_ps(q, 0xFF) };
        for (int k = 0; k < 2; ++k) {
            const __m256 s = in[k];
            const __m256 alphaSum = _mm256_permute_ps(s, 0xFF);
            const __m256 positive = _mm256_cmp_ps(alphaSum, zero, _CMP_GT_OQ);
            __m256 colour = _mm256_mul_ps(_mm256_max_ps(zero, s), inv[k]);
            if (clamp)
                colour = _mm256_min_ps(one, colour);
            const __m256 alpha = _mm256_min_ps(one, _mm256_mul_ps(alphaSum, norm[k]));
            const __m256 kept = _mm256_blend_ps(colour, alpha, 0x88);
            _mm256_storeu_ps(o + 8 * k, select(positive, kept, _mm256_blend_ps(zero, s, 0x88)));
        }
    }
    for (; x + 2 <= n; x += 2, o += 8) {
        const __m256 s = _mm256_loadu_ps(o);
        const __m256 alphaSum = _mm256_permute_ps(s, 0xFF);
        const __m256 positive = _mm256_cmp_ps(alphaSum, zero, _CMP_GT_OQ);
        const __m256 used =
            _mm256_mul_ps(_mm256_insertf128_ps(_mm256_set1_ps(usedX[x]), _mm_set1_ps(usedX[x + 1]), 1), uy);
        // 1 / used where used > 0, else 0.
        const __m256 norm = _mm256_and_ps(_mm256_cmp_ps(used, zero, _CMP_GT_OQ), _mm256_div_ps(one, used));
        const __m256 inv = _mm256_div_ps(one, alphaSum);
        __m256 colour = _mm256_mul_ps(_mm256_max_ps(zero, s), inv);
        if (clamp)
            colour = _mm256_min_ps(one, colour);
        const __m256 alpha = _mm256_min_ps(one, _mm256_mul_ps(alphaSum, norm));
        // Not positive: colours 0, alpha the sum itself.
        const __m256 kept = _mm256_blend_ps(colour, alpha, 0x88);
        _mm256_storeu_ps(o, select(positive, kept, _mm256_blend_ps(zero, s, 0x88)));
    }
    return x;
}

} // namespace ZvScaleKernels

#pragma GCC diagnostic pop
#endif
