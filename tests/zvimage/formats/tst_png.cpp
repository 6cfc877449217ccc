// PNG reader and writer through libpng: colour types, metadata chunks,
// colour profile chunks, float and 16-bit data, and failures.
#include <QtTest>

#include "support/testsettings.h"

#include <QBuffer>
#include <QColorSpace>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/zvimage.h"
#include "formats/png/zvimagereaderwriterpng.h"
#include "formats/zvimagemeta.h"
#include "metadata/zvimagemetadata.h"
#include "pngbuilder.h"
#include "progress/zvprogress.h"
#include "support/exifbuilder.h"
#include "testdevices.h"

using namespace PngBuilder;

namespace {

// Calls the PNG reader directly, so neither an extension nor a signature chooses the format. The
// copy gives QBuffer an array it may modify.
bool loadPng(ZvImage *image, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ZvImageReaderWriterPng reader(image);
    return reader.load(&buffer, QSharedPointer<ZvProgress>());
}

// Returns what was written even if the save failed. Tests that need a complete file check ok.
QByteArray savePng(ZvImage *image, bool *ok = nullptr)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ZvImageReaderWriterPng writer(image);
    const bool result = writer.save(&buffer, QSharedPointer<ZvProgress>()).ok();
    if (ok)
        *ok = result;
    return bytes;
}

// Chunk types of a PNG file in order, with their data.
QList<QPair<QByteArray, QByteArray>> chunks(const QByteArray &png)
{
    QList<QPair<QByteArray, QByteArray>> list;
    // The first chunk follows the 8-byte signature.
    int p = 8;
    // A chunk has at least 12 bytes: length, type and CRC of 4 bytes each. A shorter rest ends the
    // loop.
    while (p + 12 <= png.size()) {
        const int len = qFromBigEndian<qint32>(png.constData() + p);
        list.append({ png.mid(p + 4, 4), png.mid(p + 8, len) });
        // The stored length counts the data alone. IHDR with its 13 bytes starts at 8, so the next
        // chunk starts at 8 + 12 + 13 = 33.
        p += 12 + len;
    }
    return list;
}

// Returns the first chunk of the type. An empty result can mean a chunk without data as well as
// none at all.
QByteArray chunkData(const QByteArray &png, const char *type)
{
    for (const auto &c : chunks(png))
        if (c.first == type)
            return c.second;
    return QByteArray();
}

