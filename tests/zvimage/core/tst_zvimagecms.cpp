// Colour profiles through Little CMS: descriptions, conversions, display pictures,
// the embedded Adobe RGB (1998) profile and the screen profile stand-in.
#include <QtTest>

#include "support/testsettings.h"

#include <QBuffer>
#include <QSettings>
#include <QTemporaryDir>
#include <QtEndian>

#include <lcms2.h>

#include "core/zvimage.h"
#include "metadata/exif/zvtiffifd.h"
#include "metadata/zvimagemetadata.h"
#include "tiled/zvtiledimage.h"

namespace {

// Takes over the profile and closes it, so the caller must not use the handle afterwards. The
// first save call only asks for the size; the second fills the buffer.
QByteArray saveProfile(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(int(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// These bytes carry the time at which Little CMS made the profile, unlike those of
// ZvImage::srgbProfile.
QByteArray srgbProfile() { return saveProfile(cmsCreate_sRGBProfile()); }

// A readable profile with a single grey channel. It opens without error but does not fit RGB
// pixels, so it serves to make the creation of a transform fail.
QByteArray grayProfile()
{
    cmsToneCurve *curve = cmsBuildGamma(nullptr, 2.2);
    QByteArray bytes = saveProfile(cmsCreateGrayProfile(cmsD50_xyY(), curve));
    // The curve belongs to this function and is freed only after the profile has been written out.
    cmsFreeToneCurve(curve);
    return bytes;
}

// Gives an empty array when the resource cannot be opened, so embeddedAdobeProfile checks for that
// first; elsewhere an empty target would mean sRGB.
QByteArray adobeProfile()
{
    QFile file(":/resources/AdobeRGB1998.icc");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Little-endian EXIF block: IFD0 with white point, primaries and YCbCr
// coefficients, and an EXIF IFD with the colour space.
QByteArray exifBlock(quint16 colourSpace, const QList<QPair<quint32, quint32>> &whitePoint)
{
    const QList<QPair<quint32, quint32>> primaries = { { 64, 100 }, { 33, 100 }, { 21, 100 },
                                                       { 71, 100 }, { 15, 100 }, { 6, 100 } };
    const QList<QPair<quint32, quint32>> ycbcr = { { 299, 1000 }, { 587, 1000 }, { 114, 1000 } };
    // The 8-byte TIFF header: the byte order mark, the number 42 and the offset 8 of the first
    // directory.
    QByteArray out("II*\0\x08\0\0\0", 8);
    auto u16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    auto u32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    // An entry count of 2 bytes, four entries of 12 and the 4-byte link to the next directory make
    // 54, so the values that do not fit into an entry start at offset 62.
    const quint32 ifd0Size = 2 + 4 * 12 + 4;
    quint32 dataPos = 8 + ifd0Size;
    QByteArray data;
    // Collects the values in a separate array and returns the offset they will have in the
    // finished block. Each value is a numerator and a denominator of 4 bytes. This only works
    // while data is appended directly after the directory.
    auto rationals = [&](const QList<QPair<quint32, quint32>> &values) {
        const quint32 at = dataPos + quint32(data.size());
        for (const auto &v : values) {
            char b[8];
            qToLittleEndian(v.first, b);
            qToLittleEndian(v.second, b + 4);
            data.append(b, 8);
        }
        return at;
    };
    u16(4);
    // TIFF wants the entries in ascending tag order, which the later 34665 keeps up.
    for (const auto &[tag, values] : { qMakePair(318, whitePoint), qMakePair(319, primaries), qMakePair(529, ycbcr) }) {
        u16(quint16(tag));
        u16(5); // RATIONAL
        u32(quint32(values.size()));
        u32(rationals(values));
    }
    // All the rationals must be collected by now, since the EXIF directory follows them. With two
    // white values they take 11 * 8 = 88 bytes, which puts it at 62 + 88 = 150.
    const quint32 exifPos = dataPos + quint32(data.size());
    u16(34665);
    u16(4); // LONG
    u32(1);
    u32(exifPos);
    u32(0);
    out.append(data);
    u16(1);
    u16(40961);
    u16(3); // SHORT
    u32(1);
    // A SHORT fills only the first two bytes of the 4-byte value field; the next call pads the
    // rest.
    u16(colourSpace);
    u16(0);
    u32(0);
    return out;
}

} // namespace

// A test that expects a message announces it just before the call. QTest fails the test if an
// announced message does not come, so these lines check the warnings as well as silence them.
class TestZvImageCms : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void embeddedAdobeProfile();
    void descriptions();
    void convertWithoutProfiles();
    void convertSrgbToSrgb_data();
    void convertSrgbToSrgb();
    void convertToAdobeChangesPixels();
    void builtInSrgbHasNoMakingTime();
    void tiledConvertsEveryLevelAndThumb();
    void failedTransformKeepsImage();
    void unreadableProfilesKeepImage();
    void toQImageCmsWithoutProfile();
    void toQImageCmsKeepsAlpha_data();
    void toQImageCmsKeepsAlpha();
    void toQImageCmsFallsBack();
    void adobeFromExif_data();
    void adobeFromExif();
    void screenProfileStandIn();
};

void TestZvImageCms::initTestCase()
{
    QCoreApplication::setApplicationName("tst_zvimagecms");
    // A screen profile left in the settings or the environment would change what
    // getScreenIccProfile returns, so both are removed before the first test.
    QSettings().clear();
    qunsetenv("ZV_SCREEN_ICC_PROFILE");
}

void TestZvImageCms::embeddedAdobeProfile()
{
    const QByteArray bytes = adobeProfile();
    QVERIFY(!bytes.isEmpty());
    cmsHPROFILE p = cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size()));
    QVERIFY(p);
    QCOMPARE(cmsGetColorSpace(p), cmsSigRgbData);
    QCOMPARE(cmsGetPCS(p), cmsSigXYZData);
    QVERIFY(cmsGetProfileVersion(p) < 3.0);
    // Primaries and white: the colorants are stored adapted to D50, so adapt back to D65.
    cmsHPROFILE xyz = cmsCreateXYZProfile();
    cmsHTRANSFORM t = cmsCreateTransform(p, TYPE_RGB_DBL, xyz, TYPE_XYZ_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    QVERIFY(t);
    cmsCIEXYZ d65;
    const cmsCIExyY d65xyY = { 0.3127, 0.3290, 1.0 };
    cmsxyY2XYZ(&d65, &d65xyY);
    const double inputs[4][3] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, { 1, 1, 1 } };
    const double expected[4][2] = { { 0.64, 0.33 }, { 0.21, 0.71 }, { 0.15, 0.06 }, { 0.3127, 0.3290 } };
    // Each colour is turned into XYZ, adapted from D50 to D65 and reduced to its x and y, which do
    // not depend on brightness. The fourth input is white and must land on the D65 point itself.
    for (int i = 0; i < 4; ++i) {
        cmsCIEXYZ out, adapted;
        cmsDoTransform(t, inputs[i], &out, 1);
        QVERIFY(cmsAdaptToIlluminant(&adapted, cmsD50_XYZ(), &d65, &out));
        cmsCIExyY xyY;
        cmsXYZ2xyY(&xyY, &adapted);
        QVERIFY2(qAbs(xyY.x - expected[i][0]) < 0.002, qPrintable(QString::number(xyY.x)));
        QVERIFY2(qAbs(xyY.y - expected[i][1]) < 0.002, qPrintable(QString::number(xyY.y)));
    }
    // Tone curve: 0.5 encoded is 0.5^(563/256) of white.
    const double half[3] = { 0.5, 0.5, 0.5 };
    cmsCIEXYZ out, white;
    cmsDoTransform(t, half, &out, 1);
    cmsDoTransform(t, inputs[3], &white, 1);
    // Divides by the Y of white, so that only the shape of the curve counts: 0.5 ^ 2.19921875 is
    // about 0.218.
    QVERIFY(qAbs(out.Y / white.Y - std::pow(0.5, 563.0 / 256.0)) < 0.002);
    cmsDeleteTransform(t);
    cmsCloseProfile(xyz);
    cmsCloseProfile(p);
}

void TestZvImageCms::descriptions()
{
    ZvImage image(2, 2, ZvImageFormat8, ZvColor(0, 0, 0, 1));
    QCOMPARE(image.iccProfileDescription(), QString());
    // The same image is given three profiles in turn, so the description has to follow the latest
    // bytes and not be kept from an earlier call.
    image.setIccProfile(adobeProfile());
    QCOMPARE(image.iccProfileDescription(), QString("Adobe RGB (1998)"));
    image.setIccProfile(srgbProfile());
    QVERIFY(image.iccProfileDescription().contains("sRGB"));
    image.setIccProfile("garbage, not a profile");
    QTest::ignoreMessage(QtWarningMsg, "error in color profile");
    QCOMPARE(image.iccProfileDescription(), QString());
}

void TestZvImageCms::convertWithoutProfiles()
{
    ZvImage image(2, 2, ZvImageFormat8, ZvColor(0.5f, 0.25f, 0, 1));
    // With neither a source nor a target profile there is nothing to convert. The call returns
    // false and leaves the image without a profile.
    QVERIFY(!image.convertToIccProfile(QByteArray()));
    QVERIFY(image.iccProfile().isEmpty());
    QCOMPARE(image.pixelRgb(1, 1), qRgba(128, 64, 0, 255));
}

// The colour library stamps a profile it makes with the time: converted pictures would then
// differ from run to run, and an unchanged export would rewrite and re-send every file.
void TestZvImageCms::builtInSrgbHasNoMakingTime()
{
    ZvImage image(2, 2, ZvImageFormat8, ZvColor(0.5f, 0.25f, 0, 1));
    image.setIccProfile(adobeProfile());
    // An empty target stands for sRGB here, because the image has a profile to convert from.
    QVERIFY(image.convertToIccProfile(QByteArray()));
    QCOMPARE(image.iccProfile(), ZvImage::srgbProfile());
    QVERIFY(image.iccProfileDescription().contains("sRGB"));
    const QByteArray stored = image.iccProfile();
    cmsHPROFILE profile = cmsOpenProfileFromMem(stored.constData(), cmsUInt32Number(stored.size()));
    QVERIFY(profile);
    tm made{};
    QVERIFY(cmsGetHeaderCreationDateTime(profile, &made));
    cmsCloseProfile(profile);
    // The header must say midnight on 1 January 2000. tm counts years from 1900 and months from 0,
    // hence the sum and the 0 for January.
    QCOMPARE(made.tm_year + 1900, 2000);
    QCOMPARE(made.tm_mon, 0);
    QCOMPARE(made.tm_mday, 1);
    QCOMPARE(made.tm_hour * 3600 + made.tm_min * 60 + made.tm_sec, 0);
    // Apart from that time it is the colour library's own sRGB.
    QByteArray own = srgbProfile();
    QCOMPARE(own.size(), stored.size());
    // Bytes 24 to 35 of an ICC header hold the creation time as six 16-bit numbers. They are
    // copied across so that the comparison covers the whole rest of the profile.
    own.replace(24, 12, stored.mid(24, 12));
    QCOMPARE(own, stored);
}

void TestZvImageCms::convertSrgbToSrgb_data()
{
    QTest::addColumn<int>("format");
    // The numbers are ZvImageFormat values: 1 is 8-bit, 2 is 16-bit and, further down, 4 is float.
    QTest::newRow("8-bit") << 1;
    QTest::newRow("16-bit") << 2;
}

void TestZvImageCms::convertSrgbToSrgb()
{
    QFETCH(int, format);
    // 600 is wider than one 512-pixel tile, so an image with a part tile at the end of the row is
    // covered.
    ZvImage image(600, 3, ZvImageFormat(format), ZvColor(0, 0, 0, 0));
    for (int x = 0; x < 600; ++x)
        image.setPixel(x, 1, (x % 256) / 256.0f, ((x * 3) % 256) / 256.0f, 0.5f, (x % 200) / 256.0f);
    const QImage before = image.toQImage();
    // The image has no profile of its own. With a target given, its pixels are taken as sRGB, so
    // the conversion should change next to nothing.
    QVERIFY(image.convertToIccProfile(srgbProfile()));
    QVERIFY(image.iccProfileDescription().contains("sRGB"));
    const QImage after = image.toQImage();
    for (int x = 0; x < 600; ++x) {
        const QRgb a = before.pixel(x, 1), b = after.pixel(x, 1);
        // Going through the transform and back to 8 bits may move a colour by one step. Alpha
        // takes no part in it and has to match exactly.
        QVERIFY2(qAbs(qRed(a) - qRed(b)) <= 1 && qAbs(qGreen(a) - qGreen(b)) <= 1 && qAbs(qBlue(a) - qBlue(b)) <= 1,
                 qPrintable(QString("x %1").arg(x)));
        QCOMPARE(qAlpha(a), qAlpha(b)); // alpha untouched
    }
}

void TestZvImageCms::convertToAdobeChangesPixels()
{
    ZvImage image(2, 1, ZvImageFormat8, ZvColor(0, 0, 0, 1));
    image.setPixel(0, 0, 0, 1.0f, 0, 1); // sRGB green
    image.setPixel(1, 0, 0.5f, 0.5f, 0.5f, 1);
    QVERIFY(image.convertToIccProfile(adobeProfile()));
    QCOMPARE(image.iccProfileDescription(), QString("Adobe RGB (1998)"));
    const QRgb green = image.pixelRgb(0, 0);
    QVERIFY(qRed(green) > 100); // sRGB green is less saturated in Adobe RGB
    QVERIFY(qGreen(green) > 240);
    const QRgb grey = image.pixelRgb(1, 0);
    // A neutral grey must stay neutral: both spaces share the D65 white, so equal channels remain
    // equal.
    QCOMPARE(qRed(grey), qGreen(grey));
    QCOMPARE(qGreen(grey), qBlue(grey));
    // And back for display.
    const QImage shown = image.toQImageCms(QByteArray());
    // The colour has been rounded to 8 bits twice by now, so a small difference from the original
    // green is allowed.
    QVERIFY(qAbs(qGreen(shown.pixel(0, 0)) - 255) <= 2);
    QVERIFY(qRed(shown.pixel(0, 0)) <= 8);
}

void TestZvImageCms::tiledConvertsEveryLevelAndThumb()
{
    ZvTiledImage image;
    // A single colour over the whole image means that the reduced levels and the thumbnail must
    // match the base. Any part the conversion missed would still show the unconverted green.
    QVERIFY(image.init(1100, 600, ZvImageFormat8, ZvColor(0, 1, 0, 1))); // sRGB green
    // The pyramid has to exist before the conversion, as the point is that its levels are
    // converted along with the base.
    QVERIFY(image.buildPyramid({}));
    QVERIFY(!image.thumb().isNull());
    QVERIFY(image.convertToIccProfile(adobeProfile()));

    // x = 700 lies beyond the first 512-pixel tile.
    const QRgb base = image.pixelRgb(700, 300);
    QVERIFY(qRed(base) > 100); // converted, as in the plain image
    // The row is locked before its data is asked for, and the pixel is copied into level1 before
    // the unlock, after which the pointer should no longer be used.
    image.lockLevelRow(1, 100);
    const uchar *p = image.dataLevel(200, 100, 1, false);
    const QRgb level1 = qRgba(p[0], p[1], p[2], p[3]);
    image.unlockLevelRow(1, 100);
    QCOMPARE(level1, base);
    const QRgb thumb = image.thumb().pixel(5, 5);
    QVERIFY2(qAbs(qRed(thumb) - qRed(base)) <= 1 && qAbs(qGreen(thumb) - qGreen(base)) <= 1 &&
                 qAbs(qBlue(thumb) - qBlue(base)) <= 1,
             qPrintable(QStringLiteral("thumb %1, base %2").arg(thumb, 0, 16).arg(base, 0, 16)));
}

void TestZvImageCms::failedTransformKeepsImage()
{
    ZvImage image(3, 3, ZvImageFormat8, ZvColor(0.5f, 0.25f, 0.125f, 1));
    image.setIccProfile(adobeProfile());
    const QImage before = image.toQImage();
    QTest::ignoreMessage(QtWarningMsg, "Error: failed to create Transform from cmsCreateTransform");
    QVERIFY(!image.convertToIccProfile(grayProfile()));
    // The old profile has to stay along with the old pixels. With the new one attached to
    // unconverted pixels, the picture would be shown in wrong colours.
    QCOMPARE(image.iccProfile(), adobeProfile());
    QCOMPARE(image.toQImage(), before);
}

void TestZvImageCms::unreadableProfilesKeepImage()
{
    ZvImage image(3, 3, ZvImageFormat8, ZvColor(0.5f, 0.25f, 0.125f, 1));
    // The two halves break one side each: first the image's own profile, then the target. The
    // warning names the side, and in both cases the image keeps the profile it had.
    image.setIccProfile("broken");
    QTest::ignoreMessage(QtWarningMsg, "error in input color profile");
    QVERIFY(!image.convertToIccProfile(srgbProfile()));
    QCOMPARE(image.iccProfile(), QByteArray("broken"));

    image.setIccProfile(srgbProfile());
    QTest::ignoreMessage(QtWarningMsg, "error in output color profile");
    QVERIFY(!image.convertToIccProfile("also broken"));
    QCOMPARE(image.iccProfile(), srgbProfile());
    // The stored pixels are checked last, after both failed attempts: 0.5, 0.25 and 0.125 of 256
    // are 128, 64 and 32.
    QCOMPARE(image.pixelRgb(0, 0), qRgba(128, 64, 32, 255));
}

void TestZvImageCms::toQImageCmsWithoutProfile()
{
    ZvImage image(4, 4, ZvImageFormat16, ZvColor(0.5f, 0.25f, 0.125f, 0.5f));
    // Without a profile the display path does not assume sRGB as convertToIccProfile does; it
    // ignores the target and gives the plain picture.
    QCOMPARE(image.toQImageCms(adobeProfile()), image.toQImage());
}

void TestZvImageCms::toQImageCmsKeepsAlpha_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("target");
    QTest::newRow("8-bit to sRGB") << 1 << QByteArray();
    QTest::newRow("8-bit to Adobe") << 1 << adobeProfile();
    QTest::newRow("16-bit to sRGB") << 2 << QByteArray();
    QTest::newRow("float to Adobe") << 4 << adobeProfile();
}

