// Scaling of ZvImage: threaded filtered, two-pass and nearest-neighbour.
//
// The filtered scalers work row by row on float copies of the source rows
// (linear light), keep a ring of the rows a window needs and apply
// precomputed per-column weights, so each source row is decoded and filtered
// horizontally once per task. Tasks take contiguous blocks of destination rows
// for that reason. Pixels are reached only through data() in pieces that stay
// inside one 512-pixel tile, and rows are pinned, so tiled images work too.
#include "core/zvimage.h"

#include "core/zvcpufeatures.h"
#include "core/zvimagebands.h"
#include "core/zvimagelog.h"
#include "core/zvimagethread.h"
#include "core/zvimagethreadpool.h"
#include "core/zvpixelcodec.h"
#include "core/zvresampletaps.h"
#include "core/zvrowpin.h"
#include "core/zvscalekernels.h"
#include "core/zvvec4.h"
#include "progress/zvprogress.h"

#include <QDebug>
#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using namespace ZvScaleKernels;

// The filter loops also come in an AVX build, picked at load time: its
// broadcasts are plain loads. Same operations in the same order, so the same
// results on every processor (no fused multiply-add). Not under the thread
// sanitizer: its instrumented resolver would run before the sanitizer starts.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define ZV_FILTER_CLONES __attribute__((target_clones("avx", "default")))
#else
#define ZV_FILTER_CLONES
#endif

void writeRow(ZvImage *image, int y, const uchar *bytes, int n)
{
    const int bpp = image->pixelBytes();
    ZvPixelCodec::forRowPieces(image, y, 0, n, true, [&](int x, int len, uchar *p) {
        std::memcpy(p, bytes + size_t(x) * size_t(bpp), size_t(len) * size_t(bpp));
    });
}

// Encodes pixels x0 .. end - 1 of a float row straight into row y of the
// image, piece by piece.
void writeRowGamma(ZvImage *image, int y, const float *row, int end, int x0 = 0)
{
    const ZvImageFormat format = image->format();
    ZvPixelCodec::forRowPieces(image, y, x0, end - x0, true, [&](int x, int len, uchar *p) {
        ZvPixelCodec::encodeGamma(row + size_t(x) * 4u, len, p, format);
    });
}

// Rows first .. last of the image to zero (transparent black): what a
// cancelled task leaves of a destination that was not cleared beforehand.
void clearRows(ZvImage *image, ZvRowPin &pin, int first, int last)
{
    const size_t bpp = size_t(image->pixelBytes());
    for (int y = first; y <= last; ++y) {
        pin.pin(y);
        ZvPixelCodec::forRowPieces(image, y, 0, image->width(), true,
                                   [&](int, int len, uchar *p) { std::memset(p, 0, size_t(len) * bpp); });
    }
}

// stride: floats from one pixel to the next in dst (8 for a row of a pair).
// Columns x0 .. x0 + n - 1 (n < 0: to the end of the row), from dst on.
void readRowLinear(ZvImage *image, int y, float *dst, ZvPixelCodec::AlphaScale alpha, int stride = 4, int x0 = 0,
                   int n = -1)
{
    const ZvImageFormat format = image->format();
    ZvPixelCodec::forRowPieces(image, y, x0, n < 0 ? image->width() - x0 : n, false, [&](int x, int len, uchar *p) {
        ZvPixelCodec::decodeLinear(p, format, len, dst + size_t(x - x0) * size_t(stride), alpha, stride);
    });
}

// Asks for the bytes of columns x0 .. x0 + n - 1 of row y ahead of their use.
void prefetchRow(ZvImage *image, int y, int x0, int n)
{
#if defined(__GNUC__)
    const size_t bpp = size_t(image->pixelBytes());
    ZvPixelCodec::forRowPieces(image, y, x0, n, false, [&](int, int len, uchar *p) {
        const size_t bytes = size_t(len) * bpp;
        for (size_t i = 0; i < bytes; i += 64)
            __builtin_prefetch(p + i);
        __builtin_prefetch(p + bytes - 1);
    });
#else
    Q_UNUSED(image);
    Q_UNUSED(y);
    Q_UNUSED(x0);
    Q_UNUSED(n);
#endif
}

// Contiguous block of rows for task i of n.
void blockRows(int rows, int i, int n, int &first, int &last)
{
    first = int(qint64(rows) * i / n);
    last = int(qint64(rows) * (i + 1) / n) - 1;
}

// Horizontal filter of one prepared row: out[x] = sum over i of
// w_x[i] * row[first_x + i]. Four destination pixels at a time, each summed in
// tap order exactly as alone (same results), so that the adds of one pixel
// need not wait for those of the previous one. Only pixels x0 .. w - 1 are
// made; row then starts at source column c0.
ZV_FILTER_CLONES void filterRow(const ZvResampleTaps &taps, const float *row, float *out, int w, int stride = 4,
                                int x0 = 0, int c0 = 0)
{
    const size_t st = size_t(stride);
    int x = x0;
    for (; x + 4 <= w; x += 4) {
        const float *p0 = row + size_t(taps.first(x) - c0) * st, *p1 = row + size_t(taps.first(x + 1) - c0) * st;
        const float *p2 = row + size_t(taps.first(x + 2) - c0) * st, *p3 = row + size_t(taps.first(x + 3) - c0) * st;
        const float *w0 = taps.weights(x), *w1 = taps.weights(x + 1);
        const float *w2 = taps.weights(x + 2), *w3 = taps.weights(x + 3);
        const int n0 = taps.count(x), n1 = taps.count(x + 1), n2 = taps.count(x + 2), n3 = taps.count(x + 3);
        const int m = std::min({ n0, n1, n2, n3 });
        ZvVec4 a0 = ZvVec4::zero(), a1 = a0, a2 = a0, a3 = a0;
        for (int i = 0; i < m; ++i) {
            a0 = a0 + ZvVec4::splat(w0[i]) * ZvVec4::load(p0 + st * size_t(i));
            a1 = a1 + ZvVec4::splat(w1[i]) * ZvVec4::load(p1 + st * size_t(i));
            a2 = a2 + ZvVec4::splat(w2[i]) * ZvVec4::load(p2 + st * size_t(i));
            a3 = a3 + ZvVec4::splat(w3[i]) * ZvVec4::load(p3 + st * size_t(i));
        }
        for (int i = m; i < n0; ++i)
            a0 = a0 + ZvVec4::splat(w0[i]) * ZvVec4::load(p0 + st * size_t(i));
        for (int i = m; i < n1; ++i)
            a1 = a1 + ZvVec4::splat(w1[i]) * ZvVec4::load(p1 + st * size_t(i));
        for (int i = m; i < n2; ++i)
            a2 = a2 + ZvVec4::splat(w2[i]) * ZvVec4::load(p2 + st * size_t(i));
        for (int i = m; i < n3; ++i)
            a3 = a3 + ZvVec4::splat(w3[i]) * ZvVec4::load(p3 + st * size_t(i));
        a0.store(out + size_t(x) * 4u);
        a1.store(out + size_t(x) * 4u + 4u);
        a2.store(out + size_t(x) * 4u + 8u);
        a3.store(out + size_t(x) * 4u + 12u);
    }
    for (; x < w; ++x) {
        const float *p = row + size_t(taps.first(x) - c0) * st;
        const float *wt = taps.weights(x);
        const int n = taps.count(x);
        ZvVec4 acc = ZvVec4::zero();
        for (int i = 0; i < n; ++i)
            acc = acc + ZvVec4::splat(wt[i]) * ZvVec4::load(p + st * size_t(i));
        acc.store(out + size_t(x) * 4u);
    }
}

