// The in-memory image: model, gamma tables, pixel access, conversions and QImage exchange.
#include <QtTest>

#include "support/testsettings.h"

#include <algorithm>
#include <cstring>

#include "core/zvimage.h"
#include "core/zvimageblocks.h"
#include "metadata/zvimagemetadata.h"

// Test columns hold their values in QVariant, which needs these types known to the meta-type
// system.
Q_DECLARE_METATYPE(ZvImageFormat)
Q_DECLARE_METATYPE(ZvColor)

namespace {
// Gives the image in a shared pointer, as the pointer form of clone takes it.
ZvImageSPtr makeImage(int w, int h, ZvImageFormat f, ZvColor c = ZvColor(0, 0, 0, 0))
{
    return ZvImageSPtr::create(w, h, f, c);
}
} // namespace

// Several tests look at the image's own members, such as the pixel block and its reference count,
// because sharing and reuse cannot be seen through pixel values alone. Each slot builds its own
// images, so the order of the slots does not matter.
class TestZvImage : public QObject
{
    Q_OBJECT
private slots:
    void defaultImage();
    void initSixteenBit();
    void initFloatHasNoGammaTable();
    void clearGivesEmpty8Bit();
    void initRefusesImpossibleSizes_data();
    void initRefusesImpossibleSizes();
    void gammaTableEntries();
    void clonesSharePixels();
    void reinitSameSize();
    void blocksReusedWhileAsked();
    void cloneProfileRules();
    void tileCounts_data();
    void tileCounts();
    void colourTempTint();
    void colourToString();
    void metaTypeName();

    void rawScale_data();
    void rawScale();
    void fillTruncates();
    void setPixelGamma8();
    void outsideReadsZero();
    void pixelRgbFloat();
    void toQImage_data();
    void toQImage();
    void fromQImage_data();
    void fromQImage();
    void qimageRoundTripKeepsValues();
    void premultiply();
    void rgbToRgba16();
    void rgbaToRgbAndInvert();
    void swapBytes();
    void blend();
};

void TestZvImage::defaultImage()
{
    ZvImage image;
    QCOMPARE(image.width(), 0);
    QCOMPARE(image.height(), 0);
    QCOMPARE(image.format(), ZvImageFormat8);
    // A default image has no gamma table yet, although it reports the 8-bit format; after clear()
    // the table is there.
    QVERIFY(image.gammaTable() == nullptr);
    QVERIFY(image.metadata());
    QVERIFY(image.m_imageData);
    QVERIFY(image.m_imageData->pixels == nullptr);
    QCOMPARE(image.widthTiles(), 0);
    QCOMPARE(image.tileCount(), 0);
    QVERIFY(image.isActive());
    QCOMPARE(image.loadState(), 0);
    QCOMPARE(QString(image.metaObject()->className()), QString("ZvImage"));
}

void TestZvImage::initSixteenBit()
{
    ZvImage image;
    // An alpha of -1 in the fill colour asks for no fill. The pixels must then read as zero.
    QVERIFY(image.init(10, 5, ZvImageFormat16, ZvColor(0, 0, 0, -1)));
    QCOMPARE(image.width(), 10);
    // 10 pixels * 4 channels * 2 bytes = 80, so rows carry no padding.
    QCOMPARE(image.rowBytes(), qint64(80));
    QVERIFY(image.gammaTable());
    QCOMPARE(image.gammaTable()[65535], 1.0f);
    QCOMPARE(image.gammaTable()[0], 0.0f);
    // Unfilled but never uninitialised.
    const uchar *p = image.data(9, 4, false);
    // Byte 7 is the last one of pixel (9, 4), the end of the whole block.
    QCOMPARE(int(p[7]), 0);
}

void TestZvImage::initFloatHasNoGammaTable()
{
    ZvImage image(4, 4, ZvImageFormatFloat, ZvColor(0.25f, 0.5f, 2.0f, 1.0f));
    // A float value has no small set of codes that could index a table, so callers must expect a
    // null table for this format.
    QVERIFY(image.gammaTable() == nullptr);
    const ZvColor c = image.pixel(3, 3);
    QCOMPARE(c.red, 0.25f);
    QCOMPARE(c.blue, 2.0f); // float fill is not limited
}

void TestZvImage::clearGivesEmpty8Bit()
{
    ZvImage image(20, 20, ZvImageFormatFloat, ZvColor(1, 1, 1, 1));
    image.setIccProfile("xyz");
    image.clear();
    QCOMPARE(image.width(), 0);
    QCOMPARE(image.height(), 0);
    QCOMPARE(image.format(), ZvImageFormat8);
    // Clearing swaps the float format for 8-bit, so the matching 256-entry table has to come with
    // it; entry 255 is its last.
    QVERIFY(image.gammaTable());
    QCOMPARE(image.gammaTable()[255], 1.0f);
    QVERIFY(image.iccProfile().isEmpty());
}

