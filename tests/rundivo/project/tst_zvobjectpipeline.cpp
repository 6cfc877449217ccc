// The image pipeline on synthetic pictures: loading and orientation, the cut
// with its background, levels, sharpening, masks, thumbnails and the
// placeholder of a cell without a readable image.
#include "support/pipelinetesting.h"

#include "project/elements/zvobjectelementmaskpoly.h"
#include "project/processing/zvobjectprocessing.h"

#include "core/zvimagebands.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

QSharedPointer<ZvImage> plainImage(int width, int height, QRgb colour)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    // The colour is written with its alpha as it is, since the format is ARGB32.
    picture.fill(colour);
    auto image = QSharedPointer<ZvImage>::create();
    image->fromQImage(picture, ZvImageFormat8);
    return image;
}

// The polygon belongs to one view, given by column, row and state. With reuseColumn it counts for
// all columns of that row and state. The caller still has to add it to the project's elements.
QSharedPointer<ZvObjectElementMaskPoly> maskPoly(const QPolygon &points, int column, int row, int state,
                                                 bool reuseColumn = false)
{
    auto poly = QSharedPointer<ZvObjectElementMaskPoly>::create();
    poly->points = points;
    poly->column = column;
    poly->row = row;
    poly->state = state;
    poly->reuseColumn = reuseColumn;
    return poly;
}

} // namespace

class TestZvObjectPipeline : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cropBeyondImage();
    void orientation_data();
    void orientation();
    void levels();
    void sharpening_data();
    void sharpening();
    void featherScales();
    void reuseColumnPolygons();
    void maskPlacement();
    void maskRight();
    void thumbnailSize_data();
    void thumbnailSize();
    void thumbnailRendered();
    void thumbnailTransparentOutside();
    void createEmptyImage_data();
    void createEmptyImage();
    void missingOrUnreadable_data();
    void missingOrUnreadable();
    void tiledInputSameThumbnail();
    void bandsGiveTheProcessedPicture_data();
    void bandsGiveTheProcessedPicture();
    void truncatedFileFailsItsBands();

private:
    QScopedPointer<ProjectTestScope> m_scope;
    // One folder serves all the tests and goes away with the test object. The tests use different
    // file names in it, so none reads the picture of another.
    QTemporaryDir m_dir;
};

void TestZvObjectPipeline::initTestCase()
{
    m_scope.reset(new ProjectTestScope);
    initObjectConfigMaps();
}

void TestZvObjectPipeline::cropBeyondImage()
{
    const auto project = newTestProject();
    addTestImage(*project, 0, m_dir.filePath(QStringLiteral("crop.png")), testPicture(50, 50));
    RdvConfigObjectCrop *crop = project->config->imageProcessing->crop;
    crop->setEnable(true);
    // The cut starts 10 pixels left of and above the 50 x 50 picture. Source pixel (x, y) lands at
    // (x + 10, y + 10), and the picture fills 10 to 59 in both directions.
    crop->setXpos(-10);
    crop->setYpos(-10);
    crop->setWidth(100);
    crop->setHeight(100);
    crop->setBgColor(QColor(255, 0, 0, 128));
    const QSharedPointer<ZvImage> processed = project->images[0]->getProcessedImage({});
    QVERIFY(processed);
    QCOMPARE(QSize(processed->width(), processed->height()), QSize(100, 100));
    const QImage picture = processed->toQImage();
    const QImage source = testPicture(50, 50);
    // Points 9 and 60 lie just outside the picture on either side. The background keeps its alpha
    // of 128 there and is not blended with anything.
    for (const QPoint p : { QPoint(0, 0), QPoint(9, 50), QPoint(60, 60), QPoint(99, 99) })
        QCOMPARE(picture.pixel(p), qRgba(255, 0, 0, 128));
    // Three corners and the middle of the source must arrive unchanged at their shifted places.
    for (const QPoint p : { QPoint(0, 0), QPoint(49, 0), QPoint(25, 25), QPoint(49, 49) })
        QCOMPARE(picture.pixel(p + QPoint(10, 10)), source.pixel(p));
}

void TestZvObjectPipeline::orientation_data()
{
    QTest::addColumn<bool>("cropping");
    QTest::addRow("cropping off: unturned") << false;
    QTest::addRow("cropping on: turned clockwise") << true;
}

