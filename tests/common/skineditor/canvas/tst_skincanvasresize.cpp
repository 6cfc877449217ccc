/*
 * Drives resizing on the canvas with simulated mouse and key input and checks the grabbed handle,
 * the cursor, the live preview and the undo stack. A gesture runs in a fixed order: select, press
 * on a handle, move, release. The press sets resizingElement and resizeHandle, the moves already
 * change the element's box, and the release puts the command on the stack if anything changed.
 * Points are given in skin coordinates, whatever the zoom. Tests that compare exact boxes set the
 * border to 0, because a border adds to the box.
 */
#include "support/skincanvaseditingtesting.h"

#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementscrollarea.h"

#include <QtTest>

class TestSkinCanvasResize : public QObject
{
    Q_OBJECT

private slots:
    void grabbingAHandle_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPoint>("point");
        // Handles 0 to 2 run along the top from left to right, 3 and 4 are the left and right
        // edges, 5 to 7 run along the bottom. -1 stands for no grab and exists only in this test.
        QTest::addColumn<int>("handle");
        // The element: (100, 100), 200 x 100 (its box reaches to 300, 200).
        QTest::newRow("3 inside near a corner") << 1.0 << QPoint(103, 103) << -1;
        // Handles reach outward: a point on the edge or 9 units outside it grabs, 3 units inside
        // or 10 outside does not.
        QTest::newRow("on the left edge") << 1.0 << QPoint(100, 150) << 3;
        // 5 left of the left edge and 5 below the top one, this point is in reach of handles 0 and
        // 3.
        QTest::newRow("corner wins over edge") << 1.0 << QPoint(95, 105) << 0;
        QTest::newRow("top-right") << 1.0 << QPoint(305, 95) << 2;
        QTest::newRow("bottom-left") << 1.0 << QPoint(91, 209) << 5;
        QTest::newRow("bottom-right") << 1.0 << QPoint(300, 200) << 7;
        QTest::newRow("top edge") << 1.0 << QPoint(200, 92) << 1;
        QTest::newRow("right edge") << 1.0 << QPoint(309, 150) << 4;
        QTest::newRow("bottom edge") << 1.0 << QPoint(200, 205) << 6;
        QTest::newRow("10 out is too far") << 1.0 << QPoint(90, 150) << -1;
        // At zoom 2, 9 skin pixels are 18 screen pixels.
        QTest::newRow("zoom 2 reaches 20 screen pixels") << 2.0 << QPoint(91, 150) << 3;
    }
    void grabbingAHandle()
    {
        QFETCH(double, zoom);
        QFETCH(QPoint, point);
        QFETCH(int, handle);
        CanvasEditing f;
        f.canvas->zoom = zoom;
        f.canvas->slotUpdateEditor();
        auto a = f.rect(QStringLiteral("a"), 100, 100, 200, 100);
        as<SkinElementRectangle>(a).m_borderWidth = 0;
        f.select({ a });
        f.press(point);
        // resizeHandle has a meaning only while resizingElement is set, so any value left in it
        // must not be compared otherwise.
        QCOMPARE(f.canvas->resizingElement ? f.canvas->resizeHandle : -1, handle);
        f.release(point);
    }

    void handlesOutsideAScrollAreaAndOfASafeArea()
    {
        CanvasEditing f;
        auto area = f.place<SkinElementScrollarea>(QStringLiteral("area"), 100, 100, 100, 100);
        auto inner = f.rect(QStringLiteral("inner"), 120, 120, 60, 40, area);
        as<SkinElementRectangle>(inner).m_borderWidth = 0;
        f.select({ inner });
        // The bottom-right handle of a box reaching past the area.
        as<SkinElementRectangle>(inner).width = 90;
        // With a width of 90 the right edge is at 120 + 90 = 210, beyond the area's edge at 200. A
        // handle out there must neither change the cursor nor start a resize.
        f.move(QPoint(210, 160));
        QCOMPARE(f.canvas->cursor().shape(), Qt::ArrowCursor);
        f.press(QPoint(210, 160));
        QVERIFY(!f.canvas->resizingElement);
        f.release(QPoint(210, 160));
        f.select({ inner });
        // The left edge at x = 120 is still inside the area, so its handle works. The cursor set
        // here is also the starting point for the safe area check below.
        f.move(QPoint(120, 150));
        QCOMPARE(f.canvas->cursor().shape(), Qt::SizeHorCursor);

        auto safe = f.place<SkinElementContainer>(QStringLiteral("safe"), 300, 300, 100, 100);
        as<SkinElementContainer>(safe).useSafeArea = true;
        f.select({ safe });
        f.move(QPoint(300, 350));
        QCOMPARE(f.canvas->cursor().shape(), Qt::SizeHorCursor); // left unchanged
        // One unchanged cursor could be a coincidence. Setting another shape by hand and moving
        // again shows that hovering over this handle sets no cursor at all.
        f.canvas->setCursor(Qt::ArrowCursor);
        f.move(QPoint(300, 350));
        QCOMPARE(f.canvas->cursor().shape(), Qt::ArrowCursor);
        f.press(QPoint(300, 350));
        QVERIFY(!f.canvas->resizingElement);
        f.release(QPoint(300, 350));
    }

    void hoverCursors()
    {
        CanvasEditing f;
        auto a = f.rect(QStringLiteral("a"), 100, 100, 200, 100);
        as<SkinElementRectangle>(a).m_borderWidth = 0;
        f.select({ a });
        // Eight points lie 5 units outside the box, one for each handle, with opposite handles
        // sharing a shape. The last two, in the middle and far away, must bring the arrow back.
        const struct
        {
            QPoint at;
            Qt::CursorShape shape;
        } points[] = { { { 95, 95 }, Qt::SizeFDiagCursor },  { { 200, 95 }, Qt::SizeVerCursor },
                       { { 305, 95 }, Qt::SizeBDiagCursor }, { { 95, 150 }, Qt::SizeHorCursor },
                       { { 305, 150 }, Qt::SizeHorCursor },  { { 95, 205 }, Qt::SizeBDiagCursor },
                       { { 200, 205 }, Qt::SizeVerCursor },  { { 305, 205 }, Qt::SizeFDiagCursor },
                       { { 200, 150 }, Qt::ArrowCursor },    { { 50, 50 }, Qt::ArrowCursor } };
        for (const auto &p : points) {
            f.move(p.at);
            QCOMPARE(f.canvas->cursor().shape(), p.shape);
        }
        f.key(Qt::Key_Space);
        // The same point gave an arrow in the table, so the open hand can only come from the held
        // Space key.
        f.move(QPoint(200, 150));
        QCOMPARE(f.canvas->cursor().shape(), Qt::OpenHandCursor);
        f.key(Qt::Key_Space, Qt::NoModifier, false, QEvent::KeyRelease);
    }

    void resizes_data()
    {
        QTest::addColumn<QRect>("start");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        // Carried as int and turned back into Qt::KeyboardModifiers in resizes().
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("aspectLock");
        QTest::addColumn<QRect>("expected");
        const QRect wide(100, 100, 200, 100);
        // The right edge stays at 140 and the width stops at 10, so the left edge halts at 130
        // although the pointer goes on to 150.
        QTest::newRow("left edge past the right")
            << QRect(100, 100, 40, 50) << QPoint(100, 120) << QPoint(150, 120) << 0 << false << QRect(130, 100, 10, 50);
        // Both sides stop at 10 and the top-left corner stays put; the box does not flip over.
        QTest::newRow("bottom-right far up and left")
            << wide << QPoint(300, 200) << QPoint(-200, -300) << 0 << false << QRect(100, 100, 10, 10);
        // The box is 2 to 1, so 20 to the right means 10 down. The pointer's own 60 down is
        // ignored, and the corner at (300, 200) stays.
        QTest::newRow("top-left with Shift") << wide << QPoint(100, 100) << QPoint(120, 160) << int(Qt::ShiftModifier)
                                             << false << QRect(120, 110, 180, 90);
        // Here the pointer goes up by 60, yet the height still shrinks by 10: the horizontal drag
        // decides the direction too.
        QTest::newRow("top-left with Shift, upward") << wide << QPoint(100, 100) << QPoint(120, 40)
                                                     << int(Qt::ShiftModifier) << false << QRect(120, 110, 180, 90);
        // The model's lock gives the Shift result without a key.
        QTest::newRow("top-left with the aspect lock")
            << wide << QPoint(100, 100) << QPoint(120, 160) << 0 << true << QRect(120, 110, 180, 90);
        // Alt makes a square from the width: 200 + 10 = 210 on both sides, although the pointer
        // went up by 50.
        QTest::newRow("bottom-right with Alt") << wide << QPoint(300, 200) << QPoint(310, 150) << int(Qt::AltModifier)
                                               << false << QRect(100, 100, 210, 210);
        // Without a key both axes count: 30 wider, and 20 up moves y to 80 and makes the height
        // 120.
        QTest::newRow("top-right free") << wide << QPoint(300, 100) << QPoint(330, 80) << 0 << false
                                        << QRect(100, 80, 230, 120);
        // An edge follows one axis only: the 30 up count, the 40 sideways do not.
        QTest::newRow("bottom edge") << wide << QPoint(200, 200) << QPoint(240, 170) << 0 << false
                                     << QRect(100, 100, 200, 70);
    }
    void resizes()
    {
        QFETCH(QRect, start);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(int, modifiers);
        QFETCH(bool, aspectLock);
        QFETCH(QRect, expected);
        CanvasEditing f;
        auto a = f.rect(QStringLiteral("a"), start.x(), start.y(), start.width(), start.height());
        as<SkinElementRectangle>(a).m_borderWidth = 0;
        f.select({ a });
        f.model->aspectRatioLocked = aspectLock;
        const auto m = Qt::KeyboardModifiers(modifiers);
        const auto gesture = [&]() {
            f.press(from, m);
            QVERIFY(f.canvas->resizingElement);
            // The stop halfway shows that moves do not add up. For the bottom edge it gives a
            // height of 85, and the final move gives 70, measured from the start again.
            f.move((from + to) / 2, m);
            f.move(to, m);
            // The preview shows the result and pushes nothing.
            QCOMPARE(box(a), expected);
            QCOMPARE(f.stack()->count(), 0);
            f.release(to, m);
        };
        // Expects one command with this label, so the whole drag is a single undo step.
        checkSkinUndoRoundTrip(f.model, f.stack(), gesture, 1, { QStringLiteral("Resize Element \"a\"") });
        QCOMPARE(box(a), expected);
    }

    void severalElementsAndPercentSizes()
    {
        CanvasEditing f;
        auto a = f.rect(QStringLiteral("a"), 100, 100, 200, 100);
        auto holder = f.place<SkinElementContainer>(QStringLiteral("holder"), 0, 300, 400, 100);
        auto b = f.rect(QStringLiteral("b"), 10, 310, 100, 50, holder);
        auto &percent = as<SkinElementRectangle>(b);
        // The percentage refers to the holder, which is not selected and so keeps its width of
        // 400.
        percent.wUnit = ElementUnitPercent;
        percent.width = 25; // 100 of 400
        auto hotspot = f.place<SkinElementHotspot>(QStringLiteral("hotspot"), 500, 50, 0, 0);
        for (const auto &e : { a, b })
            as<SkinElementRectangle>(e).m_borderWidth = 0;
        // The second argument is a, whose left edge gets dragged; b has to follow by the same 20
        // units.
        f.select({ a, b, hotspot }, a);
        const QPoint hotspotAt = box(hotspot).topLeft();
        checkSkinUndoRoundTrip(f.model, f.stack(),
                               [&]() {
                                   f.press(QPoint(100, 150));
                                   f.move(QPoint(80, 150));
                                   QCOMPARE(box(a), QRect(80, 100, 220, 100));
                                   QCOMPARE(box(b), QRect(-10, 310, 120, 50));
                                   // b grows from 100 to 120, and 120 of 400 is 30 percent: the
                                   // number is converted back into the element's unit.
                                   QCOMPARE(percent.width, 30.0f);
                                   f.release(QPoint(80, 150));
                               },
                               1, { QStringLiteral("Resize Elements") });
        QCOMPARE(box(a), QRect(80, 100, 220, 100));
        QCOMPARE(box(b), QRect(-10, 310, 120, 50));
        // An element of 0 by 0 may be part of the selection but must not be moved by the resize.
        QCOMPARE(box(hotspot).topLeft(), hotspotAt);
    }

    void releaseWithoutChangeSendsNothing()
    {
        CanvasEditing f;
        auto a = f.rect(QStringLiteral("a"), 100, 100, 200, 100);
        f.select({ a });
        const QByteArray before = f.skinXml();
        f.press(QPoint(100, 150));
        QVERIFY(f.canvas->resizingElement);
        f.release(QPoint(100, 150));
        // This gesture does move the edge, by 40, and then returns it. What counts is the net
        // change at release, not that a move happened.
        f.press(QPoint(100, 150));
        f.move(QPoint(60, 150));
        f.move(QPoint(100, 150));
        f.release(QPoint(100, 150));
        QCOMPARE(f.stack()->count(), 0);
        QCOMPARE(f.skinXml(), before);
        QCOMPARE(f.canvas->cursor().shape(), Qt::ArrowCursor);
    }

    void ratioFromABoxWithoutHeightWorksFreely()
    {
        CanvasEditing f;
        auto a = f.rect(QStringLiteral("a"), 100, 100, 200, 100);
        as<SkinElementRectangle>(a).m_borderWidth = 0;
        f.select({ a });
        f.press(QPoint(300, 200), Qt::ShiftModifier);
        // Replaced after the press and before the move, so that the move has to work with a height
        // of 0. No ratio can be formed from that, and Shift is then ignored: the drag of 20 by 30
        // arrives as it is, where a 2 to 1 box would give 20 by 10.
        f.canvas->startRects[a] = QRectF(100, 100, 200, 0);
        f.move(QPoint(320, 230), Qt::ShiftModifier);
        QCOMPARE(f.canvas->resizeDelta[2], 20);
        QCOMPARE(f.canvas->resizeDelta[3], 30);
        f.release(QPoint(320, 230), Qt::ShiftModifier);
    }
};

QTEST_MAIN(TestSkinCanvasResize)
#include "tst_skincanvasresize.moc"
