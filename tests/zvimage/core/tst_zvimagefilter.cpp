/*
 * Exercises weighted sampling of an image, from a single filter window up to transform, which
 * samples a source for each target pixel through a 3x3 matrix. The window tests use tiny images
 * whose weighted sums can be worked out by hand; the transform tests use seeded random images or a
 * single bright pixel. The number of image tasks is a setting outside the images, so it is reset
 * after each test.
 */
#include "core/filterfunctions.h"
#include "core/zvimage.h"
#include "core/zvimagethreadpool.h"
#include "core/zvmatrix3d.h"
#include "geometry/zvrect.h"
#include "progress/zvprogress.h"

#include <QRandomGenerator>
#include <QtTest>

#include "support/testsettings.h"

#include <cstring>

using Img = QSharedPointer<ZvImage>;

namespace {
// The fixed seed makes every run use the same pixels. Alpha is 1 throughout, so filtering is not
// complicated by transparency.
Img randomImage(int w, int h, ZvImageFormat f, quint32 seed)
{
    auto img = Img::create(w, h, f, ZvColor(0, 0, 0, 0));
    QRandomGenerator rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img->setPixel(x, y, float(rng.generateDouble()), float(rng.generateDouble()), float(rng.generateDouble()),
                          1.0f);
    return img;
}
bool near(float a, float b, float eps = 1e-5f) { return std::fabs(a - b) <= eps; }
} // namespace

