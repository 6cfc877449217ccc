// Pixel functions, encoders and geometry helpers over QImage and ZvImage.
#include <QtTest>

#include "core/zvimage.h"
#include "imagehelpers/zvimagehelpers.h"

namespace {

QImage solid(int w, int h, QRgb colour, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(w, h, format);
    // The colour is stored as the raw pixel value, so in ARGB32 a partly transparent colour keeps
    // its alpha unblended.
    image.fill(colour);
    return image;
}

// w x h image whose pixel (x, y) is (x * 10, y * 10, 100 + x + y) with alpha 0x80.
QImage numbered(int w, int h)
{
    // Pixel (2, 1), for example, is (20, 10, 102 + 1). Every position gets its own colour, so a
    // misplaced pixel shows. Keep w and h at 26 or less: from 26 on, x * 10 no longer fits into
    // eight bits and wraps.
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(x * 10, y * 10, 100 + x + y, 0x80));
    return image;
}

// For functions whose result drops the source's alpha: the colour stays and alpha becomes 255.
QRgb opaque(QRgb p) { return p | 0xFF000000u; }

// A picture with detail, so that JPEG quality shows in the size.
QImage noisy(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // The fixed seed makes the picture the same in every run, so the size comparison built on it
    // can't vary.
    quint32 seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Unsigned arithmetic wraps at 32 bits by definition, which this generator relies on.
            // Red and green come from the two upper bytes, which vary better than the low bits;
            // blue is a plain ramp over x.
            seed = seed * 1103515245u + 12345u;
            image.setPixel(x, y, qRgb(int(seed >> 24), int((seed >> 16) & 255), (x * 4) & 255));
        }
    return image;
}

} // namespace

// Each slot builds small images with known pixels, runs one group of helpers and compares single
// pixels, chosen mostly at corners and borders, where an index that is off by one shows. The slots
// share no state and may run in any order.
class TstZvImageHelpers : public QObject
{
    Q_OBJECT

private slots:
    void tint_data();
    void tint();
    void tintConvertsOtherFormats();
    void macPalette();
    void quarterTurns();
    void insertAndFill();
    void growBorder();
    void growBorderZvImage();
    void growBorderZvImageClipsToDestination();
    void holodeck();
    void exposureMasks_data();
    void exposureMasks();
    void exposureMasksLargeAndReused();
    void fadeAndLighten();
    void emptyImagesEncodeToNothing();
    void jpegRoundTrip();
    void pngRoundTrip();
    void base64RoundTrip();
};

void TstZvImageHelpers::tint_data()
{
    QTest::addColumn<QRgb>("source");
    QTest::addColumn<QRgb>("grey");
    QTest::addColumn<QRgb>("sepia");
    // White gives 254, not 255, because of truncation. In each row the sepia colour is the grey
    // value in red, 0.7 of it in green and a quarter in blue, cut to whole numbers: 79 gives 55
    // and 19.
    QTest::newRow("white") << qRgb(255, 255, 255) << qRgb(254, 254, 254) << qRgb(254, 177, 63);
    QTest::newRow("red") << qRgb(255, 0, 0) << qRgb(79, 79, 79) << qRgb(79, 55, 19);
    // The source's alpha of 0 neither changes the tint nor survives it: the expected colours are
    // opaque.
    QTest::newRow("transparent blue") << qRgba(0, 0, 255, 0) << qRgb(14, 14, 14) << qRgb(14, 9, 3);
    QTest::newRow("black") << qRgb(0, 0, 0) << qRgb(0, 0, 0) << qRgb(0, 0, 0);
}

void TstZvImageHelpers::tint()
{
    QFETCH(QRgb, source);
    QFETCH(QRgb, grey);
    QFETCH(QRgb, sepia);
    QImage a = solid(3, 2, source);
    convertToGrayscale(a);
    // (2, 1) is the last pixel of the 3 x 2 image, so a loop that stops early is noticed.
    QCOMPARE(a.pixel(2, 1), grey);
    QImage b = solid(3, 2, source);
    convertToSepia(b);
    QCOMPARE(b.pixel(2, 1), sepia);
}

