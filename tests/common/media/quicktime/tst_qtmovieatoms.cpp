/*
 * Feeds hand-built QuickTime atoms to the atom classes and checks how they are recognised,
 * described as text and edited. The table in texts_data() drives texts(), which parses each atom
 * inside a "moov" container and checks the class chosen for it. The other tests work on single
 * atoms or one small track, and read fields by byte offset to pin down the layout. Where an offset
 * is given for an atom with a header, it counts from the start of that 8-byte header.
 */
#include "media/quicktime/qtmediadataatom.h"
#include "media/quicktime/qtmovieatoms.h"

#include "support/qttestutil.h"

#include <QRegularExpression>
#include <QtTest>

#include <typeinfo>

using namespace qttest;

namespace {

// Fills fields whose value plays no part in a test but whose length keeps later fields at their
// offsets.
QByteArray zeros(int n) { return QByteArray(n, '\0'); }

} // namespace

class TestQtMovieAtoms : public QObject
{
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
    void sampleDescription();
    void sampleSizes();
    void userData();
    void imageDescription();
};

// Each row gives the atom's bytes, the class expected for them and the exact text of asString(),
// which must also turn up in the log while parsing.
void TestQtMovieAtoms::texts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("text");

    // The first byte is the version and the next three are the flags: 0x000203 is 2 * 256 + 3 =
    // 515.
    QTest::newRow("mvhd") << atom("mvhd",
                                  QByteArray::fromHex("01000203") + zeros(8) + be32(600) + be32(1200) + zeros(80))
                          << "QTMovieHeaderAtom"
                          << "MovieHeader: V 1 flags 515 ts 600 dur 1200";
    // Width and height are fixed-point numbers with 16 bits after the point. 0x01408000 is 0x0140
    // = 320 plus 0x8000 / 65536 = 0.5, giving 320.5, and 0x00F00000 is 240.
    QTest::newRow("tkhd") << atom("tkhd", zeros(12) + be32(3) + zeros(4) + be32(90) + zeros(52) + be32(0x01408000) +
                                              be32(0x00F00000))
                          << "QTTrackHeaderAtom"
                          << "Track Id: 3 (320.5,240) duration 90";
    // The count is shown as a signed number, so a field with all bits set reads as -1. No entries
    // follow it here.
    QTest::newRow("elst") << atom("elst", zeros(4) + be32(0xFFFFFFFF)) << "QTEditListAtom"
                          << "count -1";
    QTest::newRow("stts") << atom("stts", zeros(4) + be32(2) + zeros(16)) << "QTTimeSampleAtom"
                          << "count 2";
    QTest::newRow("stsc") << atom("stsc", zeros(4) + be32(1) + zeros(12)) << "QTSampleChunkAtom"
                          << "count 1";
    QTest::newRow("stco") << atom("stco", zeros(4) + be32(4) + zeros(16)) << "QTChunkOffsetAtom"
                          << "count 4";
    QTest::newRow("load") << atom("load", zeros(12) + be32(256)) << "QTTrackLoadAtom"
                          << "hints 256";
    // Reference atoms carry no count field. The count follows from the payload, so 8 bytes make
    // two references of 4 bytes each.
    QTest::newRow("imgt") << atom("imgt", be32(2) + be32(5)) << "QTImageTagRefAtom"
                          << "count (2) ref0: 2";
    QTest::newRow("pano") << atom("pano", be32(4)) << "QTPanoRefAtom"
                          << "count (1) ref0: 4";
    // Without a payload, the count and the first reference both read as 0.
    QTest::newRow("hott") << atom("hott") << "QTHotspotRefAtom"
                          << "count (0) ref0: 0";
    QTest::newRow("mdhd") << atom("mdhd", zeros(4) + be32(11) + be32(12) + be32(44100) + be32(88200) + zeros(4))
                          << "QTMediaHeaderAtom"
                          << "ct:11/12 dur 88200 timescale 44100";
    // The name is stored with a leading length byte: 0x0c is 12, the length of "VideoHandler".
    QTest::newRow("hdlr") << atom("hdlr", zeros(4) + QByteArray("mhlrvide") + zeros(4) + be32(1) + be32(2) +
                                              QByteArray("\x0cVideoHandler"))
                          << "QTHdlrAtom"
                          << "HDLR: mhlr/vide (1,2) VideoHandler";
    // The last of the 13 zero bytes is the name's length. The text keeps its closing space even
    // when the name is empty.
    QTest::newRow("hdlr empty name") << atom("hdlr", zeros(4) + QByteArray("dhlralis") + zeros(13)) << "QTHdlrAtom"
                                     << "HDLR: dhlr/alis (0,0) ";
    QTest::newRow("hdlr zero component type") << atom("hdlr", zeros(8) + QByteArray("soun") + zeros(13)) << "QTHdlrAtom"
                                              << "HDLR: /soun (0,0) ";
    // The three 16-bit colour parts are shown as one 48-bit number: 1 * 4294967296 + 2 * 65536 + 3
    // = 4295098371.
    QTest::newRow("vmhd") << atom("vmhd", zeros(4) + be16(64) + QByteArray::fromHex("000100020003"))
                          << "QTVideoMediaInformationHeaderAtom"
                          << "vmhd graphic-mode: 64 color 4295098371";
    // With all 48 bits set the colour is 2^48 - 1, which must not turn negative or be cut to 32
    // bits.
    QTest::newRow("gmin") << atom("gmin", zeros(4) + be16(1) + QByteArray::fromHex("FFFFFFFFFFFF") + zeros(4))
                          << "QTBaseMediaInfoAtom"
                          << "gmin graphic-mode: 1 color 281474976710655";
    QTest::newRow("dref") << atom("dref", zeros(4) + be32(1) + be32(12) + QByteArray("alis") + be32(1))
                          << "QTDataReferenceAtom"
                          << "count 1, alis,1 size (12)";
    QTest::newRow("stsd") << atom("stsd", zeros(4) + be32(1) + be32(16) + QByteArray("jpeg") + zeros(6) + be16(1))
                          << "QTSampleDescriptionAtom"
                          << "count 1 dref 1 format jpeg";
    QTest::newRow("stsz") << atom("stsz", zeros(4) + be32(20) + be32(3)) << "QTSampleSizeAtom"
                          << "count 3, def: 20";
    QTest::newRow("user data") << atom("\xA9nam", be16(2) + be16(0) + QByteArray("Hi")) << "QTUserDataAtom"
                               << "string: Hi";
    QTest::newRow("mdat") << atom("mdat", "abc") << "QTMediaDataAtom"
                          << "mdat";
    QTest::newRow("nsav is plain") << atom("nsav", be32(1)) << "QTAtomData"
                                   << "nsav";
    QTest::newRow("container") << atom("udta") + zeros(1) << "QTAtomContainer"
                               << "udta";
    QTest::newRow("track") << atom("trak", atom("abcd")) << "QTAtomTrackContainer"
                           << "trak";
    QTest::newRow("other") << atom("ab\0d", "x") << "QTAtomData"
                           << "ab";
}

