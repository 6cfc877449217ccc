// Layout, tile states, pins and pixel access of the tiled image and its level view.
#include <QtTest>

#include "support/testsettings.h"

#include "geometry/zvrect.h"
#include "tiled/zvimagetile.h"
#include "tiled/zvtiledimage.h"
#include "tiled/zvtiledlevelimage.h"

// Checks a tiled image through a chain of levels, each halved until a level fits in one 512-pixel
// tile, with the tiles of the levels numbered in one running sequence. Most cases build an image
// with init or fromQImage, touch it, then inspect tile states, change flags and pin counts. Code
// that reads raw tile bytes first pins the tile and releases it afterwards, so counts are expected
// to return to their starting value. The later cases cover conversion to and from QImage, and a
// view that presents one level of a parent image as an image of its own.
class TstZvTiledImage : public QObject
{
    Q_OBJECT

private:
    // Snapshots the pin count of each tile on each level, so two snapshots can be compared to
    // prove that locks and unlocks balance.
    static QVector<int> refCounts(ZvTiledImage &image)
    {
        QVector<int> out;
        for (int i = 0; i < image.totalTileCount(); ++i)
            out.append(image.getTile(i)->refCount());
        return out;
    }

private slots:
    void levelLayout_data();
    void levelLayout();
    void findTileLevel();
    void emptyImage();
    void freshStatesAndDebugString();
    void fillColourOnFirstLoad_data();
    void fillColourOnFirstLoad();
    void sixteenBitFill();
    void clampFill();
    void writeAndReleaseStates();
    void lockRectWraps();
    void lockRectDiffRestoresCounts();
    void cropEstimate();
    void setPixelGammaEncoding();
    void qimageRoundTripAndHistogram();
    void subImageAcrossTiles();
    void levelView();
    void tileToQImageHoldsPin();
};

// Sizes halve rounding up, so 625 becomes 313. For 5000x3000 the levels hold 10x6, 5x3, 3x2, 2x1
// and 1 tiles, which puts the first indices at 0, 60, 75, 81 and 83 and the total at 84. The other
// rows probe the tile edge: 512 needs no second level, 513 does.
void TstZvTiledImage::levelLayout_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<QVector<int>>("widths");
    QTest::addColumn<QVector<int>>("firsts");
    QTest::addColumn<int>("total");
    QTest::newRow("5000x3000") << 5000 << 3000 << QVector<int>{ 5000, 2500, 1250, 625, 313 }
                               << QVector<int>{ 0, 60, 75, 81, 83 } << 84;
    QTest::newRow("513x513") << 513 << 513 << QVector<int>{ 513, 257 } << QVector<int>{ 0, 4 } << 5;
    QTest::newRow("1024x1024") << 1024 << 1024 << QVector<int>{ 1024, 512 } << QVector<int>{ 0, 4 } << 5;
    QTest::newRow("512x512") << 512 << 512 << QVector<int>{ 512 } << QVector<int>{ 0 } << 1;
    QTest::newRow("513x1") << 513 << 1 << QVector<int>{ 513, 257 } << QVector<int>{ 0, 2 } << 3;
}

void TstZvTiledImage::levelLayout()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(QVector<int>, widths);
    QFETCH(QVector<int>, firsts);
    QFETCH(int, total);
    ZvTiledImage image;
    QVERIFY(image.init(w, h, ZvImageFormat8, ZvColor(0, 0, 0, 0)));
    QCOMPARE(image.levelCount(), widths.size());
    for (int l = 0; l < widths.size(); ++l) {
        QCOMPARE(int(image.level(l)->width), widths[l]);
        QCOMPARE(int(image.level(l)->first), firsts[l]);
    }
    QCOMPARE(image.totalTileCount(), total);
    // tileCount() covers the base level alone, unlike totalTileCount().
    QCOMPARE(image.tileCount(), int(image.level(0)->tileCount()));
}