// Vertical filter: out[x] = sum over j of wy[j] * rows[j][x] for n pixels,
// four pixels at a time, each summed in tap order as alone.
ZV_FILTER_CLONES void sumRows(const float *const *rows, const float *wy, int ny, float *out, int n, int outStride = 4)
{
    const size_t os = size_t(outStride);
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        ZvVec4 a0 = ZvVec4::zero(), a1 = a0, a2 = a0, a3 = a0;
        for (int j = 0; j < ny; ++j) {
            const ZvVec4 wj = ZvVec4::splat(wy[j]);
            const float *r = rows[j] + size_t(x) * 4u;
            a0 = a0 + wj * ZvVec4::load(r);
            a1 = a1 + wj * ZvVec4::load(r + 4);
            a2 = a2 + wj * ZvVec4::load(r + 8);
            a3 = a3 + wj * ZvVec4::load(r + 12);
        }
        a0.store(out + size_t(x) * os);
        a1.store(out + size_t(x + 1) * os);
        a2.store(out + size_t(x + 2) * os);
        a3.store(out + size_t(x + 3) * os);
    }
    for (; x < n; ++x) {
        ZvVec4 acc = ZvVec4::zero();
        for (int j = 0; j < ny; ++j)
            acc = acc + ZvVec4::splat(wy[j]) * ZvVec4::load(rows[j] + size_t(x) * 4u);
        acc.store(out + size_t(x) * os);
    }
}

// The filtered scaler's last step on a row of sums: colours divided by the
// alpha sum (so no longer weighted), negatives to 0 and, unless clamp is
// false, at most 1; alpha divided by the weight inside the source, at most 1.
// A pixel whose alpha sum is not positive becomes 0 with that alpha.
void unweightScalar(float *o, int n, const float *usedX, float usedY, bool clamp)
{
    for (int x = 0; x < n; ++x, o += 4) {
        const float s[4] = { o[0], o[1], o[2], o[3] };
        const float alphaSum = s[3];
        if (alphaSum > 0.0f) {
            const float used = usedX[x] * usedY;
            const float norm = used > 0.0f ? 1.0f / used : 0.0f;
            const float inv = 1.0f / alphaSum;
            for (int c = 0; c < 3; ++c) {
                float v = std::max(s[c], 0.0f) * inv;
                if (clamp && v > 1.0f)
                    v = 1.0f;
                o[c] = v;
            }
            o[3] = std::min(alphaSum * norm, 1.0f);
        } else {
            o[0] = o[1] = o[2] = 0.0f;
            o[3] = alphaSum;
        }
    }
}

void unweight(float *o, int n, const float *usedX, float usedY, bool clamp)
{
#ifdef ZV_PAIR_AVX
    if (zvCpuHasAvx512() || zvCpuHasAvx()) {
        const int done =
            zvCpuHasAvx512() ? unweightAvx512(o, n, usedX, usedY, clamp) : unweightAvx(o, n, usedX, usedY, clamp);
        o += size_t(done) * 4u;
        usedX += done;
        n -= done;
    }
#endif
    unweightScalar(o, n, usedX, usedY, clamp);
}

// How many source rows the filtered scaler's horizontal filter takes at once.
int rowGroup()
{
#ifdef ZV_PAIR_AVX
    if (zvCpuHasAvx512())
        return 4;
#endif
    return 2;
}

// Horizontal filter of four rows stored pixel by pixel together (only with
// AVX-512). x0 and c0 as for filterRow.
void filterQuad(const ZvResampleTaps &taps, const float *quad, float *const *outs, int w, int x0 = 0, int c0 = 0)
{
#ifdef ZV_PAIR_AVX
    filterQuadAvx512(taps, quad, outs, w, x0, c0);
#else
    Q_UNUSED(taps);
    Q_UNUSED(quad);
    Q_UNUSED(outs);
    Q_UNUSED(w);
    Q_UNUSED(x0);
    Q_UNUSED(c0);
#endif
}

// Vertical sums of four windows into a quad (only with AVX-512).
void sumRowsQuad(const float *const *rows, int lo, const int *f, const int *c, const float *const *w, float *out, int n)
{
#ifdef ZV_PAIR_AVX
    sumRowsQuadAvx512(rows, lo, f, c, w, out, n);
#else
    Q_UNUSED(rows);
    Q_UNUSED(lo);
    Q_UNUSED(f);
    Q_UNUSED(c);
    Q_UNUSED(w);
    Q_UNUSED(out);
    Q_UNUSED(n);
#endif
}

// Horizontal filter of a pair of rows into two output rows.
void filterPair(const ZvResampleTaps &taps, const float *pair, float *outA, float *outB, int w, int x0 = 0, int c0 = 0)
{
#ifdef ZV_PAIR_AVX
    if (zvCpuHasAvx()) {
        filterPairAvx(taps, pair, outA, outB, w, x0, c0);
        return;
    }
#endif
    filterRow(taps, pair, outA, w, 8, x0, c0);
    filterRow(taps, pair + 4, outB, w, 8, x0, c0);
}

// The longest run of output pixels whose taps are alike: the same count and weights, bit for
// bit, and first columns a fixed step apart (the inside of a halving, say). Empty when no run
// is long enough to be worth it.
struct SharedTaps
{
    int from = 0, to = 0, step = 0;
};

SharedTaps sharedTaps(const ZvResampleTaps &taps)
{
    SharedTaps best, run;
    const int n = taps.size();
    for (int x = 1; x < n; ++x) {
        const int count = taps.count(x);
        const int step = taps.first(x) - taps.first(x - 1);
        const bool alike = count == taps.count(x - 1) && count > 0 &&
                           std::memcmp(taps.weights(x), taps.weights(x - 1), size_t(count) * sizeof(float)) == 0;
        if (alike && run.to == x && step == run.step) {
            run.to = x + 1;
        } else if (alike) {
            run = { x - 1, x + 1, step };
        } else {
            continue;
        }
        if (run.to - run.from > best.to - best.from)
            best = run;
    }
    return best.to - best.from >= 16 ? best : SharedTaps();
}

