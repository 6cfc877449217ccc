// The edit table of 1,000 and 10,000 rows in a 400 x 600 scroll area, beside a QTableView over
// a QStandardItemModel with the same texts in the same viewport: the time to paint the visible
// part, and the time of one mouse move across a row border with the repaint it causes.
// Runs offscreen.
#include "support/benchwidgets.h"
#include "widgets/zvedittable.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

// Times two table widgets that hold the same three columns of text and are scrolled about halfway
// down. Each fixture builds, shows and scrolls its widget in its constructor, outside the timed
// loops; the benchmarks then render the visible part into an image or move the mouse over it. Both
// widgets count their paint events, and moveAcrossBorder() turns the count into paints per move
// through a callable that reads it.
QString cellText(int row, int column)
{
    // Indexed by column without a check, so column must be 0 to 2; cellText(7, 0) gives "Hotspot
    // 7".
    static const char *const names[] = { "Hotspot %1", "https://example.test/page/%1", "Note on item %1" };
    return QString::fromLatin1(names[column]).arg(row);
}

class BenchTable : public ZvEditTable
{
public:
    BenchTable(QWidget *parent, int rows)
        : ZvEditTable(parent)
    {
        itemName = QStringLiteral("Hotspot");
        addColumn(QStringLiteral("Name"), 120);
        addColumn(QStringLiteral("Link"), 150);
        addColumn(QStringLiteral("Note"), 100);
        rowCount = rows;
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < 3; ++column)
                texts << cellText(row, column);
        updateTableHeight();
    }
    // Reads the row by row list the constructor filled: row 2, column 1 is entry 2 * 3 + 1 = 7.
    // The texts are made beforehand, so painting does not pay for formatting them.
    QString getValueForRowColumn(int row, int column) override { return texts.at(row * 3 + column); }
    void openEditor(int) override {}
    void deleteElement(int) override {}
    long paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        ZvEditTable::paintEvent(event);
    }

private:
    QStringList texts;
};

class CountingView : public QTableView
{
public:
    long paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        QTableView::paintEvent(event);
    }
};

struct TableFixture
{
    explicit TableFixture(int rows)
    {
        area.resize(400, 600);
        table = new BenchTable(&area, rows);
        area.setWidget(table);
        area.setWidgetResizable(true);
        area.show();
        // A widget that was never exposed gets no ordinary paint events, so the run aborts rather
        // than report numbers for it.
        if (!QTest::qWaitForWindowExposed(&area))
            qFatal("the scroll area was never shown");
        area.verticalScrollBar()->setValue(table->height() / 2);
        // Delivers the scroll and its repaint now, so that they do not fall into the timed loop.
        QApplication::processEvents();
    }
    // The strip of the table that the scroll area shows.
    QRect visible() const { return QRect(table->mapFrom(area.viewport(), QPoint(0, 0)), area.viewport()->size()); }
    QScrollArea area;
    // Belongs to the area since setWidget() and is deleted with it.
    BenchTable *table = nullptr;
};

struct ViewFixture
{
    explicit ViewFixture(int rows)
        : model(rows, 3)
    {
        // The model takes ownership of the items set here.
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < 3; ++column)
                model.setItem(row, column, new QStandardItem(cellText(row, column)));
        model.setHorizontalHeaderLabels({ QStringLiteral("Name"), QStringLiteral("Link"), QStringLiteral("Note") });
        view.setModel(&model);
        // Rows are fixed at 24 px, the distance moveAcrossBorder() moves the mouse; another height
        // here needs the same change there.
        view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view.verticalHeader()->setDefaultSectionSize(24);
        view.verticalHeader()->hide();
        view.setColumnWidth(0, 120);
        view.setColumnWidth(1, 150);
        view.setColumnWidth(2, 100);
        // Without tracking, a widget receives mouse moves only while a button is held.
        view.setMouseTracking(true);
        view.viewport()->setAttribute(Qt::WA_Hover);
        view.resize(400, 600);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            qFatal("the table view was never shown");
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
        QApplication::processEvents();
    }
    // Declared before the view because members are destroyed in reverse order: the model must
    // outlive the view that uses it.
    QStandardItemModel model;
    CountingView view;
};

void BM_EditTablePaintVisible(benchmark::State &state)
{
    TableFixture fixture(int(state.range(0)));
    const QRect visible = fixture.visible();
    QImage target(visible.size(), QImage::Format_ARGB32_Premultiplied);
    // The region is in table coordinates, but render() starts drawing at the given offset in the
    // target, so the strip lands at the image's top left however far the table is scrolled.
    for (auto _ : state)
        fixture.table->render(&target, QPoint(), QRegion(visible));
}
BENCHMARK(BM_EditTablePaintVisible)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TableViewPaintVisible(benchmark::State &state)
{
    ViewFixture fixture(int(state.range(0)));
    // The viewport alone is rendered, without header or scroll bars, so the image takes its size
    // and not the view's.
    QImage target(fixture.view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        fixture.view.viewport()->render(&target);
}
BENCHMARK(BM_TableViewPaintVisible)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One move across a row border and the repaint it causes; paints per move are reported.
template <class Fixture, class Target>
void moveAcrossBorder(benchmark::State &state, Fixture &fixture, QWidget *target, Target paints, QPoint above)
{
    const QPoint below = above + QPoint(0, 24);
    // The pointer starts above the border and the resulting events are processed before the count
    // is read, so the setup adds no paints and the first timed move already crosses.
    QTest::mouseMove(target, above);
    QApplication::processEvents();
    const long before = paints();
    bool down = true;
    for (auto _ : state) {
        // Going down and up in turn crosses the same border each time, so the pointer stays in
        // place over any number of iterations.
        QTest::mouseMove(target, down ? below : above);
        QApplication::processEvents();
        down = !down;
    }
    state.counters["paints_per_move"] = double(paints() - before) / double(state.iterations());
}

void BM_EditTableHoverMove(benchmark::State &state)
{
    TableFixture fixture(int(state.range(0)));
    // 300 % 24 is 12, so y is 300 - 12 - 6 = 282 from the top of the visible strip, and the second
    // point is at 306.
    const QPoint inTable = fixture.visible().topLeft() + QPoint(150, 300 - 300 % 24 - 6);
    const QPoint inViewport = fixture.table->mapTo(fixture.area.viewport(), inTable);
    moveAcrossBorder(
        state, fixture, fixture.area.viewport(), [&] { return fixture.table->paints; }, inViewport);
}
BENCHMARK(BM_EditTableHoverMove)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TableViewHoverMove(benchmark::State &state)
{
    ViewFixture fixture(int(state.range(0)));
    // With 24 px rows, y 294 and 318 lie in neighbouring rows: 294 / 24 is 12 and 318 / 24 is 13.
    moveAcrossBorder(
        state, fixture, fixture.view.viewport(), [&] { return fixture.view.paints; }, QPoint(150, 300 - 6));
}
BENCHMARK(BM_TableViewHoverMove)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) { return runWidgetBenchmarks(argc, argv); }
