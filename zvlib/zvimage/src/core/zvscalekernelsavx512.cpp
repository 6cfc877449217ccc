// AVX-512 kernels of the filtered scaler: rows in quads, four pixels to a vector.
#include "core/zvscalekernels.h"

#ifdef ZV_PAIR_AVX
#include <immintrin.h>

#include <cstddef>

#include "core/zvresampletaps.h"

// GCC 12 warns about the AVX-512 intrinsics' own undefined inputs.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace ZvScaleKernels {

// With AVX-512 the two-pass sums take four pixels to a vector, and the
// filtered scaler's rows go four together (a quad: 16 floats a pixel).

__attribute__((target("avx512f"))) inline void storeQuarters(__m512 v, float *const *outs, size_t at)
{
    // Lane k of v is one pixel of row k, so each 128-bit quarter goes to its own output row, at
    // the same float offset in all four. The stores are unaligned, so the rows need no particular
    // alignment.
    _mm_storeu_ps(outs[0] + at, _mm512_castps512_ps128(v));
    _mm_storeu_ps(outs[1] + at, _mm512_extractf32x4_ps(v, 1));
    _mm_storeu_ps(outs[2] + at, _mm512_extractf32x4_ps(v, 2));
    _mm_storeu_ps(outs[3] + at, _mm512_extractf32x4_ps(v, 3));
}

// Horizontal pass over a quad: output pixel x is the weighted sum of taps.count(x) neighbouring
// source pixels from column taps.first(x) on, worked out for four rows at once and then split into
// outs[0] to outs[3]. The quad's first stored column is c0, while the outputs are indexed by x
// itself, so only pixels x0 to w - 1 are written. With first(x) = 10 and c0 = 8, reading starts at
// float 32. A first(x) below c0 would wrap in the size_t cast.
__attribute__((target("avx512f"))) void filterQuadAvx512(const ZvResampleTaps &taps, const float *quad,
                                                         float *const *outs, int w, int x0, int c0)
{
    int x = x0;
    // Four output pixels go side by side, each with its own accumulator, so their additions do not
    // wait for one another.
    for (; x + 4 <= w; x += 4) {
        const float *p0 = quad + size_t(taps.first(x) - c0) * 16u, *p1 = quad + size_t(taps.first(x + 1) - c0) * 16u;
        const float *p2 = quad + size_t(taps.first(x + 2) - c0) * 16u,
                    *p3 = quad + size_t(taps.first(x + 3) - c0) * 16u;
        const float *w0 = taps.weights(x), *w1 = taps.weights(x + 1);
        const float *w2 = taps.weights(x + 2), *w3 = taps.weights(x + 3);
        const int n0 = taps.count(x), n1 = taps.count(x + 1), n2 = taps.count(x + 2), n3 = taps.count(x + 3);
        // The joint loop may run only as far as the shortest of the four tap lists; the loops
        // after it add what each pixel has left. Counts of 5, 6, 5 and 7 give m = 5, then 0, 1, 0
        // and 2 further taps. Each pixel still adds its taps in ascending order, which keeps the
        // rounding of the scalar sum.
        const int m = std::min({ n0, n1, n2, n3 });
        __m512 a0 = _mm512_setzero_ps(), a1 = a0, a2 = a0, a3 = a0;
        for (int i = 0; i < m; ++i) {
            // One weight serves all 16 floats: four channels of the same column in four rows.
            // Product and sum are written as separate steps because a fused multiply-add rounds
            // only once and could change the last bits.
            a0 = _mm512_add_ps(a0, _mm512_mul_ps(_mm512_set1_ps(w0[i]), _mm512_loadu_ps(p0 + 16 * i)));
            a1 = _mm512_add_ps(a1, _mm512_mul_ps(_mm512_set1_ps(w1[i]), _mm512_loadu_ps(p1 + 16 * i)));
            a2 = _mm512_add_ps(a2, _mm512_mul_ps(_mm512_set1_ps(w2[i]), _mm512_loadu_ps(p2 + 16 * i)));
            a3 = _mm512_add_ps(a3, _mm512_mul_ps(_mm512_set1_ps(w3[i]), _mm512_loadu_ps(p3 + 16 * i)));
        }
        for (int i = m; i < n0; ++i)
            a0 = _mm512_add_ps(a0, _mm512_mul_ps(_mm512_set1_ps(w0[i]), _mm512_loadu_ps(p0 + 16 * i)));
        for (int i = m; i < n1; ++i)
            a1 = _mm512_add_ps(a1, _mm512_mul_ps(_mm512_set1_ps(w1[i]), _mm512_loadu_ps(p1 + 16 * i)));
        for (int i = m; i < n2; ++i)
            a2 = _mm512_add_ps(a2, _mm512_mul_ps(_mm512_set1_ps(w2[i]), _mm512_loadu_ps(p2 + 16 * i)));
        for (int i = m; i < n3; ++i)
            a3 = _mm512_add_ps(a3, _mm512_mul_ps(_mm512_set1_ps(w3[i]), _mm512_loadu_ps(p3 + 16 * i)));
        // The accumulators hold consecutive output pixels, hence offsets 4 floats apart within
        // each row.
        storeQuarters(a0, outs, size_t(x) * 4u);
        storeQuarters(a1, outs, size_t(x) * 4u + 4u);
        storeQuarters(a2, outs, size_t(x) * 4u + 8u);
        storeQuarters(a3, outs, size_t(x) * 4u + 12u);
    }
    // Takes the last one to three pixels, or all of them when fewer than four were asked for. From
    // x0 = 0 to w = 10, the loop above does eight and this one two.
    for (; x < w; ++x) {
        const float *p = quad + size_t(taps.first(x) - c0) * 16u;
        const float *wt = taps.weights(x);
        const int n = taps.count(x);
        __m512 acc = _mm512_setzero_ps();
        for (int i = 0; i < n; ++i)
            acc = _mm512_add_ps(acc, _mm512_mul_ps(_mm512_set1_ps(wt[i]), _mm512_loadu_ps(p + 16 * i)));
        storeQuarters(acc, outs, size_t(x) * 4u);
    }
}

