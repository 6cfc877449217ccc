/*
 * Checks that ZvExifMapping reads an Exif block into a ZvImageMetadata record and writes a changed
 * record back into the same block. Small helpers build blocks with ExifBuilder, wrap them in a
 * JPEG or take them out of one. The round-trip tests decode or assign a block, change the record,
 * encode it and decode the result into a fresh record. Encoding starts from the block kept in
 * rawExif and edits it in place, so several tests also look at the raw output bytes. The last two
 * tests use exiftool as an independent reader and writer. Settings and image files share one
 * temporary directory, and settings are cleared before each test.
 */
#include "metadata/exif/zvexifmapping.h"
#include "metadata/exif/zvtiffifd.h"
#include "metadata/exif/zvtifftag.h"
#include "metadata/zvimagemetadata.h"

#include "support/exifbuilder.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "support/testsettings.h"

namespace {

// The default size matters: decode() embeds this picture as the thumbnail and expects a 16 x 12
// image back.
QByteArray tinyJpeg(QSize size = QSize(16, 12))
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(QColor(200, 80, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPG", 80);
    return bytes;
}

// A JPEG whose first segment after SOI is an EXIF APP1 holding block.
QByteArray jpegWithExif(const QByteArray &block)
{
    // The explicit length 6 keeps the two NUL bytes, which a plain string literal conversion would
    // drop.
    const QByteArray jpeg = tinyJpeg();
    const QByteArray payload = QByteArray("Exif\0\0", 6) + block;
    // The segment length counts its own two bytes but not the marker, and is stored high byte
    // first. A 500-byte block gives a payload of 506 and a length of 508, written as 01 fc. Two
    // bytes limit the payload to 65533.
    const int len = payload.size() + 2;
    QByteArray app1("\xff\xe1", 2);
    app1 += char(len >> 8);
    app1 += char(len & 0xff);
    // The first two bytes are the SOI marker, which must stay in front of the new segment.
    return jpeg.left(2) + app1 + payload + jpeg.mid(2);
}

// Walks the JPEG segments from just after SOI and returns the Exif block without its signature, or
// an empty array if none is found before the image data.
QByteArray exifFromJpeg(const QByteArray &jpeg)
{
    int pos = 2;
    while (pos + 4 <= jpeg.size() && uchar(jpeg[pos]) == 0xff) {
        const int marker = uchar(jpeg[pos + 1]);
        const int len = (uchar(jpeg[pos + 2]) << 8) | uchar(jpeg[pos + 3]);
        // The signature is compared as well because APP1 can carry other data, such as XMP. The
        // block starts after 2 marker, 2 length and 6 signature bytes, hence pos + 10; the length
        // covers its own 2 bytes and the signature, hence len - 8.
        if (marker == 0xe1 && jpeg.mid(pos + 4, 6) == QByteArray("Exif\0\0", 6))
            return jpeg.mid(pos + 10, len - 8);
        // Compressed image data follows the SOS segment, so lengths can no longer be used to hop
        // from marker to marker.
        if (marker == 0xda)
            break;
        pos += 2 + len;
    }
    return QByteArray();
}

// Primary directory with texts, an Exif and a GPS directory, and a thumbnail in IFD1.
QByteArray sampleBlock(bool little, const QByteArray &thumb = QByteArray())
{
    // Directory 0 exists from the start; addIfd() returns the number by which later calls address
    // a new one.
    ExifBuilder eb(little);
    const int exif = eb.addIfd();
    const int gps = eb.addIfd();
    // The outer spaces let decode() check trimming. With its NUL the text takes 14 bytes, the room
    // a new title has in encodeInPlace().
    eb.ascii(0, 269, "  Lake view  ");
    eb.ascii(0, 270, " A lake ");
    eb.ascii(0, 271, "Maker");
    eb.ascii(0, 272, "Cam 1");
    eb.shortValue(0, 274, 6);
    // Long enough to hold the application name and version that encoding writes over it.
    eb.ascii(0, 305, "old software name here");
    eb.ascii(0, 306, "2014:05:06 10:11:12");
    eb.ascii(0, 315, "Jane");
    eb.ascii(0, 33432, "(c) Jane");
    eb.pointer(0, 34665, exif);
    eb.pointer(0, 34853, gps);
    eb.ascii(exif, 36867, "0000:00:00 00:00:00");
    eb.ascii(exif, 36868, "2015:01:02 03:04:05");
    // Placeholder dimensions of 1 x 1, so that a changed value after encoding must come from the
    // size passed to encode().
    eb.longValue(exif, 40962, 1);
    eb.longValue(exif, 40963, 1);
    eb.ascii(gps, 1, "N");
    // Degrees, minutes and seconds: 48 + 30/60 = 48.5 north. The longitude below is 11 + 15/60 =
    // 11.25, and its W reference makes it -11.25.
    eb.rationals(gps, 2, { { 48, 1 }, { 30, 1 }, { 0, 1 } });
    eb.ascii(gps, 3, "W");
    eb.rationals(gps, 4, { { 11, 1 }, { 15, 1 }, { 0, 1 } });
    // Reference 1 means below sea level, so the 12/1 that follows reads as -12.
    eb.byte(gps, 5, 1);
    eb.rationals(gps, 6, { { 12, 1 } });
    eb.rationals(gps, 7, { { 8, 1 }, { 9, 1 }, { 10, 1 } });
    eb.rationals(gps, 17, { { 2705, 10 } });
    eb.ascii(gps, 29, "2016:03:04");
    if (!thumb.isEmpty()) {
        const int ifd1 = eb.addIfd();
        eb.next(0, ifd1);
        eb.thumbnail(ifd1, thumb);
    }
    return eb.build();
}

// Asks for JSON with plain numbers instead of descriptive text. The output is an array with one
// object per file; if exiftool fails, the result is an empty object and the callers' comparisons
// fail.
QJsonObject exiftool(const QString &path)
{
    QProcess proc;
    proc.start(QStringLiteral("exiftool"), { QStringLiteral("-j"), QStringLiteral("-n"), path });
    proc.waitForFinished(20000);
    return QJsonDocument::fromJson(proc.readAllStandardOutput()).array().at(0).toObject();
}

} // namespace

// Qt Test runs the private slots in declaration order, takes the rows for a test from the slot
// with the same name plus _data, and calls init() before each row.
class TstZvExifMapping : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void decode_data();
    void decode();
    void settingsGate_data();
    void settingsGate();
    void creatorTool();
    void gpsDates();
    void thetaPose();
    void invalidHeader();
    void encodeInPlace_data();
    void encodeInPlace();
    void altitudeHiddenAndBack();
    void thumbnailSizes_data();
    void thumbnailSizes();
    void thumbnailTooSmall();
    void exiftoolReadsOurBlocks_data();
    void exiftoolReadsOurBlocks();
    void weReadExiftoolBlocks();

private:
    // Holds the settings file and the generated JPEGs; it is removed together with the test
    // object.
    QTemporaryDir dir;
};

