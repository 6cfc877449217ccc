/*
 * Checks the JPEG reader and writer of ZvImage from several sides. Files are encoded in memory and
 * taken apart into marker segments, or compared byte for byte with what libjpeg makes of the same
 * pixels. Pixels and metadata are also compared with what the command line tools djpeg, cjpeg,
 * exiftool and convert produce or read. Damaged input, failing devices and cancelled runs must end
 * in an orderly failure. Slots ending in _data fill a table, and the slot of the same name runs
 * once per row and fetches its columns by name. The band reader and the row writer are held to the
 * results of a whole load and a whole save.
 */
#include <QtTest>

#include "support/testsettings.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

#include "core/zvimage.h"
#include "formats/jpeg/zvimagereaderwriterjpeg.h"
#include "formats/zvimagemeta.h"
#include "jpegtestutil.h"
#include "metadata/zvimagemetadata.h"
#include "tiled/zvtiledimage.h"

using namespace jpegtest;

namespace {

// A device that fails or writes short after a number of bytes.
class BrokenDevice : public QIODevice
{
public:
    // limit is the total number of bytes the device takes over its whole life, not per call. With
    // shortWrite false the write that would pass it fails outright, otherwise it takes just the
    // part that still fits.
    BrokenDevice(qint64 limit, bool shortWrite)
        : limit(limit)
        , shortWrite(shortWrite)
    {
    }
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 len) override
    {
        // Only whole writes that stay within the limit are counted. With limit 5000, a first write
        // of 4096 bytes is taken in full, and a second of 4096 goes on to the failing branch
        // below.
        if (written + len <= limit) {
            written += len;
            return len;
        }
        if (!shortWrite)
            return -1;
        // In that example 904 bytes are taken and written reaches 5000. A later non-empty write
        // then returns 0, so the caller has to treat a count smaller than it asked for as an
        // error.
        const qint64 n = qMax<qint64>(0, limit - written);
        written += n;
        return n;
    }
    qint64 limit;
    bool shortWrite;
    qint64 written = 0;
};

// A file written with the library itself: configure sets the compressor up after its defaults,
// row(y) gives each row's samples.
template <typename Configure, typename Row>
QByteArray libraryJpeg(int width, int height, int components, J_COLOR_SPACE space, Configure configure, Row row)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The standard error handler ends the process on a fatal library error, so a bad setup in a
    // test stops the whole run instead of returning bytes to compare.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char *out = nullptr;
    unsigned long size = 0;
    // A null buffer and a zero size make the library allocate the memory itself and grow it as
    // needed. The caller owns the final block.
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    // The defaults depend on in_color_space, so that is set first. configure comes afterwards
    // because the defaults overwrite sampling factors, density and quantisation tables.
    jpeg_set_defaults(&cinfo);
    configure(cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines() advances next_scanline, which ends the loop. The row pointer is used
    // only during that call, so the row callback may hand back the same buffer every time.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[1] = { row(int(cinfo.next_scanline)) };
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // out and size get their final values in jpeg_finish_compress(). Destroying the compressor
    // does not release the block, so it is copied here and then given back with free().
    QByteArray bytes(reinterpret_cast<const char *>(out), int(size));
    free(out);
    return bytes;
}

// A CMYK JPEG, which the reader refuses.
QByteArray cmykJpeg()
{
    // One row of 8 pixels with 4 components each, 32 bytes, serves all 8 rows.
    unsigned char row[32] = {};
    return libraryJpeg(
        8, 8, 4, JCS_CMYK, [](jpeg_compress_struct &) {}, [&](int) { return row; });
}

// The library's own encode of the picture composited over black, with the settings save() uses
// and no markers of ours: what save() writes with "nometadata" and no text.
QByteArray plainLibraryJpeg(ZvImage &image, int quality, bool subsampling)
{
    // One RGB row, reused for each scanline. The composited lambda refills it and returns its
    // address.
    std::vector<unsigned char> row(size_t(image.width()) * 3);
    auto configure = [&](jpeg_compress_struct &cinfo) {
        // The library's default for colour is 2x2 luma sampling, which is 4:2:0. Setting all three
        // components to 1x1 turns that into 4:4:4.
        if (!subsampling) {
            for (int c = 0; c < 3; ++c)
                cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
        }
        // Unit 1 means dots per inch. The density goes into the JFIF header, so it has to match
        // the 96 dpi that the writer uses when no "dpi" option is given, or the files would differ
        // in those bytes.
        cinfo.density_unit = 1;
        cinfo.X_density = cinfo.Y_density = 96;
        jpeg_set_quality(&cinfo, quality, TRUE);
    };
    auto composited = [&](int y) {
        // The row stays locked while its pixels are read. The result is in the separate row buffer
        // by the time the lock is released, so the library never reads from the image itself.
        image.lockRow(y);
        for (int x = 0; x < image.width(); ++x) {
            const uchar *p = image.data(unsigned(x), unsigned(y), false);
            // The division truncates: a sample of 200 with alpha 128 gives 25600 / 255 = 100. The
            // byte comparison depends on the writer reaching the same integers, since one level of
            // difference can change the coded data.
            for (int c = 0; c < 3; ++c)
                row[size_t(x) * 3 + size_t(c)] = uchar(p[c] * p[3] / 255);
        }
        image.unlockRow(y);
        return row.data();
    };
    return libraryJpeg(image.width(), image.height(), 3, JCS_RGB, configure, composited);
}

// Builds one APP2 marker: the 11 letters and their terminating zero make the 12 byte identifier,
// then come the sequence number, counted from 1, the number of chunks and the chunk's share of the
// profile.
QByteArray iccChunk(int seq, int count, const QByteArray &bytes)
{
    return marker(0xE2, QByteArray("ICC_PROFILE", 12) + char(seq) + char(count) + bytes);
}

// The length 8 takes in the zero after the seven letters, so the identifier is terminated before
// the text starts.
QByteArray textMarker(const QByteArray &text) { return marker(0xEA, QByteArray("ZVImage", 8) + text); }

// Looks for baseline, extended and progressive frame headers, 0xC0 to 0xC2, and gives the first
// one's code, or -1 if there is none.
int firstSofType(const QList<Segment> &segs)
{
    for (const Segment &s : segs) {
        if (s.marker >= 0xC0 && s.marker <= 0xC2)
            return s.marker;
    }
    return -1;
}

// Gives the first segment with this code. With no match it gives a default Segment, which
// textMapRoundTrip() recognises by a marker code of 0.
Segment find(const QList<Segment> &segs, int code)
{
    for (const Segment &s : segs) {
        if (s.marker == code)
            return s;
    }
    return {};
}