void TestZvObjectPipeline::orientation()
{
    QFETCH(bool, cropping);
    const auto project = newTestProject();
    const QImage source = testPicture(80, 40);
    addTestImage(*project, 0, m_dir.filePath(QStringLiteral("turn.png")), source);
    RdvConfigObjectCrop *crop = project->config->imageProcessing->crop;
    // The angle is set in both data rows; it takes effect only while cropping is enabled.
    crop->setOrientation(90);
    crop->setEnable(cropping);
    // The crop refers to the turned image: its top 10 rows.
    crop->setXpos(0);
    crop->setYpos(0);
    crop->setWidth(40);
    crop->setHeight(10);
    // getImage gives the picture turned but not yet cut; the cut comes with getProcessedImage.
    const QSharedPointer<ZvImage> loaded = project->images[0]->getImage({});
    QVERIFY(loaded);
    if (!cropping) {
        // With cropping off the 90 degrees are ignored, and size and pixels are those of the file.
        QCOMPARE(QSize(loaded->width(), loaded->height()), QSize(80, 40));
        QCOMPARE(loaded->toQImage().pixel(3, 5), source.pixel(3, 5));
        return;
    }
    QCOMPARE(QSize(loaded->width(), loaded->height()), QSize(40, 80));
    // Clockwise: the turned image's top-left is the source's bottom-left.
    const QImage turned = loaded->toQImage();
    // For this 80 x 40 source, turned pixel (x, y) is source pixel (y, 39 - x). So (0, 0) comes
    // from (0, 39) and (39, 79) from (79, 0).
    QCOMPARE(turned.pixel(0, 0), source.pixel(0, 39));
    QCOMPARE(turned.pixel(39, 79), source.pixel(79, 0));
    const QSharedPointer<ZvImage> processed = project->images[0]->getProcessedImage({});
    QCOMPARE(QSize(processed->width(), processed->height()), QSize(40, 10));
    // Row 9 is the last one of the cut. Taking the cut before turning would give other pixels.
    QCOMPARE(processed->toQImage().pixel(5, 9), turned.pixel(5, 9));
}

void TestZvObjectPipeline::levels()
{
    const auto project = newTestProject();
    RdvConfigObjectLevels *lv = project->config->imageProcessing->levels;
    lv->setEnable(true);
    // Black 0, gamma 1, white 255 and neutral factors of 1 ask for no visible change. What is left
    // is the scaling by 256 / 255.
    lv->setBlackPoint(0);
    lv->setGamma(1.0f);
    lv->setWhitePoint(255);
    lv->setNeutralColorRed(1);
    lv->setNeutralColorGreen(1);
    lv->setNeutralColorBlue(1);
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(128, 128, 128, 200));
    picture.setPixel(1, 0, qRgb(255, 0, 64));
    auto image = QSharedPointer<ZvImage>::create();
    image->fromQImage(picture, ZvImageFormat8);
    // An empty rectangle stands for the whole picture; the three zeros are column, row and state.
    const QImage out = project->processImagePre(image, QRect(), 0, 0, 0)->toQImage();
    // 128 * 256 / 255 = 128.5 is rounded up to 129, while alpha is not part of the levels and
    // stays 200.
    QCOMPARE(out.pixel(0, 0), qRgba(129, 129, 129, 200));
    QCOMPARE(out.pixel(1, 0), qRgb(255, 0, 64)); // 64 * 256 / 255 = 64.25
    lv->setEnable(false);
    // With levels off the same pixel keeps its 128, so the step from 128 to 129 comes from the
    // levels alone.
    QCOMPARE(project->processImagePre(image, QRect(), 0, 0, 0)->toQImage().pixel(0, 0), qRgba(128, 128, 128, 200));
}

void TestZvObjectPipeline::sharpening_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("radius");
    QTest::addColumn<bool>("changes");
    // Sharpening is enabled in all three rows; an amount or a radius of zero alone turns it off.
    QTest::newRow("amount 0") << 0.0 << 2.0 << false;
    QTest::newRow("radius 0") << 150.0 << 0.0 << false;
    QTest::newRow("sharpened") << 150.0 << 2.0 << true;
}

