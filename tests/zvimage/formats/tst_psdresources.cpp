// Photoshop image-resource blocks: layout of written blocks, decoding of
// names, padding and damaged sequences, and the thumbnail, profile and XMP round trip.
#include <QtTest>

#include "support/testsettings.h"

#include <QColorSpace>

#include "core/zvimage.h"
#include "formats/zvimagereaderwriter.h"
#include "metadata/zvimagemetadata.h"

namespace {

QByteArray be32(quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    return QByteArray(b, 4);
}

// A block with a name of the given length.
QByteArray block(quint16 id, const QByteArray &name, const QByteArray &data)
{
    char idBytes[2];
    qToBigEndian(id, idBytes);
    // The name length is written as one byte, so a name must stay under 256 bytes. The padding
    // below counts that byte too: an empty name takes 1 + 1 pad = 2 bytes, "ab" takes 3 + 1 = 4,
    // and "abc" takes 4 with no pad.
    QByteArray b = QByteArray("8BIM") + QByteArray(idBytes, 2) + char(name.size()) + name;
    if ((1 + name.size()) & 1)
        b += '\0';
    // The size field holds the unpadded length. The pad byte that may follow is not counted, so a
    // decoder has to work it out from an odd size.
    b += be32(quint32(data.size())) + data;
    if (data.size() & 1)
        b += '\0';
    return b;
}

// Returns an empty array when the profile cannot be opened. No check happens here, so a wrong
// ZV_SOURCE_ROOT shows up only in the tests that use the profile.
QByteArray profileBytes()
{
    QFile f(QStringLiteral(ZV_SOURCE_ROOT "/zvlib/zvimage/resources/AdobeRGB1998.icc"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestPsdResources : public QObject
{
    Q_OBJECT
private slots:
    void generatedBlockLayout();
    void namesAndPadding_data();
    void namesAndPadding();
    void oddDataIsPadded();
    void nothingToDecode_data();
    void nothingToDecode();
    void thumbnailOnlyHeader();
    void roundTrip();
};

void TestPsdResources::generatedBlockLayout()
{
    // 16 bytes are 4 of signature, 2 of id, 2 for the padded empty name, 4 of size, 3 of data and
    // 1 pad.
    const QByteArray b = generateImgResource(0x0424, QByteArray("abc"));
    QCOMPARE(b.size(), 16);
    // The literal is split before "abc" because a, b and c are hex digits and would be read as
    // part of the \x03 escape. The explicit length keeps the zero bytes.
    QCOMPARE(b, QByteArray("8BIM\x04\x24\x00\x00\x00\x00\x00\x03"
                           "abc\x00",
                           16));
    // Even data gets no pad: 12 header bytes + 2.
    QCOMPARE(generateImgResource(0x040F, QByteArray("ab")).size(), 14);
}

void TestPsdResources::namesAndPadding_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("sizeOffset");
    // The size field follows 4 signature bytes, 2 id bytes and the padded name, so it sits at 6 +
    // 2 = 8 for an empty name and at 6 + 4 = 10 for two or three bytes.
    QTest::newRow("empty name") << QByteArray() << 8;
    QTest::newRow("two bytes") << QByteArray("ab") << 10;
    QTest::newRow("three bytes") << QByteArray("abc") << 10;
}

void TestPsdResources::namesAndPadding()
{
    QFETCH(QByteArray, name);
    QFETCH(int, sizeOffset);
    const QByteArray profile("PROFILE");
    const QByteArray b = block(0x040F, name, profile);
    // Checks the helper's own layout first, so that a failure further down points at the decoder.
    QCOMPARE(qFromBigEndian<quint32>(b.constData() + sizeOffset), quint32(profile.size()));
    ZvImage image(1, 1, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    ZvImageReaderWriter rw(&image);
    rw.decodeImageResources(b);
    QCOMPARE(image.iccProfile(), profile);
}

void TestPsdResources::oddDataIsPadded()
{
    // A block of data size 5 is followed by a pad byte; the next one starts 18 bytes on.
    const QByteArray first = block(0x0400, QByteArray(), QByteArray("12345"));
    QCOMPARE(first.size(), 18);
    ZvImage image(1, 1, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    ZvImageReaderWriter rw(&image);
    // The profile is found only if the decoder steps over the pad. Going on at offset 17, it would
    // meet the zero byte where the next signature should start.
    rw.decodeImageResources(first + block(0x040F, QByteArray(), QByteArray("icc")));
    QCOMPARE(image.iccProfile(), QByteArray("icc"));
}

void TestPsdResources::nothingToDecode_data()
{
    QTest::addColumn<QByteArray>("sequence");
    QTest::newRow("empty") << QByteArray();
    // A valid profile block follows the bad signature: the decoder must stop there and not search
    // ahead for the next one.
    QTest::newRow("no signature") << QByteArray("XXXX") + block(0x040F, {}, "icc");
    // Nine bytes end the block one byte into its size field, which starts at offset 8.
    QTest::newRow("header cut") << block(0x040F, {}, "icc").left(9);
    // The size bytes FF FF FF F0 are -16 as a signed number. Twenty bytes follow, so running out
    // of data is not what stops the decoder.
    QTest::newRow("negative size") << QByteArray("8BIM\x04\x0F\x00\x00\xFF\xFF\xFF\xF0", 12) + QByteArray(20, 'x');
    QTest::newRow("name past end") << QByteArray("8BIM\x04\x0F\xFF", 7);
}

void TestPsdResources::nothingToDecode()
{
    QFETCH(QByteArray, sequence);
    ZvImage image(1, 1, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    // The old profile is a marker: a decoder that stored even an empty profile would replace it.
    image.setIccProfile("old");
    ZvImageReaderWriter rw(&image);
    rw.decodeImageResources(sequence);
    QCOMPARE(image.iccProfile(), QByteArray("old"));
    QVERIFY(image.thumb().isNull());

    // A size past the end gives the bytes that are there and ends the walk.
    rw.decodeImageResources(QByteArray("8BIM\x04\x0F\x00\x00\x00\x00\x10\x00", 12) + "abc");
    // The size field claims 0x1000 = 4096 bytes, but three remain.
    QCOMPARE(image.iccProfile(), QByteArray("abc"));
}

void TestPsdResources::thumbnailOnlyHeader()
{
    ZvImage image(4, 4, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    // The profile is set so that the thumbnail-only call has something to leave out. The checks
    // for the first id and for the total size fail if it is written as well.
    image.setIccProfile(profileBytes());
    QImage thumb(160, 120, QImage::Format_RGB32);
    thumb.fill(Qt::darkCyan);
    image.setThumb(thumb);
    ZvImageReaderWriter rw(&image);
    const QByteArray b = rw.encodeImageResources(true);
    QCOMPARE(b.left(6), QByteArray("8BIM\x04\x0C", 6));
    // With an empty name the size stands at offset 8 and the data at 12.
    const QByteArray data = b.mid(12, qFromBigEndian<qint32>(b.constData() + 8));
    auto field = [&](int offset) { return qFromBigEndian<qint32>(data.constData() + offset); };
    QCOMPARE(field(0), 1);
    QCOMPARE(field(4), 160);
    QCOMPARE(field(8), 120);
    // Bytes per row at 24 bits per pixel: 160 * 3 = 480. The next field is that times the height,
    // 480 * 120 = 57600.
    QCOMPARE(field(12), 480);
    QCOMPARE(field(16), 57600);
    // The JPEG stream fills whatever the 28-byte thumbnail header leaves, and its length is stored
    // without the block's pad.
    QCOMPARE(field(20), data.size() - 28);
    QCOMPARE(qFromBigEndian<qint16>(data.constData() + 24), qint16(24));
    QCOMPARE(qFromBigEndian<qint16>(data.constData() + 26), qint16(1));
    QVERIFY(data.mid(28).startsWith("\xFF\xD8"));
    QCOMPARE(b.size(), 12 + data.size() + (data.size() & 1));

    ZvImage empty;
    ZvImageReaderWriter none(&empty);
    QVERIFY(none.encodeImageResources(true).isEmpty());
}

void TestPsdResources::roundTrip()
{
    ZvImage image(4, 4, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    image.setIccProfile(profileBytes());
    image.metadata()->setTitle(QStringLiteral("Resource title"));
    QImage thumb(64, 48, QImage::Format_RGB32);
    thumb.fill(Qt::red);
    image.setThumb(thumb);
    ZvImageReaderWriter rw(&image);
    const QByteArray sequence = rw.encodeImageResources(false);
    QCOMPARE(sequence.mid(4, 2), QByteArray("\x04\x0F", 2)); // profile first, then XMP, then thumbnail
    QVERIFY(sequence.contains(QByteArray("8BIM\x04\x24", 6)));

    ZvImage back(4, 4, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    ZvImageReaderWriter reader(&back);
    reader.decodeImageResources(sequence);
    QCOMPARE(back.iccProfile(), profileBytes());
    // Only the size is compared, since the thumbnail is stored as JPEG and its pixels may change
    // slightly.
    QCOMPARE(back.thumb().size(), QSize(64, 48));
    QVERIFY(!back.metadata()->rawXmp.isEmpty());
}

QTEST_MAIN(TestPsdResources)
#include "tst_psdresources.moc"