void TstZvImageHelpers::tintConvertsOtherFormats()
{
    // A 24-bit image is not read as 32-bit words past its rows.
    QImage image = solid(5, 3, qRgb(255, 255, 255), QImage::Format_RGB888);
    // A row of five RGB888 pixels has 15 bytes, padded to 16, while five 32-bit words would take
    // 20. The image must therefore be converted before it is walked as QRgb.
    convertToGrayscale(image);
    QCOMPARE(image.pixel(4, 2), qRgb(254, 254, 254));
    // A null image has no pixel memory, so the call has to leave it null.
    QImage null;
    convertToSepia(null);
    QVERIFY(null.isNull());
}

void TstZvImageHelpers::macPalette()
{
    // One pixel for each case: the first table entry, a saturated colour, a grey from the ramp at
    // the end, and black as the last entry.
    QImage source(4, 1, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(255, 255, 255));
    source.setPixel(1, 0, qRgb(255, 0, 0));
    source.setPixel(2, 0, qRgb(136, 136, 136));
    source.setPixel(3, 0, qRgb(0, 0, 0));
    const QImage mac = convertToMac(source);
    QCOMPARE(mac.format(), QImage::Format_Indexed8);
    const QVector<QRgb> table = mac.colorTable();
    QCOMPARE(table.size(), 256);
    QCOMPARE(table[0], qRgb(255, 255, 255));
    // The first 215 entries step each channel down from 255 by 51, with blue running fastest, so
    // entry 1 has blue 204.
    QCOMPARE(table[1], qRgb(255, 255, 204));
    QCOMPARE(table[214], qRgb(0, 0, 51));
    // Black would be next in the stepping; instead the single-channel ramps start here, ten
    // entries each for red, green and blue, and black moves to 255.
    QCOMPARE(table[215], qRgb(238, 0, 0));
    QCOMPARE(table[225], qRgb(0, 238, 0));
    QCOMPARE(table[244], qRgb(0, 0, 17));
    QCOMPARE(table[249], qRgb(136, 136, 136));
    QCOMPARE(table[255], qRgb(0, 0, 0));
    QCOMPARE(mac.pixelIndex(0, 0), 0);
    // Red stays at its first step while green and blue are at their last, the fifth: 5 * 6 + 5 =
    // 35.
    QCOMPARE(mac.pixelIndex(1, 0), 35);
    // 136 is no multiple of 51, so the match has to come from the grey ramp and not from the
    // stepped colours.
    QCOMPARE(mac.pixelIndex(2, 0), 249);
    QCOMPARE(mac.pixelIndex(3, 0), 255);
    QVERIFY(convertToMac(QImage()).isNull());

    ZvImage image(source);
    // The ZvImage overload must choose the same index as the QImage one.
    QCOMPARE(convertToMac(image).pixelIndex(1, 0), 35);
}

void TstZvImageHelpers::quarterTurns()
{
    const QImage src = numbered(3, 2);
    // The turn is counter-clockwise: result (x, y) comes from source (width - 1 - y, x). Width and
    // height differ, so swapped bounds would show.
    const QImage r90 = imageRot90(src);
    QCOMPARE(r90.size(), QSize(2, 3));
    // The format has an alpha channel, but the values are opaque: the source's 0x80 is replaced by
    // 255.
    QCOMPARE(r90.format(), QImage::Format_ARGB32);
    QCOMPARE(r90.pixel(0, 0), opaque(src.pixel(2, 0))); // right column becomes the top row
    QCOMPARE(r90.pixel(1, 0), opaque(src.pixel(2, 1)));
    QCOMPARE(r90.pixel(0, 2), opaque(src.pixel(0, 0)));
    // The clockwise turn: result (x, y) comes from source (y, height - 1 - x), so (1, 2) reads (2,
    // 0).
    const QImage r270 = imageRot270(src);
    QCOMPARE(r270.size(), QSize(2, 3));
    QCOMPARE(r270.pixel(0, 0), opaque(src.pixel(0, 1))); // bottom-left becomes top-left
    QCOMPARE(r270.pixel(1, 2), opaque(src.pixel(2, 0)));
    const QImage r180 = imageRot180(src);
    QCOMPARE(r180.size(), QSize(3, 2));
    QCOMPARE(r180.pixel(0, 0), opaque(src.pixel(2, 1)));
    QCOMPARE(r180.pixel(2, 0), opaque(src.pixel(0, 1)));
    // Four quarter turns give the opaque original.
    QCOMPARE(imageRot90(imageRot90(r180)),
             src.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32));
    // The opposite turns cancel out. The detour over RGB32 drops the source's alpha of 0x80, and
    // converting back sets 255, as the rotations do.
    QCOMPARE(imageRot270(r90), src.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32));
}

