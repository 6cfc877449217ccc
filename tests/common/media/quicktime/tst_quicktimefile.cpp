/*
 * Checks the reading of plain QuickTime files from single fields up to whole movies made with
 * ffmpeg. Most tests build atoms as bytes, write them to a temporary file and open it in two ways:
 * openFile(), which reads the file up to a limit, and openMovieAtom(), which steps over the
 * top-level atoms and loads the movie header. Both ways have to give the same tracks. For real
 * movies, ffprobe supplies the sample positions and sizes to compare with. Damaged sizes, counts
 * and packed headers have to end in a defined result.
 */
#include "media/quicktime/qtmovieatoms.h"
#include "media/quicktime/quicktimefile.h"

#include "support/qttestutil.h"

#include <QBuffer>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <zlib.h>

using namespace qttest;

namespace {

// A track with the given sample tables; every other atom left out.
QByteArray sampleTrack(const QByteArray &stsc, const QByteArray &stsz, const QByteArray &stco,
                       const QByteArray &stts = QByteArray())
{
    QByteArray stbl = atom("stsc", stsc) + atom("stsz", stsz) + atom("stco", stco);
    // Tests for null and not for empty: without an argument the atom is left out altogether, while
    // an empty but non-null array adds a bare stts. Without stts, getSampleCount() gives -1,
    // whatever stsz says.
    if (!stts.isNull())
        stbl += atom("stts", stts);
    return atom("trak", atom("mdia", atom("minf", atom("stbl", stbl))));
}

QByteArray trackHeader(quint32 id, quint32 flags, float width, float height)
{
    // 84 bytes of payload plus the 8-byte header make the 92 bytes seen in the log check. The
    // offsets below count from the payload, so they are 8 lower than offsets in the atom.
    QByteArray p(84, '\0');
    qToBigEndian(flags, p.data()); // version 0, flags in the low 24 bits
    qToBigEndian(id, p.data() + 12);
    // Width and height are 16.16 fixed point: 640 is stored as 640 * 65536 = 0x02800000. A
    // negative width stays negative through the signed cast.
    qToBigEndian(qint32(width * 65536), p.data() + 76);
    qToBigEndian(qint32(height * 65536), p.data() + 80);
    return atom("tkhd", p);
}

QByteArray simpleMovie()
{
    // 8 + 108 + 100 = 216 bytes: the moov header, mvhd, and a trak around one 92-byte tkhd.
    return atom("moov", atom("mvhd", QByteArray(100, '\0')) + atom("trak", trackHeader(1, 1, 640, 480)));
}

// Reads a device and counts the bytes it hands out.
class CountingDevice : public QIODevice
{
public:
    explicit CountingDevice(const QString &path)
        : m_file(path)
    {
    }
    bool open(OpenMode mode) override
    {
        // Unbuffered: every byte counted is a byte the reader asked for.
        return m_file.open(mode | Unbuffered) && QIODevice::open(mode | Unbuffered);
    }
    qint64 size() const override { return m_file.size(); }
    // Two positions have to move together: QIODevice keeps its own, while readData() takes bytes
    // from wherever m_file stands.
    bool seek(qint64 pos) override { return QIODevice::seek(pos) && m_file.seek(pos); }
    bool isSequential() const override { return false; }
    qint64 bytesRead = 0;

protected:
    qint64 readData(char *data, qint64 max) override
    {
        const qint64 n = m_file.read(data, max);
        // Errors are reported as -1 and must not lower the count.
        if (n > 0)
            bytesRead += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QFile m_file;
};

// One sample as ffprobe sees it, with pos counted from the start of the file.
struct Packet
{
    int stream;
    qint64 pos;
    qint64 size;
};

QList<Packet> probePackets(const QString &path)
{
    const QByteArray out = run(QStringLiteral("ffprobe"),
                               { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_packets"),
                                 QStringLiteral("-show_entries"), QStringLiteral("packet=stream_index,pos,size"),
                                 QStringLiteral("-of"), QStringLiteral("json"), path });
    QList<Packet> packets;
    const QJsonArray list = QJsonDocument::fromJson(out).object().value(QStringLiteral("packets")).toArray();
    for (const QJsonValue &v : list) {
        const QJsonObject o = v.toObject();
        packets.append({ o.value(QStringLiteral("stream_index")).toInt(),
                         o.value(QStringLiteral("pos")).toString().toLongLong(),
                         o.value(QStringLiteral("size")).toString().toLongLong() });
    }
    return packets;
}

// One line per track with id, type and sample count, so that two ways of opening a movie can be
// compared in one QCOMPARE that also covers the track order.
QStringList trackSummary(QuickTimeFile &qt)
{
    QStringList out;
    for (QTAtomTrackContainer *t : qt.tracks())
        out << QStringLiteral("%1 %2 %3").arg(t->getTrackId()).arg(t->getTrackType()).arg(t->getSampleCount());
    return out;
}

// Serialised tree, as a comparable picture of what was read.
QByteArray treeBytes(QTAtomData *atom) { return atom ? atom->getData() : QByteArray(); }

} // namespace

class TestQuickTimeFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fieldAccess_data();
    void fieldAccess();
    void fieldWrites();
    void codes();
    void openFileCases_data();
    void openFileCases();
    void skippedAtomsAreLogged();
    void queryDefaults();
    void readFromFile();
    void sampleOffsets();
    void movieAfterLimit();
    void walk_data();
    void walk();
    void compressedHeader();
    void realMovies_data();
    void realMovies();
    void walkOnLargeMovie();
    void hostile_data();
    void hostile();
    void deepNesting();

private:
    // Removed with its files when the test object goes. Rows of one test write to the same name
    // again, so a row must not rely on the file of an earlier one.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
};

void TestQuickTimeFile::initTestCase() { QVERIFY(m_dir.isValid()); }

