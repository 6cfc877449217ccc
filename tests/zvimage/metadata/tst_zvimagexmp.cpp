/*
 * Tests the XMP codec in both directions: the static converters for GPS text and fractions,
 * decode() from a packet into a record, and encode() from a record into a packet, either fresh or
 * merged into an existing one. packet() and langAlt() assemble the input. The reading switches
 * live in QSettings, so initTestCase() moves the settings into a temporary directory and init()
 * empties them before each test. externalReaders() also needs the exiftool program, which reads
 * the output independently.
 */
#include "metadata/xmp/zvimagexmp.h"
#include "metadata/zvimagemetadata.h"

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

// description is placed inside the start tag and must consist of attributes, while inner becomes
// the child elements. The prefixes used by the tests are declared here, since a namespace-aware
// parser refuses an undeclared one.
QByteArray packet(const QByteArray &description, const QByteArray &inner = QByteArray())
{
    return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
           "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
           " xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:exif=\"http://ns.adobe.com/exif/1.0/\""
           " xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\""
           " xmlns:GPano=\"http://ns.google.com/photos/1.0/panorama/\" " +
           description + ">" + inner + "</rdf:Description></rdf:RDF></x:xmpmeta>";
}

// items must be complete rdf:li elements, with their xml:lang attributes. The first literal is
// wrapped in QByteArray because two plain char pointers cannot be joined with +.
QByteArray langAlt(const char *name, const QByteArray &items)
{
    return QByteArray("<dc:") + name + "><rdf:Alt>" + items + "</rdf:Alt></dc:" + name + ">";
}

} // namespace

class TstZvImageXmp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void decodeGps_data();
    void decodeGps();
    void decodeFract_data();
    void decodeFract();
    void formatGps();
    void readTexts();
    void readGates_data();
    void readGates();
    void readGpsAndDate();
    void readPanorama();
    void notXml_data();
    void notXml();
    void writeGps_data();
    void writeGps();
    void writeKeepsAndRemoves();
    void roundTrip();
    void externalReaders();
    void documentOperations();

private:
    // Holds the settings file and the packet handed to exiftool, and is deleted together with the
    // test object.
    QTemporaryDir dir;
};

void TstZvImageXmp::initTestCase()
{
    QVERIFY(dir.isValid());
    // writeKeepsAndRemoves() expects this name and version as the creator tool, "tst_zvimagexmp
    // 1.2".
    QCoreApplication::setApplicationName(QStringLiteral("tst_zvimagexmp"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2"));
    // QSettings() without arguments follows the default format, so both calls are needed before
    // the first use. Without them init() would clear settings in the account's normal location.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
}

// Qt Test calls this before every data row too, so a switch turned off by one row of readGates()
// is gone in the next.
void TstZvImageXmp::init() { QSettings().clear(); }

void TstZvImageXmp::decodeGps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    // 30.5 minutes are 30.5/60 = 0.508333 degrees.
    QTest::newRow("DDD,MM.mm") << "48,30.5N" << true << 48.5083333333;
    QTest::newRow("DDD,MM,SS south") << "48,30,30S" << true << -48.5083333333;
    QTest::newRow("west") << "11,15.0W" << true << -11.25;
    QTest::newRow("bare number") << "48.5" << false << 0.0;
    // Three fractions are degrees, minutes and seconds: 48 + 30/60 + 30/3600. There is no letter
    // in this form, so the result is positive and the sign has to come from a separate reference
    // property.
    QTest::newRow("fractions") << "48/1 30/1 3000/100" << true << 48.5083333333;
    // The degrees are divided as whole numbers: 97/2 gives 48, not 48.5.
    QTest::newRow("degrees truncated") << "97/2 0/1" << true << 48.0;
    QTest::newRow("degrees not a fraction") << "48 30/1" << false << 0.0;
    QTest::newRow("too short") << "N" << false << 0.0;
    QTest::newRow("too large for 32 bits") << "99999999999,1" << false << 0.0;
    QTest::newRow("garbage") << "a,b" << false << 0.0;
}

void TstZvImageXmp::decodeGps()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    // Starts as the opposite of the expected flag, so a decoder that never sets it fails the row.
    bool good = !ok;
    const double v = ZvImageXmp::decodeGps(text, &good);
    QCOMPARE(good, ok);
    if (ok)
        QVERIFY2(qAbs(v - value) < 1e-9, qPrintable(QString::number(v, 'g', 12)));
}

