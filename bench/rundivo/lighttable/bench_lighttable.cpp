// The light table offscreen: a 50 x 10 grid of 500 thumbnails (256 pixels, made here) in a
// 1600 x 900 viewport, scrolled one cell pitch at a time through the grid and back, and its
// cell size moved from 20 to 200 and back in steps of 10; each step timed until the viewport
// is painted (median and 95th percentile). Beside it the same pixmaps in a QListView in icon
// mode with uniform item sizes (the peer) and QPainter drawing the visible pixmaps alone (the
// floor). Then "Sort by filename" of 360 reversed images with its undo and redo.
#include "controller/zvobjectprojectcontroller.h"
#include "lighttable/dockwidgetlighttable.h"
#include "lighttable/imagesthumbnailscrollarea.h"
#include "lighttable/imagesthumbnailview.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"
#include "support/benchsmoke.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

namespace {

// Times single interface steps up to the finished paint and compares three ways of showing the
// same 500 pictures. LightTable and Peer each hold a shown widget with a PaintCount filter on it;
// timeStep performs a step and uses that filter to learn when the widget has painted. The floor
// benchmarks need no widget and time a QPainter on a pixmap directly. scrollPath and sizePath
// supply the steps, and report turns the collected times into counters. BM_SortReversed stands
// apart: it times one undoable command on the controller's stack.
constexpr int gridColumns = 50;
constexpr int gridRows = 10;
const QSize viewportSize(1600, 900);

// The hue moves 37 degrees per picture and wraps at 360, so picture 10 runs from hue 10 to hue
// 130. As 37 and 360 share no factor, a starting hue returns only after 360 pictures. The number
// drawn on top tells all of them apart.
QImage makeThumbnail(int i)
{
    QImage picture(256, 192, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 256, 192);
    gradient.setColorAt(0, QColor::fromHsv((i * 37) % 360, 220, 230));
    gradient.setColorAt(1, QColor::fromHsv((i * 37 + 120) % 360, 160, 90));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(i));
    return picture;
}

// Made at the first call and kept, so the benchmarks draw identical pictures. The callers fetch
// them before starting their timers, and the text drawing needs the application to exist by then.
const QList<QImage> &thumbnails()
{
    static QList<QImage> list = [] {
        QList<QImage> made;
        for (int i = 0; i < gridColumns * gridRows; ++i)
            made << makeThumbnail(i);
        return made;
    }();
    return list;
}

// Counts the paint events of one widget.
class PaintCount : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // Lets the event go on to the widget; true would swallow it and nothing would be painted.
        return false;
    }
};

// Runs one step and waits for the painted result; milliseconds.
double timeStep(const std::function<void()> &step, QWidget *painted, PaintCount &paints)
{
    QElapsedTimer timer;
    timer.start();
    // Taken before the step, so a paint that happens inside the step counts as well.
    const int before = paints.count;
    step();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // A step that changes nothing visible, such as setting a scroll bar to the value it has,
    // causes no paint of its own, so one is forced. The limit of 20 ends the loop for a widget
    // that cannot paint, such as a hidden one.
    for (int spin = 0; paints.count == before && spin < 20; ++spin) {
        painted->repaint();
        QCoreApplication::processEvents();
    }
    return timer.nsecsElapsed() / 1e6;
}

// Takes the list by value, so the sorting leaves the caller's order alone. For 86 times the median
// is index 43 and the 95th percentile index int(81.7) = 81. value() returns 0 for an index outside
// the list, so an empty list reports zeros.
void report(benchmark::State &state, QList<double> times)
{
    std::sort(times.begin(), times.end());
    state.counters["steps"] = times.size();
    state.counters["median_ms"] = times.value(times.size() / 2);
    state.counters["p95_ms"] = times.value(qMin(int(times.size() * 0.95), int(times.size()) - 1));
}

