// TIFF reading and writing: our strip decoder and lazy tiles against libtiff's
// own decoding of files made with libtiff's tools, the pyramid writer, tags,
// and hostile files.
#include <QtTest>

#include "support/testsettings.h"

#include <QBuffer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <tiffio.h>

#include "formats/tiff/zvimagereaderwritertiff.h"
#include "formats/zvimagemeta.h"
#include "metadata/zvimagemetadata.h"
#include "progress/zvprogress.h"
#include "tiled/zvimagetile.h"
#include "tiled/zvtiledimage.h"

namespace {

// Pixels with enough structure for the predictors and enough noise for the codecs.
quint32 patternValue(int x, int y, int c)
{
    // The linear part grows by small steps from pixel to pixel, which suits differencing
    // predictors. The noise term is shifted before the XOR, so it lies between 0 and 31 and
    // disturbs only the low five bits.
    quint32 v = quint32(x * 7 + y * 13 + c * 101);
    v ^= quint32((x * 2654435761u) ^ (y * 40503u) ^ (c * 977u)) >> 27;
    return v;
}

// Uncompressed, contiguous source file written straight with libtiff.
void writeSource(const QString &path, int w, int h, int spp, int bps, int photometric = PHOTOMETRIC_RGB,
                 bool big = false)
{
    // The letter after "w" sets the byte order of the file: "b" is big-endian, "l" little-endian.
    // It has nothing to do with BigTIFF.
    TIFF *t = TIFFOpen(path.toLocal8Bit().constData(), big ? "wb" : "wl");
    // QVERIFY returns from the function it stands in, so this helper has to return void, and a
    // failure leaves only the helper: the calling test is marked failed but runs on.
    QVERIFY(t);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, spp);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bps);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // The image heights are no multiples of 64, so the last strip is a short one: 700 rows make
    // ten full strips and one of 60 rows.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 64);
    // The blanks are deliberate: metadataAndLoadMeta expects plain "Ada", so the reader has to
    // trim the value.
    TIFFSetField(t, TIFFTAG_ARTIST, "  Ada  ");
    TIFFSetField(t, TIFFTAG_DOCUMENTNAME, "Title");
    if (spp == 4) {
        // Unassociated alpha means the colours are not premultiplied. Loaded pixels can therefore
        // be compared byte for byte with the raw samples, without the rounding that alphaRoundTrip
        // has to allow for.
        const quint16 extra[1] = { EXTRASAMPLE_UNASSALPHA };
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    const int bytes = bps / 8;
    QByteArray row(w * spp * bytes, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < spp; ++c) {
                const quint32 v = patternValue(x, y, c);
                const int i = (x * spp + c) * bytes;
                // Eight-bit samples keep only the low byte of v. For 16 bits, v * 257 repeats a
                // small v in both bytes, which would hide swapped byte order; adding x makes them
                // differ, as v = 1 and x = 2 give 0x0103. greyThroughRgbaReader repeats this
                // formula, so the two must change together.
                if (bytes == 1)
                    row[i] = char(v);
                else
                    reinterpret_cast<quint16 *>(row.data())[i / 2] = quint16(v * 257 + x);
            }
        }
        QVERIFY(TIFFWriteScanline(t, row.data(), quint32(y), 0) == 1);
    }
    // Closing flushes the last strip and writes the directory; until then the file cannot be read
    // back.
    TIFFClose(t);
}

// Runs a command-line tool to its end and gives true only for a normal exit with code 0. A program
// that cannot start and one that needs more than 20 seconds both give false, with the output
// string left as it was.
bool runTool(const QString &program, const QStringList &args, QString *output = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(20000))
        return false;
    // The output is handed over before the exit code is judged, so a caller can show what a
    // failing tool said. Standard error follows standard output, not interleaved with it.
    if (output)
        *output = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The whole image as libtiff decodes it, widened to four channels (alpha full when absent).
QByteArray libtiffPixels(const QString &path, int *width = nullptr, int *height = nullptr)
{
    // A file that libtiff cannot open gives an empty array. Callers that compare against the
    // result should check for that first, as stripsMatchLibtiff does.
    TIFF *t = TIFFOpen(path.toLocal8Bit().constData(), "r");
    if (!t)
        return QByteArray();
    quint32 w = 0, h = 0;
    quint16 spp = 1, bps = 8;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    // The defaulted getter fills in the value the standard prescribes when the tag is absent; the
    // plain getter would leave the variable alone.
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bps);
    const int bytes = bps / 8;
    // Widening the first factor makes the whole product qsizetype, so it is not computed in 32
    // bits.
    QByteArray file(qsizetype(w) * h * spp * bytes, 0);
    if (TIFFIsTiled(t)) {
        quint32 tw = 0, tl = 0;
        TIFFGetField(t, TIFFTAG_TILEWIDTH, &tw);
        TIFFGetField(t, TIFFTAG_TILELENGTH, &tl);
        QByteArray tile(TIFFTileSize(t), 0);
        // Tiles at the right and bottom edges are stored full size with padding, so only the part
        // inside the image is copied. With 1100 columns and 256-pixel tiles, the last tile starts
        // at 1024 and supplies 76 columns. Source rows are still tw pixels apart, target rows w
        // pixels.
        for (quint32 y = 0; y < h; y += tl)
            for (quint32 x = 0; x < w; x += tw) {
                TIFFReadTile(t, tile.data(), x, y, 0, 0);
                for (quint32 r = 0; r < tl && y + r < h; ++r)
                    memcpy(file.data() + (qsizetype(y + r) * w + x) * spp * bytes,
                           tile.constData() + qsizetype(r) * tw * spp * bytes, qMin(tw, w - x) * spp * bytes);
            }
    } else {
        // Rows are read in ascending order because libtiff cannot jump freely inside a compressed
        // strip.
        for (quint32 y = 0; y < h; ++y)
            TIFFReadScanline(t, file.data() + qsizetype(y) * w * spp * bytes, y, 0);
    }
    TIFFClose(t);
    // Filling with 0xFF first makes the missing alpha opaque at either depth: 255 for 8 bits,
    // 65535 for 16. The loop then overwrites just the channels the file has, at most four.
    QByteArray out(qsizetype(w) * h * 4 * bytes, char(0xFF));
    for (qsizetype p = 0; p < qsizetype(w) * h; ++p)
        memcpy(out.data() + p * 4 * bytes, file.constData() + p * spp * bytes, size_t(qMin<int>(spp, 4) * bytes));
    if (width)
        *width = int(w);
    if (height)
        *height = int(h);
    return out;
}

