/*
 * Builds QuickTime movies in memory through QuickTimeFile, saves them, and checks the result from
 * three sides: the atom bytes, a second QuickTimeFile that reopens the saved file, and ffprobe and
 * ffmpeg as outside readers. Numeric offsets into an atom count from its start, so its 4-byte size
 * and 4-byte type come first and the payload starts at 8. The usual order is createEmptyMovie,
 * addVideoTrack, addSample for each frame, then saveFile. Tests share one temporary folder and one
 * flag for the ffmpeg tools, both checked before the first test runs.
 */
#include "media/quicktime/qtmediadataatom.h"
#include "media/quicktime/qtmovieatoms.h"
#include "media/quicktime/quicktimefile.h"

#include "support/qttestutil.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace qttest;

namespace {

// Walks the atom tree depth first and writes each container's children in brackets after its name,
// so an edts holding an elst reads "edts(elst)". A whole track layout can then be compared as a
// short list that also fixes the order of the atoms.
QStringList childTypes(QTAtomData *atom)
{
    QStringList out;
    // A leaf atom fails this cast and yields an empty list, which ends the recursion. An empty
    // container yields the same, so it prints as a bare name.
    if (auto *c = dynamic_cast<QTAtomContainer *>(atom)) {
        for (QTAtomData *child : c->children()) {
            QString name = qTypeText(child->qtype());
            const QStringList inner = childTypes(child);
            if (!inner.isEmpty())
                name += QStringLiteral("(%1)").arg(inner.join(QLatin1Char(' ')));
            out << name;
        }
    }
    return out;
}

// The search goes below direct children: asking a track for mdhd finds it inside mdia. The result
// is null when the atom is absent or has a class other than Atom.
template <class Atom> Atom *findIn(QTAtomContainer *c, const char *type)
{
    return dynamic_cast<Atom *>(c->findAtom(str2qType(type), true));
}

// The index counts from 0 within each track, not over the whole movie. The new sample is handed to
// the movie's media data and is not deleted here.
void addSample(QuickTimeFile &qt, int trackId, int index, const QByteArray &bytes)
{
    auto *s = new QTMediaSample;
    s->bytes = bytes;
    s->trackId = trackId;
    s->index = index;
    qt.mediaData()->addSample(s);
}

QJsonObject probe(const QString &path)
{
    // The -count_frames option makes ffprobe read every frame, which is what fills nb_read_frames;
    // without it the summary would have no real frame count.
    const QByteArray out = run(QStringLiteral("ffprobe"), { "-v", "error", "-count_frames", "-show_streams",
                                                            "-show_format", "-of", "json", path });
    // Output that is not JSON parses to an empty object, which streamSummary turns into an empty
    // list.
    return QJsonDocument::fromJson(out).object();
}

// Per stream: codec, frames read and duration, as ffprobe sees them.
QStringList streamSummary(const QString &path)
{
    QStringList out;
    for (const QJsonValue &v : probe(path).value(QStringLiteral("streams")).toArray()) {
        const QJsonObject s = v.toObject();
        // A typical entry is "mjpeg 10 1.000000 640x480". A sound stream has no width or height,
        // so toInt gives 0 for both and the entry ends in "0x0".
        out << QStringLiteral("%1 %2 %3 %4x%5")
                   .arg(s.value(QStringLiteral("codec_name")).toString(),
                        s.value(QStringLiteral("nb_read_frames")).toString(),
                        s.value(QStringLiteral("duration")).toString())
                   .arg(s.value(QStringLiteral("width")).toInt())
                   .arg(s.value(QStringLiteral("height")).toInt());
    }
    return out;
}

// The frame hashes of one stream, decoded by ffmpeg; errors on stderr fail.
QStringList frameHashes(const QStringList &input, const QString &map = QStringLiteral("0:v:0"))
{
    QString errors;
    const QByteArray out =
        run(QStringLiteral("ffmpeg"),
            QStringList{ "-v", "error" } + input + QStringList{ "-map", map, "-f", "framemd5", "-" }, &errors);
    // The failure is returned as a one-entry list carrying the stderr text, so a comparison with
    // real hashes fails and shows ffmpeg's message. Decoder complaints count as failure even when
    // ffmpeg still delivered frames.
    if (out.isNull() || !errors.trimmed().isEmpty())
        return { QStringLiteral("error: ") + errors };
    QStringList hashes;
    for (const QByteArray &line : out.split('\n')) {
        // Lines starting with # are the framemd5 header; each remaining line describes one frame.
        if (line.startsWith('#') || line.trimmed().isEmpty())
            continue;
        // The hash is the last comma-separated field. The timestamps before it are dropped, so a
        // movie and a set of image files can match even if their timing differs.
        hashes << QString::fromLatin1(line.split(',').last().trimmed());
    }
    return hashes;
}

} // namespace