// Vertical pass for one window: each output float is the sum over ny rows of that row's float
// times wy[j]. With ny = 0 the output is all zeros.
__attribute__((target("avx512f"))) void sumRowsAvx512(const float *const *rows, const float *wy, int ny, float *out,
                                                      int n)
{
    int x = 0;
    // Each round covers 16 pixels, 64 floats, in four accumulators, so a row's weight is broadcast
    // once for all of them.
    for (; x + 16 <= n; x += 16) {
        __m512 a0 = _mm512_setzero_ps(), a1 = a0, a2 = a0, a3 = a0;
        for (int j = 0; j < ny; ++j) {
            const __m512 wj = _mm512_set1_ps(wy[j]);
            const float *r = rows[j] + size_t(x) * 4u;
            a0 = _mm512_add_ps(a0, _mm512_mul_ps(wj, _mm512_loadu_ps(r)));
            a1 = _mm512_add_ps(a1, _mm512_mul_ps(wj, _mm512_loadu_ps(r + 16)));
            a2 = _mm512_add_ps(a2, _mm512_mul_ps(wj, _mm512_loadu_ps(r + 32)));
            a3 = _mm512_add_ps(a3, _mm512_mul_ps(wj, _mm512_loadu_ps(r + 48)));
        }
        _mm512_storeu_ps(out + size_t(x) * 4u, a0);
        _mm512_storeu_ps(out + size_t(x) * 4u + 16u, a1);
        _mm512_storeu_ps(out + size_t(x) * 4u + 32u, a2);
        _mm512_storeu_ps(out + size_t(x) * 4u + 48u, a3);
    }
    // The rest, at most 15 pixels, goes to the AVX kernel. out is moved forward, but the row
    // pointers are not, so x is also passed as the first column to read. For n = 21 it gets 5
    // pixels from column 16.
    if (x < n)
        sumRowsAvx(rows, wy, ny, out + size_t(x) * 4u, n - x, x);
}

