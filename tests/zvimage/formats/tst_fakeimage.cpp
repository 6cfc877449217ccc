// The synthetic test image: tile colours, description, metadata, hostile
// descriptions and a large image with its pyramid under a small tile cache.
#include <QtTest>

#include "support/testsettings.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>

#include <cstring>
#include <sys/resource.h>

#include "core/zvimage.h"
#include "formats/fake/zvimagereaderwriterfake.h"
#include "formats/zvimagemeta.h"
#include "metadata/zvimagemetadata.h"
#include "progress/zvprogress.h"
#include "support/fakeimagefile.h"
#include "tiled/zvimagetile.h"
#include "tiled/zvtiledimage.h"
#include "tiled/zvtiledimagemanager.h"

namespace {

// Raw channel values of one pixel, as stored (8-bit, 16-bit or float).
QVector<double> rawPixel(ZvImage &image, int x, int y)
{
    // The pointer p is used up to the last memcpy in the loop, so the lock has to span the whole
    // loop.
    image.lock(x, y);
    const uchar *p = image.data(unsigned(x), unsigned(y), false);
    QVector<double> out;
    // Values stay in the scale of their format: the same half-bright channel comes back as 128,
    // 32768 or about 0.502. For 16-bit data channel 2 is read from bytes 4 and 5 of the pixel.
    // memcpy copies the bytes without needing p to be aligned for the wider type.
    for (int c = 0; c < 4; ++c) {
        switch (image.format()) {
        case ZvImageFormat16: {
            quint16 v;
            std::memcpy(&v, p + 2 * c, 2);
            out.append(v);
            break;
        }
        case ZvImageFormatFloat: {
            float v;
            std::memcpy(&v, p + 4 * c, 4);
            out.append(double(v));
            break;
        }
        default: out.append(p[c]);
        }
    }
    image.unlock(x, y);
    return out;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, initTestCase first. A slot ending
// in _data supplies the rows for the slot of the same name. The tests share no image, just the
// directory below.
class TstFakeImage : public QObject
{
    Q_OBJECT

private:
    // Deleted together with the test object. Tests pick different file names in it so that they do
    // not read each other's files; rejects reuses one name for all its rows.
    QTemporaryDir dir;

private slots:
    void initTestCase();
    void tileColours_data();
    void tileColours();
    void upperLevelColours();
    void inMemoryImage();
    void metadata();
    void emptyMetadataKeepsRecord();
    void sameSizeKeepsImage();
    void loadMeta();
    void registryAndSave();
    void cancelStopsAfterBand();
    void rejects_data();
    void rejects();
    void largeImageWithPyramid();
};

// A failure here stops the run before the first test, since every file is written below dir.
void TstFakeImage::initTestCase()
{
    QVERIFY(dir.isValid());
    // Expected descriptions group digits with commas, as in "1,024 x 1,024". A fixed default
    // locale keeps that text independent of the machine's language settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TstFakeImage::tileColours_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<double>("full"); // channel value of 128 in the depth
    QTest::addColumn<double>("opaque");
    QTest::newRow("8-bit") << 8 << 128.0 << 255.0;
    // The 8-bit value moves up by one byte: 128 * 256 = 32768 and 255 * 256 = 65280. Opaque is
    // therefore 65280 here and not 65535.
    QTest::newRow("16-bit") << 16 << 32768.0 << 65280.0;
    // The inner cast rounds to float precision, as the stored pixel is rounded. The vectors are
    // compared element by element with ==, so the unrounded double would not match.
    QTest::newRow("float") << 32 << double(float(128.0 / 255.0)) << 1.0;
    // Depth 12 gives an 8-bit image, yet the description checked below still ends in 12, the
    // number from the file.
    QTest::newRow("other depth is 8-bit") << 12 << 128.0 << 255.0;
}

void TstFakeImage::tileColours()
{
    QFETCH(int, depth);
    QFETCH(double, full);
    QFETCH(double, opaque);
    // The depth is part of the name, so each row loads its own file. 1024 x 1024 makes two by two
    // tiles of 512 pixels.
    const QString path = fakeimage::writeDescription(dir.path(), QString("c%1.fakeimg").arg(depth), 1024, 1024, depth);
    ZvTiledImage image;
    QVERIFY(image.load(path, QSharedPointer<ZvProgress>()));
    QCOMPARE(image.width(), 1024);
    QCOMPARE(image.height(), 1024);
    // The numeric value of a format equals its bytes per channel: 1, 2 or 4.
    QCOMPARE(int(image.format()), depth == 32 ? 4 : depth == 16 ? 2 : 1);
    QCOMPARE(image.loadState(), 3);
    const QVector<double> purple{ full, 0, full, opaque };
    const QVector<double> red{ full, 0, 0, opaque };
    // Colours alternate like a chessboard: purple where tile column plus row is even, red where it
    // is odd. Pixel (600, 10) lies in column 600 / 512 = 1 and row 0, so it is red.
    QCOMPARE(rawPixel(image, 0, 0), purple);
    QCOMPARE(rawPixel(image, 1023, 1023), purple); // tile (1, 1)
    QCOMPARE(rawPixel(image, 600, 10), red);       // tile (1, 0)
    QCOMPARE(rawPixel(image, 511, 512), red);      // tile (0, 1)
    QCOMPARE(image.metadata()->description, QString("Fake Image 1,024 x 1,024,%1").arg(depth));
    // A full load leaves base tiles marked as changed, unlike a tile filled through readTile,
    // which ends as TileFromLoader.
    QCOMPARE(image.getTile(0)->state(), TileChanged);
    QVERIFY(image.hasPyramid());
    QVERIFY(!image.thumb().isNull());
}

void TstFakeImage::upperLevelColours()
{
    // Tiles of upper levels mark their level: green for odd levels, saturation
    // divided by level + 1.
    QCOMPARE(ZvImageReaderWriterFake::tileColour(0, 1, 1), QColor::fromHsv(60, 127, 128));
    // This tile would be purple on the base level. The green of an odd level makes all three
    // channels 128, a grey without saturation, so the division by level + 1 has nothing to reduce.
    // rgb() compares just the channels, because == on QColor also compares hue and colour model.
    QCOMPARE(ZvImageReaderWriterFake::tileColour(0, 0, 1).rgb(), qRgb(128, 128, 128));
    // Level 2 is even and adds no green, so tile (1, 1) keeps the purple hue of 300. Its
    // saturation is 255 / 3 = 85.
    QCOMPARE(ZvImageReaderWriterFake::tileColour(1, 1, 2), QColor::fromHsv(300, 85, 128));

    ZvTiledImage image;
    ZvImageReaderWriterFake reader(&image);
    QVERIFY(image.init(1024, 1024, ZvImageFormat8, ZvColor(0, 0, 0, 0)));
    // Tiles of all levels share one index range, and first is where level 1 begins in it. At half
    // size the image is 512 x 512, a single tile.
    ZvImageTile *top = image.getTile(int(image.level(1)->first));
    // The reference is held from before the read until its bytes have been compared.
    top->incRef();
    QVERIFY(reader.readTile(top));
    QCOMPARE(top->state(), TileFromLoader);
    // 4 * 511 * 512 is the offset of the first pixel in the last row of the tile, which shows that
    // the fill reaches the end. The image was initialised with alpha 0, so the ff comes from the
    // reader.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(top->data()) + 4 * 511 * 512, 4),
             QByteArray::fromHex("808080ff"));
    top->decRef();
}

void TstFakeImage::inMemoryImage()
{
    // A plain image gets the base-level tile colours, right to its last pixel.
    const QString path = fakeimage::writeDescription(dir.path(), "mem.fakeimg", 1100, 600);
    // 1100 pixels span three tile columns, the last one just 1100 - 1024 = 76 pixels wide, and 600
    // rows end inside the second tile row.
    ZvImage image;
    QVERIFY(image.load(path, QSharedPointer<ZvProgress>()));
    QCOMPARE(image.width(), 1100);
    QCOMPARE(image.pixelRgb(0, 0), qRgb(128, 0, 128));
    QCOMPARE(image.pixelRgb(512, 0), qRgb(128, 0, 0));
    QCOMPARE(image.pixelRgb(1099, 0), qRgb(128, 0, 128));
    // 1099 / 512 = 2 and 599 / 512 = 1, so the corner belongs to tile (2, 1). Its sum is odd,
    // hence red.
    QCOMPARE(image.pixelRgb(1099, 599), qRgb(128, 0, 0));
}

void TstFakeImage::metadata()
{
    // Covers each supported member once, plus input that has to be cleaned: an empty and a
    // repeated tag, blanks around the information text and a name the reader does not know.
    const QJsonObject meta{
        { "tags", QJsonArray{ "a", "", "a", "b" } },
        { "title", "T" },
        { "description", "D" },
        { "author", "A" },
        { "copyright", "C" },
        { "source", "S" },
        { "information", "  info \n" },
        { "latitude", 47.5 },
        { "longitude", -8.25 },
        { "heading", 90 },
        { "altitude", 412.5 },
        { "unknown", "ignored" },
    };
    const QString path = fakeimage::writeDescription(dir.path(), "meta.fakeimg", 100, 50, 8, meta);
    ZvImage image;
    QVERIFY(image.load(path, QSharedPointer<ZvProgress>()));
    const ZvImageMetadata *m = image.metadata().data();
    QCOMPARE(m->tags, QStringList({ "a", "b" }));
    QCOMPARE(m->title, QString("T"));
    QCOMPARE(m->description, QString("D"));
    QCOMPARE(m->author, QString("A"));
    QCOMPARE(m->copyright, QString("C"));
    QCOMPARE(m->source, QString("S"));
    QCOMPARE(m->information, QString("info"));
    QCOMPARE(m->latitude, 47.5);
    QCOMPARE(m->longitude, -8.25);
    QCOMPARE(m->heading, 90.0);
    QCOMPARE(m->altitude, 412.5);

    // Tags add to those already there; members of the wrong type are skipped.
    ZvImage again;
    // Values set before the load show what it leaves alone. Latitude starts at 1 because a failed
    // conversion of "north" to 0 would go unnoticed if it started at 0.
    again.metadata()->tags = QStringList{ "b", "c" };
    again.metadata()->latitude = 1;
    const QJsonObject wrongTypes{ { "tags", QJsonArray{ "a" } }, { "title", 5 }, { "latitude", "north" } };
    QVERIFY(again.load(fakeimage::writeDescription(dir.path(), "meta2.fakeimg", 10, 10, 8, wrongTypes),
                       QSharedPointer<ZvProgress>()));
    // The old tags keep their order and the new one goes to the end.
    QCOMPARE(again.metadata()->tags, QStringList({ "b", "c", "a" }));
    QCOMPARE(again.metadata()->title, QString());
    QCOMPARE(again.metadata()->latitude, 1.0);
}

void TstFakeImage::emptyMetadataKeepsRecord()
{
    const QString path = fakeimage::writeBytes(dir.path(), "empty.fakeimg",
                                               R"({"width": 20000, "height": 10000, "depth": 16, "metadata": {}})");
    ZvImageMeta image;
    // These values would disappear if an empty metadata object reset the record. Just the
    // description is replaced, by the generated text.
    image.metadata()->setTitle("kept");
    image.metadata()->tags = QStringList{ "x" };
    image.metadata()->latitude = 12;
    QVERIFY(image.loadMeta(path));
    QCOMPARE(image.metadata()->description, QString("Fake Image 20,000 x 10,000,16"));
    QCOMPARE(image.metadata()->title, QString("kept"));
    QCOMPARE(image.metadata()->tags, QStringList{ "x" });
    QCOMPARE(image.metadata()->latitude, 12.0);
}

void TstFakeImage::sameSizeKeepsImage()
{
    const QString path = fakeimage::writeDescription(dir.path(), "same.fakeimg", 700, 300);
    ZvTiledImage image;
    QVERIFY(image.load(path, QSharedPointer<ZvProgress>()));
    // The edited description and the address of tile 0 act as markers: a second load that
    // initialised the image again would restore the generated text and replace the tiles.
    image.metadata()->setDescription("changed");
    ZvImageTile *tile = image.getTile(0);
    QVERIFY(image.load(path, QSharedPointer<ZvProgress>()));
    QCOMPARE(image.getTile(0), tile);
    QCOMPARE(image.metadata()->description, QString("changed"));
    // The pixels are still right after the second load. 699 / 512 = 1 and 299 / 512 = 0, so this
    // is tile (1, 0).
    QCOMPARE(image.pixelRgb(699, 299), qRgb(128, 0, 0));

    // Another size re-initialises the image and its description.
    QVERIFY(
        image.load(fakeimage::writeDescription(dir.path(), "other.fakeimg", 600, 300), QSharedPointer<ZvProgress>()));
    QCOMPARE(image.width(), 600);
    QCOMPARE(image.metadata()->description, QString("Fake Image 600 x 300,8"));
}

void TstFakeImage::loadMeta()
{
    // As float RGBA this size would need 200000 * 100000 * 16 bytes, or 320 GB, so the test can
    // pass just when no pixel memory is allocated.
    const QString path = fakeimage::writeDescription(dir.path(), "big.fakeimg", 200000, 100000, 32);
    ZvImageMeta image;
    QVERIFY(image.loadMeta(path));
    QCOMPARE(image.width(), 200000);
    QCOMPARE(image.height(), 100000);
    QCOMPARE(image.format(), ZvImageFormatFloat);
    // State 1 stands for metadata without pixels; a full load ends in state 3.
    QCOMPARE(image.loadState(), 1);
    QVERIFY(!image.data(0, 0, false));
}

void TstFakeImage::registryAndSave()
{
    ZvImage image;
    // The caller owns the reader that factory returns, hence the scoped pointer.
    QScopedPointer<ZvImageReaderWriter> reader(ZvImageReaderWriter::factory(&image, "fakeimg"));
    QVERIFY(dynamic_cast<ZvImageReaderWriterFake *>(reader.data()));
    QCOMPARE(reader->formatName(), QString("Fake Image"));
    QVERIFY(!reader->keep());
    QCOMPARE(ZvImage::imageFileFormatName("fakeimg"), QString("Fake Image"));
    // The format is found when asked for by its extension, but it is left out of the list of
    // extensions.
    QVERIFY(!ZvImage::imageFileExtentions().contains("fakeimg"));

    // It cannot write: the save fails and leaves no file behind.
    QVERIFY(image.init(10, 10, ZvImageFormat8, ZvColor(0, 0, 0, 1)));
    const QString target = dir.filePath("out.fakeimg");
    QVERIFY(!image.save(target, QSharedPointer<ZvProgress>()));
    QVERIFY(!QFile::exists(target));
}

void TstFakeImage::cancelStopsAfterBand()
{
    // Two tile columns and three tile rows: indexes 0 and 1 form the first band, 2 to 5 the other
    // two.
    const QString path = fakeimage::writeDescription(dir.path(), "cancel.fakeimg", 1024, 1536);
    ZvTiledImage image;
    auto progress = QSharedPointer<ZvProgress>::create();
    // Cancelled before the load begins. The reader still fills the first band before it gives up,
    // which the tile states below confirm.
    progress->setCanceled(true);
    ZvImageReaderWriterFake reader(&image);
    QVERIFY(!reader.load(path, progress));
    QVERIFY(!image.isActive());
    QCOMPARE(image.getTile(0)->state(), TileChanged);
    QCOMPARE(image.getTile(1)->state(), TileChanged);
    // Tile 2 is the first one after the completed band and tile 5 the last of the image; neither
    // has been touched.
    QCOMPARE(image.getTile(2)->state(), TileEmpty);
    QCOMPARE(image.getTile(5)->state(), TileEmpty);
    QVERIFY(!image.hasPyramid());
}

void TstFakeImage::rejects_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Chooses the image class in rejects: true for ZvTiledImage, false for the plain in-memory
    // ZvImage.
    QTest::addColumn<bool>("tiled");
    QTest::newRow("zero width") << QByteArray(R"({"width": 0, "height": 100})") << true;
    QTest::newRow("missing height") << QByteArray(R"({"width": 100})") << true;
    QTest::newRow("negative") << QByteArray(R"({"width": -5, "height": 100})") << true;
    QTest::newRow("fraction") << QByteArray(R"({"width": 1.5, "height": 100})") << true;
    QTest::newRow("beyond int") << QByteArray(R"({"width": 1e20, "height": 100})") << true;
    QTest::newRow("text size") << QByteArray(R"({"width": "100", "height": 100})") << true;
    // 2000000000 still fits an int, so a limit on the side length has to refuse it. The next row
    // has shorter sides but an area of 2.56e14 pixels.
    QTest::newRow("giant side") << QByteArray(R"({"width": 2000000000, "height": 1})") << true;
    QTest::newRow("giant area") << QByteArray(R"({"width": 16000000, "height": 16000000})") << true;
    // 100000 x 100000 in 8-bit RGBA is 40 GB, too much for one block of memory. loadMeta above
    // accepts an even larger size, so this row skips the metadata check.
    QTest::newRow("giant in memory") << QByteArray(R"({"width": 100000, "height": 100000})") << false;
    QTest::newRow("array") << QByteArray(R"([1024, 1024])") << true;
    QTest::newRow("not json") << QByteArray("width=1024") << true;
    QTest::newRow("empty") << QByteArray() << true;
    // The description is valid apart from its length: the padding alone is 2 << 20 = 2097152
    // bytes.
    QTest::newRow("oversized") << (QByteArray(R"({"width": 10, "height": 10, "pad": ")") + QByteArray(2 << 20, 'x') +
                                   QByteArray(R"("})"))
                               << true;
}

