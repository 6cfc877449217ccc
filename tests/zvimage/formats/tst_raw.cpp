// Headerless raw pixel files: layout inferred from the file size, inverted
// alpha, byte swapping, and short or missing data.
#include <QtTest>

#include "support/testsettings.h"

#include <QBuffer>
#include <QTemporaryDir>

#include "core/zvimage.h"
#include "formats/raw/zvimagereaderwriterraw.h"
#include "progress/zvprogress.h"
#include "testdevices.h"

namespace {

// The file has no header, so width and height go in as image options before the load. The bytes
// are taken by value because QBuffer needs an array it may modify.
bool loadRaw(ZvImage *image, QByteArray bytes, int w, int h, QSharedPointer<ZvProgress> progress = {})
{
    image->m_options["width"] = w;
    image->m_options["height"] = h;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ZvImageReaderWriterRaw reader(image);
    return reader.load(&buffer, progress);
}

// The options are set on the caller's image and stay there, so both are written on every call and
// none is left over from an earlier one. Whatever reached the buffer is returned even when the
// save fails; pass ok to tell the cases apart.
QByteArray saveRaw(ZvImage *image, bool alpha, bool swap, bool *ok = nullptr)
{
    image->m_options["alpha"] = alpha;
    image->m_options["swap"] = swap;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ZvImageReaderWriterRaw writer(image);
    const bool result = writer.save(&buffer, {}).ok();
    if (ok)
        *ok = result;
    return bytes;
}

ZvImageSPtr pattern(int w, int h, ZvImageFormat format)
{
    auto image = ZvImageSPtr::create(w, h, format, ZvColor(0, 0, 0, 0));
    // Filled through one pointer as w * h * 4 values in a row, which relies on the rows following
    // each other without gaps.
    uchar *p = image->data(0, 0, true);
    for (qint64 i = 0; i < qint64(w) * h * 4; ++i) {
        // The integer values wrap around. The 16-bit step of 4099 changes both bytes from one
        // value to the next (7, then 4106 = 0x100A), so a wrong byte order shows.
        if (format == ZvImageFormat8)
            p[i] = uchar(i * 11 + 3);
        else if (format == ZvImageFormat16)
            reinterpret_cast<quint16 *>(p)[i] = quint16(i * 4099 + 7);
        else
            reinterpret_cast<float *>(p)[i] = float(i % 64) / 64.0f; // exact through 1 - a
    }
    return image;
}

} // namespace

class TestRaw : public QObject
{
    Q_OBJECT
private slots:
    void layoutFromSize_data();
    void layoutFromSize();
    void roundTrip_data();
    void roundTrip();
    void swappedValues();
    void missingSizeOrData_data();
    void missingSizeOrData();
    void failuresAreReported();
};

void TestRaw::layoutFromSize_data()
{
    QTest::addColumn<int>("bytesPerPixel");
    QTest::addColumn<int>("format");
    QTest::newRow("3: 8-bit RGB") << 3 << int(ZvImageFormat8);
    QTest::newRow("4: 8-bit RGBA") << 4 << int(ZvImageFormat8);
    QTest::newRow("6: 16-bit RGB") << 6 << int(ZvImageFormat16);
    QTest::newRow("8: 16-bit RGBA") << 8 << int(ZvImageFormat16);
    QTest::newRow("12: float RGB") << 12 << int(ZvImageFormatFloat);
    QTest::newRow("16: float RGBA") << 16 << int(ZvImageFormatFloat);
    // 5 matches no known layout, so the reader must fall back to 8-bit RGBA instead of failing.
    QTest::newRow("5: unknown, 8-bit RGBA") << 5 << int(ZvImageFormat8);
}

void TestRaw::layoutFromSize()
{
    QFETCH(int, bytesPerPixel);
    QFETCH(int, format);
    const int w = 1000;
    const int h = 500;
    ZvImage image;
    // All bytes are zero, so an opaque alpha in the result can only come from the reader, by
    // adding the channel or by inverting it.
    QVERIFY(loadRaw(&image, QByteArray(qsizetype(w) * h * bytesPerPixel, '\0'), w, h));
    QCOMPARE(image.format(), ZvImageFormat(format));
    QCOMPARE(image.width(), w);
    // Every layout reads as opaque: RGB is expanded, a stored 0 in the fourth channel means opaque.
    const uchar *p = image.data(999, 499, false);
    if (format == ZvImageFormat8)
        QCOMPARE(int(p[3]), 255);
    else if (format == ZvImageFormat16)
        QCOMPARE(int(reinterpret_cast<const quint16 *>(p)[3]), 65535);
    else
        QCOMPARE(reinterpret_cast<const float *>(p)[3], 1.0f);
}

void TestRaw::roundTrip_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("8-bit") << int(ZvImageFormat8);
    QTest::newRow("16-bit") << int(ZvImageFormat16);
    QTest::newRow("float") << int(ZvImageFormatFloat);
}