void TstZvImageHelpers::insertAndFill()
{
    QImage dst = solid(6, 4, qRgb(0, 0, 0), QImage::Format_RGB32);
    const QImage src = numbered(3, 2);
    // The 3 x 2 source covers columns 2 to 4 and rows 1 to 2. The checks take its first and last
    // pixel and the neighbours directly left and right of it.
    insertImage(dst, 2, 1, src);
    QCOMPARE(dst.pixel(2, 1), opaque(src.pixel(0, 0)));
    QCOMPARE(dst.pixel(4, 2), opaque(src.pixel(2, 1)));
    QCOMPARE(dst.pixel(1, 1), qRgb(0, 0, 0));
    QCOMPARE(dst.pixel(5, 1), qRgb(0, 0, 0));

    // Partly or wholly outside: only the part inside is copied.
    QImage edge = solid(4, 3, qRgb(0, 0, 0), QImage::Format_RGB32);
    // Column -1 cuts off the source's first column, so source (1, 0) lands at (0, 2). Row 2 is the
    // last of three, so the second source row is cut off too.
    insertImage(edge, -1, 2, src);
    QCOMPARE(edge.pixel(0, 2), opaque(src.pixel(1, 0)));
    QCOMPARE(edge.pixel(1, 2), opaque(src.pixel(2, 0)));
    QCOMPARE(edge.pixel(2, 2), qRgb(0, 0, 0));
    // QImage copies share their pixels until one of them is written to. If an insert below changed
    // edge, edge would detach and this copy would keep the old values to compare with.
    const QImage before = edge;
    insertImage(edge, 10, 10, src);
    // At (-5, -5) a 3 x 2 source ends at (-3, -4), still outside, so nothing may be copied.
    insertImage(edge, -5, -5, src);
    QCOMPARE(edge, before);

    QImage fill = solid(5, 5, qRgb(0, 0, 0), QImage::Format_ARGB32);
    // Covers columns 1 to 2 and rows 1 to 3. Pixels (3, 3) and (2, 4) lie one step beyond the end
    // in each direction.
    fillRectangle(fill, 1, 1, 2, 3, qRgba(10, 20, 30, 40));
    QCOMPARE(fill.pixel(1, 1), qRgba(10, 20, 30, 40)); // stored, not blended
    QCOMPARE(fill.pixel(2, 3), qRgba(10, 20, 30, 40));
    QCOMPARE(fill.pixel(3, 3), qRgb(0, 0, 0));
    QCOMPARE(fill.pixel(2, 4), qRgb(0, 0, 0));
    // A width of zero draws nothing, even though the height is valid.
    fillRectangle(fill, 0, 0, 0, 5, qRgb(1, 1, 1));
    QCOMPARE(fill.pixel(0, 0), qRgb(0, 0, 0));
    // Rows -2 to 1 are asked for, so rows 0 and 1 remain; of the 100 columns only 3 and 4 exist.
    fillRectangle(fill, 3, -2, 100, 4, qRgb(9, 9, 9)); // clipped at the edges
    QCOMPARE(fill.pixel(4, 0), qRgb(9, 9, 9));
    QCOMPARE(fill.pixel(4, 1), qRgb(9, 9, 9));
    QCOMPARE(fill.pixel(4, 2), qRgb(0, 0, 0));
    QCOMPARE(fill.pixel(2, 0), qRgb(0, 0, 0));
}

