// The Hotspot List dock: which elements it lists, the Create buttons and their ids, deleting
// by menu and by row icon as undo steps, selection and active element in step, the hotspot
// tool tip, the 3D-model mode, the icons of both colour sets and screenshots of the dock.
#include "support/propertiestesting.h"

#include "commonwidgets/zvmodalseam.h"
#include "hotspotlist/dockwidgethotspotlist.h"
#include "hotspotlist/hotspotstable.h"
#include "imagehelpers/zvimagehelpers.h"
#include "project/config/rdvconfigobjectinput.h"
#include "project/config/rdvobjectconfigmaps.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>

// Each test builds a fresh project fixture and a shown dock with make(), sends events or clicks to
// the dock, and reads the outcome from the table's rows, the project's elements and the undo
// stack. A menu handler installed once for the whole run takes the place of the user: it records
// each menu in m_menus and picks the entry named by m_choose. The dock hears of project changes
// only through the connections made in make(), so a test that edits elements directly must emit
// the matching signal before it looks at the table. cleanup() drops the dock before the fixture
// after every test and data row.
class TestDockWidgetHotspotList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void listsHotspotsOnly();
    void emptyProject();
    void createIds_data();
    void createIds();
    void deleteSteps_data();
    void deleteSteps();
    void rightClickReplacesSelection();
    void selectionFollowsActiveElement();
    void hotspotTooltip();
    void modelProjectHidesCreate();
    void iconsByTheme_data();
    void iconsByTheme();
    void plainTexts();
    void goneController();
    void screenshots_data();
    void screenshots();

private:
    void make(int columns = 8, int rows = 1);
    // Valid only between make() and cleanup(), as m_dock is null outside them.
    HotspotsTable *table() const { return m_dock->hotspotsTable; }
    // The header and each row are 24 pixels high and the result is their middle: row 0 gives y =
    // 36, row 2 gives y = 84. The default x keeps well clear of the right edge, where
    // deleteSteps() clicks the row icon.
    QPoint rowPoint(int row, int x = 120) const { return QPoint(x, (row + 1) * 24 + 12); }
    // Mouse events straight to the table, with their modifiers.
    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {})
    {
        // Qt reports the pressed button as held during a press, but no longer in its release
        // event.
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
        QMouseEvent event(type, QPointF(pos), QPointF(table()->mapToGlobal(pos)), button, held, modifiers);
        // sendEvent() delivers at once, so the table's handler has returned before the next line
        // and the event can live on the stack.
        QApplication::sendEvent(table(), &event);
    }
    void click(QPoint pos, Qt::KeyboardModifiers modifiers = {})
    {
        mouse(QEvent::MouseButtonPress, pos, Qt::LeftButton, modifiers);
        mouse(QEvent::MouseButtonRelease, pos, Qt::LeftButton, modifiers);
    }
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {}) { click(rowPoint(row), modifiers); }
    // A right press, its context-menu request and the release, as the window system sends them.
    void rightClick(QPoint pos)
    {
        mouse(QEvent::MouseButtonPress, pos, Qt::RightButton);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, pos, table()->mapToGlobal(pos));
        QApplication::sendEvent(table(), &menu);
        mouse(QEvent::MouseButtonRelease, pos, Qt::RightButton);
    }
    // In the order of the rows, so comparing with a list also checks the order.
    QStringList ids() const
    {
        QStringList found;
        for (const auto &hotspot : table()->hotspots())
            found << hotspot->id;
        return found;
    }
    // Appends straight to the project, past the undo stack and without a signal. The caller emits
    // objectProjectChanged() when all elements are in, and the stack then counts only the steps
    // under test.
    void addHotspot(bool polygon, const QString &id)
    {
        QSharedPointer<ZvObjectElementHotspot> hotspot;
        if (polygon)
            hotspot = QSharedPointer<ZvObjectElementPolyHotspot>::create();
        else
            hotspot = QSharedPointer<ZvObjectElementPointHotspot>::create();
        hotspot->id = id;
        m_fixture->project->elements.append(hotspot);
    }

    // Members are destroyed in reverse order, so the dock goes before the fixture and the fixture
    // before the scope. Keep this order of declaration.
    QScopedPointer<ProjectTestScope> m_scope;
    QScopedPointer<PropertiesFixture> m_fixture;
    QScopedPointer<DockWidgetHotspotList> m_dock;
    QStringList m_menus; // the entries of each menu that opened
    QString m_choose;    // the entry the menu handler picks
};

