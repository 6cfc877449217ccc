// The thumbnail grid inside its dock, offscreen: geometry, clicks, ranges, bands, drags, the
// context menu and what reaches the controller's undo stack; pixels read from the rendering.
#include "lighttabletesting.h"

#include "system/zvsystemtesting.h"

#include <QHelpEvent>
#include <QMenu>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolTip>

#include <memory>

namespace {

// A shown dock on its own project, with helpers that turn a flat image index into mouse events on
// the view. Tests name cells by index and need no pixel arithmetic of their own.
struct Table
{
    explicit Table(int columns, int rows, int states, int filled = -1)
        : fixture(columns, rows, states, filled)
        , dock(new DockWidgetLightTable(fixture.controller, nullptr))
    {
        // Ten columns of 140 pixels take 1400, so the grids of ten columns used by the mouse tests
        // fit without horizontal scrolling.
        dock->resize(1600, 800);
        dock->show();
        QVERIFY(QTest::qWaitForWindowExposed(dock.get()));
    }
    ImagesThumbnailView *view() const { return dock->view(); }
    // A point of the cell that shows the flat index, offset from the cell's corner.
    QPoint at(int index, int dx = 70, int dy = 70) const
    {
        // Asking the view for the rectangle keeps this right whether the lines stand for rows or
        // for states. The default offset of 70 is the middle of a 140-pixel cell.
        const QRect cell = view()->cellRectOfIndex(index);
        return cell.topLeft() + QPoint(dx, dy);
    }
    // Only the horizontal offset can be varied: 10 puts the click on the left edge of the square,
    // which counts as empty space.
    void click(int index, Qt::KeyboardModifiers modifiers = {}, int dx = 70) const
    {
        QTest::mouseClick(view(), Qt::LeftButton, modifiers, at(index, dx));
    }
    // Press on one cell, move over another, release there.
    void drag(int from, int to, int dx, Qt::KeyboardModifiers modifiers = {}) const
    {
        // The press is always at the centre of the source cell; dx applies to the target alone,
        // where it decides between the front and the back part.
        QTest::mousePress(view(), Qt::LeftButton, modifiers, at(from));
        QTest::mouseMove(view(), at(to, dx));
        QTest::mouseRelease(view(), Qt::LeftButton, modifiers, at(to, dx));
    }
    QImage picture() const { return view()->grab().toImage().convertToFormat(QImage::Format_ARGB32); }

    // Declared before the dock, so it is built first, as the dock's constructor needs its
    // controller, and destroyed last.
    LightTableFixture fixture;
    std::unique_ptr<DockWidgetLightTable> dock;
};

// Masks out the alpha byte, so only red, green and blue are compared.
bool isGreen(QRgb pixel) { return (pixel & 0xffffff) == 0x73b233; }

} // namespace

// The tests send mouse and help events to the view or to the scroll area's viewport and call the
// menu actions by name. They look at two ends: the signals the view emits, caught by spies, and
// what the dock passes on from them to the controller, read from the project and its undo stack.
class TestImagesThumbnailView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void hitTest_data();
    void hitTest();
    void frontPart_data();
    void frontPart();
    void thumbnailPlacement();
    void moveIndex_data();
    void moveIndex();
    void moveIsOneUndoStep();

    void clickSelectsAndShows();
    void shiftRange_data();
    void shiftRange();
    void shiftWithoutTwoIndexesChangesNothing();
    void band_data();
    void band();
    void modifierPressDragsWithAnchor();
    void rightClickOnEmptyClearsAnchor();
    void toolTip();

    void invertOrder();
    void invertOneWarns();
    void sortSmall();
    void sortMatchesPairwiseOrder_data();
    void sortMatchesPairwiseOrder();
    void nothingToSortOpensNoMacro();

    void probes();
    void thumbnailRepaintsItsCellOnly();

private:
    // Its boxes list collects the message boxes that were raised, as "title|text", and is emptied
    // before each test.
    std::unique_ptr<ProjectTestScope> m_scope;
};

void TestImagesThumbnailView::initTestCase()
{
    m_scope = std::make_unique<ProjectTestScope>();
    initObjectConfigMaps();
}

void TestImagesThumbnailView::init()
{
    QSettings().clear();
    m_scope->boxes.clear();
    // A handler set by a test captures that test's local variables by reference, so it must not
    // stay installed once they are gone.
    ZvModalSeam::setMenuHandler({});
}

