/*
 * Checks the image class's sharpening and blur operations against a slow reference, pinned digests
 * and simple pictures whose result can be worked out by hand. The tests build a source picture,
 * run one operation into a second image of the same size and format (the box blur works in place),
 * then compare stored pixels, either exactly or within a few code steps. Sources come from a
 * seeded generator or a flat colour, so a run can be repeated. The task count is global state
 * shared by the tests and is reset after each one.
 */
#include "core/zvimage.h"
#include "core/zvimagethreadpool.h"
#include "progress/zvprogress.h"

#include <QRandomGenerator>
#include <QtTest>

#include "support/testsettings.h"

#include <cmath>
#include <cstring>
#include <vector>

using Img = QSharedPointer<ZvImage>;

namespace {

// The seed fixes the picture, and the pinned digests further down depend on it: changing the
// number or order of the draws here invalidates them. Without opaque, alpha is one of 0, 0.25,
// 0.5, 0.75 and 1, so fully transparent pixels occur too.
Img randomImage(int w, int h, ZvImageFormat f, quint32 seed, bool opaque)
{
    auto img = Img::create(w, h, f, ZvColor(0, 0, 0, 0));
    QRandomGenerator rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img->setPixel(x, y, float(rng.generateDouble()), float(rng.generateDouble()), float(rng.generateDouble()),
                          opaque ? 1.0f : float(rng.bounded(5)) / 4.0f);
    return img;
}

// Copies the pixels out, so the result stays valid when the image is later overwritten or
// destroyed. It reads one block from pixel (0, 0), which relies on rows following each other
// without padding.
QByteArray bytesOf(ZvImage &img)
{
    return QByteArray(reinterpret_cast<const char *>(img.data(0, 0, false)),
                      int(qint64(img.width()) * img.height() * img.pixelBytes()));
}

// Largest difference of any channel, alpha included, in steps of the stored code: 1 is 1/255 of
// the range for 8-bit but 1/65535 for 16-bit. Both images must have the same size and format, and
// anything other than 8-bit is read as 16-bit, so float images don't belong here.
int maxByteDiff(ZvImage &a, ZvImage &b)
{
    int worst = 0;
    const int n = a.width() * a.height() * 4;
    if (a.format() == ZvImageFormat8) {
        for (int i = 0; i < n; ++i)
            worst = std::max(worst, std::abs(int(a.data(0, 0, false)[i]) - int(b.data(0, 0, false)[i])));
    } else {
        const quint16 *p = reinterpret_cast<const quint16 *>(a.data(0, 0, false));
        const quint16 *q = reinterpret_cast<const quint16 *>(b.data(0, 0, false));
        for (int i = 0; i < n; ++i)
            worst = std::max(worst, std::abs(int(p[i]) - int(q[i])));
    }
    return worst;
}

// The threaded unsharp mask written out with the weighted reads.
Img referenceUnsharp(Img src, float amount, float radius, float threshold)
{
    const double R = radius + 1.0;
    const int c = int(std::ceil(2 * R)) + 1;
    // Forces an odd kernel so that it has a centre tap at h. Radius 1.2 gives R = 2.2, c = 5 + 1 =
    // 6, n = 7 and h = 3; radius 3 gives R = 4, c = 9, n = 9 and h = 4.
    const int n = 2 * (c / 2) + 1, h = n / 2;
    std::vector<float> k(n);
    float sum = 0;
    for (int j = 0; j < n; ++j) {
        // R spans three standard deviations, so the Gaussian has almost faded out at distance R.
        const double t = 3.0 * (j - h) / R;
        sum += (k[j] = float(std::exp(-t * t / 2)));
    }
    // Weights must sum to 1, otherwise a flat area would differ from its own blur and get
    // sharpened.
    for (float &v : k)
        v /= sum;
    auto dst = Img::create(src->width(), src->height(), src->format(), ZvColor(0, 0, 0, 0));
    // One row of vertically blurred pixels, refilled for each y. It is float so that nothing is
    // rounded to a code between the two passes.
    ZvImage scratch(src->width(), 1, ZvImageFormatFloat, ZvColor(0, 0, 0, 0));
    for (int y = 0; y < src->height(); ++y) {
        for (int x = 0; x < src->width(); ++x) {
            const ZvColor v = src->filterXYPreLocked(x, y - h, 1, n, k.data());
            scratch.setPixelGammaPreLocked(x, 0, v.red, v.green, v.blue, v.alpha);
        }
        for (int x = 0; x < src->width(); ++x) {
            const ZvColor b = scratch.filterXYPreLocked(x - h, 0, n, 1, k.data());
            ZvColor o = src->pixelGamma(x, y);
            // The mean difference of the three colours decides for the whole pixel, so either all
            // of them are sharpened or none. Alpha takes no part and is written back as it was
            // read.
            const double m =
                (std::fabs(o.red - b.red) + std::fabs(o.green - b.green) + std::fabs(o.blue - b.blue)) / 3.0;
            if (amount * m > threshold) {
                o.red += amount * (o.red - b.red);
                o.green += amount * (o.green - b.green);
                o.blue += amount * (o.blue - b.blue);
            }
            dst->setPixelGammaPreLocked(x, y, o.red, o.green, o.blue, o.alpha);
        }
    }
    return dst;
}

// Reports a cancel once the progress value reaches the given number of rows, which lets a test
// stop an operation at a known row.
class CancelAfter : public ZvProgress
{
public:
    explicit CancelAfter(int rows)
        : m_rows(rows)
    {
    }
    bool canceled() const override { return value() >= m_rows; }
    int m_rows;
};

} // namespace

