// Kinds with media: pictures, SVG, Lottie and code, and the round trip of a skin holding every kind.
#include "support/skintestutil.h"

#include "config/klvconfigskinelement.h"
#include "media/zip/zipfile.h"
#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/resources/skinexternalfile.h"
#include "skin/resources/skinlocalfile.h"
#include "skin/resources/skinsound.h"

#include <QBuffer>
#include <QDomDocument>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Encodes through an in-memory buffer. The result of save() is not looked at, so a format that Qt
// has no writer for gives an empty array. WEBP and TIFF need the Qt Image Formats plugins.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    // The buffer writes straight into bytes, so bytes is declared first and outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// One opaque colour in Format_ARGB32. The format matters to callers that compare pictures, because
// QImage equality takes the pixel format into account as well as the pixels.
QImage picture(int w = 8, int h = 8)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(QColor(200, 30, 40));
    return image;
}

// The smallest GIF89a: one white pixel.
QByteArray gifBytes()
{
    // The literals are joined before fromHex() sees them, so a split in the middle of a byte does
    // no harm: the third has 29 digits and the last has 3, together 16 bytes.
    return QByteArray::fromHex("474946383961010001008000"
                               "00ffffff000000"
                               "2c000000000100010000020244010"
                               "03b");
}

// Builds a drawing whose red rectangle fills the whole canvas. size is raw attribute text such as
// width="10" height="10", and an empty viewBox leaves that attribute out. The percent signs of
// "100%" survive arg() because no digit follows them, and passing both values to a single arg()
// call keeps a "%" inside size from being taken for a place marker.
QByteArray svgBytes(const QString &size, const QString &viewBox = QString())
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" %1 %2><rect x=\"0\" y=\"0\" width=\"100%\" "
                          "height=\"100%\" fill=\"#ff0000\"/></svg>")
        .arg(size, viewBox.isEmpty() ? QString() : QStringLiteral("viewBox=\"%1\"").arg(viewBox))
        .toUtf8();
}

// Loads XML into a new skin, where a result of 0 means success. With a null archive the media have
// to be inside the XML itself. Q_ASSERT disappears in release builds, which is why result is also
// marked as unused; there a failed load shows up in the caller's own checks.
QSharedPointer<Skin> readXml(const QByteArray &xml, ZipFile *archive = nullptr)
{
    QSharedPointer<Skin> skin = newSkin();
    const int result = skin->loadXml(xml, archive);
    Q_ASSERT(result == 0);
    Q_UNUSED(result);
    return skin;
}

// Returns the first "element" tag in document order, so a parent is found before its children. If
// the XML does not parse or has no such tag, the result is a null element, on which
// firstChildElement() gives null and text() gives an empty string. A check that a tag is absent
// therefore passes on a null record too.
QDomElement firstRecord(const QByteArray &xml)
{
    QDomDocument doc;
    doc.setContent(xml);
    return doc.elementsByTagName(QStringLiteral("element")).item(0).toElement();
}

// Runs an outside program and tells failure from silence: a null array means it did not start,
// took longer than 20 seconds, crashed or returned a non-zero code, while a success without output
// gives an empty array that is not null. Callers must therefore test isNull() and not isEmpty().
QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QByteArray();
    const QByteArray out = p.readAllStandardOutput();
    // Reading no output can itself give a null array, which would look like a failure, so it is
    // replaced by an empty one that is not null.
    return out.isNull() ? QByteArray("") : out;
}

// Keeps the order of the archive's entries. The tests compare whole lists, so they pin the order
// in which media are written as well as their names.
QStringList entryNames(const ZipFile &zip)
{
    QStringList names;
    for (const ZipFileEntry &entry : zip.entries())
        names << entry.fileName;
    return names;
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row. The class has no fields, so
// the tests hand nothing to one another and can be run singly.
class TestSkinMedia : public QObject
{
    Q_OBJECT

private slots:
    void sniffing_data();
    void sniffing();
    void pictureOperations();
    void hostilePictures_data();
    void hostilePictures();
    void alphaHitTest();
    void imageAndButtonRecords();
    void svgToImageSizes();
    void svgPlacement();
    void svgRecords();
    void adjustSvgRect();
    void lottie();
    void codeHeader_data();
    void codeHeader();
    void codeJson();
    void codeRecords();
    void everyKindRoundTrip();
};

// An empty fileName leaves the bytes alone to decide. bytesKept says whether binData() must return
// the input unchanged or a PNG made from it, and decoded says whether a picture must come out.
void TestSkinMedia::sniffing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("bytesKept");
    QTest::addColumn<bool>("decoded");
    QTest::newRow("png") << encoded(picture(), "PNG") << ""
                         << "png" << true << true;
    QTest::newRow("webp") << encoded(picture(), "WEBP") << ""
                          << "webp" << true << true;
    QTest::newRow("gif89a") << gifBytes() << ""
                            << "gif" << true << true;
    QTest::newRow("jpeg") << encoded(picture(), "JPEG") << ""
                          << "jpg" << true << true;
    // BMP is not among the reported kinds: the extension falls back to png although the stored
    // bytes are still the BMP data.
    QTest::newRow("bmp kept as png") << encoded(picture(), "BMP") << ""
                                     << "png" << true << true;
    // The suffix changes the outcome for the same JPEG bytes: with ".JPEG" the picture is encoded
    // again as PNG, while ".JPG" in the next row keeps the bytes and reports jpg.
    QTest::newRow("suffix JPEG") << encoded(picture(), "JPEG") << "/x/photo.JPEG"
                                 << "png" << false << true;
    QTest::newRow("suffix JPG") << encoded(picture(), "JPEG") << "photo.JPG"
                                << "jpg" << true << true;
    QTest::newRow("suffix tif") << encoded(picture(), "TIFF") << "scan.tif"
                                << "png" << false << true;
    // Bytes that cannot be decoded are kept as they are, with png as the extension and a null
    // picture.
    QTest::newRow("undecodable") << QByteArray("not a picture") << ""
                                 << "png" << true << false;
}

