// KRO pixel files: the 20-byte header, big-endian rows, header checks and
// truncated or failing files.
#include <QtTest>

#include "support/testsettings.h"

#include <QBuffer>
#include <QTemporaryDir>

#include "core/zvimage.h"
#include "formats/kro/zvimagereaderwriterkro.h"
#include "formats/zvimagemeta.h"
#include "progress/zvprogress.h"
#include "testdevices.h"

namespace {

// Runs the reader directly on memory. bytes is a copy because QBuffer needs an array it may
// modify, and without a progress argument the reader gets a null pointer.
bool loadKro(ZvImage *image, QByteArray bytes, QSharedPointer<ZvProgress> progress = {})
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ZvImageReaderWriterKro reader(image);
    return reader.load(&buffer, progress);
}

// The alpha option is stored in the image and stays set after the call. The bytes written so far
// are returned even when the save fails, so callers that care pass ok.
QByteArray saveKro(ZvImage *image, bool alpha, bool *ok = nullptr)
{
    image->m_options["alpha"] = alpha;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ZvImageReaderWriterKro writer(image);
    const bool result = writer.save(&buffer, {}).ok();
    if (ok)
        *ok = result;
    return bytes;
}

QByteArray header(quint32 w, quint32 h, quint32 bits, quint32 channels)
{
    // The length is given explicitly, so the array holds exactly the three letters and the byte 1.
    QByteArray b("KRO\x01", 4);
    // The order is fixed by the format: width, height, bits, channels. qToBigEndian puts the high
    // byte first on any machine, so the four fields bring the header to 4 + 4 * 4 = 20 bytes.
    for (quint32 v : { w, h, bits, channels }) {
        char c[4];
        qToBigEndian(v, c);
        b += QByteArray(c, 4);
    }
    return b;
}

ZvImageSPtr pattern(int w, int h, ZvImageFormat format)
{
    auto image = ZvImageSPtr::create(w, h, format, ZvColor(0, 0, 0, 0));
    uchar *p = image->data(0, 0, true);
    // i counts channel values across the whole image through one pointer, which relies on rows
    // following each other without gaps. The values wrap: in 8 bits i = 20 gives 261, stored as 5.
    // Alpha is part of the pattern too.
    for (qint64 i = 0; i < qint64(w) * h * 4; ++i) {
        if (format == ZvImageFormat8)
            p[i] = uchar(i * 13 + 1);
        else if (format == ZvImageFormat16)
            reinterpret_cast<quint16 *>(p)[i] = quint16(i * 3001 + 5);
        else
            reinterpret_cast<float *>(p)[i] = float(i % 89) / 89.0f;
    }
    return image;
}

} // namespace

class TestKro : public QObject
{
    Q_OBJECT
private slots:
    void headerBytes();
    void bigEndianValues();
    void roundTrip_data();
    void roundTrip();
    void headerChecks_data();
    void headerChecks();
    void loadMetaAndRegistry();
    void failuresAreReported();
};

void TestKro::headerBytes()
{
    ZvImage image(3, 2, ZvImageFormat8, ZvColor(0, 0, 0, 1));
    bool ok = false;
    const QByteArray file = saveKro(&image, false, &ok);
    QVERIFY(ok);
    // Without alpha the pixels take 3 * 2 * 3 = 18 bytes.
    QCOMPARE(file.size(), 20 + 18);
    QCOMPARE(file.left(20), QByteArray::fromHex("4B524F01"
                                                "00000003"
                                                "00000002"
                                                "00000008"
                                                "00000003"));
}

void TestKro::bigEndianValues()
{
    ZvImage image(1, 1, ZvImageFormat16, ZvColor(0, 0, 0, 0));
    quint16 *p = reinterpret_cast<quint16 *>(image.data(0, 0, true));
    // Values are set in the machine's own byte order; the file must hold 01 02 for 0x0102
    // regardless.
    p[0] = 0x0102;
    p[1] = 0x0304;
    p[2] = 0x0506;
    p[3] = 0x0708;
    QCOMPARE(saveKro(&image, true).mid(20), QByteArray::fromHex("0102030405060708"));
    // Offset 12 skips the magic, width and height, leaving bits (16) and channels (4).
    QCOMPARE(saveKro(&image, true).mid(12, 8), QByteArray::fromHex("0000001000000004"));
}

void TestKro::roundTrip_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("alpha");
    QTest::newRow("8-bit RGBA") << int(ZvImageFormat8) << true;
    QTest::newRow("16-bit RGB") << int(ZvImageFormat16) << false;
    QTest::newRow("float RGBA") << int(ZvImageFormatFloat) << true;
}