void TstZvImageHelpers::growBorder()
{
    QImage src(2, 2, QImage::Format_ARGB32);
    // The half-transparent corner tells the two ways of copying apart: the inner copy becomes
    // opaque, while the border repeats the source value with its alpha.
    const QRgb tl = qRgba(255, 0, 0, 128), tr = qRgb(0, 255, 0), bl = qRgb(0, 0, 255), br = qRgb(9, 9, 9);
    src.setPixel(0, 0, tl);
    src.setPixel(1, 0, tr);
    src.setPixel(0, 1, bl);
    src.setPixel(1, 1, br);
    // The size grows by the border on both sides, 2 + 2 * 2 = 6, and source pixel (x, y) lands at
    // (x + 2, y + 2).
    const QImage out = imageGrowBorder(src, 2);
    QCOMPARE(out.size(), QSize(6, 6));
    QCOMPARE(out.format(), QImage::Format_ARGB32);
    QCOMPARE(out.pixel(2, 2), opaque(tl)); // the copy is opaque
    QCOMPARE(out.pixel(3, 3), br);
    QCOMPARE(out.pixel(0, 0), tl); // corners and edges keep the source values
    // Left of the first source row, then above the first source column: edges repeat the nearest
    // source pixel.
    QCOMPARE(out.pixel(1, 2), tl);
    QCOMPARE(out.pixel(2, 0), tl);
    QCOMPARE(out.pixel(5, 0), tr);
    QCOMPARE(out.pixel(4, 2), tr);
    QCOMPARE(out.pixel(0, 5), bl);
    QCOMPARE(out.pixel(2, 4), bl);
    QCOMPARE(out.pixel(5, 5), br);
    QCOMPARE(out.pixel(3, 5), br);
    QCOMPARE(imageGrowBorder(src, 0).size(), QSize(2, 2));
    // A negative border counts as none; it must not shrink the picture.
    QCOMPARE(imageGrowBorder(src, -3).size(), QSize(2, 2));
    QVERIFY(imageGrowBorder(QImage(), 2).isNull());
    // 2 + 2 * (INT_MAX - 1) doesn't fit into an int. The result is a null image, not one of a
    // wrapped size.
    QVERIFY(imageGrowBorder(src, INT_MAX - 1).isNull());
}