void TstZvTiledImage::findTileLevel()
{
    ZvTiledImage image;
    image.init(5000, 3000, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    QCOMPARE(image.widthTiles(), 10);
    QCOMPARE(image.heightTiles(), 6);
    QCOMPARE(int(image.level(3)->columns), 2);
    QCOMPARE(int(image.level(3)->rows), 1);
    int c = -1, r = -1, l = -1;
    ZvImageTileLevel *lv = image.findTileLevel(83, &c, &r, &l);
    QVERIFY(lv);
    QCOMPARE(int(lv->width), 313);
    QCOMPARE(int(lv->height), 188);
    QCOMPARE(c, 0);
    QCOMPARE(r, 0);
    QCOMPARE(l, 4);
    // Valid indices end at 83, so the total itself is already out of range and yields null. The
    // output pointers may be omitted.
    QVERIFY(!image.findTileLevel(84));
    // 13 is 2 * 5 + 3, hence row 2, column 3.
    image.findTileLevel(73, &c, &r, &l); // level 1 (5 x 3 from 60): local 13
    QCOMPARE(l, 1);
    QCOMPARE(c, 3);
    QCOMPARE(r, 2);
    // Pixel coordinates map to tile column 9, row 5, and 5 * 10 + 9 is 59.
    QCOMPARE(image.getTileIndex(4999, 2999), 59);
}

void TstZvTiledImage::emptyImage()
{
    ZvTiledImage image;
    // Set before init() so that the last check proves init() resets it. An empty image still has
    // one level, but that level has no tiles.
    image.setLoadState(3);
    image.init(0, 0, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    QCOMPARE(image.levelCount(), 1);
    QCOMPARE(image.totalTileCount(), 0);
    QCOMPARE(image.loadState(), 0);
}

void TstZvTiledImage::freshStatesAndDebugString()
{
    ZvTiledImage image;
    image.init(1024, 1024, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    QCOMPARE(image.debugTileStates(), QByteArray("00000"));
    image.setLevelTilesState(1, TileLazy);
    // The argument is a pixel row, not a tile row: 600 lies in the second tile row, so tiles 2 and
    // 3 change. The debug string prints one digit per tile in index order, with tile 4 being level
    // 1.
    image.setRowTilesState(600, TileFilling);
    QCOMPARE(image.debugTileStates(), QByteArray("00226"));
}

// The two middle rows bracket 1/255, about 0.0039: below it the whole pixel is zero, colour
// included, and above it the fill colour is used.
void TstZvTiledImage::fillColourOnFirstLoad_data()
{
    QTest::addColumn<float>("alpha");
    QTest::addColumn<float>("expectedRed");
    QTest::newRow("alpha 0 gives zeros") << 0.0f << 0.0f;
    QTest::newRow("alpha 0.003 still zeros") << 0.003f << 0.0f;
    QTest::newRow("alpha 0.004 fills") << 0.004f << 0.5f;
    QTest::newRow("alpha 1 fills") << 1.0f << 0.5f;
}

void TstZvTiledImage::fillColourOnFirstLoad()
{
    QFETCH(float, alpha);
    QFETCH(float, expectedRed);
    ZvTiledImage image;
    image.init(1000, 700, ZvImageFormat8, ZvColor(0.5f, 0.25f, 0, alpha));
    const ZvColor c = image.pixel(900, 600);
    // The float comparison is tight enough to reject 128/255, about 0.502, so a stored 128 has to
    // read back as 128/256.
    QCOMPARE(c.red, expectedRed);
    // Loading a tile in order to read it must not mark it as changed.
    QCOMPARE(image.getTile(900, 600)->state(), TileEmpty);
}

void TstZvTiledImage::sixteenBitFill()
{
    ZvTiledImage image;
    image.init(10, 10, ZvImageFormat16, ZvColor(1.0f, 0.999f, 0, 1));
    image.lock(0, 0);
    const quint16 *p = reinterpret_cast<const quint16 *>(image.data(3, 3, false));
    QCOMPARE(int(p[0]), 65535);
    // Plain scaling of 0.999 by 65535 would give about 65469, but the fill is expected to reach
    // the full value.
    QCOMPARE(int(p[1]), 65535);
    QCOMPARE(int(p[2]), 0);
    image.unlock(0, 0);
}

void TstZvTiledImage::clampFill()
{
    ZvTiledImage image;
    image.init(700, 700, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    image.setPixel(699, 5, 0.5f, 0.25f, 0, 1); // column 187 of tile 1
    ZvImageTile *tile = image.getTile(1);
    // Takes a pin that keeps the bytes in place while they are read; the decRef() below gives it
    // back.
    image.loadTile(tile, true, false);
    // The argument is the last valid image column, 699 = 512 + 187. Its pixel is repeated to the
    // right up to the tile's edge, column 511, which the image itself does not cover.
    tile->clampFillHorizontal(699);
    const uchar *row = tile->data() + 5 * 512 * 4;
    QCOMPARE(int(row[511 * 4]), 128);
    tile->decRef();

    // 511: no pixel changes, but a swapped-in tile counts as changed; a lazy tile does not.
    ZvImageTile *other = image.getTile(0);
    image.loadTile(other, true, false);
    other->setState(TileSwappedIn);
    other->clampFillHorizontal(511);
    QCOMPARE(other->state(), TileChanged);
    QVERIFY(other->isChanged());
    // Clears the flag left by the previous step, so the final check can show that the lazy tile
    // was not marked.
    other->setDirty(false);
    other->setState(TileLazy);
    other->clampFillVertical(511);
    QCOMPARE(other->state(), TileLazy);
    QVERIFY(!other->isChanged());
    other->decRef();
}

void TstZvTiledImage::writeAndReleaseStates()
{
    ZvTiledImage image;
    image.init(600, 600, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    ZvImageTile *tile = image.getTile(0);
    image.lockRow(0);
    tile->setState(TileFilling);
    // Asking for writable data marks the tile as changed at once, but a filling tile keeps its
    // state while pinned. Releasing the last pin moves it to TileChanged and raises the stamp.
    image.data(1, 1, true)[0] = 7;
    QCOMPARE(tile->state(), TileFilling);
    QVERIFY(tile->isChanged());
    const quint64 before = tile->changeStamp();
    image.unlockRow(0);
    QCOMPARE(tile->state(), TileChanged);
    QVERIFY(tile->changeStamp() > before);
    QCOMPARE(tile->refCount(), 0);

    ZvImageTile *t3 = image.getTile(1);
    image.lock(512, 0);
    t3->setState(TileSwappedIn);
    image.unlock(512, 0);
    // No pin is held here, so setPixel() has to take and drop its own; the count of 0 below
    // confirms it.
    image.setPixel(513, 1, 1, 1, 1, 1);
    QCOMPARE(t3->state(), TileChanged);
    QVERIFY(t3->isChanged());
    QCOMPARE(t3->refCount(), 0);
}

void TstZvTiledImage::lockRectWraps()
{
    ZvTiledImage image;
    image.init(1500, 1100, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    // The left edge lies beyond the right one, so the columns wrap: from column 1 (pixel 1000)
    // through 2 and round to 0 (pixel 100). The unlock must be given the same wrapped range.
    image.lockRect(1000, 0, 100, 0);
    for (int tx = 0; tx < 3; ++tx)
        QCOMPARE(image.getTile(tx)->refCount(), 1);
    QCOMPARE(image.getTile(3)->refCount(), 0);
    image.unlockRect(1000, 0, 100, 0);
    QCOMPARE(image.getTile(0)->refCount(), 0);
    // Covers columns 1 to 2 of tile row 1, which is tiles 4 and 5 in a grid three wide. The pins
    // are released through the ZvRect overload, so both forms must select the same tiles.
    image.lockRect(QRect(QPoint(600, 600), QPoint(1100, 700)));
    QCOMPARE(image.getTile(4)->refCount(), 1);
    QCOMPARE(image.getTile(5)->refCount(), 1);
    QCOMPARE(image.getTile(3)->refCount(), 0);
    image.unlockRect(ZvRect(600, 600, 1100, 700));
    QCOMPARE(image.getTile(4)->refCount(), 0);
}

void TstZvTiledImage::lockRectDiffRestoresCounts()
{
    ZvTiledImage image;
    image.init(2000, 2000, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    const QVector<int> before = refCounts(image);
    const ZvRect a(10, 10, 700, 600);
    const ZvRect b(600, 500, 1600, 1200);
    // An empty old rectangle means nothing to release, so this is a plain lock of tiles 0, 1, 4
    // and 5. An empty new rectangle, as in the last call, is a plain unlock.
    image.lockRectDiff(ZvRect(), a);
    QCOMPARE(image.getTile(0)->refCount(), 1);
    QCOMPARE(image.getTile(5)->refCount(), 1);
    image.lockRectDiff(a, b); // moves the window: shared tile 5 keeps one pin
    QCOMPARE(image.getTile(0)->refCount(), 0);
    QCOMPARE(image.getTile(5)->refCount(), 1);
    QCOMPARE(image.getTile(11)->refCount(), 1);
    image.lockRectDiff(b, ZvRect());
    QCOMPARE(refCounts(image), before);
}

void TstZvTiledImage::cropEstimate()
{
    ZvTiledImage image;
    image.init(1000, 1000, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    QCOMPARE(image.getCropEstimate(), QRect());
    image.getTile(1)->setState(TileChanged);
    // Tile 1 spans columns 512 to 1023, and the estimate is cut at the image's last column, 999.
    // With no tile touched the result is a null rectangle.
    QCOMPARE(image.getCropEstimate(), QRect(QPoint(512, 0), QPoint(999, 511)));
}

void TstZvTiledImage::setPixelGammaEncoding()
{
    ZvTiledImage image;
    image.init(4, 4, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    // Colour is clamped to 0..1 and gamma encoded, so 0.5 is stored as 186, while alpha stays
    // linear and is stored as 128.
    image.setPixelGamma(1, 1, 0.5f, -1.0f, 2.0f, 0.5f);
    image.lock(1, 1);
    const uchar *p = image.data(1, 1, false);
    QCOMPARE(int(p[0]), int(std::floor(double(powf(0.5f, 0.45454547f) * 255.0f) + 0.5)));
    QCOMPARE(int(p[1]), 0);
    QCOMPARE(int(p[2]), 255);
    QCOMPARE(int(p[3]), 128);
    image.unlock(1, 1);
    // Reads outside the image return zeros instead of touching a tile.
    QCOMPARE(image.pixelGamma(-1, 0).alpha, 0.0f);
    QCOMPARE(image.pixelGamma(4, 0).red, 0.0f);
}

void TstZvTiledImage::subImageAcrossTiles()
{
    // A rectangle over a tile corner and beyond the image: a tiled copy, the fill outside.
    QImage src(700, 530, QImage::Format_ARGB32);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            src.setPixel(x, y, qRgba(x & 255, y & 255, (x + y) & 255, 255));
    ZvTiledImage image;
    image.fromQImage(src, ZvImageFormat8);
    // The image ends at 700x530, so 220 columns and 30 rows of the result come from it and the
    // rest is fill. The tile corner at (512, 512) lands on (32, 12) of the result.
    const QSharedPointer<ZvImage> sub = image.getSubImage(480, 500, 260, 40, ZvColor(0, 0, 1, 1));
    QVERIFY(qobject_cast<ZvTiledImage *>(sub.data()));
    QCOMPARE(QSize(sub->width(), sub->height()), QSize(260, 40));
    const QImage out = sub->toQImage();
    QCOMPARE(out.pixel(0, 0), src.pixel(480, 500));
    QCOMPARE(out.pixel(219, 29), src.pixel(699, 529));
    QCOMPARE(out.pixel(40, 20), src.pixel(520, 520));
    QCOMPARE(out.pixel(220, 5), qRgb(0, 0, 255));
    QCOMPARE(out.pixel(10, 30), qRgb(0, 0, 255));
    // A plain copy of a tiled source holds the same pixels.
    ZvImage plain;
    // Uses the same fill colour, because the part beyond the source has to match the tiled result
    // too.
    plain.init(260, 40, ZvImageFormat8, ZvColor(0, 0, 1, 1));
    image.copySubImageTo(&plain, 480, 500);
    QCOMPARE(plain.toQImage(), out);
}

void TstZvTiledImage::qimageRoundTripAndHistogram()
{
    QImage src(700, 530, QImage::Format_ARGB32);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            src.setPixel(x, y, qRgba(x & 255, y & 255, (x + y) & 255, 255));
    ZvTiledImage image;
    image.fromQImage(src, ZvImageFormat8);
    QCOMPARE(image.loadState(), 3);
    QVERIFY(image.hasPyramid());
    QCOMPARE(image.toQImage(), src);
    QCOMPARE(image.pixelRgb(650, 520), src.pixel(650, 520));
    unsigned hist[4][256];
    image.getHistogram(hist);
    // The source is opaque, so the top alpha bin counts each base-level pixel once; smaller levels
    // add nothing.
    QCOMPARE(hist[3][255], 700u * 530u);
    unsigned red = 0;
    // Columns 10, 266 and 522 match, giving 3 * 530 = 1590.
    for (int x = 0; x < 700; ++x)
        red += (x & 255) == 10 ? 530 : 0;
    QCOMPARE(hist[0][10], red);
    // The conversions, the pixel read and the histogram must have returned their pins.
    for (int i = 0; i < image.totalTileCount(); ++i)
        QCOMPARE(image.getTile(i)->refCount(), 0);
    // The thumbnail is the top level: 350 x 265.
    QCOMPARE(image.thumb().size(), QSize(350, 265));
    // Levels count from 0, so levelCount() is one past the last and gives a null image.
    QVERIFY(image.toQImage(image.levelCount()).isNull());
}

void TstZvTiledImage::levelView()
{
    QImage src(1024, 1024, QImage::Format_ARGB32);
    src.fill(qRgba(40, 80, 120, 255));
    ZvTiledImage parent;
    parent.fromQImage(src, ZvImageFormat8);
    ZvTiledLevelImage view(&parent, 1);
    QCOMPARE(view.width(), 512);
    QCOMPARE(view.height(), 512);
    QCOMPARE(view.tileCount(), 1);
    // The view hands out the parent's own tile, with its index shifted by the level's first index,
    // 4. Pins taken through the view therefore show up on the parent.
    QCOMPARE(view.getTile(0), parent.getTile(4));
    view.lockRow(0);
    QCOMPARE(parent.getTile(4)->refCount(), 1);
    view.unlockRow(0);
    QCOMPARE(parent.getTile(4)->refCount(), 0);
    // The source is one flat colour, so reducing it to half size leaves the value unchanged.
    QCOMPARE(view.pixelRgb(300, 300), qRgba(40, 80, 120, 255));
    QCOMPARE(view.toQImage().size(), QSize(512, 512));
}

void TstZvTiledImage::tileToQImageHoldsPin()
{
    ZvTiledImage image;
    image.init(600, 600, ZvImageFormat16, ZvColor(0, 0, 0, 0));
    image.setPixel(0, 0, 0x12FF / 65536.0f, 0, 0, 1);
    ZvImageTile *tile = image.getTile(0);
    {
        QImage picture = image.tileToQImage(tile);
        QCOMPARE(picture.format(), QImage::Format_RGBA64);
        QCOMPARE(tile->refCount(), 1);
        // QImage copies share their data, so the pin belongs to that data and goes when the last
        // copy is destroyed at the end of the block.
        QImage copy = picture;
        Q_UNUSED(copy);
    }
    QCOMPARE(tile->refCount(), 0);
    QByteArray out(512 * 512 * 4, 0);
    image.tileTo8bit(tile, out.data());
    // Reduction to 8 bits keeps the high byte: 0x12FF becomes 0x12, where rounding would give
    // 0x13. toQImage() must agree.
    QCOMPARE(int(uchar(out[0])), 0x12);
    QCOMPARE(qRed(image.toQImage(0).pixel(0, 0)), 0x12);
}

QTEST_GUILESS_MAIN(TstZvTiledImage)
#include "tst_zvtiledimage.moc"
