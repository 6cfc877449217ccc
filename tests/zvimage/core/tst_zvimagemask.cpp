#include "core/zvimage.h"
#include "core/zvimagemask.h"

#include <QRandomGenerator>
#include <QtTest>

#include "../testsettings.h"

#include <cmath>

using Img = QSharedPointer<ZvImage>;

namespace {
QImage maskImage(int w, int h)
{
    QImage m(w, h, QImage::Format_Indexed8);
    m.setColorCount(2);
    m.setColor(0, qRgb(0, 0, 0));
    m.setColor(1, qRgb(255, 255, 255));
    m.fill(0);
    return m;
}
} // namespace

class TestZvImageMask : public QObject
{
    Q_OBJECT
private slots:
    void exactEuclideanDistances()
    {
        QImage m = maskImage(37, 23);
        QRandomGenerator rng(3);
        QList<QPoint> points;
        for (int i = 0; i < 9; ++i) {
            const QPoint p(rng.bounded(37), rng.bounded(23));
            m.setPixel(p, 1);
            points << p;
        }
        ZvImageMask mask;
        mask.init(m);
        mask.calcDistanceMap();
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 37; ++x) {
                double best = 1e9;
                for (const QPoint &p : points)
                    best = std::min(best, std::hypot(double(x - p.x()), double(y - p.y())));
                QVERIFY2(std::fabs(mask.distance(x, y) - best) < 1e-4,
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
    }

    void emptyMaskIsFar()
    {
        ZvImageMask mask;
        mask.init(maskImage(8, 5));
        mask.calcDistanceMap();
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 8; ++x)
                QVERIFY(mask.distance(x, y) >= 100000.0f);
        auto img = Img::create(8, 5, ZvImageFormat8, ZvColor(0.2f, 0.2f, 0.2f, 1));
        mask.maskImage(img, 50, ZvColor(1, 0, 0, 1));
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
        mask.maskImage(img, -1, ZvColor(1, 1, 1, 1));
        QCOMPARE(img->pixel(2, 2).red, 0.0f);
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
        auto img = Img::create(4, 3, ZvImageFormat8, ZvColor(0, 0, 0, 1));
        mask.maskImage(img, 2, ZvColor(1, 1, 1, 1));
        QCOMPARE(img->pixel(1, 1).red, 255.0f / 256.0f);
    }
};

QTEST_GUILESS_MAIN(TestZvImageMask)
#include "tst_zvimagemask.moc"