void TestQuickTimeFile::fieldAccess_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("offset");
    QTest::addColumn<double>("expected");

    // 0x00018000 / 65536 = 1.5. The sign lies in the upper half: 0xFFFF8000 is -32768 as a signed
    // number, which gives -0.5.
    QTest::newRow("fixed 1.5") << QByteArray::fromHex("00018000") << "fixed" << 0 << 1.5;
    QTest::newRow("fixed -1") << QByteArray::fromHex("FFFF0000") << "fixed" << 0 << -1.0;
    QTest::newRow("fixed -0.5") << QByteArray::fromHex("FFFF8000") << "fixed" << 0 << -0.5;
    // The offset of 1 also shows that fields need no alignment.
    QTest::newRow("uint24") << QByteArray::fromHex("00ABCDEF") << "u24" << 1 << double(0xABCDEF);
    QTest::newRow("uint48") << QByteArray::fromHex("0102030405060708") << "u48" << 1 << double(0x020304050607ULL);
    QTest::newRow("int16") << QByteArray::fromHex("FFFE") << "i16" << 0 << -2.0;
    QTest::newRow("uint32 past end reads zeros") << QByteArray::fromHex("AABB") << "u32" << 0 << double(0xAABB0000u);
    // Bytes before the start read as zero, like those behind the end: offsets -2 and -1 give 00
    // 00, followed by AA BB.
    QTest::newRow("uint32 negative offset") << QByteArray::fromHex("AABBCCDD") << "u32" << -2 << double(0xAABBu);
    // Adding the field width to this offset would overflow a 32-bit int, so a bounds test written
    // as offset + 4 would go wrong here.
    QTest::newRow("uint32 far outside") << QByteArray::fromHex("AABBCCDD") << "u32" << 0x7FFFFFFE << 0.0;
    QTest::newRow("float") << QByteArray::fromHex("3FC00000") << "float" << 0 << 1.5;
}

void TestQuickTimeFile::fieldAccess()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, op);
    QFETCH(int, offset);
    QFETCH(double, expected);
    QTAtomData a;
    a.setData(bytes);
    // One result type serves all the readers: a double holds integers up to 2^53 exactly, enough
    // for the 48-bit case.
    double got = 0;
    if (op == QLatin1String("fixed"))
        got = a.readFixed(offset);
    else if (op == QLatin1String("u24"))
        got = a.readUInt24(offset);
    else if (op == QLatin1String("u48"))
        got = double(a.readUInt48(offset));
    else if (op == QLatin1String("i16"))
        got = a.readInt16(offset);
    else if (op == QLatin1String("u32"))
        got = a.readUInt32(offset);
    else if (op == QLatin1String("float"))
        got = a.readFloat(offset);
    QCOMPARE(got, expected);
}

void TestQuickTimeFile::fieldWrites()
{
    QTAtomData a;
    a.setSize(16);
    a.writeFixed(0, 1.5f);
    QCOMPARE(a.data().left(4), QByteArray::fromHex("00018000"));
    a.writeFixed(0, -1.0f);
    QCOMPARE(a.data().left(4), QByteArray::fromHex("FFFF0000"));
    a.writeFixed(0, 1e30f); // saturates instead of overflowing
    QCOMPARE(a.data().left(4), QByteArray::fromHex("7FFFFFFF"));
    a.writeUInt24(4, 0x123456);
    a.writeUInt48(7, 0xAABBCCDDEEFFULL);
    // The 24-bit value fills bytes 4 to 6 and the 48-bit one bytes 7 to 12, so a write that is a
    // byte too wide would show in its neighbour.
    QCOMPARE(a.data().mid(4, 9), QByteArray::fromHex("123456AABBCCDDEEFF"));
    QCOMPARE(a.readUInt48(7), 0xAABBCCDDEEFFULL);

    // A write that does not fit changes nothing.
    const QByteArray before = a.data();
    // Bytes 14 to 17 of a 16-byte atom: the two that would fit are not written either. The string
    // below needs 9 bytes from offset 10 and is dropped whole as well.
    a.writeUInt32(14, 0xFFFFFFFF);
    a.writeUInt16(-1, 0xFFFF);
    a.writePString(10, QByteArray("too long"));
    QCOMPARE(a.data(), before);

    // One length byte and two characters end exactly at byte 15, the last one.
    a.writePString(13, "ab");
    QCOMPARE(a.readPString(13), QByteArray("ab"));
    QCOMPARE(a.data().mid(13), QByteArray::fromHex("026162"));
    // The length byte says more than there is: the text stops at the end.
    a.writeUInt8(14, 200);
    // 200 replaced the 'a' at byte 14, which leaves one byte of text, the 'b' at byte 15.
    QCOMPARE(a.readPString(14), QByteArray("b"));
    QCOMPARE(a.readBytes(14, 10), QByteArray::fromHex("C862"));
    QCOMPARE(a.readBytes(16, 4), QByteArray());
    // A negative offset gives an empty array, not zero padding as the number readers do.
    QCOMPARE(a.readBytes(-1, 4), QByteArray());
}

