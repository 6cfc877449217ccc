/*
 * Checks how a file suffix, or the first bytes of data in memory, picks the code that reads or
 * writes an image. Where no reader or writer of the library fits, loading and saving fall back to
 * Qt, and the tests follow both routes through the image's own load, save and fromData calls. The
 * lists of suffixes, format names and library versions are compared with fixed expectations, as
 * are the big-endian byte helpers. The save tests cancel or block a write and then look at the
 * folder, which must hold neither a changed file nor a leftover one.
 */
#include <QtTest>

#include "support/testsettings.h"

#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>

#include <memory>

#include "core/zvimage.h"
#include "formats/zvimagemeta.h"
#include "formats/zvimagereaderwriter.h"
#include "jpegtestutil.h"

using namespace jpegtest;

namespace {

// Reaches the protected initImage.
class InitProbe : public ZvImageReaderWriter
{
public:
    using ZvImageReaderWriter::initImage;
    using ZvImageReaderWriter::ZvImageReaderWriter;
};

// A 1 x 1 GIF: no reader of ours, so Qt's handles it.
const char tinyGifData[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                           "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
                           "D\x01\x00;";
// The length is given because the data contains zero bytes, at which a plain C string would end;
// the - 1 drops the literal's own terminator.
const QByteArray tinyGif(tinyGifData, sizeof(tinyGifData) - 1);

// An unreadable file gives an empty array, just like an empty file, so a test that compares
// contents should first check that it got any.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestZvImageFormatRegistry : public QObject
{
    Q_OBJECT
private slots:
    void factory_data();
    void factory();
    void fileLists();
    void formatNames_data();
    void formatNames();
    void libVersions();
    void byteHelpers();
    void initImage();
    void loadLowersSuffix();
    void qtFallbackForUnknownSuffix();
    void fromDataBySignature();
    void saveKeepsOldFileOnFailure();
    void saveCreatesFoldersAndFallsBackToQt();
    void saveFailureSaysWhy_data();
    void saveFailureSaysWhy();
};

void TestZvImageFormatRegistry::factory_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("format");
    QTest::newRow("jpg") << "jpg"
                         << "JPEG";
    QTest::newRow("jpeg") << "jpeg"
                          << "JPEG";
    // The factory compares suffixes exactly. Lowering the case is left to the caller, as
    // loadLowersSuffix() checks for load().
    QTest::newRow("upper case") << "JPG" << QString();
    QTest::newRow("unknown") << "gif" << QString();
    QTest::newRow("empty") << "" << QString();
}

void TestZvImageFormatRegistry::factory()
{
    QFETCH(QString, suffix);
    QFETCH(QString, format);
    ZvImage img;
    // The caller owns the reader it gets, so it goes straight into a smart pointer. An unknown
    // suffix gives null, which the next line turns into an empty name.
    std::unique_ptr<ZvImageReaderWriter> rw(ZvImageReaderWriter::factory(&img, suffix));
    QCOMPARE(rw ? rw->formatName() : QString(), format);
    if (rw) {
        QCOMPARE(rw->image, &img);
        QVERIFY(!rw->keep());
    }
}

void TestZvImageFormatRegistry::fileLists()
{
    const QStringList list = ZvImage::imageFileExtentions();
    QVERIFY(list.contains("jpg"));
    QVERIFY(list.contains("jpeg"));
    // The copy is stripped of duplicates and sorted; if it still equals the list, the list was
    // already unique and in order.
    QStringList sorted = list;
    sorted.removeDuplicates();
    sorted.sort(Qt::CaseSensitive);
    QCOMPARE(list, sorted);
    // Suffixes that can be used but should not be offered to users stay out of the list: raw "bin"
    // files load and save by path all the same.
    QVERIFY(!list.contains("bin"));
    QVERIFY(!list.contains("fakeimg"));

    const QString patterns = ZvImage::imageFileFilterExtentions();
    // For a list of jpeg and jpg this expects "*.jpeg *.jpg": the first star comes from the
    // prefix, the others from the separator.
    QCOMPARE(patterns, "*." + list.join(" *."));
    QCOMPARE(ZvImage::imageFileFilter(), QString("Images (%1)").arg(patterns));
    QCOMPARE(ZvImage::imageFileFilterPlusSVGs(), QString("Images (%1 *.svg)").arg(patterns));
    // A fixed string in its own order, not sorted like the general list.
    QCOMPARE(ZvImage::imageFileLoslessExtentions(), QString("*.tif *.tiff *.png *.psb *.psd"));
}

void TestZvImageFormatRegistry::formatNames_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("name");
    QTest::newRow("jpg") << "jpg"
                         << "JPEG";
    QTest::newRow("jpeg") << "jpeg"
                          << "JPEG";
    QTest::newRow("nef") << "nef"
                         << "Nikon RAW";
    QTest::newRow("cr2") << "cr2"
                         << "Canon RAW";
    // Format names are looked up by exact case too, so "CR2" has no name although "cr2" has one.
    QTest::newRow("CR2") << "CR2"
                         << "";
    QTest::newRow("crw") << "crw"
                         << "Canon RAW";
    QTest::newRow("mrw") << "mrw"
                         << "Minolta RAW";
    QTest::newRow("raf") << "raf"
                         << "Fuji RAW";
    QTest::newRow("raw") << "raw"
                         << "RAW";
    // An empty name is also the answer for a suffix that has a reader but no name to show.
    QTest::newRow("bin") << "bin"
                         << "";
    QTest::newRow("gif") << "gif"
                         << "";
}

