// Vector kernels of the filtered scaler, one file per instruction set; the
// scaler picks them at run time (core/zvcpufeatures.h).
//
// Rows in pairs: two rows stored pixel by pixel together (row a's pixel x,
// then row b's), so that one 8-float vector holds the same pixel of both and
// each weight and row pointer serves two rows. Quads likewise hold four rows
// (16 floats a pixel). Per pixel the operations and their order are those of
// the scalar filterRow and sumRows, so are the results.
#pragma once

#include <algorithm>

class ZvResampleTaps;

#if defined(__GNUC__) && defined(__x86_64__)
#define ZV_PAIR_AVX 1
#endif

namespace ZvScaleKernels {

// The run of rows of two windows cut where either starts or ends; each piece
// is in A, in B or in both. Returns the number of pieces.
struct Piece
{
    int from, to;
    bool inA, inB;
};

inline int cutPieces(int a0, int na, int b0, int nb, Piece *pieces)
{
    int cuts[4] = { a0, a0 + na, b0, b0 + nb };
    std::sort(cuts, cuts + 4);
    int count = 0;
    for (int c = 0; c < 3; ++c) {
        const int from = cuts[c], to = cuts[c + 1];
        const bool inA = from >= a0 && from < a0 + na, inB = from >= b0 && from < b0 + nb;
        if (from < to && (inA || inB))
            pieces[count++] = { from, to, inA, inB };
    }
    return count;
}

#ifdef ZV_PAIR_AVX
// AVX (zvscalekernelsavx.cpp).
void filterPairAvx(const ZvResampleTaps &taps, const float *pair, float *outA, float *outB, int w, int x0, int c0);
// filterPairAvx over pixels xa .. xb - 1 that share n weights, their first columns step apart
// from first on; false (nothing done) for a count it has no kernel for.
bool filterPairSharedAvx(const float *pair, const float *weights, int n, int first, int step, float *outA, float *outB,
                         int xa, int xb, int c0);
void sumRowsAvx(const float *const *rows, const float *wy, int ny, float *out, int n, int col = 0);
void sumRowsPairAvx(const float *const *rows, int lo, int a0, int na, const float *wa, int b0, int nb, const float *wb,
                    float *out, int n, int col = 0, float *outB = nullptr);
int unweightAvx(float *o, int n, const float *usedX, float usedY, bool clamp);

// AVX-512 (zvscalekernelsavx512.cpp).
void filterQuadAvx512(const ZvResampleTaps &taps, const float *quad, float *const *outs, int w, int x0, int c0);
void sumRowsAvx512(const float *const *rows, const float *wy, int ny, float *out, int n);
void sumRowsPairAvx512(const float *const *rows, int lo, int a0, int na, const float *wa, int b0, int nb,
                       const float *wb, float *out, int n, float *outB);
void sumRowsQuadAvx512(const float *const *rows, int lo, const int *f, const int *c, const float *const *w, float *out,
                       int n);
int unweightAvx512(float *o, int n, const float *usedX, float usedY, bool clamp);
#endif

} // namespace ZvScaleKernels
