// Pyramid build, background queue, thumbnails and quarter-turn rotation of tiled images.
#include <QtTest>

#include "support/testsettings.h"

#include <QDeadlineTimer>
#include <QSemaphore>
#include <QTransform>

#include <vector>

#include "core/zvrun.h"
#include "progress/zvprogress.h"
#include "tiled/zvbuildpyramidtaskqueue.h"
#include "tiled/zvtiledimage.h"

namespace {
// Red grows by 7 per column and 1 per row, so a shifted or transposed copy does not match. Pixel
// (2, 3) has red 17, green 9 and blue 1.
QImage pattern(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgba((x * 7 + y) & 255, (y * 3) & 255, (x ^ y) & 255, 255));
    return img;
}

// Coordinates are those of level 1. The byte is copied out before the unlock, because a tile that
// nothing holds may be evicted and take its memory along.
int level1Red(ZvTiledImage &image, int x, int y)
{
    image.lockLevelRow(1, y);
    const int v = image.dataLevel(unsigned(x), unsigned(y), 1, false)[0];
    image.unlockLevelRow(1, y);
    return v;
}
} // namespace

class TstZvBuildPyramid : public QObject
{
    Q_OBJECT

private slots:
    void singleLevel();
    void oddSizeAndEdgePadding();
    void reduction_data();
    void reduction();
    void emptyChildrenStayEmpty();
    void cancelKeepsThumb();
    void cancelWhileBuilding();
    void insideBusyLongPool();
    void queueOrderAndStop();
    void queueCountersAndRequeue();
    void queueClearEndsWorkers();
    void rotation_data();
    void rotation();
    void rotationCancelled();
    void rotationProgressOnCallingThread();
};

void TstZvBuildPyramid::singleLevel()
{
    // 300 x 200 fits in one 512 x 512 tile, so level 0 is also the top: the pyramid counts as
    // built and the thumbnail is the image at full size.
    ZvTiledImage image;
    image.fromQImage(pattern(300, 200), ZvImageFormat8);
    QVERIFY(image.hasPyramid());
    QCOMPARE(image.thumb(), pattern(300, 200));
}

void TstZvBuildPyramid::oddSizeAndEdgePadding()
{
    // One pixel more than a tile each way gives 2 x 2 base tiles, numbers 0 to 3, and a single
    // level 1 tile, number 4.
    const QImage src = pattern(513, 513);
    ZvTiledImage image;
    image.fromQImage(src, ZvImageFormat8);
    QCOMPARE(image.levelCount(), 2);
    QCOMPARE(image.getTile(4)->state(), TileChanged);
    auto red = [&](int x, int y) { return qRed(src.pixel(x, y)); };
    // Each expected value is the sum of a 2 x 2 source block shifted right by 2. For (0, 0) the
    // reds are 0, 7, 1 and 8, sum 16, result 4. Sample 255 reads source pixels 510 and 511, still
    // inside the first base tile.
    for (int y : { 0, 1, 100, 255 }) {
        for (int x : { 0, 77, 255 })
            QCOMPARE(level1Red(image, x, y),
                     (red(2 * x, 2 * y) + red(2 * x + 1, 2 * y) + red(2 * x, 2 * y + 1) + red(2 * x + 1, 2 * y + 1)) >>
                         2);
        // Right of the image: the padded column 512 averaged over rows 2y and 2y + 1.
        const int edge = (red(512, 2 * y) + red(512, 2 * y + 1)) >> 1;
        // Column 256 covers source columns 512 and 513, and 513 is padding equal to 512. The block
        // holds a, a, b, b, and (2a + 2b) >> 2 equals (a + b) >> 1. Columns 300 and 511 lie wholly
        // in the padding.
        for (int x : { 256, 300, 511 })
            QCOMPARE(level1Red(image, x, y), edge);
    }
    // Below the image: row 512 repeated; the corner is pixel (512, 512).
    QCOMPARE(level1Red(image, 10, 256), (red(20, 512) + red(21, 512)) >> 1);
    QCOMPARE(level1Red(image, 10, 400), (red(20, 512) + red(21, 512)) >> 1);
    QCOMPARE(level1Red(image, 400, 400), red(512, 512));
    // The thumbnail leaves the padding out: half of 513, rounded up, is 257.
    QCOMPARE(image.thumb().size(), QSize(257, 257));
}

