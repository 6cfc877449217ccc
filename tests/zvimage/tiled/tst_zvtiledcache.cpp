// Tile memory manager: eviction rule, swap slots, round trips through the swap
// file under a small limit, clean-up of stale swap files, concurrent use.
#include <QtTest>

#include "support/testsettings.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "tiled/zvimagetile.h"
#include "tiled/zvtiledimage.h"
#include "tiled/zvtiledimagemanager.h"

namespace {
// Makes every tile resident, its first byte 1.
void touchEveryTile(ZvTiledImage &image)
{
    // One write per tile is enough to give it memory. Each band is unlocked again, so no tile
    // stays pinned and the tests can evict them all.
    for (int y = 0; y < image.height(); y += 512) {
        image.lockRow(y);
        for (int x = 0; x < image.width(); x += 512)
            image.data(unsigned(x), unsigned(y), true)[0] = 1;
        image.unlockRow(y);
    }
}

// Restores the manager's limit when a test ends.
struct LimitGuard
{
    // The old limit is read before the new one is set. Restoring it in the destructor also covers
    // a test that a failed check leaves early.
    explicit LimitGuard(int mib)
        : saved(tiledImageManager->memoryLimit())
    {
        tiledImageManager->setMemoryLimit(mib);
    }
    ~LimitGuard() { tiledImageManager->setMemoryLimit(saved); }
    int saved;
};

// 7x and 13y repeat every 256 pixels in a byte, so the shifted terms are needed to tell
// neighbouring tiles apart. For (513, 2, 1) the sum is 3591 + 26 + 51 = 3668, xor 2 gives 3670,
// and the low byte is 86.
quint8 patternValue(int x, int y, int c) { return quint8((x * 7 + y * 13 + c * 51) ^ (x >> 8) ^ (y >> 5)); }

// A new QFileInfo for each call, because one object may keep the size it read first.
qint64 fileSize(const QString &path) { return QFileInfo(path).size(); }

// A field of /proc/self/status in KiB (VmRSS, VmHWM); -1 when missing.
qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The colon belongs to the key, so a field whose name merely starts the same does not match.
    // After it come blanks, the number and the unit; trimming and splitting leave the number
    // first.
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Lowers VmHWM to the current resident set, so that a peak can be measured per test.
bool resetPeakRss()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    // False where the file cannot be opened or written; the caller then skips its test, since the
    // peak would include earlier ones.
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

qint64 deadPid()
{
    // The search runs down from high numbers, where processes are rare, and takes the first
    // without an entry in /proc. It gives -1 when every number in the range is in use.
    for (qint64 pid = 4000000; pid > 100000; --pid)
        if (!QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)))
            return pid;
    return -1;
}
} // namespace

// All tests share tiledImageManager with its limit, its memory count and its one swap file. Qt
// Test runs the slots in the order declared, so slots freed by one test are there for the next,
// and moving a test can change what it finds.
class TstZvTiledCache : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleaningStartsAboveTwoThirds();
    void thresholdSearch();
    void defaultCacheSize();
    void allReferencedEvictsNothing();
    void swapSlotsPerDepth();
    void swappedInTileEvictsWithoutWrite();
    void pinnedChangedTileStays();
    void roundTripFourTimesLimit_data();
    void roundTripFourTimesLimit();
    void wholeImageOperationsStayNearLimit_data();
    void wholeImageOperationsStayNearLimit();
    void tempFileName();
    void cleanTempFilesSparesOthers();
    void concurrentPinAndEvict();
    void failedSwapReadGivesZeros();
    // Last: its evicted tiles leave free swap slots, which swapSlotsPerDepth must not find.
    void reservationsMakeRoom();
    void waitForRoomEvictsOrGivesUp();

private:
    // Settings and swap file live in directories of their own, which go away with the test object,
    // so a run does not touch the user's settings.
    QTemporaryDir m_settingsDir;
    QTemporaryDir m_swapDir;
};

