/*
 * Tests the reader of TIFF/Exif directories and its writing in place, on blocks built in memory.
 * Block parses a writable copy of the bytes, so a test can edit through the directory, inspect the
 * raw bytes and parse them again with a second Block. Further directories are reached from their
 * parent through getters such as getExifIFD() and getNextIFD(). The rule behind most write tests
 * is that an edit never changes the size of the block. Later tests feed in broken counts, offsets
 * and loops, and use a directory whose device is gone.
 */
#include "metadata/exif/zvtiffifd.h"
#include "metadata/exif/zvtifftag.h"

#include "support/exifbuilder.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QtTest>

#include "support/testsettings.h"

#include <cmath>

namespace {

// A directory read from its own copy of a block, kept writable.
struct Block
{
    explicit Block(const QByteArray &data)
        : bytes(data)
        , buffer(&bytes)
    {
        // The buffer must be open before the directory reads from it, and writable for the setters
        // to reach bytes.
        buffer.open(QIODevice::ReadWrite);
        ifd.reset(new ZvTiffIFD(&buffer));
        ok = ifd->readTIFFHeader();
    }
    // Declared before buffer, which keeps a pointer to it; members are destroyed in reverse order,
    // so the buffer goes first.
    QByteArray bytes;
    QBuffer buffer;
    // Shared, so that a test can hold the directory longer than the Block, as deviceGone() does.
    QSharedPointer<ZvTiffIFD> ifd;
    bool ok = false;
};

} // namespace

class TstZvTiffIFD : public QObject
{
    Q_OBJECT

private slots:
    void header_data();
    void header();
    void entryLimits_data();
    void entryLimits();
    void byteOrder_data();
    void byteOrder();
    void asciiInPlace_data();
    void asciiInPlace();
    void zeroDenominator();
    void dateInPlace();
    void altitudeCycle_data();
    void altitudeCycle();
    void latLong();
    void gpsTimestamp();
    void makerNote();
    void thumbnailInPlace();
    void rationals();
    void hostile_data();
    void hostile();
    void budgetCapsRepeatedValues();
    void deviceGone();
};

void TstZvTiffIFD::header_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<bool>("ok");
    // After the byte order come the magic 42, the first directory's offset 8, an entry count of 0
    // and a next offset of 0.
    QTest::newRow("II, empty directory") << QByteArray("II\x2a\0\x08\0\0\0\0\0\0\0\0\0", 14) << true;
    QTest::newRow("MM, empty directory") << QByteArray("MM\0\x2a\0\0\0\x08\0\0\0\0\0\0", 14) << true;
    QTest::newRow("MM, magic 43") << QByteArray("MM\0\x2b\0\0\0\x08\0\0\0\0\0\0", 14) << false;
    QTest::newRow("one byte") << QByteArray("I") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("unknown order") << QByteArray("XX\x2a\0\x08\0\0\0", 8) << false;
    // The header counts as valid even though its offset leads nowhere; the directory simply stays
    // empty.
    QTest::newRow("first offset outside") << QByteArray("II\x2a\0\xff\xff\xff\xff", 8) << true;
}

void TstZvTiffIFD::header()
{
    QFETCH(QByteArray, block);
    QFETCH(bool, ok);
    Block b(block);
    QCOMPARE(b.ok, ok);
    QVERIFY(b.ifd->tags.isEmpty());
    QCOMPARE(b.ifd->nextIFDOffset, 0u);
    QVERIFY(b.ifd->getNextIFD().isNull());
    QCOMPARE(b.bytes.size(), block.size());
}

void TstZvTiffIFD::entryLimits_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<quint16>("type");
    QTest::addColumn<quint32>("count");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("mapSize");
    QTest::newRow("1000 entries") << 1000 << quint16(3) << 1u << true << 1000;
    QTest::newRow("1001 entries") << 1001 << quint16(3) << 1u << false << 0;
    QTest::newRow("type 13") << 1 << quint16(13) << 1u << false << 0;
    QTest::newRow("type 0") << 1 << quint16(0) << 1u << false << 0;
    QTest::newRow("count 100000") << 1 << quint16(1) << 100000u << false << 0;
    QTest::newRow("count 99999") << 1 << quint16(1) << 99999u << true << 1;
    // Type 12 takes 8 bytes per value, and 0x20000000 * 8 is exactly 2^32, which becomes 0 in 32
    // bits. The limit must therefore not be tested on a wrapped product.
    QTest::newRow("count wraps 32 bits") << 1 << quint16(12) << 0x20000000u << false << 0;
}