// Empty when the program is not on the search path. Most tests that need a tool check for that
// first, so a missing program is reported as such and not as a wrong result.
QString tool(const char *name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

// True only for a normal end with exit code 0. A program that does not start, crashes or takes
// longer than 20 seconds counts as failed.
bool run(const QString &program, const QStringList &args, QByteArray *out = nullptr, QByteArray *err = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(20000))
        return false;
    // Output is collected after the process has ended but before the exit code is judged, so a
    // tool that finishes with an error still leaves its messages in err.
    if (out)
        *out = p.readAllStandardOutput();
    if (err)
        *err = p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A file in dir with these bytes; empty when it cannot be written.
QString fileWith(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // The QFile closes as the function returns, which flushes its buffer, so the bytes are on disk
    // before the caller opens the path.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order they are
// declared. A new test therefore needs its declaration here, and one with a table needs a second
// slot with _data added to its name.
class TestZvImageReaderWriterJpeg : public QObject
{
    Q_OBJECT
private slots:
    void writerSettings_data();
    void writerSettings();
    void roundTripPixels();
    void greyscaleReadsAsRgba();
    void cmykRefusedImageUnchanged();
    void alphaCompositedOverBlack();
    void savedBytesAreTheLibrarysOwn_data();
    void savedBytesAreTheLibrarysOwn();
    void markerOrderAndNoMetadata();
    void iccProfileSplitAndJoined();
    void iccChunksOutOfOrder();
    void textMapRoundTrip();
    void textMapParsing();
    void textMapLatin1Fallback();
    void oversizedMetadataLeftOut();
    void loadMetaReadsHeaderOnly();
    void existingImageOfOtherSize();
    void cancelRead();
    void cancelWrite();
    void failingDevice_data();
    void failingDevice();
    void hostileInput_data();
    void hostileInput();
    void djpegDecodesOurFiles();
    void optimizedTablesKeepThePixels();
    void reducedDecodeMatchesDjpeg_data();
    void reducedDecodeMatchesDjpeg();
    void fullDecodeMatchesDjpeg_data();
    void fullDecodeMatchesDjpeg();
    void reducedViewCloseToFullPath_data();
    void reducedViewCloseToFullPath();
    void exiftoolRoundTrip();
    void bandReaderGivesLoadPixels_data();
    void bandReaderGivesLoadPixels();
    void bandReaderFailsOnTruncatedFile();
    void rowWriterGivesSaveBytes_data();
    void rowWriterGivesSaveBytes();
    void rowWriterRefusesWrongRowCounts();
};

void TestZvImageReaderWriterJpeg::writerSettings_data()
{
    // The quantisers follow from the library's scaling of its standard table, whose first
    // luminance entry is 16. Quality 90 scales by 20 percent: (16 * 20 + 50) / 100 = 3. Quality 75
    // scales by 50 percent and gives 8, quality 95 by 10 percent and gives 2. Quality 100 would
    // give 0, which the library raises to 1.
    QTest::addColumn<QVariantMap>("options");
    QTest::addColumn<int>("firstQuant");   // first luminance quantiser: 3 at q90, 8 at q75, 1 at q100
    QTest::addColumn<int>("lumaSampling"); // 0x11 = 4:4:4, 0x22 = 4:2:0
    QTest::addColumn<int>("sof");
    QTest::addColumn<int>("dpi");

    // The writer is built with subsampling on, yet 4:4:4 is expected: at quality 90 the chroma
    // keeps its full resolution, as the row for 95 also shows.
    QTest::newRow("defaults") << QVariantMap() << 3 << 0x11 << 0xC0 << 96;
    QTest::newRow("q75 subsampled") << QVariantMap{ { "quality", 75 }, { "subsampling", true } } << 8 << 0x22 << 0xC0
                                    << 96;
    QTest::newRow("q95 forces 4:4:4") << QVariantMap{ { "quality", 95 }, { "subsampling", true } } << 2 << 0x11 << 0xC0
                                      << 96;
    QTest::newRow("q150 is 100") << QVariantMap{ { "quality", 150 } } << 1 << 0x11 << 0xC0 << 96;
    // A negative quality is not clamped to the low end but becomes 75. That is below 90, so the
    // subsampling passed to the writer takes effect and the luma factor is 0x22.
    QTest::newRow("negative is 75") << QVariantMap{ { "quality", -5 } } << 8 << 0x22 << 0xC0 << 96;
    QTest::newRow("progressive") << QVariantMap{ { "progressive", true } } << 3 << 0x11 << 0xC2 << 96;
    QTest::newRow("dpi") << QVariantMap{ { "dpi", 300 } } << 3 << 0x11 << 0xC0 << 300;
}

void TestZvImageReaderWriterJpeg::writerSettings()
{
    QFETCH(QVariantMap, options);
    QFETCH(int, firstQuant);
    QFETCH(int, lumaSampling);
    QFETCH(int, sof);
    QFETCH(int, dpi);

    auto img = pattern(64, 48);
    // Options stored in the image take precedence over the quality and subsampling passed to
    // encode(), which is what each row of the table relies on.
    for (auto it = options.constBegin(); it != options.constEnd(); ++it)
        img->m_options.insert(it.key().toLatin1(), it.value());
    // As the registry makes it: quality 90, subsampling on.
    const QByteArray jpeg = encode(img.data(), 90, true);
    QVERIFY(!jpeg.isEmpty());
    const QList<Segment> segs = segments(jpeg);

    const Segment app0 = find(segs, 0xE0);
    // Segment data starts after the length field. In APP0 that is five bytes of identifier and two
    // of version, so the density unit is at index 7 and the two densities follow at 8 and 10.
    QVERIFY(app0.data.startsWith(QByteArray("JFIF\0\x01\x01", 7)));
    QCOMPARE(int(uchar(app0.data[7])), 1); // dots per inch
    // The densities are big-endian: 300 is stored as 0x01 0x2C, and (1 << 8) | 44 gives 300 again.
    QCOMPARE((uchar(app0.data[8]) << 8) | uchar(app0.data[9]), dpi);
    QCOMPARE((uchar(app0.data[10]) << 8) | uchar(app0.data[11]), dpi);

    const Segment dqt = find(segs, 0xDB);
    // Byte 0 of the segment holds the precision and the table number, so the first quantiser is at
    // index 1. The first table in the file is taken to be the luminance one.
    QCOMPARE(int(uchar(dqt.data[1])), firstQuant);

    QCOMPARE(firstSofType(segs), sof);
    // The frame header holds one byte of precision, two of height, two of width and the component
    // count at index 5. Three bytes per component follow, with the sampling factors in the middle
    // one, hence 7, 10 and 13.
    const Segment frame = find(segs, sof);
    QCOMPARE(int(uchar(frame.data[5])), 3);
    QCOMPARE(int(uchar(frame.data[7])), lumaSampling);
    QCOMPARE(int(uchar(frame.data[10])), 0x11);
    QCOMPARE(int(uchar(frame.data[13])), 0x11);
}

void TestZvImageReaderWriterJpeg::roundTripPixels()
{
    // Wider and taller than one 512 band so tile-column addressing is exercised.
    auto src = pattern(700, 530);
    // Quality 100 keeps the coding loss down to a few levels, so that a misplaced row or tile
    // column stands out against the tolerance.
    src->m_options.insert("quality", 100);
    const QByteArray jpeg = encode(src.data());
    ZvImage dst;
    QVERIFY(decode(&dst, jpeg));
    QCOMPARE(dst.width(), 700);
    QCOMPARE(dst.height(), 530);
    QCOMPARE(dst.format(), ZvImageFormat8);
    QCOMPARE(dst.loadState(), 2); // the caller of load sets 3
    int worst = 0;
    // A step of 7 still reaches rows 518 and 525, past the 512 boundary, without comparing every
    // row.
    for (int y = 0; y < 530; y += 7) {
        const uchar *a = src->data(0, unsigned(y), false);
        const uchar *b = dst.data(0, unsigned(y), false);
        // Runs over all four channels from the row's first pixel, so a wrong alpha counts as well.
        for (int i = 0; i < 700 * 4; ++i)
            worst = qMax(worst, qAbs(int(a[i]) - int(b[i])));
    }
    QVERIFY2(worst <= 4, qPrintable(QString::number(worst)));
}

void TestZvImageReaderWriterJpeg::greyscaleReadsAsRgba()
{
    QImage grey(40, 30, QImage::Format_Grayscale8);
    // The largest value is 39 * 6 = 234, so the ramp does not wrap.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            grey.scanLine(y)[x] = uchar(x * 6);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(grey.save(&buffer, "JPG", 95));
    // Makes sure that the input really is a single component file. A colour JPEG of a grey picture
    // would pass the checks below without testing the expansion.
    QCOMPARE(int(uchar(find(segments(bytes), 0xC0).data[5])), 1); // one component

    ZvImage img;
    QVERIFY(decode(&img, bytes));
    QCOMPARE(img.width(), 40);
    for (int y = 0; y < 30; y += 5) {
        const uchar *p = img.data(0, unsigned(y), false);
        for (int x = 0; x < 40; ++x, p += 4) {
            QCOMPARE(p[0], p[1]);
            QCOMPARE(p[1], p[2]);
            QCOMPARE(p[3], uchar(255));
        }
    }
}

void TestZvImageReaderWriterJpeg::cmykRefusedImageUnchanged()
{
    // Size and depth both differ from the 8 by 8 CMYK file, so any change made to the image before
    // the refusal would show in the checks below.
    ZvImage img(5, 4, ZvImageFormat16, ZvColor(0.5f, 0.5f, 0.5f, 1));
    auto progress = QSharedPointer<ZvProgress>::create();
    QVERIFY(!decode(&img, cmykJpeg(), progress));
    QCOMPARE(img.width(), 5);
    QCOMPARE(img.format(), ZvImageFormat16);
    QVERIFY(progress->lastError().contains("CMYK"));
}

void TestZvImageReaderWriterJpeg::alphaCompositedOverBlack()
{
    struct Case
    {
        ZvImageFormat format;
        float r, g, b, a;
        int er, eg, eb;
    };
    // The 8 bit value for 0.8 is 204, as 204.8 is truncated. At alpha 0.5, stored as 128, the
    // composite is 204 * 128 / 255 = 102, and 51 becomes 25. The 16 bit 0.5 is 32768, which comes
    // down to 128.
    const Case cases[] = {
        { ZvImageFormat8, 0.8f, 0.4f, 0.2f, 0.0f, 0, 0, 0 },
        { ZvImageFormat8, 0.8f, 0.4f, 0.2f, 1.0f, 205, 102, 51 },
        { ZvImageFormat8, 0.8f, 0.4f, 0.2f, 0.5f, 102, 51, 25 },
        { ZvImageFormat16, 1.0f, 0.5f, 0.0f, 1.0f, 255, 128, 0 },
        { ZvImageFormatFloat, 1.0f, 1.0f, 0.0f, 1.0f, 255, 255, 0 },
        { ZvImageFormatFloat, 1.0f, 1.0f, 1.0f, 0.0f, 0, 0, 0 },
    };
    for (const Case &c : cases) {
        ZvImage src(16, 16, c.format, ZvColor(0, 0, 0, -1));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                uchar *p = src.data(unsigned(x), unsigned(y), true);
                const float v[4] = { c.r, c.g, c.b, c.a };
                for (int i = 0; i < 4; ++i) {
                    // The scale is 256, so 1.0 would give 256 and wrap to 0 in a byte. The minimum
                    // holds it at 255, and the 16 bit branch does the same with 65535.
                    if (c.format == ZvImageFormat8)
                        p[i] = uchar(qMin(255.0f, v[i] * 256.0f));
                    else if (c.format == ZvImageFormat16)
                        reinterpret_cast<quint16 *>(p)[i] = quint16(qMin(65535.0f, v[i] * 65536.0f));
                    else
                        reinterpret_cast<float *>(p)[i] = v[i];
                }
            }
        src.m_options.insert("quality", 100);
        ZvImage dst;
        QVERIFY(decode(&dst, encode(&src)));
        // All pixels are the same colour, so one from the middle stands for the picture. With no
        // edges to code, a tolerance of 2 is enough for the conversions and the rounding.
        const uchar *p = dst.data(8, 8, false);
        const QString where =
            QString("format %1 alpha %2: %3,%4,%5").arg(int(c.format)).arg(double(c.a)).arg(p[0]).arg(p[1]).arg(p[2]);
        QVERIFY2(qAbs(p[0] - c.er) <= 2 && qAbs(p[1] - c.eg) <= 2 && qAbs(p[2] - c.eb) <= 2, qPrintable(where));
    }
}

enum AlphaRows {
    Opaque,
    ScatteredTranslucent, // a pixel in every third row, and one whole row
    EdgeRowsTranslucent,  // the first and the last row
    Transparent,
};

void TestZvImageReaderWriterJpeg::savedBytesAreTheLibrarysOwn_data()
{
    // Odd sizes leave partly filled blocks at the right and bottom, which the library pads itself.
    // Sizes above 512 rows make the writer cross from one band of the image to the next.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("quality");
    QTest::addColumn<bool>("subsampling");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<bool>("tiled");
    // The only row is both the first and the last, so it gets alpha 40.
    QTest::newRow("one pixel, translucent") << QSize(1, 1) << 85 << true << int(EdgeRowsTranslucent) << false;
    QTest::newRow("two wide, odd height") << QSize(2, 17) << 85 << true << int(Opaque) << false;
    QTest::newRow("odd size 4:2:0, scattered") << QSize(67, 45) << 85 << true << int(ScatteredTranslucent) << false;
    QTest::newRow("odd size 4:4:4, scattered") << QSize(67, 45) << 90 << false << int(ScatteredTranslucent) << false;
    // Subsampling switched off must also hold below quality 90, where the writer would otherwise
    // be free to subsample.
    QTest::newRow("4:4:4 below 90, edge rows") << QSize(33, 71) << 75 << false << int(EdgeRowsTranslucent) << false;
    QTest::newRow("4:2:0 odd height, edge rows") << QSize(33, 71) << 75 << true << int(EdgeRowsTranslucent) << false;
    QTest::newRow("transparent") << QSize(20, 20) << 85 << true << int(Transparent) << false;
    QTest::newRow("past a band of rows") << QSize(70, 530) << 85 << true << int(ScatteredTranslucent) << false;
    QTest::newRow("tiled, past a band of rows") << QSize(600, 530) << 85 << true << int(ScatteredTranslucent) << true;
    QTest::newRow("tiled, transparent") << QSize(40, 30) << 90 << false << int(Transparent) << true;
}

// Whatever save() does around the library, its file is the one the library makes of the
// composited pixels.
void TestZvImageReaderWriterJpeg::savedBytesAreTheLibrarysOwn()
{
    QFETCH(QSize, size);
    QFETCH(int, quality);
    QFETCH(bool, subsampling);
    QFETCH(int, alpha);
    QFETCH(bool, tiled);
    const int w = size.width();
    const int h = size.height();
    auto source = pattern(w, h);
    QSharedPointer<ZvImage> image = source;
    if (tiled) {
        // The tiled image is filled from the same pattern as the plain one, so both kinds of
        // storage are held to the same expected bytes.
        image = QSharedPointer<ZvTiledImage>::create();
        QVERIFY(image->init(w, h, ZvImageFormat8, ZvColor(0, 0, 0, 1)));
    }
    for (int y = 0; y < h; ++y) {
        image->lockRow(y);
        for (int x = 0; x < w; ++x) {
            uchar *p = image->data(unsigned(x), unsigned(y), true);
            std::memcpy(p, source->data(unsigned(x), unsigned(y), false), 4);
            p[2] = uchar(p[2] + 100); // no black pixel, which would hide a missing composite
            // Edge rows get alpha 40 + x. In the scattered case the middle row is translucent
            // throughout, and every third row has one such pixel at x = y * 5 % w. With w = 67 and
            // y = 15 that is x = 8 with alpha 15 * 7 + 8 = 113. Opaque and translucent rows thus
            // alternate, which would expose a writer that carries state from one row to the next.
            if (alpha == Transparent || (alpha == EdgeRowsTranslucent && (y == 0 || y == h - 1)))
                p[3] = alpha == Transparent ? 0 : uchar(40 + x);
            else if (alpha == ScatteredTranslucent && (y == h / 2 || (y % 3 == 0 && x == y * 5 % w)))
                p[3] = uchar(y * 7 + x);
        }
        image->unlockRow(y);
    }
    image->m_options.insert("quality", quality);
    image->m_options.insert("subsampling", subsampling);
    // Without this the writer could add EXIF or XMP markers, which the library's own file does not
    // have.
    image->m_options.insert("nometadata", 1);
    const QByteArray saved = encode(image.data());
    QVERIFY(!saved.isEmpty());
    // Compares the whole file, so headers, tables and coded data all have to agree, not only the
    // decoded pixels.
    QCOMPARE(saved, plainLibraryJpeg(*image, quality, subsampling));
}

void TestZvImageReaderWriterJpeg::markerOrderAndNoMetadata()
{
    auto img = pattern(32, 32);
    img->setIccProfile(QByteArray(300, 'p'));
    img->m_textMap.insert("key", "value");
    // The smallest valid EXIF block: big-endian header and an empty first directory.
    img->metadata()->rawExif = QByteArray("MM\0*\0\0\0\x08\0\0\0\0\0\0", 14);
    img->metadata()->setTitle("A title");

    // EXIF and XMP share the marker code 0xE1. XMP is noted as 0x1E1, a value no marker can have,
    // so the list shows which of the two came first.
    QList<int> order;
    const QList<Segment> segs = segments(encode(img.data()));
    for (const Segment &s : segs) {
        if (s.marker >= 0xE0 && s.marker <= 0xEF) {
            if (s.marker == 0xE1)
                order << (s.data.startsWith("Exif") ? 0xE1 : 0x1E1);
            else
                order << s.marker;
        }
    }
    // The order is JFIF, colour profile, text map, EXIF, XMP. JFIF has to follow the start of the
    // file directly.
    QCOMPARE(order, (QList<int>{ 0xE0, 0xE2, 0xEA, 0xE1, 0x1E1 }));
    QCOMPARE(segs.first().marker, 0xE0);
    QVERIFY(find(segs, 0xDB).offset > find(segs, 0xE2).offset);

    // The option drops EXIF and XMP only. The colour profile and the text map stay, which is why
    // tests that set it can still check the text marker.
    img->m_options.insert("nometadata", true);
    order.clear();
    for (const Segment &s : segments(encode(img.data())))
        if (s.marker >= 0xE0 && s.marker <= 0xEF)
            order << s.marker;
    QCOMPARE(order, (QList<int>{ 0xE0, 0xE2, 0xEA }));
}

void TestZvImageReaderWriterJpeg::iccProfileSplitAndJoined()
{
    auto img = pattern(16, 16);
    // One byte more than a chunk can hold. The length field reaches 65535 and counts its own 2
    // bytes, leaving 65533. The 14 bytes of identifier and numbering bring that down to 65519, so
    // the second chunk carries the single byte left.
    QByteArray profile(65520, 0);
    for (int i = 0; i < profile.size(); ++i)
        profile[i] = char(i * 7);
    img->setIccProfile(profile);
    const QByteArray jpeg = encode(img.data());
    QList<Segment> chunks;
    for (const Segment &s : segments(jpeg))
        if (s.marker == 0xE2)
            chunks << s;
    QCOMPARE(chunks.size(), 2);
    QCOMPARE(chunks[0].data.size(), 14 + 65519);
    QCOMPARE(chunks[1].data.size(), 14 + 1);
    // Index 12 is the sequence number, starting at 1, and index 13 the total, which is the same in
    // both chunks.
    QCOMPARE(int(chunks[0].data[12]), 1);
    QCOMPARE(int(chunks[1].data[12]), 2);
    QCOMPARE(int(chunks[0].data[13]), 2);
    QCOMPARE(int(chunks[1].data[13]), 2);

    ZvImage back;
    QVERIFY(decode(&back, jpeg));
    QCOMPARE(back.iccProfile(), profile);
}

void TestZvImageReaderWriterJpeg::iccChunksOutOfOrder()
{
    const QByteArray plain = encode(pattern(16, 16).data());
    ZvImage img;
    // Chunk 2 stands before chunk 1 in the file, so joining them in file order would give
    // "worldhello ". The sequence numbers must decide.
    QVERIFY(decode(&img, insertAfterApp0(plain, iccChunk(2, 2, "world") + iccChunk(1, 2, "hello "))));
    QCOMPARE(img.iccProfile(), QByteArray("hello world"));

    // A repeated sequence number: no profile rather than a wrong one.
    ZvImage dup;
    QVERIFY(decode(&dup, insertAfterApp0(plain, iccChunk(1, 2, "hello ") + iccChunk(1, 2, "world"))));
    QVERIFY(dup.iccProfile().isEmpty());
}

void TestZvImageReaderWriterJpeg::textMapRoundTrip()
{
    auto img = pattern(16, 16);
    // Characters of two and three bytes in UTF-8, which Latin-1 could not hold in full.
    img->m_textMap.insert("name", QString::fromUtf8("Bär € 日本"));
    // 70000 characters are more than the 65533 bytes one marker can carry, so the text has to be
    // split over two markers and joined again on reading.
    img->m_textMap.insert("long", QString(70000, QLatin1Char('x')));
    const QByteArray jpeg = encode(img.data());
    int app10 = 0;
    for (const Segment &s : segments(jpeg))
        if (s.marker == 0xEA)
            ++app10;
    QCOMPARE(app10, 2);

    ZvImage back;
    // A file that has a text block replaces the map as a whole, so this entry must not survive the
    // load. The comparison of the full maps below would show it.
    back.m_textMap.insert("stale", "gone");
    QVERIFY(decode(&back, jpeg));
    QCOMPARE(back.m_textMap, img->m_textMap);

    // An empty map writes no block, and reading a file without one keeps the map.
    img->m_textMap.clear();
    const QByteArray noText = encode(img.data());
    QCOMPARE(find(segments(noText), 0xEA).marker, 0);
    QVERIFY(decode(&back, noText));
    QCOMPARE(back.m_textMap.size(), 2);
}

void TestZvImageReaderWriterJpeg::textMapParsing()
{
    const QByteArray plain = encode(pattern(16, 16).data());
    ZvImage img;
    // The joined text is "a=1,b=2,,c,=d,e=x=y". The empty piece, "c" without an equals sign and
    // "=d" without a key are dropped. "e=x=y" is split at its first equals sign, so the value
    // keeps the second. The entry set here must be gone as well.
    img.m_textMap.insert("old", "entry");
    // Two markers whose texts are joined before splitting.
    QVERIFY(decode(&img, insertAfterApp0(plain, textMarker("a=1,b=2,,c,") + textMarker("=d,e=x=y"))));
    const QMap<QString, QString> expected{ { "a", "1" }, { "b", "2" }, { "e", "x=y" } };
    QCOMPARE(img.m_textMap, expected);
}

void TestZvImageReaderWriterJpeg::textMapLatin1Fallback()
{
    const QByteArray plain = encode(pattern(16, 16).data());
    ZvImage img;
    // A lone 0xFC is not valid UTF-8, so the text is read as Latin-1, where that byte is the
    // letter ü. The hex escape ends at the n; a letter from a to f in that place would be taken as
    // part of the number.
    QVERIFY(decode(&img, insertAfterApp0(plain, textMarker("city=M\xFCnchen"))));
    QCOMPARE(img.m_textMap.value("city"), QString::fromUtf8("München"));
}

void TestZvImageReaderWriterJpeg::oversizedMetadataLeftOut()
{
    auto img = pattern(16, 16);
    // A valid block padded with zeros to 64000 bytes. It must be left out entirely, because a cut
    // EXIF block would have offsets that point past its end.
    QByteArray exif("MM\0*\0\0\0\x08\0\0\0\0\0\0", 14);
    exif.append(QByteArray(64000 - exif.size(), 0));
    img->metadata()->rawExif = exif;
    // A merged packet over the limit falls back to a fresh one without the foreign property.
    const QByteArray label(70000, 'L');
    img->metadata()->rawXmp =
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
        "<rdf:Description rdf:about='' xmlns:xmp='http://ns.adobe.com/xap/1.0/' xmp:Label='" +
        label + "'/></rdf:RDF></x:xmpmeta>";
    img->metadata()->setTitle("Fresh");
    const QList<Segment> segs = segments(encode(img.data()));
    int exifMarkers = 0;
    QByteArray xmp;
    // Both blocks use the same marker code, so the identifier at the start of the data tells them
    // apart.
    for (const Segment &s : segs) {
        if (s.marker == 0xE1 && s.data.startsWith("Exif"))
            ++exifMarkers;
        else if (s.marker == 0xE1)
            xmp = s.data;
    }
    QCOMPARE(exifMarkers, 0);
    QVERIFY(!xmp.isEmpty());
    QVERIFY(xmp.size() < 64000);
    // The foreign label must be gone while the title set through the metadata object survives,
    // which shows that a new packet was built and not the old one shortened.
    QVERIFY(!xmp.contains("LLLL"));
    QVERIFY(xmp.contains("Fresh"));
}

void TestZvImageReaderWriterJpeg::loadMetaReadsHeaderOnly()
{
    auto src = pattern(3000, 2000);
    src->m_textMap.insert("k", "v");
    src->setIccProfile(QByteArray(100, 'i'));
    src->metadata()->setTitle("Probe");
    QTemporaryDir dir;
    const QString path = dir.filePath("big.jpg");
    // Saved through the image itself and not through encode(), since loadMeta() below takes a path
    // and also picks the suffix up from it.
    QVERIFY(src->save(path, {}));

    ZvImageMeta meta;
    QVERIFY(meta.loadMeta(path));
    QCOMPARE(meta.width(), 3000);
    QCOMPARE(meta.height(), 2000);
    QCOMPARE(meta.format(), ZvImageFormat8);
    // State 1 stands for a header without pixels. The reader alone leaves 2 after a decode, and a
    // full load by path ends at 3.
    QCOMPARE(meta.loadState(), 1);
    // With no pixels loaded, data() gives null at both corners even though width and height are
    // set. Code that works on such an object has to check for that.
    QVERIFY(meta.data(0, 0, false) == nullptr);
    QVERIFY(meta.data(2999, 1999, false) == nullptr);
    QCOMPARE(meta.iccProfile(), QByteArray(100, 'i'));
    QCOMPARE(meta.m_textMap.value("k"), QString("v"));
    QCOMPARE(meta.metadata()->title, QString("Probe"));
    QCOMPARE(meta.m_fileSuffix, QString("jpg"));
}

void TestZvImageReaderWriterJpeg::existingImageOfOtherSize()
{
    const QByteArray jpeg = encode(pattern(20, 10).data());
    // An image that already has the file's size and format is filled. One that differs in width or
    // in format makes the load fail, and it keeps its size.
    ZvImage same(20, 10, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    QVERIFY(decode(&same, jpeg));
    ZvImage other(21, 10, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    QVERIFY(!decode(&other, jpeg));
    QCOMPARE(other.width(), 21);
    ZvImage otherFormat(20, 10, ZvImageFormat16, ZvColor(0, 0, 0, 0));
    QVERIFY(!decode(&otherFormat, jpeg));
}

void TestZvImageReaderWriterJpeg::cancelRead()
{
    const QByteArray jpeg = encode(pattern(64, 600).data());
    ZvImage img;
    // The picture has 600 rows and the progress object is set up with 100, so the load has to stop
    // long before its end.
    auto progress = QSharedPointer<CancelAt>::create(100);
    QVERIFY(!decode(&img, jpeg, progress));
    // A stopped load must not leave the image active. failingDevice() checks the same for an image
    // whose save failed.
    QVERIFY(!img.isActive());
    // Progress counts rows, so its maximum is the picture's height. A final value below 110 means
    // that the reader stopped within ten rows of the 100.
    QCOMPARE(progress->maximum(), 600);
    QVERIFY(progress->value() < 110);
}

void TestZvImageReaderWriterJpeg::cancelWrite()
{
    auto img = pattern(64, 600);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ZvImageReaderWriterJpeg writer(img.data(), 90, true);
    auto progress = QSharedPointer<CancelAt>::create(100);
    QVERIFY(!writer.save(&buffer, progress));
    // The writer, too, has to look at the cancel flag at least every few rows, not only at the
    // end.
    QVERIFY(progress->value() < 110);
}

void TestZvImageReaderWriterJpeg::failingDevice_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("shortWrite");
    // The three rows fail on the first write, on a later write once 8192 bytes are through, and by
    // a count that is smaller than asked for but not negative.
    QTest::newRow("error at once") << qint64(0) << false;
    QTest::newRow("error later") << qint64(8192) << false;
    QTest::newRow("short write") << qint64(5000) << true;
}

void TestZvImageReaderWriterJpeg::failingDevice()
{
    QFETCH(qint64, limit);
    QFETCH(bool, shortWrite);
    auto img = pattern(300, 300);
    BrokenDevice device(limit, shortWrite);
    // Unbuffered, so that the results of writeData() reach the writer directly instead of being
    // held back by a buffer of the device.
    device.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    ZvImageReaderWriterJpeg writer(img.data(), 90, true);
    QVERIFY(!writer.save(&device, {}));
    QVERIFY(!img->isActive());
}

void TestZvImageReaderWriterJpeg::hostileInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    auto base = pattern(96, 64);
    const QByteArray good = encode(base.data());
    base->m_options.insert("progressive", true);
    const QByteArray progressive = encode(base.data());
    const QList<Segment> segs = segments(good);
    const Segment sof = find(segs, 0xC0);
    const Segment sos = find(segs, 0xDA);
    // offset is the position of the marker's 0xFF. Two bytes of marker and two of length come
    // before the data, so the coded picture starts at offset + 4 + data size. In the same way the
    // frame's length is at offset + 2, its height at offset + 5 and its width at offset + 7.
    const int scanStart = sos.offset + 4 + sos.data.size();

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("only SOI") << QByteArray("\xFF\xD8", 2);
    // Ends after the high byte of the height, in the middle of the frame header.
    QTest::newRow("truncated header") << good.left(sof.offset + 6);
    QTest::newRow("truncated scan") << good.left(scanStart + (good.size() - scanStart) / 2);
    QTest::newRow("truncated progressive") << progressive.left(progressive.size() * 2 / 3);

    // Puts a Huffman table marker with an empty body 40 bytes into the coded data. Four bytes
    // replace four, so the file keeps its length and only the content is wrong.
    QByteArray markerInScan = good;
    markerInScan.replace(scanStart + 40, 4, QByteArray("\xFF\xC4\x00\x02", 4));
    QTest::newRow("marker inside scan") << markerInScan;

    QByteArray badSofLength = good;
    // Declares 0xFFF0, or 65520 bytes, for the frame header, far more than the file has left.
    badSofLength[sof.offset + 2] = char(0xFF);
    badSofLength[sof.offset + 3] = char(0xF0);
    QTest::newRow("frame length past data") << badSofLength;

    // The marker claims 65535 bytes, but the file ends 10 bytes after the length field.
    QTest::newRow("APP1 length past data") << QByteArray("\xFF\xD8\xFF\xE1\xFF\xFF"
                                                         "Exif\0\0MM\0*",
                                                         16);

    // 65000 is 0xFDE8 and lies just under the library's own limit of 65500, so the library accepts
    // the header. As RGBA the picture would take about 17 GB, while the file holds data for 96 by
    // 64 pixels.
    QByteArray huge = good;
    huge[sof.offset + 5] = char(0xFD); // height 65000
    huge[sof.offset + 6] = char(0xE8);
    huge[sof.offset + 7] = char(0xFD); // width 65000
    huge[sof.offset + 8] = char(0xE8);
    QTest::newRow("huge declared size") << huge;

    QByteArray zero = good;
    zero[sof.offset + 7] = 0;
    zero[sof.offset + 8] = 0;
    QTest::newRow("zero width") << zero;

    QByteArray garbage("\xFF\xD8", 2);
    // A fixed seed gives the same 3000 bytes on each run, so a failure can be repeated. The
    // unsigned arithmetic wraps by definition, and the byte is taken from bits 16 to 23.
    quint32 seed = 12345;
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 1103515245u + 12345u;
        garbage.append(char(seed >> 16));
    }
    QTest::newRow("garbage after SOI") << garbage;
    QTest::newRow("CMYK") << cmykJpeg();
}

