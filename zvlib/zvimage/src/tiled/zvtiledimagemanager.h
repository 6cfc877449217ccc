#pragma once

#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QVector>

#include <atomic>

class QTemporaryFile;
class ZvImageTile;
class ZvTiledImage;

// Shared memory budget and swap file of all tiled images. Evicts unreferenced
// tiles, oldest first, when the memory in use passes two thirds of the limit.
// Runs only when someone calls cleanCache().
class ZvTiledImageManager
{
public:
    ZvTiledImageManager();
    ~ZvTiledImageManager();
    ZvTiledImageManager(const ZvTiledImageManager &) = delete;
    ZvTiledImageManager &operator=(const ZvTiledImageManager &) = delete;

    void addImage(ZvTiledImage *image);
    void removeImage(ZvTiledImage *image);
    bool requestTileMemory(ZvImageTile *tile, int mib);
    void freeTileMemory(ZvImageTile *tile, int mib);

    QTemporaryFile *tempFile();
    void setGlobalTempFile(QString fileTemplate);
    bool testTempFile();
    QString swapFileName();
    static int defaultCacheSize();
    static int cacheSizeFor(qint64 physicalBytes);

    void cleanCache();
    void cleanCacheWithTiles();
    // Blocks while the tiles and reservations leave less than mib (or the kept
    // blocks, which new tiles take first) under the limit, evicting as it
    // waits: producers of new tiles call it, so they cannot outrun the swap
    // writes. Returns when a pass frees nothing (the rest is pinned).
    void waitForRoom(int mib);

    int memoryLimit() const { return m_memLimit.load(); }
    void setMemoryLimit(int mib) { m_memLimit.store(mib); }
    int memoryInUse() const { return m_memInUse.load(); }
    // Memory that readers hold outside the tiles (strip buffers of parallel
    // decoders) counts against the limit while it is held: the cache gives it room.
    void reserveMemory(qint64 bytes) { m_reservedMib.fetch_add(int((bytes + (1 << 20) - 1) >> 20)); }
    void releaseMemory(qint64 bytes) { m_reservedMib.fetch_sub(int((bytes + (1 << 20) - 1) >> 20)); }
    int reservedMemory() const { return m_reservedMib.load(); }
    int residentTiles();

    // Swap slots: a free slot of the depth (last freed first) or a new one at the end.
    qint64 takeSwapSlot(int depth, qint64 bytes, bool *resized);
    void releaseSwapSlot(int depth, qint64 slot);
    qint64 swapEnd();
    // Positioned transfers on the one open swap file; false when not all bytes moved.
    bool writeSwap(qint64 slot, const uchar *block, qint64 bytes);
    bool readSwap(qint64 slot, uchar *block, qint64 bytes);

    // Eviction rules, exposed for tests.
    static bool needsCleaning(int inUse, int limit) { return qint64(inUse) * 3 > qint64(limit) * 2; }
    static quint64 chooseThreshold(const QVector<quint64> &candidateStamps, qint64 total, qint64 unreferenced,
                                   quint64 oldest, quint64 newest, int limit);

    QMutex &imageSetMutex() { return m_imageSetMutex; }

    // Transfer counts for diagnostics and benchmarks.
    std::atomic<qint64> swapWrites{ 0 };
    std::atomic<qint64> swapReads{ 0 };
    std::atomic<qint64> cleaningPasses{ 0 };
    std::atomic<qint64> freedMib{ 0 };

private:
    void cleanPass(bool wait, int room);
    QTemporaryFile *tempFileLocked();
    // The swap file's descriptor, opening the file first if needed; -1 when it cannot be.
    int swapFd();

    std::atomic<int> m_memLimit{ 4000 };
    std::atomic<int> m_memInUse{ 0 };
    std::atomic<int> m_reservedMib{ 0 };
    QTemporaryFile *m_swapFile = nullptr;
    QString m_swapFileName;
    int m_swapFd = -1;
    qint64 m_swapEnd = 0;
    QList<qint64> m_freeSlots[5];
    QSet<ZvTiledImage *> m_images;
    QSet<ZvImageTile *> m_tiles;
    QVector<uchar *> m_pool[5]; // freed blocks kept for reuse, per depth
    int m_pooledMib = 0;
    QMutex m_cleaningMutex;
    QMutex m_imageSetMutex;
    QMutex m_allocMutex;
    QMutex m_memoryMutex;
    QMutex m_swapMutex;
};

extern ZvTiledImageManager *tiledImageManager;