// Collects the image into one tightly packed buffer with the layout of libtiffPixels. The pixel
// size comes from the image, so an image loaded at the wrong depth gives a buffer of another
// length and the comparison fails.
QByteArray imagePixels(ZvImage *image)
{
    const int pixelBytes = image->pixelBytes();
    QByteArray out(qsizetype(image->width()) * image->height() * pixelBytes, 0);
    for (int y = 0; y < image->height(); ++y) {
        // Rows are locked in bands of 512 and each lock is paired with an unlock at the end of its
        // band or at the last row. For 700 rows that is lock 0, unlock 511, lock 512, unlock 699.
        // Pointers from data() are used only between the two.
        if (y % 512 == 0)
            image->lockRow(y);
        // A pointer from data() is used for at most 512 pixels, starting at a multiple of 512, so
        // a copy never runs on into the next block. The last argument is false for reading;
        // alphaRoundTrip passes true where it writes.
        for (int x = 0; x < image->width(); x += 512) {
            const int n = qMin(512, image->width() - x);
            memcpy(out.data() + (qsizetype(y) * image->width() + x) * pixelBytes, image->data(x, y, false),
                   size_t(n) * pixelBytes);
        }
        if (y % 512 == 511 || y == image->height() - 1)
            image->unlockRow(y);
    }
    return out;
}

// A classic little-endian TIFF with one strip, for hostile cases.
QByteArray craftTiff(quint32 w, quint32 h, quint16 spp, quint16 compression, quint32 stripOffset, quint32 stripBytes,
                     quint32 rowsPerStrip, const QByteArray &payload)
{
    // One directory entry of 12 bytes. The fields are appended in the byte order of the host,
    // while the header announces little-endian, so the host has to be little-endian as well.
    struct Entry
    {
        quint16 tag, type;
        quint32 count, value;
    };
    // TIFF wants the entries in ascending tag order. Type 3 is a two-byte value and type 4 a
    // four-byte one. The arguments go in unchecked, so a caller can make them contradict the
    // payload.
    QList<Entry> e = { { 256, 4, 1, w },          { 257, 4, 1, h },
                       { 258, 3, 1, 8 },          { 259, 3, 1, compression },
                       { 262, 3, 1, 2 },          { 273, 4, 1, stripOffset },
                       { 277, 3, 1, spp },        { 278, 4, 1, rowsPerStrip },
                       { 279, 4, 1, stripBytes }, { 284, 3, 1, 1 } };
    // The length is given explicitly because the signature ends in a zero byte, which would
    // otherwise be taken for the end of the string.
    QByteArray b("II\x2A\x00", 4);
    // The payload follows the 8-byte header directly, so a stripOffset of 8 points at its first
    // byte, and the directory comes after it. A payload of 900 bytes puts the directory at 908.
    const quint32 ifd = 8 + quint32(payload.size());
    b.append(reinterpret_cast<const char *>(&ifd), 4);
    b.append(payload);
    const quint16 n = quint16(e.size());
    b.append(reinterpret_cast<const char *>(&n), 2);
    for (const Entry &x : e) {
        b.append(reinterpret_cast<const char *>(&x.tag), 2);
        b.append(reinterpret_cast<const char *>(&x.type), 2);
        b.append(reinterpret_cast<const char *>(&x.count), 4);
        quint32 v = x.value;
        // A two-byte value sits in the first half of the four-byte field. In little-endian order
        // that is the low half, so the upper bits are cleared.
        if (x.type == 3)
            v &= 0xFFFF;
        b.append(reinterpret_cast<const char *>(&v), 4);
    }
    // A next-directory offset of zero ends the chain after this one directory.
    b.append(QByteArray(4, 0));
    return b;
}

// LZW codes of the given width, most significant bit first.
QByteArray lzwCodes(const QList<QPair<int, int>> &codes)
{
    // Codes are shifted in from the right and whole bytes taken off the top. 256 and 65 at nine
    // bits make 100000000 001000001: the first code yields 0x80 and leaves one bit, the second
    // yields 0x10 and leaves the two bits 01. Bits already written stay in acc, but the mask keeps
    // them out of later bytes.
    QByteArray out;
    quint32 acc = 0;
    int bits = 0;
    for (const auto &c : codes) {
        acc = (acc << c.second) | quint32(c.first);
        bits += c.second;
        while (bits >= 8) {
            out.append(char((acc >> (bits - 8)) & 0xFF));
            bits -= 8;
        }
    }
    // Leftover bits move to the top of the last byte, where a reader that starts at the most
    // significant bit expects them.
    if (bits > 0)
        out.append(char((acc << (8 - bits)) & 0xFF));
    out.append(char(0)); // padding: the last code must not end on the last bit
    return out;
}

} // namespace

// The slots share the source files that initTestCase writes and the temporary directory that holds
// them. Qt Test runs initTestCase before the rest and each _data slot before its test, so both may
// rely on those files.
class TstZvImageReaderWriterTiff : public QObject
{
    Q_OBJECT

private:
    // The directory and the files in it are deleted when the test object is destroyed.
    QTemporaryDir dir;
    // Paths of the generated sources: the number is the bits per sample, and a trailing "a" marks
    // four channels instead of three. They are empty until initTestCase has run.
    QString src8, src16, src8a, src16a;

