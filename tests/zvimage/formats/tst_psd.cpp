// Photoshop PSD/PSB: composite reading (raw and PackBits, un-matting, PSB
// variant, greyscale), the flat writer, and damaged or hostile files.
#include <QtTest>

#include "support/testsettings.h"

#include <QBuffer>
#include <QTemporaryDir>

#include "core/zvimage.h"
#include "formats/psd/zvimagereaderwriterpsb.h"
#include "formats/zvimagemeta.h"
#include "metadata/zvimagemetadata.h"
#include "progress/zvprogress.h"
#include "psdbuilder.h"
#include "testdevices.h"

namespace {

// The buffer reads from the by-value copy, which lives until load() returns. The reader is built
// with version 1 whatever the bytes hold, because load() takes the real version from the header;
// psbLikePsd checks that.
bool loadPsd(ZvImage *image, QByteArray bytes, QSharedPointer<ZvProgress> progress = {})
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ZvImageReaderWriterPsb reader(image, 1);
    return reader.load(&buffer, progress);
}

// Returns whatever bytes reached the buffer even when the save failed, so a caller that cares must
// pass ok and check it before using the result.
QByteArray savePsd(ZvImage *image, int version, bool *ok = nullptr)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    ZvImageReaderWriterPsb writer(image, version);
    const bool result = writer.save(&buffer, QSharedPointer<ZvProgress>()).ok();
    if (ok)
        *ok = result;
    return bytes;
}

// One 8-bit plane of a w x h picture with a pattern per channel.
QByteArray plane8(int w, int h, int channel)
{
    QByteArray p(w * h, '\0');
    // Three neighbouring bytes share a value. In channel 1, bytes 6 to 8 are 2 * 2 + 40 = 44. The
    // cast to char wraps larger values, so the planes of tall pictures repeat instead of
    // overflowing.
    for (int i = 0; i < w * h; ++i)
        p[i] = char((i / 3) * (channel + 1) + channel * 40); // short runs for PackBits
    return p;
}

// Samples come in equal pairs and are stored big-endian, as the file holds them. In channel 0,
// samples 2 and 3 are 1111, the bytes 04 57. The mask keeps each value within the two bytes that
// be() is asked for.
QByteArray plane16(int w, int h, int channel)
{
    QByteArray p;
    for (int i = 0; i < w * h; ++i)
        p += PsdBuilder::be(quint64(((i / 2) * 1111 + channel * 9000) & 0xFFFF), 2);
    return p;
}

// Only the three colour channels are written, so alpha keeps the 1 from the fill colour. The round
// trips depend on that: the writer stores no alpha, and a pixel that was not opaque would come
// back different.
ZvImageSPtr pattern(int w, int h, ZvImageFormat format)
{
    auto image = ZvImageSPtr::create(w, h, format, ZvColor(0, 0, 0, 1));
    for (int y = 0; y < h; ++y) {
        uchar *p = image->data(0, unsigned(y), true);
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 3; ++c) {
                // For x = 2, y = 1, c = 1 this gives 62 + 17 + 50 = 129. As a 16-bit sample that
                // is 129 * 257 + 3 = 33156, or 0x8184; the added 3 makes the two bytes differ, so
                // swapped bytes would show up.
                const int v = (x * 31 + y * 17 + c * 50) % 256;
                if (format == ZvImageFormat8)
                    p[4 * x + c] = uchar(v);
                else if (format == ZvImageFormat16)
                    reinterpret_cast<quint16 *>(p)[4 * x + c] = quint16(v * 257 + 3);
                else
                    reinterpret_cast<float *>(p)[4 * x + c] = float(v) / 255.0f;
            }
        }
    }
    return image;
}

// Reads four single bytes, so it is meant for 8-bit images only. Wider formats need a cast of the
// row pointer, as in packBitsMatchesRaw.
QList<uint> pixel8(ZvImage &image, int x, int y)
{
    const uchar *p = image.data(unsigned(x), unsigned(y), false);
    return { p[0], p[1], p[2], p[3] };
}