void TestZvImage::initRefusesImpossibleSizes_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::newRow("negative width") << -5 << 10;
    QTest::newRow("negative height") << 10 << -1;
    // 70000 * 70000 is 4,900,000,000. In 32 bits it would wrap to 605,032,704, and INT_MAX squared
    // would wrap to 1; both would pass for valid sizes, so the check has to be made in a wider
    // type.
    QTest::newRow("over 2^31 pixels") << 70000 << 70000;
    QTest::newRow("int max squared") << INT_MAX << INT_MAX;
}

void TestZvImage::initRefusesImpossibleSizes()
{
    QFETCH(int, w);
    QFETCH(int, h);
    // Starts with real pixels, to show that a refused init also drops the old picture instead of
    // leaving it under a new size.
    ZvImage image(8, 8, ZvImageFormat8, ZvColor(1, 0, 0, 1));
    QVERIFY(!image.init(w, h, ZvImageFormatFloat, ZvColor(0, 0, 0, 0)));
    QCOMPARE(image.width(), 0);
    QCOMPARE(image.height(), 0);
    QVERIFY(image.m_imageData->pixels == nullptr);
    // Whole-image operations on the refused image are harmless.
    image.fill(ZvColor(1, 1, 1, 1));
    QVERIFY(image.toQImage().isNull());
    // The array is left uninitialised on purpose: the zero read below must have been written by
    // getHistogram even though there are no pixels to count.
    unsigned hist[4][256];
    image.getHistogram(hist);
    QCOMPARE(hist[0][0], 0u);
}