void TstZvImageXmp::decodeFract_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("fraction") << "12345/100" << true << 123.45;
    // One character is too short, even if it is a digit. readGpsAndDate() depends on this where an
    // altitude of "5" stays unset.
    QTest::newRow("one character") << "5" << false << 0.0;
    QTest::newRow("plain") << "12.5" << true << 12.5;
    QTest::newRow("zero denominator") << "5/0" << false << 0.0;
    QTest::newRow("three parts") << "1/2/3" << false << 0.0;
    QTest::newRow("not numbers") << "a/b" << false << 0.0;
}

void TstZvImageXmp::decodeFract()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    bool good = !ok;
    const double v = ZvImageXmp::decodeFract(text, &good);
    QCOMPARE(good, ok);
    if (ok)
        QCOMPARE(v, value);
}

void TstZvImageXmp::formatGps()
{
    // The fraction of a degree becomes minutes with six decimals: 0.5 * 60 = 30. The second
    // argument selects N/S when true and E/W when false.
    QCOMPARE(ZvImageXmp::formatGps(48.5, true), QStringLiteral("48,30.000000N"));
    QCOMPARE(ZvImageXmp::formatGps(-33.9, true), QStringLiteral("33,54.000000S"));
    // The whole degrees are 0 here and cannot carry a sign, so the letter W alone tells that the
    // value is negative.
    QCOMPARE(ZvImageXmp::formatGps(-0.25, false), QStringLiteral("0,15.000000W"));
    QCOMPARE(ZvImageXmp::formatGps(151.2, false).right(1), QStringLiteral("E"));
}

void TstZvImageXmp::readTexts()
{
    ZvImageMetadata md;
    // "b" is in the record and in the packet; decode() must append only the new tag, giving a, b,
    // c.
    md.tags = QStringList{ "a", "b" };
    // Several properties offer a choice. The expected picks are dc:source over photoshop:Source,
    // the x-default title, which is also the first, and the first of two creators.
    const QByteArray p = packet(
        "xmp:CreatorTool=\" Camera 1 \" dc:source=\"dc source\" photoshop:Source=\"ps source\"",
        langAlt("title", "<rdf:li xml:lang=\"x-default\">  Alps  </rdf:li><rdf:li xml:lang=\"de\">Alpen</rdf:li>") +
            langAlt("description", "<rdf:li xml:lang=\"x-default\">Desc</rdf:li>") +
            langAlt("rights", "<rdf:li xml:lang=\"x-default\">(c) me</rdf:li>") +
            "<dc:creator><rdf:Seq><rdf:li>Jane</rdf:li><rdf:li>John</rdf:li></rdf:Seq></dc:creator>"
            "<dc:subject><rdf:Bag><rdf:li>b</rdf:li><rdf:li>c</rdf:li></rdf:Bag></dc:subject>");
    QVERIFY(md.xmp->decode(p, &md));
    QCOMPARE(md.title, QStringLiteral("Alps"));
    QCOMPARE(md.description, QStringLiteral("Desc"));
    QCOMPARE(md.rawDescription, QStringLiteral("Desc"));
    QCOMPARE(md.copyright, QStringLiteral("(c) me"));
    QCOMPARE(md.author, QStringLiteral("Jane"));
    QCOMPARE(md.source, QStringLiteral("dc source"));
    QCOMPARE(md.creatorTool, QStringLiteral("Camera 1"));
    QCOMPARE(md.tags, (QStringList{ "a", "b", "c" }));

    // Without dc:source, the photoshop property is the fallback.
    ZvImageMetadata ps;
    QVERIFY(ps.xmp->decode(packet("photoshop:Source=\"ps source\""), &ps));
    QCOMPARE(ps.source, QStringLiteral("ps source"));
}