void TestKro::roundTrip()
{
    QFETCH(int, format);
    QFETCH(bool, alpha);
    auto image = pattern(530, 520, ZvImageFormat(format));
    bool ok = false;
    const QByteArray file = saveKro(image.data(), alpha, &ok);
    QVERIFY(ok);
    // format doubles as the number of bytes per channel.
    QCOMPARE(file.size(), 20 + qsizetype(530) * 520 * (alpha ? 4 : 3) * format);
    ZvImage back;
    QVERIFY(loadKro(&back, file));
    QCOMPARE(back.format(), ZvImageFormat(format));
    if (alpha) {
        QVERIFY(memcmp(back.data(0, 0, false), image->data(0, 0, false), size_t(image->rowBytes()) * 520) == 0);
    } else {
        // The source alpha was not saved, so whole rows cannot match. The three colour channels of
        // the last pixel are compared instead, 6 bytes in 16-bit.
        QCOMPARE(memcmp(back.data(529, 519, false), image->data(529, 519, false), size_t(3 * format)), 0);
        // The cast to 16-bit fits because the one row without alpha uses that format. The reader
        // fills the absent channel with full opacity.
        QCOMPARE(int(reinterpret_cast<const quint16 *>(back.data(529, 519, false))[3]), 65535);
    }
}

void TestKro::headerChecks_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("format");
    // Six bytes are two pixels of three 8-bit channels: 24 is taken as bits per pixel here.
    QTest::newRow("bits 24 read as 8-bit")
        << header(2, 1, 24, 3) + QByteArray(6, '\x05') << true << int(ZvImageFormat8);
    QTest::newRow("bits 16") << header(2, 1, 16, 4) + QByteArray(16, '\x05') << true << int(ZvImageFormat16);
    // The data has the length the header claims, 2 * 5 bytes, so the channel count is the sole
    // reason to refuse. The same holds for the next row.
    QTest::newRow("5 channels") << header(2, 1, 8, 5) + QByteArray(10, '\x05') << false << 0;
    QTest::newRow("2 channels") << header(2, 1, 8, 2) + QByteArray(4, '\x05') << false << 0;
    QTest::newRow("foreign magic") << QByteArray("KRO\x02", 4) + header(2, 1, 8, 3).mid(4) + QByteArray(6, '\0')
                                   << false << 0;
    QTest::newRow("short header") << header(2, 1, 8, 3).left(19) << false << 0;
    QTest::newRow("zero width") << header(0, 1, 8, 3) << false << 0;
    // The header asks for 12 bytes; 7 complete the first row and leave one byte of the second.
    QTest::newRow("rows missing") << header(2, 2, 8, 3) + QByteArray(7, '\0') << false << 0;
    // The claimed size is close to 2^66 bytes, more than a 64-bit product can hold, while 64 bytes
    // follow the header.
    QTest::newRow("absurd size") << header(0x7FFFFFFF, 0x7FFFFFFF, 32, 4) + QByteArray(64, '\0') << false << 0;
}

void TestKro::headerChecks()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, accepted);
    QFETCH(int, format);
    ZvImage image;
    QCOMPARE(loadKro(&image, file), accepted);
    if (accepted)
        QCOMPARE(image.format(), ZvImageFormat(format));
    else
        QCOMPARE(image.width(), 0);
}

void TestKro::loadMetaAndRegistry()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pixels.kro"));
    auto image = pattern(9, 7, ZvImageFormat16);
    QVERIFY(image->save(path, {}));
    ZvImageMeta meta;
    QVERIFY(meta.loadMeta(path));
    QCOMPARE(meta.width(), 9);
    QCOMPARE(meta.height(), 7);
    QCOMPARE(meta.format(), ZvImageFormat16);
    // State 1 means that the size and format are known but no pixels were loaded.
    QCOMPARE(meta.loadState(), 1);
    QCOMPARE(ZvImage::imageFileFormatName(QStringLiteral("kro")), QStringLiteral("Rizer Raw"));
}

void TestKro::failuresAreReported()
{
    auto image = pattern(64, 64, ZvImageFormat8);
    // The disk fills up before the first byte, inside the 20-byte header and within the pixel
    // data.
    for (qint64 capacity : { 0, 10, 500 }) {
        FullDiskDevice full(capacity);
        ZvImageReaderWriterKro writer(image.data());
        QVERIFY(!writer.save(&full, {}));
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.kro"));
    // A small valid file is put in place first; the cancelled save of a larger image to the same
    // path must leave its bytes alone.
    QVERIFY(pattern(4, 4, ZvImageFormat8)->save(path, {}));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    auto cancel = QSharedPointer<ZvProgress>::create();
    cancel->setCanceled(true);
    QVERIFY(!image->save(path, cancel));
    // Opening the path again reads whatever file is there after the save.
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);

    ZvImage back;
    // These bytes form a complete file, so the load can fail just because of the cancelled
    // progress.
    QVERIFY(!loadKro(&back, before, cancel));
    QVERIFY(!back.isActive());
}

QTEST_GUILESS_MAIN(TestKro)
#include "tst_kro.moc"