void TestZvImage::gammaTableEntries()
{
    ZvImage image(1, 1, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    const float *t = image.gammaTable();
    QCOMPARE(t[0], 0.0f);
    QCOMPARE(t[255], 1.0f);
    // An entry is (index / 255) ^ 2.2. Index 186 gives about 0.4995, which is why a linear 0.5 is
    // stored as 186 elsewhere in these tests. The expected value narrows to float before the
    // power, so that it matches to the last digits.
    QCOMPARE(t[186], powf(float(186 * (1.0 / 255.0)), 2.2f));
    // Shared by all images of one depth.
    ZvImage other(2, 2, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    // Compares addresses, not contents: a table belongs to the bit depth, so no image may change
    // it or free it.
    QCOMPARE(other.gammaTable(), t);
}

void TestZvImage::clonesSharePixels()
{
    // Two images live on the heap so that they can be destroyed one by one while the third still
    // uses the pixels.
    auto *a = new ZvImage(4, 4, ZvImageFormat8, ZvColor(0, 0, 0, 1));
    auto *b = new ZvImage(*a);
    ZvImage c;
    c = *a;
    QCOMPARE(a->m_imageData, b->m_imageData);
    // The block counts its owners: 3 here, 2 once a is deleted and 1 once b is. Only the last
    // owner may free it.
    QCOMPARE(a->m_imageData->refCount.loadRelaxed(), 3);
    // There is no copy on write: a pixel set through one image shows in all that share the block.
    // Code that wants its own pixels has to ask for a new block first.
    a->setPixel(1, 2, 0.5f, 0.25f, 0.125f, 1.0f);
    QCOMPARE(b->pixel(1, 2).red, 0.5f);
    QCOMPARE(c.pixel(1, 2).green, 0.25f);
    delete a;
    QCOMPARE(b->pixel(1, 2).blue, 0.125f);
    QCOMPARE(b->m_imageData->refCount.loadRelaxed(), 2);
    delete b;
    QCOMPARE(c.pixel(1, 2).red, 0.5f);
    QCOMPARE(c.m_imageData->refCount.loadRelaxed(), 1);
    // An assignment that let go of the old block before taking the new one would free the pixels
    // here, as c is their only owner.
    c = c; // self-assignment keeps the pixels
    QCOMPARE(c.pixel(1, 2).red, 0.5f);
}

void TestZvImage::reinitSameSize()
{
    // Unshared: the block is kept, and comes back as a fresh image would.
    ZvImage a(64, 32, ZvImageFormat16, ZvColor(0.5f, 0.5f, 0.5f, 1));
    const uchar *block = a.data(0, 0, false);
    // 64 x 32 and 32 x 64 are both 2048 pixels, 16,384 bytes at 16 bits, so the block fits
    // although the shape differs. With no fill asked for, the old 0.5 values must still be wiped.
    QVERIFY(a.init(32, 64, ZvImageFormat16, ZvColor(0, 0, 0, -1)));
    QCOMPARE(a.data(0, 0, false), block);
    QCOMPARE(a.width(), 32);
    QCOMPARE(a.pixel(31, 63).alpha, 0.0f);
    QCOMPARE(a.pixel(0, 0).red, 0.0f);
    QVERIFY(a.init(64, 32, ZvImageFormat16, ZvColor(0.25f, 0, 0, 1)));
    QCOMPARE(a.pixel(63, 31).red, 0.25f);

    // Shared: the other image keeps its pixels.
    ZvImage b(a);
    // Here the block has two owners, so init must take a new one even though the size is the same;
    // reusing it would wipe b as well.
    QVERIFY(a.init(64, 32, ZvImageFormat16, ZvColor(0, 0, 0, -1)));
    QVERIFY(a.data(0, 0, false) != b.data(0, 0, false));
    QCOMPARE(b.pixel(5, 5).red, 0.25f);
    QCOMPARE(a.pixel(5, 5).red, 0.0f);
}

// Within a reuse scope the next picture of a freed big block's size gets that block, cleared as
// a fresh one comes (or filled); small blocks and blocks beyond the count go; none outlive it.
void TestZvImage::blocksReusedWhileAsked()
{
    // 2048 * 1024 * 4 bytes is 8,388,608. The 64 x 64 image further down needs only 16,384 bytes
    // and is too small to be kept.
    const int w = 2048, h = 1024; // 8 MiB at 8 bits
    const uchar *block = nullptr;
    {
        // Declared before the images in this scope and therefore destroyed after them. The
        // argument is how many freed blocks may wait at once.
        const ZvImageBlockReuse reuse(1);
        {
            ZvImage a(w, h, ZvImageFormat8, ZvColor(0.5f, 0.5f, 0.5f, 1));
            ZvImage kept(a); // shared: the block waits only once both let go
            block = a.data(0, 0, false);
        }
        QCOMPARE(ZvImageBlockReuse::waiting(), 1);
        {
            ZvImage small(64, 64, ZvImageFormat8, ZvColor(0.5f, 0.5f, 0.5f, 1));
        }
        // Still one: the small image neither took the waiting block nor left its own behind.
        QCOMPARE(ZvImageBlockReuse::waiting(), 1);
        ZvImage b(w, h, ZvImageFormat8, ZvColor(0, 0, 0, -1));
        QCOMPARE(b.data(0, 0, false), block);
        QCOMPARE(ZvImageBlockReuse::waiting(), 0);
        const uchar *p = b.data(0, 0, false);
        // The block last held 0.5 in every colour, so all zeros proves it was cleared on reuse. A
        // missed clear would let an old picture show through.
        QVERIFY(std::all_of(p, p + size_t(w) * h * 4, [](uchar v) { return v == 0; }));
        b.clear();
        // b has just given the block back, so c gets the same address again, this time filled. The
        // last pixel is read to see that the fill reached the end.
        ZvImage c(w, h, ZvImageFormat8, ZvColor(0.25f, 0, 0, 1));
        QCOMPARE(c.data(0, 0, false), block);
        QCOMPARE(c.pixel(w - 1, h - 1).red, 0.25f);
        // Two blocks freed, one kept.
        ZvImage d(w, h, ZvImageFormat8, ZvColor(0, 0, 0, -1));
        c.clear();
        d.clear();
        QCOMPARE(ZvImageBlockReuse::waiting(), 1);
    }
    // The end of the scope frees the waiting block; otherwise 8 MiB would stay allocated with no
    // image using it.
    QCOMPARE(ZvImageBlockReuse::waiting(), 0);
    // Without a scope nothing waits.
    {
        ZvImage e(w, h, ZvImageFormat8, ZvColor(0, 0, 0, -1));
    }
    QCOMPARE(ZvImageBlockReuse::waiting(), 0);
}

// The ways to clone differ in what they take along. By reference, as with the copy constructor,
// the colour profile is dropped, and clone by reference drops the options too. By shared pointer
// the profile is kept. A caller who needs right colours after a copy has to choose accordingly.
void TestZvImage::cloneProfileRules()
{
    auto src = makeImage(3, 3, ZvImageFormat16);
    src->setIccProfile("profile");
    src->m_fileName = "/tmp/a.tif";
    src->m_horizontalWrap = true;
    src->m_options.insert("quality", 90);

    ZvImage byRef;
    byRef.clone(*src);
    QVERIFY(byRef.iccProfile().isEmpty());
    QCOMPARE(byRef.m_fileName, QString("/tmp/a.tif"));
    QVERIFY(byRef.m_horizontalWrap);
    QVERIFY(byRef.m_options.isEmpty());
    QCOMPARE(byRef.format(), ZvImageFormat16);
    // The gamma table follows the format, so the clone needs the 65,536-entry one; with an 8-bit
    // table this index would lie far outside.
    QCOMPARE(byRef.gammaTable()[65535], 1.0f);

    ZvImage copy(*src);
    QVERIFY(copy.iccProfile().isEmpty());

    ZvImage byPtr;
    byPtr.clone(src);
    QCOMPARE(byPtr.iccProfile(), QByteArray("profile"));
    // The metadata object must be a separate one, or changing the clone's metadata would change
    // the source as well.
    QVERIFY(byPtr.metadata() != src->metadata());
}

void TestZvImage::tileCounts_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("tilesX");
    QTest::addColumn<int>("count");
    QTest::newRow("512") << 512 << 10 << 1 << 1;
    // Tiles are 512 pixels wide and high, and a part tile counts as a whole one: 513 needs 2
    // across. For 1025 x 513 that is 3 across and 2 down, 6 in all.
    QTest::newRow("513") << 513 << 10 << 2 << 2;
    QTest::newRow("1025x513") << 1025 << 513 << 3 << 6;
}

void TestZvImage::tileCounts()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, tilesX);
    QFETCH(int, count);
    ZvImage image(w, h, ZvImageFormat8, ZvColor(0, 0, 0, -1));
    QCOMPARE(image.widthTiles(), tilesX);
    QCOMPARE(image.tileCount(), count);
}