void TestSkinMedia::sniffing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fileName);
    ZvSkinImage image;
    image.setRawImage(bytes, fileName);
    QTEST(image.extension(), "extension");
    QFETCH(bool, bytesKept);
    QFETCH(bool, decoded);
    // QFETCH declares a local variable, so decoded holds the expected value here and the picture's
    // own state is compared with its negation.
    QCOMPARE(image.qImage().isNull(), !decoded);
    // Where the bytes are not kept, the PNG signature is enough to show that they were encoded
    // again. The escape \x89 ends at the P, which is not a hex digit.
    if (bytesKept)
        QCOMPARE(image.binData(), bytes);
    else
        QVERIFY(image.binData().startsWith("\x89PNG"));
    // Whatever came in, BMP, TIFF or junk, the reported extension has to be one of the supported
    // formats.
    QVERIFY(ZvSkinImage::supportedFormats().contains(image.extension()));
}

void TestSkinMedia::pictureOperations()
{
    ZvSkinImage empty;
    QCOMPARE(empty.extension(), QStringLiteral("png"));
    QVERIFY(empty.binData().isEmpty());
    ZvSkinImage set;
    set.setRawImage(encoded(picture(), "JPEG"), QString());
    // Setting a decoded picture must drop the earlier JPEG bytes together with their extension,
    // otherwise binData() and extension() would still describe the old picture.
    set.setImage(picture(3, 2));
    QCOMPARE(set.extension(), QStringLiteral("png"));
    QImage back;
    QVERIFY(back.loadFromData(set.binData(), "PNG"));
    // PNG is lossless, so the pixels can be compared exactly. The loader may pick another pixel
    // format, hence the conversion before the comparison.
    QCOMPARE(back.convertToFormat(QImage::Format_ARGB32), picture(3, 2));

    // The three lists run in parallel: index i gives the sample, its extension and its MIME type,
    // so an entry added to one must be added at the same place in the others.
    const QStringList extensions = { "jpg", "gif", "png", "webp" };
    const QStringList mimes = { "image/jpeg", "image/gif", "image/png", "image/webp" };
    const QList<QByteArray> samples = { encoded(picture(), "JPEG"), gifBytes(), encoded(picture(), "PNG"),
                                        encoded(picture(), "WEBP") };
    for (int i = 0; i < samples.size(); ++i) {
        ZvSkinImage image;
        image.setRawImage(samples.at(i), QString());
        QCOMPARE(image.extension(), extensions.at(i));
        QCOMPARE(image.mime(), mimes.at(i));
    }
    QCOMPARE(ZvSkinImage::supportedInputFormats(), QStringList({ "png", "jpg", "jpeg", "gif", "webp", "tif", "tiff" }));

    QTemporaryDir dir;
    const QString path = dir.filePath("pic.gif");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(gifBytes());
    // Closing flushes the bytes to disk before loadImage() opens the same path.
    file.close();
    ZvSkinImage loaded;
    // The failed load comes first on purpose of order: the same object must still be able to load
    // a good file afterwards.
    QVERIFY(!loaded.loadImage(dir.filePath("missing.png")));
    QVERIFY(loaded.loadImage(path));
    QCOMPARE(loaded.extension(), QStringLiteral("gif"));
    // loadImage() does not record where the picture came from; sourceFile stays empty until it is
    // set separately.
    QVERIFY(loaded.sourceFile.isEmpty());
    ZvSkinImage copy;
    copy.clone(&loaded);
    QCOMPARE(copy.binData(), gifBytes());
}

// Damaged pictures, made by cutting or patching good ones. The good PNG and JPEG are 64 x 64,
// which gives the test its upper limit for a partly decoded result.
void TestSkinMedia::hostilePictures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray png = encoded(picture(64, 64), "PNG");
    QTest::newRow("truncated png") << png.left(png.size() / 2);
    // A PNG header declaring 100000 x 100000 pixels, far beyond Qt's allocation limit.
    QByteArray huge = png.left(33);
    // In a PNG the signature takes 8 bytes, and the length and type of the header chunk 8 more, so
    // width and height sit at offsets 16 to 23 as two big-endian 32-bit numbers. Hex 000186a0 is
    // 100000. The 33 bytes taken above are the signature plus the whole 25-byte header chunk.
    huge.replace(16, 8, QByteArray::fromHex("000186a0000186a0"));
    QTest::newRow("huge png") << huge + png.mid(33);
    QByteArray hugeGif = gifBytes();
    // A GIF holds its canvas width and height at offsets 6 to 9 as two 16-bit numbers, so four ff
    // bytes declare 65535 x 65535.
    hugeGif.replace(6, 4, QByteArray::fromHex("ffffffff"));
    QTest::newRow("huge gif") << hugeGif;
    QTest::newRow("truncated jpeg") << encoded(picture(64, 64), "JPEG").left(200);
}

