#pragma once

#include <QtGlobal>

// A stretch of read-only work over element geometry (a paint, a refresh of the tree or the
// panel) on the current thread: while one is open, sizes in percent are kept per element
// instead of being recomputed up the parent chain on every call. Nothing may change the
// geometry while a pass is open, except through the element setters, which start a new pass.
// Passes nest; outside of one nothing is kept.
class SkinGeometryPass
{
public:
    SkinGeometryPass();
    ~SkinGeometryPass();
    SkinGeometryPass(const SkinGeometryPass &) = delete;
    SkinGeometryPass &operator=(const SkinGeometryPass &) = delete;

    // The stamp of the open pass on this thread, 0 when none is open.
    static quint64 current();
    // Forgets what the open pass has kept (a setter changed the geometry); nothing when none.
    static void invalidate();
};
