// The Light Table dock offscreen: cell size kept in the settings, row, state and 3D-model
// modes, removal by key, drops, and the select-all and deselect slots.
#include "lighttabletesting.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QSlider>

#include <memory>

// Each test builds its own project and dock, so what can leak from one test to the next is
// application-wide: the settings, which init() clears, and the palette, which screenshots()
// changes and puts back. Most positions are written as n * 140 plus an offset, which holds only at
// the default cell size of 120 plus 20 pixels of margin.
class TestDockWidgetLightTable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void cellSizeIsKept();
    void modes();
    void stateSelectorFallsBack();
    void modelMode();
    void removeByKey_data();
    void removeByKey();
    void dropIndex_data();
    void dropIndex();
    void dragAcceptance_data();
    void dragAcceptance();
    void selectAllAndDeselect();
    void slotsWithoutControllerDoNothing();
    void screenshots_data();
    void screenshots();

private:
    // Created once in initTestCase() and held until the test object goes, so it spans every test.
    std::unique_ptr<ProjectTestScope> m_scope;
    // The palette from before any test changed it: the base of both screenshot variants and the
    // value restored afterwards.
    QPalette m_light;
};

void TestDockWidgetLightTable::initTestCase()
{
    m_scope = std::make_unique<ProjectTestScope>();
    initObjectConfigMaps();
    m_light = QApplication::palette();
}

// Runs before each test and each data row. A cell size left over from cellSizeIsKept() would
// otherwise change the pitch that the other tests' coordinates rely on.
void TestDockWidgetLightTable::init() { QSettings().clear(); }

void TestDockWidgetLightTable::cellSizeIsKept()
{
    LightTableFixture fixture(10, 1, 1);
    {
        // The inner block destroys this dock before the settings are read, so the check covers
        // what outlives the dock.
        DockWidgetLightTable dock(fixture.controller, nullptr);
        QCOMPARE(dock.view()->thumbnailSize(), 120);
        // The view is as wide as its columns times the thumbnail size plus 20: 10 x 140 = 1400
        // here, 10 x 220 = 2200 after the slider moves to 200.
        QCOMPARE(dock.view()->width(), 10 * 140);
        dock.cellSizeSlider()->setValue(200);
        QCOMPARE(dock.view()->thumbnailSize(), 200);
        QCOMPARE(dock.view()->width(), 10 * 220);
    }
    QCOMPARE(QSettings().value(QStringLiteral("lighttable/cellsize")).toInt(), 200);
    // 50 differs from both the default 120 and the 200 just stored, so the next dock can show it
    // only by reading the settings when it is built.
    QSettings().setValue(QStringLiteral("lighttable/cellsize"), 50);
    DockWidgetLightTable next(fixture.controller, nullptr);
    QCOMPARE(next.view()->thumbnailSize(), 50);
    QCOMPARE(next.cellSizeSlider()->value(), 50);
}

void TestDockWidgetLightTable::modes()
{
    // With a single row the lines of the grid are the states, here three lines of 140, and there
    // is nothing left to choose in a state selector.
    LightTableFixture flat(36, 1, 3);
    DockWidgetLightTable states(flat.controller, nullptr);
    QVERIFY(states.view()->showStates());
    QCOMPARE(states.view()->height(), 3 * 140);
    // The dock is never shown, so isVisible() would be false for every child. isVisibleTo() tells
    // whether the child would appear once the dock does.
    QVERIFY(!states.stateSelector()->isVisibleTo(&states));
    QVERIFY(!states.stateLabel()->isVisibleTo(&states));

    // With several rows the lines are the rows of one state, and the selector picks which state
    // that is.
    LightTableFixture tall(36, 4, 3);
    DockWidgetLightTable rows(tall.controller, nullptr);
    QVERIFY(!rows.view()->showStates());
    QVERIFY(rows.stateSelector()->isVisibleTo(&rows));
    QStringList items;
    for (int i = 0; i < rows.stateSelector()->count(); ++i)
        items << rows.stateSelector()->itemText(i);
    QCOMPARE(items, QStringList({ "State 0", "State 1", "State 2" }));
    // Changing the combo box is the only step taken; the view has to follow through the dock's own
    // connection.
    rows.stateSelector()->setCurrentIndex(2);
    QCOMPARE(rows.view()->viewState(), 2);
    QCOMPARE(rows.view()->height(), 4 * 140);
    // The rows of state 2 are shown: flat index 36 x 4 x 2 + 36 sits in the second line.
    QCOMPARE(tall.project->imageIndexOf(rows.view()->imageForPos(70, 140 + 70, false)), 36 * 4 * 2 + 36);
}