// Sends the damaged bytes through the XML reader as Base64, the way a skin without an archive
// carries them, so that loading the skin, the warning and the writing back are covered together.
void TestSkinMedia::hostilePictures()
{
    QFETCH(QByteArray, bytes);
    const QByteArray xml = skinXml(QStringLiteral("<element><type>image</type><id>pic</id><image>%1</image></element>")
                                       .arg(QString::fromLatin1(bytes.toBase64())));
    QSharedPointer<Skin> skin = readXml(xml, nullptr);
    const QStringList messages = skin->takeWarnings();
    auto *image = dynamic_cast<SkinElementImage *>(skin->root->children.first().data());
    const QImage decoded = image->images.first()->qImage();
    // A decoder may refuse the data or return a picture with part of the rows filled, so both
    // outcomes are accepted. What is ruled out is a picture with the huge declared size.
    QVERIFY(decoded.isNull() || decoded.width() <= 64);
    if (decoded.isNull()) {
        // A refused picture must leave exactly one warning, and it has to name the element by its
        // id. When something was decoded, the warnings are not checked.
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().contains("'pic'"));
    }
    // Nothing is lost: the bytes are written back as they came.
    QCOMPARE(image->images.first()->binData(), bytes);
}

// The third argument of hitTest() switches between testing the picture's transparency and testing
// the box alone. The element covers x and y from 10 up to 30.
void TestSkinMedia::alphaHitTest()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> e = addNew<SkinElementImage>(skin, skin->root);
    auto *image = static_cast<SkinElementImage *>(e.data());
    image->width = 20;
    image->height = 20;
    e->setX(10);
    e->setY(10);
    QVERIFY(e->hitTest(15, 15, true, {})); // no picture: the box counts
    QImage half(10, 10, QImage::Format_ARGB32);
    half.fill(Qt::transparent);
    // Makes columns 0 to 4 opaque and leaves columns 5 to 9 transparent. Over the 20 wide box at x
    // = 10, the point x = 12 falls in the left half and hits, while x = 25 falls in the right half
    // and misses, unless transparency is ignored. The point x = 40 is outside the box and misses
    // even then.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 5; ++x)
            half.setPixel(x, y, qRgba(0, 0, 255, 255));
    image->images.first()->setImage(half);
    QVERIFY(e->hitTest(12, 15, true, {}));
    QVERIFY(!e->hitTest(25, 15, true, {}));
    QVERIFY(e->hitTest(25, 15, false, {}));
    QVERIFY(!e->hitTest(40, 15, false, {}));
    // RGB32 has no alpha channel, so the point that missed before now hits. The pixels are left
    // unfilled because their colour plays no part.
    image->images.first()->setImage(QImage(10, 10, QImage::Format_RGB32));
    QVERIFY(e->hitTest(25, 15, true, {}));
}

void TestSkinMedia::imageAndButtonRecords()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> b = addNew<SkinElementButton>(skin, skin->root, "b");
    auto *button = static_cast<SkinElementButton *>(b.data());
    // A button starts with three pictures. Index 0 is the normal one, 1 is written under
    // "imageover" and 2 under "imageactive".
    QCOMPARE(button->images.size(), 3);
    QVERIFY(button->handCursor);
    button->images.at(0)->setImage(picture());
    button->images.at(2)->setRawImage(gifBytes(), QString());
    // The middle picture gets a source path but no data, so the record must hold "imageoversource"
    // and leave out "imageover": the two are written independently.
    button->images.at(1)->sourceFile = "/src/over.png";
    const QByteArray xml = skin->xmlString(nullptr);
    const QDomElement r = firstRecord(xml);
    QVERIFY(r.firstChildElement("imageover").isNull());
    QCOMPARE(QByteArray::fromBase64(r.firstChildElement("imageactive").text().toLatin1()), gifBytes());
    QCOMPARE(r.firstChildElement("imageoversource").text(), QStringLiteral("/src/over.png"));
    QCOMPARE(r.firstChildElement("type").text(), QStringLiteral("button"));

    QSharedPointer<Skin> back = readXml(xml);
    auto *loaded = dynamic_cast<SkinElementButton *>(back->root->children.first().data());
    QCOMPARE(loaded->images.size(), 3);
    QCOMPARE(loaded->images.at(2)->extension(), QStringLiteral("gif"));
    QCOMPARE(loaded->images.at(1)->sourceFile, QStringLiteral("/src/over.png"));
    // Writing the loaded skin again must give the same bytes, which catches a value that is read
    // but not written, or written differently, without checking each tag.
    QCOMPARE(back->xmlString(nullptr), xml);

    // An empty "image" keeps the element's current picture; copies get pictures of their own.
    QSharedPointer<Skin> keep =
        readXml(skinXml("<element><type>image</type><image></image><quality>70</quality></element>"));
    auto *plain = dynamic_cast<SkinElementImage *>(keep->root->children.first().data());
    QVERIFY(plain->images.first()->qImage().isNull());
    QCOMPARE(plain->quality, 70);
    SkinElementButton copy(*loaded);
    QCOMPARE(copy.images.size(), 3);
    // This compares the shared pointers, not the pictures: the copy must point to a different
    // object, and the next line shows that its content is still the same.
    QVERIFY(copy.images.at(2) != loaded->images.at(2));
    QCOMPARE(copy.images.at(2)->binData(), gifBytes());
    // Building a button from a plain image has to fill up to three pictures, since the button code
    // above addresses indexes 0 to 2, and it carries over values such as quality.
    SkinElementButton converted(*static_cast<SkinElementImage *>(plain));
    QCOMPARE(converted.images.size(), 3);
    QCOMPARE(converted.quality, 70);
    SkinElementImage shared(skin);
    // Unlike the copy constructor used above, assignment shares the picture object, so a later
    // change to the picture through one element is seen in the other.
    shared = *plain;
    QCOMPARE(shared.images.first(), plain->images.first());
}

