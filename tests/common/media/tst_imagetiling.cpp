/*
 * Drives the tiler in ImageTiling from end to end: pictures with computed pixels go in, tiles are
 * written to a temporary folder, and the files are read back and checked. The helpers come first:
 * they make pictures, collect files, set up a tiler through its public fields, hand over rows in
 * bands and record or cancel progress. Whole pictures go through tileFlat, which takes a level
 * progress, a tile progress and a view index; its output is also the yardstick for tileBands,
 * which cuts the same tiles from rows arriving in order. Other tests compare listed, probed and
 * written names, or force failures and cancels and then look at what is left on disk.
 */
#include "media/tiler/imagetiling.h"

#include "core/zvimage.h"
#include "core/zvimagebands.h"
#include "core/zvimageblocks.h"
#include "core/zvimagethreadpool.h"
#include "filelist/zvfilelist.h"
#include "progress/zvprogress.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <optional>

namespace {

// Every pixel tells where it came from: red and green the low bits of x and y,
// blue their high bits.
QSharedPointer<ZvImage> positionImage(int w, int h, ZvImageFormat format = ZvImageFormat8)
{
    auto image = QSharedPointer<ZvImage>::create();
    image->init(w, h, format, ZvColor(0, 0, 0, -1));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uchar *p = image->data(unsigned(x), unsigned(y), true);
            // Pixel (600, 300) gives red 600 - 512 = 88, green 300 - 256 = 44 and blue 2 | (1 <<
            // 4) = 18. Four bits of blue go to each axis, so the colour stays unique as long as
            // both sides are at most 4096.
            const uchar rgba[4] = { uchar(x & 255), uchar(y & 255), uchar((x >> 8) | ((y >> 8) << 4)), 255 };
            if (format == ZvImageFormat8) {
                memcpy(p, rgba, 4);
            } else if (format == ZvImageFormat16) {
                // Multiplying by 257 spreads 0..255 over the full 16-bit range without a
                // remainder: 255 * 257 = 65535, so all three formats describe the same colour.
                for (int c = 0; c < 4; ++c)
                    reinterpret_cast<quint16 *>(p)[c] = quint16(rgba[c] * 257);
            } else {
                for (int c = 0; c < 4; ++c)
                    reinterpret_cast<float *>(p)[c] = rgba[c] / 255.0f;
            }
        }
    }
    return image;
}

// Taking the colour as a reference to an array of four makes the compiler reject an array of
// another length, as the loop below reads rgba[3] too.
QSharedPointer<ZvImage> flatImage(int w, int h, ZvImageFormat format, const uchar (&rgba)[4])
{
    auto image = QSharedPointer<ZvImage>::create();
    // Fills the picture from the red, green and blue values first; the loop then writes the exact
    // stored numbers for the format, alpha included, so the tests don't depend on how init rounds.
    image->init(w, h, format, ZvColor(rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, 1));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uchar *p = image->data(unsigned(x), unsigned(y), true);
            for (int c = 0; c < 4; ++c) {
                if (format == ZvImageFormat8)
                    p[c] = rgba[c];
                else if (format == ZvImageFormat16)
                    reinterpret_cast<quint16 *>(p)[c] = quint16(rgba[c] * 257);
                else
                    reinterpret_cast<float *>(p)[c] = rgba[c] / 255.0f;
            }
        }
    }
    return image;
}

QByteArray resource(const QString &path)
{
    QFile f(path);
    // A file that can't be opened gives the same empty array as an empty file. A missing tile
    // therefore shows up as a mismatch in the comparison, not as an error here.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList filesUnder(const QString &dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    // QDirIterator promises no order. Sorting makes two folders, or a folder and a sorted list of
    // names, comparable with a plain ==.
    out.sort();
    return out;
}

QByteArray exiftool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("exiftool"), args);
    // Blocks for up to 30 seconds. If the program can't start or prints nothing, the result is
    // empty and the caller's count of JSON entries fails.
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

// Varied pixels, so that a sample taken from the wrong place or a wrong sum shows.
uchar noise(int x, int y, int c)
{
    // The products are unsigned, so they wrap modulo 2^32 by definition and the same coordinates
    // give the same byte on all platforms. That lets one picture be made twice, whole and by rows,
    // and still match.
    quint32 h = quint32(x) * 73856093u ^ quint32(y) * 19349663u ^ quint32(c) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    // The top byte is taken because the multiplication above carries influence upwards: the high
    // bits depend on more of the input than the low ones.
    return uchar(h >> 24);
}

// Hands a picture over a band at a time, in order. Without a picture it makes the rows as they
// are asked for, so that no whole picture is ever held.
class Bands : public ZvImageBandSource
{
public:
    // The size is read through m_picture, not through the parameter, which has been moved from by
    // then. This relies on m_picture being declared before m_size, since members are initialised
    // in the order of declaration.
    explicit Bands(QSharedPointer<ZvImage> picture)
        : m_picture(std::move(picture))
        , m_size(m_picture->width(), m_picture->height())
    {
    }
    // The picture stays empty here, and its width of 0 is what later tells read() to compute the
    // rows. meta() then returns that empty picture, so the tiler sees no profile or texts from it.
    explicit Bands(QSize size)
        : m_picture(QSharedPointer<ZvImage>::create())
        , m_size(size)
    {
    }
    QSize size() const override { return m_size; }
    const ZvImage &meta() const override { return *m_picture; }
    ZvResult<> read(const QSharedPointer<ZvImage> &band, int at, int n) override
    {
        // Refuses an empty request and one that runs past the bottom: with 187 rows, 128 already
        // delivered and n = 64, 128 + 64 = 192 is too many. The caller has to ask for the 59 rows
        // that remain.
        if (n <= 0 || m_next + n > m_size.height())
            return ZvError(QStringLiteral("asked for rows %1 .. %2").arg(m_next).arg(m_next + n - 1));
        if (m_picture->width() > 0) {
            // Two row counters are in play: m_next is the row in the picture, at is the row in the
            // band where the delivered rows begin. The caller can so keep earlier rows at the top
            // of the band and have new ones put below them.
            band->copyFrom(m_picture, 0, m_next, m_size.width(), n, 0, at);
        } else {
            for (int y = 0; y < n; ++y) {
                for (int x = 0; x < m_size.width(); ++x) {
                    uchar *p = band->data(unsigned(x), unsigned(at + y), true);
                    // Writes four bytes a pixel, so a band for a computed picture has to be in the
                    // 8-bit format.
                    for (int c = 0; c < 3; ++c)
                        p[c] = noise(x, m_next + y, c);
                    p[3] = 255;
                }
            }
        }
        // Moves on after a successful read and has no way back, so a source is good for a single
        // pass. Tests that tile twice make a new one for each run.
        m_next += n;
        return {};
    }

private:
    QSharedPointer<ZvImage> m_picture;
    QSize m_size;
    int m_next = 0;
};

QSharedPointer<ZvImage> noiseImage(int w, int h)
{
    auto image = QSharedPointer<ZvImage>::create(w, h, ZvImageFormat8, ZvColor(0, 0, 0, -1));
    // Filling the picture through Bands in one read of all h rows gives it exactly the pixels that
    // a banded source of the same size delivers. The read succeeds for a height of 1 or more, as
    // it asks for just the rows there are.
    Bands(QSize(w, h)).read(image, 0, h).ok();
    return image;
}