void TstZvExifMapping::initTestCase()
{
    QVERIFY(dir.isValid());
    // Name and version are fixed because encoding writes them as the Software text, expected later
    // as "Rundivo 9.8".
    QCoreApplication::setApplicationName(QStringLiteral("Rundivo"));
    QCoreApplication::setApplicationVersion(QStringLiteral("9.8"));
    // Points default QSettings objects at the temporary directory, so that the clear() in init()
    // cannot wipe the user's own settings.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
}

// Without this, a key switched off by one settingsGate() row would still be off in the next row
// and in later tests.
void TstZvExifMapping::init() { QSettings().clear(); }

void TstZvExifMapping::decode_data()
{
    QTest::addColumn<bool>("little");
    QTest::newRow("big-endian") << false;
    QTest::newRow("little-endian") << true;
}

void TstZvExifMapping::decode()
{
    QFETCH(bool, little);
    const QByteArray block = sampleBlock(little, tinyJpeg());
    ZvImageMetadata md;
    const QImage thumb = ZvExifMapping::decode(block, &md);
    QCOMPARE(md.rawExif, block);
    QVERIFY(md.ifd0 && md.exifIfd && md.gpsIfd);
    QCOMPARE(md.title, QStringLiteral("Lake view"));
    QCOMPARE(md.description, QStringLiteral("A lake"));
    QCOMPARE(md.rawDescription, QStringLiteral("A lake"));
    QCOMPARE(md.author, QStringLiteral("Jane"));
    QCOMPARE(md.copyright, QStringLiteral("(c) Jane"));
    QCOMPARE(md.dateTime, QStringLiteral("2014:05:06 10:11:12"));
    QCOMPARE(md.creatorTool, QStringLiteral("Maker Cam 1"));
    // DateTimeOriginal is all zeros, so the date taken comes from DateTimeDigitized.
    QCOMPARE(md.captureTime, QDateTime(QDate(2015, 1, 2), QTime(3, 4, 5)));
    QCOMPARE(md.latitude, 48.5);
    QCOMPARE(md.longitude, -11.25);
    QCOMPARE(md.altitude, -12.0);
    QCOMPARE(md.heading, 270.5);
    QCOMPARE(md.gpsTimestamp, QDateTime(QDate(2016, 3, 4), QTime(8, 9, 10), Qt::UTC));
    QCOMPARE(thumb.size(), QSize(16, 12));
    // The directories outlive their buffer for later questions.
    QCOMPARE(md.ifd0->getOrientation(), 6);
    QVERIFY(md.ifd0->device.isNull());
}

