/*
 * Checks a mask that turns a two-colour picture into a map of distances to the nearest set pixel
 * and then paints a colour that fades out with that distance. The calls go in a fixed order:
 * init() takes the picture, calcDistanceMap() builds the map, and distance() and maskImage() read
 * it. The map is compared with a search over all points, and the painting with values worked out
 * by hand. An optional reach limits how far the map is exact, which must not change what is
 * painted within it.
 */
#include "core/zvimage.h"
#include "core/zvimagemask.h"

#include <QRandomGenerator>
#include <QtTest>

#include "support/testsettings.h"

#include <cmath>
#include <limits>

using Img = QSharedPointer<ZvImage>;

namespace {
QImage maskImage(int w, int h, QImage::Format format = QImage::Format_Indexed8)
{
    QImage m(w, h, format);
    // Index 1 marks the mask. The table must be there before setPixel(), because QImage refuses an
    // index that an indexed picture's table does not hold.
    m.setColorTable({ qRgb(0, 0, 0), qRgb(255, 255, 255) });
    // A new QImage holds undefined bytes, so it is cleared before points are set.
    m.fill(0);
    return m;
}
} // namespace

class TestZvImageMask : public QObject
{
    Q_OBJECT
private slots:
    void exactEuclideanDistances_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<float>("reach");
        const float everywhere = std::numeric_limits<float>::infinity();
        // The two mono formats store the pixels of a byte in opposite bit order, and a width of 37
        // leaves the last byte of a row partly used.
        QTest::newRow("indexed, everywhere") << int(QImage::Format_Indexed8) << everywhere;
        QTest::newRow("mono lsb, everywhere") << int(QImage::Format_MonoLSB) << everywhere;
        QTest::newRow("mono, everywhere") << int(QImage::Format_Mono) << everywhere;
        QTest::newRow("mono lsb, reach 3.5") << int(QImage::Format_MonoLSB) << 3.5f;
        QTest::newRow("indexed, reach 0") << int(QImage::Format_Indexed8) << 0.0f;
    }

    // Points clustered in one corner, so that a reach leaves most of the map out.
    void exactEuclideanDistances()
    {
        QFETCH(int, format);
        QFETCH(float, reach);
        QImage m = maskImage(37, 23, QImage::Format(format));
        // The fixed seed gives the same points in each run and for each format. Two equal points
        // do no harm.
        QRandomGenerator rng(3);
        QList<QPoint> points;
        for (int i = 0; i < 9; ++i) {
            const QPoint p(9 + rng.bounded(20), 2 + rng.bounded(10));
            m.setPixel(p, 1);
            points << p;
        }
        ZvImageMask mask;
        mask.init(m);
        mask.calcDistanceMap(reach);
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 37; ++x) {
                double best = 1e9;
                for (const QPoint &p : points)
                    best = std::min(best, std::hypot(double(x - p.x()), double(y - p.y())));
                const float d = mask.distance(x, y);
                const QByteArray where = QStringLiteral("%1,%2: %3 for %4").arg(x).arg(y).arg(d).arg(best).toUtf8();
                // Within the reach the distance has to be exact; beyond it the map only has to say
                // "farther than the reach". With an infinite reach each pixel takes the first
                // branch, and with 0 only the mask pixels do.
                if (best <= reach)
                    QVERIFY2(std::fabs(d - best) < 1e-4, where.constData());
                else
                    QVERIFY2(d > reach, where.constData());
            }
    }

    // A feather within the reach paints exactly what the whole map paints.
    void reachFeathersLikeTheWholeMap()
    {
        QImage m = maskImage(301, 77, QImage::Format_MonoLSB);
        // A slanted edge: row 30 is set from x = 180 and row 39 from x = 189, so the nearest mask
        // pixel is often a diagonal step away.
        for (int y = 30; y < 40; ++y)
            for (int x = 150 + y; x < 190; ++x)
                m.setPixel(x, y, 1);
        auto picture = [] {
            auto img = Img::create(301, 77, ZvImageFormat8, ZvColor(0, 0, 0, 1));
            // The background changes from pixel to pixel, so a slightly different paint strength
            // is not hidden by a flat colour.
            for (int y = 0; y < 77; ++y)
                for (int x = 0; x < 301; ++x)
                    img->setPixel(x, y, float(x % 13) / 13.0f, float(y % 7) / 7.0f, 0.5f, 1.0f);
            return img;
        };
        const Img whole = picture();
        const Img reached = picture();
        ZvImageMask full;
        full.init(m);
        full.calcDistanceMap();
        full.maskImage(whole, 12.5f, ZvColor(1, 1, 1, 0.8f));
        ZvImageMask near;
        near.init(m);
        near.calcDistanceMap(12.5f);
        near.maskImage(reached, 12.5f, ZvColor(1, 1, 1, 0.8f));
        QCOMPARE(reached->toQImage(), whole->toQImage());
        // Guards the comparison above, which would also hold if neither call had painted anything.
        QVERIFY(whole->toQImage() != picture()->toQImage());
        QCOMPARE(near.distance(0, 0), std::numeric_limits<float>::infinity());
    }

    void emptyMaskIsFar()
    {
        ZvImageMask mask;
        mask.init(maskImage(8, 5));
        mask.calcDistanceMap();
        // With no set pixel there is no nearest one, and the map must still hold a large value
        // instead of 0, which would paint the whole image.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 8; ++x)
                QVERIFY(mask.distance(x, y) >= 100000.0f);
        auto img = Img::create(8, 5, ZvImageFormat8, ZvColor(0.2f, 0.2f, 0.2f, 1));
        mask.maskImage(img, 50, ZvColor(1, 0, 0, 1));
        // 0.2 is stored as 51 of 256, so the pixel still has its first value.
        QCOMPARE(img->pixel(3, 3).red, 51.0f / 256.0f);
    }

    void featherHalfway()
    {
        QImage m = maskImage(30, 30);
        m.setPixel(10, 10, 1);
        ZvImageMask mask;
        mask.init(m);
        QVERIFY(mask.isMask(10, 10));
        QVERIFY(!mask.isMask(11, 10));
        mask.calcDistanceMap();
        // The offset from the mask pixel is 3 across and 4 down, so the distance is exactly 5,
        // half the radius of 10 used below.
        QCOMPARE(mask.distance(13, 14), 5.0f);
        auto img = Img::create(30, 30, ZvImageFormat8, ZvColor(0, 0, 0, 1));
        mask.maskImage(img, 10, ZvColor(1, 1, 1, 1));
        // a = 0.5, b = 0.5 x alpha 255/256: half the colour over black.
        QVERIFY(std::fabs(img->pixel(13, 14).red - 0.5f) < 2.0f / 256);
        QCOMPARE(img->pixel(13, 14).alpha, 255.0f / 256.0f);
        QCOMPARE(img->pixel(10, 10).red, 255.0f / 256.0f);
        QCOMPARE(img->pixel(25, 25).red, 0.0f); // beyond the radius
    }

    void radiusZeroAndNegative()
    {
        QImage m = maskImage(6, 6);
        m.setPixel(2, 2, 1);
        ZvImageMask mask;
        mask.init(m);
        mask.calcDistanceMap();
        auto img = Img::create(6, 6, ZvImageFormat16, ZvColor(0, 0, 0, 1));
        // A negative radius paints nothing, not even the mask pixel. It is tried first because the
        // next call paints the same image.
        mask.maskImage(img, -1, ZvColor(1, 1, 1, 1));
        QCOMPARE(img->pixel(2, 2).red, 0.0f);
        // At radius 0 a strength of 1 - distance / radius would be 0 / 0 on the mask itself. That
        // pixel must still get the full colour, and its neighbour at distance 1 none.
        mask.maskImage(img, 0, ZvColor(1, 1, 1, 1));
        QCOMPARE(img->pixel(2, 2).red, 65535.0f / 65536.0f);
        QCOMPARE(img->pixel(3, 2).red, 0.0f);
    }

    void smallerImageIsPaintedWhereItOverlaps()
    {
        QImage m = maskImage(10, 10);
        m.setPixel(1, 1, 1);
        ZvImageMask mask;
        mask.init(m);
        mask.calcDistanceMap();
        // The mask covers 10 x 10 pixels and the image 4 x 3. Both start at the top left corner,
        // so mask pixel (1, 1) paints image pixel (1, 1).
        auto img = Img::create(4, 3, ZvImageFormat8, ZvColor(0, 0, 0, 1));
        mask.maskImage(img, 2, ZvColor(1, 1, 1, 1));
        QCOMPARE(img->pixel(1, 1).red, 255.0f / 256.0f);
    }
};

QTEST_GUILESS_MAIN(TestZvImageMask)
#include "tst_zvimagemask.moc"