void TestDockWidgetLightTable::stateSelectorFallsBack()
{
    LightTableFixture fixture(36, 4, 3);
    DockWidgetLightTable dock(fixture.controller, nullptr);
    // State 2 is chosen and then ceases to exist, as the new grid has only states 0 and 1. The
    // selection is expected to return to 0, not to the nearest remaining state.
    dock.stateSelector()->setCurrentIndex(2);
    // The project is changed directly and the dock is not told by the test, so it must pick up the
    // new grid by itself.
    QVERIFY(fixture.project->init(36, 4, 2, 1));
    QCOMPARE(dock.stateSelector()->count(), 2);
    QCOMPARE(dock.stateSelector()->currentIndex(), 0);
    QCOMPARE(dock.view()->viewState(), 0);
}

void TestDockWidgetLightTable::modelMode()
{
    LightTableFixture fixture(4, 1, 1, -1, QStringLiteral("3dmodel"));
    DockWidgetLightTable dock(fixture.controller, nullptr);
    QVERIFY(dock.modelPanel()->isVisibleTo(&dock));
    QVERIFY(dock.modelPanel()->findChild<QLabel *>()->text() == QStringLiteral("3D Model Mode"));
    // The casts give the list one element type. In this mode the model panel takes the place of
    // the grid and of the controls that belong to it.
    for (QWidget *hidden : { dock.cellSizeControl(), static_cast<QWidget *>(dock.scrollArea()),
                             static_cast<QWidget *>(dock.stateSelector()), static_cast<QWidget *>(dock.stateLabel()) })
        QVERIFY(!hidden->isVisibleTo(&dock));
}

void TestDockWidgetLightTable::removeByKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("selected");
    // An empty step text marks a key that must leave the undo stack untouched.
    QTest::addColumn<QString>("step");
    QTest::newRow("delete three") << int(Qt::Key_Delete) << 3 << QStringLiteral("Remove Input Images");
    QTest::newRow("backspace three") << int(Qt::Key_Backspace) << 3 << QStringLiteral("Remove Input Images");
    QTest::newRow("delete one") << int(Qt::Key_Delete) << 1 << QStringLiteral("Remove Input Image");
    QTest::newRow("other key") << int(Qt::Key_A) << 3 << QString();
}

void TestDockWidgetLightTable::removeByKey()
{
    QFETCH(int, key);
    QFETCH(int, selected);
    QFETCH(QString, step);
    LightTableFixture fixture(8, 1, 1);
    DockWidgetLightTable dock(fixture.controller, nullptr);
    const QString before = fixture.text();
    // Selects cells 1, 3 and 5, which do not touch each other, so a removal that lost track of its
    // indexes along the way would take the wrong images.
    for (int i = 0; i < selected; ++i)
        fixture.project->images[2 * i + 1]->selected = true;
    QTest::keyClick(&dock, Qt::Key(key));
    if (step.isEmpty()) {
        QCOMPARE(fixture.stack()->count(), 0);
        return;
    }
    // However many images go, the user gets one undo step, with one child command for each removed
    // image.
    QCOMPARE(fixture.stack()->count(), 1);
    QCOMPARE(fixture.stack()->text(0), step);
    QCOMPARE(fixture.stack()->command(0)->childCount(), selected);
    QCOMPARE(fixture.project->isEmpty(), false);
    for (int i = 0; i < selected; ++i)
        QVERIFY(!fixture.names().contains(QStringLiteral("img%1.jpg").arg(2 * i + 1, 3, 10, QLatin1Char('0'))));
    // A single undo has to bring back the whole project text as it was before anything was
    // selected or removed.
    fixture.stack()->undo();
    UNDO_COMPARE_TEXT(fixture.text(), before);
}

void TestDockWidgetLightTable::dropIndex_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("index");
    QTest::newRow("inside a square") << QPoint(3 * 140 + 70, 70) << 3;
    // x = 422 lies in column 3 and y = 142 in the second line, so the index is 10 + 3 = 13. For a
    // drop the margin around the square counts as part of the cell.
    QTest::newRow("margin of a cell") << QPoint(3 * 140 + 2, 140 + 2) << 13;
    // y = 285 is past the two lines, which end at 280; a drop there is still reported, with -1 as
    // its index.
    QTest::newRow("below the last line") << QPoint(70, 2 * 140 + 5) << -1;
}