void TestZvImage::colourTempTint()
{
    ZvColor c(0, 0, 0, 0.7f);
    // Zero temperature and tint is neutral white. Alpha is not part of the conversion and keeps
    // its 0.7.
    c.fromTempTint(0, 0);
    QCOMPARE(c.red, 1.0f);
    QCOMPARE(c.green, 1.0f);
    QCOMPARE(c.blue, 1.0f);
    QCOMPARE(c.alpha, 0.7f);
    // Starts away from 0, so that the zeros checked below must have been written by the call.
    float temp = 5, tint = 5;
    c.toTempTint(temp, tint);
    QVERIFY(qAbs(temp) < 1e-6f);
    QVERIFY(qAbs(tint) < 1e-6f);

    // Temperature 1 halves red and doubles blue. The three factors 0.5, 1 and 2 are then divided
    // by their mean, 3.5 / 3, giving about 0.429, 0.857 and 1.714, so the average of the channels
    // stays 1.
    const float m = 3.5f / 3.0f;
    const ZvColor t = ZvColor::tempTint(1, 0);
    QVERIFY(qAbs(t.red - 0.5f / m) < 1e-6f);
    QVERIFY(qAbs(t.green - 1.0f / m) < 1e-6f);
    QVERIFY(qAbs(t.blue - 2.0f / m) < 1e-6f);
    QCOMPARE(t.alpha, 0.0f);
    // The inverse finds the temperature again.
    t.toTempTint(temp, tint);
    QVERIFY(qAbs(temp - 1.0f) < 1e-5f);
    QVERIFY(qAbs(tint) < 1e-5f);

    // Without red or blue the caller's temperature stays.
    temp = 0.25f;
    // The temperature comes from the relation of blue to red, which means nothing when one of them
    // is 0. The caller therefore has to set a starting value before the call.
    ZvColor(0, 1, 1, 1).toTempTint(temp, tint);
    QCOMPARE(temp, 0.25f);
}

// Alpha is left out of the text.
void TestZvImage::colourToString() { QCOMPARE(ZvColor(0.5f, 0.25f, 1, 1).toString(), QString("(0.5,0.25,1)")); }

// A lookup by name finds only registered types, so the registration has to have happened by the
// time this slot runs.
void TestZvImage::metaTypeName() { QVERIFY(QMetaType::fromName("ZvImageSPtr").isValid()); }

// ---------------------------------------------------------------- pixels

void TestZvImage::rawScale_data()
{
    QTest::addColumn<ZvImageFormat>("format");
    QTest::addColumn<ZvColor>("written");
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<ZvColor>("read");
    // Values are scaled by 256, rounded and limited to 255: 0.3 gives 76.8, stored as 77 and read
    // back as 77 / 256 = 0.30078125. So 1.0 does not survive a round trip; it comes back as 255 /
    // 256.
    QTest::newRow("8-bit") << ZvImageFormat8 << ZvColor(0.5f, 0.3f, 1.0f, 1.0f) << QList<int>{ 128, 77, 255, 255 }
                           << ZvColor(0.5f, 0.30078125f, 0.99609375f, 0.99609375f);
    QTest::newRow("8-bit negative") << ZvImageFormat8 << ZvColor(-1, 0.001f, 2, 0) << QList<int>{ 0, 0, 255, 0 }
                                    << ZvColor(0, 0, 0.99609375f, 0);
    QTest::newRow("16-bit") << ZvImageFormat16 << ZvColor(1.0f, 0.5f, 0, 1.0f) << QList<int>{ 65535, 32768, 0, 65535 }
                            << ZvColor(65535 / 65536.0f, 0.5f, 0, 65535 / 65536.0f);
    // Float pixels may go above 1, but a negative value reads back as 0. The empty list makes the
    // test skip the comparison of stored integers.
    QTest::newRow("float") << ZvImageFormatFloat << ZvColor(1.5f, -0.5f, 0.25f, 1) << QList<int>()
                           << ZvColor(1.5f, 0, 0.25f, 1);
}

