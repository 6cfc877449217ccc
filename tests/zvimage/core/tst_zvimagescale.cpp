/*
 * Checks the image scalers against slow reference versions, against each other and against stored
 * checksums. One reference filters both axes in a single step, the other goes down the columns
 * first and then along the rows through a float image. Further tests vary how the work is carried
 * out, by task count, tiled source, row-by-row feeding or a busy pool, and expect the same bytes
 * each time. Filter choice and task count are global settings, so a test sets them before scaling
 * and they are put back afterwards.
 */
#include "core/filterfunctions.h"
#include "core/zvimage.h"
#include "core/zvimagebands.h"
#include "core/zvimagethreadpool.h"
#include "progress/zvprogress.h"
#include "tiled/zvtiledimage.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QSettings>
#include <QtTest>

#include "support/testsettings.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using Img = QSharedPointer<ZvImage>;

// The same seed and size give the same picture, and the stored checksums rest on this order of
// draws. An opaque picture draws no alpha, so its colours also differ from those of a transparent
// one with the same seed.
Img randomImage(int w, int h, ZvImageFormat f, quint32 seed, bool opaque = false)
{
    auto img = Img::create(w, h, f, ZvColor(0, 0, 0, 0));
    QRandomGenerator rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Alpha takes one of five values from 0 to 1 in quarters, so fully clear and fully
            // opaque pixels both turn up often.
            const float a = opaque ? 1.0f : float(rng.bounded(5)) / 4.0f;
            img->setPixel(x, y, float(rng.generateDouble()), float(rng.generateDouble()), float(rng.generateDouble()),
                          a);
        }
    return img;
}

// Largest difference between two images of equal size and format, in stored units.
double maxDiff(ZvImage &a, ZvImage &b)
{
    double worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const ZvColor p = a.pixel(x, y), q = b.pixel(x, y);
            // Float images are measured in 16-bit steps too, so a limit of 1 means 1 / 65536 for
            // them.
            const double unit = a.format() == ZvImageFormat8 ? 256 : 65536;
            worst = std::max({ worst, std::fabs(p.red - q.red) * unit, std::fabs(p.green - q.green) * unit,
                               std::fabs(p.blue - q.blue) * unit, std::fabs(p.alpha - q.alpha) * unit });
        }
    return worst;
}

// Takes the rows to lie one after another without padding, as in a plain image. The product is
// formed in 64 bits so that it cannot overflow before it is narrowed.
QByteArray bytesOf(ZvImage &img)
{
    return QByteArray(reinterpret_cast<const char *>(img.data(0, 0, false)),
                      int(qint64(img.width()) * img.height() * img.pixelBytes()));
}

// The filtered scaler written out pixel by pixel with filter().
Img referenceScaled(Img src, int w, int h)
{
    auto dst = Img::create(w, h, src->format(), ZvColor(0, 0, 0, 0));
    const int W = src->width(), H = src->height();
    const float s = 2.0f;
    // The filter reaches 2 pixels to each side. When shrinking it is stretched over the source:
    // from 40 to 9 pixels the reach is floor(2 x 40 / 9) = 8 and 2 x 8 + 2 = 18 weights are used.
    // When enlarging it stays at 2, with 6 weights.
    const int xr = w < W ? int(std::floor(s * W / w)) : int(s);
    const int yr = h < H ? int(std::floor(s * H / h)) : int(s);
    const int nx = 2 * xr + 2, ny = 2 * yr + 2;
    // Brings source distances back to the filter's own scale. It stops at 1, so enlarging does not
    // narrow the filter.
    const float kx = std::min(1.0f, float(w) / W), ky = std::min(1.0f, float(h) / H);
    std::vector<float> wx(nx), wy(ny);
    for (int y = 0; y < h; ++y) {
        // Positions line up at the left and top edges, not at pixel centres. Together with the 0.5
        // taken off in the weights this gives the half-pixel shift that equalSizeLineSpreadsLeft
        // checks.
        const float cy = float(double(y) * H / h);
        const int y0 = int(std::ceil(cy - yr));
        for (int j = 0; j < ny; ++j)
            wy[j] = Mitchell((y0 + j - cy - 0.5f) * ky, s);
        for (int x = 0; x < w; ++x) {
            const float cx = float(double(x) * W / w);
            // At the left edge this is negative, -2 for the first pixel when enlarging, so
            // filter() is also asked for columns outside the image.
            const int x0 = int(std::ceil(cx - xr));
            for (int i = 0; i < nx; ++i)
                wx[i] = Mitchell((x0 + i - cx - 0.5f) * kx, s);
            const ZvColor c = src->filter(x0, y0, nx, ny, wx.data(), wy.data(), false, nullptr);
            dst->setPixelGammaPreLocked(x, y, c.red, c.green, c.blue, c.alpha);
        }
    }
    return dst;
}