// Levels halving down to one tile, as the output makes them.
QList<QSize> halvingLevels(QSize size, int tile)
{
    // Sides are rounded half up at each step: 301x187 with tiles of 64 gives 151x94, 76x47 and
    // 38x24. A side of 1 stays 1, since 0.5 rounds to 1, so no level becomes empty; tile must be
    // at least 1 or the loop wouldn't end.
    QList<QSize> levels{ size };
    while (levels.last().width() > tile || levels.last().height() > tile)
        levels << QSize(qRound(levels.last().width() * 0.5), qRound(levels.last().height() * 0.5));
    return levels;
}

QMap<QString, QByteArray> fileBytes(const QString &dir)
{
    QMap<QString, QByteArray> out;
    // Keys are relative to the folder, so trees written to two temporary folders can be compared.
    // QMap keeps them sorted, which makes keys() comparable as well.
    for (const QString &name : filesUnder(dir))
        out.insert(QDir(dir).relativeFilePath(name), resource(name));
    return out;
}

// A tiler over a temporary folder; levels halve from the first size.
struct Tiler : ImageTiling
{
    Tiler(const QString &dir, QList<QSize> sizes, int tile, int v, const QString &pattern)
    {
        // The fields are set after the base class has been constructed, so what ImageTiling takes
        // from the settings at that point, such as convertSrgb, is kept.
        levelSizes = sizes;
        tileSize = tile;
        overlap = v;
        // Stored in each tile's text entry "q" as well as used for encoding; the tests on probing
        // and colour count on 90.
        quality = 90;
        flat = true;
        // The folder becomes part of the pattern, so written names are absolute and stay inside
        // the caller's temporary folder. Placeholders such as %r, %y and %x may also stand for
        // folders.
        tilePattern = dir + QLatin1Char('/') + pattern;
        fileGroupPattern = QStringLiteral("tiles_t%c");
    }
};

// Cancels when told to by the label or step count it sees.
class CancelProgress : public ZvProgress
{
public:
    QString cancelOnLabel;
    // A negative count turns this trigger off, as an empty label does for the other one; a row of
    // test data can use one and leave the other idle.
    int cancelAfterSteps = -1;
    bool timerFiredBeforeStop = false;
    // Points to a flag owned by the test, which a timer sets. It may stay null, and the check in
    // stop() is then skipped.
    bool *timerFired = nullptr;
    // Keeps the reported errors in order of arrival, so tests can check both their number and
    // their text.
    QStringList errors;
    void setLabel(const QString &label) override
    {
        // The base class gets the label first; the cancel then takes effect before the tiler goes
        // on, as this runs inside its call.
        ZvProgress::setLabel(label);
        if (!cancelOnLabel.isEmpty() && label == cancelOnLabel)
            setCanceled(true);
    }
    void step() override
    {
        // The base class counts first, so value() below includes this step: cancelAfterSteps = 1
        // cancels during the first step.
        ZvProgress::step();
        if (cancelAfterSteps >= 0 && value() >= cancelAfterSteps)
            setCanceled(true);
    }
    void stop() override
    {
        // Has to look at the flag while the tiler is still inside its run. A check after the run
        // alone couldn't tell when the timer had fired.
        if (timerFired && *timerFired)
            timerFiredBeforeStop = true;
        ZvProgress::stop();
    }
    void reportError(const QString &error) override
    {
        errors << error;
        ZvProgress::reportError(error);
    }
};

} // namespace

// QtTest runs the private slots in the order of declaration and calls a slot once for each row of
// the slot with the same name plus _data. The tests share one object without fields, so what can
// leak from one to the next is the settings store; files live in a temporary folder of each test's
// own.
class TstImageTiling : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void tilePixels_data();
    void tilePixels();
    void jpegTilesEncodeTheirPixels_data();
    void jpegTilesEncodeTheirPixels();
    void letters_data();
    void letters();
    void levelFlags();
    void previewWidth_data();
    void previewWidth();
    void fileListOrder();
    void listedProbedAndWrittenNamesAgree_data();
    void listedProbedAndWrittenNamesAgree();
    void probe_data();
    void probe();
    void probeLooksAtThreeTilesOnly();
    void colourConversion_data();
    void colourConversion();
    void deepImagesConvertInTheirOwnFormat();
    void failedTileIsReported();
    void deferredSync_data();
    void deferredSync();
    void cancel_data();
    void cancel();
    void waitingRunsNoEvents();
    void bandsGiveTheWholePictureTiles_data();
    void bandsGiveTheWholePictureTiles();
    void bandsHoldNoWholePicture();
    void bandsOnlyWhereEachLevelIsNarrower();
    void failedBandFailsTheView();
    void streamedTileFailsAloneAndSyncsLater();
    void streamedCutStopsAtCancel();
};

void TstImageTiling::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // The names must be set before QSettings() is used, because its default constructor finds its
    // store through them. clear() then removes values left by an earlier run, so the tiler starts
    // from its defaults.
    QCoreApplication::setOrganizationName(QStringLiteral("ZevrinSoftwareTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_imagetiling"));
    QSettings().clear();
    ZvImage resources; // registers the image library's resources
}

void TstImageTiling::tilePixels_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("tile");
    QTest::addColumn<int>("overlap");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<QList<int>>("heights");
    // The expected sides include the overlap on both edges. 1021 splits into 510 + 510 + 1, and
    // with an overlap of 1 that makes 512, 512 and 3; the single row of tiles is 510 + 2 = 512
    // high.
    QTest::newRow("1021x510, overlap 1") << QSize(1021, 510) << 510 << 1 << QList<int>{ 512, 512, 3 }
                                         << QList<int>{ 512 };
    QTest::newRow("1021x510, overlap 0") << QSize(1021, 510) << 510 << 0 << QList<int>{ 510, 510, 1 }
                                         << QList<int>{ 510 };
    QTest::newRow("one tile, overlap 1") << QSize(300, 200) << 510 << 1 << QList<int>{ 302 } << QList<int>{ 202 };
    QTest::newRow("one tile, overlap 0") << QSize(300, 200) << 510 << 0 << QList<int>{ 300 } << QList<int>{ 200 };
    QTest::newRow("one pixel") << QSize(1, 1) << 510 << 1 << QList<int>{ 3 } << QList<int>{ 3 };
    // Both directions end in a partial tile: 130 = 3 * 40 + 10 gives a last width of 12, and 95 =
    // 2 * 40 + 15 gives a last height of 17.
    QTest::newRow("rows and columns") << QSize(130, 95) << 40 << 1 << QList<int>{ 42, 42, 42, 12 }
                                      << QList<int>{ 42, 42, 17 };
    // A tile size of 29 is replaced by 512, while the 40 in the row above is used as it stands.
    // Hence 600 = 512 + 88.
    QTest::newRow("small stored size is 512") << QSize(600, 20) << 29 << 0 << QList<int>{ 512, 88 } << QList<int>{ 20 };
}