    QString path(const QString &name) const { return dir.filePath(name); }
    // Converts a source with tiffcp and returns the new path, or an empty string if the tool
    // fails. A file that already exists is reused without a look at its options, so each
    // combination of source and options needs a name of its own.
    QString fixture(const QString &source, const QString &name, const QStringList &options)
    {
        const QString out = path(name);
        if (!QFile::exists(out) && !runTool(QStringLiteral("tiffcp"), options + QStringList{ source, out }))
            return QString();
        return out;
    }

private slots:
    void initTestCase();
    void stripsMatchLibtiff_data();
    void stripsMatchLibtiff();
    void lazyTilesMatchLibtiff_data();
    void lazyTilesMatchLibtiff();
    void lazyLoadReadsNothingUntilAsked();
    void lazyLoadOfVanishedDataGivesZeros();
    void pyramidRoundTrip_data();
    void pyramidRoundTrip();
    void writerTags_data();
    void writerTags();
    void alphaRoundTrip();
    void bigTiffThreshold();
    void metadataAndLoadMeta();
    void greyThroughRgbaReader();
    void cmykThroughRgbaReader();
    void damagedDataFailsRgbaReader();
    void loadMetaAgreesWithLoad_data();
    void loadMetaAgreesWithLoad();
    void fromDataReadsThroughDevice();
    void hostileFiles_data();
    void hostileFiles();
    void lzwDecoder();
    void lzwLongStrings_data();
    void lzwLongStrings();
    void failedSaveKeepsOldFile();
};

void TstZvImageReaderWriterTiff::initTestCase()
{
    QVERIFY(dir.isValid());
    // writerTags and pyramidRoundTrip read settings or the Software tag: the name and version set
    // here reappear there as "tst_tiff 1.2.3". They also come before QSettings(), which finds its
    // store by the application name.
    QCoreApplication::setApplicationName(QStringLiteral("tst_tiff"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));
    QStandardPaths::setTestModeEnabled(true);
    QSettings().clear();
    // A failure in initTestCase makes Qt Test skip the test functions, so a missing tool is
    // reported once, with this text, rather than by one odd failure after another.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("tiffcp")).isEmpty(),
             "libtiff-tools is missing: scripts/install-deps installs it");
    src8 = path(QStringLiteral("src8.tif"));
    src16 = path(QStringLiteral("src16.tif"));
    src8a = path(QStringLiteral("src8a.tif"));
    src16a = path(QStringLiteral("src16a.tif"));
    // No width or height is a multiple of 512 and each width exceeds it, so reads cross a
    // 512-pixel border and end in a partly filled block. 1100 x 700 takes three blocks across and
    // two down.
    writeSource(src8, 1100, 700, 3, 8);
    writeSource(src16, 700, 600, 3, 16);
    writeSource(src8a, 600, 530, 4, 8);
    writeSource(src16a, 650, 410, 4, 16);
}

void TstZvImageReaderWriterTiff::stripsMatchLibtiff_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("options");
    // -r sets the rows per strip and ":2" turns on horizontal differencing. 37 rows do not divide
    // 512, so strips straddle the 512-row bands, and 700 rows end in a short strip of 34.
    QTest::newRow("lzw predictor 8-bit rgb") << "src8" << QStringList{ "-c", "lzw:2", "-r", "37" };
    QTest::newRow("lzw 8-bit rgba") << "src8a" << QStringList{ "-c", "lzw" };
    QTest::newRow("deflate 8-bit rgb") << "src8" << QStringList{ "-c", "zip", "-r", "200" };
    QTest::newRow("deflate predictor 16-bit") << "src16" << QStringList{ "-c", "zip:2" };
    QTest::newRow("packbits rgba") << "src8a" << QStringList{ "-c", "packbits", "-r", "100" };
    // -B makes tiffcp write big-endian, so each 16-bit sample has to be swapped on a little-endian
    // host. With a predictor the swap must come before the differences are summed, as they are
    // differences of whole 16-bit values.
    QTest::newRow("big-endian 16-bit lzw predictor") << "src16" << QStringList{ "-B", "-c", "lzw:2" };
    QTest::newRow("lzw predictor 16-bit rgb") << "src16" << QStringList{ "-c", "lzw:2", "-r", "50" };
    QTest::newRow("lzw predictor 16-bit rgba") << "src16a" << QStringList{ "-c", "lzw:2", "-r", "23" };
    QTest::newRow("big-endian 16-bit rgba lzw predictor") << "src16a" << QStringList{ "-B", "-c", "lzw:2" };
    QTest::newRow("big-endian 16-bit none") << "src16" << QStringList{ "-B", "-c", "none" };
    // More rows per strip than the image has put the whole picture into a single strip.
    QTest::newRow("one uncompressed strip") << "src8" << QStringList{ "-c", "none", "-r", "100000" };
    QTest::newRow("zstd through libtiff rows") << "src8" << QStringList{ "-c", "zstd" };
    // No lazyload option is set in this test, so a tiled file is covered here on the ordinary
    // loading path.
    QTest::newRow("256 tiles read eagerly") << "src16" << QStringList{ "-t", "-w", "256", "-l", "256", "-c", "lzw" };
}

void TstZvImageReaderWriterTiff::stripsMatchLibtiff()
{
    QFETCH(QString, source);
    QFETCH(QStringList, options);
    // The row's tag doubles as the file name, so tags must stay unique within the table and free
    // of characters a file name cannot hold. lazyTilesMatchLibtiff adds a prefix to keep its files
    // apart.
    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    const QString file = fixture(path(source + ".tif"), name + ".tif", options);
    QVERIFY2(!file.isEmpty(), "tiffcp could not make the fixture");
    int w = 0, h = 0;
    const QByteArray expected = libtiffPixels(file, &w, &h);
    QVERIFY(!expected.isEmpty());

    ZvImage image;
    QVERIFY(image.load(file, {}));
    QCOMPARE(image.width(), w);
    QCOMPARE(image.height(), h);
    QVERIFY(imagePixels(&image) == expected);
}