// Qt Test runs the private slots in declaration order, with initTestCase first, and calls a slot
// once per row of the _data slot of the same name.
class TestQuickTimeWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void emptyMovie();
    void videoTrack();
    void chunkOffsets();
    void userData();
    void trackPlacement();
    void imageMovies_data();
    void imageMovies();
    void repack_data();
    void repack();
    void mediaTimeScale();
    void failedWriteKeepsOldFile();

private:
    // Shared by nearly all tests and deleted with the test object, so file names must differ
    // between tests unless reuse is intended.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Set once in initTestCase. Tests that need the tools fail with a hint when it is false; they
    // are not skipped.
    bool m_ffmpeg = false;
};

void TestQuickTimeWriter::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_ffmpeg = haveTool(QStringLiteral("ffmpeg")) && haveTool(QStringLiteral("ffprobe"));
}

void TestQuickTimeWriter::emptyMovie()
{
    QuickTimeFile qt;
    qt.createEmptyMovie();
    QCOMPARE(qt.saveFile(path(QStringLiteral("empty.mov"))), 0);
    const QByteArray bytes = readFile(path(QStringLiteral("empty.mov")));
    // The moov atom takes 116 bytes, 8 of header and 108 of mvhd, and is followed by an mdat that
    // is only its 8-byte header.
    QCOMPARE(bytes.size(), 116 + 8);
    QCOMPARE(bytes.left(8), be32(116) + QByteArray("moov"));
    QCOMPARE(bytes.mid(116), be32(8) + QByteArray("mdat"));
    const QByteArray mvhd = bytes.mid(8, 108);
    QCOMPARE(mvhd.mid(4, 4), QByteArray("mvhd"));
    QCOMPARE(mvhd.mid(20, 4), be32(60));
    QCOMPARE(mvhd.mid(24, 4), be32(0)); // duration of no tracks
    QCOMPARE(mvhd.mid(28, 6), QByteArray::fromHex("000010000100"));
    // Offsets 44, 60 and 76 are the diagonal of the display matrix. The first two are 16.16
    // numbers and the last is 2.30, so 0x00010000 and 0x40000000 all mean 1.0: the identity
    // matrix.
    QCOMPARE(mvhd.mid(44, 4), be32(0x00010000));
    QCOMPARE(mvhd.mid(60, 4), be32(0x00010000));
    QCOMPARE(mvhd.mid(76, 4), be32(0x40000000));
    QCOMPARE(mvhd.mid(80, 8), be32(3600) + be32(3600));
    QCOMPARE(mvhd.mid(92, 4), be32(3600));
    QCOMPARE(mvhd.mid(104, 4), be32(1)); // next track id
    const quint32 created = qFromBigEndian<quint32>(mvhd.constData() + 12);
    // The clock may tick between saving and checking, so a few seconds are allowed. Widening to
    // qint64 first keeps the difference signed; unsigned subtraction would wrap when the stamp is
    // the earlier one.
    QVERIFY(qAbs(qint64(created) - qint64(qtCurrentTime())) < 5);

    QuickTimeFile back;
    QCOMPARE(back.openFile(path(QStringLiteral("empty.mov")), -1), 0);
    QCOMPARE(back.tracks().size(), 0);
    // The two failures have different codes: -99 for an empty file name, -1 for a path that cannot
    // be written.
    QCOMPARE(qt.saveFile(QString()), -99);
    QCOMPARE(qt.saveFile(path(QStringLiteral("no/such/folder/x.mov"))), -1);
}