void TestZvImageReaderWriterJpeg::hostileInput()
{
    QFETCH(QByteArray, bytes);
    // One timer covers both the decode and the header read, so an input that merely makes either
    // of them slow fails too.
    QElapsedTimer timer;
    timer.start();
    ZvImage img;
    auto progress = QSharedPointer<ZvProgress>::create();
    QVERIFY(!decode(&img, bytes, progress));
    QVERIFY2(!progress->lastError().isEmpty(), "no error message");
    ZvImageMeta meta;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ZvImageReaderWriterJpeg reader(&meta, 90, true);
    // Its result is not checked because the table mixes both kinds: a file cut in its scan still
    // has a complete header, while an empty one has none.
    reader.loadMeta(&buffer); // header-level faults fail here too; nothing may crash
    QVERIFY(timer.elapsed() < 5000);
}

void TestZvImageReaderWriterJpeg::djpegDecodesOurFiles()
{
    const QString djpeg = tool("djpeg");
    QVERIFY2(!djpeg.isEmpty(), "djpeg is missing: scripts/install-deps installs it");
    QTemporaryDir dir;
    auto img = pattern(333, 222);
    // 70000 bytes make two profile markers, so the peer also has to step over a split profile and
    // the text marker.
    img->setIccProfile(QByteArray(70000, 'c'));
    img->m_textMap.insert("a", "b");
    for (bool progressive : { false, true }) {
        img->m_options.insert("progressive", progressive);
        const QString path = dir.filePath(progressive ? "p.jpg" : "b.jpg");
        QVERIFY(img->save(path, {}));
        QByteArray out, err;
        QVERIFY(run(djpeg, { "-pnm", path }, &out, &err));
        // djpeg reports damaged or surplus data on its error output, so even a warning counts as a
        // fault in our file.
        QVERIFY2(err.isEmpty(), err.constData());
        QVERIFY(out.startsWith("P6\n333 222\n255\n"));
        // The header is 3 + 8 + 4 = 15 bytes, and three bytes for each of the 333 * 222 pixels
        // follow it.
        QCOMPARE(out.size(), 15 + 333 * 222 * 3);
    }
}