void TestSkinMedia::svgToImageSizes()
{
    // Without a requested size the drawing is doubled and then limited to 1024 pixels with its
    // proportions kept: 800 x 300 would become 1600 x 600 and is cut to 1024 x 384, while 100 x 50
    // simply becomes 200 x 100. A requested size of 2000 x 1000 meets the same limit and gives
    // 1024 x 512.
    QCOMPARE(svgToImage(svgBytes("width=\"800\" height=\"300\"")).size(), QSize(1024, 384));
    QCOMPARE(svgToImage(svgBytes("width=\"100\" height=\"50\"")).size(), QSize(200, 100));
    QCOMPARE(svgToImage(svgBytes("width=\"100\" height=\"50\""), QSize(2000, 1000)).size(), QSize(1024, 512));
    QVERIFY(svgToImage(QByteArray()).isNull());
    QVERIFY(svgToImage("no svg").isNull());
    // Unreadable data gives a null image when no size is asked for, but a fully transparent image
    // of the requested size when one is.
    const QImage blank = svgToImage("no svg", QSize(20, 10));
    QCOMPARE(blank.size(), QSize(20, 10));
    QCOMPARE(blank.pixel(5, 5), 0u);
}

void TestSkinMedia::svgPlacement()
{
    const QByteArray drawing =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\" viewBox=\"0 0 100 50\">"
        "<rect width=\"100\" height=\"50\" fill=\"#ff0000\"/></svg>";
    // The 100 x 50 drawing is scaled by 3 to 300 x 150 and centred in the square, leaving (300 -
    // 150) / 2 = 75 empty rows above and below, so red covers rows 75 to 224. The rows probed lie
    // two or three pixels from these edges, which keeps smoothed edge pixels out of the
    // comparison.
    const QImage image = svgToImage(drawing, QSize(300, 300));
    QCOMPARE(image.size(), QSize(300, 300));
    QCOMPARE(qAlpha(image.pixel(150, 73)), 0);
    QCOMPARE(image.pixel(150, 77), qRgba(255, 0, 0, 255));
    QCOMPARE(image.pixel(150, 222), qRgba(255, 0, 0, 255));
    QCOMPARE(qAlpha(image.pixel(150, 227)), 0);
    QCOMPARE(image.pixel(1, 150), qRgba(255, 0, 0, 255));
}

void TestSkinMedia::svgRecords()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> e = addNew<SkinElementSvg>(skin, skin->root, "Logo");
    auto *svg = static_cast<SkinElementSvg *>(e.data());
    ZipFile zip;
    // Passing an archive makes xmlString() add the media to it and write just the entry names into
    // the XML. The element's id "Logo" gives the lower-case name, and the normal drawing gets an
    // entry even while it is empty; the other two states do not.
    QByteArray xml = skin->xmlString(&zip);
    QDomElement r = firstRecord(xml);
    QCOMPARE(r.firstChildElement("image").text(), QStringLiteral("logo.svg"));
    QVERIFY(r.firstChildElement("imageover").isNull());
    QVERIFY(r.firstChildElement("imageactive").isNull());
    QCOMPARE(entryNames(zip), QStringList{ "logo.svg" });

    svg->normalSvg = svgBytes("width=\"10\" height=\"10\"");
    svg->activeSvg = svgBytes("width=\"20\" height=\"10\"");
    svg->normalSourceFile = "/art/logo.svg";
    ZipFile second;
    xml = skin->xmlString(&second);
    // The suffix __a marks the active state. The over drawing is still empty, so no entry for it
    // appears between the two.
    QCOMPARE(entryNames(second), QStringList({ "logo.svg", "logo__a.svg" }));
    // The XML holds names here, so the archive that was filled along with it must be passed in to
    // get the drawings back.
    QSharedPointer<Skin> back = readXml(xml, &second);
    auto *loaded = dynamic_cast<SkinElementSvg *>(back->root->children.first().data());
    QCOMPARE(loaded->normalSvg, svg->normalSvg);
    QCOMPARE(loaded->activeSvg, svg->activeSvg);
    QVERIFY(loaded->overSvg.isEmpty());
    // Loading leaves the previews unrendered. They appear after updatePreview(), doubled from 10 x
    // 10 to 20 x 20, and a state without a drawing keeps a null preview.
    QVERIFY(loaded->normalPreview.isNull());
    loaded->updatePreview();
    QCOMPARE(loaded->normalPreview.size(), QSize(20, 20));
    QVERIFY(loaded->overPreview.isNull());

    // Without an archive the drawings travel as Base64.
    const QByteArray inline_ = skin->xmlString(nullptr);
    QCOMPARE(QByteArray::fromBase64(firstRecord(inline_).firstChildElement("image").text().toLatin1()), svg->normalSvg);
    QSharedPointer<Skin> inlineBack = readXml(inline_);
    QCOMPARE(dynamic_cast<SkinElementSvg *>(inlineBack->root->children.first().data())->activeSvg, svg->activeSvg);
    QCOMPARE(inlineBack->xmlString(nullptr), inline_);
}