void TestDockWidgetHotspotList::initTestCase()
{
    m_scope.reset(new ProjectTestScope);
    initObjectConfigMaps();
    // The handler stays installed for all tests, so what it reports and what it picks are members
    // that make() sets back each time.
    ZvModalSeam::setMenuHandler([this](QMenu *menu) -> QAction * {
        QStringList entries;
        // Stays null when no entry has the text in m_choose, which stands for closing the menu
        // without a choice.
        QAction *picked = nullptr;
        for (QAction *action : menu->actions()) {
            entries << action->text();
            if (action->text() == m_choose)
                picked = action;
        }
        // One string per menu, its entries joined by a bar: a plain "Delete" therefore means a
        // menu with that single entry.
        m_menus << entries.join(QLatin1Char('|'));
        return picked;
    });
}

// Call it once per test, after any stored setting or palette the dock should start with. It relies
// on cleanup() having removed the previous dock, since replacing the fixture would otherwise pull
// the project from under it.
void TestDockWidgetHotspotList::make(int columns, int rows)
{
    m_fixture.reset(new PropertiesFixture(columns, rows, 6));
    m_dock.reset(new DockWidgetHotspotList(m_fixture->controller, nullptr));
    ZvObjectProject *project = m_fixture->project.data();
    DockWidgetHotspotList *dock = m_dock.data();
    // As the window wires it.
    connect(project, &ZvObjectProject::objectProjectChanged, dock, &DockWidgetHotspotList::updateHotspotsTable);
    // Sender and receiver share a thread, so these connections run directly: when an emit returns,
    // the dock's slots have run, and the tests compare without waiting.
    connect(project, &ZvObjectProject::objectProjectChanged, dock, &DockWidgetHotspotList::projectInputModified);
    connect(project, &ZvObjectProject::activeObjectElementChanged, dock, &DockWidgetHotspotList::activeHotspotChanged);
    connect(project, &ZvObjectProject::activeObjectElementEdited, dock, &DockWidgetHotspotList::updateHotspotsTable);
    connect(project, &ZvObjectProject::inputModified, dock, &DockWidgetHotspotList::projectInputModified);
    m_dock->resize(420, 400);
    // The window must really be shown, as isVisible() is false for every child of a hidden one.
    m_dock->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dock.data()));
    // Each test starts with no recorded menus and with Delete as the choice; a test that wants no
    // choice clears m_choose after make().
    m_menus.clear();
    m_choose = QStringLiteral("Delete");
}

void TestDockWidgetHotspotList::cleanup()
{
    // The dock was built on the fixture's controller and is wired to its project, so it goes
    // first.
    m_dock.reset();
    m_fixture.reset();
    // Settings outlive the test, and a value left here would reach the next one, such as the row
    // of iconsByTheme() that expects none stored.
    QSettings().remove(QStringLiteral("general/darktheme"));
}