// Tables made for the picture change the coding only: the peer decodes the same pixels from fewer bytes.
void TestZvImageReaderWriterJpeg::optimizedTablesKeepThePixels()
{
    const QString djpeg = tool("djpeg");
    QVERIFY2(!djpeg.isEmpty(), "djpeg is missing: scripts/install-deps installs it");
    QTemporaryDir dir;
    auto img = pattern(333, 222);
    QByteArray pixels[2];
    qint64 sizes[2] = {};
    // The flag doubles as the array index: 0 holds the result with the standard tables, 1 the one
    // with tables made for the picture.
    for (bool optimize : { false, true }) {
        img->m_options.insert("optimize", optimize);
        const QByteArray jpeg = encode(img.data(), 80, true);
        const QString path = dir.filePath(optimize ? "o.jpg" : "d.jpg");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(jpeg) == jpeg.size());
        file.close();
        QByteArray err;
        QVERIFY(run(djpeg, { "-pnm", path }, &pixels[optimize], &err));
        QVERIFY2(err.isEmpty(), err.constData());
        sizes[optimize] = jpeg.size();
    }
    QVERIFY(pixels[0].startsWith("P6\n333 222\n255\n"));
    // Huffman coding loses nothing, so the decoded pixels must be identical and not merely close.
    QVERIFY(pixels[1] == pixels[0]);
    QVERIFY2(sizes[1] < sizes[0], qPrintable(QStringLiteral("%1 against %2 bytes").arg(sizes[1]).arg(sizes[0])));
}