void TestQuickTimeWriter::videoTrack()
{
    QuickTimeFile qt;
    qt.createEmptyMovie();
    QCOMPARE(qt.addVideoTrack(600, 640, 480, 0), 1);
    QTAtomTrackContainer *t = qt.tracks().first();
    QCOMPARE(childTypes(t),
             QStringList({ "tkhd", "edts(elst)",
                           "mdia(mdhd hdlr minf(vmhd hdlr dinf(dref) stbl(stsd stts stsc stsz stco)))" }));
    QTTrackHeaderAtom *tkhd = t->getTrackHeader();
    QCOMPARE(tkhd->data().size(), 92);
    // Width and height are 16.16 fixed point: 640 is 0x0280 and 480 is 0x01E0, each followed by a
    // zero fraction.
    QCOMPARE(tkhd->data().mid(84, 8), QByteArray::fromHex("0280000001E00000"));
    QCOMPARE(tkhd->readUInt24(9), 0x0Fu);
    QCOMPARE(tkhd->readUInt32(28), 600u);
    QCOMPARE(t->getTrackType(), QStringLiteral("mhlr/vide"));
    auto *elst = findIn<QTEditListAtom>(t, "elst");
    // After version and flags comes one edit: duration 0x258 = 600, media start 0, rate 1.0. It
    // plays the whole track from its beginning.
    QCOMPARE(elst->data().mid(8), QByteArray::fromHex("00000000000000010000025800000000"
                                                      "00010000"));
    auto *mdhd = findIn<QTMediaHeaderAtom>(t, "mdhd");
    QCOMPARE(mdhd->readUInt32(20), 60u);
    QCOMPARE(mdhd->readUInt32(24), 600u);
    auto *vmhd = findIn<QTVideoMediaInformationHeaderAtom>(t, "vmhd");
    QCOMPARE(vmhd->data().mid(12), QByteArray::fromHex("0040FFFFFFFFFFFF"));
    auto *dref = findIn<QTDataReferenceAtom>(t, "dref");
    // One entry of 12 bytes, type "alis", with flag 1, which says that the media lies in the same
    // file as the movie.
    QCOMPARE(dref->data().mid(12), QByteArray::fromHex("000000010000000C616C697300000001"));

    QTSampleDescriptionAtom *stsd = t->getSampleDescription();
    // The 102 bytes are the 8-byte header, 4 of version and flags, 4 of entry count, and one
    // 86-byte entry starting at offset 16. The entry's first 16 bytes are common to all formats,
    // so the video fields below are addressed as 32 plus their own offset.
    QCOMPARE(stsd->data().size(), 102);
    QCOMPARE(stsd->readUInt32(16), 86u);
    QCOMPARE(stsd->descriptionFormat(0), str2qType("jpeg"));
    QCOMPARE(stsd->descriptionRef(0), quint16(1));
    // The compressor name is a Pascal string: a length byte, here 12, and then the characters.
    QCOMPARE(stsd->readUInt8(32 + 34), quint8(12));
    QCOMPARE(stsd->readBytes(32 + 35, 12), QByteArray("Photo - JPEG"));
    QCOMPARE(stsd->readFixed(32 + 20), 72.0f);
    QCOMPARE(stsd->readFixed(32 + 24), 72.0f);
    QCOMPARE(stsd->readUInt16(32 + 16), quint16(640));
    QCOMPARE(stsd->readUInt16(32 + 66), quint16(24));
    QCOMPARE(stsd->readUInt16(32 + 68), quint16(0xFFFF));

    QCOMPARE(qt.addVideoTrack(300, 320, 240, 2), 2);
    auto *moov = dynamic_cast<QTAtomContainer *>(qt.root()->children().first());
    QCOMPARE(childTypes(moov).size(), 3);
    // Child 0 of moov is the mvhd, so track n in tracks() sits at child n + 1.
    QCOMPARE(moov->children().at(1), qt.tracks().at(0));
    QCOMPARE(moov->children().at(2), qt.tracks().at(1));
    QTSampleDescriptionAtom *png = qt.tracks().at(1)->getSampleDescription();
    QCOMPARE(png->descriptionFormat(0), str2qType("png "));
    QCOMPARE(png->readBytes(32 + 35, 3), QByteArray("PNG"));
    QCOMPARE(png->readUInt16(32 + 66), quint16(8));

    // Another format leaves the description empty.
    QCOMPARE(qt.addVideoTrack(300, 320, 240, 5), 3);
    QTSampleDescriptionAtom *none = qt.tracks().at(2)->getSampleDescription();
    // Only the common part is left: 16 bytes before the entry and 16 of the entry itself, with the
    // data reference index still set to 1.
    QCOMPARE(none->data().size(), 32);
    QCOMPARE(none->descriptionFormat(0), 0u);
    QCOMPARE(none->descriptionRef(0), quint16(1));

    QuickTimeFile noMovie;
    QCOMPARE(noMovie.addVideoTrack(1, 1, 1, 0), -1);
}