void TstZvTiledCache::initTestCase()
{
    QVERIFY(m_settingsDir.isValid());
    QVERIFY(m_swapDir.isValid());
    QCoreApplication::setApplicationName("tst_zvtiledcache");
    // The format and path must be set before the first QSettings is made, and "tempfiles" before
    // the manager opens its swap file. Otherwise the file would land elsewhere, which the last
    // check here would show.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    QSettings().setValue("tempfiles", m_swapDir.path());
    QVERIFY(tiledImageManager->testTempFile());
    QCOMPARE(QFileInfo(tiledImageManager->swapFileName()).absolutePath(), QDir(m_swapDir.path()).absolutePath());
}

void TstZvTiledCache::cleaningStartsAboveTwoThirds()
{
    // Two thirds of 4000 is 2666.67, so 2666 is still below it and 2667 is the first value above.
    QVERIFY(!ZvTiledImageManager::needsCleaning(2666, 4000));
    QVERIFY(ZvTiledImageManager::needsCleaning(2667, 4000));
}

void TstZvTiledCache::thresholdSearch()
{
    QVector<quint64> stamps;
    for (quint64 s = 1000; s <= 1999; ++s)
        stamps.append(s);
    // The threshold is inclusive: a tile goes when its stamp is at or below it. 1127 therefore
    // takes the stamps 1000 to 1127, 128 of them, and leaves 872.
    const quint64 t = ZvTiledImageManager::chooseThreshold(stamps, 1000, 1000, 1000, 1999, 1200);
    QCOMPARE(t, quint64(1127));
    QCOMPARE(std::count_if(stamps.begin(), stamps.end(), [t](quint64 s) { return s <= t; }), 128);

    // A narrow span evicts every candidate; so does a referenced set over the limit.
    QVector<quint64> narrow{ 10, 50, 210 };
    // The answer is the highest stamp, 210, so all three go although they lie 200 apart. The next
    // line expects the highest stamp as well, 1999.
    QCOMPARE(ZvTiledImageManager::chooseThreshold(narrow, 3, 3, 10, 210, 1), quint64(210));
    QCOMPARE(ZvTiledImageManager::chooseThreshold(stamps, 3000, 1000, 1000, 1999, 1200), quint64(1999));
}

void TstZvTiledCache::defaultCacheSize()
{
    // Half of the memory, in MiB: 16 GiB gives 8192. Half of 512 MiB would be 256, which is below
    // the floor of 400, so the floor is used.
    QCOMPARE(ZvTiledImageManager::cacheSizeFor(16LL << 30), 8192);
    QCOMPARE(ZvTiledImageManager::cacheSizeFor(512LL << 20), 400);
    QVERIFY(ZvTiledImageManager::defaultCacheSize() >= 400);
}