void TestQuickTimeFile::codes()
{
    QCOMPARE(qType2Str(int(0x6D6F6F76)), QByteArray("moov"));
    QCOMPARE(str2qType("moov"), 0x6D6F6F76u);
    // The trailing blank is part of the code: four characters, the last one 0x20.
    QCOMPARE(str2qType("url "), 0x75726C20u);
    QCOMPARE(udta2qType("nam"), 0xA96E616Du);
    // The literal is in two pieces because a hex escape takes in every hex digit that follows: in
    // one piece, the d and a of "day" would join the escape.
    QCOMPARE(qType2Str(int(udta2qType("day"))), QByteArray("\xA9"
                                                           "day"));
    // Zero bytes at the end of a code are left out of the text.
    QCOMPARE(qTypeText(0x61620000), QStringLiteral("ab"));
    // The time is taken before and after the call, so a second that passes in between does not
    // fail the test. The sum fits 32 bits until 2040, which the comparison of the narrowed values
    // needs.
    const qint64 before = QDateTime::currentSecsSinceEpoch() + 2082844800LL;
    const quint32 now = qtCurrentTime();
    const qint64 after = QDateTime::currentSecsSinceEpoch() + 2082844800LL;
    QVERIFY(quint32(before) <= now && now <= quint32(after));
    // 1 January 1970 is 2082844800 seconds after 1 January 1904.
    QCOMPARE(
        QDateTime(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC).secsTo(QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC)),
        2082844800LL);
}

void TestQuickTimeFile::openFileCases_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("topLevel");
    QTest::addColumn<int>("tracks");

    QTest::newRow("shorter than 9 bytes") << atom("moov") << -2 << QStringList() << 0;
    QTest::newRow("plain movie") << atom("ftyp", "qt  ") + simpleMovie() << 0 << QStringList{ "ftyp", "moov" } << 1;
    // A missing movie does not undo the reading: the result is -2, yet the two top-level atoms
    // stay in the tree.
    QTest::newRow("no movie") << atom("ftyp", "qt  ") + atom("mdat", "xxxx") << -2 << QStringList{ "ftyp", "mdat" }
                              << 0;
    // The bare header at the end of moov leaves 8 bytes: not read.
    QTest::newRow("bare header ends a container")
        << atom("moov", atom("trak", trackHeader(1, 1, 1, 1)) + atom("trak")) << 0 << QStringList{ "moov" } << 1;
    QByteArray sizeZero = simpleMovie();
    // Size 0 means that the atom runs to the end of the file.
    qToBigEndian(quint32(0), sizeZero.data());
    QTest::newRow("last atom of size 0") << atom("ftyp", "qt  ") + sizeZero << 0 << QStringList{ "ftyp", "moov" } << 1;
    QTest::newRow("free, skip and wide pass over")
        << atom("free", "12345") + atom("skip") + QByteArray(atom("wide")) + simpleMovie() + atom("free", "x") << 0
        << QStringList{ "moov" } << 1;
    // Both moov atoms are in the tree, but the track list comes from the first, so the two empty
    // traks of the second add nothing.
    QTest::newRow("second moov is not used")
        << simpleMovie() + atom("moov", atom("trak") + atom("trak")) << 0 << QStringList{ "moov", "moov" } << 1;
}

void TestQuickTimeFile::openFileCases()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, result);
    QFETCH(QStringList, topLevel);
    QFETCH(int, tracks);
    const QString file = path(QStringLiteral("case.mov"));
    QVERIFY(writeFile(file, bytes));
    QuickTimeFile qt;
    // The limit of -1 reads the whole file.
    QCOMPARE(qt.openFile(file, -1), result);
    QStringList names;
    for (QTAtomData *a : qt.root()->children())
        names << qTypeText(a->qtype());
    QCOMPARE(names, topLevel);
    QCOMPARE(qt.tracks().size(), tracks);

    // The walk to moov gives the same tracks.
    QuickTimeFile walked;
    // The top-level names are compared for openFile() alone; for the walk the result and the track
    // count are what matters.
    QCOMPARE(walked.openMovieAtom(file), result);
    QCOMPARE(walked.tracks().size(), tracks);
}

void TestQuickTimeFile::skippedAtomsAreLogged()
{
    const QString file = path(QStringLiteral("free.mov"));
    QVERIFY(writeFile(file, atom("free", "12345") + atom("skip", "ab") + atom("wide") + simpleMovie()));
    QuickTimeFile qt;
    {
        LogCapture log;
        QCOMPARE(qt.openFile(file, -1), 0);
        QCOMPARE(log.count(QStringLiteral("Tag: next free")), 1);
        QCOMPARE(log.count(QStringLiteral("Tag: next skip")), 1);
        QCOMPARE(log.count(QStringLiteral("Tag: next wide")), 1);
        QCOMPARE(log.count(QStringLiteral("Data: Track Id: 1 (640,480) duration 0")), 1);
        // Two dashes per level: moov, trak, tkhd. The offset is 0 because tkhd comes first in its
        // trak and offsets start after the container's header.
        QVERIFY(log.lines().contains(QStringLiteral("------Tag: ofs 0 size 92 typ tkhd")));
    }
    QCOMPARE(qt.root()->children().size(), 1);
    QTAtomContainer *moov = dynamic_cast<QTAtomContainer *>(qt.root()->children().first());
    QVERIFY(moov);
    // This search includes the container itself, which the one in QTAtomQTContainer does not do.
    QCOMPARE(moov->findAtom(str2qType("moov"), true), moov);
    QCOMPARE(qt.root()->findAtom(str2qType("tkhd"), false), nullptr);
    QVERIFY(qt.root()->findAtom(str2qType("tkhd"), true));
    QCOMPARE(qt.findTrack(1), qt.tracks().first());
    QCOMPARE(qt.findTrack(2), nullptr);
    QCOMPARE(qt.getWindowSize(), QSize(640, 480));

    // The media payload position is recorded relative to the file.
    QCOMPARE(QuickTimeFile().openFile(QString(), -1), -99);
    // The failures have their own codes: -99 for an empty name, -1 for a file that cannot be
    // opened, and -2, seen in other tests, when no usable movie is found.
    QCOMPARE(QuickTimeFile().openFile(path(QStringLiteral("missing.mov")), -1), -1);
    QCOMPARE(QuickTimeFile().openMovieAtom(QString()), -99);
    QCOMPARE(QuickTimeFile().openMovieAtom(path(QStringLiteral("missing.mov"))), -1);
}