// Reports cancellation once the progress value of the base class reaches n, so a job can be
// stopped part way through its work without a second thread. The override looks at that value
// alone, so a flag set with setCanceled() has no effect on canceled().
class CancelAfter : public ZvProgress
{
public:
    explicit CancelAfter(int n)
        : n(n)
    {
    }
    bool canceled() const override { return m_value >= n; }
    int n;
};

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test itself:
// it fills the table for the slot of the same name, which then runs once per row.
class TestPsd : public QObject
{
    Q_OBJECT
private slots:
    void threeChannelsOpaque();
    void unmatting();
    void packBitsMatchesRaw_data();
    void packBitsMatchesRaw();
    void imageMagickPackBits_data();
    void imageMagickPackBits();
    void psbLikePsd();
    void greyscale();
    void noComposite();
    void saveLayout_data();
    void saveLayout();
    void roundTrip_data();
    void roundTrip();
    void transparentComesBackBlack();
    void loadMetaAndRegistry();
    void unpackRuns();
    void hostileFiles_data();
    void hostileFiles();
    void writeFailures();
    void cancelledLoad();
    void parallelLoadRunsNoEvents();
};

void TestPsd::threeChannelsOpaque()
{
    PsdBuilder b;
    b.width = 5;
    b.height = 130; // last chunk of two rows
    for (int c = 0; c < 3; ++c)
        b.planes << plane8(b.width, b.height, c);
    ZvImage image;
    QVERIFY(loadPsd(&image, b.build()));
    QCOMPARE(image.width(), 5);
    QCOMPARE(image.height(), 130);
    // These are the first row of the first chunk, the first row of the second, and the last row of
    // the short chunk at the end (130 = 64 + 64 + 2).
    for (int y : { 0, 64, 129 }) {
        for (int x = 0; x < 5; ++x) {
            const int i = y * 5 + x;
            // The detour through uchar matters where char is signed: 0xC8 would otherwise turn
            // into a huge uint. With no fourth plane in the file, alpha must come back as 255.
            QCOMPARE(pixel8(image, x, y), (QList<uint>{ uint(uchar(b.planes[0][i])), uint(uchar(b.planes[1][i])),
                                                        uint(uchar(b.planes[2][i])), 255u }));
        }
    }
}

void TestPsd::unmatting()
{
    PsdBuilder b;
    b.channels = 4;
    b.width = 3;
    b.height = 1;
    // One plane per statement part: red, green, blue, then alpha. The three pixels have alpha 0,
    // 128 and 255.
    b.planes << QByteArray("\xFF\xC8\x10", 3) << QByteArray("\xFF\x80\x20", 3) << QByteArray("\xFF\xFF\x30", 3)
             << QByteArray("\x00\x80\xFF", 3);
    ZvImage image;
    QVERIFY(loadPsd(&image, b.build()));
    QCOMPARE(pixel8(image, 0, 0), (QList<uint>{ 255, 255, 255, 0 }));
    // The stored colours are blended with white, and the reader takes the white out again: (c + a
    // - 255) * 255 / a. With a = 128, 200 gives 73 * 255 / 128 = 145, 128 gives 1.99 cut down to
    // 1, and 255 stays 255. Alpha 0 must not lead to a division, and alpha 255 changes nothing.
    QCOMPARE(pixel8(image, 1, 0), (QList<uint>{ 145, 1, 255, 128 }));
    QCOMPARE(pixel8(image, 2, 0), (QList<uint>{ 0x10, 0x20, 0x30, 255 }));
}

void TestPsd::packBitsMatchesRaw_data()
{
    QTest::addColumn<int>("depth");
    QTest::newRow("8-bit") << 8;
    QTest::newRow("16-bit") << 16;
}

void TestPsd::packBitsMatchesRaw()
{
    QFETCH(int, depth);
    PsdBuilder b;
    b.depth = depth;
    b.width = 300; // packed rows of more than one run of 128
    b.height = 70;
    for (int c = 0; c < 3; ++c)
        b.planes << (depth == 16 ? plane16(b.width, b.height, c) : plane8(b.width, b.height, c));
    ZvImage raw;
    QVERIFY(loadPsd(&raw, b.build()));
    // Only the compression changes between the two builds, so the raw picture serves as the
    // reference for the packed one.
    b.compression = 1;
    const QByteArray packedFile = b.build();
    ZvImage packed;
    QVERIFY(loadPsd(&packed, packedFile));
    QCOMPARE(packed.format(), depth == 16 ? ZvImageFormat16 : ZvImageFormat8);
    QVERIFY(memcmp(raw.data(0, 0, false), packed.data(0, 0, false), size_t(raw.rowBytes()) * 70) == 0);
    if (depth == 16) {
        const quint16 *p = reinterpret_cast<const quint16 *>(packed.data(1, 0, false));
        // Planes are separate in the file but interleaved in memory: byte offset 2 of the first
        // plane is the sample for x = 1, which lands in p[0] of that pixel.
        QCOMPARE(uint(p[0]), uint(qFromBigEndian<quint16>(b.planes[0].constData() + 2)));
        QCOMPARE(uint(p[3]), 65535u);
    }
}

