/*
 * Two definitions of one value type, chosen at compile time and alike in every operation. The
 * operators work lane by lane: lane i of a result depends on lane i of the operands alone. A
 * weighted sum thus starts from zero(), adds load() times splat(weight) for each pixel and ends in
 * store().
 */
#pragma once

// Four floats (one RGBA pixel) for the resampling loops: SSE where the
// compiler targets it, plain floats elsewhere.
#if defined(__SSE2__) || defined(_M_X64)
#include <immintrin.h>

struct ZvVec4
{
    __m128 v;
    static ZvVec4 zero() { return { _mm_setzero_ps() }; }
    static ZvVec4 splat(float f) { return { _mm_set1_ps(f) }; }
    // Unaligned, so p may be any float address, but four floats must be readable there.
    static ZvVec4 load(const float *p) { return { _mm_loadu_ps(p) }; }
    void store(float *p) const { _mm_storeu_ps(p, v); }
    ZvVec4 operator+(ZvVec4 o) const { return { _mm_add_ps(v, o.v) }; }
    ZvVec4 operator*(ZvVec4 o) const { return { _mm_mul_ps(v, o.v) }; }
};
#else
struct ZvVec4
{
    float v[4];
    static ZvVec4 zero() { return { { 0, 0, 0, 0 } }; }
    static ZvVec4 splat(float f) { return { { f, f, f, f } }; }
    static ZvVec4 load(const float *p) { return { { p[0], p[1], p[2], p[3] } }; }
    void store(float *p) const
    {
        p[0] = v[0];
        p[1] = v[1];
        p[2] = v[2];
        p[3] = v[3];
    }
    ZvVec4 operator+(ZvVec4 o) const { return { { v[0] + o.v[0], v[1] + o.v[1], v[2] + o.v[2], v[3] + o.v[3] } }; }
    ZvVec4 operator*(ZvVec4 o) const { return { { v[0] * o.v[0], v[1] * o.v[1], v[2] * o.v[2], v[3] * o.v[3] } }; }
};
#endif