void TestZvImageCms::toQImageCmsKeepsAlpha()
{
    QFETCH(int, format);
    QFETCH(QByteArray, target);
    ZvImage image(700, 2, ZvImageFormat(format), ZvColor(0.25f, 0.5f, 0.75f, 0.5f));
    image.setIccProfile(adobeProfile());
    const QImage out = image.toQImageCms(target);
    QCOMPARE(out.size(), QSize(700, 2));
    QCOMPARE(out.format(), QImage::Format_ARGB32);
    // Alpha 0.5 is 128 for the integer formats. A float image is gamma encoded on the way out,
    // alpha included, which gives 186.
    const int alpha = format == 4 ? 186 : 128; // float alpha is encoded
    // Looks at both ends of the row and at either side of the step from x = 511 to 512.
    for (int x : { 0, 511, 512, 699 })
        QCOMPARE(qAlpha(out.pixel(x, 1)), alpha);
}

// Any failure in the colour path still yields a picture, the same as toQImage gives: an unreadable
// target, a target that does not fit RGB pixels, and an unreadable source.
void TestZvImageCms::toQImageCmsFallsBack()
{
    ZvImage image(2, 2, ZvImageFormat8, ZvColor(0.5f, 0.25f, 0.125f, 0.5f));
    image.setIccProfile(adobeProfile());
    QTest::ignoreMessage(QtWarningMsg, "error in output color profile");
    QCOMPARE(image.toQImageCms("no profile"), image.toQImage());
    QTest::ignoreMessage(QtWarningMsg, "Error: failed to create Transform from cmsCreateTransform");
    QCOMPARE(image.toQImageCms(grayProfile()), image.toQImage());
    image.setIccProfile("broken");
    QTest::ignoreMessage(QtWarningMsg, "error in input color profile");
    QCOMPARE(image.toQImageCms(QByteArray()), image.toQImage());
}