void TstZvTiffIFD::entryLimits()
{
    QFETCH(int, entries);
    QFETCH(quint16, type);
    QFETCH(quint32, count);
    QFETCH(bool, ok);
    QFETCH(int, mapSize);
    ExifBuilder eb(true);
    QByteArray block = QByteArray("II\x2a\0\x08\0\0\0", 8) + eb.u16(quint16(entries));
    // The tags differ, so the map size equals the number of entries read. Offset 8 lies inside the
    // block, which leaves the entry limits as the only reason for a refusal.
    for (int i = 0; i < entries; ++i)
        block += eb.u16(quint16(i + 1)) + eb.u16(type) + eb.u32(count) + eb.u32(8);
    block += eb.u32(0);
    QBuffer buffer(&block);
    buffer.open(QIODevice::ReadOnly);
    ZvTiffIFD ifd(&buffer);
    QVERIFY(ifd.readTIFFHeader());
    // readTIFFHeader() returns true even when the directory is refused, so a second object calls
    // readIFD() directly. It skips the header and has to be given the position and the byte order
    // by hand.
    buffer.seek(8);
    ZvTiffIFD again(&buffer);
    again.littleEndian = true;
    QCOMPARE(again.readIFD(), ok);
    QCOMPARE(again.tags.size(), mapSize);
}

void TstZvTiffIFD::byteOrder_data()
{
    QTest::addColumn<bool>("little");
    QTest::newRow("big-endian") << false;
    QTest::newRow("little-endian") << true;
}

void TstZvTiffIFD::byteOrder()
{
    QFETCH(bool, little);
    ExifBuilder eb(little);
    // 0x0102 is 258, but would read as 0x0201 = 513 with the bytes swapped.
    eb.shortValue(0, 274, 0x0102);
    // The value is wider than 16 bits; getColorspace() returns its low half, 0xFFFF = 65535.
    eb.longValue(0, 40961, 0x0001FFFF);
    const QByteArray block = eb.build();
    const QByteArray expected = little ? QByteArray("\x02\x01", 2) : QByteArray("\x01\x02", 2);
    QVERIFY(block.contains(eb.u16(274) + eb.u16(3) + eb.u32(1) + expected));
    Block b(block);
    QVERIFY(b.ok);
    QCOMPARE(b.ifd->littleEndian, little);
    QCOMPARE(b.ifd->getOrientation(), 258);
    QCOMPARE(b.ifd->getColorspace(), 65535);
    QCOMPARE(b.ifd->tag(274)->asString(), QStringLiteral("Tag: 0x0112, Type: Short, Cnt: 1 -> data: 258"));
    QVERIFY(!b.ifd->tag(999));
    QCOMPARE(b.ifd->tags.size(), 2); // a look-up never inserts

    // A sub-directory inherits the byte order.
    ExifBuilder sub(little);
    const int exif = sub.addIfd();
    sub.pointer(0, 34665, exif);
    sub.shortValue(exif, 40961, 1);
    Block s(sub.build());
    QSharedPointer<ZvTiffIFD> e = s.ifd->getExifIFD();
    QVERIFY(e);
    QCOMPARE(e->littleEndian, little);
    QCOMPARE(e->getColorspace(), 1);
    QVERIFY(s.ifd->getGpsIFD().isNull());
}

void TstZvTiffIFD::asciiInPlace_data() { byteOrder_data(); }