// The layout of the result depends on outB: when it is null, out receives interleaved pairs of 8
// floats a pixel; otherwise out receives window A and outB window B as plain rows of 4 floats a
// pixel.
__attribute__((target("avx512f"))) void sumRowsPairAvx512(const float *const *rows, int lo, int a0, int na,
                                                          const float *wa, int b0, int nb, const float *wb, float *out,
                                                          int n, float *outB)
{
    // Four window bounds enclose at most three pieces. With A on rows 10 to 13 and B on rows 12 to
    // 16, they are 10-11 for A, 12-13 for both and 14-16 for B. Rows in a gap between the windows
    // are in no piece and are not read.
    Piece pieces[3];
    const int count = cutPieces(a0, na, b0, nb, pieces);
    // In 128-bit lanes: A's pixel 0, B's pixel 0, A's 1, B's 1 (2 and 3 for the high half).
    const __m512i low = _mm512_setr_epi32(0, 1, 2, 3, 16, 17, 18, 19, 4, 5, 6, 7, 20, 21, 22, 23);
    // Indices 0 to 15 pick from the first vector of the permute, A's, and 16 to 31 from the
    // second, B's.
    const __m512i high = _mm512_setr_epi32(8, 9, 10, 11, 24, 25, 26, 27, 12, 13, 14, 15, 28, 29, 30, 31);
    int x = 0;
    for (; x + 16 <= n; x += 16) {
        __m512 a0v = _mm512_setzero_ps(), a1v = a0v, a2v = a0v, a3v = a0v;
        __m512 b0v = a0v, b1v = a0v, b2v = a0v, b3v = a0v;
        for (int c = 0; c < count; ++c) {
            const Piece &piece = pieces[c];
            for (int j = piece.from; j < piece.to; ++j) {
                // j is an absolute row number, so lo must not lie above the first row of either
                // window.
                const float *r = rows[j - lo] + size_t(x) * 4u;
                const __m512 v0 = _mm512_loadu_ps(r), v1 = _mm512_loadu_ps(r + 16);
                const __m512 v2 = _mm512_loadu_ps(r + 32), v3 = _mm512_loadu_ps(r + 48);
                if (piece.inA) {
                    const __m512 wj = _mm512_set1_ps(wa[j - a0]);
                    a0v = _mm512_add_ps(a0v, _mm512_mul_ps(wj, v0));
                    a1v = _mm512_add_ps(a1v, _mm512_mul_ps(wj, v1));
                    a2v = _mm512_add_ps(a2v, _mm512_mul_ps(wj, v2));
                    a3v = _mm512_add_ps(a3v, _mm512_mul_ps(wj, v3));
                }
                if (piece.inB) {
                    const __m512 wj = _mm512_set1_ps(wb[j - b0]);
                    b0v = _mm512_add_ps(b0v, _mm512_mul_ps(wj, v0));
                    b1v = _mm512_add_ps(b1v, _mm512_mul_ps(wj, v1));
                    b2v = _mm512_add_ps(b2v, _mm512_mul_ps(wj, v2));
                    b3v = _mm512_add_ps(b3v, _mm512_mul_ps(wj, v3));
                }
            }
        }
        if (outB) {
            float *oa = out + size_t(x) * 4u, *ob = outB + size_t(x) * 4u;
            _mm512_storeu_ps(oa, a0v);
            _mm512_storeu_ps(oa + 16, a1v);
            _mm512_storeu_ps(oa + 32, a2v);
            _mm512_storeu_ps(oa + 48, a3v);
            _mm512_storeu_ps(ob, b0v);
            _mm512_storeu_ps(ob + 16, b1v);
            _mm512_storeu_ps(ob + 32, b2v);
            _mm512_storeu_ps(ob + 48, b3v);
            continue;
        }
        float *o = out + size_t(x) * 8u;
        _mm512_storeu_ps(o, _mm512_permutex2var_ps(a0v, low, b0v));
        _mm512_storeu_ps(o + 16, _mm512_permutex2var_ps(a0v, high, b0v));
        _mm512_storeu_ps(o + 32, _mm512_permutex2var_ps(a1v, low, b1v));
        _mm512_storeu_ps(o + 48, _mm512_permutex2var_ps(a1v, high, b1v));
        _mm512_storeu_ps(o + 64, _mm512_permutex2var_ps(a2v, low, b2v));
        _mm512_storeu_ps(o + 80, _mm512_permutex2var_ps(a2v, high, b2v));
        _mm512_storeu_ps(o + 96, _mm512_permutex2var_ps(a3v, low, b3v));
        _mm512_storeu_ps(o + 112, _mm512_permutex2var_ps(a3v, high, b3v));
    }
    // The step of out follows its layout, 4 or 8 floats a pixel. A null outB has to be passed on
    // as null: with an offset added it would no longer select the interleaved layout.
    if (x < n)
        sumRowsPairAvx(rows, lo, a0, na, wa, b0, nb, wb, out + size_t(x) * (outB ? 4u : 8u), n - x, x,
                       outB ? outB + size_t(x) * 4u : nullptr);
}

