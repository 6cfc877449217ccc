#pragma once

#include "core/filterfunctions.h"

#include <QtGlobal>

#include <memory>
#include <vector>

// Precomputed tap weights along one axis: for every output index the first
// source index, the number of taps and their weights. Taps outside the source
// are dropped and zero weights at either end trimmed, so the inner loops
// read only what contributes.
class ZvResampleTaps
{
public:
    // Filtered reads of the threaded scaler: centre i * S / D, the -0.5 inside
    // the kernel argument, kernel scaled by min(1, D / S), no normalisation;
    // used() keeps the sum of the weights inside the source. A source decoded
    // at 1/reduction of fullSize (each pixel the mean of a reduction-wide
    // block) is sampled where the full-size source would be.
    static ZvResampleTaps filtered(ZvImageFilterKernel kernel, float support, int srcSize, int dstSize,
                                   int reduction = 1, int fullSize = 0);
    // Two-pass scaler: centre (i + 0.5) * S / D, integer shrink factor,
    // weights normalised over the taps inside the source. The horizontal axis
    // starts at floor(c - r), the vertical at ceil(c - r).
    static ZvResampleTaps twoPass(ZvImageFilterKernel kernel, float support, int srcSize, int dstSize, bool vertical);

    // The same, shared from a small cache of recent ones: a view job scales
    // many pictures of one size to one size, and the kernel is costly to sample.
    static std::shared_ptr<const ZvResampleTaps> sharedFiltered(ZvImageFilterKernel kernel, float support, int srcSize,
                                                                int dstSize, int reduction = 1, int fullSize = 0);
    static std::shared_ptr<const ZvResampleTaps> sharedTwoPass(ZvImageFilterKernel kernel, float support, int srcSize,
                                                               int dstSize, bool vertical);

    int size() const { return int(m_first.size()); }
    int first(int i) const { return m_first[size_t(i)]; }
    int count(int i) const { return m_count[size_t(i)]; }
    const float *weights(int i) const { return m_weights.data() + m_offset[size_t(i)]; }
    float used(int i) const { return m_used[size_t(i)]; }
    const float *usedData() const { return m_used.data(); }
    int maxCount() const { return m_maxCount; }

private:
    void add(int first, const float *w, int n, int srcSize, bool normalise);

    std::vector<int> m_first;
    std::vector<int> m_count;
    std::vector<size_t> m_offset;
    std::vector<float> m_weights;
    std::vector<float> m_used;
    int m_maxCount = 0;
};