void TstZvExifMapping::settingsGate_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("title") << "readtitle";
    QTest::newRow("description") << "readdescription";
    QTest::newRow("artist") << "readartist";
    QTest::newRow("copyright") << "readcopyright";
    QTest::newRow("datetime") << "readdatetime";
    QTest::newRow("gps") << "readgps";
}

// Switches off one key per row. Each comparison holds two booleans that must agree, so a row
// proves both that its own field is skipped and that the others are still read.
void TstZvExifMapping::settingsGate()
{
    QFETCH(QString, key);
    QSettings().setValue(QStringLiteral("zvimage/exif/") + key, false);
    ZvImageMetadata md;
    // A skipped title keeps its earlier value instead of being emptied.
    md.setTitle(QStringLiteral("before"));
    ZvExifMapping::decode(sampleBlock(true), &md);
    QCOMPARE(md.title == QStringLiteral("before"), key == "readtitle");
    QCOMPARE(md.description.isEmpty(), key == "readdescription");
    // The raw description is filled in whatever the key, even when the visible description is
    // switched off.
    QCOMPARE(md.rawDescription, QStringLiteral("A lake"));
    QCOMPARE(md.author.isEmpty(), key == "readartist");
    QCOMPARE(md.copyright.isEmpty(), key == "readcopyright");
    QCOMPARE(md.dateTime.isEmpty(), key == "readdatetime");
    // With dates off, the GPS time stamp still gives the date taken.
    QCOMPARE(md.captureTime.timeSpec() == Qt::UTC, key == "readdatetime");
    QCOMPARE(md.latitude == 0 && !md.gpsTimestamp.isValid(), key == "readgps");
    QCOMPARE(md.creatorTool, QStringLiteral("Maker Cam 1"));
}

// The make alone is enough for a creator tool, but a model without a make leaves the existing
// value alone.
void TstZvExifMapping::creatorTool()
{
    ExifBuilder makeOnly(true);
    makeOnly.ascii(0, 271, "Maker");
    ZvImageMetadata md;
    ZvExifMapping::decode(makeOnly.build(), &md);
    QCOMPARE(md.creatorTool, QStringLiteral("Maker"));

    ExifBuilder modelOnly(true);
    modelOnly.ascii(0, 272, "Model");
    ZvImageMetadata other;
    other.setCreatorTool(QStringLiteral("unchanged"));
    ZvExifMapping::decode(modelOnly.build(), &other);
    QCOMPARE(other.creatorTool, QStringLiteral("unchanged"));
    QCOMPARE(other.altitude, -1000000.0); // no GPS directory
}

// With no Exif dates, the date taken is built from the GPS date and time and stays in UTC. A GPS
// directory without altitude tags still gives -1000000, the value for no altitude.
void TstZvExifMapping::gpsDates()
{
    ExifBuilder eb(false);
    const int gps = eb.addIfd();
    eb.pointer(0, 34853, gps);
    eb.rationals(gps, 7, { { 23, 1 }, { 59, 1 }, { 30, 1 } });
    eb.ascii(gps, 29, "2020:02:29");
    ZvImageMetadata md;
    ZvExifMapping::decode(eb.build(), &md);
    QCOMPARE(md.captureTime, QDateTime(QDate(2020, 2, 29), QTime(23, 59, 30), Qt::UTC));
    QCOMPARE(md.altitude, -1000000.0);
}