void TstZvImageXmp::readGates_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("title") << "readtitle";
    QTest::newRow("description") << "readdescription";
    QTest::newRow("copyright") << "readcopyright";
    QTest::newRow("author") << "readauthor";
    QTest::newRow("source") << "readsource";
    QTest::newRow("tags") << "readtags";
    QTest::newRow("gps") << "readgps";
}

void TstZvImageXmp::readGates()
{
    QFETCH(QString, key);
    // The switch is stored before the record is built and decoded. Each row turns off one switch
    // and then checks all fields, which shows that the others are still read.
    QSettings().setValue(QStringLiteral("zvimage/xmp/") + key, false);
    ZvImageMetadata md;
    const QByteArray p = packet("dc:source=\"src\" exif:GPSLatitude=\"48,30.5N\"",
                                langAlt("title", "<rdf:li xml:lang=\"x-default\">T</rdf:li>") +
                                    langAlt("description", "<rdf:li xml:lang=\"x-default\">D</rdf:li>") +
                                    langAlt("rights", "<rdf:li xml:lang=\"x-default\">C</rdf:li>") +
                                    "<dc:creator><rdf:Seq><rdf:li>A</rdf:li></rdf:Seq></dc:creator>"
                                    "<dc:subject><rdf:Bag><rdf:li>tag</rdf:li></rdf:Bag></dc:subject>");
    QVERIFY(md.xmp->decode(p, &md));
    QCOMPARE(md.title.isEmpty(), key == "readtitle");
    QCOMPARE(md.description.isEmpty(), key == "readdescription");
    // The raw description is filled even when readdescription is off.
    QCOMPARE(md.rawDescription, QStringLiteral("D"));
    QCOMPARE(md.copyright.isEmpty(), key == "readcopyright");
    QCOMPARE(md.author.isEmpty(), key == "readauthor");
    QCOMPARE(md.source.isEmpty(), key == "readsource");
    QCOMPARE(md.tags.isEmpty(), key == "readtags");
    // The packet's latitude is about 48.5, so 0 can only mean that it was not read.
    QCOMPARE(md.latitude == 0, key == "readgps");
}

void TstZvImageXmp::readGpsAndDate()
{
    ZvImageMetadata md;
    // The latitude has no letter, so the Ref property must negate it. The altitude is 12345/100 =
    // 123.45, and reference 1 makes it negative; the direction is 905/10 = 90.5.
    QVERIFY(md.xmp->decode(packet("exif:GPSLatitude=\"48/1 30/1 3000/100\" exif:GPSLatitudeRef=\"South\""
                                  " exif:GPSLongitude=\"11,15.0E\" exif:GPSAltitude=\"12345/100\""
                                  " exif:GPSAltitudeRef=\"1\" exif:GPSImgDirection=\"905/10\""
                                  " xmp:CreateDate=\"2019-07-01T12:30:00\""),
                           &md));
    QVERIFY(qAbs(md.latitude + 48.508333333) < 1e-8);
    QCOMPARE(md.longitude, 11.25);
    QCOMPARE(md.altitude, -123.45);
    QCOMPARE(md.heading, 90.5);
    QCOMPARE(md.captureTime, QDateTime(QDate(2019, 7, 1), QTime(12, 30)));

    ZvImageMetadata bad;
    // A valid time is set first, to show that an unreadable CreateDate clears it rather than
    // leaving it.
    bad.captureTime = QDateTime::currentDateTime();
    QVERIFY(
        bad.xmp->decode(packet("exif:GPSLatitude=\"48.5\" exif:GPSAltitude=\"5\" xmp:CreateDate=\"yesterday\""), &bad));
    QCOMPARE(bad.latitude, 0.0);
    QCOMPARE(bad.altitude, -1000000.0);
    QVERIFY(!bad.captureTime.isValid());
}