void TestQuickTimeFile::queryDefaults()
{
    QTAtomTrackContainer empty;
    QCOMPARE(empty.getTrackHeader(), nullptr);
    QCOMPARE(empty.getTrackId(), 0);
    QCOMPARE(empty.enabled(), false);
    QCOMPARE(empty.getTrackType(), QStringLiteral("?"));
    QCOMPARE(empty.getSampleCount(), -1);
    QCOMPARE(empty.getSampleSize(0), -1);
    QCOMPARE(empty.getSampleOffset(0), -1);
    QCOMPARE(empty.getSampleDescription(), nullptr);
    // With no track header there is nothing to write to; these calls have to return quietly, with
    // a time scale of 0 as well.
    empty.setTrackId(3);
    empty.setEnabled(true);
    empty.changeDuration(10, 0);

    // Disabled and negative-sized tracks give no window size.
    const QString file = path(QStringLiteral("windows.mov"));
    QVERIFY(writeFile(file, atom("moov", atom("trak", trackHeader(1, 0, 800, 600)) +
                                             atom("trak", trackHeader(2, 3, -5, 100)) +
                                             atom("trak", trackHeader(3, 1, 320, 40)))));
    QuickTimeFile qt;
    QCOMPARE(qt.openFile(file, -1), 0);
    // Width and height are maximised separately over the enabled tracks: 320 comes from the third
    // track and 100 from the second, whose width of -5 loses. The first is disabled until the line
    // below.
    QCOMPARE(qt.getWindowSize(), QSize(320, 100));
    qt.tracks().at(0)->setEnabled(true);
    QCOMPARE(qt.getWindowSize(), QSize(800, 600));
    QCOMPARE(QuickTimeFile().getWindowSize(), QSize(0, 0));
}

void TestQuickTimeFile::readFromFile()
{
    const QByteArray ftyp = atom("ftyp", "qt  ");
    QByteArray lastMovie = simpleMovie();
    qToBigEndian(quint32(0), lastMovie.data()); // runs to the end
    QuickTimeFile qt;
    // ftyp is 12 bytes and moov runs to the end from there, so its size field of 0 has to be
    // turned into the real length by each reader below.
    QCOMPARE(qt.openData(ftyp + lastMovie), 0);

    QTAtom header;
    QCOMPARE(header.readFromFile(&qt, ftyp.size()), qint64(lastMovie.size()));
    QCOMPARE(header.qtype(), str2qType("moov"));
    // For the bare header a negative offset gives the distance from there to the end of the file,
    // so the 4 bytes before the start count. QTAtomData below returns the file size alone.
    QCOMPARE(header.readFromFile(&qt, -4), qint64(ftyp.size() + lastMovie.size() + 4));

    QTAtomContainer moov;
    QCOMPARE(moov.readFromFile(&qt, ftyp.size()), qint64(lastMovie.size()));
    QCOMPARE(moov.children().size(), 2);
    // data() keeps the whole atom with its header, and the size field in it remains 0 as read.
    QCOMPARE(moov.data(), lastMovie);
    QTAtomData leaf;
    QCOMPARE(leaf.readFromFile(&qt, 0), qint64(ftyp.size()));
    QCOMPARE(leaf.data(), ftyp);
    QCOMPARE(leaf.readFromFile(&qt, 100000), qint64(0));
    // A negative offset takes all the file; a container reads it as the root does.
    QCOMPARE(leaf.readFromFile(&qt, -8), qint64(ftyp.size() + lastMovie.size()));
    QTAtomContainer root;
    // The contents follow an 8-byte header, so offset -8 makes them start at byte 0 of the file,
    // and ftyp and moov become the children.
    root.readFromFile(&qt, -8);
    QCOMPARE(root.children().size(), 2);
    QCOMPARE(leaf.readFromFile(nullptr, 0), qint64(0));
}

void TestQuickTimeFile::sampleOffsets()
{
    // Two samples per chunk, sizes 10, 20, 30; chunks at 1000 and 5000.
    const QByteArray stsc = be32(0) + be32(1) + be32(1) + be32(2) + be32(1);
    // A common size of 0 says that a table with one size per sample follows the count.
    const QByteArray stsz = be32(0) + be32(0) + be32(3) + be32(10) + be32(20) + be32(30);
    const QByteArray stco = be32(0) + be32(2) + be32(1000) + be32(5000);
    // Two runs, of 2 samples and 1 sample. Their sum is the count of 3 expected below.
    const QByteArray stts = be32(0) + be32(2) + be32(2) + be32(1) + be32(1) + be32(1);
    const QString file = path(QStringLiteral("samples.mov"));
    QVERIFY(writeFile(file, atom("moov", sampleTrack(stsc, stsz, stco, stts))));
    QuickTimeFile qt;
    QCOMPARE(qt.openFile(file, -1), 0);
    QTAtomTrackContainer *t = qt.tracks().first();
    QCOMPARE(t->getSampleCount(), 3);
    QCOMPARE(t->getSampleOffset(0), 1000);
    // Within a chunk the sizes before the sample are added: 1000 + 10. Sample 2 opens the second
    // chunk and starts at 5000 with nothing added.
    QCOMPARE(t->getSampleOffset(1), 1010);
    QCOMPARE(t->getSampleOffset(2), 5000);
    QCOMPARE(t->getSampleOffset(3), -1);
    QCOMPARE(t->getSampleSize(1), 20);
    QCOMPARE(t->getSampleSize(3), -1);

    // A later stsc entry changes the samples per chunk from its first chunk on.
    const QByteArray stsc2 = be32(0) + be32(2) + be32(1) + be32(1) + be32(1) + be32(2) + be32(2) + be32(1);
    // The other form of stsz: a common size of 7 for 5 samples, with no table behind it.
    const QByteArray stsz2 = be32(0) + be32(7) + be32(5);
    const QByteArray stco2 = be32(0) + be32(3) + be32(100) + be32(200) + be32(300);
    QVERIFY(writeFile(file, atom("moov", sampleTrack(stsc2, stsz2, stco2))));
    QuickTimeFile qt2;
    QCOMPARE(qt2.openFile(file, -1), 0);
    t = qt2.tracks().first();
    // Chunk 1 has one sample, at 100. From chunk 2 on there are two each, so 200 and 200 + 7, then
    // 300 and 300 + 7. Chunk 3 has no stsc entry of its own and follows that of chunk 2.
    const QList<qint64> want{ 100, 200, 207, 300, 307 };
    for (int i = 0; i < want.size(); ++i)
        QCOMPARE(t->getSampleOffset(i), want.at(i));
    QCOMPARE(t->getSampleSize(4), 7);
}