// At the default size the square runs from 10 to 130 within a 140-pixel cell. A strict hit
// excludes both edges, so 11 to 129 count. With anyPosition the margin belongs to the cell as
// well, and only points outside the grid miss.
void TestImagesThumbnailView::hitTest_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("anyPosition");
    QTest::addColumn<int>("index");
    QTest::newRow("left edge of the square") << QPoint(10, 70) << false << -1;
    QTest::newRow("right edge of the square") << QPoint(130, 70) << false << -1;
    QTest::newRow("top edge of the square") << QPoint(70, 10) << false << -1;
    QTest::newRow("first inside") << QPoint(11, 70) << false << 0;
    QTest::newRow("last inside") << QPoint(129, 129) << false << 0;
    QTest::newRow("second cell") << QPoint(151, 11) << false << 1;
    QTest::newRow("second line") << QPoint(151, 151) << false << 11;
    QTest::newRow("margin, any position") << QPoint(141, 2) << true << 1;
    QTest::newRow("beyond the columns") << QPoint(10 * 140 + 50, 50) << true << -1;
    QTest::newRow("below the lines") << QPoint(50, 2 * 140 + 50) << true << -1;
}

void TestImagesThumbnailView::hitTest()
{
    QFETCH(QPoint, pos);
    QFETCH(bool, anyPosition);
    QFETCH(int, index);
    Table table(10, 2, 1);
    QCOMPARE(table.view()->pitch(), 140);
    // A miss shows up as index -1, so hits and misses can share one comparison.
    QCOMPARE(table.fixture.project->imageIndexOf(table.view()->imageForPos(pos.x(), pos.y(), anyPosition)), index);
}

// The front part ends at offset 64, a little left of the cell's centre at 70. The rows from 140 on
// show that the offset is taken within the cell: 204 - 140 = 64 is still front.
void TestImagesThumbnailView::frontPart_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("front");
    QTest::newRow("64") << 64 << true;
    QTest::newRow("65") << 65 << false;
    QTest::newRow("70") << 70 << false;
    QTest::newRow("next cell 0") << 140 << true;
    QTest::newRow("next cell 64") << 204 << true;
}

void TestImagesThumbnailView::frontPart()
{
    QFETCH(int, x);
    QFETCH(bool, front);
    Table table(10, 1, 1);
    QCOMPARE(table.view()->mouseOverFrontHalfOfImage(x, 30), front);
}

void TestImagesThumbnailView::thumbnailPlacement()
{
    // All cells start empty, so the one filled next is the only picture in the grid.
    Table table(3, 1, 1, 0);
    table.fixture.fill(0, QStringLiteral("wide.jpg"), QSize(256, 128));
    // A pure colour makes the edges of the scaled picture exact to test. The picture is twice as
    // wide as high and has to keep that ratio inside the square.
    table.fixture.project->image(0)->thumbnail.fill(Qt::red);
    table.view()->updateSize();
    const QImage picture = table.picture();
    // 120 x 60 pixels, 30 below the square's top (10): rows 40 to 99, columns 10 to 129.
    const auto red = [&](int x, int y) { return (picture.pixel(x, y) & 0xffffff) == 0xff0000; };
    // (Column 10 carries the current image's three-pixel frame.)
    QVERIFY(red(11, 40));
    // The last column and the last row the picture covers; together with the first check this pins
    // down two opposite corners.
    QVERIFY(red(128, 99));
    QVERIFY(red(70, 70));
    // One row above and one row below the picture, inside the square, must not be covered.
    QVERIFY(!red(70, 39));
    QVERIFY(!red(70, 100));
}

// The front of a cell gives its own index and the back the next one. If the image comes from
// further left in the same row, one is taken off, since its removal moves the target. So 2 onto
// the back of 5 gives 5 + 1 - 1 = 5, while 2 onto the back of 12, in another row, gives 13.
void TestImagesThumbnailView::moveIndex_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("onto");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("index");
    QTest::newRow("2 onto the back of 5") << 2 << 5 << 100 << 5;
    QTest::newRow("5 onto the front of 2") << 5 << 2 << 30 << 2;
    QTest::newRow("2 onto the back of 12") << 2 << 12 << 100 << 13;
    QTest::newRow("12 onto the front of 3") << 12 << 3 << 30 << 3;
}

