// Copies, sub-images, rotation, histogram and the whole-image queries.
#include <QtTest>

#include "support/testsettings.h"

#include <QTemporaryDir>

#include "core/zvimage.h"
#include "metadata/zvimagemetadata.h"

namespace {

// An 8-bit image whose pixel (x, y) is (x, y, 7, 255): positions can be read back.
ZvImageSPtr coordinateImage(int w, int h)
{
    auto image = ZvImageSPtr::create(w, h, ZvImageFormat8, ZvColor(0, 0, 0, -1));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Both coordinates are cut to one byte, so x = 300 reads back as 44, and expectations
            // for images wider than 256 must be masked the same way.
            uchar *p = image->data(unsigned(x), unsigned(y), true);
            p[0] = uchar(x);
            p[1] = uchar(y);
            p[2] = 7;
            p[3] = 255;
        }
    }
    return image;
}

// Reads the first two bytes of a pixel, so it only makes sense for 8-bit images. An untouched zero
// pixel also reads as (0, 0); only byte 3, the alpha, tells it from a copied one.
QPoint at(ZvImage &image, int x, int y)
{
    const uchar *p = image.data(unsigned(x), unsigned(y), false);
    return QPoint(p[0], p[1]);
}

// Records which pieces a copy touched; a piece crossing a tile boundary shows as one
// data() call followed by a copy that runs past the boundary.
class RecordingImage : public ZvImage
{
public:
    using ZvImage::ZvImage;
    uchar *data(unsigned x, unsigned y, bool forWrite) override
    {
        // Only x is logged, not y or the access mode, so a log is clearest for a copy of a single
        // row.
        fetches.append(int(x));
        return ZvImage::data(x, y, forWrite);
    }
    QList<int> fetches;
};

} // namespace

// Qt Test calls the private slots as tests; a slot whose name ends in _data is not a test itself
// but fills the table for the slot it is named after. Each test builds its own images, so the
// slots share no state.
class TestZvImageCopy : public QObject
{
    Q_OBJECT
private slots:
    void copyNewFromExact();
    void copyNewFromFlags_data();
    void copyNewFromFlags();
    void copyNewFromOutsideSourceStaysBlack();
    void copyPiecesStopAtTileBoundaries();
    void copyFrom();
    void insertNegativeOffset();
    void insertClipsAndFlips();
    void subImage();
    void subImageOutside();
    void subImageFromRect();
    void rotate_data();
    void rotate();
    void rot180();
    void histogram();
    void cropEstimate();
    void partialEquirect_data();
    void partialEquirect();
    void fileModified();
    void metadataCopies();
};