void TestDockWidgetLightTable::dropIndex()
{
    QFETCH(QPoint, pos);
    QFETCH(int, index);
    LightTableFixture fixture(10, 2, 1);
    DockWidgetLightTable dock(fixture.controller, nullptr);
    QSignalSpy dropped(&dock, &DockWidgetLightTable::signalImagesDropped);
    const QStringList files = { QStringLiteral("/x/a.jpg") };
    // Emitting the scroll area's signal directly tests only the translation from position to
    // index, without a drag and without the file having to exist.
    emit dock.scrollArea()->signalImagesDropped(files, pos.x(), pos.y());
    QCOMPARE(dropped.size(), 1);
    QCOMPARE(dropped[0][0].toStringList(), files);
    QCOMPARE(dropped[0][1].toInt(), index);
}

void TestDockWidgetLightTable::dragAcceptance_data()
{
    QTest::addColumn<QStringList>("urls");
    // An empty list means that the drag is refused and the drop reports nothing.
    QTest::addColumn<QStringList>("handedOn");
    // The upper-case suffix counts as an image too, and the paths arrive sorted although the
    // addresses were given in the other order.
    QTest::newRow("images, sorted") << QStringList({ "file:///p/b.JPG", "file:///p/a.png" })
                                    << QStringList({ "/p/a.png", "/p/b.JPG" });
    // The first address is no image: the drag is still taken for the image behind it, and
    // the address that is no local file is not handed on as an empty path.
    QTest::newRow("foreign first") << QStringList(
                                          { "https://example.org/x.jpg", "file:///p/notes.txt", "file:///p/c.tif" })
                                   << QStringList({ "/p/c.tif", "/p/notes.txt" });
    // The web address ends in .jpg but is not a local file, so it does not make the drag
    // acceptable.
    QTest::newRow("no image") << QStringList({ "file:///p/notes.txt", "https://example.org/x.jpg" }) << QStringList();
}

