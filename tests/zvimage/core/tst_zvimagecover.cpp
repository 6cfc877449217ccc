/*
 * Checks the circular alpha falloff that createCircleBlurCover and maskCircle share: opaque inside
 * a radius v, falling linearly to zero at the rim, D = 1, and empty beyond. Distances are scaled
 * by half the image size, and expected alphas are worked out from that formula. The cover tests
 * also check how the colours of the source reach the cover.
 */
#include "core/zvimage.h"
#include "progress/zvprogress.h"

#include <QtTest>

#include "support/testsettings.h"

#include <cmath>

using Img = QSharedPointer<ZvImage>;

class TestZvImageCover : public QObject
{
    Q_OBJECT
private slots:
    void coverOfUniformRing()
    {
        auto src = Img::create(100, 100, ZvImageFormat8, ZvColor(0.6f, 0.3f, 0.1f, 1));
        auto dest = Img::create();
        auto progress = QSharedPointer<ZvProgress>::create();
        src->createCircleBlurCover(dest, progress);
        QCOMPARE(dest->width(), 100);
        QCOMPARE(progress->value(), 100);
        QCOMPARE(dest->pixel(0, 0).alpha, 0.0f);
        QCOMPARE(dest->pixel(99, 0).red, 0.0f);
        // The centre averages equal samples: the source colour, opaque.
        const ZvColor c = dest->pixel(50, 50);
        const ZvColor s = src->pixel(50, 50);
        QCOMPARE(c.red, s.red);
        QCOMPARE(c.green, s.green);
        QCOMPARE(c.alpha, 255.0f / 256.0f);
        // Fades out near the rim: (97, 50) lies past v, before D = 1.
        const double v = std::sqrt((2 * std::pow(45.0 / 50.0, 2)) / 2);
        // With v = 0.9 and d = 0.94 the expected alpha is 1 - 0.04 / 0.1 = 0.6, give or take one
        // 8-bit step.
        const double d = 47.0 / 50.0;
        const ZvColor r = dest->pixel(97, 50);
        QVERIFY(std::fabs(r.alpha - (1 - (d - v) / (1 - v))) < 1.0 / 256);
    }

    void coverTakesColoursFromTheRim()
    {
        // Left half red, right half blue: the cover is red left, blue right.
        auto src = Img::create(64, 64, ZvImageFormat8, ZvColor(0, 0, 1, 1));
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 32; ++x)
                src->setPixel(x, y, 1, 0, 0, 1);
        auto dest = Img::create(64, 64, ZvImageFormat8, ZvColor(0, 0, 0, 0));
        src->createCircleBlurCover(dest, QSharedPointer<ZvProgress>());
        // Both samples lie at D = 0.75, on opposite sides, so each must be dominated by the colour
        // of its own half.
        QVERIFY(dest->pixel(8, 32).red > 0.9f);
        QVERIFY(dest->pixel(56, 32).blue > 0.9f);
    }

    void maskCircleZeroMargin()
    {
        ZvImage img(20, 10, ZvImageFormat8, ZvColor(0.5f, 0.5f, 0.5f, 1));
        img.maskCircle(0);
        QCOMPARE(img.pixel(0, 0).alpha, 0.0f);
        QCOMPARE(img.pixel(0, 0).red, 0.0f);
        QCOMPARE(img.pixel(10, 5).alpha, 255.0f / 256.0f);
        QCOMPARE(img.pixel(18, 5).red, 0.5f); // D = 0.8: inside, untouched
    }

    void maskCircleSoftRim()
    {
        ZvImage img(100, 100, ZvImageFormat16, ZvColor(0.5f, 0.5f, 0.5f, 1));
        img.maskCircle(10);
        const double v = std::sqrt(2 * std::pow(40.0 / 50.0, 2) / 2);
        // Here v = 0.8 and d = 0.9, halfway down the slope, so alpha is 0.5. Red keeps its value:
        // the mask does not multiply colour by alpha.
        const double d = 45.0 / 50.0;
        QVERIFY(std::fabs(img.pixel(95, 50).alpha - (1 - (d - v) / (1 - v))) < 1e-4);
        QCOMPARE(img.pixel(95, 50).red, 0.5f);
        QCOMPARE(img.pixel(50, 50).alpha, 65535.0f / 65536.0f);
    }
};

QTEST_GUILESS_MAIN(TestZvImageCover)
#include "tst_zvimagecover.moc"
