/*
 * Checks a latitude, longitude and altitude value and its geometry on a sphere with a radius of
 * 6371 km. Units differ between calls: angles are in degrees, altitudes and the length given to
 * pointFromCurrent() in metres, but measured distances in kilometres. Computed results are
 * compared through near() with a tolerance suited to the expected figure, while stored values and
 * equality are exact.
 */
#include "geometry/zvlocation.h"

#include <QtTest>

#include <cmath>

class TstZvLocation : public QObject
{
    Q_OBJECT
private slots:
    void accessors();
    void strings_data();
    void strings();
    void distance();
    void distanceWithAltitude_data();
    void distanceWithAltitude();
    void bearingAndHeading_data();
    void bearingAndHeading();
    void bearingAwayFromOrigin();
    void asZvVector3d();
    void pointFromCurrent();
    void equality();
};

// The tolerance is absolute and inclusive. A NaN on either side gives false, so a broken
// calculation cannot pass.
static bool near(double a, double b, double eps) { return std::fabs(a - b) <= eps; }

void TstZvLocation::accessors()
{
    ZvLocation l(48.2, 16.37, 170);
    QCOMPARE(l.latitude(), 48.2);
    QCOMPARE(l.longitude(), 16.37);
    QCOMPARE(l.altitude(), 170.0);
    l.setLatitude(1);
    l.setLongitude(2);
    l.setAltitude(3);
    QCOMPARE(l, ZvLocation(1, 2, 3));
    l.setLatLng(4, 5, 6);
    QCOMPARE(l, ZvLocation(4, 5, 6));
}

void TstZvLocation::strings_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("48.2") << 48.2 << "48.20000000";
    QTest::newRow("-0.5") << -0.5 << "-0.50000000";
    QTest::newRow("180") << 180.0 << "180.00000000";
    // Eight decimals are kept, so 0.000000012 is rounded to 0.00000001, without an exponent.
    QTest::newRow("small") << 0.000000012 << "0.00000001";
}

void TstZvLocation::strings()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    const ZvLocation l(value, value, 0);
    QCOMPARE(l.latitudeStr(), text);
    QCOMPARE(l.longitudeStr(), text);
}

void TstZvLocation::distance()
{
    const ZvLocation a(0, 0, 0);
    const ZvLocation b(0, 1, 0);
    // One degree along the equator: 6371 * pi / 180 = 111.19492664 km.
    QVERIFY(near(a.distance(b), 111.19492664, 1e-7));
    QCOMPARE(a.distance(&b), a.distance(b));
    QCOMPARE(a.distance(QSharedPointer<ZvLocation>::create(b)), a.distance(b));
    QCOMPARE(a.distance(a), 0.0);
    // Half way round the sphere.
    QVERIFY(near(ZvLocation(0, 0).distance(ZvLocation(0, 180)), 6371 * M_PI, 1e-6));
}

void TstZvLocation::distanceWithAltitude_data()
{
    QTest::addColumn<ZvLocation>("a");
    QTest::addColumn<ZvLocation>("b");
    QTest::addColumn<double>("expected");
    // With altitudes the straight line through the sphere is measured: 2 * 6371 * sin(0.5
    // degrees), about 1.4 m shorter than the arc.
    QTest::newRow("chord at sea level") << ZvLocation(0, 0, 0) << ZvLocation(0, 1, 0) << 111.19351532;
    QTest::newRow("straight up") << ZvLocation(0, 0, 0) << ZvLocation(0, 0, 1000) << 1.0;
    // An altitude of -10000 or lower counts as unknown. If either end has one, the result falls
    // back to the surface distance and the other altitude is ignored.
    QTest::newRow("no altitude first") << ZvLocation(0, 0, -10000) << ZvLocation(0, 1, 500) << 111.19492664;
    QTest::newRow("no altitude second") << ZvLocation(0, 0, 500) << ZvLocation(0, 1, -20000) << 111.19492664;
    // -9999 is still a real altitude: from there to 1 is 10000 m, or 10 km.
    QTest::newRow("just above marker") << ZvLocation(0, 0, -9999) << ZvLocation(0, 0, 1) << 10.0;
}

void TstZvLocation::distanceWithAltitude()
{
    QFETCH(ZvLocation, a);
    QFETCH(ZvLocation, b);
    QFETCH(double, expected);
    QVERIFY2(near(a.distanceWithAltitude(b), expected, 1e-7),
             qPrintable(QString::number(a.distanceWithAltitude(b), 'f', 9)));
}