void TstZvTiffIFD::asciiInPlace()
{
    QFETCH(bool, little);
    ExifBuilder eb(little);
    // Two letters and the NUL fit into the entry itself. The value is then the whole four-byte
    // field, and dataPos is -1 because there is no separate place.
    eb.ascii(0, 269, "ab");
    eb.ascii(0, 315, "  Jane Doe  ");
    Block b(eb.build());
    ZvTiffTag *name = b.ifd->tag(269);
    QCOMPARE(name->data.size(), 4);
    QCOMPARE(name->dataPos, qint64(-1));
    // Four bytes leave room for three letters and the NUL, so "vwxyz" is stored as "vwx".
    b.ifd->setDocumentName(QStringLiteral("vwxyz"));
    QVERIFY(b.bytes.contains(QByteArray("vwx\0", 4)));
    QVERIFY(!b.bytes.contains("vwxy"));
    // getArtist() trims the text, while getAsciiTag() returns it as stored.
    QCOMPARE(b.ifd->getArtist(), QStringLiteral("Jane Doe"));
    QCOMPARE(b.ifd->getAsciiTag(315), QStringLiteral("  Jane Doe  "));

    const int before = b.bytes.size();
    // The entry has 13 bytes, 12 characters and the NUL, so the new name is cut to "A much longe".
    b.ifd->setArtist(QStringLiteral("A much longer artist name"));
    QCOMPARE(b.bytes.size(), before);
    Block again(b.bytes);
    QCOMPARE(again.ifd->getDocumentName(), QStringLiteral("vwx"));
    QCOMPARE(again.ifd->getArtist(), QStringLiteral("A much longe"));
    // An empty text overwrites the old one completely, leaving 13 zero bytes.
    again.ifd->setArtist(QString());
    QVERIFY(again.bytes.contains(QByteArray(13, '\0')));
    // Absent entries are left alone.
    again.ifd->setCopyright(QStringLiteral("me"));
    QCOMPARE(again.bytes.size(), before);
    QVERIFY(again.ifd->getCopyright().isEmpty());
}

void TstZvTiffIFD::zeroDenominator()
{
    ExifBuilder eb(true);
    const int gps = eb.addIfd();
    eb.pointer(0, 34853, gps);
    eb.rationals(gps, 17, { { 90, 0 } });
    eb.rationals(gps, 6, { { 12, 0 } });
    Block b(eb.build());
    QSharedPointer<ZvTiffIFD> g = b.ifd->getGpsIFD();
    // A zero denominator gives NaN, so a caller has to test for it before using the number.
    QVERIFY(std::isnan(g->getHeading()));
    QVERIFY(std::isnan(g->getAltitude()));
    QVERIFY(g->tag(17)->asString().endsWith(QStringLiteral("90/0 = nan")));
    // Writing a NaN never reaches undefined conversions.
    g->setHeading(std::nan(""));
    QCOMPARE(g->tag(17)->dataRational().numerator, 0);
}

void TstZvTiffIFD::dateInPlace()
{
    ExifBuilder eb(false);
    eb.ascii(0, 36867, "2014:05:06 10:11:12");
    // A date and time needs 19 characters and the NUL. This entry has only 11 bytes, so it reads
    // as invalid and cannot take a new value.
    eb.ascii(0, 36868, "2014:05:06");
    Block b(eb.build());
    QCOMPARE(b.ifd->getDateTimeOriginal(), QDateTime(QDate(2014, 5, 6), QTime(10, 11, 12)));
    QVERIFY(!b.ifd->getCreateDateTime().isValid());
    const QDateTime dt(QDate(2021, 12, 31), QTime(23, 59, 58));
    const QByteArray before = b.bytes;
    b.ifd->setDateTimeOriginal(dt);
    b.ifd->setCreateDateTime(dt);
    // An invalid date is ignored, so the one written two lines earlier must still be there.
    b.ifd->setDateTimeOriginal(QDateTime());
    QVERIFY(b.bytes.contains(QByteArray("2021:12:31 23:59:58\0", 20)));
    QVERIFY(b.bytes.contains("2014:05:06")); // the 11-byte entry is not written
    QCOMPARE(b.bytes.size(), before.size());
}

void TstZvTiffIFD::altitudeCycle_data() { byteOrder_data(); }