class TestZvImageSharpen : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after every test function and data row, even a failed one, so a forced
    // task count can't leak into the next test.
    void cleanup() { zvSetImageTaskCount(0); }

    void unsharpMatchesReference_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("opaque");
        QTest::addColumn<float>("radius");
        QTest::addColumn<float>("threshold");
        QTest::newRow("8-bit opaque") << 1 << true << 1.2f << 0.0f;
        QTest::newRow("8-bit alpha") << 1 << false << 2.0f << 0.0f;
        QTest::newRow("16-bit threshold") << 2 << true << 0.7f << 0.05f;
    }
    void unsharpMatchesReference()
    {
        QFETCH(int, format);
        QFETCH(bool, opaque);
        QFETCH(float, radius);
        QFETCH(float, threshold);
        Img src = randomImage(41, 23, ZvImageFormat(format), 8, opaque);
        Img ref = referenceUnsharp(src, 0.6f, radius, threshold);
        auto out = Img::create(41, 23, src->format(), ZvColor(0, 0, 0, 0));
        src->applyUnsharpMask(out, 0.6f, radius, threshold);
        // The 16-bit limit of 4 is still far finer than the 8-bit limit of 1, as its steps are
        // about 257 times smaller.
        QVERIFY2(maxByteDiff(*out, *ref) <= (format == 2 ? 4 : 1),
                 qPrintable(QString::number(maxByteDiff(*out, *ref))));
    }

    void unsharpSameForAnyTaskCount()
    {
        Img src = randomImage(300, 211, ZvImageFormat8, 4, false);
        QByteArray results[2];
        // 211 rows don't divide by 7 (7 * 30 + 1), so the tasks can't all get equal shares. The
        // comparison is exact: how rows are split must not show in the output.
        const int counts[2] = { 1, 7 };
        for (int i = 0; i < 2; ++i) {
            zvSetImageTaskCount(counts[i]);
            auto out = Img::create(300, 211, ZvImageFormat8, ZvColor(0, 0, 0, 0));
            src->applyUnsharpMask(out, 0.8f, 1.5f, 0.01f);
            results[i] = bytesOf(*out);
        }
        QCOMPARE(results[0], results[1]);
    }

    // The bytes the unsharp mask gave before its loops were reworked for speed: the export's
    // pictures must not change. Widths around the kernel's size and the four-pixel steps.
    void unsharpBytesUnchanged_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("format");
        QTest::addColumn<float>("radius");
        QTest::addColumn<QByteArray>("md5");
        const QList<int> widths = { 1, 3, 6, 7, 8, 9, 13, 64, 67 };
        const QList<QByteArray> sums8 = { "1c28ecf046aa10b326eb69cb5821fa9f", "15d771cc6de178e9679993955b82753c",
                                          "d2a1cf38a61fb35fc5a46b8c31f6471f", "0127e0e2a5d83eb98e60f042970f6a6b",
                                          "6afbbb62e2256506f7fefd8bd08569d4", "fb0b94086f1d8f1a805f261104c862d9",
                                          "a338eb34e4b7892ec11c776e472d2eb3", "b30250c463e949f2149910d58293bc8b",
                                          "51d61d39095c5d5eeef3291aa2a9d9c0" };
        const QList<QByteArray> sums16 = { "be6538c89001e4d94d75403f4bde1bba", "80064f9918fce9405ff539eb2e3dabdc",
                                           "332fee7a28af3c939f7eed39e4f26d7c", "d9c49bde48e707091197c37200c42636",
                                           "67b106a1281248b9cc4887b41eb43842", "9cf3e28daabe7a5298ae997ac9a18326",
                                           "d5d281d4ae780fd11b77152255e7439c", "3cdeb3fa1088098bd771975b123b3c2d",
                                           "5532ac2e099663631187176f0dd623d6" };
        for (int i = 0; i < widths.size(); ++i) {
            // Widths and digests are paired by index, so the three lists must be kept in step. By
            // the reference's formula radius 1.2 makes a 7-tap kernel and radius 3 a 9-tap one, so
            // the widths include pictures narrower than, equal to and wider than each.
            QTest::addRow("8-bit, width %d", widths[i]) << widths[i] << 1 << 1.2f << sums8.value(i);
            QTest::addRow("16-bit, width %d", widths[i]) << widths[i] << 2 << 3.0f << sums16.value(i);
        }
    }
    void unsharpBytesUnchanged()
    {
        QFETCH(int, width);
        QFETCH(int, format);
        QFETCH(float, radius);
        QFETCH(QByteArray, md5);
        // The width doubles as the seed, so every width has its own picture.
        Img src = randomImage(width, 19, ZvImageFormat(format), quint32(width), false);
        auto out = Img::create(width, 19, src->format(), ZvColor(0, 0, 0, 0));
        src->applyUnsharpMask(out, 0.6f, radius, 0.0f);
        const QByteArray sum = QCryptographicHash::hash(bytesOf(*out), QCryptographicHash::Md5).toHex();
        QCOMPARE(sum, md5);
    }

    void flatImageUnchangedAndEdgeSharpened()
    {
        auto flat = Img::create(20, 10, ZvImageFormat8, ZvColor(0.4f, 0.4f, 0.4f, 1));
        auto out = Img::create(20, 10, ZvImageFormat8, ZvColor(0, 0, 0, 0));
        flat->applyUnsharpMask(out, 0.6f, 1.2f, 0);
        QCOMPARE(bytesOf(*out), bytesOf(*flat));

        auto edge = Img::create(20, 10, ZvImageFormat8, ZvColor(0.2f, 0.2f, 0.2f, 1));
        for (int y = 0; y < 10; ++y)
            for (int x = 10; x < 20; ++x)
                edge->setPixel(x, y, 0.6f, 0.6f, 0.6f, 1);
        edge->applyUnsharpMask(out, 0.6f, 1.2f, 0);
        QVERIFY(out->pixel(10, 5).red > edge->pixel(10, 5).red); // bright side raised
        QVERIFY(out->pixel(9, 5).red < edge->pixel(9, 5).red);   // dark side lowered
        // Column 0 is ten columns from the edge and the 7-tap kernel reaches only three, so the
        // value must match exactly.
        QCOMPARE(out->pixel(0, 5).red, edge->pixel(0, 5).red);   // far from the edge
    }

    // Colours lie in 0..1, so the mean difference is at most 1 and amount times it at most 0.5.
    // That never exceeds a threshold of 0.5, because the comparison is strict. Both the threaded
    // and the single-threaded version must then reproduce the source byte for byte, whatever the
    // alpha.
    void thresholdAtAmountChangesNothing()
    {
        for (ZvImageFormat f : { ZvImageFormat8, ZvImageFormat16 }) {
            Img src = randomImage(30, 20, f, 2, false);
            auto a = Img::create(30, 20, f, ZvColor(0, 0, 0, 0));
            auto b = Img::create(30, 20, f, ZvColor(0, 0, 0, 0));
            src->applyUnsharpMask(a, 0.5f, 1.0f, 0.5f);
            src->applyUnsharpMask_nothread(b, 0.5f, 1.0f, 0.5f);
            QCOMPARE(bytesOf(*a), bytesOf(*src));
            QCOMPARE(bytesOf(*b), bytesOf(*src));
        }
    }

    void singleThreadUnsharpOnFlatImage()
    {
        auto flat = Img::create(12, 9, ZvImageFormat16, ZvColor(0.7f, 0.1f, 0.3f, 1));
        auto out = Img::create(12, 9, ZvImageFormat16, ZvColor(0, 0, 0, 0));
        flat->applyUnsharpMask_nothread(out, 0.6f, 2.0f, 0);
        QVERIFY(maxByteDiff(*out, *flat) <= 1);
    }

    void sharpeningWithAmountZeroCopies()
    {
        Img src = randomImage(17, 13, ZvImageFormat8, 3, true);
        auto out = Img::create(17, 13, ZvImageFormat8, ZvColor(0, 0, 0, 0));
        src->applySharpening(out, 0);
        QCOMPARE(bytesOf(*out), bytesOf(*src));
        src->applySharpening(out, 1.0f);
        // The output already equals the source from the call before, so a call that did nothing
        // would fail here.
        QVERIFY(bytesOf(*out) != bytesOf(*src));
    }

    void gaussianBlurFlatAndCancel()
    {
        auto flat = Img::create(15, 15, ZvImageFormat8, ZvColor(0.5f, 0.25f, 0.75f, 1));
        auto out = Img::create(15, 15, ZvImageFormat8, ZvColor(0, 0, 0, 0));
        flat->applyGaussianBlur(out, 2.0f, QSharedPointer<ZvProgress>());
        QVERIFY(maxByteDiff(*out, *flat) <= 1);

        auto prev = Img::create(15, 15, ZvImageFormat8, ZvColor(0.1f, 0.1f, 0.1f, 1));
        // Cancels after four rows: rows 0 to 3 are blurred, row 4 onwards is left alone. The
        // checks on rows 3 and 4 therefore sit on either side of the stop, and hold only if rows
        // are finished from the top down.
        flat->applyGaussianBlur(prev, 1.0f, QSharedPointer<CancelAfter>::create(4));
        QVERIFY(std::abs(int(prev->data(3, 3, false)[0]) - int(flat->data(3, 3, false)[0])) <= 1);
        // 0.1 * 256 = 25.6 is stored as code 25, and reading it back divides by 256.
        QCOMPARE(prev->pixel(3, 4).red, 25.0f / 256.0f); // rows after the cancel keep their content
        // Radius 0 is the identity.
        flat->applyGaussianBlur(out, 0.0f, QSharedPointer<ZvProgress>());
        QCOMPARE(bytesOf(*out), bytesOf(*flat));
    }

    void boxBlurWindows_data()
    {
        QTest::addColumn<int>("radius");
        QTest::addColumn<int>("window");
        // The window is always even: half of it is (radius + 1) / 2 in whole numbers, so radii 1
        // and 2 give the same blur.
        QTest::newRow("radius 1") << 1 << 2;
        QTest::newRow("radius 2") << 2 << 2;
        QTest::newRow("radius 3") << 3 << 4;
    }
    void boxBlurWindows()
    {
        QFETCH(int, radius);
        QFETCH(int, window);
        // One row, so the vertical pass leaves the values alone.
        ZvImage img(8, 1, ZvImageFormatFloat, ZvColor(0, 0, 0, 0.3f));
        for (int x = 0; x < 8; ++x)
            img.setPixel(x, 0, float(x), 0, 0, 0.3f);
        img.boxBlur(radius, QSharedPointer<ZvProgress>());
        const int half = window / 2;
        for (int x = 0; x < 8; ++x) {
            double s = 0;
            int n = 0;
            // The window runs from x - half up to but not including x + half, so it leans to the
            // left. Samples outside the row are dropped and the divisor shrinks with them: for
            // radius 3 at x = 0 only 0 and 1 remain, giving 0.5, and at x = 7 the mean of 5, 6 and
            // 7 is 6.
            for (int i = x - half; i < x + half; ++i)
                if (i >= 0 && i < 8) {
                    s += i;
                    ++n;
                }
            QVERIFY2(std::fabs(img.pixel(x, 0).red - s / n) < 1e-5, qPrintable(QString::number(x)));
            // The blur makes the picture opaque, though it started with alpha 0.3.
            QCOMPARE(img.pixel(x, 0).alpha, 1.0f);
        }
    }

    // A one-pixel-wide image or a radius of 0 must leave everything as it was. The alpha of 0.5
    // matters: a blur that really ran would set it to 1, even though the flat colour would hide
    // it.
    void boxBlurDegenerate()
    {
        ZvImage img(1, 5, ZvImageFormat8, ZvColor(0.5, 0.5, 0.5, 0.5));
        const QByteArray before = bytesOf(img);
        img.boxBlur(3, QSharedPointer<ZvProgress>());
        QCOMPARE(bytesOf(img), before);
        ZvImage wide(6, 6, ZvImageFormat8, ZvColor(0.5, 0.5, 0.5, 0.5));
        const QByteArray w0 = bytesOf(wide);
        wide.boxBlur(0, QSharedPointer<ZvProgress>());
        QCOMPARE(bytesOf(wide), w0);
    }
};

// Runs with a core application only, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestZvImageSharpen)
#include "tst_zvimagesharpen.moc"
