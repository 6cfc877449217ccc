/*
 * Keeps the memory account of the tile blocks, decides which tiles leave memory, and moves their
 * pixels to and from one shared swap file. A cleaning pass picks an age threshold over the
 * resident tiles and hands each image its candidates; the image then saves or drops them, calling
 * back here for slots and writes. Locks nest in the order cleaning, image set, allocation, memory.
 * The swap file's state has a mutex of its own, which is not held during transfers.
 */
#include "tiled/zvtiledimagemanager.h"

#include <QDebug>
#include <QHash>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

#include "core/zvimagelog.h"
#include "system/zvsystemtools.h"
#include "tiled/zvimagetile.h"
#include "tiled/zvtiledimage.h"

namespace {
ZvTiledImageManager *managerInstance()
{
    // Lives until process exit; its destructor removes the swap file.
    static ZvTiledImageManager instance;
    return &instance;
}

// Blocks map straight from the kernel and go back to it when freed, so the
// resident set follows the memory in use instead of the heap's high-water mark.
uchar *allocBlock(size_t bytes)
{
    void *p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<uchar *>(p);
}

void freeBlock(uchar *block, size_t bytes) { ::munmap(block, bytes); }

// Maps a depth to its list index, which is also the block size in MiB: 1, 2 or 4. Lists 0 and 3
// stay empty.
int slotList(int depth) { return depth == 1 || depth == 2 ? depth : 4; }
} // namespace

ZvTiledImageManager *tiledImageManager = managerInstance();

ZvTiledImageManager::ZvTiledImageManager() = default;

ZvTiledImageManager::~ZvTiledImageManager()
{
    for (int d = 0; d < 5; ++d)
        for (uchar *block : std::as_const(m_pool[d]))
            freeBlock(block, size_t(d) << 20);
    if (m_swapFile) {
        m_swapFile->close();
        delete m_swapFile;
        m_swapFile = nullptr;
    }
}

void ZvTiledImageManager::addImage(ZvTiledImage *image)
{
    QMutexLocker locker(&m_imageSetMutex);
    m_images.insert(image);
}

void ZvTiledImageManager::removeImage(ZvTiledImage *image)
{
    // cleanPass holds this mutex until its evictions are done, so once this returns no pass is
    // still working on the image and later passes ignore its tiles.
    QMutexLocker locker(&m_imageSetMutex);
    m_images.remove(image);
}

// Call it only for a tile without a block: a second one would be added to m_memInUse while the set
// m_tiles still holds one entry. On failure the tile's data is null and nothing is counted.
bool ZvTiledImageManager::requestTileMemory(ZvImageTile *tile, int mib)
{
    QMutexLocker alloc(&m_allocMutex);
    uchar *block = nullptr;
    {
        QMutexLocker memory(&m_memoryMutex);
        QVector<uchar *> &pool = m_pool[slotList(mib)];
        if (!pool.isEmpty()) {
            // A kept block still holds its former tile's pixels, whereas a fresh mapping is zeroed
            // by the kernel. Callers must therefore fill, clear or load the whole block.
            block = pool.takeLast();
            m_pooledMib -= mib;
        }
    }
    if (!block)
        block = allocBlock(size_t(mib) << 20);
    QMutexLocker memory(&m_memoryMutex);
    if (block) {
        m_memInUse.fetch_add(mib);
        m_tiles.insert(tile);
    }
    tile->setData(block);
    return block != nullptr;
}