// If the file cannot be opened the result is empty, and the Adobe RGB row of profileChunksOnSave
// then fails for want of an iCCP chunk.
QByteArray adobeProfile()
{
    QFile f(QStringLiteral(ZV_SOURCE_ROOT "/zvlib/zvimage/resources/AdobeRGB1998.icc"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fills 8-bit and 16-bit images; a float image keeps its initial fill. Alpha varies like the
// colours, so a round trip also shows that colours under low alpha survive.
ZvImageSPtr gradient(int w, int h, ZvImageFormat format)
{
    auto image = ZvImageSPtr::create(w, h, format, ZvColor(0, 0, 0, 0));
    for (int y = 0; y < h; ++y) {
        uchar *p = image->data(0, unsigned(y), true);
        // i runs over channel values, four per pixel. The products wrap by the cast: in 8 bits, i
        // = 37 in row 0 gives 259, stored as 3.
        for (int i = 0; i < w * 4; ++i) {
            if (format == ZvImageFormat8)
                p[i] = uchar(i * 7 + y * 13);
            else if (format == ZvImageFormat16)
                reinterpret_cast<quint16 *>(p)[i] = quint16(i * 997 + y * 3001);
        }
    }
    return image;
}

// A photograph-like sample: smooth, with noise, as the views of an export are.
int smoothNoisy(int x, int y, int channel, quint32 random)
{
    // The wave stays between 38 and 218, and channel + 1 gives each channel its own wavelength.
    const double smooth = 128 + 90 * std::sin(x * 0.013 * (channel + 1)) * std::cos(y * 0.021);
    // The noise runs from -6 to 6, so results lie between 32 and 224 and the bounds are not
    // reached.
    return qBound(0, int(smooth) + int(random % 13) - 6, 255);
}

// 8-bit RGBA whose rows of each band of eight favour one row filter: none (sparse noise), sub
// (a ramp along the row, shifted by half the range per row), up (rows repeated), average (a
// photograph) and Paeth (ramps up and down at once).
ZvImageSPtr filterBands(int w)
{
    auto image = ZvImageSPtr::create(w, 40, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    quint32 seed = 12345;
    // A linear congruential generator with a fixed seed: each run gets the same image, and with it
    // the same filter choices. The upper 16 bits are used because the low bits of such a generator
    // repeat after short periods.
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    const quint32 shift = next();
    for (int y = 0; y < 40; ++y) {
        uchar *p = image->data(0, unsigned(y), true);
        for (int x = 0; x < w; ++x) {
            for (int k = 0; k < 4; ++k) {
                // Rows 0 to 39 give bands 0 to 4. These are also the PNG numbers of the filters
                // None, Sub, Up, Average and Paeth, which everyRowFilter relies on.
                const int band = y / 8;
                // Band 1 grows by 5 per pixel, so the left neighbour leaves 5 everywhere. Band 2
                // does not depend on y, so the row above leaves 0. In band 4 the left neighbour is
                // v - 8, the upper one v + 8 and the upper left one v; Paeth estimates (v - 8) +
                // (v + 8) - v = v and picks the upper left, leaving 0.
                const int v = band == 0   ? int(next() % 8 == 0)
                              : band == 1 ? int(5 * x + 128 * y + 60 * k)
                              : band == 2 ? int((x * 7919 + shift) >> (k + 2))
                              : band == 3 ? smoothNoisy(x, y, k, next())
                                          : 8 * x - 8 * y + 40 * k;
                // The cast keeps the value modulo 256, also for the negative values of the last
                // band. PNG filters subtract modulo 256 as well, so the steps survive the wrap.
                p[4 * x + k] = uchar(v);
            }
        }
    }
    return image;
}

// The filter type byte of each row of a non-interlaced PNG, from its inflated image data.
QList<int> rowFilters(const QByteArray &png, int height, int rowBytes)
{
    // A writer may split the zlib stream over several IDAT chunks, so they are joined before
    // inflating.
    QByteArray data;
    for (const auto &c : chunks(png))
        if (c.first == "IDAT")
            data += c.second;
    // qUncompress expects the unpacked size as four big-endian bytes before the zlib stream. Each
    // row counts one byte more than its pixels, for the filter type.
    const QByteArray raw = qUncompress(be32(quint32(height * (rowBytes + 1))) + data);
    QList<int> types;
    for (int y = 0; y < height && raw.size() == height * (rowBytes + 1); ++y)
        types << int(uchar(raw.at(y * (rowBytes + 1))));
    // If the stream does not inflate to the expected size, the loop does not run and the list
    // stays empty, which the caller sees in the size.
    return types;
}

QList<uint> pixel8(ZvImage &image, int x, int y)
{
    const uchar *p = image.data(unsigned(x), unsigned(y), false);
    return { p[0], p[1], p[2], p[3] };
}

// Values come back in the machine's byte order, so tests can compare them with plain numbers such
// as 0x1234.
QList<uint> pixel16(ZvImage &image, int x, int y)
{
    const quint16 *p = reinterpret_cast<const quint16 *>(image.data(unsigned(x), unsigned(y), false));
    return { p[0], p[1], p[2], p[3] };
}

// An independent check of the file's structure, including the chunk CRCs that chunks() skips. A
// failed QVERIFY marks the running test as failed but leaves just this function, so the caller
// goes on.
void runPngcheck(const QByteArray &png)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pngcheck"));
    // A missing tool fails the test instead of skipping it.
    QVERIFY2(!tool.isEmpty(), "pngcheck is missing: scripts/install-deps installs it");
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("check.png")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(png);
    // Closing flushes the data, so the other process sees the complete file.
    f.close();
    QProcess p;
    p.start(tool, { QStringLiteral("-q"), f.fileName() });
    QVERIFY(p.waitForFinished(10000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardOutput().constData());
}

} // namespace

// The tests build small files by hand for the reader, and use files saved from generated images
// for the writer and for round trips. No state is kept between them.
class TestPng : public QObject
{
    Q_OBJECT
private slots:
    void colourTypes_data();
    void colourTypes();
    void greyAlphaRefused();
    void sixteenBitRgb();
    void textChunks();
    void textEntriesRoundTrip();
    void xmpOnlyFromItxt();
    void exifChunk();
    void srgbChunkGivesNoProfile();
    void profileChunksOnSave_data();
    void profileChunksOnSave();
    void roundTrip_data();
    void roundTrip();
    void everyRowFilter();
    void noLargerThanZlib();
    void floatSavedAs16Bit();
    void opaqueWithoutAlpha_data();
    void opaqueWithoutAlpha();
    void trickledReads();
    void loadMetaLeavesPixels();
    void presizedMismatch();
    void damagedFiles_data();
    void damagedFiles();
    void hugeHeaderNotAllocated();
    void shortWriteFails();
    void cancelledSaveKeepsOldFile();
    void registryAndVersion();
};

void TestPng::colourTypes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<uint>>("first");
    QTest::addColumn<QList<uint>>("second");

    const QByteArray header2 = ihdr(2, 1, 8, 2);
    QTest::newRow("grey 8") << png(ihdr(2, 1, 8, 0), {}, idat({ QByteArray("\x10\xF0", 2) }))
                            << QList<uint>{ 0x10, 0x10, 0x10, 255 } << QList<uint>{ 0xF0, 0xF0, 0xF0, 255 };
    // 0x40 is 01000000 in binary, so the first pixel is 0 and the second 1. One-bit grey is
    // stretched to the full range, 0 and 255.
    QTest::newRow("grey 1 bit") << png(ihdr(2, 1, 1, 0), {}, idat({ QByteArray("\x40", 1) }))
                                << QList<uint>{ 0, 0, 0, 255 } << QList<uint>{ 255, 255, 255, 255 };
    // For grey images tRNS holds one 16-bit sample value, here 0x0010. Pixels of exactly that grey
    // become transparent and the others stay opaque.
    QTest::newRow("grey 8 tRNS") << png(ihdr(2, 1, 8, 0), chunk("tRNS", QByteArray("\x00\x10", 2)),
                                        idat({ QByteArray("\x10\xF0", 2) }))
                                 << QList<uint>{ 0x10, 0x10, 0x10, 0 } << QList<uint>{ 0xF0, 0xF0, 0xF0, 255 };
    QTest::newRow("rgb 8") << png(header2, {}, idat({ QByteArray("\x01\x02\x03\x04\x05\x06", 6) }))
                           << QList<uint>{ 1, 2, 3, 255 } << QList<uint>{ 4, 5, 6, 255 };
    QTest::newRow("rgba 8") << png(ihdr(2, 1, 8, 6), {}, idat({ QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8) }))
                            << QList<uint>{ 1, 2, 3, 4 } << QList<uint>{ 5, 6, 7, 8 };
    // Entry 0 is red and entry 1 is blue.
    const QByteArray palette = chunk("PLTE", QByteArray("\xFF\x00\x00\x00\x00\xFF", 6));
    // tRNS may be shorter than the palette: entry 0 gets alpha 0x80 = 128, and entry 1, which has
    // none, is opaque.
    QTest::newRow("palette tRNS") << png(ihdr(2, 1, 8, 3), palette + chunk("tRNS", QByteArray("\x80", 1)),
                                         idat({ QByteArray("\x00\x01", 2) }))
                                  << QList<uint>{ 255, 0, 0, 128 } << QList<uint>{ 0, 0, 255, 255 };
    // 0x10 is 00 01 00 00 in binary: index 0, then index 1. The last four bits are padding.
    QTest::newRow("palette 2 bit") << png(ihdr(2, 1, 2, 3), palette, idat({ QByteArray("\x10", 1) }))
                                   << QList<uint>{ 255, 0, 0, 255 } << QList<uint>{ 0, 0, 255, 255 };
}

void TestPng::colourTypes()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<uint>, first);
    QFETCH(QList<uint>, second);
    ZvImage image;
    QVERIFY(loadPng(&image, file));
    QCOMPARE(image.width(), 2);
    QCOMPARE(image.height(), 1);
    QCOMPARE(image.format(), ZvImageFormat8);
    QCOMPARE(pixel8(image, 0, 0), first);
    QCOMPARE(pixel8(image, 1, 0), second);
}