void TestZvObjectPipeline::sharpening()
{
    QFETCH(double, amount);
    QFETCH(double, radius);
    QFETCH(bool, changes);
    const auto project = newTestProject();
    RdvConfigObjectSharpen *sh = project->config->imageProcessing->sharpen;
    sh->setEnable(true);
    sh->setAmount(amount);
    sh->setRadius(radius);
    // With a threshold of 0 even small differences are sharpened, so the last row is sure to
    // change something.
    sh->setThreshold(0);
    auto image = QSharedPointer<ZvImage>::create();
    image->fromQImage(testPicture(40, 40), ZvImageFormat8);
    const QSharedPointer<ZvImage> out = project->processImagePost(image, QRect(), 1.0f, 0, 0, 0, QPointF());
    // Without sharpening the result shares the input's pixels: no work image.
    QCOMPARE(out->m_imageData->pixels == image->m_imageData->pixels, !changes);
    QCOMPARE(out->toQImage() != image->toQImage(), changes);
}

void TestZvObjectPipeline::featherScales()
{
    const auto project = newTestProject();
    RdvConfigObjectMasks *masks = project->config->imageProcessing->masks;
    masks->setEnable(true);
    // The feather is measured in pixels of the full picture. It shrinks with the scale passed to
    // processImagePost: 3 * 0.25 = 0.75 pixels.
    masks->setFeather(3);
    masks->setColor(QColor(0, 0, 0, 255));
    masks->setMaskLeft(true);
    const auto image = plainImage(20, 10, qRgb(255, 255, 255));
    // Column 0 is masked; column 1 lies one pixel away: within 3, beyond 0.75.
    const QImage full = project->processImagePost(image, QRect(0, 0, 20, 10), 1.0f, 0, 0, 0, QPointF())->toQImage();
    const QImage quarter = project->processImagePost(image, QRect(0, 0, 20, 10), 0.25f, 0, 0, 0, QPointF())->toQImage();
    QCOMPARE(full.pixel(0, 5), qRgb(0, 0, 0));
    QCOMPARE(quarter.pixel(0, 5), qRgb(0, 0, 0));
    // Column 1 is one pixel from the mask and partly darkened. Column 3, at the full distance of
    // 3, is white again.
    QVERIFY(qRed(full.pixel(1, 5)) < 255);
    QVERIFY(qRed(full.pixel(3, 5)) == 255);
    // At quarter scale the feather ends before column 1. Without the scaling, a reduced picture
    // would show a border four times too wide.
    QCOMPARE(quarter.pixel(1, 5), qRgb(255, 255, 255));
    // The input itself stays unmasked.
    QCOMPARE(image->toQImage().pixel(0, 5), qRgb(255, 255, 255));
}

void TestZvObjectPipeline::reuseColumnPolygons()
{
    const auto project = newTestProject(4, 2, 1);
    // Drawn in column 0 but marked for reuse, so it is expected in the other columns of row 1 too.
    const auto reused = maskPoly(QPolygon(QRect(2, 2, 4, 4)), 0, 1, 0, true);
    // An ordinary polygon, which counts in column 2 of row 1 alone.
    const auto own = maskPoly(QPolygon(QRect(10, 2, 4, 4)), 2, 1, 0);
    project->elements << reused << own;
    QList<QSharedPointer<ZvObjectElementMaskPoly>> list;
    project->loadMaskPolygons(&list, 3, 1, 0);
    // Column 3 has no polygon of its own and gets just the reused one.
    QCOMPARE(list, (QList<QSharedPointer<ZvObjectElementMaskPoly>>{ reused }));
    project->loadMaskPolygons(&list, 2, 1, 0);
    // The list still held the polygon from the call before. It appears once, so the list is
    // emptied before it is filled, and the order is that of the elements.
    QCOMPARE(list, (QList<QSharedPointer<ZvObjectElementMaskPoly>>{ reused, own }));
    project->loadMaskPolygons(&list, 1, 0, 0);
    // Reuse covers the columns, not the rows: row 0 gets nothing, and the old entries are gone.
    QVERIFY(list.isEmpty());

    project->config->imageProcessing->masks->setEnable(true);
    project->config->imageProcessing->masks->setColor(QColor(0, 0, 0));
    const auto image = plainImage(20, 10, qRgb(255, 255, 255));
    const QImage row1 = project->processImagePost(image, QRect(0, 0, 20, 10), 1.0f, 3, 1, 0, QPointF())->toQImage();
    const QImage row0 = project->processImagePost(image, QRect(0, 0, 20, 10), 1.0f, 3, 0, 0, QPointF())->toQImage();
    // Point (3, 3) lies in the reused box. Point (11, 3) below lies in the box of column 2 and
    // must stay white in column 3.
    QCOMPARE(row1.pixel(3, 3), qRgb(0, 0, 0));
    QCOMPARE(row1.pixel(11, 3), qRgb(255, 255, 255));
    QCOMPARE(row0.pixel(3, 3), qRgb(255, 255, 255));
    // An image no longer in the grid (column -1) is not masked.
    const QImage gone = project->processImagePost(image, QRect(0, 0, 20, 10), 1.0f, -1, 1, 0, QPointF())->toQImage();
    // The reused polygon must not apply here either, although it does not depend on the column.
    QCOMPARE(gone.pixel(3, 3), qRgb(255, 255, 255));
}

