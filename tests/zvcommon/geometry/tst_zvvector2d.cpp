/*
 * Exercises linear interpolation, evaluation of a cubic Bezier curve at a parameter t, and the
 * reverse lookup that finds a curve point for a given x. Evaluation is compared with the
 * polynomial written out in full, while the lookup is held to a tolerance because it searches for
 * its point. The curve functions take the start, the end and then the two control points, an order
 * that matters when adding cases.
 */
#include "geometry/zvvector2d.h"

#include <QtTest>

#include <cmath>

class TstZvVector2D : public QObject
{
    Q_OBJECT
private slots:
    void interpolate();
    void bezierEnds();
    void bezierMatchesPolynomial_data();
    void bezierMatchesPolynomial();
    void bezierForXStraightLine();
    void bezierForXEasing_data();
    void bezierForXEasing();
    void bezierForXUnreachableEnds();
};

void TstZvVector2D::interpolate()
{
    const ZvVector2D a(1, 2), b(5, -6);
    // Each coordinate is a + (b - a) * t: 1 + 4 * 0.5 = 3 and 2 - 8 * 0.5 = -2. With t = 1.5 the
    // same formula gives 7 and -10.
    const ZvVector2D mid = ZvVector2D::interpolate(a, b, 0.5);
    QCOMPARE(mid.x, 3.0);
    QCOMPARE(mid.y, -2.0);
    const ZvVector2D beyond = ZvVector2D::interpolate(a, b, 1.5); // t is not clamped
    QCOMPARE(beyond.x, 7.0);
    QCOMPARE(beyond.y, -10.0);
}

void TstZvVector2D::bezierEnds()
{
    const ZvVector2D s(0.1, 0.2), e(0.9, 1.1), c1(0.4, 0), c2(0.2, 1);
    // At t = 0 and t = 1 the control points have no weight, so the curve has to meet its end
    // points whatever c1 and c2 are.
    const ZvVector2D p0 = ZvVector2D::bezier2D(s, e, c1, c2, 0);
    const ZvVector2D p1 = ZvVector2D::bezier2D(s, e, c1, c2, 1);
    QCOMPARE(p0.x, s.x);
    QCOMPARE(p0.y, s.y);
    QCOMPARE(p1.x, e.x);
    QCOMPARE(p1.y, e.y);
}

void TstZvVector2D::bezierMatchesPolynomial_data()
{
    QTest::addColumn<double>("t");
    for (double t : { 0.1, 0.25, 0.5, 0.8, 0.99 })
        QTest::newRow(qPrintable(QString::number(t))) << t;
}

void TstZvVector2D::bezierMatchesPolynomial()
{
    QFETCH(double, t);
    const ZvVector2D s(0, 0), e(1, 1), c1(0.42, 0), c2(0.58, 1);
    const ZvVector2D p = ZvVector2D::bezier2D(s, e, c1, c2, t);
    const double u = 1 - t;
    // Bernstein form of the cubic, used as an independent reference. For x at t = 0.5 it gives
    // 0.375 * 0.42 + 0.375 * 0.58 + 0.125 = 0.5.
    const auto poly = [&](double p0, double p1, double p2, double p3) {
        return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
    };
    QVERIFY(qAbs(p.x - poly(s.x, c1.x, c2.x, e.x)) < 1e-12);
    QVERIFY(qAbs(p.y - poly(s.y, c1.y, c2.y, e.y)) < 1e-12);
}

void TstZvVector2D::bezierForXStraightLine()
{
    // Control points at one and two thirds make x and y both equal to t, so the expected point is
    // known exactly and the bound can be much tighter than for the easing curve.
    const ZvVector2D p = ZvVector2D::bezier2DForX(ZvVector2D(0, 0), ZvVector2D(1, 1), ZvVector2D(1.0 / 3, 1.0 / 3),
                                                  ZvVector2D(2.0 / 3, 2.0 / 3), 0.5);
    QVERIFY(qAbs(p.x - 0.5) < 1e-12);
    QVERIFY(qAbs(p.y - 0.5) < 1e-12);
}

void TstZvVector2D::bezierForXEasing_data()
{
    QTest::addColumn<double>("x");
    for (double x : { 0.0, 0.05, 0.3, 0.5, 0.77, 1.0 })
        QTest::newRow(qPrintable(QString::number(x))) << x;
}

// Ease-in-out timing curve: the found point lies within 0.01 of x and on the curve.
void TstZvVector2D::bezierForXEasing()
{
    QFETCH(double, x);
    const ZvVector2D s(0, 0), e(1, 1), c1(0.42, 0), c2(0.58, 1);
    const ZvVector2D p = ZvVector2D::bezier2DForX(s, e, c1, c2, x);
    QVERIFY2(qAbs(p.x - x) <= 0.01, qPrintable(QString::number(p.x)));
    // Symmetric curve: y at x mirrors 1 - y at 1 - x within the tolerance's effect.
    const ZvVector2D q = ZvVector2D::bezier2DForX(s, e, c1, c2, 1 - x);
    // The curve is steepest in the middle, with a slope of about 1.72. Two lookups that are each
    // off by 0.01 in x can thus shift the sum by about 0.035, which stays below 0.05.
    QVERIFY(qAbs(p.y + q.y - 1) < 0.05);
}

void TstZvVector2D::bezierForXUnreachableEnds()
{
    const ZvVector2D s(0, 0), e(1, 1), c1(0.42, 0), c2(0.58, 1);
    // Beyond the curve's end: the search gives up near the end point.
    const ZvVector2D high = ZvVector2D::bezier2DForX(s, e, c1, c2, 2.0);
    QVERIFY(qAbs(high.x - 1) < 1e-6);
    const ZvVector2D low = ZvVector2D::bezier2DForX(s, e, c1, c2, -3.0);
    QVERIFY(qAbs(low.x) < 1e-6);
    // A curve whose x falls with t, and NaN, also end.
    const ZvVector2D back = ZvVector2D::bezier2DForX(e, s, c2, c1, 0.3);
    // Swapping the ends and the controls makes x run from 1 down to 0. Only a finite result is
    // required here, not a close one.
    QVERIFY(std::isfinite(back.x));
    const ZvVector2D nan = ZvVector2D::bezier2DForX(s, e, c1, c2, qQNaN());
    // No comparison with NaN can steer the search, yet it has to end on a point within the curve's
    // x range.
    QVERIFY(nan.x >= 0 && nan.x <= 1);
}

QTEST_GUILESS_MAIN(TstZvVector2D)
#include "tst_zvvector2d.moc"