void TestZvImage::rawScale()
{
    QFETCH(ZvImageFormat, format);
    QFETCH(ZvColor, written);
    QFETCH(QList<int>, stored);
    QFETCH(ZvColor, read);
    // The pixel used, (2, 1), is the last of the 3 x 2 image, so a wrong row or pixel step would
    // miss it.
    ZvImage image(3, 2, format, ZvColor(0, 0, 0, 0));
    image.setPixel(2, 1, written.red, written.green, written.blue, written.alpha);
    const uchar *p = image.data(2, 1, false);
    for (int c = 0; c < stored.size(); ++c) {
        const int v = format == ZvImageFormat8 ? p[c] : reinterpret_cast<const quint16 *>(p)[c];
        QCOMPARE(v, stored.at(c));
    }
    const ZvColor back = image.pixel(2, 1);
    QCOMPARE(back.red, read.red);
    QCOMPARE(back.green, read.green);
    QCOMPARE(back.blue, read.blue);
    QCOMPARE(back.alpha, read.alpha);
    // The pre-locked form is the same write.
    ZvImage other(3, 2, format, ZvColor(0, 0, 0, 0));
    other.setPixelPreLocked(2, 1, written);
    // Compares the raw bytes, since two different stored values could still look equal after
    // conversion.
    QCOMPARE(std::memcmp(other.data(2, 1, false), p, size_t(image.pixelBytes())), 0);
}

void TestZvImage::fillTruncates()
{
    // A fill cuts the fraction off where setPixel rounds: 0.3 * 256 = 76.8 becomes 76 here and 77
    // further down. A filled area and a pixel set to the same colour can thus differ by one step.
    ZvImage image(5, 3, ZvImageFormat8, ZvColor(0.3f, 0.3f, 0.3f, 1.0f));
    // Visits all 15 pixels, x as the remainder by 5 and y as the quotient.
    for (int i = 0; i < 15; ++i) {
        const uchar *p = image.data(unsigned(i % 5), unsigned(i / 5), false);
        QCOMPARE(int(p[0]), 76);
        QCOMPARE(int(p[2]), 76);
        QCOMPARE(int(p[3]), 255);
    }
    image.setPixel(0, 0, 0.3f, 0.3f, 0.3f, 1);
    QCOMPARE(int(image.data(0, 0, false)[0]), 77);

    ZvImage wide(7, 1, ZvImageFormat16, ZvColor(1, 0.5f, -1, 0.25f));
    // Reads the last pixel of an odd width, which a fill that works on groups of pixels could
    // leave out. The values also show the limits: 1 is held at 65535 and -1 at 0.
    const quint16 *q = reinterpret_cast<const quint16 *>(wide.data(6, 0, false));
    QCOMPARE(int(q[0]), 65535);
    QCOMPARE(int(q[1]), 32768);
    QCOMPARE(int(q[2]), 0);
    QCOMPARE(int(q[3]), 16384);
}