void TestQuickTimeFile::movieAfterLimit()
{
    const QString file = path(QStringLiteral("late.mov"));
    QByteArray media(6000000, '\x11');
    QVERIFY(writeFile(file, atom("ftyp", "qt  ") + atom("mdat", media) + simpleMovie()));
    QuickTimeFile limited;
    // The first 5,000,000 bytes end inside mdat, before moov, so nothing usable is found.
    QCOMPARE(limited.openFile(file, 5000000), -2);
    QuickTimeFile whole;
    QCOMPARE(whole.openFile(file, -1), 0);
    QuickTimeFile walked;
    // The same number is no obstacle here, because the walk applies it to the size of moov and not
    // to its position.
    QCOMPARE(walked.openMovieAtom(file, 5000000), 0);
    QCOMPARE(walked.getWindowSize(), QSize(640, 480));
    QCOMPARE(trackSummary(walked), trackSummary(whole));
}

void TestQuickTimeFile::walk_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<int>("result");

    const QByteArray movie = simpleMovie();
    // A size field of 1 means that a 64-bit size follows the type. That size includes the longer
    // header of 16 bytes, hence 16 + 1000.
    QByteArray large = be32(1) + QByteArray("mdat") + be64(16 + 1000) + QByteArray(1000, 'm');
    QTest::newRow("64-bit size passed over") << atom("ftyp", "qt  ") + large + movie << qint64(5000000) << 0;
    QByteArray last = movie;
    qToBigEndian(quint32(0), last.data());
    QTest::newRow("last atom of size 0") << atom("ftyp", "qt  ") + atom("mdat", "abc") + last << qint64(5000000) << 0;
    // 0 and 1 have special meanings and a header needs 8 bytes, so 2 to 7 cannot be sizes.
    // Stepping on by them would land inside the header, so the walk gives up although a movie
    // follows.
    for (quint32 size = 2; size <= 7; ++size) {
        QByteArray bad = be32(size) + QByteArray("mdat") + QByteArray(16, '\0');
        QTest::addRow("size %u ends the walk", size) << atom("ftyp", "qt  ") + bad + movie << qint64(5000000) << -2;
    }
    // A 64-bit size of 0 would leave the walk on the same atom for good.
    QByteArray zero64 = be32(1) + QByteArray("mdat") + be64(0);
    QTest::newRow("64-bit size 0 ends the walk") << zero64 + movie << qint64(5000000) << -2;
    QByteArray pastEnd = be32(100000) + QByteArray("mdat") + QByteArray(50, '\0');
    QTest::newRow("atom past the end") << pastEnd + movie << qint64(5000000) << -2;
    // The limit is inclusive and covers moov alone: in the next row the file is 12 bytes longer
    // than the limit and still opens.
    QTest::newRow("movie over the limit") << atom("ftyp", "qt  ") + movie << qint64(movie.size() - 1) << -2;
    QTest::newRow("movie at the limit") << atom("ftyp", "qt  ") + movie << qint64(movie.size()) << 0;
    QTest::newRow("no movie") << atom("ftyp", "qt  ") + atom("mdat", "abc") << qint64(5000000) << -2;
    QTest::newRow("empty file") << QByteArray() << qint64(5000000) << -2;
}

void TestQuickTimeFile::walk()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, limit);
    QFETCH(int, result);
    const QString file = path(QStringLiteral("walk.mov"));
    QVERIFY(writeFile(file, bytes));
    QuickTimeFile qt;
    QCOMPARE(qt.openMovieAtom(file, limit), result);
    if (result == 0) {
        QCOMPARE(qt.tracks().size(), 1);
        QCOMPARE(qt.getWindowSize(), QSize(640, 480));
    }
}

