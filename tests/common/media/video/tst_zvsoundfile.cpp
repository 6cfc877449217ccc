// The MP3 frame scan: crafted headers, scans that end on odd data, and streams made by ffmpeg's
// MP3 encoder whose frame count ffprobe gives.
#include "media/video/zvsoundfile.h"
#include "support/qttestutil.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace qttest;

namespace {

// The bytes follow the MPEG audio header layout. 0xFB is 111 11 01 1: the end of the sync pattern,
// version 3, layer 1 and protection bit 1. 0x90 is 1001 00 0 0: bit-rate index 9, sample-rate
// index 0, no padding and private bit 0.
QByteArray header(uchar b1, uchar b2, uchar b3 = 0)
{
    // The length is given with the bytes because a header may hold zeros, as b3 does by default,
    // and a length taken from a C string would stop at the first one.
    const char bytes[4] = { char(0xFF), char(b1), char(b2), char(b3) };
    return QByteArray(bytes, 4);
}

// A whole frame whose body holds no 0xFF byte.
QByteArray frame(uchar b1, uchar b2, int length) { return header(b1, b2) + QByteArray(length - 4, '\x11'); }

} // namespace

// The tests fill the fields of ZvSoundFile or call its readers, then look at its public state.
// decodeHeader and headerBits drive findNextMp3Frame alone, while the others go through
// readMp3Data or readMp3File, which count frames and collect their bytes.
class TstZvSoundFile : public QObject
{
    Q_OBJECT
private slots:
    void decodeHeader_data();
    void decodeHeader();
    void headerBits();
    void scan_data();
    void scan();
    void encodedStreams_data();
    void encodedStreams();
    void unreadableFile();
};

void TstZvSoundFile::decodeHeader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("layer");
    QTest::addColumn<int>("bitrate");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<int>("frameLength");
    // A Layer III frame of MPEG-1 takes 144 * bit rate / sample rate bytes, rounded down, plus the
    // padding byte: 144 * 128000 / 44100 gives 417, and 418 when padded. Versions 2 and 0 use 72
    // in place of 144, so 80000 at 22050 gives 261.
    QTest::newRow("MPEG-1 128k 44.1k") << header(0xFB, 0x90) << 3 << 1 << 128000 << 44100 << 417;
    QTest::newRow("padded") << header(0xFB, 0x92) << 3 << 1 << 128000 << 44100 << 418;
    QTest::newRow("MPEG-1 320k 32k") << header(0xFB, 0xE8) << 3 << 1 << 320000 << 32000 << 1440;
    QTest::newRow("MPEG-2 80k 22.05k") << header(0xF3, 0x90) << 2 << 1 << 80000 << 22050 << 261;
    QTest::newRow("MPEG-2 8k 16k") << header(0xF3, 0x18) << 2 << 1 << 8000 << 16000 << 36;
    QTest::newRow("MPEG-2.5 80k 11.025k") << header(0xE3, 0x90) << 0 << 1 << 80000 << 11025 << 522;
    QTest::newRow("MPEG-2.5 8k") << header(0xE3, 0x18) << 0 << 1 << 8000 << 8000 << 72;
    // From here on rows have no usable length. The header is still found and its version and layer
    // are read, but a bit rate or sample rate that cannot be told is 0 and the length is -1.
    QTest::newRow("Layer II") << header(0xFD, 0x90) << 3 << 2 << 0 << 44100 << -1;
    QTest::newRow("Layer I") << header(0xFF, 0x90) << 3 << 3 << 0 << 44100 << -1;
    QTest::newRow("free format") << header(0xFB, 0x00) << 3 << 1 << 0 << 44100 << -1;
    QTest::newRow("bit-rate index 15") << header(0xFB, 0xF0) << 3 << 1 << 0 << 44100 << -1;
    QTest::newRow("reserved rate") << header(0xFB, 0x9C) << 3 << 1 << 128000 << 0 << -1;
    QTest::newRow("reserved version") << header(0xEB, 0x90) << 1 << 1 << 0 << 0 << -1;
    QTest::newRow("sync after junk") << QByteArray("ID3junk") + header(0xFB, 0x90) << 3 << 1 << 128000 << 44100 << 417;
}

void TstZvSoundFile::decodeHeader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, version);
    QFETCH(int, layer);
    QFETCH(int, bitrate);
    QFETCH(int, sampleRate);
    QFETCH(int, frameLength);
    ZvSoundFile sound;
    sound.fileData = bytes;
    QVERIFY(sound.findNextMp3Frame());
    // The position stays on the 0xFF byte and does not move past the frame; behind "ID3junk" that
    // is 7.
    QCOMPARE(sound.position, int(bytes.indexOf('\xFF')));
    QCOMPARE(sound.version, version);
    QCOMPARE(sound.layer, layer);
    QCOMPARE(sound.bitrate, bitrate);
    QCOMPARE(sound.sampleRate, sampleRate);
    QCOMPARE(sound.frameLength, frameLength);
}