void TestPng::greyAlphaRefused()
{
    ZvImage image;
    // Colour type 4 is refused although the file is well formed, and the image keeps its zero
    // size.
    QVERIFY(!loadPng(&image, png(ihdr(1, 1, 8, 4), {}, idat({ QByteArray("\x10\x20", 2) }))));
    QCOMPARE(image.width(), 0);
}

void TestPng::sixteenBitRgb()
{
    ZvImage image;
    // PNG stores the high byte first, so 12 34 has to arrive as 0x1234. Alpha is not in the file
    // and is filled with 65535.
    QVERIFY(loadPng(&image, png(ihdr(1, 1, 16, 2), {}, idat({ QByteArray("\x12\x34\xAB\xCD\x00\x01", 6) }))));
    QCOMPARE(image.format(), ZvImageFormat16);
    QCOMPARE(pixel16(image, 0, 0), (QList<uint>{ 0x1234, 0xABCD, 0x0001, 65535 }));
}

void TestPng::textChunks()
{
    // Keywords are matched with their case: if "title" counted as well, it would replace the first
    // title. Blanks around a value are trimmed, and the iTXt text is read as UTF-8.
    const QByteArray texts = text("Title", "  A title \n") + text("title", "ignored") + text("Author", "Ann") +
                             itext("Description", QString::fromUtf8("Grüße").toUtf8()) + text("Copyright", "(c) Me") +
                             text("Creation Time", "2024-01-02") + text("Source", "Camera");
    ZvImage image;
    QVERIFY(loadPng(&image, png(ihdr(1, 1, 8, 0), texts, idat({ QByteArray(1, '\0') }))));
    const auto md = image.metadata();
    QCOMPARE(md->title, QStringLiteral("A title"));
    QCOMPARE(md->author, QStringLiteral("Ann"));
    QCOMPARE(md->description, QString::fromUtf8("Grüße"));
    QCOMPARE(md->copyright, QStringLiteral("(c) Me"));
    // The date stays as written in the file.
    QCOMPARE(md->dateTime, QStringLiteral("2024-01-02"));
    QCOMPARE(md->source, QStringLiteral("Camera"));
}