void TstZvImageXmp::readPanorama()
{
    // Good and bad values are mixed, and the heading is given twice: 45.5 by GPano and 100/10 = 10
    // by exif. Which one wins depends on the projection type put in front.
    const QByteArray pano =
        " GPano:PoseHeadingDegrees=\"45.5\" GPano:PosePitchDegrees=\"400\" GPano:PoseRollDegrees=\"-2\""
        " GPano:InitialViewHeadingDegrees=\"10\" GPano:InitialHorizontalFOVDegrees=\"75\""
        " GPano:FullPanoWidthPixels=\"8000\" GPano:FullPanoHeightPixels=\"3000\""
        " GPano:CroppedAreaImageWidthPixels=\"8000.9\" GPano:CroppedAreaImageHeightPixels=\"2000\""
        " GPano:CroppedAreaLeftPixels=\"0\" GPano:CroppedAreaTopPixels=\"x\""
        " exif:GPSImgDirection=\"100/10\"";
    ZvImageMetadata cyl;
    QVERIFY(cyl.xmp->decode(packet("GPano:ProjectionType=\"cylindrical\"" + pano), &cyl));
    // With another projection the GPano values are ignored, so the heading comes from exif and the
    // sizes stay unset.
    QCOMPARE(cyl.heading, 10.0);
    QCOMPARE(cyl.fullPanoSize, QSize(-1, -1));

    ZvImageMetadata md;
    // Has to be registered before decode(). The test also fails if the message does not appear.
    QTest::ignoreMessage(QtDebugMsg, "No real equi!");
    QVERIFY(md.xmp->decode(packet("GPano:ProjectionType=\"equirectangular\"" + pano), &md));
    QCOMPARE(md.heading, 45.5);
    // A pitch of 400 degrees is out of range and leaves 0.
    QCOMPARE(md.pitch, 0.0);
    QCOMPARE(md.roll, -2.0);
    QCOMPARE(md.initialViewHeading, 10.0);
    QCOMPARE(md.initialHorizontalFov, 75.0);
    QCOMPARE(md.fullPanoSize, QSize(8000, 3000));
    // The width of 8000.9 is cut to 8000, not rounded up.
    QCOMPARE(md.croppedAreaSize, QSize(8000, 2000));
    // The top value "x" is not a number and counts as 0.
    QCOMPARE(md.croppedAreaTopLeft, QPoint(0, 0));
    // The projection type alone does not set the flag. For a full size of 8000 by 3000 with a crop
    // of 8000 by 2000, decode() keeps both sizes but leaves the flag off.
    QVERIFY(!md.equirectangular);
}

void TstZvImageXmp::notXml_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("plain text") << QByteArray("this is not xml at all <<<");
    // The explicit length is needed because the data begins with a NUL byte, which would otherwise
    // end it at once.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe<x:xmpmeta", 13);
    // The cut at 120 bytes falls inside the rdf:Description start tag, so no element is closed.
    QTest::newRow("unclosed") << QByteArray(packet("").left(120));
    // This row is well-formed XML, so it has to be refused for its RDF structure.
    QTest::newRow("bad rdf") << QByteArray(
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description><rdf:li>x</rdf:li></"
        "rdf:Description></rdf:RDF></x:xmpmeta>");
}