// Scroll positions one pitch apart through the grid and back, first across, then down.
QList<QPoint> scrollPath(int pitch, int maxX, int maxY)
{
    // The way back starts at the limit itself, not at the last position reached. With pitch 140
    // and a limit of 500 the way out is 0, 140, 280, 420 and the way back 500, 360, 220, 80. A
    // negative limit, for content smaller than the viewport, gives no positions on that axis. The
    // pitch must be above 0 or the loops do not end.
    QList<QPoint> path;
    for (int x = 0; x <= maxX; x += pitch)
        path << QPoint(x, 0);
    for (int x = maxX; x >= 0; x -= pitch)
        path << QPoint(x, 0);
    for (int y = 0; y <= maxY; y += pitch)
        path << QPoint(0, y);
    for (int y = maxY; y >= 0; y -= pitch)
        path << QPoint(0, y);
    return path;
}

// 19 sizes up and 18 down, 37 steps in all; 200 is not repeated at the turn, where a second step
// would change nothing.
QList<int> sizePath()
{
    QList<int> sizes;
    for (int s = 20; s <= 200; s += 10)
        sizes << s;
    for (int s = 190; s >= 20; s -= 10)
        sizes << s;
    return sizes;
}

// A light table with its own controller and project, filled before the dock is made. Names and
// thumbnails are set directly on the images, so the pictures come from memory.
struct LightTable
{
    LightTable()
        : controller(QSharedPointer<ZvObjectProjectController>::create())
    {
        const ZvObjectProjectSPtr project = controller->project();
        project->init(gridColumns, gridRows, 1, 1);
        for (int i = 0; i < project->images.size(); ++i) {
            project->images[i]->fileName = QStringLiteral("/bench/img%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
            project->images[i]->thumbnail = thumbnails().at(i);
        }
        dock = new DockWidgetLightTable(controller, nullptr);
        // The starting size for the scroll benchmark; Peer starts at 120 too and the scroll floor
        // draws pictures 120 wide.
        dock->cellSizeSlider()->setValue(120);
        area = dock->scrollArea();
        // Without frame and visible scroll bars the whole 1600 x 900 is left for cells. The hidden
        // bars still work and are what the scroll benchmark moves.
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        dock->resize(viewportSize + QSize(40, 80));
        dock->show();
        area->setFixedSize(viewportSize);
        dock->adjustSize();
        // Installed on the view that draws the thumbnails, not on the scroll area around it, since
        // its paints are the ones timed.
        dock->view()->installEventFilter(&paints);
        QCoreApplication::processEvents();
    }
    // The dock has no parent to delete it. It goes here, while the controller and the paint filter
    // are still alive.
    ~LightTable() { delete dock; }

    QSharedPointer<ZvObjectProjectController> controller;
    DockWidgetLightTable *dock = nullptr;
    ImagesThumbnailScrollArea *area = nullptr;
    PaintCount paints;
};

// The same pictures in a stock Qt view, with frame and scroll bars off as in LightTable, so both
// fill the same area.
struct Peer
{
    Peer()
    {
        for (int i = 0; i < gridColumns * gridRows; ++i)
            model.appendRow(new QStandardItem(QIcon(QPixmap::fromImage(thumbnails().at(i))), QString()));
        view.setViewMode(QListView::IconMode);
        view.setUniformItemSizes(true);
        view.setMovement(QListView::Static);
        view.setResizeMode(QListView::Adjust);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view.setModel(&model);
        setCellSize(120);
        view.resize(viewportSize);
        view.show();
        // An item view paints on its viewport, so a filter on the view itself would miss those
        // events.
        view.viewport()->installEventFilter(&paints);
        QCoreApplication::processEvents();
    }
    // Keeps a gap of 20 around the icon, 120 giving a grid of 140, the pitch by which
    // BM_PeerScroll moves.
    void setCellSize(int size)
    {
        view.setIconSize(QSize(size, size));
        view.setGridSize(QSize(size + 20, size + 20));
    }