// The image's own text entries go out as text chunks and come back, also in
// loadMeta; the metadata record's keys stay in the record.
void TestPng::textEntriesRoundTrip()
{
    auto image = gradient(3, 2, ZvImageFormat8);
    image->m_textMap.insert(QStringLiteral("q"), QStringLiteral("90"));
    // The check mark is outside Latin-1, the character set of tEXt, so this entry comes back
    // intact just if it is written as UTF-8.
    image->m_textMap.insert(QStringLiteral("note"), QString::fromUtf8("Grüße ✓"));
    bool ok = false;
    const QByteArray file = savePng(image.data(), &ok);
    QVERIFY(ok);
    runPngcheck(file);
    ZvImage back;
    QVERIFY(loadPng(&back, file));
    QCOMPARE(back.m_textMap, image->m_textMap);
    ZvImage titled;
    // A Title chunk belongs to the metadata record, so it must not show up in the text map as
    // well.
    QVERIFY(loadPng(&titled, png(ihdr(1, 1, 8, 0), text("Title", "T"), idat({ QByteArray(1, '\0') }))));
    QVERIFY(titled.m_textMap.isEmpty());
}

void TestPng::xmpOnlyFromItxt()
{
    const QByteArray packet = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                              "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"/></x:xmpmeta>";
    ZvImage withItxt;
    QVERIFY(
        loadPng(&withItxt, png(ihdr(1, 1, 8, 0), itext("XML:com.adobe.xmp", packet), idat({ QByteArray(1, '\0') }))));
    // The packet is kept byte for byte.
    QCOMPARE(withItxt.metadata()->rawXmp, packet);

    ZvImage withText;
    // The old packet has to be cleared by the load. Without this value the test could not tell a
    // cleared field from one that was not touched.
    withText.metadata()->rawXmp = "stale";
    QVERIFY(
        loadPng(&withText, png(ihdr(1, 1, 8, 0), text("XML:com.adobe.xmp", packet), idat({ QByteArray(1, '\0') }))));
    QVERIFY(withText.metadata()->rawXmp.isEmpty());
}

void TestPng::exifChunk()
{
    ExifBuilder exif(false);
    exif.ascii(0, 0x013B, "Exif Artist");
    const QByteArray block = exif.build();
    ZvImage image;
    QVERIFY(loadPng(&image, png(ihdr(1, 1, 8, 0), chunk("eXIf", block), idat({ QByteArray(1, '\0') }))));
    // The block is stored unchanged, not rebuilt from the parsed tags.
    QCOMPARE(image.metadata()->rawExif, block);
}

void TestPng::srgbChunkGivesNoProfile()
{
    ZvImage image;
    // The chunk's single byte is the rendering intent. The reader does not make up a profile for
    // it.
    QVERIFY(loadPng(&image, png(ihdr(1, 1, 8, 0), chunk("sRGB", QByteArray(1, '\0')), idat({ QByteArray(1, '\0') }))));
    QVERIFY(image.iccProfile().isEmpty());
}