void TestImagesThumbnailView::moveIndex()
{
    QFETCH(int, from);
    QFETCH(int, onto);
    QFETCH(int, dx);
    QFETCH(int, index);
    Table table(10, 2, 1);
    QSignalSpy moves(table.view(), &ImagesThumbnailView::signalMoveImages);
    // Nothing is selected beforehand, so the image under the press has to become the one that is
    // moved.
    table.drag(from, onto, dx);
    QCOMPARE(moves.size(), 1);
    QCOMPARE(moves[0][0].toString(), QStringLiteral("Rearrange Input Images"));
    const auto images = moves[0][1].value<ZvObjectImages>();
    QCOMPARE(images.size(), 1);
    QVERIFY(images[0]->fileName.endsWith(QStringLiteral("img%1.jpg").arg(from, 3, 10, QLatin1Char('0'))));
    QCOMPARE(moves[0][2].toInt(), index);
}

void TestImagesThumbnailView::moveIsOneUndoStep()
{
    Table table(10, 1, 1);
    const QString before = table.fixture.text();
    const QStringList names = table.fixture.names();
    // Builds a selection of two by mouse. The stack count checked after the drag shows that these
    // clicks are not undo steps.
    table.click(1);
    table.click(2, Qt::ControlModifier);
    QCOMPARE(table.fixture.selectedIndexes(), QList<int>({ 1, 2 }));
    // Dropping on the back of 6 from the same row gives 6 + 1 - 1 = 6; pressing on a selected
    // image takes the whole selection along.
    table.drag(1, 6, 100);
    QCOMPARE(table.fixture.stack()->count(), 1);
    QCOMPARE(table.fixture.stack()->text(0), QStringLiteral("Rearrange Input Images"));
    // The run goes to index 6 of the grid without it (the same-row correction counts one image).
    QStringList expected = names;
    // The second removal uses index 1 again, because image 2 has moved there. Image 2 is then put
    // in before image 1 at the same place, so the pair keeps its order: 0 3 4 5 6 7 1 2 8 9.
    expected.removeAt(1);
    expected.removeAt(1);
    expected.insert(6, names[2]);
    expected.insert(6, names[1]);
    QCOMPARE(table.fixture.names(), expected);
    table.fixture.stack()->undo();
    QCOMPARE(table.fixture.names(), names);
    UNDO_COMPARE_TEXT(table.fixture.text(), before);
}

void TestImagesThumbnailView::clickSelectsAndShows()
{
    Table table(10, 2, 1);
    QSignalSpy shown(table.dock.get(), &DockWidgetLightTable::signalSetCurrentView);
    // Selected directly, so that the click has an earlier selection to replace.
    table.fixture.project->images[4]->selected = true;
    table.click(13);
    QCOMPARE(table.fixture.selectedIndexes(), QList<int>({ 13 }));
    QCOMPARE(shown.size(), 1);
    // Column, row and state of the clicked image, all counted from zero: 13 = 1 x 10 + 3.
    QCOMPARE(shown[0], QVariantList({ 3, 1, 0 }));
    // On the square's edge: a click into empty space, which deselects all.
    table.click(13, {}, 10);
    QVERIFY(table.fixture.selectedIndexes().isEmpty());
    QCOMPARE(shown.size(), 1);
}

void TestImagesThumbnailView::shiftRange_data()
{
    QTest::addColumn<bool>("control");
    QTest::newRow("shift") << false;
    QTest::newRow("shift and control") << true;
}

void TestImagesThumbnailView::shiftRange()
{
    QFETCH(bool, control);
    // One row and two states: the lines are states, so the range runs across them.
    Table table(10, 1, 2);
    QVERIFY(table.view()->showStates());
    // The plain click sets the anchor from which the Shift click measures its range.
    table.click(3);
    // Lies outside the range 3 to 15, so it shows the difference: Shift alone drops it, Shift with
    // Control keeps it.
    table.fixture.project->images[19]->selected = true;
    table.click(15, control ? Qt::ShiftModifier | Qt::ControlModifier : Qt::ShiftModifier);
    QList<int> expected;
    for (int i = 3; i <= 15; ++i)
        expected << i;
    if (control)
        expected << 19;
    QCOMPARE(table.fixture.selectedIndexes(), expected);
    // Selecting is not an edit, so it leaves nothing to undo.
    QCOMPARE(table.fixture.stack()->count(), 0);
}