void TstZvImageReaderWriterTiff::lazyTilesMatchLibtiff_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("options");
    // The tile sizes are chosen against the 512-pixel blocks in which imagePixels reads: 512
    // matches them, 256 puts several tiles into one block, and 384 leaves tile borders inside a
    // block, since the one from 512 to 1023 crosses the border at 768.
    QTest::newRow("256 tiles lzw") << "src8" << QStringList{ "-t", "-w", "256", "-l", "256", "-c", "lzw" };
    QTest::newRow("512 tiles deflate") << "src8a" << QStringList{ "-t", "-w", "512", "-l", "512", "-c", "zip" };
    QTest::newRow("512 tiles lzw 16-bit") << "src16" << QStringList{ "-t", "-w", "512", "-l", "512", "-c", "lzw" };
    QTest::newRow("512 tiles none") << "src8" << QStringList{ "-t", "-w", "512", "-l", "512", "-c", "none" };
    QTest::newRow("512 tiles predictor") << "src8" << QStringList{ "-t", "-w", "512", "-l", "512", "-c", "lzw:2" };
    QTest::newRow("512 tiles big-endian 16-bit")
        << "src16" << QStringList{ "-B", "-t", "-w", "512", "-l", "512", "-c", "zip" };
    QTest::newRow("384 tiles") << "src8" << QStringList{ "-t", "-w", "384", "-l", "384", "-c", "packbits" };
}

void TstZvImageReaderWriterTiff::lazyTilesMatchLibtiff()
{
    QFETCH(QString, source);
    QFETCH(QStringList, options);
    const QString name = QStringLiteral("lazy_") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
    const QString file = fixture(path(source + ".tif"), name + ".tif", options);
    QVERIFY(!file.isEmpty());
    const QByteArray expected = libtiffPixels(file);

    ZvTiledImage image;
    // Options are consulted during load(), so this one has to be set first.
    image.m_options.insert("lazyload", true);
    QVERIFY(image.load(file, {}));
    // Without this check an image that was read eagerly would pass too, because its pixels are the
    // same.
    QVERIFY(image.lazyLoader());
    QVERIFY(imagePixels(&image) == expected);
}

void TstZvImageReaderWriterTiff::lazyLoadReadsNothingUntilAsked()
{
    // A file holding every level: nothing but the smallest level (the thumbnail) is read.
    const QString file = path("lazy_pyramid.tif");
    {
        // The inner scope destroys the writing image before the file is opened again.
        ZvTiledImage source;
        source.load(src8, {});
        QVERIFY(source.hasPyramid());
        source.m_options.insert("compress", "deflate");
        QVERIFY(source.save(file, {}));
    }
    ZvTiledImage image;
    image.m_options.insert("lazyload", true);
    QVERIFY(image.load(file, {}));
    // Tiles of the base level are inspected before any pixel is asked for, since asking changes
    // their state from TileLazy to TileFromLoader.
    const ZvImageTileLevel *base = image.level(0);
    for (quint32 i = 0; i < base->tileCount(); ++i) {
        QCOMPARE(int(image.getTile(int(i))->state()), int(TileLazy));
        QVERIFY(!image.getTile(int(i))->hasData());
    }
    // The first pixel brings in exactly its tile.
    image.lockRow(0);
    const uchar *p = image.data(0, 0, false);
    QCOMPARE(int(p[0]), int(quint8(patternValue(0, 0, 0))));
    image.unlockRow(0);
    QCOMPARE(int(image.getTile(0)->state()), int(TileFromLoader));

    // The same file into a plain image is read at once and closed.
    ZvImage plain;
    plain.m_options.insert("lazyload", true);
    QVERIFY(plain.load(file, {}));
    // libtiff opens a file at its first directory, which is the full-size level, so the smaller
    // levels play no part in the comparison.
    QVERIFY(imagePixels(&plain) == libtiffPixels(file));
}

void TstZvImageReaderWriterTiff::lazyLoadOfVanishedDataGivesZeros()
{
    // The file shrinks after the lazy load (another program rewrote it): the tiles
    // that can no longer be read come in as defined zeros, never as stale memory.
    const QString file = path("lazy_vanishing.tif");
    {
        ZvTiledImage source;
        source.load(src8, {});
        source.m_options.insert("compress", "deflate");
        QVERIFY(source.save(file, {}));
    }
    ZvTiledImage image;
    image.m_options.insert("lazyload", true);
    QVERIFY(image.load(file, {}));
    QVERIFY(image.lazyLoader());
    // The loader already exists when the file is cut to 512 bytes, so the failure can only show up
    // later, when a tile is fetched.
    QVERIFY(QFile::resize(file, 512));

    const int lastRow = int(image.height()) - 1;
    image.lockRow(lastRow);
    const uchar *p = image.data(0, unsigned(lastRow), false);
    QVERIFY(p);
    // Alpha is checked along with the colours: an unreadable tile is fully transparent, not opaque
    // black.
    for (int c = 0; c < 4; ++c)
        QCOMPARE(int(p[c]), 0);
    image.unlockRow(lastRow);
    const ZvImageTile *tile = image.getTile(0, lastRow);
    // A failed read still completes the tile: it owns memory and no longer counts as lazy.
    QVERIFY(tile->hasData());
    QVERIFY(tile->state() != TileLazy);
}

void TstZvImageReaderWriterTiff::pyramidRoundTrip_data()
{
    QTest::addColumn<QString>("compress");
    QTest::addColumn<int>("code");
    // The code is the value of the compression tag, 8 for Adobe deflate and 5 for LZW; it selects
    // the line expected from tiffinfo. One option is in capitals, so the name must be matched
    // regardless of case.
    QTest::newRow("deflate in parallel") << "deflate" << 8;
    QTest::newRow("lzw") << "LZW" << 5;
}