// A photograph-like file of the peer's own making (4:2:0, as cameras write).
static QString peerJpeg(const QTemporaryDir &dir, const QString &name, const QStringList &options)
{
    // The picture is 1003 by 601. Both sizes are odd, so the reduced sizes expected in the tests
    // come out only if the reader rounds up.
    const QString ppm = dir.filePath(name + ".ppm");
    const QString jpg = dir.filePath(name + ".jpg");
    // Without the conversion to three channels the PPM writer would decide the pixel layout from
    // the image's own format.
    if (!pattern(1003, 601)->toQImage().convertToFormat(QImage::Format_RGB888).save(ppm, "PPM"))
        return QString();
    if (!run(tool("cjpeg"), options + QStringList{ "-outfile", jpg, ppm }))
        return QString();
    return jpg;
}

// RGB of every pixel; alpha must be opaque everywhere.
static QByteArray rgbOf(ZvImage &image)
{
    QByteArray rgb;
    rgb.reserve(image.width() * image.height() * 3);
    for (int y = 0; y < image.height(); ++y) {
        image.lockRow(y);
        for (int x = 0; x < image.width(); ++x) {
            const uchar *p = image.data(unsigned(x), unsigned(y), false);
            // An empty result cannot equal the peer's pixels, so one pixel that is not opaque
            // fails the comparison in the caller.
            if (p[3] != 255)
                return QByteArray();
            rgb.append(reinterpret_cast<const char *>(p), 3);
        }
        image.unlockRow(y);
    }
    return rgb;
}