void TestZvImageCopy::copyNewFromExact()
{
    auto src = coordinateImage(20, 10);
    src->setIccProfile("icc");
    ZvImage dst(20, 10, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    // Kept to show that the copy writes into the existing buffer when size and format already
    // match; a new allocation would normally change the pointer.
    uchar *before = dst.m_imageData->pixels;
    dst.copyNewFrom(src, 0, 0, -1, -1, false, false);
    QCOMPARE(dst.m_imageData->pixels, before); // same size: no re-init
    QCOMPARE(memcmp(dst.data(0, 0, false), src->data(0, 0, false), 20 * 10 * 4), 0);
    QCOMPARE(dst.iccProfile(), QByteArray("icc"));
    QCOMPARE(dst.loadState(), 3);

    ZvImage deep(3, 3, ZvImageFormat16, ZvColor(0, 0, 0, 0));
    // A 16-bit 3x3 target takes on the format of the source and the requested 5x4 size. Its last
    // pixel (4, 3) then holds source (2 + 4, 3 + 3) = (6, 6).
    deep.copyNewFrom(src, 2, 3, 5, 4, false, false);
    QCOMPARE(deep.format(), ZvImageFormat8);
    QCOMPARE(deep.width(), 5);
    QCOMPARE(at(deep, 0, 0), QPoint(2, 3));
    QCOMPARE(at(deep, 4, 3), QPoint(6, 6));
}

void TestZvImageCopy::copyNewFromFlags_data()
{
    QTest::addColumn<bool>("flipRows");
    QTest::addColumn<bool>("mirror");
    QTest::addColumn<bool>("rowsReversed");
    QTest::addColumn<bool>("columnsReversed");
    // The two flags are not independent: flipRows alone reverses the columns too, which is a half
    // turn, and mirror cancels that column reversal. Columns are reversed exactly when the flags
    // differ, while rows follow flipRows alone.
    QTest::newRow("flip only") << true << false << true << true;
    QTest::newRow("both") << true << true << true << false;
    QTest::newRow("mirror only") << false << true << false << true;
}

void TestZvImageCopy::copyNewFromFlags()
{
    QFETCH(bool, flipRows);
    QFETCH(bool, mirror);
    QFETCH(bool, rowsReversed);
    QFETCH(bool, columnsReversed);
    // Wider than a tile so mirrored runs cross a 512 boundary.
    auto src = coordinateImage(600, 4);
    ZvImage dst;
    dst.copyNewFrom(src, 0, 0, -1, -1, flipRows, mirror);
    for (int y = 0; y < 4; ++y) {
        // The samples straddle both kinds of tile edge. 511 and 512 are neighbours across the edge
        // in the target; 87 and 88 map to 599 - 87 = 512 and 599 - 88 = 511 when mirrored, so they
        // straddle it in the source.
        for (int x : { 0, 1, 87, 88, 511, 512, 599 }) {
            const int sx = columnsReversed ? 599 - x : x;
            const int sy = rowsReversed ? 3 - y : y;
            QCOMPARE(at(dst, x, y), QPoint(sx & 255, sy));
        }
    }
}

void TestZvImageCopy::copyNewFromOutsideSourceStaysBlack()
{
    auto src = coordinateImage(10, 10);
    ZvImage dst;
    // Only 5x5 pixels of the request overlap the source, yet the target keeps the full 10x10.
    // Pixel (4, 4) is the last one copied, from (9, 9), and (5, 5) stays at alpha 0.
    dst.copyNewFrom(src, 5, 5, 10, 10, false, false); // half outside
    QCOMPARE(dst.width(), 10);
    QCOMPARE(at(dst, 0, 0), QPoint(5, 5));
    QCOMPARE(at(dst, 4, 4), QPoint(9, 9));
    QCOMPARE(int(dst.data(5, 5, false)[3]), 0);
}

void TestZvImageCopy::copyPiecesStopAtTileBoundaries()
{
    // A 1100-pixel run from x = 100 to x = 600: pieces end at 512 in the
    // source and at 1024 in the destination, and at their own boundaries.
    auto src = QSharedPointer<RecordingImage>::create(1300, 1, ZvImageFormat8, ZvColor(0.5f, 0, 0, 1));
    RecordingImage dst(1800, 1, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    // Drops whatever was logged during set-up, so that the lists hold the fetches of the copy.
    src->fetches.clear();
    dst.fetches.clear();
    dst.copyFrom(src, 100, 0, 1100, 1, 600, 0);
    // Each piece is as long as the nearer edge allows. From 100/600 the source edge at 512 comes
    // first, after 412 pixels; then the target edge at 1024 after 12 more, and so on. The pieces
    // are 412, 12, 500, 12 and 164 long, 1100 in total, with one fetch per piece on each side.
    QCOMPARE(src->fetches, (QList<int>{ 100, 512, 524, 1024, 1036 }));
    QCOMPARE(dst.fetches, (QList<int>{ 600, 1012, 1024, 1524, 1536 }));
    // 0.5 is stored as byte 128 and read back as 128/256, so an exact comparison holds.
    QCOMPARE(dst.pixel(600, 0).red, 0.5f);
    QCOMPARE(dst.pixel(1699, 0).red, 0.5f);
    QCOMPARE(dst.pixel(1700, 0).red, 0.0f);
}

void TestZvImageCopy::copyFrom()
{
    auto src = coordinateImage(30, 30);
    src->setIccProfile("p");
    ZvImage dst(40, 40, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    // The arguments are source position, size, then target position. The last pixel written is (20
    // + 9, 25 + 11) = (29, 36), taken from source (14, 17); column 30 must stay untouched.
    dst.copyFrom(src, 5, 6, 10, 12, 20, 25);
    QCOMPARE(at(dst, 20, 25), QPoint(5, 6));
    QCOMPARE(at(dst, 29, 36), QPoint(14, 17));
    QCOMPARE(int(dst.data(30, 36, false)[3]), 0);
    QCOMPARE(dst.iccProfile(), QByteArray("p"));

    // A rectangle that does not fit is refused, not written past the end.
    ZvImage small(8, 8, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    // The whole copy is dropped rather than clipped: pixel (0, 0) would have fitted but remains
    // transparent. insertImage is the call that clips.
    small.copyFrom(src, 0, 0, 20, 20, 0, 0);
    QCOMPARE(int(small.data(0, 0, false)[3]), 0);
    // As is a source of another depth.
    ZvImage deep(30, 30, ZvImageFormat16, ZvColor(0, 0, 0, 0));
    // The sizes match here, which leaves the differing depth as the only ground for refusal.
    deep.copyFrom(src, 0, 0, -1, -1, 0, 0);
    QCOMPARE(deep.pixel(0, 0).alpha, 0.0f);
}

void TestZvImageCopy::insertNegativeOffset()
{
    auto src = coordinateImage(30, 30);
    ZvImage dst(40, 40, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    // The first 10 rows and columns of the source fall off the target, so source (10, 10) lands at
    // (0, 0) and a 20x20 block remains. Row 20 and column 20 are the first untouched ones.
    dst.insertImage(-10, -10, src, false, false);
    QCOMPARE(at(dst, 0, 0), QPoint(10, 10));
    QCOMPARE(at(dst, 19, 19), QPoint(29, 29));
    QCOMPARE(int(dst.data(20, 0, false)[3]), 0);
    QCOMPARE(int(dst.data(0, 20, false)[3]), 0);
}

void TestZvImageCopy::insertClipsAndFlips()
{
    auto src = coordinateImage(50, 50);
    ZvImage dst(20, 10, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    // Only 15x8 of the 50x50 source fits from (5, 2) on, so the far corner (19, 9) shows source
    // (14, 7).
    dst.insertImage(5, 2, src, false, false);
    QCOMPARE(at(dst, 5, 2), QPoint(0, 0));
    QCOMPARE(at(dst, 19, 9), QPoint(14, 7));

    ZvImage flipped(4, 3, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    auto small = coordinateImage(4, 3);
    // The flags pair up as in copyNewFrom: the first one alone gives a half turn, so (0, 0)
    // receives source (3, 2).
    flipped.insertImage(0, 0, small, true, false); // rows flipped, columns mirrored
    QCOMPARE(at(flipped, 0, 0), QPoint(3, 2));
    QCOMPARE(at(flipped, 3, 2), QPoint(0, 0));
    ZvImage mirrored(4, 3, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    mirrored.insertImage(0, 0, small, false, true);
    QCOMPARE(at(mirrored, 0, 1), QPoint(3, 1));

    ZvImage untouched(4, 3, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    // One insert starts right of the 4-pixel width, the other below the 3-pixel height; both must
    // leave the target as it is.
    untouched.insertImage(10, 0, small, false, false);
    untouched.insertImage(0, 5, small, false, false);
    QCOMPARE(int(untouched.data(0, 0, false)[3]), 0);
}

void TestZvImageCopy::subImage()
{
    auto src = coordinateImage(100, 100);
    src->setIccProfile("icc");
    src->m_fileName = "/x.jpg";
    // A negative origin shifts the source inwards: its (0, 0) lands at (5, 5), and the strip above
    // and to the left takes the fill colour.
    auto sub = src->getSubImage(-5, -5, 10, 10, ZvColor(1, 0, 0, 1));
    QCOMPARE(sub->width(), 10);
    QCOMPARE(sub->height(), 10);
    QCOMPARE(at(*sub, 5, 5), QPoint(0, 0));
    QCOMPARE(at(*sub, 9, 9), QPoint(4, 4));
    // Column 4 corresponds to source column -1, the last one that must still be fill.
    const uchar *fill = sub->data(4, 9, false);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(fill), 4), QByteArray("\xff\x00\x00\xff", 4));
    QCOMPARE(sub->iccProfile(), QByteArray("icc"));
    QVERIFY(sub->m_fileName.isEmpty());

    auto right = src->getSubImage(95, 90, 10, 20, ZvColor(0, 0, 0, 0));
    QCOMPARE(at(*right, 4, 9), QPoint(99, 99));
    QCOMPARE(int(right->data(5, 0, false)[3]), 0);
    QCOMPARE(int(right->data(0, 10, false)[3]), 0);
}

void TestZvImageCopy::subImageOutside()
{
    auto src = coordinateImage(10, 10);
    // One rectangle lies beyond each of the four sides; the one at y = 10 just touches the bottom
    // edge and must still count as outside.
    for (const QPoint &p : { QPoint(20, 0), QPoint(-30, 0), QPoint(0, 10), QPoint(0, -12) }) {
        auto sub = src->getSubImage(p.x(), p.y(), 6, 6, ZvColor(0, 1, 0, 1));
        QCOMPARE(sub->width(), 6);
        for (int y = 0; y < 6; ++y)
            QCOMPARE(sub->pixelRgb(5, y), qRgba(0, 255, 0, 255));
    }
}

void TestZvImageCopy::subImageFromRect()
{
    auto src = ZvImageSPtr::create(2, 2, ZvImageFormat16, ZvColor(1, 1, 1, 1));
    // This overload takes no fill colour: what lies outside the 2x2 source comes out transparent,
    // in the depth of the source.
    auto sub = src->getSubImage(QRect(0, 0, 4, 4));
    QCOMPARE(sub->format(), ZvImageFormat16);
    QCOMPARE(sub->pixel(1, 1).alpha, 65535 / 65536.0f);
    QCOMPARE(sub->pixel(3, 3).alpha, 0.0f);
}

void TestZvImageCopy::rotate_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("whereTopLeftGoes");
    // The type counts clockwise quarter turns: after one, the top left pixel of a 3x2 image sits
    // at the top right of a 2x3 one.
    QTest::newRow("0") << 0 << QSize(3, 2) << QPoint(0, 0);
    QTest::newRow("90") << 1 << QSize(2, 3) << QPoint(1, 0);
    QTest::newRow("180") << 2 << QSize(3, 2) << QPoint(2, 1);
    QTest::newRow("270") << 3 << QSize(2, 3) << QPoint(0, 2);
    // An unsupported type still yields an image with swapped sides, but an empty one. The point
    // (-1, -1) marks that no pixel is expected, and rotate() returns early on it.
    QTest::newRow("5 is nothing") << 5 << QSize(2, 3) << QPoint(-1, -1);
}

void TestZvImageCopy::rotate()
{
    QFETCH(int, type);
    QFETCH(QSize, size);
    QFETCH(QPoint, whereTopLeftGoes);
    auto src = coordinateImage(3, 2);
    src->setIccProfile("icc");
    src->m_fileName = "/a.png";
    auto out = src->rotate(type, QSharedPointer<ZvProgress>());
    QCOMPARE(QSize(out->width(), out->height()), size);
    QCOMPARE(out->iccProfile(), QByteArray("icc"));
    QVERIFY(out->m_fileName.isEmpty());
    if (whereTopLeftGoes.x() < 0) {
        QCOMPARE(out->pixelRgb(0, 0), 0u);
        QCOMPARE(out->pixelRgb(1, 2), 0u);
        return;
    }
    QCOMPARE(at(*out, whereTopLeftGoes.x(), whereTopLeftGoes.y()), QPoint(0, 0));
    // Every source pixel lands exactly once.
    QSet<int> seen;
    // For a 3x2 image the codes x * 10 + y are all different, so six distinct codes in six pixels
    // rule out both a lost and a repeated pixel.
    for (int y = 0; y < out->height(); ++y)
        for (int x = 0; x < out->width(); ++x)
            seen.insert(at(*out, x, y).x() * 10 + at(*out, x, y).y());
    QCOMPARE(seen.size(), 6);

    // The other depths move whole pixels too.
    auto deep = ZvImageSPtr::create(3, 2, ZvImageFormatFloat, ZvColor(0, 0, 0, 0));
    deep->setPixel(0, 0, 0.25f, 0.5f, 0.75f, 1.0f);
    auto turned = deep->rotate(type, QSharedPointer<ZvProgress>());
    const ZvColor c = turned->pixel(whereTopLeftGoes.x(), whereTopLeftGoes.y());
    QCOMPARE(c.green, 0.5f);
    QCOMPARE(c.alpha, 1.0f);
}

void TestZvImageCopy::rot180()
{
    auto src = coordinateImage(5, 3);
    ZvImage turned = src->rot180();
    QCOMPARE(turned.width(), 5);
    QCOMPARE(at(turned, 0, 0), QPoint(4, 2));
    QCOMPARE(at(turned, 4, 2), QPoint(0, 0));
    QCOMPARE(at(turned, 1, 1), QPoint(3, 1));
}

void TestZvImageCopy::histogram()
{
    ZvImage deep(2, 1, ZvImageFormat16, ZvColor(0, 0, 0, 0));
    quint16 *q = reinterpret_cast<quint16 *>(deep.data(0, 0, true));
    const quint16 v[4] = { 0x1234, 0xff00, 0x00ff, 0xffff };
    memcpy(q, v, sizeof v);
    unsigned hist[4][256];
    // Filled with junk on purpose: the exact counts below hold only if getHistogram clears the
    // table itself.
    memset(hist, 0xab, sizeof hist);
    deep.getHistogram(hist);
    // The bucket is the high byte of the 16-bit value, cut and not rounded: 0x1234 counts in 0x12
    // and 0x00ff in 0x00.
    QCOMPARE(hist[0][0x12], 1u);
    QCOMPARE(hist[1][0xff], 1u);
    QCOMPARE(hist[2][0x00], 2u); // with the second, empty pixel
    QCOMPARE(hist[3][0xff], 1u);
    QCOMPARE(hist[3][0x00], 1u);
    QCOMPARE(hist[0][0x13], 0u);

    ZvImage flat(3, 3, ZvImageFormat8, ZvColor(0.5f, 0, 1, 1));
    flat.getHistogram(hist);
    QCOMPARE(hist[0][128], 9u);
    QCOMPARE(hist[2][255], 9u);

    ZvImage flt(1, 1, ZvImageFormatFloat, ZvColor(0.5f, 0, 1, 0.5f));
    flt.getHistogram(hist);
    // Float pixels are gamma-encoded before counting, so 0.5 lands in bucket 186, whereas the
    // 8-bit image above counts its stored byte 128 directly.
    QCOMPARE(hist[0][186], 1u);
    QCOMPARE(hist[3][186], 1u); // alpha is encoded as well
}

void TestZvImageCopy::cropEstimate()
{
    ZvImage image(100, 50, ZvImageFormat8, ZvColor(0, 0, 0, -1));
    const QRect r = image.getCropEstimate();
    QCOMPARE(r.left(), 0);
    QCOMPARE(r.top(), 0);
    QCOMPARE(r.right(), 99);
    QCOMPARE(r.bottom(), 49);
}

void TestZvImageCopy::partialEquirect_data()
{
    QTest::addColumn<QSize>("full");
    QTest::addColumn<QSize>("cropped");
    QTest::addColumn<QSize>("image");
    QTest::addColumn<bool>("expected");
    QTest::newRow("same aspect") << QSize(8000, 4000) << QSize(4000, 1000) << QSize(2000, 500) << true;
    QTest::newRow("other aspect") << QSize(8000, 4000) << QSize(4000, 1000) << QSize(2000, 600) << false;
    // The aspect ratio matches here too, but a crop as large as the full panorama is not partial.
    QTest::newRow("uncropped") << QSize(8000, 4000) << QSize(8000, 4000) << QSize(2000, 1000) << false;
    QTest::newRow("exact size") << QSize(8000, 4000) << QSize(4000, 1000) << QSize(4000, 1000) << true;
    QTest::newRow("no pano") << QSize(-1, -1) << QSize(-1, -1) << QSize(20, 10) << false;
}

void TestZvImageCopy::partialEquirect()
{
    QFETCH(QSize, full);
    QFETCH(QSize, cropped);
    QFETCH(QSize, image);
    QFETCH(bool, expected);
    ZvImage img(image.width(), image.height(), ZvImageFormat8, ZvColor(0, 0, 0, -1));
    img.metadata()->fullPanoSize = full;
    img.metadata()->croppedAreaSize = cropped;
    QCOMPARE(img.isPartialEquirect(), expected);
}

void TestZvImageCopy::fileModified()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.jpg");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    ZvImage image;
    QVERIFY(!image.isFileModified());
    image.m_fileName = path;
    image.m_fileLastModified = QFileInfo(path).lastModified();
    QVERIFY(!image.isFileModified());
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Qt can only set the time on an open file. The step of five seconds is large enough to show
    // on file systems with coarse time stamps.
    QVERIFY(file.setFileTime(image.m_fileLastModified.addSecs(5), QFileDevice::FileModificationTime));
    file.close();
    QVERIFY(image.isFileModified());
}

void TestZvImageCopy::metadataCopies()
{
    ZvImage image;
    image.metadata()->title = "mine";
    // The cast selects the raw pointer overload, since a bare nullptr could also become a shared
    // pointer. A null source of either kind must leave the metadata alone.
    image.copyMetaData(static_cast<const ZvImage *>(nullptr));
    image.copyMetaData(ZvImageSPtr());
    QCOMPARE(image.metadata()->title, QString("mine"));

    auto other = ZvImageSPtr::create();
    other->metadata()->title = "theirs";
    other->m_fileLastModified = QDateTime(QDate(2020, 1, 2), QTime(3, 4));
    other->setIccProfile("icc");
    image.copyMetaData(other);
    QCOMPARE(image.metadata()->title, QString("theirs"));
    QCOMPARE(image.loadFileLastModified(), other->m_fileLastModified);
    // copyMetaData takes the title and the file time but not the colour profile; that needs the
    // separate call below.
    QVERIFY(image.iccProfile().isEmpty());
    image.copyImageProfileData(other);
    QCOMPARE(image.iccProfile(), QByteArray("icc"));
    QCOMPARE(image.orientation(), 0);
}

QTEST_GUILESS_MAIN(TestZvImageCopy)
#include "tst_zvimagecopy.moc"