void ZvTiledImageManager::freeTileMemory(ZvImageTile *tile, int mib)
{
    QMutexLocker memory(&m_memoryMutex);
    uchar *block = tile->data();
    if (!block)
        return;
    tile->setData(nullptr);
    m_tiles.remove(tile);
    m_memInUse.fetch_sub(mib);
    freedMib.fetch_add(mib, std::memory_order_relaxed);
    // A few freed blocks are kept for reuse: fresh pages are costly to fault in,
    // and swapping moves blocks out and in all the time. They stay resident, so
    // only as many as fit under the limit beside the tiles and reservations.
    const int limit = m_memLimit.load();
    const int cap = std::max(4, limit / 8);
    // m_memInUse no longer includes this block. With a limit of 4000, 3900 in use and 40 reserved,
    // room is 60 and cap is 500, so the pool may grow to 60 MiB. A negative room means the block
    // is unmapped.
    const int room = limit - m_memInUse.load() - m_reservedMib.load();
    if (m_pooledMib + mib <= std::min(cap, room)) {
        m_pool[slotList(mib)].append(block);
        m_pooledMib += mib;
        return;
    }
    memory.unlock();
    freeBlock(block, size_t(mib) << 20);
}

int ZvTiledImageManager::residentTiles()
{
    QMutexLocker memory(&m_memoryMutex);
    return int(m_tiles.size());
}

QTemporaryFile *ZvTiledImageManager::tempFile()
{
    QMutexLocker locker(&m_swapMutex);
    return tempFileLocked();
}

// Needs m_swapMutex held, and the mutex is not recursive, so code that holds it calls this rather
// than tempFile. After a failed open the object stays with descriptor -1 and is not opened again
// here; testTempFile makes the new attempt.
QTemporaryFile *ZvTiledImageManager::tempFileLocked()
{
    if (!m_swapFile) {
        const QString fileTemplate = ZvTiledImage::tempFileName();
        qCDebug(zvImageLog) << "Global temp file template: " << fileTemplate;
        m_swapFile = new QTemporaryFile(fileTemplate);
        if (!m_swapFile->open())
            qCWarning(zvImageLog) << "error open tempfile: " << m_swapFile->errorString();
        m_swapFileName = m_swapFile->fileName();
        m_swapFd = m_swapFile->isOpen() ? m_swapFile->handle() : -1;
        qCDebug(zvImageLog) << "Global Temp File: " << m_swapFileName;
    }
    return m_swapFile;
}

void ZvTiledImageManager::setGlobalTempFile(QString fileTemplate)
{
    // Has an effect only before the first use of the swap file; later calls leave the existing
    // file in place.
    QMutexLocker locker(&m_swapMutex);
    if (m_swapFile)
        return;
    qCDebug(zvImageLog) << "Global temp file template: " << fileTemplate;
    m_swapFile = new QTemporaryFile(fileTemplate);
    if (!m_swapFile->open())
        qCWarning(zvImageLog) << "error open tempfile: " << m_swapFile->errorString();
    m_swapFileName = m_swapFile->fileName();
    m_swapFd = m_swapFile->isOpen() ? m_swapFile->handle() : -1;
    qCDebug(zvImageLog) << "Global Temp File: " << m_swapFileName;
}

bool ZvTiledImageManager::testTempFile()
{
    QMutexLocker locker(&m_swapMutex);
    QTemporaryFile *file = tempFileLocked();
    if (!file->isOpen()) {
        if (!file->open())
            return false;
        m_swapFileName = file->fileName();
        m_swapFd = file->handle();
        qCDebug(zvImageLog) << "Global temp file: " << m_swapFileName;
    }
    return file->isOpen();
}

QString ZvTiledImageManager::swapFileName()
{
    QMutexLocker locker(&m_swapMutex);
    tempFileLocked();
    return m_swapFileName;
}

// Half the physical memory in MiB, but at least 400: 16 GiB shifted right by 21 gives 8192, while
// 512 MiB gives 256 and is raised to 400.
int ZvTiledImageManager::cacheSizeFor(qint64 physicalBytes) { return std::max(400, int(physicalBytes >> 21)); }

int ZvTiledImageManager::defaultCacheSize() { return cacheSizeFor(getTotalSystemMemory()); }