void TestZvImageReaderWriterJpeg::reducedDecodeMatchesDjpeg_data()
{
    // decodesize asks for at least that size: the reader reduces by the largest
    // of 1/2, 1/4 and 1/8 that keeps it, never more.
    QTest::addColumn<QSize>("target");
    QTest::addColumn<int>("denominator");
    // Half of 1003 by 601, rounded up, is 502 by 301. A target 503 wide is one more than that, so
    // the file has to be decoded in full; the next row asks for exactly 502 by 301 and gets it.
    QTest::newRow("just over half") << QSize(503, 300) << 1;
    QTest::newRow("half") << QSize(502, 301) << 2;
    // A quarter is 251 by 151 and covers 250 by 100, while an eighth is only 126 by 76. The row
    // after this asks for exactly that eighth.
    QTest::newRow("quarter") << QSize(250, 100) << 4;
    QTest::newRow("eighth") << QSize(126, 76) << 8;
    QTest::newRow("smaller than an eighth") << QSize(40, 30) << 8;
}

void TestZvImageReaderWriterJpeg::reducedDecodeMatchesDjpeg()
{
    QFETCH(QSize, target);
    QFETCH(int, denominator);
    QVERIFY2(!tool("cjpeg").isEmpty() && !tool("djpeg").isEmpty(),
             "libjpeg-turbo-progs is missing: scripts/install-deps installs it");
    QTemporaryDir dir;
    const QString file = peerJpeg(dir, "photo", { "-quality", "85" });
    QVERIFY(!file.isEmpty());
    ZvImage image;
    image.m_options.insert("decodesize", target);
    QVERIFY(image.load(file, {}));
    // Rounds up as the library does: for a quarter (1003 + 3) / 4 = 251 and (601 + 3) / 4 = 151.
    QCOMPARE(image.width(), (1003 + denominator - 1) / denominator);
    QCOMPARE(image.height(), (601 + denominator - 1) / denominator);
    QByteArray out;
    QVERIFY(run(tool("djpeg"), { "-scale", QStringLiteral("1/%1").arg(denominator), "-pnm", file }, &out));
    const QByteArray header = QStringLiteral("P6\n%1 %2\n255\n").arg(image.width()).arg(image.height()).toLatin1();
    QVERIFY(out.startsWith(header));
    // The peer reduces with the same library routine, so the pixels have to be equal, not just
    // similar.
    QVERIFY(out.mid(header.size()) == rgbOf(image));
    // The metadata probe always gives the file's own size.
    ZvImageMeta meta;
    meta.m_options.insert("decodesize", target);
    QVERIFY(meta.loadMeta(file));
    QCOMPARE(meta.width(), 1003);
}

void TestZvImageReaderWriterJpeg::fullDecodeMatchesDjpeg_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("4:2:0") << QStringList{ "-quality", "85" };
    QTest::newRow("4:4:4 progressive") << QStringList{ "-quality", "92", "-sample", "1x1", "-progressive" };
    QTest::newRow("grey") << QStringList{ "-grayscale" };
}

void TestZvImageReaderWriterJpeg::fullDecodeMatchesDjpeg()
{
    QFETCH(QStringList, options);
    QVERIFY2(!tool("cjpeg").isEmpty() && !tool("djpeg").isEmpty(),
             "libjpeg-turbo-progs is missing: scripts/install-deps installs it");
    QTemporaryDir dir;
    const QString file = peerJpeg(dir, "photo", options);
    QVERIFY(!file.isEmpty());
    QByteArray out;
    // -rgb makes djpeg expand a grey file to three channels. Without it the output would be a one
    // channel file with another header, and the comparison with RGB would not be possible.
    QVERIFY(run(tool("djpeg"), { "-rgb", "-pnm", file }, &out));
    QVERIFY(out.startsWith("P6\n1003 601\n255\n"));
    // A plain image is filled in place, a tiled one through the row buffer.
    ZvImage image;
    QVERIFY(image.load(file, {}));
    // The header "P6", the size and 255 with their line ends take 3 + 9 + 4 = 16 bytes.
    QVERIFY(out.mid(16) == rgbOf(image));
    ZvTiledImage tiled;
    QVERIFY(tiled.load(file, {}));
    QVERIFY(out.mid(16) == rgbOf(tiled));
}