// Normalised two-pass weights along one axis.
void twoPassWeights(int i, int S, int D, bool vertical, int &first, int &last, std::vector<float> &w)
{
    // The stretch is a whole number: from 40 to 9 pixels it is 4, not 4.44, so this scaler filters
    // a little more sharply than the one above. When enlarging it is 1.
    const unsigned t = D > S ? 1u : unsigned(S) / unsigned(D);
    const int r = int(std::floor(2.0f * t));
    // Here the centres of the pixels line up. For the first of 9 pixels made from 40 this is 0.5 x
    // 40 / 9 = 2.22.
    const float c = float((i + 0.5) * S / D);
    // The vertical pass rounds its start up and the horizontal pass rounds it down. Both ends are
    // cut to the image, so with a centre of 2.22 and a reach of 8 the range is 0 to 11.
    first = std::max(int(vertical ? std::ceil(c - r) : std::floor(c - r)), 0);
    last = std::min(int(std::ceil(c + r)), S - 1);
    w.assign(size_t(std::max(0, last - first + 1)), 0.0f);
    float sum = 0;
    for (int k = first; k <= last; ++k)
        sum += (w[k - first] = Mitchell((k - (c - 0.5f)) / float(t), 2.0f));
    // Cutting the range at an edge drops weights, so the rest are brought back to a sum of 1;
    // otherwise borders would darken and lose opacity. The test keeps an empty range from dividing
    // by zero.
    if (sum > 0)
        for (float &v : w)
            v /= sum;
}

Img referenceTwoPass(Img src, int w, int h, ZvImageFormat f)
{
    const int W = src->width(), H = src->height();
    // Already as high as the result but still as wide as the source. Float storage keeps the first
    // pass from being rounded to the destination's depth.
    ZvImage mid(W, h, ZvImageFormatFloat, ZvColor(0, 0, 0, 0));
    std::vector<float> wt;
    int a, b;
    for (int y = 0; y < h; ++y) {
        twoPassWeights(y, H, h, true, a, b, wt);
        for (int l = 0; l < W; ++l) {
            float s[4] = { 0, 0, 0, 0 };
            for (int k = a; k <= b; ++k) {
                // Values are read in linear light and go back through setPixelGammaPreLocked() at
                // the end, so the filtering adds up light and not stored values. Alpha is weighted
                // just like the colours.
                const ZvColor p = src->pixelGamma(l, k);
                s[0] += wt[k - a] * p.red;
                s[1] += wt[k - a] * p.green;
                s[2] += wt[k - a] * p.blue;
                s[3] += wt[k - a] * p.alpha;
            }
            float *m = reinterpret_cast<float *>(mid.data(l, y, true));
            std::copy(s, s + 4, m);
        }
    }
    auto dst = Img::create(w, h, f, ZvColor(0, 0, 0, 0));
    for (int x = 0; x < w; ++x) {
        twoPassWeights(x, W, w, false, a, b, wt);
        for (int y = 0; y < h; ++y) {
            float s[4] = { 0, 0, 0, 0 };
            for (int k = a; k <= b; ++k) {
                const float *m = reinterpret_cast<const float *>(mid.data(k, y, false));
                for (int c = 0; c < 4; ++c)
                    s[c] += wt[k - a] * m[c];
            }
            dst->setPixelGammaPreLocked(x, y, s[0], s[1], s[2], s[3]);
        }
    }
    return dst;
}