void TstFakeImage::rejects()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, tiled);
    const QString path = fakeimage::writeBytes(dir.path(), "bad.fakeimg", bytes);
    QScopedPointer<ZvImage> image(tiled ? new ZvTiledImage : new ZvImage);
    auto progress = QSharedPointer<ZvProgress>::create();
    // Has to come before the load. The test also fails if the announced warning does not appear,
    // so the reader must report each refusal.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Fake image: "));
    QVERIFY(!image->load(path, progress));
    QCOMPARE(image->width(), 0);
    QVERIFY(!progress->lastError().isEmpty());
    if (!tiled)
        return; // the metadata image holds no pixels, so only the in-memory limit differs
    // One call covers one message, so the second attempt needs its own.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Fake image: "));
    ZvImageMeta meta;
    QVERIFY(!meta.loadMeta(path));
    QCOMPARE(meta.width(), 0);
}

void TstFakeImage::largeImageWithPyramid()
{
    // The fixture for large-image tests: 800 base tiles (800 MiB) through a 512 MiB cache.
    const int oldLimit = tiledImageManager->memoryLimit();
    tiledImageManager->setMemoryLimit(512);
    const QString path = fakeimage::writeDescription(dir.path(), "large.fakeimg", 20000, 10000);
    // Processor time of the whole process (every thread, user and system): a busy machine's
    // waits for a core or the disk do not count, work that grew does.
    const auto processMs = [] {
        rusage use{};
        getrusage(RUSAGE_SELF, &use);
        // The microseconds are added before the division, so they are rounded down once: 600 + 600
        // give 1 ms, where two separate divisions would give 0.
        return qint64(use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000 +
               (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1000;
    };
    const qint64 before = processMs();
    QElapsedTimer timer;
    timer.start();
    {
        // The inner scope destroys the image before the memory limit changes back.
        ZvTiledImage image;
        QVERIFY(image.load(path, QSharedPointer<ZvProgress>()));
        // Taken right after the load, so reading back swapped tiles below is not counted.
        const qint64 elapsed = processMs() - before;
        qInfo("20000 x 10000 fake image with pyramid: %lld ms wall, %lld ms processor", timer.elapsed(), elapsed);
        QVERIFY(image.hasPyramid());
        // Each level halves the one before until a single tile is enough: 20000 halved five times
        // is 625, still over 512, and six times is 312. That makes six levels above the base.
        QCOMPARE(image.levelCount(), 7);
        QVERIFY(tiledImageManager->memoryInUse() <= 512);
        QVERIFY(!image.thumb().isNull());
        // Tiles swapped out come back with their colours.
        QCOMPARE(image.pixelRgb(0, 0), qRgb(128, 0, 128));
        QCOMPARE(image.pixelRgb(19999, 9999), qRgb(128, 0, 128)); // tile (39, 19)
        QCOMPARE(image.pixelRgb(10000, 5200), qRgb(128, 0, 0));   // tile (19, 10)
        // The bound applies to processor time; wall time is just printed.
        QVERIFY(elapsed < 30000);
    }
    tiledImageManager->setMemoryLimit(oldLimit);
}

// Runs with QCoreApplication, so no display is needed. The moc include below it supplies the
// meta-object for a class declared in a .cpp file.
QTEST_GUILESS_MAIN(TstFakeImage)
#include "tst_fakeimage.moc"