// Free slots are listed by depth, so a reused one has the right size. A new slot starts at the old
// end: with the end at 3145728 and 1048576 bytes asked, it returns 3145728 and the end becomes
// 4194304. If the file cannot grow, an offset is still returned and the caller hands it back
// through releaseSwapSlot.
qint64 ZvTiledImageManager::takeSwapSlot(int depth, qint64 bytes, bool *resized)
{
    QMutexLocker locker(&m_swapMutex);
    tempFileLocked();
    *resized = true;
    QList<qint64> &free = m_freeSlots[slotList(depth)];
    if (!free.isEmpty())
        return free.takeLast();
    const qint64 slot = m_swapEnd;
    m_swapEnd += bytes;
    if (m_swapFd < 0 || ::ftruncate(m_swapFd, m_swapEnd) != 0) {
        qCWarning(zvImageLog) << "error resize...: "
                              << (m_swapFd < 0 ? QStringLiteral("no swap file")
                                               : QString::fromLocal8Bit(std::strerror(errno)));
        *resized = false;
    }
    return slot;
}

void ZvTiledImageManager::releaseSwapSlot(int depth, qint64 slot)
{
    // The next taker may overwrite the slot at once, so no tile may still rely on its content.
    QMutexLocker locker(&m_swapMutex);
    m_freeSlots[slotList(depth)].append(slot);
}

qint64 ZvTiledImageManager::swapEnd()
{
    QMutexLocker locker(&m_swapMutex);
    return m_swapEnd;
}

int ZvTiledImageManager::swapFd()
{
    QMutexLocker locker(&m_swapMutex);
    tempFileLocked();
    return m_swapFd;
}