void TestSkinMedia::adjustSvgRect()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> e = addNew<SkinElementSvg>(skin, skin->root);
    auto *svg = static_cast<SkinElementSvg *>(e.data());
    svg->width = 200;
    svg->height = 100;
    // A QRect built from two corners includes both, so (0, 0) to (199, 99) is 200 x 100. Building
    // it this way keeps the expected corners exact.
    QRect rect(QPoint(0, 0), QPoint(199, 99));
    // The second argument is width divided by height, and the rectangle shrinks around its centre
    // to match it. A ratio of 1 keeps the height of 100 and cuts the width to 100, from x = 50 to
    // 149. A ratio of 4 keeps the width and cuts the height to 200 / 4 = 50, from y = 25 to 74. A
    // ratio of 2 already fits.
    svg->adjustSvgRect(rect, 1.0);
    QCOMPARE(rect, QRect(QPoint(50, 0), QPoint(149, 99)));
    QRect wide(QPoint(0, 0), QPoint(199, 99));
    svg->adjustSvgRect(wide, 4.0);
    QCOMPARE(wide, QRect(QPoint(0, 25), QPoint(199, 74)));
    QRect same(QPoint(0, 0), QPoint(199, 99));
    svg->adjustSvgRect(same, 2.0);
    QCOMPARE(same, QRect(QPoint(0, 0), QPoint(199, 99)));
}

void TestSkinMedia::lottie()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> e = addNew<SkinElementLottie>(skin, skin->root, "Anim");
    auto *l = static_cast<SkinElementLottie *>(e.data());
    QVERIFY(l->animationAutoPlay);
    QCOMPARE(l->animationLoopCount, 1);
    QCOMPARE(l->animationBackground, QColor(0, 0, 0, 0));
    QCOMPARE(l->animationScaling, ElementScalingMin);
    QCOMPARE(l->animationSpeed, 1.0);
    QVERIFY(l->animationData.isEmpty());
    // An empty animation is treated differently by the two ways of saving: inline the "lottiefile"
    // tag is left out, while an archive still receives an entry named after the id.
    QVERIFY(firstRecord(skin->xmlString(nullptr)).firstChildElement("lottiefile").isNull());
    ZipFile emptyZip;
    skin->xmlString(&emptyZip);
    QCOMPARE(entryNames(emptyZip), QStringList{ "anim.json" });

    l->animationData = R"({"v":"5.7","w":100,"h":50,"layers":[]})";
    // The values set here differ from the defaults, so the round trip cannot pass merely because
    // the loaded element kept its initial state.
    l->animationHoverAction = ElementLottieHoverPlayOnceAndBack;
    l->animationSpeed = 1.5;
    ZipFile zip;
    const QByteArray xml = skin->xmlString(&zip);
    QCOMPARE(firstRecord(xml).firstChildElement("lottiefile").text(), QStringLiteral("anim.json"));
    QSharedPointer<Skin> back = readXml(xml, &zip);
    auto *loaded = dynamic_cast<SkinElementLottie *>(back->root->children.first().data());
    QCOMPARE(loaded->animationData, l->animationData);
    QCOMPARE(loaded->animationHoverAction, ElementLottieHoverPlayOnceAndBack);
    QCOMPARE(loaded->animationSpeed, 1.5);
    QSharedPointer<Skin> inlineBack = readXml(skin->xmlString(nullptr));
    QCOMPARE(dynamic_cast<SkinElementLottie *>(inlineBack->root->children.first().data())->animationData,
             l->animationData);
    SkinElementLottie copy(*l);
    QCOMPARE(copy.animationData, l->animationData);

    QSharedPointer<Skin> bare =
        readXml(skinXml("<element><type>lottie</type></element>"
                        "<element><type>lottie</type><lottiescaling>MIN</lottiescaling>"
                        "<lottiehoveraction>PlayOnce</lottiehoveraction><lottieautoplay>2</lottieautoplay>"
                        "<lottieloop>0</lottieloop></element>"));
    // The first element has no tags and keeps the defaults. In the second, "MIN" and "PlayOnce"
    // are not recognised and give the None values, so an unknown scaling ends up different from a
    // missing one. An autoplay of 2 counts as true, and a loop count of 0 is kept and not replaced
    // by the default 1.
    auto *missing = dynamic_cast<SkinElementLottie *>(bare->root->children.at(0).data());
    QCOMPARE(missing->animationScaling, ElementScalingMin);
    QVERIFY(missing->animationAutoPlay);
    QCOMPARE(missing->animationLoopCount, 1);
    auto *odd = dynamic_cast<SkinElementLottie *>(bare->root->children.at(1).data());
    QCOMPARE(odd->animationScaling, ElementScalingNone);
    QCOMPARE(odd->animationHoverAction, ElementLottieHoverNone);
    QVERIFY(odd->animationAutoPlay);
    QCOMPARE(odd->animationLoopCount, 0);
}