void TestQtMovieAtoms::texts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, className);
    QFETCH(QString, text);
    QTAtomContainer moov;
    {
        // The capture lives only in this block, around the parsing whose log lines are being
        // checked.
        LogCapture log;
        // The atom is parsed as a child, because it is the container that picks the class
        // according to the atom's type.
        moov.setData(atom("moov", bytes + zeros(1)));
        moov.readFromData(0);
        QVERIFY(log.lines().contains(QStringLiteral("Data: ") + text));
    }
    // This must come before first(), which may not be called on an empty list.
    QVERIFY(!moov.children().isEmpty());
    QTAtomData *a = moov.children().first();
    // Going through the dereferenced pointer gives the object's actual class and not the declared
    // QTAtomData.
    const QString mangled = QString::fromLatin1(typeid(*a).name());
    // GCC and Clang put the name's length in front of it, as in "10QTAtomData", so the pattern
    // skips the digits. It has no end anchor, so a longer class name with the same beginning would
    // match as well.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+%1$").arg(className)).match(mangled).hasMatch(),
             qPrintable(mangled));
    QCOMPARE(a->asString(), text);
}

// An empty atom takes 16 bytes: the header, 4 bytes of version and flags, and the count at offset
// 12. The first entry starts at 16 with its size, then the format at 20 and the reference at 30,
// and its description follows at 32.
void TestQtMovieAtoms::sampleDescription()
{
    QTSampleDescriptionAtom stsd;
    QCOMPARE(stsd.data().size(), 16);
    // Setting a format on an entry that does not exist yet creates it, which adds 16 bytes and
    // raises the count to 1.
    stsd.setDescriptionFormat(0, str2qType("jpeg"));
    QCOMPARE(stsd.data().size(), 32);
    QCOMPARE(stsd.readUInt32(12), 1u);
    QCOMPARE(stsd.readUInt32(16), 16u);
    QCOMPARE(stsd.descriptionFormat(0), str2qType("jpeg"));
    QCOMPARE(stsd.descriptionRef(0), quint16(0));
    stsd.setDescriptionRef(0, 1);
    QCOMPARE(stsd.data().mid(30, 2), QByteArray::fromHex("0001"));

    // Each byte has a different value, so a description that is shifted or cut cannot pass as
    // equal.
    QByteArray description(70, '\0');
    for (int i = 0; i < 70; ++i)
        description[i] = char(i);
    stsd.setDescription(0, description);
    // 16 bytes before the entry, 16 for its fixed part and 70 of description make 102. The entry's
    // own size field counts the last two, giving 86.
    QCOMPARE(stsd.data().size(), 102);
    QCOMPARE(stsd.readUInt32(16), 86u);
    QCOMPARE(stsd.description(0), description);

    // A second entry of 40 bytes behind the first.
    QByteArray second = be32(40) + QByteArray("png ") + zeros(6) + be16(1) + QByteArray(24, 'x');
    stsd.setData(stsd.data() + second);
    // Appending raw bytes does not touch the count, so it is raised by hand before entry 1 is
    // read.
    stsd.writeUInt32(12, 2);
    QCOMPARE(stsd.description(1), QByteArray(24, 'x'));
    QCOMPARE(stsd.descriptionFormat(1), str2qType("png "));
    // Entries past the bytes, or behind a broken size, give nothing.
    QCOMPARE(stsd.description(2), QByteArray());
    QCOMPARE(stsd.description(-1), QByteArray());
    // Entries are found by stepping over the sizes of those before them. A size of 3 is smaller
    // than the fixed part of 16, so entry 1 cannot be reached although its bytes are intact.
    stsd.writeUInt32(16, 3);
    QCOMPARE(stsd.description(1), QByteArray());

    // setDescription on an empty atom makes the entry; empty bytes make none.
    QTSampleDescriptionAtom fresh;
    fresh.setDescription(0, QByteArray());
    // The count stays 0 here, although a fixed part with size 16 can already be read. It turns to
    // 1 once a description with content is set.
    QCOMPARE(fresh.readUInt32(12), 0u);
    QCOMPARE(fresh.readUInt32(16), 16u);
    fresh.setDescription(0, "abcd");
    QCOMPARE(fresh.readUInt32(12), 1u);
    QCOMPARE(fresh.description(0), QByteArray("abcd"));
}