void TstZvLocation::bearingAndHeading_data()
{
    QTest::addColumn<ZvLocation>("to");
    QTest::addColumn<double>("expected");
    QTest::newRow("east") << ZvLocation(0, 10) << 90.0;
    QTest::newRow("north") << ZvLocation(10, 0) << 0.0;
    // West comes out as -90 rather than 270, so callers must expect negative angles.
    QTest::newRow("west") << ZvLocation(0, -10) << -90.0;
    QTest::newRow("south") << ZvLocation(-10, 0) << 180.0;
}

void TstZvLocation::bearingAndHeading()
{
    QFETCH(ZvLocation, to);
    QFETCH(double, expected);
    const ZvLocation origin(0, 0);
    QVERIFY(near(origin.bearing(to), expected, 1e-9));
    QVERIFY(near(origin.bearing(&to), expected, 1e-9));
    QVERIFY(near(origin.bearing(QSharedPointer<ZvLocation>::create(to)), expected, 1e-9));
    // Along the axes from the origin heading() agrees with bearing(); bearingAwayFromOrigin()
    // shows where they part.
    QVERIFY2(near(origin.heading(&to), expected, 1e-9), qPrintable(QString::number(origin.heading(&to))));
}

void TstZvLocation::bearingAwayFromOrigin()
{
    const ZvLocation from(45, 10);
    const ZvLocation to(46, 12);
    // The initial direction of the great circle. For the same two points heading() gives about ten
    // degrees more, so the two are not interchangeable.
    QVERIFY2(near(from.bearing(to), 53.787, 5e-4), qPrintable(QString::number(from.bearing(to), 'f', 6)));
    QVERIFY2(near(from.heading(&to), 63.951, 5e-4), qPrintable(QString::number(from.heading(&to), 'f', 6)));
}

void TstZvLocation::asZvVector3d()
{
    const ZvVector3d origin = ZvLocation(0, 0).asZvVector3d();
    QVERIFY(near(origin.x, 0, 1e-9));
    QVERIFY(near(origin.y, 0, 1e-9));
    // Fixes the orientation of the axes: latitude 0, longitude 0 lies on negative z, and longitude
    // 90 on positive y.
    QVERIFY(near(origin.z, -6371, 1e-9));
    const ZvVector3d east = ZvLocation(0, 90).asZvVector3d();
    QVERIFY(near(east.y, 6371, 1e-9));
    const ZvVector3d v = ZvLocation(30, 40).asZvVector3d();
    QVERIFY(near(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 6371, 1e-6));
    // Follows x = -R * sin(latitude) * cos(longitude); with sin(30 degrees) = 0.5 that is about
    // -2440.2.
    QVERIFY(near(v.x, -6371 * 0.5 * std::cos(40 * M_PI / 180), 1e-9));
}

void TstZvLocation::pointFromCurrent()
{
    const ZvLocation p = ZvLocation(0, 0, 0).pointFromCurrent(111194.92664, 0);
    QVERIFY2(near(p.latitude(), 1, 1e-9), qPrintable(QString::number(p.latitude(), 'f', 12)));
    QVERIFY(near(p.longitude(), 0, 1e-12));
    // The altitude of the starting point is not carried over. The new value lies below the -10000
    // limit, so distanceWithAltitude() treats the point as having none.
    QCOMPARE(p.altitude(), -1000000.0);

    const ZvLocation q = ZvLocation(10, 170).pointFromCurrent(2000000, 90);
    // The longitude is not wrapped at 180: 170 plus about 18.2456 stays 188.2456 instead of
    // becoming negative.
    QVERIFY2(near(q.longitude(), 188.2456, 5e-5), qPrintable(QString::number(q.longitude(), 'f', 6)));

    // Going there and measuring back gives the distance in kilometres.
    const ZvLocation start(47.5, 8.2);
    const ZvLocation there = start.pointFromCurrent(25000, 33);
    // 25000 went in as metres and 25 comes back as kilometres.
    QVERIFY(near(start.distance(there), 25.0, 1e-9));
    QVERIFY(near(start.bearing(there), 33.0, 1e-9));
}

void TstZvLocation::equality()
{
    QVERIFY(ZvLocation(1, 2, 3) == ZvLocation(1, 2, 3));
    QVERIFY(ZvLocation(1, 2, 3) != ZvLocation(1, 2, 4));
    // No tolerance is applied: a difference of 1e-10 degrees already makes two locations unequal.
    QVERIFY(ZvLocation(1, 2, 3) != ZvLocation(1.0000000001, 2, 3));
    const ZvLocation nan(qQNaN(), 0, 0);
    // A NaN coordinate makes a location unequal even to itself, and != has to agree with that.
    QVERIFY(!(nan == nan));
    QVERIFY(nan != nan);
}

QTEST_GUILESS_MAIN(TstZvLocation)
#include "tst_zvlocation.moc"