// filterPair of whole rows, the run of alike taps through its own kernel where there is one.
void filterPairRun(const ZvResampleTaps &taps, const SharedTaps &run, const float *pair, float *outA, float *outB,
                   int w)
{
#ifdef ZV_PAIR_AVX
    if (run.to > run.from && run.to <= w && zvCpuHasAvx()) {
        const float *weights = taps.weights(run.from);
        if (filterPairSharedAvx(pair, weights, taps.count(run.from), taps.first(run.from), run.step, outA, outB,
                                run.from, run.to, 0)) {
            filterPairAvx(taps, pair, outA, outB, run.from, 0, 0);
            filterPairAvx(taps, pair, outA, outB, w, run.to, 0);
            return;
        }
    }
#else
    Q_UNUSED(run);
#endif
    filterPair(taps, pair, outA, outB, w);
}

void sumRowsFast(const float *const *rows, const float *wy, int ny, float *out, int n)
{
#ifdef ZV_PAIR_AVX
    if (zvCpuHasAvx512()) {
        sumRowsAvx512(rows, wy, ny, out, n);
        return;
    }
    if (zvCpuHasAvx()) {
        sumRowsAvx(rows, wy, ny, out, n);
        return;
    }
#endif
    sumRows(rows, wy, ny, out, n);
}

// Without outB, A and B go to out as a pair; with it, A to out and B to outB.
void sumRowsPair(const float *const *rows, int lo, int a0, int na, const float *wa, int b0, int nb, const float *wb,
                 float *out, int n, float *outB = nullptr)
{
#ifdef ZV_PAIR_AVX
    if (zvCpuHasAvx512()) {
        sumRowsPairAvx512(rows, lo, a0, na, wa, b0, nb, wb, out, n, outB);
        return;
    }
    if (zvCpuHasAvx()) {
        sumRowsPairAvx(rows, lo, a0, na, wa, b0, nb, wb, out, n, 0, outB);
        return;
    }
#endif
    if (outB) {
        sumRows(rows + (a0 - lo), wa, na, out, n);
        sumRows(rows + (b0 - lo), wb, nb, outB, n);
        return;
    }
    sumRows(rows + (a0 - lo), wa, na, out, n, 8);
    sumRows(rows + (b0 - lo), wb, nb, out + 4, n, 8);
}

// Float buffers kept per thread from one task to the next, so a job writes
// into memory that is already paged in instead of faulting fresh pages in.
// Big sets are given back; a nested user on the same thread gets its own.
class ThreadScratch
{
public:
    ThreadScratch()
        : m_store(inUse() ? &m_own : &shared())
    {
        if (m_store != &m_own)
            inUse() = true;
    }
    ~ThreadScratch()
    {
        if (m_store == &m_own)
            return;
        size_t bytes = 0;
        for (const std::vector<float> &v : *m_store)
            bytes += v.capacity() * sizeof(float);
        if (bytes > KeepBytes)
            *m_store = {};
        inUse() = false;
    }
    ThreadScratch(const ThreadScratch &) = delete;
    ThreadScratch &operator=(const ThreadScratch &) = delete;

    // At least n floats, contents undefined, from a 64-byte boundary: a
    // vector load that straddles two cache lines costs two.
    float *floats(int slot, size_t n)
    {
        std::vector<float> &v = (*m_store)[size_t(slot)];
        if (v.size() < n + 15)
            v.resize(n + 15);
        const uintptr_t at = reinterpret_cast<uintptr_t>(v.data());
        return v.data() + ((64 - at % 64) % 64) / sizeof(float);
    }

private:
    using Store = std::array<std::vector<float>, 4>;
    // Enough for the rows a 6000-pixel-wide source keeps in flight.
    static constexpr size_t KeepBytes = size_t(4) << 20;
    static Store &shared()
    {
        thread_local Store store;
        return store;
    }
    static bool &inUse()
    {
        thread_local bool used = false;
        return used;
    }
    Store m_own;
    Store *m_store;
};

// A ring of source rows, each already prepared (decoded and maybe filtered
// horizontally); row k lives in slot k mod size, so any run of up to size
// consecutive rows is held at once.
class RowRing
{
public:
    RowRing(int slotCount, size_t floatsPerRow, ThreadScratch &scratch, int slot)
        : RowRing(slotCount, floatsPerRow, scratch.floats(slot, size_t(std::max(1, slotCount)) * floatsPerRow))
    {
    }
    // In storage of at least max(1, slotCount) * floatsPerRow floats.
    RowRing(int slotCount, size_t floatsPerRow, float *storage)
        : m_slots(std::max(1, slotCount))
        , m_stride(floatsPerRow)
        , m_rows(storage)
        , m_rowOf(size_t(m_slots), -1)
    {
    }
    bool holds(int k) const { return m_rowOf[size_t(k % m_slots)] == k; }
    // The slot of row k, taken for it: the caller fills it.
    float *claim(int k)
    {
        m_rowOf[size_t(k % m_slots)] = k;
        return at(k);
    }
    float *at(int k) const { return m_rows + size_t(k % m_slots) * m_stride; }

private:
    int m_slots;
    size_t m_stride;
    float *m_rows;
    std::vector<int> m_rowOf;
};

// The rows spanned by the windows of destination rows y .. y + n - 1 when
// they go together, else 0: none empty, each overlapping or touching the
// next, and the span at most (n + 1) / 2 windows and two rows more (which
// bounds the ring).
int groupSpan(const ZvResampleTaps &ty, int y, int n)
{
    int lo = INT_MAX, hi = INT_MIN;
    for (int k = 0; k < n; ++k) {
        const int f = ty.first(y + k), c = ty.count(y + k);
        if (c <= 0 || (k > 0 && (f > hi || f + c < lo)))
            return 0;
        lo = std::min(lo, f);
        hi = std::max(hi, f + c);
    }
    const int span = hi - lo;
    return span <= ty.maxCount() * (n + 1) / 2 + 2 ? span : 0;
}

// Threaded filtered scaler: colours weighted by alpha, weights renormalised
// over the taps inside the source.
class ScaleThread : public ZvImageThread
{
public:
    // Shared with the caller, so the taps live as long as the last task
    // that reads them, whatever the caller's frame does.
    std::shared_ptr<const ZvResampleTaps> m_tx;
    std::shared_ptr<const ZvResampleTaps> m_ty;
    // The destination was not cleared: rows left by a cancel are cleared here.
    bool m_clearOnCancel = false;