void TstZvSoundFile::headerBits()
{
    ZvSoundFile sound;
    // protection 0, private 1, stereo mode 3, extension 2, copyright + original, emphasis 1
    sound.fileData = header(0xFA, 0x93, 0xED);
    QVERIFY(sound.findNextMp3Frame());
    QCOMPARE(sound.protectionBit, 0);
    QCOMPARE(sound.paddingBit, 1);
    QCOMPARE(sound.privateBit, 1);
    QCOMPARE(sound.channelMode, 3);
    QCOMPARE(sound.modeExtension, 2);
    QCOMPARE(sound.copyFlags, 3);
    QCOMPARE(sound.emphasis, 1);
    QCOMPARE(sound.frameLength, 418);

    // No 0xFF with three bytes after it: nothing found, the fields stay.
    sound.fileData = QByteArray("abc\xFF\x01\x02", 6);
    // The data was assigned directly and not through readMp3Data, so the scan position is put back
    // to the start by hand.
    sound.position = 0;
    QVERIFY(!sound.findNextMp3Frame());
    QCOMPARE(sound.channelMode, 3);
    QCOMPARE(sound.frameLength, 418);
}

void TstZvSoundFile::scan_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("frameCount");
    QTest::addColumn<QByteArray>("frames");
    const QByteArray a = frame(0xFB, 0x90, 417);
    const QByteArray b = frame(0xFB, 0x92, 418);
    QTest::newRow("empty") << QByteArray() << 0 << QByteArray();
    // A lone header counts as no frame here, although findNextMp3Frame accepts the same four bytes
    // in decodeHeader.
    QTest::newRow("four bytes") << header(0xFB, 0x90) << 0 << QByteArray();
    QTest::newRow("frames and a text tag") << a + b + a + QByteArray("TAGtitle and artist") << 3 << a + b + a;
    // The cut frame is counted because its header is whole, but its 200 bytes are left out of the
    // collected data, so count and data differ on purpose.
    QTest::newRow("last frame cut short") << a + b + a.left(200) << 3 << a + b;
    QTest::newRow("Layer II frame skipped by 4 bytes")
        << a + header(0xFD, 0x90) + QByteArray(20, 'x') + b << 2 << a + b;
    QTest::newRow("junk in front") << QByteArray(100, 'j') + a + b << 2 << a + b;
}

void TstZvSoundFile::scan()
{
    QFETCH(QByteArray, data);
    QFETCH(int, frameCount);
    QFETCH(QByteArray, frames);
    ZvSoundFile sound;
    // A value no row expects shows that the count is set afresh even for empty data.
    sound.frameCount = 99;
    sound.readMp3Data(data);
    QCOMPARE(sound.fileData, data);
    QCOMPARE(sound.frameCount, frameCount);
    QCOMPARE(sound.frameData, frames);
}

void TstZvSoundFile::encodedStreams_data()
{
    QTest::addColumn<QStringList>("options");
    // The three sample rates lead the encoder to MPEG-1, MPEG-2 and MPEG-2.5 in turn, so each
    // version's length formula meets a real stream.
    QTest::newRow("128k 44.1k stereo") << QStringList{ "-ac", "2", "-ar", "44100", "-b:a", "128k" };
    QTest::newRow("32k 22.05k mono") << QStringList{ "-ac", "1", "-ar", "22050", "-b:a", "32k" };
    QTest::newRow("16k 8k mono (MPEG-2.5)") << QStringList{ "-ac", "1", "-ar", "8000", "-b:a", "16k" };
}

void TstZvSoundFile::encodedStreams()
{
    QFETCH(QStringList, options);
    QVERIFY2(haveTool(QStringLiteral("ffmpeg")) && haveTool(QStringLiteral("ffprobe")),
             "ffmpeg is missing: scripts/install-deps installs it");
    QTemporaryDir dir;
    const QString mp3 = dir.filePath("tone.mp3");
    // Frames only: no tags and no information frame, so ffprobe's packets are the frames.
    QVERIFY(ffmpeg(QStringList{ "-f", "lavfi", "-i", "sine=d=1.3" } + options +
                   QStringList{ "-c:a", "libmp3lame", "-write_xing", "0", "-id3v2_version", "0", mp3 }));
    const QByteArray packets = run("ffprobe", { "-v", "error", "-count_packets", "-show_entries",
                                                "stream=nb_read_packets", "-of", "csv=p=0", mp3 });
    QVERIFY(!packets.isNull());

    ZvSoundFile sound;
    sound.readMp3File(mp3);
    QCOMPARE(sound.frameCount, packets.trimmed().toInt());
    // Output that is not a number turns into 0, and two zeros would compare equal above; this line
    // rules that out.
    QVERIFY(sound.frameCount > 10);
    // With no tags in the file every byte belongs to a frame, so the collected frames must equal
    // the whole file.
    QCOMPARE(sound.frameData, readFile(mp3));
    QCOMPARE(sound.layer, 1);
}

void TstZvSoundFile::unreadableFile()
{
    ZvSoundFile sound;
    sound.readMp3Data(frame(0xFB, 0x90, 417) + frame(0xFB, 0x90, 417));
    QCOMPARE(sound.frameCount, 2);
    // A file that cannot be opened empties fileData but leaves the count and frames of the
    // previous read: 2 frames of 417 bytes, 834 in all.
    sound.readMp3File(QStringLiteral("/nonexistent/tone.mp3"));
    QVERIFY(sound.fileData.isEmpty());
    QCOMPARE(sound.frameCount, 2);
    QCOMPARE(sound.frameData.size(), 834);
}

QTEST_GUILESS_MAIN(TstZvSoundFile)
#include "tst_zvsoundfile.moc"