// The text "<untouched>" is what the test puts into both results beforehand, so a row expecting it
// says that the splitter must not have written to them.
void TestSkinMedia::codeHeader_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("css");
    QTest::newRow("plain") << "/*! header */\nrun();"
                           << " header "
                           << "\nrun();"
                           << "";
    // The header must start at the very first character. With a blank before it the splitter is
    // not even called by the test, and the CSS lookup has to return nothing by itself.
    QTest::newRow("blank before") << " /*! header */run();"
                                  << "<untouched>"
                                  << "<untouched>"
                                  << "";
    // A comment nested in the header is removed along with one of the blanks around it, and its
    // closing mark does not end the header.
    QTest::newRow("css comment") << "/*!<style>a{} /* note */ b{}</style>*/x();"
                                 << "<style>a{} b{}</style>"
                                 << "x();"
                                 << "a{} b{}";
    // The script after the header stays as written, comments and string literals included.
    QTest::newRow("script verbatim") << "/*! h */var s = \"/* not */\";/* c */go();"
                                     << " h "
                                     << "var s = \"/* not */\";/* c */go();"
                                     << "";
    QTest::newRow("unclosed") << "/*! <style>a{}</style>"
                              << "<untouched>"
                              << "<untouched>"
                              << "";
    // A style without its closing tag runs to the end of the header, and not into the script.
    QTest::newRow("style unclosed") << "/*!<style>a{color:red}*/"
                                    << "<style>a{color:red}"
                                    << ""
                                    << "a{color:red}";
    // The single closing mark belongs to the inner comment, so the header itself never ends and
    // the row behaves like the unclosed one.
    QTest::newRow("nested unclosed") << "/*! a /* b */"
                                     << "<untouched>"
                                     << "<untouched>"
                                     << "";
}

void TestSkinMedia::codeHeader()
{
    QFETCH(QString, code);
    QString comment = QStringLiteral("<untouched>");
    QString script = QStringLiteral("<untouched>");
    // The splitter is called for text that begins with the header mark, while cssStylesText()
    // below gets every row and has to cope with text that has no header.
    if (code.startsWith(QLatin1String("/*!")))
        SkinElementCode::getStartCommentAndJsCode(code, comment, script);
    QTEST(comment, "comment");
    QTEST(script, "script");
    QTEST(SkinElementCode::cssStylesText(code), "css");
}

// The two arrays are cut out of the header by their key and each is wrapped in an object of its
// own, so the result can be parsed alone.
void TestSkinMedia::codeJson()
{
    // The label holds brackets and an escaped quote, and the style before it holds brackets too.
    // Finding the end of the array therefore takes more than looking for the next bracket: those
    // inside strings must not count, and the nested "values" array must be balanced.
    const QString both =
        "/*!\n<style>.x[data-a] { }</style>\n{\"zvproperties\": [{\"id\": \"a\", \"label\": \"A ] [ tricky \\\" ]\", "
        "\"values\": [1, 2]}], \"zvvariables\": [\"v1\", \"v2\"]}\n*/\ncode();";
    const QString props = SkinElementCode::propertiesJsonText(both);
    QCOMPARE(props,
             QStringLiteral(
                 "{\"zvproperties\": [{\"id\": \"a\", \"label\": \"A ] [ tricky \\\" ]\", \"values\": [1, 2]}]}"));
    QCOMPARE(SkinElementCode::variablesJsonText(both), QStringLiteral("{\"zvvariables\": [\"v1\", \"v2\"]}"));
    QCOMPARE(SkinElementCode::extractJsonText(both, "absent"), QString());
    QCOMPARE(SkinElementCode::variablesJsonText("/*! \"zvvariables\": [\"a\"] */"),
             QStringLiteral("{\"zvvariables\": [\"a\"]}"));
    // The remaining cases give an empty text: an array that is never closed, a value that is not
    // an array, a blank before the header, and a header without an end.
    QCOMPARE(SkinElementCode::variablesJsonText("/*! \"zvvariables\": [\"a\" */"), QString());
    QCOMPARE(SkinElementCode::variablesJsonText("/*! \"zvvariables\": 3 */"), QString());
    QCOMPARE(SkinElementCode::variablesJsonText(" /*! \"zvvariables\": [] */"), QString());
    QCOMPARE(SkinElementCode::variablesJsonText("/*! \"zvvariables\": [] "), QString());
}