    void run() override
    {
        const int srcWidth = m_src->width();
        const int w = m_dst->width();
        const ZvImageFormat dstFormat = m_dst->format();
        const bool clampColour = dstFormat != ZvImageFormatFloat;
        ThreadScratch scratch;
        // Destination rows go in pairs where their windows chain up, and
        // source rows in groups of up to four (see prepare), whose last rows
        // may lie past the windows: three slots more.
        int span = std::max(1, m_ty->maxCount());
        for (int y = m_firstRow; y < m_lastRow; ++y)
            span = std::max(span, groupSpan(*m_ty, y, 2));
        RowRing ring(span + 3, size_t(w) * 4u, scratch, 0);
        float *const decoded = scratch.floats(1, size_t(srcWidth) * 4u + 4u);
        std::fill(decoded + size_t(srcWidth) * 4u, decoded + size_t(srcWidth) * 4u + 4u, 0.0f);
        const int group = rowGroup();
        float *const grouped = scratch.floats(3, size_t(srcWidth) * 4u * size_t(group));
        float *const outRows = scratch.floats(2, size_t(w) * 8u);
        std::vector<const float *> rows(static_cast<size_t>(span));
        ZvRowPin srcPin(m_src);
        ZvRowPin dstPin(m_dst);
        // The last source row this task reads: no group reaches past it.
        const int lastSource = m_lastRow >= m_firstRow ? m_ty->first(m_lastRow) + m_ty->count(m_lastRow) - 1 : -1;

        // Source rows go through the horizontal filter together where they
        // can, stored pixel by pixel: each weight is then loaded once for all.
        auto prepare = [&](int k) {
            int n = 1;
            while (n < group && k + n <= lastSource && !ring.holds(k + n))
                ++n;
            n = n >= 4 ? 4 : (n >= 2 ? 2 : 1);
            if (n == 1) {
                srcPin.pin(k);
                readRowLinear(m_src, k, decoded, ZvPixelCodec::AlphaWeighted);
                filterRow(*m_tx, decoded, ring.claim(k), w);
                return;
            }
            float *outs[4];
            for (int i = 0; i < n; ++i) {
                srcPin.pin(k + i);
                readRowLinear(m_src, k + i, grouped + 4 * i, ZvPixelCodec::AlphaWeighted, 4 * n);
                outs[i] = ring.claim(k + i);
            }
            if (n == 4)
                filterQuad(*m_tx, grouped, outs, w);
            else
                filterPair(*m_tx, grouped, outs[0], outs[1], w);
        };

        auto fetch = [&](int first, int n) {
            for (int j = 0; j < n; ++j) {
                if (!ring.holds(first + j))
                    prepare(first + j);
                rows[size_t(j)] = ring.at(first + j);
            }
        };

        int sinceClean = 0;
        for (int y = m_firstRow; y <= m_lastRow;) {
            if (isCanceled()) {
                if (m_clearOnCancel)
                    clearRows(m_dst, dstPin, y, m_lastRow);
                break;
            }
            const int a0 = m_ty->first(y), na = m_ty->count(y);
            int n = 1;
            if (y < m_lastRow && groupSpan(*m_ty, y, 2) > 0) {
                // Each ring row read once for both sums.
                const int b0 = m_ty->first(y + 1), lo = std::min(a0, b0);
                fetch(lo, groupSpan(*m_ty, y, 2));
                sumRowsPair(rows.data(), lo, a0, na, m_ty->weights(y), b0, m_ty->count(y + 1), m_ty->weights(y + 1),
                            outRows, w, outRows + size_t(w) * 4u);
                n = 2;
            } else {
                fetch(a0, na);
                sumRowsFast(rows.data(), m_ty->weights(y), na, outRows, w);
            }
            for (int k = 0; k < n; ++k) {
                float *row = outRows + size_t(w) * 4u * size_t(k);
                unweight(row, w, m_tx->usedData(), m_ty->used(y + k), clampColour);
                dstPin.pin(y + k);
                writeRowGamma(m_dst, y + k, row, w);
            }
            y += n;
            sinceClean += n;
            if (sinceClean >= 16) {
                cleanCache();
                sinceClean = 0;
            }
            addRowsDone(n);
        }
    }
};

// Two-pass scaler: the vertical pass into a float row of source width, then
// the horizontal pass from it. Destination rows go up to four at a time where
// their windows overlap, so each source row is read once for all of them.
// The columns go in strips, each with its own ring of source rows small
// enough to stay in a core's own cache while a run of destination rows is
// made from it: a ring of whole rows is several megabytes, and every window
// read it again from the shared cache. A strip's source columns reach a
// window's width past its edges, so every destination pixel sees exactly the
// columns and sums it would see alone. Colours are not weighted by alpha;
// alpha is averaged like a colour.
class TwoPassRows
{
public:
    // Destination rows one call of process() makes at most.
    static constexpr int RunRows = 16;

    TwoPassRows(ZvImage *src, ZvImage *dst, const ZvResampleTaps &tx, const ZvResampleTaps &ty)
        : m_src(src)
        , m_dst(dst)
        , m_tx(tx)
        , m_ty(ty)
        , m_w(dst->width())
        , m_group(largestGroup(ty, src->width()))
        , m_rows(size_t(ringRows(ty, m_group)))
        , m_srcPin(src)
        , m_dstPin(dst)
    {
        const int ringSlots = ringRows(ty, m_group);
        const int count = stripCount(tx, src->width(), ringSlots);
        size_t ringFloats = 0, widest = 0;
        for (int s = 0; s < count; ++s) {
            Strip strip;
            strip.x0 = int(qint64(m_w) * s / count);
            strip.x1 = int(qint64(m_w) * (s + 1) / count);
            // Every pixel's first column, even one without taps, lies at or after c0.
            strip.c0 = INT_MAX;
            int c1 = 0;
            for (int x = strip.x0; x < strip.x1; ++x) {
                strip.c0 = std::min(strip.c0, tx.first(x));
                c1 = std::max(c1, tx.first(x) + tx.count(x));
            }
            c1 = std::min(c1, src->width());
            strip.c0 = std::min(strip.c0, c1);
            // Whole 16-pixel blocks for the vertical sums where the source is wide enough: the
            // extra columns cost less than the sums' one-pixel tail.
            const int wider = std::min((c1 - strip.c0 + 15) / 16 * 16, src->width());
            strip.c0 = std::max(0, std::min(strip.c0, c1 - wider));
            c1 = strip.c0 + std::max(c1 - strip.c0, wider);
            strip.width = c1 - strip.c0;
            ringFloats += size_t(std::max(1, ringSlots)) * size_t(strip.width) * 4u;
            widest = std::max(widest, size_t(strip.width));
            m_strips.push_back(strip);
        }
        float *ring = m_scratch.floats(0, ringFloats);
        for (Strip &strip : m_strips) {
            m_rings.emplace_back(ringSlots, size_t(strip.width) * 4u, ring);
            ring += size_t(std::max(1, ringSlots)) * size_t(strip.width) * 4u;
        }
        m_mid = m_scratch.floats(1, widest * 4u * size_t(m_group));
        m_out[0] = m_scratch.floats(2, size_t(m_w) * 16u);
        for (int k = 1; k < 4; ++k)
            m_out[k] = m_out[0] + size_t(m_w) * 4u * size_t(k);
    }