void TstZvTiffIFD::altitudeCycle()
{
    QFETCH(bool, little);
    ExifBuilder eb(little);
    eb.byte(0, 5, 0);
    eb.rationals(0, 6, { { 1000, 100 } });
    Block b(eb.build());
    QCOMPARE(b.ifd->getAltitude(), 10.0);
    // The entries are hidden, not deleted: tags 5 and 6 become 4101 and 4102, which is 4096 more.
    // They keep their space, and setAltitude() can bring them back without growing the block.
    b.ifd->removeAltitude();

    // A new Block is parsed from the bytes, which proves that the change reached them and not just
    // the object.
    Block hidden(b.bytes);
    QCOMPARE(hidden.ifd->getAltitude(), -1000000.0);
    QVERIFY(hidden.ifd->tags.contains(4101) && hidden.ifd->tags.contains(4102));
    hidden.ifd->setAltitude(12.5);
    Block back(hidden.bytes);
    QCOMPARE(back.ifd->getAltitude(), 12.5);
    QCOMPARE(back.ifd->tag(6)->dataRational().numerator, 1250);
    QCOMPARE(back.ifd->tag(6)->dataRational().denominator, 100);
    QCOMPARE(back.ifd->tag(5)->dataUInt32(), 0u);
    // The sign goes into tag 5: -3 is stored as 300/100 with a reference of 1.
    back.ifd->setAltitude(-3);
    Block below(back.bytes);
    QCOMPARE(below.ifd->tag(6)->dataRational().numerator, 300);
    QCOMPARE(below.ifd->tag(5)->dataUInt32(), 1u);
    QCOMPARE(below.ifd->getAltitude(), -3.0);

    // Within one directory, a hidden altitude can be set again.
    below.ifd->removeAltitude();
    QCOMPARE(below.ifd->getAltitude(), -1000000.0);
    below.ifd->setAltitude(7);
    QCOMPARE(Block(below.bytes).ifd->getAltitude(), 7.0);
}

void TstZvTiffIFD::latLong()
{
    ExifBuilder eb(true);
    eb.ascii(0, 1, "N");
    // The values are placeholders, but all three fractions must be there, because the setter fills
    // existing entries.
    eb.rationals(0, 2, { { 1, 1 }, { 0, 1 }, { 0, 1 } });
    eb.ascii(0, 3, "E");
    eb.rationals(0, 4, { { 1, 1 }, { 0, 1 }, { 0, 1 } });
    Block b(eb.build());
    b.ifd->setLatitude(-48.5125);
    b.ifd->setLongitude(11.25);
    const QList<ZvRational> lat = b.ifd->tag(2)->dataRationals();
    QCOMPARE(lat.size(), 3);
    // 0.5125 degrees are 30.75 minutes, and 0.75 minutes are 45 seconds, stored as 4500/100. The
    // sign moves to the letter in tag 1.
    QVERIFY(lat[0] == ZvRational(48, 1) && lat[1] == ZvRational(30, 1));
    QCOMPARE(lat[2].numerator, 4500);
    QCOMPARE(lat[2].denominator, 100);
    Block again(b.bytes);
    QVERIFY(qAbs(again.ifd->getLatitude() + 48.5125) < 1e-9);
    QCOMPARE(again.ifd->getLongitude(), 11.25);
    QCOMPARE(again.ifd->getAsciiTag(1), QStringLiteral("S"));
    // A triple of the wrong form gives 0 and is not written.
    ExifBuilder bad(true);
    bad.rationals(0, 2, { { 48, 1 }, { 30, 1 } });
    Block w(bad.build());
    QTest::ignoreMessage(QtWarningMsg, "Exif: Invalid format");
    QCOMPARE(w.ifd->getLatitude(), 0.0);
}

void TstZvTiffIFD::gpsTimestamp()
{
    ExifBuilder eb(false);
    // The seconds are 1550/100 = 15.5, which gives the 500 milliseconds below.
    eb.rationals(0, 7, { { 10, 1 }, { 30, 1 }, { 1550, 100 } });
    // The year 0014 is read as 2014.
    eb.ascii(0, 29, "0014:03:02");
    Block b(eb.build());
    const QDateTime ts = b.ifd->getGpsTimestamp();
    QCOMPARE(ts, QDateTime(QDate(2014, 3, 2), QTime(10, 30, 15, 500), Qt::UTC));
    // Checked separately, because QDateTime compares moments and would accept the same moment in
    // another time zone.
    QCOMPARE(ts.timeSpec(), Qt::UTC);
}

