/*
 * Checks how the skin canvas and its scroll area turn zoom, window size and elements beyond the
 * window into sizes, offsets and scroll positions. Every test builds its own objects, changes the
 * model or the canvas and reads the resulting state, so none relies on the result of another. A
 * size change runs from the model's update through the canvas's slotUpdateEditor to a fixed widget
 * size. Tests that need scroll bars or mouse input first show the scroll area and wait until it is
 * exposed.
 */
#include "support/skincanvastesting.h"
#include "support/testsettings.h"

#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementrectangle.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

class TestSkinCanvasGeometry : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs the slot with the _data suffix first and then calls its partner once per row, so
    // the two names have to stay in step.
    void mouseCoordinates_data();
    void mouseCoordinates();
    void fixedSizeFollowsTheDocument_data();
    void fixedSizeFollowsTheDocument();
    void offCanvasWaitsForTheExpansionToEnd();
    void elementVisibleInCanvas_data();
    void elementVisibleInCanvas();
    void resizableTools();
    void pressBesideTheCanvas();
    void moveCanvasMovesVisibleBarsOnly();
    void keysScrollOnlyWithoutSelection();
    void documentGone();
};

void TestSkinCanvasGeometry::mouseCoordinates_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("offCanvas");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QPoint>("skin");
    QTest::newRow("100%") << 1.0 << false << QPoint(10, 20) << QPoint(10, 20);
    QTest::newRow("50%") << 0.5 << false << QPoint(10, 21) << QPoint(20, 42);
    // Odd positions show that the division truncates: 11 / 2 gives 5 and 21 / 2 gives 10.
    QTest::newRow("200%") << 2.0 << false << QPoint(11, 21) << QPoint(5, 10);
    QTest::newRow("400%") << 4.0 << false << QPoint(7, 3) << QPoint(1, 0);
    // The offset is in skin units and comes off after the zoom is divided out: 0 / 2 - 100 is
    // -100, and in the next row 400 / 4 - 100 is 0.
    QTest::newRow("off-canvas 200% origin") << 2.0 << true << QPoint(0, 0) << QPoint(-100, 0);
    QTest::newRow("off-canvas 400%") << 4.0 << true << QPoint(400, 43) << QPoint(0, 10);
    QTest::newRow("off-canvas 50%") << 0.5 << true << QPoint(10, 10) << QPoint(-80, 20);
    QTest::newRow("off-canvas 100%") << 1.0 << true << QPoint(99, 0) << QPoint(-1, 0);
}

void TestSkinCanvasGeometry::mouseCoordinates()
{
    QFETCH(double, zoom);
    QFETCH(bool, offCanvas);
    QFETCH(QPoint, pos);
    QFETCH(QPoint, skin);
    CanvasFixture f;
    f.place<SkinElementRectangle>(QStringLiteral("left"), -100, 10, 50, 20);
    f.model->update();
    f.canvas->setShowOffCanvasElements(offCanvas);
    f.setZoom(zoom);
    // The element starting at x -100 shifts the skin 100 to the right while it is shown. Nothing
    // starts above 0, so the vertical offset stays 0.
    QCOMPARE(f.canvas->getCurrentOffset(), offCanvas ? QPoint(100, 0) : QPoint(0, 0));
    int x = 0, y = 0;
    f.canvas->getMouseCoordinates(pos, x, y);
    QCOMPARE(QPoint(x, y), skin);
}

void TestSkinCanvasGeometry::fixedSizeFollowsTheDocument_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("offCanvas");
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QSize>("widget");
    QTest::newRow("window 100%") << 1.0 << false << QSize(641, 481) << QSize(641, 481);
    // 641 x 0.75 is 480.75 and 481 x 0.75 is 360.75; both lose their fraction.
    QTest::newRow("window 75% truncates") << 0.75 << false << QSize(641, 481) << QSize(480, 360);
    // The extent adds the 100 units left of the window to its width (641 + 100) and reaches down
    // to the lower element's bottom edge (500 + 12). At 150% the width is 1111.5, cut to 1111.
    QTest::newRow("extent 150%") << 1.5 << true << QSize(741, 512) << QSize(1111, 768);
}