void TstZvExifMapping::thetaPose()
{
    ExifBuilder eb(true);
    const int exif = eb.addIfd();
    const int maker = eb.addIfd();
    const int theta = eb.addIfd();
    eb.pointer(0, 34665, exif);
    eb.makerNote(exif, maker);
    eb.pointer(maker, 16385, theta);
    // The first value is -400, passed as its unsigned bit pattern. Decoding does not accept it as
    // roll, so the 7 set beforehand survives, while the pitch of 10 beside it is taken.
    eb.rationals(theta, 3, { { quint32(-400), 1 }, { 10, 1 } }, 10);
    // 12345/100 gives the heading 123.45.
    eb.rationals(theta, 4, { { 12345, 100 } });
    ZvImageMetadata md;
    md.roll = 7;
    ZvExifMapping::decode(eb.build(), &md);
    QCOMPARE(md.roll, 7.0);
    QCOMPARE(md.pitch, 10.0);
    QCOMPARE(md.heading, 123.45);

    md.roll = -1.5;
    md.pitch = 2.25;
    md.heading = 200;
    // Roll and pitch are rounded to the stored denominator of 1: 2.25 becomes floor(2.25 * 1 +
    // 0.5) = 2. The heading of 200 fits its denominator exactly.
    const QByteArray out = ZvExifMapping::encode(&md, QSize(10, 10), nullptr);
    ZvImageMetadata back;
    ZvExifMapping::decode(out, &back);
    QCOMPARE(back.roll, -1.0); // floor(-1.5 * 1 + 0.5)
    QCOMPARE(back.pitch, 2.0);
    QCOMPARE(back.heading, 200.0);
}

// A block with an unknown header is still kept in rawExif, but the directories and texts already
// in the record are not touched. Encoding then returns those bytes unchanged, and a record without
// a block gives an empty result.
void TstZvExifMapping::invalidHeader()
{
    ZvImageMetadata md;
    QSharedPointer<ZvTiffIFD> keep(new ZvTiffIFD(nullptr));
    md.exifIfd = keep;
    md.setTitle(QStringLiteral("kept"));
    const QByteArray junk("JUNK\0\0\0\0", 8);
    QVERIFY(ZvExifMapping::decode(junk, &md).isNull());
    QCOMPARE(md.rawExif, junk);
    QVERIFY(!md.ifd0);
    QCOMPARE(md.exifIfd, keep);
    QCOMPARE(md.title, QStringLiteral("kept"));
    QCOMPARE(ZvExifMapping::encode(&md, QSize(1, 1), nullptr), junk);
    ZvImageMetadata none;
    QVERIFY(ZvExifMapping::encode(&none, QSize(1, 1), nullptr).isEmpty());
}

void TstZvExifMapping::encodeInPlace_data() { decode_data(); }

// Edits must fit the space the block already has, so the output size equals the input size and
// longer texts are cut.
void TstZvExifMapping::encodeInPlace()
{
    QFETCH(bool, little);
    const QByteArray block = sampleBlock(little);
    ZvImageMetadata md;
    ZvExifMapping::decode(block, &md);
    md.setTitle(QString()); // the 14-byte DocumentName becomes NUL bytes
    md.setAuthor(QStringLiteral("Someone Else"));
    // Both signs are the opposite of those in the sample, so the N and W reference letters have to
    // change along with the numbers.
    md.latitude = -10.5;
    md.longitude = 20.25;
    md.heading = 45;
    md.captureTime = QDateTime(QDate(2022, 8, 9), QTime(10, 11, 12));
    const QByteArray out = ZvExifMapping::encode(&md, QSize(4000, 3000), nullptr);
    QCOMPARE(out.size(), block.size());
    QCOMPARE(md.rawExif, block); // the record is left unchanged
    QVERIFY(out.contains(QByteArray(14, '\0')));

    ZvImageMetadata back;
    ZvExifMapping::decode(out, &back);
    QVERIFY(back.title.isEmpty());
    // "Jane" takes 5 bytes with its NUL, which leaves room for four characters.
    QCOMPARE(back.author, QStringLiteral("Some")); // cut to the stored length
    QCOMPARE(back.ifd0->getSoftware(), QStringLiteral("Rundivo 9.8"));
    QCOMPARE(back.latitude, -10.5);
    QCOMPARE(back.longitude, 20.25);
    QCOMPARE(back.heading, 45.0);
    QCOMPARE(back.altitude, -12.0);
    QCOMPARE(back.captureTime, md.captureTime);
    QCOMPARE(back.exifIfd->tag(40962)->dataUInt32(), 4000u);
    QCOMPARE(back.exifIfd->tag(40963)->dataUInt32(), 3000u);
}

