// The painted edit table: column arithmetic, mouse handling, tooltips and painting, driven
// through a small subclass that records every request the table makes.
#include "support/widgetstesting.h"
#include "widgets/zvedittable.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QtTest>

namespace {

using Cell = QPair<int, int>;

// Stands in for a real table: the overrides answer from hashes that a test fills, and the requests
// are written to calls as plain strings. None of them changes rowCount or the hashes, so after a
// recorded delete or move the table still has the rows it had before, and the expected row numbers
// stay the same.
class RecordingTable : public ZvEditTable
{
public:
    // The columns are added before the height is fixed. updateTableHeight has to follow a change
    // of rowCount, since the height is worked out from the number of rows and is not adjusted by
    // the assignment itself.
    explicit RecordingTable(QWidget *parent = nullptr, int rows = 3)
        : ZvEditTable(parent)
    {
        itemName = QStringLiteral("Hotspot");
        addColumn(QStringLiteral("Name"), 100);
        addColumn(QStringLiteral("Value"), 50);
        addColumn(QStringLiteral("Note"), 50);
        rowCount = rows;
        updateTableHeight();
    }

    struct Icon
    {
        // Borrowed, not owned: the pixmap is a local of the test and has to be alive whenever the
        // table paints or asks for the icon.
        QPixmap *pixmap;
        Qt::Alignment alignment;
        QString tip;
    };
    // The requests in the order they arrived. Ordinary clicks on cells leave an editCell entry
    // too, which is why several tests clear the list before the step they are interested in.
    QStringList calls;
    QHash<Cell, QString> texts; // other cells read "r<row>c<column>"
    QHash<Cell, Icon> icons;
    // The first value is the state, 1 for checked and 0 for unchecked, and the second tells
    // whether the box is enabled. A cell without an entry reads as -1, which stands for no check
    // box at all.
    QHash<Cell, QPair<int, bool>> checks;
    // Collects the regions of the paint events until a test resets it, so that a test can tell how
    // much of the table was redrawn.
    QRegion painted;

    QString getValueForRowColumn(int row, int column) override
    {
        return texts.value({ row, column }, QStringLiteral("r%1c%2").arg(row).arg(column));
    }
    QPixmap *getIconForRowColumn(int row, int column, Qt::Alignment &alignment, QString &toolTip) override
    {
        const auto found = icons.constFind({ row, column });
        // Without an entry the two output arguments keep what the caller put in them; the null
        // pointer alone says that there is no icon.
        if (found == icons.constEnd())
            return nullptr;
        alignment = found->alignment;
        toolTip = found->tip;
        return found->pixmap;
    }
    int getCheckboxValueForRowColumn(int row, int column) override
    {
        return checks.value({ row, column }, { -1, true }).first;
    }
    bool getCheckboxEnabledForRowColumn(int row, int column) override
    {
        return checks.value({ row, column }, { -1, true }).second;
    }
    // editRow is written down during the call because the table sets it just for that time. Once
    // the click is over it is -1 again, so a later check could not see it.
    void openEditor(int row) override { calls << QStringLiteral("openEditor %1 editRow %2").arg(row).arg(editRow); }
    void insertElement(int row) override { calls << QStringLiteral("insertElement %1").arg(row); }
    void deleteElement(int row) override
    {
        calls << QStringLiteral("deleteElement %1 editRow %2").arg(row).arg(editRow);
    }
    void rearrangeElement(int from, int to) override
    {
        calls << QStringLiteral("rearrangeElement %1 %2").arg(from).arg(to);
    }
    void editCell(int row, int column) override { calls << QStringLiteral("editCell %1 %2").arg(row).arg(column); }
    void iconClicked(int row, int column) override
    {
        calls << QStringLiteral("iconClicked %1 %2").arg(row).arg(column);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        painted += event->region();
        ZvEditTable::paintEvent(event);
    }
};

// Sends the event directly and synchronously, so hidden widgets get it too and its effects are
// complete on return. Qt reports the pressed button among the held ones for a press and a double
// click, but no longer for the release, hence the line that adds it. For a move the button is
// NoButton and held carries the state of the drag.
void mouse(QWidget *widget, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::MouseButtons held = Qt::NoButton)
{
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        held |= button;
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, held, modifiers);
    QApplication::sendEvent(widget, &event);
}

// Press and release hit the same point, so the pair can never turn into a drag. The modifiers go
// with both events, as they would with a key held down.
void click(QWidget *widget, QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    mouse(widget, QEvent::MouseButtonPress, pos, Qt::LeftButton, modifiers);
    mouse(widget, QEvent::MouseButtonRelease, pos, Qt::LeftButton, modifiers);
}

void move(QWidget *widget, QPoint pos, Qt::MouseButtons held = Qt::NoButton)
{
    mouse(widget, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoModifier, held);
}

// The middle of a row's text column; -1 is the header.
QPoint rowPoint(const ZvEditTable &table, int row, int x = 60)
{
    return QPoint(x, (row + 1) * table.rowHeight + table.rowHeight / 2);
}

// Reads the widths as a plain list, so that a failed comparison concerns all columns at once.
// Their sum is the table width less the two margins wherever the table laid the columns out
// itself.
QList<int> widths(const ZvEditTable &table)
{
    QList<int> result;
    for (const ColumnData *column : table.columns)
        result << column->width;
    return result;
}