    QStandardItemModel model;
    // Declared after the model, so the view is destroyed before the model it shows.
    QListView view;
    PaintCount paints;
};

void BM_LightTableScroll(benchmark::State &state)
{
    LightTable table;
    QWidget *view = table.dock->view();
    // View size less viewport size is the farthest scroll position on each axis; the constructor
    // has already processed the layout events, so the size can be read here.
    const QList<QPoint> path =
        scrollPath(140, view->width() - viewportSize.width(), view->height() - viewportSize.height());
    QList<double> times;
    for (auto _ : state) {
        for (const QPoint &to : path)
            times << timeStep(
                [&] {
                    // Both bars are set at each step, though along a row or column just one of
                    // them changes; setting an unchanged value does nothing.
                    table.area->horizontalScrollBar()->setValue(to.x());
                    table.area->verticalScrollBar()->setValue(to.y());
                },
                view, table.paints);
    }
    report(state, times);
}

void BM_LightTableCellSize(benchmark::State &state)
{
    LightTable table;
    QList<double> times;
    for (auto _ : state) {
        for (int size : sizePath())
            times << timeStep([&] { table.dock->cellSizeSlider()->setValue(size); }, table.dock->view(), table.paints);
    }
    report(state, times);
}

void BM_PeerScroll(benchmark::State &state)
{
    Peer peer;
    // Only the vertical bar is moved, because icon mode wraps the items at the viewport's width:
    // 1600 / 140 gives 11 to a row, so the list extends downwards.
    QScrollBar *bar = peer.view.verticalScrollBar();
    QList<double> times;
    for (auto _ : state) {
        QList<int> values;
        for (int y = 0; y <= bar->maximum(); y += 140)
            values << y;
        for (int y = bar->maximum(); y >= 0; y -= 140)
            values << y;
        // The values are the same kind of path as in scrollPath, out in multiples of 140 and back
        // from the maximum.
        for (int y : values)
            times << timeStep([&] { bar->setValue(y); }, peer.view.viewport(), peer.paints);
    }
    report(state, times);
}

void BM_PeerCellSize(benchmark::State &state)
{
    Peer peer;
    QList<double> times;
    for (auto _ : state) {
        for (int size : sizePath())
            times << timeStep([&] { peer.setCellSize(size); }, peer.view.viewport(), peer.paints);
    }
    report(state, times);
}

// The floor: the visible cells' pixmaps drawn into a 1600 x 900 picture and nothing else,
// already scaled for scrolling, scaled while drawing for the cell-size steps.
void BM_FloorScroll(benchmark::State &state)
{
    QList<QPixmap> scaled;
    // Scaled before any timing. 120 x 90 has the same 4:3 shape as 256 x 192, so ignoring the
    // aspect ratio distorts nothing.
    for (const QImage &image : thumbnails())
        scaled << QPixmap::fromImage(image.scaled(120, 90, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    QPixmap target(viewportSize);
    // The limits are 50 * 140 - 1600 = 5400 and 10 * 140 - 900 = 500, which makes 39 + 39
    // positions across and 4 + 4 down, 86 in all.
    const QList<QPoint> path =
        scrollPath(140, gridColumns * 140 - viewportSize.width(), gridRows * 140 - viewportSize.height());
    QList<double> times;
    for (auto _ : state) {
        for (const QPoint &offset : path) {
            QElapsedTimer timer;
            timer.start();
            QPainter painter(&target);
            // Starts at the row and column cut by the top and left edges and stops at the first
            // one fully outside. At y = 500 that is rows 3 to 9, row 3 starting at 420 and so
            // partly visible.
            for (int l = offset.y() / 140; l < gridRows && l * 140 < offset.y() + viewportSize.height(); ++l)
                for (int c = offset.x() / 140; c < gridColumns && c * 140 < offset.x() + viewportSize.width(); ++c)
                    painter.drawPixmap(c * 140 + 10 - offset.x(), l * 140 + 25 - offset.y(),
                                       scaled[l * gridColumns + c]);
            // Ended inside the timed span, so finishing the painting is included.
            painter.end();
            times << timer.nsecsElapsed() / 1e6;
        }
    }
    report(state, times);
}

void BM_FloorCellSize(benchmark::State &state)
{
    QList<QPixmap> pixmaps;
    // Kept at full size, since each step draws at another size and the scaling belongs to the cost
    // measured.
    for (const QImage &image : thumbnails())
        pixmaps << QPixmap::fromImage(image);
    QPixmap target(viewportSize);
    QList<double> times;
    for (auto _ : state) {
        for (int size : sizePath()) {
            const int pitch = size + 20;
            QElapsedTimer timer;
            timer.start();
            QPainter painter(&target);
            // Draws from the grid's top left corner. At size 20 the pitch is 40 and 40 columns by
            // 10 rows are visible, 400 pictures; at size 200 the pitch is 220 and 8 by 5 remain,
            // 40 pictures.
            for (int l = 0; l < gridRows && l * pitch < viewportSize.height(); ++l)
                for (int c = 0; c < gridColumns && c * pitch < viewportSize.width(); ++c)
                    painter.drawPixmap(QRect(c * pitch + 10, l * pitch + 10, size, size * 3 / 4),
                                       pixmaps[l * gridColumns + c]);
            painter.end();
            times << timer.nsecsElapsed() / 1e6;
        }
    }
    report(state, times);
}

// "Sort by filename" on 360 images in reversed order, then undo and redo of the one step.
void BM_SortReversed(benchmark::State &state)
{
    auto controller = QSharedPointer<ZvObjectProjectController>::create();
    const ZvObjectProjectSPtr project = controller->project();
    project->init(360, 1, 1, 1);
    DockWidgetLightTable dock(controller, nullptr);
    double sortMs = 0, undoMs = 0, redoMs = 0;
    int commands = 0;
    for (auto _ : state) {
        // Emptied in each iteration, so that command(0) below is the sort just made.
        controller->clearUndoStack();
        for (int i = 0; i < 360; ++i) {
            // Image 0 gets img359 and image 359 gets img000. The names are set again each time
            // because the redo leaves the images sorted.
            project->images[i]->fileName = QStringLiteral("/bench/img%1.jpg").arg(359 - i, 3, 10, QLatin1Char('0'));
            project->images[i]->thumbnail = thumbnails().at(i);
        }
        project->setImagesSelected(true);
        QElapsedTimer timer;
        timer.start();
        // Called by name through the meta-object system, so renaming the slot shows at run time
        // and not when compiling. In the same thread the call is direct and has returned before
        // the events are processed.
        QMetaObject::invokeMethod(dock.view(), "sortFilenames");
        QCoreApplication::processEvents();
        // Assigned, not summed: the three times reported are those of the last iteration.
        sortMs = timer.nsecsElapsed() / 1e6;
        // The sort is one undo step, and its children are the single commands it took.
        commands = controller->undoStack()->command(0)->childCount();
        timer.restart();
        controller->undoStack()->undo();
        QCoreApplication::processEvents();
        undoMs = timer.nsecsElapsed() / 1e6;
        timer.restart();
        controller->undoStack()->redo();
        QCoreApplication::processEvents();
        redoMs = timer.nsecsElapsed() / 1e6;
    }
    state.counters["commands"] = commands;
    // 64620, the number of pairs in the wrong order in a reversed list and so the swaps that
    // exchanging neighbours would need; a yardstick for the count above.
    state.counters["pairwise_commands"] = 360 * 359 / 2;
    state.counters["sort_ms"] = sortMs;
    state.counters["undo_ms"] = undoMs;
    state.counters["redo_ms"] = redoMs;
}

BENCHMARK(BM_LightTableScroll)->Iterations(benchCount(1))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerScroll)->Iterations(benchCount(1))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorScroll)->Iterations(benchCount(1))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LightTableCellSize)->Iterations(benchCount(1))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerCellSize)->Iterations(benchCount(1))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorCellSize)->Iterations(benchCount(1))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortReversed)->Iterations(benchCount(3))->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Read when QApplication is constructed, so it is set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    // The dock stores its cell size: a private settings store keeps the user's untouched.
    QTemporaryDir settings;
    // setPath affects only QSettings objects made afterwards, so it precedes the application and
    // every dock. The folder is declared before the application and thus outlives it.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