// An altitude can be removed without resizing the block: tags 5 and 6 get ids 4096 higher, 4101
// and 4102, and are no longer read as altitude. Setting a real altitude later brings the old ids
// back.
void TstZvExifMapping::altitudeHiddenAndBack()
{
    ZvImageMetadata md;
    ZvExifMapping::decode(sampleBlock(true), &md);
    md.altitude = -1000000;
    const QByteArray hidden = ZvExifMapping::encode(&md, QSize(10, 10), nullptr);
    ZvImageMetadata read;
    ZvExifMapping::decode(hidden, &read);
    QCOMPARE(read.altitude, -1000000.0);
    QVERIFY(read.gpsIfd->tags.contains(4102) && read.gpsIfd->tags.contains(4101));
    // The stored altitude was below sea level, so a positive value also needs the reference to
    // change.
    read.altitude = 5;
    const QByteArray shown = ZvExifMapping::encode(&read, QSize(10, 10), nullptr);
    ZvImageMetadata again;
    ZvExifMapping::decode(shown, &again);
    QCOMPARE(again.altitude, 5.0);
    QVERIFY(again.gpsIfd->tags.contains(6) && again.gpsIfd->tags.contains(5));
}

void TstZvExifMapping::thumbnailSizes_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSize>("thumb");
    QTest::newRow("landscape") << QSize(4000, 3000) << QSize(160, 120);
    QTest::newRow("portrait") << QSize(3000, 4000) << QSize(120, 160);
    QTest::newRow("square") << QSize(500, 500) << QSize(160, 160);
}

// The new thumbnail fits a 160 x 160 box in the proportions of the image size given to encode().
void TstZvExifMapping::thumbnailSizes()
{
    QFETCH(QSize, image);
    QFETCH(QSize, thumb);
    // The filler is not zero, so the run of NUL bytes checked at the end shows that leftover space
    // was cleared.
    const QByteArray stored(20000, 'T');
    ZvImageMetadata md;
    // Only the raw block is set, without decoding first; encode() works from it alone.
    md.rawExif = sampleBlock(false, stored);
    int asked = 0;
    // The picture is requested through a callback, which must run exactly once. It returns a tenth
    // of the image size, so the square row supplies 50 x 50 and the thumbnail is scaled up to 160
    // x 160.
    const QByteArray out = ZvExifMapping::encode(&md, image, [&asked, image] {
        ++asked;
        QImage img(image / 10, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        return img;
    });
    QCOMPARE(asked, 1);
    QCOMPARE(out.size(), md.rawExif.size());
    ZvImageMetadata back;
    const QImage t = ZvExifMapping::decode(out, &back);
    QCOMPARE(t.size(), thumb);
    QVERIFY(out.contains(QByteArray(100, '\0'))); // the rest of the old space is cleared
}

// When no JPEG fits the old space, the old thumbnail is overwritten with zeros rather than left
// showing the previous picture.
void TstZvExifMapping::thumbnailTooSmall()
{
    ZvImageMetadata md;
    md.rawExif = sampleBlock(true, QByteArray(300, 'T'));
    // A busy pattern compresses badly, so 160 x 120 pixels of it cannot fit into 300 bytes; the
    // same call with a limit of 100000 succeeds.
    QImage noisy(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < noisy.height(); ++y)
        for (int x = 0; x < noisy.width(); ++x)
            noisy.setPixel(x, y, qRgb((x * 37 + y * 11) & 255, (x * y) & 255, (x ^ y) & 255));
    QVERIFY(ZvExifMapping::jpegThumb(noisy, QSize(160, 120), 300).isEmpty());
    const QByteArray out = ZvExifMapping::encode(&md, QSize(4000, 3000), [noisy] { return noisy; });
    QVERIFY(out.contains(QByteArray(300, '\0')));
    QVERIFY(!out.contains(QByteArray(300, 'T')));
    QVERIFY(ZvExifMapping::jpegThumb(noisy, QSize(160, 120), 100000).startsWith("\xff\xd8"));
}

void TstZvExifMapping::exiftoolReadsOurBlocks_data() { decode_data(); }

void TstZvExifMapping::exiftoolReadsOurBlocks()
{
    QFETCH(bool, little);
    // A missing exiftool fails the test instead of skipping it.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty(),
             "exiftool is missing: scripts/install-deps installs it");
    const QString built = dir.filePath(QStringLiteral("built-%1.jpg").arg(little));
    QFile f(built);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(jpegWithExif(sampleBlock(little)));
    // Closing flushes the data, so the separate exiftool process sees the complete file.
    f.close();
    QJsonObject o = exiftool(built);
    // The outer spaces are really in the block; trimming happens only in our decoding.
    QCOMPARE(o.value("DocumentName").toString(), QStringLiteral("  Lake view  "));
    QCOMPARE(o.value("Orientation").toInt(), 6);
    QCOMPARE(o.value("GPSLatitude").toDouble(), 48.5);
    QCOMPARE(o.value("GPSLongitude").toDouble(), -11.25);
    QCOMPARE(o.value("ExifByteOrder").toString().startsWith(little ? "II" : "MM") ||
                 o.value("ExifByteOrder").toString().contains(little ? "Little" : "Big"),
             true);

    // Our in-place edits are what exiftool sees.
    ZvImageMetadata md;
    ZvExifMapping::decode(sampleBlock(little), &md);
    md.setTitle(QStringLiteral("Peak"));
    md.latitude = -33.5;
    md.longitude = 151.25;
    // The stored altitude is -12 as 12/1. Reading back 58.25 needs a new denominator as well as
    // reference 0.
    md.altitude = 58.25;
    const QString edited = dir.filePath(QStringLiteral("edited-%1.jpg").arg(little));
    QFile g(edited);
    QVERIFY(g.open(QIODevice::WriteOnly));
    g.write(jpegWithExif(ZvExifMapping::encode(&md, QSize(16, 12), nullptr)));
    g.close();
    o = exiftool(edited);
    QCOMPARE(o.value("DocumentName").toString(), QStringLiteral("Peak"));
    QCOMPARE(o.value("GPSLatitude").toDouble(), -33.5);
    QCOMPARE(o.value("GPSLongitude").toDouble(), 151.25);
    QCOMPARE(o.value("GPSAltitude").toDouble(), 58.25);
    QCOMPARE(o.value("GPSAltitudeRef").toInt(), 0);
    QCOMPARE(o.value("Software").toString(), QStringLiteral("Rundivo 9.8"));
}