void TestImagesThumbnailView::shiftWithoutTwoIndexesChangesNothing()
{
    Table table(10, 2, 1);
    table.click(3);
    table.fixture.project->images[7]->selected = true;
    // The anchor leaves the grid.
    table.fixture.project->removeImage(table.fixture.project->images[3]);
    // Taken after the removal, so only the Shift click can account for a difference. The anchor
    // image no longer has an index, so there is no range to form, and the selection must stay as
    // it is.
    const QList<int> before = table.fixture.selectedIndexes();
    table.click(5, Qt::ShiftModifier);
    QCOMPARE(table.fixture.selectedIndexes(), before);
}

void TestImagesThumbnailView::band_data()
{
    QTest::addColumn<bool>("control");
    QTest::newRow("replaces") << false;
    QTest::newRow("adds with control") << true;
}

void TestImagesThumbnailView::band()
{
    QFETCH(bool, control);
    Table table(10, 2, 1);
    table.fixture.project->images[8]->selected = true;
    const Qt::KeyboardModifiers modifiers = control ? Qt::ControlModifier : Qt::NoModifier;
    QWidget *viewport = table.dock->scrollArea()->viewport();
    // (5, 5) is in the margin of cell 0, outside its square, where a press starts a band and not a
    // drag of the image. The events go to the viewport, so the point is mapped there.
    const QPoint start = table.view()->mapTo(viewport, QPoint(5, 5));
    QTest::mousePress(viewport, Qt::LeftButton, modifiers, start);
    // QTest moves carry no modifiers; the band reads Control from each move.
    const auto move = [&](QPoint to) {
        QMouseEvent event(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(viewport, &event);
    };
    // The band now reaches from 5 to 375 horizontally and down to 65. The square of cell 2 starts
    // at 290 and is touched; that of cell 3 starts at 430 and is not.
    move(start + QPoint(3 * 140 - 50, 60));
    QList<int> wide = { 0, 1, 2 };
    // Image 8 was selected before the band began and survives only when Control is held.
    if (control)
        wide << 8;
    QCOMPARE(table.fixture.selectedIndexes(), wide);
    // Checked while the button is still down, as the release ends the band.
    QVERIFY(table.dock->scrollArea()->band()->bandActive);
    QVERIFY(!table.dock->scrollArea()->band()->bandRect.isNull());
    // Shrinking: without control the selection follows the band, with it nothing is lost.
    move(start + QPoint(60, 60));
    QTest::mouseRelease(viewport, Qt::LeftButton, modifiers, start + QPoint(60, 60));
    QCOMPARE(table.fixture.selectedIndexes(), control ? wide : QList<int>({ 0 }));
    QVERIFY(!table.dock->scrollArea()->band()->bandActive);
}

void TestImagesThumbnailView::modifierPressDragsWithAnchor()
{
    Table table(10, 1, 1);
    QSignalSpy moves(table.view(), &ImagesThumbnailView::signalMoveImages);
    // Sets the anchor and the selection that the Control press on 5 then adds to.
    table.click(2);
    QTest::mousePress(table.view(), Qt::LeftButton, Qt::ControlModifier, table.at(5));
    QTest::mouseMove(table.view(), table.at(8, 100));
    // Control on an image still starts a drag, so no band may be drawn.
    QVERIFY(table.dock->scrollArea()->band()->bandRect.isNull());
    QTest::mouseRelease(table.view(), Qt::LeftButton, Qt::ControlModifier, table.at(8, 100));
    QCOMPARE(moves.size(), 1);
    // The earlier anchor (2) decides the same-row correction: back of 8 is 9, less one.
    QCOMPARE(moves[0][2].toInt(), 8);
    // The earlier selection travels with the drag, and its image comes first in the list.
    QVERIFY(moves[0][1].value<ZvObjectImages>().value(0)->fileName.endsWith(QStringLiteral("img002.jpg")));
}

void TestImagesThumbnailView::rightClickOnEmptyClearsAnchor()
{
    Table table(10, 1, 1);
    int revealed = 0;
    // Takes the place of the real call, so the test counts the requests and opens no window.
    ZvSystemTesting::setShowInFinderRecorder([&](const QUrl &, const QUrl &, bool) { ++revealed; });
    QStringList entries;
    // Answers the menu in place of the user: it notes the entries and picks the last one, "Open in
    // Finder".
    ZvModalSeam::setMenuHandler([&](QMenu *menu) -> QAction * {
        for (QAction *a : menu->actions())
            entries << a->text();
        return menu->actions().last();
    });
    table.click(2);
    QContextMenuEvent onImage(QContextMenuEvent::Mouse, table.at(2), table.view()->mapToGlobal(table.at(2)));
    QApplication::sendEvent(table.view(), &onImage);
    QCOMPARE(revealed, 1);
    QCOMPARE(entries, QStringList({ "Invert order", "Sort by filename", "Open in Finder" }));
    // (3, 3) is outside any square, so the click is on no image: it must reveal nothing and must
    // forget the anchor set by the click on 2.
    QContextMenuEvent onEmpty(QContextMenuEvent::Mouse, QPoint(3, 3), table.view()->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(table.view(), &onEmpty);
    QCOMPARE(revealed, 1);
    // No anchor: a Shift click acts as a plain click.
    table.click(5, Qt::ShiftModifier);
    // With the anchor still at 2 this would have selected 2 to 5.
    QCOMPARE(table.fixture.selectedIndexes(), QList<int>({ 5 }));
    // The recorder refers to a local counter and must be removed before that goes out of scope.
    ZvSystemTesting::setShowInFinderRecorder({});
}

void TestImagesThumbnailView::toolTip()
{
    Table table(10, 1, 2);
    const QPoint pos = table.at(13);
    // Sent directly, so the test does not depend on the hover delay.
    QHelpEvent help(QEvent::ToolTip, pos, table.view()->mapToGlobal(pos));
    QApplication::sendEvent(table.view(), &help);
    // Image 13 is column 3, row 0 of state 1: the text counts columns and rows from one but states
    // from zero. The size is that of the image, not of its thumbnail.
    QCOMPARE(QToolTip::text(), QStringLiteral("File: %1\nSize: 4000 x 3000\nColumn 4, Row 1, State 1\n"
                                              "Double-click to show in viewer!")
                                   .arg(table.fixture.project->images[13]->fileName));
    // Tool tips are shared by the application, so the text is taken down before the next test.
    QToolTip::hideText();
}

void TestImagesThumbnailView::invertOrder()
{
    Table table(8, 1, 1);
    QSignalSpy swaps(table.view(), &ImagesThumbnailView::signalSwapImages);
    // Five images, an odd number: the middle one, 3, stays where it is and takes part in no swap.
    for (int i = 1; i <= 5; ++i)
        table.fixture.project->images[i]->selected = true;
    const QStringList names = table.fixture.names();
    // Called by name through the meta-object, so the slot's access does not matter; the check also
    // fails if no such slot exists.
    QVERIFY(QMetaObject::invokeMethod(table.view(), "invertOrder"));
    QCOMPARE(swaps.size(), 2);
    // Translates an image from the signal into its position before the inversion, by looking up
    // its file name in the list saved above.
    const auto indexOf = [&](const QVariant &v) {
        return int(names.indexOf(QFileInfo(v.value<ZvObjectImageSPtr>()->fileName).fileName()));
    };
    // The swaps run from the middle outwards: 2 with 4, then 1 with 5.
    QCOMPARE(QList<int>({ indexOf(swaps[0][1]), indexOf(swaps[0][2]) }), QList<int>({ 2, 4 }));
    QCOMPARE(QList<int>({ indexOf(swaps[1][1]), indexOf(swaps[1][2]) }), QList<int>({ 1, 5 }));
    QCOMPARE(table.fixture.stack()->count(), 1);
    QCOMPARE(table.fixture.stack()->text(0), QStringLiteral("Invert Images Order"));
    QStringList expected = names;
    // The end is exclusive, so this turns round positions 1 to 5.
    std::reverse(expected.begin() + 1, expected.begin() + 6);
    QCOMPARE(table.fixture.names(), expected);
    table.fixture.stack()->undo();
    QCOMPARE(table.fixture.names(), names);
}

void TestImagesThumbnailView::invertOneWarns()
{
    Table table(8, 1, 1);
    table.fixture.project->images[1]->selected = true;
    QVERIFY(QMetaObject::invokeMethod(table.view(), "invertOrder"));
    // One image is not a range: the user gets a warning and no undo step is opened.
    QCOMPARE(m_scope->boxes, QStringList({ "Warning|You first have to select a range of images." }));
    QCOMPARE(table.fixture.stack()->count(), 0);
}

void TestImagesThumbnailView::sortSmall()
{
    Table table(3, 1, 1, 0);
    // Each name goes into the first cell that is still empty, so the grid reads b, a, c.
    for (const char *name : { "b", "a", "c" })
        table.fixture.fill(table.fixture.names().indexOf(QString()), QString::fromLatin1(name));
    QSignalSpy swaps(table.view(), &ImagesThumbnailView::signalSwapImages);
    table.fixture.project->setImagesSelected(true);
    QVERIFY(QMetaObject::invokeMethod(table.view(), "sortFilenames"));
    // Only b and a are out of place, so one exchange sorts all three, and the undo step has just
    // that one child.
    QCOMPARE(swaps.size(), 1);
    QCOMPARE(table.fixture.names(), QStringList({ "a", "b", "c" }));
    QCOMPARE(table.fixture.stack()->text(0), QStringLiteral("Sort Images by Filename"));
    QCOMPARE(table.fixture.stack()->command(0)->childCount(), 1);
}

// The random rows have far fewer names than images, for example 27 images with at most 6 names for
// seed 1, so equal names are certain and their order is put to the test.
void TestImagesThumbnailView::sortMatchesPairwiseOrder_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("distinct");
    QTest::addColumn<bool>("reversed");
    QTest::newRow("360 reversed") << 360 << 360 << true;
    for (int seed = 1; seed <= 6; ++seed)
        QTest::addRow("random %d with repeats", seed) << 20 + seed * 7 << 5 + seed << false;
}

void TestImagesThumbnailView::sortMatchesPairwiseOrder()
{
    QFETCH(int, count);
    QFETCH(int, distinct);
    QFETCH(bool, reversed);
    Table table(count, 1, 1, 0);
    // Seeded with the count, so each row gets the same names on every run.
    QRandomGenerator random(count);
    for (int i = 0; i < count; ++i) {
        // Reversed keys run from count down to 1. The four-digit padding below makes the order of
        // the names as strings agree with that of the numbers.
        const int key = reversed ? count - i : int(random.bounded(distinct));
        table.fixture.fill(i, QStringLiteral("n%1.jpg").arg(key, 4, 10, QLatin1Char('0')));
    }
    // The reference: neighbours exchanged pass by pass, on the images themselves, so equal
    // names show whether their order was kept.
    QList<ZvObjectImage *> expected;
    // The images are tracked by address, since two of them can have the same file name.
    for (const ZvObjectImageSPtr &image : std::as_const(table.fixture.project->images))
        expected << image.data();
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int j = 0; j + 1 < expected.size(); ++j) {
            // Strictly less: neighbours with equal names are never exchanged, which keeps their
            // order.
            if (expected[j + 1]->fileName < expected[j]->fileName) {
                expected.swapItemsAt(j, j + 1);
                swapped = true;
            }
        }
    }
    const QStringList original = table.fixture.names();
    table.fixture.project->setImagesSelected(true);
    QSignalSpy swaps(table.view(), &ImagesThumbnailView::signalSwapImages);
    QVERIFY(QMetaObject::invokeMethod(table.view(), "sortFilenames"));
    // Any arrangement of n items can be reached with at most n - 1 exchanges. Reporting every swap
    // of neighbours would take 360 x 359 / 2 = 64620 for the reversed row instead of at most 359.
    QVERIFY(swaps.size() <= count - 1);
    QList<ZvObjectImage *> after;
    for (const ZvObjectImageSPtr &image : std::as_const(table.fixture.project->images))
        after << image.data();
    // Compares addresses, so two images of the same name in the wrong order make it fail.
    QCOMPARE(after, expected);
    QCOMPARE(table.fixture.stack()->count(), 1);
    // Each reported swap becomes one child command, so the single undo below reverts them all.
    QCOMPARE(table.fixture.stack()->command(0)->childCount(), swaps.size());
    table.fixture.stack()->undo();
    QCOMPARE(table.fixture.names(), original);
}