void TestZvImageCms::adobeFromExif_data()
{
    using Values = QList<QPair<quint32, quint32>>;
    QTest::addColumn<int>("colourSpace");
    QTest::addColumn<Values>("whitePoint");
    QTest::addColumn<bool>("assigned");
    QTest::newRow("matching") << 0xFFFF << Values{ { 313, 1000 }, { 329, 1000 } } << true;
    // 3130 / 10000 equals 313 / 1000, so the test has to compare the quotients and not the stored
    // numerators.
    QTest::newRow("other denominators") << 0xFFFF << Values{ { 3130, 10000 }, { 3290, 10000 } } << true;
    QTest::newRow("sRGB colour space") << 1 << Values{ { 313, 1000 }, { 329, 1000 } } << false;
    // The first two values match, so only a check of the count can turn this one down.
    QTest::newRow("three white values") << 0xFFFF << Values{ { 313, 1000 }, { 329, 1000 }, { 1, 1 } } << false;
    QTest::newRow("other white") << 0xFFFF << Values{ { 3457, 10000 }, { 3585, 10000 } } << false;
}

void TestZvImageCms::adobeFromExif()
{
    using Values = QList<QPair<quint32, quint32>>;
    // Each row changes one thing in the EXIF block; the primaries and the YCbCr coefficients are
    // the same in all of them.
    QFETCH(int, colourSpace);
    QFETCH(Values, whitePoint);
    QFETCH(bool, assigned);
    QBuffer buffer;
    buffer.setData(exifBlock(quint16(colourSpace), whitePoint));
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    auto ifd0 = QSharedPointer<ZvTiffIFD>::create(&buffer);
    QVERIFY(ifd0->readTIFFHeader()); // reads the first directory too
    auto exif = ifd0->getExifIFD();
    QVERIFY(exif);

    ZvImage image(1, 1, ZvImageFormat8, ZvColor(0.5f, 0.5f, 0.5f, 1));
    image.testForAdobeRGB(); // no EXIF data: nothing
    QVERIFY(image.iccProfile().isEmpty());
    // Sets the directories by hand, as if a file had been read. The call before this ran without
    // them and had to do nothing.
    image.metadata()->ifd0 = ifd0;
    image.metadata()->exifIfd = exif;
    // A profile that is already there shows both outcomes: it is replaced on a match and left
    // alone otherwise.
    image.setIccProfile("previous");
    // Announced only for the matching rows, since an announced message that does not come would
    // fail the others.
    if (assigned)
        QTest::ignoreMessage(QtDebugMsg, "Assigning Adobe RGB profile");
    image.testForAdobeRGB();
    if (assigned)
        QCOMPARE(image.iccProfileDescription(), QString("Adobe RGB (1998)"));
    else
        QCOMPARE(image.iccProfile(), QByteArray("previous"));
    // The profile is assigned, not converted to: the stored numbers stay and only their meaning
    // changes.
    QCOMPARE(image.pixelRgb(0, 0), qRgba(128, 128, 128, 255));
    image.metadata()->clear();
}