class TestZvImageFilter : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after every test function, even one that left early on a failed check, so
    // a changed task count cannot leak into the next test.
    void cleanup() { zvSetImageTaskCount(0); }

    void windowOutsideGivesNothing()
    {
        ZvImage img(4, 4, ZvImageFormat8, ZvColor(1, 1, 1, 1));
        float w[3] = { 1, 1, 1 };
        // The window covers columns -3 to -1 and ends just short of the image; the one below
        // starts at row 4, just past the last row.
        const ZvColor c = img.filter(-3, 0, 3, 3, w, w, false, nullptr);
        QCOMPARE(c.alpha, 0.0f);
        QCOMPARE(c.red, 0.0f);
        QCOMPARE(img.filter(0, 4, 3, 3, w, w, false, nullptr).alpha, 0.0f);
    }

    void halfOutsideRenormalises()
    {
        // Columns 0 and 1: values 0.2 and 0.8 in linear light.
        ZvImage img(2, 1, ZvImageFormatFloat, ZvColor(0, 0, 0, 0));
        img.setPixel(0, 0, 0.2f, 0.2f, 0.2f, 1);
        img.setPixel(1, 0, 0.8f, 0.8f, 0.8f, 1);
        float wx[4] = { 1, 1, 3, 5 }; // first two taps fall left of the image
        float wy[1] = { 1 };
        ZvColor c = img.filter(-2, 0, 4, 1, wx, wy, false, nullptr);
        // Only the weights 3 and 5 hit the image, so the sum is divided by 8 and not 10: (0.6 + 4)
        // / 8 = 0.575.
        QVERIFY(near(c.red, (0.2f * 3 + 0.8f * 5) / 8));
        QVERIFY(near(c.alpha, 1.0f));
        c = img.filter(-2, 0, 4, 1, wx, wy, true, nullptr);
        QVERIFY(near(c.red, (0.2f * 3 + 0.8f * 5) / 8));
        // With the flag set, the colour is unchanged but alpha reports how much of the kernel was
        // covered, 8 of 10.
        QVERIFY(near(c.alpha, 8.0f / 10.0f));
    }

    void transparentWindowAndAlphaScale()
    {
        ZvImage img(3, 3, ZvImageFormat8, ZvColor(0.5, 0.5, 0.5, 0));
        float w[3] = { 1, 1, 1 };
        ZvColor c = img.filter(0, 0, 3, 3, w, w, false, nullptr);
        QCOMPARE(c.red, 0.0f);
        QCOMPARE(c.alpha, 0.0f);
        img.fill(ZvColor(0.5, 0.5, 0.5, 0.5)); // stored alpha 128
        c = img.filter(0, 0, 3, 3, w, w, false, nullptr);
        // filter scales alpha by 255, so full alpha gives exactly 1, while pixelGamma reads the
        // same byte as 128/256.
        QVERIFY(near(c.alpha, 128.0f / 255.0f));
        QVERIFY(near(img.pixelGamma(1, 1).alpha, 0.5f));
    }

    void pinnedWindowMovesAndIsReleased()
    {
        ZvImage img(8, 8, ZvImageFormat8, ZvColor(0.3, 0.3, 0.3, 1));
        float w[2] = { 1, 1 };
        ZvRect pinned;
        img.filter(-1, -1, 2, 2, w, w, false, &pinned);
        // The rectangle holds the window after clipping, with inclusive corners: one pixel here,
        // and columns and rows 6 to 7 after the second call.
        QCOMPARE(pinned, ZvRect(0, 0, 0, 0));
        float w4[4] = { 1, 1, 1, 1 }; // one weight per column of the window
        img.filter(6, 6, 4, 2, w4, w, false, &pinned);
        QCOMPARE(pinned, ZvRect(6, 6, 7, 7));
    }

    void filterCapsButPreLockedDoesNot()
    {
        // A bright pixel beside dark ones through a sharpening kernel overshoots.
        ZvImage img(3, 1, ZvImageFormat8, ZvColor(0, 0, 0, 1));
        img.setPixel(1, 0, 1, 1, 1, 1);
        float k[3] = { -0.5f, 2.0f, -0.5f };
        // The weights add up to 1, but the centre weight of 2 on a bright pixel between black ones
        // gives almost 2. This variant takes one kernel for the whole window and leaves the
        // overshoot in; filter cuts it to 1.
        const ZvColor pre = img.filterXYPreLocked(0, 0, 3, 1, k);
        QVERIFY(pre.red > 1.0f);
        float one[1] = { 1 };
        const ZvColor capped = img.filter(0, 0, 3, 1, k, one, false, nullptr);
        QCOMPARE(capped.red, 1.0f);
    }

    void pixelFilteredUsesImageKernel()
    {
        Img img = randomImage(6, 6, ZvImageFormat8, 2);
        img->setDefaultFilter(FilterBox);
        const ZvColor c = img->pixelFiltered(3, 2, false);
        const ZvColor p = img->pixelGamma(3, 2);
        // At a whole pixel position the box kernel picks up that pixel alone, so the result must
        // match the direct read.
        QVERIFY(near(c.red, p.red, 1e-4f));
        QVERIFY(near(c.blue, p.blue, 1e-4f));
    }

    void identityTransformCopies()
    {
        Img src = randomImage(37, 21, ZvImageFormat8, 7);
        ZvImage out(37, 21, ZvImageFormat8, ZvColor(0, 0, 0, 0));
        QVERIFY(out.transform(src, ZvMatrix3d<float>(), QSharedPointer<ZvProgress>(), false));
        QCOMPARE(std::memcmp(out.data(0, 0, false), src->data(0, 0, false), 37 * 21 * 4), 0);
    }

    void filteredTransformMixesRightAndDown()
    {
        auto src = Img::create(11, 11, ZvImageFormat8, ZvColor(0, 0, 0, 1));
        src->setPixel(5, 5, 1, 1, 1, 1);
        ZvImage out(11, 11, ZvImageFormat8, ZvColor(0, 0, 0, 0));
        QVERIFY(out.transform(src, ZvMatrix3d<float>(), QSharedPointer<ZvProgress>(), true));
        const float centre = out.pixel(5, 5).red;
        QVERIFY(centre > 0.3f);
        // Filtered sampling weighs pixels as if half a pixel to the right and down, so outputs 4
        // and 5 are equally far from the bright pixel at 5 and get the same share, while 6 is
        // further away.
        QCOMPARE(out.pixel(4, 4).red, centre);
        QCOMPARE(out.pixel(4, 5).red, centre);
        QVERIFY(out.pixel(6, 6).red < centre);
    }

    void positionsOutsideAreTransparent()
    {
        Img src = randomImage(10, 10, ZvImageFormat8, 3);
        ZvMatrix3d<float> shift;
        // Elements 6 and 7 hold the translation. A shift of 100 puts every position outside the
        // 10x10 source, and the white start value shows that transform writes the transparent
        // pixels.
        shift[6] = -100;
        shift[7] = -100;
        for (bool filtered : { false, true }) {
            ZvImage out(5, 5, ZvImageFormat8, ZvColor(1, 1, 1, 1));
            QVERIFY(out.transform(src, shift, QSharedPointer<ZvProgress>(), filtered));
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 5; ++x)
                    QCOMPARE(out.pixel(x, y).alpha, 0.0f);
        }
    }

    void transformSameForAnyTaskCount()
    {
        Img src = randomImage(50, 40, ZvImageFormat16, 5);
        ZvMatrix3d<float> m(0.9f, 0.2f, 0, -0.2f, 0.9f, 0, 3.5f, -2.0f, 1);
        QByteArray results[2];
        const int counts[2] = { 1, 5 };
        for (int i = 0; i < 2; ++i) {
            zvSetImageTaskCount(counts[i]);
            ZvImage out(45, 45, ZvImageFormat16, ZvColor(0, 0, 0, 0));
            QVERIFY(out.transform(src, m, QSharedPointer<ZvProgress>(), true));
            // The bytes are copied because out is gone at the end of the pass; a 16-bit pixel
            // takes 8 bytes.
            results[i] = QByteArray(reinterpret_cast<const char *>(out.data(0, 0, false)), 45 * 45 * 8);
        }
        // Compared byte for byte: how the work is split among tasks must not change even the last
        // bit.
        QCOMPARE(results[0], results[1]);
    }
};

QTEST_GUILESS_MAIN(TestZvImageFilter)
#include "tst_zvimagefilter.moc"