void TstZvImageReaderWriterTiff::pyramidRoundTrip()
{
    QFETCH(QString, compress);
    QFETCH(int, code);
    // Every pixel is opaque. Premultiplying by an alpha of 255 changes nothing, so the file can be
    // compared exactly although its alpha is stored as associated.
    QImage picture(1300, 700, QImage::Format_RGBA8888);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(x & 255, y & 255, (x * y) & 255, 255));
    const QString file = path("pyramid_" + compress + ".tif");
    {
        ZvTiledImage image;
        image.fromQImage(picture, ZvImageFormat8);
        image.buildPyramid({});
        image.m_options.insert("compress", compress);
        QVERIFY(image.save(file, {}));
    }
    // Through libtiff: three directories, reduced levels, our tags.
    QString info;
    QVERIFY(runTool("tiffinfo", { file }, &info));
    // Halving 1300 x 700 gives 650 x 350 and then 325 x 175, one directory per level. Only the two
    // smaller ones are marked as reduced, hence the count of 2 below.
    QCOMPARE(info.count("TIFF Directory"), 3);
    QCOMPARE(info.count("Tile Width: 512 Tile Length: 512"), 3);
    QCOMPARE(info.count("reduced-resolution image"), 2);
    QVERIFY(info.contains("Image Width: 650 Image Length: 350"));
    QVERIFY(info.contains("Image Width: 325 Image Length: 175"));
    QVERIFY(info.contains("Software: tst_tiff 1.2.3"));
    QVERIFY(info.contains("Resolution: 150, 150 pixels/inch"));
    QVERIFY(info.contains(code == 8 ? "Compression Scheme: AdobeDeflate" : "Compression Scheme: LZW"));
    QVERIFY(info.contains("Extra Samples: 1<assoc-alpha>"));
    ZvImage base(picture);
    QVERIFY(libtiffPixels(file) == imagePixels(&base));

    // The reader is driven directly here, because its level list is not reached through load().
    ZvImage probe;
    ZvImageReaderWriterTiff reader(&probe);
    QFile device(file);
    QVERIFY(device.open(QIODevice::ReadOnly));
    QVERIFY(reader.openFileRead(&device, {}, false));
    QVERIFY(reader.fileHasPyramid);
    QCOMPARE(reader.levelSizes, (QList<QSize>{ QSize(1300, 700), QSize(650, 350), QSize(325, 175) }));
    // device is declared after reader and so is destroyed before it; the reader has to let go of
    // the file while the device still exists.
    reader.closeFile();

    ZvTiledImage lazy;
    lazy.m_options.insert("lazyload", true);
    QVERIFY(lazy.load(file, {}));
    QVERIFY(lazy.hasPyramid());
    // The state is checked before toQImage and imagePixels, which read pixels. Level 2 is the
    // smallest, 325 x 175.
    QCOMPARE(int(lazy.getTile(0)->state()), int(TileLazy));
    const QImage smallest = lazy.toQImage(2);
    QCOMPARE(smallest.size(), QSize(325, 175));
    QVERIFY(imagePixels(&lazy) == imagePixels(&base));
}

void TstZvImageReaderWriterTiff::writerTags_data()
{
    // Each row pairs writer options with text that tiffinfo must or must not print. The format is
    // a plain number cast to ZvImageFormat: the rows show 2 giving 16-bit samples and 4 giving
    // 32-bit floats.
    QTest::addColumn<QVariantMap>("options");
    QTest::addColumn<bool>("compressSetting");
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("LZW lower-cased") << QVariantMap{ { "compress", "LZW" } } << false << 1
                                     << QStringList{ "Compression Scheme: LZW", "Samples/Pixel: 4" } << QStringList{};
    QTest::newRow("packbits") << QVariantMap{ { "compress", "packbits" } } << false << 1
                              << QStringList{ "Compression Scheme: PackBits" } << QStringList{};
    // The setting is on, yet the file is uncompressed: an option that is present wins over the
    // setting even when its name is not recognised.
    QTest::newRow("unknown name") << QVariantMap{ { "compress", "jpeg" } } << true << 1
                                  << QStringList{ "Compression Scheme: None" } << QStringList{};
    QTest::newRow("compresstiff setting")
        << QVariantMap{} << true << 1 << QStringList{ "Compression Scheme: AdobeDeflate" } << QStringList{};
    QTest::newRow("no setting") << QVariantMap{} << false << 1 << QStringList{ "Compression Scheme: None" }
                                << QStringList{};
    // Without alpha the image goes out in strips of 512 rows. At 40 rows high it fits into one,
    // though the tag still says 512.
    QTest::newRow("noalpha") << QVariantMap{ { "noalpha", true } } << false << 1
                             << QStringList{ "Samples/Pixel: 3", "Rows/Strip: 512" } << QStringList{ "Extra Samples" };
    QTest::newRow("float") << QVariantMap{} << false << 4
                           << QStringList{ "Bits/Sample: 32", "Sample Format: IEEE floating point" } << QStringList{};
    // Position is counted in inches at 150 pixels per inch: 300 / 150 = 2 and 150 / 150 = 1.
    QTest::newRow("crop options") << QVariantMap{ { "crop_x", 300 },
                                                  { "crop_y", 150 },
                                                  { "fullwidth", 4000 },
                                                  { "fullheight", 2000 } }
                                  << false << 2 << QStringList{ "Position: 2, 1", "Bits/Sample: 16" } << QStringList{};
    QTest::newRow("crop_x alone") << QVariantMap{ { "crop_x", 300 } } << false << 1 << QStringList{}
                                  << QStringList{ "Position" };
}