void TestImagesThumbnailView::nothingToSortOpensNoMacro()
{
    Table table(5, 1, 1);
    // A single image has nothing to be sorted against, and the Delete key below finds nothing
    // selected. Neither may leave an empty step on the stack.
    table.fixture.project->images[1]->selected = true;
    QVERIFY(QMetaObject::invokeMethod(table.view(), "sortFilenames"));
    table.fixture.project->setImagesSelected(false);
    QTest::keyClick(table.dock.get(), Qt::Key_Delete);
    QCOMPARE(table.fixture.stack()->count(), 0);
    QCOMPARE(table.fixture.stack()->index(), 0);
}

void TestImagesThumbnailView::probes()
{
    Table table(4, 1, 1, 3);
    table.fixture.project->images[0]->selected = true;
    // Moves the current image to the empty cell. Its three-pixel frame would otherwise lie on cell
    // 0 and could be confused with the selection frame measured there.
    table.fixture.project->currentColumn = 3;
    table.view()->updateSize();
    QImage picture = table.picture();
    // The selected frame: three pixels of green around the square (its line at 9 and 130).
    for (int x : { 8, 9, 10 })
        QVERIFY2(isGreen(picture.pixel(x, 70)), qPrintable(QString::number(x)));
    // The pixels just outside and just inside the frame limit its width to exactly three.
    QVERIFY(!isGreen(picture.pixel(7, 70)));
    QVERIFY(!isGreen(picture.pixel(11, 70)));
    // An unselected frame is one grey pixel.
    QCOMPARE(picture.pixel(140 + 9, 70) & 0xffffff, 0x7f7f7fu);
    // The empty cell (3) is hatched grey: grey and other pixels alternate inside its square.
    int grey = 0;
    int other = 0;
    for (int x = 3 * 140 + 20; x < 3 * 140 + 60; ++x) {
        if ((picture.pixel(x, 50) & 0xffffff) == 0x7f7f7f)
            ++grey;
        else
            ++other;
    }
    // Asking for both kinds of pixel rules out a square that is filled evenly as well as one
    // without a hatch.
    QVERIFY(grey > 3 && other > 3);

    // The drop marker glows on the front or the back half of the cell under the pointer.
    const QRgb plain = picture.pixel(140 + 3, 70);
    // The button stays down through both moves, as the marker is shown during the drag.
    QTest::mousePress(table.view(), Qt::LeftButton, {}, table.at(0));
    QTest::mouseMove(table.view(), table.at(1, 30));
    picture = table.picture();
    const QRgb front = picture.pixel(140 + 3, 70);
    // Offset 30 is in the front part, so the glow lies on the left; the pixel must also differ
    // from its colour before the drag.
    QVERIFY(qBlue(front) > qRed(front) && front != plain);
    QCOMPARE(picture.pixel(140 + 136, 70), table.picture().pixel(140 + 136, 70));
    QTest::mouseMove(table.view(), table.at(1, 100));
    picture = table.picture();
    const QRgb back = picture.pixel(140 + 136, 70);
    QVERIFY(qBlue(back) > qRed(back));
    // With the pointer on the back part the glow moves to the right, and the left side must be
    // painted plain again.
    QCOMPARE(picture.pixel(140 + 3, 70), plain);
    QTest::mouseRelease(table.view(), Qt::LeftButton, {}, table.at(0));
}