    // Destination rows y .. at most last, up to RunRows of them, strip by
    // strip. Returns the number of rows written.
    int process(int y, int last)
    {
        int end = std::min(last, y + RunRows - 1);
        if (m_strips.size() > 1) {
            // Each strip goes back to the top of the run, and a tiled image holds one 512-row
            // band pinned: a run's destination rows stay in one band, and so do the source rows
            // it reads first. Where one window's new rows cross into the next band, that row
            // goes alone, the rows before the band's end read into every strip first.
            end = std::min(end, y | 511);
            const int from = std::max(m_readTo + 1, m_ty.first(y));
            while (end > y && (lastSourceRow(y, end) >> 9) > (from >> 9))
                --end;
            if ((lastSourceRow(y, end) >> 9) > (from >> 9)) {
                for (size_t s = 0; s < m_strips.size(); ++s)
                    fetch(m_strips[s], m_rings[s], from, (from | 511) - from + 1);
            }
        }
        for (size_t s = 0; s < m_strips.size(); ++s) {
            for (int r = y; r <= end;)
                r += processStrip(s, r, end);
        }
        m_readTo = std::max(m_readTo, lastSourceRow(y, end));
        return end - y + 1;
    }

private:
    struct Strip
    {
        // Destination columns x0 .. x1 - 1, made from source columns c0 .. c0 + width - 1.
        int x0, x1, c0, width;
    };

    // Destination row y of one strip, and the rows after it up to last in a
    // group of four or a pair when their windows chain up (see groupSpan).
    // Returns the number of rows made.
    int processStrip(size_t s, int y, int last)
    {
        const Strip &strip = m_strips[s];
        RowRing &ring = m_rings[s];
        if (m_group == 4 && y + 3 <= last && groupSpan(m_ty, y, 4) > 0) {
            int f[4], c[4];
            const float *w[4];
            float *outs[4] = { m_out[0], m_out[1], m_out[2], m_out[3] };
            int lo = INT_MAX;
            for (int k = 0; k < 4; ++k) {
                f[k] = m_ty.first(y + k);
                c[k] = m_ty.count(y + k);
                w[k] = m_ty.weights(y + k);
                lo = std::min(lo, f[k]);
            }
            fetch(strip, ring, lo, groupSpan(m_ty, y, 4));
            sumRowsQuad(m_rows.data(), lo, f, c, w, m_mid, strip.width);
            filterQuad(m_tx, m_mid, outs, strip.x1, strip.x0, strip.c0);
            for (int k = 0; k < 4; ++k)
                write(strip, y + k, m_out[k]);
            return 4;
        }
        const int a0 = m_ty.first(y), na = m_ty.count(y);
        if (m_group >= 2 && y + 1 <= last && groupSpan(m_ty, y, 2) > 0) {
            const int b0 = m_ty.first(y + 1), nb = m_ty.count(y + 1);
            const int lo = std::min(a0, b0);
            fetch(strip, ring, lo, groupSpan(m_ty, y, 2));
            sumRowsPair(m_rows.data(), lo, a0, na, m_ty.weights(y), b0, nb, m_ty.weights(y + 1), m_mid, strip.width);
            filterPair(m_tx, m_mid, m_out[0], m_out[1], strip.x1, strip.x0, strip.c0);
            write(strip, y, m_out[0]);
            write(strip, y + 1, m_out[1]);
            return 2;
        }
        fetch(strip, ring, a0, na);
        sumRowsFast(m_rows.data(), m_ty.weights(y), na, m_mid, strip.width);
        filterRow(m_tx, m_mid, m_out[0], strip.x1, 4, strip.x0, strip.c0);
        write(strip, y, m_out[0]);
        return 1;
    }

    // The last source row that destination rows y .. end read.
    int lastSourceRow(int y, int end) const
    {
        int row = -1;
        for (int k = y; k <= end; ++k)
            row = std::max(row, m_ty.first(k) + m_ty.count(k) - 1);
        return row;
    }

    // Rows the ring needs when destination rows go in groups of up to `group`.
    static int ringRows(const ZvResampleTaps &ty, int group)
    {
        int rows = std::max(1, ty.maxCount());
        for (int y = 0; y < ty.size(); ++y)
            for (int n = 2; n <= group; n *= 2)
                if (y + n <= ty.size())
                    rows = std::max(rows, groupSpan(ty, y, n));
        return rows;
    }
    // Groups cost ring rows: for a very wide source they stay small enough
    // that the ring is at most 16 MiB, or no bigger than for single rows.
    static int largestGroup(const ZvResampleTaps &ty, int srcWidth)
    {
        const qint64 rowBytes = qint64(srcWidth) * 16;
        const qint64 budget = std::max<qint64>(qint64(16) << 20, rowBytes * std::max(1, ty.maxCount()));
        int group = rowGroup();
        while (group > 1 && rowBytes * ringRows(ty, group) > budget)
            group /= 2;
        return group;
    }
    // Strips whose rings take about StripBytes each, a quarter of a core's
    // own cache on today's processors: room is left for the rows streaming
    // through. None narrower than eight windows (the columns two strips share
    // are read twice).
    static int stripCount(const ZvResampleTaps &tx, int srcWidth, int ringSlots)
    {
        constexpr qint64 StripBytes = qint64(256) << 10;
        const qint64 bytes = qint64(srcWidth) * 16 * std::max(1, ringSlots);
        const qint64 most = std::max(1, std::min(tx.size(), srcWidth / (8 * std::max(1, tx.maxCount()))));
        return int(std::clamp<qint64>((bytes + StripBytes - 1) / StripBytes, 1, most));
    }
    void fetch(const Strip &strip, RowRing &ring, int first, int n)
    {
        for (int j = 0; j < n; ++j) {
            const int k = first + j;
            if (!ring.holds(k)) {
                m_srcPin.pin(k);
                // A later row's piece while this one decodes: a strip's piece of a row is too
                // short for the processor to see the stream. Only inside the pinned band.
                const int ahead = k + 2;
                if (ahead < m_src->height() && (ahead >> 9) == (k >> 9))
                    prefetchRow(m_src, ahead, strip.c0, strip.width);
                readRowLinear(m_src, k, ring.claim(k), ZvPixelCodec::AlphaRaw, 4, strip.c0, strip.width);
            }
            m_rows[size_t(j)] = ring.at(k);
        }
    }
    void write(const Strip &strip, int y, const float *row)
    {
        m_dstPin.pin(y);
        writeRowGamma(m_dst, y, row, strip.x1, strip.x0);
    }

