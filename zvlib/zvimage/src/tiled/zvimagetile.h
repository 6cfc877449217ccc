#pragma once

#include <QAtomicInt>
#include <QMutex>
#include <QSharedPointer>

#include <atomic>

#include "core/zvimage.h"
#include "core/zvtilestate.h"

class ZvTiledImage;

// Process-wide access counter; every stamp takes the next value. Relaxed
// atomics: a lost ordering only makes two stamps equal, which eviction tolerates.
extern std::atomic<quint64> zvImageAccessCnt;

inline quint64 zvNextAccessStamp() { return zvImageAccessCnt.fetch_add(1, std::memory_order_relaxed); }

// One 512 x 512 tile of a tiled image. The block is raw memory of depth MiB;
// a non-zero reference count (a pin) keeps it from eviction.
class ZvImageTile
{
public:
    static constexpr int Size = 512;

    ZvImageTile(ZvTiledImage *owner, int index, int depth);
    ~ZvImageTile();
    ZvImageTile(const ZvImageTile &) = delete;
    ZvImageTile &operator=(const ZvImageTile &) = delete;

    ZvTileState state() const { return ZvTileState(m_state.load(std::memory_order_relaxed)); }
    void setState(ZvTileState state) { m_state.store(state, std::memory_order_relaxed); }
    bool isChanged() const { return m_changed.load(std::memory_order_relaxed); }
    // true moves the state to changed (unless filling or changed already).
    void setDirty(bool changed);
    // Both stamps take one new counter value.
    void stamp();
    void touch() { m_accessStamp.store(zvNextAccessStamp(), std::memory_order_relaxed); }
    quint64 accessStamp() const { return m_accessStamp.load(std::memory_order_relaxed); }
    quint64 changeStamp() const { return m_changeStamp.load(std::memory_order_relaxed); }
    void setStamps(quint64 access, quint64 change);

    void incRef() { m_refCount.ref(); }
    // Releases one pin; a changed tile with a block ends in state 5 and is stamped.
    void decRef();
    int refCount() const { return m_refCount.loadAcquire(); }

    QSharedPointer<QMutex> tileMutex() const { return m_mutex; }
    QMutex *mutex() const { return m_mutex.data(); }

    uchar *data() const { return m_data.load(std::memory_order_acquire); }
    void setData(uchar *block) { m_data.store(block, std::memory_order_release); }
    bool hasData() const { return data() != nullptr; }
    int depth() const { return m_depth; }
    qint64 byteSize() const { return qint64(m_depth) << 20; }
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    ZvTiledImage *owner() const { return m_owner.load(std::memory_order_relaxed); }
    void detach() { m_owner.store(nullptr, std::memory_order_relaxed); }

    void allocData();
    void freeData();
    void clearData();
    void fillData(ZvColor c);
    void clampFillHorizontal(int x);
    void clampFillVertical(int y);

    int loadCount = 0; // reads back from swap or loader, for statistics
    qint64 swapSlot = -1;

private:
    void markEdgeFill();

    std::atomic<ZvTiledImage *> m_owner;
    std::atomic<qint32> m_state{ TileEmpty };
    std::atomic<bool> m_changed{ false };
    std::atomic<uchar *> m_data{ nullptr };
    std::atomic<quint64> m_accessStamp{ 0 };
    std::atomic<quint64> m_changeStamp{ 0 };
    QAtomicInt m_refCount{ 0 };
    QSharedPointer<QMutex> m_mutex;
    int m_index = -1;
    int m_depth = 1;
};

// Cleanup hook for QImages wrapping a tile block: releases the pin.
void zvTilecleanupFunction(void *tile);