// Every tile pixel is the level pixel at its place, the overlap taken from the
// neighbours and, at the image's edges, from the edge itself.
void TstImageTiling::tilePixels()
{
    QFETCH(QSize, size);
    QFETCH(int, tile);
    QFETCH(int, overlap);
    QFETCH(QList<int>, widths);
    QFETCH(QList<int>, heights);
    QTemporaryDir dir;
    Tiler tiler(dir.path(), { size }, tile, overlap, QStringLiteral("t_%y_%x.png"));
    QCOMPARE(tiler.columns(size), widths.size());
    QCOMPARE(tiler.rows(size), heights.size());
    QVERIFY(tiler.tileFlat(positionImage(size.width(), size.height()), {}, {}, true, 0));

    // Positions have to be worked out from the size really used, not the one stored: for a stored
    // 29 the second column starts at 512.
    const int t = ImageTiling::effectiveTileSize(tile);
    QCOMPARE(filesUnder(dir.path()).size(), widths.size() * heights.size());
    for (int ty = 0; ty < heights.size(); ++ty) {
        for (int tx = 0; tx < widths.size(); ++tx) {
            ZvImage img;
            QVERIFY(img.load(dir.filePath(QStringLiteral("t_%1_%2.png").arg(ty).arg(tx)), {}));
            QCOMPARE(QSize(img.width(), img.height()), QSize(widths.at(tx), heights.at(ty)));
            QCOMPARE(QSize(img.width(), img.height()), tiler.tileImageSize(size, tx, ty));
            QVERIFY(img.iccProfile().isEmpty());
            for (int j = 0; j < img.height(); ++j) {
                // The clamp is what repeats the edge. With t = 510 and overlap 1, row 0 of the
                // first tile asks for -1 and gets 0, while row 0 of a second tile asks for 509,
                // the last row of its neighbour.
                const int sy = qBound(0, ty * t - overlap + j, size.height() - 1);
                for (int i = 0; i < img.width(); ++i) {
                    const int sx = qBound(0, tx * t - overlap + i, size.width() - 1);
                    const uchar *p = img.data(unsigned(i), unsigned(j), false);
                    const uchar want[3] = { uchar(sx & 255), uchar(sy & 255), uchar((sx >> 8) | ((sy >> 8) << 4)) };
                    // An exact comparison works because PNG is lossless. Alpha is left out: three
                    // bytes are compared.
                    if (memcmp(p, want, 3) != 0)
                        QFAIL(qPrintable(QStringLiteral("tile %1,%2 pixel %3,%4").arg(tx).arg(ty).arg(i).arg(j)));
                }
            }
        }
    }
}

void TstImageTiling::jpegTilesEncodeTheirPixels_data() { tilePixels_data(); }

// JPEG tiles inside the picture are encoded from the picture's rows, the others from a copy:
// each file has the bytes of its pixels, overlap and edges included, encoded on their own.
void TstImageTiling::jpegTilesEncodeTheirPixels()
{
    QFETCH(QSize, size);
    QFETCH(int, tile);
    QFETCH(int, overlap);
    QFETCH(QList<int>, widths);
    QFETCH(QList<int>, heights);
    QTemporaryDir dir;
    Tiler tiler(dir.path(), { size }, tile, overlap, QStringLiteral("t_%y_%x.jpg"));
    const QSharedPointer<ZvImage> picture = positionImage(size.width(), size.height());
    QVERIFY(tiler.tileFlat(picture, {}, {}, true, 0));

    const auto bytesOf = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const int t = ImageTiling::effectiveTileSize(tile);
    for (int ty = 0; ty < heights.size(); ++ty) {
        for (int tx = 0; tx < widths.size(); ++tx) {
            auto expected =
                QSharedPointer<ZvImage>::create(widths.at(tx), heights.at(ty), ZvImageFormat8, ZvColor(0, 0, 0, -1));
            // Builds the tile pixel by pixel with the same clamp as tilePixels, independently of
            // how the tiler gathers its rows.
            for (int j = 0; j < expected->height(); ++j) {
                const int sy = qBound(0, ty * t - overlap + j, size.height() - 1);
                for (int i = 0; i < expected->width(); ++i) {
                    const int sx = qBound(0, tx * t - overlap + i, size.width() - 1);
                    memcpy(expected->data(unsigned(i), unsigned(j), true),
                           picture->data(unsigned(sx), unsigned(sy), false), 4);
                }
            }
            // Options and the text entry must match what the tiler sets, as the comparison covers
            // the whole file and not just the picture data: a missing "q" entry alone would change
            // the bytes.
            expected->m_options.insert("quality", tiler.quality);
            expected->m_options.insert("nometadata", 1);
            expected->m_textMap.insert(QStringLiteral("q"), QString::number(tiler.quality));
            // Saved over in each round, under a name the tile pattern can't produce. It lies in
            // the same folder, so this test doesn't count files there.
            const QString reference = dir.filePath(QStringLiteral("expected.jpg"));
            QVERIFY(expected->save(reference, {}));
            const QString name = QStringLiteral("t_%1_%2.jpg").arg(ty).arg(tx);
            QVERIFY2(bytesOf(dir.filePath(name)) == bytesOf(reference), qPrintable(name));
        }
    }
}

void TstImageTiling::letters_data()
{
    QTest::addColumn<bool>("flat");
    QTest::addColumn<int>("face");
    QTest::addColumn<QString>("c");
    QTest::addColumn<QString>("s");
    QTest::newRow("flat 7") << true << 7 << "7"
                            << "7";
    QTest::newRow("flat 12") << true << 12 << "12"
                             << "12";
    QTest::newRow("cube 0") << false << 0 << "0"
                            << "f";
    QTest::newRow("cube 5") << false << 5 << "5"
                            << "d";
    // An index past the six cube faces comes out as 7 - 6 = 1 with an l appended, in both the
    // number and the letter form. The flat rows above show that a flat view keeps 7 and 12 as
    // plain numbers.
    QTest::newRow("cube 7") << false << 7 << "1l"
                            << "rl";
}

void TstImageTiling::letters()
{
    QFETCH(bool, flat);
    QFETCH(int, face);
    QFETCH(QString, c);
    QFETCH(QString, s);
    ImageTiling tiler;
    tiler.flat = flat;
    QMap<QChar, QVariant> map;
    tiler.cubeFaceToMap(map, face);
    // The type is checked too, because toString() on a number would give the same text and hide a
    // change of type.
    QCOMPARE(map.value(QLatin1Char('c')).typeId(), int(QMetaType::QString));
    QCOMPARE(map.value(QLatin1Char('c')).toString(), c);
    QCOMPARE(map.value(QLatin1Char('s')).toString(), s);
}

void TstImageTiling::levelFlags()
{
    ImageTiling tiler;
    tiler.levelSizes = { QSize(800, 800), QSize(400, 400), QSize(200, 200), QSize(100, 100) };
    // Counts run from the smallest level, the last in the list, and the other two are added to the
    // embedded one: cached covers 1 + 1 = 2 levels, decoded covers 1 + 2 = 3 of the four.
    tiler.levelNumEmbedded = 1;
    tiler.levelNumLoaded = 1;
    tiler.levelNumDecoded = 2;
    QList<bool> embedded, cached, decoded;
    for (int r = 0; r < 4; ++r) {
        embedded << tiler.isEmbedded(r);
        cached << tiler.isCached(r);
        decoded << tiler.isDecoded(r);
    }
    QCOMPARE(embedded, (QList<bool>{ false, false, false, true }));
    QCOMPARE(cached, (QList<bool>{ false, false, true, true }));
    QCOMPARE(decoded, (QList<bool>{ false, true, true, true }));
}