    ZvImage *m_src;
    ZvImage *m_dst;
    const ZvResampleTaps &m_tx;
    const ZvResampleTaps &m_ty;
    int m_w;
    ThreadScratch m_scratch;
    int m_group;
    std::vector<Strip> m_strips;
    std::vector<RowRing> m_rings;
    float *m_mid = nullptr;
    // The last source row read so far.
    int m_readTo = -1;
    // Destination rows as floats, one after the other in one buffer.
    float *m_out[4];
    std::vector<const float *> m_rows;
    ZvRowPin m_srcPin;
    ZvRowPin m_dstPin;
};

// The destination rows of one job, a contiguous block per task. A task works
// down its own block a run at a time; one whose block is used up takes the
// lower half of what is left of the fullest block. A task that starts late or
// shares its core with other work then holds nobody up, and each task still
// reads long runs of consecutive rows.
class RowBlocks
{
public:
    RowBlocks(int rows, int tasks)
        : m_next(size_t(tasks))
        , m_end(size_t(tasks))
        , m_started(size_t(tasks), false)
    {
        for (int i = 0; i < tasks; ++i) {
            int first, last;
            blockRows(rows, i, tasks, first, last);
            m_next[size_t(i)] = first;
            m_end[size_t(i)] = last + 1;
        }
    }

    // Up to `want` rows for task i from *first on; 0 when no block is left
    // that is worth splitting. A share smaller than `least` rows is not taken
    // from a task at work: starting elsewhere costs the rows a window reads.
    // A task that has not started yet has nothing to lose: a block of its
    // too small to split goes whole. Near the end the runs get shorter (down to `fewest` rows), so
    // that the tasks finish together.
    int take(int i, int want, int fewest, int least, int *first)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const size_t me = size_t(i);
        m_started[me] = true;
        if (m_next[me] >= m_end[me]) {
            // The most rows to be had from one block.
            size_t from = me;
            int most = 0;
            for (size_t j = 0; j < m_next.size(); ++j) {
                const int left = m_end[j] - m_next[j];
                const int half = left / 2;
                const int share = half >= least ? half : (m_started[j] ? 0 : left);
                if (share > most) {
                    most = share;
                    from = j;
                }
            }
            if (most == 0)
                return 0;
            m_end[me] = m_end[from];
            m_next[me] = m_end[from] = m_end[from] - most;
        }
        *first = m_next[me];
        int left = 0;
        for (size_t j = 0; j < m_next.size(); ++j)
            left += m_end[j] - m_next[j];
        want = std::clamp(left / (2 * int(m_next.size())), std::min(fewest, want), want);
        const int n = std::min(want, m_end[me] - m_next[me]);
        m_next[me] += n;
        return n;
    }

    // What is left of task i's block, taken: first .. end - 1.
    void takeRest(int i, int *first, int *end)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        *first = m_next[size_t(i)];
        *end = m_end[size_t(i)];
        m_next[size_t(i)] = *end;
    }

private:
    std::mutex m_mutex;
    std::vector<int> m_next;
    std::vector<int> m_end;
    std::vector<bool> m_started;
};

class ScaleImageThread : public ZvImageThread
{
public:
    std::shared_ptr<const ZvResampleTaps> m_tx;
    std::shared_ptr<const ZvResampleTaps> m_ty;
    std::shared_ptr<RowBlocks> m_blocks;
    int m_index = 0;

    bool m_clearOnCancel = false;

    void run() override
    {
        TwoPassRows rows(m_src, m_dst, *m_tx, *m_ty);
        int y = 0, n;
        while ((n = m_blocks->take(m_index, TwoPassRows::RunRows, 4, 8, &y)) > 0) {
            if (isCanceled()) {
                if (m_clearOnCancel) {
                    ZvRowPin pin(m_dst);
                    clearRows(m_dst, pin, y, y + n - 1);
                    int end;
                    m_blocks->takeRest(m_index, &y, &end);
                    clearRows(m_dst, pin, y, end - 1);
                }
                break;
            }
            for (int done = 0; done < n;)
                done += rows.process(y + done, y + n - 1);
            cleanCache();
            addRowsDone(n);
        }
    }
};

// Nearest neighbour on the stored values: no filtering, no gamma.
class FastScaleThread : public ZvImageThread
{
public:
    const std::vector<int> *m_columns = nullptr;

    void run() override
    {
        const int srcWidth = m_src->width();
        const qint64 srcHeight = m_src->height();
        const int w = m_dst->width();
        const qint64 h = m_dst->height();
        const ZvImageFormat srcFormat = m_src->format();
        const ZvImageFormat dstFormat = m_dst->format();
        const size_t srcBpp = size_t(m_src->pixelBytes());
        const size_t dstBpp = size_t(m_dst->pixelBytes());
        const bool sameFormat = srcFormat == dstFormat;
        std::vector<uchar> gathered(size_t(w) * srcBpp);
        std::vector<float> raw(sameFormat ? 0 : size_t(w) * 4u);
        std::vector<uchar> converted(sameFormat ? 0 : size_t(w) * dstBpp);
        const std::vector<int> &columns = *m_columns;
        ZvRowPin srcPin(m_src);
        ZvRowPin dstPin(m_dst);

        for (int y = m_firstRow; y <= m_lastRow; y += m_step) {
            if (isCanceled())
                break;
            const int sy = int(y * srcHeight / h);
            srcPin.pin(sy);
            int dx = 0;
            ZvPixelCodec::forRowPieces(m_src, sy, 0, srcWidth, false, [&](int px, int len, uchar *p) {
                const int end = px + len;
                while (dx < w && columns[size_t(dx)] < end) {
                    std::memcpy(gathered.data() + size_t(dx) * srcBpp, p + size_t(columns[size_t(dx)] - px) * srcBpp,
                                srcBpp);
                    ++dx;
                }
            });
            const uchar *out = gathered.data();
            if (!sameFormat) {
                ZvPixelCodec::decodeRaw(gathered.data(), srcFormat, w, raw.data());
                ZvPixelCodec::encodeRaw(raw.data(), w, converted.data(), dstFormat);
                out = converted.data();
            }
            dstPin.pin(y);
            writeRow(m_dst, y, out, w);
            if (y % 16 == 0)
                cleanCache();
            addRowsDone();
        }
    }
};