void TestQtMovieAtoms::sampleSizes()
{
    // The track has three samples of 20 bytes, all in one chunk that starts at offset 500.
    const QByteArray stbl = atom("stbl", atom("stsz", zeros(4) + be32(20) + be32(3)) +
                                             atom("stsc", zeros(4) + be32(1) + be32(1) + be32(3) + be32(1)) +
                                             atom("stco", zeros(4) + be32(1) + be32(500)));
    QTAtomTrackContainer track;
    track.setData(atom("trak", stbl));
    track.readFromData(0);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(track.getSampleSize(i), 20);
        // A sample's offset is its chunk's start plus the sizes of the samples before it in that
        // chunk: 500, 520 and 540.
        QCOMPARE(track.getSampleOffset(i), 500 + 20 * i);
    }
    // Index 3 lies past the last sample, and the answer is -1.
    QCOMPARE(track.getSampleOffset(3), -1);
}

void TestQtMovieAtoms::userData()
{
    QTUserDataAtom item;
    // The literal is split because "c" is a hexadecimal digit and would otherwise be read as part
    // of the escape.
    item.setData(atom("\xA9"
                      "cmt",
                      be16(5) + be16(0) + QByteArray("Hello, world")));
    // The length field decides where the text ends, so 5 gives "Hello" although more text follows.
    QCOMPARE(item.dataString(), QStringLiteral("Hello"));
    // Offset 8 is the length field, directly after the header. A length beyond the data is held to
    // the 12 characters present.
    item.writeUInt16(8, 500); // more than it holds
    QCOMPARE(item.dataString(), QStringLiteral("Hello, world"));
    QCOMPARE(QTUserDataAtom().qtype(), 0xA9000000u);
    QCOMPARE(QTUserDataAtom().data().size(), 12);
    QCOMPARE(QTNotSaveAtom().data().size(), 12);
}

void TestQtMovieAtoms::imageDescription()
{
    // This block has no atom header, so its offsets count from the first byte of its data, and its
    // type stays 0.
    QTImageDescriptionAtom d;
    QCOMPARE(d.qtype(), 0u);
    QCOMPARE(d.data().size(), 70);
    d.writeUInt32(4, str2qType("appl"));
    d.writeUInt16(16, 640);
    d.writeUInt16(18, 480);
    d.setName("Photo - JPEG");
    // Offset 34 holds the name's length, and "Photo - JPEG" has 12 characters.
    QCOMPARE(d.readUInt8(34), quint8(12));
    QCOMPARE(d.asString(), QStringLiteral("Format: appl, Photo - JPEG, size(640,480)"));
    // No header is written into the block.
    QCOMPARE(d.getData().left(4), QByteArray(4, '\0'));
    QCOMPARE(d.getData().size(), 70);
    // A name longer than the field is cut to it.
    d.setName(QByteArray(40, 'n'));
    // The name field takes 32 bytes from offset 34, one for the length and 31 for text. The 40
    // characters are cut to 31, and the zero at offset 66 shows that nothing spilled into the next
    // field.
    QCOMPARE(d.readUInt8(34), quint8(31));
    QCOMPARE(d.readUInt16(66), quint16(0));
}

QTEST_GUILESS_MAIN(TestQtMovieAtoms)
#include "tst_qtmovieatoms.moc"