void TestDockWidgetLightTable::dragAcceptance()
{
    QFETCH(QStringList, urls);
    QFETCH(QStringList, handedOn);
    LightTableFixture fixture(10, 2, 1);
    DockWidgetLightTable dock(fixture.controller, nullptr);
    dock.resize(800, 400);
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    QSignalSpy dropped(&dock, &DockWidgetLightTable::signalImagesDropped);
    QMimeData data;
    QList<QUrl> list;
    for (const QString &url : urls)
        list << QUrl(url);
    data.setUrls(list);
    QWidget *viewport = dock.scrollArea()->viewport();
    QDragEnterEvent enter(QPoint(150, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
    // The event starts out ignored, so it can only be accepted afterwards if a handler accepted
    // it.
    enter.ignore();
    QApplication::sendEvent(viewport, &enter);
    QCOMPARE(enter.isAccepted(), !handedOn.isEmpty());
    QDropEvent drop(QPointF(150, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);
    QCOMPARE(dropped.size(), handedOn.isEmpty() ? 0 : 1);
    if (!handedOn.isEmpty()) {
        QCOMPARE(dropped[0][0].toStringList(), handedOn);
        // x = 150 falls into the second column and y = 20 into the first line, hence cell 1.
        QCOMPARE(dropped[0][1].toInt(), 1);
    }
}

void TestDockWidgetLightTable::selectAllAndDeselect()
{
    LightTableFixture fixture(10, 2, 3);
    DockWidgetLightTable dock(fixture.controller, nullptr);
    dock.slotSelectAll();
    // 10 x 2 x 3 = 60: the selection covers every state, not just the one on display.
    QCOMPARE(fixture.selectedIndexes().size(), 60);
    dock.slotDeselect();
    QVERIFY(fixture.selectedIndexes().isEmpty());
}

void TestDockWidgetLightTable::slotsWithoutControllerDoNothing()
{
    // Held by pointer so that it can be destroyed before the dock, which a plain local declared
    // first could not be.
    auto fixture = std::make_unique<LightTableFixture>(4, 1, 1);
    DockWidgetLightTable dock(fixture->controller, nullptr);
    // Drops the fixture's reference to the controller. The last check of this test holds only if
    // the dock does not keep the controller alive itself.
    fixture.reset();
    dock.slotSelectAll();
    dock.updateLightTable();
    QTest::keyClick(&dock, Qt::Key_Delete);
    // The signals run the handlers the dock has connected, which must return without using the
    // controller that is gone.
    emit dock.view()->signalBeginUndoMacro(QStringLiteral("x"));
    emit dock.scrollArea()->signalImagesDropped({ QStringLiteral("/a.jpg") }, 5, 5);
    QVERIFY(!dock.controller());
}

void TestDockWidgetLightTable::screenshots_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestDockWidgetLightTable::screenshots()
{
    QFETCH(bool, dark);
    // Both the setting and the palette are in place before the dock is built, so it is created
    // under the theme being tested.
    QSettings().setValue(QStringLiteral("general/darktheme"), dark);
    // Starts from the saved palette and not from the current one, so a row does not build on what
    // the previous row set.
    QPalette palette = m_light;
    if (dark) {
        palette = QPalette(QColor(0x35, 0x35, 0x35), QColor(0x2a, 0x2a, 0x2a));
        palette.setColor(QPalette::WindowText, Qt::white);
        palette.setColor(QPalette::Text, Qt::white);
        palette.setColor(QPalette::ButtonText, Qt::white);
    }
    QApplication::setPalette(palette);

    // Two rows of two states: selection in the first row, two empty cells, a drag in progress.
    LightTableFixture fixture(6, 2, 2, 10);
    // Ten of the 24 cells are filled. State 0 has cells 0 to 11, so its empty ones are 10 and 11,
    // columns 4 and 5 of the second row.
    DockWidgetLightTable dock(fixture.controller, nullptr);
    dock.resize(900, 420);
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    fixture.project->images[1]->selected = true;
    fixture.project->images[2]->selected = true;
    dock.view()->updateSize();
    // The press lands on cell 1, which is selected, and the pointer moves to the front part of
    // cell 4. Both pictures are taken before the release, because the drop marker belongs to the
    // drag in progress.
    QTest::mousePress(dock.view(), Qt::LeftButton, {}, QPoint(140 + 70, 70));
    QTest::mouseMove(dock.view(), QPoint(4 * 140 + 30, 70));
    QCoreApplication::processEvents();
    const QImage shot = dock.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage grid = dock.view()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QTest::mouseRelease(dock.view(), Qt::LeftButton, {}, QPoint(4 * 140 + 30, 70));
    // The picture is written only when the variable names a directory; the pixel checks below run
    // either way.
    if (const QByteArray dir = qgetenv("ZV_SCREENSHOT_DIR"); !dir.isEmpty())
        shot.save(QString::fromLocal8Bit(dir) +
                  (dark ? QStringLiteral("/lighttable_dark.png") : QStringLiteral("/lighttable_light.png")));

    // Green frames around the selected cells, the hatch in the empty cells of the second row,
    // the blue glow on the front of the cell under the pointer.
    QCOMPARE(grid.pixel(140 + 9, 70) & 0xffffff, 0x73b233u);
    QCOMPARE(grid.pixel(2 * 140 + 9, 70) & 0xffffff, 0x73b233u);
    QCOMPARE(grid.pixel(3 * 140 + 9, 70) & 0xffffff, 0x7f7f7fu);
    int hatch = 0;
    for (int x = 4 * 140 + 20; x < 4 * 140 + 60; ++x)
        hatch += (grid.pixel(x, 140 + 50) & 0xffffff) == 0x7f7f7f;
    QVERIFY(hatch > 3);
    // Two pixels into the cell is left of the square, in the margin. Comparing blue with red
    // instead of testing an exact colour lets the check hold on both the light and the dark
    // background.
    const QRgb glow = grid.pixel(4 * 140 + 2, 60);
    QVERIFY(qBlue(glow) > qRed(glow));
    // The dock around it shows the grid and the title bar's slider; the state selector reads State 0.
    QVERIFY(shot.width() >= 900 && shot.height() >= 420);
    QCOMPARE(dock.stateSelector()->currentText(), QStringLiteral("State 0"));
    QVERIFY(dock.cellSizeSlider()->isVisible());
    // Later tests in this process would otherwise run with the dark palette.
    QApplication::setPalette(m_light);
}

// The Q_OBJECT class is defined in a .cpp file, so its generated meta-object code has to be
// included after it.
QTEST_MAIN(TestDockWidgetLightTable)
#include "tst_dockwidgetlighttable.moc"