void startProgress(const QSharedPointer<ZvProgress> &progress, int maximum)
{
    if (!progress)
        return;
    progress->start();
    progress->setLabel(ZvImage::tr("Image rescaling..."));
    progress->setMaximum(maximum);
}

bool finishProgress(const QSharedPointer<ZvProgress> &progress)
{
    if (!progress)
        return true;
    progress->stop();
    return !progress->canceled();
}

// The rows shared out over tasks that take them as they go (see RowBlocks).
void shareRows(ScaleImageThread *task, int i, int n, std::shared_ptr<RowBlocks> &blocks)
{
    if (!blocks)
        blocks = std::make_shared<RowBlocks>(task->m_dst->height(), n);
    task->m_blocks = blocks;
    task->m_index = i;
}

// Or one fixed contiguous block of destination rows per task.
void shareRows(ZvImageThread *task, int i, int n, std::shared_ptr<RowBlocks> &)
{
    blockRows(task->m_dst->height(), i, n, task->m_firstRow, task->m_lastRow);
    task->m_step = 1;
}

// Waits for all tasks. With no progress to feed or watch for a cancel, the
// calling thread does the first task's share itself instead of waiting idle.
template <typename Task>
void runResampleTasks(ZvImage *src, ZvImage *dst, std::shared_ptr<const ZvResampleTaps> tx,
                      std::shared_ptr<const ZvResampleTaps> ty, int n, QSharedPointer<ZvProgress> progress,
                      bool clearOnCancel)
{
    QList<ZvImageThread *> tasks;
    std::shared_ptr<RowBlocks> blocks;
    for (int i = 0; i < n; ++i) {
        auto *task = new Task;
        task->m_src = src;
        task->m_dst = dst;
        task->m_tx = tx;
        task->m_ty = ty;
        task->m_clearOnCancel = clearOnCancel;
        shareRows(task, i, n, blocks);
        tasks.append(task);
    }
    const int own = progress ? 0 : 1;
    for (int i = own; i < n; ++i)
        tasks[i]->start();
    if (own)
        tasks[0]->run();
    WaitForRenderThreads(tasks, progress);
}

} // namespace

bool ZvImage::scaled(QSharedPointer<ZvImage> src, QSharedPointer<ZvProgress> progress, QSize size)
{
    return scaled(src, progress, unsigned(size.width()), unsigned(size.height()));
}

bool ZvImage::scaled(QSharedPointer<ZvImage> src, QSharedPointer<ZvProgress> progress, unsigned w, unsigned h)
{
    if (!src)
        return false;
    // Every row gets written (or cleared on a cancel): no clear beforehand,
    // which would be a pass over the whole destination on this one thread.
    if (w != 0)
        initForOverwrite(int(w), int(h), src->format());
    if (width() == 0 || height() == 0)
        return false;
    m_iccProfile = src->m_iccProfile;
    startProgress(progress, height());

    QElapsedTimer timer;
    timer.start();
    const int n = zvImageTaskCount();
    qCDebug(zvImageLog).nospace() << "start scaled, threads " << n;

    ZvImageFilterKernel kernel;
    float support;
    setupFilter(settingsFilterType(), kernel, support);
    // A source the JPEG reader decoded at a reduced size is sampled where its full-size decode would be.
    const int reduction = src->m_options.value("decodedscale", 1).toInt();
    const QSize full = src->m_options.value("decodedfrom").toSize();
    auto tx = ZvResampleTaps::sharedFiltered(kernel, support, src->width(), width(), reduction, full.width());
    auto ty = ZvResampleTaps::sharedFiltered(kernel, support, src->height(), height(), reduction, full.height());

    runResampleTasks<ScaleThread>(src.data(), this, tx, ty, n, progress, w != 0);
    qCDebug(zvImageLog).nospace() << "Scaling time " << timer.elapsed() << " ms";
    return finishProgress(progress);
}

bool ZvImage::scaleImage(QSharedPointer<ZvImage> src, QSharedPointer<ZvProgress> progress, unsigned w, unsigned h)
{
    if (!src || src->width() == 0 || src->height() == 0)
        return false;
    if (progress && progress->canceled())
        return false;
    if (w != 0)
        initForOverwrite(int(w), int(h), format());
    if (width() == 0 || height() == 0)
        return false;
    m_iccProfile = src->m_iccProfile;
    startProgress(progress, height());

    QElapsedTimer timer;
    timer.start();
    qCDebug(zvImageLog) << "start scaleImage";
    const int n = zvImageTaskCount();
    ZvImageFilterKernel kernel;
    float support;
    setupFilter(settingsFilterType(), kernel, support);
    auto tx = ZvResampleTaps::sharedTwoPass(kernel, support, src->width(), width(), false);
    auto ty = ZvResampleTaps::sharedTwoPass(kernel, support, src->height(), height(), true);

    runResampleTasks<ScaleImageThread>(src.data(), this, tx, ty, n, progress, w != 0);
    qCDebug(zvImageLog).nospace() << "Scaling time " << timer.elapsed() << " ms "
                                  << " Threads: " << n;
    return finishProgress(progress);
}

bool ZvImage::scaled_nothread(QSharedPointer<ZvImage> src, QSharedPointer<ZvProgress> progress, unsigned w, unsigned h)
{
    if (!src || src->width() == 0 || src->height() == 0)
        return false;
    if (progress && progress->canceled())
        return false;
    if (w != 0)
        init(int(w), int(h), format(), ZvColor(0, 0, 0, 0));
    if (width() == 0 || height() == 0)
        return false;
    m_iccProfile = src->m_iccProfile;
    const qint64 total = qint64(width()) + height();
    if (progress) {
        progress->setLabel(tr("Image rescaling..."));
        progress->setMaximum(int(std::min<qint64>(total, INT_MAX)));
        progress->start();
    }

    QElapsedTimer timer;
    timer.start();
    qCDebug(zvImageLog) << "start scaled_nothread";
    ZvImageFilterKernel kernel;
    float support;
    setupFilter(settingsFilterType(), kernel, support);
    const ZvResampleTaps tx = ZvResampleTaps::twoPass(kernel, support, src->width(), width(), false);
    const ZvResampleTaps ty = ZvResampleTaps::twoPass(kernel, support, src->height(), height(), true);

    TwoPassRows rows(src.data(), this, tx, ty);
    qint64 done = 0;
    for (int y = 0; y < height();) {
        y += rows.process(y, height() - 1);
        cleanCache();
        // Each row covers its share of the row and column work.
        done = total * y / height();
        if (progress) {
            progress->setValue(int(done));
            if (progress->canceled())
                break;
        }
    }
    qCDebug(zvImageLog).nospace() << "Scaling time " << timer.elapsed() << " ms " << done << " Threads: " << 1;
    return finishProgress(progress);
}

