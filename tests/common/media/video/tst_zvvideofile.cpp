// Frame sizes of movies made by ffmpeg, and the file-dialog filters with and without a catalogue.
#include "media/video/zvsoundfile.h"
#include "media/video/zvvideofile.h"
#include "support/qttestutil.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

using namespace qttest;

// The movies are made once in initTestCase and shared through dir by the later tests, which refer
// to them by name. When initTestCase fails, Qt Test runs none of the other tests. The folder goes
// away with the test object.
class TstZvVideoFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void readVideoSize_data();
    void readVideoSize();
    void filters();
    void translatedFilters();

private:
    QTemporaryDir dir;
    // This only joins the names and creates nothing, so it also serves for "missing.mp4".
    QString path(const QString &name) const { return dir.filePath(name); }
};

void TstZvVideoFile::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY2(haveTool(QStringLiteral("ffmpeg")), "ffmpeg is missing: scripts/install-deps installs it");
    const QString sine = QStringLiteral("sine=d=0.2");
    // Sound first, picture second; ffmpeg puts the movie header after the media.
    QVERIFY(ffmpeg({ "-f", "lavfi", "-i", sine, "-f", "lavfi", "-i", "color=c=red:s=1920x1080:d=0.2:r=5", "-map", "0:a",
                     "-map", "1:v", "-c:a", "aac", "-c:v", "mpeg4", path("soundfirst.MOV") }));
    // Header in front.
    QVERIFY(ffmpeg({ "-f", "lavfi", "-i", "testsrc=s=320x240:d=0.2:r=5", "-c:v", "mpeg4", "-movflags", "+faststart",
                     path("front.mp4") }));
    // Over 6 MB of raw frames before the header.
    QVERIFY(ffmpeg({ "-f", "lavfi", "-i", "color=c=blue:s=1920x1080:d=0.6:r=5", "-c:v", "rawvideo", "-pix_fmt",
                     "yuv420p", path("late.mov") }));
    // One yuv420p frame takes 1920 * 1080 * 1.5 = 3110400 bytes, and 0.6 s at 5 frames a second
    // makes 3 of them, about 9.3 MB. The check makes sure that the header really lies that far
    // back.
    QVERIFY(QFileInfo(path("late.mov")).size() > 6000000);
    QVERIFY(ffmpeg({ "-f", "lavfi", "-i", sine, "-c:a", "aac", path("soundonly.m4v") }));
    // The content is a readable MP4, so the row for this file shows that the suffix alone rules it
    // out.
    QVERIFY(QFile::copy(path("front.mp4"), path("front.webm")));
    QVERIFY(writeFile(path("text.mov"), QByteArray("not a movie at all, just words")));
}

void TstZvVideoFile::readVideoSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    // The sound track comes first, so a reader that took the size from the first track would fail
    // here.
    QTest::newRow("upper-case suffix, sound track first") << "soundfirst.MOV" << QSize(1920, 1080);
    QTest::newRow("header in front") << "front.mp4" << QSize(320, 240);
    QTest::newRow("header after 6 MB of media") << "late.mov" << QSize(1920, 1080);
    // QSize(-1, -1) is what a default QSize holds; it stands for no size in the rows from here on,
    // whatever the cause.
    QTest::newRow("no picture track") << "soundonly.m4v" << QSize(-1, -1);
    QTest::newRow("webm is not read") << "front.webm" << QSize(-1, -1);
    QTest::newRow("not a movie") << "text.mov" << QSize(-1, -1);
    QTest::newRow("missing") << "missing.mp4" << QSize(-1, -1);
}

void TstZvVideoFile::readVideoSize()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    ZvVideoFile file(path(name));
    QCOMPARE(file.readVideoSize(), size);
    // getMpeg4Size gives no size in any row, even where readVideoSize has just found one on the
    // same object.
    QCOMPARE(file.getMpeg4Size(), QSize(-1, -1));
}

void TstZvVideoFile::filters()
{
    // The order of the suffixes is part of what is checked, in the list as well as in the filter
    // text.
    const QString video = "*.m4v *.mp4 *.mov *.webm *.mpg *.mpeg *.avi";
    QCOMPARE(ZvVideoFile::webVideoExtentions().join(','), QString("m4v,mp4,mov,webm,mpg,mpeg,avi"));
    QCOMPARE(ZvVideoFile::webVideoFilterExtentions(), video);
    QCOMPARE(ZvVideoFile::webVideoFilterPlusAll(), "Videos (" + video + ");; All Files(*.*)");
    QCOMPARE(ZvSoundFile::webAudioExtentions().join(','), QString("mp3,ogg,ac3"));
    QCOMPARE(ZvSoundFile::webAudioFilterPlusAll(), QString("Sound Files (*.mp3 *.ogg *.ac3);; All Files(*.*)"));
}

// The filter texts are translated in their classes' contexts.
void TstZvVideoFile::translatedFilters()
{
    const QString ts = path("de.ts");
    // "All Files" has no entry in either context, so it stays English in the expected sound filter
    // below.
    QVERIFY(writeFile(ts, R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS><TS version="2.1" language="de">
<context><name>ZvVideoFile</name>
<message><source>Videos (%1)</source><translation>Filme (%1)</translation></message></context>
<context><name>ZvSoundFile</name>
<message><source>Sound Files (%1)</source><translation>Tondateien (%1)</translation></message></context>
</TS>)"));
    QProcess lrelease;
    // A QTranslator loads the compiled .qm form, so the text file goes through lrelease first.
    // ZV_LRELEASE has to expand to a string literal, since QStringLiteral accepts nothing else.
    lrelease.start(QStringLiteral(ZV_LRELEASE), { "-silent", ts, "-qm", path("de.qm") });
    QVERIFY(lrelease.waitForFinished(30000));
    QCOMPARE(lrelease.exitCode(), 0);
    QTranslator translator;
    QVERIFY(translator.load(path("de.qm")));
    QCoreApplication::installTranslator(&translator);
    // Both texts must be fetched while the translator is installed, because the lookup happens at
    // the call. The comparisons come after its removal, as a failing QCOMPARE leaves the function
    // at once.
    const QString video = ZvVideoFile::webVideoFilter();
    const QString sound = ZvSoundFile::webAudioFilterPlusAll();
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(video, QString("Filme (*.m4v *.mp4 *.mov *.webm *.mpg *.mpeg *.avi)"));
    QCOMPARE(sound, QString("Tondateien (*.mp3 *.ogg *.ac3);; All Files(*.*)"));
}

// No GUI is needed, but installTranslator needs the QCoreApplication that this main creates.
QTEST_GUILESS_MAIN(TstZvVideoFile)
#include "tst_zvvideofile.moc"