void TstZvTiledCache::allReferencedEvictsNothing()
{
    // An 8-bit tile takes 512 * 512 * 4 bytes, 1 MiB, so the four tiles pinned below already
    // exceed this limit. Cleaning must still leave them, because callers hold pointers into them.
    LimitGuard limit(3);
    ZvTiledImage image;
    image.init(2048, 512, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    image.lockRow(0);
    // The count covers all images of the process, so it is compared with its own earlier value and
    // not with a fixed number.
    const int inUse = tiledImageManager->memoryInUse();
    image.cleanCache();
    QCOMPARE(tiledImageManager->memoryInUse(), inUse);
    for (int i = 0; i < 4; ++i)
        QVERIFY(image.getTile(i)->hasData());
    image.unlockRow(0);
    image.cleanCache();
    QVERIFY(tiledImageManager->memoryInUse() < inUse);
}

// Readers' buffers held outside the tiles count against the limit: the cache evicts to make room.
void TstZvTiledCache::reservationsMakeRoom()
{
    LimitGuard limit(16);
    ZvTiledImage image;
    image.init(2048, 1024, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    touchEveryTile(image);
    // Eight tiles of 1 MiB. Cleaning starts above two thirds of 16, about 10.7, so this alone does
    // not trigger it.
    const int inUse = tiledImageManager->memoryInUse();
    QVERIFY2(inUse >= 8, qPrintable(QString::number(inUse)));
    image.cleanCache();
    QCOMPARE(tiledImageManager->memoryInUse(), inUse); // under two thirds of 16 MiB
    // Reservations are given in bytes, the memory in use in MiB. 8 in tiles and 8 reserved make
    // 16, above 10.7, so the next pass has to evict.
    tiledImageManager->reserveMemory(qint64(8) << 20);
    image.cleanCache();
    const int squeezed = tiledImageManager->memoryInUse();
    // Released before any check, so that a failure cannot leave the reservation behind for later
    // tests.
    tiledImageManager->releaseMemory(qint64(8) << 20);
    QCOMPARE(tiledImageManager->reservedMemory(), 0);
    QVERIFY2(squeezed < 8, qPrintable(QString::number(squeezed)));
}

// A producer about to add tiles waits until they fit under the limit; with
// everything pinned it returns instead of waiting for ever.
void TstZvTiledCache::waitForRoomEvictsOrGivesUp()
{
    LimitGuard limit(12);
    ZvTiledImage image;
    image.init(2048, 1024, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    touchEveryTile(image);
    const int inUse = tiledImageManager->memoryInUse();
    QVERIFY2(inUse >= 8, qPrintable(QString::number(inUse)));

    image.lockRow(0);
    image.lockRow(512);
    // 8 in use and 8 wanted exceed 12, but both bands are pinned and nothing can be evicted. The
    // call has to return with the memory unchanged.
    tiledImageManager->waitForRoom(8);
    QCOMPARE(tiledImageManager->memoryInUse(), inUse);
    image.unlockRow(512);
    image.unlockRow(0);

    // The same request with the tiles unlocked: at most 4 MiB of tiles may remain, so that 8 more
    // fit under 12.
    tiledImageManager->waitForRoom(8);
    QVERIFY2(tiledImageManager->memoryInUse() + tiledImageManager->reservedMemory() + 8 <= 12,
             qPrintable(QString::number(tiledImageManager->memoryInUse())));
    // The evicted tiles come back from the swap file.
    image.lockRow(512);
    // This is the first pixel of the last tile, which touchEveryTile set to 1. The value must be
    // there whether or not this tile was among the evicted.
    QCOMPARE(int(image.data(1536, 512, false)[0]), 1);
    image.unlockRow(512);
}

void TstZvTiledCache::swapSlotsPerDepth()
{
    const QString swap = tiledImageManager->swapFileName();
    // Slots are checked relative to the end of the file at this point, as earlier tests may have
    // written to it. The first check holds only while no free 8-bit slot is left over, since such
    // a slot would be taken before the file grows.
    const qint64 end0 = tiledImageManager->swapEnd();

    ZvTiledImage a;
    a.init(100, 100, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    a.setPixel(1, 1, 0.5f, 0.5f, 0.5f, 1);
    ZvImageTile *ta = a.getTile(0);
    a.saveTile(ta);
    QCOMPARE(ta->state(), TileSwappedOut);
    QVERIFY(!ta->hasData());
    QCOMPARE(ta->swapSlot, end0);
    QCOMPARE(fileSize(swap), end0 + (1 << 20));

    // Kept outside the block, because the end of the block destroys b and so frees its slot. An
    // 8-bit slot is 1 MiB and a 16-bit one 2 MiB, hence the file ends at 1 and then 3 MiB past
    // end0.
    qint64 slot16 = -1;
    {
        ZvTiledImage b;
        b.init(100, 100, ZvImageFormat16, ZvColor(0, 0, 0, 0));
        b.setPixel(1, 1, 0.5f, 0.5f, 0.5f, 1);
        b.saveTile(b.getTile(0));
        slot16 = b.getTile(0)->swapSlot;
        QCOMPARE(slot16, end0 + (1 << 20));
        QCOMPARE(fileSize(swap), end0 + (3 << 20));
    }

    // The freed 16-bit slot goes to the next 16-bit tile, never to an 8-bit one.
    ZvTiledImage c8;
    c8.init(100, 100, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    c8.setPixel(1, 1, 1, 1, 1, 1);
    c8.saveTile(c8.getTile(0));
    // A new slot at the end, although b's is free: a slot is reused only for a tile of its own
    // size.
    QCOMPARE(c8.getTile(0)->swapSlot, end0 + (3 << 20));
    ZvTiledImage c16;
    c16.init(100, 100, ZvImageFormat16, ZvColor(0, 0, 0, 0));
    c16.setPixel(1, 1, 1, 1, 1, 1);
    c16.saveTile(c16.getTile(0));
    QCOMPARE(c16.getTile(0)->swapSlot, slot16);

    // Evicted twice after changes: the same slot both times, content from the last write.
    a.setPixel(2, 2, 0.25f, 0, 0, 1);
    QCOMPARE(ta->state(), TileChanged);
    a.saveTile(ta);
    QCOMPARE(ta->swapSlot, end0);
    QCOMPARE(a.pixel(1, 1).red, 0.5f);
    QCOMPARE(a.pixel(2, 2).red, 0.25f);
    // Reading brought the tile back without changing it, so memory and slot agree and the state is
    // SwappedIn, not Changed.
    QCOMPARE(ta->state(), TileSwappedIn);
}

void TstZvTiledCache::swappedInTileEvictsWithoutWrite()
{
    ZvTiledImage image;
    image.init(100, 100, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    image.setPixel(5, 5, 0.5f, 0, 0, 1);
    ZvImageTile *tile = image.getTile(0);
    image.saveTile(tile);
    // Any read will do; it loads the tile back, so that memory and slot hold the same content.
    image.pixel(0, 0);
    QCOMPARE(tile->state(), TileSwappedIn);
    // Spoil the slot: an eviction of an unchanged tile must not rewrite it.
    {
        QFile file(tiledImageManager->swapFileName());
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Rows in a slot are 512 pixels of 4 bytes, so this offset, 10260, is the red byte of
        // pixel (5, 5). The block closes the file, which puts the byte on disk before the tile is
        // evicted and read again.
        QVERIFY(file.seek(tile->swapSlot + 4 * (5 * 512 + 5)));
        QCOMPARE(file.write("\x07", 1), qint64(1));
    }
    image.saveTile(tile);
    QCOMPARE(tile->state(), TileSwappedOut);
    // Red is 7 from the spoilt slot; a rewrite during the eviction would have brought back the 128
    // of the first write.
    QCOMPARE(image.pixelRgb(5, 5) >> 16 & 0xff, 7u);
    // One load for pixel(0, 0) and one for the read above. Creating the tile does not count.
    QCOMPARE(tile->loadCount, 2);
}

void TstZvTiledCache::pinnedChangedTileStays()
{
    ZvTiledImage image;
    image.init(100, 100, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    image.lock(0, 0);
    image.data(0, 0, true)[0] = 9;
    ZvImageTile *tile = image.getTile(0);
    // The tile is locked, so the eviction is refused: data stays in memory, no slot is assigned,
    // which -1 shows, and the state remains Changed after the unlock.
    image.saveTile(tile);
    QVERIFY(tile->hasData());
    QCOMPARE(tile->swapSlot, qint64(-1));
    image.unlock(0, 0);
    QCOMPARE(tile->state(), TileChanged);
}

void TstZvTiledCache::roundTripFourTimesLimit_data()
{
    QTest::addColumn<int>("depth");
    QTest::newRow("8-bit") << int(ZvImageFormat8);
    QTest::newRow("float") << int(ZvImageFormatFloat);
}

void TstZvTiledCache::roundTripFourTimesLimit()
{
    QFETCH(int, depth);
    const ZvImageFormat format = ZvImageFormat(depth);
    // 64 MiB of base tiles against a limit of 16 MiB.
    const int limitMib = 16;
    LimitGuard limit(limitMib);
    // Both sizes make 64 MiB: 64 tiles of 1 MiB in 8 bits, or 16 tiles of 4 MiB in float.
    const int size = depth == ZvImageFormat8 ? 4096 : 2048;
    ZvTiledImage image;
    image.init(size, size, format, ZvColor(0, 0, 0, 0));
    int peak = 0;
    for (int y = 0; y < size; ++y) {
        if ((y & 511) == 0)
            image.lockRow(y);
        // A pointer from data covers the 512 pixels of one tile row, so the row is walked tile by
        // tile.
        for (int x0 = 0; x0 < size; x0 += 512) {
            uchar *p = image.data(unsigned(x0), unsigned(y), true);
            for (int i = 0; i < 512; ++i)
                for (int c = 0; c < 4; ++c) {
                    const quint8 v = patternValue(x0 + i, y, c);
                    if (format == ZvImageFormat8)
                        p[4 * i + c] = v;
                    else
                        reinterpret_cast<float *>(p)[4 * i + c] = v / 255.0f;
                }
        }
        if ((y & 511) == 511) {
            // The order matters: a locked band could not be evicted, and the peak is read before
            // the cleaning brings it down again.
            image.unlockRow(y);
            peak = std::max(peak, tiledImageManager->memoryInUse());
            image.cleanCache();
        }
    }
    // The build reads every base tile, most of which are in the swap file by now, so the content
    // checked below has passed through it more than once.
    QVERIFY(image.buildPyramid(QSharedPointer<ZvProgress>()));
    bool same = true;
    for (int y = 0; y < size && same; ++y) {
        if ((y & 511) == 0)
            image.lockRow(y);
        for (int x0 = 0; x0 < size; x0 += 512) {
            const uchar *p = image.data(unsigned(x0), unsigned(y), false);
            for (int i = 0; i < 512; ++i)
                for (int c = 0; c < 4; ++c) {
                    const quint8 v = patternValue(x0 + i, y, c);
                    // The floats are compared exactly. Both sides come from the same expression v
                    // / 255.0f, and a trip through the file must not change a bit.
                    same = same &&
                           (format == ZvImageFormat8 ? p[4 * i + c] == v
                                                     : reinterpret_cast<const float *>(p)[4 * i + c] == v / 255.0f);
                }
        }
        if ((y & 511) == 511) {
            image.unlockRow(y);
            peak = std::max(peak, tiledImageManager->memoryInUse());
            image.cleanCache();
        }
    }
    QVERIFY(same);
    // One band of eight tiles may come on top of the limit before the next pass.
    qInfo("limit %d MiB, image %d MiB, peak tile memory %d MiB, swap writes %lld reads %lld passes %lld", limitMib, 64,
          peak, qint64(tiledImageManager->swapWrites), qint64(tiledImageManager->swapReads),
          qint64(tiledImageManager->cleaningPasses));
    // One band is 8 tiles of 1 MiB or 4 tiles of 4 MiB, so the bound is 24 MiB for 8 bits and 32
    // MiB for float.
    QVERIFY(peak <= limitMib + (size / 512) * depth);
    // The lower bound shows that the cache really used its memory; a count stuck near zero would
    // pass the upper one.
    QVERIFY(peak >= limitMib / 2);
}

void TstZvTiledCache::wholeImageOperationsStayNearLimit_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("histogram") << QStringLiteral("histogram");
    QTest::newRow("toQImage") << QStringLiteral("toQImage");
    QTest::newRow("fromQImage") << QStringLiteral("fromQImage");
    QTest::newRow("rotate") << QStringLiteral("rotate");
}

// Operations over a whole image eight times the limit must let finished bands
// go while they run: tile memory and resident set stay near the limit plus the
// tiles in use, not the image size.
void TstZvTiledCache::wholeImageOperationsStayNearLimit()
{
    QFETCH(QString, operation);
    const int limitMib = 16;
    LimitGuard limit(limitMib);
    const int w = 4096, h = 8192; // 128 MiB of base tiles, 8 per band
    ZvTiledImage image;
    image.init(w, h, ZvImageFormat8, ZvColor(0, 0, 0, 1));
    for (int y = 0; y < h; ++y) {
        if ((y & 511) == 0)
            image.lockRow(y);
        // All four channels get the row number modulo 256, so each value appears in 32 of the 8192
        // rows. The expected results below follow from this.
        for (int x0 = 0; x0 < w; x0 += 512)
            std::memset(image.data(unsigned(x0), unsigned(y), true), y & 255, 512 * 4);
        if ((y & 511) == 511) {
            image.unlockRow(y);
            image.cleanCache();
        }
    }
    // The source picture is made and filled before the resident set is measured, so its 128 MiB do
    // not count as growth.
    QImage source;
    if (operation == QLatin1String("fromQImage")) {
        source = QImage(w, h, QImage::Format_ARGB32);
        source.fill(qRgba(10, 20, 30, 255));
    }
    image.cleanCache();
    QVERIFY(tiledImageManager->memoryInUse() <= limitMib + w / 512);

    // Taken after the cleaning, so the growth is measured from a state where tile memory is
    // already near the limit.
    const qint64 baseRssKb = statusKb("VmRSS");
    QVERIFY(baseRssKb > 0);
    if (!resetPeakRss())
        QSKIP("VmHWM cannot be reset here");
    std::atomic<bool> stop{ false };
    std::atomic<int> peakTiles{ 0 };
    // A std::thread: its start and join are seen by the thread sanitizer, QThread's are not.
    std::thread sampler([&]() {
        while (!stop.load()) {
            // Load and store need not be one atomic step, because no other thread writes the peak.
            // Peaks shorter than the pause between two samples can be missed.
            peakTiles.store(std::max(peakTiles.load(), tiledImageManager->memoryInUse()));
            QThread::usleep(200);
        }
    });
    qint64 outputMib = 0;
    if (operation == QLatin1String("histogram")) {
        unsigned hist[4][256];
        image.getHistogram(hist);
        // 4096 * 8192 / 256 = 131072 pixels have the value 0 in the first channel.
        QCOMPARE(hist[0][0], unsigned(w) * unsigned(h) / 256u);
    } else if (operation == QLatin1String("toQImage")) {
        const QImage out = image.toQImage();
        // The result of toQImage is one plain block of 128 MiB outside the tile cache, so it has
        // to be allowed for in the resident set.
        outputMib = out.sizeInBytes() >> 20;
        // Row 300 was filled with 300 & 255 = 44 in every channel, alpha included.
        QCOMPARE(out.pixel(5, 300), qRgba(44, 44, 44, 44));
    } else if (operation == QLatin1String("fromQImage")) {
        image.fromQImage(source, ZvImageFormat8);
        QCOMPARE(image.pixelRgb(4000, 8000), qRgba(10, 20, 30, 255));
    } else {
        const QSharedPointer<ZvImage> rotated = image.rotate(2, QSharedPointer<ZvProgress>());
        // A half turn brings the last pixel to the origin.
        QCOMPARE(rotated->pixelRgb(0, 0), image.pixelRgb(w - 1, h - 1));
    }
    // The sampler refers to locals and its peak is read below, so it is stopped and joined first.
    stop.store(true);
    sampler.join();
    const qint64 growthMib = (statusKb("VmHWM") - baseRssKb) >> 10;
    // Besides the limit: one band of tiles, a few tiles per worker thread that
    // builds or rotates between two cleaning passes, and slack for workers that
    // run ahead of the cleaning on a busy machine. Without cleaning the peak is
    // the whole image (128 MiB and more), far above this.
    const int allowance = w / 512 + 4 * QThread::idealThreadCount() + 16;
    qInfo("%s: peak tile memory %d MiB, peak RSS growth %lld MiB (output %lld MiB), limit %d MiB, image 128 MiB",
          qPrintable(operation), peakTiles.load(), growthMib, outputMib, limitMib);
    QVERIFY(peakTiles.load() <= limitMib + allowance);
#if !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
    // Sanitizer shadow memory grows with every page touched: no RSS bound there.
    QVERIFY(growthMib <= outputMib + limitMib + allowance + 8);
#endif
}

void TstZvTiledCache::tempFileName()
{
    QSettings settings;
    const QString saved = settings.value("tempfiles").toString();
    // Without the setting the system's temporary directory is used. The process number in the name
    // tells whose file it is, and the row of X is the part filled in to make the name unique.
    settings.remove("tempfiles");
    QCOMPARE(ZvTiledImage::tempFileName(),
             QDir::tempPath() + QStringLiteral("/zvimage_temp.%1_XXXXXXXXX").arg(QCoreApplication::applicationPid()));
    // Restored here for the second comparison and for the tests that follow.
    settings.setValue("tempfiles", saved);
    QCOMPARE(ZvTiledImage::tempFileName(),
             QDir(saved).absolutePath() +
                 QStringLiteral("/zvimage_temp.%1_XXXXXXXXX").arg(QCoreApplication::applicationPid()));
}

void TstZvTiledCache::cleanTempFilesSparesOthers()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const qint64 dead = deadPid();
    QVERIFY(dead > 0);
    const qint64 own = QCoreApplication::applicationPid();
    auto touch = [&](const QString &name) {
        QFile f(dir.filePath(name));
        // Inside a lambda a failing QVERIFY records the failure but returns only from the lambda.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    // The only file that may go: the process in its name is not running and exactly nine
    // characters follow.
    const QString stale = QStringLiteral("zvimage_temp.%1_Ab3De6Gh9").arg(dead);
    const QString ownFile = QStringLiteral("zvimage_temp.%1_Ab3De6Gh9").arg(own);
    // Process 1 exists on a running system, so this file counts as in use.
    const QString running = QStringLiteral("zvimage_temp.1_Ab3De6Gh9");
    // Besides the files of live processes, these names break the pattern in one place each: no
    // process number, too few characters at the end, something after them, or another name
    // altogether.
    const QStringList spared{ ownFile,
                              running,
                              "zvimage_temp.txt",
                              QStringLiteral("zvimage_temp.%1_short").arg(dead),
                              QStringLiteral("zvimage_temp.%1_Ab3De6Gh9.bak").arg(dead),
                              "zvimage_temp_other",
                              "photo.jpg" };
    touch(stale);
    for (const QString &name : spared)
        touch(name);
    // The name fits the pattern and the process is gone, but it is a directory and must stay.
    const QString staleDir = QStringLiteral("zvimage_temp.%1_DirDirDir").arg(dead);
    QVERIFY(QDir(dir.path()).mkdir(staleDir));
    const QString target = dir.filePath("photo.jpg");
    // A symbolic link with a fitting name. Neither the link nor the picture it points to may be
    // removed.
    const QString link = QStringLiteral("zvimage_temp.%1_LinkLinkL").arg(dead);
    QVERIFY(QFile::link(target, dir.filePath(link)));

    QSettings settings;
    const QString saved = settings.value("tempfiles").toString();
    settings.setValue("tempfiles", dir.path());
    ZvTiledImage::cleanTempFiles();
    // Put back before the checks, so that a failure does not leave later tests with the wrong
    // directory.
    settings.setValue("tempfiles", saved);

    QVERIFY(!QFileInfo::exists(dir.filePath(stale)));
    for (const QString &name : spared)
        QVERIFY2(QFileInfo::exists(dir.filePath(name)), qPrintable(name));
    QVERIFY(QFileInfo(dir.filePath(staleDir)).isDir());
    QVERIFY(QFileInfo(dir.filePath(link)).isSymLink());
    QVERIFY(QFileInfo::exists(target));
    // The live swap file of this process survives as well.
    QVERIFY(QFileInfo::exists(tiledImageManager->swapFileName()));
}

void TstZvTiledCache::concurrentPinAndEvict()
{
    LimitGuard limit(8);
    ZvTiledImage image;
    // 36 tiles of 1 MiB against a limit of 8, so tiles are evicted and read back all the time
    // while the threads work.
    image.init(3072, 3072, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    const int tiles = image.tileCount();
    const int threads = 6;
    const int rounds = 200;
    QAtomicInt failures{ 0 };
    QList<QThread *> workers;
    for (int t = 0; t < threads; ++t) {
        workers.append(QThread::create([&, t]() {
            // Each thread owns tile column t of every tile: disjoint pixels.
            QVector<int> expected(tiles * 8, -1);
            // Fixed seeds make each thread's choice of tiles repeatable, though not the way the
            // threads interleave.
            QRandomGenerator rng(quint32(t + 1));
            for (int i = 0; i < rounds; ++i) {
                const int k = int(rng.bounded(tiles));
                const int r = int(rng.bounded(8));
                const int x = (k % 6) * 512 + t, y = (k / 6) * 512 + r * 64;
                if (i % 3 == 0) {
                    const QRect area(x - t, y - r * 64, 1024, 600);
                    // The area covers up to 2 x 2 tiles, so tiles that other threads are using get
                    // pinned as well. It is clipped at 3071, the last pixel, and the unlock takes
                    // the same corners, or the counts would not return to 0.
                    image.lockRect(area.left(), area.top(), std::min(3071, area.right()),
                                   std::min(3071, area.bottom()));
                    image.unlockRect(area.left(), area.top(), std::min(3071, area.right()),
                                     std::min(3071, area.bottom()));
                }
                // The lock spans both the check and the write, so the tile cannot be evicted
                // between them or while p is in use.
                image.lock(x, y);
                uchar *p = image.data(unsigned(x), unsigned(y), false);
                const int want = expected[k * 8 + r];
                if (want >= 0 && p[0] != want)
                    failures.ref();
                const int v = int((i * 31 + t) & 255);
                image.data(unsigned(x), unsigned(y), true)[0] = uchar(v);
                expected[k * 8 + r] = v;
                image.unlock(x, y);
                image.cleanCache();
            }
            // A last pass reads everything back, so changes lost after the final write to a tile
            // are found too.
            for (int k = 0; k < tiles; ++k)
                for (int r = 0; r < 8; ++r) {
                    const int want = expected[k * 8 + r];
                    if (want >= 0 && qRed(image.pixelRgb((k % 6) * 512 + t, (k / 6) * 512 + r * 64)) != want)
                        failures.ref();
                }
        }));
    }
    for (QThread *w : workers)
        w->start();
    for (QThread *w : workers) {
        // The workers use locals of this function, so they are waited for before anything else;
        // the bound turns a deadlock into a failure.
        QVERIFY(w->wait(60000));
        delete w;
    }
    QCOMPARE(failures.loadRelaxed(), 0);
    // Every lock was matched by an unlock, on the tiles of the coarser levels as well.
    for (int i = 0; i < image.totalTileCount(); ++i)
        QCOMPARE(image.getTile(i)->refCount(), 0);
    image.cleanCache();
    QVERIFY(tiledImageManager->memoryInUse() <= 8 + threads * 2);
}

void TstZvTiledCache::failedSwapReadGivesZeros()
{
    ZvTiledImage image;
    image.init(600, 100, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    image.setPixel(3, 3, 0.5f, 0.5f, 0.5f, 1);
    image.setPixel(513, 3, 0.5f, 0.5f, 0.5f, 1);
    // Both tiles are in the swap file before it is emptied, so neither has a copy in memory.
    image.saveTile(image.getTile(0));
    image.saveTile(image.getTile(1));
    // The swap copy vanishes: the tile reads back as zeros, marked changed, and stays so.
    QVERIFY(QFile::resize(tiledImageManager->swapFileName(), 0));
    QCOMPARE(image.pixelRgb(3, 3), 0u);
    QCOMPARE(image.getTile(0)->state(), TileChanged);
    // As a changed tile it is written again, which makes the file longer. The slot of tile 1 then
    // lies past the end or in a gap that reads as zeros, so pixel (513, 3) is 0 in both cases.
    image.saveTile(image.getTile(0));
    QCOMPARE(image.pixelRgb(3, 3), 0u);
    QCOMPARE(image.pixelRgb(513, 3), 0u);
}

QTEST_GUILESS_MAIN(TstZvTiledCache)
#include "tst_zvtiledcache.moc"