// Sample offsets are absolute file positions, so they depend on the final size of moov, which is
// written ahead of the media. The sizes 100, 200 and 300 differ so that a wrong running sum shows
// up.
void TestQuickTimeWriter::chunkOffsets()
{
    QuickTimeFile qt;
    qt.createEmptyMovie();
    QCOMPARE(qt.addVideoTrack(600, 64, 48, 0), 1);
    QCOMPARE(qt.addVideoTrack(90, 64, 48, 0), 2);
    addSample(qt, 1, 0, QByteArray(100, 'a'));
    addSample(qt, 1, 1, QByteArray(200, 'b'));
    addSample(qt, 1, 2, QByteArray(300, 'c'));
    addSample(qt, 2, 0, QByteArray(50, 'd'));
    const QString file = path(QStringLiteral("offsets.mov"));
    QCOMPARE(qt.saveFile(file), 0);

    QuickTimeFile back;
    QCOMPARE(back.openFile(file, -1), 0);
    // The file's first four bytes are the size of moov, and so also the position of mdat. Its
    // 8-byte header puts sample 0 at m + 8, sample 1 at m + 8 + 100 and sample 2 at m + 108 + 200.
    const qint64 m = qFromBigEndian<quint32>(back.fileBytes().constData());
    QTAtomTrackContainer *t = back.tracks().at(0);
    QCOMPARE(t->getSampleOffset(0), m + 8);
    QCOMPARE(t->getSampleOffset(1), m + 108);
    QCOMPARE(t->getSampleOffset(2), m + 308);
    auto *stts = findIn<QTTimeSampleAtom>(t, "stts");
    // One run covers all samples: the track's 600 units divided by 3 samples gives 200 each.
    QCOMPARE(stts->data().mid(12), be32(1) + be32(3) + be32(200));
    QCOMPARE(back.getSampleDataFromFile(1, 1), QByteArray(200, 'b'));

    // One sample: the common size, no table.
    auto *stsz = findIn<QTSampleSizeAtom>(back.tracks().at(1), "stsz");
    QCOMPARE(stsz->data().size(), 20);
    QCOMPARE(stsz->readUInt32(12), 50u);
    QCOMPARE(back.getSampleDataFromFile(2, 0), QByteArray(50, 'd'));
    auto *mvhd = findIn<QTMovieHeaderAtom>(back.root(), "mvhd");
    // The movie lasts as long as its longest track, 600 rather than 90, and the next free track id
    // follows the highest one used, 2.
    QCOMPARE(mvhd->readUInt32(24), 600u);
    QCOMPARE(mvhd->readUInt32(104), 3u);

    LogCapture log;
    QCOMPARE(back.getSampleDataFromFile(9, 0), QByteArray());
    QCOMPARE(log.count(QStringLiteral("Track 9 not found!")), 1);
    // Here the bytes come from the samples held by the movie that was built, not from a file.
    // Index 3 is one past the last sample and gives an empty array.
    QCOMPARE(qt.getSampleDataFromMedia(1, 2), QByteArray(300, 'c'));
    QCOMPARE(qt.getSampleDataFromMedia(1, 3), QByteArray());
}

