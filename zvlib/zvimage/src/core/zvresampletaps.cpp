/*
 * Works out, for each output position along one axis, which source pixels contribute and with what
 * weight. filtered() and twoPass() choose a centre, a window and a kernel scale, then hand each
 * window to add(), which clips it and appends it to flat arrays. Windows must be added in output
 * order, since a row's position in those arrays is its output index. The shared variants return
 * constant tables from short mutex-guarded lists and build one only when no key matches.
 */
#include "core/zvresampletaps.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// Must hold every argument the weights depend on; one left out here or in operator== would return
// taps made for other values.
struct TapsKey
{
    bool twoPass;
    ZvImageFilterKernel kernel;
    float support;
    int srcSize;
    int dstSize;
    int reduction; // the vertical flag for two-pass taps
    int fullSize;
    bool operator==(const TapsKey &o) const
    {
        return twoPass == o.twoPass && kernel == o.kernel && support == o.support && srcSize == o.srcSize &&
               dstSize == o.dstSize && reduction == o.reduction && fullSize == o.fullSize;
    }
};

// Most recently used first; a few entries cover the sizes of one job.
template <typename Build> std::shared_ptr<const ZvResampleTaps> sharedTaps(const TapsKey &key, Build build)
{
    // Each caller's lambda is a type of its own and so instantiates its own statics: filtered and
    // two-pass taps have separate locks and lists.
    static std::mutex lock;
    static std::vector<std::pair<TapsKey, std::shared_ptr<const ZvResampleTaps>>> recent;
    const size_t keep = 8;
    {
        std::lock_guard<std::mutex> guard(lock);
        for (size_t i = 0; i < recent.size(); ++i) {
            if (recent[i].first == key) {
                std::rotate(recent.begin(), recent.begin() + std::ptrdiff_t(i), recent.begin() + std::ptrdiff_t(i) + 1);
                return recent.front().second;
            }
        }
    }
    // Built with the lock released, so lookups in other threads need not wait for the kernel
    // sampling.
    auto taps = std::make_shared<const ZvResampleTaps>(build());
    std::lock_guard<std::mutex> guard(lock);
    recent.insert(recent.begin(), { key, taps });
    if (recent.size() > keep)
        recent.pop_back();
    return taps;
}

} // namespace

void ZvResampleTaps::add(int first, const float *w, int n, int srcSize, bool normalise)
{
    // With first -2, n 6 and srcSize 10, a is 2 and b is 6, which leaves source pixels 0 to 3.
    int a = std::max(0, -first);
    int b = int(std::min<qint64>(n, qint64(srcSize) - first));
    // A window wholly outside the source still adds a row, with no taps, to keep the indices
    // aligned.
    if (b < a)
        b = a;
    float sum = 0.0f;
    for (int i = a; i < b; ++i)
        sum += w[i];
    // Zeros between other weights stay, because a row stands for consecutive source pixels.
    while (a < b && w[a] == 0.0f)
        ++a;
    while (b > a && w[b - 1] == 0.0f)
        --b;
    m_first.push_back(first + a);
    m_count.push_back(b - a);
    m_offset.push_back(m_weights.size());
    for (int i = a; i < b; ++i)
        m_weights.push_back(normalise && sum > 0.0f ? w[i] / sum : w[i]);
    // The sum before any normalising.
    m_used.push_back(sum);
    m_maxCount = std::max(m_maxCount, b - a);
}