void TestPng::profileChunksOnSave_data()
{
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("none") << QByteArray() << QByteArray();
    // An sRGB profile is replaced by the short sRGB chunk, while other profiles are embedded in
    // full as iCCP.
    QTest::newRow("sRGB") << QColorSpace(QColorSpace::SRgb).iccProfile() << QByteArray("sRGB");
    QTest::newRow("Adobe RGB") << adobeProfile() << QByteArray("iCCP");
}

void TestPng::profileChunksOnSave()
{
    QFETCH(QByteArray, profile);
    QFETCH(QByteArray, expected);
    auto image = gradient(3, 2, ZvImageFormat8);
    image->setIccProfile(profile);
    // Checks the fixture first: if Qt named its profile differently, the failure would show here
    // and not as a puzzling chunk list.
    if (!profile.isEmpty() && expected == "sRGB")
        QVERIFY(image->iccProfileDescription().startsWith(QLatin1String("sRGB")));
    bool ok = false;
    const QByteArray file = savePng(image.data(), &ok);
    QVERIFY(ok);
    runPngcheck(file);
    QList<QByteArray> types;
    for (const auto &c : chunks(file))
        types << c.first;
    QCOMPARE(types.contains("sRGB"), expected == "sRGB");
    QCOMPARE(types.contains("iCCP"), expected == "iCCP");
    // An image without texts or Exif data must not gain such chunks on saving.
    QVERIFY(!types.contains("tEXt") && !types.contains("iTXt") && !types.contains("eXIf"));
    if (expected == "iCCP") {
        // iCCP starts with the profile name and a zero byte: 16 characters + 1 = 17. The explicit
        // length keeps the zero in the comparison.
        QVERIFY(chunkData(file, "iCCP").startsWith(QByteArray("Adobe RGB (1998)\0", 17)));
        ZvImage back;
        QVERIFY(loadPng(&back, file));
        // The profile is compressed inside the chunk and has to come back byte for byte.
        QCOMPARE(back.iccProfile(), profile);
    }
}

void TestPng::roundTrip_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("8-bit") << int(ZvImageFormat8) << 5 << 3;
    QTest::newRow("16-bit") << int(ZvImageFormat16) << 4 << 2;
    // Both sides end a few pixels past a multiple of 512 (1030 = 2 * 512 + 6, 515 = 512 + 3), so
    // the last band is a short one.
    QTest::newRow("8-bit across bands") << int(ZvImageFormat8) << 1030 << 515;
    // Past what is deflated whole: streamed row by row.
    QTest::newRow("8-bit streamed") << int(ZvImageFormat8) << 2900 << 2900;
}

void TestPng::roundTrip()
{
    QFETCH(int, format);
    QFETCH(int, width);
    QFETCH(int, height);
    auto image = gradient(width, height, ZvImageFormat(format));
    bool ok = false;
    const QByteArray file = savePng(image.data(), &ok);
    QVERIFY(ok);
    // 8 bytes of signature, 8 of chunk length and type and 8 of width and height come before the
    // bit depth at offset 24; the colour type follows at 25.
    QCOMPARE(file.mid(24, 2), QByteArray(format == 1 ? "\x08\x06" : "\x10\x06", 2)); // bit depth, RGBA
    runPngcheck(file);
    ZvImage back;
    QVERIFY(loadPng(&back, file));
    QCOMPARE(back.format(), ZvImageFormat(format));
    QCOMPARE(back.width(), width);
    // The comparison covers all rows in one go, which works because rows follow each other in
    // memory.
    QVERIFY(memcmp(back.data(0, 0, false), image->data(0, 0, false), size_t(image->rowBytes()) * height) == 0);
}

void TestPng::everyRowFilter()
{
    // Each filter is chosen where it leaves the least, and each decodes back exactly.
    for (int w : { 1, 300 }) {
        // With a width of 1 there is no left neighbour at all, an edge case for Sub, Average and
        // Paeth. That image is just checked for a correct round trip.
        auto image = filterBands(w);
        bool ok = false;
        const QByteArray file = savePng(image.data(), &ok);
        QVERIFY(ok);
        runPngcheck(file);
        const QList<int> types = rowFilters(file, 40, w * 4);
        QCOMPARE(types.size(), 40);
        if (w > 1) {
            // The first row of a band is left out, because the row above it belongs to the band
            // before and may favour another filter. The other seven must all use the filter whose
            // number equals the band.
            for (int band = 0; band < 5; ++band)
                QVERIFY2(types.mid(band * 8 + 1, 7) == QList<int>(7, band), qPrintable(QString::number(band)));
        }
        ZvImage back;
        QVERIFY(loadPng(&back, file));
        QVERIFY(memcmp(back.data(0, 0, false), image->data(0, 0, false), size_t(image->rowBytes()) * 40) == 0);
    }
}