void TstImageTiling::previewWidth_data()
{
    QTest::addColumn<int>("smallest");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<int>("width");
    // The smallest width is divided by the resolution and brought up to a multiple of 16: 400 / 4
    // = 100 becomes 112 and 100 / 4 = 25 becomes 32. 3 / 4 still gives 16, not 0, and 64 is a
    // multiple already and stays.
    QTest::newRow("400 / 4") << 400 << 4 << 112;
    QTest::newRow("100 / 4") << 100 << 4 << 32;
    QTest::newRow("3 / 4") << 3 << 4 << 16;
    QTest::newRow("64 / 1") << 64 << 1 << 64;
}

void TstImageTiling::previewWidth()
{
    QFETCH(int, smallest);
    QFETCH(int, resolution);
    QFETCH(int, width);
    ImageTiling tiler;
    // The larger level is twice as wide, so taking the width from the wrong end of the list would
    // give another result.
    tiler.levelSizes = { QSize(smallest * 2, 10), QSize(smallest, 5) };
    tiler.previewResolution = resolution;
    QCOMPARE(tiler.getPreviewWidth(), width);
}

void TstImageTiling::fileListOrder()
{
    ZvFileList list;
    ImageTiling tiler;
    tiler.levelSizes = { QSize(1000, 600), QSize(500, 300) };
    tiler.tileSize = 510;
    tiler.flat = true;
    tiler.tilePattern = QStringLiteral("tiles/c%c_l%r_%y_%x.jpg");
    tiler.fileGroupPattern = QStringLiteral("tiles_t%c");
    tiler.fileList = &list;
    tiler.generateCubeFaceFileList(3, 0);
    // The largest level comes first, then rows from the top, then columns. With tiles of 510,
    // 1000x600 needs 2 x 2 tiles and 500x300 needs one.
    const QStringList expected{ "tiles/c3_l0_0_0.jpg", "tiles/c3_l0_0_1.jpg", "tiles/c3_l0_1_0.jpg",
                                "tiles/c3_l0_1_1.jpg", "tiles/c3_l1_0_0.jpg" };
    QCOMPARE(list.list(), expected);
    // The group name is expanded with the same index as the file names, so view 3 ends up in the
    // group tiles_t3.
    QCOMPARE(list.list(QStringLiteral("tiles_t3")), expected);

    // A second list keeps the names gathered above out of the check. With preview on, one more
    // entry follows the tiles: index 6 at the smallest level, in a group of its own.
    ZvFileList withPreview;
    tiler.fileList = &withPreview;
    tiler.preview = 1;
    QVERIFY(tiler.generateFileList(0));
    QCOMPARE(withPreview.list().last(), QStringLiteral("tiles/c6_l1_0_0.jpg"));
    QCOMPARE(withPreview.list(QStringLiteral("tiles_t6")), QStringList{ "tiles/c6_l1_0_0.jpg" });
}

void TstImageTiling::listedProbedAndWrittenNamesAgree_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("embedded");
    QTest::newRow("default pattern") << "tiles/c%c_l%r_%y_%x.jpg" << 3 << 0;
    QTest::newRow("%s") << "s%s/%l/%y_%x.jpg" << 9 << 0;
    QTest::newRow("%C, index 9") << "t%C_%r/%x_%y.jpg" << 9 << 0;
    QTest::newRow("%C, index 12") << "t%C_%r/%X_%Y.jpg" << 12 << 0;
    QTest::newRow("zero-padded %c") << "t%00c/%r/%x_%y.jpg" << 11 << 0;
    // With one embedded level, listing, probing and writing must also agree on which levels have
    // files at all.
    QTest::newRow("embedded level") << "tiles/c%c_l%r_%y_%x.jpg" << 2 << 1;
}

void TstImageTiling::listedProbedAndWrittenNamesAgree()
{
    QFETCH(QString, pattern);
    QFETCH(int, index);
    QFETCH(int, embedded);
    QTemporaryDir dir;
    ZvFileList list;
    Tiler tiler(dir.path(), { QSize(700, 300), QSize(350, 150) }, 256, 1, pattern);
    tiler.fileList = &list;
    tiler.levelNumEmbedded = embedded;
    tiler.generateCubeFaceFileList(index, 0);
    // Set five seconds back so that tiles written in a moment count as newer, even where the file
    // system stores times coarsely.
    const QDateTime reference = QDateTime::currentDateTime().addSecs(-5);
    // Nothing has been written yet, so the probe has to fail here; otherwise its success further
    // down would prove nothing.
    QVERIFY(!tiler.probeCubeFaceImageFiles(reference, index, false));
    QVERIFY(tiler.tileFlat(positionImage(700, 300), {}, {}, true, index));

    QStringList listed = list.list();
    listed.sort();
    // Equality in both directions: a tile written but not listed fails the test just as one listed
    // but not written does.
    QCOMPARE(filesUnder(dir.path()), listed);
    QCOMPARE(list.groups(), QStringList{ QStringLiteral("tiles_t%1").arg(index) });
    QVERIFY(tiler.probeCubeFaceImageFiles(reference, index, false));
    // The probe over the whole flat view looks for index 0. The rows of data use other indexes, so
    // those files don't exist and the answer has to be no.
    QVERIFY(tiler.probeAllImageFiles(reference, false) == (index == 0));
}

// Goes through the data table as an int, which saves registering the enum as a metatype, and is
// cast back in the switch.
enum ProbeCase { Fresh, Missing, TooOld, EqualTime, QualityChanged, NoTexts, WrongSize, Unreadable };

void TstImageTiling::probe_data()
{
    QTest::addColumn<int>("what");
    QTest::addColumn<bool>("upToDate");
    QTest::addColumn<QString>("message");
    QTest::newRow("fresh") << int(Fresh) << true << QString();
    QTest::newRow("missing") << int(Missing) << false << "Tile missing: ";
    QTest::newRow("too old") << int(TooOld) << false << "Tiles too old";
    // A tile exactly as old as the reference is still current; one second older is too old.
    QTest::newRow("equal time") << int(EqualTime) << true << QString();
    QTest::newRow("quality changed") << int(QualityChanged) << false << "Quality changed";
    QTest::newRow("no text entries") << int(NoTexts) << true << QString();
    QTest::newRow("wrong size") << int(WrongSize) << false << "Size doesn't match ";
    QTest::newRow("unreadable") << int(Unreadable) << false << "Size doesn't match ";
}

