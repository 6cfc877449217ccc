/*
 * Drives a skin editor canvas with simulated presses, moves and releases and checks where a
 * dragged element lands. The CanvasEditing helper supplies the model, the canvas and the pointer
 * events; each test places its elements, sets the canvas's snap switches, drags, and reads back
 * the element's box, the guide state or grabbed pixels. Positions are checked while the drag is
 * still running and mostly again after the release, since letting go must not move the element
 * once more. The last test compares piecemeal repaints with a full paint along a whole drag.
 */
#include "support/skincanvaseditingtesting.h"

#include "skin/elements/skinelementcontainer.h"

#include <QPaintEvent>
#include <QPainter>
#include <QtTest>

namespace {

using Guides = QMap<QString, int>;

// Turns the canvas's guide map, keyed by element, into one keyed by element id, so that a test row
// can spell out its expectation. Elements sharing an id would collapse into one entry, so the ids
// within a test have to differ.
Guides guidesOf(const SkinEditor2 &canvas)
{
    Guides guides;
    for (auto it = canvas.guideElements.constBegin(); it != canvas.guideElements.constEnd(); ++it)
        guides.insert(it.key()->id, int(it.value()));
    return guides;
}

} // namespace

class TestSkinCanvasSnapping : public QObject
{
    Q_OBJECT

private slots:
    void roundToGrid_data()
    {
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("expected");
        // The remainder decides: 15 leaves 5, exactly half of 10, and stays at 10, while 16 leaves
        // 6 and goes up to 20. Negative values go towards zero whatever the remainder, so -16
        // gives -10 and not -20.
        QTest::newRow("15 at 10 goes down") << 10 << 15 << 10;
        QTest::newRow("16 at 10") << 10 << 16 << 20;
        QTest::newRow("-7 at 10") << 10 << -7 << 0;
        QTest::newRow("-13 at 10") << 10 << -13 << -10;
        QTest::newRow("-16 at 10") << 10 << -16 << -10;
        QTest::newRow("exact") << 10 << 30 << 30;
        // With grid 5, 7 leaves 2 and drops to 5, and 8 leaves 3 and rises to 10. No whole number
        // lies exactly on the half here.
        QTest::newRow("odd grid half") << 5 << 7 << 5;
        QTest::newRow("odd grid above half") << 5 << 8 << 10;
    }
    void roundToGrid()
    {
        QFETCH(int, grid);
        QFETCH(int, value);
        QFETCH(int, expected);
        CanvasEditing f;
        f.canvas->gridSize = grid;
        QCOMPARE(f.canvas->roundToGrid(value), expected);
    }

    void gridSnapsMovesAndControlInverts_data()
    {
        QTest::addColumn<int>("grid");
        QTest::addColumn<bool>("snap");
        QTest::addColumn<bool>("control");
        QTest::addColumn<QPoint>("expected");
        // The element's corner goes from (100, 100) by (16, 23) to (116, 123).
        QTest::newRow("on") << 10 << true << false << QPoint(120, 120);
        // Control flips the switch for the move, so with snapping on the raw corner (116, 123)
        // remains. The rows with grid 0 show that flipping it on has no effect when there is no
        // grid to round to.
        QTest::newRow("on, Control turns it off") << 10 << true << true << QPoint(116, 123);
        QTest::newRow("off") << 10 << false << false << QPoint(116, 123);
        QTest::newRow("off, Control turns it on") << 10 << false << true << QPoint(120, 120);
        QTest::newRow("grid 0 never snaps") << 0 << true << false << QPoint(116, 123);
        QTest::newRow("grid 0 with Control") << 0 << false << true << QPoint(116, 123);
    }
    void gridSnapsMovesAndControlInverts()
    {
        QFETCH(int, grid);
        QFETCH(bool, snap);
        QFETCH(bool, control);
        QFETCH(QPoint, expected);
        CanvasEditing f;
        auto a = f.rect(QStringLiteral("a"), 100, 100, 50, 50);
        // The grid size is set on the model and update() is called before the drag, whereas
        // roundToGrid() above writes the canvas's own gridSize directly.
        f.model->grid = grid;
        f.model->update();
        f.canvas->snapToGrid = snap;
        const Qt::KeyboardModifiers m = control ? Qt::ControlModifier : Qt::NoModifier;
        // Control at the press would start a band: the modifier comes with the moves.
        f.press(QPoint(110, 110));
        f.move(QPoint(126, 133), m);
        QCOMPARE(box(a).topLeft(), expected);
        f.release(QPoint(126, 133), m);
        QCOMPARE(box(a).topLeft(), expected);
    }