void TestSkinCanvasGeometry::fixedSizeFollowsTheDocument()
{
    QFETCH(double, zoom);
    QFETCH(bool, offCanvas);
    QFETCH(QSize, canvas);
    QFETCH(QSize, widget);
    CanvasFixture f;
    f.model->setWindowWidth(641);
    f.model->setWindowHeight(481);
    f.model->grid = 7;
    f.place<SkinElementRectangle>(QStringLiteral("left"), -100, 10, 50, 20);
    f.place<SkinElementRectangle>(QStringLiteral("low"), 10, 500, 50, 12);
    // Writing the field leaves the widget's size to the update below, which applies zoom, window
    // size and grid together.
    f.canvas->zoom = zoom;
    f.canvas->setShowOffCanvasElements(offCanvas);
    f.model->update(); // the document's change signal reaches slotUpdateEditor
    QCOMPARE(QSize(f.canvas->canvasWidth, f.canvas->canvasHeight), canvas);
    QCOMPARE(f.canvas->size(), widget);
    QCOMPARE(f.canvas->minimumSize(), widget);
    // Equal minimum and maximum sizes pin the widget, so a layout can't stretch it away from the
    // zoomed size.
    QCOMPARE(f.canvas->maximumSize(), widget);
    QCOMPARE(f.canvas->gridSize, 7);
    QCOMPARE(f.model->showOffCanvasElements, offCanvas);
}

void TestSkinCanvasGeometry::offCanvasWaitsForTheExpansionToEnd()
{
    CanvasFixture f;
    f.place<SkinElementRectangle>(QStringLiteral("left"), -100, 10, 50, 20);
    const QSharedPointer<SkinElement> box = f.place<SkinElementContainer>(QStringLiteral("box"), 100, 100, 200, 150);
    // While a container is expanded the canvas takes that container's size, not the window's.
    f.model->setExpandElement(box);
    QCOMPARE(QSize(f.canvas->canvasWidth, f.canvas->canvasHeight), QSize(200, 150));

    // Toggling during the expansion leaves the size alone, yet the last value, true, is remembered
    // and counts once the expansion ends.
    for (bool show : { true, false, true }) {
        f.canvas->setShowOffCanvasElements(show);
        QCOMPARE(QSize(f.canvas->canvasWidth, f.canvas->canvasHeight), QSize(200, 150));
        QCOMPARE(f.canvas->size(), QSize(200, 150));
    }
    f.model->setExpandElement(QSharedPointer<SkinElement>());
    // 640 plus the 100 units left of the window, now that the remembered setting applies.
    QCOMPARE(QSize(f.canvas->canvasWidth, f.canvas->canvasHeight), QSize(740, 480));

    f.model->setExpandElement(box);
    f.canvas->setShowOffCanvasElements(false);
    QCOMPARE(f.canvas->canvasWidth, 200);
    f.model->setExpandElement(QSharedPointer<SkinElement>());
    // The same the other way round: switched off during the expansion, the extent shrinks to the
    // plain window afterwards.
    QCOMPARE(QSize(f.canvas->canvasWidth, f.canvas->canvasHeight), QSize(640, 480));
}

void TestSkinCanvasGeometry::elementVisibleInCanvas_data()
{
    QTest::addColumn<QRect>("element");
    QTest::addColumn<QRect>("visible");
    QTest::addColumn<bool>("expected");
    QTest::newRow("top-left corner inside") << QRect(100, 100, 50, 50) << QRect(90, 90, 20, 20) << true;
    QTest::newRow("bottom-right corner inside") << QRect(100, 100, 50, 50) << QRect(140, 140, 20, 20) << true;
    // The visible area's far edge counts as inside: the corner at 100,100 touches an area that
    // spans 0 to 100.
    QTest::newRow("corner on the edge") << QRect(100, 100, 50, 50) << QRect(0, 0, 100, 100) << true;
    // The test goes by corners, so an element that surrounds the whole visible area is reported as
    // not visible.
    QTest::newRow("covers the area, no corner inside") << QRect(100, 100, 50, 50) << QRect(110, 110, 10, 10) << false;
    QTest::newRow("beside") << QRect(300, 300, 20, 20) << QRect(0, 0, 100, 100) << false;
    // The area is first cut to the 640 wide canvas, which leaves an element at x 700 outside it.
    QTest::newRow("clamped to the canvas") << QRect(700, 10, 20, 20) << QRect(0, 0, 10000, 10000) << false;
}

void TestSkinCanvasGeometry::elementVisibleInCanvas()
{
    QFETCH(QRect, element);
    QFETCH(QRect, visible);
    QFETCH(bool, expected);
    CanvasFixture f;
    const QSharedPointer<SkinElement> e =
        f.place<SkinElementContainer>(QStringLiteral("e"), element.x(), element.y(), element.width(), element.height());
    f.model->update();
    QCOMPARE(f.canvas->isElementVisibleInCanvas(e, visible), expected);
    // A null element is answered with false.
    QVERIFY(!f.canvas->isElementVisibleInCanvas(QSharedPointer<SkinElement>(), visible));
}