void TstZvExifMapping::weReadExiftoolBlocks()
{
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty(),
             "exiftool is missing: scripts/install-deps installs it");
    // Covers both byte orders in one run; a failure with the first ends the test before the second
    // is tried.
    for (const char *order : { "II", "MM" }) {
        const QString path = dir.filePath(QStringLiteral("tool-%1.jpg").arg(QLatin1String(order)));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // This JPEG carries no Exif data, so exiftool creates the block itself, in the requested
        // byte order.
        f.write(tinyJpeg());
        f.close();
        QProcess proc;
        proc.start(QStringLiteral("exiftool"),
                   { QStringLiteral("-overwrite_original"), QStringLiteral("-ExifByteOrder=") + QLatin1String(order),
                     QStringLiteral("-DocumentName=Tool title"), QStringLiteral("-Artist=Tool artist"),
                     QStringLiteral("-Orientation#=8"), QStringLiteral("-DateTimeOriginal=2011:02:03 04:05:06"),
                     QStringLiteral("-GPSLatitude=12.75"), QStringLiteral("-GPSLatitudeRef=S"),
                     QStringLiteral("-GPSLongitude=100.5"), QStringLiteral("-GPSLongitudeRef=E"),
                     QStringLiteral("-GPSAltitude=250"), QStringLiteral("-GPSAltitudeRef=0"), path });
        QVERIFY(proc.waitForFinished(20000));
        QCOMPARE(proc.exitCode(), 0);
        // Opened again only after exiftool has finished, because it replaces the file at this
        // path.
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray block = exifFromJpeg(f.readAll());
        // A TIFF header begins with its byte order mark, so this confirms that the option took
        // effect and that a block was found.
        QVERIFY(block.startsWith(order));
        ZvImageMetadata md;
        ZvExifMapping::decode(block, &md);
        QCOMPARE(md.title, QStringLiteral("Tool title"));
        QCOMPARE(md.author, QStringLiteral("Tool artist"));
        QCOMPARE(md.ifd0->getOrientation(), 8);
        // DateTimeOriginal is valid here and supplies the date taken, as local time because it
        // carries no zone.
        QCOMPARE(md.captureTime, QDateTime(QDate(2011, 2, 3), QTime(4, 5, 6)));
        QCOMPARE(md.latitude, -12.75);
        QCOMPARE(md.longitude, 100.5);
        QCOMPARE(md.altitude, 250.0);
    }
}

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT macro has to be
// included after the class.
QTEST_MAIN(TstZvExifMapping)
#include "tst_zvexifmapping.moc"