void TstZvBuildPyramid::reduction_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<QVector<float>>("values");
    QTest::addColumn<float>("expected");
    // The fraction is dropped, and the sum must not wrap: 3 >> 2 is 0, and 3 * 255 + 254 = 1019
    // gives 254. The 16-bit sum 4 * 65535 = 262140 does not fit in 16 bits either.
    QTest::newRow("8-bit truncates") << 1 << QVector<float>{ 0, 0, 0, 3 } << 0.0f;
    QTest::newRow("8-bit no overflow") << 1 << QVector<float>{ 255, 255, 255, 254 } << 254.0f;
    QTest::newRow("16-bit no overflow") << 2 << QVector<float>{ 65535, 65535, 65535, 65535 } << 65535.0f;
    QTest::newRow("16-bit truncates") << 2 << QVector<float>{ 1, 2, 2, 2 } << 1.0f;
    QTest::newRow("float average") << 4 << QVector<float>{ 0.1f, 0.2f, 0.3f, 0.4f }
                                   << (((0.1f + 0.2f) + 0.3f) + 0.4f) * 0.25f;
}

void TstZvBuildPyramid::reduction()
{
    QFETCH(int, depth);
    QFETCH(QVector<float>, values);
    QFETCH(float, expected);
    ZvTiledImage image;
    image.init(1024, 512, ZvImageFormat(depth), ZvColor(0, 0, 0, 1));
    image.lockRow(0);
    const QPoint at[4] = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } };
    for (int i = 0; i < 4; ++i) {
        uchar *p = image.data(unsigned(at[i].x()), unsigned(at[i].y()), true);
        if (depth == 1)
            p[0] = uchar(values[i]);
        else if (depth == 2)
            reinterpret_cast<quint16 *>(p)[0] = quint16(values[i]);
        else
            reinterpret_cast<float *>(p)[0] = values[i];
    }
    image.unlockRow(0);
    // Only tile 0 was written above. Tile 1 is marked by hand, so neither child of the level 1
    // tile is left as init made it.
    image.getTile(1)->setDirty(true);
    QVERIFY(image.buildPyramid(QSharedPointer<ZvProgress>()));
    image.lockLevelRow(1, 0);
    const uchar *p = image.dataLevel(0, 0, 1, false);
    const float got = depth == 1   ? p[0]
                      : depth == 2 ? reinterpret_cast<const quint16 *>(p)[0]
                                   : reinterpret_cast<const float *>(p)[0];
    image.unlockLevelRow(1, 0);
    QCOMPARE(got, expected);
}

