// Loading into a tiled image: the readers hand each finished band to a
// background pyramid build, so the image has its pyramid and thumbnail when
// the load returns; cancelled and damaged loads end without waiting forever.
#include <QtTest>

#include "support/testsettings.h"

#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include <tiffio.h>

#include "formats/jpeg/zvimagereaderwriterjpeg.h"
#include "formats/tiff/zvimagereaderwritertiff.h"
#include "progress/zvprogress.h"
#include "tiled/zvbuildpyramidtaskqueue.h"
#include "tiled/zvimagetile.h"
#include "tiled/zvtiledimage.h"

namespace {

// 2048 x 1300: four tile columns, three bands (the last one partial) and
// levels of 1024 x 650 and 512 x 325, so each upper pixel averages real pixels.
constexpr int Width = 2048;
// Bands are 512 rows high, so 1300 rows give 512 + 512 + 276.
constexpr int Height = 1300;
constexpr int BaseTiles = 12; // 4 x 3
// Tile indexes run through the levels in turn: 0 to 11 are the base, 12 to 15 the 2 x 2 tiles of
// level 1, and 16 is the single top tile.
constexpr int FirstLevel1 = BaseTiles;

// Each channel has its own slope, and the xor term breaks up the plain gradient, so a misplaced
// row, tile or channel changes the values. For x = 1500, y = 1299, c = 0 the sum is 4500 + 6495 +
// (207 >> 3 = 25) = 11020, which the mask turns into 12.
uchar patternValue(int x, int y, int c) { return uchar((x * (3 + c) + y * (5 + 2 * c) + ((x ^ y) >> 3)) & 255); }

QImage patternImage()
{
    QImage picture(Width, Height, QImage::Format_RGBA8888);
    for (int y = 0; y < Height; ++y) {
        uchar *row = picture.scanLine(y);
        for (int x = 0; x < Width; ++x)
            for (int c = 0; c < 3; ++c)
                row[4 * x + c] = patternValue(x, y, c);
        for (int x = 0; x < Width; ++x)
            row[4 * x + 3] = 255;
    }
    return picture;
}

// RGB strips written straight with libtiff.
bool writeStripTiff(const QString &path, int compression, int rowsPerStrip)
{
    TIFF *t = TIFFOpen(path.toLocal8Bit().constData(), "w");
    if (!t)
        return false;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, Width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, Height);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
    // The strip height decides how strips meet the 512-row bands, which is what the different test
    // files vary.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    QByteArray row(Width * 3, 0);
    bool ok = true;
    for (int y = 0; y < Height && ok; ++y) {
        for (int x = 0; x < Width; ++x)
            for (int c = 0; c < 3; ++c)
                row[3 * x + c] = char(patternValue(x, y, c));
        // Scanlines go out from top to bottom, because libtiff cannot jump back within a
        // compressed strip. The first failed write ends the loop.
        ok = TIFFWriteScanline(t, row.data(), quint32(y), 0) == 1;
    }
    // Closing flushes the last strip and writes the directory, so it has to happen on the failure
    // path as well.
    TIFFClose(t);
    return ok;
}

// One level down by 2 x 2 averaging of the stored values, as the pyramid does.
QImage halve(const QImage &src)
{
    // Sizes round up, but both halvings done here start from even sizes (2048 x 1300 and 1024 x
    // 650), so all four source pixels exist. An odd size would make the last column or row read
    // past the edge.
    QImage dst((src.width() + 1) / 2, (src.height() + 1) / 2, QImage::Format_ARGB32);
    for (int y = 0; y < dst.height(); ++y) {
        for (int x = 0; x < dst.width(); ++x) {
            const QRgb a = src.pixel(2 * x, 2 * y), b = src.pixel(2 * x + 1, 2 * y);
            const QRgb c = src.pixel(2 * x, 2 * y + 1), d = src.pixel(2 * x + 1, 2 * y + 1);
            // Averages one 8-bit channel and puts it back in its place. The shift drops the
            // remainder, so 1, 2, 2, 2 gives 7 >> 2 = 1; rounding here would no longer match the
            // stored levels exactly.
            auto avg = [&](int shift) {
                return ((((a >> shift) & 255) + ((b >> shift) & 255) + ((c >> shift) & 255) + ((d >> shift) & 255)) >>
                        2)
                       << shift;
            };
            dst.setPixel(x, y, avg(24) | avg(16) | avg(8) | avg(0));
        }
    }
    return dst;
}

// What the readers report, seen through the queue they feed.
struct Record
{
    // The standard library's, whose waits the thread sanitizer sees (Qt's wait relocks inside Qt).
    std::mutex mutex;
    // Signalled by finishedTile() for each upper tile and waited on in addBaseTileRow(). Both
    // sides hold the mutex while they touch the fields below.
    std::condition_variable changed;
    QList<int> rows;    // y of every addBaseTileRow, in call order
    QSet<int> finished; // upper tiles built
    bool upperBuiltWhileLoading = false;
};

