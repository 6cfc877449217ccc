#pragma once

#include <cstddef>

// While one of these lives, the pixel blocks of big pictures are not given back to the system
// when their last image lets go: they wait for the next picture of the same byte size, which
// then only clears them. Fresh memory costs a page fault on each page's first write, and a
// job that decodes photograph after photograph (an export) would otherwise pay those faults
// for every one. At most the sum of the live scopes' counts waits; the last scope to end
// frees them all.
class ZvImageBlockReuse
{
public:
    explicit ZvImageBlockReuse(int blocks);
    ~ZvImageBlockReuse();
    ZvImageBlockReuse(const ZvImageBlockReuse &) = delete;
    ZvImageBlockReuse &operator=(const ZvImageBlockReuse &) = delete;

    // Blocks waiting now (for tests).
    static int waiting();

private:
    int m_blocks;
};

namespace ZvImageBlocks {
// Blocks at least this large are worth keeping.
constexpr size_t ReuseBytes = size_t(8) << 20;
// A waiting block of exactly bytes, or null.
void *take(size_t bytes);
// Keeps the block for a later take() when a scope wants it, else frees it.
void give(void *block, size_t bytes);
// Counts a plain image's new pixel block of bytes; give() counts it gone.
void noteTaken(size_t bytes);
// Bytes of plain images' pixels alive now, and the most alive at once since resetPeak() (for
// tests that bound what a job holds).
size_t liveBytes();
size_t peakBytes();
void resetPeak();
} // namespace ZvImageBlocks