void TestZvObjectPipeline::maskPlacement()
{
    // A polygon point p lands at scale (p - origin) - rect.topLeft.
    const auto project = newTestProject();
    project->elements << maskPoly(QPolygon(QRect(100, 60, 40, 20)), 0, 0, 0);
    // Full size with the source rectangle at (90, 50): the box at (10, 10).
    QImage mask = project->getMaskImage(0, 0, 0, QSize(60, 40), QRect(90, 50, 60, 40), 1.0f, QPointF());
    // The mask has one bit per pixel; index 1 means masked.
    QCOMPARE(mask.format(), QImage::Format_MonoLSB);
    // The box starts at 100 - 90 = 10 and 60 - 50 = 10. It is 40 x 20, so (49, 29) below is its
    // last pixel.
    QCOMPARE(mask.pixelIndex(10, 10), 1);
    QCOMPARE(mask.pixelIndex(9, 10), 0);
    QCOMPARE(mask.pixelIndex(49, 29), 1);
    QCOMPARE(mask.pixelIndex(50, 30), 0);
    // Half size, placed like a thumbnail: rect at 0, origin (80, 40): the box at (10, 10), 20 x 10.
    mask = project->getMaskImage(0, 0, 0, QSize(40, 30), QRect(0, 0, 40, 30), 0.5f, QPointF(80, 40));
    // (100 - 80) * 0.5 = 10 and (60 - 40) * 0.5 = 10. The origin is taken off before scaling; the
    // other order would put the box at 50 - 80, outside the mask.
    QCOMPARE(mask.pixelIndex(10, 10), 1);
    QCOMPARE(mask.pixelIndex(29, 19), 1);
    // The halved box ends at column 29.
    QCOMPARE(mask.pixelIndex(31, 19), 0);
    QCOMPARE(mask.pixelIndex(9, 10), 0);
}

void TestZvObjectPipeline::maskRight()
{
    const auto project = newTestProject();
    // The right edge alone is chosen, so the left one must stay free.
    project->config->imageProcessing->masks->setMaskRight(true);
    const QImage mask = project->getMaskImage(0, 0, 0, QSize(200, 100), QRect(0, 0, 200, 100), 1.0f, QPointF());
    for (int y = 0; y < 100; ++y) {
        // The edge is one pixel wide and runs over the full height: column 199 is masked, 198 is
        // not.
        QCOMPARE(mask.pixelIndex(199, y), 1);
        QCOMPARE(mask.pixelIndex(198, y), 0);
        QCOMPARE(mask.pixelIndex(0, y), 0);
    }
}

void TestZvObjectPipeline::thumbnailSize_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<int>("edge");
    QTest::addColumn<QSize>("expected");
    // The longer side gets the edge length. The other is cut, not rounded: 256 * 4000 / 6000 =
    // 170.67 gives 170.
    QTest::newRow("landscape") << QSize(6000, 4000) << 256 << QSize(256, 170);
    QTest::newRow("portrait") << QSize(4000, 6000) << 256 << QSize(170, 256);
    QTest::newRow("square") << QSize(500, 500) << 256 << QSize(256, 256);
    // 256 * 1 / 300 is below one and cut to 0. An invalid size is returned instead of 256 x 0, so
    // callers can tell that there is nothing to scale to.
    QTest::newRow("a line: height 0") << QSize(300, 1) << 256 << QSize();
    QTest::newRow("no edge") << QSize(300, 200) << 0 << QSize();
}