void TestRaw::roundTrip()
{
    QFETCH(int, format);
    const ZvImageFormat f = ZvImageFormat(format);
    auto image = pattern(600, 515, f); // a second band and a second tile column
    bool ok = false;
    const QByteArray withAlpha = saveRaw(image.data(), true, false, &ok);
    QVERIFY(ok);
    // The format's value serves as the number of bytes per channel. For 8-bit that makes 600 * 515
    // * 4 = 1236000 bytes, and 927000 without alpha.
    QCOMPARE(withAlpha.size(), qsizetype(600) * 515 * 4 * format);
    ZvImage back;
    QVERIFY(loadRaw(&back, withAlpha, 600, 515));
    // Alpha is inverted on the way out and again on the way in, so the whole buffer must match,
    // alpha included.
    QVERIFY(memcmp(back.data(0, 0, false), image->data(0, 0, false), size_t(image->rowBytes()) * 515) == 0);

    const QByteArray opaque = saveRaw(image.data(), false, false, &ok);
    QVERIFY(ok);
    QCOMPARE(opaque.size(), qsizetype(600) * 515 * 3 * format);
    ZvImage rgb;
    QVERIFY(loadRaw(&rgb, opaque, 600, 515));
    QCOMPARE(rgb.format(), f);
    // Compares the three color channels of one pixel and leaves out alpha, which this file does
    // not hold.
    QCOMPARE(memcmp(rgb.data(5, 3, false), image->data(5, 3, false), size_t(3 * format)), 0);
}

void TestRaw::swappedValues()
{
    ZvImage image(1, 1, ZvImageFormat16, ZvColor(0, 0, 0, 0));
    quint16 *p = reinterpret_cast<quint16 *>(image.data(0, 0, true));
    p[0] = 0x1234;
    p[1] = 0x5678;
    p[2] = 0x9ABC;
    p[3] = 0xFFFF;
    // On a little-endian machine, swapping puts the high byte first. Without alpha a pixel is 3 *
    // 2 = 6 bytes.
    QCOMPARE(saveRaw(&image, false, true), QByteArray("\x12\x34\x56\x78\x9A\xBC", 6));
    // The opaque 0xFFFF is stored inverted, as 0.
    QCOMPARE(saveRaw(&image, true, true), QByteArray("\x12\x34\x56\x78\x9A\xBC\x00\x00", 8));

    ZvImage floats(1, 1, ZvImageFormatFloat, ZvColor(0.5f, 0.5f, 0.5f, 0.25f));
    const QByteArray swapped = saveRaw(&floats, true, true);
    // Alpha is the fourth float, at byte 12: 1 - 0.25 = 0.75. Swapping before inverting would do
    // arithmetic on scrambled bytes.
    QCOMPARE(qFromBigEndian<float>(swapped.constData() + 12), 0.75f); // inverted, then swapped
}

void TestRaw::missingSizeOrData_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bytes");
    QTest::newRow("no width") << 0 << 10 << 300;
    QTest::newRow("no height") << 10 << 0 << 300;
    QTest::newRow("negative") << -10 << 10 << 300;
    // 10 x 10 pixels need at least 300 bytes, at three bytes each, so 299 is one short of the
    // smallest layout.
    QTest::newRow("file too short") << 10 << 10 << 299;
    // 100000 * 100000 is 10000000000 pixels, more than 32 bits can hold. A product that wrapped
    // around could make the small file look big enough.
    QTest::newRow("huge size, small file") << 100000 << 100000 << 300;
}

void TestRaw::missingSizeOrData()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, bytes);
    ZvImage image;
    auto progress = QSharedPointer<ZvProgress>::create();
    QVERIFY(!loadRaw(&image, QByteArray(bytes, '\x01'), width, height, progress));
    // The failure must come before the image is set up, so its width is still 0.
    QCOMPARE(image.width(), 0);
    QVERIFY(!progress->lastError().isEmpty());
}

void TestRaw::failuresAreReported()
{
    auto image = pattern(64, 64, ZvImageFormat8);
    // Even without alpha the image takes 64 * 64 * 3 = 12288 bytes, far more than the 1000 given
    // here.
    FullDiskDevice full(1000);
    ZvImageReaderWriterRaw writer(image.data());
    QVERIFY(!writer.save(&full, {}));

    auto cancel = QSharedPointer<ZvProgress>::create();
    // Cancelled before any work starts. The same progress object is used for the load further
    // down.
    cancel->setCanceled(true);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ZvImageReaderWriterRaw cancelled(image.data());
    QVERIFY(!cancelled.save(&buffer, cancel));

    ZvImage back;
    // The data has exactly the right size for 8-bit RGBA, so the cancel is the one reason left for
    // this load to fail.
    QVERIFY(!loadRaw(&back, QByteArray(64 * 64 * 4, '\0'), 64, 64, cancel));

    // The registry serves "bin" and the raw format has no metadata read.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pixels.bin"));
    // Alpha has to be stored, or the comparison of all 64 * 64 * 4 bytes below could not hold.
    image->m_options["alpha"] = true;
    QVERIFY(image->save(path, {}));
    ZvImage viaPath;
    // The size is not in the file and has to be given again for the new image.
    viaPath.m_options["width"] = 64;
    viaPath.m_options["height"] = 64;
    QVERIFY(viaPath.load(path, {}));
    QVERIFY(memcmp(viaPath.data(0, 0, false), image->data(0, 0, false), 64 * 64 * 4) == 0);
    QVERIFY(!viaPath.loadMeta(path));
}

QTEST_GUILESS_MAIN(TestRaw)
#include "tst_raw.moc"