void TestQuickTimeFile::compressedHeader()
{
    QVERIFY2(haveTool(QStringLiteral("ffmpeg")) && haveTool(QStringLiteral("ffprobe")),
             "ffmpeg is missing: scripts/install-deps installs it");
    // The movie header at the end, so that packing it moves no media.
    const QString plain = path(QStringLiteral("plain.mov"));
    QVERIFY(ffmpeg({ "-f", "lavfi", "-i", "testsrc=s=64x48:d=1:r=5", "-c:v", "mjpeg", plain }));
    QByteArray bytes = readFile(plain);
    QuickTimeFile reference;
    QCOMPARE(reference.openFile(plain, -1), 0);
    QTAtomData *moov = reference.root()->findAtom(str2qType("moov"), false);
    QVERIFY(moov);
    const QByteArray moovBytes = moov->data();
    const int at = bytes.lastIndexOf(moovBytes);
    // moov has to be the last atom. The chunk offsets inside it are positions in the file, and
    // they stay valid only if the media in front does not move.
    QCOMPARE(at + moovBytes.size(), bytes.size());

    // qCompress puts the unpacked length as 4 big-endian bytes before the zlib stream, which is
    // also the layout of a cmvd payload, so its output goes in unchanged.
    const QByteArray cmov = atom("cmov", atom("dcom", "zlib") + atom("cmvd", qCompress(moovBytes, 9)));
    const QString packed = path(QStringLiteral("packed.mov"));
    QVERIFY(writeFile(packed, bytes.left(at) + atom("moov", cmov)));

    QuickTimeFile qt;
    {
        LogCapture log;
        QCOMPARE(qt.openFile(packed, -1), 0);
        // One arg() call replaces both %1, so the two numbers in the line have to be equal.
        QCOMPARE(log.count(QStringLiteral("Header decompressed: %1=%1").arg(moovBytes.size())), 1);
    }
    QTAtomData *read = qt.root()->findAtom(str2qType("moov"), false);
    QCOMPARE(read->size(), moovBytes.size());
    // The unpacked moov takes the place of the packed one, so the serialised trees have to agree
    // byte for byte.
    QCOMPARE(treeBytes(read), treeBytes(moov));
    QCOMPARE(trackSummary(qt), trackSummary(reference));

    QuickTimeFile walked;
    QCOMPARE(walked.openMovieAtom(packed), 0);
    QCOMPARE(trackSummary(walked), trackSummary(reference));

    // The crafted file is a movie that ffprobe reads with the same frames.
    QCOMPARE(probePackets(packed).size(), probePackets(plain).size());
    // One second at 5 frames per second. The comparison above would also hold if ffprobe had read
    // neither file.
    QVERIFY(probePackets(packed).size() == 5);
}

void TestQuickTimeFile::realMovies_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("faststart");
    QTest::addColumn<QString>("videoType");
    QTest::newRow("mov") << "mov" << false << "mhlr/vide";
    QTest::newRow("mov faststart") << "mov" << true << "mhlr/vide";
    // In an mp4 the first part of the handler is zero where a mov has mhlr, so the expected type
    // is built from four zero bytes.
    QTest::newRow("mp4") << "mp4" << false << QString(QByteArray(4, '\0')) + "/vide";
    QTest::newRow("mp4 faststart") << "mp4" << true << QString(QByteArray(4, '\0')) + "/vide";
}

void TestQuickTimeFile::realMovies()
{
    QFETCH(QString, suffix);
    QFETCH(bool, faststart);
    QFETCH(QString, videoType);
    QVERIFY2(haveTool(QStringLiteral("ffmpeg")) && haveTool(QStringLiteral("ffprobe")),
             "ffmpeg is missing: scripts/install-deps installs it");
    const QString file = path(QStringLiteral("real%1.%2").arg(faststart).arg(suffix));
    // The sound is mapped first, so track 0 is audio and track 1 video. The loop below relies on
    // this when it uses the track index as ffprobe's stream index.
    QStringList args{ "-f",      "lavfi",     "-i",       "sine=frequency=440:duration=1",
                      "-f",      "lavfi",     "-i",       "color=c=blue:s=1920x1080:d=1:r=10",
                      "-map",    "0:a",       "-map",     "1:v",
                      "-c:a",    "aac",       "-c:v",     "libx264",
                      "-preset", "ultrafast", "-pix_fmt", "yuv420p" };
    // Moves moov in front of the media, which shifts all chunk offsets, so both layouts are worth
    // a row.
    if (faststart)
        args << "-movflags"
             << "+faststart";
    QVERIFY(ffmpeg(args << file));

    QuickTimeFile qt;
    QCOMPARE(qt.openFile(file, -1), 0);
    QCOMPARE(qt.tracks().size(), 2);
    QCOMPARE(qt.tracks().at(0)->getTrackType().right(4), QStringLiteral("soun"));
    QCOMPARE(qt.tracks().at(1)->getTrackType(), videoType);
    QCOMPARE(qt.getWindowSize(), QSize(1920, 1080));

    const QList<Packet> packets = probePackets(file);
    QVERIFY(!packets.isEmpty());
    for (int s = 0; s < 2; ++s) {
        QTAtomTrackContainer *t = qt.tracks().at(s);
        QList<Packet> mine;
        for (const Packet &p : packets) {
            if (p.stream == s)
                mine << p;
        }
        // One packet stands for one sample, so the filtered list can be compared by index.
        QCOMPARE(t->getSampleCount(), qint64(mine.size()));
        for (int i = 0; i < mine.size(); ++i) {
            QCOMPARE(t->getSampleOffset(i), mine.at(i).pos);
            QCOMPARE(t->getSampleSize(i), mine.at(i).size);
        }
    }

    QuickTimeFile walked;
    QCOMPARE(walked.openMovieAtom(file), 0);
    QCOMPARE(trackSummary(walked), trackSummary(qt));
    QCOMPARE(walked.getWindowSize(), QSize(1920, 1080));
}