void TstImageTiling::probe()
{
    QFETCH(int, what);
    QFETCH(bool, upToDate);
    QFETCH(QString, message);
    QTemporaryDir dir;
    Tiler tiler(dir.path(), { QSize(600, 400), QSize(300, 200) }, 256, 1, QStringLiteral("c%c_l%r_%y_%x.jpg"));
    QVERIFY(tiler.tileFlat(positionImage(600, 400), {}, {}, true, 1));
    // 600x400 in tiles of 256 makes 3 columns and 2 rows, so the first and last tiles of level 0
    // are 0_0 and 1_2, row before column.
    const QString first = dir.filePath(QStringLiteral("c1_l0_0_0.jpg"));
    const QString last = dir.filePath(QStringLiteral("c1_l0_1_2.jpg"));
    QDateTime reference = QFileInfo(last).lastModified().addSecs(-10);

    switch (ProbeCase(what)) {
    case Fresh: break;
    case Missing: QFile::remove(last); break;
    case TooOld:
    case EqualTime: {
        QFile f(last);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const QDateTime stamp = QDateTime::currentDateTime().addSecs(-100);
        QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
        f.close();
        // The time is read back instead of reusing stamp, since the file system may store it
        // rounded; the equal case needs the stored value exactly. One second more makes the tile
        // too old.
        const QDateTime written = QFileInfo(last).lastModified();
        reference = what == TooOld ? written.addSecs(1) : written;
        break;
    }
    // The tiles on disk carry "90" in their text entry, so asking for 80 makes them outdated
    // although nothing in the files has changed.
    case QualityChanged: tiler.quality = 80; break;
    case NoTexts: {
        ZvImage plain;
        QVERIFY(plain.load(first, {}));
        // With its texts gone the first tile no longer says which quality it has, and the probe
        // then accepts it although 80 is asked for. The other tiles still say 90, so the result
        // also shows that the quality is taken from the first tile.
        plain.m_textMap.clear();
        QVERIFY(plain.save(first, {}));
        tiler.quality = 80;
        break;
    }
    case WrongSize: {
        // The last tile should be 600 - 512 + 2 = 90 wide and 400 - 256 + 2 = 146 high, so 100x100
        // fits neither side.
        auto small = positionImage(100, 100);
        QVERIFY(small->save(last, {}));
        break;
    }
    case Unreadable: {
        QFile f(last);
        // Opening for writing empties the tile first. The file object ends with this block, which
        // flushes the text to disk before the probe reads it.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        break;
    }
    }
    // A registered message that doesn't arrive fails the test, so this checks the reason and not
    // just the answer. The pattern is tied to the start alone, because some messages go on with
    // details.
    if (!message.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(message)));
    QCOMPARE(tiler.probeCubeFaceImageFiles(reference, 1, false), upToDate);

    // Without levels there is nothing that could be up to date, so both probes must say no instead
    // of passing for want of a file to check.
    ImageTiling empty;
    QVERIFY(!empty.probeCubeFaceImageFiles(reference, 1, false));
    QVERIFY(!empty.probeAllImageFiles(reference, false));
}

// The probe looks at the first and last tile of the largest level and the last
// tile of the smallest; damage elsewhere goes unnoticed by design.
void TstImageTiling::probeLooksAtThreeTilesOnly()
{
    QTemporaryDir dir;
    Tiler tiler(dir.path(), { QSize(600, 400), QSize(300, 200), QSize(150, 100) }, 100, 1,
                QStringLiteral("l%r_%y_%x.jpg"));
    QVERIFY(tiler.tileFlat(positionImage(600, 400), {}, {}, true, 0));
    // 600x400 in tiles of 100 has 6 columns and 4 rows, so its last tile is 3_5; 150x100 has 2
    // columns and 1 row, so its last is 0_1. The middle level isn't probed at all.
    const QStringList probed{ "l0_0_0.jpg", "l0_3_5.jpg", "l2_0_1.jpg" };
    for (const QString &file : filesUnder(dir.path())) {
        if (probed.contains(QFileInfo(file).fileName()))
            continue;
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("broken");
    }
    const QDateTime reference = QDateTime::currentDateTime().addSecs(-60);
    QVERIFY(tiler.probeCubeFaceImageFiles(reference, 0, false));
    // The counter-check: with one of the three gone the answer must turn, which shows that the
    // success above came from looking at them.
    QFile::remove(dir.filePath(QStringLiteral("l2_0_1.jpg")));
    QVERIFY(!tiler.probeCubeFaceImageFiles(reference, 0, true));
}

void TstImageTiling::colourConversion_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("setting");
    QTest::addColumn<bool>("converted");
    QTest::newRow("Adobe RGB") << "adobe" << true << true;
    QTest::newRow("Adobe RGB, setting off") << "adobe" << false << false;
    QTest::newRow("sRGB profile") << "srgb" << true << false;
    QTest::newRow("no profile") << "" << true << false;
}

// Wide-gamut tiles become sRGB and say so; everything else is left alone.
// Every tile carries its quality and no EXIF block.
void TstImageTiling::colourConversion()
{
    QFETCH(QString, profile);
    QFETCH(bool, setting);
    QFETCH(bool, converted);
    // ImageTiling takes the setting when it is constructed, so it is stored before the tiler is
    // made. It is removed right after, before a failing check can leave the function and pass it
    // on to the next test.
    QSettings().setValue(QStringLiteral("output/convertsrgb"), setting);
    QTemporaryDir dir;
    Tiler tiler(dir.path(), { QSize(300, 200), QSize(150, 100) }, 256, 1, QStringLiteral("t%r_%y_%x.jpg"));
    QSettings().remove(QStringLiteral("output/convertsrgb"));
    QCOMPARE(tiler.convertSrgb, setting);

    const uchar colour[4] = { 60, 180, 90, 255 };
    auto image = flatImage(300, 200, ZvImageFormat8, colour);
    if (profile == QLatin1String("adobe"))
        image->setIccProfile(resource(QStringLiteral(":/resources/AdobeRGB1998.icc")));
    if (profile == QLatin1String("srgb")) {
        // Little CMS's own sRGB, as converted tiles carry it.
        auto adobe = QSharedPointer<ZvImage>::create();
        adobe->setIccProfile(resource(QStringLiteral(":/resources/AdobeRGB1998.icc")));
        ImageTiling helper;
        // Asking a second tiler for its target gives the very profile that converted tiles
        // receive, so the picture is already in the target space and must be left as it is.
        QVERIFY(helper.setTargetProfile(adobe, QByteArray()));
        image->setIccProfile(helper.targetProfile);
        QVERIFY(image->iccProfileDescription().startsWith(QLatin1String("sRGB")));
    }
    QVERIFY(tiler.tileFlat(image, {}, {}, true, 0));

    // The resampled level keeps the source's profile and is converted too.
    const QStringList tiles{ dir.filePath(QStringLiteral("t0_0_0.jpg")), dir.filePath(QStringLiteral("t1_0_0.jpg")) };
    for (const QString &tile : tiles) {
        ZvImage back;
        QVERIFY(back.load(tile, {}));
        QCOMPARE(back.m_textMap.value(QStringLiteral("q")), QStringLiteral("90"));
        // The centre pixel is well away from the repeated edges, and in a flat picture it stands
        // for the whole tile.
        const uchar *p = back.data(unsigned(back.width() / 2), unsigned(back.height() / 2), false);
        const int distance = qAbs(p[0] - colour[0]) + qAbs(p[1] - colour[1]) + qAbs(p[2] - colour[2]);
        // The distance is the sum over three channels. Up to 7 is put down to JPEG loss, more than
        // 20 must come from a conversion; the gap between keeps the two apart.
        if (converted)
            QVERIFY2(distance > 20, qPrintable(QString::number(distance)));
        else
            QVERIFY2(distance < 8, qPrintable(QString::number(distance)));
    }

    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty(),
             "exiftool is missing: scripts/install-deps installs it");
    const QJsonArray all =
        QJsonDocument::fromJson(
            exiftool(QStringList{ "-j", "-G", "-ICC_Profile:ProfileDescription", "-EXIF:all" } + tiles))
            .array();
    // One object for each file. A run of exiftool that failed parses to an empty array and stops
    // here, before the loop below could pass without checking a tile.
    QCOMPARE(all.size(), 2);
    for (const QJsonValue &entry : all) {
        const QJsonObject tags = entry.toObject();
        const QString description = tags.value(QStringLiteral("ICC_Profile:ProfileDescription")).toString();
        if (converted)
            QVERIFY2(description.startsWith(QLatin1String("sRGB")), qPrintable(description));
        else
            QVERIFY2(description.isEmpty(), qPrintable(description));
        // The -G option puts the group in front of each tag name, so an EXIF block would show up
        // as keys starting with EXIF:.
        for (const QString &key : tags.keys())
            QVERIFY2(!key.startsWith(QLatin1String("EXIF:")), qPrintable(key));
    }
}