void TestSkinCanvasGeometry::resizableTools()
{
    CanvasFixture f;
    // Numeric tool values; inserting a tool in the middle of the enum shifts them and this list
    // has to follow.
    const QList<int> dragged{ 0, 1, 2, 3, 4, 5, 9, 11, 14, 15, 16, 17, 19 };
    for (int tool = 0; tool <= 21; ++tool) {
        f.canvas->currentTool = SkinEditor2::ElementTool(tool);
        QVERIFY2(f.canvas->isCurrentToolResizable() == dragged.contains(tool), qPrintable(QString::number(tool)));
    }
    // Ties the numbers to the enum: 6 is the image tool, which is absent from the list above.
    QCOMPARE(int(SkinEditor2::ToolImage), 6);
}

void TestSkinCanvasGeometry::pressBesideTheCanvas()
{
    CanvasFixture f;
    QSignalSpy clicked(&f.area, &EditorScrollArea::signalCanvasClicked);
    f.area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.area));
    // Beyond the 640 by 480 canvas, so the press lands on the viewport itself.
    QTest::mousePress(f.area.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(700, 550));
    QCOMPARE(clicked.count(), 1);
    QTest::mouseRelease(f.area.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(700, 550));
    // The press alone signals; the release must not count as a second click.
    QCOMPARE(clicked.count(), 1);
}

void TestSkinCanvasGeometry::moveCanvasMovesVisibleBarsOnly()
{
    CanvasFixture f;
    f.model->setWindowWidth(2000);
    f.model->setWindowHeight(100);
    f.model->update();
    f.area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.area));
    QVERIFY(f.area.horizontalScrollBar()->isVisible());
    QVERIFY(!f.area.verticalScrollBar()->isVisible());
    // The vertical part, 40, is dropped because that bar is hidden.
    f.area.requestMoveCanvas(30, 40);
    QCOMPARE(f.area.horizontalScrollBar()->value(), 30);
    QCOMPARE(f.area.verticalScrollBar()->value(), 0);
    // The arguments are relative: 30 - 10 leaves 20.
    f.area.requestMoveCanvas(-10, 0);
    QCOMPARE(f.area.horizontalScrollBar()->value(), 20);
}

void TestSkinCanvasGeometry::keysScrollOnlyWithoutSelection()
{
    CanvasFixture f;
    f.model->setWindowWidth(3000);
    f.model->setWindowHeight(3000);
    const QSharedPointer<SkinElement> e = f.place<SkinElementRectangle>(QStringLiteral("r"), 10, 10, 50, 20);
    f.model->update();
    f.area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.area));
    for (int key : { int(Qt::Key_Right), int(Qt::Key_Down), int(Qt::Key_PageDown) }) {
        QScrollBar *bar = key == Qt::Key_Right ? f.area.horizontalScrollBar() : f.area.verticalScrollBar();
        // Down and Page Down share the vertical bar, so each round starts again from 0.
        bar->setValue(0);
        f.model->changeActiveElement(e);
        QKeyEvent withSelection(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&f.area, &withSelection);
        QCOMPARE(bar->value(), 0);
        // An event starts out accepted, so this proves the area ignored it.
        QVERIFY(!withSelection.isAccepted());

        f.model->deselect();
        QKeyEvent empty(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&f.area, &empty);
        QVERIFY(bar->value() > 0);
        // Ignored even though the view scrolled.
        QVERIFY(!empty.isAccepted());
    }
}

void TestSkinCanvasGeometry::documentGone()
{
    QSharedPointer<SkinModel2> model = newModel();
    QSharedPointer<ZvSkinController> controller(new ZvSkinController(model));
    SkinEditor2 canvas(controller, model, nullptr);
    // Drops the test's own reference; the calls below must cope without a document.
    model.reset();
    QCOMPARE(canvas.getCurrentOffset(), QPoint(0, 0));
    canvas.slotUpdateEditor();
    canvas.setShowOffCanvasElements(true);
    QVERIFY(canvas.paintWidgetPreview(false).isNull());
    QVERIFY(!canvas.grab().isNull());
    // The canvas keeps its size, since there is no extent left to work out.
    QCOMPARE(canvas.size(), QSize(640, 480));
}

QTEST_MAIN(TestSkinCanvasGeometry)
#include "tst_skincanvasgeometry.moc"