void TestPng::noLargerThanZlib()
{
    // A photograph-like view, opaque as views are: its image data is no larger than zlib makes of the same filtered rows at its default level.
    const int w = 480;
    const int h = 320;
    // The loop below writes three channels, so alpha keeps the opaque value of this fill.
    auto image = ZvImageSPtr::create(w, h, ZvImageFormat8, ZvColor(0, 0, 0, 255));
    quint32 seed = 7;
    for (int y = 0; y < h; ++y) {
        uchar *p = image->data(0, unsigned(y), true);
        for (int x = 0; x < w; ++x) {
            for (int k = 0; k < 3; ++k) {
                seed = seed * 1103515245u + 12345u;
                p[4 * x + k] = uchar(smoothNoisy(x, y, k, seed >> 16));
            }
        }
    }
    // Lets the writer drop the alpha channel of a fully opaque image. Three bytes per pixel are
    // assumed from here on.
    image->m_options.insert("opaquenoalpha", true);
    bool ok = false;
    const QByteArray file = savePng(image.data(), &ok);
    QVERIFY(ok);
    // Byte 25 is the colour type; 2 is RGB.
    QCOMPARE(file.at(25), char(2));
    QByteArray data;
    for (const auto &c : chunks(file))
        if (c.first == "IDAT")
            data += c.second;
    // A row has 480 * 3 bytes and its filter byte, 1441 in all, so the image unpacks to 320 * 1441
    // = 461120 bytes.
    const QByteArray raw = qUncompress(be32(quint32(h * (w * 3 + 1))) + data);
    QCOMPARE(raw.size(), h * (w * 3 + 1));
    // The unpacked rows already carry the writer's filters, so the comparison measures the deflate
    // step alone. qCompress puts a 4-byte length in front, which is subtracted.
    QVERIFY2(data.size() <= qCompress(raw, 6).size() - 4, qPrintable(QString::number(data.size())));
    ZvImage back;
    QVERIFY(loadPng(&back, file));
    QVERIFY(memcmp(back.data(0, 0, false), image->data(0, 0, false), size_t(image->rowBytes()) * h) == 0);
}

void TestPng::floatSavedAs16Bit()
{
    ZvImage image(2, 1, ZvImageFormatFloat, ZvColor(0, 0, 0, 0));
    float *p = reinterpret_cast<float *>(image.data(0, 0, true));
    // The second pixel leaves the range on both sides, with 2.0 and -1.0.
    const float values[8] = { 1.0f, 0.5f, 0.0f, 1.0f, 2.0f, -1.0f, 0.25f, 0.5f };
    memcpy(p, values, sizeof(values));
    bool ok = false;
    const QByteArray file = savePng(&image, &ok);
    QVERIFY(ok);
    ZvImage back;
    QVERIFY(loadPng(&back, file));
    QCOMPARE(back.format(), ZvImageFormat16);
    // Float samples are not scaled linearly: 0.5 to the power 1 / 2.2 is about 0.7297, which gives
    // 47824 of 65535 and not 32768. The ends 0 and 1 stay fixed.
    QCOMPARE(pixel16(back, 0, 0), (QList<uint>{ 65535, 47824, 0, 65535 }));
    // Values outside 0 to 1 are clamped, not wrapped. The check covers just the two clamped
    // channels.
    QCOMPARE(pixel16(back, 1, 0).mid(0, 2), (QList<uint>{ 65535, 0 }));
}

void TestPng::opaqueWithoutAlpha_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("option");
    QTest::addColumn<int>("transparentX"); // -1: every pixel opaque
    QTest::addColumn<int>("transparentY");
    QTest::addColumn<char>("colourType");
    QTest::newRow("8-bit opaque") << int(ZvImageFormat8) << true << -1 << -1 << char(2);
    QTest::newRow("16-bit opaque") << int(ZvImageFormat16) << true << -1 << -1 << char(2);
    QTest::newRow("8-bit opaque across bands") << int(ZvImageFormat8) << true << -1 << -1 << char(2);
    // The pixel is the very last one of the image, so a search for transparency that stopped after
    // the first band would wrongly drop alpha.
    QTest::newRow("8-bit, last pixel of the second band") << int(ZvImageFormat8) << true << 1029 << 514 << char(6);
    QTest::newRow("16-bit, one pixel") << int(ZvImageFormat16) << true << 2 << 1 << char(6);
    // Without the option an opaque image is still written as RGBA.
    QTest::newRow("opaque without the option") << int(ZvImageFormat8) << false << -1 << -1 << char(6);
}