// Notes the calls that pass between the reader and the pyramid build, then hands each one on to
// the base class so that the real build still runs. It does not own the record, which must outlive
// it.
class RecordingQueue : public ZvBuildPyramidTaskQueue
{
public:
    RecordingQueue(ZvTiledImage *image, Record *record)
        : ZvBuildPyramidTaskQueue(image)
        , m_record(record)
    {
    }

    bool addBaseTileRow(int y) override
    {
        std::unique_lock<std::mutex> locker(m_record->mutex);
        m_record->rows.append(y);
        // Before the last band arrives, the tile over the first two bands must get built.
        if (y / 512 == (Height - 1) / 512) {
            // Level-1 tile 12 covers base rows 0 to 1023, so the two bands already handed over are
            // enough to build it. The wait releases the mutex, without which finishedTile() could
            // not record the tile. After ten seconds it gives up, so a build that starts too late
            // fails a check instead of hanging the load.
            m_record->changed.wait_for(locker, std::chrono::seconds(10),
                                       [this] { return m_record->finished.contains(FirstLevel1); });
            m_record->upperBuiltWhileLoading = m_record->finished.contains(FirstLevel1);
        }
        // The lock is dropped before the base class runs, so the queue's own work is not done
        // under the record's mutex.
        locker.unlock();
        return ZvBuildPyramidTaskQueue::addBaseTileRow(y);
    }

    bool finishedTile(int globalIndex) override
    {
        // Base tiles have indexes below 12 and are left out, so the set counts only what the build
        // itself produced.
        if (globalIndex >= BaseTiles) {
            const std::lock_guard<std::mutex> locker(m_record->mutex);
            m_record->finished.insert(globalIndex);
            m_record->changed.notify_all();
        }
        return ZvBuildPyramidTaskQueue::finishedTile(globalIndex);
    }

private:
    Record *m_record;
};

// Puts a RecordingQueue in place of the reader's usual queue. Being a template, it serves the JPEG
// and the TIFF reader alike; members of the base need this-> because the base depends on the
// template parameter.
template <typename Reader> class ObservedReader : public Reader
{
public:
    template <typename... Args>
    ObservedReader(Record *record, Args... args)
        : Reader(args...)
        , m_record(record)
    {
    }

    void createPyramidTask() override
    {
        auto *tiled = qobject_cast<ZvTiledImage *>(this->image);
        // QVERIFY returns from this function when it fails, so no queue is made then. The check
        // also makes sure that an existing queue is not overwritten.
        QVERIFY(tiled && tiled->levelCount() == 3 && !this->pyramidQueue);
        this->pyramidQueue = new RecordingQueue(tiled, m_record);
        // The build needs threads of its own: the loading thread blocks in addBaseTileRow() until
        // one of them has finished tile 12.
        this->pyramidQueue->createThreads(2);
    }

private:
    Record *m_record;
};

// Cancels once the reader reports a row of the second band.
class CancelAtRow : public ZvProgress
{
public:
    explicit CancelAtRow(int row)
        : m_row(row)
    {
    }
    void setValue(int value) override
    {
        // The base class gets the value first, then the cancel flag is set. A negative row turns
        // cancelling off, which the rows with damaged files use.
        ZvProgress::setValue(value);
        if (m_row >= 0 && value >= m_row)
            setCanceled(true);
    }

private:
    int m_row;
};

// Counts pyramid builds after the load, which a background build makes unneeded.
class CountingTiledImage : public ZvTiledImage
{
public:
    bool buildPyramid(QSharedPointer<ZvProgress> progress) override
    {
        ++builds;
        return ZvTiledImage::buildPyramid(progress);
    }
    int builds = 0;
};

// The using declarations make the base's setLevelTileState() and constructors available to the
// test.
class LevelStateReader : public ZvImageReaderWriter
{
public:
    using ZvImageReaderWriter::setLevelTileState;
    using ZvImageReaderWriter::ZvImageReaderWriter;
};

} // namespace

class TstPyramidLoad : public QObject
{
    Q_OBJECT

private:
    // Holds the sample files that initTestCase() writes once and the later tests share. It is
    // removed along with the test object.
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }

private slots:
    void initTestCase();
    void loadBuildsPyramid_data();
    void loadBuildsPyramid();
    void bandsFeedPyramidInOrder_data();
    void bandsFeedPyramidInOrder();
    void interruptedLoadEnds_data();
    void interruptedLoadEnds();
    void lazyLoadOfSavedPyramid();
    void levelTileState();
};

