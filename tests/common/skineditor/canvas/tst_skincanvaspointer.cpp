/*
 * Sends simulated mouse gestures to the skin editor canvas and checks hit testing, selection,
 * rubber band, drawing tools, moving and resizing. A test places elements through a CanvasEditing
 * fixture, drives press, move and release on it, then reads the outcome from the model, the canvas
 * flags and the undo stack. Several checks sit between press and release, because a gesture first
 * shows a preview and reaches the undo stack only at the release. Tests that should leave the skin
 * alone expect an empty undo stack, and some also compare the saved XML from before and after.
 */
#include "support/skincanvaseditingtesting.h"

#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/zvskinimage.h"
#include "skin/resources/skinsound.h"
#include "skineditor/controller/zvskinpoolwait.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// QTest::addColumn and QFETCH carry the tool through QVariant, which needs this declaration. It
// has to stand at global scope and before the first use as a column type.
Q_DECLARE_METATYPE(SkinEditorTools::ElementTool)

namespace {

// The hit-test scene: overlapping rectangles, a hidden and a locked container with children,
// a permeable element over another, an image with a transparent left half over a rectangle,
// and a scroll area whose content reaches beyond it.
void buildHitScene(CanvasEditing &f)
{
    // Placement order is paint order here: the two rectangles share the square from 50,50 to
    // 110,110, and the one placed later has to win there.
    f.rect(QStringLiteral("under"), 10, 10, 100, 100);
    f.rect(QStringLiteral("over"), 50, 50, 100, 100);
    auto hidden = f.place<SkinElementContainer>(QStringLiteral("hidden"), 200, 10, 100, 100);
    // Only the container is hidden. The child keeps its own flag, so a miss at 215,25 shows that
    // the state of the ancestor counts.
    hidden->guiVisible = false;
    f.rect(QStringLiteral("inHidden"), 210, 20, 30, 30, hidden);
    auto locked = f.place<SkinElementContainer>(QStringLiteral("locked"), 200, 150, 100, 100);
    // Unlike hiding, locking takes only the container itself out of the hit test: 215,165 still
    // finds the child, while 280,230 on bare container finds nothing.
    locked->guiLocked = true;
    f.rect(QStringLiteral("inLocked"), 210, 160, 30, 30, locked);
    f.rect(QStringLiteral("below"), 360, 20, 30, 30);
    auto permeable = f.rect(QStringLiteral("permeable"), 350, 10, 100, 100);
    permeable->permeable = true;
    f.rect(QStringLiteral("behindImage"), 350, 150, 100, 50);
    // Has exactly the same rectangle as the element placed before it, so which of the two is hit
    // depends on the pixel alone.
    auto image = f.place<SkinElementImage>(QStringLiteral("image"), 350, 150, 100, 50);
    QImage picture(10, 10, QImage::Format_ARGB32);
    // A QImage made from a size starts with undefined pixels, so it is filled before the opaque
    // half is painted.
    picture.fill(Qt::transparent);
    // Columns 5 to 9 become opaque. Stretched over the 100 wide element, one column covers 10
    // units: x 360 falls in column 1 and is transparent, x 430 falls in column 8 and is red.
    for (int y = 0; y < 10; ++y)
        for (int x = 5; x < 10; ++x)
            picture.setPixel(x, y, qRgba(255, 0, 0, 255));
    auto skinImage = QSharedPointer<ZvSkinImage>(new ZvSkinImage());
    skinImage->setImage(picture);
    as<SkinElementImage>(image).images = { skinImage };
    auto area = f.place<SkinElementScrollarea>(QStringLiteral("area"), 10, 300, 100, 50);
    // The content runs to x 310 but the area ends at x 110. A point at x 200 is therefore inside
    // the child's rectangle and still has to miss, since the area clips it.
    f.rect(QStringLiteral("content"), 10, 300, 300, 100, area);
    // Comes last, after the flags and images that were written straight into the elements, so the
    // model is brought up to date with the finished scene.
    f.model->update();
}

} // namespace