void TestZvImage::setPixelGamma8()
{
    ZvImage image(2, 2, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    // The colours are linear and are encoded on the way in: 0.5 ^ (1 / 2.2) * 255 is about 186.
    // Alpha is not encoded, so its 0.5 becomes 128.
    image.setPixelGamma(1, 1, 0.5f, 0.5f, 0.5f, 0.5f);
    const uchar *p = image.data(1, 1, false);
    QCOMPARE(int(p[0]), 186);
    QCOMPARE(int(p[3]), 128);
    const ZvColor c = image.pixelGamma(1, 1);
    // Reading goes through the table, so red returns as entry 186, about 0.4995, and not as
    // exactly 0.5.
    QCOMPARE(c.red, image.gammaTable()[186]);
    QCOMPARE(c.alpha, 0.5f);

    ZvImage deep(1, 1, ZvImageFormat16, ZvColor(0, 0, 0, 0));
    // 2.0 and -1.0 must be limited before they become 16-bit numbers, or they would wrap to
    // unrelated values.
    deep.setPixelGamma(0, 0, 1.0f, 2.0f, -1.0f, 1.0f);
    const quint16 *q = reinterpret_cast<const quint16 *>(deep.data(0, 0, false));
    QCOMPARE(int(q[0]), 65535);
    QCOMPARE(int(q[1]), 65535);
    QCOMPARE(int(q[2]), 0);
    QCOMPARE(int(q[3]), 65535);
    QCOMPARE(deep.pixelGamma(0, 0).red, 1.0f);
}

void TestZvImage::outsideReadsZero()
{
    ZvImage image(4, 3, ZvImageFormat8, ZvColor(1, 1, 1, 1));
    // One step beyond each of the four edges. The image is filled with ones, so a zero cannot have
    // come from a neighbouring pixel.
    for (const QPoint &p : { QPoint(-1, 0), QPoint(4, 0), QPoint(0, -1), QPoint(0, 3) }) {
        QCOMPARE(image.pixel(p.x(), p.y()).alpha, 0.0f);
        QCOMPARE(image.pixelGamma(p.x(), p.y()).red, 0.0f);
    }
    image.blendPixel(-1, 0, 0, 0, 0, 1); // nothing written, no crash
    image.blendPixelPreLocked(4, 0, 0, 0, 0, 1);
}

void TestZvImage::pixelRgbFloat()
{
    ZvImage image(1, 1, ZvImageFormatFloat, ZvColor(1.0f, 0.5f, 0.0f, 1.0f));
    const QRgb v = image.pixelRgb(0, 0);
    QCOMPARE(qAlpha(v), 255);
    QCOMPARE(qRed(v), 255);
    // pixelRgb scales a float value as it stands, giving 128 for 0.5, whereas toQImage encodes it
    // and gives 186. The two are not interchangeable for float images.
    QCOMPARE(qGreen(v), 128);
    QCOMPARE(qBlue(v), 0);

    ZvImage deep(1, 1, ZvImageFormat16, ZvColor(0, 0, 0, 0));
    reinterpret_cast<quint16 *>(deep.data(0, 0, true))[0] = 0x12ff;
    // The high byte is taken as it is: 0x12ff gives 0x12 and is not rounded up to 0x13.
    QCOMPARE(qRed(deep.pixelRgb(0, 0)), 0x12);
}

void TestZvImage::toQImage_data()
{
    QTest::addColumn<ZvImageFormat>("format");
    QTest::addColumn<QList<double>>("channels"); // stored values
    QTest::addColumn<uint>("expected");
    QTest::newRow("8-bit") << ZvImageFormat8 << QList<double>{ 10, 20, 30, 40 } << uint(qRgba(10, 20, 30, 40));
    QTest::newRow("16-bit high byte") << ZvImageFormat16 << QList<double>{ 0x0aff, 0x1400, 0x1e80, 0xffff }
                                      << uint(qRgba(10, 20, 30, 255));
    // Float pixels are gamma encoded for the picture, alpha included, so 0.5 becomes 186 in both
    // places.
    QTest::newRow("float encoded") << ZvImageFormatFloat << QList<double>{ 0.5, 0, 1, 0.5 }
                                   << uint(qRgba(186, 0, 255, 186));
}

void TestZvImage::toQImage()
{
    QFETCH(ZvImageFormat, format);
    QFETCH(QList<double>, channels);
    QFETCH(uint, expected);
    ZvImage image(3, 2, format, ZvColor(0, 0, 0, 0));
    // Writes the stored values straight into the block, so that no rounding by setPixel can blur
    // what toQImage does.
    uchar *p = image.data(1, 1, true);
    for (int c = 0; c < 4; ++c) {
        if (format == ZvImageFormat8)
            p[c] = uchar(channels.at(c));
        else if (format == ZvImageFormat16)
            reinterpret_cast<quint16 *>(p)[c] = quint16(channels.at(c));
        else
            reinterpret_cast<float *>(p)[c] = float(channels.at(c));
    }
    const QImage out = image.toQImage();
    QCOMPARE(out.format(), QImage::Format_ARGB32);
    QCOMPARE(out.size(), QSize(3, 2));
    QCOMPARE(uint(out.pixel(1, 1)), expected);
    QCOMPARE(uint(out.pixel(0, 0)), 0u);
    if (format == ZvImageFormat8) {
        // Skips one 4-byte pixel to reach x = 1. Format_ARGB32 lies in memory as blue, green, red,
        // alpha on a little-endian machine, so 10, 20, 30, 40 appears as 1e 14 0a 28.
        const uchar *bytes = out.constScanLine(1) + 4;
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(bytes), 4), QByteArray("\x1e\x14\x0a\x28", 4));
    }
}

void TestZvImage::fromQImage_data()
{
    QTest::addColumn<ZvImageFormat>("format");
    QTest::newRow("8-bit") << ZvImageFormat8;
    QTest::newRow("16-bit") << ZvImageFormat16;
    QTest::newRow("float") << ZvImageFormatFloat;
}