void TestPsd::imageMagickPackBits_data()
{
    // Written by ImageMagick 6.9 from one 130 x 12 picture (a gradient over colour
    // noise): convert fx.png -depth D -compress RLE|None out.psd (or .psb). Its
    // packed rows run a few bytes past the tightest PackBits length.
    QTest::addColumn<QString>("packed");
    QTest::addColumn<QString>("raw");
    QTest::addColumn<int>("format");
    QTest::newRow("psd 8-bit") << "im_packbits8.psd"
                               << "im_raw8.psd" << int(ZvImageFormat8);
    QTest::newRow("psd 16-bit") << "im_packbits16.psd"
                                << "im_raw16.psd" << int(ZvImageFormat16);
    QTest::newRow("psb 8-bit") << "im_packbits8.psb"
                               << "im_raw8.psb" << int(ZvImageFormat8);
}

void TestPsd::imageMagickPackBits()
{
    QFETCH(QString, packed);
    QFETCH(QString, raw);
    QFETCH(int, format);
    const QString data = QStringLiteral(ZV_TEST_SOURCE_DIR "/data/");
    ZvImage expected;
    // The uncompressed twin supplies the expected pixels, so no pixel values need to be written
    // down here.
    QVERIFY(expected.load(data + raw, {}));
    ZvImage image;
    QVERIFY(image.load(data + packed, {}));
    QCOMPARE(int(image.format()), format);
    QCOMPARE(image.width(), 130);
    QCOMPARE(image.height(), 12);
    // Comparing row by row lets a failure name the first row that differs, which points at the
    // packed row concerned.
    for (int y = 0; y < image.height(); ++y)
        QVERIFY2(memcmp(expected.data(0, unsigned(y), false), image.data(0, unsigned(y), false),
                        size_t(image.rowBytes())) == 0,
                 qPrintable(QStringLiteral("row %1").arg(y)));
}

void TestPsd::psbLikePsd()
{
    PsdBuilder b;
    b.width = 7;
    b.height = 9;
    b.compression = 1;
    // Ten filler bytes make the layer section non-empty, so the reader has to skip it by its
    // length. That length field is 4 bytes wide in a PSD and 8 in a PSB; a wrong width would put
    // the composite at the wrong offset.
    b.layers = QByteArray(10, '\x01');
    for (int c = 0; c < 3; ++c)
        b.planes << plane8(b.width, b.height, c);
    ZvImage psd;
    QVERIFY(loadPsd(&psd, b.build()));
    b.version = 2;
    ZvImage psb;
    QByteArray psbBytes = b.build();
    QBuffer buffer(&psbBytes);
    buffer.open(QIODevice::ReadOnly);
    // Built here instead of through loadPsd() because fileVersion() is asked after the load. It
    // starts as 1, so the 2 can only come from the file.
    ZvImageReaderWriterPsb reader(&psb, 1);
    QVERIFY(reader.load(&buffer, {}));
    QCOMPARE(reader.fileVersion(), 2);
    QVERIFY(memcmp(psd.data(0, 0, false), psb.data(0, 0, false), size_t(psd.rowBytes()) * 9) == 0);
}

void TestPsd::greyscale()
{
    PsdBuilder b;
    b.mode = 1;
    b.channels = 2;
    b.width = 2;
    b.height = 1;
    // Mode 1 has a single grey plane, followed here by alpha. The grey value must be copied to all
    // three colour channels; for the second pixel, which is fully transparent, only alpha is
    // checked.
    b.planes << QByteArray("\x40\xFF", 2) << QByteArray("\xFF\x00", 2);
    ZvImage image;
    QVERIFY(loadPsd(&image, b.build()));
    QCOMPARE(pixel8(image, 0, 0), (QList<uint>{ 0x40, 0x40, 0x40, 255 }));
    QCOMPARE(pixel8(image, 1, 0)[3], 0u);
}