// Qt Test runs the private slots one by one and feeds a slot from the one of the same name ending
// in _data, once for each row. Each test builds its own fixture, so selection, tool and undo stack
// never carry over between tests or rows.
class TestSkinCanvasPointer : public QObject
{
    Q_OBJECT

private slots:
    void findElement_data()
    {
        // The columns must match the QFETCH names and types in findElement. An expected "-" means
        // that no element was found.
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("precise");
        QTest::addColumn<QString>("expected");
        QTest::newRow("painted last wins") << QPoint(60, 60) << true << "over";
        QTest::newRow("only the lower one") << QPoint(20, 20) << true << "under";
        QTest::newRow("hidden subtree") << QPoint(215, 25) << true << "-";
        QTest::newRow("child of locked") << QPoint(215, 165) << true << "inLocked";
        QTest::newRow("locked itself") << QPoint(280, 230) << true << "-";
        // Both rectangles contain 370,30 and the permeable one is on top. A precise search passes
        // through it to the one below, and at 420,90, where nothing lies below, it falls back to
        // the permeable one.
        QTest::newRow("permeable gives way") << QPoint(370, 30) << true << "below";
        QTest::newRow("permeable alone") << QPoint(420, 90) << true << "permeable";
        // The same point as in the precise row above. Without precision neither permeability nor
        // transparent pixels are considered, so the topmost rectangle wins.
        QTest::newRow("not precise takes permeable") << QPoint(370, 30) << false << "permeable";
        QTest::newRow("transparent pixel passes") << QPoint(360, 160) << true << "behindImage";
        QTest::newRow("opaque pixel") << QPoint(430, 160) << true << "image";
        QTest::newRow("transparent counts when not precise") << QPoint(360, 160) << false << "image";
        QTest::newRow("content inside its area") << QPoint(50, 320) << true << "content";
        QTest::newRow("content outside its area") << QPoint(200, 320) << true << "-";
        QTest::newRow("empty canvas") << QPoint(600, 450) << true << "-";
    }
    void findElement()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, precise);
        QFETCH(QString, expected);
        CanvasEditing f;
        buildHitScene(f);
        QCOMPARE(idOf(f.canvas->findElement(point.x(), point.y(), precise)), expected);
    }

    // The expanded container acts as the background of the canvas: 250,250 lies in it but outside
    // the child, so it gives nothing, while the child at 125,125 is still found. Once the
    // expansion is dropped, the first point gives the container again.
    void findElementNeverGivesTheExpandedElement()
    {
        CanvasEditing f;
        auto holder = f.place<SkinElementContainer>(QStringLiteral("box"), 100, 100, 200, 200);
        f.rect(QStringLiteral("child"), 120, 120, 20, 20, holder);
        f.model->setExpandElement(holder);
        QCOMPARE(idOf(f.canvas->findElement(250, 250, true)), QStringLiteral("-"));
        QCOMPARE(idOf(f.canvas->findElement(125, 125, true)), QStringLiteral("child"));
        f.model->setExpandElement(QSharedPointer<SkinElement>());
        QCOMPARE(idOf(f.canvas->findElement(250, 250, true)), QStringLiteral("box"));
    }

    // A plain search at 370,30 would give the element below. Because the permeable one is already
    // selected, the press keeps it and starts a move, so a permeable element can still be dragged.
    void pressInsideActivePermeableTakesTopmost()
    {
        CanvasEditing f;
        buildHitScene(f);
        auto permeable = f.model->root->findElement(QStringLiteral("permeable"), false);
        f.select({ permeable });
        f.press(QPoint(370, 30));
        QCOMPARE(ids(f.model->selection), QStringLiteral("permeable"));
        QVERIFY(f.canvas->movingElements);
        f.release(QPoint(370, 30));
    }

    void clickOnEmptyCanvasClearsEverything()
    {
        CanvasEditing f;
        auto a = f.rect(QStringLiteral("a"), 10, 10, 50, 50);
        // Declared after the fixture and so destroyed before it, while the model it was built with
        // still exists.
        SkinSound sound(f.model.staticCast<Skin>());
        f.select({ a });
        f.model->activeSound = &sound;
        // Created after the setup so that the selection made there is not counted. Element, active
        // element and sound are all cleared, yet the click may signal only once.
        QSignalSpy selectionChanged(f.canvas, &SkinEditor2::signalSelectionChanged);
        f.click(QPoint(300, 300));
        QVERIFY(f.model->selection.isEmpty());
        QVERIFY(!f.model->activeElement);
        QVERIFY(!f.model->activeSound);
        QCOMPARE(selectionChanged.size(), 1);
        QCOMPARE(f.stack()->count(), 0);
    }

    // A press on a member of a multiple selection must leave the selection alone, because a drag
    // of the whole group may follow. Only a release without movement reduces it to the element
    // under the pointer.
    void pressKeepsMultipleSelectionReleaseReducesIt()
    {
        CanvasEditing f;
        auto a = f.rect(QStringLiteral("a"), 10, 10, 50, 50);
        auto b = f.rect(QStringLiteral("b"), 100, 10, 50, 50);
        f.select({ a, b }, a);
        f.press(QPoint(120, 20));
        QCOMPARE(ids(f.model->selection), QStringLiteral("a b"));
        f.release(QPoint(120, 20));
        QCOMPARE(ids(f.model->selection), QStringLiteral("b"));
        QCOMPARE(idOf(f.model->activeElement), QStringLiteral("b"));
        QCOMPARE(f.stack()->count(), 0);
    }

    void controlClicks()
    {
        CanvasEditing f;
        auto a = f.rect(QStringLiteral("a"), 10, 10, 50, 50);
        f.rect(QStringLiteral("b"), 100, 10, 50, 50);
        f.rect(QStringLiteral("c"), 200, 10, 50, 50);
        // Adding to nothing makes the element active.
        f.click(QPoint(20, 20), Qt::ControlModifier);
        QCOMPARE(ids(f.model->selection), QStringLiteral("a"));
        QCOMPARE(idOf(f.model->activeElement), QStringLiteral("a"));
        f.click(QPoint(120, 20), Qt::ControlModifier);
        f.click(QPoint(220, 20), Qt::ControlModifier);
        QCOMPARE(ids(f.model->selection), QStringLiteral("a b c"));
        // The later additions leave the active element as it was; it does not follow the last
        // click.
        QCOMPARE(idOf(f.model->activeElement), QStringLiteral("a"));
        // Removing the active element makes the first remaining one active.
        f.click(QPoint(20, 20), Qt::ControlModifier);
        QCOMPARE(ids(f.model->selection), QStringLiteral("b c"));
        QCOMPARE(idOf(f.model->activeElement), QStringLiteral("b"));
        f.click(QPoint(220, 20), Qt::ControlModifier);
        // Here an element that is not active is removed, so the active one stays.
        QCOMPARE(ids(f.model->selection), QStringLiteral("b"));
        QCOMPARE(idOf(f.model->activeElement), QStringLiteral("b"));
        // A press that selected keeps its selection through a release with Control.
        f.press(QPoint(20, 20));
        // The plain press has already reduced the selection to this element. If the release
        // toggled as a Control click does, it would take the element out again and leave nothing
        // selected.
        f.release(QPoint(20, 20), Qt::ControlModifier);
        QCOMPARE(ids(f.model->selection), QStringLiteral("a"));
        QVERIFY(a == f.model->activeElement);
        QCOMPARE(f.stack()->count(), 0);
    }

    // Finding an element is not enough to move it. The hit test does return a child of a locked
    // container, but a press on it starts a band instead of a move, and so does a press on a
    // container that uses its safe area.
    void lockedAncestorAndSafeAreaStartABand()
    {
        CanvasEditing f;
        auto locked = f.place<SkinElementContainer>(QStringLiteral("locked"), 10, 10, 100, 100);
        locked->guiLocked = true;
        auto child = f.rect(QStringLiteral("child"), 20, 20, 30, 30, locked);
        auto safe = f.place<SkinElementContainer>(QStringLiteral("safe"), 200, 10, 100, 100);
        as<SkinElementContainer>(safe).useSafeArea = true;
        auto other = f.rect(QStringLiteral("other"), 400, 10, 30, 30);
        f.select({ other });
        f.press(QPoint(25, 25));
        QVERIFY(!f.canvas->movingElements);
        QVERIFY(f.canvas->dragRectVisible);
        f.release(QPoint(25, 25));
        // The band never grew beyond the press point, so the release clears the earlier selection
        // and does not pick the locked child.
        QVERIFY(f.model->selection.isEmpty());
        QVERIFY(!f.model->activeElement);
        f.press(QPoint(250, 50));
        QVERIFY(!f.canvas->movingElements);
        f.release(QPoint(250, 50));
        // The safe area only prevents dragging from inside; a click there still selects the
        // container.
        QCOMPARE(ids(f.model->selection), QStringLiteral("safe"));
        Q_UNUSED(child);
    }

    void rubberBand()
    {
        CanvasEditing f;
        auto a = f.rect(QStringLiteral("a"), 10, 10, 30, 30);
        f.rect(QStringLiteral("b"), 60, 10, 30, 30);
        f.rect(QStringLiteral("c"), 300, 300, 30, 30);
        auto area = f.place<SkinElementScrollarea>(QStringLiteral("area"), 10, 100, 100, 100);
        f.rect(QStringLiteral("inArea"), 20, 110, 20, 20, area);
        // Watches the model's signal rather than the canvas's: the band should signal when the
        // selected set changes, not on every mouse move.
        QSignalSpy changed(f.model.data(), &SkinModel2::changed);
        f.press(QPoint(5, 5));
        QCOMPARE(changed.size(), 0);
        f.move(QPoint(50, 50));
        // The band spans 5 to 50 on both axes. It covers the first rectangle, and the second
        // starts at x 60 and stays out.
        QCOMPARE(ids(f.model->selection), QStringLiteral("a"));
        QCOMPARE(idOf(f.model->activeElement), QStringLiteral("a"));
        QVERIFY(changed.size() > 0);
        changed.clear();
        // The same selection again: no change signal.
        f.move(QPoint(52, 52));
        QCOMPARE(changed.size(), 0);
        f.move(QPoint(120, 150));
        // The area's own children stay out while it is not expanded.
        QCOMPARE(ids(f.model->selection), QStringLiteral("a b area"));
        QVERIFY(changed.size() > 0);
        // The selection is worked out anew for the current band, so shrinking drops elements
        // again. The band now ends at 20,20 and only overlaps a corner of the rectangle, which is
        // enough.
        f.move(QPoint(20, 20));
        QCOMPARE(ids(f.model->selection), QStringLiteral("a"));
        f.release(QPoint(20, 20));
        QCOMPARE(ids(f.model->selection), QStringLiteral("a"));
        QVERIFY(a == f.model->activeElement);

        // With Control the band adds.
        f.press(QPoint(290, 290), Qt::ControlModifier);
        f.move(QPoint(340, 340), Qt::ControlModifier);
        f.release(QPoint(340, 340), Qt::ControlModifier);
        // The first rectangle lies far outside this band and remains only because Control keeps
        // the earlier selection.
        QCOMPARE(ids(f.model->selection), QStringLiteral("a c"));

        // Inside the expanded area its children can be taken.
        f.model->setExpandElement(area);
        // The press lands on the background of the expanded area, which the hit test does not
        // return, so it starts a band and not a move of the area.
        f.drag(QPoint(15, 105), QPoint(45, 135));
        QCOMPARE(ids(f.model->selection), QStringLiteral("inArea"));
        QCOMPARE(f.stack()->count(), 0);
    }

    void doubleClick()
    {
        CanvasEditing f;
        auto text = f.place<SkinElementText>(QStringLiteral("text"), 10, 10, 100, 30);
        auto area = f.place<SkinElementScrollarea>(QStringLiteral("area"), 200, 10, 100, 100);
        auto cloner = f.place<SkinElementCloner>(QStringLiteral("cloner"), 10, 200, 50, 50);
        QSignalSpy edit(f.canvas, &SkinEditor2::signalEditSkinElementText);
        QSignalSpy selectionChanged(f.canvas, &SkinEditor2::signalSelectionChanged);
        // Follows the order in which Qt delivers a double click: press, release, double click,
        // release. The element is therefore already selected when the double click arrives.
        const auto doubleClickAt = [&](QPoint p) {
            f.click(p);
            f.mouse(QEvent::MouseButtonDblClick, p);
            f.release(p);
        };
        doubleClickAt(QPoint(20, 20));
        QCOMPARE(edit.size(), 1);
        QCOMPARE(ids(f.model->selection), QStringLiteral("text"));

        selectionChanged.clear();
        doubleClickAt(QPoint(250, 50));
        // Expanding replaces selecting: the first click selected the area, and the expansion then
        // empties the selection, which accounts for the two signals counted below.
        QVERIFY(f.model->selection.isEmpty());
        QVERIFY(f.model->expandElement == area);
        QVERIFY(f.model->expanded);
        QCOMPARE(selectionChanged.size(), 2); // the click's and the expansion's

        // The expanded element's background: nothing.
        doubleClickAt(QPoint(250, 50));
        QVERIFY(f.model->expandElement == area);
        QVERIFY(f.model->selection.isEmpty());

        // Leaves the expanded area first, so the last case starts from the root again.
        f.model->setExpandElement(QSharedPointer<SkinElement>());
        doubleClickAt(QPoint(20, 210));
        QVERIFY(f.model->expandElement == cloner);
        Q_UNUSED(text);
        QCOMPARE(f.stack()->count(), 0);
    }

    void drawing_data()
    {
        QTest::addColumn<SkinEditorTools::ElementTool>("tool");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("undoText");
        // The gesture starts at 40,30 and both end points belong to the rectangle, so a side is
        // the difference plus one. A click gives 1 x 1, and a drag to 43,33 gives 4 x 4; both are
        // too small and take the default size of the tool's kind.
        QTest::newRow("video click") << SkinEditorTools::ToolVideo << QPoint(40, 30) << QSize(160, 90)
                                     << "Create Video Element";
        QTest::newRow("video 4x4") << SkinEditorTools::ToolVideo << QPoint(43, 33) << QSize(160, 90)
                                   << "Create Video Element";
        QTest::newRow("seekbar click") << SkinEditorTools::ToolSeekbar << QPoint(40, 30) << QSize(250, 15)
                                       << "Create Seekbar Element";
        QTest::newRow("rectangle click") << SkinEditorTools::ToolRectangle << QPoint(40, 30) << QSize(100, 20)
                                         << "Create Rectangle";
        QTest::newRow("text 4x4") << SkinEditorTools::ToolText << QPoint(43, 33) << QSize(100, 20)
                                  << "Create Text Element";
        // Sent as 5 x 2 (below); the controller keeps the kind's default for sides of 5 or less.
        QTest::newRow("rectangle 5x2") << SkinEditorTools::ToolRectangle << QPoint(44, 31) << QSize(100, 20)
                                       << "Create Rectangle";
        // Large enough to be kept: 139 - 40 + 1 = 100 wide and 89 - 30 + 1 = 60 high.
        QTest::newRow("rectangle dragged")
            << SkinEditorTools::ToolRectangle << QPoint(139, 89) << QSize(100, 60) << "Create Rectangle";
    }
    void drawing()
    {
        QFETCH(SkinEditorTools::ElementTool, tool);
        QFETCH(QPoint, to);
        QFETCH(QSize, size);
        QFETCH(QString, undoText);
        CanvasEditing f;
        f.canvas->currentTool = tool;
        QSignalSpy reset(f.canvas, &SkinEditor2::signalResetTool);
        // The whole drag has to leave one undo entry with the given text. The checks that follow
        // need the element in the model, so the round trip has to end with the creation in effect.
        checkSkinUndoRoundTrip(f.model, f.stack(), [&]() { f.drag(QPoint(40, 30), to); }, 1, { undoText });
        QCOMPARE(reset.size(), 1);
        QCOMPARE(f.model->root->children.size(), 1);
        const auto created = f.model->root->children.first();
        QCOMPARE(QPoint(int(created->x()), int(created->y())), QPoint(40, 30));
        QCOMPARE(QSize(int(created->w()), int(created->h())), size);
    }

    void drawingSendsTheRectangleToTheController()
    {
        // A 5 x 2 rectangle reaches the controller as 5 x 2: the band shows it so.
        CanvasEditing f;
        f.canvas->currentTool = SkinEditorTools::ToolRectangle;
        // Press, move and release are sent separately because the band can be inspected only while
        // the button is down.
        f.press(QPoint(40, 30));
        f.move(QPoint(44, 31));
        QCOMPARE(f.canvas->dragRect, QRect(40, 30, 5, 2));
        f.release(QPoint(44, 31));
        QVERIFY(!f.canvas->dragRectVisible);
    }

    void pointToolsCreateWhereThePressWas_data()
    {
        QTest::addColumn<SkinEditorTools::ElementTool>("tool");
        QTest::addColumn<bool>("withFile");
        QTest::newRow("hotspot") << SkinEditorTools::ToolHotspot << false;
        QTest::newRow("image") << SkinEditorTools::ToolImage << true;
        QTest::newRow("button") << SkinEditorTools::ToolButton << true;
    }
    void pointToolsCreateWhereThePressWas()
    {
        QFETCH(SkinEditorTools::ElementTool, tool);
        QFETCH(bool, withFile);
        // Declared before the fixture and so destroyed after it, which keeps the picture file on
        // disk for as long as the fixture lives.
        QTemporaryDir dir;
        CanvasEditing f;
        f.model->grid = 10;
        f.model->update();
        // With a grid of 10 the press at 73,46 snaps to the nearest crossing, 70,50: x goes down
        // and y goes up.
        f.canvas->snapToGrid = true;
        if (withFile) {
            const QString picture = dir.filePath(QStringLiteral("p.png"));
            QImage image(30, 20, QImage::Format_ARGB32);
            image.fill(Qt::red);
            QVERIFY(image.save(picture));
            // Supplies the answer of the file chooser, so no dialog has to be operated.
            f.window->chosenFiles = { picture };
        }
        f.canvas->currentTool = tool;
        QSignalSpy reset(f.canvas, &SkinEditor2::signalResetTool);
        f.press(QPoint(73, 46));
        // The later move and the release elsewhere are there to be ignored: these tools take their
        // position from the press alone.
        f.move(QPoint(200, 150));
        f.release(QPoint(10, 10));
        // Pictures are decoded on a pool; the element comes once they are in.
        QTRY_COMPARE(zvSkinPoolRunsPending(), 0);
        QCOMPARE(reset.size(), 1);
        QCOMPARE(f.stack()->count(), 1);
        // value(0) gives a null pointer for an empty list, where first() would be invalid, so a
        // missing element ends in a normal test failure.
        const auto placed = f.model->root->children.value(0);
        QVERIFY(placed);
        QCOMPARE(QPoint(int(placed->x()), int(placed->y())), QPoint(70, 50));

        // A file tool with no file chosen: nothing created, the tool resets.
        f.window->chosenFiles.clear();
        f.canvas->currentTool = SkinEditorTools::ToolImage;
        f.click(QPoint(100, 100));
        QCOMPARE(reset.size(), 2);
        QCOMPARE(f.stack()->count(), 1);
        QVERIFY(f.window->calls.join(QLatin1Char('\n')).contains(QStringLiteral("chooseOpenFiles")));
    }

    void drawingIntoTheExpandedElementAndTakingIn()
    {
        CanvasEditing f;
        auto holder = f.place<SkinElementContainer>(QStringLiteral("holder"), 100, 100, 300, 300);
        f.model->setExpandElement(holder);
        f.canvas->currentTool = SkinEditorTools::ToolRectangle;
        f.drag(QPoint(150, 150), QPoint(199, 179));
        QCOMPARE(holder->children.size(), 1);
        // The box is in canvas coordinates, not relative to the container at 100,100, so it equals
        // the drawn rectangle.
        QCOMPARE(box(holder->children.first()), QRect(150, 150, 50, 30));

        // A container drawn over elements takes in what its band selected.
        CanvasEditing g;
        g.rect(QStringLiteral("a"), 10, 10, 30, 30);
        g.rect(QStringLiteral("b"), 60, 10, 30, 30);
        g.canvas->currentTool = SkinEditorTools::ToolContainer;
        g.press(QPoint(5, 5));
        g.move(QPoint(100, 50));
        // While a container is being drawn, the band selects as it does without a tool; this
        // selection decides what the new container receives.
        QCOMPARE(ids(g.model->selection), QStringLiteral("a b"));
        g.release(QPoint(100, 50));
        // The two rectangles have left the root and become children of the container, in their old
        // order. Creating it and moving them in count as one undo entry.
        QCOMPARE(g.model->root->children.size(), 1);
        QCOMPARE(ids(g.model->root->children.first()->children), QStringLiteral("a b"));
        QCOMPARE(g.stack()->count(), 1);
    }

    void movePreviewAndCommit_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("undoText");
        QTest::newRow("one") << 1 << "Move Element \"r1\"";
        QTest::newRow("two") << 2 << "Move Elements";
    }
    void movePreviewAndCommit()
    {
        QFETCH(int, count);
        QFETCH(QString, undoText);
        CanvasEditing f;
        auto r1 = f.rect(QStringLiteral("r1"), 100, 100, 50, 50);
        auto r2 = f.rect(QStringLiteral("r2"), 300, 100, 50, 50);
        if (count == 2)
            f.select({ r1, r2 }, r1);
        QSignalSpy changed(f.model.data(), &SkinModel2::changed);
        // A failed QCOMPARE returns only from this lambda, so the round trip check still runs
        // afterwards. The lambda must return void for the macro to compile.
        const auto gesture = [&]() {
            f.press(QPoint(110, 110));
            // The press may change the selection, in the row with one element in particular, so
            // signals up to here are dropped and only those of the preview count.
            changed.clear();
            f.move(QPoint(130, 115));
            f.move(QPoint(150, 120));
            // The preview moves, pushes nothing and signals nothing.
            QCOMPARE(box(r1).topLeft(), QPoint(140, 110));
            if (count == 2)
                QCOMPARE(box(r2).topLeft(), QPoint(340, 110));
            QCOMPARE(f.stack()->count(), 0);
            QCOMPARE(changed.size(), 0);
            f.release(QPoint(150, 120));
        };
        checkSkinUndoRoundTrip(f.model, f.stack(), gesture, 1, { undoText });
        // The release commits what the preview showed: 110,110 to 150,120 is a shift of 40,10,
        // measured from the press and not added up over the moves.
        QCOMPARE(box(r1).topLeft(), QPoint(140, 110));
    }

    // Both kinds of snapping are on, so a drag back to its start must not leave an element on a
    // nearby grid line. With no net movement the release acts as a click and reduces the selection
    // to the element under the pointer.
    void returningToThePressPointSendsNothing()
    {
        CanvasEditing f;
        auto a = f.rect(QStringLiteral("a"), 100, 100, 50, 50);
        auto b = f.rect(QStringLiteral("b"), 300, 100, 50, 50);
        f.canvas->snapToGuides = true;
        f.canvas->snapToGrid = true;
        f.model->grid = 10;
        f.model->update();
        f.select({ a, b }, b);
        // Taken after the whole setup, so any later difference comes from the gesture.
        const QByteArray before = f.skinXml();
        f.press(QPoint(110, 110));
        f.move(QPoint(180, 150));
        f.move(QPoint(110, 110));
        f.release(QPoint(110, 110));
        QCOMPARE(f.stack()->count(), 0);
        QCOMPARE(f.skinXml(), before);
        // ... and acts as a click.
        QCOMPARE(ids(f.model->selection), QStringLiteral("a"));
    }

    void shiftKeepsOneAxis_data()
    {
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<QPoint>("moved");
        QTest::newRow("mostly horizontal") << QPoint(30, 10) << QPoint(30, 0);
        QTest::newRow("mostly vertical") << QPoint(-10, 25) << QPoint(0, 25);
        // The larger distance chooses the axis and the other one is dropped: 30 against 10 keeps
        // x, 10 against 25 keeps y. With equal distances the vertical axis wins.
        QTest::newRow("tie moves vertically") << QPoint(20, 20) << QPoint(0, 20);
    }
    void shiftKeepsOneAxis()
    {
        QFETCH(QPoint, delta);
        QFETCH(QPoint, moved);
        CanvasEditing f;
        auto a = f.rect(QStringLiteral("a"), 100, 100, 50, 50);
        f.press(QPoint(110, 110), Qt::ShiftModifier);
        f.move(QPoint(110, 110) + delta, Qt::ShiftModifier);
        QCOMPARE(box(a).topLeft(), QPoint(100, 100) + moved);
        f.release(QPoint(110, 110) + delta, Qt::ShiftModifier);
        QCOMPARE(box(a).topLeft(), QPoint(100, 100) + moved);
        QCOMPARE(f.stack()->count(), 1);
    }

    void shiftMoveLandsWhereThePreviewShowed()
    {
        // Near a guide on the other axis: the element may not jump onto it at the release.
        CanvasEditing f;
        auto a = f.rect(QStringLiteral("a"), 100, 100, 50, 50);
        f.rect(QStringLiteral("guide"), 205, 300, 50, 50);
        f.canvas->snapToGuides = true;
        f.press(QPoint(110, 110), Qt::ShiftModifier);
        f.move(QPoint(110, 150), Qt::ShiftModifier);
        f.move(QPoint(114, 150), Qt::ShiftModifier);
        // Read before the release, because afterwards the box shows the committed position. The
        // pointer is at 4,40 from the press, so the vertical axis holds and x must stay 100.
        const QPoint shown = box(a).topLeft();
        f.release(QPoint(114, 150), Qt::ShiftModifier);
        QCOMPARE(shown, QPoint(100, 140));
        QCOMPARE(box(a).topLeft(), shown);
        // Moving horizontally near the guide's left edge snaps on that axis only.
        f.press(QPoint(110, 150), Qt::ShiftModifier);
        // The shift is 100,2, so only x moves: 100 + 100 = 200, which snaps to the guide's left
        // edge at 205. The 2 units of y are dropped and y stays 140.
        f.move(QPoint(210, 152), Qt::ShiftModifier);
        const QPoint shown2 = box(a).topLeft();
        f.release(QPoint(210, 152), Qt::ShiftModifier);
        QCOMPARE(shown2, QPoint(205, 140));
        QCOMPARE(box(a).topLeft(), shown2);
        QCOMPARE(f.stack()->count(), 2);
    }

    void exactTakeBack()
    {
        // A percent-placed element and one 4 pixels wide: a drag that returns and a handle
        // released unchanged leave the saved skin as it was and add no undo entry.
        CanvasEditing f;
        auto holder = f.place<SkinElementContainer>(QStringLiteral("holder"), 0, 0, 300, 300);
        auto percent = f.rect(QStringLiteral("percent"), 0, 0, 50, 50, holder);
        // The units are changed first, so the values set afterwards are taken as percentages.
        percent->changeXUnit(ElementUnitPercent);
        percent->changeYUnit(ElementUnitPercent);
        percent->setDx(33.33f);
        percent->setDy(33.33f);
        auto thin = f.rect(QStringLiteral("thin"), 400, 100, 4, 3);
        f.model->update();
        f.canvas->snapToGuides = true;
        const QByteArray before = f.skinXml();
        // Makes sure the fraction really is in the saved skin; without it the later comparisons
        // would say nothing about exact restoring.
        QVERIFY(before.contains("33.33"));

        f.select({ percent, thin }, percent);
        const QPoint inside(int(percent->x()) + 10, int(percent->y()) + 10);
        f.press(inside);
        QVERIFY(f.canvas->movingElements);
        f.move(inside + QPoint(37, 11));
        // Passes close to the start before reaching it, with snapping on, so the preview has been
        // shifted several times by the time it must be undone exactly.
        f.move(inside + QPoint(3, 1));
        f.move(inside);
        f.release(inside);
        QCOMPARE(f.stack()->count(), 0);
        QCOMPARE(f.skinXml(), before);

        // The preview gives the thin element the smallest side of 10; back at the start the
        // active element is unchanged and nothing is sent.
        f.canvas->snapToGuides = false;
        f.select({ thin, percent }, percent);
        // Three units beyond the right edge and border of the active element, at a height within
        // its side, so the press takes the resize handle and not the element.
        const QPoint edge(int(percent->x() + percent->w()) + percent->borderWidthHorCombined() + 3, 120);
        f.press(edge);
        QVERIFY(f.canvas->resizingElement);
        f.move(edge + QPoint(30, 5));
        // The handle belongs to the active element, but the rest of the selection is resized along
        // with it: 4 + 30 = 34.
        QCOMPARE(int(thin->w()), 34);
        f.move(edge);
        QCOMPARE(int(thin->w()), 10);
        f.release(edge);
        QCOMPARE(f.stack()->count(), 0);
        // The width of 10 existed only in the preview. The saved skin has to show the original 4
        // again after the release.
        QCOMPARE(f.skinXml(), before);
    }
};

// Generates the main function that runs the slots. The moc output is included after it because a
// class with Q_OBJECT defined in a source file needs its meta-object code compiled in that same
// file.
QTEST_MAIN(TestSkinCanvasPointer)
#include "tst_skincanvaspointer.moc"