void TstZvImageReaderWriterTiff::writerTags()
{
    QFETCH(QVariantMap, options);
    QFETCH(bool, compressSetting);
    QFETCH(int, format);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);
    // The setting is global to the application, so it is written before save() and removed right
    // after, to keep it from reaching other rows and tests.
    QSettings().setValue("general/compresstiff", compressSetting);
    ZvImage image(600, 40, ZvImageFormat(format), ZvColor(0.5f, 0.25f, 1.0f, 1.0f));
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        image.m_options.insert(it.key().toLatin1(), it.value());
    const QString file = path(QStringLiteral("tags_%1.tif").arg(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY(image.save(file, {}));
    QSettings().remove("general/compresstiff");
    QString info;
    QVERIFY(runTool("tiffinfo", { file }, &info));
    for (const QString &text : expected)
        QVERIFY2(info.contains(text), qPrintable(info));
    for (const QString &text : absent)
        QVERIFY2(!info.contains(text), qPrintable(info));
    // These two tags are read through libtiff as numbers instead of being searched for in the
    // printed text.
    if (options.contains("fullwidth")) {
        TIFF *t = TIFFOpen(file.toLocal8Bit().constData(), "r");
        quint32 fw = 0, fh = 0;
        QVERIFY(TIFFGetField(t, TIFFTAG_PIXAR_IMAGEFULLWIDTH, &fw));
        QVERIFY(TIFFGetField(t, TIFFTAG_PIXAR_IMAGEFULLLENGTH, &fh));
        TIFFClose(t);
        QCOMPARE(fw, 4000u);
        QCOMPARE(fh, 2000u);
    }
    ZvImage back;
    QVERIFY(back.load(file, {}));
    QCOMPARE(back.format(), ZvImageFormat(format));
    QCOMPARE(back.width(), 600);
}

void TstZvImageReaderWriterTiff::alphaRoundTrip()
{
    ZvImage image(300, 20, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    for (int x = 0; x < 300; ++x) {
        uchar *p = image.data(x, 5, true);
        p[0] = 200;
        p[1] = 100;
        p[2] = uchar(x % 256);
        p[3] = 128;
    }
    const QString file = path("alpha.tif");
    QVERIFY(image.save(file, {}));
    const QByteArray stored = libtiffPixels(file);
    // Row 5, pixel 10, four bytes each: offset (5 * 300 + 10) * 4 = 6040. The stored red is 200 *
    // 128 / 255, about 100.4, which explains the tolerance of 1.
    const uchar *s = reinterpret_cast<const uchar *>(stored.constData()) + (5 * 300 + 10) * 4;
    QVERIFY(qAbs(int(s[0]) - 100) <= 1); // premultiplied in the file
    QCOMPARE(int(s[3]), 128);

    ZvImage back;
    QVERIFY(back.load(file, {}));
    // Dividing by alpha again magnifies the rounding: one step in the file is 255 / 128, about 2,
    // after loading, so colours may be off by 2 while alpha must match exactly. Steps of 37 reach
    // x = 259 and 296, past the wrap of the blue ramp at 256.
    for (int x = 0; x < 300; x += 37) {
        const uchar *p = back.data(x, 5, false);
        QVERIFY(qAbs(int(p[0]) - 200) <= 2);
        QVERIFY(qAbs(int(p[1]) - 100) <= 2);
        QVERIFY(qAbs(int(p[2]) - x % 256) <= 2);
        QCOMPARE(int(p[3]), 128);
    }
}

void TstZvImageReaderWriterTiff::bigTiffThreshold()
{
    // The answer comes from the dimensions alone, so no huge image is needed. 23000 x 23000 is
    // 529,000,000 pixels and 22980 x 22980 is 528,080,400, which pins the limit between them. With
    // 2 as the last argument, 272,250,000 pixels are already too many.
    QVERIFY(ZvImageReaderWriterTiff::needsBigTiff(23000, 23000, 1));
    QVERIFY(!ZvImageReaderWriterTiff::needsBigTiff(22980, 22980, 1));
    QVERIFY(ZvImageReaderWriterTiff::needsBigTiff(16500, 16500, 2));
    ZvImage small(64, 64, ZvImageFormat8, ZvColor(1, 1, 1, 1));
    const QString file = path("classic.tif");
    QVERIFY(small.save(file, {}));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The byte 0x2A is the version of a classic TIFF; a BigTIFF has 0x2B there.
    QCOMPARE(f.read(4), QByteArray("II\x2A\x00", 4));
}

void TstZvImageReaderWriterTiff::metadataAndLoadMeta()
{
    ZvImageMeta meta;
    QVERIFY(meta.loadMeta(src16));
    QCOMPARE(meta.width(), 700);
    QCOMPARE(meta.height(), 600);
    QCOMPARE(meta.format(), ZvImageFormat16);
    QCOMPARE(meta.loadState(), 1);
    // The file holds "  Ada  " from writeSource, so this also covers the trimming.
    QCOMPARE(meta.metadata()->author, QStringLiteral("Ada"));
    QCOMPARE(meta.metadata()->title, QStringLiteral("Title"));

    QSettings().setValue("zvimage/exif/readartist", false);
    // A fresh object is used so that the author found above cannot linger and hide the effect of
    // the setting.
    ZvImageMeta quiet;
    QVERIFY(quiet.loadMeta(src16));
    QVERIFY(quiet.metadata()->author.isEmpty());
    QSettings().remove("zvimage/exif/readartist");
}

void TstZvImageReaderWriterTiff::greyThroughRgbaReader()
{
    const QString file = path("grey16.tif");
    writeSource(file, 520, 600, 1, 16, PHOTOMETRIC_MINISBLACK);
    ZvImage image;
    QVERIFY(image.load(file, {}));
    QCOMPARE(image.format(), ZvImageFormat8);
    // Top-down: row 599 holds the grey of the file's last row.
    const quint16 v = quint16(patternValue(3, 599, 0) * 257 + 3);
    // The sample at (3, 599) comes from a pattern value of 7835: 7835 * 257 + 3, cut to 16 bits,
    // is 0xB99E. The 8-bit image keeps the high byte, 0xB9 or 185. Grey has no alpha, so the
    // fourth channel must be full.
    const uchar *p = image.data(3, 599, false);
    QCOMPARE(int(p[0]), v >> 8);
    QCOMPARE(int(p[3]), 255);
}

// Small files written by ImageMagick: CMYK with Adobe deflate and predictor, 8 and 16 bits.
static QString dataFile(const char *name) { return QStringLiteral(ZV_TEST_SOURCE_DIR "/data/") + QLatin1String(name); }

void TstZvImageReaderWriterTiff::cmykThroughRgbaReader()
{
    // tiff2rgba turns CMYK into RGBA with libtiff's own conversion, which makes it the yardstick
    // for the colours as well as for the decoding.
    const QString reference = path("cmyk8_rgba.tif");
    QVERIFY(runTool(QStringLiteral("tiff2rgba"), { dataFile("cmyk8.tif"), reference }));
    ZvImage image;
    QVERIFY(image.load(dataFile("cmyk8.tif"), {}));
    QVERIFY(imagePixels(&image) == libtiffPixels(reference));
}

void TstZvImageReaderWriterTiff::damagedDataFailsRgbaReader()
{
    QFile good(dataFile("cmyk8.tif"));
    QVERIFY(good.open(QIODevice::ReadOnly));
    // The damage swaps 400 bytes for 400 others, so the length and all offsets stay valid. The
    // file still opens, and only the decoding of the pixels can fail.
    QByteArray bytes = good.readAll();
    // The one strip starts at byte 8: garbage in the middle of its deflate stream.
    bytes.replace(3000, 400, QByteArray(400, '\xA5'));
    const QString damaged = path("cmyk8_damaged.tif");
    QFile out(damaged);
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
    // Closing flushes the buffered bytes; load() opens the file anew by its name.
    out.close();
    // load() itself returns only true or false, so the progress object is needed to get at the
    // error text.
    auto progress = QSharedPointer<ZvProgress>::create();
    ZvImage image;
    QVERIFY(!image.load(damaged, progress));
    QVERIFY2(progress->lastError().contains(QStringLiteral("Decoding error")), qPrintable(progress->lastError()));
}

void TstZvImageReaderWriterTiff::loadMetaAgreesWithLoad_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("readable");
    QTest::newRow("8-bit CMYK") << dataFile("cmyk8.tif") << true;
    // Both calls must refuse this file. If loadMeta accepted it, the image would be announced with
    // a size and format and then fail to open.
    QTest::newRow("16-bit CMYK") << dataFile("cmyk16.tif") << false;
    QTest::newRow("16-bit RGB") << src16 << true;
}

void TstZvImageReaderWriterTiff::loadMetaAgreesWithLoad()
{
    QFETCH(QString, file);
    QFETCH(bool, readable);
    ZvImageMeta meta;
    QCOMPARE(meta.loadMeta(file), readable);
    ZvImage image;
    QCOMPARE(image.load(file, {}), readable);
}

void TstZvImageReaderWriterTiff::fromDataReadsThroughDevice()
{
    const QString file = fixture(src8, "lzw_memory.tif", { "-c", "lzw:2" });
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The bytes stay alive and in place until the pixels have been compared, as fromData receives
    // only a pointer to them.
    QByteArray bytes = f.readAll();
    ZvImage image;
    QVERIFY(image.fromData(&bytes, {}));
    QVERIFY(imagePixels(&image) == libtiffPixels(file));
}

void TstZvImageReaderWriterTiff::hostileFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // 900 bytes are exactly the pixels of a 30 x 10 image with three 8-bit samples, so a case that
    // keeps those dimensions and this payload is wrong only in what it changes.
    const QByteArray rows(30 * 3 * 10, 'x');
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("header only") << QByteArray("II\x2A\x00\x08\x00\x00\x00", 8);
    QTest::newRow("strip outside the file") << craftTiff(30, 10, 3, 1, 0x7FFFFF00, 900, 10, rows);
    // The strip lies within the file but holds 100 of the 900 bytes needed.
    QTest::newRow("strip too short") << craftTiff(30, 10, 3, 1, 8, 100, 10, rows.left(100));
    // 100 rows at 10 rows per strip call for ten strips, while the directory lists one.
    QTest::newRow("not enough rows") << craftTiff(30, 100, 3, 1, 8, 900, 10, rows);
    // The size asks for 30,000,000,000 bytes of samples against a strip of 900.
    QTest::newRow("absurd size") << craftTiff(100000, 100000, 3, 1, 8, 900, 100000, rows);
    QTest::newRow("five samples") << craftTiff(30, 10, 5, 1, 8, 900, 10, rows);
    // A zlib stream must start with two bytes that form a multiple of 31. "xx" is 0x7878, which
    // leaves 26, so the header is already refused.
    QTest::newRow("deflate garbage") << craftTiff(30, 10, 3, 8, 8, 900, 10, rows);
    // The codes are valid but decode to a single "A", where 900 bytes are expected. The three
    // codes take 27 bits, hence a strip of 4 bytes.
    QTest::newRow("lzw short") << craftTiff(30, 10, 3, 5, 8, 4, 10, lzwCodes({ { 256, 9 }, { 65, 9 }, { 257, 9 } }));
    // 0x81 repeats the next byte 128 times, past the end of a 90-byte row, and the two runs
    // together give 256 bytes for a strip of 900.
    QTest::newRow("packbits overrun") << craftTiff(30, 10, 3, 32773, 8, 4, 10, QByteArray("\x81\x10\x81\x10", 4));
}