void TestPsd::noComposite()
{
    ZvImage source(4, 4, ZvImageFormat8, ZvColor(0, 0, 0, 1));
    QFile icc(QStringLiteral(ZV_SOURCE_ROOT "/zvlib/zvimage/resources/AdobeRGB1998.icc"));
    QVERIFY(icc.open(QIODevice::ReadOnly));
    source.setIccProfile(icc.readAll());
    QImage thumb(32, 24, QImage::Format_RGB32);
    thumb.fill(Qt::blue);
    source.setThumb(thumb);
    ZvImageReaderWriter rw(&source);

    PsdBuilder b;
    b.width = 40;
    b.height = 30;
    // The profile and thumbnail must be set on the source before this call, since rw encodes them
    // from that image.
    b.resources = rw.encodeImageResources(false);
    b.layers = QByteArray(400, '\x07');
    b.composite = false;
    auto progress = QSharedPointer<ZvProgress>::create();
    ZvImage image;
    // The load fails for lack of pixels, yet the width, profile and thumbnail read before that
    // point must remain in the image.
    QVERIFY(!loadPsd(&image, b.build(), progress));
    QCOMPARE(progress->lastError(), QStringLiteral("No composite image. Please save with 'Maximize Compatibility'!"));
    QCOMPARE(image.width(), 40);
    QCOMPARE(image.iccProfile(), source.iccProfile());
    QCOMPARE(image.thumb().size(), QSize(32, 24));
}

void TestPsd::saveLayout_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("version");
    QTest::newRow("psd") << QStringLiteral("psd") << 1;
    QTest::newRow("psb") << QStringLiteral("psb") << 2;
}

void TestPsd::saveLayout()
{
    QFETCH(QString, suffix);
    QFETCH(int, version);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.") + suffix);
    auto image = pattern(3, 2, ZvImageFormat16);
    QVERIFY(image->save(path, {}));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray file = f.readAll();
    // The fixed header takes 26 bytes: signature, version at 4, six zero bytes, channels at 12,
    // height at 14, width at 18, depth at 22, mode at 24. Height precedes width, which is why 2 is
    // expected before 3. The empty colour section's length follows at 26 and the resource length
    // at 30.
    QCOMPARE(file.left(4), QByteArray("8BPS"));
    QCOMPARE(qFromBigEndian<qint16>(file.constData() + 4), qint16(version));
    QCOMPARE(file.mid(6, 6), QByteArray(6, '\0'));
    QCOMPARE(qFromBigEndian<qint16>(file.constData() + 12), qint16(3));
    QCOMPARE(qFromBigEndian<qint32>(file.constData() + 14), 2);
    QCOMPARE(qFromBigEndian<qint32>(file.constData() + 18), 3);
    QCOMPARE(qFromBigEndian<qint16>(file.constData() + 22), qint16(16));
    QCOMPARE(qFromBigEndian<qint16>(file.constData() + 24), qint16(3));
    QCOMPARE(qFromBigEndian<qint32>(file.constData() + 26), 0);
    const int resources = qFromBigEndian<qint32>(file.constData() + 30);
    const int layers = 34 + resources;
    const int layerField = version == 2 ? 8 : 4;
    QCOMPARE(file.mid(layers, layerField), QByteArray(layerField, '\0'));
    QCOMPARE(file.mid(layers + layerField, 2), QByteArray(2, '\0'));
    // The two zero bytes of the compression field mean raw data, so the size is exact: 3 channels
    // * 2 rows * 3 columns * 2 bytes = 36 bytes after that field.
    QCOMPARE(file.size(), layers + layerField + 2 + 3 * 2 * 3 * 2);

    ZvImage back;
    QVERIFY(back.load(path, {}));
    QVERIFY(memcmp(back.data(0, 0, false), image->data(0, 0, false), size_t(image->rowBytes()) * 2) == 0);
}

void TestPsd::roundTrip_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("8-bit") << int(ZvImageFormat8);
    QTest::newRow("16-bit") << int(ZvImageFormat16);
    QTest::newRow("float") << int(ZvImageFormatFloat);
}

void TestPsd::roundTrip()
{
    QFETCH(int, format);
    auto image = pattern(520, 70, ZvImageFormat(format)); // rows cross a tile width
    bool ok = false;
    const QByteArray file = savePsd(image.data(), 1, &ok);
    QVERIFY(ok);
    ZvImage back;
    QVERIFY(loadPsd(&back, file));
    QCOMPARE(back.format(), ZvImageFormat(format));
    // The comparison is bit for bit, for floats too, so saving and loading may not convert or
    // round the samples.
    QVERIFY(memcmp(back.data(0, 0, false), image->data(0, 0, false), size_t(image->rowBytes()) * 70) == 0);
}