void TestZvImage::fromQImage()
{
    QFETCH(ZvImageFormat, format);
    // RGB32 has no alpha of its own, so the image must come out opaque.
    QImage src(4, 3, QImage::Format_RGB32); // converted on the way in
    src.fill(qRgb(51, 102, 255));
    src.setPixel(3, 2, qRgb(1, 2, 3));
    ZvImage image;
    image.fromQImage(src, format);
    QCOMPARE(image.width(), 4);
    QCOMPARE(image.height(), 3);
    QCOMPARE(image.format(), format);
    const uchar *p = image.data(0, 0, false);
    if (format == ZvImageFormat8) {
        QCOMPARE(int(p[0]), 51);
        QCOMPARE(int(p[2]), 255);
        QCOMPARE(int(p[3]), 255);
        QCOMPARE(int(image.data(3, 2, false)[2]), 3);
    } else if (format == ZvImageFormat16) {
        const quint16 *q = reinterpret_cast<const quint16 *>(p);
        // The 8-bit value goes into the high byte and the low byte stays 0: 51 becomes 13,056.
        // Opaque alpha is therefore 65,280 and not 65,535.
        QCOMPARE(int(q[0]), 51 * 256);
        QCOMPARE(int(q[3]), 255 * 256);
    } else {
        const float *f = reinterpret_cast<const float *>(p);
        QCOMPARE(f[0], float(51 / 255.0)); // encoded values, not decoded
        QCOMPARE(f[3], 1.0f);
    }
    // The QImage constructor gives an 8-bit copy.
    ZvImage fromCtor(src);
    QCOMPARE(fromCtor.format(), ZvImageFormat8);
    QCOMPARE(fromCtor.toQImage().pixel(3, 2), qRgb(1, 2, 3));
}

void TestZvImage::qimageRoundTripKeepsValues()
{
    QImage src(64, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x)
            src.setPixel(x, y, qRgba(x * 4, y * 16, 255 - x, (x * 7 + y) & 255));
    ZvImage image(src);
    QCOMPARE(image.toQImage(), src);
}

void TestZvImage::premultiply()
{
    // The image only supplies the format. The calls work on the buffers handed to them, and the
    // count is in pixels, not bytes.
    ZvImage image(1, 1, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    uchar unmul[8] = { 50, 100, 0, 128, 7, 7, 7, 0 };
    image.RGBAmulToRGBA(unmul, 2);
    // 50 * 255 / 128 = 99.6 is cut to 99 (0x63), and 100 gives 199 (0xc7). With alpha 0 there is
    // nothing to divide by, so the colour becomes 0.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(unmul), 8), QByteArray("\x63\xc7\x00\x80\x00\x00\x00\x00", 8));

    uchar mul[8] = { 200, 100, 50, 128, 9, 8, 7, 255 };
    image.RGBAtoRGBAmul(mul, 2);
    // 200 * 128 / 255 = 100.4 is cut to 100 (0x64). The second pixel is opaque and must stay as it
    // is.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(mul), 8), QByteArray("\x64\x32\x19\x80\x09\x08\x07\xff", 8));

    uchar src[8] = { 200, 100, 50, 128, 9, 8, 7, 255 };
    uchar rgb[6] = {};
    image.RGBAtoRGBmul(src, 2, rgb);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(rgb), 6), QByteArray("\x64\x32\x19\x09\x08\x07", 6));

    // Opaque runs around a translucent pixel: in place to RGB, and copied to RGBA.
    uchar mixed[16] = { 1, 2, 3, 255, 4, 5, 6, 255, 200, 100, 50, 128, 7, 8, 9, 255 };
    uchar copied[16] = {};
    // The copying form has to leave its source alone: the next call multiplies the same buffer
    // again, and 200 would end up as 50 instead of 100 if it had been changed here.
    image.RGBAtoRGBAmul(mixed, 4, copied);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(copied), 16),
             QByteArray("\x01\x02\x03\xff\x04\x05\x06\xff\x64\x32\x19\x80\x07\x08\x09\xff", 16));
    image.RGBAtoRGBmul(mixed, 4);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(mixed), 12),
             QByteArray("\x01\x02\x03\x04\x05\x06\x64\x32\x19\x07\x08\x09", 12));

    // A colour above its alpha saturates instead of wrapping.
    uchar over[4] = { 200, 10, 0, 100 };
    image.RGBAmulToRGBA(over, 1);
    QCOMPARE(int(over[0]), 255);

    ZvImage deep(1, 1, ZvImageFormat16, ZvColor(0, 0, 0, 0));
    quint16 d[4] = { 65535, 30000, 0, 32768 };
    deep.RGBAtoRGBAmul(reinterpret_cast<uchar *>(d), 1);
    QCOMPARE(int(d[0]), 32768);
    // The product 983,040,000 still fits in 32 unsigned bits; the division then gives 15,000.
    QCOMPARE(int(d[1]), int(30000u * 32768u / 65535u));
    deep.RGBAmulToRGBA(reinterpret_cast<uchar *>(d), 1);
    QCOMPARE(int(d[0]), 65535);

    ZvImage flt(1, 1, ZvImageFormatFloat, ZvColor(0, 0, 0, 0));
    float f[4] = { 0.8f, 0.4f, 0.2f, 0.5f };
    flt.RGBAtoRGBAmul(reinterpret_cast<uchar *>(f), 1);
    QCOMPARE(f[0], 0.4f);
    flt.RGBAmulToRGBA(reinterpret_cast<uchar *>(f), 1);
    QCOMPARE(f[0], 0.8f);
}