bool ZvTiledImageManager::writeSwap(qint64 slot, const uchar *block, qint64 bytes)
{
    // The mutex is held only while the descriptor is fetched. pwrite and pread carry their own
    // offset and leave the file position alone, so threads can transfer different slots at the
    // same time.
    const int fd = swapFd();
    if (fd < 0) {
        qCWarning(zvImageLog) << "error open...: "
                              << "swap file not open";
        return false;
    }
    swapWrites.fetch_add(1, std::memory_order_relaxed);
    qint64 done = 0;
    while (done < bytes) {
        // A write may move fewer bytes than asked: if the first of 1048576 moves 600000, the next
        // round writes the remaining 448576 at slot + 600000.
        const ssize_t n = ::pwrite(fd, block + done, size_t(bytes - done), off_t(slot + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            qCWarning(zvImageLog) << "error write: " << done << "," << bytes << "," << slot << " ... "
                                  << QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        done += n;
    }
    return true;
}

bool ZvTiledImageManager::readSwap(qint64 slot, uchar *block, qint64 bytes)
{
    const int fd = swapFd();
    if (fd < 0) {
        qCWarning(zvImageLog) << "error open! "
                              << "swap file not open";
        return false;
    }
    swapReads.fetch_add(1, std::memory_order_relaxed);
    qint64 done = 0;
    while (done < bytes) {
        const ssize_t n = ::pread(fd, block + done, size_t(bytes - done), off_t(slot + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    if (done < bytes) {
        qCWarning(zvImageLog) << "error read: " << done << "," << bytes << "," << slot << " ... "
                              << QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

void ZvTiledImageManager::cleanCache() { cleanCacheWithTiles(); }

// Starts at the newest stamp, which evicts every candidate, and lowers it in halving steps while
// the rest would still be under the limit. Take 1000 unpinned tiles of 1 MiB stamped 1 to 1000 and
// a limit of 700: candidate 501 leaves 500 and is accepted, 252 would leave 749 and is refused,
// 377 leaves 624 and is returned. If the pinned tiles alone reach the limit, or the stamps lie
// close together, the newest stamp is returned directly.
quint64 ZvTiledImageManager::chooseThreshold(const QVector<quint64> &stamps, qint64 total, qint64 unreferenced,
                                             quint64 oldest, quint64 newest, int limit)
{
    quint64 threshold = newest;
    if (total - unreferenced >= limit || newest < oldest || newest - oldest < 202)
        return threshold;
    quint64 span = newest - oldest;
    for (int step = 0; step < 4; ++step) {
        const quint64 half = span / 2;
        const quint64 candidate = threshold - half;
        qint64 n = 0;
        for (quint64 s : stamps)
            n += s < candidate ? 1 : 0;
        if (total - n < limit)
            threshold = candidate;
        if (span < 404)
            break;
        span = half;
    }
    return threshold;
}

void ZvTiledImageManager::cleanCacheWithTiles() { cleanPass(false, 0); }

// Nothing is reserved for the caller: another thread may take the room after the return. The
// caller should pin its tiles afterwards, since pinned ones cannot be evicted to make room.
void ZvTiledImageManager::waitForRoom(int mib)
{
    for (int pass = 0; pass < 64; ++pass) {
        int pooled = 0;
        {
            QMutexLocker memory(&m_memoryMutex);
            pooled = m_pooledMib;
        }
        // New tiles take kept blocks first.
        if (m_memInUse.load() + std::max(pooled, mib) + m_reservedMib.load() <= m_memLimit.load())
            return;
        const qint64 freed = freedMib.load();
        cleanPass(true, mib);
        // Nothing evictable: waiting longer would not help.
        if (freedMib.load() == freed)
            return;
    }
}

void ZvTiledImageManager::cleanPass(bool wait, int room)
{
    if (wait)
        m_cleaningMutex.lock();
    else if (!m_cleaningMutex.tryLock())
        return;
    QMutexLocker imageSet(&m_imageSetMutex);
    // Kept blocks and readers' reservations are resident too: the tiles get the rest.
    int pooled = 0;
    {
        QMutexLocker memory(&m_memoryMutex);
        pooled = m_pooledMib;
    }
    const int outside = std::max(pooled, room) + m_reservedMib.load();
    // With a limit of 4000, 100 pooled, a room of 8 and 300 reserved, the tiles get 3600, and
    // cleaning starts above 2400 in use. The floor of 1 covers reservations that exceed the whole
    // limit.
    const int limit = std::max(1, m_memLimit.load() - outside);
    if (!needsCleaning(m_memInUse.load(), limit)) {
        imageSet.unlock();
        m_cleaningMutex.unlock();
        return;
    }

    cleaningPasses.fetch_add(1, std::memory_order_relaxed);
    // Candidates: resident, unpinned tiles of registered images. Walking the
    // resident set keeps the pass independent of the images' sizes.
    quint64 oldest = zvImageAccessCnt.load(std::memory_order_relaxed);
    quint64 newest = 0;
    qint64 total = 0;
    qint64 unreferenced = 0;
    QVector<quint64> stamps;
    QHash<ZvTiledImage *, QVector<ZvImageTile *>> perImage;
    {
        QMutexLocker memory(&m_memoryMutex);
        stamps.reserve(m_tiles.size());
        for (ZvImageTile *tile : std::as_const(m_tiles)) {
            const int d = tile->depth();
            total += d;
            ZvTiledImage *owner = tile->owner();
            // Owners are looked up in m_images before use, so an image that has been removed is
            // never called.
            if (tile->refCount() != 0 || !owner || !m_images.contains(owner))
                continue;
            const quint64 s = tile->accessStamp();
            unreferenced += d;
            oldest = std::min(oldest, s);
            newest = std::max(newest, s);
            stamps.append(s);
            perImage[owner].append(tile);
        }
    }

    const bool over = total > limit;
    // Over the limit, new blocks have to wait until the whole pass is done; otherwise requests can
    // slip in between two images. A thread in loadTile may hold its tile's mutex while it waits
    // for m_allocMutex, so the eviction below must only try tile mutexes, as saveTile does.
    if (over)
        m_allocMutex.lock();
    // One threshold serves all images, so tiles go by age across images and not by a share per
    // image.
    const quint64 threshold = chooseThreshold(stamps, total, unreferenced, oldest, newest, limit);
    for (auto it = perImage.begin(); it != perImage.end(); ++it) {
        if (!over)
            m_allocMutex.lock();
        it.key()->cleanCacheTiles(threshold, it.value());
        if (!over)
            m_allocMutex.unlock();
    }
    if (over)
        m_allocMutex.unlock();
    imageSet.unlock();
    m_cleaningMutex.unlock();
}
