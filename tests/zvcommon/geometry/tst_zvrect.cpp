/*
 * Checks the integer rectangle and its floating-point counterpart side by side, through the same
 * calls where both have them. A rectangle starts empty, grows through include and united or gets
 * its edges from setCoords, and is then read back by edge, by contains or as a Qt rectangle. Each
 * test builds its own objects, so the tests share no state and don't depend on their order.
 */
#include "geometry/zvrect.h"
#include "geometry/zvrectf.h"

#include <QtTest>

#include <cmath>

class TstZvRect : public QObject
{
    Q_OBJECT
private slots:
    void newRectIsEmpty();
    void include();
    void contains_data();
    void contains();
    void united();
    void asQRect();
    void rectFIncludeAndContains();
    void rectFUnited();
};

void TstZvRect::newRectIsEmpty()
{
    const ZvRect r;
    QVERIFY(r.isEmpty());
    QCOMPARE(r.left(), -1);
    // The unset left edge reads -1, so this point could slip through a plain range comparison; an
    // empty rectangle has to refuse it.
    QVERIFY(!r.contains(-1, -1));
    QVERIFY(!r.contains(0, 0));

    const ZvRectF f;
    QVERIFY(f.isEmpty());
    // Here NaN marks the unset edge, which leaves negative coordinates usable as real edges.
    QVERIFY(std::isnan(f.left()));
    QVERIFY(!f.contains(0, 0));
}

void TstZvRect::include()
{
    ZvRect r;
    r.include(3, 7);
    QCOMPARE(r, ZvRect(3, 7, 3, 7));
    QVERIFY(!r.isEmpty());
    // Only the edges the point lies beyond move: 1 lowers left from 3, 9 raises bottom from 7,
    // while right and top stay.
    r.include(1, 9);
    QCOMPARE(r.left(), 1);
    QCOMPARE(r.right(), 3);
    QCOMPARE(r.top(), 7);
    QCOMPARE(r.bottom(), 9);
    r.include(2, 8); // already inside
    QCOMPARE(r, ZvRect(1, 7, 3, 9));
}

void TstZvRect::contains_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("inside");
    // Edges belong to the rectangle (2, 1)-(5, 3), so both corners are inside and the outside rows
    // lie just one step past an edge.
    QTest::newRow("top-left corner") << 2 << 1 << true;
    QTest::newRow("bottom-right corner") << 5 << 3 << true;
    QTest::newRow("centre") << 3 << 2 << true;
    QTest::newRow("left of") << 1 << 2 << false;
    QTest::newRow("right of") << 6 << 2 << false;
    QTest::newRow("above") << 3 << 0 << false;
    QTest::newRow("below") << 3 << 4 << false;
}

void TstZvRect::contains()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, inside);
    ZvRect r;
    r.setCoords(2, 1, 5, 3);
    QCOMPARE(r.contains(x, y), inside);
    ZvRectF f;
    f.setCoords(2, 1, 5, 3);
    QCOMPARE(f.contains(x, y), inside);
}

void TstZvRect::united()
{
    ZvRect empty;
    ZvRect tiles;
    tiles.setCoords(4, 2, 6, 3);
    // The union is stored in the object it is called on; an empty one takes over the other's
    // edges.
    empty.united(tiles);
    QCOMPARE(empty, tiles);

    ZvRect a;
    a.setCoords(0, 5, 2, 6);
    a.united(tiles);
    // Smaller left and top, larger right and bottom: min(0, 4), min(5, 2), max(2, 6), max(6, 3).
    QCOMPARE(a, ZvRect(0, 2, 6, 6));

    // An empty other leaves the rectangle as it was.
    ZvRect b = tiles;
    b.united(ZvRect());
    QCOMPARE(b, tiles);

    // A rectangle with one edge marked is empty as a whole.
    ZvRect partly;
    partly.setCoords(0, 0, -1, 5);
    QVERIFY(partly.isEmpty());
    QVERIFY(!partly.contains(0, 0));
}

void TstZvRect::asQRect()
{
    ZvRect r;
    r.setCoords(2, 1, 5, 3);
    // With inclusive integer edges the width is 5 - 2 + 1 = 4 and the height 3 - 1 + 1 = 3. The
    // floating-point version below adds no 1 and gives 3 by 2.
    QCOMPARE(r.asQRect(), QRect(2, 1, 4, 3));
    ZvRectF f;
    f.setCoords(2, 1, 5, 3);
    QCOMPARE(f.asQRectF(), QRectF(2, 1, 3, 2));
}

void TstZvRect::rectFIncludeAndContains()
{
    ZvRectF f;
    f.include(0.5, -2.0);
    QCOMPARE(f.left(), 0.5);
    QCOMPARE(f.right(), 0.5);
    QCOMPARE(f.top(), -2.0);
    f.include(-1.5, 4.25);
    QCOMPARE(f.left(), -1.5);
    QCOMPARE(f.bottom(), 4.25);
    QVERIFY(f.contains(0, 0));
    QVERIFY(f.contains(-1.5, 4.25));
    QVERIFY(!f.contains(0.51, 0));
    // NaN fails every ordered comparison, so it must come out as outside.
    QVERIFY(!f.contains(qQNaN(), 0));
}

void TstZvRect::rectFUnited()
{
    ZvRectF a;
    a.setCoords(1, 1, 2, 2);
    a.united(ZvRectF());
    QCOMPARE(a.asQRectF(), QRectF(1, 1, 1, 1));

    ZvRectF empty;
    empty.united(a);
    QCOMPARE(empty.asQRectF(), QRectF(1, 1, 1, 1));

    ZvRectF b;
    b.setCoords(-1, 0.5, 1.5, 3);
    a.united(b);
    // The edges become -1, 0.5, 2 and 3, hence a width of 2 - (-1) = 3 and a height of 3 - 0.5 =
    // 2.5.
    QCOMPARE(a.asQRectF(), QRectF(-1, 0.5, 3, 2.5));
}

QTEST_GUILESS_MAIN(TstZvRect)
#include "tst_zvrect.moc"