void TestSkinMedia::codeRecords()
{
    // BINARY is a placeholder, replaced below by the Base64 form of the file's content, so the
    // expected bytes stay readable in the test.
    const QString records =
        QStringLiteral(
            "<element><type>code</type><id>_pre_setup</id><codefromfile>2</codefromfile>"
            "<codeprops><value "
            "id=\"color\">red</value></codeprops><externalfile><filetype>js</filetype><url>lib.js</url></externalfile>"
            "<localfile><filename>a.css</filename><binfilename>BINARY</binfilename></localfile></element>"
            "<element><type>code</type><id>setup_pre_</id></element>")
            .replace("BINARY", QByteArray("body{}").toBase64());
    QSharedPointer<Skin> skin = readXml(skinXml(records));
    auto *pre = dynamic_cast<SkinElementCode *>(skin->root->children.at(0).data());
    auto *late = dynamic_cast<SkinElementCode *>(skin->root->children.at(1).data());
    // The mark "_pre_" counts at the start of the id. The second element has it at the end and
    // stays an ordinary one.
    QVERIFY(pre->isPreProccess());
    QVERIFY(pre->notInHTML5());
    QVERIFY(!late->notInHTML5());
    QVERIFY(pre->codeFromFile);
    QCOMPARE(pre->codeProps.value("color").toString(), QStringLiteral("red"));
    QCOMPARE(pre->externalFiles.size(), 1);
    QCOMPARE(pre->externalFiles.first()->url, QStringLiteral("lib.js"));
    QCOMPARE(pre->localFiles.first()->data, QByteArray("body{}"));
    // The flag was read from a 2, yet it is written back as 1: any such value is reduced to true
    // or false on loading.
    QCOMPARE(firstRecord(skin->xmlString(nullptr)).firstChildElement("codefromfile").text(), QStringLiteral("1"));

    SkinElementCode copy(*pre);
    // Both the copy constructor and the assignment must duplicate the file objects. If the lists
    // merely shared their pointers, these changes would show up in pre. This differs from
    // SkinElementImage, whose assignment shares its pictures.
    copy.externalFiles.first()->url = "other.js";
    copy.localFiles.first()->data = "changed";
    QCOMPARE(pre->externalFiles.first()->url, QStringLiteral("lib.js"));
    QCOMPARE(pre->localFiles.first()->data, QByteArray("body{}"));
    SkinElementCode assigned(skin);
    assigned = *pre;
    assigned.externalFiles.first()->url = "third.js";
    QCOMPARE(pre->externalFiles.first()->url, QStringLiteral("lib.js"));
}