void TestQuickTimeWriter::userData()
{
    QuickTimeFile qt;
    qt.createEmptyMovie();
    // An empty text creates the udta container but puts no item into it.
    qt.setUserdata(udta2qType("nam"), QString());
    auto *moov = dynamic_cast<QTAtomContainer *>(qt.root()->children().first());
    auto *udta = dynamic_cast<QTAtomContainer *>(moov->findAtom(str2qType("udta"), false));
    QVERIFY(udta);
    QCOMPARE(udta->children().size(), 0);

    qt.setUserdata(udta2qType("nam"), QStringLiteral("Café"));
    QCOMPARE(udta->children().size(), 1);
    // The item is a zero size field, the type, a 16-bit text length, a 16-bit language code and
    // the text. The text is Mac Roman, where é is the single byte 8E, so "Café" has length 4;
    // UTF-8 would need 5 bytes.
    QCOMPARE(udta->children().first()->data(),
             be32(0) + be32(udta2qType("nam")) + be16(4) + be16(0) + QByteArray::fromHex("4361668E"));
    qt.setUserdata(udta2qType("nam"), QStringLiteral("Ab"));
    QCOMPARE(udta->children().size(), 1);
    QCOMPARE(dynamic_cast<QTUserDataAtom *>(udta->children().first())->dataString(), QStringLiteral("Ab"));
    qt.setNotSaveFlag(1);
    qt.setController(str2qType("qtvr"));
    qt.setController(str2qType("none"));
    // Setting the same kind of entry again replaces it: after two names and two controllers there
    // is one of each, plus nsav, in the order they were first set.
    QCOMPARE(udta->children().size(), 3);
    QCOMPARE(udta->children().at(1)->qtype(), str2qType("nsav"));
    QCOMPARE(udta->children().at(1)->data().mid(8), be32(1));
    QCOMPARE(udta->children().at(2)->data().mid(4), QByteArray("ctypnone"));

    const QString file = path(QStringLiteral("udta.mov"));
    QCOMPARE(qt.saveFile(file), 0);
    QuickTimeFile back;
    QCOMPARE(back.openFile(file, -1), 0);
    auto *item = dynamic_cast<QTUserDataAtom *>(back.root()->findAtom(udta2qType("nam"), true));
    QVERIFY(item);
    // 8 bytes of header, 2 of length, 2 of language and 2 for "Ab".
    QCOMPARE(item->size(), 14);

    // Without a movie nothing happens.
    QuickTimeFile empty;
    empty.setUserdata(udta2qType("nam"), QStringLiteral("x"));
    empty.setNotSaveFlag(1);
    empty.setController(1);
    QCOMPARE(empty.root(), nullptr);
}

void TestQuickTimeWriter::trackPlacement()
{
    QuickTimeFile qt;
    qt.createEmptyMovie();
    qt.addVideoTrack(60, 10, 10, 0);
    qt.addVideoTrack(60, 20, 20, 0);
    QCOMPARE(qt.getLastTrackId(), 2);

    auto *replacement = new QTAtomTrackContainer;
    auto *tkhd = new QTTrackHeaderAtom;
    // Offset 20 holds the track id. It is what selects the track to be replaced, so the new track
    // takes the place of track 1 instead of going to the end.
    tkhd->writeUInt32(20, 1);
    tkhd->writeUInt24(9, 1);
    tkhd->writeFixed(84, 99);
    replacement->addChild(tkhd);
    QCOMPARE(qt.replaceTrack(replacement), 0);
    QCOMPARE(qt.tracks().first(), replacement);
    auto *moov = dynamic_cast<QTAtomContainer *>(qt.root()->children().first());
    QCOMPARE(moov->children().at(1), replacement);
    QCOMPARE(replacement->parent(), moov);
    QCOMPARE(qt.replaceTrack(replacement), 0); // itself: nothing changes
    // The width 99 comes from the replacement and the height 20 from track 2, so the window is not
    // the size of a single track.
    QCOMPARE(qt.getWindowSize(), QSize(99, 20));

    // A track without a header has no id. It is still appended after the others and leaves the
    // last track id at 2.
    auto *bare = new QTAtomTrackContainer;
    QCOMPARE(qt.appendTrack(bare), 0);
    QCOMPARE(moov->children().at(3), bare);
    QCOMPARE(qt.getLastTrackId(), 2);
}

void TestQuickTimeWriter::imageMovies_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("codec");
    QTest::newRow("jpeg") << 0 << "jpg"
                          << "mjpeg";
    QTest::newRow("png") << 2 << "png"
                         << "png";
}