void TstZvTiffIFD::makerNote()
{
    ExifBuilder eb(true);
    const int exif = eb.addIfd();
    const int maker = eb.addIfd();
    const int theta = eb.addIfd();
    // The directories form a chain: the first points to Exif, Exif holds the maker note, and tag
    // 16385 in the note leads to the last one.
    eb.pointer(0, 34665, exif);
    eb.makerNote(exif, maker);
    eb.pointer(maker, 16385, theta);
    eb.rationals(theta, 4, { { 9050, 100 } });
    eb.rationals(theta, 3, { { 1, 10 }, { 2, 10 } }, 10);
    Block b(eb.build());
    QSharedPointer<ZvTiffIFD> m = b.ifd->getExifIFD()->getMakerNoteIFD();
    QVERIFY(m);
    QSharedPointer<ZvTiffIFD> t = m->getThetaIFD();
    QVERIFY(t);
    QCOMPARE(t->getThetaCompass(), 90.5);
    t->setThetaCompass(-12.345);
    QCOMPARE(t->tag(4)->dataRational().numerator, 1235);
    QCOMPARE(t->getThetaAccelerometer().size(), 2);

    ExifBuilder other(true);
    const int e2 = other.addIfd();
    const int m2 = other.addIfd();
    other.pointer(0, 34665, e2);
    // The directory behind this prefix is well formed, so the null result comes from the changed
    // prefix alone.
    other.makerNote(e2, m2, QByteArray("Ricoh\0X\0", 8));
    other.shortValue(m2, 1, 1);
    Block o(other.build());
    QVERIFY(o.ifd->getExifIFD()->getMakerNoteIFD().isNull());
}

void TstZvTiffIFD::thumbnailInPlace()
{
    ExifBuilder eb(false);
    const int ifd1 = eb.addIfd();
    // The thumbnail sits in the second directory, which only the next offset of the first one
    // leads to.
    eb.next(0, ifd1);
    eb.thumbnail(ifd1, QByteArray(20, 'T'));
    const QByteArray block = eb.build();
    Block b(block);
    QSharedPointer<ZvTiffIFD> t = b.ifd->getNextIFD();
    QCOMPARE(t->getThumbnailData(), QByteArray(20, 'T'));
    // The stored length stays 20: shorter data is padded with zeros, and longer data is cut.
    t->setThumbnailData(QByteArray(10, 'x'));
    QCOMPARE(t->getThumbnailData(), QByteArray(10, 'x') + QByteArray(10, '\0'));
    t->setThumbnailData(QByteArray(30, 'y'));
    QCOMPARE(t->getThumbnailData(), QByteArray(20, 'y'));
    QCOMPARE(b.bytes.size(), block.size());
}

void TstZvTiffIFD::rationals()
{
    // Equality is not purely numeric: 2/4 equals 1/2, but zeros with different denominators
    // differ, and so do fractions whose sign sits in another place.
    QVERIFY(ZvRational(2, 4) == ZvRational(1, 2));
    QVERIFY(ZvRational(0, 5) != ZvRational(0, 1));
    QVERIFY(ZvRational(1, -2) != ZvRational(-1, 2));
    // Both parts are divided by 3, the common divisor of 6 and 9, and the sign stays with the
    // numerator.
    ZvRational r(-6, 9);
    r.simple();
    QCOMPARE(r.numerator, -2);
    QCOMPARE(r.denominator, 3);
    ZvRational extreme(INT_MIN, INT_MIN);
    extreme.simple(); // no overflow on the one value without an absolute value
    QVERIFY(std::isnan(ZvRational(1, 0).toDouble()));
    QCOMPARE(gcd(12, 18), 6);
    // Where char is signed, 0xff is -1; b2v() must still return 255.
    QCOMPARE(b2v(char(0xff)), 255);
}

void TstZvTiffIFD::hostile_data()
{
    QTest::addColumn<QByteArray>("block");
    ExifBuilder eb(true);
    const QByteArray head("II\x2a\0\x08\0\0\0", 8);
    // A value pointing far outside the block, with the largest legal count.
    QTest::newRow("value offset outside")
        << head + eb.u16(1) + eb.u16(270) + eb.u16(2) + eb.u32(99999) + eb.u32(0xFFFFFFF0) + eb.u32(0);
    QTest::newRow("huge count") << head + eb.u16(1) + eb.u16(270) + eb.u16(12) + eb.u32(0xFFFFFFFF) + eb.u32(8) +
                                       eb.u32(0);
    // The count promises 900 entries, but the data stops after the first tag number.
    QTest::newRow("entries past the end") << head + eb.u16(900) + eb.u16(270);
    // Next directory, Exif and GPS pointers all pointing back at the first directory.
    QTest::newRow("loops") << head + eb.u16(3) + eb.u16(34665) + eb.u16(4) + eb.u32(1) + eb.u32(8) + eb.u16(34853) +
                                  eb.u16(4) + eb.u32(1) + eb.u32(8) + eb.u16(37500) + eb.u16(7) + eb.u32(40) +
                                  eb.u32(8) + eb.u32(8);
    // Offset and length together exceed 32 bits, so their sum must not be computed in that width.
    QTest::newRow("thumbnail outside") << head + eb.u16(2) + eb.u16(513) + eb.u16(4) + eb.u32(1) + eb.u32(0x7FFFFFFF) +
                                              eb.u16(514) + eb.u16(4) + eb.u32(1) + eb.u32(0xFFFFFFFF) + eb.u32(8);
    // Here the offset is inside the block and only the length is too large.
    QTest::newRow("thumbnail longer than block") << head + eb.u16(2) + eb.u16(513) + eb.u16(4) + eb.u32(1) +
                                                        eb.u32(10) + eb.u16(514) + eb.u16(4) + eb.u32(1) +
                                                        eb.u32(0xFFFFFFFF) + eb.u32(8);
    QTest::newRow("next offset outside") << head + eb.u16(0) + eb.u32(0xFFFFFFFF);
}