void TstZvImageReaderWriterTiff::hostileFiles()
{
    QFETCH(QByteArray, bytes);
    const QString file = path(QStringLiteral("hostile_%1.tif").arg(QTest::currentDataTag()).replace(' ', '_'));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    ZvImage image;
    QVERIFY(!image.load(file, {}));
    // The tiled class is tried as well, so that neither kind of image accepts the file.
    ZvTiledImage tiled;
    QVERIFY(!tiled.load(file, {}));

    // Truncating a real file at any point is survived too.
    if (QByteArray(QTest::currentDataTag()) == "empty") {
        // This part hangs on one row of the table so that it runs once, not for each hostile file.
        const QString good = fixture(src8, "lzw_truncate.tif", { "-c", "lzw:2" });
        QFile g(good);
        QVERIFY(g.open(QIODevice::ReadOnly));
        const QByteArray all = g.readAll();
        // The cuts range from little more than the header to nearly the whole file. Each must make
        // loading fail, never return an image that is only partly filled.
        for (qsizetype cut : { qsizetype(16), qsizetype(200), all.size() / 3, all.size() / 2, all.size() - 100 }) {
            QByteArray part = all.left(cut);
            ZvImage partial;
            QVERIFY(!partial.fromData(&part, {}));
        }
    }
}