void TestZvImageReaderWriterJpeg::reducedViewCloseToFullPath_data()
{
    // Targets that make the reader decode at 1/2, 1/4 and 1/8.
    QTest::addColumn<QSize>("target");
    QTest::addColumn<int>("denominator");
    // The file is 1600 by 1066. Half is 800 by 533, a quarter 400 by 267 and an eighth 200 by 134,
    // each rounded up, so every target is met by its own reduction but not by the next smaller
    // one.
    QTest::newRow("1/2") << QSize(800, 533) << 2;
    QTest::newRow("1/4") << QSize(400, 267) << 4;
    QTest::newRow("1/8") << QSize(200, 133) << 8;
}

// The view job decodes at a reduced size and filters to the target; the result
// must stay within a level on average of filtering the full-size decode, so the
// filter must sample the reduced pixels where the full-size ones were.
void TestZvImageReaderWriterJpeg::reducedViewCloseToFullPath()
{
    QFETCH(QSize, target);
    QFETCH(int, denominator);
    const QString convert = tool("convert");
    QVERIFY2(!convert.isEmpty(), "ImageMagick is missing: scripts/install-deps installs it");
    QTemporaryDir dir;
    const QString file = dir.filePath("photo.jpg");
    // Soft colours, grain and hard-edged shapes, 4:2:0 at quality 85, as cameras write.
    QVERIFY(run(convert, { "-size",
                           "1600x1066",
                           "-seed",
                           "7",
                           "plasma:fractal",
                           "-attenuate",
                           "0.3",
                           "+noise",
                           "Gaussian",
                           "-fill",
                           "black",
                           "-draw",
                           "rectangle 101,301 503,499",
                           "-draw",
                           "circle 1100,500 1100,700",
                           "-draw",
                           "line 0,900 1599,950",
                           "-quality",
                           "85",
                           "-sampling-factor",
                           "2x2",
                           file }));
    auto full = ZvImageSPtr::create();
    QVERIFY(full->load(file, {}));
    auto reduced = ZvImageSPtr::create();
    reduced->m_options.insert("decodesize", target);
    QVERIFY(reduced->load(file, {}));
    // Confirms that the load was reduced as planned. With a full-size decode both paths would be
    // the same and the test would prove nothing.
    QCOMPARE(reduced->width(), (full->width() + denominator - 1) / denominator);
    ZvImage a, b;
    // Both images are filtered to the same target size, so the pixels can be compared one to one
    // whatever size they were decoded at.
    QVERIFY(a.scaled(full, {}, unsigned(target.width()), unsigned(target.height())));
    QVERIFY(b.scaled(reduced, {}, unsigned(target.width()), unsigned(target.height())));
    int largest = 0;
    qint64 sum = 0;
    for (int y = 0; y < target.height(); ++y) {
        const uchar *p = a.data(0, unsigned(y), false), *q = b.data(0, unsigned(y), false);
        for (int x = 0; x < target.width() * 4; ++x) {
            const int d = std::abs(int(p[x]) - int(q[x]));
            sum += d;
            largest = std::max(largest, d);
        }
    }
    // The mean is taken over all four channels of each target pixel, alpha included. A shift in
    // sampling position would raise it everywhere, while the largest difference speaks only for
    // single places.
    const double mean = double(sum) / (double(target.width()) * target.height() * 4);
    qInfo("reduced 1/%d vs full-size path: largest %d, mean %.3f levels", denominator, largest, mean);
    QVERIFY2(mean < 1.0, qPrintable(QString::number(mean)));
    // Only at the hard edges of the shapes, where the decoder's own reduction rings.
    QVERIFY2(largest <= 48, qPrintable(QString::number(largest)));
}

void TestZvImageReaderWriterJpeg::exiftoolRoundTrip()
{
    const QString exiftool = tool("exiftool");
    QVERIFY2(!exiftool.isEmpty(), "exiftool is missing: scripts/install-deps installs it");
    QTemporaryDir dir;
    // The first file is ours and gets changed by the peer, thumb is the picture embedded in it,
    // and the second file is what our writer makes after reading the first.
    const QString first = dir.filePath("first.jpg");
    const QString thumb = dir.filePath("thumb.jpg");
    const QString second = dir.filePath("second.jpg");
    auto img = pattern(400, 300);
    QVERIFY(img->save(first, {}));
    QVERIFY(img->toQImage().scaled(160, 120).save(thumb, "JPG", 98));

    // The peer writes EXIF (with a thumbnail and GPS) and XMP into our file.
    QVERIFY(run(exiftool, { "-q", "-overwrite_original", "-DocumentName=Placeholder title with room to spare",
                            "-Artist=Ann Example", "-GPSLatitude=47.5", "-GPSLatitudeRef=N", "-GPSLongitude=8.25",
                            "-GPSLongitudeRef=E", "-Orientation#=6", "-ThumbnailImage<=" + thumb,
                            "-XMP-dc:Source=xmp source", first }));

    ZvImage read;
    QVERIFY(read.load(first, {}));
    // A load by path goes through the whole sequence and ends at state 3, one more than the reader
    // alone leaves.
    QCOMPARE(read.loadState(), 3);
    QSharedPointer<ZvImageMetadata> md = read.metadata();
    QCOMPARE(md->title, QString("Placeholder title with room to spare"));
    QCOMPARE(md->author, QString("Ann Example"));
    // EXIF keeps degrees, minutes and seconds as fractions. 47.5 is 47 degrees 30 minutes and 8.25
    // is 8 degrees 15 minutes, so both come back without rounding.
    QCOMPARE(md->latitude, 47.5);
    QCOMPARE(md->longitude, 8.25);
    QCOMPARE(md->source, QString("xmp source"));
    QCOMPARE(read.thumb().size(), QSize(160, 120));
    QCOMPARE(read.orientation(), 6); // from the primary directory, where the peer puts it

    // Our writer carries the changed values back into the peer's structures.
    md->setTitle("New title");
    // EXIF stores the size of the angle and the hemisphere in separate fields. Going from 47.5 to
    // -33.75 means that the reference must change from N to S along with the number.
    md->latitude = -33.75;
    md->longitude = 151.5;
    QVERIFY(read.save(second, {}));

    QByteArray json;
    QVERIFY(run(exiftool, { "-j", "-n", "-G", second }, &json));
    // -j gives an array with one object per file, -G puts the group in front of each name, and -n
    // gives plain numbers, so the orientation can be read as an integer.
    const QJsonObject tags = QJsonDocument::fromJson(json).array().at(0).toObject();
    QCOMPARE(tags.value("EXIF:DocumentName").toString(), QString("New title"));
    QCOMPARE(tags.value("EXIF:Artist").toString(), QString("Ann Example"));
    QCOMPARE(tags.value("EXIF:Orientation").toInt(), 6);
    // The composite value joins angle and hemisphere, so a stale N would show up here as a
    // positive 33.75.
    QCOMPARE(tags.value("Composite:GPSLatitude").toDouble(), -33.75);
    QCOMPARE(tags.value("Composite:GPSLongitude").toDouble(), 151.5);
    QCOMPARE(tags.value("XMP:Source").toString(), QString("xmp source"));
    // The title must have been changed in both places, EXIF and XMP. The artist and the XMP source
    // were not touched and have to be carried over.
    QCOMPARE(tags.value("XMP:Title").toString(), QString("New title"));

    QByteArray thumbBytes;
    // -b gives the thumbnail's raw bytes. That they decode to the original size shows that the
    // block was still found after the directories were rewritten.
    QVERIFY(run(exiftool, { "-b", "-ThumbnailImage", second }, &thumbBytes));
    QCOMPARE(QImage::fromData(thumbBytes).size(), QSize(160, 120));
}

void TestZvImageReaderWriterJpeg::bandReaderGivesLoadPixels_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("skip");
    auto base = pattern(157, 93);
    // Any bytes do: the reader carries the profile, it does not read it.
    base->setIccProfile(QByteArray(300, 'p'));
    QTest::newRow("4:2:0, from the top") << encode(base.data(), 85, true) << 0;
    QTest::newRow("4:4:4, rows passed over") << encode(base.data(), 95, false) << 11;
    base->m_options.insert("progressive", true);
    QTest::newRow("progressive") << encode(base.data(), 85, true) << 5;
    QImage grey(61, 40, QImage::Format_Grayscale8);
    // The values run up to 60 * 4 + 39 = 279 and wrap at 256, which puts a hard edge into the
    // lower right of the picture.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 61; ++x)
            grey.scanLine(y)[x] = uchar(x * 4 + y);
    QByteArray greyBytes;
    QBuffer buffer(&greyBytes);
    buffer.open(QIODevice::WriteOnly);
    grey.save(&buffer, "JPG", 90);
    QTest::newRow("grey") << greyBytes << 3;
}