void TestZvObjectPipeline::thumbnailSize()
{
    QFETCH(QSize, source);
    QFETCH(int, edge);
    QFETCH(QSize, expected);
    QCOMPARE(ZvObjectProcessing::thumbnailSizeFor(source, edge), expected);
}

void TestZvObjectPipeline::thumbnailRendered()
{
    const auto project = newTestProject(2, 1, 1);
    addTestImage(*project, 0, m_dir.filePath(QStringLiteral("wide.png")), testPicture(600, 400));
    addTestImage(*project, 1, m_dir.filePath(QStringLiteral("line.png")), testPicture(300, 1));
    QSignalSpy thumbs(project->images[0].data(), &ZvObjectImage::newThumbnail);
    QSignalSpy updated(project.data(), &ZvObjectProject::imagesUpdated);
    // The cache is shared data, so it is filled under the image's mutex. The entry is planted to
    // see whether loadThumbnail drops it.
    project->images[0]->dataMutex.lock();
    project->images[0]->jpegCache = "bytes";
    project->images[0]->dataMutex.unlock();
    project->images[0]->loadThumbnail({});
    QCOMPARE(project->images[0]->thumbnailImage().size(), QSize(256, 170));
    // The size of the picture in the file is kept beside the thumbnail, not the thumbnail's own
    // size.
    QCOMPARE(project->images[0]->recordedSize(), QSize(600, 400));
    QCOMPARE(thumbs.count(), 1);
    // The image and the project each send one signal for one loaded thumbnail.
    QCOMPARE(updated.count(), 1);
    // The planted bytes belong to the state before the load and must not be handed out afterwards.
    QVERIFY(project->images[0]->cachedJpeg().isEmpty());
    QVERIFY(project->images[0]->thumbnailDateTime().isValid());
    // Left half blue-ish dark red, right half red: the quadrants survive the scaling.
    const QImage t = project->images[0]->thumbnailImage();
    QVERIFY(qRed(t.pixel(10, 10)) < 60);
    QVERIFY(qRed(t.pixel(245, 10)) > 200);

    project->images[1]->loadThumbnail({});
    // No thumbnail size exists for a 300 x 1 picture, so it gets a single pixel. It stays
    // different from an unreadable picture, whose thumbnail is null.
    QCOMPARE(project->images[1]->thumbnailImage().size(), QSize(1, 1));
    QCOMPARE(project->images[1]->recordedSize(), QSize(300, 1));
}

void TestZvObjectPipeline::thumbnailTransparentOutside()
{
    const auto project = newTestProject();
    addTestImage(*project, 0, m_dir.filePath(QStringLiteral("beyond.png")), testPicture(100, 100));
    RdvConfigObjectCrop *crop = project->config->imageProcessing->crop;
    crop->setEnable(true);
    // The cut covers x from -100 to 99, so its left half lies outside the picture.
    crop->setXpos(-100);
    crop->setYpos(0);
    crop->setWidth(200);
    crop->setHeight(100);
    crop->setBgColor(QColor(0, 255, 0));
    project->images[0]->loadThumbnail({});
    const QImage t = project->images[0]->thumbnailImage();
    // The 200 x 100 cut is scaled by 1.28 to 256 x 128, so thumbnail columns 0 to 127 lie outside
    // the picture.
    QCOMPARE(t.size(), QSize(256, 128));
    // The thumbnail leaves the outside transparent and does not use the background colour.
    QCOMPARE(qAlpha(t.pixel(20, 60)), 0);
    // 230 / 1.28 is about 180 in the cut, which is column 80 of the picture.
    QCOMPARE(qAlpha(t.pixel(230, 60)), 255);
    const QImage full = project->images[0]->getProcessedImage({})->toQImage();
    // The processed picture differs from the thumbnail here: it has the background painted in.
    QCOMPARE(full.pixel(20, 60), qRgb(0, 255, 0));
}

void TestZvObjectPipeline::createEmptyImage_data()
{
    QTest::addColumn<bool>("withPicture");
    QTest::addColumn<bool>("recorded");
    QTest::newRow("no picture: 512 x 512") << false << false;
    // Made on the window's thread: a picture no thumbnail pass has looked at is not read.
    QTest::newRow("size not recorded yet: 512 x 512") << true << false;
    QTest::newRow("the project's size") << true << true;
}