    void controlDoesNotInvertTheFirstCorner()
    {
        CanvasEditing f;
        f.model->grid = 10;
        f.model->update();
        f.canvas->snapToGrid = true;
        f.canvas->currentTool = SkinEditorTools::ToolRectangle;
        f.press(QPoint(17, 24), Qt::ControlModifier);
        // 17 rounds up to 20 and 24 down to 20. Had Control flipped the switch at the press, the
        // corner would have stayed at (17, 24).
        QCOMPARE(f.canvas->dragRect.topLeft(), QPoint(20, 20));
        f.release(QPoint(17, 24), Qt::ControlModifier);
        f.canvas->snapToGrid = false;
        // The tool is chosen again before the second press, so this half does not depend on what
        // the first release leaves selected.
        f.canvas->currentTool = SkinEditorTools::ToolRectangle;
        f.press(QPoint(17, 24), Qt::ControlModifier);
        QCOMPARE(f.canvas->dragRect.topLeft(), QPoint(17, 24));
        // Later moves do follow Control.
        f.move(QPoint(66, 58), Qt::ControlModifier);
        // The move rounds both ends of the rectangle: 66 and 58 become 70 and 60, and the corner
        // pressed at (17, 24) becomes (20, 20) as well.
        QCOMPARE(f.canvas->dragRect, QRect(QPoint(20, 20), QPoint(70, 60)));
        f.release(QPoint(66, 58), Qt::ControlModifier);
    }

    void guides_data()
    {
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<QPoint>("corner");
        QTest::addColumn<Guides>("guides");
        // The moved element starts at (100, 100); "g" lies at (215, 300) 50 x 50.
        QTest::newRow("15 away shows, no snap") << QPoint(100, 0) << QPoint(200, 100) << Guides{ { "g", 0 } };
        // The pointer's delta brings the corner to x 206, which is 9 short of 215, so it is pulled
        // there. In the row above it stops at 200, 15 short: the guide is drawn but the element
        // stays.
        QTest::newRow("9 away snaps") << QPoint(106, 0) << QPoint(215, 100) << Guides{ { "g", 0 } };
        // The raw corner (208, 293) is 7 short of g's corner on both axes, so both snap. The map
        // has one value per element, and here it holds the horizontal guide, 3.
        QTest::newRow("both axes snap, horizontal line shows")
            << QPoint(108, 193) << QPoint(215, 300) << Guides{ { "g", 3 } };
        QTest::newRow("far") << QPoint(40, 0) << QPoint(140, 100) << Guides{};
    }
    void guides()
    {
        QFETCH(QPoint, delta);
        QFETCH(QPoint, corner);
        QFETCH(Guides, guides);
        CanvasEditing f;
        auto a = f.rect(QStringLiteral("a"), 100, 100, 50, 50);
        f.rect(QStringLiteral("g"), 215, 300, 50, 50);
        f.canvas->snapToGuides = true;
        f.press(QPoint(110, 110));
        f.move(QPoint(110, 110) + delta);
        QCOMPARE(box(a).topLeft(), corner);
        QCOMPARE(guidesOf(*f.canvas), guides);
        if (!guides.isEmpty()) {
            // A green line across the canvas where the guide runs.
            const QImage shot = f.canvas->grab().toImage();
            // Values below 3 stand for vertical lines, the others for horizontal ones. The probe
            // points (x, 470) and (630, 300) lie outside both elements, so a green pixel there can
            // only come from the guide line.
            const bool vertical = guides.first() < 3;
            const QPoint probe = vertical ? QPoint(guides.first() == 0 ? 215 : 240, 470) : QPoint(630, 300);
            QCOMPARE(shot.pixel(probe), qRgb(0, 255, 0));
        }
        f.release(QPoint(110, 110) + delta);
        QCOMPARE(box(a).topLeft(), corner);
        QVERIFY(f.canvas->guideElements.isEmpty());
        QVERIFY(!f.canvas->windowCenterGuideH && !f.canvas->windowCenterGuideV);
        const QImage after = f.canvas->grab().toImage();
        // Both probe points are white again, which shows that the lines vanish from the picture
        // and not just from the map.
        QCOMPARE(after.pixel(215, 470), qRgb(255, 255, 255));
        QCOMPARE(after.pixel(630, 300), qRgb(255, 255, 255));
    }