void TstZvImageXmp::notXml()
{
    QFETCH(QByteArray, data);
    ZvImageMetadata md;
    // The title must survive, since a decode() that fails may not change the record.
    md.setTitle(QStringLiteral("kept"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("XMP: cannot read the packet.*"));
    QVERIFY(!md.xmp->decode(data, &md));
    QCOMPARE(md.title, QStringLiteral("kept"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("XMP: cannot write the packet.*"));
    // An unreadable base packet gives an empty result, not a fresh packet, so the caller can tell
    // that nothing was merged.
    QVERIFY(md.xmp->encode(data, &md).isEmpty());
}

void TstZvImageXmp::writeGps_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("altitude");
    QTest::addColumn<double>("heading");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("absent");
    // Latitude 0 counts as no position, and altitude and heading are then left out as well.
    QTest::newRow("no position") << 0.0 << 5.0 << 10.0 << QStringList()
                                 << QStringList{ "GPSLatitude", "GPSAltitude", "GPSImgDirection" };
    // Altitude is written as a positive number of hundredths with its sign in the Ref: -5 becomes
    // 500/100 and 1. The heading is written in tenths after adding a turn: -10 + 360 = 350, so
    // 3500/10.
    QTest::newRow("south, below sea")
        << -33.9 << -5.0 << -10.0
        << QStringList{ "exif:GPSLatitude=\"33,54.000000S\"", "exif:GPSAltitudeRef=\"1\"",
                        "exif:GPSAltitude=\"500/100\"",       "exif:GPSImgDirection=\"3500/10\"",
                        "exif:GPSImgDirectionRef=\"T\"",      "exif:GPSVersionID=\"2.3.0.0\"",
                        "exif:GPSMapDatum=\"WGS84\"",         "exif:ExifVersion=\"0230\"" }
        << QStringList();
    // At -1000 the altitude counts as missing, and the one in the base packet must go too. The
    // search text also matches GPSAltitudeRef, so neither may remain.
    QTest::newRow("no altitude, heading 370")
        << 48.5 << -1000.0 << 370.0 << QStringList{ "exif:GPSImgDirection=\"100/10\"" } << QStringList{ "GPSAltitude" };
    // 720 is brought down to 360 and not to 0.
    QTest::newRow("heading 720") << 1.0 << 0.0 << 720.0
                                 << QStringList{ "exif:GPSImgDirection=\"3600/10\"", "exif:GPSAltitudeRef=\"0\"" }
                                 << QStringList();
    // Subtracting 360 from 1e300 changes nothing in a double, so a plain subtraction loop would
    // not end. The row only asks that some value is written.
    QTest::newRow("absurd heading") << 1.0 << 0.0 << 1e300 << QStringList{ "exif:GPSImgDirection=" } << QStringList();
}

void TstZvImageXmp::writeGps()
{
    QFETCH(double, latitude);
    QFETCH(double, altitude);
    QFETCH(double, heading);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);
    ZvImageMetadata md;
    md.latitude = latitude;
    md.altitude = altitude;
    md.heading = heading;
    const QByteArray base = packet("exif:GPSAltitude=\"1/1\" exif:GPSAltitudeRef=\"0\"");
    // The row without a position starts from an empty packet; the others merge into base, whose
    // altitude of 1/1 must be replaced or removed.
    const QString out = QString::fromUtf8(md.xmp->encode(latitude == 0 ? QByteArray() : base, &md));
    QVERIFY(!out.isEmpty());
    for (const QString &e : expected)
        QVERIFY2(out.contains(e), qPrintable(e + "\n" + out));
    for (const QString &a : absent)
        QVERIFY2(!out.contains(a), qPrintable(a + "\n" + out));
}