void TestZvObjectPipeline::createEmptyImage()
{
    QFETCH(bool, withPicture);
    QFETCH(bool, recorded);
    const auto project = newTestProject(2, 1, 1);
    if (withPicture)
        addTestImage(*project, 0, m_dir.filePath(QStringLiteral("size.png")), testPicture(300, 200));
    // Loading the thumbnail records the size of cell 0, which the empty cell 1 then takes over.
    if (recorded)
        project->images[0]->loadThumbnail({});
    const QSharedPointer<ZvImage> empty = project->images[1]->createEmptyImage({});
    // Cell 0 has no thumbnail unless the test loaded it, so createEmptyImage has not loaded it on
    // the way.
    QCOMPARE(project->images[0]->thumbnailImage().isNull(), !recorded);
    const QSize size = recorded ? QSize(300, 200) : QSize(512, 512);
    QCOMPARE(QSize(empty->width(), empty->height()), size);
    // The placeholder repeats from the top-left corner.
    const QImage tile = ZvObjectProject::noImage().convertToFormat(QImage::Format_ARGB32);
    const QImage picture = empty->toQImage();
    QVERIFY(!tile.isNull());
    // A point off the diagonal: (8, 5) in a tile of 16 x 16. It would show swapped axes where the
    // tile is not symmetric.
    const QPoint inTile(tile.width() / 2, tile.height() / 3);
    QCOMPARE(picture.pixel(inTile), tile.pixel(inTile));
    // One tile width further right the same pixel must come again.
    if (tile.width() < size.width())
        QCOMPARE(picture.pixel(inTile + QPoint(tile.width(), 0)), tile.pixel(inTile));
}

void TestZvObjectPipeline::missingOrUnreadable_data()
{
    QTest::addColumn<QByteArray>("contents"); // empty: no file
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("unreadable") << QByteArray("this is no JPEG");
}

void TestZvObjectPipeline::missingOrUnreadable()
{
    QFETCH(QByteArray, contents);
    const auto project = newTestProject();
    // The length of the contents is part of the name, here 0 or 15. The row without a file
    // therefore cannot find the one written by the other row.
    const QString path = m_dir.filePath(QStringLiteral("broken_%1.jpg").arg(contents.size()));
    if (!contents.isEmpty())
        QVERIFY(writeTestFile(path, contents));
    project->images[0]->fileName = path;
    // The two failures look different. A missing file gives a null pointer, an unreadable one an
    // image of width 0, so a caller has to check both.
    const QSharedPointer<ZvImage> loaded = project->images[0]->getImage({});
    if (contents.isEmpty())
        QVERIFY(!loaded);
    else
        QVERIFY(loaded && loaded->width() == 0);
    QSignalSpy thumbs(project->images[0].data(), &ZvObjectImage::newThumbnail);
    project->images[0]->dataMutex.lock();
    project->images[0]->pngCache = "bytes";
    project->images[0]->dataMutex.unlock();
    project->images[0]->loadThumbnail({});
    QVERIFY(project->images[0]->thumbnailImage().isNull());
    // (-1, -1) marks a size that is not known.
    QCOMPARE(project->images[0]->recordedSize(), QSize(-1, -1));
    // The planted cache is dropped although nothing could be loaded, so bytes of an earlier
    // picture do not survive.
    QVERIFY(project->images[0]->cachedPng().isEmpty());
    // No new thumbnail came about, so none is announced.
    QCOMPARE(thumbs.count(), 0);
    if (contents.isEmpty())
        QVERIFY(!project->images[0]->getProcessedImage({}));
}