void TestPsd::transparentComesBackBlack()
{
    ZvImage image(2, 1, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    uchar *p = image.data(0, 0, true);
    const uchar values[8] = { 200, 100, 50, 0, 200, 100, 50, 255 };
    memcpy(p, values, 8);
    ZvImage back;
    QVERIFY(loadPsd(&back, savePsd(&image, 1)));
    // The writer stores three channels and no alpha, so a pixel with alpha 0 is written as black
    // and reads back opaque. The opaque pixel beside it keeps its colour.
    QCOMPARE(pixel8(back, 0, 0), (QList<uint>{ 0, 0, 0, 255 }));
    QCOMPARE(pixel8(back, 1, 0), (QList<uint>{ 200, 100, 50, 255 }));
}

void TestPsd::loadMetaAndRegistry()
{
    ZvImage dummy;
    // The suffix alone selects the version to write; both suffixes lead to the same class, which
    // the casts rely on.
    QScopedPointer<ZvImageReaderWriter> psb(ZvImageReaderWriter::factory(&dummy, QStringLiteral("psb")));
    QCOMPARE(static_cast<ZvImageReaderWriterPsb *>(psb.data())->fileVersion(), 2);
    QScopedPointer<ZvImageReaderWriter> psd(ZvImageReaderWriter::factory(&dummy, QStringLiteral("psd")));
    QCOMPARE(static_cast<ZvImageReaderWriterPsb *>(psd.data())->fileVersion(), 1);
    QCOMPARE(psd->formatName(), QStringLiteral("Photoshop PSD/PSB"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("meta.psd"));
    auto image = pattern(700, 3, ZvImageFormat8);
    // The bytes need not form a valid profile: they must pass through the file unchanged.
    image->setIccProfile("not really a profile");
    QVERIFY(image->save(path, {}));
    ZvImageMeta meta;
    QVERIFY(meta.loadMeta(path));
    QCOMPARE(meta.width(), 700);
    QCOMPARE(meta.loadState(), 1);
    QCOMPARE(meta.iccProfile(), QByteArray("not really a profile"));
}

void TestPsd::unpackRuns()
{
    // A control byte n up to 0x7F copies the next n + 1 bytes; above 0x80 it repeats the next byte
    // 257 - n times; 0x80 itself does nothing. So 0x02 copies abc, 0xFE writes zzz and 0x00 copies
    // q, 7 bytes in all. With room for 6, the q no longer fits.
    const uchar packed[] = { 0x02, 'a', 'b', 'c', 0xFE, 'z', 0x80, 0x00, 'q' };
    uchar out[8] = {};
    QCOMPARE(unpack(packed, out, int(sizeof(packed)), 8), 7);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 7), QByteArray("abczzzq"));
    QCOMPARE(unpack(packed, out, int(sizeof(packed)), 6), -1); // a run past the row
    QCOMPARE(unpack(packed, out, 3, 8), -1);                   // literal cut by the input's end
}

void TestPsd::hostileFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    PsdBuilder good;
    good.width = 4;
    good.height = 3;
    for (int c = 0; c < 3; ++c)
        good.planes << plane8(4, 3, c);
    const QByteArray raw = good.build();
    PsdBuilder packedBuilder = good;
    packedBuilder.compression = 1;
    const QByteArray packed = packedBuilder.build();
    // Takes the file by value and overwrites bytes in place, so raw and packed stay intact for the
    // next row and the length does not change.
    auto patched = [](QByteArray f, int offset, const QByteArray &bytes) {
        f.replace(offset, bytes.size(), bytes);
        return f;
    };
    const int dataAt = 26 + 4 + 4 + 4; // compression field of a file without sections

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("header cut") << raw.left(20);
    // The explicit length is needed because a zero byte would otherwise end the literal.
    QTest::newRow("zero channels") << patched(raw, 12, QByteArray("\x00\x00", 2));
    QTest::newRow("negative channels") << patched(raw, 12, QByteArray("\xFF\xFF", 2));
    QTest::newRow("absurd channels") << patched(raw, 12, QByteArray("\x7F\xFF", 2));
    QTest::newRow("zero width") << patched(raw, 18, QByteArray(4, '\0'));
    // Height and width both become 0x40000, or 262144, while the file still holds data for 4 x 3
    // pixels.
    QTest::newRow("absurd size") << patched(raw, 14, QByteArray("\x00\x04\x00\x00\x00\x04\x00\x00", 8));
    QTest::newRow("colour section too long") << patched(raw, 26, QByteArray("\x00\x10\x00\x00", 4));
    QTest::newRow("colour section negative") << patched(raw, 26, QByteArray("\xFF\xFF\xFF\xF0", 4));
    QTest::newRow("resources too long") << patched(raw, 30, QByteArray("\x7F\x00\x00\x00", 4));
    // 0x1000 claims 4096 bytes of layers in a file of 76: 38 up to the compression field, 2 for it
    // and 36 of pixels.
    QTest::newRow("layers too long") << patched(raw, 34, QByteArray("\x00\x00\x10\x00", 4));
    QTest::newRow("compression 2") << patched(raw, dataAt, QByteArray("\x00\x02", 2));
    QTest::newRow("raw data cut") << raw.left(raw.size() - 5);
    // A packed composite starts with one two-byte length per row and channel. This makes the first
    // one 32512; the next case has the top bit set, which is -256 when read as signed.
    QTest::newRow("row count too big") << patched(packed, dataAt + 2, QByteArray("\x7F\x00", 2));
    QTest::newRow("row count negative") << patched(packed, dataAt + 2, QByteArray("\xFF\x00", 2));
    QTest::newRow("packed data cut") << packed.left(packed.size() - 3);
    // First row: a repeat run of 100 bytes in a row of 4.
    const int rowsAt = dataAt + 2 + 9 * 2;
    // Nine row lengths (3 channels * 3 rows) come first, so packed data starts at 38 + 2 + 18 =
    // 58. 0x9D repeats 257 - 157 = 100 times; 0x20 in the next case asks for 33 literal bytes.
    QTest::newRow("run past the row") << patched(packed, rowsAt, QByteArray("\x9D\x11", 2));
    QTest::newRow("literal past the row") << patched(packed, rowsAt, QByteArray("\x20", 1));
}