// Rows from .. to - 1 (rows[j] is row lo + j), read from column offset at
// on, added into the sums of the windows whose bits are set in In: a piece of
// sumRowsQuadAvx512's run, with no test per row.
template <unsigned In>
__attribute__((target("avx512f"), always_inline)) inline void addQuadPiece(const float *const *rows, int lo, int from,
                                                                           int to, const int *f, const float *const *w,
                                                                           size_t at, __m512 (&acc)[4][4])
{
    for (int j = from; j < to; ++j) {
        const float *r = rows[j - lo] + at;
        const __m512 v0 = _mm512_loadu_ps(r), v1 = _mm512_loadu_ps(r + 16);
        const __m512 v2 = _mm512_loadu_ps(r + 32), v3 = _mm512_loadu_ps(r + 48);
        for (int k = 0; k < 4; ++k) {
            // In is a template argument, so this test is constant in each instantiation and need
            // not cost a branch per row.
            if (In & (1u << k)) {
                const __m512 wj = _mm512_set1_ps(w[k][j - f[k]]);
                acc[k][0] = _mm512_add_ps(acc[k][0], _mm512_mul_ps(wj, v0));
                acc[k][1] = _mm512_add_ps(acc[k][1], _mm512_mul_ps(wj, v1));
                acc[k][2] = _mm512_add_ps(acc[k][2], _mm512_mul_ps(wj, v2));
                acc[k][3] = _mm512_add_ps(acc[k][3], _mm512_mul_ps(wj, v3));
            }
        }
    }
}