void TstZvTiffIFD::hostile()
{
    QFETCH(QByteArray, block);
    QElapsedTimer timer;
    timer.start();
    Block b(block);
    // The header is intact in each row, so it must be accepted whatever the directory holds.
    QVERIFY(b.ok);
    // Walk every pointer a reader could follow, a bounded number of times.
    QSharedPointer<ZvTiffIFD> d = b.ifd;
    // Next offsets may lead back to the same directory, so the walk is limited to five steps. It
    // writes as well as reads, since a setter follows the same offsets.
    for (int i = 0; i < 5 && d; ++i) {
        QSharedPointer<ZvTiffIFD> e = d->getExifIFD();
        if (e) {
            e->getMakerNoteIFD();
            e->getDateTimeOriginal();
        }
        if (QSharedPointer<ZvTiffIFD> g = d->getGpsIFD()) {
            g->getLatitude();
            g->getGpsTimestamp();
            g->setAltitude(5);
        }
        d->getImageDescription();
        d->setImageDescription(QStringLiteral("x"));
        d->getThumbnailData();
        d->setThumbnailData(QByteArray(100, 'z'));
        d = d->getNextIFD();
    }
    QCOMPARE(b.bytes.size(), block.size()); // edits never grow the block
    QVERIFY(timer.elapsed() < 2000);
}

void TstZvTiffIFD::budgetCapsRepeatedValues()
{
    // 1000 entries sharing one 1 MB value would ask for 1 GB if each were read in full.
    ExifBuilder eb(true);
    QByteArray block = QByteArray("II\x2a\0\x08\0\0\0", 8) + eb.u16(1000);
    // Header, entry count, 1000 entries of 12 bytes and the next offset add up to 12014, the first
    // byte after the directory.
    const quint32 valueAt = 8 + 2 + 12 * 1000 + 4;
    for (int i = 0; i < 1000; ++i)
        block += eb.u16(quint16(i + 1)) + eb.u16(7) + eb.u32(99999) + eb.u32(valueAt);
    block += eb.u32(0) + QByteArray(1 << 20, 'v');
    Block b(block);
    QVERIFY(b.ok);
    qint64 total = 0;
    for (const ZvTiffTag *t : qAsConst(b.ifd->tags))
        total += t->data.size();
    // Read in full, the values would take 1000 * 99999 = 99,999,000 bytes. The total may not
    // exceed the block, which has 12014 + 1048576 = 1,060,590.
    QVERIFY(total <= block.size());
}

void TstZvTiffIFD::deviceGone()
{
    ExifBuilder eb(true);
    eb.ascii(0, 270, "kept");
    eb.shortValue(0, 274, 6);
    QSharedPointer<ZvTiffIFD> ifd;
    {
        Block b(eb.build());
        // The copied pointer keeps the directory alive while the buffer and its bytes end with
        // this scope.
        ifd = b.ifd;
    }
    QVERIFY(ifd->device.isNull());
    // Values were loaded while parsing, so they can still be read without the device.
    QCOMPARE(ifd->getImageDescription(), QStringLiteral("kept"));
    QCOMPARE(ifd->getOrientation(), 6);
    QVERIFY(ifd->getExifIFD().isNull());
    // A write without a device must end in this warning and must not touch the destroyed buffer.
    QTest::ignoreMessage(QtWarningMsg, "Can not write EXIF data");
    ifd->setImageDescription(QStringLiteral("lost"));
}

QTEST_GUILESS_MAIN(TstZvTiffIFD)
#include "tst_zvtiffifd.moc"