void TestQuickTimeFile::walkOnLargeMovie()
{
    QVERIFY2(haveTool(QStringLiteral("ffmpeg")), "ffmpeg is missing: scripts/install-deps installs it");
    // Raw frames: 20 MB of media in a moment.
    const QString file = path(QStringLiteral("large.mov"));
    QVERIFY(ffmpeg(
        { "-f", "lavfi", "-i", "color=c=red:s=320x240:d=6:r=30", "-c:v", "rawvideo", "-pix_fmt", "yuv420p", file }));
    const QByteArray bytes = readFile(file);
    // A yuv420p frame takes 320 * 240 * 1.5 = 115,200 bytes, and 180 frames make 20,736,000.
    QVERIFY(bytes.size() > 20000000);

    // What the walk must read: each top-level header up to moov, then moov.
    qint64 expected = 0;
    for (qint64 pos = 0; pos + 8 <= bytes.size();) {
        qint64 size = qFromBigEndian<quint32>(bytes.constData() + pos);
        qint64 header = 8;
        // With the 64-bit form the walk has to read 16 bytes and not 8 before it can step over the
        // atom.
        if (size == 1) {
            size = qint64(qFromBigEndian<quint64>(bytes.constData() + pos + 8));
            header = 16;
        }
        if (bytes.mid(pos + 4, 4) == "moov") {
            // The size of moov includes its header, so the header counts once. Reading it again
            // when loading the atom would break the equality below.
            expected += size;
            break;
        }
        expected += header;
        pos += size;
    }
    QVERIFY(expected > 0 && expected < 100000);

    QuickTimeFile whole;
    QCOMPARE(whole.openFile(file, -1), 0);
    QCOMPARE(whole.openFile(file, 5000000), -2);
    CountingDevice device(file);
    QVERIFY(device.open(QIODevice::ReadOnly));
    QuickTimeFile walked;
    QCOMPARE(walked.openMovieAtom(&device), 0);
    // Equality, not an upper bound: any read inside the media or any byte read twice fails here.
    QCOMPARE(device.bytesRead, expected);
    QuickTimeFile reference;
    QCOMPARE(reference.openFile(file, -1), 0);
    QCOMPARE(trackSummary(walked), trackSummary(reference));
    QCOMPARE(walked.getWindowSize(), QSize(320, 240));
}

void TestQuickTimeFile::hostile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("children");   // of the first moov
    QTest::addColumn<qint64>("offset1"); // sample 1 of the first track, when there is one
    QTest::addColumn<qint64>("count");

    const QByteArray mvhd = atom("mvhd", QByteArray(100, '\0'));
    for (quint32 size = 2; size <= 7; ++size) {
        // The result is 0 because moov itself was found. mvhd is kept and reading of the children
        // stops at the bad size.
        QTest::addRow("child size %u", size)
            << atom("moov", mvhd + be32(size) + QByteArray("trak") + QByteArray(40, '\0')) << 0 << 1 << qint64(-1)
            << qint64(-1);
    }
    QTest::newRow("64-bit size 0") << atom("moov", mvhd + be32(1) + QByteArray("trak") + be64(0) + QByteArray(40, '\0'))
                                   << 0 << 1 << qint64(-1) << qint64(-1);
    QTest::newRow("64-bit size above 2^31")
        << atom("moov", mvhd + be32(1) + QByteArray("trak") + be64(0x80000001ULL) + QByteArray(40, '\0')) << 0 << 1
        << qint64(-1) << qint64(-1);
    // 16 bytes of header and the 8 of abcd give 24, a valid use of the long form, so udta is the
    // second child.
    QTest::newRow("64-bit size inside") << atom("moov", mvhd + be32(1) + QByteArray("udta") + be64(24) + atom("abcd"))
                                        << 0 << 2 << qint64(-1) << qint64(-1);
    // The trak claims 5000 bytes where 100 are left. It is kept as a child all the same, unlike in
    // a QTAtomQTContainer, which drops such a child.
    QTest::newRow("child past its container")
        << atom("moov", mvhd + be32(5000) + QByteArray("trak") + trackHeader(1, 1, 2, 2)) << 0 << 2 << qint64(-1)
        << qint64(-1);
    // Only mvhd remains: a cmov that cannot be unpacked does not count as a child.
    QTest::newRow("cmov without cmvd") << atom("moov", mvhd + atom("cmov", atom("dcom", "zlib"))) << 0 << 1
                                       << qint64(-1) << qint64(-1);
    // mid(4) cuts off the length that qCompress wrote, and 0xFFFFFFFF takes its place. The length
    // must not be used as it stands to reserve memory.
    QTest::newRow("cmvd declaring 4 GiB")
        << atom("moov", atom("cmov", atom("cmvd", be32(0xFFFFFFFF) + qCompress(QByteArray("x")).mid(4)))) << 0 << 0
        << qint64(-1) << qint64(-1);
    // The declared length of 62,914,560 is just an upper bound here: the stream ends earlier, and
    // the mvhd inside becomes the one child.
    QByteArray overstated = qCompress(atom("moov", mvhd), 9);
    qToBigEndian(quint32(60) << 20, overstated.data()); // more than it holds, under the cap
    QTest::newRow("cmvd overstating its length")
        << atom("moov", atom("cmov", atom("cmvd", overstated))) << 0 << 1 << qint64(-1) << qint64(-1);
    const QByteArray big = atom("moov", atom("free", QByteArray(100000, '\0')));
    // 100,016 bytes come out where 1000 are declared. The packed header is given up, and the mvhd
    // outside it stays as the one child.
    QByteArray lying = qCompress(big, 9);
    qToBigEndian(quint32(1000), lying.data()); // the stream inflates to more than it says
    QTest::newRow("cmvd inflating past its length")
        << atom("moov", mvhd + atom("cmov", atom("cmvd", lying))) << 0 << 1 << qint64(-1) << qint64(-1);
    QTest::newRow("cmvd not a zlib stream")
        << atom("moov", mvhd + atom("cmov", atom("cmvd", be32(100) + QByteArray(30, 'z')))) << 0 << 1 << qint64(-1)
        << qint64(-1);
    // Packed twice: the first unpacking gives a moov that again holds nothing but a cmov. It is
    // not unpacked a second time, so no child is left.
    const QByteArray inner = atom("moov", atom("cmov", atom("cmvd", qCompress(atom("moov", mvhd)))));
    QTest::newRow("cmov inflating to cmov")
        << atom("moov", atom("cmov", atom("cmvd", qCompress(inner)))) << 0 << 0 << qint64(-1) << qint64(-1);

    const QByteArray sizes = be32(0) + be32(0) + be32(3) + be32(10) + be32(20) + be32(30);
    const QByteArray stco = be32(0) + be32(1) + be32(100);
    // A chunk without samples brings the search no nearer to sample 1, so it has to end with -1.
    QTest::newRow("stsc with 0 samples per chunk")
        << atom("moov", sampleTrack(be32(0) + be32(1) + be32(1) + be32(0) + be32(1), sizes, stco)) << 0 << 1
        << qint64(-1) << qint64(-1);
    // With one sample per chunk, sample 1 would lie in chunk 2, but stco lists a single chunk.
    QTest::newRow("chunk past the stco table")
        << atom("moov", sampleTrack(be32(0) + be32(1) + be32(1) + be32(1) + be32(1), sizes, stco)) << 0 << 1
        << qint64(-1) << qint64(-1);
    // A million entries are declared and one is there. That one is used: 100 plus the 10 bytes of
    // sample 0 gives 110.
    QTest::newRow("stsc count past its bytes")
        << atom("moov", sampleTrack(be32(0) + be32(1000000) + be32(1) + be32(2) + be32(1), sizes, stco)) << 0 << 1
        << qint64(110) << qint64(-1);
    // The runs add up to 2 * 0x7FFFFFFF = 0xFFFFFFFE, which a signed 32-bit sum could not hold.
    QTest::newRow("stts counts past 2^31")
        << atom("moov", sampleTrack(be32(0) + be32(1) + be32(1) + be32(3) + be32(1), sizes, stco,
                                    be32(0) + be32(2) + be32(0x7FFFFFFF) + be32(1) + be32(0x7FFFFFFF) + be32(1)))
        << 0 << 1 << qint64(110) << qint64(0xFFFFFFFELL);
    // The size has to be taken as unsigned and added in 64 bits: 100 + 4,294,967,295. Read as
    // signed it would be -1 and give 99.
    QTest::newRow("huge common size") << atom("moov",
                                              sampleTrack(be32(0) + be32(1) + be32(1) + be32(0xFFFFFFFF) + be32(1),
                                                          be32(0) + be32(0xFFFFFFFF) + be32(0xFFFFFFFF), stco))
                                      << 0 << 1 << qint64(100 + 0xFFFFFFFFLL) << qint64(-1);
}