void TestZvObjectPipeline::tiledInputSameThumbnail()
{
    const auto project = newTestProject();
    addTestImage(*project, 0, m_dir.filePath(QStringLiteral("tiled.jpg")), testPicture(1400, 900));
    RdvConfigObjectCrop *crop = project->config->imageProcessing->crop;
    crop->setEnable(true);
    crop->setXpos(100);
    // The cut reaches 50 rows above the picture and ends at source row 849, so the comparison
    // covers background as well as picture.
    crop->setYpos(-50);
    crop->setWidth(1200);
    crop->setHeight(900);
    project->config->imageProcessing->levels->setEnable(true);
    // A gamma other than 1 changes the pixels, so the levels step is compared on both ways too.
    project->config->imageProcessing->levels->setGamma(1.4f);
    project->images[0]->loadThumbnail({});
    const QImage plain = project->images[0]->thumbnailImage();
    // The setting is read when a thumbnail is loaded. Switching it between the two loads takes the
    // same cell through both ways.
    QSettings().setValue(QStringLiteral("general/usetiledimage"), true);
    project->images[0]->loadThumbnail({});
    const QImage tiled = project->images[0]->thumbnailImage();
    // Removed before the checks, because a failed check leaves the method at once and the setting
    // would stay on for the tests that follow.
    QSettings().remove(QStringLiteral("general/usetiledimage"));
    // 1200 x 900 fits into 256 x 192.
    QCOMPARE(plain.size(), QSize(256, 192));
    QCOMPARE(tiled.size(), plain.size());
    int largest = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QRgb a = plain.pixel(x, y);
            const QRgb b = tiled.pixel(x, y);
            // Keeps the largest difference over all pixels and all four channels, so a failure can
            // report one telling number.
            largest = std::max({ largest, qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)),
                                 qAbs(qBlue(a) - qBlue(b)), qAbs(qAlpha(a) - qAlpha(b)) });
        }
    }
    QVERIFY2(largest == 0, qPrintable(QString::number(largest)));
    // The recorded size is that of the whole picture, not of the cut, also after the tiled load.
    QCOMPARE(project->images[0]->recordedSize(), QSize(1400, 900));
}

// The generated main needs just the class. The methods defined below it still run, since they are
// declared as slots.
QTEST_MAIN(TestZvObjectPipeline)
void TestZvObjectPipeline::bandsGiveTheProcessedPicture_data()
{
    QTest::addColumn<QString>("processing");
    // Tells whether openBands is expected to give a source, or null because the whole picture is
    // needed.
    QTest::addColumn<bool>("banded");
    QTest::newRow("none") << "none" << true;
    QTest::newRow("crop inside") << "crop inside" << true;
    QTest::newRow("crop reaching outside") << "crop outside" << true;
    QTest::newRow("levels") << "levels" << true;
    QTest::newRow("levels and crop outside") << "levels crop outside" << true;
    // A row of the turned picture takes one pixel from each source row, so it cannot be made from
    // a few rows.
    QTest::newRow("turned: whole picture") << "turned" << false;
    // Sharpening a row needs the rows around it, which may lie outside the band.
    QTest::newRow("sharpened: whole picture") << "sharpened" << false;
    QTest::newRow("masked: whole picture") << "masked" << false;
}