void TestZvImage::rgbToRgba16()
{
    ZvImage image(1, 1, ZvImageFormat16, ZvColor(0, 0, 0, 0));
    // The buffer has room for the 12 values of the result, but only 9 are filled. The expansion
    // happens in place, so it must not write the first pixel's alpha at index 3 before the 400
    // there has been read.
    quint16 buf[12] = { 1, 2, 3, 400, 500, 600, 7000, 8000, 9000 };
    image.RGBtoRGBA(reinterpret_cast<uchar *>(buf), 3);
    const quint16 expected[12] = { 1, 2, 3, 65535, 400, 500, 600, 65535, 7000, 8000, 9000, 65535 };
    QCOMPARE(std::memcmp(buf, expected, sizeof buf), 0);
}

void TestZvImage::rgbaToRgbAndInvert()
{
    ZvImage image(1, 1, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    uchar buf[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    // Only alpha is inverted: 255 - 4 = 251 and 255 - 8 = 247. The colours are checked after the
    // alpha has been stripped below.
    image.RGBAinv(buf, 2);
    QCOMPARE(int(buf[3]), 251);
    QCOMPARE(int(buf[7]), 247);
    image.RGBAtoRGB(buf, 2);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(buf), 6), QByteArray("\x01\x02\x03\x05\x06\x07", 6));

    ZvImage flt(1, 1, ZvImageFormatFloat, ZvColor(0, 0, 0, 0));
    float f[4] = { 0, 0, 0, 0.25f };
    flt.RGBAinv(reinterpret_cast<uchar *>(f), 1);
    QCOMPARE(f[3], 0.75f);
}

void TestZvImage::swapBytes()
{
    ZvImage deep(1, 1, ZvImageFormat16, ZvColor(0, 0, 0, 0));
    quint16 q[4] = { 0x1234, 0xabcd, 0x00ff, 0xff00 };
    // Bytes are swapped within each channel, two for 16-bit and four for float, and the channels
    // keep their places. With 8 bits there is nothing to swap, so the call must change nothing.
    deep.RGBASwapByte(reinterpret_cast<uchar *>(q), 1);
    QCOMPARE(int(q[0]), 0x3412);
    QCOMPARE(int(q[3]), 0x00ff);

    ZvImage flt(1, 1, ZvImageFormatFloat, ZvColor(0, 0, 0, 0));
    quint32 f[4] = { 0x11223344, 0, 0, 0 };
    flt.RGBASwapByte(reinterpret_cast<uchar *>(f), 1);
    QCOMPARE(f[0], 0x44332211u);

    ZvImage byte(1, 1, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    uchar b[4] = { 1, 2, 3, 4 };
    byte.RGBASwapByte(b, 1);
    QCOMPARE(int(b[0]), 1);
}

void TestZvImage::blend()
{
    ZvImage image(2, 1, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    image.setPixel(0, 0, 0.25f, 0.5f, 0.75f, 0.5f);
    // The last argument is the strength of the blend, not a new alpha: at 1 the colour is replaced
    // and the pixel keeps its own alpha of 0.5. Red reads 255 / 256 because of the limit on
    // storing 1.0.
    image.blendPixel(0, 0, 1.0f, 0.0f, 0.5f, 1.0f);
    ZvColor c = image.pixel(0, 0);
    QCOMPARE(c.red, 255 / 256.0f);
    QCOMPARE(c.green, 0.0f);
    QCOMPARE(c.blue, 0.5f);
    QCOMPARE(c.alpha, 0.5f); // alpha keeps its value

    image.setPixel(1, 0, 0.25f, 0.5f, 0.75f, 0.5f);
    image.blendPixelPreLocked(1, 0, 1.0f, 1.0f, 1.0f, 0.0f);
    c = image.pixel(1, 0);
    QCOMPARE(c.red, 0.25f);
    QCOMPARE(c.blue, 0.75f);
    // Halfway to black: 0.5 * (1 - 0.5) + 0 * 0.5 = 0.25 for green. The strength 0 call before it
    // must have left the 0.5 in place for this to hold.
    image.blendPixelPreLocked(1, 0, 0.0f, 0.0f, 0.0f, 0.5f);
    QCOMPARE(image.pixel(1, 0).green, 0.25f);
}

QTEST_GUILESS_MAIN(TestZvImage)
#include "tst_zvimage.moc"