// Four vertical windows over one run of rows (rows[j] is row lo + j; window
// k covers rows f[k] .. f[k] + c[k] - 1 with weights w[k]), written as a quad
// (the four windows' pixel x together) to out, n pixels. Each row is read
// once for all four.
__attribute__((target("avx512f"))) void sumRowsQuadAvx512(const float *const *rows, int lo, const int *f, const int *c,
                                                          const float *const *w, float *out, int n)
{
    // The run cut where any window starts or ends; each piece lies in a fixed set of windows.
    int cuts[8];
    // Collects the start and the end, one past the last row, of each window; their order among the
    // windows does not matter, as they are sorted next.
    for (int k = 0; k < 4; ++k) {
        cuts[2 * k] = f[k];
        cuts[2 * k + 1] = f[k] + c[k];
    }
    std::sort(cuts, cuts + 8);
    struct QuadPiece
    {
        int from, to;
        // Bit k is set when window k covers the piece: 5 means windows 0 and 2.
        unsigned in;
    };
    QuadPiece pieces[7];
    int count = 0;
    // Testing from alone is enough, since no window starts or ends inside a piece. Windows of four
    // rows starting at 0, 2, 4 and 6 give the sorted cuts 0, 2, 4, 4, 6, 6, 8, 10 and the pieces
    // 0-1, 2-3, 4-5, 6-7 and 8-9 with masks 1, 3, 6, 12 and 8.
    for (int p = 0; p < 7; ++p) {
        const int from = cuts[p], to = cuts[p + 1];
        unsigned in = 0;
        for (int k = 0; k < 4; ++k)
            if (from >= f[k] && from < f[k] + c[k])
                in |= 1u << k;
        // Equal cuts make empty pieces, and gaps between windows make pieces with no bits; both
        // are dropped, so the mask is 1 to 15 from here on.
        if (from < to && in)
            pieces[count++] = { from, to, in };
    }
    int x = 0;
    for (; x + 16 <= n; x += 16) {
        __m512 acc[4][4];
        for (auto &a : acc)
            a[0] = a[1] = a[2] = a[3] = _mm512_setzero_ps();
        const size_t at = size_t(x) * 4u;
        // The pieces are in ascending row order, so each window adds its rows in the same order as
        // if summed alone.
        for (int p = 0; p < count; ++p) {
            const QuadPiece &piece = pieces[p];
            // Turns the run-time mask into the template argument of addQuadPiece, once per piece
            // instead of once per row. The cases cover every mask that can occur.
            switch (piece.in) {
#define ZV_QUAD_PIECE(m)                                                                                               \
    case m: addQuadPiece<m>(rows, lo, piece.from, piece.to, f, w, at, acc); break;
                ZV_QUAD_PIECE(1)
                ZV_QUAD_PIECE(2)
                ZV_QUAD_PIECE(3)
                ZV_QUAD_PIECE(4)
                ZV_QUAD_PIECE(5)
                ZV_QUAD_PIECE(6)
                ZV_QUAD_PIECE(7)
                ZV_QUAD_PIECE(8)
                ZV_QUAD_PIECE(9)
                ZV_QUAD_PIECE(10)
                ZV_QUAD_PIECE(11)
                ZV_QUAD_PIECE(12)
                ZV_QUAD_PIECE(13)
                ZV_QUAD_PIECE(14)
                ZV_QUAD_PIECE(15)
#undef ZV_QUAD_PIECE
            }
        }
        // acc[k][h] holds pixels x + 4h .. x + 4h + 3 of window k: transpose the 128-bit lanes.
        float *o = out + size_t(x) * 16u;
        for (int h = 0; h < 4; ++h) {
            // 0x44 joins the two low lanes of both operands, 0xEE the two high ones: t0 holds
            // pixels 0 and 1 of window 0, then of window 1, and t1 the same of windows 2 and 3.
            const __m512 t0 = _mm512_shuffle_f32x4(acc[0][h], acc[1][h], 0x44);
            const __m512 t1 = _mm512_shuffle_f32x4(acc[2][h], acc[3][h], 0x44);
            const __m512 t2 = _mm512_shuffle_f32x4(acc[0][h], acc[1][h], 0xEE);
            const __m512 t3 = _mm512_shuffle_f32x4(acc[2][h], acc[3][h], 0xEE);
            // 0x88 takes lanes 0 and 2 of each operand, giving pixel 0 of all four windows; 0xDD
            // takes lanes 1 and 3, giving pixel 1. t2 and t3 yield pixels 2 and 3 likewise.
            _mm512_storeu_ps(o + 64 * h, _mm512_shuffle_f32x4(t0, t1, 0x88));
            _mm512_storeu_ps(o + 64 * h + 16, _mm512_shuffle_f32x4(t0, t1, 0xDD));
            _mm512_storeu_ps(o + 64 * h + 32, _mm512_shuffle_f32x4(t2, t3, 0x88));
            _mm512_storeu_ps(o + 64 * h + 48, _mm512_shuffle_f32x4(t2, t3, 0xDD));
        }
    }
    // The last pixels, at most 15, are done one window at a time, so a row shared by several
    // windows is loaded again for each.
    for (; x < n; ++x) {
        for (int k = 0; k < 4; ++k) {
            __m128 a = _mm_setzero_ps();
            for (int j = 0; j < c[k]; ++j)
                a = _mm_add_ps(a, _mm_mul_ps(_mm_set1_ps(w[k][j]), _mm_loadu_ps(rows[f[k] + j - lo] + size_t(x) * 4u)));
            _mm_storeu_ps(out + size_t(x) * 16u + 4u * size_t(k), a);
        }
    }
}