// Where a cell's processing works band by band, its bands are the rows loadImage and
// processImage make of the whole picture, byte for byte.
void TestZvObjectPipeline::bandsGiveTheProcessedPicture()
{
    QFETCH(QString, processing);
    QFETCH(bool, banded);
    const auto project = newTestProject();
    // Odd sizes in both directions, so errors at the edges are less likely to hide behind round
    // numbers.
    const QString path = addTestImage(*project, 0, m_dir.filePath(QStringLiteral("bands.jpg")), testPicture(203, 151));
    QVERIFY(!path.isEmpty());
    RdvConfigObjectImageProcessing *p = project->config->imageProcessing;
    if (processing.contains(QLatin1String("crop"))) {
        p->crop->setEnable(true);
        const bool outside = processing.contains(QLatin1String("outside"));
        // Outside means beyond all four edges. The background is 7 columns left, 230 - 7 - 203 =
        // 20 right, 5 rows above and 170 - 5 - 151 = 14 below.
        p->crop->setXpos(outside ? -7 : 13);
        p->crop->setYpos(outside ? -5 : 9);
        p->crop->setWidth(outside ? 230 : 150);
        p->crop->setHeight(outside ? 170 : 101);
        // The alpha of 180 shows whether the bands carry the background's transparency like the
        // whole picture.
        p->crop->setBgColor(QColor(10, 200, 30, 180));
    }
    if (processing.contains(QLatin1String("levels"))) {
        p->levels->setEnable(true);
        p->levels->setBlackPoint(20);
        p->levels->setGamma(1.4f);
        p->levels->setWhitePoint(230);
        // One factor other than 1 makes the red channel differ from the others, so mixed-up
        // channels are noticed.
        p->levels->setNeutralColorRed(0.9f);
    }
    if (processing == QLatin1String("turned")) {
        p->crop->setEnable(true);
        p->crop->setOrientation(90);
        p->crop->setXpos(0);
        p->crop->setYpos(0);
        // The cut is the complete turned picture, so the turning is the one thing that can rule
        // out bands.
        p->crop->setWidth(151);
        p->crop->setHeight(203);
    }
    if (processing == QLatin1String("sharpened")) {
        p->sharpen->setEnable(true);
        p->sharpen->setAmount(80);
        p->sharpen->setRadius(2);
    }
    if (processing == QLatin1String("masked")) {
        p->masks->setEnable(true);
        p->masks->setMaskLeft(true);
    }
    // Made after all the settings above are in place. The bands and the whole picture both come
    // from this one object, so they work with equal settings.
    const ZvObjectProcessing settings(*project);
    std::unique_ptr<ZvImageBandSource> bands = settings.openBands(path, 0, 0, 0);
    // Null is the expected answer where the whole picture is needed. There is nothing to compare
    // then and the test ends.
    QCOMPARE(bool(bands), banded);
    if (!bands)
        return;
    const ZvObjectProcessing::Loaded loaded = settings.loadImage(path, 0, 0, 0, QSize(), {});
    // An empty rectangle and scale 1 give the full-size result, which is the reference for the
    // bands.
    const QSharedPointer<ZvImage> whole = settings.processImage(loaded.image, QRect(), 1.0f, 0, 0, 0, QPointF());
    QCOMPARE(bands->size(), QSize(whole->width(), whole->height()));
    // The colour profile must travel with the bands too, or equal bytes would mean other colours.
    QCOMPARE(bands->meta().iccProfile(), whole->iccProfile());
    // The buffer has 20 rows and is used again for each band.
    auto band = QSharedPointer<ZvImage>::create(whole->width(), 20, ZvImageFormat8, ZvColor(0, 0, 0, -1));
    for (int y = 0; y < whole->height();) {
        // The band height changes from 1 to 19 rows: y = 0 gives 1, y = 1 gives 2, y = 3 gives 4.
        // The last band is limited to the rows left.
        const int n = qMin(whole->height() - y, 1 + y % 19);
        // The rows go to the end of the buffer, for n = 4 to rows 16 to 19. A source that ignores
        // the target row would fail here.
        QVERIFY(bands->read(band, 20 - n, n));
        for (int k = 0; k < n; ++k) {
            // Compares the bytes of a row, not its colours, so alpha and rounding must agree as
            // well.
            if (std::memcmp(band->data(0, unsigned(20 - n + k), false), whole->data(0, unsigned(y + k), false),
                            size_t(whole->rowBytes())) != 0)
                QFAIL(qPrintable(QStringLiteral("row %1").arg(y + k)));
        }
        // read is not told a picture row; it goes on where the last call ended. y has to move by
        // the same n to stay in step.
        y += n;
    }
}

// A file cut short fails its bands with an error that names it, instead of giving the rest of
// the picture grey.
void TestZvObjectPipeline::truncatedFileFailsItsBands()
{
    const auto project = newTestProject();
    const QString path = addTestImage(*project, 0, m_dir.filePath(QStringLiteral("short.jpg")), testPicture(300, 200));
    QFile file(path);
    // ReadWrite keeps the contents, whereas WriteOnly alone would empty the file before it is cut.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.resize(file.size() / 2));
    file.close();
    const ZvObjectProcessing settings(*project);
    std::unique_ptr<ZvImageBandSource> bands = settings.openBands(path, 0, 0, 0);
    // Opening still succeeds, as the start of the file is intact. The damage shows up while
    // reading.
    QVERIFY(bands);
    auto band = QSharedPointer<ZvImage>::create(300, 50, ZvImageFormat8, ZvColor(0, 0, 0, -1));
    ZvResult<> read;
    // Four bands of 50 rows would cover the 200 rows. The loop ends at the first failure, which
    // keeps its error for the checks below.
    for (int y = 0; y < 200 && read; y += 50)
        read = bands->read(band, 0, 50);
    QVERIFY(!read);
    // The path is looked for with the separators of the platform, as the message shows it to the
    // user.
    QVERIFY2(read.error().contains(QDir::toNativeSeparators(path)), qPrintable(read.error()));
}

#include "tst_zvobjectpipeline.moc"