void TestImagesThumbnailView::thumbnailRepaintsItsCellOnly()
{
    Table table(10, 2, 1);
    // Handles the paint events still due from showing the dock, so that the recorder installed
    // next sees only those caused by the thumbnail.
    QCoreApplication::processEvents();
    PaintRecorder paints(table.view());
    const ZvObjectImageSPtr image = table.fixture.project->images[12];
    {
        // The thumbnail is changed under the image's mutex. The block ends before the signals are
        // emitted, because a slot locking the same mutex on this thread would block for ever.
        std::lock_guard<std::mutex> lock(image->dataMutex);
        image->thumbnail.fill(Qt::blue);
    }
    emit image->newThumbnail();
    // The general update signal follows the image's own one, and even both together may repaint
    // only the one cell.
    emit table.fixture.project->imagesUpdated();
    // Repaints arrive through the event loop, so the test waits for the first and then lets any
    // others in before looking at the region.
    QTRY_VERIFY(paints.count > 0);
    QCoreApplication::processEvents();
    // The recorder joins the regions of all paints, so a single repaint beyond cell 12, the third
    // of the second line, would enlarge the rectangle.
    QCOMPARE(paints.painted.boundingRect(), table.view()->cellRectOfIndex(12));
}

QTEST_MAIN(TestImagesThumbnailView)
#include "tst_imagesthumbnailview.moc"
