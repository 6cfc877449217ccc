// Levels tables for 8 and 16 bits and the average of several images in linear light.
#include <QtTest>

#include "support/testsettings.h"

#include "core/zvimage.h"
#include "core/zvimagethreadpool.h"
#include "progress/zvprogress.h"

Q_DECLARE_METATYPE(ZvColor)

namespace {

// A one-row image holding every 8-bit value once (red = green = blue = v, alpha = 255 - v).
ZvImageSPtr ramp8()
{
    // The four channels are written as raw bytes straight after this, so the fill only sets a
    // known start. Alpha runs against the colours so that a mix-up between them shows: at v = 10
    // the colours are 10 and alpha is 245.
    auto image = ZvImageSPtr::create(256, 1, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    uchar *p = image->data(0, 0, true);
    for (int v = 0; v < 256; ++v) {
        p[4 * v] = p[4 * v + 1] = p[4 * v + 2] = uchar(v);
        p[4 * v + 3] = uchar(255 - v);
    }
    return image;
}

// Black and white are on a scale of 0 to 256 at both depths, and the exponent applied is 1 /
// gamma. Black 0, gamma 1, white 256 and a neutral with equal channels therefore leave the pixels
// as they are.
ZvImageSPtr levels(ZvImageSPtr src, int black, float gamma, int white, ZvColor neutral)
{
    // The destination takes the source's size and format because applyLevels leaves an image that
    // differs in either one unchanged.
    auto dst = ZvImageSPtr::create(src->width(), src->height(), src->format(), ZvColor(0, 0, 0, -1));
    src->applyLevels(dst, black, gamma, white, neutral);
    return dst;
}

// Cancels from inside the worker's own step() calls, so a test can stop a run at a known point
// instead of by timing. The count drops before it is compared: 2 lets one step pass and cancels on
// the second, while 1 or less cancels on the first.
class CancelAfter : public ZvProgress
{
public:
    explicit CancelAfter(int steps)
        : m_left(steps)
    {
    }
    void step() override
    {
        ZvProgress::step();
        if (--m_left <= 0)
            setCanceled(true);
    }
    int m_left;
};

} // namespace

class TestZvImageLevels : public QObject
{
    Q_OBJECT
private slots:
    void levels8_data();
    void levels8();
    void neutralFactors();
    void levels16Identity();
    void levels16Values();
    void levelsAcrossTiles();
    void levelsSplitOverThreads();
    void floatSourceUntouched();
    void mismatchedDestinationUntouched();