void TestZvImageFormatRegistry::formatNames()
{
    QFETCH(QString, suffix);
    QFETCH(QString, name);
    QCOMPARE(ZvImage::imageFileFormatName(suffix), name);
}

void TestZvImageFormatRegistry::libVersions()
{
    const QStringList lines = ZvImageReaderWriter::libVersions();
    // The order of the lines is part of the check: PNG, JPEG, TIFF, then color management.
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[0].contains("libpng"));
    QVERIFY(QRegularExpression("^JPEG-Turbo version: \\d+\\.\\d+\\.\\d+$").match(lines[1]).hasMatch());
    QVERIFY(lines[2].contains("LIBTIFF"));
    // The anchors allow nothing around the version, and the major number must be 2.
    QVERIFY(QRegularExpression("^Little CMS: 2\\.\\d+$").match(lines[3]).hasMatch());
}

void TestZvImageFormatRegistry::byteHelpers()
{
    // Negative numbers are written in two's complement with the high byte first, so -2 becomes FF
    // FE.
    QCOMPARE(baInt16(-2), QByteArray("\xFF\xFE", 2));
    QCOMPARE(baInt32(0x01020304), QByteArray("\x01\x02\x03\x04", 4));
    QCOMPARE(baInt64(-1), QByteArray(8, char(0xFF)));
    QCOMPARE(baInt64(0x0102030405060708LL), QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
    QCOMPARE(readBaInt32(QByteArray("\x00\x00\x01\x00", 4), 0), 256);
    // The offset skips the two leading letters, and the sign must survive the reading: FF FF FF FE
    // is -2, not a large positive number.
    QCOMPARE(readBaInt32(QByteArray("xx\xFF\xFF\xFF\xFE", 6), 2), -2);
}

void TestZvImageFormatRegistry::initImage()
{
    ZvImage prepared(100, 50, ZvImageFormat16, ZvColor(0, 0, 0, 0));
    InitProbe probe(&prepared);
    // An image that already has a size and format is not converted: asking for another format
    // fails and must leave it as it was, which the next two lines confirm.
    QVERIFY(!probe.initImage(100, 50, ZvImageFormat8));
    QCOMPARE(prepared.format(), ZvImageFormat16);
    QVERIFY(probe.initImage(100, 50, ZvImageFormat16));

    ZvImage empty;
    InitProbe emptyProbe(&empty);
    // A width of zero is accepted but sets up nothing, and the same image can still be given a
    // real size afterwards.
    QVERIFY(emptyProbe.initImage(0, 10, ZvImageFormat8));
    QCOMPARE(empty.width(), 0);
    QVERIFY(emptyProbe.initImage(7, 3, ZvImageFormat8));
    QCOMPARE(empty.width(), 7);
    QCOMPARE(empty.height(), 3);
}

void TestZvImageFormatRegistry::loadLowersSuffix()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Upper.JPG");
    QVERIFY(pattern(30, 20)->save(path, {}));
    // FF D8 starts every JPEG stream, so the save too must have understood the upper-case suffix.
    QCOMPARE(readFile(path).left(2), QByteArray("\xFF\xD8", 2));
    ZvImage img;
    QVERIFY(img.load(path, {}));
    QCOMPARE(img.width(), 30);
    QCOMPARE(img.loadState(), 3);
    // The stored suffix is the lowered one, while the file name below keeps its case and becomes
    // absolute.
    QCOMPARE(img.m_fileSuffix, QString("jpg"));
    QCOMPARE(img.m_fileName, QFileInfo(path).absoluteFilePath());
    QCOMPARE(img.loadFileLastModified(), QFileInfo(path).lastModified());
}

void TestZvImageFormatRegistry::qtFallbackForUnknownSuffix()
{
    // Without Qt's GIF plugin the load below would fail for a reason that has nothing to do with
    // this code, so the message says so.
    QVERIFY2(QImageReader::supportedImageFormats().contains("gif"), "Qt's GIF reader is missing");
    QTemporaryDir dir;
    const QString path = dir.filePath("tiny.gif");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(tinyGif);
    // Closing writes out the buffered bytes before the file is read by path.
    f.close();

    ZvImage meta;
    // The Qt fallback covers pixels but not metadata, so this fails for a file that loads well a
    // few lines below.
    QVERIFY(!meta.loadMeta(path));
    ZvImage img;
    QVERIFY(img.load(path, {}));
    QCOMPARE(img.width(), 1);
    QCOMPARE(img.format(), ZvImageFormat8);
    QCOMPARE(img.loadState(), 3);

    ZvImage missing;
    // A missing file must fail on both routes, through Qt for gif and through the library's own
    // reader for jpg.
    QVERIFY(!missing.load(dir.filePath("missing.gif"), {}));
    QVERIFY(!missing.load(dir.filePath("missing.jpg"), {}));
    QVERIFY(!missing.loadMeta(dir.filePath("missing.jpg")));
}

