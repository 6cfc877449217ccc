// Level choice, coarse-to-fine drawing and background loads of the image painter.
#include <QtTest>

#include "support/testsettings.h"

#include <QPainter>

#include "core/zvrun.h"
#include "tiled/zvimagepainter.h"
#include "tiled/zvtiledimage.h"

namespace {
// A 4096 x 1024 image whose four levels carry their own colours.
QSharedPointer<ZvTiledImage> markedImage()
{
    // fromQImage builds the whole pyramid in the base colour. Levels 1 to 3 are then overwritten
    // in place, so they no longer agree with each other, and the colour of a painted pixel tells
    // which level it came from.
    auto image = QSharedPointer<ZvTiledImage>::create();
    QImage base(4096, 1024, QImage::Format_ARGB32);
    base.fill(qRgba(200, 0, 0, 255));
    image->fromQImage(base, ZvImageFormat8);
    const QRgb marks[4] = { qRgba(200, 0, 0, 255), qRgba(0, 200, 0, 255), qRgba(0, 0, 200, 255),
                            qRgba(200, 200, 0, 255) };
    for (int l = 1; l < 4; ++l) {
        const ZvImageTileLevel *lv = image->level(l);
        for (quint32 y = 0; y < lv->height; ++y) {
            image->lockLevelRow(l, int(y));
            for (quint32 x = 0; x < lv->width; ++x) {
                uchar *p = image->dataLevel(x, y, l, true);
                p[0] = uchar(qRed(marks[l]));
                p[1] = uchar(qGreen(marks[l]));
                p[2] = uchar(qBlue(marks[l]));
                p[3] = 255;
            }
            image->unlockLevelRow(l, int(y));
        }
    }
    return image;
}

// Counts update() signals; they come from pool threads, so no QSignalSpy.
struct UpdateCounter
{
    // With a direct connection the lambda runs in the thread that emits, hence the atomic count.
    // It keeps a pointer to this object, so the counter must stay in place while signals can still
    // arrive.
    explicit UpdateCounter(ZvImagePainter *painter)
    {
        QObject::connect(
            painter, &ZvImagePainter::update, painter, [this]() { count.ref(); }, Qt::DirectConnection);
    }
    int value() const { return count.loadAcquire(); }
    QAtomicInt count{ 0 };
};

QImage paintOnce(ZvImagePainter &painter, QSharedPointer<ZvImage> image, QRect source, QRect target, double ratio)
{
    QImage out(1100, 300, QImage::Format_ARGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    painter.paint(&p, image, source, target, ratio);
    return out;
}
} // namespace

class TstZvImagePainter : public QObject
{
    Q_OBJECT

private slots:
    void plainImage();
    void zeroTargetDrawsNothing();
    void levelChoice_data();
    void levelChoice();
    void oneToOneIsExact();
    void missingTileFallsBackAndLoads();
    void atMostTenLoads();
    void painterGoneBeforeLoadsEnd();
};

void TstZvImagePainter::plainImage()
{
    // An image without tiles is drawn too. The target doubles the size, so (50, 40) shows source
    // pixel (20, 15), where 0.5 becomes 128; (5, 5) lies outside the target and stays white.
    auto image = QSharedPointer<ZvImage>::create(40, 30, ZvImageFormat8, ZvColor(0, 0.5f, 0, 1));
    ZvImagePainter painter;
    const QImage out = paintOnce(painter, image, QRect(0, 0, 40, 30), QRect(10, 10, 80, 60), 1);
    QCOMPARE(qGreen(out.pixel(50, 40)), 128);
    QCOMPARE(out.pixel(5, 5), qRgba(255, 255, 255, 255));
}

void TstZvImagePainter::zeroTargetDrawsNothing()
{
    auto image = markedImage();
    // With a missing tile in the source area, any attempt to draw would show up as a pending load.
    image->getTile(0)->setState(TileSwappedOut);
    ZvImagePainter painter;
    const QImage out = paintOnce(painter, image, QRect(0, 0, 4096, 1024), QRect(0, 0, 0, 256), 1);
    QCOMPARE(out.pixel(0, 0), qRgba(255, 255, 255, 255));
    QCOMPARE(painter.pendingLoads(), 0);
}

void TstZvImagePainter::levelChoice_data()
{
    QTest::addColumn<int>("targetWidth");
    QTest::addColumn<double>("maxRatio");
    QTest::addColumn<QRgb>("colour");
    // The ratio is source pixels per target pixel, 4096 / 1024 = 4, and each level halves it. The
    // finest level whose ratio does not exceed the maximum is taken: 4, 2, 1 stops at level 2 for
    // a maximum of 1 and at level 1 for 2.
    QTest::newRow("ratio 4, max 1: level 2") << 1024 << 1.0 << qRgba(0, 0, 200, 255);
    QTest::newRow("ratio 4, max 2: level 1") << 1024 << 2.0 << qRgba(0, 200, 0, 255);
    QTest::newRow("ratio below max: level 0") << 1024 << 8.0 << qRgba(200, 0, 0, 255);
    // 4096 / 64 is 64, and level 3 still leaves 8, over the maximum, but there is no coarser
    // level.
    QTest::newRow("beyond the pyramid: top level") << 64 << 1.0 << qRgba(200, 200, 0, 255);
}

void TstZvImagePainter::levelChoice()
{
    QFETCH(int, targetWidth);
    QFETCH(double, maxRatio);
    QFETCH(QRgb, colour);
    auto image = markedImage();
    ZvImagePainter painter;
    const QImage out =
        paintOnce(painter, image, QRect(0, 0, 4096, 1024), QRect(0, 0, targetWidth, targetWidth / 4), maxRatio);
    QCOMPARE(out.pixel(targetWidth / 2, targetWidth / 8), colour);
    QCOMPARE(painter.pendingLoads(), 0);
}

void TstZvImagePainter::oneToOneIsExact()
{
    // A level drawn at its own size, smoothly, across tile edges: each pixel as it is.
    QImage base(1200, 900, QImage::Format_ARGB32);
    for (int y = 0; y < base.height(); ++y)
        for (int x = 0; x < base.width(); ++x)
            base.setPixel(x, y, qRgba((x * 37) & 255, (y * 53) & 255, (x * y) & 255, 255));
    auto image = QSharedPointer<ZvTiledImage>::create();
    image->fromQImage(base, ZvImageFormat8);
    ZvImagePainter painter;
    QImage out(800, 600, QImage::Format_ARGB32);
    out.fill(Qt::white);
    {
        // The braces end this painter before the picture is compared.
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // The area spans columns 300 to 1099 and rows 200 to 799, so it crosses the tile edges at
        // 512 and 1024. With smoothing on, a tile placed a fraction of a pixel off would blend
        // neighbours and fail the comparison.
        painter.paint(&p, image, QRect(300, 200, 800, 600), QRect(0, 0, 800, 600), 1.99);
    }
    QCOMPARE(out, base.copy(300, 200, 800, 600));
}

void TstZvImagePainter::missingTileFallsBackAndLoads()
{
    auto image = markedImage();
    // Level 1 tile 1 (pixels 512-1023 of level 1) is missing.
    ZvImageTile *missing = image->getTile(int(image->level(1)->first) + 1);
    missing->setState(TileSwappedOut);
    ZvImagePainter painter;
    UpdateCounter spy(&painter);
    // Level 1 is drawn at half its size, so its tile 1 covers target columns 256 to 511: x = 100
    // falls in the tile before it, x = 300 in the gap.
    const QImage out = paintOnce(painter, image, QRect(0, 0, 4096, 1024), QRect(0, 0, 1024, 256), 2.0);
    QCOMPARE(out.pixel(100, 100), qRgba(0, 200, 0, 255)); // level 1 drawn over level 2
    QCOMPARE(out.pixel(300, 100), qRgba(0, 0, 200, 255)); // level 2 where level 1 is missing
    QTRY_COMPARE(spy.value(), 1);
    QTRY_COMPARE(painter.pendingLoads(), 0);
}

void TstZvImagePainter::atMostTenLoads()
{
    auto image = QSharedPointer<ZvTiledImage>::create();
    image->init(5 * 512, 4 * 512, ZvImageFormat8, ZvColor(0, 0, 0, 1));
    for (int i = 0; i < 20; ++i)
        image->getTile(i)->setState(TileSwappedOut);
    // The coarser levels count as present, so only the 20 base tiles can ask for loads.
    for (int i = 20; i < image->totalTileCount(); ++i)
        image->getTile(i)->setState(TileChanged);
    // Hold every tile so the loads cannot finish during the paint.
    for (int i = 0; i < 20; ++i)
        image->getTile(i)->mutex()->lock();
    ZvImagePainter painter;
    UpdateCounter spy(&painter);
    paintOnce(painter, image, QRect(0, 0, 2560, 2048), QRect(0, 0, 1000, 800), 4.0);
    // The ratio 2.56 is below 4, so level 0 is wanted and all 20 of its tiles are missing; one
    // paint starts 10 loads. Nothing paints again, so the updates also stop at 10.
    QCOMPARE(painter.pendingLoads(), 10);
    for (int i = 0; i < 20; ++i)
        image->getTile(i)->mutex()->unlock();
    QTRY_COMPARE(spy.value(), 10);
    QTRY_COMPARE(painter.pendingLoads(), 0);
}

void TstZvImagePainter::painterGoneBeforeLoadsEnd()
{
    auto image = QSharedPointer<ZvTiledImage>::create();
    image->init(1024, 512, ZvImageFormat8, ZvColor(0, 0, 0, 1));
    for (int i = 0; i < image->totalTileCount(); ++i)
        image->getTile(i)->setState(TileSwappedOut);
    ZvImageTile *held = image->getTile(0);
    // Holding the mutex keeps the load of tile 0 unfinished until the painter is gone.
    held->mutex()->lock();
    auto *painter = new ZvImagePainter;
    paintOnce(*painter, image, QRect(0, 0, 1024, 512), QRect(0, 0, 1024, 512), 1.0);
    QVERIFY(painter->pendingLoads() > 0);
    // The loads outlive their painter and must not report to it.
    delete painter;
    held->mutex()->unlock();
    QVERIFY(zvJobPool(ZvJobKind::Tiles)->waitForDone(10000));
    // No swap copy of this tile was written here, yet its load must end with data in memory and
    // the state Changed.
    QCOMPARE(held->state(), TileChanged);
    QVERIFY(held->hasData());
}

QTEST_MAIN(TstZvImagePainter)
#include "tst_zvimagepainter.moc"