    void combineOneImage();
    void combineBlackAndWhite();
    void combineSixteenBitAndThree();
    void combineRejects();
    void combineTilesAndProgress();
    void combineCancel();
};

// Each row gives the settings and a few points of the curve, worked out by hand as ((v - black) /
// (white - black)) ^ (1 / gamma) x 256, rounded and limited to 255.
void TestZvImageLevels::levels8_data()
{
    QTest::addColumn<int>("black");
    QTest::addColumn<float>("gamma");
    QTest::addColumn<int>("white");
    QTest::addColumn<QList<QPoint>>("mapping"); // (input, output)
    QTest::newRow("identity") << 0 << 1.0f << 256
                              << QList<QPoint>{ { 0, 0 }, { 1, 1 }, { 128, 128 }, { 254, 254 }, { 255, 255 } };
    // With white at 255 the scale is 256 / 255, so 128 becomes 128.5 and rounds up to 129, while
    // 255 becomes 256 and is limited to 255.
    QTest::newRow("white 255") << 0 << 1.0f << 255 << QList<QPoint>{ { 0, 0 }, { 128, 129 }, { 255, 255 } };
    // Of the 256 steps 240 are left, so 136 gives (136 - 16) x 256 / 240 = 128. The inputs 15 and
    // 16 lie on either side of the point where the output leaves 0.
    QTest::newRow("black 16") << 16 << 1.0f << 256
                              << QList<QPoint>{ { 0, 0 }, { 15, 0 }, { 16, 0 }, { 136, 128 }, { 255, 255 } };
    // 64 is a quarter of 256 and its square root is a half, hence 128.
    QTest::newRow("gamma 2") << 0 << 2.0f << 256 << QList<QPoint>{ { 0, 0 }, { 64, 128 }, { 255, 255 } };
    // A gamma of 0 has no usable reciprocal, so it must act as 1 and give each input back.
    QTest::newRow("gamma 0 is neutral") << 0 << 0.0f << 256 << QList<QPoint>{ { 64, 64 }, { 200, 200 } };
}

void TestZvImageLevels::levels8()
{
    QFETCH(int, black);
    QFETCH(float, gamma);
    QFETCH(int, white);
    QFETCH(QList<QPoint>, mapping);
    auto src = ramp8();
    auto dst = levels(src, black, gamma, white, ZvColor(1, 1, 1, 1));
    const uchar *p = dst->data(0, 0, false);
    for (const QPoint &m : mapping) {
        QCOMPARE(int(p[4 * m.x()]), m.y());
        QCOMPARE(int(p[4 * m.x() + 2]), m.y());
    }
    // Below the black point v - 16 is negative. It has to be held at 0, since wrapped into a byte
    // it would turn near-black pixels bright.
    if (black == 16) {
        for (int v = 0; v <= 16; ++v)
            QCOMPARE(int(p[4 * v]), 0);
    }
    for (int v = 0; v < 256; ++v)
        QCOMPARE(int(p[4 * v + 3]), 255 - v); // alpha copied
    // The identity settings must give back the exact bytes, so no rounding in the table may shift
    // a value by one.
    if (black == 0 && white == 256 && gamma == 1.0f)
        QCOMPARE(memcmp(p, src->data(0, 0, false), 256 * 4), 0);
}

void TestZvImageLevels::levelsSplitOverThreads()
{
    // Rows in blocks on the pool, written in place or into another image: the bytes of one task.
    const auto run = [](int tasks, bool inPlace) {
        auto src = QSharedPointer<ZvImage>::create(333, 700, ZvImageFormat8, ZvColor(0, 0, 0, 1));
        for (int y = 0; y < src->height(); ++y) {
            uchar *p = src->data(0, unsigned(y), true);
            // Neighbouring bytes and rows differ, so a row that is skipped, done twice or taken
            // from the wrong place changes the result.
            for (int i = 0; i < src->width() * 4; ++i)
                p[i] = uchar((i * 7 + y * 13) & 255);
        }
        // In place, source and destination are the same object. A row mapped twice would then go
        // through the curve twice, which the comparison with the single task would show.
        auto dst = inPlace ? src : QSharedPointer<ZvImage>::create(333, 700, ZvImageFormat8, ZvColor(0, 0, 0, -1));
        zvSetImageTaskCount(tasks);
        src->applyLevels(dst, 20, 1.4f, 230, ZvColor(1, 0.9f, 1.1f, 1));
        // The task count is a global setting, so it is put back before the next run or test.
        zvSetImageTaskCount(0);
        return QByteArray(reinterpret_cast<const char *>(dst->data(0, 0, false)), int(dst->rowBytes() * 700));
    };
    const QByteArray one = run(1, false);
    QCOMPARE(run(8, false), one);
    QCOMPARE(run(5, true), one);
}

void TestZvImageLevels::neutralFactors()
{
    auto src = ramp8();
    // A channel's factor is the mean of red, green and blue divided by that channel: the mean of
    // 2, 1, 1 is 4/3, which gives red 2/3 and the others 4/3. The neutral's alpha of 0 plays no
    // part.
    auto dst = levels(src, 0, 1.0f, 256, ZvColor(2, 1, 1, 0));
    const uchar *p = dst->data(0, 0, false);
    // red x 2/3, green and blue x 4/3 (limited)
    QCOMPARE(int(p[4 * 90]), 60);
    QCOMPARE(int(p[4 * 90 + 1]), 120);
    QCOMPARE(int(p[4 * 90 + 2]), 120);
    // 250 x 4/3 is 333, past the top of the range, and has to stop at 255 instead of wrapping.
    QCOMPARE(int(p[4 * 250 + 1]), 255);

    // A neutral channel of 0 cannot be divided by, so its factor is 0 and red goes black
    // throughout. The zero still counts in the mean, which is 2/3, so green takes 60 to 40.
    dst = levels(src, 0, 1.0f, 256, ZvColor(0, 1, 1, 1));
    p = dst->data(0, 0, false);
    for (int v = 0; v < 256; ++v)
        QCOMPARE(int(p[4 * v]), 0);
    QCOMPARE(int(p[4 * 60 + 1]), 40);

    // With all three channels at 0 there is no colour to balance against, and the image comes out
    // unchanged.
    dst = levels(src, 0, 1.0f, 256, ZvColor(0, 0, 0, 1));
    QCOMPARE(memcmp(dst->data(0, 0, false), src->data(0, 0, false), 256 * 4), 0);
}

void TestZvImageLevels::levels16Identity()
{
    auto src = ZvImageSPtr::create(256, 256, ZvImageFormat16, ZvColor(0, 0, 0, 0));
    quint16 *q = reinterpret_cast<quint16 *>(src->data(0, 0, true));
    // Each channel runs through all 65536 values once, in a different order: counting up, counting
    // down, with bits flipped, and in steps of 7, which is odd and so repeats nothing before the
    // end. A wrong table entry or swapped channels therefore cannot pass.
    for (int i = 0; i < 65536; ++i) {
        q[4 * i] = quint16(i);
        q[4 * i + 1] = quint16(65535 - i);
        q[4 * i + 2] = quint16(i ^ 0x5555);
        q[4 * i + 3] = quint16(i * 7);
    }
    auto dst = levels(src, 0, 1.0f, 256, ZvColor(1, 1, 1, 1));
    QCOMPARE(memcmp(dst->data(0, 0, false), src->data(0, 0, false), 65536 * 8), 0);
}

void TestZvImageLevels::levels16Values()
{
    auto src = ZvImageSPtr::create(4, 1, ZvImageFormat16, ZvColor(0, 0, 0, 0));
    quint16 *q = reinterpret_cast<quint16 *>(src->data(0, 0, true));
    // As fractions of 65536 these are 0.25, 0.5, 0.0625 and just under 1. The third equals the
    // black point used here, 16 / 256.
    const quint16 in[4] = { 16384, 32768, 4096, 65535 };
    for (int i = 0; i < 4; ++i)
        q[4 * i] = q[4 * i + 1] = q[4 * i + 2] = q[4 * i + 3] = in[i];
    auto dst = levels(src, 16, 2.0f, 256, ZvColor(1, 1, 1, 1));
    const quint16 *o = reinterpret_cast<const quint16 *>(dst->data(0, 0, false));
    // ((x - 1/16) * 16/15) ^ 0.5 * 65536
    auto expected = [](double x) { return int(std::floor(65536.0 * std::sqrt((x - 0.0625) * 256.0 / 240.0) + 0.5)); };
    QCOMPARE(int(o[0]), expected(0.25));
    QCOMPARE(int(o[4]), expected(0.5));
    QCOMPARE(int(o[8]), 0); // below the black point
    QCOMPARE(int(o[12]), 65535);
    QCOMPARE(int(o[4 + 3]), 32768); // alpha copied
}

void TestZvImageLevels::levelsAcrossTiles()
{
    // Rows wider than a tile are mapped in runs; every pixel is still mapped.
    auto src = ZvImageSPtr::create(1100, 3, ZvImageFormat8, ZvColor(0.25f, 0.5f, 0.75f, 0.5f));
    auto dst = levels(src, 0, 2.0f, 256, ZvColor(1, 1, 1, 1));
    // The columns lie on both sides of the 512-pixel tile edges and at the end of the row, in the
    // last row, where a run that starts or stops one pixel off would show.
    for (int x : { 0, 511, 512, 1023, 1024, 1099 }) {
        const uchar *p = dst->data(unsigned(x), 2, false);
        QCOMPARE(int(p[0]), 128); // sqrt(0.25)
        QCOMPARE(int(p[3]), 128);
    }
}

// Levels work through tables for whole-number pixels, so a float source is turned down. The
// destination keeps its own fill, which differs from the source's 0.5, so even a plain copy would
// be noticed.
void TestZvImageLevels::floatSourceUntouched()
{
    auto src = ZvImageSPtr::create(4, 4, ZvImageFormatFloat, ZvColor(0.5f, 0.5f, 0.5f, 1));
    auto dst = ZvImageSPtr::create(4, 4, ZvImageFormatFloat, ZvColor(0.1f, 0.2f, 0.3f, 0.4f));
    src->applyLevels(dst, 10, 2.0f, 200, ZvColor(2, 1, 1, 1));
    QCOMPARE(dst->pixel(3, 3).red, 0.1f);
    QCOMPARE(dst->pixel(3, 3).alpha, 0.4f);
}

void TestZvImageLevels::mismatchedDestinationUntouched()
{
    auto src = ramp8();
    auto small = ZvImageSPtr::create(10, 1, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    src->applyLevels(small, 0, 1.0f, 256, ZvColor(1, 1, 1, 1));
    // The ramp holds 9 with alpha 246 at this pixel, so 0 proves that nothing was written, not
    // even the part where the two sizes overlap.
    QCOMPARE(small->pixelRgb(9, 0), 0u);
    auto deep = ZvImageSPtr::create(256, 1, ZvImageFormat16, ZvColor(0, 0, 0, 0));
    src->applyLevels(deep, 0, 1.0f, 256, ZvColor(1, 1, 1, 1));
    QCOMPARE(deep->pixelRgb(255, 0), 0u);
    // There is nothing to compare after a null destination: the call only has to return.
    src->applyLevels(ZvImageSPtr(), 0, 1.0f, 256, ZvColor(1, 1, 1, 1));
}

// ---------------------------------------------------------------- combination

void TestZvImageLevels::combineOneImage()
{
    auto src = ramp8();
    // An empty output takes the size and format of the sources. One that already has a size must
    // match them, as combineRejects shows.
    ZvImage out;
    QVERIFY(out.combineImagesGamma({ src }, QSharedPointer<ZvProgress>()));
    QCOMPARE(out.width(), 256);
    QCOMPARE(out.format(), ZvImageFormat8);
    const uchar *p = out.data(0, 0, false);
    QCOMPARE(int(p[4 * 128]), 128);
    for (int v = 0; v < 256; ++v) {
        // Colours go to linear light and back, which may cost one step of rounding. Alpha is
        // averaged as stored and must be exact.
        QVERIFY(qAbs(int(p[4 * v]) - v) <= 1);
        QCOMPARE(int(p[4 * v + 3]), 255 - v);
    }
}

void TestZvImageLevels::combineBlackAndWhite()
{
    auto black = ZvImageSPtr::create(3, 3, ZvImageFormat8, ZvColor(0, 0, 0, 1));
    auto white = ZvImageSPtr::create(3, 3, ZvImageFormat8, ZvColor(1, 1, 1, 1));
    ZvImage out;
    QVERIFY(out.combineImagesGamma({ black, white }, QSharedPointer<ZvProgress>()));
    const uchar *p = out.data(2, 2, false);
    // Half of full light is stored as about 255 x 0.5 ^ (1 / 2.2) = 186. Averaging the stored
    // bytes would give 127 or 128.
    QCOMPARE(int(p[0]), 186);
    QCOMPARE(int(p[2]), 186);
    QCOMPARE(int(p[3]), 255);
}

void TestZvImageLevels::combineSixteenBitAndThree()
{
    auto a = ZvImageSPtr::create(2, 2, ZvImageFormat16, ZvColor(0, 0, 0, 0.5f));
    auto b = ZvImageSPtr::create(2, 2, ZvImageFormat16, ZvColor(0, 0, 0, 0.5f));
    auto c = ZvImageSPtr::create(2, 2, ZvImageFormat16, ZvColor(0, 0, 0, 0.5f));
    // Only one pixel of one image has colour, so the mean of three is a third of what is set here:
    // 0.9 becomes 0.3 and 0.3 becomes 0.1. An odd number of images also catches a divisor fixed at
    // two.
    c->setPixelGamma(1, 1, 0.9f, 0.3f, 0.0f, 0.5f);
    ZvImage out;
    QVERIFY(out.combineImagesGamma({ a, b, c }, QSharedPointer<ZvProgress>()));
    const ZvColor v = out.pixelGamma(1, 1);
    QVERIFY(qAbs(v.red - 0.3f) < 1e-4f);
    QVERIFY(qAbs(v.green - 0.1f) < 1e-4f);
    QCOMPARE(v.alpha, 0.5f);
}

void TestZvImageLevels::combineRejects()
{
    ZvImage out;
    // The expected warning has to be announced before the call that prints it, and the test fails
    // if it never comes.
    QTest::ignoreMessage(QtWarningMsg, "Combine Images:No source images!");
    QVERIFY(!out.combineImagesGamma({}, QSharedPointer<ZvProgress>()));

    auto a = ZvImageSPtr::create(100, 100, ZvImageFormat8, ZvColor(0, 0, 0, 1));
    auto b = ZvImageSPtr::create(100, 101, ZvImageFormat8, ZvColor(0, 0, 0, 1));
    QTest::ignoreMessage(QtWarningMsg, "Combine Images:Source sizes don't match!");
    QVERIFY(!out.combineImagesGamma({ a, b }, QSharedPointer<ZvProgress>()));
    // A refused call leaves the output empty, so the next call on it again starts without a size.
    QCOMPARE(out.width(), 0);

    // The sizes agree here and only the depth differs, yet it is refused with the same warning
    // about sizes.
    auto c = ZvImageSPtr::create(100, 100, ZvImageFormat16, ZvColor(0, 0, 0, 1));
    QTest::ignoreMessage(QtWarningMsg, "Combine Images:Source sizes don't match!");
    QVERIFY(!out.combineImagesGamma({ a, c }, QSharedPointer<ZvProgress>()));

    ZvImage wrong(50, 50, ZvImageFormat8, ZvColor(1, 0, 0, 1));
    QTest::ignoreMessage(QtWarningMsg, "Combine Images: Output image doesn't match source size!");
    QVERIFY(!wrong.combineImagesGamma({ a }, QSharedPointer<ZvProgress>()));
    // The output is still red, so the size was checked before any pixel was written.
    QCOMPARE(wrong.pixelRgb(0, 0), qRgba(255, 0, 0, 255));
}

void TestZvImageLevels::combineTilesAndProgress()
{
    auto a = ZvImageSPtr::create(600, 600, ZvImageFormat8, ZvColor(0, 0, 0, 1));
    auto b = ZvImageSPtr::create(600, 600, ZvImageFormat8, ZvColor(1, 1, 1, 1));
    auto progress = QSharedPointer<ZvProgress>::create();
    ZvImage out;
    QVERIFY(out.combineImagesGamma({ a, b }, progress));
    // 600 pixels need two tiles each way, 512 and 88, so there are 2 x 2 = 4 steps, one for each
    // tile.
    QCOMPARE(progress->maximum(), 4);
    QCOMPARE(progress->value(), 4);
    QCOMPARE(progress->label(), QString("Merging images..."));
    QVERIFY(!progress->isVisible());
    // Corners of all four tiles (512, 88 wide/high) are combined.
    for (const QPoint &pt : { QPoint(0, 0), QPoint(511, 511), QPoint(512, 0), QPoint(599, 599), QPoint(0, 599) })
        QCOMPARE(int(out.data(unsigned(pt.x()), unsigned(pt.y()), false)[1]), 186);
}

void TestZvImageLevels::combineCancel()
{
    auto a = ZvImageSPtr::create(600, 600, ZvImageFormat8, ZvColor(1, 1, 1, 1));
    auto progress = QSharedPointer<CancelAfter>::create(2);
    // The output is made beforehand in the right size and filled with 0, so tiles that were never
    // reached can be told from combined white ones.
    ZvImage out(600, 600, ZvImageFormat8, ZvColor(0, 0, 0, 0));
    // The call reports success even though it was cancelled, unlike the scalers, which return
    // false. A caller who needs to know has to ask the progress object.
    QVERIFY(out.combineImagesGamma({ a }, progress));
    // The first tile was combined, the one after the cancel and the rest were not.
    QCOMPARE(int(out.data(0, 0, false)[0]), 255);
    QCOMPARE(int(out.data(599, 0, false)[0]), 0);
    QCOMPARE(int(out.data(0, 599, false)[0]), 0);
}

// Runs without a GUI application, so the tests need no display.
QTEST_GUILESS_MAIN(TestZvImageLevels)
#include "tst_zvimagelevels.moc"