void TestDockWidgetHotspotList::listsHotspotsOnly()
{
    make();
    // The fixture holds a point hotspot, a polygon hotspot and a mask.
    QCOMPARE(ids(), QStringList({ "Point1", "Poly1" }));
    QCOMPARE(table()->rowCount, 2);
    // Header and two rows at 24 pixels plus 2 more, which makes 74.
    QCOMPARE(table()->height(), 3 * 24 + 2);
    QCOMPARE(table()->getValueForRowColumn(0, 0), QStringLiteral("Point Hotspot"));
    QCOMPARE(table()->getValueForRowColumn(1, 0), QStringLiteral("Poly Hotspot"));
    QCOMPARE(table()->getValueForRowColumn(0, 2), QStringLiteral("point"));
    // There are three columns, 0 to 2; an index past them yields an empty string.
    QCOMPARE(table()->getValueForRowColumn(0, 3), QString());
    QCOMPARE(m_dock->windowTitle(), QStringLiteral("Hotspot List"));
    QCOMPARE(m_dock->objectName(), QStringLiteral("dockWidgetHotspotList"));
    QCOMPARE(m_dock->allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    // The width between the margins is shared 30 : 70 : 150.
    QCOMPARE(table()->columns.size(), 3);
    // 30 of 250 is 12 percent, 70 is 28 and 150 is 60. Rounding to whole percents keeps
    // floating-point noise out of the comparison.
    QCOMPARE(qRound(table()->columns[0]->ratio * 100), 12);
    QCOMPARE(qRound(table()->columns[1]->ratio * 100), 28);
    QCOMPARE(qRound(table()->columns[2]->ratio * 100), 60);
    QCOMPARE(table()->columns[2]->title, QStringLiteral("Title"));

    // A hotspot made after the mask is the last row; deleting it by the menu leaves the mask.
    const QString before = m_fixture->text();
    QTest::mouseClick(m_dock->pointButton, Qt::LeftButton);
    QCOMPARE(ids(), QStringList({ "Point1", "Poly1", "Point01" }));
    // The elements are now Point1, Poly1, the mask and Point01, so row 2 is element 3. Row numbers
    // and element indexes differ from here on, and a delete that took the row for the index would
    // remove the mask.
    QCOMPARE(m_fixture->project->elements.size(), 4);
    QCOMPARE(table()->selectedRows, QList<int>{ 2 });
    rightClick(rowPoint(2));
    QCOMPARE(m_menus, QStringList{ "Delete" });
    QCOMPARE(ids(), QStringList({ "Point1", "Poly1" }));
    QCOMPARE(m_fixture->project->elements.size(), 3);
    QVERIFY(m_fixture->project->elements.last().objectCast<ZvObjectElementMaskPoly>());
    // One undo step for the button and one for the menu, in that order.
    QCOMPARE(m_fixture->steps(), QStringList({ "Create Point Hotspot", "Delete Hotspot" }));
    QVERIFY(m_fixture->undoAllGivesBack(before));
}

void TestDockWidgetHotspotList::emptyProject()
{
    make();
    // Cleared directly, without an undo step; the signal on the next line is what makes the table
    // notice.
    m_fixture->project->elements.clear();
    emit m_fixture->project->objectProjectChanged();
    QCOMPARE(table()->rowCount, 0);
    // Room for the header and one placeholder row, 2 * 24 + 2, although rowCount is 0.
    QCOMPARE(table()->height(), 50);
    // The placeholder row: no menu, no selection.
    rightClick(rowPoint(0));
    QCOMPARE(m_menus, QStringList());
    QVERIFY(table()->selectedRows.isEmpty());
    // The header neither.
    rightClick(QPoint(60, 10));
    QCOMPARE(m_menus, QStringList());
    // The placeholder row is painted below the header: the table is blank there but for its lines.
    const QImage shot = table()->grab().toImage();
    // The grabbed image is in device pixels, so 100 lines at a ratio of 2 count as 50.
    QCOMPARE(shot.height() / int(shot.devicePixelRatio()), 50);
}

void TestDockWidgetHotspotList::createIds_data()
{
    QTest::addColumn<QStringList>("existing"); // "P:" polygon, else point
    QTest::addColumn<QStringList>("presses");  // "point" or "poly"
    // Runs parallel to presses: made[i] is the id expected from press i.
    QTest::addColumn<QStringList>("made");
    QTest::newRow("twice in an empty project")
        << QStringList() << QStringList({ "point", "point" }) << QStringList({ "Point01", "Point02" });
    // The lowest free number is taken, not the one after the highest: with 01 and 03 in use, the
    // new one is 02.
    QTest::newRow("the gap") << QStringList({ "Point01", "Point03" }) << QStringList({ "point" })
                             << QStringList({ "Point02" });
    // An id counts as taken whatever kind of hotspot bears it, so with 01, 02 and 03 gone the next
    // is 04.
    QTest::newRow("a polygon named Point02 blocks it")
        << QStringList({ "Point01", "Point03", "P:Point02" }) << QStringList({ "point" }) << QStringList({ "Point04" });
    QTest::newRow("first polygon") << QStringList() << QStringList({ "poly" }) << QStringList({ "Poly01" });
    // Ids are compared with their case, so "point01" does not block "Point01".
    QTest::newRow("case counts") << QStringList({ "point01" }) << QStringList({ "point" })
                                 << QStringList({ "Point01" });
}

void TestDockWidgetHotspotList::createIds()
{
    QFETCH(QStringList, existing);
    QFETCH(QStringList, presses);
    QFETCH(QStringList, made);
    make();
    // Drops the fixture's own elements, mask included, so that row numbers equal element indexes
    // in this test.
    m_fixture->project->elements.clear();
    for (const QString &id : existing)
        addHotspot(id.startsWith(QLatin1String("P:")), id.startsWith(QLatin1String("P:")) ? id.mid(2) : id);
    emit m_fixture->project->objectProjectChanged();
    // The spies are made after the setup, so they count only what the presses cause.
    QSignalSpy openProperties(m_fixture->controller.data(), &ZvObjectProjectController::signalOpenProperties);
    QSignalSpy active(m_fixture->project.data(), &ZvObjectProject::activeObjectElementChanged);
    QStringList steps;
    for (int i = 0; i < presses.size(); ++i) {
        const bool poly = presses[i] == QLatin1String("poly");
        QTest::mouseClick(poly ? m_dock->polygonButton : m_dock->pointButton, Qt::LeftButton);
        steps << (poly ? QStringLiteral("Create Polygon Hotspot") : QStringLiteral("Create Point Hotspot"));
        // The new hotspot is the active element, its row alone is selected.
        auto activeHotspot = m_fixture->project->activeElement.objectCast<ZvObjectElementHotspot>();
        // Must come before the lines below, which use the pointer: the cast gives null when
        // nothing, or something other than a hotspot, is active.
        QVERIFY(activeHotspot);
        QCOMPARE(activeHotspot->id, made[i]);
        // The second cast is null for a point hotspot, so this compares the kind made with the
        // button pressed.
        QCOMPARE(poly, bool(activeHotspot.objectCast<ZvObjectElementPolyHotspot>()));
        // New rows follow the existing ones: with three of them, the first press selects row 3.
        QCOMPARE(table()->selectedRows, QList<int>{ int(existing.size()) + i });
        QCOMPARE(table()->hotspots().last(), activeHotspot);
    }
    QCOMPARE(m_fixture->steps(), steps);
    // Each press asks for the properties once and changes the active element once; a repeated
    // signal fails here.
    QCOMPARE(openProperties.count(), presses.size());
    QCOMPARE(active.count(), presses.size());
    // Undone, the new rows go and no gone row stays selected.
    while (m_fixture->stack()->canUndo())
        m_fixture->stack()->undo();
    QCOMPARE(table()->rowCount, int(existing.size()));
    QVERIFY(table()->selectedRows.isEmpty());
}

// The rows are A (point), B (polygon), C (point) and D (polygon). The menu's step text tells one
// hotspot from several, while the icon's step text names the kind.
void TestDockWidgetHotspotList::deleteSteps_data()
{
    QTest::addColumn<QList<int>>("selected"); // rows clicked, the later ones with Control
    QTest::addColumn<bool>("byIcon");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("three by the menu") << QList<int>{ 0, 2, 3 } << false << "Delete Hotspots" << QStringList({ "B" });
    QTest::newRow("one by the menu") << QList<int>{ 1 } << false << "Delete Hotspot" << QStringList({ "A", "C", "D" });
    QTest::newRow("point by its icon") << QList<int>{ 0 } << true << "Delete Point Hotspot"
                                       << QStringList({ "B", "C", "D" });
    QTest::newRow("polygon by its icon") << QList<int>{ 1 } << true << "Delete Polygon Hotspot"
                                         << QStringList({ "A", "C", "D" });
}

void TestDockWidgetHotspotList::deleteSteps()
{
    QFETCH(QList<int>, selected);
    QFETCH(bool, byIcon);
    QFETCH(QString, step);
    QFETCH(QStringList, left);
    make();
    m_fixture->project->elements.clear();
    addHotspot(false, QStringLiteral("A"));
    addHotspot(true, QStringLiteral("B"));
    addHotspot(false, QStringLiteral("C"));
    addHotspot(true, QStringLiteral("D"));
    emit m_fixture->project->objectProjectChanged();
    // Taken after the setup, so undoing must lead back to all four hotspots and not to the
    // fixture's first state.
    const QString before = m_fixture->text();
    for (int i = 0; i < selected.size(); ++i)
        clickRow(selected[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    QCOMPARE(table()->selectedRows, selected);
    // The icon stands at the row's right end, 8 pixels in from the table's edge. The menu branch
    // right-clicks a row that is already selected, which keeps the whole selection for the delete.
    if (byIcon)
        click(rowPoint(selected.first(), table()->width() - 8));
    else
        rightClick(rowPoint(selected.last()));
    QCOMPARE(ids(), left);
    // Several hotspots deleted together make a single undo step.
    QCOMPARE(m_fixture->steps(), QStringList{ step });
    QVERIFY(m_fixture->undoAllGivesBack(before));
    // Undo must put each one back in its old place: B alone is left after the first case, and A
    // has to return before it.
    QCOMPARE(ids(), QStringList({ "A", "B", "C", "D" }));
}

void TestDockWidgetHotspotList::rightClickReplacesSelection()
{
    make();
    // Stands after the mask in the project but shows as row 2, since the mask has no row.
    addHotspot(false, QStringLiteral("Extra"));
    emit m_fixture->project->objectProjectChanged();
    clickRow(0);
    clickRow(2, Qt::ControlModifier);
    QCOMPARE(table()->selectedRows, QList<int>({ 0, 2 }));
    m_choose.clear(); // close the menu without a choice
    rightClick(rowPoint(1));
    QCOMPARE(m_menus, QStringList{ "Delete" });
    QCOMPARE(table()->selectedRows, QList<int>{ 1 });
    // The right click also makes its row active. Row 1 is element 1, as the mask comes after it.
    QCOMPARE(m_fixture->project->activeElement, m_fixture->project->elements[1]);
    // The row is the anchor of a later Shift range.
    clickRow(2, Qt::ShiftModifier);
    QCOMPARE(table()->selectedRows, QList<int>({ 1, 2 }));
    // A right click inside the selection keeps it.
    rightClick(rowPoint(2));
    QCOMPARE(table()->selectedRows, QList<int>({ 1, 2 }));
    // No menu entry was picked, so selecting and opening menus must leave no undo step.
    QCOMPARE(m_fixture->stack()->count(), 0);
}

void TestDockWidgetHotspotList::selectionFollowsActiveElement()
{
    make();
    ZvObjectProject *project = m_fixture->project.data();
    QSignalSpy selection(table(), &ZvEditTable::selectionChanged);
    // Made active elsewhere, e.g. in the viewer.
    project->setActiveObjectElement(project->elements[1]);
    QCOMPARE(table()->selectedRows, QList<int>{ 1 });
    // A selection that only follows the project is not reported back through selectionChanged.
    QCOMPARE(selection.count(), 0);
    // A mask selects nothing.
    project->setActiveObjectElement(project->elements[2]);
    QVERIFY(table()->selectedRows.isEmpty());
    // A click selects and makes active.
    clickRow(0);
    QCOMPARE(project->activeElement, project->elements[0]);
    // Focus elsewhere keeps the selection.
    QLineEdit elsewhere;
    elsewhere.show();
    QVERIFY(QTest::qWaitForWindowExposed(&elsewhere));
    elsewhere.activateWindow();
    elsewhere.setFocus();
    // Delivers the pending focus events before the selection is checked.
    QApplication::processEvents();
    QCOMPARE(table()->selectedRows, QList<int>{ 0 });
    // Deleting the active hotspot empties the selection.
    m_fixture->controller->slotDeleteObjectElement(QStringLiteral("Delete"), project->elements[0]);
    // The delete also clears the active element, and the table follows with an empty selection.
    QVERIFY(!project->activeElement);
    QVERIFY(table()->selectedRows.isEmpty());
    QCOMPARE(ids(), QStringList{ "Poly1" });
    // A click below the rows clears the selection and the active element.
    clickRow(0);
    QCOMPARE(project->activeElement, project->elements[0]);
    // Only one row is left and it ends at y = 48; this click lands at y = 60.
    click(rowPoint(1));
    QVERIFY(table()->selectedRows.isEmpty());
    QVERIFY(!project->activeElement);
}

void TestDockWidgetHotspotList::hotspotTooltip()
{
    make();
    const QPoint at = rowPoint(0);
    QTest::mouseMove(table(), at);
    // The move reaches the table through the event loop, hence the polling. The hover row must be
    // set before the tool-tip event is sent.
    QTRY_COMPARE(table()->hoverRow, 0);
    // Made by hand, so the test need not wait for the system's tool-tip delay.
    QHelpEvent help(QEvent::ToolTip, at, table()->mapToGlobal(at));
    QApplication::sendEvent(table(), &help);
    QWidget *tip = table()->tooltipWidget();
    QVERIFY(tip);
    QVERIFY(tip->isVisible());
    QCOMPARE(tip->pos(), table()->mapToGlobal(at) + QPoint(20, 20));
    QStringList texts;
    for (QLabel *label : tip->findChildren<QLabel *>())
        texts << label->text();
    QVERIFY2(texts.contains(QStringLiteral("Point1")), qPrintable(texts.join('|')));
    // A second tool-tip event while it is open makes no second card.
    QApplication::sendEvent(table(), &help);
    // The same widget, not merely an equal one.
    QCOMPARE(table()->tooltipWidget(), tip);
    // A move closes it half a second later.
    QPointer<QWidget> watched(tip);
    QElapsedTimer sinceMove; // started first: never reads short
    sinceMove.start();
    // Three pixels along the same row: the move itself closes the card, without the pointer
    // leaving the row.
    QTest::mouseMove(table(), at + QPoint(3, 0));
    QTest::qWait(250);
    // The card must still be there partway through the delay. The check is skipped once 450 ms
    // have passed, as the card may then rightly be closed.
    if (sinceMove.elapsed() < 450) // a busy machine may stretch the wait past the delay
        QVERIFY(watched);
    QTRY_VERIFY(!watched);
    // The table must let go of its pointer too, not just have the widget destroyed.
    QVERIFY(!table()->tooltipWidget());
    // Hiding the dock closes an open card at once.
    QApplication::sendEvent(table(), &help);
    QVERIFY(table()->tooltipWidget());
    watched = table()->tooltipWidget();
    m_dock->slotVisibilityChanged(false);
    // No event loop runs between the call and this check, so the card must be destroyed within the
    // slot; a deferred delete would fail.
    QVERIFY(!watched);
    // Over no row: nothing.
    QTest::mouseMove(table(), rowPoint(4));
    QHelpEvent below(QEvent::ToolTip, rowPoint(4), table()->mapToGlobal(rowPoint(4)));
    QApplication::sendEvent(table(), &below);
    // Row 4 would be at y = 132, while the two rows end at 72.
    QVERIFY(!table()->tooltipWidget());
}

void TestDockWidgetHotspotList::modelProjectHidesCreate()
{
    make();
    QVERIFY(m_dock->pointButton->isVisible());
    m_fixture->project->config->input->setInputType(InputType3dModel);
    // Emitted by hand, as this is the signal that makes the dock look at the input type again.
    emit m_fixture->project->inputModified(false);
    QVERIFY(!m_dock->pointButton->isVisible());
    QVERIFY(!m_dock->polygonButton->isVisible());
    QVERIFY(!m_dock->createLabel->isVisible());
    // Only the create row goes; existing hotspots can still be listed.
    QVERIFY(table()->isVisible());
    m_fixture->project->config->input->setInputType(InputTypeImages);
    emit m_fixture->project->inputModified(false);
    QVERIFY(m_dock->pointButton->isVisible());
    QVERIFY(m_dock->createLabel->isVisible());
}

void TestDockWidgetHotspotList::iconsByTheme_data()
{
    // An invalid value means that the setting is not stored at all, which must give the same icons
    // as the dark theme.
    QTest::addColumn<QVariant>("setting");
    QTest::addColumn<bool>("white");
    QTest::newRow("default") << QVariant() << true;
    QTest::newRow("dark theme") << QVariant(true) << true;
    QTest::newRow("light theme") << QVariant(false) << false;
}

void TestDockWidgetHotspotList::iconsByTheme()
{
    QFETCH(QVariant, setting);
    QFETCH(bool, white);
    if (setting.isValid())
        QSettings().setValue(QStringLiteral("general/darktheme"), setting);
    make();
    for (const QPixmap *icon : { &table()->pointIcon(), &table()->polygonIcon() }) {
        const QImage image = icon->toImage();
        // Divided by the pixel ratio, so the size holds on screens of any scale.
        QCOMPARE(image.size() / image.devicePixelRatio(), QSize(19, 19));
        // The darkest drawn pixel tells the set apart: light lines on dark tables, dark on light.
        int drawn = 0;
        int lightness = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Skips the half-transparent edge pixels, whose colour says little about the line.
                if (c.alpha() > 250) {
                    ++drawn;
                    // Keeps the highest lightness among the opaque pixels: the white set has to
                    // exceed 200 somewhere, the other set must stay below 100 throughout.
                    lightness = std::max(lightness, c.lightness());
                }
            }
        // Without this an empty icon would pass as a dark one, its lightness still being 0.
        QVERIFY(drawn > 0);
        QVERIFY2(white ? lightness > 200 : lightness < 100, qPrintable(QString::number(lightness)));
    }
    Qt::Alignment alignment;
    QString tip;
    // Compares addresses: the cell hands out the table's own pixmap, not a copy.
    QCOMPARE(table()->getIconForRowColumn(0, 0, alignment, tip), &table()->pointIcon());
    QCOMPARE(table()->getIconForRowColumn(1, 0, alignment, tip), &table()->polygonIcon());
    // Only the Type column has an icon here. For the id column the result is null, and both output
    // arguments are left at their defaults.
    QVERIFY(!table()->getIconForRowColumn(0, 1, alignment, tip));
    QCOMPARE(alignment, Qt::Alignment());
    QVERIFY(tip.isEmpty());
}

// Ids and titles are user text, so markup in them must appear as typed in the cells and in the
// tool tip.
void TestDockWidgetHotspotList::plainTexts()
{
    make();
    auto hotspot = m_fixture->project->elements[0].objectCast<ZvObjectElementHotspot>();
    hotspot->id = QStringLiteral("<b>x</b>");
    hotspot->title = QStringLiteral("<i>t</i>");
    emit m_fixture->project->activeObjectElementEdited();
    QCOMPARE(table()->getValueForRowColumn(0, 1), QStringLiteral("<b>x</b>"));
    QCOMPARE(table()->getValueForRowColumn(0, 2), QStringLiteral("<i>t</i>"));
    const QPoint at = rowPoint(0);
    QTest::mouseMove(table(), at);
    QTRY_COMPARE(table()->hoverRow, 0);
    QHelpEvent help(QEvent::ToolTip, at, table()->mapToGlobal(at));
    QApplication::sendEvent(table(), &help);
    QVERIFY(table()->tooltipWidget());
    int found = 0;
    for (QLabel *label : table()->tooltipWidget()->findChildren<QLabel *>()) {
        if (label->text() == QLatin1String("<b>x</b>") || label->text() == QLatin1String("<i>t</i>")) {
            // By default a QLabel guesses the format and would render such text as rich text.
            QCOMPARE(label->textFormat(), Qt::PlainText);
            ++found;
        }
    }
    // One label for the id and one for the title; without the count, the loop would pass even if
    // no label matched.
    QCOMPARE(found, 2);
}

void TestDockWidgetHotspotList::goneController()
{
    make();
    QWeakPointer<ZvObjectProjectController> weak = m_fixture->controller;
    // A second reference of its own, so the elements can still be read after the controller is
    // gone.
    ZvObjectProjectSPtr project = m_fixture->project;
    m_fixture->controller.reset();
    // Null only if the fixture held the last strong reference, which proves that the dock does not
    // keep the controller alive.
    QVERIFY(!weak);
    // Nothing happens and nothing crashes.
    QTest::mouseClick(m_dock->pointButton, Qt::LeftButton);
    table()->updateHotspotsTable();
    table()->activeHotspotChanged();
    table()->deleteHotspots();
    // Called directly with an element that still exists, so the missing controller is the only
    // thing that can stop the delete.
    m_dock->slotEmitDeleteHotspot(QStringLiteral("x"), project->elements[0].objectCast<ZvObjectElementHotspot>());
    rightClick(rowPoint(0));
    QCOMPARE(m_menus, QStringList());
    // Point, polygon and mask: nothing was created and nothing deleted.
    QCOMPARE(project->elements.size(), 3);
}

void TestDockWidgetHotspotList::screenshots_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark") << true;
    QTest::newRow("light") << false;
}

void TestDockWidgetHotspotList::screenshots()
{
    QFETCH(bool, dark);
    QSettings().setValue(QStringLiteral("general/darktheme"), dark);
    // Kept to be put back below, since the palette belongs to the whole application.
    const QPalette light = QApplication::palette();
    QPalette palette = light;
    if (dark) {
        // Built from a button and a window colour; the text colours and the table's base are then
        // set explicitly.
        palette = QPalette(QColor(0x35, 0x35, 0x35), QColor(0x2a, 0x2a, 0x2a));
        palette.setColor(QPalette::WindowText, Qt::white);
        palette.setColor(QPalette::Text, Qt::white);
        palette.setColor(QPalette::ButtonText, Qt::white);
        palette.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    }
    QApplication::setPalette(palette);
    make();
    addHotspot(false, QStringLiteral("Shoe"));
    m_fixture->project->elements.last().objectCast<ZvObjectElementHotspot>()->title = QStringLiteral("Laces");
    emit m_fixture->project->objectProjectChanged();
    // Selects row 1, the one compared with the highlight colour further down.
    m_fixture->project->setActiveObjectElement(m_fixture->project->elements[1]);
    QApplication::processEvents();
    const QImage shot = m_dock->grab().toImage();
    const QImage rows = table()->grab().toImage();
    // The pictures are written only when the variable names a folder; the checks run either way.
    if (!qEnvironmentVariableIsEmpty("ZV_SCREENSHOT_DIR")) {
        const QDir dir(qEnvironmentVariable("ZV_SCREENSHOT_DIR"));
        shot.save(dir.filePath(QStringLiteral("hotspotlist-%1.png").arg(dark ? "dark" : "light")));
    }
    // Put back before the checks, because a failing one returns at once and would leave the dark
    // palette to later tests.
    QApplication::setPalette(light);

    // The background follows the colour set.
    const int lightness = shot.pixelColor(shot.width() - 5, shot.height() - 5).lightness();
    QVERIFY2(dark ? lightness < 100 : lightness > 150, qPrintable(QString::number(lightness)));
    // Three rows under the header; the selected second row is in the highlight colour.
    QCOMPARE(table()->rowCount, 3);
    // Positions are worked out in widget coordinates and multiplied by this to find the pixel in
    // the image.
    const qreal ratio = rows.devicePixelRatio();
    // Row 1 spans y = 48 to 72 and is sampled at 51; the unselected row 2 starts at 72 and is
    // sampled at 75.
    const QPoint inSelected = QPoint(table()->width() / 2, 2 * 24 + 3) * ratio;
    const QPoint inPlain = QPoint(table()->width() - 30, 3 * 24 + 3) * ratio;
    QCOMPARE(rows.pixelColor(inSelected), table()->palette().color(QPalette::Highlight));
    QCOMPARE(rows.pixelColor(inPlain), palette.color(QPalette::Base));
    // The texts the rows show and the create row above.
    QCOMPARE(table()->getValueForRowColumn(2, 1), QStringLiteral("Shoe"));
    QCOMPARE(table()->getValueForRowColumn(2, 2), QStringLiteral("Laces"));
    QCOMPARE(m_dock->createLabel->text(), QStringLiteral("Create Hotspot:"));
    QVERIFY(m_dock->pointButton->isVisible());
    QCOMPARE(m_dock->pointButton->toolTip(), QStringLiteral("Create Point Hotspot"));
    QCOMPARE(m_dock->polygonButton->toolTip(), QStringLiteral("Create Polygon Hotspot"));
    // The Type cell's icon stands at its right end: drawn pixels there, none at the cell's left.
    const int typeWidth = table()->columns[0]->width;
    bool iconPixels = false;
    // Searches the last 22 pixels of the cell in row 0. That row is not selected, so its
    // background is the base colour, and one differing pixel is enough. Three pixels at the top
    // and bottom are left out so that the row's lines do not count as an icon.
    for (int x = typeWidth - 22; x < typeWidth; ++x)
        for (int y = 24 + 3; y < 48 - 3; ++y)
            if (rows.pixelColor(QPoint(x + 1, y) * ratio) != palette.color(QPalette::Base))
                iconPixels = true;
    QVERIFY(iconPixels);
}

// Creates the application object and runs the private slots in the order they are declared. The
// class has Q_OBJECT inside a source file, so its generated code is included below.
QTEST_MAIN(TestDockWidgetHotspotList)
#include "tst_dockwidgethotspotlist.moc"