void TestPng::opaqueWithoutAlpha()
{
    QFETCH(int, format);
    QFETCH(bool, option);
    QFETCH(int, transparentX);
    QFETCH(int, transparentY);
    QFETCH(char, colourType);
    // The size depends on the row's name: a name containing "band" selects 1030 x 515, others 5 x
    // 3. A new row has to be named accordingly.
    const bool large = QByteArray(QTest::currentDataTag()).contains("band");
    auto image = gradient(large ? 1030 : 5, large ? 515 : 3, ZvImageFormat(format));
    for (int y = 0; y < image->height(); ++y) {
        for (int x = 0; x < image->width(); ++x) {
            // The one pixel is just a single step below full, 254 or 65534, since the slightest
            // transparency has to keep the alpha channel.
            const bool clear = x == transparentX && y == transparentY;
            if (format == ZvImageFormat8)
                image->data(unsigned(x), unsigned(y), true)[3] = clear ? 254 : 255;
            else
                reinterpret_cast<quint16 *>(image->data(unsigned(x), unsigned(y), true))[3] = clear ? 65534 : 65535;
        }
    }
    if (option)
        image->m_options.insert("opaquenoalpha", true);
    bool ok = false;
    const QByteArray file = savePng(image.data(), &ok);
    QVERIFY(ok);
    QCOMPARE(file.at(25), colourType);
    // The file must be valid with and without alpha.
    runPngcheck(file);
    // The pixels come back as they were, alpha included.
    ZvImage back;
    QVERIFY(loadPng(&back, file));
    QCOMPARE(back.format(), ZvImageFormat(format));
    // If alpha was dropped, the reader fills in full opacity, which equals the source.
    QVERIFY(memcmp(back.data(0, 0, false), image->data(0, 0, false), size_t(image->rowBytes()) * image->height()) == 0);
}

void TestPng::trickledReads()
{
    auto image = gradient(40, 9, ZvImageFormat8);
    const QByteArray file = savePng(image.data());
    // The device hands out at most 7 bytes per read, so even the 8-byte signature takes two calls.
    // It is also sequential, so the reader cannot jump back. A reader that took a short read for
    // the end of the file would fail here.
    TricklingDevice device(file);
    ZvImage back;
    ZvImageReaderWriterPng reader(&back);
    QVERIFY(reader.load(&device, QSharedPointer<ZvProgress>()));
    QVERIFY(memcmp(back.data(0, 0, false), image->data(0, 0, false), size_t(image->rowBytes()) * 9) == 0);
}