// The same four pixels at a time. max(0, s) and min(1, v) take the second
// operand when either is NaN, as std::max(s, 0) and the comparisons above do.
__attribute__((target("avx512f"))) int unweightAvx512(float *o, int n, const float *usedX, float usedY, bool clamp)
{
    const __m512 zero = _mm512_setzero_ps(), one = _mm512_set1_ps(1.0f), uy = _mm512_set1_ps(usedY);
    // Bits 3, 7, 11 and 15: the fourth float of each pixel, its alpha.
    const __mmask16 alphaLanes = 0x8888;
    // Repeats each of four per-pixel weights over that pixel's four lanes. It names only elements
    // 0 to 3, so the undefined upper part left by the widening cast of usedX is never picked.
    const __m512i spread = _mm512_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
    int x = 0;
    for (; x + 4 <= n; x += 4, o += 16) {
        const __m512 s = _mm512_loadu_ps(o);
        const __m512 alphaSum = _mm512_permute_ps(s, 0xFF);
        // The ordered comparison is false for NaN, so a NaN alpha sum counts as not positive.
        const __mmask16 positive = _mm512_cmp_ps_mask(alphaSum, zero, _CMP_GT_OQ);
        const __m512 used =
            _mm512_mul_ps(_mm512_permutexvar_ps(spread, _mm512_castps128_ps512(_mm_loadu_ps(usedX + x))), uy);
        // Lanes whose used weight is not above 0 get 0 instead of a quotient, which makes their
        // alpha 0.
        const __m512 norm = _mm512_mask_div_ps(zero, _mm512_cmp_ps_mask(used, zero, _CMP_GT_OQ), one, used);
        // This division is not masked: an alpha sum of 0 gives an infinity here, but the pixels
        // concerned are overwritten by the masked moves below.
        const __m512 inv = _mm512_div_ps(one, alphaSum);
        // Colours are divided by the alpha sum, alpha by the used weight. A colour sum of 0.3 with
        // alpha sum 0.6 and used weight 0.8 becomes colour 0.5 and alpha 0.75. Only colours depend
        // on clamp; alpha is limited to 1 either way.
        __m512 colour = _mm512_mul_ps(_mm512_max_ps(zero, s), inv);
        if (clamp)
            colour = _mm512_min_ps(one, colour);
        const __m512 alpha = _mm512_min_ps(one, _mm512_mul_ps(alphaSum, norm));
        __m512 r = _mm512_mask_mov_ps(colour, alphaLanes, alpha);
        // Not positive: colours 0, alpha the sum itself.
        r = _mm512_mask_mov_ps(r, ~positive & ~alphaLanes, zero);
        // A pixel with alpha sum -0.1 thus ends as three zeros and -0.1, neither divided nor
        // limited.
        r = _mm512_mask_mov_ps(r, ~positive & alphaLanes, s);
        _mm512_storeu_ps(o, r);
    }
    // A multiple of four; the up to three pixels after it are left as they were, still sums, for
    // the caller to finish.
    return x;
}

} // namespace ZvScaleKernels

#pragma GCC diagnostic pop
#endif
