/*
 * Keeps released pixel blocks in one process-wide list, so that a later request for the same byte
 * size gets one back, and counts the bytes in use. give() stores a block while live
 * ZvImageBlockReuse scopes want some, take() removes one, and a scope's end frees what the others
 * don't cover. One mutex guards the list and the wanted sum. The counters are separate atomics:
 * give() subtracts, take() counts nothing, so each block given must have been noted once with the
 * same size.
 */
#include "core/zvimageblocks.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace {

struct BlockStore
{
    std::mutex mutex;
    int wanted = 0; // blocks the live scopes keep
    std::vector<std::pair<void *, size_t>> blocks;
};

BlockStore &store()
{
    static BlockStore s;
    return s;
}

// Frees blocks beyond what the scopes want; called with the lock held, returns what to free.
std::vector<std::pair<void *, size_t>> excess(BlockStore &s)
{
    std::vector<std::pair<void *, size_t>> out;
    while (int(s.blocks.size()) > std::max(0, s.wanted)) {
        out.push_back(s.blocks.back());
        s.blocks.pop_back();
    }
    return out;
}

} // namespace

ZvImageBlockReuse::ZvImageBlockReuse(int blocks)
    : m_blocks(std::max(0, blocks))
{
    BlockStore &s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.wanted += m_blocks;
}

ZvImageBlockReuse::~ZvImageBlockReuse()
{
    BlockStore &s = store();
    // The surplus is collected under the lock but freed after it, so other threads don't wait on
    // the frees.
    std::vector<std::pair<void *, size_t>> freed;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.wanted -= m_blocks;
        freed = excess(s);
    }
    for (const auto &block : freed)
        std::free(block.first);
}

int ZvImageBlockReuse::waiting()
{
    BlockStore &s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    return int(s.blocks.size());
}

void *ZvImageBlocks::take(size_t bytes)
{
    if (bytes < ReuseBytes)
        return nullptr;
    BlockStore &s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto it = s.blocks.begin(); it != s.blocks.end(); ++it) {
        if (it->second == bytes) {
            void *block = it->first;
            s.blocks.erase(it);
            return block;
        }
    }
    return nullptr;
}

namespace {
std::atomic<size_t> liveCount{ 0 };
std::atomic<size_t> peakCount{ 0 };
} // namespace

void ZvImageBlocks::noteTaken(size_t bytes)
{
    const size_t now = liveCount += bytes;
    size_t peak = peakCount.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once this thread's value is stored or
    // another has recorded one at least as high.
    while (now > peak && !peakCount.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

size_t ZvImageBlocks::liveBytes() { return liveCount.load(); }

size_t ZvImageBlocks::peakBytes() { return peakCount.load(); }

void ZvImageBlocks::resetPeak() { peakCount = liveCount.load(); }

void ZvImageBlocks::give(void *block, size_t bytes)
{
    if (!block)
        return;
    liveCount -= bytes;
    void *dropped = block;
    if (bytes >= ReuseBytes) {
        BlockStore &s = store();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.wanted > 0) {
            // The newest block is the likelier size for the next picture: the oldest goes.
            dropped = nullptr;
            // With two wanted and A, B waiting, giving C frees A and leaves B, C.
            if (int(s.blocks.size()) >= s.wanted) {
                dropped = s.blocks.front().first;
                s.blocks.erase(s.blocks.begin());
            }
            s.blocks.emplace_back(block, bytes);
        }
    }
    std::free(dropped);
}