void TestQuickTimeWriter::imageMovies()
{
    QFETCH(int, format);
    QFETCH(QString, suffix);
    QFETCH(QString, codec);
    QVERIFY2(m_ffmpeg, "ffmpeg is missing: scripts/install-deps installs it");
    const QString pattern = path(QStringLiteral("frame%02d.") + suffix);
    // Ten frames are written as 00 to 09; -start_number 0 makes the names agree with the loop
    // below, which fills the same pattern.
    QVERIFY(ffmpeg({ "-f", "lavfi", "-i", "testsrc=s=640x480:r=10:d=1", "-start_number", "0", pattern }));

    QuickTimeFile qt;
    qt.createEmptyMovie();
    QCOMPARE(qt.addVideoTrack(60, 640, 480, format), 1);
    for (int i = 0; i < 10; ++i) {
        const QByteArray bytes = readFile(QString::asprintf(qPrintable(pattern), i));
        QVERIFY(!bytes.isEmpty());
        addSample(qt, 1, i, bytes);
    }
    const QString movie = path(QStringLiteral("images_%1.mov").arg(suffix));
    QCOMPARE(qt.saveFile(movie), 0);

    // The track lasts 60 units at the movie's 60 per second, hence exactly one second.
    QCOMPARE(streamSummary(movie), QStringList{ QStringLiteral("%1 10 1.000000 640x480").arg(codec) });
    const QStringList fromMovie = frameHashes({ "-i", movie });
    const QStringList fromImages = frameHashes({ "-start_number", "0", "-i", pattern });
    QCOMPARE(fromMovie.size(), 10);
    // The image files go into the movie byte for byte, so decoding it must give the same pixels as
    // decoding the files, even for lossy JPEG.
    QCOMPARE(fromMovie, fromImages);
}

void TestQuickTimeWriter::repack_data()
{
    QTest::addColumn<bool>("sound");
    QTest::addColumn<bool>("decodeFirst");
    QTest::newRow("video") << false << true;
    QTest::newRow("video and sound") << true << true;
    QTest::newRow("saved without taking the media") << true << false;
}

void TestQuickTimeWriter::repack()
{
    QFETCH(bool, sound);
    QFETCH(bool, decodeFirst);
    QVERIFY2(m_ffmpeg, "ffmpeg is missing: scripts/install-deps installs it");
    const QString source = path(QStringLiteral("source%1.mov").arg(sound));
    QStringList args{ "-f", "lavfi", "-i", "testsrc=s=160x120:r=12:d=2" };
    if (sound)
        args << "-f"
             << "lavfi"
             << "-i"
             << "sine=frequency=300:duration=2"
             << "-c:a"
             << "aac";
    args << "-c:v"
         << "mjpeg" << source;
    // Both rows with sound use the same source file, so the second one finds it already made.
    QVERIFY(QFile::exists(source) || ffmpeg(args));

    QuickTimeFile qt;
    QCOMPARE(qt.openFile(source, -1), 0);
    if (decodeFirst) {
        LogCapture log;
        qt.decodeMediaData();
        // One line is logged for the whole decode, not one for each of the 24 video frames or for
        // the sound track.
        QCOMPARE(log.count(QStringLiteral("IMG: Format: ")), 1);
        QVERIFY(qt.tracks().first()->imageDescription());
    }
    if (decodeFirst) {
        // Taken in one walk per track, the samples are those each offset query gives.
        QuickTimeFile reference;
        QCOMPARE(reference.openFile(source, -1), 0);
        // Runs on across tracks, because the media data keeps one flat list: all samples of the
        // first track, then all of the second.
        int taken = 0;
        for (QTAtomTrackContainer *t : reference.tracks()) {
            for (int i = 0; i < t->getSampleCount(); ++i, ++taken) {
                const QTMediaSample *s = qt.mediaData()->samples().at(taken);
                QCOMPARE(s->trackId, t->getTrackId());
                QCOMPARE(s->index, i);
                QCOMPARE(s->bytes, reference.getSampleDataFromFile(t->getTrackId(), i));
            }
        }
        QCOMPARE(qt.mediaData()->samples().size(), taken);
    }
    // Both flags are part of the name; otherwise the two rows with sound would write the same
    // output file.
    const QString out = path(QStringLiteral("repacked%1%2.mov").arg(sound).arg(decodeFirst));
    QCOMPARE(qt.saveFile(out), 0);

    QCOMPARE(streamSummary(out), streamSummary(source));
    QCOMPARE(frameHashes({ "-i", out }), frameHashes({ "-i", source }));
    if (sound)
        QCOMPARE(frameHashes({ "-i", out }, "0:a:0"), frameHashes({ "-i", source }, "0:a:0"));

    // The repacked movie reads back with the same samples.
    QuickTimeFile back;
    QCOMPARE(back.openFile(out, -1), 0);
    QuickTimeFile original;
    QCOMPARE(original.openFile(source, -1), 0);
    for (int t = 0; t < original.tracks().size(); ++t) {
        const int id = original.tracks().at(t)->getTrackId();
        const qint64 n = original.tracks().at(t)->getSampleCount();
        QCOMPARE(back.tracks().at(t)->getSampleCount(), n);
        // Every seventh sample is compared, so 24 video frames are checked at 0, 7, 14 and 21.
        for (int i = 0; i < n; i += 7)
            QCOMPARE(back.getSampleDataFromFile(id, i), original.getSampleDataFromFile(id, i));
    }
}