void TestZvImageCms::screenProfileStandIn()
{
    // Offscreen there is no display profile: sRGB, shown as empty.
    QCOMPARE(ZvImage::getScreenIccProfile(nullptr), QByteArray());

    QTemporaryDir dir;
    const QString path = dir.filePath("screen.icc");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(adobeProfile());
    // Closed first, so that the bytes are on disk before the profile is read through the path.
    file.close();

    QSettings().setValue("image/screeniccprofile", path);
    const QByteArray fromSetting = ZvImage::getScreenIccProfile(nullptr);
    QCOMPARE(fromSetting, adobeProfile());
    // Removed before the environment variable is tried, so that each of the two sources is proved
    // to work without the other.
    QSettings().remove("image/screeniccprofile");

    qputenv("ZV_SCREEN_ICC_PROFILE", path.toLocal8Bit());
    const QByteArray screen = ZvImage::getScreenIccProfile(nullptr);
    // The environment belongs to the whole process, so the variable is cleared before the
    // comparison, which would leave the function on failure.
    qunsetenv("ZV_SCREEN_ICC_PROFILE");
    QCOMPARE(screen, adobeProfile());

    // The colour-managed display path with that screen: sRGB grey stays grey,
    // sRGB green loses red in the wider space.
    ZvImage image(2, 1, ZvImageFormat8, ZvColor(0, 0, 0, 1));
    image.setIccProfile(srgbProfile());
    image.setPixel(0, 0, 0, 1.0f, 0, 1);
    // Half transparent, to see that alpha comes through the display conversion as 128.
    image.setPixel(1, 0, 0.5f, 0.5f, 0.5f, 0.5f);
    const QImage shown = image.toQImageCms(screen);
    QVERIFY(qRed(shown.pixel(0, 0)) > 100);
    QCOMPARE(qRed(shown.pixel(1, 0)), qGreen(shown.pixel(1, 0)));
    QCOMPARE(qAlpha(shown.pixel(1, 0)), 128);

    // A missing file or a directory falls back to the display.
    qputenv("ZV_SCREEN_ICC_PROFILE", dir.path().toLocal8Bit());
    QCOMPARE(ZvImage::getScreenIccProfile(nullptr), QByteArray());
    qputenv("ZV_SCREEN_ICC_PROFILE", dir.filePath("missing.icc").toLocal8Bit());
    QCOMPARE(ZvImage::getScreenIccProfile(nullptr), QByteArray());
    // Leaves no screen profile behind for whatever runs later in this process.
    qunsetenv("ZV_SCREEN_ICC_PROFILE");
}

QTEST_MAIN(TestZvImageCms)
#include "tst_zvimagecms.moc"