    void laterElementWinsNotTheNearer()
    {
        CanvasEditing f;
        auto a = f.rect(QStringLiteral("a"), 100, 100, 50, 50);
        auto holder = f.place<SkinElementContainer>(QStringLiteral("holder"), 400, 400, 100, 50);
        // The nearer edge is at 203 (first level); the later one, one level down, at 196.
        f.rect(QStringLiteral("near"), 203, 300, 40, 20);
        f.rect(QStringLiteral("later"), 196, 420, 40, 20, holder);
        f.canvas->snapToGuides = true;
        f.press(QPoint(110, 110));
        f.move(QPoint(212, 110));
        // The raw corner is at x 202, 1 away from "near" and 6 away from "later". Both are within
        // reach, and the one visited later decides.
        QCOMPARE(box(a).topLeft(), QPoint(196, 100));
        f.release(QPoint(212, 110));
        QCOMPARE(box(a).topLeft(), QPoint(196, 100));
    }

    void windowCentre()
    {
        CanvasEditing f;
        auto a = f.rect(QStringLiteral("a"), 100, 100, 50, 50);
        f.canvas->snapToGuides = true;
        // Half the 640 x 480 window: x 320.
        f.press(QPoint(110, 110));
        f.move(QPoint(110 + 211, 110));
        // The raw corner at x 311 is 9 short of the centre line and is pulled to 320. The top edge
        // stays at 100, so only the vertical guide is set.
        QCOMPARE(box(a).topLeft(), QPoint(320, 100));
        QVERIFY(f.canvas->windowCenterGuideV);
        QVERIFY(!f.canvas->windowCenterGuideH);
        QCOMPARE(f.canvas->grab().toImage().pixel(320, 5), qRgb(231, 226, 0));
        f.release(QPoint(110 + 211, 110));
        QCOMPARE(box(a).topLeft(), QPoint(320, 100));
        QVERIFY(!f.canvas->windowCenterGuideV);

        // While an element is expanded there are no window-centre guides.
        CanvasEditing g;
        auto holder = g.place<SkinElementContainer>(QStringLiteral("holder"), 0, 0, 640, 480);
        auto b = g.rect(QStringLiteral("b"), 100, 100, 50, 50, holder);
        g.model->setExpandElement(holder);
        g.canvas->snapToGuides = true;
        g.press(QPoint(110, 110));
        g.move(QPoint(110 + 211, 110));
        QVERIFY(!g.canvas->windowCenterGuideV);
        // The same drag as above now ends at the raw 100 + 211 = 311, because no centre line pulls
        // at it.
        QCOMPARE(box(b).topLeft(), QPoint(311, 100));
        g.release(QPoint(110 + 211, 110));
    }

    void guideOnOneAxisLeavesTheOtherUnrounded()
    {
        CanvasEditing f;
        auto a = f.rect(QStringLiteral("a"), 100, 100, 50, 50);
        f.rect(QStringLiteral("g"), 215, 300, 50, 50);
        f.canvas->snapToGuides = true;
        f.canvas->snapToGrid = true;
        f.model->grid = 10;
        f.model->update();
        f.press(QPoint(110, 110));
        f.move(QPoint(220, 117));
        // The raw corner is (210, 107). The guide pulls x to 215, and y keeps 107 although the
        // grid alone would round it to 110.
        QCOMPARE(box(a).topLeft(), QPoint(215, 107));
        f.release(QPoint(220, 117));
        QCOMPARE(box(a).topLeft(), QPoint(215, 107));
    }