void TstPyramidLoad::initTestCase()
{
    QVERIFY(dir.isValid());
    QCoreApplication::setApplicationName(QStringLiteral("tst_pyramidload"));
    // Keeps standard paths, such as those for settings and caches, away from the user's real ones.
    QStandardPaths::setTestModeEnabled(true);
    ZvImage picture(patternImage());
    QVERIFY(picture.save(path("pattern.jpg"), {}));
    // Strips of 37 rows do not line up with the bands: strip 13 holds rows 481 to 517 and so
    // belongs to two of them.
    QVERIFY(writeStripTiff(path("lzw37.tif"), COMPRESSION_LZW, 37));
    // The first strip holds rows 0 to 699, so a single strip completes band 0 and starts band 1.
    QVERIFY(writeStripTiff(path("deflate700.tif"), COMPRESSION_ADOBE_DEFLATE, 700));
    QVERIFY(writeStripTiff(path("none512.tif"), COMPRESSION_NONE, 512));
    QVERIFY(writeStripTiff(path("single.tif"), COMPRESSION_NONE, Height));
}

void TstPyramidLoad::loadBuildsPyramid_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("jpeg") << "pattern.jpg";
    QTest::newRow("tiff lzw strips of 37 rows") << "lzw37.tif";
    QTest::newRow("tiff single strip") << "single.tif";
}

void TstPyramidLoad::loadBuildsPyramid()
{
    QFETCH(QString, file);
    CountingTiledImage image;
    QVERIFY(image.load(path(file), QSharedPointer<ZvProgress>::create()));
    QCOMPARE(image.loadState(), 3);
    QVERIFY(image.hasPyramid());
    // The pyramid must already exist when the load ends; a count above zero would mean it was
    // built again afterwards.
    QCOMPARE(image.builds, 0);
    QCOMPARE(image.levelCount(), 3);
    for (int i = 0; i < image.totalTileCount(); ++i)
        QCOMPARE(int(image.getTile(i)->state()) == TileEmpty, false);

    const QImage base = image.toQImage(0);
    // JPEG is lossy, so only the TIFF files can be held to the exact pattern. The two pixels lie
    // in the last, partial band and in the second band.
    if (file.endsWith(".tif")) {
        QCOMPARE(qRed(base.pixel(1500, 1299)), int(patternValue(1500, 1299, 0)));
        QCOMPARE(qBlue(base.pixel(7, 600)), int(patternValue(7, 600, 2)));
    }
    const QImage top = image.toQImage(2);
    QCOMPARE(top.size(), QSize(512, 325));
    // The expected level is computed from the loaded base and not from the pattern, so the
    // comparison is exact for JPEG too.
    QCOMPARE(top, halve(halve(base)));
    QCOMPARE(image.thumb().size(), QSize(512, 325));
    QCOMPARE(image.thumb().pixel(300, 200), top.pixel(300, 200));
}

void TstPyramidLoad::bandsFeedPyramidInOrder_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("jpeg") << "pattern.jpg";
    QTest::newRow("tiff strips of 37 rows across bands") << "lzw37.tif";
    QTest::newRow("tiff strips longer than a band") << "deflate700.tif";
    QTest::newRow("tiff strips of one band") << "none512.tif";
    QTest::newRow("tiff single strip split") << "single.tif";
}

void TstPyramidLoad::bandsFeedPyramidInOrder()
{
    QFETCH(QString, file);
    // Declared before the image and the reader so that it is destroyed after them, as the reader
    // and its queue keep plain pointers to it.
    Record record;
    ZvTiledImage image;
    QScopedPointer<ZvImageReaderWriter> reader;
    if (file.endsWith(".jpg"))
        reader.reset(new ObservedReader<ZvImageReaderWriterJpeg>(&record, &image, 90, true));
    else
        reader.reset(new ObservedReader<ZvImageReaderWriterTiff>(&record, &image));
    QVERIFY(reader->load(path(file), {}));
    // The reader must have let go of its queue by now. The checks below read the record without
    // its mutex, which relies on no worker still writing to it.
    QVERIFY(!reader->pyramidQueue);

    QCOMPARE(record.rows.size(), 3);
    // Any row within a band will do as its y, so the division compares band numbers: one call for
    // each band, from top to bottom.
    for (int band = 0; band < 3; ++band)
        QCOMPARE(record.rows[band] / 512, band);
    QVERIFY(record.upperBuiltWhileLoading);
    // Three level-1 tiles beside the first and the top tile, all by the background build.
    QCOMPARE(record.finished.size(), 5);
    QVERIFY(image.hasPyramid());
    QVERIFY(!image.thumb().isNull());
}