void TstZvBuildPyramid::emptyChildrenStayEmpty()
{
    ZvTiledImage image;
    // This gives 16 base tiles, 4 at level 1 and 1 on top. Pixel (5, 5) changes base tile 0 only,
    // so the first level 1 tile has one changed child and gets data. The fourth is made from base
    // tiles 10, 11, 14 and 15, all empty, and stays empty.
    image.init(2048, 2048, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    image.setPixel(5, 5, 1, 1, 1, 1);
    image.buildPyramid(QSharedPointer<ZvProgress>());
    const ZvImageTileLevel *l1 = image.level(1);
    QCOMPARE(image.getTile(int(l1->first))->state(), TileChanged);
    QCOMPARE(image.getTile(int(l1->first + 3))->state(), TileEmpty);
    QCOMPARE(image.getTile(image.totalTileCount() - 1)->state(), TileChanged);
}

void TstZvBuildPyramid::cancelKeepsThumb()
{
    ZvTiledImage image;
    image.init(2048, 1024, ZvImageFormat8, ZvColor(0.5f, 0.5f, 0.5f, 1));
    image.setRowTilesState(0, TileChanged);
    image.setRowTilesState(512, TileChanged);
    const QImage old(16, 16, QImage::Format_ARGB32);
    image.setLoadState(3);
    image.setThumb(old);
    auto progress = QSharedPointer<ZvProgress>::create();
    // Cancelled before the start: the build returns false and the thumbnail set above must not be
    // replaced by a half-made one.
    progress->setCanceled(true);
    QVERIFY(!image.buildPyramid(progress));
    QVERIFY(!image.hasPyramid());
    QCOMPARE(image.thumb(), old);
}

// Cancels once the build has reported a few times.
class CancelAfter : public ZvProgress
{
public:
    void setValue(int v) override
    {
        // The flag is set during the third report, so the build is already under way when it meets
        // the cancel.
        if (++calls == 3)
            setCanceled(true);
        ZvProgress::setValue(v);
    }
    int calls = 0;
};

void TstZvBuildPyramid::cancelWhileBuilding()
{
    ZvTiledImage image;
    image.init(4096, 4096, ZvImageFormat8, ZvColor(0.5f, 0.5f, 0.5f, 1));
    for (int y = 0; y < 4096; y += 512)
        image.setRowTilesState(y, TileChanged);
    auto progress = QSharedPointer<CancelAfter>::create();
    QVERIFY(!image.buildPyramid(progress));
    QVERIFY(!image.hasPyramid());
    QVERIFY(progress->value() < progress->maximum());
    // The top level was never reached.
    QCOMPARE(image.getTile(image.totalTileCount() - 1)->state(), TileEmpty);
}

// A build inside a job of the Long pool whose other threads are all taken still ends, with the
// same pyramid: the job takes the tiles itself instead of waiting for threads of its own pool.
void TstZvBuildPyramid::insideBusyLongPool()
{
    const QImage src = pattern(2100, 1500);
    ZvTiledImage reference;
    reference.fromQImage(src, ZvImageFormat8);
    QVERIFY(reference.hasPyramid());
    // One thread is left for the job itself. In a pool of one thread there are no blockers, and
    // acquiring or releasing 0 does nothing.
    const int others = zvJobPool(ZvJobKind::Long)->maxThreadCount() - 1;
    QSemaphore hold, holding;
    std::vector<QFuture<void>> blockers;
    for (int i = 0; i < others; ++i)
        blockers.push_back(zvRun(ZvJobKind::Long, [&hold, &holding] {
            holding.release();
            hold.acquire();
        }));
    // Waits until every blocker really occupies a thread; one still queued would leave a thread
    // free to help the build.
    holding.acquire(others);
    ZvTiledImage image;
    bool built = false;
    QImage thumb;
    QFuture<void> job = zvRun(ZvJobKind::Long, [&] {
        image.fromQImage(src, ZvImageFormat8);
        built = image.hasPyramid();
        thumb = image.thumb();
    });
    QDeadlineTimer deadline(30000);
    while (!job.isFinished() && !deadline.hasExpired())
        QThread::msleep(5);
    // Sampled before the blockers are let go, since a starved build could finish once their
    // threads are free.
    const bool ended = job.isFinished();
    hold.release(others);
    // The lambdas refer to locals of this function, so all of them must end before a failing
    // QVERIFY can return. built and thumb are read only after this wait.
    job.waitForFinished();
    for (QFuture<void> &blocker : blockers)
        blocker.waitForFinished();
    zvTsanPooledFinished();
    QVERIFY2(ended, "the build waited for threads of the pool it runs on");
    QVERIFY(built);
    QCOMPARE(thumb, reference.thumb());
}

void TstZvBuildPyramid::queueOrderAndStop()
{
    ZvTiledImage image;
    image.init(1024, 512, ZvImageFormat8, ZvColor(0.25f, 0.5f, 0.75f, 1));
    ZvBuildPyramidTaskQueue queue(&image);
    QCOMPARE(queue.progressValue(), queue.progressMaximum());
    // Tile 2 is the parent of base tiles 0 and 1. Each reported child lowers its count, and the
    // parent is queued when none is left: false for tile 0, true for tile 1, which holds x = 600.
    QCOMPARE(queue.pendingChildren(2), 2);
    image.setPixel(0, 0, 1, 0, 0, 1);
    QVERIFY(!queue.addBaseTile(0));
    QCOMPARE(queue.queuedTiles(), 0);
    image.setPixel(600, 0, 0, 1, 0, 1);
    QVERIFY(queue.addBaseTileXY(600, 10));
    QCOMPARE(queue.queuedTiles(), 1);
    queue.createThreads(3);
    queue.waitForThreads(QSharedPointer<ZvProgress>());
    QCOMPARE(image.getTile(2)->state(), TileChanged);
    // Red 1 is stored as 255 and 0.25 as 64, so the block at the origin sums to 255 + 3 * 64 =
    // 447, and 447 >> 2 is 111.
    QCOMPARE(qRed(image.toQImage(1).pixel(0, 0)), (255 + 64 * 3) >> 2);
}

void TstZvBuildPyramid::queueCountersAndRequeue()
{
    ZvTiledImage image;
    image.init(1536, 1536, ZvImageFormat8, ZvColor(0, 0, 0, 1));
    ZvBuildPyramidTaskQueue queue(&image);
    const ZvImageTileLevel *l1 = image.level(1);
    // Three base tiles per side do not pair up evenly: the left parents span two columns, the
    // right ones one, and likewise for rows, hence 4, 2, 2 and 1 children.
    QCOMPARE(queue.pendingChildren(int(l1->first)), 4);
    QCOMPARE(queue.pendingChildren(int(l1->first + 1)), 2);
    QCOMPARE(queue.pendingChildren(int(l1->first + 2)), 2);
    QCOMPARE(queue.pendingChildren(int(l1->first + 3)), 1);
    // Any row of a band reports the same tiles: the bottom band completes both
    // lower parents (two children and one).
    ZvBuildPyramidTaskQueue other(&image);
    QVERIFY(queue.addBaseTileRow(1024));
    QVERIFY(other.addBaseTileRow(1535));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(queue.pendingChildren(int(l1->first) + i), other.pendingChildren(int(l1->first) + i));
    QCOMPARE(queue.pendingChildren(int(l1->first + 2)), 0);
    QCOMPARE(queue.queuedTiles(), 2);
    QCOMPARE(other.queuedTiles(), 2);
    // A tile added again moves to the end.
    queue.addTile(1, 0, 0);
    // The list was (0, 1), (1, 1). Adding (0, 0) and then (0, 1) again leaves (1, 1), (0, 0), (0,
    // 1), no tile twice. addTile does not look at the children: (0, 0) still waits for four.
    queue.addTile(int(l1->first + 2));
    int level = 0;
    unsigned tx = 9, ty = 9;
    QVERIFY(queue.getNextTile(level, tx, ty));
    QCOMPARE(level, 1);
    QCOMPARE(tx, 1u);
    QCOMPARE(ty, 1u);
    QVERIFY(queue.getNextTile(level, tx, ty));
    QCOMPARE(tx, 0u);
    QCOMPARE(ty, 0u);
    QVERIFY(queue.getNextTile(level, tx, ty));
    QCOMPARE(tx, 0u);
    QCOMPARE(ty, 1u);
    queue.addPreviewTile(int(l1->first + 1));
    queue.addTile(int(l1->first));
    QVERIFY(queue.getNextTile(level, tx, ty));
    QCOMPARE(tx, 0u); // main list before preview
    QVERIFY(queue.getNextTile(level, tx, ty));
    QCOMPARE(tx, 1u);
    QCOMPARE(ty, 0u);
}

void TstZvBuildPyramid::queueClearEndsWorkers()
{
    ZvTiledImage image;
    image.init(4096, 4096, ZvImageFormat8, ZvColor(0, 0, 0, 1));
    ZvBuildPyramidTaskQueue queue(&image);
    // No tile is queued, so the workers can only wait. The pause gives them time to get there
    // before clear, which must end them.
    queue.createThreads(4);
    QTest::qWait(20);
    queue.clear();
    QElapsedTimer timer;
    timer.start();
    queue.waitForThreads(QSharedPointer<ZvProgress>());
    QVERIFY(timer.elapsed() < 5000);
}

void TstZvBuildPyramid::rotation_data()
{
    QTest::addColumn<int>("turns");
    QTest::addColumn<int>("depth");
    QTest::newRow("0") << 0 << 1;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("2") << 2 << 1;
    QTest::newRow("3") << 3 << 1;
    QTest::newRow("1 16-bit") << 1 << 2;
    QTest::newRow("3 float") << 3 << 4;
    QTest::newRow("-1 is 3") << -1 << 1;
}

void TstZvBuildPyramid::rotation()
{
    QFETCH(int, turns);
    QFETCH(int, depth);
    const QImage src = pattern(1000, 600);
    ZvTiledImage image;
    image.fromQImage(src, ZvImageFormat(depth));
    QSharedPointer<ZvImage> out = image.rotate(turns, QSharedPointer<ZvProgress>());
    auto tiled = out.objectCast<ZvTiledImage>();
    QVERIFY(tiled);
    QVERIFY(tiled->hasPyramid());
    // The expected picture starts from the tiled image, not from src, so that any rounding in the
    // 16-bit and float formats is the same on both sides.
    const QImage expected = image.toQImage().transformed(QTransform().rotate(90.0 * ((turns + 4) % 4)));
    QCOMPARE(out->width(), expected.width());
    QCOMPARE(out->height(), expected.height());
    QCOMPARE(out->toQImage(), expected);
    // This check does not rely on QTransform: a clockwise quarter turn takes pixel (x, y) from (y,
    // height - 1 - x), here (20, 589).
    if (turns == 1)
        QCOMPARE(out->pixelRgb(10, 20), src.pixel(20, 599 - 10));
}

void TstZvBuildPyramid::rotationCancelled()
{
    ZvTiledImage image;
    image.fromQImage(pattern(1000, 600), ZvImageFormat8);
    auto progress = QSharedPointer<ZvProgress>::create();
    progress->setCanceled(true);
    // A cancelled rotation still returns an image of the turned size, 600 x 1000, but without a
    // pyramid and with every tile in the state printed as '0'.
    auto out = image.rotate(1, progress).objectCast<ZvTiledImage>();
    QVERIFY(out);
    QCOMPARE(out->width(), 600);
    QVERIFY(!out->hasPyramid());
    QCOMPARE(out->debugTileStates().count('0'), out->totalTileCount());
}

// Progress displays are widgets: a rotation must drive its progress from the
// calling thread only, however many pool threads do the work.
class ThreadCheckingProgress : public ZvProgress
{
public:
    void setValue(int v) override
    {
        if (QThread::currentThread() != owner)
            ++foreignCalls;
        ZvProgress::setValue(v);
    }
    // The creating thread counts as the owner, so the object must be made by the thread that calls
    // rotate.
    QThread *owner = QThread::currentThread();
    std::atomic<int> foreignCalls{ 0 };
};

void TstZvBuildPyramid::rotationProgressOnCallingThread()
{
    ZvTiledImage image;
    image.fromQImage(pattern(3000, 2000), ZvImageFormat8);
    auto progress = QSharedPointer<ThreadCheckingProgress>::create();
    auto out = image.rotate(3, progress).objectCast<ZvTiledImage>();
    QVERIFY(out);
    QCOMPARE(progress->foreignCalls.load(), 0);
    // Three clockwise quarter turns bring the top right source pixel to the origin.
    QCOMPARE(out->pixelRgb(0, 0), image.pixelRgb(2999, 0));
}

QTEST_GUILESS_MAIN(TstZvBuildPyramid)
#include "tst_zvbuildpyramid.moc"