// 16-bit and float levels go through the transform in their own formats: the
// result matches the 8-bit conversion of the same colour (whose red is out of
// the sRGB gamut).
void TstImageTiling::deepImagesConvertInTheirOwnFormat()
{
    const QByteArray adobe = resource(QStringLiteral(":/resources/AdobeRGB1998.icc"));
    const uchar colour[4] = { 60, 180, 90, 255 };
    // Index 0 holds the 8-bit result, which the other two are measured against after the loop.
    QList<float> results[3];
    const ZvImageFormat formats[3] = { ZvImageFormat8, ZvImageFormat16, ZvImageFormatFloat };
    for (int i = 0; i < 3; ++i) {
        auto image = flatImage(4, 4, formats[i], colour);
        image->setIccProfile(adobe);
        ImageTiling tiler;
        QVERIFY(tiler.setTargetProfile(image, QByteArray()));
        QTemporaryDir dir;
        tiler.levelSizes = { QSize(4, 4) };
        // The pattern can do without placeholders since a single 4x4 level gives a single tile.
        // TIFF is used because it can hold the deeper formats.
        tiler.tilePattern = dir.filePath(QStringLiteral("t.tif"));
        QVERIFY(tiler.tileFlat(image, {}, {}, true, 0));
        ZvImage back;
        QVERIFY(back.load(tiler.tilePattern, {}));
        // The format isn't demanded for the float picture; the values are therefore read below by
        // the format the file comes back in.
        if (formats[i] != ZvImageFormatFloat)
            QCOMPARE(back.format(), formats[i]);
        QVERIFY(back.iccProfileDescription().startsWith(QLatin1String("sRGB")));
        const uchar *p = back.data(1, 1, false);
        for (int c = 0; c < 3; ++c) {
            if (back.format() == ZvImageFormat8)
                results[i] << p[c] / 255.0f;
            else if (back.format() == ZvImageFormat16)
                results[i] << reinterpret_cast<const quint16 *>(p)[c] / 65535.0f;
            else // unbounded: out-of-gamut values are not clipped
                results[i] << qBound(0.0f, reinterpret_cast<const float *>(p)[c], 1.0f);
        }
    }
    for (int c = 0; c < 3; ++c) {
        // 0.01 is about 2.5 steps of an 8-bit channel, enough room for rounding in the 8-bit
        // result but not for a transform run in the wrong format.
        QVERIFY2(qAbs(results[1][c] - results[0][c]) < 0.01f, qPrintable(QString::number(results[1][c])));
        QVERIFY2(qAbs(results[2][c] - results[0][c]) < 0.01f, qPrintable(QString::number(results[2][c])));
    }
}

// A tile that cannot be saved fails the whole run and is named in the progress.
void TstImageTiling::failedTileIsReported()
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Tiler tiler(dir.path(), { QSize(600, 300) }, 256, 1, QStringLiteral("t_%x_%y.png"));
    tiler.tilePattern = dir.path() + QStringLiteral("/%x/t_%y.png");
    // A plain file named 1 stands where the pattern needs a folder for column 1, so that folder
    // can't be made. 600x300 has 3 columns and 2 rows: the two tiles of column 1 fail, the other
    // four are still written.
    QFile::rename(blocker.fileName(), dir.filePath(QStringLiteral("1")));
    auto progress = QSharedPointer<CancelProgress>::create();
    QVERIFY(!tiler.tileFlat(positionImage(600, 300), {}, progress, true, 0));
    QCOMPARE(progress->errors.size(), 2);
    QVERIFY(progress->errors.first().contains(dir.path() + QStringLiteral("/1/t_")));
    QCOMPARE(filesUnder(dir.path()).size(), 5); // four tiles and the blocking file
}

void TstImageTiling::deferredSync_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::newRow("jpeg") << QStringLiteral("l%r/t_%y_%x.jpg");
    QTest::newRow("png") << QStringLiteral("l%r/t_%y_%x.png");
}