// Cancels as soon as the work reports progress, not before it starts.
// A plain image that counts the row pins a tiled image would turn into tile loads.
class PinCountingImage : public ZvImage
{
public:
    using ZvImage::ZvImage;
    void lockRow(int y) override
    {
        // A plain int counts correctly only when one thread does the pinning, so the test that
        // uses it sets the task count to 1.
        ++pins;
        ZvImage::lockRow(y);
    }
    int pins = 0;
};

// Reports no cancel until the first setValue(), so the scaler gets past a check made at the start
// and is stopped while at work. A progress object cancelled beforehand takes another path, which
// emptyAndDegenerateCalls covers.
class CancelAtFirstPoll : public ZvProgress
{
public:
    void setValue(int value) override
    {
        ZvProgress::setValue(value);
        m_running = true;
    }
    bool canceled() const override { return m_running; }
    bool m_running = false;
};

} // namespace

class TestZvImageScale : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and data row, even a failed one, so a task count
    // set by one test cannot reach the next.
    void cleanup() { zvSetImageTaskCount(0); }

    // The last column is cast to ZvImageFormat: 1 is 8-bit, 2 is 16-bit and 4 is float. Both
    // reference tests share these rows.
    void sizes_data()
    {
        QTest::addColumn<int>("sw");
        QTest::addColumn<int>("sh");
        QTest::addColumn<int>("dw");
        QTest::addColumn<int>("dh");
        QTest::addColumn<int>("format");
        QTest::newRow("equal") << 10 << 10 << 10 << 10 << 1;
        QTest::newRow("up") << 7 << 5 << 13 << 11 << 1;
        QTest::newRow("down") << 40 << 30 << 9 << 7 << 1;
        QTest::newRow("down 16-bit") << 41 << 29 << 12 << 5 << 2;
        // Shrinks across and enlarges down, so each axis must choose its own filter width.
        QTest::newRow("mixed") << 50 << 6 << 13 << 17 << 1;
        QTest::newRow("to one pixel") << 9 << 9 << 1 << 1 << 1;
        QTest::newRow("from one pixel") << 1 << 1 << 5 << 4 << 2;
        QTest::newRow("float") << 23 << 17 << 8 << 30 << 4;
    }

    void scaledMatchesFilteredReads_data() { sizes_data(); }
    void scaledMatchesFilteredReads()
    {
        QFETCH(int, sw);
        QFETCH(int, sh);
        QFETCH(int, dw);
        QFETCH(int, dh);
        QFETCH(int, format);
        Img src = randomImage(sw, sh, ZvImageFormat(format), 3);
        Img ref = referenceScaled(src, dw, dh);
        ZvImage out;
        QVERIFY(out.scaled(src, QSharedPointer<ZvProgress>(), unsigned(dw), unsigned(dh)));
        QCOMPARE(out.format(), src->format());
        // One step is allowed at 8 bits and 8 steps of 65536 at 16 bits, as the two ways of adding
        // up floats round differently.
        QVERIFY2(maxDiff(out, *ref) <= (format == 2 ? 8 : 1), qPrintable(QString::number(maxDiff(out, *ref))));
    }

    void twoPassMatchesReference_data() { sizes_data(); }
    void twoPassMatchesReference()
    {
        QFETCH(int, sw);
        QFETCH(int, sh);
        QFETCH(int, dw);
        QFETCH(int, dh);
        QFETCH(int, format);
        Img src = randomImage(sw, sh, ZvImageFormat(format), 5);
        // The destination keeps its depth: an 8-bit destination for every source.
        Img ref = referenceTwoPass(src, dw, dh, ZvImageFormat8);
        // Both start empty and stay 8-bit, although scaled() would take over the source's format.
        ZvImage threaded, single;
        QVERIFY(threaded.scaleImage(src, QSharedPointer<ZvProgress>(), unsigned(dw), unsigned(dh)));
        QVERIFY(single.scaled_nothread(src, QSharedPointer<ZvProgress>(), unsigned(dw), unsigned(dh)));
        QCOMPARE(threaded.format(), ZvImageFormat8);
        QVERIFY(maxDiff(threaded, *ref) <= 1);
        // The reference may differ by a step, but the threaded and the single-threaded version
        // must agree to the byte.
        QCOMPARE(bytesOf(threaded), bytesOf(single));
    }

    void threadCountDoesNotChangeResults()
    {
        Img src = randomImage(301, 203, ZvImageFormat8, 9);
        // Indexed by scaler first and then by task count, so each row of the array holds the two
        // results that must be equal.
        QByteArray results[3][2];
        // 61 destination rows do not divide evenly by 7, so the tasks cannot all get blocks of the
        // same size.
        const int counts[2] = { 1, 7 };
        for (int c = 0; c < 2; ++c) {
            zvSetImageTaskCount(counts[c]);
            ZvImage a, b, d;
            QVERIFY(a.scaled(src, QSharedPointer<ZvProgress>(), 97, 61));
            QVERIFY(b.scaleImage(src, QSharedPointer<ZvProgress>(), 97, 61));
            QVERIFY(d.fastScaled(src, QSharedPointer<ZvProgress>(), 97, 61));
            results[0][c] = bytesOf(a);
            results[1][c] = bytesOf(b);
            results[2][c] = bytesOf(d);
        }
        for (auto &r : results)
            QCOMPARE(r[0], r[1]);
    }

    // The filtered scalers' bytes as they were when the filter loops were
    // rewritten for speed: any change to the order of the float operations
    // shows here. Odd heights and small blocks per task reach the loops'
    // lone rows and edges; alpha spans 0 to 1.
    void resultsStayPinned_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("format");
        QTest::addColumn<QSize>("from");
        QTest::addColumn<QSize>("to");
        QTest::addColumn<int>("tasks");
        QTest::addColumn<QByteArray>("scaled");
        QTest::addColumn<QByteArray>("scaleImage");
        QTest::newRow("lanczos down 3.75")
            << int(FilterLanczos3) << 1 << QSize(600, 401) << QSize(160, 107) << 3
            << QByteArray("e0966b0cd60255e7273186130b8b4907") << QByteArray("c715ae9ed224917f3ad65be3988e6954");
        QTest::newRow("lanczos down, one task")
            << int(FilterLanczos3) << 1 << QSize(233, 150) << QSize(61, 39) << 1
            << QByteArray("9805ad0a5ca584fec58569308d5620f7") << QByteArray("eeec2e600ebc120cd4d1b0ea2d89890f");
        QTest::newRow("default up 16-bit")
            << int(FilterMitchell) << 2 << QSize(37, 23) << QSize(90, 51) << 4
            << QByteArray("fec6d9bbbde2b03eed421e009be69d3b") << QByteArray("41ba35e50ea4a8dd2c5ae9d21ae32b0c");
        // Across it shrinks from 64 to 23 and down it enlarges from 9 to 40.
        QTest::newRow("default mixed float")
            << int(FilterMitchell) << 4 << QSize(64, 9) << QSize(23, 40) << 5
            << QByteArray("84b1d1ae1d868054a6ec12ee42b198b8") << QByteArray("98010c96205ac47721b95176ee83db37");
        // A single destination row for two tasks, so one of them finds nothing to do.
        QTest::newRow("lanczos one row") << int(FilterLanczos3) << 1 << QSize(50, 7) << QSize(13, 1) << 2
                                         << QByteArray("e9c3a36bac5ded0a9566c5905fd9371b")
                                         << QByteArray("9be21da91d6a1c65cae3814c4c797b81");
        // Wide enough that the two-pass scaler goes in column strips: shrinking and enlarging across.
        QTest::newRow("lanczos down, wide")
            << int(FilterLanczos3) << 1 << QSize(2400, 61) << QSize(640, 16) << 3
            << QByteArray("61d95334da80c87ca961ac019d834fb4") << QByteArray("d8eab49077dd59e182d5bf02da84531d");
        QTest::newRow("default wider 16-bit")
            << int(FilterMitchell) << 2 << QSize(1800, 50) << QSize(1903, 13) << 2
            << QByteArray("c66489be88cdbddfd42dd556f7668379") << QByteArray("8cbd1597a47e2d59258734e06045f67e");
        // Source rows go through the horizontal filter four together where they can: blocks of a
        // few rows per task, heights that leave one to three rows over, and enlarging across.
        QTest::newRow("lanczos down, small blocks")
            << int(FilterLanczos3) << 1 << QSize(97, 67) << QSize(31, 29) << 7
            << QByteArray("ce52511b4705d502a4bc3e92a2f331ba") << QByteArray("9277526b94db077b89b2766e6c476949");
        QTest::newRow("lanczos up across, down along 16-bit")
            << int(FilterLanczos3) << 2 << QSize(45, 301) << QSize(101, 37) << 2
            << QByteArray("7b8e42b23a4a61983ddce050dbbf24eb") << QByteArray("3b94984f43747d94dc55a4ca6f977a0a");
        QTest::newRow("lanczos down 3.75, float")
            << int(FilterLanczos3) << 4 << QSize(600, 83) << QSize(160, 22) << 3
            << QByteArray("e14a0838f442d6a4efa6077fa89e641b") << QByteArray("0191ed52384f02fc0dd4ebbcaa1517d6");
    }
    void resultsStayPinned()
    {
        QFETCH(int, filter);
        QFETCH(int, format);
        QFETCH(QSize, from);
        QFETCH(QSize, to);
        QFETCH(int, tasks);
        QFETCH(QByteArray, scaled);
        QFETCH(QByteArray, scaleImage);
        // The scalers look up the filter in the settings, so it has to be stored before they are
        // called.
        QSettings().setValue(QStringLiteral("image/filter"), filter);
        zvSetImageTaskCount(tasks);
        Img src = randomImage(from.width(), from.height(), ZvImageFormat(format), 11);
        // scaleImage keeps the destination's depth: the source's, so that 16-bit and float show every bit.
        ZvImage a, b(1, 1, ZvImageFormat(format), ZvColor(0, 0, 0, 0));
        QVERIFY(a.scaled(src, {}, unsigned(to.width()), unsigned(to.height())));
        QVERIFY(b.scaleImage(src, {}, unsigned(to.width()), unsigned(to.height())));
        // Removed before the checksums are compared, because a failing QCOMPARE leaves the
        // function at once and the filter would stay set for later tests.
        QSettings().remove(QStringLiteral("image/filter"));
        const auto md5 = [](ZvImage &img) {
            return QCryptographicHash::hash(bytesOf(img), QCryptographicHash::Md5).toHex();
        };
        QCOMPARE(md5(a), scaled);
        QCOMPARE(md5(b), scaleImage);
    }

    // A tiled source is read a 512-row band at a time: rows that go through
    // the filters together across a band edge, and the two-pass scaler's
    // column strips across tile edges, must give a plain source's bytes.
    void tiledSourceGivesPlainBytes()
    {
        QSettings().setValue(QStringLiteral("image/filter"), int(FilterLanczos3));
        // Larger than two tiles each way: 512 + 512 + 276 columns and 512 + 512 + 76 rows, so
        // there are two inner edges in both directions.
        Img plain = randomImage(1300, 1100, ZvImageFormat8, 17);
        auto tiled = QSharedPointer<ZvTiledImage>::create();
        tiled->init(1300, 1100, ZvImageFormat8, ZvColor(0, 0, 0, 0));
        tiled->copyFrom(plain, 0, 0, 1300, 1100, 0, 0);
        zvSetImageTaskCount(3);
        ZvImage a, b, c, d;
        QVERIFY(a.scaled(plain, {}, 97, 311));
        QVERIFY(b.scaled(tiled, {}, 97, 311));
        QVERIFY(c.scaleImage(plain, {}, 97, 311));
        QVERIFY(d.scaleImage(tiled, {}, 97, 311));
        QSettings().remove(QStringLiteral("image/filter"));
        QCOMPARE(bytesOf(b), bytesOf(a));
        QCOMPARE(bytesOf(d), bytesOf(c));
    }

    // The two-pass scaler's column strips each go back over a run of rows:
    // the source's 512-row bands are still pinned once each, not once a strip.
    void stripsPinEachBandOnce()
    {
        QSettings().setValue(QStringLiteral("image/filter"), int(FilterLanczos3));
        zvSetImageTaskCount(1);
        Img plain = randomImage(2400, 1300, ZvImageFormat8, 19);
        auto counting = QSharedPointer<PinCountingImage>::create(2400, 1300, ZvImageFormat8, ZvColor(0, 0, 0, 0));
        // One copy for the whole picture works because the rows of a plain image follow each other
        // directly, at 4 bytes a pixel.
        std::memcpy(counting->data(0, 0, true), plain->data(0, 0, false), size_t(2400) * 1300 * 4);
        ZvImage a, b;
        QVERIFY(a.scaleImage(plain, {}, 640, 347));
        QVERIFY(b.scaleImage(counting, {}, 640, 347));
        QSettings().remove(QStringLiteral("image/filter"));
        // 1300 rows make three bands of 512, 512 and 276. The counter is not reset after the
        // picture is filled, so the filling may not pin a row either.
        QCOMPARE(counting->pins, 3);
        QCOMPARE(bytesOf(b), bytesOf(a));
    }

    // At equal size the filter is centred half a pixel to the right of each destination pixel, so
    // source columns x and x + 1 weigh the same. A line in column 5 therefore shows equally in
    // columns 4 and 5, and hardly at all in column 3.
    void equalSizeLineSpreadsLeft()
    {
        Img src = Img::create(12, 6, ZvImageFormat8, ZvColor(0, 0, 0, 1));
        for (int y = 0; y < 6; ++y)
            src->setPixel(5, y, 1, 1, 1, 1);
        ZvImage out;
        QVERIFY(out.scaled(src, QSharedPointer<ZvProgress>(), 12, 6));
        const ZvColor l = out.pixel(4, 3), r = out.pixel(5, 3);
        QVERIFY(l.red > 0.5f);
        QCOMPARE(l.red, r.red);
        QVERIFY(out.pixel(3, 3).red < 0.2f);
    }

    void opaqueStaysOpaque()
    {
        Img src = randomImage(37, 23, ZvImageFormat8, 1, true);
        ZvImage a, b, c;
        QVERIFY(a.scaled(src, QSharedPointer<ZvProgress>(), 15, 40));
        QVERIFY(b.scaleImage(src, QSharedPointer<ZvProgress>(), 15, 40));
        QVERIFY(c.scaled_nothread(src, QSharedPointer<ZvProgress>(), 15, 40));
        // Weights that add up to slightly less than 1 could give 254 here, which would make an
        // opaque picture faintly transparent. The size shrinks across and grows down, so both
        // kinds of weights are covered.
        for (ZvImage *img : { &a, &b, &c })
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 15; ++x)
                    QCOMPARE(int(img->data(x, y, false)[3]), 255);
    }

    // No filter is used: destination pixel (x, y) is source pixel (2x, 2y), byte for byte, and the
    // pixels between are dropped.
    void fastScaledHalvesExactly()
    {
        Img src = randomImage(20, 14, ZvImageFormat8, 4);
        ZvImage out;
        QVERIFY(out.fastScaled(src, QSharedPointer<ZvProgress>(), 10, 7));
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 10; ++x)
                QCOMPARE(memcmp(out.data(x, y, false), src->data(2 * x, 2 * y, false), 4), 0);
    }

    void fastScaledKeepsDestinationDepth()
    {
        Img src = randomImage(8, 8, ZvImageFormat8, 6);
        // The output already has a depth, so only its size changes and the 8-bit source is
        // converted.
        ZvImage out(1, 1, ZvImageFormat16, ZvColor(0, 0, 0, 0));
        QVERIFY(out.fastScaled(src, QSharedPointer<ZvProgress>(), 4, 4));
        QCOMPARE(out.format(), ZvImageFormat16);
        const quint16 *p = reinterpret_cast<const quint16 *>(out.data(1, 1, false));
        const uchar *s = src->data(2, 2, false);
        // Going up to 16 bits multiplies by 256, so 255 becomes 65280 and not 65535.
        for (int c = 0; c < 4; ++c)
            QCOMPARE(int(p[c]), int(s[c]) * 256);
    }

    void emptyAndDegenerateCalls()
    {
        auto empty = Img::create();
        ZvImage dest(3, 3, ZvImageFormat8, ZvColor(1, 0, 0, 1));
        // An empty source is refused before the destination is touched, so both its size and its
        // pixels remain.
        QVERIFY(!dest.fastScaled(empty, QSharedPointer<ZvProgress>(), 5, 5));
        QCOMPARE(dest.width(), 3);
        QCOMPARE(dest.pixel(1, 1).red, 255.0f / 256.0f);

        Img src = randomImage(6, 6, ZvImageFormat8, 2);
        ZvImage flat;
        // A height of 0 also returns false, but the destination has already taken the new size of
        // 4 x 0. Failure alone does not mean that the old picture is still there.
        QVERIFY(!flat.scaled(src, QSharedPointer<ZvProgress>(), 4, 0));
        QCOMPARE(flat.width(), 4);
        QCOMPARE(flat.height(), 0);

        // w = 0 scales into the current size.
        ZvImage keep(3, 2, ZvImageFormat8, ZvColor(0, 0, 0, 0));
        QVERIFY(keep.scaled(src, QSharedPointer<ZvProgress>(), 0, 0));
        QCOMPARE(keep.width(), 3);
        QCOMPARE(keep.height(), 2);
        QVERIFY(keep.pixel(1, 1).alpha > 0);

        // Cancelled before the call, so scaleImage() gives up before it resizes the destination.
        auto cancelled = QSharedPointer<ZvProgress>::create();
        cancelled->setCanceled(true);
        QVERIFY(!dest.scaleImage(src, cancelled, 2, 2));
        QCOMPARE(dest.width(), 3);
    }

    void progressOfSingleThreadScaler()
    {
        Img src = randomImage(30, 20, ZvImageFormat8, 2);
        auto progress = QSharedPointer<ZvProgress>::create();
        ZvImage out;
        QVERIFY(out.scaled_nothread(src, progress, 11, 7));
        // One step for each of the 11 destination columns and 7 destination rows, one kind for
        // each pass.
        QCOMPARE(progress->maximum(), 18);
        QCOMPARE(progress->value(), 18);
    }

    void cancelReturnsFalseAndStopsEarly()
    {
        zvSetImageTaskCount(1);
        Img src = Img::create(2000, 2000, ZvImageFormat8, ZvColor(0.5, 0.5, 0.5, 1));
        ZvImage out;
        QVERIFY(!out.scaled(src, QSharedPointer<CancelAtFirstPoll>::create(), 2000, 2000));
        // The source is opaque, so a finished row would have alpha 255 here.
        QCOMPARE(int(out.data(0, 1999, false)[3]), 0); // the last row was never reached
        ZvImage two(1, 1, ZvImageFormat8, ZvColor(0, 0, 0, 0));
        QVERIFY(!two.scaleImage(src, QSharedPointer<CancelAtFirstPoll>::create(), 2000, 2000));
        QCOMPARE(int(two.data(0, 1999, false)[3]), 0);
        // A destination of the same size keeps its block: what a cancel leaves unwritten is still cleared.
        for (bool twoPass : { false, true }) {
            // White, unlike the 128 that the grey source gives and the 0 of a cleared row, so an
            // old pixel left behind can be recognised.
            ZvImage reused(2000, 2000, ZvImageFormat8, ZvColor(1, 1, 1, 1));
            const auto cancel = QSharedPointer<CancelAtFirstPoll>::create();
            QVERIFY(!(twoPass ? reused.scaleImage(src, cancel, 2000, 2000) : reused.scaled(src, cancel, 2000, 2000)));
            QCOMPARE(int(reused.data(1999, 1999, false)[0]), 0);
            QCOMPARE(int(reused.data(1999, 1999, false)[3]), 0);
        }
        // With several tasks sharing the rows out, each row is made or cleared by whoever holds it.
        zvSetImageTaskCount(3);
        ZvImage shared(2000, 2000, ZvImageFormat8, ZvColor(1, 1, 1, 1));
        QVERIFY(!shared.scaleImage(src, QSharedPointer<CancelAtFirstPoll>::create(), 2000, 2000));
        // Each row is looked at, because which rows were finished before the cancel depends on how
        // the tasks ran. A made row holds about 128 and a cleared one 0; 255 could only be the old
        // fill.
        for (int y = 0; y < 2000; ++y)
            QVERIFY2(shared.data(1999, unsigned(y), false)[0] != 255, qPrintable(QString::number(y)));
    }

    // A picture fed row by row gives the whole picture's scaled pixels, bit for bit in float:
    // halvings, whose inner pixels share one set of weights and go through a kernel of their
    // own, and sizes where the taps change from pixel to pixel.
    void rowScalerGivesScaledPixels_data()
    {
        QTest::addColumn<QSize>("from");
        QTest::addColumn<QSize>("to");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("opaque");
        // 404 to 202 is exactly half, so the pixels across sit alike on the source. The 37 rows to
        // 19 are not quite half, so the weights down the picture still vary.
        QTest::newRow("halved, float") << QSize(404, 37) << QSize(202, 19) << 4 << false;
        QTest::newRow("halved, 8-bit opaque") << QSize(600, 40) << QSize(300, 20) << 1 << true;
        QTest::newRow("halved, short rows") << QSize(70, 9) << QSize(35, 5) << 4 << false;
        // One column less than the exact halving gives a ratio of 403 / 202, and the weights drift
        // slowly from pixel to pixel. Treating it as a halving would show in the float bytes.
        QTest::newRow("nearly halved, float") << QSize(403, 37) << QSize(202, 19) << 4 << false;
        QTest::newRow("not halved, float") << QSize(301, 33) << QSize(97, 12) << 4 << false;
        // Alike taps, but more of them than the shared kernel takes.
        QTest::newRow("thirds, 16-bit") << QSize(300, 30) << QSize(100, 10) << 2 << false;
    }
    void rowScalerGivesScaledPixels()
    {
        QFETCH(QSize, from);
        QFETCH(QSize, to);
        QFETCH(int, format);
        QFETCH(bool, opaque);
        Img src = randomImage(from.width(), from.height(), ZvImageFormat(format), 17, opaque);
        ZvImage whole;
        QVERIFY(whole.scaled(src, {}, unsigned(to.width()), unsigned(to.height())));
        ZvImage rows(to.width(), to.height(), ZvImageFormat(format), ZvColor(0, 0, 0, 0));
        ZvRowScaler scaler(from, to, ZvImageFormat(format));
        int made = 0;
        for (int y = 0; y < from.height(); ++y) {
            // One push may complete no row, one or several, and the callback gets each finished
            // row with its number. The rows must come in order from 0, without gaps.
            scaler.push(src.data(), y, [&](int row, const float *pixels) {
                // A mismatch here leaves only the callback, not the test, and the loop goes on.
                QCOMPARE(row, made++);
                ZvRowScaler::store(&rows, row, pixels);
            });
        }
        // No call ends the feeding, so the last source row has to bring out the rows still
        // waiting.
        QCOMPARE(made, to.height());
        QCOMPARE(bytesOf(rows), bytesOf(whole));
    }

    // A task whose pool thread is busy elsewhere starts late: the others take
    // its rows, and every row is still made once, as by a single task.
    void lateTaskGivesSingleTaskBytes()
    {
        Img src = randomImage(400, 900, ZvImageFormat8, 21);
        zvSetImageTaskCount(1);
        ZvImage one;
        QVERIFY(one.scaleImage(src, {}, 150, 600));
        zvSetImageTaskCount(3);
        // Two of the pool's three threads busy: the caller and one pool thread take the third task's rows.
        QSemaphore started;
        // These jobs hold two threads for 200 ms, long enough for the scaling to start without
        // them.
        for (int i = 0; i < 2; ++i)
            zvImageThreadPool->start(
                [&started] {
                    started.release();
                    QThread::msleep(200);
                },
                3);
        // Waits until both jobs are running. If they were still queued, the scaler's tasks could
        // get the threads first and none would be late.
        started.acquire(2);
        // Filled with red at the final size, so a row that no task took would keep the fill and
        // differ from the single-task result.
        ZvImage late(150, 600, ZvImageFormat8, ZvColor(1, 0, 0, 1));
        QVERIFY(late.scaleImage(src, {}, 150, 600));
        // The sleeping jobs, and any task that starts late, are finished before the result is read
        // and the test's local variables go away.
        zvImageThreadPool->waitForDone();
        QCOMPARE(bytesOf(late), bytesOf(one));
    }
};

QTEST_GUILESS_MAIN(TestZvImageScale)
#include "tst_zvimagescale.moc"