void TstPyramidLoad::interruptedLoadEnds_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("cancelAt"); // progress value that cancels; -1: never
    QTest::addColumn<QString>("damage");
    // 512 is the first row of the second band, so one whole band can already be with the build.
    // The 0 in the next row cancels at the first progress report.
    QTest::newRow("jpeg cancelled in second band") << "pattern.jpg" << 512 << "";
    QTest::newRow("tiff strips cancelled") << "lzw37.tif" << 0 << "";
    QTest::newRow("jpeg missing its end") << "pattern.jpg" << -1 << "truncate";
    QTest::newRow("tiff strips with garbage") << "lzw37.tif" << -1 << "overwrite";
}

void TstPyramidLoad::interruptedLoadEnds()
{
    QFETCH(QString, file);
    QFETCH(int, cancelAt);
    QFETCH(QString, damage);
    QString source = path(file);
    if (!damage.isEmpty()) {
        const QString copy = path(damage + "_" + file);
        // QFile::copy() does not overwrite. The damage goes into a copy because the other tests
        // still need the original.
        QFile::remove(copy);
        QVERIFY(QFile::copy(source, copy));
        QFile f(copy);
        QVERIFY(f.open(QIODevice::ReadWrite));
        if (damage == "truncate") {
            // Keeps the first two thirds, so the JPEG header is intact and the data runs out
            // during decoding.
            QVERIFY(f.resize(f.size() * 2 / 3));
        } else {
            // Invalid codes in the strips of the second band; the directory at the end stays intact.
            QVERIFY(f.seek(f.size() / 2));
            f.write(QByteArray(4096, char(0xFF)));
        }
        source = copy;
    }
    ZvTiledImage image;
    QElapsedTimer timer;
    timer.start();
    // Cancelled and damaged loads must both report failure.
    QVERIFY(!image.load(source, QSharedPointer<CancelAtRow>::create(cancelAt)));
    QVERIFY(timer.elapsed() < 20000);
    // Only a cancelled load is required to leave the image inactive, with no pyramid and no
    // thumbnail. For the damaged files the failure and the time limit are all that is checked.
    if (cancelAt >= 0) {
        QVERIFY(!image.isActive());
        QVERIFY(!image.hasPyramid());
        QVERIFY(image.thumb().isNull());
    }
}

void TstPyramidLoad::lazyLoadOfSavedPyramid()
{
    // The pyramid built during the load is what our writer stores and a lazy load shows.
    const QString file = path("saved_pyramid.tif");
    QImage top;
    {
        ZvTiledImage source;
        QVERIFY(source.load(path("deflate700.tif"), {}));
        // The top level is kept outside the block because the source image is gone before the file
        // is loaded again.
        top = source.toQImage(2);
        source.m_options.insert("compress", "deflate");
        QVERIFY(source.save(file, {}));
    }
    ZvTiledImage image;
    image.m_options.insert("lazyload", true);
    QVERIFY(image.load(file, {}));
    QVERIFY(image.lazyLoader());
    QVERIFY(image.hasPyramid());
    QVERIFY(!image.thumb().isNull());
    QCOMPARE(image.toQImage(2), top);
    // This runs after the top level has been read, so it also shows that reading the top level
    // does not pull in base tiles.
    for (int i = 0; i < BaseTiles; ++i) {
        QCOMPARE(int(image.getTile(i)->state()), int(TileLazy));
        QVERIFY(!image.getTile(i)->hasData());
    }
    // Locking brings in the tile under this pixel, and the data is read before the unlock.
    image.lock(1500, 1299);
    QCOMPARE(int(image.data(1500, 1299, false)[0]), int(patternValue(1500, 1299, 0)));
    image.unlock(1500, 1299);
    // Column 1500 / 512 = 2 and row 1299 / 512 = 2 give tile 2 * 4 + 2 = 10. Tile 0 must stay
    // without data, since one lock loads one tile.
    QCOMPARE(int(image.getTile(10)->state()), int(TileFromLoader));
    QVERIFY(!image.getTile(0)->hasData());
}

void TstPyramidLoad::levelTileState()
{
    ZvTiledImage image;
    QVERIFY(image.init(Width, Height, ZvImageFormat8, ZvColor(0, 0, 0, 0)));
    LevelStateReader reader(&image);
    // Must change tiles 12 to 15 and leave the levels on both sides alone.
    reader.setLevelTileState(1, TileLazy);
    for (int i = 0; i < image.totalTileCount(); ++i)
        QCOMPARE(int(image.getTile(i)->state()),
                 i >= FirstLevel1 && i < FirstLevel1 + 4 ? int(TileLazy) : int(TileEmpty));
    reader.setLevelTileState(3, TileChanged); // no such level
    // The last tile, 16, is the one an unchecked level number would be most likely to hit.
    QCOMPARE(int(image.getTile(image.totalTileCount() - 1)->state()), int(TileEmpty));

    ZvImage plain;
    LevelStateReader(&plain).setLevelTileState(0, TileLazy); // no tiles: nothing happens
}

QTEST_GUILESS_MAIN(TstPyramidLoad)
#include "tst_pyramidload.moc"