void TstZvImageXmp::writeKeepsAndRemoves()
{
    ZvImageMetadata md;
    md.tags = QStringList{ "one", "two" };
    // The rating has no counterpart in the record and must be kept. The title, the tags and the
    // GPano values belong to the record, so the old ones must give way even where the record has
    // nothing to put in their place.
    const QByteArray base =
        packet("xmp:Rating=\"3\" GPano:ProjectionType=\"equirectangular\" GPano:FullPanoWidthPixels=\"100\"",
               langAlt("title", "<rdf:li xml:lang=\"x-default\">Old</rdf:li>") +
                   "<dc:subject><rdf:Bag><rdf:li>stale</rdf:li></rdf:Bag></dc:subject>");
    const QByteArray merged = md.xmp->encode(base, &md);
    QVERIFY(merged.contains("xmp:Rating=\"3\""));
    QVERIFY(!merged.contains("GPano"));
    QVERIFY(!merged.contains("stale"));
    QVERIFY(!merged.contains(">Old<"));
    QVERIFY(merged.contains("<rdf:li>one</rdf:li>"));
    QVERIFY(merged.contains("end=\"r\"")); // read-only packet
    QVERIFY(merged.contains("W5M0MpCehiHzreSzNTczkc9d"));

    // The same codec is used again with no base, so the rating merged before must not leak into
    // the new packet.
    const QByteArray fresh = md.xmp->encode(QByteArray(), &md);
    QVERIFY(!fresh.contains("Rating"));
    QVERIFY(!fresh.contains("dc:title"));
    QVERIFY(fresh.contains("xmp:CreatorTool=\"tst_zvimagexmp 1.2\""));
    QVERIFY(fresh.contains("xmp:MetadataDate="));

    md.setEquirectangular(true, QSize(4000, 2000));
    // With a field of view of 1 the initial view heading is not written; roundTrip() uses 90 and
    // gets its heading back.
    md.initialHorizontalFov = 1;
    const QByteArray pano = md.xmp->encode(QByteArray(), &md);
    QVERIFY(pano.contains("GPano:ProjectionType=\"equirectangular\""));
    QVERIFY(pano.contains("GPano:FullPanoWidthPixels=\"4000\""));
    QVERIFY(pano.contains("GPano:PosePitchDegrees=\"0.0\""));
    QVERIFY(!pano.contains("InitialView"));
}

void TstZvImageXmp::roundTrip()
{
    ZvImageMetadata md;
    md.setTitle(QStringLiteral("Gipfel über Zürich"));
    md.setDescription(QStringLiteral("A description"));
    md.setCopyright(QStringLiteral("(c) 2024"));
    md.setAuthor(QStringLiteral("Jane"));
    md.setSource(QStringLiteral("scan"));
    md.tags = QStringList{ "alps", "snow" };
    md.captureTime = QDateTime(QDate(2023, 2, 3), QTime(4, 5, 6), Qt::UTC);
    md.latitude = 47.25;
    md.longitude = -8.5;
    // The values fit the precision of the packet: altitude is kept in hundredths and heading in
    // tenths, so a heading of 12.34 would not come back unchanged.
    md.altitude = 432.1;
    md.heading = 12.3;
    md.setEquirectangular(true, QSize(6000, 3000));
    md.pitch = 1.5;
    md.roll = -2.5;
    md.initialHorizontalFov = 90;
    md.initialViewHeading = 30;
    const QByteArray out = md.xmp->encode(QByteArray(), &md);

    // A new record is needed because decode() adds tags to those already there.
    ZvImageMetadata back;
    QVERIFY(back.xmp->decode(out, &back));
    QCOMPARE(back.title, md.title);
    QCOMPARE(back.description, md.description);
    QCOMPARE(back.copyright, md.copyright);
    QCOMPARE(back.author, md.author);
    QCOMPARE(back.source, md.source);
    QCOMPARE(back.tags, md.tags);
    QCOMPARE(back.captureTime, md.captureTime);
    QCOMPARE(back.latitude, 47.25);
    QCOMPARE(back.longitude, -8.5);
    QCOMPARE(back.altitude, 432.1);
    QCOMPARE(back.heading, 12.3);
    QCOMPARE(back.pitch, 1.5);
    QCOMPARE(back.roll, -2.5);
    QCOMPARE(back.initialHorizontalFov, 90.0);
    QCOMPARE(back.initialViewHeading, 30.0);
    QCOMPARE(back.fullPanoSize, QSize(6000, 3000));
    QCOMPARE(back.croppedAreaSize, QSize(6000, 3000));
}