void TstZvImageReaderWriterTiff::lzwDecoder()
{
    unsigned char out[64] = {};
    // "ABABABA": 260 arrives while being defined (the string plus its own first byte).
    const QByteArray kwk = lzwCodes({ { 256, 9 }, { 65, 9 }, { 66, 9 }, { 258, 9 }, { 260, 9 }, { 257, 9 } });
    // 256 clears the table and 257 ends the data, so the first free code is 258. "A", "B" defines
    // 258 as "AB", the next code defines 259 as "BA", and 260 is "AB" plus "A". The output is 1 +
    // 1 + 2 + 3 = 7 bytes.
    QCOMPARE(ZvImageReaderWriterTiff::decode_lzw(kwk, out, 64), 7);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 7), QByteArray("ABABABA"));
    // Output stops at a string boundary within the capacity.
    QCOMPARE(ZvImageReaderWriterTiff::decode_lzw(kwk, out, 5), 4);
    // A Clear in mid-stream restarts the table: 258 is then "CD", not "AB".
    const QByteArray cleared =
        lzwCodes({ { 256, 9 }, { 65, 9 }, { 66, 9 }, { 256, 9 }, { 67, 9 }, { 68, 9 }, { 258, 9 }, { 257, 9 } });
    QCOMPARE(ZvImageReaderWriterTiff::decode_lzw(cleared, out, 64), 6);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 6), QByteArray("ABCDCD"));
    // A code beyond the next free one ends decoding.
    const QByteArray corrupt = lzwCodes({ { 256, 9 }, { 65, 9 }, { 300, 9 }, { 66, 9 }, { 257, 9 } });
    // After the "A" the next free code is 258, so 300 cannot exist yet. The byte already written
    // counts, and the valid codes behind 300 are ignored.
    QCOMPARE(ZvImageReaderWriterTiff::decode_lzw(corrupt, out, 64), 1);
}

void TstZvImageReaderWriterTiff::lzwLongStrings_data()
{
    // Codes 258.. each add one "A" while being defined: 258 is "AA", 274 is 18 "A"s,
    // so strings grow past 16 bytes, then one is reused after another letter.
    QList<QPair<int, int>> run{ { 256, 9 }, { 65, 9 } };
    // Each of these codes is used at the moment it is defined, so each string is one byte longer
    // than the last. Nine bits are enough throughout, as the table stays far below 511.
    for (int code = 258; code <= 274; ++code)
        run.append({ code, 9 });
    // 1 byte for the first code plus 2 + 3 + ... + 18 = 170 for the others.
    const QByteArray runText(171, 'A');
    // The copy is taken before the end code is appended, because further codes have to follow;
    // both lists get their 257 below.
    QList<QPair<int, int>> reuse = run;
    // 275 is the 18 "A"s before "B" plus that "B".
    reuse.append({ { 66, 9 }, { 274, 9 }, { 275, 9 } });
    const QByteArray reuseText = runText + "B" + QByteArray(18, 'A') + QByteArray(18, 'A') + "B";
    const QByteArray abab = lzwCodes({ { 256, 9 }, { 65, 9 }, { 66, 9 }, { 258, 9 }, { 257, 9 } });
    run.append({ 257, 9 });
    reuse.append({ 257, 9 });

    QTest::addColumn<QByteArray>("codes");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("growing run") << lzwCodes(run) << 4096 << runText;
    QTest::newRow("growing run, exact room") << lzwCodes(run) << 171 << runText;
    // With 170 bytes of room the last string of 18 does not fit, which leaves 171 - 18 = 153.
    QTest::newRow("growing run, cut at a string") << lzwCodes(run) << 170 << QByteArray(153, 'A');
    QTest::newRow("long string reused") << lzwCodes(reuse) << 4096 << reuseText;
    QTest::newRow("long string reused, exact room") << lzwCodes(reuse) << int(reuseText.size()) << reuseText;
    QTest::newRow("short string, room to spare") << abab << 4096 << QByteArray("ABAB");
    // The last string ends exactly at the capacity. A decoder that copies short strings in wider
    // blocks would spill into the guard bytes here.
    QTest::newRow("short string at the end of the room") << abab << 4 << QByteArray("ABAB");
}

void TstZvImageReaderWriterTiff::lzwLongStrings()
{
    QFETCH(QByteArray, codes);
    QFETCH(int, capacity);
    QFETCH(QByteArray, expected);
    // Guard bytes after the capacity must stay untouched.
    QByteArray out(capacity + 32, '\x5a');
    const int produced = ZvImageReaderWriterTiff::decode_lzw(codes, reinterpret_cast<uchar *>(out.data()), capacity);
    QCOMPARE(out.left(produced), expected);
    QCOMPARE(out.mid(capacity), QByteArray(32, '\x5a'));
}

void TstZvImageReaderWriterTiff::failedSaveKeepsOldFile()
{
    const QString file = path("keep.tif");
    // The images differ in colour from the ones saved later, so a file that was replaced even in
    // part would not compare equal.
    ZvImage first(100, 100, ZvImageFormat8, ZvColor(1, 0, 0, 1));
    QVERIFY(first.save(file, {}));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    QSharedPointer<ZvProgress> cancelled(new ZvProgress);
    // The progress is cancelled before save() starts, so the writer meets the request with the old
    // file still in place.
    cancelled->setCanceled(true);
    ZvImage second(100, 100, ZvImageFormat8, ZvColor(0, 1, 0, 1));
    QVERIFY(!second.save(file, cancelled));
    ZvTiledImage tiled;
    // A tiled image is saved as well, since pyramidRoundTrip and writerTags show that tiled and
    // plain images are laid out differently in the file.
    tiled.init(900, 900, ZvImageFormat8, ZvColor(0, 0, 1, 1));
    QVERIFY(!tiled.save(file, cancelled));
    // The file was closed above, so this reads it from the start again, and the whole content must
    // match byte for byte.
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

// The guiless main creates only a QCoreApplication, so the tests need no display; QImage works
// without one. The .moc include is required because a Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TstZvImageReaderWriterTiff)
#include "tst_zvimagereaderwritertiff.moc"