// A skin holding one element of every kind, saved and read back with and without an archive.
void TestSkinMedia::everyKindRoundTrip()
{
    QTemporaryDir dir;
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> image = addNew<SkinElementImage>(skin, skin->root, "Image");
    static_cast<SkinElementImage *>(image.data())->images.first()->setRawImage(encoded(picture(), "PNG"), QString());
    // A child's media go into the archive before its parent's.
    QSharedPointer<SkinElement> button = addNew<SkinElementButton>(skin, image, "Button");
    auto *b = static_cast<SkinElementButton *>(button.data());
    // The three states use three formats, so the entry names show that the suffix follows each
    // picture's own format: .jpg, .webp and, for the one set as a decoded image, .png.
    b->images.at(0)->setRawImage(encoded(picture(), "JPEG"), QString());
    b->images.at(1)->setRawImage(encoded(picture(), "WEBP"), QString());
    b->images.at(2)->setImage(picture(4, 4));
    QSharedPointer<SkinElement> svg = addNew<SkinElementSvg>(skin, skin->root, "Vector");
    static_cast<SkinElementSvg *>(svg.data())->normalSvg = svgBytes("width=\"10\" height=\"10\"");
    static_cast<SkinElementSvg *>(svg.data())->overSvg = svgBytes("width=\"10\" height=\"20\"");
    QSharedPointer<SkinElement> lottie = addNew<SkinElementLottie>(skin, skin->root, "Anim");
    static_cast<SkinElementLottie *>(lottie.data())->animationData = R"({"w":10,"h":10,"layers":[]})";
    QSharedPointer<SkinElement> code = addNew<SkinElementCode>(skin, skin->root, "Code");
    auto *c = static_cast<SkinElementCode *>(code.data());
    c->code = "/*!<style>.a{}</style>*/\nrun();";
    QSharedPointer<SkinLocalFile> local(new SkinLocalFile());
    local->fileName = "helper.js";
    local->data = "helper();";
    c->localFiles.append(local);
    QSharedPointer<SkinExternalFile> external(new SkinExternalFile());
    external->url = "https://example.org/x.css";
    c->externalFiles.append(external);
    QSharedPointer<SkinElement> hotspot = addNew<SkinElementHotspot>(skin, skin->root, "ht_node");
    addNew<SkinElementText>(skin, hotspot, "Title");
    QSharedPointer<SkinElement> cloner = addNew<SkinElementCloner>(skin, skin->root, "Cloner");
    // The second row has fewer fields than the first, so rows of unequal length are part of the
    // round trip.
    static_cast<SkinElementCloner *>(cloner.data())->clonerTableContent = { "a|A|first", "b|B" };
    addNew<SkinElementContainer>(skin, cloner, "Template");
    addNew<SkinElementRectangle>(skin, skin->root, "Rect");
    addNew<SkinElementScrollarea>(skin, skin->root, "Scroll");
    addNew<SkinElementExternal>(skin, skin->root, "Web");
    addNew<SkinElementPdf>(skin, skin->root, "Doc");
    addNew<SkinElementSeekbar>(skin, skin->root, "Seek");
    addNew<SkinElementTimer>(skin, skin->root, "Timer");
    addNew<SkinElementVideo>(skin, skin->root, "Video");
    QSharedPointer<SkinElement> marker = addNew<SkinElementMarker>(skin, skin->root, "Marker");
    static_cast<SkinElementMarker *>(marker.data())->normalCloneId = "Rect";
    for (int i = 0; i < 2; ++i) {
        auto *sound = new SkinSound(skin);
        sound->id = QStringLiteral("s%1").arg(i);
        // The two sounds differ in content, so a mix-up between them would show when the entries
        // are compared.
        sound->data = QByteArray(100, char('a' + i));
        skin->sounds.append(sound);
    }
    auto *skinFile = new SkinLocalFile();
    skinFile->fileName = "icons.svg";
    skinFile->data = svgBytes("width=\"1\" height=\"1\"");
    skin->localFiles.append(skinFile);

    const QString path = dir.filePath("every.zvsk");
    QVERIFY(skin->save(path, false));
    ZipFile first;
    QCOMPARE(first.load(path), 0);
    // The number in a "__cb_" name is the count of entries written before it: three for the
    // button, one for the image, two for the drawing and one for the animation make 7. That file
    // and the two sounds then bring the skin's own file to 10. Adding or removing media above
    // shifts these numbers. "skin.xml" comes last.
    QCOMPARE(entryNames(first),
             QStringList({ "button.jpg", "button__o.webp", "button__a.png", "image.png", "vector.svg", "vector__o.svg",
                           "anim.json", "__cb_7.js", "snd_0.mp3", "snd_1.mp3", "__cb_10.svg", "skin.xml" }));
    // An independent program checks the archive's structure and checksums. Both unzip and xmllint
    // must be installed, since a program that cannot be started counts as a failure here.
    QVERIFY(!run("unzip", { "-tq", path }).isNull());
    const QString xmlPath = dir.filePath("skin.xml");
    QFile xmlFile(xmlPath);
    QVERIFY(xmlFile.open(QIODevice::WriteOnly));
    xmlFile.write(first.getFileData("skin.xml"));
    xmlFile.close();
    // xmllint prints nothing for well-formed XML, so this relies on run() returning a non-null
    // array for an empty output.
    QVERIFY(!run("xmllint", { "--noout", xmlPath }).isNull());

    // Every kind comes back: the second save is the same, entry by entry.
    QSharedPointer<Skin> back = newSkin();
    QVERIFY(back->load(path));
    QCOMPARE(back->count(), skin->count());
    const QString again = dir.filePath("again.zvsk");
    QVERIFY(back->save(again, false));
    ZipFile second;
    QCOMPARE(second.load(again), 0);
    // The names are compared first, so the loop below can look up each entry of the first archive
    // in the second one and compare the bytes.
    QCOMPARE(entryNames(second), entryNames(first));
    for (const ZipFileEntry &entry : first.entries())
        QCOMPARE(second.getFileData(entry.fileName), first.getFileData(entry.fileName));
    QCOMPARE(back->root->findElement("Button", false)->elementType(), ElementTypeButton);
    auto *backButton = dynamic_cast<SkinElementButton *>(back->root->findElement("Button", false).data());
    QCOMPARE(backButton->images.at(1)->extension(), QStringLiteral("webp"));
    QVERIFY(!backButton->images.at(1)->qImage().isNull());

    // The same without an archive: the media travel as Base64 inside "skin.xml".
    const QByteArray inline_ = skin->xmlString(nullptr);
    QSharedPointer<Skin> inlineBack = readXml(inline_);
    QCOMPARE(inlineBack->xmlString(nullptr), inline_);
    QCOMPARE(
        dynamic_cast<SkinElementCode *>(inlineBack->root->findElement("Code", false).data())->localFiles.first()->data,
        QByteArray("helper();"));

    // Local files of the skin are named by the entries before them: one picture and two sounds.
    QSharedPointer<Skin> small = newSkin();
    // The picture has no data, yet it takes an entry and is counted. The sounds have no id here
    // and are still named snd_0 and snd_1, as the names follow their position. With one picture
    // and two sounds before it, the icon file becomes number 3, keeping the suffix of its file
    // name.
    addNew<SkinElementImage>(small, small->root, "pic");
    for (int i = 0; i < 2; ++i) {
        auto *sound = new SkinSound(small);
        sound->data = "x";
        small->sounds.append(sound);
    }
    auto *icons = new SkinLocalFile();
    icons->fileName = "icons.svg";
    small->localFiles.append(icons);
    ZipFile smallZip;
    small->xmlString(&smallZip);
    QCOMPARE(entryNames(smallZip), QStringList({ "pic.png", "snd_0.mp3", "snd_1.mp3", "__cb_3.svg" }));
}

// Generates main() with the application object the test needs. The moc file is included after the
// class because a Q_OBJECT class declared in a source file needs its generated code in the same
// unit.
QTEST_MAIN(TestSkinMedia)
#include "tst_skinmedia.moc"