void TestZvImageFormatRegistry::fromDataBySignature()
{
    QByteArray jpeg = encode(pattern(12, 8).data());
    ZvImage img;
    // There is no file name here, so the choice rests on the data itself.
    QVERIFY(img.fromData(&jpeg, {}));
    QCOMPARE(img.width(), 12);

    // No signature of ours: Qt's decoder.
    QImage picture(5, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(picture.save(&buffer, "BMP"));
    ZvImage fromQt;
    QVERIFY(fromQt.fromData(&bmp, {}));
    QCOMPARE(fromQt.width(), 5);

    QByteArray junk("not an image at all");
    ZvImage bad;
    QVERIFY(!bad.fromData(&junk, {}));
    // Half a JPEG still begins with the right signature, so a reader is found and the failure has
    // to come from decoding.
    QByteArray brokenJpeg = jpeg.left(jpeg.size() / 2);
    QVERIFY(!bad.fromData(&brokenJpeg, {}));
}

void TestZvImageFormatRegistry::saveKeepsOldFileOnFailure()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.jpg");
    auto img = pattern(64, 700);
    QVERIFY(img->save(path, {}));
    const QByteArray before = readFile(path);
    QVERIFY(!before.isEmpty());

    auto other = pattern(64, 700);
    // Another quality makes the new file differ from the old one, so an overwrite would show in
    // the comparison.
    other->m_options.insert("quality", 50);
    auto cancel = QSharedPointer<CancelAt>::create(300);
    QVERIFY(!other->save(path, cancel));
    QCOMPARE(readFile(path), before);
    // Hidden files are listed as well, so a temporary file left behind by the cancelled save would
    // be noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{ "keep.jpg" });

    // The same image and options now succeed, so it was the cancel that stopped the first attempt,
    // and a finished save does replace the file.
    QVERIFY(other->save(path, {}));
    QVERIFY(readFile(path) != before);
}

void TestZvImageFormatRegistry::saveCreatesFoldersAndFallsBackToQt()
{
    QTemporaryDir dir;
    // None of the folders a, b and c exist yet; the save has to create them.
    const QString path = dir.filePath("a/b/c/out.bmp");
    auto img = pattern(9, 7);
    QVERIFY(img->save(path, {}));
    // Read back with plain QImage, so the check does not depend on the library's own loading.
    const QImage back(path);
    QCOMPARE(back.size(), QSize(9, 7));
    QCOMPARE(back.format() == QImage::Format_Invalid, false);
}

void TestZvImageFormatRegistry::saveFailureSaysWhy_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("blocked"); // a folder stands where the file goes
    QTest::addColumn<int>("cancelAt"); // -1: never
    QTest::addColumn<QString>("why");
    QTest::newRow("cancelled") << "a.jpg" << false << 300 << "Saving was cancelled";
    QTest::newRow("cancelled tiff") << "a.tif" << false << 300 << "Saving was cancelled";
    // The expected text is the beginning of the message, since what comes after it varies with the
    // temporary folder.
    QTest::newRow("folder in the way") << "a.png" << true << -1 << "A folder has that name: could not write ";
    QTest::newRow("folder in the way, Qt's writer")
        << "a.bmp" << true << -1 << "A folder has that name: could not write ";
    // This suffix has no writer, neither in the library nor in Qt, so the save must fail with a
    // reason and not leave an empty file.
    QTest::newRow("nothing to write") << "a.fakeimg" << false << -1 << "This format cannot be written";
}

// A failed save names its reason, and the file it would replace stays.
void TestZvImageFormatRegistry::saveFailureSaysWhy()
{
    QFETCH(QString, name);
    QFETCH(bool, blocked);
    QFETCH(int, cancelAt);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (blocked)
        QVERIFY(QDir().mkpath(path));
    // At 700 rows the image is tall enough for a cancel at 300 to come while the save is under
    // way.
    auto img = pattern(64, 700);
    QSharedPointer<ZvProgress> progress;
    if (cancelAt >= 0)
        progress = QSharedPointer<CancelAt>::create(cancelAt);
    const ZvResult<> saved = img->save(path, progress);
    QVERIFY(!saved);
    QVERIFY2(saved.error().startsWith(why), qPrintable(saved.error()));
    // A blocking folder must still be there after the failed save. In the other rows nothing may
    // have appeared under that name as a folder.
    QCOMPARE(QFileInfo(path).isDir(), blocked);
    // The filter lists files and not folders, so the result is empty in the blocked rows too,
    // unless the save left something behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

QTEST_GUILESS_MAIN(TestZvImageFormatRegistry)
#include "tst_zvimageformatregistry.moc"