bool ZvImage::fastScaled(QSharedPointer<ZvImage> src, QSharedPointer<ZvProgress> progress, unsigned w, unsigned h)
{
    if (!src || src->width() == 0 || src->height() == 0)
        return false;
    qCDebug(zvImageLog) << "Start fast image scaling";
    QElapsedTimer timer;
    timer.start();
    if (w != 0)
        init(int(w), int(h), format(), ZvColor(0, 0, 0, 0));
    m_iccProfile = src->m_iccProfile;
    startProgress(progress, height());

    if (width() > 0 && height() > 0) {
        std::vector<int> columns(static_cast<size_t>(width()));
        for (int x = 0; x < width(); ++x)
            columns[size_t(x)] = int(qint64(x) * src->width() / width());
        const int n = zvImageTaskCount();
        QList<ZvImageThread *> tasks;
        for (int i = 0; i < n; ++i) {
            auto *task = new FastScaleThread;
            task->m_src = src.data();
            task->m_dst = this;
            task->m_columns = &columns;
            task->m_firstRow = i;
            task->m_lastRow = height() - 1;
            task->m_step = n;
            task->start();
            tasks.append(task);
        }
        WaitForRenderThreads(tasks, progress);
    }
    qCDebug(zvImageLog).nospace() << "Scaling time " << timer.elapsed() << " ms";
    return finishProgress(progress);
}

// ---- row by row

struct ZvRowScaler::State
{
    QSize source;
    QSize target;
    bool clamp = true;
    std::shared_ptr<const ZvResampleTaps> tx;
    std::shared_ptr<const ZvResampleTaps> ty;
    SharedTaps sharedX;
    std::vector<float> ringStore;
    std::unique_ptr<RowRing> ring;
    std::vector<float> decoded;
    // Two source rows pixel by pixel together: the horizontal filter loads each weight once
    // for both, as the whole-picture scaler does.
    std::vector<float> pair;
    int pending = -1; // the source row waiting in the pair's first half
    std::vector<float> out;
    std::vector<const float *> rows;
    int nextSource = 0;
    int nextTarget = 0;
};

ZvRowScaler::ZvRowScaler(QSize source, QSize target, ZvImageFormat format)
    : d(new State)
{
    d->source = source;
    d->target = target;
    d->clamp = format != ZvImageFormatFloat;
    ZvImageFilterKernel kernel;
    float support;
    setupFilter(settingsFilterType(), kernel, support);
    d->tx = ZvResampleTaps::sharedFiltered(kernel, support, source.width(), target.width());
    d->ty = ZvResampleTaps::sharedFiltered(kernel, support, source.height(), target.height());
    d->sharedX = sharedTaps(*d->tx);
    // A row stays held until the last window that reads it is made; the windows move down
    // with the target rows, so a ring a little wider than the widest window holds them all.
    const int ringSlots = std::max(1, d->ty->maxCount()) * 2 + 4;
    const size_t perRow = size_t(std::max(1, target.width())) * 4u;
    d->ringStore.resize(size_t(ringSlots) * perRow);
    d->ring = std::make_unique<RowRing>(ringSlots, perRow, d->ringStore.data());
    // The filter may read one pixel past the row's end: zeros.
    d->decoded.assign(size_t(source.width()) * 4u + 4u, 0.0f);
    d->pair.assign(size_t(source.width()) * 8u + 8u, 0.0f);
    d->out.resize(perRow * 2);
    d->rows.resize(size_t(ringSlots));
}

ZvRowScaler::~ZvRowScaler() = default;

QSize ZvRowScaler::target() const { return d->target; }

void ZvRowScaler::push(ZvImage *image, int y, const std::function<void(int, const float *)> &done)
{
    const int k = d->nextSource++;
    const int w = d->target.width();
    const bool last = d->nextSource == d->source.height();
    // The row is decoded now, as the caller's image may change after the call; a row without a
    // partner waits for the next one, and the rows it completes with it.
    if (d->pending < 0 && !last) {
        readRowLinear(image, y, d->pair.data(), ZvPixelCodec::AlphaWeighted, 8);
        d->pending = k;
        return;
    }
    if (d->pending >= 0) {
        readRowLinear(image, y, d->pair.data() + 4, ZvPixelCodec::AlphaWeighted, 8);
        float *first = d->ring->claim(d->pending);
        filterPairRun(*d->tx, d->sharedX, d->pair.data(), first, d->ring->claim(k), w);
        d->pending = -1;
    } else {
        readRowLinear(image, y, d->decoded.data(), ZvPixelCodec::AlphaWeighted);
        filterRow(*d->tx, d->decoded.data(), d->ring->claim(k), w);
    }
    const ZvResampleTaps &ty = *d->ty;
    const int height = d->target.height();
    auto ready = [&](int t) { return last || ty.first(t) + ty.count(t) - 1 <= k; };
    auto fetch = [&](int first, int n) {
        for (int j = 0; j < n; ++j) {
            Q_ASSERT(d->ring->holds(first + j));
            d->rows[size_t(j)] = d->ring->at(first + j);
        }
    };
    float *const outA = d->out.data();
    float *const outB = outA + size_t(w) * 4u;
    while (d->nextTarget < height && ready(d->nextTarget)) {
        const int t = d->nextTarget;
        const int a0 = ty.first(t), na = ty.count(t);
        // Two target rows whose windows chain up share their rows' reads, as in the
        // whole-picture scaler: a row waits for the next one's window to be there.
        const int span = t + 1 < height ? groupSpan(ty, t, 2) : 0;
        if (span > 0 && !ready(t + 1))
            break;
        if (span > 0) {
            const int b0 = ty.first(t + 1), lo = std::min(a0, b0);
            fetch(lo, span);
            sumRowsPair(d->rows.data(), lo, a0, na, ty.weights(t), b0, ty.count(t + 1), ty.weights(t + 1), outA, w,
                        outB);
            unweight(outA, w, d->tx->usedData(), ty.used(t), d->clamp);
            unweight(outB, w, d->tx->usedData(), ty.used(t + 1), d->clamp);
            d->nextTarget += 2;
            done(t, outA);
            done(t + 1, outB);
            continue;
        }
        fetch(a0, na);
        sumRowsFast(d->rows.data(), ty.weights(t), na, outA, w);
        unweight(outA, w, d->tx->usedData(), ty.used(t), d->clamp);
        ++d->nextTarget;
        done(t, outA);
    }
}

void ZvRowScaler::store(ZvImage *image, int y, const float *pixels) { writeRowGamma(image, y, pixels, image->width()); }