void TestPng::loadMetaLeavesPixels()
{
    auto image = gradient(6, 4, ZvImageFormat16);
    image->setIccProfile(adobeProfile());
    const QByteArray saved = savePng(image.data());
    // Text after the header, as other programs write it.
    const QByteArray file = saved.left(33) + text("Title", "Meta") + saved.mid(33);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("meta.png"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(file);
    f.close();

    ZvImageMeta meta;
    QVERIFY(meta.loadMeta(path));
    QCOMPARE(meta.width(), 6);
    QCOMPARE(meta.height(), 4);
    QCOMPARE(meta.format(), ZvImageFormat16);
    // State 1 shows that loading ended with the metadata, although the file has complete image
    // data.
    QCOMPARE(meta.loadState(), 1);
    QCOMPARE(meta.metadata()->title, QStringLiteral("Meta"));
    QCOMPARE(meta.iccProfile(), adobeProfile());
}

void TestPng::presizedMismatch()
{
    const QByteArray file = savePng(gradient(4, 4, ZvImageFormat8).data());
    // An image that already has a size is filled only if size and depth agree with the file. One
    // extra column is enough to refuse it.
    ZvImage wrongSize(5, 4, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    QVERIFY(!loadPng(&wrongSize, file));
    // After the refusal the image no longer counts as active.
    QVERIFY(!wrongSize.isActive());
    ZvImage wrongDepth(4, 4, ZvImageFormat16, ZvColor(0, 0, 0, 0));
    QVERIFY(!loadPng(&wrongDepth, file));
    // The counterpart: the same file loads into a matching image, so the two failures above are
    // not due to the file.
    ZvImage right(4, 4, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    QVERIFY(loadPng(&right, file));
}

void TestPng::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    // An intact file as the base for the cut and altered rows.
    const QByteArray good = savePng(gradient(64, 64, ZvImageFormat8).data());
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("signature only") << good.left(8);
    // 20 bytes end after the width, in the middle of IHDR.
    QTest::newRow("cut in header") << good.left(20);
    QTest::newRow("cut in data") << good.left(good.size() / 2);
    QByteArray crc = good;
    // IHDR data ends at 8 + 8 + 13 = 29, so bytes 29 to 32 are its CRC. Changing byte 30 leaves
    // width, height and type intact.
    crc[30] = char(crc[30] ^ 0x55); // IHDR CRC no longer matches
    QTest::newRow("bad IHDR crc") << crc;
    QTest::newRow("zero width") << png(ihdr(0, 1, 8, 0), {}, idat({ QByteArray(1, '\0') }));
    QTest::newRow("bad depth") << png(ihdr(1, 1, 7, 2), {}, idat({ QByteArray(3, '\0') }));
    // The header promises 50 rows, the data holds one.
    QTest::newRow("rows missing") << png(ihdr(1, 50, 8, 0), {}, idat({ QByteArray(1, '\0') }));
    // The claimed length, 2097152059, is below the largest one PNG allows, so the number alone is
    // no reason to refuse. Fewer than 100 bytes follow it.
    QTest::newRow("chunk claims 2 GB") << QByteArray("\x89PNG\r\n\x1a\n", 8) + ihdr(3, 3, 8, 6) + be32(0x7D00003B) +
                                              QByteArray("iTXtXML:com.adobe.xmp") + QByteArray(40, '\0');
}

void TestPng::damagedFiles()
{
    QFETCH(QByteArray, file);
    ZvImage image;
    QVERIFY(!loadPng(&image, file));
}

void TestPng::hugeHeaderNotAllocated()
{
    // 200000 x 200000 claimed by a 100-byte file: refused before any allocation.
    ZvImage image;
    // In RGBA the claimed size would take 160 GB.
    QVERIFY(!loadPng(&image, png(ihdr(200000, 200000, 8, 6), {}, idat({ QByteArray(5, '\0') }))));
    QCOMPARE(image.width(), 0);
}

void TestPng::shortWriteFails()
{
    auto image = gradient(64, 64, ZvImageFormat8);
    // The size of a complete save gives the capacities below; the largest is one byte short of it.
    const qint64 size = savePng(image.data()).size();
    // Keeps the cases apart: with more than 100 bytes, half the file lies well past the 20 bytes
    // of the header case.
    QVERIFY(size > 100);
    // In the header, in the image data, and short of the last byte.
    for (qint64 capacity : { qint64(0), qint64(20), size / 2, size - 1 }) {
        FullDiskDevice device(capacity);
        ZvImageReaderWriterPng writer(image.data());
        // With size - 1 everything but the last byte fits, so the writer has to check its final
        // write too.
        QVERIFY(!writer.save(&device, QSharedPointer<ZvProgress>()));
    }
}

void TestPng::cancelledSaveKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.png"));
    auto first = gradient(8, 8, ZvImageFormat8);
    QVERIFY(first->save(path, QSharedPointer<ZvProgress>()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    // Differs from the first image in size and depth, so even a partly replaced file would be
    // noticed.
    auto second = gradient(16, 16, ZvImageFormat16);
    auto progress = QSharedPointer<ZvProgress>::create();
    progress->setCanceled(true);
    QVERIFY(!second->save(path, progress));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    // The cancelled save must not leave a temporary file next to the old one either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{ QStringLiteral("keep.png") });
}

void TestPng::registryAndVersion()
{
    ZvImage image;
    // factory hands over ownership of the reader.
    QScopedPointer<ZvImageReaderWriter> rw(ZvImageReaderWriter::factory(&image, QStringLiteral("png")));
    QVERIFY(dynamic_cast<ZvImageReaderWriterPng *>(rw.data()));
    QCOMPARE(rw->formatName(), QStringLiteral("PNG"));
    QVERIFY(ZvImageReaderWriterPng::libraryVersion().contains(QLatin1String("libpng")));

    // fromData picks the PNG reader by signature.
    QByteArray bytes = savePng(gradient(3, 3, ZvImageFormat16).data());
    // No file name is involved here, so there is no extension to go by. The 16-bit format checked
    // below shows that the data was decoded at full depth.
    ZvImage fromBytes;
    QVERIFY(fromBytes.fromData(&bytes, QSharedPointer<ZvProgress>()));
    QCOMPARE(fromBytes.format(), ZvImageFormat16);
}

QTEST_GUILESS_MAIN(TestPng)
#include "tst_png.moc"