void TestPsd::hostileFiles()
{
    QFETCH(QByteArray, file);
    ZvImage image;
    auto progress = QSharedPointer<ZvProgress>::create();
    QVERIFY(!loadPsd(&image, file, progress));
    // Failing is not enough: the user must also get a message. The progress object is new for each
    // row, so the text comes from this load.
    QVERIFY(!progress->lastError().isEmpty());
}

void TestPsd::writeFailures()
{
    auto image = pattern(64, 40, ZvImageFormat8);
    // The pixels alone need 64 * 40 * 3 = 7680 bytes, so none of these capacities can hold the
    // file. The smallest ones already run out at or within the 26-byte header.
    for (qint64 capacity : { 0, 10, 60, 3000 }) {
        FullDiskDevice device(capacity);
        ZvImageReaderWriterPsb writer(image.data(), 1);
        QVERIFY(!writer.save(&device, {}));
    }

    // A cancelled save over an existing file reports failure and leaves the old file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.psd"));
    QVERIFY(pattern(5, 5, ZvImageFormat8)->save(path, {}));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    // The new picture differs in size from the 5 x 5 one on disk, so a partial overwrite would
    // show in the comparison. The file was closed first and is reopened afterwards to read what
    // the path now holds.
    QVERIFY(!image->save(path, QSharedPointer<CancelAfter>::create(10)));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

void TestPsd::cancelledLoad()
{
    PsdBuilder b;
    b.width = 8;
    b.height = 64 * 40;
    for (int c = 0; c < 3; ++c)
        b.planes << plane8(b.width, b.height, c);
    auto progress = QSharedPointer<ZvProgress>::create();
    // Set before the load starts, so the result does not depend on timing. A cancelled load must
    // fail and must not leave a half-filled image active.
    progress->setCanceled(true);
    ZvImage image;
    QVERIFY(!loadPsd(&image, b.build(), progress));
    QVERIFY(!image.isActive());
}

// The chunks are read on the job pool while the caller waits: a library wait runs no
// events of the caller's thread (a timer due meanwhile fires only afterwards).
void TestPsd::parallelLoadRunsNoEvents()
{
    PsdBuilder b;
    b.width = 8;
    b.height = 64 * 40;
    for (int c = 0; c < 3; ++c)
        b.planes << plane8(b.width, b.height, c);
    bool fired = false;
    // A timer of 0 ms is due at once but needs the event loop of this thread to fire. If the load
    // ran events while waiting for its 40 chunks, fired would already be true when it returns.
    QTimer::singleShot(0, this, [&fired] { fired = true; });
    ZvImage image;
    QVERIFY(loadPsd(&image, b.build(), QSharedPointer<ZvProgress>::create()));
    QCOMPARE(image.height(), 64 * 40);
    QVERIFY(!fired);
    // This wait does run events, which shows that the timer was really pending and that the check
    // before it meant something.
    QTRY_VERIFY(fired);
}

QTEST_MAIN(TestPsd)
#include "tst_psd.moc"