// Tiles written without a sync each are the bytes of synced ones, replace older tiles in place
// (keeping their permissions) and leave no temporary behind.
void TstImageTiling::deferredSync()
{
    QFETCH(QString, pattern);
    const QList<QSize> levels{ QSize(700, 300), QSize(350, 150) };
    QTemporaryDir synced;
    Tiler plain(synced.path(), levels, 256, 1, pattern);
    QVERIFY(plain.tileFlat(positionImage(700, 300), {}, {}, true, 0));

    QTemporaryDir deferred;
    Tiler older(deferred.path(), levels, 256, 1, pattern);
    // The older tiles get another quality so that their bytes differ. If the second run failed to
    // replace one, the comparison at the end would show it.
    older.quality = 40;
    QVERIFY(older.tileFlat(positionImage(700, 300), {}, {}, true, 0));
    const QString first = deferred.filePath(QString(pattern).replace("%r", "0").replace("%y", "0").replace("%x", "0"));
    // Narrowed to the owner before the second run, so that a replacement created with default
    // permissions can be told from one that took over those of the old tile.
    QVERIFY(QFile::setPermissions(first, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    Tiler tiler(deferred.path(), levels, 256, 1, pattern);
    tiler.deferSync = true;
    QVERIFY(tiler.tileFlat(positionImage(700, 300), {}, {}, true, 0));
    // 700x300 gives 3 x 2 tiles and 350x150 gives 2 x 1. The tiler only collects these names; the
    // sync is the caller's to make, in one call.
    QCOMPARE(tiler.writtenTiles().size(), 6 + 2);
    QVERIFY(ImageTiling::syncTiles(tiler.writtenTiles()));

    QVERIFY(!(QFileInfo(first).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)));
    QStringList names = filesUnder(synced.path());
    QCOMPARE(names.size(), 6 + 2);
    // The names are carried over to the other folder, so comparing the lists also catches a
    // temporary file left behind.
    names.replaceInStrings(synced.path(), deferred.path());
    QCOMPARE(filesUnder(deferred.path()), names);
    for (const QString &name : names) {
        QFile a(QString(name).replace(deferred.path(), synced.path()));
        QFile b(name);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QVERIFY2(a.readAll() == b.readAll(), qPrintable(name));
    }
}

void TstImageTiling::cancel_data()
{
    QTest::addColumn<QString>("tileCancelLabel");
    QTest::addColumn<int>("levelCancelStep");
    QTest::addColumn<QStringList>("written");
    // The label is set before a level's tiles are saved: cancelling at level 0 leaves nothing,
    // cancelling at level 1 leaves the two tiles of level 0. The level progress steps at the same
    // point, so its first step leaves nothing either.
    QTest::newRow("tile progress, first level") << "Saving Level 0" << -1 << QStringList();
    QTest::newRow("tile progress, second level") << "Saving Level 1" << -1 << QStringList{ "l0_0_0.png", "l0_0_1.png" };
    QTest::newRow("level progress, first step") << "" << 1 << QStringList();
    QTest::newRow("level progress, second step") << "" << 2 << QStringList{ "l0_0_0.png", "l0_0_1.png" };
}

void TstImageTiling::cancel()
{
    QFETCH(QString, tileCancelLabel);
    QFETCH(int, levelCancelStep);
    QFETCH(QStringList, written);
    QTemporaryDir dir;
    Tiler tiler(dir.path(), { QSize(400, 200), QSize(200, 100), QSize(100, 50) }, 256, 1,
                QStringLiteral("l%r_%y_%x.png"));
    auto levels = QSharedPointer<CancelProgress>::create();
    levels->cancelAfterSteps = levelCancelStep;
    auto tiles = QSharedPointer<CancelProgress>::create();
    tiles->cancelOnLabel = tileCancelLabel;
    // A cancelled run returns false, like a failed one, and keeps the levels already finished on
    // disk.
    QVERIFY(!tiler.tileFlat(positionImage(400, 200), levels, tiles, true, 0));
    QStringList names;
    for (const QString &file : filesUnder(dir.path()))
        names << QFileInfo(file).fileName();
    QCOMPARE(names, written);
}

void TstImageTiling::waitingRunsNoEvents()
{
    QTemporaryDir dir;
    Tiler tiler(dir.path(), { QSize(2000, 1000) }, 100, 1, QStringLiteral("t_%y_%x.jpg"));
    bool fired = false;
    auto tiles = QSharedPointer<CancelProgress>::create();
    tiles->timerFired = &fired;
    // A timer of 0 ms fires as soon as an event loop runs. If the tiler ran one while waiting, the
    // flag would be set before stop() is called.
    QTimer::singleShot(0, [&fired] { fired = true; });
    // The tiler waits for its pool plainly: the caller's events wait for the caller.
    QVERIFY(tiler.tileFlat(positionImage(2000, 1000), {}, tiles, true, 0));
    QVERIFY(!tiles->timerFiredBeforeStop);
    // 20 columns by 10 rows, one step for each tile.
    QCOMPARE(tiles->value(), 200);
    // Runs the event loop at last. The timer firing now shows that it was pending all along, so
    // the check above wasn't met by a timer that didn't work.
    QTRY_VERIFY(fired);
}

void TstImageTiling::bandsGiveTheWholePictureTiles_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("tile");
    QTest::addColumn<int>("overlap");
    QTest::addColumn<bool>("adobe");
    QTest::newRow("multiple of the tile, overlap 1") << QSize(256, 192) << 64 << 1 << false;
    QTest::newRow("multiple of the tile, overlap 0") << QSize(256, 192) << 64 << 0 << false;
    QTest::newRow("not a multiple, overlap 1") << QSize(301, 187) << 64 << 1 << false;
    QTest::newRow("not a multiple, overlap 0") << QSize(301, 187) << 64 << 0 << false;
    // The last row of tiles then has one row, already in the band of the row above.
    QTest::newRow("one row past a multiple") << QSize(257, 129) << 64 << 1 << false;
    // Many rows of tiles in few columns: the cut passes from one band to the next far more often
    // than in the other cases.
    QTest::newRow("tall and narrow") << QSize(70, 400) << 32 << 1 << false;
    QTest::newRow("smaller than a tile") << QSize(50, 40) << 64 << 1 << false;
    QTest::newRow("one pixel") << QSize(1, 1) << 64 << 1 << false;
    QTest::newRow("photograph-like") << QSize(1500, 1000) << 254 << 1 << false;
    // Every level's tiles converted to sRGB.
    QTest::newRow("Adobe RGB picture") << QSize(301, 187) << 64 << 1 << true;
}

// Every tile of every level, byte for byte, as the whole picture gives them: on the pool, and
// inline, where the tiles are encoded as the rows come.
void TstImageTiling::bandsGiveTheWholePictureTiles()
{
    QFETCH(QSize, size);
    QFETCH(int, tile);
    QFETCH(int, overlap);
    QFETCH(bool, adobe);
    const QSharedPointer<ZvImage> picture = noiseImage(size.width(), size.height());
    if (adobe)
        picture->setIccProfile(resource(QStringLiteral(":/resources/AdobeRGB1998.icc")));
    const QList<QSize> levels = halvingLevels(size, tile);
    QTemporaryDir whole;
    Tiler wholeTiler(whole.path(), levels, tile, overlap, QStringLiteral("%r/%y_%x.jpg"));
    QVERIFY(wholeTiler.tileFlat(picture, {}, {}, true, 0));
    const QMap<QString, QByteArray> expected = fileBytes(whole.path());
    // Each round takes a fresh folder, tiler and source, since a source delivers its rows once.
    for (const bool inlineTasks : { false, true }) {
        QTemporaryDir banded;
        Tiler bandTiler(banded.path(), levels, tile, overlap, QStringLiteral("%r/%y_%x.jpg"));
        Bands bands(picture);
        QVERIFY(bandTiler.canTileBands(size));
        auto tiles = QSharedPointer<CancelProgress>::create();
        if (inlineTasks) {
            // In force until the end of this block, so it has to be alive around the call and is
            // gone before the files are compared.
            ZvImageInlineTasks here;
            QVERIFY(bandTiler.tileBands(bands, {}, tiles, 0));
        } else {
            QVERIFY(bandTiler.tileBands(bands, {}, tiles, 0));
        }
        const QMap<QString, QByteArray> got = fileBytes(banded.path());
        // Compared first, so that a surplus tile fails too; the loop below walks the expected
        // names and wouldn't notice one.
        QCOMPARE(got.keys(), expected.keys());
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            QVERIFY2(got.value(it.key()) == it.value(), qPrintable(it.key()));
            // Converted tiles carry the built-in sRGB profile, whose bytes do not change with the time.
            if (adobe)
                QVERIFY2(it.value().contains(ZvImage::srgbProfile()), qPrintable(it.key()));
        }
        // The progress counts the tiles of all levels together, not those of the largest alone.
        QCOMPARE(tiles->value(), int(expected.size()));
    }
}