void TestQuickTimeFile::hostile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, result);
    QFETCH(int, children);
    QFETCH(qint64, offset1);
    QFETCH(qint64, count);
    const QString file = path(QStringLiteral("hostile.mov"));
    QVERIFY(writeFile(file, bytes));
    // Runs the same bytes through openFile() first and openMovieAtom() second; the expectations
    // are the same for both.
    for (int walk = 0; walk < 2; ++walk) {
        QuickTimeFile qt;
        QCOMPARE(walk ? qt.openMovieAtom(file) : qt.openFile(file, -1), result);
        auto *moov = dynamic_cast<QTAtomContainer *>(qt.root()->findAtom(str2qType("moov"), false));
        QVERIFY(moov);
        QCOMPARE(moov->children().size(), children);
        qt.getWindowSize();
        // Rows without a track leave offset1 and count unused, so the -1 they carry there is not
        // checked.
        if (!qt.tracks().isEmpty()) {
            QTAtomTrackContainer *t = qt.tracks().first();
            QCOMPARE(t->getSampleOffset(1), offset1);
            QCOMPARE(t->getSampleCount(), count);
            // The results are dropped: indexes before the start, past the end and at the int
            // maximum just have to return.
            for (int i = -1; i < 5; ++i) {
                t->getSampleOffset(i);
                t->getSampleSize(i);
            }
            t->getSampleOffset(std::numeric_limits<int>::max());
            t->getTrackType();
        }
        qt.root()->getData();
    }
}

void TestQuickTimeFile::deepNesting()
{
    // 100,000 containers, one inside the other.
    const int levels = 100000;
    QByteArray bytes = atom("mvhd", QByteArray(100, '\0'));
    QByteArray nested;
    nested.reserve(levels * 8 + 8);
    {
        QByteArray heads;
        // All containers end at the same byte, so the nest is a plain row of headers with falling
        // sizes: 800,000, then 799,992, down to 8. Wrapping level by level would copy the growing
        // array 100,000 times.
        for (int i = 0; i < levels; ++i)
            heads += be32(quint32(8 * (levels - i))) + QByteArray("udta");
        nested = heads;
    }
    const QString file = path(QStringLiteral("deep.mov"));
    // The trak stands after the nest, so it is found only if the reader steps over the levels it
    // does not enter.
    QVERIFY(writeFile(file, atom("moov", bytes + nested + atom("trak", trackHeader(1, 1, 10, 10)))));
    QuickTimeFile qt;
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // The result is kept and checked after the handler is restored, since a failing QCOMPARE would
    // return with the log still silenced.
    const int result = qt.openFile(file, -1);
    qInstallMessageHandler(nullptr);
    QCOMPARE(result, 0);
    // Depth and the bytes held are bounded.
    int deepest = 0;
    qint64 held = 0;
    QList<QTAtomData *> todo{ qt.root() };
    // Goes through the tree with a list of its own instead of recursion, so the check itself holds
    // even if the tree is far deeper than allowed.
    while (!todo.isEmpty()) {
        QTAtomData *a = todo.takeLast();
        deepest = qMax(deepest, a->depth());
        held += a->data().size();
        if (auto *c = dynamic_cast<QTAtomContainer *>(a))
            todo += c->children();
    }
    QVERIFY(deepest <= QTAtomData::maxDepth);
    // A container keeps its bytes and its children keep theirs again, so a byte can be held once
    // per level. With the depth bounded, the total stays within maxDepth + 1 times the file size.
    QVERIFY(held <= qint64(QTAtomData::maxDepth + 1) * qt.fileBytes().size());
    QCOMPARE(qt.tracks().size(), 1);
    QVERIFY(!qt.root()->getData().isEmpty());
}

QTEST_GUILESS_MAIN(TestQuickTimeFile)
#include "tst_quicktimefile.moc"