void TestQuickTimeWriter::mediaTimeScale()
{
    QVERIFY2(m_ffmpeg, "ffmpeg is missing: scripts/install-deps installs it");
    // Ten frames over 10 s: 600 units of the movie's 60, 300 of the media's 30.
    const QString pattern = path(QStringLiteral("ts%02d.jpg"));
    QVERIFY(ffmpeg({ "-f", "lavfi", "-i", "testsrc=s=64x48:r=10:d=1", "-start_number", "0", pattern }));
    QuickTimeFile qt;
    qt.createEmptyMovie();
    qt.addVideoTrack(600, 64, 48, 0);
    auto *mdhd = findIn<QTMediaHeaderAtom>(qt.tracks().first(), "mdhd");
    // The media now has its own clock, so each of the ten samples must last 300 / 10 = 30 media
    // units, one second. Dividing the movie's 600 units instead would give 60 media units, two
    // seconds each.
    mdhd->writeUInt32(20, 30);
    mdhd->writeUInt32(24, 300);
    for (int i = 0; i < 10; ++i)
        addSample(qt, 1, i, readFile(QString::asprintf(qPrintable(pattern), i)));
    const QString movie = path(QStringLiteral("timescale.mov"));
    QCOMPARE(qt.saveFile(movie), 0);
    QCOMPARE(streamSummary(movie), QStringList{ QStringLiteral("mjpeg 10 10.000000 64x48") });
}

void TestQuickTimeWriter::failedWriteKeepsOldFile()
{
    // A folder of its own, because the test lists its whole content later.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("keep.mov"));
    const QByteArray before("old movie");
    QVERIFY(writeFile(file, before));
    QuickTimeFile qt;
    qt.createEmptyMovie();
    qt.addVideoTrack(60, 10, 10, 0);
    addSample(qt, 1, 0, QByteArray(64 * 1024, 'x'));

    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights. The 64 KiB sample cannot fit in 8192 bytes, so the write must
    // fail partway.
    small.rlim_cur = 8192;
    // By default SIGXFSZ ends the process when a write passes the limit; ignored, it lets the
    // write return an error that saveFile can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const int result = qt.saveFile(file);
    // Limit and handler are restored before any check, since a failing QCOMPARE returns from the
    // function at once and would leave later file writes limited.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(result, -1);
    QCOMPARE(readFile(file), before);
    // The old file is the only one left, so the failed save leaves no partial or temporary file
    // behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{ QStringLiteral("keep.mov") });
    // The same movie object can be saved again after the failure, and this time it replaces the
    // old file.
    QCOMPARE(qt.saveFile(file), 0);
    QVERIFY(readFile(file).size() > 64 * 1024);
}

// Runs the tests under QCoreApplication, so no display is needed. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestQuickTimeWriter)
#include "tst_quicktimewriter.moc"