// Bands of any height, rows passed over first or not, give the pixels and the profile of a
// whole load.
void TestZvImageReaderWriterJpeg::bandReaderGivesLoadPixels()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, skip);
    QTemporaryDir dir;
    const QString path = fileWith(dir, QStringLiteral("bands.jpg"), bytes);
    QVERIFY(!path.isEmpty());
    ZvImage whole;
    QVERIFY(whole.load(path, {}));

    ZvJpegBandReader reader;
    ZvImage meta;
    QVERIFY(reader.open(path, meta));
    QCOMPARE(QSize(reader.width(), reader.height()), QSize(whole.width(), whole.height()));
    QCOMPARE(meta.iccProfile(), whole.iccProfile());
    // open() fills in the profile but does not give the image a size. The size comes from the
    // reader, and the caller provides its own image for the rows.
    QCOMPARE(meta.width(), 0);
    // With a null image the rows are decoded and dropped. A skip of 0 is allowed and must succeed
    // as well.
    QVERIFY(reader.read(nullptr, 0, skip));
    ZvImage band(reader.width(), 13, ZvImageFormat8, ZvColor(0, 0, 0, -1));
    for (int y = skip; y < reader.height();) {
        QCOMPARE(reader.nextRow(), y);
        // Heights run from 3 to 13, the height of the band image, and are cut to the rows left.
        // From row 0 the first steps are 3 rows, then 6 at row 3, then 12 at row 9.
        const int n = qMin(reader.height() - y, 3 + y % 11);
        // The rows go to the bottom of the band image: 6 rows land in its rows 7 to 12. This
        // checks the start row argument, which filling from 0 would leave untested.
        QVERIFY(reader.read(&band, 13 - n, n));
        for (int k = 0; k < n; ++k) {
            if (std::memcmp(band.data(0, unsigned(13 - n + k), false), whole.data(0, unsigned(y + k), false),
                            size_t(whole.rowBytes())) != 0)
                QFAIL(qPrintable(QStringLiteral("row %1").arg(y + k)));
        }
        y += n;
    }
    // Past the end is an error, not a row of zeros.
    QVERIFY(!reader.read(&band, 0, 1));
}

void TestZvImageReaderWriterJpeg::bandReaderFailsOnTruncatedFile()
{
    auto base = pattern(120, 200);
    QByteArray bytes = encode(base.data());
    // Half of the file still holds the complete header, so open() succeeds and the fault appears
    // only while rows are read.
    bytes.truncate(bytes.size() / 2);
    QTemporaryDir dir;
    const QString path = fileWith(dir, QStringLiteral("half.jpg"), bytes);
    QVERIFY(!path.isEmpty());
    ZvJpegBandReader reader;
    ZvImage meta;
    QVERIFY(reader.open(path, meta));
    ZvImage band(reader.width(), 50, ZvImageFormat8, ZvColor(0, 0, 0, -1));
    ZvResult<> read;
    // Stops at the first band that fails and keeps its result. The 200 rows make four bands of 50,
    // and one of them has to run into the missing data.
    for (int y = 0; y < reader.height() && read; y += 50)
        read = reader.read(&band, 0, 50);
    QVERIFY(!read);
    QVERIFY(!read.error().isEmpty());
    // A reader that has failed must go on failing, so a caller cannot pick up rows from a broken
    // decode.
    QVERIFY(!reader.read(&band, 0, 1));

    ZvJpegBandReader missing;
    QVERIFY(!missing.open(dir.filePath(QStringLiteral("none.jpg")), meta));
}

void TestZvImageReaderWriterJpeg::rowWriterGivesSaveBytes_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("quality");
    QTest::addColumn<int>("batch");
    QTest::addColumn<bool>("translucent");
    QTest::newRow("4:4:4, a row at a time") << QSize(67, 45) << 90 << 1 << false;
    // Seven rows do not fill the 16 rows of a 4:2:0 block line, so the batches end in the middle
    // of one, and the last batch has just 3 rows.
    QTest::newRow("4:2:0, odd batches") << QSize(67, 45) << 75 << 7 << false;
    QTest::newRow("more rows a call than the library takes") << QSize(33, 70) << 95 << 40 << false;
    QTest::newRow("translucent rows composited") << QSize(40, 30) << 90 << 5 << true;
    // Both ways of writing have to turn quality 0 into the same setting, whichever that is.
    QTest::newRow("quality out of range") << QSize(20, 20) << 0 << 3 << false;
    QTest::newRow("one pixel") << QSize(1, 1) << 90 << 1 << false;
}

// Rows given in any batches make the bytes save() writes for the picture they make up.
void TestZvImageReaderWriterJpeg::rowWriterGivesSaveBytes()
{
    QFETCH(QSize, size);
    QFETCH(int, quality);
    QFETCH(int, batch);
    QFETCH(bool, translucent);
    auto picture = pattern(size.width(), size.height());
    if (translucent) {
        // One pixel in every third row is made translucent, with alpha 0 in the first and 27 * 7 =
        // 189 in the last such row. The rows between them stay opaque.
        for (int y = 0; y < size.height(); y += 3)
            picture->data(unsigned(y % size.width()), unsigned(y), true)[3] = uchar(y * 7);
    }
    picture->m_options.insert("quality", quality);
    // Keeps EXIF and XMP out of the expected file. The text map is still written under this
    // option, so the same text is given to the row writer below.
    picture->m_options.insert("nometadata", 1);
    picture->m_textMap.insert(QStringLiteral("q"), QString::number(quality));
    const QByteArray expected = encode(picture.data());
    QVERIFY(!expected.isEmpty());

    ZvJpegRowWriter writer(size.width(), size.height(), quality, { { QStringLiteral("q"), QString::number(quality) } });
    std::vector<const uchar *> rows;
    for (int y = 0; y < size.height(); y += batch) {
        rows.clear();
        // The last batch is cut at the picture's height, since giving more rows than announced is
        // an error, as the next test shows.
        for (int k = y; k < qMin(y + batch, size.height()); ++k)
            rows.push_back(picture->data(0, unsigned(k), false));
        QVERIFY(writer.write(rows.data(), int(rows.size())));
    }
    QCOMPARE(writer.finish(), expected);
}

void TestZvImageReaderWriterJpeg::rowWriterRefusesWrongRowCounts()
{
    auto picture = pattern(16, 4);
    // Five row pointers for a picture of four rows; the fifth is row 0 again, so the surplus row
    // still points at valid pixels.
    const uchar *rows[5];
    for (int k = 0; k < 5; ++k)
        rows[k] = picture->data(0, unsigned(k % 4), false);
    ZvJpegRowWriter tooMany(16, 4, 90, {});
    // Too many rows are refused at the call that passes the height. finish() then gives nothing,
    // and the reason can still be read from error().
    QVERIFY(!tooMany.write(rows, 5));
    QVERIFY(tooMany.finish().isEmpty());
    QVERIFY(!tooMany.error().isEmpty());
    ZvJpegRowWriter tooFew(16, 4, 90, {});
    // Three of four rows are a correct start, so write() accepts them. That the picture is
    // incomplete can only be known in finish(), which gives no bytes instead of a short file.
    QVERIFY(tooFew.write(rows, 3));
    QVERIFY(tooFew.finish().isEmpty());
    // The constructor cannot report a width of 0, so the refusal has to come from write() and
    // finish().
    ZvJpegRowWriter empty(0, 4, 90, {});
    QVERIFY(!empty.write(rows, 1));
    QVERIFY(empty.finish().isEmpty());
}

// Runs with a core application only, so no display is needed. The moc file is included below
// because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_GUILESS_MAIN(TestZvImageReaderWriterJpeg)
#include "tst_zvimagereaderwriterjpeg.moc"