void TstZvImageHelpers::growBorderZvImage()
{
    QImage q(2, 2, QImage::Format_ARGB32);
    q.setPixel(0, 0, qRgb(200, 0, 0));
    q.setPixel(1, 0, qRgb(0, 200, 0));
    q.setPixel(0, 1, qRgb(0, 0, 200));
    q.setPixel(1, 1, qRgb(50, 50, 50));
    auto source = QSharedPointer<ZvImage>::create(q);
    // Without a destination the function creates one that just fits: 2 + 2 * 3 = 8 pixels each
    // way.
    auto out = imageGrowBorder(source, QSharedPointer<ZvImage>(), 3, QPoint(0, 0));
    QVERIFY(out);
    QCOMPARE(out->width(), 8);
    QCOMPARE(out->height(), 8);
    QCOMPARE(out->format(), ZvImageFormat8);
    const QImage img = out->toQImage();
    QCOMPARE(img.pixel(3, 3), qRgb(200, 0, 0));
    QCOMPARE(img.pixel(0, 0), qRgb(200, 0, 0));
    QCOMPARE(img.pixel(7, 0), qRgb(0, 200, 0));
    QCOMPARE(img.pixel(4, 1), qRgb(0, 200, 0));
    QCOMPARE(img.pixel(0, 7), qRgb(0, 0, 200));
    QCOMPARE(img.pixel(7, 4), qRgb(50, 50, 50));
    QCOMPARE(img.pixel(7, 7), qRgb(50, 50, 50));

    // Into a given destination at an offset.
    auto dest = QSharedPointer<ZvImage>::create(12, 10, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    // The given destination is also the return value. The offset places the corner of the border,
    // not of the source: the 4 x 4 result covers (5, 4) to (8, 7), and the source itself starts at
    // (6, 5).
    QCOMPARE(imageGrowBorder(source, dest, 1, QPoint(5, 4)), dest);
    const QImage d = dest->toQImage();
    QCOMPARE(d.pixel(5, 4), qRgb(200, 0, 0));
    QCOMPARE(d.pixel(6, 5), qRgb(200, 0, 0));
    QCOMPARE(d.pixel(8, 7), qRgb(50, 50, 50));
    // Pixels directly outside the covered area keep the transparent fill of the destination.
    QCOMPARE(qAlpha(d.pixel(4, 4)), 0);
    QCOMPARE(qAlpha(d.pixel(9, 8)), 0);
}

void TstZvImageHelpers::growBorderZvImageClipsToDestination()
{
    // A destination too small for the offset and border is written only inside.
    auto source = QSharedPointer<ZvImage>::create(solid(4, 4, qRgb(10, 20, 30)));
    auto dest = QSharedPointer<ZvImage>::create(3, 3, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    // With the border the picture is 4 + 2 * 4 = 12 pixels wide and high. From (-6, 1) it covers
    // columns -6 to 5 and rows 1 to 12, so the 3 x 3 destination gets rows 1 and 2, and row 0
    // stays transparent.
    imageGrowBorder(source, dest, 4, QPoint(-6, 1));
    QCOMPARE(dest->width(), 3);
    const QImage d = dest->toQImage();
    QCOMPARE(d.pixel(0, 2), qRgb(10, 20, 30));
    QCOMPARE(qAlpha(d.pixel(0, 0)), 0);
    // From here on nothing may change, whether the area lies outside or its size or position
    // exceeds the range of int. d keeps the state of the first call for all these comparisons.
    imageGrowBorder(source, dest, 2, QPoint(100, -100));
    QCOMPARE(dest->toQImage(), d);
    imageGrowBorder(source, dest, INT_MAX, QPoint(0, 0));
    QCOMPARE(dest->toQImage(), d);
    imageGrowBorder(source, dest, 100000, QPoint(INT_MIN, INT_MAX)); // quick, nothing inside
    QCOMPARE(dest->toQImage(), d);
    // With no destination given, the new image would need an impossible size, so the result is a
    // null pointer.
    QVERIFY(!imageGrowBorder(source, QSharedPointer<ZvImage>(), INT_MAX, QPoint(0, 0)));
}

void TstZvImageHelpers::holodeck()
{
    // Number 7 gives a plain black picture without grid lines.
    const QImage black = getHolodeck(7);
    QCOMPARE(black.size(), QSize(1024, 1024));
    QCOMPARE(black.format(), QImage::Format_RGB32);
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024; x += 7)
            QCOMPARE(black.pixel(x, y), qRgb(0, 0, 0));

    const QImage grid = getHolodeck(0);
    // Neither row 1 nor column 1 is a grid line, so this pixel shows the background between the
    // lines.
    const QRgb fill = grid.pixel(1, 1);
    QList<int> columns;
    // Row 5 lies between two horizontal lines, so just the vertical lines differ from the
    // background here.
    for (int x = 0; x < 1024; ++x)
        if (grid.pixel(x, 5) != fill)
            columns.append(x);
    // The gaps shrink from 82 at the edges to about 45 in the middle. Both border columns, 0 and
    // 1023, are lines themselves.
    const QList<int> expected{ 0,   82,  153, 216, 273, 325, 374, 421, 467, 512,
                               556, 602, 649, 698, 750, 807, 870, 941, 1023 };
    QCOMPARE(columns, expected);
    QVERIFY(grid.pixel(0, 5) != grid.pixel(82, 5));   // even and odd lines differ
    QCOMPARE(grid.pixel(5, 512), grid.pixel(512, 5)); // rows and columns alike
    QVERIFY(getHolodeck(1).pixel(1, 1) != fill);
    // A saturation of 0 means that number 5 has a grey background.
    QCOMPARE(QColor(getHolodeck(5).pixel(1, 1)).hslSaturation(), 0);
}

void TstZvImageHelpers::exposureMasks_data()
{
    QTest::addColumn<QRgb>("source");
    QTest::addColumn<QRgb>("high");
    QTest::addColumn<QRgb>("low");
    // A single channel below 240 makes the high mask black, even when the others are at 255. The
    // low mask is white as soon as one channel is above 15.
    QTest::newRow("239,255,255") << qRgb(239, 255, 255) << qRgb(0, 0, 0) << qRgb(255, 255, 255);
    QTest::newRow("white") << qRgba(255, 255, 255, 7) << qRgb(255, 255, 255) << qRgb(255, 255, 255);
    // Within the top sixteen values the mask is coloured. The channels lie 8, 0 and 15 above 240,
    // and the row "8,0,15" has the same distances from 0, so its low mask has the same colour.
    QTest::newRow("248,240,255") << qRgb(248, 240, 255) << qRgb(196, 0, 127) << qRgb(255, 255, 255);
    QTest::newRow("16,0,0") << qRgb(16, 0, 0) << qRgb(0, 0, 0) << qRgb(255, 255, 255);
    // Black is the end point of the low mask and stays black, as white stays white in the high
    // one. The source's alpha of 0 has no effect.
    QTest::newRow("black") << qRgba(0, 0, 0, 0) << qRgb(0, 0, 0) << qRgb(0, 0, 0);
    QTest::newRow("8,0,15") << qRgb(8, 0, 15) << qRgb(0, 0, 0) << qRgb(196, 0, 127);
}

void TstZvImageHelpers::exposureMasks()
{
    QFETCH(QRgb, source);
    QFETCH(QRgb, high);
    QFETCH(QRgb, low);
    const QImage src = solid(3, 2, source);
    const QImage h = highKeyMask(src);
    const QImage l = lowKeyMask(src);
    QCOMPARE(h.format(), QImage::Format_RGB32);
    QCOMPARE(h.size(), src.size());
    QCOMPARE(h.pixel(2, 1), high);
    QCOMPARE(l.pixel(2, 1), low);
}

// Large pictures go in row bands on the pool; every band must apply the same rule, the last
// uneven one included, and the target's memory is reused only when nothing else holds it.
void TstZvImageHelpers::exposureMasksLargeAndReused()
{
    // 799 rows can't be split evenly into 2, 4 or 8 bands.
    QImage src(1501, 799, QImage::Format_ARGB32);
    quint32 seed = 7;
    for (int y = 0; y < src.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(src.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            // Mostly near the ends, where the masks have work to do.
            const int base = (seed >> 31) ? 236 : 0;
            // The top bit of the seed chooses the range 236 to 255 or 0 to 19. Both cross the
            // limits at 240 and 15, and 236 + 19 is exactly 255, so no channel overflows.
            line[x] = qRgba(base + int((seed >> 4) % 20), base + int((seed >> 9) % 20), base + int((seed >> 14) % 20),
                            int(seed >> 24));
        }
    }
    const QImage high = highKeyMask(src);
    const QImage low = lowKeyMask(src);
    for (int y = 0; y < src.height(); ++y) {
        for (int x = 0; x < src.width(); ++x) {
            // A one-pixel image can't be split into bands, so its mask serves as the reference for
            // this pixel.
            const QImage one = solid(1, 1, src.pixel(x, y));
            if (high.pixel(x, y) != highKeyMask(one).pixel(0, 0) || low.pixel(x, y) != lowKeyMask(one).pixel(0, 0))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 differs from the one-pixel rule").arg(x).arg(y)));
        }
    }

    QImage into;
    highKeyMask(src, into);
    QCOMPARE(into, high);
    // constBits() doesn't detach, so reading the address neither copies the pixels nor changes who
    // owns them.
    const uchar *memory = into.constBits();
    lowKeyMask(src, into);
    QCOMPARE(into.constBits(), memory);
    QCOMPARE(into, low);

    // The copy shares its pixels with into. The next call has to give into new memory, or held
    // would change along with it.
    const QImage held = into; // another owner: the next mask must not write into it
    highKeyMask(src, into);
    QCOMPARE(held, low);
    QCOMPARE(into, high);
    QVERIFY(into.constBits() != held.constBits());

    // A target of another size can't be reused and has to be replaced.
    QImage wrongSize(10, 10, QImage::Format_RGB32);
    highKeyMask(src, wrongSize);
    QCOMPARE(wrongSize, high);
}

void TstZvImageHelpers::fadeAndLighten()
{
    QImage image = solid(2, 2, qRgba(10, 20, 30, 201));
    fadeImage(image, 0.5f);
    // 201 * 0.5 is 100.5, which is cut to 100. The colour channels aren't multiplied.
    QCOMPARE(image.pixel(1, 1), qRgba(10, 20, 30, 100));
    fadeImage(image, 2.0f); // above 1 counts as 1
    QCOMPARE(image.pixel(1, 1), qRgba(10, 20, 30, 100));
    // RGB32 has no usable alpha, so the image itself is converted to ARGB32 first. 255 * 0.5 then
    // gives 127.
    QImage rgb = solid(2, 2, qRgb(1, 2, 3), QImage::Format_RGB32);
    fadeImage(rgb, 0.5f);
    QCOMPARE(rgb.format(), QImage::Format_ARGB32);
    QCOMPARE(rgb.pixel(0, 0), qRgba(1, 2, 3, 127));
    fadeImage(rgb, 0.0f);
    QCOMPARE(qAlpha(rgb.pixel(0, 0)), 0);

    QImage icon(3, 1, QImage::Format_ARGB32);
    icon.setPixel(0, 0, qRgba(100, 50, 50, 90));
    // Two equal pixels followed by a different one: a result carried over from the pixel before
    // would show in the third.
    icon.setPixel(1, 0, qRgba(100, 50, 50, 90));
    icon.setPixel(2, 0, qRgb(0, 0, 100));
    lighterImage(icon, 150);
    // QColor serves as the reference, so the helper must give what lighter() gives while the alpha
    // of 90 stays.
    QCOMPARE(icon.pixel(0, 0), QColor::fromRgba(qRgba(100, 50, 50, 90)).lighter(150).rgba());
    QCOMPARE(qAlpha(icon.pixel(1, 0)), 90);
    QCOMPARE(icon.pixel(2, 0), qRgb(0, 0, 150));
}

void TstZvImageHelpers::emptyImagesEncodeToNothing()
{
    // Three kinds of nothing have to end in an empty byte array: a null QImage, a ZvImage without
    // pixels and a null pointer.
    QVERIFY(getImageJpeg(QImage(), 90).isEmpty());
    QVERIFY(getImagePNG(QImage()).isEmpty());
    QVERIFY(getImageQtPNG(QImage()).isEmpty());
    QVERIFY(getImageJpeg(QSharedPointer<ZvImage>::create(), 90).isEmpty());
    QVERIFY(getImagePNG(QSharedPointer<ZvImage>::create()).isEmpty());
    QVERIFY(getImageJpeg(QSharedPointer<ZvImage>(), 90).isEmpty());
    QVERIFY(getImagePNG(QSharedPointer<ZvImage>()).isEmpty());
}

void TstZvImageHelpers::jpegRoundTrip()
{
    QImage picture = solid(64, 48, qRgb(200, 40, 40));
    // The colours meet at column 32, on a boundary of JPEG's 8 and 16 pixel blocks, so they don't
    // bleed into each other. The samples at 8 and 56 lie well inside each half.
    fillRectangle(picture, 32, 0, 32, 48, qRgb(20, 60, 220));
    QByteArray bytes = getImageJpeg(picture, 95);
    // The marker that starts every JPEG stream.
    QVERIFY(bytes.startsWith("\xFF\xD8"));
    ZvImage loaded;
    QVERIFY(loaded.fromData(&bytes, QSharedPointer<ZvProgress>()));
    QCOMPARE(loaded.width(), 64);
    QCOMPARE(loaded.height(), 48);
    const QColor left(loaded.pixelRgb(8, 24)), right(loaded.pixelRgb(56, 24));
    // JPEG is lossy, so the channels may be off by up to 5.
    QVERIFY2(qAbs(left.red() - 200) < 6 && qAbs(left.green() - 40) < 6 && qAbs(left.blue() - 40) < 6,
             qPrintable(left.name()));
    QVERIFY2(qAbs(right.red() - 20) < 6 && qAbs(right.blue() - 220) < 6, qPrintable(right.name()));

    // The quality reaches the writer; the library image is written as it is.
    const QImage detail = noisy(96, 64);
    // This needs a picture with detail: flat areas compress to nearly nothing at either quality.
    QVERIFY(getImageJpeg(detail, 20).size() < getImageJpeg(detail, 95).size());
    auto zv = QSharedPointer<ZvImage>::create(detail);
    QByteArray fromZv = getImageJpeg(zv, 80);
    ZvImage again;
    QVERIFY(again.fromData(&fromZv, QSharedPointer<ZvProgress>()));
    QCOMPARE(again.width(), 96);
}

void TstZvImageHelpers::pngRoundTrip()
{
    const QImage picture = numbered(7, 5);
    QByteArray ours = getImagePNG(picture);
    // The full eight-byte PNG signature. The hex escape ends before the P, which is no hex digit.
    QVERIFY(ours.startsWith("\x89PNG\r\n\x1a\n"));
    ZvImage loaded;
    QVERIFY(loaded.fromData(&ours, QSharedPointer<ZvProgress>()));
    // The pixels are half transparent, so equality also shows that the colours weren't
    // premultiplied by alpha on the way.
    QCOMPARE(loaded.toQImage().convertToFormat(QImage::Format_ARGB32), picture);

    // A 16-bit library image keeps its depth and values.
    auto deep = QSharedPointer<ZvImage>::create(3, 2, ZvImageFormat16, ZvColor(0, 0, 0, 1));
    // 0.25 lies between two 8-bit steps, 0.25 * 255 = 63.75, so a detour over 8 bits would change
    // it enough to fail below.
    deep->setPixel(1, 1, 0.25f, 0.5f, 0.75f, 1.0f);
    QByteArray deepBytes = getImagePNG(deep);
    ZvImage deepLoaded;
    QVERIFY(deepLoaded.fromData(&deepBytes, QSharedPointer<ZvProgress>()));
    QCOMPARE(deepLoaded.format(), ZvImageFormat16);
    const ZvColor c = deepLoaded.pixel(1, 1);
    QCOMPARE(c.red, 0.25f);
    QCOMPARE(c.green, 0.5f);
    QCOMPARE(c.blue, 0.75f);

    QByteArray qt = getImageQtPNG(picture);
    QVERIFY(qt.startsWith("\x89PNG"));
    // The output of Qt's own writer is read twice, by Qt and by ZvImage, and both must return the
    // same pixels.
    QCOMPARE(QImage::fromData(qt).convertToFormat(QImage::Format_ARGB32), picture);
    ZvImage viaReader;
    QVERIFY(viaReader.fromData(&qt, QSharedPointer<ZvProgress>()));
    QCOMPARE(viaReader.toQImage().convertToFormat(QImage::Format_ARGB32), picture);
}

void TstZvImageHelpers::base64RoundTrip()
{
    const QImage picture = numbered(7, 5);
    const QByteArray text = imageToBase64(picture);
    QVERIFY(QByteArray::fromBase64(text).startsWith("\x89PNG"));
    // Base64 works in groups of four characters, padded with '=' at the end.
    QVERIFY(text.endsWith('=') || text.size() % 4 == 0);
    QCOMPARE(imageFromBase64(text).convertToFormat(QImage::Format_ARGB32), picture);
    QVERIFY(imageFromBase64("this is not an image").isNull());
    // Valid base64 whose content is no image also has to give a null image, as does empty text.
    QVERIFY(imageFromBase64(QByteArray("plain text").toBase64()).isNull());
    QVERIFY(imageFromBase64(QByteArray()).isNull());
}

QTEST_MAIN(TstZvImageHelpers)
#include "tst_zvimagehelpers.moc"