void TstZvImageXmp::externalReaders()
{
    ZvImageMetadata md;
    md.setTitle(QStringLiteral("Gipfel über Zürich"));
    md.setAuthor(QStringLiteral("Jane"));
    md.tags = QStringList{ "alps", "snow" };
    md.latitude = -33.9;
    md.longitude = 151.2;
    md.altitude = 58;
    md.setEquirectangular(true, QSize(8000, 4000));
    const QByteArray out = md.xmp->encode(QByteArray(), &md);

    // The toolkit (exempi) parses it again through a second codec object.
    ZvImageMetadata back;
    QVERIFY(ZvImageXmp().decode(out, &back));
    QCOMPARE(back.latitude, -33.9);

    const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    // A missing exiftool fails the test instead of skipping it.
    QVERIFY2(!exiftool.isEmpty(), "exiftool is missing: scripts/install-deps installs it");
    const QString path = dir.filePath(QStringLiteral("packet.xmp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(out);
    // QFile buffers its writes; closing the file makes the whole packet visible to the other
    // process.
    file.close();
    QProcess proc;
    // -j asks for JSON and -n for plain numbers, without which the coordinates would arrive as
    // formatted text.
    proc.start(exiftool, { QStringLiteral("-j"), QStringLiteral("-n"), path });
    QVERIFY(proc.waitForFinished(20000));
    // The JSON is an array with one object per file. If it cannot be parsed, the object is empty
    // and the comparisons below fail.
    const QJsonObject o = QJsonDocument::fromJson(proc.readAllStandardOutput()).array().at(0).toObject();
    QCOMPARE(o.value("Title").toString(), md.title);
    QCOMPARE(o.value("Creator").toString(), QStringLiteral("Jane"));
    QCOMPARE(o.value("Subject").toArray().size(), 2);
    QVERIFY(qAbs(o.value("GPSLatitude").toDouble() + 33.9) < 1e-6);
    QVERIFY(qAbs(o.value("GPSLongitude").toDouble() - 151.2) < 1e-6);
    QCOMPARE(o.value("GPSAltitude").toDouble(), 58.0);
    QCOMPARE(o.value("ProjectionType").toString(), QStringLiteral("equirectangular"));
    QCOMPARE(o.value("FullPanoWidthPixels").toInt(), 8000);
}

void TstZvImageXmp::documentOperations()
{
    ZvImageXmp codec;
    // The document is filled directly, without decode(), so the DOM helpers are tested alone. One
    // property is an attribute and the other a child element, and getPropertyValue() must find
    // both.
    QVERIFY(codec.document.setContent(packet("dc:format=\"image/jpeg\"", "<xmp:Label>red</xmp:Label>")));
    // The x:xmpmeta wrapper goes and rdf:RDF moves up to be the root element.
    codec.removeXmpMeta();
    QCOMPARE(codec.document.documentElement().tagName(), QStringLiteral("rdf:RDF"));
    QCOMPARE(codec.getPropertyValue(QStringLiteral("xmp:Label")), QStringLiteral("red"));
    QCOMPARE(codec.getPropertyValue(QStringLiteral("dc:format")), QStringLiteral("image/jpeg"));
    QVERIFY(codec.getPropertyValue(QStringLiteral("dc:none")).isEmpty());
    codec.addPacketPI();
    const QString text = codec.document.toString(-1);
    QVERIFY(text.startsWith(QStringLiteral("<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>")));
    // The serialised text may end in white space, so the closing instruction is also looked for
    // after trimming.
    QVERIFY(text.endsWith(QStringLiteral("<?xpacket end=\"r\"?>")) ||
            text.trimmed().endsWith(QStringLiteral("<?xpacket end=\"r\"?>")));
    codec.removePacketPI();
    QVERIFY(!codec.document.toString(-1).contains(QStringLiteral("xpacket")));
}

QTEST_GUILESS_MAIN(TstZvImageXmp)
#include "tst_zvimagexmp.moc"