// A picture cut from bands never has its whole pixels in memory: what is held at once is a
// band of one row of tiles for each level.
void TstImageTiling::bandsHoldNoWholePicture()
{
    const QSize size(4000, 3000);
    // 4000 * 3000 * 4 = 48 million bytes, so the limit below is 16 million. A band of 256 + 2 rows
    // at each of the widths 4000, 2000, 1000, 500 and 250 comes to about 8 million.
    const size_t pictureBytes = size_t(size.width()) * size_t(size.height()) * 4u;
    QTemporaryDir dir;
    Tiler tiler(dir.path(), halvingLevels(size, 256), 256, 1, QStringLiteral("%r/%y_%x.jpg"));
    Bands bands(size);
    // Blocks that are already alive are subtracted from the peak, and the peak is reset right
    // before the run, so memory used by earlier tests doesn't count.
    const size_t before = ZvImageBlocks::liveBytes();
    ZvImageBlocks::resetPeak();
    QVERIFY(tiler.tileBands(bands, {}, {}, 0));
    const size_t held = ZvImageBlocks::peakBytes() - before;
    QVERIFY2(held < pictureBytes / 3, qPrintable(QStringLiteral("%1 of %2 bytes").arg(held).arg(pictureBytes)));
    // Back to the starting value: the bands of all levels have been given back, while tiler and
    // source are still alive.
    QCOMPARE(ZvImageBlocks::liveBytes(), before);
    QCOMPARE(filesUnder(dir.path()).size(), 16 * 12 + 8 * 6 + 4 * 3 + 2 * 2 + 1);
}

void TstImageTiling::bandsOnlyWhereEachLevelIsNarrower()
{
    QTemporaryDir dir;
    Tiler tiler(dir.path(), { QSize(300, 200), QSize(150, 100) }, 64, 1, QStringLiteral("%r/%y_%x.jpg"));
    QVERIFY(tiler.canTileBands(QSize(300, 200)));
    // The largest level is not the picture: the whole picture's path scales it first.
    QVERIFY(!tiler.canTileBands(QSize(600, 400)));
    // The second level is lower but just as wide as the first, and that is enough to rule bands
    // out.
    tiler.levelSizes = { QSize(300, 200), QSize(300, 100) };
    QVERIFY(!tiler.canTileBands(QSize(300, 200)));
    tiler.levelSizes.clear();
    QVERIFY(!tiler.canTileBands(QSize(300, 200)));
}

// A source that fails midway (a damaged file) fails the view and says why.
void TstImageTiling::failedBandFailsTheView()
{
    class Failing : public Bands
    {
    public:
        using Bands::Bands;
        ZvResult<> read(const QSharedPointer<ZvImage> &band, int at, int n) override
        {
            // The third read fails before delivering rows, when two bands have already gone
            // through, so the cut is under way with tiles possibly written.
            if (++m_reads == 3)
                return ZvError(QStringLiteral("Premature end of JPEG file"));
            return Bands::read(band, at, n);
        }
        int m_reads = 0;
    };
    for (const bool inlineTasks : { false, true }) {
        QTemporaryDir dir;
        Tiler tiler(dir.path(), halvingLevels(QSize(300, 300), 64), 64, 1, QStringLiteral("%r/%y_%x.jpg"));
        Failing bands(QSize(300, 300));
        auto tiles = QSharedPointer<CancelProgress>::create();
        // An optional lets the inline mode start on a condition and still last to the end of the
        // round; an object made inside the if would be gone before tileBands runs.
        std::optional<ZvImageInlineTasks> here;
        if (inlineTasks)
            here.emplace();
        QVERIFY(!tiler.tileBands(bands, {}, tiles, 0));
        // One entry, not one for each tile that the lost rows would have filled, and the progress
        // gets the same text once.
        QCOMPARE(tiler.failures(), QStringList{ "Premature end of JPEG file" });
        QCOMPARE(tiles->errors, QStringList{ "Premature end of JPEG file" });
    }
}

// Tiles encoded as the rows come: one that cannot be written fails alone and is reported, the
// others are listed for the one sync at the end.
void TstImageTiling::streamedTileFailsAloneAndSyncsLater()
{
    QTemporaryDir dir;
    // Takes the name that the pattern needs as the folder of column 1, so both tiles of that
    // column fail.
    QFile blocker(dir.filePath(QStringLiteral("1")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Tiler tiler(dir.path(), { QSize(600, 300) }, 256, 1, QStringLiteral("%x/t_%y.jpg"));
    tiler.deferSync = true;
    Bands bands(QSize(600, 300));
    auto tiles = QSharedPointer<CancelProgress>::create();
    {
        ZvImageInlineTasks here;
        QVERIFY(!tiler.tileBands(bands, {}, tiles, 0));
    }
    QCOMPARE(tiles->errors.size(), 2);
    for (const QString &error : qAsConst(tiles->errors))
        QVERIFY2(error.contains(dir.path() + QStringLiteral("/1/t_")), qPrintable(error));
    // Failed tiles count as steps as well: 3 x 2 = 6, of which 2 are reported and 4 are listed as
    // written.
    QCOMPARE(tiles->value(), 6);
    QCOMPARE(tiler.writtenTiles().size(), 4);
    QVERIFY(ImageTiling::syncTiles(tiler.writtenTiles()));
    QCOMPARE(filesUnder(dir.path()).size(), 5); // four tiles and the blocking file
}

void TstImageTiling::streamedCutStopsAtCancel()
{
    QTemporaryDir dir;
    const QSize size(400, 300);
    Tiler tiler(dir.path(), halvingLevels(size, 64), 64, 1, QStringLiteral("%r/%y_%x.jpg"));
    // Levels 400x300, 200x150, 100x75 and 50x38 in tiles of 64 make 35 + 12 + 4 + 1 = 52 tiles.
    int all = 0;
    for (const QSize &level : qAsConst(tiler.levelSizes))
        all += tiler.columns(level) * tiler.rows(level);
    // Cancelled once the first level is done: the cut ends there.
    Bands bands(size);
    auto levels = QSharedPointer<CancelProgress>::create();
    levels->cancelAfterSteps = 1;
    // Lives to the end of the function, so the second run below is inline as well.
    ZvImageInlineTasks here;
    QVERIFY(!tiler.tileBands(bands, levels, {}, 0));
    const int written = int(filesUnder(dir.path()).size());
    // A range and not a number, because rows of the smaller levels are cut while the first is
    // still coming in, and some of their tiles may be written when the cancel takes effect.
    QVERIFY2(written > 0 && written < all, qPrintable(QStringLiteral("%1 of %2").arg(written).arg(all)));
    QCOMPARE(levels->value(), 1);
    // Cancelled from the start: nothing is written.
    QTemporaryDir none;
    Tiler early(none.path(), halvingLevels(size, 64), 64, 1, QStringLiteral("%r/%y_%x.jpg"));
    Bands again(size);
    auto tiles = QSharedPointer<CancelProgress>::create();
    // The label is set before the first tile is saved, so a cancel there must leave the folder
    // empty.
    tiles->cancelOnLabel = QStringLiteral("Saving Level 0");
    QVERIFY(!early.tileBands(again, {}, tiles, 0));
    QVERIFY(filesUnder(none.path()).isEmpty());
}

// Makes a main() with a QCoreApplication, so the tests run without a display but still have the
// event loop that the timer test needs.
QTEST_GUILESS_MAIN(TstImageTiling)
#include "tst_imagetiling.moc"