    void selectionMakesNoGuides()
    {
        CanvasEditing f;
        auto a = f.rect(QStringLiteral("a"), 100, 100, 50, 50);
        auto holder = f.place<SkinElementContainer>(QStringLiteral("holder"), 300, 100, 100, 100);
        // The raw corner ends at y 103, which is 3 from the holder's top edge at 100 and 2 from
        // this child's at 105. Either line would pull at it if selected elements, or children of
        // selected ones, made guides.
        f.rect(QStringLiteral("inHolder"), 305, 105, 20, 20, holder);
        f.canvas->snapToGuides = true;
        f.select({ a, holder }, a);
        f.press(QPoint(110, 110));
        // The corner passes the holder's and its child's lines: none of them is a guide.
        f.move(QPoint(112, 113));
        QVERIFY(f.canvas->guideElements.isEmpty());
        QCOMPARE(box(a).topLeft(), QPoint(102, 103));
        f.release(QPoint(112, 113));
    }

    void partialRepaintEqualsFullPaint_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("100%") << 1.0;
        QTest::newRow("200%") << 2.0;
    }
    void partialRepaintEqualsFullPaint()
    {
        QFETCH(double, zoom);
        CanvasEditing f;
        // No dashed lines (margins, container frames): at zoom 1 a dashed line painted in part
        // starts its dashes anew, with any partial exposure, not only a drag's.
        f.model->grid = 10;
        f.canvas->zoom = zoom;
        f.model->update();
        auto a = f.rect(QStringLiteral("a"), 100, 100, 50, 50);
        auto holder = f.rect(QStringLiteral("holder"), 20, 200, 120, 80);
        f.rect(QStringLiteral("inHolder"), 30, 210, 40, 20, holder);
        f.rect(QStringLiteral("g"), 215, 300, 50, 50);
        f.canvas->snapToGuides = true;
        f.select({ a, holder }, a);
        f.show();
        QApplication::processEvents();

        // What the screen holds: the full paint, then only the regions each move repaints.
        QImage screen = f.canvas->grab().toImage();
        QRegion painted;
        struct Recorder : QObject
        {
            QRegion *out;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Paint)
                    *out += static_cast<QPaintEvent *>(event)->region();
                // Returning false lets the canvas still handle the paint event; the recorder
                // merely listens.
                return false;
            }
        } recorder;
        recorder.out = &painted;
        f.canvas->installEventFilter(&recorder);
        f.press(QPoint(110, 110));
        QApplication::processEvents();
        // Taken again after the press, so whatever the press itself draws belongs to the starting
        // picture and only the moves are put to the test.
        screen = f.canvas->grab().toImage();
        const QRect visible = f.canvas->visibleRegion().boundingRect();
        QVERIFY(!visible.isEmpty());
        // At 100% the raw corner of "a" goes through x 140, 200, 211, 311 and 320. That passes g's
        // left edge at 215 and the window centre at 320, so guide lines have to appear and be
        // wiped out again along the way.
        const QList<QPoint> path = { { 150, 140 }, { 210, 180 }, { 221, 150 }, { 321, 150 }, { 330, 160 } };
        for (const QPoint &p : path) {
            painted = QRegion();
            f.move(p);
            QApplication::processEvents();
            QVERIFY(!painted.isEmpty());
            // Copied before anything is grabbed, because grab() sends the canvas paint events too
            // and the recorder would add their regions. For the same reason the region is emptied
            // right before each move.
            const QRegion region = painted;
            QVERIFY2(region.boundingRect() != visible, "the move repainted the whole canvas");
            QPainter painter(&screen);
            for (const QRect &r : region) {
                const QImage part = f.partial(r);
                painter.drawImage(r.topLeft(), part);
            }
            painter.end();
            const QImage fresh = f.canvas->grab().toImage();
            // A pixel that changed but lay outside the repainted region keeps its old colour in
            // "screen" and makes the two pictures differ. The error would also carry over into the
            // following moves.
            QCOMPARE(screen.copy(visible), fresh.copy(visible));
        }
        f.release(path.last());
    }
};

QTEST_MAIN(TestSkinCanvasSnapping)
#include "tst_skincanvassnapping.moc"