ZvResampleTaps ZvResampleTaps::filtered(ZvImageFilterKernel kernel, float support, int srcSize, int dstSize,
                                        int reduction, int fullSize)
{
    ZvResampleTaps taps;
    if (dstSize <= 0)
        return taps;
    // The full-size picture's coordinates: centre i * F / D; a reduced pixel k
    // covers full pixels r k .. r k + r - 1, so a full position X lies at
    // (X - (r - 1) / 2) / r in the source, which with the kernel's own half
    // pixel gives the centre i * F / (r D) + (1 - r) / r.
    const bool reduced = reduction > 1 && fullSize > 0;
    const double r = reduced ? double(reduction) : 1.0;
    // Reduction 2, fullSize 800 and dstSize 100 give step 4 and offset -0.5, so output 10 is
    // centred at 39.5.
    const double step = reduced ? double(fullSize) / (r * dstSize) : double(srcSize) / dstSize;
    const double offset = reduced ? (1.0 - r) / r : 0.0;
    // Source pixels per destination pixel.
    const float ratio = reduced ? float(step) : float(srcSize) / float(dstSize);
    const bool shrinking = reduced ? ratio > 1.0f : dstSize < srcSize;
    const int radius = shrinking ? int(std::floor(support * ratio)) : int(std::floor(support));
    // For 400 to 100 with support 2 the radius is 8 and n is 18: output 0 spans pixels -8 to 9,
    // kernel arguments -2.125 to 2.125, just past the support at both ends.
    const int n = 2 * radius + 2;
    const float scale = srcSize <= 0 ? 1.0f
                        : reduced    ? std::min(1.0f, float(1.0 / step))
                                     : std::min(1.0f, float(dstSize) / float(srcSize));
    std::vector<float> w(size_t(n), 0.0f);
    taps.m_first.reserve(size_t(dstSize));
    for (int i = 0; i < dstSize; ++i) {
        const float c = reduced ? float(double(i) * step + offset) : float(double(i) * srcSize / dstSize);
        const int x0 = int(std::ceil(c - float(radius)));
        for (int j = 0; j < n; ++j)
            w[size_t(j)] = kernel((float(x0 + j) - c - 0.5f) * scale, support);
        taps.add(x0, w.data(), n, srcSize, false);
    }
    return taps;
}

ZvResampleTaps ZvResampleTaps::twoPass(ZvImageFilterKernel kernel, float support, int srcSize, int dstSize,
                                       bool vertical)
{
    ZvResampleTaps taps;
    if (dstSize <= 0 || srcSize <= 0)
        return taps;
    // 1000 to 300 gives 3; the quotient is at least 1 here, so it can divide below.
    const unsigned t = dstSize > srcSize ? 1u : unsigned(srcSize) / unsigned(dstSize);
    const int radius = int(std::floor(support * float(t)));
    std::vector<float> w;
    taps.m_first.reserve(size_t(dstSize));
    for (int i = 0; i < dstSize; ++i) {
        const float c = float((i + 0.5) * srcSize / dstSize);
        const float lo = c - float(radius);
        // Output 11 of 1000 to 300 with support 2 has lo at 32.33: the horizontal window starts at
        // 32, the vertical at 33, and both end at 45.
        int first = std::max(int(vertical ? std::ceil(lo) : std::floor(lo)), 0);
        int last = int(std::ceil(c + float(radius)));
        if (last >= srcSize)
            last = srcSize - 1;
        const int n = std::max(0, last - first + 1);
        w.assign(size_t(n), 0.0f);
        for (int k = 0; k < n; ++k)
            w[size_t(k)] = kernel((float(first + k) - (c - 0.5f)) / float(t), support);
        taps.add(first, w.data(), n, srcSize, true);
    }
    return taps;
}

std::shared_ptr<const ZvResampleTaps> ZvResampleTaps::sharedFiltered(ZvImageFilterKernel kernel, float support,
                                                                     int srcSize, int dstSize, int reduction,
                                                                     int fullSize)
{
    // Arguments that give the same taps share one key.
    if (reduction <= 1 || fullSize <= 0) {
        // The test mirrors the one for reduced in filtered(); the two must change together.
        reduction = 1;
        fullSize = 0;
    }
    return sharedTaps({ false, kernel, support, srcSize, dstSize, reduction, fullSize },
                      [&] { return filtered(kernel, support, srcSize, dstSize, reduction, fullSize); });
}

std::shared_ptr<const ZvResampleTaps> ZvResampleTaps::sharedTwoPass(ZvImageFilterKernel kernel, float support,
                                                                    int srcSize, int dstSize, bool vertical)
{
    return sharedTaps({ true, kernel, support, srcSize, dstSize, vertical ? 1 : 0, 0 },
                      [&] { return twoPass(kernel, support, srcSize, dstSize, vertical); });
}
