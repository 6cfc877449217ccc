#include "skin/skingeometrypass.h"

#include <atomic>

namespace {

// Stamps are unique across threads, so a value kept in one pass never passes for another's.
std::atomic<quint64> lastStamp{ 0 };
thread_local quint64 openStamp = 0;
thread_local int depth = 0;

quint64 nextStamp() { return ++lastStamp; }

} // namespace

SkinGeometryPass::SkinGeometryPass()
{
    if (depth++ == 0)
        openStamp = nextStamp();
}

SkinGeometryPass::~SkinGeometryPass()
{
    if (--depth == 0)
        openStamp = 0;
}

quint64 SkinGeometryPass::current() { return openStamp; }

void SkinGeometryPass::invalidate()
{
    if (depth > 0)
        openStamp = nextStamp();
}