// Asks for the tooltip the way a resting pointer would: first a move, so that the table updates
// its hover state, then the help event. An empty string means that no tooltip came up.
QString tooltipAt(ZvEditTable &table, QPoint pos)
{
    QToolTip::hideText();
    // A tooltip does not vanish at once after hideText, and a leftover one would be taken for the
    // answer to the new request. The wait ends as soon as it is gone, at the latest after 150
    // rounds of 20 ms, about 3 seconds.
    for (int i = 0; i < 150 && QToolTip::isVisible(); ++i)
        QTest::qWait(20);
    move(&table, pos);
    QHelpEvent help(QEvent::ToolTip, pos, table.mapToGlobal(pos));
    QApplication::sendEvent(&table, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// Dark pixels ("ink") of a rectangle, as a count and their bounding box.
int inkIn(const QImage &image, const QRect &rect, QRect *box = nullptr, int threshold = 100)
{
    int count = 0;
    QRect found;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (qGray(image.pixel(x, y)) < threshold) {
                ++count;
                // Uniting with a null rectangle gives the other one, so the first dark pixel
                // starts the box. With no dark pixel the box stays null. The coordinates are those
                // of the image and not relative to the searched rectangle.
                found |= QRect(x, y, 1, 1);
            }
    if (box)
        *box = found;
    return count;
}

// Finds the smallest grey value, so a single dark pixel of a letter decides the result. An empty
// rectangle gives 255. The drag test uses it to see whether text has faded, where counting ink
// against a threshold would say less.
int darkest(const QImage &image, const QRect &rect)
{
    int result = 255;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            result = std::min(result, qGray(image.pixel(x, y)));
    return result;
}

// Renders the widget on the spot, without waiting for a paint event. The fixed format has no alpha
// channel, so pixels can be compared with plain colours whatever format the platform delivers.
QImage grabbed(QWidget &widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

} // namespace

// The tests reach into the table's own members, such as hoverRow, editRow and selectedRows, as
// well as its recorded calls. Each one builds a fresh table, so no selection or column width
// passes from one test to the next; the settings scope is the one object they share.
class TestZvEditTable : public QObject
{
    Q_OBJECT
private:
    TestSettingsScope *m_settings = nullptr;

private slots:
    void initTestCase() { m_settings = new TestSettingsScope; }
    void cleanupTestCase() { delete m_settings; }

    void columnWidths_data()
    {
        QTest::addColumn<QList<int>>("added");
        QTest::addColumn<QList<int>>("first");
        QTest::addColumn<int>("resizedTo");
        QTest::addColumn<QList<int>>("resized");
        // The two margins take 28 pixels, so 428 leaves 400 for columns that add up to 201. The
        // first two are scaled and rounded down, 101 * 400 / 201 = 200 and 50 * 400 / 201 = 99,
        // and the last takes the remaining 101. Without that rule the rounding would leave a gap
        // at the right edge.
        QTest::newRow("three") << QList<int>{ 100, 50, 50 } << QList<int>{ 101, 50, 50 } << 428
                               << QList<int>{ 200, 99, 101 };
        QTest::newRow("one") << QList<int>{ 80 } << QList<int>{ 81 } << 300 << QList<int>{ 272 };
        QTest::newRow("two") << QList<int>{ 60, 60 } << QList<int>{ 61, 60 } << 229 << QList<int>{ 101, 100 };
        // Shrinking follows the same sums: 128 - 28 = 100 pixels, of which the first columns get
        // 50 and 24 and the last one the other 26.
        QTest::newRow("narrower") << QList<int>{ 100, 50, 50 } << QList<int>{ 101, 50, 50 } << 128
                                  << QList<int>{ 50, 24, 26 };
    }
    void columnWidths()
    {
        QFETCH(QList<int>, added);
        QFETCH(QList<int>, first);
        QFETCH(int, resizedTo);
        QFETCH(QList<int>, resized);
        auto table = std::make_unique<RecordingTable>();
        while (!table->columns.isEmpty())
            table->removeColumn(0);
        // One pixel more than the margins, 12 on the left and 16 on the right. Each added column
        // widens the table by its own width, and the spare pixel ends up in the first column,
        // which is why 100 is expected to read 101.
        table->tableWidth = 29;
        for (int width : added)
            table->addColumn("c", width);
        QCOMPARE(widths(*table), first);
        table->resize(resizedTo, table->height());
        // Qt holds back the resize event of a widget that has not been shown. The columns are laid
        // out in answer to that event, so it is sent by hand here.
        QResizeEvent resize(QSize(resizedTo, table->height()), QSize());
        QApplication::sendEvent(table.get(), &resize);
        QCOMPARE(table->tableWidth, resizedTo);
        QCOMPARE(widths(*table), resized);
        int sum = 0;
        for (int width : resized)
            sum += width;
        QCOMPARE(sum, resizedTo - table->leftMargin - table->rightMargin);

        // Unlike addColumn, inserting a column keeps the table as wide as it was, so the new one
        // has to find its place among the existing columns.
        const int before = table->tableWidth;
        table->insertColumn("inserted", 40, 0);
        QCOMPARE(table->tableWidth, before);
        QCOMPARE(table->columns.first()->title, QString("inserted"));
        table->removeColumn(0);
        QCOMPARE(table->columns.size(), added.size());
    }

    void borderDrag_data()
    {
        QTest::addColumn<int>("distance");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("wider") << 30 << QList<int>{ 230, 99, 71 };
        // The dragged column takes its space from the last one, and the middle one keeps its 99.
        // The last column stops at 20, so of the 500 pixels asked for just 101 - 20 = 81 are
        // granted and 200 becomes 281.
        QTest::newRow("as far as the last allows") << 500 << QList<int>{ 281, 99, 20 };
        // The dragged column stops at 20 as well; the 180 pixels it loses go to the last one, 101
        // + 180 = 281.
        QTest::newRow("narrower") << -500 << QList<int>{ 20, 99, 281 };
    }
    void borderDrag()
    {
        QFETCH(int, distance);
        QFETCH(QList<int>, expected);
        RecordingTable table;
        table.resize(428, table.height());
        QResizeEvent resize(QSize(428, table.height()), QSize());
        QApplication::sendEvent(&table, &resize);
        QCOMPARE(widths(table), (QList<int>{ 200, 99, 101 }));
        const QPoint border(table.leftMargin + 200, 10);
        // The press lands one pixel beside the border, and the move carries the same offset. The
        // drag is measured from the press, so the border travels by exactly the distance and does
        // not jump to the pointer.
        mouse(&table, QEvent::MouseButtonPress, border + QPoint(1, 0));
        QVERIFY(table.columnResizing);
        move(&table, border + QPoint(1 + distance, 0), Qt::LeftButton);
        mouse(&table, QEvent::MouseButtonRelease, border + QPoint(1 + distance, 0));
        QVERIFY(!table.columnResizing);
        QCOMPARE(widths(table), expected);
        QVERIFY(table.calls.isEmpty());
    }

    void rightmostBorderWins()
    {
        RecordingTable table;
        while (!table.columns.isEmpty())
            table.removeColumn(0);
        table.tableWidth = 29;
        table.addColumn("a", 100);
        table.addColumn("b", 3);
        table.addColumn("c", 100);
        // The widths are set by hand here, so the table width has to be made to fit them: 12 + 100
        // + 3 + 101 + 16 = 232.
        table.tableWidth = 232;
        for (int i = 0; i < 3; ++i)
            table.columns[i]->width = i == 1 ? 3 : 100;
        table.columns[2]->width = 101;
        // Borders at 112 and 115: 113 is near both.
        mouse(&table, QEvent::MouseButtonPress, QPoint(113, 5));
        QCOMPARE(table.resizeColumn, 1);
        move(&table, QPoint(123, 5), Qt::LeftButton);
        mouse(&table, QEvent::MouseButtonRelease, QPoint(123, 5));
        // The pointer moved 10 pixels, so 3 becomes 13 and the last column drops from 101 to 91. A
        // column that starts out narrower than 20 is not forced up to that minimum.
        QCOMPARE(widths(table), (QList<int>{ 100, 13, 91 }));
        // A modifier on a data row resizes too; a plain press there edits the cell.
        mouse(&table, QEvent::MouseButtonPress, QPoint(112, 40), Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(table.resizeColumn, 0);
        mouse(&table, QEvent::MouseButtonRelease, QPoint(112, 40), Qt::LeftButton, Qt::ShiftModifier);
    }

    void heights_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("addRow");
        QTest::addColumn<bool>("emptyRow");
        QTest::addColumn<int>("height");
        QTest::newRow("empty row") << 0 << false << true << 2 * 24 + 2;
        QTest::newRow("header alone") << 0 << false << false << 24 + 2;
        QTest::newRow("add row") << 0 << true << false << 2 * 24 + 2;
        // The header, the empty row and the add row are all counted here, 3 * 24 + 2 = 74 pixels.
        QTest::newRow("add row wins over empty row") << 0 << true << true << 3 * 24 + 2;
        // With rows present the empty row no longer counts, even though its flag is set: header,
        // three rows and add row make 5 * 24 + 2 = 122.
        QTest::newRow("rows") << 3 << true << true << 5 * 24 + 2;
        QTest::newRow("rows without add row") << 3 << false << true << 4 * 24 + 2;
    }
    void heights()
    {
        QFETCH(int, rows);
        QFETCH(bool, addRow);
        QFETCH(bool, emptyRow);
        QFETCH(int, height);
        RecordingTable table(nullptr, rows);
        table.showAddRow = addRow;
        table.showEmptyRow = emptyRow;
        table.updateTableHeight();
        QCOMPARE(table.height(), height);
        // Minimum and maximum are equal to the height, so a layout or scroll area cannot stretch
        // or squeeze the rows.
        QCOMPARE(table.minimumHeight(), height);
        QCOMPARE(table.maximumHeight(), height);
    }

    void dragTargets_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("over"); // -1 the header, 3 the add row
        QTest::addColumn<QString>("call");
        // The second number is a gap, counted before the row is taken out. Dragging down lands
        // below the row under the pointer, so 0 over 1 gives gap 2; dragging up lands above it, so
        // 1 over 0 gives gap 0, and the header counts as the very top.
        QTest::newRow("0 over 1") << 0 << 1 << "rearrangeElement 0 2";
        QTest::newRow("2 over header") << 2 << -1 << "rearrangeElement 2 0";
        QTest::newRow("1 over 0") << 1 << 0 << "rearrangeElement 1 0";
        QTest::newRow("1 over 2") << 1 << 2 << "rearrangeElement 1 3";
        QTest::newRow("0 over 0") << 0 << 0 << "";
        QTest::newRow("0 over header") << 0 << -1 << "";
        // The last row is already directly above the add row, so there is nothing to move. From
        // row 0 the same target passes 4, one more than the number of rows, so the receiver has to
        // be ready for a target of rowCount + 1.
        QTest::newRow("2 over add row") << 2 << 3 << "";
        QTest::newRow("0 over add row") << 0 << 3 << "rearrangeElement 0 4";
    }
    void dragTargets()
    {
        QFETCH(int, from);
        QFETCH(int, over);
        QFETCH(QString, call);
        RecordingTable table;
        // An x of 5 is inside the left margin of 12 pixels, where the row handle sits. A press
        // further right would act on the cell and start no row drag.
        const QPoint press = rowPoint(table, from, 5);
        mouse(&table, QEvent::MouseButtonPress, press);
        QVERIFY(table.rowDragging);
        QCOMPARE(table.dragRow, from);
        move(&table, rowPoint(table, over, 80), Qt::LeftButton);
        mouse(&table, QEvent::MouseButtonRelease, rowPoint(table, over, 80));
        QVERIFY(!table.rowDragging);
        QCOMPARE(table.calls, call.isEmpty() ? QStringList() : QStringList(call));
        QVERIFY(table.selectedRows.isEmpty()); // a drag selects nothing
    }

    void autoScroll()
    {
        QScrollArea area;
        area.resize(400, 200);
        // The scroll area is handed over as the parent in the constructor, which is where the
        // table learns of it. setWidget then moves the table into the viewport and takes
        // ownership, yet the pointer in scrollArea still has to name the area itself.
        auto *table = new RecordingTable(&area, 50);
        area.setWidget(table);
        area.setWidgetResizable(true);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QCOMPARE(table->scrollArea, &area);
        QScrollBar *bar = area.verticalScrollBar();
        bar->setValue(300);
        // Table coordinates shift with each scroll step, so the point is worked out again for each
        // event. A fixed point would drift in or out of the visible part as the bar moves.
        const auto inTable = [&](int areaY) { return table->mapFromGlobal(area.mapToGlobal(QPoint(60, areaY))); };
        mouse(table, QEvent::MouseButtonPress, QPoint(5, inTable(100).y()));
        QVERIFY(table->rowDragging);

        move(table, inTable(-30), Qt::LeftButton);
        QVERIFY(table->scrollUp);
        QCOMPARE(table->scrollDistance, 30);
        QVERIFY(table->scrollTimer.isActive());
        // One step is taken by hand to get an exact value. The timer is running, but it cannot
        // interfere before the event loop runs again further down. The step grows with the
        // distance: 30 pixels outside scroll by 10, 80 pixels by 20.
        table->scrollParent();
        QCOMPARE(bar->value(), 290);
        move(table, inTable(-80), Qt::LeftButton);
        table->scrollParent();
        QCOMPARE(bar->value(), 270);
        move(table, inTable(area.height() + 20), Qt::LeftButton);
        QVERIFY(table->scrollDown && !table->scrollUp);
        table->scrollParent();
        QCOMPARE(bar->value(), 280);
        // The timer scrolls on its own while the pointer stays outside.
        QTRY_VERIFY(bar->value() >= 300);
        move(table, inTable(100), Qt::LeftButton);
        QVERIFY(!table->scrollTimer.isActive());
        QVERIFY(!table->scrollUp && !table->scrollDown);
        mouse(table, QEvent::MouseButtonRelease, inTable(100));
        QVERIFY(!table->scrollTimer.isActive());

        // Without a scroll area as parent nothing scrolls, and nothing fails.
        RecordingTable alone;
        // Sets the flag that would ask for a step upwards, so that the call gets as far as needing
        // the scroll area this table does not have.
        alone.scrollUp = true;
        alone.scrollParent();
    }

    void selection_data()
    {
        QTest::addColumn<bool>("multi");
        QTest::addColumn<QStringList>(
            "clicks"); // row, "s"/"c" in front for Shift/Control, "h" the header, "a" the add row
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("anchor");
        QTest::newRow("plain") << true << QStringList{ "1", "2" } << QList<int>{ 2 } << 2;
        QTest::newRow("shift down") << true << QStringList{ "1", "s3" } << QList<int>{ 1, 2, 3 } << 1;
        // A range is listed from top to bottom whichever end was clicked first, and the anchor
        // stays on the row that was clicked without Shift.
        QTest::newRow("shift up") << true << QStringList{ "3", "s1" } << QList<int>{ 1, 2, 3 } << 3;
        QTest::newRow("shift without anchor") << true << QStringList{ "s2" } << QList<int>{ 2 } << 2;
        QTest::newRow("shift without multi") << false << QStringList{ "1", "s3" } << QList<int>{ 3 } << 3;
        // Rows added with Control are appended in the order of the clicks, so the list is not
        // sorted, and the anchor remains where it was.
        QTest::newRow("control adds") << true << QStringList{ "3", "c1" } << QList<int>{ 3, 1 } << 3;
        // Taking the anchor row 1 out of the selection moves the anchor to the row that is left,
        // 3. If no row is left, as in the next case, it keeps its old value.
        QTest::newRow("control removes") << true << QStringList{ "1", "c3", "c1" } << QList<int>{ 3 } << 3;
        QTest::newRow("control on the only row") << true << QStringList{ "2", "c2" } << QList<int>{} << 2;
        QTest::newRow("control without multi") << false << QStringList{ "1", "c3" } << QList<int>{ 3 } << 3;
        // Emptying the selection leaves the anchor alone: it is still 1, so an empty list does not
        // imply that there is no anchor.
        QTest::newRow("header empties") << true << QStringList{ "1", "c2", "h" } << QList<int>{} << 1;
        QTest::newRow("add row empties") << true << QStringList{ "1", "a" } << QList<int>{} << 1;
    }
    void selection()
    {
        QFETCH(bool, multi);
        QFETCH(QStringList, clicks);
        QFETCH(QList<int>, selected);
        QFETCH(int, anchor);
        RecordingTable table(nullptr, 5);
        table.multiSelection = multi;
        QSignalSpy changed(&table, &ZvEditTable::selectionChanged);
        // A copy of each step, because the prefix is cut off before the rest is read as a number.
        for (QString step : clicks) {
            Qt::KeyboardModifiers modifiers;
            if (step.startsWith('s'))
                modifiers = Qt::ShiftModifier;
            if (step.startsWith('c'))
                modifiers = Qt::ControlModifier;
            if (modifiers)
                step.remove(0, 1);
            const int row = step == "h" ? -1 : step == "a" ? table.rowCount : step.toInt();
            click(&table, rowPoint(table, row), modifiers);
        }
        QCOMPARE(table.selectedRows, selected);
        QCOMPARE(table.selectionAnchor, anchor);
        // One signal for each click, including those on the header and the add row and those that
        // leave the selection empty.
        QCOMPARE(changed.count(), clicks.size());
    }

    void rightClickAndFocus()
    {
        RecordingTable table(nullptr, 4);
        table.multiSelection = true;
        table.insertMenu = true;
        QSignalSpy changed(&table, &ZvEditTable::selectionChanged);
        click(&table, rowPoint(table, 1));
        click(&table, rowPoint(table, 2), Qt::ControlModifier);
        QCOMPARE(changed.count(), 2);
        table.calls.clear();

        // A right press on a selected row leaves the whole selection in place, so that a menu can
        // act on all of it. On an unselected row it selects that row alone. Neither sends
        // selectionChanged, which is why the count stays at 2.
        mouse(&table, QEvent::MouseButtonPress, rowPoint(table, 2), Qt::RightButton);
        mouse(&table, QEvent::MouseButtonRelease, rowPoint(table, 2), Qt::RightButton);
        QCOMPARE(table.selectedRows, (QList<int>{ 1, 2 }));
        mouse(&table, QEvent::MouseButtonPress, rowPoint(table, 0), Qt::RightButton);
        mouse(&table, QEvent::MouseButtonRelease, rowPoint(table, 0), Qt::RightButton);
        QCOMPARE(table.selectedRows, QList<int>{ 0 });
        QCOMPARE(changed.count(), 2);

        {
            MenuAnswerer insert("Insert Hotspot Above");
            table.showContextMenu(rowPoint(table, 2));
            QCOMPARE(insert.entries, QStringList("Insert Hotspot Above"));
            table.showContextMenu(rowPoint(table, -1)); // the header: no menu
            table.showContextMenu(rowPoint(table, 4));  // the add row: no menu
            QCOMPARE(insert.shown, 1);
            QCOMPARE(table.calls, QStringList("insertElement 2"));
            QVERIFY(!table.menuOpen);
        }

        // The focus goes to the open menu: the selection stays.
        ZvModalSeam::setMenuHandler([&](QMenu *) -> QAction * {
            sendFocus(&table, QEvent::FocusOut, Qt::PopupFocusReason);
            return nullptr;
        });
        table.showContextMenu(rowPoint(table, 1));
        // The handler is global and refers to the local table, so it has to be removed before the
        // table goes out of scope.
        ZvModalSeam::setMenuHandler({});
        QCOMPARE(table.selectedRows, QList<int>{ 0 });
        // The null answer means that the menu was closed without a choice, so no second insert is
        // recorded.
        QCOMPARE(table.calls.size(), 1);

        table.keepSelection = true;
        sendFocus(&table, QEvent::FocusOut);
        QCOMPARE(table.selectedRows, QList<int>{ 0 });
        table.keepSelection = false;
        sendFocus(&table, QEvent::FocusOut);
        // A real focus loss clears the selection unless keepSelection is set, and it does so
        // silently: the signal count is still 2 afterwards.
        QVERIFY(table.selectedRows.isEmpty());
        QCOMPARE(changed.count(), 2);

        table.insertMenu = false;
        MenuAnswerer none;
        table.showContextMenu(rowPoint(table, 1));
        QCOMPARE(none.shown, 0);
    }

    void rowIcons()
    {
        RecordingTable table(nullptr, 3);
        // The middle of the right margin, where the delete icons and the add icon are.
        const int iconX = table.tableWidth - table.rightMargin / 2;
        table.selectedRows = { 0, 1, 2 };
        click(&table, rowPoint(table, 1, iconX));
        QCOMPARE(table.calls, QStringList("deleteElement 1 editRow 1"));
        // The number of the deleted row is taken out of the selection. The row after it keeps its
        // number 2 and is not moved up to 1, and the click itself selects nothing.
        QCOMPARE(table.selectedRows, (QList<int>{ 0, 2 }));
        QCOMPARE(table.editRow, -1);
        table.calls.clear();
        click(&table, rowPoint(table, table.rowCount, iconX));
        // For the add row both numbers equal rowCount, one past the last existing row; that is how
        // an editor can tell a new entry from an existing one.
        QCOMPARE(table.calls, QStringList("openEditor 3 editRow 3"));

        // A table without delete icons deletes nothing through the blank column.
        table.calls.clear();
        table.showDeleteIcons = false;
        click(&table, rowPoint(table, 0, iconX));
        QVERIFY(table.calls.isEmpty());
        // Without an add row, a press below the rows does nothing.
        table.showAddRow = false;
        click(&table, rowPoint(table, table.rowCount, iconX));
        QVERIFY(table.calls.isEmpty());
    }

    void iconOrCell_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("iconX");
        // With no alignment given the icon goes to the right, 100 - 16 - 5 = 79. On the left it
        // starts at 5, and without text it can be truly centred, (100 - 16) / 2 = 42.
        QTest::newRow("no alignment") << 0 << "t" << 100 << 79;
        QTest::newRow("right") << int(Qt::AlignRight) << "t" << 100 << 79;
        QTest::newRow("left") << int(Qt::AlignLeft) << "t" << 100 << 5;
        QTest::newRow("centred with text") << int(Qt::AlignHCenter) << "t" << 100 << 5;
        QTest::newRow("centred without text") << int(Qt::AlignHCenter) << "" << 100 << 42;
        // In a narrow cell the inset gives way before the icon is cut: 18 - 16 leaves 2 where 5 is
        // wanted. Aligned right, 18 - 16 - 5 would be -3, so the position is held at 0.
        QTest::newRow("left, narrow") << int(Qt::AlignLeft) << "t" << 18 << 2;
        QTest::newRow("no alignment, narrow") << 0 << "t" << 18 << 0;
        QTest::newRow("centred, narrower than the icon") << int(Qt::AlignHCenter) << "" << 12 << 0;
    }
    void iconOrCell()
    {
        QFETCH(int, alignment);
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, iconX);
        QPixmap icon(16, 16);
        icon.fill(Qt::red);
        RecordingTable table(nullptr, 2);
        table.columns[0]->width = 30;
        table.columns[1]->width = width;
        table.texts[{ 1, 1 }] = text;
        table.icons[{ 1, 1 }] = { &icon, Qt::Alignment(alignment), QString() };
        QCOMPARE(table.getIconXPosForRowColumn(1, 1), iconX);
        const int left = table.leftMargin + 30;
        click(&table, rowPoint(table, 1, left + iconX + 1));
        // The right end of the icon, 15 pixels after its start, or the last pixel of the cell
        // where the cell is narrower. At a width of 12 that is min(15, 11) = 11, so the click does
        // not slip into the next column.
        click(&table, rowPoint(table, 1, left + iconX + std::min(15, width - iconX - 1)));
        QStringList expected{ "iconClicked 1 1", "iconClicked 1 1" };
        // Beside the icon, inside the cell, the cell is edited.
        const int beside = iconX > 1 ? left + iconX - 1 : left + iconX + 17;
        // There is not always room beside the icon: at a width of 12 the point would be 17 pixels
        // in, outside the cell, and the step is left out.
        if (beside > left && beside < left + width) {
            click(&table, rowPoint(table, 1, beside));
            expected << "editCell 1 1";
        }
        click(&table, rowPoint(table, 0, left + iconX + 1)); // no icon in that row
        expected << "editCell 0 1";
        QCOMPARE(table.calls, expected);
    }

    void doubleClick()
    {
        RecordingTable table(nullptr, 3);
        table.multiSelection = true;
        table.show();
        QVERIFY(QTest::qWaitForWindowActive(&table));
        table.setFocus();
        QTRY_VERIFY(table.hasFocus());
        click(&table, rowPoint(table, 0));
        click(&table, rowPoint(table, 1), Qt::ControlModifier);
        table.calls.clear();
        mouse(&table, QEvent::MouseButtonDblClick, rowPoint(table, 1));
        // Two rows are selected at this point, and a double click then opens no editor. After the
        // plain click below just row 1 is selected, and the same double click opens it.
        QVERIFY(table.calls.isEmpty());
        click(&table, rowPoint(table, 1));
        table.calls.clear();
        mouse(&table, QEvent::MouseButtonDblClick, rowPoint(table, 1));
        QCOMPARE(table.calls, QStringList("openEditor 1 editRow 1"));
        QCOMPARE(table.editRow, -1);
        table.calls.clear();
        mouse(&table, QEvent::MouseButtonDblClick, rowPoint(table, table.rowCount));
        QCOMPARE(table.calls, QStringList("openEditor 3 editRow 3"));
        table.calls.clear();
        mouse(&table, QEvent::MouseButtonDblClick, rowPoint(table, 1, 5)); // the handle column
        mouse(&table, QEvent::MouseButtonDblClick, rowPoint(table, -1));
        QVERIFY(table.calls.isEmpty());
    }

    void tooltips()
    {
        RecordingTable table(nullptr, 3);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        const QString longText = "a text far too long for a column of a hundred pixels";
        table.texts[{ 0, 0 }] = longText;
        // QToolTip renders a string that looks like rich text as such. The cell text therefore has
        // to be escaped before it is shown, and the raw tag must not turn up in the tooltip's
        // text.
        table.texts[{ 1, 0 }] = "<b>" + longText + "</b>";
        QCOMPARE(tooltipAt(table, rowPoint(table, 0, 40)), longText);
        QCOMPARE(tooltipAt(table, rowPoint(table, 2, 40)), QString());      // "r2c0" fits
        QVERIFY(!tooltipAt(table, rowPoint(table, 1, 40)).contains("<b>")); // text, not markup

        QPixmap icon(16, 16);
        icon.fill(Qt::blue);
        table.icons[{ 0, 0 }] = { &icon, Qt::AlignLeft, "Icon tip" };
        const int iconLeft = table.leftMargin + table.getIconXPosForRowColumn(0, 0);
        QCOMPARE(tooltipAt(table, rowPoint(table, 0, iconLeft + 2)), QString("Icon tip"));
        // Past the icon but still in the same cell, the tooltip falls back to the text that was
        // cut off.
        QCOMPARE(tooltipAt(table, rowPoint(table, 0, iconLeft + 40)), longText);
        table.icons[{ 2, 0 }] = { &icon, Qt::AlignLeft, QString() };
        QCOMPARE(tooltipAt(table, rowPoint(table, 2, iconLeft + 2)), QString());

        const int iconColumn = table.tableWidth - table.rightMargin / 2;
        move(&table, rowPoint(table, 1, iconColumn));
        // Over the icon column the text is stored as the widget's own toolTip during the move,
        // built from itemName. It has to be cleared when the pointer leaves the column, or it
        // would show over the cells as well.
        QCOMPARE(table.toolTip(), QString("Delete Hotspot"));
        QVERIFY(table.hoverIcon);
        QCOMPARE(tooltipAt(table, rowPoint(table, 1, iconColumn)), QString("Delete Hotspot"));
        move(&table, rowPoint(table, table.rowCount, iconColumn));
        QCOMPARE(table.toolTip(), QString("Add Hotspot"));
        move(&table, rowPoint(table, 1));
        QCOMPARE(table.toolTip(), QString());
        QVERIFY(!table.hoverIcon);
        QToolTip::hideText();
    }

    void hoverRepaintsTwoRows()
    {
        RecordingTable table(nullptr, 100);
        table.resize(400, table.height());
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        move(&table, rowPoint(table, 40));
        // Lets the repaint for row 40 happen first, so that the region collected from here on
        // belongs to the step to row 41 alone.
        QApplication::processEvents();
        table.painted = QRegion();
        move(&table, rowPoint(table, 41));
        QTRY_VERIFY(!table.painted.isEmpty());
        const QRect bounds = table.painted.boundingRect();
        // Row n begins at (n + 1) * 24 because of the header, so rows 40 and 41 together cover 984
        // to 1032. Two pixels on either side are allowed for the lines. Repainting all hundred
        // rows on each move would go far beyond that.
        QVERIFY2(bounds.top() >= 41 * table.rowHeight - 2 && bounds.bottom() <= 43 * table.rowHeight + 2,
                 qPrintable(QString("repainted %1..%2").arg(bounds.top()).arg(bounds.bottom())));
        table.painted = QRegion();
        move(&table, rowPoint(table, 41, 80)); // same row: nothing to repaint
        QTest::qWait(50);
        QVERIFY(table.painted.isEmpty());
    }

    void painting()
    {
        RecordingTable table(nullptr, 4);
        // Rows 0 and 1 get no text in the first column, so the pixels sampled there show the pure
        // background of the hovered and of the selected row.
        table.texts[{ 0, 0 }] = QString();
        table.texts[{ 1, 0 }] = QString();
        table.resize(300, table.height());
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        table.selectedRows = { 1 };
        move(&table, rowPoint(table, 0, 30));
        QCOMPARE(table.hoverRow, 0);
        QImage image = grabbed(table);
        const QColor base = table.palette().color(QPalette::Base);
        QCOMPARE(QColor(image.pixel(40, rowPoint(table, 0).y())), base.lighter(150));
        QCOMPARE(QColor(image.pixel(40, rowPoint(table, 1).y())), table.palette().color(QPalette::Highlight));
        QCOMPARE(QColor(image.pixel(40, rowPoint(table, 3).y())).rgb(), base.rgb());
        QCOMPARE(QColor(image.pixel(table.leftMargin + 5, 0)), QColor(Qt::lightGray));

        // The header: bold and centred in its cell.
        const ColumnData *first = table.columns.first();
        // One pixel in from the grid lines on each side, so that they are not counted as ink of
        // the title.
        const QRect cell(table.leftMargin + 1, 1, first->width - 2, table.rowHeight - 2);
        QRect box;
        const int ink = inkIn(image, cell, &box);
        QVERIFY(ink > 0);
        QVERIFY(std::abs((box.left() - cell.left()) - (cell.right() - box.right())) <= 2);
        QVERIFY(std::abs((box.top() - cell.top()) - (cell.bottom() - box.bottom())) <= 3);
        // Draws the same title in the same size and colour at a given weight and counts its ink.
        // The count depends on the installed font, so the header is not compared with a fixed
        // number but has to come closer to the bold reference than to the normal one.
        const auto referenceInk = [&](QFont::Weight weight) {
            QImage reference(cell.size(), QImage::Format_RGB32);
            reference.fill(Qt::white);
            QPainter painter(&reference);
            QFont font;
            font.setWeight(weight);
            painter.setFont(font);
            painter.setPen(table.palette().color(QPalette::ButtonText));
            painter.drawText(reference.rect(), Qt::AlignCenter, first->title);
            painter.end();
            return inkIn(reference, reference.rect());
        };
        const int bold = referenceInk(QFont::Bold);
        const int normal = referenceInk(QFont::Normal);
        QVERIFY2(std::abs(ink - bold) < std::abs(ink - normal),
                 qPrintable(QString("%1 %2 %3").arg(ink).arg(bold).arg(normal)));
    }

    void checkBoxes()
    {
        RecordingTable table(nullptr, 4);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        table.checks[{ 0, 1 }] = { 1, true };
        table.checks[{ 1, 1 }] = { 0, true };
        table.checks[{ 2, 1 }] = { 1, false }; // disabled: the text shows instead
        const QImage image = grabbed(table);
        const int left = table.leftMargin + table.columns[0]->width + 1;
        // Cuts out the inside of a cell without its grid lines. All cells of the column come out
        // the same size, so two pictures can differ only in what is drawn inside them.
        const auto cell = [&](int row) {
            return image.copy(
                QRect(left, (row + 1) * table.rowHeight + 1, table.columns[1]->width - 1, table.rowHeight - 2));
        };
        QVERIFY(cell(0) != cell(1));
        QVERIFY(cell(0) != cell(2));
        QVERIFY(cell(1) != cell(2));
        QVERIFY(cell(1) != cell(3));
        // Neither box shows the cell's text; the disabled one shows "r2c1" like any text cell.
        QRect box;
        inkIn(cell(2), cell(2).rect(), &box);
        QVERIFY(box.left() < 12);
    }

    void dragPainting()
    {
        RecordingTable table(nullptr, 4);
        table.resize(300, table.height());
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // The text of row 3, which is neither dragged nor hovered in this test, so a change in its
        // darkness comes from the fading alone.
        const QRect row3Text(table.leftMargin + 2, 4 * table.rowHeight + 2, 60, table.rowHeight - 4);
        const int before = darkest(grabbed(table), row3Text);
        mouse(&table, QEvent::MouseButtonPress, rowPoint(table, 0, 5));
        // The press is at y = 36, in the middle of row 0. Adding 30 gives 66, which lies between
        // 48 and 72 and so in row 1.
        move(&table, rowPoint(table, 0, 5) + QPoint(0, 30), Qt::LeftButton);
        QCOMPARE(table.hoverRow, 1);
        const QImage image = grabbed(table);
        QVERIFY2(darkest(image, row3Text) > before + 60, "the rows fade while a row is dragged");
        // The target row is outlined in black; the ghost's text is black at full strength.
        const int right = table.tableWidth - table.rightMargin - 1;
        QCOMPARE(QColor(image.pixel(right, 2 * table.rowHeight + 1)), QColor(Qt::black));
        QCOMPARE(QColor(image.pixel(right, 3 * table.rowHeight - 1)), QColor(Qt::black));
        // The ghost of row 0 is shifted by as much as the pointer moved, so its top line is at 24
        // + 30 = 54.
        const int ghost = table.rowHeight + 30;
        QCOMPARE(QColor(image.pixel(right, ghost)), QColor(Qt::lightGray));
        QVERIFY(darkest(image, QRect(table.leftMargin + 2, ghost + 3, 40, table.rowHeight - 6)) < 60);
        mouse(&table, QEvent::MouseButtonRelease, rowPoint(table, 0, 5) + QPoint(0, 30));
        // The release has to bring the rows back to full strength; the darkest pixel is exactly
        // what it was before the drag.
        QCOMPARE(darkest(grabbed(table), row3Text), before);
    }

    void linesReachTheEdge()
    {
        RecordingTable table(nullptr, 2);
        table.showAddRow = false;
        table.showDeleteIcons = false;
        // With no icons to hold, the right margin shrinks to a single pixel and the columns take
        // the space: 250 - 12 - 1 = 237. The grid lines then have to reach x = 248, the last pixel
        // before that margin.
        table.rightMargin = 1;
        table.updateTableHeight();
        table.resize(250, table.height());
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QCOMPARE(widths(table).last() + table.leftMargin + widths(table)[0] + widths(table)[1] + 1, 250);
        const QImage image = grabbed(table);
        for (int y : { 0, table.rowHeight, 2 * table.rowHeight, 3 * table.rowHeight })
            QCOMPARE(QColor(image.pixel(248, y)), QColor(Qt::lightGray));
    }

    void withoutColumns()
    {
        // Sends each kind of input to a table with no columns, where there is no last column to
        // take the rest and no cell to hit. A click selects nothing here, although three rows
        // exist.
        RecordingTable table(nullptr, 3);
        while (!table.columns.isEmpty())
            table.removeColumn(0);
        table.resize(200, table.height());
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        table.resize(150, table.height());
        // The table is visible now, so resize delivers its event at once and none has to be sent
        // by hand.
        QCOMPARE(table.tableWidth, 150);
        grabbed(table);
        move(&table, rowPoint(table, 1));
        click(&table, rowPoint(table, 1));
        click(&table, QPoint(60, 5));
        tooltipAt(table, rowPoint(table, 1));
        mouse(&table, QEvent::MouseButtonDblClick, rowPoint(table, 1));
        QCOMPARE(table.selectedRows, QList<int>{});
    }

    void images()
    {
        RecordingTable table;
        QCOMPARE(table.rowHandleImage.size(), QSize(128, 256));
        QCOMPARE(table.deleteRowImage.size(), QSize(171, 256));
        for (const QImage *image : { &table.rowHandleGhostImage, &table.deleteRowGhostImage,
                                     &table.deleteRowActiveImage, &table.addRowImage, &table.addRowActiveImage })
            QVERIFY(!image->isNull());
        QVERIFY(table.addRowImage != table.addRowActiveImage);
        QVERIFY(table.deleteRowImage != table.addRowImage);
        // The ghosts are the same drawings at half strength.
        int maxAlpha = 0;
        int maxGhostAlpha = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 128; ++x) {
                maxAlpha = std::max(maxAlpha, qAlpha(table.rowHandleImage.pixel(x, y)));
                maxGhostAlpha = std::max(maxGhostAlpha, qAlpha(table.rowHandleGhostImage.pixel(x, y)));
            }
        // The strongest pixels are compared, not each single one: fully opaque is 255, and half of
        // it, rounded down, is 127.
        QCOMPARE(maxAlpha, 255);
        QCOMPARE(maxGhostAlpha, 127);
    }
};

QTEST_MAIN(TestZvEditTable)
#include "tst_zvedittable.moc"
